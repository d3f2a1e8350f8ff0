/*
 * Checks a tool button with an optional held-down menu: its size hint, its on and off pictures,
 * its clicks and its raised or sunken look. Each test slot builds its own buttons, so no slot
 * depends on what another left behind. Pictures are judged by sampling a pixel of a solid colour
 * or by comparing whole grabs of the widget. The menu tests do not wait for the real delay: they
 * check that the popup timer is set up, then call its slot by name and catch the menu from a
 * queued step.
 */
#include "app/widgets/docktoolbutton.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// A new QPixmap has undefined contents until it is filled. One solid colour lets the tests
// identify a picture from a single pixel.
QPixmap filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// actualSize() may come out smaller than the 22 x 22 asked for but not larger, so a 20 x 20
// picture is read at its own size and pixel (5, 5) lies well inside it.
QImage picture(const QIcon &icon) { return icon.pixmap(icon.actualSize(QSize(22, 22))).toImage(); }

// Holds the button down and lets the popup timer run out. Returns where the menu opened, or
// a null point when none did; the menu is closed again at once.
QPoint holdUntilPopup(CTDockToolButton &button)
{
    QTest::mousePress(&button, Qt::LeftButton);
    auto *timer = button.findChild<QTimer *>();
    // The value (-1, -1) differs from the null point on purpose: a test that expects no menu still
    // fails when the press started no timer or one with the wrong delay.
    if (!timer || !timer->isActive() || timer->interval() != button.popupDelay())
        return QPoint(-1, -1);
    // Stopped so that the call below is the only expiry; otherwise the timer could also fire while
    // the menu is open.
    timer->stop();
    QPoint openedAt;
    // Queued before the slot is called, because a menu run in its own event loop returns only once
    // it is closed. The zero timer then fires inside that loop, notes the position and closes the
    // menu.
    QTimer::singleShot(0, [&] {
        if (QWidget *open = QApplication::activePopupWidget()) {
            openedAt = open->pos();
            open->close();
        }
    });
    // The slot is found by name at run time, so renaming it in the button still compiles and shows
    // only when the test runs. Both sides live in one thread, which makes this a direct call:
    // openedAt is final when it returns.
    QMetaObject::invokeMethod(&button, "popupTimerDone");
    return openedAt;
}

} // namespace

class tst_DockToolButton : public QObject
{
    Q_OBJECT
private slots:
    void sizeHint_data();
    void sizeHint();
    void offPicturesFollowPixmap();
    void onPicturesFallBackToOff();
    void toggleOnlyForToggleButtons();
    void labelAndToolTip();
    void clickRunsReceiver();
    void shortPressClicks();
    void holdOpensPopupBelow();
    void deletedPopupOpensNothing();
    void raisedOnlyUnderMouse();
    void onWithoutOnPicturesIsSunken();
};

// A null text and an invalid pixmap size mean "not set", and sizeHint() then skips the setter. The
// first row therefore tests the bare default of 16 x 16.
void tst_DockToolButton::sizeHint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("pixmap");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QString>("label"); // shown under the picture when not empty
    QTest::addColumn<QSize>("picture"); // the size before the label and the margins

    QTest::newRow("nothing") << QString() << QSize() << false << QString() << QSize(16, 16);
    QTest::newRow("small pixmap") << QString() << QSize(10, 10) << false << QString()
                                  << QSize(16, 16);
    QTest::newRow("20 x 20 pixmap")
            << QString() << QSize(20, 18) << false << QString() << QSize(20, 18);
    // The big setting wins over the pixmap's own size: a 20 x 20 pixmap still asks for 32 x 32.
    QTest::newRow("big pixmaps") << QString() << QSize(20, 20) << true << QString()
                                 << QSize(32, 32);
    // The picture column stays invalid here because text is measured with the button's font, which
    // differs between machines; the expected size is worked out in the test itself.
    QTest::newRow("text") << QStringLiteral("Go") << QSize() << false << QString() << QSize();
    QTest::newRow("label under picture")
            << QString() << QSize(20, 20) << false << QStringLiteral("Select") << QSize(20, 20);
}

