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
    p.setTextOffset(m_offset);
    p.updateIndexes();
    // Before a drop cap and just after it is the same offset in the runs: the stored flag tells
    // them apart, in any paragraph of the text.
    if (p.paragraph && p.paragraph->hasDropCap() && p.run == p.paragraph->titbits().first()
        && p.charInRun == 0)
        p.beforeDropCap = m_position.beforeDropCap;
    p.locate();
    return p;
}
