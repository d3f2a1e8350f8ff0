#ifndef PARVANE_INSERTPAGESDLG_H
#define PARVANE_INSERTPAGESDLG_H

#include <QDialog>

class QLineEdit;

// Asks for a position and a count: pages or sections are inserted after the position, or pages
// deleted from it on. Closing with OK is refused while either value is out of range.
class CTInsertPagesDlg : public QDialog
{
    Q_OBJECT
public:
    CTInsertPagesDlg(int maximum, int after, int count, bool insertMode, QWidget *parent,
                     const char *name);

    int after() const { return m_after; }
    int count() const { return m_count; }
    QLineEdit *afterField() const { return m_afterField; }
    QLineEdit *countField() const { return m_countField; }

    void done(int result) override;

public slots:
    void slotHelpClicked();

signals:
    void signalHelpClicked();

private:
    int m_maximum;
    int m_after;
    int m_count;
    bool m_insertMode;
    QLineEdit *m_afterField = nullptr;
    QLineEdit *m_countField = nullptr;
};

#endif
