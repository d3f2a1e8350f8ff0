/*
 * Checks how a pattern library is turned into bytes and back, and how far it can be scrolled. The
 * expected bytes are built by hand, a header of three words (count, maxTop, scrollTop) and then
 * seven words a pattern, so a mistake that write() and read() share still shows. Broken input goes
 * through read() too, to pin both what it keeps and what it returns. Where a slot has a partner
 * ending in _data, Qt Test runs it once for each row of that table.
 */
#include "colour/fills/patternlibrary.h"

#include <QTest>

Q_DECLARE_METATYPE(CTPatternEdit)

namespace {

// Puts out each value as four bytes, highest first, whatever the byte order of the machine: 9
// becomes 00 00 00 09. Shifting the value instead of copying its memory ensures this.
QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 v : values) {
        bytes.append(char(v >> 24));
        bytes.append(char(v >> 16));
        bytes.append(char(v >> 8));
        bytes.append(char(v));
    }
    return bytes;
}

// The arguments are not in file order: the style comes first here but last in a record, where the
// width and thicknesses stand ahead of the colours.
CTPatternEdit makePattern(int style, QColor penF, QColor penS, QColor bkg, int width, int thickF,
                          int thickS)
{
    CTPatternEdit p;
    p.setPatternStyle(style);
    p.setPenFColor(penF);
    p.setPenSColor(penS);
    p.setBkgColor(bkg);
    p.setPatternWidth(width);
    p.setThickF(thickF);
    p.setThickS(thickS);
    return p;
}

// The record of makePattern(7, red, 0x102030, white, 9, 2, 3).
const QByteArray recordOf7 = words({9, 2, 3, 0xffff0000, 0xff102030, 0xffffffff, 7});

} // namespace

class tst_PatternLibrary : public QObject
{
    Q_OBJECT
private slots:
    void writesTheFileLayout_data();
    void writesTheFileLayout();
    void readsBack();
    void readsBrokenData_data();
    void readsBrokenData();
    void readingAppends();
    void maxTopFor_data();
    void maxTopFor();
};

void tst_PatternLibrary::writesTheFileLayout_data()
{
    QTest::addColumn<QList<CTPatternEdit>>("patterns");
    QTest::addColumn<int>("maxTop");
    QTest::addColumn<int>("scrollTop");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty library") << QList<CTPatternEdit>() << 0 << 0 << words({0, 0, 0});
    QTest::newRow("one pattern, fields in file order") << QList<CTPatternEdit> {makePattern(
            7, Qt::red, QColor(0x10, 0x20, 0x30), Qt::white, 9, 2, 3)}
                                                       << 0 << 0 << words({1, 0, 0}) + recordOf7;
    // Qt writes an invalid colour in a form of its own; the file holds black.
    QTest::newRow("invalid colour as black")
            << QList<CTPatternEdit> {makePattern(1, QColor(), Qt::black, QColor(), 4, 1, 1)} << 2
            << 1 << words({1, 2, 1, 4, 1, 1, 0xff000000, 0xff000000, 0xff000000, 1});
}

void tst_PatternLibrary::writesTheFileLayout()
{
    QFETCH(QList<CTPatternEdit>, patterns);
    QFETCH(int, maxTop);
    QFETCH(int, scrollTop);
    QFETCH(QByteArray, bytes);
    PatternLibrary library;
    library.patterns = patterns;
    library.maxTop = maxTop;
    library.scrollTop = scrollTop;
    // Hex text with blanks keeps a failed comparison readable byte by byte.
    QCOMPARE(library.write().toHex(' '), bytes.toHex(' '));
}

