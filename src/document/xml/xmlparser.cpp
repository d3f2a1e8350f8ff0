#include "document/xml/xmlparser.h"

#include "document/xml/dtd.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmltext.h"

#include <QFile>
#include <QMetaMethod>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>

namespace {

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
        if (c != xmlBlank && c != QLatin1Char('\t') && c != QLatin1Char('\r')
            && c != QLatin1Char('\n'))
            return false;
    }
    return true;
}

// The whole file, a character per byte; null when it cannot be read.
QString readText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// The lines of a text, each with its line feed; the last ends at the end of the text.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = indexOfChar(text, QLatin1Char('\n'), start);
        end = end < 0 ? text.size() : end + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

// Indentation deeper than this is rare enough to be copied each time.
constexpr qsizetype maxSharedTabs = 32;

// Where a line feed on its own (0) or a run of TABs (its length) is kept among the items every
// line repeats; -1 for any other text.
qsizetype sharedBlankSlot(QStringView text)
{
    if (text == u"\n")
        return 0;
    if (text.isEmpty() || text.size() >= maxSharedTabs)
        return -1;
    for (const QChar c : text) {
        if (c != QLatin1Char('\t'))
            return -1;
    }
    return text.size();
}

QStringView firstField(QStringView text)
{
    const qsizetype end = indexOfChar(text, xmlBlank);
    return end < 0 ? text : text.first(end);
}

// The text between the tag item's first "<" and the next ">" outside double quotes; storage
// holds it when it is not simply a part of the item.
QStringView tagInner(const QString &item, QString &storage)
{
    // A tag item as splitTags makes it has no other "<" or ">": the span is all between them,
    // unless an open quote hides the closing ">".
    const QStringView middle = QStringView(item).mid(1, item.size() - 2);
    bool plain = item.size() >= 2;
    int quotes = 0;
    for (qsizetype i = 0; plain && i < middle.size(); ++i) {
        const QChar c = middle[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            plain = false;
        else if (c == xmlQuote)
            ++quotes;
    }
    if (plain)
        return quotes % 2 == 0 ? middle : QStringView();
    storage = enclosedAt(item, 0, QLatin1Char('<'), QLatin1Char('>'), 1);
    return storage;
}

// The declared attribute of that name; "Buttom" is read as "Bottom".
const CTDtdAttr *declaredAttribute(const CTDtdAtlist *atlist, QStringView name)
{
    if (!atlist)
        return nullptr;
    if (name == QLatin1String("Buttom"))
        name = u"Bottom";
    for (const CTDtdAttr &attr : atlist->attributes) {
        if (attr.name == name)
            return &attr;
    }
    return nullptr;
}

// Whether the text, with all blanks removed, ends with "/".
bool endsWithSlashIgnoringBlanks(QStringView text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] != xmlBlank)
            return text[i] == QLatin1Char('/');
    }
    return false;
}

