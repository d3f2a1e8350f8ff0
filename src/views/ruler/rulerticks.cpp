// The scale of a CTRuler: which tick levels a paint draws and where ticks and numbers go.

#include "views/ruler/ruler.h"

#include "document/xml/numbertext.h"
#include "views/rasterop.h"

#include <QPainter>

#include <cmath>

namespace {

enum Unit { Point = 0, Pica = 1, Inch = 2, Millimetre = 3, Centimetre = 4 };

constexpr int drawSlack = 50;
// Below this a level's step would take too long to walk and shows nothing anyway.
constexpr double minimumStep = 0.01;

// Numbers per labelled step: a millimetre ruler reads 0, 10, 20, a point ruler 0, 72, 144.
constexpr int numbersPerLabel[5] = {72, 6, 1, 10, 1};

bool isMetric(int unit) { return unit == Millimetre || unit == Centimetre; }

// Where a level's ticks start (they run from top + 4 to the edge next to the document).
constexpr int levelTop[4] = {16, 14, 10, 7};

int stepsPerLabel(int unit, int level)
{
    static constexpr int inchBased[4] = {1, 6, 2, 1};
    static constexpr int inch[4] = {8, 4, 2, 1};
    static constexpr int metric[4] = {1, 5, 2, 1};
    if (unit == Inch)
        return inch[level];
    return isMetric(unit) ? metric[level] : inchBased[level];
}

// The label unit in millimetres: an inch or a centimetre.
int labelUnit(int unit) { return isMetric(unit) ? 10 : 25; }

bool isOdd(int i) { return i % 2 != 0; }

bool visibleAt(int unit, int level, int i, bool hasPageTicks, bool current)
{
    if (level == 3)
        return true;
    if (unit == Inch)
        return isOdd(i);
    if (level == 0)
        return current;
    if (level == 2)
        return isOdd(i);
    if (isMetric(unit))
        return hasPageTicks || (i != 0 && i % 5 != 0);
    return i != 0 && i % 3 != 0;
}

bool isMultiple(double value, double of) { return std::fmod(value, of) == 0.0; }

// Where one level's walk along the ruler stands.
struct Walk
{
    double pos = 0;
    int number = 0; // counts n per step of the level
    int i = 0; // steps since the start or the last page change
    bool visible = false;
    int page = 0; // index of the current page tick
    bool mirrored = false; // past a book origin
    double half = 0; // the scale value here, for half-step numbers
    bool halfMirrored = false;
};

// One tick level of a ruler: what all its ticks and numbers share, and how they are drawn.
struct Level
{
    QPainter *painter;
    bool horizontal;
    int width;
    int height;
    int unit;
    int level;
    int top; // ticks start 4 below
    int l; // steps per label
    int h; // label unit, millimetres
    int n; // numbers per labelled step
    double step;
    double ppmm;
    bool halfNumbers;
    int every; // level-3 numbers drawn at multiples of every x n
    int shortened; // where an unnumbered level-3 tick starts

    int length() const { return horizontal ? width : height; }

    // Positions are truncated toward zero when drawn; only those near the ruler are.
    bool onRuler(double pos) const
    {
        return pos > -drawSlack - 1 && pos < length() + drawSlack + 1;
    }

    void tick(double pos, int from) const
    {
        if (!onRuler(pos))
            return;
        const int p = int(pos);
        if (horizontal)
            painter->drawLine(p, from, p, height);
        else
            painter->drawLine(from, p, width, p);
    }
    void tick(double pos) const { tick(pos, top + 4); }

    // Whether a label at pos may reach the ruler (no number is shorter than one character):
    // far from the view's start its text is not even made.
    bool labelMayShow(double pos) const { return pos - 2 > -drawSlack - 1; }

    // Centred on pos by a rough 2 pixels per half character; vertical numbers read upwards.
    void label(double pos, const QString &text, int labelTop) const
    {
        const int chars = int(text.size());
        if (!onRuler(pos - 2 * chars))
            return;
        if (horizontal) {
            painter->drawText(int(pos - 2 * chars), labelTop + 3, text);
            return;
        }
        painter->save();
        painter->translate(labelTop + 3, int(pos + 2 * chars));
        painter->rotate(-90);
        painter->drawText(0, 0, text);
        painter->restore();
    }

