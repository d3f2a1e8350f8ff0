/*
 * Shows a list of colour cells in three modes: the grid inside the palette editor, a strip one
 * cell thick in a docked bar, and a grid in a floating bar. The editor grid selects, marks and
 * deletes cells of the dialog's list, while the bar modes apply the clicked colour to the
 * document. cellCorner() and cellAt() are opposite mappings that both depend on whether the scroll
 * bar or the arrows are shown, so a change to one needs the same change to the other. paintEvent()
 * lays out the grids through layoutGrid(); slotDock() and fitStrip() switch a bar between its
 * modes and sizes.
 */
#include "colour/palettes/palettewidget.h"

#include "app/parvane.h"
#include "app/parvaneview.h"
#include "app/widgets/dockbar.h"
#include "colour/doccolorviewer.h"
#include "colour/palettes/palettedialog.h"
#include "geometry/geometryhelpers.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int paletteCellPitch = CTPaletteWidget::pitch;
// A docked bar's handle takes 15 pixels of the content's length.
constexpr int paletteBarHandle = 15;
const QColor paletteHoverLight(234, 234, 234);
const QColor paletteHoverDark(128, 128, 128);

// A 17 x 17 arrow picture: a black triangle pointing along the direction.
QPixmap paletteArrowPicture(Qt::ArrowType arrow)
{
    QPixmap picture(paletteCellPitch, paletteCellPitch);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Each triangle is centred on (8, 8), the middle pixel of the 17 pixel square.
    QPolygon triangle;
    switch (arrow) {
    case Qt::LeftArrow:
        triangle << QPoint(5, 8) << QPoint(11, 2) << QPoint(11, 14);
        break;
    case Qt::RightArrow:
        triangle << QPoint(11, 8) << QPoint(5, 2) << QPoint(5, 14);
        break;
    case Qt::UpArrow:
        triangle << QPoint(8, 5) << QPoint(2, 11) << QPoint(14, 11);
        break;
    default:
        triangle << QPoint(8, 11) << QPoint(2, 5) << QPoint(14, 5);
        break;
    }
    p.drawPolygon(triangle);
    return picture;
}

} // namespace

// Works directly on the caller's list, which must live as long as the widget is used and may
// change between paints.
CTPaletteWidget::CTPaletteWidget(QWidget *parent, int mode, QList<Cell> *cells, CTDockBar *bar)
    : CTWidget(parent, -1, -1), m_cells(cells), m_bar(bar), m_mode(mode)
{
    init();
}

// Copies the cells and points m_cells at the copy, so the other methods need not know which
// constructor ran.
CTPaletteWidget::CTPaletteWidget(QWidget *parent, int mode, const QList<Cell> &cells,
                                 CTDockBar *bar)
    : CTWidget(parent, -1, -1), m_ownCells(cells), m_cells(&m_ownCells), m_bar(bar), m_mode(mode)
{
    init();
}

void CTPaletteWidget::init()
{
    // Arrow buttons exist in the bar modes only, which is why arrowsShown() and showArrows() test
    // m_previous first.
    if (m_mode != EditorGrid) {
        m_previous = new QPushButton(this);
        m_next = new QPushButton(this);
        for (QPushButton *arrow : {m_previous, m_next}) {
            arrow->resize(paletteCellPitch, paletteCellPitch);
            arrow->setIconSize(QSize(paletteCellPitch, paletteCellPitch));
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->hide();
        }
        // Without tracking, moves would arrive only while a mouse button is held, and the hover
        // frame could not follow the pointer.
        setMouseTracking(true);
        if (m_bar) {
            connect(m_bar, &CTDockBar::signalToolbarWasDocked, this, &CTPaletteWidget::slotDock);
            if (m_bar->toolBar())
                connect(m_bar->toolBar(), &QToolBar::orientationChanged, this,
                        &CTPaletteWidget::slotOrientationChanged);
            // The room for a docked strip comes from the central view, so a resize of that view
            // has to fit the strip again.
            if (QMainWindow *window = m_bar->mainWindow()) {
                if (auto *central = qobject_cast<CTParvaneView *>(window->centralWidget()))
                    connect(central, &CTParvaneView::signalresize, this,
                            &CTPaletteWidget::slotChangeSize);
            }
        }
        connect(m_previous, &QPushButton::clicked, this, &CTPaletteWidget::slotShowPrevious);
        connect(m_next, &QPushButton::clicked, this, &CTPaletteWidget::slotShowNext);
    } else {
        setGeometry(10, 50, 256, 256);
        // The Ctrl and Shift state comes from key events, which arrive only while the grid has the
        // focus; a click gives it.
        setFocusPolicy(Qt::ClickFocus);
    }
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setGeometry(width() - paletteCellPitch, 0, paletteCellPitch, height());
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, &CTPaletteWidget::slotScrollChanged);
}

