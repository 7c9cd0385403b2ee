#pragma once
// The system clipboard through Qt. Bytes cross as UTF-8 when they are valid UTF-8 (the usual text of
// Linux programs, so non-ASCII characters survive copy and paste with them) and as Latin-1 otherwise;
// what comes in is turned back into bytes as UTF-8. Lines cross with LF line ends, as Linux programs
// end them. Text this program put there comes back as the very bytes it put, CR LF and all, so our own
// line-mode text is recognised after the round trip.

#include <QString>
#include <string>

#include "platform/clipboard.h"

namespace qdx {

class QtClipboard : public Clipboard {
public:
    bool canOpen() const override { return true; }
    bool hasText() const override;
    std::string text() const override;
    bool setText(std::string_view bytes) override;
    bool holdsOwnText() const override;

    // Bytes as the clipboard shows them (CR LF becomes LF), and back (LF becomes CR LF).
    static QString toClipboardText(std::string_view bytes);
    static std::string fromClipboardText(const QString& text);

private:
    QString ours_;       // what we last put there, as the clipboard holds it
    std::string bytes_;  // and as bytes
    bool ownershipKnown_ = false;
};

}  // namespace qdx
