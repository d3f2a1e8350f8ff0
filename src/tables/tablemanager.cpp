#include "tables/tablemanager.h"

#include "document/fills/fillxml.h"
#include "document/layouthost.h"
#include "document/texteditinghost.h"
#include "document/viewhost.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "tables/table.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include <QPointer>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The part's bits that a move of rows between parts must not act on.
constexpr unsigned quietMoveBits = CTTable::Repaint | CTTable::Reselect | CTTable::RecordUndo;

// Where a part is drawn, in document coordinates; empty while it is not.
QRect drawnArea(const CTTable *part)
{
    const CTTextBlock *host = part ? part->hostBlock() : nullptr;
    if (!host || host->childIndex(part) < 0 || !part->isVisible() || !part->page())
        return QRect();
    return part->repaintArea();
}

// A frame of the frame's chain; a cell has a text of its own.
bool inChainOf(const CTBlock *block, const CTTextBlock *frame)
{
    if (!block || !frame || !block->isTextBlock() || !frame->textContainer())
        return false;
    return static_cast<const CTTextBlock *>(block)->textContainer() == frame->textContainer();
}

// The flow step moves parts and rows between them quietly; the frames' own repaint does not
// reach what a part holds beyond its frame. Where the parts were and are is repainted at the end.
class FlowRepaint
{
public:
    // A part made during the step was drawn nowhere before.
    void add(CTTable *part, bool made = false)
    {
        if (part)
            m_parts.push_back({part, made ? QRect() : drawnArea(part)});
    }
    ~FlowRepaint()
    {
        for (const auto &[part, before] : m_parts) {
            const QRect after = part ? drawnArea(part) : QRect();
            if (after == before)
                continue;
            if (!before.isEmpty())
                ViewHost::current()->repaintContents(before);
            if (!after.isEmpty())
                ViewHost::current()->repaintContents(after);
        }
    }

private:
    std::vector<std::pair<QPointer<CTTable>, QRect>> m_parts;
};

} // namespace

CTTableManager::CTTableManager() = default;

CTTableManager::CTTableManager(CTTextBlock *frame, int rows, int columns, int rowHeight,
                               int columnWidth, bool exactRows, bool fitToFrame, int space)
{
    createTable(frame, rows, columns, rowHeight, columnWidth, exactRows, fitToFrame, space);
}

CTTableManager::~CTTableManager()
{
    // Parts in a frame belong to it; a part out of every frame is the manager's.
    for (CTTable *part : std::exchange(m_parts, {})) {
        part->disconnect(this);
        CTTextBlock *host = part->hostBlock();
        if (host && host->childIndex(part) >= 0) {
            if (part->manager() == this)
                part->setManager(nullptr);
        } else {
            delete part;
        }
    }
}

void CTTableManager::release()
{
    if (--m_holders <= 0)
        delete this;
}

// ---------------------------------------------------------------------------------------------
// Creating a table

