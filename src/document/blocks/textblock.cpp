#include "document/blocks/textblock.h"

#include "document/blocks/blockundo.h"
#include "document/blocks/border.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblockundo.h"
#include "document/clipboardentries.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/fills/fillxml.h"
#include "document/itemlist.h"
#include "document/layouthost.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/paths.h"
#include "document/texteditinghost.h"
#include "document/xml/dtd.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/gshape.h"
#include "geometry/rectshape.h"
#include "text/layout/textpainter.h"
#include "text/model/textcontainer.h"

#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPointer>

// What a paste collects while its blocks read themselves: the identifiers the payload stored
// with the ones the blocks got instead, and the chains the payload carries.
struct CTTextBlock::PasteContext
{
    QHash<unsigned int, unsigned int> ids;
    // A block read may end before the links are made (a table part left empty): it leaves
    // these with its end.
    QList<QPointer<CTTextBlock>> blocks;
    QList<QPointer<CTTextBlock>> heads;
};

CTTextBlock::PasteContext *CTTextBlock::s_paste = nullptr;

namespace {

bool isTableKind(const CTDocObject *object)
{
    return object->kind() == CTDocObject::KindTableCell || object->kind() == CTDocObject::KindTable;
}

CTTextBlock *textBlockOf(CTDocObject *object)
{
    if (!object)
        return nullptr;
    const int k = object->kind();
    const bool text = k == CTDocObject::KindTextBlock || k == CTDocObject::KindTableCell
            || k == CTDocObject::KindTable;
    return text ? static_cast<CTTextBlock *>(object) : nullptr;
}

TextEditingHost *wordProcessor() { return TextEditingHost::current(); }

} // namespace

CTTextBlock::CTTextBlock(int flags) : CTBlock(flags)
{
    setKind(KindTextBlock);
    setTextContainer(nullptr);
}

CTTextBlock::CTTextBlock(CTPage *page, int flags) : CTBlock(page, flags) { setKind(KindTextBlock); }

CTTextBlock::CTTextBlock(CTTextBlock *parent, int flags) : CTBlock(parent, flags)
{
    setKind(KindTextBlock);
    if (parent)
        parent->addChild(this);
}

CTTextBlock::CTTextBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags)
    : CTBlock(std::move(outline), page, flags)
{
    setKind(KindTextBlock);
    setTextContainer(nullptr);
}

CTTextBlock::CTTextBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags)
    : CTBlock(std::move(outline), parent, flags), m_columnGap(2)
{
    setKind(KindTextBlock);
    setTextContainer(nullptr);
    if (parent)
        parent->addChild(this);
}

CTTextBlock::~CTTextBlock()
{
    // Off the chain's count of waiting blocks.
    assignWrapState(-2);
    qDeleteAll(m_children);
    m_children.clear();
    m_lines.clear();
    // A block going while still linked leaves its chain, so that no layout reaches it later.
    if (m_prev || m_next) {
        const auto [prev, next] = takeOutOfChain();
        if (!prev && next)
            next->resetFlowState();
    }
}

// ---------------------------------------------------------------------------------------------
// Text and layout state

void CTTextBlock::assignWrapState(int state)
{
    const bool waited = m_wrapState >= 0;
    m_wrapState = state;
    if (m_container && waited != (state >= 0))
        m_container->m_waitingBlocks += waited ? -1 : 1;
}

void CTTextBlock::assignContainer(std::shared_ptr<CTTextContainer> container)
{
    const bool waiting = m_wrapState >= 0;
    if (waiting && m_container)
        --m_container->m_waitingBlocks;
    m_container = std::move(container);
    if (waiting && m_container)
        ++m_container->m_waitingBlocks;
}

void CTTextBlock::setTextContainer(std::shared_ptr<CTTextContainer> container)
{
    if (!container)
        container = std::make_shared<CTTextContainer>(this, true);
    assignContainer(std::move(container));
    Paragraph *first = m_container->paragraphs().first();
    if (!first)
        return;
    m_flowState.paragraph = first;
    Titbit *run = first->titbits().first();
    m_flowState.titbit = run;
    m_flowState.word = first->words().first();
    if (run) {
        if (run->text.isEmpty())
            m_flowState.charInRun = 0;
        assignWrapState(0);
    }
}

