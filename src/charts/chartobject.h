#ifndef PARVANE_CHARTOBJECT_H
#define PARVANE_CHARTOBJECT_H

#include "charts/chartfill.h"
#include "charts/chartformat.h"

#include <QImage>
#include <QObject>
#include <QPen>
#include <QRect>

#include <memory>
#include <vector>

class CTBlock;
class CTChartModel;
class CTObjectBlock;
class CTOpen;
class CTXmlWriter;
class QKeyEvent;
class QMouseEvent;
class QPainter;
struct ChartWizardResult;

// The chart an object block holds: rows (series) x columns of values, the chart type and
// subtype, the view (rotation, width and depth factors), one fill and one outline pen per
// series and the axis format. From these it builds the three-dimensional model that draw()
// paints; it is stored as the element "Chart". While active it shows its tool bar on the
// Object Bar, and every change made there or in its dialogs is recorded for undo.
class CTChartObject : public QObject
{
    Q_OBJECT
public:
    explicit CTChartObject(CTObjectBlock *block);
    ~CTChartObject() override;

    // The chart whose tool bar is (or was last) built; null when that chart is gone.
    static CTChartObject *currentChart();

    // A new chart for the block from the wizard's data, type, subtype and format, laid out for
    // the block, each series with its starting gradient and a pen of width 0.
    static std::unique_ptr<CTChartObject> fromWizard(CTObjectBlock *block,
                                                     const ChartWizardResult &wizard);

    CTObjectBlock *block() const { return m_block; }

    virtual void mousePress(QMouseEvent *event, int x, int y);
    virtual void mouseRelease(QMouseEvent *event, int x, int y);
    virtual void mouseMove(QMouseEvent *event, int x, int y);
    virtual void mouseDoubleClick(QMouseEvent *event, int x, int y);
    virtual void keyPress(QKeyEvent *event);
    virtual void keyRelease(QKeyEvent *event);
    // The block has a new drawing box: the model is rebuilt for it.
    virtual void resize(int width, int height);

    void writeXml(CTXmlWriter *writer, bool flag) const;
    // False when the element cannot be a chart (counts out of range, too many values, a value
    // that is not finite); the chart is then left empty and must not be kept.
    bool readXml(CTOpen *reader, bool flag);

    // A new model for the current drawing box, refreshed for the angles and factors.
    void rebuildModel();
    // Turns the model to the angles and centres it.
    void rotateModel(double x, double y, double z);
    // The model's factors back to 100, then the chart's depth and width applied.
    void applyFactors();
    // The bounding rectangle of the block's outline with its rotation undone.
    QRect blockRect() const;
    // The size of the picture draw() makes.
    QSize pictureSize() const;
    // Draws that picture through the painter, in the picture's coordinates, onto a device of
    // any resolution: a printed sheet gets lines and text rather than the picture's pixels.
    void drawOn(QPainter *painter);
    // The drawing box of blockRect(): both edges counted, less 15.
    QSize drawingBox() const;
    void clearPicture();
    void repaintBlock();

    // max and min are wide enough for the sums of any values.
    void drawValueAxis(QPainter *painter, int x, int y, int length, double angle, long double max,
                       long double min, const ChartFormat &format);

    // Angles in radians; width and depth factors in per cent.
    double xAngle = 0;
    double yAngle = 0;
    double zAngle = 0;
    int depth = 100;
    int width = 100;
    std::unique_ptr<CTChartModel> model;
    int columnCount = 0;
    int rowCount = 0;
    // The row count when the data dialog was last opened.
    int previousRowCount = 0;
    int subtype = 1;
    int type = 1;
    std::vector<double> values; // row-major, rowCount x columnCount
    // Set until the first activation: rotating waits for the tool bar to show the angles.
    bool rotationLocked = true;
    std::vector<ChartFill> fills; // one per row
    std::vector<QPen> seriesPens; // one per row
    ChartFormat format;

    // False for the 100 % stacked subtypes, which fill the axis with the positive values of
    // each series and have no room for a negative one.
    static bool takesNegatives(int subtype);
    // The fill a new chart gives row r.
    static ChartFill startingFill(int row);
    // The largest stored chart: rows and columns each, and values in all.
    static constexpr int maxCount = 1000;
    static constexpr int maxValues = 100000;

public slots:
    QImage draw();
    void slotFontline();
    void slotDGrid();
    void slotDStyle();
    void slotActivate();
    void slotDeactivate();
    void slotWidth(int value);
    void slotDepth(int value);
    void slotRotate(int);
    void slotDFill();
    void slotReDraw(CTBlock *block);

private:
    // Rebuilds the model for the box (when build is set), turns, centres and applies the
    // width and depth factors.
    void refresh(QSize box, bool build);
    // The tool bar's boxes for the subtype: X, Y and Depth only for three-dimensional views.
    void showSubtypeControls();
    void drawWalls(QPainter *painter);
    void drawFloor(QPainter *painter);
    // Faces outside sight (the picture's rectangle) are left out.
    void drawBoxes(QPainter *painter, const QRect &sight);
    void drawAxis(QPainter *painter);
    void drawBackground(QPainter *painter, int w, int h);

    CTObjectBlock *m_block;
};

#endif
