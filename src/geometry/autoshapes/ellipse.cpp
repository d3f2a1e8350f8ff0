/*
 * Builds an ellipse from its four extreme points, stored at the odd nodes, and then splits each
 * quarter arc in half to get the even nodes. The extreme points and their control arms must be in
 * place before the splits, which take the curve from them.
 */
#include "geometry/autoshapes/ellipse.h"

#include "geometry/node.h"

CTAutoShape_Ellipse::CTAutoShape_Ellipse(const QRect &r, int) : CTAutoShape(r)
{
    typeId = ellipseTypeId;
    createNodes();
}

void CTAutoShape_Ellipse::createNodes()
{
    for (int i = 0; i < 8; ++i) {
        auto *node = new CTNode(0, 0);
        node->setState(i % 2 == 0);
        m_nodes.append(node);
    }
}

void CTAutoShape_Ellipse::layoutNodes()
{
    const double k = quarterArcFactor();
    const LayoutFrame f = layoutFrame();
    for (int m = 0; m < 4; ++m) {
        const QPoint normal = autoShapeSideNormals[m];
        const QPoint direction = autoShapeSideDirections[m];
        const int n = 2 * m + 1;
        // Multiplied before halving, so both sides truncate alike: for a width of 5, normals of -1
        // and 1 give left and left + 4.
        moveNodeTo(n, (f.width * normal.x()) / 2 + f.left + f.width / 2,
                   (f.height * normal.y()) / 2 + f.top + f.height / 2);
        const int dx = int(k * direction.x() * f.width * 0.5);
        const int dy = int(k * direction.y() * f.height * 0.5);
        setOutgoingOffset(n, dx, dy);
        setIncomingOffset(n, -dx, -dy);
    }
    // Node 2m lies between the odd nodes either side of it; the modulo wraps round, so node 0 is
    // split from the arc between 7 and 1.
    for (int m = 0; m < 4; ++m)
        splitSegment(2 * m, 2 * ((m + 3) % 4) + 1, 2 * m + 1, 0.5);
}
