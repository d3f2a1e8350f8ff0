#include "document/desktop.h"

#include "document/blocks/block.h"
#include "document/numberedlist.h"
#include "document/page.h"

CTDesktop::CTDesktop(const QString &name) { setObjectName(name); }

CTDesktop::~CTDesktop() { m_blocks.clear(); }

void CTDesktop::addBlock(CTBlock *block)
{
    // A block is told to be on the desktop by each road that puts it there, some twice: it is
    // drawn once, and one removal takes it off.
    if (block && !m_blocks.contains(block))
        m_blocks.append(block);
}

CTBlock *CTDesktop::removeBlock(CTBlock *block)
{
    return m_blocks.removeOne(block) ? block : nullptr;
}

CTBlock *CTDesktop::block(uint number) const { return itemAt(m_blocks, number); }

CTBlock *CTDesktop::blockAt(const QPoint &p) const
{
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i) {
        CTBlock *b = m_blocks.at(i);
        const QPoint local = p - b->parentOrigin();
        if (CTBlock *hit = b->blockAt(local.x(), local.y()))
            return hit;
    }
    return nullptr;
}

void CTDesktop::blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) const
{
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i) {
        CTBlock *b = m_blocks.at(i);
        const CTPage *page = b->page();
        if (!page || !page->rect().intersects(rect))
            b->blocksInRect(rect, blocks);
    }
}
