/*
 * Edits the drop capital settings of a caller's record in a modal form and writes them back only
 * on OK. The constructor builds the form, copies the record into a working copy and fills the
 * controls from it; from then on the widgets hold the entered values, and only a chosen colour
 * goes back into the working copy. The slots gather one bit per touched value in m_changeMask,
 * which OK returns as the dialog's result code. A caller with a mixed selection calls setMixed
 * after construction, which blanks controls and starts the mask afresh.
 */
#include "text/dialogs/dropcapsdlg.h"

#include "app/helplauncher.h"
#include "colour/pickers/colordialog.h"
#include "document/colorvalue.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/dialogs/formwidgets.h"
#include "text/model/dropcapsstyle.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int dropCapsPictureSize = 32;
// Shown by a number box in place of its minimum while the selection holds different values.
const QString dropCapsAuto = QStringLiteral("Auto");

// A small page: text lines, and for a drop capital the large letter inside them or in the
// margin before them.
QPixmap dropCapsPicture(int position)
{
    QPixmap picture(dropCapsPictureSize, dropCapsPictureSize);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 0));
    const int letterWidth = 10;
    const int textLeft = position == DropCapsStyle::Outside ? 14 : 3;
    for (int line = 0; line < 5; ++line) {
        // The lines lie at y = 5, 10, 15, 20 and 25. The first three are beside the letter, which
        // reaches from y = 3 to 15, so only they are indented for a letter inside the text.
        const int y = 5 + 5 * line;
        const bool beside = position != DropCapsStyle::None && line < 3;
        const int left
                = beside && position == DropCapsStyle::Inside ? 3 + letterWidth + 2 : textLeft;
        p.drawLine(left, y, dropCapsPictureSize - 4, y);
    }
    if (position != DropCapsStyle::None) {
        p.setBrush(Qt::black);
        // The outline adds one pixel to the given size, so a width of 9 fills ten columns: 3 to 12
        // inside the text, where the lines start at 15, and 1 to 10 in the margin, where they
        // start at 14.
        p.drawRect(position == DropCapsStyle::Inside ? 3 : 1, 3, letterWidth - 1, 12);
    }
    return picture;
}

QPixmap dropCapsSwatch(const QColor &color)
{
    // The size must agree with the icon size set in showColor.
    QPixmap swatch(24, 12);
    if (isNoColor(color)) {
        // No colour: white, crossed out.
        swatch.fill(Qt::white);
        QPainter p(&swatch);
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(0, swatch.height() - 1, swatch.width() - 1, 0);
    } else {
        swatch.fill(color);
    }
    return swatch;
}

} // namespace

CTDropCapsDlg::CTDropCapsDlg(QWidget *parent, const char *name, DropCapsStyle *target,
                             DropCapsStyle *)
    : QDialog(parent), m_target(target), m_working(std::make_unique<DropCapsStyle>())
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Drop Cap"));
    buildForm();
    // Without a target the form shows the defaults of a fresh DropCapsStyle, and OK writes
    // nothing.
    if (m_target)
        *m_working = *m_target;
    fillControls();
    // The slots are already connected while the controls are filled, so the mask is cleared last.
    // A bit set by the filling would otherwise count as a change by the user.
    m_changeMask = 0;
}

CTDropCapsDlg::~CTDropCapsDlg() = default;

