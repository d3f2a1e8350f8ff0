#ifndef PARVANE_GEOMETRYXML_H
#define PARVANE_GEOMETRYXML_H

#include "document/xml/xmlelement.h"

#include <QRect>

#include <initializer_list>

class CTXmlWriter;
class CTParserTreeItem;

// Attribute values taken by position, as the outline readers take them: a missing attribute
// reads as an empty text, a text that is no number as 0.
QString attributeText(const CTXmlAttributeList *attributes, int position);
int attributeInt(const CTXmlAttributeList *attributes, int position);
double attributeDouble(const CTXmlAttributeList *attributes, int position);
// An outline's coordinate, relative to its page: held within half the largest page side beside
// the largest page, so that a damaged file cannot ask for a block whose picture takes gigabytes
// to draw.
int attributeCoordinate(const CTXmlAttributeList *attributes, int position);
// Where those coordinates are held, relative to the page: editing keeps outlines inside it so
// that what is saved reads back the same.
QRect readableOutlineArea();
// The same, false for a value that is no number, leaving *value as it was.
bool readCoordinate(const CTXmlAttributeList *attributes, int position, int *value);

// A named element with integer attributes, in the order given (the order readers rely on).
struct IntAttribute
{
    const char *name;
    int value;
};
std::unique_ptr<CTXmlElement> namedElement(const QString &name,
                                           std::initializer_list<IntAttribute> attributes);

#endif // PARVANE_GEOMETRYXML_H
