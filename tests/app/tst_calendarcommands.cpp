/*
 * Drives the calendar wizard and a handle drag through the real main window, then checks where the
 * texts of the drawn sheet land. Each data row gets a fresh window and document from init();
 * insertCalendar() puts a block on page 1 and answers the wizard through a dialog handler.
 * textsShareTheCells() may then resize the block, and draws the sheet into a TextRecorder, whose
 * pieces hold each text with its rectangle. The checks work on those rectangles, not on pixels.
 * The handler has to be set before the command that opens the dialog, because it runs inside that
 * command.
 */
#include "mainwindowfixture.h"
#include "textrecorder.h"

#include "app/dialogexec.h"
#include "calendar/calwizard.h"
#include "calendar/mastercalendar.h"
#include "document/document.h"
#include "geometry/shape.h"
#include "tools/trackers/tracker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// Calendars made with the wizard and resized by a handle, through the real main window.
class tst_CalendarCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();
    void textsShareTheCells_data();
    void textsShareTheCells();

private:
    // Follows m_window, so it may be used only between init() and cleanup().
    CTDocument *document() const { return m_window->document(); }
    // A calendar of 2026 in a block of the size, three rows of four months, as the wizard makes
    // it with the first weekday and the weekdays across or down.
    CTMaster_Calendar *insertCalendar(QSize size, bool mondayFirst, bool weekdaysAcross);

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    // Set by insertCalendar(); the test needs it again to select the block before dragging its
    // handle.
    CTObjectBlock *m_block = nullptr;
};

// Qt Test runs this before each data row and skips the row when a check here fails, so the tests
// use m_window without testing it.
void tst_CalendarCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
}

void tst_CalendarCommands::cleanup()
{
    setDialogExec({});
    m_fixture.closeWindow();
}

// Returns null when no calendar was made or when its settings differ from what was entered, so one
// check in the caller covers both. A size of 500 x 400 gives a block from (40, 40) to (540, 440).
CTMaster_Calendar *tst_CalendarCommands::insertCalendar(QSize size, bool mondayFirst,
                                                        bool weekdaysAcross)
{
    CTPage *page = document()->page(1);
    m_block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(40, 40),
                                      QPoint(40, 40) + QPoint(size.width(), size.height()), true),
            page, 0);
    page->insertBlock(m_block, true);
    setDialogExec([&](QDialog *dialog) {
        auto *wizard = qobject_cast<CTCal_Wizard *>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by
        // the user, so it is emitted here for slots that listen to it.
        const auto choose = [](QComboBox *box, int index) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        // findText() compares the whole text by default, so the space after the year belongs to
        // the item and must stay.
        choose(wizard->fromYear, wizard->fromYear->findText(QStringLiteral("2026 ")));
        choose(wizard->fromMonth, 0);
        choose(wizard->toMonth, 11);
        for (QLineEdit *field : {wizard->rows, wizard->columns}) {
            // Selecting the old text first makes the typed digit replace it; otherwise the digit
            // would be added to what the field already holds.
            field->selectAll();
            QTest::keyClicks(field,
                             field == wizard->rows ? QStringLiteral("3") : QStringLiteral("4"));
        }
        // The index in the box is not the stored weekday: index 0 is stored as 0, but index 1 as
        // 6, as the check of firstWeekday below expects.
        choose(wizard->firstDay, mondayFirst ? 0 : 1);
        // Clicked only when the state differs from the wanted one, so the outcome does not depend
        // on how the wizard starts.
        if (wizard->horizWeek->isChecked() != weekdaysAcross)
            QTest::mouseClick(wizard->horizWeek, Qt::LeftButton);
        wizard->slotM_finish();
        return wizard->result();
    });
    m_block->slotInsertCalendar();
    // The handler refers to this function's locals and must be gone before they are.
    setDialogExec({});
    CTMaster_Calendar *calendar = m_block->calendar();
    if (calendar) {
        const CTCalendarSettings &s = calendar->settings;
        // Three rows of four give twelve cells, one for each month from January to December.
        // ToDate holds the first day of the last month, not its end.
        if (s.Row != 3 || s.Column != 4 || s.CurrentDate != QDate(2026, 1, 1)
            || s.ToDate != QDate(2026, 12, 1) || s.bHorizWeek != weekdaysAcross
            || s.firstWeekday != (mondayFirst ? 0 : 6))
            return nullptr;
    }
    return calendar;
}

