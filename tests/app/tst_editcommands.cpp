#include "../document/documentfixture.h"
#include "app/clipboardclient.h"
#include "app/clipboardreader.h"
#include "app/dialogs/newfiledlg.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "pictures/imageresource.h"
#include "pictures/library/imageviewer.h"
#include "pictures/picturelibraryhost.h"
#include "pictures/pixmap.h"
#include "serverfolder.h"
#include "text/editing/carette.h"
#include "text/editing/textentry.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "tools/guides/gridoptdlg.h"
#include "tools/guides/guidelinesopt.h"
#include "tools/select.h"
#include "views/bookview.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/navigation/navpagesctrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <clocale>
#include <functional>
#include <vector>

namespace {

CTSpinBox *spinBoxAt(QWidget *dialog, QPoint topLeft)
{
    const QList<CTSpinBox *> boxes = dialog->findChildren<CTSpinBox *>();
    for (CTSpinBox *box : boxes)
        if (box->geometry().topLeft() == topLeft)
            return box;
    return nullptr;
}

// What the server holds, decoded.
QStringList serverKinds(CTClipboardClient *client)
{
    const int length = client->contentLength();
    if (length <= 0)
        return {};
    std::vector<char> buffer(size_t(length) + 1, '\0');
    const int got = client->getEntries(buffer.data(), length);
    const CTClipboardReader reader(QString::fromLatin1(buffer.data(), std::max(got, 0)));
    QStringList kinds;
    for (int i = 0; i < reader.entryCount(); ++i)
        kinds << reader.entryKind(i);
    return kinds;
}

QImage testImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// Cut, Copy, Paste, Delete, Select All and Edit > Object through a real main window and server.
class tst_EditCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void copyOnePictureBlock();
    void copyTwoBlocksPutsOnlyEntries();
    void pasteGoesToTheTreesPage();
    void pasteWithoutTreeSelectionDoesNothing();
    void pastedBlocksKeepTheirStacking_data();
    void pastedBlocksKeepTheirStacking();
    void bookTreeActsOnTheChosenPage_data();
    void bookTreeActsOnTheChosenPage();
    void cutRemovesWithUndo();
    void deleteRemovesTheSelection();
    void selectAll();
    void selectAllInABookTakesTheShownPages();
    void pastesForeignPicture();
    void pastedPictureKeepsItsTransparency();
    void insertedPictureOutlivesARemovedTemporaryFolder();
    void unreadablePictureIsNotPastedSilently_data();
    void unreadablePictureIsNotPastedSilently();
    void pictureBlockFromAnotherDocumentKeepsItsPicture();
    void otherInstancesMarkIsNotAnnounced();
    void editObjectActivatesTheBlock();
    void insertObjectActsOnTheSelectedBlock();
    void viewGridTwice();
    void gridAndGuideOptions();
    void textCutAndPaste();
    void pastesPlainTextOfAnotherProgram_data();
    void pastesPlainTextOfAnotherProgram();
    void newestCopyIsPasted_data();
    void newestCopyIsPasted();
    void newestCopyWinsAfterARestart_data();
    void newestCopyWinsAfterARestart();
    void nothingToTakeKeepsTheClipboard_data();
    void nothingToTakeKeepsTheClipboard();
    void typedCharacterBeyondLatin1IsTold_data();
    void typedCharacterBeyondLatin1IsTold();
    void pastedTextBlockShowsAndTakesText();
    void showAllShowsTheTextSymbols_data();
    void showAllShowsTheTextSymbols();
    void clickIntoALaterBlockOfAChainTakesTheText_data();
    void clickIntoALaterBlockOfAChainTakesTheText();
    void wordStepsTakeAccentedLetters_data();
    void wordStepsTakeAccentedLetters();

private:
    CTObjectBlock *pictureBlock(QPoint at, QSize size);
    // Edit > Paste as the menu offers it: false when the item is grey.
    bool pasteByMenu();
    // Insert > Object > Image on the selected block, the picture chosen in the image library's
    // Sky folder.
    void insertLibraryPicture(const QString &label);
    // The document saved to a file of the test and opened again; its file's bytes.
    QByteArray saveAndReopen(const QString &name);
    void selectWithTool(const QList<CTBlock *> &blocks);
    // Copies a picture block here, then puts what another instance's copy leaves on the system
    // clipboard, announced late as that instance would. Returns the block copied here.
    CTObjectBlock *copyThenOtherInstancesPicture(const QImage &image, const QByteArray &document);
    // The first text block of the page edited, holding the text, the caret at its end.
    CTWordProcessor *editText(const QString &text);
    // Ends the instance, runs the step while none runs, then starts one as init() does.
    void restart(const std::function<void()> &meanwhile);
    // The window made active and the view given the focus, as a click into it does; false
    // where the platform activates no window.
    bool focusTheView();
    // A left click into the block at the point of it.
    void clickInto(const CTBlock *block, QPoint at);

    ServerFolder m_server;
    std::unique_ptr<CTParvane> m_window;
    CTPage *m_page = nullptr;
    QStringList m_messages;
    int m_docType = 0; // of File > New: 0 text document, 1 book
    int m_pages = 2;
};

void tst_EditCommands::initTestCase()
{
    QVERIFY(m_server.setUp());
    QVERIFY(QDir().mkpath(m_server.dataRoot() + "/Parvane/etc"));
    QVERIFY(QFile::link(QStringLiteral(PARVANE_SHIPPED_DTD), Paths::dtdFile()));
}

void tst_EditCommands::cleanupTestCase() { QVERIFY(m_server.stopServer()); }

void tst_EditCommands::init()
{
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *newFile = qobject_cast<CTNewFileDlg *>(dialog);
        if (!newFile)
            return int(QDialog::Rejected);
        newFile->slotSetDocType(m_docType);
        spinBoxAt(newFile, QPoint(110, 260))->setValue(m_pages);
        newFile->slotOnOK();
        return newFile->result();
    });
    CTNewFileDlg::resetRemembered();
    m_window = std::make_unique<CTParvane>();
    CTParvane::setInstance(m_window.get()); // as main() does
    m_window->resize(800, 600);
    m_window->show();
    m_window->slotFileNew();
    QVERIFY(m_window->document());
    m_page = m_window->document()->page(1);
    QVERIFY(m_page);
}

