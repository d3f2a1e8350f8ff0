/*
 * Drives the art text dialog and its callers with no user present, checking the dialog's controls,
 * the art text and undo entry it leaves, and the colours that reach the page. Dialogs opened along
 * the way are answered by hooks that answer() installs, so a test calls it before whatever opens
 * one. Some tests go through a block or a toolbar, which bring up the dialog themselves; others
 * build the dialog directly and click its buttons. init() gives each run a fresh window, document
 * and current font, and cleanup() removes the hooks and closes the window.
 */
#include "arttext/artdlg.h"

#include "../app/mainwindowfixture.h"
#include "../document/documentfixture.h"
#include "../pictures/testlibrary.h"
#include "app/dialogexec.h"
#include "arttext/arttext.h"
#include "arttext/arttexttoolbar.h"
#include "colour/fills/patterndlg.h"
#include "colour/pickers/colordialog.h"
#include "document/document.h"
#include "document/fills/patternedit.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// The match is exact, so a pixel blended at an antialiased edge does not count. An empty image
// gives false.
bool hasColor(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

// grab() paints the widget into a pixmap even when it is not on screen. The 32-bit format without
// alpha makes the pixels opaque, so they compare equal to plain RGB colours.
QImage shown(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The "ArtText Properties" dialog over the shipped fonts, in a main window of its own.
class tst_ArtDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();
    void insertOpensWithTheDefaults();
    void insertedTextShowsOnThePage_data();
    void insertedTextShowsOnThePage();
    void textFieldHolds56Characters();
    void pictureAndShadowChoices();
    void cancelledShadowPatternKeepsTheChoice();
    void existingArtTextWaitsForAChange();
    void controlsLieInsideTheirFrames();

private:
    // Runs the dialogs: the art text dialog through the function, a colour dialog answering
    // m_color (invalid: cancelled), a pattern editor cancelled.
    void answer(std::function<int(CTArtDlg *)> artDialog);
    // What Insert ArtText shows.
    void checkInsertDialog(CTArtDlg *dialog);

    MainWindowFixture m_fixture;
    // Opened by init() and closed by cleanup(), so the pointer is valid only while a test runs.
    CTParvane *m_window = nullptr;
    QColor m_color;
};

void tst_ArtDlg::initTestCase()
{
    // The fixture is set up before the fonts are linked, and both before a dialog lists them. If
    // either check fails, Qt Test runs none of the test functions.
    QVERIFY(m_fixture.setUp());
    QVERIFY(MainWindowFixture::linkArtTextFonts());
}

void tst_ArtDlg::init()
{
    // These are globals that opening the dialog can overwrite, as checkInsertDialog() shows.
    // Setting them again before each run keeps one test's font from deciding the next one's
    // result.
    currentFontName = QStringLiteral("Arial");
    currentFontFile.clear();
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    m_color = QColor();
}

void tst_ArtDlg::cleanup()
{
    // An empty function takes a hook out. The installed ones refer to this object and to local
    // variables of the test that has just ended, so they must not outlive it. Doing it here also
    // covers a test that a failed check ended early.
    setDialogExec({});
    MessageBox::setDialogHook({});
    setTestLibraryChoice({});
    m_fixture.closeWindow();
}

void tst_ArtDlg::answer(std::function<int(CTArtDlg *)> artDialog)
{
    // The function is captured by value because the parameter is gone once answer() returns, while
    // the hook runs later.
    setDialogExec([artDialog](QDialog *dialog) {
        if (auto *art = qobject_cast<CTArtDlg *>(dialog))
            return artDialog(art);
        return int(QDialog::Rejected);
    });
    // m_color is read when a dialog opens, not when the hook is installed, so a test can change
    // the answer between two clicks without calling answer() again.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *chooser = qobject_cast<CTColorDialog *>(dialog);
        if (!chooser || !m_color.isValid())
            return int(QDialog::Rejected);
        chooser->color = m_color;
        return int(QDialog::Accepted);
    });
}

