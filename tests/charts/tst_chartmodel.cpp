#include "charts/chartmodel.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

class tst_ChartModel : public QObject
{
    Q_OBJECT
private slots:
    void fitsTheDrawingBox_data();
    void fitsTheDrawingBox();
    void placesOneRowSideBySide();
    void stacksPositiveUpAndNegativeDown();
    void fullStacksReachTheTop();
    void zeroValuesLeaveThePicture();
    void widthAndDepthReturnToTheirFirstSize();
    void visibility_data();
    void visibility();
    void paintingOrder_data();
    void paintingOrder();
    void pyramidsEndInAPoint();
    void recycledStorageBuildsTheSameModel_data();
    void recycledStorageBuildsTheSameModel();
};

namespace {

// Built, turned and centred as a chart does it, with factors of 100.
std::unique_ptr<CTChartModel> centred(int rows, int columns, const std::vector<double> &values,
                                      int subtype, double w = 485, double h = 385, double angle = 0)
{
    auto model = std::make_unique<CTChartModel>(rows, columns, values.data(), subtype,
                                                ChartPoint {w, h, 0, 1});
    model->setRotation(angle, angle, 0);
    model->translate(-model->offset());
    return model;
}

double top(const CTChartBox &box)
{
    double y = box.vertex(0).y;
    for (int i = 1; i < 8; ++i)
        y = std::min(y, box.vertex(i).y);
    return y;
}

double bottom(const CTChartBox &box)
{
    double y = box.vertex(0).y;
    for (int i = 1; i < 8; ++i)
        y = std::max(y, box.vertex(i).y);
    return y;
}

} // namespace

void tst_ChartModel::fitsTheDrawingBox_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("square");
    QTest::addColumn<double>("cube");
    QTest::newRow("485 x 385") << 485.0 << 385.0 << 271.0 << 221.0;
    QTest::newRow("100 x 100") << 100.0 << 100.0 << 70.0 << 56.0;
    QTest::newRow("upright 385 x 485") << 385.0 << 485.0 << 271.0 << 221.0;
}

// A flat chart becomes a square that turns freely about Z, a 3-D one a cube that fits in every
// rotation; both centred in the block's picture.
void tst_ChartModel::fitsTheDrawingBox()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, square);
    QFETCH(double, cube);
    const std::vector<double> values {1, 2};
    for (int subtype : {1, 2, 3}) {
        CTChartModel flat(1, 2, values.data(), subtype, ChartPoint {w, h, 0, 1});
        QCOMPARE(flat.size().x, square);
        QCOMPARE(flat.size().y, square);
        QCOMPARE(flat.size().z, 0.0);
    }
    for (int subtype : {4, 5, 6, 7}) {
        auto model = centred(1, 2, values, subtype, w, h);
        QCOMPARE(model->size().x, cube);
        QCOMPARE(model->size().z, cube);
        const ChartPoint c = model->axisBox().centre();
        QCOMPARE(c.x, w / 2 + 7);
        QCOMPARE(c.y, h / 2 + 7);
    }
}

void tst_ChartModel::placesOneRowSideBySide()
{
    auto model = centred(1, 2, {2, 4}, 1);
    QCOMPARE(model->offset().x, 114.0);
    QCOMPARE(model->offset().y, 64.0);
    QCOMPARE(model->valueUnit().y, 271.0 / 4);
    const CTChartBox &axis = model->axisBox();
    QCOMPARE(axis.vertex(0).x, 114.0);
    QCOMPARE(axis.vertex(0).y, 64.0);
    QCOMPARE(axis.vertex(7).x, 385.0);
    QCOMPARE(axis.vertex(7).y, 335.0);
    const CTChartBox &first = model->box(0);
    QCOMPARE(first.vertex(0).x, 114.0);
    QCOMPARE(first.vertex(7).x, 249.5);
    QCOMPARE(first.vertex(0).y, 199.5); // the value end
    QCOMPARE(first.vertex(2).y, 335.0); // the foot
    const CTChartBox &second = model->box(1);
    QCOMPARE(second.vertex(0).x, 249.5);
    QCOMPARE(second.vertex(7).x, 385.0);
    QCOMPARE(second.vertex(0).y, 64.0);
    QCOMPARE(second.vertex(2).y, 335.0);
    // The floor lies at the value 0, here the bottom of the axis box.
    QCOMPARE(model->floorBox().vertex(0).y, 335.0);
}

