// quendrix: opens each file named on the command line in a window of its own.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/editor_view.h"
#include "shell/jump_client.h"
#include "shell/jump_server.h"
#include "shell/main_frame.h"
#include "shell/qt_clipboard.h"

namespace {

bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    // Another program asking the running editor to show a file: no window, no display needed.
    if (argc > 1 && std::strcmp(argv[1], "--jump") == 0) return qdx::runJumpCommand(argc - 2, argv + 2);

    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: quendrix [FILE...]\nOpens each FILE in a window of its own.\n");
            return 0;
        }
        if (std::strcmp(argv[i], "-d") == 0) continue;
        files.emplace_back(argv[i]);
    }
    if (!haveDisplay()) {
        std::fprintf(
            stderr,
            "quendrix: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it in a desktop session, or under a virtual display: xvfb-run -a quendrix FILE...\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrix Lite"));

    qdx::QtClipboard clipboard;
    qdx::ShellState shell(std::make_unique<qdx::SharedState>(clipboard));
    shell.shared->setTabWidth(8);
    shell.setFont(qdx::EditorFont::defaultFont());

    qdx::MainFrame frame(shell);
    frame.show();

    qdx::JumpServer jumpServer;
    QObject::connect(&jumpServer, &qdx::JumpServer::jumpRequested, &frame, &qdx::MainFrame::jumpTo);
    jumpServer.start(qdx::jumpDirectory());
    for (size_t i = 0; i < files.size(); ++i) {
        frame.openInWindow(files[i], i == 0 ? Qt::WindowMaximized : Qt::WindowNoState);
    }
    if (!files.empty()) frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().front());
    return app.exec();
}
