/*
 * Asks for the layout of a new document and shows it as a small drawing. The three document types
 * keep their values in a table shared by all dialogs of one run; choosing a type stores the fields
 * of the old one and loads those of the new. Changed fields lead to updatePreview, which copies
 * them into the members that drawPreview reads. OK stores and reads the fields once more and
 * accepts only if they leave room for text. The constructor loads no type, so initDocType has to
 * run before the dialog is used.
 */
#include "app/dialogs/newfiledlg.h"

#include "app/dialogs/preview.h"
#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/widgets/spinbox.h"
#include "document/units.h"
#include "geometry/geometryhelpers.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

#include <array>

namespace {
constexpr int unitMillimetre = 3;
// Also the index of the last entry in the format box: 0 to 29 are formats with a size, 30 stands
// for any other size.
constexpr int customFormat = 30;
constexpr int previewSize = 170;
// Five pixels less than the picture, which leaves room for the thick edge drawn right of and below
// the pages.
constexpr int drawArea = 165;

// A sheet with its upper right corner folded, 10 x 14.
const char *const sheetXpm[] = {
        "10 14 5 1",   "  c None",   ". c #000000", "X c #FFFFFF", "o c #DCDCDC",
        "O c #C0C0C0", ".......   ", ".XXXX.o.  ",  ".XXXX.oO. ",  ".XXXX.ooO.",
        ".XXXX.....",  ".XXXXXXXX.", ".XXXXXXXX.",  ".XXXXXXXX.",  ".XXXXXXXX.",
        ".XXXXXXXX.",  ".XXXXXXXX.", ".XXXXXXXX.",  ".XXXXXXXX.",  "..........",
};
// The picture is drawn three times its size; its square lies at 5, 5, 25 x 25 before scaling.
constexpr int sheetScale = 3;
const QRect sheetSquare(5, 5, 25, 25);

// Sizes are compared as text with two decimals, the precision of the spin boxes, because converted
// millimetres carry more digits.
QString fixed2(double v) { return QString::number(v, 'f', 2); }
// Rounds up, so that a started row or column counts: 5 pages in 2 rows need (5 + 2 - 1) / 2 = 3
// columns. A divisor of 0 or less gives 0.
int ceilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
} // namespace

// ---- remembered values

struct CTNewFileDlg::Remembered
{
    int format = 2;
    int orientation = 0;
    bool doubleSided = false;
    int pageCount = 1;
    double width = 216, height = 279; // millimetres until converted
    double top = 20, bottom = 20, left = 35, right = 30;
    int arrangement = 1;
    bool byRow = true;
    // Once set, the lengths above are in the dialog's unit and no longer in millimetres.
    bool converted = false;
};

// The table is static and so outlives each dialog, which is how a new one starts with the last
// values. The braces fill the fields in their order of declaration and leave the rest at the
// defaults: the second entry is format 2, upright, double sided, 2 pages.
CTNewFileDlg::Remembered *CTNewFileDlg::table()
{
    static Remembered values[3]
            = {{}, {2, 0, true, 2}, {2, 0, false, 4, 216, 279, 20, 20, 35, 30, 2}};
    return values;
}

void CTNewFileDlg::resetRemembered()
{
    // New entries have converted unset, so the next use turns their millimetres into the dialog's
    // unit again.
    Remembered *t = table();
    t[0] = Remembered {};
    t[1] = Remembered {2, 0, true, 2};
    t[2] = Remembered {2, 0, false, 4, 216, 279, 20, 20, 35, 30, 2};
}

// Returns a reference into the table, with lengths in the dialog's unit. A type outside 1 to 3 is
// taken as the nearest of them. The flag keeps a second call from converting the same lengths
// twice.
CTNewFileDlg::Remembered &CTNewFileDlg::remembered(int docType)
{
    Remembered &r = table()[qBound(1, docType, 3) - 1];
    if (!r.converted) {
        const auto to = [this](double mm) { return convertUnit(unitMillimetre, mm, m_unit); };
        r.width = to(r.width);
        r.height = to(r.height);
        r.top = to(r.top);
        r.bottom = to(r.bottom);
        r.left = to(r.left);
        r.right = to(r.right);
        r.converted = true;
    }
    return r;
}

