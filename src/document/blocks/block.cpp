/*
 * Gives a document's blocks their common behaviour: an outline shape, a border and one fill,
 * painted as fill, contents, border, then children. Geometry is kept in the coordinates of the
 * parent, a page or a text block, and parentOrigin adds up the chain of parents to reach the
 * document's. The fill is rendered on demand and cached, so a change of shape goes through
 * invalidate and a change of look through appearanceChanged; both drop the cache and tell the
 * document. A block reaching beyond its page carries the desktop flag, which keeps it out of the
 * clipped paint.
 */
#include "document/blocks/block.h"

#include "document/blocks/blockundo.h"
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/editorhost.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/paths.h"
#include "document/printedpicture.h"
#include "document/viewhost.h"
#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlparser.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/autoshapes/autoshapetransformundo.h"
#include "geometry/gshape.h"
#include "geometry/outlinepath.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"
#include "pictures/pixmap.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The document area of the block and of the blocks it carries, which may reach beyond it.
QRect areaWithChildren(const CTBlock *block)
{
    // The areas are in document coordinates already, so those of parent and children unite without
    // translation at whatever depth.
    QRect area = block->repaintArea();
    if (block->isTextBlock())
        for (const CTBlock *child : static_cast<const CTTextBlock *>(block)->children())
            area |= areaWithChildren(child);
    return area;
}

// Pen styles a file may hold beyond Qt's range paint solid.
Qt::PenStyle penStyleOf(int style)
{
    // A stored 3 gives Qt::DotLine, while 6, Qt's value for custom dashes, or -1 gives a solid
    // line.
    return style >= Qt::NoPen && style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine;
}

// The outline object a shape needs for hit tests and masks; the shape owns it.
void ensureShapeOutline(CTGShape *shape)
{
    // An outline object that exists is kept, so a second call changes nothing. A shape that is
    // neither a rectangle nor a CTShape stays without one; shapeOutline() then returns null, which
    // the painting code checks for.
    if (!shape || shape->outline())
        return;
    if (shape->isRectShape())
        shape->setOutline(std::make_unique<CTShapeOutline>(static_cast<CTRectShape *>(shape)));
    else if (auto *nodeShape = dynamic_cast<CTShape *>(shape))
        shape->setOutline(std::make_unique<CTShapeOutline>(nodeShape));
}

} // namespace

QAction *CTBlock::addMenuItem(QMenu *menu, const QString &text, int id)
{
    QAction *action = menu->addAction(text);
    action->setData(id);
    return action;
}

CTBlock::CTBlock(int flags) : CTDocObject(nullptr, nullptr) { init(nullptr, nullptr, flags); }

CTBlock::CTBlock(CTPage *page, int flags) : CTDocObject(nullptr, nullptr)
{
    init(nullptr, page, flags);
}

CTBlock::CTBlock(CTTextBlock *parent, int flags) : CTDocObject(nullptr, nullptr)
{
    init(nullptr, parent, flags | ChildFlag);
}

CTBlock::CTBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags)
    : CTDocObject(nullptr, nullptr)
{
    init(std::move(outline), page, flags);
    // The check compares the outline with the page, so it has to wait until init has set both.
    updateDesktopState();
}

CTBlock::CTBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags)
    : CTDocObject(nullptr, nullptr)
{
    init(std::move(outline), parent, flags | ChildFlag);
}

void CTBlock::init(std::unique_ptr<CTGShape> outline, CTDocObject *parent, int flags)
{
    markChanged();
    // The parent is set before the outline and the colours: setOutline looks up the page through
    // it, and document() finds its way the same way.
    m_parent = parent;
    m_flags = flags | VisibleFlag;
    const bool withOutline = outline != nullptr;
    if (withOutline)
        setOutline(std::move(outline));

    QColor borderColor = Qt::black;
    m_backgroundColor = Qt::white;
    // A block made with an outline starts with the document's colours 1 and 2 for border and
    // background. Without an outline or a document it keeps black on white.
    if (withOutline) {
        if (CTDocument *doc = document()) {
            borderColor = doc->color(1);
            m_backgroundColor = doc->color(2);
        }
        // A document background of "no colour" becomes the transparent flag, which paintFill tests
        // before it renders anything.
        if (isNoColor(m_backgroundColor))
            m_flags |= TransparentFlag;
    }
    m_border = std::make_unique<Border>(Qt::SolidLine, 1, borderColor);

    m_fill.kind = BlockFill::Pattern;
    m_fill.pattern = new CTPatternEdit;
    // The fill pixmap is rendered when the block is first painted: a page's default block,
    // which paints no fill, would otherwise hold a page-sized picture for nothing.
    if (withOutline)
        m_fill.pattern->setBkgColor(m_backgroundColor);
}

CTBlock::~CTBlock()
{
    // The document is told while the parent chain can still be walked. A block without a page
    // above it has no document to tell.
    if (isDesktopBlock()) {
        if (CTDocument *doc = document())
            doc->setBlockOnDesktop(this, false);
    }
    releaseFill(m_fill);
}

void CTBlock::releaseFill(BlockFill &fill)
{
    // A picture is released, not deleted, while pattern and gradient belong to the block and are
    // deleted with it. The reset afterwards leaves no pointer to what was freed.
    if (fill.picture)
        fill.picture->release();
    delete fill.pattern;
    delete fill.gradient;
    fill = BlockFill();
}

// ---------------------------------------------------------------------------------------------
// Painting

