#ifndef PARVANE_DOCUMENTVIEW_H
#define PARVANE_DOCUMENTVIEW_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class CTBlock;
class CTPage;
class CTTextBlock;
class QPainter;

// The view of the open document; the newest one is the current view. It draws on a back buffer
// at zoom 1 with the contents at the viewport's origin. Until the views lay pages out and
// repaint, it keeps the repaints and block changes it was asked for, in order.
class CTDocumentView : public QObject
{
    Q_OBJECT
public:
    enum Mode { NoTool = 0, ToolMode = 1, EditMode = 2, ZoomMode = 3, LinkMode = 4 };

    // Where a page lies in the document, in document units (the page's own rect()).
    using PageRect = std::function<QRect(const CTPage *page)>;

    explicit CTDocumentView(QSize viewportSize = QSize(800, 600));
    ~CTDocumentView() override;

    static CTDocumentView *current();

    // The page layout the view paints by; without one no page is on screen.
    void setPageRect(PageRect pageRect) { m_pageRect = std::move(pageRect); }

    // A painter on the back buffer mapped to the page: window the page size in document units,
    // viewport its rectangle on screen. Null when that rectangle is empty.
    std::unique_ptr<QPainter> getPagePainter(const CTPage *page);
    const QImage &backBuffer() const { return m_backBuffer; }

    // Repaints the block's document rectangle grown by half its border and 5; nothing for null.
    void repaintBlock(CTBlock *block);
    // The block the view edits, null when none; at most one at a time.
    void setActiveBlock(CTBlock *block);
    CTBlock *activeBlock() const { return m_activeBlock; }

    int mode() const { return m_mode; }
    CTTextBlock *linkSource() const { return m_linkSource; }

    const QList<CTBlock *> &repaintedBlocks() const { return m_repaintedBlocks; }
    const QList<QRect> &repaintedContents() const { return m_repaintedContents; }
    // Every block handed to setActiveBlock, nulls included.
    const QList<CTBlock *> &activeBlockCalls() const { return m_activeBlockCalls; }
    void clearRecords();

public slots:
    // Repaints a rectangle given in document units.
    void slotRepaintContents(QRect &rect);
    // Starts linking from the text block: the next press in the view picks the target.
    void slotPrepareLinkBlock(CTTextBlock *block);

private:
    PageRect m_pageRect;
    QImage m_backBuffer;
    CTBlock *m_activeBlock = nullptr;
    CTTextBlock *m_linkSource = nullptr;
    int m_mode = NoTool;
    QList<CTBlock *> m_repaintedBlocks;
    QList<QRect> m_repaintedContents;
    QList<CTBlock *> m_activeBlockCalls;
};

#endif
