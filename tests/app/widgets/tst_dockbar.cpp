/*
 * Checks how a CTDockBar places its items, keeps its list of them, and moves between the main
 * window and a window of its own. Most tests fill a Fixture with plain widgets of known size,
 * start a layout through updateBar, arrange or a resize, and compare the resulting geometry in
 * pixels. Two widgets matter throughout: the tool bar docked in the main window, and the content
 * widget, which holds the items and the handle button and leaves the tool bar when the bar floats.
 * Guarded pointers show which calls delete a widget and which leave it to the caller.
 */
#include "app/widgets/dockbar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace {

// The window is declared before the bar, so it exists when the bar is built on it and is destroyed
// after the bar.
struct Fixture
{
    Fixture()
    {
        window.resize(400, 300);
        window.setCentralWidget(new QWidget);
    }
    // Registers plain widgets of the given sizes with ids 1, 2, 3 ...
    QList<QWidget *> add(const QList<QSize> &sizes)
    {
        QList<QWidget *> widgets;
        for (const QSize &size : sizes) {
            auto *w = new QWidget(bar.contentWidget());
            // The id is the number of widgets added so far in this call plus one. A second call
            // starts at 1 again, so ids repeat unless the bar was cleared in between.
            bar.addWidget(w, size.width(), size.height(), int(widgets.size()) + 1);
            widgets << w;
        }
        return widgets;
    }
    QMainWindow window;
    CTDockBar bar {&window, QStringLiteral("Palette")};
};

} // namespace

class tst_DockBar : public QObject
{
    Q_OBJECT
private slots:
    void emptyBar();
    void rows_data();
    void rows();
    void columns();
    void separators();
    void registry();
    void singleWidgetMode();
    void clearKeepsOrDeletes();
    void floatAndDock();
    void floatingBarTakesWindowShape();
    void floatingBarButtonLeavesTheKeys();
    void dockedBarFollowsMainWindow();
    void outlivesMainWindow();
};

void tst_DockBar::emptyBar()
{
    Fixture f;
    f.bar.updateBar();
    QVERIFY(f.bar.isDocked());
    QCOMPARE(f.bar.toolBar()->windowTitle(), QStringLiteral("Docking_Toolbar"));
    QCOMPARE(f.bar.contentWidget()->windowTitle(), QStringLiteral("Palette"));
    // Equal minimum and maximum pin the docked content to its size. With no items only the 15
    // pixels in front of the first item remain, and no height.
    QCOMPARE(f.bar.contentWidget()->minimumSize(), QSize(15, 0));
    QCOMPARE(f.bar.contentWidget()->maximumSize(), QSize(15, 0));
    QCOMPARE(f.bar.contentWidget()->handleButton()->geometry(), QRect(0, 0, 10, 0));
    QCOMPARE(f.bar.contentWidget()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.window.toolBarArea(f.bar.toolBar()), Qt::TopToolBarArea);
}

void tst_DockBar::rows_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<QSize>>("items");
    QTest::addColumn<QList<QRect>>("placed");
    // The content ends 3 pixels after the longest row: in the first case 61 + 40 + 3 = 104.
    QTest::addColumn<QSize>("content");

    // Items start at 15, 3 pixels apart; a row is as thick as its thickest item.
    QTest::newRow("one row") << 400 << QList<QSize> {{20, 20}, {20, 16}, {40, 20}}
                             << QList<QRect> {{15, 0, 20, 20}, {38, 0, 20, 16}, {61, 0, 40, 20}}
                             << QSize(104, 20);
    // The third item would run from 61 to 91, past 80. It starts a new row below the first, at 20
    // + 3 = 23, and the height becomes 23 + 30 = 53.
    QTest::newRow("second row at 23")
            << 80 << QList<QSize> {{20, 20}, {20, 20}, {30, 30}}
            << QList<QRect> {{15, 0, 20, 20}, {38, 0, 20, 20}, {15, 23, 30, 30}} << QSize(61, 53);
    // Reaching the limit exactly is too far.
    QTest::newRow("end on the limit wraps")
            << 58 << QList<QSize> {{20, 20}, {20, 20}}
            << QList<QRect> {{15, 0, 20, 20}, {15, 23, 20, 20}} << QSize(38, 43);
    // The second item ends at 38 + 20 = 58, one less than the limit.
    QTest::newRow("end before the limit stays")
            << 59 << QList<QSize> {{20, 20}, {20, 20}}
            << QList<QRect> {{15, 0, 20, 20}, {38, 0, 20, 20}} << QSize(61, 20);
    // The first item ends at 115, far past 50, but wrapping would not help it, so it stays. The
    // next item wraps, and the width is 115 + 3 = 118.
    QTest::newRow("too long alone stays first")
            << 50 << QList<QSize> {{100, 20}, {20, 20}}
            << QList<QRect> {{15, 0, 100, 20}, {15, 23, 20, 20}} << QSize(118, 43);
}

