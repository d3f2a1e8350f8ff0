/*
 * Drives the pattern dialog as a picker and as a library editor, by clicks on its painted cells,
 * its buttons, and direct slot calls. For each test init() builds a temporary home and a shared
 * library of ten patterns, and installs two hooks: one records messages, the other answers modal
 * dialogs from a queue that the test fills beforehand. Library files are made with PatternLibrary,
 * so most expectations are about bytes on disk, combo entries and the pattern left in the dialog.
 * cleanup() takes hooks, paths and folder away again.
 */
#include "app/messagebox.h"
#include "colour/fills/gradientdelete.h"
#include "colour/fills/gradientnewdlg.h"
#include "colour/fills/patterndlg.h"
#include "colour/pickers/colordialog.h"
#include "document/paths.h"

#include "../../document/file/filesizelimit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace {

// One message box request, as the message hook saw it.
struct Shown
{
    QString caption;
    QString text;
};

QPushButton *button(const QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

bool enabled(const QDialog &dialog, const QString &text)
{
    QPushButton *b = button(dialog, text);
    return b && b->isEnabled();
}

// The slider is reached through the buddy of its label, since nothing else tells it from the other
// sliders. Null comes back if the label is gone or its buddy is no slider.
QSlider *offsetSlider(const QDialog &dialog)
{
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("O&ffset"))
            return qobject_cast<QSlider *>(label->buddy());
    }
    return nullptr;
}

QStringList comboEntries(const QDialog &dialog)
{
    QStringList entries;
    auto *combo = dialog.findChild<QComboBox *>();
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so the
// signal is emitted by hand after the index has changed.
void chooseLibrary(QDialog &dialog, const QString &name)
{
    auto *combo = dialog.findChild<QComboBox *>();
    combo->setCurrentIndex(combo->findText(name));
    emit combo->activated(combo->currentIndex());
}

// Cells are no widgets of their own: the press goes to the dialog, at the centre of a rectangle in
// the dialog's coordinates.
void click(QDialog &dialog, const QRect &cell)
{
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, cell.center());
}

// Everything but the style and first pen colour keeps the value of a fresh CTPatternEdit, so tests
// can compare whole patterns.
CTPatternEdit patternOfStyle(int style, QColor penF = Qt::black)
{
    CTPatternEdit p;
    p.setPatternStyle(style);
    p.setPenFColor(penF);
    return p;
}

// A short write counts as failure too, so a test never goes on with half a library.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives "(none)", which cannot be mistaken for an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QByteArray libraryBytes(int count)
{
    PatternLibrary library;
    // Styles run from 1 to 31 and start over, so pattern 31 has style 1 again; the red value,
    // equal to the index, still tells the two apart.
    for (int i = 0; i < count; ++i)
        library.patterns.append(patternOfStyle(1 + i % 31, QColor(i, 0, 0)));
    library.maxTop = PatternLibrary::maxTopFor(count);
    return library.write();
}

} // namespace

class tst_PatternDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closingButtons_data();
    void closingButtons();
    void pickerHandsBackThePickedPattern();
    void listsTheLibraries();
    void withoutUserFolderOnlyDefault();
    void sharedLibraryCanOnlyBePicked();
    void styleCellsStartAfresh();
    void colourButtons_data();
    void colourButtons();
    void sliderShowsTheNearestBound();
    void damagedLibraryValuesAreHeldToTheirBounds_data();
    void damagedLibraryValuesAreHeldToTheirBounds();
    void addingScrollsToTheLastPage();
    void newLibraryRefusesNames_data();
    void newLibraryRefusesNames();
    void emptyLibraryNameIsNoAnswer();
    void unwritableNewLibraryIsNotListed_data();
    void unwritableNewLibraryIsNotListed();
    void deletingALibrary_data();
    void deletingALibrary();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void switchingLibraryForgetsThePick();
    void oddScrollStateFromAFile_data();
    void oddScrollStateFromAFile();

private:
    QString userFile(const QString &name) const { return m_patterns + QLatin1Char('/') + name; }
    // Answers the next modal dialog (prompts and the colour dialog) with the front action.
    void answerDialogs(std::deque<std::function<int(QDialog *)>> answers);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_patterns;
    QList<Shown> m_messages;
    std::deque<std::function<int(QDialog *)>> m_answers;
    int m_dialogsRun = 0;
};

