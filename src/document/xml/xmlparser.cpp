#include "document/xml/xmlparser.h"

#include "document/xml/dtd.h"
#include "document/xml/filetext.h"
#include "document/xml/parsertree.h"
#include "document/xml/tagtext.h"
#include "document/xml/xmltext.h"

#include <QFile>
#include <QMetaMethod>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

using TagText::View;

namespace {

// Far deeper than any document the program writes.
constexpr int maxNesting = 10000;

// General entities are expanded once; a value is not scanned again, so nothing can recurse,
// but an item still may not grow without bound.
constexpr qsizetype maxExpandedLength = qsizetype(1) << 20;

template<typename Char>
bool isTag(View<Char> item)
{
    return !item.empty() && item.front() == Char('<') && item.back() == Char('>');
}

template<typename Char>
bool isBlankText(View<Char> text)
{
    return std::all_of(text.begin(), text.end(), [](Char c) {
        return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n');
    });
}

// The empty first line and the three prologue lines of a document file give blank texts and
// declaration tags ("<?" and "<!"). Known by what they are, not by their count: a tool that
// drops the first line feed or adds blank lines on top changes the count.
template<typename Char>
bool isPrologueItem(View<Char> item)
{
    if (isBlankText(item))
        return true;
    return isTag(item) && item.size() > 1 && (item[1] == Char('?') || item[1] == Char('!'));
}

template<typename Char>
View<Char> firstField(View<Char> text)
{
    const std::size_t end = text.find(Char(' '));
    return end == View<Char>::npos ? text : text.substr(0, end);
}

// Whether the text, with all blanks removed, ends with "/".
template<typename Char>
bool endsWithSlashIgnoringBlanks(View<Char> text)
{
    for (std::size_t i = text.size(); i > 0; --i) {
        if (text[i - 1] != Char(' '))
            return text[i - 1] == Char('/');
    }
    return false;
}

// The tag's text without the "/" (and the blanks before it) of an empty-element tag.
template<typename Char>
View<Char> withoutEmptyMark(View<Char> inner)
{
    if (!endsWithSlashIgnoringBlanks(inner))
        return inner;
    while (inner.back() == Char(' '))
        inner.remove_suffix(1);
    inner.remove_suffix(1);
    return inner;
}

// Where a line feed on its own (0) or a run of TABs (its length) is kept among the lines every
// text element repeats; -1 for any other text.
template<typename Char>
int sharedBlankSlot(View<Char> text, std::size_t slotCount)
{
    if (text.size() == 1 && text[0] == Char('\n'))
        return 0;
    if (text.empty() || text.size() >= slotCount)
        return -1;
    const bool tabs = std::all_of(text.begin(), text.end(), [](Char c) { return c == Char('\t'); });
    return tabs ? int(text.size()) : -1;
}

// The attributes of a tag in the form the writer makes: the element name, then for each attribute
// one blank, a name and ="value" (the value free of double quotes), and at most one blank at the
// end. That form reads the same as through the general rules, only faster; any other form gives
// false and is left to them.
template<typename Char, typename Attributes>
bool splitPlainAttributes(View<Char> tag, Attributes &attributes)
{
    attributes.clear();
    std::size_t i = 0;
    const std::size_t n = tag.size();
    while (i < n && tag[i] != Char(' ')) {
        if (tag[i] == Char('=') || tag[i] == Char('"'))
            return false;
        ++i;
    }
    while (i < n) {
        ++i; // the blank
        if (i == n)
            return true;
        const std::size_t nameStart = i;
        while (i < n && tag[i] != Char('=')) {
            if (tag[i] == Char(' ') || tag[i] == Char('"'))
                return false;
            ++i;
        }
        if (i == nameStart || i + 1 >= n || tag[i + 1] != Char('"'))
            return false;
        const std::size_t valueStart = i + 2;
        const std::size_t valueEnd = tag.find(Char('"'), valueStart);
        if (valueEnd == View<Char>::npos)
            return false;
        attributes.append({tag.substr(nameStart, i - nameStart),
                           tag.substr(valueStart, valueEnd - valueStart)});
        i = valueEnd + 1;
        if (i < n && tag[i] != Char(' '))
            return false;
    }
    return true;
}

template<typename Char>
const CTDtdAttr *findDeclared(const CTDtdAtlist &atlist, View<Char> name, std::size_t position,
                              bool tryPosition)
{
    // Tags list their attributes in the declared order, mostly.
    if (tryPosition && position < atlist.attributes.size()
        && TagText::equals(atlist.attributes[position].name, name))
        return &atlist.attributes[position];
    for (const CTDtdAttr &attr : atlist.attributes) {
        if (TagText::equals(attr.name, name))
            return &attr;
    }
    return nullptr;
}

// The declared attribute of that name; "Buttom" is read as "Bottom". position is where the
// attribute stands among the tag's; with distinct declared names, the declaration at that
// position is tried first.
template<typename Char>
const CTDtdAttr *declaredAttribute(const CTDtdAtlist *atlist, View<Char> name, std::size_t position,
                                   bool distinct)
{
    if (!atlist)
        return nullptr;
    if (TagText::equals(QStringLiteral("Buttom"), name))
        return findDeclared(*atlist, View<char16_t>(u"Bottom"), position, distinct);
    return findDeclared(*atlist, name, position, distinct);
}

// Cuts lines into items: a "<" ends the current item and begins a tag, which a ">" ends; each
// line's rest ends an item too, unless a tag goes on over the line's end (its line feed is then
// dropped). Tags are normalised. Items are handed on as they are made, with their number; each
// is valid only during that call.
template<typename Char>
class ItemCutter
{
public:
    template<typename OnItem, typename OnCutError>
    void line(View<Char> line, OnItem &&onItem, OnCutError &&onCutError)
    {
        const auto hand = [&](View<Char> item) { onItem(item, m_count++); };
        constexpr std::size_t none = View<Char>::npos;
        std::size_t from = 0;
        std::size_t lt = line.find(Char('<'));
        std::size_t gt = line.find(Char('>'));
        while (lt != none || gt != none) {
            if (lt != none && (gt == none || lt < gt)) {
                // A "<" ends the current item, even an empty one, and begins a tag.
                hand(take(line, from, lt));
                from = lt;
                m_insideTag = true;
                ++m_openCount;
                lt = line.find(Char('<'), lt + 1);
            } else {
                if (m_openCount > 1) {
                    onCutError(m_count - 1);
                    m_openCount = 1;
                }
                m_openCount = std::max(0, m_openCount - 1);
                View<Char> item = take(line, from, gt + 1);
                m_insideTag = false;
                if (!TagText::isNormal(item)) {
                    TagText::normalise(item, m_normal);
                    item = m_normal;
                }
                hand(item);
                from = gt + 1;
                gt = line.find(Char('>'), gt + 1);
            }
        }
        if (m_insideTag)
            appendWithoutLineFeeds(m_pending, line.substr(from));
        else
            hand(take(line, from, line.size()));
    }

