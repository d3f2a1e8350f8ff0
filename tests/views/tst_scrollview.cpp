/*
 * Checks to the pixel how a CTScrollView lays out its bars, corner button and viewport, and how
 * each bar shares its strip with an attached widget and a drag handle between them. Most tests
 * build a Fixture, attach its widget, call show() to get a layout of known size, and then compare
 * geometry or send mouse events straight to the view. Expected places follow from a few numbers:
 * the handle takes 5 pixels and the layout keeps 50 for the bar. The last tests cover the corner
 * button's signal, scrolling limits and the styles handed to the bars.
 */
#include "views/cornerwidget.h"
#include "views/scrollview.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

namespace {

// A frameless view whose bars, without attachments, would take a 400 x 300 area: the
// horizontal bar 400 wide along the bottom, the vertical one 300 high along the right.
struct Fixture
{
    explicit Fixture(QSize area = QSize(400, 300))
    {
        // Without a frame the view's inner area starts at (0, 0), so the expected rectangles need
        // no offset.
        view.setFrameStyle(QFrame::NoFrame);
        // Bar sizes depend on the style in use, so they are asked for rather than written as
        // numbers.
        hExtent = view.horizontalScrollBar()->sizeHint().height();
        vExtent = view.verticalScrollBar()->sizeHint().width();
        size = area + QSize(vExtent, hExtent);
    }
    void show()
    {
        // Attaching a widget raises the view's minimum size, which would stop the resize below
        // from reaching the narrow cases. With 100 attached the minimum leaves an area of 150, but
        // one row wants 140. Tests of the minimum must therefore read it before calling this.
        view.setMinimumSize(0, 0);
        view.resize(size);
        view.show();
    }
    // Positions are in the view's own coordinates, not the viewport's, because the handles lie
    // beside the bars. The event is delivered before the function returns, so its effect can be
    // compared at once.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Follows Qt's rules for mouse events: a release no longer counts its own button as held,
        // and a move names no button as its cause but lists the held ones.
        const Qt::MouseButtons held
                = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, view.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    QRect hBar() const { return view.horizontalScrollBar()->geometry(); }
    QRect vBar() const { return view.verticalScrollBar()->geometry(); }

    CTScrollView view;
    // Must be declared after the view. Members are destroyed in reverse order, so this child
    // leaves its parent first; the other way round the view would delete a child that was not made
    // with new.
    QWidget attached {&view};
    int hExtent = 0;
    int vExtent = 0;
    QSize size;
};

} // namespace

class tst_ScrollView : public QObject
{
    Q_OBJECT
private slots:
    void barsCornerAndViewport();
    void horizontalAttachment_data();
    void horizontalAttachment();
    void verticalAttachment_data();
    void verticalAttachment();
    void attachingSetsMinimumSize();
    void horizontalDrag_data();
    void horizontalDrag();
    void verticalDrag_data();
    void verticalDrag();
    void pressBesideHandleDragsNothing();
    void cornerButton_data();
    void cornerButton();
    void contentsPosition();
    void barsKeepTheirOwnStyle();
};

void tst_ScrollView::barsCornerAndViewport()
{
    Fixture f;
    f.show();
    // The thickness is taken from the horizontal bar's height; the vertical bar's width is kept
    // apart as vExtent and may differ by style.
    QCOMPARE(f.view.barThickness(), f.hExtent);
    QCOMPARE(f.hBar(), QRect(0, 300, 400, f.hExtent));
    QCOMPARE(f.vBar(), QRect(400, 0, f.vExtent, 300));
    QCOMPARE(f.view.cornerButton()->geometry(), QRect(400, 300, f.vExtent, f.hExtent));
    QCOMPARE(f.view.cornerButton()->palette().color(QPalette::Button), QColor(155, 155, 155));
    QCOMPARE(f.view.viewport()->geometry(), QRect(0, 0, 400, 300));
    QVERIFY(f.view.horizontalScrollBar()->isVisible());
    QVERIFY(f.view.verticalScrollBar()->isVisible());

    // Room for rulers beside the viewport; the bars stay where they were.
    f.view.setMargins(25, 25, 0, 0);
    // The margins are left, top, right and bottom: 400 - 25 = 375 wide and 300 - 25 = 275 high.
    QCOMPARE(f.view.viewport()->geometry(), QRect(25, 25, 375, 275));
    QCOMPARE(f.hBar(), QRect(0, 300, 400, f.hExtent));

    // A frame moves everything inside it.
    f.view.setFrameStyle(QFrame::Box | QFrame::Plain);
    const int fw = f.view.frameWidth();
    QVERIFY(fw > 0);
    QCOMPARE(f.view.viewport()->geometry().topLeft(), QPoint(25 + fw, 25 + fw));
    // The view keeps its outer size, so the frame's width comes off the inside. QRect::right() is
    // the last column covered, hence the - 1.
    QCOMPARE(f.vBar().right(), f.size.width() - 1 - fw);
}

