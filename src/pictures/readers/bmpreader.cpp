/*
 * Decodes a BMP file held in memory into a 32-bit QImage. Reading goes in two stages: the header,
 * channel masks and colour table are first checked and gathered into one Header, then the pixels
 * are read by either the plain or the run-length routine, both writing through a Painter that maps
 * file rows and pixel values to the image. A header that cannot be drawn gives a null image, while
 * pixel data that ends early gives a picture whose missing part keeps a fill colour. The stated
 * size can also be had on its own, from the first bytes of a file, without decoding.
 */
#include "pictures/readers/bmpreader.h"

#include <QImageIOHandler>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

constexpr qint64 fileHeaderSize = 14;
constexpr quint32 coreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, three-byte colours
constexpr quint32 infoHeaderSize = 40;

enum Compression : quint32 {
    Uncompressed = 0,
    RunLength8 = 1,
    RunLength4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

// Bounds-checked little-endian reads of the file.
class Bytes
{
public:
    // Only points into the array, which must outlive this object and stay unchanged. The single
    // reads below do not test their offset, so a caller first asks holds() or compares with
    // size().
    explicit Bytes(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(bytes.size())
    { }
    qint64 size() const { return m_size; }
    bool holds(qint64 at, qint64 count) const
    {
        // Subtracting from the size avoids an overflow of at + count. With 10 bytes, a read of 4
        // passes at 6 and fails at 7; a count above the size makes the right side negative and
        // fails too.
        return at >= 0 && count >= 0 && at <= m_size - count;
    }
    uchar byte(qint64 at) const { return m_data[at]; }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_data + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_data + at); }

private:
    const uchar *m_data;
    qint64 m_size;
};

// One colour channel of a direct-colour pixel.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    // Empty for a mask with gaps. A zero mask is valid and means the channel is absent; it returns
    // early because its 32 trailing zeros would make the shift below undefined.
    static std::optional<Channel> of(quint32 mask)
    {
        Channel channel;
        channel.mask = mask;
        if (mask == 0)
            return channel;
        channel.shift = std::countr_zero(mask);
        const quint32 run = mask >> channel.shift;
        // A single run of ones plus one shares no bit with itself: 0x03e0 shifts to 0x1f, and 0x1f
        // & 0x20 is 0, giving 5 bits. A gapped run such as 5 leaves 5 & 6 = 4 and is refused.
        if ((run & (run + 1)) != 0) // not one run of bits
            return std::nullopt;
        channel.bits = std::popcount(run);
        return channel;
    }

    // The channel's bits repeated down to 8 bits: 0 stays 0 and a full channel gives 255.
    uchar value(quint32 pixel) const
    {
        if (bits == 0)
            return 0;
        const quint32 v = (pixel & mask) >> shift;
        if (bits >= 8)
            return uchar(v >> (bits - 8));
        quint32 repeated = v;
        int filled = bits;
        // Repeating the bits, rather than padding with zeros, lets a full channel reach 255. For 5
        // bits, 16 becomes 16 * 32 + 16 = 528 over 10 bits, and dropping 2 bits gives 132.
        while (filled < 8) {
            repeated = (repeated << bits) | v;
            filled += bits;
        }
        return uchar(repeated >> (filled - 8));
    }
};

// What the pixel routines rely on once readHeader has accepted a file: both sizes are positive,
// bitsAt counts from the start of the file, colours is filled for depths up to 8 bits and channels
// for those above. The sizes are 64-bit so that the lowest 32-bit height can be negated.
struct Header
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = Uncompressed;
    std::array<Channel, 4> channels; // red, green, blue, alpha
    QList<QRgb> colours;
    qint64 bitsAt = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;

    bool hasAlpha() const { return channels[3].mask != 0; }
};

// Run lengths are tied to their own depth and to bottom-up storage. The caller passes os2 as true
// for the 12-byte header as well.
bool kindIsDrawn(const Header &header, bool os2)
{
    switch (header.compression) {
    case Uncompressed:
        return true;
    case RunLength8:
        return header.bitCount == 8 && !header.topDown;
    case RunLength4:
        return header.bitCount == 4 && !header.topDown;
    case BitFields: // in an OS/2 header: Huffman-coded
    case AlphaBitFields:
        return !os2 && (header.bitCount == 16 || header.bitCount == 32);
    default: // embedded JPEG or PNG, OS/2 24-bit run lengths
        return false;
    }
}

