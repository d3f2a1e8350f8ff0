/*
 * Tests the art text's tool bar with the real widgets on the Object Bar of a main window that is
 * opened for each test. A test sets fields of the art text, activates its block so that the bar is
 * built from them, and then clicks buttons, steps spin boxes or calls the slots. The results are
 * read from the art text, from the widgets and from the undo frames added since the activation.
 * Dialogs are answered by two hooks, one for the colour dialog and one for the editors, so nothing
 * waits for a user.
 */
#include "arttext/arttexttoolbar.h"

#include "../app/mainwindowfixture.h"
#include "../document/documentfixture.h"
#include "app/dialogexec.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "arttext/arttext.h"
#include "colour/pickers/colordialog.h"
#include "document/document.h"
#include "document/fills/patternedit.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using Button = ArtTextHost::Button;

// The art text's tool bar on the Object Bar of a main window of the test's own.
class tst_ArtTextToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The fixture is shared by the tests of the class and taken down once, after the last of them;
    // cleanup() only closes the window.
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();
    void itemsOfTheBar();
    void valueFields_data();
    void valueFields();
    void shadowKindButtons();
    void fillChooser_data();
    void fillChooser();
    void fontAndText();
    void slotsAfterTheBarWasCleared();
    void contextMenuOfThePage();

private:
    CTArtTextToolBar *bar() const
    {
        // The cast is not checked: the current host has to be the main window's tool bar, so this
        // may be used only while the window of init() is open.
        return static_cast<CTArtTextToolBar *>(ArtTextHost::current());
    }
    QStringList newFrames() const
    {
        // Leaves out the frames counted by activate(), such as those of setting up the block.
        // Without a call of activate() first, m_frames is still the number from an earlier test.
        return frameNames(m_window->document()->undoStack()).mid(m_frames);
    }
    void activate()
    {
        // Fields that the bar should show have to be set before this call, because the bar is
        // filled when the block is activated.
        m_block->activate();
        m_frames = int(frameNames(m_window->document()->undoStack()).size());
    }

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    CTObjectBlock *m_block = nullptr;
    CTArtText *m_art = nullptr;
    int m_frames = 0;
    QColor m_color; // the colour dialog's answer; invalid: cancelled
};

void tst_ArtTextToolBar::initTestCase()
{
    QVERIFY(m_fixture.setUp());
    // Provides the fonts that the font list offers; itemsOfTheBar() expects exactly two.
    QVERIFY(MainWindowFixture::linkArtTextFonts());
}

void tst_ArtTextToolBar::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    CTPage *page = m_window->document()->page(1);
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(50, 50), QPoint(249, 149), true),
                                page, 0);
    page->insertBlock(m_block, true);
    m_art = new CTArtText(m_block);
    m_art->text = QStringLiteral("ArtText");
    m_art->fontName = QStringLiteral("DejaVu Sans");
    m_art->fontFile = Paths::sharedFontsFolder() + "DejaVuSans.ttf";
    // The art text is filled in before it is inserted, and activate() counts the frames only
    // later, so nothing recorded here reaches newFrames().
    m_block->insertArtText(m_art, true);
    // An invalid colour makes the hook below cancel, so a test that wants a colour chosen has to
    // set m_color first.
    m_color = QColor();
    // The hook reads m_color when the dialog runs, not when it is installed, so a test can change
    // the answer between two clicks. Any dialog other than the colour dialog is rejected here.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *chooser = qobject_cast<CTColorDialog *>(dialog);
        if (!chooser || !m_color.isValid())
            return int(QDialog::Rejected);
        chooser->color = m_color;
        return int(QDialog::Accepted);
    });
    // Pattern and gradient editors are cancelled.
    setDialogExec([](QDialog *) { return int(QDialog::Rejected); });
}

void tst_ArtTextToolBar::cleanup()
{
    setDialogExec({});
    m_fixture.closeWindow();
}

