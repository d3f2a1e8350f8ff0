/*
 * Implements a block that holds at most one thing: a picture, a chart, a calendar or an art text.
 * m_heldKind tells what m_heldObject points to, and the typed accessors return null for another
 * kind, which is how the event handlers find their target. On the screen drawContents() shows a
 * cached picture made by renderCache(), so a change to the held object, the picture mode or the
 * outline's form has to drop that cache. Printing goes past the cache through printContents(). The
 * insert, clear, mode and offset methods create their undo record, unless told not to, before they
 * alter the block.
 */
#include "document/blocks/objectblock.h"

#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartmodel.h"
#include "charts/chartobject.h"
#include "document/blocks/border.h"
#include "document/blocks/objectundo.h"
#include "document/blocks/textblock.h"
#include "document/clipboardentries.h"
#include "document/colorvalue.h"
#include "document/editorhost.h"
#include "document/fills/fillxml.h"
#include "document/fills/gradient.h"
#include "document/fills/gradientfieldedit.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/paths.h"
#include "document/printedpicture.h"
#include "document/viewhost.h"
#include "document/xml/dtd.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "geometry/outlinepath.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"
#include "pictures/stretch.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// A block larger than its page (a Letter page without one) gets a picture of the part that
// can be seen, at no finer than the painter's device, rather than one of its whole size: a file
// may ask for any size, and more than a page is never seen at once.
qint64 wholePictureArea(const CTBlock *block)
{
    const CTPage *page = block->page();
    const qint64 area = page ? qint64(page->width()) * page->height() : 0;
    // Without a page, or with one of no area, the limit is 638 x 825 = 526350 square units. The
    // products are taken as qint64 because sides read from a file could overflow an int.
    return area > 0 ? area : qint64(638) * 825;
}

// The size a picture fitted into a block of the size is asked for at: at most the area a block
// drawn whole may have.
QSize askedPictureSize(QSize block, qint64 largest)
{
    const qint64 area = qint64(block.width()) * block.height();
    if (area <= largest)
        return block;
    // Both sides shrink by the same factor, hence the square root: a 2000 x 1000 block with a
    // limit of 500000 has four times the area, so the factor is 0.5 and the result 1000 x 500. The
    // lower bound of 1 keeps a very thin block from losing a side to rounding.
    const double shrink = std::sqrt(double(largest) / double(area));
    return QSize(std::max(1, int(block.width() * shrink)),
                 std::max(1, int(block.height() * shrink)));
}

// The part of a block (in its coordinates, from the painter's position at its top-left) that
// the painter reaches within the area to draw.
QRect seenPart(QPainter *painter, const QRect &block, const QRect &area)
{
    QRect seen = block & area;
    if (const QPaintDevice *device = painter->device()) {
        bool invertible = false;
        // The device's rectangle is taken back into block units, rounded outwards so that partly
        // covered units stay in. A transform that cannot be inverted leaves this limit out.
        const QTransform back = painter->combinedTransform().inverted(&invertible);
        if (invertible)
            seen &= back.mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
    }
    // The clip's bounding rectangle is already in the painter's logical coordinates and needs no
    // mapping.
    if (painter->hasClipping())
        seen &= painter->clipBoundingRect().toAlignedRect();
    return seen;
}

// Device pixels per block unit, at most 1: a picture finer than the device shows nothing more.
double deviceFactor(const QPainter *painter)
{
    const QTransform t = painter->combinedTransform();
    // These are the lengths of the transformed unit vectors, so a rotation does not disturb the
    // result: half size turned by 90 degrees has m11 = 0 and m12 of size 0.5, which still gives
    // 0.5. The larger axis counts, so that neither loses detail.
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    return scale > 0 ? std::min(1.0, scale) : 1.0;
}

const char *removeName(int heldKind)
{
    switch (heldKind) {
    case CTObjectBlock::Picture:
        return "Remove Image";
    case CTObjectBlock::Chart:
        return "Remove Chart";
    case CTObjectBlock::Calendar:
        return "Remove Calendar";
    case CTObjectBlock::ArtText:
        return "Remove ArtText";
    default:
        return "Remove ";
    }
}

// Indexed by the picture mode, so the order has to stay that of Clip, Scale and Stretch. The words
// are also the Attach values in files; changing one would keep older files from matching.
const char *const modeNames[] = {"Clip", "Scale", "Stretch"};

} // namespace

// A block made inside a text block enters the child list here, as the base class does not do it.
// The constructors taking a page leave the listing to the caller.
CTObjectBlock::CTObjectBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags)
    : CTBlock(std::move(outline), parent, flags)
{
    init();
    if (parent)
        parent->addChild(this);
}

CTObjectBlock::CTObjectBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags)
    : CTBlock(std::move(outline), page, flags)
{
    init();
}

