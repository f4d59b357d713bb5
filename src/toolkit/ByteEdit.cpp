/*
 * Shows server bytes in a line edit and gets bytes back from it. Show stores the decoded text, the
 * original bytes and the decoding as dynamic properties on the edit itself, and Read rebuilds a
 * ByteText::Shown from them, so Read relies on an earlier Show on the same edit.
 */
#include "toolkit/ByteEdit.h"

#include "toolkit/ByteText.h"

#include <QLineEdit>
#include <QVariant>

namespace ByteEdit {

namespace {

// What ByteText::Shown holds, kept on the edit itself.
constexpr const char* kBytes = "byteEditBytes";
constexpr const char* kShown = "byteEditShown";
constexpr const char* kLatin1 = "byteEditLatin1";

} // namespace

void Show(QLineEdit* edit, std::string_view bytes)
{
    const ByteText::Shown shown = ByteText::Shown::Of(std::string(bytes));
    edit->setText(shown.text);
    // setText leaves the cursor at the end, so a long value would open scrolled to its tail.
    edit->setCursorPosition(0);
    edit->setProperty(kBytes, QByteArray::fromStdString(shown.bytes));
    edit->setProperty(kShown, shown.text);
    edit->setProperty(kLatin1, shown.encoding == ByteText::Encoding::Latin1);
}

std::string Read(const QLineEdit* edit)
{
    ByteText::Shown shown;
    shown.text = edit->property(kShown).toString();
    shown.bytes = edit->property(kBytes).toByteArray().toStdString();
    shown.encoding = edit->property(kLatin1).toBool() ? ByteText::Encoding::Latin1 : ByteText::Encoding::Utf8;
    return shown.Read(edit->text());
}

} // namespace ByteEdit
