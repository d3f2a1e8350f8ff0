/*
 * Ties a chart's data and settings to its block, its three-dimensional model, the tool bar and the
 * file. The members are the master copy and the model is derived from them: refresh() rebuilds it
 * if asked, then turns it, moves it into the picture and applies depth and width, in that order.
 * Tool bar and dialog slots compare or check the new input, record the old and new state for undo,
 * and update model and picture as far as the change needs. writeXml() and readXml() share a fixed
 * order of attributes.
 */
#include "charts/chartobject.h"

#include "charts/chartdatatexts.h"
#include "charts/chartmodel.h"
#include "charts/charttoolbarhost.h"
#include "charts/chartundosubframe.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/editorhost.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Not owned: the chart made or activated last, or null once that chart is destroyed.
CTChartObject *s_currentChart = nullptr;

// Gradient colours of the first three series of a new chart; later ones repeat the last.
struct SeriesColors
{
    QColor first;
    QColor second;
    int angle;
};
const SeriesColors seriesColors[] = {
        {QColor(255, 2, 255), QColor(0, 251, 241), 290},
        {QColor(20, 23, 133), QColor(0, 250, 233), 290},
        {QColor(255, 190, 255), QColor(45, 0, 127), 230},
};

// Pen styles as the file numbers them; a style it has no number for is stored as 0.
int penStyleCode(Qt::PenStyle style)
{
    if (style >= Qt::NoPen && style <= Qt::DashDotDotLine)
        return int(style);
    return style == Qt::MPenStyle ? 6 : 0;
}

// Codes 0 to 5 give their style; 6 and anything else keep the pen solid.
void setPenStyle(QPen &pen, int code)
{
    pen.setStyle(code >= 0 && code <= 5 ? Qt::PenStyle(code) : Qt::SolidLine);
}

// Radians to the whole degrees the tool bar shows; 3.14 is the chart's pi both ways.
int shownDegrees(double angle, double nudge)
{
    // The nudge makes up for what truncation would lose. A start angle of 0.348 comes to 19.95
    // degrees and would show as 19; with 0.1 added it shows as 20. The bounds keep the conversion
    // to int defined for huge angles read from a file.
    const double degrees = angle * 180 / 3.14 + nudge;
    return int(std::trunc(std::isfinite(degrees) ? qBound(-1e9, degrees, 1e9) : 0.0));
}

// Uses the same 3.14 as shownDegrees(), so whole degrees survive the way there and back.
double radians(int degrees) { return degrees * 3.14 / 180; }

} // namespace

CTChartObject::CTChartObject(CTObjectBlock *block) : m_block(block)
{
    // A new chart becomes the current one at once, before it has been activated.
    s_currentChart = this;
    if (block) {
        connect(block, &CTBlock::signalChanged, this, &CTChartObject::slotReDraw);
        connect(block, &CTObjectBlock::signalActivate, this, &CTChartObject::slotActivate);
        connect(block, &CTObjectBlock::signalDeactivate, this, &CTChartObject::slotDeactivate);
    }
}

CTChartObject::~CTChartObject()
{
    // The tool bar's slots would otherwise reach a chart that is gone.
    if (s_currentChart == this)
        s_currentChart = nullptr;
}

CTChartObject *CTChartObject::currentChart() { return s_currentChart; }

// Subtypes 3 and 6 scale a row to the sum of its positive values, and a negative value has no
// share in that.
bool CTChartObject::takesNegatives(int subtype) { return subtype != 3 && subtype != 6; }

ChartFill CTChartObject::startingFill(int row)
{
    const SeriesColors &colors = seriesColors[qBound(0, row, 2)];
    auto gradient = std::make_unique<CTGradientFieldEdit>();
    Gradient *cell = gradient->createCell(0, 0);
    cell->Color_1 = colors.first;
    cell->Color_2 = colors.second;
    cell->Angle = colors.angle;
    return ChartFill(std::move(gradient));
}

