#include "pictures/metafile/vectorimage.h"

#include "document/pixelshapes.h"
#include "geometry/geometryhelpers.h"
#include "pictures/metafile/vectordecoder.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr unsigned int MaximumPictureSide = 16384;
constexpr size_t MaximumObjects = 0x10000; // an object index is one word
constexpr qint64 MaximumBitmapPixels = 0x1000000; // of a compressed bitmap, whose size is not known
constexpr int BitmapFileHeaderSize = 14;
constexpr double MaximumDeviceCoordinate = 1 << 20;
constexpr qint32 DefaultFontHeight = 12; // in points, for text before any font is selected

QColor recordColour(qint32 value)
{
    const auto v = quint32(value); // red in the lowest byte
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// The left, top, width and height of a record's box, whichever way round its corners came.
QRect recordBox(const CTMetafileRecord &r)
{
    const int left = std::min(r.values[0], r.values[2]);
    const int top = std::min(r.values[1], r.values[3]);
    return QRect(left, top, std::max(r.values[0], r.values[2]) - left,
                 std::max(r.values[1], r.values[3]) - top);
}

// The stored parameters of a record, read in file order; nothing is read past their end.
class Parameters
{
public:
    explicit Parameters(const QByteArray &data) : m_data(data) { }
    bool word(qint32 *value)
    {
        if (m_at + 2 > m_data.size())
            return false;
        *value = qFromLittleEndian<qint16>(m_data.constData() + m_at);
        m_at += 2;
        return true;
    }
    bool dword(quint32 *value)
    {
        if (m_at + 4 > m_data.size())
            return false;
        *value = qFromLittleEndian<quint32>(m_data.constData() + m_at);
        m_at += 4;
        return true;
    }
    bool words(std::initializer_list<qint32 *> values)
    {
        for (qint32 *value : values) {
            if (!word(value))
                return false;
        }
        return true;
    }
    // That many bytes, or none when fewer are left; an odd count also passes its padding byte.
    QByteArray bytes(qint32 count)
    {
        if (count < 0 || count > left())
            return {};
        const QByteArray result = m_data.mid(m_at, count);
        m_at = std::min(m_data.size(), m_at + count + (count & 1));
        return result;
    }
    QByteArray rest() const { return m_data.mid(m_at); }
    qsizetype left() const { return m_data.size() - m_at; }

private:
    const QByteArray &m_data;
    qsizetype m_at = 0;
};

// A rectangle relative to the record's origin, stored bottom, right, top, left as the clipping
// records have it, or left, top, right, bottom as text records have it.
std::optional<QRectF> storedBox(Parameters &in, QPoint origin, bool reversed = true)
{
    qint32 first = 0;
    qint32 second = 0;
    qint32 third = 0;
    qint32 fourth = 0;
    if (!in.words({&first, &second, &third, &fourth}))
        return std::nullopt;
    const QPointF a = reversed ? QPointF(fourth, third) : QPointF(first, second);
    const QPointF b = reversed ? QPointF(second, first) : QPointF(third, fourth);
    return QRectF(a - origin, b - origin).normalized();
}

// A bitmap in the device-independent format, as a BMP file holds it after its file header.
// Null when its header is not sound or its pixels need more bytes than it holds.
QImage dibImage(const QByteArray &dib)
{
    const auto *bytes = reinterpret_cast<const uchar *>(dib.constData());
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = 0;
    qint64 colours = 0;
    int colourSize = 4;
    if (headerSize == 12) { // the old core header
        width = qFromLittleEndian<quint16>(bytes + 4);
        height = qFromLittleEndian<quint16>(bytes + 6);
        bitCount = qFromLittleEndian<quint16>(bytes + 10);
        colourSize = 3;
    } else if (headerSize >= 40 && headerSize <= quint32(dib.size())) {
        width = qFromLittleEndian<qint32>(bytes + 4);
        height = qFromLittleEndian<qint32>(bytes + 8);
        bitCount = qFromLittleEndian<quint16>(bytes + 14);
        compression = qFromLittleEndian<quint32>(bytes + 16);
        colours = qFromLittleEndian<quint32>(bytes + 32);
    } else {
        return {};
    }
    height = std::abs(height);
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF || bitCount == 0
        || bitCount > 32)
        return {};
    // Up to 8 bits the table holds the pixels' colours; above, a table that is there (its
    // count given) only suggests a palette, but the pixels still begin after it.
    if (bitCount <= 8 && (colours == 0 || colours > (1 << bitCount)))
        colours = qint64(1) << bitCount;
    qint64 tables = colours * colourSize;
    if (compression == 3 && headerSize == 40) // the three colour masks follow the header
        tables += 12;
    const qint64 bitsAt = qint64(headerSize) + tables;
    if (bitsAt > dib.size())
        return {};
    if (compression == 0 || compression == 3) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (stride * height > dib.size() - bitsAt)
            return {};
    } else if (width * height > MaximumBitmapPixels) {
        return {};
    }
    QByteArray file(BitmapFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian(quint32(BitmapFileHeaderSize + dib.size()), file.data() + 2);
    qToLittleEndian(quint32(BitmapFileHeaderSize + bitsAt), file.data() + 10);
    file += dib;
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    // Pixels may name colours beyond a short colour table: the table is filled out to every
    // index first, so that no drawing reads past it.
    if (image.format() == QImage::Format_Indexed8)
        image.setColorCount(256);
    else if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        image.setColorCount(2);
    return image;
}

