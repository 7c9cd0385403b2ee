/*
 * Converts between marked texts and lines with a caret: parseCaret splits on \n and takes out the
 * one |, and showCaret writes the | back, or appends {column,line} when the position lies outside
 * the text.
 */
#include "support/caret_text.h"

#include <stdexcept>

namespace qdx::test {

CaretText parseCaret(std::string_view marked) {
    CaretText out;
    // Starts with one empty line, so an empty text is one empty line and a trailing \n adds an
    // empty last line.
    out.lines.emplace_back();
    for (char c : marked) {
        if (c == '\n') {
            out.lines.emplace_back();
        } else if (c == '|') {
            if (out.caret.isSet()) throw std::invalid_argument("two carets in a case");
            // The column is the length of the line read so far, so "x\nab|c" puts the caret at (2,
            // 1).
            out.caret = TextPos(static_cast<int32_t>(out.lines.back().size()),
                                static_cast<int32_t>(out.lines.size()) - 1);
        } else {
            out.lines.back() += c;
        }
    }
    return out;
}

std::string showCaret(const std::vector<std::string>& lines, TextPos caret) {
    std::string out;
    bool shown = !caret.isSet();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        const std::string& l = lines[i];
        if (static_cast<int32_t>(i) == caret.line && caret.column >= 0 &&
            caret.column <= static_cast<int32_t>(l.size())) {
            out += l.substr(0, static_cast<size_t>(caret.column)) + '|' +
                   l.substr(static_cast<size_t>(caret.column));
            shown = true;
        } else {
            out += l;
        }
    }
    // An unset caret counts as shown; a caret at (5, 0) in the one line ab gives "ab {5,0}".
    if (!shown) out += " {" + std::to_string(caret.column) + "," + std::to_string(caret.line) + "}";
    return out;
}

}  // namespace qdx::test
