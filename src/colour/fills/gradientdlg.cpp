/*
 * Edits a grid of gradient cells and keeps such fields as named presets in library files. The
 * controls' slots change the working state (the gradient being edited, the angle step, the cell
 * rectangles) and then call repaintField. That method loads the grid from `field`, puts the edited
 * gradient into the selected cell, draws into an off-screen image and stores the result back in
 * `field`, which is what the caller gets. It ends by updating the controls, which can run slots
 * and so repaint again. The preset list and the loaded library share their indexes and have to
 * change together.
 */
#include "colour/fills/gradientdlg.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/widgets/numberinput.h"
#include "colour/fills/gradientdelete.h"
#include "colour/fills/gradientnewdlg.h"
#include "colour/fills/librarystream.h"
#include "colour/pickers/colordialog.h"
#include "geometry/geometryhelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Compared as text in two roles: the entry of the shared library, which can not be written or
// deleted here, and the name of the first preset of a new library, which updateControls keeps from
// being deleted.
const QString gradientDefaultLibrary = QStringLiteral("default");
// Stands at the end of the library list while the edited field belongs to no library. It names no
// file, so updateControls turns off Save and both Delete buttons while it is current.
const QString gradientSeparatorEntry = QStringLiteral("--------");
const QString gradientCustomPreset = QStringLiteral("custom");

constexpr QRect gradientFieldFrame(198, 48, 184, 184);
// The strips have to cover the whole handle, or a moved one would leave traces: column handles
// reach from y 19 to 29 and this strip from 17 to 31; row handles reach from x 168 to 178 and
// theirs from 165 to 179.
constexpr QRect gradientColumnStrip(200, 17, 180, 15);
constexpr QRect gradientRowStrip(165, 50, 15, 180);
constexpr int gradientAngleSteps = 72; // the angle turns in steps of 5 degrees
constexpr double gradientDegreesPerRadian = 57.29577951308232;