// The Western code page (1252), as the text of a font of the ANSI character set is stored; the
// symbol character set draws the Greek letters and signs its font places at those codes.
QString decodeText(const QByteArray &bytes, bool symbol)
{
    static constexpr char16_t western[32] = {
            0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Codes 0x41..0x5A and 0x61..0x7A of the symbol set.
    static constexpr char16_t greek[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖαβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const std::pair<uchar, char16_t> signs[]
            = {{0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2A, 0x2217}, {0x2D, 0x2212},
               {0x40, 0x2245}, {0x5C, 0x2234}, {0x5E, 0x22A5}, {0xA2, 0x2032}, {0xA3, 0x2264},
               {0xA5, 0x221E}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193},
               {0xB0, 0x00B0}, {0xB1, 0x00B1}, {0xB2, 0x2033}, {0xB3, 0x2265}, {0xB4, 0x00D7},
               {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261},
               {0xBB, 0x2248}, {0xC5, 0x2295}, {0xC6, 0x2205}, {0xC7, 0x2229}, {0xC8, 0x222A},
               {0xCE, 0x2208}, {0xCF, 0x2209}, {0xD1, 0x2207}, {0xD5, 0x220F}, {0xD6, 0x221A},
               {0xD7, 0x22C5}, {0xE1, 0x2329}, {0xE5, 0x2211}, {0xF1, 0x232A}, {0xF2, 0x222B}};
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        char16_t u = b;
        if (symbol) {
            if (b >= 0x41 && b <= 0x5A)
                u = greek[b - 0x41];
            else if (b >= 0x61 && b <= 0x7A)
                u = greek[26 + b - 0x61];
            else
                for (const auto &[code, sign] : signs) {
                    if (code == b)
                        u = sign;
                }
        } else if (b >= 0x80 && b < 0xA0) {
            u = western[b - 0x80];
        }
        text += QChar(u);
    }
    return text;
}

