/*
 * Drives pages, text blocks and object blocks while the default view, editor and layout hosts
 * answer, and checks what is left of each operation: no painter, no announced layout and no undo
 * frame, yet a picture that still moves. init gives each test a new one-page document and cleanup
 * destroys it, so blocks and undo frames do not carry over. The last test installs hosts of its
 * own and checks that the defaults return once these are destroyed.
 */
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/editorhost.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/layouthost.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/viewhost.h"
#include "geometry/shape.h"

#include "documentfixture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// A model used without a window (tests, fuzzing, reading for print) must neither crash nor
// block where a block reaches for a view, a dialog or the text layout.
class tst_Hosts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void withoutHostsTheDefaultsAnswer();
    void viewRequestsDoNothing();
    void editorsAreCancelled_data();
    void editorsAreCancelled();
    void dragWithoutViewMovesThePicture();
    void destroyedHostIsNoLongerCurrent();

private:
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    // Borrowed from m_doc, so it is valid only from init until cleanup.
    CTPage *m_page = nullptr;
};

void tst_Hosts::init()
{
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
}

void tst_Hosts::cleanup() { m_doc.reset(); }

void tst_Hosts::withoutHostsTheDefaultsAnswer()
{
    // With nothing installed, current() still returns an object, so model code may call it without
    // a null check. What it returns from pagePainter may be null and does need one.
    QVERIFY(ViewHost::current());
    QVERIFY(EditorHost::current());
    QVERIFY(LayoutHost::current());
    QVERIFY(!ViewHost::current()->pagePainter(m_page));
    const QMouseEvent press(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    // The event carries the left button and Shift, yet the default view reports an empty
    // MouseState instead of translating them.
    QCOMPARE(ViewHost::current()->mouseState(&press), MouseState());
}

void tst_Hosts::viewRequestsDoNothing()
{
    CTTextBlock *block = drawTextBlock(m_page, QRect(40, 40, 100, 60));
    // A block inside another block asks for a painter too, so the request is checked for a nested
    // block as well as for one directly on the page.
    auto *child = new CTTextBlock(std::make_unique<CTShape>(QPoint(5, 5), QPoint(20, 20), true),
                                  block, 0);
    block->repaint();
    block->repaint(QRect(0, 0, 10, 10));
    QVERIFY(!block->createPainter());
    QVERIFY(!child->createPainter());
    // Relayout without a text engine: nothing is laid out and nothing announced.
    QSignalSpy wrapped(m_doc.get(), &CTDocument::signalBlockWrapped);
    // The spy was set up before this call, so a wrapping announced during it would be counted.
    block->rewrap(0, 2);
    QCOMPARE(wrapped.count(), 0);
    // Undoing a change sets the active block of a view that is not there.
    block->moveToPage(m_page, false);
    m_doc->undoStack()->undo(0);
    m_doc->undoStack()->redo(0);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painting needs no view when the caller brings the painter.
    m_page->paint(QRect(0, 0, 200, 200), &painter);
}

void tst_Hosts::editorsAreCancelled_data()
{
    // The number selects the slot in the switch of editorsAreCancelled; a new row needs a case
    // there, or it would run the calendar slot.
    QTest::addColumn<int>("editor");
    QTest::newRow("pattern") << 0;
    QTest::newRow("gradient") << 1;
    QTest::newRow("chart") << 2;
    QTest::newRow("art text") << 3;
    QTest::newRow("calendar") << 4;
}

void tst_Hosts::editorsAreCancelled()
{
    QFETCH(int, editor);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 200), QPoint(199, 299), true), m_page, 0);
    m_page->insertBlock(block, true);
    CTPatternEdit *pattern = block->patternFill();
    // Counted after the insertion, so that only frames added by the editor slot can make the
    // comparison below fail.
    const int frames = m_doc->undoStack()->frameCount();
    switch (editor) {
    case 0:
        block->slotPattern();
        break;
    case 1:
        block->slotGradient();
        break;
    case 2:
        block->slotInsertChart();
        break;
    case 3:
        block->slotInsertArtText();
        break;
    default:
        block->slotInsertCalendar();
        break;
    }
    QCOMPARE(m_doc->undoStack()->frameCount(), frames);
    // This compares the pointer: a cancelled editor must leave the same fill object in place.
    // Together with the frame count and heldKind it shows that no chart, art text or calendar was
    // left behind either.
    QCOMPARE(block->patternFill(), pattern);
    QCOMPARE(block->heldKind(), int(CTObjectBlock::Nothing));
}

void tst_Hosts::dragWithoutViewMovesThePicture()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    CTObjectBlock *block = CTObjectBlock::createForImage(m_page, image, QPoint(0, 0));
    QVERIFY(block);
    m_page->insertBlock(block, true);
    QCOMPARE(block->pictureMode(), int(CTObjectBlock::Clip));
    const QPoint offset = block->pictureOffset();
    const QPoint from(5, 5);
    const QPoint to(9, 8);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // During a move no button changes, so the button is NoButton while the left one is still
    // listed as held. The release is the reverse: the left button changes and none is held any
    // more.
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // No feedback is drawn without a painter; the release still moves the picture.
    block->mousePress(&press, 5, 5);
    block->mouseMove(&move, 9, 8);
    block->mouseRelease(&release, 9, 8);
    // The offset runs against the drag. From (5,5) to (9,8) the mouse moves by (4,3), so the
    // offset becomes 4 smaller in x and 3 smaller in y.
    QCOMPARE(block->pictureOffset(), offset - (to - from));
}

void tst_Hosts::destroyedHostIsNoLongerCurrent()
{
    ViewHost *nullView = ViewHost::current();
    EditorHost *nullEditors = EditorHost::current();
    LayoutHost *nullLayout = LayoutHost::current();
    {
        // These hosts live on the stack and only their addresses are installed. When the scope
        // ends they are destroyed while still current, and each must withdraw itself, or current()
        // would return a dangling pointer.
        ViewHost view;
        EditorHost editors;
        LayoutHost layout;
        ViewHost::setCurrent(&view);
        EditorHost::setCurrent(&editors);
        LayoutHost::setCurrent(&layout);
        QCOMPARE(ViewHost::current(), &view);
        QCOMPARE(EditorHost::current(), &editors);
        QCOMPARE(LayoutHost::current(), &layout);
    }
    // The same default objects as before must be back, not merely some non-null host.
    QCOMPARE(ViewHost::current(), nullView);
    QCOMPARE(EditorHost::current(), nullEditors);
    QCOMPARE(LayoutHost::current(), nullLayout);
}

QTEST_MAIN(tst_Hosts)
#include "tst_hosts.moc"
