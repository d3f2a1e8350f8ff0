/*
 * Holds character formatting as a set of fields plus a bit mask, Inherited, in which a set bit
 * means that the field is taken over from elsewhere and a cleared one that it was set here.
 * merge() uses that mask in two directions: it either refreshes the inherited fields from another
 * record, or imposes chosen fields and marks them as set here. difference() yields a mask of the
 * same bits. writeXml() and readXml() address the attributes by position, so a field added to one
 * must take the same place in the other.
 */
#include "text/model/fontattr.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/freetext.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmltext.h"

#include <algorithm>

namespace {

// Merging by field knows two weights: whatever lies above normalWeight becomes boldWeight, the
// rest normalWeight. Plain assignment carries the exact weight over.
int boldWeightOf(int weight)
{
    return weight > FontAttr::normalWeight ? FontAttr::boldWeight : FontAttr::normalWeight;
}

int flag(bool on) { return on ? 1 : 0; }

} // namespace

std::unique_ptr<BaseAttr> BaseAttr::clone() const { return std::make_unique<BaseAttr>(*this); }

void BaseAttr::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    FillXml::writeEmpty(writer,
                        FillXml::element("BaseAttr",
                                         {{"Inherited", fromInt(Inherited)},
                                          {"Type", fromInt(Type)},
                                          {"AShift", fromInt(AShift)},
                                          {"DShift", fromInt(DShift)},
                                          {"Compress", fromInt(Compress)}}));
}

void BaseAttr::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    // The casts keep only the low bits: an AShift of 300 would come back as 44.
    Inherited = quint16(values.number(0));
    Type = quint8(values.number(1));
    AShift = quint8(values.number(2));
    DShift = quint8(values.number(3));
    Compress = qint16(values.number(4));
}

FontAttr::FontAttr() : background(noColor()) { Inherited = 0xFFFF; }

FontAttr::FontAttr(const FontAttr &other) : BaseAttr()
{
    // Assignment leaves Type alone, so a copy constructed from a record of Type 3 has Type 0 and,
    // as operator== compares Type, is not equal to its source. Use clone() where Type has to
    // survive.
    Type = 0;
    *this = other;
}

// Inherited travels along with the values, while the target keeps its own Type. A new field must
// be listed here, or copies, clone() and a merge with mask 0 lose it.
FontAttr &FontAttr::operator=(const FontAttr &other)
{
    family = other.family;
    pointSize = other.pointSize;
    italic = other.italic;
    weight = other.weight;
    underline = other.underline;
    strikeOut = other.strikeOut;
    color = other.color;
    background = other.background;
    Script = other.Script;
    Cap = other.Cap;
    AShift = other.AShift;
    DShift = other.DShift;
    Compress = other.Compress;
    Inherited = other.Inherited;
    return *this;
}

std::unique_ptr<BaseAttr> FontAttr::clone() const
{
    auto copy = std::make_unique<FontAttr>(*this);
    // Puts back what the copy constructor has just reset to 0.
    copy->Type = Type;
    return copy;
}

// Inherited takes no part, so records with the same values are equal even when one inherits them
// and the other does not. Type and the exact weight do count, unlike in difference().
bool FontAttr::operator==(const FontAttr &other) const
{
    return family == other.family && pointSize == other.pointSize && italic == other.italic
            && weight == other.weight && underline == other.underline
            && strikeOut == other.strikeOut && color == other.color
            && background == other.background && AShift == other.AShift && DShift == other.DShift
            && Compress == other.Compress && Type == other.Type && Script == other.Script
            && Cap == other.Cap;
}

quint16 FontAttr::difference(const FontAttr *other) const
{
    // No other record gives 0, just as no difference does. merge() without inherit reads 0 as all
    // fields, so a caller has to test for it first.
    if (!other)
        return 0;
    quint16 mask = 0;
    const auto differs = [&mask](bool differ, quint16 bit) {
        if (differ)
            mask |= bit;
    };
    differs(AShift != other->AShift, AShiftBit);
    differs(DShift != other->DShift, DShiftBit);
    differs(Compress != other->Compress, CompressBit);
    differs(family != other->family, FamilyBit);
    differs(pointSize != other->pointSize, SizeBit);
    differs(italic != other->italic, ItalicBit);
    // Boldness is compared rather than the number, so two weights for which isBold() answers alike
    // set no bit.
    differs(isBold() != other->isBold(), BoldBit);
    differs(underline != other->underline, UnderlineBit);
    differs(strikeOut != other->strikeOut, StrikeOutBit);
    differs(Script != other->Script, ScriptBit);
    differs(Cap != other->Cap, CapBit);
    differs(color != other->color, ColorBit);
    differs(background != other->background, BackgroundBit);
    return mask;
}

