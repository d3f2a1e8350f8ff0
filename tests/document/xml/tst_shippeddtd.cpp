/*
 * Round-trip tests that write a document through CTXmlWriter, open the file again with CTOpen and
 * compare what was read with what was written. A function from the table roundTripRows drives a
 * RoundTripBuilder, which sends each element to the writer and records the same element as a line
 * of text. readBack then walks the opened tree and produces lines of the same form, so the
 * comparison is one QCOMPARE of two string lists. Embedded files are also decoded and compared
 * byte for byte. A function in the table must close what it opens, because the builder does not
 * check the balance.
 */
#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"

#include "fixturefile.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Declares what the fixture rows write; rows of real object kinds use the shipped DTD.
const QByteArray fixtureDtd = "<!ELEMENT Document (Section | Text | Picture)*>\n"
                              "<!ATTLIST Document Version CDATA #REQUIRED Name CDATA #IMPLIED>\n"
                              "<!ELEMENT Section (Page*)>\n"
                              "<!ATTLIST Section ID CDATA #REQUIRED>\n"
                              "<!ELEMENT Page EMPTY>\n"
                              "<!ATTLIST Page ID CDATA #REQUIRED Width CDATA #IMPLIED\n"
                              "    Ratio CDATA #IMPLIED Count CDATA #IMPLIED>\n"
                              "<!ELEMENT Text (#PCDATA)>\n"
                              "<!ATTLIST Text ID CDATA #REQUIRED>\n"
                              "<!ELEMENT Picture (#PCDATA)>\n"
                              "<!ATTLIST Picture Name CDATA #REQUIRED>\n";

// Writes elements through the writer following the write protocol, and records what a reader
// must find: "Name a=1 b=2" per element and "| line" per text line, in pre-order.
class RoundTripBuilder
{
public:
    // Keeps references only, so the writer and the directory must be declared before the builder
    // and outlive it.
    RoundTripBuilder(CTXmlWriter &writer, const QTemporaryDir &dir) : m_writer(writer), m_dir(dir)
    { }

    // The entry lists the attributes in the order given, and readBack lists them in the order
    // read, so order matters as much as value. A Page with ID 3 and Width -5 is recorded as "Page
    // ID=3 Width=-5". The element stays open for children until a matching close().
    void open(const QString &name, const QList<CTXmlAttribute> &attributes = {})
    {
        auto element = std::make_unique<CTXmlElement>();
        element->setName(name);
        QString entry = name;
        for (const CTXmlAttribute &a : attributes) {
            // The element owns a copy, so the caller's list stays intact and can still be read for
            // the entry below.
            element->addAttribute(std::make_unique<CTXmlAttribute>(a));
            entry += QLatin1Char(' ') + a.name() + QLatin1Char('=') + a.value();
        }
        // The value is recorded as the attribute holds it, after a number has become text and
        // without any escaping. A row therefore checks that this text survives the file, not how
        // the number was formatted.
        expected << entry;
        m_writer.writeStartTag(m_writer.addElement(std::move(element)));
    }
    // Nothing is recorded here, and readBack passes over closing tags in the same way.
    void close() { m_writer.writeEndTag(); }

    // Text lines as the user typed them; they are escaped on the way out.
    void text(const QStringList &lines)
    {
        // The element gets no name: it stands for a run of text inside the element that is open
        // now.
        auto element = std::make_unique<CTXmlElement>();
        for (const QString &line : lines) {
            // The writer gets the escaped form while the expected list gets the typed form, so the
            // lists agree only if reading undoes exactly what escape() did.
            element->addText(CTXmlWriter::escape(line));
            expected << QStringLiteral("| ") + line;
        }
        // Text has no end tag, so up() takes the place of writeEndTag() and puts the writer back
        // in the enclosing element, ready for a sibling or for that element's own end tag.
        m_writer.writeStartTag(m_writer.addElement(std::move(element)));
        m_writer.up();
    }

    // Embeds a file of these bytes uuencoded, as a picture resource does.
    void embedFile(const QString &name, const QByteArray &bytes)
    {
        // uuencodeFile() reads from a path, so the bytes have to be on disk first.
        const QString path = writeFixture(m_dir, name, bytes);
        QStringList lines;
        // On failure QVERIFY leaves this function alone. The row's build function carries on, with
        // no text recorded and embedded still null, but the test is already marked as failed.
        QVERIFY(CTXmlWriter::uuencodeFile(path, lines));
        // Uuencoded lines can contain characters such as "<" and "&", so they take the same
        // escaped path as typed text and are recorded in the same way.
        text(lines);
        // One file per row: a second call would replace these bytes, while roundTrip() would still
        // join the text lines of both files for decoding. For the same reason a row that embeds a
        // file should contain no other text.
        embedded = bytes;
    }

