#include "views/documentview.h"

#include "../document/blocks/testeditors.h"
#include "../document/documentfixture.h"
#include "app/documentprinter.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "geometry/geometryhelpers.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"
#include "text/editing/carette.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "tools/agent.h"
#include "views/rasterop.h"
#include "views/ruler/ruler.h"
#include "views/textdocview.h"

#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// A tool that keeps the document points it was handed.
class PointTool : public CTAgent
{
public:
    explicit PointTool(QList<QPoint> *points) : m_points(points) { }
    void mousePress(QMouseEvent *, const QPoint &pos) override { m_points->append(pos); }

private:
    QList<QPoint> *m_points;
};

void press(QWidget *viewport, QPoint at, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button,
                      modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

QImage solid(QColor color)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class tst_DocumentView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scaleRect_data();
    void scaleRect();
    void pageScreenRectAtZoom();
    void textViewLayoutAtZoom();
    void toolGetsTruncatedPoint();
    void zoomLimits_data();
    void zoomLimits();
    void zoomModeClicks_data();
    void zoomModeClicks();
    void bareToolStillEndsDraw();
    void resetInLinkModeDeletesTool();
    void blockChangesKeepLayout();
    void paintsPagesOnGrey();
    void repaintKeepsRubberBandErasable();
    void rulersMoveViewportOnce();
    void blocksDragThroughTheView();
    void caretLeavesNoImageBehind_data();
    void caretLeavesNoImageBehind();
    void endedSelectionLeavesNoMark_data();
    void endedSelectionLeavesNoMark();
    void pressEntersTextWhereItIsPressed_data();
    void pressEntersTextWhereItIsPressed();
    void paintingOrderShowsAtOnce_data();
    void paintingOrderShowsAtOnce();
    void blockReachingIntoTheNextPage_data();
    void blockReachingIntoTheNextPage();
    void paragraphChangeShowsAtOnce_data();
    void paragraphChangeShowsAtOnce();
    void caretUndoneIntoALeftBlockStaysHidden_data();
    void caretUndoneIntoALeftBlockStaysHidden();
    void picturesShrinkSmoothly_data();
    void picturesShrinkSmoothly();
    void layoutWithoutNoticeShows();
    void removedObjectLeavesThePicture_data();
    void removedObjectLeavesThePicture();
    void changesTheViewWasNotToldOfShow_data();
    void changesTheViewWasNotToldOfShow();
    void composedCharactersAreTyped_data();
    void composedCharactersAreTyped();

private:
    // Lets the pending repaints happen, as the event loop would.
    void settle();
    // Gives the document its word processor and enters its first text block with the view at
    // its top; null when there is no block.
    CTTextBlock *enterFirstBlock();
    // The picture the view renders from scratch.
    QImage freshPicture();

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTTextDocView> m_view;
};

void tst_DocumentView::init()
{
    CTWrapper::instance(); // the text is laid out, as in the program
    m_doc = newTextDocument(2);
    m_view = std::make_unique<CTTextDocView>();
    m_view->resize(600, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setDocument(m_doc.get());
}

void tst_DocumentView::cleanup()
{
    m_view.reset();
    m_doc.reset();
}

void tst_DocumentView::scaleRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<QRect>("expected");
    // The far edges are pushed outward so that the result covers the source.
    QTest::newRow("to pixels at 200%")
            << QRect(0, 0, 100, 50) << 0.5 << QRect(QPoint(0, 0), QPoint(202, 102));
    QTest::newRow("to units at 200%")
            << QRect(10, 10, 11, 11) << 2.0 << QRect(QPoint(5, 5), QPoint(11, 11));
    QTest::newRow("reversed is normalised")
            << QRect(QPoint(20, 20), QPoint(10, 10)) << 2.0 << QRect(QPoint(5, 5), QPoint(11, 11));
    QTest::newRow("zoom 0 gives null") << QRect(0, 0, 10, 10) << 0.0 << QRect(0, 0, -1, -1);
}

void tst_DocumentView::scaleRect()
{
    QFETCH(QRect, rect);
    QFETCH(double, divisor);
    QFETCH(QRect, expected);
    QCOMPARE(CTDocumentView::scaleRect(rect, divisor), expected);
}

void tst_DocumentView::pageScreenRectAtZoom()
{
    m_doc->firstSection()->setWidth(595);
    m_doc->firstSection()->setHeight(842);
    m_view->setZoom(150);
    CTPage *page = m_doc->page(1);
    page->setPosition(50, 9);
    // Position truncated, size rounded.
    QCOMPARE(m_view->pageScreenRect(page), QRect(75, 13, 893, 1263));
}

