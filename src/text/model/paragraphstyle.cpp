/*
 * Keeps the formatting values of a paragraph and its border and margins, copies and compares them,
 * and moves them to and from XML. The style and border setters store a value and record in
 * Inherited whether it comes from elsewhere (bit set) or is the record's own (bit clear).
 * difference() turns two records into a mask of the groups that differ, and merge() copies the
 * groups a mask names. The XML readers fetch attributes by index, so their numbers follow the
 * order in which the writers list them. A style's border stands apart: copying, comparing and
 * writing a style leave it out.
 */
#include "text/model/paragraphstyle.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/enumnames.h"
#include "text/model/tabstyle.h"

namespace {

// The index of a name is its LineSpacing value, so ce_MultiLine at 3 stands for Multiple. The
// names go into saved documents, so a new order or spelling would change how stored spacings read
// back.
const QStringList &lineSpacings()
{
    static const QStringList names {QStringLiteral("ce_SingleLine"),
                                    QStringLiteral("ce_OneAndHalfLine"),
                                    QStringLiteral("ce_DoubleLine"), QStringLiteral("ce_MultiLine"),
                                    QStringLiteral("ce_ExactLine")};
    return names;
}

// Sets or clears the given bit and leaves the rest alone: mask 0x60 with bit 0x20 and set false
// becomes 0x40.
void updateBit(qint32 &mask, qint32 bit, bool set)
{
    if (set)
        mask |= bit;
    else
        mask &= ~bit;
}

// Flags are saved as 1 or 0; the style's reader takes every number except 0 as true.
QString flagText(bool on) { return NumberText::fromInt(on ? 1 : 0); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Margins

void Margins::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    FillXml::writeEmpty(writer,
                        FillXml::element("Margins",
                                         {{"Left", fromInt(Left)},
                                          {"Right", fromInt(Right)},
                                          {"Top", fromInt(Top)},
                                          {"Bottom", fromInt(Bottom)}}));
}

void Margins::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    // Same order as the attributes in writeXml, because the loop below puts value i into field i.
    qint32 *fields[] = {&Left, &Right, &Top, &Bottom};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // ok tells a real 0 from text that is no number. A rejected value leaves only its own
        // field alone; the other margins are still read.
        const int value = NumberText::toInt(values.text(i), &ok);
        if (ok && value >= -maxMargin && value <= maxMargin)
            *fields[i] = value;
    }
}

// ---------------------------------------------------------------------------------------------
// BorderStyle

void BorderStyle::setBit(qint32 bit, bool inherited) { updateBit(Inherited, bit, inherited); }

// As in the other setters, the value is stored even when inherited is true; the flag only records
// where it came from.
void BorderStyle::setWidth(qint32 value, bool inherited)
{
    Width = value;
    setBit(WidthBit, inherited);
}

void BorderStyle::setStyle(qint32 value, bool inherited)
{
    Style = value;
    setBit(StyleBit, inherited);
}

void BorderStyle::setPosition(qint32 value, bool inherited)
{
    // 0 and 15 need their own case, since an exclusive or with 0 would change nothing and one with
    // 15 would invert all four sides. Other values toggle: sides 1 with value 3 become 2, and the
    // same call again brings back 1.
    if (value == 0 || value == 15)
        Position = value;
    else
        Position ^= value;
    setBit(PositionBit, inherited);
}

void BorderStyle::setColor(const QColor &value, bool inherited)
{
    Color = value;
    setBit(ColorBit, inherited);
}

// A mask of 0 means the whole record here, while difference() returns 0 when nothing differs. A
// caller that passes a difference on has to test it for 0 first, or everything is copied.
void BorderStyle::merge(const BorderStyle *source, qint32 mask)
{
    if (!source)
        return;
    if (mask == 0) {
        *this = *source;
        // The assignment brought the source's mask along; -1 sets every bit, so all values now
        // count as inherited.
        Inherited = -1;
        return;
    }
    if (mask & WidthBit)
        setWidth(source->Width, false);
    if (mask & StyleBit)
        setStyle(source->Style, false);
    if (mask & PositionBit)
        setPosition(source->Position, false);
    if (mask & ColorBit)
        setColor(source->Color, false);
}