void CTTextBlock::resetFlowState()
{
    m_flowState = CTTextFlowState();
    if (Paragraph *first = m_container ? m_container->paragraphs().first() : nullptr) {
        m_flowState.paragraph = first;
        m_flowState.titbit = first->titbits().first();
        m_flowState.word = first->words().first();
    }
}

CTLinkedList<Paragraph> *CTTextBlock::paragraphs() const
{
    return m_container ? &m_container->paragraphs() : nullptr;
}

int CTTextBlock::textBottom() const
{
    if (m_lines.isEmpty())
        return 0;
    const CTTextLine &last = m_lines.last();
    return last.y + last.ascent + last.descent + 1;
}

void CTTextBlock::rewrap(int arg, int mode) { LayoutHost::current()->wrap(this, arg, mode); }

int CTTextBlock::setWrapState(int state, int mode)
{
    const int previous = m_wrapState;
    if (state == -2 && previous != -2) {
        assignWrapState(-2);
        m_flowState.word = nullptr;
        if (CTDocument *doc = document())
            doc->slotWrapped(this);
    }
    if (mode == 0 || mode == 1 || mode == 2)
        assignWrapState(state);
    // Along the chain one block at a time: a chain may be as long as the document.
    if (mode == 0 || mode == 2) {
        for (CTTextBlock *b = m_next; b; b = b->m_next)
            b->setWrapState(state, 1);
    }
    return previous;
}

CTTextBlock *CTTextBlock::nextLinked(bool skipEmpty) const
{
    CTTextBlock *b = m_next;
    while (skipEmpty && b && b->m_wrapState == -2)
        b = b->m_next;
    return b;
}

CTTextBlock *CTTextBlock::prevLinked(bool skipEmpty) const
{
    CTTextBlock *b = m_prev;
    while (skipEmpty && b && b->m_wrapState == -2)
        b = b->m_prev;
    return b;
}

void CTTextBlock::setMargin(int i, int value)
{
    if (i >= 0 && i < 4)
        m_margins[i] = value;
}

// ---------------------------------------------------------------------------------------------
// Chains

std::pair<CTTextBlock *, CTTextBlock *> CTTextBlock::takeOutOfChain()
{
    CTTextBlock *prev = m_prev;
    CTTextBlock *next = m_next;
    if (!prev && next) {
        if (m_container)
            m_container->setFirstBlock(next);
        next->m_prev = nullptr;
    } else if (prev && next) {
        next->m_prev = prev;
        prev->m_next = next;
    } else if (prev) {
        if (m_container)
            m_container->setLastBlock(prev);
        prev->m_next = nullptr;
    }
    m_prev = nullptr;
    m_next = nullptr;
    return {prev, next};
}

void CTTextBlock::splice(CTTextBlock *other, CTTextBlock *prev, CTTextBlock *next)
{
    if (!m_container)
        setTextContainer(nullptr);
    other->assignContainer(m_container);
    other->m_prev = prev;
    other->m_next = next;
    if (prev)
        prev->m_next = other;
    else
        m_container->setFirstBlock(other);
    if (next)
        next->m_prev = other;
    else
        m_container->setLastBlock(other);
}

bool CTTextBlock::canLinkTo(CTBlock *target) const
{
    if (!target || !target->isTextBlock() || target->isDefBlock() || target == this)
        return false;
    // A table's parts and cells flow by their table: a link into them left a chain that no
    // layout could end.
    const auto inTable
            = [](const CTBlock *b) { return b->kind() == KindTable || b->kind() == KindTableCell; };
    if (inTable(target) || inTable(this))
        return false;
    const auto *text = static_cast<const CTTextBlock *>(target);
    return m_linkAfter ? text->m_next != this : text->m_prev != this;
}

