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
    const bool horizontal = m_orientation == Horizontal;
    const int length = horizontal ? width() : height();
    const int m = levelTop[level];
    const int l = stepsPerLabel(m_unit, level);
    const int h = labelUnit(m_unit);
    const double ppmm = pixelsPerMillimetre();
    const double start = double(m_rangeStart) - m_offset;
    const double end = qMin(double(m_rangeEnd) - m_offset, double(width() + height()));
    const double step = m_tickSpacing * m_levelSteps[level];
    if (!(step >= minimumStep))
        return;
    const bool halfNumbers = scaled && level == 2 && m_halfLabels && m_tickSpacing > m_baseSpacing;

    QFont font = painter->font();
    font.setPointSize(9);
    painter->setFont(font);

    // Positions are truncated toward zero when drawn; only those near the ruler are.
    auto onRuler = [&](double pos) { return pos > -drawSlack - 1 && pos < length + drawSlack + 1; };
    auto tick = [&](double pos, int from) {
        if (!onRuler(pos))
            return;
        const int p = int(pos);
        if (horizontal)
            painter->drawLine(p, from, p, height());
        else
            painter->drawLine(from, p, width(), p);
    };
    // Centred on pos by the rough width of 2 pixels per half character; vertical numbers read
    // from bottom to top.
    auto label = [&](double pos, const QString &text, int top) {
        const int chars = int(text.size());
        if (!onRuler(pos - 2 * chars))
            return;
        if (horizontal) {
            painter->drawText(int(pos - 2 * chars), top + 3, text);
        } else {
            painter->save();
            painter->translate(top + 3, int(pos + 2 * chars));
            painter->rotate(-90);
            painter->drawText(0, 0, text);
            painter->restore();
        }
    };
    // A level-3 position: its number and full tick, or when thinning leaves the number out,
    // a shorter tick.
    auto numberedTick = [&](double pos, int number) {
        const bool metric = isMetric(m_unit);
        int every = 1;
        int shortened = 0;
        if (scaled && m_thinning == Thinning::EverySecond) {
            every = 2;
            shortened = metric ? 8 : 4;
        } else if (scaled && m_thinning == Thinning::EverySecondOrFourth) {
            every = metric ? 4 : 2;
            shortened = metric ? 12 : 8;
        }
        if (number % (every * n) == 0) {
            label(pos, QString::number(number), m);
            tick(pos, m + 4);
        } else {
            tick(pos, m + shortened);
        }
    };
    auto halfLabel = [&](double pos, double value) {
        label(pos, NumberText::fromDouble(value), levelTop[2]);
    };
    // Where a page's half-step number may still go: before its end, on a vertical ruler more
    // than a millimetre before it.
    auto beforePageEnd = [&](double pos, double pageEnd) {
        return horizontal ? pos < pageEnd : pos < pageEnd - ppmm;
    };

    int number = 0;
    int i = 0;
    bool visible = false;
    int pageIndex = 0;
    bool mirrored = false;
    // The scale value of a level-2 position, for half-step numbers.
    double halfValue = 0;
    bool halfMirrored = false;

    // Numbers count away from a book's origin; the first labelled position lies d after start.
    double d = 0;
    if (m_hasBookOrigin) {
        const int q = m_bookOrigin / h;
        const int r = m_bookOrigin % h;
        number = q * n;
        halfValue = q * n;
        d = ppmm * r;
        if (level != 3 && r != 0) {
            for (double x = start + d; x >= start; x -= step)
                tick(x, m + 4);
            if (halfNumbers && start + d - step > start)
                halfLabel(start + d - step, q * n + n * 0.5);
        }
    }

    double pos = start + d;
    while (pos < end) {
        visible = visibleAt(m_unit, level, i, hasPageTicks(), visible);
        if (level == 3)
            numberedTick(pos, number);
        if (halfNumbers && !isMultiple(halfValue, n))
            halfLabel(pos, halfValue);
        if (visible && level != 3)
            tick(pos, m + 4);

        if (hasPageTicks()) {
            if (pageIndex < m_pageTicks.size()) {
                const int page = m_pageTicks.at(pageIndex);
                const int whole = page / h;
                const int rest = page % h;
                bool pageChange = false;
                double next = pos;
                if (number == whole * n * l - n) {
                    // The level's last full step inside the page.
                    if (level == 3) {
                        if (rest != 0)
                            numberedTick(pos + step, number + n);
                    } else if (halfNumbers) {
                        const double at = pos + 2 * step;
                        if (beforePageEnd(at, pos + step + ppmm * rest)) {
                            tick(at, m + 4);
                            halfLabel(at, whole * n + n * 0.5);
                        }
                    } else {
                        const bool firstStepToo = isMetric(m_unit) && level == 1;
                        if (firstStepToo)
                            tick(pos + step, m + 4);
                        const double limit = pos + step + ppmm * rest;
                        double x = pos + (m_unit == Inch && level == 0 ? 1 : 2) * step;
                        for (; x <= limit; x += step)
                            tick(x, m + 4);
                    }
                    next = pos + ppmm * rest;
                    pageChange = true;
                } else if (whole != 0) {
                    number += n;
                } else {
                    // A page shorter than one label unit.
                    const double pageEnd = pos + ppmm * page;
                    if (level != 3) {
                        for (double x = pos + step; x <= pageEnd; x += step)
                            tick(x, m + 4);
                    }
                    if (halfNumbers && beforePageEnd(pos + step, pageEnd)) {
                        tick(pos + step, m + 4);
                        halfLabel(pos + step, n * 0.5);
                    }
                    next = pageEnd - step;
                    pageChange = true;
                }
                if (pageChange) {
                    number = 0;
                    halfValue = -n * 0.5;
                    i = -1;
                    pos = next;
                    ++pageIndex;
                }
            } else {
                number += n;
            }
        } else if (m_hasBookOrigin) {
            if (level == 3) {
                if (mirrored) {
                    number += n;
                } else if (number == 0) {
                    mirrored = true;
                    number = n;
                } else {
                    number -= n;
                }
            }
        } else {
            number += n;
        }

        if (m_hasBookOrigin && !hasPageTicks()) {
            if (halfMirrored) {
                halfValue += n * 0.5;
            } else if (halfValue == 0) {
                halfMirrored = true;
                halfValue = n * 0.5;
            } else {
                halfValue -= n * 0.5;
            }
        } else {
            halfValue += n * 0.5;
        }

        pos += step;
        ++i;
    }
}
