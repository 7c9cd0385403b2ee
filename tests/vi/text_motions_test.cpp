// The word and section motions, the character find, the matching delimiter and the marks: where they
// put the caret, what they refuse, and the ranges they give the operators.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::ViHarness;

TEST(TextMotions, Words) {
    // The caret sits between characters, so e puts it just after a run's last character. w at the
    // end of the text moves to that end without a beep. A selection is dropped before w moves.
    expectViRows({
        {"w to the next run", "|foo.bar baz", "w", "foo|.bar baz"},
        {"3w", "|foo.bar baz", "3w", "foo.bar |baz"},
        {"w over a line end and an empty line", "fo|o\n\n  bar", "w", "foo\n\n  |bar"},
        {"w at the end of the text is no refusal", "foo ba|r", "w", "foo bar|"},
        {"a count past the text ends at its end", "|a b\nc", "2147483649w", "a b\nc|"},
        {"W", "|foo.bar baz", "W", "foo.bar |baz"},
        {"b", "foo.bar b|az", "b", "foo.bar |baz"},
        {"2b", "foo.bar b|az", "2b", "foo.|bar baz"},
        {"b over an empty line", "abc\n\n|x", "b", "|abc\n\nx"},
        {"b at the start", "|abc", "b", "|abc"},
        {"B", "foo.bar b|az", "2B", "|foo.bar baz"},
        {"e ends after the run", "|foo bar", "e", "foo| bar"},
        {"2e", "|foo bar", "2e", "foo bar|"},
        {"e from a run's last character", "fo|o bar", "e", "foo bar|"},
        {"E", "|a.b c", "E", "a.b| c"},
        {"the selection goes first", "^ab|c def", "w", "abc |def"},
    });
}

TEST(TextMotions, Sections) {
    // ] stops on the next { line, or on the last line when none follows. On the last line it moves
    // the caret to column 0. d] deletes down to and including the { line.
    expectViRows({
        {"] to the next {", "a|b\n{\nc\n{", "]", "ab\n|{\nc\n{"},
        {"2]", "a|b\n{\nc\n{", "2]", "ab\n{\nc\n|{"},
        {"] without a { goes to the last line", "a|b\nc\nd", "]", "ab\nc\n|d"},
        {"] on the last line stays", "a\nb|c", "]", "a\n|bc"},
        {"[ back", "{\na\n{\nb|", "[", "{\na\n|{\nb"},
        {"[ without a { goes to the top", "a\nb|", "[", "|a\nb"},
        {"] remembers where it came from", "a|b\n{\nc", "]``", "a|b\n{\nc"},
        {"d] takes whole lines", "a|b\nc\n{\nd", "d]", "|d"},
    });
}

TEST(TextMotions, OperatorsOverWords) {
    // cw stops at the word's end, while dw also takes the blanks after it. On a line's last word
    // dw stops at the line's end and leaves the next line. "2d3w" joins the counts into 23 words
    // and leaves x y z of the 26.
    expectViRows({
        {"cw changes to the word's end", "|foo bar", "cwxy<Esc>", "xy| bar"},
        {"c2w leaves the blank after the second word", "|a b c", "c2wX<Esc>", "X| c"},
        {"cW", "|a.b c", "cWX<Esc>", "X| c"},
        {"dw takes the blanks", "|foo bar", "dw", "|bar"},
        {"dw on a line's last word stops at its end", "foo |bar\n  baz", "dw", "foo |\n  baz"},
        {"dW the same", "foo |b.r\nbaz", "dW", "foo |\nbaz"},
        {"d2w over a line end", "a |b\nc d", "d2w", "a |d"},
        {"dw before blank lines leaves them", "|foo\n\n  \nbar", "dw", "|\n\n  \nbar"},
        {"d2w across a blank line", "|a\nb\n\nc", "d2w", "|\n\nc"},
        {"dw on the last word of the text", "foo |bar\n\n", "dw", "foo |\n\n"},
        {"d3w", "|a b c d e", "d3w", "|d e"},
        {"3dw", "|a b c d e", "3dw", "|d e"},
        {"2d3w counts 23", "|a b c d e f g h i j k l m n o p q r s t u v w x y z", "2d3w", "|x y z"},
        {"db", "foo b|ar", "db", "foo |ar"},
        {"de keeps what follows", "|foo bar", "de", "| bar"},
        {"yw leaves the caret and the text", "fo|o bar", "yw", "fo|o bar"},
    });
}

