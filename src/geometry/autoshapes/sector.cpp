/*
 * Turns the pie's outline into a closed ring segment. The pie's layout runs first and leaves the
 * arc in the leading nodes; the nodes it put on the centre are then pulled onto the arc's end, and
 * the second half of the outline is written as a scaled, reversed copy of the first. Handle 2
 * supplies the scale.
 */
#include "geometry/autoshapes/sector.h"

#include "geometry/autoshapes/autoshapelayout.h"
#include "geometry/node.h"

namespace {

constexpr int sectorNodeCount = 12;

} // namespace

CTAutoShape_Sector::CTAutoShape_Sector(const QRect &r, int) : CTAutoShape_Pie(r)
{
    typeId = sectorTypeId;
    CTAutoShape_Sector::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + f.width / 2, f.top + f.height / 4);
}

void CTAutoShape_Sector::createNodes()
{
    // Appends only the nodes after the pie's seven, which the base constructor has already
    // created.
    for (int i = pieNodeCount; i < sectorNodeCount; ++i)
        m_nodes.append(new CTNode(0, 0));
}

void CTAutoShape_Sector::layoutNodes()
{
    CTAutoShape_Pie::layoutNodes();
    const LayoutFrame f = layoutFrame();
    AutoShapeLayout layout(*this);
    layout.setX(2, f.width / 2);
    // With a height of 200, a handle 50 below the top gives 0.5, an inner arc of half the size; at
    // the top the scale is 1 and the ring has no thickness.
    const double scale = 1 - 2.0 * layout.clampY(2, 0, f.height / 2) / f.height;

    // The centre and the spare nodes move onto the arc's end point.
    const QPoint centre = m_nodes.at(pieNodeCount - 1)->position();
    // Going upwards lets each spare node find the nearest earlier arc node, so node 5 ends up on
    // the arc's end however few axis ends the arc passes.
    for (int q = 0; q < pieNodeCount; ++q) {
        m_nodes.at(q)->setState(false);
        if (m_nodes.at(q)->position() != centre)
            continue;
        for (int before = q - 1; before >= 0; --before) {
            const QPoint p = m_nodes.at(before)->position();
            if (p != centre) {
                moveNodeTo(q, p.x(), p.y());
                break;
            }
        }
    }
    for (int i : {0, 5, 6, 11})
        m_nodes.at(i)->setState(true);

    // The inner arc is the outer one scaled about the frame's centre, traversed backwards.
    const QPoint c(f.centerX, f.centerY);
    const auto scaled = [&](QPoint p) {
        return c + QPoint(int(scale * (p.x() - c.x())), int(scale * (p.y() - c.y())));
    };
    // Node 6 copies node 5 and node 11 copies node 0, so no source is overwritten. Alpha and beta
    // change places because the copy runs the other way.
    for (int k = pieNodeCount - 1; k < sectorNodeCount; ++k) {
        const CTNode *outer = m_nodes.at(sectorNodeCount - 1 - k);
        CTNode *inner = m_nodes.at(k);
        const QPoint p = scaled(outer->position());
        moveNodeTo(inner, p.x(), p.y());
        inner->setAlpha(scaled(outer->beta()), true);
        inner->setBeta(scaled(outer->alpha()), true);
    }
}
