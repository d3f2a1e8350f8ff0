/*
 * Keeps a ruler's scale, offset, page ticks and pointer line, and shows them through a back
 * buffer. A changed setting only marks the picture dirty; render() draws it anew when a paint,
 * backBuffer() or setMousePosition() next needs it. The pointer line is the exception:
 * setMousePosition() draws it straight into the finished buffer and erases it by drawing it again.
 * No scale appears until setUnit() has been given a valid unit. Mouse events are only turned into
 * signals.
 */
#include "views/ruler/ruler.h"

#include "views/rasterop.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace {

constexpr int minimumThickness = 25;
// The program counts 25 millimetres to the inch.
constexpr double millimetresPerInch = 25.0;
// Pages are drawn at 75 document units to the inch times the zoom, whatever the screen says; the
// rulers measure those pages, so they take the same resolution (as the 12-pixel font does).
constexpr int rulerDpi = 75;
// A release over this many pixels before the ruler's start (the corner square) counts as in.
constexpr int releaseShift = 23;
// Positions farther than this beyond the ruler are not drawn.
constexpr int drawSlack = 50;

// How one unit divides the inch. Steps count base steps between a level's ticks: for millimetres
// the base step is 75 / 25 = 3 pixels at 100 %, so level 3 with 10 steps has a tick every 30
// pixels.
struct UnitScale
{
    double stepsPerInch; // base steps
    std::array<int, 4> levelSteps; // level 0 is 0 where the unit leaves it alone
    std::array<bool, 4> levelShown;
};

// Base step: a pica for point and pica, an eighth of an inch for inch, a millimetre otherwise.
constexpr std::array<UnitScale, 5> unitScales {{
        {6.0, {0, 1, 3, 6}, {false, true, true, true}},
        {6.0, {0, 1, 3, 6}, {false, true, true, true}},
        {8.0, {1, 2, 4, 8}, {true, true, true, true}},
        {25.0, {0, 1, 5, 10}, {false, true, true, true}},
        {25.0, {0, 1, 5, 10}, {false, true, true, true}},
}};

} // namespace

CTRuler::CTRuler(int orientation, int thickness, QWidget *viewport, const char *name,
                 Qt::WindowFlags flags)
    : QFrame(viewport ? viewport->parentWidget() : nullptr, flags),
      m_orientation(orientation),
      m_thickness(qMax(thickness, minimumThickness)),
      m_viewport(viewport),
      m_buffer(this, QSize(), BackBuffer::Resolution::Screen)
{
    if (name)
        setObjectName(QLatin1String(name));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    if (m_orientation == Horizontal)
        setFixedHeight(m_thickness);
    else
        setFixedWidth(m_thickness);
    m_dpiX = rulerDpi;
    m_dpiY = rulerDpi;
    m_pixelsPerMmX = float(m_dpiX / millimetresPerInch);
    m_pixelsPerMmY = float(m_dpiY / millimetresPerInch);
}

CTRuler::CTRuler(int orientation, QWidget *viewport, const char *name, Qt::WindowFlags flags)
    : CTRuler(orientation, minimumThickness, viewport, name, flags)
{ }

void CTRuler::setUnit(int unit)
{
    if (unit < 0 || unit >= int(unitScales.size()))
        return;
    m_unit = unit;
    const UnitScale &scale = unitScales[unit];
    for (int level = 0; level < 4; ++level) {
        // A 0 in the table keeps the level's present step count, since a step of 0 could not be
        // walked. The shown flag is overwritten in any case.
        if (scale.levelSteps[level] > 0)
            m_levelSteps[level] = scale.levelSteps[level];
        m_levelShown[level] = scale.levelShown[level];
    }
    const int dpi = m_orientation == Horizontal ? m_dpiX : m_dpiY;
    // For inches this is 75 / 8 = 9.375 pixels; at zoom 2 the tick spacing becomes 18.75.
    m_baseSpacing = dpi / scale.stepsPerInch;
    // The zoom of the last setZoom stays, so that spacing and millimetres keep agreeing.
    m_tickSpacing = m_baseSpacing * m_zoom;
    changed();
}

bool CTRuler::setZoom(int percent)
{
    const double factor = percent / 100.0;
    // Both limits are themselves allowed: 25 and 400 pass, 24 and 401 are refused before anything
    // is stored.
    if (m_baseSpacing * factor * 4 < m_baseSpacing || m_baseSpacing * factor > 4 * m_baseSpacing)
        return false;
    m_zoom = factor;
    m_tickSpacing = m_baseSpacing * factor;
    m_pixelsPerMmX = float(m_dpiX / millimetresPerInch * factor);
    m_pixelsPerMmY = float(m_dpiY / millimetresPerInch * factor);
    changed();
    return true;
}

