#ifndef PARVANE_OPEN_H
#define PARVANE_OPEN_H

#include "document/xml/parsertree.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

#include <memory>

class CTXmlParser;
class QTextStream;

// The kind (1 named, 0 text) and name of one child element.
struct CTElementandType
{
    int kind = 0;
    QString name;
};

// What every element reader holds while it reads: it owns the parser, loads a document through
// it and then serves as a cursor over the parsed element tree. Readers take attribute values by
// position, in the order the writer added them.
class CTOpen : public QObject
{
    Q_OBJECT
public:
    CTOpen();
    ~CTOpen() override;

    bool open(const QString &fileName, const QString &dtdFileName);
    CTXmlParser *parser() const { return m_parser.get(); }
    CTParserTree *tree() const;

    // The attributes of the element under the cursor (stepping over a closing item first); null
    // for a text item or an element without attributes.
    const CTXmlAttributeList *openElement();
    // The current item's children; the cursor moves down into them.
    const CTParserTreeItemList *children();
    bool child(int k);
    bool up();
    bool down();
    CTParserTreeItem *current() const;
    QList<CTElementandType> childTypes();
    // Puts the cursor on each child element in turn (text and closing items are passed over),
    // calls visit with its name, and goes back up to the element.
    void readChildElements(const std::function<void(const QString &name)> &visit);

    static QString name(const CTParserTreeItem *item);
    static QStringList text(const CTParserTreeItem *item);
    static bool isElement(const CTParserTreeItem *item);
    static bool isNotClosingTag(const CTParserTreeItem *item);

    // Decodes a uuencoded file (its "begin" line first) from the stream into fileName.
    static bool uudecodeToFile(QTextStream *stream, const QString &fileName);
    // The same into memory.
    static QByteArray uudecode(QTextStream *stream);
    static const CTXmlAttribute *findAttribute(const QString &name,
                                               const CTXmlAttributeList *attributes);

signals:
    void signalElementCount(int count);
    void signalElementOpen();

private:
    std::unique_ptr<CTXmlParser> m_parser;
};

#endif
