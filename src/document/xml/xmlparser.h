#ifndef PARVANE_XMLPARSER_H
#define PARVANE_XMLPARSER_H

#include "document/xml/xmlerrorlist.h"

#include <QObject>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string_view>
#include <unordered_map>

class CTDtd;
struct CTDtdAtlist;
class CTParserTree;
class CTParserTreeItem;

// Turns a document file or the lines of a clipboard payload into the element tree, checking every
// tag against the DTD model. The text is first cut into items (one tag, or the text between two
// tags), then the items are built into the tree; the first error stops the parse.
class CTXmlParser : public QObject
{
    Q_OBJECT
public:
    explicit CTXmlParser(bool reportErrors);
    ~CTXmlParser() override;

    bool load(const QString &fileName, const QString &dtdFileName);
    // Re-cuts lines into items, in place.
    void splitTags(QStringList &lines);
    bool parse(QStringList &items);
    // tag is the text inside the angle brackets; atlist may be null.
    bool parseAttributes(QStringView tag, const CTDtdAtlist *atlist, CTParserTreeItem *item);

    static void decodeEntities(QString &text);
    void expandEntities(QString &text) const;

    CTParserTree *tree() const { return m_tree.get(); }
    CTDtd *dtd() const { return m_dtd.get(); }
    const QStringList &items() const { return m_items; }
    QStringList errors() const;
    void setReportErrors(bool on);

signals:
    void signalXmlOpenTick();
    void signalXmlOpenTickCount(int lines);

private:
    // What the DTD says of one tag name, looked up once per name and parse; every element of
    // that name shares the one string.
    struct TagName
    {
        QString name;
        const CTDtdAtlist *atlist = nullptr;
        bool takesText = false; // "#PCDATA" is among its children
    };
    const TagName &tagName(QStringView name);

    // splitTags over lines that need not be strings of their own.
    void cutItems(const QList<QStringView> &lines, QStringList &items);
    bool parseTag(const QString &item);
    bool parseText(QStringList &items);
    void raise(int code, int line);
    void raise(int code) { raise(code, m_itemIndex); }
    bool fail(int code);

    QStringList m_items;
    std::unique_ptr<CTXmlErrorList> m_errors;
    std::unique_ptr<CTParserTree> m_tree;
    std::unique_ptr<CTDtd> m_dtd;
    // Each key views its own value's name. The standard hash: Qt's seeded one costs more than
    // the rest of a tag's lookup on short names.
    std::unordered_map<std::u16string_view, TagName> m_tagNames;
    TagName m_unnamed; // an empty name, which is not shared: it may be null or not
    int m_itemIndex = 0; // counted in items, shown as the line of XML messages
    int m_depth = 0; // elements open while parsing
    bool m_ticking = false; // signalXmlOpenTick has receivers
    // Whether the element the last text item was read in takes text: the blank items between
    // its children ask again and again.
    const CTParserTreeItem *m_textParent = nullptr;
    bool m_textParentTakesText = false;
};

#endif
