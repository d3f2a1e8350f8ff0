#ifndef PARVANE_NUMBERINPUT_H
#define PARVANE_NUMBERINPUT_H

#include <QDoubleValidator>
#include <QSpinBox>

#include "app/widgets/numberentry.h"

// A decimal number in the C locale's notation, exponent allowed, for the chart data cells; a
// typed comma becomes the point: "3,9" is 3.9, never 39.
class DecimalValidator : public QDoubleValidator
{
public:
    explicit DecimalValidator(QObject *parent);

    State validate(QString &input, int &pos) const override;
};

// The toolkit's integer spin box, reading what is typed by the program's number rule
// (NumberEntry): Return, Enter or leaving the box confirms the entry.
class WholeSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString typedNumber(const QString &text) const;
    NumberEntry::Reading reading(const QString &text) const;
    // False when the entry was refused or held to the range: the box then shows the value
    // standing and says its range.
    bool confirm();

    // How the focus left the box while it goes.
    Qt::FocusReason m_leaveReason = Qt::OtherFocusReason;
};

#endif
