/*
 * Builds a two-page document with text, a chart and a picture, saves it, reads it back and saves
 * the result again. The two files must be the same byte for byte, which covers whatever the format
 * stores without a separate check for each field.
 */
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "text/model/textcontainer.h"

#include "documentfixture.h"

#include <QImage>
#include <QTest>

// The model on its own, as a program without a window uses it: this test links the model
// library alone.
class tst_ModelAlone : public QObject
{
    Q_OBJECT
private slots:
    void documentRoundTripsWithoutWindow();

private:
    DocumentEnvironment m_environment;
};

void tst_ModelAlone::documentRoundTripsWithoutWindow()
{
    auto doc = newTextDocument(2);
    CTPage *first = doc->page(1);
    CTPage *second = doc->page(2);
    QVERIFY(first && second);
    auto *text = static_cast<CTTextBlock *>(first->defaultBlock());
    text->textContainer()->appendPlainText(QStringLiteral("A model without a window\r"));

    auto *charted = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(299, 249), true), first, 0);
    QVERIFY(first->insertBlock(charted, false));
    auto chart = std::make_unique<CTChartObject>(charted);
    chart->rowCount = 1;
    chart->columnCount = 3;
    chart->subtype = 4;
    // One row of three columns needs 1 x 3 = 3 values. The fill and pen lists get one entry each,
    // and the model is rebuilt only after all of these are set.
    chart->values = {1.5, 2.0, 4.25};
    chart->fills.push_back(CTChartObject::startingFill(0));
    chart->seriesPens.push_back(QPen(Qt::black, 0));
    chart->rebuildModel();
    // release() gives up ownership here, so the test must not delete the chart afterwards.
    charted->insertChart(chart.release(), false);

    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    CTObjectBlock *pictured = CTObjectBlock::createForImage(second, image, QPoint(60, 80));
    QVERIFY(pictured);
    QVERIFY(second->insertBlock(pictured, false));

    const QString saved = m_environment.path(QStringLiteral("alone.xml"));
    const QString again = m_environment.path(QStringLiteral("again.xml"));
    // The document is moved into reopen, so the pointers to its pages and blocks must not be used
    // from here on.
    auto read = reopen(std::move(doc), saved);
    QVERIFY(read);
    QCOMPARE(read->pageCount(), 2);
    QCOMPARE(read->images()->entries().size(), size_t(1));
    QVERIFY(read->save(again));
    const QByteArray bytes = fileBytes(saved);
    QCOMPARE(fileBytes(again), bytes);
    // Equal files alone would not show something lost in the first save, as it would be absent
    // from both. This loop makes sure that each kind of content reached the file.
    for (const char *expected :
         {"<Chart ", "<ImageResource ", "A model without a window", "<ObjectBlock"})
        QVERIFY2(bytes.contains(expected), expected);
}

QTEST_MAIN(tst_ModelAlone)
#include "tst_modelalone.moc"
