#include "app/parvaneview.h"

#include "views/navigation/doclayout.h"
#include "views/scrollview.h"
#include "views/splitter.h"

#include <QResizeEvent>
#include <QStyleFactory>

namespace {

constexpr int narrowestTreeWidth = 50;
const QSize paneSize(1000, 200);
const QColor placeholderGrey(160, 160, 160);

// Splitter stretch factors: the tree keeps its width, the view takes what is left.
constexpr int keepSize = 0;
constexpr int stretch = 1;

} // namespace

CTParvaneView::CTParvaneView(QWidget *mainWindow)
    : CTWidget(mainWindow, -1, -1), m_mainWindow(mainWindow)
{
    m_splitterStyle.reset(QStyleFactory::create(QStringLiteral("Windows")));
    m_splitter = new CTSplitter(this, Qt::Horizontal, m_splitterStyle.get(), true);
    m_layoutTree = new CTDocLayout(m_splitter);
    m_layoutTree->resize(defaultTreeWidth(), 0);
    m_splitter->setStretchFactor(m_splitter->indexOf(m_layoutTree), keepSize);
    createPlaceholder();
    putTreeFirst(defaultTreeWidth());
}

CTParvaneView::~CTParvaneView()
{
    delete m_view.data();
    delete m_layoutTree;
    delete m_placeholder;
    delete m_splitter;
}

void CTParvaneView::createPlaceholder()
{
    m_placeholder = new CTScrollView(m_splitter);
    m_placeholder->resize(paneSize);
    QPalette grey = m_placeholder->palette();
    grey.setColor(QPalette::Window, placeholderGrey);
    grey.setColor(QPalette::Base, placeholderGrey);
    m_placeholder->setPalette(grey);
    m_splitter->setStretchFactor(m_splitter->indexOf(m_placeholder), stretch);
}

// The tree opens wide enough for its header's caption to read whole.
int CTParvaneView::defaultTreeWidth() const
{
    return qMax(narrowestTreeWidth, m_layoutTree->captionWidth());
}

// The tree stands left of whatever fills the right, treeWidth wide. The splitter would
// otherwise size it by its size hint; the pane on the right stretches over the rest whatever
// size it is given here.
void CTParvaneView::putTreeFirst(int treeWidth)
{
    m_splitter->insertWidget(0, m_layoutTree);
    m_splitter->setSizes({treeWidth, qMax(1, m_splitter->width() - treeWidth)});
}

void CTParvaneView::setView(CTScrollView *view)
{
    m_view = view;
    if (view) {
        // Taken before the placeholder goes, which hands its room to the tree for a moment.
        const int keptWidth = m_layoutTree->width();
        delete m_placeholder;
        m_placeholder = nullptr;
        if (m_splitter->indexOf(view) < 0)
            m_splitter->addWidget(view);
        view->resize(paneSize);
        m_splitter->setStretchFactor(m_splitter->indexOf(view), stretch);
        view->show();
        putTreeFirst(keptWidth);
        // The document views announce the end of every tool press and release.
        if (m_mainWindow && view->metaObject()->indexOfSignal("signalEndDraw()") >= 0
            && m_mainWindow->metaObject()->indexOfSlot("slotEndDraw()") >= 0)
            connect(view, SIGNAL(signalEndDraw()), m_mainWindow, SLOT(slotEndDraw()));
        return;
    }
    if (m_placeholder)
        return;
    m_layoutTree->resize(defaultTreeWidth(), 0);
    createPlaceholder();
    m_placeholder->show();
    putTreeFirst(defaultTreeWidth());
}

void CTParvaneView::resizeEvent(QResizeEvent *event)
{
    CTWidget::resizeEvent(event);
    if (m_splitter)
        m_splitter->resize(size());
    emit signalresize();
}
