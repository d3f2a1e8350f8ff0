/*
 * Checks a ruler widget placed beside a document viewport: its scale and zoom limits, its list of
 * page ticks, its mouse signals and the line that follows the pointer. Fixture supplies a parent,
 * a viewport with a fixed resolution and the ruler itself, so the expected values are exact
 * numbers. Scale tests set the unit first and then the zoom, and read the spacing back. Painting
 * is tested through backBuffer(), by comparing whole pictures or single pixel columns with a
 * picture taken earlier.
 */
#include "views/ruler/ruler.h"
#include "views/scrollview.h"

#include "fixeddpiwidget.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// A ruler on a viewport of its own, the way a document view makes it.
struct Fixture
{
    // Members are built in the order of their declaration, not of this list: the parent must exist
    // before the viewport, and the viewport before the ruler.
    explicit Fixture(int orientation = CTRuler::Horizontal, int thickness = 25, int dpi = 100)
        : viewport(dpi, &parent), ruler(orientation, thickness, &viewport)
    {
        parent.resize(600, 400);
        // Only the length is set. The other side keeps what the ruler chose from its thickness.
        if (orientation == CTRuler::Horizontal)
            ruler.resize(500, ruler.height());
        else
            ruler.resize(ruler.width(), 300);
    }
    // Destruction runs in reverse, so the ruler and viewport leave their parent before it goes;
    // otherwise the parent would try to delete members it does not own.
    QWidget parent;
    FixedDpiWidget viewport;
    CTRuler ruler;
};

// Page ticks are numbered from 1 up to and including pageTickCount().
QList<int> ticksOf(const CTRuler &ruler)
{
    QList<int> ticks;
    for (int i = 1; i <= ruler.pageTickCount(); ++i)
        ticks << ruler.pageTick(i);
    return ticks;
}

// Pixels of one column of the ruler's picture, top to bottom.
QList<QRgb> column(const QImage &image, int x)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels << image.pixel(x, y);
    return pixels;
}

} // namespace

class tst_Ruler : public QObject
{
    Q_OBJECT
private slots:
    void thickness_data();
    void thickness();
    void zoomLimits_data();
    void zoomLimits();
    void scaleIsThePages_data();
    void scaleIsThePages();
    void unitChangeKeepsZoom();
    void relativeZoomRefusesBadFactors_data();
    void relativeZoomRefusesBadFactors();
    void pageTicks_data();
    void pageTicks();
    void specialNumbering();
    void oddValuesPaint_data();
    void oddValuesPaint();
    void releaseAndMove_data();
    void releaseAndMove();
    void pressAnyButton();
    void positionLineFollowsPointer();
    void positionLineAtZeroStays();
    void positionLineOff();
    void viewportOnlyMovedByMargins();
};

void tst_Ruler::thickness_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("expected");
    // 25 is the least thickness: 10 is raised to it, 30 stays as given.
    QTest::newRow("horizontal 10") << int(CTRuler::Horizontal) << 10 << 25;
    QTest::newRow("horizontal 30") << int(CTRuler::Horizontal) << 30 << 30;
    QTest::newRow("vertical 10") << int(CTRuler::Vertical) << 10 << 25;
}

void tst_Ruler::thickness()
{
    QFETCH(int, orientation);
    QFETCH(int, thickness);
    QFETCH(int, expected);
    Fixture f(orientation, thickness);
    QCOMPARE(f.ruler.thickness(), expected);
    if (orientation == CTRuler::Horizontal) {
        // Equal minimum and maximum fix the ruler across its length, so no layout can squeeze or
        // stretch it.
        QCOMPARE(f.ruler.minimumHeight(), expected);
        QCOMPARE(f.ruler.maximumHeight(), expected);
    } else {
        QCOMPARE(f.ruler.minimumWidth(), expected);
        QCOMPARE(f.ruler.maximumWidth(), expected);
    }
    // The ruler is handed the viewport but becomes a child of the viewport's parent, hence a
    // sibling of the viewport and not covered by it.
    QCOMPARE(f.ruler.parentWidget(), &f.parent);
    QCOMPARE(f.ruler.frameStyle(), int(QFrame::WinPanel | QFrame::Raised));
}

