/*
 * Checks a paragraph style as a container: its own values and the margins, drop caps and tabs it
 * holds are written, read, merged and compared together. Handmade TestElement trees feed readXml()
 * with children in chosen orders, while other tests go through a CTXmlWriter. The border is the
 * exception: a paragraph style reads one but neither writes, merges nor compares it, so
 * BorderStyle is also tested alone. Merging and comparing carry a second mask for the values
 * inside the drop caps.
 */
#include "text/model/paragraphstyle.h"

#include "../../document/fills/xmlfixture.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/tabstyle.h"

#include <QTest>

// Needed to use the type as a test data column. The macro must stand at global scope and before
// the first such use.
Q_DECLARE_METATYPE(TestElement)

namespace {

// The values differ from the defaults, so an attribute that is not read shows. KeepLine is 7 to
// show that a number other than 1 is also read as true.
const QList<std::pair<QString, QString>> styleAttributes {
        {"Inherited", "0"},  {"Align", "ce_AlignRight"}, {"LineSpaceType", "ce_ExactLine"},
        {"LineSpace", "14"}, {"FirstLine", "-20"},       {"Hyphenate", "0"},
        {"KeepLine", "7"},   {"AllLines", "0"},          {"StartKeepLine", "3"},
        {"EndKeepLine", "4"}};

TestElement margins()
{
    return {QStringLiteral("Margins"),
            {{"Left", "1"}, {"Right", "2"}, {"Top", "3"}, {"Bottom", "4"}},
            {}};
}

TestElement dropCaps()
{
    return {QStringLiteral("DropCapsStyle"),
            {{"Inherited", "0"},
             {"CharacterCount", "1"},
             {"Distance", "5"},
             {"LineCount", "3"},
             {"Position", "ce_DropCapInside"},
             {"VerticalPos", "0"},
             {"FontName", "times"},
             {"Color", "0,0,255"}},
            {}};
}

TestElement tabs()
{
    return {QStringLiteral("TabStyle"),
            {{"Inherited", "0"},
             {"DefaultSize", "40"},
             {"DefTabPosition", "0"},
             {"DefTabAlignment", "ce_AlignLeft"},
             {"DefTabFillCharacter", "0"},
             {"DefTabFillType", "1"},
             {"DefTabLineType", "ce_NoLine"},
             {"DefTabLinePosition", "ce_Horizontal"},
             {"DefTabLineWidth", "0"}},
            {}};
}

TestElement border()
{
    return {QStringLiteral("BorderStyle"),
            {{"Inherited", "0"},
             {"Width", "2"},
             {"Style", "3"},
             {"Position", "15"},
             {"Color", "1,2,3"}},
            {}};
}

} // namespace

class tst_ParagraphStyle : public QObject
{
    Q_OBJECT
private slots:
    void writes();
    void roundTrip();
    void readsChildren_data();
    void readsChildren();
    void merge();
    void difference();
    void borderPosition_data();
    void borderPosition();
    void borderMerge();
};

void tst_ParagraphStyle::writes()
{
    ParagraphStyle style;
    style.setAlign(ParagraphStyle::AlignJustify, false);
    const QStringList lines = writtenLines(style);
    // Setting the alignment clears its bit, 0x20, and ~32 is -33. The other attributes hold their
    // defaults.
    QCOMPARE(lines.first(),
             QStringLiteral("<ParagraphStyle Inherited=\"-33\" Align=\"ce_AlignJustify\" "
                            "LineSpaceType=\"ce_SingleLine\" LineSpace=\"1\" FirstLine=\"0\" "
                            "Hyphenate=\"1\" KeepLine=\"0\" AllLines=\"1\" StartKeepLine=\"1\" "
                            "EndKeepLine=\"2\">"));
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].startsWith(QLatin1String("\t<Margins ")));
    QVERIFY(lines[2].startsWith(QLatin1String("\t<DropCapsStyle ")));
    QVERIFY(lines[3].startsWith(QLatin1String("\t<TabStyle ")));
    QCOMPARE(lines[4], QStringLiteral("</ParagraphStyle>"));
    // An alignment outside the known ones is written as an empty name; the attribute is not left
    // out.
    style.Align = 9;
    QVERIFY(writtenLines(style).first().contains(QLatin1String(" Align=\"\" ")));
}

