#include "geometry/autoshapes/pergament.h"

#include "geometry/node.h"

#include <algorithm>

CTAutoShape_Pergament::CTAutoShape_Pergament(const QRect &r, int) : CTAutoShape(r)
{
    typeId = pergamentTypeId;
    CTAutoShape_Pergament::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + f.width / 3, f.top + f.height / 2);
}

void CTAutoShape_Pergament::createNodes()
{
    for (int i = 0; i < 4; ++i) {
        auto *node = new CTNode(0, 0);
        node->setState(true);
        m_nodes.append(node);
    }
}

void CTAutoShape_Pergament::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    const int w = f.width;
    const int h = f.height;
    CTNode *handle = controlHandles.at(0);
    QPoint wave = handle->position();
    clampToFrame(&wave);
    moveNodeTo(handle, wave.x(), wave.y());
    // The vertical share is divided by the whole height: it stays within -0.5 and 0.5.
    const double sx = std::clamp((wave.x() - f.left - 0.5 * w) / (0.5 * w), -1.0, 1.0);
    const double sy = std::clamp((wave.y() - f.top - 0.5 * h) / h, -1.0, 1.0);
    const int p = int(sx * (w / 2));
    const int q = int(sy * (h / 2));

    const QPoint centre(f.left + w / 2, f.top + h / 2);
    const auto place = [&](int i, int x, int y) { moveNodeTo(i, centre.x() + x, centre.y() + y); };
    place(0, -(w / 2), -(h / 2));
    setOutgoingOffset(0, 0, q);
    setIncomingOffset(0, p, 0);
    place(1, w / 2, -(h / 2));
    setOutgoingOffset(1, p, 0);
    setIncomingOffset(1, 0, -q);
    place(2, w / 2, h / 2);
    setOutgoingOffset(2, 0, -q);
    setIncomingOffset(2, -p, 0);
    place(3, -(w / 2), h / 2);
    setOutgoingOffset(3, -p, 0);
    setIncomingOffset(3, 0, q);
}