void tst_Ruler::zoomLimits_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("accepted");
    // Both ends, 25 and 400, are accepted; 24 and 401 are the nearest values refused.
    QTest::newRow("25") << 25 << true;
    QTest::newRow("400") << 400 << true;
    QTest::newRow("24") << 24 << false;
    QTest::newRow("401") << 401 << false;
    QTest::newRow("0") << 0 << false;
}

void tst_Ruler::zoomLimits()
{
    QFETCH(int, percent);
    QFETCH(bool, accepted);
    Fixture f;
    f.ruler.setUnit(3);
    // Starting at 150 percent tells a refusal that keeps the zoom, spacing 4.5, from one that
    // falls back to 100 percent, spacing 3.
    QVERIFY(f.ruler.setZoom(150));
    const double spacing = f.ruler.tickSpacing();
    const float perMm = f.ruler.pixelsPerMillimetre();
    QCOMPARE(f.ruler.setZoom(percent), accepted);
    if (accepted) {
        // The percentage counts from the base step and not from the 150 already set: 25 gives 3.0
        // * 25 / 100 = 0.75.
        QCOMPARE(f.ruler.tickSpacing(), 3.0 * percent / 100);
    } else {
        QCOMPARE(f.ruler.tickSpacing(), spacing);
        QCOMPARE(f.ruler.pixelsPerMillimetre(), perMm);
    }
}

void tst_Ruler::scaleIsThePages_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("baseSpacing");
    // Pages are drawn at 75 pixels to the inch, whatever the screen: so are the rulers. A base
    // step is a pica, an eighth of an inch or a millimetre (25 to the inch).
    QTest::newRow("mm, 100-dpi screen") << 100 << 3 << 3.0;
    QTest::newRow("mm, 75-dpi screen") << 75 << 3 << 3.0;
    QTest::newRow("cm, 150-dpi screen") << 150 << 4 << 3.0;
    // At 75 pixels to the inch an eighth is 75 / 8 = 9.375, a pica 75 / 6 = 12.5 and a millimetre
    // 75 / 25 = 3. Units 0 and 1 share the pica step, units 3 and 4 the millimetre step.
    QTest::newRow("inch, 96-dpi screen") << 96 << 2 << 9.375;
    QTest::newRow("point, 96-dpi screen") << 96 << 0 << 12.5;
    QTest::newRow("pica, 72-dpi screen") << 72 << 1 << 12.5;
}

void tst_Ruler::scaleIsThePages()
{
    QFETCH(int, dpi);
    QFETCH(int, unit);
    QFETCH(double, baseSpacing);
    // The row's dpi reaches only the viewport's metrics, and nothing expected below depends on it.
    Fixture f(CTRuler::Vertical, 25, dpi);
    f.ruler.setUnit(unit);
    QCOMPARE(f.ruler.baseSpacing(), baseSpacing);
    QCOMPARE(f.ruler.tickSpacing(), baseSpacing);
    QCOMPARE(f.ruler.pixelsPerMillimetre(), 3.0f);
    // Doubling must reach both numbers, since the spacing and the pixels per millimetre are read
    // separately.
    QVERIFY(f.ruler.setZoom(200));
    QCOMPARE(f.ruler.tickSpacing(), 2 * baseSpacing);
    QCOMPARE(f.ruler.pixelsPerMillimetre(), 6.0f);
}