void CTDropCapsDlg::buildForm()
{
    setFixedSize(330, 250);

    FormWidgets::label(this, QStringLiteral("Position"), QRect(10, 5, 100, 20));
    const char *const captions[3] = {"&None", "&Dropped", "&In Margin"};
    // The loop index is also the position value: it picks the picture here, the button in
    // choosePosition and the value that slotOKButton writes. Captions and buttons must therefore
    // keep the order none, dropped, in the margin.
    for (int i = 0; i < 3; ++i) {
        auto *b = FormWidgets::placed(new QToolButton(this), QRect(10 + 75 * i, 25, 70, 60));
        b->setText(QString::fromLatin1(captions[i]));
        b->setIcon(dropCapsPicture(i));
        b->setIconSize(QSize(dropCapsPictureSize, dropCapsPictureSize));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A click toggles the button before its slot runs. No group makes the three exclusive;
        // each slot sets all of them through choosePosition, which also keeps a button checked
        // when it is clicked twice.
        b->setCheckable(true);
        m_positions.at(size_t(i)) = b;
    }

    auto row = [this](const char *text, int y, CTSpinBox *box) {
        FormWidgets::label(this, QString::fromLatin1(text), QRect(10, y, 130, 20), box);
    };
    m_characterCount = FormWidgets::numberBox(this, 1, 99, QRect(145, 95, 70, 20));
    row("Ch&aracter Count", 95, m_characterCount);
    // The count cannot be edited: fillControls puts 1 into the box, and OK reads it back like the
    // other boxes.
    m_characterCount->setEnabled(false);
    m_lineCount = FormWidgets::numberBox(this, 0, 99, QRect(145, 120, 70, 20));
    row("&Line Count", 120, m_lineCount);
    m_distance = FormWidgets::numberBox(this, 0, 99, QRect(145, 145, 70, 20));
    m_distance->setSuffix(QStringLiteral("px"));
    row("Distance From &Text", 145, m_distance);
    m_verticalPosition = FormWidgets::numberBox(this, 0, 99, QRect(145, 170, 70, 20));
    m_verticalPosition->setSuffix(QStringLiteral("px"));
    row("Vertical &Position", 170, m_verticalPosition);

    m_fontName = FormWidgets::placed(new QComboBox(this), QRect(145, 195, 175, 20));
    m_fontName->setEditable(true);
    // A typed name never becomes a list entry. It stays in the edit field, where typedFontName
    // picks it up on OK.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    FormWidgets::label(this, QStringLiteral("&Font Name"), QRect(10, 195, 130, 20), m_fontName);
    m_color = FormWidgets::button(this, QStringLiteral("Co&lor"), QRect(145, 220, 90, 24));
    FormWidgets::label(this, QStringLiteral("Colo&r"), QRect(10, 222, 130, 20), m_color);

    auto *ok = FormWidgets::button(this, QStringLiteral("&OK"), QRect(245, 95, 75, 25));
    ok->setDefault(true);
    auto *cancel = FormWidgets::button(this, QStringLiteral("&Cancel"), QRect(245, 125, 75, 25));
    auto *help = FormWidgets::button(this, QStringLiteral("&Help"), QRect(245, 155, 75, 25));

    connect(m_positions[0], &QToolButton::clicked, this, &CTDropCapsDlg::slotNonePushButton);
    connect(m_positions[1], &QToolButton::clicked, this, &CTDropCapsDlg::slotDroppedPushButton);
    connect(m_positions[2], &QToolButton::clicked, this, &CTDropCapsDlg::slotInMarginsPushButton);
    connect(m_color, &QPushButton::clicked, this, &CTDropCapsDlg::slotColorPushButton);
    connect(ok, &QPushButton::clicked, this, &CTDropCapsDlg::slotOKButton);
    connect(help, &QPushButton::clicked, this, &CTDropCapsDlg::slotHelpButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lineCount, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTDropCapsDlg::slotLineCountSpinBox);
    connect(m_distance, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTDropCapsDlg::slotDistanceSpinBox);
    connect(m_verticalPosition, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTDropCapsDlg::slotVerticalPositionSpinBox);
    // This reports a choice from the list. A name that was only typed is noticed by typedFontName
    // when OK reads the field.
    connect(m_fontName, qOverload<int>(&QComboBox::activated), this,
            &CTDropCapsDlg::slotFontNameComboBox);
}

void CTDropCapsDlg::fillControls()
{
    // 1.
    m_fontName->addItems(QFontDatabase::families());
    // Filling an empty combo box makes its first entry current, so the style's own font is set
    // afterwards. It shows even if the system lacks that family, and setting it from code leaves
    // the field unmodified, which typedFontName relies on.
    m_fontName->setEditText(m_working->FontName);
    // 2.
    choosePosition(m_working->Position);
    // 3.
    FormWidgets::showValue(m_characterCount, 1);
    FormWidgets::showValue(m_lineCount, m_working->LineCount);
    FormWidgets::showValue(m_distance, m_working->Distance);
    FormWidgets::showValue(m_verticalPosition, m_working->VerticalPos);
    // 4.
    showColor();
}

void CTDropCapsDlg::choosePosition(int position)
{
    // A position that matches no button, such as the -1 from setMixed, leaves all three unchecked.
    for (int i = 0; i < int(m_positions.size()); ++i)
        m_positions.at(size_t(i))->setChecked(i == position);
}

void CTDropCapsDlg::showColor()
{
    m_color->setIcon(dropCapsSwatch(m_working->Color));
    m_color->setIconSize(QSize(24, 12));
}