    // A level-3 position: its number with the full tick, or a shorter tick when thinning
    // leaves the number out.
    void numbered(double pos, int value) const
    {
        if (value % (every * n) == 0) {
            if (labelMayShow(pos))
                label(pos, QString::number(value), top);
            tick(pos);
        } else {
            tick(pos, top + shortened);
        }
    }

    void half(double pos, double value) const
    {
        if (labelMayShow(pos))
            label(pos, NumberText::fromDouble(value), levelTop[2]);
    }

    // Where a page's half-step number may still go: before its end, on a vertical ruler more
    // than a millimetre before it.
    bool beforePageEnd(double pos, double pageEnd) const
    {
        return horizontal ? pos < pageEnd : pos < pageEnd - ppmm;
    }

    // Numbering within a page of the given length in millimetres; at the page's end the walk
    // moves on to the next page.
    void pageStep(Walk &w, int page) const
    {
        const int whole = page / h;
        const int rest = page % h;
        double next = 0;
        // In 64 bits: page lengths are taken as given, however long.
        if (w.number == qint64(whole) * n * l - n) {
            // The level's last full step inside the page.
            if (level == 3) {
                if (rest != 0)
                    numbered(w.pos + step, w.number + n);
            } else if (halfNumbers) {
                const double at = w.pos + 2 * step;
                if (beforePageEnd(at, w.pos + step + ppmm * rest)) {
                    tick(at);
                    half(at, whole * n + n * 0.5);
                }
            } else {
                if (isMetric(unit) && level == 1)
                    tick(w.pos + step);
                const double limit = w.pos + step + ppmm * rest;
                for (double x = w.pos + (unit == Inch && level == 0 ? 1 : 2) * step; x <= limit;
                     x += step)
                    tick(x);
            }
            next = w.pos + ppmm * rest;
        } else if (whole != 0) {
            w.number += n;
            return;
        } else {
            // A page shorter than one label unit.
            const double pageEnd = w.pos + ppmm * page;
            if (level != 3) {
                for (double x = w.pos + step; x <= pageEnd; x += step)
                    tick(x);
            }
            if (halfNumbers && beforePageEnd(w.pos + step, pageEnd)) {
                tick(w.pos + step);
                half(w.pos + step, n * 0.5);
            }
            next = pageEnd - step;
        }
        // After the step the next page starts with number 0 and counter 0.
        w.number = 0;
        w.half = -n * 0.5;
        w.i = -1;
        w.pos = next;
        ++w.page;
    }
};

// Counting down to a book's origin and up again beyond it.
template<typename T>
void mirroredStep(T &value, bool &mirrored, T by)
{
    if (mirrored) {
        value += by;
    } else if (value == 0) {
        mirrored = true;
        value = by;
    } else {
        value -= by;
    }
}

} // namespace

void CTRuler::drawContents(QPainter *painter)
{
    m_thinning = Thinning::None;
    if (m_unit >= 0) {
        const int n = numbersPerLabel[m_unit];
        const double s = m_tickSpacing;
        const double b = m_baseSpacing;
        if (s == b) {
            for (int level = 0; level < 4; ++level) {
                if (m_levelShown[level])
                    drawTicks(level, n, painter);
            }
        } else {
            const std::array<bool, 4> savedShown = m_levelShown;
            const bool savedHalf = m_halfLabels;
            if (s > b) {
                m_levelShown[1] = m_levelShown[2] = m_levelShown[3] = true;
                m_halfLabels = savedHalf && s >= 2 * b;
            } else if (s >= b / 2) {
                m_levelShown[0] = false;
                if (m_unit != Inch)
                    m_levelShown[1] = false;
            } else if (s >= b / 3) {
                m_levelShown[0] = m_levelShown[1] = false;
                if (isMetric(m_unit))
                    m_levelShown[2] = false;
                if (m_labelThinning)
                    m_thinning = Thinning::EverySecond;
            } else if (s >= b / 4) {
                m_levelShown[1] = m_levelShown[2] = false;
                if (m_unit == Inch)
                    m_levelShown[0] = false;
                if (m_labelThinning)
                    m_thinning = Thinning::EverySecondOrFourth;
            }
            for (int level = 0; level < 4; ++level) {
                if (m_levelShown[level])
                    drawScaledTicks(level, n, painter);
            }
            m_levelShown = savedShown;
            m_halfLabels = savedHalf;
        }
    }
    m_thinning = Thinning::None;

    // Drawn as when it follows the pointer, unclipped, so that the next move erases exactly
    // this line. 0 counts as no line there, so a repaint leaves it out as well.
    if (m_positionLineEnabled && m_mousePosition > 0 && inPositionLineRange(m_mousePosition)) {
        painter->save();
        painter->setClipping(false);
        setRasterOp(painter, RasterOp::NotXor);
        drawPositionLine(painter, m_mousePosition);
        painter->restore();
    }
}

