#ifndef PARVANE_TESTS_DIALOGANSWER_H
#define PARVANE_TESTS_DIALOGANSWER_H

#include "app/widgets/spinbox.h"

#include <QDialog>
#include <QLineEdit>

#include <functional>

// What the dialog hook does with a dialog the command opens: the code it is closed with.
using DialogWork = std::function<int(QDialog *)>;

// Digits in the field, as typed.
inline void typeInto(CTSpinBox *box, int value) { box->editor()->setText(QString::number(value)); }

// A dialog of the type, filled by the function and accepted; any other dialog is cancelled.
template<typename Dialog>
DialogWork answer(std::function<void(Dialog *)> fill)
{
    return [fill](QDialog *dialog) {
        auto *d = qobject_cast<Dialog *>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        fill(d);
        return int(QDialog::Accepted);
    };
}

#endif