// A failed QCOMPARE or QVERIFY returns from this helper only, so the caller has to ask whether the
// test has failed.
void tst_ArtDlg::checkInsertDialog(CTArtDlg *dialog)
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("ArtText Properties"));
    QCOMPARE(dialog->size(), QSize(560, 450));
    QCOMPARE(dialog->textEdit->text(), QStringLiteral("ArtText"));
    QCOMPARE(dialog->widthSpinBox->value(), 1);
    QCOMPARE(dialog->distanceSpinBox->value(), 5);
    QVERIFY(dialog->colorTextButton->isChecked());
    QVERIFY(!dialog->patternTextButton->isChecked() && !dialog->imageTextButton->isChecked());
    QVERIFY(dialog->shadowColorChoice->isChecked());
    QVERIFY(!dialog->shadowImageChoice->isEnabled());
    QVERIFY(dialog->shadowPatternChoice->isEnabled());
    QVERIFY(dialog->okButton->isDefault());
    QStringList fonts;
    // The order counts too: "DejaVu Sans" is row 0 and "Liberation Sans" row 1, which
    // existingArtTextWaitsForAChange() relies on.
    for (int i = 0; i < dialog->fontList->count(); ++i)
        fonts << dialog->fontList->item(i)->text();
    QCOMPARE(fonts, QStringList({"DejaVu Sans", "Liberation Sans"}));
    // No shipped font is called "Arial": the first font is chosen, and the preview shows it.
    QCOMPARE(dialog->fontList->selectedItems(), QList({dialog->fontList->item(0)}));
    QCOMPARE(dialog->preview->size(), QSize(540, 110));
    // init() set "Arial" here, so opening the dialog has written the fallback font and its file
    // back to the globals.
    QCOMPARE(currentFontName, QStringLiteral("DejaVu Sans"));
    QCOMPARE(currentFontFile, Paths::sharedFontsFolder() + "DejaVuSans.ttf");
    QCOMPARE(dialog->fontEdit->text(), QStringLiteral("DejaVu Sans"));
    const QImage preview = shown(dialog->preview);
    QVERIFY(hasColor(preview, QColor(255, 255, 0)));
    QVERIFY(hasColor(preview, QColor(255, 0, 0)));
}

void tst_ArtDlg::insertOpensWithTheDefaults()
{
    CTPage *page = m_window->document()->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(50, 50), QPoint(349, 149), true), page, 0);
    page->insertBlock(block, true);
    bool checked = false;
    answer([this, &checked](CTArtDlg *dialog) {
        checkInsertDialog(dialog);
        // Carries the outcome out of the lambda, and stays false if the dialog never opens.
        // QVERIFY cannot be used here, as its bare return does not fit a lambda that returns int.
        checked = !QTest::currentTestFailed();
        // click() runs the connected slots before it returns, so result() already holds the
        // outcome. On a disabled button it would do nothing.
        dialog->okButton->click();
        return dialog->result();
    });
    block->slotInsertArtText();
    QVERIFY(checked);
    CTArtText *art = block->artText();
    QVERIFY(art);
    QCOMPARE(art->fontName, QStringLiteral("DejaVu Sans"));
    QCOMPARE(art->text, QStringLiteral("ArtText"));
    QCOMPARE(frameNames(m_window->document()->undoStack()).last(),
             QStringLiteral("Insert ArtText"));
    // The block shows it: yellow inside the glyphs, red along them.
    const QImage picture = art->renderPixmap(nullptr, block->outline()).toImage();
    QVERIFY(hasColor(picture, QColor(255, 255, 0)));
    QVERIFY(hasColor(picture, QColor(255, 0, 0)));
}

void tst_ArtDlg::insertedTextShowsOnThePage_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("file");
    QTest::newRow("current font not installed") << "Arial"
                                                << "DejaVu Sans"
                                                << "DejaVuSans.ttf";
    QTest::newRow("current font installed") << "Liberation Sans"
                                            << "Liberation Sans"
                                            << "LiberationSans-Regular.ttf";
}

