// The search dialogs on screen: the Find dialog searches once and closes, F3 and Shift+F3 repeat both
// ways, the Replace dialog stays open through Replace and Replace All, the menu items follow the open
// dialog, the fields keep to one line, and the regular-expression dialog shows the recent patterns and
// comes back where it was left, in a later run too.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "shell_fixture.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

class SearchDialogs : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        shell.answerMessages = [this](const std::string& text, const std::string& caption, Icon, Buttons) {
            told.push_back(caption + ": " + text);
            return Answer::ok;
        };
    }
    EditorView* openText(const std::string& text) {
        const std::string path = scratch.file("s.txt");
        test::writeBytes(path, text);
        return open(path);
    }
    bool enabled(int id) {
        frame->enableMenus();
        return frame->action(id)->isEnabled();
    }
    // Find, Find Next, Find Previous, Replace: enabled or not.
    std::vector<bool> searchItems() {
        return {enabled(Cmd::cmdFind), enabled(Cmd::cmdFindNext), enabled(Cmd::cmdFindPrevious),
                enabled(Cmd::cmdReplace)};
    }
    FindReplaceDialog* dialog() {
        QApplication::processEvents();
        return frame->searchDialog();
    }
    SearchState& search() { return shell.shared->search; }

    std::vector<std::string> told;
};

TEST_F(SearchDialogs, FindSearchesOnceAndClosesThenF3AndShiftF3Repeat) {
    EditorView* v = openText("one two\ntwo\nthree two\n");
    const FileEditor& ed = v->editor();
    QTest::keyClick(v, Qt::Key_F2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), FindReplaceDialog::Kind::find);
    EXPECT_EQ(dialog()->replaceField(), nullptr);
    EXPECT_TRUE(dialog()->downButton()->isChecked());
    EXPECT_TRUE(dialog()->findNextButton()->isDefault());
    QTest::keyClicks(dialog()->findField(), "two");
    QTest::keyClick(dialog()->findField(), Qt::Key_Return);
    EXPECT_EQ(dialog(), nullptr);  // the Find dialog closes after its search
    EXPECT_EQ(ed.caret, TextPos(4, 0));
    EXPECT_EQ(ed.anchor, TextPos(7, 0));
    EXPECT_EQ(search().pattern, "two");
    EXPECT_EQ(search().history, std::vector<std::string>{"two"});
    EXPECT_EQ(QApplication::activeWindow(), frame.get());

    QTest::keyClick(v, Qt::Key_F3);
    EXPECT_EQ(ed.caret, TextPos(0, 1));
    QTest::keyClick(v, Qt::Key_F3);
    EXPECT_EQ(ed.caret, TextPos(6, 2));
    QTest::keyClick(v, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(ed.caret, TextPos(0, 1));
    EXPECT_TRUE(search().forward);

    // Up, chosen in the dialog, is the direction F3 keeps to from then on.
    QTest::keyClick(v, Qt::Key_F2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findField()->text(), QStringLiteral("two"));
    EXPECT_EQ(dialog()->findField()->selectedText(), QStringLiteral("two"));
    dialog()->upButton()->click();
    dialog()->findNextButton()->click();
    EXPECT_EQ(ed.caret, TextPos(4, 0));
    EXPECT_FALSE(search().forward);
    EXPECT_EQ(dialog(), nullptr);
    QTest::keyClick(v, Qt::Key_F3);
    EXPECT_EQ(ed.caret, TextPos(6, 2));  // round from the top to the bottom
    EXPECT_TRUE(told.empty());
}

TEST_F(SearchDialogs, TheReplaceDialogStaysOpenThroughReplaceAndReplaceAll) {
    EditorView* v = openText("a cat\ncat\ncat cat\n");
    QTest::keyClick(v, Qt::Key_F4);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(dialog()->kind(), FindReplaceDialog::Kind::replace);
    EXPECT_TRUE(dialog()->replaceField()->text().isEmpty());
    QTest::keyClicks(dialog()->findField(), "cat");
    QTest::keyClicks(dialog()->replaceField(), "dog");
    dialog()->replaceButton()->click();  // nothing selected: the first match is found
    EXPECT_EQ(v->editor().store.line(0), "a cat");
    EXPECT_EQ(v->editor().caret, TextPos(2, 0));
    dialog()->replaceButton()->click();
    EXPECT_EQ(v->editor().store.line(0), "a dog");
    EXPECT_EQ(v->editor().caret, TextPos(0, 1));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(search().replaceText, "dog");

    dialog()->replaceAllButton()->click();
    EXPECT_EQ(told, std::vector<std::string>{"Replace Results: 3 substitutions made."});
    EXPECT_EQ(v->editor().store.line(2), "dog dog");
    dialog()->findNextButton()->click();
    ASSERT_NE(dialog(), nullptr);  // Find Next leaves the Replace dialog open
    EXPECT_EQ(told.back(), "Search Results: No string matching pattern\n\"cat\" found.");

    dialog()->findField()->clear();
    dialog()->replaceAllButton()->click();
    EXPECT_EQ(told.back(), "Search Error: The regular expression\n\"\" is invalid.");

    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), frame.get());
    EXPECT_EQ(search().pattern, "");  // the closing dialog's text was taken too
}