std::unique_ptr<CTChartObject> CTChartObject::fromWizard(CTObjectBlock *block,
                                                         const ChartWizardResult &wizard)
{
    auto chart = std::make_unique<CTChartObject>(block);
    const ChartDataTexts &grid = wizard.grid;
    chart->rowCount = grid.numRows();
    chart->previousRowCount = chart->rowCount;
    chart->columnCount = grid.numCols();
    // Stored row by row: with 4 columns, row 1, column 2 is entry 6. The model reads the same
    // layout.
    chart->values.assign(size_t(chart->rowCount) * size_t(chart->columnCount), 0.0);
    for (int r = 0; r < chart->rowCount; ++r) {
        for (int c = 0; c < chart->columnCount; ++c)
            chart->values[size_t(r) * size_t(chart->columnCount) + size_t(c)]
                    = NumberText::toDouble(grid.cellText(r, c));
    }
    chart->subtype = wizard.subtype;
    chart->type = wizard.type;
    // The three-dimensional views start turned by 20 degrees about X and Y.
    if (chart->subtype >= 4 && chart->subtype <= 7) {
        chart->xAngle = 0.348;
        chart->yAngle = 0.348;
    }
    chart->format = wizard.format;
    // Needs counts, values, subtype and angles to be set. The fills and pens may follow, as the
    // model does not take them.
    chart->refresh(chart->drawingBox(), true);
    for (int r = 0; r < chart->rowCount; ++r) {
        chart->fills.push_back(startingFill(r));
        chart->seriesPens.push_back(QPen(Qt::black, 0));
    }
    return chart;
}

// ---------------------------------------------------------------------------------------------
// The block and the model

QRect CTChartObject::blockRect() const { return m_block ? m_block->unrotatedRect() : QRect(); }

QSize CTChartObject::drawingBox() const
{
    // QRect::right() is left + width - 1, hence the + 1. A block of 200 x 100 leaves 185 x 85.
    // With no block both sides come to -15, and the model's fitting loops do not run.
    const QRect r = blockRect();
    return QSize(r.right() - r.left() + 1 - 15, r.bottom() - r.top() + 1 - 15);
}

void CTChartObject::clearPicture()
{
    if (m_block)
        m_block->dropCachedPicture();
}

void CTChartObject::repaintBlock()
{
    // The cached picture goes first, so that the repaint cannot show the old one.
    clearPicture();
    if (m_block)
        m_block->repaint();
}

// Brings the model up to date with the members. With build false the existing model is kept, and
// only its rotation, offset and factors are renewed.
void CTChartObject::refresh(QSize box, bool build)
{
    if (build || !model) {
        // The model reads rowCount x columnCount numbers from the pointer, so the vector must be
        // at least that long; added entries are 0.
        values.resize(size_t(std::max(rowCount, 0)) * size_t(std::max(columnCount, 0)));
        // The old model is released only when the new one is assigned, so it is still alive while
        // the constructor takes over its storage.
        model = std::make_unique<CTChartModel>(
                rowCount, columnCount, values.data(), subtype,
                ChartPoint {double(box.width()), double(box.height()), 0, 1}, model.get());
    }
    rotateModel(xAngle, yAngle, zAngle);
    applyFactors();
}

// For boxes just rebuilt by setRotation(), which have their full size. Without the reset to 100, a
// depth of 50 still noted as in force would scale by 50 / 50 and leave the boxes at full depth.
void CTChartObject::applyFactors()
{
    if (!model)
        return;
    model->widthFactor = 100;
    model->depthFactor = 100;
    model->setDepth(depth);
    model->setWidth(width);
}

void CTChartObject::rebuildModel() { refresh(drawingBox(), true); }

// Leaves the boxes unscaled, so applyFactors() has to follow.
void CTChartObject::rotateModel(double x, double y, double z)
{
    if (!model)
        return;
    model->setRotation(x, y, z);
    // translate() subtracts its argument; the minus sign makes this add the offset.
    model->translate(-model->offset());
}

void CTChartObject::resize(int w, int h) { refresh(QSize(w, h), true); }

// The block may have changed size, so the model is fitted anew. This drops the picture but does
// not ask for a repaint.
void CTChartObject::slotReDraw(CTBlock *)
{
    resize(drawingBox().width(), drawingBox().height());
    clearPicture();
}

// ---------------------------------------------------------------------------------------------
// Events

