#pragma once
// Searching a store's lines for a pattern, forwards or backwards from a position, with or without
// wrapping around the ends of the file.

#include "search/pattern.h"
#include "store/line_store.h"
#include "store/text_pos.h"

namespace qdx {

// Looks for `pattern` from `pos`. On success returns true with `pos` at the match's start and `length`
// its length (at least 1: a match of nothing counts one character, so it may reach one column past the
// line's end). On failure returns false and changes neither.
//
// Forward, line S of `pos` is searched from its column, then the lines below; with `wrap` the search
// goes on from line 0 and ends with the whole of line S, so a match before the column (or at it) is found
// last. Backward, the last match in line S that starts before the column is taken, then the last match of
// each line above; with `wrap` the search goes on from the last line and ends with the matches of line S
// at or after the column. A column outside the line is taken as its nearest end.
bool findInStore(const LineStore& store, const Pattern& pattern, TextPos& pos, int& length, bool forward,
                 bool wrap);

}  // namespace qdx