void tst_ParagraphStyle::roundTrip()
{
    ParagraphStyle style;
    style.setLineSpaceType(ParagraphStyle::Multiple, false);
    style.setLineSpace(3, false);
    style.setFirstLine(-12, false);
    style.setKeepLine(true, false);
    style.setEndKeepLine(5, true);
    Margins m;
    m.Left = 10;
    m.Bottom = -4;
    style.setMargins(m, false);
    style.tabs()->addTab(90, 1, QChar(), 0, 0, 1, 0);
    style.dropCaps()->setLineCount(4, false);
    // This width does not reach the XML, yet the two styles compare equal, since equality passes
    // over the border.
    style.border()->setWidth(9, false);
    CTXmlWriter writer;
    style.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    ParagraphStyle read;
    read.readXml(&reader);
    QVERIFY(read == style);
    QCOMPARE(read.Inherited, style.Inherited);
    QCOMPARE(read.margins()->Bottom, -4);
    // No border is written.
    QCOMPARE(read.border()->Width, 0);
}

void tst_ParagraphStyle::readsChildren_data()
{
    QTest::addColumn<TestElement>("element");
    QTest::newRow("written order") << TestElement {QStringLiteral("ParagraphStyle"),
                                                   styleAttributes,
                                                   {margins(), dropCaps(), tabs(), border()}};
    // Children must be picked by name, not by place, and an unknown one stepped over without
    // losing those that follow.
    QTest::newRow("any order, others skipped") << TestElement {
            QStringLiteral("ParagraphStyle"),
            styleAttributes,
            {tabs(), border(), {QStringLiteral("Other"), {}, {}}, margins(), dropCaps()}};
}

void tst_ParagraphStyle::readsChildren()
{
    QFETCH(TestElement, element);
    CTOpen reader;
    putElement(reader, element);
    ParagraphStyle style;
    style.readXml(&reader);
    QCOMPARE(style.Align, 1);
    QCOMPARE(style.LineSpaceType, 4);
    QCOMPARE(style.LineSpace, 14);
    QCOMPARE(style.FirstLine, -20);
    QVERIFY(!style.Hyphenate);
    QVERIFY(style.KeepLine);
    QVERIFY(!style.AllLines);
    QCOMPARE(style.EndKeepLine, 4);
    QCOMPARE(style.margins()->Top, 3);
    QCOMPARE(style.dropCaps()->Position, 1);
    QCOMPARE(style.tabs()->DefaultSize, 40);
    QCOMPARE(style.border()->Position, 15);
    QCOMPARE(style.border()->Color, QColor(1, 2, 3));
    // After the children the reader must stand on the paragraph's own element again, so that a
    // caller can go on from there.
    QCOMPARE(CTOpen::name(reader.current()), QStringLiteral("ParagraphStyle"));
}

