/*
 * Tests what blocks share whatever their content: flags, fills, place on page and desktop,
 * stacking order, context menu, conversion of shapes and the border element. init() builds a
 * two-page document and then a RecordingView and a TestEditors, which make themselves the current
 * hosts, so blocks reach them without being handed anything. Tests act on blocks drawn on the
 * first page and then look at the block, the view's records and the names on the undo stack. Text
 * blocks serve as the concrete type, and calls written CTBlock:: reach the base class's own
 * version.
 */
#include "document/blocks/border.h"
#include "../../pictures/testlibrary.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/desktop.h"
#include "document/document.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/rectshape.h"
#include "pictures/pixmap.h"
#include "recordingview.h"
#include "testeditors.h"

#include "../documentfixture.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Flattens a menu to "text=data" strings with "-" for a separator. A submenu appears through its
// own action, which carries no data here, as in "Background...=".
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else
            texts << action->text() + QLatin1Char('=') + action->data().toString();
    }
    return texts;
}

} // namespace

class tst_Block : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void flagSlots_data();
    void flagSlots();
    void noColourMakesTransparent();
    void backgroundReachesThePatternOnly();
    void paintedFillFollowsChanges_data();
    void paintedFillFollowsChanges();
    void hugePatternIsPaintedWhereShown_data();
    void hugePatternIsPaintedWhereShown();
    void movingAChildOntoAPageKeepsItsPlace();
    void resizeByRepaintsWhatItUncovers_data();
    void resizeByRepaintsWhatItUncovers();
    void desktopStateIsReportedOnce();
    void ancestorsAndChangeNotice();
    void desktopHitTests();
    void fillEditors();
    void pictureFillStretchesThePicture();
    void contextMenu();
    void convertToCurve();
    void moveControlPointIsUndone();
    void paintingOrderOnAPage();
    void paintingOrderAtTheEnds();
    void borderElement_data();
    void borderElement();

private:
    // Declared before the document, so it is destroyed after it.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<TestEditors> m_editors;
    // Points into m_doc, so it is good only until cleanup() resets the document.
    CTPage *m_page = nullptr;
};

void tst_Block::init()
{
    m_doc = newTextDocument(2);
    // Pages are counted from 1; the tests that involve a second page ask for page(2).
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
    m_editors = std::make_unique<TestEditors>();
}

void tst_Block::cleanup()
{
    // The hosts must be gone before the next init(). Assigning a new one over an old one would
    // construct the new one first, and the old one would end only after the new one had made
    // itself current.
    m_editors.reset();
    // A choice installed by one test would otherwise go on answering in the next.
    setTestLibraryChoice({});
    m_view.reset();
    m_doc.reset();
}

void tst_Block::flagSlots_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("expected");
    // Part of every expected value except that of "hide": a block counts as visible without having
    // been told so.
    const int v = CTBlock::VisibleFlag;
    // 0x20 means right-resizable and 0x40 down-resizable, and setting one clears the other: 0x40
    // turns into 0x20 here. The row that starts with both, 0x60, ends with neither.
    QTest::newRow("right-resizable replaces down") << 0x40 << "setRightResizable" << (0x20 | v);
    QTest::newRow("down-resizable replaces right") << 0x20 << "setDownResizable" << (0x40 | v);
    QTest::newRow("not resizable clears both") << 0x60 << "setNotResizable" << v;
    QTest::newRow("hide") << 0 << "hide" << 0;
    QTest::newRow("transparent") << 0 << "transparent" << (0x8 | v);
    QTest::newRow("nontransparent") << 0x8 << "nontransparent" << v;
    QTest::newRow("auto font size") << 0 << "setAutoFontSizeOn" << (0x200 | v);
    QTest::newRow("single line off") << 0x400 << "setSingleLineOff" << v;
}

void tst_Block::flagSlots()
{
    QFETCH(int, flags);
    QFETCH(QString, slot);
    QFETCH(int, expected);
    CTTextBlock block(flags);
    // Called by name through the meta-object, as the slot is a column of the table. A name that is
    // no invokable method makes invokeMethod() return false and fails the row.
    QVERIFY(QMetaObject::invokeMethod(&block, slot.toLatin1().constData()));
    QCOMPARE(block.flags(), expected);
    QVERIFY(!block.getFlags(0x3)); // not a child
    // Constructed with flags 0, so the child bits can only come from having been given a parent.
    auto *child = new CTTextBlock(&block, 0);
    QVERIFY(child->getFlags(0x3));
    QVERIFY(child->isChild());
}

