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
