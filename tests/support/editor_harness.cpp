/*
 * Drives a FileEditor without a screen. The harness builds the shared state, a recording port and
 * the editor. load puts a marked text into the store and the editor's fields, press feeds keys,
 * and text reads the window's text back in the same marked form. expectKeyRows runs a table of
 * such cases, with a fresh harness for each row.
 */
#include "support/editor_harness.h"

#include <gtest/gtest.h>

#include "support/caret_text.h"

namespace qdx::test {

std::unique_ptr<FileEditor> EditorHarness::make(SharedState& shared, RecordingPort& port, TempDir& temp) {
    return std::make_unique<FileEditor>(shared, port, temp);
}

// Members are built in declaration order, so env, clipboard and port exist before the shared state
// and editor that are handed them.
EditorHarness::EditorHarness()
    : shared(std::make_unique<SharedState>(clipboard, env.temp)),
      editorPtr(make(*shared, port, env.temp)),
      ed(*editorPtr) {
    shared->setTabWidth(8);
    ed.focusIn();
    port.clearRecords();
}

EditorHarness::~EditorHarness() {
    // The editor is destroyed first, before the shared state and port it was built on.
    editorPtr.reset();
}

void EditorHarness::load(std::string_view marked) {
    std::string withoutAnchor;
    TextPos anchor;
    // Take the ^ out first, counting its position in lines and columns (the | takes no column).
    int32_t line = 0, col = 0;
    // In "a|b^c" the anchor gets (2, 0): a and b count, but | does not, so the anchor matches the
    // text abc.
    for (char c : marked) {
        if (c == '^') {
            anchor = TextPos(col, line);
            continue;
        }
        withoutAnchor += c;
        if (c == '\n') {
            ++line;
            col = 0;
        } else if (c != '|') {
            ++col;
        }
    }
    const CaretText t = parseCaret(withoutAnchor);
    setLines(ed.store, t.lines);
    ed.caret = t.caret.isSet() ? t.caret : TextPos(0, 0);
    ed.anchor = anchor;
    ed.lineSelect = false;
    ed.loadLine();
    // The loaded working line becomes its own original, so the window starts with no pending line
    // edit.
    ed.lineOriginal = ed.lineText;
    ed.lineDirty = false;
    ed.indentOnly = false;
    ed.topLine = 0;
    ed.leftCell = 0;
    ed.goalCell = 0;
    ed.measureAllLines();
    ed.setVerticalRange();
    // Records made while loading are dropped, so a case sees only what its keys did.
    port.clearRecords();
}

std::string EditorHarness::text() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < ed.store.count(); ++i)
        lines.push_back(i == ed.caret.line ? ed.lineText : ed.store.line(i));
    if (ed.anchor.isSet() && ed.anchor.line < static_cast<int32_t>(lines.size())) {
        std::string& l = lines[static_cast<size_t>(ed.anchor.line)];
        // The anchor column is capped at the line length, so an anchor past the end puts ^ at the
        // end.
        const size_t at = std::min(l.size(), static_cast<size_t>(ed.anchor.column));
        l.insert(at, 1, '^');
        // On the same line, a caret after the anchor lands one further right of the ^.
        if (ed.caret.line == ed.anchor.line && ed.caret.column > ed.anchor.column) {
            TextPos c = ed.caret;
            ++c.column;
            // For "a^b|c", the anchor is at 1 and the caret at 2; the caret is shown at 3, after
            // b.
            return showCaret(lines, c);
        }
    }
    return showCaret(lines, ed.caret);
}

void EditorHarness::press(std::string_view keys) {
    pressKeys(ed, keys);
}

void expectKeyRows(const std::vector<KeyRow>& rows, bool autoIndent,
                   const std::function<void(EditorHarness&, const std::string& before)>& more) {
    for (const KeyRow& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.shared->prefs.autoIndent = autoIndent;
        h.load(r.before);
        // The before text is read back through text(), so `more` gets it as the window has it
        // after loading.
        const std::string before = h.text();
        h.press(r.keys);
        EXPECT_EQ(h.text(), r.after);
        if (more) more(h, before);
    }
}

}  // namespace qdx::test
