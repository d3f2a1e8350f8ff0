#include "arttext/arttext.h"

#include "arttext/shadowframe.h"
#include "document/blocks/objectblock.h"
#include "document/fills/fillxml.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/paintcontext.h"
#include "document/printedpicture.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/shapeoutline.h"
#include "pictures/pixmap.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include <cmath>
#include <utility>

QString currentFontName = QStringLiteral("Arial");
QString currentFontFile;

namespace {

constexpr int maxNodes = 100;
// Pixels around the picture in which glyph outlines are kept whole.
constexpr int regionMargin = 64;
constexpr QSize previewSize(540, 110);
// Where the dialog shows the preview; its fills are taken relative to this rectangle.
constexpr QRect previewRect(QPoint(10, 290), QPoint(549, 399));

// The frame a render draws into: the outline's corner nodes in outline order (a rectangle's four
// nodes are its corners), relative to its bounding rectangle. False where there are not exactly
// four.
bool frameCorners(CTGShape *shape, Quad *corners)
{
    const QList<CTNode *> nodes = shape->nodes();
    if (nodes.size() > maxNodes)
        return false;
    const QPoint origin = shape->boundingRect().topLeft();
    QList<QPoint> cornerNodes;
    for (const CTNode *node : nodes) {
        if (node->state() || shape->isRectShape())
            cornerNodes << node->position() - origin;
    }
    if (cornerNodes.size() != 4)
        return false;
    std::copy(cornerNodes.begin(), cornerNodes.end(), corners->begin());
    return true;
}

QString colorFields(const QColor &c)
{
    return NumberText::fromInt(c.red()) + QLatin1Char(',') + NumberText::fromInt(c.green())
            + QLatin1Char(',') + NumberText::fromInt(c.blue());
}

QByteArray readFontFile(const QString &path)
{
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::span<const uchar> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const uchar *>(data.constData()), std::size_t(data.size())};
}

int length(QPoint p) { return int(std::sqrt(double(p.x()) * p.x() + double(p.y()) * p.y())); }

// A character outside Latin-1 reads glyph 0's code.
quint16 latin1Code(QChar c) { return c.unicode() <= 0xff ? c.unicode() : 0; }

} // namespace

CTArtText::CTArtText(CTObjectBlock *block)
    : textPattern(std::make_unique<CTPatternEdit>()),
      shadowPattern(std::make_unique<CTPatternEdit>()),
      textGradient(std::make_unique<CTGradientFieldEdit>()),
      shadowGradient(std::make_unique<CTGradientFieldEdit>()),
      m_block(block)
{
    if (!block)
        return;
    connect(block, &CTObjectBlock::signalActivate, this, &CTArtText::slotActivate);
    connect(block, &CTObjectBlock::signalDeactivate, this, &CTArtText::slotDeactivate);
    connect(block, &CTBlock::signalChanged, this, &CTArtText::slotReDraw);
}

CTArtText::CTArtText() : CTArtText(nullptr) { onPage = false; }

CTArtText::~CTArtText() { setFillPicture(nullptr); }

void CTArtText::setFillPicture(CTPixmap *picture)
{
    if (m_fillPicture)
        m_fillPicture->release();
    m_fillPicture = picture;
    const QImage *display = picture ? picture->scaledPixmap(0, 0, true) : nullptr;
    fillPixmap = display ? *display : QImage();
}

CTPixmap *CTArtText::takeFillPicture()
{
    fillPixmap = QImage();
    return std::exchange(m_fillPicture, nullptr);
}

void CTArtText::setFlags(int mask, bool on)
{
    if (on) {
        flags &= ~(AdjustableShadow | ParallelShadow);
        flags |= mask;
    } else {
        flags &= ~mask;
    }
}

// ---------------------------------------------------------------------------------------------
// Rendering

int CTArtText::drawnLetterDistance() const { return qBound(1, letterDistance, 9); }

