#ifndef PARVANE_NUMBERTEXT_H
#define PARVANE_NUMBERTEXT_H

#include <QList>
#include <QString>
#include <QStringView>

// Numbers as they appear in files and payloads. Always the C locale, whatever the process
// locale is, so that a file written in one locale reads back in another.
namespace NumberText {

QString fromInt(int value);
QString fromUInt(uint value);
// "%g" with 6 significant digits: "0.5", "20", "1.23457e+06", "1e-05".
QString fromDouble(double value);
// As fromDouble, with as many more significant digits (up to 17) as reading back the same
// double takes: "1234567", "3.14159265", "10", "1e+06", "0.1".
QString fromDoubleInFull(double value);
// The value as a file gives it back once fromDouble has written it.
double asWritten(double value);
// The numbers joined by "," without a trailing one: "1,2,3".
QString joined(const QList<int> &numbers);

// The whole text must be the number: no blanks, no sign on unsigned values, in range.
// On failure *ok is false and the result 0.
int toInt(QStringView text, bool *ok = nullptr);
uint toUInt(QStringView text, bool *ok = nullptr);
// Infinity and NaN are refused: no stored value holds them.
double toDouble(QStringView text, bool *ok = nullptr);

} // namespace NumberText

#endif
