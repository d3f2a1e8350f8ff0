#ifndef PARVANE_TABLEMANAGER_H
#define PARVANE_TABLEMANAGER_H

#include "tables/cellrange.h"
#include "text/model/textposition.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <vector>

class CTBlock;
class CTOpen;
class CTTable;
struct PartMeasures;
class CTTextBlock;
class CTXmlWriter;
class Paragraph;

// One row, or the rows merged cells tie together, placed as one piece into a frame.
struct CTRowBand
{
    CTTextBlock *frame = nullptr;
    int x = 0; // top-left corner in the frame's coordinates
    int y = 0;
    int height = 0;
};

// The table's row bands over all parts, in order: the line layout places them into frames.
struct CTTableRowLayout
{
    std::vector<CTRowBand> bands;
    int bandCount = 0;
    int xOffset = 5; // where every part sits in its frame, and the margin kept on each side
};

// The table anchored in a paragraph of a chain of linked text blocks. It keeps the table's parts
// in order, each a grid of at most 100 rows sitting as a child block in one frame of the chain,
// and after the line layout has filled a frame moves rows between the parts so that each part
// holds exactly the rows placed into its frame.
//
// The parts belong to their frames; a part out of every frame (a deleted table) belongs to the
// manager. The manager itself belongs to whatever anchors or refers to it: the paragraphs that
// hold it and the undo records that name it; the last of them to let go deletes it. A manager
// that anchors nowhere belongs to its maker.
class CTTableManager : public QObject
{
    Q_OBJECT
public:
    enum Flag : int {
        RecordUndo = 0x1,
        NewUndoFrame = 0x2,
        RelayoutOnResize = 0x4,
    };
    static constexpr int maxPartRows = 100;

    // For reading: no parts, no row layout.
    CTTableManager();
    // The default state, then createTable with these values.
    CTTableManager(CTTextBlock *frame, int rows, int columns, int rowHeight, int columnWidth,
                   bool exactRows, bool fitToFrame, int space);
    ~CTTableManager() override;

    // A new table at the caret of the word processor; false, changing nothing, on bad values or
    // when there is no caret to take it.
    bool createTable(CTTextBlock *frame, int rows, int columns, int rowHeight, int columnWidth,
                     bool exactRows, bool fitToFrame, int space);

    // With takeIds the parts and their cells take the identifiers stored.
    void readXml(CTOpen *reader, bool takeIds = true);
    void writeXml(CTXmlWriter *writer) const;

    void setFirstFrame(CTTextBlock *frame);
    CTTextBlock *firstFrame() const;
    void setParagraph(Paragraph *paragraph);
    // With refind the anchor first finds its paragraph again from its indexes.
    Paragraph *paragraph(bool refind = false);
    const CTTextPosition &anchor() const { return m_anchor; }
    void setAnchor(const CTTextPosition &position);

    // Rebuilt first when a part changed its size.
    CTTableRowLayout &rowLayout();
    bool isLayoutDirty() const { return m_layoutDirty; }
    // A frame begins with the table's first band: the flow starts again with the first part.
    void restartFlow();
    // A frame begins inside the table, at the band: the flow goes on with the part that begins
    // there. A pass may start at any frame of the chain.
    void resumeFlow(int band);
    // The flow step: the frame took the bands before end.
    void updateTableFlow(CTTextBlock *frame, int end);
    bool moveRows(CTTable *source, int first, int count, CTTable *destination, int destRow);

    void deleteTable();
    // Back in the text, anchored by the paragraph at the place anchorPlace gave.
    void restoreTable(const CTTextPosition &place);
    // Where the anchoring paragraph stands now: a block holding its text and its index there.
    // The indexes the anchor keeps from when the table came into the text go stale as
    // paragraphs come and go above it and blocks join and leave the chain.
    CTTextPosition anchorPlace() const;
    // The anchoring paragraph left the text with a range taken out (a cut): the parts leave
    // their frames with it, keeping their hosts for the way back. Nothing is recorded.
    void leaveText();
    // The anchoring paragraph came into the text of the frame's chain (a paste, or a cut undone):
    // the parts join the chain, back in their own frames where those belong to it.
    void enterText(CTTextBlock *frame, Paragraph *paragraph);
    void relayout();
    // Between the two the parts change sizes without the table flowing: it flows once, at the
    // end, so that rows never move into a part whose sizes are still to change.
    void holdFlow();
    void releaseFlow();
    bool isFlowHeld() const { return m_flowHeld; }
    // The measures of every part. Given back, rows move between the parts until each holds as
    // many as its measures scale, even when the flow has made or dropped parts since, and the
    // parts take their scales again: the records of a held flow replay on the parts as they
    // were recorded, not as the flow left them.
    QList<PartMeasures> partMeasures() const;
    void restorePartMeasures(const QList<PartMeasures> &measures);
    void activateBlock(CTBlock *block);