// Returns the widget with its own type, so that one expression can create, name and place a
// control and still initialise a typed member. The parent given at construction owns the widget.
template<typename Widget>
Widget *placedGradientControl(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *addGradientButton(QWidget *parent, const char *text, const char *name,
                               const QRect &geometry)
{
    return placedGradientControl(new QPushButton(QString::fromLatin1(text), parent), name,
                                 geometry);
}

QLabel *addGradientLabel(QWidget *parent, const char *text, const char *name, const QRect &geometry)
{
    return placedGradientControl(new QLabel(QString::fromLatin1(text), parent), name, geometry);
}

// Titled frames are decoration: the controls inside are the dialog's own children, so that
// disabling a frame leaves their states to the editor.
QGroupBox *addGradientFrame(QWidget *parent, const char *title, const char *name,
                            const QRect &geometry)
{
    auto *frame = placedGradientControl(new QGroupBox(QString::fromLatin1(title), parent), name,
                                        geometry);
    // The frame is a sibling of the controls it surrounds. Under them it can neither cover them
    // nor take their mouse clicks, whatever the order of creation.
    frame->lower();
    return frame;
}

QSpinBox *addGradientSpinBox(QWidget *parent, const char *name, int minimum, int maximum, int value,
                             const QRect &geometry)
{
    auto *spin = placedGradientControl(new WholeSpinBox(parent), name, geometry);
    // The range comes first, because a value outside the range in force is clamped: a new QSpinBox
    // only goes up to 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

QSlider *addGradientSlider(QWidget *parent, const char *name, Qt::Orientation orientation,
                           int minimum, int maximum, int value, const QRect &geometry)
{
    auto *slider = placedGradientControl(new QSlider(orientation, parent), name, geometry);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

void addGradientSeparator(QWidget *parent, QFrame::Shape shape, const QRect &geometry)
{
    auto *line = placedGradientControl(new QFrame(parent), "NoName", geometry);
    line->setFrameStyle(shape | QFrame::Sunken);
    line->setLineWidth(1);
}

} // namespace

// The order of the steps matters. The start values of the controls are set before the signals are
// connected, so no slot runs on a half-built dialog, and the lists are filled before a given field
// is looked up in them. Nothing of the grid is painted here; that waits for showEvent.
CTGradientDlg::CTGradientDlg(QWidget *parent, bool pick, const CTGradientFieldEdit *initial,
                             const char *name, bool modal)
    : QDialog(parent), m_point(CTGradientFieldEdit::square.center())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // 1. The form and its connections.
    buildForm();
    connectSignals();
    // 2. Start values: cell (0, 0) covers the field square.
    m_rects[0][0] = CTGradientFieldEdit::square;
    // The image takes the dialog's size, so buildForm must have fixed that size already.
    m_buffer = QImage(size(), QImage::Format_RGB32);
    m_buffer.fill(palette().color(QPalette::Window));
    // 3. `field` starts as the default field, 1 x 1 and named "default".
    // 4. Editing libraries only.
    if (!pick) {
        // With nothing to hand back there is no OK. The default role moves from the hidden button
        // to Close, so that Return still has a visible target.
        m_ok->hide();
        m_cancel->setText(QStringLiteral("&Close"));
        m_cancel->setDefault(true);
    }
    // 5. The libraries, with the shared one's presets.
    fillLibraryList();
    // This fills the preset list but loads none of its entries into `field`.
    readLibrary(GradientLibrary::sharedFile());
    // 6. A field handed in is looked for in the libraries.
    if (initial) {
        // locateField compares against the member, so the copy has to come first.
        field = *initial;
        locateField();
    }
}

CTGradientDlg::~CTGradientDlg() = default;

// Creates all controls as direct children at fixed positions in a form of 580 x 440 pixels. No
// layout is involved, so a control that grows or moves needs its neighbours and its frame adjusted
// by hand.
void CTGradientDlg::buildForm()
{
    setWindowTitle(QStringLiteral("Gradient Editor"));
    setFixedSize(580, 440);

    addGradientFrame(this, "Presets", "m_presetsFrame", QRect(10, 5, 145, 95));
    m_save = addGradientButton(this, "&Save", "m_save", QRect(20, 25, 60, 25));
    m_delete = addGradientButton(this, "&Delete", "m_delete", QRect(85, 25, 60, 25));
    m_presets = placedGradientControl(new QComboBox(this), "m_presets", QRect(20, 60, 125, 25));

    addGradientFrame(this, "Preview", "m_previewFrame", QRect(10, 105, 145, 55));
    m_previous = addGradientButton(this, "&Previous", "m_previous", QRect(20, 125, 68, 25));
    m_next = addGradientButton(this, "&Next", "m_next", QRect(92, 125, 53, 25));

    addGradientFrame(this, "Library", "m_libraryFrame", QRect(10, 165, 145, 95));
    m_newLibrary = addGradientButton(this, "N&ew..", "m_newLibrary", QRect(20, 185, 60, 25));
    // The two Delete buttons use different letters, D and L. The mnemonics of this form do not
    // repeat, so a new control needs a letter not yet taken, such as B, F or G.
    m_deleteLibrary = addGradientButton(this, "De&lete", "m_deleteLibrary", QRect(85, 185, 60, 25));
    m_libraries
            = placedGradientControl(new QComboBox(this), "m_libraries", QRect(20, 220, 125, 25));

    m_typeFrame = addGradientFrame(this, "Type", "m_typeFrame", QRect(10, 265, 145, 55));
    m_type = placedGradientControl(new QComboBox(this), "m_type", QRect(20, 285, 125, 25));
    // The position in this list is the value stored in Gradient::Style: 0 linear, 1 radial, 2
    // square. slotComboBox stores the index and updateControls switches on it, so the order can
    // not change alone.
    m_type->addItems(
            {QStringLiteral("Linear"), QStringLiteral("Radial"), QStringLiteral("Square")});

    m_fieldFrame = addGradientFrame(this, "Field", "m_fieldFrame", QRect(10, 325, 145, 105));
    m_columnLabel = addGradientLabel(this, "Col&umn", "m_columnLabel", QRect(20, 343, 70, 22));
    // slotCreateField loops over the cell arrays with the values of these two boxes and checks
    // them no further; the range given here is what bounds the grid.
    m_columnSpin = addGradientSpinBox(this, "m_columnSpin", 1, CTGradientFieldEdit::maxCells, 1,
                                      QRect(95, 343, 50, 22));
    m_rowLabel = addGradientLabel(this, "Ro&w", "m_rowLabel", QRect(20, 370, 70, 22));
    m_rowSpin = addGradientSpinBox(this, "m_rowSpin", 1, CTGradientFieldEdit::maxCells, 1,
                                   QRect(95, 370, 50, 22));
    m_createField
            = addGradientButton(this, "C&reate Field", "m_createField", QRect(20, 398, 125, 25));

    addGradientSeparator(this, QFrame::HLine, QRect(165, 37, 220, 2));
    addGradientSeparator(this, QFrame::VLine, QRect(187, 45, 2, 190));
    m_horizontalSlider = addGradientSlider(this, "m_horizontalSlider", Qt::Horizontal, 0, 99, 50,
                                           QRect(200, 236, 180, 16));
    m_verticalSlider = addGradientSlider(this, "m_verticalSlider", Qt::Vertical, 0, 99, 50,
                                         QRect(386, 50, 16, 180));
    m_offsetLabel = addGradientLabel(this, "Offset", "m_offsetLabel", QRect(383, 236, 45, 16));

    m_positionFrame
            = addGradientFrame(this, "Position", "m_positionFrame", QRect(200, 262, 205, 95));
    const QFont percentFont(QStringLiteral("helvetica"), 14, QFont::Normal);
    m_verticalLabel
            = addGradientLabel(this, "Ver&tical", "m_verticalLabel", QRect(210, 282, 75, 22));
    m_verticalSpin = addGradientSpinBox(this, "m_verticalSpin", 0, 99, 50, QRect(290, 282, 50, 22));
    m_verticalPercent = addGradientLabel(this, "  %", "m_verticalPercent", QRect(345, 282, 40, 22));
    m_verticalPercent->setFont(percentFont);
    addGradientSeparator(this, QFrame::HLine, QRect(210, 312, 185, 2));
    m_horizontalLabel
            = addGradientLabel(this, "Hori&zontal", "m_horizontalLabel", QRect(210, 322, 75, 22));
    m_horizontalSpin
            = addGradientSpinBox(this, "m_horizontalSpin", 0, 99, 50, QRect(290, 322, 50, 22));
    m_horizontalPercent
            = addGradientLabel(this, "  %", "m_horizontalPercent", QRect(345, 322, 40, 22));
    m_horizontalPercent->setFont(percentFont);

    m_optionsFrame = addGradientFrame(this, "Options", "m_optionsFrame", QRect(425, 5, 145, 190));
    m_midPointLabel
            = addGradientLabel(this, "&Mid-point", "m_midPointLabel", QRect(435, 23, 70, 22));
    m_midPointSpin = addGradientSpinBox(this, "m_midPointSpin", 0, 99, 50, QRect(510, 23, 50, 22));
    m_midPointSlider = addGradientSlider(this, "m_midPointSlider", Qt::Horizontal, 1, 100, 50,
                                         QRect(435, 48, 125, 18));
    m_widthLabel = addGradientLabel(this, "W&idth", "m_widthLabel", QRect(435, 75, 70, 22));
    m_widthSpin = addGradientSpinBox(this, "m_widthSpin", 0, 99, 70, QRect(510, 75, 50, 22));
    m_widthSlider = addGradientSlider(this, "m_widthSlider", Qt::Horizontal, 0, 99, 70,
                                      QRect(435, 100, 125, 18));
    m_angleLabel = addGradientLabel(this, "&Angle", "m_angleLabel", QRect(435, 127, 70, 22));
    m_angleSpin = addGradientSpinBox(this, "m_angleSpin", 0, 359, 0, QRect(510, 127, 50, 22));
    // The angle turns in steps of 5: the slider, rounding to its step, follows the angle the user
    // has typed and confirmed, not each digit on the way to it.
    m_angleSpin->setKeyboardTracking(false);
    m_angleSlider = addGradientSlider(this, "m_angleSlider", Qt::Horizontal, 0, gradientAngleSteps,
                                      0, QRect(435, 152, 125, 18));

    m_colorFrame = addGradientFrame(this, "Color", "m_colorFrame", QRect(425, 200, 145, 95));
    m_color1 = addGradientButton(this, "Color &1", "m_color1", QRect(435, 220, 60, 25));
    m_color2 = addGradientButton(this, "Color &2", "m_color2", QRect(500, 220, 60, 25));
    m_reverse = addGradientButton(this, "Re&verse", "m_reverse", QRect(435, 255, 125, 25));

    m_ok = addGradientButton(this, "&OK", "m_ok", QRect(290, 400, 85, 28));
    m_ok->setDefault(true);
    m_cancel = addGradientButton(this, "&Cancel", "m_cancel", QRect(385, 400, 85, 28));
    // The button has no member, so it is connected here and not in connectSignals.
    QPushButton *help = addGradientButton(this, "&Help", "m_help", QRect(480, 400, 85, 28));
    connect(help, &QPushButton::clicked, this, &CTGradientDlg::slotHelp);

    // The buddy makes the letter marked in a label move the focus to its spin box; without one the
    // label would show the ampersand.
    m_columnLabel->setBuddy(m_columnSpin);
    m_rowLabel->setBuddy(m_rowSpin);
    m_midPointLabel->setBuddy(m_midPointSpin);
    m_widthLabel->setBuddy(m_widthSpin);
    m_angleLabel->setBuddy(m_angleSpin);
    m_verticalLabel->setBuddy(m_verticalSpin);
    m_horizontalLabel->setBuddy(m_horizontalSpin);
}

// Slider and spin box of one value are connected both ways. The exchange ends because valueChanged
// is sent only on a real change: slider 30 sets the box to 30, the box sets the slider to 30, and
// nothing more is sent.
void CTGradientDlg::connectSignals()
{
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTGradientDlg::slotCancel);
    connect(m_color1, &QPushButton::clicked, this, &CTGradientDlg::slotColor_1);
    connect(m_color2, &QPushButton::clicked, this, &CTGradientDlg::slotColor_2);
    connect(m_reverse, &QPushButton::clicked, this, &CTGradientDlg::slotReverse);
    connect(m_createField, &QPushButton::clicked, this, &CTGradientDlg::slotCreateField);
    // activated is sent for a choice by the user, not for setCurrentIndex. Code that changes the
    // current entry therefore calls the slot itself when it wants its effect.
    connect(m_type, &QComboBox::activated, this, &CTGradientDlg::slotComboBox);
    connect(m_angleSlider, &QSlider::valueChanged, this, &CTGradientDlg::slotSliderAngle);
    connect(m_angleSpin, &QSpinBox::valueChanged, this, &CTGradientDlg::slotSpinBoxAngle);
    connect(m_widthSlider, &QSlider::valueChanged, this, &CTGradientDlg::slotSliderWidth);
    connect(m_widthSpin, &QSpinBox::valueChanged, this, &CTGradientDlg::slotSpinBoxWidth);
    connect(m_midPointSlider, &QSlider::valueChanged, this, &CTGradientDlg::slotSliderOffset);
    connect(m_midPointSpin, &QSpinBox::valueChanged, this, &CTGradientDlg::slotSpinBoxMidPoint);
    connect(m_horizontalSlider, &QSlider::valueChanged, this, &CTGradientDlg::slotHorOffset);
    connect(m_verticalSlider, &QSlider::valueChanged, this, &CTGradientDlg::slotVerOffset);
    connect(m_horizontalSpin, &QSpinBox::valueChanged, this, &CTGradientDlg::slotSpinBoxHor);
    connect(m_verticalSpin, &QSpinBox::valueChanged, this, &CTGradientDlg::slotSpinBoxVer);
    connect(m_save, &QPushButton::clicked, this, &CTGradientDlg::slotSave);
    connect(m_delete, &QPushButton::clicked, this, &CTGradientDlg::slotDelete);
    connect(m_presets, &QComboBox::activated, this, &CTGradientDlg::slotComboBoxPresets);
    connect(m_previous, &QPushButton::clicked, this, &CTGradientDlg::slotPrevious);
    connect(m_next, &QPushButton::clicked, this, &CTGradientDlg::slotNext);
    connect(m_newLibrary, &QPushButton::clicked, this, &CTGradientDlg::slotSaveLib);
    connect(m_deleteLibrary, &QPushButton::clicked, this, &CTGradientDlg::slotDeleteLib);
    connect(m_libraries, &QComboBox::activated, this, &CTGradientDlg::slotComboLib);
}

