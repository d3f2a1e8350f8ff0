#ifndef PARVANE_CALENDAR_H
#define PARVANE_CALENDAR_H

#include <QDate>

#include <memory>

class QPainter;
struct CTCalendarSettings;

// Draws a calendar's sheet from its settings: the block's fill as ground, the side and the
// background picture, then one page of months, column by column. Lives for one operation (the
// wizard keeps one for its preview) and holds a painter on the sheet meanwhile, so the sheet
// must stay as it is while a renderer exists. Writes back difMounthPos and OneMounthSize.
class CTCalendar
{
public:
    explicit CTCalendar(CTCalendarSettings *settings);
    // Draws through the painter instead, in the sheet's coordinates, onto a device of any
    // resolution (a printed sheet); the painter stays the caller's.
    CTCalendar(CTCalendarSettings *settings, QPainter *painter);
    ~CTCalendar();
    CTCalendar(const CTCalendar &) = delete;
    CTCalendar &operator=(const CTCalendar &) = delete;

    // Clears the side picture's place, which drawSheet then measures again.
    void prepareLayout();
    void drawSheet();
    // The month cursor in the cell cellLeft .. cellRight, cellTop .. cellBottom.
    void drawMonth();

    // The texts of the month titles and weekday names, as they are drawn.
    static QString monthTitle(int month, int style);
    static QString weekdayName(int index);

    QDate cursor;
    QDate endDate;
    int cellLeft = 0;
    int cellTop = 0;
    int cellBottom = 0;
    int cellRight = 0;

private:
    void drawGround();
    void drawBackPicture(int left, int top, int availW, int availH);

    CTCalendarSettings *m_settings;
    std::unique_ptr<QPainter> m_sheetPainter;
    QPainter *m_painter = nullptr;
};

#endif
