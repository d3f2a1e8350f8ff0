/*
 * Runs the colour dialog: four spin boxes in the current model are its central state, and the
 * colour and the preview follow them. setSpinValues turns a colour into box values, and
 * updatePreview turns the boxes back into a colour; the cube page calls it whenever its marks
 * change. The static getColor and getPaletteColor build a dialog, run it and hand over the result,
 * while addMarkedColors passes marked swatches to a parent that is a CTPaletteReceiver. Boxes and
 * preview have to exist before the pages are made.
 */
#include "colour/pickers/colordialog.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/widgets/numberinput.h"
#include "colour/pickers/3dcolorviewer.h"
#include "colour/pickers/colorviewer.h"
#include "colour/pickers/hsbviewdlg.h"
#include "colour/pickers/palettereceiver.h"
#include "document/colorvalue.h"
#include "views/bufferedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>

#include <algorithm>

namespace {

const QRect referenceRect(0, 0, 80, 76);

} // namespace

CTColorDialog::CTColorDialog(int model, const QColor &color, QWidget *parent, bool allowTransparent,
                             bool addToList)
    : QDialog(parent), model(model), color(color)
{
    setModal(true);
    // The pages lie below the controls of the right column and the bottom row.
    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(6, 6, 488, 352);

    setFixedSize(500, 400);
    m_buttons = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttons->setGeometry(200, 365, 290, 27);
    setWindowTitle(QStringLiteral("Color Dialog"));

    for (int i = 0; i < 4; ++i) {
        m_spins[i] = new WholeSpinBox(this);
        m_spins[i]->setGeometry(400, 190 + 30 * i, 55, 22);
        m_spins[i]->setRange(0, 255);
        m_labels[i] = new QLabel(this);
        m_labels[i]->setGeometry(370, 190 + 30 * i, 30, 22);
        m_labels[i]->setAlignment(Qt::AlignCenter);
    }
    // The hue range has to be set before setSpinValues, which clamps to the ranges; a hue of 300
    // would otherwise be cut to 255.
    if (model == ColorModel::HSB)
        m_spins[0]->setRange(0, 359);
    m_spins[3]->setRange(0, 100);
    setSpinValues(color);
    m_labels[3]->setText(QStringLiteral("K"));

    auto *reference = new QGroupBox(QStringLiteral("Reference"), this);
    reference->setGeometry(361, 35, 120, 108);
    m_preview = new BufferedWidget(this, referenceRect.size());
    m_preview->setObjectName(QStringLiteral("Widget"));
    m_preview->setGeometry(381, 54, 80, 76);
    if (auto p = previewPainter())
        p->fillRect(referenceRect, color);

    m_viewer = new CTColorViewer(this, "ColorViewer");
    m_tabs->addTab(m_viewer, QStringLiteral("ColorViewer"));
    m_cube = new CT3DColorViewer(this, "3DColorViewer");
    m_tabs->addTab(m_cube, QStringLiteral("3D Color Viewer"));
    m_field = new CTHSBviewDlg(this, "CTHSBviewDlg");
    m_tabs->addTab(m_field, QStringLiteral("Color Selection"));

    // One style serves three widgets. setStyle does not take ownership, so m_style has to outlive
    // them.
    m_style.reset(QStyleFactory::create(QStringLiteral("Windows")));
    m_add = new QPushButton(QStringLiteral("Add Palette"), this);
    m_add->setGeometry(10, 365, 80, 27);
    m_add->setStyle(m_style.get());
    m_models = new QComboBox(this);
    m_models->setObjectName(QStringLiteral("Models"));
    m_models->setGeometry(110, 365, 80, 27);
    m_models->setEditable(false);
    m_models->setStyle(m_style.get());
    m_transparent = new QCheckBox(QStringLiteral("Transparent"), this);
    m_transparent->setGeometry(380, 310, 90, 27);
    m_transparent->setStyle(m_style.get());

    // Checked for a no-colour start even while hidden, so that OK gives no colour back again.
    m_transparent->setChecked(isNoColor(color));
    m_transparent->hide();

    // The order must match the ColorModel numbers, because the activated index goes straight to
    // slotSetModel as a model.
    m_models->addItems({QStringLiteral("RGB"), QStringLiteral("CMY"), QStringLiteral("HSB"),
                        QStringLiteral("CMYK")});
    m_models->setCurrentIndex(model);
    showModelLetters();

    if (model != ColorModel::CMYK)
        showBlackPart(false);

    connect(m_models, &QComboBox::activated, this, &CTColorDialog::slotSetModel);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CTColorDialog::slotChangeTab);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CTColorDialog::slotHelpButton);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_transparent->setVisible(allowTransparent);
    m_add->setEnabled(addToList);
    if (addToList) {
        m_viewer->setFocusPolicy(Qt::ClickFocus); // its Ctrl and Shift keys mark swatches
        connect(m_add, &QPushButton::clicked, this, &CTColorDialog::slotAddToList);
    }
}