// ---- Libraries

bool CTGradientDlg::readLibrary(const QString &path)
{
    // The fields read are added behind those already held, so the names are inserted from the old
    // size on. Each name gets the index of its field, which is what the preset slots rely on.
    const size_t first = m_library.size();
    if (!GradientLibrary::read(path, &m_library))
        return false;
    for (size_t i = first; i < m_library.size(); ++i)
        m_presets->insertItem(int(i), m_library[i]->name());
    return true;
}

// Writes all the fields held, not just the current one. A failure has been shown to the user by
// the time false is returned, so callers only have to restore their state.
bool CTGradientDlg::writeLibrary(const QString &path)
{
    QString why;
    if (GradientLibrary::write(path, m_library, &why))
        return true;
    // Passing both texts to one arg call replaces the markers in a single pass, so a path that
    // itself contains %2 is not filled in again.
    MessageBox::critical(this, QStringLiteral("Error"),
                         QStringLiteral("Can not save the file %1:\n\n%2").arg(path, why));
    return false;
}

void CTGradientDlg::fillLibraryList()
{
    // Must stay at index 0, which readLibraryAt takes for the shared library.
    m_libraries->insertItem(0, gradientDefaultLibrary);
    m_libraries->addItems(GradientLibrary::userLibraries());
}

// Fields and names go together, and with them the flag for the "custom" entry, since that entry is
// removed too. `field` is left alone, so the drawing on screen survives a change of library.
void CTGradientDlg::clearLibrary()
{
    m_library.clear();
    m_presets->clear();
    m_customPreset = false;
}

// Entry 0 is the shared library; the others are files of the per-user folder.
void CTGradientDlg::readLibraryAt(int index)
{
    if (index == 0) {
        readLibrary(GradientLibrary::sharedFile());
        return;
    }
    if (QDir(GradientLibrary::userFolder()).exists())
        readLibrary(GradientLibrary::userFile(m_libraries->itemText(index)));
}

// Saves under the name of the current library entry. The buttons that lead here are off for the
// shared library and the separator. Returns false only after a failed write; without the per-user
// folder nothing is written and the result is true.
bool CTGradientDlg::writeCurrentLibrary()
{
    if (!QDir(GradientLibrary::userFolder()).exists())
        return true;
    if (writeLibrary(GradientLibrary::userFile(m_libraries->currentText())))
        return true;
    showLibraryOnDisk();
    return false;
}

// After a failed write the presets are those the file still holds, not those that were lost.
void CTGradientDlg::showLibraryOnDisk()
{
    // Remembered by name, because clearing empties the list and the indexes may differ after
    // reading. A preset "sky" whose saving has just failed is not in the file: findText gives -1
    // and entry 0 becomes current.
    const QString preset = m_presets->currentText();
    clearLibrary();
    readLibraryAt(m_libraries->currentIndex());
    const int index = m_presets->findText(preset);
    m_presets->setCurrentIndex(index >= 0 ? index : 0);
    repaintField(); // the buttons follow the presets now shown
}

