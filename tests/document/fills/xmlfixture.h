#ifndef PARVANE_TESTS_XMLFIXTURE_H
#define PARVANE_TESTS_XMLFIXTURE_H

#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <QList>
#include <QStringList>

#include <utility>

// An element built by hand for a reader, with attributes in the given order.
struct TestElement
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QList<TestElement> children;
};

// Puts the element into the reader's tree, with the cursor on it as a parent reader leaves it.
// Nothing is checked against the DTD: readers must cope with what a check would let through.
void putElement(CTOpen &reader, const TestElement &element);

// Saves the writer's lines as a document file and opens it against the shipped DTD, which must
// declare everything written. The cursor then stands on the first element.
bool openWritten(CTOpen &reader, const CTXmlWriter &writer);

template<typename T>
QStringList writtenLines(const T &value)
{
    CTXmlWriter writer;
    value.writeXml(&writer);
    return writer.lines();
}

#endif
