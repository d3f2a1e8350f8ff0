#ifndef PARVANE_GCCOMBOBOX_H
#define PARVANE_GCCOMBOBOX_H

#include <QComboBox>
#include <QPointer>

// The choice list a choice cell opens in place. Control+key presses go to the key receiver
// (the grid), so that Control with a cursor key commits the list and moves on.
class CTGCComboBox : public QComboBox
{
    Q_OBJECT
public:
    CTGCComboBox(bool editable, QWidget *parent);

    void setKeyReceiver(QWidget *receiver) { m_keyReceiver = receiver; }
    QWidget *keyReceiver() const { return m_keyReceiver; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_keyReceiver;
};

#endif
