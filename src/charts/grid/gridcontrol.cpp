/*
 * Draws and manages a scrollable table of cells whose row and column sizes live in two header
 * views sharing one model. Cell contents, choices, kinds and marks sit in parallel arrays stored
 * row by row, so a structural change rebuilds the arrays first and the header model after them.
 * Positions are computed in contents coordinates, and the scroll position is subtracted to reach
 * the viewport. A size change, whether from a setter or a dragged header edge, leads to new scroll
 * ranges, a repaint and realigned headers. Painting covers the exposed cells first and then the
 * area beyond the table.
 */
#include "charts/grid/gridcontrol.h"

#include "charts/grid/checkpictures.h"
#include "charts/grid/gccombobox.h"
#include "geometry/geometryhelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <type_traits>

namespace {

constexpr int gridDefaultColumnWidth = 100;
constexpr int gridDefaultRowHeight = 20;
constexpr int gridRowHeaderWidth = 30;
constexpr int gridNarrowestColumn = 18;
const QColor gridSelectedFill(26, 53, 129);

// Index of the section that covers pos (contents coordinates), or -1. Sections never move, so
// logical and visual order agree.
int gridSectionAt(const QHeaderView *header, int pos)
{
    // Binary search for the last section that starts at or before pos. With three sections of 100
    // and pos 150, low 0 and high 2 give mid 1 (start 100, low becomes 1), then mid 2 (start 200,
    // high becomes 1), so the result is 1.
    int low = 0;
    int high = header->count() - 1;
    if (pos < 0 || high < 0 || pos >= header->length())
        return -1;
    while (low < high) {
        // Rounded up on purpose: with high one above low, rounding down would give mid equal to
        // low, and the low = mid branch would never end.
        const int mid = (low + high + 1) / 2;
        if (header->sectionPosition(mid) <= pos)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void setUpGridHeader(QHeaderView *header, QStandardItemModel *model, int sectionSize)
{
    // Both headers get the same model, so one insertion or removal there changes the count that
    // numRows() or numCols() reports.
    header->setModel(model);
    header->setSectionsMovable(false);
    // Allows sections smaller than the style's own minimum, which could otherwise override the
    // sizes asked for here and in later resizes.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(sectionSize);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setFocusPolicy(Qt::NoFocus);
}

} // namespace

CTGridControl::CTGridControl(int rows, int cols, QWidget *parent, const char *name)
    : QAbstractScrollArea(parent), m_keyReceiver(this)
{
    if (name)
        setObjectName(QLatin1String(name));
    // Negative counts become zero, which also keeps the size_t product for the cell arrays from
    // wrapping to a huge number.
    rows = qMax(0, rows);
    cols = qMax(0, cols);

    // The model and headers come before anything else: the label setters below check their section
    // against numRows() and numCols(), which read the headers.
    m_headerModel = new QStandardItemModel(rows, cols, this);
    m_rowHeader = new QHeaderView(Qt::Vertical, this);
    m_columnHeader = new QHeaderView(Qt::Horizontal, this);
    setUpGridHeader(m_rowHeader, m_headerModel, gridDefaultRowHeight);
    setUpGridHeader(m_columnHeader, m_headerModel, gridDefaultColumnWidth);
    for (int r = 0; r < rows; ++r)
        setRowNumberLabel(r, r + 1);
    for (int c = 0; c < cols; ++c)
        setColumnNumberLabel(c, c + 1);

    m_cellFont = font();
    rebuildPalette();
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // Qt does not clear the viewport before a paint event with this attribute, so paintCell() and
    // paintEmptyArea() must between them fill the whole exposed rectangle.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The viewport passes the focus on to the grid, which takes the keys.
    setFocusPolicy(Qt::StrongFocus);

    // One entry per cell, row after row. The four arrays must keep the same length and order,
    // since one cellIndex() serves them all.
    const auto cells = size_t(rows) * size_t(cols);
    m_items.resize(cells);
    m_choices.resize(cells);
    m_cellKinds.assign(cells, TextCell);
    m_marks.assign(cells, 0);

    m_uncheckedPixmap = QPixmap::fromImage(gridUncheckedImage());
    m_checkedPixmap = QPixmap::fromImage(gridCheckedImage());

    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_columnHeader,
            &QHeaderView::setOffset);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_rowHeader, &QHeaderView::setOffset);
    // These fire for a dragged header edge as well as for resizeSection() calls, so both ways of
    // resizing end in the same follow-up work.
    connect(m_columnHeader, &QHeaderView::sectionResized, this, &CTGridControl::columnWidthChanged);
    connect(m_rowHeader, &QHeaderView::sectionResized, this, &CTGridControl::rowHeightChanged);
    connect(this, &CTGridControl::signalPressed, this, &CTGridControl::changePix);
    connect(this, &CTGridControl::signalDelete, this, &CTGridControl::slotDelete);

