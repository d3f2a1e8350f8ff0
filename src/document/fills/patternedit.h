#ifndef PARVANE_PATTERNEDIT_H
#define PARVANE_PATTERNEDIT_H

#include <QColor>
#include <QImage>
#include <QLine>

#include <functional>

class CTOpen;
class CTXmlWriter;
class QPainter;
class QPolygon;
class QRect;

// The hatch-pattern fill of a block: a background colour, two pens and one of 32 hatch styles
// drawn at a spacing of Width pixels. A plain value; the pattern editor and the pattern library
// edit and keep the same value.
class CTPatternEdit
{
public:
    CTPatternEdit();

    bool operator==(const CTPatternEdit &other) const;
    bool operator!=(const CTPatternEdit &other) const { return !(*this == other); }

    // Draws the pattern clipped to (x, y, w, h); the clip stays set afterwards.
    void fillRect(QPainter *painter, int x, int y, int w, int h) const;
    // With clip the pattern is clipped to r (and the clip stays set); without, it covers r alone.
    void drawPattern(QPainter *painter, const QRect &r, bool clip) const;
    // Draws the pattern inside the polygon (even-odd rule) and switches clipping off again.
    // The offset is part of the interface its callers use; every one of them passes (0, 0).
    void fillPolygon(QPainter *painter, const QPolygon &points, int dx = 0, int dy = 0) const;
    // A new image of w x h holding the pattern.
    QImage pixmap(int w, int h) const;

    // The element "Pattern": seven attributes, no children. The reader takes the values by
    // position; attributes missing at the end leave their fields unchanged.
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    QColor bkgColor() const { return col_Bkg; }
    void setBkgColor(const QColor &color) { col_Bkg = color; }
    QColor penFColor() const { return col_PenF; }
    void setPenFColor(const QColor &color) { col_PenF = color; }
    QColor penSColor() const { return col_PenS; }
    void setPenSColor(const QColor &color) { col_PenS = color; }
    int patternStyle() const { return Style; }
    void setPatternStyle(int style) { Style = style; }
    int patternWidth() const { return Width; }
    void setPatternWidth(int width) { Width = width; }
    int thickF() const { return ThickF; }
    void setThickF(int thick) { ThickF = thick; }
    int thickS() const { return ThickS; }
    void setThickS(int thick) { ThickS = thick; }

private:
    // The area the primitives cover, larger than the target so that lines run past its edges.
    struct HatchArea
    {
        int x, y, w, h;
    };
    struct RowFigures;
    struct Strokes;
    // The hatch primitives; a style draws one to three of them.
    enum class Primitive {
        none,
        fillBackground,
        hatchHorizontal,
        hatchVertical,
        hatchDiagonalDown,
        hatchDiagonalUp,
        dashRows,
        dashColumns,
        strokeRows,
        strokeColumns,
        dotsSmall,
        dotsLarge,
        circlesSmall,
        circlesLarge,
        squaresAndRings,
        ringsAndOvals,
        squaresAndCircles,
        ovals,
        barsAndOvals,
        chords,
        pies,
    };

    void drawStyle(QPainter *painter, const HatchArea &area) const;
    void drawPrimitive(QPainter *painter, const HatchArea &area, bool first,
                       Primitive primitive) const;
    void beginPrimitive(QPainter *painter, const HatchArea &area, bool first) const;
    void drawFigureRows(QPainter *painter, const HatchArea &area, bool first,
                        const RowFigures &rows) const;
    void drawStrokes(QPainter *painter, const HatchArea &area, bool first,
                     const Strokes &strokes) const;
    // Lines i = from, from + 1 ... while i * Width < extent, each at the offset i * Width.
    void hatchLines(QPainter *painter, int from, int extent,
                    const std::function<QLine(int)> &lineAt) const;
    void fillBackground(QPainter *painter, const HatchArea &area) const;
    void hatchHorizontal(QPainter *painter, const HatchArea &area, bool first) const;
    void hatchVertical(QPainter *painter, const HatchArea &area, bool first) const;
    void hatchDiagonalDown(QPainter *painter, const HatchArea &area, bool first) const;
    void hatchDiagonalUp(QPainter *painter, const HatchArea &area, bool first) const;
    void setRowPen(QPainter *painter, qint64 row) const;

    QColor col_PenS;
    QColor col_PenF;
    QColor col_Bkg;
    int Style = 0;
    int Width = 4;
    int ThickS = 1;
    int ThickF = 1;
};

#endif
