#ifndef PARVANE_AUTOSHAPE_AUTOSHAPELAYOUT_H
#define PARVANE_AUTOSHAPE_AUTOSHAPELAYOUT_H

#include <QPoint>

#include <array>
#include <initializer_list>
#include <span>

class CTAutoShape;

// A handle's first position as fractions of the frame: (xNum * W) / xDen and (yNum * H) / yDen.
struct HandleStart
{
    int xNum, xDen, yNum, yDen;
};

// A pair of offsets from frame node 0, to be taken apart with a structured binding.
struct FrameOffset
{
    int x, y;
};

// The straightened frame a kind lays out in, as the arrows, box arrows and round rectangles use
// it: node positions and handle ranges are offsets from frame node 0, and a handle clamped into
// its range is written back, so that it stays where the shape can follow it.
class AutoShapeLayout
{
public:
    // Works in the shape's frame as it stands: straightened while a layout runs.
    explicit AutoShapeLayout(CTAutoShape &shape);

    // W and H: the frame's width and height, -1 to 1 counted as 2.
    FrameOffset extent() const { return {m_width, m_height}; }

    // Appends count Corner nodes at (0, 0); the four named ones get the corner flag.
    static void appendCornerNodes(CTAutoShape &shape, int count, const std::array<int, 4> &flagged);
    void addHandles(std::span<const HandleStart> starts);

    // Handle k is clamped into the frame; returns its offset.
    FrameOffset clampIntoFrame(int k);
    // The same, with both coordinates folded.
    FrameOffset clampIntoFrameFolded(int k);
    // Handle k's x or y is clamped into the closed range between the offsets a and b, whichever
    // is smaller being the lower end; returns the offset it keeps.
    int clampX(int k, int a, int b);
    int clampY(int k, int a, int b);
    // Handle k's x or y is put on the offset.
    void setX(int k, int x);
    void setY(int k, int y);
    // An offset measured from the nearer side instead: a handle dragged past the middle line
    // mirrors the shape rather than crossing it over.
    int foldX(int x) const;
    int foldY(int y) const;

    // Handle k goes to the page point (x, y).
    void moveHandleTo(int k, int x, int y);
    // v moved into the closed range between a and b, whichever is smaller being the lower end.
    static int clampBetween(int v, int a, int b);

    // Node i goes to the i-th offset.
    void place(std::initializer_list<QPoint> offsets);

private:
    CTAutoShape &m_shape;
    int m_left;
    int m_top;
    int m_width;
    int m_height;
};

#endif
