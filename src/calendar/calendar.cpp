#include "calendar/calendar.h"

#include "calendar/calendarsettings.h"
#include "document/blocks/objectblock.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/rounding.h"
#include "pictures/pixmap.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const char *const calendarShortMonths[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Yun", "Yul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const calendarFullMonths[]
        = {"January", "February", "March",     "April",   "May",      "June",
           "July",    "August",   "September", "October", "November", "December"};
const char *const calendarWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// A picture scaled to more than this a side would only be clipped away.
constexpr int calendarMaxPictureSide = 1 << 20;

int scaledSide(double factor, int side)
{
    return std::clamp(truncateToInt(factor * side), 0, calendarMaxPictureSide);
}

// The text's width as drawn: a last letter may reach past its advance.
int inkWidth(const CalendarFont &font, const QString &text)
{
    return std::max(font.width(text), QFontMetrics(font.font()).boundingRect(text).right() + 1);
}

} // namespace

CTCalendar::CTCalendar(CTCalendarSettings *settings) : m_settings(settings)
{
    if (settings->sheet && !settings->sheet->isNull()) {
        m_sheetPainter = std::make_unique<QPainter>(settings->sheet);
        m_painter = m_sheetPainter.get();
    }
}

CTCalendar::CTCalendar(CTCalendarSettings *settings, QPainter *painter)
    : m_settings(settings),
      m_painter(settings->sheet && !settings->sheet->isNull() ? painter : nullptr)
{ }

CTCalendar::~CTCalendar() = default;

QString CTCalendar::monthTitle(int month, int style)
{
    if (month < 1 || month > 12)
        return QString();
    if (style == 0)
        return QLatin1String(calendarShortMonths[month - 1]);
    if (style == 2)
        return QString::asprintf("%02d", month);
    return QLatin1String(calendarFullMonths[month - 1]);
}

QString CTCalendar::weekdayName(int index)
{
    return index >= 0 && index < 7 ? QLatin1String(calendarWeekdays[index]) : QString();
}

void CTCalendar::prepareLayout()
{
    if (m_settings->picturePosition >= 1 && m_settings->picturePosition <= 4)
        m_settings->difMounthPos = {0, 0, 0, 0};
}

void CTCalendar::drawGround()
{
    const int w = m_settings->sheet->width();
    const int h = m_settings->sheet->height();
    const CTObjectBlock *block = m_settings->block;
    const BlockFill fill = block ? block->fill() : BlockFill();
    if (fill.kind == BlockFill::Pattern && fill.pattern) {
        fill.pattern->fillRect(m_painter, 0, 0, w, h);
        return;
    }
    if (fill.kind == BlockFill::Gradient && fill.gradient) {
        fill.gradient->fillRect(m_painter, 0, 0, w - 1, h - 1);
        return;
    }
    const QImage *picture = fill.kind == BlockFill::Picture && fill.picture
            ? fill.picture->scaledPixmap(0, 0, true)
            : nullptr;
    // Without a ground the sheet would keep the last drawing under the new one.
    m_painter->fillRect(0, 0, w, h, Qt::white);
    if (picture && !picture->isNull())
        m_painter->drawImage(QRect(0, 0, m_settings->sheetWidth(), m_settings->sheetHeight()),
                             *picture);
}

void CTCalendar::drawBackPicture(int left, int top, int availW, int availH)
{
    const CTCalendarSettings &s = *m_settings;
    const QImage &picture = s.backPixmap;
    const double n = s.nStretch;
    if (s.bTile) {
        if (scaledSide(n, picture.width()) < 1 || scaledSide(n, picture.height()) < 1)
            return;
        // The tiles are laid out in picture units under a scaling, so a small scale costs
        // no more than the area it covers.
        m_painter->save();
        m_painter->setClipRect(left, top, availW, availH);
        m_painter->translate(left, top);
        m_painter->scale(n, n);
        m_painter->fillRect(QRectF(0, 0, availW / n, availH / n), QBrush(picture));
        m_painter->restore();
    } else if (s.bStretch) {
        m_painter->drawImage(QRect(left, top, availW, availH), picture);
    } else {
        const int x = truncateToInt((availW - n * picture.width()) * 0.5 + left);
        const int y = truncateToInt((availH - n * picture.height()) * 0.5 + top);
        m_painter->drawImage(
                QRect(x, y, scaledSide(n, picture.width()), scaledSide(n, picture.height())),
                picture);
    }
}