    resetMargins();
    resizeContents(tableSize().width(), tableSize().height());
    resize(640, 480);
}

CTGridControl::~CTGridControl()
{
    // An edit still open goes through editorOk() here, while the arrays and headers still exist.
    if (m_editor)
        editorOk();
}

// The headers are the single source of the counts, so these change at the moment the header model
// gains or loses a section.
int CTGridControl::numRows() const { return m_rowHeader->count(); }

int CTGridControl::numCols() const { return m_columnHeader->count(); }

bool CTGridControl::isInside(int row, int col) const
{
    return row >= 0 && col >= 0 && row < numRows() && col < numCols();
}

// Store rebuilding. Each works while the headers still have the old counts.

template<typename Store>
void CTGridControl::appendColumnTo(Store &store, typename Store::value_type fill)
{
    // Widening the table moves the cells of all rows but the first. From 2 x 3 to 2 x 4, cell (1,
    // 0) goes from index 3 to index 4, so the array is rebuilt instead of extended.
    const int rows = numRows();
    const int cols = numCols();
    Store rebuilt;
    rebuilt.reserve(size_t(rows) * size_t(cols + 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            rebuilt.push_back(std::move(store[size_t(cellIndex(r, c))]));
        rebuilt.push_back(std::move(fill));
        // The fill value was just moved into the array. A copyable type takes it back for the next
        // row; a unique_ptr cannot be copied, and after the move it is null, which is the empty
        // cell the next row needs.
        if constexpr (std::is_copy_constructible_v<typename Store::value_type>)
            fill = rebuilt.back();
    }
    store = std::move(rebuilt);
}

template<typename Store>
void CTGridControl::removeRowFrom(Store &store, int row)
{
    // A row is one contiguous run: with four columns, row 2 occupies indexes 8 to 11. The row must
    // be valid, which removeRow() checks beforehand.
    const auto first = store.begin() + std::ptrdiff_t(row) * numCols();
    store.erase(first, first + numCols());
}

template<typename Store>
void CTGridControl::removeColumnFrom(Store &store, int col)
{
    const int rows = numRows();
    const int cols = numCols();
    Store rebuilt;
    // Needs at least one column, or cols - 1 would wrap when converted to size_t. The range check
    // in removeColumn() guarantees it.
    rebuilt.reserve(size_t(rows) * size_t(cols - 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c != col)
                rebuilt.push_back(std::move(store[size_t(cellIndex(r, c))]));
        }
    }
    store = std::move(rebuilt);
}

