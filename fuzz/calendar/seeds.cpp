// Writes the seed corpus of the calendar target: copied object blocks holding calendars, and
// damaged forms of them.
// cmake --build <build> --target write_calendar_seeds && <build>/fuzz/write_calendar_seeds
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/shape.h"

#include "../common/seedtext.h"

#include <QGuiApplication>

#include <functional>

static void put(const char *name, const QString &text)
{
    writeSeed(QStringLiteral(PARVANE_CORPUS_DIR), name, text);
}

// The element lines of a 300 x 200 block holding a calendar of the settings.
static QString calendarBlock(CTPage *page, const std::function<void(CTCalendarSettings &)> &set)
{
    CTObjectBlock block(std::make_unique<CTShape>(QPoint(10, 10), QPoint(309, 209), true), page, 0);
    auto *calendar = new CTMaster_Calendar(&block);
    // The block spans 10 to 309 and 10 to 209, both ends included; the area leaves one unit free
    // on each side, 11 to 308 and 11 to 208.
    QRect area(11, 11, 298, 198);
    calendar->insert(area); // no wizard here: the set-up alone
    // The caller's values go in after insert, which could otherwise overwrite them, and before the
    // block is written out as text.
    calendar->settings.Init = false;
    set(calendar->settings);
    block.insertCalendar(calendar, true);
    return seedBlockText(block);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    CTDocument document;
    document.initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    CTPage *page = document.page(1);
    const QString plain = calendarBlock(page, [](CTCalendarSettings &s) {
        s.CurrentDate = QDate(2024, 1, 1);
        s.ToDate = QDate(2024, 12, 1);
        s.Row = 2;
        s.Column = 2;
        s.m_unIndexOfPage = 2;
        s.dWizStretch = 0.6;
    });
    put("plain.txt", plain);
    put("vertical-weeks.txt", calendarBlock(page, [](CTCalendarSettings &s) {
            s.bHorizWeek = false;
            s.bGridLine = false;
            s.firstWeekday = 0;
            s.monthNameStyle = 2;
        }));
    // seedWith changes every attribute of exactly that name, in whichever element it stands, and
    // returns the text unchanged when there is none, so after a renaming in the writer a damaged
    // seed would silently become a copy of plain.
    put("huge-sheet.txt", seedWith(plain, "LURD", "0,0,2000000000,5"));
    put("no-rows.txt", seedWith(plain, "Row", "0"));
    put("wild-first-day.txt", seedWith(plain, "FirstDay", "9,-4"));
    put("no-such-date.txt", seedWith(plain, "CurrentDate", "2024,13,40"));
    put("pictures-without-children.txt", seedWith(plain, "cPicPath", "6"));
    put("wild-scales.txt", seedWith(seedWith(plain, "nStretch", "1e300"), "dWizStretch", "-7"));
    put("wild-pens.txt",
        seedWith(seedWith(plain, "PenGrid", "2000000000,999,-1,3"), "Interv_WithPic", "-5,3"));
    // The first two numbers are the ends of the 32-bit int range, where one step further
    // overflows.
    put("far-titles.txt", seedWith(plain, "CalMoYear", "2147483647,-2147483648,5,5,0,0,-9,-9"));
    // References to pictures the document does not hold, one more than the code announces.
    QStringList lines
            = seedWith(seedWith(plain, "cPicPath", "5"), "PicInterval", "100").split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only a calendar written as a single self-closed line can take children here; if none
        // matches, the text goes out with just the two attributes changed.
        if (lines[i].trimmed().startsWith(QLatin1String("<Calendar "))
            && lines[i].endsWith(QLatin1String(" />"))) {
            // Drops the space, slash and bracket that close the element and puts back the bracket
            // alone, so that it stays open for the lines inserted below it.
            lines[i].chop(3);
            lines[i] += QLatin1Char('>');
            lines.insert(i + 1, QStringLiteral("<ImageResource ImageAliasName=\"nothing\" />"));
            lines.insert(i + 2, QStringLiteral("<ImageResource ImageAliasName=\"\" />"));
            lines.insert(i + 3, QStringLiteral("<ImageResource ImageAliasName=\"x\" />"));
            lines.insert(i + 4, QStringLiteral("</Calendar>"));
            break;
        }
    }
    const QString twoPictures = lines.join(u'\n');
    put("dangling-pictures.txt", twoPictures);
    // A failed write ends the program through qFatal in writeSeed, so reaching this line means
    // that every seed was written.
    return 0;
}