CTObjectBlock::CTObjectBlock(CTTextBlock *parent, int flags) : CTBlock(parent, flags)
{
    init();
    if (parent)
        parent->addChild(this);
}

CTObjectBlock::CTObjectBlock(CTPage *page, int flags) : CTBlock(page, flags) { init(); }

void CTObjectBlock::init() { setKind(KindObjectBlock); }

CTObjectBlock::~CTObjectBlock()
{
    // A picture is a counted resource, so the block gives up its one use instead of deleting it.
    // The other kinds belong to the block alone.
    if (m_heldKind == Picture) {
        if (CTPixmap *p = picture())
            p->release();
    } else {
        delete m_heldObject;
    }
    m_heldObject = nullptr;
    m_cachedPicture = QPixmap();
}

CTObjectBlock *CTObjectBlock::createForImage(CTPage *page, const QImage &image, QPoint at)
{
    CTPixmap *picture = CTPixmap::createFromImage(image);
    if (!picture)
        return nullptr;
    // QRect's bottom right is inclusive: a 100 x 50 image at (10, 20) gives the corners (10, 20)
    // and (109, 69). The block returned has the page as its parent but is not in the page's list,
    // and it belongs to the caller.
    const QRect r(at, image.size());
    auto block = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(r.topLeft(), r.bottomRight(), true), page, 0);
    block->insertImage(picture, true);
    return block.release();
}

std::unique_ptr<CTObjectBlock> CTObjectBlock::fromPayload(CTPage *page, const QString &payload)
{
    auto block = std::make_unique<CTObjectBlock>(page, 0);
    block->pasteFromText(payload);
    // pasteFromText() returns nothing, so a missing outline is the sign of failure: a refused
    // payload never sets one and readXml() drops it when the held element is unreadable. The
    // picture uses taken while reading have to go back before the block is destroyed, so that its
    // destructor finds no picture left to release.
    if (!block->outline()) {
        block->returnReadPictures();
        block.reset();
    }
    return block;
}

void CTObjectBlock::returnReadPictures()
{
    returnHeldPictureUses();
    // The fill is edited as a copy and stored again without the picture, so the use just returned
    // cannot be given back a second time through the old pointer.
    BlockFill f = fill();
    if (f.picture) {
        f.picture->returnUse();
        f.picture = nullptr;
        setFill(f);
    }
}

// ---------------------------------------------------------------------------------------------
// The held object

void CTObjectBlock::returnHeldPictureUses()
{
    // A picture block keeps its kind but loses its object here, so picture() is null until
    // something new is held. Art texts and calendars stay and give back only the pictures they use
    // themselves.
    if (CTPixmap *held = picture()) {
        held->returnUse();
        m_heldObject = nullptr;
    } else if (CTArtText *art = artText()) {
        if (CTPixmap *fillPicture = art->takeFillPicture())
            fillPicture->returnUse();
    } else if (CTMaster_Calendar *cal = calendar()) {
        cal->returnPictureUses();
    }
}

// The kind is checked before the cast because the stored pointer is a plain QObject. This and the
// three accessors below also return null when the kind fits but no object is there.
CTPixmap *CTObjectBlock::picture() const
{
    return m_heldKind == Picture ? static_cast<CTPixmap *>(m_heldObject) : nullptr;
}

CTChartObject *CTObjectBlock::chart() const
{
    return m_heldKind == Chart ? static_cast<CTChartObject *>(m_heldObject) : nullptr;
}

CTMaster_Calendar *CTObjectBlock::calendar() const
{
    return m_heldKind == Calendar ? static_cast<CTMaster_Calendar *>(m_heldObject) : nullptr;
}

CTArtText *CTObjectBlock::artText() const
{
    return m_heldKind == ArtText ? static_cast<CTArtText *>(m_heldObject) : nullptr;
}

// Nothing is freed here. Whoever replaces a held object has to settle what becomes of it first, as
// replacePicture() and readChild() do, or leave it to an undo record.
void CTObjectBlock::hold(int kind, QObject *object)
{
    m_heldKind = kind;
    m_heldObject = object;
    // The picture drawn of what was held before is not this one's, nor is it nothing's.
    dropCachedPicture();
}

void CTObjectBlock::insertImage(CTPixmap *picture, bool noUndo)
{
    // The record is made before hold() overwrites the pointer, while the block still has its
    // earlier content; the other insert methods keep the same order.
    if (!noUndo)
        new CTObjectUndo(true, "Insert Image", this, CTObjectUndo::InsertImage);
    dropCachedPicture();
    hold(Picture, picture);
    appearanceChanged(false);
}

void CTObjectBlock::replacePicture(CTPixmap *picture)
{
    // No undo record is made for this exchange, so the old picture's use has to go back now,
    // before insertImage() overwrites the pointer to it.
    if (CTPixmap *held = this->picture())
        held->returnUse();
    m_heldObject = nullptr;
    insertImage(picture, true);
}