void CTTextBlock::linkTo(CTTextBlock *target)
{
    TextEditingHost::endEditingIn(this);
    // The record links: it keeps the text the block brings into the chain.
    if (m_linkAfter)
        (new CTTextBlockUndo(true, "Link after...", this, target, CTTextBlockUndo::LinkAfter))
                ->link();
    else
        (new CTTextBlockUndo(true, "Link before...", this, target, CTTextBlockUndo::LinkBefore))
                ->link();
    target->repaint();
    repaint();
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
}

void CTTextBlock::insertAfter(CTTextBlock *other)
{
    if (CTTextBlock *next = m_next) {
        if (other != next) {
            other->unlink(true);
            next->splice(other, next->m_prev, next);
            other->setWrapState(0, 0);
            other->rewrap(0, 0);
        }
        for (CTTextBlock *b = next; b; b = b->m_next)
            b->repaint();
    } else if (other != this) {
        other->unlink(true);
        splice(other, m_container ? m_container->lastBlock() : this, nullptr);
        other->rewrap(0, 0);
    }
}

void CTTextBlock::insertBefore(CTTextBlock *other, bool layout)
{
    if (other == this)
        return;
    other->unlink(true);
    splice(other, m_prev, this);
    other->setWrapState(0, 0);
    if (layout)
        other->rewrap(0, 0);
}

void CTTextBlock::appendToChain(CTTextBlock *other, bool layout)
{
    if (other == this)
        return;
    other->unlink(true);
    splice(other, m_container ? m_container->lastBlock() : this, nullptr);
    if (layout)
        other->rewrap(0, 0);
}

void CTTextBlock::unlink(bool dropLone)
{
    // The block leaves its chain's text, or drops it (as undoing a link does): a caret there
    // would stand in paragraphs it no longer holds, or in freed ones.
    if (m_prev || m_next || dropLone)
        TextEditingHost::endEditingIn(this);
    if (!m_prev && !m_next) {
        if (dropLone) {
            // The flow state points into the dropped text: keeping it would lay out freed
            // paragraphs when the block later follows another in a chain.
            assignContainer(nullptr);
            m_flowState = CTTextFlowState();
            assignWrapState(-2);
        }
        return;
    }
    const auto [prev, next] = takeOutOfChain();
    if (!prev) {
        next->resetFlowState();
        next->rewrap(0, 3);
    } else if (next) {
        next->rewrap(0, 0);
    } else {
        // The chain now ends a block earlier: its new last block takes on what this one held,
        // a table's last rows reaching below it. Laid out from the chain's first block: a block
        // never laid out since it was linked still starts where its own old text began.
        prev->setWrapState(0, 1);
        prev->rewrap(0, 2);
    }
}

void CTTextBlock::detach(bool layout)
{
    unlink(false);
    setTextContainer(nullptr);
    if (layout)
        rewrap(0, 0);
}

void CTTextBlock::resolveNextLink()
{
    // Laying a block out may end a table part, this block or the one just linked among them:
    // the chain ends with it.
    const QPointer<CTTextBlock> self = this;
    QPointer<CTTextBlock> tail = this;
    CTItemList *items = CTItemList::current();
    while (tail && tail->m_nextId != 0 && items) {
        const QPointer<CTTextBlock> b = textBlockOf(items->find(tail->m_nextId));
        // A NextID naming nothing, a block of this chain (itself included) ends the chain.
        const bool inChain = b && m_container && b->m_container == m_container
                && (b->m_prev || m_container->firstBlock() == b);
        if (!b || inChain)
            break;
        b->unlink(true);
        if (!self || !b)
            return;
        splice(b, m_container->lastBlock(), nullptr);
        tail = b;
        b->rewrap(0, 0);
        if (!self)
            return;
    }
    if (tail)
        tail->rewrap(0, 0);
}

void CTTextBlock::splitChainAfter()
{
    CTTextBlock *next = m_next;
    if (!next || !m_container)
        return;
    CTTextBlock *oldLast = m_container->lastBlock();
    m_next = nullptr;
    next->m_prev = nullptr;
    m_container->setLastBlock(this);
    next->setTextContainer(nullptr);
    for (CTTextBlock *b = next->m_next; b; b = b->m_next)
        b->setTextContainer(next->m_container);
    next->m_container->setLastBlock(oldLast);
}

