#ifndef PARVANE_HANDLESYMBOL_H
#define PARVANE_HANDLESYMBOL_H

class QImage;
class QPainter;

// The small figures drawn at handles: 0 the anchor picture, 1 move and resize squares, 2 to 4
// rotation corners, centre and skew edges, 5 to 9 node marks, 10 auto-shape control handles.
// Drawn in the caller's raster operation, so that with NotXor a second draw erases.
class CTHandleSymbol
{
public:
    explicit CTHandleSymbol(int kind) : m_kind(kind) { }

    int kind() const { return m_kind; }
    // Centred on the document point (x, y); size in screen pixels. Kind 0 puts the picture's
    // top-left corner on the point instead.
    void draw(int x, int y, int size, QPainter *painter) const;

    // The 20 x 20 anchor picture; for the cursors, the anchor and the anchor crossed out (where
    // it may not be dropped).
    static const QImage &anchorPicture();
    static const QImage &cursorPicture(bool crossedOut);

private:
    int m_kind;
};

#endif