    // Parts; removing one never destroys it.
    bool appendPart(CTTable *part);
    bool insertPartAt(int index, CTTable *part);
    void removePartAt(int index);
    void removePart(CTTable *part);
    CTTable *part(int index) const;
    void setPart(int index, CTTable *part);
    int partCount() const { return int(m_parts.size()); }
    int partIndex(const CTTable *part) const
    {
        return int(m_parts.indexOf(const_cast<CTTable *>(part)));
    }

    // The part holding the row of the whole table, and the row's index there; null past the end.
    CTTable *partOfRow(int tableRow, int *row) const;
    // Rows of the whole table before the part's first.
    int rowsBefore(const CTTable *part) const;
    // Rows that flowed on from the part to the parts after it come back until it holds end rows.
    void takeBackRows(CTTable *part, int end);

    int bandCount() const;
    int rowCount() const;
    int columnCount() const;
    int partWidth() const;
    int tableHeight() const;

    int flags() const { return m_flags; }
    void setFlags(int mask, bool on);
    bool testFlags(int mask) const { return (m_flags & mask) == mask; }
    int flowStart() const { return m_flowStart; }
    int flowPart() const { return m_flowPart; }

    // The paragraphs and undo records that keep the manager.
    void hold() { ++m_holders; }
    void release();

    // Operations the table commands call, each recorded as one undo step.
    static const char *undoName(int kind);
    void recordUndo(int kind);
    bool addRows(CTTable *part, int count);
    bool addColumns(CTTable *part, int count);
    bool insertRows(CTTable *part, int first, int count);
    bool insertColumns(CTTable *part, int first, int count);
    bool deleteRows(CTTable *part, int first, int count);
    bool deleteColumns(CTTable *part, int first, int count);
    bool mergeCells(CTTable *part, CTCellRange range);
    bool unmergeCells(CTTable *part, const CTCellRange &range, const QList<CTCellRange> &areas);
    bool splitCells(CTTable *part, CTCellRange range, int rows, int columns);
    bool setCellsProperties(CTTable *part, const QList<int> *widths, const QList<int> *heights,
                            const QList<int> *behaviours, const CTCellRange &range);
    bool setTableProperties(CTTable *part, int width, int height, int space,
                            const CTCellRange &range);
    bool resizeRows(CTTable *part, const QList<int> &heights, int first, int count,
                    bool setBehaviour);
    bool resizeColumns(CTTable *part, const QList<int> &widths, int first, int count);
    bool moveRowBorder(CTTable *part, int delta, int row, bool setBehaviour);
    bool moveColumnBorder(CTTable *part, int delta, int column);
    void setAutoFit(bool on);
    // Rows and columns of the range that merging left without a border of their own are joined
    // into the next; the range shrinks with them.
    void normalizeRange(CTTable *part, CTCellRange &range);
    // The part's selection becomes the range: rows and columns joined under a merged area left
    // the grid, and the old selection now reaches cells beyond it.
    void selectOnly(CTTable *part, const CTCellRange &range);
    bool removeJoinedRow(CTTable *part, int row);
    bool removeJoinedColumn(CTTable *part, int column);

public slots:
    void slotSizeChanged();
    void slotInternalResize(CTTable *part, SelectionMode mode, int row, int column,
                            const QPoint &delta);

private:
    void buildRowLayout(bool newArray);
    // The rows of the band that ends at end (exclusive) begin at the returned row.
    int bandStartBefore(const CTTable *part, int end) const;
    int bandEndAfter(const CTTable *part, int start) const;
    void dropEmptyParts();
    // The paragraphs the anchor stands among. A table read from a file learns its paragraph
    // before its block holds the text: the block's text is where it stands.
    const CTLinkedList<Paragraph> *anchorText() const;
    // Every operation over all parts, the flow held until the last is done: false at the first
    // that refuses. Kind names the undo step recordUndo opened.
    template<typename Op>
    bool forEachPart(int kind, CTTable *given, Op op);
    // The operations of these kinds hold the flow until every part is changed, and so do their
    // undo and redo.
    static bool holdsFlow(int kind);
    // The record that closes such an operation's step.
    void recordFlowRelease(int kind);

    QList<CTTable *> m_parts;
    CTTableRowLayout m_rowLayout;
    int m_flowStart = 0;
    int m_flowPart = 0;
    CTTextPosition m_anchor;
    bool m_layoutDirty = true;
    int m_flags = 0;
    int m_holders = 0;
    bool m_flowHeld = false;
    bool m_relayoutBeforeHold = false;
};

// Holds the table's flow while it lives, unless something held it already: a part changing its
// sizes must not be emptied and dropped by the layout its own size change starts.
class CTTableFlowHold
{
public:
    explicit CTTableFlowHold(CTTableManager *manager)
        : m_manager(manager && !manager->isFlowHeld() ? manager : nullptr)
    {
        if (m_manager)
            m_manager->holdFlow();
    }
    ~CTTableFlowHold()
    {
        if (m_manager)
            m_manager->releaseFlow();
    }
    CTTableFlowHold(const CTTableFlowHold &) = delete;
    CTTableFlowHold &operator=(const CTTableFlowHold &) = delete;

private:
    QPointer<CTTableManager> m_manager;
};

#endif
