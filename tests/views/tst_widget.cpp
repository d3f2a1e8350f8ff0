/*
 * Checks that CTWidget turns its constructor's sizes into a minimum size and emits
 * signalWasResized once per actual change of size.
 */
#include "views/widget.h"

#include <QSignalSpy>
#include <QTest>

class tst_Widget : public QObject
{
    Q_OBJECT
private slots:
    void minimumSize_data();
    void minimumSize();
    void announcesEveryResize();
};

void tst_Widget::minimumSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("minimum");
    // A width or height of -1 must give 0 in the minimum, the same as passing 0.
    QTest::newRow("none") << -1 << -1 << QSize(0, 0);
    QTest::newRow("width only") << 30 << 0 << QSize(30, 0);
    QTest::newRow("both") << 30 << 20 << QSize(30, 20);
}

void tst_Widget::minimumSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, minimum);
    CTWidget widget(nullptr, width, height, "panel");
    QCOMPARE(widget.minimumSize(), minimum);
    QCOMPARE(widget.objectName(), QStringLiteral("panel"));
}

void tst_Widget::announcesEveryResize()
{
    CTWidget widget;
    QSignalSpy resized(&widget, &CTWidget::signalWasResized);
    widget.resize(200, 100);
    widget.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so resize() and show()
    // together give one signal.
    QCOMPARE(resized.size(), 1);
    widget.resize(300, 100);
    widget.resize(300, 150);
    QCOMPARE(resized.size(), 3);
    widget.resize(300, 150); // no change, no resize event
    QCOMPARE(resized.size(), 3);
}

QTEST_MAIN(tst_Widget)
#include "tst_widget.moc"
