/*
 * Reads a DTD file into lists of element, attribute list, entity and notation declarations and
 * checks parsed trees against them. Loading first cuts the text into one item per declaration,
 * then parses the items in order, so a parameter entity can be used only after its declaration.
 * Content models are kept as annotated tokens, from which a small automaton is built each time an
 * item is checked. Failures return false and, if an error list exists, are recorded there; some
 * problems stop a load only while that list exists.
 */
#include "document/xml/dtd.h"

#include "document/xml/parsertree.h"
#include "document/xml/xmltext.h"

#include <QFile>

#include <algorithm>

namespace {

// Parameter entities are expanded once, but their values may themselves hold expanded
// references: a few declarations could otherwise grow an item exponentially.
constexpr qsizetype maxExpandedItemLength = qsizetype(1) << 20;

// Accepts the two given spellings and no mixture: "ANY" and "any" match, "Any" does not.
bool isOneOf(const QString &text, const char *upper, const char *lower)
{
    return text == QLatin1String(upper) || text == QLatin1String(lower);
}

// The length test keeps a single quote character from counting as both the opening and the closing
// one.
bool isQuoted(const QString &text)
{
    return text.size() >= 2 && text.startsWith(xmlQuote) && text.endsWith(xmlQuote);
}

// Expects text that passed isQuoted(); a pair of quotes with nothing between gives an empty
// string.
QString unquoted(const QString &text) { return text.mid(1, text.size() - 2); }

// Content model names may also hold "#" (as in "#PCDATA").
bool isNameChar(QChar c) { return isXmlNameChar(c) || c == QLatin1Char('#'); }

// The text inside the angle brackets of a declaration item.
QStringView innerText(const QString &declaration)
{
    // The result is a view into the declaration and must not outlive it.
    QStringView inner(declaration);
    const qsizetype lt = inner.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        inner = inner.mid(lt + 1);
    if (inner.endsWith(QLatin1Char('>')))
        inner.chop(1);
    return inner;
}

// Field 0 is the keyword, such as "!ELEMENT", so the declared name or a "%" is field 1.
QStringList declarationFields(const QString &declaration)
{
    return splitFields(innerText(declaration), xmlBlank, 1);
}

// The result -1 says that c is no occurrence indicator; callers test for 0 or more.
int occurrenceOf(QChar c)
{
    switch (c.unicode()) {
    case '?':
        return CTChildItemToken::Optional;
    case '+':
        return CTChildItemToken::OneOrMore;
    case '*':
        return CTChildItemToken::ZeroOrMore;
    default:
        return -1;
    }
}

// Cuts a content specification into tokens; false on a character no token may hold.
bool tokenize(const QString &specification, std::vector<CTChildItemToken> &tokens)
{
    // Each of these characters is a token of its own, while a name runs on as far as it can:
    // "(a,b*)" is cut into "(", "a", ",", "b", "*" and ")".
    static const QString single = QStringLiteral("()*+,?|\"");
    for (qsizetype i = 0; i < specification.size();) {
        const QChar c = specification[i];
        CTChildItemToken token;
        if (single.contains(c)) {
            token.text = c;
            ++i;
        } else if (isNameChar(c)) {
            // At least one name character is known to be here, so no token is empty and
            // readGroup() can take its first character unchecked.
            const qsizetype start = i;
            while (i < specification.size() && isNameChar(specification[i]))
                ++i;
            token.text = specification.mid(start, i - start);
        } else {
            // Blanks are not expected either: parseElement() removes them beforehand.
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Reads the group starting at the first raw token into tokens, annotating "(" and names and
// dropping connectors and indicators. Iterative, so that deep nesting cannot exhaust the stack.
bool readGroup(const std::vector<CTChildItemToken> &raw, std::vector<CTChildItemToken> &tokens)
{
    struct Group
    {
        size_t open; // index of its "(" in tokens
        // Stays -1 until the group's first "," or "|".
        int connector;
    };
    if (raw.empty() || raw.front().text != QLatin1String("("))
        return false;
    std::vector<Group> groups;
    bool lastWasName = false;
    size_t lastName = 0;
    size_t i = 0;
    // The test for i == 0 lets the first "(" in while no group is open; after that the loop runs
    // until this group is closed.
    for (; i < raw.size() && (i == 0 || !groups.empty()); ++i) {
        const CTChildItemToken &token = raw[i];
        const QChar c = token.text.front();
        if (token.text == QLatin1String("(")) {
            groups.push_back({tokens.size(), -1});
            tokens.push_back(token);
            lastWasName = false;
        } else if (token.text == QLatin1String(")")) {
            // A group is open here: the first token is "(", and the loop stops as soon as the last
            // group closes.
            Group group = groups.back();
            groups.pop_back();
            // This reference points into tokens and is invalid after the push_back() further down,
            // which may move the elements.
            CTChildItemToken &open = tokens[group.open];
            open.kind = group.connector < 0 ? CTChildItemToken::NoConnector : group.connector;
            // The indicator after ")" is taken here, as in "(a|b)*". For the outermost group the
            // loop would end before reaching it, and inside another group it would look like one
            // without a name.
            if (i + 1 < raw.size() && raw[i + 1].text.size() == 1
                && occurrenceOf(raw[i + 1].text.front()) >= 0) {
                open.occurrence = occurrenceOf(raw[i + 1].text.front());
                ++i;
            }
            CTChildItemToken close;
            close.text = token.text;
            tokens.push_back(close);
            lastWasName = false;
        } else if (token.text.size() == 1 && occurrenceOf(c) >= 0) {
            // An indicator must come straight after a name. In "a**" the first one clears
            // lastWasName and the second fails.
            if (!lastWasName)
                return false;
            tokens[lastName].occurrence = occurrenceOf(c);
            lastWasName = false;
        } else if (c == QLatin1Char('|') || c == QLatin1Char(',')) {
            const int connector
                    = c == QLatin1Char('|') ? CTChildItemToken::Choice : CTChildItemToken::Sequence;
            // A group may use one kind of connector only: "(a,b|c)" fails, while "(a,(b|c))"
            // passes because the inner group has its own.
            int &groupConnector = groups.back().connector;
            if (groupConnector >= 0 && groupConnector != connector)
                return false;
            groupConnector = connector;
            lastWasName = false;
        } else if (c == xmlQuote) {
            // Kept in the list without annotation; ContentAutomaton::build() skips it.
            tokens.push_back(token);
        } else {
            // Remembered as an index, since a pointer would not survive the growth of tokens.
            lastName = tokens.size();
            tokens.push_back(token);
            lastWasName = true;
        }
    }
    // The tokens ran out before the first group was closed, as in "(a,b".
    if (!groups.empty())
        return false;
    // Tokens after the first complete group are kept unexamined.
    tokens.insert(tokens.end(), raw.begin() + qsizetype(i), raw.end());
    return true;
}

// A content model as a nondeterministic automaton over child names, built and run without
// recursion so that neither deep nesting nor long child lists can exhaust the stack.
class ContentAutomaton
{
public:
    // Builds from the annotated tokens of the first group; false when they are not well formed.
    bool build(const std::vector<CTChildItemToken> &tokens);
    bool accepts(const QStringList &children) const;

private:
    // A state has at most one move that consumes a child, from label to next, and any number of
    // empty ones.
    struct State
    {
        QString label; // the child name that leads on to next
        int next = -1;
        std::vector<int> empty; // moves that consume nothing
    };
    // A part of the automaton that is entered at start and left at end. Both are indices, because
    // m_states may move its elements when it grows.
    struct Fragment
    {
        int start;
        int end;
    };
    int addState();
    Fragment repeated(Fragment f, int occurrence);
    Fragment joined(const std::vector<Fragment> &parts, int connector);
    void closure(std::vector<int> &states, std::vector<char> &seen) const;

    std::vector<State> m_states;
    // A start of -1 means that nothing has been built; accepts() then refuses everything.
    Fragment m_whole {-1, -1};
};

int ContentAutomaton::addState()
{
    m_states.emplace_back();
    return int(m_states.size()) - 1;
}

// Wraps a fragment in two new states and adds empty moves for skipping and looping: "?" gets the
// skip, "+" the loop and "*" both.
ContentAutomaton::Fragment ContentAutomaton::repeated(Fragment f, int occurrence)
{
    if (occurrence == CTChildItemToken::Once)
        return f;
    const Fragment outer {addState(), addState()};
    m_states[outer.start].empty.push_back(f.start);
    m_states[f.end].empty.push_back(outer.end);
    // The way past the fragment, for "?" and "*".
    if (occurrence != CTChildItemToken::OneOrMore)
        m_states[outer.start].empty.push_back(outer.end);
    // The way back to its beginning, for "+" and "*".
    if (occurrence != CTChildItemToken::Optional)
        m_states[f.end].empty.push_back(f.start);
    return outer;
}

// Combines the parts of one group into a single fragment. For a choice they lie side by side
// between the new start and end; otherwise they are chained one after another.
ContentAutomaton::Fragment ContentAutomaton::joined(const std::vector<Fragment> &parts,
                                                    int connector)
{
    const Fragment whole {addState(), addState()};
    if (connector == CTChildItemToken::Choice) {
        for (const Fragment &part : parts) {
            m_states[whole.start].empty.push_back(part.start);
            m_states[part.end].empty.push_back(whole.end);
        }
        // A choice without parts, as from "(|)", matches an empty list of children; without this
        // move its end could not be reached.
        if (parts.empty())
            m_states[whole.start].empty.push_back(whole.end);
        return whole;
    }
    // A group without connector comes here too: "(a)" is a chain of one part, and "()" leads
    // straight from start to end.
    int last = whole.start;
    for (const Fragment &part : parts) {
        m_states[last].empty.push_back(part.start);
        last = part.end;
    }
    m_states[last].empty.push_back(whole.end);
    return whole;
}

// Works with a stack of open groups. Each ")" turns the parts gathered so far into one fragment,
// which becomes a part of the group around it.
bool ContentAutomaton::build(const std::vector<CTChildItemToken> &tokens)
{
    struct Group
    {
        // Points into the caller's tokens, which do not change during the build; it supplies the
        // connector and occurrence that readGroup() stored on the "(".
        const CTChildItemToken *open;
        std::vector<Fragment> parts;
    };
    std::vector<Group> groups;
    for (const CTChildItemToken &token : tokens) {
        if (token.text == QLatin1String("(")) {
            groups.push_back({&token, {}});
        } else if (token.text == QLatin1String(")")) {
            // A ")" with no open group before it.
            if (groups.empty())
                return false;
            const Group group = std::move(groups.back());
            groups.pop_back();
            const Fragment f
                    = repeated(joined(group.parts, group.open->kind), group.open->occurrence);
            // The outermost group is complete. Tokens that follow it play no part in matching.
            if (groups.empty()) {
                m_whole = f;
                return true;
            }
            groups.back().parts.push_back(f);
        } else if (token.text != QLatin1String("\"") && !groups.empty()) {
            // A name becomes two states joined by a move that consumes one child of that name.
            const Fragment f {addState(), addState()};
            m_states[f.start].label = token.text;
            m_states[f.start].next = f.end;
            // Character data may be absent or split by elements, whatever its indicator.
            const bool text = token.text == QLatin1String("#PCDATA");
            groups.back().parts.push_back(
                    repeated(f, text ? int(CTChildItemToken::ZeroOrMore) : token.occurrence));
        }
    }
    // The tokens ended before any outermost group was closed.
    return false;
}

// Adds every state reachable by empty moves. The states passed in must already be marked in seen;
// marking each new one before it is queued makes loops from "*" and "+" end.
void ContentAutomaton::closure(std::vector<int> &states, std::vector<char> &seen) const
{
    // A copy, because states grows while the search goes on.
    std::vector<int> pending = states;
    while (!pending.empty()) {
        const int s = pending.back();
        pending.pop_back();
        for (int t : m_states[s].empty) {
            if (!seen[t]) {
                seen[t] = 1;
                states.push_back(t);
                pending.push_back(t);
            }
        }
    }
}

// Follows all possible paths at once by keeping the set of states the automaton can be in. For
// "(a,b*)" and the children a, b, b, the set after a holds both the state waiting for b and the
// end, and each b leads to such a set again; a child c would leave it empty.
bool ContentAutomaton::accepts(const QStringList &children) const
{
    if (m_whole.start < 0)
        return false;
    std::vector<char> seen(m_states.size(), 0);
    std::vector<int> states {m_whole.start};
    seen[m_whole.start] = 1;
    closure(states, seen);
    for (const QString &child : children) {
        std::vector<int> nextStates;
        // The marks belong to one step only, so they are cleared for each child.
        std::fill(seen.begin(), seen.end(), 0);
        for (int s : states) {
            const State &state = m_states[s];
            if (state.next >= 0 && state.label == child && !seen[state.next]) {
                seen[state.next] = 1;
                nextStates.push_back(state.next);
            }
        }
        closure(nextStates, seen);
        states = std::move(nextStates);
        // No path accepts this child, so the remaining ones cannot help.
        if (states.empty())
            return false;
    }
    // The children must bring some path to the end of the whole model; stopping halfway, as with
    // only a for "(a,b)", is not enough.
    return std::find(states.begin(), states.end(), m_whole.end) != states.end();
}

// The children of an item as the content model sees them: element names, "#PCDATA" for text;
// closing items are not children of their own.
QStringList childNames(const CTParserTreeItem &item)
{
    // Stays empty for an item without a list of children.
    QStringList names;
    if (const CTParserTreeItemList *children = item.children()) {
        for (const auto &child : *children) {
            // Each piece of text gives its own "#PCDATA"; build() lets that name repeat, so text
            // split by elements still matches.
            const CTXmlElement *element = child->element();
            if (element->kind() == CTXmlElement::Text)
                names.append(QStringLiteral("#PCDATA"));
            else if (!element->name().startsWith(QLatin1Char('/')))
                names.append(element->name());
        }
    }
    return names;
}

bool matchesContent(const CTDtdElement &element, const CTParserTreeItem &item)
{
    switch (element.contentKind) {
    case CTDtdElement::Any:
        return true;
    case CTDtdElement::Empty:
        // Text counts as a child here as well, so an element declared EMPTY may not hold any.
        return childNames(item).isEmpty();
    default: {
        ContentAutomaton automaton;
        // A model whose tokens do not build counts as not matched.
        return automaton.build(element.tokens) && automaton.accepts(childNames(item));
    }
    }
}

} // namespace

CTDtd::CTDtd(bool reportErrors) { setReportErrors(reportErrors); }

CTDtd::~CTDtd() = default;

// Switching on when already on keeps the errors collected so far; switching off discards them.
void CTDtd::setReportErrors(bool on)
{
    if (on && !m_errors)
        m_errors = std::make_unique<CTXmlErrorList>();
    else if (!on)
        m_errors.reset();
}

QStringList CTDtd::errors() const { return m_errors ? m_errors->list() : QStringList(); }

// Without an error list the report is dropped.
void CTDtd::raise(int code, int line)
{
    if (m_errors)
        m_errors->add(CTXmlErrorList::Dtd, code, line);
}

// Lets a parsing step report and return in one statement.
bool CTDtd::fail(int code)
{
    raise(code);
    return false;
}

bool CTDtd::load(const QString &fileName)
{
    m_lines.clear();
    if (m_errors)
        m_errors->clear();

    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        // Latin-1 maps every byte to one character, so the decoding itself cannot fail.
        const QString text = QString::fromLatin1(file.readAll());
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            // Lines may end in a carriage return and a line feed; only the latter was removed by
            // the split.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (!line.isEmpty())
                m_lines.append(line.toString());
        }
    }

    // Afterwards m_lines holds one declaration per entry instead of the lines of the file.
    splitDeclarations(m_lines);
    // A splitting error fails the load only as a message: without reporting it passes.
    return errors().isEmpty() && parse(m_lines);
}

void CTDtd::splitDeclarations(QStringList &lines)
{
    QStringList items;
    QString current;
    // Counts the "<" seen since the last item was closed.
    int openCount = 0;
    for (const QString &line : std::as_const(lines)) {
        // Start of the part of this line that has not been moved to current yet.
        qsizetype copied = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == QLatin1Char('<')) {
                ++openCount;
                continue;
            }
            if (c != QLatin1Char('>'))
                continue;
            // A second "<" came before any ">". It is reported, and the count is set back so that
            // this ">" still closes the item.
            if (openCount > 1) {
                raise(0, int(lines.size()) - 1);
                openCount = 1;
            }
            // A stray ">" must not take the count below zero, or the next "<" would be miscounted.
            openCount = qMax(0, openCount - 1);
            current.append(QStringView(line).mid(copied, i + 1 - copied));
            copied = i + 1;
            normaliseTag(current);
            // With the step below, turns "< !ELEMENT a >" into "<!ELEMENT a>", so that the keyword
            // directly follows the bracket.
            if (current.size() > 1 && current[1] == xmlBlank)
                current.remove(1, 1);
            if (current.size() > 1 && current[current.size() - 2] == xmlBlank)
                current.remove(current.size() - 2, 1);
            items.append(current);
            current.clear();
        }
        // What follows the last ">" is carried into the next line, with a blank in place of the
        // line break so that words do not run together.
        current.append(QStringView(line).mid(copied));
        // A declaration may span lines.
        if (!current.isEmpty())
            current.append(xmlBlank);
    }
    // Text left in current has no closing ">" and is not taken over.
    lines = items;
}