void tst_ScrollView::horizontalAttachment_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("widget"); // y relative to the bar's top
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<QRect>("bar");

    // The widget is 100 wide; the bar needs 50 more, the handle 5.
    QTest::newRow("room, resizable") << 400 << true << QRect(0, 0, 100, -1) << QRect(100, 0, 5, -1)
                                     << QRect(105, 0, 295, -1);
    // A fixed widget still has a handle rectangle, with no width, at the border between widget and
    // bar; the bar gains the 5 pixels and gets 400 - 100 = 300.
    QTest::newRow("room, fixed") << 400 << false << QRect(0, 0, 100, -1) << QRect(100, 0, 0, -1)
                                 << QRect(100, 0, 300, -1);
    QTest::newRow("just enough room")
            << 155 << true << QRect(0, 0, 100, -1) << QRect(100, 0, 5, -1) << QRect(105, 0, 50, -1);
    // Too narrow: the bar keeps its last 50 pixels and the widget is squeezed before it.
    QTest::newRow("narrow, resizable")
            << 150 << true << QRect(0, 0, 95, -1) << QRect(95, 0, 5, -1) << QRect(100, 0, 50, -1);
    // The bar starts at 140 - 50 = 90, and with no handle to fit in the widget gets all 90.
    QTest::newRow("narrow, fixed")
            << 140 << false << QRect(0, 0, 90, -1) << QRect(90, 0, 0, -1) << QRect(90, 0, 50, -1);
}

void tst_ScrollView::horizontalAttachment()
{
    QFETCH(int, area);
    QFETCH(bool, resizable);
    QFETCH(QRect, widget);
    QFETCH(QRect, handle);
    QFETCH(QRect, bar);
    Fixture f(QSize(area, 300));
    // Attached before the view is shown, so the first layout already has to place all three parts.
    f.view.attachToHorizontalBar(&f.attached, 100, resizable);
    QCOMPARE(f.view.horizontalWidget(), &f.attached);
    f.show();

    // Height -1 in the table stands for the bar's thickness; y for the bar's top.
    const int top = 300;
    auto place = [&](QRect r) {
        return QRect(r.x(), top, r.width(), r.height() < 0 ? f.hExtent : r.height());
    };
    QCOMPARE(f.attached.geometry(), place(widget));
    QCOMPARE(f.view.horizontalHandle(), place(handle));
    QCOMPARE(f.hBar(), place(bar));
}

void tst_ScrollView::verticalAttachment_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("widget"); // x relative to the bar's left, width -1: thickness
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<QRect>("bar");

    // The widget is 60 high; it hangs below the bar.
    QTest::newRow("room, resizable")
            << 300 << true << QRect(0, 240, -1, 60) << QRect(0, 235, -1, 5) << QRect(0, 0, -1, 235);
    // Without a handle the bar reaches down to the widget: 300 - 60 = 240.
    QTest::newRow("room, fixed") << 300 << false << QRect(0, 240, -1, 60) << QRect(0, 240, -1, 0)
                                 << QRect(0, 0, -1, 240);
    // Too short: the bar keeps its first 50 pixels, the widget takes the rest.
    QTest::newRow("short, resizable")
            << 100 << true << QRect(0, 55, -1, 45) << QRect(0, 50, -1, 5) << QRect(0, 0, -1, 50);
}