// The result uses the Bit values that merge() takes. Without another record it is 0, the same as
// for equal borders.
qint32 BorderStyle::difference(const BorderStyle *other) const
{
    if (!other)
        return 0;
    qint32 mask = 0;
    updateBit(mask, WidthBit, Width != other->Width);
    updateBit(mask, StyleBit, Style != other->Style);
    updateBit(mask, PositionBit, Position != other->Position);
    updateBit(mask, ColorBit, Color != other->Color);
    return mask;
}

// Inherited is left out, so a border with its own values equals one that inherited the same
// values.
bool BorderStyle::operator==(const BorderStyle &other) const
{
    return Width == other.Width && Style == other.Style && Position == other.Position
            && Color == other.Color;
}

void BorderStyle::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    FillXml::writeEmpty(writer,
                        FillXml::element("BorderStyle",
                                         {{"Inherited", fromInt(Inherited)},
                                          {"Width", fromInt(Width)},
                                          {"Style", fromInt(Style)},
                                          {"Position", fromInt(Position)},
                                          {"Color", colorToRgbText(Color)}}));
}

void BorderStyle::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    Inherited = values.number(0);
    Width = values.number(1);
    Style = values.number(2);
    Position = values.number(3);
    // The color is a single attribute holding three numbers, so the second argument picks the part
    // within attribute 4.
    Color = colorFromRgb(values.field(4, 0), values.field(4, 1), values.field(4, 2));
}

// ---------------------------------------------------------------------------------------------
// ParagraphStyle

ParagraphStyle::ParagraphStyle()
    : m_border(std::make_unique<BorderStyle>()),
      m_margins(std::make_unique<Margins>()),
      m_dropCaps(std::make_unique<DropCapsStyle>()),
      m_tabs(std::make_unique<TabStyle>())
{ }

// The default constructor runs first because the assignment writes through the owned records,
// which must exist by then. The new border keeps its default values.
ParagraphStyle::ParagraphStyle(const ParagraphStyle &other) : ParagraphStyle() { *this = other; }

// Defined here, where DropCapsStyle and TabStyle are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
ParagraphStyle::~ParagraphStyle() = default;

ParagraphStyle &ParagraphStyle::operator=(const ParagraphStyle &other)
{
    if (this == &other)
        return *this;
    Inherited = other.Inherited;
    copyValues(other);
    return *this;
}

// Assigns into the owned records instead of replacing them, so pointers obtained from margins(),
// dropCaps() and tabs() stay valid. Inherited is left to the caller. A new field has to be added
// here and in operator==, and in merge() and difference() if it is to be carried over by mask.
void ParagraphStyle::copyValues(const ParagraphStyle &other)
{
    *m_margins = *other.m_margins;
    *m_dropCaps = *other.m_dropCaps;
    *m_tabs = *other.m_tabs;
    Align = other.Align;
    LineSpace = other.LineSpace;
    LineSpaceType = other.LineSpaceType;
    FirstLine = other.FirstLine;
    Hyphenate = other.Hyphenate;
    KeepLine = other.KeepLine;
    AllLines = other.AllLines;
    StartKeepLine = other.StartKeepLine;
    EndKeepLine = other.EndKeepLine;
}

// The owned records are compared by value; comparing the pointers would make every two styles
// differ, since each style allocates its own.
bool ParagraphStyle::operator==(const ParagraphStyle &other) const
{
    return Align == other.Align && LineSpace == other.LineSpace
            && LineSpaceType == other.LineSpaceType && FirstLine == other.FirstLine
            && Hyphenate == other.Hyphenate && KeepLine == other.KeepLine
            && AllLines == other.AllLines && StartKeepLine == other.StartKeepLine
            && EndKeepLine == other.EndKeepLine && *m_margins == *other.m_margins
            && *m_dropCaps == *other.m_dropCaps && *m_tabs == *other.m_tabs;
}

