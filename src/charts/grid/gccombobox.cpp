/*
 * Builds the choice list and diverts Control+key presses to the key receiver, while the other
 * events it filters take the usual QComboBox path.
 */
#include "charts/grid/gccombobox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

CTGCComboBox::CTGCComboBox(bool editable, QWidget *parent) : QComboBox(parent)
{
    setEditable(editable);
}

bool CTGCComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_keyReceiver) {
        auto *key = static_cast<QKeyEvent *>(event);
        // An exact match: Control together with Shift or Alt is not diverted and stays with the
        // list.
        if (key->modifiers() == Qt::ControlModifier) {
            // The receiver may close this list: hand it a copy and touch nothing afterwards.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(m_keyReceiver, &copy);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