void tst_ScrollView::verticalAttachment()
{
    QFETCH(int, area);
    QFETCH(bool, resizable);
    QFETCH(QRect, widget);
    QFETCH(QRect, handle);
    QFETCH(QRect, bar);
    Fixture f(QSize(400, area));
    f.view.attachToVerticalBar(&f.attached, 60, resizable);
    f.show();

    auto place = [&](QRect r, int thickness) {
        return QRect(400, r.y(), r.width() < 0 ? thickness : r.width(), r.height());
    };
    // The widget is as wide as barThickness(), which comes from the horizontal bar, while handle
    // and bar take the vertical bar's own width.
    QCOMPARE(f.attached.geometry(), place(widget, f.view.barThickness()));
    QCOMPARE(f.view.verticalHandle(), place(handle, f.vExtent));
    QCOMPARE(f.vBar(), place(bar, f.vExtent));
}

void tst_ScrollView::attachingSetsMinimumSize()
{
    Fixture f;
    const int t = f.view.barThickness();
    f.view.attachToBars(&f.attached, nullptr, 80, 40, true, false);
    // The size is set on attaching, before any layout has run.
    QCOMPARE(f.attached.size(), QSize(80, t));
    // The sum of the other bar's thickness, the widget's minimum and the 50 pixels kept for the
    // bar: with 80 attached, t + 130.
    QCOMPARE(f.view.minimumWidth(), t + 80 + 50);
    QCOMPARE(f.view.minimumHeight(), t + 40 + 50);
    QCOMPARE(f.view.verticalWidget(), nullptr);
    // The minimum is stored, and counted in the height above, even though no widget was given for
    // this side.
    QCOMPARE(f.view.verticalMinimum(), 40);

    // A null widget takes the attachment away; the minimum stays.
    f.view.attachToHorizontalBar(nullptr, 30, true);
    QCOMPARE(f.view.horizontalWidget(), nullptr);
    QCOMPARE(f.view.minimumWidth(), t + 30 + 50);
    f.show();
    QCOMPARE(f.hBar(), QRect(0, 300, 400, f.hExtent));
}

void tst_ScrollView::horizontalDrag_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("width"); // of the widget afterwards

    // The widget starts 50 wide (its minimum); the view is 400 + bar thickness wide.
    QTest::newRow("wider") << 150 << 150;
    QTest::newRow("to the minimum") << 50 << 50;
    // The widget stops at the minimum it was attached with.
    QTest::newRow("below the minimum") << 49 << 50;
    // The limit is 400 - 50 and applies to the handle's left edge, so the bar then begins at 355
    // and keeps 45 pixels.
    QTest::newRow("last place") << 350 << 350;
    // One pixel too far is not held at 350: the widget ends up at 50, the width it had when the
    // drag began.
    QTest::newRow("past the last place") << 351 << 50;
}

void tst_ScrollView::horizontalDrag()
{
    QFETCH(int, to);
    QFETCH(int, width);
    Fixture f;
    f.view.attachToHorizontalBar(&f.attached, 50, true);
    f.show();
    const int barTop = f.hBar().top();
    QCOMPARE(f.view.horizontalHandle(), QRect(50, barTop, 5, f.hExtent));

    // The handle covers columns 50 to 54, so 52 is inside it.
    f.send(QEvent::MouseButtonPress, QPoint(52, barTop + 2));
    QCOMPARE(f.view.cursor().shape(), Qt::SizeHorCursor);
    f.send(QEvent::MouseMove, QPoint(to, barTop + 2));
    // The handle's left edge goes to the pointer itself, without regard to where it was gripped:
    // pressed at 52 and moved to 150, the width is 150, not 148.
    QCOMPARE(f.attached.width(), width);
    QCOMPARE(f.view.horizontalHandle().x(), width);
    QCOMPARE(f.hBar().left(), width + 5);
    QCOMPARE(f.hBar().right(), 400 - 1);
    // The resize cursor lasts until the release, even in the rows where the pointer has left the
    // handle behind.
    QCOMPARE(f.view.cursor().shape(), Qt::SizeHorCursor);
    f.send(QEvent::MouseButtonRelease, QPoint(to, barTop + 2));
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);

    // The drag is over: moving on changes nothing.
    f.send(QEvent::MouseMove, QPoint(200, barTop + 2));
    // The move was sent with the left button still marked as held, so it takes a press on the
    // handle, not just a held button, to drag.
    QCOMPARE(f.attached.width(), width);
}