// Looks at the last entry only, since locateField appends the separator there. Removing the
// current entry makes another one current, so callers read the current text beforehand if they
// need it.
void CTGradientDlg::removeTrailingSeparator()
{
    const int last = m_libraries->count() - 1;
    if (last >= 0 && m_libraries->itemText(last) == gradientSeparatorEntry)
        m_libraries->removeItem(last);
}

// Loads one library after another until a preset equals `field`. The matching library stays
// loaded, so list, fields and both current entries agree. With several equal presets the first one
// wins.
void CTGradientDlg::locateField()
{
    for (int i = 0; i < m_libraries->count(); ++i) {
        clearLibrary();
        readLibraryAt(i);
        for (size_t j = 0; j < m_library.size(); ++j) {
            if (*m_library[j] == field) {
                m_presets->setCurrentIndex(int(j));
                m_libraries->setCurrentIndex(i);
                return;
            }
        }
    }
    // The library list keeps the fields of the last library read.
    m_presets->clear();
    m_presets->insertItem(0, gradientCustomPreset);
    // Marks that entry 0 of the preset list does not stand for m_library[0]. Without the flag,
    // choosing "custom" would replace the field handed in with the first field of the library read
    // last.
    m_customPreset = true;
    m_libraries->addItem(gradientSeparatorEntry);
    m_libraries->setCurrentIndex(m_libraries->count() - 1);
}

// Returns true when the name is taken, after telling the user, so a caller only has to ask again.
// The comparison is exact: "Sky" and "sky" are two names.
bool CTGradientDlg::nameInList(const QString &name, int count, QComboBox *box)
{
    for (int i = 0; i < count && i < box->count(); ++i) {
        if (box->itemText(i) == name) {
            MessageBox::information(this, QStringLiteral("Message"),
                                    QStringLiteral("Enter other name, please!"));
            return true;
        }
    }
    return false;
}

// ---- Painting

void CTGradientDlg::paintEvent(QPaintEvent *)
{
    // Only copies the finished image. Uncovering the window therefore costs no gradient drawing,
    // and a change becomes visible only after repaintField has drawn it into the image.
    QPainter painter(this);
    painter.drawImage(0, 0, m_buffer);
}

void CTGradientDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first drawing of the grid. It also fills the cells, rectangles and handles from `field`,
    // which the mouse handlers need before the first click.
    repaintField();
}

// Brings `field`, the working arrays, the image and the controls into agreement. The grid is
// reloaded from `field` at the start, so a rectangle changed only in m_rects would be lost:
// callers store it in `field` first. Edits of the selected cell come in through m_current and
// m_angleStep.
void CTGradientDlg::repaintField()
{
    {
        // The inner block ends this painter before updateControls runs. The slots started there
        // may enter this method again, and an image takes only one active painter at a time.
        QPainter painter(&m_buffer);
        // 1. The frame around the field; the handle strips are drawn anew.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        drawPixelRect(&painter, gradientFieldFrame.x(), gradientFieldFrame.y(),
                      gradientFieldFrame.width(), gradientFieldFrame.height());
        const QColor background = palette().color(QPalette::Window);
        painter.fillRect(gradientColumnStrip, background);
        painter.fillRect(gradientRowStrip, background);
        // 2. The grid from `field`.
        m_columns = field.columns();
        m_rows = field.rows();
        // No slot is connected to these two boxes, so setting them can not start a nested repaint
        // while the painter is open. A size typed but not yet applied with Create Field is
        // replaced here.
        m_columnSpin->setValue(m_columns);
        m_rowSpin->setValue(m_rows);
        for (int c = 0; c < m_columns; ++c) {
            for (int r = 0; r < m_rows; ++r) {
                if (const Gradient *cell = field.cell(c, r))
                    m_cells[c][r] = *cell;
                m_rects[c][r] = field.cellRect(c, r);
            }
        }
        // The selected indexes can outlive their grid, for example when a preset with fewer
        // columns is loaded. This check keeps the edited gradient from being written to a cell
        // outside it.
        const bool selectionInGrid = m_selectedColumn < m_columns && m_selectedRow < m_rows;
        const QRect selected = m_rects[m_selectedColumn][m_selectedRow];
        // 3. The angle from the point: the direction from the point to the cell's centre.
        if (!m_angleFixed && m_anglePending) {
            // Reached only when a point has just been placed and the angle is free. The slots for
            // the angle clear m_anglePending, so that an angle set by hand is not replaced by one
            // taken from the point.
            const int cx = (selected.left() + selected.right()) / 2;
            const int cy = (selected.top() + selected.bottom()) / 2;
            const double d = std::atan2(double(cy - m_point.y()), double(cx - m_point.x()))
                    * gradientDegreesPerRadian;
            // Negative directions are turned by 360 and the division cuts down to whole steps: 47
            // degrees gives step 9, or 45 degrees; -92 becomes 268 and gives step 53, or 265.
            // Exactly 0 takes the second branch and gives step 72, or 360.
            m_angleStep = d > 0 ? int(d / 5) : int((d + 360) / 5);
        }
        // 4. The selected cell takes the gradient being edited.
        if (m_cellSelected && selectionInGrid) {
            Gradient &cell = m_cells[m_selectedColumn][m_selectedRow];
            cell = m_current;
            // The angle is kept apart in m_angleStep, so it is set after the copy, which would
            // overwrite it. The selected cell thus holds a multiple of 5.
            cell.Angle = 5 * m_angleStep;
        }
        // 5.
        drawField(&painter);
        // 6.
        m_anglePending = false;
        // 7.
        if (m_cellSelected && selectionInGrid) {
            // With a black pen this mode inverts the pixels below, so the dots show black on white
            // and white on black. It is drawn after the cells, which would otherwise cover it.
            painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            drawPixelRect(&painter, selected.x(), selected.y(), selected.width(),
                          selected.height());
        }
    }
    update();
    // 8. Setting the controls may run their slots, and with them this repaint once more.
    updateControls();
}

