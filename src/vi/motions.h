#pragma once
// The motions and the scrolling commands. The cursor motions of the line are in line_motions.cpp; the
// word, section, character-find, delimiter, mark and search motions in text_motions.cpp; the scrolling
// commands and z in scrolling.cpp.

#include "vi/command.h"

namespace qdx::vi {

// --- line_motions.cpp: refused when the count runs past the line or the text ---
MotionResult left(const Call& c);               // h ^H: n columns left
MotionResult right(const Call& c);              // l space: n columns right, up to the line's end
MotionResult down(const Call& c);               // j ^J ^N (: n lines down, aiming for the goal cell
MotionResult up(const Call& c);                 // k ^P &: n lines up, aiming for the goal cell
MotionResult nextLineStart(const Call& c);      // + ^M: n lines down, first non-blank
MotionResult previousLineStart(const Call& c);  // -: n lines up, first non-blank
MotionResult firstNonBlank(const Call& c);      // ^
MotionResult lineStart(const Call& c);          // 0 without a count
MotionResult lineEnd(const Call& c);            // $: the end, and vertical moves keep to line ends
MotionResult toCell(const Call& c);             // |: the cell the count gives, from 0
MotionResult goToLine(const Call& c);           // G: line n, or the last line; first non-blank
MotionResult windowTop(const Call& c);          // H
MotionResult windowMiddle(const Call& c);       // M
MotionResult windowBottom(const Call& c);       // L

// --- text_motions.cpp ---
MotionResult wordForward(const Call& c);     // w
MotionResult bigWordForward(const Call& c);  // W
MotionResult wordBack(const Call& c);        // b
MotionResult bigWordBack(const Call& c);     // B
MotionResult wordEnd(const Call& c);         // e
MotionResult bigWordEnd(const Call& c);      // E
MotionResult sectionForward(const Call& c);  // ]
MotionResult sectionBack(const Call& c);     // [
// f F t T: the first key; the interpreter then waits for the character.
bool findCharKey(const Call& c);
// The character after f F t T.
MotionResult findChar(const Call& c);
// ; and , : the last character find again, the same way or the other.
bool repeatFind(const Call& c);
// %: the matching delimiter, selected when no operator is pending.
bool matchDelimiter(const Call& c);
// The letter after m.
bool setMark(const Call& c);
// The mark after ' (the mark's line) or backquote (its very place).
MotionResult jumpToMark(const Call& c);
// / ? n N
bool search(const Call& c);

// --- scrolling.cpp ---
// ^F ^B ^D ^U ^E ^Y
bool scroll(const Call& c);
// The key after z: the window placement.
bool placeWindow(const Call& c);

}  // namespace qdx::vi
