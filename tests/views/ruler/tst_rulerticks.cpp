#include "views/ruler/ruler.h"

#include "fixeddpiwidget.h"

#include <QPaintEngine>
#include <QTest>

#include <map>

namespace {

// A paint device that keeps what is drawn on it: each tick as a line, each number as its text
// and the point where it starts, both in device pixels.
class Recorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPoint at;
    };
    QList<QLine> lines;
    QList<Text> texts;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 3000;
        case PdmHeight:
            return 3000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 100;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(Recorder *recorder) : QPaintEngine(AllFeatures), m_recorder(recorder) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_recorder->lines << m_transform.map(lines[i]);
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_recorder->lines << m_transform.map(lines[i]).toLine();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_recorder->texts << Text {item.text(), m_transform.map(p).toPoint()};
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }

    private:
        Recorder *m_recorder;
        QTransform m_transform;
    };
    mutable Engine m_engine {this};
};

// Exposes the scale drawing to the recorder.
class Ruler : public CTRuler
{
public:
    using CTRuler::CTRuler;
    using CTRuler::drawContents;
};

// A ruler on a 100-dpi screen, which it ignores: it measures pages at 75 pixels to the inch (3 to
// the millimetre, 9.375 to the eighth inch), numbering from range start 50 with no scroll
// offset, as a document view sets it up.
struct Fixture
{
    Fixture(int orientation, int unit, int zoom, int length = 1000)
        : viewport(100, &parent), ruler(orientation, 25, &viewport)
    {
        if (orientation == CTRuler::Horizontal)
            ruler.resize(length, 25);
        else
            ruler.resize(25, length);
        ruler.setUnit(unit);
        ruler.setRangeStart(50);
        ruler.setRangeEnd(100000);
        ruler.setOffset(0);
        if (zoom != 100)
            ruler.setZoom(zoom);
    }

    // Draws the scale and returns, for each position along the ruler, where the tick there
    // starts across it (the longest tick drawn at that position).
    std::map<int, int> ticks()
    {
        draw();
        std::map<int, int> tops;
        const bool horizontal = ruler.orientation() == CTRuler::Horizontal;
        for (const QLine &line : std::as_const(recorder.lines)) {
            const int along = horizontal ? line.x1() : line.y1();
            const int top = horizontal ? line.y1() : line.x1();
            auto it = tops.find(along);
            if (it == tops.end() || top < it->second)
                tops[along] = top;
        }
        return tops;
    }

    // The numbers in drawing order, as "text@position along the ruler".
    QStringList numbers()
    {
        draw();
        QStringList result;
        const bool horizontal = ruler.orientation() == CTRuler::Horizontal;
        for (const Recorder::Text &t : std::as_const(recorder.texts))
            result << t.text + QLatin1Char('@') + QString::number(horizontal ? t.at.x() : t.at.y());
        return result;
    }

    void draw()
    {
        recorder.lines.clear();
        recorder.texts.clear();
        QPainter p(&recorder);
        ruler.drawContents(&p);
    }

    QWidget parent;
    FixedDpiWidget viewport;
    Ruler ruler;
    Recorder recorder;
};

// A number drawn at position pos starts 2 pixels per character before it (horizontal ruler)
// or below it (vertical ruler, reading upwards).
QString horizontalNumber(const QString &text, double pos)
{
    return text + QLatin1Char('@') + QString::number(int(pos - 2 * text.size()));
}

QString verticalNumber(const QString &text, double pos)
{
    return text + QLatin1Char('@') + QString::number(int(pos + 2 * text.size()));
}

// Level tops on a 25-pixel ruler: ticks start 4 below them.
constexpr int level3 = 11;
constexpr int level2 = 14;
constexpr int level1 = 18;
constexpr int level0 = 20;

} // namespace

class tst_RulerTicks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ticksAtFullSize_data();
    void ticksAtFullSize();
    void numbersAtFullSize_data();
    void numbersAtFullSize();
    void thinnedWhenZoomedOut();
    void halfStepNumbers_data();
    void halfStepNumbers();
    void pagesRestartNumbering();
    void numberingGoesOnPastTheLastPage_data();
    void numberingGoesOnPastTheLastPage();
    void bookOriginCountsAwayFromSpine();
    void nothingBeforeRangeStart();
    void thinningLastsOnePaint();
};

void tst_RulerTicks::initTestCase()
{
    // The recorder must see ticks as lines and numbers as text, not as shapes.
    Fixture f(CTRuler::Horizontal, 3, 100);
    QVERIFY(!f.ticks().empty());
    QVERIFY(!f.numbers().isEmpty());
}