// ---- dialog

CTNewFileDlg::CTNewFileDlg(QWidget *parent) : QDialog(parent)
{
    buildDialog();
    setWindowTitle(QStringLiteral("New Document"));
    // Marks that no type is loaded, so that the first slotSetDocType does not store the still
    // unfilled fields over the remembered values.
    m_docType = -1;
    // Sets suffixes and steps on the spin boxes, so it can only follow buildDialog. It must come
    // before the first load, which converts to this unit.
    setUnit(2);
}

CTNewFileDlg::~CTNewFileDlg()
{
    // The style goes with the members, before the widget stops using it.
    setStyle(nullptr);
}

void CTNewFileDlg::buildDialog()
{
    setObjectName(QStringLiteral(" New Document "));
    // The factory returns null for a style it does not have; the dialog then keeps the
    // application's style.
    m_style.reset(QStyleFactory::create(QStringLiteral("Windows")));
    if (m_style)
        setStyle(m_style.get());
    setFixedSize(680, 310);
    const auto label = [this](const char *text, int x, int y, int w, int h) {
        auto *l = new QLabel(QLatin1String(text), this);
        l->setGeometry(x, y, w, h);
        return l;
    };
    const auto spin = [this](double min, double max, double step, int decimals, QRect r) {
        auto *s = new CTSpinBox(min, max, step, decimals, true, this, "NoName");
        s->setCheckInput(true);
        s->setGeometry(r);
        return s;
    };
    label("Create New", 475, 10, 100, 15);
    m_typeBox = new QComboBox(this);
    m_typeBox->setGeometry(475, 30, 160, 20);
    m_typeBox->addItems(
            {QStringLiteral("Text Document"), QStringLiteral("Book"), QStringLiteral("Newspaper")});
    // activated comes from the user's choice only, so the setCurrentIndex in slotSetDocType does
    // not call the slot again.
    connect(m_typeBox, &QComboBox::activated, this, &CTNewFileDlg::slotSetDocType);
    m_typeBox->installEventFilter(this);
    (new QGroupBox(this))->setGeometry(450, 2, 5, 440);
    const char *buttons[] = {"OK", "Cancel", "Help"};
    QPushButton *pushButtons[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QLatin1String(buttons[i]), this);
        pushButtons[i] = b;
        b->setGeometry(180 + 90 * i, 270, 70, 30);
        // QDialog turns every push button into an auto-default one. Without this, Return would
        // also click a button after keyPressEvent has already handled it.
        b->setAutoDefault(false);
        if (i == 0)
            connect(b, &QPushButton::clicked, this, &CTNewFileDlg::slotOnOK);
        else if (i == 1)
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(b, &QPushButton::clicked, this, &CTNewFileDlg::slotOnHelp);
    }
    label("Paper Size:", 10, 10, 100, 20);
    m_formatBox = new QComboBox(this);
    m_formatBox->setGeometry(100, 10, 100, 25);
    // Entries are added in the order of the format numbers, so the box's index is the format
    // itself.
    for (int i = 0; i <= customFormat; ++i)
        m_formatBox->addItem(pageFormatName(i));
    // Again activated, not currentIndexChanged: slotPageSizeChanged moves the box to the format it
    // has found, and that must not write a size back into the fields.
    connect(m_formatBox, &QComboBox::activated, this, &CTNewFileDlg::slotPageFormatChanged);
    m_formatBox->installEventFilter(this);
    label("Width:", 10, 50, 100, 20);
    label("Height:", 10, 80, 100, 20);
    m_widthBox = spin(1, 1189, 0.01, 2, QRect(100, 50, 100, 25));
    m_heightBox = spin(1, 1189, 0.01, 2, QRect(100, 80, 100, 25));
    // Width and height have a slot of their own because they also decide which format the box
    // shows; margins and counts only redraw the preview.
    for (CTSpinBox *s : {m_widthBox, m_heightBox})
        connect(s, qOverload<double>(&CTSpinBox::valueChanged), this,
                &CTNewFileDlg::slotPageSizeChanged);
    (new QGroupBox(QStringLiteral(" Margins "), this))->setGeometry(230, 10, 200, 150);
    label("Top:", 250, 30, 100, 20)->setObjectName(QStringLiteral("Label Top"));
    label("Bottom:", 250, 60, 100, 20)->setObjectName(QStringLiteral("Label Bottom"));
    m_leftLabel = label("Left:", 250, 90, 100, 20);
    m_leftLabel->setObjectName(QStringLiteral("Label Left"));
    m_rightLabel = label("Right:", 250, 120, 100, 20);
    // The order is top, bottom, left, right, at y 30, 60, 90 and 120 beside their labels.
    // loadValues, storeValues and the readers of the fields rely on these indexes.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = spin(0, 1189, 0.01, 2, QRect(300, 30 + 30 * i, 100, 25));
        connect(m_margins[i], qOverload<double>(&CTSpinBox::valueChanged), this,
                &CTNewFileDlg::slotValueChanged);
    }
    m_doubleSidedBox = new QCheckBox(QStringLiteral("Double sided"), this);
    m_doubleSidedBox->setGeometry(10, 230, 100, 20);
    connect(m_doubleSidedBox, &QCheckBox::stateChanged, this,
            &CTNewFileDlg::slotDoubleSidedChanged);
    label("Count of pages:", 10, 260, 100, 25);
    m_countBox = spin(1, 999, 1, 0, QRect(110, 260, 50, 25));
    connect(m_countBox, qOverload<double>(&CTSpinBox::valueChanged), this,
            &CTNewFileDlg::slotValueChanged);
    m_arrangeGroup = new QGroupBox(QStringLiteral(" Arrange pages "), this);
    m_arrangeGroup->setGeometry(230, 170, 200, 80);
    // All four radio buttons of the dialog have the same parent, and Qt would let only one of them
    // be checked. A button group for each pair keeps the pairs apart.
    m_arrangeButtons = new QButtonGroup(this);
    m_row = new QRadioButton(QStringLiteral("Row"), this);
    m_row->setGeometry(250, 190, 70, 25);
    m_column = new QRadioButton(QStringLiteral("Column"), this);
    m_column->setGeometry(250, 220, 70, 25);
    m_arrangeButtons->addButton(m_row, 0);
    m_arrangeButtons->addButton(m_column, 1);
    connect(m_arrangeButtons, &QButtonGroup::idClicked, this,
            &CTNewFileDlg::slotButGrColRowClicked);
    m_arrangeBox = spin(1, 999, 1, 0, QRect(330, 205, 50, 25));
    connect(m_arrangeBox, qOverload<double>(&CTSpinBox::valueChanged), this,
            &CTNewFileDlg::slotValueChanged);
    auto *previewGroup = new QGroupBox(QStringLiteral(" Preview "), this);
    previewGroup->setGeometry(470, 60, 200, 200);
    m_preview = new CTPreview(previewGroup, "NoName");
    m_preview->setGeometry(20, 20, 170, 170);
    m_showLayout = new QCheckBox(QStringLiteral(" Show Layout "), this);
    m_showLayout->setGeometry(480, 280, 150, 25);
    connect(m_showLayout, &QCheckBox::stateChanged, this, &CTNewFileDlg::slotCheckPreview);
    m_orientationGroup = new QGroupBox(QStringLiteral(" Orientation "), this);
    m_orientationGroup->setGeometry(10, 120, 190, 100);
    m_orientationButtons = new QButtonGroup(this);
    m_portrait = new QRadioButton(QStringLiteral("Portrait"), this);
    m_portrait->setGeometry(100, 145, 90, 25);
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), this);
    m_landscape->setGeometry(100, 175, 90, 25);
    // The ids are the values of m_orientation, 0 upright and 1 on its side, and
    // slotOrientationClicked stores them as they come.
    m_orientationButtons->addButton(m_portrait, 0);
    m_orientationButtons->addButton(m_landscape, 1);
    connect(m_orientationButtons, &QButtonGroup::idClicked, this,
            &CTNewFileDlg::slotOrientationClicked);
    m_orientationPicture = new QLabel(m_orientationGroup);
    const QRect square(sheetSquare.topLeft() * sheetScale, sheetSquare.size() * sheetScale);
    m_orientationPicture->setGeometry(square);
    showOrientation();
    // Tab visits the fields as they are read, left column first, and the buttons last.
    const QList<QWidget *> tabOrder {m_typeBox,      m_formatBox,    m_widthBox,       m_heightBox,
                                     m_portrait,     m_landscape,    m_doubleSidedBox, m_countBox,
                                     m_margins[0],   m_margins[1],   m_margins[2],     m_margins[3],
                                     m_row,          m_column,       m_arrangeBox,     m_showLayout,
                                     pushButtons[0], pushButtons[1], pushButtons[2]};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

