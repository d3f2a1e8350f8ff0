/*
 * Drives the palette editor through its slots, buttons and combo box, then checks the widgets and
 * the palette files left on disk. Before each test, init() sets up fresh folders with one shared
 * palette and installs hooks that answer dialogs in place of a user. Message boxes are recorded in
 * m_boxes and answered from m_boxAnswer, while name prompts take their answers from m_names and
 * are counted in m_prompts. A test that needs other answers must set them before the action that
 * opens the dialog, and cleanup() takes the hooks away again.
 */
#include "colour/palettes/palettedialog.h"

#include "app/messagebox.h"
#include "colour/palettes/newpalfile.h"
#include "colour/palettes/palettefile.h"
#include "colour/palettes/palettewidget.h"
#include "colour/pickers/colordialog.h"
#include "document/paths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first number of a cell is its colour model, the others its values. Model 0 is labelled from
// R and model 1 from C, so selecting one cell after the other must change the labels.
const QList<Cell> sharedCells = {{0, 255, 0, 0}, {1, 0, 255, 0}};

QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// The palette editor over a home and a data root of the test's own; the prompts and boxes are
// answered by the hooks.
class tst_PaletteDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildsOnTheSharedPalette();
    void startsOnFirstUserPaletteWithoutShared();
    void savingSharedAsksForName_data();
    void savingSharedAsksForName();
    void cmykColourKeepsItsBlack();
    void threeCellsRoundTrip();
    void unwritablePaletteStaysModified();
    void unreadablePaletteKeepsPrevious();
    void changingModifiedPaletteAsks_data();
    void changingModifiedPaletteAsks();
    void deleteAndSelectionLabels();
    void closing();

private:
    QString folder() const { return m_home->path() + QStringLiteral("/Brevoxa/palettes"); }
    // The name is used as given, so callers have to include the extension.
    void writeUserPalette(const QString &name, const QList<Cell> &cells)
    {
        QVERIFY(PaletteFile::write(folder() + QLatin1Char('/') + name, cells));
    }
    // Nothing can be written into the per-user folder while a plain file holds its place (the
    // tests may run as a user whom permissions do not stop).
    void blockFolder()
    {
        // The folder is moved, not deleted, so its palettes come back unchanged in
        // unblockFolder(). The move has to come first, since a file cannot be created under a name
        // that a directory still holds.
        QVERIFY(QDir().rename(folder(), folder() + QStringLiteral(".away")));
        QFile stand(folder());
        QVERIFY(stand.open(QIODevice::WriteOnly));
    }
    void unblockFolder()
    {
        QVERIFY(QFile::remove(folder()));
        QVERIFY(QDir().rename(folder() + QStringLiteral(".away"), folder()));
    }
    // The names the prompt is answered with, in turn; a null string cancels it.
    void answerNames(const QStringList &names);

    // Each init() replaces both directories, and giving up a QTemporaryDir removes it with its
    // contents. No palette is carried from one test to the next.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_data;
    QStringList m_names;
    // Serves as both the index of the next answer and the number of prompts shown, so it also goes
    // up for a prompt that is cancelled.
    int m_prompts = 0;
    QList<MessageBox::Request> m_boxes;
    // The index of the button to press in a box with several buttons; 0 stands for Yes.
    int m_boxAnswer = 1; // No
};

void tst_PaletteDialog::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_data = std::make_unique<QTemporaryDir>();
    // The paths have to be redirected before anything asks for them, or defaultPaletteFile() below
    // would not lead into the temporary data root.
    Paths::setHome(m_home->path());
    Paths::setDataRoot(m_data->path());
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(QDir().mkpath(m_data->path() + QStringLiteral("/palettes")));
    QVERIFY(PaletteFile::write(Paths::defaultPaletteFile(), sharedCells));
    m_boxes.clear();
    m_boxAnswer = 1;
    // A box with a single button gets 0, the only index it has. The hook reads m_boxAnswer when a
    // box appears, so a test may change the answer at any time without installing the hook again.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes.append(request);
        return request.buttons.size() > 1 ? m_boxAnswer : 0;
    });
    // With an empty list every name prompt is cancelled, so a test that expects no prompt cannot
    // hang on one.
    answerNames({});
}

void tst_PaletteDialog::cleanup()
{
    // The hooks hold a pointer to this object and are global, so they are dropped after each test,
    // failed ones included.
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
    Paths::reset();
}

