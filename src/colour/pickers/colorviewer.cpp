/*
 * Draws three component strips and a 7 x 16 swatch grid into a buffered picture, and turns mouse
 * and key input on them into dialog values. Spin boxes push their values into the sliders by
 * signal; the way back runs through redraw(), which copies the sliders into m_values and the spin
 * boxes, refreshes the preview and paints strips and grid. Painting the grid also fills
 * m_swatchColors, which clicks read, so a drawing has to come before a pick; showEvent() sees to
 * that. Ctrl and Shift set m_modifierState, which decides whether a click picks, marks or spans a
 * range.
 */
#include "colour/pickers/colorviewer.h"

#include "colour/pickers/colordialog.h"
#include "geometry/geometryhelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int viewerStripLeft = 10;
constexpr int viewerStripTop = 30;
constexpr int viewerStripPitch = 40;
constexpr int viewerStripHeight = 30;
constexpr int swatchPitch = 16; // swatch grid
constexpr int gridColumns = 16;
constexpr int gridRows = 7;
// Text right of the strips and the grid; cleared before it is drawn again.
constexpr int viewerTextLeft = 267;

// Indexed by model, then by grid row; each name tells which components change along the row, so
// the order has to match the values table in drawSwatchGrid(). The K part is the same in the whole
// grid.
const char *const viewerRowNames[4][gridRows] = {{"R", "G", "B", "RG", "RB", "GB", "RGB"},
                                                 {"C", "M", "Y", "CM", "CY", "MY", "CMY"},
                                                 {"H", "S", "B", "HS", "HB", "SB", "HSB"},
                                                 {"CK", "MK", "YK", "CMK", "CYK", "MYK", "CMYK"}};

// Both corners are inclusive, so a strip is 256 pixels wide, one for each value from 0 to 255.
// Strip 1 covers x 10 to 265 and y 70 to 99.
QRect viewerStrip(int i)
{
    return QRect(QPoint(viewerStripLeft, viewerStripTop + viewerStripPitch * i),
                 QPoint(viewerStripLeft + 255,
                        viewerStripTop + viewerStripHeight - 1 + viewerStripPitch * i));
}

} // namespace

CTColorViewer::CTColorViewer(CTColorDialog *dialog, const char *name)
    : BufferedWidget(nullptr, CTColorDialog::pageSize), m_dialog(dialog)
{
    setObjectName(QLatin1String(name));
    setMouseTracking(true);
    for (int i = 0; i < 4; ++i)
        m_values[i] = dialog->spinValue(i);
    // One pixel more than 16 * 16 by 7 * 16, for the closing frame lines.
    m_swatchGrid = QRect(10, 200, 257, 113);
    for (int i = 0; i < 3; ++i) {
        m_sliders[i] = new CTSlider(viewerStrip(i), this, " ", Qt::Horizontal,
                                    CTSlider::ColorViewerStrip);
        // The range has to be set before the value, or a hue above the old maximum would be
        // clamped.
        if (i == 0 && dialog->model == ColorModel::HSB)
            m_sliders[i]->setRange(0, 359);
        m_sliders[i]->setValue(m_values[i]);
    }
    // redraw() covers the other direction. The two don't chase each other, as setting a slider or
    // spin box to the value it already has emits nothing.
    for (int i = 0; i < 3; ++i)
        connect(dialog->spinBox(i), &QSpinBox::valueChanged, m_sliders[i], &QSlider::setValue);
    connect(dialog->spinBox(3), &QSpinBox::valueChanged, this, &CTColorViewer::slotSetBlackValue);
    connect(dialog, &CTColorDialog::signalrangeChange, this, &CTColorViewer::slotChangeModel);
}

// Puts value in column 8 of the 16 steps, and shifts the row near either end so that it stays
// within 0 to max. With max 255, value 100 gives base 36 and a row from 36 to 156; 200 lies above
// 191 and gives 127 to 247; 30 gives 0 to 120.
int CTColorViewer::rowBase(int value, int max)
{
    if (value < 64)
        return 0;
    if (value > max - 64)
        return max - 128;
    return value - 64;
}