void CTObjectBlock::insertChart(CTChartObject *chart, bool noUndo)
{
    if (!noUndo)
        new CTObjectUndo(true, "Insert Chart", this, CTObjectUndo::InsertChart);
    hold(Chart, chart);
    appearanceChanged(false);
}

void CTObjectBlock::insertCalendar(CTMaster_Calendar *calendar, bool noUndo)
{
    if (!noUndo)
        new CTObjectUndo(true, "Insert Calendar", this, CTObjectUndo::InsertCalendar);
    hold(Calendar, calendar);
    appearanceChanged(false);
}

void CTObjectBlock::insertArtText(CTArtText *artText, bool noUndo)
{
    if (!noUndo)
        new CTObjectUndo(true, "Insert ArtText", this, CTObjectUndo::InsertArtText);
    dropCachedPicture();
    hold(ArtText, artText);
    appearanceChanged(false);
}

void CTObjectBlock::clear(bool noUndo)
{
    if (!noUndo)
        new CTObjectUndo(true, removeName(m_heldKind), this, CTObjectUndo::Remove);
    // The object is let go, not deleted. With noUndo set no record is made either, so the caller
    // must already have taken care of it.
    hold(Nothing, nullptr);
    appearanceChanged(false);
    repaint();
}

void CTObjectBlock::setPictureMode(int mode, bool noUndo)
{
    if (mode >= Clip && mode <= Stretch && mode != m_pictureMode) {
        if (!noUndo) {
            static const char *const names[] = {"Clip Image", "Scale Image", "Stretch Image"};
            // Relies on the undo kinds for the three modes following each other in the same order
            // as the modes: Scale is 1, so it takes names[1], "Scale Image", and the kind
            // ClipImage + 1.
            new CTObjectUndo(true, names[mode], this, CTObjectUndo::ClipImage + mode);
        }
        m_pictureMode = mode;
    }
    dropCachedPicture();
    repaint();
    appearanceChanged(false);
}

void CTObjectBlock::setPictureOffset(int x, int y, bool noUndo)
{
    if (!noUndo)
        new CTObjectUndo(true, "Move Image", this, CTObjectUndo::MoveImage);
    // Neither the cache nor the screen is refreshed here; mouseRelease() does both after the call.
    m_pictureOffset = QPoint(x, y);
}

QString CTObjectBlock::removeText() const
{
    if (m_heldKind == Nothing)
        return QStringLiteral("Remove ...");
    return QLatin1String(removeName(m_heldKind));
}

// ---------------------------------------------------------------------------------------------
// Insert slots

void CTObjectBlock::slotInsertChart()
{
    std::unique_ptr<CTChartObject> chart;
    if (!EditorHost::current()->newChart(this, chart) || !chart)
        return;
    // The block takes ownership in insertChart(), and the plain pointer is kept only to ask for
    // the repaint once the chart is held.
    CTChartObject *held = chart.release();
    insertChart(held, false);
    held->repaintBlock();
}

void CTObjectBlock::slotInsertImage()
{
    if (CTPixmap *chosen = CTPixmap::insertFromLibrary()) {
        insertImage(chosen, false);
        // The view keeps its picture when the dialog closes: without this the block stays empty
        // on screen until something else repaints it.
        repaint();
    }
}

void CTObjectBlock::slotInsertArtText()
{
    std::unique_ptr<CTArtText> art;
    if (EditorHost::current()->newArtText(this, art) && art) {
        insertArtText(art.release(), false);
        repaint();
    }
}

void CTObjectBlock::slotInsertCalendar()
{
    const QRect bounds = boundingRect();
    // The calendar gets the block less one unit on each side: bounds from (0, 0) to (99, 49) give
    // (1, 1) to (98, 48). If insert() is declined, the new calendar is deleted on return and the
    // block keeps what it held.
    QRect area(bounds.topLeft() + QPoint(1, 1), bounds.bottomRight() - QPoint(1, 1));
    auto calendar = std::make_unique<CTMaster_Calendar>(this);
    if (!calendar->insert(area))
        return;
    insertCalendar(calendar.release(), false);
    dropCachedPicture();
    repaint();
}

void CTObjectBlock::slotClip() { setPictureMode(Clip, false); }

void CTObjectBlock::slotClear() { clear(false); }

void CTObjectBlock::slotScale() { setPictureMode(Scale, false); }

void CTObjectBlock::slotStretch() { setPictureMode(Stretch, false); }

// ---------------------------------------------------------------------------------------------
// Drawing and geometry

