/*
 * Reads attribute values by their position in an element's list and builds elements with integer
 * attributes. The numeric readers all fetch their text through attributeText(), which copes with a
 * missing list or position; the coordinate readers also limit the number to readableOutlineArea(),
 * so a file cannot place points arbitrarily far out.
 */
#include "geometry/geometryxml.h"

#include "document/units.h"
#include "document/xml/numbertext.h"
#include "document/xml/xmlwriter.h"

#include <algorithm>

QString attributeText(const CTXmlAttributeList *attributes, int position)
{
    if (!attributes || position < 0 || size_t(position) >= attributes->size())
        return QString();
    return (*attributes)[size_t(position)]->value();
}

int attributeInt(const CTXmlAttributeList *attributes, int position)
{
    return NumberText::toInt(attributeText(attributes, position));
}

QRect readableOutlineArea()
{
    // Half a page of margin on every side: a maximum page size of 1000 allows -500 to 1500. The
    // area is square, so its left and right limits serve for y coordinates too.
    const int reach = maxPageSize() / 2;
    return QRect(QPoint(-reach, -reach), QPoint(3 * reach, 3 * reach));
}

int attributeCoordinate(const CTXmlAttributeList *attributes, int position)
{
    const QRect area = readableOutlineArea();
    return std::clamp(attributeInt(attributes, position), area.left(), area.right());
}

bool readCoordinate(const CTXmlAttributeList *attributes, int position, int *value)
{
    const QRect area = readableOutlineArea();
    bool ok = false;
    const int read = NumberText::toInt(attributeText(attributes, position), &ok);
    // On failure the caller's value stays as it was, so a default set beforehand survives.
    if (ok)
        *value = std::clamp(read, area.left(), area.right());
    return ok;
}

double attributeDouble(const CTXmlAttributeList *attributes, int position)
{
    return NumberText::toDouble(attributeText(attributes, position));
}

std::unique_ptr<CTXmlElement> namedElement(const QString &name,
                                           std::initializer_list<IntAttribute> attributes)
{
    auto element = std::make_unique<CTXmlElement>();
    element->setName(name);
    // Added in the order given, which matters to readers that go by position.
    for (const IntAttribute &a : attributes)
        element->addAttribute(CTXmlWriter::attribute(QString::fromLatin1(a.name), a.value));
    return element;
}