// The masks of direct colour: stated by the header or after it, or the usual ones.
bool readMasks(const Bytes &file, quint32 dibSize, Header *header, qint64 *tablesAt)
{
    std::array<quint32, 4> masks {};
    if (header->compression == BitFields || header->compression == AlphaBitFields) {
        const qint64 at = fileHeaderSize + infoHeaderSize;
        if (dibSize == infoHeaderSize) { // the masks follow the header
            const int count = header->compression == AlphaBitFields ? 4 : 3;
            if (!file.holds(at, 4 * count))
                return false;
            for (int i = 0; i < count; ++i)
                masks[i] = file.u32(at + 4 * i);
            *tablesAt += 4 * count;
        } else { // the header holds them, the alpha mask from 56 bytes on
            // No bounds test is needed: with bit fields accepted, a header other than the 40-byte
            // one has 52, 56 or more than 64 bytes, and readHeader has made sure the file holds it
            // whole.
            for (int i = 0; i < 3; ++i)
                masks[i] = file.u32(at + 4 * i);
            masks[3] = dibSize >= 56 ? file.u32(at + 12) : 0;
        }
    } else if (header->bitCount == 16) {
        masks = {0x7c00, 0x03e0, 0x001f, 0};
    } else {
        masks = {0xff0000, 0xff00, 0xff, 0};
    }
    // Shifting a 32-bit one by 32 is undefined, hence the separate case for full-width pixels.
    const quint32 pixelBits = header->bitCount == 32 ? 0xffffffffu : (1u << header->bitCount) - 1;
    quint32 taken = 0;
    for (int i = 0; i < 4; ++i) {
        const std::optional<Channel> channel = Channel::of(masks[i]);
        // Each mask must be one run, share no bit with an earlier mask and lie within the pixel:
        // at 16 bits, a mask of 0x10000 is refused.
        if (!channel || (masks[i] & taken) || (masks[i] & ~pixelBits))
            return false;
        taken |= masks[i];
        header->channels[i] = *channel;
    }
    return true;
}

bool readColours(const Bytes &file, quint32 declared, int entrySize, qint64 at, qint64 bitsAt,
                 Header *header)
{
    // A declared count of zero, or one above what the depth can index, means the full table. With
    // 8-bit pixels, entries of 4 bytes from 54 and pixels at 118, only (118 - 54) / 4 = 16 colours
    // are read.
    qint64 count = qint64(1) << header->bitCount;
    if (declared > 0 && declared < count)
        count = declared;
    // A table cut short by where the pixels begin holds as many colours as fit there.
    if (bitsAt > at && (bitsAt - at) / entrySize < count)
        count = (bitsAt - at) / entrySize;
    if (count < 1 || !file.holds(at, count * entrySize))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = at + i * entrySize;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
        header->colours.append(qRgb(file.byte(entry + 2), file.byte(entry + 1), file.byte(entry)));
    }
    return true;
}