void CTObjectBlock::renderCache(QPainter *painter, const QRect &part, double factor)
{
    CTGShape *shape = outline();
    if (!shape)
        return;
    CTStretch stretch;
    // A null part asks for the whole block at its own size. Otherwise the part and the factor
    // travel inside the stretch object, which is why the picture below is fetched with a detail of
    // 1.
    if (!part.isNull())
        stretch.setPart(part, factor);
    switch (m_heldKind) {
    case Picture:
        m_cachedPicture = fittedPicture(stretch, 1);
        break;
    case Chart:
        m_cachedPicture = stretch.scale(shape, chart()->draw());
        break;
    case Calendar:
        if (const QImage *sheet = calendar()->sheet())
            m_cachedPicture = stretch.scale(shape, *sheet);
        break;
    case ArtText:
        // Art text takes neither part nor factor, so drawContents() sends it the way of whole
        // blocks whatever its size.
        m_cachedPicture = artText()->renderPixmap(painter, shape);
        break;
    default:
        break;
    }
}

QPixmap CTObjectBlock::fittedPicture(CTStretch &stretch, double detail)
{
    CTGShape *shape = outline();
    CTPixmap *p = picture();
    if (!shape || !p)
        return QPixmap();
    const bool clip = m_pictureMode == Clip;
    // On a 600 x 800 page a block of 1200 x 1600 is asked for at 600 x 800. Clip does not use this
    // size, since it shows the picture unfitted and shifted by the offset.
    QSize asked = askedPictureSize(boundingRect().size(), wholePictureArea(this));
    // Only a vector picture gains from being asked for larger: with a detail of 4 each side is
    // four times as long. For other pictures the size stays that of the block.
    if (p->isVector())
        asked *= detail;
    const QImage *display = clip ? p->scaledPixmap(0, 0, true)
                                 : p->scaledPixmap(asked.width(), asked.height(), true);
    if (!display)
        return QPixmap();
    if (clip)
        return stretch.clip(shape, *display, m_pictureOffset.x(), m_pictureOffset.y());
    if (m_pictureMode == Scale)
        return stretch.scale(shape, *display);
    return stretch.stretch(shape, *display);
}

void CTObjectBlock::printContents(QPainter *painter, const QRect &rect)
{
    CTGShape *shape = outline();
    if (!shape)
        return;
    const QRect bounds = boundingRect();
    // The painter stands at the block's top-left while rect shares the coordinates of the block's
    // bounds, so it is shifted first: with the block at (100, 50), a corner at (120, 60) becomes
    // (20, 10).
    const QRect part = seenPart(painter, QRect(QPoint(0, 0), bounds.size()),
                                rect.translated(-bounds.topLeft()));
    if (part.isEmpty())
        return;
    // The cases below leave by break, not by return, so that the restore() at the end is reached
    // and the clip does not spill over into what is printed next.
    painter->save();
    // The path rather than the screen's mask: a finer device shows the mask's steps.
    painter->setClipPath(outlinePath(shape).translated(-bounds.topLeft()), Qt::IntersectClip);
    switch (m_heldKind) {
    case Picture: {
        // Playing the vector picture is tried first, as it does not depend on a resolution. Where
        // that is refused, the picture goes out as an image of the visible part.
        if (printVectorPicture(painter, part))
            break;
        CTStretch stretch;
        const double factor = PrintedPicture::factor(painter);
        // Opaque: what the path cuts away is never sent, so nothing of it shows at the edge.
        stretch.setPart(part, factor, false);
        const QPixmap fitted = fittedPicture(stretch, factor);
        if (!fitted.isNull())
            PrintedPicture::draw(painter, QRectF(part), fitted.toImage(),
                                 picture()->isVector() ? nullptr : picture()->displayPixmap());
        break;
    }
    case Chart:
        // Charts and calendar sheets are drawn afresh on the printer's painter through a mapping,
        // not copied from the screen's cache.
        printScaled(painter, chart()->pictureSize(),
                    [this](QPainter *sheet) { chart()->drawOn(sheet); });
        break;
    case Calendar:
        if (const QImage *sheet = calendar()->sheet())
            printScaled(painter, sheet->size(),
                        [this](QPainter *target) { calendar()->drawSheet(target); });
        break;
    case ArtText: {
        // An active art text's handle is for the screen.
        CTArtText *art = artText();
        QScopedValueRollback inactive(art->active, false);
        art->print(painter, shape);
        break;
    }
    default:
        break;
    }
    painter->restore();
}

void CTObjectBlock::printScaled(QPainter *painter, QSize size,
                                const std::function<void(QPainter *)> &draw)
{
    CTStretch stretch;
    QTransform map;
    QRect canvas;
    if (!stretch.scalePlacement(outline(), size, &map, &canvas))
        return;
    painter->save();
    // The map is combined with the painter's present transform, so canvas and size are both in the
    // drawing's own units from here on. The white goes down before the clip is narrowed to the
    // size, otherwise parts of the canvas outside the drawing would stay unpainted.
    painter->setWorldTransform(map, true);
    painter->fillRect(canvas, Qt::white);
    painter->setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    draw(painter);
    painter->restore();
}