// Expects the controls to be filled already, since it replaces what they show. The mask has one
// bit for each value that differs; values without a bit keep what the constructor showed.
void CTDropCapsDlg::setMixed(qint32 mask)
{
    // 1.
    if (mask & DropCapsStyle::PositionBit)
        choosePosition(-1);
    // 2.
    const std::pair<qint32, CTSpinBox *> boxes[]
            = {{DropCapsStyle::LineCountBit, m_lineCount},
               {DropCapsStyle::DistanceBit, m_distance},
               {DropCapsStyle::VerticalPosBit, m_verticalPosition}};
    for (const auto &[bit, box] : boxes) {
        if (mask & bit) {
            // The special text appears only while the box stands at its minimum, so the box is
            // moved there too: a line count of 0 reads "Auto". OK still writes such a box into the
            // record, and only the change mask tells it from a number the user entered.
            box->setSpecialValueText(dropCapsAuto);
            FormWidgets::showValue(box, box->minValue());
        }
    }
    // 3.
    if (mask & DropCapsStyle::FontNameBit)
        FormWidgets::insertEmptyEntry(m_fontName);
    // 4.
    m_changeMask = 0;
}

void CTDropCapsDlg::slotNonePushButton()
{
    choosePosition(DropCapsStyle::None);
    m_changeMask |= DropCapsStyle::PositionBit;
}

void CTDropCapsDlg::slotDroppedPushButton()
{
    choosePosition(DropCapsStyle::Inside);
    m_changeMask |= DropCapsStyle::PositionBit;
}

void CTDropCapsDlg::slotInMarginsPushButton()
{
    choosePosition(DropCapsStyle::Outside);
    m_changeMask |= DropCapsStyle::PositionBit;
}

// The new number is ignored here and in the next two slots: slotOKButton reads the boxes
// themselves, so only the fact of the change is kept.
void CTDropCapsDlg::slotLineCountSpinBox(int) { m_changeMask |= DropCapsStyle::LineCountBit; }

void CTDropCapsDlg::slotDistanceSpinBox(int) { m_changeMask |= DropCapsStyle::DistanceBit; }

void CTDropCapsDlg::slotVerticalPositionSpinBox(int)
{
    m_changeMask |= DropCapsStyle::VerticalPosBit;
}

void CTDropCapsDlg::slotFontNameComboBox(int)
{
    // Choosing the empty entry that setMixed inserts is no choice of a font and leaves the bit
    // alone.
    if (!m_fontName->currentText().isEmpty())
        m_changeMask |= DropCapsStyle::FontNameBit;
}

// Must run before the mask is handed to done, because a typed name sets its bit only here.
QString CTDropCapsDlg::typedFontName()
{
    const QString shown = m_fontName->currentText();
    // The modified flag is set by typing and cleared when the text is set from code or by a list
    // choice. Text that was not typed, or is blank, is therefore returned as shown without marking
    // a change.
    if (!m_fontName->lineEdit() || !m_fontName->lineEdit()->isModified()
        || shown.trimmed().isEmpty())
        return shown;
    // A typed name is matched to the list as the font dialog matches a family, in any case; a
    // name the list lacks is kept as typed, for the font system to resolve.
    QStringList families;
    for (int i = 0; i < m_fontName->count(); ++i)
        families << m_fontName->itemText(i);
    const qsizetype row = CTFontStyleDlg::familyRow(families, shown.trimmed());
    m_changeMask |= DropCapsStyle::FontNameBit;
    // A row outside the list makes value() return its second argument. With "Arial" in the list, "
    // arial " is trimmed, matched and returned as "Arial"; a name without a match comes back
    // trimmed.
    return families.value(row, shown.trimmed());
}

void CTDropCapsDlg::slotColorPushButton()
{
    QColor color = m_working->Color;
    const QColor chosen = CTColorDialog::getColor(0, color, this, true);
    // An invalid colour means that none was chosen, so colour, icon and mask stay as they were.
    if (!chosen.isValid())
        return;
    m_working->Color = chosen;
    showColor();
    m_changeMask |= DropCapsStyle::ColorBit;
}

void CTDropCapsDlg::slotOKButton()
{
    if (m_target) {
        // 1.
        m_target->setCharacterCount(FormWidgets::boxValue(m_characterCount), false);
        m_target->setLineCount(FormWidgets::boxValue(m_lineCount), false);
        m_target->setDistance(FormWidgets::boxValue(m_distance), false);
        m_target->setFontName(typedFontName(), false);
        // 2.
        for (int i = 0; i < int(m_positions.size()); ++i) {
            // With no button checked, as after setMixed for differing positions, the target keeps
            // its own position.
            if (m_positions.at(size_t(i))->isChecked())
                m_target->setPosition(i, false);
        }
        // 3.
        m_target->setVerticalPos(FormWidgets::boxValue(m_verticalPosition), false);
        m_target->setColor(m_working->Color, false);
    }
    // 4.
    done(m_changeMask);
}

void CTDropCapsDlg::slotHelpButton()
{
    showHelpPage(QStringLiteral("Paragraph_Formatting/paragraph_drop_cap.html"));
}
