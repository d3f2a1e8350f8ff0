/*
 * Fills the main window's Object Bar with the art text's tools and runs its modal windows.
 * buildToolBar() puts up the main tools and connects them to one art text; addShadowTools() and
 * removeShadowTools() then extend and shorten that bar. The bar is shared with other tools, so
 * hasToolBar() first checks that the art text's own widgets are on it, and the accessors and
 * setters do nothing or answer null, false or empty when they are not. The widgets are kept in
 * QPointers, which turn null when the bar destroys them.
 */
#include "arttext/arttexttoolbar.h"

#include "app/dialogexec.h"
#include "app/helplauncher.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/numberinput.h"
#include "arttext/artdlg.h"
#include "arttext/arttext.h"
#include "arttext/arttextpictures.h"
#include "text/editing/textentryvalidator.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {

// What addButton() needs to make one button. The slot is a SLOT() string, so the compiler does not
// notice when a slot of the art text is renamed.
struct ArtToolButton
{
    const char *label; // also the tool tip, blanks included
    ArtTextPictures::Picture picture;
    const char *slot;
};

// By ArtTextHost::Button.
const ArtToolButton artToolButtons[] = {
        {" Reset Contour Width ", ArtTextPictures::ContourWidth, SLOT(slotWidthdef())},
        {" Contour Color", ArtTextPictures::ContourColor, SLOT(slotColorcontour())},
        {" Reset Text Distance ", ArtTextPictures::LetterDistance, SLOT(slotdistancedef())},
        {" Text Color Fill ", ArtTextPictures::ColorFill, SLOT(slotColor())},
        {" Text Pattern Fill ", ArtTextPictures::PatternFill, SLOT(slotPattern())},
        {" Text Gradient Fill ", ArtTextPictures::GradientFill, SLOT(slotGradient())},
        {" Text Image Insert ", ArtTextPictures::ImageFill, SLOT(slotImage())},
        {" Adjustable Shadow ", ArtTextPictures::AdjustableShadow, SLOT(slotShadoa())},
        {" Parallel Shadow ", ArtTextPictures::ParallelShadow, SLOT(slotShadop())},
        {" Shadow Color Fill ", ArtTextPictures::ShadowColorFill, SLOT(slotColorS())},
        {" Shadow Pattern Fill ", ArtTextPictures::ShadowPatternFill, SLOT(slotPatternS())},
        {" Shadow Gradient Fill ", ArtTextPictures::ShadowGradientFill, SLOT(slotGradientS())},
        {" Shadow Image Insert ", ArtTextPictures::ShadowImageFill, SLOT(slotImageS())},
        {" Reset Text/Shadow Size ", ArtTextPictures::ShadowSize, SLOT(slotshaddef())},
};

constexpr int artToolWidth = 24;
constexpr int artToolHeight = 20;
constexpr int artSpinWidth = 30;

CTDockBar *artObjectBar(bool clear)
{
    CTParvane *window = CTParvane::instance();
    return window ? window->getObjectBar(clear, clear) : nullptr;
}

void artUpdateObjectBar()
{
    if (CTParvane *window = CTParvane::instance())
        window->updateObjectBar();
}

} // namespace

// A missing main window or bar counts as empty too.
bool CTArtTextToolBar::objectBarEmpty()
{
    const CTDockBar *bar = artObjectBar(false);
    return !bar || bar->count() == 0;
}

// The font box serves as the mark of this tool bar. All main tools share MainToolId, so the test
// relies on the bar answering with the box, which buildToolBar() adds first. The check of
// m_fontCombo itself keeps a bar without such a widget from matching a null pointer.
bool CTArtTextToolBar::hasToolBar() const
{
    const CTParvane *window = CTParvane::instance();
    const CTDockBar *bar = window ? window->objectBar() : nullptr;
    return bar && m_fontCombo && bar->findWidget(MainToolId) == m_fontCombo;
}

// Looks up picture, label and slot in artToolButtons by the button's value, so table and
// enumeration must keep the same order. The art text is the receiver of the slot. The widget is
// returned so that the caller can set its first state.
CTDockToolButton *CTArtTextToolBar::addButton(CTDockBar *bar, CTArtText *art, Button button, int id)
{
    const ArtToolButton &tool = artToolButtons[button];
    auto *widget = new CTDockToolButton(ArtTextPictures::picture(tool.picture),
                                        QString::fromLatin1(tool.label), art, tool.slot,
                                        bar->contentWidget());
    widget->setToggleButton(true);
    bar->addWidget(widget, artToolWidth, artToolHeight, id);
    m_buttons[button] = widget;
    return widget;
}

// Must run before valueChanged is connected, or showing the value would already change the art
// text. With a maximum of 9, a letter distance of 12 is shown as 9 while the art text keeps 12.
QSpinBox *CTArtTextToolBar::addSpin(CTDockBar *bar, Spin spin, int value, int maximum, int id)
{
    auto *box = new WholeSpinBox(bar->contentWidget());
    // The value first: one outside the range is shown at its limit and the art text keeps it.
    box->setValue(value);
    box->setRange(1, maximum);
    // Only the arrows change it.
    box->setFocusPolicy(Qt::NoFocus);
    if (QLineEdit *field = box->findChild<QLineEdit *>())
        field->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(box, artSpinWidth, artToolHeight, id);
    m_spins[spin] = box;
    return box;
}

