#include "text/layout/textpainter.h"
#include "text/layout/wrapper.h"
#include "text/wordprocessor.h"

#include <QKeyEvent>
#include <QTest>

namespace {
// Stands for a text block: the seams only pass the pointer on.
CTTextBlock *const someBlock = reinterpret_cast<CTTextBlock *>(quintptr(0x1000));
} // namespace

class tst_TextEngineSeams : public QObject
{
    Q_OBJECT
private slots:
    void newestWordProcessorIsCurrent();
    void wordProcessorKeepsEditedBlock();
    void sharedEnginesLiveWithTheApplication();
};

void tst_TextEngineSeams::newestWordProcessorIsCurrent()
{
    QCOMPARE(CTWordProcessor::current(), nullptr);
    {
        CTWordProcessor first;
        QCOMPARE(CTWordProcessor::current(), &first);
        {
            CTWordProcessor second;
            QCOMPARE(CTWordProcessor::current(), &second);
        }
        // The pointer never outlives its word processor.
        QCOMPARE(CTWordProcessor::current(), nullptr);
    }
    auto older = std::make_unique<CTWordProcessor>();
    CTWordProcessor newer;
    older.reset();
    QCOMPARE(CTWordProcessor::current(), &newer);
}

void tst_TextEngineSeams::wordProcessorKeepsEditedBlock()
{
    CTWordProcessor wp;
    wp.activateBlock(someBlock, QPoint(0, 0), true);
    QCOMPARE(wp.activeBlock(), someBlock);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    wp.blockKeyPress(&key, someBlock);
    wp.blockMousePress(nullptr, 7, 9, someBlock);
    wp.deactivateBlock(true);
    QCOMPARE(wp.activeBlock(), nullptr);

    QStringList names;
    for (const CTWordProcessor::Call &c : wp.calls())
        names << c.name;
    QCOMPARE(names,
             QStringList({QStringLiteral("activateBlock"), QStringLiteral("blockKeyPress"),
                          QStringLiteral("blockMousePress"), QStringLiteral("deactivateBlock")}));
    QCOMPARE(wp.calls()[1].key, int(Qt::Key_A));
    QCOMPARE(wp.calls()[2].point, QPoint(7, 9));
}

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

QTEST_MAIN(tst_TextEngineSeams)
#include "tst_textengineseams.moc"
