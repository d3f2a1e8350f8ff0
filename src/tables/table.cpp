/*
 * Builds, measures, paints, selects, saves and loads one part of a table. The cells sit in a fixed
 * 100 x 100 array of slots, of which the first m_rows by m_columns are in use, and they are also
 * children of the part's text block, so both places have to agree. Row and column positions come
 * from the cells' own sizes, and merged areas are worked out from the joined sides of neighbouring
 * cells; selection, painting and banding all rest on those two. Changes to be redrawn gather in
 * one dirty rectangle until a repaint empties it. Cells taken out of the grid pass to a keeper,
 * either the undo record at work or the part itself.
 */
#include "tables/table.h"

#include "document/blocks/border.h"
#include "document/fills/fillxml.h"
#include "document/viewhost.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmltext.h"
#include "document/xml/xmlwriter.h"
#include "geometry/rectshape.h"
#include "tables/tablemanager.h"
#include "tables/tableundosubframe.h"

#include <QCursor>
#include <QPainter>

#include <utility>

CTTable *CTTable::s_activeTable = nullptr;
CellKeeper *CTTable::s_taker = nullptr;

namespace {

// QRect counts its right and bottom edges as inside, so corners (0, 0) and (-1, -1) give width 0
// and height 0. It stands for "nothing to repaint" and for an area without cells.
const QRect emptyRect(QPoint(0, 0), QPoint(-1, -1));

QString scaleText(const QList<float> &scale)
{
    QStringList fields;
    for (float v : scale)
        fields << NumberText::fromDouble(double(v));
    return fields.join(QLatin1Char(','));
}

// The list gets exactly count entries whatever the text holds: further fields are ignored, and
// value() copes with an index past the last field. Callers can therefore index it by row or column
// without checking.
QList<float> readScale(const QString &text, int count)
{
    const QStringList fields = splitFields(text, QLatin1Char(','), 1);
    QList<float> scale(count, 0.0f);
    for (int i = 0; i < count; ++i)
        scale[i] = float(NumberText::toDouble(fields.value(i)));
    return scale;
}

// Unknown sizes (-1) take the last known one before them, else the first after; the fallback
// when none is known.
void fillGaps(QList<int> &sizes, int fallback)
{
    // The forward pass leaves gaps at the start at -1, and the backward pass fills those. With a
    // fallback of 8, sizes -1, 20, -1, 30 become -1, 20, 20, 30 and then 20, 20, 20, 30; a list of
    // nothing but -1 becomes all 8.
    int known = -1;
    for (int &v : sizes) {
        if (v == -1)
            v = known;
        else
            known = v;
    }
    known = fallback;
    for (qsizetype i = sizes.size() - 1; i >= 0; --i) {
        if (sizes[i] == -1)
            sizes[i] = known;
        else
            known = sizes[i];
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CTTable::CTTable(CTTextBlock *host, unsigned flags)
    : CTTextBlock(std::make_unique<CTRectShape>(emptyRect), host, 0), m_autoUpdateFlags(flags)
{
    initPart();
}

CTTable::CTTable(CTTextBlock *host, const QRect &rect, int rows, int columns, int rowHeight,
                 int columnWidth, bool fixedHeights, bool fitWidth, int space, unsigned flags)
    : CTTextBlock(std::make_unique<CTRectShape>(rect), host, 0), m_autoUpdateFlags(flags)
{
    initPart();
    create(host, rect, rows, columns, rowHeight, columnWidth, fixedHeights, fitWidth, space);
}

CTTable::CTTable(CTTextBlock *host, const QRect &rect, int rows, int columns, int rowHeight,
                 int columnWidth, unsigned flags)
    : CTTable(host, rect, rows, columns, rowHeight, columnWidth, false, false, 0, flags)
{ }

// Bits that a FlagsOff scope holds cleared are put back for the new part. If the other part had
// 0x011 and a scope holds 0x010 off, its flags read 0x001 and m_heldSaved is 0x010, so this part
// starts with 0x011. The row count stays 0 and the row scales stay empty.
CTTable::CTTable(CTTable *other)
    : CTTextBlock(std::make_unique<CTRectShape>(other->boundingRect()), other->parentBlock(), 0),
      m_manager(other->m_manager),
      m_autoUpdateFlags((other->m_autoUpdateFlags & ~other->m_heldOff) | other->m_heldSaved),
      m_columns(other->m_columns),
      m_space(other->m_space),
      m_autoFit(other->m_autoFit),
      m_leftOffset(other->m_leftOffset),
      m_topOffset(other->m_topOffset),
      m_xScale(other->m_xScale)
{
    initPart();
    setPartBorder();
    connectToView();
}

void CTTable::initPart()
{
    setKind(KindTable);
    // All slots exist from the start and a row takes 100 of them whatever m_columns is: row 2,
    // column 3 is slot 203. A change of the column count therefore moves no cell of another row in
    // storage.
    m_grid.assign(size_t(maxRows) * maxColumns, nullptr);
    m_selection = CTCellRange();
    m_dirty = emptyRect;
}

CTTable::~CTTable()
{
    // The static pointer would otherwise outlive the table it points to.
    if (s_activeTable == this)
        s_activeTable = nullptr;
    // The list is emptied before the walk and each cell loses its keeper before it is deleted, so
    // a cell on its way out cannot call back and change the list being walked. Cells still in the
    // grid are not in this list.
    for (CTCell *cell : std::exchange(m_looseCells, {})) {
        cell->setKeeper(nullptr);
        delete cell;
    }
}

void CTTable::setPartBorder()
{
    if (Border *b = border())
        b->set(1, 1, Qt::black);
}

void CTTable::connectToView()
{
    // The view host is looked up when the signal fires, so the table keeps no pointer to a view.
    // Connecting a second time would push two override cursors for one request.
    connect(this, &CTTable::setCursor, this,
            [](const QCursor &cursor) { ViewHost::current()->setOverrideCursor(cursor); });
    connect(this, &CTTable::restoreCursor, this,
            [] { ViewHost::current()->restoreOverrideCursor(); });
}

// The rectangle argument is not used: the width comes from the outline the constructor already
// gave the part. The height is not spread over the rows, which get rowHeight as it is.
bool CTTable::create(CTTextBlock *host, const QRect &, int rows, int columns, int rowHeight,
                     int columnWidth, bool fixedHeights, bool fitWidth, int space)
{
    // Checked before anything is recorded or changed, so a refused call leaves no undo step and no
    // half-built grid.
    if (!host || rows < 1 || rows > maxRows || columns < 1 || columns > maxColumns || rowHeight < 0
        || columnWidth < 0 || space < 0)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::InsertTable, {});
    m_manager = nullptr;
    m_status = 0;
    m_rows = rows;
    m_columns = columns;
    m_space = space;
    // The fit is a width in units, with 0 for no fit; here it is the width the part has now.
    m_autoFit = fitWidth ? width() : 0;
    m_leftOffset = 5;
    m_topOffset = 0;
    m_dirty = emptyRect;
    // Scales are shares of the whole: four columns get 0.25 each.
    m_xScale = QList<float>(columns, 1.0f / float(columns));
    m_yScale = QList<float>(rows, 1.0f / float(rows));

    // Up to one spare unit goes to each of the last columns.
    const int extra = width() - ((columns + 1) * space - columns + 1) - columns * columnWidth;
    // Neighbouring cells share a line, so n columns span the sum of their widths plus (n + 1) *
    // space - n + 1. For width 200, three columns of 67 and no space, extra is 200 + 2 - 201 = 1:
    // the last column becomes 68, and 67 + 67 + 68 - 2 gives 200 again.
    int y = space;
    for (int r = 0; r < rows; ++r) {
        int x = space;
        for (int c = 0; c < columns; ++c) {
            const int w = c >= columns - extra ? columnWidth + 1 : columnWidth;
            auto *cell
                    = new CTCell(this, QRect(QPoint(x, y), QPoint(x + w - 1, y + rowHeight - 1)));
            if (fixedHeights)
                cell->setHeightBehavior(0);
            slot(r, c) = cell;
            // The step is one less than width plus space, which makes the shared line. Without
            // space, a cell 50 wide at 0 covers 0 to 49 and the next one starts at 49.
            x += w + space - 1;
        }
        y += rowHeight + space - 1;
    }
    setPartBorder();
    connectToView();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Accessors

void CTTable::setAutoFit(int width)
{
    m_autoFit = width;
    // Setting 0 just ends the fit and leaves the columns as wide as they are.
    if (width != 0)
        applyAutoFit();
}

// -1 for both ends stands for all the columns.
void CTTable::applyAutoFit() { fitColumnsToWidth(m_autoFit, -1, -1); }

void CTTable::setAutoUpdateFlag(unsigned mask, bool on)
{
    if (on)
        m_autoUpdateFlags |= mask;
    else
        m_autoUpdateFlags &= ~mask;
}

void CTTable::setHostBlock(CTTextBlock *host)
{
    // The part leaves the old host's child list before it joins another, so it is never listed
    // under two hosts.
    if (CTTextBlock *old = parentBlock())
        old->takeChild(this, false);
    setParentBlock(host);
    // The child flag follows the host: a part a paste read without one would be saved as no
    // child and read back as one.
    setFlags(ChildFlag, host != nullptr);
    if (host)
        host->addChild(this);
}

int CTTable::width() const { return boundingRect().width(); }
int CTTable::height() const { return boundingRect().height(); }

void CTTable::setWidth(int width) { setSize(width, height()); }

// Unlike setWidth, this sends the size notice, so when both change the height goes last, as in
// readXml; listeners then find the new width too.
void CTTable::setHeight(int height)
{
    setSize(width(), height);
    if (testAutoUpdateFlag(SizeSignal))
        emit sizeChanged();
}

// The notice goes out even when the status is the same as before.
void CTTable::setStatus(int status)
{
    m_status = status;
    if (testAutoUpdateFlag(StatusSignal))
        emit statusChanged(status);
}

// ---------------------------------------------------------------------------------------------
// Cells and measures

CTCell *CTTable::cell(int row, int column) const
{
    // Slots beyond the grid hold nothing: outside it there is never a cell.
    return inGrid(row, column) ? slotAt(row, column) : nullptr;
}

// This stores the pointer and nothing more: the child list and the keeper are left alone, and a
// cell already in the slot is not released. With RangeCheck off, a slot past the present row or
// column count is accepted as long as it lies within the 100 x 100 storage.
void CTTable::setCell(int row, int column, CTCell *cell)
{
    if (row >= 0 && row < maxRows && column >= 0 && column < maxColumns
        && (!testAutoUpdateFlag(RangeCheck) || inGrid(row, column)))
        slot(row, column) = cell;
}

// Compares pointers without looking into the cell. When the cell is not found, row and column keep
// what the caller had in them.
bool CTTable::findCell(const CTCell *cell, int *row, int *column) const
{
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (slotAt(r, c) == cell) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

// The first cell found speaks for the row, since all cells of a row share one real height. The
// real height is used because the top-left cell of a merged area is drawn taller than its row. A
// row outside the grid gives -1.
int CTTable::rowHeight(int row) const
{
    for (int c = 0; c < m_columns; ++c) {
        if (CTCell *x = cell(row, c))
            return x->realHeight();
    }
    return -1;
}

int CTTable::columnWidth(int column) const
{
    for (int r = 0; r < m_rows; ++r) {
        if (CTCell *x = cell(r, column))
            return x->realWidth();
    }
    return -1;
}

// Worked out from the cell above, so it also answers for the row just after the last one. With no
// space, a row at top 0 and 20 high puts the next at 19, on the shared line. -1 means there is no
// cell above.
int CTTable::rowTop(int row) const
{
    if (row == 0)
        return m_space;
    const CTCell *above = cell(row - 1, 0);
    return above ? above->top() + above->realHeight() + m_space - 1 : -1;
}

// The same rule as rowTop, measured along the first row; a part without rows knows only the left
// of column 0.
int CTTable::columnLeft(int column) const
{
    if (column == 0)
        return m_space;
    const CTCell *before = cell(0, column - 1);
    return before ? before->left() + before->realWidth() + m_space - 1 : -1;
}

namespace {

// The summing rule shared by rows and columns; size(i) is a row's height or column's width.
template<typename Size>
int summedSizes(int first, int end, int count, int space, bool withSpacing, bool sharedLines,
                bool check, int invalid, Size size)
{
    // An end given as -1 runs to the grid's edge and takes in the outer spacing there. Two rows of
    // 20 with space 5, both options on: 5 + 5 + 2 * (20 - 1 + 5) + 1 - 5 = 54. Asked for as 0 to 2
    // instead, the same rows give 44, from the first cell's top to the last one's bottom.
    int total = 0;
    const bool whole = first == -1 && end == -1;
    if (first == -1) {
        first = 0;
        if (withSpacing)
            total = space;
    }
    if (end == -1) {
        end = count;
        if (withSpacing)
            total += space;
    }
    // The whole of a part without rows is valid: it measures its spacing alone.
    const bool valid = whole ? count >= 0 : 0 <= first && first < end && end <= count;
    // Without the range check an empty or reversed range inside the grid is let through and adds
    // no sizes; ends outside the grid are refused either way.
    if (!valid && (check || first < 0 || end > count))
        return invalid;
    for (int i = first; i < end; ++i)
        total += size(i) - (sharedLines ? 1 : 0) + (withSpacing ? space : 0);
    if (sharedLines)
        total += 1;
    // The loop adds a space after each item, one more than lies between them, so one comes off
    // again.
    return withSpacing ? total - space : total;
}

} // namespace

int CTTable::rowsHeight(int first, int end, bool withSpacing, bool sharedLines) const
{
    // The failure values differ, -3 for rows and -2 for columns, and neither can be taken for the
    // -1 of a single row or column without cells.
    return summedSizes(first, end, m_rows, m_space, withSpacing, sharedLines,
                       testAutoUpdateFlag(RangeCheck), -3, [this](int r) { return rowHeight(r); });
}

int CTTable::columnsWidth(int first, int end, bool withSpacing, bool sharedLines) const
{
    return summedSizes(first, end, m_columns, m_space, withSpacing, sharedLines,
                       testAutoUpdateFlag(RangeCheck), -2,
                       [this](int c) { return columnWidth(c); });
}

int CTTable::rowHeightBehaviour(int row) const
{
    const CTCell *x = cell(row, 0);
    return x ? x->heightBehavior() : -1;
}

// Returns true when the range already lay inside the grid and nothing was cut. Ends are exclusive,
// so they may equal the row or column count; a range wholly outside is left empty.
bool CTTable::clipRange(CTCellRange &range) const
{
    const CTCellRange before = range;
    range.setTopRow(qBound(0, range.topRow(), m_rows));
    range.setBottomRow(qBound(0, range.bottomRow(), m_rows));
    range.setLeftColumn(qBound(0, range.leftColumn(), m_columns));
    range.setRightColumn(qBound(0, range.rightColumn(), m_columns));
    return range.sameArea(before);
}

CTCellRange CTTable::mergedArea(int row, int column) const
{
    // Most cells are joined to nothing: the walks below would each stop at once.
    if (const CTCell *own = cell(row, column); own && !own->isJoined(CTCell::AnySide))
        return CTCellRange(row, column, row + 1, column + 1);
    // The walks go straight along the cell's own row and column, which is enough only because
    // merged areas are rectangles and both cells at an inner edge are marked as joined. For an
    // area over rows 1 to 2 and columns 3 to 4, asking at (2, 4) walks up to row 1 and left to
    // column 3, giving (1, 3, 3, 5) with exclusive ends.
    auto joined = [this](int r, int c, int side) {
        const CTCell *x = cell(r, c);
        return x && x->isJoined(side);
    };
    int top = row;
    while (top > 0 && joined(top, column, CTCell::Top))
        --top;
    int left = column;
    while (left > 0 && joined(row, left, CTCell::Left))
        --left;
    int bottom = row;
    while (bottom < m_rows - 1 && joined(bottom, column, CTCell::Bottom))
        ++bottom;
    int right = column;
    while (right < m_columns - 1 && joined(row, right, CTCell::Right))
        ++right;
    return CTCellRange(top, left, bottom + 1, right + 1);
}

// Only the cells along the range's four edges are asked, since an area that sticks out has to
// cross an edge. Growing can touch further areas, hence the repeat: if row 0 is merged with row 1
// in one column and row 1 with row 2 in another, row 0 grows to rows 0 to 1 and then to 0 to 2.
CTCellRange CTTable::expandToMergedAreas(const CTCellRange &range) const
{
    CTCellRange result = range;
    if (result.isEmpty())
        return result;
    bool grew = true;
    while (grew) {
        grew = false;
        for (int r = result.topRow(); r < result.bottomRow(); ++r) {
            grew |= result.unite(mergedArea(r, result.leftColumn()));
            grew |= result.unite(mergedArea(r, result.rightColumn() - 1));
        }
        for (int c = result.leftColumn(); c < result.rightColumn(); ++c) {
            grew |= result.unite(mergedArea(result.topRow(), c));
            grew |= result.unite(mergedArea(result.bottomRow() - 1, c));
        }
    }
    return result;
}

int CTTable::collectMergedAreas(const CTCellRange &range, QList<CTCellRange> *areas) const
{
    // An area several rows high is met once in each of its rows, so those already listed are
    // skipped. The list is added to and not cleared, and the returned count includes what was in
    // it before the call.
    for (int r = std::max(range.topRow(), 0); r < std::min(range.bottomRow(), m_rows); ++r) {
        int c = std::max(range.leftColumn(), 0);
        while (c < std::min(range.rightColumn(), m_columns)) {
            const CTCellRange m = mergedArea(r, c);
            if (m.rowCount() * m.columnCount() > 1
                && std::none_of(areas->cbegin(), areas->cend(),
                                [&m](const CTCellRange &a) { return a.sameArea(m); }))
                areas->append(m);
            // Jumps past the area just seen, and by at least one column, so the loop always moves
            // on.
            c = std::max(m.rightColumn(), c + 1);
        }
    }
    return int(areas->size());
}

QRect CTTable::cellsRect(const CTCellRange &input) const
{
    if (input.isEmpty())
        return emptyRect;
    CTCellRange range = input;
    clipRange(range);
    const CTCell *a = cell(range.topRow(), range.leftColumn());
    const CTCell *b = cell(range.bottomRow() - 1, range.rightColumn() - 1);
    if (!a || !b)
        return emptyRect;
    // The result reaches from the first cell to the last and takes in the outer spacing on each
    // side where the range touches the grid's edge. Selecting the whole table thus repaints its
    // margins too.
    int left = a->left();
    int top = a->top();
    int right = b->left() + b->realWidth() - 1;
    int bottom = b->top() + b->realHeight() - 1;
    if (range.leftColumn() == 0)
        left -= m_space;
    if (range.topRow() == 0)
        top -= m_space;
    if (range.rightColumn() == m_columns)
        right += m_space;
    if (range.bottomRow() == m_rows)
        bottom += m_space;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A band is a run of rows that merged areas hold together, so it cannot be divided between frames.
// Three rows with the first two merged in some column make two bands.
int CTTable::rowBands() const
{
    int count = 0;
    int r = 0;
    while (r < m_rows) {
        const CTCellRange band = expandToMergedAreas(CTCellRange(r, 0, r + 1, m_columns));
        r = std::max(band.bottomRow(), r + 1);
        ++count;
    }
    return count;
}

int CTTable::shownHeight() const
{
    const CTTextBlock *host = hostBlock();
    // The room is what the host has left below the part's top; without a host the whole part
    // counts as shown.
    const int room = host ? host->boundingRect().height() - boundingRect().top() : height();
    if (height() <= room)
        return height();
    // Whole bands are added while they fit. With room 50 and three unmerged rows of 20 without
    // space, the bands end at 20, 39 and 58, so 39 is shown.
    int shown = 0;
    for (int r = 0; r < m_rows;) {
        const CTCellRange band = expandToMergedAreas(CTCellRange(r, 0, r + 1, m_columns));
        const int end = std::max(band.bottomRow(), r + 1);
        const int bottom = rowTop(end - 1) + rowHeight(end - 1); // below the band's last line
        if (bottom > room) {
            // A first band that no frame had room for took a frame of its own: it shows, cut
            // at the frame's bottom.
            if (r == 0 && room > 0)
                shown = room;
            break;
        }
        shown = bottom;
        r = end;
    }
    return shown;
}

int CTTable::cutBandEnd(int shown) const
{
    if (m_rows == 0 || shown <= 0)
        return 0;
    const CTCellRange band = expandToMergedAreas(CTCellRange(0, 0, 1, m_columns));
    const int end = std::max(band.bottomRow(), 1);
    // The first band fits, so nothing is cut and whole bands alone decide what shows. Otherwise
    // the result is where the next row starts, or the part's bottom when the band is all there is.
    if (rowTop(end - 1) + rowHeight(end - 1) <= shown)
        return 0;
    return end < m_rows ? rowTop(end) : height();
}

bool CTTable::isShownCell(const CTBlock *child, int shown, int cutEnd)
{
    const QRect r = child->boundingRect();
    // The second test matters for a cut first band: its cells end below the shown height but start
    // above cutEnd. With cutEnd at 0 it lets no cell of the grid through, since their tops are not
    // negative.
    return r.top() + r.height() <= shown || r.top() < cutEnd;
}

// Bands that no frame had room for stay in the chain's last frame, reaching below it: they are
// out of sight like text past the chain's end, on screen and in print. The clip takes in the
// part's fill and border as well as its cells, so that nothing of the part shows below the last
// band shown (nor over the frame's border there) but the lines drawn around that band's cells.
template<typename Paint>
void CTTable::paintShownRows(QPainter *painter, Paint paint)
{
    const int shown = shownHeight();
    if (shown >= height()) {
        paint();
        return;
    }
    if (shown <= 0) // not one band in sight: not even the border above it
        return;
    const int cutEnd = cutBandEnd(shown);
    // Borders of the shown cells may reach past the band's last line, so the clip below leaves
    // half the widest one free there.
    int widest = 0;
    for (const CTBlock *child : children()) {
        if (isShownCell(child, shown, cutEnd) && child->border())
            widest = std::max(widest, child->border()->width());
    }
    constexpr int margin = 16; // room for the borders drawn around the cells' other sides
    const QRect bounds = boundingRect();
    painter->save();
    // The clip starts a margin above the part, so its height counts that margin once and ends at
    // the part's top plus shown plus half a border. Intersecting keeps any clip the caller has
    // already set.
    painter->setClipRect(QRect(bounds.left() - margin, bounds.top() - margin,
                               bounds.width() + 2 * margin, margin + shown + widest / 2),
                         Qt::IntersectClip);
    paint();
    painter->restore();
}

void CTTable::paint(QPainter *painter)
{
    paintShownRows(painter, [&] { CTTextBlock::paint(painter); });
}

void CTTable::paint(QPainter *painter, const QRect &clip)
{
    paintShownRows(painter, [&] { CTTextBlock::paint(painter, clip); });
}

// The cells of the bands out of sight are not painted: their fill would cover the lines below
// the last band shown.
void CTTable::drawChildren(QPainter *painter)
{
    const int shown = shownHeight();
    if (shown >= height())
        return CTTextBlock::drawChildren(painter);
    const int cutEnd = cutBandEnd(shown);
    for (CTBlock *child : children()) {
        if (isShownCell(child, shown, cutEnd))
            child->paint(painter);
    }
}

void CTTable::drawChildren(QPainter *painter, const QRect &clip)
{
    const int shown = shownHeight();
    if (shown >= height())
        return CTTextBlock::drawChildren(painter, clip);
    const int cutEnd = cutBandEnd(shown);
    for (CTBlock *child : children()) {
        if (isShownCell(child, shown, cutEnd))
            child->paint(painter, clip);
    }
}

// ---------------------------------------------------------------------------------------------
// Place, repaint and selection

void CTTable::detach()
{
    // Recorded while the part is still in its host. The area is also noted before the removal but
    // redrawn after it, so that the repaint shows the page without the table.
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::DeleteTable, {});
    if (testAutoUpdateFlag(Repaint))
        collect(QRect(0, 0, width(), height()));
    if (CTTextBlock *host = parentBlock())
        host->removeChild(this, true, true);
    if (testAutoUpdateFlag(Repaint))
        repaintDirty();
}

void CTTable::moveTo(int x, int y)
{
    const QRect r = boundingRect();
    CTTextBlock::moveBy(x - r.left(), y - r.top());
}

void CTTable::repaint(int left, int top, int right, int bottom)
{
    // Takes table coordinates and moves them to the part's place. The whole dirty area is
    // forgotten, even when the rectangle given covers less of it.
    const QRect rect(QPoint(left, top), QPoint(right, bottom));
    CTTextBlock::repaint(rect.translated(boundingRect().topLeft()));
    m_dirty = emptyRect;
}

void CTTable::repaintDirty()
{
    repaint(m_dirty.left(), m_dirty.top(), m_dirty.right(), m_dirty.bottom());
}

void CTTable::collect(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    // One rectangle covers all changes: areas of 10 x 10 at (0, 0) and at (100, 100) become one of
    // 110 x 110.
    m_dirty = m_dirty.isEmpty() ? rect : m_dirty.united(rect);
}

void CTTable::repaintRange(const CTCellRange &range)
{
    if (!testAutoUpdateFlag(Repaint))
        return;
    collect(range);
    repaintDirty();
}

void CTTable::setSelected(const CTCellRange &range, bool on)
{
    if (range.isEmpty())
        return;
    // An invalid range changes no cell and publishes no status.
    if (!validRowRange(range.topRow(), range.bottomRow())
        || !validColumnRange(range.leftColumn(), range.rightColumn()))
        return;
    bool sticksOut = false;
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c) {
            CTCell *x = cell(r, c);
            if (x && x->isJoined(CTCell::AnySide)) {
                const CTCellRange m = mergedArea(r, c);
                // Only the top-left cell of a merged area is seen, so it takes the highlight for
                // any cell of the area, possibly several times over. An area reaching past the
                // range is selected whole but reported with StatusSelectedCut: for example,
                // columns 0 to 1 selected while an area covers columns 1 to 2.
                x = cell(m.topRow(), m.leftColumn());
                if (m.topRow() < range.topRow() || m.leftColumn() < range.leftColumn()
                    || m.bottomRow() > range.bottomRow() || m.rightColumn() > range.rightColumn())
                    sticksOut = true;
            }
            if (!x)
                continue;
            x->setSelected(on);
            collect(x->boundingRect());
        }
    }
    setStatus(on ? (sticksOut ? StatusSelectedCut : StatusSelected) : StatusUnselected);
    // With Repaint off the area stays in m_dirty and goes out with the next repaint.
    if (testAutoUpdateFlag(Repaint))
        repaintDirty();
}

void CTTable::takeHighlightOff()
{
    if (!testAutoUpdateFlag(Reselect))
        return;
    const bool repaintOn = testAutoUpdateFlag(Repaint);
    // Repainting is held back so that the old selection's area stays in the dirty rectangle and
    // select() can redraw old and new in one go. The flag is then put back to what it was, which
    // may be off.
    setAutoUpdateFlag(Repaint, false);
    setSelected(m_selection, false);
    setAutoUpdateFlag(Repaint, repaintOn);
}

void CTTable::select(const CTCellRange &range)
{
    if (!testAutoUpdateFlag(Reselect))
        return;
    m_selection.setArea(range.topRow(), range.leftColumn(), range.bottomRow(), range.rightColumn());
    // Repainted with the area the highlight left: merging, unmerging and their undo change no
    // size, so nothing else shows what they did.
    setSelected(m_selection, true);
}

void CTTable::activate()
{
    s_activeTable = this;
    setStatus(StatusActive);
}

void CTTable::deactivate()
{
    s_activeTable = nullptr;
    setSelected(m_selection, false);
    // Rows that flowed on into other parts since they were selected, and changes replayed over
    // every part, leave selected cells where the selection no longer reaches: leaving the table
    // takes the highlight off all of them.
    if (m_manager) {
        for (int i = 0; i < m_manager->partCount(); ++i) {
            if (CTTable *part = m_manager->part(i))
                part->unselectAllCells();
        }
    } else {
        unselectAllCells();
    }
    // Comes last because setSelected publishes StatusUnselected on the way, and the table has to
    // end with status 0.
    setStatus(0);
}

void CTTable::unselectAllCells()
{
    // Walks the child list and not the selection, so it also finds highlighted cells that no
    // longer lie in the selected range. The cast skips children that are not cells.
    for (CTBlock *child : children()) {
        auto *x = qobject_cast<CTCell *>(child);
        if (x && x->isSelected()) {
            x->setSelected(false);
            collect(x->boundingRect());
        }
    }
    if (!m_dirty.isEmpty() && testAutoUpdateFlag(Repaint))
        repaintDirty();
}

// ---------------------------------------------------------------------------------------------
// Cells in and out of the grid

CTTable::EditedCellScope::EditedCellScope(CTTable *table) : m_table(table)
{
    auto *cell = qobject_cast<CTCell *>(ViewHost::current()->getActiveBlock());
    if (cell && table->findCell(cell, &m_row, &m_column))
        m_cell = cell;
}

CTTable::EditedCellScope::~EditedCellScope()
{
    // Nothing to do when the edited cell was not in this part, has been deleted meanwhile (the
    // QPointer is then null), or when the caret has already moved elsewhere.
    if (!m_cell || ViewHost::current()->getActiveBlock() != m_cell)
        return;
    int row = 0;
    int column = 0;
    // A cell still in the grid keeps the caret even if it moved to another row or column. An empty
    // grid has no cell to give it to.
    if (m_table->findCell(m_cell, &row, &column) || m_table->m_rows == 0 || m_table->m_columns == 0)
        return;
    // The noted place is pulled back into the grid: with the caret in row 4 of five and rows 3 and
    // 4 deleted, row 2 takes it. In a merged area the caret goes to the top-left cell, the one
    // that is seen.
    const CTCellRange area = m_table->mergedArea(std::min(m_row, m_table->m_rows - 1),
                                                 std::min(m_column, m_table->m_columns - 1));
    if (CTCell *cell = m_table->cell(area.topRow(), area.leftColumn()))
        ViewHost::current()->setActiveBlock(cell);
}

CellKeeper *CTTable::currentTaker() { return s_taker ? s_taker : this; }

// The keeper gives the cell up first, so it does not have two owners that would both free it. A
// cell that is already a child of this part is not added again. The caller puts it in its slot.
void CTTable::adopt(CTCell *cell)
{
    if (CellKeeper *keeper = cell->keeper()) {
        cell->setKeeper(nullptr);
        keeper->forgetCell(cell);
    }
    if (cell->parentBlock() != this || childIndex(cell) < 0)
        cell->setTable(this);
}

void CTTable::release(CTCell *cell)
{
    // The highlight comes off before the cell leaves, so one brought back by undo does not return
    // highlighted. The slot still points to the cell afterwards: the caller has to refill or clear
    // it.
    cell->setSelected(false);
    removeChild(cell, false, false);
    CellKeeper *keeper = currentTaker();
    cell->setKeeper(keeper);
    keeper->keepCell(cell);
}

// From here on the part owns the cell and deletes it in its destructor, unless forgetCell takes it
// off the list first.
void CTTable::keepCell(CTCell *cell) { m_looseCells.push_back(cell); }

void CTTable::forgetCell(CTCell *cell) { std::erase(m_looseCells, cell); }

CTTableUndoSubFrame *CTTable::record(int kind, const TableArguments &arguments)
{
    return CTTableUndoSubFrame::recordChange(this, kind, arguments);
}

// In a part without rows each width is -1; restoreMeasures does not use the widths in such a part.
PartMeasures CTTable::measures() const
{
    PartMeasures m;
    for (int c = 0; c < m_columns; ++c)
        m.columnWidths << columnWidth(c);
    m.xScale = m_xScale;
    m.yScale = m_yScale;
    return m;
}

void CTTable::restoreMeasures(const PartMeasures &m)
{
    // A part the undo left without rows has no cells to size, and measuring them would narrow
    // it to nothing: it keeps its width for the rows the flow brings back.
    if (m_rows > 0 && m.columnWidths.size() == m_columns
        && m.columnWidths != measures().columnWidths) {
        setColumnWidths(m.columnWidths, 0, m_columns, true);
        sizeByColumns();
    }
    // The scales go in after the resizing above, so whatever that did to them is overwritten with
    // the kept values.
    if (m.xScale.size() == m_columns)
        m_xScale = m.xScale;
    if (m.yScale.size() == m_rows)
        m_yScale = m.yScale;
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTTable::placeCells()
{
    // Every slot of the grid has to hold a cell by now, as the cells are used without a null
    // check. Outlines found in the cells are replaced, and only their real sizes count.
    int y = m_space;
    for (int r = 0; r < m_rows; ++r) {
        int x = m_space;
        for (int c = 0; c < m_columns; ++c) {
            CTCell *cell = slotAt(r, c);
            cell->setOutline(std::make_unique<CTRectShape>(
                    QRect(x, y, cell->realWidth(), cell->realHeight())));
            x += m_space + columnWidth(c) - 1;
        }
        y += m_space + rowHeight(r) - 1;
    }
    // A pass of its own: a merged area reaches into later rows, whose cells must have their places
    // before it can be stretched over them.
    for (int r = 0; r < m_rows; ++r)
        refreshRowMerges(r, false);
}

void CTTable::writeXml(CTXmlWriter &writer, bool)
{
    // The order is part of the format, since readXml asks by number: Rows 0, Columns 1, Space 4,
    // Status 5, AutoFit 6, AutoUpdateFlags 7, YScale 8, XScale 9. Top and Left hold places 2 and 3
    // and are not read back; removing them would shift the rest.
    auto element = FillXml::element("Table",
                                    {{"Rows", NumberText::fromInt(m_rows)},
                                     {"Columns", NumberText::fromInt(m_columns)},
                                     {"Top", NumberText::fromInt(0)},
                                     {"Left", NumberText::fromInt(0)},
                                     {"Space", NumberText::fromInt(m_space)},
                                     {"Status", NumberText::fromInt(m_status)},
                                     {"AutoFit", NumberText::fromInt(m_autoFit)},
                                     {"AutoUpdateFlags", NumberText::fromUInt(m_autoUpdateFlags)},
                                     {"YScale", scaleText(m_yScale)},
                                     {"XScale", scaleText(m_xScale)}});
    writer.writeStartTag(writer.addElement(std::move(element)));
    CTTextBlock::writeXml(writer, true);
    // Cells go out row by row, and readXml relies on that order to find each one's place.
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c)
            slotAt(r, c)->writeCell(&writer);
    }
    writer.writeEndTag();
}

void CTTable::readXml(CTOpen *reader, bool takeId)
{
    setKind(KindTable);
    m_leftOffset = 5;
    const FillXml::Values values(reader->openElement());
    // The grid has 100 x 100 slots: larger counts would reach past it.
    m_rows = qBound(0, values.number(0), maxRows);
    // At least one column, because the cells' places are found below by dividing by this count. No
    // rows is allowed: a part may be left with none.
    m_columns = qBound(1, values.number(1), maxColumns);
    m_space = qBound(0, values.number(4), CTCell::maxStoredSize);
    m_status = values.number(5);
    m_autoFit = qBound(-CTCell::maxStoredSize, values.number(6), CTCell::maxStoredSize);
    m_autoUpdateFlags = NumberText::toUInt(values.text(7));
    m_yScale = readScale(values.text(8), m_rows);
    m_xScale = readScale(values.text(9), m_columns);

    std::vector<CTCell *> read;
    reader->readChildElements([&](const QString &name) {
        if (name == QLatin1String("TextBlock")) {
            CTTextBlock::readXml(reader, takeId);
        } else if (name == QLatin1String("Cell")) {
            auto *x = new CTCell(this);
            x->readCell(reader, takeId);
            read.push_back(x);
        }
    });

    // Every slot gets a cell: a missing one takes its row's height and its column's width.
    const size_t wanted = size_t(m_rows) * size_t(m_columns);
    // Extra cells leave the grid but live on with the part: the reader still holds them in its
    // list of chains to link up.
    for (size_t i = wanted; i < read.size(); ++i) {
        // Out of the child list and into the part's keeping, which frees them with the part.
        takeChild(read[i], false);
        read[i]->setKeeper(this);
        keepCell(read[i]);
    }
    read.resize(std::min(read.size(), wanted));
    std::fill(m_grid.begin(), m_grid.end(), nullptr);
    // With three columns, cell 7 goes to row 2, column 1. Missing cells are therefore always the
    // last ones of the grid.
    for (size_t i = 0; i < read.size(); ++i)
        slot(int(i) / m_columns, int(i) % m_columns) = read[i];
    if (read.size() < wanted) {
        // A row (column) without any cell takes the size of the nearest one that has.
        QList<int> heights(m_rows, -1);
        QList<int> widths(m_columns, -1);
        // Walking backwards lets the first cell of a row or column have the last word, the same
        // cell rowHeight and columnWidth go by.
        for (int r = m_rows - 1; r >= 0; --r) {
            for (int c = m_columns - 1; c >= 0; --c) {
                if (const CTCell *x = slotAt(r, c)) {
                    heights[r] = x->realHeight();
                    widths[c] = x->realWidth();
                }
            }
        }
        fillGaps(heights, CTCell::minHeight);
        fillGaps(widths, CTCell::minWidth);
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                if (!slotAt(r, c))
                    slot(r, c) = new CTCell(this, QRect(0, 0, widths[c], heights[r]));
            }
        }
    }
    // Has to wait until the gaps are filled, and comes before the part is sized.
    placeCells();

    // A fresh outline: the stored one may lie anywhere.
    setOutline(std::make_unique<CTRectShape>(QRect(m_leftOffset, 0, 1, 1)));
    // The part's size is taken from its cells, so a stored size that disagrees with them has no
    // effect.
    setWidth(fullWidth());
    setHeight(fullHeight());
    setPartBorder();
    setFlags(VisibleFlag, true);
    // Older files mark a part that overhung its page as lying beside it.
    setFlags(DesktopFlag, false);
}