// Runs before each data row as well as each plain test, so no row sees files, messages or answers
// of the one before.
void tst_PatternDlg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Paths::setHome(m_dir->filePath(QStringLiteral("home")));
    Paths::setDataRoot(m_dir->filePath(QStringLiteral("share")));
    // The path depends on the home folder, so it is asked for only after setHome().
    m_patterns = Paths::userPath(QStringLiteral("patterns"));
    QVERIFY(QDir().mkpath(m_patterns));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("share/patterns"))));
    // QFile creates no folders, which is why both pattern folders are made first. The ten patterns
    // have styles 1 to 10.
    QVERIFY(writeFile(Paths::defaultPatternFile(), libraryBytes(10)));
    m_messages.clear();
    m_answers.clear();
    m_dialogsRun = 0;
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append({request.caption, request.text});
        return 0;
    });
    MessageBox::setDialogHook([this](QDialog *dialog) {
        ++m_dialogsRun;
        // With no answer left the dialog is rejected, so an unexpected prompt ends instead of
        // waiting for a user; m_dialogsRun still counts it.
        if (m_answers.empty())
            return int(QDialog::Rejected);
        // The answer leaves the queue before it runs, so a further dialog opened meanwhile would
        // get the next one.
        auto answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer(dialog);
    });
}

void tst_PatternDlg::cleanup()
{
    // The hooks hold a pointer to this object and its members, so they are removed before the
    // folder goes.
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
    Paths::reset();
    m_dir.reset();
}

void tst_PatternDlg::answerDialogs(std::deque<std::function<int(QDialog *)>> answers)
{
    // Replaces whatever is left in the queue; answers are used from front to back, one per dialog.
    m_answers = std::move(answers);
}

// Typing a name into the new-library prompt and pressing OK.
static std::function<int(QDialog *)> typeName(const QString &name, QStringList *seen = nullptr)
{
    // The name is copied into the answer, but seen is only a pointer, so the list must outlive the
    // dialogs. A dialog of another kind is rejected.
    return [name, seen](QDialog *dialog) {
        auto *prompt = qobject_cast<CTGradientNewDlg *>(dialog);
        if (!prompt)
            return int(QDialog::Rejected);
        // Recorded before the name is typed, so the third entry is the text the prompt opened
        // with. Each run adds three entries.
        if (seen)
            *seen << prompt->windowTitle() << prompt->label()->text() << prompt->text();
        prompt->lineEdit()->setText(name);
        return int(QDialog::Accepted);
    };
}

// As a picker the dialog closes with Cancel, as an editor with Close; the test checks that the
// other caption is missing.
void tst_PatternDlg::closingButtons_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("close");
    QTest::newRow("picker") << true << QStringLiteral("&Cancel");
    QTest::newRow("editing libraries") << false << QStringLiteral("&Close");
}

