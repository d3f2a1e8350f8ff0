/*
 * Walks a parsed document depth first and lists the elements that their parent's DTD declaration
 * does not allow. Only names are compared, so the order and number of children go unchecked. Each
 * distinct pairing is listed once, in the order first met, with a count if it repeats.
 */
#include "document/xml/misplacedelements.h"

#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"

#include <QHash>

#include <algorithm>

namespace {

bool isChildElement(const CTParserTreeItem *item)
{
    return CTOpen::isElement(item) && CTOpen::isNotClosingTag(item);
}

bool allows(const CTDtd &dtd, const QString &parent, const QString &child)
{
    const CTDtdElement *declaration = dtd.findElement(parent);
    if (!declaration)
        return true; // the parser refused undeclared elements already
    if (declaration->contentKind == CTDtdElement::Any)
        return true;
    return CTDtd::findChild(declaration, child) != nullptr;
}

class Walk
{
public:
    explicit Walk(const CTDtd &dtd) : m_dtd(dtd) { }

    void visit(const CTParserTreeItem *item)
    {
        const CTParserTreeItemList *children = item->children();
        if (!children)
            return;
        const QString name = CTOpen::name(item);
        for (const auto &child : *children) {
            if (!isChildElement(child.get()))
                continue;
            const QString childName = CTOpen::name(child.get());
            // A misplaced element is noted but not entered, so nothing inside it is reported.
            if (allows(m_dtd, name, childName))
                visit(child.get());
            else
                note(QStringLiteral("\"%1\" in \"%2\"").arg(childName, name));
        }
    }

    MisplacedElements result() const
    {
        MisplacedElements result = m_result;
        for (QString &place : result.places) {
            // The bare text is the key that note() counted under, so the suffix must come after
            // this lookup: two hits give "b" in "a" (2 times).
            const int times = m_times.value(place);
            if (times > 1)
                place += QStringLiteral(" (%1 times)").arg(times);
        }
        return result;
    }

private:
    void note(const QString &place)
    {
        // A new key starts at zero, so only the first hit appends the place.
        if (m_times[place]++ == 0)
            m_result.places.append(place);
    }

    const CTDtd &m_dtd;
    MisplacedElements m_result;
    QHash<QString, int> m_times;
};

} // namespace

MisplacedElements MisplacedElements::of(const CTDtd &dtd, const CTParserTreeItem *root)
{
    if (!root || !isChildElement(root))
        return {};
    Walk walk(dtd);
    walk.visit(root);
    return walk.result();
}