// The two masks are the pair difference() returns, the second one choosing among the drop caps
// values. As with the border, a mask of 0 takes over the whole style, so a result of "no
// difference" must not be passed on unchecked.
void ParagraphStyle::merge(const ParagraphStyle *source, qint32 mask, qint32 dropCapsMask)
{
    if (!source)
        return;
    if (mask == 0) {
        *this = *source;
        // Replaces the mask just copied from the source: after a whole copy every value counts as
        // inherited.
        Inherited = -1;
        return;
    }
    if (mask & DropCapsBit) {
        m_dropCaps->merge(source->m_dropCaps.get(), dropCapsMask);
        Inherited |= DropCapsBit;
    }
    if (mask & TabsBit)
        setTabStyle(*source->m_tabs, false);
    if (mask & MarginsBit)
        setMargins(*source->m_margins, false);
    if (mask & AlignBit)
        setAlign(source->Align, false);
    // One bit covers the amount and its type, because the amount has a meaning only together with
    // the type.
    if (mask & LineSpaceBit) {
        setLineSpace(source->LineSpace, false);
        setLineSpaceType(source->LineSpaceType, false);
    }
    if (mask & FirstLineBit)
        setFirstLine(source->FirstLine, false);
    if (mask & HyphenateBit)
        setHyphenate(source->Hyphenate, false);
    // KeepLineBit stands for four values here. Each setter clears a bit of its own, so afterwards
    // AllLinesBit, StartKeepLineBit and EndKeepLineBit are clear as well.
    if (mask & KeepLineBit) {
        setKeepLine(source->KeepLine, false);
        setAllLines(source->AllLines, false);
        setStartKeepLine(source->StartKeepLine, false);
        setEndKeepLine(source->EndKeepLine, false);
    }
}

// For example, styles that differ only in Align and StartKeepLine give 0x20 | 0x400 = 0x420 and a
// drop caps mask of 0. A null style gives two zeros, just as an equal one does.
std::pair<qint32, qint32> ParagraphStyle::difference(const ParagraphStyle *other) const
{
    if (!other)
        return {0, 0};
    const qint32 dropCapsMask = m_dropCaps->difference(other->m_dropCaps.get());
    qint32 mask = 0;
    // Any differing drop caps value raises this one bit; which values they are is told only by the
    // second mask.
    updateBit(mask, DropCapsBit, dropCapsMask != 0);
    updateBit(mask, TabsBit, *m_tabs != *other->m_tabs);
    updateBit(mask, MarginsBit, !(*m_margins == *other->m_margins));
    updateBit(mask, AlignBit, Align != other->Align);
    updateBit(mask, LineSpaceBit,
              LineSpace != other->LineSpace || LineSpaceType != other->LineSpaceType);
    updateBit(mask, FirstLineBit, FirstLine != other->FirstLine);
    updateBit(mask, HyphenateBit, Hyphenate != other->Hyphenate);
    // All four values are reported under KeepLineBit, the bit merge() tests for them. The separate
    // bits of AllLines, StartKeepLine and EndKeepLine never appear in the result.
    updateBit(mask, KeepLineBit,
              KeepLine != other->KeepLine || AllLines != other->AllLines
                      || StartKeepLine != other->StartKeepLine
                      || EndKeepLine != other->EndKeepLine);
    return {mask, dropCapsMask};
}

void ParagraphStyle::setBit(qint32 bit, bool inherited) { updateBit(Inherited, bit, inherited); }

void ParagraphStyle::setAlign(qint32 value, bool inherited)
{
    Align = value;
    setBit(AlignBit, inherited);
}

void ParagraphStyle::setLineSpace(qint32 value, bool inherited)
{
    LineSpace = value;
    setBit(LineSpaceBit, inherited);
}

// Shares LineSpaceBit with setLineSpace, so the later of the two calls decides whether the pair
// counts as inherited.
void ParagraphStyle::setLineSpaceType(qint32 value, bool inherited)
{
    LineSpaceType = value;
    setBit(LineSpaceBit, inherited);
}

