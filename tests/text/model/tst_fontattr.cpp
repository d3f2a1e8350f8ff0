/*
 * Checks how font attributes are written, read, compared and merged, together with the smaller
 * BaseAttr record. Two helpers carry values through XML: attributeValues() lists what was written,
 * readBack() returns a second record filled from it. The 16-bit Inherited mask marks values that
 * are not the record's own. A merge by mask clears the bits of the values taken, while a merge
 * with true as third argument is steered by the receiver's own mask.
 */
#include "text/model/fontattr.h"

#include "../../document/fills/xmlfixture.h"
#include "document/colorvalue.h"

#include <QTest>

namespace {

// Reads the written element back and lists its attribute values in order, without their names. If
// it cannot be opened the list is empty and the caller's comparison fails.
QStringList attributeValues(const CTXmlWriter &writer)
{
    CTOpen reader;
    if (!openWritten(reader, writer))
        return {};
    QStringList values;
    for (const auto &attribute : *reader.openElement())
        values << attribute->value();
    return values;
}

// A text that cannot be opened gives a default record, so the source must differ from the defaults
// for that to show.
FontAttr readBack(const FontAttr &source)
{
    CTXmlWriter writer;
    source.writeXml(&writer);
    CTOpen reader;
    FontAttr read;
    if (openWritten(reader, writer))
        read.readXml(&reader);
    return read;
}

} // namespace

class tst_FontAttr : public QObject
{
    Q_OBJECT
private slots:
    void defaultWrites();
    void roundTrip();
    void background_data();
    void background();
    void maskMerge_data();
    void maskMerge();
    void fullAndInheritedMerge();
    void equalityAndDifference();
    void baseAttr();
};

void tst_FontAttr::defaultWrites()
{
    CTXmlWriter writer;
    FontAttr().writeXml(&writer);
    // All 16 bits set make 65535: a new record inherits everything. The size is written with four
    // more numbers, apart from the family.
    QCOMPARE(attributeValues(writer),
             QStringList({"65535", "0", "0", "0", "0", "0", "0", "helvetica", "12,0,0,0,0", "0,0,0",
                          "0,0,0,33554431"}));
}

void tst_FontAttr::roundTrip()
{
    FontAttr a;
    a.Inherited = 0x1234;
    a.AShift = 7;
    a.Compress = -20;
    a.Script = 2;
    a.Cap = 1;
    // A comma and quotes show that the family is neither split as a list nor cut short by the
    // attribute's own quotes.
    a.family = QStringLiteral("times, \"x\"");
    a.pointSize = 200;
    a.italic = a.underline = a.strikeOut = true;
    a.weight = 63;
    a.color = QColor(1, 2, 3);
    a.background = QColor(10, 20, 30);
    const FontAttr read = readBack(a);
    QCOMPARE(read.Inherited, quint16(0x1234));
    QCOMPARE(read.family, a.family);
    QCOMPARE(read.weight, FontAttr::boldWeight);
    // The weight 63 comes back as boldWeight, so the expected copy is changed to match. Inherited
    // is checked separately because equality ignores it.
    FontAttr expected = a;
    expected.weight = FontAttr::boldWeight;
    QVERIFY(read == expected);
}

void tst_FontAttr::background_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("none");
    QTest::addColumn<QColor>("color");
    QTest::newRow("no background") << QStringLiteral("10,20,30,33554431") << true << QColor();
    QTest::newRow("a colour") << QStringLiteral("10,20,30,0") << false << QColor(10, 20, 30);
    QTest::newRow("pixel missing") << QStringLiteral("10,20,30") << false << QColor(10, 20, 30);
}

void tst_FontAttr::background()
{
    QFETCH(QString, text);
    QFETCH(bool, none);
    QFETCH(QColor, color);
    CTOpen reader;
    // Only BKColor varies between the rows. Its fourth part decides whether there is a background
    // at all; without that part the three others count as a colour.
    putElement(reader,
               {QStringLiteral("FontAttr"),
                {{"Inherited", "0"},
                 {"Type", "0"},
                 {"AShift", "0"},
                 {"DShift", "0"},
                 {"Compress", "0"},
                 {"Script", "0"},
                 {"Cap", "0"},
                 {"FontFamily", "helvetica"},
                 {"Font", "12,0,0,0,0"},
                 {"Color", "0,0,0"},
                 {"BKColor", text}},
                {}});
    FontAttr a;
    a.readXml(&reader);
    QCOMPARE(isNoColor(a.background), none);
    if (!none)
        QCOMPARE(a.background, color);
}