void tst_EditCommands::cleanup()
{
    m_window.reset();
    CTParvane::setInstance(nullptr);
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
}

CTObjectBlock *tst_EditCommands::pictureBlock(QPoint at, QSize size)
{
    CTObjectBlock *block
            = CTObjectBlock::createForImage(m_page, testImage(size.width(), size.height()), at);
    if (block)
        m_page->insertBlock(block, true);
    return block;
}

bool tst_EditCommands::pasteByMenu()
{
    QMenu *edit = m_window->editMenu();
    edit->popup(QPoint(0, 0));
    QAction *paste = findMenuAction(edit, 11050);
    const bool enabled = paste && paste->isEnabled();
    edit->hide();
    if (enabled)
        paste->trigger();
    return enabled;
}

void tst_EditCommands::insertLibraryPicture(const QString &label)
{
    MessageBox::setDialogHook([label](QDialog *dialog) {
        auto *library = qobject_cast<CTImageViewer *>(dialog);
        if (!library)
            return int(QDialog::Rejected);
        library->openFolder(QStringLiteral("Sky"));
        if (!library->setCurrentItem(label))
            return int(QDialog::Rejected);
        library->SlotItemInsert();
        library->accept();
        return library->result();
    });
    QMenu *insert = m_window->insertMenu();
    insert->popup(QPoint(0, 0));
    QAction *image = findMenuAction(insert, 14010);
    insert->hide();
    QVERIFY(image && image->isEnabled());
    image->trigger();
}

QByteArray tst_EditCommands::saveAndReopen(const QString &name)
{
    const QString path = m_server.path(name);
    if (!m_window->saveDocument(path) || !m_window->openDocument(path))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_EditCommands::selectWithTool(const QList<CTBlock *> &blocks)
{
    m_window->slotControlSel();
    auto *select = dynamic_cast<CTSelect *>(m_window->documentView()->getAgent());
    QVERIFY(select);
    select->setSelection(blocks, true);
}

void tst_EditCommands::copyOnePictureBlock()
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    QVERIFY(block);
    selectWithTool({block});
    QVERIFY(m_window->hasSelectedBlocks());
    QCOMPARE(m_window->singleSelectedObjectBlock(), block);
    m_window->slotEditCopy();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(30, 20));
    // The picture follows the block, for a document that does not list it.
    QCOMPARE(serverKinds(CTParvane::clipboardClient()), (QStringList {"ObjectBlock", "Resource"}));
    QCOMPARE(m_page->blocks().last(), block); // a copy leaves the block
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Ready."));
}

void tst_EditCommands::copyTwoBlocksPutsOnlyEntries()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    CTObjectBlock *a = pictureBlock(QPoint(100, 100), QSize(30, 20));
    CTObjectBlock *b = pictureBlock(QPoint(200, 100), QSize(30, 20));
    selectWithTool({a, b});
    m_window->slotEditCopy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(serverKinds(CTParvane::clipboardClient()),
             (QStringList {"ObjectBlock", "ObjectBlock", "Resource", "Resource"}));
}

void tst_EditCommands::pasteGoesToTheTreesPage()
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 120), QSize(30, 20));
    const QRect original = block->documentRect();
    selectWithTool({block});
    m_window->slotEditCopy();
    CTPage *page2 = m_window->document()->page(2);
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    QVERIFY(tree);
    tree->selectBlock(page2);
    QCOMPARE(tree->getSelectedObjects(), QList<CTDocObject *> {page2});
    const int before = page2->blockCount();
    m_window->slotEditPaste();
    QCOMPARE(page2->blockCount(), before + 1);
    CTBlock *pasted = page2->blocks().last();
    const QRect expected = original.translated(page2->rect().topLeft() - m_page->rect().topLeft())
                                   .translated(10, 10);
    QCOMPARE(pasted->documentRect(), expected);
    // Within its own document the copy shares the picture.
    QCOMPARE(qobject_cast<CTObjectBlock *>(pasted)->picture(), block->picture());
    QCOMPARE(m_window->toolMode(), 4);
    auto *select = dynamic_cast<CTSelect *>(m_window->documentView()->getAgent());
    QVERIFY(select);
    QCOMPARE(select->selectedBlocks(), QList<CTBlock *> {pasted});
    QCOMPARE(frameNames(m_window->document()->undoStack()).last(), QStringLiteral("Insert Block"));
}

void tst_EditCommands::pasteWithoutTreeSelectionDoesNothing()
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 120), QSize(30, 20));
    selectWithTool({block});
    m_window->slotEditCopy();
    dynamic_cast<CTSelect *>(m_window->documentView()->getAgent())->clearSelection(true);
    QVERIFY(CTDocLayout::getDocLayout()->getSelectedObjects().isEmpty());
    const int blocks = m_window->document()->userBlocks().size();
    m_window->slotEditPaste();
    QCOMPARE(m_window->document()->userBlocks().size(), blocks);
}

void tst_EditCommands::pastedBlocksKeepTheirStacking_data()
{
    QTest::addColumn<bool>("frontFirst");
    QTest::newRow("selected front first, as a rubber band takes them") << true;
    QTest::newRow("selected back first") << false;
}

// Two overlapping blocks copied and pasted onto another page lie on each other as before.
void tst_EditCommands::pastedBlocksKeepTheirStacking()
{
    QFETCH(bool, frontFirst);
    CTObjectBlock *back = pictureBlock(QPoint(100, 100), QSize(30, 20));
    CTObjectBlock *front = pictureBlock(QPoint(110, 105), QSize(40, 25));
    selectWithTool(frontFirst ? QList<CTBlock *> {front, back} : QList<CTBlock *> {back, front});
    m_window->slotEditCopy();
    CTPage *page2 = m_window->document()->page(2);
    CTDocLayout::getDocLayout()->selectBlock(page2);
    const int before = page2->blockCount();
    m_window->slotEditPaste();
    QCOMPARE(page2->blockCount(), before + 2);
    // Later blocks are drawn over earlier ones.
    QCOMPARE(page2->blocks().at(before)->documentRect().size(), QSize(30, 20));
    QCOMPARE(page2->blocks().at(before + 1)->documentRect().size(), QSize(40, 25));
    const QPoint overlap = front->documentRect().topLeft() + QPoint(2, 2);
    QCOMPARE(m_page->blockAt(overlap.x(), overlap.y()), front);
    const QPoint pastedOverlap
            = overlap + page2->rect().topLeft() - m_page->rect().topLeft() + QPoint(10, 10);
    QCOMPARE(page2->blockAt(pastedOverlap.x(), pastedOverlap.y()), page2->blocks().last());
}