bool CTPaletteWidget::horizontal() const
{
    return !m_bar || !m_bar->toolBar() || m_bar->toolBar()->orientation() == Qt::Horizontal;
}

// isHidden() reports the button's own state even while the bar is not on screen yet; isVisible()
// would be false then, and the cell positions would ignore the arrows.
bool CTPaletteWidget::arrowsShown() const { return m_previous && !m_previous->isHidden(); }

void CTPaletteWidget::resetSelection()
{
    m_current = -1;
    m_anchor = -1;
    m_marked.clear();
    m_scroll->setValue(0);
    m_scroll->hide();
    update();
}

void CTPaletteWidget::deleteSelected()
{
    QList<Cell> &cells = *m_cells;
    if (m_marked.isEmpty()) {
        // Without marks the current cell goes and its successor takes over the index. If it was
        // the last cell the index steps back, so a list of one ends at -1, no current cell.
        if (m_current >= 0 && m_current < cells.size()) {
            cells.removeAt(m_current);
            if (m_current >= cells.size())
                --m_current;
        }
    } else {
        // The marks are kept in ascending order, so going backwards removes the highest index
        // first and the lower ones stay right: with 2 and 5 marked, removing 2 first would turn 5
        // into 4.
        for (auto it = m_marked.crbegin(); it != m_marked.crend(); ++it) {
            if (*it < uint(cells.size()))
                cells.removeAt(*it);
        }
        // An index past the end falls back to the last cell, or to -1 when the list is empty.
        if (m_current >= cells.size())
            m_current = int(cells.size()) - 1;
    }
    m_marked.clear();
    // Keeps the end of the list in view when its last cell is current. The scroll range itself is
    // worked out again at the next paint.
    if (!m_scroll->isHidden() && m_current == cells.size() - 1)
        m_scroll->setValue(m_scroll->maximum());
    update();
}

int CTPaletteWidget::gridColumns() const
{
    // The handle's 15 pixels hold no cells here: a width of 100 gives (100 - 15) / 17 = 5 columns.
    if (m_mode == FloatingGrid && horizontal())
        return (width() - paletteBarHandle) / paletteCellPitch;
    return width() / paletteCellPitch;
}

// Shows or hides the scroll bar and returns the number of columns left for cells, 0 when not even
// one fits. cellCorner() reads the bar's state, so paintEvent() calls this before it draws a grid.
int CTPaletteWidget::layoutGrid()
{
    const int columns = gridColumns();
    const int rows = height() / paletteCellPitch;
    if (columns < 1)
        return 0;
    const int count = int(m_cells->size());
    // The 256 pixel editor grid has 15 columns and 15 rows. 211 cells exceed 14 * 15 = 210, so the
    // bar takes one column and its range becomes 0 to 211 / 14 - 14 = 1. Excluding a single column
    // also prevents a division by zero.
    if (count > (columns - 1) * rows && columns != 1) {
        m_scroll->setRange(0, count / (columns - 1) - (rows - 1));
        m_scroll->show();
        return columns - 1;
    }
    m_scroll->setValue(0);
    m_scroll->hide();
    return columns;
}

QPoint CTPaletteWidget::cellCorner(int index) const
{
    if (m_mode == DockedStrip) {
        // The Previous arrow takes the first place. With arrows shown and m_first 3, cell 5 lies
        // at 17 + 2 * 17 = 51.
        const int along
                = (arrowsShown() ? paletteCellPitch : 0) + (index - m_first) * paletteCellPitch;
        return horizontal() ? QPoint(along, 0) : QPoint(0, along);
    }
    const int columns = gridColumns() - (m_scroll->isHidden() ? 0 : 1);
    if (columns < 1)
        return {};
    // With 14 columns and the scroll value 1, cell 30 lies in row 30 / 14 - 1 = 1 and column 2, at
    // (34, 17).
    const int row = index / columns - m_scroll->value();
    return QPoint(index % columns * paletteCellPitch, row * paletteCellPitch);
}

