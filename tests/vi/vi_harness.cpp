/*
 * Runs tables of vi-mode key rows, each in a fresh ViHarness, and checks the resulting text, what
 * the port recorded, and the editor's and buffers' invariants. When a row changed the lines, one u
 * must give back the earlier lines and a second u the changed ones, with nothing told. Port
 * records are cleared before each checked stretch so told() covers only that stretch.
 */
#include "vi/vi_harness.h"

#include <gtest/gtest.h>

#include "vi/vi_machine.h"

namespace qdx::test {

ViHarness::ViHarness(std::string_view marked) {
    shared->prefs.viModeNever = false;
    ed.setKeyInterpreter(std::make_unique<ViMachine>(ed));
    ed.enterViMode();
    load(marked);
}

std::vector<std::string> ViHarness::lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < ed.store.count(); ++i)
        out.push_back(ed.textOf(i));
    return out;
}

// Messages come before beeps whatever order they happened in: one message "Saved" and one standard
// beep give "Saved + beep".
std::string told(const RecordingPort& port) {
    std::string out;
    auto add = [&out](const std::string& what) {
        if (!out.empty()) out += " + ";
        out += what;
    };
    for (const Shown& m : port.messages)
        add(m.text);
    for (BeepKind b : port.beeps)
        add(b == BeepKind::standard ? "beep" : "exclamation beep");
    return out;
}

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    // Starts with one empty line so empty text yields a single empty line; caret and anchor marks
    // are dropped, so "a|b\nc" gives "ab" and "c".
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else if (c != '|' && c != '^') {
            out.back() += c;
        }
    }
    return out;
}

void expectSound(const ViHarness& h, const char* when) {
    EXPECT_NO_THROW(h.ed.checkInvariants()) << when;
    EXPECT_NO_THROW(h.shared->buffers().checkInvariants()) << when;
}

// One u takes the change back, a second brings it again.
void expectUndoRedo(ViHarness& h, const std::vector<std::string>& undone) {
    const std::vector<std::string> changed = h.lines();
    // Outside vi mode u would be typed as text, so insert mode is left first.
    if (!h.ed.viMode) h.press("<Esc>");
    h.port.clearRecords();
    h.press("u");
    EXPECT_EQ(h.lines(), undone) << "one u";
    expectSound(h, "after one u");
    h.press("u");
    EXPECT_EQ(h.lines(), changed) << "u again";
    expectSound(h, "after u again");
    EXPECT_EQ(told(h.port), "") << "the undos";
}

}  // namespace

void expectViRows(const std::vector<ViRow>& rows, const std::function<void(ViHarness&)>& prepare,
                  const std::function<void(ViHarness&)>& more) {
    for (const ViRow& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ": " + r.keys);
        ViHarness h(r.before);
        if (prepare) {
            prepare(h);
            // Forgets what prepare caused so told checks only the row's keys.
            h.port.clearRecords();
        }
        const std::vector<std::string> before = h.lines();
        h.press(r.keys);
        EXPECT_EQ(h.text(), r.after);
        EXPECT_EQ(told(h.port), r.told);
        expectSound(h, "after the keys");
        if (more) more(h);
        if (h.lines() != before) expectUndoRedo(h, r.undone ? splitLines(r.undone) : before);
    }
}

}  // namespace qdx::test
