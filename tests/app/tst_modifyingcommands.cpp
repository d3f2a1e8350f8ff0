/*
 * Runs single commands against a freshly saved document in a main window and checks how the
 * modified state, the Save button, the close question and undo respond. A command name from a data
 * row passes through three steps: prepare() builds the object it needs, saveAndActivate() writes
 * the file and makes the block active, and run() carries the command out through the toolbar,
 * mouse events or direct calls. The order matters, because the save clears the modified state that
 * the command then has to set again. The window and the block pointer are shared by these steps
 * and renewed by init(). Dialogs are answered by hooks, which must be in place before the call
 * that opens them.
 */
#include "../document/documentfixture.h"
#include "mainwindowfixture.h"

#include "app/dialogexec.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "arttext/arttext.h"
#include "arttext/arttexttoolbar.h"
#include "calendar/calwizard.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "charts/charttoolbar.h"
#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "colour/doccolorviewer.h"
#include "colour/pickers/colordialog.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/paths.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"
#include "tools/guides/copyguideline.h"
#include "tools/guides/guidetool.h"
#include "tools/trackers/tracker.h"

#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Commands of blocks, guides and the status bar, each run as the user runs it on a saved
// document: the document is modified afterwards, Save is offered and closing asks first.
class tst_ModifyingCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();
    void commandModifies_data();
    void commandModifies();
    void undoGivesBackTheSavedBytes_data();
    void undoGivesBackTheSavedBytes();

private:
    CTDocument *document() const { return m_window->document(); }
    CTObjectBlock *newObjectBlock();
    // Makes what the command works on, before the document is saved.
    void prepare(const QString &command);
    void run(const QString &command);
    void typeInto(int field, const QString &text);
    void clickChartButton(int id);
    // Saves the prepared document and makes its block the active one.
    void saveAndActivate();
    void triggerEditAction(int id);
    // A guide-tool mouse event at a point relative to page 1, as the view hands it on.
    bool guideEvent(QEvent::Type type, QPoint relative, Qt::MouseButton button,
                    Qt::MouseButtons buttons);
    bool saveAs(const QString &name);

    MainWindowFixture m_fixture;
    // Lives as long as the test object, so the files of an earlier row are still there when the
    // next row saves under the same name.
    QTemporaryDir m_dir;
    CTParvane *m_window = nullptr;
    // The block made by prepare(), or null for the guide and status bar commands, which work
    // without one.
    CTObjectBlock *m_block = nullptr;
};

void tst_ModifyingCommands::initTestCase()
{
    QVERIFY(m_fixture.setUp());
    QVERIFY(MainWindowFixture::linkArtTextFonts());
}

void tst_ModifyingCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 2));
    // Without this, a row that makes no block would hand the previous row's block to
    // setActiveBlock().
    m_block = nullptr;
}

void tst_ModifyingCommands::cleanup()
{
    // A QVERIFY that fails inside run() returns before the reset at its end, so the hooks are
    // cleared here as well and cannot answer dialogs of the next row.
    setDialogExec({});
    MessageBox::setFileHook({});
    m_fixture.closeWindow();
}

CTObjectBlock *tst_ModifyingCommands::newObjectBlock()
{
    CTPage *page = document()->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(80, 80), QPoint(379, 279), true), page, 0);
    page->insertBlock(block, true);
    return block;
}

// Takes the path of the user's Save As, with the hook giving the chosen file name in place of the
// file dialog. Returns whether a file of that name exists afterwards.
bool tst_ModifyingCommands::saveAs(const QString &name)
{
    const QString path = m_dir.filePath(name);
    MessageBox::setFileHook([path](const MessageBox::FileRequest &) { return path; });
    m_window->slotFileSaveAs();
    MessageBox::setFileHook({});
    return QFile::exists(path);
}

