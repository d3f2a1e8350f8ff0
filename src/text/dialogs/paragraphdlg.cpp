/*
 * Edits a paragraph style through a private working copy, which the constructor takes from the
 * target before it builds, fills and connects the form. From then on each control's slot sets its
 * style bit in the change mask, while the margins, tabs and drop caps sub-dialogs write straight
 * into the working copy. A caller with a selection of differing values calls setMixed() after
 * construction, which blanks those controls and starts the mask afresh. The target is written in
 * slotOKButton() alone, from the controls and the working copy's parts together, so Cancel loses
 * all edits.
 */
#include "text/dialogs/paragraphdlg.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/formwidgets.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <cstdlib>

namespace {

// The sub-dialogs' name.
constexpr const char *paragraphSubDialog = " Paragraph ";
// The row of "Hanging" in the first-line list built by buildForm(); the two must stay in step.
constexpr int paragraphFirstLineHanging = 1;
// The highest last line. Start stops one lower, at 98, so that start + 1 still fits.
constexpr int paragraphMaxKeepLine = 99;

} // namespace

// The mask starts at 1, so that OK closes with a nonzero result even when nothing was touched,
// unlike Cancel's 0. After setMixed() the mask starts at 0 instead, and an untouched OK closes
// with 0 as well.
CTParagraphDlg::CTParagraphDlg(QWidget *parent, const char *name, ParagraphStyle *target)
    : QDialog(parent), m_target(target), m_working(std::make_unique<ParagraphStyle>())
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Paragraph Formatting"));
    // Without a target the working copy keeps its default values, and OK then reports the masks
    // only.
    if (m_target)
        *m_working = *m_target;
    buildForm();
    fillControls();
    connectControls();
    m_changeMask = 1;
    m_dropCapsMixed = 0;
    m_dropCapsResult = 0;
}

// Defined here because the header only declares ParagraphStyle, and the unique_ptr needs the
// complete type to delete it.
CTParagraphDlg::~CTParagraphDlg() = default;

