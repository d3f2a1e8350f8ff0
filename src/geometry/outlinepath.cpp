#include "geometry/outlinepath.h"

#include "geometry/gshape.h"
#include "geometry/node.h"

QPainterPath outlinePath(CTGShape *shape)
{
    QPainterPath path;
    if (!shape)
        return path;
    const QList<CTNode *> nodes = shape->nodes();
    if (nodes.size() < 3)
        return path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(nodes.first()->position());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const CTNode &a = *nodes[i];
        const CTNode &b = *nodes[(i + 1) % nodes.size()];
        // A node's handle on its own position is a straight side, as on the screen.
        if (a.alpha() == a.position() && b.beta() == b.position())
            path.lineTo(b.position());
        else
            path.cubicTo(a.alpha(), b.beta(), b.position());
    }
    path.closeSubpath();
    return path;
}
