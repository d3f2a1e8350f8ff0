/*
 * Checks that findMenuAction finds an action by the int id stored as its data, at the top level or
 * inside a submenu, and returns null when nothing matches or there is no menu.
 */
#include "document/undo/undohost.h"

#include <QAction>
#include <QMenu>
#include <QTest>

class tst_UndoHost : public QObject
{
    Q_OBJECT
private slots:
    void findMenuAction_data();
    void findMenuAction();
};

void tst_UndoHost::findMenuAction_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("top level") << 11010 << "&Undo";
    QTest::newRow("in a submenu") << 14020 << "Chart";
    QTest::newRow("missing") << 99999 << QString();
    // An action without an id must not match id 0.
    QTest::newRow("id 0") << 0 << QString();
}

void tst_UndoHost::findMenuAction()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QMenu edit;
    edit.addAction(QStringLiteral("&Undo"))->setData(11010);
    // Neither the separator nor the Insert entry has data, and an empty QVariant converts to 0,
    // which is what the id 0 row guards against.
    edit.addSeparator();
    QMenu *insert = edit.addMenu(QStringLiteral("Insert"));
    insert->addAction(QStringLiteral("Image"))->setData(14010);
    insert->addAction(QStringLiteral("Chart"))->setData(14020);

    QAction *found = ::findMenuAction(&edit, id);
    QCOMPARE(found ? found->text() : QString(), text);
    QCOMPARE(::findMenuAction(nullptr, id), nullptr);
}

QTEST_MAIN(tst_UndoHost)
#include "tst_undohost.moc"
