/*
 * Checks how calendars are laid out, stored, read back, resized and undone. Layout tests draw with
 * drawnSheet() and compare one rendering with another pixel by pixel, so they need no stored
 * reference images. Tests on blocks go through newCalendar(), which hands the test's change to
 * CalendarEditing, the editor host standing in for the wizard, while the block inserts its
 * calendar. Stored calendars are compared through the XML attributes of the block or through the
 * settings after reading. The host has to be current before a calendar is inserted, or the
 * insertion counts as cancelled.
 */
#include "calendar/calendar.h"

#include "../document/documentfixture.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/editorhost.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// Accepts every wizard run after letting the test change the settings as the wizard would.
class CalendarEditing : public EditorHost
{
public:
    // Makes this the current host at once, so creating the object is all init() has to do.
    CalendarEditing() { setCurrent(this); }
    bool runCalendarWizard(CTMaster_Calendar *calendar) override
    {
        // An empty change plays the Cancel button: the settings stay untouched and the caller is
        // told false.
        if (!change)
            return false;
        change(calendar->settings);
        // As the wizard: the settings get a use of each picture for the calendar, and the
        // pictures chosen meanwhile give up theirs.
        calendar->settings.acquirePictures();
        // The list is emptied before the loop runs over its old contents, so a second wizard run
        // cannot release the same pictures again.
        for (CTPixmap *p : std::exchange(chosen, {}))
            p->release();
        return true;
    }
    std::function<void(CTCalendarSettings &)> change;
    // Pictures made by picture() whose first use still belongs to the test; the next accepted
    // wizard run gives it up.
    QList<CTPixmap *> chosen;
};

// A calendar of the months on a white sheet of the size, drawn at the page.
QImage drawnSheet(QDate from, QDate to, unsigned rows, unsigned columns, QSize size,
                  unsigned page = 1,
                  const std::function<void(CTCalendarSettings &)> &change = nullptr)
{
    CTCalendarSettings s;
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The settings only point at the local image, so the renderer paints straight into what is
    // returned below.
    s.sheet = &sheet;
    // Left, top, right and bottom edges of the area drawn. A test may narrow it to less than the
    // sheet, which leaves white paper around the calendar.
    s.LURD = {0, 0, size.width(), size.height()};
    s.CurrentDate = from;
    s.ToDate = to;
    s.Row = rows;
    s.Column = columns;
    s.m_unIndexOfPage = page;
    s.bGridLine = true;
    s.dayFont.pointSize = s.monthFont.pointSize = s.yearFont.pointSize = 7;
    s.monthTitleRect = QRect(5, 2, 30, 8);
    s.yearTitleRect = QRect(50, 2, 20, 8);
    // Runs after all the values above, so a test can override each of them.
    if (change)
        change(s);
    {
        // The inner scope ends the renderer before the sheet is handed back.
        CTCalendar renderer(&s);
        renderer.drawSheet();
    }
    return sheet;
}

// The element's attributes as "name=value", in their order.
QStringList calendarAttributes(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!line.contains(QLatin1String("<Calendar ")))
            continue;
        QStringList attributes;
        // Turns Row="2" into Row=2. The order of the matches is kept because roundTrip() picks
        // attributes by position. Being static, the pattern is compiled once.
        static const QRegularExpression pair(QStringLiteral("(\\w+)=\"([^\"]*)\""));
        for (const auto &m : pair.globalMatch(line))
            attributes << m.captured(1) + QLatin1Char('=') + m.captured(2);
        return attributes;
    }
    // No calendar in the lines gives an empty list, which fails a check on the number of
    // attributes instead of crashing.
    return {};
}

QStringList blockLines(CTObjectBlock *block)
{
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return writer.lines();
}

} // namespace

class tst_Calendar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertSizesTheFonts_data();
    void insertSizesTheFonts();
    void monthTitles_data();
    void monthTitles();
    void pages_data();
    void pages();
    void monthsRunDownTheColumns();
    void titlesStayInTheirCells_data();
    void titlesStayInTheirCells();
    void wideIntervalLeavesTheGridItsRoom_data();
    void wideIntervalLeavesTheGridItsRoom();
    void sidePictureTakesItsStrip();
    void roundTrip_data();
    void roundTrip();
    void reopenedDrawsTheSame();
    void readingClampsForeignValues_data();
    void readingClampsForeignValues();
    void resizeKeepsASheet();
    void propertiesUndoAndRedo();
    void cancelledPropertiesRecordNothing();

