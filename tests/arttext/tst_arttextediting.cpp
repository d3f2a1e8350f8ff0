/*
 * Tests how an art text on its block reacts to activation, drags of its shadow handle, the context
 * menu and the properties dialog, and how its values and drawing come through undo, save and open.
 * A new document with one block and one art text is made for each test, and two fakes are
 * installed as the current tool bar host and view. Presses and releases enter through the block,
 * while moves go straight to the art text. The tests then compare the art text's fields, the state
 * recorded by the fakes and the frame names on the undo stack.
 */
#include "arttext/arttext.h"
#include "arttext/arttexthost.h"

#include "../document/documentfixture.h"
#include "../pictures/testlibrary.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/viewhost.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <array>
#include <functional>

namespace {

// A tool bar of button states and a context menu that answers as told.
class FakeArtHost : public ArtTextHost
{
public:
    bool objectBarEmpty() override { return !barUp; }
    void buildToolBar(CTArtText *) override
    {
        // A build starts from a blank bar, with the buttons off and no shadow tools, so the caller
        // has to add the tools and set the buttons afterwards. The counter tells a rebuilt bar
        // from one that was left standing.
        barUp = true;
        shadowTools = false;
        on = {};
        ++builds;
    }
    // Shadow tools need a bar to sit on, so a call while the bar is down leaves the flag false.
    void addShadowTools(CTArtText *) override { shadowTools = barUp; }
    void removeShadowTools() override { shadowTools = false; }
    void clearToolBar() override
    {
        // The states in on stay as they are: isOn() hides them while the bar is down, and the next
        // build wipes them.
        barUp = false;
        shadowTools = false;
    }
    bool hasToolBar() const override { return barUp; }
    bool isOn(Button b) const override { return barUp && on[b]; }
    void setOn(Button b, bool value) override
    {
        // A state set while no bar is up is dropped, not kept for the next bar.
        if (barUp)
            on[b] = value;
    }
    MenuItem contextMenu(const QPoint &, bool adjustable, bool parallel) override
    {
        // Keeps one {adjustable, parallel} pair per call, so a test can check the ticks and also
        // how often the menu was asked for.
        ticks << QList<bool> {adjustable, parallel};
        return answer;
    }
    // With no function set the answer is false, as from a cancelled dialog. The row "properties
    // cancelled" of contextMenu_data() relies on this.
    bool editProperties(CTArtText *art) override { return properties && properties(art); }

    bool barUp = false;
    bool shadowTools = false;
    // Sized for SizeResetButton as the highest index. The array's operator[] does not check its
    // index, so a button numbered beyond it needs a larger array.
    std::array<bool, SizeResetButton + 1> on {};
    int builds = 0;
    MenuItem answer = NoItem;
    QList<QList<bool>> ticks;
    std::function<bool(CTArtText *)> properties;
};

// A view that keeps one remembered cursor, as the document view does.
class CursorView : public ViewHost
{
public:
    void setOverrideCursor(const QCursor &cursor) override
    {
        // There is one saved cursor, not a stack. Two calls in a row save the hand over
        // SizeAllCursor, and a restore then still shows the hand. This is how cursorDuringADrag()
        // notices a hand that was set twice.
        saved = shown;
        shown = cursor.shape();
    }
    void restoreOverrideCursor() override { shown = saved; }

    Qt::CursorShape shown = Qt::SizeAllCursor;
    Qt::CursorShape saved = Qt::SizeAllCursor;
};

QMouseEvent mouseEvent(QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // A release reports no button as held, because the state in a QMouseEvent leaves out the
    // button that was just let go. A press or a move reports the button as down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

} // namespace

// Activation, the shadow handle and the context menu of an art text on its block.
class tst_ArtTextEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressNearTheHandle_data();
    void pressNearTheHandle();
    void dragChangesTheFactors_data();
    void dragChangesTheFactors();
    void cursorDuringADrag();
    void contextMenu_data();
    void contextMenu();
    void propertiesAreOneFrame();
    void pressAfterUndoActivatesAgain();
    void pictureGivenUpByAFillStaysForUndo();
    void handleIsDrawnWhileActive();
    void drawnTheSameAfterSaveAndOpen();
    void savedHandleFollowsTheOutline_data();
    void savedHandleFollowsTheOutline();

private:
    CTArtText *newArtText();
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void move(QPoint at);
    void release(QPoint at);
    QStringList frames() const { return frameNames(m_doc->undoStack()); }

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    // Raw pointers to objects of m_doc, which the tests do not delete. Once m_doc has been moved
    // into reopen() they must not be used; the block has to be looked up in the new document.
    CTObjectBlock *m_block = nullptr;
    CTArtText *m_art = nullptr;
    FakeArtHost m_host;
    CursorView m_view;
};

