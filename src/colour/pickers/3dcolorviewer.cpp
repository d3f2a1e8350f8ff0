/*
 * Draws the colour cube into a buffer and keeps its three axis values in step with the dialog's
 * spin boxes. Mouse input sets spin boxes; their valueChanged signals return through axisFromSpin,
 * which updates the axes and calls moveHandles. Handles and box lines are XOR-drawn, so drawing
 * them again from the same points removes them, and redraw clears the buffer first to restart that
 * parity. The flags m_stripRefresh and m_colorReload hold back parts of this round trip while the
 * viewer itself is the source of the change.
 */
#include "colour/pickers/3dcolorviewer.h"

#include "colour/pickers/colordialog.h"
#include "views/rasterop.h"

#include <QMouseEvent>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// The common start of the three axes. Pixel truncation puts red 1 and 2 here as well as 0, while
// green 1 already lies at x 139.
const QPoint cubeOrigin(140, 160);
// The brightness strip, one row per value.
const QRect brightnessStrip(QPoint(265, 25), QPoint(284, 280));
// Presses here pick a colour off a face of the cube.
const QRect cubeFaceArea(QPoint(26, 32), QPoint(253, 287));

// The slanted axes run two pixels across for one down. Dividing by this puts a handle value / 2
// pixels from the origin, the same scale as the upright blue axis.
const double cubeSqrt5 = std::sqrt(5.0);

QPen cubePen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    // Both ends drawn, as the old thin lines were.
    return QPen(color, 0, style, Qt::SquareCap, Qt::MiterJoin);
}

void cubeLine(QPainter *p, int x1, int y1, int x2, int y2) { p->drawLine(x1, y1, x2, y2); }

} // namespace

CT3DColorViewer::CT3DColorViewer(CTColorDialog *dialog, const char *name)
    : BufferedWidget(nullptr, CTColorDialog::pageSize), m_dialog(dialog)
{
    setObjectName(QLatin1String(name));
    const QColor &c = dialog->color;
    m_r = cmyModel() ? 255 - c.red() : c.red();
    m_g = cmyModel() ? 255 - c.green() : c.green();
    m_b = cmyModel() ? 255 - c.blue() : c.blue();
    m_redPoint = redPointFor(m_r);
    m_greenPoint = greenPointFor(m_g);
    m_bluePoint = bluePointFor(m_b);
    computeHitSquares();
    m_slider = new CTSlider(brightnessStrip, this, "Color_Slider", Qt::Vertical,
                            CTSlider::CubeBrightness);
    // The boxes are bound by position, not by meaning: in HSB the box behind RedColorChanged holds
    // the hue, and axisFromSpin allows for that.
    connect(dialog->spinBox(0), &QSpinBox::valueChanged, this, &CT3DColorViewer::RedColorChanged);
    connect(dialog->spinBox(1), &QSpinBox::valueChanged, this, &CT3DColorViewer::GreenColorChanged);
    connect(dialog->spinBox(2), &QSpinBox::valueChanged, this, &CT3DColorViewer::BlueColorChanged);
    connect(dialog->spinBox(3), &QSpinBox::valueChanged, this, &CT3DColorViewer::setBlackPart);
}

QPoint CT3DColorViewer::redPointFor(int r)
{
    return QPoint(int(r / cubeSqrt5 + 140), int(r / (2 * cubeSqrt5) + 160));
}

QPoint CT3DColorViewer::greenPointFor(int g)
{
    return QPoint(int(140 - g / cubeSqrt5), int(g / (2 * cubeSqrt5) + 160));
}

QPoint CT3DColorViewer::bluePointFor(int b) { return QPoint(140, 160 - b / 2); }

bool CT3DColorViewer::cmyModel() const
{
    return m_dialog->model == ColorModel::CMY || m_dialog->model == ColorModel::CMYK;
}

int CT3DColorViewer::blackPart255() const { return m_dialog->spinValue(3) * 255 / 100; }

