/*
 * Decodes a placeable metafile into the record list of a CTVectorImage. After the headers, each
 * record's function number is looked up in a table that gives its kind and its reader; the
 * parameters are loaded into one buffer, and the reader takes them from there into a
 * CTMetafileRecord. The readers share m_origin, which the header sets and window origin records
 * replace, so records must be decoded in file order. The same table serves a counting pass that
 * reserves the list beforehand. A file damaged among its records still yields the entries before
 * the damage, closed by an end entry, but is reported as failed.
 */
#include "pictures/metafile/vectordecoder.h"

#include "document/file/buffile.h"
#include "pictures/metafile/vectorimage.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
// Key 4 bytes, handle 2, box 8, units per inch 2, reserved 4 and checksum 2 make 22.
constexpr int PlaceableHeaderSize = 22;
constexpr int MetafileHeaderSize = 18;
constexpr int RecordHeaderSize = 6; // size in words (4 bytes) and function (2 bytes)
constexpr int FileQuantum = 0x3000;
constexpr int MinimumUnitsPerInch = 72;
constexpr int MaximumNaturalSide = 16384; // pixels at 72 dots per inch
constexpr int FaceNameSize = 32;
constexpr int ScanPiece = 0x10000; // bytes read at once when counting records

// Goes through a signed 16-bit type so that negative coordinates survive: the bytes FF FF give -1,
// not 65535.
qint32 word(const uchar *bytes) { return qFromLittleEndian<qint16>(bytes); }

// Each of the header tests reads from the file's current position and leaves it at offset 0.
bool testStandardHeader(CTFile *file)
{
    quint16 words[2];
    file->read(words, sizeof words);
    file->seek(0, 0);
    return false;
}

bool testPlaceableHeader(CTFile *file)
{
    uchar key[4] = {};
    const int n = file->read(key, sizeof key);
    file->seek(0, 0);
    // The count is tested as well, so a file shorter than four bytes never matches.
    return n == 4 && qFromLittleEndian<quint32>(key) == PlaceableKey;
}

bool testClipboardHeader(CTFile *file, int skip)
{
    quint16 words[2];
    file->skip(skip);
    file->read(words, sizeof words);
    file->seek(0, 0);
    return false;
}

} // namespace

// The ways in which parameters are laid out in a record. readerOf chooses one for a function and
// readParameters carries it out, so a new layout needs a case there; End, Skip, NoEntry and
// Unknown are dealt with in readRecords before any parameter is loaded.
enum class CTWMFDecoder::Reader {
    End,
    Skip, // no parameters kept
    Word1,
    Words2, // kept in file order
    Words4,
    Colour,
    PointAbsolute, // y, x
    WindowOrg,
    PointRelative,
    ArcBox, // end, start, bottom-right, top-left
    RectBox, // bottom-right, top-left
    RoundRect,
    Pixel,
    Points,
    Pen,
    Font,
    Brush,
    NoEntry, // skipped without an entry
    Raw, // parameters kept as stored, with the origin
    Unknown,
};

bool CTWMFDecoder::readRelative(qint32 *x, qint32 *y)
{
    // The file stores y first. With the origin at (100, 50), the words 80 and 130 become x 30 and
    // y 30. The results are written only when both words were there.
    qint32 fileY = 0;
    qint32 fileX = 0;
    if (!readWord(&fileY) || !readWord(&fileX))
        return false;
    *x = fileX - m_origin.x();
    *y = fileY - m_origin.y();
    return true;
}

bool CTWMFDecoder::readWords(CTMetafileRecord &record, int count)
{
    // The count must stay within the 13 values of a record; the largest one asked for here is 5.
    for (int i = 0; i < count; ++i) {
        if (!readWord(&record.values[i]))
            return false;
    }
    return true;
}