void CTBlock::paint(QPainter *painter)
{
    // Paints the block whole, even when it carries the desktop flag, unlike the form with a clip.
    // Fill and border are drawn in the parent's coordinates; contents and children are drawn with
    // the origin moved to the block's top left corner. Children come last and so cover the border.
    if (!isVisible())
        return;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    const QRect bounds = boundingRect();
    // A huge block is filled only where the painter's clip lets it show.
    if (!isDefBlock())
        paintFill(painter, bounds,
                  painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : QRect());
    painter->translate(bounds.left(), bounds.top());
    // The painter has moved but the rectangle has not: drawContents gets it in the parent's
    // coordinates.
    drawContents(painter, bounds);
    painter->translate(-bounds.left(), -bounds.top());
    if (!isDefBlock())
        paintBorder(painter);
    painter->translate(bounds.left(), bounds.top());
    drawChildren(painter);
    painter->translate(-bounds.left(), -bounds.top());
    painter->setBrush(brush);
    painter->setPen(pen);
}

void CTBlock::paint(QPainter *painter, const QRect &clip)
{
    // clip is in the parent's coordinates, like boundingRect, so the two can be compared directly.
    if (!isVisible())
        return;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    // A block sticking out of its page is drawn over the page's other blocks, with what it
    // carries (CTPage::drawBlocks): not here as well.
    if (!isDesktopBlock() && !hasDesktopAncestor()) {
        const QRect bounds = boundingRect();
        if (bounds.intersects(clip)) {
            if (!isDefBlock())
                paintFill(painter, bounds, clip);
            painter->translate(bounds.left(), bounds.top());
            drawContents(painter, clip);
            painter->translate(-bounds.left(), -bounds.top());
            if (!isDefBlock())
                paintBorder(painter);
        }
        // Children may reach beyond their parent: they are tried even when it missed the clip.
        painter->translate(bounds.left(), bounds.top());
        // Children measure from this block's corner, so the clip moves with them: for a block at
        // (100, 50), a clip starting at (120, 60) reaches the children as one starting at (20,
        // 10).
        drawChildren(painter, clip.translated(-bounds.topLeft()));
        painter->translate(-bounds.left(), -bounds.top());
    }
    painter->setBrush(brush);
    painter->setPen(pen);
}

// Tries the ways to fill in order and stops at the first that applies: plain white for
// OutlineFillFlag, nothing for a transparent block, the printer's version, a part of the pattern,
// and last the cached whole picture, cut to the outline. It must run before the painter is moved
// to the block's corner, as bounds and clip are in the parent's coordinates.
void CTBlock::paintFill(QPainter *painter, const QRect &bounds, const QRect &clip)
{
    if (!m_outline)
        return;
    if (getFlags(OutlineFillFlag)) {
        painter->setBrush(Qt::white);
        m_outline->draw(painter);
        return;
    }
    if (isTransparent())
        return;
    // When printFill returns false it has drawn nothing, and the fill goes on as on the screen.
    if (PaintContext::printing() && printFill(painter, bounds, clip))
        return;
    if (paintFillPart(painter, bounds, clip))
        return;
    if (m_fillPixmap.isNull())
        updateFillPixmap();
    CTShapeOutline *outline = shapeOutline();
    // The picture is still null here when the fill has nothing to render, such as a picture fill
    // without its picture.
    if (m_fillPixmap.isNull() || !outline)
        return;
    // A plain rectangle the size of the fill cuts nothing away: no mask is made for it (a table
    // and each of its cells are filled anew on every change).
    const QRegion region = outline->region();
    if (region.rectCount() == 1 && region.boundingRect() == m_fillPixmap.rect()) {
        m_maskedFill = QPixmap();
        painter->drawPixmap(bounds.left(), bounds.top(), m_fillPixmap);
        return;
    }
    // The cut picture depends on the fill picture and on the outline's mask. A newly rendered
    // pixmap has a new cacheKey, so a change on either side shows in the pair and the cut is made
    // again; otherwise the last one is drawn as it is.
    const std::pair keys(m_fillPixmap.cacheKey(), outline->maskKey());
    if (m_maskedFill.isNull() || keys != m_maskedFillKeys) {
        m_maskedFill = outline->maskedPixmap(m_fillPixmap, 0, 0);
        m_maskedFillKeys = keys;
    }
    painter->drawPixmap(bounds.left(), bounds.top(), m_maskedFill);
}

// A pattern on a block far larger than what is painted (a table of many tall rows) is drawn
// for the part in sight only: the whole would take gigabytes, on every change of the block.
// Nor is a whole of a fair size made anew, after a change, for half of it or less (a table
// wider than its page): it is made when most of it is painted, and drawn from after.
bool CTBlock::paintFillPart(QPainter *painter, const QRect &bounds, const QRect &clip)
{
    // The limit is 4,194,304 pixels. A block of 1000 by 10000 is above it and is drawn in parts.
    // One of 1000 by 3000 is below it: with 1000 rows in sight, twice the painted area is 2
    // million against 3 million and the part is drawn; with 1600 rows it is 3.2 million and the
    // whole is made.
    constexpr qint64 largestWhole = 2048 * 2048;
    // The result tells paintFill whether the fill is dealt with; false sends it on to the whole
    // picture. That is the way for pictures and gradients, and for a null clip, which stands for
    // an unclipped painter.
    if (m_fill.kind != BlockFill::Pattern || !m_fill.pattern || clip.isNull())
        return false;
    CTShapeOutline *outline = shapeOutline();
    if (!outline)
        return false;
    QRect part = bounds & clip;
    if (painter->hasClipping())
        part &= painter->clipBoundingRect().toAlignedRect();
    const qint64 whole = qint64(bounds.width()) * bounds.height();
    if (whole <= largestWhole) {
        const qint64 painted = part.isEmpty() ? 0 : qint64(part.width()) * part.height();
        // A whole picture that exists is used however small the part, as drawing from it costs no
        // rendering.
        if (!m_fillPixmap.isNull() || painted * 2 > whole)
            return false;
    } else {
        // Nothing on this path draws from the whole pictures, so those still held are let go.
        m_fillPixmap = QPixmap();
        m_maskedFill = QPixmap();
    }
    // With nothing in sight the fill counts as done. Returning false would make paintFill render
    // the whole for nothing.
    if (part.isEmpty())
        return true;
    // The part now counts from the block's corner: for bounds at (100, 50), a part at (100, 650)
    // becomes (0, 600). The pattern is drawn over the full size of the block, shifted up by those
    // 600 rows, so its tiles meet those of parts painted at other times.
    part.translate(-bounds.topLeft());
    // The same pixels as the whole pattern's, cut to the part.
    QImage picture(part.size(), QImage::Format_RGB32);
    picture.fill(m_fill.pattern->bkgColor());
    {
        // The inner scope ends this painter before the image is turned into a pixmap.
        QPainter partPainter(&picture);
        partPainter.translate(-part.topLeft());
        m_fill.pattern->drawPattern(&partPainter, QRect(0, 0, bounds.width(), bounds.height()),
                                    true);
    }
    const QPixmap masked = outline->maskedPart(QPixmap::fromImage(picture), part);
    painter->drawPixmap(bounds.topLeft() + part.topLeft(), masked);
    return true;
}