// The attributes of a tag in the form the writer makes: the element name, then for each attribute
// one blank, a name and ="value" (the value free of double quotes), and at most one blank at the
// end. That form reads the same as through the general rules, only faster; any other form gives
// false and is left to them.
bool splitPlainAttributes(QStringView tag,
                          QVarLengthArray<std::pair<QStringView, QStringView>, 16> &attributes)
{
    attributes.clear();
    qsizetype i = 0;
    const qsizetype n = tag.size();
    while (i < n && tag[i] != xmlBlank) {
        if (tag[i] == QLatin1Char('=') || tag[i] == xmlQuote)
            return false;
        ++i;
    }
    while (i < n) {
        ++i; // the blank
        if (i == n)
            return true;
        const qsizetype nameStart = i;
        while (i < n && tag[i] != QLatin1Char('=')) {
            if (tag[i] == xmlBlank || tag[i] == xmlQuote)
                return false;
            ++i;
        }
        if (i == nameStart || i + 1 >= n || tag[i + 1] != xmlQuote)
            return false;
        const qsizetype valueStart = i + 2;
        const qsizetype valueEnd = indexOfChar(tag, xmlQuote, valueStart);
        if (valueEnd < 0)
            return false;
        attributes.append(
                {tag.mid(nameStart, i - nameStart), tag.mid(valueStart, valueEnd - valueStart)});
        i = valueEnd + 1;
        if (i < n && tag[i] != xmlBlank)
            return false;
    }
    return true;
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

const CTXmlParser::TagName &CTXmlParser::tagName(QStringView name)
{
    const auto lookUp = [this](QString text) {
        TagName entry;
        entry.atlist = m_dtd->findAtlist(text);
        entry.takesText = CTDtd::findChild(m_dtd->findElement(text), QStringLiteral("#PCDATA"));
        entry.name = std::move(text);
        return entry;
    };
    if (name.isEmpty()) {
        m_unnamed = lookUp(name.toString());
        return m_unnamed;
    }
    const auto key = [](QStringView text) {
        return std::u16string_view(text.utf16(), size_t(text.size()));
    };
    auto found = m_tagNames.find(key(name));
    if (found == m_tagNames.end()) {
        TagName entry = lookUp(name.toString());
        const auto entryKey = key(entry.name); // the moved string keeps its characters
        found = m_tagNames.emplace(entryKey, std::move(entry)).first;
    }
    return found->second;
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

    {
        // The file's text is let go before the tree is built: the items hold all of it.
        const QString text = readText(fileName);
        const QList<QStringView> lines = linesOf(text);
        emit signalXmlOpenTickCount(int(lines.size()));
        cutItems(lines, m_items);
    }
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
    cutItems(QList<QStringView>(lines.cbegin(), lines.cend()), items);
    lines = items;
}

void CTXmlParser::cutItems(const QList<QStringView> &lines, QStringList &items)
{
    items.clear();
    items.reserve(lines.size() * 3 + 1);
    QString pending; // a tag begun on an earlier line
    bool insideTag = false;
    int openCount = 0;
    // Each line's indentation and line feed become items of their own: one string each serves.
    std::array<QString, maxSharedTabs> sharedBlanks;
    // The current item: what is pending, then the line from "from" up to "end"; a line feed
    // inside a tag is dropped. Most items lie within one line and are copied in one piece.
    const auto take = [&](QStringView line, qsizetype from, qsizetype end) {
        const QStringView part = line.mid(from, end - from);
        const bool dropLineFeeds = insideTag && indexOfChar(part, QLatin1Char('\n')) >= 0;
        if (pending.isEmpty() && !dropLineFeeds) {
            const qsizetype slot = sharedBlankSlot(part);
            if (slot < 0)
                return part.toString();
            QString &shared = sharedBlanks[size_t(slot)];
            if (shared.isNull())
                shared = part.toString();
            return shared;
        }
        QString item = std::exchange(pending, QString());
        if (!dropLineFeeds)
            return item.append(part);
        for (const QChar c : part) {
            if (c != QLatin1Char('\n'))
                item.append(c);
        }
        return item;
    };
    for (const QStringView line : lines) {
        qsizetype from = 0;
        qsizetype lt = indexOfChar(line, QLatin1Char('<'));
        qsizetype gt = indexOfChar(line, QLatin1Char('>'));
        while (lt >= 0 || gt >= 0) {
            if (lt >= 0 && (gt < 0 || lt < gt)) {
                // A "<" ends the current item, even an empty one, and begins a tag.
                items.append(take(line, from, lt));
                from = lt;
                insideTag = true;
                ++openCount;
                lt = indexOfChar(line, QLatin1Char('<'), lt + 1);
            } else {
                if (openCount > 1) {
                    raise(0, int(items.size()) - 1);
                    openCount = 1;
                }
                openCount = qMax(0, openCount - 1);
                QString item = take(line, from, gt + 1);
                insideTag = false;
                normaliseTag(item);
                items.append(item);
                from = gt + 1;
                gt = indexOfChar(line, QLatin1Char('>'), gt + 1);
            }
        }
        if (insideTag)
            pending = take(line, from, line.size());
        else
            items.append(take(line, from, line.size()));
    }
    // An unterminated tag at the very end is dropped, and said.
    if (insideTag)
        raise(0, int(items.size()) - 1);
}

bool CTXmlParser::parse(QStringList &items)
{
    m_depth = 0;
    m_tagNames.clear(); // the DTD may have changed since the last parse
    m_textParent = nullptr; // an item of an earlier tree may have had the same address
    // Most callers do not count the items: then the tick is not sent at all.
    m_ticking = isSignalConnected(QMetaMethod::fromSignal(&CTXmlParser::signalXmlOpenTick));
    for (m_itemIndex = 0; m_itemIndex < items.size(); ++m_itemIndex) {
        if (m_ticking)
            emit signalXmlOpenTick();
        const bool ok = isTag(items[m_itemIndex]) ? parseTag(items[m_itemIndex]) : parseText(items);
        if (!ok)
            return false;
    }
    return true;
}

bool CTXmlParser::parseTag(const QString &item)
{
    QString storage;
    QStringView inner = tagInner(item, storage);

    if (inner.startsWith(QLatin1Char('/'))) {
        const QStringView closingName = firstField(inner);
        CTParserTreeItem *open = m_tree->parent();
        // A closing tag with no element open (the level is the root's) closes nothing.
        if (!open || !open->parent() || open->element()->name() != closingName.mid(1)) {
            raise(1);
            m_tree->clear();
            return false;
        }
        m_tree->up();
        --m_depth;
        const TagName &closingTag = tagName(closingName);
        auto element = std::make_unique<CTXmlElement>();
        element->setName(closingTag.name);
        CTParserTreeItem *closing = m_tree->insert(std::move(element));
        if (!parseAttributes(inner, closingTag.atlist, closing))
            return fail(2);
        return true;
    }

    const bool empty = endsWithSlashIgnoringBlanks(inner);
    if (empty) {
        // Drop the "/" first, so that "<A/>" names A.
        while (inner.endsWith(xmlBlank))
            inner.chop(1);
        inner.chop(1);
    }
    // Element readers descend one call per level: a hostile nesting depth must not reach them.
    if (!empty && m_depth >= maxNesting)
        return fail(3);
    const TagName &tag = tagName(firstField(inner));
    auto element = std::make_unique<CTXmlElement>();
    element->setName(tag.name);
    CTParserTreeItem *inserted = m_tree->insert(std::move(element));
    if (!empty) {
        m_tree->down();
        ++m_depth;
    }
    if (!parseAttributes(inner, tag.atlist, inserted))
        return fail(2);
    return true;
}

bool CTXmlParser::parseText(QStringList &items)
{
    QString text = items[m_itemIndex];
    decodeEntities(text);
    const CTParserTreeItem *parent = m_tree->parent();
    if (parent != m_textParent) {
        m_textParent = parent;
        m_textParentTakesText = parent && tagName(parent->element()->name()).takesText;
    }
    if (!m_textParentTakesText) {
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
        if (m_ticking)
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

bool CTXmlParser::parseAttributes(QStringView tag, const CTDtdAtlist *atlist,
                                  CTParserTreeItem *item)
{
    if (!item)
        return false;
    QVarLengthArray<QString, 16> read;
    // Room for what is read and what the declaration adds, made with the first attribute.
    const int room = atlist ? int(atlist->attributes.size()) : 0;
    // The declared name is stored: equal text, and shared rather than copied.
    const auto add = [&](QStringView name, const QString &value) {
        const CTDtdAttr *declared = declaredAttribute(atlist, name);
        if (!declared)
            return false;
        if (read.isEmpty())
            item->element()->reserveAttributes(room);
        item->addAttribute(std::make_unique<CTXmlAttribute>(declared->name, value));
        read.append(declared->name);
        return true;
    };

    QVarLengthArray<std::pair<QStringView, QStringView>, 16> plain;
    if (splitPlainAttributes(tag, plain)) {
        for (const auto &[name, value] : std::as_const(plain)) {
            if (!add(name, value.toString()))
                return fail(2);
        }
    } else {
        // All names and values in one pass each: walking the tag once per attribute would make
        // a long tag quadratic.
        const QStringList names = enclosedSpans(tag, xmlBlank, QLatin1Char('='), 1);
        const QStringList values = enclosedSpans(tag, QLatin1Char('='), xmlBlank, 1);
        QStringList fields; // "="-separated, made only when a value needs it
        for (qsizetype i = 0; i < names.size() && !names[i].isEmpty(); ++i) {
            if (!declaredAttribute(atlist, names[i]))
                return fail(2);
            QString value = values.value(i);
            if (value.isEmpty()) {
                if (fields.isEmpty())
                    fields = splitFields(tag, QLatin1Char('='), 1);
                value = fields.value(i + 1);
            }
            if (value.size() < 2 || !value.startsWith(xmlQuote) || !value.endsWith(xmlQuote))
                return fail(4);
            add(names[i], value.mid(1, value.indexOf(xmlQuote, 1) - 1));
        }
    }

    if (!atlist)
        return true;
    for (const CTDtdAttr &declared : atlist->attributes) {
        const bool present = std::find(read.cbegin(), read.cend(), declared.name) != read.cend();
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