void CTTextBlock::joinChain(CTTextBlock *head)
{
    CTTextBlock *last = m_container ? m_container->lastBlock() : nullptr;
    if (!head || !last || head->m_prev || head->m_container == m_container)
        return;
    // The other container goes when its last block leaves it, not before.
    const std::shared_ptr<CTTextContainer> other = head->m_container;
    last->m_next = head;
    head->m_prev = last;
    for (CTTextBlock *b = head; b; b = b->m_next) {
        b->setTextContainer(m_container);
        m_container->setLastBlock(b);
    }
}

// ---------------------------------------------------------------------------------------------
// Children

void CTTextBlock::addChild(CTBlock *child) { insertChild(int(m_children.size()), child); }

void CTTextBlock::insertChild(int index, CTBlock *child)
{
    if (!child || m_children.contains(child))
        return;
    CTPage *p = page();
    CTDocument *doc = p ? p->document() : nullptr;
    if (child->isDesktopBlock() && doc)
        doc->setBlockOnDesktop(child, true);
    m_children.insert(qBound(0, index, int(m_children.size())), child);
    child->setParentBlock(this);
    if (p) {
        p->noteChildBlocks();
        p->noteBlocksChanged();
    }
    if (!doc)
        return;
    if (child->kind() == KindTableCell)
        doc->setModified(true);
    else
        doc->documentChanged(CTDocument::BlocksChanged);
}

void CTTextBlock::takeChild(CTBlock *child, bool reportDesktop)
{
    if (!m_children.contains(child))
        return;
    CTDocument *doc = document();
    if (reportDesktop && child->isDesktopBlock() && doc)
        doc->setBlockOnDesktop(child, false);
    CTPage *p = page();
    // The notice goes out before the child leaves; the page is marked on both sides of it, so
    // a reader answering the notice still learns of the state after it.
    if (p)
        p->noteBlocksChanged();
    if (doc)
        doc->documentChanged(CTDocument::BlocksChanged);
    m_children.removeOne(child);
    if (p)
        p->noteBlocksChanged();
}

void CTTextBlock::removeChild(CTBlock *child, bool newFrame, bool record)
{
    if (!child || !m_children.contains(child))
        return;
    // A removal with undo is a deletion: editing in the child ends, as on the page.
    if (record)
        TextEditingHost::endEditingIn(child);
    if (record && !isTableKind(child)) {
        new CTBlockUndo(newFrame, "Remove Child", child, CTBlockUndo::Remove);
        CTTextBlock *text = child->isTextBlock() ? static_cast<CTTextBlock *>(child) : nullptr;
        if (text && (text->m_prev || text->m_next)) {
            // Recorded, so that undoing the removal puts the child back into its chain.
            new CTTextBlockUndo(false, "Unlink", text, nullptr, CTTextBlockUndo::Unlink);
            text->detach(true);
        }
    }
    takeChild(child, true);
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
}

int CTTextBlock::childIndex(const CTBlock *child) const { return int(m_children.indexOf(child)); }

void CTTextBlock::moveChild(int from, int to)
{
    const int last = int(m_children.size()) - 1;
    if (from < 0 || from > last)
        return;
    m_children.move(from, qBound(0, to, last));
    if (CTPage *p = page())
        p->noteBlocksChanged();
}

// ---------------------------------------------------------------------------------------------
// Painting and geometry

