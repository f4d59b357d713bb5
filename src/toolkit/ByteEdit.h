#pragma once

#include <string>
#include <string_view>

class QLineEdit;

// An edit field that shows bytes from the server (ByteText) and gives the same bytes back while its
// text has not been edited; an edited text goes back with the inverse of how it was shown.
namespace ByteEdit {

void Show(QLineEdit* edit, std::string_view bytes);
std::string Read(const QLineEdit* edit);

} // namespace ByteEdit