void CTParagraphDlg::buildForm()
{
    setFixedSize(420, 300);

    m_alignment = FormWidgets::placed(new QComboBox(this), QRect(100, 10, 110, 20));
    // The rows of this list and of the line space list are the stored values themselves:
    // fillControls() uses Align and LineSpaceType as row numbers and slotOKButton() writes the
    // rows back. Another order would change the meaning of stored styles.
    m_alignment->addItems({QStringLiteral("Left"), QStringLiteral("Right"),
                           QStringLiteral("Center"), QStringLiteral("Justify")});
    FormWidgets::label(this, QStringLiteral("&Alignment"), QRect(10, 10, 85, 20), m_alignment);

    m_lineSpace = FormWidgets::placed(new QComboBox(this), QRect(100, 40, 110, 20));
    m_lineSpace->addItems({QStringLiteral("Single"), QStringLiteral("1.5 Line"),
                           QStringLiteral("Double"), QStringLiteral("Multiline"),
                           QStringLiteral("Exactly")});
    FormWidgets::label(this, QStringLiteral("&Line Space"), QRect(10, 40, 85, 20), m_lineSpace);
    // The minimum of 0 doubles as the place of the special texts: "1.5" and "Auto" are shown while
    // the value is 0.
    m_lineSpaceValue = FormWidgets::numberBox(this, 0, 99, QRect(220, 40, 70, 20), true);

    m_firstLine = FormWidgets::placed(new QComboBox(this), QRect(10, 70, 110, 20));
    m_firstLine->addItems({QStringLiteral("First Line"), QStringLiteral("Hanging")});
    m_firstLineValue = FormWidgets::numberBox(this, 0, 99, QRect(130, 70, 70, 20));
    m_firstLineValue->setSuffix(QStringLiteral("px"));

    auto *hyphenation = FormWidgets::placed(new QGroupBox(this), QRect(10, 100, 280, 35));
    m_hyphenate = FormWidgets::placed(new QRadioButton(QStringLiteral("H&yphenate"), hyphenation),
                                      QRect(10, 8, 110, 20));
    m_dontHyphenate
            = FormWidgets::placed(new QRadioButton(QStringLiteral("Do&n't Hyphenate"), hyphenation),
                                  QRect(125, 8, 145, 20));
    // The pair gets a group of its own because setMixed() has to switch its exclusivity off for a
    // moment.
    m_hyphenation = new QButtonGroup(this);
    m_hyphenation->addButton(m_hyphenate);
    m_hyphenation->addButton(m_dontHyphenate);

    m_keepLines = FormWidgets::placed(new QCheckBox(QStringLiteral("&Keep Lines"), this),
                                      QRect(10, 145, 150, 20));
    // The two options exclude each other inside their frame.
    m_keepFrame = FormWidgets::placed(new QGroupBox(this), QRect(10, 170, 280, 80));
    m_keepAll = FormWidgets::placed(new QRadioButton(QStringLiteral("Keep All Lines"), m_keepFrame),
                                    QRect(10, 8, 130, 20));
    m_keepSome = FormWidgets::placed(new QRadioButton(QStringLiteral("Keep Lines"), m_keepFrame),
                                     QRect(10, 30, 130, 20));
    // Start runs to 98 and End from 2, so there is room for an End at least one line after any
    // Start.
    m_start = FormWidgets::numberBox(m_keepFrame, 1, 98, QRect(45, 54, 60, 20));
    m_startLabel = FormWidgets::label(m_keepFrame, QStringLiteral("Start"), QRect(10, 54, 35, 20),
                                      m_start);
    m_end = FormWidgets::numberBox(m_keepFrame, 2, paragraphMaxKeepLine, QRect(160, 54, 60, 20));
    m_endLabel
            = FormWidgets::label(m_keepFrame, QStringLiteral("End"), QRect(125, 54, 35, 20), m_end);

    auto *ok = FormWidgets::button(this, QStringLiteral("&OK"), QRect(310, 10, 100, 26));
    ok->setDefault(true);
    auto *cancel = FormWidgets::button(this, QStringLiteral("&Cancel"), QRect(310, 42, 100, 26));
    auto *help = FormWidgets::button(this, QStringLiteral("&Help"), QRect(310, 74, 100, 26));
    auto *dropCaps
            = FormWidgets::button(this, QStringLiteral("&Drop Cap..."), QRect(310, 160, 100, 26));
    auto *tabs = FormWidgets::button(this, QStringLiteral("&Tabs..."), QRect(310, 192, 100, 26));
    auto *margins
            = FormWidgets::button(this, QStringLiteral("&Margins..."), QRect(310, 224, 100, 26));

    connect(ok, &QPushButton::clicked, this, &CTParagraphDlg::slotOKButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CTParagraphDlg::slotHelpButton);
    connect(dropCaps, &QPushButton::clicked, this, &CTParagraphDlg::slotDropCapsButton);
    connect(tabs, &QPushButton::clicked, this, &CTParagraphDlg::slotTabsButton);
    connect(margins, &QPushButton::clicked, this, &CTParagraphDlg::slotMarginsButton);
}

// Filling the controls reports nothing: the lists and fields are connected afterwards.
void CTParagraphDlg::connectControls()
{
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so lists
    // changed by code later on set no bit either. The number fields have no such signal, which is
    // why code sets them through showValue().
    connect(m_alignment, qOverload<int>(&QComboBox::activated), this,
            &CTParagraphDlg::slotAlignmentComboBox);
    connect(m_lineSpace, qOverload<int>(&QComboBox::activated), this,
            &CTParagraphDlg::slotLineSpaceComboBox);
    connect(m_firstLine, qOverload<int>(&QComboBox::activated), this,
            &CTParagraphDlg::slotFirstLineComboBox);
    connect(m_lineSpaceValue, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTParagraphDlg::slotLineSpaceSpinBox);
    connect(m_firstLineValue, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTParagraphDlg::slotFirstLinepinBox);
    // Both line fields lead to one slot: it reads Start and End itself and restores their order
    // whichever of them changed.
    connect(m_start, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTParagraphDlg::slotEndSpinBox);
    connect(m_end, qOverload<int>(&CTSpinBox::valueChanged), this, &CTParagraphDlg::slotEndSpinBox);
    // clicked, unlike toggled, is not emitted by setChecked(), so setMixed() can clear the buttons
    // without marking a change.
    connect(m_hyphenate, &QRadioButton::clicked, this, &CTParagraphDlg::slotHyphenateRadioButton);
    connect(m_dontHyphenate, &QRadioButton::clicked, this,
            &CTParagraphDlg::slotHyphenateRadioButton);
    connect(m_keepLines, &QCheckBox::clicked, this, &CTParagraphDlg::slotKeepLinesEnabledCheckBox);
    connect(m_keepAll, &QRadioButton::clicked, this, &CTParagraphDlg::slotKeepAllLinesRadioButton);
    connect(m_keepSome, &QRadioButton::clicked, this, &CTParagraphDlg::slotKeepLinesRadioButton);
}