bool CTDtd::parse(QStringList &items)
{
    // The two index maps hold plain pointers to the objects owned by these lists, so they have to
    // be emptied together with them.
    m_elements.clear();
    m_atlists.clear();
    m_entities.clear();
    m_notations.clear();
    m_elementIndex.clear();
    m_atlistIndex.clear();
    for (m_declarationIndex = 0; m_declarationIndex < items.size(); ++m_declarationIndex) {
        // A reference: decoding and expansion change the caller's list in place.
        QString &item = items[m_declarationIndex];
        decodeEntities(item);
        // Knows only the entities of earlier items. After <!ENTITY % t "a|b">, a later "(%t;)"
        // reads "(a|b)".
        expandParameterEntities(item);
        const qsizetype lt = item.indexOf(QLatin1Char('<'));
        if (lt < 0)
            continue;
        // Only blanks may stand between two declarations; other text in front of the "<" ends the
        // parse.
        for (qsizetype i = 0; i < lt; ++i) {
            if (item[i] != xmlBlank)
                return fail(9);
        }
        // The first failure stops the parse; declarations already stored remain.
        if (!parseDeclaration(item.mid(lt)))
            return false;
    }
    return true;
}

bool CTDtd::parseDeclaration(const QString &item)
{
    const QString keyword = fieldAt(innerText(item).toString(), 0, xmlBlank, 1);
    if (!keyword.contains(QLatin1Char('!')))
        return fail(1);
    switch (declarationKind(keyword)) {
    case Element: {
        auto element = std::make_unique<CTDtdElement>();
        if (!parseElement(item, *element))
            return false;
        // The pointer is indexed before the move below empties element. It stays valid, since the
        // move hands over ownership without moving the object. A later duplicate is still stored,
        // and checkTree() checks it too.
        if (!m_elementIndex.contains(element->name)) // the first declaration wins
            m_elementIndex.insert(element->name, element.get());
        m_elements.push_back(std::move(element));
        return true;
    }
    case Attlist: {
        auto atlist = std::make_unique<CTDtdAtlist>();
        if (!parseAttlist(item, *atlist))
            return false;
        // As with elements, the first list for an element name is the one findAtlist() returns.
        if (!m_atlistIndex.contains(atlist->elementName))
            m_atlistIndex.insert(atlist->elementName, atlist.get());
        m_atlists.push_back(std::move(atlist));
        return true;
    }
    case Entity: {
        auto entity = std::make_unique<CTDtdEntity>();
        if (!parseEntity(item, *entity))
            return false;
        m_entities.push_back(std::move(entity));
        return true;
    }
    case Notation: {
        auto notation = std::make_unique<CTDtdNotation>();
        if (!parseNotation(item, *notation))
            return false;
        m_notations.push_back(std::move(notation));
        return true;
    }
    default:
        // Comments and other declarations are fatal only while errors are reported.
        return m_errors ? fail(2) : true;
    }
}