TEST_F(SearchDialogs, TheMenuItemsFollowTheWindowAndTheOpenDialog) {
    using Items = std::vector<bool>;
    EXPECT_EQ(searchItems(), (Items{false, false, false, false}));
    EditorView* v = openText("text\n");
    EXPECT_EQ(searchItems(), (Items{true, true, true, true}));
    frame->command(Cmd::cmdFind);
    EXPECT_EQ(searchItems(), (Items{false, true, true, true}));
    frame->command(Cmd::cmdReplace);  // in place of the Find dialog
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), FindReplaceDialog::Kind::replace);
    EXPECT_EQ(searchItems(), (Items{true, true, true, false}));
    QTest::keyClick(v, Qt::Key_F4);  // the key of a grayed item does nothing
    EXPECT_EQ(dialog()->kind(), FindReplaceDialog::Kind::replace);
    dialog()->close();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(searchItems(), (Items{true, true, true, true}));
}

TEST_F(SearchDialogs, HelpOpensTheRegularExpressionsPage) {
    openText("text\n");
    frame->command(Cmd::cmdFind);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(dialog()->helpButton()->isEnabled());
    dialog()->helpButton()->click();
    ASSERT_NE(frame->helpWindow(), nullptr);
    EXPECT_EQ(frame->helpWindow()->browser()->source(), HelpWindow::pageOf(HelpWindow::regularExpressions));
    EXPECT_NE(dialog(), nullptr);
}

// No line of text can hold a line break or a NUL: they are taken out of what is pasted into a field.
TEST_F(SearchDialogs, TheFieldsKeepToOneLine) {
    openText("text\n");
    frame->command(Cmd::cmdReplace);
    ASSERT_NE(dialog(), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("ab\r\ncd\n") + QChar(0) + QStringLiteral("ef"));
    for (QLineEdit* field : {dialog()->findField(), dialog()->replaceField()}) {
        field->setText(QStringLiteral("<>"));
        field->setCursorPosition(1);
        field->paste();
        EXPECT_EQ(field->text(), QStringLiteral("<abcdef>"));
        EXPECT_EQ(field->cursorPosition(), 7);
    }
    dialog()->findNextButton()->click();
    EXPECT_EQ(search().pattern, "<abcdef>");
    EXPECT_EQ(search().replaceText, "<abcdef>");
}

TEST_F(SearchDialogs, ThePatternDialogShowsTheHistoryAndComesBackWhereItWasLeft) {
    EditorView* v = openText("text\n");
    search().pattern = "b+";
    search().history = {"b+", "a.c", "^x"};
    search().dialogRect = Rect{120, 140, 0, 0};
    QPoint shownAt;
    test::whenShown<PatternDialog>([&](PatternDialog* d) {
        shownAt = d->pos();
        QStringList items;
        for (int i = 0; i < d->box()->count(); ++i)
            items << d->box()->itemText(i);
        EXPECT_EQ(items, (QStringList{"b+", "a.c", "^x"}));
        EXPECT_EQ(d->box()->currentText(), QStringLiteral("b+"));
        EXPECT_EQ(d->box()->lineEdit()->selectedText(), QStringLiteral("b+"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Find Regular Expression"));
        d->move(200, 220);
        QTest::keyClicks(d->box()->lineEdit(), "a.c");  // in place of the selected text
        QTest::keyClick(d->box()->lineEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(v->editor().searchDialog());
    EXPECT_EQ(shownAt, QPoint(120, 140));
    EXPECT_EQ(search().pattern, "a.c");
    EXPECT_EQ(search().history, (std::vector<std::string>{"a.c", "b+", "^x"}));
    EXPECT_EQ(search().dialogRect.left, 200);
    EXPECT_EQ(search().dialogRect.top, 220);
    EXPECT_GT(search().dialogRect.right, 200);

    test::whenShown<PatternDialog>([](PatternDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(v->editor().searchDialog());
    EXPECT_EQ(search().pattern, "a.c");

    // The place lasts into the next run through the settings file; the patterns do not.
    frame->layoutEnabled = true;
    ASSERT_TRUE(frame->saveSettings());
    shell.closingDown = true;
    frame.reset();
    shell.closingDown = false;
    search() = SearchState{};
    frame =
        std::make_unique<MainFrame>(shell, settings, false);  // files on the command line: read all the same
    EXPECT_EQ(search().dialogRect.left, 200);
    EXPECT_EQ(search().dialogRect.top, 220);
    v = open(scratch.file("s.txt"));
    test::whenShown<PatternDialog>([&](PatternDialog* d) {
        shownAt = d->pos();
        d->reject();
    });
    v->editor().searchDialog();
    EXPECT_EQ(shownAt, QPoint(200, 220));
}

}  // namespace
}  // namespace qdx