void tst_EditCommands::bookTreeActsOnTheChosenPage_data()
{
    QTest::addColumn<bool>("byMouse"); // else the tree's current item is set, as keys do
    QTest::addColumn<bool>("paste"); // else the tree's Delete
    QTest::newRow("clicked, Paste") << true << true;
    QTest::newRow("clicked, Delete") << true << false;
    QTest::newRow("chosen by keys, Paste") << false << true;
    QTest::newRow("chosen by keys, Delete") << false << false;
}

// A book of six pages; page 5, the right page of a spread not shown, is chosen in the layout
// tree: the spread is shown, and Paste and Delete act on page 5, not on the spread's left page.
void tst_EditCommands::bookTreeActsOnTheChosenPage()
{
    QFETCH(bool, byMouse);
    QFETCH(bool, paste);
    m_docType = 1;
    m_pages = 6;
    const auto restore = qScopeGuard([this] {
        m_docType = 0;
        m_pages = 2;
    });
    m_window->slotFileNew();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *view = qobject_cast<CTBookView *>(m_window->documentView());
    QVERIFY(view);
    CTDocument *document = m_window->document();
    QCOMPARE(document->pageCount(), 6);
    CTPage *page4 = document->page(4);
    CTPage *page5 = document->page(5);
    m_page = page4;
    CTObjectBlock *picture = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({picture});
    m_window->slotEditCopy();

    CTDocLayout *tree = CTDocLayout::getDocLayout();
    tree->expandAll();
    QTreeWidgetItem *first = tree->findItem(document->page(1));
    QTreeWidgetItem *fifth = tree->findItem(page5);
    QVERIFY(first && fifth);
    QVERIFY(tree->isVisible());
    const auto choose = [&](QTreeWidgetItem *item) {
        if (byMouse) {
            // The panel is narrow: the item's text is scrolled into sight.
            tree->scrollToItem(item);
            tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->value()
                                                  + tree->visualItemRect(item).left());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(item).center());
        } else {
            tree->setCurrentItem(item);
        }
        QCoreApplication::processEvents();
    };
    choose(first);
    QCOMPARE(view->currentPage(), document->page(1));
    choose(fifth);
    QCOMPARE(view->currentPage(), page4);
    QCOMPARE(view->facingPage(), page5);
    QCOMPARE(tree->getSelectedObjects(), QList<CTDocObject *> {page5});
    QVERIFY(fifth->isSelected());

    if (paste) {
        const int before = page5->blockCount();
        m_window->slotEditPaste();
        QCOMPARE(page5->blockCount(), before + 1);
        return;
    }
    QString proposed;
    MessageBox::setDialogHook([&proposed](QDialog *dialog) {
        if (auto *pages = qobject_cast<CTInsertPagesDlg *>(dialog))
            proposed = pages->afterField()->text();
        return int(QDialog::Rejected);
    });
    tree->slotDelete();
    QCOMPARE(proposed, QStringLiteral("5"));
    QCOMPARE(document->pageCount(), 6);
}

void tst_EditCommands::cutRemovesWithUndo()
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({block});
    const int count = m_page->blockCount();
    m_window->slotEditCut();
    QCOMPARE(m_page->blockCount(), count - 1);
    QCOMPARE(serverKinds(CTParvane::clipboardClient()), (QStringList {"ObjectBlock", "Resource"}));
    m_window->document()->undoStack()->undo(0);
    QCOMPARE(m_page->blockCount(), count);
}

void tst_EditCommands::deleteRemovesTheSelection()
{
    CTObjectBlock *a = pictureBlock(QPoint(100, 100), QSize(30, 20));
    CTObjectBlock *b = pictureBlock(QPoint(200, 100), QSize(30, 20));
    selectWithTool({a, b});
    const int count = m_page->blockCount();
    m_window->slotEditDelete();
    QCOMPARE(m_page->blockCount(), count - 2);
    // Nothing went to the server.
    QVERIFY(!serverKinds(CTParvane::clipboardClient()).contains(QStringLiteral("TextBlock")));
}

void tst_EditCommands::selectAll()
{
    m_window->slotControlSel();
    auto *select = dynamic_cast<CTSelect *>(m_window->documentView()->getAgent());
    QVERIFY(select);
    // Only the pages' fixed blocks: nothing to select.
    m_window->slotEditSelectAll();
    QVERIFY(select->selectedBlocks().isEmpty());
    CTObjectBlock *a = pictureBlock(QPoint(100, 100), QSize(30, 20));
    CTObjectBlock *b = pictureBlock(QPoint(200, 100), QSize(30, 20));
    m_window->slotEditSelectAll();
    QCOMPARE(select->selectedBlocks(), (QList<CTBlock *> {a, b}));
}

// A book shows a spread at a time, its other pages lying where the shown ones are: Select All
// takes the blocks in sight, and its frame keeps off the place of a block on a hidden page.
void tst_EditCommands::selectAllInABookTakesTheShownPages()
{
    m_docType = 1;
    m_window->slotFileNew();
    auto *view = qobject_cast<CTBookView *>(m_window->documentView());
    QVERIFY(view);
    CTDocument *document = m_window->document();
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(document->page(1)->rect().topLeft(), document->page(2)->rect().topLeft());
    auto *hidden
            = CTObjectBlock::createForImage(document->page(1), testImage(30, 20), QPoint(60, 60));
    document->page(1)->insertBlock(hidden, true);
    auto *shown
            = CTObjectBlock::createForImage(document->page(2), testImage(30, 20), QPoint(200, 200));
    document->page(2)->insertBlock(shown, true);
    view->navPagesCtrl()->slotGoto(2);
    QCOMPARE(view->currentPage(), document->page(2));
    m_window->slotControlSel();
    auto *select = dynamic_cast<CTSelect *>(view->getAgent());
    QVERIFY(select);
    view->slotRepaintViewport();
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    // Where the hidden block would be, with room for handles round it.
    const QRect place = hidden->documentRect().adjusted(-12, -12, 12, 12);
    const QRect onScreen(view->contentsToViewport(place.topLeft() * view->zoom()),
                         place.size() * view->zoom());
    const QImage before = view->backBuffer().copy(onScreen);
    m_window->slotEditSelectAll();
    QCOMPARE(select->selectedBlocks(), QList<CTBlock *> {shown});
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    QCOMPARE(view->backBuffer().copy(onScreen), before);
}