void tst_DockBar::rows()
{
    QFETCH(int, limit);
    QFETCH(QList<QSize>, items);
    QFETCH(QList<QRect>, placed);
    QFETCH(QSize, content);
    Fixture f;
    const QList<QWidget *> widgets = f.add(items);
    // In rows the width is the limit; the height of 300 plays no part in these cases.
    f.bar.contentWidget()->arrange(QSize(limit, 300));
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets.at(i)->geometry(), placed.at(i));
    QCOMPARE(f.bar.contentWidget()->size(), content);
    QCOMPARE(f.bar.contentWidget()->handleButton()->geometry(), QRect(0, 0, 10, content.height()));
}

void tst_DockBar::columns()
{
    Fixture f;
    const QList<QWidget *> widgets = f.add({{20, 20}, {16, 30}, {20, 20}});
    // Moving the tool bar to the left side re-arranges the bar in columns.
    f.window.addToolBar(Qt::LeftToolBarArea, f.bar.toolBar());
    QCOMPARE(f.bar.toolBar()->orientation(), Qt::Vertical);
    // In columns the height is the limit, so a width of 0 does no harm. The second item ends at 38
    // + 30 = 68; the third would end at 71 + 20 = 91, past 80, and starts a new column at 20 + 3 =
    // 23.
    f.bar.contentWidget()->arrange(QSize(0, 80));
    QCOMPARE(widgets.at(0)->geometry(), QRect(0, 15, 20, 20));
    QCOMPARE(widgets.at(1)->geometry(), QRect(0, 38, 16, 30));
    QCOMPARE(widgets.at(2)->geometry(), QRect(23, 15, 20, 20));
    // Width 23 + 20 = 43, and height 68 + 3 = 71 from the longer first column.
    QCOMPARE(f.bar.contentWidget()->size(), QSize(43, 71));
    QCOMPARE(f.bar.contentWidget()->handleButton()->geometry(), QRect(0, 0, 43, 10));
}

void tst_DockBar::separators()
{
    Fixture f;
    f.add({{20, 20}});
    f.bar.addSeparator();
    f.bar.updateBar();
    // A separator is an entry in the same list as the widgets, here right after the one item, and
    // its widget is a label.
    auto *separator = qobject_cast<QLabel *>(f.bar.items().at(1).widget.data());
    QVERIFY(separator);
    // It starts 3 pixels after the item, is 16 long, and takes its height of 20 from the row.
    QCOMPARE(separator->geometry(), QRect(38, 0, 16, 20));
    // An etched line: grey then white, the rest transparent.
    const QImage picture = separator->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(16, 20));
    QCOMPARE(picture.pixelColor(7, 10), QColor(0x80, 0x80, 0x80));
    QCOMPARE(picture.pixelColor(8, 10), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(3, 10).alpha(), 0);

    f.window.addToolBar(Qt::LeftToolBarArea, f.bar.toolBar());
    f.bar.contentWidget()->arrange(QSize(0, 300));
    // Turned with the bar: 16 is now the height. The picture has to be drawn again, as the line
    // runs across at heights 7 and 8.
    QCOMPARE(separator->size(), QSize(20, 16));
    const QImage across = separator->pixmap().toImage();
    QCOMPARE(across.pixelColor(10, 7), QColor(0x80, 0x80, 0x80));
    QCOMPARE(across.pixelColor(10, 8), QColor(Qt::white));
}

