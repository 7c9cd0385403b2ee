#pragma once
// Helpers for tests of the operations that change a store: its undo records in short form, the undo
// round trip every change must pass, and cheap ways to bring a store to its limits.

#include <array>
#include <string>
#include <vector>

#include "store/line_store.h"

namespace qdx::test {

using Lines = std::vector<std::string>;

// The kind and line of every record, e.g. "R0 I1 D1" (replaced, inserted, deleted).
std::string recordsOf(const UndoLog& log);

// Kind, line and saved text of every record, e.g. "0:3:abc", for comparing whole logs.
std::vector<std::string> recordsWithTexts(const UndoLog& log);

// One undo must give `before` back and a second one `after` again, the store sound each time.
void expectUndoRedo(LineStore& store, const Lines& before, const Lines& after);

// Makes the store hold n empty lines: unmodified, nothing to undo.
void fillEmptyLines(LineStore& store, int32_t n);
// Pushes records without texts until the log holds `count`. They stand for an earlier step and must
// not be undone.
void fillUndo(LineStore& store, int32_t count);

// What a refused operation must leave as it was.
struct StoreState {
    int32_t lineCount;
    Lines firstLines;  // up to 20
    int32_t undoCount;
    std::array<TextPos, LineStore::kMarkCount> marks;
    bool operator==(const StoreState& o) const {
        return lineCount == o.lineCount && firstLines == o.firstLines && undoCount == o.undoCount &&
               marks == o.marks;
    }
};
StoreState stateOf(const LineStore& store);

}  // namespace qdx::test