void CTGridControl::addColumn(const QString &label, int width, int kind)
{
    const auto cellKind = std::uint8_t(kind);
    appendColumnTo(m_items);
    appendColumnTo(m_choices);
    appendColumnTo(m_cellKinds, cellKind);
    // Done before m_marks is rebuilt, while its layout still matches the old column count.
    clearSelection();
    appendColumnTo(m_marks, std::int8_t(0));

    // The old count is the index of the new last column; it has to be read before the insertion.
    const int col = numCols();
    m_headerModel->insertColumn(col);
    m_headerModel->setHeaderData(col, Qt::Horizontal, label);
    m_columnHeader->resizeSection(col, width);
    m_columnHeader->setSectionsClickable(true);
    // Needed although columnWidthChanged() does the same: resizeSection() sends no signal when the
    // width already equals the default one.
    resizeContents(tableSize().width(), tableSize().height());

    // Check cells are set up after the insertion because isInside() accepts the new column only
    // once the header counts it.
    if (kind == CheckOffCell || kind == CheckOnCell) {
        for (int r = 0; r < numRows(); ++r)
            setCheckCell(r, col, QString());
    }
    layoutHeaders();
    updateVisibleCells();
}

void CTGridControl::addRow(const QString &label, int height, int kind)
{
    // Rows are stored one after another, so a new last row just extends the arrays. Existing
    // indexes stay valid, and the selection can be kept, unlike in addColumn().
    const size_t cells = size_t(numCols());
    m_items.resize(m_items.size() + cells);
    m_choices.resize(m_choices.size() + cells);
    m_cellKinds.resize(m_cellKinds.size() + cells, std::uint8_t(kind));
    m_marks.resize(m_marks.size() + cells, 0);

    const int row = numRows();
    m_headerModel->insertRow(row);
    m_headerModel->setHeaderData(row, Qt::Vertical, label);
    m_rowHeader->resizeSection(row, height);
    resizeContents(tableSize().width(), tableSize().height());

    if (kind == CheckOffCell || kind == CheckOnCell) {
        for (int c = 0; c < numCols(); ++c)
            setCheckCell(row, c, QString());
    }
    layoutHeaders();
    updateVisibleCells();
}

void CTGridControl::removeRow(int row)
{
    if (row < 0 || row >= numRows())
        return;
    // Open edits are committed while row numbers still mean the same cells; after the removal, the
    // text could land one row off.
    commitEditors();
    // Moves the current cell off the row to be removed before the arrays shift.
    setCurrentCell(0, 0);
    removeRowFrom(m_items, row);
    removeRowFrom(m_choices, row);
    removeRowFrom(m_cellKinds, row);
    removeRowFrom(m_marks, row);
    // Kept cells of the row no longer exist; those below it moved up.
    std::erase_if(m_selectionList, [row](const copy &c) { return c.row == row; });
    for (copy &c : m_selectionList) {
        if (c.row > row)
            --c.row;
    }
    // The headers lose the row only after the arrays have, and the sizes below are then computed
    // from the shortened table.
    m_headerModel->removeRow(row);
    resizeContents(tableSize().width(), tableSize().height());
    viewport()->update();
    layoutHeaders();
    // The focus may have been in an editor or outside the grid; this returns the keys to the grid.
    if (!viewport()->hasFocus())
        viewport()->setFocus();
}

void CTGridControl::removeColumn(int col)
{
    if (col < 0 || col >= numCols())
        return;
    commitEditors();
    setCurrentCell(0, 0);
    removeColumnFrom(m_items, col);
    removeColumnFrom(m_choices, col);
    removeColumnFrom(m_cellKinds, col);
    // Column removal drops the selection instead of renumbering it as removeRow() does, and does
    // so before m_marks changes its layout.
    clearSelection();
    removeColumnFrom(m_marks, col);
    m_headerModel->removeColumn(col);
    resizeContents(tableSize().width(), tableSize().height());
    viewport()->update();
    layoutHeaders();
    if (!viewport()->hasFocus())
        viewport()->setFocus();
}

// Cell content

