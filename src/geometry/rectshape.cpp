#include "geometry/rectshape.h"

#include "document/rounding.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/geometryxml.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

#include <QPainter>

#include <cmath>

CTRectShape::CTRectShape() { m_outline = std::make_unique<CTShapeOutline>(this); }

CTRectShape::CTRectShape(const QRect &r) : m_rect(normalizedRect(r))
{
    m_center = QPoint((m_rect.left() + m_rect.right()) / 2, (m_rect.top() + m_rect.bottom()) / 2);
    m_outline = std::make_unique<CTShapeOutline>(this);
}

CTRectShape::CTRectShape(int x, int y, int width, int height)
    : CTRectShape(QRect(x, y, width, height))
{ }

CTRectShape::CTRectShape(const CTRectShape &other, bool withOutline)
    : m_rect(other.m_rect), m_angle(other.m_angle), m_turns(other.m_turns)
{
    m_center = other.m_center;
    if (withOutline)
        m_outline = std::make_unique<CTShapeOutline>(this);
}

CTRectShape::~CTRectShape() = default;

void CTRectShape::assign(const CTRectShape &other)
{
    m_rect = other.m_rect;
    m_angle = other.m_angle;
    m_center = other.m_center;
}

// The angle test is exact: only an untouched rectangle skips the rotation.
QPoint CTRectShape::corner(int index) const
{
    const QPoint topLeft(m_rect.left(), m_rect.top());
    QPoint p;
    switch (index) {
    case 1:
        p = QPoint(m_rect.right(), m_rect.top());
        break;
    case 2:
        p = QPoint(m_rect.right(), m_rect.bottom());
        break;
    case 3:
        p = QPoint(m_rect.left(), m_rect.bottom());
        break;
    default:
        return topLeft;
    }
    return m_angle == 0 ? p : rotatePoint(p, topLeft, float(writtenAngle()));
}

void CTRectShape::draw(QPainter *painter) const
{
    if (m_angle == 0) {
        const QRect r = normalizedRect(m_rect);
        drawPixelRect(painter, r.left(), r.top(), r.right() - r.left() + 1,
                      r.bottom() - r.top() + 1);
        return;
    }
    painter->drawPolygon(polygon(), Qt::OddEvenFill);
}

QPolygon CTRectShape::polygon() const
{
    return QPolygon({corner(0), corner(1), corner(2), corner(3)});
}

QList<QPoint> CTRectShape::pointList() const { return polygon(); }

QList<CTNode *> CTRectShape::nodes()
{
    QList<CTNode *> result;
    for (int i = 0; i < 4; ++i) {
        m_cornerNodes[i] = CTNode(corner(i));
        result.append(&m_cornerNodes[i]);
    }
    return result;
}

std::unique_ptr<CTGShape> CTRectShape::clone(bool withOutline) const
{
    return std::make_unique<CTRectShape>(*this, withOutline);
}

bool CTRectShape::isRectShape() const { return true; }

void CTRectShape::resizeBy(int dw, int dh)
{
    m_rect.setRight(m_rect.right() + dw);
    m_rect.setBottom(m_rect.bottom() + dh);
    recentre();
}

void CTRectShape::setSize(int w, int h)
{
    m_rect.setRight(m_rect.left() + w - 1);
    m_rect.setBottom(m_rect.top() + h - 1);
    recentre();
}

void CTRectShape::recentre()
{
    // Halfway between opposite corners, as the constructor has it: a later rotation turns the
    // shape about this point, and files store it.
    const QPoint a = corner(0);
    const QPoint c = corner(2);
    m_center = QPoint((a.x() + c.x()) / 2, (a.y() + c.y()) / 2);
}

void CTRectShape::moveBy(int dx, int dy)
{
    // Moved whole, the turns go with it: the block's shape in document units keeps them.
    if (turnsHold()) {
        const QPoint d(dx, dy);
        for (QPoint *p : {&m_turns->topLeftBefore, &m_turns->centreBefore, &m_turns->about,
                          &m_turns->topLeftAfter, &m_turns->centreAfter})
            *p += d;
    }
    m_rect.translate(dx, dy);
    m_center += QPoint(dx, dy);
}