    // Compared as a whole with the list from readBack, so a missing, extra or swapped line fails
    // the row.
    QStringList expected;
    // Stays null in rows without an embedded file, which is how roundTrip() knows whether there is
    // anything to decode.
    QByteArray embedded;

private:
    // Both are borrowed from the running test, which owns them.
    CTXmlWriter &m_writer;
    const QTemporaryDir &m_dir;
};

// Leaves Document open, so the caller needs one close() more than it has open() calls of its own.
void openDocument(RoundTripBuilder &b)
{
    b.open(QStringLiteral("Document"),
           {*CTXmlWriter::attribute(QStringLiteral("Version"), 1),
            *CTXmlWriter::attribute(QStringLiteral("Name"), QStringLiteral("Plan A"))});
}

// The reader completes a tag with declared attributes it lacks, so the rows give the optional ones
// too. Without Width, for example, a Page would come back with "Width=" added and no longer match
// the recorded entry.
void nestedElements(RoundTripBuilder &b)
{
    openDocument(b);
    b.open(QStringLiteral("Section"), {*CTXmlWriter::attribute(QStringLiteral("ID"), 2)});
    // Covers the number forms: negative, fractional and unsigned. 4000000000 lies above
    // 2147483647, the largest signed 32-bit value, so it must stay unsigned all the way to its
    // text.
    b.open(QStringLiteral("Page"),
           {*CTXmlWriter::attribute(QStringLiteral("ID"), 3),
            *CTXmlWriter::attribute(QStringLiteral("Width"), -5),
            *CTXmlWriter::attribute(QStringLiteral("Ratio"), 0.1),
            *CTXmlWriter::attribute(QStringLiteral("Count"), 4000000000u)});
    b.close();
    // Zero has to be written like any other number: an attribute dropped for being 0 would be
    // missing or empty when read back.
    b.open(QStringLiteral("Page"),
           {*CTXmlWriter::attribute(QStringLiteral("ID"), 4),
            *CTXmlWriter::attribute(QStringLiteral("Width"), 0),
            *CTXmlWriter::attribute(QStringLiteral("Ratio"), 123456789.0),
            *CTXmlWriter::attribute(QStringLiteral("Count"), 0u)});
    b.close();
    // Closes the first Section, so that the next one becomes its sibling and not its child.
    b.close();
    // A Section without children: an element with nothing inside must still come back, with its
    // attribute.
    b.open(QStringLiteral("Section"), {*CTXmlWriter::attribute(QStringLiteral("ID"), 5)});
    b.close();
    b.close();
}

// The ampersand itself has to be escaped. The typed characters "&#60;" must return as those five
// characters and not as "<", which works only if reading decodes once. The empty string must
// return as an empty line, recorded as "| ", and the last line must keep its leading tab and its
// Latin-1 letter.
void escapedText(RoundTripBuilder &b)
{
    openDocument(b);
    b.open(QStringLiteral("Text"), {*CTXmlWriter::attribute(QStringLiteral("ID"), 7)});
    b.text({QStringLiteral("a<b>c"), QStringLiteral("say \"hi\""),
            QStringLiteral("typed &#60; literally"), QStringLiteral("&#38; and & alone"), QString(),
            QString::fromLatin1("\tcaf\xe9")});
    b.close();
    b.close();
}

void embeddedFile(RoundTripBuilder &b)
{
    QByteArray bytes;
    // 37 is odd, so i * 37 % 256 does not repeat within 256 steps and the 100 bytes all differ; i
    // = 7 gives 259 % 256 = 3. With the usual 45 bytes to a uuencoded line they fill two lines and
    // leave 10 for a short third.
    for (int i = 0; i < 100; ++i)
        bytes += char(i * 37 % 256);
    openDocument(b);
    b.open(QStringLiteral("Picture"),
           {*CTXmlWriter::attribute(QStringLiteral("Name"), QStringLiteral("pic.bin"))});
    b.embedFile(QStringLiteral("pic.bin"), bytes);
    b.close();
    b.close();
}

// Keeps the order of the pairs, on which the expected entry depends. Callers append further
// attributes of other types after the integers.
QList<CTXmlAttribute> intAttributes(const QList<std::pair<const char *, int>> &values)
{
    QList<CTXmlAttribute> attributes;
    for (const auto &[name, value] : values)
        attributes << *CTXmlWriter::attribute(QString::fromLatin1(name), value);
    return attributes;
}

