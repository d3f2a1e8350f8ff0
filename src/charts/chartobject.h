#ifndef PARVANE_CHARTOBJECT_H
#define PARVANE_CHARTOBJECT_H

#include "charts/chartformat.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class CTChartModel;
class CTObjectBlock;
class CTOpen;
class CTXmlWriter;
struct ChartWizardResult;
class QKeyEvent;
class QMouseEvent;

// A chart held by an object block: its data, type, rotation, model, format and one fill and
// pen per series, stored as the element "Chart". The drawing and the chart tool bar come
// with the charts; until then draw() gives an empty sheet and the event handlers only note
// that they were called.
class CTChartObject : public QObject
{
    Q_OBJECT
public:
    // A series fill: kind 0 a pattern, 1 a gradient.
    struct SeriesFill
    {
        int kind = 1;
        std::unique_ptr<CTPatternEdit> pattern;
        std::unique_ptr<CTGradientFieldEdit> gradient;
    };

    explicit CTChartObject(CTObjectBlock *block);
    ~CTChartObject() override;

    // A new chart for the block of the wizard's data, type and format, laid out for the block,
    // each series with its starting gradient.
    static std::unique_ptr<CTChartObject> fromWizard(CTObjectBlock *block,
                                                     const ChartWizardResult &wizard);

    CTObjectBlock *block() const { return m_block; }
    // The block's outline bounding rectangle with the rotation undone.
    QRect blockRect() const;
    // Empties the block's cached picture and repaints the block.
    void repaintBlock();
    QPixmap draw();

    void mousePress(QMouseEvent *event, int x, int y);
    void mouseRelease(QMouseEvent *event, int x, int y);
    void mouseMove(QMouseEvent *event);
    void mouseDoubleClick(QMouseEvent *event, int x, int y);
    void keyPress(QKeyEvent *event);
    void keyRelease(QKeyEvent *event);
    // Lays the chart out for a drawing box of that size.
    void resize(int width, int height);
    // A new model of the data for a drawing box of that size, turned by the angles and centred
    // on the origin.
    void layOut(int boxWidth, int boxHeight);
    // The handlers called so far, by name, oldest first.
    const QStringList &calls() const { return m_calls; }

    void writeXml(CTXmlWriter *writer, bool flag) const;
    void readXml(CTOpen *reader, bool flag);

    int rowCount = 0;
    int columnCount = 0;
    int seriesCount = 0;
    std::vector<double> values; // rowCount x columnCount, row by row
    int subtype = 1;
    int type = 1;
    double xAngle = 0;
    double yAngle = 0;
    double zAngle = 0;
    int depth = 20;
    int width = 20;
    std::unique_ptr<CTChartModel> model;
    CTChartFormat format;
    std::vector<SeriesFill> fills;
    std::vector<QPen> pens;

public slots:
    void slotActivate();
    void slotDeactivate();

private:
    void note(const char *call);

    CTObjectBlock *m_block;
    QStringList m_calls;
};

#endif