void CTGridControl::setCellText(int row, int col, const QString &text)
{
    // A position outside the grid is silently ignored, here and in the other cell setters.
    if (!isInside(row, col))
        return;
    // A cell without content holds a null pointer, and its item is created on first use. An
    // existing item keeps its pixmap when just the text changes.
    auto &cell = m_items[size_t(cellIndex(row, col))];
    if (cell)
        cell->text = text;
    else
        cell = std::make_unique<CTGridControlItem>(CTGridControlItem {text, QPixmap()});
    updateCell(row, col);
}

void CTGridControl::setCellPixmap(int row, int col, const QPixmap &pixmap)
{
    if (!isInside(row, col))
        return;
    auto &cell = m_items[size_t(cellIndex(row, col))];
    if (cell)
        cell->pixmap = pixmap;
    else
        cell = std::make_unique<CTGridControlItem>(CTGridControlItem {QString(), pixmap});
    updateCell(row, col);
}

void CTGridControl::setItem(int row, int col, std::unique_ptr<CTGridControlItem> item)
{
    if (!isInside(row, col))
        return;
    // Replaces text and pixmap together and destroys the previous item, so pointers obtained from
    // item() for this cell become invalid. A null item empties the cell.
    m_items[size_t(cellIndex(row, col))] = std::move(item);
    updateCell(row, col);
}

QString CTGridControl::cellText(int row, int col) const
{
    const CTGridControlItem *cell = item(row, col);
    return cell ? cell->text : QString();
}

QPixmap CTGridControl::cellPixmap(int row, int col) const
{
    const CTGridControlItem *cell = item(row, col);
    return cell ? cell->pixmap : QPixmap();
}

CTGridControlItem *CTGridControl::item(int row, int col) const
{
    // The grid keeps ownership. Null means either an empty cell or a position outside the grid, so
    // callers must check before use.
    return isInside(row, col) ? m_items[size_t(cellIndex(row, col))].get() : nullptr;
}

int CTGridControl::cellKind(int row, int col) const
{
    return isInside(row, col) ? m_cellKinds[size_t(cellIndex(row, col))] : -1;
}

// Appearance

void CTGridControl::rebuildPalette()
{
    // Starts from a fresh palette each time, so the colour setters must store their new value
    // before calling this.
    QPalette p;
    p.setColor(QPalette::WindowText, m_textColor);
    p.setColor(QPalette::Text, m_textColor);
    p.setColor(QPalette::Button, Qt::lightGray);
    p.setColor(QPalette::Mid, Qt::lightGray);
    p.setColor(QPalette::BrightText, Qt::lightGray);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Dark, Qt::darkGray);
    p.setColor(QPalette::Base, m_cellBackground);
    p.setColor(QPalette::Window, m_cellBackground);
    m_cellPalette = p;
}

void CTGridControl::setCellBackground(const QColor &color)
{
    m_cellBackground = color;
    rebuildPalette();
    // The viewport fills its background from its own palette, which is separate from m_cellPalette
    // and has to be changed as well.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    viewport()->setPalette(p);
}

void CTGridControl::setTextColor(const QColor &color)
{
    // Requests no repaint, unlike setGridPen(): the new colour appears when the cells are next
    // painted.
    m_textColor = color;
    rebuildPalette();
}

void CTGridControl::setCellFont(const QFont &font) { m_cellFont = font; }

void CTGridControl::setTextAlignment(int alignment) { m_textAlignment = alignment; }

void CTGridControl::setCurrentFrameColor(const QColor &color) { m_frameColor = color; }

void CTGridControl::setGridPen(const QColor &color, int style)
{
    m_gridColor = color;
    // The style is the integer value of a Qt::PenStyle.
    m_gridStyle = Qt::PenStyle(style);
    updateVisibleCells();
}

// Geometry

void CTGridControl::setRowHeight(int row, int h)
{
    if (row < 0 || row >= numRows())
        return;
    m_rowHeader->resizeSection(row, h);
    updateFromRow(row);
    resizeContents(tableSize().width(), tableSize().height());
    viewport()->update();
}

