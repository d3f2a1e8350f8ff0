/*
 * Holds the parts of the calendar settings that need code: fonts and their metrics, pens, month
 * arithmetic, the two pictures, and the limits applied before drawing. Fonts are stored as plain
 * values and turned into a QFont on demand, so measuring and drawing share one recipe. Each
 * picture is kept both as a pointer and as a display image, and the setters change the two
 * together. Clamping edits the settings in place, so later readers see the limited values.
 */
#include "calendar/calendarsettings.h"

#include "pictures/pixmap.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

struct CalendarWeight
{
    int old;
    QFont::Weight toolkit;
};

// The old scale's named weights and the toolkit's.
constexpr CalendarWeight calendarWeights[]
        = {{0, QFont::Thin},    {12, QFont::ExtraLight}, {25, QFont::Light},
           {50, QFont::Normal}, {57, QFont::Medium},     {63, QFont::DemiBold},
           {75, QFont::Bold},   {81, QFont::ExtraBold},  {87, QFont::Black}};

// A size read from a file must not ask the window system for a giant font.
constexpr int calendarMaxFontSize = 1000;
constexpr int calendarMaxSheetSide = 8192;
// Far beyond any sheet, near enough to zero that sums of them stay within int.
constexpr int calendarMaxCoordinate = 1 << 20;
constexpr int calendarMaxPenWidth = 100;
constexpr double calendarMaxScale = 1000.0;

bool calendarDateUsable(const QDate &date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// The extent is taken before low moves, so a span far off keeps its length: 2000000 to 2000500
// becomes 1048576 to 1049076. It is reckoned in 64 bits because the difference of two ints may not
// fit in one. An empty or reversed span comes out one unit long.
void clampSpan(int &low, int &high)
{
    const qint64 extent = std::clamp<qint64>(qint64(high) - low, 1, calendarMaxSheetSide);
    low = std::clamp(low, -calendarMaxCoordinate, calendarMaxCoordinate);
    high = int(low + extent);
}

// Each corner is limited on its own, so a rectangle wholly beyond the limit shrinks instead of
// keeping its size.
QRect clampedRect(const QRect &r)
{
    auto c = [](int v) { return std::clamp(v, -calendarMaxCoordinate, calendarMaxCoordinate); };
    return QRect(QPoint(c(r.left()), c(r.top())), QPoint(c(r.right()), c(r.bottom())));
}

// Width 0 stays allowed; Qt draws it one device pixel wide whatever the scaling.
void clampPen(QPen &pen) { pen.setWidth(std::clamp(pen.width(), 0, calendarMaxPenWidth)); }

} // namespace

// Picks the nearest entry. On a tie min_element keeps the first, the lighter one: 60 lies 3 from
// both 57 and 63 and gives Medium.
QFont::Weight CalendarFont::toolkitWeight(int oldWeight)
{
    const CalendarWeight *best
            = std::min_element(std::begin(calendarWeights), std::end(calendarWeights),
                               [oldWeight](const CalendarWeight &a, const CalendarWeight &b) {
                                   return std::abs(a.old - oldWeight) < std::abs(b.old - oldWeight);
                               });
    return best->toolkit;
}

// The reverse search over the same entries. Weights in the table survive a round trip, others snap
// to a neighbour: 60 becomes Medium and comes back as 57.
int CalendarFont::oldWeight(int toolkitWeight)
{
    const CalendarWeight *best = std::min_element(
            std::begin(calendarWeights), std::end(calendarWeights),
            [toolkitWeight](const CalendarWeight &a, const CalendarWeight &b) {
                return std::abs(a.toolkit - toolkitWeight) < std::abs(b.toolkit - toolkitWeight);
            });
    return best->old;
}