// Multiplies the current zoom, where setZoom() starts from 100 %. It may go up to ten times the
// base spacing, beyond the 400 % that setZoom() accepts.
bool CTRuler::zoomIn(float factor)
{
    // A factor of 0 or less would leave no spacing to step by.
    if (!(factor > 0))
        return false;
    const double spacing = m_tickSpacing * factor;
    if (spacing > 10 * m_baseSpacing)
        return false;
    m_tickSpacing = spacing;
    m_zoom *= factor;
    m_pixelsPerMmX *= factor;
    m_pixelsPerMmY *= factor;
    changed();
    return true;
}

// The lower limit is a quarter of the base spacing, as in setZoom(): from 100 % a factor of 4 is
// accepted and 5 is refused.
bool CTRuler::zoomOut(float factor)
{
    if (!(factor > 0))
        return false;
    const double spacing = m_tickSpacing / factor;
    if (spacing * 4 < m_baseSpacing)
        return false;
    m_tickSpacing = spacing;
    m_zoom /= factor;
    m_pixelsPerMmX /= factor;
    m_pixelsPerMmY /= factor;
    changed();
    return true;
}

void CTRuler::resetZoom()
{
    m_zoom = 1.0;
    m_tickSpacing = m_baseSpacing;
    m_pixelsPerMmX = float(m_dpiX / millimetresPerInch);
    m_pixelsPerMmY = float(m_dpiY / millimetresPerInch);
    changed();
}

// Changes the spacing alone. The zoom and the pixels per millimetre stay, so the next setUnit()
// computes the spacing from the zoom again and replaces this one.
void CTRuler::setTickSpacing(double spacing)
{
    m_tickSpacing = spacing;
    changed();
}

float CTRuler::pixelsPerMillimetre() const
{
    return m_orientation == Horizontal ? m_pixelsPerMmX : m_pixelsPerMmY;
}

template<typename T>
void CTRuler::setField(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    changed();
}

// A larger offset moves the scale towards the ruler's start, because drawing begins at the range
// start minus the offset: start 0 with offset -20 puts zero at pixel 20.
void CTRuler::scrollBy(int delta) { setField(m_offset, m_offset + delta); }

void CTRuler::scrollBack(int delta) { setField(m_offset, m_offset - delta); }

void CTRuler::setOffset(int offset) { setField(m_offset, offset); }

void CTRuler::setRangeStart(int start) { setField(m_rangeStart, start); }

void CTRuler::setRangeEnd(int end) { setField(m_rangeEnd, end); }

void CTRuler::setRange(int start, int end)
{
    if (start == m_rangeStart && end == m_rangeEnd)
        return;
    m_rangeStart = start;
    m_rangeEnd = end;
    changed();
}

// The new entry goes before the one now at index, counted from 1. With two entries, index 2
// inserts between them and index 3 appends; 0 inserts at the front like 1.
void CTRuler::addPageTick(int millimetres, int index)
{
    // Any negative index appends, like -1: there is no place before the first.
    if (index < 0 || index > m_pageTicks.size())
        m_pageTicks.append(millimetres);
    else
        m_pageTicks.insert(qMax(index - 1, 0), millimetres);
    changed();
}

void CTRuler::setPageTick(int millimetres, int index)
{
    if (index < 1 || index > m_pageTicks.size())
        return;
    m_pageTicks[index - 1] = millimetres;
    changed();
}

void CTRuler::removePageTick(int index)
{
    if (m_pageTicks.isEmpty())
        return;
    if (index == -1 || index > m_pageTicks.size())
        m_pageTicks.removeLast();
    else if (index >= 1)
        m_pageTicks.removeAll(m_pageTicks.at(index - 1));
    else
        return;
    changed();
}

void CTRuler::clearPageTicks()
{
    m_pageTicks.clear();
    changed();
}

int CTRuler::pageTick(int index) const
{
    if (index < 1 || index > m_pageTicks.size())
        return -1;
    return m_pageTicks.at(index - 1);
}

// The flag is separate because 0 is a valid origin. clearBookOrigin() drops only the flag, so
// bookOrigin() still returns the old value.
void CTRuler::setBookOrigin(int millimetres)
{
    m_bookOrigin = millimetres;
    m_hasBookOrigin = true;
    changed();
}

void CTRuler::clearBookOrigin()
{
    m_hasBookOrigin = false;
    changed();
}

// Enabling draws nothing yet: position 0 means no line until setMousePosition() supplies one.
void CTRuler::setPositionLineEnabled(bool enabled)
{
    if (enabled) {
        m_mousePosition = 0;
        m_previousPosition = 0;
        m_positionLineEnabled = true;
        return;
    }
    // Disabled first, so that the repaint leaves the line out.
    m_previousPosition = m_mousePosition;
    m_positionLineEnabled = false;
    if (m_previousPosition > -drawSlack && inPositionLineRange(m_previousPosition))
        changed();
}

