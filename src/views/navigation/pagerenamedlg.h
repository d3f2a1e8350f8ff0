#ifndef PARVANE_PAGERENAMEDLG_H
#define PARVANE_PAGERENAMEDLG_H

#include <QDialog>

class QLabel;
class QLineEdit;

// Asks for the texts put before and after the number when the page strip names its pages, and
// shows the name page 1 gets.
class CTPageRenameDlg : public QDialog
{
    Q_OBJECT
public:
    CTPageRenameDlg(const QString &before, const QString &after, QWidget *parent, const char *name);

    QString beforeText() const;
    QString afterText() const;
    QLineEdit *beforeField() const { return m_beforeField; }
    QLineEdit *afterField() const { return m_afterField; }
    QLabel *preview() const { return m_preview; }

public slots:
    void slotTextChanged();

private:
    QLineEdit *m_beforeField = nullptr;
    QLineEdit *m_afterField = nullptr;
    QLabel *m_preview = nullptr;
};

#endif