// A stored alignment or spacing type outside its list leaves that list on its first row.
void CTParagraphDlg::fillControls()
{
    const ParagraphStyle &style = *m_working;
    // 1.
    if (style.Align >= 0 && style.Align < m_alignment->count())
        m_alignment->setCurrentIndex(style.Align);
    if (style.LineSpaceType >= 0 && style.LineSpaceType < m_lineSpace->count())
        m_lineSpace->setCurrentIndex(style.LineSpaceType);
    // 2.
    showLineSpacing(style.LineSpaceType);
    // 3.
    m_firstLine->setCurrentIndex(style.FirstLine < 0 ? paragraphFirstLineHanging : 0);
    // The sign of the indent carries its kind: -20 is shown as "Hanging" with 20, and
    // slotOKButton() puts the minus back.
    FormWidgets::showValue(m_firstLineValue, std::abs(style.FirstLine));
    // 4.
    (style.Hyphenate ? m_hyphenate : m_dontHyphenate)->setChecked(true);
    m_keepLines->setChecked(style.KeepLine);
    // Disabling the frame disables the buttons and fields inside it too, whatever their own
    // setting.
    m_keepFrame->setEnabled(style.KeepLine);
    (style.AllLines ? m_keepAll : m_keepSome)->setChecked(true);
    FormWidgets::showValue(m_start, style.StartKeepLine);
    FormWidgets::showValue(m_end, style.EndKeepLine);
    enableStartEnd(!style.AllLines);
}

// Only Multiple and Exact let the user enter a number; the other types show a fixed one in a
// disabled field. The type is also the row in the line space list, so choice() can be passed in
// directly.
void CTParagraphDlg::showLineSpacing(int type)
{
    // A text left from "1.5" or "Auto" has to go first, or a 0 of the new type would be shown as
    // that text.
    m_lineSpaceValue->setSpecialValueText(QString());
    switch (type) {
    case ParagraphStyle::Single:
        FormWidgets::showValue(m_lineSpaceValue, 1);
        break;
    case ParagraphStyle::OneAndHalf:
        // Shown in place of the number while the value is the minimum.
        m_lineSpaceValue->setSpecialValueText(QStringLiteral("1.5"));
        // The value behind the text is 0, and that 0 is what slotOKButton() stores as the line
        // space beside this type.
        FormWidgets::showValue(m_lineSpaceValue, m_lineSpaceValue->minValue());
        break;
    case ParagraphStyle::Double:
        FormWidgets::showValue(m_lineSpaceValue, 2);
        break;
    default:
        // The number comes from the target, so going to Single and back to Exact shows the stored
        // value again and not one entered in between.
        FormWidgets::showValue(m_lineSpaceValue,
                               m_target ? m_target->LineSpace : m_working->LineSpace);
        break;
    }
    const bool ownValue = type == ParagraphStyle::Multiple || type == ParagraphStyle::Exact;
    m_lineSpaceValue->setEnabled(ownValue);
    m_lineSpaceValue->setSuffix(type == ParagraphStyle::Exact ? QStringLiteral("px") : QString());
}

void CTParagraphDlg::enableStartEnd(bool on)
{
    // The casts give the list one element type, since the fields and labels are of different
    // classes.
    for (QWidget *w : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_end),
                       static_cast<QWidget *>(m_startLabel), static_cast<QWidget *>(m_endLabel)})
        w->setEnabled(on);
}

