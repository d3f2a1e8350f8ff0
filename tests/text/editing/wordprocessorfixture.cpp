/*
 * Builds the document, view and word processor that a test edits, over metrics that stay current
 * from constructor to destructor. open() must come before the other calls, since they go through
 * the document and word processor it creates. start() fills the block and sets the caret, and
 * select() copies that caret to build both ends of a selection.
 */
#include "wordprocessorfixture.h"

#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

WordProcessorFixture::WordProcessorFixture()
{
    CTMetricsSource::setCurrent(&m_fixed);
    CTWrapper::instance(); // the text is laid out, as in the program
}

WordProcessorFixture::~WordProcessorFixture()
{
    // The document goes while the fixed metrics are still current, and the source is withdrawn
    // before m_fixed itself is destroyed.
    close();
    CTMetricsSource::setCurrent(nullptr);
}

void WordProcessorFixture::open(int pages)
{
    m_view = std::make_unique<RecordingView>();
    m_document = newTextDocument(pages);
    m_wp = CTWordProcessor::install(m_document.get());
}

void WordProcessorFixture::close()
{
    m_document.reset();
    m_view.reset();
    m_wp = nullptr;
}

CTTextBlock *WordProcessorFixture::block() const
{
    return static_cast<CTTextBlock *>(m_document->page(1)->block(1));
}

CTUndoStack *WordProcessorFixture::undoStack() const { return m_document->undoStack(); }

QString WordProcessorFixture::text() const { return block()->textContainer()->plainText(); }

bool WordProcessorFixture::start(const QString &text, int k)
{
    CTTextContainer *container = block()->textContainer();
    // An empty text leaves the block's content as it was.
    if (!text.isEmpty()) {
        container->clear();
        container->appendPlainText(text);
        // A text ending in a paragraph end leaves an empty paragraph behind it.
        if (container->paragraphs().last()->length() == 0)
            container->paragraphs().remove(container->paragraphs().last());
        container->measureAll();
        block()->resetFlowState();
    }
    // Zero from activateBlock() means success.
    if (m_wp->activateBlock(block(), QPoint(0, 0), true) != 0)
        return false;
    CTTextPosition caret;
    caret.block = block();
    caret.paragraphList = &container->paragraphs();
    // The offset comes first, as the indexes and location are then brought into line with it.
    caret.setTextOffset(k);
    caret.updateIndexes();
    caret.locate();
    m_wp->setCaret(caret);
    m_wp->setAnchor(caret);
    return true;
}

void WordProcessorFixture::select(int from, int to)
{
    CTTextPosition anchor = m_wp->caret();
    anchor.setTextOffset(from);
    anchor.updateIndexes();
    anchor.locate();
    // The copy keeps block and paragraph list; a to below from puts the caret before the anchor.
    CTTextPosition caret = anchor;
    caret.setTextOffset(to);
    caret.updateIndexes();
    caret.locate();
    m_wp->setAnchor(anchor);
    m_wp->setCaret(caret);
    m_wp->setSelectionFlag(true);
}
