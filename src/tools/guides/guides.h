#ifndef PARVANE_GUIDES_H
#define PARVANE_GUIDES_H

#include <QColor>
#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class CTDocumentView;
class CTOpen;
class QMenu;
class QMouseEvent;
class QPainter;
class QRect;
class CTXmlWriter;

// One guide line across the document view: a plain record, copied memberwise.
struct CTGuideLine
{
    int orientation = 0; // 1 vertical (at an x position), 0 horizontal (at a y position)
    int position = 0; // document units from the top-left corner of page 1
    QColor color;

    friend bool operator==(const CTGuideLine &, const CTGuideLine &) = default;
};

// The guide lines of a document and their snapping settings. The guides are stored with the
// document in the "Guides" element. Mouse handling and drawing work on the current document
// view, where page 1's top-left corner is the guides' origin.
class CTGuides : public QObject
{
    Q_OBJECT
public:
    using GuideList = std::vector<std::unique_ptr<CTGuideLine>>;

    CTGuides();
    ~CTGuides() override;

    // Appends a guide unless one of that orientation lies at that position; true when appended.
    bool addGuide(int orientation, int position, const QColor &color);
    // Appends a copy as it is, without the test for a guide at the same place.
    void appendGuide(const CTGuideLine &guide);
    // Removes (and deletes) the guide matching orientation, position and colour; false when
    // none does.
    bool removeMatching(const CTGuideLine &guide);
    CTGuideLine *findMatching(const CTGuideLine &guide) const;
    const GuideList &guideList() const { return m_guides; }
    bool isEmpty() const { return m_guides.empty(); }

    bool snap() const { return m_snap; }
    void setSnap(bool on) { m_snap = on; }
    int snappingDistance() const { return m_snappingDistance; }
    void setSnappingDistance(int distance) { m_snappingDistance = distance; }
    QColor defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const QColor &color) { m_defaultColor = color; }

    // "Guides" with one empty "GuideLine" per guide; written even without guides.
    void writeXml(CTXmlWriter *writer, bool flag) const;
    // Appends the "GuideLine" children of the current "Guides" element as they are, duplicates
    // included; other children are passed over.
    void readXml(CTOpen *reader, bool flag);

    // The view offers its mouse events here first; true when a guide took the event. Moves and
    // releases may come from a ruler, so their global position is used.
    bool mousePress(QMouseEvent *event);
    bool mouseMove(QMouseEvent *event);
    bool mouseRelease(QMouseEvent *event);
    // Creating a guide dragged out of a ruler: orientation 0 horizontal, 1 vertical.
    void setNewGuideOrientation(int orientation) { m_newOrientation = orientation; }
    void startNewGuide(int orientation) { setNewGuideOrientation(orientation); }
    void endNewGuide();
    int newGuideOrientation() const { return m_newOrientation; }
    int newGuidePosition() const { return m_newPosition; }
    CTGuideLine *currentGuide() const { return m_currentGuide; }

    // Draws the guides that fall into the area (document units) with the view's contents painter.
    void draw(QPainter *painter, const QRect &area);
    // The guide within tolerance of a point relative to page 1, horizontal guides first; it
    // becomes the current guide.
    bool hitTest(int x, int y, int tolerance);

    // Snapped absolute document coordinates, or none.
    std::optional<int> snapX(int x) const;
    std::optional<int> snapY(int y) const;
    // The displacement that snaps the rectangle's edges to the nearest guides, or none.
    std::optional<QPoint> snapRect(const QPoint &topLeft, const QPoint &bottomRight) const;
    std::optional<QPoint> snapPoint(int x, int y) const;

    // Asks the view to repaint the band of a line one unit to either side.
    void repaintGuide(int orientation, int position);

    // The context menu of a right press on the current guide, not yet shown; the caller owns it.
    std::unique_ptr<QMenu> contextMenu();
    // Where the context menu was opened, in viewport pixels; the copy starts from its page.
    void setPressPos(const QPoint &pos) { m_pressPos = pos; }

public slots:
    void slotColorDlg();
    void slotDelGuideLine();
    void slotDelVerGuides();
    void slotDelHorGuides();
    void slotDelAllGuideLines();
    void slotCopyLine();

private:
    // Page 1's top-left corner in the current view; (0, 0) without one.
    static QPoint origin(const CTDocumentView *view);
    // Event positions in document units, relative to page 1.
    QPoint pressPoint(CTDocumentView *view, QMouseEvent *event) const;
    QPoint globalPoint(CTDocumentView *view, QMouseEvent *event) const;
    bool guideAt(int orientation, int position) const;
    void drawRubberLine(QPainter *painter, int orientation, int absolute);
    void drawSolidLine(int orientation, int position, const QColor &color);
    void deleteOrientation(int orientation, const char *name);
    std::optional<int> snapAxis(int orientation, int value) const;

    GuideList m_guides; // creation order
    QColor m_defaultColor;
    bool m_snap = true;
    int m_snappingDistance = 15;
    int m_newOrientation = 2; // 2: no guide being created
    int m_newPosition = -1000; // -1000: no rubber line drawn
    CTGuideLine *m_currentGuide = nullptr;
    QPoint m_pressPos;
    bool m_cursorSet = false;
};

#endif