void tst_Block::noColourMakesTransparent()
{
    // Colour 2 is the document's background. A block takes it when it is drawn; later changes are
    // handed on with applyBackgroundColor().
    m_doc->slotDocColorChanged(2, noColor());
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    QVERIFY(block->isTransparent());
    QVERIFY(isNoColor(block->backgroundColor()));

    m_doc->slotDocColorChanged(2, Qt::red);
    block->applyBackgroundColor();
    QVERIFY(!block->isTransparent());
    m_doc->slotDocColorChanged(2, noColor());
    block->applyBackgroundColor();
    QVERIFY(block->isTransparent());
}

void tst_Block::backgroundReachesThePatternOnly()
{
    CTTextBlock *patterned = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    CTTextBlock *graded = drawTextBlock(m_page, QRect(200, 50, 100, 100));
    auto *gradient = new CTGradientFieldEdit;
    // A copy, because the gradient itself is what an unwanted change would alter.
    const CTGradientFieldEdit before(*gradient);
    // The old fill is fetched before the new one goes in and released afterwards, since setting a
    // fill leaves the former one to the caller.
    BlockFill old = graded->fill();
    graded->setGradientFill(gradient);
    CTBlock::releaseFill(old);

    QSignalSpy changed(patterned, &CTBlock::signalChanged);
    m_doc->slotDocColorChanged(2, Qt::blue);
    patterned->applyBackgroundColor();
    graded->applyBackgroundColor();
    // The pattern takes the document's colour as its background, while a gradient has no use for
    // it and must stay equal to its copy.
    QCOMPARE(patterned->patternFill()->bkgColor(), QColor(Qt::blue));
    QCOMPARE(*graded->gradientFill(), before);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_view->repaintedBlocks.contains(patterned));
}

void tst_Block::paintedFillFollowsChanges_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("colour changed") << false << QColor(Qt::blue);
    QTest::newRow("block widened") << true << QColor(Qt::red);
    QTest::newRow("block widened, colour changed") << true << QColor(Qt::blue);
}

// The fill is drawn from what was cut to the outline the last time: a change of either shows.
void tst_Block::paintedFillFollowsChanges()
{
    QFETCH(bool, resize);
    QFETCH(QColor, colour);
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    // Paints on a fresh white picture each time, so a white pixel means that the block did not
    // paint there.
    const auto paintedAt = [block](QPoint at) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        block->paint(&painter, image.rect());
        painter.end();
        return QColor(image.pixel(at));
    };
    m_doc->slotDocColorChanged(2, Qt::red);
    block->applyBackgroundColor();
    // This first painting matters beyond its check: it makes the block prepare its fill, which the
    // changes below must then replace.
    QCOMPARE(paintedAt(QPoint(100, 100)), QColor(Qt::red));

    if (resize)
        QVERIFY(block->resizeBy(100, 0));
    if (colour != QColor(Qt::red)) {
        m_doc->slotDocColorChanged(2, colour);
        block->applyBackgroundColor();
    }
    QCOMPARE(paintedAt(QPoint(100, 100)), colour);
    // The block covers x from 50 to 149 at first and to 249 once widened by 100, so x = 200 is
    // painted only in the rows that resize.
    QCOMPARE(paintedAt(QPoint(200, 100)), resize ? colour : QColor(Qt::white));
}

void tst_Block::hugePatternIsPaintedWhereShown_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("clip");
    // The whole block has 3000 * 40000 = 120,000,000 pixels, the painted part only 200 * 100 =
    // 20,000.
    QTest::newRow("many tall rows") << QRect(50, 50, 3000, 40000) << QRect(1000, 20000, 200, 100);
    QTest::newRow("wider than its page") << QRect(50, 50, 2400, 600) << QRect(300, 200, 200, 100);
}