void tst_PatternDlg::closingButtons()
{
    QFETCH(bool, pick);
    QFETCH(QString, close);
    CTPatternDlg dialog(nullptr, pick);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pattern Editor"));
    QCOMPARE(dialog.size(), QSize(600, 465));
    QVERIFY(dialog.isModal());
    dialog.show();
    // isVisible() is false for children of a hidden window, so the dialog has to be shown before
    // this check.
    QCOMPARE(button(dialog, QStringLiteral("&OK"))->isVisible(), pick);
    QVERIFY(!button(dialog, pick ? QStringLiteral("&Close") : QStringLiteral("&Cancel")));
    QCOMPARE(button(dialog, close)->isDefault(), !pick);
    // Picking a pattern enables OK; the closing button still rejects.
    click(dialog, CTPatternDlg::styleCellRect(3, 1));
    // Holds for the editor too, where OK is hidden but still follows the pick.
    QCOMPARE(enabled(dialog, QStringLiteral("&OK")), true);
    // A value that is no dialog result, so Rejected (0) below can only come from the click.
    dialog.setResult(-1);
    button(dialog, close)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_PatternDlg::pickerHandsBackThePickedPattern()
{
    CTPatternDlg dialog(nullptr, true);
    // Set after construction, as a caller does it, so the dialog cannot know the pattern until it
    // paints.
    dialog.pattern = patternOfStyle(12, Qt::red);
    // The first repaint shows the caller's pattern and offers OK.
    QVERIFY(!enabled(dialog, QStringLiteral("&OK")));
    // grab() paints the dialog into a pixmap, which triggers the first repaint without a window on
    // screen.
    dialog.grab();
    QVERIFY(enabled(dialog, QStringLiteral("&OK")));
    QVERIFY(dialog.pattern == patternOfStyle(12, Qt::red));
    click(dialog, CTPatternDlg::libraryCellRect(2, 0));
    button(dialog, QStringLiteral("&OK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    PatternLibrary shipped;
    shipped.read(libraryBytes(10));
    // Cell column 2, row 0 is index 2. The library is decoded from the same bytes the dialog read,
    // so the comparison covers the whole pattern.
    QVERIFY(dialog.pattern == shipped.patterns.at(2));
}

void tst_PatternDlg::listsTheLibraries()
{
    for (const char *name : {"Zeta.bxptt", "alpha.bxptt", "default.bxptt", "notes.txt"})
        QVERIFY(writeFile(userFile(QLatin1String(name)), libraryBytes(3)));
    QVERIFY(QDir(m_patterns).mkdir(QStringLiteral("Mid")));
    CTPatternDlg dialog(nullptr, true);
    // Sorted ignoring case; a file's name up to its first dot; folders too; no user "default".
    QCOMPARE(
            comboEntries(dialog),
            (QStringList {QStringLiteral("default"), QStringLiteral("alpha"), QStringLiteral("Mid"),
                          QStringLiteral("notes"), QStringLiteral("Zeta")}));
    // Ten patterns, not three: "default" means the shared file, even with a default.bxptt in the
    // user's folder.
    QCOMPARE(dialog.libraryPatterns().size(), 10);
    chooseLibrary(dialog, QStringLiteral("alpha"));
    QCOMPARE(dialog.libraryPatterns().size(), 3);
    // There is no notes.bxptt: an empty library.
    chooseLibrary(dialog, QStringLiteral("notes"));
    QCOMPARE(dialog.libraryPatterns().size(), 0);
}

void tst_PatternDlg::withoutUserFolderOnlyDefault()
{
    // The file is written first so that removeRecursively() deletes a folder with something in it,
    // and "mine" must not be listed afterwards.
    QVERIFY(writeFile(userFile(QStringLiteral("mine.bxptt")), libraryBytes(3)));
    QVERIFY(QDir(m_patterns).removeRecursively());
    CTPatternDlg dialog(nullptr, false);
    QCOMPARE(comboEntries(dialog), QStringList {QStringLiteral("default")});
    // A new library is only listed.
    answerDialogs({typeName(QStringLiteral("mine"))});
    dialog.slotNewLib();
    QCOMPARE(comboEntries(dialog).last(), QStringLiteral("mine"));
    // Adding the name must not bring the folder back.
    QVERIFY(!QFileInfo::exists(m_patterns));
}

void tst_PatternDlg::sharedLibraryCanOnlyBePicked()
{
    CTPatternDlg dialog(nullptr, true);
    dialog.grab();
    QCOMPARE(dialog.libraryPatterns().size(), 10);
    click(dialog, CTPatternDlg::libraryCellRect(1, 1));
    PatternLibrary shipped;
    shipped.read(libraryBytes(10));
    // A row holds eight cells, so column 1, row 1 is index 1 x 8 + 1 = 9, the last of the ten.
    QVERIFY(dialog.pattern == shipped.patterns.at(9));
    QVERIFY(enabled(dialog, QStringLiteral("&OK")));
    QVERIFY(enabled(dialog, QStringLiteral("Pen &1")));
    for (const char *text : {"&Add to Custom", "&Delete Item", "&Save Changes", "D&elete"})
        QVERIFY2(!enabled(dialog, QLatin1String(text)), text);
    // Nor through the slots behind them.
    dialog.slotAddToCustom();
    // The buttons are disabled, so the slots are called directly to show that they refuse by
    // themselves.
    dialog.slotDeleteItem();
    dialog.slotDeleteLib();
    QCOMPARE(dialog.libraryPatterns().size(), 10);
    // Zero means that slotDeleteLib() gave up before asking for confirmation.
    QCOMPARE(m_dialogsRun, 0);
    QCOMPARE(readFile(Paths::defaultPatternFile()), libraryBytes(10));
}

void tst_PatternDlg::styleCellsStartAfresh()
{
    CTPatternDlg dialog(nullptr, true);
    // Green makes the background differ from the white of a fresh pattern, so the next click can
    // show that it is dropped.
    answerDialogs({[](QDialog *d) {
        qobject_cast<CTColorDialog *>(d)->color = Qt::green;
        return int(QDialog::Accepted);
    }});
    dialog.slotBkgColor();
    QCOMPARE(dialog.pattern.bkgColor(), QColor(Qt::green));
    click(dialog, CTPatternDlg::styleCellRect(0, 0));
    // The first cell stands for style 0. It gives a fresh pattern whose background alone can be
    // coloured; pen and offset controls are off.
    QVERIFY(dialog.pattern == CTPatternEdit());
    QVERIFY(enabled(dialog, QStringLiteral("&OK")));
    QVERIFY(enabled(dialog, QStringLiteral("&Background")));
    QVERIFY(!enabled(dialog, QStringLiteral("Pen &1")));
    QVERIFY(!offsetSlider(dialog)->isEnabled());

    click(dialog, CTPatternDlg::styleCellRect(5, 2));
    // Column 5, row 2 is 2 x 8 + 5 = 21.
    QCOMPARE(dialog.pattern.patternStyle(), 21);
    QCOMPARE(dialog.pattern.bkgColor(), QColor(Qt::white));
    QVERIFY(enabled(dialog, QStringLiteral("Pen &2")));
    QVERIFY(offsetSlider(dialog)->isEnabled());
    // Between the cells nothing is picked.
    const CTPatternEdit before = dialog.pattern;
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(51, 30));
    QVERIFY(dialog.pattern == before);
}

void tst_PatternDlg::colourButtons_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("penF");
    QTest::addColumn<QColor>("penS");
    QTest::addColumn<QColor>("bkg");
    // Must equal the colour the test's answer puts into the colour dialog. Each row changes one
    // colour at most and expects the others at their defaults: black pens, white background.
    const QColor chosen(10, 20, 30);
    QTest::newRow("pen 1") << QStringLiteral("Pen &1") << true << chosen << QColor(Qt::black)
                           << QColor(Qt::white);
    QTest::newRow("pen 2") << QStringLiteral("Pen &2") << true << QColor(Qt::black) << chosen
                           << QColor(Qt::white);
    QTest::newRow("background") << QStringLiteral("&Background") << true << QColor(Qt::black)
                                << QColor(Qt::black) << chosen;
    QTest::newRow("cancelled") << QStringLiteral("Pen &1") << false << QColor(Qt::black)
                               << QColor(Qt::black) << QColor(Qt::white);
}

void tst_PatternDlg::colourButtons()
{
    QFETCH(QString, press);
    QFETCH(bool, accept);
    QFETCH(QColor, penF);
    QFETCH(QColor, penS);
    QFETCH(QColor, bkg);
    CTPatternDlg dialog(nullptr, true);
    click(dialog, CTPatternDlg::styleCellRect(2, 0));
    // Starts as a non-null pointer, so the null found later proves that the answer ran and that
    // the colour dialog has no parent.
    QWidget *colorParent = &dialog;
    answerDialogs({[&](QDialog *d) {
        auto *colors = qobject_cast<CTColorDialog *>(d);
        colorParent = d->parentWidget();
        // Set even when the dialog is then rejected, so the cancelled row shows that a colour
        // chosen there is ignored.
        colors->color = QColor(10, 20, 30);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    }});
    button(dialog, press)->click();
    QCOMPARE(m_dialogsRun, 1);
    QCOMPARE(colorParent, nullptr);
    QCOMPARE(dialog.pattern.penFColor(), penF);
    QCOMPARE(dialog.pattern.penSColor(), penS);
    QCOMPARE(dialog.pattern.bkgColor(), bkg);
}

void tst_PatternDlg::sliderShowsTheNearestBound()
{
    CTPatternDlg dialog(nullptr, true);
    CTPatternEdit fromDocument = patternOfStyle(5);
    // Past the slider's upper end of 12, as a document might hold it.
    fromDocument.setPatternWidth(20);
    dialog.pattern = fromDocument;
    dialog.grab();
    QCOMPARE(offsetSlider(dialog)->value(), 12);
    // The repaint writes the slider's value back, so 20 becomes 12 in the pattern too and not only
    // on screen.
    QCOMPARE(dialog.pattern.patternWidth(), 12);
}

void tst_PatternDlg::damagedLibraryValuesAreHeldToTheirBounds_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("thickF");
    QTest::addColumn<int>("thickS");
    QTest::addColumn<QList<int>>("held"); // style, width, thickF, thickS
    // Below a bound the slider already shows: it reports no change of its own.
    QTest::newRow("widths below their sliders") << 7 << -5 << 0 << -3 << QList<int> {7, 4, 1, 1};
    // The expected values show the upper ends: 12 for the width and 3 for either thickness, so 40
    // becomes 12 and 9 becomes 3.
    QTest::newRow("widths above their sliders") << 7 << 40 << 9 << 3 << QList<int> {7, 12, 3, 3};
    // The style falls back to the highest one, 31, while width 6 and thickness 2 are in range and
    // stay.
    QTest::newRow("no such style") << 999 << 6 << 2 << 2 << QList<int> {31, 6, 2, 2};
    QTest::newRow("all at once") << 999 << -5 << 1 << -3 << QList<int> {31, 4, 1, 1};
}

