#ifndef PARVANE_PARAGRAPHSTYLE_H
#define PARVANE_PARAGRAPHSTYLE_H

#include <QColor>

#include <memory>
#include <utility>

class CTOpen;
class CTXmlWriter;
class DropCapsStyle;
class TabStyle;

// The four margins of a paragraph.
class Margins
{
public:
    bool operator==(const Margins &other) const = default;

    // The most the margins dialog offers; a margin read further from 0 than this, or that is
    // no number, keeps the value it had.
    static constexpr qint32 maxMargin = 99;

    // "Margins".
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 Left = 0;
    qint32 Right = 0;
    qint32 Top = 0;
    qint32 Bottom = 0;
};

// A border around a paragraph. Position holds the four sides as four bits.
class BorderStyle
{
public:
    enum Bit : qint32 { WidthBit = 0x1, StyleBit = 0x2, PositionBit = 0x4, ColorBit = 0x8 };

    void setWidth(qint32 value, bool inherited);
    void setStyle(qint32 value, bool inherited);
    // 0 and 15 replace the sides; any other value toggles the sides it names.
    void setPosition(qint32 value, bool inherited);
    void setColor(const QColor &value, bool inherited);
    bool isInherited(qint32 mask) const { return (Inherited & mask) != 0; }

    void merge(const BorderStyle *source, qint32 mask);
    qint32 difference(const BorderStyle *other) const;
    bool operator==(const BorderStyle &other) const;
    bool operator!=(const BorderStyle &other) const { return !(*this == other); }

    // "BorderStyle".
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 Inherited = -1;
    qint32 Width = 0;
    qint32 Style = 1;
    qint32 Position = 0;
    QColor Color = QColor(255, 255, 255);

private:
    void setBit(qint32 bit, bool inherited);
};

// The formatting of one paragraph. It owns its border, margins, drop caps and tabs.
class ParagraphStyle
{
public:
    // Bits of Inherited; the single-value setters use the first group, the whole-record
    // operations the bits they share with it.
    enum Bit : qint32 {
        AllLinesBit = 0x1,
        DropCapsBit = 0x4,
        TabsBit = 0x8,
        MarginsBit = 0x10,
        AlignBit = 0x20,
        LineSpaceBit = 0x40,
        FirstLineBit = 0x80,
        HyphenateBit = 0x100,
        KeepLineBit = 0x400,
        BorderBit = 0x1000,
        StartKeepLineBit = 0x2000,
        EndKeepLineBit = 0x4000,
    };
    enum Alignment : qint32 { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };
    enum LineSpacing : qint32 { Single = 0, OneAndHalf = 1, Double = 2, Multiple = 3, Exact = 4 };

    ParagraphStyle();
    ParagraphStyle(const ParagraphStyle &other);
    // Everything but the border.
    ParagraphStyle &operator=(const ParagraphStyle &other);
    ~ParagraphStyle();

    // Inherited and the border take no part.
    bool operator==(const ParagraphStyle &other) const;
    bool operator!=(const ParagraphStyle &other) const { return !(*this == other); }

    void merge(const ParagraphStyle *source, qint32 mask, qint32 dropCapsMask);
    // The style mask and the drop caps mask of the values that differ.
    std::pair<qint32, qint32> difference(const ParagraphStyle *other) const;

    void setAlign(qint32 value, bool inherited);
    void setLineSpace(qint32 value, bool inherited);
    void setLineSpaceType(qint32 value, bool inherited);
    void setFirstLine(qint32 value, bool inherited);
    void setHyphenate(bool value, bool inherited);
    void setKeepLine(bool value, bool inherited);
    void setAllLines(bool value, bool inherited);
    void setStartKeepLine(qint32 value, bool inherited);
    void setEndKeepLine(qint32 value, bool inherited);
    void setMargins(const Margins &value, bool inherited);
    void setTabStyle(const TabStyle &value, bool inherited);
    void setDropCapsStyle(const DropCapsStyle &value, bool inherited);
    void setBorderStyle(const BorderStyle &value, bool inherited);

    BorderStyle *border() const { return m_border.get(); }
    Margins *margins() const { return m_margins.get(); }
    DropCapsStyle *dropCaps() const { return m_dropCaps.get(); }
    TabStyle *tabs() const { return m_tabs.get(); }

    // "ParagraphStyle" with "Margins", "DropCapsStyle" and "TabStyle"; no border.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 Inherited = -1;
    qint32 Align = AlignLeft;
    qint32 LineSpace = 1;
    qint32 LineSpaceType = Single;
    qint32 FirstLine = 0; // negative: a hanging indent
    bool Hyphenate = true;
    bool KeepLine = false;
    bool AllLines = true;
    qint32 StartKeepLine = 1;
    qint32 EndKeepLine = 2;

private:
    void setBit(qint32 bit, bool inherited);
    void copyValues(const ParagraphStyle &other);

    std::unique_ptr<BorderStyle> m_border;
    std::unique_ptr<Margins> m_margins;
    std::unique_ptr<DropCapsStyle> m_dropCaps;
    std::unique_ptr<TabStyle> m_tabs;
};

#endif
