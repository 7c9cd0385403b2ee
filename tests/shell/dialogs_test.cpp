// The frame's dialogs offscreen: message boxes, number entry, the Open dialog's file types and its reports of
// type changes, the prompt for a new file, and the About box's revision texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/memory_clipboard.h"
#include "shell/dialogs.h"
#include "shell/shell_state.h"
#include "shell_fixture.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

using test::whenShown;

// Pairs of description and patterns, each field ended by |, with patterns split by ;. There are
// three types, so the valid indices are 0 to 2.
const char* const defaultFilter =
    "C++ Files (*.cpp;*.h)|*.cpp;*.h|C Files (*.c;*.h)|*.c;*.h|All files (*.*)|*.*|";

// --- Message boxes ---

// A box can end without a button chosen: when the program is told to end while the box waits. That is
// no Yes to "Save changes?": the answer is the one that changes nothing.
TEST(MessageBox, ABoxEndedUnansweredChangesNothing) {
    // Builds a ShellState over an in-memory clipboard and a temporary folder in the scratch
    // directory, only so its message() can be called.
    test::ScratchDir scratch;
    MemoryClipboard clipboard;
    TempDir temp{scratch.path()};
    ShellState shell{std::make_unique<SharedState>(clipboard, temp)};
    // Each button set is paired with the answer expected when the box ends without a button:
    // cancel where Cancel is offered, otherwise no, and ok for a box that has only OK.
    const std::pair<Buttons, Answer> cases[] = {{Buttons::yesNoCancel, Answer::cancel},
                                                {Buttons::okCancel, Answer::cancel},
                                                {Buttons::yesNo, Answer::no},
                                                {Buttons::yesNoDefaultNo, Answer::no},
                                                {Buttons::ok, Answer::ok}};
    for (auto [buttons, answer] : cases) {
        // done(0) closes the box without clicking any of its buttons.
        whenShown<QMessageBox>([](QMessageBox* box) { box->done(0); });
        EXPECT_EQ(shell.message(nullptr, "text\nis modified.  Save changes?", "Close Window", Icon::question,
                                buttons),
                  answer)
            << static_cast<int>(buttons);
    }
    // A clicked Yes comes back as yes, which shows that the answers above come from the unanswered
    // close and not from the button set alone.
    whenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(shell.message(nullptr, "t", "c", Icon::question, Buttons::yesNoCancel), Answer::yes);
    // A question whose Yes loses text: Enter answers No.
    whenShown<QMessageBox>([](QMessageBox* box) { box->defaultButton()->click(); });
    EXPECT_EQ(shell.message(nullptr, "t", "c", Icon::warning, Buttons::yesNoDefaultNo), Answer::no);
}