void CTDtd::decodeEntities(QString &text) { decodeCharacterEntities(text); }

void CTDtd::expandParameterEntities(QString &text) const
{
    if (m_entities.empty())
        return;
    // Only parameter entities are looked up, so a general entity of the same name is not used.
    // Null tells expandReferences() that the name is unknown.
    expandReferences(text, QLatin1Char('%'), maxExpandedItemLength, [this](const QString &name) {
        const CTDtdEntity *entity = findEntity(name, CTDtdEntity::Parameter);
        return entity ? &entity->value : nullptr;
    });
}

int CTDtd::declarationKind(const QString &keyword)
{
    // Any mixture of case is accepted here, unlike the words compared with isOneOf().
    const QString upper = keyword.toUpper();
    if (upper == QLatin1String("!ELEMENT"))
        return Element;
    if (upper == QLatin1String("!ATTLIST"))
        return Attlist;
    if (upper == QLatin1String("!ENTITY"))
        return Entity;
    if (upper == QLatin1String("!NOTATION"))
        return Notation;
    return Unknown;
}

bool CTDtd::parseElement(const QString &declaration, CTDtdElement &element)
{
    const QStringList fields = declarationFields(declaration);
    element.name = fields.value(1);
    QString specification;
    // A model is cut from the declaration itself, because blanks inside it would spread it over
    // several fields: "<!ELEMENT a (b, c)>" gives "(b, c)" and, without blanks, "(b,c)".
    const qsizetype paren = declaration.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        specification = declaration.mid(paren);
        if (specification.endsWith(QLatin1Char('>')))
            specification.chop(1);
    } else {
        // Without a parenthesis the specification is one word, or empty if it is missing.
        specification = fields.value(2);
    }
    removeBlanks(specification);

    // A missing specification counts as EMPTY.
    if (specification.isEmpty() || isOneOf(specification, "EMPTY", "empty")) {
        element.contentKind = CTDtdElement::Empty;
        return true;
    }
    if (isOneOf(specification, "ANY", "any")) {
        element.contentKind = CTDtdElement::Any;
        return true;
    }
    if (specification.startsWith(QLatin1Char('('))) {
        element.contentKind = CTDtdElement::ContentModel;
        // A faulty model is reported twice: with its own code from parseContentModel() and with 4
        // below.
        if (parseContentModel(element.tokens, specification))
            return true;
    }
    return fail(4);
}

