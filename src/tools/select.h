#ifndef PARVANE_SELECT_H
#define PARVANE_SELECT_H

#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/spinbox.h"
#include "tools/agent.h"

#include <QComboBox>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>

class CTAnchorHandle;
class CTBlock;
class CTPrlgramm;
class CTDocumentView;
class CTShapeTracker;
class CTTracker;

// The selection tool: keeps the selected blocks, the tracker framing them (move and resize or
// rotate and skew), the control handles of a single auto-shape and the anchor, and fills the
// Object Bar with the selection's position, size, rotation and border. The main window, the
// view and the layout panel read and set the selection through it.
class CTSelect : public CTAgent
{
    Q_OBJECT
public:
    enum Mode { MoveResize = 0, RotateSkew = 1 };
    enum DragState {
        NoDrag = 0,
        BlockPress = 2,
        TrackerDrag = 3,
        RubberBand = 4,
        AnchorDrag = 5,
        ShapeHandleDrag = 6
    };

    explicit CTSelect(CTDocumentView *view);
    ~CTSelect() override;

    // mirror: also show the change in the layout panel's tree.
    void clearSelection(bool mirror);
    QList<CTBlock *> selectedBlocks() const { return m_selection; }
    // The selected block when exactly one is selected, else null.
    CTBlock *selectedBlock() const;
    void setSelection(const QList<CTBlock *> &blocks, bool mirror);
    void selectBlock(CTBlock *block, bool mirror);
    void setShowAnchor(bool on);
    void updateTrackers(bool rebuildOverlays, bool mirror);
    // True for an empty selection.
    bool allCanRotate() const;
    // The union of the selected blocks' repaint areas; null for an empty selection.
    QRect selectionBounds() const;

    int mode() const { return m_mode; }
    int dragState() const { return m_dragState; }
    bool showsAnchor() const { return m_showAnchor; }
    CTTracker *tracker() const { return m_tracker.get(); }
    CTShapeTracker *shapeTracker() const { return m_shapeTracker.get(); }
    CTAnchorHandle *anchor() const { return m_anchor.get(); }
    CTDockBar *toolBar() const { return m_toolBar.data(); }

    void mousePress(QMouseEvent *event, const QPoint &pos) override;
    void mouseMove(QMouseEvent *event, const QPoint &pos) override;
    void mouseRelease(QMouseEvent *event, const QPoint &pos) override;
    void keyPress(QKeyEvent *event) override;
    void keyRelease(QKeyEvent *event) override;
    void paint(QPaintEvent *event, QRect area, QPainter *painter) override;

    // Tool bar (the Object Bar while the tool is installed).
    void buildToolBar();
    void updateToolBar();
    // alignTo: 0 the selection, 1 the parent block, 2 the page; horizontal: 0 no change, 1 left,
    // 2 right, 5 centre, 6 distribute; vertical: 0 no change, 3 top, 4 bottom, 5, 6 likewise.
    void alignBlocks(int alignTo, int horizontal, int vertical);

public slots:
    void slotFlipHor();
    void slotFlipVer();
    void slotAlign();
    void slotDocColorChanged(int code, const QColor &color) override;
    void slotSetAnchor();
    void slotChangeSelect();
    void slotSetX(double x);
    void slotXUp();
    void slotXDown();
    void slotSetY(double y);
    void slotYUp();
    void slotYDown();
    void slotSetWidth(double width);
    void slotSetHeight(double height);
    void slotSetRotate(double degrees);
    void slotSetBorderStyle(int index);
    void slotSetBorderWidth(int width);

signals:
    void selectionChanged();

private:
    void deleteOverlays();
    // The selection emptied by a press: overlays gone, mode 0, tool bar, panel, signal.
    void emptySelection();
    void shiftClick(CTBlock *block);
    void mirrorToPanel(bool mirror);
    void repaintUnion(QRect oldArea);
    void drawBand(QPoint from, QPoint to);
    void drawBandOn(QPainter *painter, QPoint from, QPoint to) const;
    void updateBand(QPoint pos);
    void endBand(QPoint pos);

    CTDockToolButton *addButton(int id, const char *text, const char *slot, bool toggle);
    void emptyToolBar();
    void syncAnchorButton();
    // Whether the Object Bar still holds this tool's controls.
    bool hasToolBar() const;
    void setBorderStyleItem(bool mixed, int style);
    // The step of the arrow keys along x (horizontal) or y.
    int nudgeStep(bool horizontal) const;
    void nudge(bool horizontal, int sign);
    // The top-left corner of the first selected block's page.
    QPoint pageOrigin() const;
    // The corner of the tracker's frame that X and Y show and set.
    QPoint shownCorner() const;
    void moveSelection(int dx, int dy);
    bool resizeSelection(const CTPrlgramm &frame, double sx, double sy, QPoint shift,
                         const char *name);
    void flip(bool horizontal);
    void recordBorderChange(const char *name);
    QRect alignmentReference(int alignTo) const;
    QList<int> alignShifts(int choice, int low, int high, bool horizontal) const;

    CTDocumentView *m_view;
    QList<CTBlock *> m_selection;
    std::unique_ptr<CTTracker> m_tracker;
    std::unique_ptr<CTShapeTracker> m_shapeTracker;
    std::unique_ptr<CTAnchorHandle> m_anchor;
    int m_mode = MoveResize;
    QPoint m_pressPoint;
    QPoint m_bandEnd;
    int m_dragState = NoDrag;
    CTBlock *m_bandReference = nullptr;
    bool m_showAnchor = false;
    bool m_savedMouseTracking = false;

    // The Object Bar's widgets belong to the bar: another tool may empty it while this one is
    // still installed (a block activated for editing), so they are watched.
    QPointer<CTDockBar> m_toolBar;
    QPointer<CTDockToolButton> m_anchorButton;
    QPointer<CTDockToolButton> m_changeSelectButton;
    QPointer<CTDockToolButton> m_flipHorButton;
    QPointer<CTDockToolButton> m_flipVerButton;
    QPointer<CTDockToolButton> m_alignButton;
    QPointer<CTSpinBox> m_xField;
    QPointer<CTSpinBox> m_yField;
    QPointer<CTSpinBox> m_widthField;
    QPointer<CTSpinBox> m_heightField;
    QPointer<CTSpinBox> m_rotateField;
    QPointer<QComboBox> m_borderStyleField;
    QPointer<CTSpinBox> m_borderWidthField;
};

#endif
