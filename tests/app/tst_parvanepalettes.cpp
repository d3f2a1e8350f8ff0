/*
 * Checks the menu commands that open palette files, from the trigger of a menu action to the
 * editor window or docked strip that results. Before each test a new main window is opened and a
 * known palette is written to disk, so the tests compare what the widgets show with cells they
 * wrote themselves. Hooks take the place of message boxes and file dialogs: boxes are recorded in
 * a member that the tests read back, and dialogs are answered from a list. The user's palette
 * folder is made by the tests that need it and removed after each one.
 */
#include "app/parvane.h"

#include "../document/documentfixture.h"
#include "app/widgets/dockbar.h"
#include "colour/doccolorviewer.h"
#include "colour/palettes/openpalfile.h"
#include "colour/palettes/palettedialog.h"
#include "colour/palettes/palettefile.h"
#include "colour/palettes/palettewidget.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "mainwindowfixture.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// The first number of a cell is its model, the other three are its values. init() writes these
// cells to the default palette file, and the editor and strip tests expect them back in the same
// order.
const QList<Cell> sharedCells = {{0, 200, 0, 0}, {0, 0, 200, 0}, {140, 0, 0, 0}};

} // namespace

// The Color Palettes commands of a real main window.
class tst_ParvanePalettes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();

    void paletteEditorOpensOnShared();
    void defaultPaletteDocksStrip();
    void swatchColoursSelectedText();
    // QtTest calls openPaletteFile() once for each row added here, with init() and cleanup()
    // around every row, so no bar or recorded box carries over.
    void openPaletteFile_data();
    void openPaletteFile();
    void paletteFileColumnsShowWhole();

private:
    QString userFolder() const { return Paths::userPath(QStringLiteral("palettes")); }
    // Looks the action up by its command id in the current window's menu. The pointer belongs to
    // that window, so don't keep it beyond one test.
    QAction *item(int id) const
    {
        return findMenuAction(m_fixture.window()->colorPalettesMenu(), id);
    }

    MainWindowFixture m_fixture;
    QList<MessageBox::Request> m_boxes;
};

void tst_ParvanePalettes::init()
{
    QVERIFY(m_fixture.openWindow());
    QVERIFY(QDir().mkpath(Paths::dataPath(QStringLiteral("palettes"))));
    QVERIFY(PaletteFile::write(Paths::defaultPaletteFile(), sharedCells));
    m_boxes.clear();
    // The hook answers 0 at once, so a box can't hold up the test, and keeps the request for later
    // checks.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes.append(request);
        return 0;
    });
}

void tst_ParvanePalettes::cleanup()
{
    m_fixture.closeWindow();
    QDir(userFolder()).removeRecursively();
}

void tst_ParvanePalettes::paletteEditorOpensOnShared()
{
    CTParvane *window = m_fixture.window();
    QAction *editorItem = item(19010);
    QVERIFY(editorItem);
    editorItem->trigger();
    auto *editor = window->findChild<CTPaletteDialog *>(QStringLiteral("PaletteDlg"));
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->isModal());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Palette Editor"));
    QCOMPARE(editor->fileList()->currentText(), QStringLiteral("...default.bxpal"));
    QCOMPARE(editor->cells(), sharedCells);
    // A second command opens a second editor; a closed one goes.
    editorItem->trigger();
    QCOMPARE(window->findChildren<CTPaletteDialog *>().size(), 2);
    // A QPointer turns null when its object is deleted. QTRY_VERIFY keeps processing events while
    // it waits, so the deletion needn't happen inside close().
    QPointer<CTPaletteDialog> closed(editor);
    editor->close();
    QTRY_VERIFY(!closed);
}

void tst_ParvanePalettes::defaultPaletteDocksStrip()
{
    CTParvane *window = m_fixture.window();
    item(19020)->trigger();
    QCOMPARE(window->paletteBars().size(), size_t(1));
    CTDockBar *bar = window->paletteBars().front();
    QCOMPARE(bar->label(), QStringLiteral("default"));
    QVERIFY(bar->isDocked());
    auto *strip = qobject_cast<CTPaletteWidget *>(bar->customWidget());
    QVERIFY(strip);
    QCOMPARE(strip->mode(), int(CTPaletteWidget::DockedStrip));
    QCOMPARE(strip->cells(), sharedCells);
    // Three cells at 17 pixels each plus 15 make a content widget of 66 x 17.
    QCOMPARE(bar->contentWidget()->size(), QSize(3 * 17 + 15, 17));
    // Each command docks another bar.
    item(19020)->trigger();
    QCOMPARE(window->paletteBars().size(), size_t(2));
    QVERIFY(m_boxes.isEmpty());
}

void tst_ParvanePalettes::swatchColoursSelectedText()
{
    CTParvane *window = m_fixture.window();
    window->slotDefaultPal();
    auto *strip = qobject_cast<CTPaletteWidget *>(window->paletteBars().front()->customWidget());
    QVERIFY(strip);
    // No document: a click does nothing.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(8, 8));

    QVERIFY(m_fixture.newDocument(1, 1));
    CTTextBlock *block = defaultBlocks(*window->document()).value(0);
    QVERIFY(block);
    window->documentView()->setActiveBlock(block);
    CTWordProcessor *wp = CTWordProcessor::of(window->document());
    QVERIFY(wp);
    // The swatch colours the selection, so the text must be there and selected before the click.
    wp->pastePlainText(QStringLiteral("warm words"));
    wp->selectAll();
    // Makes swatch 0 of the viewer the current one; the strip's colour must then also arrive in
    // the document's colour 0, which the last check reads.
    window->colorViewer()->selectSwatch(0);
    // The second swatch: green 200.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(17 + 8, 8));
    // The whole text was selected, so looking at the first titbit of the first paragraph is
    // enough.
    const Paragraph *p = block->textContainer()->paragraphs().first();
    QCOMPARE(p->titbits().first()->fontAttr()->color, QColor(0, 200, 0));
    QCOMPARE(window->document()->color(0), QColor(0, 200, 0));
}