void tst_DockToolButton::sizeHint()
{
    QFETCH(QString, text);
    QFETCH(QSize, pixmap);
    QFETCH(bool, big);
    QFETCH(QString, label);
    QFETCH(QSize, picture);

    CTDockToolButton button;
    // Tests for null, not empty, to tell "no text given" from a text that was given.
    if (!text.isNull())
        button.setText(text);
    if (pixmap.isValid())
        button.setPixmap(filled(pixmap, Qt::blue));
    button.setUsesBigPixmap(big);
    const QFontMetrics fm = button.fontMetrics();
    // A text takes the place of the picture in the size, with its advance as width and one line as
    // height.
    QSize expected = text.isNull() ? picture : QSize(fm.horizontalAdvance(text), fm.height());
    if (!label.isEmpty()) {
        button.setTextLabel(label);
        button.setUsesTextLabel(true);
        // The label adds one text line and a gap of 4 below the picture, and the width grows only
        // if the label with two spaces is wider. With a font 15 high, a 20 x 20 picture gives 20 +
        // 15 + 4 = 39 for the height, and 45 with the margin below.
        expected.rheight() += fm.height() + 4;
        expected.rwidth()
                = qMax(expected.width(),
                       fm.horizontalAdvance(label) + fm.horizontalAdvance(QStringLiteral("  ")));
    }
    // The margins are 7 across and 6 down whatever the content is, so a 16 x 16 picture asks for
    // 23 x 22 and a 20 x 20 one for 27 x 26. Other tests here use these two sizes directly.
    QCOMPARE(button.sizeHint(), expected + QSize(7, 6));
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
}

// The off pictures are made from the button's pixmap, and made again when it changes.
void tst_DockToolButton::offPicturesFollowPixmap()
{
    CTDockToolButton button(filled(QSize(20, 20), Qt::red), QString(), nullptr, nullptr, nullptr);
    QCOMPARE(picture(button.offIconSet()).pixel(5, 5), qRgb(255, 0, 0));
    // The off set must follow at once, without a paint or a pass through the event loop in
    // between.
    button.setPixmap(filled(QSize(20, 20), Qt::green));
    QCOMPARE(picture(button.offIconSet()).pixel(5, 5), qRgb(0, 255, 0));
    // An off set given while the button has a pixmap yields to the pixmap.
    button.setOffIconSet(QIcon(filled(QSize(20, 20), Qt::yellow)));
    QCOMPARE(picture(button.iconSet(false)).pixel(5, 5), qRgb(0, 255, 0));

    CTDockToolButton withIconSet(QIcon(filled(QSize(16, 16), Qt::blue)), QStringLiteral("Zoom"),
                                 nullptr, nullptr, nullptr);
    QCOMPARE(picture(withIconSet.offIconSet()).pixel(5, 5), qRgb(0, 0, 255));
    // Making a button from an icon set turns auto-raise on, while a default-made button starts
    // with it off, as raisedOnlyUnderMouse() relies on.
    QVERIFY(withIconSet.autoRaise());
}

void tst_DockToolButton::onPicturesFallBackToOff()
{
    CTDockToolButton button(filled(QSize(20, 20), Qt::red), QString(), nullptr, nullptr, nullptr);
    QCOMPARE(picture(button.onIconSet()).pixel(5, 5), qRgb(255, 0, 0));
    // Once a separate on set is given, the two states are independent: on reads blue and off must
    // still read red.
    button.setOnIconSet(QIcon(filled(QSize(20, 20), Qt::blue)));
    QCOMPARE(picture(button.onIconSet()).pixel(5, 5), qRgb(0, 0, 255));
    QCOMPARE(picture(button.offIconSet()).pixel(5, 5), qRgb(255, 0, 0));
}

// The on state belongs to toggle buttons only. Every way of setting it, by setOn(), toggle() or
// the "on" property, is tried before and after the button becomes one.
void tst_DockToolButton::toggleOnlyForToggleButtons()
{
    CTDockToolButton button;
    button.setOn(true);
    button.toggle();
    button.setProperty("on", true);
    QVERIFY(!button.isOn());

    button.setToggleButton(true);
    button.setOn(true);
    QVERIFY(button.isOn());
    button.toggle();
    QVERIFY(!button.isOn());
    // setProperty() returns true only for a property declared in the class, so this also fails if
    // "on" turns into a mere dynamic property.
    QVERIFY(button.setProperty("on", true));
    QVERIFY(button.isOn());
}