void tst_PatternDlg::damagedLibraryValuesAreHeldToTheirBounds()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, thickF);
    QFETCH(int, thickS);
    QFETCH(QList<int>, held);
    PatternLibrary damaged;
    CTPatternEdit record = patternOfStyle(style);
    record.setPatternWidth(width);
    record.setThickF(thickF);
    record.setThickS(thickS);
    damaged.patterns.append(record);
    // The record is saved with its bad values, so the dialog meets them the way it would in a
    // damaged file.
    QVERIFY(writeFile(m_patterns + QStringLiteral("/damaged.bxptt"), damaged.write()));

    CTPatternDlg dialog(nullptr, true);
    dialog.show();
    chooseLibrary(dialog, QStringLiteral("damaged"));
    click(dialog, CTPatternDlg::libraryCellRect(0, 0));
    // A repaint between pick and OK, so values corrected only while painting are included in the
    // result.
    dialog.grab();
    button(dialog, QStringLiteral("&OK"))->click();
    const CTPatternEdit &taken = dialog.pattern;
    QCOMPARE((QList<int> {taken.patternStyle(), taken.patternWidth(), taken.thickF(),
                          taken.thickS()}),
             held);
    // What the block gets draws its hatch.
    QImage filled(40, 40, QImage::Format_RGB32);
    // Gray is neither the pattern's black pen nor its white background, so a pixel that is still
    // gray was not painted.
    filled.fill(Qt::gray);
    QPainter painter(&filled);
    dialog.pattern.fillRect(&painter, 0, 0, 40, 40);
    painter.end();
    QVERIFY(filled.pixelColor(20, 20) != QColor(Qt::gray));
    // One pure black pixel is enough: it shows that the hatch was drawn and not just the
    // background.
    bool lines = false;
    for (int y = 0; y < 40 && !lines; ++y) {
        for (int x = 0; x < 40 && !lines; ++x)
            lines = filled.pixelColor(x, y) == QColor(Qt::black);
    }
    QVERIFY(lines);
}