// Draws handles and cells and stores every cell with its rectangle in `field`. After it `field`
// matches the screen, so OK and Save can use it without collecting anything from the working
// arrays.
void CTGradientDlg::drawField(QPainter *painter)
{
    // 1.
    field.setGrid(m_columns, m_rows);
    // 2. The handles sit on the boundaries; a dragged one is drawn last, over the others.
    if (!m_dragging) {
        // One handle per inner boundary: three columns have two, at the right edges of columns 0
        // and 1, and a single column has none. The returned rectangles are kept for the hit test
        // in mousePressEvent.
        m_columnHandleCount = m_columns - 1;
        for (int k = 0; k < m_columnHandleCount; ++k)
            m_columnHandles[k] = drawHandle(painter, m_rects[k][0].right(), true);
        m_rowHandleCount = m_rows - 1;
        for (int k = 0; k < m_rowHandleCount; ++k)
            m_rowHandles[k] = drawHandle(painter, m_rects[0][k].bottom(), false);
    } else {
        // Gets the position back from the stored rectangle. For position 100 it spans 95 to 104,
        // its centre is rounded down to 99, and adding 1 gives 100 again.
        for (int k = 0; k < m_columnHandleCount; ++k)
            drawHandle(painter, m_columnHandles[k].center().x() + 1, true);
        for (int k = 0; k < m_rowHandleCount; ++k)
            drawHandle(painter, m_rowHandles[k].center().y() + 1, false);
        if (m_dragColumn)
            drawHandle(painter, m_columnHandles[m_dragIndex].center().x() + 1, true, true);
        else
            drawHandle(painter, m_rowHandles[m_dragIndex].center().y() + 1, false, true);
    }
    // 3.
    field.setName(m_presets->currentText());
    // 4.
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            const QRect &rect = m_rects[c][r];
            m_cells[c][r].draw(painter, rect, true);
            // A clip left on by drawing one cell would cut off the next ones and the selection
            // frame.
            painter->setClipping(false);
            *field.createCell(c, r) = m_cells[c][r];
            field.setCellRect(rect.left(), rect.top(), rect.right(), rect.bottom(), c, r);
        }
    }
}

// Draws a triangle from two light lines and a dark one, which looks raised; swapped exchanges the
// colours for the handle being dragged. The position is the pixel of the boundary. Returns the
// square of 10 x 10 pixels in which a click takes hold of the handle.
QRect CTGradientDlg::drawHandle(QPainter *painter, int position, bool column, bool swapped)
{
    QPoint tip, blackEnd, whiteEnd;
    QRect rect;
    if (column) {
        tip = QPoint(position, 29);
        blackEnd = QPoint(position + 5, 19);
        whiteEnd = QPoint(position - 5, 19);
        rect = QRect(position - 5, 19, 10, 10);
    } else {
        tip = QPoint(168, position + 5);
        blackEnd = QPoint(178, position);
        whiteEnd = QPoint(168, position - 5);
        rect = QRect(168, position - 5, 10, 10);
    }
    const QPen dark(swapped ? Qt::white : Qt::black, 0);
    const QPen light(swapped ? Qt::black : Qt::white, 0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setPen(light);
    painter->drawLine(blackEnd, whiteEnd);
    painter->drawLine(whiteEnd, tip);
    painter->setPen(dark);
    painter->drawLine(tip, blackEnd);
    return rect;
}

// The area in which the pointer moves the dragged boundary. Outside it the boundary stays where it
// is and is not pulled to the limit.
QRect CTGradientDlg::dragLimits() const
{
    const int k = m_dragIndex;
    if (m_dragColumn) {
        // mouseMoveEvent puts the boundary one pixel beyond the pointer, hence 10 on one side and
        // 12 on the other. With cells from 200 to 289 and 290 to 379 the pointer may go from 210
        // to 367 and the boundary from 211 to 368, which leaves either cell at least 12 pixels
        // wide.
        const int left = m_rects[k][0].left() + 10;
        const int right = m_rects[k + 1][0].right() - 12;
        return QRect(QPoint(left, 10), QPoint(right, 50));
    }
    const int top = m_rects[0][k].top() + 10;
    const int bottom = m_rects[0][k + 1].bottom() - 12;
    return QRect(QPoint(160, top), QPoint(200, bottom));
}

// ---- Enabled states

void CTGradientDlg::setCellControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *> {
                 m_columnLabel, m_columnSpin, m_rowLabel, m_rowSpin, m_createField, m_type,
                 m_color1, m_color2, m_reverse, m_fieldFrame, m_typeFrame, m_colorFrame})
        w->setEnabled(enabled);
}

void CTGradientDlg::setAngleControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *> {m_angleLabel, m_angleSpin, m_angleSlider})
        w->setEnabled(enabled);
}

void CTGradientDlg::setPositionControlsEnabled(bool enabled)
{
    // The frame is listed with its controls because it is not their parent: disabling it alone
    // would leave them active.
    for (QWidget *w : std::initializer_list<QWidget *> {
                 m_offsetLabel, m_horizontalSlider, m_verticalSlider, m_verticalLabel,
                 m_verticalSpin, m_verticalPercent, m_horizontalLabel, m_horizontalSpin,
                 m_horizontalPercent, m_positionFrame})
        w->setEnabled(enabled);
}

// Derives the enabled states from the current library, preset, selection and gradient type. It
// also sets values for some types, and these can run slots that repaint and come back here; the
// inner pass finds the values already set, so the nesting ends.
void CTGradientDlg::updateControls()
{
    const QString library = m_libraries->currentText();
    const bool sharedOrNone
            = library == gradientDefaultLibrary || library == gradientSeparatorEntry;
    // 1. and 2.
    const bool hasPreset = !m_customPreset && m_presets->currentIndex() >= 0
            && size_t(m_presets->currentIndex()) < m_library.size();
    // Deleting needs a writable library and a preset that stands for a loaded field.
    m_delete->setEnabled(!sharedOrNone && hasPreset
                         && m_presets->currentText() != gradientDefaultLibrary);
    m_save->setEnabled(!sharedOrNone);
    m_deleteLibrary->setEnabled(!sharedOrNone);
    // 3.
    const int preset = m_presets->currentIndex();
    m_next->setEnabled(preset >= 0 && preset < m_presets->count() - 1);
    m_previous->setEnabled(preset > 0);
    // 4.
    if (!m_cellSelected) {
        setCellControlsEnabled(false);
        setAngleControlsEnabled(false);
        setPositionControlsEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *> {
                     m_optionsFrame, m_midPointLabel, m_midPointSpin, m_midPointSlider,
                     m_widthLabel, m_widthSpin, m_widthSlider})
            w->setEnabled(false);
        return;
    }
    // 5.
    setCellControlsEnabled(true);
    switch (m_current.Style) {
    case 1:
        // A radial gradient has no direction. The angle is held at 0 and marked as fixed, so that
        // placing a point moves the centre and computes no angle.
        m_angleStep = 0;
        setAngleControlsEnabled(false);
        setPositionControlsEnabled(true);
        m_angleFixed = true;
        break;
    case 0:
        // A linear gradient has no centre to choose, so it goes back to the middle. The four
        // controls follow, and each one that was not at 50 runs its slot.
        m_current.Point = QPoint(50, 50);
        m_horizontalSlider->setValue(50);
        m_verticalSlider->setValue(50);
        m_horizontalSpin->setValue(50);
        m_verticalSpin->setValue(50);
        setAngleControlsEnabled(true);
        // Has to come after the calls above: the sliders' slots set the flag to true, and dragging
        // in the cell would then no longer turn the gradient.
        m_angleFixed = false;
        setPositionControlsEnabled(false);
        break;
    case 2:
        // Squares grow around the centre point too, so it can be placedGradientControl.
        setAngleControlsEnabled(true);
        setPositionControlsEnabled(true);
        break;
    default:
        break;
    }
    for (QWidget *w : std::initializer_list<QWidget *> {m_optionsFrame, m_midPointLabel,
                                                        m_midPointSpin, m_midPointSlider,
                                                        m_widthLabel, m_widthSpin, m_widthSlider})
        w->setEnabled(true);
}

