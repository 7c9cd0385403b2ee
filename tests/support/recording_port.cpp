/*
 * Clears the port's records and answers message boxes from the queued script.
 */
#include "support/recording_port.h"

namespace qdx::test {

void RecordingPort::clearRecords() {
    messages.clear();
    posted.clear();
    beeps.clear();
    invalidated.clear();
    invalidatedAll = 0;
    scrolled.clear();
    updates = 0;
    status.clear();
    windowStatus = 0;
    busyTimes = 0;
}

Answer RecordingPort::message(const std::string& text, const std::string& caption, Icon icon,
                              Buttons buttons) {
    messages.push_back({text, caption, icon, buttons});
    // An empty script answers ok, so cases that don't care about a box need queue nothing.
    if (answers.empty()) return Answer::ok;
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace qdx::test