// The view sets the unit when it attaches a document and the zoom whenever it changes; a unit
// set while zoomed keeps spacing and millimetres at the same zoom.
void tst_Ruler::unitChangeKeepsZoom()
{
    Fixture f;
    f.ruler.setUnit(3);
    QVERIFY(f.ruler.setZoom(50));
    // The new unit's base step is scaled by the zoom in force, 9.375 * 0.5 = 4.6875, while the
    // millimetre scale stays at 3 * 0.5 = 1.5.
    f.ruler.setUnit(2);
    QCOMPARE(f.ruler.tickSpacing(), 9.375 * 0.5);
    QCOMPARE(f.ruler.pixelsPerMillimetre(), 1.5f);
    // Resets only the zoom; the spacing returns to the base step of unit 2, not of unit 3.
    f.ruler.resetZoom();
    QCOMPARE(f.ruler.tickSpacing(), 9.375);
    QCOMPARE(f.ruler.pixelsPerMillimetre(), 3.0f);
}

void tst_Ruler::relativeZoomRefusesBadFactors_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<float>("factor");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("in 2") << true << 2.0f << true;
    QTest::newRow("in 11") << true << 11.0f << false;
    // Zooming out by 4 gives 3.0 / 4 = 0.75, the same step as 25 percent. By 5 it would be 0.6,
    // and that is refused.
    QTest::newRow("out 4") << false << 4.0f << true;
    QTest::newRow("out 5") << false << 5.0f << false;
    // Zero or negative factors would leave no step to draw by.
    QTest::newRow("in 0") << true << 0.0f << false;
    QTest::newRow("out 0") << false << 0.0f << false;
    QTest::newRow("in -1") << true << -1.0f << false;
}

void tst_Ruler::relativeZoomRefusesBadFactors()
{
    QFETCH(bool, in);
    QFETCH(float, factor);
    QFETCH(bool, accepted);
    Fixture f;
    f.ruler.setUnit(3);
    QCOMPARE(in ? f.ruler.zoomIn(factor) : f.ruler.zoomOut(factor), accepted);
    // A refused factor must leave the step at the 3.0 it had before.
    const double expected = accepted ? (in ? 3.0 * factor : 3.0 / factor) : 3.0;
    QCOMPARE(f.ruler.tickSpacing(), expected);
    f.ruler.backBuffer(); // paints without hanging
}

void tst_Ruler::pageTicks_data()
{
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> three {20, 30, 20};
    // For adding, an index of 0 or 1 means the front, one inside the list means that place, and a
    // negative one or one past the end appends.
    QTest::newRow("add to empty") << QList<int>() << "add" << 5 << 3 << QList<int> {5};
    QTest::newRow("add index 0 fronts") << three << "add" << 9 << 0 << QList<int> {9, 20, 30, 20};
    QTest::newRow("add index 1 fronts") << three << "add" << 9 << 1 << QList<int> {9, 20, 30, 20};
    QTest::newRow("add index 3 third") << three << "add" << 9 << 3 << QList<int> {20, 30, 9, 20};
    QTest::newRow("add above count appends")
            << three << "add" << 9 << 7 << QList<int> {20, 30, 20, 9};
    QTest::newRow("add -1 appends") << three << "add" << 9 << -1 << QList<int> {20, 30, 20, 9};
    QTest::newRow("add -5 appends") << three << "add" << 9 << -5 << QList<int> {20, 30, 20, 9};
    // The index picks a value, and every tick equal to it goes: tick 1 is 20, so both 20s leave
    // and only 30 remains.
    QTest::newRow("remove 1 removes all equal") << three << "remove" << 0 << 1 << QList<int> {30};
    QTest::newRow("remove 2") << three << "remove" << 0 << 2 << QList<int> {20, 20};
    // For removal, -1 or an index above the count means the last tick.
    QTest::newRow("remove -1 last")
            << QList<int> {1, 2, 3} << "remove" << 0 << -1 << QList<int> {1, 2};
    QTest::newRow("remove above count last")
            << QList<int> {1, 2, 3} << "remove" << 0 << 9 << QList<int> {1, 2};
    // Index 0 removes nothing, unlike adding, where 0 means the front.
    QTest::newRow("remove 0 ignored") << three << "remove" << 0 << 0 << three;
    QTest::newRow("remove from empty") << QList<int>() << "remove" << 0 << -1 << QList<int>();
    QTest::newRow("set 2") << three << "set" << 7 << 2 << QList<int> {20, 7, 20};
    // Setting has no fallback to the last tick: an index outside 1 to the count changes nothing.
    QTest::newRow("set above count ignored") << three << "set" << 7 << 4 << three;
    QTest::newRow("set 0 ignored") << three << "set" << 7 << 0 << three;
    QTest::newRow("clear") << three << "clear" << 0 << 0 << QList<int>();
}

