#ifndef PARVANE_XMLPARSER_H
#define PARVANE_XMLPARSER_H

#include "document/xml/hashindex.h"
#include "document/xml/xmlerrorlist.h"

#include <QObject>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class CTDtd;
struct CTDtdAtlist;
struct CTDtdAttr;
class CTParserTree;
class CTParserTreeItem;
class CTXmlAttribute;

// Turns a document file or the lines of a clipboard payload into the element tree, checking every
// tag against the DTD model. The text is cut into items (one tag, or the text between two tags),
// and the items are built into the tree; the first error stops the parse. A file is read as
// bytes, each a Latin-1 character, and each item is built into the tree as it is cut: only what
// the tree keeps becomes a string, and a name or an attribute that many tags repeat is held once.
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
    // The items the last load cut its file into, after the prologue. The parse keeps none: they
    // are cut again from the file.
    QStringList items() const;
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
        bool distinctAttributes = true; // no attribute name is declared twice
    };
    // One attribute read (or completed from its declaration) and the declaration it answers;
    // owned holds it when it is not shared.
    struct ReadAttribute
    {
        const CTXmlAttribute *attribute;
        const CTDtdAttr *declared;
        std::unique_ptr<CTXmlAttribute> owned;
    };
    // An attribute that the tree holds for tags with that declaration and value.
    struct SharedAttribute
    {
        const CTDtdAttr *declared;
        const char16_t *value; // the attribute's own characters
        std::size_t size;
        bool isNull;
        const CTXmlAttribute *attribute;
    };
    // A list that the tree holds for tags with these shared attributes.
    struct SharedList
    {
        const CTXmlAttribute **attributes;
        std::size_t count;
    };

    // The name and value of each attribute of a tag in the form the writer makes.
    template<typename Char>
    using PlainAttributes
            = QVarLengthArray<std::pair<std::basic_string_view<Char>, std::basic_string_view<Char>>,
                              16>;

    template<typename Char>
    const TagName &tagName(std::basic_string_view<Char> name);
    template<typename Char>
    const CTXmlAttribute *sharedAttribute(const CTDtdAttr *declared,
                                          std::basic_string_view<Char> value);
    template<typename Char>
    QString textLine(std::basic_string_view<Char> item);

    void beginParse();
    // One item, which cut says the cutting made here: false when it ends the parse.
    template<typename Char>
    bool parseItem(std::basic_string_view<Char> item, bool cut);
    template<typename Char>
    bool parseTag(std::basic_string_view<Char> item, bool cut);
    // inner is the text inside the angle brackets; plain, when given, its attributes.
    template<typename Char>
    bool parseInner(std::basic_string_view<Char> inner, const PlainAttributes<Char> *plain);
    template<typename Char>
    bool startText(std::basic_string_view<Char> item);
    void endText();
    // The tag's attributes against the declarations of its name; shared: as the parse keeps
    // them, else each one the element's own.
    template<typename Char>
    bool readAttributes(std::basic_string_view<Char> tag, const PlainAttributes<Char> *plain,
                        const TagName *declarations, CTParserTreeItem *item, bool shared);
    void storeAttributes(CTParserTreeItem *item, std::vector<ReadAttribute> &read, bool shared);
    const CTXmlAttribute **sharedList(const std::vector<ReadAttribute> &read);

    void raise(int code, int line);
    void raise(int code) { raise(code, m_fileLine >= 0 ? m_fileLine : m_itemIndex); }
    bool fail(int code);

    std::unique_ptr<CTXmlErrorList> m_errors;
    std::unique_ptr<CTParserTree> m_tree;
    std::unique_ptr<CTDtd> m_dtd;
    QString m_itemsFile; // the file of the last load, when its DTD was usable

    // The names, attributes and attribute lists met in this parse.
    std::vector<std::unique_ptr<TagName>> m_tagNames;
    CTHashIndex<TagName> m_tagIndex;
    TagName m_unnamed; // an empty name, which is not shared: it may be null or not
    // Attributes and lists are shared among the tags near each other: a value that comes once
    // (an identifier, a position) takes no room in the lookup.
    CTRecentSet<SharedAttribute> m_sharedAttributes;
    CTRecentSet<SharedList> m_sharedLists;
    std::vector<ReadAttribute> m_read; // the current tag's attributes
    // Each line's indentation and line feed come back in every text element: one string each.
    std::array<QString, 32> m_blankLines;

    int m_itemIndex = 0; // counted in items, the line of XML messages about lines given
    int m_fileLine = -1; // the line of the file being read, from 1; -1 for lines given
    int m_nextItem = 0; // the number of the next item to parse
    int m_depth = 0; // elements open while parsing
    bool m_ticking = false; // signalXmlOpenTick has receivers
    // A load lists the cutting's errors before the parse's, as if the whole file had been cut
    // first; it holds them here until the end.
    bool m_holdErrors = false;
    std::vector<std::pair<int, int>> m_heldParseErrors; // code, line
    std::vector<int> m_heldCutErrors; // line
    // The lines of the text element being read; null between text elements.
    std::unique_ptr<QStringList> m_text;
    // Whether the element the last text item was read in takes text: the blank items between
    // its children ask again and again.
    const CTParserTreeItem *m_textParent = nullptr;
    bool m_textParentTakesText = false;
};

#endif
