#include "text/layout/selectionpainter.h"

#include "document/blocks/textblock.h"
#include "document/viewhost.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "text/model/textposition.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The whole of a line as a selection covers it: its text, the justification spread over it and
// its end mark, one unit less high than the line.
QRect selectionRectOf(const CTTextLine &line)
{
    return QRect(QPoint(line.x, line.y),
                 QPoint(line.x + line.width + line.justificationExtra + line.endMarkWidth - 1,
                        line.y + line.ascent + line.descent - 1));
}

// Calls visit for every paragraph with a drop capital from the first position's to the second's,
// stopping before a drop capital the second position stands in front of. The first paragraph's
// drop capital counts only when the range starts at that paragraph's start.
template<typename Visit>
void forEachDropCap(const CTTextPosition &from, const CTTextPosition &to, Visit visit)
{
    for (Paragraph *p = from.paragraph; p; p = p->next) {
        const bool inRange = p != from.paragraph || from.isAtParagraphStart();
        if (inRange && p->hasDropCap()) {
            if (p == to.paragraph && to.beforeDropCap)
                break;
            visit(p);
        }
        if (p == to.paragraph)
            break;
    }
}

CTTextPosition blockStart(CTTextBlock *block)
{
    CTTextPosition p;
    p.block = block;
    p.toBlockStart();
    return p;
}

// The end of the block's text, its last line covered whole like every line before it: the
// selection goes on past the block, over the justification spread on that line and its end mark.
CTTextPosition blockEnd(CTTextBlock *block)
{
    CTTextPosition p;
    p.block = block;
    p.toBlockEnd();
    if (p.line)
        p.xInLine = selectionRectOf(*p.line).right() + 1 - p.line->x;
    return p;
}

// Caret and anchor in text order, each found in the layout; false when the start is not laid
// out. An end past the chain's last block, where the text is not laid out, is taken back to the
// end of the last laid-out block, so that what is shown of the selection is drawn.
bool orderedAndLocated(const CTTextPosition &a, const CTTextPosition &b, CTTextPosition *start,
                       CTTextPosition *end)
{
    *start = a;
    *end = b;
    if (*end < *start)
        std::swap(*start, *end);
    if (!start->locate())
        return false;
    if (end->locate())
        return true;
    CTTextContainer *container = end->block ? end->block->textContainer() : nullptr;
    CTTextBlock *last = container ? container->lastBlock() : nullptr;
    while (last && last->wrapState() == -2)
        last = last->prevLinked(false);
    if (!last || last->lines().isEmpty())
        return false;
    *end = blockEnd(last);
    return *start < *end || *start == *end;
}

} // namespace

void CTSelectionPainter::drawSelectionRect(QPainter *painter, const QRect &rect)
{
    if (!painter || rect.isEmpty())
        return;
    painter->save();
    ViewHost::current()->setRasterOp(painter, RasterOp::NotXor);
    const QColor blue(QStringLiteral("blue"));
    painter->setPen(QPen(blue, 0, Qt::SolidLine));
    painter->setBrush(blue);
    // Filled once: an outline over the fill would toggle its edge pixels back.
    painter->fillRect(rect, blue);
    painter->restore();
}

void CTSelectionPainter::drawSelectionRectOnBlock(CTTextBlock *block, const QRect &rect)
{
    if (!block)
        return;
    std::unique_ptr<QPainter> painter = block->createPainter();
    if (!painter)
        return;
    painter->translate(block->boundingRect().topLeft());
    drawSelectionRect(painter.get(), rect);
}

void CTSelectionPainter::drawLines(CTTextBlock *block, QPainter *painter, QRect area,
                                   const CTTextPosition &from, const CTTextPosition &to) const
{
    const QList<CTTextLine> &lines = block->lines();
    area.setLeft(area.left() - 1);
    area.setTop(area.top() - 1);
    const int first = std::max(from.lineIndex, 0);
    const int last = std::min(to.lineIndex, int(lines.size()) - 1);
    for (int i = first; i <= last; ++i) {
        const CTTextLine &line = lines.at(i);
        QRect hit = selectionRectOf(line) & area;
        if (hit.isEmpty())
            continue;
        if (i == from.lineIndex)
            hit.setLeft(std::max(hit.left(), line.x + from.xInLine));
        if (i == to.lineIndex)
            hit.setRight(std::min(hit.right(), line.x + to.xInLine - 1));
        drawSelectionRect(painter, hit);
    }
}