void tst_Ruler::pageTicks()
{
    QFETCH(QList<int>, start);
    QFETCH(QString, operation);
    QFETCH(int, value);
    QFETCH(int, index);
    QFETCH(QList<int>, expected);
    Fixture f(CTRuler::Vertical);
    // Without an index a tick is appended, so the list starts out in the row's order.
    for (int tick : std::as_const(start))
        f.ruler.addPageTick(tick);
    if (operation == QLatin1String("add"))
        f.ruler.addPageTick(value, index);
    else if (operation == QLatin1String("remove"))
        f.ruler.removePageTick(index);
    else if (operation == QLatin1String("set"))
        f.ruler.setPageTick(value, index);
    else
        f.ruler.clearPageTicks();
    QCOMPARE(ticksOf(f.ruler), expected);
    QCOMPARE(f.ruler.pageTickCount(), expected.size());
    QCOMPARE(f.ruler.hasPageTicks(), !expected.isEmpty());
    // 0 and count + 1 lie just outside the valid range on either side, and both answer -1.
    QCOMPARE(f.ruler.pageTick(0), -1);
    QCOMPARE(f.ruler.pageTick(int(expected.size()) + 1), -1);
}

// Special numbering is on while there is a book origin or at least one page tick, and goes off
// only when both are gone.
void tst_Ruler::specialNumbering()
{
    Fixture f;
    QVERIFY(!f.ruler.specialNumbering());
    f.ruler.setBookOrigin(210);
    f.ruler.addPageTick(100);
    f.ruler.clearPageTicks();
    QVERIFY(f.ruler.specialNumbering()); // the origin still numbers
    f.ruler.addPageTick(100);
    f.ruler.clearBookOrigin();
    QVERIFY(f.ruler.specialNumbering()); // the page still numbers
    // Without an index this removes the last tick, here the only one, and with the origin already
    // cleared nothing keeps the numbering on.
    f.ruler.removePageTick();
    QVERIFY(!f.ruler.specialNumbering());
    QVERIFY(!f.ruler.hasPageTicks());
}

void tst_Ruler::oddValuesPaint_data()
{
    QTest::addColumn<QList<int>>("pageTicks");
    QTest::addColumn<int>("bookOrigin"); // -1: none
    QTest::addColumn<double>("spacing");
    // Adding 300 to the largest int overflows, so page ends cannot simply be summed up in an int.
    QTest::newRow("page longer than any int allows")
            << QList<int> {std::numeric_limits<int>::max(), 300} << -1 << 4.0;
    // Lengths of zero or less would not move a drawing loop forward, so they must not be able to
    // keep it running.
    QTest::newRow("negative and empty pages") << QList<int> {-5, 0, -300, 7} << -1 << 4.0;
    QTest::newRow("negative book origin") << QList<int>() << -37 << 4.0;
    // With a step of 0 a loop that adds the spacing would never reach the end of the ruler.
    QTest::newRow("no spacing") << QList<int> {100} << 37 << 0.0;
    QTest::newRow("negative spacing") << QList<int>() << -1 << -3.0;
}