void CTColorViewer::sliderChanged(CTSlider *)
{
    // A repaint of a hidden page does nothing; showing it draws it anew.
    if (isVisible())
        redraw();
}

void CTColorViewer::showEvent(QShowEvent *event)
{
    BufferedWidget::showEvent(event);
    redraw();
}

void CTColorViewer::redraw()
{
    for (CTSlider *slider : m_sliders)
        slider->update();
    // This is how a slider movement reaches the dialog: the page copies the slider values.
    for (int i = 0; i < 3; ++i) {
        m_values[i] = m_sliders[i]->value();
        m_dialog->spinBox(i)->setValue(m_values[i]);
    }
    refreshPicture();
}

void CTColorViewer::refreshPicture()
{
    // Comes before the painter check, so the dialog's colour follows the spin boxes even when
    // there is no picture to paint on.
    m_dialog->updatePreview();
    auto p = buffer().painter();
    if (!p)
        return;
    drawStrips(p.get());
    drawSwatchGrid(p.get());
}

void CTColorViewer::drawStrips(QPainter *p)
{
    const int c0 = m_values[0];
    const int c1 = m_values[1];
    const int c2 = m_values[2];
    const int c3 = m_dialog->spinValue(3);
    const bool hsb = m_dialog->model == ColorModel::HSB;
    // Each pixel column shows the colour a click there would set: one component runs with i while
    // the others stay. Hue is scaled to 359, so i = 128 stands for hue 180.
    for (int i = 0; i < 256; ++i) {
        const QColor colors[3]
                = {hsb ? m_dialog->valuesToColor(i * 359 / 255, c1, c2, 0)
                       : m_dialog->valuesToColor(i, c1, c2, c3),
                   m_dialog->valuesToColor(c0, i, c2, c3), m_dialog->valuesToColor(c0, c1, i, c3)};
        for (int s = 0; s < 3; ++s) {
            const QRect strip = viewerStrip(s);
            p->fillRect(QRect(viewerStripLeft + i, strip.top(), 1, strip.height()), colors[s]);
        }
    }
    const int model = std::clamp(m_dialog->model, 0, 3);
    p->fillRect(QRect(viewerTextLeft, 0, width(), m_swatchGrid.top()),
                palette().color(backgroundRole()));
    p->setPen(Qt::black);
    for (int i = 0; i < 3; ++i)
        p->drawText(270, 55 + viewerStripPitch * i, QLatin1String(viewerRowNames[model][i]));
}

