/*
 * Takes a main window through the life of a document (new, edit, save, close, open, print, page
 * setup, undo level) and checks what the user would see and what lands on disk. Dialogs do not
 * wait for a user: init() installs hooks that answer from m_answers and note each request in the
 * lists beside it, and a test that needs other answers puts its own hook in place. A test builds
 * its own CTParvane, sets the answers, calls the command's slot and then compares title, status
 * bar, modified state, files and recorded messages. The folder of ServerFolder is set up once and
 * shared, so a test that reuses a file name must allow for what an earlier row left there.
 */
#include "../document/documentfixture.h"
#include "../document/file/filesizelimit.h"
#include "app/dialogs/newfiledlg.h"
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/preferences.h"
#include "app/documentprinter.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/parvaneview.h"
#include "app/widgets/spinbox.h"
#include "arttext/arttext.h"
#include "charts/chartobject.h"
#include "document/blocks/block.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "document/undo/undosubframe.h"
#include "document/units.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"
#include "printedsheet.h"
#include "serverfolder.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/table.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"
#include "views/bookview.h"
#include "views/navigation/doclayout.h"
#include "views/navigation/navbuttonsctrl.h"
#include "views/navigation/navpagesctrl.h"
#include "views/navigation/pagectrl.h"
#include "views/newspaperview.h"
#include "views/textdocview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// What the user answers: the new-document dialog's kind and page count (kind 0 cancels it),
// the save prompt's button, the file dialogs' names.
struct Answers
{
    // The hook in init() passes kind - 1 to the dialog, so 1 picks its first entry; the tests get
    // a text document from 1, a book from 2 and a newspaper from 3.
    int kind = 1;
    int pages = 1;
    // The index of the button pressed. The default lets a modified document go without saving it,
    // so a test that expects no prompt has to check m_prompts as well.
    int prompt = 1; // Yes 0, No 1, Cancel 2
    int question = 0; // a Yes or No question: Yes 0, No 1
    // Left empty, the file dialog counts as cancelled; the same holds for openName.
    QString saveName;
    QString openName;
};

// Finds a spin box by the exact place of its top left corner in its parent. The points used here
// are (110, 260) for the page count of the new-document dialog and (330, 205) for the columns in
// the page setup; whoever moves those boxes has to change the points as well.
CTSpinBox *spinBoxAt(QWidget *dialog, QPoint topLeft)
{
    const QList<CTSpinBox *> boxes = dialog->findChildren<CTSpinBox *>();
    for (CTSpinBox *box : boxes) {
        if (box->geometry().topLeft() == topLeft)
            return box;
    }
    // No box stands at that place.
    return nullptr;
}

// Pages, and for each its size, margins and blocks' places: what must survive a file.
QStringList pagesOf(const CTDocument &document)
{
    // Plain strings make two documents comparable after the first one is gone, and a failed
    // QCOMPARE prints the page that differs.
    QStringList pages;
    // Pages are numbered from 1, and so are the blocks of a page below.
    for (int n = 1; n <= document.pageCount(); ++n) {
        const CTPage *page = document.page(uint(n));
        // A page of 648 by 837 with margins 40, 50, 60 and 70 and one block of 200 by 100 at 20,
        // 30 gives "648x837 40/50/60/70: 20,30,200,100".
        QString text = QStringLiteral("%1x%2 %3/%4/%5/%6:")
                               .arg(page->width())
                               .arg(page->height())
                               .arg(page->topMargin())
                               .arg(page->bottomMargin())
                               .arg(page->leftMargin())
                               .arg(page->rightMargin());
        // The block count is not asked for: the loop ends at the first number for which the page
        // has no block.
        for (uint b = 1; const CTBlock *block = page->block(b); ++b) {
            const QRect r = block->documentRect();
            text += QStringLiteral(" %1,%2,%3,%4")
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height());
        }
        pages.append(text);
    }
    return pages;
}

// An action that changes nothing: it only fills the history.
class EmptyRecord : public CTUndoSubFrame
{
public:
    // Creating one is enough to add a step: the undo level test makes five with a bare new and
    // then finds five frames in the document's stack.
    EmptyRecord() : CTUndoSubFrame(true, "Step") { }
    void undo() override { }
    void redo() override { }
};

} // namespace

// Qt Test runs the private slots in the order they are declared here, with init() before and
// cleanup() after each test and each row of its data. A slot whose name ends in _data fills the
// table for the test of the same name, which reads its row with QFETCH.
class tst_DocLifeCycle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void newKeepsTheViewOfTheSameKind();
    void closeReturnsToNoDocument();
    void rejectedNewKeepsTheDocument();
    void saveAsCloseOpen();
    void saveWithoutNameAsks();
    void saveOverAnotherSaveAsks_data();
    void saveOverAnotherSaveAsks();
    void keysOnAnActiveBlockAfterSave_data();
    void keysOnAnActiveBlockAfterSave();
    void layoutTreeShowsTheSavedName();
    void fileToolButtonsRunTheCommands();
    void failedSaveKeepsTheDocumentModified_data();
    void failedSaveKeepsTheDocumentModified();
    void unwritableFolderOffersSaveAs_data();
    void unwritableFolderOffersSaveAs();
    void savePrompt_data();
    void savePrompt();
    void exitAsksFirst_data();
    void exitAsksFirst();
    void openRefusesWhatIsNoDocument_data();
    void openRefusesWhatIsNoDocument();
    void openErrorsFitTheScreen();
    void openTellsWhatIsNotAsWritten_data();
    void openTellsWhatIsNotAsWritten();
    void pictureNamedOutOfTheFolderIsKept_data();
    void pictureNamedOutOfTheFolderIsKept();
    void pictureTooLargeIsToldSo();
    void openShowsTheFileKind();
    void textSurvivesToolsThatRewriteLines_data();
    void textSurvivesToolsThatRewriteLines();
    void openTellsWhatItLeftOut();
    void savedNameReadsBackAsThePath();
    void savedBookOpensInItsSpreads();
    void openCutDocumentKeepsTheFile_data();
    void openCutDocumentKeepsTheFile();
    void saveAsAddsTheExtension_data();
    void saveAsAddsTheExtension();
    void saveAsOfAHiddenNameAsks_data();
    void saveAsOfAHiddenNameAsks();
    void fileDialogsStartInTheLastFolder();
    void printsEveryPageOnItsOwnSheet();
    void printsOntoTheRealPaper_data();
    void printsOntoTheRealPaper();
    void printCommandUsesTheDialog();
    void printToAFullDiskKeepsTheOldFile();
    void printedPageShowsNoScreenMarks_data();
    void printedPageShowsNoScreenMarks();
    void printedPageShowsWhatSticksOutOfIt();
    void printedPageShowsNoArtTextHandle();
    void pageSetupIsOneUndoStep_data();
    void pageSetupIsOneUndoStep();
    void firstKeystrokeModifies_data();
    void firstKeystrokeModifies();
    void preferencesUndoLevelReachesTheDocument_data();
    void preferencesUndoLevelReachesTheDocument();
    void unlinkModifies_data();
    void unlinkModifies();
    void typingAfterUnlinkingTheEditedColumn();
    void typingAfterTheEditedPageLeaves_data();
    void typingAfterTheEditedPageLeaves();

private:
    // File > New through the dialog hook; false when no document came of it.
    bool newDocument(CTParvane &window, int kind, int pages = 1);
    // A new one-page document whose first page's text is edited; null when that failed.
    CTWordProcessor *editNewDocument(CTParvane &window);
    // A new document holding an 8 x 6 red picture, saved; the picture's alias, empty when any
    // step failed.
    QString savePictureDocument(CTParvane &window, const QString &name);
    // File > Save As under the name in the test's folder, File > Close, File > Open of it.
    bool saveCloseAndOpen(CTParvane &window, const QString &name);
    // Named after the process, so it is the same folder for each window a test opens. It is there
    // while a document is open and gone after File > Close, which the tests use as a sign that a
    // document was really let go.
    QString tempFolder() const { return Paths::runFolder(QCoreApplication::applicationPid()); }
    QString file(const QString &name) const { return m_server.path(name); }
    // Hands over the messages and leaves the list empty, so a check sees those since the last
    // call; called without using the result, it drops what the setup of a test produced.
    QStringList messages() { return std::exchange(m_messages, {}); }

    // Holds the files the tests write and the data root with the DTD; it is made in initTestCase()
    // and stopped in cleanupTestCase().
    ServerFolder m_server;
    // The hooks read this when a dialog comes up, not when they are installed, so a test can
    // change an answer between two commands.
    Answers m_answers;
    // Messages with neither two nor three buttons, as "caption|text". A test that expects silence
    // compares this list with an empty one.
    QStringList m_messages;
    // Requests with three buttons, as "caption|text": the save prompt, and the question about a
    // hidden file name.
    QStringList m_prompts;
    // Requests with two buttons, as "caption|text|default button". The default is kept because a
    // question about replacing a file has to stand on No.
    QStringList m_questions;
    // The window titles of the dialogs that came up, in order; the count tells whether a command
    // got as far as its dialog.
    QStringList m_dialogs;
    // The folder each file dialog started in, "save:" or "open:" first.
    QStringList m_fileFolders;
};

void tst_DocLifeCycle::initTestCase()
{
    // A check that fails here makes Qt Test skip all the test functions, as none of them can run
    // without the folder.
    QVERIFY(m_server.setUp());
    // The folder has to exist before the link to the DTD can be made in it.
    QVERIFY(QDir().mkpath(m_server.dataRoot() + "/Parvane/etc"));
    // Opening a document checks it against this DTD, so without the link the tests that read files
    // would fail. QFile::link() also fails when the name is already taken.
    QVERIFY(QFile::link(QStringLiteral(PARVANE_SHIPPED_DTD), Paths::dtdFile()));
}

void tst_DocLifeCycle::init()
{
    // Runs before each data row too, so a name or a button set for one row does not answer the
    // dialogs of the next.
    m_answers = Answers();
    m_messages.clear();
    m_prompts.clear();
    m_questions.clear();
    m_dialogs.clear();
    m_fileFolders.clear();
    // A static call: what it resets belongs to no window and would otherwise outlast the test.
    CTNewFileDlg::resetRemembered();
    // Stands in for the message boxes. The number of buttons decides where a request is noted and
    // which answer it gets; the value returned is the index of the button pressed. So a save
    // prompt with m_answers.prompt at 2 is answered with Cancel.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        if (request.buttons.size() == 3) {
            m_prompts.append(request.caption + QLatin1Char('|') + request.text);
            return m_answers.prompt;
        }
        if (request.buttons.size() == 2) {
            // Gives, for example, "Warning|The file ...|default No". value() yields an empty text
            // for an index out of range, so a request without a default button ends in "|default
            // ".
            m_questions.append(request.caption + QLatin1Char('|') + request.text
                               + QStringLiteral("|default ")
                               + request.buttons.value(request.defaultButton));
            return m_answers.question;
        }
        // A plain message has nothing to choose: it is noted and its first button pressed.
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    // The starting folder is noted before the answer is given, so a cancelled dialog counts too.
    // Which of the two names is returned depends on the direction of the request.
    MessageBox::setFileHook([this](const MessageBox::FileRequest &request) {
        m_fileFolders.append((request.forSaving ? "save:" : "open:") + request.folder);
        return request.forSaving ? m_answers.saveName : m_answers.openName;
    });
    // Fills in the new-document dialog and presses OK on it without showing it. A dialog of
    // another class is rejected, which is why the tests for tables, printing, page setup and
    // preferences install a hook of their own.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        // Noted before the kind is looked at, so a dialog that is then cancelled counts as well.
        m_dialogs.append(dialog->windowTitle());
        auto *newFile = qobject_cast<CTNewFileDlg *>(dialog);
        if (!newFile || m_answers.kind == 0)
            return int(QDialog::Rejected);
        // The dialog counts its kinds from 0, the answers from 1 because 0 stands for Cancel
        // there.
        newFile->slotSetDocType(m_answers.kind - 1);
        spinBoxAt(newFile, QPoint(110, 260))->setValue(m_answers.pages);
        // The dialog was not started with exec(), so its OK slot is called directly and the result
        // it leaves is passed on as the hook's answer.
        newFile->slotOnOK();
        return newFile->result();
    });
}

void tst_DocLifeCycle::cleanup()
{
    // This also takes away a hook a test installed in place of those from init(). Such a hook may
    // refer to local variables of the test, which are gone by now.
    MessageBox::setMessageHook({});
    MessageBox::setFileHook({});
    MessageBox::setDialogHook({});
}

void tst_DocLifeCycle::cleanupTestCase() { QVERIFY(m_server.stopServer()); }

// Works through the whole command, so the save prompt comes up first when the open document is
// modified. Kind 0 cancels the dialog and gives false, the open document staying where it is.
bool tst_DocLifeCycle::newDocument(CTParvane &window, int kind, int pages)
{
    m_answers.kind = kind;
    m_answers.pages = pages;
    // This pointer is compared and not followed: the command may have deleted the document it
    // points to.
    const CTDocument *before = window.document();
    window.slotFileNew();
    return window.document() && window.document() != before;
}