private:
    CTObjectBlock *newBlock(QRect rect = QRect(100, 100, 200, 150));
    // A calendar in the block set up as insertion does, then changed by the test.
    CTMaster_Calendar *newCalendar(CTObjectBlock *block,
                                   const std::function<void(CTCalendarSettings &)> &change = {});
    CTPixmap *picture(Qt::GlobalColor color, QSize size = QSize(8, 6));
    // The block of the calendar in the document saved and read again; null when there is none.
    CTObjectBlock *reopenedCalendar();

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CalendarEditing> m_editing;
};

void tst_Calendar::init()
{
    m_doc = newTextDocument(1);
    m_editing = std::make_unique<CalendarEditing>();
}

void tst_Calendar::cleanup()
{
    // The document goes first, while the host its calendars were made with still exists. Left to
    // the destructors, the order would be the reverse, since m_editing is declared last.
    m_doc.reset();
    m_editing.reset();
}

CTObjectBlock *tst_Calendar::newBlock(QRect rect)
{
    // QRect::bottomRight() lies one short of left plus width: the default rectangle of 200 x 150
    // at 100, 100 ends at 299, 249.
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(rect.topLeft(), rect.bottomRight(), true), m_doc->page(1), 0);
    m_doc->page(1)->insertBlock(block, true);
    return block;
}

CTMaster_Calendar *tst_Calendar::newCalendar(
        CTObjectBlock *block, const std::function<void(CTCalendarSettings &)> &change)
{
    // The change is captured by value, so the stored function does not refer to the caller's
    // parameter.
    m_editing->change = [change](CTCalendarSettings &s) {
        s.Init = false;
        if (change)
            change(s);
    };
    // The host's wizard runs inside this call, which is why the change is set just before it and
    // cleared just after.
    block->slotInsertCalendar();
    // From here on the wizard counts as cancelled again. A test that edits the properties later
    // has to set a change of its own first; cancelledPropertiesRecordNothing() relies on this.
    m_editing->change = {};
    return block->calendar();
}

CTPixmap *tst_Calendar::picture(Qt::GlobalColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    CTPixmap *made = CTPixmap::createFromImage(image);
    // Noted for release at the end of the wizard run, so call this from within the change given to
    // newCalendar(). The calendar then holds the one use left, as the tests of useCount() expect.
    m_editing->chosen << made;
    return made;
}

CTObjectBlock *tst_Calendar::reopenedCalendar()
{
    // The old document is given away here, so block and calendar pointers taken from it must not
    // be used afterwards. A failed reopening leaves m_doc empty.
    m_doc = reopen(std::move(m_doc), m_environment.path(QStringLiteral("calendar.pvd")));
    if (!m_doc)
        return nullptr;
    for (CTBlock *b : m_doc->page(1)->blocks()) {
        // The cast gives null for blocks of other classes, and object blocks without a calendar
        // are passed over. The first match on page 1 wins.
        if (auto *o = qobject_cast<CTObjectBlock *>(b); o && o->calendar())
            return o;
    }
    return nullptr;
}

void tst_Calendar::insertSizesTheFonts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("points");
    // The shorter side divided by 14 gives the points: 70 / 14 = 5, which the lower limit lifts to
    // 6.
    QTest::newRow("small: 70 / 14 is raised to 6") << QSize(100, 70) << 6;
    // 280 / 14 = 20; the longer side would have given 420 / 14 = 30.
    QTest::newRow("tall: the narrow side counts") << QSize(280, 420) << 20;
}

