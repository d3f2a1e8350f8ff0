/*
 * Keeps a paragraph's tab stops and finds the one that follows a given position. Layout asks
 * through findNextTab, which chooses a stop from the list or else computes one at regular
 * intervals in m_defaultTab. m_current points to the chosen stop, either into the list or at
 * m_defaultTab, so whatever inserts, removes or replaces the list's stops first drops a pointer
 * into it. The search takes the first stop beyond the position and so relies on ascending order,
 * which addTab keeps. The XML methods match attributes by index, in the order they are written.
 */
#include "text/model/tabstyle.h"

#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "text/model/enumnames.h"

namespace {

// Tab stops use the first three of the shared alignment names; a paragraph's fourth value,
// AlignJustify, has none here.
const QStringList &tabAlignments()
{
    static const QStringList names = EnumNames::alignments().mid(0, 3);
    return names;
}

const QStringList &lineTypes()
{
    static const QStringList names {QStringLiteral("ce_NoLine"), QStringLiteral("ce_DotLine"),
                                    QStringLiteral("ce_SolidLine"), QStringLiteral("ce_DashLine")};
    return names;
}

const QStringList &linePositions()
{
    static const QStringList names {QStringLiteral("ce_Vertical"), QStringLiteral("ce_Horizontal")};
    return names;
}

// The character is saved as its code, a blank as 32, so white space and special characters need no
// care in the XML.
QString fillCharacterText(QChar c) { return NumberText::fromInt(c.unicode()); }

CTTabItem tabItem(qint32 position, qint32 alignment, QChar fillCharacter, qint32 fillType,
                  qint32 lineType, qint32 linePosition, qint32 lineWidth)
{
    CTTabItem tab;
    tab.Position = position;
    tab.Alignment = alignment;
    tab.FillCharacter = fillCharacter;
    tab.FillType = fillType;
    tab.LineType = lineType;
    tab.LinePosition = linePosition;
    tab.LineWidth = lineWidth;
    return tab;
}

} // namespace

void CTTabItem::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    FillXml::writeEmpty(
            writer,
            FillXml::element("TabItem",
                             {{"TabPosition", fromInt(Position)},
                              {"TabAlignment", EnumNames::name(tabAlignments(), Alignment)},
                              {"TabFillCharacter", fillCharacterText(FillCharacter)},
                              {"TabFillType", fromInt(FillType)},
                              {"TabLineType", EnumNames::name(lineTypes(), LineType)},
                              {"TabLinePosition", EnumNames::name(linePositions(), LinePosition)},
                              {"TabLineWidth", fromInt(LineWidth)}}));
}

// The indexes follow the order of the attributes in writeXml and have to change with it.
void CTTabItem::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    Position = values.number(0);
    EnumNames::read(tabAlignments(), values.text(1), &Alignment);
    // The cast keeps the low 16 bits, the size of a QChar, so a larger number does not give the
    // character it names.
    FillCharacter = QChar(char16_t(values.number(2)));
    FillType = values.number(3);
    EnumNames::read(lineTypes(), values.text(4), &LineType);
    EnumNames::read(linePositions(), values.text(5), &LinePosition);
    LineWidth = values.number(6);
}

TabStyle::TabStyle()
{
    // These two values apply to the computed stop only; stops in the list carry their own.
    m_defaultTab.FillType = 1;
    m_defaultTab.LinePosition = 1;
}

TabStyle::TabStyle(const TabStyle &other) { *this = other; }

TabStyle &TabStyle::operator=(const TabStyle &other)
{
    if (this == &other)
        return *this;
    // The current stop must not point into the list being replaced.
    if (m_current != &m_defaultTab)
        m_current = nullptr;
    m_tabs = other.m_tabs;
    DefaultSize = other.DefaultSize;
    return *this;
}

// Compares the two things assignment copies, so a copy equals its source. The current stop and the
// attributes of the default stop take no part.
bool TabStyle::operator==(const TabStyle &other) const
{
    return DefaultSize == other.DefaultSize && m_tabs == other.m_tabs;
}

void TabStyle::findNextTab(qint32 x)
{
    for (CTTabItem &tab : m_tabs) {
        // A stop exactly at x is passed over, so a tab that starts on a stop moves on to the next
        // one.
        if (tab.Position > x) {
            m_current = &tab;
            return;
        }
    }
    // A size below 1 comes only from an edited file; the tabs dialog's smallest rule stands in.
    const qint32 size = DefaultSize < 1 ? defaultInterval : DefaultSize;
    // The next multiple of the interval beyond x: with size 32, x = 70 gives 70 - 6 + 32 = 96, and
    // x = 64 also gives 96 rather than 64.
    m_defaultTab.Position = x - x % size + size;
    m_current = &m_defaultTab;
}

void TabStyle::selectTab(int index)
{
    // An index outside the list leaves no stop current; it does not fall back to the default stop.
    m_current = index >= 0 && index < count() ? &m_tabs[size_t(index)] : nullptr;
}