namespace {

// Whether the path is an upright rectangle from (0, 0).
bool isPlainRectangle(const QPainterPath &path)
{
    // Each point of the flattened path has to lie on a corner of the bounding rectangle. A 100 x
    // 50 rectangle has only such points, while rounded corners add points along the edges and
    // fail. Exact comparison works because the bounds come from the same path.
    const QPolygonF corners = path.toFillPolygon();
    const QRectF whole = path.boundingRect();
    return whole.topLeft() == QPointF(0, 0)
            && std::all_of(corners.cbegin(), corners.cend(), [&whole](QPointF p) {
                   return (p.x() == whole.left() || p.x() == whole.right())
                           && (p.y() == whole.top() || p.y() == whole.bottom());
               });
}

} // namespace

// False tells printContents() to print an image instead, so each refusal has to come before
// anything is painted.
bool CTObjectBlock::printVectorPicture(QPainter *painter, const QRect &part)
{
    CTPixmap *p = picture();
    CTGShape *shape = outline();
    if (!p || !shape || !p->isVector())
        return false;
    const QSize natural = p->naturalVectorSize();
    // This also protects the Stretch case, which divides by both sides of the natural size.
    if (natural.isEmpty())
        return false;
    const QRect bounds = boundingRect();
    switch (m_pictureMode) {
    case Scale:
        printScaled(painter, natural,
                    [p, natural](QPainter *sheet) { p->playVector(sheet, natural); });
        return true;
    case Clip:
        // This case only shifts the picture and does not turn it, so a rotated block is left to
        // the image.
        if (shape->angle() != 0)
            return false;
        painter->fillRect(part, Qt::white);
        painter->save();
        // The offset is the picture's point shown at the block's top-left: with (30, 10) the
        // picture moves left by 30 and up by 10.
        painter->translate(-m_pictureOffset);
        p->playVector(painter, natural);
        painter->restore();
        return true;
    case Stretch:
        // The warp of a plain rectangle is a scaling.
        if (!isPlainRectangle(outlinePath(shape).translated(-bounds.topLeft())))
            return false;
        painter->fillRect(part, Qt::white);
        painter->save();
        // The axes scale separately: a natural size of 200 x 100 in a 400 x 300 block is played at
        // 2 across and 3 down.
        painter->scale(double(bounds.width()) / natural.width(),
                       double(bounds.height()) / natural.height());
        p->playVector(painter, natural);
        painter->restore();
        return true;
    default:
        return false;
    }
}

// Caches in one of two ways. Up to the page's area the whole block is rendered once; beyond it
// only the part that can be seen, at the device's resolution. On a 600 x 800 page the limit is
// 480000, so a 700 x 600 block is cached whole and an 800 x 700 one in part. m_cachedPart is null
// in the first way and tells them apart.
void CTObjectBlock::drawContents(QPainter *painter, const QRect &rect)
{
    if (PaintContext::printing()) {
        printContents(painter, rect);
        return;
    }
    const QRect bounds = boundingRect();
    const QRect block(QPoint(0, 0), bounds.size());
    // Art text draws itself at its own size.
    if (m_heldKind == ArtText || qint64(block.width()) * block.height() <= wholePictureArea(this)) {
        // A picture left from the time the block was too large covers only a part, so it is
        // rendered again even though it is not null.
        if (m_cachedPicture.isNull() || !m_cachedPart.isNull()) {
            m_cachedPart = QRect();
            renderCache(painter, QRect(), 1);
        }
        if (m_cachedPicture.isNull())
            return;
        m_shrunkPicture.draw(painter, QRectF(QPointF(0, 0), m_cachedPicture.size()),
                             m_cachedPicture);
        return;
    }
    const QRect part = seenPart(painter, block, rect.translated(-bounds.topLeft()));
    if (part.isEmpty())
        return;
    const double factor = deviceFactor(painter);
    // The cached part is reused while it covers what is now visible at the same factor, so smaller
    // repaints inside it cost nothing; a changed zoom or a newly visible area renders again.
    if (m_cachedPicture.isNull() || m_cachedPart.isNull() || !m_cachedPart.contains(part)
        || m_cachedFactor != factor) {
        m_cachedPart = part;
        m_cachedFactor = factor;
        renderCache(painter, part, factor);
    }
    // Below a factor of 1 the picture may have fewer pixels than the part has units, so it is
    // spread over the cached part instead of being drawn at its own size. The cached part is used
    // because the visible one may be smaller.
    if (!m_cachedPicture.isNull())
        painter->drawPixmap(QRectF(m_cachedPart), m_cachedPicture, QRectF(m_cachedPicture.rect()));
}

CTBlock *CTObjectBlock::blockAt(int x, int y) { return contains(QPoint(x, y)) ? this : nullptr; }

