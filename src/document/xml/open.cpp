/*
 * Loads a document through the parser and then lets readers walk its element tree. The cursor
 * lives in the tree, so the moves here and any made on the tree directly share one position. A
 * reader goes down with children, picks an item with child and returns with up; readChildElements
 * wraps that cycle. The static helpers touch no cursor: they question single items, search an
 * attribute list or decode uuencoded data.
 */
#include "document/xml/open.h"

#include "document/xml/xmlparser.h"

#include <QFile>
#include <QTextStream>

namespace {

// A uuencoded character's 6-bit value; the grave accent stands for 0.
int sixBits(QChar c) { return (c.unicode() - 32) & 63; }

} // namespace

CTOpen::CTOpen() : m_parser(std::make_unique<CTXmlParser>(true)) { }

CTOpen::~CTOpen() = default;

bool CTOpen::open(const QString &fileName, const QString &dtdFileName)
{
    if (!m_parser->load(fileName, dtdFileName))
        return false;
    emit signalElementCount(tree()->itemCount());
    return true;
}

CTParserTree *CTOpen::tree() const { return m_parser->tree(); }

const CTXmlAttributeList *CTOpen::openElement()
{
    CTParserTreeItem *item = tree()->current();
    if (!item || !isElement(item))
        return nullptr;
    if (!isNotClosingTag(item))
        item = tree()->next();
    emit signalElementOpen();
    return item ? item->attributes() : nullptr;
}

const CTParserTreeItemList *CTOpen::children()
{
    // Taken before the move, because down makes the first child current. An item without children
    // still goes down a level and yields null, so up is due in that case too.
    CTParserTreeItem *item = tree()->current();
    if (!item)
        return nullptr;
    tree()->down();
    return item->children();
}

bool CTOpen::child(int k) { return tree()->child(k); }

bool CTOpen::up() { return tree()->up(); }

bool CTOpen::down() { return tree()->down(); }

CTParserTreeItem *CTOpen::current() const { return tree()->current(); }

// Call it with the cursor on an item, since the closing up is made in any case. child(k) sets the
// position afresh each turn, so visit may move among the siblings, but must come back up from any
// level it enters.
void CTOpen::readChildElements(const std::function<void(const QString &name)> &visit)
{
    const CTParserTreeItemList *list = children();
    for (int k = 0; list && k < int(list->size()); ++k) {
        child(k);
        const CTParserTreeItem *item = (*list)[size_t(k)].get();
        if (isElement(item) && isNotClosingTag(item))
            visit(name(item));
    }
    up();
}

// Leaves the cursor on the child level, as children does; the caller goes back with up.
QList<CTElementandType> CTOpen::childTypes()
{
    QList<CTElementandType> types;
    if (const CTParserTreeItemList *list = children()) {
        for (const auto &item : *list)
            types.append({item->element()->kind(), item->element()->name()});
    }
    return types;
}

QString CTOpen::name(const CTParserTreeItem *item)
{
    return item ? item->element()->name() : QString();
}

QStringList CTOpen::text(const CTParserTreeItem *item)
{
    const QStringList *lines = item ? item->element()->text() : nullptr;
    return lines ? *lines : QStringList();
}

bool CTOpen::isElement(const CTParserTreeItem *item)
{
    return item && item->element()->kind() == CTXmlElement::Named;
}

// Looks at the name alone, so callers pair it with isElement.
bool CTOpen::isNotClosingTag(const CTParserTreeItem *item)
{
    return item && !item->element()->name().startsWith(QLatin1Char('/'));
}

bool CTOpen::uudecodeToFile(QTextStream *stream, const QString &fileName)
{
    if (!stream)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = uudecode(stream);
    if (file.write(bytes) != bytes.size())
        return false;
    // write may only have filled the buffer; flush brings out a late error.
    return file.flush();
}

QByteArray CTOpen::uudecode(QTextStream *stream)
{
    QByteArray bytes;
    if (!stream)
        return bytes;
    stream->readLine(); // "begin <mode> <name>": neither is used
    while (!stream->atEnd()) {
        const QString line = stream->readLine();
        if (line == QLatin1String("end"))
            break;
        if (line.size() < 2)
            continue;
        // The first character gives the line's byte count: "M" is 77 - 32 = 45.
        const int count = sixBits(line[0]);
        int written = 0;
        // A set cut short by the end of the line reads its missing characters as zero bits.
        for (qsizetype pos = 1; pos < line.size() && written < count; pos += 4) {
            // Four characters carry 24 bits, thus three bytes: in "#0V%T", "0V%T" gives 16, 54, 5,
            // 52 and so "Cat".
            int c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = pos + k < line.size() ? sixBits(line[pos + k]) : 0;
            const char decoded[3]
                    = {char((c[0] << 2) | ((c[1] >> 4) & 3)),
                       char((c[1] << 4) | ((c[2] >> 2) & 15)), char((c[2] << 6) | c[3])};
            // The last set may carry padding: with a count of 4 the second set adds one byte.
            const int n = qMin(3, count - written);
            bytes.append(decoded, n);
            written += n;
        }
    }
    return bytes;
}

const CTXmlAttribute *CTOpen::findAttribute(const QString &name,
                                            const CTXmlAttributeList *attributes)
{
    if (!attributes)
        return nullptr;
    for (const auto &attribute : *attributes) {
        if (attribute->name() == name)
            return attribute;
    }
    return nullptr;
}
