#ifndef PARVANE_TESTS_LAYOUTFIXTURE_H
#define PARVANE_TESTS_LAYOUTFIXTURE_H

#include "document/blocks/textblock.h"
#include "text/model/paragraph.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class ParagraphStyle;

// A chain of free text blocks with rectangular outlines, in the order given. The text is set
// as paragraphs of runs split at "|", measured by whatever metrics source is current.
class LayoutChain
{
public:
    explicit LayoutChain(const QList<QRect> &rects, int flags = 0);
    ~LayoutChain();

    CTTextBlock *block(int i) const { return m_blocks.at(size_t(i)).get(); }
    int size() const { return int(m_blocks.size()); }
    CTTextContainer &text() const { return *m_blocks.front()->textContainer(); }
    Paragraph *paragraph(int i) const;
    ParagraphStyle &style(int i) const;

    void setText(const QStringList &paragraphs);
    // The whole chain laid out again from its first block.
    void layout();

    const QList<CTTextLine> &lines(int block) const { return this->block(block)->lines(); }
    // The text of a block's lines, one string per line piece, from the runs.
    QStringList lineTexts(int block) const;

private:
    std::vector<std::unique_ptr<CTTextBlock>> m_blocks;
};

#endif