void tst_ArtTextEditing::init()
{
    // New values wipe the counters, ticks and callbacks of the test before. The members are
    // assigned in place, so their addresses stay the same.
    m_host = FakeArtHost();
    m_view = CursorView();
    ArtTextHost::setCurrent(&m_host);
    ViewHost::setCurrent(&m_view);
    m_doc = newTextDocument(1);
    // The block's bounding rectangle runs from (100, 100) to (300, 200).
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(100, 100), QPoint(300, 200), true),
                                m_doc->page(1), 0);
    m_doc->page(1)->insertBlock(m_block, true);
    m_art = newArtText();
}

void tst_ArtTextEditing::cleanup()
{
    // The document goes first, so that anything its destruction asks of the current host or view
    // still finds the fakes.
    m_doc.reset();
    ArtTextHost::setCurrent(nullptr);
    ViewHost::setCurrent(nullptr);
}

CTArtText *tst_ArtTextEditing::newArtText()
{
    auto *art = new CTArtText(m_block);
    art->text = QStringLiteral("ArtText");
    art->fontFile = QStringLiteral(SYSTEM_TTF);
    m_block->insertArtText(art, false);
    // The art text points at the block's own outline, so a later setSize() on that outline is seen
    // through both.
    art->outline = m_block->outline();
    return art;
}

void tst_ArtTextEditing::press(QPoint at, Qt::MouseButton button)
{
    QMouseEvent event = mouseEvent(QEvent::MouseButtonPress, at, button);
    // Positions are relative to the block's top left corner, not to the page: (103, 51) is near
    // the middle of the 200 x 100 block, although the block itself starts at (100, 100).
    m_block->mousePress(&event, at.x(), at.y());
}

void tst_ArtTextEditing::move(QPoint at)
{
    QMouseEvent event = mouseEvent(QEvent::MouseMove, at, Qt::LeftButton);
    m_art->mouseMove(&event, at.x(), at.y());
}

void tst_ArtTextEditing::release(QPoint at)
{
    QMouseEvent event = mouseEvent(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    m_block->mouseRelease(&event, at.x(), at.y());
}

void tst_ArtTextEditing::pressNearTheHandle_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("drags");
    // The handle reaches 4 to either side, measured on x and y separately. An offset of (4, 4)
    // still hits although it is about 5.7 away in a straight line, and (5, 0) misses.
    QTest::newRow("on the handle") << 0x40 << QPoint(0, 0) << true;
    QTest::newRow("4 off, down right") << 0x40 << QPoint(4, 4) << true;
    QTest::newRow("4 off, up left") << 0x20 << QPoint(-4, -4) << true;
    QTest::newRow("5 off to the right") << 0x40 << QPoint(5, 0) << false;
    QTest::newRow("5 off upwards") << 0x20 << QPoint(0, -5) << false;
    // Without a shadow flag there is no handle to take hold of, even at its exact position.
    QTest::newRow("no shadow") << 0 << QPoint(0, 0) << false;
}

void tst_ArtTextEditing::pressNearTheHandle()
{
    QFETCH(int, flags);
    QFETCH(QPoint, offset);
    QFETCH(bool, drags);
    m_art->flags = flags;
    m_art->shadowHandle = QPoint(103, 51);
    press(QPoint(103, 51) + offset);
    // Activation does not depend on the handle: the rows that miss it expect an active art text
    // too.
    QVERIFY(m_art->active);
    QCOMPARE(m_art->draggingHandle, drags);
    QCOMPARE(m_view.shown, drags ? Qt::PointingHandCursor : Qt::SizeAllCursor);
    // A press that misses ends a drag.
    press(QPoint(150, 20));
    // No release was sent in between, so it is the second press that must have cleared the flag.
    QVERIFY(!m_art->draggingHandle);
}