// 25 patterns need a fourth row: the view shows rows 1 to 3, and the file keeps maxTop 1.
void tst_PatternDlg::addingScrollsToTheLastPage()
{
    CTPatternDlg dialog(nullptr, false);
    answerDialogs({typeName(QStringLiteral("mine"))});
    dialog.slotNewLib();
    // An empty library is its 12-byte header alone, all zero.
    QCOMPARE(readFile(userFile(QStringLiteral("mine.bxptt"))), QByteArray(12, '\0'));
    click(dialog, CTPatternDlg::styleCellRect(1, 0));
    auto *scroll = dialog.findChild<QScrollBar *>();
    // 24 patterns of style 1 fill the three visible rows of eight exactly, so there is nothing to
    // scroll yet.
    for (int i = 0; i < 24; ++i)
        button(dialog, QStringLiteral("&Add to Custom"))->click();
    QCOMPARE(dialog.maxTop(), 0);
    // The 25th gets another style, so it can be recognised when it is picked from the list.
    click(dialog, CTPatternDlg::styleCellRect(2, 0));
    button(dialog, QStringLiteral("&Add to Custom"))->click();
    QCOMPARE(dialog.maxTop(), 1);
    QCOMPARE(scroll->maximum(), 1);
    QCOMPARE(scroll->value(), 1);
    QCOMPARE(dialog.topRow(), 1);
    QVERIFY(enabled(dialog, QStringLiteral("&Save Changes")));
    button(dialog, QStringLiteral("&Save Changes"))->click();
    // Saving leaves nothing to save, so the button goes off until the next change.
    QVERIFY(!enabled(dialog, QStringLiteral("&Save Changes")));
    const QByteArray saved = readFile(userFile(QStringLiteral("mine.bxptt")));
    // A 12-byte header and 28 bytes for each pattern: 12 + 700 = 712.
    QCOMPARE(saved.size(), 12 + 25 * 28);
    // Big-endian words: 0x19 is the count of 25, followed by maxTop 1.
    QCOMPARE(saved.left(8).toHex(), QByteArray("0000001900000001"));

    // The 25th pattern shows in the first cell of the last visible row.
    click(dialog, CTPatternDlg::libraryCellRect(0, 2));
    // With row 1 on top, the cell in visible row 2 is index (1 + 2) x 8 = 24.
    QCOMPARE(dialog.pattern.patternStyle(), 2);
    QVERIFY(enabled(dialog, QStringLiteral("&Delete Item")));
    button(dialog, QStringLiteral("&Delete Item"))->click();
    QCOMPARE(dialog.libraryPatterns().size(), 24);
    QCOMPARE(dialog.maxTop(), 0);
    QCOMPARE(scroll->maximum(), 0);
    // The deleted pattern is no longer picked, so a second press cannot remove its neighbour.
    QVERIFY(!enabled(dialog, QStringLiteral("&Delete Item")));

    // Scrolling moves which patterns the cells show.
    for (int i = 0; i < 9; ++i)
        button(dialog, QStringLiteral("&Add to Custom"))->click();
    // 24 + 9 = 33 patterns need five rows; three fit, so the top row can go down to 5 - 3 = 2.
    QCOMPARE(dialog.maxTop(), 2);
    scroll->setValue(0);
    QCOMPARE(dialog.topRow(), 0);
    click(dialog, CTPatternDlg::libraryCellRect(3, 0));
    // Index 3 with the list scrolled to its start, one of the 24 patterns added first.
    QCOMPARE(dialog.pattern.patternStyle(), 1);
}

