#include "document/xml/filetext.h"

#include <QString>
#include <QStringDecoder>

namespace {

enum class Encoding { Latin1, Utf8Marked, Utf16LittleEndian, Utf16BigEndian };

Encoding encodingOf(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Marked;
    if (head.startsWith("\xFF\xFE"))
        return Encoding::Utf16LittleEndian;
    if (head.startsWith("\xFE\xFF"))
        return Encoding::Utf16BigEndian;
    // Without a mark: a document begins with a line end or a tag, whose upper half is the zero
    // byte in UTF-16; the program writes no zero byte.
    const auto begins = [](char c) { return c == '\n' || c == '\r' || c == '<'; };
    if (head.size() >= 2 && head[0] == '\0' && begins(head[1]))
        return Encoding::Utf16BigEndian;
    if (head.size() >= 2 && begins(head[0]) && head[1] == '\0')
        return Encoding::Utf16LittleEndian;
    return Encoding::Latin1;
}

// The program writes no CR of its own: a CR that ends the first line ends every line.
bool linesEndInCr(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return false;
        if (text[i] == '\r')
            return i + 1 < text.size() ? text[i + 1] != '\n' : true;
    }
    return false;
}

QByteArray toLatin1(const QString &text, qsizetype *lost)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype beyond = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0xFF)
            ++beyond;
        bytes[i] = c > 0xFF ? '?' : char(c);
    }
    if (lost)
        *lost = beyond;
    return bytes;
}

} // namespace

namespace FileText {

bool isUtf16(QByteArrayView head)
{
    const Encoding encoding = encodingOf(head);
    return encoding == Encoding::Utf16LittleEndian || encoding == Encoding::Utf16BigEndian;
}

bool needsConversion(QByteArrayView head)
{
    return encodingOf(head) != Encoding::Latin1 || linesEndInCr(head);
}

QByteArray asWritten(const QByteArray &bytes, qsizetype *lost)
{
    if (lost)
        *lost = 0;
    QByteArray text;
    switch (encodingOf(bytes)) {
    case Encoding::Latin1:
        text = bytes;
        break;
    case Encoding::Utf8Marked:
        text = bytes.mid(3);
        break;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian: {
        const bool little = encodingOf(bytes) == Encoding::Utf16LittleEndian;
        // The decoder drops a byte order mark.
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = toLatin1(decoder.decode(bytes), lost);
        break;
    }
    }
    if (linesEndInCr(text)) {
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
    }
    return text;
}

} // namespace FileText