    // An unterminated tag at the very end is dropped, and said.
    template<typename OnCutError>
    void finish(OnCutError &&onCutError)
    {
        if (m_insideTag)
            onCutError(m_count - 1);
    }

private:
    // The current item: what is pending, then the line from "from" up to "end"; a line feed
    // inside a tag is dropped. Most items lie within one line and are not copied at all.
    View<Char> take(View<Char> line, std::size_t from, std::size_t end)
    {
        const View<Char> part = line.substr(from, end - from);
        const bool dropLineFeeds = m_insideTag && part.find(Char('\n')) != View<Char>::npos;
        if (m_pending.empty() && !dropLineFeeds)
            return part;
        m_built.swap(m_pending);
        m_pending.clear();
        if (dropLineFeeds)
            appendWithoutLineFeeds(m_built, part);
        else
            m_built.append(part);
        return m_built;
    }

    static void appendWithoutLineFeeds(std::basic_string<Char> &to, View<Char> part)
    {
        for (const Char c : part) {
            if (c != Char('\n'))
                to.push_back(c);
        }
    }

    std::basic_string<Char> m_pending; // a tag begun on an earlier line
    std::basic_string<Char> m_built;
    std::basic_string<Char> m_normal;
    bool m_insideTag = false;
    int m_openCount = 0;
    int m_count = 0;
};

// Calls visit with each of the lines of text, its line feed included, up to the last line feed.
// Returns where the lines ended.
template<typename Visit>
const char *forEachLine(const char *at, const char *end, Visit &visit)
{
    while (at < end) {
        const auto *lineFeed = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!lineFeed)
            break;
        visit(View<char>(at, size_t(lineFeed + 1 - at)));
        at = lineFeed + 1;
    }
    return at;
}