void CTCalendar::drawSheet()
{
    if (!m_painter || !m_painter->isActive())
        return;
    CTCalendarSettings &s = *m_settings;
    cursor = s.CurrentDate;
    endDate = s.ToDate;
    if (!cursor.isValid() || !endDate.isValid())
        return;

    // Paging.
    const int perPage = int(std::max(s.Row, 1u) * std::max(s.Column, 1u));
    const int span
            = std::max(0, endDate.month() + 12 * (endDate.year() - cursor.year()) - cursor.month());
    const int pages = span / perPage + 1;
    int page = int(std::min(s.m_unIndexOfPage, 1u << 20));
    if (page > pages || page < 1)
        page = 1;
    const int shift = (page - 1) * perPage;
    if (shift > 0) {
        cursor = firstOfMonth(cursor, shift);
        endDate = firstOfMonth(endDate, shift);
    }
    const QDate pageFirst = cursor;

    drawGround();

    // Side picture.
    const int W = s.sheetWidth();
    const int H = s.sheetHeight();
    int O = 0, P = 0, R = 0, B = 0;
    if (s.picturePosition >= 1 && s.picturePosition <= 4 && !s.sidePixmap.isNull()) {
        const double f = s.dWizStretch * s.PicInterval / 100;
        const int pw = scaledSide(f, s.sidePixmap.width());
        const int ph = scaledSide(f, s.sidePixmap.height());
        QPoint at(0, 0);
        switch (s.picturePosition) {
        case 1:
            P = ph;
            break;
        case 2:
            O = pw;
            break;
        case 3:
            R = pw;
            at = QPoint(W - R, 0);
            break;
        default:
            B = ph;
            at = QPoint(0, H - B);
            break;
        }
        if (pw > 0 && ph > 0)
            m_painter->drawImage(QRect(at, QSize(pw, ph)), s.sidePixmap);
    }

    // Cells.
    s.difMounthPos[0] = O;
    s.difMounthPos[1] = P;
    const int cellW = std::max(0, W - O - R) / int(std::max(s.Column, 1u));
    const int cellH = std::max(0, H - P - B) / int(std::max(s.Row, 1u));
    s.OneMounthSize = {unsigned(std::max(0, cellW - 4)), unsigned(cellH)};

    if (s.bBackPic && !s.backPixmap.isNull())
        drawBackPicture(O, P, std::max(0, W - O - R), std::max(0, H - P - B));

    // Months, down the first column, then the next. A margin past half a cell would turn the
    // month inside out, and one that leaves the grid less room than its text needs piles the
    // day numbers onto each other: the margin stops where the grid keeps seven weekday names
    // across and nine text lines down (the titles' line, the weekdays, six weeks, one spare).
    int count = span + 1;
    const int gridW = 7 * s.dayFont.width(QStringLiteral("Mon"));
    const int gridH = 9 * s.dayFont.height();
    const int spacing
            = std::min({int(std::min(s.spacing, 1u << 20)), cellW / 2, cellH / 2,
                        std::max(0, (cellW - gridW) / 2), std::max(0, (cellH - gridH) / 2)});
    m_cellWidth = cellW;
    m_cellHeight = cellH;
    m_spacing = spacing;
    for (unsigned c = 0; c < s.Column && count > 0; ++c) {
        for (unsigned r = 0; r < s.Row && count > 0; ++r) {
            --count;
            cellLeft = int(c) * cellW + spacing + O;
            cellTop = int(r) * cellH + spacing + P;
            cellRight = cellLeft + cellW - 2 * spacing;
            cellBottom = cellTop + cellH - 2 * spacing;
            drawMonth();
            cursor = firstOfMonth(cursor, 1);
        }
    }
    cursor = pageFirst;
}

QPointF CTCalendar::titleOffset(double x, double y, int width, int height) const
{
    // Before a sheet is laid out there is no cell to keep to.
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return QPointF(x, y);
    return QPointF(std::clamp(x, 0.0, std::max(0.0, double(m_cellWidth - width))),
                   std::clamp(y, 0.0, std::max(0.0, double(m_cellHeight - height))));
}

double CTCalendar::titleScale(int width) const
{
    // One unit is kept spare for the smoothed edge of the last letter.
    if (m_cellWidth <= 1 || width < m_cellWidth)
        return 1.0;
    return double(m_cellWidth - 1) / width;
}

void CTCalendar::drawTitle(double x, double y, double scale, int dx, int dy, const QString &text)
{
    if (scale == 1.0) {
        m_painter->drawText(truncateToInt(x + dx), truncateToInt(y + dy), text);
        return;
    }
    m_painter->save();
    m_painter->translate(truncateToInt(x), truncateToInt(y));
    m_painter->scale(scale, scale);
    m_painter->drawText(dx, dy, text);
    m_painter->restore();
}