void FontAttr::merge(const FontAttr *other, quint16 mask, bool inherit)
{
    if (!other)
        return;
    // Only fields whose bit is set in Inherited are refreshed; values set here stay, and mask is
    // ignored. Inherited itself does not change, so the same refresh can be repeated whenever the
    // other record changes.
    if (inherit) {
        const quint16 from = Inherited;
        const auto take = [from](quint16 bit) { return (from & bit) != 0; };
        if (take(AShiftBit))
            AShift = other->AShift;
        if (take(DShiftBit))
            DShift = other->DShift;
        if (take(CompressBit))
            Compress = other->Compress;
        if (take(FamilyBit))
            family = other->family;
        if (take(SizeBit))
            pointSize = other->pointSize;
        if (take(ItalicBit))
            italic = other->italic;
        if (take(BoldBit))
            weight = boldWeightOf(other->weight);
        if (take(UnderlineBit))
            underline = other->underline;
        if (take(StrikeOutBit))
            strikeOut = other->strikeOut;
        if (take(ScriptBit))
            Script = other->Script;
        if (take(CapBit))
            Cap = other->Cap;
        if (take(ColorBit))
            color = other->color;
        if (take(BackgroundBit))
            background = other->background;
        return;
    }
    if (mask == 0) {
        *this = *other;
        // The assignment copied the other record's mask as well. Overwriting it makes every field
        // count as inherited, so a later merge with inherit refreshes them all.
        Inherited = 0xFFFF;
        return;
    }
    // Tests and claims a field in one call: when the bit is in the mask, it is also cleared in
    // Inherited. With Inherited at 0xFFFF, a bit of 0x4 leaves 0xFFFB. The cast brings the int
    // that ~ yields back to 16 bits.
    const auto own = [this, mask](quint16 bit) {
        if (!(mask & bit))
            return false;
        Inherited &= quint16(~bit);
        return true;
    };
    // A run is raised or lowered, never both.
    if (own(AShiftBit)) {
        AShift = other->AShift;
        DShift = 0;
    }
    if (own(DShiftBit)) {
        DShift = other->DShift;
        AShift = 0;
    }
    if (own(CompressBit))
        Compress = other->Compress;
    if (own(FamilyBit))
        family = other->family;
    // The size is an 8-bit value here; a larger one stops at the top rather than wrapping.
    if (own(SizeBit))
        pointSize = std::clamp(other->pointSize, 0, 255);
    if (own(ItalicBit))
        italic = other->italic;
    if (own(BoldBit))
        weight = boldWeightOf(other->weight);
    if (own(UnderlineBit))
        underline = other->underline;
    if (own(StrikeOutBit))
        strikeOut = other->strikeOut;
    if (own(ScriptBit))
        Script = other->Script;
    if (own(CapBit))
        Cap = other->Cap;
    if (own(ColorBit))
        color = other->color;
    if (own(BackgroundBit))
        background = other->background;
}

void FontAttr::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    const QChar comma = QLatin1Char(',');
    // The order is size, italic, bold, underline, strike-out: 12 point bold italic gives
    // 12,1,1,0,0. Bold is stored as a flag, so reading restores boldWeight or normalWeight and not
    // the exact number.
    const QString font = fromInt(pointSize) + comma + fromInt(flag(italic)) + comma
            + fromInt(flag(isBold())) + comma + fromInt(flag(underline)) + comma
            + fromInt(flag(strikeOut));
    // Three components cannot express "no colour", so the pixel value follows as a fourth number.
    // readXml() looks at that one first and ignores the components when it equals noColorPixel.
    const QString backgroundText = fromInt(background.red()) + comma + fromInt(background.green())
            + comma + fromInt(background.blue()) + comma
            + NumberText::fromUInt(colorToPixel(background));
    FillXml::writeEmpty(writer,
                        FillXml::element("FontAttr",
                                         {{"Inherited", fromInt(Inherited)},
                                          {"Type", fromInt(Type)},
                                          {"AShift", fromInt(AShift)},
                                          {"DShift", fromInt(DShift)},
                                          {"Compress", fromInt(Compress)},
                                          {"Script", fromInt(Script)},
                                          {"Cap", fromInt(Cap)},
                                          {"FontFamily", encodeAttributeText(family)},
                                          {"Font", font},
                                          {"Color", colorToRgbText(color)},
                                          {"BKColor", backgroundText}}));
}

void FontAttr::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    Inherited = quint16(NumberText::toUInt(values.text(0)));
    Type = quint8(NumberText::toUInt(values.text(1)));
    AShift = quint8(NumberText::toUInt(values.text(2)));
    DShift = quint8(NumberText::toUInt(values.text(3)));
    Compress = qint16(values.number(4));
    Script = values.number(5);
    Cap = values.number(6);
    family = decodeAttributeText(values.text(7));
    bool ok = false;
    // A size that does not parse or lies outside minPointSize to maxPointSize leaves pointSize as
    // it was, so a fresh record keeps its default.
    const int size = NumberText::toInt(fieldViewAt(values.text(8), 0, QLatin1Char(','), 1), &ok);
    if (ok && size >= minPointSize && size <= maxPointSize)
        pointSize = size;
    italic = values.field(8, 1) != 0;
    weight = values.field(8, 2) != 0 ? boldWeight : normalWeight;
    underline = values.field(8, 3) != 0;
    strikeOut = values.field(8, 4) != 0;
    color = colorFromRgb(values.field(9, 0), values.field(9, 1), values.field(9, 2));
    const QString bk = values.text(10);
    if (NumberText::toUInt(fieldViewAt(bk, 3, QLatin1Char(','), 1)) == noColorPixel)
        background = noColor();
    else
        background = colorFromRgb(values.field(10, 0), values.field(10, 1), values.field(10, 2));
}