// Calls visit with each line of the file, its line feed included; the last line ends at the
// end of the file, and an unreadable file has none. The file is read a piece at a time: a
// buffer of its whole size would be most of the parse's memory, and fresh memory each time.
// Only a file that another tool saved in another encoding or with other line ends is read whole,
// to be converted to the form the program writes.
template<typename Visit>
void forEachFileLine(const QString &fileName, Visit &&visit)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    constexpr qsizetype head = 4096;
    if (FileText::needsConversion(file.peek(head))) {
        const QByteArray text = FileText::asWritten(file.readAll());
        const char *end = text.constData() + text.size();
        const char *rest = forEachLine(text.constData(), end, visit);
        if (rest < end)
            visit(View<char>(rest, size_t(end - rest)));
        return;
    }
    constexpr qsizetype piece = qsizetype(1) << 20;
    QByteArray buffer;
    qsizetype kept = 0; // the start of a line that goes on in the next piece
    for (;;) {
        buffer.resize(kept + piece);
        const qint64 read = file.read(buffer.data() + kept, piece);
        const char *begin = buffer.constData();
        if (read <= 0) {
            if (kept > 0)
                visit(View<char>(begin, size_t(kept)));
            return;
        }
        const char *end = begin + kept + read;
        const char *rest = forEachLine(begin, end, visit);
        kept = end - rest;
        std::memmove(buffer.data(), rest, size_t(kept));
    }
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

template<typename Char>
const CTXmlParser::TagName &CTXmlParser::tagName(View<Char> name)
{
    const auto lookUp = [this](QString text, TagName &entry) {
        entry.atlist = m_dtd->findAtlist(text);
        entry.takesText = CTDtd::findChild(m_dtd->findElement(text), QStringLiteral("#PCDATA"));
        entry.distinctAttributes = true;
        if (entry.atlist) {
            const std::vector<CTDtdAttr> &attrs = entry.atlist->attributes;
            for (std::size_t i = 0; i < attrs.size() && entry.distinctAttributes; ++i) {
                for (std::size_t k = 0; k < i; ++k) {
                    if (attrs[k].name == attrs[i].name)
                        entry.distinctAttributes = false;
                }
            }
        }
        entry.name = std::move(text);
    };
    if (name.empty()) {
        lookUp(TagText::toQString(name), m_unnamed);
        return m_unnamed;
    }
    const std::size_t hash = TagText::hash(name);
    if (const TagName *known = m_tagIndex.find(
                hash, [&](const TagName &entry) { return TagText::equals(entry.name, name); }))
        return *known;
    auto entry = std::make_unique<TagName>();
    lookUp(TagText::toQString(name), *entry);
    m_tagIndex.insert(hash, entry.get());
    m_tagNames.push_back(std::move(entry));
    return *m_tagNames.back();
}

