#pragma once
// Positions for the word, WORD, delimiter and section motions, computed from a store's text without
// changing it. A run is a maximal sequence of word characters, or of punctuation, within one line; a
// WORD is a maximal sequence of non-blank characters within one line. Ends of runs and WORDs are
// exclusive: the column just after the last character.
//
// A position on a line the store does not have is returned as it is (matchDelimiter: unset); a column
// outside its line is taken as the line's nearest end.

#include "store/char_class.h"
#include "store/line_store.h"
#include "store/text_pos.h"

namespace qdx {

struct SkipResult {
    TextPos pos;
    bool reached = false;  // false when the end of the file (forward) or its start came first
};

// Skips blanks, with the end of every line counting as one, so empty lines are passed over. Forward it
// stops on the first non-blank, or at the end of the last line; backward it stops on the first non-blank
// at or before `pos` (the end of the line not counting as a character), or at (0, 0).
SkipResult skipBlanks(const LineStore& store, TextPos pos, bool forward);

// The start of the run at `pos`. With stepBack (vi b) the start of the run before `pos`, across blanks
// and line ends. Without it a blank at `pos` gives the column after that blank.
TextPos wordStart(const LineStore& store, TextPos pos, bool stepBack);
// The start of the WORD before `pos` (vi B).
TextPos bigWordStart(const LineStore& store, TextPos pos);
// Just past the run at `pos`; with skipBlanksAfter (vi w) on to the next non-blank.
TextPos wordEnd(const LineStore& store, TextPos pos, bool skipBlanksAfter);
// Just past the WORD at `pos`; with skipBlanksAfter (vi W) on to the next non-blank.
TextPos bigWordEnd(const LineStore& store, TextPos pos, bool skipBlanksAfter);
// Just past the run at the first non-blank after `pos` (vi e): from inside a run its end, from its last
// character the end of the next one.
TextPos nextWordEnd(const LineStore& store, TextPos pos);
// As nextWordEnd, for the WORD (vi E).
TextPos nextBigWordEnd(const LineStore& store, TextPos pos);

// The partner of the bracket ( ) [ ] { } or < > at `pos`, or at the column before it, counting only
// brackets of the same pair; unset when there is no bracket or no partner.
TextPos matchDelimiter(const LineStore& store, TextPos pos);

// Column 0 of the next line that begins with {, or of the last line.
TextPos sectionForward(const LineStore& store, TextPos pos);
// Column 0 of the previous line that begins with {, or (0, 0).
TextPos sectionBackward(const LineStore& store, TextPos pos);

}  // namespace qdx