// Returns true when the fill is printed or there is nothing to print, and false when the caller
// has to use the screen's way. The part is worked out first, so the sheet picture covers what
// shows and not the whole block.
bool CTBlock::printFill(QPainter *painter, const QRect &bounds, const QRect &clip)
{
    constexpr qint64 largestWhole = 2048 * 2048;
    // A null clip means no limit here, so the part starts as the whole block.
    QRect part = clip.isNull() ? bounds : bounds & clip;
    if (painter->hasClipping())
        part &= painter->clipBoundingRect().toAlignedRect();
    if (part.isEmpty())
        return true;
    const QImage *picture = m_fill.kind == BlockFill::Picture && m_fill.picture
            ? m_fill.picture->scaledPixmap(0, 0, false)
            : nullptr;
    if (m_fill.kind != BlockFill::Picture) {
        // A large pattern or gradient is not rendered whole just for the printer. A pattern then
        // goes on to paintFillPart; a gradient, which has no part drawing, is rendered whole by
        // paintFill.
        if (m_fillPixmap.isNull() && qint64(bounds.width()) * bounds.height() > largestWhole)
            return false;
        if (m_fillPixmap.isNull())
            updateFillPixmap();
        if (m_fillPixmap.isNull())
            return true;
    } else if (!picture || picture->isNull()) {
        return true;
    }
    // The part of the fill at the sheet's resolution: a picture stretched anew, a pattern or a
    // gradient with each of the screen's pixels made a square of the sheet's.
    const double factor = PrintedPicture::factor(painter);
    // Sizes are rounded up and are at least one pixel: a part 33 wide at a factor of 1.3 needs
    // 42.9 pixels and gets 43.
    QImage sheet(std::max(1, int(std::ceil(part.width() * factor))),
                 std::max(1, int(std::ceil(part.height() * factor))), QImage::Format_RGB32);
    // QImage is null when its memory could not be had; the screen's way is the fallback.
    if (sheet.isNull())
        return false;
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        // The scale comes from the rounded sheet size and not from the factor, 43 / 33 in the case
        // above, so that the part reaches the sheet's last column and row.
        p.scale(double(sheet.width()) / part.width(), double(sheet.height()) / part.height());
        // The fill starts at the block's corner, not the part's: for a part that begins 300 rows
        // down, it is drawn from -300, and the rows above fall outside the sheet.
        p.translate(bounds.topLeft() - part.topLeft());
        if (picture)
            p.drawImage(QRect(QPoint(0, 0), bounds.size()), *picture);
        else
            p.drawPixmap(0, 0, m_fillPixmap);
    }
    painter->save();
    // The sheet is a full rectangle, so the shape is cut by a clip. Intersecting keeps the clip
    // the painter came with, and save and restore confine the change to this fill.
    painter->setClipPath(outlinePath(m_outline.get()), Qt::IntersectClip);
    PrintedPicture::draw(painter, QRectF(part), sheet);
    painter->restore();
    return true;
}

void CTBlock::paintBorder(QPainter *painter)
{
    if (!m_outline)
        return;
    const Qt::PenStyle style = penStyleOf(m_border->penStyle());
    QPen pen(m_border->color(), m_border->width(), style);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (style != Qt::SolidLine && style != Qt::NoPen) {
        // At least one unit of the document wide, with flat ends: the pattern is measured in
        // the pen's width, and a printer's pixels are too small to show the dots of a pen one
        // device pixel wide; square ends would close the gaps between the dots.
        pen.setWidth(std::max(m_border->width(), 1));
        pen.setCapStyle(Qt::FlatCap);
    }
    painter->setPen(pen);
    // Without a brush the outline draws its line alone; a brush left set would paint over the
    // contents.
    painter->setBrush(Qt::NoBrush);
    m_outline->draw(painter);
}

// The base block has a fill and a border but nothing inside; this hook and the two for children
// are where derived blocks draw theirs.
void CTBlock::drawContents(QPainter *, const QRect &) { }

void CTBlock::drawChildren(QPainter *) { }

void CTBlock::drawChildren(QPainter *, const QRect &) { }

void CTBlock::repaint() { ViewHost::current()->repaintBlock(this); }

// rect is in the parent's coordinates, like boundingRect, not relative to the block's own corner.
void CTBlock::repaint(const QRect &rect)
{
    ViewHost::current()->repaintContents(mapRectToDocument(rect));
}

