#ifndef PARVANE_PALETTEWIDGET_H
#define PARVANE_PALETTEWIDGET_H

#include "colour/colormodel.h"
#include "views/widget.h"

#include <QList>
#include <QPoint>

class CTDockBar;
class QPushButton;
class QScrollBar;

// A palette as 17-pixel swatches: a strip in a docked palette bar (mode 1), a grid in the same
// bar floating (mode 0), or the editing grid of the palette editor (mode 2). In the bar modes a
// click applies the swatch's colour to the current document colour swatch.
class CTPaletteWidget : public CTWidget
{
    Q_OBJECT
public:
    enum Mode { FloatingGrid = 0, DockedStrip = 1, EditorGrid = 2 };
    static constexpr int pitch = 17;

    // Works on the caller's list, which must outlive the widget (the editor's cells).
    CTPaletteWidget(QWidget *parent, int mode, QList<Cell> *cells, CTDockBar *bar);
    // Keeps a list of its own (a palette bar's cells).
    CTPaletteWidget(QWidget *parent, int mode, const QList<Cell> &cells, CTDockBar *bar);

    int mode() const { return m_mode; }
    const QList<Cell> &cells() const { return *m_cells; }
    // The selected cell of the editor grid, -1 for none.
    int current() const { return m_current; }
    void setCurrent(int index) { m_current = index; }
    // The editor grid's marked cells, ascending, without repeats.
    const QList<uint> &marked() const { return m_marked; }
    void clearMarked() { m_marked.clear(); }
    // The editor grid's selection starts afresh: no current cell, no marks, top row.
    void resetSelection();
    // Removes the marked cells, or else the current one.
    void deleteSelected();

    // The cell under a point of the widget, -1 for none.
    int cellAt(QPoint point) const;
    // The first cell shown (strip) or the first cell of the top row (grid).
    int first() const { return m_first; }
    QScrollBar *scrollBar() const { return m_scroll; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    CTDockBar *bar() const { return m_bar; }

public slots:
    void slotDock(bool docked);
    void slotOrientationChanged(Qt::Orientation orientation);
    void slotChangeSize();
    void slotShowNext();
    void slotShowPrevious();
    void slotScrollChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init();
    bool horizontal() const;
    bool arrowsShown() const;
    // The docked strip's length along the bar, for the cells and arrows it holds.
    void fitStrip(Qt::Orientation orientation);
    void showArrows(bool shown);
    // Shows the strip from a requested first cell; the arrows follow.
    void showStrip(int from);
    // Columns and rows of the grid for the widget's size, with the scroll bar set up for them;
    // answers the columns the cells use.
    int layoutGrid();
    int gridColumns() const;
    QPoint cellCorner(int index) const;
    void selectInEditor(int index);
    void notifyEditor();

    QList<uint> m_marked;
    QList<Cell> m_ownCells;
    QList<Cell> *m_cells;
    QScrollBar *m_scroll = nullptr;
    int m_current = -1;
    CTDockBar *m_bar;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPoint m_hover;
    bool m_hoverShown = false;
    int m_first = 0;
    int m_modifiers = 0; // 0 none, 1 Ctrl held, 2 Shift held
    int m_anchor = -1;
    int m_mode;
};

#endif
