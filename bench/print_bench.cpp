// quendrix-print-bench FILE OUT.pdf: opens FILE in a window of the editor program and prints it to the PDF
// file OUT.pdf as Print does, then prints how long loading and printing took and the peak resident
// memory after each. Runs without a display (Qt's offscreen platform) unless one is asked for.

#include <sys/resource.h>

#include <QApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell/printing.h"
#include "shell/qt_clipboard.h"

namespace {

double peakMegabytes() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

class Phase {
public:
    void done(const char* name) {
        const auto now = std::chrono::steady_clock::now();
        std::printf("%-8s %8.3f s   peak memory %8.1f MB\n", name,
                    std::chrono::duration<double>(now - start_).count(), peakMegabytes());
        start_ = now;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quendrix-print-bench FILE OUT.pdf\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string file = argv[1];
    const QString pdf = QString::fromLocal8Bit(argv[2]);

    qdx::QtClipboard clipboard;
    qdx::ShellState shell(std::make_unique<qdx::SharedState>(clipboard));
    shell.answerMessages = [](const std::string& text, const std::string& caption, qdx::Icon, qdx::Buttons) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return qdx::Answer::ok;
    };
    // A settings file of its own that is never written: the user's stays as it is.
    qdx::Settings settings(std::string("/nonexistent/quendrix-print-bench.ini"));
    qdx::MainFrame frame(shell, settings, false);
    frame.show();
    Phase phase;
    qdx::EditorView* view = frame.openInWindow(file, Qt::WindowMaximized);
    if (!view) return 1;
    std::printf("%-8s %8d\n", "lines", view->editor().store.count());
    phase.done("load");
    const int result = qdx::printEditor(*view, shell, [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    phase.done("print");
    shell.closingDown = true;
    return result == 1 ? 0 : 1;
}