void tst_CalendarCommands::textsShareTheCells_data()
{
    QTest::addColumn<QSize>("block");
    QTest::addColumn<bool>("mondayFirst");
    QTest::addColumn<bool>("weekdaysAcross");
    QTest::addColumn<QPoint>("resizedBy"); // the lower right handle dragged so far
    // A null point, as in this row, means that the block keeps the size it was made with.
    QTest::newRow("weekdays across") << QSize(500, 400) << false << true << QPoint();
    QTest::newRow("weekdays down, Monday first") << QSize(500, 400) << true << false << QPoint();
    // Moving the corner of a 500 x 400 block by (-180, -150) aims at about 320 x 250.
    QTest::newRow("made smaller") << QSize(500, 400) << false << true << QPoint(-180, -150);
    QTest::newRow("down, made smaller") << QSize(500, 400) << true << false << QPoint(-200, -120);
    QTest::newRow("made larger") << QSize(300, 240) << false << true << QPoint(260, 300);
    QTest::newRow("tall and narrow") << QSize(200, 600) << true << false << QPoint();
}

// Titles, weekday names and day numbers each keep to their month's cell without covering one
// another, and every day of the year is drawn, at every size the block takes.
void tst_CalendarCommands::textsShareTheCells()
{
    QFETCH(QSize, block);
    QFETCH(bool, mondayFirst);
    QFETCH(bool, weekdaysAcross);
    QFETCH(QPoint, resizedBy);
    CTMaster_Calendar *calendar = insertCalendar(block, mondayFirst, weekdaysAcross);
    QVERIFY(calendar);
    if (!resizedBy.isNull()) {
        const int before = calendar->settings.sheetWidth();
        CTSelect *select = m_fixture.selectWithTool({m_block});
        QVERIFY(select && select->tracker());
        const QPoint origin = document()->page(1)->rect().topLeft();
        // The handle is found in the tracker's coordinates; taking off the page's top left corner
        // turns it into the page coordinates used for the drag.
        const QPoint corner = select->tracker()->frame().handlePoints(8).at(2) - origin;
        m_fixture.dragOnPage(corner, corner + resizedBy);
        // Without this check a drag that missed the handle would leave the old size, and the row
        // would pass without testing a resize.
        QVERIFY(calendar->settings.sheetWidth() != before);
    }

    TextRecorder recorder;
    QPainter painter(&recorder);
    calendar->drawSheet(&painter);
    painter.end();
    const CTCalendarSettings &s = calendar->settings;
    const QRectF sheet(0, 0, s.sheetWidth(), s.sheetHeight());
    const double cellW = s.sheetWidth() / 4, cellH = s.sheetHeight() / 3;
    // Anchored at both ends, so "7" and "31" count as days but a text with letters or a four-digit
    // year does not.
    static const QRegularExpression dayNumber(QStringLiteral("^\\d{1,2}$"));
    int days = 0;
    const QList<TextRecorder::Piece> &pieces = recorder.pieces;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The ink of a letter may reach a little past the box its font gives it.
        const QRectF ink = pieces[i].rect.adjusted(1, 1, -1, -1);
        const QString what = QStringLiteral("\"%1\" at %2, %3")
                                     .arg(pieces[i].text)
                                     .arg(ink.left())
                                     .arg(ink.top());
        days += dayNumber.match(pieces[i].text).hasMatch() ? 1 : 0;
        QVERIFY2(sheet.contains(ink), qPrintable(what));
        // Both edges must fall into the same column and the same row. With cells 125 wide, ink
        // from 120 to 130 gives columns 0 and 1 and fails.
        QVERIFY2(std::floor(ink.left() / cellW) == std::floor(ink.right() / cellW)
                         && std::floor(ink.top() / cellH) == std::floor(ink.bottom() / cellH),
                 qPrintable(what + QLatin1String(" crosses its cell")));
        // Starting after i compares each pair once and never a piece with itself.
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            // The month title is drawn twice, the second copy a unit aside as its shadow.
            const QPointF apart = pieces[j].rect.topLeft() - pieces[i].rect.topLeft();
            // A copy moved by (1, 1) is 2 away and is let through. Equal day numbers of different
            // months lie farther apart and are still compared.
            if (pieces[j].text == pieces[i].text && apart.manhattanLength() <= 2)
                continue;
            // Both rectangles are shrunk by 1 on each side, so boxes that overlap by up to 2 units
            // still pass.
            QVERIFY2(!ink.intersects(pieces[j].rect.adjusted(1, 1, -1, -1)),
                     qPrintable(what + QLatin1String(" covers \"") + pieces[j].text + '"'));
        }
    }
    // 2026 is not a leap year. A day left out, or one drawn twice, changes the sum.
    QCOMPARE(days, 365);
}

QTEST_MAIN(tst_CalendarCommands)
#include "tst_calendarcommands.moc"