namespace {

// Layout programs' sign for text that runs on past the chain's last block: a small red box
// with a plus inside the block's bottom-right corner, on screen only.
void drawOverflowMark(QPainter *painter, const QRect &block)
{
    constexpr int side = 10;
    const QRect box(block.right() - side - 1, block.bottom() - side - 1, side, side);
    painter->save();
    painter->setPen(QPen(Qt::red, 1));
    painter->setBrush(Qt::white);
    painter->drawRect(box);
    const QPoint c = box.center();
    painter->drawLine(c.x(), box.top() + 2, c.x(), box.bottom() - 2);
    painter->drawLine(box.left() + 2, c.y(), box.right() - 2, c.y());
    painter->restore();
}

// A table part reaching out past the block's right edge: no frame takes its width in, and the
// sheet cuts it off there. Likewise past its bottom: a row taller than any block of the chain
// is cut at the bottom of the block it stands in, wherever the chain goes on.
bool holdsCutTable(const CTTextBlock *block)
{
    const QSize size = block->boundingRect().size();
    for (const CTBlock *child : block->children()) {
        if (child->kind() != CTDocObject::KindTable || !child->isVisible())
            continue;
        const QRect part = child->boundingRect();
        if (part.right() >= size.width() || part.bottom() >= size.height())
            return true;
    }
    return false;
}

// With the contents, and again over the block's children: the rows of a table that runs on past
// the chain's end reach down to the block's bottom, where the mark stands, and a table too wide
// for the block covers its corner.
void drawOverflow(QPainter *painter, CTTextBlock *block)
{
    if (PaintContext::printing())
        return;
    if (block->cutsOffContents())
        drawOverflowMark(painter, QRect(QPoint(0, 0), block->boundingRect().size()));
}

} // namespace

bool CTTextBlock::cutsOffContents() const
{
    const CTTextContainer *chain = textContainer();
    return (chain && chain->lastBlock() == this && chain->overflows()) || holdsCutTable(this);
}

void CTTextBlock::drawContents(QPainter *painter, const QRect &rect)
{
    CTTextPainter *textPainter = CTTextPainter::instance();
    if (m_wrapState != -2 && textPainter) {
        textPainter->setBlock(this, m_wrapState);
        textPainter->paintBlock(painter, this, m_wrapState, 0);
    }
    if (PaintContext::printing())
        return;
    const QRect bounds = boundingRect();
    drawOverflow(painter, this);
    if (TextEditingHost *wp = wordProcessor())
        wp->drawSelection(this, painter, rect.intersected(bounds).translated(-bounds.topLeft()));
}

void CTTextBlock::drawChildren(QPainter *painter)
{
    for (CTBlock *child : std::as_const(m_children))
        child->paint(painter);
    if (!m_children.isEmpty())
        drawOverflow(painter, this);
}

void CTTextBlock::drawChildren(QPainter *painter, const QRect &clip)
{
    for (CTBlock *child : std::as_const(m_children))
        child->paint(painter, clip);
    if (!m_children.isEmpty())
        drawOverflow(painter, this);
}

void CTTextBlock::relayout()
{
    if (m_wrapState == -2)
        return;
    setWrapState(0, 1);
    rewrap(0, 0);
}

CTBlock *CTTextBlock::blockAt(int x, int y)
{
    const QPoint origin = boundingRect().topLeft();
    for (qsizetype i = m_children.size() - 1; i >= 0; --i) {
        CTBlock *hit = m_children.at(i)->blockAt(x - origin.x(), y - origin.y());
        if (hit && hit->isVisible())
            return hit;
    }
    return contains(QPoint(x, y)) && isVisible() ? this : nullptr;
}

void CTTextBlock::blocksInRect(const QRect &rect, QList<CTBlock *> *blocks)
{
    for (CTBlock *child : std::as_const(m_children))
        child->blocksInRect(rect, blocks);
    if (rect.contains(documentRect()))
        blocks->append(this);
}

bool CTTextBlock::isTextBlock() const { return true; }

bool CTTextBlock::canResize() const
{
    const double angle = outline() ? outline()->angle() : 0;
    for (const CTBlock *child : m_children) {
        if (!child->canResize())
            return false;
        if (child->outline() && child->outline()->isRectShape()
            && child->outline()->angle() != angle)
            return false;
    }
    return true;
}

bool CTTextBlock::canRotate() const
{
    return std::all_of(m_children.cbegin(), m_children.cend(),
                       [](const CTBlock *child) { return child->canRotate(); });
}

