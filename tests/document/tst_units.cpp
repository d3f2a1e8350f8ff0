/*
 * Checks the unit conversions, page formats and display names of document/units.h with Qt Test.
 * Slots ending in _data build rows of inputs and expected results, and the slot of the same name
 * without that ending runs once for each row. Units and formats are plain int indices, so the rows
 * pin the values and their positions alike. Lengths convert through points, at 75 to the inch, 3
 * to the millimeter, 30 to the centimeter and 12.5 to the pica.
 */
#include "document/units.h"

#include <QTest>

#include <limits>

class tst_Units : public QObject
{
    Q_OBJECT
private slots:
    void units_data();
    void units();
    void toPoints_data();
    void toPoints();
    void convertUnit_data();
    void convertUnit();
    void inches();
    void pageFormats_data();
    void pageFormats();
    void names_data();
    void names();
    void indexOutsideTheTables();
};

void tst_Units::units_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<double>("step");
    QTest::newRow("point") << 0 << "point"
                           << "pt" << 1.0;
    QTest::newRow("pica") << 1 << "pica"
                          << "pica" << 0.1;
    QTest::newRow("inch") << 2 << "inch"
                          << "\"" << 0.01;
    QTest::newRow("millimeter") << 3 << "millimeter"
                                << "mm" << 1.0;
    QTest::newRow("centimeter") << 4 << "centimeter"
                                << "cm" << 0.1;
}

void tst_Units::units()
{
    QFETCH(int, unit);
    QFETCH(QString, name);
    QFETCH(QString, abbreviation);
    QFETCH(double, step);
    QCOMPARE(unitName(unit), name);
    QCOMPARE(unitAbbreviation(unit), abbreviation);
    // QCOMPARE on doubles allows a tiny relative error, so steps such as 0.1 need not match bit
    // for bit.
    QCOMPARE(unitStep(unit), step);
}

void tst_Units::toPoints_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("points");
    QTest::newRow("mm exact") << 3 << 210.0 << 630;
    QTest::newRow("A0 long side") << 3 << 1189.0 << 3567;
    // 8.5 inches times 75 is 637.5, which becomes 638. The mirrored row shows that halves go away
    // from zero: -637.5 becomes -638, not -637.
    QTest::newRow("inch half up") << 2 << 8.5 << 638;
    QTest::newRow("inch half away from zero") << 2 << -8.5 << -638;
    QTest::newRow("point below half") << 0 << 12.4 << 12;
    QTest::newRow("point half") << 0 << 12.5 << 13;
    QTest::newRow("point negative half") << 0 << -12.5 << -13;
    QTest::newRow("zero") << 0 << 0.0 << 0;
    // A pica is 12.5 points, so a single one lands on a half and becomes 13.
    QTest::newRow("pica") << 1 << 1.0 << 13;
    QTest::newRow("cm") << 4 << 2.5 << 75;
    // Typed or read lengths beyond any page must saturate, not overflow.
    QTest::newRow("huge") << 2 << 1e12 << std::numeric_limits<int>::max();
    QTest::newRow("huge negative") << 2 << -1e12 << std::numeric_limits<int>::min();
    // Converting NaN to int is undefined in C++, so it needs a result of its own, which is 0.
    QTest::newRow("nan") << 2 << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_Units::toPoints()
{
    QFETCH(int, unit);
    QFETCH(double, value);
    QFETCH(int, points);
    // The leading :: picks the free function; the bare name would find the test slot, which takes
    // no arguments.
    QCOMPARE(::toPoints(unit, value), points);
}

void tst_Units::convertUnit_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // 297 mm is 891 points, and 891 / 75 gives 11.88 inches. Unlike toPoints, nothing is rounded
    // to whole numbers.
    QTest::newRow("mm to inch") << 3 << 297.0 << 2 << 11.88;
    QTest::newRow("pica to point") << 1 << 6.0 << 0 << 75.0;
    QTest::newRow("inch to cm") << 2 << 2.0 << 4 << 5.0;
    QTest::newRow("same unit unchanged") << 3 << 0.1 << 3 << 0.1;
}

void tst_Units::convertUnit()
{
    QFETCH(int, from);
    QFETCH(double, value);
    QFETCH(int, to);
    QFETCH(double, expected);
    QCOMPARE(::convertUnit(from, value, to), expected);
}