void CT3DColorViewer::computeHitSquares()
{
    m_redHit = QRect(m_redPoint.x() - 4, m_redPoint.y() - 4, 8, 8);
    m_greenHit = QRect(m_greenPoint.x() - 4, m_greenPoint.y() - 4, 8, 8);
    m_blueHit = QRect(m_bluePoint.x() - 4, m_bluePoint.y() - 4, 8, 8);
}

void CT3DColorViewer::showEvent(QShowEvent *event)
{
    BufferedWidget::showEvent(event);
    redraw();
}

// The fill wipes earlier XOR marks. The three toggles then draw the box lines three times, which
// leaves them visible; an even number would cancel them. The inner scopes end one painter before
// the next step opens its own on the buffer.
void CT3DColorViewer::redraw()
{
    {
        auto p = buffer().painter();
        if (!p)
            return;
        p->fillRect(QRect(QPoint(0, 0), buffer().size()), palette().color(backgroundRole()));
    }
    drawBrightnessStrip();
    {
        auto p = buffer().painter();
        drawCube(p.get());
    }
    toggleMarks(m_redPoint);
    toggleMarks(m_greenPoint);
    toggleMarks(m_bluePoint);
    m_dialog->updatePreview();
}

// A face is shaded by two sets of parallel lines, one for each of its components. Copy replaces
// the background, then OR adds the second component: blue 100 crossed by red 60 becomes (60, 0,
// 100). The component that stays 0 is how mousePressEvent tells the faces apart. The offset s
// drops one pixel for two across, the slope of the axes.
void CT3DColorViewer::drawCube(QPainter *p)
{
    setRasterOp(p, RasterOp::Copy);
    for (int i = 1; i <= 128; ++i) {
        p->setPen(cubePen(QColor(0, 0, 2 * i - 2)));
        cubeLine(p, 140, 160 - i, 254, 217 - i);
        cubeLine(p, 140, 160 - i, 26, 217 - i);
    }
    for (int i = 1; i <= 113; ++i) {
        const int s = (i + 1) / 2;
        p->setPen(cubePen(QColor(26 + 2 * i, 0, 0)));
        cubeLine(p, 140 + i, 160 + s, 26 + i, 217 + s);
    }
    // The faces with green and the red face are added to what lies below.
    setRasterOp(p, RasterOp::Or);
    for (int i = 1; i <= 114; ++i) {
        const int s = (i + 1) / 2;
        p->setPen(cubePen(QColor(0, 26 + 2 * i, 0)));
        cubeLine(p, 140 - i, 160 + s, 254 - i, 217 + s);
        cubeLine(p, 140 - i, 160 + s, 140 - i, 31 + s);
        p->setPen(cubePen(QColor(26 + 2 * i, 0, 0)));
        cubeLine(p, 140 + i, 160 + s, 140 + i, 31 + s);
    }
    setRasterOp(p, RasterOp::Copy);
    p->setPen(cubePen(Qt::white));
    cubeLine(p, 140, 160, 140, 32);
    cubeLine(p, 140, 160, 26, 217);
    cubeLine(p, 140, 160, 254, 217);
    if (cmyModel()) {
        // The complement: the axes read cyan, magenta and yellow.
        setRasterOp(p, RasterOp::Invert);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        const QPolygon hexagon({QPoint(140, 31), QPoint(254, 88), QPoint(254, 217),
                                QPoint(140, 274), QPoint(26, 217), QPoint(26, 89)});
        p->drawPolygon(hexagon);
        setRasterOp(p, RasterOp::Copy);
    }
}

