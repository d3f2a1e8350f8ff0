/*
 * Keeps a vertex and its two Bezier control points consistent while they are moved, turned, drawn
 * and stored. Setting one control point goes through setControlPoint(), where the node's type
 * decides what happens to the other; setType() reshapes the arms before it records the new type.
 * writeXml() and readXml() depend on the same attribute order, and reading assigns the points
 * directly, without the type rules.
 */
#include "geometry/node.h"

#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/geometryxml.h"

#include <QPainter>

#include <utility>

namespace {

// The stored names of the node types, by type value.
const char *const typeNames[] = {"Corner", "Smooth", "Symmetrical"};

double armLength(QPoint arm, QPoint position) { return pointDistance(arm, position); }

// The point opposite "arm" through "position", at the given fraction of the arm's length.
QPoint opposite(QPoint position, QPoint arm, double ratio)
{
    // With position (10, 10), arm (14, 10) and ratio 0.5 this gives (8, 10): half the arm's
    // length, on the other side.
    return roundedPoint(position.x() - ratio * (arm.x() - position.x()),
                        position.y() - ratio * (arm.y() - position.y()));
}

} // namespace

// Both control points start on the position; outlinePath() makes a straight side where the two
// facing points of neighbouring nodes rest like this.
CTNode::CTNode(int x, int y) : m_position(x, y), m_alpha(x, y), m_beta(x, y) { }

CTNode::CTNode(QPoint position) : CTNode(position.x(), position.y()) { }

CTNode::CTNode(QPoint position, QPoint alpha)
    : m_position(position), m_alpha(alpha), m_beta(2 * position - alpha), m_type(Symmetrical)
{ }

CTNode::CTNode(int x, int y, int alphaX, int alphaY) : CTNode(QPoint(x, y), QPoint(alphaX, alphaY))
{ }

void CTNode::setControlPoints(QPoint alpha, QPoint beta)
{
    m_alpha = alpha;
    m_beta = beta;
}

// The control points are absolute, so they must shift along; the arms keep length and direction,
// and the type still holds.
void CTNode::moveBy(int dx, int dy)
{
    const QPoint d(dx, dy);
    m_position += d;
    m_alpha += d;
    m_beta += d;
}

void CTNode::resetControlPoints()
{
    m_alpha = m_position;
    m_beta = m_position;
}

void CTNode::swapControlPoints() { std::swap(m_alpha, m_beta); }

// keepOther keeps the other arm's length, not its place: in a Smooth node that arm turns to face
// the moved one, and with false it stays put. Corner and Symmetrical ignore the flag.
void CTNode::setControlPoint(QPoint &moved, QPoint &other, QPoint p, bool keepOther)
{
    switch (m_type) {
    case Corner:
        moved = p;
        break;
    case Smooth:
        // A Smooth node never has a control point on itself: the direction would be lost.
        if (p == m_position)
            return;
        moved = p;
        // The return above rules out a zero divisor. With the position at (0, 0), the other arm 5
        // long and the moved point at (10, 0), the ratio is 0.5 and the other point lands on (-5,
        // 0).
        if (keepOther)
            other = opposite(m_position, moved,
                             armLength(other, m_position) / armLength(moved, m_position));
        break;
    case Symmetrical:
        moved = p;
        other = 2 * m_position - moved;
        break;
    default:
        break;
    }
}

void CTNode::setAlpha(int x, int y, bool keepOther)
{
    setControlPoint(m_alpha, m_beta, QPoint(x, y), keepOther);
}

void CTNode::setBeta(int x, int y, bool keepOther)
{
    setControlPoint(m_beta, m_alpha, QPoint(x, y), keepOther);
}

void CTNode::setType(int type)
{
    if (type == m_type)
        return;
    // The arms are adjusted by direct assignment below, since setControlPoint() would still apply
    // the old type.
    const double a = armLength(m_alpha, m_position);
    const double b = armLength(m_beta, m_position);
    switch (type) {
    case Corner:
        break;
    case Smooth:
        // An arm of length 0 has no direction to align with, so the node keeps its old type.
        if (m_alpha == m_position || m_beta == m_position)
            return;
        // The longer arm stays; the shorter one turns to face it.
        if (b > a)
            m_alpha = opposite(m_position, m_beta, a / b);
        else
            m_beta = opposite(m_position, m_alpha, b / a);
        break;
    case Symmetrical:
        // The longer arm is mirrored; on equal lengths alpha wins and beta is rebuilt from it.
        if (b > a)
            m_alpha = 2 * m_position - m_beta;
        else
            m_beta = 2 * m_position - m_alpha;
        break;
    default:
        return;
    }
    m_type = type;
}

void CTNode::rotate(QPoint center, double angle)
{
    const float a = float(angle);
    // The position turns first because the setters measure against it.
    m_position = rotatePoint(m_position, center, a);
    // For a Symmetrical node setAlpha() rebuilds beta by mirroring, so turning beta here would be
    // overwritten. Passing false stops either call from realigning the other arm.
    if (m_type != Symmetrical)
        setBeta(rotatePoint(m_beta, center, a), false);
    setAlpha(rotatePoint(m_alpha, center, a), false);
}

void CTNode::draw(QPainter *painter) const
{
    painter->drawLine(m_position, m_alpha);
    painter->drawLine(m_position, m_beta);
    const QBrush saved = painter->brush();
    painter->setBrush(Qt::red);
    drawPixelRect(painter, m_alpha.x() - 3, m_alpha.y() - 3, 6, 6);
    drawPixelRect(painter, m_beta.x() - 3, m_beta.y() - 3, 6, 6);
    // Painted last, so the black square stays visible when a control point lies on the position.
    painter->setBrush(Qt::black);
    drawPixelRect(painter, m_position.x() - 3, m_position.y() - 3, 6, 6);
    painter->setBrush(saved);
}

void CTNode::writeXml(CTXmlWriter *writer) const
{
    // readXml() takes these by position, 0 to 5, then the type at 6 and the state at 7; reordering
    // them would break reading.
    auto element = namedElement(QStringLiteral("Node"),
                                {{"X", m_position.x()},
                                 {"Y", m_position.y()},
                                 {"alphaX", m_alpha.x()},
                                 {"alphaY", m_alpha.y()},
                                 {"betaX", m_beta.x()},
                                 {"betaY", m_beta.y()}});
    // The range check keeps the index within typeNames.
    const QString type = m_type >= Corner && m_type <= Symmetrical
            ? QString::fromLatin1(typeNames[m_type])
            : QString();
    element->addAttribute(CTXmlWriter::attribute(QStringLiteral("type"), type));
    element->addAttribute(CTXmlWriter::attribute(QStringLiteral("state"), int(m_state)));
    writer->writeStartTag(writer->addElement(std::move(element)));
    writer->writeEndTag();
}

void CTNode::readXml(CTOpen *reader)
{
    const CTXmlAttributeList *attributes = reader->openElement();
    m_position = QPoint(attributeCoordinate(attributes, 0), attributeCoordinate(attributes, 1));
    m_alpha = QPoint(attributeCoordinate(attributes, 2), attributeCoordinate(attributes, 3));
    m_beta = QPoint(attributeCoordinate(attributes, 4), attributeCoordinate(attributes, 5));
    const QString type = attributeText(attributes, 6);
    for (int t = Corner; t <= Symmetrical; ++t) {
        if (type == QLatin1String(typeNames[t]))
            m_type = t; // exact words only: anything else keeps the type
    }
    if (attributeInt(attributes, 7) != 0)
        m_state = true;
    reader->children();
    reader->up();
}
