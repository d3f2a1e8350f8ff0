/*
 * Exchanges state between an undo record and an object block, so that one record serves repeated
 * undo and redo. The constructor must run before the change, as it reads the state the block is
 * about to lose. The kind picks what is exchanged: the offset for a move, the picture mode from
 * ClipImage upward, the held object otherwise. Both steps end by dropping the block's cached
 * picture.
 */
#include "document/blocks/objectundo.h"

#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "pictures/pixmap.h"

CTObjectUndo::CTObjectUndo(bool newFrame, const char *name, CTObjectBlock *block, int kind)
    : CTUndoSubFrame(newFrame, name),
      m_oldMode(block->pictureMode()),
      m_kind(kind),
      m_block(block),
      m_keptKind(block->heldKind())
{
    if (kind == MoveImage)
        m_keptOffset = block->pictureOffset();
    else if (kind < ClipImage)
        m_kept = take(m_keptKind);
}

CTObjectUndo::~CTObjectUndo()
{
    if (m_kind == MoveImage || m_kind >= ClipImage || !m_kept)
        return;
    // A kept picture is one counted use of it; the other objects are the record's own.
    if (m_keptKind == CTObjectBlock::Picture)
        static_cast<CTPixmap *>(m_kept)->release();
    else
        delete m_kept;
}

QObject *CTObjectUndo::take(int heldKind)
{
    QObject *held = m_block->heldObject();
    if (heldKind == CTObjectBlock::Picture) {
        if (auto *picture = static_cast<CTPixmap *>(held))
            picture->unload();
        return held;
    }
    // For other kinds nothing is kept, and restore() then clears the block.
    const bool owned = heldKind == CTObjectBlock::Chart || heldKind == CTObjectBlock::Calendar
            || heldKind == CTObjectBlock::ArtText;
    return owned ? held : nullptr;
}

void CTObjectUndo::restore(bool deactivate)
{
    if (deactivate)
        m_block->deactivate();
    // The kept picture's counted use passes to the block as it is: the record gives it up.
    switch (m_keptKind) {
    case CTObjectBlock::Picture:
        m_block->insertImage(static_cast<CTPixmap *>(m_kept), true);
        break;
    case CTObjectBlock::Chart:
        m_block->insertChart(static_cast<CTChartObject *>(m_kept), true);
        break;
    case CTObjectBlock::Calendar:
        m_block->insertCalendar(static_cast<CTMaster_Calendar *>(m_kept), true);
        break;
    case CTObjectBlock::ArtText:
        m_block->insertArtText(static_cast<CTArtText *>(m_kept), true);
        break;
    default:
        m_block->clear(true);
        break;
    }
}

void CTObjectUndo::swapOffsets()
{
    const QPoint present = m_block->pictureOffset();
    m_block->setPictureOffset(m_keptOffset.x(), m_keptOffset.y(), true);
    m_keptOffset = present;
}

// Puts the kept object into the block and keeps the one it held: undo and redo of removals
// and inserts are the same exchange.
void CTObjectUndo::swapHeld(bool deactivate)
{
    const int held = m_block->heldKind();
    // The held object is fetched before restore() replaces it, and the kept fields change only
    // afterwards because restore() reads them. Undoing an insert into an empty block thus clears
    // it and keeps the inserted object for redo.
    QObject *taken = take(held);
    restore(deactivate);
    m_keptKind = held;
    m_kept = taken;
}

void CTObjectUndo::undo()
{
    if (m_kind == MoveImage) {
        swapOffsets();
    } else if (m_kind >= ClipImage) {
        const int present = m_block->pictureMode();
        m_block->setPictureMode(m_oldMode, true);
        m_oldMode = present;
    } else {
        swapHeld(true);
    }
    m_block->dropCachedPicture();
}

void CTObjectUndo::redo()
{
    if (m_kind == MoveImage) {
        swapOffsets();
    } else if (m_kind >= ClipImage) {
        // Read afresh, so that the next undo returns to the mode in force just before this redo.
        m_oldMode = m_block->pictureMode();
        // Kinds 7, 8 and 9 give modes 0, 1 and 2: ScaleImage sets 8 - 7 = 1.
        m_block->setPictureMode(m_kind - ClipImage, true);
    } else {
        swapHeld(false);
    }
    m_block->dropCachedPicture();
}