QPen CTArtText::glyphPen() const
{
    QPen pen = contourPen;
    pen.setWidth(qBound(1, contourWidth, 9));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPixmap CTArtText::renderPixmap(QPainter *, CTGShape *shape)
{
    // 1.
    letterGap = short(drawnLetterDistance() * 50);
    renderText = text.left(maxCharacters);
    outline = shape;
    if (!shape)
        return QPixmap();
    // 2. The picture starts with the block's own fill.
    boundingRect = shape->boundingRect();
    QImage picture(boundingRect.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return QPixmap();
    picture.fill(Qt::white);
    QPainter p(&picture);
    if (m_block && !m_block->fillPixmap().isNull())
        p.drawPixmap(0, 0, m_block->fillPixmap());
    drawInFrame(&p, shape);
    p.end();
    // 9.
    const QPixmap result = QPixmap::fromImage(picture);
    CTShapeOutline *mask = shape->outline();
    return mask ? mask->maskedPixmap(result, 0, 0) : result;
}

void CTArtText::print(QPainter *target, CTGShape *shape)
{
    letterGap = short(drawnLetterDistance() * 50);
    renderText = text.left(maxCharacters);
    outline = shape;
    if (!shape || !target)
        return;
    boundingRect = shape->boundingRect();
    target->save();
    drawInFrame(target, shape);
    target->restore();
}

void CTArtText::drawInFrame(QPainter *target, CTGShape *shape)
{
    painter = target;
    pictureRect = QRect(QPoint(0, 0), boundingRect.size());
    pictureTransform = target->worldTransform();
    // 3, 4. Without exactly four corners there is no frame to draw into: the block's fill alone.
    if (frameCorners(shape, &corners)) {
        quad = corners;
        // 5.
        const int boxWidth = length(corners[2] - corners[3]);
        const int boxHeight = length(corners[3] - corners[0]);
        // 6.-8.
        target->translate(corners[3]);
        const QByteArray font = readFontFile(fontFile);
        if (!font.isEmpty())
            drawArtText(boxWidth, boxHeight, bytesOf(font));
        target->translate(-corners[3]);
    }
    painter = nullptr;
}

QPixmap CTArtText::renderPreview()
{
    letterGap = short(drawnLetterDistance() * 50);
    renderText = text.left(maxCharacters);
    boundingRect = previewRect;
    QImage picture(previewSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    painter = &p;
    pictureRect = picture.rect();
    pictureTransform = QTransform();
    corners = {QPoint(0, 0), QPoint(540, 0), QPoint(540, 110), QPoint(0, 110)};
    quad = corners;
    p.translate(0, 110);
    const QByteArray font = readFontFile(fontFile);
    if (!font.isEmpty())
        drawArtText(540, 110, bytesOf(font));
    p.end();
    painter = nullptr;
    return QPixmap::fromImage(picture);
}

void CTArtText::drawArtText(int boxWidth, int boxHeight, std::span<const uchar> fontBytes)
{
    // 1.
    painter->setPen(glyphPen());
    charCount = int(renderText.size());
    // A line without width or height would make the warp divide by zero: the fill alone.
    int advance = 0, height = 0, minY = 0;
    if (!measure(fontBytes, charCount, &advance, &height, &minY))
        return;
    // 2.
    if (!(flags & (AdjustableShadow | ParallelShadow))) {
        drawingText = true;
        quad = corners;
        drawGlyphs(boxWidth, boxHeight, charCount, quad[0], quad[1], quad[2], quad[3], fontBytes);
        return;
    }
    // 3.-5.
    const ShadowFrame frame = shadowFrame(corners);
    quad = frame.shadow;
    drawingText = false;
    drawGlyphsAtQuad(boxWidth, boxHeight, fontBytes);
    quad = frame.text;
    drawingText = true;
    drawGlyphsAtQuad(boxWidth, boxHeight, fontBytes);
    // 6.
    shadowHandle = ShadowFrame::handle(corners, frame.text, textFactor, shadowFactor);
    // 7.
    if (active) {
        painter->save();
        painter->translate(-corners[3]);
        const int x = shadowHandle.x();
        const int y = shadowHandle.y();
        painter->setPen(QColor(255, 0, 0));
        painter->setBrush(QColor(255, 0, 0));
        drawPixelRect(painter, x - 4, y - 4, 8, 8);
        painter->setPen(QColor(255, 255, 0));
        painter->setBrush(QColor(255, 255, 0));
        drawPixelRect(painter, x - 2, y - 2, 4, 4);
        painter->restore();
    }
}

ShadowFrame CTArtText::shadowFrame(const Quad &frameCorners) const
{
    // A file may hold both kinds; the parallel one is drawn.
    return (flags & ParallelShadow)
            ? ShadowFrame::parallel(frameCorners, textFactor, shadowFactor, shadowStepX,
                                    shadowStepY)
            : ShadowFrame::adjustable(frameCorners, textFactor, shadowFactor, shadowStepX,
                                      shadowStepY);
}

QPoint CTArtText::placedShadowHandle() const
{
    CTGShape *shape = m_block ? m_block->outline() : nullptr;
    Quad frame;
    if (!hasShadow() || !shape || !frameCorners(shape, &frame))
        return shadowHandle;
    return ShadowFrame::handle(frame, shadowFrame(frame).text, textFactor, shadowFactor);
}

void CTArtText::drawGlyphsAtQuad(int boxWidth, int boxHeight, std::span<const uchar> fontBytes)
{
    painter->translate(quad[3] - corners[3]);
    drawGlyphs(boxWidth, boxHeight, charCount, quad[0], quad[1], quad[2], quad[3], fontBytes);
    painter->translate(corners[3] - quad[3]);
}

bool CTArtText::measure(std::span<const uchar> fontBytes, int count, int *advance, int *height,
                        int *minY)
{
    // A space takes the box of the glyph read before it; one at the start has an empty box.
    glyphs.glyphXMin = glyphs.glyphYMin = glyphs.glyphXMax = glyphs.glyphYMax = 0;
    glyphs.painter = nullptr;
    int lowest = 0;
    int highest = 0;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        glyphs.charCode = latin1Code(renderText.at(i));
        if (glyphs.charCode != 32)
            glyphs.loadGlyph(false, fontBytes);
        boxXMin[std::size_t(i)] = glyphs.glyphXMin;
        boxYMin[std::size_t(i)] = glyphs.glyphYMin;
        boxXMax[std::size_t(i)] = glyphs.glyphXMax;
        boxYMax[std::size_t(i)] = glyphs.glyphYMax;
        boxWidth[std::size_t(i)] = glyphs.glyphXMax - glyphs.glyphXMin;
        lowest = std::min(lowest, int(glyphs.glyphYMin));
        highest = std::max(highest, int(glyphs.glyphYMax));
        sum += boxWidth[std::size_t(i)];
    }
    *minY = lowest;
    *height = highest - lowest;
    *advance = sum + letterGap * (count + 1);
    return count > 0 && *height > 0 && *advance > 0;
}

void CTArtText::drawGlyphs(int boxWidth, int boxHeight, int count, QPoint q0, QPoint q1, QPoint q2,
                           QPoint q3, std::span<const uchar> fontBytes)
{
    // 1., 2.
    int advance = 0, height = 0, minY = 0;
    if (!measure(fontBytes, count, &advance, &height, &minY))
        return;
    fontBox = {QPoint(0, 0), QPoint(advance, 0), QPoint(advance, height)};
    // 3.
    TTFWarp &warp = glyphs.warp;
    warp.warpXU = float(q1.x() - q0.x()) / float(advance);
    warp.warpYU = -float(q1.y() - q0.y()) / float(advance);
    warp.warpXV = float(q1.x() - q2.x()) / float(height);
    warp.warpYV = float(q2.y() - q1.y()) / float(height);
    // 4.
    warp.baseY = minY;
    warp.penX = letterGap / 2;
    warp.polygonShift = q3 - q0;
    glyphs.painter = painter;
    // The glyphs' area is wanted on the picture alone; a margin keeps every outline of an
    // ordinary font whole.
    glyphs.regionBounds = pictureRect.translated(-q0).adjusted(-regionMargin, -regionMargin,
                                                               regionMargin, regionMargin);
    // A sheet is finer than the document's units, in which the outlines' points are whole
    // numbers: there they are worked out that many times larger and drawn as much smaller, and
    // the glyphs' area is cut by the outlines themselves rather than by a region of units.
    const bool onSheet = PaintContext::printing();
    const double fine = onSheet ? std::max(1.0, std::round(PrintedPicture::factor(painter))) : 1;
    QPen pen = glyphPen();
    if (fine > 1) {
        warp.warpXU *= float(fine);
        warp.warpYU *= float(fine);
        warp.warpXV *= float(fine);
        warp.warpYV *= float(fine);
        warp.polygonShift *= fine;
        pen.setWidthF(pen.widthF() * fine);
    }
    const QScopedValueRollback noRegion(glyphs.makeRegion, !onSheet);
    const auto drawFine = [&](int i, int slot) {
        painter->save();
        painter->scale(1 / fine, 1 / fine);
        painter->setPen(pen);
        drawGlyphInSlot(i, slot, fontBytes);
        painter->restore();
    };
    // 5. The glyphs' area, drawn once already; moved by Q0 it is in picture coordinates.
    QRegion area;
    QPainterPath outlines;
    int slot = letterGap / 2;
    for (int i = 0; i < count; ++i) {
        glyphs.charCode = latin1Code(renderText.at(i));
        if (glyphs.charCode != 32) {
            if (onSheet) {
                drawFine(i, slot);
                for (const QPolygon &contour : glyphs.glyphPolygons())
                    outlines.addPolygon(QPolygonF(contour));
            } else {
                drawGlyphInSlot(i, slot, fontBytes);
                area = area.united(glyphs.glyphRegion);
            }
        }
        slot += letterGap + this->boxWidth[std::size_t(i)];
    }
    // The painter clips in logical coordinates: the region is set with the origin put back.
    // The clip lives in a saved state of its own: once switched off, a clip is not switched on
    // again by the raster engine's next setClipRegion, and a second pass (text over shadow)
    // would fill the whole frame.
    const QTransform origin = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(pictureTransform);
    if (onSheet) {
        // The sheet's own clip (the block's outline) stays.
        outlines.setFillRule(Qt::WindingFill);
        painter->setClipPath(QTransform::fromScale(1 / fine, 1 / fine).map(outlines).translated(q0),
                             Qt::IntersectClip);
    } else {
        painter->setClipRegion(area.translated(q0));
    }
    painter->setWorldTransform(origin);
    // 6.
    fill(boxWidth, boxHeight, q3);
    painter->restore();
    // 7. The contour on top of the fill.
    slot = letterGap / 2;
    for (int i = 0; i < count; ++i) {
        glyphs.charCode = latin1Code(renderText.at(i));
        if (glyphs.charCode != 32) {
            if (onSheet) {
                drawFine(i, slot);
            } else {
                painter->setPen(glyphPen());
                drawGlyphInSlot(i, slot, fontBytes);
            }
        }
        slot += letterGap + this->boxWidth[std::size_t(i)];
    }
    glyphs.painter = nullptr;
}

void CTArtText::drawGlyphInSlot(int i, int slot, std::span<const uchar> fontBytes)
{
    // The layout gives a glyph the width of its box, from its left edge: the outline is moved
    // by that edge so that it fills its slot, whether it starts right of its origin (a bar set
    // in the middle of a wide cell) or left of it (an italic tail).
    glyphs.warp.penX = slot - this->boxXMin[std::size_t(i)];
    glyphs.loadGlyph(true, fontBytes);
}

void CTArtText::fill(int boxWidth, int boxHeight, QPoint q3)
{
    const int kind = drawingText ? textFillKind : shadowFillKind;
    CTPatternEdit *pattern = drawingText ? textPattern.get() : shadowPattern.get();
    CTGradientFieldEdit *gradient = drawingText ? textGradient.get() : shadowGradient.get();
    const QPoint back = textFactor >= 0.5f ? corners[3] : q3;
    painter->translate(-back);
    switch (kind) {
    case ColorFill:
        pattern->setPatternStyle(0);
        pattern->drawPattern(painter,
                             QRect(QPoint(0, 0),
                                   QPoint(boundingRect.right() - boundingRect.left(),
                                          boundingRect.bottom() - boundingRect.top())),
                             false);
        break;
    case PatternFill:
        drawWarpedFill(QSize(boxWidth, boxHeight), pattern->pixmap(boxWidth, boxHeight));
        break;
    case GradientFill: {
        // A gradient is worked out at the sheet's resolution, not enlarged.
        const double finer = PaintContext::printing() ? PrintedPicture::factor(painter) : 1.0;
        drawWarpedFill(QSize(boxWidth, boxHeight),
                       gradient->pixmap(std::max(1, int(std::lround(boxWidth * finer))),
                                        std::max(1, int(std::lround(boxHeight * finer)))));
        break;
    }
    case PictureFill:
        // A picture fill without its picture draws nothing.
        if (!fillPixmap.isNull())
            drawWarpedFill(fillPixmap.size(), fillPixmap);
        break;
    default:
        break;
    }
    painter->translate(back);
}

namespace {

// 1., 2. A fill's rectangle of the size onto the parallelogram of the frame's top and right
// sides.
QTransform fillWarp(const Quad &corners, int pw, int ph)
{
    return QTransform(double(corners[1].x() - corners[0].x()) / pw,
                      double(corners[1].y() - corners[0].y()) / pw,
                      double(corners[2].x() - corners[1].x()) / ph,
                      double(corners[2].y() - corners[1].y()) / ph, 0, 0);
}

} // namespace

void CTArtText::drawWarpedFill(QSize nominal, const QImage &fill)
{
    if (!PaintContext::printing()) {
        painter->drawImage(0, 0, warpFill(fill));
        return;
    }
    if (nominal.isEmpty() || fill.isNull())
        return;
    const QTransform matrix = fillWarp(corners, nominal.width(), nominal.height());
    if (!matrix.isInvertible())
        return;
    // As warpFill's picture: white over the warped fill's bounds, the fill from the frame's
    // first corner.
    const QRectF bounds = matrix.mapRect(QRectF(QPointF(0, 0), QSizeF(nominal)));
    painter->save();
    painter->fillRect(QRectF(QPointF(0, 0), bounds.size()), Qt::white);
    painter->translate(corners[0]);
    painter->setTransform(matrix, true);
    PrintedPicture::draw(painter, QRectF(QPointF(0, 0), QSizeF(nominal)), fill);
    painter->restore();
}

QImage CTArtText::warpFill(const QImage &fill) const
{
    const int pw = fill.width();
    const int ph = fill.height();
    if (pw <= 0 || ph <= 0)
        return QImage();
    const QTransform matrix = fillWarp(corners, pw, ph);
    // 3.
    const QImage transformed = fill.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       .transformed(matrix, Qt::FastTransformation);
    if (transformed.isNull())
        return QImage();
    const QPointF t = QImage::trueMatrix(matrix, pw, ph).map(QPointF(0, 0));
    // 4.
    QImage result(transformed.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter p(&result);
    p.drawImage(corners[0] - QPoint(int(t.x()), int(t.y())), transformed);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The element "ArtText"

void CTArtText::writeXml(CTXmlWriter *writer, bool) const
{
    using NumberText::fromDouble;
    using NumberText::fromInt;
    // The blanks at the end of three names are part of the format.
    writer->writeStartTag(writer->addElement(
            FillXml::element("ArtText",
                             {{"widthArtText", fromInt(contourWidth)},
                              {"Distancex", fromInt(letterDistance)},
                              {"Flags ", fromInt(flags)},
                              {"Shadowx ", fromInt(shadowStepX)},
                              {"Shadowy ", fromInt(shadowStepY)},
                              {"Flag_Text", fromInt(textFillKind)},
                              {"Flag_Shadow", fromInt(shadowFillKind)},
                              {"Fontname", fontName},
                              {"Filename", fontFile},
                              {"StrArtText", text},
                              {"Text", fromDouble(textFactor)},
                              {"Shadow", fromDouble(shadowFactor)},
                              {"PoinShadow", FillXml::pointText(placedShadowHandle())},
                              {"ColText", colorFields(contourPen.color())}})));
    textPattern->writeXml(writer);
    shadowPattern->writeXml(writer);
    textGradient->writeXml(writer);
    shadowGradient->writeXml(writer);
    if (m_fillPicture)
        CTPixmap::writeReferenceXml(m_fillPicture, writer, true);
    writer->writeEndTag();
}

void CTArtText::readXml(CTOpen *reader, bool)
{
    // 1.
    active = false;
    draggingHandle = false;
    if (CTPixmap *earlier = takeFillPicture())
        earlier->returnUse();
    // 2.-4. Attributes missing at the end keep their values.
    const FillXml::Values values(reader->openElement());
    int *const numbers[] = {&contourWidth, &letterDistance, &flags,         &shadowStepX,
                            &shadowStepY,  &textFillKind,   &shadowFillKind};
    for (int i = 0; i < 7; ++i) {
        if (values.has(i))
            *numbers[i] = values.number(i);
    }
    QString *const strings[] = {&fontName, &fontFile, &text};
    for (int i = 0; i < 3; ++i) {
        if (values.has(7 + i))
            *strings[i] = values.text(7 + i);
    }
    if (values.has(10))
        textFactor = float(NumberText::toDouble(values.text(10)));
    if (values.has(11))
        shadowFactor = float(NumberText::toDouble(values.text(11)));
    if (values.has(12))
        shadowHandle = QPoint(values.field(12, 0), values.field(12, 1));
    if (values.has(13))
        contourPen = QPen(QColor(qBound(0, values.field(13, 0), 255),
                                 qBound(0, values.field(13, 1), 255),
                                 qBound(0, values.field(13, 2), 255)),
                          0);
    // 5.
    bool firstPattern = true;
    bool firstGradient = true;
    reader->readChildElements([&](const QString &name) {
        if (name == QLatin1String("Pattern")) {
            (firstPattern ? textPattern : shadowPattern)->readXml(reader);
            firstPattern = false;
        } else if (name == QLatin1String("GradientField")) {
            (firstGradient ? textGradient : shadowGradient)->readXml(reader);
            firstGradient = false;
        } else if (name == QLatin1String("ImageResource")) {
            // A use taken while reading goes back without ending the picture: later references
            // in the same file may still name it.
            if (CTPixmap *earlier = takeFillPicture())
                earlier->returnUse();
            setFillPicture(CTPixmap::findResource(reader));
        }
    });
}
