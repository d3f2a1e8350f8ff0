#include "charts/chartobject.h"

#include "charts/chartmodel.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/fills/fillxml.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

namespace {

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
    return style >= Qt::NoPen && style <= Qt::DashDotDotLine ? int(style) : 0;
}

QString joined(const QList<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << NumberText::fromInt(n);
    return parts.join(QLatin1Char(','));
}

QColor colorAt(const FillXml::Values &values, int attribute, int first)
{
    return QColor(qBound(0, values.field(attribute, first), 255),
                  qBound(0, values.field(attribute, first + 1), 255),
                  qBound(0, values.field(attribute, first + 2), 255));
}

} // namespace

std::unique_ptr<CTChartObject> CTChartObject::fromWizard(CTObjectBlock *block,
                                                         const ChartWizardResult &wizard)
{
    auto chart = std::make_unique<CTChartObject>(block);
    const CTGridControl &grid = wizard.grid;
    chart->rowCount = grid.numRows();
    chart->seriesCount = grid.numRows();
    chart->columnCount = grid.numCols();
    chart->values.assign(size_t(chart->rowCount) * size_t(chart->columnCount), 0.0);
    for (int r = 0; r < chart->rowCount; ++r) {
        for (int c = 0; c < chart->columnCount; ++c)
            chart->values[size_t(r * chart->columnCount + c)]
                    = NumberText::toDouble(grid.cellText(r, c));
    }
    const QRect box = chart->blockRect();
    chart->subtype = wizard.subtype;
    chart->type = wizard.type;
    // The three-dimensional subtypes start turned towards the viewer.
    if (chart->subtype > 3) {
        chart->xAngle = 0.348;
        chart->yAngle = 0.348;
    }
    chart->format = wizard.format;
    chart->layOut(box.right() - box.left() - 15, box.bottom() - box.top() - 15);
    for (int s = 0; s < chart->seriesCount; ++s) {
        const SeriesColors &colors = seriesColors[std::min(s, 2)];
        SeriesFill fill;
        fill.gradient = std::make_unique<CTGradientFieldEdit>();
        Gradient *cell = fill.gradient->createCell(0, 0);
        cell->Color_1 = colors.first;
        cell->Color_2 = colors.second;
        cell->Angle = colors.angle;
        chart->fills.push_back(std::move(fill));
        chart->pens.push_back(QPen());
    }
    return chart;
}

CTChartObject::CTChartObject(CTObjectBlock *block) : m_block(block) { }

CTChartObject::~CTChartObject() = default;

QRect CTChartObject::blockRect() const { return m_block ? m_block->unrotatedRect() : QRect(); }

void CTChartObject::repaintBlock()
{
    if (!m_block)
        return;
    m_block->dropCachedPicture();
    m_block->repaint();
}

QPixmap CTChartObject::draw()
{
    const QRect r = blockRect();
    QPixmap sheet(std::max(r.width(), 1), std::max(r.height(), 1));
    sheet.fill(Qt::white);
    return sheet;
}

void CTChartObject::note(const char *call) { m_calls << QLatin1String(call); }

void CTChartObject::mousePress(QMouseEvent *, int, int) { note("mousePress"); }

void CTChartObject::mouseRelease(QMouseEvent *, int, int) { note("mouseRelease"); }

void CTChartObject::mouseMove(QMouseEvent *) { note("mouseMove"); }

void CTChartObject::mouseDoubleClick(QMouseEvent *, int, int) { note("mouseDoubleClick"); }

void CTChartObject::keyPress(QKeyEvent *) { note("keyPress"); }

void CTChartObject::keyRelease(QKeyEvent *) { note("keyRelease"); }

void CTChartObject::slotActivate() { note("slotActivate"); }

void CTChartObject::slotDeactivate() { note("slotDeactivate"); }

void CTChartObject::resize(int boxWidth, int boxHeight)
{
    note("resize");
    layOut(boxWidth, boxHeight);
}

void CTChartObject::layOut(int boxWidth, int boxHeight)
{
    const size_t needed = size_t(std::max(rowCount, 0)) * size_t(std::max(columnCount, 0));
    values.resize(needed);
    model = std::make_unique<CTChartModel>(
            rowCount, columnCount, values.data(), subtype,
            std::array<double, 4> {double(boxWidth), double(boxHeight), 0, 1});
    model->setRotation(xAngle, yAngle, zAngle);
    model->translate(model->centre());
}

