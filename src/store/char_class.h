#pragma once
// The character classes of the word motions and of selecting a word. Bytes from 128 up count as word
// characters, so that the bytes of a UTF-8 letter stay inside their word.

namespace qdx {

// Space, tab, LF, vertical tab, form feed and CR.
inline bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Letters, digits, the underscore and every byte from 128 up.
inline bool isWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 128;
}

// Everything that is neither blank nor a word character.
inline bool isPunctuation(char c) {
    return !isBlank(c) && !isWordChar(c);
}

}  // namespace qdx
