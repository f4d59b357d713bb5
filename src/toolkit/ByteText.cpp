#include "toolkit/ByteText.h"

#include <QStringDecoder>
#include <algorithm>

namespace ByteText {

QString Decode(std::string_view bytes)
{
    Encoding ignored{};
    return Decode(bytes, ignored);
}

QString DecodeLines(std::string_view bytes)
{
    return Decode(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString Decode(std::string_view bytes, Encoding& shownAs)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Most server text is ASCII, which reads the same either way; list views decode every cell they
    // sort or filter, so this case skips the decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        shownAs = Encoding::Utf8;
        return QString::fromLatin1(view);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    shownAs = utf8.hasError() ? Encoding::Latin1 : Encoding::Utf8;
    return shownAs == Encoding::Utf8 ? text : QString::fromLatin1(view);
}

QString ShowControls(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n')
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if ((u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

std::string Encode(const QString& text, Encoding shownAs)
{
    const bool fitsLatin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (shownAs == Encoding::Latin1 && fitsLatin1)
        return text.toLatin1().toStdString();
    return text.toStdString();
}

Shown Shown::Of(std::string bytes)
{
    Shown shown;
    shown.text = Decode(bytes, shown.encoding);
    shown.bytes = std::move(bytes);
    return shown;
}

std::string Shown::Read(const QString& edited) const
{
    return edited == text ? bytes : Encode(edited, encoding);
}

} // namespace ByteText
