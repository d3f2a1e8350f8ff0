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
    // Both base corners stay on the bottom side's straight part, the left one at least
    // minimumTailBase before the right one. Clamping the left corner against the right one as it
    // was dragged, wherever that is, would let a pair dragged (or read from a file) beyond either
    // end of the straight part stay out there, off the body.
    const int straightStart = f.left + x0;
    const int straightEnd = m_nodes.at(6)->position().x();
    const int rightX = controlHandles.at(1)->position().x();
    // Saturated: a file may put the right corner at the end of the int range.
    const int leftLimit = std::max(
            straightStart,
            std::max(std::min(rightX, straightEnd), INT_MIN + minimumTailBase) - minimumTailBase);
    const int leftX = std::clamp(controlHandles.at(3)->position().x(), straightStart, leftLimit);
    layout.moveHandleTo(3, leftX, bottom);
    // On a body too narrow for the base, the right corner keeps the base and passes the end.
    layout.moveHandleTo(
            1, AutoShapeLayout::clampBetween(rightX, leftX + minimumTailBase, straightEnd), bottom);
    copyNode(13, 11);
    copyNode(12, 10);
    copyNode(11, 9);
    copyNode(10, 8);
    // Set rather than moved by the difference: the tip may lie anywhere a file puts it.
    for (int k = 7; k <= 9; ++k) {
        const QPoint handle = controlHandles.at(k - 6)->position();
        m_nodes.at(k)->setPosition(handle);
        m_nodes.at(k)->setControlPoints(handle, handle);
    }
}