// Values no view hands over still paint, and in bounded time.
void tst_Ruler::oddValuesPaint()
{
    QFETCH(QList<int>, pageTicks);
    QFETCH(int, bookOrigin);
    QFETCH(double, spacing);
    Fixture f(CTRuler::Vertical);
    f.ruler.setUnit(3);
    f.ruler.setRange(50, 1000000);
    for (int tick : std::as_const(pageTicks))
        f.ruler.addPageTick(tick);
    if (bookOrigin != -1)
        f.ruler.setBookOrigin(bookOrigin);
    // A row with 4.0 leaves the spacing as the unit set it; other values, 0 and -3 among them, are
    // forced in.
    if (spacing != 4.0)
        f.ruler.setTickSpacing(spacing);
    // The call has to return at all, and then give a picture that still covers the whole ruler.
    QCOMPARE(f.ruler.backBuffer().size(), f.ruler.size());
}

void tst_Ruler::releaseAndMove_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("in");

    const int h = CTRuler::Horizontal;
    const int v = CTRuler::Vertical;
    // The horizontal ruler is 500 x 25, the vertical one 25 x 300; "in" is shifted 23 pixels
    // toward the start, over the corner square between the rulers.
    QTest::newRow("horizontal, corner square") << h << QPoint(-23, 5) << true;
    QTest::newRow("horizontal, before corner") << h << QPoint(-24, 5) << false;
    QTest::newRow("horizontal, last in") << h << QPoint(476, 24) << true;
    QTest::newRow("horizontal, last 23 pixels") << h << QPoint(477, 5) << false;
    QTest::newRow("horizontal, below") << h << QPoint(100, 25) << false;
    QTest::newRow("vertical, corner square") << v << QPoint(5, -23) << true;
    // The same shift applies along y here: 300 - 23 = 277 is already outside.
    QTest::newRow("vertical, last 23 pixels") << v << QPoint(5, 277) << false;
    QTest::newRow("vertical, right of it") << v << QPoint(25, 100) << false;
}

void tst_Ruler::releaseAndMove()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, at);
    QFETCH(bool, in);
    Fixture f(orientation);
    QSignalSpy releaseIn(&f.ruler, &CTRuler::signalMouseReleaseIn);
    QSignalSpy releaseOut(&f.ruler, &CTRuler::signalMouseReleaseOut);
    QSignalSpy moveOut(&f.ruler, &CTRuler::signalMouseMoveOut);

    // A drag that began in the ruler keeps reporting wherever the pointer goes.
    QMouseEvent move(QEvent::MouseMove, at, f.ruler.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&f.ruler, &move);
    // An inside move must stay silent on this signal, an outside one reports once.
    QCOMPARE(moveOut.size(), in ? 0 : 1);

    QMouseEvent release(QEvent::MouseButtonRelease, at, f.ruler.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.ruler, &release);
    // Each release gives exactly one of the two signals, so a receiver never gets both or neither.
    QCOMPARE(releaseIn.size(), in ? 1 : 0);
    QCOMPARE(releaseOut.size(), in ? 0 : 1);
}

void tst_Ruler::pressAnyButton()
{
    Fixture f;
    QSignalSpy pressed(&f.ruler, &CTRuler::signalMousePressIn);
    // A press is reported whichever of the three buttons it comes from, so a receiver cannot take
    // it for a left click.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 10), QPointF(40, 10), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.ruler, &press);
    }
    QCOMPARE(pressed.size(), 3);
}

void tst_Ruler::positionLineFollowsPointer()
{
    Fixture f;
    f.ruler.setUnit(3);
    f.ruler.setPositionLineEnabled(true);
    // The picture without a line is the reference for every erased column; as a QImage copy it
    // stays unchanged when the ruler paints again.
    const QImage plain = f.ruler.backBuffer();
    // Columns between ticks, so that the line shows against the background.
    const int first = 101;
    // Neither 101 nor 127 is a multiple of 3, the spacing that unit 3 gives at 100 percent.
    const int second = 127;

    f.ruler.setMousePosition(first);
    QVERIFY(column(f.ruler.backBuffer(), first) != column(plain, first));
    // A move has to restore the column under the old line before drawing the new one, so column
    // 101 must match the plain picture again.
    f.ruler.setMousePosition(second);
    QCOMPARE(column(f.ruler.backBuffer(), first), column(plain, first));
    QVERIFY(column(f.ruler.backBuffer(), second) != column(plain, second));

    // A full repaint draws the line again where it stands; the next move still erases it.
    const QImage withLine = f.ruler.backBuffer();
    // Called for the full repaint it causes; the picture with its line must come out the same.
    f.ruler.setLabelThinning(true);
    QCOMPARE(f.ruler.backBuffer(), withLine);
    f.ruler.setMousePosition(first);
    QCOMPARE(column(f.ruler.backBuffer(), second), column(plain, second));
    QCOMPARE(f.ruler.mousePosition(), first);
}