bool CTTextBlock::canSkew() const
{
    if (outline() && outline()->isRectShape())
        return false;
    return std::all_of(m_children.cbegin(), m_children.cend(),
                       [](const CTBlock *child) { return child->canSkew(); });
}

bool CTTextBlock::setSize(int w, int h)
{
    CTBlock::setSize(w, h);
    invalidate(false);
    emit resized(w, h);
    return true;
}

bool CTTextBlock::resizeBy(int dw, int dh)
{
    CTBlock::resizeBy(dw, dh);
    invalidate(false);
    return true;
}

void CTTextBlock::invalidate(bool relayout)
{
    CTBlock::invalidate(relayout);
    for (CTBlock *child : std::as_const(m_children))
        child->invalidate(relayout);
    if (relayout) {
        setWrapState(0, 1);
        rewrap(0, 0);
        if (TextEditingHost *wp = wordProcessor())
            wp->updateCaret(true);
    }
}

QRect CTTextBlock::repaintArea() const
{
    QRect area = documentBorderRect(5, 5);
    for (const CTBlock *child : m_children)
        area = area.united(child->repaintArea());
    return area;
}

void CTTextBlock::moveBy(int dx, int dy)
{
    CTBlock::moveBy(dx, dy);
    invalidate(false);
}

template<typename Transform>
void CTTextBlock::transformWithChildren(Transform transform)
{
    const QPoint before = boundingRect().topLeft();
    transform(static_cast<CTBlock *>(this), true);
    const QPoint d = before - boundingRect().topLeft();
    for (CTBlock *child : std::as_const(m_children)) {
        if (isTableKind(child))
            continue;
        child->moveBy(d.x(), d.y());
        transform(child, false);
    }
    invalidate(true);
}

bool CTTextBlock::restoreOutline(const CTAutoShape &state)
{
    if (!dynamic_cast<const CTAutoShape *>(outline()))
        return false;
    bool restored = false;
    transformWithChildren([&](CTBlock *, bool self) {
        if (self)
            restored = assignOutline(state);
    });
    return restored;
}

void CTTextBlock::resize(CTPrlgramm frame, double sx, double sy)
{
    transformWithChildren([&](CTBlock *b, bool self) {
        if (self)
            b->CTBlock::resize(frame, sx, sy);
        else
            b->resize(frame, sx, sy);
    });
}

void CTTextBlock::skew(CTPrlgramm frame, double sx, double sy)
{
    transformWithChildren([&](CTBlock *b, bool self) {
        if (self)
            b->CTBlock::skew(frame, sx, sy);
        else
            b->skew(frame, sx, sy);
    });
}

void CTTextBlock::rotate(QPoint center, double angle)
{
    transformWithChildren([&](CTBlock *b, bool self) {
        if (self)
            b->CTBlock::rotate(center, angle);
        else
            b->rotate(center, angle);
    });
}

// ---------------------------------------------------------------------------------------------
// Editing: the word processor handles the events of the active block

void CTTextBlock::activate()
{
    if (TextEditingHost *wp = wordProcessor())
        wp->activateBlock(this, QPoint(0, 0), true);
}

void CTTextBlock::deactivate()
{
    if (TextEditingHost *wp = wordProcessor())
        wp->deactivateBlock();
    repaint();
}

void CTTextBlock::keyPress(QKeyEvent *event)
{
    if (TextEditingHost *wp = wordProcessor())
        wp->blockKeyPress(event, this);
}

void CTTextBlock::keyRelease(QKeyEvent *) { }

void CTTextBlock::mouseMove(QMouseEvent *event, int x, int y)
{
    if (TextEditingHost *wp = wordProcessor())
        wp->blockMouseMove(event, x, y, this);
}

void CTTextBlock::mousePress(QMouseEvent *event, int x, int y)
{
    if (TextEditingHost *wp = wordProcessor())
        wp->blockMousePress(event, x, y, this);
}

void CTTextBlock::mouseRelease(QMouseEvent *, int, int) { }