void tst_PaletteDialog::answerNames(const QStringList &names)
{
    m_names = names;
    m_prompts = 0;
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *prompt = qobject_cast<CTNewPalFile *>(dialog);
        // Other dialogs are turned away without using up a name, which keeps m_prompts a count of
        // name prompts alone.
        if (!prompt)
            return int(QDialog::Rejected);
        // Past the end of the list value() yields a null string, so one prompt too many is
        // cancelled, yet still counted.
        const QString name = m_names.value(m_prompts++);
        // The test is for null, not for empty: an empty string is typed in and accepted like a
        // name, which the "empty" row of the save test relies on.
        if (name.isNull())
            return int(QDialog::Rejected);
        prompt->nameEdit()->setText(name);
        return int(QDialog::Accepted);
    });
}

void tst_PaletteDialog::buildsOnTheSharedPalette()
{
    writeUserPalette(QStringLiteral("green.bxpal"), {});
    writeUserPalette(QStringLiteral("Blue.bxpal"), {});
    writeUserPalette(QStringLiteral("apple.bxpal"), {});
    // A file without the palette extension, which must not turn up in the list checked below.
    QVERIFY(QFile(folder() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly));
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    QCOMPARE(editor.windowTitle(), QStringLiteral("Palette Editor"));
    QCOMPARE(editor.size(), QSize(400, 400));
    QVERIFY(!editor.isModal());
    // Sorted ignoring case, the shared palette in front and shown.
    QCOMPARE(entries(editor.fileList()),
             QStringList({"...default.bxpal", "apple.bxpal", "Blue.bxpal", "green.bxpal"}));
    QCOMPARE(editor.fileList()->currentText(), QStringLiteral("...default.bxpal"));
    QCOMPARE(editor.path(), Paths::defaultPaletteFile());
    QCOMPARE(editor.cells(), sharedCells);
    QVERIFY(!editor.isModified());
    // Edit and Delete need a selected cell, and none is selected yet. Add works without one.
    QVERIFY(!editor.button(CTPaletteDialog::EditButton)->isEnabled());
    QVERIFY(!editor.button(CTPaletteDialog::DeleteButton)->isEnabled());
    QVERIFY(editor.button(CTPaletteDialog::AddButton)->isEnabled());
    // The fourth label already has its text but is hidden, as the shared cells have no black part
    // to show.
    QVERIFY(editor.nameLabel(3)->isHidden());
    QCOMPARE(editor.nameLabel(3)->text(), QStringLiteral("K"));
    QVERIFY(m_boxes.isEmpty());
}