void tst_ArtTextToolBar::itemsOfTheBar()
{
    m_art->flags = CTArtText::AdjustableShadow;
    m_art->textFillKind = CTArtText::PatternFill;
    m_art->shadowFillKind = CTArtText::GradientFill;
    // The spin box stops at 9. It must neither write that limit back to the art text nor record a
    // frame while it is being filled; both are checked further down.
    m_art->contourWidth = 12; // from a file: shown at the limit
    m_art->fontName = QStringLiteral("Liberation Sans");
    activate();
    CTDockBar *objectBar = m_window->objectBar();
    struct Item
    {
        int id;
        int width;
        // Blanks at the start and end of a tip count, since the comparison is exact.
        QString tip; // a tool button's, else empty
    };
    // The first 13 items have id 0 and are there with or without a shadow. The separator with id
    // -1 and the seven items with ids 1 to 7 come with a shadow, which makes 21.
    const QList<Item> expected = {
            {0, 150, {}},
            {0, 60, {}},
            {0, 24, " Reset Contour Width "},
            {0, 30, {}},
            {0, 24, " Contour Color"},
            {0, 24, " Reset Text Distance "},
            {0, 30, {}},
            {0, 24, " Text Color Fill "},
            {0, 24, " Text Pattern Fill "},
            {0, 24, " Text Gradient Fill "},
            {0, 24, " Text Image Insert "},
            {0, 24, " Adjustable Shadow "},
            {0, 24, " Parallel Shadow "},
            {-1, 0, {}},
            {1, 24, " Shadow Color Fill "},
            {2, 24, " Shadow Pattern Fill "},
            {3, 24, " Shadow Gradient Fill "},
            {4, 24, " Shadow Image Insert "},
            {5, 24, " Reset Text/Shadow Size "},
            {6, 30, {}},
            {7, 30, {}},
    };
    QCOMPARE(objectBar->count(), int(expected.size()));
    QStringList on;
    for (int i = 0; i < expected.size(); ++i) {
        const DockItem &item = objectBar->items().at(i);
        QCOMPARE(item.id, expected.at(i).id);
        // Only the id of a separator is compared; it need not have a widget or a size.
        if (item.separator)
            continue;
        QCOMPARE(item.width, expected.at(i).width);
        QCOMPARE(item.height, 20);
        auto *button = qobject_cast<CTDockToolButton *>(item.widget.data());
        // A widget that is not a tool button yields an empty tip, which matches the empty tip in
        // the table. A button where a field is expected, or the reverse, therefore fails.
        QCOMPARE(button ? button->toolTip() : QString(), expected.at(i).tip);
        if (button) {
            QVERIFY(button->isCheckable());
            if (button->isOn())
                on << button->toolTip();
        }
    }
    // The tips are collected in the order of the bar. Just one text fill, one shadow kind and one
    // shadow fill may be on, those set at the top of the test.
    QCOMPARE(on,
             QStringList({" Text Pattern Fill ", " Adjustable Shadow ", " Shadow Gradient Fill "}));
    QComboBox *fonts = bar()->fontCombo();
    QCOMPARE(fonts->objectName(), QStringLiteral("Font"));
    QVERIFY(!fonts->isEditable());
    QCOMPARE(fonts->count(), 2);
    QCOMPARE(fonts->currentText(), QStringLiteral("Liberation Sans"));
    QCOMPARE(bar()->editTextButton()->text(), QStringLiteral("Edit text..."));
    QSpinBox *width = bar()->spin(ArtTextHost::WidthSpin);
    QCOMPARE(width->value(), 9);
    // The field still holds 12 while the spin box shows 9.
    QCOMPARE(m_art->contourWidth, 12);
    QCOMPARE(width->focusPolicy(), Qt::NoFocus);
    QCOMPARE(bar()->spin(ArtTextHost::StepXSpin)->maximum(), 5);
    QCOMPARE(bar()->spin(ArtTextHost::StepYSpin)->value(), 3);
    QVERIFY(newFrames().isEmpty());
    // Deactivation empties the bar.
    m_block->deactivate();
    QVERIFY(!m_art->active);
    // The accessor gives null once the bar is empty, so it does not hand out a widget that is
    // gone.
    QVERIFY(!bar()->fontCombo());
}