void tst_ScrollView::verticalDrag_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("barBottom");

    // The widget starts 40 high below a bar of 300 - 45 pixels.
    QTest::newRow("up") << 150 << 145;
    // Here the pointer gives the widget's top edge, and the handle sits in the 5 pixels above it:
    // 50 - 5 = 45.
    QTest::newRow("top limit") << 50 << 45;
    // A refused move leaves the bar as first laid out, with 254 as its last row, instead of
    // stopping at the limit.
    QTest::newRow("above the top limit") << 49 << 254;
}

void tst_ScrollView::verticalDrag()
{
    QFETCH(int, to);
    QFETCH(int, barBottom);
    Fixture f;
    f.view.attachToVerticalBar(&f.attached, 40, true);
    f.show();
    const int t = f.view.barThickness();
    const int left = f.vBar().left();
    QCOMPARE(f.view.verticalHandle(), QRect(left, 255, f.vExtent, 5));

    f.send(QEvent::MouseButtonPress, QPoint(left + 2, 257));
    QCOMPARE(f.view.cursor().shape(), Qt::SizeVerCursor);
    f.send(QEvent::MouseMove, QPoint(left + 2, to));
    QCOMPARE(f.vBar().bottom(), barBottom);
    // Only an accepted move puts the widget's top at the pointer. Its height is what remains above
    // the corner's thickness: at 150, 300 + hExtent - 150 - t.
    if (barBottom != 254) {
        QCOMPARE(f.attached.geometry(), QRect(left, to, t, f.size.height() - to - t));
        QCOMPARE(f.view.verticalHandle(), QRect(left, to - 5, t, 5));
    }
    f.send(QEvent::MouseButtonRelease, QPoint(left + 2, to));
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
}

// Only a press strictly inside a handle, with the left button, on a resizable side, drags.
void tst_ScrollView::pressBesideHandleDragsNothing()
{
    Fixture f;
    f.view.attachToHorizontalBar(&f.attached, 50, true);
    f.show();
    const int barTop = f.hBar().top();
    // The handle starts at column 50 and at the bar's top row, so the first two presses hit its
    // left and top edges; the third is well inside but with the wrong button.
    const struct
    {
        QPoint at;
        Qt::MouseButton button;
    } presses[] = {{QPoint(50, barTop + 2), Qt::LeftButton},
                   {QPoint(52, barTop), Qt::LeftButton},
                   {QPoint(52, barTop + 2), Qt::RightButton}};
    for (const auto &press : presses) {
        f.send(QEvent::MouseButtonPress, press.at, press.button);
        f.send(QEvent::MouseMove, QPoint(150, barTop + 2), press.button);
        f.send(QEvent::MouseButtonRelease, QPoint(150, barTop + 2), press.button);
        QCOMPARE(f.attached.width(), 50);
    }

    // Hovering shows the resize cursor over the handle only.
    f.send(QEvent::MouseMove, QPoint(52, barTop + 2));
    QCOMPARE(f.view.cursor().shape(), Qt::SizeHorCursor);
    // The handle ends at column 54, so 57 is already over the bar.
    f.send(QEvent::MouseMove, QPoint(57, barTop + 2));
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
    // The same spot showed the resize cursor a moment ago; with resizing off it must not.
    f.view.setHorizontalResizable(false);
    f.send(QEvent::MouseMove, QPoint(52, barTop + 2));
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
}

void tst_ScrollView::cornerButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    // The arguments expected with the signal; an empty list means that no signal is expected.
    QTest::addColumn<QVariantList>("emitted");
    QTest::newRow("left") << Qt::LeftButton << QVariantList {true};
    QTest::newRow("right") << Qt::RightButton << QVariantList {false};
    QTest::newRow("middle") << Qt::MiddleButton << QVariantList();
}

