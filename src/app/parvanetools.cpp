// The main window's side of the tools: the Mainbar and the tool mode, the end of a drawing,
// undo and redo, and the Object Bar that tools fill.
#include "app/parvane.h"

#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "colour/doccolorviewer.h"
#include "document/blocks/block.h"
#include "geometry/autoshapes/picker.h"
#include "tools/draw.h"
#include "tools/nodes/nodeselect.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>

namespace {

// The values m_toolMode takes. A drawing mode is a base plus the outline's kind, so text blocks
// use 20 to 24 and object blocks 30 to 34; noTool lies outside both ranges and matches none of the
// tools.
constexpr int noTool = 100;
constexpr int selectTool = 4;
constexpr int nodeSelectTool = 5;
constexpr int zoomTool = 6;
constexpr int textBlockTools = 20;
constexpr int objectBlockTools = 30;
// Kinds 0 to 3 are the plain outlines, so this value is both the kind of an AutoShape and the
// upper bound wherever the plain kinds are looped over or checked.
constexpr int autoShapeKind = 4;
// The id under which updateObjectBar() adds its blank widget and getObjectBar() takes it out
// again; both must use the same one.
constexpr int placeholderId = 121212;

enum Picture { SelectPicture, NodePicture, TextPicture, ObjectPicture, ZoomPicture };

// The built-in pictures of the Mainbar: the tools, and the four plain outlines of each block
// class (text blocks drawn hollow, object blocks filled).
QPixmap toolPicture(int picture)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    switch (picture) {
    case SelectPicture:
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(4, 15), QPoint(7, 12), QPoint(10, 17),
                                QPoint(12, 16), QPoint(9, 11), QPoint(13, 11)}));
        break;
    case NodePicture:
        // QPainter counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half
        // circle.
        p.drawArc(2, 4, 14, 14, 0, 180 * 16);
        p.fillRect(1, 9, 3, 3, Qt::black);
        p.fillRect(14, 9, 3, 3, Qt::black);
        p.fillRect(8, 3, 3, 3, Qt::black);
        break;
    case TextPicture:
        p.drawRect(2, 2, 13, 13);
        p.drawLine(5, 5, 12, 5);
        p.drawLine(8, 5, 8, 12);
        break;
    case ObjectPicture:
        p.setBrush(Qt::gray);
        p.drawRect(2, 2, 13, 13);
        p.drawEllipse(5, 5, 7, 7);
        break;
    default:
        p.drawEllipse(2, 2, 10, 10);
        p.drawLine(11, 11, 16, 16);
        break;
    }
    return pixmap;
}