int CTPaletteWidget::cellAt(QPoint point) const
{
    // Integer division rounds towards zero, so a point at -5 would otherwise count as column or
    // row 0.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    int columns = 0;
    // A vertical strip is one cell wide and gives 1 column, so its index grows with y; a
    // horizontal one stays in row 0 and grows with x.
    if (m_mode == DockedStrip)
        columns = width() / paletteCellPitch;
    else
        columns = gridColumns() - (m_scroll->isHidden() ? 0 : 1);
    // A point right of the last column (the scroll bar's place) is no cell of the next row.
    if (columns < 1 || point.x() / paletteCellPitch >= columns)
        return -1;
    const int first = m_mode == DockedStrip ? m_first : m_scroll->value() * columns;
    int index = point.y() / paletteCellPitch * columns + first + point.x() / paletteCellPitch;
    // Undoes the place taken by the Previous arrow: with m_first 3, x = 51 gives 3 + 3 - 1 = 5. A
    // point on that arrow ends below first and gives -1.
    if (m_mode == DockedStrip && arrowsShown())
        --index;
    return index >= first && index < m_cells->size() ? index : -1;
}

void CTPaletteWidget::showArrows(bool shown)
{
    if (!m_previous)
        return;
    m_previous->setVisible(shown);
    m_next->setVisible(shown);
    if (!shown)
        return;
    if (horizontal()) {
        m_previous->move(0, 0);
        m_previous->setIcon(paletteArrowPicture(Qt::LeftArrow));
        // 2 * 17 - 2 is 17 for the button plus 15 for the bar's handle, so the arrow ends where
        // the handle's share begins.
        m_next->move(width() - 2 * paletteCellPitch + 2, 0);
        m_next->setIcon(paletteArrowPicture(Qt::RightArrow));
    } else {
        m_previous->move(0, 0);
        m_previous->setIcon(paletteArrowPicture(Qt::UpArrow));
        m_next->move(0, height() - 2 * paletteCellPitch + 2);
        m_next->setIcon(paletteArrowPicture(Qt::DownArrow));
    }
}

// Expects the arrows to be shown or hidden already. Without them the whole list fits and the strip
// starts at cell 0.
void CTPaletteWidget::showStrip(int from)
{
    const bool arrows = arrowsShown();
    m_first = arrows ? qMax(0, from) : 0;
    if (arrows) {
        // Two places go to the arrows. A width of 340 leaves 20 - 2 = 18, so with 30 cells Next is
        // disabled once m_first reaches 12.
        const int places = (horizontal() ? width() : height()) / paletteCellPitch - 2;
        m_next->setEnabled(m_first + places < m_cells->size());
        m_previous->setEnabled(m_first != 0);
    }
    update();
}

void CTPaletteWidget::fitStrip(Qt::Orientation orientation)
{
    if (!m_bar || !m_bar->contentWidget() || !m_bar->mainWindow())
        return;
    QWidget *central = m_bar->mainWindow()->centralWidget();
    const bool across = orientation == Qt::Horizontal;
    // With a central width of 400, 390 pixels are available: 20 cells need 340 and get 355 with
    // the handle, while 23 cells need 391 and get 390 with arrows.
    const int available = central ? (across ? central->width() : central->height()) - 10 : 0;
    const int length = int(m_cells->size()) * paletteCellPitch;
    const bool arrows = length > available;
    const int along = arrows ? available : length + paletteBarHandle;
    m_bar->contentWidget()->setFixedSize(across ? QSize(along, paletteCellPitch)
                                                : QSize(paletteCellPitch, along));
    // The arrows come first because showStrip() reads from them whether it may scroll.
    showArrows(arrows);
    showStrip(m_first);
}