// A mark is visible after an odd number of calls. Removing it needs the same three points as
// drawing it, since the lines depend on all of them.
void CT3DColorViewer::toggleMarks(QPoint at)
{
    {
        auto p = buffer().painter();
        if (!p)
            return;
        setRasterOp(p.get(), RasterOp::Xor);
        p->setBrush(Qt::NoBrush);
        const QPoint red = m_redPoint;
        const QPoint green = m_greenPoint;
        const QPoint blue = m_bluePoint;
        // The corners are sums of axis offsets, so the origin comes off once for two points and
        // twice for three, hence the 320 below.
        const QPoint redGreen(red.x() + green.x() - 140, red.y() + green.y() - 160);
        const QPoint redBlue(red.x(), blue.y() + (red.x() - 140) / 2);
        const QPoint greenBlue(green.x(), blue.y() + (140 - green.x()) / 2);
        const bool anyAtOrigin = red == cubeOrigin || green == cubeOrigin || blue == cubeOrigin;
        if (!anyAtOrigin) {
            const QPoint colorCorner(redGreen.x(), red.y() + green.y() + blue.y() - 320);
            p->setPen(cubePen(Qt::white, Qt::DashLine));
            p->drawLine(redGreen, colorCorner);
            p->drawLine(colorCorner, redBlue);
            p->drawLine(colorCorner, greenBlue);
        }
        p->fillRect(QRect(at.x() - 4, at.y() - 4, 8, 8), Qt::white);
        // Makes a call toggle the origin square once whenever some handle stands there. Otherwise
        // two handles at the origin would toggle it twice and make it vanish.
        if (at != cubeOrigin && anyAtOrigin)
            p->fillRect(QRect(136, 156, 8, 8), Qt::white);
        p->setPen(cubePen(Qt::white));
        p->drawLine(blue, redBlue);
        p->drawLine(red, redBlue);
        p->drawLine(blue, greenBlue);
        p->drawLine(green, greenBlue);
        p->drawLine(red, redGreen);
        p->drawLine(green, redGreen);
    }
    m_dialog->updatePreview();
}

// Handles move one at a time, and each is erased at its old point before the new one is set.
// Setting the three points together would leave stale lines in the buffer.
void CT3DColorViewer::moveHandles()
{
    toggleMarks(m_redPoint);
    m_redPoint = redPointFor(m_r);
    toggleMarks(m_redPoint);
    toggleMarks(m_greenPoint);
    m_greenPoint = greenPointFor(m_g);
    toggleMarks(m_greenPoint);
    toggleMarks(m_bluePoint);
    m_bluePoint = bluePointFor(m_b);
    toggleMarks(m_bluePoint);
    computeHitSquares();
    if (m_stripRefresh)
        drawBrightnessStrip();
}

// Takes the proportions of the axes to the strongest one and shows them from brightest to black.
// Axes 100, 50, 0 give ratios 1, 0.5, 0, a marker value of 155 and a top row of (255, 127, 0).
// Black has no proportions, so ratios of 1 give a grey ramp.
void CT3DColorViewer::drawBrightnessStrip()
{
    const int m = std::max({m_r, m_g, m_b});
    if (m == 0) {
        m_ratioR = m_ratioG = m_ratioB = 1;
    } else {
        m_ratioR = float(m_r) / float(m);
        m_ratioG = float(m_g) / float(m);
        m_ratioB = float(m_b) / float(m);
    }
    m_slider->setValue(255 - m);
    auto p = buffer().painter();
    if (!p)
        return;
    setRasterOp(p.get(), cmyModel() ? RasterOp::NotCopy : RasterOp::Copy);
    for (int i = 0; i < 256; ++i) {
        const float v = float(255 - i);
        const QColor color(int(v * m_ratioR), int(v * m_ratioG), int(v * m_ratioB));
        p->fillRect(QRect(brightnessStrip.left(), brightnessStrip.top() + i,
                          brightnessStrip.width(), 1),
                    color);
    }
}

void CT3DColorViewer::sliderChanged(CTSlider *) { brightnessChange(); }

// With m_stripRefresh off, moveHandles leaves ratios and marker alone. At brightness 0 the axes
// are all 0, and recomputing would reset the ratios to 1, so brightening again would give grey
// instead of the former hue.
void CT3DColorViewer::brightnessChange()
{
    const float v = float(255 - m_slider->value());
    const int r = int(v * m_ratioR);
    const int g = int(v * m_ratioG);
    const int b = int(v * m_ratioB);
    m_stripRefresh = false;
    setAxisValues(r, g, b);
    m_stripRefresh = true;
}