// Kinds 0, 1 and 2 give a rectangle, an ellipse and a polygon; any other value gives the Bezier
// curve.
QImage outlinePicture(int kind, bool filled)
{
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(filled ? QBrush(Qt::gray) : QBrush(Qt::NoBrush));
    switch (kind) {
    case 0:
        p.drawRect(2, 4, 13, 10);
        break;
    case 1:
        p.drawEllipse(2, 4, 13, 10);
        break;
    case 2:
        p.drawPolygon(QPolygon({QPoint(2, 14), QPoint(6, 3), QPoint(15, 6), QPoint(12, 15)}));
        break;
    default: {
        QPainterPath path(QPointF(2, 14));
        path.cubicTo(QPointF(4, 0), QPointF(12, 18), QPointF(16, 3));
        // The curve is open. With a brush set, drawPath() would close it and fill the area, so the
        // brush goes even for object blocks.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    }
    return image;
}

} // namespace

// Builds the menu on the first call and keeps it in the button's record; later calls return the
// same menu, which the record owns. Each plain entry carries its kind as data, and that is what
// the handler below reads.
QMenu *CTParvane::outlinePopup(bool forObjectBlocks)
{
    DrawingButton &button = forObjectBlocks ? m_objectBlockButton : m_textBlockButton;
    if (button.outlines)
        return button.outlines.get();
    button.outlines = std::make_unique<QMenu>();
    for (int kind = 0; kind < autoShapeKind; ++kind)
        button.outlines
                ->addAction(QPixmap::fromImage(outlinePicture(kind, forObjectBlocks)), QString())
                ->setData(kind);
    QAction *autoShapes = button.outlines->addMenu(autoShapePicker(forObjectBlocks));
    autoShapes->setIcon(QPixmap::fromImage(lastAutoShapeIcon(forObjectBlocks)));
    // This entry's 4 fails the range check in the handler, so only kinds 0 to 3 start a drawing
    // from there.
    autoShapes->setData(autoShapeKind);
    // The picker reports its own picks; the popup's triggered also sees them and leaves them.
    connect(button.outlines.get(), &QMenu::triggered, this,
            [this, forObjectBlocks](QAction *action) {
                bool ok = false;
                const int kind = action->data().toInt(&ok);
                // An action without a number as data leaves ok false and is passed over as well.
                if (!ok || kind < 0 || kind >= autoShapeKind)
                    return;
                if (forObjectBlocks)
                    slotDrawImageBlock(kind);
                else
                    slotDrawTextBlock(kind);
            });
    return button.outlines.get();
}

void CTParvane::initMainBar()
{
    m_mainBar = new CTDockBar(this, QString());
    QToolBar *bar = m_mainBar->toolBar();
    bar->setWindowTitle(QStringLiteral("Mainbar"));
    QWidget *content = m_mainBar->contentWidget();
    // The slot is a SLOT() text, so the signature written in it selects the overload:
    // slotDrawTextBlock() without an argument draws with the last kind used, while the popup
    // passes a kind of its own.
    auto addButton = [&](int picture, const char *label, const char *slot, const char *whatsThis) {
        auto *button = new CTDockToolButton(toolPicture(picture), QString::fromLatin1(label), this,
                                            slot, content);
        button->setToggleButton(true);
        button->setWhatsThis(QString::fromLatin1(whatsThis));
        m_mainBar->addWidget(button, 20, 20, 0);
        return button;
    };
    m_selectButton = addButton(SelectPicture, "Select", SLOT(slotControlSel()),
                               "Click this button to select and transform an object.");
    m_nodeSelectButton = addButton(NodePicture, "Node Select", SLOT(slotNodeSel()),
                                   "Click this button to edit the shape of the object.");
    m_textBlockButton.button = addButton(
            TextPicture, "Text Block", SLOT(slotDrawTextBlock()),
            "Click this button to draw a text block (Rectangle, Ellipse, Polygon and Bezier "
            "Curve).");
    m_objectBlockButton.button = addButton(
            ObjectPicture, "Object Block", SLOT(slotDrawImageBlock()),
            "Click this button to draw an object block (Rectangle, Ellipse, Polygon, Bezier "
            "Curve and AutoShape).");
    m_zoomButton = addButton(ZoomPicture, "Zoom", SLOT(slotZoom()),
                             "Click this button to change the magnification level in the view.");
    // The popups hang on buttons that must exist by now, so this follows the addButton() calls.
    m_textBlockButton.button->setPopup(outlinePopup(false));
    m_objectBlockButton.button->setPopup(outlinePopup(true));
    addToolBar(Qt::LeftToolBarArea, bar);
    bar->setOrientation(Qt::Vertical);
    bar->show();
    content->setFocusPolicy(Qt::ClickFocus);
    bar->setFocusPolicy(Qt::ClickFocus);
    m_mainBar->updateBar();
}

// Empty until initMainBar() has run, which makes setButtonsDown() do nothing before that.
QList<CTDockToolButton *> CTParvane::mainBarButtons() const
{
    if (!m_mainBar)
        return {};
    return {m_selectButton, m_nodeSelectButton, m_textBlockButton.button,
            m_objectBlockButton.button, m_zoomButton};
}

// Presses one Mainbar button (or none) and releases the others, without running their slots.
void CTParvane::setButtonsDown(CTDockToolButton *down)
{
    for (CTDockToolButton *button : mainBarButtons()) {
        if (!button)
            continue;
        const QSignalBlocker blocker(button);
        button->setOn(button == down);
    }
}

// Leaves no tool active: the mode, the view and the buttons are all put back. The first call also
// makes the Mainbar, so that there are buttons to release.
void CTParvane::releaseTools()
{
    if (!m_mainBar)
        initMainBar();
    m_toolMode = noTool;
    if (m_view)
        m_view->resetMode();
    setButtonsDown(nullptr);
}

void CTParvane::resetDrawingTools() { releaseTools(); }

// Works as a toggle: with the select tool on, a second call takes it off the view, otherwise it
// installs a new one. Callers that need the tool on regardless must use installSelectTool() or
// leave another mode first.
void CTParvane::slotControlSel()
{
    if (!m_view)
        return;
    if (m_toolMode == selectTool) {
        setButtonsDown(nullptr);
        m_toolMode = noTool;
        m_view->setAgent(nullptr);
        return;
    }
    installSelectTool();
}

// Has no toggle check, so it can replace a select tool that is already on, as
// slotUndoRedoFinished() needs.
void CTParvane::installSelectTool()
{
    if (!m_view)
        return;
    setButtonsDown(m_selectButton);
    m_toolMode = noTool;
    m_view->resetMode();
    auto *select = new CTSelect(m_view);
    m_toolMode = selectTool;
    m_view->setAgent(select); // the view owns its tool
    // Every install makes a new CTSelect, so the links are made anew each time; Qt drops those of
    // the old tool when it is destroyed. They run both ways: a document colour change reaches the
    // tool, and a new selection reaches the colour viewer.
    if (m_colorViewer) {
        connect(m_colorViewer, &CTDocColorViewer::signalDocColorChanged, select,
                &CTSelect::slotDocColorChanged);
        connect(select, &CTSelect::selectionChanged, m_colorViewer,
                &CTDocColorViewer::slotBlockColor);
    }
    select->setShowAnchor(m_showAll);
}

// The same toggle as slotControlSel(): a second call ends node selection and leaves the view
// without a tool.
void CTParvane::slotNodeSel()
{
    if (!m_view)
        return;
    if (m_toolMode == nodeSelectTool) {
        setButtonsDown(nullptr);
        m_toolMode = noTool;
        m_view->setAgent(nullptr);
        return;
    }
    setButtonsDown(m_nodeSelectButton);
    m_toolMode = noTool;
    m_view->resetMode();
    m_toolMode = nodeSelectTool;
    m_view->setAgent(new CTNodeSelect(m_view)); // the view owns its tool
}

// Zooming is a mode of the view and not a tool object, so it is switched by setZoomMode() and no
// agent is set.
void CTParvane::slotZoom()
{
    if (!m_view)
        return;
    if (m_toolMode == zoomTool) {
        m_toolMode = noTool;
        m_view->setZoomMode(false);
        return;
    }
    setButtonsDown(m_zoomButton);
    m_toolMode = noTool;
    m_view->resetMode();
    m_toolMode = zoomTool;
    m_view->setZoomMode(true);
}

void CTParvane::slotDrawTextBlock(int kind) { drawBlock(false, kind); }

void CTParvane::slotDrawImageBlock(int kind) { drawBlock(true, kind); }

void CTParvane::slotDrawTextBlock() { drawBlock(false, m_textBlockButton.lastKind); }

void CTParvane::slotDrawImageBlock() { drawBlock(true, m_objectBlockButton.lastKind); }

// Starts drawing a block, or ends the drawing under way. A kind up to 4 is used as it is: text
// kind 1 gives mode 21, object kind 2 gives mode 32. A kind above 999 is an AutoShape type, which
// is stored as the last one while the kind becomes 4, so for an object block the mode is 34.
void CTParvane::drawBlock(bool forObjectBlocks, int kind)
{
    DrawingButton &button = forObjectBlocks ? m_objectBlockButton : m_textBlockButton;
    const int modeBase = forObjectBlocks ? objectBlockTools : textBlockTools;
    // Choosing the outline that is being drawn again ends the drawing.
    if (kind == button.lastKind && m_toolMode == modeBase + kind) {
        if (button.button) {
            const QSignalBlocker blocker(button.button);
            button.button->setOn(false);
        }
        m_toolMode = noTool;
        if (m_view)
            m_view->setAgent(nullptr);
        return;
    }
    if (kind > 999) {
        setLastAutoShapeType(forObjectBlocks, kind);
        kind = autoShapeKind;
    }
    m_toolMode = noTool;
    if (m_view)
        m_view->resetMode();
    button.lastKind = kind;
    setButtonsDown(button.button);
    // Must be set before the tool is made, because CTDraw takes the mode in its constructor.
    m_toolMode = modeBase + kind;
    if (m_view) {
        auto *draw = new CTDraw(m_view, m_toolMode);
        // The block is only noted when it is created; slotEndDraw() deals with it once the mouse
        // action is over.
        connect(draw, &CTDraw::blockCreated, this, &CTParvane::slotNewBlock);
        m_view->setAgent(draw); // the view owns its tool
    }
    // Only an AutoShape has a stored icon; for the plain outlines it is left null and the button's
    // picture is drawn afresh.
    button.icon = kind == autoShapeKind ? lastAutoShapeIcon(forObjectBlocks) : QImage();
    if (button.button) {
        // The button shows the kind that a plain click on it will draw next.
        button.button->setPixmap(
                kind == autoShapeKind ? QPixmap::fromImage(button.icon)
                                      : QPixmap::fromImage(outlinePicture(kind, forObjectBlocks)));
        if (kind == autoShapeKind && button.outlines)
            button.outlines->menuAction()->setIcon(QPixmap::fromImage(button.icon));
    }
}

// Returns the bar for a tool to fill, making it on the first call. A new bar is empty, so the
// flags have no effect then. After filling it, callers use updateObjectBar().
CTDockBar *CTParvane::getObjectBar(bool clear, bool deleteWidgets)
{
    if (!m_objectBar) {
        m_objectBar = new CTDockBar(this, QStringLiteral("Object Bar"));
        QToolBar *bar = m_objectBar->toolBar();
        bar->setWindowTitle(QStringLiteral(" Object bar "));
        addToolBar(Qt::BottomToolBarArea, bar);
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        bar->setOrientation(Qt::Horizontal);
        bar->show();
        return m_objectBar;
    }
    // The placeholder goes even when the caller keeps the other widgets, or it would stand among
    // the tool's own.
    m_objectBar->removeWidget(placeholderId, true);
    if (clear) {
        // Measured before clearing, so that updateObjectBar() can give an empty bar the size it
        // had.
        m_objectBarWidth = m_objectBar->contentWidget()->width();
        m_objectBarHeight = m_objectBar->contentWidget()->height();
        m_objectBar->clear(clear && deleteWidgets);
    }
    return m_objectBar;
}

// Lays out the bar after a tool has filled or cleared it. A bar left empty gets a blank widget of
// the remembered size, so it doesn't collapse.
void CTParvane::updateObjectBar()
{
    if (!m_objectBar)
        return;
    if (m_objectBar->count() == 0) {
        // Nothing useful was measured yet, or the bar was tiny: a width of 0 becomes 300 and a
        // height of 0 becomes 20, while 20 and above are kept.
        if (m_objectBarWidth < 20)
            m_objectBarWidth = 300;
        if (m_objectBarHeight < 20)
            m_objectBarHeight = 20;
        auto *placeholder = new QWidget(m_objectBar->contentWidget());
        m_objectBar->addWidget(placeholder, m_objectBarWidth, m_objectBarHeight, placeholderId);
    }
    m_objectBar->updateBar();
}

void CTParvane::slotNewBlock(CTBlock *block) { m_newBlock = block; }

// Runs at the end of each tool press and release, so it must return at once when no block was
// made; otherwise every click with another tool would release that tool.
void CTParvane::slotEndDraw()
{
    if (!m_newBlock)
        return;
    CTBlock *block = m_newBlock;
    releaseTools();
    if (m_view) {
        // A new text block becomes the active block, whereas any other block is handed to the
        // select tool as its selection.
        if (block->isTextBlock()) {
            m_view->setActiveBlock(block);
        } else {
            // releaseTools() has just set noTool, so this call installs the tool. In select mode
            // it would switch it off.
            slotControlSel();
            // Fetches the tool just installed; the view may also hold another kind of agent or
            // none, hence the checked cast.
            if (auto *select = dynamic_cast<CTSelect *>(m_view->getAgent()))
                select->selectBlock(block, true);
        }
    }
    // Forgotten here so that the next release doesn't handle the same block again.
    m_newBlock = nullptr;
}

void CTParvane::slotUndoRedoFinished(int)
{
    // The select tool stays on, afresh: what it held may be gone or changed. Node selection
    // ends; the user picks it again.
    if (m_toolMode == selectTool)
        installSelectTool();
    else if (m_toolMode == nodeSelectTool)
        releaseTools();
    if (m_view)
        m_view->slotRepaintViewport();
}

void CTParvane::slotDocumentChanged(int)
{
    // A notice may follow an undo back to the saved state.
    if (m_saveButton)
        m_saveButton->setEnabled(m_document && m_document->isModified());
}

// Nothing in the program makes a progress bar, so there is nothing to advance.
void CTParvane::slotProgressStarted(int) { }

void CTParvane::slotSetProgress() { }
