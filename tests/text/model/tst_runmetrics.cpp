/*
 * Checks the measuring of text runs: CTRunMetrics takes a FontAttr or an InlineBlock and answers
 * with a font, character widths and heights. Some tests measure real fonts and so depend on those
 * installed; others make a CTFixedMetricsSource current so that the sums can be written out. The
 * current source is shared state and a local object of the test, so it is set back to null before
 * that object goes away.
 */
#include "text/model/runmetrics.h"

#include "document/blocks/textblock.h"
#include "text/model/fontattr.h"
#include "text/model/inlineblock.h"
#include "text/model/metricssource.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <optional>

class tst_RunMetrics : public QObject
{
    Q_OBJECT
private slots:
    void helveticaIsNimbusSans();
    void scriptAndCapitals_data();
    void scriptAndCapitals();
    void widths();
    void drawnAdvanceIsTheSumOfWidths_data();
    void drawnAdvanceIsTheSumOfWidths();
    void sizesFromFixedSource();
    void sizesFollowTheSourceAndTheValues();
    void inlineBlock();
};

// The layout numbers of the tests were taken with these fonts; anything else must stop them.
void tst_RunMetrics::helveticaIsNimbusSans()
{
    const FontAttr attributes;
    const CTRunMetrics metrics(&attributes);
    const QString family = QFontInfo(metrics.font()).family();
    // fontconfig may add the foundry: "Nimbus Sans [urw]".
    if (!family.startsWith(QLatin1String("Nimbus Sans")))
        QFAIL(qPrintable(QStringLiteral("\"helvetica\" resolves to \"%1\", not to Nimbus Sans: "
                                        "check fontconfig and fonts-urw-base35")
                                 .arg(family)));
    QCOMPARE(metrics.font().pixelSize(), 12);
}

void tst_RunMetrics::scriptAndCapitals_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("raise");
    QTest::addColumn<int>("lower");
    // Script 2 raises and 1 lowers, each at half the size and moved by that amount, fractions
    // dropped: 13 gives 6. Small capitals take three quarters, 12 giving 9, and together with
    // raising 4. Size 0 is lifted to 1.
    QTest::newRow("plain") << 12 << 0 << 0 << 12 << 0 << 0;
    QTest::newRow("raised") << 12 << 2 << 0 << 6 << 6 << 0;
    QTest::newRow("raised small capitals") << 12 << 2 << 2 << 4 << 4 << 0;
    QTest::newRow("lowered") << 13 << 1 << 0 << 6 << 0 << 6;
    QTest::newRow("small capitals") << 12 << 0 << 2 << 9 << 0 << 0;
    QTest::newRow("size 0 is 1") << 0 << 0 << 0 << 1 << 0 << 0;
}

void tst_RunMetrics::scriptAndCapitals()
{
    QFETCH(int, size);
    QFETCH(int, script);
    QFETCH(int, cap);
    FontAttr attributes;
    attributes.pointSize = size;
    attributes.Script = script;
    attributes.Cap = cap;
    const CTRunMetrics metrics(&attributes);
    QTEST(metrics.font().pixelSize(), "pixels");
    QTEST(metrics.raise(), "raise");
    QTEST(metrics.lower(), "lower");
}

void tst_RunMetrics::widths()
{
    FontAttr plain;
    const CTRunMetrics normal(&plain);
    for (uchar c : {uchar(9), uchar(10), uchar(13)})
        QCOMPARE(normal.charWidth(c), 0);
    QVERIFY(normal.charWidth(' ') > 0);
    QVERIFY(normal.charWidth('a') != normal.charWidth('A'));

    FontAttr squeezed;
    // Such a strong squeeze would make the widths negative; they stop at 1.
    squeezed.Compress = -20;
    const CTRunMetrics tight(&squeezed);
    for (uchar c : QByteArray("aW m.\xe4"))
        QCOMPARE(tight.charWidth(c), 1);

    FontAttr capitals;
    capitals.Cap = 1;
    const CTRunMetrics caps(&capitals);
    // With Cap 1 the letter a is measured as A, but the byte 0xe4 keeps its own width.
    QCOMPARE(caps.charWidth('a'), normal.charWidth('A'));
    QCOMPARE(caps.charWidth(0xe4), normal.charWidth(0xe4));
}

void tst_RunMetrics::drawnAdvanceIsTheSumOfWidths_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::newRow("8") << 8 << false;
    QTest::newRow("12") << 12 << false;
    QTest::newRow("72") << 72 << false;
    QTest::newRow("12 bold") << 12 << true;
}

void tst_RunMetrics::drawnAdvanceIsTheSumOfWidths()
{
    QFETCH(int, size);
    QFETCH(bool, bold);
    FontAttr attributes;
    attributes.pointSize = size;
    attributes.weight = bold ? FontAttr::boldWeight : FontAttr::normalWeight;
    const CTRunMetrics metrics(&attributes);
    const QByteArray text("AaBbYyZz");
    int sum = 0;
    for (char c : text)
        sum += metrics.charWidth(uchar(c));
    // Single widths add up to the advance of the whole text only if no kerning is applied and each
    // advance is a whole number of pixels.
    QCOMPARE(QFontMetrics(metrics.font()).horizontalAdvance(QString::fromLatin1(text)), sum);
}

