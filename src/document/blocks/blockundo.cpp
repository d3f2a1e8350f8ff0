/*
 * Keeps what is needed to reverse one change to a block and to make it again. The constructor
 * copies the block's place, appearance or fill, depending on the kind, and step() carries out undo
 * and redo alike. Moves, appearance and fills are swapped with the stored state, so that the next
 * step goes the other way. Insertions and removals pass the block itself between its container and
 * the record, with m_ownsBlock telling which of them has to free it. Order changes run the block's
 * own slots again, except that undoing a send back or bring forward returns to the stored
 * position.
 */
#include "document/blocks/blockundo.h"

#include "document/blocks/block.h"
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/texteditinghost.h"
#include "document/viewhost.h"

#include <utility>

namespace {

void reportDesktop(CTBlock *block, bool on)
{
    if (!block->isDesktopBlock())
        return;
    if (CTDocument *doc = block->document())
        doc->setBlockOnDesktop(block, on);
}

void clearActiveBlock() { ViewHost::current()->setActiveBlock(nullptr); }

} // namespace

CTBlockUndo::CTBlockUndo(bool newFrame, const char *name, CTBlock *block, int kind)
    : CTUndoSubFrame(newFrame, name), m_kind(kind), m_block(block)
{
    switch (kind) {
    case Insert:
    case Remove:
    case PageToPage:
    case PageToBlock:
    case BlockToBlock:
    case BlockToPage:
    case SendBack:
    case BringForward:
        storePlace();
        // A removed block belongs to its record from the start, while in the other kinds it stays
        // with the document. takeOut() and putBack() flip this at each step, so the destructor
        // deletes a block only while it is out.
        m_ownsBlock = kind == Remove;
        break;
    case BorderBackground:
        m_borderWidth = block->border()->width();
        m_borderColor = block->border()->color();
        m_borderPenStyle = block->border()->penStyle();
        m_backgroundColor = block->backgroundColor();
        m_transparent = block->isTransparent();
        break;
    case PictureFill:
    case PatternFill:
    case GradientFill:
        // This copies pointers, so for now record and block name the same fill object; the record
        // becomes its owner once the block has been given another.
        m_fill = block->fill();
        break;
    default:
        break;
    }
}

CTBlockUndo::~CTBlockUndo()
{
    if (m_ownsBlock)
        delete m_block;
    // The fill kept here is one the block no longer uses; nobody else would free it.
    if (m_kind >= PictureFill && m_kind <= GradientFill)
        CTBlock::releaseFill(m_fill);
}

// For a page the stored number is one more than the list index, so a block at index 2 is stored as
// 3 and goes back through insertBlockAt() with 2. A child's index is stored as it is.
void CTBlockUndo::storePlace()
{
    if (CTTextBlock *parent = m_block->parentBlock()) {
        m_parent = parent;
        m_position = parent->childIndex(m_block);
    } else if (CTPage *page = m_block->parentPage()) {
        m_parent = page;
        m_position = page->blockIndex(m_block);
    }
}

void CTBlockUndo::takeOut()
{
    m_ownsBlock = !m_ownsBlock;
    if (CTTextBlock *parent = m_block->parentBlock()) {
        parent->takeChild(m_block, true);
    } else {
        if (CTPage *page = m_block->parentPage())
            page->takeBlock(m_block);
        reportDesktop(m_block, false);
    }
    clearActiveBlock();
    // The view may have let go of the block while its text was still being edited.
    TextEditingHost::endEditingIn(m_block);
}

void CTBlockUndo::putBack()
{
    m_ownsBlock = !m_ownsBlock;
    if (!m_parent)
        return;
    // m_parent comes from parentBlock() or parentPage() alone, so whatever is not a page is a text
    // block and the cast holds.
    if (m_parent->kind() != CTDocObject::KindPage) {
        static_cast<CTTextBlock *>(m_parent)->insertChild(m_position, m_block);
    } else {
        static_cast<CTPage *>(m_parent)->insertBlockAt(m_block, m_position - 1);
        reportDesktop(m_block, true);
    }
}

void CTBlockUndo::swapParent()
{
    // The target has to be copied first, because storePlace() overwrites it with the present
    // place, which the opposite step will need.
    CTDocObject *parent = m_parent;
    const int position = m_position;
    storePlace();
    if (!parent)
        return;
    if (parent->kind() == CTDocObject::KindPage) {
        auto *page = static_cast<CTPage *>(parent);
        // An internal move converts the outline and leaves the old container but enters no list,
        // so the insertion at the recorded index follows here.
        m_block->moveToPage(page, true);
        page->insertBlockAt(m_block, position - 1);
    } else {
        auto *block = static_cast<CTTextBlock *>(parent);
        m_block->moveIntoBlock(block, true);
        block->insertChild(position, m_block);
    }
}

void CTBlockUndo::swapAppearance()
{
    Border *border = m_block->border();
    const int width = border->width();
    const QColor color = border->color();
    const int penStyle = border->penStyle();
    const QColor background = m_block->backgroundColor();
    const bool transparent = m_block->isTransparent();
    border->set(Qt::PenStyle(m_borderPenStyle), m_borderWidth, m_borderColor);
    // The transparency goes with the colour: a restored "no colour" is transparent again.
    m_block->setFlags(CTBlock::TransparentFlag, m_transparent);
    m_block->setBackgroundColor(m_backgroundColor);
    m_borderWidth = width;
    m_borderColor = color;
    m_borderPenStyle = penStyle;
    m_backgroundColor = background;
    m_transparent = transparent;
}

// Only undo comes here. Redo runs the slot again, so m_position keeps the place from before the
// change however often the two alternate.
void CTBlockUndo::restoreOrder()
{
    if (!m_parent)
        return;
    if (m_parent->kind() == CTDocObject::KindPage) {
        auto *page = static_cast<CTPage *>(m_parent);
        page->takeBlock(m_block);
        page->insertBlockAt(m_block, m_position - 1);
    } else {
        auto *parent = static_cast<CTTextBlock *>(m_parent);
        parent->moveChild(parent->childIndex(m_block), m_position);
    }
}

void CTBlockUndo::undo() { step(true); }

void CTBlockUndo::redo() { step(false); }

void CTBlockUndo::step(bool undoing)
{
    switch (m_kind) {
    case Insert:
    case Remove:
        // Undoing an insertion and redoing a removal take the block out.
        if (undoing == (m_kind == Insert))
            takeOut();
        else
            putBack();
        break;
    case PageToPage:
    case PageToBlock:
    case BlockToBlock:
    case BlockToPage:
        swapParent();
        break;
    case BorderBackground:
        swapAppearance();
        break;
    case PictureFill:
    case PatternFill:
    case GradientFill: {
        // setFill() does not free the fill it replaces, so the record must take that one over; the
        // destructor then frees whichever fill is out of use.
        const BlockFill present = m_block->fill();
        m_block->setFill(m_fill);
        m_fill = present;
        break;
    }
    case SendBack:
    case BringForward:
        if (undoing)
            restoreOrder();
        else if (m_kind == SendBack)
            m_block->slotSendBack(0);
        else
            m_block->slotBringForward(0);
        break;
    case LevelBack:
    case LevelForward:
        // Undo runs the opposite step.
        if (undoing == (m_kind == LevelBack))
            m_block->slotLevelForward(0);
        else
            m_block->slotLevelBack(0);
        break;
    default:
        break;
    }
    m_block->appearanceChanged(true);
}