void tst_PatternDlg::newLibraryRefusesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the shared library") << QStringLiteral("default");
    QTest::newRow("a taken name") << QStringLiteral("taken");
    // Used as it stands, this name would put the file in the folder above the libraries.
    QTest::newRow("a path") << QStringLiteral("../escape");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
}

void tst_PatternDlg::newLibraryRefusesNames()
{
    QFETCH(QString, name);
    QVERIFY(writeFile(userFile(QStringLiteral("taken.bxptt")), libraryBytes(2)));
    CTPatternDlg dialog(nullptr, false);
    QStringList seen;
    // The refused name is followed by a good one, since the prompt comes back until a name is
    // taken, is empty or is cancelled.
    answerDialogs({typeName(name, &seen), typeName(QStringLiteral("fresh"), &seen)});
    dialog.slotNewLib();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Message"));
    QCOMPARE(m_messages.at(0).text, QStringLiteral("Enter other name, please!"));
    // Asked again, with the refused text still in the prompt.
    QCOMPARE(seen,
             (QStringList {QStringLiteral("New Library"),
                           QStringLiteral("Enter a name for a new library"), QString(),
                           QStringLiteral("New Library"),
                           QStringLiteral("Enter a name for a new library"), name}));
    // The new name goes to the end instead of being sorted in.
    QCOMPARE(comboEntries(dialog),
             (QStringList {QStringLiteral("default"), QStringLiteral("taken"),
                           QStringLiteral("fresh")}));
    QCOMPARE(dialog.findChild<QComboBox *>()->currentText(), QStringLiteral("fresh"));
    QCOMPARE(QDir(m_patterns).entryList(QDir::Files, QDir::Name),
             (QStringList {QStringLiteral("fresh.bxptt"), QStringLiteral("taken.bxptt")}));
    // Nothing was written one folder up, where "../escape" would have landed.
    QVERIFY(QDir(Paths::userFolder()).entryList(QDir::Files).isEmpty());
    QCOMPARE(readFile(Paths::defaultPatternFile()), libraryBytes(10));
}