void CTRuler::drawTicks(int level, int n, QPainter *painter)
{
    drawLevel(level, n, painter, false);
}

void CTRuler::drawScaledTicks(int level, int n, QPainter *painter)
{
    drawLevel(level, n, painter, true);
}

void CTRuler::drawLevel(int level, int n, QPainter *painter, bool scaled)
{
    if (m_unit < 0 || level < 0 || level > 3)
        return;
    const double step = m_tickSpacing * m_levelSteps[level];
    if (!(step >= minimumStep))
        return;
    const bool metric = isMetric(m_unit);
    int every = 1;
    int shortened = 4;
    if (scaled && m_thinning == Thinning::EverySecond) {
        every = 2;
        shortened = metric ? 8 : 4;
    } else if (scaled && m_thinning == Thinning::EverySecondOrFourth) {
        every = metric ? 4 : 2;
        shortened = metric ? 12 : 8;
    }
    const Level lv {painter,
                    m_orientation == Horizontal,
                    width(),
                    height(),
                    m_unit,
                    level,
                    levelTop[level],
                    stepsPerLabel(m_unit, level),
                    labelUnit(m_unit),
                    n,
                    step,
                    pixelsPerMillimetre(),
                    scaled && level == 2 && m_halfLabels && m_tickSpacing > m_baseSpacing,
                    every,
                    shortened};
    const double start = double(m_rangeStart) - m_offset;
    const double end = qMin(double(m_rangeEnd) - m_offset, double(width() + height()));

    QFont font = painter->font();
    font.setPointSize(9);
    painter->setFont(font);

    Walk w;
    // Numbers count away from a book's origin; the first labelled position lies d after start
    // and the finer levels are filled in back to the start.
    double d = 0;
    if (m_hasBookOrigin) {
        const int q = m_bookOrigin / lv.h;
        const int r = m_bookOrigin % lv.h;
        w.number = q * n;
        w.half = q * n;
        d = lv.ppmm * r;
        if (level != 3 && r != 0) {
            for (double x = start + d; x >= start; x -= step)
                lv.tick(x);
            if (lv.halfNumbers && start + d - step > start)
                lv.half(start + d - step, q * n + n * 0.5);
        }
    }

    for (w.pos = start + d; w.pos < end; w.pos += step, ++w.i) {
        w.visible = visibleAt(m_unit, level, w.i, hasPageTicks(), w.visible);
        if (level == 3)
            lv.numbered(w.pos, w.number);
        if (lv.halfNumbers && !isMultiple(w.half, n))
            lv.half(w.pos, w.half);
        if (w.visible && level != 3)
            lv.tick(w.pos);

        const bool bookNumbering = m_hasBookOrigin && !hasPageTicks();
        // The last page starts no next one: past its end the numbers go on from its start.
        if (hasPageTicks() && w.page + 1 < m_pageTicks.size())
            lv.pageStep(w, m_pageTicks.at(w.page));
        else if (!bookNumbering)
            w.number += n;
        else if (level == 3)
            mirroredStep(w.number, w.mirrored, n);

        if (bookNumbering)
            mirroredStep(w.half, w.halfMirrored, n * 0.5);
        else
            w.half += n * 0.5;
    }
}
