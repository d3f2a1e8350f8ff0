/*
 * Checks that the grid control header compiles; its one empty test passes.
 */
#include "charts/grid/gridcontrol.h"

#include <QTest>

class tst_X : public QObject
{
    Q_OBJECT
private slots:
    void nothing() { }
};

QTEST_MAIN(tst_X)
#include "tst_gridselection.moc"
