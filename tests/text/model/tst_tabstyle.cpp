/*
 * Checks a list of tab stops: finding the next stop after a position, inserting, changing and
 * removing stops, copying and comparing styles, and reading and writing them as XML. Functions
 * ending in _data fill a table, and the test of the same name runs once per row and fetches its
 * columns by name. Searches record their result inside the style, so a test calls findNextTab or
 * selectTab first and then asks currentTab. The XML tests read into a fresh style, either from
 * what was just written or from an element built by hand.
 */
#include "text/model/tabstyle.h"

#include "../../document/fills/xmlfixture.h"

#include <QTest>

namespace {

// Lists the stops in index order, so one comparison checks both which stops exist and that they
// are sorted.
QList<int> positions(const TabStyle &tabs)
{
    QList<int> list;
    for (int i = 0; i < tabs.count(); ++i)
        list << tabs.tabAt(i).Position;
    return list;
}

} // namespace

class tst_TabStyle : public QObject
{
    Q_OBJECT
private slots:
    void findNextTab_data();
    void findNextTab();
    void addTab_data();
    void addTab();
    void editAndClear();
    void assignmentAndEquality();
    void roundTrip();
    void readsNames_data();
    void readsNames();
};

void tst_TabStyle::findNextTab_data()
{
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<int>("defaultSize");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("isDefault");
    // Without stops the result is the next multiple of the default size strictly after x: 99 gives
    // 100, but 100 gives 150. A negative x gives 50, not 0.
    QTest::newRow("0") << QList<int>() << 50 << 0 << 50 << true;
    QTest::newRow("99") << QList<int>() << 50 << 99 << 100 << true;
    QTest::newRow("100") << QList<int>() << 50 << 100 << 150 << true;
    QTest::newRow("-10") << QList<int>() << 50 << -10 << 50 << true;
    // A stop must also lie strictly after x, so 30 leads to 120. Past the last stop the multiples
    // count from 0, not from that stop: 120 gives 150, not 170.
    QTest::newRow("before a stop") << QList<int> {30, 120} << 50 << 29 << 30 << false;
    QTest::newRow("on a stop") << QList<int> {30, 120} << 50 << 30 << 120 << false;
    QTest::newRow("past the stops") << QList<int> {30, 120} << 50 << 120 << 150 << true;
    // A size below 1 only comes from an edited file: stops as if it were 50, no division by 0.
    QTest::newRow("size 0") << QList<int>() << 0 << 60 << 100 << true;
    QTest::newRow("size -7") << QList<int>() << -7 << 60 << 100 << true;
}

void tst_TabStyle::findNextTab()
{
    QFETCH(QList<int>, stops);
    QFETCH(int, defaultSize);
    QFETCH(int, x);
    QFETCH(int, position);
    QFETCH(bool, isDefault);
    TabStyle tabs;
    for (int stop : stops)
        tabs.addTab(stop, 0, QChar(), 0, 0, 0, 0);
    tabs.DefaultSize = defaultSize;
    // No stop is current until a search or a selection has been made.
    QVERIFY(!tabs.currentTab());
    tabs.findNextTab(x);
    QVERIFY(tabs.currentTab());
    QCOMPARE(tabs.currentTab()->Position, position);
    // Compares addresses, because a position such as 150 could belong to a stop of the list as
    // well as to the default one.
    QCOMPARE(tabs.currentTab() == &tabs.defaultTab(), isDefault);
}

void tst_TabStyle::addTab_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("between") << 80 << 1 << QList<int> {30, 80, 120};
    QTest::newRow("after") << 200 << 2 << QList<int> {30, 120, 200};
    QTest::newRow("before") << 10 << 0 << QList<int> {10, 30, 120};
    // A stop that is already there yields index -1 and the list does not grow.
    QTest::newRow("existing") << 120 << -1 << QList<int> {30, 120};
}

void tst_TabStyle::addTab()
{
    QFETCH(int, position);
    TabStyle tabs;
    tabs.addTab(30, 0, QChar(), 0, 0, 0, 0);
    tabs.addTab(120, 0, QChar(), 0, 0, 0, 0);
    QTEST(tabs.addTab(position, 2, QLatin1Char('.'), 1, 3, 1, 4), "index");
    QTEST(positions(tabs), "after");
    // The index is looked up by position because addTab returns -1 for an existing stop. The
    // checks below run for that row too, so adding at 120 again must overwrite the old stop's
    // values.
    const int i = int(positions(tabs).indexOf(position));
    const CTTabItem &tab = tabs.tabAt(i);
    QCOMPARE(tab.Alignment, 2);
    QCOMPARE(tab.FillCharacter, QLatin1Char('.'));
    QCOMPARE(tab.LineWidth, 4);
}