void tst_EditCommands::pastesForeignPicture()
{
    QGuiApplication::clipboard()->setImage(testImage(40, 25));
    m_window->slotClrClp();
    CTDocLayout::getDocLayout()->selectBlock(m_page);

    QCOMPARE(CTParvane::clipboardClient()->clipboardContentKind(), 4);
    const int count = m_page->blockCount();
    QCOMPARE(CTDocLayout::getDocLayout()->getSelectedObjects(), QList<CTDocObject *> {m_page});
    m_window->slotEditPaste();
    QCOMPARE(m_page->blockCount(), count + 1);
    auto *pasted = qobject_cast<CTObjectBlock *>(m_page->blocks().last());
    QVERIFY(pasted);
    QCOMPARE(pasted->documentRect(), QRect(m_page->rect().topLeft(), QSize(40, 25)));
    QCOMPARE(pasted->heldKind(), int(CTObjectBlock::Picture));
}

// Another program's picture with transparent pixels: BMP keeps none, so it is stored as PNG and
// shows them as pasted, also after the file is opened again.
void tst_EditCommands::pastedPictureKeepsItsTransparency()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 0)); // transparent, its raw colour red
    image.setPixel(3, 1, qRgba(0, 0, 255, 255));
    QGuiApplication::clipboard()->setImage(image);
    m_window->slotClrClp();
    CTDocLayout::getDocLayout()->selectBlock(m_page);
    QVERIFY(pasteByMenu());
    QVERIFY(!saveAndReopen(QStringLiteral("transparent.pvd")).isEmpty());
    const QList<CTBlock *> blocks = m_window->document()->page(1)->blocks();
    auto *pasted = blocks.isEmpty() ? nullptr : qobject_cast<CTObjectBlock *>(blocks.last());
    QVERIFY(pasted && pasted->picture());
    QVERIFY(pasted->picture()->aliasName().endsWith(QLatin1String("_PNG")));
    const QImage shown = pasted->picture()->displayPixmap()->convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), image.size());
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(shown.pixel(3, 1), qRgba(0, 0, 255, 255));
}

// A cleaner of old temporary files removed the folder of a program left running: the picture
// inserted is shown and saved with its data.
void tst_EditCommands::insertedPictureOutlivesARemovedTemporaryFolder()
{
    QImage sunset(6, 4, QImage::Format_RGB32);
    sunset.fill(Qt::darkRed);
    const QString library = Paths::userPath(QStringLiteral("images/raster/Sky"));
    QVERIFY(QDir().mkpath(library));
    QVERIFY(sunset.save(library + QStringLiteral("/Sunset.png"), "PNG"));
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    QVERIFY(QDir(CTPixmap::temporaryFolder()).removeRecursively());
    selectWithTool({block});
    insertLibraryPicture(QStringLiteral("Sunset"));
    QCOMPARE(m_messages, QStringList());
    QVERIFY(block->picture() && block->picture()->isDecoded());
    QCOMPARE(block->picture()->displayPixmap()->size(), sunset.size());

    const QByteArray saved = saveAndReopen(QStringLiteral("inserted.pvd"));
    QCOMPARE(m_messages, QStringList()); // no picture that holds no data
    const qsizetype resource = saved.lastIndexOf("<Resource");
    QVERIFY(resource > 0);
    QVERIFY(saved.indexOf("begin ", resource) > resource);
    const QList<CTBlock *> blocks = m_window->document()->page(1)->blocks();
    auto *read = blocks.isEmpty() ? nullptr : qobject_cast<CTObjectBlock *>(blocks.last());
    QVERIFY(read && read->picture() && read->picture()->isDecoded());
    QCOMPARE(read->picture()->displayPixmap()->pixel(0, 0), sunset.pixel(0, 0));
}

void tst_EditCommands::unreadablePictureIsNotPastedSilently_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PNG signature, then noise")
            << QStringLiteral("image/png") << QByteArray("\x89PNG\r\n\x1a\nnoise after it")
            << QStringLiteral("its PNG data is damaged");
    QTest::newRow("no picture format")
            << QStringLiteral("image/x-unknown") << QByteArray("plain words")
            << QStringLiteral("it is in no picture format the "
                              "program reads");
}

// Another program offers a picture that cannot be decoded: nothing is pasted, and the user
// learns why.
void tst_EditCommands::unreadablePictureIsNotPastedSilently()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    auto *data = new QMimeData;
    data->setData(format, bytes);
    // What the window system's clipboard announces for any picture format it holds.
    data->setData(QStringLiteral("application/x-qt-image"), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    m_window->slotClrClp();
    CTDocLayout::getDocLayout()->selectBlock(m_page);
    QCOMPARE(CTParvane::clipboardClient()->clipboardContentKind(), 4);
    const int count = m_page->blockCount();
    m_window->slotEditPaste();
    QCOMPARE(m_page->blockCount(), count);
    QCOMPARE(m_messages,
             QStringList {QStringLiteral("Paste|The picture on the clipboard could not be read: "
                                         "%1. Nothing was pasted.")
                                  .arg(reason)});
}

CTObjectBlock *tst_EditCommands::copyThenOtherInstancesPicture(const QImage &image,
                                                               const QByteArray &document)
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({block});
    m_window->slotEditCopy();
    auto *data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("application/x-parvane-owner"), QByteArray("1"));
    if (!document.isEmpty())
        data->setData(QStringLiteral("application/x-parvane-document"), document);
    QGuiApplication::clipboard()->setMimeData(data);
    m_window->slotClrClp();
    return block;
}

// The entries carry the picture itself: the image another document put on the clipboard is not
// taken for it, and in the document that lists the picture the paste shares it.
void tst_EditCommands::pictureBlockFromAnotherDocumentKeepsItsPicture()
{
    CTObjectBlock *block = copyThenOtherInstancesPicture(testImage(7, 9), QByteArray("1:1"));
    QCOMPARE(CTParvane::clipboardClient()->clipboardContentKind(), 1);
    CTDocLayout::getDocLayout()->selectBlock(m_page);
    m_window->slotEditPaste();
    auto *pasted = qobject_cast<CTObjectBlock *>(m_page->blocks().last());
    QVERIFY(pasted && pasted != block);
    QCOMPARE(pasted->picture(), block->picture());
    QCOMPARE(pasted->picture()->displayPixmap()->size(), QSize(30, 20));
    QCOMPARE(block->picture()->useCount(), 2u);
}