void CTRuler::setMousePosition(int pixels)
{
    if (!m_positionLineEnabled)
        return;
    // Must come before the positions change. A dirty picture is redrawn with the line at the old
    // position, which the code below then erases; with the new position stored first, the redraw
    // would hold the new line and the drawing below would remove it.
    render();
    m_previousPosition = m_mousePosition;
    m_mousePosition = pixels;
    auto painter = m_buffer.painter();
    if (!painter)
        return;
    // Moving from 40 to 45 draws at 40 again, which restores the pixels there, then draws at 45.
    setRasterOp(painter.get(), RasterOp::NotXor);
    // 0 stands for "no line" here: a line at 0 is never erased.
    if (m_previousPosition > 0 && inPositionLineRange(m_previousPosition))
        drawPositionLine(painter.get(), m_previousPosition);
    if (m_mousePosition >= 0 && inPositionLineRange(m_mousePosition))
        drawPositionLine(painter.get(), m_mousePosition);
}

// Tests only the upper end; callers check the lower one. Adding both sides gives one limit for
// either orientation: a ruler of 600 by 25 accepts positions below 675.
bool CTRuler::inPositionLineRange(int position) const
{
    return position < width() + height() + drawSlack;
}

// Drawing and erasing both go through here, also from drawContents(), because the second pass must
// hit exactly the same dashes. Width 0 is a one-pixel pen under any transform.
void CTRuler::drawPositionLine(QPainter *painter, int position)
{
    painter->save();
    QPen pen = painter->pen();
    pen.setStyle(Qt::DashLine);
    pen.setWidth(0);
    painter->setPen(pen);
    if (m_orientation == Horizontal)
        painter->drawLine(position, 0, position, height());
    else
        painter->drawLine(0, position, width(), position);
    painter->restore();
}

// Holds until the next setUnit(), which overwrites all four flags.
void CTRuler::setLevelShown(int level, bool shown)
{
    if (level >= 0 && level <= 3)
        setField(m_levelShown[level], shown);
}

bool CTRuler::levelShown(int level) const
{
    return level >= 0 && level <= 3 && m_levelShown[level];
}

void CTRuler::setLevelSteps(int level, int steps)
{
    if (level >= 0 && level <= 3)
        setField(m_levelSteps[level], steps);
}

int CTRuler::levelSteps(int level) const
{
    return level >= 0 && level <= 3 ? m_levelSteps[level] : 0;
}

void CTRuler::setLabelThinning(bool thinning)
{
    m_labelThinning = thinning;
    changed();
}

void CTRuler::setHalfLabels(bool half)
{
    m_halfLabels = half;
    changed();
}

// The QPointer turns null when the viewport is destroyed, so this gives an empty rectangle instead
// of reading a deleted widget.
QRect CTRuler::viewportRect() const { return m_viewport ? m_viewport->geometry() : QRect(); }

const QImage &CTRuler::backBuffer()
{
    render();
    return m_buffer.image();
}

// Repaints are gathered: the picture is drawn again once, when it is next needed.
void CTRuler::changed()
{
    m_dirty = true;
    update();
}

void CTRuler::render()
{
    // Size and pixel ratio are compared as well, since either can change without a setter having
    // marked the picture dirty.
    if (!m_dirty && m_buffer.size() == size() && !m_buffer.ratioOutdated())
        return;
    const QColor background = palette().color(backgroundRole());
    m_buffer.resize(size(), background);
    m_dirty = false;
    auto painter = m_buffer.paintEventPainter();
    if (!painter)
        return;
    painter->fillRect(rect(), background);
    drawFrame(painter.get());
    // Set after the frame is drawn, which lies outside the contents, so that ticks running to the
    // edge do not paint over it. drawContents() lifts the clip for the pointer line.
    painter->setClipRect(contentsRect());
    drawContents(painter.get());
}

void CTRuler::paintEvent(QPaintEvent *event)
{
    render();
    m_buffer.paint(event);
}

void CTRuler::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_dirty = true;
}

// The rectangle is moved, not widened: a horizontal ruler 600 pixels wide takes x from -23 to 576.
bool CTRuler::insideForRelease(QPoint p) const
{
    const QRect shifted = m_orientation == Horizontal ? QRect(-releaseShift, 0, width(), height())
                                                      : QRect(0, -releaseShift, width(), height());
    return shifted.contains(p);
}

void CTRuler::mousePressEvent(QMouseEvent *event)
{
    emit signalMousePressIn();
    QFrame::mousePressEvent(event);
}

void CTRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (insideForRelease(event->position().toPoint()))
        emit signalMouseReleaseIn();
    else
        emit signalMouseReleaseOut(event);
    QFrame::mouseReleaseEvent(event);
}

// Qt keeps sending moves to the pressed widget while a button is held, which is how positions
// outside the ruler get here. Moves inside are not reported.
void CTRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (!insideForRelease(event->position().toPoint()))
        emit signalMouseMoveOut(event);
    QFrame::mouseMoveEvent(event);
}