bool CTWMFDecoder::readPoints(CTMetafileRecord &record)
{
    // A count word, then x before y for each point, the reverse of readRelative. Seven points need
    // 2 + 7 * 4 = 30 bytes. A count of zero gives an empty polygon, and a count larger than the
    // record fails at the first missing word.
    qint32 count = 0;
    if (!readWord(&count) || count < 0)
        return false;
    // Grown point by point: the count is known sound only once the record held every point.
    QPolygon points;
    for (qint32 i = 0; i < count; ++i) {
        qint32 x = 0;
        qint32 y = 0;
        qint32 fileX = 0;
        qint32 fileY = 0;
        if (!readWord(&fileX) || !readWord(&fileY))
            return false;
        x = fileX - m_origin.x();
        y = fileY - m_origin.y();
        points.append(QPoint(x, y));
    }
    record.points = std::move(points);
    return true;
}

bool CTWMFDecoder::readFont(CTMetafileRecord &record)
{
    if (!readWords(record, 5))
        return false;
    // Eight single bytes follow the five words and fill values 5 to 12, the end of the array. They
    // are unsigned, so a character set of 200 stays 200.
    for (int i = 5; i < 13; ++i) {
        quint8 byte = 0;
        if (!readByte(&byte))
            return false;
        record.values[i] = byte;
    }
    // The name ends at its zero byte or after 32 bytes, whichever comes first, so a name without a
    // terminator is accepted.
    for (int i = 0; i < FaceNameSize; ++i) {
        quint8 byte = 0;
        if (!readByte(&byte))
            break; // the record ends within the name: what was read is the name
        if (byte == 0)
            break;
        record.name.append(char(byte));
    }
    return true;
}

bool CTWMFDecoder::readParameters(Reader reader, CTMetafileRecord &record)
{
    // Each case returns false when the record is too short for its layout, which makes readRecords
    // stop decoding. Words left over in a longer record are ignored.
    qint32 *v = record.values.data();
    quint32 colour = 0;
    switch (reader) {
    case Reader::End:
    case Reader::Skip:
    case Reader::NoEntry:
    case Reader::Unknown:
        return true;
    case Reader::Raw:
        // The origin is stored with the bytes because a later window origin record changes
        // m_origin, and whoever reads these coordinates needs the value that held at this record.
        record.data = readRest();
        record.origin = m_origin;
        return true;
    case Reader::Word1:
        return readWords(record, 1);
    case Reader::Words2:
        return readWords(record, 2);
    case Reader::Words4:
        return readWords(record, 4);
    case Reader::Colour:
        if (!readDWord(&colour))
            return false;
        v[0] = qint32(colour);
        return true;
    case Reader::PointAbsolute:
        return readWord(&v[1]) && readWord(&v[0]);
    case Reader::WindowOrg: {
        qint32 x = 0;
        qint32 y = 0;
        if (!readWord(&y) || !readWord(&x))
            return false;
        // Replaces the origin instead of adding to it, and affects only the records decoded after
        // this one. Since their coordinates already have it subtracted, the entry itself carries
        // no offset.
        m_origin = QPoint(x, y);
        return true; // the entry's point stays (0, 0)
    }
    case Reader::PointRelative:
        return readRelative(&v[0], &v[1]);
    case Reader::ArcBox:
        // The file holds the points back to front: end, start, bottom-right, top-left. Filling the
        // values from index 6 down to 0 restores the natural order, and the && chain fixes the
        // order of the reads.
        return readRelative(&v[6], &v[7]) && readRelative(&v[4], &v[5])
                && readRelative(&v[2], &v[3]) && readRelative(&v[0], &v[1]);
    case Reader::RectBox:
        // With the origin at (0, 0), the words 1860, 2480, 300, 400 give left 400, top 300, right
        // 2480, bottom 1860.
        return readRelative(&v[2], &v[3]) && readRelative(&v[0], &v[1]);
    case Reader::RoundRect:
        // The corner's height and width come first and are sizes, so the origin is not subtracted
        // from them as it is from the box.
        return readWord(&v[5]) && readWord(&v[4]) && readRelative(&v[2], &v[3])
                && readRelative(&v[0], &v[1]);
    case Reader::Pixel:
        if (!readDWord(&colour))
            return false;
        v[0] = qint32(colour);
        return readWord(&v[2]) && readWord(&v[1]);
    case Reader::Points:
        return readPoints(record);
    case Reader::Pen:
        if (!readWords(record, 3) || !readDWord(&colour))
            return false;
        v[3] = qint32(colour);
        return true;
    case Reader::Font:
        return readFont(record);
    case Reader::Brush:
        // The colour lies between style and hatch in the file and goes to index 1, so the values
        // keep the file's order although the colour takes two words.
        if (!readWord(&v[0]) || !readDWord(&colour) || !readWord(&v[2]))
            return false;
        v[1] = qint32(colour);
        return true;
    }
    return false;
}

