#include "geometry/autoshapes/comment.h"

#include "geometry/autoshapes/autoshapelayout.h"
#include "geometry/node.h"

#include <algorithm>
#include <climits>

namespace {

// The narrowest base the tail keeps.
constexpr int minimumTailBase = 10;

QRect upperHalf(const QRect &r)
{
    return QRect(r.topLeft(), QPoint(r.right(), r.top() + (r.bottom() - r.top() + 1) / 2 - 1));
}

} // namespace

CTAutoShape_Comment::CTAutoShape_Comment(const QRect &r, int typeId)
    : CTAutoShape_RoundRect(upperHalf(r), typeId)
{
    this->typeId = typeId;
    param1 = typeId % 2 == 0 ? 1 : 0;
    CTAutoShape_Comment::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + 7 * f.width / 8, f.top + f.height);
    addControlHandle(f.left + f.width / 4, f.top + 2 * f.height);
    addControlHandle(f.left + 5 * f.width / 8, f.top + f.height);
}

// The tail's nodes go in the middle of the bottom side; the layout shifts nodes 8 to 11 two
// places on, so the corner flag of node 8 is carried there in advance.
void CTAutoShape_Comment::createNodes()
{
    m_nodes.append(new CTNode(0, 0));
    m_nodes.append(new CTNode(0, 0));
    m_nodes.at(8)->setState(false);
    m_nodes.at(10)->setState(true);
}

void CTAutoShape_Comment::layoutNodes()
{
    const int x0 = layoutBody();
    const LayoutFrame f = layoutFrame();
    AutoShapeLayout layout(*this);
    const int bottom = f.top + f.height;
    // The base corners keep their order on the bottom side, the right one before the lower right
    // arc. The bound is saturated: a handle read from a file may lie at the end of the int range.
    const int rightX = controlHandles.at(1)->position().x();
    const int leftX = AutoShapeLayout::clampBetween(
            controlHandles.at(3)->position().x(), f.left + x0,
            std::max(rightX, INT_MIN + minimumTailBase) - minimumTailBase);
    layout.moveHandleTo(3, leftX, bottom);
    const int rightEnd = m_nodes.at(6)->position().x();
    layout.moveHandleTo(1, AutoShapeLayout::clampBetween(rightX, leftX + minimumTailBase, rightEnd),
                        bottom);
    copyNode(13, 11);
    copyNode(12, 10);
    copyNode(11, 9);
    copyNode(10, 8);
    for (int k = 7; k <= 9; ++k) {
        resetControlPoints(k);
        const QPoint handle = controlHandles.at(k - 6)->position();
        moveNodeTo(k, handle.x(), handle.y());
    }
}
