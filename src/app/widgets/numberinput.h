#ifndef PARVANE_NUMBERINPUT_H
#define PARVANE_NUMBERINPUT_H

#include <QDoubleValidator>
#include <QSpinBox>

// A number typed with a decimal comma is the number the user means, whatever the keyboard or
// locale: "3,9" is 3.9, never 39 with the comma dropped or taken for a thousands separator. A
// field of whole numbers takes a typed fraction and keeps its whole part: "7.5" is 7, never 75.

// A decimal number in the C locale's notation; a typed comma becomes the point. With no
// decimals a fraction may be typed, for the reader to take the whole part of.
class DecimalValidator : public QDoubleValidator
{
public:
    explicit DecimalValidator(QObject *parent);
    DecimalValidator(double minimum, double maximum, int decimals, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    State validateUnsigned(QString &input, int &pos) const;
};

// An integer spin box that takes a typed fraction's whole part.
class WholeSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

#endif