void tst_PaletteDialog::startsOnFirstUserPaletteWithoutShared()
{
    QVERIFY(QFile::remove(Paths::defaultPaletteFile()));
    // The lower-case name is written first, so neither the order of creation nor a sort by
    // character code could put A.bxpal in front.
    writeUserPalette(QStringLiteral("b.bxpal"), {{2, 1, 2, 3}});
    writeUserPalette(QStringLiteral("A.bxpal"), {{0, 4, 5, 6}});
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    QCOMPARE(entries(editor.fileList()), QStringList({"A.bxpal", "b.bxpal"}));
    QCOMPARE(editor.cells(), QList<Cell>({{0, 4, 5, 6}}));
    QCOMPARE(editor.path(), folder() + QStringLiteral("/A.bxpal"));

    // Without a per-user folder the editor makes one and starts empty.
    QVERIFY(QDir(folder()).removeRecursively());
    CTPaletteDialog empty(nullptr, "PaletteDlg");
    QVERIFY(QFileInfo(folder()).isDir());
    QVERIFY(empty.cells().isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

void tst_PaletteDialog::savingSharedAsksForName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("existing"); // warm.bxpal is there already; replacing is refused
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QString>("saved"); // the file written, empty for none

    QTest::newRow("plain name") << QStringList {"warm"} << false << 1 << "warm.bxpal";
    QTest::newRow("with extension") << QStringList {"warm.bxpal"} << false << 1 << "warm.bxpal";
    // Only the editor's own extension counts as one; any other is taken as part of the name and
    // gets .bxpal added.
    QTest::newRow("other extension") << QStringList {"warm.pal"} << false << 1 << "warm.pal.bxpal";
    QTest::newRow("cancelled") << QStringList {QString()} << false << 1 << "";
    QTest::newRow("empty") << QStringList {""} << false << 1 << "";
    // The name of the shared palette ends the save after one prompt and writes nothing, unlike the
    // names below, which lead to another prompt.
    QTest::newRow("shared name") << QStringList {"...default"} << false << 1 << "";
    // Names that leave the per-user folder are asked again.
    QTest::newRow("slash") << QStringList {"../warm", "warm"} << false << 2 << "warm.bxpal";
    QTest::newRow("dot") << QStringList {".", "..", "warm"} << false << 3 << "warm.bxpal";
    QTest::newRow("taken, not replaced")
            << QStringList {"warm", "cool"} << true << 2 << "cool.bxpal";
}

void tst_PaletteDialog::savingSharedAsksForName()
{
    QFETCH(QStringList, names);
    QFETCH(bool, existing);
    QFETCH(int, prompts);
    QFETCH(QString, saved);
    if (existing)
        writeUserPalette(QStringLiteral("warm.bxpal"), {{0, 9, 9, 9}});
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    // Appends the cell {0, 1, 2, 3} and marks the palette as modified, so there is something to
    // save.
    editor.addColor(0, QColor(1, 2, 3));
    answerNames(names);
    editor.slotFileSave();
    QCOMPARE(m_prompts, prompts);
    QVERIFY(QFileInfo(folder()).isDir());
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    QList<Cell> shared;
    QVERIFY(PaletteFile::read(Paths::defaultPaletteFile(), &shared));
    QCOMPARE(shared, sharedCells); // never written
    // A save given up must leave everything as it was: no new file, the change still pending and
    // the editor still on the shared palette.
    if (saved.isEmpty()) {
        QCOMPARE(files, existing ? QStringList {"warm.bxpal"} : QStringList());
        QVERIFY(editor.isModified());
        QCOMPARE(editor.path(), Paths::defaultPaletteFile());
        return;
    }
    QVERIFY(files.contains(saved));
    QCOMPARE(editor.path(), folder() + QLatin1Char('/') + saved);
    QCOMPARE(editor.fileList()->currentText(), saved);
    // findText() returns the first match, so equal indexes show that the saved name does not stand
    // in the list a second time further up.
    QCOMPARE(editor.fileList()->findText(saved), editor.fileList()->currentIndex());
    QVERIFY(!editor.isModified());
    QList<Cell> read;
    QVERIFY(PaletteFile::read(editor.path(), &read));
    QCOMPARE(read, sharedCells + QList<Cell>({{0, 1, 2, 3}}));
    // The default answer No refuses to replace the file, so the prompt comes back and "cool" is
    // used. The old warm.bxpal has to keep its cell.
    if (existing) {
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().caption, QStringLiteral("Warning"));
        QCOMPARE(
                m_boxes.first().text,
                folder()
                        + QStringLiteral("/warm.bxpal already exists. \n Do you want replace it?"));
        QCOMPARE(m_boxes.first().defaultButton, 1);
        QVERIFY(PaletteFile::read(folder() + QStringLiteral("/warm.bxpal"), &read));
        QCOMPARE(read, QList<Cell>({{0, 9, 9, 9}}));
    }
}

void tst_PaletteDialog::cmykColourKeepsItsBlack()
{
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    // The colour dialog of Add Color, answered in CMYK with black 40 per cent.
    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *colors = qobject_cast<CTColorDialog *>(dialog);
        if (!colors)
            return int(QDialog::Rejected);
        // The model is chosen before the values, because the four spin boxes are to be filled as
        // cyan, magenta, yellow and black.
        colors->slotSetModel(ColorModel::CMYK);
        // Cyan is the least of the three: the colour's own black part is 40 per cent.
        const int values[4] = {0, 20, 30, 40};
        for (int i = 0; i < 4; ++i)
            colors->spinBox(i)->setValue(values[i]);
        colors->updatePreview();
        return int(QDialog::Accepted);
    });
    editor.slotAddColor();
    QCOMPARE(editor.cells().size(), sharedCells.size() + 1);
    const Cell added = editor.cells().last();
    QCOMPARE(added.model, 140);
    // The added cell becomes the current one: with two shared cells it gets index 2. The labels
    // checked below depend on this selection.
    QCOMPARE(editor.grid()->current(), int(editor.cells().size()) - 1);
    QVERIFY(editor.isModified());
    // The value labels show it, black part included.
    QCOMPARE(editor.nameLabel(0)->text(), QStringLiteral("C"));
    QVERIFY(!editor.nameLabel(3)->isHidden());
    QCOMPARE(editor.valueLabel(3)->text(), QStringLiteral("40"));
    QCOMPARE(editor.valueLabel(0)->text(), QString::number(added.value1));
    QVERIFY(editor.button(CTPaletteDialog::EditButton)->isEnabled());

    // Cancel adds nothing.
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    editor.slotAddColor();
    QCOMPARE(editor.cells().size(), sharedCells.size() + 1);
}

