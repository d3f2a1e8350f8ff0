#ifndef PARVANE_FINDREPLACEDLG_H
#define PARVANE_FINDREPLACEDLG_H

#include <QDialog>

class CTFindHistory;
class QComboBox;

// The find-and-replace dialog. Until the text engine searches, it offers the document's
// history of searched texts and closes again.
class CTFindReplaceDlg : public QDialog
{
    Q_OBJECT
public:
    // text: "Find" or "Replace", which of the two the dialog offers.
    CTFindReplaceDlg(QWidget *parent, const char *name, const QString &text,
                     CTFindHistory *history);

    QString mode() const { return m_mode; }
    QComboBox *findBox() const { return m_find; }

private:
    QString m_mode;
    QComboBox *m_find = nullptr;
};

#endif
