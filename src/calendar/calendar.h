#ifndef PARVANE_CALENDAR_H
#define PARVANE_CALENDAR_H

#include <QDate>
#include <QPointF>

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
    // A title's offset in its cell, moved as little as it takes to keep a title of the size
    // within the cell; a title larger than the cell starts at its top-left corner.
    QPointF titleOffset(double x, double y, int width, int height) const;
    // How much smaller a title of this width is drawn to fit across its cell: 1 when it fits.
    double titleScale(int width) const;
    // Draws text with its baseline at (dx, dy) from the point (x, y), scaled about that point.
    void drawScaled(double x, double y, double scale, int dx, int dy, const QString &text);

    CTCalendarSettings *m_settings;
    // The month cell of the sheet being drawn, and the margin kept inside it.
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_spacing = 0;
    std::unique_ptr<QPainter> m_sheetPainter;
    QPainter *m_painter = nullptr;
};

#endif