// Works in two passes: raw holds every token, while tokens receives the group with its connectors
// and indicators turned into annotations. After a failure tokens may be partly filled; the caller
// drops the element then.
bool CTDtd::parseContentModel(std::vector<CTChildItemToken> &tokens, const QString &specification)
{
    std::vector<CTChildItemToken> raw;
    if (!tokenize(specification, raw))
        return fail(9);
    if (!readGroup(raw, tokens))
        return fail(10);
    return true;
}

bool CTDtd::parseAttlist(const QString &declaration, CTDtdAtlist &atlist)
{
    // Names and default values count fields with double quotes as quotes; types and default
    // keywords with parentheses, so that an enumeration stays one field.
    const QStringList quoted = declarationFields(declaration);
    const QStringList parenthesised
            = splitFields(innerText(declaration), xmlBlank, 1, QLatin1Char('('), QLatin1Char(')'));
    atlist.elementName = quoted.value(1);
    // Each attribute takes a name, a type and a default keyword, then perhaps a quoted value. In
    // <!ATTLIST p align (l|r) #IMPLIED "l"> these are fields 2 to 5, and a next attribute would
    // start at 6.
    for (qsizetype field = 2; field < parenthesised.size();) {
        CTDtdAttr attr;
        attr.name = quoted.value(field);

        const QString type = parenthesised.value(field + 1);
        if (isOneOf(type, "CDATA", "cdata")) {
            attr.type = CTDtdAttr::CData;
        } else if (isOneOf(type, "ID", "id")) {
            attr.type = CTDtdAttr::Id;
        } else if (isOneOf(type, "ENTITY", "entity")) {
            attr.type = CTDtdAttr::Entity;
        } else if (type.size() >= 2 && type.startsWith(QLatin1Char('('))
                   && type.endsWith(QLatin1Char(')'))) {
            attr.type = CTDtdAttr::Enumeration;
            // Kept as written, parentheses included.
            attr.enumeration = type;
        } else {
            // Any other type ends the parse with an error.
            return fail(5);
        }

        const QString defaultKind = parenthesised.value(field + 2);
        if (isOneOf(defaultKind, "#REQUIRED", "#required"))
            attr.defaultKind = CTDtdAttr::Required;
        else if (isOneOf(defaultKind, "#FIXED", "#fixed"))
            attr.defaultKind = CTDtdAttr::Fixed;
        else if (isOneOf(defaultKind, "#IMPLIED", "#implied"))
            attr.defaultKind = CTDtdAttr::Implied;
        else
            return fail(6);

        field += 3;
        // The opening quote tells a default value from the next attribute's name, so field moves
        // on only if there is one. It is taken whatever the default keyword was.
        if (isQuoted(quoted.value(field)))
            attr.defaultValue = unquoted(quoted.value(field++));
        atlist.attributes.push_back(std::move(attr));
    }
    return true;
}