void outlineShapes(RoundTripBuilder &b)
{
    b.open(QStringLiteral("Shape"), intAttributes({{"cX", 59}, {"cY", 44}}));
    // The two nodes differ in nothing but their type, so the entries show whether the right value
    // came back in the right place.
    for (const QString &type : {QStringLiteral("Corner"), QStringLiteral("Symmetrical")}) {
        QList<CTXmlAttribute> node = intAttributes({{"X", 10},
                                                    {"Y", 20},
                                                    {"alphaX", 43},
                                                    {"alphaY", 20},
                                                    {"betaX", 10},
                                                    {"betaY", 36}});
        node << *CTXmlWriter::attribute(QStringLiteral("type"), type)
             << *CTXmlWriter::attribute(QStringLiteral("state"), 1);
        b.open(QStringLiteral("Node"), node);
        b.close();
    }
    b.close();
}

// Also used inside textBlock(), so a change here alters the expected lists of the document and
// table rows as well.
void rectShape(RoundTripBuilder &b)
{
    QList<CTXmlAttribute> rect = intAttributes({{"cX", 60},
                                                {"cY", 45},
                                                {"topLeftX", 10},
                                                {"topLeftY", 20},
                                                {"botRightX", 109},
                                                {"botRightY", 69}});
    rect << *CTXmlWriter::attribute(QStringLiteral("angle"), 0.5);
    b.open(QStringLiteral("RectShape"), rect);
    b.close();
}

// The three colours share one value, so their names alone tell them apart when read back. The
// function is used by itself and inside text blocks, art text and charts.
void patternFill(RoundTripBuilder &b)
{
    QList<CTXmlAttribute> pattern;
    for (const char *colour : {"col_Bkg", "col_PenF", "col_PenS"})
        pattern << *CTXmlWriter::attribute(QString::fromLatin1(colour), QStringLiteral("1,2,3"));
    pattern << intAttributes({{"Style", 22}, {"ThickF", 1}, {"ThickS", 2}, {"Width", 4}});
    b.open(QStringLiteral("Pattern"), pattern);
    b.close();
}

void gradientField(RoundTripBuilder &b)
{
    QList<CTXmlAttribute> field = intAttributes({{"ColumnField", 1}, {"RowField", 1}});
    field << *CTXmlWriter::attribute(QStringLiteral("NameField"), QStringLiteral("default"));
    b.open(QStringLiteral("GradientField"), field);
    // The cell mixes text and integer attributes, so the list is put together in steps to keep
    // them in one fixed order.
    QList<CTXmlAttribute> cell;
    cell << *CTXmlWriter::attribute(QStringLiteral("Rect"), QStringLiteral("200,50,180,180"))
         << *CTXmlWriter::attribute(QStringLiteral("Color_1"), QStringLiteral("255,255,255"))
         << *CTXmlWriter::attribute(QStringLiteral("Color_2"), QStringLiteral("0,0,0"))
         << intAttributes({{"Angle", 0}, {"Offset", 50}, {"Style", 0}, {"Width", 70}})
         << *CTXmlWriter::attribute(QStringLiteral("Point"), QStringLiteral("50,50"));
    b.open(QStringLiteral("Gradient"), cell);
    b.close();
    b.close();
}

void autoShape(RoundTripBuilder &b)
{
    b.open(QStringLiteral("AutoShape"), intAttributes({{"class", -2005}}));
    // X runs from 0 to 8 while the other values stay the same, so a lost or swapped node shows up
    // as a differing entry.
    for (int i = 0; i < 9; ++i) {
        QList<CTXmlAttribute> node = intAttributes(
                {{"X", i}, {"Y", 2}, {"alphaX", 3}, {"alphaY", 4}, {"betaX", 5}, {"betaY", 6}});
        node << *CTXmlWriter::attribute(QStringLiteral("type"), QStringLiteral("Corner"))
             << *CTXmlWriter::attribute(QStringLiteral("state"), 0);
        b.open(QStringLiteral("Node"), node);
        b.close();
    }
    b.close();
}

void guides(RoundTripBuilder &b)
{
    b.open(QStringLiteral("Guides"));
    // Two lines that differ only in Option, 1 and then 0, both with a negative position.
    for (int option : {1, 0}) {
        QList<CTXmlAttribute> line = intAttributes({{"Option", option}, {"Position", -40}});
        line << *CTXmlWriter::attribute(QStringLiteral("GuideColor"), QStringLiteral("0,0,255"));
        b.open(QStringLiteral("GuideLine"), line);
        b.close();
    }
    b.close();
}