void tst_ScrollView::cornerButton()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QVariantList, emitted);
    CTScrollView view;
    QSignalSpy spy(&view, &CTScrollView::signalOnCornerClicked);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.cornerButton(), &press);
    // The signal carries one argument, so the length of the expected list is also the number of
    // emissions: 1 for left and right, 0 for middle.
    QCOMPARE(spy.size(), emitted.size());
    if (!emitted.isEmpty())
        QCOMPARE(spy.at(0), emitted);
}

void tst_ScrollView::contentsPosition()
{
    Fixture f;
    f.show();
    QSignalSpy moving(&f.view, &CTScrollView::contentsMoving);
    f.view.resizeContents(1000, 800);
    QCOMPARE(f.view.visibleWidth(), 400);
    // A bar's maximum is the contents' size less the visible part: 1000 - 400 = 600 across, 800 -
    // 300 = 500 down.
    QCOMPARE(f.view.horizontalScrollBar()->maximum(), 600);
    QCOMPARE(f.view.verticalScrollBar()->maximum(), 500);

    f.view.setContentsPos(100, 50);
    QCOMPARE(moving.last(), (QVariantList {100, 50}));
    // Contents coordinates are viewport coordinates plus the position: 10 + 100 and 10 + 50.
    QCOMPARE(f.view.viewportToContents(QPoint(10, 10)), QPoint(110, 60));
    QCOMPARE(f.view.contentsToViewport(QPoint(110, 60)), QPoint(10, 10));

    // Centring stops where the contents end.
    f.view.center(500, 400);
    // Half the visible size is taken off the point: 500 - 200 and 400 - 150.
    QCOMPARE(QPoint(f.view.contentsX(), f.view.contentsY()), QPoint(300, 250));
    f.view.center(990, 790);
    // 990 - 200 = 790 and 790 - 150 = 640 both lie past the maximum, so each is cut to it.
    QCOMPARE(QPoint(f.view.contentsX(), f.view.contentsY()), QPoint(600, 500));
    f.view.scrollBy(-1000, -10);
    // Each direction is limited by itself: 600 - 1000 stops at 0, while 500 - 10 = 490 is taken as
    // it is.
    QCOMPARE(QPoint(f.view.contentsX(), f.view.contentsY()), QPoint(0, 490));

    // Shrinking the contents brings the position back inside them.
    f.view.setContentsPos(400, 490);
    f.view.resizeContents(500, 300);
    // The new maximum is 500 - 400 = 100 across and 300 - 300 = 0 down.
    QCOMPARE(QPoint(f.view.contentsX(), f.view.contentsY()), QPoint(100, 0));
    QCOMPARE(moving.last(), (QVariantList {100, 0}));
}

// The document views give each bar a style of its own; the bars outlive nothing they use.
void tst_ScrollView::barsKeepTheirOwnStyle()
{
    std::unique_ptr<QStyle> vertical(QStyleFactory::create(QStringLiteral("Windows")));
    std::unique_ptr<QStyle> horizontal(QStyleFactory::create(QStringLiteral("Windows")));
    // Plain pointers are kept for the comparisons, since the unique_ptrs are empty once moved into
    // the view.
    QStyle *v = vertical.get();
    QStyle *h = horizontal.get();
    // The vertical bar's style comes first; swapped arguments would still compile, as both have
    // the same type.
    auto view = std::make_unique<CTScrollView>(nullptr, std::move(vertical), std::move(horizontal),
                                               Qt::WindowFlags(), "view");
    QCOMPARE(view->objectName(), QStringLiteral("view"));
    QCOMPARE(view->verticalScrollBar()->style(), v);
    QCOMPARE(view->horizontalScrollBar()->style(), h);
    QCOMPARE(view->barThickness(), view->horizontalScrollBar()->sizeHint().height());
    view->show();
    // QWidget::setStyle() does not take ownership, so the styles have to last as long as the bars.
    // A wrong order of destruction would show as a crash here, not as a failed comparison.
    view.reset();
}

QTEST_MAIN(tst_ScrollView)
#include "tst_scrollview.moc"