bool CTDtd::parseEntity(const QString &declaration, CTDtdEntity &entity)
{
    const QStringList fields = declarationFields(declaration);
    qsizetype field = 1;
    // The "%" of a parameter entity is a field of its own, which shifts the name by one.
    if (fields.value(1) == QLatin1String("%")) {
        entity.kind = CTDtdEntity::Parameter;
        ++field;
    } else {
        entity.kind = CTDtdEntity::General;
    }
    entity.name = fields.value(field++);
    if (entity.name.isEmpty() || fields.value(field).isEmpty())
        return fail(7);

    // This field is either a keyword or already the value; only a keyword moves field on.
    const QString keyword = fields.value(field);
    entity.external = CTDtdEntity::None;
    if (isOneOf(keyword, "SYSTEM", "system")) {
        entity.external = CTDtdEntity::System;
        ++field;
    } else if (isOneOf(keyword, "PUBLIC", "public")) {
        entity.external = CTDtdEntity::Public;
        ++field;
    }
    const QString value = fields.value(field);
    // Reached when SYSTEM or PUBLIC is the last field.
    if (value.isEmpty())
        return fail(7);
    if (isQuoted(value)) {
        entity.value = unquoted(value);
    } else {
        raise(7); // reported, but the declaration stands with an empty value
        entity.value.clear();
    }
    return true;
}