template<typename Char>
const CTXmlAttribute *CTXmlParser::sharedAttribute(const CTDtdAttr *declared, View<Char> value)
{
    // A null value (a declaration without default) is not the empty one.
    const bool isNull = !value.data();
    const std::size_t hash = TagText::hash(value, reinterpret_cast<std::uintptr_t>(declared))
            ^ std::size_t(isNull);
    const SharedAttribute *known
            = m_sharedAttributes.find(hash, [&](const SharedAttribute &shared) {
                  return shared.declared == declared && shared.isNull == isNull
                          && std::equal(value.begin(), value.end(), shared.value,
                                        shared.value + shared.size,
                                        [](Char a, char16_t b) { return TagText::unit(a) == b; });
              });
    if (known)
        return known->attribute;
    const CTXmlAttribute *attribute
            = m_tree->sharedAttribute(declared->name, TagText::toQString(value));
    // The characters stay where they are while the attribute lives.
    const QString held = attribute->value();
    m_sharedAttributes.insert(hash,
                              {declared, reinterpret_cast<const char16_t *>(held.constData()),
                               std::size_t(held.size()), isNull, attribute});
    return attribute;
}

const CTXmlAttribute **CTXmlParser::sharedList(const std::vector<ReadAttribute> &read)
{
    std::size_t hash = read.size();
    for (const ReadAttribute &r : read)
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(r.attribute)) * 0x100000001b3u;
    const auto same = [&](const SharedList &list) {
        return list.count == read.size()
                && std::equal(read.begin(), read.end(), list.attributes,
                              [](const ReadAttribute &r, const CTXmlAttribute *a) {
                                  return r.attribute == a;
                              });
    };
    if (const SharedList *known = m_sharedLists.find(hash, same))
        return known->attributes;
    const CTXmlAttribute **attributes = m_tree->attributeArray(read.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        attributes[i] = read[i].attribute;
    m_sharedLists.insert(hash, {attributes, read.size()});
    return attributes;
}

template<typename Char>
QString CTXmlParser::textLine(View<Char> item)
{
    const int slot = sharedBlankSlot(item, m_blankLines.size());
    if (slot >= 0) {
        QString &shared = m_blankLines[size_t(slot)];
        if (shared.isNull())
            shared = TagText::toQString(item);
        return shared;
    }
    if constexpr (std::is_same_v<Char, char>) {
        if (item.find('&') != View<char>::npos)
            return decodedLatin1(item);
    }
    QString line = TagText::toQString(item);
    if (item.find(Char('&')) != View<Char>::npos)
        decodeEntities(line);
    return line;
}

QStringList CTXmlParser::errors() const { return m_errors ? m_errors->list() : QStringList(); }

void CTXmlParser::raise(int code, int line)
{
    if (!m_errors)
        return;
    if (m_holdErrors)
        m_heldParseErrors.emplace_back(code, line);
    else
        m_errors->add(CTXmlErrorList::Xml, code, line);
}

bool CTXmlParser::fail(int code)
{
    raise(code);
    return false;
}

bool CTXmlParser::load(const QString &fileName, const QString &dtdFileName)
{
    m_itemsFile.clear();
    if (m_errors)
        m_errors->clear();
    m_tree->clear();

    if (!m_dtd->load(dtdFileName))
        return false;
    m_itemsFile = fileName;

    bool ok = true;
    {
        // Most callers show no progress: then the lines are not counted at all.
        if (isSignalConnected(QMetaMethod::fromSignal(&CTXmlParser::signalXmlOpenTickCount))) {
            int lines = 0;
            forEachFileLine(fileName, [&lines](View<char>) { ++lines; });
            emit signalXmlOpenTickCount(lines);
        }
        beginParse();
        m_holdErrors = true;
        m_heldParseErrors.clear();
        m_heldCutErrors.clear();
        // Errors name the line of the file, which a user can look up.
        m_fileLine = 0;
        const auto cutError = [this](int) {
            if (m_errors)
                m_heldCutErrors.push_back(m_fileLine);
        };
        ItemCutter<char> cutter;
        bool prologue = true;
        // After an error nothing more is parsed, but the rest is still cut for its errors.
        forEachFileLine(fileName, [&](View<char> line) {
            ++m_fileLine;
            cutter.line(
                    line,
                    [&](View<char> item, int) {
                        prologue = prologue && isPrologueItem(item);
                        if (ok && !prologue)
                            ok = parseItem(item, true);
                    },
                    cutError);
        });
        cutter.finish(cutError);
        if (ok)
            endText();
        m_holdErrors = false;
        m_fileLine = -1;
        for (const int line : m_heldCutErrors)
            raise(0, line);
        for (const auto &[code, line] : m_heldParseErrors)
            raise(code, line);
    }
    if (!ok)
        return false;
    m_tree->toTop();
    return true;
}

