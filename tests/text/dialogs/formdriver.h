#ifndef PARVANE_TESTS_FORMDRIVER_H
#define PARVANE_TESTS_FORMDRIVER_H

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

// What a user does in a formatting dialog, for tests that work the dialogs.
namespace FormDriver {

inline QPushButton *buttonOf(const QDialog *dialog, const QString &text)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The user picks an entry of a list.
inline void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace FormDriver

#endif