void tst_Units::inches()
{
    // An inch counts as 25 millimeters here, not 25.4, since 75 points to the inch divided by 3 to
    // the millimeter is 25. Two inches therefore give 50.
    QCOMPARE(fromInches(3, 2.0), 50.0);
    QCOMPARE(toInches(4, 5.0), 2.0);
    QCOMPARE(pointsPerInch(), 75);
    // The same number as the A0 row of toPoints_data: 1189 mm at 3 points each.
    QCOMPARE(maxPageSize(), 3567);
}

// Format indices are stored in files, so every entry and its position matter.
void tst_Units::pageFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Sizes are in millimeters and the order is the index order: A4 is 0 and Custom, which has no
    // size of its own, is 30.
    const struct
    {
        const char *name;
        int width, height;
    } formats[] = {
            {"A4", 210, 297},    {"B5", 182, 257},        {"Letter", 216, 279},
            {"Legal", 216, 356}, {"Executive", 191, 254}, {"A0", 841, 1189},
            {"A1", 594, 841},    {"A2", 420, 594},        {"A3", 297, 420},
            {"A5", 148, 210},    {"A6", 105, 148},        {"A7", 74, 105},
            {"A8", 52, 74},      {"A9", 37, 52},          {"B0", 1030, 1456},
            {"B1", 728, 1030},   {"B10", 32, 45},         {"B2", 515, 728},
            {"B3", 364, 515},    {"B4", 257, 364},        {"B6", 128, 182},
            {"B7", 91, 128},     {"B8", 64, 91},          {"B9", 45, 64},
            {"C5E", 163, 229},   {"Comm10E", 105, 241},   {"DLE", 110, 220},
            {"Folio", 210, 330}, {"Ledger", 432, 279},    {"Tabloid", 279, 432},
            {"Custom", 0, 0},
    };
    // The loop below walks only the local list, so without this check a format added at the end of
    // the table would go untested.
    QCOMPARE(pageFormatTable.size(), std::size(formats));
    int index = 0;
    for (const auto &f : formats) {
        QTest::newRow(f.name) << index << QString::fromLatin1(f.name) << QSize(f.width, f.height);
        ++index;
    }
}

void tst_Units::pageFormats()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QCOMPARE(pageFormatName(format), name);
    QCOMPARE(pageFormatSize(format), size);
}

void tst_Units::names_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The functions under test run here, while the rows are built; names() only compares the
    // stored strings.
    QTest::newRow("portrait") << orientationName(0) << "Portrait";
    QTest::newRow("landscape") << orientationName(1) << "Landscape";
    QTest::newRow("no document type") << documentTypeName(0) << "";
    QTest::newRow("text document") << documentTypeName(1) << "TextDocument";
    QTest::newRow("book") << documentTypeName(2) << "Book";
    QTest::newRow("newspaper") << documentTypeName(3) << "NewsPaper";
    // Rows and columns share one name; the spelling of "Arrangment" is the stored one.
    QTest::newRow("undo rows") << docUndoName(0) << "Set Layout";
    QTest::newRow("undo columns") << docUndoName(1) << "Set Layout";
    QTest::newRow("undo arrangement") << docUndoName(2) << "Set Arrangment";
    QTest::newRow("undo double sided") << docUndoName(7) << "Set Section DoubleSided";
    QTest::newRow("undo insert page") << docUndoName(10) << "Insert Page";
    QTest::newRow("undo margins") << docUndoName(12) << "Set Page Margins";
}

void tst_Units::names()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// An index from a damaged file must not read past a table.
void tst_Units::indexOutsideTheTables()
{
    // A null and an empty QString compare equal, so these checks accept either. Index 5 is the
    // first past the units and 31 the first past Custom.
    QCOMPARE(unitName(5), QString());
    QCOMPARE(unitAbbreviation(-1), QString());
    // An unknown unit is taken as points, so 12.5 is only rounded, to 13.
    QCOMPARE(::toPoints(9, 12.5), 13);
    QCOMPARE(pageFormatName(31), QString());
    QCOMPARE(pageFormatSize(-1), QSize(0, 0));
    QCOMPARE(orientationName(2), QString());
    QCOMPARE(documentTypeName(4), QString());
    QCOMPARE(docUndoName(13), QString());
}

// The class is declared in a .cpp file, so the .moc include after this line has to bring in its
// Q_OBJECT code.
QTEST_MAIN(tst_Units)
#include "tst_units.moc"
