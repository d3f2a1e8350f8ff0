/*
 * Pins down that assigning one line to another leaves the target's justificationExtra alone, and
 * that equality ignores it but still compares the end mark width.
 */
#include "text/model/textline.h"

#include <QTest>

class tst_TextLine : public QObject
{
    Q_OBJECT
private slots:
    void justificationExtraIsTheLayoutsOwn();
};

void tst_TextLine::justificationExtraIsTheLayoutsOwn()
{
    CTTextLine a;
    a.start = 4;
    a.width = 120;
    a.ascent = 10;
    a.descent = 3;
    a.y = 300;
    a.justificationExtra = 5;
    CTTextLine b;
    b.justificationExtra = 12;
    QVERIFY(a != b);
    b = a;
    QCOMPARE(b.justificationExtra, 12);
    QCOMPARE(b.start, 4);
    QCOMPARE(b.y, 300);
    QVERIFY(a == b);
    // Ascent 10 plus descent 3 plus one.
    QCOMPARE(b.height(), 14);
    b.endMarkWidth = 1;
    QVERIFY(a != b);
}

QTEST_MAIN(tst_TextLine)
#include "tst_textline.moc"