void CTObjectBlock::blocksInRect(const QRect &rect, QList<CTBlock *> *blocks)
{
    if (rect.contains(documentRect()))
        blocks->append(this);
}

// Here the flag also decides about the cached picture. moveBy() passes false, since moving changes
// nothing inside the block, while rotate(), skew() and resize() pass true because the outline's
// form is new.
void CTObjectBlock::invalidate(bool dropCache)
{
    CTBlock::invalidate(dropCache);
    if (dropCache)
        dropCachedPicture();
}

QRect CTObjectBlock::unrotatedRect() const
{
    const CTGShape *shape = outline();
    if (!shape)
        return QRect();
    if (shape->angle() == 0)
        return shape->boundingRect();
    // The turning back is done on a clone, so the block's outline is untouched. A 200 x 100
    // rectangle turned by 90 degrees has bounds about 100 wide and 200 high; the clone gives the
    // upright size again.
    std::unique_ptr<CTGShape> copy = shape->clone(false);
    copy->rotate(copy->center(), -copy->angle());
    return copy->boundingRect();
}

void CTObjectBlock::moveBy(int dx, int dy)
{
    CTBlock::moveBy(dx, dy);
    invalidate(false);
}

void CTObjectBlock::rotate(QPoint center, double angle)
{
    CTBlock::rotate(center, angle);
    invalidate(true);
}

void CTObjectBlock::skew(CTPrlgramm frame, double sx, double sy)
{
    CTBlock::skew(frame, sx, sy);
    invalidate(true);
}

void CTObjectBlock::resize(CTPrlgramm frame, double sx, double sy)
{
    // The outline has to be resized first, as the rectangle below is read from it. Since QRect's
    // right edge is inclusive, a width of 200 gives the chart 199 - 14 = 185. Pictures and art
    // text need no call; they are fitted again when next rendered.
    CTBlock::resize(frame, sx, sy);
    const QRect r = unrotatedRect();
    if (CTChartObject *c = chart())
        c->resize(r.right() - r.left() - 14, r.bottom() - r.top() - 14);
    else if (CTMaster_Calendar *cal = calendar())
        cal->resize(r, sx, sy);
    invalidate(true);
}

// ---------------------------------------------------------------------------------------------
// Events

void CTObjectBlock::activate()
{
    if (CTChartObject *c = chart())
        c->slotActivate();
    else if (CTArtText *a = artText())
        a->slotActivate();
}

void CTObjectBlock::deactivate()
{
    if (CTChartObject *c = chart())
        c->slotDeactivate();
    else if (CTArtText *a = artText())
        a->slotDeactivate();
}

// Keys change nothing a block holds, so they report no change: the release of a shortcut's keys
// arrives here after the shortcut ran, and after Save it would mark the document modified again.
void CTObjectBlock::keyPress(QKeyEvent *event)
{
    if (CTChartObject *c = chart())
        c->keyPress(event);
    else if (CTArtText *a = artText())
        a->keyPress(event);
}

void CTObjectBlock::keyRelease(QKeyEvent *event)
{
    if (CTChartObject *c = chart())
        c->keyRelease(event);
}

bool CTObjectBlock::isClippedPicture() const
{
    return m_heldKind == Picture && m_pictureMode == Clip;
}

// Draws in a mode where a second identical drawing restores the pixels, so each frame has to be
// followed by one with the same delta to erase it. mousePress() draws the first, mouseMove()
// erases the last and draws the next, and mouseRelease() erases the final one.
void CTObjectBlock::drawPictureFrame(QPainter *painter, QPoint delta)
{
    CTPixmap *p = picture();
    const QImage *display = p ? p->scaledPixmap(0, 0, true) : nullptr;
    if (!painter || !display || !painter->isActive())
        return;
    painter->save();
    painter->translate(boundingRect().topLeft());
    ViewHost::current()->setRasterOp(painter, RasterOp::NotXor);
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // An offset of (30, 10) and a drag of 5 to the right put the frame at (-25, -10) from the
    // block's corner.
    const QPoint at = delta - m_pictureOffset;
    drawPixelRect(painter, at.x(), at.y(), display->width(), display->height());
    painter->restore();
}

void CTObjectBlock::mousePress(QMouseEvent *event, int x, int y)
{
    if (isClippedPicture() && !picture())
        return;
    if (isClippedPicture()) {
        drawPictureFrame(createPainter().get(), QPoint());
    } else if (CTChartObject *c = chart()) {
        c->mousePress(event, x, y);
    } else if (CTMaster_Calendar *cal = calendar()) {
        cal->editProperties();
    } else if (CTArtText *a = artText()) {
        // No painter on the view's picture is held here: the art text's menu and dialogs let
        // the view paint, and resize, while they run.
        a->mousePress(nullptr, event, x, y);
        dropCachedPicture();
    }
    // Both points hold the event's own position and not x and y, because the drag code uses only
    // their differences.
    m_pressPoint = event->position().toPoint();
    m_lastPoint = m_pressPoint;
}