// ---- Mouse

void CTGradientDlg::selectCellAt(const QPoint &p)
{
    m_cellSelected = true;
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            // The search does not stop at the first hit. After a drag two neighbours share the
            // pixels of their boundary, and a click there selects the later column or row.
            if (m_rects[c][r].contains(p)) {
                m_selectedColumn = c;
                m_selectedRow = r;
            }
        }
    }
    // Reached with an old selection beyond the present grid when no cell contains the point; there
    // are no values to show then.
    if (m_selectedColumn >= m_columns || m_selectedRow >= m_rows)
        return;
    // The controls show the cell's values; each runs its own slot when its value changes, and
    // those slots rewrite the gradient being edited, so the values are taken from a copy.
    const Gradient cell = m_cells[m_selectedColumn][m_selectedRow];
    // Gradient and angle step are replaced before any control is touched. The first slot to run
    // repaints, and the repaint writes both into the newly selected cell; the values of the cell
    // selected before would end up there.
    m_current = cell;
    m_angleStep = cell.Angle / 5;
    m_angleSlider->setValue(cell.Angle / 5);
    m_angleSpin->setValue(5 * (cell.Angle / 5));
    m_midPointSpin->setValue(cell.Offset);
    m_midPointSlider->setValue(cell.Offset);
    m_widthSpin->setValue(cell.Width);
    m_widthSlider->setValue(cell.Width);
    // While only one of the two coordinates is set, pointFromSliders joins it with the old value
    // of the other slider. Setting the second from the copy puts that right.
    m_verticalSpin->setValue(cell.Point.y());
    m_verticalSlider->setValue(cell.Point.y());
    m_horizontalSpin->setValue(cell.Point.x());
    m_horizontalSlider->setValue(cell.Point.x());
    // Does not run slotComboBox, which would set the angle of the cell to 0.
    m_type->setCurrentIndex(cell.Style);
}

// A press in the field selects a cell, and one anywhere else gives up the selection. The handles
// lie outside the field, so taking hold of one also deselects; the drag moves boundaries and needs
// no selected cell.
void CTGradientDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // 1.
    if (CTGradientFieldEdit::square.contains(p))
        selectCellAt(p);
    else
        m_cellSelected = false;
    // 2.
    for (int k = 0; k < m_columnHandleCount; ++k) {
        if (m_columnHandles[k].contains(p)) {
            m_dragging = true;
            m_dragColumn = true;
            m_dragIndex = k;
        }
    }
    for (int k = 0; k < m_rowHandleCount; ++k) {
        if (m_rowHandles[k].contains(p)) {
            m_dragging = true;
            m_dragColumn = false;
            m_dragIndex = k;
        }
    }
    // 3.
    repaintField();
}

void CTGradientDlg::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QRect selected = m_rects[m_selectedColumn][m_selectedRow];
    // 1. Dragging in the selected cell places the point, and with it the angle or the centre.
    if (!m_dragging && m_cellSelected && selected.contains(p)) {
        // repaintField takes the direction of a linear gradient from this point.
        m_point = p;
        if (m_current.Style > 0) {
            // The sliders' slots rewrite the centre from both sliders: show a copy.
            const QPoint centre((p.x() - selected.left()) * 100 / selected.width(),
                                (p.y() - selected.top()) * 100 / selected.height());
            // The centre is a percentage of the cell: in a cell starting at 200 and 90 wide, x 245
            // gives 45 * 100 / 90 = 50. Multiplying first keeps the integer division from giving
            // 0. As the point lies inside the cell the result stays between 0 and 99, the range of
            // the sliders.
            m_current.Point = centre;
            m_horizontalSlider->setValue(centre.x());
            m_verticalSlider->setValue(centre.y());
        }
        // Set after the sliders, since every repaint their slots cause clears it again.
        m_anglePending = true;
        m_angleSlider->setValue(m_angleStep);
        m_angleSpin->setValue(5 * m_angleStep);
        m_cellSelected = true;
    }
    // 2. A boundary follows its handle within its limits.
    if (m_dragging && dragLimits().contains(p)) {
        const int k = m_dragIndex;
        if (m_dragColumn) {
            const int x = p.x() + 1;
            m_columnHandles[k] = QRect(x - 5, 19, 10, 10);
            for (int r = 0; r < m_rows; ++r) {
                // Both neighbours get the same coordinate in every row, so the boundary stays one
                // straight line through the grid without a gap.
                m_rects[k][r].setRight(x);
                m_rects[k + 1][r].setLeft(x);
            }
        } else {
            const int y = p.y() + 1;
            m_rowHandles[k] = QRect(168, y - 5, 10, 10);
            for (int c = 0; c < m_columns; ++c) {
                m_rects[c][k].setBottom(y);
                m_rects[c][k + 1].setTop(y);
            }
        }
    }
    // 3.
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            field.setCellRect(m_rects[c][r].left(), m_rects[c][r].top(), m_rects[c][r].right(),
                              m_rects[c][r].bottom(), c, r);
    // Comes after the loop above, because the repaint reads the rectangles back from `field`.
    repaintField();
}

void CTGradientDlg::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_cellSelected && m_rects[m_selectedColumn][m_selectedRow].contains(p))
        m_point = p;
    // With the drag over, the repaint computes the handles from the rectangles again and shows the
    // released one in its normal colours.
    m_dragging = false;
    repaintField();
}

// ---- Editing the selected cell

void CTGradientDlg::chooseColor(QColor Gradient::*which)
{
    // The member pointer selects which of the two colours is read and written, so both buttons
    // share this code.
    QColor color = m_cells[m_selectedColumn][m_selectedRow].*which;
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    // An invalid colour means that none was chosen, and the old one stays. A chosen one goes into
    // m_current as well, which the repaint copies over the cell.
    if (chosen.isValid()) {
        m_current.*which = chosen;
        m_cells[m_selectedColumn][m_selectedRow].*which = chosen;
    }
    repaintField();
}