// Draws the little sheet for m_orientation, so callers set that first. The painter moves the
// square's corner to the origin and scales by 3: the sheet at 10, 10 lands at 15, 15 of a 75 x 75
// picture.
void CTNewFileDlg::showOrientation()
{
    QPixmap picture(sheetSquare.size() * sheetScale);
    picture.fill(palette().color(QPalette::Window));
    QPainter p(&picture);
    p.translate(-sheetSquare.topLeft() * sheetScale);
    p.scale(sheetScale, sheetScale);
    const QImage sheet(sheetXpm);
    if (m_orientation == 0) {
        p.drawImage(10, 10, sheet);
    } else {
        // A quarter turn takes x, y to -y, x. The 10 x 14 sheet at 12, -20 therefore covers 6 to
        // 20 across and 12 to 22 down, inside the square of 5 to 30.
        p.rotate(90);
        p.drawImage(12, -20, sheet);
    }
    p.end();
    m_orientationPicture->setPixmap(picture);
}

// Changes only suffix and step; the numbers in the fields are not converted.
void CTNewFileDlg::setUnit(int unit)
{
    m_unit = unit;
    for (CTSpinBox *s :
         {m_widthBox, m_heightBox, m_margins[0], m_margins[1], m_margins[2], m_margins[3]}) {
        s->setSuffix(QLatin1Char(' ') + unitAbbreviation(unit));
        s->setStep(unitStep(unit));
    }
}