QString tst_DocLifeCycle::savePictureDocument(CTParvane &window, const QString &name)
{
    if (!editNewDocument(window))
        return QString();
    // One plain colour, so that a single pixel of the picture read back is enough to recognise it.
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    CTPage *page = window.document()->page(1);
    CTObjectBlock *block = CTObjectBlock::createForImage(page, red, QPoint(100, 100));
    if (!block)
        return QString();
    page->insertBlock(block, true);
    // The document has a file of its own once this returns an alias. Tests look the alias up in
    // the bytes of that file to find or change the picture.
    return window.saveDocument(name) ? block->picture()->aliasName() : QString();
}

CTWordProcessor *tst_DocLifeCycle::editNewDocument(CTParvane &window)
{
    if (!newDocument(window, 1))
        return nullptr;
    // Making the default block active is what starts the editing; the check below makes sure the
    // word processor of this document took it up.
    window.documentView()->setActiveBlock(window.document()->page(1)->defaultBlock());
    CTWordProcessor *wp = CTWordProcessor::of(window.document());
    return wp && wp->isActive() ? wp : nullptr;
}

// Close runs before Open, so a document present at the end can have come only from the file. The
// default answer No to the save prompt keeps Close from stopping when the save did not work.
bool tst_DocLifeCycle::saveCloseAndOpen(CTParvane &window, const QString &name)
{
    m_answers.saveName = file(name);
    window.slotFileSaveAs();
    window.slotFileClose();
    m_answers.openName = m_answers.saveName;
    window.slotFileOpen();
    return window.document() != nullptr;
}

void tst_DocLifeCycle::newKeepsTheViewOfTheSameKind()
{
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, 1));
    // Kept to show below that a second document of the same kind gets this very view and not a new
    // one.
    CTDocumentView *view = window.documentView();
    QVERIFY(qobject_cast<CTTextDocView *>(view));
    QCOMPARE(window.parvaneView()->view(), view);
    QCOMPARE(window.parvaneView()->placeholder(), nullptr);
    QCOMPARE(view->document(), window.document());
    // A document that was never saved has a number for a name in place of a path.
    QCOMPARE(window.windowTitle(), QStringLiteral("Document 1"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Created new file"));
    QVERIFY(QFileInfo(tempFolder()).isDir());
    QVERIFY(!window.saveButton()->isEnabled());
    QVERIFY(!window.document()->isModified());

    // The first document was not modified, so it has to go without a prompt; the check on
    // m_prompts at the end covers each change of document in this test.
    QVERIFY(newDocument(window, 1, 3));
    QCOMPARE(window.documentView(), view);
    QCOMPARE(view->document(), window.document());
    QCOMPARE(window.document()->pageCount(), 3);

    // A book is shown a spread at a time, in a view of its own; the layout tree keeps its width
    // when the view is replaced.
    const int treeWidth = window.parvaneView()->layoutTree()->width();
    QVERIFY(newDocument(window, 2));
    QVERIFY(qobject_cast<CTBookView *>(window.documentView()));
    QVERIFY(newDocument(window, 3));
    QVERIFY(qobject_cast<CTNewsPaperView *>(window.documentView()));
    QCOMPARE(window.documentView()->document(), window.document());
    QCOMPARE(window.parvaneView()->layoutTree()->width(), treeWidth);
    // The window is 800 wide. With more than 500 left for the view, the layout tree beside it has
    // not grown while the views were exchanged.
    QVERIFY(window.documentView()->width() > 500);
    QCOMPARE(m_prompts, QStringList());
    QCOMPARE(messages(), QStringList());
}

void tst_DocLifeCycle::closeReturnsToNoDocument()
{
    CTParvane window;
    // Without a document the command does nothing, so the status bar still says "Ready." and not
    // "File closed".
    window.slotFileClose();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready."));
    QCOMPARE(window.windowTitle(), QStringLiteral("Parvane"));

    QVERIFY(newDocument(window, 1));
    // Makes sure there is an object bar before the close; otherwise the check that it is gone
    // afterwards would prove nothing.
    window.updateObjectBar();
    QVERIFY(window.getObjectBar(false, false));
    window.slotFileClose();
    QCOMPARE(window.document(), nullptr);
    QCOMPARE(window.documentView(), nullptr);
    QCOMPARE(window.mainBar(), nullptr);
    QCOMPARE(window.objectBar(), nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("Parvane"));
    QVERIFY(window.parvaneView()->placeholder());
    QCOMPARE(window.parvaneView()->view(), nullptr);
    // The folder belongs to the open document and has to go with it, or closed documents would
    // leave files behind.
    QVERIFY(!QFileInfo::exists(tempFolder()));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File closed"));

    // Nothing more to close: no message, no change.
    window.statusBar()->showMessage(QStringLiteral("before"));
    window.slotFileClose();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("before"));
    QCOMPARE(m_prompts, QStringList());
    QCOMPARE(messages(), QStringList());
}

void tst_DocLifeCycle::rejectedNewKeepsTheDocument()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1, 2));
    const CTDocument *document = window.document();
    // Kind 0 makes the hook reject the dialog. The document here has not been changed, so no save
    // prompt stands between the command and that dialog.
    QVERIFY(!newDocument(window, 0));
    QCOMPARE(window.document(), document);
    QCOMPARE(window.documentView()->document(), document);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Creating a new file aborted"));
}

void tst_DocLifeCycle::saveAsCloseOpen()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1, 3));
    // Page 2 gets margins of its own and page 3 a block, so a file that mixed up or levelled the
    // pages would show in the comparison.
    window.document()->page(2)->setMargins(40, 50, 60, 70);
    drawTextBlock(window.document()->page(3), QRect(20, 30, 200, 100));
    QVERIFY(window.saveButton()->isEnabled());
    // Taken before the save, to compare with the document that is read back.
    const QStringList pages = pagesOf(*window.document());
    QCOMPARE(pages.size(), 3);

    m_answers.saveName = file(QStringLiteral("letter.pvd"));
    window.slotFileSaveAs();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(window.fileName(), m_answers.saveName);
    QCOMPARE(window.windowTitle(), m_answers.saveName);
    QVERIFY(!window.document()->isModified());
    QVERIFY(!window.saveButton()->isEnabled());
    QVERIFY(QFileInfo::exists(m_answers.saveName));

    window.slotFileClose();
    // A document just saved has nothing to lose, so closing it must not ask.
    QCOMPARE(m_prompts, QStringList());
    m_answers.openName = m_answers.saveName;
    window.slotFileOpen();
    QCOMPARE(messages(), QStringList());
    QVERIFY(window.document());
    QCOMPARE(pagesOf(*window.document()), pages);
    QCOMPARE(window.windowTitle(), m_answers.saveName);
    // The window takes over the name it opened, which is what lets the plain Save further down
    // write without a dialog.
    QCOMPARE(window.fileName(), m_answers.saveName);
    QVERIFY(!window.document()->isModified());
    QCOMPARE(window.documentView()->document(), window.document());
    QVERIFY(QFileInfo(tempFolder()).isDir());

    // Save writes where the document came from, without asking.
    window.document()->page(1)->setMargins(30, -1, -1, -1);
    // Were Save to ask for a name now, the empty answer would cancel it, and the document would
    // still be modified at the next check.
    m_answers.saveName.clear();
    window.slotFileSave();
    QVERIFY(!window.document()->isModified());
    window.slotFileClose();
    window.slotFileOpen();
    // 30 was set after the first save, so it can have come only from the file the plain Save
    // wrote.
    QCOMPARE(window.document()->page(1)->topMargin(), 30);
}

void tst_DocLifeCycle::saveWithoutNameAsks()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    window.document()->page(1)->setMargins(30, -1, -1, -1);
    // Cancelled: nothing written, still modified.
    window.slotFileSave();
    QVERIFY(window.document()->isModified());
    // The cancelled save must not leave a name behind either, or the next Save would write without
    // asking.
    QCOMPARE(window.fileName(), QString());
    // The same command again, this time with an answer: the document takes the name and counts as
    // saved.
    m_answers.saveName = file(QStringLiteral("asked.pvd"));
    window.slotFileSave();
    QVERIFY(!window.document()->isModified());
    QCOMPARE(window.fileName(), m_answers.saveName);
}

void tst_DocLifeCycle::saveOverAnotherSaveAsks_data()
{
    QTest::addColumn<QString>("other"); // what another program did to the file
    QTest::addColumn<bool>("saveAs"); // Save As onto the same file instead of Save
    QTest::addColumn<int>("answer"); // Yes 0, No 1
    // Nobody touched the file, so there is nothing to ask and the answer in this row is not used.
    QTest::newRow("nobody else saved") << "" << false << 1;
    QTest::newRow("replaced, No") << "replaced" << false << 1;
    // With Yes the other program's file is given up, and the window goes on as after any other
    // save.
    QTest::newRow("replaced, Yes") << "replaced" << false << 0;
    // Here the file keeps its identity and only its contents change, where the rows around it put
    // a new file under the same name.
    QTest::newRow("rewritten in place, No") << "in place" << false << 1;
    QTest::newRow("replaced, Save As onto it, No") << "replaced" << true << 1;
    QTest::newRow("replaced, Save As onto it, Yes") << "replaced" << true << 0;
}

// Two programs on one file: the later save asks before it replaces what the other saved, and
// No keeps both the other's file and this document's changes.
void tst_DocLifeCycle::saveOverAnotherSaveAsks()
{
    QFETCH(QString, other);
    QFETCH(bool, saveAs);
    QFETCH(int, answer);
    const QString shared = file(QStringLiteral("shared.pvd"));
    // The rows share one file name; each of them starts without the file of the row before.
    QFile::remove(shared);
    {
        // This window is gone before the second one opens the file, so nothing but the file itself
        // passes from one to the other.
        CTParvane first;
        QVERIFY(newDocument(first, 1, 2));
        m_answers.saveName = shared;
        first.slotFileSaveAs();
        QVERIFY(QFileInfo::exists(shared));
    }
    CTParvane window;
    m_answers.openName = shared;
    window.slotFileOpen();
    QCOMPARE(window.fileName(), shared);

    const QByteArray theirs = "<?xml version=\"1.0\"?>\n<!-- saved by another program -->\n";
    if (other == QLatin1String("replaced")) {
        // QSaveFile writes a temporary file and renames it over the target on commit(): the name
        // then belongs to a different file, as it does after a save by many editors.
        QSaveFile replaced(shared);
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(theirs);
        QVERIFY(replaced.commit());
    } else if (other == QLatin1String("in place")) {
        QFile inPlace(shared);
        // Truncates and rewrites the existing file. It is closed at the end of this branch, so the
        // bytes are on disk before the window saves.
        QVERIFY(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
        inPlace.write(theirs);
    }

    // Gives the window a change of its own to lose or to keep.
    window.document()->page(1)->setMargins(30, -1, -1, -1);
    m_answers.question = answer;
    m_answers.saveName = shared;
    if (saveAs)
        window.slotFileSaveAs();
    else
        window.slotFileSave();
    // Reads the file anew at each call, since the tests below compare what is on disk at that
    // moment; an unreadable file gives no bytes.
    const auto onDisk = [&shared] {
        QFile in(shared);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    if (other.isEmpty()) {
        QCOMPARE(m_questions, QStringList());
    } else {
        QCOMPARE(m_questions.size(), 1);
        // Taken out of the list, which is then empty, so that the check after the last save sees a
        // new question and not this one.
        const QString asked = m_questions.takeFirst();
        QVERIFY2(asked.startsWith(QStringLiteral("Warning|The file ") + shared + QLatin1Char(' ')),
                 qPrintable(asked));
        QVERIFY2(asked.endsWith(QStringLiteral("|default No")), qPrintable(asked));
    }
    QCOMPARE(messages(), QStringList());
    // Answered with No: the other program's bytes stand, and the window keeps its file name, its
    // changes and an enabled Save button, so the user can still save them elsewhere.
    if (!other.isEmpty() && answer == 1) {
        QCOMPARE(onDisk(), theirs);
        QVERIFY(window.document()->isModified());
        QVERIFY(window.saveButton()->isEnabled());
        QCOMPARE(window.fileName(), shared);
        return;
    }
    QVERIFY(onDisk() != theirs);
    QVERIFY(!window.document()->isModified());
    // What this window wrote is its own: the next save asks nothing.
    window.document()->page(1)->setMargins(40, -1, -1, -1);
    window.slotFileSave();
    // Had the window gone on comparing with the state of the file at opening, it would take its
    // own first save for somebody else's and ask here.
    QCOMPARE(m_questions, QStringList());
    QVERIFY(!window.document()->isModified());
}

void tst_DocLifeCycle::keysOnAnActiveBlockAfterSave_data()
{
    // The three rows differ in which block gets the keys: two kinds of object, which handle keys
    // in code of their own, and the default text block.
    QTest::addColumn<int>("held"); // CTObjectBlock's held kind, or 0 for a text block
    QTest::newRow("art text") << int(CTObjectBlock::ArtText);
    QTest::newRow("chart") << int(CTObjectBlock::Chart);
    QTest::newRow("text block") << 0;
}

// Ctrl+S typed on the view saves, and the keys' releases reaching the active block afterwards
// change nothing: the document stays unmodified until the next change.
void tst_DocLifeCycle::keysOnAnActiveBlockAfterSave()
{
    QFETCH(int, held);
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, 1));
    CTPage *page = window.document()->page(1);
    CTBlock *active = page->defaultBlock();
    if (held != 0) {
        // The frame spans 100, 100 to 300, 200. The page gets the block with insertBlock() before
        // anything is put into it.
        auto *block = new CTObjectBlock(
                std::make_unique<CTShape>(QPoint(100, 100), QPoint(300, 200), true), page, 0);
        page->insertBlock(block, true);
        if (held == CTObjectBlock::Chart) {
            block->insertChart(new CTChartObject(block), false);
        } else {
            // The art text needs its words, a font file and the outline of its block to be drawn;
            // the outline comes last, from the block that now holds it.
            auto *art = new CTArtText(block);
            art->text = QStringLiteral("ArtText");
            art->fontFile = QStringLiteral(SYSTEM_TTF);
            block->insertArtText(art, false);
            art->outline = block->outline();
        }
        // Makes sure the row tests the kind it is named after.
        QCOMPARE(block->heldKind(), held);
        active = block;
    }
    m_answers.saveName = file(QStringLiteral("active.pvd"));
    window.slotFileSaveAs();
    CTDocumentView *view = window.documentView();
    // The block becomes active after the first save, so the key below meets a document that has a
    // file name and no changes.
    view->setActiveBlock(active);
    window.activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so the key would go
    // nowhere if sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();

    // The press sets off the save. The releases of S and of Ctrl follow and go to the view with
    // the active block, which must not take them for input.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File saved"));
    QVERIFY(!window.document()->isModified());
    QVERIFY(!window.saveButton()->isEnabled());
    window.slotFileClose();
    // If a key release had marked the document as modified after the save, closing would ask here.
    QCOMPARE(m_prompts, QStringList());
}

