/*
 * Builds auto shapes with chosen frames and handles, and sends a shape through XML and back, for
 * tests that compare the results. shapeInFrame() moves the nodes of a fresh shape directly, while
 * writtenAndRead() goes through writer, parser and reader; both can return null. positions() and
 * copies() turn node pointers into values that can be compared.
 */
#include "autoshapefixture.h"

#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"

QList<QPoint> positions(const QList<CTNode *> &nodes)
{
    QList<QPoint> points;
    for (const CTNode *node : nodes)
        points.append(node->position());
    return points;
}

QList<CTNode> copies(const QList<CTNode *> &nodes)
{
    QList<CTNode> result;
    for (const CTNode *node : nodes)
        result.append(*node);
    return result;
}

std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles)
{
    std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(topLeft, bottomRight), false, nullptr);
    if (!shape)
        return shape;
    // Clockwise from topLeft: (100, 200) to (399, 349) gives (399, 200) as corner 1 and (100, 349)
    // as corner 3.
    const QPoint corners[4] = {topLeft, QPoint(bottomRight.x(), topLeft.y()), bottomRight,
                               QPoint(topLeft.x(), bottomRight.y())};
    // Placed as a reader places them, without moving from where the constructor put them.
    const auto put = [](CTNode *node, QPoint p) {
        node->setPosition(p);
        node->setControlPoints(p, p);
    };
    for (int i = 0; i < 4; ++i)
        put(shape->frame().at(i), corners[i]);
    for (int i = 0; i < handles.size() && i < shape->handles().size(); ++i)
        put(shape->handles().at(i), handles.at(i));
    shape->relayout(true);
    return shape;
}

std::unique_ptr<CTAutoShape> writtenAndRead(const CTAutoShape &shape, QStringList *lines)
{
    // The lines are handed out before anything can fail, so a caller who gets null can still show
    // them.
    CTXmlWriter writer;
    *lines = shape.writeXml(&writer);
    CTOpen reader;
    if (!reader.parser()->dtd()->load(QStringLiteral(PARVANE_SHIPPED_DTD)))
        return nullptr;
    QStringList items = *lines;
    reader.parser()->splitTags(items);
    if (!reader.parser()->parse(items))
        return nullptr;
    reader.tree()->first();
    return readAutoShape(&reader);
}