void CTCalendar::drawMonth()
{
    if (!m_painter || !m_painter->isActive() || !cursor.isValid())
        return;
    const CTCalendarSettings &s = *m_settings;
    QPainter *p = m_painter;
    const int L = cellLeft, T = cellTop, Rc = cellRight, Bc = cellBottom;

    p->setFont(s.dayFont.font());
    p->setPen(s.PenText);
    const int h = s.dayFont.height();
    const int wd = s.dayFont.width(QStringLiteral("Mon"));
    // A cell shorter than its text lines gets a grid of no height rather than one upside down.
    const int colW = std::max(0, (Rc - L) / 7);
    const int rowH = std::max(0, (Bc - T - 2 * h) / 7);
    const int yPad = (rowH - h) / 2;
    const int xPad = (colW - wd) / 2;

    if (s.bGridLine) {
        p->setPen(s.PenGrid);
        for (int i = 0; i <= 7; ++i) {
            p->drawLine(L, T + h + i * rowH, L + 7 * colW, T + h + i * rowH);
            p->drawLine(L + i * colW, T + h, L + i * colW, T + 7 * rowH + h);
        }
    }

    for (int i = 0; i < 7; ++i) {
        int k = s.firstWeekday + i;
        if (k > 6)
            k -= 7;
        p->setPen(k == 6 ? s.LastDayPen : s.PenMounth);
        if (s.bHorizWeek) {
            const int y = T + h + rowH - yPad;
            p->drawText(L + i * colW + xPad, y, weekdayName(k));
            if (!s.bGridLine)
                p->drawLine(L, y + 2, L + 7 * colW, y + 2);
        } else {
            p->drawText(L + xPad, T + h + (i + 1) * rowH - yPad, weekdayName(k));
        }
    }

    p->setPen(s.PenText);
    const int xPad2 = (colW - wd / 3) / 2;

    // Titles, at the same place in every cell, kept within the cell: placed for a sheet of
    // fewer cells, a title would run over the month beside it or past the sheet's edge.
    const double X0 = L - m_spacing - s.difMounthPos[0];
    const double Y0 = T - m_spacing - s.difMounthPos[1];
    const double k = s.dWizStretch;
    p->setFont(s.monthFont.font());
    const int ma = s.monthFont.ascent();
    const int md = s.monthFont.descent();
    const QString title = monthTitle(cursor.month(), s.monthNameStyle);
    // A title wider than its cell ("September" in a large font) is drawn smaller; the font
    // kept for it stays as chosen.
    const int monthWidth = inkWidth(s.monthFont, title) + 2;
    const double monthScale = titleScale(monthWidth);
    const QPointF month = titleOffset(k * s.monthTitleRect.left(), k * s.monthTitleRect.top(),
                                      int(std::ceil(monthWidth * monthScale)),
                                      int(std::ceil((ma + 1) * monthScale)));
    drawTitle(X0 + month.x(), Y0 + month.y(), monthScale, 2, ma - md, title);
    p->setPen(s.PenMonth0);
    drawTitle(X0 + month.x(), Y0 + month.y(), monthScale, 1, 1 + ma - md, title);
    p->setFont(s.yearFont.font());
    p->setPen(s.PenYear);
    const int ya = s.yearFont.ascent();
    const int yd = s.yearFont.descent();
    const QString year = QString::number(cursor.year());
    const int yearWidth = inkWidth(s.yearFont, year) + 1;
    const double yearScale = titleScale(yearWidth);
    const QPointF yearAt = titleOffset(k * s.yearTitleRect.left(), k * s.yearTitleRect.top(),
                                       int(std::ceil(yearWidth * yearScale)),
                                       int(std::ceil((ya + 1) * yearScale)));
    drawTitle(X0 + yearAt.x(), Y0 + yearAt.y(), yearScale, 1, 1 + ya - yd, year);

    // Day numbers, from the first slot of the week that holds the 1st.
    p->setFont(s.dayFont.font());
    const QDate first = firstOfMonth(cursor);
    const QDate next = firstOfMonth(cursor, 1);
    int offset = s.firstWeekday - first.dayOfWeek() + 1;
    if (offset > 0)
        offset -= 7;
    const QDate start = first.addDays(offset);
    for (int w = 0; w < 6; ++w) {
        for (int j = 0; j < 7; ++j) {
            const QDate day = start.addDays(7 * w + j);
            if (day >= next)
                return;
            if (day < first)
                continue;
            p->setPen(j == 6 - s.firstWeekday ? s.LastDayPen : s.PenText);
            const QString number = QString::number(day.day());
            if (s.bHorizWeek)
                p->drawText(L + j * colW + xPad2, T + h + (w + 2) * rowH - yPad, number);
            else
                p->drawText(L + (w + 1) * colW + xPad2, T + h + (j + 1) * rowH - yPad, number);
        }
    }
}