// Call it once, between construction and exec(): a second call with the same bit would put another
// empty entry into the list. It clears the change mask, so that from here on a set bit means a
// touch by the user.
void CTParagraphDlg::setMixed(qint32 mask, qint32 dropCapsMask)
{
    // 1.
    if (mask & ParagraphStyle::AlignBit)
        FormWidgets::insertEmptyEntry(m_alignment);
    // 2.
    if (mask & ParagraphStyle::LineSpaceBit) {
        // The empty entry moves the real ones down by one and choice() takes that back: "Double"
        // now stands on row 3 and still reads as 2.
        FormWidgets::insertEmptyEntry(m_lineSpace);
        m_lineSpaceValue->setSpecialValueText(QStringLiteral("Auto"));
        FormWidgets::showValue(m_lineSpaceValue, 0);
    }
    // 3.
    if (mask & ParagraphStyle::FirstLineBit) {
        FormWidgets::insertEmptyEntry(m_firstLine);
        FormWidgets::showValue(m_firstLineValue, 0);
    }
    // 4.
    if (mask & ParagraphStyle::HyphenateBit) {
        // An exclusive group does not let its checked button be unchecked, so both can be cleared
        // only while exclusivity is off.
        m_hyphenation->setExclusive(false);
        m_hyphenate->setChecked(false);
        m_dontHyphenate->setChecked(false);
        m_hyphenation->setExclusive(true);
    }
    // 5.
    m_keepLines->setTristate(true);
    if (mask & ParagraphStyle::KeepLineBit) {
        m_keepLines->setCheckState(Qt::PartiallyChecked);
        // The options stay out of reach until a click decides whether lines are kept at all.
        m_keepFrame->setEnabled(false);
    }
    // 6.
    if (mask & ParagraphStyle::MarginsBit)
        *m_working->margins() = Margins();
    // Margins and tabs have no control on this form to blank. Their working copies are reset
    // instead, so that the sub-dialogs do not open with the values of one paragraph out of the
    // selection.
    if (mask & ParagraphStyle::TabsBit)
        m_working->tabs()->clear();
    // 7.
    m_changeMask = 0;
    // Only kept here: slotDropCapsButton() hands it to the drop caps dialog at each opening, less
    // the bits decided by then.
    m_dropCapsMixed = dropCapsMask;
}

void CTParagraphDlg::slotAlignmentComboBox(int)
{
    // Picking a real entry removes the empty one for good; picking the empty one again sets no
    // bit.
    if (FormWidgets::takeChoice(m_alignment))
        m_changeMask |= ParagraphStyle::AlignBit;
}

void CTParagraphDlg::slotFirstLineComboBox(int)
{
    if (FormWidgets::takeChoice(m_firstLine))
        m_changeMask |= ParagraphStyle::FirstLineBit;
}

void CTParagraphDlg::slotFirstLinepinBox(int)
{
    // While the list stands on its empty entry a number alone does not count, because the list
    // decides its sign; slotOKButton() leaves the indent alone in that case too.
    if (!m_firstLine->currentText().isEmpty())
        m_changeMask |= ParagraphStyle::FirstLineBit;
}

void CTParagraphDlg::slotLineSpaceComboBox(int)
{
    if (!FormWidgets::takeChoice(m_lineSpace))
        return;
    // Besides the number this replaces the "Auto" text of a mixed selection. It sets the field
    // with signals blocked, so the bit is set here.
    showLineSpacing(FormWidgets::choice(m_lineSpace));
    m_changeMask |= ParagraphStyle::LineSpaceBit;
}

void CTParagraphDlg::slotLineSpaceSpinBox(int)
{
    if (!m_lineSpace->currentText().isEmpty())
        m_changeMask |= ParagraphStyle::LineSpaceBit;
}

void CTParagraphDlg::slotHyphenateRadioButton() { m_changeMask |= ParagraphStyle::HyphenateBit; }

// After setMixed() the box has three states, and a click on an unchecked one lands on the partial
// state. That is turned into checked, so the click switches the rule on as the user expects.
void CTParagraphDlg::slotKeepLinesEnabledCheckBox()
{
    // Every click decides: the undecided state is not offered again.
    if (m_keepLines->checkState() == Qt::PartiallyChecked)
        m_keepLines->setCheckState(Qt::Checked);
    m_keepLines->setTristate(false);
    m_changeMask |= ParagraphStyle::KeepLineBit;
    const bool on = m_keepLines->checkState() == Qt::Checked;
    m_keepFrame->setEnabled(on);
    // The line numbers matter only when the rule is on and "Keep Lines" is the chosen option.
    enableStartEnd(on && m_keepSome->isChecked());
}

void CTParagraphDlg::slotKeepLinesRadioButton()
{
    m_changeMask |= ParagraphStyle::KeepLineBit;
    enableStartEnd(m_keepSome->isChecked());
}

void CTParagraphDlg::slotKeepAllLinesRadioButton()
{
    m_changeMask |= ParagraphStyle::KeepLineBit;
    enableStartEnd(!m_keepAll->isChecked());
}

