/*
 * Checks that the text wrapper and painter singletons are children of the application object, so
 * Qt deletes both along with it, and that a second request for the wrapper yields the same object.
 */
#include "text/layout/textpainter.h"
#include "text/layout/wrapper.h"

#include <QKeyEvent>
#include <QTest>

class tst_TextEngineSeams : public QObject
{
    Q_OBJECT
private slots:
    void sharedEnginesLiveWithTheApplication();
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

QTEST_MAIN(tst_TextEngineSeams)
#include "tst_textengineseams.moc"