void tst_FontAttr::maskMerge_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("aShift");
    QTest::addColumn<int>("dShift");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("inherited");
    // The other record: AShift 4, DShift 6, 300 points, weight 63; this one DShift 3.
    QTest::newRow("raising drops the lowering") << 0x1 << 4 << 0 << 12 << 50 << 0xFFFE;
    QTest::newRow("lowering drops the raising") << 0x2 << 0 << 6 << 12 << 50 << 0xFFFD;
    QTest::newRow("both: the lowering wins") << 0x3 << 0 << 6 << 12 << 50 << 0xFFFC;
    QTest::newRow("size stops at 255") << 0x10 << 0 << 3 << 255 << 50 << 0xFFEF;
    QTest::newRow("weight above 50 is bold") << 0x40 << 0 << 3 << 12 << 75 << 0xFFBF;
    QTest::newRow("unused bit") << 0x1000 << 0 << 3 << 12 << 50 << 0xFFFF;
}

void tst_FontAttr::maskMerge()
{
    QFETCH(int, mask);
    FontAttr other;
    other.AShift = 4;
    other.DShift = 6;
    other.pointSize = 300;
    other.weight = 63;
    FontAttr a;
    a.DShift = 3;
    // Taking one shift clears the other: mask 0x1 brings AShift 4 and turns the record's own
    // DShift 3 into 0. Inherited loses only bits that name a value, so 0xFFFF becomes 0xFFFE for
    // 0x1 but stays whole for 0x1000.
    a.merge(&other, quint16(mask));
    QTEST(int(a.AShift), "aShift");
    QTEST(int(a.DShift), "dShift");
    QTEST(a.pointSize, "size");
    QTEST(a.weight, "weight");
    QTEST(int(a.Inherited), "inherited");
    // Merging from null changes nothing, so the mask must still be the one left by the merge
    // before.
    a.merge(nullptr, 0x1);
    QTEST(int(a.Inherited), "inherited");
}

void tst_FontAttr::fullAndInheritedMerge()
{
    FontAttr other;
    other.Inherited = 0;
    other.pointSize = 30;
    other.italic = true;
    other.color = Qt::red;
    FontAttr full;
    full.Inherited = 0;
    // Both records own all their values, yet after a merge with mask 0 the receiver counts
    // everything as inherited.
    full.merge(&other, 0);
    QVERIFY(full == other);
    QCOMPARE(full.Inherited, quint16(0xFFFF));

    // Only the values this record inherits come from the other; the mask plays no part.
    FontAttr inheriting;
    inheriting.Inherited = BaseAttr::SizeBit | BaseAttr::ColorBit;
    // Italic is named in the mask but not inherited by this record, so it stays off. Inherited
    // itself is left as it was.
    inheriting.merge(&other, BaseAttr::ItalicBit, true);
    QCOMPARE(inheriting.pointSize, 30);
    QCOMPARE(inheriting.color, QColor(Qt::red));
    QVERIFY(!inheriting.italic);
    QCOMPARE(inheriting.Inherited, quint16(BaseAttr::SizeBit | BaseAttr::ColorBit));
}

void tst_FontAttr::equalityAndDifference()
{
    FontAttr a;
    FontAttr b;
    b.Inherited = 0;
    QVERIFY(a == b);
    QCOMPARE(a.difference(&b), quint16(0));
    QCOMPARE(a.difference(nullptr), quint16(0));
    // Weights are compared by boldness alone: 63 differs from the default 50, while 40 does not.
    b.weight = 63;
    QVERIFY(a != b);
    QCOMPARE(a.difference(&b), quint16(BaseAttr::BoldBit));
    b.weight = 40; // still not bold
    QCOMPARE(a.difference(&b), quint16(0));
    b.family = QStringLiteral("times");
    b.background = QColor(1, 1, 1);
    b.Cap = 2;
    QCOMPARE(a.difference(&b),
             quint16(BaseAttr::FamilyBit | BaseAttr::BackgroundBit | BaseAttr::CapBit));
    // The copy takes every value but the kind.
    FontAttr c;
    c.Type = 1;
    c = b;
    QCOMPARE(int(c.Type), 1);
}

void tst_FontAttr::baseAttr()
{
    BaseAttr a;
    a.Inherited = 5;
    a.Type = 1;
    a.AShift = 2;
    a.DShift = 3;
    a.Compress = -4;
    CTXmlWriter writer;
    // The base record is written under its own element name, with five attributes and no font
    // values.
    a.writeXml(&writer);
    QCOMPARE(writer.lines(),
             QStringList({"<BaseAttr Inherited=\"5\" Type=\"1\" AShift=\"2\" DShift=\"3\" "
                          "Compress=\"-4\" />"}));
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    BaseAttr b;
    b.readXml(&reader);
    QCOMPARE(b.Compress, qint16(-4));
    QCOMPARE(int(b.Type), 1);
    QCOMPARE(int(b.DShift), 3);
}

QTEST_MAIN(tst_FontAttr)
#include "tst_fontattr.moc"