void tst_ArtTextEditing::dragChangesTheFactors_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<float>("textFactor");
    QTest::addColumn<float>("shadowFactor");
    // The pointer's x scales textFactor and its y scales shadowFactor, by the ratio of new to old
    // position. A move to (50, 25) gives 0.52 * 50 / 40 = 0.65 and 0.52 * 25 / 30 = 0.433.
    const float f = 0.52f;
    // The handle lies at (40, 30).
    QTest::newRow("along and across") << QPoint(50, 25) << f * 50.0f / 40.0f << f * 25.0f / 30.0f;
    // Here x would give 0.52 * 90 / 40 = 1.17. One factor out of range rejects the whole move, so
    // neither value may change.
    QTest::newRow("factor above 1 keeps both") << QPoint(90, 30) << 0.52f << 0.52f;
    // Within 8 of the block's left side: the square around the pointer leaves the block.
    QTest::newRow("too near the side") << QPoint(7, 30) << 0.52f << 0.52f;
}

void tst_ArtTextEditing::dragChangesTheFactors()
{
    QFETCH(QPoint, to);
    QFETCH(float, textFactor);
    QFETCH(float, shadowFactor);
    m_art->flags = CTArtText::AdjustableShadow;
    m_art->textFactor = m_art->shadowFactor = 0.52f;
    m_art->shadowHandle = QPoint(40, 30);
    press(QPoint(40, 30));
    QVERIFY(m_art->draggingHandle);
    move(to);
    // QCOMPARE compares floats with a small tolerance, so the expected values need not be rounded
    // in the same order as the computed ones.
    QCOMPARE(m_art->textFactor, textFactor);
    QCOMPARE(m_art->shadowFactor, shadowFactor);
    release(to);
    QVERIFY(!m_art->draggingHandle);
    // The frame is recorded on release, also in the rows whose move was refused and left both
    // factors at 0.52.
    QCOMPARE(frames().last(), QStringLiteral("Move Shadow"));
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_art->textFactor, 0.52f);
    QCOMPARE(m_art->shadowHandle, QPoint(40, 30));
}

// The hand shows on the handle and the view's own cursor off it, however often either shows.
void tst_ArtTextEditing::cursorDuringADrag()
{
    m_art->flags = CTArtText::ParallelShadow;
    m_art->shadowHandle = QPoint(100, 50);
    press(QPoint(101, 50));
    move(QPoint(102, 50));
    // By now the hand has been called for by a press and two moves. Setting it anew on each of
    // them would overwrite the saved cursor, and the check after (120, 50) would fail.
    move(QPoint(103, 51));
    QCOMPARE(m_view.shown, Qt::PointingHandCursor);
    move(QPoint(120, 50));
    QCOMPARE(m_view.shown, Qt::SizeAllCursor);
    move(QPoint(100, 50));
    move(QPoint(101, 50));
    QCOMPARE(m_view.shown, Qt::PointingHandCursor);
    release(QPoint(101, 50));
    QCOMPARE(m_view.shown, Qt::SizeAllCursor);

    // A click on the handle without moving is still a frame.
    const int before = m_doc->undoStack()->doneCount();
    // The position is read from the art text because the drag above may have moved the handle away
    // from (100, 50).
    press(QPoint(m_art->shadowHandle));
    release(QPoint(m_art->shadowHandle));
    QCOMPARE(m_doc->undoStack()->doneCount(), before + 1);
    QCOMPARE(frames().last(), QStringLiteral("Move Shadow"));
}

void tst_ArtTextEditing::contextMenu_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<bool>("shadowTools");
    // The blank at the end belongs to the frame names recorded through the menu, and the
    // comparison is exact. The tool bar's buttons record the same names without it.
    QTest::newRow("adjustable while parallel") << 0x20 << int(ArtTextHost::AdjustableItem) << 0x40
                                               << QStringList {"Set Adjustable Shadow "} << true;
    QTest::newRow("parallel from none") << 0 << int(ArtTextHost::ParallelItem) << 0x20
                                        << QStringList {"Set Parallel Shadow "} << true;
    // Choosing the kind that is already ticked switches the shadow off, and the shadow tools leave
    // the bar with it.
    QTest::newRow("ticked item") << 0x40 << int(ArtTextHost::AdjustableItem) << 0
                                 << QStringList {"Remove Shadow "} << false;
    QTest::newRow("dismissed") << 0x20 << int(ArtTextHost::NoItem) << 0x20 << QStringList() << true;
    QTest::newRow("properties cancelled")
            << 0x40 << int(ArtTextHost::PropertiesItem) << 0x40 << QStringList() << true;
}

