#ifndef PARVANE_DOCUMENTVIEW_H
#define PARVANE_DOCUMENTVIEW_H

#include "document/guides.h"
#include "document/viewhost.h"
#include "views/backbuffer.h"
#include "views/scrollview.h"
#include "views/shownblocks.h"

#include <QCursor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <memory>

class CTAgent;
class CTBlock;
class CTDesktop;
class CTDocument;
class CTPage;
class CTRuler;
class CTTextBlock;
class QPainter;

// The scrolling, zooming view of the open document. It turns the viewport's mouse and key
// events into calls on the installed tool, the block being edited or the guide lines, and paints
// the pages laid out by a concrete view. At most one exists; it is the current view.
//
// Three spaces meet here: document units (pages, blocks), contents pixels (document units times
// the zoom) and viewport pixels (contents minus the scroll position). The viewport's picture is
// a persistent back buffer: repaints render into it, the paint handler only copies it out, and
// feedback drawn through getPainter() stays until the area is repainted.
class CTDocumentView : public CTScrollView, public ViewHost
{
    Q_OBJECT
public:
    enum Mode { NoTool = 0, ToolMode = 1, EditMode = 2, ZoomMode = 3, LinkMode = 4 };

    explicit CTDocumentView(QWidget *parent = nullptr, const char *name = nullptr);
    ~CTDocumentView() override;

    static CTDocumentView *current();
    static CTDocumentView *currentView() { return current(); }
    static CTDocument *currentDocument();
    // Keys typed after a tool bar, a floating bar or a field outside the view was used go to the
    // document: the current view takes the focus, and its window becomes active again when a
    // tool window of its own had taken the keyboard. False when there is no view.
    static bool takeKeysBack();

    // Contents pixels to document units with divisor zoom, document units to pixels with
    // 1 / zoom; right and bottom are pushed outward so the result covers the source.
    static QRect scaleRect(const QRect &rect, double divisor);

    virtual void setDocument(CTDocument *document);
    CTDocument *document() const { return m_document; }

    // The view owns the tool from here on. Callers leave the previous mode with resetMode().
    void setAgent(CTAgent *agent);
    CTAgent *getAgent() const { return m_agent.get(); }
    void resetMode();
    void setZoomMode(bool on);
    int mode() const { return m_mode; }

    void setActiveBlock(CTBlock *block) override;
    CTBlock *getActiveBlock() const override;
    CTTextBlock *linkSource() const;

    void putOnDesktop(CTBlock *block);
    void takeFromDesktop(CTBlock *block);
    CTDesktop *desktop() const { return m_desktop.get(); }
    // Removes the blocks with undo as one step and repaints where they were; deletes the list.
    void removeBlocks(QList<CTBlock *> *blocks);

    virtual CTBlock *blockAt(const QPoint &viewportPoint);
    virtual CTPage *pageAt(const QPoint &point, bool contentsPoint = false);
    // A new list owned by the caller: each page's blocks last first, then the desktop's.
    virtual QList<CTBlock *> *blocksInRect(const QRect &rect);
    virtual bool isPageVisible(const CTPage *page);
    // Whether the view lays the page out at all, scrolled into sight or not; a book shows one
    // spread at a time, its other pages lying where the shown ones are.
    virtual bool showsPage(const CTPage *page) const { return page != nullptr; }
    // Whether the view lays the two pages out side by side, so that a block sticking out of one
    // may lie over the other's sheet; a book's pages lie so in their spreads alone.
    virtual bool liesBeside(const CTPage *page, const CTPage *other) const
    {
        return page != other && showsPage(page) && showsPage(other);
    }