void tst_DocumentView::textViewLayoutAtZoom()
{
    m_doc->firstSection()->setHeight(842);
    m_view->setZoom(200);
    QCOMPARE(m_doc->page(1)->rect().topLeft(), QPoint(25, 25));
    QCOMPARE(m_doc->page(2)->rect().topLeft(), QPoint(25, 876));
    QCOMPARE(m_view->layoutHeight(), 25 + 2 * (842 + 9) + 25);
    QCOMPARE(m_view->contentsHeight(), 2 * m_view->layoutHeight());
    QCOMPARE(m_view->getVerticalRuler()->pageTickCount(), 2);
}

void tst_DocumentView::toolGetsTruncatedPoint()
{
    m_view->setZoom(150);
    m_view->setContentsPos(0, 0);
    QList<QPoint> points;
    m_view->resetMode();
    m_view->setAgent(new PointTool(&points));
    press(m_view->viewport(), m_view->contentsToViewport(QPoint(301, -2)), Qt::LeftButton);
    QCOMPARE(points, QList<QPoint> {QPoint(200, -1)});
}

void tst_DocumentView::zoomLimits_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("expected");
    QTest::newRow("lowest") << 25 << 25;
    QTest::newRow("highest") << 400 << 400;
    QTest::newRow("below") << 24 << 100;
    QTest::newRow("above") << 401 << 100;
}

void tst_DocumentView::zoomLimits()
{
    QFETCH(int, percent);
    QFETCH(int, expected);
    m_view->setZoom(percent);
    QCOMPARE(m_view->zoomPercent(), expected);
}

void tst_DocumentView::zoomModeClicks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::newRow("left zooms in") << 100 << int(Qt::LeftButton) << 0 << 125;
    QTest::newRow("shift zooms out") << 100 << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 75;
    // The state must be exactly Shift to zoom out.
    QTest::newRow("shift+control zooms in")
            << 100 << int(Qt::LeftButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << 125;
    QTest::newRow("shift at the minimum")
            << 25 << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 25;
    QTest::newRow("right resets") << 200 << int(Qt::RightButton) << 0 << 100;
    QTest::newRow("right at 100") << 100 << int(Qt::RightButton) << 0 << 100;
}

void tst_DocumentView::zoomModeClicks()
{
    QFETCH(int, start);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    m_view->setZoom(start);
    m_view->resetMode();
    m_view->setZoomMode(true);
    press(m_view->viewport(), QPoint(10, 10), Qt::MouseButton(button),
          Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_view->zoomPercent(), expected);
    QCOMPARE(m_view->mode(), int(CTDocumentView::ZoomMode));
}

void tst_DocumentView::bareToolStillEndsDraw()
{
    m_view->resetMode();
    m_view->setAgent(new CTAgent);
    QSignalSpy endDraw(m_view.get(), &CTDocumentView::signalEndDraw);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(endDraw.count(), 2);
}

void tst_DocumentView::resetInLinkModeDeletesTool()
{
    m_view->resetMode();
    QPointer<CTAgent> tool(new CTAgent);
    m_view->setAgent(tool);
    auto *source = qobject_cast<CTTextBlock *>(m_doc->page(1)->block(1));
    m_view->slotPrepareLinkBlock(source);
    QCOMPARE(m_view->mode(), int(CTDocumentView::LinkMode));
    m_view->resetMode();
    QVERIFY(tool.isNull());
    QCOMPARE(m_view->mode(), int(CTDocumentView::NoTool));
}

void tst_DocumentView::blockChangesKeepLayout()
{
    const int height = m_view->contentsHeight();
    m_doc->page(2)->setPosition(0, 0);
    m_view->slotDocumentChanged(3);
    m_view->slotDocumentChanged(4);
    QCOMPARE(m_view->contentsHeight(), height);
    QCOMPARE(m_doc->page(2)->rect().topLeft(), QPoint(0, 0)); // not laid out again
}

void tst_DocumentView::paintsPagesOnGrey()
{
    m_view->setContentsPos(0, 0);
    m_view->viewport()->repaint();
    const QImage &image = m_view->backBuffer();
    QCOMPARE(image.pixelColor(10, 10), QColor(160, 160, 160));
    // Page 1 starts 50 pixels into the contents; inside its margin the paper is white.
    QCOMPARE(image.pixelColor(60, 60), QColor(Qt::white));
}

void tst_DocumentView::repaintKeepsRubberBandErasable()
{
    m_view->viewport()->repaint();
    const QImage before = m_view->backBuffer().copy();
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QPainter> p = m_view->getPainter();
        QVERIFY(p);
        setRasterOp(p.get(), RasterOp::NotXor);
        p->setPen(QPen(Qt::black, 0, Qt::DashLine));
        drawPixelRect(p.get(), 20, 20, 100, 60);
        p.reset();
        m_view->viewport()->repaint(); // a blit only: the feedback stays in the picture
        if (i == 0)
            QVERIFY(m_view->backBuffer() != before);
    }
    QCOMPARE(m_view->backBuffer(), before);
}