QFont CalendarFont::font() const
{
    QFont f(family);
    // The size is set in pixels, so text keeps its proportion to the sheet's coordinates whatever
    // the device's resolution. It is limited here too, since a font can be asked for before the
    // settings are clamped.
    f.setPixelSize(std::clamp(pointSize, 1, calendarMaxFontSize));
    f.setWeight(toolkitWeight(weight));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int CalendarFont::ascent() const { return QFontMetrics(font()).ascent(); }

int CalendarFont::descent() const { return QFontMetrics(font()).descent(); }

// One unit more than ascent and descent together: 12 and 3 give 16. The calendar's rows and title
// scaling are reckoned with this height.
int CalendarFont::height() const
{
    const QFontMetrics m(font());
    return m.ascent() + m.descent() + 1;
}

int CalendarFont::width(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

QPen calendarPen(const QColor &color, int width)
{
    // Flat caps end a line at its end point; Qt's default square cap would run half the pen's
    // width past it.
    return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QDate firstOfMonth(const QDate &date, int months)
{
    const int index = date.month() - 1 + months;
    // Rounds down for negative indexes, where plain division would round towards zero. Five months
    // before March 2024: the index is 2 - 5 = -3, the shift -(14 / 12) = -1, and the month -3 + 12
    // + 1 = 10, October 2023.
    const int yearShift = index >= 0 ? index / 12 : -((11 - index) / 12);
    return QDate(date.year() + yearShift, index - 12 * yearShift + 1, 1);
}

namespace {

QImage calendarDisplayOf(CTPixmap *picture)
{
    const QImage *display = picture ? picture->scaledPixmap(0, 0, true) : nullptr;
    // A picture that shows nothing still counts as chosen.
    if (picture && (!display || display->isNull())) {
        // One white pixel makes the image non-null, so the drawing code's isNull tests treat it as
        // a picture. Only a null pointer yields a null image, meaning none chosen.
        QImage blank(1, 1, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    return display ? *display : QImage();
}

} // namespace

// A picture used in both places is acquired twice and released twice, so the calls balance.
void CTCalendarSettings::acquirePictures() const
{
    for (CTPixmap *picture : {sidePicture, backPicture}) {
        if (picture)
            picture->acquire();
    }
}

// Acts on the pointers held now, and the setters neither acquire nor release. Release before
// replacing a picture that was acquired, or the calls go to the wrong one.
void CTCalendarSettings::releasePictures() const
{
    for (CTPixmap *picture : {sidePicture, backPicture}) {
        if (picture)
            picture->release();
    }
}

void CTCalendarSettings::setSidePicture(CTPixmap *picture)
{
    sidePicture = picture;
    sidePixmap = calendarDisplayOf(picture);
}

void CTCalendarSettings::setBackPicture(CTPixmap *picture)
{
    backPicture = picture;
    backPixmap = calendarDisplayOf(picture);
}

void CTCalendarSettings::clampForDrawing()
{
    Row = std::clamp(Row, 1u, 99u);
    Column = std::clamp(Column, 1u, 99u);
    // Only the lower end is limited here; the drawing code goes back to page 1 when the number is
    // past the last page.
    m_unIndexOfPage = std::max(m_unIndexOfPage, 1u);
    if (monthNameStyle < 0 || monthNameStyle > 2)
        monthNameStyle = 1;
    if (firstWeekday < 0 || firstWeekday > 6)
        firstWeekday = 0;
    if (!calendarDateUsable(CurrentDate))
        CurrentDate = firstOfMonth(QDate::currentDate());
    if (!calendarDateUsable(ToDate))
        ToDate = firstOfMonth(QDate::currentDate());
    // Must follow both replacements above, since either date may just have become the current
    // month. Equal dates still give one month.
    if (ToDate < CurrentDate)
        ToDate = CurrentDate;
    clampSpan(LURD[0], LURD[2]);
    clampSpan(LURD[1], LURD[3]);
    spacing = std::min(spacing, unsigned(calendarMaxSheetSide));
    if (picturePosition > 4)
        picturePosition = 0;
    PicInterval = std::clamp(PicInterval, 0, 100);
    // A scale of 0 is kept; a tiled background then draws nothing.
    nStretch = std::clamp(nStretch, 0.0, calendarMaxScale);
    dWizStretch = std::clamp(dWizStretch, 0.0, calendarMaxScale);
    monthTitleRect = clampedRect(monthTitleRect);
    yearTitleRect = clampedRect(yearTitleRect);
    // Goes through pointers so that the members themselves change; a list of pens would hold
    // copies.
    for (QPen *pen : {&LastDayPen, &PenText, &PenMounth, &PenGrid, &PenMonth0, &PenYear})
        clampPen(*pen);
    for (CalendarFont *f : {&dayFont, &monthFont, &yearFont})
        f->pointSize = std::clamp(f->pointSize, 1, calendarMaxFontSize);
}