void tst_ChartModel::stacksPositiveUpAndNegativeDown()
{
    auto model = centred(1, 3, {3, -2, 4}, 2);
    const double unit = 271.0 / 9; // range 7 + 2
    const double zero = 335 - 2 * unit; // N = 2 units above the bottom
    // The running positions are single precision: a few thousandths of a unit.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.001; };
    QVERIFY(near(model->floorBox().vertex(0).y, zero));
    QVERIFY(near(bottom(model->box(0)), zero));
    QVERIFY(near(top(model->box(0)), zero - 3 * unit));
    QVERIFY(near(top(model->box(1)), zero));
    QVERIFY(near(bottom(model->box(1)), 335));
    QVERIFY(near(bottom(model->box(2)), zero - 3 * unit));
    QVERIFY(near(top(model->box(2)), 64));
    // One stack per row: every box of the row in the row's slot.
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(model->box(k).vertex(0).x, 114.0);
        QCOMPARE(model->box(k).vertex(7).x, 385.0);
    }
}

void tst_ChartModel::fullStacksReachTheTop()
{
    auto model = centred(2, 2, {1, 1, 3, 1}, 3);
    for (int row = 0; row < 2; ++row) {
        QVERIFY(std::fabs(top(model->box(row * 2 + 1)) - 64) < 0.001);
        QVERIFY(std::fabs(bottom(model->box(row * 2)) - 335) < 0.001);
    }
    QCOMPARE(model->floorBox().vertex(0).y, 335.0);
}

void tst_ChartModel::zeroValuesLeaveThePicture()
{
    for (int subtype = 1; subtype <= 7; ++subtype) {
        auto model = centred(2, 2, {0, 0, 0, 0}, subtype);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(model->box(k).vertex(0).x >= 50000, qPrintable(QString::number(subtype)));
        // The axis box is still there, and nothing is undefined.
        QVERIFY(std::isfinite(model->axisBox().vertex(7).y));
        model->shapeForType(7 + subtype);
        model->depthSort(subtype);
        QCOMPARE(model->order().size(), size_t(4));
    }
}

void tst_ChartModel::widthAndDepthReturnToTheirFirstSize()
{
    auto model = centred(2, 3, {1, 2, 3, -1, 5, 6}, 4, 485, 385, 0.348);
    std::vector<ChartPoint> before;
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 8; ++i)
            before.push_back(model->box(k).vertex(i));
    const ChartPoint axisCorner = model->axisBox().vertex(7);

    model->setWidth(50);
    model->setDepth(30);
    QVERIFY(std::fabs(model->box(0).vertex(1).x - before[1].x) > 1);
    model->setWidth(100);
    model->setDepth(100);
    size_t n = 0;
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < 8; ++i, ++n) {
            const ChartPoint &p = model->box(k).vertex(i);
            QVERIFY(std::fabs(p.x - before[n].x) < 0.01);
            QVERIFY(std::fabs(p.y - before[n].y) < 0.01);
            QVERIFY(std::fabs(p.z - before[n].z) < 0.01);
        }
    }
    QCOMPARE(model->axisBox().vertex(7).x, axisCorner.x);
    QCOMPARE(model->axisBox().vertex(7).z, axisCorner.z);
}

void tst_ChartModel::visibility_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QList<int>>("visible");
    // Unrotated every face counts as seen.
    QTest::newRow("unrotated") << 0.0 << QList<int> {1, 1, 1, 1, 1, 1};
    // Turned toward the viewer: the front, the right side and the top; the floor, the back and
    // the left side are back walls.
    QTest::newRow("turned by 20 degrees") << 0.348 << QList<int> {1, 1, 0, 0, 0, 1};
}

