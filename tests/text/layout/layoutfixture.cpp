/*
 * Links text blocks into a chain, fills them with one shared text and reads the wrapped result
 * back as strings. setText() resets every block, layout() wraps from the first one, and
 * lineTexts() then rebuilds a block's lines from the runs and its flow state.
 */
#include "layoutfixture.h"

#include "../model/textfixture.h"

#include "document/page.h"
#include "geometry/rectshape.h"
#include "text/layout/wrapper.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

LayoutChain::LayoutChain(const QList<QRect> &rects, int flags)
{
    CTWrapper::instance();
    for (const QRect &r : rects) {
        auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(r),
                                                   static_cast<CTPage *>(nullptr), flags);
        if (!m_blocks.empty())
            m_blocks.back()->insertAfter(block.get());
        // Moving the pointer leaves the block at its address, so the link just made stays valid.
        m_blocks.push_back(std::move(block));
    }
}

LayoutChain::~LayoutChain()
{
    // Blocks go last to first, an order the vector's own destructor doesn't promise.
    while (!m_blocks.empty())
        m_blocks.pop_back();
}

Paragraph *LayoutChain::paragraph(int i) const { return text().paragraphs().at(i); }

ParagraphStyle &LayoutChain::style(int i) const { return *paragraph(i)->style(); }

void LayoutChain::setText(const QStringList &paragraphs)
{
    CTTextContainer &container = text();
    container.paragraphs().clear();
    fillText(container, paragraphs);
    for (const auto &b : m_blocks) {
        b->lines().clear();
        // lineTexts() takes -2 as not laid out and returns an empty list.
        b->setWrapState(-2, 1);
    }
    m_blocks.front()->resetFlowState();
    m_blocks.front()->setWrapState(0, 1);
}

void LayoutChain::layout()
{
    m_blocks.front()->setWrapState(0, 1);
    CTWrapper::instance()->wrap(m_blocks.front().get(), 0, 2);
}

QStringList LayoutChain::lineTexts(int i) const
{
    CTTextBlock *b = block(i);
    if (b->wrapState() == -2 || b->lines().isEmpty())
        return {};
    const CTTextFlowState &flow = b->flowState();
    QByteArray all;
    bool started = false;
    for (const Paragraph *p = flow.paragraph; p; p = p->next) {
        for (const Titbit *r = p == flow.paragraph ? flow.titbit : p->titbits().first(); r;
             r = r->next) {
            // Only the first run is cut at charInRun: "abcdef" with 2 gives "cdef".
            all += started ? r->text.left(r->count) : r->text.left(r->count).mid(flow.charInRun);
            started = true;
        }
    }
    QStringList texts;
    const QList<CTTextLine> &lines = b->lines();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Line starts count from the block's first character: starts 0 and 4 with charCount 9 give
        // lengths 4 and 5.
        const int end = k + 1 < lines.size() ? lines[k + 1].start : flow.charCount;
        texts << QString::fromLatin1(all.mid(lines[k].start, end - lines[k].start));
    }
    return texts;
}