TEST(TextMotions, CharacterFind) {
    // f puts the caret after the found character, and t and F put it before. f finds even the
    // character just after the caret, while T passes over the one just before. After F, the , key
    // searches forward and ; backward again. dfc deletes through the c, and dtc stops short of it.
    expectViRows({
        {"f lands after the character", "|a.b.c", "f.", "a.|b.c"},
        {"; finds the next", "|a.b.c", "f.;", "a.b.|c"},
        {"2fb with one b", "|a.b.c", "2fb", "|a.b.c", "beep"},
        {"f counts the character after the caret", "|xax", "fx", "x|ax"},
        {"t lands before the character", "|xax", "tx", "xa|x"},
        {"F lands before the character", "a.b.|c", "F.", "a.b|.c"},
        {"T skips the character right before the caret", "xaxa|", "Ta", "xa|xa"},
        {", after F goes forward, ; backward again", "a.b.c|.d", "F.,;", "a.b|.c.d"},
        {"; with no find before", "|a;b", ";", "|a;b", "beep"},
        {", with no find before", "|a,b", ",", "|a,b", "beep"},
        {"f takes ; as its character", "|a;b", "f;", "a;|b"},
        {"a count past the line", "|aaa", "2147483649fa", "|aaa", "beep"},
        {"a refused find keeps the selection", "^ab|c", "fz", "^ab|c", "beep"},
        {"a find clears it", "^ab|cb", "fb", "abcb|"},
        {"dfc takes the c", "|abcabc", "dfc", "|abc"},
        {"dtc leaves it", "|abcabc", "dtc", "|cabc"},
        {"d2fc", "|abcabcd", "d2fc", "|d"},
        {"d; repeats the find", "|a.b.c", "f.d;", "a.|c"},
        {"dfz refused", "ab|c", "dfz", "ab|c", "beep"},
        {"dFa backward", "abc|d", "dFa", "|d"},
    });
}

TEST(TextMotions, MatchingDelimiter) {
    // % finds a delimiter just after or just before the caret and selects up to its partner. d% on
    // one line deletes both delimiters and what lies between them, and across lines it deletes the
    // lines. y% puts the caret at the start of the range.
    expectViRows({
        {"% selects the partner", "f|(a)", "%", "f(a|)^"},
        {"% from just after a )", "f(a)|", "%", "f|(^a)"},
        {"% counts its own pair", "|f(a(b)c)", "l%", "f(a(b)c|)^"},
        {"% without a delimiter", "ab|c", "%", "ab|c", "beep"},
        {"% across lines", "x|(\n)", "%", "x(\n|)^"},
        {"d% on one line takes both delimiters", "|(a)b", "d%", "|b"},
        {"d% from the closing one", "x(a|)b", "d%", "x|b"},
        {"d% from just inside", "x(|a)b", "d%", "x|b"},
        {"y% leaves the caret at the start", "x(a|)b", "y%", "x|(a)b"},
        {"c% then the repeat", "|(a) (b)", "c%x<Esc>w.", "x x|", "", "x (b)"},
        {"d% across lines takes the lines", "x|(\n)\ny", "d%", "|y"},
        {"% refused keeps the selection", "^ab|c", "%", "^ab|c", "beep"},
    });
}

TEST(TextMotions, Marks) {
    expectViRows({
        {"backquote goes to the mark's place", "a|bc\nd", "maj`a", "a|bc\nd"},
        {"the quote to its line's first non-blank", "  a|b\nd", "maj'a", "  |ab\nd"},
        {"an upper-case mark", "a|b", "mA", "a|b", "beep"},
        {"m then a digit", "a|b", "m1", "a|b", "beep"},
        {"an unset mark", "a|b", "'a", "a|b", "beep"},
        {"no mark for the key", "a|b", "`%", "a|b", "beep"},
        {"two backquotes go back", "|a\nb\nc", "G``", "|a\nb\nc"},
        {"and forth", "|a\nb\nc", "G````", "a\nb\n|c"},
        {"two quotes as well", "|a\n b\nc", "2G''''", "a\n |b\nc"},
        {"the marks go with their lines", "a\n|b", "makO<Esc>j`a", "\na\n|b"},
        {"a mark past its shortened line", "  abcd|\nx", "mahhhD`a", "  |a\nx"},
        {"d'a takes the lines", "a\nb\n|c\nd", "makd'a", "a\n|d"},
        {"d`a takes whole lines too", "a\nbx\n|c\nd", "mak$d`a", "a\n|d"},
        {"a refused jump keeps the selection", "^a|b", "'z", "^a|b", "beep"},
        {"m drops the count", "|a\nb\nc", "2maj", "a\n|b\nc"},
    });
}

