/*
 * Checks how a splitter shares its area between its first two children, and how mode, sizes and
 * panes change together. The layout cases come from a data table; the other tests change one
 * splitter step by step and compare after each step, so the order of their calls matters. Each
 * test builds its own splitter, so no state passes between them.
 */
#include "views/fixedsplitter.h"

#include <QTest>

class tst_FixedSplitter : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void settersKeepTheirSizes();
    void swapPanes();
    void removedChildLeavesItsPane();
};

void tst_FixedSplitter::layout_data()
{
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size"); // for setMode(mode, size); 0: setMode(mode) only
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");

    // The splitter is 100 x 80; a 4-pixel gap always separates the panes.
    QTest::newRow("halves") << 0 << 0 << 0 << QRect(0, 0, 46, 80) << QRect(50, 0, 50, 80);
    // Here the gap comes off before the split: (100 - 4) / 2 = 48 each. In mode 0 above, the first
    // pane alone gives it up: 50 - 4 = 46.
    QTest::newRow("50 %") << 0 << -1 << 0 << QRect(0, 0, 48, 80) << QRect(52, 0, 48, 80);
    QTest::newRow("first fixed") << 0 << 1 << 30 << QRect(0, 0, 30, 80) << QRect(34, 0, 66, 80);
    QTest::newRow("second fixed") << 0 << 2 << 30 << QRect(0, 0, 66, 80) << QRect(70, 0, 30, 80);
    // Stacked panes share the height of 80 instead: 80 - 30 - 4 = 46 is left for the second.
    QTest::newRow("stacked, first fixed")
            << 1 << 1 << 30 << QRect(0, 0, 100, 30) << QRect(0, 34, 100, 46);
    QTest::newRow("stacked, 50 %") << 1 << -1 << 0 << QRect(0, 0, 100, 38) << QRect(0, 42, 100, 38);
}

void tst_FixedSplitter::layout()
{
    QFETCH(int, vertical);
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    CTFixedSplitter splitter(nullptr, vertical);
    QWidget a(&splitter);
    QWidget b(&splitter);
    QWidget extra(&splitter); // only two children are panes
    extra.setGeometry(1, 2, 3, 4);
    splitter.resize(100, 80);
    splitter.show();
    if (size)
        splitter.setMode(mode, size);
    else
        splitter.setMode(mode);
    QCOMPARE(splitter.firstPane(), &a);
    QCOMPARE(splitter.secondPane(), &b);
    QCOMPARE(a.geometry(), first);
    QCOMPARE(b.geometry(), second);
    QCOMPARE(extra.geometry(), QRect(1, 2, 3, 4));
}

void tst_FixedSplitter::settersKeepTheirSizes()
{
    CTFixedSplitter splitter;
    QCOMPARE(splitter.mode(), -1);
    QCOMPARE(splitter.fixedSize(), -1);
    splitter.setMode(2, 40);
    QCOMPARE(splitter.secondSize(), 40);
    QCOMPARE(splitter.firstSize(), 50);
    splitter.setFixedSize(25);
    QCOMPARE(splitter.fixedSize(), 25);
    splitter.setFirstPercent(30);
    QCOMPARE(splitter.firstSize(), 30);
    QCOMPARE(splitter.secondSize(), 70);
    // The percentages are kept as a pair that adds up to 100, so 10 for the second pane leaves 90
    // for the first.
    splitter.setSecondPercent(10);
    QCOMPARE(splitter.firstSize(), 90);
    splitter.setMode(0);
    splitter.setFixedSize(5); // no pane is fixed: ignored
    QCOMPARE(splitter.firstSize(), 90);
    QCOMPARE(splitter.secondSize(), 10);
}

void tst_FixedSplitter::swapPanes()
{
    CTFixedSplitter splitter;
    QWidget a(&splitter);
    QWidget b(&splitter);
    splitter.resize(100, 80);
    splitter.setMode(1, 30);
    // The fixed size follows the widget, not the side: a was fixed at 30 as the first pane, so the
    // mode turns from 1 to 2 and a takes the last 30 pixels, from 70.
    splitter.swapPanes();
    QCOMPARE(splitter.firstPane(), &b);
    QCOMPARE(splitter.secondPane(), &a);
    QCOMPARE(splitter.mode(), 2);
    QCOMPARE(splitter.secondSize(), 30);
    QCOMPARE(a.geometry(), QRect(70, 0, 30, 80));
    QCOMPARE(b.geometry(), QRect(0, 0, 66, 80));
}

void tst_FixedSplitter::removedChildLeavesItsPane()
{
    CTFixedSplitter splitter;
    // On the heap, because the test deletes it while the splitter lives. b is declared after the
    // splitter and so destroyed before it, which keeps the parent from deleting a stack object.
    auto *a = new QWidget(&splitter);
    QWidget b(&splitter);
    splitter.resize(100, 80);
    delete a;
    QCOMPARE(splitter.firstPane(), nullptr);
    QCOMPARE(splitter.secondPane(), &b);
    splitter.setMode(-1); // lays out what is left without touching the deleted pane
    QCOMPARE(b.geometry(), QRect(52, 0, 48, 80));
    b.setParent(nullptr);
    QCOMPARE(splitter.secondPane(), nullptr);
}

QTEST_MAIN(tst_FixedSplitter)
#include "tst_fixedsplitter.moc"