void CTSelectionPainter::drawDropCaps(CTTextBlock *block, QPainter *painter, QRect area,
                                      const CTTextPosition &from, const CTTextPosition &to) const
{
    area.setLeft(area.left() - 1);
    area.setTop(area.top() - 1);
    CTTextContainer *container = block->textContainer();
    forEachDropCap(from, to, [&](Paragraph *p) {
        // A drop capital lies in the block where its paragraph begins, in that block's
        // coordinates.
        if (container->blockOfParagraph(p, true, block) != block)
            return;
        QRect hit = p->dropCapRect() & area;
        if (hit.isEmpty())
            return;
        hit.setBottom(hit.bottom() - 1);
        drawSelectionRect(painter, hit);
    });
}

void CTSelectionPainter::drawSelection(CTTextBlock *block, QPainter *painter, QRect area,
                                       const CTTextPosition &caret, const CTTextPosition &anchor,
                                       bool selected) const
{
    // 1. A block no text reaches holds none of the selection, and its flow state is stale.
    if (!selected || !block || !painter || !caret.block || !block->textContainer()
        || block->textContainer() != caret.block->textContainer() || block->wrapState() == -2)
        return;
    // 2.
    CTTextPosition start;
    CTTextPosition end;
    if (!orderedAndLocated(caret, anchor, &start, &end))
        return;
    // 3. Only the blocks from start's to end's hold any of it.
    const auto draw = [&](const CTTextPosition &from, const CTTextPosition &to) {
        drawLines(block, painter, area, from, to);
        drawDropCaps(block, painter, area, from, to);
    };
    if (block == start.block) {
        draw(start, end.block == block ? end : blockEnd(block));
        return;
    }
    if (start.block == end.block)
        return;
    for (CTTextBlock *b = start.block->nextLinked(true); b; b = b->nextLinked(true)) {
        if (b == end.block) {
            if (b == block)
                draw(blockStart(block), end);
            return;
        }
        if (b == block) {
            draw(blockStart(block), blockEnd(block));
            return;
        }
    }
}

void CTSelectionPainter::repaintRange(const CTTextPosition &a, const CTTextPosition &b) const
{
    // 1.
    if (a == b || !a.block || !b.block || a.block->textContainer() != b.block->textContainer())
        return;
    CTTextPosition start;
    CTTextPosition end;
    if (!orderedAndLocated(a, b, &start, &end))
        return;
    // 2.
    for (CTTextBlock *block = start.block; block; block = block->nextLinked(false)) {
        const QList<CTTextLine> &lines = block->lines();
        const bool first = block == start.block;
        const bool last = block == end.block;
        const int from = first ? std::max(start.lineIndex, 0) : 0;
        const int to
                = last ? std::min(end.lineIndex, int(lines.size()) - 1) : int(lines.size()) - 1;
        const QPoint corner = block->boundingRect().topLeft();
        for (int i = from; i <= to; ++i) {
            const CTTextLine &line = lines.at(i);
            QRect r = selectionRectOf(line);
            if (first && i == start.lineIndex)
                r.setLeft(line.x + start.xInLine);
            if (last && i == end.lineIndex)
                r.setRight(line.x + end.xInLine - 1);
            if (!r.isEmpty())
                block->repaint(r.translated(corner));
        }
        if (last)
            break;
    }
    // 3.
    CTTextContainer *container = start.block->textContainer();
    forEachDropCap(start, end, [&](Paragraph *p) {
        CTTextBlock *holder = container->blockOfParagraph(p, true, start.block);
        if (!holder)
            return;
        QRect r = p->dropCapRect();
        r.setBottom(r.bottom() - 1);
        holder->repaint(r.translated(holder->boundingRect().topLeft()));
    });
}
