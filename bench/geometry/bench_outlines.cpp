// Outline geometry throughput: flattening, region, hit tests, and the line spans the text
// layout asks for every line of every block. Prints outlines per second and nanoseconds per
// line query; run it by hand, it is not a test.

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"

#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long nanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// A closed curve through 36 Symmetrical nodes on a wavy circle.
std::unique_ptr<CTShape> bezier36(QPoint centre, int radius)
{
    QList<CTNode *> nodes;
    // Even nodes sit on the full radius and odd ones at 0.8 of it, which makes the wave. Each arm
    // follows the circle's tangent for an eighth of the radius, cut to whole units: with radius
    // 30, node 0 lies at centre + (30, 0) and its arm is (0, 3).
    for (int i = 0; i < 36; ++i) {
        const double a = i * 2 * M_PI / 36;
        const double r = radius * (i % 2 ? 0.8 : 1.0);
        const QPoint p(centre.x() + int(r * std::cos(a)), centre.y() + int(r * std::sin(a)));
        const QPoint arm(int(-std::sin(a) * radius / 8), int(std::cos(a) * radius / 8));
        nodes.append(new CTNode(p, p + arm));
    }
    return std::make_unique<CTShape>(nodes);
}

// Yields three plain shapes per step plus at most one auto shape, so 1000 steps give up to 4000
// outlines. Positions and sizes come from remainders of i, so every run measures the same set.
std::vector<std::unique_ptr<CTGShape>> makeOutlines(int eachKind)
{
    std::vector<std::unique_ptr<CTGShape>> shapes;
    for (int i = 0; i < eachKind; ++i) {
        // For i = 120 this is (140, 0) with a size of 160 x 150.
        const QPoint topLeft(i % 50 * 7, i % 30 * 11);
        const QPoint size(40 + i % 200, 30 + i % 150);
        shapes.push_back(std::make_unique<CTShape>(topLeft, topLeft + size, true));
        shapes.push_back(std::make_unique<CTShape>(topLeft, topLeft + size, false));
        shapes.push_back(bezier36(topLeft + size, 30 + i % 120));
    }
    // Every auto-shape type of the catalogue, laid out in frames of varying size.
    const QList<int> types = autoShapeCatalogue();
    for (int i = 0; i < eachKind; ++i) {
        const QPoint topLeft(i % 50 * 7, i % 30 * 11);
        const QRect frame(topLeft, QSize(40 + i % 200, 30 + i % 150));
        // The index wraps round the catalogue, so every type is reached only when eachKind is at
        // least its length. A type that gives no shape is skipped, which is why the report counts
        // the vector.
        if (auto shape = createAutoShape(types.at(i % types.size()), frame, true, nullptr))
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

void benchOutlines(int eachKind)
{
    auto shapes = makeOutlines(eachKind);
    int hits = 0;
    // Started after the shapes are built, so their construction is not timed.
    const Clock::time_point start = Clock::now();
    for (const auto &shape : shapes) {
        CTShapeOutline *outline = shape->outline();
        outline->invalidate();
        const QRect box = shape->boundingRect();
        // Sixteen points along the box's middle row, from its left edge to 15/16 of its width:
        // offsets 0, 10, ... 150 in a box 160 wide.
        for (int k = 0; k < 16; ++k)
            hits += shape->contains(box.topLeft() + QPoint(box.width() * k / 16, box.height() / 2));
    }
    const long long ns = nanosecondsSince(start);
    // Printing the hits keeps their computation from being optimised away. The factor 1e9 makes
    // the rate a floating-point division: 4000 outlines in 20 ms print as 200000.
    std::printf("flatten + region + 16 hit tests: %zu outlines in %lld us, %lld outlines/s "
                "(%d hits)\n",
                shapes.size(), ns / 1000, ns > 0 ? (long long)(shapes.size() * 1e9 / ns) : 0, hits);
}

void benchLines(const char *name, CTGShape &shape, int pageHeight)
{
    CTShapeOutline *outline = shape.outline();
    outline->invalidate();
    Clock::time_point start = Clock::now();
    outline->lineRect(0, 14, 20); // builds the row table
    const long long first = nanosecondsSince(start);
    int lines = 0;
    int fitted = 0;
    // Restarted so that the cost of the first call stays out of the time per line.
    start = Clock::now();
    for (int round = 0; round < 20; ++round) {
        // A height of 842 gives y = 0 to 826, 60 lines a round and 1200 queries in all.
        for (int y = 0; y + 14 < pageHeight; y += 14) {
            fitted += outline->lineRect(y, 14, 20).width() > 0;
            ++lines;
        }
    }
    const long long ns = nanosecondsSince(start);
    std::printf("lineRect on %s: first call %lld us, then %lld ns per line (%d of %d fit)\n", name,
                first / 1000, lines ? ns / lines : 0, fitted, lines);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    benchOutlines(1000);

    const int width = 595;
    const int height = 842; // an A4 page in points
    CTShape pageRect(QPoint(0, 0), QPoint(width - 1, height - 1), true);
    benchLines("a page-sized rectangle outline", pageRect, height);
    CTShape pageEllipse(QPoint(0, 0), QPoint(width - 1, height - 1), false);
    benchLines("a page-sized ellipse outline", pageEllipse, height);
    // The radius, 421, exceeds half the page's width, so the curve runs past both sides.
    auto pageCurve = bezier36(QPoint(width / 2, height / 2), height / 2);
    benchLines("a page-sized 36-node curve", *pageCurve, height);
    CTRectShape turned(QRect(100, 100, width, height));
    turned.rotate(QPoint(100, 100), 0.3);
    benchLines("a turned page rectangle", turned, height);
    return 0;
}