void tst_PatternDlg::emptyLibraryNameIsNoAnswer()
{
    QVERIFY(writeFile(userFile(QStringLiteral("taken.bxptt")), libraryBytes(2)));
    CTPatternDlg dialog(nullptr, false);
    QStringList seen;
    answerDialogs({typeName(QString(), &seen), typeName(QStringLiteral("unused"), &seen)});
    dialog.slotNewLib();
    QVERIFY(m_messages.isEmpty());
    // Three entries are one prompt: the second answer stayed in the queue, so an empty name ends
    // the matter without a message.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(comboEntries(dialog),
             (QStringList {QStringLiteral("default"), QStringLiteral("taken")}));
    // Hidden files are included because an empty name plus the suffix would give ".bxptt", which a
    // plain listing leaves out.
    QCOMPARE(QDir(m_patterns).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList {QStringLiteral("taken.bxptt")});
}

void tst_PatternDlg::unwritableNewLibraryIsNotListed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("longer than a file name may be") << QString(5000, u'n');
    // Listed by the part before its first dot, the folder does not take the name itself.
    QTest::newRow("taken by a folder") << QStringLiteral("two.parts");
}

// A library whose file could not be made is reported and not offered: the list shows only
// libraries that have a file behind them.
void tst_PatternDlg::unwritableNewLibraryIsNotListed()
{
    QFETCH(QString, name);
    QVERIFY(writeFile(userFile(QStringLiteral("taken.bxptt")), libraryBytes(2)));
    QVERIFY(QDir(m_patterns).mkdir(QStringLiteral("two.parts.bxptt")));
    CTPatternDlg dialog(nullptr, false);
    chooseLibrary(dialog, QStringLiteral("taken"));
    const QStringList before = comboEntries(dialog);
    // A single answer: were the prompt to come back, the empty queue would reject it.
    answerDialogs({typeName(name)});
    dialog.slotNewLib();
    QCOMPARE(m_messages.size(), 1);
    // "Error" marks a failed write, as opposed to the "Message" shown for a refused name.
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Error"));
    QCOMPARE(comboEntries(dialog), before);
    QCOMPARE(dialog.findChild<QComboBox *>()->currentText(), QStringLiteral("taken"));
    // The library shown before is still loaded, not just still named in the combo box.
    QCOMPARE(dialog.libraryPatterns().size(), 2);
}

void tst_PatternDlg::deletingALibrary_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_PatternDlg::deletingALibrary()
{
    QFETCH(bool, confirm);
    QVERIFY(writeFile(userFile(QStringLiteral("old.bxptt")), libraryBytes(4)));
    CTPatternDlg dialog(nullptr, false);
    chooseLibrary(dialog, QStringLiteral("old"));
    QCOMPARE(dialog.libraryPatterns().size(), 4);
    QVERIFY(enabled(dialog, QStringLiteral("D&elete")));
    QStringList asked;
    // The answer captures locals by reference, which works because the click below runs it before
    // the test returns.
    answerDialogs({[&](QDialog *d) {
        auto *confirmation = qobject_cast<CTGradientDelete *>(d);
        asked << d->windowTitle() << confirmation->label()->text();
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    }});
    button(dialog, QStringLiteral("D&elete"))->click();
    QCOMPARE(asked,
             (QStringList {QStringLiteral("Delete Library"),
                           QStringLiteral("  this library from the list and from disk?")}));
    QCOMPARE(QFileInfo::exists(userFile(QStringLiteral("old.bxptt"))), !confirm);
    QCOMPARE(comboEntries(dialog).contains(QStringLiteral("old")), !confirm);
    // After a deletion the shared library with its ten patterns is shown; after Cancel the four
    // are still there.
    QCOMPARE(dialog.libraryPatterns().size(), confirm ? 10 : 4);
}

void tst_PatternDlg::failedSaveIsReported_data()
{
    QTest::addColumn<bool>("diskFull");
    // The library's file cannot be written: its name is taken by a folder.
    QTest::newRow("name taken by a folder") << false;
    // The disk fills up while writing: the library as it was stays on disk.
    QTest::newRow("full disk") << true;
}