// Insert ArtText, a word typed, OK: the block on the page shows it in the current font, or in
// the first font when the current one is not installed.
void tst_ArtDlg::insertedTextShowsOnThePage()
{
    QFETCH(QString, current);
    QFETCH(QString, font);
    QFETCH(QString, file);
    // Replaces the "Arial" from init() and has to come before the slot opens the dialog.
    currentFontName = current;
    CTPage *page = m_window->document()->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(50, 50), QPoint(349, 149), true), page, 0);
    page->insertBlock(block, true);
    answer([](CTArtDlg *dialog) {
        dialog->textEdit->setText(QStringLiteral("WOW"));
        dialog->okButton->click();
        return dialog->result();
    });
    block->slotInsertArtText();
    CTArtText *art = block->artText();
    QVERIFY(art);
    QCOMPARE(art->text, QStringLiteral("WOW"));
    QCOMPARE(art->fontName, font);
    QCOMPARE(art->fontFile, Paths::sharedFontsFolder() + file);
    CTDocumentView *view = m_window->documentView();
    // Scrolling to the origin brings the block at (50, 50) into view. repaint() paints before it
    // returns, where update() would wait for the event loop and leave the buffer stale.
    view->setContentsPos(0, 0);
    view->viewport()->repaint();
    const QImage &buffer = view->backBuffer();
    QVERIFY(hasColor(buffer, QColor(255, 255, 0)));
    QVERIFY(hasColor(buffer, QColor(255, 0, 0)));
}

void tst_ArtDlg::textFieldHolds56Characters()
{
    CTArtDlg dialog(m_window, nullptr);
    dialog.setDefaults();
    // Of 60 characters put in, 56 stay, which is also as many as a render draws.
    dialog.textEdit->setText(QString(60, QLatin1Char('x')));
    QCOMPARE(dialog.text, QString(56, QLatin1Char('x')));
}

