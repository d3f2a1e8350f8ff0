/*
 * Exercises CTGuides on its own: its default settings, the refusal of a second guide at the same
 * place, and the XML it writes and reads. Written output is compared line by line as text. Reading
 * is tested both with a parsed copy of that output and with small element trees from the data
 * function. Guides are compared as plain CTGuideLine values, so a failed comparison is about
 * contents or order and not about pointers.
 */
#include "document/guides.h"

#include "document/xml/xmlparser.h"
#include "fills/xmlfixture.h"

#include <QTest>

namespace {

QStringList written(const CTGuides &guides)
{
    CTXmlWriter writer;
    guides.writeXml(&writer, true);
    return writer.lines();
}

// The list holds pointers, which would differ between two equal CTGuides objects. Copying the
// pointed-to values in list order lets QCOMPARE check contents, order and count at once.
QList<CTGuideLine> guideValues(const CTGuides &guides)
{
    QList<CTGuideLine> values;
    for (const auto &g : guides.guideList())
        values << *g;
    return values;
}

} // namespace

// QTest keeps data columns in QVariants, so both types must be known to the meta-type system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TestElement)
Q_DECLARE_METATYPE(CTGuideLine)

class tst_Guides : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void addGuideRefusesSamePlace();
    void writesGuideLines_data();
    void writesGuideLines();
    void roundTripThroughShippedDtd();
    void readsByPosition_data();
    void readsByPosition();
};

void tst_Guides::defaults()
{
    CTGuides guides;
    QVERIFY(guides.isEmpty());
    QCOMPARE(guides.defaultColor(), QColor(0, 0, 255));
    QVERIFY(guides.snap());
    QCOMPARE(guides.snappingDistance(), 15);
}

void tst_Guides::addGuideRefusesSamePlace()
{
    CTGuides guides;
    QVERIFY(guides.addGuide(1, 40, Qt::red));
    // Orientation and position alone decide whether a guide is a repeat; another colour does not
    // make it a new one.
    QVERIFY(!guides.addGuide(1, 40, Qt::green));
    // The same position across the other axis is another guide.
    QVERIFY(guides.addGuide(0, 40, Qt::green));
    // The refused call must leave no trace: two guides remain, and the first is still red, not
    // repainted green.
    QCOMPARE(guides.guideList().size(), size_t(2));
    QCOMPARE(guides.guideList()[0]->color, QColor(Qt::red));
}

void tst_Guides::writesGuideLines_data()
{
    QTest::addColumn<QList<CTGuideLine>>("guides");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << QList<CTGuideLine>()
                          << QStringList {QStringLiteral("<Guides>"), QStringLiteral("</Guides>")};
    // The expected lines pin the whole format: tab indent, attribute order and the colour as three
    // decimal numbers. The order matters beyond looks, because the reader takes attributes by
    // position, as readsByPosition shows.
    QTest::newRow("two") << QList<CTGuideLine> {{1, 120, QColor(0, 0, 255)},
                                                {0, -7, QColor(10, 200, 30)}}
                         << QStringList {
                                    QStringLiteral("<Guides>"),
                                    QStringLiteral("\t<GuideLine Option=\"1\" Position=\"120\" "
                                                   "GuideColor=\"0,0,255\" />"),
                                    QStringLiteral("\t<GuideLine Option=\"0\" Position=\"-7\" "
                                                   "GuideColor=\"10,200,30\" />"),
                                    QStringLiteral("</Guides>")};
}

void tst_Guides::writesGuideLines()
{
    QFETCH(QList<CTGuideLine>, guides);
    QFETCH(QStringList, lines);
    CTGuides g;
    // A row must not hold two guides with the same orientation and position: addGuide would refuse
    // the second and the test would stop here.
    for (const CTGuideLine &line : guides)
        QVERIFY(g.addGuide(line.orientation, line.position, line.color));
    QCOMPARE(written(g), lines);
}

