#ifndef PARVANE_TABSTYLE_H
#define PARVANE_TABSTYLE_H

#include <QChar>

#include <vector>

class CTOpen;
class CTXmlWriter;

// One tab stop.
class CTTabItem
{
public:
    bool operator==(const CTTabItem &other) const = default;

    // "TabItem".
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 Position = 0;
    qint32 Alignment = 0; // 0 left, 1 right, 2 centre
    qint32 FillType = 0; // 0 repeat FillCharacter, 1 a leader line of LineType
    qint32 LineType = 0; // 0 none, 1 dotted, 2 solid, 3 dashed
    qint32 LinePosition = 0; // 1 horizontal, 0 vertical
    qint32 LineWidth = 0;
    QChar FillCharacter;
};

// The tab stops of a paragraph: explicit stops in ascending order, then default stops every
// DefaultSize units.
class TabStyle
{
public:
    static constexpr qint32 defaultInterval = 50;

    TabStyle();
    TabStyle(const TabStyle &other);
    // The stops and DefaultSize; the default stop and the current stop stay.
    TabStyle &operator=(const TabStyle &other);

    // The default stop takes no part.
    bool operator==(const TabStyle &other) const;
    bool operator!=(const TabStyle &other) const { return !(*this == other); }

    // Makes the stop that follows x current.
    void findNextTab(qint32 x);
    CTTabItem *currentTab() const { return m_current; }
    void selectTab(int index);
    int count() const { return int(m_tabs.size()); }
    const CTTabItem &tabAt(int index) const { return m_tabs[size_t(index)]; }
    const CTTabItem &defaultTab() const { return m_defaultTab; }

    // The index of the new stop; -1 when one at that position was changed instead.
    int addTab(qint32 position, qint32 alignment, QChar fillCharacter, qint32 fillType,
               qint32 lineType, qint32 linePosition, qint32 lineWidth);
    bool setTab(qint32 position, qint32 alignment, QChar fillCharacter, qint32 fillType,
                qint32 lineType, qint32 linePosition, qint32 lineWidth);
    bool setTabAt(int index, qint32 position, qint32 alignment, QChar fillCharacter,
                  qint32 fillType, qint32 lineType, qint32 linePosition, qint32 lineWidth);
    int removeTab(qint32 position);
    void clear();

    // "TabStyle" with a "TabItem" per stop.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 DefaultSize = defaultInterval;

private:
    CTTabItem m_defaultTab;
    // The default stop's position as read, and written back as it was: each lookup moves the
    // default stop to where layout or painting last measured a tab to, which is no value of
    // the paragraph's and must not make an edit that was undone show in the file.
    qint32 m_storedDefaultPosition = 0;
    CTTabItem *m_current = nullptr;
    std::vector<CTTabItem> m_tabs;
};

#endif
