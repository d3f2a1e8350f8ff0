#ifndef PARVANE_SPINBOX_H
#define PARVANE_SPINBOX_H

#include <QFrame>
#include <QPoint>

class QLineEdit;
class QPushButton;
class QValidator;
class NumberEntry;

// The application's number field: a value between a minimum and a maximum with a fixed number
// of decimals, changed by typing, by the up and down buttons or keys, or by dragging the spin
// handle. Reports changes while editing (valueChanged) and the value that stands when the field
// is left (leaveValue).
class CTSpinBox : public QFrame
{
    Q_OBJECT
public:
    enum State { Valid = 0, Invalid = 1, TooSmall = 2, TooLarge = 3 };
    Q_ENUM(State)

    explicit CTSpinBox(QWidget *parent = nullptr, const char *name = nullptr);
    CTSpinBox(double minimum, double maximum, double step, int decimals, bool spinHandle,
              QWidget *parent = nullptr, const char *name = nullptr);
    ~CTSpinBox() override;

    void setMinValue(double minimum);
    void setMaxValue(double maximum);
    void setRange(double minimum, double maximum);
    void setDecimals(int decimals);
    void setStep(double step) { m_step = step; }
    void setCheckInput(bool check) { m_checkInput = check; }
    void setWrapping(bool wrapping);
    void setButtonSymbols(int symbols);
    void setButtonLayout(int layout);

    double value() const { return m_value; }
    double minValue() const { return m_minimum; }
    double maxValue() const { return m_maximum; }
    double step() const { return m_step; }
    int decimals() const { return m_decimals; }
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    QString specialValueText() const { return m_specialValueText; }
    bool wrapping() const { return m_wrapping; }
    bool checkInput() const { return m_checkInput; }
    State state() const { return m_state; }
    QString valueText() const { return m_valueText; }
    QString text() const;
    int buttonSymbols() const { return m_buttonSymbols; }
    int buttonLayout() const { return m_buttonLayout; }
    QLineEdit *editor() const { return m_editor; }
    QPushButton *upButton() const { return m_upButton; }
    QPushButton *downButton() const { return m_downButton; }
    QPushButton *spinHandle() const { return m_spinHandle; }
    const QValidator *validator() const;

    virtual void setValidator(const QValidator *validator);

    // Value to text with the field's decimals, in the C locale ("%.*f").
    static QString formatValue(double value, int decimals);
    // The text's leading number as strtod reads it in the C locale (0 without one); *whole
    // tells whether nothing follows it.
    static double readNumber(const QString &text, bool *whole = nullptr);
    // Truncated toward zero, held within int (0 for not-a-number).
    static int truncated(double value);

public slots:
    virtual void setValue(double value);
    virtual void setTextValue(const QString &text);
    virtual void setPrefix(const QString &prefix);
    virtual void setSuffix(const QString &suffix);
    virtual void setSpecialValueText(const QString &text);
    virtual void clearText();
    virtual void stepUp();
    virtual void stepDown();
    virtual void spining();

signals:
    void valueChanged(double value, CTSpinBox::State state);
    void valueChanged(int value, CTSpinBox::State state);
    void valueChanged(const QString &valueText, CTSpinBox::State state);
    void valueChanged(double value);
    void valueChanged(int value);
    void valueChanged(const QString &valueText);
    void leaveValue(double value, CTSpinBox::State state);
    void leaveValue(int value, CTSpinBox::State state);
    void leaveValue(const QString &valueText, CTSpinBox::State state);
    void leaveValue(double value);
    void leaveValue(int value);
    void leaveValue(const QString &valueText);

protected:
    virtual void updateDisplay();
    virtual QString displayText() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void textChanged();

private:
    void init();
    bool editorKey(int key);
    void handleEvent(QEvent *event);
    void readEditor();
    QString strippedText(const QString &text) const;
    void leaveField();
    // With input checking: holds the entry to the number rule, saying so when it was refused.
    void takeEntry();
    void refuse();
    bool showsSpecialValue() const;
    // An entry that starts with a minus the range has no room for.
    bool refusedSign() const;
    void leaveByKey();
    void giveUpFocus();
    void step(double amount);
    void emitValueChanged();
    void emitLeaveValue();
    void applyValidatorRange();
    void updateButtons();
    bool windowsStyle() const;
    void layoutChildren();
    void drawButtonSymbols();

    double m_minimum;
    double m_maximum;
    double m_step;
    double m_value;
    // The value an entry started from: a refused entry gives it back.
    double m_enteredValue;
    // The entry last left was not taken as typed, and the field said so.
    bool m_refused = false;
    quint8 m_decimals;
    QString m_valueText;
    QString m_prefix;
    QString m_suffix;
    QString m_specialValueText;
    bool m_wrapping = false;
    bool m_checkInput = false;
    bool m_changed = true;
    bool m_dragging = false;
    QPoint m_lastDragPos;
    bool m_hasSpinHandle;
    int m_buttonSymbols = 0;
    int m_buttonLayout = 0;
    State m_state = Valid;
    QLineEdit *m_editor = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_spinHandle = nullptr;
    NumberEntry *m_validator = nullptr;
    // How the focus left the field while it goes.
    Qt::FocusReason m_leaveReason = Qt::OtherFocusReason;
};

#endif