void tst_Guides::roundTripThroughShippedDtd()
{
    CTGuides source;
    // The three guides cover both orientations and a positive, a zero and a negative position.
    // They are not sorted, so the comparison also shows that file order is kept.
    source.addGuide(1, 300, QColor(255, 0, 0));
    source.addGuide(0, 0, QColor(1, 2, 3));
    source.addGuide(1, -25, QColor(0, 0, 255));
    CTXmlWriter writer;
    source.writeXml(&writer, true);

    CTOpen reader;
    // If the written text does not parse, the parser's own messages, joined by line breaks, become
    // the failure message.
    QVERIFY2(openWritten(reader, writer), qPrintable(reader.parser()->errors().join(u'\n')));
    CTGuides read;
    read.readXml(&reader, true);
    QCOMPARE(guideValues(read), guideValues(source));
    // The cursor is back on the element, as the document reader expects.
    QCOMPARE(CTOpen::name(reader.current()), QStringLiteral("Guides"));
}

void tst_Guides::readsByPosition_data()
{
    QTest::addColumn<TestElement>("element");
    QTest::addColumn<QList<CTGuideLine>>("expected");
    // Builds a GuideLine element without children, its attributes in the order the writer uses:
    // Option, Position, GuideColor.
    const auto guideLine
            = [](const QString &option, const QString &position, const QString &colour) {
                  return TestElement {QStringLiteral("GuideLine"),
                                      {{QStringLiteral("Option"), option},
                                       {QStringLiteral("Position"), position},
                                       {QStringLiteral("GuideColor"), colour}},
                                      {}};
              };
    // Option "7" comes back as orientation 1, so a value other than 0 is not stored as it stands
    // in the file.
    QTest::newRow("any option but 0 is vertical")
            << TestElement {QStringLiteral("Guides"),
                            {},
                            {guideLine(QStringLiteral("7"), QStringLiteral("5"),
                                       QStringLiteral("1,2,3"))}}
            << QList<CTGuideLine> {{1, 5, QColor(1, 2, 3)}};
    // The first attribute gives the orientation, the second the position and the third the colour,
    // whatever they are called. Here GuideColor="0" is read as orientation 0, Option="9" as
    // position 9 and Position="4,5,6" as the colour.
    QTest::newRow("names are not read, positions are")
            << TestElement {QStringLiteral("Guides"),
                            {},
                            {TestElement {QStringLiteral("GuideLine"),
                                          {{QStringLiteral("GuideColor"), QStringLiteral("0")},
                                           {QStringLiteral("Option"), QStringLiteral("9")},
                                           {QStringLiteral("Position"), QStringLiteral("4,5,6")}},
                                          {}}}}
            << QList<CTGuideLine> {{0, 9, QColor(4, 5, 6)}};
    // Reading does not apply the check addGuide makes: two equal guides in a file both stay. The
    // unknown element between them adds nothing and does not end the reading.
    QTest::newRow("duplicates kept, other children skipped")
            << TestElement {QStringLiteral("Guides"),
                            {},
                            {guideLine(QStringLiteral("0"), QStringLiteral("8"),
                                       QStringLiteral("9,9,9")),
                             TestElement {QStringLiteral("Other"), {}, {}},
                             guideLine(QStringLiteral("0"), QStringLiteral("8"),
                                       QStringLiteral("9,9,9"))}}
            << QList<CTGuideLine> {{0, 8, QColor(9, 9, 9)}, {0, 8, QColor(9, 9, 9)}};
    // The only attribute, "x", is no number and gives orientation 0. The absent position gives 0
    // and the absent colour black, so a damaged element still yields a guide instead of being
    // dropped.
    QTest::newRow("missing and bad values read as 0")
            << TestElement {QStringLiteral("Guides"),
                            {},
                            {TestElement {QStringLiteral("GuideLine"),
                                          {{QStringLiteral("Option"), QStringLiteral("x")}},
                                          {}}}}
            << QList<CTGuideLine> {{0, 0, QColor(0, 0, 0)}};
}

void tst_Guides::readsByPosition()
{
    QFETCH(TestElement, element);
    QFETCH(QList<CTGuideLine>, expected);
    CTOpen reader;
    putElement(reader, element);
    CTGuides guides;
    guides.readXml(&reader, true);
    QCOMPARE(guideValues(guides), expected);
}

// The test class is defined in this source file, so the code moc generates for it has to be
// included after the class.
QTEST_MAIN(tst_Guides)
#include "tst_guides.moc"