// 0 means "no line" to the next move: a line drawn there is left standing until the next
// full repaint.
void tst_Ruler::positionLineAtZeroStays()
{
    Fixture f;
    f.ruler.setUnit(3);
    f.ruler.setPositionLineEnabled(true);
    const QImage plain = f.ruler.backBuffer();
    // A line is drawn at 0 like anywhere else; only the move away from it is special.
    f.ruler.setMousePosition(0);
    const QList<QRgb> atZero = column(f.ruler.backBuffer(), 0);
    QVERIFY(atZero != column(plain, 0));
    // The stored position 0 reads as no line, so nothing is erased and column 0 keeps its line
    // beside the new one at 80.
    f.ruler.setMousePosition(80);
    QCOMPARE(column(f.ruler.backBuffer(), 0), atZero);
    // The full repaint starts from a fresh background and draws only the line now at 80, which is
    // why just column 0 is compared with the plain picture.
    f.ruler.setLabelThinning(true);
    QCOMPARE(column(f.ruler.backBuffer(), 0), column(plain, 0));
}

void tst_Ruler::positionLineOff()
{
    Fixture f;
    f.ruler.setUnit(3);
    const QImage plain = f.ruler.backBuffer();
    f.ruler.setMousePosition(101); // disabled: nothing happens
    QCOMPARE(f.ruler.backBuffer(), plain);
    // While the line is disabled the position is not even stored, so it still reads 0.
    QCOMPARE(f.ruler.mousePosition(), 0);

    f.ruler.setPositionLineEnabled(true);
    f.ruler.setMousePosition(101);
    // Switching the line off must also erase the one already drawn at 101, without waiting for
    // another move.
    f.ruler.setPositionLineEnabled(false);
    QVERIFY(!f.ruler.positionLineEnabled());
    QCOMPARE(f.ruler.backBuffer(), plain);
}

// The view makes room for its rulers with its margins; the rulers never move the viewport
// themselves, so showing and hiding them cannot shift it twice.
void tst_Ruler::viewportOnlyMovedByMargins()
{
    CTScrollView view;
    view.resize(400, 300);
    view.setMargins(25, 25, 0, 0);
    // Taken before any ruler exists, so a shift caused by creating one would show in the
    // comparison below.
    const QRect withMargins = view.viewport()->geometry();
    // The rulers become children of the view, and being declared after it they are destroyed
    // first, before the view could delete them.
    CTRuler horizontal(CTRuler::Horizontal, 25, view.viewport());
    CTRuler vertical(CTRuler::Vertical, 25, view.viewport());
    QCOMPARE(horizontal.parentWidget(), &view);
    QCOMPARE(view.viewport()->geometry(), withMargins);

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Two rounds, because a shift made at each show or hide would add up.
    for (int round = 0; round < 2; ++round) {
        horizontal.hide();
        vertical.hide();
        horizontal.show();
        vertical.show();
        QCOMPARE(view.viewport()->geometry(), withMargins);
        QCOMPARE(horizontal.viewportRect(), withMargins);
    }
    view.setMargins(0, 0, 0, 0);
    // Without margins the corner moves back by exactly the 25 pixels they took, so the rulers have
    // left no offset of their own.
    QCOMPARE(view.viewport()->geometry().topLeft(), withMargins.topLeft() - QPoint(25, 25));
}

QTEST_MAIN(tst_Ruler)
#include "tst_ruler.moc"