void tst_PaletteDialog::threeCellsRoundTrip()
{
    // Without the shared palette the new file is the only entry, so the second editor below opens
    // on it by itself.
    QVERIFY(QFile::remove(Paths::defaultPaletteFile()));
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    answerNames({"three"});
    editor.slotFileNew();
    QCOMPARE(editor.path(), folder() + QStringLiteral("/three.bxpal"));
    QVERIFY(editor.cells().isEmpty());
    // Three different models in one palette, so that the model of each cell has to survive the
    // file as well as its values.
    editor.addColor(0, QColor(10, 20, 30));
    editor.addColor(2, QColor(200, 100, 50));
    editor.addColor(3, QColor(153, 100, 50));
    const QList<Cell> cells = editor.cells();
    editor.slotFileSave();
    // Pins the size for three cells; a change to the cell layout shows here even if reading and
    // writing still agree with each other.
    QCOMPARE(QFileInfo(editor.path()).size(), 48);
    // A second editor gets its cells from the disk, while the first would only show what it still
    // has in memory.
    CTPaletteDialog again(nullptr, "PaletteDlg");
    QCOMPARE(again.fileList()->currentText(), QStringLiteral("three.bxpal"));
    QCOMPARE(again.cells(), cells);
}

void tst_PaletteDialog::unwritablePaletteStaysModified()
{
    writeUserPalette(QStringLiteral("locked.bxpal"), {{0, 1, 1, 1}});
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    editor.slotChangeFile(QStringLiteral("locked.bxpal"));
    editor.addColor(0, QColor(5, 6, 7));
    // The folder is blocked only after the palette has been loaded, so the save is the one step
    // that fails. It is unblocked before the checks, which read the file in its usual place.
    blockFolder();
    editor.slotFileSave();
    unblockFolder();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Error"));
    QVERIFY(m_boxes.first().text.contains(folder() + QStringLiteral("/locked.bxpal")));
    QVERIFY(editor.isModified());
    QVERIFY(editor.saveFileAction()->isEnabled());
    // The failed save must leave the old content whole: one cell, without the added one.
    QList<Cell> read;
    QVERIFY(PaletteFile::read(folder() + QStringLiteral("/locked.bxpal"), &read));
    QCOMPARE(read, QList<Cell>({{0, 1, 1, 1}}));
    // Once the file can be written the same palette is saved.
    editor.slotFileSave();
    QVERIFY(!editor.isModified());
    QVERIFY(PaletteFile::read(folder() + QStringLiteral("/locked.bxpal"), &read));
    QCOMPARE(read, editor.cells());
}

void tst_PaletteDialog::unreadablePaletteKeepsPrevious()
{
    writeUserPalette(QStringLiteral("gone.bxpal"), {{0, 1, 1, 1}});
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    // The file goes after the editor has listed it, so the entry is still there to be chosen.
    QVERIFY(QFile::remove(folder() + QStringLiteral("/gone.bxpal")));
    // Puts the combo box on the entry as a user would before the slot is called by hand. The
    // single error box shows that moving the box does not load the file too, and the slot has to
    // move it back to the shared palette.
    editor.fileList()->setCurrentIndex(editor.fileList()->findText("gone.bxpal"));
    editor.slotChangeFile(QStringLiteral("gone.bxpal"));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(m_boxes.first().text, QStringLiteral("Can not open file. \n"));
    QCOMPARE(editor.cells(), sharedCells);
    QCOMPARE(editor.path(), Paths::defaultPaletteFile());
    QCOMPARE(editor.fileList()->currentText(), QStringLiteral("...default.bxpal"));
}

void tst_PaletteDialog::changingModifiedPaletteAsks_data()
{
    QTest::addColumn<int>("answer"); // 0 Yes, 1 No
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("switched");

    QTest::newRow("no: changes dropped") << 1 << true << true;
    QTest::newRow("yes: saved first") << 0 << true << true;
    QTest::newRow("yes, but the save fails") << 0 << false << false;
}

