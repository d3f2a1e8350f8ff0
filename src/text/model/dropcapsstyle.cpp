/*
 * Keeps a paragraph's drop cap settings together with a bit mask, Inherited, that tells which of
 * them were taken over and which were set here. The setters store a value and update its bit in
 * one go; merge() with a mask copies fields through them, and difference() yields a mask of the
 * same bits. writeXml() and readXml() address the fields by position, so both must keep the same
 * order.
 */
#include "text/model/dropcapsstyle.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/freetext.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "text/model/enumnames.h"

namespace {

// The index in this list is the Placement value, so the order must follow the enum: index 1 is
// Inside.
const QStringList &placementNames()
{
    static const QStringList names {QStringLiteral("ce_DropCapNone"),
                                    QStringLiteral("ce_DropCapInside"),
                                    QStringLiteral("ce_DropCapOutside")};
    return names;
}

} // namespace

// A set bit means inherited, a cleared one set here. Starting from -1, where every bit is set,
// clearing LineCountBit (0x2) leaves -3.
void DropCapsStyle::setBit(qint32 bit, bool inherited)
{
    if (inherited)
        Inherited |= bit;
    else
        Inherited &= ~bit;
}

void DropCapsStyle::setCharacterCount(qint32 value, bool inherited)
{
    CharacterCount = value;
    setBit(CharacterCountBit, inherited);
}

void DropCapsStyle::setLineCount(qint32 value, bool inherited)
{
    LineCount = value;
    setBit(LineCountBit, inherited);
}

void DropCapsStyle::setDistance(qint32 value, bool inherited)
{
    Distance = value;
    setBit(DistanceBit, inherited);
}

void DropCapsStyle::setPosition(qint32 value, bool inherited)
{
    Position = value;
    setBit(PositionBit, inherited);
}

void DropCapsStyle::setVerticalPos(qint32 value, bool inherited)
{
    VerticalPos = value;
    setBit(VerticalPosBit, inherited);
}

void DropCapsStyle::setFontName(const QString &value, bool inherited)
{
    FontName = value;
    setBit(FontNameBit, inherited);
}

QColor DropCapsStyle::paintColor() const
{
    return isNoColor(Color) ? DropCapsStyle().Color : Color;
}

void DropCapsStyle::setColor(const QColor &value, bool inherited)
{
    Color = value;
    setBit(ColorBit, inherited);
}

bool DropCapsStyle::operator==(const DropCapsStyle &other) const
{
    return LineCount == other.LineCount && Distance == other.Distance && Position == other.Position
            && VerticalPos == other.VerticalPos && FontName == other.FontName
            && Color == other.Color;
}

// CharacterCount is not compared, so its bit is never in the result. Another line count plus
// another font name gives 0x2 | 0x20 = 0x22. Equal styles and a null other both give 0, which
// merge() takes as a request for everything, so test for 0 before passing it on.
qint32 DropCapsStyle::difference(const DropCapsStyle *other) const
{
    if (!other)
        return 0;
    qint32 mask = 0;
    if (LineCount != other->LineCount)
        mask |= LineCountBit;
    if (Distance != other->Distance)
        mask |= DistanceBit;
    if (Position != other->Position)
        mask |= PositionBit;
    if (VerticalPos != other->VerticalPos)
        mask |= VerticalPosBit;
    if (FontName != other->FontName)
        mask |= FontNameBit;
    if (Color != other->Color)
        mask |= ColorBit;
    return mask;
}

void DropCapsStyle::merge(const DropCapsStyle *source, qint32 mask)
{
    if (!source)
        return;
    if (mask == 0) {
        *this = *source;
        // The copy brought the source's mask along; -1 replaces it and marks every field as
        // inherited.
        Inherited = -1;
        return;
    }
    // Passing false clears the field's bit, so a merged field counts as set here even if the
    // source had inherited it.
    if (mask & CharacterCountBit)
        setCharacterCount(source->CharacterCount, false);
    if (mask & LineCountBit)
        setLineCount(source->LineCount, false);
    if (mask & DistanceBit)
        setDistance(source->Distance, false);
    if (mask & PositionBit)
        setPosition(source->Position, false);
    if (mask & VerticalPosBit)
        setVerticalPos(source->VerticalPos, false);
    if (mask & FontNameBit)
        setFontName(source->FontName, false);
    if (mask & ColorBit)
        setColor(source->Color, false);
}

void DropCapsStyle::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    // The r,g,b text cannot say "no colour": it is written as the default colour, not marked as
    // the paragraph's own.
    const qint32 storedInherited = isNoColor(Color) ? (Inherited | ColorBit) : Inherited;
    // With no colour and Inherited at -65, where just ColorBit is clear, -1 is stored next to the
    // default colour.
    FillXml::writeEmpty(writer,
                        FillXml::element("DropCapsStyle",
                                         {{"Inherited", fromInt(storedInherited)},
                                          {"CharacterCount", fromInt(CharacterCount)},
                                          {"Distance", fromInt(Distance)},
                                          {"LineCount", fromInt(LineCount)},
                                          {"Position", EnumNames::name(placementNames(), Position)},
                                          {"VerticalPos", fromInt(VerticalPos)},
                                          {"FontName", encodeAttributeText(FontName)},
                                          {"Color", colorToRgbText(paintColor())}}));
}

void DropCapsStyle::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    Inherited = values.number(0);
    CharacterCount = values.number(1);
    Distance = values.number(2);
    LineCount = values.number(3);
    // An unknown name leaves Position untouched, so a fresh object stays at None.
    EnumNames::read(placementNames(), values.text(4), &Position);
    VerticalPos = values.number(5);
    FontName = decodeAttributeText(values.text(6));
    Color = colorFromRgb(values.field(7, 0), values.field(7, 1), values.field(7, 2));
}
