/*
 * Checks who holds an object while changes to an object block are undone, redone and dropped: the
 * block, the undo record or nobody. Pictures are followed through their use count and the stored
 * copy on disk, charts through a guarded pointer that turns null when they are deleted. The tests
 * act through the same slots and setters as the program, step through the stack, and in part close
 * the document early to see that every use has been given back. The last test damages a saved file
 * and checks that a block that cannot be read leaves the shared picture intact.
 */
#include "document/blocks/objectundo.h"
#include "recordingview.h"
#include "testeditors.h"

#include "arttext/arttext.h"
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/clipboardentries.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"

#include "../documentfixture.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTest>

class tst_ObjectUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertImageUndoRedo();
    void insertChartOverPicture_data();
    void insertChartOverPicture();
    void removeUndoRedo();
    void modeAndOffsetSwap();
    void useCountsStayBalanced();
    void unreadableFileBlockIsNotInserted_data();
    void unreadableFileBlockIsNotInserted();

private:
    // The caller chooses x so that two blocks can stand side by side: 100 covers 100 to 149, and
    // 200 covers 200 to 249.
    CTObjectBlock *newBlock(int x);
    CTUndoStack *stack() const { return m_doc->undoStack(); }
    QColor pixelOf(CTObjectBlock *block);

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<TestEditors> m_editors;
    CTPage *m_page = nullptr;
};