void tst_DocLifeCycle::layoutTreeShowsTheSavedName()
{
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CTParvane::setInstance(&window); // as main() does: the tree shows its document
    // Declared after the window, so it runs before the window is destroyed and the global pointer
    // is not left pointing at it.
    const auto noInstance = qScopeGuard([] { CTParvane::setInstance(nullptr); });
    QVERIFY(newDocument(window, 1, 2));
    CTDocLayout *tree = window.parvaneView()->layoutTree();
    // The tree reached through the global function has to be the one of this window, as
    // setInstance() was called above.
    QCOMPARE(tree, CTDocLayout::getDocLayout());
    QVERIFY(tree->topLevelItem(0));
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Document 1"));
    // Two names in turn: the first replaces "Document 1", the second replaces a name that came
    // from a file.
    for (const QString &name : {QStringLiteral("letter.pvd"), QStringLiteral("memo.pvd")}) {
        m_answers.saveName = file(name);
        window.slotFileSaveAs();
        QCOMPARE(window.windowTitle(), m_answers.saveName);
        // The tree shows "letter" for "letter.pvd", while the window title has the whole path.
        QCOMPARE(tree->topLevelItem(0)->text(0), QFileInfo(name).completeBaseName());
        // On screen as a tree built afresh shows it.
        const QImage shown = tree->grab().toImage();
        // Forces the tree to be built again. A picture that changes now means the saved name was
        // stored in the item, but the tree on screen had not been brought up to date.
        tree->slotDocumentChanged(CTDocument::SectionsChanged);
        QCOMPARE(tree->grab().toImage(), shown);
    }
}

// Looks a button of the file tool bar up by its visible text, so a changed label has to be changed
// in the tests too. Gives null when no button bears the text.
static QToolButton *toolButton(const CTParvane &window, const QString &text)
{
    const QList<QToolButton *> buttons = window.fileToolBar()->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void tst_DocLifeCycle::fileToolButtonsRunTheCommands()
{
    CTParvane window;
    window.show();
    // The dialog hook answers with the defaults: a text document of one page.
    QTest::mouseClick(toolButton(window, QStringLiteral("New File")), Qt::LeftButton);
    QVERIFY(window.document());
    // A change is needed first, as the Save button is disabled without one and a click on a
    // disabled button does nothing.
    window.document()->page(1)->setMargins(30, -1, -1, -1);
    m_answers.saveName = file(QStringLiteral("button.pvd"));
    // The document has no name yet, so the button leads on to the file dialog, which answers with
    // button.pvd.
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(m_answers.saveName));
    QVERIFY(!window.saveButton()->isEnabled());
    window.slotFileClose();
    m_answers.openName = m_answers.saveName;
    QTest::mouseClick(toolButton(window, QStringLiteral("Open File")), Qt::LeftButton);
    QCOMPARE(window.fileName(), m_answers.saveName);
    QCOMPARE(window.document()->page(1)->topMargin(), 30);
}

void tst_DocLifeCycle::failedSaveKeepsTheDocumentModified_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << "missing/doc.pvd";
    // Here a part of the path exists but is no folder, which fails in another way than a part that
    // is missing.
    QTest::newRow("folder is a file") << "plainfile/doc.pvd";
}

void tst_DocLifeCycle::failedSaveKeepsTheDocumentModified()
{
    QFETCH(QString, target);
    // The file that stands where the second row wants a folder. Both rows make it; the first one
    // has no use for it.
    QFile plain(file(QStringLiteral("plainfile")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    CTParvane window;
    QVERIFY(newDocument(window, 1, 3));
    // Takes the document from 3 pages to 4, which is checked again after the failed save.
    window.document()->insertPages(3, 1);
    QVERIFY(window.document()->isModified());
    m_answers.saveName = file(target);
    window.slotFileSaveAs();
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    // The message has to say three things: that it is an error, which file it was about and, after
    // a blank line, the reason.
    QVERIFY2(shown.first().startsWith(QStringLiteral("Error|")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(m_answers.saveName), qPrintable(shown.first()));
    // and why
    QVERIFY2(!shown.first().section(QStringLiteral("\n\n"), 1).trimmed().isEmpty(),
             qPrintable(shown.first()));
    QVERIFY(window.document()->isModified());
    QVERIFY(window.saveButton()->isEnabled());
    // The new name may be taken over only once the file is written. Until then the name, the title
    // and the empty file name stay as they were.
    QCOMPARE(window.document()->docName(), QStringLiteral("Document 1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Document 1"));
    QCOMPARE(window.fileName(), QString());
    QCOMPARE(window.document()->pageCount(), 4);
    QVERIFY(!QFileInfo::exists(m_answers.saveName));
}

void tst_DocLifeCycle::unwritableFolderOffersSaveAs_data()
{
    // Answer 0 is "Save As..." here and 1 is "Cancel". nameGiven tells whether the file dialog
    // that follows gets a name or is cancelled.
    QTest::addColumn<bool>("lockFile"); // the file read-only, else its folder
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("nameGiven");
    QTest::newRow("Save As...") << false << true << 0 << true;
    QTest::newRow("Cancel") << false << true << 1 << false;
    QTest::newRow("Save As..., then no name") << false << true << 0 << false;
    // Not modified before the save, so not after it either: only a file written is a save.
    QTest::newRow("unmodified, Save As..., then no name") << false << false << 0 << false;
    // Saved elsewhere though nothing was changed: the document moves to the new name all the same.
    QTest::newRow("unmodified, Save As...") << false << false << 0 << true;
    QTest::newRow("read-only file, Save As...") << true << true << 0 << true;
    QTest::newRow("read-only file, Cancel") << true << true << 1 << false;
}

// The file itself may be written, its folder not: the save, written aside and renamed, fails;
// or the file is read-only. Either way another name is offered. Permissions do not stop root,
// so the test needs another user (tests/app/CMakeLists.txt runs it as one when the suite runs
// as root).
void tst_DocLifeCycle::unwritableFolderOffersSaveAs()
{
    if (::geteuid() == 0)
        QSKIP("Permissions do not stop root from writing the folder.");
    QFETCH(bool, lockFile);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, nameGiven);
    const QString folder = file(QStringLiteral("locked"));
    const QString locked = file(QStringLiteral("locked/doc.pvd"));
    const QString elsewhere = file(QStringLiteral("elsewhere.pvd"));
    // Its presence at the end shows whether this row saved, so a file from an earlier row has to
    // go.
    QFile::remove(elsewhere);
    QVERIFY(QDir().mkpath(folder));
    CTParvane window;
    QVERIFY(newDocument(window, 1, 3));
    // The first save runs while the folder still allows it; the document needs this file before
    // the place is locked.
    m_answers.saveName = locked;
    window.slotFileSaveAs();
    QCOMPARE(window.fileName(), locked);
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString lockedPath = lockFile ? locked : folder;
    // The owner keeps the right to read and to enter, so the file can still be found and looked
    // at, but nothing can be created, renamed or written there.
    QVERIFY(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ExeOwner));
    // Runs even when a check fails. A folder left locked would stop the following rows from saving
    // into it.
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(lockedPath, all); });
    // Shows that the lock hit what the row means: with the folder locked the file itself still
    // counts as writable, with the file locked it does not.
    QCOMPARE(QFileInfo(locked).isWritable(), !lockFile);

    if (modified)
        window.document()->insertPages(3, 1);
    QCOMPARE(window.document()->isModified(), modified);
    // Drops what the setup may have asked, so the comparison below holds just the question of the
    // save under test.
    m_questions.clear();
    m_answers.question = answer;
    m_answers.saveName = nameGiven ? elsewhere : QString();
    window.slotFileSave();
    // The user is told which of the two cases it is. The text for the folder has to explain
    // itself, because the file looks writable and the save fails nonetheless.
    const QString reason = lockFile
            ? QStringLiteral("The file is read-only.")
            : QStringLiteral("The folder %1 cannot be written. The file itself may be, but a save "
                             "writes a new file beside it and puts that in its place, so that a "
                             "failed save never leaves half a document: the folder must allow "
                             "that.")
                      .arg(folder);
    QCOMPARE(m_questions,
             QStringList {QStringLiteral("Error|Can not save the file %1:\n\n%2\n\nDo you want "
                                         "to save the document under another name?|default Save "
                                         "As...")
                                  .arg(locked, reason)});
    QCOMPARE(messages(), QStringList());
    // It takes both the agreement to another name and a name. In the row "Save As..., then no
    // name" the answer is 0 but nameGiven is false: nothing is saved, the document stays modified
    // and keeps the locked file as its own.
    const bool saved = answer == 0 && nameGiven;
    // A save clears the modified state; a save that did not happen neither clears it nor sets it.
    QCOMPARE(window.document()->isModified(), modified && !saved);
    QCOMPARE(window.fileName(), saved ? elsewhere : locked);
    QCOMPARE(QFileInfo::exists(elsewhere), saved);
    // A save that came to nothing leaves the status bar at "Ready.", so the user is not told of a
    // save.
    QCOMPARE(window.statusBar()->currentMessage(),
             saved ? QStringLiteral("File saved") : QStringLiteral("Ready."));
    QCOMPARE(window.document()->pageCount(), modified ? 4 : 3);
}

// File > New and File > Close with a modified document.
void tst_DocLifeCycle::savePrompt_data()
{
    // goesOn tells whether the command may carry on and let the old document go; saved tells
    // whether yes.pvd is there afterwards.
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    QTest::newRow("New, Yes") << false << 0 << "yes.pvd" << true << true;
    QTest::newRow("New, No") << false << 1 << "" << true << false;
    QTest::newRow("New, Cancel") << false << 2 << "" << false << false;
    // The document must not go when it could not be saved.
    QTest::newRow("New, Yes, save cancelled") << false << 0 << "" << false << false;
    QTest::newRow("New, Yes, save fails") << false << 0 << "missing/x.pvd" << false << false;
    QTest::newRow("Close, Yes") << true << 0 << "yes.pvd" << true << true;
    QTest::newRow("Close, No") << true << 1 << "" << true << false;
    QTest::newRow("Close, Cancel") << true << 2 << "" << false << false;
}

