#ifndef PARVANE_UNDOBUTTON_H
#define PARVANE_UNDOBUTTON_H

#include <QToolButton>

class QTimer;
class QToolBar;

// The Undo or Redo button of the file tool bar: a click undoes or redoes one action, holding it
// down opens the list of actions to undo or redo several at once.
class CTUndoButton : public QToolButton
{
    Q_OBJECT
public:
    // The texts are 8-bit strings; receiver and slot, when given, take the button's clicked().
    CTUndoButton(const QIcon &icon, const char *textLabel, const char *groupText, QObject *receiver,
                 const char *slot, QToolBar *parent, const char *name);
    ~CTUndoButton() override;

public slots:
    // The button was held long enough: opens its list.
    void Timeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QTimer *m_timer;
    // The list opened during the present press: the release then belongs to the list, and a
    // list closed early (Escape) leaves nothing for the release to undo.
    bool m_listOpened = false;
};

#endif
