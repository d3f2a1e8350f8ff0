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

void CTCalendar::drawScaled(double x, double y, double scale, int dx, int dy, const QString &text)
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
    const int h = s.dayFont.height();

    // 1. The titles, at the same place in every cell, kept within the cell: placed for a sheet
    // of fewer cells, a title would run over the month beside it or past the sheet's edge. A
    // title wider than its cell ("September" in a large font) is drawn smaller; the font kept
    // for it stays as chosen.
    const double X0 = L - m_spacing - s.difMounthPos[0];
    const double Y0 = T - m_spacing - s.difMounthPos[1];
    const double k = s.dWizStretch;
    const QString monthText = monthTitle(cursor.month(), s.monthNameStyle);
    const QString yearText = QString::number(cursor.year());
    const int ma = s.monthFont.ascent();
    const int ya = s.yearFont.ascent();
    const int monthWidth = inkWidth(s.monthFont, monthText) + 2;
    const int yearWidth = inkWidth(s.yearFont, yearText) + 1;
    // A title taller than a quarter of the cell would leave the month's grid no room: it is
    // drawn smaller too.
    const double tallest = std::max(1.0, (Bc - T) / 4.0);
    const double monthScale
            = std::min(titleScale(monthWidth), tallest / (s.monthFont.height() + 1));
    const double yearScale = std::min(titleScale(yearWidth), tallest / (s.yearFont.height() + 1));
    // The ink of a title reaches from its descent above its place (the baseline is drawn
    // ascent less descent below it) to one below its ascent.
    const int md = s.monthFont.descent();
    const int yd = s.yearFont.descent();
    const double monthTop = -md * monthScale;
    const double yearTop = (1 - yd) * yearScale;
    const auto placed = [this](double x, double y, int width, double top, double bottom) {
        // Whole units: the title is drawn from the whole unit above its place.
        const QPointF at = titleOffset(x, y + top, width, int(std::ceil(bottom - top)) + 1);
        return QPointF(at.x(), std::ceil(at.y() - top));
    };
    QPointF month
            = placed(k * s.monthTitleRect.left(), k * s.monthTitleRect.top(),
                     int(std::ceil(monthWidth * monthScale)), monthTop, (ma + 1) * monthScale);
    QPointF year = placed(k * s.yearTitleRect.left(), k * s.yearTitleRect.top(),
                          int(std::ceil(yearWidth * yearScale)), yearTop, (ya + 1) * yearScale);
    // Where the titles' ink ends below.
    const auto titlesBottom = [&] {
        return int(std::ceil(std::max(Y0 + month.y() + (ma + 1) * monthScale,
                                      Y0 + year.y() + (ya + 1) * yearScale)));
    };

    // 2. The grid of seven rows (the weekday names and six weeks, or seven days) begins below
    // the titles. Titles placed so low that the rows would get less than a text line each go
    // up as far as they must; where the cell has no room for that either, the texts of the
    // grid are drawn smaller.
    const int lift = titlesBottom() + 1 - (Bc - 7 * h);
    if (lift > 0) {
        month.setY(std::max(-monthTop, month.y() - lift));
        year.setY(std::max(-yearTop, year.y() - lift));
    }
    // Titles placed over one another: the year goes beside the month title where the cell
    // has room for it, else below it.
    const QRectF monthInk(month.x(), month.y() + monthTop, monthWidth * monthScale,
                          (ma + 1) * monthScale - monthTop);
    const QRectF yearInk(year.x(), year.y() + yearTop, yearWidth * yearScale,
                         (ya + 1) * yearScale - yearTop);
    if (monthInk.intersects(yearInk)) {
        const double beside = std::ceil(monthInk.right()) + 1;
        if (beside + yearInk.width() <= m_cellWidth)
            year.setX(beside);
        else
            year.setY(std::ceil(monthInk.bottom() - yearTop) + 1);
    }
    const int gridTop = std::max(T + h, titlesBottom() + 1);
    const int colW = std::max(0, (Rc - L) / 7);
    const int rowH = std::max(0, (Bc - gridTop) / 7);

    p->setPen(s.PenText);
    p->setFont(s.monthFont.font());
    drawScaled(X0 + month.x(), Y0 + month.y(), monthScale, 2, ma - md, monthText);
    p->setPen(s.PenMonth0);
    drawScaled(X0 + month.x(), Y0 + month.y(), monthScale, 1, 1 + ma - md, monthText);
    p->setFont(s.yearFont.font());
    p->setPen(s.PenYear);
    drawScaled(X0 + year.x(), Y0 + year.y(), yearScale, 1, 1 + ya - yd, yearText);

    if (s.bGridLine) {
        p->setPen(s.PenGrid);
        for (int i = 0; i <= 7; ++i) {
            p->drawLine(L, gridTop + i * rowH, L + 7 * colW, gridTop + i * rowH);
            p->drawLine(L + i * colW, gridTop, L + i * colW, gridTop + 7 * rowH);
        }
    }

    // 3. The texts of the grid, each in the middle of its square; one scale for all of them
    // so that they stay alike.
    p->setFont(s.dayFont.font());
    int widest = s.dayFont.width(QStringLiteral("00"));
    for (int i = 0; i < 7; ++i)
        widest = std::max(widest, inkWidth(s.dayFont, weekdayName(i)));
    // A unit is kept between neighbours: the ink of a letter reaches a little past its box.
    const double scale = std::min({1.0, (rowH - 1.0) / h, (colW - 1.0) / (widest + 1)});
    if (scale <= 0)
        return;
    const int a = s.dayFont.ascent();
    // Weekday names start at one place in their squares, day numbers are centred.
    const double namePad = (colW - widest * scale) / 2;
    const auto baseline
            = [&](int row) { return gridTop + row * rowH + (rowH - h * scale) / 2 + a * scale; };
    for (int i = 0; i < 7; ++i) {
        int day = s.firstWeekday + i;
        if (day > 6)
            day -= 7;
        p->setPen(day == 6 ? s.LastDayPen : s.PenMounth);
        if (s.bHorizWeek) {
            const double y = baseline(0);
            drawScaled(L + i * colW + namePad, y, scale, 0, 0, weekdayName(day));
            if (!s.bGridLine)
                p->drawLine(L, truncateToInt(y) + 2, L + 7 * colW, truncateToInt(y) + 2);
        } else {
            drawScaled(L + namePad, baseline(i), scale, 0, 0, weekdayName(day));
        }
    }

    // 4. Day numbers, from the first slot of the week that holds the 1st.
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
            const int column = s.bHorizWeek ? j : w + 1;
            const int row = s.bHorizWeek ? w + 1 : j;
            const double pad = (colW - inkWidth(s.dayFont, number) * scale) / 2;
            drawScaled(L + column * colW + pad, baseline(row), scale, 0, 0, number);
        }
    }
}