void tst_PatternLibrary::readsBack()
{
    PatternLibrary written;
    // The formulas keep colour parts within 0 to 255 and vary the fields, so that swapped ones
    // show: i = 24 gives style 24, first pen (24, 48, 231), width 10 and thicknesses 1 and 3.
    for (int i = 0; i < 25; ++i)
        written.patterns.append(makePattern(i % 32, QColor(i, 2 * i, 255 - i), Qt::blue,
                                            QColor(200, 100, i), 4 + i % 9, 1 + i % 3, 3 - i % 3));
    written.maxTop = PatternLibrary::maxTopFor(written.patterns.size());
    written.scrollTop = 0;
    QCOMPARE(written.maxTop, 1);
    PatternLibrary read;
    QVERIFY(read.read(written.write()));
    QCOMPARE(read.patterns, written.patterns);
    QCOMPARE(read.maxTop, 1);
    QCOMPARE(read.scrollTop, 0);
}

void tst_PatternLibrary::readsBrokenData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("patterns");
    QTest::addColumn<int>("maxTop");
    QTest::newRow("empty file") << QByteArray() << false << 0 << -1;
    QTest::newRow("count cut short") << QByteArray("\0\0", 2) << false << 0 << -1;
    // Nothing follows a negative count, whatever the file holds after it.
    QTest::newRow("negative count") << words({0xffffffff, 5, 5}) + recordOf7 << true << 0 << -1;
    // The 3 does not reach maxTop, which stays untouched while the word for scrollTop is lacking.
    QTest::newRow("no scroll state") << words({1, 3}) << false << 0 << -1;
    // The header is taken over and the one whole record is kept, though the result is false
    // because two more were announced.
    QTest::newRow("count past the end") << words({3, 4, 0}) + recordOf7 << false << 1 << 4;
    QTest::newRow("record cut short")
            << words({2, 0, 0}) + recordOf7 + recordOf7.left(27) << false << 1 << 0;
    // Must neither allocate for the count nor take long.
    QTest::newRow("huge count") << words({0x7fffffff, 0, 0}) + recordOf7 << false << 1 << 0;
    QTest::newRow("first colour byte ignored")
            << words({1, 0, 0, 9, 2, 3, 0x00ff0000, 0x12102030, 0x00ffffff, 7}) << true << 1 << 0;
    QTest::newRow("trailing bytes ignored")
            << words({1, 0, 0}) + recordOf7 + "xyz" << true << 1 << 0;
}

void tst_PatternLibrary::readsBrokenData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QFETCH(int, patterns);
    QFETCH(int, maxTop);
    PatternLibrary library;
    // No row holds -1 as its maxTop word, so finding it afterwards proves that read() left the
    // field alone.
    library.maxTop = -1;
    QCOMPARE(library.read(bytes), complete);
    // The loop below passes on an empty list, so the count needs a check of its own.
    QCOMPARE(library.patterns.size(), patterns);
    QCOMPARE(library.maxTop, maxTop);
    const CTPatternEdit seven
            = makePattern(7, Qt::red, QColor(0x10, 0x20, 0x30), Qt::white, 9, 2, 3);
    for (const CTPatternEdit &p : library.patterns)
        QVERIFY(p == seven);
}

void tst_PatternLibrary::readingAppends()
{
    PatternLibrary library;
    library.patterns.append(CTPatternEdit());
    QVERIFY(library.read(words({1, 0, 0}) + recordOf7));
    QCOMPARE(library.patterns.size(), 2);
    QCOMPARE(library.patterns.at(1).patternStyle(), 7);
}

void tst_PatternLibrary::maxTopFor_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxTop");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("three rows") << 24 << 0;
    // Eight patterns fill a row and three rows fit: 25 patterns need four rows, which leaves one
    // to scroll.
    QTest::newRow("a fourth row") << 25 << 1;
    QTest::newRow("four rows") << 32 << 1;
    QTest::newRow("a fifth row") << 33 << 2;
}

void tst_PatternLibrary::maxTopFor()
{
    QFETCH(int, count);
    QFETCH(int, maxTop);
    QCOMPARE(PatternLibrary::maxTopFor(count), maxTop);
}

QTEST_MAIN(tst_PatternLibrary)
#include "tst_patternlibrary.moc"