// The start of the command name picks what is made, so a new command that needs a chart, calendar,
// art text or guide has to begin with that word. The status bar command matches no branch and
// leaves m_block null.
void tst_ModifyingCommands::prepare(const QString &command)
{
    if (command.startsWith(QLatin1String("chart"))) {
        m_block = newObjectBlock();
        ChartWizardResult wizard;
        wizard.subtype = 4; // three-dimensional: every field of the bar is open
        wizard.grid = ChartDataTexts(2, 2);
        wizard.grid.setCellText(0, 0, QStringLiteral("3"));
        wizard.grid.setCellText(1, 1, QStringLiteral("5"));
        // release() ends the smart pointer's ownership, so from here on nothing in this test
        // deletes the chart.
        m_block->insertChart(CTChartObject::fromWizard(m_block, wizard).release(), true);
    } else if (command.startsWith(QLatin1String("calendar"))) {
        m_block = newObjectBlock();
        // Has to be set before slotInsertCalendar(), which opens the wizard. The wizard is
        // finished with the values it came up with, and run() later changes one of them; any other
        // dialog is rejected.
        setDialogExec([](QDialog *dialog) {
            auto *wizard = qobject_cast<CTCal_Wizard *>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->slotM_finish();
            return int(QDialog::Accepted);
        });
        m_block->slotInsertCalendar();
        setDialogExec({});
    } else if (command.startsWith(QLatin1String("art text"))) {
        m_block = newObjectBlock();
        auto *art = new CTArtText(m_block);
        art->text = QStringLiteral("ArtText");
        art->fontName = QStringLiteral("DejaVu Sans");
        art->fontFile = Paths::sharedFontsFolder() + "DejaVuSans.ttf";
        m_block->insertArtText(art, true);
    } else if (command.startsWith(QLatin1String("guide"))) {
        // Horizontal: the pages lie one below the other, so a copy lands on each.
        document()->guides()->addGuide(0, 50, Qt::red);
    }
}

