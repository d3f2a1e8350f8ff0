/*
 * Checks a tree widget's mouse and key gestures on a small tree, a root with two children, rebuilt
 * for each test run. init() also installs a hook that stands in for showing the popup and records
 * which entries were enabled; cleanup() removes it again. Tests then send clicks, keys or slot
 * calls and compare the editor state, the recorded popups, the emitted signals or the selection.
 */
#include "views/navigation/treeview.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The tree widget's own gestures: rename by a second click, the per-item popup, the drag report
// and the multiple-selection list.
class tst_TreeView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondClickOpensEditor();
    void editorCloses_data();
    void editorCloses();
    void popupFollowsMask_data();
    void popupFollowsMask();
    void dragSignals();
    void selectedItemsInSingleMode();

private:
    void click(QTreeWidgetItem *item);

    // Owns the tree, and through it the items below; those plain pointers are valid only between
    // init() and cleanup().
    std::unique_ptr<CTTreeView> m_tree;
    CTListViewItem *m_root = nullptr;
    CTListViewItem *m_first = nullptr;
    CTListViewItem *m_second = nullptr;
    QList<QList<bool>> m_popups; // the enabled state of each entry, per popup shown
};

void tst_TreeView::init()
{
    // QTest calls init() before each test function and each data row, so no selection, open editor
    // or mask carries over.
    m_tree = std::make_unique<CTTreeView>(nullptr, nullptr, true, true, true, 150, true, nullptr);
    m_tree->setColumnCount(1);
    m_tree->resize(300, 300);
    m_root = new CTListViewItem(m_tree.get(), QStringList {QStringLiteral("root")});
    m_first = new CTListViewItem(m_root, QStringList {QStringLiteral("first")});
    // The second argument names the preceding sibling, which fixes the order first, second.
    m_second = new CTListViewItem(m_root, m_first, QStringList {QStringLiteral("second")});
    // Children of a collapsed item have no visible rectangle, and click() needs one to aim at.
    m_root->setExpanded(true);
    // Each entry carries its id as data; popupFollowsMask() relates these ids to mask bits.
    for (int id : {0, 1, 2})
        m_tree->popupMenu()->addAction(QString::number(id))->setData(id);
    m_popups.clear();
    // Recording instead of running the menu keeps the test from blocking in a popup that waits for
    // the user.
    CTTreeView::setPopupExec([this](QMenu *menu, const QPoint &) {
        QList<bool> states;
        for (QAction *a : menu->actions())
            states << a->isEnabled();
        m_popups << states;
    });
    m_tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
}

void tst_TreeView::cleanup()
{
    // The hook is static and captures this test object, so it is taken out before the tree goes.
    CTTreeView::setPopupExec({});
    m_tree.reset();
}

void tst_TreeView::click(QTreeWidgetItem *item)
{
    // visualItemRect() is in viewport coordinates, so the event goes to the viewport and not to
    // the tree itself.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {},
                      m_tree->visualItemRect(item).center());
}

void tst_TreeView::secondClickOpensEditor()
{
    // The first click only makes the item current; the second one, on the current item, opens the
    // editor.
    click(m_first);
    QCOMPARE(m_tree->currentItem(), m_first);
    QVERIFY(!m_tree->isEditing());
    click(m_first);
    QVERIFY(m_tree->isEditing());
    QCOMPARE(m_tree->editItem(), m_first);
    QCOMPARE(m_tree->lineEdit()->text(), QStringLiteral("first"));
    // The whole name is selected, so typing replaces it.
    QCOMPARE(m_tree->lineEdit()->selectedText(), QStringLiteral("first"));
    // An item whose own switch is off never opens by a click.
    m_tree->closeEdit();
    m_second->setRenameEnabled(false);
    click(m_second);
    click(m_second);
    QVERIFY(!m_tree->isEditing());
}

void tst_TreeView::editorCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void tst_TreeView::editorCloses()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    QSignalSpy renamed(m_tree.get(), &CTTreeView::signalEndRenamed);
    m_tree->startRename(m_first);
    QVERIFY(m_tree->isEditing());
    m_tree->lineEdit()->setText(QStringLiteral("new name"));
    // The event has no text, so even the letter row adds nothing to "new name"; only the key code
    // matters.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(m_tree->lineEdit(), &press);
    QCOMPARE(!m_tree->isEditing(), closes);
    if (closes) {
        QCOMPARE(m_first->text(0), QStringLiteral("new name"));
        // One rename gives exactly one signal, so closing the editor must not report it again.
        QCOMPARE(renamed.count(), 1);
    }
    // Up and Down in the tree give the focus back to the open editor.
    if (!closes) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(m_tree.get(), &down);
        QVERIFY(m_tree->isEditing());
    }
}

void tst_TreeView::popupFollowsMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<QList<bool>>>("popups");
    // Bit n of the mask enables the entry with id n: 2 is binary 010 and enables only entry 1,
    // while 5 is 101 and enables entries 0 and 2.
    QTest::newRow("mask 2") << 2 << QList<QList<bool>> {{false, true, false}};
    QTest::newRow("mask 5") << 5 << QList<QList<bool>> {{true, false, true}};
    // An empty list means the hook was never called, which differs from a popup whose entries are
    // all disabled.
    QTest::newRow("mask 0: no popup") << 0 << QList<QList<bool>>();
}

void tst_TreeView::popupFollowsMask()
{
    QFETCH(int, mask);
    QFETCH(QList<QList<bool>>, popups);
    m_first->setMenuMask(mask);
    m_tree->slotMouseButtonClicked(Qt::RightButton, m_first, QPoint(), 0);
    QCOMPARE(m_popups, popups);
    // No item: nothing.
    m_tree->slotMouseButtonClicked(Qt::RightButton, nullptr, QPoint(), 0);
    QCOMPARE(m_popups, popups);
}

void tst_TreeView::dragSignals()
{
    m_tree->setDragEnabled(true);
    m_first->setDropEnabled(true);
    m_second->setDropEnabled(true);
    QSignalSpy drags(m_tree.get(), &CTTreeView::signalDragEvent);
    QSignalSpy drops(m_tree.get(), &CTTreeView::signalDropEvent);
    click(m_first);
    // A press and release without a move reports nothing.
    click(m_first);
    // The second click on the current item opened the editor, which has to be closed before the
    // drag begins.
    m_tree->closeEdit();
    QCOMPARE(drags.count(), 0);
    QCOMPARE(drops.count(), 0);
    const QPoint from = m_tree->visualItemRect(m_first).center();
    const QPoint to = m_tree->visualItemRect(m_second).center();
    QTest::mousePress(m_tree->viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that the event reports the left button as held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, to, m_tree->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tree->viewport(), &move);
    QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(drags.count(), 1);
    QCOMPARE(drops.count(), 1);
    // The drag item is where the press fell, the drop item where the release did.
    QCOMPARE(m_tree->dragItem(), m_first);
    QCOMPARE(m_tree->dropItem(), m_second);
}

void tst_TreeView::selectedItemsInSingleMode()
{
    m_first->setSelected(true);
    // In the initial mode the list stays empty although an item is selected; after the switch to
    // extended selection it holds both, including the one selected earlier.
    QVERIFY(m_tree->selectedItems().isEmpty());
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_second->setSelected(true);
    QCOMPARE(m_tree->selectedItems(), (QList<QTreeWidgetItem *> {m_first, m_second}));
}

QTEST_MAIN(tst_TreeView)
#include "tst_treeview.moc"