void tst_DocumentView::rulersMoveViewportOnce()
{
    const QRect withRulers = m_view->viewport()->geometry();
    QCOMPARE(m_view->getHorizontalRuler()->geometry(),
             QRect(withRulers.left(), withRulers.top() - 25, withRulers.width(), 25));
    QCOMPARE(m_view->getVerticalRuler()->geometry(),
             QRect(withRulers.left() - 25, withRulers.top(), 25, withRulers.height()));
    m_view->hideRulers();
    m_view->hideRulers();
    QVERIFY(!m_view->getHorizontalRuler()->isVisible());
    QCOMPARE(m_view->viewport()->geometry().topLeft(), withRulers.topLeft() - QPoint(25, 25));
    m_view->showRulers();
    m_view->showRulers();
    QCOMPARE(m_view->viewport()->geometry(), withRulers);
    QCOMPARE(m_view->getVerticalRuler()->geometry().height(), withRulers.height());
}

// The view is the blocks' host: a block's painter draws on the view's picture, and a drag of a
// clipped picture uses the view's raster operation and button state.
void tst_DocumentView::blocksDragThroughTheView()
{
    QCOMPARE(ViewHost::current(), static_cast<ViewHost *>(m_view.get()));
    CTPage *page = m_doc->page(1);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    CTObjectBlock *block = CTObjectBlock::createForImage(page, image, QPoint(60, 60));
    QVERIFY(block);
    QVERIFY(page->insertBlock(block, false));
    block->setSize(100, 80);
    m_view->viewport()->repaint();
    std::unique_ptr<QPainter> painter = block->createPainter();
    QVERIFY(painter);
    QCOMPARE(painter->window(), QRect(0, 0, page->width(), page->height()));
    painter.reset();

    const QImage before = m_view->backBuffer().copy();
    const QPoint from(10, 10);
    const QPoint to(30, 25);
    QMouseEvent down(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    block->mousePress(&down, 70, 70);
    block->mouseMove(&move, 90, 85);
    QVERIFY(m_view->backBuffer() != before); // the dotted frame shows while dragging
    block->mouseRelease(&up, 90, 85);
    // Every frame drawn was drawn again: the picture is as it was, the offset moved.
    QCOMPARE(m_view->backBuffer(), before);
    QCOMPARE(block->pictureOffset(), QPoint(-20, -15));

    ViewHost *view = m_view.get();
    m_view.reset();
    QVERIFY(ViewHost::current() != view);
}

void tst_DocumentView::settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage tst_DocumentView::freshPicture()
{
    m_view->slotRepaintViewport();
    m_view->viewport()->repaint();
    return m_view->backBuffer().copy();
}

CTTextBlock *tst_DocumentView::enterFirstBlock()
{
    CTWordProcessor::install(m_doc.get());
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    if (!block)
        return nullptr;
    m_view->setContentsPos(0, 0);
    // The view entered the block before the document had its word processor: enter it again.
    m_view->setActiveBlock(nullptr);
    m_view->setActiveBlock(block);
    return block;
}

void tst_DocumentView::caretLeavesNoImageBehind_data()
{
    // t types a letter, p lets the view repaint what it was asked to, w repaints all of it (as a
    // scroll or Show All does), b is a blink, l the Left key, c a click into the text.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("zoom");
    QTest::newRow("arrow keys, repainted between") << "lpl" << 100;
    QTest::newRow("an arrow key after typing") << "tpl" << 100;
    QTest::newRow("a click after typing") << "tpc" << 100;
    QTest::newRow("an arrow key after typing and a blink") << "tpbl" << 100;
    QTest::newRow("typing after typing") << "tptpl" << 100;
    QTest::newRow("an arrow key after a whole repaint") << "wl" << 100;
    QTest::newRow("an arrow key after a blink and a whole repaint") << "bwl" << 100;
    QTest::newRow("typing and an arrow key at 150 %") << "tptpl" << 150;
    QTest::newRow("typing and an arrow key at 75 %") << "tptpl" << 75;
}

// The caret is drawn onto the view's picture by inversion. Whatever repaints and blinks come
// between, after a move only the caret's one image is there: hidden, it leaves the picture as
// the view renders it.
void tst_DocumentView::caretLeavesNoImageBehind()
{
    QFETCH(QString, steps);
    QFETCH(int, zoom);
    m_view->setZoom(zoom);
    CTTextBlock *block = enterFirstBlock();
    QVERIFY(block);
    CTWordProcessor *wp = CTWordProcessor::of(m_doc.get());
    QVERIFY(wp->isActive());
    QTest::keyClicks(m_view.get(), QStringLiteral("abc def"));
    settle();
    const QPoint inText = m_view->contentsToViewport(
            (block->documentRect().topLeft() + QPoint(12, 6)) * m_view->zoom());
    CTCarette *caret = wp->carette();
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 't':
            QTest::keyClick(m_view.get(), Qt::Key_X);
            break;
        case 'p':
            settle();
            break;
        case 'w':
            freshPicture();
            break;
        case 'b':
            caret->blink();
            break;
        case 'l':
            QTest::keyClick(m_view.get(), Qt::Key_Left);
            break;
        case 'c':
            QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, inText);
            break;
        }
    }
    settle();
    QVERIFY(caret->isVisible());
    const QImage shown = m_view->backBuffer().copy();
    caret->hide();
    const QImage hidden = m_view->backBuffer().copy();
    QVERIFY(shown != hidden);
    QCOMPARE(hidden, freshPicture());
}