void tst_RulerTicks::ticksAtFullSize_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("top"); // 0: no tick there

    const int mm = 3;
    // Millimetre: 1-mm ticks except at multiples of 5, 5-mm ticks at odd multiples of 5,
    // centimetre ticks; 3 pixels to the millimetre from 50 on.
    QTest::newRow("mm 0") << mm << 50 << level3;
    QTest::newRow("mm 1") << mm << 53 << level1;
    QTest::newRow("mm 5") << mm << 65 << level2;
    QTest::newRow("mm 10") << mm << 80 << level3;
    QTest::newRow("mm 15") << mm << 95 << level2;
    QTest::newRow("mm 20") << mm << 110 << level3;
    QTest::newRow("mm between") << mm << 52 << 0;
    QTest::newRow("cm 5") << 4 << 65 << level2;
    QTest::newRow("cm 1") << 4 << 53 << level1;
    // Inch: eighth, quarter and half ticks at odd counts, 9.375 pixels to the eighth, drawn at
    // the pixel the position truncates to.
    QTest::newRow("inch 1/8") << 2 << 59 << level0;
    QTest::newRow("inch 1/4") << 2 << 68 << level1;
    QTest::newRow("inch 3/8") << 2 << 78 << level0;
    QTest::newRow("inch 1/2") << 2 << 87 << level2;
    QTest::newRow("inch 1") << 2 << 125 << level3;
    // Point: pica ticks (12.5 pixels) except every third, half-inch ticks, inch ticks.
    QTest::newRow("point 1 pica") << 0 << 62 << level1;
    QTest::newRow("point 3 picas") << 0 << 87 << level2;
    QTest::newRow("point 4 picas") << 0 << 100 << level1;
    QTest::newRow("point 6 picas") << 0 << 125 << level3;
}

void tst_RulerTicks::ticksAtFullSize()
{
    QFETCH(int, unit);
    QFETCH(int, position);
    QFETCH(int, top);
    Fixture f(CTRuler::Horizontal, unit, 100);
    const std::map<int, int> ticks = f.ticks();
    const auto it = ticks.find(position);
    QCOMPARE(it == ticks.end() ? 0 : it->second, top);
}

void tst_RulerTicks::numbersAtFullSize_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("first");

    QTest::newRow("millimetre") << 3
                                << QStringList {horizontalNumber("0", 50),
                                                horizontalNumber("10", 80),
                                                horizontalNumber("20", 110)};
    QTest::newRow("centimetre") << 4
                                << QStringList {horizontalNumber("0", 50),
                                                horizontalNumber("1", 80),
                                                horizontalNumber("2", 110)};
    QTest::newRow("inch") << 2
                          << QStringList {horizontalNumber("0", 50), horizontalNumber("1", 125),
                                          horizontalNumber("2", 200)};
    QTest::newRow("point") << 0
                           << QStringList {horizontalNumber("0", 50), horizontalNumber("72", 125),
                                           horizontalNumber("144", 200)};
    QTest::newRow("pica") << 1
                          << QStringList {horizontalNumber("0", 50), horizontalNumber("6", 125),
                                          horizontalNumber("12", 200)};
}

void tst_RulerTicks::numbersAtFullSize()
{
    QFETCH(int, unit);
    QFETCH(QStringList, first);
    Fixture f(CTRuler::Horizontal, unit, 100);
    QCOMPARE(f.numbers().mid(0, 3), first);
}

// At 40 % only centimetre ticks remain; every second number is left out and its tick is
// 4 pixels shorter.
void tst_RulerTicks::thinnedWhenZoomedOut()
{
    Fixture f(CTRuler::Horizontal, 3, 40);
    const std::map<int, int> ticks = f.ticks();
    // 1.2 pixels to the millimetre.
    QCOMPARE(ticks.at(50), level3);
    QCOMPARE(ticks.at(62), level3 + 4);
    QCOMPARE(ticks.at(74), level3);
    QCOMPARE(ticks.at(86), level3 + 4);
    QCOMPARE(ticks.count(56), 0u); // no 5-mm tick
    QCOMPARE(f.numbers().mid(0, 3),
             (QStringList {horizontalNumber("0", 50), horizontalNumber("20", 74),
                           horizontalNumber("40", 98)}));
}

void tst_RulerTicks::halfStepNumbers_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QStringList>("halves");

    // At 200 % a millimetre is 6 pixels and an inch 150.
    QTest::newRow("inch 200 %") << 2 << 200
                                << QStringList {horizontalNumber("0.5", 125),
                                                horizontalNumber("1.5", 275)};
    QTest::newRow("mm 200 %") << 3 << 200
                              << QStringList {horizontalNumber("5", 80),
                                              horizontalNumber("15", 140)};
    QTest::newRow("point 400 %") << 0 << 400 << QStringList {horizontalNumber("36", 200)};
    QTest::newRow("mm 150 %") << 3 << 150 << QStringList();
}