std::optional<Header> readHeader(const Bytes &file)
{
    if (!file.holds(0, fileHeaderSize + 4))
        return std::nullopt;
    const quint32 dibSize = file.u32(fileHeaderSize);
    const bool core = dibSize == coreHeaderSize;
    // OS/2 2.x headers run from 16 to 64 bytes, the fields they leave out being zero.
    const bool os2 = dibSize >= 16 && dibSize <= 64 && dibSize != infoHeaderSize && dibSize != 52
            && dibSize != 56;
    if (!(core || os2 || dibSize >= infoHeaderSize) || !file.holds(fileHeaderSize, dibSize))
        return std::nullopt;
    // Takes offsets from the start of the header and gives zero for a field the header is too
    // short to hold. In a 16-byte header field(16) is therefore 0, which reads as uncompressed.
    auto field = [&](qint64 at) {
        return at + 4 <= dibSize ? file.u32(fileHeaderSize + at) : quint32(0);
    };

    Header header;
    quint32 planes;
    if (core) {
        header.width = file.u16(fileHeaderSize + 4);
        header.height = file.u16(fileHeaderSize + 6);
        planes = file.u16(fileHeaderSize + 8);
        header.bitCount = file.u16(fileHeaderSize + 10);
    } else {
        // Signed here, unlike in the 12-byte header, because a negative height marks rows stored
        // from the top down.
        header.width = qint32(file.u32(fileHeaderSize + 4));
        header.height = qint32(file.u32(fileHeaderSize + 8));
        planes = file.u16(fileHeaderSize + 12);
        header.bitCount = file.u16(fileHeaderSize + 14);
        header.compression = field(16);
        header.dotsPerMeterX = qint32(field(24));
        header.dotsPerMeterY = qint32(field(28));
    }
    if (header.height < 0) {
        header.topDown = true;
        header.height = -header.height;
    }
    static constexpr std::array<int, 7> depths = {1, 2, 4, 8, 16, 24, 32};
    if (planes != 1 || header.width <= 0 || header.height <= 0
        || std::find(depths.begin(), depths.end(), header.bitCount) == depths.end()
        || !kindIsDrawn(header, os2 || core))
        return std::nullopt;

    // Masks come before the pixels and move tablesAt on when they follow the header, so they are
    // read before the position of the pixels is settled.
    qint64 tablesAt = fileHeaderSize + dibSize;
    if (header.bitCount > 8 && !readMasks(file, dibSize, &header, &tablesAt))
        return std::nullopt;
    const quint32 statedBitsAt = file.u32(10);
    if (header.bitCount <= 8) {
        const int entrySize = core ? 3 : 4;
        if (!readColours(file, field(32), entrySize, tablesAt, statedBitsAt, &header))
            return std::nullopt;
        tablesAt += header.colours.size() * entrySize;
    }
    // Some writers leave the offset of the pixels zero: they then follow the tables.
    header.bitsAt = statedBitsAt != 0 ? statedBitsAt : tablesAt;
    return header;
}

// Keeps a reference to the header and a pointer to the image, so both must outlive it. The image
// must already be allocated in a 32-bit format, since rows are written as QRgb.
class Painter
{
public:
    Painter(const Header &header, QImage *image) : m_header(header), m_image(image)
    {
        // The first colour, or opaque black without a table, stands for pixels the file does not
        // supply and for indexes beyond the table.
        m_missing = header.colours.isEmpty() ? qRgb(0, 0, 0) : header.colours.first();
        image->fill(m_missing);
    }

    // Row 0 is the file's first row: the bottom one, unless the picture is stored top down.
    QRgb *row(qint64 fileRow) const
    {
        const qint64 y = m_header.topDown ? fileRow : m_header.height - 1 - fileRow;
        return reinterpret_cast<QRgb *>(m_image->scanLine(int(y)));
    }

    QRgb indexed(quint32 index) const
    {
        return index < quint32(m_header.colours.size()) ? m_header.colours[index] : m_missing;
    }

    QRgb direct(quint32 pixel) const
    {
        const auto &c = m_header.channels;
        const int alpha = m_header.hasAlpha() ? c[3].value(pixel) : 255;
        return qRgba(c[0].value(pixel), c[1].value(pixel), c[2].value(pixel), alpha);
    }

private:
    const Header &m_header;
    QImage *m_image;
    QRgb m_missing;
};