void CTBlock::draw(QPainter *painter, const QRect &clip) { paint(painter, clip); }

// Asks outwards to the page for a painter, then adds the corner of one parent after another on the
// way back. In a cell at (10, 5) of a frame at (100, 50), a child gets a painter moved by (110,
// 55). The block's own corner is left out, since its bounding rectangle already holds it. A null
// painter is passed back as null.
std::unique_ptr<QPainter> CTBlock::createPainter()
{
    if (CTTextBlock *parent = parentBlock()) {
        std::unique_ptr<QPainter> painter = parent->createPainter();
        if (painter)
            painter->translate(parent->boundingRect().topLeft());
        return painter;
    }
    return ViewHost::current()->pagePainter(parentPage());
}

// Applies the same moves as createPainter to a painter the caller already has. It stays moved on
// return, so the caller has to undo that where it matters.
QPainter *CTBlock::translatePainter(QPainter *painter) const
{
    QList<const CTBlock *> ancestors;
    for (const CTBlock *b = parentBlock(); b; b = b->parentBlock())
        ancestors.prepend(b);
    for (const CTBlock *b : std::as_const(ancestors))
        painter->translate(b->boundingRect().topLeft());
    return painter;
}

// Half the border lies outside the outline. With a border of 5, half is 2, so columns 10 to 109
// and a margin of 5 give 3 to 116.
QRect CTBlock::borderRect(int mx, int my) const
{
    const int h = m_border->width() / 2;
    const QRect r = boundingRect();
    return QRect(QPoint(r.left() - h - mx, r.top() - h - my),
                 QPoint(r.right() + h + mx, r.bottom() + h + my));
}

QRect CTBlock::documentBorderRect(int mx, int my) const
{
    return borderRect(mx, my).translated(parentOrigin());
}

QRect CTBlock::repaintArea() const { return documentBorderRect(5, 5); }

QRect CTBlock::mapRectToDocument(const QRect &rect) const
{
    return rect.translated(parentOrigin());
}

// ---------------------------------------------------------------------------------------------
// Virtual defaults

void CTBlock::relayout() { }

bool CTBlock::isTextBlock() const { return false; }

bool CTBlock::canResize() const { return true; }

bool CTBlock::canRotate() const { return true; }

bool CTBlock::canSkew() const { return true; }

bool CTBlock::isParametric() const { return m_outline && m_outline->isParametric(); }

// A curve is what remains when the outline is neither a plain rectangle nor parametric; a block
// without an outline is not one.
bool CTBlock::isCurve() const
{
    return m_outline && !m_outline->isRectShape() && !m_outline->isParametric();
}

bool CTBlock::isSelectable() const { return !isDefBlock(); }

bool CTBlock::setSize(int w, int h)
{
    if (m_outline)
        m_outline->setSize(w, h);
    return true;
}

bool CTBlock::resizeBy(int dw, int dh)
{
    if (!m_outline)
        return true;
    // The old rectangle is kept because a smaller block no longer covers it: the strip it gives up
    // has to be repainted to remove the old picture. Growth uncovers nothing, so no repaint is
    // asked for here.
    const QRect before = boundingRect();
    m_outline->resizeBy(dw, dh);
    if (dw < 0 || dh < 0)
        repaint(before);
    return true;
}

void CTBlock::moveTo(int x, int y)
{
    if (m_outline)
        m_outline->moveTo(QPoint(x, y));
}

// For changes of shape, place or content. It does what appearanceChanged does, and also judges
// anew whether the block reaches beyond its page and discards what the outline object worked out.
// The desktop flag, stamp and fill cache are brought up to date before the signal, so a slot that
// paints at once finds them current. emitChanged governs the signal alone; the document is told in
// either case.
void CTBlock::invalidate(bool emitChanged)
{
    // Table parts and cells live in their frame, however far a long table overhangs the page.
    if (kind() != KindTableCell && kind() != KindTable)
        updateDesktopState();
    markChanged();
    dropFillPixmap();
    if (emitChanged)
        emit signalChanged(this);
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlockChanged);
    if (CTShapeOutline *o = shapeOutline())
        o->invalidate();
}

// Returns false, with nothing invalidated, when the outline is not an autoshape or does not accept
// the state. assignOutline is the same step without the announcement.
bool CTBlock::restoreOutline(const CTAutoShape &state)
{
    if (!assignOutline(state))
        return false;
    invalidate(true);
    return true;
}

bool CTBlock::assignOutline(const CTAutoShape &state)
{
    auto *shape = dynamic_cast<CTAutoShape *>(m_outline.get());
    return shape && shape->assignState(state);
}

void CTBlock::markChanged()
{
    // One counter serves all blocks, so a stamp is not handed out twice, and a larger stamp means
    // a later change, even between different blocks.
    static quint64 lastStamp = 0;
    m_changeStamp = ++lastStamp;
}

// For changes of colour, border or fill that leave the outline as it is: the desktop state and the
// outline object's data stay valid and are not touched.
void CTBlock::appearanceChanged(bool emitChanged)
{
    markChanged();
    dropFillPixmap();
    if (emitChanged)
        emit signalChanged(this);
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlockChanged);
}

CTShapeOutline *CTBlock::shapeOutline() const { return m_outline ? m_outline->outline() : nullptr; }