void tst_RulerTicks::halfStepNumbers()
{
    QFETCH(int, unit);
    QFETCH(int, zoom);
    QFETCH(QStringList, halves);
    Fixture f(CTRuler::Horizontal, unit, zoom, 500);
    const QStringList numbers = f.numbers();
    for (const QString &half : std::as_const(halves))
        QVERIFY2(numbers.contains(half), qPrintable(half + " in " + numbers.join(' ')));
    if (halves.isEmpty()) {
        for (const QString &n : numbers)
            QVERIFY2(!n.startsWith(QLatin1String("5@")), qPrintable(n));
    }
}

// A text document whose pages are 306 mm long: numbering starts again at 0 at every page; the
// last number of a page, 300, sits 300 mm after its page's start.
void tst_RulerTicks::pagesRestartNumbering()
{
    Fixture f(CTRuler::Vertical, 3, 100, 2600);
    for (int page = 0; page < 3; ++page)
        f.ruler.addPageTick(306);
    const QStringList numbers = f.numbers();
    for (int page = 0; page < 2; ++page) {
        const double pageStart = 50 + page * 306 * 3;
        QVERIFY(numbers.contains(verticalNumber("0", pageStart)));
        QVERIFY(numbers.contains(verticalNumber("10", pageStart + 30)));
        QVERIFY(numbers.contains(verticalNumber("300", pageStart + 900)));
    }
    QVERIFY(!numbers.contains(verticalNumber("310", 50 + 930)));
    for (const QString &n : numbers)
        QVERIFY2(!n.startsWith(QLatin1String("310@")), qPrintable(n));
    // The 5-mm ticks follow each page's own start.
    const std::map<int, int> ticks = f.ticks();
    QCOMPARE(ticks.at(50 + 918 + 15), level2);
}

void tst_RulerTicks::numberingGoesOnPastTheLastPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("one page across (a newspaper of one column)") << 1;
    QTest::newRow("two pages across") << 2;
}

// Numbering starts again at 0 where a page begins, and nowhere else: beyond the last page the
// numbers go on from its start.
void tst_RulerTicks::numberingGoesOnPastTheLastPage()
{
    QFETCH(int, pages);
    Fixture f(CTRuler::Horizontal, 3, 100, 50 + 216 * 3 * (pages + 1));
    for (int page = 0; page < pages; ++page)
        f.ruler.addPageTick(216);
    const QStringList numbers = f.numbers();
    const double lastStart = 50 + (pages - 1) * 216 * 3;
    QCOMPARE(numbers.count(horizontalNumber("0", lastStart)), 1);
    for (int page = 0; page < pages; ++page)
        QVERIFY(numbers.contains(horizontalNumber("0", 50 + page * 216 * 3)));
    int zeros = 0;
    for (const QString &n : numbers)
        zeros += n.startsWith(QLatin1String("0@")) ? 1 : 0;
    QCOMPARE(zeros, pages);
    QVERIFY(numbers.contains(horizontalNumber("220", lastStart + 660)));
    QVERIFY(numbers.contains(horizontalNumber("300", lastStart + 900)));
}

// A book origin 37 mm after the range start on a centimetre ruler: 3 at 7 mm, counting down to
// 0 at the origin and up again beyond it.
void tst_RulerTicks::bookOriginCountsAwayFromSpine()
{
    Fixture f(CTRuler::Horizontal, 4, 100);
    f.ruler.setBookOrigin(37);
    const QStringList expected {horizontalNumber("3", 50 + 21),  horizontalNumber("2", 50 + 51),
                                horizontalNumber("1", 50 + 81),  horizontalNumber("0", 50 + 111),
                                horizontalNumber("1", 50 + 141), horizontalNumber("2", 50 + 171)};
    QCOMPARE(f.numbers().mid(0, 6), expected);
    // The finer ticks also reach back from the first number to the range start.
    const std::map<int, int> ticks = f.ticks();
    QCOMPARE(ticks.at(50 + 21 - 15), level2);
    QCOMPARE(ticks.at(50 + 21 - 3), level1);
}

void tst_RulerTicks::nothingBeforeRangeStart()
{
    for (int unit = 0; unit < 5; ++unit) {
        Fixture f(CTRuler::Horizontal, unit, 100);
        const std::map<int, int> ticks = f.ticks();
        QVERIFY(!ticks.empty());
        QCOMPARE(ticks.begin()->first, 50);
    }
}

// The thinning of a paint at 40 % is forgotten by the next paint.
void tst_RulerTicks::thinningLastsOnePaint()
{
    Fixture f(CTRuler::Horizontal, 3, 40);
    QVERIFY(!f.numbers().contains(horizontalNumber("10", 62)));
    QVERIFY(f.ruler.setZoom(200));
    const QStringList numbers = f.numbers();
    QVERIFY(numbers.contains(horizontalNumber("10", 110)));
    QVERIFY(numbers.contains(horizontalNumber("30", 230)));
}

QTEST_MAIN(tst_RulerTicks)
#include "tst_rulerticks.moc"