void CTArtTextToolBar::buildToolBar(CTArtText *art)
{
    CTDockBar *bar = artObjectBar(true);
    if (!bar || !art)
        return;
    // 0, 1.
    m_fontCombo = new QComboBox(bar->contentWidget());
    m_fontCombo->setObjectName(QStringLiteral("Font"));
    m_fontCombo->setEditable(false);
    // The entries go in unsorted and without gaps, because currentFont() uses the box's index as
    // an index into the font table.
    const QList<CTFontFileEntry> &fonts = CTParvane::instance()->fontTable();
    for (const CTFontFileEntry &entry : fonts)
        m_fontCombo->addItem(entry.familyName);
    // A font that is not in the table shows the first entry, while the art text's own font name is
    // left as it is.
    const int current = m_fontCombo->findText(art->fontName, Qt::MatchExactly);
    m_fontCombo->setCurrentIndex(current >= 0 ? current : 0);
    bar->addWidget(m_fontCombo, 150, artToolHeight, MainToolId);
    m_editText = new QPushButton(QStringLiteral("Edit text..."), bar->contentWidget());
    bar->addWidget(m_editText, 60, artToolHeight, MainToolId);
    // 2 - 12.
    addButton(bar, art, WidthResetButton, MainToolId);
    addSpin(bar, WidthSpin, art->contourWidth, 9, MainToolId);
    addButton(bar, art, ContourColorButton, MainToolId);
    addButton(bar, art, DistanceResetButton, MainToolId);
    addSpin(bar, DistanceSpin, art->letterDistance, 9, MainToolId);
    // textFillKind counts from the colour button: 0 colour, 1 pattern, 2 gradient, 3 image. The
    // four buttons must therefore stay consecutive in the enumeration.
    for (Button b : {TextColorButton, TextPatternButton, TextGradientButton, TextImageButton})
        addButton(bar, art, b, MainToolId)->setOn(b - TextColorButton == art->textFillKind);
    addButton(bar, art, AdjustableButton, MainToolId)
            ->setOn(art->flags & CTArtText::AdjustableShadow);
    addButton(bar, art, ParallelButton, MainToolId)->setOn(art->flags & CTArtText::ParallelShadow);

    // Connected last, so that filling the widgets above does not call the art text's slots. With
    // the art text as receiver, Qt drops the connections when it is destroyed.
    QObject::connect(m_fontCombo, &QComboBox::activated, art, &CTArtText::slotFontNameList);
    QObject::connect(m_editText, &QPushButton::clicked, art, &CTArtText::slotEdit);
    QObject::connect(m_spins[WidthSpin], &QSpinBox::valueChanged, art, &CTArtText::slotWidth);
    QObject::connect(m_spins[DistanceSpin], &QSpinBox::valueChanged, art, &CTArtText::slotdistance);
    artUpdateObjectBar();
}

// The step X spin box tells whether the shadow tools are already up, so a second call adds
// nothing. They can only be added to a bar that buildToolBar() has made.
void CTArtTextToolBar::addShadowTools(CTArtText *art)
{
    if (!art || !hasToolBar() || m_spins[StepXSpin])
        return;
    CTDockBar *bar = CTParvane::instance()->objectBar();
    bar->addSeparator();
    const Button fills[]
            = {ShadowColorButton, ShadowPatternButton, ShadowGradientButton, ShadowImageButton};
    // One index serves three numberings: k = 2 is the gradient button, gets id 3 and is on when
    // shadowFillKind is 2.
    for (int k = 0; k < 4; ++k)
        addButton(bar, art, fills[k], ShadowColorId + k)->setOn(k == art->shadowFillKind);
    addButton(bar, art, SizeResetButton, SizeResetId);
    // The steps run from 1 to 5, the range for which ShadowFrame::stepFactor() has factors.
    addSpin(bar, StepXSpin, art->shadowStepX, 5, StepXId);
    addSpin(bar, StepYSpin, art->shadowStepY, 5, StepYId);
    QObject::connect(m_spins[StepXSpin], &QSpinBox::valueChanged, art, &CTArtText::slotshadX);
    QObject::connect(m_spins[StepYSpin], &QSpinBox::valueChanged, art, &CTArtText::slotshadY);
    artUpdateObjectBar();
}

void CTArtTextToolBar::removeShadowTools()
{
    if (!hasToolBar() || !m_spins[StepXSpin])
        return;
    CTDockBar *bar = CTParvane::instance()->objectBar();
    // The separator follows the thirteen main tools.
    const int separator = bar->indexOf(-1);
    if (separator >= 0)
        bar->removeWidgetAt(separator, true);
    // Takes ids 1 to 7 in turn and leaves the main tools with their id 0. A new shadow tool needs
    // an id inside this range, or it would stay on the bar.
    for (int id = ShadowColorId; id <= StepYId; ++id)
        bar->removeWidget(id, true);
    artUpdateObjectBar();
}