void tst_Calendar::insertSizesTheFonts()
{
    QFETCH(QSize, size);
    QFETCH(int, points);
    CTMaster_Calendar calendar(nullptr);
    QRect area(QPoint(10, 20), size);
    // No host: the wizard counts as cancelled, after the calendar was set up.
    EditorHost::setCurrent(nullptr);
    // The call reports failure, yet the fonts and the sheet checked below are already there: they
    // are set up before the wizard is asked. The next init() installs a host again.
    QVERIFY(!calendar.insert(area));
    QCOMPARE(calendar.settings.dayFont.pointSize, points);
    QCOMPARE(calendar.settings.monthFont.pointSize, points);
    QCOMPARE(calendar.settings.yearFont.pointSize, points);
    QCOMPARE(calendar.sheet()->size(), size);
}

void tst_Calendar::monthTitles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::newRow("full") << 1 << "June";
    QTest::newRow("short, as the table spells it") << 0 << "Yun";
    QTest::newRow("digits") << 2 << "06";
}

void tst_Calendar::monthTitles()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    // Month 6 in all three styles; the digits are padded to two places.
    QCOMPARE(CTCalendar::monthTitle(6, style), title);
}

void tst_Calendar::pages_data()
{
    QTest::addColumn<QDate>("to");
    QTest::addColumn<unsigned>("page");
    QTest::addColumn<QDate>("shownFrom");
    // Two rows of two columns hold 4 months, so page 2 starts at month 1 + (2 - 1) * 4 = 5. Twelve
    // months make 3 pages, and asking for page 4 falls back to January.
    QTest::newRow("second of three pages") << QDate(2024, 12, 1) << 2u << QDate(2024, 5, 1);
    QTest::newRow("past the last page: the first") << QDate(2024, 12, 1) << 4u << QDate(2024, 1, 1);
    // The last page fills all its cells, beyond the range.
    QTest::newRow("short last page") << QDate(2024, 10, 1) << 3u << QDate(2024, 9, 1);
}

// A page shows the same as the first page of a range starting at its first month.
void tst_Calendar::pages()
{
    QFETCH(QDate, to);
    QFETCH(unsigned, page);
    QFETCH(QDate, shownFrom);
    const QSize size(360, 300);
    const QImage drawn = drawnSheet(QDate(2024, 1, 1), to, 2, 2, size, page);
    // Three months added to the first give exactly the four cells of one page. For the short last
    // page that is September to December, although the range given ends in October.
    const QImage expected = drawnSheet(shownFrom, shownFrom.addMonths(3), 2, 2, size);
    QCOMPARE(drawn, expected);
    // A range one month later has to look different; otherwise blank or unchanging sheets would
    // pass the comparison above.
    QVERIFY(drawn != drawnSheet(shownFrom.addMonths(1), shownFrom.addMonths(4), 2, 2, size));
}

void tst_Calendar::monthsRunDownTheColumns()
{
    // Cells come out at 480 / 4 = 120 by 420 / 3 = 140 pixels, the size in which each month is
    // drawn alone below.
    const QImage sheet = drawnSheet(QDate(2023, 1, 1), QDate(2023, 12, 1), 3, 4, QSize(480, 420));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Rows count fastest: column 1, row 2 is month 3 * 1 + 2 + 1 = 6, June. Were the
            // months laid out along the rows, that cell would hold October.
            const QDate month(2023, 3 * c + r + 1, 1);
            const QImage alone = drawnSheet(month, month, 1, 1, QSize(120, 140));
            QVERIFY2(sheet.copy(c * 120, r * 140, 120, 140) == alone, qPrintable(month.toString()));
        }
    }
}

void tst_Calendar::titlesStayInTheirCells_data()
{
    QTest::addColumn<QRect>("monthTitle");
    QTest::addColumn<QRect>("yearTitle");
    QTest::addColumn<int>("monthPoints");
    // Where the wizard leaves the titles of one month on the whole sheet after the columns
    // and rows went up: the year at the right, a title at the bottom.
    QTest::newRow("year at the cell's right edge")
            << QRect(5, 2, 30, 8) << QRect(110, 2, 20, 8) << 7;
    // The cell's rows end at 139, so a title at 150 starts wholly in the cell below.
    QTest::newRow("month past the cell's bottom")
            << QRect(5, 150, 30, 8) << QRect(50, 2, 20, 8) << 7;
    // The month title spans 100 to 129 across and the year title ends at 142 down, so each leaves
    // the cell, and they overlap as well.
    QTest::newRow("both at the far corner")
            << QRect(100, 130, 30, 8) << QRect(105, 135, 20, 8) << 7;
    // Full names in this font are wider than a cell: "September", "November".
    QTest::newRow("titles wider than their cells")
            << QRect(5, 2, 30, 8) << QRect(50, 2, 20, 8) << 28;
}

