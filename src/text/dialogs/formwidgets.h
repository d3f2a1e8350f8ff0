#ifndef PARVANE_FORMWIDGETS_H
#define PARVANE_FORMWIDGETS_H

#include "app/widgets/spinbox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>

// Small helpers shared by the formatting dialogs, which place their controls at fixed
// positions in dialog coordinates.
namespace FormWidgets {

template<typename W>
W *placed(W *widget, const QRect &geometry)
{
    widget->setObjectName(QStringLiteral("NoName"));
    widget->setGeometry(geometry);
    return widget;
}

inline QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry)
{
    return placed(new QPushButton(text, parent), geometry);
}

// A label whose mnemonic moves the focus to its buddy.
inline QLabel *label(QWidget *parent, const QString &text, const QRect &geometry,
                     QWidget *buddy = nullptr)
{
    auto *l = placed(new QLabel(text, parent), geometry);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A whole-number field that checks what is typed.
inline CTSpinBox *numberBox(QWidget *parent, int minimum, int maximum, const QRect &geometry,
                            bool spinHandle = false)
{
    auto *box
            = placed(new CTSpinBox(minimum, maximum, 1, 0, spinHandle, parent, "NoName"), geometry);
    box->setCheckInput(true);
    return box;
}

// The field's value as a whole number inside its range.
inline int boxValue(const CTSpinBox *box)
{
    return std::clamp(CTSpinBox::truncated(box->value()), CTSpinBox::truncated(box->minValue()),
                      CTSpinBox::truncated(box->maxValue()));
}

// The number the field's text shows as the user left it: a special value text such as "Auto",
// or a field the user emptied, reads 0.
inline int textValue(const CTSpinBox *box)
{
    return CTSpinBox::truncated(CTSpinBox::readNumber(box->text()));
}

// Sets the value without reporting it as the user's change.
inline void showValue(CTSpinBox *box, double value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

// A list that may start with an empty entry standing for "the selection differs".
inline bool startsEmpty(const QComboBox *combo)
{
    return combo->count() > 0 && combo->itemText(0).isEmpty();
}

inline void insertEmptyEntry(QComboBox *combo)
{
    const QSignalBlocker blocker(combo);
    combo->insertItem(0, QString());
    combo->setCurrentIndex(0);
}

// After the user chose an entry: a chosen real entry drops the empty one. True when a real
// entry is chosen.
inline bool takeChoice(QComboBox *combo)
{
    if (combo->currentIndex() > 0 && startsEmpty(combo)) {
        const QSignalBlocker blocker(combo);
        const int chosen = combo->currentIndex();
        combo->removeItem(0);
        combo->setCurrentIndex(chosen - 1);
    }
    return !combo->currentText().isEmpty();
}

// The chosen entry's value (its index among the real entries); -1 on the empty entry.
inline int choice(const QComboBox *combo)
{
    if (startsEmpty(combo))
        return combo->currentIndex() - 1;
    return combo->currentIndex();
}

} // namespace FormWidgets

#endif