void CTGradientDlg::slotColor_1() { chooseColor(&Gradient::Color_1); }

void CTGradientDlg::slotColor_2() { chooseColor(&Gradient::Color_2); }

void CTGradientDlg::cellEdited()
{
    // Any slot ending here selects the cell, even when code and not the user changed the control.
    // Methods that want no selection clear the flag after setting their controls.
    m_cellSelected = true;
    repaintField();
}

void CTGradientDlg::slotReverse()
{
    std::swap(m_current.Color_1, m_current.Color_2);
    cellEdited();
}

// A new type starts at angle 0. The angle stays free for the linear type only, where dragging in
// the cell turns the gradient; for the others the same drag places the centre.
void CTGradientDlg::slotComboBox()
{
    m_angleStep = 0;
    m_angleSlider->setValue(0);
    m_angleSpin->setValue(0);
    m_current.Style = m_type->currentIndex();
    m_angleFixed = m_current.Style != 0;
    cellEdited();
}

void CTGradientDlg::slotSliderAngle()
{
    // Without this the repaint could replace the chosen angle with one computed from the last
    // point.
    m_anglePending = false;
    m_angleStep = m_angleSlider->value();
    m_angleSpin->setValue(5 * m_angleStep);
    cellEdited();
}

void CTGradientDlg::slotSpinBoxAngle()
{
    m_anglePending = false;
    // Rounds down to a step: with the slider at 0, typing 47 gives step 9, the slider moves to 9,
    // and its slot writes 45 back into the box.
    m_angleStep = m_angleSpin->value() / 5;
    m_angleSlider->setValue(m_angleStep);
    cellEdited();
}

void CTGradientDlg::slotSliderWidth()
{
    m_anglePending = false;
    m_current.Width = m_widthSlider->value();
    m_widthSpin->setValue(m_current.Width);
    cellEdited();
}

void CTGradientDlg::slotSpinBoxWidth()
{
    m_current.Width = m_widthSpin->value();
    m_widthSlider->setValue(m_current.Width);
    cellEdited();
}

void CTGradientDlg::slotSliderOffset()
{
    m_anglePending = false;
    m_current.Offset = m_midPointSlider->value();
    m_midPointSpin->setValue(m_current.Offset);
    cellEdited();
}

void CTGradientDlg::slotSpinBoxMidPoint()
{
    m_current.Offset = m_midPointSpin->value();
    m_midPointSlider->setValue(m_current.Offset);
    cellEdited();
}

// Shared by both position sliders. The centre is always taken from the two together, so the one
// that has not moved keeps its part; `shows` is the spin box belonging to the slider that has.
void CTGradientDlg::pointFromSliders(QSpinBox *shows, const QSlider *slider)
{
    m_anglePending = true;
    // Keeps the repaint from deriving an angle from a point that was meant as a centre.
    m_angleFixed = true;
    m_current.Point = QPoint(m_horizontalSlider->value(), m_verticalSlider->value());
    shows->setValue(slider->value());
    cellEdited();
}

void CTGradientDlg::slotHorOffset() { pointFromSliders(m_horizontalSpin, m_horizontalSlider); }

void CTGradientDlg::slotVerOffset() { pointFromSliders(m_verticalSpin, m_verticalSlider); }

void CTGradientDlg::slotSpinBoxHor()
{
    m_cellSelected = true;
    m_anglePending = true;
    const QRect cell = m_rects[m_selectedColumn][m_selectedRow];
    // The reverse of the sum in mouseMoveEvent, from percent to pixels: 50 in a cell starting at
    // 200 and 90 wide gives 200 + 45 = 245.
    m_point.setX(cell.left() + m_horizontalSlider->value() * cell.width() / 100);
    m_angleFixed = true;
    // The centre itself is stored by the slider's slot, which runs when this changes the slider.
    m_horizontalSlider->setValue(m_horizontalSpin->value());
    repaintField();
}

void CTGradientDlg::slotSpinBoxVer()
{
    m_cellSelected = true;
    m_anglePending = true;
    const QRect cell = m_rects[m_selectedColumn][m_selectedRow];
    m_point.setY(cell.top() + m_verticalSlider->value() * cell.height() / 100);
    m_angleFixed = true;
    m_verticalSlider->setValue(m_verticalSpin->value());
    repaintField();
}

// Replaces the grid by one of equal cells. Both sizes are read first, because the repaint at the
// end sets the boxes to the size of `field`.
void CTGradientDlg::slotCreateField()
{
    // 1.
    const int columns = m_columnSpin->value();
    const int rows = m_rowSpin->value();
    // 2. and 3. Every cell starts as a copy of the selected one.
    const Gradient model = m_cells[m_selectedColumn][m_selectedRow];
    field.setGrid(columns, rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const QRect rect = CTGradientFieldEdit::evenCellRect(c, r, columns, rows);
            m_cells[c][r] = model;
            m_rects[c][r] = rect;
            *field.createCell(c, r) = model;
            // Array and `field` get the same rectangle: the repaint reloads from `field`, while
            // the point below is computed from the array.
            field.setCellRect(rect.left(), rect.top(), rect.right(), rect.bottom(), c, r);
        }
    }
    m_columns = columns;
    m_rows = rows;
    // A selection the smaller grid no longer holds is given up: its edits would reach no cell.
    if (m_selectedColumn >= columns || m_selectedRow >= rows) {
        m_cellSelected = false;
        m_selectedColumn = 0;
        m_selectedRow = 0;
    }
    // 4.
    const QRect cell = m_rects[m_selectedColumn][m_selectedRow];
    // The pixel position of the centre in the resized cell, so that the stored point fits the new
    // rectangle and not the old one.
    m_point = QPoint(cell.left() + cell.width() * m_current.Point.x() / 100,
                     cell.top() + cell.height() * m_current.Point.y() / 100);
    // 5.
    repaintField();
}

// ---- Presets

void CTGradientDlg::slotComboBoxPresets()
{
    // Is -1 for an empty list; `field` then stays as it is.
    const int index = m_presets->currentIndex();
    // "custom" is the field that was handed in and found in no library: it stays.
    if (!m_customPreset && index >= 0 && size_t(index) < m_library.size()) {
        field = *m_library[size_t(index)];
        m_columnSpin->setValue(field.columns());
        m_rowSpin->setValue(field.rows());
    }
    // Must precede the repaint, which would otherwise write the gradient edited last into a cell
    // of the preset just loaded.
    m_cellSelected = false;
    repaintField();
}

