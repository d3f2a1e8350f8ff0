/*
 * Lets one component be set on a vertical strip and the other two by a point in a square field,
 * with the dialog's spin boxes holding the values. Choosing a radio button first rewires the
 * coupling between slider and spin box, then moves the slider and paints strip and field. A slider
 * movement goes to the spin box and then to stripRefresh(), which updates the field; a point in
 * the field sets the two remaining spin boxes and leaves a cross. The cross is made of inverted
 * pixels in the picture, so m_crossShown must match what is drawn.
 */
#include "colour/pickers/hsbviewdlg.h"

#include "colour/pickers/colordialog.h"
#include "views/rasterop.h"

#include <QButtonGroup>
#include <QImage>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

const QRect componentStrip(QPoint(290, 20), QPoint(309, 275));
constexpr int fieldSide = 256;

} // namespace

CTHSBviewDlg::CTHSBviewDlg(CTColorDialog *dialog, const char *name)
    : BufferedWidget(nullptr, CTColorDialog::pageSize), m_dialog(dialog)
{
    setObjectName(QLatin1String(name));
    m_slider = new CTSlider(componentStrip, this, "C_Slider", Qt::Vertical, CTSlider::FieldStrip);
    m_field = QRect(20, 20, fieldSide, fieldSide);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(this);
        m_radios[i]->setGeometry(350, 160 + 30 * i, 20, 22);
        m_group->addButton(m_radios[i], i);
    }
    m_radios[1]->setChecked(true);
    // The button ids are the component numbers, so the checked id can be used directly.
    m_component = m_group->checkedId();
    couplingOn();
    // Slots run in the order of connection: slotChangeSpin() must set the new slider range before
    // slotChangeSlider() places the slider in it.
    connect(m_group, &QButtonGroup::idClicked, this, &CTHSBviewDlg::slotChangeSpin);
    connect(m_group, &QButtonGroup::idClicked, this, &CTHSBviewDlg::slotChangeSlider);
    connect(dialog->spinBox(3), &QSpinBox::valueChanged, this, &CTHSBviewDlg::slotSetBlackColor);
}

// Scales the percentage to 0 to 255, so 40 gives 102; models other than CMYK get 0.
int CTHSBviewDlg::blackPart255() const
{
    return m_dialog->model == ColorModel::CMYK ? m_dialog->spinValue(3) * 255 / 100 : 0;
}

// Expects m_component to be set and no coupling in force, as both connection handles are
// overwritten.
void CTHSBviewDlg::couplingOn()
{
    QSpinBox *spin = m_dialog->spinBox(m_component);
    const bool hsb = m_dialog->model == ColorModel::HSB;
    m_slider->setRange(0, hsb && m_component == 0 ? 359 : 255);
    if (hsb)
        spin->setSingleStep(10);
    // The slider's top stands for the largest value.
    m_spinToSlider
            = connect(spin, &QSpinBox::valueChanged, this, &CTHSBviewDlg::slotSetSliderValue);
    m_sliderToSpin
            = connect(m_slider, &QSlider::valueChanged, this, &CTHSBviewDlg::slotSetSpinValue);
    m_coupled = true;
}

void CTHSBviewDlg::couplingOff()
{
    m_dialog->spinBox(m_component)->setSingleStep(1);
    disconnect(m_spinToSlider);
    disconnect(m_sliderToSpin);
    m_coupled = false;
}

// Turned round because slider values grow downward: with a maximum of 255 a spin value of 100 puts
// the slider at 155, and slotSetSpinValue() turns 155 back into 100. Setting that equal value
// emits no signal, which ends the exchange.
void CTHSBviewDlg::slotSetSliderValue(int v) { m_slider->setValue(m_slider->maximum() - v); }

void CTHSBviewDlg::slotSetSpinValue(int v)
{
    QSpinBox *spin = m_dialog->spinBox(m_component);
    spin->setValue(spin->maximum() - v);
}

// The old coupling has to go before m_component changes, since couplingOff() uses it to find the
// spin box whose step it resets.
void CTHSBviewDlg::slotChangeSpin(int id)
{
    couplingOff();
    m_component = id;
    couplingOn();
}