void tst_EditCommands::otherInstancesMarkIsNotAnnounced()
{
    // Another instance's picture announced late: the entries here stay.
    copyThenOtherInstancesPicture(testImage(5, 5), QByteArray());
    QCOMPARE(CTParvane::clipboardClient()->serverContentKind(), 1);
    // A foreign program's change is announced and the server lets its entries go.
    QGuiApplication::clipboard()->setText(QStringLiteral("foreign"));
    m_window->slotClrClp();
    QVERIFY(CTParvane::clipboardClient()->serverContentKind() <= 0);
}

void tst_EditCommands::editObjectActivatesTheBlock()
{
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({block});
    m_window->slotEditObject();
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
    QCOMPARE(m_window->documentView()->getActiveBlock(), block);
}

void tst_EditCommands::insertObjectActsOnTheSelectedBlock()
{
    // Counts the library's openings and chooses nothing.
    struct CountingLibrary : PictureLibraryHost
    {
        int asked = 0;
        std::optional<Choice> choosePicture() override
        {
            ++asked;
            return std::nullopt;
        }
        void tellNotInserted(const QString &) override { }
    } library;
    PictureLibraryHost *previous = PictureLibraryHost::current();
    PictureLibraryHost::setCurrent(&library);
    const auto restore = qScopeGuard([previous] { PictureLibraryHost::setCurrent(previous); });
    const int &asked = library.asked;
    // Without the select tool there is no block to act on.
    m_window->slotInsertObject(14010);
    QCOMPARE(asked, 0);
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({block});
    m_window->slotInsertObject(14010);
    QCOMPARE(asked, 1);
}

// Beside the Edit commands, the main window's grid and guide line commands.
void tst_EditCommands::viewGridTwice()
{
    QAction *item = nullptr;
    for (QAction *a : m_window->viewMenu()->actions())
        item = a->data().toInt() == 12040 ? a : item;
    QVERIFY(item);
    item->trigger();
    QVERIFY(m_window->document()->gridSettings()->display);
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!m_window->document()->gridSettings()->display);
    QVERIFY(!item->isChecked());
}

void tst_EditCommands::gridAndGuideOptions()
{
    MessageBox::setDialogHook([](QDialog *dialog) {
        if (auto *grid = qobject_cast<CTGridOptDlg *>(dialog)) {
            grid->snapBox()->setChecked(true);
            grid->displayBox()->setChecked(true);
            grid->horizontalSpacingBox()->setValue(0); // the form refuses it: stays 1
            grid->verticalSpacingBox()->setValue(0);
            return int(QDialog::Accepted);
        }
        if (auto *guides = qobject_cast<CTGuideLinesOpt *>(dialog)) {
            if (!guides->distanceBox()->isEnabled())
                return int(QDialog::Rejected);
            guides->snapBox()->setChecked(false);
            guides->setSnappingDistance(30);
            guides->setColor(QColor(1, 2, 3));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    m_window->slotGridOptions();
    const CTGridSettings *grid = m_window->document()->gridSettings();
    QVERIFY(grid->snap);
    QVERIFY(grid->display);
    QCOMPARE(grid->horizontalSpacing, 1);
    QCOMPARE(grid->verticalSpacing, 1);
    m_window->slotGuideLines();
    const CTGuides *guides = m_window->document()->guides();
    QVERIFY(!guides->snap());
    QCOMPARE(guides->snappingDistance(), 30);
    QCOMPARE(guides->defaultColor(), QColor(1, 2, 3));
}

CTWordProcessor *tst_EditCommands::editText(const QString &text)
{
    CTTextBlock *block = defaultBlocks(*m_window->document()).value(0);
    if (!block)
        return nullptr;
    m_window->documentView()->setActiveBlock(block);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    if (!wp || !wp->isActive())
        return nullptr;
    wp->pastePlainText(text);
    return wp;
}

// "two" cut out of "one two three" and pasted after "three", through the server.
void tst_EditCommands::textCutAndPaste()
{
    CTWordProcessor *wp = editText(QStringLiteral("one two three"));
    QVERIFY(wp);
    CTTextContainer *text = m_window->activeTextBlock()->textContainer();
    CTUndoStack *stack = m_window->document()->undoStack();
    const int frames = stack->frameCount();
    CTTextPosition at = wp->caret();
    at.setTextOffset(4);
    at.updateIndexes();
    at.locate();
    wp->setAnchor(at);
    at.setTextOffset(8);
    at.updateIndexes();
    at.locate();
    wp->setCaret(at);
    wp->setSelectionFlag(true);

    m_window->slotEditCut();
    QCOMPARE(text->plainText(), QStringLiteral("one three\r"));
    QCOMPARE(serverKinds(CTParvane::clipboardClient()), QStringList {"Text"});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two "));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Ready."));

    wp->moveTextEnd();
    QCOMPARE(CTParvane::clipboardClient()->clipboardContentKind(), 2);
    m_window->slotEditPaste();
    QCOMPARE(text->plainText(), QStringLiteral("one threetwo \r"));
    QCOMPARE(frameNames(stack).mid(frames), QStringList({"Cut", "Paste"}));
    stack->slotUndo();
    stack->slotUndo();
    QCOMPARE(text->plainText(), QStringLiteral("one two three\r"));
}

void tst_EditCommands::pastesPlainTextOfAnotherProgram_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("format"); // what the other program offers
    QTest::newRow("ISO 8859-1") << QStringLiteral("alpha\r\nbet\u00e4")
                                << QStringLiteral("xalpha\rbet\u00e4\r") << QStringLiteral("Ready.")
                                << QString();
    // The text holds only ISO 8859-1: the others are left out as typing leaves them out, and
    // the user learns of it before saving.
    QTest::newRow("beyond ISO 8859-1")
            << QStringLiteral("\u0141\u00f3d\u017a\r\nbeta") << QStringLiteral("x\u00f3d\rbeta\r")
            << TextEntry::leftOutMessage << QString();
    QTest::newRow("emoji") << QStringLiteral("sun \U0001F31E!") << QStringLiteral("xsun !\r")
                           << TextEntry::leftOutMessage << QString();
    // What no key types is left out as typing leaves it out; tabs and line ends are kept.
    QTest::newRow("control characters") << QString::fromLatin1("a\0b\x01"
                                                               "c\x07"
                                                               "d\x1b"
                                                               "e\x7f"
                                                               "f\x0b"
                                                               "g\x0c"
                                                               "h\bi\tj\nk",
                                                               21)
                                        << QStringLiteral("xabcdefghi\tj\rk\r")
                                        << TextEntry::controlsLeftOutMessage << QString();
    // Windows-1252 quotes and dashes offered as ISO 8859-1 arrive as C1 control characters.
    QTest::newRow("C1 controls") << QStringLiteral("\u0093quoted\u0094 \u0096 caf\u00e9")
                                 << QStringLiteral("xquoted  caf\u00e9\r")
                                 << TextEntry::controlsLeftOutMessage << QString();
    QTest::newRow("tab alone") << QStringLiteral("a\tb") << QStringLiteral("xa\tb\r")
                               << QStringLiteral("Ready.") << QString();
    // A web page's piece offered only as HTML: its text.
    QTest::newRow("HTML only") << QStringLiteral("<p>caf&eacute; <b>bold</b></p><p>two</p>")
                               << QStringLiteral("xcaf\u00e9 bold\rtwo\r")
                               << QStringLiteral("Ready.") << QStringLiteral("text/html");
}

