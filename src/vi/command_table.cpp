/*
 * Defines the tables that map vi keys to what they do: each command row gives a key, either a
 * command function or a motion, the kind of argument key it waits for, its flags and a
 * description, and each argument row does the same for the key that follows a pending kind. The
 * interpreter looks a key up with commandFor, and then, when the row names a pending kind, looks
 * up the next key's behaviour with argumentFor. Both tables are static and constant, so the
 * returned row pointers stay valid for the whole run. commandsBegin and commandsEnd let a caller
 * walk every command row in table order.
 */
#include "vi/command_table.h"

#include <algorithm>
#include <iterator>

#include "vi/commands.h"

namespace qdx::vi {
namespace {

// Wraps a command function as an Action with no motion. The interpreter can then tell the two
// kinds of row apart by which pointer is set.
constexpr Action run(Command c) {
    return Action{c, nullptr};
}
// Wraps a motion as an Action with no command, for keys whose whole effect is a position. That
// position either moves the caret or gives the range for a pending operator.
constexpr Action move(Motion m) {
    return Action{nullptr, m};
}
// An Action with neither pointer set. It is used by keys such as ", m, ', ` and z, which do
// nothing themselves and only set the pending kind whose argument row then acts.
constexpr Action none{};

// Short name for the rows that wait for no argument key, keeping the table's columns aligned.
constexpr PendingKind no = PendingKind::none;

// The flags in short: the count taken or kept, a motion for operators, over whole lines, a change.
constexpr uint16_t T = takesCount, K = keepsCount, M = operatorMotion, L = wholeLine, C = changesText,
                   S = keepsSelectionIfRefused;

// A key with no count flag has its count cleared, unused.
const CommandRow kCommands[] = {
    {'1', run(countDigit), no, K, "count"},
    {'2', run(countDigit), no, K, "count"},
    {'3', run(countDigit), no, K, "count"},
    {'4', run(countDigit), no, K, "count"},
    {'5', run(countDigit), no, K, "count"},
    {'6', run(countDigit), no, K, "count"},
    {'7', run(countDigit), no, K, "count"},
    {'8', run(countDigit), no, K, "count"},
    {'9', run(countDigit), no, K, "count"},
    // A motion only while no count is being typed (isOperatorMotion sees to that).
    {'0', run(zeroKey), no, K | M, "count digit after a digit, else column 0"},
    {'"', none, PendingKind::buffer, K, "buffer for the next yank, delete or put"},
    {'.', run(repeatLastChange), no, K | C, "repeat the last change"},
    // As motions, the doubled operators (dd, cc, yy, <<, >>) take whole lines.
    {'d', run(operatorKey), no, K | L | C, "delete"},
    {'c', run(operatorKey), no, K | L | C, "change"},
    {'y', run(operatorKey), no, K | L, "yank"},
    {'<', run(operatorKey), no, K | L | C, "shift left"},
    {'>', run(operatorKey), no, K | L | C, "shift right"},
    {'h', move(left), no, T | M, "left"},
    {ctrl('H'), move(left), no, T | M, "left"},
    {'l', move(right), no, T | M, "right"},
    {' ', move(right), no, T | M, "right"},
    {'j', move(down), no, T | M | L, "down"},
    {ctrl('J'), move(down), no, T | M | L, "down"},
    {ctrl('N'), move(down), no, T | M | L, "down"},
    {'(', move(down), no, T | M | L, "down (the Down key)"},
    {'k', move(up), no, T | M | L, "up"},
    {ctrl('P'), move(up), no, T | M | L, "up"},
    {'&', move(up), no, T | M | L, "up (the Up key)"},
    {'+', move(nextLineStart), no, T | M | L, "next line, first non-blank"},
    {ctrl('M'), move(nextLineStart), no, T | M | L, "next line, first non-blank"},
    {'-', move(previousLineStart), no, T | M | L, "previous line, first non-blank"},
    {'^', move(firstNonBlank), no, M, "first non-blank"},
    {'$', move(lineEnd), no, M, "end of the line"},
    {'|', move(toCell), no, T | M, "to the cell of the count"},
    {'G', move(goToLine), no, T | M | L, "to line n, or the last"},
    {'w', move(wordForward), no, T | M, "next word"},
    {'b', move(wordBack), no, T | M, "previous word"},
    {'e', move(wordEnd), no, T | M, "end of word"},
    {'W', move(bigWordForward), no, T | M, "next WORD"},
    {'B', move(bigWordBack), no, T | M, "previous WORD"},
    {'E', move(bigWordEnd), no, T | M, "end of WORD"},
    {'[', move(sectionBack), no, T | M | L, "previous section"},
    {']', move(sectionForward), no, T | M | L, "next section"},
    {'f', run(findCharKey), PendingKind::findChar, K | M, "find a character, after it"},
    {'F', run(findCharKey), PendingKind::findChar, K | M, "find a character backward"},
    {'t', run(findCharKey), PendingKind::findChar, K | M, "find a character, before it"},
    {'T', run(findCharKey), PendingKind::findChar, K | M, "find a character backward, after it"},
    {';', run(repeatFind), no, T | M, "the last character find again"},
    {',', run(repeatFind), no, T | M, "the last character find, reversed"},
    {'H', move(windowTop), no, M | L, "top of the window"},
    {'M', move(windowMiddle), no, M | L, "middle of the window"},
    {'L', move(windowBottom), no, M | L, "bottom of the window"},
    // Whole lines only when the delimiter is on another line (the operator machinery decides).
    {'%', run(matchDelimiter), no, M, "matching delimiter"},
    {'m', none, PendingKind::mark, 0, "set a mark"},
    {'\'', none, PendingKind::jumpLine, M | L, "to a mark's line"},
    {'`', none, PendingKind::jumpExact, M | L, "to a mark"},
    {'/', run(search), no, K | M, "search forward"},
    {'?', run(search), no, K | M, "search backward"},
    {'n', run(search), no, K | M, "search again"},
    {'N', run(search), no, K | M, "search again, the other way"},
    {ctrl('F'), run(scroll), no, T, "page forward"},
    {ctrl('B'), run(scroll), no, T, "page back"},
    {ctrl('D'), run(scroll), no, T, "half a page down"},
    {ctrl('U'), run(scroll), no, T, "half a page up"},
    {ctrl('E'), run(scroll), no, T, "one line down"},
    {ctrl('Y'), run(scroll), no, T, "one line up"},
    {'z', none, PendingKind::scroll, K, "place the caret line in the window"},
    {'i', run(insert), no, C, "insert before the caret"},
    {'a', run(insert), no, C, "insert after the caret"},
    {'I', run(insert), no, C, "insert at the first non-blank"},
    {'A', run(insert), no, C, "insert at the end of the line"},
    {'o', run(openLine), no, C, "open a line below"},
    {'O', run(openLine), no, C, "open a line above"},
    {'x', run(deleteForward), no, T | C, "delete characters"},
    {'X', run(deleteBack), no, T | C, "delete characters before the caret"},
    {'D', run(deleteToEnd), no, C, "delete to the end of the line"},
    {'C', run(changeText), no, C, "change to the end of the line"},
    {'S', run(changeText), no, C, "change the line"},
    {'s', run(changeText), no, C, "change a character"},
    {'Y', run(yankLines), no, T, "yank lines"},
    {'p', run(put), no, K | C, "put after"},
    {'P', run(put), no, K | C, "put before"},
    {'J', run(join), no, T | C, "join lines"},
    {'~', run(toggleCase), no, T | C, "toggle case"},
    {'r', run(replaceKey), PendingKind::replace, T | C, "replace characters by one"},
    {'u', run(undo), no, K | C, "undo the last change"},
    {'U', run(undo), no, K | C, "undo the changes to the line"},
};

// One row per pending kind, giving what the argument key runs or moves by. The flags follow the
// same meaning as in the command table. The jump and find rows carry S, so a refused argument here
// does not drop the selection. Both mark jumps share jumpToMark, with the line-or-exact difference
// coming from the pending kind set by ' or `.
const ArgumentRow kArguments[] = {
    {PendingKind::scroll, run(placeWindow), T, "window placement"},
    {PendingKind::mark, run(setMark), 0, "mark letter"},
    {PendingKind::jumpExact, move(jumpToMark), S, "mark to go to"},
    {PendingKind::jumpLine, move(jumpToMark), S, "mark to go to"},
    {PendingKind::findChar, move(findChar), T | S, "character to find"},
    {PendingKind::buffer, run(bufferName), K, "buffer name"},
    {PendingKind::replace, run(replaceWith), K | C, "replacement character"},
};

}  // namespace

// Linear search over the roughly ninety rows. It returns the first row whose key matches, so a key
// listed twice would only ever reach its first row. A key with no row, such as an unlisted control
// character, gives null, and the caller then refuses it.
const CommandRow* commandFor(char key) {
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [key](const CommandRow& r) { return r.key == key; });
    return row == std::end(kCommands) ? nullptr : row;
}

// Same search over the argument rows. PendingKind::none has no row, so asking for it returns null,
// as does any kind not listed.
const ArgumentRow* argumentFor(PendingKind kind) {
    const auto row = std::find_if(std::begin(kArguments), std::end(kArguments),
                                  [kind](const ArgumentRow& r) { return r.kind == kind; });
    return row == std::end(kArguments) ? nullptr : row;
}

// The start of the command table, for iterating over every row in declaration order; paired with
// commandsEnd as a half-open range.
const CommandRow* commandsBegin() {
    return std::begin(kCommands);
}

// One past the last command row. Dereferencing this pointer is invalid; it only bounds the range
// that starts at commandsBegin.
const CommandRow* commandsEnd() {
    return std::end(kCommands);
}

}  // namespace qdx::vi