bool CTDtd::parseNotation(const QString &declaration, CTDtdNotation &notation)
{
    const QStringList fields = declarationFields(declaration);
    notation.name = fields.value(1);
    const QString keyword = fields.value(2);
    if (notation.name.isEmpty() || keyword.isEmpty())
        return fail(7);
    qsizetype field = 3;
    if (isOneOf(keyword, "SYSTEM", "system")) {
        notation.kind = CTDtdNotation::System;
    } else if (isOneOf(keyword, "PUBLIC", "public")) {
        notation.kind = CTDtdNotation::Public;
    } else {
        raise(7); // reported, and the field is read as the identifier
        field = 2;
    }
    // Stored as it stands in the declaration, with any quotes, unlike the value of an entity.
    notation.identifier = fields.value(field);
    // The identifier must be followed by one further field.
    if (notation.identifier.isEmpty() || field + 1 >= fields.size())
        return fail(7);
    return true;
}

// Goes through the declarations, not the tree: for each declared element the item that find()
// returns is checked. Declared elements absent from the tree are passed over, and the first
// mismatch ends the check.
bool CTDtd::checkTree(CTParserTree &tree)
{
    for (const auto &element : m_elements) {
        const CTParserTreeItem *item = tree.find(element->name, true);
        if (item && !matchesContent(*element, *item)) {
            raise(10, -1);
            return false;
        }
    }
    return true;
}