// The values are worked out before the first box is set, since a changed box leads to
// updatePreview, which overwrites the dialog's colour. In CMYK the black part comes off: with K
// 20, axis 200 goes to its box as 149, and axisFromSpin adds the 51 back.
void CT3DColorViewer::pushToDialog(int r, int g, int b)
{
    if (m_dialog->model == ColorModel::CMYK) {
        m_dialog->color = QColor(255 - r, 255 - g, 255 - b);
        const int k = blackPart255();
        // A spin box holds a negative component at 0.
        m_dialog->spinBox(0)->setValue(r - k);
        m_dialog->spinBox(1)->setValue(g - k);
        m_dialog->spinBox(2)->setValue(b - k);
    } else if (m_dialog->model == ColorModel::HSB) {
        m_dialog->color = QColor(r, g, b);
        int values[4] = {0, 0, 0, 0};
        CTColorDialog::colorToValues(ColorModel::HSB, m_dialog->color, values, -1);
        for (int i = 0; i < 3; ++i)
            m_dialog->spinBox(i)->setValue(values[i]);
    }
}

void CT3DColorViewer::setAxisValues(int r, int g, int b)
{
    if (m_dialog->model == ColorModel::HSB || m_dialog->model == ColorModel::CMYK) {
        pushToDialog(r, g, b);
    } else {
        m_dialog->spinBox(0)->setValue(r);
        m_dialog->spinBox(1)->setValue(g);
        m_dialog->spinBox(2)->setValue(b);
    }
}

void CT3DColorViewer::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Several flags can be set at once, as at black, where the three handles share the origin;
    // mouseMoveEvent then narrows them to one.
    m_dragRed = m_redHit.contains(p);
    m_dragGreen = m_greenHit.contains(p);
    m_dragBlue = m_blueHit.contains(p);
    if (m_dragRed || m_dragGreen || m_dragBlue)
        m_lastPointer = p;

    // The pixel's zero component names the face, and its blue is used as it is on the upright
    // faces. Red and green come from the pointer instead, as their shades start at 28: 50 pixels
    // left of the blue axis the green shade is 126 but the axis value 111.
    if (!m_dragRed && !m_dragGreen && !m_dragBlue && cubeFaceArea.contains(p)
        && buffer().image().rect().contains(p)) {
        const QColor pixel = buffer().image().pixelColor(p);
        int r = pixel.red();
        int g = pixel.green();
        int b = pixel.blue();
        if (cmyModel()) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        const int dx = p.x() - cubeOrigin.x();
        const int dy = p.y() - cubeOrigin.y();
        if (r == 0) {
            g = std::min(255, int(std::fabs(dx * cubeSqrt5)));
        } else if (g == 0) {
            r = std::min(255, int(std::fabs(dx * cubeSqrt5)));
        } else if (b == 0) {
            // The exact inverse of the projection of the bottom face.
            r = std::clamp(int(cubeSqrt5 * (dx + 2 * dy) / 2), 0, 255);
            // For dx 20 and dy 40 the pair gives red 111 and green 67.
            g = std::clamp(int(cubeSqrt5 * (2 * dy - dx) / 2), 0, 255);
        }
        // A pixel of no face (an axis, a handle, a box line) changes nothing.
        if (r == 0 || g == 0 || b == 0) {
            setAxisValues(r, g, b);
        }
        drawBrightnessStrip();
    }
    if (brightnessStrip.contains(p)) {
        m_slider->setValue(p.y() - brightnessStrip.top());
        brightnessChange();
    }
}

// Projects the pointer's move on each candidate axis and keeps the flag of the best. A move of (3,
// 1) scores about 3.1 for red, -2.2 for green and -1 for blue, so red wins; a tie goes to the
// earlier axis. Without movement the flags stay, and the caller waits for the next move.
void CT3DColorViewer::chooseDraggedHandle(QPoint p)
{
    const QPoint d = p - m_lastPointer;
    if (d.isNull())
        return;
    // The handle whose axis points most nearly the way the pointer left.
    struct Axis
    {
        bool *dragging;
        double dx, dy;
    };
    const Axis axes[3] = {{&m_dragRed, 114, 57}, {&m_dragGreen, -114, 57}, {&m_dragBlue, 0, -128}};
    bool *best = nullptr;
    double bestScore = 0;
    for (const Axis &axis : axes) {
        if (!*axis.dragging)
            continue;
        const double score = (d.x() * axis.dx + d.y() * axis.dy) / std::hypot(axis.dx, axis.dy);
        if (!best || score > bestScore) {
            best = axis.dragging;
            bestScore = score;
        }
    }
    for (const Axis &axis : axes)
        *axis.dragging = axis.dragging == best;
}

