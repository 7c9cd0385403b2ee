/*
 * Turns editor bytes into Qt text, decoding them as UTF-8 only when a strict check passes and as
 * Latin-1 otherwise, and turns Qt text back into UTF-8 bytes.
 */
#include "shell/text_bytes.h"

namespace qdx {
namespace {

bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t more;
        unsigned least;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            least = 0x10000;
        } else {
            return false;
        }
        // A lead byte needs `more` continuation bytes after it; if fewer remain, as with a lone
        // 0xC3 at the end, the check fails.
        if (s.size() - i <= more) return false;
        // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        unsigned cp = c & (0x3Fu >> more);
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), values past U+10FFFF and
        // surrogates.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

QString textOfBytes(std::string_view bytes) {
    const qsizetype n = static_cast<qsizetype>(bytes.size());
    return isUtf8(bytes) ? QString::fromUtf8(bytes.data(), n) : QString::fromLatin1(bytes.data(), n);
}

std::string bytesOfText(const QString& text) {
    return text.toStdString();
}

}  // namespace qdx