void tst_ArtTextEditing::contextMenu()
{
    QFETCH(int, flags);
    QFETCH(int, item);
    QFETCH(int, after);
    QFETCH(QStringList, recorded);
    QFETCH(bool, shadowTools);
    m_art->flags = flags;
    // Activated beforehand, so that the bar is already up when the right press comes and the
    // tools' state before and after the menu can be told apart.
    m_block->activate();
    QCOMPARE(m_host.shadowTools, flags != 0);
    const QStringList before = frames();
    m_host.answer = ArtTextHost::MenuItem(item);
    press(QPoint(20, 20), Qt::RightButton);
    // One pair in the list means that the press opened the menu exactly once; the ticks show the
    // flags from before the choice.
    QCOMPARE(m_host.ticks, QList<QList<bool>>({{flags == 0x40, flags == 0x20}}));
    QCOMPARE(m_art->flags, after);
    QCOMPARE(frames().mid(before.size()), recorded);
    QCOMPARE(m_host.shadowTools, shadowTools);
    QCOMPARE(m_host.isOn(ArtTextHost::AdjustableButton), after == 0x40);
    QCOMPARE(m_host.isOn(ArtTextHost::ParallelButton), after == 0x20);
}

// OK records every value at once, also unchanged, and builds the tool bar anew.
void tst_ArtTextEditing::propertiesAreOneFrame()
{
    m_block->activate();
    QCOMPARE(m_host.builds, 1);
    // Changes the art text directly, as an accepted dialog would. slotProperties() has to turn the
    // three changes into one frame, which a single undo takes back below.
    m_host.properties = [](CTArtText *art) {
        art->text = QStringLiteral("Changed");
        art->letterDistance = 2;
        art->textFillKind = CTArtText::PatternFill;
        return true;
    };
    m_art->slotProperties();
    QCOMPARE(frames().last(), QStringLiteral("Change Properties"));
    QCOMPARE(m_host.builds, 2);
    QVERIFY(m_host.isOn(ArtTextHost::TextPatternButton));
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_art->text, QStringLiteral("ArtText"));
    QCOMPARE(m_art->letterDistance, 5);
    QVERIFY(!m_art->active);
    QVERIFY(!m_host.barUp);

    m_host.properties = [](CTArtText *) { return true; };
    // Counted after the undo, so the frame just undone is not in it. The art text is inactive and
    // no bar is up, yet an OK without changes still adds a frame.
    const int count = m_doc->undoStack()->doneCount();
    m_art->slotProperties();
    QCOMPARE(m_doc->undoStack()->doneCount(), count + 1);
}

// An undo takes the tool bar down while the block stays the view's active one.
void tst_ArtTextEditing::pressAfterUndoActivatesAgain()
{
    m_block->activate();
    // Any recorded change would do here; it is needed only to have something to undo.
    m_art->slotdistance(7);
    m_doc->undoStack()->undo(0);
    QVERIFY(!m_host.barUp);
    QVERIFY(!m_art->active);
    press(QPoint(20, 20));
    QVERIFY(m_host.barUp);
    QVERIFY(m_art->active);
    QCOMPARE(m_host.builds, 2);
}

// A picture whose last use the art text gives up for another is kept for the undo record.
void tst_ArtTextEditing::pictureGivenUpByAFillStaysForUndo()
{
    QStringList files;
    for (const Qt::GlobalColor color : {Qt::red, Qt::green}) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(color);
        // The files are told apart by the number of the colour, 7.png for red and 8.png for green.
        // PNG is lossless, so the pixels can be compared exactly later on.
        files << m_environment.path(QString::number(int(color)) + ".png");
        QVERIFY(image.save(files.last()));
    }
    // As the properties dialog leaves it: a use of the art text's own, and no record.
    m_art->setFillPicture(CTPixmap::createFromFile(files.at(0), true));
    m_art->textFillKind = CTArtText::PictureFill;
    // The lambda refers to the local list, so the choice is reset right after slotImage(), before
    // the list goes out of scope.
    setTestLibraryChoice([&files] { return files.at(1); });
    m_block->activate();
    m_art->slotImage();
    setTestLibraryChoice({});
    QCOMPARE(frames().last(), QStringLiteral("ArtText Image Insert"));
    QCOMPARE(m_art->fillPixmap.pixelColor(0, 0), QColor(Qt::green));
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_art->fillPixmap.pixelColor(0, 0), QColor(Qt::red));
    // One use more than the art text's own, so the redo below can give that one up without using
    // up the picture.
    QCOMPARE(m_art->fillPicture()->useCount(), 2u);
    m_doc->undoStack()->redo(0);
    QCOMPARE(m_art->fillPixmap.pixelColor(0, 0), QColor(Qt::green));
}

