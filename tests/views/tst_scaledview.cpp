#include "../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Whether every column (or row) at one place of each three is a copy of the one after it, as in
// a picture of widget pixels stretched by half as much again onto the screen.
bool stretchedByHalf(const QImage &image, bool columns)
{
    const int length = columns ? image.width() : image.height();
    const int across = columns ? image.height() : image.width();
    const auto pixel = [&](int along, int at) {
        return columns ? image.pixel(along, at) : image.pixel(at, along);
    };
    for (int phase = 0; phase < 3; ++phase) {
        bool copies = true;
        for (int along = phase; along + 1 < length && copies; along += 3) {
            for (int at = 0; at < across && copies; ++at)
                copies = pixel(along, at) == pixel(along + 1, at);
        }
        if (copies)
            return true;
    }
    return false;
}

} // namespace

// The view on a screen scaled by 1.5.
class tst_ScaledView : public QObject
{
    Q_OBJECT
private slots:
    void textIsDrawnAtTheScreensResolution();
};

// Text drawn at the screen's resolution shows detail between the widget's pixels; stretched up
// from them it would be blurred or blocky.
void tst_ScaledView::textIsDrawnAtTheScreensResolution()
{
    CTWrapper::instance();
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    auto view = std::make_unique<CTTextDocView>();
    view->resize(600, 500);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCOMPARE(view->viewport()->devicePixelRatioF(), 1.5);
    view->setDocument(doc.get());
    CTWordProcessor *wp = CTWordProcessor::install(doc.get());
    CTTextBlock *block = defaultBlocks(*doc).first();
    wp->activateBlock(block, QPoint(0, 0), true);
    for (int line = 0; line < 12; ++line) {
        for (const char c : QByteArrayLiteral("Quick brown foxes jump over lazy dogs"))
            wp->typeCharacter(c, true);
        wp->typeParagraphBreak(true);
    }
    view->setActiveBlock(nullptr);
    QCoreApplication::processEvents();
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), view->viewport()->size() * 1.5);
    // The page and its text fill the part looked at.
    const QRect text(view->contentsToViewport(block->documentRect().topLeft()) * 1.5,
                     QSize(450, 180));
    const QImage part = shown.copy(text);
    QVERIFY(!stretchedByHalf(part, true));
    QVERIFY(!stretchedByHalf(part, false));
    view.reset();
    doc.reset();
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    tst_ScaledView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledview.moc"