void CTGridControl::setColumnWidth(int col, int w)
{
    if (col < 0 || col >= numCols())
        return;
    // Narrower columns would leave no room for the text insets.
    if (w < gridNarrowestColumn + 1)
        w = gridNarrowestColumn;
    // A requested width of 5 has become 18 here, while 19 stays 19. The limit holds for this
    // setter alone: addColumn() and a dragged header edge can go lower.
    m_columnHeader->resizeSection(col, w);
    updateFromColumn(col);
    resizeContents(tableSize().width(), tableSize().height());
    viewport()->update();
}

int CTGridControl::rowHeight(int row) const
{
    return row >= 0 && row < numRows() ? m_rowHeader->sectionSize(row) : 0;
}

int CTGridControl::columnWidth(int col) const
{
    return col >= 0 && col < numCols() ? m_columnHeader->sectionSize(col) : 0;
}

int CTGridControl::rowPos(int row) const
{
    // Row 0 also has position 0, so the result does not tell whether the row exists. columnPos()
    // behaves the same way.
    return row >= 0 && row < numRows() ? m_rowHeader->sectionPosition(row) : 0;
}

int CTGridControl::columnPos(int col) const
{
    return col >= 0 && col < numCols() ? m_columnHeader->sectionPosition(col) : 0;
}

int CTGridControl::rowAt(int y) const { return gridSectionAt(m_rowHeader, y); }

int CTGridControl::columnAt(int x) const { return gridSectionAt(m_columnHeader, x); }

QRect CTGridControl::cellRect(int row, int col) const
{
    // QRect corners are inclusive, hence the - 1. With default sizes, row 1 and column 2 give
    // (200, 20) to (299, 39). A position outside the grid gives an empty rectangle.
    return QRect(QPoint(columnPos(col), rowPos(row)),
                 QPoint(columnPos(col) + columnWidth(col) - 1, rowPos(row) + rowHeight(row) - 1));
}

QSize CTGridControl::tableSize() const
{
    return QSize(m_columnHeader->length(), m_rowHeader->length());
}

// Headers

void CTGridControl::setRowLabel(int section, const QString &label)
{
    if (section >= 0 && section < numRows())
        m_headerModel->setHeaderData(section, Qt::Vertical, label);
}

void CTGridControl::setColumnLabel(int section, const QString &label)
{
    if (section >= 0 && section < numCols())
        m_headerModel->setHeaderData(section, Qt::Horizontal, label);
}

void CTGridControl::setRowNumberLabel(int section, int n)
{
    setRowLabel(section, QString::number(n));
}

void CTGridControl::setColumnNumberLabel(int section, int n)
{
    setColumnLabel(section, QString::number(n));
}

QString CTGridControl::rowLabel(int section) const
{
    return m_headerModel->headerData(section, Qt::Vertical).toString();
}

QString CTGridControl::columnLabel(int section) const
{
    return m_headerModel->headerData(section, Qt::Horizontal).toString();
}

namespace {
void setGridSectionResizable(QHeaderView *header, bool enable, int section)
{
    // A negative section applies the mode to the whole header. A section past the end is skipped,
    // since QHeaderView requires an existing one.
    const auto mode = enable ? QHeaderView::Interactive : QHeaderView::Fixed;
    if (section < 0)
        header->setSectionResizeMode(mode);
    else if (section < header->count())
        header->setSectionResizeMode(section, mode);
}
} // namespace

void CTGridControl::setRowResizeEnabled(bool enable, int section)
{
    setGridSectionResizable(m_rowHeader, enable, section);
}

void CTGridControl::setColumnResizeEnabled(bool enable, int section)
{
    setGridSectionResizable(m_columnHeader, enable, section);
}

// A value of 2 selects the column header and any other value the row header. The section argument
// is ignored because QHeaderView makes a header clickable as a whole.
void CTGridControl::setHeaderClickEnabled(bool enable, int, int which)
{
    (which == 2 ? m_columnHeader : m_rowHeader)->setSectionsClickable(enable);
}