// A block far larger than the painted area (a table of many tall rows, or one wider than its
// page, refilled on every change) must not take a buffer of its whole size; what is shown is
// the whole pattern's part.
void tst_Block::hugePatternIsPaintedWhereShown()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, clip);
    CTTextBlock *block = drawTextBlock(m_page, rect);
    auto *pattern = new CTPatternEdit;
    pattern->setBkgColor(Qt::yellow);
    pattern->setPenFColor(Qt::blue);
    pattern->setPatternStyle(6); // diagonal cross
    BlockFill old = block->fill();
    block->setPatternFill(pattern);
    CTBlock::releaseFill(old);

    QImage painted(clip.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    QPainter painter(&painted);
    // Moves the clip's top left corner to pixel 0, 0 of the small picture. The clip rectangle set
    // next is therefore still given in page coordinates.
    painter.translate(-clip.topLeft());
    painter.setClipRect(clip);
    // Sticking out of its page, the block is drawn over the page's others, as the page draws it.
    m_page->drawBlocks(clip, &painter);
    painter.end();

    const QPixmap kept = block->fillPixmap();
    // Bounds the pixmap the block kept by the area of the clip, so a buffer of the block's whole
    // size fails here.
    QVERIFY(qint64(kept.width()) * kept.height() <= qint64(clip.width()) * clip.height());
    // The reference is drawn at full size on purpose, to have something to cut the expected part
    // from.
    const QImage whole = pattern->pixmap(rect.width(), rect.height());
    // The pattern starts at the block's corner, so the clip is made relative to it: in the first
    // row 1000, 20000 becomes 950, 19950.
    const QImage expected = whole.copy(clip.translated(-rect.topLeft()));
    QImage plain(expected.size(), expected.format());
    plain.fill(expected.pixel(0, 0));
    QVERIFY(expected != plain); // a hatch: a misplaced part would show
    QCOMPARE(painted, expected);
}

void tst_Block::movingAChildOntoAPageKeepsItsPlace()
{
    CTPage *other = m_doc->page(2);
    // The pages lie one below the other, the second starting at y = 900. A child's place is
    // relative to its parent, so 100, 100 inside a parent at 200, 300 is 300, 400 in the document.
    m_page->setPosition(0, 0);
    other->setPosition(0, 900);
    CTTextBlock *parent = drawTextBlock(m_page, QRect(200, 300, 300, 300));
    auto *child
            = new CTTextBlock(std::make_unique<CTRectShape>(QRect(100, 100, 40, 30)), parent, 0);
    QCOMPARE(child->documentRect().topLeft(), QPoint(300, 400));

    child->moveToPage(other, false);
    QCOMPARE(child->documentRect(), QRect(300, 400, 40, 30));
    // The same spot seen from page 2: 400 - 900 = -500.
    QCOMPARE(child->boundingRect().topLeft(), QPoint(300, -500));
    QVERIFY(!child->isChild());
    QVERIFY(child->isDesktopBlock()); // it lies on page 1's area
    QCOMPARE(child->parentPage(), other);
    QCOMPARE(other->blocks().last(), child);
    QVERIFY(parent->children().isEmpty());
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Change parent"));

    // Moving back must also end the desktop state, which a block inside a parent on the page does
    // not have.
    child->moveIntoBlock(parent, false);
    QCOMPARE(child->documentRect(), QRect(300, 400, 40, 30));
    QCOMPARE(parent->children(), QList<CTBlock *> {child});
    QVERIFY(child->isChild());
    QVERIFY(!child->isDesktopBlock());

    // On its way out of a parent low on the page the block passes beyond the page; where it
    // ends up decides.
    CTTextBlock *low = drawTextBlock(m_page, QRect(400, 600, 200, 200));
    auto *inner = new CTTextBlock(std::make_unique<CTRectShape>(QRect(100, 100, 20, 20)), low, 0);
    inner->moveToPage(m_page, false);
    // 400, 600 for the parent plus 100, 100 for the place inside it.
    QCOMPARE(inner->boundingRect().topLeft(), QPoint(500, 700));
    QVERIFY(!inner->isDesktopBlock());
}

void tst_Block::resizeByRepaintsWhatItUncovers_data()
{
    QTest::addColumn<QSize>("by");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("narrower") << QSize(-10, 0) << true;
    QTest::newRow("larger") << QSize(10, 10) << false;
}

