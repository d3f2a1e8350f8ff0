#ifndef PARVANE_STRETCH_H
#define PARVANE_STRETCH_H

#include <QImage>
#include <QPixmap>
#include <QPoint>

#include <array>

class CTGShape;

// Fits a picture into a block outline, one instance per rendering. Each result has the
// outline's bounding size, white where the picture leaves room and masked outside the outline.
class CTStretch
{
public:
    CTStretch();

    // Makes the three fittings below draw only `part` of the outline's bounding rectangle (in
    // its coordinates), at `factor` of its size and transparent outside the outline: what they
    // cost then grows with the part rather than with the outline.
    // Without cutToOutline the part is opaque, white where the picture leaves room inside and
    // outside the outline alike: for a painter that cuts it to the outline's path itself.
    void setPart(const QRect &part, double factor, bool cutToOutline = true);

    // Where scale() puts a picture of the size: the map from the picture's coordinates into the
    // outline's bounding rectangle's, and the white canvas round it in the picture's
    // coordinates. False for an empty picture or frame.
    bool scalePlacement(const CTGShape *shape, QSize picture, QTransform *map, QRect *canvas) const;

    // The picture with its pixel (x, y) at the outline's top-left corner.
    QPixmap clip(const CTGShape *shape, const QImage &picture, int x, int y) const;
    // The picture fitted into the outline's rotated frame, its aspect kept on a white canvas.
    // Empty for an empty picture or frame.
    QPixmap scale(const CTGShape *shape, const QImage &picture) const;
    // The picture warped so that its four edges follow the outline's four sides between its
    // reference corners; an outline the mesh cannot follow gets scale() instead.
    QPixmap stretch(CTGShape *shape, const QImage &picture);

    static constexpr int MaximumNodes = 100;
    static constexpr int MaximumMeshSteps = 19; // cells a side; 20 vertices
    static constexpr int MinimumMeshSteps = 16;

    struct MeshVertex
    {
        QPoint position;
        QPoint outHandle;
        QPoint inHandle;
        float curveT = 0;
        int columnFromStart = 0;
        int columnToEnd = 0;
        int rowFromStart = 0;
        int rowToEnd = 0;
        bool fixed = false;
    };

    // After stretch(): the mesh size and the vertex (i, j), i across, j down.
    int meshColumns() const { return m_columns; }
    int meshRows() const { return m_rows; }
    const MeshVertex &vertex(int i, int j) const { return m_mesh[i][j]; }
    QSize workSize() const { return m_workPixmap.size(); }

private:
    enum Side { Top, Right, Bottom, Left };
    // One outline segment in the direction of growing mesh index along its side.
    struct Segment
    {
        QPoint p0, p1, p2, p3;
    };

    // A boundary cell's two vertices on the outline side and the two on the opposite edge.
    struct Edges
    {
        QPoint p, q, po, qo;
    };

    // The canvas scale() fits into the outline's frame: the picture's resolution at the frame's
    // aspect, the picture centred in it.
    struct Fit
    {
        QSize canvas;
        QPoint at; // the picture's place on the canvas
        QPoint corner; // where the canvas's origin lands
        QPoint u, v; // the frame's top side and diagonal from there
        QSizeF frame;
        // The map of a canvas of the size onto the frame, about the corner.
        QTransform map(QSize size) const;
    };
    bool fitToFrame(const CTGShape *shape, QSize picture, Fit *fit) const;
    // A transparent image of the part with its painter on outline coordinates, clipped to the
    // outline and white inside it.
    QImage partCanvas() const;
    void beginPart(QPainter &painter, const CTGShape *shape) const;
    bool copyOutline(CTGShape *shape);
    void buildMesh();
    void placeSide(Side side, int firstNode);
    void smoothMesh();
    void drawCellTriangles(QPainter &painter, int i, int j);
    void drawCellTriangle(QPainter &painter, int i, int j, int q);
    void drawCurvedBorder(QPainter &painter);
    void drawCurvedCell(QPainter &painter, Side side, int i, int j);
    // The stroke density of a boundary cell; 0 when its side runs straight there.
    float edgeBulge(Side side, int i, int j, const Segment &segment, int fromStart, int length,
                    const Edges &edges) const;
    QPoint &sourceAt(int i, int j) { return m_sourceGrid[i][j]; }
    QPoint segmentPoint(const Segment &s, float t) const;

    QRect m_part; // null: the whole outline
    double m_partFactor = 1;
    bool m_cutToOutline = true;
    QImage m_workPixmap;
    CTGShape *m_shape = nullptr;
    int m_nodeCount = 0;
    std::array<QPoint, MaximumNodes> m_nodePoints {};
    std::array<QPoint, MaximumNodes> m_nodeOutHandles {};
    std::array<QPoint, MaximumNodes> m_nodeInHandles {};
    std::array<int, MaximumNodes> m_cornerFlags {};
    std::array<int, 4> m_sideLengths {};
    int m_columns = MinimumMeshSteps;
    int m_rows = MinimumMeshSteps;
    QPoint m_sourceGrid[MaximumMeshSteps + 1][MaximumMeshSteps + 1];
    MeshVertex m_mesh[MaximumMeshSteps + 1][MaximumMeshSteps + 1];
    // The outline segment under each vertex index of each side.
    Segment m_segments[4][MaximumMeshSteps + 1];
};

#endif
