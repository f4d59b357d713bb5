#include "toolkit/ByteText.h"

#include "net/VisibleText.h"

#include <QList>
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
    // One rule for what is UTF-8 (sitekeep::IsUtf8), shared with the command-line companion and with
    // what Line and Lines show.
    shownAs = sitekeep::IsUtf8(bytes) ? Encoding::Utf8 : Encoding::Latin1;
    if (shownAs == Encoding::Latin1)
        return QString::fromLatin1(view);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    return utf8.decode(view);
}

namespace {

QString DecodeVisible(std::string_view bytes, sitekeep::LineFeeds lineFeeds)
{
    // Most server text is printable ASCII, which has nothing to write out; list views show and sort
    // every cell through here, so this case skips the rest.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; }))
        return QString::fromLatin1(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The escapes are ASCII, so the shown text reads with the decoding of the bytes it came from.
    const std::string shown = sitekeep::VisibleText(bytes, lineFeeds);
    const QByteArrayView view(shown.data(), static_cast<qsizetype>(shown.size()));
    return sitekeep::IsUtf8(bytes) ? QString::fromUtf8(view) : QString::fromLatin1(view);
}

QString ShownVisible(const QString& shown, sitekeep::LineFeeds lineFeeds)
{
    if (std::all_of(shown.begin(), shown.end(), [](QChar c) { return (c >= u' ' && c < u'\x7f') || c == u'\t'; }))
        return shown;
    bool hidden = false;
    for (const uint c : shown.toUcs4()) {
        if (c != u'\t' && !(c == u'\n' && lineFeeds == sitekeep::LineFeeds::Keep) && sitekeep::IsHiddenCharacter(c)) {
            hidden = true;
            break;
        }
    }
    return hidden ? DecodeVisible(shown.toStdString(), lineFeeds) : shown;
}

} // namespace

QString Line(std::string_view bytes)
{
    return DecodeVisible(bytes, sitekeep::LineFeeds::Escape);
}

QString Lines(std::string_view bytes)
{
    return DecodeVisible(bytes, sitekeep::LineFeeds::Keep);
}

QString Line(const QString& shown)
{
    return ShownVisible(shown, sitekeep::LineFeeds::Escape);
}

QString Lines(const QString& shown)
{
    return ShownVisible(shown, sitekeep::LineFeeds::Keep);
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