void CTChartObject::mousePress(QMouseEvent *, int, int)
{
    // With controls already on the bar, a click does not build them again.
    if (ChartToolBarHost::current()->objectBarEmpty())
        slotActivate();
}

void CTChartObject::mouseRelease(QMouseEvent *, int, int) { }

void CTChartObject::mouseMove(QMouseEvent *, int, int) { }

void CTChartObject::mouseDoubleClick(QMouseEvent *, int, int) { }

void CTChartObject::keyPress(QKeyEvent *) { }

void CTChartObject::keyRelease(QKeyEvent *) { }

// ---------------------------------------------------------------------------------------------
// The tool bar

void CTChartObject::slotActivate()
{
    rotationLocked = false;
    s_currentChart = this;
    ChartToolBarHost *bar = ChartToolBarHost::current();
    // The controls are built before the values below are put into them.
    bar->build(this);
    if (model) {
        // Notes the factors refresh() has applied, so the next setWidth() or setDepth() undoes the
        // right one.
        model->widthFactor = width;
        model->depthFactor = depth;
    }
    bar->setValue(ChartToolBarHost::WidthBox, width);
    bar->setValue(ChartToolBarHost::DepthBox, depth);
    bar->setValue(ChartToolBarHost::XBox, shownDegrees(xAngle, 0.1));
    bar->setValue(ChartToolBarHost::YBox, shownDegrees(yAngle, 0.1));
    bar->setValue(ChartToolBarHost::ZBox, shownDegrees(zAngle, 0.2));
    showSubtypeControls();
}

// Flat charts turn only about Z and have no depth to set, so the X, Y and depth boxes are disabled
// for them and the two angles show 0.
void CTChartObject::showSubtypeControls()
{
    ChartToolBarHost *bar = ChartToolBarHost::current();
    const bool threeD = subtype >= 4 && subtype <= 7;
    if (!threeD) {
        bar->setValue(ChartToolBarHost::XBox, 0);
        bar->setValue(ChartToolBarHost::YBox, 0);
    }
    bar->setEnabled(ChartToolBarHost::XBox, threeD);
    bar->setEnabled(ChartToolBarHost::YBox, threeD);
    bar->setEnabled(ChartToolBarHost::DepthBox, threeD);
}

void CTChartObject::slotDeactivate() { ChartToolBarHost::current()->clear(); }

// The tool bar's changes reach the chart that built it, whichever chart was made since.
void CTChartObject::slotWidth(int value)
{
    // An unchanged value must not leave an empty undo step.
    if (value == width)
        return;
    ChartUndoValues before, after;
    before.percent = width;
    after.percent = value;
    width = value;
    // Rescales the boxes in place from the old factor to the new one; no rebuild is needed.
    if (model)
        model->setWidth(value);
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Width, before, after);
    repaintBlock();
}

void CTChartObject::slotDepth(int value)
{
    if (value == depth)
        return;
    ChartUndoValues before, after;
    before.percent = depth;
    after.percent = value;
    depth = value;
    // As for the width, the standing boxes are rescaled.
    if (model)
        model->setDepth(value);
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Depth, before, after);
    repaintBlock();
}

// Ignores its argument and reads all three boxes, so it serves whichever of them changed.
void CTChartObject::slotRotate(int)
{
    if (rotationLocked)
        return;
    const ChartToolBarHost *bar = ChartToolBarHost::current();
    ChartUndoValues before, after;
    before.xAngle = xAngle;
    before.yAngle = yAngle;
    before.zAngle = zAngle;
    after.xAngle = radians(bar->value(ChartToolBarHost::XBox));
    after.yAngle = radians(bar->value(ChartToolBarHost::YBox));
    after.zAngle = radians(bar->value(ChartToolBarHost::ZBox));
    // Compares radians, not the degrees shown. An angle of 0.348 shows as 20 and reads back as
    // 0.3489, so the first change to another box adjusts this one slightly too.
    if (after.xAngle == xAngle && after.yAngle == yAngle && after.zAngle == zAngle)
        return;
    xAngle = after.xAngle;
    yAngle = after.yAngle;
    zAngle = after.zAngle;
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Angle, before, after);
    // Rotation rebuilds the boxes at full size, hence the factors straight after it.
    rotateModel(xAngle, yAngle, zAngle);
    applyFactors();
    repaintBlock();
}