// A picture for the text offers it to the shadow; a colour, pattern or gradient for the text
// afterwards turns a shadow picture back into the grey colour.
void tst_ArtDlg::pictureAndShadowChoices()
{
    const QString file = m_fixture.server().path(QStringLiteral("red.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    setTestLibraryChoice([file] { return file; });
    // The dialog under test is built directly, so this function is not called here. The call is
    // needed for the other hook, which answers the colour dialog.
    answer([](CTArtDlg *) { return int(QDialog::Rejected); });
    CTArtDlg dialog(m_window, nullptr);
    dialog.setDefaults();
    // Blue differs from the default, so the grey found after the click proves that choosing a
    // picture resets the shadow's colour.
    dialog.shadowPattern->setBkgColor(Qt::blue);

    dialog.imageTextButton->click();
    QCOMPARE(dialog.textFillKind, 3);
    QVERIFY(dialog.fillPicture);
    QCOMPARE(dialog.fillPixmap.pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(dialog.imageTextButton->isChecked() && !dialog.colorTextButton->isChecked());
    QVERIFY(dialog.shadowImageChoice->isEnabled());
    QVERIFY(!dialog.shadowPatternChoice->isEnabled());
    QCOMPARE(dialog.shadowPattern->bkgColor(), QColor(125, 125, 125));

    dialog.shadowImageChoice->click();
    QCOMPARE(dialog.shadowFillKind, 3);
    QVERIFY(dialog.shadowImageChoice->isChecked());
    QVERIFY(dialog.drawingText);

    // From here on colour dialogs are accepted with blue. It goes to the text alone: the shadow
    // falls back from kind 3 to kind 0 and stays grey.
    m_color = QColor(0, 0, 255);
    dialog.colorTextButton->click();
    QCOMPARE(dialog.textFillKind, 0);
    QCOMPARE(dialog.textPattern->bkgColor(), m_color);
    QCOMPARE(dialog.shadowFillKind, 0);
    QCOMPARE(dialog.shadowPattern->bkgColor(), QColor(125, 125, 125));
    QVERIFY(dialog.shadowColorChoice->isChecked());
    QVERIFY(!dialog.shadowImageChoice->isEnabled());
    QVERIFY(dialog.colorTextButton->isChecked() && !dialog.imageTextButton->isChecked());
}

void tst_ArtDlg::cancelledShadowPatternKeepsTheChoice()
{
    answer([](CTArtDlg *) { return int(QDialog::Rejected); });
    CTArtDlg dialog(m_window, nullptr);
    dialog.setDefaults();
    // A valid colour affects colour dialogs only. Both hooks still reject any other editor, such
    // as those for gradients and patterns.
    m_color = QColor(0, 128, 0);
    dialog.shadowGradientChoice->click(); // cancelled as well: nothing changes
    QCOMPARE(dialog.shadowFillKind, 0);
    QVERIFY(dialog.shadowColorChoice->isChecked());
    dialog.shadowColorChoice->click();
    QCOMPARE(dialog.shadowPattern->bkgColor(), m_color);
    // A click checks the button before its slot runs, so after the cancelled editor the dialog
    // must move the mark back to the colour.
    dialog.shadowPatternChoice->click();
    QCOMPARE(dialog.shadowFillKind, 0);
    QVERIFY(dialog.shadowColorChoice->isChecked());
    QVERIFY(!dialog.shadowPatternChoice->isChecked());
    // A cancelled text fill leaves the text button of the fill pressed.
    m_color = QColor();
    dialog.patternTextButton->click();
    QVERIFY(dialog.colorTextButton->isChecked() && !dialog.patternTextButton->isChecked());
}

// Opened on an art text, OK waits for a change, and values shown at a limit stay as they are.
void tst_ArtDlg::existingArtTextWaitsForAChange()
{
    CTArtText art(nullptr);
    // Above the editor's limit of 9, just as the 60 characters below exceed the field's 56. The
    // spin box shows 9, yet 12 must survive an OK without edits.
    art.contourWidth = 12;
    art.text = QString(60, QLatin1Char('y'));
    art.textFillKind = CTArtText::PatternFill;
    art.shadowFillKind = CTArtText::GradientFill;
    art.fontName = QStringLiteral("Liberation Sans");
    bool waited = false;
    answer([&waited](CTArtDlg *dialog) {
        waited = !dialog->okButton->isEnabled() && dialog->widthSpinBox->value() == 9
                && dialog->patternTextButton->isChecked()
                && dialog->shadowGradientChoice->isChecked() && dialog->fontList->currentRow() == 1;
        // OK is forced on because a click on a disabled button is ignored. This accepts the dialog
        // with nothing edited, the case in which shown values could overwrite the stored ones.
        dialog->okButton->setEnabled(true);
        dialog->okButton->click();
        return dialog->result();
    });
    CTArtTextToolBar host;
    QVERIFY(host.editProperties(&art));
    QVERIFY(waited);
    QCOMPARE(art.contourWidth, 12);
    QCOMPARE(art.text.size(), 60);
    // The test set only the font's name; accepting the dialog filled in the path.
    QCOMPARE(art.fontFile, Paths::sharedFontsFolder() + "LiberationSans-Regular.ttf");

    answer([](CTArtDlg *dialog) {
        // One step takes the distance from 5 to 6. The dialog is accepted only if that step
        // enabled OK.
        dialog->distanceSpinBox->stepUp();
        return dialog->okButton->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QVERIFY(host.editProperties(&art));
    QCOMPARE(art.letterDistance, 6);
}

// Each control of a group lies inside the group's frame, and the preview inside the dialog: the
// text field reached over the right edge of its frame and hid it.
void tst_ArtDlg::controlsLieInsideTheirFrames()
{
    CTArtDlg dialog(m_window, "ArtDlg");
    dialog.setDefaults();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QGroupBox *> groups = dialog.findChildren<QGroupBox *>();
    // Keeps the loop below from passing just because it found no groups.
    QVERIFY(groups.size() >= 6);
    for (const QGroupBox *group : groups) {
        // Two pixels of frame at the right.
        const int inside = group->width() - 2;
        // Only direct children, since a widget's geometry is relative to its own parent. In a
        // group 200 wide, inside is 198 and a control may end at 197 at most, right() being its
        // last column.
        for (const QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(child->geometry().right() < inside,
                     qPrintable(group->title() + QStringLiteral(": a control ends at ")
                                + QString::number(child->geometry().right())));
        }
    }
    // The preview ends in a line at its right and bottom edges.
    const QRect preview = dialog.preview->geometry();
    // The rectangle grows by one pixel to the right and below, so that the line around the preview
    // has to fit in the dialog as well.
    QVERIFY(dialog.rect().contains(preview.adjusted(0, 0, 1, 1)));
    const QImage drawn = shown(&dialog);
    const QColor line = dialog.palette().color(QPalette::WindowText);
    // right() and bottom() are the last pixels inside the preview, so the line lies one further.
    // Widget coordinates serve as pixel positions here, which holds at a device pixel ratio of 1.
    QCOMPARE(drawn.pixelColor(preview.right() + 1, preview.center().y()), line);
    QCOMPARE(drawn.pixelColor(preview.center().x(), preview.bottom() + 1), line);
}

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_ArtDlg)
#include "tst_artdlg.moc"