void CTPaletteWidget::slotDock(bool docked)
{
    const qsizetype n = m_cells->size();
    if (docked) {
        m_mode = DockedStrip;
        m_scroll->setValue(0);
        m_scroll->hide();
        fitStrip(horizontal() ? Qt::Horizontal : Qt::Vertical);
        return;
    }
    m_mode = FloatingGrid;
    showArrows(false);
    m_first = 0;
    if (QWidget *content = m_bar ? m_bar->contentWidget() : nullptr) {
        const int length = int(n) * paletteCellPitch;
        if (horizontal()) {
            // fitStrip() had fixed the size, so both limits are set again to let the floating bar
            // be reshaped. The minimum of 32 is one cell plus the handle, 34 is two cells.
            content->setMinimumSize(32, 34);
            content->setMaximumSize(length + paletteBarHandle, length);
        } else {
            content->setMinimumSize(34, 32);
            content->setMaximumSize(length, length + paletteBarHandle);
        }
    }
    update();
}

void CTPaletteWidget::slotOrientationChanged(Qt::Orientation orientation) { fitStrip(orientation); }

void CTPaletteWidget::slotChangeSize()
{
    // Only a docked strip takes its length from the window; a floating bar keeps its size.
    if (m_bar && m_bar->isDocked())
        slotDock(true);
}

void CTPaletteWidget::slotShowNext()
{
    if (m_first < m_cells->size() - 2) {
        if (m_mode == DockedStrip)
            showStrip(m_first + 1);
        else
            m_scroll->setValue(0);
        m_previous->setEnabled(true);
    }
}

void CTPaletteWidget::slotShowPrevious()
{
    if (m_first != 0) {
        if (m_mode == DockedStrip)
            showStrip(m_first - 1);
        else
            m_scroll->setValue(0);
    }
}

void CTPaletteWidget::slotScrollChanged(int) { update(); }

void CTPaletteWidget::notifyEditor()
{
    if (auto *editor = qobject_cast<CTPaletteDialog *>(parentWidget()))
        editor->showSelected();
}

// Ctrl adds single cells, Shift a range between two clicks, and a plain click drops the marks.
// m_anchor is the first cell of a running Ctrl or Shift selection, -1 when there is none.
void CTPaletteWidget::selectInEditor(int index)
{
    // The current cell and the marks are painted from this state.
    m_current = index;
    // No selection is running, so this click starts a new one and the earlier marks go, even with
    // Ctrl or Shift held.
    if (m_anchor < 0)
        m_marked.clear();
    // Inserts in order and skips duplicates; deleteSelected() relies on both, or it would remove
    // the wrong cells.
    const auto mark = [this](int i) {
        const auto at = std::lower_bound(m_marked.begin(), m_marked.end(), uint(i));
        if (at == m_marked.end() || *at != uint(i))
            m_marked.insert(at, uint(i));
    };
    switch (m_modifiers) {
    case 1:
        if (m_anchor < 0)
            m_anchor = index;
        mark(index);
        break;
    case 2:
        if (m_anchor < 0) {
            m_anchor = index;
        } else {
            // Both ends are included and their order does not matter: clicks on 7 and then 4 mark
            // 4 to 7. Clearing the anchor lets the next Shift click begin a new range.
            for (int i = qMin(m_anchor, index); i <= qMax(m_anchor, index); ++i)
                mark(i);
            m_anchor = -1;
            update();
            return; // a Shift range leaves the value labels as they were
        }
        break;
    default:
        m_anchor = -1;
        break;
    }
    update();
    notifyEditor();
}

void CTPaletteWidget::mousePressEvent(QMouseEvent *event)
{
    const int index = cellAt(event->position().toPoint());
    if (index < 0)
        return;
    if (m_mode == EditorGrid) {
        selectInEditor(index);
        return;
    }
    CTParvane *window = CTParvane::instance();
    if (!window || !window->document() || !window->colorViewer())
        return;
    // A cell of an unknown model has no colour to give.
    const QColor color = cellColor(m_cells->at(index));
    // An invalid colour is ignored and the document stays as it is.
    if (color.isValid())
        window->colorViewer()->applyColor(window->document(), color);
}

void CTPaletteWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_mode != EditorGrid || m_modifiers != 0)
        return;
    // The first press of the double click has already made the cell current, so the editor opens
    // on it. On an empty place the earlier current cell must not be edited instead.
    if (cellAt(event->position().toPoint()) < 0)
        return;
    if (auto *editor = qobject_cast<CTPaletteDialog *>(parentWidget()))
        editor->slotEditColor();
}

void CTPaletteWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mode == EditorGrid)
        return;
    const int index = cellAt(event->position().toPoint());
    if (index < 0)
        return;
    const QPoint corner = cellCorner(index);
    // Moves inside the framed cell need no repaint.
    if (m_hoverShown && corner == m_hover)
        return;
    m_hover = corner;
    m_hoverShown = true;
    update();
}

void CTPaletteWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_mode != EditorGrid)
        return CTWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Control)
        m_modifiers = 1;
    else if (event->key() == Qt::Key_Shift)
        m_modifiers = 2;
    else
        CTWidget::keyPressEvent(event);
}

void CTPaletteWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (m_mode == EditorGrid
        && (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)) {
        // Releasing the key ends the running selection but keeps its marks, so Delete Color can
        // still remove them; the next click clears them.
        m_modifiers = 0;
        m_anchor = -1;
        return;
    }
    CTWidget::keyReleaseEvent(event);
}

void CTPaletteWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QList<Cell> &cells = *m_cells;
    const auto drawCell = [&p](QPoint at, const Cell &cell) {
        p.fillRect(at.x(), at.y(), paletteCellPitch - 1, paletteCellPitch - 1, cellColor(cell));
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        drawPixelRect(&p, at.x(), at.y(), paletteCellPitch, paletteCellPitch);
    };
    const auto frame = [&p](QPoint at, const QColor &color) {
        p.setPen(QPen(color, 0));
        p.setBrush(Qt::NoBrush);
        drawPixelRect(&p, at.x(), at.y(), paletteCellPitch, paletteCellPitch);
    };

    if (m_mode == DockedStrip) {
        int places = (horizontal() ? width() : height()) / paletteCellPitch;
        if (arrowsShown())
            places -= 2;
        // Cells past the last whole place are left out, since they would lie under the Next arrow
        // or the handle.
        for (int k = m_first; k < cells.size() && k - m_first < places; ++k)
            drawCell(cellCorner(k), cells.at(k));
    } else {
        const int columns = layoutGrid();
        if (columns > 0) {
            const int first = m_scroll->value() * columns;
            // One row more than fits whole, so that a row cut off at the lower edge is drawn too.
            const int rows = height() / paletteCellPitch + 1;
            for (int k = first; k < cells.size() && (k - first) / columns < rows; ++k)
                drawCell(cellCorner(k), cells.at(k));
            // A bar docked later starts its strip at this cell if the strip needs arrows.
            m_first = first;
        }
    }
    if (m_mode == EditorGrid) {
        // The frames come after the cells, which would otherwise paint over them. The bounds
        // checks skip indexes that the list no longer has.
        if (m_current >= 0 && m_current < cells.size())
            frame(cellCorner(m_current), Qt::white);
        for (uint index : std::as_const(m_marked)) {
            if (index < uint(cells.size()))
                frame(cellCorner(int(index)), Qt::white);
        }
    } else if (m_hoverShown) {
        const QPoint c = m_hover;
        const int e = paletteCellPitch - 1;
        // Light lines above and at the left, dark ones below and at the right, make the cell look
        // raised.
        p.setPen(QPen(paletteHoverLight, 0));
        p.drawLine(c, c + QPoint(e, 0));
        p.drawLine(c, c + QPoint(0, e));
        p.setPen(QPen(paletteHoverDark, 0));
        p.drawLine(c + QPoint(0, e), c + QPoint(e, e));
        p.drawLine(c + QPoint(e, 0), c + QPoint(e, e));
    }
}

void CTPaletteWidget::resizeEvent(QResizeEvent *event)
{
    CTWidget::resizeEvent(event);
    if (m_mode == FloatingGrid) {
        // The scroll bar keeps clear of the handle, which takes 15 pixels of the width in a
        // horizontal bar and of the height in a vertical one.
        if (horizontal())
            m_scroll->setGeometry(width() - 2 * paletteCellPitch + 2, 0, paletteCellPitch,
                                  height());
        else
            m_scroll->setGeometry(width() - paletteCellPitch, 0, paletteCellPitch,
                                  height() - paletteBarHandle);
    } else if (m_mode == EditorGrid) {
        m_scroll->setGeometry(width() - paletteCellPitch, 0, paletteCellPitch, height());
    }
    // The Next arrow is placed from the far edge and the number of places follows from the length,
    // so both are worked out again.
    if (m_mode == DockedStrip && arrowsShown()) {
        showArrows(true);
        showStrip(m_first);
    }
}
