#ifndef PARVANE_GRADIENTNEWDLG_H
#define PARVANE_GRADIENTNEWDLG_H

#include <QDialog>

class QLabel;
class QLineEdit;

// Asks for a name: of a new pattern or gradient library, or of a gradient preset to be saved.
// The caller sets the caption and, where it differs, the prompt, and checks the name itself.
class CTGradientNewDlg : public QDialog
{
    Q_OBJECT
public:
    CTGradientNewDlg(QWidget *parent, const char *name = nullptr);

    // The name as typed, an empty one included.
    QString text() const;
    QLabel *label() const { return m_label; }
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

#endif
