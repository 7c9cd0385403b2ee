// The window's find and replace: where a search starts and lands, what it selects, the messages of
// bad patterns and failed searches, replacing one match and all of them, the limits of Replace All, the
// regular-expression dialog and the history of patterns.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/edit_helpers.h"
#include "support/editor_harness.h"
#include "support/scripted_interpreter.h"

namespace qdx {
namespace {

using test::EditorHarness;
using Lines = std::vector<std::string>;

// Joins each shown message into "caption: text", so a whole list of messages can be compared with
// one vector of strings; for example, a failed search becomes "Search Results: No string matching
// pattern...". No messages gives an empty vector.
std::vector<std::string> texts(const std::vector<test::Shown>& shown) {
    std::vector<std::string> out;
    for (const auto& m : shown)
        out.push_back(m.caption + ": " + m.text);
    return out;
}

// `first` (with the caret), then the lines "line 0" to "line 99".
std::string aHundredLinesAfter(const char* first) {
    std::string text = first;
    for (int i = 0; i < 100; ++i)
        text += "\nline " + std::to_string(i);
    return text;
}

// Texts are written with the caret as | and the selection's anchor as ^ (see EditorHarness).
TEST(FindInWindow, WhereTheSearchStartsAndWhatItSelects) {
    // In `before` and `after`, | is the caret and ^ is the selection's anchor. `forward` is the
    // direction passed to findInWindow.
    struct Row {
        const char* name;
        const char* before;
        const char* pattern;
        bool forward;
        const char* after;
    };
    // The search begins one past the caret, which is why a match at the caret is skipped going
    // down. A found match puts the caret at its start and the anchor at its end. A match of
    // nothing at column 1 of "|ab" selects the one character there, giving "a|b^".
    const Row rows[] = {
        {"down from the caret", "|x ab\nab", "ab", true, "x |ab^\nab"},
        {"a match at the caret is skipped going down", "x |ab ab", "ab", true, "x ab |ab^"},
        {"round the file's end onto the only match, at the caret", "one\n|two\nthree", "two", true,
         "one\n|two^\nthree"},
        {"at a line's end the search starts on the next line", "xab|\nab", "ab", true, "xab\n|ab^"},
        {"up from column 0: the caret line last, its last match", "|ab ab\nx", "ab", false, "ab |ab^\nx"},
        {"up, the last match starting before the caret", "aaa|a", "a", false, "aa|a^a"},
        {"up into the line above", "ab ab\nx|y", "ab", false, "ab |ab^\nxy"},
        {"^$ on an empty line: an empty selection", "a|\n\nb", "^$", true, "a\n|^\nb"},
        {"a match of nothing counts one character", "|ab", "x*", true, "a|b^"},
        {"a class and a closure", "|x = 10;\ny = 2345;", "[0-9][0-9]+", true, "x = |10^;\ny = 2345;"},
    };
    // Each row gets a fresh harness. A good search must leave no message, at least one busy
    // indication, and a busy depth back at zero, which shows every busy start was ended.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.load(r.before);
        EXPECT_TRUE(h.ed.findInWindow(r.forward, r.pattern));
        EXPECT_EQ(h.text(), r.after);
        EXPECT_TRUE(h.port.messages.empty());
        EXPECT_EQ(h.port.busyDepth, 0);
        EXPECT_GT(h.port.busyTimes, 0);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// A failed search must leave the text, the caret and the selection untouched. It also must not
// write back the working line.
TEST(FindInWindow, BadPatternsAndNoMatchLeaveTheWindowAsItWas) {
    struct Row {
        const char* name;
        const char* pattern;
        std::vector<std::string> messages;
        size_t beeps;
    };
    // An empty pattern only beeps and shows no message. Invalid patterns get a Search Error. A
    // valid pattern with no match gets Search Results instead.
    const Row rows[] = {
        {"an empty pattern beeps", "", {}, 1},
        {"a pattern beginning with *", "*", {"Search Error: The regular expression\n\"*\" is invalid."}, 0},
        {"a closure after an anchor",
         "^*a",
         {"Search Error: The regular expression\n\"^*a\" is invalid."},
         0},
        {"no match", "zz", {"Search Results: No string matching pattern\n\"zz\" found."}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.load("one\ntw|o\nthree");
        h.press("x");  // a working line not yet written back
        h.ed.anchor = TextPos(1, 1);
        const std::string before = h.text();
        EXPECT_FALSE(h.ed.findInWindow(true, r.pattern));
        EXPECT_EQ(h.text(), before);
        EXPECT_EQ(texts(h.port.messages), r.messages);
        EXPECT_EQ(h.port.beeps.size(), r.beeps);
        EXPECT_EQ(h.port.busyDepth, 0);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
    // The two kinds of failure differ in icon: no match is information, and an invalid pattern is
    // an error.
    EditorHarness h;
    h.load("|a");
    h.ed.findInWindow(true, "zz");
    EXPECT_EQ(h.port.messages.at(0).icon, Icon::information);
    h.ed.findInWindow(true, "*");
    EXPECT_EQ(h.port.messages.at(1).icon, Icon::error);
}

// The previous-context mark takes the place the caret left; the view follows the match.
TEST(FindInWindow, RemembersWhereTheCaretWasAndScrollsToTheMatch) {
    EditorHarness h;
    h.load(aHundredLinesAfter("st|art"));
    EXPECT_TRUE(h.ed.findInWindow(true, "line 70"));
    EXPECT_EQ(h.ed.caret, TextPos(0, 71));
    EXPECT_EQ(h.ed.store.marks[LineStore::kPreviousContextMark], TextPos(2, 0));
    EXPECT_LE(h.ed.topLine, 71);
    EXPECT_GT(h.ed.topLine + h.ed.visibleRows, 71);
}

// A vi operator waiting for its motion gets the caret at the match; nothing is selected or scrolled.
TEST(FindInWindow, WithAViOperatorPendingOnlyTheCaretMoves) {
    EditorHarness h;
    h.load(aHundredLinesAfter("|start"));
    test::installScripted(h.ed).op = PendingOperator::del;
    EXPECT_TRUE(h.ed.findInWindow(true, "line 70"));
    EXPECT_EQ(h.ed.caret, TextPos(0, 71));
    EXPECT_FALSE(h.ed.hasSelection());
    EXPECT_EQ(h.ed.topLine, 0);
}

TEST(FindCommands, FindNextAndPreviousFollowAndOpposeTheDirection) {
    EditorHarness h;
    h.load("a1\na|2\na3");
    SearchState& search = h.shared->search;
    search.pattern = "a";
    search.forward = false;
    h.ed.findNext();
    EXPECT_EQ(h.ed.caret, TextPos(0, 1));
    h.ed.findPrevious();
    EXPECT_EQ(h.ed.caret, TextPos(0, 2));
    EXPECT_FALSE(search.forward);  // Find Previous never changes it
}

// The dialog's notice: its texts and direction become the search state, then its button is answered.
TEST(FindCommands, ADialogsNoticeIsTakenThenAnswered) {
    // takeSearchNotice copies the notice's pattern, replacement and direction into the shared
    // search state. answerSearchNotice then acts on the notice's action against this window.
    EditorHarness h;
    h.load("|ab\nab\nab");
    SearchState& search = h.shared->search;
    SearchNotice n{SearchNotice::Action::findNext, "ab", "X", true};
    takeSearchNotice(search, n);
    h.ed.answerSearchNotice(n);
    EXPECT_EQ(h.text(), "ab\n|ab^\nab");
    n.action = SearchNotice::Action::replace;
    takeSearchNotice(search, n);
    h.ed.answerSearchNotice(n);
    EXPECT_EQ(h.text(), "ab\nX\n|ab^");
    // A closing notice changes no text, but its texts and direction are still taken. "b" goes to
    // the front of the history, ahead of "ab".
    n = SearchNotice{SearchNotice::Action::closing, "b", "Y", false};
    takeSearchNotice(search, n);
    h.ed.answerSearchNotice(n);
    EXPECT_EQ(h.text(), "ab\nX\n|ab^");
    EXPECT_EQ(search.pattern, "b");
    EXPECT_EQ(search.replaceText, "Y");
    EXPECT_FALSE(search.forward);
    EXPECT_EQ(search.history, (Lines{"b", "ab"}));
    // Replace All uses the "b" and "Y" just taken, on every line. The caret ends at the start of
    // its own line.
    n.action = SearchNotice::Action::replaceAll;
    takeSearchNotice(search, n);
    h.ed.answerSearchNotice(n);
    EXPECT_EQ(h.text(), "aY\nX\n|aY");
}

// replaceAndFindNext takes the replacement first and the pattern second. With nothing selected it
// only finds. With a selection it replaces whatever is selected, then searches down from the
// caret.
TEST(ReplaceAndFindNext, ReplacesTheSelectionThenFindsDownwards) {
    struct Row {
        const char* name;
        const char* before;
        const char* after;
    };
    // Replacing a with XY; the search direction is up, which Replace does not follow.
    const Row rows[] = {
        {"nothing selected: only the next match is found", "|xa\na", "x|a^\na"},
        {"the selection, then the next match", "x|a^\na", "xXY\n|a^"},
        {"whatever is selected, match or not", "^ab|ca", "XYc|a^"},
        {"a selection across lines", "a^b\nc|d\na", "aXYd\n|a^"},
        {"the last match replaced: the search comes round to the first", "ab\n^a|", "|a^b\nXY"},
    };
    // The search direction is set to up before loading. Every row still lands on the next match
    // below, or wraps to the top after the last one.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.shared->search.forward = false;
        h.load(r.before);
        h.ed.replaceAndFindNext("XY", "a");
        EXPECT_EQ(h.text(), r.after);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// A pattern that can match nothing finds a place, not a character: Replace puts the replacement there and
// loses no character.
TEST(ReplaceAndFindNext, AMatchOfNothingTakesNoCharacter) {
    // In "|abc", the first call finds the empty match at column 1 and selects b. The second call
    // inserts "-" at column 1, keeps b, and then selects c.
    struct Row {
        const char* pattern;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        {"x*", "|abc", "a-b|c^"},
        {"x*", "abc|", "-a|b^c"},
        {"x*", "a|xd", "|a^x-d"},
        // ^ anchors where the search starts, one past the caret
        {"^", "|ab\ncd", "a-b\n|c^d"},
    };
    // Two calls per row are needed: the first only finds a match, and the second replaces it and
    // finds the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + " in " + r.before);
        EditorHarness h;
        h.load(r.before);
        h.ed.replaceAndFindNext("-", r.pattern);  // finds
        h.ed.replaceAndFindNext("-", r.pattern);  // replaces, finds the next
        EXPECT_EQ(h.text(), r.after);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// Replace, then Replace again: the first finds, the second replaces; one undo takes back a replacement.
TEST(ReplaceAndFindNext, ReplaceTwiceThenUndo) {
    EditorHarness h;
    h.load("|one two\ntwo");
    h.ed.replaceAndFindNext("2", "two");
    EXPECT_EQ(h.text(), "one |two^\ntwo");
    h.ed.replaceAndFindNext("2", "two");
    EXPECT_EQ(h.text(), "one 2\n|two^");
    EXPECT_TRUE(h.ed.store.modified);
    // commitLine writes the working line back, so linesOf sees the text as the undo left it.
    h.ed.undoChange();
    h.ed.commitLine();
    EXPECT_EQ(test::linesOf(h.ed.store), (Lines{"one two", "two"}));
}

// The anchor and caret select the w of "two". Each refused replacement must leave the text, the
// message list apart from its one error, and the undo log as they were.
TEST(ReplaceAndFindNext, ARefusedReplacementChangesNothing) {
    struct Row {
        const char* name;
        std::string replacement;
        const char* message;
    };
    const Row rows[] = {
        {"too long for the line", std::string(MAX_LINE_LENGTH, 'x'), "Error: Replace would overflow line."},
        {"a line break", "a\rb",
         "Error: The replacement text holds a line break or a NUL character,\nwhich a line cannot hold."},
        {"a NUL", std::string("a\0b", 3),
         "Error: The replacement text holds a line break or a NUL character,\nwhich a line cannot hold."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.load("one\nt^w|o\nthree");
        const std::string before = h.text();
        h.ed.replaceAndFindNext(r.replacement, "o");
        EXPECT_EQ(h.text(), before);
        EXPECT_EQ(texts(h.port.messages), std::vector<std::string>{r.message});
        EXPECT_TRUE(h.ed.store.undoLog().isEmpty());
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// Replace All ignores the caret and the direction. It reports the number of substitutions made and
// leaves the caret at column 0 of the line it was on.
TEST(ReplaceAll, CountsRedrawsAndLeavesTheCaretAtItsLinesStart) {
    struct Row {
        const char* name;
        const char* before;
        const char* pattern;
        const char* replacement;
        const char* after;
        const char* message;
    };
    // In the literal row, the C string "\\.*" is the three characters \.* inserted for each of the
    // 3 characters that "." matches. In the caret row, four a's become nothing, leaving two empty
    // lines.
    const Row rows[] = {
        {"three matches", "a1\nb|a2a\nc", "a", "b", "b1\n|bb2b\nc", "Replace Results: 3 substitutions made."},
        {"none", "x|yz", "a", "b", "x|yz", "Replace Results: No substitutions made."},
        {"the caret and direction play no part", "aa\na|a", "a", "", "\n|",
         "Replace Results: 4 substitutions made."},
        {"the replacement is taken literally", "|a.b", ".", "\\.*", "|\\.*\\.*\\.*",
         "Replace Results: 3 substitutions made."},
        {"an empty pattern", "x|y", "", "b", "x|y", "Search Error: The regular expression\n\"\" is invalid."},
        {"*", "x|y", "*", "b", "x|y", "Search Error: The regular expression\n\"*\" is invalid."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.load(r.before);
        h.ed.replaceAll(r.replacement, r.pattern);
        EXPECT_EQ(h.text(), r.after);
        EXPECT_EQ(texts(h.port.messages), std::vector<std::string>{r.message});
        EXPECT_EQ(h.port.busyDepth, 0);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// The 200-character pattern gets its own message and an exclamation icon from Replace All. The
// same pattern gets the usual invalid message from Find.
TEST(ReplaceAll, ATooLongPatternHasItsOwnMessage) {
    EditorHarness h;
    h.load("|x");
    const std::string pattern(200, 'a');
    h.ed.replaceAll("b", pattern);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "The regular expression is too long.");
    EXPECT_EQ(h.port.messages[0].caption, "Search Error");
    EXPECT_EQ(h.port.messages[0].icon, Icon::exclamation);
    h.ed.findInWindow(true, pattern);  // Find calls it invalid
    EXPECT_EQ(h.port.messages.at(1).text, "The regular expression\n\"" + pattern + "\" is invalid.");
}

// One undo restores all three changed lines. A second undoChange brings the replaced text back.
TEST(ReplaceAll, OneUndoTakesItAllBackExactly) {
    EditorHarness h;
    h.load("int count = 0;\n\tcount += 2; /* count */\n|done");
    const Lines before = test::linesOf(h.ed.store);
    h.ed.replaceAll("n", "count");
    const Lines after = {"int n = 0;", "\tn += 2; /* n */", "done"};
    EXPECT_EQ(test::linesOf(h.ed.store), after);
    EXPECT_GT(h.port.invalidatedAll, 0);
    // maxLineWidth must equal the extent of the tab line after replacing. It is measured again
    // rather than kept from the wider text.
    EXPECT_EQ(h.ed.maxLineWidth, h.ed.extent(after[1]));  // measured afresh: narrower now
    h.ed.undoChange();
    EXPECT_EQ(test::linesOf(h.ed.store), before);
    h.ed.undoChange();
    EXPECT_EQ(test::linesOf(h.ed.store), after);
}

// A limit met midway: what was replaced stays, the user is told, and one undo backs it all out.
TEST(ReplaceAll, StoppedByALimit) {
    {
        SCOPED_TRACE("the line length");
        EditorHarness h;
        const std::string full(MAX_LINE_LENGTH - 1, 'x');
        h.load("a a\n|" + full + "a\na");
        const Lines before = test::linesOf(h.ed.store);
        h.ed.replaceAll("bb", "a");
        EXPECT_EQ(test::linesOf(h.ed.store), (Lines{"bb bb", full + "a", "a"}));
        EXPECT_EQ(texts(h.port.messages),
                  std::vector<std::string>{
                      "Error: Replace would overflow line.  Replace aborted.\nUndo will back out changes."});
        EXPECT_EQ(h.ed.caret, TextPos(0, 1));
        EXPECT_NO_THROW(h.ed.checkInvariants());
        h.ed.undoChange();
        EXPECT_EQ(test::linesOf(h.ed.store), before);
    }
    {
        // groupUndo and fillUndo leave the log two records short of MAX_UNDO_RECORDS. The
        // replacement stops after the first two a's, giving "b b a", and reports that undo will
        // back out the changes.
        SCOPED_TRACE("the undo log");
        EditorHarness h;
        h.load("|a a a\na");
        // An earlier command still being recorded, its step almost full.
        h.ed.store.groupUndo = true;
        test::fillUndo(h.ed.store, MAX_UNDO_RECORDS - 2);
        h.ed.replaceAll("b", "a");
        EXPECT_EQ(test::linesOf(h.ed.store), (Lines{"b b a", "a"}));
        EXPECT_EQ(texts(h.port.messages),
                  std::vector<std::string>{
                      "Error: Undo stack is full.\nCannot complete replace.\nUndo will back out changes."});
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

// A newline, a carriage return and a NUL are each refused before any change. There is no
// replacement and no undo record, and one Error message is shown.
TEST(ReplaceAll, ALineBreakOrNulInTheReplacementIsRefused) {
    for (const std::string& replacement :
         {std::string("x\ny"), std::string("x\ry"), std::string("x\0y", 3)}) {
        EditorHarness h;
        h.load("|a\na");
        h.ed.replaceAll(replacement, "a");
        EXPECT_EQ(test::linesOf(h.ed.store), (Lines{"a", "a"}));
        ASSERT_EQ(h.port.messages.size(), 1u);
        EXPECT_EQ(h.port.messages[0].caption, "Error");
        EXPECT_TRUE(h.ed.store.undoLog().isEmpty());
    }
}

// The history keeps at most 20 patterns, newest first. Adding one already present moves it to the
// front instead of repeating it. Matching is case-sensitive, and an empty pattern is not added.
TEST(SearchHistory, TwentyPatternsNewestFirstNoneTwice) {
    SearchState s;
    for (int i = 1; i <= 21; ++i)
        s.addToHistory("p" + std::to_string(i));
    ASSERT_EQ(s.history.size(), 20u);
    EXPECT_EQ(s.history.front(), "p21");
    EXPECT_EQ(s.history.back(), "p2");  // the 21st pushed the oldest out
    s.addToHistory("p10");
    EXPECT_EQ(s.history.size(), 20u);
    EXPECT_EQ(s.history.front(), "p10");
    EXPECT_EQ(std::count(s.history.begin(), s.history.end(), "p10"), 1);
    EXPECT_EQ(s.history[1], "p21");
    s.addToHistory("P10");  // case counts
    EXPECT_EQ(s.history.front(), "P10");
    s.addToHistory("");
    EXPECT_EQ(s.history.front(), "P10");
}

// patternAnswers scripts three dialogs: confirm "new", cancel (nullopt), then pick "older".
// patternAsked records the pattern and history each dialog opened with. The cancel changed
// nothing, so the second and third dialogs open with the same state, and picking "older" moves it
// from the back to the front.
TEST(SearchDialog, ConfirmedItSetsThePatternAndTheHistoryCancelledNothing) {
    EditorHarness h;
    h.load("|x");
    SearchState& search = h.shared->search;
    search.pattern = "old";
    search.history = {"old", "older"};
    h.port.patternAnswers = {std::string("new"), std::nullopt, std::string("older")};
    EXPECT_TRUE(h.ed.searchDialog());
    EXPECT_EQ(search.pattern, "new");
    EXPECT_FALSE(h.ed.searchDialog());
    EXPECT_EQ(search.pattern, "new");
    EXPECT_TRUE(h.ed.searchDialog());
    EXPECT_EQ(search.history, (Lines{"older", "new", "old"}));
    using Asked = std::pair<std::string, Lines>;
    EXPECT_EQ(h.port.patternAsked, (std::vector<Asked>{{"old", {"old", "older"}},
                                                       {"new", {"new", "old", "older"}},
                                                       {"new", {"new", "old", "older"}}}));
}

}  // namespace
}  // namespace qdx
