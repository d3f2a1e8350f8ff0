#ifndef PARVANE_CALENDARSETTINGS_H
#define PARVANE_CALENDARSETTINGS_H

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QString>

#include <array>

class CTObjectBlock;
class CTPixmap;

// A font of a calendar as its file stores it: the size is in points (one point is one pixel of
// the sheet) and the weight is the old 0-99 scale, normal 50 and bold 75, so that whatever a
// file says comes back unchanged.
struct CalendarFont
{
    QString family = QStringLiteral("helvetica");
    int pointSize = 12;
    int weight = 50;
    bool italic = false;
    bool underline = false;

    // The program's application font.
    static CalendarFont applicationFont() { return CalendarFont(); }
    // The weight of an old-scale value and back, through the toolkit's named weights.
    static QFont::Weight toolkitWeight(int oldWeight);
    static int oldWeight(int toolkitWeight);

    // The font that draws and measures: pixel size = point size, no kerning or shaping, so that
    // widths add up as measured.
    QFont font() const;
    // Ascent + descent + 1, the line height the calendar lays out with.
    int height() const;
    int ascent() const;
    int descent() const;
    int width(const QString &text) const;

    friend bool operator==(const CalendarFont &, const CalendarFont &) = default;
};

// The pen as a calendar keeps it: flat ends, as the old toolkit drew.
QPen calendarPen(const QColor &color, int width = 0);

// Everything that describes a calendar, with the rendered sheet and the pictures it shows.
// Copies share the sheet and the pictures: the calendar owns the sheet, and every holder of a
// copy that names a picture counts its own use of it.
struct CTCalendarSettings
{
    // Makes a record read from a file safe to draw: rows and columns 1 to 99, page at least 1,
    // month-name style 0-2 (else 1), first weekday 0-6 (else 0), valid dates in order, a sheet
    // of 1 to 8192 pixels a side and every other value in a range the drawing can take.
    void clampForDrawing();

    // One more use of each picture the record names, or one use fewer.
    void acquirePictures() const;
    void releasePictures() const;
    // The side and the background picture with their display pictures.
    void setSidePicture(CTPixmap *picture);
    void setBackPicture(CTPixmap *picture);

    // Sheet extent from LURD.
    int sheetWidth() const { return LURD[2] - LURD[0]; }
    int sheetHeight() const { return LURD[3] - LURD[1]; }

    bool Init = true;
    CalendarFont dayFont;
    CalendarFont monthFont;
    CalendarFont yearFont;
    std::array<int, 4> difMounthPos {-1, -1, -1, -1};
    std::array<int, 4> StartMonthPoz {0, 0, 0, 0};
    int firstWeekday = 6; // Monday 0 .. Sunday 6
    unsigned Row = 1;
    unsigned Column = 1;
    unsigned PageCount = 1;
    QDate CurrentDate;
    QDate ToDate;
    QImage *sheet = nullptr; // owned by the calendar (or the wizard for its preview)
    CTPixmap *sidePicture = nullptr;
    CTPixmap *backPicture = nullptr;
    std::array<int, 4> LURD {0, 0, 0, 0}; // left, up, right, down
    QColor BackColor;
    QPen LastDayPen = calendarPen(Qt::black);
    QPen PenText = calendarPen(Qt::black);
    QPen PenMounth = calendarPen(Qt::black);
    QPen PenGrid = calendarPen(Qt::black);
    QPen PenMonth0 = calendarPen(Qt::black);
    QPen PenYear = calendarPen(Qt::black);
    unsigned spacing = 4;
    unsigned picturePosition = 0; // 0 none, 1 above, 2 left, 3 right, 4 below
    bool bBackPic = false;
    bool bGridLine = false;
    bool bTile = false;
    bool bStretch = false;
    double nStretch = 1.0;
    double dWizStretch = 1.0;
    unsigned m_unIndexOfPage = 1;
    // The display pictures of sidePicture and backPicture; null exactly when there is none.
    QImage sidePixmap;
    QImage backPixmap;
    int PicInterval = 0; // per cent of the side picture's natural size
    std::array<unsigned, 2> OneMounthSize {0, 0};
    bool bHorizWeek = true;
    // The titles' places in preview units (top-left corner) and their hit areas (size).
    QRect monthTitleRect;
    QRect yearTitleRect;
    signed char monthNameStyle = 1; // 0 short names, 1 full names, 2 numbers
    CTObjectBlock *block = nullptr;
};

// The first day of the month the date lies in, moved on by months.
QDate firstOfMonth(const QDate &date, int months = 0);

#endif