void tst_DocumentView::endedSelectionLeavesNoMark_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+BackSpace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
}

// The keys that delete from the caret end the selection first: its mark goes from the screen
// with it.
void tst_DocumentView::endedSelectionLeavesNoMark()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(enterFirstBlock());
    CTWordProcessor *wp = CTWordProcessor::of(m_doc.get());
    QTest::keyClicks(m_view.get(), QStringLiteral("abc def"));
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClicks(m_view.get(), QStringLiteral("ghi jkl"));
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
    settle();
    QVERIFY(wp->hasSelection());
    QTest::keyClick(m_view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settle();
    QVERIFY(!wp->hasSelection());
    wp->carette()->hide();
    const QImage shown = m_view->backBuffer().copy();
    QCOMPARE(shown, freshPicture());
}

void tst_DocumentView::pressEntersTextWhereItIsPressed_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("100 %") << 100;
    QTest::newRow("125 %") << 125;
    QTest::newRow("150 %") << 150;
}

// A press into a block that is not being edited, far below the block's first line, enters it
// without scrolling, and the caret goes to the line pressed.
void tst_DocumentView::pressEntersTextWhereItIsPressed()
{
    QFETCH(int, zoom);
    // The view follows the caret of a document that has its word processor when it is shown.
    CTWordProcessor *wp = CTWordProcessor::install(m_doc.get());
    m_view->setDocument(m_doc.get());
    m_view->setZoom(zoom);
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    QVERIFY(block);
    m_view->setActiveBlock(nullptr);
    m_view->setActiveBlock(block);
    QVERIFY(wp->isActive());
    for (int i = 0; i < 40; ++i) {
        QTest::keyClicks(m_view.get(), QStringLiteral("line"));
        QTest::keyClick(m_view.get(), Qt::Key_Return);
    }
    m_view->setActiveBlock(nullptr);
    const QRect r = block->documentRect();
    m_view->setContentsPos(0, int((r.top() + 300) * m_view->zoom()));
    settle();
    const int scrolled = m_view->contentsY();

    const QPoint pressed = r.topLeft() + QPoint(12, 420);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      m_view->contentsToViewport(pressed * m_view->zoom()));
    QCOMPARE(m_view->contentsY(), scrolled);
    QVERIFY(wp->isActive());
    QVERIFY(wp->caret().line);
    const CTTextLine line = *wp->caret().line;
    QVERIFY2(line.y <= 420 && 420 < line.y + line.height(), qPrintable(QString::number(line.y)));
}

void tst_DocumentView::paintingOrderShowsAtOnce_data()
{
    QTest::addColumn<int>("order"); // Send Behind, Bring Front, Level Backward, Level Forward
    QTest::addColumn<bool>("redOnTop");
    QTest::newRow("Send Behind") << 0 << false;
    QTest::newRow("Bring Front") << 1 << true;
    QTest::newRow("Level Backward") << 2 << false;
    QTest::newRow("Level Forward") << 3 << true;
}

// Two blocks overlap; changing their painting order shows on screen at once.
void tst_DocumentView::paintingOrderShowsAtOnce()
{
    QFETCH(int, order);
    QFETCH(bool, redOnTop);
    CTPage *page = m_doc->page(1);
    CTObjectBlock *red = CTObjectBlock::createForImage(page, solid(Qt::red), QPoint(100, 100));
    CTObjectBlock *blue = CTObjectBlock::createForImage(page, solid(Qt::blue), QPoint(150, 150));
    QVERIFY(red && blue);
    // Red moves: from the top for Send Behind and Level Backward, else from beneath.
    page->insertBlock(redOnTop ? red : blue, false);
    page->insertBlock(redOnTop ? blue : red, false);
    m_view->setContentsPos(0, 0);
    settle();
    freshPicture();
    const QPoint overlap = m_view->contentsToViewport((page->rect().topLeft() + QPoint(175, 175))
                                                      * m_view->zoom());
    const QColor before = m_view->backBuffer().pixelColor(overlap);
    QCOMPARE(before, QColor(redOnTop ? Qt::blue : Qt::red));

    void (CTBlock::*const orders[])(int) = {&CTBlock::slotSendBack, &CTBlock::slotBringForward,
                                            &CTBlock::slotLevelBack, &CTBlock::slotLevelForward};
    (red->*orders[order])(1); // as the Format menu and the block's context menu call it
    settle();
    QCOMPARE(m_view->backBuffer().pixelColor(overlap), QColor(redOnTop ? Qt::red : Qt::blue));
    const QImage shown = m_view->backBuffer().copy();
    QCOMPARE(shown, freshPicture());
}

