#ifndef PARVANE_NUMBERENTRY_H
#define PARVANE_NUMBERENTRY_H

#include <QValidator>

class QComboBox;
class QLineEdit;
class QWidget;

// The one rule by which every field of the program takes a number a user types:
// - a point or a comma is the decimal point, never a thousands separator; a field of whole
//   numbers keeps a typed fraction's whole part ("1,5" is 1);
// - a minus in a field without negatives refuses the entry: the value from before stands, and
//   the field says its range;
// - a number outside the range is held to the nearer bound, and the field says its range.
// Spin boxes of both kinds read their text through it; a plain line edit becomes a number field
// by attach(), which gives it the entry as its validator.
class NumberEntry : public QValidator
{
    Q_OBJECT
public:
    enum class Verdict { Taken, Empty, NoNumber, RefusedSign, OutOfRange };
    struct Reading
    {
        Verdict verdict = Verdict::Empty;
        // The number taken: the whole part in a whole-number field, the nearer bound when out
        // of range; 0 when nothing was taken.
        double value = 0;
    };

    NumberEntry(double minimum, double maximum, int decimals, QObject *parent);

    void setRange(double minimum, double maximum, int decimals);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    int decimals() const { return m_decimals; }

    // While typing: digits, one point or comma and a leading minus; a number outside the range
    // stays in the text, to be judged when the entry is confirmed.
    State validate(QString &input, int &pos) const override;

    Reading read(const QString &text) const;
    QString format(double value) const;
    // The word for an entry not taken as typed; said once the event that confirmed it is over,
    // so that the box does not run inside a focus change.
    QString refusal() const;
    void tell(QWidget *field) const;
    // A click on a button of the field's dialog that took the focus from a field whose entry
    // was not taken as typed: the button is not clicked, so that the dialog does not go on
    // with a value other than the one typed before the word is read.
    static void holdBackClick(QWidget *field, Qt::FocusReason reason);

    // Makes the line edit a number field of the range: typing follows validate(); Return or
    // Enter confirms the entry (a refused one keeps the key from going on to a default button).
    static NumberEntry *attach(QLineEdit *field, double minimum, double maximum, int decimals = 0);
    // The same for an editable combo's field. Return there applies a number held to the range
    // at once, so that the combo shows what is in effect; Escape or Return on an empty field
    // gives back what the combo showed before the entry.
    static NumberEntry *attach(QComboBox *box, double minimum, double maximum);
    // The entry of a field made by attach(), or null.
    static NumberEntry *of(const QLineEdit *field);
    // Confirms the field's entry: shows the number taken (or, for a refused sign, the text from
    // before the entry) and says the word when it was not taken as typed. False then, or for an
    // empty field; *value gets the number taken otherwise.
    bool take(QLineEdit *field, double *value = nullptr);
    bool takeWhole(QLineEdit *field, int *value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_minimum;
    double m_maximum;
    int m_decimals;
    // The field's text when the entry being typed began, or when the field last took one.
    QString m_before;
    bool m_typing = false;
    // A line edit of its own (attach()); a spin box keeps its own rule for a typed zero.
    bool m_plainField = false;
    QComboBox *m_box = nullptr;
};

#endif