void tst_DockToolButton::labelAndToolTip()
{
    // The text given to the constructor ends up both as the label and as the tool tip, since the
    // label is not shown yet.
    CTDockToolButton button(QPixmap(), QStringLiteral("Select"), nullptr, nullptr, nullptr);
    QCOMPARE(button.textLabel(), QStringLiteral("Select"));
    QCOMPARE(button.toolTip(), QStringLiteral("Select"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    // A label shown under the picture needs no tool tip.
    button.setUsesTextLabel(true);
    button.setTextLabel(QStringLiteral("Move"));
    QCOMPARE(button.toolTip(), QString());
    // With false as the second argument the label changes and the tool tip stays as it was, here
    // empty.
    button.setTextLabel(QStringLiteral("Node"), false);
    QCOMPARE(button.textLabel(), QStringLiteral("Node"));
    QCOMPARE(button.toolTip(), QString());
}

void tst_DockToolButton::clickRunsReceiver()
{
    // A QAction makes a handy receiver: its trigger() slot emits triggered, which the spy can
    // count.
    QAction receiver;
    QSignalSpy triggered(&receiver, &QAction::triggered);
    CTDockToolButton button(QPixmap(), QStringLiteral("Select"), &receiver, SLOT(trigger()),
                            nullptr);
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(triggered.size(), 1);
}

void tst_DockToolButton::shortPressClicks()
{
    CTDockToolButton button;
    button.resize(button.sizeHint());
    button.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Ellipse"));
    button.setPopup(&menu);
    QCOMPARE(button.popupDelay(), 600);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    // Press and release follow each other with no event loop between them, so the 600 ms timer
    // cannot expire and the press must count as a plain click although a menu is set.
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    // The timer may still run out after the release; by then the button is up.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *open = QApplication::activePopupWidget()) {
            opened = true;
            open->close();
        }
    });
    QMetaObject::invokeMethod(&button, "popupTimerDone");
    // When no menu opens, no nested loop has run the queued check, so it is run here, while the
    // variable it writes to still exists.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
}

void tst_DockToolButton::holdOpensPopupBelow()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    CTDockToolButton button(&window);
    // The menu's corner belongs on the button's last pixel row. With the window at (100, 100) that
    // is (100 + 40, 100 + 30 + 25) = (140, 155); mapToGlobal() is used because the platform may
    // place the window elsewhere.
    button.setGeometry(40, 30, 27, 26);
    button.setAutoRepeat(true);
    QMenu menu;
    menu.addAction(QStringLiteral("Rectangle"));
    button.setPopup(&menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    const QPoint openedAt = holdUntilPopup(button);
    QCOMPARE(openedAt, button.mapToGlobal(QPoint(0, button.height() - 1)));
    // The button must be up once the menu has closed, so that the late release below does not
    // count as a click. Auto-repeat must still read as it was set before the press.
    QVERIFY(!button.isDown());
    QVERIFY(button.autoRepeat());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
}

void tst_DockToolButton::deletedPopupOpensNothing()
{
    CTDockToolButton button;
    button.resize(27, 26);
    auto *menu = new QMenu;
    menu->addAction(QStringLiteral("Star"));
    button.setPopup(menu);
    // The test owns the menu, and the button has to notice its end: popup() must turn null instead
    // of keeping the old address.
    delete menu;
    QCOMPARE(button.popup(), nullptr);
    button.show();
    // A null point, not (-1, -1), is expected: the press still starts the timer, and its expiry
    // finds no menu to open.
    QCOMPARE(holdUntilPopup(button), QPoint());
    QTest::mouseRelease(&button, Qt::LeftButton);
}

void tst_DockToolButton::raisedOnlyUnderMouse()
{
    // On the heap so that it can be destroyed in the middle of the test while the second button
    // lives on.
    auto first = std::make_unique<CTDockToolButton>();
    CTDockToolButton second;
    QVERIFY(first->isRaised()); // auto-raise off: always raised
    first->setAutoRaise(true);
    second.setAutoRaise(true);
    QVERIFY(!first->isRaised());

    // Sent straight to the button, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(first.get(), &enter);
    QVERIFY(first->isRaised());
    // A disabled button is not raised even with the mouse over it.
    first->setEnabled(false);
    QVERIFY(!first->isRaised());
    first->setEnabled(true);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first.get(), &leave);
    QVERIFY(!first->isRaised());

    // The hovered button going away leaves no dangling reference behind.
    QCoreApplication::sendEvent(first.get(), &enter);
    first.reset();
    QCoreApplication::sendEvent(&second, &leave);
    QVERIFY(!second.isRaised());
}

// A toggle button that is on, with no pictures of its own for that state, shows it sunken.
void tst_DockToolButton::onWithoutOnPicturesIsSunken()
{
    CTDockToolButton button(filled(QSize(16, 16), Qt::blue), QString(), nullptr, nullptr, nullptr);
    button.setToggleButton(true);
    // 16 + 7 by 16 + 6, the size hint of a 16 x 16 picture, so the picture fits without spare
    // room.
    button.resize(23, 22);
    const QImage flat = button.grab().toImage();

    button.setOn(true);
    const QImage sunken = button.grab().toImage();
    QVERIFY(sunken != flat);

    // The on picture is the same blue as the off one, so equal grabs prove that the sunken look is
    // gone and not just that the picture changed.
    button.setOnIconSet(QIcon(filled(QSize(16, 16), Qt::blue)));
    QCOMPARE(button.grab().toImage(), flat);
}

// The tests are found through the class's meta-object. As the class is defined in a .cpp, its moc
// output has to be included below.
QTEST_MAIN(tst_DockToolButton)
#include "tst_docktoolbutton.moc"
