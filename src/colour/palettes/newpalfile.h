#ifndef PARVANE_NEWPALFILE_H
#define PARVANE_NEWPALFILE_H

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name of a new palette file.
class CTNewPalFile : public QDialog
{
    Q_OBJECT
public:
    explicit CTNewPalFile(QWidget *parent = nullptr);

    // The text typed when accepted, a null string when cancelled.
    static QString getName();

    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_name;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_label;
};

#endif
