// Printing a window: the pages and their text in a PDF file, the job's name, the "Now Printing"
// dialog, cancelling, and the listing handed to a printer only once it is complete.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <map>

#include "shell/printing.h"
#include "shell_fixture.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

// The words of a PDF file as poppler reads them, with their places in points.
struct Pdf {
    struct Word {
        int page;
        double left, top, right;
        std::string text;
    };
    int pages = 0;
    double pageWidth = 0;
    std::string title;
    std::vector<Word> words;

    // The text of the words whose top is `top` (within half a point), left to right.
    std::vector<std::string> row(int page, double top) const {
        std::vector<std::string> out;
        for (const Word& w : words) {
            if (w.page == page && std::abs(w.top - top) < 0.5) out.push_back(w.text);
        }
        return out;
    }
};

Pdf readPdf(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QString::fromStdString(path), QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    Pdf pdf;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<title>(.*)</title>|<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>(.*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1)) {
            pdf.title = m.captured(1).toStdString();
        } else if (m.capturedLength(2)) {
            ++pdf.pages;
            pdf.pageWidth = m.captured(2).toDouble();
        } else {
            pdf.words.push_back({pdf.pages - 1, m.captured(3).toDouble(), m.captured(4).toDouble(),
                                 m.captured(5).toDouble(), m.captured(6).toStdString()});
        }
    }
    return pdf;
}

std::string numberedLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line" + std::to_string(i) + "\n";
    return text;
}

class Printing : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        shell.answerMessages = [](const std::string&, const std::string&, Icon, Buttons) {
            return Answer::ok;
        };
    }
    EditorView* openText(const std::string& name, const std::string& text) {
        const std::string path = scratch.file(name);
        test::writeBytes(path, text);
        return open(path);
    }
    // Prints to the PDF file `pdf`; `during` runs at every turn the job gives the program.
    int printToFile(EditorView* v, const std::string& pdf, std::function<void()> during = {}) {
        return printEditor(*v, shell, [&](QPrinter& p, QWidget*) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
            startTurns(std::move(during));
            return true;
        });
    }
    // Calls `during` whenever the job lets the program's events through.
    void startTurns(std::function<void()> during) {
        if (!during) return;
        auto* timer = new QTimer(frame.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, during, this] {
            if (shell.printingDialog) {
                during();
            } else {
                timer->deleteLater();
            }
        });
        timer->start(0);
    }
    std::string pdfPath = scratch.file("listing.pdf");
};

// Lines go down each page and over to the next; a page takes as many lines as fit, and lines that fill
// the pages exactly leave no empty page behind.
TEST_F(Printing, EveryLineOnItsPageAndNoEmptyPage) {
    ASSERT_EQ(printToFile(openText("many.txt", numberedLines(200)), pdfPath), 1);
    const Pdf many = readPdf(pdfPath);
    ASSERT_GT(many.pages, 1);
    ASSERT_EQ(many.words.size(), 200u);
    std::map<int, int> perPage;
    for (size_t i = 0; i < many.words.size(); ++i) {
        EXPECT_EQ(many.words[i].text, "line" + std::to_string(i));  // in order, none lost
        ++perPage[many.words[i].page];
    }
    const int full = perPage[0];
    for (int page = 0; page + 1 < many.pages; ++page)
        EXPECT_EQ(perPage[page], full) << page;
    // The first line of each page at the top, where the first page's is.
    EXPECT_DOUBLE_EQ(many.words[static_cast<size_t>(full)].top, many.words[0].top);

    struct Case {
        std::string text;
        int pages;
        size_t words;
    };
    for (const Case& c : {Case{"", 1, 0}, Case{numberedLines(full), 1, size_t(full)},
                          Case{numberedLines(full + 1), 2, size_t(full + 1)}}) {
        ASSERT_EQ(printToFile(openText("exact.txt", c.text), pdfPath), 1);
        const Pdf pdf = readPdf(pdfPath);
        EXPECT_EQ(pdf.pages, c.pages) << c.words << " lines";
        EXPECT_EQ(pdf.words.size(), c.words);
    }
}

