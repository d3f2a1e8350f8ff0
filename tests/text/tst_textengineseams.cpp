#include "text/textpainter.h"
#include "text/wrapper.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

namespace {
// Stands for a text block: the seams only pass the pointer on.
CTTextBlock *const someBlock = reinterpret_cast<CTTextBlock *>(quintptr(0x1000));
} // namespace

class tst_TextEngineSeams : public QObject
{
    Q_OBJECT
private slots:
    void sharedEnginesLiveWithTheApplication();
    void skipsWhatCannotBeLaidOutOrPainted();
};

void tst_TextEngineSeams::sharedEnginesLiveWithTheApplication()
{
    CTWrapper *wrapper = CTWrapper::instance();
    QVERIFY(wrapper);
    QCOMPARE(CTWrapper::instance(), wrapper);
    QCOMPARE(wrapper->parent(), QCoreApplication::instance());
    CTTextPainter *painter = CTTextPainter::instance();
    QVERIFY(painter);
    QCOMPARE(painter->parent(), QCoreApplication::instance());
}

void tst_TextEngineSeams::skipsWhatCannotBeLaidOutOrPainted()
{
    CTWrapper *wrapper = CTWrapper::instance();
    wrapper->clearRequests();
    wrapper->wrap(nullptr, 0, 0);
    wrapper->wrap(someBlock, 5, 3);
    QCOMPARE(wrapper->requests().size(), 1);
    QCOMPARE(wrapper->requests()[0].mode, 3);

    CTTextPainter *textPainter = CTTextPainter::instance();
    textPainter->clearCalls();
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    textPainter->paintBlock(&painter, someBlock, -2, 0); // no text reaches the block
    textPainter->paintBlock(&painter, someBlock, -1, 0);
    QCOMPARE(textPainter->calls().size(), 1);
    QCOMPARE(textPainter->calls()[0].wrapState, -1);
}

QTEST_MAIN(tst_TextEngineSeams)
#include "tst_textengineseams.moc"