void CTChartObject::slotFontline()
{
    // The dialog works on a copy, so a cancelled edit leaves the format as it was. The model takes
    // nothing from the format and is not rebuilt.
    ChartFormat edited = format;
    if (EditorHost::current()->editChartFormat(edited)) {
        ChartUndoValues before, after;
        before.format = format;
        after.format = edited;
        format = edited;
        CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Properties, before, after);
    }
    repaintBlock();
}

void CTChartObject::slotDGrid()
{
    // Remembered before the edit, to tell below which rows already had a fill and a pen.
    previousRowCount = rowCount;
    ChartDataTexts grid(rowCount, columnCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c)
            grid.setCellText(r, c,
                             NumberText::fromDoubleInFull(values[size_t(r * columnCount + c)]));
    }
    grid.setTakesNegatives(takesNegatives(subtype));
    if (!EditorHost::current()->editChartData(grid))
        return;
    grid.editorOk();
    const int rows = grid.numRows(), columns = grid.numCols();
    // The single counts are tested first, so the product is formed only for counts within
    // maxCount. A refused grid leaves the chart's data, fills and pens as they were.
    if (rows < 1 || columns < 1 || rows > maxCount || columns > maxCount
        || rows * columns > maxValues)
        return;
    // Values the chart cannot draw are refused as the wizard refuses them.
    if (!takesNegatives(subtype)) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (NumberText::toDouble(grid.cellText(r, c)) < 0)
                    return;
            }
        }
    }

    // Copies the members as they are at the time of the call; it is called once before the change
    // and once after it.
    const auto dataValues = [this] {
        ChartUndoValues v;
        v.rowCount = rowCount;
        v.columnCount = columnCount;
        v.values = values;
        v.fills = fills;
        v.pens = seriesPens;
        return v;
    };
    ChartUndoValues before = dataValues();

    rowCount = rows;
    columnCount = columns;
    values.assign(size_t(rows) * size_t(columns), 0.0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            values[size_t(r * columns + c)] = NumberText::toDouble(grid.cellText(r, c));
    }
    // Rows that were there keep their fill and pen; a new row gets the pattern of its index.
    fills.resize(size_t(std::min(previousRowCount, rows)));
    seriesPens.resize(fills.size());
    for (int r = int(fills.size()); r < rows; ++r) {
        auto pattern = std::make_unique<CTPatternEdit>();
        pattern->setPatternStyle(r);
        fills.emplace_back(std::move(pattern));
        seriesPens.push_back(QPen(Qt::black, 0));
    }

    // dataValues() must be called here, after counts, values, fills and pens have all changed, to
    // hold the new state.
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Data, std::move(before), dataValues());
    rebuildModel();
    repaintBlock();
}

void CTChartObject::slotDStyle()
{
    int newType = type, newSubtype = subtype;
    // Passed to the dialog and used again below to check the chosen subtype.
    const bool negativeValues
            = std::any_of(values.cbegin(), values.cend(), [](double v) { return v < 0; });
    if (!EditorHost::current()->editChartStyle(newType, newSubtype, negativeValues))
        return;
    // A subtype that cannot draw the values is refused as the dialog refuses it.
    if (negativeValues && !takesNegatives(newSubtype))
        return;
    // The angles belong to the state, because a change to a flat subtype clears two of them and
    // undo has to bring them back.
    const auto styleValues = [this] {
        ChartUndoValues v;
        v.type = type;
        v.subtype = subtype;
        v.xAngle = xAngle;
        v.yAngle = yAngle;
        v.zAngle = zAngle;
        return v;
    };
    const ChartUndoValues before = styleValues();
    type = newType;
    subtype = newSubtype;
    // Flat charts are not turned about X or Y. zAngle is kept, as the Z box stays usable for them.
    if (subtype < 4 || subtype > 7) {
        xAngle = 0;
        yAngle = 0;
    }
    showSubtypeControls();
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Style, before, styleValues());
    // The subtype decides fitting and placing, so the model is built anew and not just turned.
    rebuildModel();
    repaintBlock();
}