void CTBlock::insertMenuItems(const QPoint &, QMenu *menu)
{
    // Ids go on from the entries already there: with three in the menu, Send Behind gets 4. The
    // order slots receive their id as the record argument, and since it starts at n + 1 it is not
    // zero even in an empty menu, so a move from the menu is recorded for undo.
    const int n = int(menu->actions().size());
    connect(addMenuItem(menu, QStringLiteral("Send Behind"), n + 1), &QAction::triggered, this,
            [this, n] { slotSendBack(n + 1); });
    connect(addMenuItem(menu, QStringLiteral("Bring Front"), n + 2), &QAction::triggered, this,
            [this, n] { slotBringForward(n + 2); });
    connect(addMenuItem(menu, QStringLiteral("Level Backward"), n + 3), &QAction::triggered, this,
            [this, n] { slotLevelBack(n + 3); });
    connect(addMenuItem(menu, QStringLiteral("Level Forward"), n + 4), &QAction::triggered, this,
            [this, n] { slotLevelForward(n + 4); });
    menu->addSeparator();
    QMenu *background = menu->addMenu(QStringLiteral("Background..."));
    connect(addMenuItem(background, QStringLiteral("Image"), n + 5), &QAction::triggered, this,
            &CTBlock::slotPicture);
    connect(addMenuItem(background, QStringLiteral("Pattern"), n + 6), &QAction::triggered, this,
            &CTBlock::slotPattern);
    connect(addMenuItem(background, QStringLiteral("Gradient"), n + 7), &QAction::triggered, this,
            &CTBlock::slotGradient);
    if (isParametric()) {
        menu->addSeparator();
        connect(addMenuItem(menu, QStringLiteral("Convert to curve"), n + 8), &QAction::triggered,
                this, &CTBlock::slotConvertToCurve);
    }
}

void CTBlock::activate() { }

void CTBlock::deactivate() { }

void CTBlock::keyPress(QKeyEvent *) { }

void CTBlock::keyRelease(QKeyEvent *) { }

void CTBlock::mouseMove(QMouseEvent *, int, int) { }

void CTBlock::mousePress(QMouseEvent *, int, int) { }

void CTBlock::mouseRelease(QMouseEvent *, int, int) { }

void CTBlock::mouseDoubleClick(QMouseEvent *, int, int) { }

// ---------------------------------------------------------------------------------------------
// Parts and values

void CTBlock::setOutline(std::unique_ptr<CTGShape> outline)
{
    m_outline = std::move(outline);
    if (m_outline) {
        m_outline->setOwner(this);
        ensureShapeOutline(m_outline.get());
    }
    // The layout panel tells text blocks apart by their outline.
    if (CTPage *p = page())
        p->noteBlocksChanged();
}

void CTBlock::setBorder(std::unique_ptr<Border> border)
{
    // A null border is ignored, because painting, measuring and writing use m_border without a
    // test.
    if (border)
        m_border = std::move(border);
}

// This and the three setters below overwrite the fill without releasing the old one or dropping
// the cached picture. The slots therefore make their undo record before the call and call
// appearanceChanged after it; replaceFill is the form that releases.
void CTBlock::setFill(const BlockFill &fill) { m_fill = fill; }

void CTBlock::setPictureFill(CTPixmap *picture)
{
    m_fill = BlockFill();
    m_fill.kind = BlockFill::Picture;
    m_fill.picture = picture;
}

void CTBlock::setPatternFill(CTPatternEdit *pattern)
{
    m_fill = BlockFill();
    m_fill.pattern = pattern;
}

void CTBlock::setGradientFill(CTGradientFieldEdit *gradient)
{
    m_fill = BlockFill();
    m_fill.kind = BlockFill::Gradient;
    m_fill.gradient = gradient;
}

CTPage *CTBlock::parentPage() const
{
    CTDocObject *p = m_parent.data();
    return p && p->kind() == KindPage ? static_cast<CTPage *>(p) : nullptr;
}

// A parent that is not a page is taken for a text block by a static cast, so m_parent may hold
// nothing else. With a parent set, exactly one of parentPage and parentBlock is not null.
CTTextBlock *CTBlock::parentBlock() const
{
    CTDocObject *p = m_parent.data();
    return p && p->kind() != KindPage ? static_cast<CTTextBlock *>(p) : nullptr;
}

CTPage *CTBlock::page() const
{
    // Pages hold the outermost blocks, so a nested block climbs to the one without a parent block
    // first. The result is null for a block not placed in a page.
    const CTBlock *outermost = this;
    while (CTTextBlock *parent = outermost->parentBlock())
        outermost = parent;
    return outermost->parentPage();
}

CTDocument *CTBlock::document() const
{
    CTPage *p = page();
    return p ? p->document() : nullptr;
}

void CTBlock::setParentPage(CTPage *page) { m_parent = page; }

void CTBlock::setParentBlock(CTTextBlock *parent) { m_parent = parent; }

void CTBlock::setFlags(int mask, bool on)
{
    if (on)
        m_flags |= mask;
    else
        m_flags &= ~mask;
}

// Right and down exclude each other: setting one clears the other in the same step.
void CTBlock::setRightResizable() { m_flags = (m_flags | RightResizableFlag) & ~DownResizableFlag; }

void CTBlock::setDownResizable() { m_flags = (m_flags | DownResizableFlag) & ~RightResizableFlag; }

void CTBlock::setNotResizable() { m_flags &= ~(RightResizableFlag | DownResizableFlag); }

// ---------------------------------------------------------------------------------------------
// Geometry

QRect CTBlock::boundingRect() const { return m_outline ? m_outline->boundingRect() : QRect(); }

bool CTBlock::contains(const QPoint &p) const { return m_outline && m_outline->contains(p); }

// Recurses through documentRect, which adds the parent's own origin. With a page at (20, 20) and a
// frame at (100, 50) on it, a block in the frame has the origin (120, 70); if it lies at (10, 5),
// it is at (130, 75) in the document. A block without a parent counts from (0, 0).
QPoint CTBlock::parentOrigin() const
{
    if (CTTextBlock *parent = parentBlock())
        return parent->documentRect().topLeft();
    if (CTPage *p = parentPage())
        return p->rect().topLeft();
    return QPoint();
}