void CTGridControl::setRowHeaderExtraWidth(int extra)
{
    m_rowHeaderExtra = extra;
    resetMargins();
}

void CTGridControl::setColumnHeaderExtraHeight(int extra)
{
    m_columnHeaderExtra = extra;
    resetMargins();
}

void CTGridControl::showHeaders(bool columnHeaderShown, bool rowHeaderShown)
{
    // The column flag comes first in the parameters, the opposite of the row-then-column order
    // used for cells.
    m_columnHeaderShown = columnHeaderShown;
    m_rowHeaderShown = rowHeaderShown;
    resetMargins();
}

void CTGridControl::resetMargins()
{
    // The font height as the toolkit used to give it: ascent + descent + 1.
    const QFontMetrics metrics(font());
    const int fontHeight = metrics.ascent() + metrics.descent() + 1;
    const int left = m_rowHeaderShown ? gridRowHeaderWidth + m_rowHeaderExtra : 0;
    // With an ascent of 11 and a descent of 3, the font height is 15 and the column header gets 19
    // pixels plus the extra height. A hidden header takes no margin.
    const int top = m_columnHeaderShown ? fontHeight + 4 + m_columnHeaderExtra : 0;
    setViewportMargins(left, top, 0, 0);
    m_rowHeader->setVisible(m_rowHeaderShown);
    m_columnHeader->setVisible(m_columnHeaderShown);
    layoutHeaders();
}

void CTGridControl::layoutHeaders()
{
    const QSize table = tableSize();
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // Scrolls back when the table has shrunk, so that no gap opens after its end. For a table 600
    // wide, a viewport of 400 and a position of 300, the position becomes 200; a table narrower
    // than the viewport goes to 0.
    if (h->value() + viewport()->width() > table.width())
        h->setValue(qMax(0, table.width() - viewport()->width()));
    if (v->value() + viewport()->height() > table.height())
        v->setValue(qMax(0, table.height() - viewport()->height()));

    const QMargins margins = viewportMargins();
    const QRect vp = viewport()->geometry();
    // The headers are placed by hand in the strips that the viewport margins leave free to the
    // left and above.
    m_rowHeader->setGeometry(vp.x() - margins.left(), vp.y(), margins.left(), vp.height());
    m_columnHeader->setGeometry(vp.x(), vp.y() - margins.top(), vp.width(), margins.top());
    // Set directly as well, because valueChanged is not sent when the scroll position stays the
    // same.
    m_rowHeader->setOffset(v->value());
    m_columnHeader->setOffset(h->value());
}

// Scrolling

void CTGridControl::resizeContents(int w, int h)
{
    m_contentsSize = QSize(qMax(0, w), qMax(0, h));
    updateScrollBars();
}

void CTGridControl::updateScrollBars()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // The largest position puts the table's end at the viewport's edge: contents 600 wide in a
    // viewport of 400 give a range of 0 to 200. Contents that fit give an empty range.
    h->setRange(0, qMax(0, m_contentsSize.width() - viewport()->width()));
    h->setPageStep(qMax(1, viewport()->width()));
    h->setSingleStep(gridDefaultRowHeight);
    v->setRange(0, qMax(0, m_contentsSize.height() - viewport()->height()));
    v->setPageStep(qMax(1, viewport()->height()));
    v->setSingleStep(gridDefaultRowHeight);
}

int CTGridControl::contentsX() const { return horizontalScrollBar()->value(); }

int CTGridControl::contentsY() const { return verticalScrollBar()->value(); }