void CTChartObject::writeXml(CTXmlWriter *writer, bool) const
{
    using NumberText::fromDouble;
    using NumberText::fromInt;
    QStringList matrix;
    for (double v : values)
        matrix << fromDouble(v);
    QList<int> penFields;
    for (const QPen &pen : pens)
        penFields << pen.color().red() << pen.color().green() << pen.color().blue()
                  << penStyleCode(pen.style());
    const CTChartFormat &f = format;
    const QString structText = joined({f.majorCount, f.minorCount, f.majorTickType, f.minorTickType,
                                       f.showTickLabels, f.pen.color().red(), f.pen.color().green(),
                                       f.pen.color().blue(), f.textColor.red(), f.textColor.green(),
                                       f.textColor.blue(), f.valuesOnLeft, f.axisLocation,
                                       penStyleCode(f.pen.style())});
    const QString fontText = joined({f.font.pointSize(), f.font.italic(), f.font.bold(),
                                     f.font.underline(), f.font.strikeOut()});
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
                                                 {"pen", joined(penFields)},
                                                 {"Struct", structText},
                                                 {"FontFamily", f.font.family()},
                                                 {"Font", fontText}})));
    for (const SeriesFill &fill : fills) {
        if (fill.kind == 0 && fill.pattern)
            fill.pattern->writeXml(writer);
        else if (fill.gradient)
            fill.gradient->writeXml(writer);
    }
    writer->writeEndTag();
}

void CTChartObject::readXml(CTOpen *reader, bool)
{
    const FillXml::Values v(reader->openElement());
    // A count beyond what the matrix can hold is a damaged file, not a chart to allocate.
    constexpr int maxCount = 10000;
    rowCount = qBound(0, v.number(0), maxCount);
    columnCount = qBound(0, v.number(1), maxCount);
    seriesCount = rowCount;
    type = v.number(2);
    subtype = v.number(3);
    xAngle = NumberText::toDouble(v.text(4));
    yAngle = NumberText::toDouble(v.text(5));
    zAngle = NumberText::toDouble(v.text(6));
    depth = v.number(7);
    width = v.number(8);
    const QStringList matrix = v.text(9).split(QLatin1Char(','));
    values.assign(size_t(rowCount) * size_t(columnCount), 0.0);
    for (size_t i = 0; i < values.size() && i < size_t(matrix.size()); ++i)
        values[i] = NumberText::toDouble(matrix[qsizetype(i)]);
    pens.assign(size_t(rowCount), QPen(Qt::black, 0));
    for (int i = 0; i < rowCount; ++i) {
        pens[size_t(i)].setColor(colorAt(v, 10, 4 * i));
        const int style = v.field(10, 4 * i + 3);
        if (style >= 0 && style <= 5)
            pens[size_t(i)].setStyle(Qt::PenStyle(style));
    }
    format.majorCount = v.field(11, 0);
    format.minorCount = v.field(11, 1);
    format.majorTickType = v.field(11, 2);
    format.minorTickType = v.field(11, 3);
    format.showTickLabels = v.field(11, 4) != 0;
    format.pen = QPen(colorAt(v, 11, 5), 0);
    format.textColor = colorAt(v, 11, 8);
    format.valuesOnLeft = v.field(11, 11) != 0;
    format.axisLocation = v.field(11, 12);
    const int penStyle = v.field(11, 13);
    if (penStyle >= 0 && penStyle <= 5)
        format.pen.setStyle(Qt::PenStyle(penStyle));
    format.font.setFamily(v.text(12));
    if (v.field(13, 0) > 0)
        format.font.setPointSize(v.field(13, 0));
    format.font.setItalic(v.field(13, 1) != 0);
    format.font.setWeight(v.field(13, 2) != 0 ? QFont::Bold : QFont::Normal);
    format.font.setUnderline(v.field(13, 3) != 0);
    format.font.setStrikeOut(v.field(13, 4) != 0);

    const QRect box = blockRect();
    layOut(box.right() - box.left() - 14, box.bottom() - box.top() - 14);

    fills.clear();
    reader->readChildElements([&](const QString &name) {
        SeriesFill fill;
        if (name == QLatin1String("GradientField")) {
            fill.gradient = std::make_unique<CTGradientFieldEdit>();
            fill.gradient->readXml(reader);
        } else if (name == QLatin1String("Pattern")) {
            fill.kind = 0;
            fill.pattern = std::make_unique<CTPatternEdit>();
            fill.pattern->readXml(reader);
        } else {
            return;
        }
        // One fill per series: surplus children are passed over.
        if (int(fills.size()) < rowCount)
            fills.push_back(std::move(fill));
    });
    while (int(fills.size()) < rowCount) {
        SeriesFill fill;
        fill.gradient = std::make_unique<CTGradientFieldEdit>();
        fills.push_back(std::move(fill));
    }
}
