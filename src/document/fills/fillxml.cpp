/*
 * Builds small XML elements and reads their attributes back by index. On the reading side text()
 * is the base: it asks has() first, and number(), field() and color() all parse what it gives.
 */
#include "document/fills/fillxml.h"

#include "document/xml/numbertext.h"
#include "document/xml/xmltext.h"
#include "document/xml/xmlwriter.h"

namespace FillXml {

std::unique_ptr<CTXmlElement> element(const char *name, std::initializer_list<Attribute> attributes)
{
    auto e = std::make_unique<CTXmlElement>();
    e->setName(QLatin1String(name));
    for (const Attribute &a : attributes)
        e->addAttribute(CTXmlWriter::attribute(QLatin1String(a.first), a.second));
    return e;
}

void writeEmpty(CTXmlWriter *writer, std::unique_ptr<CTXmlElement> element)
{
    writer->writeStartTag(writer->addElement(std::move(element)));
    writer->writeEndTag();
}

// A null list counts as one without attributes, so no reader here has to check the pointer itself.
bool Values::has(int i) const { return m_attributes && i >= 0 && size_t(i) < m_attributes->size(); }

QString Values::text(int i) const
{
    return has(i) ? (*m_attributes)[size_t(i)]->value() : QString();
}

int Values::number(int i) const { return NumberText::toInt(text(i)); }

int Values::field(int i, int field) const
{
    return NumberText::toInt(fieldViewAt(text(i), field, QLatin1Char(','), 1));
}

QColor Values::color(int i, int first) const
{
    // QColor is invalid when a part lies outside 0 to 255, so a stored 300 becomes 255 and -5
    // becomes 0.
    return QColor(qBound(0, field(i, first), 255), qBound(0, field(i, first + 1), 255),
                  qBound(0, field(i, first + 2), 255));
}

QString pointText(QPoint p)
{
    return NumberText::fromInt(p.x()) + QLatin1Char(',') + NumberText::fromInt(p.y());
}

} // namespace FillXml