void tst_DockBar::registry()
{
    Fixture f;
    const QList<QWidget *> w = f.add({{20, 20}, {20, 20}});
    f.bar.addSeparator();
    auto *front = new QWidget(f.bar.contentWidget());
    // Positions out of range are held to the ends of the list: -3 puts the widget first and 99
    // puts it last. Both widgets get id 7 to show which one a search finds.
    f.bar.insertWidget(-3, front, 20, 20, 7);
    auto *back = new QWidget(f.bar.contentWidget());
    f.bar.insertWidget(99, back, 20, 20, 7);
    // front, 1, 2, separator, back
    QCOMPARE(f.bar.count(), 5);
    QCOMPARE(f.bar.findWidget(7), front);
    QCOMPARE(f.bar.indexOf(2), 2);
    QCOMPARE(f.bar.widgetAt(1), w.at(0));
    QCOMPARE(f.bar.widgetAt(3), nullptr); // the separator
    QCOMPARE(f.bar.widgetAt(5), nullptr);
    QCOMPARE(f.bar.findWidget(-1), nullptr);
    // Separators carry the id -1. The index search finds them by it, while the widget searches
    // give null for them.
    QCOMPARE(f.bar.indexOf(-1), 3);
    QCOMPARE(f.bar.findWidget(42), nullptr);

    // A guarded pointer turns null when its widget is deleted, which is how the test tells
    // deleting from merely removing.
    const QPointer<QWidget> separator = f.bar.items().at(3).widget;
    f.bar.removeWidget(-1, true);
    QVERIFY(!separator);
    f.bar.removeWidget(7, false); // the first with id 7: hidden, kept
    QVERIFY(front->isHidden());
    QCOMPARE(f.bar.findWidget(7), back);
    const QPointer<QWidget> first = w.at(0);
    f.bar.removeWidgetAt(0, true);
    QVERIFY(!first);
    // Neither an index past the end nor an unknown id changes anything. Widget 2 and the last
    // widget with id 7 are left, which makes the count 2.
    f.bar.removeWidgetAt(5, true);
    f.bar.removeWidget(42, true);
    QCOMPARE(f.bar.count(), 2);
    // Removed without deletion, this widget is no longer in the bar's list and is left for the
    // caller to delete.
    delete front;
}

void tst_DockBar::singleWidgetMode()
{
    Fixture f;
    const QList<QWidget *> w = f.add({{20, 20}});
    // Adds the same widget again under id 0, the id that also stands for the custom widget, to
    // show which of the two a removal takes.
    f.bar.removeWidgetAt(0, false);
    f.bar.addWidget(w.at(0), 20, 20, 0);
    const QPointer<QWidget> custom = new QWidget(f.bar.contentWidget());
    f.bar.setCustomWidget(custom, 120, 30);
    f.bar.addWidget(new QWidget(f.bar.contentWidget()), 5, 5, 3); // ignored
    f.bar.addSeparator(); // appended all the same
    // The list holds the widget with id 0 and the separator. count() gives 1 all the same, since
    // it counts just the custom widget while one is set.
    QCOMPARE(f.bar.items().size(), 2);
    QCOMPARE(f.bar.count(), 1);
    QCOMPARE(f.bar.contentWidget()->size(), QSize(120, 30));
    // It reaches 15 pixels past the content widget's edge, where it is clipped.
    QCOMPARE(custom->geometry(), QRect(15, 0, 120, 30));
    QCOMPARE(f.bar.contentWidget()->handleButton()->geometry(), QRect(0, 0, 10, 30));

    // Id 0 is the custom widget in this mode; items with id 0 stay.
    f.bar.removeWidget(0, true);
    QVERIFY(!custom);
    QCOMPARE(f.bar.customWidget(), nullptr);
    // With the custom widget gone, count() reports the list again, which was kept in the meantime.
    QCOMPARE(f.bar.count(), 2);
    QCOMPARE(f.bar.findWidget(0), w.at(0));
}