void tst_Calendar::titlesStayInTheirCells()
{
    QFETCH(QRect, monthTitle);
    QFETCH(QRect, yearTitle);
    QFETCH(int, monthPoints);
    // Used for the full sheet and for the single month alike, so the two differ in nothing but the
    // neighbours.
    const auto titles = [&](CTCalendarSettings &s) {
        s.monthTitleRect = monthTitle;
        s.yearTitleRect = yearTitle;
        s.monthFont.pointSize = monthPoints;
        s.monthNameStyle = 1;
    };
    // Each month of a 3 x 4 sheet looks as it does alone in a cell of its size, and alone it
    // draws nothing past that cell: no title of a neighbour runs into a month, and no title is
    // cut at the sheet's edge.
    const QImage sheet
            = drawnSheet(QDate(2026, 1, 1), QDate(2026, 12, 1), 3, 4, QSize(480, 420), 1, titles);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            const QDate month(2026, 3 * c + r + 1, 1);
            // The sheet is larger than the cell on purpose: the 80 pixels to the right and the 60
            // below stay white unless something is drawn past the cell's edge.
            const QImage alone = drawnSheet(month, month, 1, 1, QSize(200, 200), 1,
                                            [&](CTCalendarSettings &s) {
                                                titles(s);
                                                s.LURD = {0, 0, 120, 140};
                                            });
            const QString name = month.toString(QStringLiteral("MMM"));
            QVERIFY2(sheet.copy(c * 120, r * 140, 120, 140) == alone.copy(0, 0, 120, 140),
                     qPrintable(name));
            for (int y = 0; y < alone.height(); ++y) {
                // Beside the cell the scan starts at column 120, below it at column 0, so exactly
                // the pixels outside the cell are looked at.
                for (int x = y < 140 ? 120 : 0; x < alone.width(); ++x)
                    QVERIFY2(alone.pixelColor(x, y) == Qt::white,
                             qPrintable(QStringLiteral("%1 at %2, %3").arg(name).arg(x).arg(y)));
            }
            // The month title made smaller is drawn still, at the cell's top-left.
            bool titleInk = monthPoints == 7;
            // Searched for the 28 point titles only; with 7 points titleInk starts out true. One
            // pixel that is not white within 45 x 30 is enough.
            for (int y = 0; y < 30 && !titleInk; ++y) {
                for (int x = 0; x < 45 && !titleInk; ++x)
                    titleInk = alone.pixelColor(x, y) != Qt::white;
            }
            QVERIFY2(titleInk, qPrintable(name));
        }
    }
}

void tst_Calendar::wideIntervalLeavesTheGridItsRoom_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("margin"); // the margin expected, -1 for one held by the grid's room
    QTest::newRow("interval that fits") << 10 << 10;
    QTest::newRow("interval past the grid's room") << 40 << -1;
    // 99 exceeds half of both sides, 60 and 70, so margins taken literally would cross over.
    QTest::newRow("interval past the cell's middle") << 99 << -1;
}

