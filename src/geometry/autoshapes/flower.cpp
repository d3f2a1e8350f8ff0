#include "geometry/autoshapes/flower.h"

#include "geometry/geometryhelpers.h"
#include "geometry/node.h"

#include <algorithm>
#include <cstdlib>

CTAutoShape_Flower::CTAutoShape_Flower(const QRect &r, int typeId) : CTAutoShape_Poligon(r, typeId)
{
    const LayoutFrame f = layoutFrame();
    this->typeId = typeId;
    addControlHandle(f.left, f.top + f.height / 4);
}

// The petals are the polygon's corner nodes.
void CTAutoShape_Flower::createNodes() { }

void CTAutoShape_Flower::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    CTNode *handle = controlHandles.at(0);
    moveNodeTo(handle, f.left + f.width / 2,
               clampBetween(handle->position().y(), f.top, f.top + f.height));
    // A share of the frame's height, whichever way it faces: a flipped frame gives the mirror
    // image, not petals turned inside out.
    const double bulge
            = std::min(std::abs(handle->position().y() - f.top) / std::abs(f.height * 0.5), 2.0);
    const double half = param1 > 0 ? kPi / param1 : 0;
    for (int i = 0; i < cornerNodeCount(); ++i) {
        const double a = cornerAngle(i);
        const QPoint p = corner(f, a, 1);
        moveNodeTo(i, p.x(), p.y());
        m_nodes.at(i)->setAlpha(corner(f, a + half, bulge), true);
        m_nodes.at(i)->setBeta(corner(f, a - half, bulge), true);
    }
    // The triangle's two top nodes meet in one point: keep the side between them flat.
    if (param1 == 3) {
        clearOutgoing(0);
        clearIncoming(1);
    }
}
