#include "document/xml/xmlparser.h"

#include "document/xml/dtd.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmltext.h"

#include <QFile>
#include <QSet>

namespace {

constexpr QChar blank = QLatin1Char(' ');
constexpr QChar doubleQuote = QLatin1Char('"');

// The empty first line and the three prologue lines of a document file.
constexpr qsizetype prologueItems = 11;

// Far deeper than any document the program writes.
constexpr int maxNesting = 10000;

// General entities are expanded once; a value is not scanned again, so nothing can recurse,
// but an item still may not grow without bound.
constexpr qsizetype maxExpandedLength = qsizetype(1) << 20;

bool isTag(const QString &item)
{
    return item.startsWith(QLatin1Char('<')) && item.endsWith(QLatin1Char('>'));
}

bool isBlankText(const QString &text)
{
    for (QChar c : text) {
        if (c != blank && c != QLatin1Char('\t') && c != QLatin1Char('\r')
            && c != QLatin1Char('\n'))
            return false;
    }
    return true;
}

// The lines of a file, each with its line feed; the last ends at the end of the file.
QStringList readLines(const QString &fileName)
{
    QStringList lines;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QString text = QString::fromLatin1(file.readAll());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? text.size() : end + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

QString firstField(QStringView text)
{
    const qsizetype end = text.indexOf(blank);
    return (end < 0 ? text : text.first(end)).toString();
}

} // namespace

CTXmlParser::CTXmlParser(bool reportErrors)
    : m_tree(std::make_unique<CTParserTree>()), m_dtd(std::make_unique<CTDtd>(true))
{
    setReportErrors(reportErrors);
}

CTXmlParser::~CTXmlParser() = default;

void CTXmlParser::setReportErrors(bool on)
{
    if (on && !m_errors)
        m_errors = std::make_unique<CTXmlErrorList>();
    else if (!on)
        m_errors.reset();
}

QStringList CTXmlParser::errors() const { return m_errors ? m_errors->list() : QStringList(); }

void CTXmlParser::raise(int code, int line)
{
    if (m_errors)
        m_errors->add(CTXmlErrorList::Xml, code, line);
}

bool CTXmlParser::fail(int code)
{
    raise(code);
    return false;
}

bool CTXmlParser::load(const QString &fileName, const QString &dtdFileName)
{
    m_items.clear();
    if (m_errors)
        m_errors->clear();
    m_tree->clear();

    if (!m_dtd->load(dtdFileName))
        return false;

    m_items = readLines(fileName);
    emit signalXmlOpenTickCount(int(m_items.size()));
    splitTags(m_items);
    // A short or foreign file may yield fewer items than the prologue.
    m_items.erase(m_items.begin(), m_items.begin() + qMin(prologueItems, m_items.size()));
    if (!parse(m_items))
        return false;
    m_tree->toTop();
    return true;
}

void CTXmlParser::splitTags(QStringList &lines)
{
    QStringList items;
    QString current;
    bool insideTag = false;
    int openCount = 0;
    for (const QString &line : std::as_const(lines)) {
        const QStringView view(line);
        qsizetype copied = 0; // the part of the line not yet added to current
        for (qsizetype i = 0; i < view.size(); ++i) {
            const QChar c = view[i];
            if (c == QLatin1Char('<')) {
                current.append(view.mid(copied, i - copied));
                items.append(current);
                current = QStringLiteral("<");
                copied = i + 1;
                insideTag = true;
                ++openCount;
            } else if (c == QLatin1Char('>')) {
                insideTag = false;
                if (openCount > 1) {
                    raise(0, int(items.size()) - 1);
                    openCount = 1;
                }
                openCount = qMax(0, openCount - 1);
                current.append(view.mid(copied, i + 1 - copied));
                copied = i + 1;
                normaliseTag(current);
                items.append(current);
                current.clear();
            } else if (c == QLatin1Char('\n') && insideTag) {
                current.append(view.mid(copied, i - copied));
                copied = i + 1;
            }
        }
        current.append(view.mid(copied));
        if (!insideTag) {
            items.append(current);
            current.clear();
        }
    }
    // An unterminated tag at the very end is dropped.
    lines = items;
}

bool CTXmlParser::parse(QStringList &items)
{
    m_depth = 0;
    for (m_itemIndex = 0; m_itemIndex < items.size(); ++m_itemIndex) {
        emit signalXmlOpenTick();
        const bool ok = isTag(items[m_itemIndex]) ? parseTag(items[m_itemIndex]) : parseText(items);
        if (!ok)
            return false;
    }
    return true;
}

bool CTXmlParser::parseTag(const QString &item)
{
    QString inner = enclosedAt(item, 0, QLatin1Char('<'), QLatin1Char('>'), 1);
    QString withoutBlanks = inner;
    removeBlanks(withoutBlanks);

    if (inner.startsWith(QLatin1Char('/'))) {
        const QString closingName = firstField(inner);
        CTParserTreeItem *open = m_tree->parent();
        // A closing tag with no element open (the level is the root's) closes nothing.
        if (!open || !open->parent() || open->element()->name() != closingName.mid(1)) {
            raise(1);
            m_tree->clear();
            return false;
        }
        m_tree->up();
        --m_depth;
        auto element = std::make_unique<CTXmlElement>();
        element->setName(closingName);
        CTParserTreeItem *closing = m_tree->insert(std::move(element));
        if (!parseAttributes(inner, m_dtd->findAtlist(closingName), closing))
            return fail(2);
        return true;
    }

    const bool empty = withoutBlanks.endsWith(QLatin1Char('/'));
    if (empty) {
        // Drop the "/" first, so that "<A/>" names A.
        while (inner.endsWith(blank))
            inner.chop(1);
        inner.chop(1);
    }
    // Element readers descend one call per level: a hostile nesting depth must not reach them.
    if (!empty && m_depth >= maxNesting)
        return fail(3);
    const QString name = firstField(inner);
    auto element = std::make_unique<CTXmlElement>();
    element->setName(name);
    CTParserTreeItem *inserted = m_tree->insert(std::move(element));
    if (!empty) {
        m_tree->down();
        ++m_depth;
    }
    if (!parseAttributes(inner, m_dtd->findAtlist(name), inserted))
        return fail(2);
    return true;
}

bool CTXmlParser::parseText(QStringList &items)
{
    QString text = items[m_itemIndex];
    decodeEntities(text);
    const CTParserTreeItem *parent = m_tree->parent();
    const CTDtdElement *declaration
            = parent ? m_dtd->findElement(parent->element()->name()) : nullptr;
    if (!CTDtd::findChild(declaration, QStringLiteral("#PCDATA"))) {
        // Blank lines between elements are dropped.
        return isBlankText(text) || fail(3);
    }

    auto lines = std::make_unique<QStringList>();
    lines->append(text);
    while (m_itemIndex + 1 < items.size()) {
        const QString &next = items[m_itemIndex + 1];
        if (next.startsWith(QLatin1Char('<')) || next.endsWith(QLatin1Char('>')))
            break;
        ++m_itemIndex;
        emit signalXmlOpenTick();
        text = next;
        decodeEntities(text);
        lines->append(text);
    }
    auto element = std::make_unique<CTXmlElement>();
    element->setText(std::move(lines));
    m_tree->insert(std::move(element));
    return true;
}

bool CTXmlParser::parseAttributes(const QString &tag, const CTDtdAtlist *atlist,
                                  CTParserTreeItem *item)
{
    if (!item)
        return false;
    // All names and values in one pass each: walking the tag once per attribute would make a
    // long tag quadratic.
    const QStringList names = enclosedSpans(tag, blank, QLatin1Char('='), 1);
    const QStringList values = enclosedSpans(tag, QLatin1Char('='), blank, 1);
    QStringList fields; // "="-separated, made only when a value needs it
    QSet<QString> read;
    for (qsizetype i = 0; i < names.size() && !names[i].isEmpty(); ++i) {
        QString name = names[i];
        if (name == QLatin1String("Buttom"))
            name = QStringLiteral("Bottom");
        if (!CTDtd::findAttr(atlist, name))
            return fail(2);

        QString value = values.value(i);
        if (value.isEmpty()) {
            if (fields.isEmpty())
                fields = splitFields(tag, QLatin1Char('='), 1);
            value = fields.value(i + 1);
        }
        if (value.size() < 2 || !value.startsWith(doubleQuote) || !value.endsWith(doubleQuote))
            return fail(4);
        value = value.mid(1, value.indexOf(doubleQuote, 1) - 1);
        item->addAttribute(std::make_unique<CTXmlAttribute>(name, value));
        read.insert(name);
    }

    if (!atlist)
        return true;
    for (const CTDtdAttr &declared : atlist->attributes) {
        const bool present = read.contains(declared.name);
        switch (declared.defaultKind) {
        case CTDtdAttr::Required:
            if (!present)
                return fail(6);
            break;
        case CTDtdAttr::Fixed:
            if (present)
                return fail(7);
            item->addAttribute(
                    std::make_unique<CTXmlAttribute>(declared.name, declared.defaultValue));
            break;
        default:
            if (!present)
                item->addAttribute(
                        std::make_unique<CTXmlAttribute>(declared.name, declared.defaultValue));
            break;
        }
    }
    return true;
}

void CTXmlParser::decodeEntities(QString &text) { decodeCharacterEntities(text); }

void CTXmlParser::expandEntities(QString &text) const
{
    expandReferences(text, QLatin1Char('&'), maxExpandedLength, [this](const QString &name) {
        const CTDtdEntity *entity = m_dtd->findEntity(name, CTDtdEntity::General);
        return entity ? &entity->value : nullptr;
    });
}
