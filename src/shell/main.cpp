// quendrix: the editor. Started with file names it opens each in a window of its own; started without
// any it brings back the windows of the last run. `quendrix --jump PATH LINE` asks a running editor to
// show a file at a line.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/editor_view.h"
#include "shell/jump_client.h"
#include "shell/jump_server.h"
#include "shell/main_frame.h"
#include "shell/program_icon.h"
#include "shell/qt_clipboard.h"

namespace {

const char kUsage[] =
    "usage: quendrix [FILE...]\n"
    "       quendrix --jump PATH LINE\n"
    "Opens each FILE in a window of its own; without files, the windows of the last run come back.\n"
    "--jump shows PATH at LINE (1 is the first line) in the editor that is already running; it exits 0\n"
    "when the editor took the request, 1 when none did (with the reason), 2 for wrong usage.\n";

bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SIGTERM and SIGHUP end the program through the event loop: no questions, temporary files removed.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    if (write(signalPipe[1], &c, 1) < 0) {
        // Nothing to do about it in a signal handler.
    }
}

void catchEndSignals(QApplication& app, qdx::ShellState& shell) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&shell] {
        char c;
        if (read(signalPipe[0], &c, 1) < 0) return;
        shell.closingDown = true;
        QApplication::exit(0);
    });
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Another program asking the running editor to show a file: no window, no display needed.
    if (argc > 1 && std::strcmp(argv[1], "--jump") == 0) return qdx::runJumpCommand(argc - 2, argv + 2);

    for (const std::string& a : std::vector<std::string>(argv + 1, argv + argc)) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("quendrix (Quendrix Lite) 1.0");
            return 0;
        }
    }
    if (!haveDisplay()) {
        std::fprintf(
            stderr,
            "quendrix: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it in a desktop session, or under a virtual display: xvfb-run -a quendrix FILE...\n");
        return 1;
    }
    QApplication app(argc, argv);
    // Qt has taken its own options (-style, -session, ...) out of argv; the rest are files.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool commandLineEmpty = args.empty();
    QApplication::setApplicationName(QStringLiteral("Quendrix Lite"));
    QApplication::setDesktopFileName(QStringLiteral("quendrix"));
    QApplication::setWindowIcon(qdx::programIcon());

    qdx::Settings settings;
    qdx::QtClipboard clipboard;
    std::unique_ptr<qdx::SharedState> shared;
    try {
        shared = std::make_unique<qdx::SharedState>(clipboard);  // makes the buffers' temporary file
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendrix: %s\n", e.what());
        return 1;
    }
    qdx::ShellState shell(std::move(shared));
    qdx::MainFrame frame(shell, settings, commandLineEmpty);
    if (settings.readMaximized()) {
        frame.showMaximized();
    } else {
        frame.show();
    }

    qdx::EditorView* focus = nullptr;
    if (commandLineEmpty) {
        frame.layoutEnabled = true;
        focus = frame.restoreWindowLayout();
    } else {
        focus = frame.openCommandLineFiles(args);
    }
    if (focus) {
        frame.focusWindow(focus, true);
    } else if (qdx::EditorView* active = frame.activeEditor()) {
        frame.focusWindow(active);
    }

    qdx::JumpServer jumpServer;
    QObject::connect(&jumpServer, &qdx::JumpServer::jumpRequested, &frame, &qdx::MainFrame::jumpTo);
    jumpServer.start(qdx::jumpDirectory());

    // The end of the desktop session asks like Exit does; a Cancel keeps the session going. Questions
    // wait for the session manager's leave (until then it blocks the user's input).
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager& manager) {
        if (!frame.endOfSession(manager.allowsInteraction())) manager.cancel();
    });
    catchEndSignals(app, shell);
    return app.exec();
}
