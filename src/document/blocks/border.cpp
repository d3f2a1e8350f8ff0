/*
 * Holds a line's width and colour with two separate styles, and writes and reads them as a Border
 * element. The overload of set() decides which style changes, so the argument's type matters:
 * Qt::DashLine sets the pen style, a plain 1 the line style. Only the pen style is written, and
 * readXml() puts it into both.
 */
#include "document/blocks/border.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"

Border::Border(Qt::PenStyle penStyle, int width, const QColor &color)
{
    set(penStyle, width, color);
}

Border::Border(int lineStyle, int width, const QColor &color) { set(lineStyle, width, color); }

void Border::set(Qt::PenStyle penStyle, int width, const QColor &color)
{
    m_penStyle = penStyle;
    m_width = width;
    m_color = color;
}

void Border::set(int lineStyle, int width, const QColor &color)
{
    m_lineStyle = lineStyle;
    m_width = width;
    m_color = color;
}

void Border::writeXml(CTXmlWriter *writer) const
{
    FillXml::writeEmpty(writer,
                        FillXml::element("Border",
                                         {{"Width", NumberText::fromInt(m_width)},
                                          {"Style", NumberText::fromInt(m_penStyle)},
                                          {"Color", colorToHexText(m_color)}}));
}

QColor Border::colorFromName(const QString &name)
{
    QColor color;
    if (colorFromHexText(name, &color))
        return color;
    return QColor::fromString(name); // invalid for text that names no colour
}

void Border::readXml(CTOpen *reader)
{
    // Positions 0, 1 and 2 are Width, Style and Color, the order in which writeXml() lists them,
    // so the two have to change together.
    const FillXml::Values values(reader->openElement());
    if (values.has(0))
        m_width = values.number(0);
    if (values.has(1)) {
        m_penStyle = values.number(1);
        m_lineStyle = m_penStyle;
    }
    if (values.has(2))
        m_color = colorFromName(values.text(2));
}