void tst_DocLifeCycle::savePrompt()
{
    QFETCH(bool, close);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    // The rows with Yes write this file, and the others check that it is missing.
    QFile::remove(file(QStringLiteral("yes.pvd")));
    CTParvane window;
    QVERIFY(newDocument(window, 1, 2));
    CTDocument *document = window.document();
    document->page(1)->setMargins(30, -1, -1, -1);
    // Making the document brought up one dialog already. After this the list counts those of the
    // command under test.
    m_dialogs.clear();
    m_answers.prompt = answer;
    m_answers.saveName = saveTo.isEmpty() ? QString() : file(saveTo);
    if (close)
        window.slotFileClose();
    else
        window.slotFileNew();
    // The text begins with a blank after the separator; it is compared exactly as the program
    // shows it.
    QCOMPARE(m_prompts,
             QStringList({"Warning| The document was modified, do you want to save it?"}));
    QCOMPARE(QFileInfo::exists(file(QStringLiteral("yes.pvd"))), saved);
    // The new-document dialog comes after the prompt, and only when the prompt let the command go
    // on: one dialog then, none otherwise.
    if (!close)
        QCOMPARE(m_dialogs.size(), goesOn ? 1 : 0);
    if (goesOn) {
        // After Close there is no document, after New a different one; either way the old one is
        // gone.
        QVERIFY(window.document() != document || !window.document());
    } else {
        // Whatever stopped the command, the document has to be the same one, still modified and
        // with its temporary folder in place.
        QCOMPARE(window.document(), document);
        QVERIFY(document->isModified());
        QVERIFY(QFileInfo(tempFolder()).isDir());
    }
}

void tst_DocLifeCycle::exitAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No") << 1 << true;
    QTest::newRow("Cancel") << 2 << false;
}

void tst_DocLifeCycle::exitAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    CTParvane window;
    window.show();
    QVERIFY(newDocument(window, 1));
    window.document()->page(1)->setMargins(30, -1, -1, -1);
    m_answers.prompt = answer;
    // close() tells whether the window accepted the close event. With Cancel it has to refuse, and
    // the window stays visible.
    QVERIFY(window.close() == closes);
    QCOMPARE(m_prompts.size(), 1);
    QCOMPARE(window.isVisible(), !closes);
    // Closing the window lets the document go as File > Close does, and takes the temporary folder
    // with it.
    QCOMPARE(QFileInfo(tempFolder()).isDir(), !closes);
    // The settings are written when the window really closes, not when the user backs out.
    QCOMPARE(QFileInfo::exists(Paths::userSettingsFile()), closes);
    // A settings file left here could be read by a later test; the one on the undo level expects
    // to start from 10.
    QFile::remove(Paths::userSettingsFile());
}

void tst_DocLifeCycle::openRefusesWhatIsNoDocument_data()
{
    // The test writes the file from the first column that applies. With neither contents nor
    // elements nor a folder there is no regular file, and the text expected in "why" then picks
    // the pipe or the device.
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<QStringList>("elements"); // behind the prologue, when not empty
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("why"); // what the message says, when it matters
    // An opening tag with its attributes filled in, so that the rows built on it are refused for
    // what follows it: an unknown element in one, no page in the other.
    const QString document = QStringLiteral(
            "<Document DocType=\"1\" DocName=\"x\" Column=\"1\" Row=\"1\" Arrange=\"0\" "
            "BorderColor=\"#000000\" BackgroundColor=\"#ffffff\" BackgroundColorType=\"0\" "
            "BlockCount=\"0\">");
    QTest::newRow("missing") << QByteArray() << QStringList() << false << "";
    QTest::newRow("folder") << QByteArray() << QStringList() << true << "It is a folder.";
    // An empty QByteArray that is not null: a file without bytes is written here, where the row
    // "missing" writes none.
    QTest::newRow("empty") << QByteArray("") << QStringList() << false << "";
    QTest::newRow("plain text") << QByteArray("Dear reader,\nhello.\n") << QStringList() << false
                                << "";
    QTest::newRow("fails the DTD")
            << QByteArray() << QStringList({document, "<Unknown/>", "</Document>"}) << false << "";
    QTest::newRow("no pages") << QByteArray() << QStringList({document, "</Document>"}) << false
                              << "";
    // Refused at once: opening it would wait for a writer that never comes.
    QTest::newRow("named pipe") << QByteArray() << QStringList() << false
                                << "It is a named pipe, not a document file.";
    QTest::newRow("device") << QByteArray() << QStringList() << false
                            << "It is a device, not a document file.";
    // A picture parsed as XML gives an error for nearly every line of it.
    QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<Page>", 22)
                                 << QStringList() << false
                                 << "It is a PNG picture, not a document.";
}

// The errors are shown and the document in the window stays as it was, unasked.
void tst_DocLifeCycle::openRefusesWhatIsNoDocument()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, elements);
    QFETCH(bool, folder);
    QFETCH(QString, why);
    // Each row has a file name of its own, so the pipe or folder of one row does not get in the
    // way of another.
    QString name = file(QStringLiteral("bad-%1").arg(QTest::currentDataTag()));
    if (why.contains(QLatin1String("pipe"))) {
        QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
    } else if (why.contains(QLatin1String("device"))) {
        // Reading this device gives zero bytes without end, so a program that tried to read it
        // whole would not come back.
        name = QStringLiteral("/dev/zero");
    } else if (folder) {
        QVERIFY(QDir().mkpath(name));
    } else if (!elements.isEmpty()) {
        QVERIFY(writeDocumentFile(name, elements));
    } else if (!contents.isNull()) {
        QFile bad(name);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(contents);
    }
    CTParvane window;
    QVERIFY(newDocument(window, 1, 2));
    CTDocument *document = window.document();
    // The open document has a change to lose. No prompt may come up about it, because the new file
    // is refused before the old document is in question.
    document->page(1)->setMargins(30, -1, -1, -1);
    m_answers.openName = name;
    window.slotFileOpen();
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    // The message names the file in its first part; the reason follows after a blank line and is
    // compared where the row gives one.
    QVERIFY2(shown.first().startsWith(QStringLiteral("Error|Can not open the file ") + name),
             qPrintable(shown.first()));
    if (!why.isEmpty())
        QCOMPARE(shown.first().section(QStringLiteral("\n\n"), 1), why);
    QCOMPARE(m_prompts, QStringList());
    QCOMPARE(window.document(), document);
    // The view must not have been turned to a half-read document either.
    QCOMPARE(window.documentView()->document(), document);
    QCOMPARE(document->pageCount(), 2);
    QVERIFY(document->isModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Document 1"));
}

void tst_DocLifeCycle::openTellsWhatIsNotAsWritten_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("pictureFormat");
    // %1 the file, %2 the picture's alias; empty: nothing is told.
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("same"); // saved again, it gives the bytes first written
    // The beginning shared by the rows that tell of a foreign encoding.
    const QString notAsWritten
            = QStringLiteral("Warning|The file %1 is not as this program writes it.\n\n");
    QTest::newRow("as written") << QString() << QByteArray("BMP") << QString() << true;
    QTest::newRow("text in UTF-8") << QStringLiteral("utf-8") << QByteArray("BMP")
                                   << notAsWritten
                    + QStringLiteral("Its text is in UTF-8, not in ISO 8859-1: each character "
                                     "beyond ASCII is shown as two or more others.")
                                   << false;
    // The file is as written: what the user learns is which picture stays empty, and why.
    QTest::newRow("picture signature lost")
            << QStringLiteral("first picture line") << QByteArray("BMP")
            << QStringLiteral("Warning|The file %1 holds a picture that could not be read; its "
                              "frame stays empty:\n\n%2: it is in no picture format the "
                              "program reads.")
            << false;
    // The first data line, which holds the PNG signature, is left alone here. The format is still
    // recognised, and it is the data behind it that fails.
    QTest::newRow("picture data damaged")
            << QStringLiteral("later picture lines") << QByteArray("PNG")
            << QStringLiteral("Warning|The file %1 holds a picture that could not be read; its "
                              "frame stays empty:\n\n%2: its PNG data is damaged.")
            << false;
    // Changed by a tool that keeps what the text says: it reads as written.
    QTest::newRow("without the first line feed")
            << QStringLiteral("no first line feed") << QByteArray("BMP") << QString() << true;
    QTest::newRow("three blank lines on top")
            << QStringLiteral("blank lines on top") << QByteArray("BMP") << QString() << true;
    QTest::newRow("CR line ends") << QStringLiteral("cr") << QByteArray("BMP") << QString() << true;
    QTest::newRow("CR LF line ends")
            << QStringLiteral("cr lf") << QByteArray("BMP") << QString() << true;
    // A byte order mark in front is a matter of how the text is stored and not of what it says, so
    // nothing is told.
    QTest::newRow("UTF-8 mark") << QStringLiteral("utf-8 mark") << QByteArray("BMP") << QString()
                                << true;
    QTest::newRow("UTF-16") << QStringLiteral("utf-16") << QByteArray("BMP") << QString() << true;
    QTest::newRow("UTF-16 big-endian, CR LF")
            << QStringLiteral("utf-16 big-endian cr lf") << QByteArray("BMP") << QString() << true;
    QTest::newRow("UTF-16 beyond ISO 8859-1")
            << QStringLiteral("utf-16 beyond") << QByteArray("BMP")
            << notAsWritten
                    + QStringLiteral("Its text is in UTF-16 and holds 1 character beyond ISO "
                                     "8859-1: it is shown as \"?\".")
            << false;
}

// A file another program wrote or damaged opens with what could be read, and the user is told
// once what is not as it was written, and which pictures could not be read.
void tst_DocLifeCycle::openTellsWhatIsNotAsWritten()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, pictureFormat);
    QFETCH(QString, told);
    CTParvane window;
    CTWordProcessor *wp = editNewDocument(window);
    QVERIFY(wp);
    // Two characters beyond ASCII that ISO 8859-1 has in one byte each. They make the change of
    // encoding visible in the bytes.
    wp->pastePlainText(QStringLiteral("caf\u00e9 \u00df."));
    CTPage *page = window.document()->page(1);
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString source = file(QStringLiteral("red.") + QString::fromLatin1(pictureFormat));
    QVERIFY(red.save(source, pictureFormat.constData()));
    // Loaded from a real file, so the document carries the picture in the format of the row, and
    // the damage hits BMP or PNG data as meant.
    CTPixmap *held = CTPixmap::createFromFile(source, true);
    QVERIFY(held && held->isDecoded());
    const QString alias = held->aliasName();
    // The corners 100 and 139 both count, which makes a frame of 40 by 40, the size of the
    // picture.
    auto picture = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(139, 139), true), page, 0);
    picture->insertImage(held, true);
    // release() hands the block over to the page; the unique_ptr must not delete it afterwards.
    page->insertBlock(picture.release(), true);
    const QString name = file(QStringLiteral("notes-%1.pvd").arg(QTest::currentDataTag()));
    QVERIFY(window.saveDocument(name));

    // The untouched bytes are kept for the comparison with the copy saved at the end.
    const QByteArray written = fileBytes(name);
    QByteArray bytes = written;
    // QStringEncoder writes no byte order mark unless told to, so the cases below add one where
    // they want it.
    const auto utf16 = [](const QString &text, QStringEncoder::Encoding encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder.encode(text));
    };
    if (change == QLatin1String("utf-8")) {
        // Read as ISO 8859-1 each byte is one character, so this turns the one byte of an accented
        // letter into two and leaves ASCII as it is.
        bytes = QString::fromLatin1(bytes).toUtf8();
    } else if (change == QLatin1String("no first line feed")) {
        // Takes away the first byte of the file, the line feed it begins with.
        bytes.remove(0, 1);
    } else if (change == QLatin1String("blank lines on top")) {
        bytes.prepend("\n\n\n");
    } else if (change == QLatin1String("cr")) {
        bytes.replace('\n', '\r');
    } else if (change == QLatin1String("cr lf")) {
        bytes.replace("\n", "\r\n");
    } else if (change == QLatin1String("utf-8 mark")) {
        bytes.prepend("\xEF\xBB\xBF");
    } else if (change == QLatin1String("utf-16")) {
        // FF FE is the mark of little-endian UTF-16.
        bytes = "\xFF\xFE" + utf16(QString::fromLatin1(bytes), QStringEncoder::Utf16LE);
    } else if (change == QLatin1String("utf-16 big-endian cr lf")) {
        // This text gets no mark, so the reader has to tell the byte order from the text itself.
        bytes = utf16(QString::fromLatin1(bytes.replace("\n", "\r\n")), QStringEncoder::Utf16BE);
    } else if (change == QLatin1String("utf-16 beyond")) {
        QString text = QString::fromLatin1(bytes);
        // The accented e becomes the euro sign, which UTF-16 can hold and ISO 8859-1 cannot. It
        // stands once in the text, hence the "1 character" in the message.
        text.replace(QChar(0xe9), QChar(0x20ac));
        bytes = "\xFF\xFE" + utf16(text, QStringEncoder::Utf16LE);
    } else if (!change.isEmpty()) {
        // The picture's first data line holds its signature; noise there, or on the lines
        // after it.
        qsizetype at = bytes.indexOf("begin ");
        QVERIFY(at > 0);
        // Goes to the line after "begin", where the picture's data starts.
        at = bytes.indexOf('\n', at) + 1;
        const qsizetype end = bytes.indexOf("end", at);
        // Skips the first data line as well, so that the signature survives in the row that
        // damages only what follows.
        if (change == QLatin1String("later picture lines"))
            at = bytes.indexOf('\n', at) + 1;
        // The first character of a uuencoded line gives its length and has to survive, or the
        // lines could no longer be decoded at all. Blanks and tabs before it are kept as well;
        // each character after it becomes "!". In a line of a tab, "M" and data, the tab and the
        // "M" stay: std::exchange() returns true for the "M" and false for the rest.
        bool first = true;
        for (; at < end; ++at) {
            if (bytes.at(at) == '\n')
                first = true;
            else if (bytes.at(at) != '\t' && bytes.at(at) != ' ' && !std::exchange(first, false))
                bytes[at] = '!';
            // The end of the first line is reached, so the other lines of the picture keep their
            // data.
            if (change == QLatin1String("first picture line") && bytes.at(at) == '\n')
                break;
        }
    }
    {
        // Closed at the end of this block, so that the file is complete when the window opens it.
        QFile changed(name);
        QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
    }
    // Drops the messages of the setup; those compared below come from the opening alone.
    messages();
    QVERIFY(window.openDocument(name));
    const QStringList expected
            = told.isEmpty() ? QStringList() : QStringList {told.arg(name, alias)};
    QCOMPARE(messages(), expected);
    QFETCH(bool, same);
    if (same) {
        const QString copy = file(QStringLiteral("copy-%1.pvd").arg(QTest::currentDataTag()));
        QVERIFY(window.saveDocument(copy));
        // The file stores the path it was saved to, so that path is exchanged in the first bytes
        // before the comparison. All else has to be the same byte for byte.
        QCOMPARE(fileBytes(copy), QByteArray(written).replace(name.toLatin1(), copy.toLatin1()));
    }
}