// Null for an unknown name. The pointer is valid until the next parse clears the lists.
const CTDtdElement *CTDtd::findElement(const QString &name) const
{
    return m_elementIndex.value(name);
}

const CTDtdAtlist *CTDtd::findAtlist(const QString &elementName) const
{
    return m_atlistIndex.value(elementName);
}

// Accepts null, so the result of findAtlist() can be passed on directly.
const CTDtdAttr *CTDtd::findAttr(const CTDtdAtlist *atlist, const QString &name)
{
    if (!atlist)
        return nullptr;
    for (const CTDtdAttr &attr : atlist->attributes) {
        if (attr.name == name)
            return &attr;
    }
    return nullptr;
}

// Returns the first token with this text, wherever it is nested; elements declared EMPTY or ANY
// have no tokens to search and give null.
const CTChildItemToken *CTDtd::findChild(const CTDtdElement *element, const QString &text)
{
    if (!element || element->contentKind != CTDtdElement::ContentModel)
        return nullptr;
    for (const CTChildItemToken &token : element->tokens) {
        if (token.text == text)
            return &token;
    }
    return nullptr;
}

// Parameter and general entities are separate sets of names, hence the kind. The search runs in
// declaration order, so the first of two equal declarations wins.
const CTDtdEntity *CTDtd::findEntity(const QString &name, int kind) const
{
    for (const auto &entity : m_entities) {
        if (entity->name == name && entity->kind == kind)
            return entity.get();
    }
    return nullptr;
}

// Here too the earliest declaration of a name is found, and null if there is none.
const CTDtdNotation *CTDtd::findNotation(const QString &name) const
{
    for (const auto &notation : m_notations) {
        if (notation->name == name)
            return notation.get();
    }
    return nullptr;
}