void CT3DColorViewer::axisChanged(int *axis, int v)
{
    const int component = axis == &m_r ? 0 : axis == &m_g ? 1 : 2;
    switch (m_dialog->model) {
    case ColorModel::RGB:
    case ColorModel::CMY:
        m_dialog->spinBox(component)->setValue(v);
        break;
    case ColorModel::CMYK:
        m_dialog->spinBox(component)->setValue(v - blackPart255());
        break;
    case ColorModel::HSB:
        // The spin-box slots keep the dragged value instead of reloading it from the colour.
        *axis = v;
        // The HSB boxes change in turn, and reloading from their whole numbers in between could
        // shift the axes that are not being dragged.
        m_colorReload = false;
        pushToDialog(m_r, m_g, m_b);
        m_colorReload = true;
        break;
    default:
        break;
    }
}

void CT3DColorViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || !(m_dragRed || m_dragGreen || m_dragBlue))
        return;
    const QPoint p = event->position().toPoint();
    if (int(m_dragRed) + int(m_dragGreen) + int(m_dragBlue) > 1) {
        chooseDraggedHandle(p);
        if (int(m_dragRed) + int(m_dragGreen) + int(m_dragBlue) > 1)
            return;
    }
    // The x position alone fixes a value on a slanted axis: 57 of the 114 pixels give 127. Moves
    // past an axis end are ignored, not clamped.
    if (m_dragRed && p.x() >= 140 && p.x() <= 254)
        axisChanged(&m_r, (p.x() - 140) * 255 / 114);
    if (m_dragGreen && p.x() >= 26 && p.x() <= 140)
        axisChanged(&m_g, (140 - p.x()) * 255 / 114);
    if (m_dragBlue && p.y() >= 32 && p.y() <= 160)
        axisChanged(&m_b, std::min(255, (160 - p.y()) * 2));
    m_lastPointer = p;
}

void CT3DColorViewer::mouseReleaseEvent(QMouseEvent *)
{
    m_dragRed = m_dragGreen = m_dragBlue = false;
    computeHitSquares();
}

void CT3DColorViewer::RedColorChanged(int v) { axisFromSpin(&m_r, v); }

void CT3DColorViewer::GreenColorChanged(int v) { axisFromSpin(&m_g, v); }

void CT3DColorViewer::BlueColorChanged(int v) { axisFromSpin(&m_b, v); }

void CT3DColorViewer::axisFromSpin(int *axis, int v)
{
    switch (m_dialog->model) {
    case ColorModel::RGB:
    case ColorModel::CMY:
        *axis = v;
        if (m_stripRefresh)
            m_dialog->updatePreview();
        break;
    case ColorModel::HSB:
        // One HSB number can affect all three axes. updatePreview comes first, because it makes
        // the colour from the boxes that is read back here.
        if (m_colorReload) {
            m_dialog->updatePreview();
            m_r = m_dialog->color.red();
            m_g = m_dialog->color.green();
            m_b = m_dialog->color.blue();
        }
        break;
    case ColorModel::CMYK:
        *axis = std::min(255, v + blackPart255());
        break;
    default:
        break;
    }
    moveHandles();
}

// K shifts the three axes together: with K 20, a box value of 100 gives axis 151, and 220 stops at
// 255.
void CT3DColorViewer::setBlackPart(int k)
{
    const int k255 = k * 255 / 100;
    m_r = std::min(255, m_dialog->spinValue(0) + k255);
    m_g = std::min(255, m_dialog->spinValue(1) + k255);
    m_b = std::min(255, m_dialog->spinValue(2) + k255);
    moveHandles();
}