void tst_DockBar::clearKeepsOrDeletes()
{
    Fixture f;
    const QList<QWidget *> w = f.add({{20, 20}, {20, 20}});
    f.bar.updateBar();
    const QRect kept = w.at(1)->geometry();
    f.bar.clear(false);
    QCOMPARE(f.bar.count(), 0);
    // Left as they were for the caller to hide, reuse or delete.
    QVERIFY(!w.at(1)->isHidden());
    QCOMPARE(w.at(1)->geometry(), kept);

    const QList<QWidget *> again = f.add({{20, 20}});
    const QPointer<QWidget> guarded = again.at(0);
    f.bar.clear(true);
    QVERIFY(!guarded);
    // These were dropped by clear(false), so deleting them falls to the test.
    qDeleteAll(w);
    f.bar.updateBar(); // nothing left to place
    QCOMPARE(f.bar.contentWidget()->size(), QSize(15, 0));
}

void tst_DockBar::floatAndDock()
{
    Fixture f;
    f.add({{20, 20}});
    f.bar.updateBar();
    f.window.show();
    // The first signal is the request to dock or float, the second the report that it was done.
    // Both carry true for docked.
    QSignalSpy must(&f.bar, &CTDockBar::signalToolbarMustDocked);
    QSignalSpy was(&f.bar, &CTDockBar::signalToolbarWasDocked);
    CTDockBarPrivate *content = f.bar.contentWidget();
    QPushButton *handle = content->handleButton();
    QVERIFY(handle->isCheckable());
    QVERIFY(handle->isChecked());

    QTest::mouseClick(handle, Qt::LeftButton);
    QVERIFY(!f.bar.isDocked());
    QCOMPARE(must.size(), 1);
    QCOMPARE(must.at(0).at(0).toBool(), false);
    QCOMPARE(was.size(), 1);
    QCOMPARE(was.at(0).at(0).toBool(), false);
    QVERIFY(content->isWindow());
    QCOMPARE(content->windowType(), Qt::Tool);
    QCOMPARE(content->parentWidget(), &f.window);
    QCOMPARE(content->windowTitle(), QStringLiteral("Palette"));
    QVERIFY(content->isVisible());
    // Floating lifts the fixed size of the docked state so that the user can resize the window.
    // Docking pins it again, as the last check shows.
    QCOMPARE(content->maximumSize(), QSize(10000, 10000));
    QVERIFY(f.bar.toolBar()->isHidden());
    QVERIFY(!handle->isChecked());

    // Docking from the program: one request, one report, and the handle follows.
    f.bar.MakeDock(true);
    // Setting the handle to match must not count as another click, or there would be more than two
    // requests here.
    QCOMPARE(must.size(), 2);
    QCOMPARE(was.size(), 2);
    QCOMPARE(was.at(1).at(0).toBool(), true);
    QVERIFY(f.bar.isDocked());
    QVERIFY(!content->isWindow());
    QCOMPARE(content->parentWidget(), f.bar.toolBar());
    QVERIFY(f.bar.toolBar()->isVisible());
    QVERIFY(handle->isChecked());
    QCOMPARE(content->minimumSize(), content->maximumSize());
}

