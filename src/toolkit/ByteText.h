#pragma once

#include <QString>
#include <string_view>

// Text that arrives as bytes (server replies, files written by other programs): UTF-8 when the bytes
// are valid UTF-8, otherwise Latin-1, so that no byte is ever lost or replaced.
namespace ByteText {

QString Decode(std::string_view bytes);

} // namespace ByteText
