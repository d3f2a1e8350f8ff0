#include "pictures/metafile/vectorimage.h"

#include "document/pixelshapes.h"
#include "geometry/geometryhelpers.h"
#include "pictures/metafile/vectordecoder.h"

#include <QFont>
#include <QPainter>

#include <climits>
#include <cmath>
#include <numbers>

namespace {

constexpr unsigned int MaximumPictureSide = 16384;
constexpr int FontResolution = 72; // fonts are sized at 72 dpi whatever the playback's

QColor recordColour(qint32 value)
{
    const auto v = quint32(value); // red in the lowest byte
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

QRgb rgbOf(qint32 value) { return recordColour(value).rgb(); }

// The left, top, width and height of a record's box, whichever way round its corners came.
QRect recordBox(const CTMetafileRecord &r)
{
    const int left = std::min(r.values[0], r.values[2]);
    const int top = std::min(r.values[1], r.values[3]);
    return QRect(left, top, std::max(r.values[0], r.values[2]) - left,
                 std::max(r.values[1], r.values[3]) - top);
}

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

bool CTMetafileObject::setPen(const CTMetafileRecord &record)
{
    if (type != Free)
        return false;
    type = Pen;
    penStyle = record.values[0];
    penWidthX = record.values[1];
    penWidthY = record.values[2];
    penColour = rgbOf(record.values[3]);
    return true;
}

bool CTMetafileObject::setBrush(const CTMetafileRecord &record)
{
    if (type != Free)
        return false;
    type = Brush;
    brushStyle = record.values[0];
    brushColour = rgbOf(record.values[1]);
    brushHatch = record.values[2];
    return true;
}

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
    if (!painter || !header())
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
    m_savedStates = 0;
    m_position = QPoint();
    for (const CTMetafileRecord &record : m_records) {
        if (record.kind == MetafileKind::End)
            break;
        playRecord(painter, record);
    }
    // A SaveDC left open would hand the painter back changed.
    for (; m_savedStates > 0; --m_savedStates)
        painter->restore();
    m_objects.clear();
    m_objects.shrink_to_fit();
    painter->restore();
    return true;
}

void CTVectorImage::playRecord(QPainter *p, const CTMetafileRecord &r)
{
    namespace K = MetafileKind;
    switch (r.kind) {
    case K::Header:
        header(p, r);
        break;
    case K::SaveDC:
        saveDC(p);
        break;
    case K::RestoreDC:
        restoreDC(p);
        break;
    case K::DeleteObject:
        deleteObject(p, r);
        break;
    case K::SelectObject:
        selectObject(p, r);
        break;
    case K::SetBkMode:
        setBkMode(p, r);
        break;
    case K::SetPolyFillMode:
        setPolyFillMode(r);
        break;
    case K::SetROP2:
        setROP2(p, r);
        break;
    case K::SetTextColor:
        setTextColor(r);
        break;
    case K::SetMapMode:
        setMapMode(p, r);
        break;
    case K::SetViewportOrg:
        setViewportOrg(p, r);
        break;
    case K::SetWindowOrg:
        setWindowOrg(p);
        break;
    case K::SetWindowExt:
        setWindowExt(p, r);
        break;
    case K::MoveTo:
        moveTo(r);
        break;
    case K::LineTo:
        lineTo(p, r);
        break;
    case K::Arc:
        arc(p, r);
        break;
    case K::Polyline:
        polyline(p, r);
        break;
    case K::Chord:
        chord(p, r);
        break;
    case K::Ellipse:
        ellipse(p, r);
        break;
    case K::Pie:
        pie(p, r);
        break;
    case K::Polygon:
        polygon(p, r);
        break;
    case K::Rectangle:
        rectangle(p, r);
        break;
    case K::RoundRect:
        roundRect(p, r);
        break;
    case K::CreateFontIndirect:
        createFontIndirect(p, r, FontResolution);
        break;
    case K::CreatePenIndirect: {
        CTMetafileObject pen;
        pen.setPen(r);
        m_template = pen;
        break;
    }
    case K::CreateBrushIndirect: {
        CTMetafileObject brush;
        brush.setBrush(r);
        m_template = brush;
        break;
    }
    default:
        // Palettes, regions, clipping, bitmaps, text settings, escapes and documents draw
        // nothing; a background colour is not taken over either.
        break;
    }
}

CTMetafileObject *CTVectorImage::objectAt(qint32 index)
{
    if (index < 0 || size_t(index) >= m_objects.size())
        return nullptr;
    return &m_objects[size_t(index)];
}

void CTVectorImage::header(QPainter *p, const CTMetafileRecord &r)
{
    // A negative object count is an empty table.
    m_objects.assign(size_t(std::max(0, r.values[1])), CTMetafileObject());
    p->setWindow(0, 0, r.values[3], r.values[4]);
}

void CTVectorImage::saveDC(QPainter *p)
{
    p->save();
    ++m_savedStates;
}

void CTVectorImage::restoreDC(QPainter *p)
{
    if (m_savedStates == 0)
        return;
    p->restore();
    --m_savedStates;
}

void CTVectorImage::selectObject(QPainter *p, const CTMetafileRecord &r)
{
    CTMetafileObject *object = objectAt(r.values[0]);
    if (!object)
        return;
    if (object->type == CTMetafileObject::Free)
        *object = m_template;
    if (object->type == CTMetafileObject::Brush) {
        m_defaultBrush = p->brush();
        p->setBrush(QBrush(QColor(object->brushColour),
                           MetafileStyle::brushStyle(object->brushStyle, object->brushHatch)));
    } else if (object->type == CTMetafileObject::Pen) {
        m_defaultPen = p->pen();
        // Every pen draws one pixel wide, whatever its width.
        QPen pen(QColor(object->penColour), 0, MetafileStyle::penStyle(object->penStyle),
                 Qt::FlatCap, Qt::MiterJoin);
        p->setPen(pen);
    }
}

void CTVectorImage::deleteObject(QPainter *p, const CTMetafileRecord &r)
{
    CTMetafileObject *object = objectAt(r.values[0]);
    if (!object)
        return;
    if (object->type == CTMetafileObject::Brush)
        p->setBrush(m_defaultBrush);
    else if (object->type == CTMetafileObject::Pen)
        p->setPen(m_defaultPen);
    *object = CTMetafileObject();
}

void CTVectorImage::setBkMode(QPainter *p, const CTMetafileRecord &r)
{
    if (const auto mode = MetafileStyle::backgroundMode(r.values[0]))
        p->setBackgroundMode(*mode);
}

void CTVectorImage::setPolyFillMode(const CTMetafileRecord &r)
{
    const qint32 mode = r.values[0] == 1 ? 0 : r.values[0] == 2 ? 1 : r.values[0];
    m_winding = mode != 0;
}

void CTVectorImage::setROP2(QPainter *p, const CTMetafileRecord &r)
{
    if (const auto mode = MetafileStyle::compositionMode(r.values[0]))
        p->setCompositionMode(QPainter::CompositionMode(*mode));
}

void CTVectorImage::setTextColor(const CTMetafileRecord &r)
{
    m_textColour = recordColour(r.values[0]);
}

void CTVectorImage::setMapMode(QPainter *p, const CTMetafileRecord &r)
{
    const qint32 mode = r.values[0];
    p->rotate(mode >= 2 && mode <= 6 ? 180 : 0); // the metric and English modes run y upwards
}

void CTVectorImage::setViewportOrg(QPainter *p, const CTMetafileRecord &r)
{
    p->translate(r.values[0], r.values[1]);
}

void CTVectorImage::setWindowOrg(QPainter *p)
{
    const QRect window = p->window();
    p->setWindow(0, 0, window.width(), window.height());
}

void CTVectorImage::setWindowExt(QPainter *p, const CTMetafileRecord &r)
{
    // An extent of 0 would divide the viewport by zero.
    if (r.values[0] == 0 || r.values[1] == 0)
        return;
    const QRect window = p->window();
    p->setWindow(window.x(), window.y(), r.values[0], r.values[1]);
}

void CTVectorImage::moveTo(const CTMetafileRecord &r)
{
    m_position = QPoint(r.values[0], r.values[1]);
}

void CTVectorImage::lineTo(QPainter *p, const CTMetafileRecord &r)
{
    const QPoint to(r.values[0], r.values[1]);
    p->drawLine(m_position, to);
    m_position = to;
}

void CTVectorImage::arc(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    const auto [start, span] = arcAngles(r, box);
    drawPixelArc(p, box.x(), box.y(), box.width(), box.height(), start, span);
}

void CTVectorImage::chord(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    const auto [start, span] = arcAngles(r, box);
    drawPixelChord(p, box.x(), box.y(), box.width(), box.height(), start, span);
}

void CTVectorImage::pie(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    const auto [start, span] = arcAngles(r, box);
    drawPixelPie(p, box.x(), box.y(), box.width(), box.height(), start, span);
}

void CTVectorImage::polyline(QPainter *p, const CTMetafileRecord &r) { p->drawPolyline(r.points); }

void CTVectorImage::polygon(QPainter *p, const CTMetafileRecord &r)
{
    p->drawPolygon(r.points, m_winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void CTVectorImage::ellipse(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    drawPixelEllipse(p, box.x(), box.y(), box.width(), box.height());
}

void CTVectorImage::rectangle(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    if (box.width() > 0 && box.height() > 0)
        drawPixelRect(p, box.x(), box.y(), box.width(), box.height());
}

void CTVectorImage::roundRect(QPainter *p, const CTMetafileRecord &r)
{
    const QRect box = recordBox(r);
    drawPixelRoundRect(p, box.x(), box.y(), box.width(), box.height(), 25, 25);
}

void CTVectorImage::createFontIndirect(QPainter *p, const CTMetafileRecord &r, int dpi)
{
    const std::optional<CTMetafileHeader> h = header();
    const qint32 unitsPerDot = h ? h->unitsPerInch / dpi : 0;
    if (unitsPerDot <= 0)
        return;
    // A negative height is the character height of the format: its magnitude serves.
    const qint32 height = r.values[0] == INT_MIN ? INT_MAX : std::abs(r.values[0]);
    QFont font(QString::fromLatin1(r.name), std::max(1, height / unitsPerDot), QFont::Normal,
               false);
    p->setFont(font);
}
