#ifndef PARVANE_GRIDCONTROL_H
#define PARVANE_GRIDCONTROL_H

#include "charts/grid/gccombobox.h"
#include "charts/grid/gridcontrolitem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QHeaderView;
class QStandardItemModel;

// The spreadsheet-like grid in which the user types a chart's values: text cells edited in
// place (numbers only), choice cells, check-box cells, a rectangular selection that Delete
// empties, a row header on the left and a column header on top.
//
// Every per-cell store holds numRows() x numCols() entries in row-major order; the headers'
// section counts are the grid's size.
class CTGridControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // One cell kept from an earlier selection rectangle (Control+click), for Delete.
    struct copy
    {
        int row;
        int column;
        friend bool operator==(const copy &, const copy &) = default;
    };

    enum CellKind : std::uint8_t {
        TextCell = 0,
        ChoiceCell = 1,
        CheckOffCell = 2,
        CheckOnCell = 3,
        EditableChoiceCell = 4,
    };

    CTGridControl(int rows, int cols, QWidget *parent = nullptr, const char *name = nullptr);
    ~CTGridControl() override;

    int numRows() const;
    int numCols() const;

    void addColumn(const QString &label, int width, int kind);
    void addRow(const QString &label, int height, int kind);
    void removeRow(int row);
    void removeColumn(int col);

    // Cell content. Positions outside the grid are ignored or answer empty.
    void setCellText(int row, int col, const QString &text);
    void setCellPixmap(int row, int col, const QPixmap &pixmap);
    void setItem(int row, int col, std::unique_ptr<CTGridControlItem> item);
    QString cellText(int row, int col) const;
    QPixmap cellPixmap(int row, int col) const;
    CTGridControlItem *item(int row, int col) const;
    // The cell's kind, or -1 outside the grid.
    int cellKind(int row, int col) const;

    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }

    // Appearance.
    void setCellBackground(const QColor &color);
    void setTextColor(const QColor &color);
    void setCellFont(const QFont &font);
    void setTextAlignment(int alignment);
    void setCurrentFrameColor(const QColor &color);
    void setGridPen(const QColor &color, int style);
    void setReadOnly(bool readOnly) { m_editable = !readOnly; }
    bool isReadOnly() const { return !m_editable; }
    QPalette cellPalette() const { return m_cellPalette; }

    // Geometry, in contents coordinates.
    void setRowHeight(int row, int h);
    void setColumnWidth(int col, int w);
    int rowHeight(int row) const;
    int columnWidth(int col) const;
    int rowPos(int row) const;
    int columnPos(int col) const;
    int rowAt(int y) const;
    int columnAt(int x) const;
    QRect cellRect(int row, int col) const;
    QSize tableSize() const;

    // Headers.
    void setRowLabel(int section, const QString &label);
    void setColumnLabel(int section, const QString &label);
    void setRowNumberLabel(int section, int n);
    void setColumnNumberLabel(int section, int n);
    QString rowLabel(int section) const;
    QString columnLabel(int section) const;
    // A section of -1 means every section.
    void setRowResizeEnabled(bool enable, int section = -1);
    void setColumnResizeEnabled(bool enable, int section = -1);
    // which 2 is the column header, anything else the row header. The header takes clicks on
    // all its sections or none, so the section only says which header is meant.
    void setHeaderClickEnabled(bool enable, int section, int which);
    QHeaderView *rowHeader() const { return m_rowHeader; }
    QHeaderView *columnHeader() const { return m_columnHeader; }
    void setRowHeaderExtraWidth(int extra);
    void setColumnHeaderExtraHeight(int extra);
    void showHeaders(bool columnHeaderShown, bool rowHeaderShown);

    QWidget *keyReceiver() const { return m_keyReceiver; }

    // The editors that are open, or null.
    QLineEdit *cellEditor() const { return m_editor; }
    CTGCComboBox *choiceList() const { return m_combo; }
    QLineEdit *labelEditor() const { return m_headerEditor; }

    // Choice cells. The list becomes the cell's choices and its first entry the cell's text;
    // check-box cells are left alone. The null-terminated array is copied; the list is taken.
    void setComboCell(const char *const *items, int row, int col, bool editable);
    void setComboCell(std::unique_ptr<QStringList> items, int row, int col, bool editable);
    void setComboCell(QStringList items, int row, int col, bool editable);
    // The cell's choices, empty when it has none.
    QStringList comboItems(int row, int col) const;
    void setComboHeight(int h);

    // Check-box cells.
    void setCheckCell(int row, int col, const QString &text);
    void setChecked(int row, int col, bool on);
    bool isChecked(int row, int col) const;
    QPixmap uncheckedPixmap() const { return m_uncheckedPixmap; }
    QPixmap checkedPixmap() const { return m_checkedPixmap; }

    // Selection.
    void setMark(int row, int col, int value);
    bool isMarked(int row, int col) const;
    // Selected while the mark is above 0.
    bool isSelected(int row, int col) const;
    void clearSelection();
    void extendSelection(int oldRow, int oldColumn);
    void keepRectangle(int oldRow, int oldColumn);
    const std::vector<copy> &selectionList() const { return m_selectionList; }