void tst_ArtTextToolBar::valueFields_data()
{
    QTest::addColumn<int>("value"); // the field's value before
    QTest::addColumn<int>("button"); // a reset button, or -1
    QTest::addColumn<int>("spin"); // the spin box stepped up when no button is clicked
    QTest::addColumn<QStringList>("recorded");
    // The rows come in pairs: a reset records a frame only if it changes something. The width goes
    // back to 1 and the shadow steps to 3, so the rows that start at those values expect no frame.
    QTest::newRow("contour width reset at 4")
            << 4 << int(ArtTextHost::WidthResetButton) << 0 << QStringList {"Contour Width"};
    QTest::newRow("contour width reset at 1")
            << 1 << int(ArtTextHost::WidthResetButton) << 0 << QStringList();
    QTest::newRow("distance reset at 8")
            << 8 << int(ArtTextHost::DistanceResetButton) << 0 << QStringList {"ArtText Distance"};
    // One click changes two values and records them separately, x before y, so it takes two undos
    // to get back to 5 and 5.
    QTest::newRow("shadow size reset at 5 and 5")
            << 5 << int(ArtTextHost::SizeResetButton) << 0
            << QStringList {"Change X Shadow", "Change Y Shadow"};
    QTest::newRow("shadow size reset at 3 and 3")
            << 3 << int(ArtTextHost::SizeResetButton) << 0 << QStringList();
    QTest::newRow("contour width arrow")
            << 2 << -1 << int(ArtTextHost::WidthSpin) << QStringList {"Contour Width"};
    QTest::newRow("y step arrow") << 2 << -1 << int(ArtTextHost::StepYSpin)
                                  << QStringList {"Change Y Shadow"};
}

void tst_ArtTextToolBar::valueFields()
{
    QFETCH(int, value);
    QFETCH(int, button);
    QFETCH(int, spin);
    QFETCH(QStringList, recorded);
    // A shadow is needed for the step fields and the size reset button to be on the bar at all.
    m_art->flags = CTArtText::ParallelShadow;
    // The four fields share the row's value, though a row works on one or two of them. The
    // comparisons at the end also show that the others were left alone.
    m_art->contourWidth = m_art->letterDistance = m_art->shadowStepX = m_art->shadowStepY = value;
    activate();
    if (button >= 0) {
        bar()->button(Button(button))->click();
        // The reset buttons are checkable like the rest, so a click would leave them pressed in
        // unless the slot switches them off again.
        QVERIFY(!bar()->button(Button(button))->isOn());
    } else {
        bar()->spin(ArtTextHost::Spin(spin))->stepUp();
    }
    QCOMPARE(newFrames(), recorded);
    // Each frame undoes on its own.
    for (int i = 0; i < recorded.size(); ++i)
        m_window->document()->undoStack()->undo(0);
    // Only the art text is looked at from here on, because an undo clears the bar and its widgets
    // with it.
    QCOMPARE(m_art->contourWidth, value);
    QCOMPARE(m_art->shadowStepX, value);
    QCOMPARE(m_art->shadowStepY, value);
}

void tst_ArtTextToolBar::shadowKindButtons()
{
    activate();
    CTDockBar *objectBar = m_window->objectBar();
    // Without a shadow only the 13 fixed items are there; the first click adds the separator and
    // the seven shadow tools.
    QCOMPARE(objectBar->count(), 13);
    bar()->button(ArtTextHost::AdjustableButton)->click();
    QCOMPARE(m_art->flags, int(CTArtText::AdjustableShadow));
    QCOMPARE(objectBar->count(), 21);
    // Changing from one kind to the other is a single step: one frame, no "Remove Shadow" in
    // between, and the shadow tools stay.
    bar()->button(ArtTextHost::ParallelButton)->click();
    QCOMPARE(m_art->flags, int(CTArtText::ParallelShadow));
    QCOMPARE(objectBar->count(), 21);
    QVERIFY(!bar()->button(ArtTextHost::AdjustableButton)->isOn());
    // A click on the kind that is on takes the shadow away, and the bar shrinks from 21 items back
    // to 13.
    bar()->button(ArtTextHost::ParallelButton)->click();
    QCOMPARE(m_art->flags, 0);
    QCOMPARE(objectBar->count(), 13);
    QCOMPARE(newFrames(),
             QStringList({"Set Adjustable Shadow", "Set Parallel Shadow", "Remove Shadow"}));
    m_window->document()->undoStack()->undo(0);
    QCOMPARE(m_art->flags, int(CTArtText::ParallelShadow));
}