void tst_DocLifeCycle::textSurvivesToolsThatRewriteLines_data()
{
    // The tool names choose what is done to the bytes: a name that ends in "trim" cuts the ends of
    // the lines, the other one sends the file through xmllint.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("told"); // what opening the changed file tells, after "\n\n"
    QTest::newRow("trailing blanks trimmed") << QStringLiteral("trim") << QString();
    // A file of the last release, which wrote the blanks before a line break as they are:
    // the runs' counts tell what the trimming took.
    QTest::newRow("older file trimmed") << QStringLiteral("older trim") << QString();
    QTest::newRow("xmllint --format")
            << QStringLiteral("xmllint")
            << QStringLiteral("It holds named references (\"&amp;\" and the like), which this "
                              "program does not write: they are shown as they stand.");
}

// Blanks and tabs typed before a line break, paragraph ends and the characters the writer codes
// come back as typed from a file that a tool trimmed or reformatted.
void tst_DocLifeCycle::textSurvivesToolsThatRewriteLines()
{
    QFETCH(QString, tool);
    QFETCH(QString, told);
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, 1));
    auto *block = qobject_cast<CTTextBlock *>(window.document()->page(1)->defaultBlock());
    QVERIFY(block);
    window.documentView()->setActiveBlock(block);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Types a text as a user would: Shift+Return for a line break, Return for a new paragraph, Tab
    // for a tab. The focus widget is asked for before each key, since a key may move the focus.
    const auto type = [](const QString &text) {
        for (const QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            if (c == u'\n')
                QTest::keyClick(focus, Qt::Key_Return, Qt::ShiftModifier);
            else if (c == u'\r')
                QTest::keyClick(focus, Qt::Key_Return);
            else if (c == u'\t')
                QTest::keyClick(focus, Qt::Key_Tab);
            else
                QTest::keyClicks(focus, QString(c));
        }
    };
    type(QStringLiteral("aaa   \nbbb\rddd\t\neee \t \nfff a&b <c> \"d\"\t"));
    const QString typed = block->textContainer()->plainText();
    // The text ends in one more paragraph end than was typed: the last paragraph has its own.
    QCOMPARE(typed, QStringLiteral("aaa   \nbbb\rddd\t\neee \t \nfff a&b <c> \"d\"\t\r"));
    const QString name = file(QStringLiteral("lines-%1.pvd").arg(QTest::currentDataTag()));
    QVERIFY(window.saveDocument(name));

    QByteArray bytes = fileBytes(name);
    // Puts plain blanks and tabs in place of their codes, which gives the file as the older
    // release wrote it. The trimming below then really takes blanks away, while in the other row
    // the codes end in ";" and are left alone.
    if (tool == QLatin1String("older trim"))
        bytes.replace("&#x20;", " ").replace("&#x9;", "\t");
    if (tool.endsWith(QLatin1String("trim"))) {
        // What "sed 's/[ \t]*$//'" does.
        QList<QByteArray> lines = bytes.split('\n');
        for (QByteArray &line : lines) {
            // Blanks and tabs may be mixed at the end of a line, so each round takes one of either
            // kind.
            while (line.endsWith(' ') || line.endsWith('\t'))
                line.chop(1);
        }
        bytes = lines.join('\n');
    } else {
        QProcess xmllint;
        // The prologue is no XML declaration to it: it recovers and goes on.
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--format"), QStringLiteral("--recover"), name});
        // Also false when xmllint could not be started, so the row fails on a machine without it.
        QVERIFY(xmllint.waitForFinished());
        QCOMPARE(xmllint.exitStatus(), QProcess::NormalExit);
        bytes = xmllint.readAllStandardOutput();
        // The paragraph ends have to come through as codes, or the row would test a damaged file;
        // the first 400 bytes of the output are shown when they do not.
        QVERIFY2(bytes.contains("&#xD;"), bytes.left(400).constData());
    }
    {
        QFile changed(name);
        QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
    }
    messages();
    QVERIFY(window.openDocument(name));
    const QStringList expected = told.isEmpty()
            ? QStringList()
            : QStringList {QStringLiteral("Warning|The file %1 is not as this program writes "
                                          "it.\n\n%2")
                                   .arg(name, told)};
    QCOMPARE(messages(), expected);
    // Named references are read as they stand: only the text before them is compared then.
    const qsizetype compared = told.isEmpty() ? typed.size() : typed.indexOf(QLatin1Char('&'));
    // Opening replaced the document, so the block has to be fetched again from the new one.
    block = qobject_cast<CTTextBlock *>(window.document()->page(1)->defaultBlock());
    QVERIFY(block);
    // For the row with named references the comparison stops before the "&", which is at index 28
    // of the typed text. These 28 characters still take in the blanks and tabs before the three
    // line breaks and the first paragraph end.
    QCOMPARE(block->textContainer()->plainText().left(compared), typed.left(compared));
}

// An element the document type does not allow where it stands is left out of what is read: the
// user is told, and Save does not write over the file.
void tst_DocLifeCycle::openTellsWhatItLeftOut()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1, 2));
    // Three blocks side by side, from x 20, 120 and 220 and 80 wide each, give page 2 contents
    // that come after the misplaced element.
    for (int n = 0; n < 3; ++n)
        drawTextBlock(window.document()->page(2), QRect(20 + 100 * n, 30, 80, 100));
    const QString name = file(QStringLiteral("misplaced.pvd"));
    QVERIFY(window.saveDocument(name));
    QByteArray bytes = fileBytes(name);
    // Page 2 gets a "Guides" element before its blocks.
    const qsizetype page2 = bytes.indexOf("<Page ", bytes.indexOf("<Page ") + 1);
    // The second "<Page " was searched for from one byte after the first. The blank in the pattern
    // leaves out elements whose names merely begin with "Page".
    QVERIFY(page2 > 0);
    // Goes in behind the line of the page's opening tag, so the element stands inside the page. It
    // is known by name but not allowed in this place.
    bytes.insert(bytes.indexOf('\n', page2) + 1, "<Guides>\n</Guides>\n");
    {
        QFile changed(name);
        QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
    }
    messages();
    QVERIFY(window.openDocument(name));
    QCOMPARE(messages(),
             QStringList {QStringLiteral("Warning|The file %1 holds elements where its document "
                                         "type does not allow them; they, and what the program "
                                         "could not read past them, are left out:\n\n\"Guides\" "
                                         "in \"Page\"\n\nSave the document under a new name to "
                                         "keep the file as it is.")
                                  .arg(name)});
    // What the window shows is no longer what the file holds, so the document counts as changed
    // right after opening and Save is offered.
    QVERIFY(window.document()->isModified());
    QVERIFY(window.saveButton()->isEnabled());
    // Save asks for a name: the file keeps what the window left out.
    m_answers.saveName.clear();
    window.slotFileSave();
    // The name dialog was cancelled, so the file has to be as it was, with the element the window
    // left out.
    QCOMPARE(fileBytes(name), bytes);
}

// The name a file stores reads back as the path it was saved to, whatever its folder holds.
void tst_DocLifeCycle::savedNameReadsBackAsThePath()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    // The folder name mixes a letter that ISO 8859-1 has, one it lacks and a character beyond the
    // first 65536, which takes two QChars.
    const QString folder = file(QStringLiteral("w\u00f6rld \u011e \U0001F600"));
    QVERIFY(QDir().mkpath(folder));
    m_answers.saveName = folder + QStringLiteral("/name.pvd");
    window.slotFileSaveAs();
    QCOMPARE(messages(), QStringList());
    // Reads the file without a window, to look at the name as it is stored before a document makes
    // a path of it.
    CTOpen reader;
    QVERIFY(reader.open(m_answers.saveName, Paths::dtdFile()));
    const CTXmlAttribute *stored
            = CTOpen::findAttribute(QStringLiteral("DocName"), reader.current()->attributes());
    QVERIFY(stored);
    // A "?" would stand for a character the encoding could not hold, and the path could not be
    // rebuilt from it.
    QVERIFY2(!stored->value().contains(QLatin1Char('?')), qPrintable(stored->value()));
    CTDocument document;
    // The reader stands at the document's element after open(), which is where readXml() takes
    // over.
    document.readXml(&reader);
    QCOMPARE(document.docName(), m_answers.saveName);
}

void tst_DocLifeCycle::pictureNamedOutOfTheFolderIsKept_data()
{
    QTest::addColumn<QString>("alias");
    QTest::newRow("up two folders") << QStringLiteral("../../x");
    QTest::newRow("a folder") << QStringLiteral("pictures/red.bmp");
    QTest::newRow("dot dot") << QStringLiteral("..");
    // 300 characters are more than the 255 bytes common file systems allow for a name.
    QTest::newRow("longer than a file name") << QString(300, QLatin1Char('p'));
}