void tst_ObjectUndo::init()
{
    // The chooser below captures this path by value, as it is called long after init() has
    // returned.
    const QString library = m_environment.path(QStringLiteral("library.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(library));
    CTPixmap::setLibraryChooser([library] { return library; });
    m_editors = std::make_unique<TestEditors>();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

// Some tests have closed the document already; resetting an empty pointer does nothing. The
// clipboard is emptied because the next test reads its first entry.
void tst_ObjectUndo::cleanup()
{
    m_view.reset();
    m_doc.reset();
    CTPixmap::setLibraryChooser({});
    m_editors.reset();
    clearClipboardEntries();
}

CTObjectBlock *tst_ObjectUndo::newBlock(int x)
{
    // The page takes the block over, and the insertion is not recorded, so a test's first change
    // is also the first frame on the stack.
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(x, 100), QPoint(x + 49, 149), true), m_page, 0);
    m_page->insertBlock(block, true);
    return block;
}

// Tells whether the picture is really drawn: (2, 2) lies well inside the 8 x 8 green picture at
// the block's corner and stays white when the block holds nothing.
QColor tst_ObjectUndo::pixelOf(CTObjectBlock *block)
{
    QImage target(60, 60, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    block->drawContents(&painter, target.rect());
    painter.end();
    return target.pixelColor(2, 2);
}

void tst_ObjectUndo::insertImageUndoRedo()
{
    CTObjectBlock *block = newBlock(100);
    block->slotInsertImage();
    CTPixmap *picture = block->picture();
    QVERIFY(picture);
    QCOMPARE(frameNames(stack()), QStringList({"Insert Image"}));

    stack()->undo(0);
    QCOMPARE(block->heldKind(), 0);
    QCOMPARE(block->heldObject(), nullptr);
    QCOMPARE(pixelOf(block), QColor(Qt::white));
    // The record keeps the picture, still counted, without its display data.
    QCOMPARE(picture->useCount(), 1u);
    QCOMPARE(picture->displayPixmap(), nullptr);

    stack()->redo(0);
    // The same object returns from the record, and drawing it has to work although its display
    // data was given up on undo.
    QCOMPARE(block->picture(), picture);
    QCOMPARE(pixelOf(block), QColor(Qt::green));
    QCOMPARE(picture->useCount(), 1u);
}

void tst_ObjectUndo::insertChartOverPicture_data()
{
    QTest::addColumn<bool>("dropUndone");
    QTest::newRow("undone record dropped") << true;
    QTest::newRow("done record kept") << false;
}

// Follows both objects through a replacement. The block holds one object at a time, so the chart's
// insert hands the picture to the record, and undo swaps the two back.
void tst_ObjectUndo::insertChartOverPicture()
{
    QFETCH(bool, dropUndone);
    CTObjectBlock *block = newBlock(100);
    block->slotInsertImage();
    CTPixmap *picture = block->picture();
    block->slotInsertChart();
    // A guarded pointer, so the checks below ask whether the chart still exists and not just
    // whether an address was once stored.
    QPointer<CTChartObject> chart = block->chart();
    QVERIFY(chart);
    QCOMPARE(block->picture(), nullptr);
    QCOMPARE(picture->useCount(), 1u); // now the record's

    stack()->undo(0);
    QCOMPARE(block->picture(), picture);
    QVERIFY(chart); // kept by the record
    if (dropUndone) {
        // A new change drops the undone frame and with it the chart.
        block->setPictureOffset(1, 1, false);
        QVERIFY(!chart);
        QCOMPARE(picture->useCount(), 1u);
    } else {
        // Here the chart is back in the block and the picture in the record when the document
        // closes, so both kinds of holder are tested for what they free.
        stack()->redo(0);
        QCOMPARE(block->chart(), chart.data());
    }
    // Closing frees what the records and the block hold, the stored copy last.
    const QString stored = picture->path();
    QVERIFY(QFile::exists(stored));
    m_doc.reset();
    QVERIFY(!chart);
    QVERIFY(!QFile::exists(stored));
}

// Removing and undoing hand the chart back and forth between record and block. The pointer
// comparisons show that it is the same chart and not a copy; the second undo checks that redo left
// the record usable.
void tst_ObjectUndo::removeUndoRedo()
{
    CTObjectBlock *block = newBlock(100);
    block->slotInsertChart();
    QPointer<CTChartObject> chart = block->chart();
    block->slotClear();
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Remove Chart"));
    QCOMPARE(block->heldKind(), 0);
    QVERIFY(chart);
    stack()->undo(0);
    QCOMPARE(block->chart(), chart.data());
    stack()->redo(0);
    QCOMPARE(block->heldKind(), 0);
    QVERIFY(chart);
    stack()->undo(0);
    QCOMPARE(block->chart(), chart.data());
}

void tst_ObjectUndo::modeAndOffsetSwap()
{
    CTObjectBlock *block = newBlock(100);
    block->slotInsertImage();
    // Not recorded, which is why the frames after the insert begin with Clip Image.
    block->setPictureMode(CTObjectBlock::Scale, true);
    block->slotClip();
    block->setPictureOffset(7, 9, false);
    block->setPictureOffset(1, 2, false);
    QCOMPARE(frameNames(stack()).mid(1), QStringList({"Clip Image", "Move Image", "Move Image"}));

    // The argument counts further frames beyond the latest: undo(0) takes back one and returns to
    // (7, 9), then undo(1) takes back two, the first move and the clip, which leaves offset (0, 0)
    // and mode Scale. redo() counts the same way.
    stack()->undo(0);
    QCOMPARE(block->pictureOffset(), QPoint(7, 9));
    stack()->undo(1);
    QCOMPARE(block->pictureOffset(), QPoint(0, 0));
    QCOMPARE(block->pictureMode(), int(CTObjectBlock::Scale));
    stack()->redo(0);
    QCOMPARE(block->pictureMode(), int(CTObjectBlock::Clip));
    stack()->redo(1);
    QCOMPARE(block->pictureOffset(), QPoint(1, 2));
    // After a redo of two frames the record must again hold the offset before the last one, (7,
    // 9), and not the one from the start.
    stack()->undo(0);
    QCOMPARE(block->pictureOffset(), QPoint(7, 9));
}

// The count to expect is the number of holders, whether a block on the page or a record on the
// stack. Undo and redo only move a use between them; the count changes when a holder is made or
// destroyed.
void tst_ObjectUndo::useCountsStayBalanced()
{
    // One picture shared by two blocks, a pasted copy, a removed block and a removed picture.
    CTObjectBlock *first = newBlock(100);
    CTObjectBlock *second = newBlock(200);
    first->slotInsertImage();
    // The library file is the same, so the document reuses the picture it has and adds a use.
    second->slotInsertImage();
    CTPixmap *picture = first->picture();
    QCOMPARE(second->picture(), picture);
    QCOMPARE(picture->useCount(), 2u);
    // Copied now, because the picture object is gone once the document has been closed.
    const QString stored = picture->path();

    QString kind;
    first->copyToClipboard(kind);
    std::unique_ptr<CTObjectBlock> pasted = CTObjectBlock::fromPayload(
            m_page, clipboardEntries()[0].section(QLatin1Char(','), 1));
    QVERIFY(pasted);
    pasted->moveBy(10, 10);
    // Ownership passes to the page, and the false makes the insertion undoable.
    QVERIFY(m_page->insertBlock(pasted.release(), false));
    QCOMPARE(picture->useCount(), 3u);
    // An undone paste keeps its block, and the block's use, in the record.
    stack()->undo(0);
    QCOMPARE(picture->useCount(), 3u);
    stack()->redo(0);
    QCOMPARE(picture->useCount(), 3u);
    // Once a new change drops the undone paste, that use is given back.
    std::unique_ptr<CTObjectBlock> dropped = CTObjectBlock::fromPayload(
            m_page, clipboardEntries()[0].section(QLatin1Char(','), 1));
    QVERIFY(dropped);
    QVERIFY(m_page->insertBlock(dropped.release(), false));
    QCOMPARE(picture->useCount(), 4u);
    stack()->undo(0);
    // Any recorded change would do: it drops the undone paste and its block, so 4 goes back to 3,
    // held by first, second and the earlier paste.
    first->setPictureOffset(3, 4, false);
    QCOMPARE(picture->useCount(), 3u);

    // Removing the shared picture from one block: the record holds that use.
    second->slotClear();
    QCOMPARE(picture->useCount(), 3u);
    stack()->undo(0);
    QCOMPARE(second->picture(), picture);
    QCOMPARE(picture->useCount(), 3u);
    stack()->redo(0);
    QCOMPARE(picture->useCount(), 3u);

    // A block removed with the page's undo still holds its use.
    QVERIFY(m_page->removeBlock(first, true));
    // Moves the block from the record to the page and back again, which must not count its use
    // twice or lose it.
    stack()->undo(0);
    stack()->redo(0);
    QCOMPARE(picture->useCount(), 3u);
    QCOMPARE(m_doc->images()->entries().size(), size_t(1));

    // Closing gives back every use: the last one removes the stored copy and the entry.
    QVERIFY(QFile::exists(stored));
    m_doc.reset();
    QVERIFY(!QFile::exists(stored));
}

void tst_ObjectUndo::unreadableFileBlockIsNotInserted_data()
{
    QTest::addColumn<bool>("artText");
    QTest::newRow("a copy holding the picture") << false;
    QTest::newRow("art text filled with the picture") << true;
}

// Both rows build a file with one damaged object block followed by a good one that uses the same
// picture. The damaged one takes a use while it is read and has to give it back when it is
// dropped.
void tst_ObjectUndo::unreadableFileBlockIsNotInserted()
{
    // A stored picture, a block without outline that uses it, and a good block holding it.
    QFETCH(bool, artText);
    CTObjectBlock *block = newBlock(100);
    if (artText) {
        block->slotInsertArtText();
        block->artText()->setFillPicture(CTPixmap::insertFromLibrary());
        // The damaged block will replace the first one, so a second block is needed to keep the
        // picture in use.
        newBlock(200)->slotInsertImage();
    } else {
        block->slotInsertImage();
    }
    const QString file = m_environment.path(QStringLiteral("doc.xml"));
    QVERIFY(m_doc->save(file));
    m_doc.reset();
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    // Finds the first object block in the file, which is the one made first.
    const qsizetype start = bytes.indexOf("<ObjectBlock");
    const qsizetype end = bytes.indexOf("</ObjectBlock>") + qsizetype(strlen("</ObjectBlock>"));
    QVERIFY(start > 0 && end > start);
    QByteArray damaged = bytes.mid(start, end - start);
    const qsizetype shape = damaged.indexOf("<Shape");
    // Cuts out the whole outline element; the 8 is the length of its closing tag.
    damaged.remove(shape, damaged.indexOf("</Shape>") + 8 - shape);
    if (artText)
        bytes.replace(start, end - start, damaged);
    else
        bytes.insert(start, damaged + "\n");
    // In the art text row the damaged text has replaced its original. In the other it is a copy
    // put in front, so the original stays as the good block.
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    m_doc = readDocument(file);
    QVERIFY(m_doc);
    CTPage *page = m_doc->page(1);
    QList<CTObjectBlock *> objectBlocks;
    for (int i = 1; i <= page->blockCount(); ++i) {
        CTBlock *b = page->block(uint(i));
        if (b->kind() == CTDocObject::KindObjectBlock)
            objectBlocks.append(static_cast<CTObjectBlock *>(b));
    }
    // One unreadable block must not stop the rest of the document from loading.
    QCOMPARE(objectBlocks.size(), 1);
    // The dropped block gave its use back without ending the picture the good one holds.
    QCOMPARE(m_doc->images()->entries().size(), size_t(1));
    QCOMPARE(m_doc->images()->entries()[0]->useCount, 1u);
    CTPixmap *picture = objectBlocks[0]->picture();
    QVERIFY(picture);
    // Had the dropped block ended the picture's last use, the stored file would be gone although
    // the good block still refers to it.
    QVERIFY(QFile::exists(picture->path()));
}

QTEST_MAIN(tst_ObjectUndo)
#include "tst_objectundo.moc"
