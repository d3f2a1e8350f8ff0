/*
 * Checks how CTParvaneView shares its area between the layout tree on the left and, on the right,
 * either a grey placeholder or a document view. Before each test init shows a fresh window with
 * the central widget as its child, and cleanup destroys the window. The tests swap views through
 * setView and read order, widths and pointers straight away, with no event loop run in between.
 * QPointer guards tell whether replaced widgets are really gone.
 */
#include "app/parvaneview.h"
#include "views/navigation/doclayout.h"
#include "views/scrollview.h"
#include "views/splitter.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the main window: counts the ends of tool presses that views announce.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    int ends = 0;
public slots:
    void slotEndDraw() { ++ends; }
};

// A document view as far as the central widget sees one.
class DocumentView : public CTScrollView
{
    Q_OBJECT
public:
    using CTScrollView::CTScrollView;
signals:
    void signalEndDraw();
};

// Asks the viewport's palette under the viewport's own background role, so the test needs no
// painting or screen grab.
QColor background(const CTScrollView *view)
{
    return view->viewport()->palette().color(view->viewport()->backgroundRole());
}

} // namespace

class tst_ParvaneView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treeBesideGreyPlaceholder();
    void viewTakesPlaceholdersPlace();
    void closingBringsPlaceholderBack();
    void splitterFillsWidgetOnResize();
    void destructorDeletesChildren();

private:
    std::unique_ptr<MainWindow> m_window;
    // Child of m_window, which deletes it. Each init renews the pointer.
    CTParvaneView *m_central = nullptr;
};

void tst_ParvaneView::init()
{
    m_window = std::make_unique<MainWindow>();
    m_central = new CTParvaneView(m_window.get());
    m_central->resize(500, 300);
    m_window->resize(500, 300);
    m_window->show();
}

void tst_ParvaneView::cleanup() { m_window.reset(); }

void tst_ParvaneView::treeBesideGreyPlaceholder()
{
    CTSplitter *splitter = m_central->splitter();
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QVERIFY(splitter->drawHandle());
    QCOMPARE(splitter->geometry(), QRect(0, 0, 500, 300));
    QCOMPARE(m_central->view(), nullptr);
    QCOMPARE(CTDocLayout::getDocLayout(), m_central->layoutTree());

    QCOMPARE(splitter->widget(0), m_central->layoutTree());
    QCOMPARE(splitter->widget(1), m_central->placeholder());
    // The tree opens at least 50 wide, and wide enough to read its caption whole: it read
    // "Docum".
    CTDocLayout *tree = m_central->layoutTree();
    const int opened = tree->width();
    QCOMPARE(opened, qMax(50, tree->captionWidth()));
    QCOMPARE(tree->geometry(), QRect(0, 0, opened, 300));
    tree->slotDocViewCreated();
    QVERIFY(tree->viewport()->width()
            >= tree->header()->fontMetrics().horizontalAdvance(tree->headerItem()->text(0)));
    // If the tree opened at 80 and the handle were 4 wide, right would be 84: the placeholder is
    // then 416 wide in a 500 wide window and 616 in a 700 wide one.
    const int right = opened + splitter->handleWidth();
    QCOMPARE(m_central->placeholder()->geometry(), QRect(right, 0, 500 - right, 300));
    QCOMPARE(background(m_central->placeholder()), QColor(160, 160, 160));

    // The tree keeps its width when the window grows; the placeholder takes the rest.
    m_central->resize(700, 300);
    QCOMPARE(m_central->layoutTree()->width(), opened);
    QCOMPARE(m_central->placeholder()->width(), 700 - right);
}

void tst_ParvaneView::viewTakesPlaceholdersPlace()
{
    CTSplitter *splitter = m_central->splitter();
    // Sizes set before the swap have to survive it: the tree keeps 120, and the view gets what
    // remains after the handle.
    splitter->setSizes({120, 380});
    const QPointer<CTScrollView> placeholder = m_central->placeholder();
    auto *view = new DocumentView(splitter);
    m_central->setView(view);

    // The placeholder has to be deleted inside setView. A deleteLater would still be pending here,
    // and the QPointer would not be null yet.
    QVERIFY(!placeholder);
    QCOMPARE(m_central->placeholder(), nullptr);
    QCOMPARE(m_central->view(), view);
    QCOMPARE(splitter->widget(0), m_central->layoutTree());
    QCOMPARE(splitter->widget(1), view);
    QVERIFY(view->isVisible());
    QCOMPARE(m_central->layoutTree()->width(), 120);
    QCOMPARE(view->width(), 500 - 120 - splitter->handleWidth());

    // Every press and release the view passes to a tool reaches the main window.
    emit view->signalEndDraw();
    emit view->signalEndDraw();
    // Exactly 2 also rules out a doubled connection, which would count 4.
    QCOMPARE(m_window->ends, 2);
}

void tst_ParvaneView::closingBringsPlaceholderBack()
{
    CTSplitter *splitter = m_central->splitter();
    auto *view = new DocumentView(splitter);
    m_central->setView(view);
    splitter->setSizes({150, 350});

    // The caller deletes the view, then hands over null.
    delete view;
    m_central->setView(nullptr);
    const QPointer<CTScrollView> placeholder = m_central->placeholder();
    QVERIFY(placeholder);
    QVERIFY(placeholder->isVisible());
    QCOMPARE(background(placeholder), QColor(160, 160, 160));
    QCOMPARE(splitter->widget(0), m_central->layoutTree());
    // The 150 set above is not kept: closing puts the tree back to its opening width.
    QCOMPARE(m_central->layoutTree()->width(), qMax(50, m_central->layoutTree()->captionWidth()));

    // A second null must change nothing: the same placeholder object stays, and the splitter does
    // not gain a third widget.
    m_central->setView(nullptr);
    QCOMPARE(m_central->placeholder(), placeholder.data());
    QCOMPARE(splitter->count(), 2);

    // Opening again keeps the tree at the width the user gives it.
    splitter->setSizes({80, 420});
    m_central->setView(new DocumentView(splitter));
    QVERIFY(!placeholder);
    QCOMPARE(m_central->layoutTree()->width(), 80);
}

void tst_ParvaneView::splitterFillsWidgetOnResize()
{
    QSignalSpy resized(m_central, &CTParvaneView::signalresize);
    QSignalSpy wasResized(m_central, &CTWidget::signalWasResized);
    m_central->resize(640, 200);
    // The widget is visible, so resize delivers its event before it returns and the spies can be
    // read at once.
    QCOMPARE(resized.size(), 1);
    QCOMPARE(wasResized.size(), 1);
    QCOMPARE(m_central->splitter()->geometry(), QRect(0, 0, 640, 200));
    m_central->resize(320, 240);
    QCOMPARE(resized.size(), 2);
    QCOMPARE(m_central->splitter()->size(), QSize(320, 240));
}

void tst_ParvaneView::destructorDeletesChildren()
{
    const QPointer<CTSplitter> splitter = m_central->splitter();
    const QPointer<CTDocLayout> tree = m_central->layoutTree();
    const QPointer<DocumentView> view = new DocumentView(splitter);
    m_central->setView(view);
    // Deleting a child takes it out of its parent, so the reset in cleanup does not delete it a
    // second time.
    delete m_central;
    QVERIFY(!splitter);
    QVERIFY(!tree);
    QVERIFY(!view);
    // The static accessor must forget the tree along with it, or later callers would get a
    // dangling pointer.
    QCOMPARE(CTDocLayout::getDocLayout(), nullptr);
}

QTEST_MAIN(tst_ParvaneView)
#include "tst_parvaneview.moc"