void tst_Calendar::wideIntervalLeavesTheGridItsRoom()
{
    QFETCH(int, interval);
    QFETCH(int, margin);
    // Cells of 120 x 140: a margin past half of one would turn the month inside out, and one
    // short of that would still squeeze the day numbers onto each other.
    const auto wide = [interval](bool grid) {
        // Both drawings get the same spacing and differ in the grid lines alone, which lets the
        // comparison below single out the grid.
        return [grid, interval](CTCalendarSettings &s) {
            s.spacing = unsigned(interval);
            s.bGridLine = grid;
        };
    };
    const QDate month(2026, 8, 1);
    const QImage withGrid = drawnSheet(month, month, 1, 1, QSize(120, 140), 1, wide(true));
    const QImage without = drawnSheet(month, month, 1, 1, QSize(120, 140), 1, wide(false));
    QRect grid;
    // Collects the bounding rectangle of all pixels that differ between the two drawings. It
    // starts empty, and uniting an empty QRect with a pixel gives that pixel.
    for (int y = 0; y < withGrid.height(); ++y) {
        for (int x = 0; x < withGrid.width(); ++x) {
            if (withGrid.pixel(x, y) != without.pixel(x, y))
                grid |= QRect(x, y, 1, 1);
        }
    }
    // Seven points, as in drawnSheet(), so the text measured here has the size of the text drawn.
    CTCalendarSettings s;
    s.dayFont.pointSize = 7;
    const int dayWidth = s.dayFont.width(QStringLiteral("Mon"));
    const int line = s.dayFont.height();
    // An empty rectangle would mean that no grid line was found, and the measures below would say
    // nothing.
    QVERIFY(!grid.isEmpty());
    if (margin >= 0)
        QCOMPARE(grid.left(), margin);
    // Room for a weekday name in each of the seven columns and a line in each of the seven rows;
    // the margin on either side stays the same.
    QVERIFY2(grid.width() >= 7 * dayWidth && grid.height() >= 7 * line,
             qPrintable(QStringLiteral("grid %1 x %2").arg(grid.width()).arg(grid.height())));
    QVERIFY(grid.left() <= 120 - grid.right());
    // The right margin is 119 - grid.right(). A grid from 10 to 107, for instance, leaves 10 and
    // 12 pixels, a difference within the 7 allowed.
    QVERIFY(std::abs(grid.left() - (120 - 1 - grid.right())) <= 7);
}

void tst_Calendar::sidePictureTakesItsStrip()
{
    CTObjectBlock *block = newBlock(QRect(0, 0, 402, 302)); // a sheet of 400 x 300
    CTMaster_Calendar *calendar = newCalendar(block, [this](CTCalendarSettings &s) {
        s.setSidePicture(picture(Qt::blue, QSize(200, 100)));
        s.picturePosition = 3;
        s.PicInterval = 50;
        s.dWizStretch = 1.0;
        s.LURD = {0, 0, 400, 300};
    });
    calendar->slotRedraw();
    const CTCalendarSettings &s = calendar->settings;
    // The calendar took its own use and the test's was released at the end of the wizard run, so
    // drawing the sheet must not have added another.
    QCOMPARE(s.sidePicture->useCount(), 1u);
    // 100 pixels on the right; the four month cells share the rest.
    QCOMPARE(calendar->sheet()->pixelColor(399, 10), QColor(Qt::blue));
    QCOMPARE(calendar->sheet()->pixelColor(300, 10), QColor(Qt::blue));
    // Column 300 is the first of the strip and 299 the last left to the months, so the two checks
    // pin the border to the pixel.
    QVERIFY(calendar->sheet()->pixelColor(299, 10) != QColor(Qt::blue));
    QCOMPARE(s.OneMounthSize[0], 300u - 4);
    QCOMPARE(s.difMounthPos[0], 0);
}

void tst_Calendar::roundTrip_data()
{
    QTest::addColumn<bool>("side");
    QTest::addColumn<bool>("back");
    // The background counts 4 and the side picture adds 2, so both together give 6.
    QTest::addColumn<QString>("code");
    QTest::newRow("no pictures") << false << false << "0";
    QTest::newRow("background only") << false << true << "4";
    QTest::newRow("both") << true << true << "6";
}