void CTRectShape::moveTo(QPoint p) { moveBy(p.x() - m_rect.left(), p.y() - m_rect.top()); }

void CTRectShape::resize(const CTPrlgramm &frame, double sx, double sy)
{
    m_rect.moveTopLeft(frame.scalePoint(m_rect.topLeft(), sx, sy));
    const int width = roundHalfAwayFromZero(sx * (m_rect.right() - m_rect.left()) + 1);
    const int height = roundHalfAwayFromZero(sy * (m_rect.bottom() - m_rect.top()) + 1);
    m_rect.setRight(m_rect.left() + width - 1);
    m_rect.setBottom(m_rect.top() + height - 1);
    m_center = frame.scalePoint(m_center, sx, sy);
    if (frame.rotation() == 0 && sx * sy < 0)
        m_angle = -m_angle; // a mirror turns the other way
}

void CTRectShape::rotate(QPoint center, double angle)
{
    if (!turnsHold() || m_turns->about != center)
        m_turns = TurnTrace {m_rect.topLeft(), m_center, m_angle, center, {}, {}};
    m_angle += angle;
    normalizeAngle(m_angle);
    const auto turned = float(m_angle - m_turns->angleBefore);
    m_rect.moveTopLeft(rotatePoint(m_turns->topLeftBefore, center, turned));
    m_center = rotatePoint(m_turns->centreBefore, center, turned);
    m_turns->topLeftAfter = m_rect.topLeft();
    m_turns->centreAfter = m_center;
}

bool CTRectShape::turnsHold() const
{
    return m_turns && m_turns->topLeftAfter == m_rect.topLeft() && m_turns->centreAfter == m_center;
}

std::optional<QPoint> CTRectShape::turnCentre() const
{
    if (!turnsHold())
        return std::nullopt;
    return m_turns->about;
}

QPoint CTRectShape::firstPoint() const { return corner(0); }

QPoint CTRectShape::secondPoint() const { return corner(1); }

double CTRectShape::angle() const { return m_angle; }

double CTRectShape::writtenAngle() const { return NumberText::asWritten(m_angle); }

QRect CTRectShape::boundingRect() const { return m_angle == 0 ? m_rect : CTGShape::boundingRect(); }

void CTRectShape::writeXml(CTXmlWriter *writer) const
{
    auto element = namedElement(QStringLiteral("RectShape"),
                                {{"cX", m_center.x()},
                                 {"cY", m_center.y()},
                                 {"topLeftX", m_rect.left()},
                                 {"topLeftY", m_rect.top()},
                                 {"botRightX", m_rect.right()},
                                 {"botRightY", m_rect.bottom()}});
    element->addAttribute(CTXmlWriter::attribute(QStringLiteral("angle"), m_angle));
    writer->writeStartTag(writer->addElement(std::move(element)));
    writer->writeEndTag();
}

// The corners are taken as stored: a turned rectangle turns about its first corner, which a
// mirror may have put on the right.
void CTRectShape::readXml(CTOpen *reader, bool)
{
    const CTXmlAttributeList *attributes = reader->openElement();
    // A rectangle with a corner that is no number is refused: the shape keeps the one it had.
    // A centre that cannot be read is the middle of the corners.
    int c[4] = {};
    bool taken = true;
    for (int i = 0; i < 4; ++i)
        taken = readCoordinate(attributes, i + 2, &c[i]) && taken;
    m_angle = attributeDouble(attributes, 6);
    if (std::abs(m_angle) > kTwoPi * 1000)
        normalizeAngle(m_angle); // an absurd stored angle must not reach single precision
    if (taken) {
        // Not put in order: corners the wrong way round are how a flipped block is stored.
        m_rect = QRect(QPoint(c[0], c[1]), QPoint(c[2], c[3]));
        int x = (c[0] + c[2]) / 2;
        int y = (c[1] + c[3]) / 2;
        if (!readCoordinate(attributes, 0, &x) || !readCoordinate(attributes, 1, &y)) {
            x = (c[0] + c[2]) / 2;
            y = (c[1] + c[3]) / 2;
        }
        m_center = QPoint(x, y);
    }
    // The outline was measured on the empty rectangle the shape was made with.
    if (m_outline)
        m_outline->invalidate();
    reader->children();
    reader->up();
}