void CTNewFileDlg::initDocType() { slotSetDocType(0); }

// Takes the index in the type box, one less than the document type. The old type's fields are
// stored before m_docType changes, or they would end up under the new type. Called with the
// current index it stores the fields and loads them back.
void CTNewFileDlg::slotSetDocType(int index)
{
    if (m_docType != -1)
        storeValues(m_docType);
    if (m_typeBox->currentIndex() != index)
        m_typeBox->setCurrentIndex(index);
    m_docType = index + 1;
    m_showLayout->setVisible(m_docType == 3);
    loadValues(m_docType);
    updatePreview();
    update();
}

void CTNewFileDlg::setMarginLabels(bool doubleSided)
{
    m_leftLabel->setText(doubleSided ? QStringLiteral("Inside:") : QStringLiteral("Left:"));
    m_rightLabel->setText(doubleSided ? QStringLiteral("Outside:") : QStringLiteral("Right:"));
}

void CTNewFileDlg::loadValues(int docType)
{
    const Remembered &r = remembered(docType);
    // Holds back slotPageSizeChanged, which would otherwise see a new width beside an old height
    // and switch the format box to another entry.
    m_updating = true;
    const bool newspaper = docType == 3;
    // The radio buttons and the spin box are children of the dialog, not of the group box, so
    // disabling the group alone would not reach them.
    for (QWidget *w :
         std::initializer_list<QWidget *> {m_arrangeGroup, m_row, m_column, m_arrangeBox})
        w->setEnabled(newspaper);
    m_arrangeBox->setValue(newspaper ? r.arrangement : 1);
    m_countBox->setValue(r.pageCount);
    setMarginLabels(r.doubleSided);
    m_formatBox->setCurrentIndex(r.format);
    // The size was stored as it stood in the fields, already turned for landscape, so nothing is
    // swapped here.
    m_widthBox->setValue(r.width);
    m_heightBox->setValue(r.height);
    const double margins[] = {r.top, r.bottom, r.left, r.right};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    m_orientation = r.orientation;
    (r.orientation == 0 ? m_portrait : m_landscape)->setChecked(true);
    showOrientation();
    m_doubleSidedBox->setChecked(r.doubleSided);
    m_updating = false;
    if (newspaper) {
        (r.byRow ? m_row : m_column)->setChecked(true);
        // setChecked does not emit idClicked, so the slot is called by hand.
        slotButGrColRowClicked(r.byRow ? 0 : 1);
    }
}