void tst_ParvanePalettes::openPaletteFile_data()
{
    QTest::addColumn<QStringList>("chosen"); // the dialog's answers in turn; null cancels
    QTest::addColumn<QStringList>("texts"); // the boxes shown
    QTest::addColumn<int>("bars");
    QTest::addColumn<QString>("label");

    // With no bars expected the test returns before it compares the label, so the empty label here
    // is never used.
    QTest::newRow("cancelled") << QStringList {QString()} << QStringList() << 0 << "";
    QTest::newRow("user palette") << QStringList {"warm.bxpal"} << QStringList() << 1 << "warm";
    QTest::newRow("missing, then another")
            << QStringList {"gone.bxpal", "warm.bxpal"}
            << QStringList {"The specified File does not exist. \n"} << 1 << "warm";
    QTest::newRow("missing, then cancelled")
            << QStringList {"gone.bxpal", QString()}
            << QStringList {"The specified File does not exist. \n"} << 0 << "";
    QTest::newRow("unreadable") << QStringList {"locked.bxpal"}
                                << QStringList {"Can not open file. \n"} << 0 << "";
}

void tst_ParvanePalettes::openPaletteFile()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, texts);
    QFETCH(int, bars);
    QFETCH(QString, label);
    CTParvane *window = m_fixture.window();
    QVERIFY(QDir().mkpath(userFolder()));
    // 40 bytes: the third cell has only its model and first value.
    QByteArray forty = PaletteFile::encode({{0, 1, 2, 3}, {1, 4, 5, 6}, {2, 300, 7, 8}}).left(40);
    QFile warm(userFolder() + QStringLiteral("/warm.bxpal"));
    QVERIFY(warm.open(QIODevice::WriteOnly) && warm.write(forty) == 40);
    // Closing flushes the buffered bytes; the command reads the file from disk later in this test.
    warm.close();
    // There but not readable, whatever the user's rights: a folder.
    QVERIFY(QDir().mkpath(userFolder() + QStringLiteral("/locked.bxpal")));

    int asked = 0;
    QStringList folders;
    bool native = false;
    // Plays the user. Each palette file dialog takes the next answer, while a dialog of another
    // kind is rejected and not counted.
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *files = qobject_cast<CTOpenPalFile *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        folders << files->directory().absolutePath();
        native = native || !files->testOption(QFileDialog::DontUseNativeDialog);
        // Past the end of the list value() gives a null string, which cancels. A command that asks
        // too often therefore ends, and the count check after the trigger fails.
        const QString name = chosen.value(asked++);
        if (name.isNull())
            return int(QDialog::Rejected);
        files->selectFile(userFolder() + QLatin1Char('/') + name);
        return int(QDialog::Accepted);
    });
    item(19030)->trigger();
    // For "missing, then another" the dialog is answered with gone.bxpal, the box is shown, then
    // warm.bxpal is chosen: two questions for two answers.
    QCOMPARE(asked, chosen.size());
    QVERIFY(!native);
    QCOMPARE(folders.value(0), QDir(userFolder()).absolutePath());
    QStringList shown;
    for (const MessageBox::Request &box : std::as_const(m_boxes)) {
        QCOMPARE(box.caption, QStringLiteral("Error"));
        shown << box.text;
    }
    QCOMPARE(shown, texts);
    QCOMPARE(int(window->paletteBars().size()), bars);
    if (bars == 0)
        return;
    CTDockBar *bar = window->paletteBars().front();
    QCOMPARE(bar->label(), label);
    auto *strip = qobject_cast<CTPaletteWidget *>(bar->customWidget());
    QVERIFY(strip);
    // The 40 bytes hold two cells of 16 bytes and 8 bytes of the third, whose last two values must
    // come back as 0 instead of 7 and 8.
    QCOMPARE(strip->cells(), QList<Cell>({{0, 1, 2, 3}, {1, 4, 5, 6}, {2, 300, 0, 0}}));
}

// The file list of Open Palette File shows each column whole within its width: at 500 x 300 the
// last columns ran past the list's right edge.
void tst_ParvanePalettes::paletteFileColumnsShowWhole()
{
    QVERIFY(QDir().mkpath(userFolder()));
    // The long name makes the name column need much room, which puts the other columns under
    // pressure.
    QVERIFY(PaletteFile::write(userFolder() + QStringLiteral("/a rather long palette name.bxpal"),
                               sharedCells));
    CTOpenPalFile dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(500, 300));
    QTreeView *list = nullptr;
    // findChildren() also returns hidden views, so only a visible one is taken for measuring.
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        if (view->isVisible())
            list = view;
    }
    QVERIFY(list);
    // Lets pending layout and resize events run, so that the widths measured below are final.
    QCoreApplication::processEvents();
    const QHeaderView *header = list->header();
    QVERIFY(header->count() >= 2);
    int shown = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        // Both checks are needed: this one fails if columns are squeezed to fit, the sum below
        // fails if they are wide enough but overrun the viewport.
        QVERIFY2(header->sectionSize(i) >= header->sectionSizeHint(i),
                 qPrintable(QStringLiteral("column %1").arg(i)));
        shown += header->sectionSize(i);
    }
    QVERIFY(shown <= list->viewport()->width());
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ParvanePalettes)
#include "tst_parvanepalettes.moc"