void CTGradientDlg::slotPrevious()
{
    const int index = m_presets->currentIndex();
    if (index > 0) {
        // Sends no activated signal, so the slot is called directly to load the preset.
        m_presets->setCurrentIndex(index - 1);
        slotComboBoxPresets();
    }
    m_cellSelected = false;
    repaintField();
}

void CTGradientDlg::slotNext()
{
    const int index = m_presets->currentIndex();
    if (index >= 0 && index < m_presets->count() - 1) {
        m_presets->setCurrentIndex(index + 1);
        slotComboBoxPresets();
    }
    m_cellSelected = false;
    repaintField();
}

// Adds the field on screen to the current library under a new name. The same prompt comes back
// while the name is taken; cancelling or an empty name ends the loop with nothing added.
void CTGradientDlg::slotSave()
{
    CTGradientNewDlg prompt(this, nullptr);
    prompt.setWindowTitle(QStringLiteral("Save Gradient"));
    while (MessageBox::exec(&prompt) == QDialog::Accepted) {
        const QString name = prompt.text();
        // No name is no answer, as in the Palette Editor.
        if (name.isEmpty())
            break;
        if (nameInList(name, m_presets->count(), m_presets))
            continue;
        auto saved = std::make_unique<CTGradientFieldEdit>(field);
        saved->setName(name);
        // Field and name are both added at the end, so their indexes stay equal.
        m_library.push_back(std::move(saved));
        m_presets->addItem(name);
        m_presets->setCurrentIndex(m_presets->count() - 1);
        break;
    }
    // The field on screen is the preset now current: it takes its name before OK can hand
    // it out, so that the editor finds it again.
    repaintField();
    // If this fails, the presets are read from disk again and the new one disappears from the
    // list.
    writeCurrentLibrary();
}

void CTGradientDlg::slotDelete()
{
    const int index = m_presets->currentIndex();
    // Nothing to delete, nothing to confirm.
    if (m_customPreset || index < 0 || size_t(index) >= m_library.size())
        return;
    CTGradientDelete confirm(nullptr, nullptr);
    confirm.setWindowTitle(QStringLiteral("Delete Gradient"));
    if (MessageBox::exec(&confirm) == QDialog::Accepted) {
        // List and fields lose the same index, so the later entries still match.
        m_library.erase(m_library.begin() + index);
        m_presets->removeItem(index);
        // The entry before the deleted one becomes current: deleting 3 shows 2. After deleting 0
        // it is the entry that moved up to 0.
        m_presets->setCurrentIndex(qMax(0, index - 1));
        writeCurrentLibrary();
    }
    // Loads whatever preset is current now, which after a failed write is one from the file. After
    // a refusal it loads the same preset again, so changes not saved are dropped.
    slotComboBoxPresets();
    repaintField();
}

// ---- Libraries

void CTGradientDlg::slotComboLib()
{
    clearLibrary();
    // Read before the separator is removed, as that can make another entry current. Changing the
    // library loads no preset: the field on screen stays until one is chosen.
    const QString library = m_libraries->currentText();
    if (library == gradientDefaultLibrary) {
        readLibrary(GradientLibrary::sharedFile());
        removeTrailingSeparator();
    } else if (library == gradientSeparatorEntry) {
        removeTrailingSeparator();
        m_libraries->setCurrentIndex(0);
        readLibrary(GradientLibrary::sharedFile());
    } else {
        removeTrailingSeparator();
        if (QDir(GradientLibrary::userFolder()).exists())
            readLibrary(GradientLibrary::userFile(library));
    }
    repaintField();
}

// Makes a library that holds one default field and shows it. The list entry is added before the
// file is written and taken back if writing fails.
void CTGradientDlg::slotSaveLib()
{
    CTGradientNewDlg prompt(this, nullptr);
    prompt.setWindowTitle(QStringLiteral("New Library"));
    prompt.label()->setText(QStringLiteral("Enter a name for a new library"));
    QString name;
    for (;;) {
        // No name is no answer, as in the Palette Editor.
        if (MessageBox::exec(&prompt) != QDialog::Accepted || prompt.text().isEmpty())
            return;
        // Done before the name is added, so that the new library is last in the list and the
        // separator does not end up between real entries.
        removeTrailingSeparator();
        name = prompt.text();
        // A name that would leave the folder is refused as a taken one is.
        if (LibraryStream::unfitLibraryName(name)) {
            MessageBox::information(this, QStringLiteral("Message"),
                                    QStringLiteral("Enter other name, please!"));
            continue;
        }
        if (!nameInList(name, m_libraries->count(), m_libraries))
            break;
    }
    // Taken after the separator has gone, so that it still fits the list when the new entry is
    // withdrawn.
    const int before = m_libraries->currentIndex();
    m_libraries->addItem(name);
    m_libraries->setCurrentIndex(m_libraries->count() - 1);
    if (!QDir(GradientLibrary::userFolder()).exists())
        return;
    clearLibrary();
    // The preset is named "default", which updateControls does not let the user delete, so a
    // library made here keeps at least one.
    m_library.push_back(std::make_unique<CTGradientFieldEdit>());
    m_presets->addItem(gradientDefaultLibrary);
    slotComboBoxPresets();
    if (writeLibrary(GradientLibrary::userFile(name)))
        return;
    // A library that could not be made is not listed: back to the one shown before.
    m_libraries->removeItem(m_libraries->count() - 1);
    m_libraries->setCurrentIndex(std::max(before, 0));
    // The failed attempt has already replaced the loaded presets; this reads those of the earlier
    // library again.
    slotComboLib();
}

void CTGradientDlg::slotDeleteLib()
{
    CTGradientDelete confirm(nullptr, nullptr);
    confirm.setWindowTitle(QStringLiteral("Delete Library"));
    confirm.label()->setText(QStringLiteral("  this library from the list and from disk?"));
    if (MessageBox::exec(&confirm) == QDialog::Accepted) {
        if (QDir(GradientLibrary::userFolder()).exists())
            QFile::remove(GradientLibrary::userFile(m_libraries->currentText()));
        // Only after the file is removed, since its name comes from the current entry. The list
        // then makes a neighbour current.
        m_libraries->removeItem(m_libraries->currentIndex());
    }
    // Loads the library that is current now: the neighbour after a deletion, the same one after a
    // refusal.
    slotComboLib();
    repaintField();
}

void CTGradientDlg::slotHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/gradient_editor.html"));
}

// Takes back nothing on disk: presets and libraries are written or removed at the moment the user
// confirms it, not when the dialog closes.
void CTGradientDlg::slotCancel() { reject(); }
