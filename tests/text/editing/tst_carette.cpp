/*
 * Drives the text caret of a one-page document and judges it by the picture left in the view's
 * back buffer. Each test starts from a caret placed in the page's first block, calls show, blink,
 * hide or redraw, and compares pixels and the visible and blinking flags. Because drawing inverts,
 * an unpaired draw or erase leaves marks, which is why a blank picture is the usual proof.
 */
#include "text/editing/carette.h"

#include "../../document/blocks/recordingview.h"
#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "text/editing/wordprocessor.h"

#include <QTest>

namespace {

bool isBlank(const QImage &image)
{
    // Size and format are taken from the image so that pixels alone decide the comparison.
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

} // namespace

// The caret draws by inverting the view's picture; the tests read that picture.
class tst_Carette : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showTwiceLeavesOneImage();
    void blinkingThenHidingLeavesNothing_data();
    void blinkingThenHidingLeavesNothing();
    void hideWithoutShowDoesNothing();
    void emptyBlockSignIsRed();
    void leavingABlockErasesWhatWasDrawn();

private:
    CTTextBlock *blockOn(int page) const;
    void caretIn(CTTextBlock *block);

    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<CTDocument> m_document;
    CTWordProcessor *m_wp = nullptr;
};

void tst_Carette::init()
{
    m_view = std::make_unique<RecordingView>();
    m_document = newTextDocument(1);
    m_wp = CTWordProcessor::install(m_document.get());
    caretIn(blockOn(1));
}

void tst_Carette::cleanup()
{
    // Goes in the reverse order of init(), so the view outlives the document.
    m_document.reset();
    m_view.reset();
}

CTTextBlock *tst_Carette::blockOn(int page) const
{
    // The cast is unchecked: block 1 of the page must be a text block.
    return static_cast<CTTextBlock *>(m_document->page(page)->block(1));
}

void tst_Carette::caretIn(CTTextBlock *block)
{
    CTTextPosition position;
    position.block = block;
    m_wp->setCaret(position);
}

void tst_Carette::showTwiceLeavesOneImage()
{
    CTCarette *caret = m_wp->carette();
    caret->show(QPoint(10, 10), false);
    const QImage once = m_view->backBuffer();
    QVERIFY(!isBlank(once));
    // A second inversion at the same place would wipe the image out, so show() has to notice that
    // it is already drawn.
    caret->show(QPoint(10, 10), false);
    QCOMPARE(m_view->backBuffer(), once);
    QVERIFY(caret->isVisible());
    QVERIFY(caret->isBlinking());
}

void tst_Carette::blinkingThenHidingLeavesNothing_data()
{
    QTest::addColumn<int>("blinks");
    QTest::newRow("none") << 0;
    QTest::newRow("odd: the image is off") << 1;
    QTest::newRow("even: the image is on") << 2;
}

void tst_Carette::blinkingThenHidingLeavesNothing()
{
    QFETCH(int, blinks);
    CTCarette *caret = m_wp->carette();
    caret->show(QPoint(20, 5), false);
    for (int i = 0; i < blinks; ++i)
        caret->blink();
    // One blink turns the image off, two turn it on again. After an odd count hide() must not
    // invert once more, or it would draw the caret it should remove.
    QCOMPARE(caret->isVisible(), blinks % 2 == 0);
    caret->hide();
    QVERIFY(isBlank(m_view->backBuffer()));
    QVERIFY(!caret->isVisible());
    QVERIFY(!caret->isBlinking());
}

void tst_Carette::hideWithoutShowDoesNothing()
{
    m_wp->carette()->hide();
    m_wp->carette()->redraw();
    QVERIFY(isBlank(m_view->backBuffer()));
}

void tst_Carette::emptyBlockSignIsRed()
{
    CTCarette *caret = m_wp->carette();
    // Blue is set on purpose: a sign drawn in the caret's colour would fail the pixel check below.
    caret->setColor(Qt::blue);
    caret->setShape(CTCarette::EmptyBlockSign);
    caret->setHeight(16);
    caret->show(QPoint(10, 10), false);
    const QImage image = m_view->backBuffer();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(pixel == qRgb(255, 255, 255) || pixel == qRgb(255, 0, 0));
            red += pixel == qRgb(255, 0, 0);
        }
    }
    // Without this a blank picture would pass, since white pixels are accepted above.
    QVERIFY(red > 0);
}

void tst_Carette::leavingABlockErasesWhatWasDrawn()
{
    CTTextBlock *second = drawTextBlock(m_document->page(1), QRect(200, 300, 100, 100));
    CTCarette *caret = m_wp->carette();
    caret->setHeight(30);
    caret->show(QPoint(10, 10), false);
    // Into the other block with another height, colour and shape.
    caretIn(second);
    // The image on the first block was drawn 30 high. Erasing it with the new height of 5, or at
    // the new block's place, would leave part of it behind for the last check to find.
    caret->setHeight(5);
    caret->setColor(Qt::green);
    caret->setShape(CTCarette::ItalicBar);
    caret->show(QPoint(10, 10), false);
    QCOMPARE(caret->block(), second);
    caret->hide();
    QVERIFY(isBlank(m_view->backBuffer()));
}

QTEST_MAIN(tst_Carette)
#include "tst_carette.moc"