public slots:
    void editorOk();
    void editorCancel();
    void slotTextChange(const QString &text);
    virtual void columnWidthChanged(int col, int oldSize, int newSize);
    virtual void rowHeightChanged(int row, int oldSize, int newSize);
    void comboOk();
    void changePix();
    void slotDelete();
    void headerClicked(int section);
    void headEditOk();

signals:
    // A check-box cell was activated.
    void signalPressed();
    // Delete was pressed.
    void signalDelete();

protected:
    virtual void paintEmptyArea(QPainter *painter, int x, int y, int w, int h);
    virtual void drawContents(QPainter *painter, int cx, int cy, int cw, int ch);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    // The mouse handlers in contents coordinates.
    virtual void contentsMousePressEvent(QMouseEvent *event, QPoint pos);
    virtual void contentsMouseReleaseEvent(QMouseEvent *event, QPoint pos);
    virtual void contentsMouseDoubleClickEvent(QMouseEvent *event, QPoint pos);
    virtual void contentsMouseMoveEvent(QMouseEvent *event, QPoint pos);

private:
    int cellIndex(int row, int col) const { return row * numCols() + col; }
    bool isInside(int row, int col) const;
    // Whether the text may stand in the cell: a number must be finite, and so must the sum of
    // the sizes of every number of the grid with it.
    bool canHold(int row, int col, const QString &text) const;
    bool hasCells() const { return numRows() > 0 && numCols() > 0; }

    void paintCell(QPainter *painter, int row, int col, int w, int h);
    void updateCell(int row, int col);
    void updateVisibleCells();
    void updateFromColumn(int col);
    void updateFromRow(int row);
    void resetMargins();
    void layoutHeaders();
    void resizeContents(int w, int h);
    void updateScrollBars();
    int contentsX() const;
    int contentsY() const;
    void setContentsPos(int x, int y);
    void ensureVisible(int x, int y, int xMargin, int yMargin);
    void rebuildPalette();
    void placeEditors();

    // Moves the current cell, repainting both cells and scrolling the new one into view.
    void setCurrentCell(int row, int col);
    // The cell under a contents position; outside the cells row or column stays as given.
    void cellUnder(QPoint pos, int &row, int &col) const;
    bool startEditor(const QString &keyText);
    void openCombo();
    void closeCombo();
    void commitEditors();
    // The rectangle from the anchor to the given cell.
    template<typename Visit>
    void forRectangle(int toRow, int toColumn, Visit visit) const;
    void addToMarks(int row, int col, int delta);

    // The store rebuilding family: one row-major store of numRows() x numCols() entries.
    template<typename Store>
    void appendColumnTo(Store &store, typename Store::value_type fill = {});
    template<typename Store>
    void removeRowFrom(Store &store, int row);
    template<typename Store>
    void removeColumnFrom(Store &store, int col);

    QStandardItemModel *m_rowModel = nullptr; // the row header's sections and labels
    QStandardItemModel *m_columnModel = nullptr;
    QHeaderView *m_rowHeader = nullptr;
    QHeaderView *m_columnHeader = nullptr;
    QSize m_contentsSize;

    std::vector<std::unique_ptr<CTGridControlItem>> m_items;
    std::vector<std::unique_ptr<QStringList>> m_choices;
    std::vector<std::uint8_t> m_cellKinds;
    std::vector<std::int8_t> m_marks;
    std::vector<copy> m_selectionList;

    int m_currentRow = 0;
    int m_currentColumn = 0;
    int m_anchorRow = 0;
    int m_anchorColumn = 0;
    int m_rowExtent = 0;
    int m_columnExtent = 0;
    // The cell a press went down on, for the release.
    int m_pressedRow = -1;
    int m_pressedColumn = -1;

    QPointer<QLineEdit> m_editor;
    QPointer<CTGCComboBox> m_combo;
    int m_comboRow = 0;
    int m_comboColumn = 0;
    QString m_comboKeptText; // what the cell showed before its list opened
    QPointer<QLineEdit> m_headerEditor;
    int m_headerEditSection = -1;

    bool m_editable = true;
    int m_comboHeight = 30;
    int m_rowHeaderExtra = 0;
    int m_columnHeaderExtra = 0;
    bool m_rowHeaderShown = true;
    bool m_columnHeaderShown = true;
    QColor m_gridColor = Qt::gray;
    Qt::PenStyle m_gridStyle = Qt::SolidLine;
    QColor m_frameColor = Qt::black;
    QColor m_textColor = Qt::black;
    QColor m_cellBackground = Qt::white;
    QFont m_cellFont;
    QPalette m_cellPalette;
    int m_textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QWidget *m_keyReceiver = nullptr;
    QPixmap m_uncheckedPixmap;
    QPixmap m_checkedPixmap;
};

#endif