// The counterpart of intAttributes() for values given as finished text. The spelling is then fixed
// by the row: "1.0000" has to come back with its zeros, which a number turned into text might
// lose.
QList<CTXmlAttribute> textAttributes(const QList<std::pair<const char *, const char *>> &values)
{
    QList<CTXmlAttribute> attributes;
    for (const auto &[name, value] : values)
        attributes << *CTXmlWriter::attribute(QLatin1String(name), QLatin1String(value));
    return attributes;
}

void fontAttr(RoundTripBuilder &b)
{
    b.open(QStringLiteral("FontAttr"),
           textAttributes({{"Inherited", "65534"},
                           {"Type", "0"},
                           {"AShift", "3"},
                           {"DShift", "0"},
                           {"Compress", "-2"},
                           {"Script", "2"},
                           {"Cap", "1"},
                           {"FontFamily", "helvetica"},
                           {"Font", "14,1,1,0,0"},
                           {"Color", "255,0,0"},
                           {"BKColor", "0,0,0,33554431"}}));
    b.close();
}

// Margins, DropCapsStyle, TabStyle and BorderStyle are siblings inside ParagraphStyle, and each is
// closed before the next is opened. TabStyle alone has a child of its own.
void paragraphStyle(RoundTripBuilder &b)
{
    b.open(QStringLiteral("ParagraphStyle"),
           textAttributes({{"Inherited", "-33"},
                           {"Align", "ce_AlignJustify"},
                           {"LineSpaceType", "ce_ExactLine"},
                           {"LineSpace", "16"},
                           {"FirstLine", "-10"},
                           {"Hyphenate", "1"},
                           {"KeepLine", "0"},
                           {"AllLines", "1"},
                           {"StartKeepLine", "1"},
                           {"EndKeepLine", "2"}}));
    b.open(QStringLiteral("Margins"),
           textAttributes({{"Left", "5"}, {"Right", "6"}, {"Top", "7"}, {"Bottom", "8"}}));
    b.close();
    b.open(QStringLiteral("DropCapsStyle"),
           textAttributes({{"Inherited", "-1"},
                           {"CharacterCount", "1"},
                           {"Distance", "4"},
                           {"LineCount", "3"},
                           {"Position", "ce_DropCapOutside"},
                           {"VerticalPos", "0"},
                           {"FontName", "times"},
                           {"Color", "0,0,255"}}));
    b.close();
    b.open(QStringLiteral("TabStyle"),
           textAttributes({{"Inherited", "0"},
                           {"DefaultSize", "50"},
                           {"DefTabPosition", "0"},
                           {"DefTabAlignment", "ce_AlignLeft"},
                           {"DefTabFillCharacter", "0"},
                           {"DefTabFillType", "1"},
                           {"DefTabLineType", "ce_NoLine"},
                           {"DefTabLinePosition", "ce_Horizontal"},
                           {"DefTabLineWidth", "0"}}));
    b.open(QStringLiteral("TabItem"),
           textAttributes({{"TabPosition", "120"},
                           {"TabAlignment", "ce_AlignCenter"},
                           {"TabFillCharacter", "46"},
                           {"TabFillType", "0"},
                           {"TabLineType", "ce_DashLine"},
                           {"TabLinePosition", "ce_Vertical"},
                           {"TabLineWidth", "3"}}));
    // The first call closes TabItem and the second TabStyle, so BorderStyle lands beside TabStyle.
    b.close();
    b.close();
    b.open(QStringLiteral("BorderStyle"),
           textAttributes({{"Inherited", "-1"},
                           {"Width", "1"},
                           {"Style", "1"},
                           {"Position", "15"},
                           {"Color", "1,2,3"}}));
    b.close();
    b.close();
}

// Nests deeper than the shape rows: the paragraph holds its style, then a Titbit with its font and
// its text, then the words. An element child and a text child thus stand side by side in one
// parent.
void textContainer(RoundTripBuilder &b)
{
    b.open(QStringLiteral("TextContainer"));
    b.open(QStringLiteral("Paragraph"),
           {*CTXmlWriter::attribute(QStringLiteral("TableID"), 0u),
            *CTXmlWriter::attribute(QStringLiteral("DropCapData"), QStringLiteral("1,1,0,"))});
    paragraphStyle(b);
    b.open(QStringLiteral("Titbit"), intAttributes({{"TitbitData", 9}}));
    fontAttr(b);
    // The second line ends in a carriage return that belongs to the text. readBack removes a
    // single character, the line feed, so the "\r" has to be there still.
    b.text({QStringLiteral("a <b>"), QStringLiteral("c\r")});
    b.close();
    // "0,1,0" appears twice, apart from each other, so equal elements must neither be merged nor
    // reordered.
    for (const char *data : {"1,4,0", "0,1,0", "-2,1,-2", "0,1,0", "-3,1,-3"}) {
        b.open(QStringLiteral("Word"),
               {*CTXmlWriter::attribute(QStringLiteral("WordData"), QLatin1String(data))});
        b.close();
    }
    b.close();
    b.close();
}

