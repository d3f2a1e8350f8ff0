#ifndef PARVANE_FILLXML_H
#define PARVANE_FILLXML_H

#include "document/xml/xmlelement.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class CTXmlWriter;

// What the fill elements share: they are written as named elements with attributes in a fixed
// order, and read back by position.
namespace FillXml {

using Attribute = std::pair<const char *, QString>;

std::unique_ptr<CTXmlElement> element(const char *name,
                                      std::initializer_list<Attribute> attributes);
// Adds the element to the writer and writes it as a start tag closed at once.
void writeEmpty(CTXmlWriter *writer, std::unique_ptr<CTXmlElement> element);

// Attribute values by position; a missing one is a null string.
class Values
{
public:
    explicit Values(const CTXmlAttributeList *attributes) : m_attributes(attributes) { }
    bool has(int i) const;
    QString text(int i) const;
    // Text that is not a number reads as 0.
    int number(int i) const;
    // Field i of the comma-separated value, as a number.
    int field(int i, int field) const;
    // Fields first to first + 2 of value i as red, green and blue, each held to 0-255.
    QColor color(int i, int first) const;

private:
    const CTXmlAttributeList *m_attributes;
};

QString pointText(QPoint p);

} // namespace FillXml

#endif