// Qt deletes remaining child widgets in the base class destructor, which runs after the members,
// m_style among them, are gone.
CTColorDialog::~CTColorDialog()
{
    // The widgets that share the style go before it.
    delete m_add;
    delete m_models;
    delete m_transparent;
}

// The leading :: picks the free function; without it the name would find this member and recurse
// without end.
void CTColorDialog::colorToValues(int model, const QColor &color, int values[4], int blackPercent)
{
    ::colorToValues(model, color, values, blackPercent);
}

QColor CTColorDialog::valuesToColor(int c0, int c1, int c2, int c3) const
{
    return ::valuesToColor(model, c0, c1, c2, c3);
}

int CTColorDialog::spinValue(int i) const { return m_spins.at(std::size_t(i))->value(); }

QWidget *CTColorDialog::preview() const { return m_preview; }

const QImage &CTColorDialog::previewPicture() const { return m_preview->picture(); }

std::unique_ptr<BufferPainter> CTColorDialog::previewPainter()
{
    return m_preview->buffer().painter();
}

// Converts with the current model, so model has to be set first. The K box's present value goes in
// as the fourth one.
void CTColorDialog::setSpinValues(const QColor &from)
{
    int values[4] = {0, 0, 0, m_spins[3]->value()};
    colorToValues(model, from, values, -1);
    // Recorded before the boxes change, as each change already reaches updatePreview. A box
    // holds what lies outside its range at its end (a grey's hue -1 shows as 0).
    for (std::size_t i = 0; i < m_shownValues.size(); ++i)
        m_shownValues[i] = std::clamp(values[i], m_spins[i]->minimum(), m_spins[i]->maximum());
    m_shownColor = colorFromRgb(from.red(), from.green(), from.blue());
    for (std::size_t i = 0; i < m_spins.size(); ++i)
        m_spins[i]->setValue(m_shownValues[i]);
}

// Makes the boxes' values the dialog's colour. Moving a box away from its shown value and back
// again brings m_shownColor back unchanged.
void CTColorDialog::updatePreview()
{
    const std::array<int, 4> values {spinValue(0), spinValue(1), spinValue(2), spinValue(3)};
    // Values converted from a colour show that colour: converting them back need not give it
    // exactly, so only a changed value makes a new colour.
    color = values == m_shownValues ? m_shownColor
                                    : valuesToColor(values[0], values[1], values[2], values[3]);
    if (auto p = previewPainter())
        p->fillRect(referenceRect, QBrush(color, Qt::SolidPattern));
}

void CTColorDialog::showModelLetters()
{
    for (int i = 0; i < 3; ++i)
        m_labels[i]->setText(componentLetter(model, i));
}

void CTColorDialog::showBlackPart(bool shown)
{
    m_spins[3]->setVisible(shown);
    m_labels[3]->setVisible(shown);
}