void tst_Calendar::roundTrip()
{
    QFETCH(bool, side);
    QFETCH(bool, back);
    QFETCH(QString, code);
    CTObjectBlock *block = newBlock();
    newCalendar(block, [&](CTCalendarSettings &s) {
        s.dayFont = {QStringLiteral("courier"), 11, 75, true, false};
        s.monthFont = {QStringLiteral("helvetica"), 14, 63, false, true};
        s.yearFont.weight = 25;
        s.StartMonthPoz = {1, 2, 3, 4};
        s.monthNameStyle = 2;
        s.firstWeekday = 3;
        s.Row = 2;
        s.Column = 3;
        s.PageCount = 2;
        // March 1995 to February 1996 are 12 months, which 2 x 3 cells spread over 2 pages; the
        // page index 2 set below is therefore the last one in range.
        s.CurrentDate = QDate(1995, 3, 1);
        s.ToDate = QDate(1996, 2, 1);
        s.BackColor = QColor(10, 20, 30);
        s.LastDayPen = calendarPen(QColor(200, 0, 0), 2);
        s.PenGrid = calendarPen(QColor(1, 2, 3), 1);
        s.PenYear = calendarPen(QColor(0, 0, 255));
        s.spacing = 6;
        s.picturePosition = 2;
        s.bBackPic = true;
        s.bTile = true;
        s.nStretch = 0.75;
        s.dWizStretch = 1.2345;
        s.m_unIndexOfPage = 2;
        s.PicInterval = 35;
        s.bHorizWeek = false;
        s.monthTitleRect = QRect(QPoint(7, 8), QPoint(60, 22));
        s.yearTitleRect = QRect(QPoint(70, 80), QPoint(110, 95));
        if (side)
            s.setSidePicture(picture(Qt::red));
        if (back)
            s.setBackPicture(picture(Qt::green));
    });
    const QStringList lines = blockLines(block);
    // One resource line for each picture set: a bool counts as 0 or 1.
    QCOMPARE(lines.filter(QStringLiteral("<ImageResource")).size(), int(side) + int(back));
    const QStringList written = calendarAttributes(lines);
    // The fixed number protects the positions used below, 31, 33 and 0. An attribute added to the
    // element shifts them, and this check then fails first.
    QCOMPARE(written.size(), 36);
    QCOMPARE(written[31], QStringLiteral("cPicPath=") + code);

    CTObjectBlock *read = reopenedCalendar();
    QVERIFY(read);
    const CTCalendarSettings &s = read->calendar()->settings;
    QCOMPARE(s.sidePicture != nullptr, side);
    QCOMPARE(s.backPicture != nullptr, back);
    QCOMPARE(s.sidePixmap.isNull(), !side);
    QCOMPARE(s.backPixmap.isNull(), !back);
    if (back)
        QCOMPARE(s.backPixmap.pixelColor(0, 0), QColor(Qt::green));
    // Reading must leave the calendar as the only user of the picture.
    if (side)
        QCOMPARE(s.sidePicture->useCount(), 1u);
    QVERIFY(!s.Init);
    QStringList again = calendarAttributes(blockLines(read));
    QStringList before = written;
    for (QStringList *list : {&before, &again}) {
        // The later position goes first; removing position 0 before it would move OneMounthSize to
        // 32 and drop its neighbour instead.
        list->removeAt(33); // OneMounthSize: the rendering's
        list->removeAt(0); // Init: false after reading
    }
    QCOMPARE(again, before);
}

void tst_Calendar::reopenedDrawsTheSame()
{
    const auto drawn = [](CTObjectBlock *block) {
        QImage page(320, 280, QImage::Format_RGB32);
        // A defined background is needed, since a new QImage holds arbitrary pixels and the two
        // drawings are compared as a whole.
        page.fill(Qt::gray);
        QPainter painter(&page);
        block->drawContents(&painter, page.rect());
        return page;
    };
    CTObjectBlock *block = newBlock();
    newCalendar(block, [](CTCalendarSettings &s) {
        s.CurrentDate = QDate(2024, 1, 1);
        s.ToDate = QDate(2024, 4, 1);
        s.Row = 2;
        s.Column = 2;
        s.PenGrid = calendarPen(Qt::blue, 1);
    });
    // Drawn before the reopening, because the block belongs to the document that
    // reopenedCalendar() gives away.
    const QImage before = drawn(block);

    CTObjectBlock *read = reopenedCalendar();
    QVERIFY(read);
    QCOMPARE(drawn(read), before);
}