    // Mapping.
    QRect pageScreenRect(const CTPage *page) const;
    QRect getVisibleRect() const;
    QRect visibleContentsRect() const;
    QRect getPageRect(uint number) const;
    QRect pageRect(const CTPage *page) const;
    QPoint mapToPaintBuffer(const QPoint &point, const CTPage *page) const;
    QPoint documentPoint(const QPoint &viewportPoint) const;
    // Painters on the viewport's picture; the caller deletes them.
    std::unique_ptr<QPainter> getPainter();
    std::unique_ptr<QPainter> getPagePainter(const CTPage *page);
    QPixmap grabViewportRect(const QRect &contentsRect) const;
    // The picture of an area (contents pixels) drawn afresh, as the viewport shows it once
    // scrolled into sight, less the caret.
    QImage picture(const QRect &contentsRect);
    const QImage &backBuffer() const { return m_buffer.image(); }

    // ViewHost.
    void repaintBlock(CTBlock *block) override;
    void repaintContents(const QRect &documentRect) override;
    std::unique_ptr<QPainter> pagePainter(const CTPage *page) override;
    void setRasterOp(QPainter *painter, RasterOp op) override;
    MouseState mouseState(const QMouseEvent *event) const override;
    void drawGrid(QPainter *painter, CTGridSettings *grid, const QRect &area) override;
    QList<CTBlock *> blocksOverPage(const CTPage *page) const override;

    virtual void setZoom(int percent);
    void setMinZoom(int percent) { m_minZoom = percent; }
    void setMaxZoom(int percent) { m_maxZoom = percent; }
    int zoomPercent() const;
    float zoomFactor() const { return float(m_zoom); }
    double zoom() const { return m_zoom; }

    virtual void scrollToPage(CTPage *page);
    virtual void centerOnBlock(CTBlock *block);
    virtual bool ensureBlockVisible(CTBlock *block, int dx, int dy);
    // Scrolls the text selected in the edited block, or the caret's row, out from under the
    // area (global coordinates): above it, or below it when there is no room above.
    void keepSelectionClearOf(const QRect &globalArea);

    virtual void showRulers();
    void hideRulers();
    CTRuler *getVerticalRuler() const { return m_verticalRuler; }
    CTRuler *getHorizontalRuler() const { return m_horizontalRuler; }

    int layoutWidth() const { return m_layoutWidth; }
    int layoutHeight() const { return m_layoutHeight; }
    QRect layoutRect() const { return QRect(0, 0, m_layoutWidth, m_layoutHeight); }
    // Where blocks may lie and stay in reach at every zoom (document units): right of and below
    // the pages' top left corner less the grey margin the closest zoom leaves. Further right and
    // down the contents grow to take blocks in.
    QRect reachableArea() const;
    // Repaints whatever blocks moved, changed, came or went since the picture was last brought
    // up to date, where they were and where they are, and the lines of the guides that did, and
    // widens the contents to every block. Every change notice asks for it once control is back
    // in the event loop.
    void repaintChangedBlocks();