QStringList CTXmlParser::items() const
{
    QStringList items;
    if (m_itemsFile.isEmpty())
        return items;
    ItemCutter<char> cutter;
    bool prologue = true;
    forEachFileLine(m_itemsFile, [&](View<char> line) {
        cutter.line(
                line,
                [&](View<char> item, int) {
                    prologue = prologue && isPrologueItem(item);
                    if (!prologue)
                        items.append(TagText::toQString(item));
                },
                [](int) {});
    });
    return items;
}

void CTXmlParser::splitTags(QStringList &lines)
{
    QStringList items;
    items.reserve(lines.size() * 3 + 1);
    ItemCutter<char16_t> cutter;
    const auto cutError = [this](int line) { raise(0, line); };
    for (const QString &line : std::as_const(lines)) {
        cutter.line(
                TagText::viewOf(line),
                [&](View<char16_t> item, int) { items.append(TagText::toQString(item)); },
                cutError);
    }
    cutter.finish(cutError);
    lines = items;
}

void CTXmlParser::beginParse()
{
    m_depth = 0;
    m_itemIndex = 0;
    m_nextItem = 0;
    // The DTD may have changed since the last parse.
    m_tagIndex.clear();
    m_tagNames.clear();
    m_sharedAttributes.clear();
    m_sharedLists.clear();
    m_blankLines.fill(QString());
    m_text.reset();
    m_textParent = nullptr; // an item of an earlier tree may have had the same address
    // Most callers do not count the items: then the tick is not sent at all.
    m_ticking = isSignalConnected(QMetaMethod::fromSignal(&CTXmlParser::signalXmlOpenTick));
}

bool CTXmlParser::parse(QStringList &items)
{
    beginParse();
    for (const QString &item : std::as_const(items)) {
        if (!parseItem(TagText::viewOf(item), false))
            return false;
    }
    endText();
    return true;
}

template<typename Char>
bool CTXmlParser::parseItem(View<Char> item, bool cut)
{
    if (m_text) {
        // A text element takes every item up to the next one that looks like a tag.
        const bool tagLike
                = !item.empty() && (item.front() == Char('<') || item.back() == Char('>'));
        if (!tagLike) {
            m_itemIndex = m_nextItem++;
            if (m_ticking)
                emit signalXmlOpenTick();
            m_text->append(textLine(item));
            return true;
        }
        endText();
    }
    m_itemIndex = m_nextItem++;
    if (m_ticking)
        emit signalXmlOpenTick();
    return isTag(item) ? parseTag(item, cut) : startText(item);
}

template<typename Char>
bool CTXmlParser::parseTag(View<Char> item, bool cut)
{
    // The text between the first "<" and the next ">" outside double quotes. A tag item as the
    // cutting makes it has no other "<" or ">": the text is all between them, unless an open
    // quote hides the closing ">".
    const View<Char> middle = item.substr(1, item.size() - 2);
    const auto isBracket = [](Char c) { return c == Char('<') || c == Char('>'); };
    if (!cut && std::any_of(middle.begin(), middle.end(), isBracket)) {
        const QString inner
                = enclosedAt(TagText::toQString(item), 0, QLatin1Char('<'), QLatin1Char('>'), 1);
        return parseInner<char16_t>(TagText::viewOf(inner), nullptr);
    }
    // A tag in the writer's form has its quotes in pairs: they need no counting.
    const bool closing = !middle.empty() && middle.front() == Char('/');
    PlainAttributes<Char> plain;
    if (splitPlainAttributes(closing ? middle : withoutEmptyMark(middle), plain))
        return parseInner(middle, &plain);
    const auto quotes = std::count(middle.begin(), middle.end(), Char('"'));
    return parseInner<Char>(quotes % 2 == 0 ? middle : View<Char>(), nullptr);
}

