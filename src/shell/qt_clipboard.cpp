/*
 * Connects the editor's byte strings to Qt's clipboard and primary selection. Text goes out
 * through textOfBytes with CR LF turned into LF, and comes back through bytesOfText with each bare
 * LF turned into CR LF. QtClipboard keeps what it last set, both as clipboard text and as the
 * original bytes, so that holdsOwnText can detect its own text and text() can return those exact
 * bytes. The selection is offered as a SelectionData that asks its source for text only when
 * another program pastes. currentOffer checks that the system still holds that object, and freeze
 * takes a fixed copy of the text.
 */
#include "shell/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "shell/text_bytes.h"

namespace qdx {

QString QtClipboard::toClipboardText(std::string_view bytes) {
    QString text = textOfBytes(bytes);
    // Stray carriage returns would follow the text into terminals and scripts.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string QtClipboard::fromClipboardText(const QString& text) {
    const std::string utf8 = bytesOfText(text);
    std::string out;
    out.reserve(utf8.size() + 16);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // An LF that already follows a CR is left alone: "a\r\nb\nc" becomes "a\r\nb\r\nc".
        if (c == '\n' && (i == 0 || utf8[i - 1] != '\r')) out += '\r';
        out += c;
    }
    return out;
}

bool QtClipboard::hasText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::string QtClipboard::text() const {
    // When the text is our own, the stored bytes are returned, because converting back from the
    // clipboard text would lose the original line ends.
    if (holdsOwnText()) return bytes_;
    return fromClipboardText(QGuiApplication::clipboard()->text());
}

bool QtClipboard::setText(std::string bytes) {
    QClipboard* cb = QGuiApplication::clipboard();
    ours_ = toClipboardText(bytes);
    bytes_ = std::move(bytes);
    cb->setText(ours_);
    // Where the platform tells who owns the clipboard, that decides; elsewhere the text must match.
    ownershipKnown_ = cb->ownsClipboard();
    return true;
}

bool QtClipboard::holdsOwnText() const {
    // Nothing has been set yet.
    if (ours_.isNull()) return false;
    const QClipboard* cb = QGuiApplication::clipboard();
    // When ownership is known and we no longer own the clipboard, the text is not ours even if it
    // is equal; otherwise only an equal text counts as ours.
    if (ownershipKnown_ && !cb->ownsClipboard()) return false;
    return cb->text() == ours_;
}

void SelectionData::freeze() {
    std::string text = source_();
    empty_ = text.empty();
    // From here on the offer returns this copy. An empty copy makes formats() and hasFormat()
    // report no text.
    source_ = [text = std::move(text)] { return text; };
}

QStringList SelectionData::formats() const {
    if (empty_) return {};
    return {QStringLiteral("text/plain")};
}

bool SelectionData::hasFormat(const QString& mimeType) const {
    return !empty_ && mimeType == QLatin1String("text/plain");
}

QVariant SelectionData::retrieveData(const QString& mimeType, QMetaType) const {
    // The prefix test also serves requests such as "text/plain;charset=utf-8".
    if (!mimeType.startsWith(QLatin1String("text/plain"))) return {};
    return QtClipboard::toClipboardText(source_());
}

SelectionData* QtClipboard::currentOffer() const {
    const QClipboard* cb = QGuiApplication::clipboard();
    // offered_ becomes null once the clipboard deletes the offer, and the pointer comparison
    // rejects an offer the system no longer holds as its selection.
    if (!offered_ || !cb->supportsSelection() || cb->mimeData(QClipboard::Selection) != offered_)
        return nullptr;
    return offered_;
}

void QtClipboard::offerSelection(const void* owner, std::function<std::string()> source) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb->supportsSelection()) return;
    // Still ours: asked afresh at each paste, it needs no new claim on the selection.
    if (SelectionData* offer = currentOffer(); offer && offer->owner() == owner) {
        offer->setSource(std::move(source));
        return;
    }
    // The clipboard takes ownership of the new object, which is why offered_ is only a guarding
    // QPointer.
    offered_ = new SelectionData(owner, std::move(source));
    cb->setMimeData(offered_, QClipboard::Selection);
}

void QtClipboard::freezeSelection(const void* owner) {
    if (SelectionData* offer = currentOffer(); offer && offer->owner() == owner) offer->freeze();
}

bool QtClipboard::hasSelectionText() const {
    const QClipboard* cb = QGuiApplication::clipboard();
    if (!cb->supportsSelection()) return false;
    const QMimeData* data = cb->mimeData(QClipboard::Selection);
    return data && data->hasText();
}

std::string QtClipboard::selectionText() const {
    // Our own offer gives the source's bytes directly, without the CR LF conversion.
    if (const SelectionData* offer = currentOffer()) return offer->bytes();
    const QClipboard* cb = QGuiApplication::clipboard();
    if (!cb->supportsSelection()) return std::string();
    return fromClipboardText(cb->text(QClipboard::Selection));
}

}  // namespace qdx
