/*
 * Checks the undo stack by recording small actions and comparing the exact order in which their
 * records are undone, redone and destroyed. A LoggingRecord is created with a bare new: it reaches
 * the stack that is current at that moment, which takes ownership and deletes it later. Each
 * record writes into a QStringList of the test, so that log is declared before the stack and
 * outlives it. Where a FakeHost is used it is also created first, and the stack then keeps the
 * host's lists, buttons and menu actions in step with the history.
 */
#include "document/undo/undoframe.h"
#include "document/undo/undolistbox.h"
#include "undotestsupport.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Row 0 comes first: the newest done action in the undo list, the next one to redo in the redo
// list. The list must not be null, so the stack has to be made while a host exists.
QStringList rows(const QListWidget *list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

QStringList actionNames(std::initializer_list<int> indexes)
{
    QStringList names;
    for (int i : indexes)
        names.append(QStringLiteral("Action %1").arg(i));
    return names;
}

QStringList entries(const char *prefix, std::initializer_list<int> tags)
{
    QStringList result;
    for (int tag : tags)
        result.append(QLatin1String(prefix) + QLatin1Char(' ') + QString::number(tag));
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the test of the same name. That test then runs once per row with fresh locals, so no
// history carries over between rows.
class tst_UndoStack : public QObject
{
    Q_OBJECT
private slots:
    void fullHistoryDropsOldest_data();
    void fullHistoryDropsOldest();
    void undoAndRedoSeveralFrames();
    void newActionDiscardsUndoneFrames();
    void frameReplaysRecordsInOrder();
    void setUndoLevel_data();
    void setUndoLevel();
    void warningTextAndParent();
    void unkeptRecordsLiveUntilNextAction_data();
    void unkeptRecordsLiveUntilNextAction();
    void destructionOrder();
    void enabling_data();
    void enabling();
    void recordsMadeWhileUndoingAreNotKept();
    void outOfRangeStepsAreIgnored();
    void worksWithoutHost();
    void cleanState_data();
    void cleanState();
};

void tst_UndoStack::fullHistoryDropsOldest_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("actions");
    QTest::addColumn<QStringList>("undoRows");
    QTest::addColumn<QStringList>("destroyed");
    QTest::newRow("level 10, 11 actions")
            << 10 << 11 << actionNames({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) << entries("destroy", {0});
    // With room for one frame, Action 1 pushes out record 0 and Action 2 pushes out record 1.
    QTest::newRow("level 1, 3 actions") << 1 << 3 << actionNames({2}) << entries("destroy", {0, 1});
    QTest::newRow("not full") << 5 << 3 << actionNames({2, 1, 0}) << QStringList();
}

void tst_UndoStack::fullHistoryDropsOldest()
{
    QFETCH(int, level);
    QFETCH(int, actions);
    QFETCH(QStringList, undoRows);
    QFETCH(QStringList, destroyed);
    QStringList log;
    FakeHost host;
    CTUndoStack stack(level);
    recordActions(&log, actions);
    QCOMPARE(log, destroyed);
    QCOMPARE(stack.frameCount(), undoRows.size());
    QCOMPARE(stack.doneCount(), undoRows.size());
    QCOMPARE(rows(stack.undoList()), undoRows);
    QCOMPARE(stack.redoList()->count(), 0);
}

void tst_UndoStack::undoAndRedoSeveralFrames()
{
    QStringList log;
    FakeHost host;
    CTUndoStack stack(10);
    // Passing the host sets its mode to 20 + i before action i, so frames 0 to 4 carry the tool
    // modes 20 to 24 and the finished signal shows which frame supplied its number.
    recordActions(&log, 5, &host);
    connect(&stack, &CTUndoStack::UndoRedoStarted, this, [&] { log.append("started"); });
    connect(&stack, &CTUndoStack::UndoRedoFinished, this,
            [&](int mode) { log.append(QStringLiteral("finished %1").arg(mode)); });

    // The argument is a zero-based row of the undo list, not a count: row 2 undoes the three
    // newest frames in one step, with a single started and finished pair.
    stack.undo(2);
    // The oldest frame undone gives the tool mode.
    QCOMPARE(log, QStringList({"started", "undo 4", "undo 3", "undo 2", "finished 22"}));
    QCOMPARE(stack.doneCount(), 2);
    QCOMPARE(rows(stack.undoList()), actionNames({1, 0}));
    QCOMPARE(rows(stack.redoList()), actionNames({2, 3, 4}));

    log.clear();
    stack.redo(1);
    // The newest frame redone gives the tool mode.
    QCOMPARE(log, QStringList({"started", "redo 2", "redo 3", "finished 23"}));
    QCOMPARE(stack.doneCount(), 4);
    QCOMPARE(rows(stack.undoList()), actionNames({3, 2, 1, 0}));
    QCOMPARE(rows(stack.redoList()), actionNames({4}));
}

// An action recorded after an undo makes the undone frames unreachable, so they are destroyed at
// once, newest first. Of five frames two are still done, and the new one makes three.
void tst_UndoStack::newActionDiscardsUndoneFrames()
{
    QStringList log;
    FakeHost host;
    CTUndoStack stack(10);
    recordActions(&log, 5);
    stack.undo(2);
    log.clear();

    new LoggingRecord(&log, "new", true, "New");
    QCOMPARE(log, entries("destroy", {4, 3, 2}));
    QCOMPARE(stack.doneCount(), 3);
    QCOMPARE(stack.frameCount(), 3);
    QCOMPARE(rows(stack.undoList()), QStringList({"New", "Action 1", "Action 0"}));
    QCOMPARE(stack.redoList()->count(), 0);
    QVERIFY(!host.redoAction->isEnabled());
    QVERIFY(!host.redo->isEnabled());
}

// The first record opens the frame and names it; the others pass false and join it. Undo runs them
// backwards, because a later record may build on an earlier one, and redo runs them forwards.
void tst_UndoStack::frameReplaysRecordsInOrder()
{
    QStringList log;
    {
        FakeHost host;
        CTUndoStack stack(10);
        new LoggingRecord(&log, "first", true, "Move");
        new LoggingRecord(&log, "second", false, nullptr);
        new LoggingRecord(&log, "third", false, nullptr);
        QCOMPARE(stack.frameCount(), 1);
        QCOMPARE(stack.frame(0)->recordCount(), 3);
        QCOMPARE(stack.frame(0)->name(), QByteArray("Move"));

        stack.undo(0);
        QCOMPARE(log, QStringList({"undo third", "undo second", "undo first"}));
        log.clear();
        stack.redo(0);
        QCOMPARE(log, QStringList({"redo first", "redo second", "redo third"}));
        log.clear();
    }
    QCOMPARE(log, QStringList({"destroy third", "destroy second", "destroy first"}));
}

void tst_UndoStack::setUndoLevel_data()
{
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QStringList>("undoRows");
    QTest::addColumn<QStringList>("destroyed");

    // Eight frames of a level-10 stack, the last two undone.
    const QStringList untouched = actionNames({5, 4, 3, 2, 1, 0});
    // Eight frames exceed the new level of 4. The undone 7 and 6 go first, then done frames from
    // the oldest end, 0 and 1, until four are left.
    QTest::newRow("lower, OK") << 4 << true << 4 << true << actionNames({5, 4, 3, 2})
                               << entries("destroy", {7, 6, 0, 1});
    QTest::newRow("lower, Cancel") << 4 << false << 10 << true << untouched << QStringList();
    // The undone frames go even though the new level has room for them.
    QTest::newRow("lower, room for undone")
            << 7 << true << 7 << true << untouched << entries("destroy", {7, 6});
    QTest::newRow("raise") << 20 << true << 20 << false << untouched << QStringList();
    // A level no smaller than the number of frames held loses nothing, so no question is asked
    // even though 8 is below the old level of 10.
    QTest::newRow("equal to frame count") << 8 << true << 8 << false << untouched << QStringList();
    // A negative level is stored as 0, which leaves no room for a frame.
    QTest::newRow("negative, OK") << -5 << true << 0 << true << QStringList()
                                  << entries("destroy", {7, 6, 0, 1, 2, 3, 4, 5});
}

void tst_UndoStack::setUndoLevel()
{
    QFETCH(int, newLevel);
    QFETCH(bool, answer);
    QFETCH(int, result);
    QFETCH(bool, asks);
    QFETCH(QStringList, undoRows);
    QFETCH(QStringList, destroyed);
    QStringList log;
    FakeHost host;
    host.answer = answer;
    CTUndoStack stack(10);
    recordActions(&log, 8);
    stack.undo(1);
    log.clear();
    const bool cancelled = asks && !answer;

    QCOMPARE(stack.setUndoLevel(newLevel, nullptr), result);
    QCOMPARE(stack.undoLevel(), result);
    QCOMPARE(host.asked.size(), asks ? 1 : 0);
    QCOMPARE(log, destroyed);
    QCOMPARE(rows(stack.undoList()), undoRows);
    QCOMPARE(stack.doneCount(), undoRows.size());
    // An accepted reduction empties the redo list; a refused one, or a level that needs no
    // question, leaves both undone frames.
    const int redoCount = (asks && answer) ? 0 : 2;
    QCOMPARE(stack.frameCount(), undoRows.size() + redoCount);
    QCOMPARE(stack.redoList()->count(), redoCount);
    QCOMPARE(host.undoAction->isEnabled(), !undoRows.isEmpty());
    QCOMPARE(host.undo->isEnabled(), !undoRows.isEmpty());
    QCOMPARE(host.redoAction->isEnabled(), redoCount > 0);
    QCOMPARE(host.redo->isEnabled(), redoCount > 0);
    if (cancelled)
        QCOMPARE(rows(stack.redoList()), actionNames({6, 7}));
}

void tst_UndoStack::warningTextAndParent()
{
    QStringList log;
    FakeHost host;
    CTUndoStack stack(10);
    recordActions(&log, 3);
    // Refusing keeps the level at 10 and all three frames, so the second call below has to ask
    // again.
    host.answer = false;

    // A null parent makes the warning fall back to the host's main window.
    stack.setUndoLevel(1, nullptr);
    QCOMPARE(host.asked,
             QStringList({"Warning|Decreasing undo level may couse lose of redo list"}));
    QCOMPARE(host.askedParent, &host.window);

    QWidget dialog;
    stack.setUndoLevel(1, &dialog);
    QCOMPARE(host.askedParent, &dialog);
}

void tst_UndoStack::unkeptRecordsLiveUntilNextAction_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("opensFrame");
    QTest::newRow("level 0") << 0 << true;
    QTest::newRow("negative level") << -3 << true;
    // A record that joins while the stack holds no frame has nothing to join.
    QTest::newRow("join with no frame") << 10 << false;
}

// Records that get no frame cannot be undone, but the code that made them may still be using them.
// The stack holds them until a record that opens a frame marks the start of another action, then
// destroys them in reverse order.
void tst_UndoStack::unkeptRecordsLiveUntilNextAction()
{
    QFETCH(int, level);
    QFETCH(bool, opensFrame);
    QStringList log;
    {
        FakeHost host;
        CTUndoStack stack(level);
        // One action of three records, like removing three blocks at once.
        new LoggingRecord(&log, "a", opensFrame, "Delete Block");
        new LoggingRecord(&log, "b", false, nullptr);
        new LoggingRecord(&log, "c", false, nullptr);
        // The action may still be under way: nothing it recorded may be gone yet.
        QVERIFY(log.isEmpty());
        QCOMPARE(stack.frameCount(), 0);
        QCOMPARE(host.toolModeReads, 0); // no frame was made at all
        QVERIFY(!host.undoAction->isEnabled());
        QVERIFY(!host.undo->isEnabled());

        // The next action opens a frame: the previous one has ended.
        new LoggingRecord(&log, "next", true, "Insert Block");
        QCOMPARE(log, QStringList({"destroy c", "destroy b", "destroy a"}));
        log.clear();
    }
    // Holds for each row: at level 10 the last record got a frame of its own, at level 0 or below
    // it was the one waiting. Either way it goes with the stack.
    QCOMPARE(log, QStringList({"destroy next"}));
}

// Destroying the stack goes from the newest frame to the oldest and, inside each frame, from the
// last record to the first. Frame 2 is undone beforehand to show that this order takes no account
// of what is done or undone.
void tst_UndoStack::destructionOrder()
{
    QStringList log;
    FakeHost host;
    // Held by pointer so that the stack can be destroyed while the host lives on and its widgets
    // can be examined.
    auto stack = std::make_unique<CTUndoStack>(10);
    QCOMPARE(CTUndoStack::current(), stack.get());
    for (int frame = 0; frame < 3; ++frame) {
        new LoggingRecord(&log, QStringLiteral("%1a").arg(frame), true, "Frame");
        new LoggingRecord(&log, QStringLiteral("%1b").arg(frame), false, nullptr);
    }
    stack->undo(0);
    log.clear();

    stack.reset();
    QCOMPARE(log,
             QStringList({"destroy 2b", "destroy 2a", "destroy 1b", "destroy 1a", "destroy 0b",
                          "destroy 0a"}));
    QCOMPARE(CTUndoStack::current(), nullptr);
    QVERIFY(!host.undoAction->isEnabled());
    QVERIFY(!host.redoAction->isEnabled());
    QVERIFY(!host.undo->isEnabled());
    QVERIFY(!host.redo->isEnabled());
}

void tst_UndoStack::enabling_data()
{
    // a: an action; u, r: the Edit menu's Undo and Redo (ignored while disabled).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("undoEnabled");
    QTest::addColumn<bool>("redoEnabled");
    QTest::addColumn<int>("done");
    QTest::newRow("fresh") << "" << false << false << 0;
    QTest::newRow("one action") << "a" << true << false << 1;
    QTest::newRow("undone") << "au" << false << true << 0;
    // The second u finds the action disabled, and QAction::trigger does nothing then, so the
    // result is that of "au".
    QTest::newRow("undo while disabled") << "auu" << false << true << 0;
    QTest::newRow("redone") << "aur" << true << false << 1;
    QTest::newRow("partly undone") << "aau" << true << true << 1;
    QTest::newRow("action after undo") << "aaua" << true << false << 2;
}

// Drives the stack through the menu actions instead of calling it, so the wiring between host and
// stack is covered as well. One trigger moves one frame, and the menu action and button of each
// direction must agree.
void tst_UndoStack::enabling()
{
    QFETCH(QString, steps);
    QFETCH(bool, undoEnabled);
    QFETCH(bool, redoEnabled);
    QFETCH(int, done);
    QStringList log;
    FakeHost host;
    CTUndoStack stack(10);
    for (QChar step : steps) {
        if (step == QLatin1Char('a'))
            recordActions(&log, 1);
        else if (step == QLatin1Char('u'))
            host.undoAction->trigger();
        else
            host.redoAction->trigger();
    }
    QCOMPARE(stack.doneCount(), done);
    QCOMPARE(host.undoAction->isEnabled(), undoEnabled);
    QCOMPARE(host.undo->isEnabled(), undoEnabled);
    QCOMPARE(host.redoAction->isEnabled(), redoEnabled);
    QCOMPARE(host.redo->isEnabled(), redoEnabled);
    QCOMPARE(stack.undoList()->count(), done);
    QCOMPARE(stack.redoList()->count(), stack.frameCount() - done);
}

namespace {
// Breaks the rule that undoing never records.
class RecordingOnUndo : public LoggingRecord
{
public:
    explicit RecordingOnUndo(QStringList *log)
        : LoggingRecord(log, "bad", true, "Bad"), m_strayLog(log)
    { }
    void undo() override
    {
        LoggingRecord::undo();
        // Asks for a new frame in the middle of a replay. Were it accepted, it would discard the
        // undone frame y that the replay has just passed.
        new LoggingRecord(m_strayLog, "stray", true, "Stray");
        new LoggingRecord(m_strayLog, "stray join", false, nullptr);
    }

private:
    QStringList *m_strayLog;
};
} // namespace

// Records created during a replay are set aside and not put into a frame, so undo(1) still ends
// with three frames and only x done. Here they live until the stack is destroyed, and go after the
// frames, again newest first.
void tst_UndoStack::recordsMadeWhileUndoingAreNotKept()
{
    QStringList log;
    {
        CTUndoStack stack(10);
        new LoggingRecord(&log, "x", true, "X");
        new RecordingOnUndo(&log);
        new LoggingRecord(&log, "y", true, "Y");
        stack.undo(1);
        // The replay ran over the history it started with, which is still whole.
        QCOMPARE(log, QStringList({"undo y", "undo bad"}));
        QCOMPARE(stack.frameCount(), 3);
        QCOMPARE(stack.doneCount(), 1);
        log.clear();
    }
    QCOMPARE(log,
             QStringList({"destroy y", "destroy bad", "destroy x", "destroy stray join",
                          "destroy stray"}));
}

// Rows outside the list are refused as a whole, not cut down to the nearest valid one. With two
// done frames only rows 0 and 1 exist, and redo(0) finds no undone frame. Not even UndoRedoStarted
// is sent.
void tst_UndoStack::outOfRangeStepsAreIgnored()
{
    QStringList log;
    FakeHost host;
    CTUndoStack stack(10);
    recordActions(&log, 2);
    QSignalSpy started(&stack, &CTUndoStack::UndoRedoStarted);
    stack.undo(2);
    stack.undo(-1);
    stack.redo(0);
    QCOMPARE(started.count(), 0);
    QVERIFY(log.isEmpty());
    QCOMPARE(stack.doneCount(), 2);
}

void tst_UndoStack::worksWithoutHost()
{
    QStringList log;
    {
        CTUndoStack stack(3);
        QVERIFY(!stack.undoList());
        recordActions(&log, 4);
        QCOMPARE(stack.frame(0)->toolMode(), 0);
        stack.undo(1);
        QCOMPARE(log, QStringList({"destroy 0", "undo 3", "undo 2"}));
        // Without a host the warning counts as OK.
        QCOMPARE(stack.setUndoLevel(0, nullptr), 0);
        QCOMPARE(stack.frameCount(), 0);
        log.clear();
        // At level 0 this record gets no frame and waits outside the history, so the log shows it
        // only after the stack is gone.
        recordActions(&log, 1);
        QCOMPARE(stack.frameCount(), 0);
    }
    QCOMPARE(log, QStringList({"destroy 0"}));
}

void tst_UndoStack::cleanState_data()
{
    // Steps: a new action, j a record joining the last frame, s the state saved, u undo, r redo.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<int>("reached"); // undo and redo steps that ended at the saved state
    QTest::newRow("nothing since saving") << 10 << "aas" << true << 0;
    QTest::newRow("one action since") << 10 << "asa" << false << 0;
    QTest::newRow("undone back") << 10 << "asau" << true << 1;
    QTest::newRow("undone past") << 10 << "asu" << false << 0;
    QTest::newRow("redone back") << 10 << "aasur" << true << 1;
    QTest::newRow("saved new, all undone") << 10 << "saauu" << true << 1;
    // Undo passes 2, 1 and 0 done frames, the fourth u has nothing left, and r returns to 1. The
    // saved state is thus met twice.
    QTest::newRow("undone through and redone") << 10 << "asaauuuur" << true << 2;
    // The joined record changes the saved frame. Undo and redo move by whole frames, so the state
    // between its two records can no longer be reached.
    QTest::newRow("saved frame joined") << 10 << "asjau" << false << 0;
    QTest::newRow("saved frame dropped by a new action") << 10 << "aasuau" << false << 0;
    QTest::newRow("frame above saved dropped") << 10 << "asauau" << true << 2;
    // Level 2 lets the third action push out the first frame. With nothing done the state still
    // includes that first action, so it is not the one saved.
    QTest::newRow("oldest frame dropped, all undone") << 2 << "saaauu" << false << 0;
    // Two frames were done when saving, but only one is when that state is reached again, because
    // the oldest was dropped. A bare count of done frames would therefore mislead.
    QTest::newRow("saved frame kept at full level") << 2 << "aasau" << true << 1;
    // The action cannot be undone, so the stack is not clean although it holds no frame, just as
    // when it was saved.
    QTest::newRow("nothing kept") << 0 << "sa" << false << 0;
}

// The stack knows when its done frames give back the state last saved, and only then.
void tst_UndoStack::cleanState()
{
    QFETCH(int, level);
    QFETCH(QString, steps);
    QFETCH(bool, clean);
    QFETCH(int, reached);
    QStringList log;
    FakeHost host;
    CTUndoStack stack(level);
    QSignalSpy spy(&stack, &CTUndoStack::cleanReached);
    int tag = 0;
    for (QChar step : std::as_const(steps)) {
        switch (step.toLatin1()) {
        case 'a':
            new LoggingRecord(&log, QString::number(tag++), true, "Action");
            break;
        case 'j':
            new LoggingRecord(&log, QString::number(tag++), false, nullptr);
            break;
        case 's':
            stack.setClean();
            break;
        case 'u':
            stack.undo(0);
            break;
        case 'r':
            stack.redo(0);
            break;
        default:
            QFAIL("no such step");
        }
    }
    QCOMPARE(stack.isClean(), clean);
    QCOMPARE(spy.count(), reached);
}

QTEST_MAIN(tst_UndoStack)
#include "tst_undostack.moc"