void tst_DocumentView::blockReachingIntoTheNextPage_data()
{
    QTest::addColumn<bool>("pageShortened");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("newView");
    QTest::newRow("as made") << false << false << false;
    QTest::newRow("opened again in the same view") << false << true << false;
    QTest::newRow("opened again in a new view") << false << true << true;
    QTest::newRow("page made shorter under it") << true << false << false;
    QTest::newRow("page made shorter, then opened again") << true << true << false;
}

// A block sticking out of its page lies on the desktop and is drawn over the page's other blocks,
// beside the pages and over the next page, and each page shows what its printed sheet shows: the
// next page prints the part lying over it. A document shows one picture however it came to be:
// made so, its page made shorter, or opened again; and the view that showed a closed document
// keeps none of its blocks.
void tst_DocumentView::blockReachingIntoTheNextPage()
{
    QFETCH(bool, pageShortened);
    QFETCH(bool, reopened);
    QFETCH(bool, newView);
    CTPage *page = m_doc->page(1);
    const int cut = pageShortened ? 100 : 0;
    CTObjectBlock *red = CTObjectBlock::createForImage(page, solid(Qt::red),
                                                       QPoint(100, page->height() - cut - 40));
    QVERIFY(red);
    page->insertBlock(red, false);
    // A later block of the page, under the one sticking out.
    CTObjectBlock *blue = CTObjectBlock::createForImage(page, solid(Qt::blue),
                                                        QPoint(50, page->height() - cut - 110));
    QVERIFY(blue);
    page->insertBlock(blue, false);
    QVERIFY(!blue->isDesktopBlock());
    if (pageShortened) {
        QVERIFY(!red->isDesktopBlock());
        QVERIFY(m_doc->section(1)->setHeight(page->height() - cut));
        settle();
    }
    QVERIFY(red->isDesktopBlock());
    if (reopened) {
        // As the main window closes a document.
        m_view->setActiveBlock(nullptr);
        m_view->setDocument(nullptr);
        if (newView) {
            m_view = std::make_unique<CTTextDocView>();
            m_view->resize(600, 500);
            m_view->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        }
        m_doc = reopen(std::move(m_doc), m_environment.path(QStringLiteral("reaching.bxd")));
        QVERIFY(m_doc);
        m_view->setDocument(m_doc.get());
        page = m_doc->page(1);
    }
    const QRect next = m_doc->page(2)->rect();
    const QPoint inNextPage(page->rect().left() + 150, next.top() + 20);
    const QPoint betweenPages(page->rect().left() + 150, page->rect().bottom() + 5);
    const QPoint overBlue(page->rect().left() + 110, page->rect().bottom() - 30);
    m_view->center(inNextPage.x(), inNextPage.y());
    const QImage shown = freshPicture();
    const auto at = [&](QPoint p) {
        return shown.pixelColor(m_view->contentsToViewport(p * m_view->zoom()));
    };
    QCOMPARE(at(inNextPage), QColor(Qt::red));
    QCOMPARE(at(betweenPages), QColor(Qt::red));
    QCOMPARE(at(overBlue), QColor(Qt::red));

    // Each sheet shows the part that lies over it.
    for (CTPage *sheetPage : {page, m_doc->page(2)}) {
        QImage sheet(sheetPage->width(), sheetPage->height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        printPage(*sheetPage, &painter);
        painter.end();
        const PaintContext::Printing printing;
        QCOMPARE(m_view->picture(m_view->pageScreenRect(sheetPage)), sheet);
    }
}

void tst_DocumentView::paragraphChangeShowsAtOnce_data()
{
    // How the text came, and what changes: t a typed text, o a text as opened (laid out, no
    // change yet); m the top margin only (the lines keep their heights and move down), l the
    // left margin, d a drop cap, s the top margin of two selected paragraphs.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("zoom");
    QTest::newRow("top margin, typed text") << "tm" << 100;
    QTest::newRow("top margin at 150 %") << "tm" << 150;
    QTest::newRow("top margin, first change of an opened text") << "om" << 100;
    QTest::newRow("left margin") << "tl" << 100;
    QTest::newRow("drop cap") << "td" << 100;
    QTest::newRow("top margin of a selection") << "ts" << 100;
}

// A paragraph moved by a change of its style is shown where it went once the view has
// repainted what it was asked to, with nothing of it left where it was.
void tst_DocumentView::paragraphChangeShowsAtOnce()
{
    QFETCH(QString, steps);
    QFETCH(int, zoom);
    m_view->setZoom(zoom);
    CTWordProcessor *wp = CTWordProcessor::install(m_doc.get());
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    QVERIFY(block);
    m_view->setContentsPos(0, 0);
    if (steps.startsWith(u'o')) {
        block->textContainer()->appendPlainText(QStringLiteral("An opened text\rand more\r"));
        block->textContainer()->measureAll();
        block->resetFlowState();
        block->setWrapState(0, 1);
        block->rewrap(0, 0);
    }
    m_view->setActiveBlock(nullptr);
    m_view->setActiveBlock(block);
    QVERIFY(wp->isActive());
    if (steps.startsWith(u't')) {
        QTest::keyClicks(m_view.get(), QStringLiteral("A typed paragraph"));
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTest::keyClicks(m_view.get(), QStringLiteral("and another"));
    }
    settle();
    freshPicture();
    const QImage before = m_view->backBuffer().copy();
    ParagraphStyle style(*wp->caret().paragraph->style());
    for (const QChar step : steps.mid(1)) {
        switch (step.toLatin1()) {
        case 'm':
            style.margins()->Top = 20;
            wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
            break;
        case 'l':
            style.margins()->Left = 30;
            wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
            break;
        case 'd':
            style.dropCaps()->setPosition(DropCapsStyle::Inside, false);
            style.dropCaps()->setCharacterCount(1, false);
            wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
            break;
        case 's': {
            wp->selectAll();
            style.margins()->Top = 20;
            const long masks[2] = {ParagraphStyle::MarginsBit, 0};
            wp->setSelectionParagraphStyle(&style, masks);
            break;
        }
        }
    }
    settle();
    wp->carette()->hide();
    const QImage shown = m_view->backBuffer().copy();
    QVERIFY(shown != before);
    QCOMPARE(shown, freshPicture());
}

void tst_DocumentView::caretUndoneIntoALeftBlockStaysHidden_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("undone");
    QTest::addColumn<int>("redone");
    QTest::newRow("typing undone, dropped") << int(DropCapsStyle::Outside) << 1 << 0;
    QTest::newRow("typing undone, inside") << int(DropCapsStyle::Inside) << 1 << 0;
    QTest::newRow("typing and second drop cap undone, one redone")
            << int(DropCapsStyle::Outside) << 2 << 1;
}