void CTNewFileDlg::storeValues(int docType)
{
    // remembered() converts on first use, before the fields are written over the result. The
    // values stored are thus in the dialog's unit and marked as such.
    Remembered &r = remembered(docType);
    r.orientation = m_portrait->isChecked() ? 0 : 1;
    r.format = m_formatBox->currentIndex();
    r.width = m_widthBox->value();
    r.height = m_heightBox->value();
    r.top = m_margins[0]->value();
    r.bottom = m_margins[1]->value();
    r.left = m_margins[2]->value();
    r.right = m_margins[3]->value();
    r.doubleSided = m_doubleSidedBox->isChecked();
    r.pageCount = int(m_countBox->value());
    // For the other types the arrangement box is disabled and shows 1, which is not worth
    // remembering.
    if (docType == 3) {
        r.arrangement = int(m_arrangeBox->value());
        r.byRow = m_row->isChecked();
    }
}

void CTNewFileDlg::slotPageFormatChanged(int format)
{
    // The custom entry has no size of its own, so the fields keep theirs.
    if (format == customFormat)
        return;
    m_updating = true;
    const QSize mm = pageFormatSize(format);
    double w = convertUnit(unitMillimetre, mm.width(), m_unit);
    double h = convertUnit(unitMillimetre, mm.height(), m_unit);
    // The swap puts a format of 210 x 297 mm into the fields as 297 by 210 when the page lies on
    // its side.
    if (m_orientation == 1)
        std::swap(w, h);
    m_widthBox->setValue(w);
    m_heightBox->setValue(h);
    m_updating = false;
    updatePreview();
}

// Finds the format that fits the typed size. Landscape is turned back first, because formats are
// compared upright: 297 by 210 is looked up as 210 by 297. The first match wins, and without one
// the box shows the custom entry.
void CTNewFileDlg::slotPageSizeChanged(double)
{
    if (m_updating)
        return;
    updatePreview();
    double w = m_widthBox->value();
    double h = m_heightBox->value();
    if (m_orientation == 1)
        std::swap(w, h);
    int found = customFormat;
    for (int i = 0; i < customFormat; ++i) {
        const QSize mm = pageFormatSize(i);
        if (fixed2(convertUnit(unitMillimetre, mm.width(), m_unit)) == fixed2(w)
            && fixed2(convertUnit(unitMillimetre, mm.height(), m_unit)) == fixed2(h)) {
            found = i;
            break;
        }
    }
    m_formatBox->setCurrentIndex(found);
}

void CTNewFileDlg::slotOrientationClicked(int id)
{
    // A click on the button already checked also arrives here, and swapping again would turn the
    // page back.
    if (id == m_orientation)
        return;
    // Only the sheet turns, its format stays: without the flag the first setValue would start a
    // format search on a size with two equal sides.
    m_updating = true;
    const double w = m_widthBox->value();
    m_widthBox->setValue(m_heightBox->value());
    m_heightBox->setValue(w);
    m_orientation = id;
    m_updating = false;
    updatePreview();
    showOrientation();
    update();
}

void CTNewFileDlg::slotDoubleSidedChanged(int state)
{
    setMarginLabels(state == Qt::Checked);
    updatePreview();
}

void CTNewFileDlg::slotValueChanged(double) { updatePreview(); }

void CTNewFileDlg::slotButGrColRowClicked(int) { updatePreview(); }

void CTNewFileDlg::slotCheckPreview(int) { updatePreview(); }

