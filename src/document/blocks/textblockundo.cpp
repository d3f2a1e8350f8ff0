#include "document/blocks/textblockundo.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/texteditinghost.h"
#include "document/viewhost.h"
#include "text/model/textcontainer.h"

#include <algorithm>

namespace {
void setActiveBlock(CTBlock *block) { ViewHost::current()->setActiveBlock(block); }

bool holdsNoText(const CTTextContainer *container)
{
    const Paragraph *first = container->paragraphs().first();
    // A letter made a drop cap is text too, though the paragraph's runs no longer hold it.
    return !first
            || (first == container->paragraphs().last() && first->length() <= 1
                && !first->hasDropCap());
}

// The paragraphs of the chain changed under its blocks: lay it out again from its first block.
void relayoutChain(CTTextContainer *chain)
{
    CTTextBlock *head = chain->firstBlock();
    if (!head)
        return;
    head->resetFlowState();
    head->setWrapState(0, 0);
    head->rewrap(0, 0);
}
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

void CTTextBlockUndo::link()
{
    if (!m_other)
        return;
    if (m_kind == LinkAfter)
        m_other->insertAfter(m_block);
    else
        m_other->insertBefore(m_block, true);
    carryLoneText();
}

void CTTextBlockUndo::detach()
{
    if (!m_detachedContainer) {
        m_block->detach(true);
        m_detachedContainer = m_block->sharedContainer();
        return;
    }
    m_block->unlink(false);
    m_block->setTextContainer(m_detachedContainer);
    m_block->rewrap(0, 0);
}

void CTTextBlockUndo::carryLoneText()
{
    m_carried = 0;
    m_replacedEmpty.reset();
    CTTextContainer *own = m_savedContainer.get();
    CTTextContainer *chain = m_block->textContainer();
    if (!own || !chain || own == chain || holdsNoText(own))
        return;
    CTLinkedList<Paragraph> &from = own->paragraphs();
    CTLinkedList<Paragraph> &to = chain->paragraphs();
    Paragraph *empty = holdsNoText(chain) ? to.first() : nullptr;
    m_carried = from.count();
    Paragraph *carried = from.first();
    // The chain's text changes under a caret in it: it would stand on in the empty paragraph
    // taken away, or in a block the text no longer reaches, and the keys typed there would be
    // lost.
    for (CTTextBlock *b = chain->firstBlock(); b; b = b->nextLinked(false))
        TextEditingHost::endEditingIn(b);
    to.moveRangeAfter(from, carried, from.last(), carriedTextAnchor());
    if (empty)
        m_replacedEmpty = to.take(empty);
    m_carriedAt = to.indexOf(carried);
    relayoutChain(chain);
}

Paragraph *CTTextBlockUndo::carriedTextAnchor() const
{
    // The text reads in the order of the blocks: the block's text goes where the chain's text
    // reaching the block began, at the chain's end when none reaches it. A paragraph begun in
    // the block before stays whole.
    CTLinkedList<Paragraph> &to = m_block->textContainer()->paragraphs();
    const CTTextFlowState &flow = m_block->flowState();
    if (m_block->wrapState() == -2 || !m_block->nextLinked(false) || !flow.paragraph
        || to.indexOf(flow.paragraph) < 0)
        return to.last();
    const bool atStart = flow.word == flow.paragraph->words().first() && flow.charInWord == 0;
    return atStart ? flow.paragraph->prev : flow.paragraph;
}

void CTTextBlockUndo::returnCarriedText()
{
    CTTextContainer *own = m_savedContainer.get();
    CTTextContainer *chain = m_other ? m_other->textContainer() : nullptr;
    if (!own || !chain || m_carried == 0)
        return;
    CTLinkedList<Paragraph> &from = chain->paragraphs();
    // The chain keeps a paragraph at least, whatever happened to it since.
    const int at = std::clamp(m_carriedAt, 0, std::max(from.count() - 1, 0));
    const int n = std::min({m_carried, from.count() - (m_replacedEmpty ? 0 : 1), from.count() - at});
    if (n > 0) {
        Paragraph *first = from.at(at);
        own->paragraphs().moveRangeAfter(from, first, CTLinkedList<Paragraph>::advance(first, n - 1),
                                         nullptr);
    }
    if (m_replacedEmpty)
        from.prepend(std::move(m_replacedEmpty));
    m_carried = 0;
    relayoutChain(chain);
}

void CTTextBlockUndo::undo()
{
    setActiveBlock(nullptr);
    if (m_kind == LinkAfter || m_kind == LinkBefore) {
        // A block taken from a chain goes back into it; only a lone block gets a container of
        // its own again.
        if (!returnToRecordedPlace())
            m_block->detach(true);
        returnCarriedText();
        if (m_savedContainer) {
            m_block->setTextContainer(m_savedContainer);
            m_block->rewrap(0, 0);
        }
        if (m_other)
            m_other->rewrap(0, 0);
    } else {
        returnToRecordedPlace();
    }
    chainsChanged();
}

// The layout does not always report a change (a block no text reaches): the chains changed.
void CTTextBlockUndo::chainsChanged()
{
    if (CTDocument *doc = m_block->document())
        doc->documentChanged(CTDocument::BlocksChanged);
}

bool CTTextBlockUndo::returnToRecordedPlace()
{
    if (m_recordedNext)
        m_recordedNext->insertBefore(m_block, true);
    else if (m_recordedPrev)
        m_recordedPrev->appendToChain(m_block, true);
    else
        return false;
    return true;
}

void CTTextBlockUndo::redo()
{
    setActiveBlock(nullptr);
    switch (m_kind) {
    case LinkAfter:
    case LinkBefore:
        saveLoneContainer();
        link();
        break;
    default:
        detach();
        setActiveBlock(m_block);
        break;
    }
    chainsChanged();
}
