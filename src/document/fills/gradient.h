#ifndef PARVANE_GRADIENT_H
#define PARVANE_GRADIENT_H

#include <QColor>
#include <QPoint>

#include <functional>
#include <utility>
#include <vector>

class QImage;
class QPainter;
class QRect;
class QRegion;
class QTransform;

// One cell of a gradient fill: two colours blended linearly, in circles or in squares, drawn
// as one line or outline per unit step inside a frame rotated by Angle degrees about Point.
class Gradient
{
public:
    Gradient();

    bool operator==(const Gradient &other) const;
    bool operator!=(const Gradient &other) const { return !(*this == other); }

    // Draws over the target (inclusive corners). Keeps the painter's transform, pen and brush;
    // with clip, the clip is left set to the target. When only some of the device's pixels will
    // be seen, shown names them: what cannot reach them may be left undrawn.
    void draw(QPainter *painter, const QRect &target, bool clip,
              const QRegion *shown = nullptr) const;
    // Draws over (x, y, width, height) and switches its own clipping off again; this form
    // leaves the painter's transform replaced and its pen set.
    void draw(QPainter *painter, int x, int y, int width, int height, bool clip) const;

    // What draw() with clip leaves, over a white image of mask's size, in the pixels of shown
    // (within that image) where a line reaches, written into out moved by at. Linear gradients
    // of opaque colours only: false for the others, and then out may be partly written. mask is
    // scratch space.
    bool drawLinearPixels(const QRect &target, const QRegion &shown, QImage *mask, QImage *out,
                          QPoint at) const;

    int Angle = 0; // degrees, positive turning clockwise on the screen
    QColor Color_2;
    QColor Color_1;
    int Style = 0; // 0 linear, 1 radial, 2 square
    int Width = 70; // the colour band, in per cent of the full extent
    int Offset = 50; // the mid colour's place in the band, per cent from Color_1
    QPoint Point {50, 50}; // pivot and centre, per cent of the target's width and height

private:
    struct Band;

    Band band(int x1, int y1, int x2, int y2) const;
    QTransform turn(int x1, int y1, int x2, int y2) const;
    // Each line of the linear style in the order drawn, of those wanted at their place across
    // the turned frame if that is given: its colour, that place, from top to bottom.
    void linearLines(int x1, int y1, int x2, int y2, const std::function<bool(int)> &wanted,
                     const std::function<void(const QColor &, float, int, int)> &line) const;
    void drawRotated(QPainter *painter, int x1, int y1, int x2, int y2, const QRegion *shown) const;
    void drawLinear(QPainter *painter, int x1, int y1, int x2, int y2,
                    const std::vector<std::pair<double, double>> *reach) const;
    void drawRadial(QPainter *painter, int x1, int y1, int x2, int y2) const;
    void drawSquare(QPainter *painter, int x1, int y1, int x2, int y2) const;
    void drawRings(QPainter *painter, int x1, int y1, int x2, int y2, bool squares) const;
    QPoint pivot(int x1, int y1, int x2, int y2) const;
    static bool reachOfShown(QPainter *painter, const QTransform &turn, const QRegion *shown,
                             std::vector<std::pair<double, double>> *spans);
};

#endif