void CTNewFileDlg::slotOnOK()
{
    // Puts the fields into the table, so the next dialog starts with them. This comes before the
    // check below, so refused values are remembered as well.
    slotSetDocType(m_docType - 1);
    m_orientation = m_portrait->isChecked() ? 0 : 1;
    m_pageFormat = m_formatBox->currentIndex();
    m_width = m_widthBox->value();
    m_height = m_heightBox->value();
    m_top = m_margins[0]->value();
    m_bottom = m_margins[1]->value();
    m_left = m_margins[2]->value();
    m_right = m_margins[3]->value();
    m_doubleSided = m_doubleSidedBox->isChecked();
    // A field holds what is typed until it is left, however far past its range.
    const auto whole = [](double value) { return int(std::clamp(value, -1e9, 1e9)); };
    // Converting a double outside the range of int is undefined, hence the limit of a billion,
    // which an int can hold.
    m_pageCount = whole(m_countBox->value());
    const int arrangement = whole(m_arrangeBox->value());
    // Both get the same number; m_byColumn tells which of them was meant.
    m_rows = m_columns = arrangement;
    m_byColumn = m_column->isChecked();
    // Margins must leave something between them: on a height of 279, top 100 and bottom 179 are
    // refused, bottom 178 passes. After a refusal the dialog stays open with its fields unchanged.
    if (m_top + m_bottom >= m_height || m_left + m_right >= m_width || arrangement == 0
        || m_pageCount == 0 || m_width == 0 || m_height == 0) {
        QApplication::beep();
        MessageBox::critical(this, QStringLiteral("Error"), QStringLiteral("Bad values"));
        return;
    }
    accept();
}

void CTNewFileDlg::slotOnHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/create_new_document.html"));
}

bool CTNewFileDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Under some window managers the open list of a combo box does not get the keyboard: its
    // keys reach the combo box, and Escape and Return went on to cancel or accept the dialog.
    // They belong to the list: Escape closes it, Return chooses its entry.
    auto *combo = qobject_cast<QComboBox *>(watched);
    // A closed list needs no help, and then the keys go their usual way.
    if (!combo || event->type() != QEvent::KeyPress || !combo->view()->isVisible())
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape:
        combo->hidePopup();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Read while the list is still open; it is -1 when no entry is marked.
        const int row = combo->view()->currentIndex().row();
        combo->hidePopup();
        if (row >= 0) {
            combo->setCurrentIndex(row);
            // setCurrentIndex does not emit activated, the signal the slots are connected to, so
            // the choice would go unnoticed without this.
            emit combo->activated(row);
        }
        break;
    }
    default:
        // Arrow keys and letters go to the list itself, so they move its mark.
        QCoreApplication::sendEvent(combo->view(), event);
        break;
    }
    // The key ends here; passed on, it would reach the dialog and close it.
    return true;
}

void CTNewFileDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        slotOnOK();
    QDialog::keyPressEvent(event);
}

void CTNewFileDlg::paintEvent(QPaintEvent *event) { QDialog::paintEvent(event); }

// Reads the fields into the members and works out the grid for drawPreview. It also runs while
// loadValues is still filling the fields, so it has to cope with mixed old and new values;
// slotSetDocType calls it again at the end.
void CTNewFileDlg::updatePreview()
{
    m_width = m_widthBox->value();
    m_height = m_heightBox->value();
    m_top = m_margins[0]->value();
    m_bottom = m_margins[1]->value();
    m_left = m_margins[2]->value();
    m_right = m_margins[3]->value();
    m_doubleSided = m_doubleSidedBox->isChecked();
    // A field holds what is typed until it is left, however far past its range.
    const auto whole = [](double value) { return int(std::clamp(value, -1e9, 1e9)); };
    m_pageCount = whole(m_countBox->value());
    const int arrangement = whole(m_arrangeBox->value());
    m_rows = m_columns = arrangement;
    // Emptied fields would divide by zero below.
    if (arrangement <= 0 || m_pageCount <= 0 || m_width <= 0 || m_height <= 0) {
        m_preview->setPicture(QPixmap());
        return;
    }
    // A text document shows one page and a book two side by side. A newspaper shows one page, or
    // all of them with the layout box checked.
    int pages = 1, rows = 1, columns = 1;
    if (m_docType == 2)
        pages = columns = 2;
    else if (m_docType == 3 && m_showLayout->isChecked())
        pages = m_pageCount;
    m_orientation = m_portrait->isChecked() ? 0 : 1;
    if (m_docType == 3) {
        // The number typed fixes one side of the grid and the page count gives the other: 4 pages
        // in 2 rows make 2 columns.
        if (m_row->isChecked()) {
            rows = arrangement;
            columns = ceilDiv(pages, rows);
        } else {
            columns = arrangement;
            rows = ceilDiv(pages, columns);
        }
        // A single page fills the preview whatever the arrangement says.
        if (pages == 1)
            rows = columns = 1;
    }
    m_preview->setPicture(drawPreview(pages, rows, columns));
}