// Another program's text: one paragraph per line, its line ends not kept.
void tst_EditCommands::pastesPlainTextOfAnotherProgram()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, format);
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    auto *data = new QMimeData; // the clipboard takes it
    data->setData(format.isEmpty() ? QStringLiteral("text/plain") : format, clipboard.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
    m_window->slotClrClp();
    QCOMPARE(CTParvane::clipboardClient()->clipboardContentKind(), 3);
    QVERIFY(pasteByMenu());
    QTEST(m_window->activeTextBlock()->textContainer()->plainText(), "pasted");
    QCOMPARE(frameNames(m_window->document()->undoStack()).last(), QStringLiteral("Paste"));
    QTEST(m_window->statusBar()->currentMessage(), "status");
    // What the file keeps is text: no character of another program's controls.
    const QByteArray saved = saveAndReopen(QStringLiteral("pasted.pvd"));
    QVERIFY(!saved.isEmpty());
    const auto control = std::find_if(saved.cbegin(), saved.cend(), [](char c) {
        const uchar u = uchar(c);
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7f && u <= 0x9f);
    });
    QVERIFY2(control == saved.cend(), qPrintable(QString::number(uchar(*control), 16)));
}

void tst_EditCommands::newestCopyIsPasted_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pasted");
    // Another program copies right after this one: its text is the newer.
    QTest::newRow("another program copies")
            << QStringLiteral("other") << 3 << QStringLiteral("alphaother\r");
    // The instance that copied ends, and the system clipboard with it: the copy stays.
    QTest::newRow("the copying instance ends") << QString() << 2 << QStringLiteral("alphaalpha\r");
}

void tst_EditCommands::newestCopyIsPasted()
{
    QFETCH(QString, then);
    CTWordProcessor *wp = editText(QStringLiteral("alpha"));
    QVERIFY(wp);
    wp->selectAll();
    m_window->slotEditCopy();
    // Each change of the system clipboard reaches the main window as the toolkit tells it.
    if (then.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(then);
    QTEST(CTParvane::clipboardClient()->clipboardContentKind(), "kind");
    wp->moveTextEnd();
    m_window->slotEditPaste();
    QTEST(m_window->activeTextBlock()->textContainer()->plainText(), "pasted");
}

void tst_EditCommands::restart(const std::function<void()> &meanwhile)
{
    m_window.reset();
    CTParvane::setInstance(nullptr);
    meanwhile();
    init();
}

void tst_EditCommands::newestCopyWinsAfterARestart_data()
{
    QTest::addColumn<QString>("before"); // another program's text when the copy is made
    QTest::addColumn<bool>("blocks"); // two picture blocks copied, else text "STALE"
    QTest::addColumn<QString>("meanwhile"); // another program's copy while no instance runs
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("text, then another program's copy")
            << QString() << false << QStringLiteral("FRESH") << 3 << QStringLiteral("xFRESH\r");
    QTest::newRow("blocks, then another program's copy")
            << QStringLiteral("older") << true << QStringLiteral("FRESH") << 3
            << QStringLiteral("xFRESH\r");
    // A block copy leaves the system clipboard as it was: what another program copied before
    // is older than the blocks.
    QTest::newRow("blocks over another program's copy")
            << QStringLiteral("older") << true << QString() << 1 << QStringLiteral("x\r");
    // The copying instance took its text off the system clipboard when it ended.
    QTest::newRow("text, the system clipboard emptied")
            << QString() << false << QString() << 2 << QStringLiteral("xSTALE\r");
}

// The server hears of the system clipboard only while an instance runs: one that starts
// catches up with what another program copied meanwhile.
void tst_EditCommands::newestCopyWinsAfterARestart()
{
    QFETCH(QString, before);
    QFETCH(bool, blocks);
    QFETCH(QString, meanwhile);
    if (!before.isEmpty())
        QGuiApplication::clipboard()->setText(before);
    if (blocks) {
        selectWithTool({pictureBlock(QPoint(100, 100), QSize(30, 20)),
                        pictureBlock(QPoint(200, 100), QSize(30, 20))});
    } else {
        QVERIFY(editText(QStringLiteral("STALE")));
        CTWordProcessor::of(m_window->document())->selectAll();
    }
    m_window->slotEditCopy();
    QCOMPARE(CTParvane::clipboardClient()->serverContentKind(), blocks ? 1 : 2);

    restart([&] {
        if (!meanwhile.isEmpty())
            QGuiApplication::clipboard()->setText(meanwhile);
        else if (!blocks)
            QGuiApplication::clipboard()->clear();
    });
    QVERIFY(!QTest::currentTestFailed());
    QTEST(CTParvane::clipboardClient()->clipboardContentKind(), "kind");
    QVERIFY(editText(QStringLiteral("x")));
    CTTextBlock *text = m_window->activeTextBlock();
    m_window->slotEditPaste(); // blocks go onto the page, with the select tool
    QTEST(text->textContainer()->plainText(), "pasted");
}

void tst_EditCommands::nothingToTakeKeepsTheClipboard_data()
{
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("inText"); // a text block edited, else the select tool
    QTest::newRow("cut, no block selected") << true << false;
    QTest::newRow("cut, no text selected") << true << true;
    QTest::newRow("copy, no block selected") << false << false;
    QTest::newRow("copy, no text selected") << false << true;
}

// Cut or Copy with nothing to take leaves both clipboards as they are: the copied chart, or
// picture, can still be pasted.
void tst_EditCommands::nothingToTakeKeepsTheClipboard()
{
    QFETCH(bool, cut);
    QFETCH(bool, inText);
    CTObjectBlock *block = pictureBlock(QPoint(100, 100), QSize(30, 20));
    selectWithTool({block});
    m_window->slotEditCopy();
    const QStringList held {"ObjectBlock", "Resource"};
    QCOMPARE(serverKinds(CTParvane::clipboardClient()), held);

    dynamic_cast<CTSelect *>(m_window->documentView()->getAgent())->clearSelection(true);
    if (inText) {
        m_window->slotControlSel(); // the select tool off
        QVERIFY(m_window->toolMode() != 4);
        QVERIFY(editText(QStringLiteral("words")));
        QVERIFY(!CTWordProcessor::of(m_window->document())->hasSelection());
    }
    const int frames = m_window->document()->undoStack()->frameCount();
    if (cut)
        m_window->slotEditCut();
    else
        m_window->slotEditCopy();
    QCOMPARE(serverKinds(CTParvane::clipboardClient()), held);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(30, 20));
    QCOMPARE(m_window->document()->undoStack()->frameCount(), frames);
}

