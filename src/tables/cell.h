#ifndef PARVANE_CELL_H
#define PARVANE_CELL_H

#include "document/blocks/textblock.h"

class CTCell;
class CTOpen;
class CTTable;
class CTXmlWriter;

// Whoever answers for cells that are out of every grid: the undo record that took them out, or
// the table part when nothing recorded the removal. A cell back in a grid has no keeper.
class CellKeeper
{
public:
    virtual ~CellKeeper();
    // The cell is out of every grid: the keeper answers for it from now on.
    virtual void keepCell(CTCell *cell) = 0;
    // The cell went back into a grid (or is going): the keeper no longer answers for it.
    virtual void forgetCell(CTCell *cell) = 0;
};

// One grid position of a table part: a text block of its own that remembers the size of its
// position apart from its outline (a merged area's anchor is stretched over the area), which of
// its edges join a neighbour, and how its row follows its text.
class CTCell : public CTTextBlock
{
    Q_OBJECT
public:
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3, AnySide = 4 };
    static constexpr int minWidth = 10;
    static constexpr int minHeight = 20;
    // The largest size or spacing a file may give: sums over a whole table stay far inside int.
    static constexpr int maxStoredSize = 1 << 20;

    // A cell that readCell fills.
    explicit CTCell(CTBlock *table);
    // A new cell on the rectangle, in table coordinates.
    CTCell(CTBlock *table, const QRect &rect);
    // The format of another cell with an empty text, in the same table and place.
    CTCell(const CTCell &other);
    ~CTCell() override;

    // With takeId the cell takes the identifier stored.
    void readCell(CTOpen *reader, bool takeId = true);
    void writeCell(CTXmlWriter *writer);

    bool isJoined(int side) const;
    void setSide(int side);
    void clearSide(int side);
    int neededHeight() const;
    int freeHeight() const;
    // With keep a size of 0 or more becomes the real size; -1 keeps the outline's.
    void setCellSize(int width, int height, bool keep);
    void moveCellTo(int x, int y);
    void setTable(CTTable *table);
    CTTable *table() const;

    void setSelected(bool on) { m_selected = on; }
    bool isSelected() const { return m_selected; }
    void setHeightBehavior(int value) { m_heightBehavior = value; }
    int heightBehavior() const { return m_heightBehavior; }
    int realWidth() const { return m_realWidth; }
    int realHeight() const { return m_realHeight; }
    void setRealSize(int width, int height)
    {
        m_realWidth = width;
        m_realHeight = height;
    }
    int left() const;
    int top() const;
    int width() const;
    int height() const;

    CellKeeper *keeper() const { return m_keeper; }
    void setKeeper(CellKeeper *keeper) { m_keeper = keeper; }

    static void setTextEditing(bool on) { s_textEditing = on; }
    static bool textEditing() { return s_textEditing; }
    static void setHeightSignals(bool on) { s_heightSignals = on; }
    static bool heightSignals() { return s_heightSignals; }

    // CTBlock.
    using CTTextBlock::paint;
    void paint(QPainter *painter, const QRect &clip) override;
    bool canRotate() const override { return false; }
    bool canSkew() const override { return false; }
    bool isSelectable() const override { return false; }
    bool resizeBy(int dw, int dh) override;
    void activate() override;
    void deactivate() override;
    void mouseMove(QMouseEvent *event, int x, int y) override;
    void mousePress(QMouseEvent *event, int x, int y) override;
    void mouseRelease(QMouseEvent *event, int x, int y) override;

public slots:
    void moveBy(int dx, int dy) override;

signals:
    void increaseHeightTo(CTCell *cell, int height);
    void decreaseHeightTo(CTCell *cell, int height);

private:
    void connectTo(CTTable *table);
    void setCellBorder();

    bool m_sides[4] = {true, true, true, true}; // left, top, right, bottom; false: joined
    int m_realWidth = 0;
    int m_realHeight = 0;
    int m_heightBehavior = 0;
    bool m_read = false; // from a file or a paste: unmeasured until its text is laid out
    bool m_selected = false;
    CellKeeper *m_keeper = nullptr;

    static bool s_textEditing;
    static bool s_heightSignals;
};

#endif