void CTObjectBlock::mouseMove(QMouseEvent *event, int x, int y)
{
    if (!ViewHost::current()->mouseState(event).is(Qt::LeftButton)
        || (isClippedPicture() && !picture()))
        return;
    const QPoint pos = event->position().toPoint();
    std::unique_ptr<QPainter> painter = createPainter();
    if (isClippedPicture()) {
        // The frame at the last point is erased before the new one is drawn. m_lastPoint moves on
        // at the end, which keeps it the point of the frame now on the screen.
        drawPictureFrame(painter.get(), m_lastPoint - m_pressPoint);
        drawPictureFrame(painter.get(), pos - m_pressPoint);
    } else if (CTChartObject *c = chart()) {
        c->mouseMove(event, x, y);
    } else if (CTArtText *a = artText()) {
        a->mouseMove(event, x, y);
        dropCachedPicture();
    }
    m_lastPoint = pos;
}

void CTObjectBlock::mouseRelease(QMouseEvent *event, int x, int y)
{
    if (m_heldKind == Nothing || (isClippedPicture() && !picture()))
        return;
    const QPoint pos = event->position().toPoint();
    std::unique_ptr<QPainter> painter = createPainter();
    if (isClippedPicture()) {
        drawPictureFrame(painter.get(), m_lastPoint - m_pressPoint);
        // Dragging to the right uncovers more of the picture's left, so the offset falls: from
        // (30, 10) a drag by (5, 0) leads to (25, 10).
        const QPoint offset = m_pictureOffset - (pos - m_pressPoint);
        setPictureOffset(offset.x(), offset.y(), false);
    } else if (CTChartObject *c = chart()) {
        c->mouseRelease(event, x, y);
    } else if (CTArtText *a = artText()) {
        a->mouseRelease(event, x, y);
    }
    // The painter has to end before the repaint below, since Qt allows only one active painter on
    // a paint device.
    painter.reset();
    if (pos != m_pressPoint)
        appearanceChanged(false);
    dropCachedPicture();
    repaint();
}

void CTObjectBlock::mouseDoubleClick(QMouseEvent *event, int x, int y)
{
    if (CTChartObject *c = chart())
        c->mouseDoubleClick(event, x, y);
    else if (CTArtText *a = artText())
        a->mouseDoubleClick(event, x, y);
}

// ---------------------------------------------------------------------------------------------
// Context menu

void CTObjectBlock::fillContextMenu(QMenu *menu)
{
    QMenu *insert = menu->addMenu(QStringLiteral("Insert..."));
    connect(addMenuItem(insert, QStringLiteral("Chart"), 1), &QAction::triggered, this,
            &CTObjectBlock::slotInsertChart);
    connect(addMenuItem(insert, QStringLiteral("Image"), 2), &QAction::triggered, this,
            &CTObjectBlock::slotInsertImage);
    connect(addMenuItem(insert, QStringLiteral("ArtText"), 3), &QAction::triggered, this,
            &CTObjectBlock::slotInsertArtText);
    connect(addMenuItem(insert, QStringLiteral("Calendar"), 4), &QAction::triggered, this,
            &CTObjectBlock::slotInsertCalendar);
    QAction *remove = addMenuItem(menu, removeText(), 1);
    connect(remove, &QAction::triggered, this, &CTObjectBlock::slotClear);
    menu->addSeparator();
    // An empty block shows the entry greyed, with the general text from removeText().
    remove->setEnabled(m_heldKind != Nothing);
    if (m_heldKind == Picture) {
        QMenu *attachment = menu->addMenu(QStringLiteral("Attachment..."));
        // In the order of the modes, like modeNames, as the loop uses one index for both. The
        // command ids begin at 1, hence mode + 1.
        void (CTObjectBlock::*const modeSlots[])() = {
                &CTObjectBlock::slotClip, &CTObjectBlock::slotScale, &CTObjectBlock::slotStretch};
        for (int mode = Clip; mode <= Stretch; ++mode) {
            QAction *item = addMenuItem(attachment, QLatin1String(modeNames[mode]), mode + 1);
            item->setCheckable(true);
            item->setChecked(mode == m_pictureMode);
            connect(item, &QAction::triggered, this, modeSlots[mode]);
        }
        menu->addSeparator();
    }
    CTBlock::insertMenuItems(QPoint(), menu);
}

void CTObjectBlock::insertMenuItems(const QPoint &screenPoint, QMenu *menu)
{
    fillContextMenu(menu);
    // exec() returns once the menu has closed, so the entries of this class and the base class
    // must be in before it.
    menu->exec(screenPoint);
}

// ---------------------------------------------------------------------------------------------
// Storage and clipboard

