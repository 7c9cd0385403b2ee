#include "shell/printing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <memory>

#include "editor/print_layout.h"
#include "platform/temp_dir.h"
#include "shell/editor_font.h"
#include "shell/editor_view.h"
#include "shell/shell_state.h"

namespace qdx {
namespace {

// A listing is set in the system's fixed-pitch font at 10 points: program text in a proportional font
// would be hard to read, and a printer has no default font of its own here.
constexpr double kListingPoints = 10.0;
// Between lines the rest of the program gets a turn at least this often, so that it stays responsive
// and Cancel takes effect at once.
constexpr qint64 kTurnMs = 30;

QFont listingFont(int dpi) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // In the printer's own pixels, so that measuring and drawing agree exactly.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kListingPoints * dpi / 72.0))));
    return font;
}

class ListingJob {
public:
    ListingJob(EditorView& view, ShellState& shell, QPrinter& printer, PrintCancelDialog& dialog)
        : view_(view), shell_(shell), printer_(printer), dialog_(dialog) {}

    // True when every line went to the printer.
    bool run();
    // Whether the printer was opened: until then a file printed to is as it was.
    bool begun() const { return begun_; }

private:
    bool printLines(QPainter& painter);
    // The other windows' turn; false once the job is to stop.
    bool takeTurns();

    EditorView& view_;
    ShellState& shell_;
    QPrinter& printer_;
    PrintCancelDialog& dialog_;
    QElapsedTimer sinceTurn_;
    bool begun_ = false;
};

bool ListingJob::run() {
    QPainter painter;
    if (!takeTurns() || !painter.begin(&printer_)) return false;
    begun_ = true;
    // What an unfinished listing wrote is dropped by the caller: the file goes, nothing is spooled.
    return printLines(painter) && painter.end();
}

bool ListingJob::printLines(QPainter& painter) {
    const EditorFont font(listingFont(printer_.logicalDpiY()));
    const QFontMetricsF metrics(font.font());
    const int32_t lineHeight =
        static_cast<int32_t>(std::ceil(metrics.size(Qt::TextSingleLine, QStringLiteral("CC")).height()));
    const int32_t tabStop = shell_.shared->tabWidth() * static_cast<int32_t>(std::lround(metrics.maxWidth()));
    const PrintLayout layout(lineHeight, printer_.height());
    const int32_t right = printer_.width();

    const FileEditor& ed = view_.editor();
    std::string scratch;
    std::vector<PrintRun> runs;
    int32_t page = 0;
    // The count is read again each time: nothing the turns between lines do may lead past the end.
    for (int32_t line = 0; line < ed.store.count(); ++line) {
        if (sinceTurn_.hasExpired(kTurnMs) && !takeTurns()) return false;
        const PrintPlace place = layout.placeOf(line);
        if (place.page != page) {
            if (!printer_.newPage()) return false;
            page = place.page;
        }
        // The caret line as the window shows it, edits not yet in the store included.
        const std::string_view text =
            line == ed.caret.line ? std::string_view(ed.lineText) : ed.store.lineView(line, scratch);
        printRuns(text, font.measure(), tabStop, right, runs);
        for (const PrintRun& run : runs)
            font.draw(painter, run.x, place.y, run.text, run.x, tabStop, INT32_MAX);
    }
    return printer_.printerState() != QPrinter::Error;
}

bool ListingJob::takeTurns() {
    QApplication::processEvents(QEventLoop::AllEvents);
    sinceTurn_.start();
    // The program is ending (a signal asked it to): the listing is not finished first.
    if (shell_.closingDown) dialog_.cancel();
    return !dialog_.cancelled();
}

}  // namespace

PrintCancelDialog::PrintCancelDialog(EditorView& editor, QWidget* parent)
    : QDialog(parent), editor_(&editor), name_(new QLabel), cancelButton_(new QPushButton) {
    setWindowTitle(QStringLiteral("Quendrix"));
    auto* column = new QVBoxLayout(this);
    auto* now = new QLabel(QStringLiteral("Now Printing"));
    now->setAlignment(Qt::AlignCenter);
    name_->setAlignment(Qt::AlignCenter);
    name_->setText(QFile::decodeName(printedName(editor.editor().fileName).c_str()));
    cancelButton_->setText(QStringLiteral("Cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    column->addWidget(now);
    column->addWidget(name_);
    column->addWidget(cancelButton_, 0, Qt::AlignCenter);
    editor.setEnabled(false);
    if (QWidget* sub = editor.parentWidget()) sub->installEventFilter(this);
    editor.window()->installEventFilter(this);
}

PrintCancelDialog::~PrintCancelDialog() {
    if (editor_) editor_->setEnabled(true);
}

bool PrintCancelDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Close && editor_ &&
        (watched == editor_->parentWidget() || watched == editor_->window())) {
        cancel();
        e->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

std::string printedName(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

bool runPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The whole text, always: the printer and printing to a file are the only choices.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// A file that goes again unless kept.
struct DropFile {
    QString path;
    ~DropFile() {
        if (!path.isEmpty()) QFile::remove(path);
    }
};

// A printer that writes the listing for `printer` to the PDF file `path`, on the same paper.
std::unique_ptr<QPrinter> spoolPrinterFor(const QPrinter& printer, const QString& path) {
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(path);
    pdf->setPageLayout(printer.pageLayout());
    pdf->setDocName(printer.docName());
    return pdf;
}

}  // namespace

int printEditor(EditorView& view, ShellState& shell, const PrinterChoice& choose, const Spooler& spool) {
    if (shell.printingDialog) return 0;  // one job at a time
    QPrinter printer(QPrinter::HighResolution);
    QWidget* frame = view.window();
    if (!choose(printer, frame)) return 1;
    printer.setDocName(QStringLiteral("Quendrix - ") + QString::fromStdString(view.editor().title));

    // Printed to a file, the listing goes there directly; for a printer, it goes to a file of ours first.
    DropFile unfinished{printer.outputFileName()};
    DropFile spoolFile;
    std::unique_ptr<QPrinter> spooled;
    if (unfinished.path.isEmpty()) {
        spoolFile.path = QFile::decodeName(TempDir::process().createFile().c_str());
        spooled = spoolPrinterFor(printer, spoolFile.path);
    }
    PrintCancelDialog dialog(view, frame);
    shell.printingDialog = &dialog;
    struct Clear {
        ShellState& shell;
        ~Clear() { shell.printingDialog = nullptr; }
    } clear{shell};
    dialog.show();
    ListingJob job(view, shell, spooled ? *spooled : printer, dialog);
    bool printed = job.run();
    if (printed && spooled) printed = spool(printer, spoolFile.path, printer.docName());
    if (printed || !job.begun()) unfinished.path.clear();
    return printed || dialog.cancelled() ? 1 : 0;
}

}  // namespace qdx