void tst_Block::resizeByRepaintsWhatItUncovers()
{
    QFETCH(QSize, by);
    QFETCH(bool, repaints);
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 60, 100, 100));
    // Moved after drawing, to tell page from document coordinates: the block's y of 60 is 60 + 10
    // = 70 in the repaint request.
    m_page->setPosition(0, 10);
    // Drops what drawing the block asked for, so that only the resize is judged.
    m_view->clearRecords();
    QVERIFY(block->resizeBy(by.width(), by.height()));
    QCOMPARE(block->boundingRect().size(), QSize(100, 100) + by);
    // Shrinking uncovers what lies beneath, so the whole former rectangle has to be repainted.
    // Growing uncovers nothing, and the former rectangle is not asked for.
    QCOMPARE(m_view->repaintedContents.contains(QRect(50, 70, 100, 100)), repaints);
}

void tst_Block::desktopStateIsReportedOnce()
{
    QSignalSpy spy(m_doc.get(), &CTDocument::signalBlockOnDesktop);
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(10, 10, 20, 20)), block, 0);
    QCOMPARE(spy.count(), 0);

    block->moveBy(-60, 0); // one corner leaves the page
    // The first move took x from 50 to -10. At -11 the block is still on the desktop, so no second
    // signal may come.
    block->moveBy(-1, 0);
    child->moveBy(-500, 0);
    QVERIFY(block->isDesktopBlock());
    QVERIFY(!child->isDesktopBlock()); // its parent stands for it
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    child->moveBy(500, 0);

    // -11 + 61 = 50, the place where the block started; coming back is reported once, with false.
    block->moveBy(61, 0);
    QVERIFY(!block->isDesktopBlock());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    QVERIFY(!child->hasDesktopAncestor());
}

void tst_Block::desktopHitTests()
{
    CTPage *second = m_doc->page(2);
    m_page->setPosition(0, 0);
    second->setPosition(700, 0);
    CTDesktop desktop(QStringLiteral("desktop"));
    // The desktop is filled from the document's signal alone. Naming it as the context object ends
    // the connection when it goes out of scope, before the document does.
    connect(m_doc.get(), &CTDocument::signalBlockOnDesktop, &desktop,
            [&desktop](CTBlock *block, bool on) {
                if (on)
                    desktop.addBlock(block);
                else
                    desktop.removeBlock(block);
            });
    // With page 2 at x = 700 this block covers 550 to 649 in the document and the next one 680 to
    // 779. The hit tests below use document coordinates.
    CTTextBlock *lower = drawTextBlock(second, QRect(-150, 100, 100, 100)); // left of the page
    CTTextBlock *upper = drawTextBlock(second, QRect(-20, 150, 100, 100));
    QCOMPARE(desktop.count(), 2);
    // Blocks are counted from 1, and a number past the end gives null.
    QCOMPARE(desktop.block(1), lower);
    QCOMPARE(desktop.block(3), nullptr);
    QCOMPARE(desktop.blockAt(QPoint(560, 120)), lower);
    QCOMPARE(desktop.blockAt(QPoint(690, 180)), upper);
    QCOMPARE(desktop.blockAt(QPoint(500, 120)), nullptr);

    // Only blocks whose page lies outside the rectangle: the view collects the others itself.
    QList<CTBlock *> found;
    // The rectangle covers x from 540 to 689 and stops short of the page at 700. It holds the
    // lower block whole; the upper one reaches out to 779 and is not listed.
    desktop.blocksInRect(QRect(540, 90, 150, 200), &found);
    QCOMPARE(found, QList<CTBlock *> {lower});
    found.clear();
    // Reaching to x = 839, the rectangle now touches page 2, so neither block is listed.
    desktop.blocksInRect(QRect(540, 90, 300, 200), &found);
    QVERIFY(found.isEmpty());
    // Leaving the page must take the block off the desktop as well, or the desktop would keep a
    // pointer to a deleted block.
    delete second->takeBlock(upper);
    QCOMPARE(desktop.count(), 1);
}