void CTObjectBlock::writeXml(CTXmlWriter &writer, bool)
{
    // A mode out of range is written as empty text, which matches no name on reading and so leaves
    // the reader's mode alone.
    const QString attach = m_pictureMode >= Clip && m_pictureMode <= Stretch
            ? QLatin1String(modeNames[m_pictureMode])
            : QString();
    // readXml() takes these attributes by position, 0 for ID to 3 for BkgColor, so a change of
    // order has to be made in both.
    writer.writeStartTag(
            writer.addElement(FillXml::element("ObjectBlock",
                                               {{"ID", NumberText::fromUInt(id())},
                                                {"Flags", NumberText::fromInt(flags())},
                                                {"Attach", attach},
                                                {"BkgColor", colorToHexText(backgroundColor())}})));
    writeCommonChildren(writer);
    switch (m_heldKind) {
    case Picture:
        CTPixmap::writeReferenceXml(picture(), &writer, true);
        break;
    case Chart:
        chart()->writeXml(&writer, true);
        break;
    case Calendar:
        calendar()->writeXml(&writer);
        break;
    case ArtText:
        artText()->writeXml(&writer, true);
        break;
    default:
        break;
    }
    writer.writeEndTag();
}

void CTObjectBlock::readXml(CTOpen *reader, bool takeId)
{
    const FillXml::Values values(reader->openElement());
    // Pasting passes takeId as false, so the new block keeps its own id instead of sharing that of
    // the block copied.
    if (takeId && values.has(0))
        setId(NumberText::toUInt(values.text(0)));
    if (values.has(1)) {
        setFlagWord(values.number(1));
        // The child flag says where the block is; a file must not say otherwise.
        setFlags(ChildFlag, parentBlock() != nullptr);
    }
    for (int mode = Clip; mode <= Stretch; ++mode) {
        if (values.text(2) == QLatin1String(modeNames[mode]))
            m_pictureMode = mode;
    }
    if (values.has(3))
        readBackgroundColor(values.text(3));
    // Cleared before the children are read, because readChild() sets it from inside the callback
    // and has no other way to report a failure. Dropping the outline afterwards passes the failure
    // on to fromPayload().
    m_unreadable = false;
    reader->readChildElements([&](const QString &name) { readChild(reader, name); });
    // A block whose held element could not be read is not kept, as one without an outline.
    if (m_unreadable)
        setOutline(nullptr);
}

void CTObjectBlock::readChild(CTOpen *reader, const QString &name)
{
    // The draw tool gives object blocks a node outline even for rectangles.
    if (name == QLatin1String("RectShape") || readCommonChild(reader, name))
        return;
    // A second held element replaces the first. Picture uses taken while reading go back
    // without ending the picture: later references in the same file may still name it.
    auto replaceHeld = [this](int kind, QObject *object) {
        // The old kind must still be set at this point: it decides which picture uses go back and
        // whether the object may be deleted, which a shared picture may not.
        returnHeldPictureUses();
        if (m_heldKind != Picture)
            delete m_heldObject;
        hold(kind, object);
        dropCachedPicture();
        appearanceChanged(false);
    };
    if (name == QLatin1String("Chart")) {
        auto chart = std::make_unique<CTChartObject>(this);
        // A chart that cannot be read is deleted with its unique_ptr and leaves the held object as
        // it was, but marks the whole block unreadable. Art text and calendars are taken over
        // without such a test.
        if (chart->readXml(reader, true))
            replaceHeld(Chart, chart.release());
        else
            m_unreadable = true;
    } else if (name == QLatin1String("ImageResource")) {
        replaceHeld(Picture, CTPixmap::findResource(reader));
    } else if (name == QLatin1String("ArtText")) {
        auto art = std::make_unique<CTArtText>(this);
        art->readXml(reader, true);
        replaceHeld(ArtText, art.release());
    } else if (name == QLatin1String("Calendar")) {
        auto calendar = std::make_unique<CTMaster_Calendar>(this);
        calendar->readXml(reader, true);
        replaceHeld(Calendar, calendar.release());
    }
}

void CTObjectBlock::copyToClipboard(QString &kind)
{
    CTXmlWriter writer;
    // The clipboard carries the same element as a file does, and its name is what pasteFromText()
    // checks for.
    writeXml(writer, true);
    kind = QStringLiteral("ObjectBlock");
    addClipboardEntry(kind, CTTextBlock::packLines(writer.lines()));
}

// A refused payload leaves the block unchanged and is not reported. The parsing has to come first
// in the test, since the element name is looked up in the tree it builds.
void CTObjectBlock::pasteFromText(const QString &payload)
{
    CTOpen reader;
    // Only an "ObjectBlock" payload is read: another element would fill the block with nothing
    // of its own.
    if (!parsePayload(reader, payload)
        || CTOpen::name(reader.tree()->first()) != QLatin1String("ObjectBlock"))
        return;
    readXml(&reader, false);
}