void pictureResource(RoundTripBuilder &b)
{
    QByteArray bytes;
    // 61 is odd, so the 70 bytes all differ; i = 5 gives 305 % 256 = 49. At the usual 45 bytes to
    // a line this makes one full line and one of 25.
    for (int i = 0; i < 70; ++i)
        bytes += char(i * 61 % 256);
    b.open(QStringLiteral("Resource"),
           {*CTXmlWriter::attribute(QStringLiteral("ID"), 12u),
            *CTXmlWriter::attribute(QStringLiteral("ImageAliasName"),
                                    QStringLiteral("Timage12_PNG"))});
    b.embedFile(QStringLiteral("Timage12_PNG"), bytes);
    b.close();
}

// The element name is a parameter because the same single attribute appears under ImageResource as
// well as under Picture.
void pictureReference(RoundTripBuilder &b, const QString &name)
{
    b.open(name,
           {*CTXmlWriter::attribute(QStringLiteral("ImageAliasName"),
                                    QStringLiteral("Timage3_BMP"))});
    b.close();
}

void border(RoundTripBuilder &b)
{
    QList<CTXmlAttribute> attributes = intAttributes({{"Width", 6}, {"Style", 3}});
    attributes << *CTXmlWriter::attribute(QStringLiteral("Color"), QStringLiteral("#ff0000"));
    b.open(QStringLiteral("Border"), attributes);
    b.close();
}

// Unlike the shape helpers, this one returns with TextBlock still open. The caller can then nest
// another block inside it, and must call close() for it in either case.
void textBlock(RoundTripBuilder &b, int id, int prev, int next, bool withText)
{
    QList<CTXmlAttribute> attributes
            = intAttributes({{"ID", id}, {"PrevID", prev}, {"NextID", next}, {"Flags", 10}});
    attributes << *CTXmlWriter::attribute(QStringLiteral("BkgColor"), QStringLiteral("#ffffff"));
    b.open(QStringLiteral("TextBlock"), attributes);
    rectShape(b);
    border(b);
    patternFill(b);
    if (withText)
        textContainer(b);
}

void documentTree(RoundTripBuilder &b)
{
    QList<CTXmlAttribute> document;
    // DocName holds references already. Attribute values are neither escaped by the builder nor
    // decoded by the parser, so "&#60;" is expected back as written, unlike in text.
    for (const auto &[name, value] : QList<std::pair<const char *, const char *>> {
                 {"Version", "1.05-00003"},
                 {"DocType", "TextDocument"},
                 {"DocName", "a &#60;b&#62; &#61; &#34;c&#34;"},
                 {"Column", "1"},
                 {"Row", "1"},
                 {"Arrange", "0"},
                 {"BorderColor", "#000000"},
                 {"BackgroundColor", "#ffffff"},
                 {"BackgroundColorType", "33554431"},
                 {"BlockCount", "2"}})
        document << *CTXmlWriter::attribute(QLatin1String(name), QLatin1String(value));
    b.open(QStringLiteral("Document"), document);
    QList<CTXmlAttribute> section = intAttributes({{"ID", 1}});
    section << *CTXmlWriter::attribute(QStringLiteral("PageSize"), QStringLiteral("Letter"))
            << *CTXmlWriter::attribute(QStringLiteral("Orientation"), QStringLiteral("Portrait"))
            << intAttributes({{"Width", 612}, {"Height", 792}, {"DoubleSided", 0}});
    b.open(QStringLiteral("Section"), section);
    b.open(QStringLiteral("Page"),
           intAttributes({{"ID", 2},
                          {"TopMargin", 38},
                          {"BottomMargin", 38},
                          {"LeftMargin", 38},
                          {"RightMargin", 38}}));
    // Block 3 is still open when block 4 is written, which makes 4 its child. The two calls after
    // it close 4 and then 3.
    textBlock(b, 3, 0, 5, true);
    textBlock(b, 4, 0, 0, true); // a child block
    b.close();
    b.close();
    // Block 5 follows block 3 on the same page, and the two name each other: 3 has NextID 5 and 5
    // has PrevID 3. The three calls below close the block, the Page and the Section, so the guides
    // become children of Document.
    textBlock(b, 5, 3, 0, false);
    b.close();
    b.close();
    b.close();
    guides(b);
    b.close();
}

