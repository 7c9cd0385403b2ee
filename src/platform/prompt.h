#pragma once
// Modal messages and beeps, the way the editor talks to the user when something is refused.

#include <string>

namespace qdx {

enum class Icon { none, error, warning, information, question, exclamation };
// yesNoDefaultNo: Yes and No with No the default, for questions whose Yes loses text.
enum class Buttons { ok, okCancel, yesNo, yesNoCancel, yesNoDefaultNo };
enum class Answer { ok, cancel, yes, no };
// The platform's standard beep, and the sound of an exclamation message.
enum class BeepKind { standard, exclamation };

class Prompt {
public:
    virtual ~Prompt() = default;
    // Shows a modal message box and returns the button chosen.
    virtual Answer message(const std::string& text, const std::string& caption, Icon icon,
                           Buttons buttons = Buttons::ok) = 0;
    virtual void beep(BeepKind kind) = 0;
};

}  // namespace qdx