void tst_Block::ancestorsAndChangeNotice()
{
    CTTextBlock *top = drawTextBlock(m_page, QRect(50, 50, 300, 300));
    auto *middle = new CTTextBlock(std::make_unique<CTRectShape>(QRect(10, 10, 200, 200)), top, 0);
    auto *bottom = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 20, 20)), middle, 0);
    QVERIFY(top->isAncestorOf(bottom));
    QVERIFY(middle->isAncestorOf(bottom));
    QVERIFY(!bottom->isAncestorOf(top));
    QCOMPARE(bottom->page(), m_page);
    // The offsets of all three levels add up: 50 + 10 + 5 = 65.
    QCOMPARE(bottom->documentRect().topLeft(), QPoint(65, 65));

    // Cleared so that the final check shows the notice itself marking the document as modified,
    // not the drawing before it.
    m_doc->setModified(false);
    QSignalSpy changed(bottom, &CTBlock::signalChanged);
    QSignalSpy notices(m_doc.get(), &CTDocument::signalDocumentChanged);
    // The qualified name bypasses any override in the text block. Passing false holds back the
    // block's own signal, while the document is still told.
    bottom->CTBlock::invalidate(false);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toInt(), int(CTDocument::BlockChanged));
    QVERIFY(m_doc->isModified());
}

void tst_Block::fillEditors()
{
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    CTPatternEdit *original = block->patternFill();
    const int frames = m_doc->undoStack()->frameCount();
    QSignalSpy changed(block, &CTBlock::signalChanged);

    // Cancelled: nothing recorded or changed, yet announced and repainted.
    m_editors->cancelAll();
    m_view->clearRecords();
    block->slotPattern();
    block->slotGradient();
    QCOMPARE(block->patternFill(), original);
    QCOMPARE(m_doc->undoStack()->frameCount(), frames);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_view->repaintedBlocks.count(block), 2);

    // The pattern editor starts on the block's own pattern.
    m_editors->pattern = [original](const CTPatternEdit *start) {
        auto edited = std::make_unique<CTPatternEdit>(start ? *start : CTPatternEdit());
        // The style tells which pattern the editor was started on: 7 for the block's own, -1 for
        // any other.
        edited->setPatternStyle(start == original ? 7 : -1);
        return edited;
    };
    // Removes the cancelling answer, so the gradient editor accepts by default again.
    m_editors->gradient = {};
    block->slotPattern();
    // Kind 1 is a pattern and 2 a gradient; a picture has kind 0.
    QCOMPARE(block->fillKind(), 1);
    QVERIFY(block->patternFill() != original);
    QCOMPARE(block->patternFill()->patternStyle(), 7);
    block->slotGradient();
    QCOMPARE(block->fillKind(), 2);
    QVERIFY(block->gradientFill());
    QCOMPARE(frameNames(m_doc->undoStack()).mid(frames),
             (QStringList {"Undo Pattern", "Undo Gradient"}));
}

void tst_Block::pictureFillStretchesThePicture()
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const QString file = m_environment.path(QStringLiteral("two.png"));
    QVERIFY(picture.save(file));
    setTestLibraryChoice([file] { return file; });

    CTTextBlock *block = drawTextBlock(m_page, QRect(0, 0, 40, 10));
    block->slotPicture();
    QCOMPARE(block->fillKind(), 0);
    QVERIFY(block->pictureFill());
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Undo Picture"));
    // Nothing is painted in this test, so the pixmap has to be asked for before it can be looked
    // at.
    block->updateFillPixmap();
    const QImage stretched = block->fillPixmap().toImage();
    QCOMPARE(stretched.size(), QSize(40, 10));
    // Stretched from 2 to 40 pixels, each half is 20 wide. Columns 5 and 35 lie well away from the
    // seam at 20, where smoothing could mix the colours.
    QCOMPARE(QColor(stretched.pixel(5, 5)), QColor(Qt::red));
    QCOMPARE(QColor(stretched.pixel(35, 5)), QColor(Qt::blue));

    setTestLibraryChoice([] { return QString(); });
    block->slotPicture(); // cancelled: the fill stays
    QCOMPARE(block->fillKind(), 0);
}

void tst_Block::contextMenu()
{
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    QMenu menu;
    // Stands for items put in before the block adds its own, which must follow after it.
    menu.addAction(QStringLiteral("Tool item"));
    block->CTBlock::insertMenuItems(QPoint(), &menu);
    QCOMPARE(menuTexts(&menu),
             (QStringList {"Tool item=", "Send Behind=2", "Bring Front=3", "Level Backward=4",
                           "Level Forward=5", "-", "Background...="}));
    const QMenu *background = menu.actions().last()->menu();
    QVERIFY(background);
    QCOMPARE(menuTexts(background), (QStringList {"Image=6", "Pattern=7", "Gradient=8"}));

    drawTextBlock(m_page, QRect(150, 150, 10, 10));
    // The page's own first block keeps its place even then, so the farthest back that a drawn
    // block gets is 2.
    menu.actions().at(1)->trigger(); // Send Behind records, as every menu item does
    QCOMPARE(m_page->blockIndex(block), 2);
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Send Back"));
}

