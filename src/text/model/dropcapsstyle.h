#ifndef PARVANE_DROPCAPSSTYLE_H
#define PARVANE_DROPCAPSSTYLE_H

#include <QColor>
#include <QString>

class CTOpen;
class CTXmlWriter;

// The drop capital of a paragraph: how many characters, over how many lines, where, and in
// which font and colour.
class DropCapsStyle
{
public:
    enum Bit : qint32 {
        CharacterCountBit = 0x1,
        LineCountBit = 0x2,
        DistanceBit = 0x4,
        PositionBit = 0x8,
        VerticalPosBit = 0x10,
        FontNameBit = 0x20,
        ColorBit = 0x40,
    };
    enum Placement : qint32 { None = 0, Inside = 1, Outside = 2 };

    void setCharacterCount(qint32 value, bool inherited);
    void setLineCount(qint32 value, bool inherited);
    void setDistance(qint32 value, bool inherited);
    void setPosition(qint32 value, bool inherited);
    void setVerticalPos(qint32 value, bool inherited);
    void setFontName(const QString &value, bool inherited);
    void setColor(const QColor &value, bool inherited);

    bool isInherited(qint32 mask) const { return (Inherited & mask) != 0; }
    // "Transparent" gives the drop cap no colour of its own: it is drawn, and stored, in the
    // default colour, so that it neither vanishes from the page nor comes back otherwise.
    QColor paintColor() const;

    // CharacterCount and Inherited take no part.
    bool operator==(const DropCapsStyle &other) const;
    bool operator!=(const DropCapsStyle &other) const { return !(*this == other); }
    qint32 difference(const DropCapsStyle *other) const;
    void merge(const DropCapsStyle *source, qint32 mask);

    // "DropCapsStyle"; Distance is written before LineCount.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    qint32 Inherited = -1;
    qint32 CharacterCount = 0;
    qint32 LineCount = 2;
    qint32 Distance = 0;
    qint32 Position = None;
    qint32 VerticalPos = 0;
    QString FontName = QStringLiteral("helvetica");
    QColor Color = QColor(0, 0, 0);

private:
    void setBit(qint32 bit, bool inherited);
};

#endif
