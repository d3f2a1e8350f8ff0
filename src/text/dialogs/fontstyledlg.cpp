/*
 * Lets the user edit the font attributes of one FontAttr in a modal dialog and shows a live sample
 * of them. The constructor copies the target into m_copy; the slots change only that copy, note
 * each change as a bit in m_changeMask and rebuild the sample. A caller whose selection holds
 * differing values calls setMixed after construction, which puts the controls concerned into an
 * undecided state. OK then reads the controls, writes the decided values to the target and closes
 * with the mask as the result code. Cancel leaves the target untouched and returns 0, as does OK
 * when nothing was changed.
 */
#include "text/dialogs/fontstyledlg.h"

#include "app/widgets/spinbox.h"
#include "colour/colormodel.h"
#include "colour/pickers/colordialog.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "geometry/rectshape.h"
#include "text/layout/wrapper.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtMath>

#include <algorithm>

namespace {

// Kept as text because fillControls finds the current size by matching the row's text, and
// slotSizeListBox turns the text back into a number.
const char *const fontStyleSizes[] = {"8",  "9",  "10", "12", "14", "16", "18", "20",
                                      "22", "24", "26", "28", "36", "48", "60", "72"};
const char *const fontStyleTypes[] = {"Normal", "Bold", "Italic", "Bold Italic"};

// These are row numbers in fontStyleTypes, so the order of that table and these values must change
// together. Row 0, "Normal", is what remains when neither bold nor italic applies.
constexpr int fontStyleBold = 1;
constexpr int fontStyleItalic = 2;
constexpr int fontStyleBoldItalic = 3;

// A value set as the user's own: its inherited bit goes.
template<typename Record, typename T, typename V>
void setOwnValue(FontAttr &attr, T Record::*field, V value, quint16 bit)
{
    // Record is deduced apart from FontAttr, so that members declared in its base BaseAttr can be
    // passed as well.
    attr.*field = T(value);
    // The complement is computed as an int, so the cast cuts it back to 16 bits: for bit 0x0004
    // the mask is 0xFFFB and the other bits stay as they were.
    attr.Inherited &= quint16(~bit);
}

// The inverse of setType: a bold, italic attribute gives 3, a bold one 1, a plain one 0.
int typeIndexOf(const FontAttr &attr)
{
    if (attr.italic)
        return attr.isBold() ? fontStyleBoldItalic : fontStyleItalic;
    return attr.isBold() ? fontStyleBold : 0;
}

// Writes weight and italic together, since one row of the type list decides both. Row 2 gives
// normal weight with italic on; an index outside 1 to 3 gives plain text.
void setType(FontAttr &attr, int index)
{
    const bool bold = index == fontStyleBold || index == fontStyleBoldItalic;
    const bool italic = index == fontStyleItalic || index == fontStyleBoldItalic;
    setOwnValue(attr, &FontAttr::weight, bold ? FontAttr::boldWeight : FontAttr::normalWeight,
                BaseAttr::BoldBit);
    setOwnValue(attr, &FontAttr::italic, italic, BaseAttr::ItalicBit);
}

// One signed number is split over two fields that hold no sign: 5 becomes AShift 5 and DShift 0,
// while -3 becomes AShift 0 and DShift 3. Both are written every time, so that an earlier shift
// the other way can't survive beside the new one.
void setShift(FontAttr &attr, int value)
{
    setOwnValue(attr, &BaseAttr::AShift, value >= 0 ? value : 0, BaseAttr::AShiftBit);
    setOwnValue(attr, &BaseAttr::DShift, value >= 0 ? 0 : -value, BaseAttr::DShiftBit);
}

// A swatch of the colour, or "T" for no colour.
void showColorOn(QPushButton *button, const QColor &color)
{
    // Tested first, because an invalid colour that isNoColor does not claim is drawn further down
    // as a black swatch.
    if (isNoColor(color)) {
        button->setIcon(QIcon());
        button->setText(QStringLiteral("T"));
        return;
    }
    QPixmap swatch(40, 12);
    swatch.fill(color.isValid() ? color : QColor(Qt::black));
    // The "T" of an earlier call must go, or it would stand beside the swatch.
    button->setText(QString());
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

QListWidget *selectionList(QWidget *parent, QRect geometry)
{
    auto *list = new QListWidget(parent);
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Empties the list without its slot running. The current item is dropped too, so that no row keeps
// the focus mark while the selection's values differ.
void clearListSelection(QListWidget *list)
{
    const QSignalBlocker blocker(list);
    list->clearSelection();
    list->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
}

// Shows a row by code without the list's slot taking it for a choice of the user; a negative row
// clears the selection.
void selectRow(QListWidget *list, int row)
{
    const QSignalBlocker blocker(list);
    if (row < 0)
        list->clearSelection();
    else
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Goes by the selection and not by the current row, as a list can have a current row with nothing
// selected. Gives -1 when nothing is selected.
int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

CTSpinBox *numberBox(QWidget *parent, int minimum, int maximum, bool handle, const char *suffix,
                     QRect geometry)
{
    auto *box = new CTSpinBox(minimum, maximum, 1, 0, handle, parent);
    box->setSuffix(QLatin1String(suffix));
    box->setCheckInput(true);
    box->setGeometry(geometry);
    return box;
}

QLabel *captionLabel(const char *text, QWidget *buddy, QWidget *parent, QRect geometry)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(geometry);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

} // namespace

// The target must not be null, as it is copied at once, and must outlive the dialog, as OK writes
// to it. The order of the calls matters: the controls are filled before they are connected, so
// that showing the initial values doesn't run the slots, and the preview needs the area that
// buildForm measures.
CTFontStyleDlg::CTFontStyleDlg(QWidget *parent, const char *name, FontAttr *target, FontAttr *,
                               int mode)
    : QDialog(parent), m_target(target), m_copy(std::make_unique<FontAttr>(*target))
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Font Properties"));
    buildForm(mode);
    fillControls();
    connectControls();
    m_changeMask = 0;
    updatePreview();
}

// Defined where the owned types are complete, which the unique_ptr members need in order to delete
// what they hold.
CTFontStyleDlg::~CTFontStyleDlg() = default;

void CTFontStyleDlg::buildForm(int mode)
{
    setFixedSize(430, 402);

    m_familyField = new QLineEdit(this);
    m_familyField->setGeometry(10, 30, 180, 20);
    // The field only mirrors the list, but OK takes the family from it, and an empty text there
    // means that no family is decided. The type field below also uses empty for undecided.
    m_familyField->setReadOnly(true);
    captionLabel("&Font Name", m_familyField, this, QRect(10, 10, 180, 20));
    m_familyList = selectionList(this, QRect(10, 52, 180, 110));
    // Names cut short in the middle run together ("DejaVu Sans Condensed" and "DejaVu Serif
    // Condensed", or one family's foundries): each is shown whole, the list scrolling sideways.
    m_familyList->setTextElideMode(Qt::ElideNone);

    // The minimum of 2 matters beyond the range: setMixed lowers it to 1 and uses that 1 as the
    // mark of an undecided size.
    m_sizeSpin = numberBox(this, 2, 72, true, "pt", QRect(200, 30, 70, 20));
    captionLabel("&Size", m_sizeSpin, this, QRect(200, 10, 70, 20));
    m_sizeList = selectionList(this, QRect(200, 52, 70, 110));
    for (const char *size : fontStyleSizes)
        m_sizeList->addItem(QLatin1String(size));

    m_typeField = new QLineEdit(this);
    m_typeField->setGeometry(280, 30, 140, 20);
    m_typeField->setReadOnly(true);
    captionLabel("&Type", m_typeField, this, QRect(280, 10, 140, 20));
    m_typeList = selectionList(this, QRect(280, 52, 140, 110));
    for (const char *type : fontStyleTypes)
        m_typeList->addItem(QLatin1String(type));

    const auto checkBox = [this](const char *text, QRect geometry) {
        auto *box = new QCheckBox(QString::fromLatin1(text), this);
        box->setGeometry(geometry);
        return box;
    };
    m_underline = checkBox("&Underline", QRect(10, 172, 120, 20));
    m_strikeout = checkBox("Strik&eout", QRect(10, 194, 120, 20));
    m_superscript = checkBox("Su&perscript", QRect(140, 172, 120, 20));
    m_subscript = checkBox("Su&bscript", QRect(140, 194, 120, 20));
    m_smallCaps = checkBox("S&mall Caps", QRect(280, 172, 140, 20));
    m_allCaps = checkBox("&All Caps", QRect(280, 194, 140, 20));

    m_positionSpin = numberBox(this, -99, 99, false, "px", QRect(70, 224, 60, 20));
    m_positionLabel = captionLabel("Pos&ition", m_positionSpin, this, QRect(10, 224, 60, 20));
    m_spacingSpin = numberBox(this, -99, 99, false, "px", QRect(205, 224, 60, 20));
    m_spacingLabel = captionLabel("Spaci&ng", m_spacingSpin, this, QRect(145, 224, 60, 20));

    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName(QStringLiteral("Color"));
    m_colorButton->setGeometry(280, 246, 60, 22);
    captionLabel("Color", m_colorButton, this, QRect(280, 224, 60, 20));
    m_backgroundButton = new QPushButton(this);
    m_backgroundButton->setObjectName(QStringLiteral("BKColor"));
    m_backgroundButton->setGeometry(350, 246, 60, 22);
    captionLabel("BKColor", m_backgroundButton, this, QRect(350, 224, 70, 20));

    captionLabel("Preview", nullptr, this, QRect(10, 254, 100, 20));
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(10, 276, 410, 80);
    // The dialog paints the sample itself, and the frame, a child widget without a filled
    // background, is drawn over it. Taking 2 pixels off each side keeps the sample clear of the
    // border and leaves 406 by 76 at (12, 278), in the dialog's coordinates.
    m_previewArea = frame->geometry().adjusted(2, 2, -2, -2);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(250, 366, 80, 26);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setGeometry(340, 366, 80, 26);
    connect(ok, &QPushButton::clicked, this, &CTFontStyleDlg::slotOKPushButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Disabled controls still show the copy's values, and OK reads them like the others.
    if (mode == 1) {
        for (QWidget *w : std::initializer_list<QWidget *> {
                     m_backgroundButton, m_superscript, m_subscript, m_smallCaps, m_allCaps,
                     m_positionLabel, m_positionSpin, m_spacingLabel, m_spacingSpin})
            w->setEnabled(false);
    }
}

// Finds the family's row: an exact match first, then the first one that differs only in case. An
// empty family gives -1 and leaves the list alone; an unknown one is inserted, so the caller must
// fill the widget from the list only after this call for the row to fit.
qsizetype CTFontStyleDlg::familyRow(QStringList &families, const QString &family)
{
    qsizetype row = families.indexOf(family);
    for (qsizetype i = 0; row < 0 && i < families.size(); ++i) {
        if (families.at(i).compare(family, Qt::CaseInsensitive) == 0)
            row = i;
    }
    if (row >= 0 || family.isEmpty())
        return row;
    // A family that isn't installed gets a row of its own, so that it can be shown as selected.
    // The place is before the first name that doesn't sort lower, which keeps a sorted list
    // sorted: "Foo" goes to row 1 of "Arial", "Times".
    row = 0;
    while (row < families.size() && families.at(row).compare(family, Qt::CaseInsensitive) < 0)
        ++row;
    families.insert(row, family);
    return row;
}

void CTFontStyleDlg::fillFamilyList()
{
    QStringList families = QFontDatabase::families();
    const qsizetype row = familyRow(families, m_copy->family);
    m_familyList->addItems(families);
    selectRow(m_familyList, int(row));
    if (row >= 0)
        m_familyList->scrollToItem(m_familyList->item(int(row)));
}

void CTFontStyleDlg::fillControls()
{
    // 1.
    fillFamilyList();
    // A size that isn't in the list, such as 11, finds no item; the null item has row -1, and
    // selectRow then leaves the list without a selection while the spin box still shows the 11.
    selectRow(m_sizeList,
              m_sizeList->row(
                      m_sizeList->findItems(QString::number(m_copy->pointSize), Qt::MatchExactly)
                              .value(0)));
    // 2.
    m_familyField->setText(m_copy->family);
    m_sizeSpin->setValue(m_copy->pointSize);
    // 3.
    showType(typeIndexOf(*m_copy));
    // 4.
    m_underline->setChecked(m_copy->underline);
    m_strikeout->setChecked(m_copy->strikeOut);
    // Script is 1 for subscript and 2 for superscript, Cap is 1 for all caps and 2 for small caps.
    // The checkbox slots and OK write the same numbers, so these places must agree.
    m_subscript->setChecked(m_copy->Script == 1);
    m_superscript->setChecked(m_copy->Script == 2);
    m_allCaps->setChecked(m_copy->Cap == 1);
    m_smallCaps->setChecked(m_copy->Cap == 2);
    // 5.
    m_positionSpin->setValue(m_copy->DShift != 0 ? -int(m_copy->DShift) : int(m_copy->AShift));
    m_spacingSpin->setValue(m_copy->Compress);
    // 6.
    showColorOn(m_colorButton, m_copy->color);
    showColorOn(m_backgroundButton, m_copy->background);
}

// Sets the row and the field together, as OK looks at the field to learn whether a type is
// decided. With -1 both become empty.
void CTFontStyleDlg::showType(int index)
{
    selectRow(m_typeList, index);
    m_typeField->setText(index >= 0 ? m_typeList->item(index)->text() : QString());
}

void CTFontStyleDlg::connectControls()
{
    connect(m_familyList, &QListWidget::itemSelectionChanged, this,
            &CTFontStyleDlg::slotFontNameListBox);
    connect(m_sizeList, &QListWidget::itemSelectionChanged, this, &CTFontStyleDlg::slotSizeListBox);
    connect(m_typeList, &QListWidget::itemSelectionChanged, this, &CTFontStyleDlg::slotTypeListBox);
    // The boxes are connected by clicked, which setCheckState doesn't emit, so resolvePair can
    // change a box and its partner without running their slots.
    connect(m_underline, &QCheckBox::clicked, this, &CTFontStyleDlg::slotUnderline_CheckBox);
    connect(m_strikeout, &QCheckBox::clicked, this, &CTFontStyleDlg::slotStrikeout_CheckBox);
    connect(m_superscript, &QCheckBox::clicked, this, &CTFontStyleDlg::slotSuperscript_CheckBox);
    connect(m_subscript, &QCheckBox::clicked, this, &CTFontStyleDlg::slotSubscript_CheckBox);
    connect(m_smallCaps, &QCheckBox::clicked, this, &CTFontStyleDlg::slotSmallcaps_CheckBox);
    connect(m_allCaps, &QCheckBox::clicked, this, &CTFontStyleDlg::slotAllcaps_CheckBox);
    connect(m_sizeSpin, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTFontStyleDlg::slotSizeSpinBox);
    connect(m_positionSpin, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTFontStyleDlg::slotPositionSpinBox);
    connect(m_spacingSpin, qOverload<int>(&CTSpinBox::valueChanged), this,
            &CTFontStyleDlg::slotSpacingSpinBox);
    connect(m_colorButton, &QPushButton::clicked, this, &CTFontStyleDlg::slotColorPushButton);
    connect(m_backgroundButton, &QPushButton::clicked, this,
            &CTFontStyleDlg::slotBKColorPushButton);
}

// Each bit in the mask names an attribute whose value differs within the selection. Its control is
// emptied or made undecided, and for size, type, script and caps the copy gets a plain value so
// that the sample has something to show. The change mask ends at 0, so a call after the user has
// begun editing would forget those edits.
void CTFontStyleDlg::setMixed(long mask)
{
    // 1.
    if (mask & BaseAttr::FamilyBit) {
        clearListSelection(m_familyList);
        m_familyField->clear();
    }
    // 2.
    if (mask & BaseAttr::SizeBit) {
        clearListSelection(m_sizeList);
        // Without the blocker the spin box's slot would put the size 1 into the copy.
        const QSignalBlocker blocker(m_sizeSpin);
        m_sizeSpin->setRange(1, 72);
        // Qt shows this text in place of the number when the value is the minimum, so the box
        // looks blank at 1.
        m_sizeSpin->setSpecialValueText(QStringLiteral("  "));
        m_sizeSpin->setValue(1);
        m_copy->pointSize = 12;
        m_copy->Inherited &= quint16(~BaseAttr::SizeBit);
    }
    // 3.
    if (mask & (BaseAttr::ItalicBit | BaseAttr::BoldBit)) {
        clearListSelection(m_typeList);
        m_typeField->clear();
        m_copy->weight = FontAttr::normalWeight;
        m_copy->italic = false;
        m_copy->Inherited &= quint16(~(BaseAttr::BoldBit | BaseAttr::ItalicBit));
    }
    // 4.
    for (QCheckBox *box :
         {m_underline, m_strikeout, m_superscript, m_subscript, m_smallCaps, m_allCaps})
        box->setTristate(true);
    // Script and caps each have two boxes for one value, so both boxes of the pair become
    // undecided together.
    const auto undecided = [](std::initializer_list<QCheckBox *> boxes) {
        for (QCheckBox *box : boxes)
            box->setCheckState(Qt::PartiallyChecked);
    };
    if (mask & BaseAttr::UnderlineBit)
        undecided({m_underline});
    if (mask & BaseAttr::StrikeOutBit)
        undecided({m_strikeout});
    if (mask & BaseAttr::ScriptBit) {
        undecided({m_superscript, m_subscript});
        m_copy->Script = 0;
        m_copy->Inherited &= quint16(~BaseAttr::ScriptBit);
    }
    if (mask & BaseAttr::CapBit) {
        undecided({m_smallCaps, m_allCaps});
        m_copy->Cap = 0;
        m_copy->Inherited &= quint16(~BaseAttr::CapBit);
    }
    // 5.
    if (mask & (BaseAttr::AShiftBit | BaseAttr::DShiftBit)) {
        // 0 is also an ordinary position, so the value alone can't say "undecided"; a flag does.
        // The blocker is needed because the slot would clear that flag. Spacing works the same
        // way.
        const QSignalBlocker blocker(m_positionSpin);
        m_positionSpin->setValue(0);
        m_positionMixed = true;
    }
    if (mask & BaseAttr::CompressBit) {
        const QSignalBlocker blocker(m_spacingSpin);
        m_spacingSpin->setValue(0);
        m_spacingMixed = true;
    }
    // 6.
    updatePreview();
    m_changeMask = 0;
}

// ---------------------------------------------------------------------------------------------
// Controls

void CTFontStyleDlg::slotFontNameListBox()
{
    const int row = selectedRow(m_familyList);
    // The signal also comes when a selection is emptied; the copy then keeps its last value. The
    // other two lists do the same.
    if (row < 0)
        return;
    const QString family = m_familyList->item(row)->text();
    m_familyField->setText(family);
    setOwnValue(*m_copy, &FontAttr::family, family, BaseAttr::FamilyBit);
    m_changeMask |= BaseAttr::FamilyBit;
    updatePreview();
}

void CTFontStyleDlg::slotSizeListBox()
{
    const int row = selectedRow(m_sizeList);
    if (row < 0)
        return;
    // Noted here as well, because the spin box sends no signal when it already holds the chosen
    // size, and its slot would then not run.
    m_changeMask |= BaseAttr::SizeBit;
    // The spin box's own slot takes the size over.
    m_sizeSpin->setValue(m_sizeList->item(row)->text().toInt());
}

// Runs for typed and stepped values and for those passed on from the list. OK reads the size from
// the spin box, not from the list.
void CTFontStyleDlg::slotSizeSpinBox(int value)
{
    setOwnValue(*m_copy, &FontAttr::pointSize, value, BaseAttr::SizeBit);
    m_changeMask |= BaseAttr::SizeBit;
    updatePreview();
}

void CTFontStyleDlg::slotTypeListBox()
{
    const int row = selectedRow(m_typeList);
    if (row < 0)
        return;
    m_typeField->setText(m_typeList->item(row)->text());
    setType(*m_copy, row);
    // Both bits go in even if only one of the two attributes differs from before, since a row
    // decides both.
    m_changeMask |= BaseAttr::ItalicBit | BaseAttr::BoldBit;
    updatePreview();
}

void CTFontStyleDlg::slotUnderline_CheckBox()
{
    resolvePair(m_underline, nullptr);
    setOwnValue(*m_copy, &FontAttr::underline, m_underline->isChecked(), BaseAttr::UnderlineBit);
    m_changeMask |= BaseAttr::UnderlineBit;
    updatePreview();
}

void CTFontStyleDlg::slotStrikeout_CheckBox()
{
    resolvePair(m_strikeout, nullptr);
    setOwnValue(*m_copy, &FontAttr::strikeOut, m_strikeout->isChecked(), BaseAttr::StrikeOutBit);
    m_changeMask |= BaseAttr::StrikeOutBit;
    updatePreview();
}

// Settles a click on a box and, if given, on the box that excludes it; returns whether the clicked
// one is now on. Qt has already advanced the state when the slot runs. With three states it goes
// from unchecked to undecided and then to checked, so after setMixed a click on an unchecked box
// arrives here as undecided and is turned into checked.
bool CTFontStyleDlg::resolvePair(QCheckBox *clicked, QCheckBox *partner)
{
    // A click on an undecided box, or on one that may show undecided, means checked.
    if (clicked->checkState() == Qt::PartiallyChecked)
        clicked->setCheckState(Qt::Checked);
    // Once decided, the box goes back to two states, so that further clicks only switch it on and
    // off.
    clicked->setTristate(false);
    const bool on = clicked->checkState() == Qt::Checked;
    if (partner) {
        // An undecided partner is unchecked even when the click switched its box off: OK writes
        // the pair only if both boxes are decided.
        if (on || partner->checkState() == Qt::PartiallyChecked)
            partner->setCheckState(Qt::Unchecked);
        partner->setTristate(false);
    }
    return on;
}

// Ticking this while subscript is ticked unticks subscript and stores 2; unticking it stores 0,
// for normal text.
void CTFontStyleDlg::slotSuperscript_CheckBox()
{
    const bool on = resolvePair(m_superscript, m_subscript);
    setOwnValue(*m_copy, &FontAttr::Script, on ? 2 : 0, BaseAttr::ScriptBit);
    m_changeMask |= BaseAttr::ScriptBit;
    updatePreview();
}

void CTFontStyleDlg::slotSubscript_CheckBox()
{
    const bool on = resolvePair(m_subscript, m_superscript);
    setOwnValue(*m_copy, &FontAttr::Script, on ? 1 : 0, BaseAttr::ScriptBit);
    m_changeMask |= BaseAttr::ScriptBit;
    updatePreview();
}

void CTFontStyleDlg::slotSmallcaps_CheckBox()
{
    const bool on = resolvePair(m_smallCaps, m_allCaps);
    setOwnValue(*m_copy, &FontAttr::Cap, on ? 2 : 0, BaseAttr::CapBit);
    m_changeMask |= BaseAttr::CapBit;
    updatePreview();
}

void CTFontStyleDlg::slotAllcaps_CheckBox()
{
    const bool on = resolvePair(m_allCaps, m_smallCaps);
    setOwnValue(*m_copy, &FontAttr::Cap, on ? 1 : 0, BaseAttr::CapBit);
    m_changeMask |= BaseAttr::CapBit;
    updatePreview();
}

void CTFontStyleDlg::slotPositionSpinBox(int value)
{
    // Any change of the value decides the position, so OK will write it.
    m_positionMixed = false;
    setShift(*m_copy, value);
    // The mask keeps just the bit for the direction of the last value: after 4 and then -3 it
    // holds DShiftBit and no longer AShiftBit.
    if (value >= 0) {
        m_changeMask |= BaseAttr::AShiftBit;
        m_changeMask &= ~long(BaseAttr::DShiftBit);
    } else {
        m_changeMask |= BaseAttr::DShiftBit;
        m_changeMask &= ~long(BaseAttr::AShiftBit);
    }
    updatePreview();
}

void CTFontStyleDlg::slotSpacingSpinBox(int value)
{
    m_spacingMixed = false;
    setOwnValue(*m_copy, &BaseAttr::Compress, value, BaseAttr::CompressBit);
    m_changeMask |= BaseAttr::CompressBit;
    updatePreview();
}

void CTFontStyleDlg::slotColorPushButton()
{
    QColor color;
    // An invalid result ends the slot before the copy, the button or the mask is touched. The
    // background slot does the same.
    if (!CTColorDialog::getColor(ColorModel::RGB, color, nullptr, false).isValid())
        return;
    setOwnValue(*m_copy, &FontAttr::color, color, BaseAttr::ColorBit);
    showColorOn(m_colorButton, color);
    m_changeMask |= BaseAttr::ColorBit;
    updatePreview();
}

void CTFontStyleDlg::slotBKColorPushButton()
{
    QColor color;
    if (!CTColorDialog::getColor(ColorModel::RGB, color, this, true).isValid())
        return;
    setOwnValue(*m_copy, &FontAttr::background, color, BaseAttr::BackgroundBit);
    showColorOn(m_backgroundButton, color);
    m_changeMask |= BaseAttr::BackgroundBit;
    updatePreview();
}

// Every control is written, except one that still shows a selection's mixed values: the
// target keeps that value, which the mask leaves out anyway.
void CTFontStyleDlg::slotOKPushButton()
{
    // Inherited starts with every bit set, and each value written below clears its own bit. An
    // attribute that stays undecided thus keeps both its old value and its inherited mark.
    FontAttr &t = *m_target;
    // 1.
    t.Inherited = 0xFFFF;
    // 2.
    if (!m_familyField->text().isEmpty())
        setOwnValue(t, &FontAttr::family, m_familyField->text(), BaseAttr::FamilyBit);
    const int size = CTSpinBox::truncated(m_sizeSpin->value());
    // Only the undecided state allows a value below 2. The bit is taken out too, as stepping the
    // spin box up and back down to 1 would have set it.
    if (size < 2)
        m_changeMask &= ~long(BaseAttr::SizeBit);
    else
        setOwnValue(t, &FontAttr::pointSize, size, BaseAttr::SizeBit);
    // An empty field means that setMixed left the type open and no row was chosen since; weight
    // and italic then stay as they are in the target.
    if (!m_typeField->text().isEmpty())
        setType(t, selectedRow(m_typeList));
    const auto decided
            = [](const QCheckBox *box) { return box->checkState() != Qt::PartiallyChecked; };
    const auto checked = [](const QCheckBox *box) { return box->checkState() == Qt::Checked; };
    if (decided(m_underline))
        setOwnValue(t, &FontAttr::underline, checked(m_underline), BaseAttr::UnderlineBit);
    if (decided(m_strikeout))
        setOwnValue(t, &FontAttr::strikeOut, checked(m_strikeout), BaseAttr::StrikeOutBit);
    // The two boxes make one value, so it is written only when both are decided: superscript
    // ticked gives 2, subscript ticked gives 1, neither gives 0.
    if (decided(m_superscript) && decided(m_subscript))
        setOwnValue(t, &FontAttr::Script,
                    checked(m_superscript)         ? 2
                            : checked(m_subscript) ? 1
                                                   : 0,
                    BaseAttr::ScriptBit);
    if (decided(m_smallCaps) && decided(m_allCaps))
        setOwnValue(t, &FontAttr::Cap,
                    checked(m_smallCaps)         ? 2
                            : checked(m_allCaps) ? 1
                                                 : 0,
                    BaseAttr::CapBit);
    if (!m_positionMixed)
        setShift(t, CTSpinBox::truncated(m_positionSpin->value()));
    if (!m_spacingMixed)
        setOwnValue(t, &BaseAttr::Compress, CTSpinBox::truncated(m_spacingSpin->value()),
                    BaseAttr::CompressBit);
    // The buttons hold no value that could be read back, so the colours come from the copy. An
    // untouched one is the colour the target had when the dialog was built.
    setOwnValue(t, &FontAttr::color, m_copy->color, BaseAttr::ColorBit);
    setOwnValue(t, &FontAttr::background, m_copy->background, BaseAttr::BackgroundBit);
    // 3.
    done(int(m_changeMask));
}

// ---------------------------------------------------------------------------------------------
// Preview

void CTFontStyleDlg::updatePreview()
{
    // Builds a new text block for the sample on each change, lays it out and asks for a repaint.
    // The shifts are set to 0, so the sample doesn't show the position, and no value is marked as
    // inherited.
    const QString sampleText = QStringLiteral("AaBbYyZz");
    FontAttr sampleAttr(*m_copy);
    sampleAttr.AShift = 0;
    sampleAttr.DShift = 0;
    sampleAttr.Inherited = 0;
    // A line taller or wider than the box would not be laid out at all and the box would stay
    // empty: such a sample is laid out in a block as much larger as it needs and drawn scaled
    // down to the box.
    const CTRunMetrics metrics(&sampleAttr);
    int sampleWidth = 0;
    for (const QChar c : sampleText)
        sampleWidth += metrics.charWidth(uchar(c.toLatin1()));
    const QSize box = m_previewArea.size();
    const int slack = 4;
    // The fives are the left and right margins set on the paragraph below, and the 5 in the height
    // is its top margin; they must change together, or the scale no longer fits the layout.
    const int neededWidth = 5 + sampleWidth + 5 + slack;
    const int neededHeight = 5 + std::max(metrics.lineSpacing(), metrics.height()) + slack;
    // The tighter of the two directions decides, and 1.0 as the upper limit keeps small samples
    // from being enlarged. With a line height of 143 the needed height is 152, so the scale is 76
    // / 152 = 0.5 if the width allows it, and the block becomes 812 by 152. The lower limit of 1
    // rules out a division by zero.
    m_sampleScale = std::min({1.0, qreal(box.width()) / std::max(neededWidth, 1),
                              qreal(box.height()) / std::max(neededHeight, 1)});
    // Rounded up, so that the block doesn't end up smaller than the scaled box.
    const QSize blockSize(qCeil(box.width() / m_sampleScale), qCeil(box.height() / m_sampleScale));

    // The old block is destroyed before the new one is built; the assignment alone would do it
    // afterwards.
    m_sample.reset();
    m_sample = std::make_unique<CTTextBlock>(
            std::make_unique<CTRectShape>(QRect(QPoint(0, 0), blockSize)),
            static_cast<CTPage *>(nullptr), 0);
    CTTextContainer *text = m_sample->textContainer();
    text->clear();
    text->appendPlainText(sampleText, sampleAttr);
    if (Paragraph *first = text->paragraphs().first()) {
        ParagraphStyle *style = first->style();
        // Starts from the margins the style already has, so the bottom one is kept.
        Margins margins = style->margins() ? *style->margins() : Margins();
        margins.Left = 5;
        margins.Right = 5;
        margins.Top = 5;
        style->setMargins(margins, false);
        style->setAlign(ParagraphStyle::AlignCenter, false);
    }
    m_sample->setWrapState(0, 1);
    // Layout comes after the text, margins and alignment are in place; update() only schedules the
    // painting, which paintEvent does later.
    CTWrapper::instance()->wrap(m_sample.get(), 0, 2);
    update();
}

void CTFontStyleDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!m_sample)
        return;
    QPainter painter(this);
    // The clip is set before the painter is moved and scaled, so it is in the dialog's own
    // coordinates and the sample can't spill over the controls around it.
    painter.setClipRect(m_previewArea);
    // Moving before scaling keeps the offset itself unscaled: at a scale of 0.5 the block's point
    // (100, 40) lands at (12 + 50, 278 + 20) = (62, 298).
    painter.translate(m_previewArea.topLeft());
    painter.scale(m_sampleScale, m_sampleScale);
    m_sample->paint(&painter);
}