void ParagraphStyle::setFirstLine(qint32 value, bool inherited)
{
    FirstLine = value;
    setBit(FirstLineBit, inherited);
}

void ParagraphStyle::setHyphenate(bool value, bool inherited)
{
    Hyphenate = value;
    setBit(HyphenateBit, inherited);
}

void ParagraphStyle::setKeepLine(bool value, bool inherited)
{
    KeepLine = value;
    setBit(KeepLineBit, inherited);
}

// This setter and the next two use bits of their own, apart from KeepLineBit, so Inherited can
// tell the four values apart.
void ParagraphStyle::setAllLines(bool value, bool inherited)
{
    AllLines = value;
    setBit(AllLinesBit, inherited);
}

void ParagraphStyle::setStartKeepLine(qint32 value, bool inherited)
{
    StartKeepLine = value;
    setBit(StartKeepLineBit, inherited);
}

void ParagraphStyle::setEndKeepLine(qint32 value, bool inherited)
{
    EndKeepLine = value;
    setBit(EndKeepLineBit, inherited);
}

// Copies into the record the style already owns, so the caller keeps its own. The limit maxMargin
// is not applied here, only when reading XML.
void ParagraphStyle::setMargins(const Margins &value, bool inherited)
{
    *m_margins = value;
    setBit(MarginsBit, inherited);
}

void ParagraphStyle::setTabStyle(const TabStyle &value, bool inherited)
{
    *m_tabs = value;
    setBit(TabsBit, inherited);
}

void ParagraphStyle::setDropCapsStyle(const DropCapsStyle &value, bool inherited)
{
    *m_dropCaps = value;
    setBit(DropCapsBit, inherited);
}

void ParagraphStyle::setBorderStyle(const BorderStyle &value, bool inherited)
{
    *m_border = value;
    setBit(BorderBit, inherited);
}

void ParagraphStyle::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    // The position of each attribute is the index readXml uses, so an attribute put in the middle
    // shifts all the numbers after it.
    auto element
            = FillXml::element("ParagraphStyle",
                               {{"Inherited", fromInt(Inherited)},
                                {"Align", EnumNames::name(EnumNames::alignments(), Align)},
                                {"LineSpaceType", EnumNames::name(lineSpacings(), LineSpaceType)},
                                {"LineSpace", fromInt(LineSpace)},
                                {"FirstLine", fromInt(FirstLine)},
                                {"Hyphenate", flagText(Hyphenate)},
                                {"KeepLine", flagText(KeepLine)},
                                {"AllLines", flagText(AllLines)},
                                {"StartKeepLine", fromInt(StartKeepLine)},
                                {"EndKeepLine", fromInt(EndKeepLine)}});
    writer->writeStartTag(writer->addElement(std::move(element)));
    // The child elements must be written between the start and the end tag to be nested in the
    // style.
    m_margins->writeXml(writer);
    m_dropCaps->writeXml(writer);
    m_tabs->writeXml(writer);
    writer->writeEndTag();
}

void ParagraphStyle::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    Inherited = values.number(0);
    // Alignment and line spacing are stored as names, unlike the numbers around them, and are
    // turned back into their index in the list.
    EnumNames::read(EnumNames::alignments(), values.text(1), &Align);
    EnumNames::read(lineSpacings(), values.text(2), &LineSpaceType);
    LineSpace = values.number(3);
    FirstLine = values.number(4);
    Hyphenate = values.number(5) != 0;
    KeepLine = values.number(6) != 0;
    AllLines = values.number(7) != 0;
    StartKeepLine = values.number(8);
    EndKeepLine = values.number(9);
    // Children are matched by name, so their order is free. A BorderStyle child is read although
    // writeXml writes none.
    reader->readChildElements([&](const QString &name) {
        if (name == QLatin1String("TabStyle"))
            m_tabs->readXml(reader);
        else if (name == QLatin1String("DropCapsStyle"))
            m_dropCaps->readXml(reader);
        else if (name == QLatin1String("Margins"))
            m_margins->readXml(reader);
        else if (name == QLatin1String("BorderStyle"))
            m_border->readXml(reader);
    });
}
