/*
 * Turns the bytes of help pages and style sheets into text. A page's declared character set is
 * tried first, then UTF-8, then a byte-by-byte reading that cannot fail.
 */
#include "platform/qt/help/help_text.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 at 0x80..0x9F, where Latin-1 has control codes; its five
// unassigned bytes keep their Latin-1 meaning.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString DecodeHelpText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        // One byte makes one character: 0x93 takes entry 0x13, the quotation mark 0x201C, while
        // 0xE9 keeps its value.
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString DecodeHelpPage(const QByteArray& bytes)
{
    // decoderForHtml assumes UTF-8 when it finds no declaration, so without this test an
    // undeclared Windows-1252 page would miss the fallback.
    const bool declared = bytes.left(1024).toLower().contains("charset") || bytes.startsWith("\xEF\xBB\xBF")
                          || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (declared) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (decoder.isValid())
            return decoder(bytes);
    }
    return DecodeHelpText(bytes);
}