void CTGridControl::setContentsPos(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

// Scrolls the least so that (x, y) lies in view with the margins around it.
void CTGridControl::ensureVisible(int x, int y, int xMargin, int yMargin)
{
    const int pw = viewport()->width();
    const int ph = viewport()->height();
    int cx = contentsX();
    int cy = contentsY();
    // Margins above half the viewport could not both be met, and the two tests below would pull in
    // opposite directions.
    xMargin = qMin(xMargin, pw / 2);
    yMargin = qMin(yMargin, ph / 2);
    // With a viewport 400 wide at position 0, x = 450 and a margin of 20, the second test holds
    // (450 >= 380) and the position becomes 70, leaving x 20 pixels from the right edge.
    if (x < cx + xMargin)
        cx = x - xMargin;
    else if (x >= cx + pw - xMargin)
        cx = x - pw + xMargin;
    if (y < cy + yMargin)
        cy = y - yMargin;
    else if (y >= cy + ph - yMargin)
        cy = y - ph + yMargin;
    // The scroll bars keep the position within the contents.
    setContentsPos(cx, cy);
}

void CTGridControl::scrollContentsBy(int, int)
{
    // The deltas are ignored and the absolute position is read from the scroll bars. Nothing is
    // shifted on screen; the whole viewport is repainted.
    m_columnHeader->setOffset(contentsX());
    m_rowHeader->setOffset(contentsY());
    placeEditors();
    viewport()->update();
}

// Painting

void CTGridControl::updateCell(int row, int col)
{
    if (!isInside(row, col))
        return;
    viewport()->update(cellRect(row, col).translated(-contentsX(), -contentsY()));
}

void CTGridControl::updateVisibleCells() { viewport()->update(); }

void CTGridControl::updateFromColumn(int col)
{
    // A new width shifts everything to the right, so the repaint runs from the column's left edge
    // to the viewport's end. A column scrolled partly out gives a negative x, which still covers
    // the visible part.
    const int x = columnPos(col) - contentsX();
    viewport()->update(QRect(x, 0, viewport()->width() - x, viewport()->height()));
}

void CTGridControl::updateFromRow(int row)
{
    const int y = rowPos(row) - contentsY();
    viewport()->update(QRect(0, y, viewport()->width(), viewport()->height() - y));
}

void CTGridControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // From here on, painting uses contents coordinates, and the exposed rectangle is shifted the
    // other way to match.
    painter.translate(-contentsX(), -contentsY());
    const QRect r = event->rect().translated(contentsX(), contentsY());
    drawContents(&painter, r.x(), r.y(), r.width(), r.height());
    paintEmptyArea(&painter, r.x(), r.y(), r.width(), r.height());
}

void CTGridControl::drawContents(QPainter *painter, int cx, int cy, int cw, int ch)
{
    const int firstColumn = columnAt(cx);
    const int firstRow = rowAt(cy);
    // The exposed area starts beyond the last column or row, so it holds no cells and is left to
    // paintEmptyArea().
    if (firstColumn == -1 || firstRow == -1)
        return;
    int lastColumn = columnAt(cx + cw - 1);
    int lastRow = rowAt(cy + ch - 1);
    // The area reaches past the table. With three columns of 100, a rectangle from 250 to 349
    // gives first column 2 and last -1, which becomes 2.
    if (lastColumn == -1)
        lastColumn = numCols() - 1;
    if (lastRow == -1)
        lastRow = numRows() - 1;

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            const int x = columnPos(col);
            const int y = rowPos(row);
            // paintCell() works with its origin at the cell's corner and changes pen, brush and
            // font; restoring keeps both from reaching the next cell.
            painter->save();
            painter->translate(x, y);
            paintCell(painter, row, col, columnWidth(col), rowHeight(row));
            painter->restore();
        }
    }
}

