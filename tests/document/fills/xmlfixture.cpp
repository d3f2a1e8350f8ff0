/*
 * Feeds readers under test, either by recursive insertion into a reader's tree or through a
 * written file parsed against the DTD.
 */
#include "xmlfixture.h"

#include <QTemporaryDir>

namespace {

void insert(CTParserTree *tree, const TestElement &element)
{
    auto e = std::make_unique<CTXmlElement>();
    e->setName(element.name);
    for (const auto &[name, value] : element.attributes)
        e->addAttribute(CTXmlWriter::attribute(name, value));
    tree->insert(std::move(e));
    if (element.children.isEmpty())
        return;
    // down() needs its matching up(), so that the cursor is back on this element when the caller
    // inserts the next sibling.
    tree->down();
    for (const TestElement &child : element.children)
        insert(tree, child);
    tree->up();
}

} // namespace

void putElement(CTOpen &reader, const TestElement &element) { insert(reader.tree(), element); }

bool openWritten(CTOpen &reader, const CTXmlWriter &writer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fill.xml"));
    return dir.isValid() && writer.writeFile(file) && reader.open(file, PARVANE_SHIPPED_DTD);
}