QPixmap CTNewFileDlg::drawPreview(int pages, int rows, int columns) const
{
    QPixmap picture(previewSize, previewSize);
    picture.fill(palette().color(QPalette::Window));
    double scale;
    // The tighter direction sets the scale. Two pages of 216 x 279 side by side are 432 wide
    // against 279 high, so each gets 165 / 2 = 82 pixels of width. The division is whole, so that
    // the columns fit; beyond 165 columns it gives 0, which the size test below catches.
    if (columns * m_width > rows * m_height)
        scale = double(drawArea / columns) / m_width;
    else
        scale = double(drawArea / rows) / m_height;
    // A field holds what is typed until it is left: a margin may be far past any page.
    const auto scaled = [scale](double value) {
        return int(std::clamp(value * scale, -double(previewSize), double(previewSize)));
    };
    const int pw = scaled(m_width), ph = scaled(m_height);
    const int top = scaled(m_top), bottom = scaled(m_bottom);
    int left = scaled(m_left), right = scaled(m_right);
    // Too many pages for the preview leave each smaller than its own outline: the preview says it
    // has nothing to show rather than stay blank.
    if (pw < 3 || ph < 3)
        return QPixmap();
    // Centres the grid: pages 105 pixels high in one row start at (165 - 105) / 2 = 30.
    const int x0 = (drawArea - pw * columns) / 2, y0 = (drawArea - ph * rows) / 2;
    QPainter p(&picture);
    int page = 0;
    for (int r = 0; r < rows; ++r) {
        // Pages fill the grid row by row, and the last row may stay short: 5 pages in 2 rows of 3
        // leave one cell empty.
        for (int c = 0; c < columns && page < pages; ++c, ++page) {
            // Left holds the inside margin when double sided. The swap comes before drawing, so
            // the first page has the inside margin on its right and the second on its left: in a
            // book they meet in the middle.
            if (m_doubleSided)
                std::swap(left, right);
            const int x = x0 + c * pw, y = y0 + r * ph;
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::white);
            drawPixelRect(&p, x, y, pw, ph);
            // Margins that overlap leave the sheet blank.
            if (left + right <= pw && top + bottom <= ph && top < ph - bottom) {
                const int textWidth = pw - left - right;
                int line = 0, drawn = 0;
                for (int ly = y + top; ly <= y + ph - bottom; ly += 5) {
                    // Lines stand 5 pixels apart and each fifth is left out, which makes
                    // paragraphs of four.
                    if (++line % 5 == 0)
                        continue;
                    // Within a paragraph the first line (k is 0) is indented by a tenth of the
                    // text width, and the last (k is 3) stops half the width short.
                    const int k = drawn++ % 4;
                    const int from = x + left + (k == 0 ? textWidth / 10 : 0);
                    const int to = x + pw - right - (k == 3 ? textWidth / 2 : 0);
                    p.drawLine(from, ly, to, ly);
                }
            }
            p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
            // Pages touch each other, so the thick shadow is drawn only below the last row and
            // right of the last column.
            if (r == rows - 1)
                p.drawLine(x + 2, y + ph + 1, x + pw, y + ph + 1);
            if (c == columns - 1)
                p.drawLine(x + pw + 1, y + 2, x + pw + 1, y + ph + 3);
        }
    }
    return picture;
}
