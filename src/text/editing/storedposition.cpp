#include "text/editing/storedposition.h"

#include "document/blocks/textblock.h"
#include "text/model/textcontainer.h"

void CTStoredPosition::store(const CTTextPosition &position)
{
    m_position = position;
    m_position.updateIndexes();
    m_offset = position.textOffset();
    m_set = true;
}

CTTextPosition CTStoredPosition::found() const
{
    CTTextPosition p = m_position;
    if (!m_set || !p.block || !p.block->textContainer()) {
        p.paragraph = nullptr;
        return p;
    }
    p.updatePointers();
    const bool stop = m_position.beforeDropCap;
    p.setTextOffset(m_offset);
    p.updateIndexes();
    if (stop && p.paragraph && p.paragraph->hasDropCap() && p.isAtParagraphStart())
        p.beforeDropCap = true;
    else if (p.paragraph && p.paragraph->hasDropCap() && p.paragraphOffset() == 0)
        p.beforeDropCap = stop;
    p.locate();
    return p;
}