void tst_ParagraphStyle::merge()
{
    ParagraphStyle source;
    source.Inherited = 0x55;
    source.KeepLine = true;
    source.AllLines = false;
    source.StartKeepLine = 4;
    source.EndKeepLine = 6;
    source.Align = 2;
    source.dropCaps()->Position = 2;
    source.border()->Width = 3;

    ParagraphStyle keep;
    // A single mask bit brings over the four values on keeping lines as a group and clears the
    // inherited bits of them all. Align is not in the mask and stays 0.
    keep.merge(&source, ParagraphStyle::KeepLineBit, 0);
    QVERIFY(keep.KeepLine && !keep.AllLines);
    QCOMPARE(keep.StartKeepLine, 4);
    QCOMPARE(keep.EndKeepLine, 6);
    QCOMPARE(keep.Align, 0);
    QCOMPARE(keep.Inherited & (0x400 | 0x1 | 0x2000 | 0x4000), 0);

    ParagraphStyle caps;
    caps.Inherited = 0;
    // The third argument picks values inside the drop caps. Such a partial merge sets DropCapsBit
    // in the style's own mask, which began at 0, instead of clearing it.
    caps.merge(&source, ParagraphStyle::DropCapsBit, DropCapsStyle::PositionBit);
    QCOMPARE(caps.Inherited, int(ParagraphStyle::DropCapsBit));
    QCOMPARE(caps.dropCaps()->Position, 2);

    ParagraphStyle full;
    // Two masks of 0 take everything but the border. Inherited becomes -1 whatever the source
    // held, 0x55 here.
    full.merge(&source, 0, 0);
    QVERIFY(full == source);
    QCOMPARE(full.Inherited, -1);
    QCOMPARE(full.border()->Width, 0);
    full.merge(nullptr, 0, 0);
    QVERIFY(full == source);
}

void tst_ParagraphStyle::difference()
{
    ParagraphStyle a;
    ParagraphStyle b;
    b.StartKeepLine = 9;
    // The first number holds the style's own bits, the second those of the drop caps. A changed
    // StartKeepLine is reported as 0x400.
    QCOMPARE(a.difference(&b), std::make_pair(0x400, 0));
    ParagraphStyle c;
    c.border()->Width = 5;
    c.Inherited = 0;
    QCOMPARE(a.difference(&c), std::make_pair(0, 0));
    QVERIFY(a == c);
    c.dropCaps()->setDistance(4, false);
    c.tabs()->DefaultSize = 20;
    c.LineSpaceType = 2;
    // Drop caps, tabs and line spacing type each add a bit to the first number; the distance
    // inside the drop caps gives the 0x4 of the second.
    QCOMPARE(a.difference(&c), std::make_pair(0x4 | 0x8 | 0x40, 0x4));
    QCOMPARE(a.difference(nullptr), std::make_pair(0, 0));
}

void tst_ParagraphStyle::borderPosition_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("after");
    // A side is one bit and is toggled: 4 with 1 gives 5. The values 15 and 0 are set as they are,
    // where toggling would turn 6 into 9 or leave it at 6.
    QTest::newRow("a side toggles off") << 1 << 1 << 0;
    QTest::newRow("a side toggles on") << 4 << 1 << 5;
    QTest::newRow("15 sets all") << 6 << 15 << 15;
    QTest::newRow("0 clears") << 6 << 0 << 0;
}

void tst_ParagraphStyle::borderPosition()
{
    QFETCH(int, before);
    QFETCH(int, value);
    BorderStyle border;
    border.Position = before;
    border.setPosition(value, false);
    QTEST(border.Position, "after");
    QVERIFY(!border.isInherited(BorderStyle::PositionBit));
}

void tst_ParagraphStyle::borderMerge()
{
    BorderStyle source;
    source.Width = 4;
    source.Color = Qt::red;
    source.Position = 2;
    BorderStyle a;
    QCOMPARE(a.difference(&source),
             BorderStyle::WidthBit | BorderStyle::ColorBit | BorderStyle::PositionBit);
    // The mask leaves out the position, so it stays 0 and keeps its inherited bit, although
    // difference() reported it.
    a.merge(&source, BorderStyle::WidthBit | BorderStyle::ColorBit);
    QCOMPARE(a.Width, 4);
    QCOMPARE(a.Color, QColor(Qt::red));
    QCOMPARE(a.Position, 0);
    QCOMPARE(a.Inherited, ~(BorderStyle::WidthBit | BorderStyle::ColorBit));
    a.merge(&source, 0);
    QVERIFY(a == source);
    QCOMPARE(a.Inherited, -1);
    CTXmlWriter writer;
    a.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    BorderStyle read;
    read.readXml(&reader);
    QVERIFY(read == a);
}

QTEST_MAIN(tst_ParagraphStyle)
#include "tst_paragraphstyle.moc"