// Another tool, or a hand, named a picture so that its stored copy would lie outside the
// temporary folder: it opens under a name of the program's own, shown, and a save keeps it.
void tst_DocLifeCycle::pictureNamedOutOfTheFolderIsKept()
{
    QFETCH(QString, alias);
    CTParvane window;
    const QString name = file(QStringLiteral("named-%1.pvd").arg(QTest::currentDataTag()));
    const QString own = savePictureDocument(window, name);
    QVERIFY(!own.isEmpty());
    const QRgb red = qRgb(255, 0, 0);
    const QByteArray written = fileBytes(name);
    // Replacing the alias in all three places keeps the file consistent: the picture is still
    // found by its holder, only under a name the program would not give.
    QCOMPARE(written.count(own.toLatin1()), 3); // the resource, its data and its holder
    {
        QFile changed(name);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        // replace() changes the array it is called on, so it works on a copy; the untouched bytes
        // are needed for the comparison further down.
        changed.write(QByteArray(written).replace(own.toLatin1(), alias.toLatin1()));
    }
    // Folders are listed as well as files, so anything the opening puts beside what was there
    // shows up in the second listing.
    const QStringList before
            = QDir(m_server.varTmp()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    m_answers.openName = name;
    window.slotFileOpen();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(QDir(m_server.varTmp()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QVERIFY(!QFile::exists(m_server.path(QStringLiteral("x"))));
    const QList<CTBlock *> blocks = window.document()->page(1)->blocks();
    // The picture's block was inserted last and is expected as the last one after reading.
    auto *read = blocks.isEmpty() ? nullptr : qobject_cast<CTObjectBlock *>(blocks.last());
    QVERIFY(read && read->picture() && read->picture()->isDecoded());
    QCOMPARE(read->picture()->displayPixmap()->pixel(0, 0), red);

    const QString copy = file(QStringLiteral("kept-%1.pvd").arg(QTest::currentDataTag()));
    QVERIFY(window.saveDocument(copy));
    const QByteArray saved = fileBytes(copy);
    const QString listed = read->picture()->aliasName();
    // The alias from the file was given up for one in the program's own form, which is what the
    // saved copy has to use.
    QVERIFY(listed.startsWith(QLatin1String("Timage")));
    // The picture's data as first written, under the name it has now.
    const auto data = [](const QByteArray &bytes) {
        // Starts at the end of the "begin" line, because that line holds the name of the picture
        // and the names differ between the two files.
        const qsizetype begin = bytes.indexOf('\n', bytes.indexOf("begin "));
        return bytes.mid(begin, bytes.indexOf("\nend", begin) - begin);
    };
    QCOMPARE(data(saved), data(written));
    // The new name has to stand in the same three places as the old one, or the copy would lose
    // its picture.
    QCOMPARE(saved.count(listed.toLatin1()), 3);
    QVERIFY(window.openDocument(copy));
    QCOMPARE(messages(), QStringList());
}

// A valid picture only larger than the program decodes is told as too large, not as damaged.
void tst_DocLifeCycle::pictureTooLargeIsToldSo()
{
    CTParvane window;
    const QString name = file(QStringLiteral("huge.pvd"));
    const QString alias = savePictureDocument(window, name);
    QVERIFY(!alias.isEmpty());
    QByteArray bytes = fileBytes(name);
    // The picture's lines replaced by those of the huge one.
    const qsizetype begin = bytes.indexOf("begin ");
    // The 4 covers the line feed and the word "end", so the old picture goes with its last line.
    const qsizetype end = bytes.indexOf("\nend", begin) + 4;
    QStringList lines;
    // Makes complete lines for the new picture under the old alias, so nothing else in the file
    // needs to change.
    CTXmlWriter::uuencode(fileBytes(QStringLiteral(HUGE_PNG)), QFile::ReadOwner | QFile::WriteOwner,
                          alias, lines);
    bytes.replace(begin, end - begin, lines.join(QLatin1Char('\n')).toLatin1());
    {
        QFile changed(name);
        QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
    }
    QVERIFY(window.openDocument(name));
    QCOMPARE(messages(),
             QStringList {QStringLiteral("Warning|The file %1 holds a picture that could not be "
                                         "read; its frame stays empty:\n\n%2: it is too large, "
                                         "20000 x 20000 pixels, where pictures of up to 10,000 x "
                                         "10,000 pixels can be used.")
                                  .arg(name, alias)});
}

// A file of random bytes gives an error on nearly every line: the message names the first
// and counts the rest, and its box fits the screen.
void tst_DocLifeCycle::openErrorsFitTheScreen()
{
    const QString name = file(QStringLiteral("noise.pvd"));
    QFile noise(name);
    QVERIFY(noise.open(QIODevice::WriteOnly));
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(38);
    QByteArray bytes(200000, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    noise.write(bytes);
    noise.close();

    CTParvane window;
    m_answers.openName = name;
    window.slotFileOpen();
    // No document was open before, and the refused file must not bring one.
    QCOMPARE(window.document(), nullptr);
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    // Takes all that follows the first "|", the mark the hook puts after the caption. A "|" among
    // the errors does no harm.
    const QString text = shown.first().section(QLatin1Char('|'), 1);
    const QStringList lines = text.section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n'));
    // Ten lines of errors and one that counts the rest.
    QCOMPARE(lines.size(), 11);
    QVERIFY2(lines.first().startsWith(QStringLiteral("XML Error:")), qPrintable(lines.first()));
    const QRegularExpression more(QStringLiteral("^\\.\\.\\. and (\\d+) more errors\\.$"));
    const QRegularExpressionMatch counted = more.match(lines.last());
    QVERIFY2(counted.hasMatch(), qPrintable(lines.last()));
    // Shows that the file really gave many errors, so the short list is the result of cutting it
    // down.
    QVERIFY(counted.captured(1).toInt() > 100);

    // A real message box with this text is built but not shown; its size hint is enough to tell
    // how large it would be.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(box.sizeHint().height() <= screen.height(),
             qPrintable(QString::number(box.sizeHint().height())));
    QVERIFY2(box.sizeHint().width() <= screen.width(),
             qPrintable(QString::number(box.sizeHint().width())));
}

void tst_DocLifeCycle::openShowsTheFileKind()
{
    CTParvane window;
    QVERIFY(newDocument(window, 3, 4));
    m_answers.saveName = file(QStringLiteral("paper.pvd"));
    window.slotFileSaveAs();
    // A text document comes in between, so the window has to change its view again when the
    // newspaper is opened.
    QVERIFY(newDocument(window, 1));
    CTDocumentView *textView = window.documentView();
    m_answers.openName = m_answers.saveName;
    window.slotFileOpen();
    QCOMPARE(window.document()->docType(), 3);
    QCOMPARE(window.document()->pageCount(), 4);
    // The old pointer is only compared: the text view may be gone by now.
    QVERIFY(window.documentView() != textView);
    QVERIFY(qobject_cast<CTNewsPaperView *>(window.documentView()));
    QCOMPARE(messages(), QStringList());
}

void tst_DocLifeCycle::savedBookOpensInItsSpreads()
{
    CTParvane window;
    QVERIFY(newDocument(window, 2, 5));
    m_answers.saveName = file(QStringLiteral("book.pvd"));
    window.slotFileSaveAs();
    window.slotFileClose();
    m_answers.openName = m_answers.saveName;
    window.slotFileOpen();
    QCOMPARE(messages(), QStringList());
    auto *view = qobject_cast<CTBookView *>(window.documentView());
    QVERIFY(view);
    QCOMPARE(view->document(), window.document());
    QCOMPARE(view->pageCtrl()->pageCount(), 5);
    QCOMPARE(view->currentPageNumber(), 1);
    // Page 1 of a book stands alone, so nothing faces it and the number is -1.
    QCOMPARE(view->facingPageNumber(), -1);
    // From page 2 on an even page and the odd one after it share a spread: going to 4 shows 4 and
    // 5, the last pages of this book.
    view->navPagesCtrl()->slotGoto(4);
    QCOMPARE(view->currentPage(), window.document()->page(4));
    QCOMPARE(view->facingPage(), window.document()->page(5));
    QCOMPARE(view->navButtons()->gotoText(), QStringLiteral("4,5"));
}

void tst_DocLifeCycle::openCutDocumentKeepsTheFile_data()
{
    // The number of bytes kept. The rows are named after where the cut falls in the file this test
    // writes, so a change to the file format may call for other lengths.
    QTest::addColumn<int>("length");
    QTest::newRow("cut in the first page") << 700;
    QTest::newRow("cut in a later element") << 1300;
}

void tst_DocLifeCycle::openCutDocumentKeepsTheFile()
{
    QFETCH(int, length);
    CTParvane window;
    QVERIFY(newDocument(window, 3, 4));
    const QString whole = file(QStringLiteral("whole.pvd"));
    m_answers.saveName = whole;
    window.slotFileSaveAs();
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray cut = in.readAll().left(length);
    // left() returns all there is when the file is shorter, so this makes sure that something was
    // really cut off.
    QCOMPARE(cut.size(), length);
    const QString cutName = file(QStringLiteral("cut.pvd"));
    QFile out(cutName);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(cut);
    out.close();

    // A text document is open when the cut newspaper is read, so the kind checked below can only
    // come from the file.
    QVERIFY(newDocument(window, 1));
    m_answers.openName = cutName;
    window.slotFileOpen();
    QCOMPARE(messages(),
             QStringList("Warning|The file ends before the document does: it is damaged, and what "
                         "could be read is shown. Save it under a new name."));
    QVERIFY(window.document());
    QCOMPARE(window.document()->docType(), 3);
    QCOMPARE(window.documentView()->document(), window.document());
    // The damaged file is not taken as the document's own. With no name set, a plain Save cannot
    // write over it.
    QVERIFY(window.fileName().isEmpty());
    QVERIFY(!window.windowTitle().contains(QStringLiteral(".pvd")));
    QVERIFY(window.document()->isModified());

    // Save asks for a name; declining it leaves the damaged file as it was.
    m_fileFolders.clear();
    m_answers.saveName.clear();
    window.slotFileSave();
    // Save, not Save As, was called; that it brought up a file dialog shows that the window has no
    // name to write to.
    QCOMPARE(m_fileFolders.size(), 1);
    QVERIFY(m_fileFolders.first().startsWith(QStringLiteral("save:")));
    QFile after(cutName);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), cut);
}

void tst_DocLifeCycle::saveAsAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "report"
                                  << "report.pvd";
    QTest::newRow("the document extension") << "letter.pvd"
                                            << "letter.pvd";
    // An extension the user typed is respected, even when it is another one.
    QTest::newRow("another extension") << "notes.xml"
                                       << "notes.xml";
    // The dot in "v1.2" belongs to the folder, so "report" still counts as a name without an
    // extension.
    QTest::newRow("a dot in the folder only") << "v1.2/report"
                                              << "v1.2/report.pvd";
}

void tst_DocLifeCycle::saveAsAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(file(QStringLiteral("v1.2"))));
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    m_answers.saveName = file(typed);
    window.slotFileSaveAs();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(window.fileName(), file(written));
    QVERIFY(QFileInfo::exists(file(written)));
    // Nothing may be left under the name as typed when an extension was added to it.
    QCOMPARE(QFileInfo::exists(file(typed)), typed == written);
}

void tst_DocLifeCycle::saveAsOfAHiddenNameAsks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // Save 0, Save As... 1, Cancel 2
    QTest::addColumn<QString>("written"); // empty: nothing
    QTest::newRow("extension alone, saved") << ".pvd" << 0 << ".pvd";
    // The second name is given as "visible", so this row also shows that the extension is added
    // after the question.
    QTest::newRow("extension alone, another name") << ".pvd" << 1 << "visible.pvd";
    QTest::newRow("extension alone, cancelled") << ".pvd" << 2 << QString();
    QTest::newRow("hidden name, saved") << ".draft" << 0 << ".draft";
}

// A name that begins with a dot makes a hidden file, which the Open dialog does not list: the
// user is told before it is written, and may choose another name.
void tst_DocLifeCycle::saveAsOfAHiddenNameAsks()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, written);
    // Each row has a folder to itself, so that its whole contents can be compared at the end.
    const QDir folder(file(QStringLiteral("hidden %1").arg(QTest::currentDataTag())));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    QStringList names {folder.filePath(typed), folder.filePath(QStringLiteral("visible"))};
    // Replaces the hook of init(), which would give the same hidden name again and again. This one
    // gives the hidden name first and "visible" next; after that the dialog counts as cancelled.
    MessageBox::setFileHook([&names](const MessageBox::FileRequest &) {
        return names.isEmpty() ? QString() : names.takeFirst();
    });
    // The question has three buttons, so the message hook answers it as it does the save prompt.
    m_answers.prompt = answer;
    window.slotFileSaveAs();
    QCOMPARE(m_prompts.size(), 1);
    QVERIFY2(m_prompts.first().contains(QStringLiteral(" begins with a dot: the file is hidden")),
             qPrintable(m_prompts.first()));
    QCOMPARE(window.fileName(), written.isEmpty() ? QString() : folder.filePath(written));
    // Without QDir::Hidden the listing would leave out the very files this test is about.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             written.isEmpty() ? QStringList() : QStringList {written});
}

void tst_DocLifeCycle::fileDialogsStartInTheLastFolder()
{
    const QString docs = file(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(docs));
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    // This save is what makes "docs" the last folder; the dialog itself started in the home
    // folder.
    m_answers.saveName = docs + QStringLiteral("/first");
    window.slotFileSaveAs();
    QVERIFY(newDocument(window, 1));
    // From here on the dialogs are cancelled, and where they started is all that counts. The
    // document is new by then, so the folder is remembered beyond the one that was saved.
    m_answers.saveName.clear();
    window.slotFileSaveAs();
    window.slotFileOpen();
    QCOMPARE(m_fileFolders, QStringList({"save:" + Paths::home(), "save:" + docs, "open:" + docs}));
}

namespace {

// The page objects of a PDF file and their sizes in PDF points.
QList<QSizeF> pdfPageSizes(const QByteArray &pdf)
{
    QList<QSizeF> sizes;
    // Finds the type entry of a page and, lazily and across lines, the next media box after it:
    // "/Type /Page ... /MediaBox [0 0 612 792]" gives 612 by 792. The word boundary keeps out
    // "/Pages", the node that lists the pages.
    static const QRegularExpression box(
            QStringLiteral(
                    "/Type\\s*/Page\\b[^s].*?/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"),
            QRegularExpression::DotMatchesEverythingOption);
    // ISO 8859-1 turns each byte into one character, so binary parts of the file cannot upset the
    // conversion.
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto match = it.next();
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return sizes;
}

} // namespace