CTWMFDecoder::Reader CTWMFDecoder::readerOf(quint16 function, int *kind)
{
    using K = int;
    struct Row
    {
        quint16 function;
        K kind;
        Reader reader;
    };
    namespace M = MetafileKind;
    // The single place that ties function numbers to kinds and readers. A function may appear only
    // once, since a later row would replace the earlier one in the hash. Rows with Skip keep an
    // entry but lose their parameters; for NoEntry rows the kind is not used.
    static constexpr Row rows[] = {
            {0x0000, M::End, Reader::End},
            {0x001E, M::SaveDC, Reader::Skip},
            {0x0127, M::RestoreDC, Reader::Word1},
            {0x012D, M::SelectObject, Reader::Word1},
            {0x01F0, M::DeleteObject, Reader::Word1},
            {0x0234, M::SelectPalette, Reader::Skip},
            {0x0035, M::RealizePalette, Reader::Skip},
            {0x0436, M::AnimatePalette, Reader::Skip},
            {0x0201, M::SetBkColor, Reader::Colour},
            {0x0102, M::SetBkMode, Reader::Word1},
            {0x0106, M::SetPolyFillMode, Reader::Word1},
            {0x0104, M::SetROP2, Reader::Word1},
            {0x0107, M::SetStretchBltMode, Reader::Word1},
            {0x0209, M::SetTextColor, Reader::Colour},
            {0x0103, M::SetMapMode, Reader::Word1},
            {0x020D, M::SetViewportOrg, Reader::PointAbsolute},
            {0x0211, M::OffsetViewportOrg, Reader::Words2},
            {0x0412, M::ScaleViewportExt, Reader::Words4},
            {0x020E, M::SetViewportExt, Reader::PointAbsolute},
            {0x020B, M::SetWindowOrg, Reader::WindowOrg},
            {0x020F, M::OffsetWindowOrg, Reader::Words2},
            {0x020C, M::SetWindowExt, Reader::PointAbsolute},
            {0x0410, M::ScaleWindowExt, Reader::Words4},
            {0x0228, M::FillRegion, Reader::Skip},
            {0x0429, M::FrameRegion, Reader::Skip},
            {0x012A, M::InvertRegion, Reader::Skip},
            {0x012C, M::SelectClipRegion, Reader::Skip},
            {0x0415, M::ExcludeClipRect, Reader::Raw},
            {0x0416, M::IntersectClipRect, Reader::Raw},
            {0x0220, M::OffsetClipRgn, Reader::Skip},
            {0x012B, M::PaintRegion, Reader::Skip},
            {0x0214, M::MoveTo, Reader::PointRelative},
            {0x0213, M::LineTo, Reader::PointRelative},
            {0x0817, M::Arc, Reader::ArcBox},
            {0x0325, M::Polyline, Reader::Points},
            {0x0830, M::Chord, Reader::ArcBox},
            {0x0418, M::Ellipse, Reader::RectBox},
            {0x081A, M::Pie, Reader::ArcBox},
            {0x0324, M::Polygon, Reader::Points},
            {0x0538, M::PolyPolygon, Reader::Raw},
            {0x041B, M::Rectangle, Reader::RectBox},
            {0x061C, M::RoundRect, Reader::RoundRect},
            {0x061D, M::PatBlt, Reader::Raw},
            {0x0922, M::BitBlt, Reader::Skip},
            {0x041F, M::SetPixel, Reader::Pixel},
            {0x0419, M::FloodFill, Reader::Skip},
            {0x0037, M::SetPalEntries, Reader::Skip},
            {0x0231, M::SetMapperFlags, Reader::Skip},
            {0x0105, M::SetRelAbs, Reader::Skip},
            {0x0F43, M::StretchDIB, Reader::Raw},
            {0x0B41, M::DibStretchBlt, Reader::Raw},
            {0x0940, M::DibBitBlt, Reader::Raw},
            {0x0D33, M::SetDIBitsToDevice, Reader::Raw},
            {0x012E, M::SetTextAlign, Reader::Raw},
            {0x020A, M::SetTextJustification, Reader::Words2},
            {0x0108, M::SetTextCharExtra, Reader::Raw},
            {0x0626, M::Escape, Reader::Skip},
            {0x014D, M::StartDoc, Reader::Skip},
            {0x004F, M::StartPage, Reader::Skip},
            {0x0050, M::EndPage, Reader::Skip},
            {0x0052, M::AbortDoc, Reader::Skip},
            {0x005E, M::EndDoc, Reader::Skip},
            {0x00F7, M::CreatePalette, Reader::Skip},
            {0x02FA, M::CreatePenIndirect, Reader::Pen},
            {0x02FB, M::CreateFontIndirect, Reader::Font},
            {0x01F9, M::CreatePatternBrush, Reader::Skip},
            {0x02FC, M::CreateBrushIndirect, Reader::Brush},
            {0x06FF, M::CreateRegion, Reader::Skip},
            {0x06FE, M::CreateBitmap, Reader::Skip},
            {0x02FD, M::CreateBitmapIndirect, Reader::Skip},
            {0x0142, M::DibCreatePatternBrush, Reader::Raw},
            // ResizePalette, ResetDC, ExtFloodFill, StretchBlt
            {0x0139, M::End, Reader::NoEntry},
            {0x014C, M::End, Reader::NoEntry},
            {0x0548, M::End, Reader::NoEntry},
            {0x0B23, M::End, Reader::NoEntry},
            {0x0521, M::TextOut, Reader::Raw},
            {0x0A32, M::ExtTextOut, Reader::Raw},
    };
    // Built on the first call and then shared by all decoders.
    static const QHash<quint16, Row> byFunction = [] {
        QHash<quint16, Row> hash;
        for (const Row &row : rows)
            hash.insert(row.function, row);
        return hash;
    }();
    const auto it = byFunction.constFind(function);
    // An unknown function leaves *kind as the caller set it.
    if (it == byFunction.cend())
        return Reader::Unknown;
    *kind = it->kind;
    return it->reader;
}

