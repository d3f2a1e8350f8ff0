#ifndef PARVANE_FONTATTR_H
#define PARVANE_FONTATTR_H

#include <QColor>
#include <QString>

#include <memory>

class CTOpen;
class CTXmlWriter;

// The five small values every run attribute starts with; also the head of an inline block.
class BaseAttr
{
public:
    // Bits of Inherited and of every character attribute mask.
    enum Bit : quint16 {
        AShiftBit = 0x1,
        DShiftBit = 0x2,
        CompressBit = 0x4,
        FamilyBit = 0x8,
        SizeBit = 0x10,
        ItalicBit = 0x20,
        BoldBit = 0x40,
        UnderlineBit = 0x80,
        StrikeOutBit = 0x100,
        ScriptBit = 0x200,
        CapBit = 0x400,
        ColorBit = 0x800,
        BackgroundBit = 0x2000,
    };
    enum Kind : quint8 { TextKind = 0, InlineKind = 1 };

    BaseAttr() = default;
    BaseAttr(const BaseAttr &) = default;
    BaseAttr &operator=(const BaseAttr &) = default;
    virtual ~BaseAttr() = default;

    // A new record of the same class with the same values.
    virtual std::unique_ptr<BaseAttr> clone() const;

    bool isInherited(quint16 bit) const { return (Inherited & bit) != 0; }

    // "BaseAttr" with its five values.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    quint16 Inherited = 0;
    quint8 Type = TextKind;
    quint8 AShift = 0;
    quint8 DShift = 0;
    qint16 Compress = 0;
};

// The character attributes of a run: font, colours, baseline shifts, spacing, script and
// capitals. The font is kept as its values, not as a toolkit font: only the run metrics turn
// them into one.
class FontAttr : public BaseAttr
{
public:
    static constexpr int normalWeight = 50;
    static constexpr int boldWeight = 75;
    // The sizes a run can be given; a size read outside them keeps the one the record had.
    static constexpr int minPointSize = 1;
    static constexpr int maxPointSize = 255;

    FontAttr();
    FontAttr(const FontAttr &other);
    // Every value but Type.
    FontAttr &operator=(const FontAttr &other);
    ~FontAttr() override = default;

    std::unique_ptr<BaseAttr> clone() const override;

    // Inherited takes no part.
    bool operator==(const FontAttr &other) const;
    bool operator!=(const FontAttr &other) const { return !(*this == other); }
    // Equal, with the same values inherited: runs that may be one. Runs whose values are only
    // equal stay apart, or a change of the style would reach one of them differently after a join.
    bool sameAs(const FontAttr &other) const
    {
        return *this == other && Inherited == other.Inherited;
    }

    // The mask bits of the values in which other differs; 0 for null.
    quint16 difference(const FontAttr *other) const;
    void merge(const FontAttr *other, quint16 mask, bool inherit = false);

    bool isBold() const { return weight > normalWeight; }

    // "FontAttr" with its eleven attributes.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    QString family = QStringLiteral("helvetica");
    int pointSize = 12;
    bool italic = false;
    int weight = normalWeight; // above 50 is bold
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(0, 0, 0);
    QColor background;
    qint32 Script = 0; // 0 normal, 1 lowered, 2 raised
    qint32 Cap = 0; // 0 as typed, 1 capitals, 2 small capitals
};

#endif