void CTColorViewer::drawSwatchGrid(QPainter *p)
{
    const int c0 = m_values[0];
    const int c1 = m_values[1];
    const int c2 = m_values[2];
    const int c3 = m_dialog->spinValue(3);
    const int model = std::clamp(m_dialog->model, 0, 3);
    p->fillRect(QRect(viewerTextLeft, m_swatchGrid.top(), width(), height()),
                palette().color(backgroundRole()));
    p->setPen(Qt::black);
    for (int j = 0; j < gridRows; ++j)
        p->drawText(268, 213 + swatchPitch * j, QLatin1String(viewerRowNames[model][j]));

    p->setBrush(Qt::NoBrush);
    drawPixelRect(p, m_swatchGrid.left(), m_swatchGrid.top(), m_swatchGrid.width(),
                  m_swatchGrid.height());
    for (int r = 1; r < gridRows; ++r)
        p->fillRect(QRect(m_swatchGrid.left(), 200 + swatchPitch * r, m_swatchGrid.width(), 1),
                    Qt::black);
    for (int c = 1; c < gridColumns; ++c)
        p->fillRect(QRect(10 + swatchPitch * c, m_swatchGrid.top(), 1, m_swatchGrid.height()),
                    Qt::black);

    const int b0 = rowBase(c0, m_sliders[0]->maximum());
    const int b1 = rowBase(c1, 255);
    const int b2 = rowBase(c2, 255);
    // Column k moves each component named in the row by 8 * k from its own base. With c0 = 100 and
    // c1 = 20 the bases are 36 and 0, so column 3 has 60 in row 0 and the pair 60, 24 in row 3.
    for (int k = 0; k < gridColumns; ++k) {
        const int x0 = b0 + 8 * k;
        const int x1 = b1 + 8 * k;
        const int x2 = b2 + 8 * k;
        const int values[gridRows][3] = {{x0, c1, c2}, {c0, x1, c2}, {c0, c1, x2}, {x0, x1, c2},
                                         {x0, c1, x2}, {c0, x1, x2}, {x0, x1, x2}};
        for (int r = 0; r < gridRows; ++r)
            m_swatchColors[std::size_t(gridColumns * r + k)]
                    = m_dialog->valuesToColor(values[r][0], values[r][1], values[r][2], c3);
    }
    for (int index = 0; index < swatchCount; ++index) {
        const QPoint corner = swatchCorner(index);
        p->fillRect(QRect(corner.x() + 1, corner.y() + 1, 15, 15),
                    m_swatchColors[std::size_t(index)]);
    }
    // Marked frames lie on the grid lines, so they have to be drawn after them.
    for (uint index : std::as_const(m_marked))
        frameSwatch(p, int(index), Qt::white);
}

// pos must lie in the grid. An offset of 40 across and 20 down is column 2, row 1, index 18; an
// offset of 256 would give column 16 and is held at 15.
int CTColorViewer::swatchAt(QPoint pos) const
{
    // The grid's closing frame lines belong to the last row and column.
    const int row = std::min((pos.y() - m_swatchGrid.top()) / swatchPitch, gridRows - 1);
    const int column = std::min((pos.x() - m_swatchGrid.left()) / swatchPitch, gridColumns - 1);
    return gridColumns * row + column;
}

QPoint CTColorViewer::swatchCorner(int index) const
{
    return QPoint(m_swatchGrid.left() + swatchPitch * (index % gridColumns),
                  m_swatchGrid.top() + swatchPitch * (index / gridColumns));
}