int TabStyle::addTab(qint32 position, qint32 alignment, QChar fillCharacter, qint32 fillType,
                     qint32 lineType, qint32 linePosition, qint32 lineWidth)
{
    // Finds the first stop not before the position, which is where the new one keeps the list
    // ascending. With stops at 10 and 30, adding 20 inserts at index 1 and returns 1.
    size_t i = 0;
    while (i < m_tabs.size() && m_tabs[i].Position < position)
        ++i;
    if (i < m_tabs.size() && m_tabs[i].Position == position) {
        // A position holds one stop, so the existing one gets the new attributes. The -1 tells
        // that nothing was inserted, not that the call failed.
        setTab(position, alignment, fillCharacter, fillType, lineType, linePosition, lineWidth);
        return -1;
    }
    // Inserting may move the stops in memory, which would leave a pointer into the list dangling.
    // The default stop lies outside the list and can stay current.
    if (m_current != &m_defaultTab)
        m_current = nullptr;
    m_tabs.insert(m_tabs.begin() + qsizetype(i),
                  tabItem(position, alignment, fillCharacter, fillType, lineType, linePosition,
                          lineWidth));
    return int(i);
}

// Changes the stop at exactly this position and returns false if there is none; unlike addTab, it
// never creates one.
bool TabStyle::setTab(qint32 position, qint32 alignment, QChar fillCharacter, qint32 fillType,
                      qint32 lineType, qint32 linePosition, qint32 lineWidth)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].Position == position)
            return setTabAt(int(i), position, alignment, fillCharacter, fillType, lineType,
                            linePosition, lineWidth);
    }
    return false;
}

// Replaces the stop in place, so a current pointer to it stays valid and shows the new values. The
// list is not sorted again, so a caller giving a new position must keep it between its neighbours.
bool TabStyle::setTabAt(int index, qint32 position, qint32 alignment, QChar fillCharacter,
                        qint32 fillType, qint32 lineType, qint32 linePosition, qint32 lineWidth)
{
    if (index < 0 || index >= count())
        return false;
    m_tabs[size_t(index)] = tabItem(position, alignment, fillCharacter, fillType, lineType,
                                    linePosition, lineWidth);
    return true;
}

// Returns the index the stop had before removal, or -1 if no stop is at that position, in which
// case the current stop is kept too.
int TabStyle::removeTab(qint32 position)
{
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].Position == position) {
            if (m_current != &m_defaultTab)
                m_current = nullptr;
            m_tabs.erase(m_tabs.begin() + qsizetype(i));
            return int(i);
        }
    }
    return -1;
}

// Goes back to an empty list and the default interval. The attributes of the default stop are
// kept.
void TabStyle::clear()
{
    if (m_current != &m_defaultTab)
        m_current = nullptr;
    m_tabs.clear();
    DefaultSize = defaultInterval;
}

void TabStyle::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    // The default position written is the one last read, not m_defaultTab.Position, which
    // findNextTab overwrites; otherwise laying out a text would change what is saved. Inherited is
    // always written as 0, and readXml skips it by starting at index 1.
    auto element = FillXml::element(
            "TabStyle",
            {{"Inherited", fromInt(0)},
             {"DefaultSize", fromInt(DefaultSize)},
             {"DefTabPosition", fromInt(m_storedDefaultPosition)},
             {"DefTabAlignment", EnumNames::name(tabAlignments(), m_defaultTab.Alignment)},
             {"DefTabFillCharacter", fillCharacterText(m_defaultTab.FillCharacter)},
             {"DefTabFillType", fromInt(m_defaultTab.FillType)},
             {"DefTabLineType", EnumNames::name(lineTypes(), m_defaultTab.LineType)},
             {"DefTabLinePosition", EnumNames::name(linePositions(), m_defaultTab.LinePosition)},
             {"DefTabLineWidth", fromInt(m_defaultTab.LineWidth)}});
    writer->writeStartTag(writer->addElement(std::move(element)));
    for (const CTTabItem &tab : m_tabs)
        tab.writeXml(writer);
    writer->writeEndTag();
}

void TabStyle::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    // Taken as it stands, even below 1; findNextTab puts the default interval in its place when it
    // computes a stop.
    DefaultSize = values.number(1);
    m_defaultTab.Position = values.number(2);
    m_storedDefaultPosition = m_defaultTab.Position;
    EnumNames::read(tabAlignments(), values.text(3), &m_defaultTab.Alignment);
    m_defaultTab.FillCharacter = QChar(char16_t(values.number(4)));
    m_defaultTab.FillType = values.number(5);
    EnumNames::read(lineTypes(), values.text(6), &m_defaultTab.LineType);
    EnumNames::read(linePositions(), values.text(7), &m_defaultTab.LinePosition);
    m_defaultTab.LineWidth = values.number(8);
    // The stops added below may move the list in memory, so a pointer into it has to go first.
    if (m_current != &m_defaultTab)
        m_current = nullptr;
    reader->readChildElements([&](const QString &name) {
        if (name != QLatin1String("TabItem"))
            return;
        CTTabItem tab;
        tab.readXml(reader);
        // Stops are appended in file order, without the search for a place that addTab makes.
        m_tabs.push_back(tab);
    });
}