CTWMFDecoder::HeaderType CTWMFDecoder::headerType(CTFile *file)
{
    // The tests rewind the file after themselves, and readHeader relies on that: it reads the key
    // again as part of the 40 header bytes.
    file->seek(0, 0);
    if (testStandardHeader(file))
        return Standard;
    if (testPlaceableHeader(file))
        return Placeable;
    if (testClipboardHeader(file, 16))
        return Clipboard16;
    if (testClipboardHeader(file, 32))
        return Clipboard32;
    return NoHeader;
}

bool CTWMFDecoder::readHeader(CTFile *file, CTMetafileRecordList &records)
{
    if (headerType(file) != Placeable) {
        qDebug("ERROR: Bad  metafile format, unknown header type");
        return false;
    }
    uchar bytes[PlaceableHeaderSize + MetafileHeaderSize];
    if (file->read(bytes, sizeof bytes) != int(sizeof bytes)) {
        qDebug("ERROR: Metafile header cut short");
        return false;
    }
    const qint32 left = word(bytes + 6);
    const qint32 top = word(bytes + 8);
    // The words at 6 to 12 are left, top, right and bottom. The subtraction is done in 32 bits, so
    // even 32767 - (-32768) = 65535 fits.
    const qint32 width = word(bytes + 10) - left;
    const qint32 height = word(bytes + 12) - top;
    const qint32 unitsPerInch = word(bytes + 14);
    const uchar *metafileHeader = bytes + PlaceableHeaderSize;
    // Below 72 units per inch the natural size would divide by zero; a flipped or huge box
    // has no sound natural size either.
    const qint32 unitsPerDot = unitsPerInch / MinimumUnitsPerInch;
    // 1440 units per inch make 20 units per dot, so a box of 2880 by 2160 is 144 by 108 dots. The
    // test for less than one unit per dot has to stand first, as it guards the divisions after it.
    if (unitsPerDot < 1 || width <= 0 || height <= 0 || width / unitsPerDot > MaximumNaturalSide
        || height / unitsPerDot > MaximumNaturalSide) {
        qDebug("ERROR: Bad metafile bounds or resolution");
        return false;
    }
    CTMetafileRecord header;
    header.kind = MetafileKind::Header;
    // The header entry's values are, in order: file size in words, object count, units per inch,
    // width, height, left and top. Code that reads the first entry depends on these positions.
    header.values[0] = qint32(qFromLittleEndian<quint32>(metafileHeader + 6));
    header.values[1] = word(metafileHeader + 10);
    header.values[2] = unitsPerInch;
    header.values[3] = width;
    header.values[4] = height;
    header.values[5] = left;
    header.values[6] = top;
    records.push_back(header);
    // Until a window origin record comes, coordinates are taken relative to the box's top-left
    // corner.
    m_origin = QPoint(left, top);
    return true;
}