void tst_PatternDlg::failedSaveIsReported()
{
    QFETCH(bool, diskFull);
    const QString path = userFile(QStringLiteral("locked.bxptt"));
    const QByteArray old = libraryBytes(1);
    if (diskFull)
        QVERIFY(writeFile(path, old));
    else
        QVERIFY(QDir(m_patterns).mkdir(QStringLiteral("locked.bxptt")));
    CTPatternDlg dialog(nullptr, false);
    // In the folder case nothing can be read under this name, so the dialog shows an empty
    // library.
    chooseLibrary(dialog, QStringLiteral("locked"));
    click(dialog, CTPatternDlg::styleCellRect(4, 0));
    button(dialog, QStringLiteral("&Add to Custom"))->click();
    {
        // The old file has 12 + 28 = 40 bytes and the changed library needs 68, so the limit stops
        // the save. The block keeps the limit to this one click.
        const FileSizeLimit full(diskFull ? rlim_t(old.size()) : RLIM_INFINITY);
        button(dialog, QStringLiteral("&Save Changes"))->click();
    }
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Error"));
    QVERIFY2(m_messages.at(0).text.contains(path), qPrintable(m_messages.at(0).text));
    // The change is still unsaved, so saving can be tried again.
    QVERIFY(enabled(dialog, QStringLiteral("&Save Changes")));
    // The added pattern stays in memory: one more than the single old one, or the only one where
    // nothing could be read.
    QCOMPARE(dialog.libraryPatterns().size(), diskFull ? 2 : 1);
    if (diskFull)
        QCOMPARE(readFile(path), old);
}

// A pattern picked in one library must not be deleted from the next one shown.
void tst_PatternDlg::switchingLibraryForgetsThePick()
{
    QVERIFY(writeFile(userFile(QStringLiteral("first.bxptt")), libraryBytes(6)));
    QVERIFY(writeFile(userFile(QStringLiteral("second.bxptt")), libraryBytes(2)));
    CTPatternDlg dialog(nullptr, false);
    chooseLibrary(dialog, QStringLiteral("first"));
    // Index 5 is the last of six and lies past the end of the second library, which has two.
    click(dialog, CTPatternDlg::libraryCellRect(5, 0));
    QVERIFY(enabled(dialog, QStringLiteral("&Delete Item")));
    chooseLibrary(dialog, QStringLiteral("second"));
    QVERIFY(!enabled(dialog, QStringLiteral("&Delete Item")));
    // Called directly, past the disabled button, to show that the slot has no pick left to act on.
    dialog.slotDeleteItem();
    QCOMPARE(dialog.libraryPatterns().size(), 2);
    // Still off, so the second library does not count as changed.
    QVERIFY(!enabled(dialog, QStringLiteral("&Save Changes")));
}

void tst_PatternDlg::oddScrollStateFromAFile_data()
{
    QTest::addColumn<int>("maxTop");
    // Multiplying such a row by eight cells does not fit an int, so a plain index calculation
    // would overflow.
    QTest::newRow("far past the end") << 0x7fffffff;
    QTest::newRow("negative") << -5;
}

// The stored scroll state is taken as it is; showing and picking must still stay in the list.
void tst_PatternDlg::oddScrollStateFromAFile()
{
    QFETCH(int, maxTop);
    PatternLibrary library;
    // read() fills in the scroll values from the bytes, so the odd ones are set after it.
    library.read(libraryBytes(30));
    library.maxTop = maxTop;
    library.scrollTop = maxTop;
    QVERIFY(writeFile(Paths::defaultPatternFile(), library.write()));
    CTPatternDlg dialog(nullptr, true);
    QCOMPARE(dialog.maxTop(), maxTop);
    dialog.grab();
    // Taken after the first repaint, which may itself change the pattern, so only the clicks can
    // make a difference.
    const CTPatternEdit before = dialog.pattern;
    for (int row = 0; row < 3; ++row)
        click(dialog, CTPatternDlg::libraryCellRect(7, row));
    // From a top row of -5, column 7 would mean indexes -33, -25 and -17; from the huge one it
    // lies far past the 30 patterns. Neither may pick anything.
    QVERIFY(dialog.pattern == before);
    // Painting once more shows that the clicks left no state behind that the drawing code cannot
    // handle.
    dialog.grab();
}

QTEST_MAIN(tst_PatternDlg)
#include "tst_patterndlg.moc"