void CTGridControl::paintCell(QPainter *painter, int row, int col, int w, int h)
{
    const bool selected = isSelected(row, col);
    // The order matters: the fill would cover whatever was drawn before it, and the frame goes
    // over the grid lines.
    painter->fillRect(0, 0, w, h, selected ? gridSelectedFill : m_cellBackground);

    QPen gridPen(m_gridColor, 1, m_gridStyle);
    gridPen.setCapStyle(Qt::FlatCap);
    painter->setPen(gridPen);
    // Each cell draws just its right and bottom line; the other two sides are the lines of its
    // neighbours.
    painter->drawLine(w - 1, 0, w - 1, h - 1);
    painter->drawLine(0, h - 1, w - 1, h - 1);

    const bool focused = hasFocus() || viewport()->hasFocus();
    if (focused && row == m_currentRow && col == m_currentColumn) {
        QColor frame = m_frameColor;
        if (selected) {
            // Each component falls between 192 and 255, so the frame is light on the dark
            // selection fill. A white background gives 255 - 63 = 192.
            frame = QColor(255 - m_cellBackground.red() / 4, 255 - m_cellBackground.green() / 4,
                           255 - m_cellBackground.blue() / 4);
        }
        QPen framePen(frame, 1);
        framePen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(framePen);
        painter->setBrush(Qt::NoBrush);
        drawPixelRect(painter, 0, 0, w - 1, h - 1);
    }

    const CTGridControlItem *cell = item(row, col);
    if (!cell)
        return;
    int start = 0;
    if (!cell->pixmap.isNull()) {
        painter->drawPixmap(3, (h - cell->pixmap.height()) / 2, cell->pixmap);
        // A 16-pixel picture gives start 18, so in a column 100 wide the text runs from 23 for 72
        // pixels and ends 5 short of the edge. Without a picture, the narrowest column of 18
        // leaves 8 pixels for text.
        start = cell->pixmap.width() + 2;
    }
    const int kind = m_cellKinds[size_t(cellIndex(row, col))];
    const int alignment = kind == CheckOffCell || kind == CheckOnCell
            ? int(Qt::AlignRight | Qt::AlignVCenter)
            : m_textAlignment;
    painter->setFont(m_cellFont);
    painter->setPen(selected ? QColor(Qt::white) : m_textColor);
    painter->drawText(QRect(start + 5, 0, w - 5 - (start + 5), h), alignment, cell->text);
}

void CTGridControl::paintEmptyArea(QPainter *painter, int x, int y, int w, int h)
{
    QRegion area(x, y, w, h);
    // Subtracting the table keeps the fill off the cells just painted and leaves the strips to the
    // right of and below the table.
    area -= QRegion(QRect(QPoint(0, 0), tableSize()));
    for (const QRect &r : area)
        painter->fillRect(r, m_cellBackground);
}

// Focus and size

void CTGridControl::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The current cell's frame is drawn only while the grid has the focus, so gaining or losing it
    // must repaint that cell.
    updateCell(m_currentRow, m_currentColumn);
}

void CTGridControl::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateCell(m_currentRow, m_currentColumn);
}

void CTGridControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport's size, and layoutHeaders() then aligns the headers
    // with the resulting position.
    updateScrollBars();
    layoutHeaders();
}

void CTGridControl::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The viewport may have had a different size before it was shown, so the ranges are computed
    // again.
    resizeContents(tableSize().width(), tableSize().height());
    layoutHeaders();
}

bool CTGridControl::focusNextPrevChild(bool next)
{
    // Tab stays in the open editor.
    if (m_editor)
        return true;
    // Returning true above tells Qt that the key is dealt with, so the focus does not move;
    // without an open cell editor, Tab leaves the grid as usual.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CTGridControl::columnWidthChanged(int col, int, int)
{
    updateFromColumn(col);
    // Comes before placeEditors() because a changed scroll range can move the contents and with
    // them the cell positions.
    resizeContents(tableSize().width(), tableSize().height());
    if (m_headerEditor)
        headEditOk();
    placeEditors();
    layoutHeaders();
}

void CTGridControl::rowHeightChanged(int row, int, int)
{
    updateFromRow(row);
    resizeContents(tableSize().width(), tableSize().height());
    // Unlike columnWidthChanged(), this does not call headEditOk() for an open header edit.
    placeEditors();
    layoutHeaders();
}
