#pragma once
// The editor's text is bytes; Qt's is Unicode. Bytes cross as UTF-8 when they are valid UTF-8 (the usual
// text of Linux programs) and as Latin-1 otherwise; Qt's text comes back as UTF-8.

#include <QString>
#include <string>
#include <string_view>

namespace qdx {

QString textOfBytes(std::string_view bytes);
std::string bytesOfText(const QString& text);

}  // namespace qdx
