#ifndef PARVANE_METAFILEWRITER_H
#define PARVANE_METAFILEWRITER_H

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <algorithm>

// The placeable header's box and resolution.
struct MetafileBounds
{
    qint16 left = 0;
    qint16 top = 0;
    qint16 right = 1440;
    qint16 bottom = 1440;
    qint16 unitsPerInch = 1440;
};

// Writes placeable metafiles byte by byte: the tests, the fuzz seeds, the benchmark and the
// shared sample library are made with it. Records take their parameters as words in file
// order (y before x, as the format stores them).
class MetafileWriter
{
public:
    using Bounds = MetafileBounds;

    explicit MetafileWriter(Bounds bounds = {}, qint16 objects = 0, quint32 fileSizeWords = 0)
    {
        dword(0x9AC6CDD7);
        word(0); // handle
        word(bounds.left);
        word(bounds.top);
        word(bounds.right);
        word(bounds.bottom);
        word(bounds.unitsPerInch);
        dword(0); // reserved
        word(0x1234); // checksum, never checked
        word(1); // type
        word(9); // header size in words
        word(0x0300); // version
        dword(fileSizeWords);
        word(objects);
        dword(0); // largest record
        word(0); // members
    }

    MetafileWriter &record(quint16 function, const QList<qint16> &words)
    {
        return rawRecord(quint32(3 + words.size()), function, words);
    }
    // A record whose size field says what it likes.
    MetafileWriter &rawRecord(quint32 sizeWords, quint16 function, const QList<qint16> &words)
    {
        dword(sizeWords);
        m_largestRecord = std::max(m_largestRecord, sizeWords);
        word(qint16(function));
        for (qint16 w : words)
            word(w);
        return *this;
    }
    MetafileWriter &eof() { return record(0x0000, {}); }
    MetafileWriter &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    // A colour as the two words of the format's 32-bit value, red in the lowest byte.
    static QList<qint16> colour(int red, int green, int blue)
    {
        return {qint16(red | (green << 8)), qint16(blue)};
    }
    // CreatePenIndirect and CreateBrushIndirect.
    MetafileWriter &pen(qint16 style, qint16 width, int red, int green, int blue)
    {
        return record(0x02FA, QList<qint16> {style, width, 0} + colour(red, green, blue));
    }
    MetafileWriter &brush(qint16 style, int red, int green, int blue, qint16 hatch = 0)
    {
        return record(0x02FC, QList<qint16> {style} + colour(red, green, blue) + QList {hatch});
    }
    MetafileWriter &select(qint16 index) { return record(0x012D, {index}); }
    MetafileWriter &deleteObject(qint16 index) { return record(0x01F0, {index}); }
    // CreateFontIndirect: height, weight, italic, underline, character set and face name.
    MetafileWriter &font(qint16 height, qint16 weight, const QByteArray &face, bool italic = false,
                         bool underline = false, quint8 charset = 0, qint16 escapement = 0)
    {
        QByteArray bytes(8, '\0');
        bytes[0] = char(italic);
        bytes[1] = char(underline);
        bytes[3] = char(charset);
        bytes += face + QByteArray(32 - std::min<qsizetype>(31, face.size()), '\0');
        return record(0x02FB,
                      QList<qint16> {height, 0, escapement, escapement, weight}
                              + asWords(bytes.left(8 + 32)));
    }
    MetafileWriter &textOut(qint16 x, qint16 y, const QByteArray &text)
    {
        return record(0x0521, QList<qint16> {qint16(text.size())} + asWords(text) + QList {y, x});
    }
    // ExtTextOut with its options, rectangle (when the options name one) and spacing array.
    MetafileWriter &extTextOut(qint16 x, qint16 y, const QByteArray &text, qint16 options = 0,
                               const QList<qint16> &rect = {}, const QList<qint16> &dx = {})
    {
        return record(0x0A32,
                      QList<qint16> {y, x, qint16(text.size()), options} + rect + asWords(text)
                              + dx);
    }

    // Bytes as the words a record holds them in, the last one padded.
    static QList<qint16> asWords(const QByteArray &bytes)
    {
        QList<qint16> words;
        for (qsizetype i = 0; i < bytes.size(); i += 2)
            words.append(qint16(quint8(bytes[i])
                                | (i + 1 < bytes.size() ? quint8(bytes[i + 1]) << 8 : 0)));
        return words;
    }
    // A 24-bit bitmap in the device-independent format, rows of 0xRRGGBB given top first;
    // with tableColours, a colour table of that many grey entries before the pixels, as a
    // program may store to suggest a palette.
    static QByteArray dib(int width, const QList<quint32> &pixels, int tableColours = 0)
    {
        const int height = int(pixels.size()) / width;
        const int stride = (width * 3 + 3) / 4 * 4;
        const int bitsAt = 40 + 4 * tableColours;
        QByteArray bytes(bitsAt + stride * height, '\x80');
        auto *b = reinterpret_cast<uchar *>(bytes.data());
        std::fill(b, b + 40, uchar(0));
        qToLittleEndian(quint32(40), b);
        qToLittleEndian(qint32(width), b + 4);
        qToLittleEndian(qint32(height), b + 8);
        qToLittleEndian(quint16(1), b + 12);
        qToLittleEndian(quint16(24), b + 14);
        qToLittleEndian(quint32(tableColours), b + 32);
        for (int row = 0; row < height; ++row) {
            uchar *line = b + bitsAt + (height - 1 - row) * stride; // stored bottom row first
            for (int x = 0; x < width; ++x) {
                const quint32 rgb = pixels[row * width + x];
                line[x * 3] = uchar(rgb);
                line[x * 3 + 1] = uchar(rgb >> 8);
                line[x * 3 + 2] = uchar(rgb >> 16);
            }
        }
        return bytes;
    }
    MetafileWriter &rectangle(qint16 left, qint16 top, qint16 right, qint16 bottom)
    {
        return record(0x041B, {bottom, right, top, left});
    }
    MetafileWriter &moveTo(qint16 x, qint16 y) { return record(0x0214, {y, x}); }
    MetafileWriter &lineTo(qint16 x, qint16 y) { return record(0x0213, {y, x}); }

    QByteArray bytes() const { return m_bytes; }
    // The bytes with the metafile header's file size and largest record filled in, as other
    // readers of the format expect them.
    QByteArray completeBytes() const
    {
        QByteArray bytes = m_bytes;
        qToLittleEndian(quint32((bytes.size() - 22) / 2), bytes.data() + 22 + 6);
        qToLittleEndian(m_largestRecord, bytes.data() + 22 + 12);
        return bytes;
    }

private:
    void word(qint16 value)
    {
        char b[2];
        qToLittleEndian(value, b);
        m_bytes.append(b, 2);
    }
    void dword(quint32 value)
    {
        char b[4];
        qToLittleEndian(value, b);
        m_bytes.append(b, 4);
    }

    QByteArray m_bytes;
    quint32 m_largestRecord = 0;
};

#endif
