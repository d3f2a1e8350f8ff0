#ifndef PARVANE_UNDOTESTSUPPORT_H
#define PARVANE_UNDOTESTSUPPORT_H

#include "document/undo/undobutton.h"
#include "document/undo/undohost.h"
#include "document/undo/undolistbox.h"
#include "document/undo/undostack.h"
#include "document/undo/undosubframe.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

// A record that writes every undo, redo and destruction into a shared log.
class LoggingRecord : public CTUndoSubFrame
{
public:
    LoggingRecord(QStringList *log, const QString &tag, bool newFrame, const char *name)
        : CTUndoSubFrame(newFrame, name), m_log(log), m_tag(tag)
    { }
    ~LoggingRecord() override { m_log->append(QStringLiteral("destroy ") + m_tag); }
    void undo() override { m_log->append(QStringLiteral("undo ") + m_tag); }
    void redo() override { m_log->append(QStringLiteral("redo ") + m_tag); }

private:
    QStringList *m_log;
    QString m_tag;
};

// A main window stand-in: the Edit menu, the file tool bar with the two buttons, and a warning
// that answers without showing anything. It is the current host while it lives.
class FakeHost : public UndoHost
{
public:
    FakeHost()
    {
        auto *layout = new QVBoxLayout(&window);
        toolBar = new QToolBar(&window);
        layout->addWidget(toolBar);
        undoAction = addAction(QStringLiteral("&Undo"), MenuId::EditUndo, Qt::CTRL | Qt::Key_Z);
        redoAction = addAction(QStringLiteral("R&edo"), MenuId::EditRedo, Qt::CTRL | Qt::Key_Y);
        undo = new CTUndoButton(QIcon(), "Undo", nullptr, &window, nullptr, toolBar, nullptr);
        redo = new CTUndoButton(QIcon(), "Redo", nullptr, &window, nullptr, toolBar, nullptr);
        undo->setEnabled(false);
        redo->setEnabled(false);
        UndoHost::setCurrent(this);
    }
    ~FakeHost() override { UndoHost::setCurrent(nullptr); }

    QMenu *editMenu() const override { return const_cast<QMenu *>(&edit); }
    QToolBar *fileToolBar() const override { return toolBar; }
    CTUndoButton *undoButton() const override { return undo; }
    CTUndoButton *redoButton() const override { return redo; }
    // Every frame reads the tool mode when it opens.
    int toolMode() const override
    {
        ++toolModeReads;
        return mode;
    }
    int undoLevel() const override { return 10; }
    QWidget *mainWidget() const override { return const_cast<QWidget *>(&window); }
    bool confirm(QWidget *parent, const QString &title, const QString &text) override
    {
        asked.append(title + QLatin1Char('|') + text);
        askedParent = parent;
        return answer;
    }

    QWidget window;
    QMenu edit;
    QToolBar *toolBar = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    CTUndoButton *undo = nullptr;
    CTUndoButton *redo = nullptr;
    int mode = 4;
    mutable int toolModeReads = 0;
    bool answer = true;
    QStringList asked;
    QWidget *askedParent = nullptr;

private:
    QAction *addAction(const QString &text, int id, QKeyCombination key)
    {
        QAction *action = edit.addAction(text);
        action->setData(id);
        action->setShortcut(QKeySequence(key));
        action->setEnabled(false);
        return action;
    }
};

// Records one single-record action per name, the tag of each record being its index.
inline void recordActions(QStringList *log, int count, FakeHost *host = nullptr)
{
    for (int i = 0; i < count; ++i) {
        if (host)
            host->mode = 20 + i;
        const QByteArray name = "Action " + QByteArray::number(i);
        new LoggingRecord(log, QString::number(i), true, name.constData());
    }
}

// A shown host window and a stack of the given number of done actions.
struct UndoFixture
{
    explicit UndoFixture(int actions) : stack(30)
    {
        recordActions(&log, actions, &host);
        host.window.show();
    }
    // Presses the button and holds it long enough to open its list.
    void hold(CTUndoButton *button)
    {
        QTest::mousePress(button, Qt::LeftButton);
        button->Timeout();
    }

    QStringList log;
    FakeHost host;
    CTUndoStack stack;
};

// Sends a left-button mouse event as Qt delivers it while the list is the active popup.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint pos)
{
    const bool move = type == QEvent::MouseMove;
    const bool held = move || type == QEvent::MouseButtonPress;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), move ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The middle of a row, in the list's viewport.
inline QPoint rowPoint(const CTUndoListBox *list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

inline QList<int> selectedRows(const CTUndoListBox *list)
{
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

inline QList<int> rowRange(int first, int last)
{
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows.append(row);
    return rows;
}

#endif