// The largest count there is: the steps stop at the text's ends, a find runs out, the others ignore it.
TEST(TextMotions, CountsPast32Bits) {
    // The steps stop at the text's ends: b at the start, e and E at the end. ; runs out after f
    // has found the first dot, and beeps. % ignores its count. In "a mark" the huge k beeps, and
    // `a returns to line b.
    expectViRows({
        {"b", "a b\nc |d", "2147483649b", "|a b\nc d"},
        {"e", "|a b\nc d", "2147483649e", "a b\nc d|"},
        {"E", "|a.b c", "2147483649E", "a.b c|"},
        {"]", "|a\n{\nb", "2147483649]", "a\n{\n|b"},
        {"[", "{\na\n|b", "2147483649[", "|{\na\nb"},
        {";", "|a.b.c", "f.2147483649;", "a.|b.c", "beep"},
        {"t", "|a.b.c", "2147483649t.", "|a.b.c", "beep"},
        {"%", "|(a)", "2147483649%", "(a|)^"},
        {"a mark", "a\n|b", "ma2147483649k`a", "a\n|b", "beep"},
        {"d2147483649w", "|a b", "d2147483649w", "|"},
        {"c2147483649w", "|a b", "c2147483649wQ<Esc>", "Q|"},
    });
}

// Searches: the dialog of / and ? answers with `pattern` (twice over), or is cancelled when it is null.
std::function<void(ViHarness&)> answering(const char* pattern) {
    // The lambda keeps the pointer itself, so pattern must outlive it. The calls below pass string
    // literals or null.
    return [pattern](ViHarness& h) {
        for (int i = 0; i < 2; ++i)
            h.port.patternAnswers.push_back(pattern ? std::optional<std::string>(pattern) : std::nullopt);
    };
}

TEST(TextMotions, Searches) {
    // With the answer bc, / selects the first bc after the caret, and n and N repeat the search in
    // its own direction or against it. In "2/l" the / leaves the 2, so l moves two columns from
    // the match's start. A failed search names the pattern in its message and refuses a pending
    // operator.
    expectViRows(
        {
            {"/ selects the match", "|xbc xbc xbc", "/", "x|bc^ xbc xbc"},
            {"n the next", "|xbc xbc xbc", "/n", "xbc x|bc^ xbc"},
            {"N the other way", "|xbc xbc xbc", "/nN", "x|bc^ xbc xbc"},
            {"? backward, and n goes on backward", "xbc xbc x|bc", "?n", "x|bc^ xbc xbc"},
            {"? then N forward", "xbc x|bc xbc", "?N", "xbc x|bc^ xbc"},
            {"the count stays for the next command", "|xbc xbc", "2/l", "xbc| xbc"},
            {"a jump: two backquotes go back", "a\n|b\nxbc", "/``", "a\n|b\nxbc"},
            {"d/ deletes up to the match", "a|a xbc", "d/", "a|bc"},
            {"c/ changes up to it", "|a xbc", "c/Q<Esc>", "Q|bc"},
            {"y/ leaves the caret", "a|a xbc", "y/", "a|a xbc"},
            {"i types over the match", "|xbc xbc", "/iQ<Esc>", "xQ| xbc"},
            {"no match", "|xyz", "/", "|xyz", "No string matching pattern\n\"bc\" found."},
            {"no match keeps the selection", "^x|yz", "/", "^x|yz",
             "No string matching pattern\n\"bc\" found."},
            {"no match refuses the operator", "|xyz", "d/", "|xyz",
             "No string matching pattern\n\"bc\" found."},
        },
        answering("bc"));
    // A cancelled dialog reports nothing, and with no pattern yet both n and N beep.
    expectViRows(
        {
            {"a cancelled dialog says nothing", "|abc", "/", "|abc"},
            {"n without a pattern", "|abc", "n", "|abc", "beep"},
            {"N without a pattern", "|abc", "N", "|abc", "beep"},
        },
        answering(nullptr));
    // * is refused as a pattern, and the message names it.
    expectViRows({{"an invalid pattern", "|abc", "/", "|abc", "The regular expression\n\"*\" is invalid."}},
                 answering("*"));
}

// / and ? set the direction n follows and the pattern every window searches for; N leaves them.
TEST(TextMotions, SearchesShareThePatternAndTheDirection) {
    ViHarness h("|xbc xbc");
    h.port.patternAnswers.push_back("bc");
    // ? stores bc as the pattern, adds it to the history and makes the direction backward.
    h.press("?");
    EXPECT_FALSE(h.shared->search.forward);
    EXPECT_EQ(h.shared->search.pattern, "bc");
    EXPECT_EQ(h.shared->search.history, std::vector<std::string>{"bc"});
    // N searches against the stored direction, and that direction stays backward.
    h.press("N");
    EXPECT_FALSE(h.shared->search.forward);
    EXPECT_EQ(h.text(), "x|bc^ xbc");
    h.port.patternAnswers.push_back(std::nullopt);
    h.press("/");
    EXPECT_FALSE(h.shared->search.forward);  // a cancelled / changes nothing
    EXPECT_EQ(h.text(), "x|bc^ xbc");
}

}  // namespace
}  // namespace qdx
