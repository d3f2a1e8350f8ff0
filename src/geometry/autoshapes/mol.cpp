#include "geometry/autoshapes/mol.h"

#include "geometry/node.h"

#include <cstdlib>

namespace {

constexpr int ringSize = 12;

} // namespace

CTAutoShape_Mol::CTAutoShape_Mol(const QRect &r, int) : CTAutoShape(r)
{
    typeId = molTypeId;
    CTAutoShape_Mol::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + f.width / 2, f.top + f.height / 4);
    addControlHandle(f.left + f.width / 4, f.top);
}

void CTAutoShape_Mol::createNodes()
{
    for (int i = 0; i < ringSize; ++i) {
        auto *node = new CTNode(0, 0);
        node->setState(i == 0 || i == 4 || i == 6 || i == 10);
        m_nodes.append(node);
    }
}

void CTAutoShape_Mol::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    const int w = f.width;
    const int h = f.height;
    CTNode *depth = controlHandles.at(0);
    CTNode *width = controlHandles.at(1);
    moveNodeTo(depth, f.left + w / 2, clampBetween(depth->position().y(), f.top, f.top + h));
    moveNodeTo(width, clampBetween(width->position().x(), f.left, f.left + w), f.top);
    const int a = std::abs(width->position().x() - f.left - w / 2);
    const int b = std::abs(depth->position().y() - f.top - h / 2);

    // About the centre; every segment is a quarter ellipse.
    const QPoint ring[ringSize] = {
            {-a, -(h / 2)}, {-(a / 2), (-(h / 2) - b) / 2},
            {0, -b},        {a / 2, (-(h / 2) - b) / 2},
            {a, -(h / 2)},  {w / 2, 0},
            {a, h / 2},     {a / 2, (h / 2 + b) / 2},
            {0, b},         {-(a / 2), (h / 2 + b) / 2},
            {-a, h / 2},    {-(w / 2), 0},
    };
    const double k = quarterArcFactor();
    const QPoint centre(f.left + w / 2, f.top + h / 2);
    for (int i = 0; i < ringSize; ++i) {
        const QPoint p = ring[i];
        const QPoint next = ring[(i + 1) % ringSize] - p;
        const QPoint previous = ring[(i + ringSize - 1) % ringSize] - p;
        moveNodeTo(i, centre.x() + p.x(), centre.y() + p.y());
        if (i % 2 == 0) {
            setOutgoingOffset(i, int(k * next.x()), 0);
            setIncomingOffset(i, int(k * previous.x()), 0);
        } else {
            setOutgoingOffset(i, 0, int(k * next.y()));
            setIncomingOffset(i, 0, int(k * previous.y()));
        }
    }
}
