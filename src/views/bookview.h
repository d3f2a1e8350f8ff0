#ifndef PARVANE_BOOKVIEW_H
#define PARVANE_BOOKVIEW_H

#include "views/documentview.h"

#include <QPointer>

class CTNavButtonsCtrl;
class CTNavPagesCtrl;
class CTPageCtrl;

// The view of a book: one spread at a time, the current page and the page facing it. Page 1
// stands alone; from page 2 on the pages pair up, the even page on the left. The page strip and
// its buttons beside the horizontal scroll bar turn the pages; hit tests, selection and painting
// see the two shown pages only, however many the book has.
class CTBookView : public CTDocumentView
{
    Q_OBJECT
public:
    explicit CTBookView(QWidget *parent = nullptr, const char *name = nullptr);
    ~CTBookView() override;

    void setDocument(CTDocument *document) override;
    void scrollToPage(CTPage *page) override;
    void centerOnBlock(CTBlock *block) override;
    bool ensureBlockVisible(CTBlock *block, int dx, int dy) override;
    CTPage *pageAt(const QPoint &point, bool contentsPoint = false) override;
    CTBlock *blockAt(const QPoint &viewportPoint) override;
    QList<CTBlock *> *blocksInRect(const QRect &rect) override;
    // A page lying under a shown one is not visible, whatever its place.
    bool isPageVisible(const CTPage *page) override;
    bool paintsDesktopBlock(CTBlock *block) override;
    bool showsPage(const CTPage *page) const override { return isShownPage(page); }
    // The two pages of a spread, shown or not: a sheet is printed whichever spread is shown.
    bool liesBeside(const CTPage *page, const CTPage *other) const override;

    int currentPageNumber() const { return m_currentPageNumber; }
    // -1 when no page faces the current one.
    int facingPageNumber() const;
    CTPage *currentPage() const;
    void setCurrentPage(CTPage *page);
    CTPage *facingPage() const;
    void setFacingPage(CTPage *page);
    bool isShownPage(const CTPage *page) const;

    CTNavPagesCtrl *navPagesCtrl() const { return m_navigation; }
    CTNavButtonsCtrl *navButtons() const { return m_buttons; }
    CTPageCtrl *pageCtrl() const { return m_pageCtrl; }

public slots:
    virtual bool slotSetVisiblePages(uint from, uint to);
    void slotDocumentChanged(int code) override;
    void slotCarettePosChanged(CTTextBlock *block, QPoint top, QPoint bottom,
                               bool &visible) override;
    void slotInsertPages(uint after, uint count);
    void slotRemovePages(uint first, uint count);

signals:
    void signalPageChanged(int page);

protected:
    void drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY) override;

private:
    // Turns to the spread of the page when it is not shown.
    void showPage(const CTPage *page);
    // The strip gets as many tabs as the document has pages.
    void matchStripToDocument();
    void updateBookOrigin();

    CTNavPagesCtrl *m_navigation = nullptr;
    CTNavButtonsCtrl *m_buttons = nullptr;
    CTPageCtrl *m_pageCtrl = nullptr;
    bool m_firstPageSingle = true;
    bool m_endEditingOnPageChange = true;
    int m_currentPageNumber = 1;
    // Guarded: undo and page setup delete pages before the layout notice reaches the view.
    QPointer<CTPage> m_currentPage;
    QPointer<CTPage> m_facingPage;
};

#endif