void tst_ArtTextToolBar::fillChooser_data()
{
    QTest::addColumn<int>("textFill");
    QTest::addColumn<int>("shadowFill");
    QTest::addColumn<int>("button");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<int>("textAfter");
    QTest::addColumn<int>("shadowAfter");
    const QColor blue(0, 0, 255);
    // The fill kinds count in the order of the buttons: 0 colour, 1 pattern, 2 gradient, 3
    // picture. Each row gives the kinds before the click, the button and the colour answer, then
    // the frames and the kinds after it.
    QTest::newRow("text colour") << 1 << 0 << int(ArtTextHost::TextColorButton) << blue
                                 << QStringList {"ArtText Color Fill"} << 0 << 0;
    QTest::newRow("text colour cancelled")
            << 1 << 2 << int(ArtTextHost::TextColorButton) << QColor() << QStringList() << 1 << 2;
    // A shadow can have a picture only while the text has one. When the text turns to a colour,
    // the shadow falls back from 3 to 0 as part of the same frame.
    QTest::newRow("text colour over a shadow picture")
            << 3 << 3 << int(ArtTextHost::TextColorButton) << blue
            << QStringList {"ArtText Color Fill"} << 0 << 0;
    QTest::newRow("shadow colour") << 0 << 1 << int(ArtTextHost::ShadowColorButton) << blue
                                   << QStringList {"Shadow Color Fill"} << 0 << 0;
    QTest::newRow("shadow pattern under a text picture")
            << 3 << 0 << int(ArtTextHost::ShadowPatternButton) << blue << QStringList() << 3 << 0;
    QTest::newRow("shadow gradient cancelled")
            << 0 << 1 << int(ArtTextHost::ShadowGradientButton) << blue << QStringList() << 0 << 1;
    // The same button does nothing while the text has a gradient, but in the next row, with a
    // picture on the text, it takes the shadow from 0 to 3.
    QTest::newRow("shadow picture without a text picture")
            << 2 << 0 << int(ArtTextHost::ShadowImageButton) << blue << QStringList() << 2 << 0;
    QTest::newRow("shadow picture under a text picture")
            << 3 << 0 << int(ArtTextHost::ShadowImageButton) << blue
            << QStringList {"Shadow Image Insert"} << 3 << 3;
}

void tst_ArtTextToolBar::fillChooser()
{
    QFETCH(int, textFill);
    QFETCH(int, shadowFill);
    QFETCH(int, button);
    QFETCH(QColor, answer);
    QFETCH(QStringList, recorded);
    QFETCH(int, textAfter);
    QFETCH(int, shadowAfter);
    m_art->flags = CTArtText::AdjustableShadow;
    m_art->textFillKind = textFill;
    m_art->shadowFillKind = shadowFill;
    activate();
    // Set before the click, because the hook answers while click() is still running. The pattern
    // and gradient editors do not look at it, as they are cancelled by the other hook.
    m_color = answer;
    bar()->button(Button(button))->click();
    QCOMPARE(newFrames(), recorded);
    QCOMPARE(m_art->textFillKind, textAfter);
    QCOMPARE(m_art->shadowFillKind, shadowAfter);
    // The buttons show the fills again, whatever the click did to them.
    for (int k = 0; k < 4; ++k) {
        // Counts up from the first button of each group, so the four fill buttons must stay
        // consecutive in the enum and in the order of the fill kinds. Exactly one button of each
        // group may be on, also after a cancelled dialog, when the click itself has already
        // toggled the button.
        QCOMPARE(bar()->button(Button(ArtTextHost::TextColorButton + k))->isOn(), k == textAfter);
        QCOMPARE(bar()->button(Button(ArtTextHost::ShadowColorButton + k))->isOn(),
                 k == shadowAfter);
    }
    // A shadow that loses its picture does not keep an older colour but gets this grey.
    if (shadowFill == 3 && shadowAfter == 0)
        QCOMPARE(m_art->shadowPattern->bkgColor(), QColor(125, 125, 125));
    // A plain colour fill is held as the background colour of the pattern.
    if (button == ArtTextHost::TextColorButton && !recorded.isEmpty())
        QCOMPARE(m_art->textPattern->bkgColor(), answer);
}