void CTTextBlock::mouseDoubleClick(QMouseEvent *event, int x, int y)
{
    if (TextEditingHost *wp = wordProcessor())
        wp->blockMouseDoubleClick(event, x, y, this);
}

// ---------------------------------------------------------------------------------------------
// Link slots and the context menu

void CTTextBlock::slotAttach() { m_attached = !m_attached; }

void CTTextBlock::slotLinkAfter()
{
    m_linkAfter = true;
    if (CTDocument *doc = document())
        doc->requestLink(this);
}

void CTTextBlock::slotLinkBefore()
{
    m_linkAfter = false;
    if (CTDocument *doc = document())
        doc->requestLink(this);
}

void CTTextBlock::slotUnlink()
{
    TextEditingHost::endEditingIn(this);
    auto *record = new CTTextBlockUndo(true, "Unlink...", this, m_prev, CTTextBlockUndo::Unlink);
    CTTextBlock *prev = m_prev;
    CTTextBlock *next = m_next;
    record->detach();
    // The layout paints nothing by itself: this block now shows its new empty text, and the
    // chain it left shows the text this block showed.
    repaint();
    if (prev)
        prev->repaint();
    for (CTTextBlock *b = next; b; b = b->m_next)
        b->repaint();
    // The layout may end without a notice (a column no text reaches): the chain changed anyway.
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
}

void CTTextBlock::fillContextMenu(QMenu *menu)
{
    QMenu *link = menu->addMenu(QStringLiteral("Link..."));
    QAction *before = link->addAction(QStringLiteral("...before"));
    before->setData(1);
    connect(before, &QAction::triggered, this, &CTTextBlock::slotLinkBefore);
    QAction *after = link->addAction(QStringLiteral("...after"));
    after->setData(2);
    connect(after, &QAction::triggered, this, &CTTextBlock::slotLinkAfter);
    QAction *unlinkItem = menu->addAction(QStringLiteral("Unlink ..."));
    unlinkItem->setData(2);
    unlinkItem->setEnabled(m_prev || m_next);
    connect(unlinkItem, &QAction::triggered, this, &CTTextBlock::slotUnlink);
    menu->addSeparator();
    CTBlock::insertMenuItems(QPoint(), menu);
}

