#ifndef PARVANE_NODETRACKER_H
#define PARVANE_NODETRACKER_H

#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class CTBlock;
class CTDocumentView;
class CTShape;
class QMenu;
class QMouseEvent;
class QPainter;
class QRect;

// Edits the free outline of one block node by node: node marks, a selection of nodes, the
// control points of a single selected node, dragging them with a dotted preview and the
// commands of the Object Bar and the popup menu. Changes reach a working copy in document
// units while the mouse moves and the block's outline on release, each with its undo record.
class CTNodeTracker : public QObject
{
    Q_OBJECT
public:
    enum HitKind {
        HitNode = 0,
        HitOutgoing = 1,
        HitIncoming = 2,
        HitOutline = 3,
        HitAddPoint = 4,
        HitNothing = 5
    };
    // Item ids of the Object Bar buttons and of the popup menu's entries.
    enum Command {
        AddCommand = 1,
        DeleteCommand,
        CornerCommand,
        SmoothCommand,
        SymmetricalCommand
    };
    // Shows the popup menu at a global position; tests answer it without blocking.
    using PopupExec = std::function<void(QMenu *, QPoint)>;

    // Draws nothing; the tool draws the node marks once it has made the tracker.
    CTNodeTracker(CTDocumentView *view, CTBlock *block, int handleSize);
    ~CTNodeTracker() override;

    void drawNodes(QPainter *painter) const;
    void drawSelection(QPainter *painter) const;
    // The hit kind at p; index receives the node or step index where the kind has one.
    int hitTest(QPoint p, int *index) const;
    bool mousePress(QMouseEvent *event, QPoint p);
    void mouseMove(QMouseEvent *event, QPoint p);
    void mouseRelease(QMouseEvent *event, QPoint p);
    void hover(QPoint p) const;
    void selectInRect(const QRect &rect);
    void clearSelection();
    void paint(QPainter *painter) const;

    void fillObjectBar();
    void updateToolButtons();
    // A new menu of the five commands, enabled for the last press; popupMenu() shows it.
    std::unique_ptr<QMenu> createPopupMenu();
    void popupMenu(int globalX, int globalY);
    static void setPopupExec(PopupExec exec);

    // Whether a command can run now, as the buttons show it.
    bool canAdd() const { return m_addPointShown; }
    bool canDelete() const;
    bool canSetType(int type) const;

    CTBlock *block() const { return m_block; }
    const CTShape *workCopy() const { return m_workCopy.get(); }
    QList<int> selection() const { return m_selection; }
    int hitKind() const { return m_hitKind; }
    bool addPointShown() const { return m_addPointShown; }
    QPoint addPoint() const { return m_addPoint; }

public slots:
    void slotAdd();
    void slotDelete();
    void slotCorner();
    void slotSmooth();
    void slotSymmetrical();

private:
    CTShape *blockShape() const;
    std::unique_ptr<CTShape> freshCopy() const;
    float tolerance() const;
    bool isNear(QPoint q, QPoint point) const;
    bool allSelectedOfType(int type) const;
    // Segments touched by the selected nodes (or the single node's control point), each once.
    void drawDragSegments(QPainter *painter) const;
    void hideAddPoint(QPainter *painter);
    // The node and every other node of the working copy at its position, in list order.
    QList<int> nodesOnSpot(int index) const;
    // Moves the outline's centre by the change of the block's rectangle centre against the
    // working copy's centre.
    void recentreOnRect();
    void changeType(int type);

    CTDocumentView *m_view;
    CTBlock *m_block;
    int m_hitKind = HitNothing;
    int m_handleSize;
    bool m_addPointShown = false;
    bool m_moved = false;
    std::unique_ptr<CTShape> m_workCopy;
    QList<int> m_selection;
    QPoint m_pressPoint;
    QPoint m_dragPoint;
    QPoint m_addPoint;
    // Where Add node splits the outline: the segment and the parameter of the add point.
    int m_addSegment = 0;
    double m_addParameter = 0;
};

#endif
