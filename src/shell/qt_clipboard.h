#pragma once
// The system clipboard through Qt. Bytes cross as UTF-8 when they are valid UTF-8 (the usual text of
// Linux programs, so non-ASCII characters survive copy and paste with them) and as Latin-1 otherwise;
// what comes in is turned back into bytes as UTF-8. Lines cross with LF line ends, as Linux programs
// end them. Text this program put there comes back as the very bytes it put, CR LF and all, so our own
// line-mode text is recognised after the round trip.

#include <QMimeData>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "platform/clipboard.h"

namespace qdx {

// The primary selection as this program offers it: plain text, made from the bytes its source gives at
// the moment a program pastes, until it is frozen.
class SelectionData : public QMimeData {
    Q_OBJECT
public:
    SelectionData(const void* owner, std::function<std::string()> source)
        : owner_(owner), source_(std::move(source)) {}

    const void* owner() const { return owner_; }
    void setSource(std::function<std::string()> source) { source_ = std::move(source); }
    // The source's text from now on, without asking it again; no text at all if that is empty.
    void freeze();
    std::string bytes() const { return source_(); }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    const void* owner_;
    std::function<std::string()> source_;
    bool empty_ = false;  // frozen without text: none is offered
};

class QtClipboard : public Clipboard {
public:
    bool canOpen() const override { return true; }
    bool hasText() const override;
    std::string text() const override;
    bool setText(std::string bytes) override;
    bool holdsOwnText() const override;
    void offerSelection(const void* owner, std::function<std::string()> source) override;
    void freezeSelection(const void* owner) override;
    bool hasSelectionText() const override;
    std::string selectionText() const override;

    // Bytes as the clipboard shows them (CR LF becomes LF), and back (LF becomes CR LF).
    static QString toClipboardText(std::string_view bytes);
    static std::string fromClipboardText(const QString& text);

private:
    QString ours_;       // what we last put there, as the clipboard holds it
    std::string bytes_;  // and as bytes
    bool ownershipKnown_ = false;
    // Our offer of the primary selection while the clipboard holds it (it deletes it when another
    // program takes the selection).
    QPointer<SelectionData> offered_;
    // The offer, while the system's primary selection still is it.
    SelectionData* currentOffer() const;
};

}  // namespace qdx