void tst_Calendar::readingClampsForeignValues_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // An unreadable date falls back to the first day of the current month, so this expected value
    // has to be computed when the test runs.
    const QString thisMonth = firstOfMonth(QDate::currentDate()).toString(Qt::ISODate);
    QTest::newRow("no rows") << "Row"
                             << "0"
                             << "rows"
                             << "1";
    // Must end at the lower limit like 0 does, and not wrap round to a huge unsigned number of
    // columns.
    QTest::newRow("negative columns") << "Column"
                                      << "-3"
                                      << "columns"
                                      << "1";
    QTest::newRow("too many rows") << "Row"
                                   << "500"
                                   << "rows"
                                   << "99";
    QTest::newRow("page 0") << "m_unIndexOfPage"
                            << "0"
                            << "page"
                            << "1";
    // Two numbers in one attribute, each with its own fallback: the style 9 becomes 1 and the
    // weekday -4 becomes 0.
    QTest::newRow("unknown style and weekday") << "FirstDay"
                                               << "9,-4"
                                               << "style, weekday"
                                               << "1, 0";
    QTest::newRow("no such date") << "CurrentDate"
                                  << "2024,13,40"
                                  << "from" << thisMonth;
    // The end is drawn up to the start, which the test fixes at February 2024, leaving a range of
    // one month.
    QTest::newRow("end before start") << "ToDate"
                                      << "1990,1,1"
                                      << "to"
                                      << "2024-02-01";
    // The limit works on each side by itself: the width is cut to 8192 while the height stays 5.
    QTest::newRow("huge sheet") << "LURD"
                                << "0,0,2000000000,5"
                                << "sheet"
                                << "8192 x 5";
    // Edges that coincide give 10 - 10 = 0 both ways, raised to 1 so that there is still an image
    // to draw on.
    QTest::newRow("empty sheet") << "LURD"
                                 << "10,10,10,10"
                                 << "sheet"
                                 << "1 x 1";
    QTest::newRow("position 9") << "Interv_WithPic"
                                << "4,9"
                                << "position"
                                << "0";
}

void tst_Calendar::readingClampsForeignValues()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    CTObjectBlock *block = newBlock();
    newCalendar(block, [](CTCalendarSettings &s) {
        // Known dates, so that the row with an end before the start has a fixed month to fall back
        // to.
        s.CurrentDate = QDate(2024, 2, 1);
        s.ToDate = QDate(2024, 4, 1);
    });
    // Joined into one text so that a single replacement reaches the attribute on whichever line it
    // stands; the lines are split again for packing.
    QString payload = blockLines(block).join(u'\n');
    // The space in front makes the name match as a whole, so Row is not found at the end of a
    // longer name. For the first data row, Row="..." turns into Row="0".
    payload.replace(QRegularExpression(QStringLiteral(" %1=\"[^\"]*\"").arg(attribute)),
                    QStringLiteral(" %1=\"%2\"").arg(attribute, value));
    // The block read is not inserted into the page; the unique_ptr owns it until the test ends.
    std::unique_ptr<CTObjectBlock> read = CTObjectBlock::fromPayload(
            m_doc->page(1), CTTextBlock::packLines(payload.split(u'\n')));
    QVERIFY(read && read->calendar());
    const CTCalendarSettings &s = read->calendar()->settings;
    const QImage *sheet = read->calendar()->sheet();
    // Every kind of value is shown as text so that one table serves them all. A field name without
    // a branch leaves this empty, and the comparison at the end fails.
    QString shown;
    if (field == QLatin1String("rows"))
        shown = QString::number(s.Row);
    else if (field == QLatin1String("columns"))
        shown = QString::number(s.Column);
    else if (field == QLatin1String("page"))
        shown = QString::number(s.m_unIndexOfPage);
    else if (field == QLatin1String("style, weekday"))
        shown = QStringLiteral("%1, %2").arg(s.monthNameStyle).arg(s.firstWeekday);
    else if (field == QLatin1String("from"))
        shown = s.CurrentDate.toString(Qt::ISODate);
    else if (field == QLatin1String("to"))
        shown = s.ToDate.toString(Qt::ISODate);
    else if (field == QLatin1String("sheet"))
        shown = QStringLiteral("%1 x %2").arg(sheet->width()).arg(sheet->height());
    else if (field == QLatin1String("position"))
        shown = QString::number(s.picturePosition);
    QCOMPARE(shown, expected);
}