qsizetype CTWMFDecoder::entriesAhead(CTFile *file)
{
    // Walks the record headers by the same size and function tests as readRecords and returns to
    // the starting position. The result only sizes a reservation: it may be too high, for instance
    // when a record turns out too short for its layout.
    const int start = file->tell();
    const qint64 fileSize = file->size();
    qsizetype entries = 1; // the end entry
    if (start < 0 || fileSize < start)
        return entries;
    // Read in large pieces: only the record headers are looked at.
    std::vector<uchar> piece(ScanPiece);
    uchar *const buffer = piece.data();
    int held = 0;
    qint64 bufferAt = start; // the file offset of buffer[0]
    for (qint64 next = start;;) {
        // Where the next header lies in the buffer. It can be far past the held bytes when a
        // record is longer than the buffer; the loop then reads on until it gets there.
        const qint64 at = next - bufferAt;
        if (at + RecordHeaderSize > held) {
            // With 65536 bytes held and a header at 65533, its 3 bytes move to the front and the
            // next read completes it. With the header at 70000 nothing is kept, and after the
            // refill it lies at 4464.
            const int kept = at < held ? int(held - at) : 0; // a header cut by the buffer's end
            std::memmove(buffer, buffer + held - kept, size_t(kept));
            bufferAt += held - kept;
            held = kept;
            const int n = file->read(buffer + held, ScanPiece - held);
            if (n <= 0)
                break;
            held += n;
            continue;
        }
        const quint32 size = qFromLittleEndian<quint32>(buffer + at);
        const qint64 parameterBytes = qint64(size) * 2 - RecordHeaderSize;
        // The size counts words and includes the 3 of the header. Anything smaller is refused,
        // since a size of 0 would leave next where it is and the loop would not end. The byte
        // count is 64-bit because doubling a 32-bit size can overflow.
        if (size < 3 || parameterBytes > fileSize - next - RecordHeaderSize)
            break;
        int kind = MetafileKind::End;
        const Reader reader = readerOf(qFromLittleEndian<quint16>(buffer + at + 4), &kind);
        if (reader == Reader::End || reader == Reader::Unknown)
            break;
        if (reader != Reader::NoEntry)
            ++entries;
        next += qint64(size) * 2;
    }
    file->seek(start, 0);
    return entries;
}