QRect CTBlock::documentRect() const { return boundingRect().translated(parentOrigin()); }

QPoint CTBlock::mapToDocument(int x, int y) const { return QPoint(x, y) + parentOrigin(); }

std::unique_ptr<CTGShape> CTBlock::documentShape() const
{
    if (!m_outline)
        return nullptr;
    // The caller owns the copy, and moving it into document coordinates leaves the block's own
    // outline alone.
    std::unique_ptr<CTGShape> copy = m_outline->clone(false);
    const QPoint origin = parentOrigin();
    copy->moveBy(origin.x(), origin.y());
    return copy;
}

CTBlock *CTBlock::nextBlock()
{
    if (CTTextBlock *parent = parentBlock()) {
        const QList<CTBlock *> &children = parent->children();
        const qsizetype i = children.indexOf(this);
        if (i < 0)
            return nullptr;
        // Siblings form a ring: after the last comes the first, and a single child is its own
        // successor.
        return children.at((i + 1) % children.size());
    }
    CTPage *p = parentPage();
    return p ? p->nextBlock(this) : nullptr;
}

bool CTBlock::isAncestorOf(const CTBlock *block) const
{
    // The walk starts at the parent, so a block does not count as its own ancestor.
    for (const CTBlock *b = block ? block->parentBlock() : nullptr; b; b = b->parentBlock()) {
        if (b == this)
            return true;
    }
    return false;
}

bool CTBlock::hasDesktopAncestor() const
{
    for (const CTBlock *b = parentBlock(); b; b = b->parentBlock()) {
        if (b->isDesktopBlock())
            return true;
    }
    return false;
}