void tst_Block::convertToCurve()
{
    // The id is looked up by kind in the catalogue, so the test depends on no particular number.
    int ellipse = 0;
    for (int id : autoShapeCatalogue()) {
        if (autoShapeKind(id) == AutoShapeKind::Ellipse)
            ellipse = id;
    }
    auto shape = createAutoShape(ellipse, QRect(100, 100, 80, 60), true, nullptr);
    QVERIFY(shape);
    auto *block = new CTTextBlock(std::move(shape), m_page, 0);
    m_page->insertBlock(block, false);
    QVERIFY(block->isParametric());
    QMenu menu;
    block->CTBlock::insertMenuItems(QPoint(), &menu);
    QCOMPARE(menu.actions().last()->text(), QStringLiteral("Convert to curve"));
    // Gradient in the Background submenu carries 8 as well, so the number identifies an item only
    // within its own menu.
    QCOMPARE(menu.actions().last()->data().toInt(), 8);

    menu.actions().last()->trigger();
    QVERIFY(!block->isParametric());
    QVERIFY(block->isCurve());
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Convert to curve"));
    // Undo must give back the parametric shape, not just an outline that looks the same.
    m_doc->undoStack()->undo(0);
    QVERIFY(block->isParametric());

    QMenu plain;
    drawTextBlock(m_page, QRect(0, 0, 10, 10))->CTBlock::insertMenuItems(QPoint(), &plain);
    QVERIFY(plain.actions().last()->menu()); // ends with the Background submenu
}

// A handle dragged on a block's auto-shape is recorded before it moves; undo and redo swap the
// handle between its two places and lay the shape out from it.
void tst_Block::moveControlPointIsUndone()
{
    auto shape = createAutoShape(2305, QRect(100, 100, 101, 101), true, nullptr);
    QVERIFY(shape);
    auto *block = new CTTextBlock(std::move(shape), m_page, 0);
    m_page->insertBlock(block, false);
    auto *star = dynamic_cast<CTAutoShape *>(block->outline());
    QVERIFY(star);
    CTUndoStack *stack = m_doc->undoStack();
    const QPoint before = star->handles().at(1)->position();
    const QPolygon outlineBefore = star->polygon();

    // Moves handle 1 by 0 across and 20 down. Passing the block is what gets the move recorded.
    star->moveControlPoint(1, 0, 20, block);
    const QPoint after = star->handles().at(1)->position();
    QCOMPARE(after, before + QPoint(0, 20));
    const QPolygon outlineAfter = star->polygon();
    QVERIFY(outlineAfter != outlineBefore);
    QCOMPARE(frameNames(stack).last(), QStringLiteral("Move autoshape control point"));
    // Counted before the undo and redo, so that the calls below which must not record have a fixed
    // number to match.
    const qsizetype frames = frameNames(stack).size();

    stack->undo(0);
    QCOMPARE(star->handles().at(1)->position(), before);
    // The polygon is compared as well as the handle, since restoring only the handle would leave
    // the old outline behind.
    QCOMPARE(star->polygon(), outlineBefore);
    stack->redo(0);
    QCOMPARE(star->handles().at(1)->position(), after);
    QCOMPARE(star->polygon(), outlineAfter);

    // Without a block nothing is recorded; a converted shape neither moves nor records.
    star->moveControlPoint(1, 0, -10, nullptr);
    QCOMPARE(star->handles().at(1)->position(), after - QPoint(0, 10));
    QCOMPARE(frameNames(stack).size(), frames);
    // Converted directly and not through the menu item, which adds no frame either; the count is
    // still the same at the end.
    star->convertToCurve(true);
    star->moveControlPoint(1, 0, 20, block);
    QCOMPARE(star->handles().at(1)->position(), after - QPoint(0, 10));
    QCOMPARE(frameNames(stack).size(), frames);
}