void CTTextBlock::insertMenuItems(const QPoint &screenPoint, QMenu *menu)
{
    fillContextMenu(menu);
    menu->exec(screenPoint);
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTTextBlock::writeXml(CTXmlWriter &writer, bool)
{
    // A block read without text and never reached by a chain gets an empty one of its own.
    if (!m_prev && !m_container)
        setTextContainer(nullptr);
    auto element = FillXml::element("TextBlock",
                                    {{"ID", NumberText::fromUInt(id())},
                                     {"PrevID", NumberText::fromUInt(m_prev ? m_prev->id() : 0)},
                                     {"NextID", NumberText::fromUInt(m_next ? m_next->id() : 0)},
                                     {"Flags", NumberText::fromInt(flags())},
                                     {"BkgColor", colorToHexText(backgroundColor())}});
    writer.writeStartTag(writer.addElement(std::move(element)));
    writeCommonChildren(writer);
    if (!m_prev)
        m_container->writeXml(&writer, true);
    if (kind() != KindTable) {
        for (CTBlock *child : std::as_const(m_children)) {
            if (child->kind() != KindTable)
                child->writeXml(writer, true);
        }
    }
    writer.writeEndTag();
}

void CTTextBlock::readXml(CTOpen *reader, bool takeId)
{
    const FillXml::Values values(reader->openElement());
    const unsigned int storedId = NumberText::toUInt(values.text(0));
    if (takeId && values.has(0))
        setId(storedId);
    if (s_paste) {
        s_paste->ids.insert(storedId, id());
        s_paste->blocks.append(this);
    }
    if (values.has(1))
        m_prevId = NumberText::toUInt(values.text(1));
    if (values.has(2))
        m_nextId = NumberText::toUInt(values.text(2));
    if (values.has(3)) {
        setFlagWord(values.number(3));
        // The child flag says where the block is; a file must not say otherwise.
        setFlags(ChildFlag, parentBlock() != nullptr);
    }
    if (values.has(4))
        readBackgroundColor(values.text(4));

    reader->readChildElements([&](const QString &name) { readChild(reader, name); });
}

void CTTextBlock::readChild(CTOpen *reader, const QString &name)
{
    if (readCommonChild(reader, name))
        return;
    // In a paste every block keeps the fresh identifier it was made with.
    const bool takeId = !s_paste;
    if (name == QLatin1String("TextContainer")) {
        auto container = std::make_shared<CTTextContainer>(this, false);
        container->readXml(reader, takeId);
        // A chain without a paragraph would have nowhere to put the caret.
        if (container->paragraphs().isEmpty())
            container->paragraphs().append(std::make_unique<Paragraph>(true));
        setTextContainer(std::move(container));
        if (s_paste)
            s_paste->heads.append(this);
        else if (CTDocument *doc = document())
            doc->chainHeads().append(this);
    } else if (name == QLatin1String("TextBlock")) {
        if (!isTableKind(this))
            (new CTTextBlock(this, 0))->readXml(reader, takeId); // a child of this block
    } else if (name == QLatin1String("ObjectBlock")) {
        auto child = std::make_unique<CTObjectBlock>(this, 0);
        child->readXml(reader, takeId);
        // One that read no outline is not kept.
        if (!child->outline()) {
            child->returnReadPictures();
            takeChild(child.get(), true);
        } else {
            child.release();
        }
    }
}

QString CTTextBlock::packLines(const QStringList &lines)
{
    QString payload;
    for (const QString &line : lines)
        payload += NumberText::fromInt(int(line.size())) + QLatin1Char('$') + line;
    return payload;
}

QStringList CTTextBlock::unpackLines(const QString &payload, bool *complete)
{
    QStringList lines;
    qsizetype p = 0;
    while (p < payload.size()) {
        const qsizetype dollar = payload.indexOf(QLatin1Char('$'), p);
        if (dollar < 0)
            break;
        bool ok = false;
        // Digits only: a sign would let a length walk backwards.
        const uint n = NumberText::toUInt(QStringView(payload).mid(p, dollar - p), &ok);
        // A damaged length stops the reading rather than reaching past the payload.
        if (!ok || qsizetype(n) > payload.size() - dollar - 1)
            break;
        lines << payload.mid(dollar + 1, n);
        p = dollar + 1 + n;
    }
    if (complete)
        *complete = p == payload.size();
    return lines;
}

void CTTextBlock::copyToClipboard(QString &kind)
{
    CTXmlWriter writer;
    writeXml(writer, true);
    kind = QStringLiteral("TextBlock");
    addClipboardEntry(kind, packLines(writer.lines()));
}

void CTTextBlock::pasteFromText(const QString &payload)
{
    CTOpen reader;
    if (!parsePayload(reader, payload))
        return;
    PasteContext context;
    s_paste = &context;
    readXml(&reader, false);
    s_paste = nullptr;
    relinkPasted(context);
}

void CTTextBlock::relinkPasted(PasteContext &context)
{
    // Links inside the payload follow the fresh identifiers; links to blocks outside it would
    // reach into the chain of the original, so they end here.
    for (CTTextBlock *b : std::as_const(context.blocks)) {
        if (!b)
            continue;
        b->m_prevId = context.ids.value(b->m_prevId, 0);
        b->m_nextId = context.ids.value(b->m_nextId, 0);
    }
    while (!context.heads.isEmpty()) {
        if (const QPointer<CTTextBlock> head = context.heads.takeFirst())
            head->resolveNextLink();
    }
    // A block copied from after the first of a chain came without the chain's text and no
    // pasted chain reached it: it gets an empty text of its own, laid out now, so that it takes
    // the caret and typing like a block just drawn.
    for (const QPointer<CTTextBlock> &b : std::as_const(context.blocks)) {
        if (b && !b->m_container) {
            b->setTextContainer(nullptr);
            b->rewrap(0, 0);
        }
    }
}
