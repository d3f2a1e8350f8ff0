#include "geometry/autoshapes/autoshapelayout.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/node.h"

#include <algorithm>
#include <cstdlib>

namespace {

int folded(int offset, int extent)
{
    return std::abs(offset) > std::abs(extent / 2) ? extent - offset : offset;
}

} // namespace

int AutoShapeLayout::clampBetween(int v, int a, int b)
{
    return CTAutoShape::clampBetween(v, a, b);
}

AutoShapeLayout::AutoShapeLayout(CTAutoShape &shape) : m_shape(shape)
{
    const CTAutoShape::LayoutFrame f = shape.layoutFrame();
    m_left = f.left;
    m_top = f.top;
    m_width = f.width;
    m_height = f.height;
}

void AutoShapeLayout::appendCornerNodes(CTAutoShape &shape, int count,
                                        const std::array<int, 4> &flagged)
{
    for (int i = 0; i < count; ++i) {
        auto *node = new CTNode(0, 0);
        node->setState(std::find(flagged.begin(), flagged.end(), i) != flagged.end());
        shape.appendNode(node);
    }
}

void AutoShapeLayout::addHandles(std::span<const HandleStart> starts)
{
    for (const HandleStart &start : starts)
        m_shape.addControlHandle(m_left + start.xNum * m_width / start.xDen,
                                 m_top + start.yNum * m_height / start.yDen);
}

// Set rather than moved by the difference: a handle read from a file may lie so far away that
// the difference does not fit an int. Only a handle's position counts.
void AutoShapeLayout::moveHandleTo(int k, int x, int y)
{
    CTNode *handle = m_shape.handles().at(k);
    handle->setPosition(QPoint(x, y));
    handle->setControlPoints(QPoint(x, y), QPoint(x, y));
}

FrameOffset AutoShapeLayout::clampIntoFrame(int k)
{
    QPoint p = m_shape.handles().at(k)->position();
    m_shape.clampToFrame(&p);
    moveHandleTo(k, p.x(), p.y());
    return {p.x() - m_left, p.y() - m_top};
}

FrameOffset AutoShapeLayout::clampIntoFrameFolded(int k)
{
    const auto [x, y] = clampIntoFrame(k);
    return {foldX(x), foldY(y)};
}

// The range is applied to the page coordinate, so that a handle read from a file far outside the
// frame is clamped before any offset is taken from it.
int AutoShapeLayout::clampX(int k, int a, int b)
{
    const QPoint p = m_shape.handles().at(k)->position();
    const int x = clampBetween(p.x(), m_left + a, m_left + b);
    moveHandleTo(k, x, p.y());
    return x - m_left;
}

int AutoShapeLayout::clampY(int k, int a, int b)
{
    const QPoint p = m_shape.handles().at(k)->position();
    const int y = clampBetween(p.y(), m_top + a, m_top + b);
    moveHandleTo(k, p.x(), y);
    return y - m_top;
}

void AutoShapeLayout::setX(int k, int x)
{
    moveHandleTo(k, m_left + x, m_shape.handles().at(k)->position().y());
}

void AutoShapeLayout::setY(int k, int y)
{
    moveHandleTo(k, m_shape.handles().at(k)->position().x(), m_top + y);
}

int AutoShapeLayout::foldX(int x) const { return folded(x, m_width); }

int AutoShapeLayout::foldY(int y) const { return folded(y, m_height); }

void AutoShapeLayout::place(std::initializer_list<QPoint> offsets)
{
    int i = 0;
    for (const QPoint &offset : offsets)
        m_shape.moveNodeTo(i++, m_left + offset.x(), m_top + offset.y());
}