int CTWMFDecoder::readRecords(CTFile *file, CTMetafileRecordList &records)
{
    // Reserving first avoids moving the entries again and again as the list grows.
    records.reserve(records.size() + size_t(entriesAhead(file)));
    const qint64 fileSize = file->size();
    // Every failure still appends an end entry, so the list is terminated in either case; the 0
    // returned is what marks the failure.
    auto fail = [&records](qint32 function) {
        qDebug("ERROR: Unknown metarecord type %d", function);
        records.push_back(CTMetafileRecord());
        return 0;
    };
    for (;;) {
        uchar head[RecordHeaderSize];
        const int n = file->read(head, RecordHeaderSize);
        if (n != RecordHeaderSize)
            return fail(n >= 6 ? word(head + 4) : 0); // the file ends before META_EOF
        const quint32 size = qFromLittleEndian<quint32>(head);
        const quint16 function = qFromLittleEndian<quint16>(head + 4);
        const qint64 parameterBytes = qint64(size) * 2 - RecordHeaderSize;
        // Checked against what is left of the file before anything is loaded, so a false size
        // cannot make beginRecord allocate more than the file holds.
        if (size < 3 || parameterBytes > fileSize - file->tell())
            return fail(word(head + 4));
        int kind = MetafileKind::End;
        const Reader reader = readerOf(function, &kind);
        switch (reader) {
        case Reader::Unknown:
            return fail(word(head + 4));
        case Reader::End:
            records.push_back(CTMetafileRecord());
            // The index of the end entry, which is the number of entries before it. With the
            // header already in the list it is at least 1, so it cannot be mistaken for a failure.
            return int(records.size()) - 1;
        case Reader::NoEntry:
            file->seek(int(parameterBytes), 1);
            continue;
        case Reader::Skip: {
            // The parameters are passed over, but the entry keeps its kind and its place among the
            // others, with zero values and no data.
            file->seek(int(parameterBytes), 1);
            CTMetafileRecord record;
            record.kind = kind;
            records.push_back(std::move(record));
            continue;
        }
        default:
            break;
        }
        CTMetafileRecord record;
        record.kind = kind;
        // beginRecord has to come first, as it fills the buffer the readers take from. It consumes
        // the whole parameter block, so the file stands at the next header however little the
        // reader uses.
        if (!beginRecord(file, parameterBytes) || !readParameters(reader, record))
            return fail(word(head + 4));
        records.push_back(std::move(record));
    }
}

CTWMFDecoder::HeaderType CTVectorDecoder::testFile(const QString &path)
{
    CTBufFile file(FileQuantum);
    // A file that cannot be opened gives the same answer as one without a known header.
    if (!file.open(QFile::encodeName(path).constData(), "rb"))
        return NoHeader;
    CTVectorDecoder decoder;
    return decoder.headerType(&file);
}

bool CTVectorDecoder::decodeFile(const QString &path, CTVectorImage *image)
{
    CTBufFile file(FileQuantum);
    // A null image or a file that cannot be opened leaves the image as it was. A bad header
    // empties it, and a fault among the records leaves it with the entries decoded so far, though
    // the result is false.
    if (!image || !file.open(QFile::encodeName(path).constData(), "rb"))
        return false;
    CTMetafileRecordList records;
    if (!readHeader(&file, records)) {
        image->setRecords({});
        return false;
    }
    const bool ok = readRecords(&file, records) > 0;
    file.close();
    // Gives back what the count reserved too much, before the list is handed to the image.
    records.shrink_to_fit();
    image->setRecords(std::move(records));
    return ok;
}

void CTVectorDecoder::freeRecords(CTVectorImage *image)
{
    if (image)
        image->setRecords({});
}

bool CTVectorDecoder::beginRecord(CTFile *file, qint64 size)
{
    // One buffer serves all records, so what the previous record left unread is dropped here. A
    // record without parameters succeeds without touching the file.
    m_record.resize(size);
    m_position = 0;
    return size == 0 || file->read(m_record.data(), int(size)) == size;
}

QByteArray CTVectorDecoder::readRest()
{
    // The returned bytes stay valid after the next beginRecord, because QByteArray detaches when
    // the shared buffer is changed.
    const QByteArray rest = m_record.mid(m_position);
    m_position = m_record.size();
    return rest;
}

bool CTVectorDecoder::readByte(quint8 *value)
{
    if (m_position + 1 > m_record.size())
        return false;
    *value = quint8(m_record[m_position++]);
    return true;
}

bool CTVectorDecoder::readWord(qint32 *value)
{
    // Too few bytes left means failure with the position unmoved, so no reader gets past the end
    // of its own record into the next one.
    if (m_position + 2 > m_record.size())
        return false;
    *value = word(reinterpret_cast<const uchar *>(m_record.constData()) + m_position);
    m_position += 2;
    return true;
}

bool CTVectorDecoder::readDWord(quint32 *value)
{
    // The four bytes may start at any offset; qFromLittleEndian needs no alignment.
    if (m_position + 4 > m_record.size())
        return false;
    *value = qFromLittleEndian<quint32>(m_record.constData() + m_position);
    m_position += 4;
    return true;
}