// Tabs go to stops every tab width of the font's character cells; a line too long for the page is cut
// at its edge, not carried over. Bytes show as their Latin-1 characters, control characters as '?'.
TEST_F(Printing, TabsLongLinesAndBytesAsTheWindowShowsThem) {
    shell.shared->setTabWidth(4);
    const std::string text =
        "abcdefghij\n\tx\nabc\ty\tz\n" + std::string(2000, 'w') + "\nafter\ncaf\xe9\x01\n";
    ASSERT_EQ(printToFile(openText("tabs.txt", text), pdfPath), 1);
    const Pdf pdf = readPdf(pdfPath);
    ASSERT_EQ(pdf.pages, 1);
    ASSERT_EQ(pdf.words.size(), 8u);
    const Pdf::Word& ten = pdf.words[0];
    const double cell = (pdf.words[1].left - ten.left) / 4;  // x: after one tab, at the first stop
    EXPECT_NEAR((ten.right - ten.left) / 10, cell, 0.2);
    EXPECT_EQ(pdf.words[1].text, "x");
    EXPECT_EQ(pdf.row(0, pdf.words[2].top), (std::vector<std::string>{"abc", "y", "z"}));
    EXPECT_NEAR(pdf.words[3].left - ten.left, 4 * cell, 0.01);
    EXPECT_NEAR(pdf.words[4].left - ten.left, 8 * cell, 0.01);

    const Pdf::Word& longLine = pdf.words[5];
    EXPECT_LT(longLine.text.size(), 2000u);
    EXPECT_GT(longLine.text.size(), 50u);
    EXPECT_LE(longLine.right, pdf.pageWidth);
    EXPECT_EQ(pdf.words[6].text, "after");  // the next line, right below: nothing was wrapped
    EXPECT_NEAR(pdf.words[6].top - longLine.top, pdf.words[3].top - pdf.words[1].top, 0.01);
    EXPECT_EQ(pdf.words.back().text, "caf\xc3\xa9?");
}