bool CTTableManager::createTable(CTTextBlock *frame, int rows, int columns, int rowHeight,
                                 int columnWidth, bool exactRows, bool fitToFrame, int space)
{
    // 1.
    if (!frame || rows < 1 || columns < 1 || columns > 100 || space < 0)
        return false;
    TextEditingHost *editing = TextEditingHost::current();
    if (!editing)
        return false;
    // 2.
    m_layoutDirty = true;
    m_flags = RecordUndo | NewUndoFrame | RelayoutOnResize;
    setFirstFrame(frame);
    // 3.
    int extra = 0;
    if (columnWidth == 0) {
        const QRect box = frame->boundingRect();
        const int room = box.right() - box.left() - 2 * m_rowLayout.xOffset - space
                - columns * space + columns;
        columnWidth = room / columns;
        extra = room % columns;
    }
    // 4.
    const int tableWidth = extra + (columns + 1) * space + columns * columnWidth + 1 - columns;
    if (rowHeight == 0)
        rowHeight = 40;
    // 5.
    QList<CTTable *> made;
    for (int left = rows; left > 0; left -= maxPartRows) {
        const int r = std::min(left, maxPartRows);
        const int partHeight = r * rowHeight + (r + 1) * space + 1 - r;
        columnWidth = std::max(columnWidth, int(CTCell::minWidth));
        rowHeight = std::max(rowHeight, int(CTCell::minHeight));
        const int x = m_rowLayout.xOffset;
        auto *part = new CTTable(frame,
                                 QRect(QPoint(x, 0), QPoint(x + tableWidth - 1, partHeight - 1)), r,
                                 columns, rowHeight, columnWidth, exactRows, fitToFrame, space,
                                 0x1CF); // the frame owns it
        // Widths and heights raised to a cell's least make the grid larger than the rectangle
        // reckoned before: the part covers its cells, so that it is drawn whole.
        part->setWidth(part->fullWidth());
        part->setHeight(part->fullHeight());
        part->setAutoUpdateFlag(~0u, false);
        part->setAutoUpdateFlag(0x1FF, true);
        made << part;
        appendPart(part);
    }
    // 6.
    const CTTextPosition at = editing->insertTable(this);
    if (!at.paragraph) {
        for (CTTable *part : std::as_const(made)) {
            removePart(part);
            part->setHostBlock(nullptr);
            delete part;
        }
        return false;
    }
    setAnchor(at);
    // 7. A table out of sight (in text past the chain's end) takes no caret: what is typed
    // would go nowhere the user sees.
    if (CTTable *first = part(0); first && first->shownHeight() > 0)
        activateBlock(first->cell(0, 0));
    // 8.
    setFlags(NewUndoFrame, false);
    if (testFlags(RecordUndo))
        recordUndo(1);
    setFlags(NewUndoFrame, true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Anchor and frames

void CTTableManager::setFirstFrame(CTTextBlock *frame)
{
    if (m_rowLayout.bands.empty()) {
        m_rowLayout.bands.resize(1);
        m_rowLayout.bandCount = 1;
    }
    m_rowLayout.bands[0].frame = frame;
    if (!m_anchor.block)
        m_anchor.block = frame;
}

CTTextBlock *CTTableManager::firstFrame() const
{
    return m_rowLayout.bands.empty() ? nullptr : m_rowLayout.bands[0].frame;
}

void CTTableManager::setAnchor(const CTTextPosition &position)
{
    m_anchor = position;
    m_anchor.updateIndexes();
}

void CTTableManager::setParagraph(Paragraph *paragraph)
{
    // A reader calls this before its block holds the text: the indexes come from the list links.
    m_anchor.paragraph = paragraph;
    m_anchor.paragraphIndex = 0;
    for (const Paragraph *p = paragraph ? paragraph->prev : nullptr; p; p = p->prev)
        ++m_anchor.paragraphIndex;
    if (m_anchor.block && m_anchor.block->textContainer())
        m_anchor.paragraphList = &m_anchor.block->textContainer()->paragraphs();
    m_anchor.run = paragraph ? paragraph->titbits().first() : nullptr;
    m_anchor.word = paragraph ? paragraph->words().first() : nullptr;
    m_anchor.runList = paragraph ? &paragraph->titbits() : nullptr;
    m_anchor.wordList = paragraph ? &paragraph->words() : nullptr;
    m_anchor.runIndex = m_anchor.wordIndex = 0;
    m_anchor.charInRun = m_anchor.charInWord = m_anchor.xInRun = m_anchor.xInWord = 0;
}

Paragraph *CTTableManager::paragraph(bool refind)
{
    // Undo may have rebuilt the paragraphs: a pointer no longer in the text is found again.
    const CTLinkedList<Paragraph> *text = anchorText();
    if (!refind && text && m_anchor.paragraph && text->indexOf(m_anchor.paragraph) >= 0)
        return m_anchor.paragraph;
    if (!m_anchor.block || !m_anchor.block->textContainer())
        return nullptr;
    m_anchor.updatePointers();
    return m_anchor.paragraph;
}

const CTLinkedList<Paragraph> *CTTableManager::anchorText() const
{
    if (m_anchor.paragraphList)
        return m_anchor.paragraphList;
    const CTTextContainer *text = m_anchor.block ? m_anchor.block->textContainer() : nullptr;
    return text ? &text->paragraphs() : nullptr;
}

void CTTableManager::activateBlock(CTBlock *block) { ViewHost::current()->setActiveBlock(block); }

void CTTableManager::relayout()
{
    CTTextBlock *frame = firstFrame();
    if (!frame && !m_parts.isEmpty())
        frame = m_parts.first()->hostBlock();
    if (!frame)
        return;
    // The pass starts at the block before, which may find the frame beginning at the same word
    // and leave it be: the frame waits itself, or its rows would keep their old places.
    if (frame->wrapState() != -2)
        frame->setWrapState(0, 1);
    // The size change may come from a cell's own layout: the chain is laid out when it ends.
    LayoutHost::current()->wrapWhenFree(frame, 0, 0);
}

void CTTableManager::setFlags(int mask, bool on)
{
    if (on)
        m_flags |= mask;
    else
        m_flags &= ~mask;
}

// ---------------------------------------------------------------------------------------------
// Parts

bool CTTableManager::appendPart(CTTable *part) { return insertPartAt(partCount(), part); }

bool CTTableManager::insertPartAt(int index, CTTable *part)
{
    if (!part || m_parts.contains(part))
        return false;
    m_parts.insert(qBound(0, index, partCount()), part);
    part->setManager(this);
    connect(part, &CTTable::sizeChanged, this, &CTTableManager::slotSizeChanged);
    connect(part, &CTTable::internalResize, this, &CTTableManager::slotInternalResize);
    // A frame deleting its part takes it out of the table.
    connect(part, &QObject::destroyed, this, [this, part] { m_parts.removeAll(part); });
    m_layoutDirty = true;
    return true;
}

void CTTableManager::removePartAt(int index)
{
    if (index < 0 || index >= partCount())
        return;
    CTTable *part = m_parts.takeAt(index);
    part->disconnect(this);
    m_layoutDirty = true;
}

void CTTableManager::removePart(CTTable *part) { removePartAt(partIndex(part)); }

CTTable *CTTableManager::part(int index) const
{
    return index >= 0 && index < partCount() ? m_parts.at(index) : nullptr;
}

void CTTableManager::setPart(int index, CTTable *part)
{
    if (index < 0 || index >= partCount() || !part)
        return;
    removePartAt(index);
    insertPartAt(index, part);
}

int CTTableManager::bandCount() const
{
    int count = 0;
    for (const CTTable *p : m_parts)
        count += p->rowBands();
    return count;
}

int CTTableManager::rowCount() const
{
    int count = 0;
    for (const CTTable *p : m_parts)
        count += p->rows();
    return count;
}

int CTTableManager::columnCount() const { return m_parts.isEmpty() ? 0 : m_parts[0]->columns(); }

int CTTableManager::partWidth() const { return m_parts.isEmpty() ? 0 : m_parts[0]->width(); }

int CTTableManager::tableHeight() const
{
    int height = 0;
    for (const CTTable *p : m_parts)
        height += p->height();
    return height;
}

// ---------------------------------------------------------------------------------------------
// Row layout and flow

int CTTableManager::bandEndAfter(const CTTable *part, int start) const
{
    const CTCellRange band
            = part->expandToMergedAreas(CTCellRange(start, 0, start + 1, part->columns()));
    return std::max(band.bottomRow(), start + 1);
}

int CTTableManager::bandStartBefore(const CTTable *part, int end) const
{
    const CTCellRange band
            = part->expandToMergedAreas(CTCellRange(end - 1, 0, end, part->columns()));
    return std::min(band.topRow(), end - 1);
}

void CTTableManager::buildRowLayout(bool newArray)
{
    // The bands are counted as they are found: finding them is what counting them costs.
    std::vector<CTRowBand> bands;
    if (!newArray)
        bands = std::move(m_rowLayout.bands);
    bands.clear();
    // The flow kept from the last pass stays only while its part still begins at its band: rows
    // or parts changed since would have it resume the wrong part.
    bool flowStillBegins = false;
    for (const CTTable *p : std::as_const(m_parts)) {
        if (p == part(m_flowPart))
            flowStillBegins = int(bands.size()) == m_flowStart;
        const QPoint at = p->boundingRect().topLeft();
        for (int r = 0; r < p->rows();) {
            const int e = bandEndAfter(p, r);
            CTRowBand &band = bands.emplace_back();
            band.frame = p->hostBlock();
            const CTCell *cell = p->cell(r, 0);
            band.x = (cell ? cell->left() : 0) + at.x();
            band.y = (cell ? cell->top() : 0) + at.y();
            band.height = p->rowsHeight(r, e, true, true) + p->space() - 1;
            r = e;
        }
    }
    m_rowLayout.bands = std::move(bands);
    m_rowLayout.bandCount = int(m_rowLayout.bands.size());
    m_layoutDirty = false;
    if (!flowStillBegins)
        restartFlow();
}

CTTableRowLayout &CTTableManager::rowLayout()
{
    if (m_layoutDirty)
        buildRowLayout(true);
    return m_rowLayout;
}

void CTTableManager::restartFlow()
{
    m_flowStart = 0;
    m_flowPart = 0;
}

void CTTableManager::resumeFlow(int band)
{
    // A pass going on from the frame before left the flow at the part that begins there:
    // finding it again counts the bands of every part before it, each row across every column.
    if (band == m_flowStart && m_flowPart < partCount())
        return;
    int start = 0;
    for (int i = 0; i < partCount(); start += m_parts[i]->rowBands(), ++i) {
        if (start == band) {
            m_flowStart = band;
            m_flowPart = i;
            return;
        }
    }
}

void CTTableManager::updateTableFlow(CTTextBlock *frame, int end)
{
    // 1.
    std::fprintf(stderr, "Table Number%d\nTable Update Start Index%d\nTable Update End Index%d\n\n",
                 m_flowPart, m_flowStart, end);
    // 2.
    if (m_flowPart >= partCount())
        restartFlow();
    // 3.
    if (end < m_flowStart || end > m_rowLayout.bandCount)
        return;
    CTTable *t = part(m_flowPart);
    if (!t)
        return;
    // 4.
    if (end == m_flowStart && frame != t->hostBlock())
        return;
    FlowRepaint repaint;
    repaint.add(t);
    repaint.add(part(m_flowPart + 1));
    // 5. The size changes of this step must not start another layout.
    struct FlagKeeper
    {
        CTTableManager *manager;
        bool saved;
        ~FlagKeeper() { manager->setFlags(RelayoutOnResize, saved); }
    } keeper {this, testFlags(RelayoutOnResize)};
    setFlags(RelayoutOnResize, false);
    const auto bandAt = [this](int i) -> const CTRowBand * {
        return i >= 0 && size_t(i) < m_rowLayout.bands.size() ? &m_rowLayout.bands[size_t(i)]
                                                              : nullptr;
    };
    // 6.
    if (const CTRowBand *start = bandAt(m_flowStart)) {
        if (start->frame && t->hostBlock() != start->frame)
            t->setHostBlock(start->frame);
    }
    // 7.
    const int d = (end - m_flowStart) - t->rowBands();
    // 8.
    if (d < 0 && frame && frame->nextLinked(false)) {
        int s = t->rows();
        for (int i = 0; i < -d && s > 0; ++i)
            s = bandStartBefore(t, s);
        const int count = t->rows() - s;
        CTTable *next = part(m_flowPart + 1);
        const bool made = !next || next->rows() + count > maxPartRows;
        if (next && made) {
            // The next part is full: the rows go to a new part between the two.
            next = new CTTable(t); // t's frame owns it
            insertPartAt(m_flowPart + 1, next);
        }
        moveRows(t, s, count, next, 0);
        if (made)
            repaint.add(part(m_flowPart + 1), true);
    }
    // 9. The bands come back from the parts after T in turn: one holding fewer than are
    // missing gives all it has and stays behind empty, so that the frame holds what the layout
    // placed in it.
    bool frameGoesOn = false;
    if (d > 0) {
        if (!part(m_flowPart + 1))
            return;
        int missing = d;
        for (int k = m_flowPart + 1; missing > 0 && k < partCount(); ++k) {
            CTTable *next = part(k);
            const int take = std::min(missing, next->rowBands());
            int e = 0;
            for (int i = 0; i < take; ++i)
                e = bandEndAfter(next, e);
            if (e == 0)
                continue;
            // A full part takes no more rows: the next part follows it in this frame.
            if (t->rows() + e > maxPartRows) {
                frameGoesOn = true;
                break;
            }
            if (k > m_flowPart + 1)
                repaint.add(next);
            moveRows(next, 0, e, t, t->rows());
            missing -= take;
        }
    }
    // 10.
    if (end == 0) {
        t->hide();
    } else {
        if (const CTRowBand *start = bandAt(m_flowStart))
            t->moveTo(m_rowLayout.xOffset, start->y);
        t->show();
    }
    if (frameGoesOn) {
        m_flowStart += t->rowBands();
        ++m_flowPart;
        updateTableFlow(frame, end);
        return;
    }
    // 11.
    m_flowStart = end;
    ++m_flowPart;
    // 12.
    if (end == m_rowLayout.bandCount) {
        restartFlow();
        dropEmptyParts();
    }
}

void CTTableManager::dropEmptyParts()
{
    for (int i = partCount() - 1; i >= 0; --i) {
        CTTable *p = m_parts[i];
        if (p->rows() > 0)
            continue;
        removePartAt(i);
        {
            CTTable::FlagsOff off(p, CTTable::RecordUndo);
            p->detach();
        }
        delete p; // out of every frame and out of the table: nothing else has it
    }
}

bool CTTableManager::moveRows(CTTable *source, int first, int count, CTTable *destination,
                              int destRow)
{
    // 1.
    if (!source || count < 1 || !source->validRowRange(first, first + count))
        return false;
    // Rows the destination could not take would be lost on the way.
    if (destination
        && (destination->rows() + count > maxPartRows || destination->columns() != source->columns()
            || destRow < 0 || destRow > destination->rows()))
        return false;
    // 2.
    CellGrid cells;
    {
        CTTable::FlagsOff off(source, quietMoveBits);
        source->takeRows(first, count, &cells);
    }
    // 3.
    if (!destination) {
        destination = new CTTable(source); // the source's frame owns it
        appendPart(destination);
    }
    // 4.
    CTTable::FlagsOff off(destination, quietMoveBits);
    destination->putRows(destRow, count, cells);
    return true;
}

void CTTableManager::slotSizeChanged()
{
    m_layoutDirty = true;
    if (testFlags(RelayoutOnResize))
        relayout();
}

// ---------------------------------------------------------------------------------------------
// Deleting and restoring

void CTTableManager::deleteTable()
{
    hold(); // the anchor letting go must not end the manager before the step ends
    // 1.
    if (testFlags(RecordUndo))
        recordUndo(2);
    // 2. The caret leaves the cells for the text. One in the text already stays: a BackSpace
    // from a later frame of the chain deletes the table with the caret where the key joins.
    CTTextBlock *first = firstFrame();
    if (!inChainOf(ViewHost::current()->getActiveBlock(), first))
        activateBlock(first);
    // 3.
    if (Paragraph *p = paragraph(false)) {
        if (p->tableManager() == this)
            p->setTableManager(nullptr);
    }
    // 4.
    for (CTTable *p : std::as_const(m_parts)) {
        CTTable::FlagsOff off(p, CTTable::RecordUndo);
        p->detach();
    }
    // 5.
    relayout();
    if (first)
        first->repaint();
    release();
}

void CTTableManager::restoreTable(const CTTextPosition &place)
{
    for (CTTable *p : std::as_const(m_parts)) {
        if (CTTextBlock *host = p->hostBlock())
            host->addChild(p);
    }
    m_layoutDirty = true;
    // The text is as it was when the place was taken; the paragraphs may be new ones.
    if (place.block && place.block->textContainer())
        m_anchor = place;
    if (Paragraph *p = paragraph(true))
        p->setTableManager(this);
    relayout();
    if (CTTable *first = part(0))
        activateBlock(first->cell(0, 0));
}

CTTextPosition CTTableManager::anchorPlace() const
{
    CTTextPosition place = m_anchor;
    const CTLinkedList<Paragraph> *text = anchorText();
    const int index = text && m_anchor.paragraph ? text->indexOf(m_anchor.paragraph) : -1;
    if (index < 0)
        return place;
    place.paragraphIndex = index;
    const auto holdsText = [text](const CTTextBlock *b) {
        return b && b->textContainer() && &b->textContainer()->paragraphs() == text;
    };
    if (holdsText(place.block))
        return place;
    // The block the anchor came in through left the chain; the frames the table is laid out
    // in hold its text.
    QList<CTTextBlock *> frames {firstFrame()};
    for (const CTTable *p : m_parts)
        frames << p->hostBlock();
    for (CTTextBlock *frame : std::as_const(frames)) {
        if (holdsText(frame)) {
            place.block = frame;
            break;
        }
    }
    return place;
}

void CTTableManager::leaveText()
{
    for (CTTable *p : std::as_const(m_parts)) {
        CTTextBlock *host = p->hostBlock();
        if (!host || host->childIndex(p) < 0)
            continue;
        CTTable::FlagsOff off(p, CTTable::RecordUndo);
        p->detach(); // repaints where it was
    }
    restartFlow();
}

void CTTableManager::enterText(CTTextBlock *frame, Paragraph *paragraph)
{
    if (!frame || !paragraph)
        return;
    m_anchor.block = frame;
    setParagraph(paragraph);
    setFirstFrame(frame);
    const CTTextContainer *chain = frame->textContainer();
    // Laying out a cell may lay out the chain, which splits or joins parts: the list is read
    // afresh at each step.
    for (int i = 0; i < partCount(); ++i) {
        const QPointer<CTTable> p = m_parts.at(i);
        CTTextBlock *host = p->hostBlock();
        if (!host || host->childIndex(p) < 0 || host->textContainer() != chain) {
            if (!host || host->textContainer() != chain)
                host = frame;
            p->setHostBlock(host);
        }
        // Cells read from a paste have never been laid out. A part may already stand in the
        // chain when it gets here: an earlier part's or table's cells grew, and the layout that
        // followed placed it, but left its cells waiting.
        for (int r = 0; p && r < p->rows(); ++r) {
            for (int c = 0; p && c < p->columns(); ++c) {
                CTCell *cell = p->cell(r, c);
                if (cell && cell->wrapState() >= 0)
                    cell->rewrap(0, 0);
            }
        }
        if (p) {
            if (const QRect area = drawnArea(p); !area.isEmpty())
                ViewHost::current()->repaintContents(area);
        }
        // The rows of a part that went, or of one that moved, stand in parts at other places
        // now, which may be new and hold cells still waiting: walk the list again from the
        // start. Cells laid out are passed over, so a walk without layouts ends it.
        if (!p || partIndex(p) != i)
            i = -1;
    }
    m_layoutDirty = true;
    restartFlow();
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTTableManager::writeXml(CTXmlWriter *writer) const
{
    writer->writeStartTag(writer->addElement(FillXml::element("TableManager", {})));
    for (CTTable *p : m_parts)
        p->writeXml(*writer, true);
    writer->writeEndTag();
}

void CTTableManager::readXml(CTOpen *reader, bool takeIds)
{
    // 1.
    m_layoutDirty = true;
    m_flags = RecordUndo | NewUndoFrame | RelayoutOnResize;
    // 2.
    CTTextBlock *host = firstFrame();
    reader->readChildElements([&](const QString &name) {
        if (name != QLatin1String("Table"))
            return;
        auto *p = new CTTable(host, 0x1FF); // the frame owns it; without one, the manager
        p->readXml(reader, takeIds);
        appendPart(p);
    });
}