// A paragraph anchoring a table of one part with two cells.
void tableManager(RoundTripBuilder &b)
{
    // Four levels are open once the block below is written: Paragraph, TableManager, Table and the
    // table's own TextBlock. That block is closed before the cells, so they become children of
    // Table.
    b.open(QStringLiteral("Paragraph"),
           textAttributes({{"TableID", "0"}, {"DropCapData", "1,1,0,"}}));
    b.open(QStringLiteral("TableManager"));
    b.open(QStringLiteral("Table"),
           textAttributes({{"Rows", "1"},
                           {"Columns", "2"},
                           {"Top", "0"},
                           {"Left", "0"},
                           {"Space", "0"},
                           {"Status", "0"},
                           {"AutoFit", "0"},
                           {"AutoUpdateFlags", "511"},
                           {"YScale", "1"},
                           {"XScale", "0.5,0.5"}}));
    textBlock(b, 7, 0, 0, true);
    b.close();
    for (const char *sides : {"1,1,0,1", "0,1,1,1"}) {
        b.open(QStringLiteral("Cell"),
               textAttributes({{"RealWidth", "50"},
                               {"RealHeight", "40"},
                               {"HeightBehavior", "0"},
                               {"Sides", sides}}));
        // Both cells hold a block with ID 8. The comparison lists IDs as plain text and looks
        // nothing up, so the repeated number does no harm. The first close() below ends the block,
        // the second the cell.
        textBlock(b, 8, 0, 0, true);
        b.close();
        b.close();
    }
    // Closes Table, TableManager and Paragraph, in that order.
    b.close();
    b.close();
    b.close();
}

void artText(RoundTripBuilder &b)
{
    // The writer puts a blank after "Flags", "Shadowx" and "Shadowy"; the parser drops it.
    b.open(QStringLiteral("ArtText"),
           textAttributes({{"widthArtText", "1"},
                           {"Distancex", "5"},
                           {"Flags", "0"},
                           {"Shadowx", "3"},
                           {"Shadowy", "3"},
                           {"Flag_Text", "0"},
                           {"Flag_Shadow", "1"},
                           {"Fontname", "DejaVu Sans"},
                           {"Filename", "DejaVuSans.ttf"},
                           {"StrArtText", "ArtText"},
                           {"Text", "0.52"},
                           {"Shadow", "0.52"},
                           {"PoinShadow", "4,5"},
                           {"ColText", "255,0,0"}}));
    // Patterns and gradients come in equal pairs: both of a pair must come back, and in this
    // order.
    patternFill(b);
    patternFill(b);
    gradientField(b);
    gradientField(b);
    pictureReference(b, QStringLiteral("ImageResource"));
    b.close();
}

// Several values are comma-separated lists with fractions and negative numbers, such as
// "1,2.5,0,-3". Each must survive as a single attribute value.
void chart(RoundTripBuilder &b)
{
    b.open(QStringLiteral("Chart"),
           textAttributes({{"row", "2"},
                           {"col", "2"},
                           {"type", "1"},
                           {"subtype", "4"},
                           {"Xangle", "0.348"},
                           {"Yangle", "0.348"},
                           {"Zangle", "0"},
                           {"Depth", "20"},
                           {"Width", "20"},
                           {"matrix", "1,2.5,0,-3"},
                           {"pen", "0,0,0,1,255,0,0,2"},
                           {"Struct", "5,0,0,0,1,0,0,0,0,0,0,1,0,1"},
                           {"FontFamily", "helvetica"},
                           {"Font", "10,0,0,0,0"}}));
    gradientField(b);
    patternFill(b);
    b.close();
}