// Keeps End at least one line after Start. With End at 5, raising Start to 10 moves End to 11 and
// limits it to 11..99; lowering Start to 2 afterwards widens the range to 3..99 and leaves End at
// 11.
void CTParagraphDlg::slotEndSpinBox(int)
{
    m_changeMask |= ParagraphStyle::KeepLineBit;
    const int start = FormWidgets::boxValue(m_start);
    // End is moved before its range narrows, with its signal blocked, so this correction does not
    // run the slot a second time.
    if (start >= CTSpinBox::truncated(m_end->value()))
        FormWidgets::showValue(m_end, start + 1);
    m_end->setRange(start + 1, paragraphMaxKeepLine);
}

void CTParagraphDlg::slotMarginsButton()
{
    // The sub-dialog edits the working copy, so its OK reaches the target only if this dialog is
    // closed with OK too.
    CTMarginsDlg dialog(this, paragraphSubDialog, m_working->margins(), m_working->margins());
    dialog.setWindowTitle(QStringLiteral("Margins"));
    if (MessageBox::exec(&dialog) != 0)
        m_changeMask |= ParagraphStyle::MarginsBit;
}

void CTParagraphDlg::slotTabsButton()
{
    CTTabDlg dialog(this, paragraphSubDialog, m_working->tabs(), m_working->tabs());
    if (MessageBox::exec(&dialog) != 0)
        m_changeMask |= ParagraphStyle::TabsBit;
}

void CTParagraphDlg::slotDropCapsButton()
{
    CTDropCapsDlg dialog(this, paragraphSubDialog, m_working->dropCaps(), m_working->dropCaps());
    // Values decided in an earlier opening are no longer in the mask. With mixed bits 6 and a
    // first result of 2, the next opening gets 4.
    if (m_dropCapsMixed != 0)
        dialog.setMixed(m_dropCapsMixed);
    const int result = MessageBox::exec(&dialog);
    if (result == 0)
        return;
    // One style bit stands for any change to the drop caps; which of their values changed is kept
    // in m_dropCapsResult.
    m_changeMask |= ParagraphStyle::DropCapsBit;
    // A value set in one opening stays set: a later opening shows it rather than "no choice",
    // and it is still applied when that opening changes other values.
    m_dropCapsResult |= result;
    m_dropCapsMixed &= ~result;
}

void CTParagraphDlg::slotOKButton()
{
    if (m_target) {
        ParagraphStyle &t = *m_target;
        // 1. A list still on its empty entry keeps the target's value.
        if (FormWidgets::choice(m_alignment) >= 0)
            t.setAlign(FormWidgets::choice(m_alignment), false);
        if (FormWidgets::choice(m_firstLine) >= 0) {
            // The field holds 0 to 99 without a sign: 20 is stored as -20 for "Hanging" and as 20
            // for "First Line".
            const int indent = FormWidgets::boxValue(m_firstLineValue);
            t.setFirstLine(FormWidgets::choice(m_firstLine) == paragraphFirstLineHanging ? -indent
                                                                                         : indent,
                           false);
        }
        if (FormWidgets::choice(m_lineSpace) >= 0) {
            t.setLineSpaceType(FormWidgets::choice(m_lineSpace), false);
            t.setLineSpace(FormWidgets::boxValue(m_lineSpaceValue), false);
        }
        // 2.
        t.setHyphenate(m_hyphenate->isChecked(), false);
        // An undecided box is written as false, like a radio pair with neither button chosen. For
        // a mixed selection the caller must therefore go by the mask, where the bit of an
        // untouched value is missing.
        t.setKeepLine(m_keepLines->checkState() == Qt::Checked, false);
        t.setAllLines(m_keepAll->isChecked(), false);
        t.setEndKeepLine(FormWidgets::boxValue(m_end), false);
        t.setStartKeepLine(FormWidgets::boxValue(m_start), false);
        // 3.
        t.setMargins(*m_working->margins(), false);
        // These parts come from the working copy, where the sub-dialogs left them. Mixed margins
        // or tabs the user never opened arrive as the blanks from setMixed(), again without their
        // bit in the mask.
        t.setTabStyle(*m_working->tabs(), false);
        t.setDropCapsStyle(*m_working->dropCaps(), false);
    }
    // 4.
    m_resultMask = m_changeMask;
    // resultMask() and dropCapsResultMask() give the two masks separately. The first stays 0 after
    // Cancel, while the second may already hold bits from a sub-dialog closed with OK.
    done(m_changeMask | m_dropCapsResult);
}

void CTParagraphDlg::slotHelpButton()
{
    showHelpPage(QStringLiteral("Paragraph_Formatting/paragraph_formatting.html"));
}