// 17 pixels are the pitch plus one, so the frame covers the lines on all four sides. Neighbours
// share a line, where the frame drawn last wins.
void CTColorViewer::frameSwatch(QPainter *p, int index, const QColor &color)
{
    const QPoint corner = swatchCorner(index);
    p->setPen(QPen(color, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p->setBrush(Qt::NoBrush);
    drawPixelRect(p, corner.x(), corner.y(), 17, 17);
}

void CTColorViewer::frameMarked(const QColor &color)
{
    auto p = buffer().painter();
    if (!p)
        return;
    for (uint index : std::as_const(m_marked))
        frameSwatch(p.get(), int(index), color);
}

// Black gives the lines their grid colour back. This has to precede the clearing, because the list
// tells which frames to paint over.
void CTColorViewer::unmarkAll()
{
    frameMarked(Qt::black);
    m_marked.clear();
}

void CTColorViewer::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Scaled by the maximum because this strip may hold a hue; the other two map one pixel to one
    // value.
    if (viewerStrip(0).contains(pos))
        m_sliders[0]->setValue(m_sliders[0]->maximum() * (pos.x() - viewerStripLeft) / 255);
    else if (viewerStrip(1).contains(pos) || viewerStrip(2).contains(pos))
        m_sliders[viewerStrip(1).contains(pos) ? 1 : 2]->setValue(pos.x() - viewerStripLeft);

    // A click on a strip gets here too, so without a modifier it also drops the marks and an open
    // range. With Ctrl or Shift held the marks stay.
    if (!m_swatchGrid.contains(pos)) {
        if (m_modifierState == 0) {
            unmarkAll();
            m_dialog->updatePreview();
            m_anchor = -1;
        }
        return;
    }
    m_picked = swatchAt(pos);
    switch (m_modifierState) {
    case 1: {
        m_marked.append(uint(m_picked));
        auto p = buffer().painter();
        frameSwatch(p.get(), m_picked, Qt::white);
        break;
    }
    // The first click frames the anchor without listing it; the second marks the run of indices
    // between both, whichever end came first. Runs go on across rows: 14 and then 17 marks the
    // last two swatches of row 0 and the first two of row 1.
    case 2: {
        auto p = buffer().painter();
        if (m_anchor < 0) {
            m_anchor = m_picked;
            frameSwatch(p.get(), m_anchor, Qt::white);
            break;
        }
        for (int i = std::min(m_anchor, m_picked); i <= std::max(m_anchor, m_picked); ++i) {
            m_marked.append(uint(i));
            frameSwatch(p.get(), i, Qt::white);
        }
        m_anchor = -1;
        break;
    }
    default: {
        unmarkAll();
        // The reference shows the spin colour above and the picked colour below; OK takes the
        // picked one.
        const QColor picked = m_swatchColors[std::size_t(m_picked)];
        auto p = m_dialog->previewPainter();
        if (p)
            p->fillRect(QRect(0, 38, 80, 38), picked);
        // The spin boxes keep their values, so the next updatePreview() goes back to the colour
        // they give.
        m_dialog->color = picked;
        break;
    }
    }
}

void CTColorViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_modifierState != 0)
        return;
    const QPoint pos = event->position().toPoint();
    const bool inGrid = m_swatchGrid.contains(pos);
    const QPoint corner = inGrid ? swatchCorner(swatchAt(pos)) : QPoint();
    // Spares a repaint while the pointer stays on the framed swatch or stays outside the grid.
    if (inGrid ? m_hoverShown && corner == m_hoverCorner : !m_hoverShown)
        return;
    auto p = buffer().painter();
    if (!p)
        return;
    if (m_hoverShown) {
        p->setPen(QPen(Qt::black, 0));
        p->setBrush(Qt::NoBrush);
        drawPixelRect(p.get(), m_hoverCorner.x(), m_hoverCorner.y(), 17, 17);
        m_hoverShown = false;
    }
    if (inGrid) {
        m_hoverCorner = corner;
        const QColor light(224, 224, 224);
        const QColor dark(128, 128, 128);
        p->fillRect(QRect(corner.x(), corner.y(), 17, 1), light);
        p->fillRect(QRect(corner.x(), corner.y(), 1, 17), light);
        p->fillRect(QRect(corner.x(), corner.y() + 16, 17, 1), dark);
        p->fillRect(QRect(corner.x() + 16, corner.y(), 1, 17), dark);
        m_hoverShown = true;
    }
    // The hover frame may have overwritten lines shared with marked swatches, which stay listed
    // after the key is released.
    for (uint index : std::as_const(m_marked))
        frameSwatch(p.get(), int(index), Qt::white);
}

void CTColorViewer::keyPressEvent(QKeyEvent *event)
{
    // The old frames vanish with the next drawing of the grid.
    if (event->key() == Qt::Key_Control) {
        m_modifierState = 1;
        m_marked.clear();
    } else if (event->key() == Qt::Key_Shift) {
        m_modifierState = 2;
        m_marked.clear();
    } else {
        BufferedWidget::keyPressEvent(event);
    }
}

// Ends the marking but keeps m_marked for the palette; the next press of Ctrl or Shift starts an
// empty list.
void CTColorViewer::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
        m_modifierState = 0;
    else
        BufferedWidget::keyReleaseEvent(event);
}

void CTColorViewer::slotSetBlackValue() { refreshPicture(); }

// The first spin box must already have the new model's range when the signal comes. The other two
// components are treated as 0 to 255 in all models.
void CTColorViewer::slotChangeModel()
{
    m_sliders[0]->setRange(m_dialog->spinBox(0)->minimum(), m_dialog->spinBox(0)->maximum());
}