// setChecked() doesn't emit idClicked, so both slots are called here in the order a click runs
// them.
void CTHSBviewDlg::switchComponent(int c)
{
    m_radios[std::size_t(c)]->setChecked(true);
    slotChangeSpin(c);
    slotChangeSlider(c);
}

void CTHSBviewDlg::slotChangeSlider(int c)
{
    m_component = c;
    m_slider->setValue(m_slider->maximum() - m_dialog->spinValue(c));
    drawStrip();
    const QImage field = renderField(m_dialog->model == ColorModel::HSB);
    auto p = buffer().painter();
    if (p)
        p->drawImage(m_field.topLeft(), field);
    // The new field has painted over the cross; inverting its pixels later would draw a cross
    // instead of removing one.
    m_crossShown = false;
}

void CTHSBviewDlg::drawStrip()
{
    auto p = buffer().painter();
    if (!p)
        return;
    const bool hsb = m_dialog->model == ColorModel::HSB;
    // Value 255 is at the top. With zero brightness the hue and saturation strips would be black
    // throughout, so these two get 255 there.
    for (int i = 255; i >= 0; --i) {
        int values[3] = {0, 0, 0};
        values[m_component] = i;
        QColor color;
        if (hsb && m_component == 0)
            color = m_dialog->valuesToColor(i * 359 / 255, 255, 255, 0);
        else if (hsb && m_component == 1)
            color = m_dialog->valuesToColor(0, i, 255, 0); // saturation of a full red
        else
            color = m_dialog->valuesToColor(values[0], values[1], values[2], 0);
        p->fillRect(QRect(componentStrip.left(), componentStrip.top() + 255 - i,
                          componentStrip.width(), 1),
                    color);
    }
}