// Keeps DesktopFlag and the document's record of it in step with the block's place; the document
// is told when the flag turns, not on every check. Under a parent that carries the flag nothing is
// judged, because that parent is painted with all it carries.
void CTBlock::updateDesktopState()
{
    if (isDefBlock() || hasDesktopAncestor())
        return;
    CTPage *p = page();
    CTDocument *doc = p ? p->document() : nullptr;
    if (!p || !m_outline)
        return;
    // The whole rectangle has to lie inside. On a page 600 wide that starts at 0, a block whose
    // last column is 599 is inside, and one that reaches 600 is not.
    const bool inside = p->rect().contains(documentRect());
    if (isDesktopBlock() && inside) {
        setFlags(DesktopFlag, false);
        if (doc)
            doc->setBlockOnDesktop(this, false);
    } else if (!isDesktopBlock() && !inside) {
        setFlags(DesktopFlag, true);
        if (doc)
            doc->setBlockOnDesktop(this, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CTBlock::moveBy(int dx, int dy)
{
    if (m_outline)
        m_outline->moveBy(dx, dy);
}

void CTBlock::moveCenter(QPoint p)
{
    // p is an offset added to the present centre, not the new centre itself.
    if (m_outline)
        m_outline->setCenter(m_outline->center() + p);
}

void CTBlock::rotate(QPoint center, double angle)
{
    // The centre comes in document coordinates, while the outline is kept in the parent's.
    if (m_outline)
        m_outline->rotate(center - parentOrigin(), angle);
}

void CTBlock::resize(CTPrlgramm frame, double sx, double sy)
{
    if (!m_outline)
        return;
    // The frame comes in document coordinates and is moved into the parent's. It was passed by
    // value, so the caller's frame stays where it is.
    const QPoint origin = parentOrigin();
    frame.moveBy(-origin.x(), -origin.y());
    m_outline->resize(frame, sx, sy);
}

void CTBlock::skew(CTPrlgramm frame, double sx, double sy)
{
    if (!m_outline)
        return;
    const QPoint origin = parentOrigin();
    frame.moveBy(-origin.x(), -origin.y());
    m_outline->skew(frame, sx, sy);
}

// ---------------------------------------------------------------------------------------------
// Parents

QPoint CTBlock::containerOrigin() const
{
    if (CTTextBlock *parent = parentBlock())
        return parent->documentRect().topLeft();
    CTPage *p = parentPage();
    return p ? p->rect().topLeft() : QPoint();
}

void CTBlock::leaveContainer(const QPoint &newOrigin)
{
    // The block keeps its place in the document: its outline moves against the origins.
    const QPoint offset = newOrigin - containerOrigin();
    // A block at (10, 10) on a page at (0, 0) that goes into a frame at (100, 50) moves to (-90,
    // -40), which is the same spot in the document. The origin of the old container goes into
    // this, so m_parent has to be unchanged here; the callers set the new parent afterwards.
    moveBy(-offset.x(), -offset.y());
    if (CTTextBlock *parent = parentBlock())
        parent->takeChild(this, false);
    else if (CTPage *page = parentPage())
        page->takeBlock(this);
}

// With internal set, no undo is recorded and the block is not put into the page's list; both are
// then the caller's part.
void CTBlock::moveToPage(CTPage *page, bool internal)
{
    if (!page)
        return;
    // The record comes before the first change, while isChild() and the parent still describe the
    // place the block is leaving.
    if (!internal)
        new CTBlockUndo(true, "Change parent", this,
                        isChild() ? CTBlockUndo::BlockToPage : CTBlockUndo::PageToPage);
    leaveContainer(page->rect().topLeft());
    m_parent = page;
    setFlags(ChildFlag, false);
    // Judged on the way, against the old parent; the new one decides.
    updateDesktopState();
    if (!internal)
        page->insertBlock(this, true);
    repaint();
}

// Mirrors moveToPage. parent must not be this block or lie within it, since the walks up the
// parent chain would then not end; isAncestorOf can tell.
void CTBlock::moveIntoBlock(CTTextBlock *parent, bool internal)
{
    if (!parent)
        return;
    if (!internal)
        new CTBlockUndo(true, "Change parent", this,
                        isChild() ? CTBlockUndo::BlockToBlock : CTBlockUndo::PageToBlock);
    leaveContainer(parent->documentRect().topLeft());
    m_parent = parent;
    setFlags(ChildFlag, true);
    updateDesktopState();
    if (!internal)
        parent->addChild(this);
    repaint();
}

// ---------------------------------------------------------------------------------------------
// Border, background and fill

void CTBlock::applyBorderColor()
{
    if (CTDocument *doc = document())
        m_border->color() = doc->color(1);
    appearanceChanged(true);
    repaint();
}

void CTBlock::setBorderWidth(int width)
{
    m_border->width() = width;
    appearanceChanged(false);
    repaint();
}

void CTBlock::setBorderStyle(int style)
{
    m_border->setPenStyle(style);
    appearanceChanged(false);
    repaint();
}

void CTBlock::applyBackgroundColor()
{
    CTDocument *doc = document();
    if (!doc)
        return;
    const QColor color = doc->color(2);
    // Transparency follows the document's colour here. setBackgroundColor leaves the flag alone,
    // so other callers have to set it themselves.
    setFlags(TransparentFlag, isNoColor(color));
    setBackgroundColor(color);
}

void CTBlock::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    // A pattern paints its own background and holds its own copy of the colour; without this the
    // fill would be rendered with the old one.
    if (m_fill.kind == BlockFill::Pattern && m_fill.pattern)
        m_fill.pattern->setBkgColor(color);
    dropFillPixmap();
    appearanceChanged(true);
    repaint();
}

// Renders the fill at the block's present size, so the cached picture has to be dropped when the
// size changes. A fill without its picture, pattern or gradient leaves the cache as it was, and
// callers check for null.
void CTBlock::updateFillPixmap()
{
    const QRect r = boundingRect();
    const int w = r.width();
    const int h = r.height();
    switch (m_fill.kind) {
    case BlockFill::Picture: {
        const QImage *picture
                = m_fill.picture ? m_fill.picture->scaledPixmap(0, 0, false) : nullptr;
        if (!picture || picture->isNull())
            return;
        // Stretched to the bounding rectangle, the aspect ratio not kept.
        m_fillPixmap = QPixmap::fromImage(
                picture->scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        break;
    }
    case BlockFill::Pattern:
        if (m_fill.pattern)
            m_fillPixmap = QPixmap::fromImage(m_fill.pattern->pixmap(w, h));
        break;
    case BlockFill::Gradient:
        if (m_fill.gradient)
            m_fillPixmap = QPixmap::fromImage(m_fill.gradient->pixmap(w, h));
        break;
    default:
        break;
    }
}

void CTBlock::slotPicture()
{
    if (CTPixmap *picture = CTPixmap::insertFromLibrary()) {
        // Recorded before the setter overwrites m_fill, while the block still holds the old fill.
        new CTBlockUndo(true, "Undo Picture", this, CTBlockUndo::PictureFill);
        setPictureFill(picture);
    }
    appearanceChanged(true);
    repaint();
}

void CTBlock::slotPattern()
{
    // The editor starts from the present pattern, or from null when the block has another kind of
    // fill. It hands back a new object, which release() passes to the block; null means no new
    // pattern, and the fill stays.
    const CTPatternEdit *start = m_fill.kind == BlockFill::Pattern ? m_fill.pattern : nullptr;
    if (std::unique_ptr<CTPatternEdit> edited = EditorHost::current()->editPattern(start)) {
        new CTBlockUndo(true, "Undo Pattern", this, CTBlockUndo::PatternFill);
        setPatternFill(edited.release());
    }
    appearanceChanged(true);
    repaint();
}

void CTBlock::slotGradient()
{
    const CTGradientFieldEdit *start
            = m_fill.kind == BlockFill::Gradient ? m_fill.gradient : nullptr;
    if (std::unique_ptr<CTGradientFieldEdit> edited = EditorHost::current()->editGradient(start)) {
        new CTBlockUndo(true, "Undo Gradient", this, CTBlockUndo::GradientFill);
        setGradientFill(edited.release());
    }
    appearanceChanged(true);
    repaint();
}

void CTBlock::slotConvertToCurve()
{
    convertToCurve(this);
    dropFillPixmap();
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlockChanged);
    repaint();
}

// ---------------------------------------------------------------------------------------------
// Painting order

void CTBlock::reorder(int to)
{
    if (CTTextBlock *parent = parentBlock()) {
        // Later children are painted over earlier ones, so the index is the height in the stack.
        parent->moveChild(parent->childIndex(this), to);
    } else if (CTPage *p = parentPage(); p && p->contains(this)) {
        p->takeBlock(this);
        // Past the end means on top, which lets slotBringForward pass INT_MAX without counting.
        // The page test above keeps a block the page does not list from being inserted.
        if (to >= p->blockCount())
            p->insertBlock(this, true);
        else
            p->insertBlockAt(this, to);
    }
    dropFillPixmap();
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlockChanged);
    // Wherever it overlaps its neighbours the picture changes: shown at once, from any caller.
    ViewHost::current()->repaintContents(areaWithChildren(this));
}

// A record of zero moves the block without an undo entry; the menu passes an id above zero. The
// entry is made before the move, while the old place can still be read.
void CTBlock::slotSendBack(int record)
{
    if (record)
        new CTBlockUndo(true, "Send Back", this, CTBlockUndo::SendBack);
    // On a page the lowest place to go is 1, so what lies at 0 stays at the bottom; among the
    // children of a text block it is 0.
    reorder(parentBlock() ? 0 : 1);
}

void CTBlock::slotBringForward(int record)
{
    if (record)
        new CTBlockUndo(true, "Bring Forward", this, CTBlockUndo::BringForward);
    if (CTTextBlock *parent = parentBlock())
        reorder(int(parent->children().size()) - 1);
    else
        reorder(INT_MAX);
}

void CTBlock::slotLevelBack(int record)
{
    const int first = parentBlock() ? 0 : 1;
    int index = -1;
    if (CTTextBlock *parent = parentBlock())
        index = parent->childIndex(this);
    else if (CTPage *p = parentPage())
        index = p->blockIndex(this) - 1;
    // Also covers -1, a block without a place. Leaving before the record is made keeps moves that
    // change nothing out of the undo list.
    if (index <= first)
        return;
    if (record)
        new CTBlockUndo(true, "Level Back", this, CTBlockUndo::LevelBack);
    reorder(index - 1);
}

void CTBlock::slotLevelForward(int record)
{
    int index = -1;
    int last = -1;
    if (CTTextBlock *parent = parentBlock()) {
        index = parent->childIndex(this);
        last = int(parent->children().size()) - 1;
    } else if (CTPage *p = parentPage()) {
        index = p->blockIndex(this) - 1;
        last = p->blockCount() - 1;
    }
    // The topmost block stays, without an undo entry. With four blocks on a page last is 3, so
    // index 2 may still go to 3, which reorder treats as the end because three remain once the
    // block is out.
    if (index < 0 || index >= last)
        return;
    if (record)
        new CTBlockUndo(true, "Level Forward", this, CTBlockUndo::LevelForward);
    reorder(index + 1);
}

// ---------------------------------------------------------------------------------------------
// Storage shared by the block elements

bool CTBlock::readCommonChild(CTOpen *reader, const QString &name)
{
    if (name == QLatin1String("RectShape") || name == QLatin1String("Shape")) {
        std::unique_ptr<CTGShape> shape;
        if (name == QLatin1String("RectShape"))
            shape = std::make_unique<CTRectShape>();
        else
            shape = std::make_unique<CTShape>();
        shape->readXml(reader, true);
        setOutline(std::move(shape));
    } else if (name == QLatin1String("AutoShape")) {
        // When no shape can be made from the element, the block keeps its outline, and the element
        // still counts as read.
        if (std::unique_ptr<CTAutoShape> shape = readAutoShape(reader))
            setOutline(std::move(shape));
    } else if (name == QLatin1String("Border")) {
        auto border = std::make_unique<Border>();
        border->readXml(reader);
        m_border = std::move(border);
    } else if (name == QLatin1String("Picture")) {
        BlockFill fill;
        fill.kind = BlockFill::Picture;
        fill.picture = CTPixmap::findResource(reader);
        replaceFill(fill);
    } else if (name == QLatin1String("Pattern")) {
        BlockFill fill;
        fill.pattern = new CTPatternEdit;
        fill.pattern->readXml(reader);
        replaceFill(fill);
    } else if (name == QLatin1String("GradientField")) {
        BlockFill fill;
        fill.kind = BlockFill::Gradient;
        fill.gradient = new CTGradientFieldEdit;
        fill.gradient->readXml(reader);
        replaceFill(fill);
    } else {
        return false;
    }
    return true;
}

void CTBlock::readBackgroundColor(const QString &name)
{
    QColor background = Border::colorFromName(name);
    // The flag has to be set before this call. The colour keeps its red, green and blue and gets
    // alpha 0, so the stored colour agrees with the flag.
    if (isTransparent())
        background.setAlpha(0);
    storeBackgroundColor(background);
}

// Fills the reader's tree from packed lines. With whole set, an incomplete payload is refused
// before the parser is touched; otherwise what could be unpacked is parsed. The DTD has to be
// loaded before the parsing, and the result tells whether the tree holds at least one element.
bool CTBlock::parsePayload(CTOpen &reader, const QString &payload, bool whole)
{
    bool complete = false;
    QStringList lines = CTTextBlock::unpackLines(payload, &complete);
    if ((whole && !complete) || !reader.parser()->dtd()->load(Paths::dtdFile()))
        return false;
    // The lines come without the line feeds a file's lines end in; the readers of a text
    // element join its lines with them, and a line break in a text is one of them.
    for (QString &line : lines)
        line += QLatin1Char('\n');
    // Parse errors do not stop the reading: what was parsed is read.
    reader.parser()->splitTags(lines);
    reader.parser()->parse(lines);
    return reader.tree()->first() != nullptr;
}

// Takes over what fill points to. The old fill is released before it is overwritten, as its
// pointers would be lost afterwards, and the cached picture goes with it.
void CTBlock::replaceFill(const BlockFill &fill)
{
    // Reading replaces the fill the constructor made; nothing else holds that one.
    releaseFill(m_fill);
    m_fill = fill;
    dropFillPixmap();
}

// Writes the parts that readCommonChild reads back: outline, border and the one fill in use. A
// pattern or gradient that is null writes no element.
void CTBlock::writeCommonChildren(CTXmlWriter &writer) const
{
    if (m_outline)
        m_outline->writeXml(&writer);
    m_border->writeXml(&writer);
    switch (m_fill.kind) {
    case BlockFill::Picture:
        CTPixmap::writeReferenceXml(m_fill.picture, &writer, false);
        break;
    case BlockFill::Pattern:
        if (m_fill.pattern)
            m_fill.pattern->writeXml(&writer);
        break;
    case BlockFill::Gradient:
        if (m_fill.gradient)
            m_fill.gradient->writeXml(&writer);
        break;
    default:
        break;
    }
}