void calendar(RoundTripBuilder &b)
{
    b.open(QStringLiteral("Calendar"),
           textAttributes({{"Init", "0"},
                           {"FontFamily", "helvetica"},
                           {"FontSize", "12,50,0,0"},
                           {"MonthFamily", "helvetica"},
                           {"MonthSize", "14,75,0,0"},
                           {"YearFamily", "helvetica"},
                           {"YearSize", "18,75,0,0"},
                           {"difMounthPos", "0,0,0,0"},
                           {"StartMonthPoz", "0,0,0,0"},
                           {"FirstDay", "0,1"},
                           {"Row", "1"},
                           {"Column", "1"},
                           {"PageCount", "1"},
                           {"CurrentDate", "2024,2,29"},
                           {"ToDate", "2024,3,1"},
                           {"LURD", "1,2,98,97"},
                           {"BackColor", "255,255,255"},
                           {"LastDayPen", "0,255,0,0"},
                           {"PenText", "1,0,0,0"},
                           {"PenMounth", "1,0,0,0"},
                           {"PenGrid", "1,0,0,0"},
                           {"PenMonth0", "1,0,0,0"},
                           {"PenYear", "1,0,0,0"},
                           {"Interv_WithPic", "4,2"},
                           {"bBackPic", "1"},
                           {"bGridLine", "1"},
                           {"bTile", "0"},
                           {"bStretch", "1"},
                           {"nStretch", "1.0000"},
                           {"dWizStretch", "0.5000"},
                           {"m_unIndexOfPage", "1"},
                           {"cPicPath", "2"},
                           {"PicInterval", "40"},
                           {"OneMounthSize", "93,95"},
                           {"bHorizWeek", "1"},
                           {"CalMoYear", "5,5,44,24,60,70,95,89"}}));
    b.open(QStringLiteral("ImageResource"), textAttributes({{"ImageAliasName", "Timage3_PNG"}}));
    b.close();
    b.close();
}

// The held function must close everything it opens, since the last close() here is meant for
// ObjectBlock. The parameter is a plain function pointer, so a lambda passed for it cannot capture
// anything.
void objectBlock(RoundTripBuilder &b, void (*held)(RoundTripBuilder &))
{
    b.open(QStringLiteral("ObjectBlock"),
           textAttributes(
                   {{"ID", "4"}, {"Flags", "2"}, {"Attach", "Stretch"}, {"BkgColor", "#ffffff"}}));
    outlineShapes(b);
    border(b);
    pictureReference(b, QStringLiteral("Picture"));
    held(b);
    b.close();
}

// A case is its name, its DTD and the function that writes it. As build is a plain function
// pointer, helpers that need more than the builder are wrapped in lambdas without captures.
struct RoundTripRow
{
    const char *name;
    bool shippedDtd; // otherwise the fixture DTD above
    void (*build)(RoundTripBuilder &);
};

// One line per case.
const RoundTripRow roundTripRows[] = {
        {"nested elements with attributes", false, nestedElements},
        {"escaped text", false, escapedText},
        {"embedded file", false, embeddedFile},
        {"outline shape with nodes", true, outlineShapes},
        {"rotated rectangle", true, rectShape},
        {"pattern fill", true, patternFill},
        {"gradient field", true, gradientField},
        {"auto-shape", true, autoShape},
        {"guides", true, guides},
        {"text container", true, textContainer},
        {"picture resource", true, pictureResource},
        {"held picture reference", true,
         [](RoundTripBuilder &b) { pictureReference(b, QStringLiteral("ImageResource")); }},
        {"picture fill reference", true,
         [](RoundTripBuilder &b) { pictureReference(b, QStringLiteral("Picture")); }},
        {"border", true, border},
        {"document with a section, a page and text blocks", true, documentTree},
        {"table manager with a table and its cells", true, tableManager},
        {"object block holding a picture", true,
         [](RoundTripBuilder &b) {
             // The inner lambda gets the builder as its own parameter c, because capturing b would
             // stop it from converting to a function pointer.
             objectBlock(b, [](RoundTripBuilder &c) {
                 pictureReference(c, QStringLiteral("ImageResource"));
             });
         }},
        {"object block holding art text", true,
         [](RoundTripBuilder &b) { objectBlock(b, artText); }},
        {"object block holding a chart", true, [](RoundTripBuilder &b) { objectBlock(b, chart); }},
        {"object block holding a calendar", true,
         [](RoundTripBuilder &b) { objectBlock(b, calendar); }},
};

