#ifndef PARVANE_DRAW_H
#define PARVANE_DRAW_H

#include "tools/agent.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

class CTBlock;
class CTDocumentView;
class CTNode;
class CTPage;
class CTShape;

// The tool that draws a new text or object block on a page: a rectangle, ellipse or auto-shape
// by dragging, a polygon or Bezier curve node by node. Feedback goes straight onto the view in
// NotXor and is erased by drawing it again.
class CTDraw : public CTAgent
{
    Q_OBJECT
public:
    // kind: 20 + outline kind for a text block, 30 + outline kind for an object block; outline
    // kinds 0 rectangle, 1 ellipse, 2 polygon, 3 Bezier curve, 4 auto-shape.
    CTDraw(CTDocumentView *view, int kind);
    ~CTDraw() override;

    // The rectangle of a drag from p to q under the modifiers: Control a square, Shift centred
    // on p, both a square centred on p. Normalised.
    static QRect constrainedRect(QPoint p, QPoint q, bool control, bool shift);

    int kind() const { return m_kind; }
    bool isDrawing() const { return m_drawing; }
    const CTShape *outline() const { return m_outline.get(); }

    void mousePress(QMouseEvent *event, const QPoint &pos) override;
    void mouseMove(QMouseEvent *event, const QPoint &pos) override;
    void mouseRelease(QMouseEvent *event, const QPoint &pos) override;
    void keyPress(QKeyEvent *event) override;
    void keyRelease(QKeyEvent *event) override;
    void paint(QPaintEvent *event, QRect area, QPainter *painter) override;

signals:
    void blockCreated(CTBlock *block);

private:
    int outlineKind() const { return m_kind % 10; }
    bool forObjectBlocks() const { return m_kind >= 30; }
    bool startOnPage(QMouseEvent *event);
    std::unique_ptr<QPainter> feedbackPainter() const;

    // Rectangle, ellipse and auto-shape kinds.
    void pressDrag(QMouseEvent *event, QPoint pos);
    void moveDrag(QMouseEvent *event, QPoint pos);
    void releaseDrag(QMouseEvent *event, QPoint pos);
    void drawBand(QPainter *painter, const QRect &band) const;
    void showBand(const std::optional<QRect> &band);

    // Polygon and Bezier kinds.
    void pressPolygon(QMouseEvent *event, QPoint pos);
    void movePolygon(QMouseEvent *event, QPoint pos);
    void pressBezier(QMouseEvent *event, QPoint pos);
    void moveBezier(QPoint pos);
    void releaseBezier(QPoint pos);
    bool inClosingSquare(QPoint pos) const;
    // The outline in document coordinates: nodes are kept relative to the page.
    void drawPath(QPainter *painter) const;
    void togglePath();
    void toggleRubberLine(QPoint to);
    void drawPreview(QPainter *painter, const CTNode &node) const;
    void togglePreview();
    void closePolygon();
    void closeBezier();
    void discardOutline();

    void createBlock(std::unique_ptr<class CTGShape> outline);

    CTDocumentView *m_view;
    int m_kind;
    QPoint m_pressPoint;
    QPoint m_lastPlaced;
    QPoint m_lastPointer;
    CTPage *m_page = nullptr;
    std::unique_ptr<CTShape> m_outline;
    QRect m_pageRect;
    bool m_rubberLineShown = false;
    bool m_outsidePage = true;
    bool m_drawing = false;
    bool m_shiftHeld = false;
    bool m_controlHeld = false;
    std::optional<QRect> m_shownBand; // the rubber band on the screen
    std::optional<QPoint> m_previewAlpha; // the Bezier node being placed, while shown
};

#endif