void tst_TabStyle::editAndClear()
{
    TabStyle tabs;
    tabs.addTab(30, 0, QChar(), 0, 0, 0, 0);
    tabs.addTab(120, 0, QChar(), 0, 0, 0, 0);
    // setTab finds its stop by position and fails at 121, where there is none; setTabAt takes an
    // index, and 2 is one past the last of the two stops.
    QVERIFY(tabs.setTab(120, 1, QChar(), 0, 2, 1, 0));
    QCOMPARE(tabs.tabAt(1).LineType, 2);
    QVERIFY(!tabs.setTab(121, 1, QChar(), 0, 2, 1, 0));
    QVERIFY(!tabs.setTabAt(2, 5, 0, QChar(), 0, 0, 0, 0));
    QVERIFY(tabs.setTabAt(0, 5, 0, QChar(), 0, 0, 0, 0));
    QCOMPARE(tabs.removeTab(77), -1);
    tabs.selectTab(1);
    QCOMPARE(tabs.currentTab()->Position, 120);
    // removeTab returns the index the stop had. The removed stop was the selected one, so the
    // selection must go with it.
    QCOMPARE(tabs.removeTab(120), 1);
    QVERIFY(!tabs.currentTab());
    // Only one stop is left, so index 3 selects nothing.
    tabs.selectTab(3);
    QVERIFY(!tabs.currentTab());
    tabs.DefaultSize = 72;
    tabs.clear();
    QCOMPARE(tabs.count(), 0);
    // Clearing resets the default size as well as the list.
    QCOMPARE(tabs.DefaultSize, 50);
}

void tst_TabStyle::assignmentAndEquality()
{
    TabStyle a;
    a.addTab(30, 1, QChar(), 0, 0, 0, 0);
    // The default stop now stands at 550, yet the copy's stands at 0 and both styles still compare
    // equal: it is scratch space for searches, not part of the value.
    a.findNextTab(500); // moves the default stop
    TabStyle b;
    QVERIFY(a != b);
    b = a;
    QVERIFY(a == b);
    QCOMPARE(b.defaultTab().Position, 0);
    const TabStyle c(a);
    QVERIFY(c == a);
    // A copy's default stop starts with every value 0.
    QCOMPARE(c.defaultTab().FillType, 0);
    QCOMPARE(TabStyle().defaultTab().FillType, 1);
}

void tst_TabStyle::roundTrip()
{
    TabStyle tabs;
    tabs.DefaultSize = 36;
    // Added in descending order, so the stop at 30 must be read back at index 0. The ellipsis lies
    // outside Latin-1 and must survive too.
    tabs.addTab(120, 1, QChar(0x2026), 1, 2, 1, 3);
    tabs.addTab(30, 2, QLatin1Char('-'), 0, 3, 0, 0);
    CTXmlWriter writer;
    tabs.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    TabStyle read;
    read.readXml(&reader);
    QVERIFY(read == tabs);
    QCOMPARE(read.tabAt(0).FillCharacter, QLatin1Char('-'));
    QCOMPARE(read.tabAt(1).FillCharacter, QChar(0x2026));

    CTXmlWriter empty;
    TabStyle().writeXml(&empty);
    QCOMPARE(empty.lines().size(), 1);
    QVERIFY(empty.lines().first().endsWith(QLatin1String(" />")));
}

void tst_TabStyle::readsNames_data()
{
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("lineType");
    QTest::addColumn<QString>("linePosition");
    QTest::addColumn<QList<int>>("expected"); // alignment, line type, line position, width
    // An unknown name leaves the default stop's own values, 0, 0 and 1, while the width beside
    // them is still read as 3.
    QTest::newRow("names") << "ce_AlignCenter"
                           << "ce_DashLine"
                           << "ce_Vertical" << QList<int> {2, 3, 0, 3};
    QTest::newRow("unknown names keep the values") << "ce_AlignJustify"
                                                   << "dash"
                                                   << "" << QList<int> {0, 0, 1, 3};
}

void tst_TabStyle::readsNames()
{
    QFETCH(QString, alignment);
    QFETCH(QString, lineType);
    QFETCH(QString, linePosition);
    QFETCH(QList<int>, expected);
    CTOpen reader;
    putElement(reader,
               {QStringLiteral("TabStyle"),
                {{"Inherited", "0"},
                 {"DefaultSize", "0"},
                 {"DefTabPosition", "0"},
                 {"DefTabAlignment", alignment},
                 {"DefTabFillCharacter", "0"},
                 {"DefTabFillType", "1"},
                 {"DefTabLineType", lineType},
                 {"DefTabLinePosition", linePosition},
                 {"DefTabLineWidth", "3"}},
                {{QStringLiteral("TabItem"),
                  {{"TabPosition", "40"},
                   {"TabAlignment", alignment},
                   {"TabFillCharacter", "46"},
                   {"TabFillType", "0"},
                   {"TabLineType", lineType},
                   {"TabLinePosition", linePosition},
                   {"TabLineWidth", "3"}},
                  {}}}});
    TabStyle tabs;
    tabs.readXml(&reader);
    const CTTabItem &d = tabs.defaultTab();
    QCOMPARE(QList<int>({d.Alignment, d.LineType, d.LinePosition, d.LineWidth}), expected);
    // The size is kept as read; the fallback to 50 belongs to the search alone.
    QCOMPARE(tabs.DefaultSize, 0);
    QCOMPARE(tabs.count(), 1);
    const CTTabItem &t = tabs.tabAt(0);
    // A new stop starts at 0: an unknown line position reads as vertical.
    QCOMPARE(t.LinePosition, linePosition.isEmpty() ? 0 : expected[2]);
    // Fill characters are stored as decimal codes, and 46 is the full stop.
    QCOMPARE(t.FillCharacter, QLatin1Char('.'));
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(tst_TabStyle)
#include "tst_tabstyle.moc"