QImage CTHSBviewDlg::renderField(bool hsb) const
{
    QImage image(fieldSide, fieldSide, QImage::Format_RGB32);
    const int v = m_dialog->spinValue(m_component);
    const int k = blackPart255();
    const bool invert = m_dialog->model == ColorModel::CMY || m_dialog->model == ColorModel::CMYK;
    for (int y = 0; y < fieldSide; ++y) {
        // Field y counts upward from the bottom edge.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(fieldSide - 1 - y));
        for (int x = 0; x < fieldSide; ++x) {
            if (hsb) {
                QColor color;
                // The axes have to agree with those in pickInField(), or a click would set a
                // colour other than the one under the pointer.
                switch (m_component) {
                case 0:
                    color = hsvToColor(v, x, y);
                    break;
                case 1:
                    color = hsvToColor(y * 359 / 255, v, x);
                    break;
                default:
                    color = hsvToColor(x * 359 / 255, y, v);
                    break;
                }
                line[x] = color.rgb();
                continue;
            }
            int channel[3] = {0, 0, 0};
            // Black is added and capped at 255 before the inversion, so no channel falls below 0:
            // value 100 with black 102 gives 202, then 53.
            const int own = std::min(v + k, 255);
            const int fromX = std::min(x + k, 255);
            const int fromY = std::min(y + k, 255);
            switch (m_component) {
            case 0:
                channel[0] = own, channel[1] = fromX, channel[2] = fromY;
                break;
            case 1:
                channel[1] = own, channel[2] = fromX, channel[0] = fromY;
                break;
            default:
                channel[2] = own, channel[0] = fromX, channel[1] = fromY;
                break;
            }
            if (invert) {
                for (int &c : channel)
                    c = 255 - c;
            }
            line[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

void CTHSBviewDlg::showEvent(QShowEvent *event)
{
    BufferedWidget::showEvent(event);
    redraw();
}

void CTHSBviewDlg::redraw()
{
    slotChangeSlider(m_component);
    m_crossShown = false;
    m_dialog->updatePreview();
}

void CTHSBviewDlg::sliderChanged(CTSlider *)
{
    // The spin box follows the slider before the field is refreshed from it.
    if (m_coupled)
        slotSetSpinValue(m_slider->value());
    stripRefresh();
}

void CTHSBviewDlg::stripRefresh()
{
    const bool cmy = m_dialog->model == ColorModel::CMY || m_dialog->model == ColorModel::CMYK;
    int v = m_dialog->spinValue(m_component);
    if (cmy)
        v = 255 - v;
    // Matches the channel value of renderField(): 255 - 100 - 102 = 53, with 0 as the floor.
    const int c = std::max(0, v - blackPart255());
    // Must come before the copy below, or inverted pixels would be carried over into the new
    // field.
    removeCross();
    QImage field;
    // In HSB one component affects all three channels, so the field is rendered anew. Elsewhere a
    // component is one channel and replacing its byte is enough; component 1 is shifted by 8,
    // which is green.
    if (m_dialog->model == ColorModel::HSB) {
        field = renderField(true);
    } else {
        field = buffer().image().copy(m_field);
        const int shift = 16 - 8 * m_component; // red, green, blue
        const QRgb mask = QRgb(0xff) << shift;
        for (int y = 0; y < field.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(field.scanLine(y));
            for (int x = 0; x < field.width(); ++x)
                line[x] = (line[x] & ~mask) | (QRgb(c) << shift);
        }
    }
    {
        auto p = buffer().painter();
        if (p)
            p->drawImage(m_field.topLeft(), field);
    }
    m_dialog->updatePreview();
}

void CTHSBviewDlg::slotSetBlackColor()
{
    // Black can change all three channels, so the whole field is rendered; the strip is drawn with
    // black at 0 and can stay.
    const QImage field = renderField(false);
    auto p = buffer().painter();
    if (p)
        p->drawImage(m_field.topLeft(), field);
    m_crossShown = false;
}

// Inverting twice restores the pixels, so removeCross() calls this again with the same point. Code
// that repaints the field in between has to clear m_crossShown.
void CTHSBviewDlg::drawCross(QPoint at)
{
    auto p = buffer().painter();
    if (!p)
        return;
    setRasterOp(p.get(), RasterOp::Invert);
    p->fillRect(QRect(m_field.left(), at.y(), m_field.width(), 1), Qt::white);
    p->fillRect(QRect(at.x(), m_field.top(), 1, m_field.height()), Qt::white);
}

void CTHSBviewDlg::removeCross()
{
    if (m_crossShown)
        drawCross(m_cross);
    m_crossShown = false;
}

// p must lie in the field. Distances count from the left and bottom edges, giving 0 to 255; a hue
// is scaled to 359, so 128 becomes 180. The spin box of the strip's own component is left alone.
void CTHSBviewDlg::pickInField(QPoint p)
{
    removeCross();
    m_cross = p;
    drawCross(m_cross);
    m_crossShown = true;
    const int h = p.x() - m_field.left();
    const int w = m_field.bottom() - p.y();
    const int maxH = m_dialog->model == ColorModel::HSB ? 359 : 255;
    switch (m_component) {
    case 0:
        m_dialog->spinBox(1)->setValue(h);
        m_dialog->spinBox(2)->setValue(w);
        break;
    case 1:
        m_dialog->spinBox(0)->setValue(w * maxH / 255);
        m_dialog->spinBox(2)->setValue(h);
        break;
    default:
        m_dialog->spinBox(0)->setValue(h * maxH / 255);
        m_dialog->spinBox(1)->setValue(w);
        break;
    }
}

void CTHSBviewDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (componentStrip.contains(p)) {
        const int value = m_slider->maximum() * (p.y() - componentStrip.top()) / 255;
        // Setting a slider to the value it already has emits nothing, so the refresh is called
        // directly in that case.
        if (value == m_slider->value())
            stripRefresh();
        else
            m_slider->setValue(value);
    } else if (m_field.contains(p)) {
        pickInField(p);
        m_dialog->updatePreview();
    }
}

void CTHSBviewDlg::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A drag that leaves the field keeps the last cross and values from inside it.
    if (event->buttons() != Qt::NoButton && m_field.contains(p))
        pickInField(p);
}