// While the job runs: the dialog names the file as it is spelled, the window is disabled and its text
// cannot be changed from the menus, and a second job cannot start. Afterwards all is as it was.
TEST_F(Printing, TheDialogAndTheWindowDuringTheJob) {
    EditorView* v = openText("MixedCase.Text", numberedLines(3000));
    QMdiSubWindow* sub = frame->mdiArea()->currentSubWindow();
    QTest::keyClicks(v, "typed");
    std::string shown, now;
    bool enabled = true, printAllowed = true, refreshAllowed = true, undoAllowed = true, closed = true;
    int turns = 0;
    const int r = printToFile(v, pdfPath, [&] {
        if (turns++) return;
        PrintCancelDialog* d = shell.printingDialog;
        shown = d->nameLabel()->text().toStdString();
        now = d->windowTitle().toStdString();
        enabled = v->isEnabled();
        frame->enableMenus();
        printAllowed = frame->action(Cmd::cmdPrint)->isEnabled();
        refreshAllowed = frame->action(Cmd::cmdRefresh)->isEnabled();
        undoAllowed = frame->action(Cmd::cmdUndoLine)->isEnabled();
        frame->command(Cmd::cmdUndoLine);
        // Closing the window being printed stops the job instead.
        closed = sub->close();
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(shown, "MixedCase.Text");
    EXPECT_EQ(now, "Quendrix");
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(printAllowed);
    EXPECT_FALSE(refreshAllowed);
    EXPECT_FALSE(undoAllowed);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(test::fileExists(pdfPath));  // the close cancelled the job
    EXPECT_EQ(v->editor().lineText, "typedline0");
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(shell.printingDialog, nullptr);
    frame->enableMenus();
    EXPECT_TRUE(frame->action(Cmd::cmdPrint)->isEnabled());
}

// A file changed on disk is not taken while it is being printed, only when its window next comes
// to the front.
TEST_F(Printing, AChangedFileWaitsForTheListing) {
    EditorView* other = openText("other.txt", "x\n");
    EditorView* v = openText("p.txt", numberedLines(3000));
    int turns = 0;
    bool changedDuring = false;
    EXPECT_EQ(printToFile(v, pdfPath,
                          [&] {
                              if (turns++) return;
                              test::writeBytes(scratch.file("p.txt"), "changed\n");
                              frame->focusWindow(other);
                              frame->focusWindow(v);
                              QApplication::processEvents();
                              changedDuring = v->editor().store.line(0) != "line0";
                          }),
              1);
    EXPECT_FALSE(changedDuring);
    frame->focusWindow(other);
    frame->focusWindow(v);
    QApplication::processEvents();
    EXPECT_EQ(v->editor().store.line(0), "changed");
}

// The job is named after the window's title; an untitled window's dialog shows no name. The caret line
// is printed as the window shows it, with edits not yet in the store.
TEST_F(Printing, JobNameAndTheUntitledWindow) {
    frame->command(Cmd::cmdNew);
    EditorView* v = frame->activeEditor();
    ASSERT_NE(v, nullptr);
    QTest::keyClicks(v, "typed");
    std::string shown = "-";
    ASSERT_EQ(
        printToFile(v, pdfPath, [&] { shown = shell.printingDialog->nameLabel()->text().toStdString(); }), 1);
    EXPECT_EQ(shown, "");
    const Pdf pdf = readPdf(pdfPath);
    EXPECT_EQ(pdf.title, "Quendrix - Untitled");
    ASSERT_EQ(pdf.words.size(), 1u);
    EXPECT_EQ(pdf.words[0].text, "typed");
}

// Cancel between two lines: the result is 1, the file printed to is not left half written, and the
// window is enabled again.
TEST_F(Printing, CancelStopsTheJob) {
    EditorView* v = openText("long.txt", numberedLines(200000));
    int turns = 0;
    const int r = printToFile(v, pdfPath, [&] {
        if (++turns == 3) shell.printingDialog->cancelButton()->click();
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(test::fileExists(pdfPath));
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(shell.printingDialog, nullptr);
}

// Cancelled before the printer was opened, a file printed to stays as it was.
TEST_F(Printing, AFileIsLeftAloneUntilTheListingBegins) {
    test::writeBytes(pdfPath, "kept");
    EditorView* v = openText("short.txt", numberedLines(3));
    EXPECT_EQ(printToFile(v, pdfPath, [&] { shell.printingDialog->cancel(); }), 1);
    EXPECT_EQ(test::readBytes(pdfPath), "kept");
}

// For a printer, the listing is written to a file of its own and handed over only when complete; a
// cancelled one is never handed over, and the file goes either way.
TEST_F(Printing, APrinterGetsOnlyAFinishedListing) {
    EditorView* v = openText("to printer.txt", numberedLines(5));
    std::vector<std::string> handed;
    std::string spooledPath;
    auto spool = [&](QPrinter&, const QString& path, const QString& title) {
        spooledPath = path.toStdString();
        const Pdf pdf = readPdf(spooledPath);
        for (const Pdf::Word& w : pdf.words)
            handed.push_back(w.text);
        EXPECT_EQ(title.toStdString(), "Quendrix - " + v->editor().title);
        return true;
    };
    EXPECT_EQ(printEditor(
                  *v, shell, [](QPrinter&, QWidget*) { return true; }, spool),
              1);
    EXPECT_EQ(handed, (std::vector<std::string>{"line0", "line1", "line2", "line3", "line4"}));
    EXPECT_FALSE(test::fileExists(spooledPath));

    // Refused by the printing system: a failure, told by nobody.
    EXPECT_EQ(printEditor(
                  *v, shell, [](QPrinter&, QWidget*) { return true; },
                  [](QPrinter&, const QString&, const QString&) { return false; }),
              0);

    handed.clear();
    int spools = 0;
    const int r = printEditor(
        *v, shell,
        [&](QPrinter&, QWidget*) {
            startTurns([&] { shell.printingDialog->cancel(); });
            return true;
        },
        [&](QPrinter&, const QString&, const QString&) { return ++spools > 0; });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(spools, 0);
    // The printer dialog cancelled: nothing happens, and that counts as done.
    EXPECT_EQ(printEditor(
                  *v, shell, [](QPrinter&, QWidget*) { return false; }, spool),
              1);
}

}  // namespace
}  // namespace qdx
