#ifndef PARVANE_GRADIENTFIELDEDIT_H
#define PARVANE_GRADIENTFIELDEDIT_H

#include "document/fills/gradient.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <memory>
#include <vector>

class CTOpen;
class CTXmlWriter;
class QPolygon;

// The gradient fill of a block: a named grid of up to 4 x 4 gradient cells. Cell rectangles are
// kept in the coordinates of the editor's preview square (200, 50, 180, 180) and mapped onto
// whatever area the field is drawn over. The inherited cell values are not used.
class CTGradientFieldEdit : public Gradient
{
public:
    static constexpr int maxCells = 4;
    // The editor's field square, the space of the cell rectangles.
    static constexpr QRect square {200, 50, 180, 180};

    CTGradientFieldEdit();
    CTGradientFieldEdit(const CTGradientFieldEdit &other);
    CTGradientFieldEdit &operator=(const CTGradientFieldEdit &other);
    ~CTGradientFieldEdit();

    bool operator==(const CTGradientFieldEdit &other) const;
    bool operator!=(const CTGradientFieldEdit &other) const { return !(*this == other); }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // Both counts are kept within 1..4; every position inside the grid then holds a cell.
    void setGrid(int columns, int rows);

    // Column and row run from 0 to 3; outside that, no cell and the null rectangle.
    QRect cellRect(int column, int row) const;
    // The rectangle of cell (column, row) in a grid of even cells over the square.
    static QRect evenCellRect(int column, int row, int columns, int rows);
    // Whether a cell rectangle lies in the square and the cell's per-cent values in 0..100, as
    // the editor makes them: anything else would draw out of bounds or for ever.
    static bool cellIsSound(qint64 x, qint64 y, qint64 w, qint64 h, const Gradient &cell);
    void setCellRect(int left, int top, int right, int bottom, int column, int row);
    Gradient *createCell(int column, int row);
    Gradient *cell(int column, int row) const;

    // Where cell [column][row] is drawn within the area (x1, y1)-(x2, y2). Targets reach two
    // units further so that neighbouring cells leave no gap.
    QRect cellTarget(int x1, int y1, int x2, int y2, int column, int row) const;

    // With shown, only those pixels of the image are drawn for certain; the others may stay
    // white.
    QImage pixmap(int width, int height, const QRegion *shown = nullptr) const;
    void fillRect(QPainter *painter, int left, int top, int right, int bottom) const;
    // The clip follows the polygon moved by (dx, dy); the image stays at the polygon's place.
    // With shown, the pixels of the polygon (not moved) that will be seen in the end, only they
    // are filled.
    void fillPolygon(QPainter *painter, const QPolygon &points, int dx = 0, int dy = 0,
                     const QRegion *shown = nullptr) const;
    // The pixels fillPolygon(painter, points, 0, 0, &shown) fills, written straight into the
    // picture the painter draws on, its state left alone. False, with nothing written, where that
    // would not give the same pixels.
    bool fillShown(QPainter *painter, const QPolygon &points, const QRegion &shown) const;
    // fillShown in steps: whether the painter lets pixels be written straight into its picture;
    // the pixels themselves, worked out apart from any painter (several faces may be worked
    // out at once, each on a thread of its own); and their writing into the picture.
    struct ShownPixels
    {
        QRegion region; // in the picture
        std::vector<QRgb> pixels; // of the region's rectangles in order, row by row
    };
    bool takesShownPixels(QPainter *painter) const;
    bool shownPixels(const QPolygon &points, const QRegion &shown, const QRect &picture,
                     ShownPixels *out) const;
    static void putShownPixels(QPainter *painter, const ShownPixels &shown);
    void renderCache(QPainter *painter, int left, int top, int right, int bottom, bool clip);
    const QImage &cache() const { return m_cache; }

    // The element "GradientField" with one "Gradient" child per cell, column by column.
    void writeXml(CTXmlWriter *writer) const;
    // Counts outside 1..4 are clamped; children beyond the grid are passed over, and positions
    // no child fills keep their cell (a default one where there was none).
    void readXml(CTOpen *reader);

private:
    static bool inGrid(int column, int row);
    void fillGrid();
    void readCell(CTOpen *reader, int column, int row);
    void drawCells(QPainter *painter, int x1, int y1, int x2, int y2, bool clip,
                   const QRegion *shown = nullptr) const;

    QString m_name;
    int m_rows = 1;
    int m_columns = 1;
    std::unique_ptr<Gradient> m_cells[maxCells][maxCells];
    QRect m_cellRects[maxCells][maxCells];
    QImage m_cache;
};

#endif
