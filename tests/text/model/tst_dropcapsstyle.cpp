/*
 * Checks that a drop caps style survives being written as XML and read back, and how comparing and
 * merging treat its values. Values go from setters or fields through writeXml() into a
 * CTXmlWriter, on to a CTOpen reader, and through readXml() into a second style. The Inherited
 * mask runs through it all: a set bit means the value is not the style's own.
 */
#include "text/model/dropcapsstyle.h"

#include "../../document/fills/xmlfixture.h"
#include "document/colorvalue.h"

#include <QTest>

class tst_DropCapsStyle : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReads();
    void color_data();
    void color();
    void equalityAndMerge();
    void noColorIsStoredAsNotItsOwn();
};

void tst_DropCapsStyle::writesAndReads()
{
    DropCapsStyle style;
    style.setPosition(DropCapsStyle::Outside, false);
    style.setCharacterCount(2, false);
    style.setDistance(7, false);
    style.setFontName(QStringLiteral("times"), false);
    CTXmlWriter writer;
    style.writeXml(&writer);
    // Inherited starts as -1 and loses one bit for each of the four setters: 1, 4, 8 and 32 make
    // 45, and ~45 is -46. LineCount was not set, so its default of 2 is written.
    QCOMPARE(writer.lines(),
             QStringList({"<DropCapsStyle Inherited=\"-46\" CharacterCount=\"2\" Distance=\"7\" "
                          "LineCount=\"2\" Position=\"ce_DropCapOutside\" VerticalPos=\"0\" "
                          "FontName=\"times\" Color=\"0,0,0\" />"}));
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    DropCapsStyle read;
    read.readXml(&reader);
    QCOMPARE(read.Position, 2);
    QCOMPARE(read.Distance, 7);
    QCOMPARE(read.LineCount, 2);
    QCOMPARE(read.CharacterCount, 2);
    QCOMPARE(read.Inherited, -46);
    QVERIFY(read == style);
}

void tst_DropCapsStyle::noColorIsStoredAsNotItsOwn()
{
    DropCapsStyle style;
    // No colour is painted as black and read back as 0,0,0, so only the inherited bit can tell it
    // from a chosen black.
    style.setColor(noColor(), false);
    QCOMPARE(style.paintColor(), QColor(0, 0, 0));
    CTXmlWriter writer;
    style.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    DropCapsStyle read;
    read.readXml(&reader);
    // Read back it is drawn as it was before the save, and is not taken for a chosen black.
    QVERIFY(read.isInherited(DropCapsStyle::ColorBit));
    QCOMPARE(read.paintColor(), style.paintColor());
    QCOMPARE(read.Color, QColor(0, 0, 0));
}

void tst_DropCapsStyle::color_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << "255,0,0" << QColor(255, 0, 0);
    QTest::newRow("one part") << "12" << QColor(12, 0, 0);
}

void tst_DropCapsStyle::color()
{
    QFETCH(QString, text);
    CTOpen reader;
    // Distance is no number and is read as 0, while the unknown Position name leaves the field as
    // it was, which is why it is set to 1 beforehand. Missing parts of a colour become 0.
    putElement(reader,
               {QStringLiteral("DropCapsStyle"),
                {{"Inherited", "-1"},
                 {"CharacterCount", "1"},
                 {"Distance", "x"},
                 {"LineCount", "3"},
                 {"Position", "ce_Somewhere"},
                 {"VerticalPos", "0"},
                 {"FontName", "a"},
                 {"Color", text}},
                {}});
    DropCapsStyle style;
    style.Position = 1;
    style.readXml(&reader);
    QTEST(style.Color, "color");
    QCOMPARE(style.Position, 1);
    QCOMPARE(style.Distance, 0);
}

void tst_DropCapsStyle::equalityAndMerge()
{
    DropCapsStyle a;
    DropCapsStyle b;
    // The character count takes no part in equality or in difference().
    b.CharacterCount = 3;
    QVERIFY(a == b);
    QCOMPARE(a.difference(&b), 0);
    QCOMPARE(a.difference(nullptr), 0);

    DropCapsStyle source;
    source.Position = 2;
    source.FontName = QStringLiteral("times");
    source.LineCount = 5;
    source.CharacterCount = 4;
    source.Inherited = 0;
    QCOMPARE(a.difference(&source),
             DropCapsStyle::PositionBit | DropCapsStyle::FontNameBit | DropCapsStyle::LineCountBit);
    // 0x28 names the position and the font name, so LineCount keeps its 2 and CharacterCount its
    // 0.
    a.merge(&source, 0x28);
    QCOMPARE(a.Position, 2);
    QCOMPARE(a.FontName, QStringLiteral("times"));
    QCOMPARE(a.LineCount, 2);
    QCOMPARE(a.CharacterCount, 0);
    QCOMPARE(a.Inherited, ~0x28);

    // A mask of 0 takes the remaining values too, even the character count that difference()
    // ignores, and marks everything as inherited.
    a.merge(&source, 0);
    QCOMPARE(a.LineCount, 5);
    QCOMPARE(a.CharacterCount, 4);
    QCOMPARE(a.Inherited, -1);
}

QTEST_MAIN(tst_DropCapsStyle)
#include "tst_dropcapsstyle.moc"