// A caption that names a file keeps its place in the title bar, where a long one is cut short, and is
// shown in full inside the box as well.
TEST(MessageBox, APathCaptionIsShownInFullInTheBox) {
    // The path contains markup characters so the rows can check that they are shown literally.
    const std::string path = "/home/someone/projects/a/rather/deep/folder/<b>name</b>.txt";
    struct Case {
        std::string caption;
        QString inside;
    };
    // Only a caption that is a path is copied into the informative text. Other captions leave it
    // empty, and the label checks below are skipped for them.
    const Case cases[] = {
        {path, QString::fromStdString(path)},
        {"Error", QString()},
        {"File Modified", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto box = makeMessageBox(nullptr, "Access Denied.", c.caption, Icon::error, QMessageBox::Ok);
        EXPECT_EQ(box->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(box->text(), QStringLiteral("Access Denied."));
        EXPECT_EQ(box->informativeText(), c.inside);
        if (c.inside.isEmpty()) continue;
        // Finds the informative text's label by the object name that QMessageBox gives it.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);  // shown as it is, never as markup
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

// --- Number entry ---

TEST(IntegerDialog, CaptionsAndLabels) {
    struct Case {
        IntegerDialog::Kind kind;
        const char *caption, *label;
    };
    // Each kind must show the title given by the kind and exactly one label, its own.
    for (const Case& c : {Case{IntegerDialog::Kind::goToLine, "Go To Line", "Line"},
                          Case{IntegerDialog::Kind::tabWidth, "Set Tab Width", "New Tab Width"}}) {
        IntegerDialog dlg(c.kind);
        EXPECT_EQ(dlg.windowTitle().toStdString(), c.caption);
        std::vector<std::string> labels;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            labels.push_back(l->text().toStdString());
        EXPECT_EQ(labels, std::vector<std::string>{c.label});
    }
}

TEST(IntegerDialog, ReturnTakesTheLeadingNumberAndEscapeCancels) {
    struct Case {
        const char* text;
        Qt::Key key;
        std::optional<int32_t> result;
    };
    // The value is the number that leads the text after any spaces, or 0 when there is none, and a
    // minus sign is kept. Escape gives no value at all rather than a number.
    const Case cases[] = {
        {"12abc", Qt::Key_Return, 12},        {"   40", Qt::Key_Return, 40}, {"", Qt::Key_Return, 0},
        {"-3", Qt::Key_Return, -3},  // the caller refuses it, not the dialog
        {"12", Qt::Key_Escape, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The keys are typed into the edit field once the dialog appears, while askInteger waits
        // for the dialog to end.
        whenShown<IntegerDialog>([&](IntegerDialog* d) {
            QTest::keyClicks(d->edit(), c.text);
            QTest::keyClick(d->edit(), c.key);
        });
        EXPECT_EQ(askInteger(IntegerDialog::Kind::goToLine, nullptr), c.result);
    }
}

TEST(IntegerDialog, OkButtonAndCancelButton) {
    for (const char* button : {"OK", "Cancel"}) {
        IntegerDialog dlg(IntegerDialog::Kind::tabWidth);
        dlg.edit()->setText(QStringLiteral("4 spaces"));
        QPushButton* b = nullptr;
        // Finds the OK or Cancel push button by its text; the row fails if the button is absent.
        for (QPushButton* p : dlg.findChildren<QPushButton*>())
            if (p->text() == QLatin1String(button)) b = p;
        ASSERT_NE(b, nullptr) << button;
        whenShown<IntegerDialog>([b](IntegerDialog*) { QTest::mouseClick(b, Qt::LeftButton); });
        // exec() returns Accepted only through OK, and value() then reads the leading 4 of "4
        // spaces".
        const int result = dlg.exec();
        EXPECT_EQ(result, std::string(button) == "OK" ? QDialog::Accepted : QDialog::Rejected);
        if (result == QDialog::Accepted) {
            EXPECT_EQ(dlg.value(), 4);
        }
    }
}

// --- Open ---

TEST(OpenDialog, FileTypesFromTheSettings) {
    struct Case {
        const char* text;
        std::vector<std::string> filters;
    };
    // "C++ Files (*.cpp;*.h)" with patterns *.cpp;*.h becomes "C++ Files (*.cpp *.h)": the
    // patterns are trimmed, joined with spaces and shown once in parentheses, and *.* turns into
    // *. An empty description takes its patterns as its name, a trailing description without
    // patterns is dropped, and text with no pair at all gives the single "All files (*)" type.
    const Case cases[] = {
        {defaultFilter, {"C++ Files (*.cpp *.h)", "C Files (*.c *.h)", "All files (*)"}},
        // A description whose parentheses say something else keeps them.
        {"Sources (mine)|*.cpp|Everything|*.*|", {"Sources (mine) (*.cpp)", "Everything (*)"}},
        {"Odd spacing|  *.c ; *.h ;|", {"Odd spacing (*.c *.h)"}},
        {"|*.txt|", {"*.txt (*.txt)"}},
        // A type without patterns keeps its place, so the indices stay those of the settings.
        {"Nothing||Text|*.txt|", {"Nothing (*)", "Text (*.txt)"}},
        {"Docs|*.md|Unpaired", {"Docs (*.md)"}},
        {"Docs|*.md", {"Docs (*.md)"}},
        {"", {"All files (*)"}},
        {"just words", {"All files (*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        for (const QString& f : nameFiltersFromSettings(c.text))
            got.push_back(f.toStdString());
        EXPECT_EQ(got, c.filters);
    }
}

class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three files, with and without the default filter's extensions, give the dialog something
        // to list.
        for (const char* name : {"a.cpp", "b.c", "notes"})
            test::writeBytes(scratch.file(name), "x\r\n");
    }

    // The dialog's file type box.
    static QComboBox* typeBox(QFileDialog* d) {
        // The dialog can hold more than one combo box. The type box is the one whose item count
        // and first text equal the name filters.
        for (QComboBox* box : d->findChildren<QComboBox*>())
            if (box->count() == d->nameFilters().size() && box->itemText(0) == d->nameFilters().front())
                return box;
        return nullptr;
    }

    test::ScratchDir scratch;
    std::vector<int> reported;
    // Stores every index the dialog reports, in order, for the tests to compare.
    FileOpenDialog::TypeChanged record = [this](int i) { reported.push_back(i); };
};

TEST_F(OpenDialogTest, ChangesOfTheTypeAreReportedAtOnceEvenWhenCancelled) {
    std::optional<std::vector<int>> beforeCancel;
    bool startedOnSecondType = false;
    // The callback runs while runOpenDialog waits on the shown dialog. It moves through the types
    // with the arrow keys, saves what has been reported so far, then cancels.
    whenShown<FileOpenDialog>([&](FileOpenDialog* d) {
        startedOnSecondType = d->selectedNameFilter() == QLatin1String("C Files (*.c *.h)");
        QComboBox* box = typeBox(d);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);  // All files
        QTest::keyClick(box, Qt::Key_Up);    // back to C Files
        QTest::keyClick(box, Qt::Key_Up);    // C++ Files
        beforeCancel = reported;
        d->reject();
    });
    // Index 1 is the starting type, C Files, and a cancelled dialog gives no path.
    EXPECT_EQ(runOpenDialog(nullptr, defaultFilter, 1, record), std::nullopt);
    EXPECT_TRUE(startedOnSecondType);
    // The dialog's own first selection is not reported; each choice of the user is, before Cancel.
    EXPECT_EQ(beforeCancel, (std::vector<int>{2, 1, 0}));
    // Cancel adds nothing to the reported list and takes nothing back from it.
    EXPECT_EQ(reported, (std::vector<int>{2, 1, 0}));
}

TEST_F(OpenDialogTest, PatternOutOfRangeStartsOnTheFirstType) {
    // With three types, -1, 3 and 99 are all out of range, and building the dialog this way
    // reports no change.
    for (int pattern : {-1, 3, 99}) {
        FileOpenDialog d(nullptr, defaultFilter, pattern, record);
        EXPECT_EQ(d.selectedNameFilter().toStdString(), "C++ Files (*.cpp *.h)") << pattern;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(OpenDialogTest, ExistingFileIsTakenWithoutQuestion) {
    const std::string path = scratch.file("a.cpp");
    int asked = 0;
    whenShown<FileOpenDialog>([&](FileOpenDialog* d) {
        // confirmCreate counts each question and would refuse, so a returned path proves that it
        // was never asked.
        d->confirmCreate = [&](const QString&) { return ++asked, false; };
        d->setDirectory(QString::fromStdString(scratch.path()));
        d->selectFile(QStringLiteral("a.cpp"));
        d->accept();
    });
    EXPECT_EQ(runOpenDialog(nullptr, defaultFilter, 0, record), path);
    EXPECT_EQ(asked, 0);
}

TEST_F(OpenDialogTest, NewFileIsTakenOnlyWhenTheUserAgrees) {
    const std::string path = scratch.file("new.txt");
    // Driven directly rather than through runOpenDialog, so the dialog can be inspected between
    // accept() calls.
    FileOpenDialog d(nullptr, defaultFilter, 2, record);
    std::vector<std::string> asked;
    bool answer = false;
    d.confirmCreate = [&](const QString& p) {
        asked.push_back(p.toStdString());
        return answer;
    };
    d.setDirectory(QString::fromStdString(scratch.path()));
    d.show();
    d.selectFile(QStringLiteral("new.txt"));
    // While the answer is false, accept() leaves the dialog shown and not accepted.
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);

    answer = true;
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.chosenPath(), path);
    // confirmCreate is asked about the full path, not the typed name, once for each accept().
    EXPECT_EQ(asked, (std::vector<std::string>{path, path}));
    EXPECT_FALSE(test::fileExists(path));  // the editor creates it when it saves
}

TEST_F(OpenDialogTest, NameInAFolderThatDoesNotExistIsRefused) {
    FileOpenDialog d(nullptr, defaultFilter, 0, record);
    int asked = 0;
    d.confirmCreate = [&](const QString&) { return ++asked, true; };
    d.setDirectory(QString::fromStdString(scratch.path()));
    d.show();
    // The name points into a folder that was never created in the scratch directory.
    d.selectFile(QString::fromStdString(scratch.file("nowhere/new.txt")));
    std::string warning;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        warning = box->text().toStdString();
        box->accept();
    });
    // accept() shows a warning box, which the callback reads and closes, before confirmCreate
    // would be asked; the dialog stays unaccepted.
    d.accept();
    EXPECT_NE(warning.find("does not exist"), std::string::npos) << warning;
    EXPECT_EQ(asked, 0);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// --- About ---

TEST(AboutDialog, RevisionTexts) {
    struct Case {
        const char *state, *date;
        const char *stateText, *dateText;
    };
    // A Prod state hides both texts. Otherwise the state is the word between the colon and the
    // closing $, and the date keeps only the part before the time: "93/06/21" from "93/06/21
    // 12:47:33". A keyword with no value gives an empty text.
    const Case cases[] = {
        {"$State: Prod $", "$Date: 93/06/21 12:47:33 $", "", ""},
        {"$State: Exp $", "$Date: 93/06/21 12:47:33 $", "Exp", "93/06/21"},
        {"$State: Beta2 $", "$Date: 94/01/02 08:00:00 $", "Beta2", "94/01/02"},
        {"$State: prod $", "$Date: 93/06/21 12:47:33 $", "prod", "93/06/21"},  // exact comparison
        {"$State$", "$Date$", "", ""},                                         // never expanded
        {"$State: Exp $", "$Date$", "Exp", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const RevisionTexts t = revisionTexts(c.state, c.date);
        EXPECT_EQ(t.state, c.stateText);
        EXPECT_EQ(t.date, c.dateText);
    }
}

// Joins the text of every label, each followed by a newline, so searching for a text plus "\n"
// finds a label that ends with it.
std::string allLabels(const QDialog& d) {
    std::string s;
    for (QLabel* l : d.findChildren<QLabel*>())
        s += l->text().toStdString() + "\n";
    return s;
}

TEST(AboutDialog, ShowsNameVersionAndStateOnlyWhenNotProduction) {
    // Built with only a settings path, the dialog must show its name, version, the settings file
    // name and the Qt version, but empty state and date labels.
    AboutDialog prod(QStringLiteral("/home/u/.config/quendrix/qndrix.ini"));
    EXPECT_EQ(prod.windowTitle().toStdString(), "About Quendrix Lite");
    const std::string text = allLabels(prod);
    for (const char* want : {"Quendrix Lite\n", "Version 1.0\n", "qndrix.ini", qVersion()})
        EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
    EXPECT_TRUE(prod.stateLabel()->text().isEmpty());
    EXPECT_TRUE(prod.dateLabel()->text().isEmpty());
    // The program's icon, whatever image plugins are installed.
    const QImage icon = prod.iconLabel()->pixmap().toImage();
    // The icon is checked by its pixels: it must be 32 by 32, with a transparent corner and an
    // opaque pixel at (16, 3).
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(16, 3).alpha(), 255);  // the sheet's top edge

    // An Exp state with a date fills both labels.
    AboutDialog exp(QString(), nullptr, "$State: Exp $", "$Date: 93/06/21 12:47:33 $");
    EXPECT_EQ(exp.stateLabel()->text().toStdString(), "Exp");
    EXPECT_EQ(exp.dateLabel()->text().toStdString(), "93/06/21");

    // Return closes the box as accepted.
    whenShown<AboutDialog>([](AboutDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    EXPECT_EQ(exp.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace qdx