// The order matters: the range changes under the old model, then model is set, then letters and
// boxes are filled from it. Leaving HSB with hue 300 cuts box 0 to 255, which signals and makes
// updatePreview store another colour; kept is what brings the right one back.
void CTColorDialog::slotSetModel(int m)
{
    if (m == model)
        return;
    // The switch only changes how the colour is shown; the range changes below already make
    // the pages recompute it from half-converted values.
    const QColor kept = color;
    if (model == ColorModel::CMYK)
        showBlackPart(false);
    if (m == ColorModel::HSB || model == ColorModel::HSB) {
        // Box 0 is the one box whose range depends on the model, so the field page leaves
        // component 0 before that range changes.
        if (m_field->component() == 0)
            m_field->switchComponent(2);
        m_spins[0]->setRange(0, m == ColorModel::HSB ? 359 : 255);
        emit signalrangeChange();
    }
    model = m;
    showModelLetters();
    setSpinValues(kept);
    if (m == ColorModel::CMYK)
        showBlackPart(true);
    // Hidden pages are skipped; the cube page redraws itself in its showEvent.
    if (QWidget *page = m_tabs->currentWidget(); page && page->isVisible()) {
        if (page == m_viewer)
            m_viewer->redraw();
        else if (page == m_cube)
            m_cube->redraw();
        else
            m_field->redraw();
    }
    updatePreview();
}

// The answer tells whether swatches were marked, not whether a receiver took them. With marks and
// another kind of parent it is still true, and the callers then do not fall back to the current
// colour.
bool CTColorDialog::addMarkedColors()
{
    if (m_viewer->marked().isEmpty())
        return false;
    if (auto *receiver = dynamic_cast<CTPaletteReceiver *>(parentWidget())) {
        for (uint index : m_viewer->marked())
            receiver->addColor(model, m_viewer->swatchColor(int(index)));
    }
    return true;
}

void CTColorDialog::slotAddToList()
{
    if (addMarkedColors())
        return;
    if (auto *receiver = dynamic_cast<CTPaletteReceiver *>(parentWidget()))
        receiver->addColor(model, color);
}

// Marks end with the tab change, so slotAddToList afterwards adds the current colour until new
// marks are set.
void CTColorDialog::slotChangeTab()
{
    m_spins[std::size_t(m_field->component())]->setSingleStep(model == ColorModel::HSB ? 10 : 1);
    m_viewer->clearMarked();
}

void CTColorDialog::slotHelpButton()
{
    showHelpPage(QStringLiteral("Using_Palette/selecting_color.html"));
}

// Cancel leaves result default-built, an invalid QColor, and writes it over the color argument
// too. A caller that needs its former colour must keep a copy.
QColor CTColorDialog::getColor(int model, QColor &color, QWidget *parent, bool allowTransparent)
{
    CTColorDialog dialog(model, color, parent, allowTransparent, false);
    QColor result;
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        result = dialog.m_transparent->checkState() != Qt::Unchecked ? noColor() : dialog.color;
    color = result;
    return result;
}

// Never answers null, and the caller owns the cell. It stays default-built after Cancel, and also
// when OK in list mode found marked swatches for addMarkedColors. A model of 120, CMYK with 20
// black, is above HSB and so opens the dialog in CMYK.
Cell *CTColorDialog::getPaletteColor(int model, const QColor &color, QWidget *parent,
                                     bool listMode)
{
    auto cell = std::make_unique<Cell>();
    // A CMYK cell's model is 100 plus its black part.
    CTColorDialog dialog(model > ColorModel::HSB ? ColorModel::CMYK : model, color, parent, false,
                         listMode);
    if (MessageBox::exec(&dialog) == QDialog::Accepted) {
        if (!listMode || !dialog.addMarkedColors())
            *cell = cellFromColor(dialog.model, dialog.color);
    }
    return cell.release();
}