// A letter typed before a paragraph's drop cap, then the block left: undo and redo put the
// caret back before the drop cap, but the view has no block that takes keys, so no caret is
// drawn that a typed key would not reach.
void tst_DocumentView::caretUndoneIntoALeftBlockStaysHidden()
{
    QFETCH(int, placement);
    QFETCH(int, undone);
    QFETCH(int, redone);
    CTWordProcessor *wp = CTWordProcessor::install(m_doc.get());
    // Shown again, so that the view hears of the word processor's caret and enters the block.
    m_view->setDocument(nullptr);
    m_view->setDocument(m_doc.get());
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    QVERIFY(block);
    QVERIFY(wp->isActive());
    QTest::keyClicks(m_view.get(), QStringLiteral("drop capital"));
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    ParagraphStyle style(*wp->caret().paragraph->style());
    for (const int position : {placement, int(DropCapsStyle::Inside)}) {
        style.dropCaps()->setPosition(position, false);
        style.dropCaps()->setCharacterCount(1, false);
        wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    }
    QVERIFY(wp->caret().beforeDropCap);
    QVERIFY(wp->carette()->isVisible()); // drawn on the drop cap while the block takes keys
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::NoModifier, 'a');
    m_view->setActiveBlock(nullptr);
    QVERIFY(!wp->carette()->isVisible());

    CTUndoStack *stack = m_doc->undoStack();
    for (int k = 0; k < undone; ++k)
        stack->slotUndo();
    for (int k = 0; k < redone; ++k)
        stack->slotRedo();
    settle();
    QVERIFY(wp->caret().beforeDropCap);
    QVERIFY(wp->caret().paragraph->hasDropCap());
    QVERIFY(!wp->carette()->isVisible());
}

void tst_DocumentView::picturesShrinkSmoothly_data()
{
    // Every k-th pixel of every row black, the rest white; k 2 with alternate rows shifted is a
    // checkerboard, the dithered grey of a one-bit picture.
    QTest::addColumn<int>("every");
    QTest::addColumn<bool>("checkered");
    QTest::addColumn<int>("zoom");
    QTest::newRow("one-pixel grid lines at 50 %") << 8 << false << 50;
    QTest::newRow("dithered grey at 50 %") << 2 << true << 50;
    QTest::newRow("dithered grey at 25 %") << 2 << true << 25;
}