void tst_ArtTextEditing::handleIsDrawnWhileActive()
{
    m_art->flags = CTArtText::AdjustableShadow;
    // Drawing also works out shadowHandle, so this call must come before the position is compared.
    const QImage inactive = m_art->renderPixmap(nullptr, m_block->outline()).toImage();
    // The default factors put the handle here on a 200 x 100 frame.
    QCOMPARE(m_art->shadowHandle, QPoint(103, 51));
    m_block->activate();
    const QImage active = m_art->renderPixmap(nullptr, m_block->outline()).toImage();
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    // The handle at (103, 51) is a red square from 4 before to 3 after it, 99 to 106 across and 47
    // to 54 down. Inside it a yellow one runs from 2 before to 1 after, 101 to 104 and 49 to 52.
    QCOMPARE(active.pixelColor(99, 47), red);
    QCOMPARE(active.pixelColor(106, 54), red);
    QCOMPARE(active.pixelColor(101, 49), yellow);
    QCOMPARE(active.pixelColor(104, 52), yellow);
    QVERIFY(active.pixelColor(98, 51) != red);
    QVERIFY(active.pixelColor(107, 51) != red);
    // Makes sure that the two colours come from the handle and not from the art text's own drawing
    // at these pixels.
    for (const QPoint p : {QPoint(99, 47), QPoint(101, 49), QPoint(104, 52)})
        QVERIFY(inactive.pixelColor(p) != red && inactive.pixelColor(p) != yellow);
}

void tst_ArtTextEditing::drawnTheSameAfterSaveAndOpen()
{
    // Values that differ from a new art text's, so that one lost on the way to the file shows up
    // as a different image.
    m_art->contourPen = QPen(QColor(255, 0, 0), 0);
    m_art->textPattern->setBkgColor(QColor(255, 255, 0));
    m_art->fontName = QStringLiteral("DejaVu Sans");
    const QImage before = m_art->renderPixmap(nullptr, m_block->outline()).toImage();
    m_doc = reopen(std::move(m_doc), m_environment.path(QStringLiteral("art.xml")));
    QVERIFY(m_doc);
    // The cast is not checked: it relies on the block inserted by init() being the last one on the
    // page after opening too.
    auto *block = static_cast<CTObjectBlock *>(m_doc->page(1)->blocks().last());
    QVERIFY(block->artText());
    const QImage after = block->artText()->renderPixmap(nullptr, block->outline()).toImage();
    QCOMPARE(after, before);
}

void tst_ArtTextEditing::savedHandleFollowsTheOutline_data()
{
    QTest::addColumn<int>("shadow");
    QTest::newRow("adjustable") << int(CTArtText::AdjustableShadow);
    QTest::newRow("parallel") << int(CTArtText::ParallelShadow);
}

// The handle's place is written with the block as it is, not as it was last drawn: a save can
// come between a resize (or its undo) and the repaint.
void tst_ArtTextEditing::savedHandleFollowsTheOutline()
{
    QFETCH(int, shadow);
    m_art->flags = shadow;
    m_art->textFactor = 0.3f;
    m_art->renderPixmap(nullptr, m_block->outline());
    // Resized without drawing again, so shadowHandle still holds the place worked out for 200 x
    // 100 when the save begins.
    m_block->outline()->setSize(90, 240);
    m_doc = reopen(std::move(m_doc), m_environment.path(QStringLiteral("art.xml")));
    QVERIFY(m_doc);
    auto *block = static_cast<CTObjectBlock *>(m_doc->page(1)->blocks().last());
    CTArtText *art = block->artText();
    QVERIFY(art);
    // Copied before the drawing below, which works the handle out afresh for 90 x 240 and
    // overwrites the value read from the file. A stale place in the file would make the two
    // differ.
    const QPoint saved = art->shadowHandle;
    art->renderPixmap(nullptr, block->outline());
    QCOMPARE(saved, art->shadowHandle);
}

QTEST_MAIN(tst_ArtTextEditing)
#include "tst_arttextediting.moc"
