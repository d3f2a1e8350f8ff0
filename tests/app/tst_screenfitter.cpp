/*
 * Shows real dialogs on a small screen to check that an event filter on the application makes them
 * fit, and tests the placement arithmetic by itself. The order of setup matters: main creates the
 * application before the test object, whose members include a widget, and initTestCase installs
 * the filter before a dialog is shown. The window shown there is the parent of the dialogs.
 * fitInto needs none of this, as it passes plain rectangles to a static function.
 */
#include "app/screenfitter.h"

#include "calendar/calendarsettings.h"
#include "calendar/calwizard.h"
#include "tables/dialogs/propertiesdlg.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

// The tests run on a screen of 800 x 600 pixels at a scale of 1.5: 533 x 400 of the widgets'
// pixels, as small as a screen of 1024 x 768 at that scale and smaller.
class tst_ScreenFitter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogFitsTheScreen_data();
    void dialogFitsTheScreen();
    void fitInto_data();
    void fitInto();

private:
    QWidget m_window;
    ScreenFitter m_fitter;
};

void tst_ScreenFitter::initTestCase()
{
    // A failure here skips the other tests. At a scale of 1 the wizard's 760 x 420 would fit into
    // 800 x 600, and its row would expect scrolling in vain.
    QCOMPARE(m_window.devicePixelRatioF(), 1.5);
    qApp->installEventFilter(&m_fitter);
    m_window.resize(300, 200);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

using MakeDialog = std::function<std::unique_ptr<QDialog>(QWidget *)>;
Q_DECLARE_METATYPE(MakeDialog)

void tst_ScreenFitter::dialogFitsTheScreen_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("button"); // one that has to be within reach
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<QString>("titleAfter"); // once the button is clicked; none: it closes
    QTest::newRow("Calendar Wizard, 760 x 420")
            << MakeDialog([](QWidget *parent) -> std::unique_ptr<QDialog> {
                   // The wizard receives a pointer to these settings and outlives the lambda, so
                   // they are static to stay valid as long as it does.
                   static CTCalendarSettings target;
                   target.LURD = {0, 0, 300, 200};
                   target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
                   return std::make_unique<CTCal_Wizard>(&target, parent);
               })
            << "Next" << true << "Calendar Wizard - Step2";
    QTest::newRow("Table Properties, 210 x 250")
            << MakeDialog([](QWidget *parent) -> std::unique_ptr<QDialog> {
                   return std::make_unique<CTPropertiesDlg>(parent);
               })
            << "&OK" << false << QString();
}

// A dialog larger than the screen is cut to it and scrolls its controls into sight; one that
// fits stays as it was made.
void tst_ScreenFitter::dialogFitsTheScreen()
{
    QFETCH(MakeDialog, make);
    QFETCH(QString, button);
    QFETCH(bool, scrolls);
    QFETCH(QString, titleAfter);
    std::unique_ptr<QDialog> dialog = make(&m_window);
    // Taken before the dialog is shown, so that the later comparison tells whether it was cut or
    // left alone.
    const QSize made = dialog->size();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect screen = dialog->screen()->availableGeometry();
    QVERIFY2(screen.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(dialog->frameGeometry().x())
                                .arg(dialog->frameGeometry().y())
                                .arg(dialog->frameGeometry().width())
                                .arg(dialog->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
    QCOMPARE(dialog->size() == made, !scrolls);
    QPushButton *found = nullptr;
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        // isVisibleTo is true for a button that is merely scrolled out of sight, but false for one
        // on a hidden page, which a user could not click.
        if (b->text() == button && b->isVisibleTo(dialog.get()))
            found = b;
    }
    QVERIFY(found);
    auto *area = dialog->findChild<QScrollArea *>();
    QCOMPARE(area != nullptr, scrolls);
    // Scrolling has to come before measuring: a button below the visible part would map to a point
    // outside the dialog.
    if (area)
        area->ensureWidgetVisible(found);
    const QRect onDialog(found->mapTo(dialog.get(), QPoint(0, 0)), found->size());
    QVERIFY(dialog->rect().contains(onDialog));
    // Still the dialog's own button, doing what it did.
    QVERIFY(found->window() == dialog.get());
    found->click();
    if (titleAfter.isEmpty())
        QVERIFY(!dialog->isVisible());
    else
        QCOMPARE(dialog->windowTitle(), titleAfter);
}

void tst_ScreenFitter::fitInto_data()
{
    QTest::addColumn<QRect>("inside"); // the frame's top-left, the inside's size
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("fitted");
    const QRect area(0, 0, 1024, 740);
    const QMargins frame(4, 24, 4, 4);
    QTest::newRow("fits") << QRect(10, 10, 500, 400) << frame << QRect(10, 10, 500, 400);
    // The frame takes 4 + 4 of the width and 24 + 4 of the height, which leaves 1024 - 8 = 1016 by
    // 740 - 28 = 712 for the inside.
    QTest::newRow("as tall as the screen")
            << QRect(0, 0, 1024, 740) << frame << QRect(0, 0, 1016, 712);
    // The size fits, so the window is moved and not cut. With its frame it measures 208 x 128,
    // hence 1024 - 208 = 816 and 740 - 128 = 612.
    QTest::newRow("past the lower right corner")
            << QRect(900, 700, 200, 100) << frame << QRect(816, 612, 200, 100);
    QTest::newRow("above and left") << QRect(-50, -30, 200, 100) << frame << QRect(0, 0, 200, 100);
    QTest::newRow("no frame") << QRect(0, 0, 1100, 800) << QMargins() << QRect(0, 0, 1024, 740);
}

void tst_ScreenFitter::fitInto()
{
    QFETCH(QRect, inside);
    QFETCH(QMargins, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(ScreenFitter::fitInto(inside, frame, QRect(0, 0, 1024, 740)), fitted);
}

int main(int argc, char *argv[])
{
    // Qt reads this variable while the application object is being created; set later, it would
    // have no effect.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    tst_ScreenFitter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfitter.moc"
