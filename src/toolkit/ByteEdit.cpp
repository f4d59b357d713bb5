#include "toolkit/ByteEdit.h"

#include "toolkit/ByteText.h"

#include <QLineEdit>
#include <QVariant>

namespace ByteEdit {

namespace {

constexpr const char* kBytes = "byteEditBytes";
constexpr const char* kShown = "byteEditShown";
constexpr const char* kLatin1 = "byteEditLatin1";

} // namespace

void Show(QLineEdit* edit, std::string_view bytes)
{
    ByteText::Encoding shownAs{};
    const QString text = ByteText::Decode(bytes, shownAs);
    edit->setText(text);
    edit->setCursorPosition(0);
    edit->setProperty(kBytes, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    edit->setProperty(kShown, text);
    edit->setProperty(kLatin1, shownAs == ByteText::Encoding::Latin1);
}

std::string Read(const QLineEdit* edit)
{
    const QString text = edit->text();
    if (edit->property(kShown).isValid() && text == edit->property(kShown).toString())
        return edit->property(kBytes).toByteArray().toStdString();
    const bool latin1 = edit->property(kLatin1).toBool();
    return ByteText::Encode(text, latin1 ? ByteText::Encoding::Latin1 : ByteText::Encoding::Utf8);
}

} // namespace ByteEdit