void tst_ArtTextToolBar::fontAndText()
{
    activate();
    QComboBox *fonts = bar()->fontCombo();
    fonts->setCurrentIndex(1);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test emits the signal itself.
    emit fonts->activated(1);
    QCOMPARE(m_art->fontName, QStringLiteral("Liberation Sans"));
    QCOMPARE(m_art->fontFile, Paths::sharedFontsFolder() + "LiberationSans-Regular.ttf");
    // The same font again is still a frame.
    emit fonts->activated(1);

    QString shownText;
    // Accepts only the dialog titled "Edit Text" with a line edit in it. If another one came up,
    // shownText would stay empty and the comparison after the click would fail.
    setDialogExec([&shownText](QDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        if (!edit || dialog->windowTitle() != QLatin1String("Edit Text"))
            return int(QDialog::Rejected);
        shownText = edit->text();
        edit->setText(QString(60, QLatin1Char('z')));
        return int(QDialog::Accepted);
    });
    bar()->editTextButton()->click();
    QCOMPARE(shownText, QStringLiteral("ArtText"));
    // Of the 60 letters entered, 56 are kept; the rest is cut off.
    QCOMPARE(m_art->text, QString(56, QLatin1Char('z')));
    setDialogExec([](QDialog *) { return int(QDialog::Rejected); });
    bar()->editTextButton()->click();
    // Four actions were recorded as three frames: two font choices and one accepted text. The
    // second text dialog was cancelled and left nothing.
    QCOMPARE(newFrames(), QStringList({"Edit Font", "Edit Font", "Edit ArtText"}));
}

// After an undo or a deactivation the bar's widgets are gone; the slots still work on the
// art text and touch none of them.
void tst_ArtTextToolBar::slotsAfterTheBarWasCleared()
{
    m_art->flags = CTArtText::AdjustableShadow;
    m_art->contourWidth = 4;
    activate();
    // A QPointer becomes null when its widget is destroyed, so the check after the undo shows that
    // the button is really gone and not just hidden.
    const QPointer<QWidget> widthReset = bar()->button(ArtTextHost::WidthResetButton);
    // This frame is undone at once, so it must not appear in the list at the end.
    bar()->spin(ArtTextHost::DistanceSpin)->stepDown();
    m_window->document()->undoStack()->undo(0);
    QVERIFY(widthReset.isNull());
    QVERIFY(!m_art->active);
    // The first round runs after an undo has cleared the bar, the second after the deactivation
    // that ends the first round.
    for (int round = 0; round < 2; ++round) {
        m_art->slotWidthdef();
        m_art->slotshaddef();
        m_art->slotShadowmenu();
        m_art->removeShadowTools();
        m_art->updateTextFillButtons(2);
        m_art->slotFontNameList(0);
        m_color = QColor(0, 255, 0);
        // The one call in the round that records a frame, since it takes its value from the dialog
        // and not from a widget. The resets, the shadow buttons and the font choice have no widget
        // to read and leave the art text as it is.
        m_art->slotColor();
        m_art->slotShadoa();
        // Called on the block and not through activate(), which would move m_frames forward and
        // hide the frame of the first round.
        m_block->activate();
        m_block->deactivate();
    }
    QCOMPARE(m_art->contourWidth, 4);
    QCOMPARE(newFrames(), QStringList({"ArtText Color Fill", "ArtText Color Fill"}));
    QCOMPARE(m_art->flags, int(CTArtText::AdjustableShadow));
}

// The menu of a right press on the page, answered with the keyboard.
void tst_ArtTextToolBar::contextMenuOfThePage()
{
    m_art->flags = CTArtText::ParallelShadow;
    activate();
    bool ticked = false;
    // Queued before the press because the menu runs its own event loop inside mousePress(), and
    // the timer fires there. Set afterwards, it would come too late and the press would wait for
    // an answer.
    QTimer::singleShot(0, this, [&ticked] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If no menu is open, ticked stays false and the check after the press fails.
        if (!menu)
            return;
        const QList<QAction *> items = menu->actions();
        ticked = items.size() == 4 && !items.at(0)->isChecked() && items.at(1)->isChecked()
                && items.at(2)->isSeparator()
                && items.at(3)->text() == QLatin1String("Properties...");
        // The return key triggers the active item, here the first one, which switches from the
        // parallel to the adjustable shadow.
        menu->setActiveAction(items.first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    m_block->mousePress(&press, 20, 20);
    QVERIFY(ticked);
    QCOMPARE(m_art->flags, int(CTArtText::AdjustableShadow));
    // The menu's frame name ends with a blank, unlike that of the button in shadowKindButtons().
    QCOMPARE(newFrames(), QStringList({"Set Adjustable Shadow "}));
    QCOMPARE(m_window->objectBar()->count(), 21);
    // The buttons have to follow a choice that was made in the menu and not on the bar.
    QVERIFY(bar()->button(ArtTextHost::AdjustableButton)->isOn());
    QVERIFY(!bar()->button(ArtTextHost::ParallelButton)->isOn());
}

QTEST_MAIN(tst_ArtTextToolBar)
#include "tst_arttexttoolbar.moc"