void readUncompressed(const Bytes &file, const Header &header, const Painter &painter)
{
    const int bits = header.bitCount;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 72 bits, and (72 + 31) /
    // 32 * 4 gives 12 bytes.
    const qint64 stride = (header.width * bits + 31) / 32 * 4;
    for (qint64 r = 0; r < header.height; ++r) {
        const qint64 at = header.bitsAt + r * stride;
        if (at >= file.size())
            return;
        const qint64 held = std::min(stride, file.size() - at);
        // In a row cut short only whole pixels are drawn, which also keeps the reads below inside
        // the file: 7 bytes left at 24 bits give 56 / 24 = 2 pixels.
        const qint64 pixels = std::min(header.width, held * 8 / bits);
        QRgb *line = painter.row(r);
        for (qint64 x = 0; x < pixels; ++x) {
            if (bits <= 8) {
                const qint64 bit = x * bits;
                const uchar byte = file.byte(at + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0.
                const int shift = 8 - bits - int(bit % 8);
                line[x] = painter.indexed((byte >> shift) & ((1u << bits) - 1));
            } else if (bits == 16) {
                line[x] = painter.direct(file.u16(at + x * 2));
            } else if (bits == 24) {
                const qint64 p = at + x * 3;
                line[x] = qRgb(file.byte(p + 2), file.byte(p + 1), file.byte(p));
            } else {
                line[x] = painter.direct(file.u32(at + x * 4));
            }
        }
    }
}

// Runs that reach beyond a row are cut at its end; pixels the runs skip keep the fill.
void readRunLengths(const Bytes &file, const Header &header, const Painter &painter)
{
    const bool fourBits = header.compression == RunLength4;
    qint64 x = 0;
    qint64 r = 0;
    auto put = [&](quint32 index) {
        if (x < header.width && r < header.height)
            painter.row(r)[x] = painter.indexed(index);
        // The position advances even past the row's end and does not wrap, so the surplus is
        // dropped until an end-of-row code resets it.
        ++x;
    };
    // The high half comes first, and a four-bit run alternates between the two: a count of 5 with
    // code 0x12 draws 1, 2, 1, 2, 1.
    auto nibble = [](uchar byte, qint64 i) { return i % 2 == 0 ? byte >> 4 : byte & 0x0f; };
    qint64 at = header.bitsAt;
    while (r < header.height && file.holds(at, 2)) {
        const uchar count = file.byte(at);
        const uchar code = file.byte(at + 1);
        at += 2;
        if (count > 0) {
            for (qint64 i = 0; i < count; ++i)
                put(fourBits ? nibble(code, i) : code);
        } else if (code == 0) { // end of row
            x = 0;
            ++r;
        } else if (code == 1) { // end of picture
            return;
        } else if (code == 2) { // move right and up
            if (!file.holds(at, 2))
                return;
            // Both distances are unsigned, so the position only moves forward. A move past the
            // last row ends the loop.
            x += file.byte(at);
            r += file.byte(at + 1);
            at += 2;
        } else { // `code` pixels stored as they are, padded to an even number of bytes
            // Here code is at least 3. Five four-bit pixels take 3 bytes, and the padding below
            // moves on by 4; without it the next pair would be read from the wrong byte.
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            for (qint64 i = 0; i < code; ++i) {
                const qint64 p = at + (fourBits ? i / 2 : i);
                if (p >= file.size())
                    return;
                put(fourBits ? nibble(file.byte(p), i) : file.byte(p));
            }
            at += bytes + (bytes & 1);
        }
    }
}

} // namespace

namespace BmpReader {

bool hasSignature(const QByteArray &head) { return head.startsWith("BM"); }

// Needs only the first 26 bytes. Depth, compression and tables are not examined, so a size may be
// given for a picture that read() refuses. An invalid QSize means no usable size.
QSize statedSize(const QByteArray &head)
{
    const Bytes file(head);
    if (!hasSignature(head) || !file.holds(0, fileHeaderSize + 12))
        return {};
    qint64 width;
    qint64 height;
    if (file.u32(fileHeaderSize) == coreHeaderSize) {
        width = file.u16(fileHeaderSize + 4);
        height = file.u16(fileHeaderSize + 6);
    } else {
        width = qint32(file.u32(fileHeaderSize + 4));
        // Widened before the sign is dropped, because the lowest 32-bit value has no positive
        // counterpart in 32 bits; the test below then refuses it.
        height = std::abs(qint64(qint32(file.u32(fileHeaderSize + 8))));
    }
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return {};
    return QSize(int(width), int(height));
}

QImage read(const QByteArray &bytes)
{
    if (!hasSignature(bytes))
        return {};
    const Bytes file(bytes);
    const std::optional<Header> header = readHeader(file);
    if (!header || header->width > INT_MAX || header->height > INT_MAX)
        return {};
    QImage image;
    const QImage::Format format = header->hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Fails for a picture beyond the image reader's allocation limit, before any pixel is read.
    if (!QImageIOHandler::allocateImage(QSize(int(header->width), int(header->height)), format,
                                        &image))
        return {};
    const Painter painter(*header, &image);
    if (header->compression == RunLength8 || header->compression == RunLength4)
        readRunLengths(file, *header, painter);
    else
        readUncompressed(file, *header, painter);
    // Set only when both resolutions are positive; otherwise the image keeps the default it was
    // created with.
    if (header->dotsPerMeterX > 0 && header->dotsPerMeterY > 0) {
        image.setDotsPerMeterX(header->dotsPerMeterX);
        image.setDotsPerMeterY(header->dotsPerMeterY);
    }
    return image;
}

} // namespace BmpReader