// The composition of a bitmap record's raster operation, by its code's high word; the
// operations that do not read the source copy it.
QPainter::CompositionMode bitmapMode(quint32 rop)
{
    switch (rop >> 16) {
    case 0x88: // SRCAND
        return QPainter::RasterOp_SourceAndDestination;
    case 0xEE: // SRCPAINT
        return QPainter::RasterOp_SourceOrDestination;
    case 0x66: // SRCINVERT
        return QPainter::RasterOp_SourceXorDestination;
    case 0x33: // NOTSRCCOPY
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

double unitLength(double x, double y) { return std::hypot(x, y); }

// The angle, in sixteenths of a degree counter-clockwise from three o'clock, of the ray from
// the box's centre through the point, on the ellipse's own parameter so that the arc meets it.
int rayAngle(const QRect &box, int x, int y)
{
    const double rx = std::max(1, box.width()) / 2.0;
    const double ry = std::max(1, box.height()) / 2.0;
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double radians = std::atan2(-(y - cy) / ry, (x - cx) / rx);
    return int(std::lround(radians * 180.0 / std::numbers::pi * 16.0));
}

// Start and span of an arc running counter-clockwise from the start point to the end point;
// equal points make a full ellipse.
std::pair<int, int> arcAngles(const CTMetafileRecord &r, const QRect &box)
{
    const int start = rayAngle(box, r.values[4], r.values[5]);
    const int end = rayAngle(box, r.values[6], r.values[7]);
    int span = end - start;
    while (span <= 0)
        span += 360 * 16;
    return {start, span};
}

} // namespace

Qt::PenStyle MetafileStyle::penStyle(qint32 style)
{
    switch (style) {
    case 0: // PS_SOLID
        return Qt::SolidLine;
    case 1: // PS_DASH
        return Qt::DashLine;
    case 2: // PS_DOT
        return Qt::DotLine;
    case 3: // PS_DASHDOT
        return Qt::DashDotLine;
    case 4: // PS_DASHDOTDOT
        return Qt::DashDotDotLine;
    case 5: // PS_NULL
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle MetafileStyle::brushStyle(qint32 style, qint32 hatch)
{
    switch (style) {
    case 0: // BS_SOLID
        return Qt::SolidPattern;
    case 1: // BS_NULL
        return Qt::NoBrush;
    case 2: // BS_HATCHED
        switch (hatch) {
        case 0: // HS_HORIZONTAL
            return Qt::HorPattern;
        case 1: // HS_VERTICAL
            return Qt::VerPattern;
        case 2: // HS_FDIAGONAL
            return Qt::FDiagPattern;
        case 3: // HS_BDIAGONAL
            return Qt::BDiagPattern;
        case 4: // HS_CROSS
            return Qt::CrossPattern;
        case 5: // HS_DIAGCROSS
            return Qt::DiagCrossPattern;
        default:
            return hatch > 0 && hatch <= Qt::DiagCrossPattern ? Qt::BrushStyle(hatch) : Qt::NoBrush;
        }
    case 3: // BS_PATTERN: no pattern bitmap is kept
        return Qt::Dense2Pattern;
    case 4: // BS_INDEXED
        return Qt::Dense3Pattern;
    case 5: // BS_DIBPATTERN
    case 6: // BS_DIBPATTERNPT
        return Qt::NoBrush;
    default:
        return style > 0 && style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style) : Qt::NoBrush;
    }
}

std::optional<int> MetafileStyle::compositionMode(qint32 rop2)
{
    // Each binary raster operation of pen P and destination D as the mode with that function.
    static constexpr QPainter::CompositionMode modes[] = {
            QPainter::RasterOp_ClearDestination, // 1 R2_BLACK: 0
            QPainter::RasterOp_NotSourceAndNotDestination, // 2 R2_NOTMERGEPEN: ~(P | D)
            QPainter::RasterOp_NotSourceAndDestination, // 3 R2_MASKNOTPEN: ~P & D
            QPainter::RasterOp_NotSource, // 4 R2_NOTCOPYPEN: ~P
            QPainter::RasterOp_SourceAndNotDestination, // 5 R2_MASKPENNOT: P & ~D
            QPainter::RasterOp_NotDestination, // 6 R2_NOT: ~D
            QPainter::RasterOp_SourceXorDestination, // 7 R2_XORPEN: P ^ D
            QPainter::RasterOp_NotSourceOrNotDestination, // 8 R2_NOTMASKPEN: ~(P & D)
            QPainter::RasterOp_SourceAndDestination, // 9 R2_MASKPEN: P & D
            QPainter::RasterOp_NotSourceXorDestination, // 10 R2_NOTXORPEN: ~(P ^ D)
            QPainter::CompositionMode_Destination, // 11 R2_NOP: D
            QPainter::RasterOp_NotSourceOrDestination, // 12 R2_MERGENOTPEN: ~P | D
            QPainter::CompositionMode_SourceOver, // 13 R2_COPYPEN: P
            QPainter::RasterOp_SourceOrNotDestination, // 14 R2_MERGEPENNOT: P | ~D
            QPainter::RasterOp_SourceOrDestination, // 15 R2_MERGEPEN: P | D
            QPainter::RasterOp_SetDestination, // 16 R2_WHITE: 1
    };
    if (rop2 < 1 || rop2 > 16)
        return std::nullopt;
    return int(modes[rop2 - 1]);
}

std::optional<Qt::BGMode> MetafileStyle::backgroundMode(qint32 mode)
{
    if (mode == 1) // TRANSPARENT
        return Qt::TransparentMode;
    if (mode == 2) // OPAQUE
        return Qt::OpaqueMode;
    return std::nullopt;
}

CTVectorImage::~CTVectorImage() = default;

CTMetafileAction::~CTMetafileAction() = default;

bool CTVectorImage::load(const QString &path)
{
    CTVectorDecoder::freeRecords(this);
    CTVectorDecoder decoder;
    return decoder.decodeFile(path, this);
}

void CTVectorImage::clear() { CTVectorDecoder::freeRecords(this); }

int CTVectorImage::isMetafile(const QString &path) { return CTVectorDecoder::testFile(path); }

std::optional<CTMetafileHeader> CTVectorImage::header() const
{
    if (m_records.empty() || m_records.front().kind != MetafileKind::Header)
        return std::nullopt;
    const auto &v = m_records.front().values;
    CTMetafileHeader h;
    h.fileSizeWords = quint32(v[0]);
    h.objectCount = v[1];
    h.unitsPerInch = v[2];
    h.bounds = QRect(0, 0, v[3], v[4]);
    h.origin = QPoint(v[5], v[6]);
    return h;
}

QSize CTVectorImage::naturalSize(unsigned int dpi) const
{
    const std::optional<CTMetafileHeader> h = header();
    if (!h || dpi == 0 || h->unitsPerInch <= 0 || h->bounds.width() < 0 || h->bounds.height() < 0)
        return QSize();
    const unsigned int unitsPerDot = unsigned(h->unitsPerInch) / dpi;
    if (unitsPerDot == 0)
        return QSize();
    const unsigned int width = unsigned(h->bounds.width()) / unitsPerDot;
    const unsigned int height = unsigned(h->bounds.height()) / unitsPerDot;
    if (width > MaximumPictureSide || height > MaximumPictureSide)
        return QSize();
    return QSize(int(width), int(height));
}

bool CTVectorImage::play(QPainter *painter, QRect target, unsigned int dpi)
{
    const std::optional<CTMetafileHeader> h = header();
    if (!painter || !h)
        return false;
    if (target.isNull()) {
        const QSize natural = naturalSize(dpi);
        if (!natural.isValid())
            return false;
        target = QRect(QPoint(0, 0), natural);
    }
    painter->save();
    if (!target.isNull())
        painter->setViewport(target);
    m_frame = QSizeF(h->bounds.width(), h->bounds.height());
    m_unitsPerInch = h->unitsPerInch;
    m_base = painter->worldTransform();
    m_state = DeviceState();
    m_state.windowExtent = m_frame;
    m_state.viewportExtent = m_frame;
    painter->setBackground(m_state.backgroundColour);
    for (const CTMetafileRecord &record : m_records) {
        if (record.kind == MetafileKind::End)
            break;
        playRecord(painter, record);
    }
    // A SaveDC left open would hand the painter back changed.
    for (; !m_saved.empty(); m_saved.pop_back())
        painter->restore();
    m_saved.shrink_to_fit();
    m_objects.clear();
    m_objects.shrink_to_fit();
    painter->restore();
    return true;
}

void CTVectorImage::playRecord(QPainter *p, const CTMetafileRecord &r)
{
    namespace K = MetafileKind;
    const auto &v = r.values;
    switch (r.kind) {
    case K::Header:
        // A negative object count is an empty table.
        m_objects.assign(size_t(std::clamp(v[1], 0, qint32(MaximumObjects))), CTMetafileObject());
        m_lowestFree = 0;
        p->setWindow(0, 0, v[3], v[4]);
        applyMapping(p);
        break;
    case K::SaveDC:
        saveDC(p);
        break;
    case K::RestoreDC:
        restoreDC(p, v[0]);
        break;
    case K::DeleteObject:
        deleteObject(r);
        break;
    case K::SelectObject:
        selectObject(p, r);
        break;
    case K::SetBkColor:
        m_state.backgroundColour = recordColour(v[0]);
        p->setBackground(m_state.backgroundColour);
        break;
    case K::SetBkMode:
        if (const auto mode = MetafileStyle::backgroundMode(v[0]))
            p->setBackgroundMode(*mode);
        break;
    case K::SetPolyFillMode:
        m_state.winding = v[0] == 2; // WINDING; ALTERNATE is odd-even
        break;
    case K::SetROP2:
        if (const auto mode = MetafileStyle::compositionMode(v[0]))
            p->setCompositionMode(QPainter::CompositionMode(*mode));
        break;
    case K::SetTextColor:
        m_state.textColour = recordColour(v[0]);
        break;
    case K::SetMapMode:
        setMapMode(p, v[0]);
        break;
    case K::SetViewportOrg:
        m_state.viewportOrigin = QPointF(v[0], v[1]);
        applyMapping(p);
        break;
    case K::OffsetViewportOrg: // stored y, x
        m_state.viewportOrigin += QPointF(v[1], v[0]);
        applyMapping(p);
        break;
    case K::SetViewportExt:
        if (v[0] != 0 && v[1] != 0 && (m_state.mapMode == 7 || m_state.mapMode == 8)) {
            m_state.viewportExtent = QSizeF(v[0], v[1]);
            applyMapping(p);
        }
        break;
    case K::ScaleViewportExt: // stored y denominator, y numerator, x denominator, x numerator
        if (v[0] != 0 && v[2] != 0 && v[1] != 0 && v[3] != 0
            && (m_state.mapMode == 7 || m_state.mapMode == 8)) {
            m_state.viewportExtent = QSizeF(m_state.viewportExtent.width() * v[3] / v[2],
                                            m_state.viewportExtent.height() * v[1] / v[0]);
            applyMapping(p);
        }
        break;
    case K::SetWindowOrg:
        // The decoder took the origin off every later coordinate.
        m_state.windowOffset = QPointF();
        applyMapping(p);
        break;
    case K::OffsetWindowOrg: // stored y, x
        m_state.windowOffset += QPointF(v[1], v[0]);
        applyMapping(p);
        break;
    case K::SetWindowExt:
        // An extent of 0 would divide the viewport by zero.
        if (v[0] != 0 && v[1] != 0 && (m_state.mapMode == 7 || m_state.mapMode == 8)) {
            m_state.windowExtent = QSizeF(v[0], v[1]);
            applyMapping(p);
        }
        break;
    case K::ScaleWindowExt:
        if (v[0] != 0 && v[2] != 0 && v[1] != 0 && v[3] != 0
            && (m_state.mapMode == 7 || m_state.mapMode == 8)) {
            m_state.windowExtent = QSizeF(m_state.windowExtent.width() * v[3] / v[2],
                                          m_state.windowExtent.height() * v[1] / v[0]);
            applyMapping(p);
        }
        break;
    case K::ExcludeClipRect:
        excludeClip(p, r);
        break;
    case K::IntersectClipRect:
        intersectClip(p, r);
        break;
    case K::MoveTo:
        m_state.position = QPointF(v[0], v[1]);
        break;
    case K::LineTo: {
        const QPointF to(v[0], v[1]);
        p->drawLine(m_state.position, to);
        m_state.position = to;
        break;
    }
    case K::Arc:
    case K::Chord:
    case K::Pie: {
        const QRect box = recordBox(r);
        const auto [start, span] = arcAngles(r, box);
        const auto draw = r.kind == K::Arc ? drawPixelArc
                : r.kind == K::Pie         ? drawPixelPie
                                           : drawPixelChord;
        draw(p, box.x(), box.y(), box.width(), box.height(), start, span);
        break;
    }
    case K::Polyline:
        p->drawPolyline(r.points);
        break;
    case K::Polygon:
        p->drawPolygon(r.points, m_state.winding ? Qt::WindingFill : Qt::OddEvenFill);
        break;
    case K::PolyPolygon:
        polyPolygon(p, r);
        break;
    case K::Ellipse: {
        const QRect box = recordBox(r);
        drawPixelEllipse(p, box.x(), box.y(), box.width(), box.height());
        break;
    }
    case K::Rectangle: {
        const QRect box = recordBox(r);
        if (box.width() > 0 && box.height() > 0)
            drawPixelRect(p, box.x(), box.y(), box.width(), box.height());
        break;
    }
    case K::RoundRect: {
        const QRect box = recordBox(r);
        drawPixelRoundRect(p, box.x(), box.y(), box.width(), box.height(), 25, 25);
        break;
    }
    case K::PatBlt:
        patBlt(p, r);
        break;
    case K::StretchDIB:
    case K::DibStretchBlt:
    case K::DibBitBlt:
    case K::SetDIBitsToDevice:
        drawBitmap(p, r);
        break;
    case K::SetTextAlign: {
        qint32 align = 0;
        if (Parameters(r.data).word(&align))
            m_state.textAlign = align;
        break;
    }
    case K::SetTextCharExtra: {
        qint32 extra = 0;
        if (Parameters(r.data).word(&extra))
            m_state.charExtra = extra;
        break;
    }
    case K::TextOut:
    case K::ExtTextOut:
        textOut(p, r);
        break;
    case K::CreatePenIndirect:
        createObject(CTMetafileObject::Pen, r);
        break;
    case K::CreateBrushIndirect:
        createObject(CTMetafileObject::Brush, r);
        break;
    case K::CreateFontIndirect:
        createObject(CTMetafileObject::Font, r);
        break;
    case K::CreatePalette:
        createObject(CTMetafileObject::Palette, r);
        break;
    case K::CreateRegion:
        createObject(CTMetafileObject::Region, r);
        break;
    case K::CreatePatternBrush:
    case K::DibCreatePatternBrush:
        createObject(CTMetafileObject::PatternBrush, r);
        break;
    default:
        // Palettes, regions, other bitmaps, escapes and documents draw nothing.
        break;
    }
}

CTMetafileObject *CTVectorImage::objectAt(qint32 index)
{
    if (index < 0 || size_t(index) >= m_objects.size())
        return nullptr;
    return &m_objects[size_t(index)];
}

void CTVectorImage::createObject(CTMetafileObject::Type type, const CTMetafileRecord &r)
{
    while (m_lowestFree < m_objects.size()
           && m_objects[m_lowestFree].type != CTMetafileObject::Free)
        ++m_lowestFree;
    if (m_lowestFree == m_objects.size())
        return; // the table is full: the object is lost, as the format has it
    CTMetafileObject &object = m_objects[m_lowestFree++];
    object.type = type;
    object.record = &r;
    if (r.kind == MetafileKind::DibCreatePatternBrush) {
        Parameters in(r.data);
        qint32 style = 0;
        qint32 usage = 0;
        if (in.words({&style, &usage}) && style != 3) { // BS_PATTERN holds no DIB
            const QImage image = dibImage(in.rest());
            if (!image.isNull())
                object.pattern = QBrush(image);
        }
    }
}

void CTVectorImage::selectObject(QPainter *p, const CTMetafileRecord &r)
{
    const CTMetafileObject *object = objectAt(r.values[0]);
    if (!object || !object->record)
        return;
    const auto &v = object->record->values;
    switch (object->type) {
    case CTMetafileObject::Brush:
        p->setBrush(QBrush(recordColour(v[1]), MetafileStyle::brushStyle(v[0], v[2])));
        break;
    case CTMetafileObject::PatternBrush:
        if (object->pattern.style() != Qt::NoBrush)
            p->setBrush(object->pattern);
        break;
    case CTMetafileObject::Pen:
        m_state.pen = object->record;
        applyPen(p);
        break;
    case CTMetafileObject::Font:
        m_state.font = object->record;
        break;
    default:
        break;
    }
}

void CTVectorImage::deleteObject(const CTMetafileRecord &r)
{
    // What is selected stays on the painter: only the entry is freed.
    const qint32 index = r.values[0];
    CTMetafileObject *object = objectAt(index);
    if (!object)
        return;
    *object = CTMetafileObject();
    m_lowestFree = std::min(m_lowestFree, size_t(index));
}

void CTVectorImage::saveDC(QPainter *p)
{
    p->save();
    m_saved.push_back(m_state);
}

void CTVectorImage::restoreDC(QPainter *p, qint32 index)
{
    // A negative index counts back from the latest save, a positive one names a save by its
    // place from the first.
    const qint64 depth = qint64(m_saved.size());
    const qint64 keep = index < 0 ? depth + index : qint64(index) - 1;
    if (keep < 0 || keep >= depth)
        return;
    while (qint64(m_saved.size()) > keep) {
        m_state = m_saved.back();
        m_saved.pop_back();
        p->restore();
    }
}

void CTVectorImage::setMapMode(QPainter *p, qint32 mode)
{
    if (mode < 1 || mode > 8)
        return;
    m_state.mapMode = mode;
    // The metric and English modes fix the size of a unit and run y upwards.
    static constexpr double unitsPerInch[] = {254.0, 2540.0, 100.0, 1000.0, 1440.0};
    if (mode >= 2 && mode <= 6) {
        const double scale = m_unitsPerInch / unitsPerInch[mode - 2];
        m_state.windowExtent = QSizeF(1, 1);
        m_state.viewportExtent = QSizeF(scale, -scale);
    } else if (mode == 1) {
        m_state.windowExtent = QSizeF(1, 1);
        m_state.viewportExtent = QSizeF(1, 1);
    }
    applyMapping(p);
}

void CTVectorImage::applyMapping(QPainter *p)
{
    const DeviceState &s = m_state;
    double sx = s.viewportExtent.width() / s.windowExtent.width();
    double sy = s.viewportExtent.height() / s.windowExtent.height();
    if (s.mapMode == 7) { // isotropic: the smaller scale both ways
        const double scale = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
    }
    QTransform mapping;
    mapping.translate(s.viewportOrigin.x(), s.viewportOrigin.y());
    mapping.scale(sx, sy);
    mapping.translate(-s.windowOffset.x(), -s.windowOffset.y());
    p->setWorldTransform(mapping * m_base);
    if (s.pen)
        applyPen(p);
}

void CTVectorImage::applyPen(QPainter *p)
{
    const auto &v = m_state.pen->values; // style, width x, width y, colour
    const QColor colour = recordColour(v[3]);
    const Qt::PenStyle style = MetafileStyle::penStyle(v[0] & 0x0F);
    const QTransform device = p->combinedTransform();
    const double width = std::abs(v[1]);
    // A width under two pixels on the device draws one pixel wide, as a zero width does.
    if (width * unitLength(device.m11(), device.m12()) < 1.5) {
        p->setPen(QPen(colour, 0, style, Qt::FlatCap, Qt::MiterJoin));
        return;
    }
    const int cap = v[0] & 0x0F00;
    const int join = v[0] & 0xF000;
    QPen pen(colour, width, style,
             cap == 0x0100           ? Qt::SquareCap
                     : cap == 0x0200 ? Qt::FlatCap
                                     : Qt::RoundCap,
             join == 0x1000           ? Qt::BevelJoin
                     : join == 0x2000 ? Qt::MiterJoin
                                      : Qt::RoundJoin);
    p->setPen(pen);
}

void CTVectorImage::intersectClip(QPainter *p, const CTMetafileRecord &r)
{
    Parameters in(r.data);
    if (const std::optional<QRectF> box = storedBox(in, r.origin))
        p->setClipRect(*box, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void CTVectorImage::excludeClip(QPainter *p, const CTMetafileRecord &r)
{
    Parameters in(r.data);
    const std::optional<QRectF> box = storedBox(in, r.origin);
    if (!box)
        return;
    QPainterPath area;
    if (p->hasClipping()) {
        area = p->clipPath();
    } else {
        // Everything the device shows, in the record's coordinates.
        const QRectF device(QPointF(0, 0), QSizeF(p->device()->width(), p->device()->height()));
        area.addRect(p->combinedTransform().inverted().mapRect(device.adjusted(-1, -1, 1, 1)));
    }
    QPainterPath hole;
    hole.addRect(*box);
    p->setClipPath(area.subtracted(hole), Qt::ReplaceClip);
}

void CTVectorImage::polyPolygon(QPainter *p, const CTMetafileRecord &r)
{
    Parameters in(r.data);
    qint32 polygons = 0;
    if (!in.word(&polygons) || polygons <= 0 || qsizetype(polygons) * 2 > in.left())
        return;
    std::vector<qint32> counts(static_cast<size_t>(polygons));
    qint64 points = 0;
    for (qint32 &count : counts) {
        in.word(&count);
        if (count < 0)
            return;
        points += count;
    }
    if (points * 4 > in.left())
        return;
    QPainterPath path;
    path.setFillRule(m_state.winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const qint32 count : counts) {
        QPolygonF polygon;
        polygon.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            qint32 x = 0;
            qint32 y = 0;
            in.words({&x, &y});
            polygon.append(QPointF(x - r.origin.x(), y - r.origin.y()));
        }
        if (!polygon.isEmpty())
            path.addPolygon(polygon);
        path.closeSubpath();
    }
    p->drawPath(path);
}

void CTVectorImage::patBlt(QPainter *p, const CTMetafileRecord &r)
{
    Parameters in(r.data);
    quint32 rop = 0;
    qint32 height = 0;
    qint32 width = 0;
    qint32 y = 0;
    qint32 x = 0;
    if (!in.dword(&rop) || !in.words({&height, &width, &y, &x}))
        return;
    const QRectF box = QRectF(QPointF(x, y) - r.origin, QSizeF(width, height)).normalized();
    switch (rop >> 16) {
    case 0xF0: // PATCOPY
        p->fillRect(box, p->brush());
        break;
    case 0x00: // BLACKNESS
        p->fillRect(box, Qt::black);
        break;
    case 0xFF: // WHITENESS
        p->fillRect(box, Qt::white);
        break;
    default:
        break;
    }
}

void CTVectorImage::drawBitmap(QPainter *p, const CTMetafileRecord &r)
{
    namespace K = MetafileKind;
    Parameters in(r.data);
    quint32 rop = 0xCC0020; // SRCCOPY
    qint32 usage = 0;
    qint32 sourceWidth = 0;
    qint32 sourceHeight = 0;
    qint32 sourceX = 0;
    qint32 sourceY = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 x = 0;
    qint32 y = 0;
    bool bottomUp = true; // where the source's y counts from
    bool read = false;
    switch (r.kind) {
    case K::StretchDIB:
        read = in.dword(&rop)
                && in.words({&usage, &sourceHeight, &sourceWidth, &sourceY, &sourceX, &height,
                             &width, &y, &x});
        break;
    case K::DibStretchBlt:
        read = in.dword(&rop)
                && in.words(
                        {&sourceHeight, &sourceWidth, &sourceY, &sourceX, &height, &width, &y, &x});
        bottomUp = false;
        break;
    case K::DibBitBlt:
        read = in.dword(&rop) && in.words({&sourceY, &sourceX, &height, &width, &y, &x});
        sourceWidth = width;
        sourceHeight = height;
        bottomUp = false;
        break;
    case K::SetDIBitsToDevice: {
        qint32 scans = 0;
        qint32 startScan = 0;
        read = in.words({&usage, &scans, &startScan, &sourceY, &sourceX, &height, &width, &y, &x});
        sourceWidth = width;
        sourceHeight = height;
        break;
    }
    default:
        return;
    }
    if (!read || width == 0 || height == 0)
        return;
    const QImage image = dibImage(in.rest());
    if (image.isNull())
        return;
    if (sourceWidth == 0 || sourceHeight == 0) {
        sourceWidth = image.width();
        sourceHeight = image.height();
    }
    const QRectF source(sourceX,
                        bottomUp ? image.height() - sourceY - std::abs(sourceHeight) : sourceY,
                        std::abs(sourceWidth), std::abs(sourceHeight));
    // Only the part of the source inside the bitmap is drawn, onto its share of the target.
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty())
        return;
    const QRectF target = QRectF(QPointF(x, y) - r.origin, QSizeF(width, height)).normalized();
    const double scaleX = target.width() / source.width();
    const double scaleY = target.height() / source.height();
    const QRectF part(target.x() + (inside.x() - source.x()) * scaleX,
                      target.y() + (inside.y() - source.y()) * scaleY, inside.width() * scaleX,
                      inside.height() * scaleY);
    // The toolkit's drawing of a bitmap fails on a device rectangle far beyond any page.
    const QRectF onDevice = p->combinedTransform().mapRect(part);
    if (!(std::max({std::abs(onDevice.left()), std::abs(onDevice.right()), std::abs(onDevice.top()),
                    std::abs(onDevice.bottom())})
          < MaximumDeviceCoordinate))
        return;
    p->save();
    // A negative extent on either side mirrors the picture.
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);
    if (mirrorX || mirrorY) {
        p->translate(target.center());
        p->scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        p->translate(-target.center());
    }
    // Filled as a texture: the toolkit's scaled drawing of a small bitmap onto a sliver of the
    // device reads past the bitmap's pixels.
    QBrush texture(image);
    texture.setTransform(QTransform::fromTranslate(part.x() - inside.x() * scaleX,
                                                   part.y() - inside.y() * scaleY)
                                 .scale(scaleX, scaleY));
    p->setCompositionMode(bitmapMode(rop));
    p->fillRect(part, texture);
    p->restore();
}

void CTVectorImage::textOut(QPainter *p, const CTMetafileRecord &r)
{
    Parameters in(r.data);
    qint32 x = 0;
    qint32 y = 0;
    qint32 count = 0;
    qint32 options = 0;
    QRectF rect;
    QByteArray text;
    if (r.kind == MetafileKind::TextOut) {
        if (!in.word(&count))
            return;
        text = in.bytes(count);
        if (text.size() != count || !in.words({&y, &x}))
            return;
    } else {
        if (!in.words({&y, &x, &count, &options}) || count < 0)
            return;
        if (options & 0x0006) { // ETO_OPAQUE, ETO_CLIPPED: a rectangle follows
            const std::optional<QRectF> box = storedBox(in, r.origin, false);
            if (!box)
                return;
            rect = *box;
        }
        text = in.bytes(count);
        if (text.size() != count)
            return;
    }
    std::vector<qint32> dx;
    if (r.kind == MetafileKind::ExtTextOut && in.left() >= qsizetype(count) * 2) {
        dx.resize(size_t(count));
        for (qint32 &step : dx)
            in.word(&step);
    }
    drawText(p, QPointF(x, y) - r.origin, text, dx, options, rect);
}

void CTVectorImage::drawText(QPainter *p, QPointF at, const QByteArray &bytes,
                             const std::vector<qint32> &dx, int options, const QRectF &rect)
{
    const QTransform device = p->combinedTransform();
    const double scaleX = unitLength(device.m11(), device.m12());
    const double scaleY = unitLength(device.m21(), device.m22());
    if (scaleX <= 0 || scaleY <= 0 || !std::isfinite(scaleX) || !std::isfinite(scaleY))
        return;
    const bool updatePosition = m_state.textAlign & 0x0001; // TA_UPDATECP
    if (updatePosition)
        at = m_state.position;

    // The font at its size on the device: a negative height is the letters' own, a positive one
    // the cell's, with the leading above them.
    QFont font(p->font());
    bool symbol = false;
    double escapement = 0;
    double pixels = DefaultFontHeight * scaleY;
    if (const CTMetafileRecord *f = m_state.font) {
        const auto &v = f->values;
        symbol = v[8] == 2; // SYMBOL_CHARSET
        // Its letters are drawn by their own codes, which a face of the symbol set lacks.
        font = symbol ? QFont() : QFont(QString::fromLatin1(f->name));
        if (v[0] != 0)
            pixels = std::abs(double(v[0])) * scaleY;
        font.setWeight(v[4] > 0 ? QFont::Weight(std::clamp(v[4], 1, 1000)) : QFont::Normal);
        font.setItalic(v[5] != 0);
        font.setUnderline(v[6] != 0);
        font.setStrikeOut(v[7] != 0);
        escapement = v[2] / 10.0;
        // A cell height: the letters' own height is the cell less its internal leading.
        if (v[0] > 0 && pixels >= 0.5 && pixels <= MaximumPictureSide) {
            font.setPixelSize(std::max(1, int(std::lround(pixels))));
            const double cell = QFontMetricsF(font).height();
            if (cell > 0)
                pixels = pixels * pixels / cell;
        }
    }
    if (!(pixels >= 0.5 && pixels <= MaximumPictureSide)) // NaN too
        return;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    if (m_state.charExtra != 0 && dx.empty())
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_state.charExtra * scaleX);
    const QString text = decodeText(bytes, symbol);
    const QFontMetricsF metrics(font);

    // Advances on the device, from the spacing array when there is one.
    std::vector<double> advances;
    double width = 0;
    if (!dx.empty()) {
        for (const qint32 step : dx) {
            advances.push_back(step * scaleX);
            width += advances.back();
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }
    double left = 0;
    switch (m_state.textAlign & 0x0006) {
    case 0x0002: // TA_RIGHT
        left = -width;
        break;
    case 0x0006: // TA_CENTER
        left = -width / 2;
        break;
    default:
        break;
    }
    double baseline = metrics.ascent(); // TA_TOP
    switch (m_state.textAlign & 0x0018) {
    case 0x0008: // TA_BOTTOM
        baseline = -metrics.descent();
        break;
    case 0x0018: // TA_BASELINE
        baseline = 0;
        break;
    default:
        break;
    }

    p->save();
    if (options & 0x0002) // ETO_OPAQUE
        p->fillRect(rect, m_state.backgroundColour);
    if (options & 0x0004) // ETO_CLIPPED
        p->setClipRect(rect, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QPointF origin = device.map(at);
    p->setViewTransformEnabled(false);
    p->setWorldTransform(QTransform());
    p->translate(origin);
    p->rotate(-escapement);
    p->setFont(font);
    p->setPen(m_state.textColour);
    if (p->backgroundMode() == Qt::OpaqueMode)
        p->fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.height()),
                    m_state.backgroundColour);
    const QPainter::CompositionMode mode = p->compositionMode();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setBackgroundMode(Qt::TransparentMode);
    if (advances.empty()) {
        p->drawText(QPointF(left, baseline), text);
    } else {
        double x = left;
        for (qsizetype i = 0; i < text.size(); ++i) {
            p->drawText(QPointF(x, baseline), QString(text[i]));
            x += advances[size_t(i)];
        }
    }
    p->setCompositionMode(mode);
    p->restore();

    if (updatePosition) {
        const double logicalWidth = width / scaleX * (device.m11() < 0 ? -1 : 1);
        if ((m_state.textAlign & 0x0006) == 0)
            m_state.position = at + QPointF(logicalWidth, 0);
        else if ((m_state.textAlign & 0x0006) == 0x0002)
            m_state.position = at - QPointF(logicalWidth, 0);
    }
}