template<typename Char>
bool CTXmlParser::parseInner(View<Char> inner, const PlainAttributes<Char> *plain)
{
    if (!inner.empty() && inner.front() == Char('/')) {
        const View<Char> closingName = firstField(inner);
        CTParserTreeItem *open = m_tree->parent();
        // A closing tag with no element open (the level is the root's) closes nothing.
        if (!open || !open->parent()
            || !TagText::equals(open->element()->name(), closingName.substr(1))) {
            raise(1);
            m_tree->clear();
            return false;
        }
        m_tree->up();
        --m_depth;
        const TagName &closingTag = tagName(closingName);
        std::unique_ptr<CTXmlElement> element = m_tree->newElement();
        element->setName(closingTag.name);
        CTParserTreeItem *closing = m_tree->insertNew(std::move(element));
        if (!readAttributes(inner, plain, &closingTag, closing, true))
            return fail(2);
        return true;
    }

    // Without the "/", so that "<A/>" names A.
    const bool empty = endsWithSlashIgnoringBlanks(inner);
    inner = withoutEmptyMark(inner);
    // Element readers descend one call per level: a hostile nesting depth must not reach them.
    if (!empty && m_depth >= maxNesting)
        return fail(3);
    const TagName &tag = tagName(firstField(inner));
    std::unique_ptr<CTXmlElement> element = m_tree->newElement();
    element->setName(tag.name);
    CTParserTreeItem *inserted = m_tree->insertNew(std::move(element));
    if (!empty) {
        m_tree->down();
        ++m_depth;
    }
    if (!readAttributes(inner, plain, &tag, inserted, true))
        return fail(2);
    return true;
}

template<typename Char>
bool CTXmlParser::startText(View<Char> item)
{
    const CTParserTreeItem *parent = m_tree->parent();
    if (parent != m_textParent) {
        m_textParent = parent;
        m_textParentTakesText = false;
        if (parent) {
            const QString name = parent->element()->name();
            m_textParentTakesText = tagName(TagText::viewOf(name)).takesText;
        }
    }
    if (!m_textParentTakesText) {
        // Blank lines between elements are dropped.
        return isBlankText(item) || fail(3);
    }
    m_text = std::make_unique<QStringList>();
    m_text->append(textLine(item));
    return true;
}

void CTXmlParser::endText()
{
    if (!m_text)
        return;
    std::unique_ptr<CTXmlElement> element = m_tree->newElement();
    element->setText(std::move(m_text));
    m_tree->insertNew(std::move(element));
}

bool CTXmlParser::parseAttributes(QStringView tag, const CTDtdAtlist *atlist,
                                  CTParserTreeItem *item)
{
    TagName declarations;
    declarations.atlist = atlist;
    declarations.distinctAttributes = false;
    return readAttributes<char16_t>(TagText::viewOf(tag), nullptr, &declarations, item, false);
}

