#include "document/blocks/textblockundo.h"

#include "document/blocks/textblock.h"
#include "document/viewhost.h"
#include "text/textcontainer.h"

namespace {
void setActiveBlock(CTBlock *block) { ViewHost::current()->setActiveBlock(block); }
} // namespace

CTTextBlockUndo::CTTextBlockUndo(bool newFrame, const char *name, CTTextBlock *block,
                                 CTTextBlock *other, int kind)
    : CTUndoSubFrame(newFrame, name),
      m_kind(kind),
      m_block(block),
      m_other(other),
      m_recordedPrev(block->prevLinked(false)),
      m_recordedNext(block->nextLinked(false))
{
    saveLoneContainer();
}

// The container goes with the last of its holders (a block or a record).
CTTextBlockUndo::~CTTextBlockUndo() = default;

void CTTextBlockUndo::saveLoneContainer()
{
    if (!m_recordedPrev && !m_recordedNext)
        m_savedContainer = m_block->sharedContainer();
}

void CTTextBlockUndo::undo()
{
    setActiveBlock(nullptr);
    if (m_kind == LinkAfter || m_kind == LinkBefore) {
        m_block->detach(true);
        if (m_savedContainer) {
            m_block->setTextContainer(m_savedContainer);
            m_block->rewrap(0, 0);
        }
        if (m_other)
            m_other->rewrap(0, 0);
    } else if (m_recordedNext) {
        m_recordedNext->insertBefore(m_block, true);
    } else if (m_recordedPrev) {
        m_recordedPrev->appendToChain(m_block, true);
    }
}

void CTTextBlockUndo::redo()
{
    setActiveBlock(nullptr);
    switch (m_kind) {
    case LinkAfter:
        saveLoneContainer();
        if (m_other)
            m_other->insertAfter(m_block);
        break;
    case LinkBefore:
        saveLoneContainer();
        if (m_other)
            m_other->insertBefore(m_block, true);
        break;
    default:
        m_block->detach(true);
        setActiveBlock(m_block);
        break;
    }
}