void tst_DocLifeCycle::printsEveryPageOnItsOwnSheet()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1, 3));
    CTDocument *document = window.document();
    // The last page alone gets a landscape size of its own.
    QVERIFY(document->movePage(document->page(3), document->insertSection(1), -1));
    // The document has 75 units to the inch, so 900 by 600 is 12 by 8 inches, or 864 by 576 points
    // of 72 to the inch.
    document->section(2)->setWidth(900);
    document->section(2)->setHeight(600);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = file(QStringLiteral("three.pdf"));
    printer.setOutputFileName(pdf);
    QVERIFY(printDocument(*document, printer));
    const QList<QSizeF> sizes = pdfPageSizes(fileBytes(pdf));
    // One sheet for each page, though they belong to two sections of different sizes.
    QCOMPARE(sizes.size(), 3);
    // Two Letter pages, then a page of a size of its own, in the document's inches.
    const QList<QSizeF> expected {{612, 792}, {612, 792}, {864, 576}};
    // Half a point leaves room for rounding but is far too little to take one paper size for
    // another.
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(sizes[i].width() - expected[i].width()) < 0.5
                         && qAbs(sizes[i].height() - expected[i].height()) < 0.5,
                 qPrintable(QStringLiteral("page %1: %2 x %3")
                                    .arg(i + 1)
                                    .arg(sizes[i].width())
                                    .arg(sizes[i].height())));
    }
}

void tst_DocLifeCycle::printsOntoTheRealPaper_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size"); // document units
    QTest::addColumn<int>("unit");
    QTest::addColumn<QSizeF>("paper"); // PDF points
    QTest::addColumn<double>("tolerance");

    // The page formats' millimetres, 25 to the document's inch, name real paper.
    QTest::newRow("A4") << 0 << QSize(630, 891) << 2 << QSizeF(595, 842) << 0.5;
    // A4 is 210 by 297 mm. At 25 mm to the document's inch of 75 units that is 3 units for a
    // millimetre, hence 630 and 891.
    QTest::newRow("A4 landscape") << 0 << QSize(891, 630) << 2 << QSizeF(842, 595) << 0.5;
    // 648 by 837 units are 216 by 279 mm in this reckoning. Read as true inches they would be 8.64
    // by 11.16, and the sheet would come out larger than Letter paper.
    QTest::newRow("Letter") << 2 << QSize(648, 837) << 3 << QSizeF(612, 792) << 0.5;
    QTest::newRow("Ledger, landscape in the table")
            << 28 << QSize(1296, 837) << 2 << QSizeF(1224, 792) << 0.5;
    QTest::newRow("custom in millimetres")
            << 30 << QSize(300, 450) << 3 << QSizeF(100 * 72 / 25.4, 150 * 72 / 25.4) << 0.5;
    // With inches as the unit the size is taken at 75 units to the inch: 600 by 750 is 8 by 10
    // inches, or 576 by 720 points. The row above, in millimetres, reckons with 3 units to the
    // millimetre instead.
    QTest::newRow("custom in inches") << 30 << QSize(600, 750) << 2 << QSizeF(576, 720) << 0.5;
    QTest::newRow("custom in points") << 30 << QSize(600, 750) << 0 << QSizeF(576, 720) << 0.5;
    // The size no longer fits the named format, so the format must not decide the paper: 900 by
    // 600 units come out as 12 by 8 inches.
    QTest::newRow("named format resized") << 2 << QSize(900, 600) << 2 << QSizeF(864, 576) << 0.5;
    // Every other named format: its table size in real millimetres, within the table's rounding
    // (C5E is 162 mm wide, the table says 163).
    for (int format = 0; format < customPageFormat; ++format) {
        // The table's size in millimetres. The row sets 3 units for each and expects them as real
        // millimetres, 72 points to 25.4 of them; the tolerance is 1.5 mm, about 4.25 points.
        const QSize mm = pageFormatSize(format);
        QTest::addRow("%s", qPrintable(pageFormatName(format)))
                << format << mm * 3 << 2 << QSizeF(mm) * (72 / 25.4) << 1.5 * 72 / 25.4;
    }
}

void tst_DocLifeCycle::printsOntoTheRealPaper()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(int, unit);
    QFETCH(QSizeF, paper);
    QFETCH(double, tolerance);
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    CTDocument *document = window.document();
    document->setUnit(unit);
    CTSection *section = document->section(1);
    // The format goes in before the width and height, so that a row can give a named format a size
    // that is not its own.
    section->setPageFormat(format);
    section->setWidth(size.width());
    section->setHeight(size.height());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = file(QStringLiteral("paper.pdf"));
    printer.setOutputFileName(pdf);
    QVERIFY(printDocument(*document, printer));
    const QList<QSizeF> sizes = pdfPageSizes(fileBytes(pdf));
    QCOMPARE(sizes.size(), 1);
    QVERIFY2(qAbs(sizes[0].width() - paper.width()) < tolerance
                     && qAbs(sizes[0].height() - paper.height()) < tolerance,
             qPrintable(QStringLiteral("%1 x %2").arg(sizes[0].width()).arg(sizes[0].height())));
}

namespace {

// Answers the print dialog as a user printing to the PDF file pdf, pressing Print while accept.
std::function<int(QDialog *)> printTo(const QString &pdf, const bool &accept)
{
    // The lambda holds references to both arguments, so they have to outlive the hook, and a
    // temporary must not be passed for either. In return a test can change accept between two
    // prints without installing the hook again.
    return [&pdf, &accept](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        // The printer of the dialog is changed directly, which stands for the user's choice of a
        // PDF file; no real printer is needed.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

void tst_DocLifeCycle::printCommandUsesTheDialog()
{
    CTParvane window;
    window.slotFilePrint(); // no document: no dialog
    QCOMPARE(m_dialogs, QStringList());
    QVERIFY(newDocument(window, 1, 3));
    const QString pdf = file(QStringLiteral("command.pdf"));
    // The first print is cancelled in the dialog, and no file may come of it even though the file
    // name was already set.
    bool accept = false;
    MessageBox::setDialogHook(printTo(pdf, accept));
    window.slotFilePrint();
    QVERIFY(!QFileInfo::exists(pdf));
    // Reaches the installed hook through its reference.
    accept = true;
    window.slotFilePrint();
    QCOMPARE(pdfPageSizes(fileBytes(pdf)).size(), 3);
    QCOMPARE(messages(), QStringList());
}

// The earlier file of the name the user agreed to print over stays until the new one is whole.
void tst_DocLifeCycle::printToAFullDiskKeepsTheOldFile()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1, 3));
    const QString pdf = file(QStringLiteral("kept.pdf"));
    // These 25 bytes are also the size limit set below, so the old file may stand as it is while a
    // print of three pages cannot be written whole.
    const QByteArray old = "%PDF-1.4 an earlier print";
    {
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(old) == old.size());
    }
    const bool accept = true;
    MessageBox::setDialogHook(printTo(pdf, accept));
    {
        // Writing past such a limit fails with EFBIG, which stands in for a full disk here. The
        // object lives just for the print, so the checks afterwards run without it.
        const FileSizeLimit full(rlim_t(old.size()));
        QVERIFY(full.isSet());
        window.slotFilePrint();
    }
    // The system's own text for the error has to reach the user, after the name of the document.
    QCOMPARE(messages(),
             QStringList {QStringLiteral("Error|Can not print the document %1.\n\n%2")
                                  .arg(window.document()->docName(),
                                       QString::fromLocal8Bit(std::strerror(EFBIG)))});
    QCOMPARE(fileBytes(pdf), old);
    // The pattern also matches names that go on after "kept.pdf", so a half-written file left
    // beside the old one would be found.
    QCOMPARE(QDir(QFileInfo(pdf).path()).entryList({QStringLiteral("kept.pdf*")}, QDir::Files),
             QStringList {QStringLiteral("kept.pdf")});
}


void tst_DocLifeCycle::printedPageShowsNoScreenMarks_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("formatting marks shown") << "marks";
    QTest::newRow("text selected") << "text";
    QTest::newRow("table cell selected") << "cell";
}

// Marks and the selection are for the screen: a sheet shows the text as it is.
void tst_DocLifeCycle::printedPageShowsNoScreenMarks()
{
    QFETCH(QString, mark);
    CTParvane window;
    CTWordProcessor *wp = editNewDocument(window);
    QVERIFY(wp);
    CTPage *page = window.document()->page(1);
    // The tab and the paragraph end are what the formatting marks make visible; plain words alone
    // would give the first row little to show.
    wp->pastePlainText(QStringLiteral("one\ttwo\rthree"));
    CTTable *part = nullptr;
    if (mark == "cell") {
        // Asks for a table of one column and one row by writing into the boxes' editors, and
        // accepts. A dialog of another class is rejected.
        MessageBox::setDialogHook([](QDialog *dialog) {
            auto *insert = qobject_cast<CTInsertDlg *>(dialog);
            if (!insert)
                return int(QDialog::Rejected);
            insert->columnsBox()->editor()->setText(QStringLiteral("1"));
            insert->rowsBox()->editor()->setText(QStringLiteral("1"));
            return int(QDialog::Accepted);
        });
        window.slotInsertTable();
        MessageBox::setDialogHook({});
        // The table just inserted is the active one, and the typing below goes into its cell.
        part = CTTable::activeTable();
        QVERIFY(part);
        for (char c : QByteArray("cell"))
            wp->typeCharacter(c, true);
    }
    // The sheet to compare with, printed before any mark or selection is there.
    const QImage plain = printedSheet(*page);
    if (mark == "marks")
        window.slotViewShowAll();
    if (mark == "text")
        wp->selectAll();
    if (part) {
        // An area from row and column 0 that takes in the one cell of the table; the check below
        // makes sure the cell took the selection.
        part->selection().setArea(0, 0, 1, 1);
        part->setSelected(part->selection(), true);
        QVERIFY(part->cell(0, 0)->isSelected());
    }
    // These two checks make sure that the row's mark is on and the other one off. Without them the
    // same picture twice would prove nothing.
    QVERIFY(wp->hideStatus() != (mark == "marks"));
    QCOMPARE(wp->hasSelection(), mark == "text");
    QCOMPARE(printedSheet(*page), plain);
}

// A block reaching out of its page is drawn on the desktop with what it carries; a sheet shows
// the carried blocks as the screen does, up to the sheet's edge.
void tst_DocLifeCycle::printedPageShowsWhatSticksOutOfIt()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    CTPage *page = window.document()->page(1);
    // The frame starts 100 above the lower edge and is 200 high, so half of it lies outside the
    // page.
    CTTextBlock *frame = drawTextBlock(page, QRect(100, page->height() - 100, 200, 200));
    QVERIFY(frame->isDesktopBlock());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture reaches from 80 to 40 above the lower edge, so it lies on the page itself though
    // its frame does not quite.
    CTObjectBlock *carried
            = CTObjectBlock::createForImage(page, red, QPoint(120, page->height() - 80));
    QVERIFY(carried);
    carried->moveIntoBlock(frame, false);
    QCOMPARE(carried->parentBlock(), frame);
    // The middle of the picture: 120 + 20 across, and 80 - 20 above the lower edge. It is red only
    // if the carried block was drawn on the sheet.
    QCOMPARE(printedSheet(*page).pixelColor(140, page->height() - 60), QColor(Qt::red));
}

// The shadow handle of an art text being edited is for the screen: a sheet shows the art text as
// it is when not edited.
void tst_DocLifeCycle::printedPageShowsNoArtTextHandle()
{
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    CTPage *page = window.document()->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(300, 200), true), page, 0);
    page->insertBlock(block, true);
    auto *art = new CTArtText(block);
    art->text = QStringLiteral("ArtText");
    art->fontFile = QStringLiteral(SYSTEM_TTF);
    // Without an adjustable shadow there would be no handle that could show up on the sheet.
    art->flags = CTArtText::AdjustableShadow;
    block->insertArtText(art, false);
    art->outline = block->outline();
    // Printed before the block is active, when the art text has no handle to show.
    const QImage plain = printedSheet(*page);
    window.documentView()->setActiveBlock(block);
    QVERIFY(art->active);
    // The screen's picture of the block, handle and all, is made first.
    QImage screen(page->width(), page->height(), QImage::Format_RGB32);
    QPainter painter(&screen);
    // Drawn as on the screen while the art text is active. If the handle stayed in a picture kept
    // for later drawing, the sheet printed next would show it.
    page->drawBlocks(QRect(0, 0, page->width(), page->height()), &painter);
    painter.end();
    QCOMPARE(printedSheet(*page), plain);
}

void tst_DocLifeCycle::pageSetupIsOneUndoStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text document") << 1;
    QTest::newRow("newspaper") << 3;
}