    virtual bool paintsDesktopBlock(CTBlock *block);

public slots:
    void slotBlockChanged(const CTTextBlock *block);
    virtual void slotCanDeletePages(uint first, uint count, bool &allow);
    virtual void slotRepaintViewport();
    virtual void slotRepaintViewport(QRect &rect);
    virtual void slotRepaintContents(QRect &rect);
    virtual void slotUpdateView();
    void slotSetBlockToUpdate(CTBlock *block);
    void setOverrideCursor(const QCursor &cursor) override;
    void restoreOverrideCursor() override;
    virtual void slotContentsMoving(int x, int y);
    virtual void slotDocumentChanged(int code);
    virtual void slotCarettePosChanged(CTTextBlock *block, QPoint top, QPoint bottom,
                                       bool &visible);
    void slotBlockOnDesktop(CTBlock *block, bool on);
    void slotPrepareLinkBlock(CTTextBlock *block);
    void slotPressOnHorRuler();
    void slotPressOnVerRuler();
    void slotReleaseInRuler();
    void slotReleaseOutOfRuler(QMouseEvent *event);
    void slotMoveOutOfRuler(QMouseEvent *event);

signals:
    void signalEndDraw();
    void signalDocViewCreated();
    void signalZoomChanged();
    void signalActiveBlockChanged();
    void signalAgentChanged();

protected:
    // Paints every page that meets the area (document units) through the painter, whose device
    // is the paint buffer lying at bufferX, bufferY in viewport pixels.
    virtual void drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY) = 0;
    // The painter's mapping for one page: window the page, viewport its place in the buffer.
    void mapPainterToPage(QPainter *painter, const CTPage *page, int bufferX, int bufferY) const;
    // Paints the page when the area meets it or what its blocks hold beyond its edges, so that
    // any area is drawn as the whole view would draw it; false when it did not.
    bool paintPage(QPainter *painter, CTPage *page, const QRect &area, int bufferX, int bufferY);

    void setLayoutSize(int width, int height)
    {
        m_layoutWidth = width;
        m_layoutHeight = height;
    }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Renders the area (viewport pixels) into the picture: pages, desktop blocks, the tool's
    // overlay and the guides.
    void renderArea(const QRect &area, QPaintEvent *event);
    // Draws the area (viewport pixels) into the image, which lies there.
    void drawPicture(QImage *image, const QRect &area, QPaintEvent *event);
    // The blocks sticking out of their pages, beside the pages.
    void drawDesktop(QPainter *painter, const QRect &area);
    // The part of the area (viewport pixels) that no page laid out by the view covers, but the
    // one excepted.
    QRegion besidePages(const QRect &area, const CTPage *except) const;
    void redrawGuides(const QRegion &region);
    void redrawCaret(QPainter *painter, const QRect &area);
    void invalidate(const QRect &viewportRect);
    std::unique_ptr<QPainter> mappedPainter(const QRect &window, const QRect &target);
    QRect toContentsPixels(const QRect &documentRect) const;
    QPoint relativeTo(const CTBlock *block, const QPoint &viewportPoint) const;
    bool takenByGuides(QMouseEvent *event, int kind);
    void setViewportCursor(const QCursor &cursor);
    void placeRulers();
    void stopAutoScroll();
    void scheduleBlockCheck();
    // The contents take in the pages and every block, however far past the pages it lies.
    void fitContents();
    // Types what an input method committed, each character as a key carrying it would.
    void typeCommitted(QInputMethodEvent *event);

    int m_mode = NoTool;
    int m_minZoom = 25;
    int m_maxZoom = 400;
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    int m_autoScrollTimer = 0;
    bool m_buttonHeld = false;
    bool m_cursorOverridden = false;
    bool m_paintingEnabled = true;
    bool m_enteringByPress = false;
    double m_zoom = 1.0;
    int m_autoScrollX = 0;
    int m_autoScrollY = 0;
    QPoint m_bufferOrigin;
    QRect m_pendingRect;
    std::unique_ptr<CTAgent> m_agent;
    CTRuler *m_verticalRuler = nullptr;
    CTRuler *m_horizontalRuler = nullptr;
    std::unique_ptr<CTDesktop> m_desktop;
    CTDocument *m_document = nullptr;
    // Blocks of the shown document: a block an undo record or a closed document deleted must
    // read as gone, not be called.
    QPointer<CTBlock> m_activeBlock;
    QPointer<CTBlock> m_blockToUpdate;
    QPointer<CTTextBlock> m_linkSource;
    int m_modeBeforeLink = NoTool; // what the click that ends Link... goes back to
    QCursor m_savedCursor;
    QImage m_paintBuffer;
    BackBuffer m_buffer;
    ShownBlocks m_shownBlocks;
    QList<CTGuideLine> m_shownGuides; // as the picture shows them
    bool m_blockCheckPending = false;
    QRegion m_dirty; // viewport area whose picture is out of date
    QList<const CTPage *> m_paintedPages; // by the render under way
};

#endif