// Walks the tree as the element readers do and lists it in the builder's form. Text lines lose
// the rest of the start tag's line (the first) and the indentation before the end tag (the last).
void readBack(CTOpen &open, QStringList &found, QStringList &textLines)
{
    // Works on the current item and ends with up(), so a caller finds its position unchanged after
    // the recursion. The first call starts at the top element, which is current after open().
    QString entry = CTOpen::name(open.current());
    // The list can be null; the entry is then the bare name, as for "Guides".
    if (const CTXmlAttributeList *attributes = open.openElement()) {
        for (const auto &a : *attributes)
            entry += QLatin1Char(' ') + a->name() + QLatin1Char('=') + a->value();
    }
    // Added before the children are visited, which gives the order in which the builder recorded
    // its open() calls.
    found << entry;
    const CTParserTreeItemList *children = open.children();
    for (int k = 0; children && k < int(children->size()); ++k) {
        // Makes the k-th child current, which the recursive call relies on: it takes its item from
        // open.current().
        open.child(k);
        const CTParserTreeItem *item = (*children)[size_t(k)].get();
        // Children come in three kinds: start tags are followed down, text is listed, and closing
        // tags match neither branch and are skipped.
        if (CTOpen::isElement(item) && CTOpen::isNotClosingTag(item)) {
            readBack(open, found, textLines);
        } else if (!CTOpen::isElement(item)) {
            const QStringList lines = CTOpen::text(item);
            // For the lines "a" and "b" the item holds four strings: the line feed after the start
            // tag, "a\n", "b\n" and the indentation. The loop takes indices 1 and 2. With fewer
            // than three strings it takes none, so text on the same line as its tags would not be
            // listed.
            for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
                QString line = lines[i];
                // Takes off the line feed that a file's lines keep; an empty line is just that
                // line feed and becomes an empty string.
                line.chop(1);
                found << QStringLiteral("| ") + line;
                // The bare line, without the "| " mark, is kept apart for the uudecoder.
                textLines << line;
            }
        }
    }
    open.up();
}

} // namespace

// The Qt Test class for the round trips. A data row carries an index into roundTripRows, since the
// table's function pointers are no plain column type.
class tst_ShippedDtd : public QObject
{
    Q_OBJECT
private slots:
    void shippedDtdLoads();
    void roundTrip_data();
    void roundTrip();
};

void tst_ShippedDtd::shippedDtdLoads()
{
    CTDtd dtd(true);
    // The macro must expand to a string literal, as QStringLiteral accepts nothing else. The DTD's
    // own messages are printed if loading fails.
    QVERIFY2(dtd.load(QStringLiteral(PARVANE_SHIPPED_DTD)), qPrintable(dtd.errors().join(u'\n')));
    // Checked separately, so that a load that succeeds but still lists errors also fails the test.
    QVERIFY(dtd.errors().isEmpty());
}

void tst_ShippedDtd::roundTrip_data()
{
    QTest::addColumn<int>("row");
    // The count comes from the table itself, so adding a line there is enough to add a case.
    for (int i = 0; i < int(std::size(roundTripRows)); ++i)
        QTest::newRow(roundTripRows[i].name) << i;
}

void tst_ShippedDtd::roundTrip()
{
    QFETCH(int, row);
    const RoundTripRow &r = roundTripRows[row];
    // A fresh directory for each row, so files of the same name from other rows cannot be picked
    // up. It is declared before the builder, which refers to it, and is removed when the function
    // returns.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    CTXmlWriter writer;
    RoundTripBuilder builder(writer, dir);
    // Fills the writer's tree and the expected list in one go; the file itself is written
    // afterwards.
    r.build(builder);
    const QString file = dir.filePath(QStringLiteral("roundtrip.xml"));
    QVERIFY(writer.writeFile(file));

    // The fixture DTD is written to the row's own directory, while the shipped one is read from
    // where the build points.
    const QString dtd = r.shippedDtd ? QStringLiteral(PARVANE_SHIPPED_DTD)
                                     : writeFixture(dir, QStringLiteral("fixture.dtd"), fixtureDtd);
    CTOpen open;
    QVERIFY2(open.open(file, dtd), qPrintable(open.parser()->errors().join(u'\n')));
    QStringList found;
    QStringList textLines;
    readBack(open, found, textLines);
    // Comes before the decoding, so a lost text line is reported as such and not as a difference
    // in the decoded bytes.
    QCOMPARE(found, builder.expected);

    if (!builder.embedded.isNull()) {
        // readBack removed the line feeds, and the decoder reads lines, so they are put back
        // between the lines and after the last one.
        QString encoded = textLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // The stream reads from the string itself, so encoded must stay alive and unchanged while
        // the decoder runs.
        QTextStream stream(&encoded, QIODevice::ReadOnly);
        const QString decoded = dir.filePath(QStringLiteral("decoded.bin"));
        QVERIFY(CTOpen::uudecodeToFile(&stream, decoded));
        QFile in(decoded);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), builder.embedded);
    }
}

// Supplies main(). The moc file has to be included below because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(tst_ShippedDtd)
#include "tst_shippeddtd.moc"