void CTChartObject::slotDFill()
{
    // Copies of fills are deep, so edits in the dialog do not reach the chart until they are
    // accepted.
    std::vector<ChartFill> editedFills = fills;
    std::vector<QPen> editedPens = seriesPens;
    // There must remain one fill and one pen per series, so lists of another length are refused.
    if (!EditorHost::current()->editChartFills(editedFills, editedPens)
        || editedFills.size() != fills.size() || editedPens.size() != seriesPens.size())
        return;
    ChartUndoValues before, after;
    before.rowCount = rowCount;
    before.fills = fills;
    before.pens = seriesPens;
    after.rowCount = rowCount;
    after.fills = editedFills;
    after.pens = editedPens;
    CTChartUndoSubFrame::record(this, CTChartUndoSubFrame::Formatting, std::move(before),
                                std::move(after));
    // Moved only after the copies for undo were taken, since moving empties the edited lists.
    // Fills do not affect the boxes, so a repaint is enough.
    fills = std::move(editedFills);
    seriesPens = std::move(editedPens);
    repaintBlock();
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTChartObject::writeXml(CTXmlWriter *writer, bool) const
{
    using NumberText::fromDouble;
    using NumberText::fromInt;
    QStringList matrix;
    matrix.reserve(qsizetype(values.size()));
    // The values as typed: every digit a double holds, in the same form as fewer.
    for (double v : values)
        matrix << NumberText::fromDoubleInFull(v);
    // Four numbers per pen, red, green, blue and style, so the pen of series r starts at field 4 x
    // r. The width is not stored; pens are read back with width 0.
    QList<int> penFields;
    for (const QPen &pen : seriesPens)
        penFields << pen.color().red() << pen.color().green() << pen.color().blue()
                  << penStyleCode(pen.style());
    const ChartFormat &f = format;
    // readXml() picks these by position, for instance the text colour from field 8 and the pen
    // style from field 13.
    const QString structText = NumberText::joined(
            {f.majorCount, f.minorCount, f.majorTickType, f.minorTickType, f.showTickLabels,
             f.pen.color().red(), f.pen.color().green(), f.pen.color().blue(), f.textColor.red(),
             f.textColor.green(), f.textColor.blue(), f.valuesOnLeft, f.axisLocation,
             penStyleCode(f.pen.style())});
    // The weight is reduced to a yes or no: anything above Normal is read back as Bold.
    const QString fontText = NumberText::joined({f.font.pointSize(), f.font.italic(),
                                                 f.font.weight() > QFont::Normal,
                                                 f.font.underline(), f.font.strikeOut()});
    // The order of the attributes is part of the format: readXml() asks for them by number, row as
    // 0 up to Font as 13. Inserting one in the middle would shift those after it.
    writer->writeStartTag(
            writer->addElement(FillXml::element("Chart",
                                                {{"row", fromInt(rowCount)},
                                                 {"col", fromInt(columnCount)},
                                                 {"type", fromInt(type)},
                                                 {"subtype", fromInt(subtype)},
                                                 {"Xangle", fromDouble(xAngle)},
                                                 {"Yangle", fromDouble(yAngle)},
                                                 {"Zangle", fromDouble(zAngle)},
                                                 {"Depth", fromInt(depth)},
                                                 {"Width", fromInt(width)},
                                                 {"matrix", matrix.join(QLatin1Char(','))},
                                                 {"pen", NumberText::joined(penFields)},
                                                 {"Struct", structText},
                                                 {"FontFamily", f.font.family()},
                                                 {"Font", fontText}})));
    // The children carry no row number; their order alone says which series a fill belongs to.
    for (const ChartFill &fill : fills) {
        if (fill.pattern())
            fill.pattern()->writeXml(writer);
        else if (fill.gradient())
            fill.gradient()->writeXml(writer);
    }
    writer->writeEndTag();
}

// The counts and the values are checked before a member is changed, so a false return leaves the
// chart as it was.
bool CTChartObject::readXml(CTOpen *reader, bool)
{
    const FillXml::Values v(reader->openElement());
    const int rows = v.number(0);
    const int columns = v.number(1);
    // Counts a chart cannot have, or more values than any chart holds, are a damaged file.
    if (rows < 1 || rows > maxCount || columns < 1 || columns > maxCount
        || rows * columns > maxValues)
        return false;
    const QStringList matrix = v.text(9).split(QLatin1Char(','));
    // Missing entries stay 0 and surplus ones are ignored.
    std::vector<double> read(size_t(rows) * size_t(columns), 0.0);
    for (size_t i = 0; i < read.size() && i < size_t(matrix.size()); ++i) {
        // Text that is no number reads as 0; a number that is not finite cannot be drawn.
        bool ok = false;
        // The C locale reads a point as the decimal sign whatever the user's settings. A number
        // too large, such as 1e999, comes back as infinity with ok false, so the test for a finite
        // value must not depend on ok.
        const double value = QLocale::c().toDouble(matrix[qsizetype(i)].trimmed(), &ok);
        if (!std::isfinite(value))
            return false;
        read[i] = ok ? value : 0.0;
    }
    rowCount = rows;
    previousRowCount = rows;
    columnCount = columns;
    values = std::move(read);
    type = v.number(2);
    subtype = v.number(3);
    xAngle = NumberText::toDouble(v.text(4));
    yAngle = NumberText::toDouble(v.text(5));
    zAngle = NumberText::toDouble(v.text(6));
    // A factor of 0 could never be scaled back; the tool bar never goes below 30.
    depth = qBound(1, v.number(7), 100);
    width = qBound(1, v.number(8), 100);

    // Starts with black pens of width 0, one per row, so the loop can index them and has only
    // colour and style to fill in.
    seriesPens.assign(size_t(rowCount), QPen(Qt::black, 0));
    for (int i = 0; i < rowCount; ++i) {
        seriesPens[size_t(i)].setColor(v.color(10, 4 * i));
        setPenStyle(seriesPens[size_t(i)], v.field(10, 4 * i + 3));
    }

    // Counts are kept where the format dialog keeps them, so the axis is drawn in bounded time.
    format.majorCount = qBound(2, v.field(11, 0), 100);
    // Uses majorCount after it has been bounded, so the order of these lines matters: stored
    // counts of 500 and 80 become 100 and 50.
    format.minorCount = qBound(0, v.field(11, 1), format.majorCount / 2);
    format.majorTickType = v.field(11, 2);
    format.minorTickType = v.field(11, 3);
    format.showTickLabels = v.field(11, 4) != 0;
    format.pen = QPen(v.color(11, 5), 0);
    format.textColor = v.color(11, 8);
    format.valuesOnLeft = v.field(11, 11) != 0;
    format.axisLocation = qBound(0, v.field(11, 12), 3);
    setPenStyle(format.pen, v.field(11, 13));
    // Starting from the default font leaves its size of 14 in place when the stored size is 0 or
    // less.
    format.font = ChartFormat::defaultFont();
    format.font.setFamily(v.text(12));
    if (v.field(13, 0) > 0)
        format.font.setPointSize(std::min(v.field(13, 0), 1000));
    format.font.setItalic(v.field(13, 1) != 0);
    format.font.setWeight(v.field(13, 2) != 0 ? QFont::Bold : QFont::Normal);
    format.font.setUnderline(v.field(13, 3) != 0);
    format.font.setStrikeOut(v.field(13, 4) != 0);

    // The chart may already hold fills; without this the children would be added behind them.
    fills.clear();
    reader->readChildElements([&](const QString &name) {
        const bool gradient = name == QLatin1String("GradientField");
        if (!gradient && name != QLatin1String("Pattern"))
            return;
        // One fill per series: surplus children are passed over.
        if (int(fills.size()) >= rowCount)
            return;
        if (gradient) {
            auto field = std::make_unique<CTGradientFieldEdit>();
            field->readXml(reader);
            fills.emplace_back(std::move(field));
        } else {
            auto pattern = std::make_unique<CTPatternEdit>();
            pattern->readXml(reader);
            fills.emplace_back(std::move(pattern));
        }
    });
    // A series without its child gets the fill a new chart gives its row.
    for (int r = int(fills.size()); r < rowCount; ++r)
        fills.push_back(startingFill(r));

    // Comes last, as the model is built from the counts, values, subtype, angles and factors read
    // above.
    rebuildModel();
    return true;
}