// Below 100 % a picture shows as the average of the pixels each screen pixel covers: fine lines
// stay as grey lines and a dithered grey stays grey, where keeping one pixel in every few drops
// the lines or turns the grey black or white.
void tst_DocumentView::picturesShrinkSmoothly()
{
    QFETCH(int, every);
    QFETCH(bool, checkered);
    QFETCH(int, zoom);
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = (checkered && y % 2) ? 1 : 0; x < image.width(); x += every)
            image.setPixel(x, y, qRgb(0, 0, 0));
    }
    double expected = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            expected += qGray(image.pixel(x, y));
    }
    expected /= double(image.width()) * image.height();

    CTPage *page = m_doc->page(1);
    CTObjectBlock *block = CTObjectBlock::createForImage(page, image, QPoint(100, 100));
    QVERIFY(block);
    page->insertBlock(block, false);
    m_view->setZoom(zoom);
    m_view->setContentsPos(0, 0);
    settle();
    const QImage shown = freshPicture();
    // The middle of the block, clear of its edges.
    const QRect inside = block->documentRect().adjusted(40, 40, -40, -40);
    const QPoint from = m_view->contentsToViewport(inside.topLeft() * m_view->zoom());
    const QPoint to = m_view->contentsToViewport(inside.bottomRight() * m_view->zoom());
    QVERIFY(shown.rect().contains(QRect(from, to)));
    double sum = 0;
    int count = 0;
    for (int y = from.y(); y <= to.y(); ++y) {
        for (int x = from.x(); x <= to.x(); ++x) {
            sum += qGray(shown.pixel(x, y));
            ++count;
        }
    }
    const double mean = sum / count;
    QVERIFY2(std::abs(mean - expected) < 16,
             qPrintable(QStringLiteral("grey %1 on screen, %2 in the picture")
                                .arg(mean)
                                .arg(expected)));
}

// A layout that no typing started, as Delete Table from the menu runs, ends without the notice
// that typing sends: the blocks it laid out show their new text once the events are handled.
void tst_DocumentView::layoutWithoutNoticeShows()
{
    m_view->setZoom(25);
    m_view->setContentsPos(0, 0);
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    QVERIFY(block);
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Line %1 of a text that runs on to the second page\r").arg(i);
    block->textContainer()->appendPlainText(text);
    block->textContainer()->measureAll();
    block->resetFlowState();
    block->setWrapState(0, 1);
    block->rewrap(0, 0);
    m_view->slotUpdateView();
    settle();
    const QImage before = freshPicture();
    // The text moves down, on to the second page.
    block->textContainer()->paragraphs().first()->style()->margins()->Top = 300;
    block->setWrapState(0, 1);
    block->rewrap(0, 0);
    settle();
    const QImage shown = m_view->backBuffer().copy();
    QVERIFY(shown != before);
    const QImage fresh = freshPicture();
    // The text areas of both pages; a partial repaint may shade a page's corner another way.
    for (CTTextBlock *b : defaultBlocks(*m_doc)) {
        const QRect r = b->documentRect().adjusted(4, 4, -4, -4);
        const QRect seen(m_view->contentsToViewport(r.topLeft() * m_view->zoom()),
                         m_view->contentsToViewport(r.bottomRight() * m_view->zoom()));
        QVERIFY(shown.rect().contains(seen));
        QCOMPARE(shown.copy(seen), fresh.copy(seen));
    }
}

void tst_DocumentView::removedObjectLeavesThePicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Remove Chart") << int(CTObjectBlock::Chart);
    QTest::newRow("Remove Image") << int(CTObjectBlock::Picture);
    QTest::newRow("Remove ArtText") << int(CTObjectBlock::ArtText);
    QTest::newRow("Remove Calendar") << int(CTObjectBlock::Calendar);
}

// Remove in the block's menu leaves the block drawn empty at once, as a repaint from scratch
// draws it; undo brings the object's picture back and redo takes it away again.
void tst_DocumentView::removedObjectLeavesThePicture()
{
    QFETCH(int, kind);
    TestEditors editors;
    editors.artText = [](CTObjectBlock *owner) {
        auto art = std::make_unique<CTArtText>(owner);
        art->fontName = QStringLiteral("DejaVu Sans");
        art->fontFile = QStringLiteral(SYSTEM_TTF);
        art->text = QStringLiteral("Art");
        return art;
    };
    editors.calendar = [](CTMaster_Calendar *calendar) {
        calendar->settings.Init = false; // as the wizard leaves it
        return true;
    };
    CTPage *page = m_doc->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(299, 249), true), page, 0);
    page->insertBlock(block, true);
    m_view->setContentsPos(0, 0);
    settle();
    const QImage empty = freshPicture();

    switch (kind) {
    case CTObjectBlock::Chart:
        block->slotInsertChart();
        break;
    case CTObjectBlock::Picture: {
        QImage red(60, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        block->insertImage(CTPixmap::createFromImage(red), false);
        block->repaint();
        break;
    }
    case CTObjectBlock::ArtText:
        block->slotInsertArtText();
        break;
    default:
        block->slotInsertCalendar();
        break;
    }
    QCOMPARE(block->heldKind(), kind);
    settle();
    const QImage held = m_view->backBuffer().copy();
    QVERIFY(held != empty);
    QCOMPARE(held, freshPicture());

    block->slotClear();
    settle();
    QCOMPARE(m_view->backBuffer(), empty);
    QCOMPARE(freshPicture(), empty);

    CTUndoStack *stack = m_doc->undoStack();
    stack->undo(0);
    settle();
    QCOMPARE(m_view->backBuffer(), held);
    QCOMPARE(freshPicture(), held);
    stack->redo(0);
    settle();
    QCOMPARE(m_view->backBuffer(), empty);
    QCOMPARE(freshPicture(), empty);
}