void tst_ChartModel::visibility()
{
    QFETCH(double, angle);
    QFETCH(QList<int>, visible);
    auto model = centred(1, 1, {1}, 4, 485, 385, angle);
    model->shapeForType(4);
    CTChartBox &axis = model->axisBox();
    axis.updateVisibility();
    QList<int> seen;
    for (int f = 0; f < 6; ++f)
        seen << int(axis.isVisible(f));
    QCOMPARE(seen, visible);
}

void tst_ChartModel::paintingOrder_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("order");
    // Equal depths keep index order.
    QTest::newRow("flat columns") << 1 << 3 << QList<double> {1, 2, 3, 4, 5, 6}
                                  << QList<int> {0, 1, 2, 3, 4, 5};
    // One behind the other: the farthest column first.
    QTest::newRow("rows of depth")
            << 7 << 3 << QList<double> {1, 2, 3, 4, 5, 6} << QList<int> {2, 5, 1, 4, 0, 3};
    // Negative boxes from the last to the first, then the others in column order; unrotated
    // every face of the axis box is seen, so each row and the rows are reversed.
    QTest::newRow("stacks") << 5 << 4 << QList<double> {3, -2, 4, -1, 1, 1, 1, 1}
                            << QList<int> {7, 6, 5, 4, 2, 0, 1, 3};
}

void tst_ChartModel::paintingOrder()
{
    QFETCH(int, subtype);
    QFETCH(int, columns);
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, order);
    const std::vector<double> data(values.begin(), values.end());
    auto model = centred(int(data.size()) / columns, columns, data, subtype);
    model->shapeForType(subtype);
    model->depthSort(subtype);
    QCOMPARE(QList<int>(model->order().begin(), model->order().end()), order);
}

void tst_ChartModel::pyramidsEndInAPoint()
{
    auto model = centred(1, 2, {2, 4}, 1);
    model->shapeForType(8);
    const CTChartBox &box = model->box(1);
    // The value end shrinks to the middle of its face, the foot stays whole.
    for (int corner : {0, 1, 4, 5}) {
        QCOMPARE(box.shownVertex(corner).x, (249.5 + 385) / 2);
        QCOMPARE(box.shownVertex(corner).y, 64.0);
    }
    QCOMPARE(box.shownVertex(2).x, 249.5);
    QCOMPARE(box.shownVertex(3).x, 385.0);
    // A bar keeps its corners.
    model->shapeForType(1);
    QCOMPARE(box.shownVertex(0).x, 249.5);
}

void tst_ChartModel::recycledStorageBuildsTheSameModel_data()
{
    QTest::addColumn<int>("oldRows");
    QTest::addColumn<int>("rows");
    QTest::newRow("from a larger model") << 5 << 2;
    QTest::newRow("from a smaller model") << 1 << 4;
    QTest::newRow("from a model of the same size") << 3 << 3;
}

// A chart rebuilt on each change hands the old model's storage to the new one: what is built
// in it is what a fresh model holds.
void tst_ChartModel::recycledStorageBuildsTheSameModel()
{
    QFETCH(int, oldRows);
    QFETCH(int, rows);
    const int columns = 3;
    std::vector<double> oldValues(size_t(oldRows * columns), 7.5);
    std::vector<double> values;
    for (int i = 0; i < rows * columns; ++i)
        values.push_back(1 + (i * 5) % 7);
    CTChartModel old(oldRows, columns, oldValues.data(), 2, ChartPoint {400, 300, 0, 1});
    const CTChartModel fresh(rows, columns, values.data(), 5, ChartPoint {485, 385, 0, 1});
    const CTChartModel recycled(rows, columns, values.data(), 5, ChartPoint {485, 385, 0, 1}, &old);
    QCOMPARE(recycled.boxCount(), fresh.boxCount());
    QCOMPARE(recycled.values(), fresh.values());
    QCOMPARE(recycled.order(), fresh.order());
    for (int k = 0; k < fresh.boxCount(); ++k) {
        for (int v = 0; v < 8; ++v) {
            const ChartPoint a = recycled.box(k).vertex(v), b = fresh.box(k).vertex(v);
            QCOMPARE(a.x, b.x);
            QCOMPARE(a.y, b.y);
            QCOMPARE(a.z, b.z);
        }
    }
}

QTEST_GUILESS_MAIN(tst_ChartModel)
#include "tst_chartmodel.moc"
