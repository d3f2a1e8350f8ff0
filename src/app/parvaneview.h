#ifndef PARVANE_PARVANEVIEW_H
#define PARVANE_PARVANEVIEW_H

#include "views/scrollview.h"
#include "views/widget.h"

#include <QPointer>

#include <memory>

class CTDocLayout;
class CTSplitter;
class QStyle;

// The main window's central widget: the document layout tree on the left of a splitter and the
// document view on the right; while no document is open a grey placeholder holds the view's
// place, so the window never shows a hole. Owns the tree, the splitter, the view and the
// placeholder.
class CTParvaneView : public CTWidget
{
    Q_OBJECT
public:
    // mainWindow receives every view's signalEndDraw() in its slotEndDraw().
    explicit CTParvaneView(QWidget *mainWindow);
    ~CTParvaneView() override;

    // Shows the view in place of the placeholder, or with null brings the placeholder back.
    // Never deletes a view: the caller deletes the old one before passing null. The view is
    // made by the main window as a child of splitter().
    void setView(CTScrollView *view);

    CTSplitter *splitter() const { return m_splitter; }
    CTDocLayout *layoutTree() const { return m_layoutTree; }
    CTScrollView *placeholder() const { return m_placeholder; }
    CTScrollView *view() const { return m_view; }

signals:
    // After every resize, once the splitter has its new size.
    void signalresize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createPlaceholder();
    void putTreeFirst(int treeWidth);
    int defaultTreeWidth() const;

    CTDocLayout *m_layoutTree = nullptr;
    CTSplitter *m_splitter = nullptr;
    // Guarded: the main window deletes the view before it hands over null.
    QPointer<CTScrollView> m_view;
    QWidget *m_mainWindow;
    CTScrollView *m_placeholder = nullptr;
    // Outlives the splitter, which the destructor deletes first.
    std::unique_ptr<QStyle> m_splitterStyle;
};

#endif