void tst_EditCommands::typedCharacterBeyondLatin1IsTold_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::newRow("ISO 8859-1") << QStringLiteral("\u00e9") << QStringLiteral("x\u00e9\r")
                                << QString();
    QTest::newRow("beyond ISO 8859-1")
            << QStringLiteral("\u0141") << QStringLiteral("x\r") << TextEntry::leftOutMessage;
}

void tst_EditCommands::typedCharacterBeyondLatin1IsTold()
{
    QFETCH(QString, key);
    QVERIFY(editText(QStringLiteral("x")));
    m_window->statusBar()->clearMessage();
    QTest::sendKeyEvent(QTest::Click, m_window->documentView(), Qt::Key_unknown, key,
                        Qt::NoModifier);
    QTEST(m_window->activeTextBlock()->textContainer()->plainText(), "typed");
    QTEST(m_window->statusBar()->currentMessage(), "status");
}

// A text block copied with the select tool and pasted onto the page is laid out at once, like
// the block it was copied from, and takes the caret and typing like any other.
void tst_EditCommands::pastedTextBlockShowsAndTakesText()
{
    CTTextBlock *block = drawTextBlock(
            m_page, QRect(m_page->rect().topLeft() + QPoint(80, 80), QSize(300, 100)));
    m_window->documentView()->setActiveBlock(block);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QVERIFY(wp && wp->isActive());
    wp->setFontSize(20);
    wp->pastePlainText(QStringLiteral("Block text here"));
    QCOMPARE(block->lines().size(), 1);
    selectWithTool({block});
    m_window->slotEditCopy();
    CTDocLayout::getDocLayout()->selectBlock(m_page);
    m_window->slotEditPaste();
    auto *pasted = dynamic_cast<CTTextBlock *>(m_page->blocks().last());
    QVERIFY(pasted && pasted != block);
    QCOMPARE(pasted->documentRect(), block->documentRect().translated(10, 10));
    QCOMPARE(pasted->lines().size(), 1);
    QCOMPARE(pasted->textHeight(), block->textHeight());

    m_window->slotEditObject();
    QCOMPARE(m_window->activeTextBlock(), pasted);
    QCOMPARE(wp->caret().block, pasted);
    QCOMPARE(wp->fontAttr()->pointSize, 20);
    wp->typeCharacter('X', true);
    QCOMPARE(pasted->textContainer()->plainText(), QStringLiteral("XBlock text here\r"));
    QCOMPARE(block->textContainer()->plainText(), QStringLiteral("Block text here\r"));
    QCOMPARE(pasted->textHeight(), block->textHeight() + 1);
}

void tst_EditCommands::showAllShowsTheTextSymbols_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("View > Show All") << false;
    QTest::newRow("the Object Bar's Hide/Show") << true;
}

// The marks appear and go at once, as a repaint of the whole view would draw them.
void tst_EditCommands::showAllShowsTheTextSymbols()
{
    QFETCH(bool, button);
    CTWordProcessor *wp = editText(QStringLiteral("one\ttwo\rthree"));
    QVERIFY(wp);
    QVERIFY(wp->hideStatus());
    auto *hideShow = qobject_cast<CTDockToolButton *>(m_window->objectBar()->findWidget(18100));
    QVERIFY(hideShow);
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    const auto toggle = [&] {
        if (button)
            hideShow->click();
        else
            m_window->slotViewShowAll();
        settle();
    };
    CTDocumentView *view = m_window->documentView();
    const auto fresh = [view] {
        view->slotRepaintViewport();
        view->viewport()->repaint();
        return view->backBuffer().copy();
    };
    wp->carette()->hide(); // only the marks change
    settle(); // the window laid out
    const QImage hidden = fresh();

    toggle();
    QVERIFY(!wp->hideStatus());
    const QImage shown = view->backBuffer().copy();
    QVERIFY(shown != hidden);
    QCOMPARE(shown, fresh());

    toggle();
    QVERIFY(wp->hideStatus());
    QCOMPARE(view->backBuffer(), hidden);
}

QTEST_MAIN(tst_EditCommands)
bool tst_EditCommands::focusTheView()
{
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    m_window->documentView()->setFocus();
    return QApplication::focusWidget() == m_window->documentView();
}

void tst_EditCommands::clickInto(const CTBlock *block, QPoint at)
{
    CTDocumentView *view = m_window->documentView();
    const QPoint point
            = view->contentsToViewport((block->documentRect().topLeft() + at) * view->zoom());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
}