void tst_DocumentView::changesTheViewWasNotToldOfShow_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("moved") << "move";
    QTest::newRow("turned") << "rotate";
    QTest::newRow("taken off its page") << "remove";
    QTest::newRow("a second block added") << "add";
    // A paste reads a block with the flags it was copied with: one sticking out of its page
    // reaches the view as a page's new block, not as a block moved out.
    QTest::newRow("a block added above its page, as a paste reads it") << "add above";
    QTest::newRow("a guide deleted") << "delete guide";
}

// Whatever changed a block, the change notice brings the picture up to date: the area the block
// covered and the area it covers now are repainted, though nothing asked the view for it.
void tst_DocumentView::changesTheViewWasNotToldOfShow()
{
    QFETCH(QString, change);
    CTPage *page = m_doc->page(1);
    CTObjectBlock *block = CTObjectBlock::createForImage(page, solid(Qt::red), QPoint(100, 100));
    QVERIFY(block);
    page->insertBlock(block, false);
    CTGuides *guides = m_doc->guides();
    if (change == QLatin1String("delete guide"))
        guides->appendGuide({0, 300, QColor(Qt::blue)});
    m_view->setContentsPos(0, 0);
    settle();
    const QImage before = freshPicture();
    if (change == QLatin1String("move")) {
        block->moveBy(120, 60);
    } else if (change == QLatin1String("rotate")) {
        block->rotate(block->documentRect().center(), degToRad(30));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(page->removeBlock(block, true)); // the undo record keeps it
    } else if (change == QLatin1String("add above")) {
        auto *other = new CTObjectBlock(
                std::make_unique<CTShape>(QPoint(250, -40), QPoint(330, -10), true),
                static_cast<CTPage *>(nullptr), CTBlock::DesktopFlag);
        QVERIFY(page->insertBlockAt(other, page->blockCount()));
    } else if (change == QLatin1String("delete guide")) {
        guides->setCurrentGuide(guides->guideList().front().get());
        guides->slotDelGuideLine();
    } else {
        CTObjectBlock *other
                = CTObjectBlock::createForImage(page, solid(Qt::blue), QPoint(250, 300));
        QVERIFY(page->insertBlockAt(other, page->blockCount()));
    }
    settle();
    m_view->viewport()->repaint();
    const QImage shown = m_view->backBuffer().copy();
    QVERIFY(shown != before);
    QCOMPARE(shown, freshPicture());
}

void tst_DocumentView::composedCharactersAreTyped_data()
{
    // The view holds the focus when the program gives it back, the viewport after a click.
    QTest::addColumn<bool>("onViewport");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beyondLatin1");
    QTest::newRow("acute e") << false << QStringLiteral("\u00e9") << QStringLiteral("ab\u00e9")
                             << 0;
    QTest::newRow("capital acute E, viewport")
            << true << QStringLiteral("\u00c9") << QStringLiteral("ab\u00c9") << 0;
    QTest::newRow("two at once, viewport")
            << true << QStringLiteral("\u00e0\u00f4") << QStringLiteral("ab\u00e0\u00f4") << 0;
    QTest::newRow("beyond Latin-1")
            << false << QStringLiteral("\u0107") << QStringLiteral("ab") << 1;
}

// A dead key and a letter come from the input method as committed text, which the widget
// holding the focus must say it takes; the text gets the composed character as if a key had
// carried it, and one the text cannot hold is refused as a typed one is.
void tst_DocumentView::composedCharactersAreTyped()
{
    QFETCH(bool, onViewport);
    QFETCH(QString, committed);
    QFETCH(QString, text);
    QFETCH(int, beyondLatin1);
    CTWordProcessor *wp = CTWordProcessor::install(m_doc.get());
    CTTextBlock *block = defaultBlocks(*m_doc).value(0);
    QVERIFY(block);
    m_view->setActiveBlock(nullptr);
    m_view->setActiveBlock(block);
    QVERIFY(wp->isActive());
    QTest::keyClicks(m_view.get(), QStringLiteral("ab"));
    QSignalSpy refused(wp, &CTWordProcessor::typedBeyondLatin1);

    QWidget *focus = onViewport ? m_view->viewport() : static_cast<QWidget *>(m_view.get());
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
    QInputMethodEvent composed;
    composed.setCommitString(committed);
    QCoreApplication::sendEvent(focus, &composed);
    QCOMPARE(block->textContainer()->plainText(), text + QChar(13));
    QCOMPARE(refused.size(), beyondLatin1);
}

QTEST_MAIN(tst_DocumentView)
#include "tst_documentview.moc"