void tst_Block::paintingOrderOnAPage()
{
    CTBlock *header = m_page->createHeader();
    CTBlock *footer = m_page->createFooter();
    CTTextBlock *a = drawTextBlock(m_page, QRect(50, 50, 10, 10));
    CTTextBlock *b = drawTextBlock(m_page, QRect(60, 60, 10, 10));
    CTBlock *first = m_page->block(1);

    // The page starts as first, header, footer, a, b. Sending b back stops behind the page's first
    // block, so it lands in second place, ahead of header and footer.
    b->slotSendBack(1);
    QCOMPARE(m_page->blocks(), (QList<CTBlock *> {first, b, header, footer, a}));
    b->slotBringForward(1);
    QCOMPARE(m_page->blocks(), (QList<CTBlock *> {first, header, footer, a, b}));
    // A level is a single step: b only changes places with a.
    b->slotLevelBack(1);
    QCOMPARE(m_page->blocks(), (QList<CTBlock *> {first, header, footer, b, a}));
    b->slotLevelForward(1);
    QCOMPARE(m_page->blocks(), (QList<CTBlock *> {first, header, footer, a, b}));
    // The first two frames stem from what was done before the four moves and are skipped.
    QCOMPARE(frameNames(m_doc->undoStack()).mid(2),
             (QStringList {"Send Back", "Bring Forward", "Level Back", "Level Forward"}));
}

void tst_Block::paintingOrderAtTheEnds()
{
    CTTextBlock *a = drawTextBlock(m_page, QRect(50, 50, 10, 10));
    CTTextBlock *b = drawTextBlock(m_page, QRect(60, 60, 10, 10));
    const int frames = m_doc->undoStack()->frameCount();
    // b is last already, and the only block before a is the page's first, which stays first.
    // Neither step has anywhere to go, so neither is recorded.
    b->slotLevelForward(1);
    a->slotLevelBack(1);
    QCOMPARE(m_doc->undoStack()->frameCount(), frames);
    b->slotBringForward(1); // recorded even at the end
    QCOMPARE(m_doc->undoStack()->frameCount(), frames + 1);

    auto *x = new CTTextBlock(std::make_unique<CTRectShape>(QRect(0, 0, 5, 5)), a, 0);
    auto *y = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 0, 5, 5)), a, 0);
    // Passing 0 reorders without recording, so the count is still frames + 1 at the end. Among
    // children no place is reserved, and y goes right to the front.
    y->slotSendBack(0);
    QCOMPARE(a->children(), (QList<CTBlock *> {y, x}));
    y->slotLevelBack(1);
    QCOMPARE(m_doc->undoStack()->frameCount(), frames + 1);
}

void tst_Block::borderElement_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("dash-dot") << "3"
                              << "#ff8000" << 3 << QColor(255, 128, 0);
    // A style that cannot be read as a number falls back to 0 and the colour is still taken.
    QTest::newRow("a style that is no number") << "x"
                                               << "#00ff00" << 0 << QColor(Qt::green);
    // The name navy stands for 0, 0, 128, the same as Qt::darkBlue.
    QTest::newRow("a colour name") << "1"
                                   << "navy" << 1 << QColor(Qt::darkBlue);
}

void tst_Block::borderElement()
{
    QFETCH(QString, style);
    QFETCH(QString, color);
    QFETCH(int, penStyle);
    QFETCH(QColor, expected);
    const QString file = m_environment.path(QStringLiteral("border.xml"));
    QVERIFY(writeDocumentFile(file,
                              {QStringLiteral("<Border Width=\"6\" Style=\"%1\" Color=\"%2\" />")
                                       .arg(style, color)}));
    CTOpen reader;
    QVERIFY(reader.open(file, QStringLiteral(PARVANE_SHIPPED_DTD)));
    Border border;
    border.readXml(&reader);
    QCOMPARE(border.width(), 6);
    QCOMPARE(border.penStyle(), penStyle);
    QCOMPARE(border.style(), penStyle);
    QCOMPARE(border.color(), expected);

    CTXmlWriter writer;
    border.writeXml(&writer);
    // Writing gives the normalised form, not the text that was read: style "x" comes out as 0 and
    // "navy" as #000080.
    QCOMPARE(writer.lines(),
             QStringList {QStringLiteral("<Border Width=\"6\" Style=\"%1\" Color=\"%2\" />")
                                  .arg(penStyle)
                                  .arg(expected.name())});
}

// Pixmaps, menus and painters need the application object that QTEST_MAIN sets up before the tests
// run.
QTEST_MAIN(tst_Block)
#include "tst_block.moc"