template<typename Char>
bool CTXmlParser::readAttributes(View<Char> tag, const PlainAttributes<Char> *plain,
                                 const TagName *declarations, CTParserTreeItem *item, bool shared)
{
    if (!item)
        return false;
    const CTDtdAtlist *atlist = declarations->atlist;
    std::vector<ReadAttribute> &read = m_read;
    read.clear();
    const auto add = [&](const CTDtdAttr *declared, auto value) {
        if (shared) {
            read.push_back({sharedAttribute(declared, value), declared, nullptr});
        } else {
            auto owned
                    = std::make_unique<CTXmlAttribute>(declared->name, TagText::toQString(value));
            read.push_back({owned.get(), declared, std::move(owned)});
        }
    };
    // What was read stays with the element, also when the tag then fails.
    const auto end = [&](bool ok) {
        storeAttributes(item, read, shared);
        return ok;
    };

    PlainAttributes<Char> split;
    if (!plain && splitPlainAttributes(tag, split))
        plain = &split;
    if (plain) {
        for (const auto &[name, value] : *plain) {
            const CTDtdAttr *declared = declaredAttribute(atlist, name, read.size(),
                                                          declarations->distinctAttributes);
            if (!declared)
                return end(fail(2));
            add(declared, value);
        }
    } else {
        // All names and values in one pass each: walking the tag once per attribute would make
        // a long tag quadratic.
        const QString text = TagText::toQString(tag);
        const QStringList names = enclosedSpans(text, xmlBlank, QLatin1Char('='), 1);
        const QStringList values = enclosedSpans(text, QLatin1Char('='), xmlBlank, 1);
        QStringList fields; // "="-separated, made only when a value needs it
        for (qsizetype i = 0; i < names.size() && !names[i].isEmpty(); ++i) {
            const CTDtdAttr *declared
                    = declaredAttribute(atlist, TagText::viewOf(names[i]), read.size(), false);
            if (!declared)
                return end(fail(2));
            QString value = values.value(i);
            if (value.isEmpty()) {
                if (fields.isEmpty())
                    fields = splitFields(text, QLatin1Char('='), 1);
                value = fields.value(i + 1);
            }
            if (value.size() < 2 || !value.startsWith(xmlQuote) || !value.endsWith(xmlQuote))
                return end(fail(4));
            add(declared, TagText::viewOf(value.mid(1, value.indexOf(xmlQuote, 1) - 1)));
        }
    }

    if (!atlist)
        return end(true);
    const std::vector<CTDtdAttr> &declaredList = atlist->attributes;
    // With distinct declared names, an attribute of that name answers this very declaration.
    const bool distinct = declarations->distinctAttributes;
    // Only what the tag gave counts as present: a name declared twice is completed twice.
    const std::size_t given = read.size();
    for (std::size_t k = 0; k < declaredList.size(); ++k) {
        const CTDtdAttr &declared = declaredList[k];
        // Read in the declared order, the attribute stands at its declaration's place.
        const bool present = (k < given && read[k].declared == &declared)
                || std::any_of(read.cbegin(), read.cbegin() + std::ptrdiff_t(given),
                               [&](const ReadAttribute &r) {
                                   return distinct ? r.declared == &declared
                                                   : r.declared->name == declared.name;
                               });
        switch (declared.defaultKind) {
        case CTDtdAttr::Required:
            if (!present)
                return end(fail(6));
            break;
        case CTDtdAttr::Fixed:
            if (present)
                return end(fail(7));
            add(&declared, TagText::viewOf(declared.defaultValue));
            break;
        default:
            if (!present)
                add(&declared, TagText::viewOf(declared.defaultValue));
            break;
        }
    }
    return end(true);
}

void CTXmlParser::storeAttributes(CTParserTreeItem *item, std::vector<ReadAttribute> &read,
                                  bool shared)
{
    if (read.empty())
        return;
    CTXmlElement *element = item->element();
    if (shared && !element->attributes()) {
        element->setSharedAttributes(sharedList(read), std::uint32_t(read.size()));
        return;
    }
    element->reserveAttributes(std::max(0, element->attributeCount()) + int(read.size()));
    for (ReadAttribute &r : read)
        element->addAttribute(r.owned ? std::move(r.owned)
                                      : std::make_unique<CTXmlAttribute>(*r.attribute));
}

void CTXmlParser::decodeEntities(QString &text) { decodeCharacterEntities(text); }

void CTXmlParser::expandEntities(QString &text) const
{
    expandReferences(text, QLatin1Char('&'), maxExpandedLength, [this](const QString &name) {
        const CTDtdEntity *entity = m_dtd->findEntity(name, CTDtdEntity::General);
        return entity ? &entity->value : nullptr;
    });
}
