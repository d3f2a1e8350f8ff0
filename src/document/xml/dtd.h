#ifndef PARVANE_DTD_H
#define PARVANE_DTD_H

#include "document/xml/dtdrecords.h"
#include "document/xml/xmlerrorlist.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class CTParserTree;

// The document type definition model: element, attribute-list, entity and notation
// declarations read from a DTD file, which the XML parser consults for every tag.
class CTDtd
{
public:
    enum DeclarationKind { Element = 0, Attlist = 1, Entity = 2, Notation = 3, Unknown = 4 };

    explicit CTDtd(bool reportErrors);
    ~CTDtd();
    CTDtd(const CTDtd &) = delete;
    CTDtd &operator=(const CTDtd &) = delete;

    bool load(const QString &fileName);
    // Joins and cuts lines into one item per declaration, in place.
    void splitDeclarations(QStringList &lines);
    // Builds the model from the declaration items (decoded and expanded in place).
    bool parse(QStringList &items);

    static void decodeEntities(QString &text);
    void expandParameterEntities(QString &text) const;
    static int declarationKind(const QString &keyword);

    bool parseElement(const QString &declaration, CTDtdElement &element);
    bool parseAttlist(const QString &declaration, CTDtdAtlist &atlist);
    bool parseEntity(const QString &declaration, CTDtdEntity &entity);
    bool parseNotation(const QString &declaration, CTDtdNotation &notation);
    bool parseContentModel(std::vector<CTChildItemToken> &tokens, const QString &specification);

    // Checks the children of the first element of each declared name against its content.
    bool checkTree(CTParserTree &tree);

    const CTDtdElement *findElement(const QString &name) const;
    const CTDtdAtlist *findAtlist(const QString &elementName) const;
    static const CTDtdAttr *findAttr(const CTDtdAtlist *atlist, const QString &name);
    static const CTChildItemToken *findChild(const CTDtdElement *element, const QString &text);
    const CTDtdEntity *findEntity(const QString &name, int kind) const;
    const CTDtdNotation *findNotation(const QString &name) const;

    void setReportErrors(bool on);
    const QStringList &lines() const { return m_lines; }
    QStringList errors() const;

    const std::vector<std::unique_ptr<CTDtdElement>> &elements() const { return m_elements; }
    const std::vector<std::unique_ptr<CTDtdAtlist>> &atlists() const { return m_atlists; }
    const std::vector<std::unique_ptr<CTDtdEntity>> &entities() const { return m_entities; }
    const std::vector<std::unique_ptr<CTDtdNotation>> &notations() const { return m_notations; }

private:
    bool parseDeclaration(const QString &item);
    void raise(int code, int line);
    void raise(int code) { raise(code, m_declarationIndex); }
    bool fail(int code);

    std::unique_ptr<CTXmlErrorList> m_errors;
    QStringList m_lines;
    std::vector<std::unique_ptr<CTDtdElement>> m_elements;
    std::vector<std::unique_ptr<CTDtdAtlist>> m_atlists;
    std::vector<std::unique_ptr<CTDtdEntity>> m_entities;
    std::vector<std::unique_ptr<CTDtdNotation>> m_notations;
    // First declaration of each name, for the parser's lookup on every tag.
    QHash<QString, const CTDtdElement *> m_elementIndex;
    QHash<QString, const CTDtdAtlist *> m_atlistIndex;
    int m_declarationIndex = 0;
};

#endif
