// The word and section motions, the character find, the matching delimiter and the marks: where they
// put the caret, what they refuse, and the ranges they give the operators.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::ViHarness;

TEST(TextMotions, Words) {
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
    expectViRows({
        {"cw changes to the word's end", "|foo bar", "cwxy<Esc>", "xy| bar"},
        {"c2w leaves the blank after the second word", "|a b c", "c2wX<Esc>", "X| c"},
        {"cW", "|a.b c", "cWX<Esc>", "X| c"},
        {"dw takes the blanks", "|foo bar", "dw", "|bar"},
        {"dw on a line's last word stops at its end", "foo |bar\n  baz", "dw", "foo |\n  baz"},
        {"dW the same", "foo |b.r\nbaz", "dW", "foo |\nbaz"},
        {"d2w over a line end", "a |b\nc d", "d2w", "a |d"},
        {"d3w", "|a b c d e", "d3w", "|d e"},
        {"3dw", "|a b c d e", "3dw", "|d e"},
        {"2d3w counts 23", "|a b c d e f g h i j k l m n o p q r s t u v w x y z", "2d3w", "|x y z"},
        {"db", "foo b|ar", "db", "foo |ar"},
        {"de keeps what follows", "|foo bar", "de", "| bar"},
        {"yw leaves the caret and the text", "fo|o bar", "yw", "fo|o bar"},
    });
}

TEST(TextMotions, CharacterFind) {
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

}  // namespace
}  // namespace qdx