void tst_Calendar::resizeKeepsASheet()
{
    CTObjectBlock *block = newBlock();
    CTMaster_Calendar *calendar = newCalendar(block, [](CTCalendarSettings &s) {
        s.dWizStretch = 1.0;
        s.monthTitleRect = QRect(10, 20, 30, 10);
    });
    // The scale is a fraction of the preview size, not rounded down to nothing.
    calendar->resize(QRect(0, 0, 300, 200), 2.0, 1.0);
    // The larger ratio counts: 300 / 497 is about 0.604 and 200 / 412 about 0.485, so F is 0.604.
    const double F = std::max(300 / 497.0, 200 / 412.0);
    QCOMPARE(calendar->settings.dWizStretch, F);
    // Both come to 33: 10 * 2.0 / 0.604 and 20 / 0.604 are each about 33.1, cut to whole pixels.
    // The title moves but keeps its size.
    QCOMPARE(calendar->settings.monthTitleRect.topLeft(), QPoint(int(10 * 2.0 / F), int(20 / F)));
    QCOMPARE(calendar->settings.monthTitleRect.size(), QSize(30, 10));
    QCOMPARE(calendar->sheet()->size(), QSize(300, 200));
    // A width of 3 is raised to the least of 5, while the height of 60 is taken as it is.
    calendar->resize(QRect(0, 0, 3, 60), 1.0, 1.0);
    QCOMPARE(calendar->sheet()->size(), QSize(5, 60));
}

void tst_Calendar::propertiesUndoAndRedo()
{
    CTObjectBlock *block = newBlock();
    CTMaster_Calendar *calendar = newCalendar(block, [](CTCalendarSettings &s) {
        s.monthNameStyle = 1;
        s.CurrentDate = QDate(2024, 1, 1);
        s.ToDate = QDate(2024, 3, 1);
    });
    // A copy by value: QImage shares its pixels until one side writes, so later drawing does not
    // alter this one.
    const QImage fullNames = *calendar->sheet();
    // Set directly, because newCalendar() has cleared its own change; without it editProperties()
    // would count as cancelled.
    m_editing->change = [](CTCalendarSettings &s) {
        s.monthNameStyle = 0;
        s.ToDate = QDate(2024, 6, 1);
    };
    calendar->editProperties();
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Calendar Properties"));
    const QImage shortNames = *calendar->sheet();
    QVERIFY(shortNames != fullNames);

    QImage page(400, 400, QImage::Format_RGB32);
    QPainter painter(&page);
    // Drawn for its side effect alone, to fill the block's cached picture. The pixels of the page
    // are not looked at.
    block->drawContents(&painter, page.rect());
    QVERIFY(!block->cachedPicture().isNull());
    m_doc->undoStack()->undo(0);
    QCOMPARE(calendar->settings.monthNameStyle, 1);
    QCOMPARE(calendar->settings.ToDate, QDate(2024, 3, 1));
    QCOMPARE(*calendar->sheet(), fullNames);
    // Undo has to drop the cache as well, or the block would go on showing the calendar with the
    // short names.
    QVERIFY(block->cachedPicture().isNull());
    m_doc->undoStack()->redo(0);
    QCOMPARE(calendar->settings.monthNameStyle, 0);
    QCOMPARE(calendar->settings.ToDate, QDate(2024, 6, 1));
    QCOMPARE(*calendar->sheet(), shortNames);
}

void tst_Calendar::cancelledPropertiesRecordNothing()
{
    CTObjectBlock *block = newBlock();
    CTMaster_Calendar *calendar = newCalendar(block);
    // Taken after the insertion, so that whatever it recorded is in both lists and only the
    // cancelled edit could make them differ.
    const QStringList frames = frameNames(m_doc->undoStack());
    const QStringList lines = blockLines(block);
    calendar->editProperties();
    QCOMPARE(frameNames(m_doc->undoStack()), frames);
    QCOMPARE(blockLines(block), lines);
}

QTEST_MAIN(tst_Calendar)
#include "tst_calendar.moc"