void tst_PaletteDialog::changingModifiedPaletteAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, writable);
    QFETCH(bool, switched);
    writeUserPalette(QStringLiteral("first.bxpal"), {{0, 1, 1, 1}});
    writeUserPalette(QStringLiteral("second.bxpal"), {{0, 2, 2, 2}});
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    editor.slotChangeFile(QStringLiteral("first.bxpal"));
    editor.addColor(0, QColor(5, 6, 7));
    // A copy taken before the switch, to compare with the file if the save works and with the
    // editor if it fails.
    const QList<Cell> edited = editor.cells();
    m_boxAnswer = answer;
    if (!writable)
        blockFolder();
    editor.slotChangeFile(QStringLiteral("second.bxpal"));
    if (!writable)
        unblockFolder();
    // Only the first box is looked at, as a failed save may add an error box after the question.
    QCOMPARE(m_boxes.first().text,
             folder() + QStringLiteral("/first.bxpal is modified. \n Do you want save it?"));
    QCOMPARE(m_boxes.first().buttons, QStringList({"Yes", "No"}));
    QCOMPARE(m_boxes.first().defaultButton, 1);
    QList<Cell> first;
    QVERIFY(PaletteFile::read(folder() + QStringLiteral("/first.bxpal"), &first));
    // The file holds the edit only if the answer was Yes and the folder could be written; in the
    // other rows it keeps its old cell.
    QCOMPARE(first, answer == 0 && writable ? edited : QList<Cell>({{0, 1, 1, 1}}));
    if (switched) {
        QCOMPARE(editor.cells(), QList<Cell>({{0, 2, 2, 2}}));
        QCOMPARE(editor.fileList()->currentText(), QStringLiteral("second.bxpal"));
    } else {
        // A failed save must stop the switch, or the edited cells would be lost. The editor stays
        // on first.bxpal with the change still pending.
        QCOMPARE(editor.cells(), edited);
        QVERIFY(editor.isModified());
        QCOMPARE(editor.path(), folder() + QStringLiteral("/first.bxpal"));
        QCOMPARE(editor.fileList()->currentText(), QStringLiteral("first.bxpal"));
    }
}

void tst_PaletteDialog::deleteAndSelectionLabels()
{
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    editor.show();
    // The clicks below are aimed at positions in the window, so it has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // A press on the second cell selects it.
    QTest::mouseClick(editor.grid(), Qt::LeftButton, {}, QPoint(17 + 8, 8));
    // At x = 25 the press falls 8 pixels into the second cell, as the first takes up 17.
    QCOMPARE(editor.grid()->current(), 1);
    QCOMPARE(editor.nameLabel(0)->text(), QStringLiteral("C"));
    QCOMPARE(editor.valueLabel(1)->text(), QStringLiteral("255"));
    QVERIFY(editor.nameLabel(3)->isHidden());
    QTest::mouseClick(editor.button(CTPaletteDialog::DeleteButton), Qt::LeftButton);
    QCOMPARE(editor.cells(), sharedCells.mid(0, 1));
    // Deleting the last cell moves the selection to the one before it, from index 1 to 0, and the
    // labels follow to the other model.
    QCOMPARE(editor.grid()->current(), 0);
    QCOMPARE(editor.nameLabel(0)->text(), QStringLiteral("R"));
    QVERIFY(editor.isModified());
    QTest::mouseClick(editor.button(CTPaletteDialog::DeleteButton), Qt::LeftButton);
    QVERIFY(editor.cells().isEmpty());
    // With no cell left the current index is -1, which turns off Edit and Delete and empties the
    // value labels.
    QCOMPARE(editor.grid()->current(), -1);
    QVERIFY(!editor.button(CTPaletteDialog::EditButton)->isEnabled());
    QVERIFY(!editor.button(CTPaletteDialog::DeleteButton)->isEnabled());
    QCOMPARE(editor.valueLabel(0)->text(), QString());
}

void tst_PaletteDialog::closing()
{
    CTPaletteDialog editor(nullptr, "PaletteDlg");
    editor.show();
    editor.addColor(0, QColor(1, 1, 1));
    // Cancel closes without asking.
    QTest::mouseClick(editor.button(CTPaletteDialog::CancelButton), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QVERIFY(m_boxes.isEmpty());
    // Closing the window asks; a save that ends without a file keeps the window open.
    editor.show();
    // Yes leads to a save, and since the shared palette is open, the save asks for a name. The
    // null string cancels that prompt, so no file is written and close() returns false.
    m_boxAnswer = 0;
    answerNames({QString()});
    QVERIFY(!editor.close());
    // Only the question about saving counts here; the name prompt goes through the other hook.
    QCOMPARE(m_boxes.size(), 1);
    // With No the change is dropped and the same window closes.
    m_boxAnswer = 1;
    QVERIFY(editor.close());
}

QTEST_MAIN(tst_PaletteDialog)
#include "tst_palettedialog.moc"