void tst_RunMetrics::sizesFromFixedSource()
{
    // The first four values are the widths of a character and of a space, the ascent and the
    // descent. Compress 1 is added to each width, giving 11 and 6.
    CTFixedMetricsSource fixed(10, 5, 10, 3, 2);
    CTMetricsSource::setCurrent(&fixed);
    FontAttr attributes;
    attributes.AShift = 4;
    attributes.Compress = 1;
    const CTRunMetrics metrics(&attributes);
    QCOMPARE(metrics.charWidth('x'), 11);
    QCOMPARE(metrics.charWidth(' '), 6);
    // AShift 4 and the source's last value 2 lift the ascent from 10 to 16. The height counts that
    // 2 once more and adds 1, which makes 22, while the line spacing leaves AShift out.
    QCOMPARE(metrics.ascent(), 10 + 4 + 2);
    QCOMPARE(metrics.descent(), 3);
    QCOMPARE(metrics.baselineShift(), 4 + 2);
    QCOMPARE(metrics.height(), 3 + 16 + 2 + 1);
    QCOMPARE(metrics.lineSpacing(), 10 + 3 + 1 + 2);

    FontAttr raised;
    raised.Script = 2;
    raised.DShift = 1;
    const CTRunMetrics up(&raised);
    // The raise of 6 is half the default size 12, not taken from the source: ascent 18, descent 4,
    // and a shift of 2 + 6 - 1 = 7.
    QCOMPARE(up.ascent(), 10 + 2 + 6);
    QCOMPARE(up.descent(), 3 + 1);
    QCOMPARE(up.baselineShift(), 2 + 6 - 1);
    CTMetricsSource::setCurrent(nullptr);
}

// Fonts are kept from one run to the next: a new source, even one at the old one's address, and
// values changed in place must still be measured afresh.
void tst_RunMetrics::sizesFollowTheSourceAndTheValues()
{
    FontAttr attributes;
    // An optional builds its value in place, so the second emplace() puts another source at the
    // same address; only the width, 10 and then 7, tells them apart.
    std::optional<CTFixedMetricsSource> source;
    source.emplace(10, 5, 10, 3, 0);
    CTMetricsSource::setCurrent(&*source);
    QCOMPARE(CTRunMetrics(&attributes).charWidth('x'), 10);
    source.emplace(7, 5, 10, 3, 0);
    CTMetricsSource::setCurrent(&*source);
    QCOMPARE(CTRunMetrics(&attributes).charWidth('x'), 7);
    CTMetricsSource::setCurrent(nullptr);

    // Made at size 12 but asked for a width only after the size has changed, these metrics must
    // not follow the attributes.
    const CTRunMetrics plain(&attributes);
    attributes.pointSize = 30;
    const CTRunMetrics larger(&attributes);
    QCOMPARE(larger.font().pixelSize(), 30);
    QVERIFY(larger.charWidth('x') > plain.charWidth('x'));
    attributes.Cap = 2;
    // Three quarters of 30 are 22.5, cut to 22.
    QCOMPARE(CTRunMetrics(&attributes).font().pixelSize(), 22);
    attributes.family = QStringLiteral("courier");
    QCOMPARE(CTRunMetrics(&attributes).font().family(), QStringLiteral("courier"));
    attributes.weight = FontAttr::boldWeight;
    QCOMPARE(CTRunMetrics(&attributes).font().weight(), QFont::Bold);
    attributes.weight = FontAttr::normalWeight;
    QCOMPARE(CTRunMetrics(&attributes).font().weight(), QFont::Normal);
}

void tst_RunMetrics::inlineBlock()
{
    CTTextBlock block(0);
    const QRect bounds = block.boundingRect();
    InlineBlock embedded(&block);
    embedded.DShift = 2;
    const CTRunMetrics metrics(&embedded);
    QCOMPARE(metrics.kind(), 1);
    // A block gives its full width for either character, even 13, which has no width in text. Its
    // whole height counts as ascent, and DShift alone makes the descent.
    QCOMPARE(metrics.charWidth('x'), bounds.width());
    QCOMPARE(metrics.charWidth(13), bounds.width());
    QCOMPARE(metrics.ascent(), bounds.height());
    QCOMPARE(metrics.descent(), 2);
    QCOMPARE(metrics.height(), bounds.height() + 2 + 1);

    // A record that claims to be a block but is none measures as nothing.
    FontAttr impostor;
    impostor.Type = 1;
    const CTRunMetrics none(&impostor);
    QCOMPARE(none.charWidth('x'), 0);
    QCOMPARE(none.ascent(), 0);
}

QTEST_MAIN(tst_RunMetrics)
#include "tst_runmetrics.moc"