void CTArtTextToolBar::clearToolBar()
{
    // Only an art text tool bar is taken down: another tool's bar stays.
    if (!hasToolBar())
        return;
    artObjectBar(true);
    artUpdateObjectBar();
}

// Also null for a shadow button while the shadow tools are down, which is why isOn() and setOn()
// test the result.
CTDockToolButton *CTArtTextToolBar::button(Button b) const
{
    return hasToolBar() ? m_buttons[b].data() : nullptr;
}

QSpinBox *CTArtTextToolBar::spin(Spin s) const
{
    return hasToolBar() ? m_spins[s].data() : nullptr;
}

QComboBox *CTArtTextToolBar::fontCombo() const
{
    return hasToolBar() ? m_fontCombo.data() : nullptr;
}

QPushButton *CTArtTextToolBar::editTextButton() const
{
    return hasToolBar() ? m_editText.data() : nullptr;
}

bool CTArtTextToolBar::isOn(Button b) const
{
    const CTDockToolButton *widget = button(b);
    return widget && widget->isOn();
}

void CTArtTextToolBar::setOn(Button b, bool on)
{
    if (CTDockToolButton *widget = button(b))
        widget->setOn(on);
}

// QSpinBox emits valueChanged for a change made by the program too, so a new value also runs the
// art text's connected slot. The box limits the value to its range.
void CTArtTextToolBar::setSpinValue(Spin s, int value)
{
    if (QSpinBox *box = spin(s))
        box->setValue(value);
}

// Gives the chosen font's family name and file. On false neither output is written; on true both
// pointers are used without a check.
bool CTArtTextToolBar::currentFont(QString *name, QString *file) const
{
    const CTParvane *window = CTParvane::instance();
    if (!hasToolBar() || !window)
        return false;
    const int i = m_fontCombo->currentIndex();
    // The index is checked against the table as well as the box, since the path is read from the
    // table. No selection gives -1.
    if (i < 0 || i >= window->fontCount())
        return false;
    *name = m_fontCombo->itemText(i);
    *file = window->fontTable().at(i).path;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Windows

QColor CTArtTextToolBar::chooseColor(const QColor &initial)
{
    return CTArtDlg::chooseColor(initial);
}

// Cancelling gives no value, which differs from accepting an empty text.
std::optional<QString> CTArtTextToolBar::editText(const QString &text)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Edit Text"));
    dialog.setModal(true);
    auto *edit = new QLineEdit(&dialog);
    edit->setGeometry(10, 50, 380, 50);
    edit->setFont(QFont(QStringLiteral("arial"), 16, QFont::Normal, false));
    // The limit is set before the text, so a longer text is cut to maxCharacters when it is put
    // in.
    edit->setMaxLength(CTArtText::maxCharacters);
    TextEntryValidator::install(edit);
    edit->setText(text);
    const char *const labels[] = {"OK", "Cancel", "Help"};
    QPushButton *buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(labels[i]), &dialog);
        buttons[i]->setGeometry(40 + 120 * i, 120, 80, 30);
    }
    QObject::connect(buttons[0], &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons[1], &QPushButton::clicked, &dialog, &QDialog::reject);
    // Help neither accepts nor rejects, so the dialog stays open behind it.
    QObject::connect(buttons[2], &QPushButton::clicked, &dialog,
                     [] { showHelpPage(QLatin1String(CTArtDlg::helpPage)); });
    dialog.adjustSize();
    if (execDialog(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

// The dialog works on values loaded from the art text and writes them back only on OK. True means
// that they were applied, not that one of them differs.
bool CTArtTextToolBar::editProperties(CTArtText *art)
{
    if (!art)
        return false;
    CTArtDlg dialog(CTParvane::instance(), nullptr);
    dialog.setValuesFrom(*art);
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    dialog.applyTo(art);
    return true;
}

void CTArtTextToolBar::fillContextMenu(QMenu *menu, bool adjustable, bool parallel)
{
    const auto add = [menu](const char *text, MenuItem item) {
        QAction *action = menu->addAction(QString::fromLatin1(text));
        action->setData(int(item));
        return action;
    };
    // The entries of a braced list are evaluated from left to right, so the adjustable item is
    // added to the menu first.
    QAction *shadows[] = {add("Adjustable Shadow...", AdjustableItem),
                          add("Parallel Shadow...", ParallelItem)};
    for (QAction *action : shadows)
        action->setCheckable(true);
    shadows[0]->setChecked(adjustable);
    shadows[1]->setChecked(parallel);
    menu->addSeparator();
    add("Properties...", PropertiesItem);
}

ArtTextHost::MenuItem CTArtTextToolBar::contextMenu(const QPoint &screenPos, bool adjustable,
                                                    bool parallel)
{
    QMenu menu;
    fillContextMenu(&menu, adjustable, parallel);
    const QAction *chosen = menu.exec(screenPos);
    // The menu owns its actions, so the data is read while the menu still exists. A menu closed
    // without a choice gives a null action.
    return chosen ? MenuItem(chosen->data().toInt()) : NoItem;
}