void tst_EditCommands::clickIntoALaterBlockOfAChainTakesTheText_data()
{
    QTest::addColumn<int>("blocks"); // drawn and linked one after the other
    QTest::addColumn<QString>("before"); // typed into the first block
    QTest::addColumn<bool>("paste"); // Edit > Paste, else typed
    QTest::newRow("empty chain, typed") << 2 << QString() << false;
    QTest::newRow("empty chain, pasted") << 2 << QString() << true;
    QTest::newRow("empty chain of three, pasted into the third") << 3 << QString() << true;
    QTest::newRow("text short of the block, typed") << 2 << QStringLiteral("ab") << false;
}

// A block its chain's text does not reach takes what is typed or pasted into it at the end of
// the chain's text, which flows from the first block as ever.
void tst_EditCommands::clickIntoALaterBlockOfAChainTakesTheText()
{
    QFETCH(int, blocks);
    QFETCH(QString, before);
    QFETCH(bool, paste);
    if (!focusTheView())
        QSKIP("the platform does not activate windows");
    QList<CTTextBlock *> chain;
    for (int i = 0; i < blocks; ++i) {
        chain.append(drawTextBlock(
                m_page,
                QRect(m_page->rect().topLeft() + QPoint(80 + 130 * i, 300), QSize(120, 100))));
        QVERIFY(chain.last());
        // Link... > ...after on the new block, then a click on the one before it.
        if (i > 0) {
            chain.last()->slotLinkAfter();
            clickInto(chain.at(i - 1), QPoint(10, 10));
        }
    }
    QCOMPARE(chain.first()->nextLinked(false), chain.at(1));
    if (!before.isEmpty()) {
        clickInto(chain.first(), QPoint(10, 10));
        QTest::keyClicks(QApplication::focusWidget(), before);
    }
    CTTextContainer *text = chain.first()->textContainer();
    QCOMPARE(text->plainText(), before + QLatin1Char('\r'));
    QCOMPARE(chain.last()->wrapState(), -2);
    m_window->document()->setModified(false);

    clickInto(chain.last(), QPoint(20, 20));
    QCOMPARE(CTWordProcessor::of(m_window->document())->caret().block, chain.first());
    if (paste) {
        QGuiApplication::clipboard()->setText(QStringLiteral("QWERTY"));
        m_window->slotClrClp();
        findMenuAction(m_window->editMenu(), 11050)->trigger();
    } else {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("QWERTY"));
    }
    QCOMPARE(text->plainText(), before + QStringLiteral("QWERTY\r"));
    QVERIFY(m_window->document()->isModified());
    // Laid out from the first block: the later ones stay out of the text's reach.
    QCOMPARE(chain.first()->lines().size(), 1);
    for (int i = 1; i < blocks; ++i)
        QCOMPARE(chain.at(i)->wrapState(), -2);
    // What shows is what a full repaint draws.
    CTDocumentView *view = m_window->documentView();
    QCoreApplication::processEvents();
    const QImage shown = view->viewport()->grab().toImage();
    view->viewport()->repaint();
    QCOMPARE(view->viewport()->grab().toImage(), shown);

    // A second click into the later block types on at the end.
    clickInto(chain.at(1), QPoint(5, 5));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Z"));
    QCOMPARE(text->plainText(), before + QStringLiteral("QWERTYZ\r"));
}

void tst_EditCommands::wordStepsTakeAccentedLetters_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys"); // H Home, E End, > Ctrl+Right, < Ctrl+Left,
                                       // ] Ctrl+Shift+Right, [ Ctrl+Shift+Left, D Delete, | typed
    QTest::addColumn<QString>("result");
    for (const QByteArray locale : {"C", "C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
        QTest::addRow("%s, a bar after each word", locale.constData())
                << locale << QStringLiteral("Gr\u00fc\u00dfe K\u00f6ln Stra\u00dfe")
                << QStringLiteral("H>|>|>|")
                << QStringLiteral("Gr\u00fc\u00dfe |K\u00f6ln |Stra\u00dfe|");
        QTest::addRow("%s, first word deleted", locale.constData())
                << locale << QStringLiteral("na\u00efve caf\u00e9 cr\u00e8me")
                << QStringLiteral("H]D") << QStringLiteral("caf\u00e9 cr\u00e8me");
        QTest::addRow("%s, last word deleted", locale.constData())
                << locale << QStringLiteral("na\u00efve caf\u00e9 cr\u00e8me")
                << QStringLiteral("E[D") << QStringLiteral("na\u00efve caf\u00e9");
        QTest::addRow("%s, back over a word", locale.constData())
                << locale << QStringLiteral("\u00c9t\u00e9 \u00e0 Se\u00f1or")
                << QStringLiteral("E<|<<|") << QStringLiteral("\u00c9t\u00e9| \u00e0| Se\u00f1or");
    }
}

// Letters beyond ASCII are letters of their words, whatever the locale.
void tst_EditCommands::wordStepsTakeAccentedLetters()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    const QByteArray old = std::setlocale(LC_ALL, nullptr);
    const auto restore = qScopeGuard([&old] { std::setlocale(LC_ALL, old.constData()); });
    if (!std::setlocale(LC_ALL, locale.constData()))
        QSKIP("the locale is not installed");
    QVERIFY(editText(text));
    if (!focusTheView())
        QSKIP("the platform does not activate windows");
    const Qt::KeyboardModifiers word = Qt::ControlModifier;
    const Qt::KeyboardModifiers select = Qt::ControlModifier | Qt::ShiftModifier;
    for (const QChar k : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        switch (k.unicode()) {
        case 'H':
            QTest::keyClick(target, Qt::Key_Home);
            break;
        case 'E':
            QTest::keyClick(target, Qt::Key_End);
            break;
        case '>':
            QTest::keyClick(target, Qt::Key_Right, word);
            break;
        case '<':
            QTest::keyClick(target, Qt::Key_Left, word);
            break;
        case ']':
            QTest::keyClick(target, Qt::Key_Right, select);
            break;
        case '[':
            QTest::keyClick(target, Qt::Key_Left, select);
            break;
        case 'D':
            QTest::keyClick(target, Qt::Key_Delete);
            break;
        default:
            QTest::keyClicks(target, QString(k));
            break;
        }
    }
    QFETCH(QString, result);
    QCOMPARE(m_window->activeTextBlock()->textContainer()->plainText(), result + QLatin1Char('\r'));
}

#include "tst_editcommands.moc"