// After a click on a floating bar's button, keys go on to where the user was typing; a field of
// the bar that took the focus keeps it.
void tst_DockBar::floatingBarButtonLeavesTheKeys()
{
    Fixture f;
    auto *button = new QPushButton(f.bar.contentWidget());
    // The button takes no focus from a click while the field below does, and that difference
    // decides where the keys go.
    button->setFocusPolicy(Qt::NoFocus);
    f.bar.addWidget(button, 20, 20, 1);
    auto *field = new QLineEdit(f.bar.contentWidget());
    field->setFocusPolicy(Qt::ClickFocus);
    f.bar.addWidget(field, 40, 20, 2);
    auto *text = new QLineEdit(&f.window);
    f.window.setCentralWidget(text);
    f.bar.updateBar();
    f.window.show();
    f.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.window))
        QSKIP("the platform does not activate windows");
    // Set before the bar floats, so the main window has this field to return the focus to.
    text->setFocus();
    f.bar.MakeDock(false);
    CTDockBarPrivate *content = f.bar.contentWidget();
    QVERIFY(QTest::qWaitForWindowExposed(content));
    content->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(content));

    // Sent to the window and not to the button, so it takes the path of a real click through the
    // whole window. The button's geometry is relative to the content widget, which is that window,
    // so it needs no mapping.
    QTest::mouseClick(content->windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    // Activation may come some time after the click, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(QApplication::activeWindow(), &f.window);
    QCOMPARE(QApplication::focusWidget(), text);

    content->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(content));
    QTest::mouseClick(content->windowHandle(), Qt::LeftButton, {}, field->geometry().center());
    // Gives a late return to the main window the chance to happen before the checks, which would
    // then fail.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), content);
    QCOMPARE(QApplication::focusWidget(), field);
}

void tst_DockBar::floatingBarTakesWindowShape()
{
    Fixture f;
    const QList<QWidget *> w = f.add({{20, 20}, {20, 20}});
    f.bar.updateBar();
    f.window.show();
    f.bar.MakeDock(false);
    CTDockBarPrivate *content = f.bar.contentWidget();

    // A floating bar takes its direction from the shape it is given: taller than wide makes
    // columns, and the second item stands at 15 + 20 + 3 = 38 from the top.
    content->arrange(QSize(60, 200));
    QCOMPARE(content->orientation(), Qt::Vertical);
    QCOMPARE(w.at(1)->geometry(), QRect(0, 38, 20, 20));
    content->arrange(QSize(200, 60));
    QCOMPARE(content->orientation(), Qt::Horizontal);
    QCOMPARE(w.at(1)->geometry(), QRect(38, 0, 20, 20));
}

void tst_DockBar::dockedBarFollowsMainWindow()
{
    Fixture f;
    QList<QSize> sizes(10, QSize(20, 20));
    const QList<QWidget *> w = f.add(sizes);
    f.bar.updateBar();
    f.window.show();
    QCOMPARE(w.last()->geometry().top(), 0);
    // The tenth item ends at 15 + 9 * 23 + 20 = 242.
    f.window.resize(200, 300);
    qDebug() << f.window.size() << f.window.minimumSize() << f.window.minimumSizeHint()
             << f.bar.toolBar()->minimumSizeHint();
    // At 200 the last item no longer fits in the first row and moves to the second, 20 + 3 = 23
    // down. Widening the window brings it back up.
    QCOMPARE(w.last()->geometry().top(), 23);
    f.window.resize(400, 300);
    QCOMPARE(w.last()->geometry().top(), 0);
}

void tst_DockBar::outlivesMainWindow()
{
    // Held by pointer so that the window can be destroyed before the bar, the reverse of the order
    // in Fixture.
    auto window = std::make_unique<QMainWindow>();
    CTDockBar bar(window.get(), QStringLiteral("Object Bar"));
    const QPointer<QWidget> custom = new QWidget;
    bar.setCustomWidget(custom, 50, 20); // not a child of the bar: the bar deletes it
    window.reset();
    QCOMPARE(bar.mainWindow(), nullptr);
    // Without a main window, layout and docking requests must still return without touching what
    // is gone, and the custom widget must survive them.
    bar.layoutItems();
    bar.MakeDock(true);
    QVERIFY(custom);
}

QTEST_MAIN(tst_DockBar)
#include "tst_dockbar.moc"