// Whole document: every section gets the size, every page the margins, a newspaper its
// arrangement; one undo step takes it all back.
void tst_DocLifeCycle::pageSetupIsOneUndoStep()
{
    QFETCH(int, kind);
    CTParvane window;
    QVERIFY(newDocument(window, kind, 4));
    CTDocument *document = window.document();
    // A second section is needed to see that the setup reaches more than the one it starts from.
    QVERIFY(document->insertSections(1, 1));
    const QStringList before = pagesOf(*document);
    const int columns = document->columns();
    // The frames there already; the names behind this index are those the page setup adds.
    const int frames = document->undoStack()->frameCount();

    CTPageSetup *seen = nullptr;
    // Works the dialog as a user would and also notes its title and the choices of its "apply to"
    // box, which are compared after the command.
    MessageBox::setDialogHook([&](QDialog *dialog) {
        seen = qobject_cast<CTPageSetup *>(dialog);
        if (!seen)
            return int(QDialog::Rejected);
        m_dialogs.append(dialog->windowTitle());
        QComboBox *applyTo = seen->applyToBox();
        QStringList items;
        for (int i = 0; i < applyTo->count(); ++i)
            items << applyTo->itemText(i);
        m_dialogs.append(items.join(','));
        seen->formatBox()->setCurrentIndex(0);
        // The index is set and the slot called as well, so the test does not depend on which
        // signal of the box the dialog listens to.
        seen->slotPageFormatChanged(0); // A4
        seen->marginBox(0)->setValue(1.0);
        // The column count. It takes effect in the newspaper; the text document keeps the columns
        // it had.
        spinBoxAt(seen, QPoint(330, 205))->setValue(3);
        seen->slotOnOK();
        return seen->result();
    });
    // The new-document dialog is in the list already and would spoil the comparison below.
    m_dialogs.clear();
    window.slotPageSetup();
    QCOMPARE(m_dialogs, QStringList({"Page Setup", "Whole document"}));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready."));
    // 210 by 297 mm, turned by the program's own conversions into inches and then into document
    // units, so that the rounding is the same as in the dialog.
    const int a4Width = toPoints(2, convertUnit(3, 210, 2));
    const int a4Height = toPoints(2, convertUnit(3, 297, 2));
    for (const CTSection *section : document->sections()) {
        QCOMPARE(section->width(), a4Width);
        QCOMPARE(section->height(), a4Height);
        QCOMPARE(section->pageFormat(), 0);
    }
    // A margin of 1.0 in the dialog is one inch, which is 75 document units.
    for (int n = 1; n <= document->pageCount(); ++n)
        QCOMPARE(document->page(uint(n))->topMargin(), 75);
    QCOMPARE(document->columns(), kind == 3 ? 3 : columns);
    // One new frame, however many sections and pages were changed; this is what lets a single undo
    // take it all back.
    QCOMPARE(frameNames(document->undoStack()).mid(frames), QStringList({"Page setup"}));
    QVERIFY(window.saveButton()->isEnabled());

    document->undoStack()->slotUndo();
    QCOMPARE(pagesOf(*document), before);
    QCOMPARE(document->columns(), columns);
}

void tst_DocLifeCycle::firstKeystrokeModifies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reopened");
    QTest::newRow("new text document") << 1 << false;
    QTest::newRow("new newspaper") << 3 << false;
    QTest::newRow("text document read from a file") << 1 << true;
    QTest::newRow("newspaper read from a file") << 3 << true;
}

// However the document came up, the first letter typed into it makes it modified: Save is
// offered and closing asks first.
void tst_DocLifeCycle::firstKeystrokeModifies()
{
    QFETCH(int, kind);
    QFETCH(bool, reopened);
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, kind));
    if (reopened)
        QVERIFY(saveCloseAndOpen(window, QStringLiteral("typed.pvd")));
    QCoreApplication::processEvents();
    QVERIFY(!window.document()->isModified());
    QVERIFY(!window.saveButton()->isEnabled());

    CTDocumentView *view = window.documentView();
    auto *block = qobject_cast<CTTextBlock *>(window.document()->page(1)->defaultBlock());
    QVERIFY(block);
    // The point lies 20 across and 10 down inside the block. It is scaled by the zoom first and
    // then moved from the contents to the visible part, which is where the mouse event is sent.
    const QPoint inBlock = view->contentsToViewport(
            (block->documentRect().topLeft() + QPoint(20, 10)) * view->zoom());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inBlock);
    QCoreApplication::processEvents();
    // Putting the caret into the text is no change, so a user who only clicks is not asked to
    // save.
    QVERIFY(!window.document()->isModified());
    QTest::keyClick(view, Qt::Key_A);
    QCoreApplication::processEvents();
    QCOMPARE(block->textContainer()->paragraphs().first()->text().left(1), QByteArray("a"));
    QVERIFY(window.document()->isModified());
    QVERIFY(window.saveButton()->isEnabled());

    // Cancel keeps the document open; what counts is that the prompt came up.
    m_answers.prompt = 2;
    window.slotFileClose();
    QCOMPARE(m_prompts,
             QStringList {"Warning| The document was modified, do you want to save it?"});
}

void tst_DocLifeCycle::unlinkModifies_data()
{
    QTest::addColumn<bool>("reopened");
    // -1 stands for the last column, whose number depends on how many the page has.
    QTest::addColumn<int>("column"); // of page 1's text blocks
    QTest::newRow("new newspaper, first column") << false << 0;
    QTest::newRow("read newspaper, first column") << true << 0;
    QTest::newRow("read newspaper, last column") << true << -1;
}

// Taking a column out of a newspaper's chain is a change: Save is offered and closing asks.
void tst_DocLifeCycle::unlinkModifies()
{
    QFETCH(bool, reopened);
    QFETCH(int, column);
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, 3, 2));
    if (reopened)
        QVERIFY(saveCloseAndOpen(window, QStringLiteral("columns.pvd")));
    QCoreApplication::processEvents();
    QVERIFY(!window.document()->isModified());
    QList<CTTextBlock *> columns;
    // The page may hold other blocks too. The class alone does not settle it, so each one is also
    // asked whether it is a text block.
    for (CTBlock *block : window.document()->page(1)->blocks()) {
        if (auto *text = qobject_cast<CTTextBlock *>(block); text && text->isTextBlock())
            columns.append(text);
    }
    // With three columns, -1 picks index 2. value() gives null for an index out of range, which
    // the next check catches.
    CTTextBlock *block = column < 0 ? columns.value(columns.size() - 1) : columns.value(column);
    QVERIFY(block);
    // A column without a link on either side would pass the checks below without anything having
    // been unlinked.
    QVERIFY(block->prevLinked(false) || block->nextLinked(false));
    block->slotUnlink();
    QCoreApplication::processEvents();
    // Both sides have to be loose: a column from the middle of the chain leaves the one before it
    // and the one after it.
    QVERIFY(!block->prevLinked(false) && !block->nextLinked(false));
    QVERIFY(window.document()->isModified());
    QVERIFY(window.saveButton()->isEnabled());
}

// The column being typed into is unlinked: it gets a text of its own, and what is typed next never
// lands in the chain it left without showing there.
void tst_DocLifeCycle::typingAfterUnlinkingTheEditedColumn()
{
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, 3, 2));
    CTDocumentView *view = window.documentView();
    auto *column = qobject_cast<CTTextBlock *>(window.document()->page(1)->block(1));
    // The first block of a newspaper's page is taken to be a column with another one after it; the
    // test needs that link.
    QVERIFY(column && column->nextLinked(false));
    const QPoint inBlock = view->contentsToViewport(
            (column->documentRect().topLeft() + QPoint(20, 10)) * view->zoom());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inBlock);
    QTest::keyClicks(view, QStringLiteral("column"));
    CTTextBlock *next = column->nextLinked(false);
    // The next column gives the text typed into the first, as the linked columns share one text.
    // That is why a key typed after the unlinking could still end up in it.
    QCOMPARE(next->textContainer()->plainText(), QStringLiteral("column\r"));
    column->slotUnlink();
    QCoreApplication::processEvents();
    // There is no "d" in "column", so a "d" found later can only come from this key.
    QTest::keyClick(view, Qt::Key_D);
    QCOMPARE(next->textContainer()->plainText(), QStringLiteral("column\r"));
    CTWordProcessor *wp = CTWordProcessor::of(window.document());
    // Either the editing has stopped, or the caret is in a block whose text received the key. What
    // must not happen is a letter that shows up nowhere.
    QVERIFY(!wp->isActive() || wp->caret().block->textContainer()->plainText().contains('d'));
}

void tst_DocLifeCycle::typingAfterTheEditedPageLeaves_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text document") << 1;
    QTest::newRow("book") << 2;
    QTest::newRow("newspaper") << 3;
}

// The caret's page is deleted: the next keys must not edit the text of a block the document no
// longer shows, which left the chain laid out for a text it no longer held.
void tst_DocLifeCycle::typingAfterTheEditedPageLeaves()
{
    QFETCH(int, kind);
    CTParvane window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(newDocument(window, kind, 2));
    CTDocument *doc = window.document();
    CTPage *page = doc->page(1);
    // Both page and block are used again after removePages(), so this test relies on a removed
    // page not being deleted at once.
    auto *block = qobject_cast<CTTextBlock *>(page->block(1));
    QVERIFY(block);
    CTDocumentView *view = window.documentView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->contentsToViewport((block->documentRect().topLeft() + QPoint(20, 10))
                                               * view->zoom()));
    QTest::keyClicks(view, QStringLiteral("colu"));
    CTWordProcessor *wp = CTWordProcessor::of(doc);
    QCOMPARE(wp->caret().block, block);
    // removePages() returns how many pages went: one of the two, which leaves the document with a
    // page for its view to show.
    QCOMPARE(doc->removePages(1, 1), 1u);
    QCoreApplication::processEvents();
    // The caret may move to a page that is still there or the editing may end, but it must not
    // stay on the removed one.
    QVERIFY(!wp->isActive() || wp->caret().block->parentPage() != page);
    // The block may have lost its text along with its page; then there is nothing the keys could
    // change, and the last check is left out.
    const QString before = block->textContainer() ? block->textContainer()->plainText() : QString();
    // One key that would delete and one that would add, as either could reach the old text.
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_X);
    if (block->textContainer())
        QCOMPARE(block->textContainer()->plainText(), before);
}

void tst_DocLifeCycle::preferencesUndoLevelReachesTheDocument_data()
{
    // frames is the number of steps left of the five recorded, and keptLevel the level that holds
    // in the end.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("answer"); // OK 0, Cancel 1
    QTest::addColumn<int>("keptLevel");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("asked");
    // Five actions recorded at the level of 10.
    QTest::newRow("lowered, confirmed") << 1 << 0 << 1 << 1 << true;
    // Declined: the level stays at 10 and all five steps are kept.
    QTest::newRow("lowered, declined") << 2 << 1 << 10 << 5 << true;
    QTest::newRow("raised") << 20 << 0 << 20 << 5 << false;
    // A level of 6 has room for the five steps, so nothing would be lost and nothing is asked.
    QTest::newRow("lowered, still above the history") << 6 << 0 << 6 << 5 << false;
}

void tst_DocLifeCycle::preferencesUndoLevelReachesTheDocument()
{
    QFETCH(int, level);
    QFETCH(int, answer);
    QFETCH(int, keptLevel);
    QFETCH(int, frames);
    QFETCH(bool, asked);
    CTParvane window;
    QVERIFY(newDocument(window, 1));
    CTUndoStack *stack = window.document()->undoStack();
    // The level a window starts with when no settings file is there; the rows are chosen around
    // it.
    QCOMPARE(stack->undoLevel(), 10);
    for (int i = 0; i < 5; ++i)
        new EmptyRecord;
    QCOMPARE(stack->frameCount(), 5);

    QStringList questions;
    // Replaces the hook of init() to note the question without its default button and to answer it
    // with the row's value, whatever the number of buttons.
    MessageBox::setMessageHook([&](const MessageBox::Request &request) {
        questions.append(request.caption + QLatin1Char('|') + request.text);
        return answer;
    });
    MessageBox::setDialogHook([level](QDialog *dialog) {
        auto *preferences = qobject_cast<CTPreferences *>(dialog);
        if (!preferences)
            return int(QDialog::Rejected);
        // Takes the first spin box found in the dialog, which is taken to be the one for the undo
        // level.
        preferences->findChild<CTSpinBox *>()->setValue(level);
        preferences->slotOnOk();
        return preferences->result();
    });
    window.slotFilePreferences();

    QCOMPARE(questions,
             asked ? QStringList {"Warning|Decreasing undo level may couse lose of redo list"}
                   : QStringList {});
    QCOMPARE(stack->undoLevel(), keptLevel);
    // In the first row the level of 1 leaves one of the five steps; the other rows keep them all.
    QCOMPARE(stack->frameCount(), frames);
    QCOMPARE(window.undoLevel(), keptLevel);
    // What was kept is what the next start reads.
    Settings written;
    // A fresh object reads the settings back, so this compares what is on disk and not what the
    // window remembers.
    QCOMPARE(written.readSettings(), Settings::ReadResult::Read);
    QCOMPARE(written.undoLevel(), keptLevel);
    // Otherwise the next row would start from the level written here and fail its check for 10.
    QFile::remove(Paths::userSettingsFile());
    m_answers.prompt = 1;
}

// Provides main() with an application object and runs the slots. The moc output is included after
// it because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same translation unit.
QTEST_MAIN(tst_DocLifeCycle)
#include "tst_doclifecycle.moc"
