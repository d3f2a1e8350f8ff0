#include "colour/pickers/slider.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// A picker page as far as its slider sees one.
class Owner : public QWidget, public CTSliderOwner
{
public:
    void sliderChanged(CTSlider *) override { ++notices; }
    int notices = 0;
};

} // namespace

class tst_Slider : public QObject
{
    Q_OBJECT
private slots:
    void marker_data();
    void marker();
    void notices_data();
    void notices();
};

void tst_Slider::marker_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("at"); // strip column or row the marker points at, owner coordinates

    // One strip column per value: the marker's middle runs from the first to the last column.
    QTest::newRow("left") << Qt::Horizontal << 255 << 0 << 10;
    QTest::newRow("middle") << Qt::Horizontal << 255 << 100 << 110;
    QTest::newRow("right") << Qt::Horizontal << 255 << 255 << 265;
    QTest::newRow("hue end") << Qt::Horizontal << 359 << 359 << 265;
    // Vertical sliders have their minimum at the top.
    QTest::newRow("top") << Qt::Vertical << 255 << 0 << 20;
    QTest::newRow("bottom") << Qt::Vertical << 255 << 255 << 275;
}

void tst_Slider::marker()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, at);

    Owner owner;
    owner.resize(400, 400);
    const QRect strip = orientation == Qt::Horizontal ? QRect(QPoint(10, 30), QPoint(265, 59))
                                                      : QRect(QPoint(290, 20), QPoint(309, 275));
    CTSlider slider(strip, &owner, " ", orientation, CTSlider::ColorViewerStrip);
    slider.setRange(0, maximum);
    slider.setValue(value);
    const QRect handle = slider.handleRect().translated(slider.pos());
    if (orientation == Qt::Horizontal) {
        QCOMPARE(slider.geometry(), QRect(6, 60 - CTSlider::thickness, 264, CTSlider::thickness));
        QCOMPARE(handle.left() + handle.width() / 2, at);
    } else {
        QCOMPARE(slider.geometry(), QRect(310 - CTSlider::thickness, 16, CTSlider::thickness, 264));
        QCOMPARE(handle.top() + handle.height() / 2, at);
    }
}

void tst_Slider::notices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("drag");
    QTest::addColumn<int>("notices");

    QTest::newRow("viewer value") << 0 << false << 1;
    // The cube's brightness strip follows only a dragged marker.
    QTest::newRow("cube value") << 1 << false << 0;
    QTest::newRow("cube drag") << 1 << true << 1;
    QTest::newRow("field value") << 2 << false << 1;
}

void tst_Slider::notices()
{
    QFETCH(int, kind);
    QFETCH(bool, drag);
    QFETCH(int, notices);

    Owner owner;
    owner.resize(400, 400);
    CTSlider slider(QRect(QPoint(10, 30), QPoint(265, 59)), &owner, " ", Qt::Horizontal, kind);
    owner.show();
    if (!drag) {
        slider.setValue(40);
    } else {
        const QPoint handle = slider.handleRect().center();
        QTest::mousePress(&slider, Qt::LeftButton, {}, handle);
        // Without tracking of its own, the move is a drag only with the button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(1, 0)),
                         slider.mapToGlobal(QPointF(handle + QPoint(1, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &move);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, handle + QPoint(1, 0));
        QCOMPARE(slider.value(), 1);
    }
    QCOMPARE(owner.notices, notices);
}

QTEST_MAIN(tst_Slider)
#include "tst_slider.moc"