// Sends real key presses instead of calling setValue(), so the field goes through focus, editing
// and Return as it does for the user. A check that fails here leaves only this helper; run()
// carries on in a test already marked as failed.
void tst_ModifyingCommands::typeInto(int id, const QString &text)
{
    auto *field = qobject_cast<QSpinBox *>(m_window->objectBar()->findWidget(id));
    QVERIFY(field);
    QVERIFY(field->isEnabled());
    field->setFocus();
    // The typed number has to replace the old one; without the selection the digits would be added
    // to the text already in the field.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void tst_ModifyingCommands::clickChartButton(int id)
{
    // saveAndActivate() has checked that there is an object bar once the block is active, and this
    // call relies on it.
    auto *button = qobject_cast<CTDockToolButton *>(m_window->objectBar()->findWidget(id));
    QVERIFY(button);
    button->click();
}

void tst_ModifyingCommands::saveAndActivate()
{
    QVERIFY(saveAs(QStringLiteral("saved.pvd")));
    QVERIFY(!document()->isModified());
    QVERIFY(!m_window->saveButton()->isEnabled());
    if (m_block) {
        m_window->documentView()->setActiveBlock(m_block);
        QVERIFY(m_window->objectBar());
    }
    // Making the block active must not count as a change. If it did, commandModifies() could find
    // the document modified although the command itself had done nothing.
    QVERIFY(!document()->isModified());
}

void tst_ModifyingCommands::triggerEditAction(int id)
{
    QAction *action = findMenuAction(m_window->editMenu(), id);
    QVERIFY(action);
    // trigger() does nothing on a disabled action, so an undo that is not offered fails here and
    // not later as a puzzling difference in the file.
    QVERIFY(action->isEnabled());
    action->trigger();
}

bool tst_ModifyingCommands::guideEvent(QEvent::Type type, QPoint relative, Qt::MouseButton button,
                                       Qt::MouseButtons buttons)
{
    CTDocumentView *view = m_window->documentView();
    // The point is moved from page 1 to the contents of the view and then to its viewport: (10,
    // 50) becomes the top left corner of the page plus (10, 50), less what is scrolled away.
    const QPoint at = view->contentsToViewport(relative + view->getPageRect(1).topLeft());
    // The event goes straight to GuideTool and not through the view. As Qt has it, a move carries
    // NoButton as its button and the held ones in buttons, while a release names its button but no
    // longer lists it as held.
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    CTGuides *guides = document()->guides();
    switch (type) {
    case QEvent::MouseButtonPress:
        return GuideTool::mousePress(guides, &event);
    case QEvent::MouseMove:
        return GuideTool::mouseMove(guides, &event);
    default:
        return GuideTool::mouseRelease(guides, &event);
    }
}

void tst_ModifyingCommands::run(const QString &command)
{
    // Every dialog the command opens is answered with a change.
    const auto answer = [](QDialog *dialog) {
        if (auto *style = qobject_cast<CTChartStyle *>(dialog)) {
            style->typeList->setCurrentRow(1);
            style->subtypeView->setCurrentRow(5);
        } else if (auto *properties = qobject_cast<CTChartFont *>(dialog)) {
            // Counted from the current value, so the answer differs from what the chart was saved
            // with.
            properties->majorSpinBox()->setValue(properties->majorSpinBox()->value() + 1);
        } else if (auto *data = qobject_cast<CTChartGrid *>(dialog)) {
            data->addonerow();
        } else if (auto *wizard = qobject_cast<CTCal_Wizard *>(dialog)) {
            // Switches between the entries 0 and 1: from 0 it gives 1, from 1 it gives 0.
            const int other = 1 - wizard->firstDay->currentIndex();
            wizard->firstDay->setCurrentIndex(other);
            // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user,
            // so the signal is sent by hand.
            emit wizard->firstDay->activated(other);
            wizard->slotM_finish();
        } else if (auto *colors = qobject_cast<CTColorDialog *>(dialog)) {
            colors->color = QColor(200, 30, 40);
        } else if (!qobject_cast<CTCopyGuideLine *>(dialog)) {
            // A CTCopyGuideLine is accepted just as it opened. A dialog of a type not named in
            // this chain is rejected, so an unexpected one cancels the command.
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    };
    // The same answer is installed for both hooks, so it does not matter which of the two a
    // command's dialog goes through.
    setDialogExec(answer);
    MessageBox::setDialogHook(answer);

    CTGuides *guides = document()->guides();
    if (command == "chart style") {
        clickChartButton(CTChartToolBar::StyleButton);
    } else if (command == "chart properties") {
        clickChartButton(CTChartToolBar::PropertiesButton);
    } else if (command == "chart data") {
        clickChartButton(CTChartToolBar::DataButton);
    } else if (command == "chart width") {
        typeInto(CTChartToolBar::WidthField, QStringLiteral("60"));
    } else if (command == "chart depth") {
        typeInto(CTChartToolBar::DepthField, QStringLiteral("45"));
    } else if (command == "chart x") {
        typeInto(CTChartToolBar::XField, QStringLiteral("45"));
    } else if (command == "chart y") {
        typeInto(CTChartToolBar::YField, QStringLiteral("45"));
    } else if (command == "chart z") {
        typeInto(CTChartToolBar::ZField, QStringLiteral("45"));
    } else if (command == "calendar properties") {
        // A press on the calendar being edited opens its wizard.
        CTDocumentView *view = m_window->documentView();
        // The block's rectangle is in document units and the view's contents are scaled by the
        // zoom: at zoom 2 a centre of (230, 180) becomes (460, 360) before scrolling is taken off.
        const QPoint centre
                = view->contentsToViewport(m_block->documentRect().center() * view->zoom());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
    } else if (command == "art text font") {
        // The cast is unchecked, so the art text block must already be active and its bar the
        // current host.
        auto *bar = static_cast<CTArtTextToolBar *>(ArtTextHost::current());
        bar->fontCombo()->setCurrentIndex(1);
        emit bar->fontCombo()->activated(1);
    } else if (command == "art text shadow") {
        auto *bar = static_cast<CTArtTextToolBar *>(ArtTextHost::current());
        bar->button(ArtTextHost::AdjustableButton)->click();
    } else if (command == "guide created") {
        // There is no press in this gesture: the orientation is set directly, and only the move
        // and the release follow.
        guides->setNewGuideOrientation(1);
        QVERIFY(guideEvent(QEvent::MouseMove, QPoint(120, 30), Qt::NoButton, Qt::LeftButton));
        QVERIFY(guideEvent(QEvent::MouseButtonRelease, QPoint(125, 30), Qt::LeftButton,
                           Qt::NoButton));
    } else if (command == "guide moved") {
        // The press is at y 50, where prepare() put the horizontal guide; the drag passes 64 and
        // ends at 65.
        QVERIFY(guideEvent(QEvent::MouseButtonPress, QPoint(10, 50), Qt::LeftButton,
                           Qt::LeftButton));
        QVERIFY(guideEvent(QEvent::MouseMove, QPoint(10, 64), Qt::NoButton, Qt::LeftButton));
        QVERIFY(guideEvent(QEvent::MouseButtonRelease, QPoint(10, 65), Qt::LeftButton,
                           Qt::NoButton));
    } else if (command == "guide copied to the pages") {
        // copyLine() is not told which guide to copy, nor are colorDialog() and slotDelGuideLine()
        // below, so a hit on the guide's own position comes before each of them.
        QVERIFY(guides->hitTest(10, guides->guideList().front()->position, 1));
        CTDocumentView *view = m_window->documentView();
        guides->setPressPos(
                view->contentsToViewport(view->getPageRect(1).topLeft() + QPoint(5, 5)));
        GuideTool::copyLine(guides);
    } else if (command == "guide recoloured") {
        QVERIFY(guides->hitTest(10, guides->guideList().front()->position, 1));
        GuideTool::colorDialog(guides);
    } else if (command == "guide deleted") {
        QVERIFY(guides->hitTest(10, guides->guideList().front()->position, 1));
        guides->slotDelGuideLine();
    } else if (command == "calendar resized by a handle") {
        // The lower right handle, dragged up and in.
        CTSelect *select = m_fixture.selectWithTool({m_block});
        QVERIFY(select && select->tracker());
        const QPoint origin = document()->page(1)->rect().topLeft();
        // The page origin is taken off because dragOnPage() wants points relative to the page. A
        // corner at (379, 279) would be dragged to (326, 242), a different amount on each axis.
        const QPoint corner = select->tracker()->frame().handlePoints(8).at(2) - origin;
        m_fixture.dragOnPage(corner, corner - QPoint(53, 37));
    } else if (command == "border colour in the status bar") {
        CTDocColorViewer *colors = m_window->colorViewer();
        QTest::mouseClick(colors->swatch(1), Qt::LeftButton);
        QTest::mouseDClick(colors->swatch(1), Qt::LeftButton);
    } else {
        // A misspelt row name ends here instead of running nothing.
        QFAIL(qPrintable("no such command: " + command));
    }
    MessageBox::setDialogHook({});
    setDialogExec({});
}

void tst_ModifyingCommands::commandModifies_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("records"); // the command makes an undo step
    for (const char *command :
         {"chart style", "chart properties", "chart data", "chart width", "chart depth", "chart x",
          "chart y", "chart z", "calendar properties", "art text font", "art text shadow",
          "guide created", "guide moved", "guide copied to the pages", "guide recoloured",
          "guide deleted"})
        QTest::newRow(command) << QString::fromLatin1(command) << true;
    // With no block selected only the document's own colour changes, which it saves.
    QTest::newRow("border colour in the status bar")
            << QStringLiteral("border colour in the status bar") << false;
}

void tst_ModifyingCommands::commandModifies()
{
    QFETCH(QString, command);
    QFETCH(bool, records);
    prepare(command);
    saveAndActivate();
    CTUndoStack *stack = document()->undoStack();
    // Taken after preparing and saving, since inserting the object may itself have made undo
    // steps; only what run() adds is of interest.
    const int done = stack->doneCount();

    run(command);
    // For the status bar row this demands that no step was added, although the document must still
    // count as modified.
    QCOMPARE(stack->doneCount() > done, records);
    QVERIFY(document()->isModified());
    QVERIFY(m_window->saveButton()->isEnabled());
    // The menu is not opened here, so its entries are brought up to date by hand before one is
    // looked at.
    m_window->updateFileMenu();
    QVERIFY(findMenuAction(m_window->fileMenu(), 10050)->isEnabled());

    QStringList prompts;
    MessageBox::setMessageHook([&prompts](const MessageBox::Request &request) {
        prompts << request.text;
        return 2; // Cancel
    });
    m_window->slotFileClose();
    // Comparing the whole list also proves that the question came exactly once.
    QCOMPARE(prompts, QStringList {" The document was modified, do you want to save it?"});
    QVERIFY(m_window->document());
}

void tst_ModifyingCommands::undoGivesBackTheSavedBytes_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"chart style", "chart properties", "chart data", "chart width",
                                "chart x", "calendar properties", "calendar resized by a handle",
                                "art text font", "art text shadow", "guide moved"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// Edit > Undo back to what was saved gives back the saved file and the picture shown.
void tst_ModifyingCommands::undoGivesBackTheSavedBytes()
{
    QFETCH(QString, command);
    prepare(command);
    saveAndActivate();
    QFile savedFile(m_dir.filePath(QStringLiteral("saved.pvd")));
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    const QByteArray saved = savedFile.readAll();
    // Used again after the undo, so the test relies on the command and its undo keeping this same
    // calendar object.
    const CTMaster_Calendar *calendar = m_block ? m_block->calendar() : nullptr;
    // A copy of the picture, not of the pointer: Qt separates shared image data on writing, so
    // later drawing on the calendar's sheet leaves this one as it was.
    const QImage sheet = calendar ? *calendar->settings.sheet : QImage();

    run(command);
    QVERIFY(document()->isModified());
    // The change is drawn, as on screen, before it is undone.
    m_window->documentView()->viewport()->repaint();
    QCoreApplication::processEvents();
    // Undo is triggered once, so the command must have made a single step; with two, the first
    // would still be in the file compared below.
    triggerEditAction(MenuId::EditUndo);
    m_window->documentView()->viewport()->repaint();
    QCoreApplication::processEvents();
    if (calendar)
        QCOMPARE(*calendar->settings.sheet, sheet);

    // The file holds its own name, so the copy is compared under the name it was saved as.
    QVERIFY(saveAs(QStringLiteral("undone.pvd")));
    QFile undoneFile(m_dir.filePath(QStringLiteral("undone.pvd")));
    QVERIFY(undoneFile.open(QIODevice::ReadOnly));
    // Both files lie in the same folder, so only the name differs. The names have 10 and 9
    // characters, so the comparison holds only while the file stores nothing that depends on the
    // length of its name.
    QCOMPARE(undoneFile.readAll().replace("undone.pvd", "saved.pvd"), saved);
}

QTEST_MAIN(tst_ModifyingCommands)
#include "tst_modifyingcommands.moc"
