#ifndef PARVANE_COPYGUIDELINE_H
#define PARVANE_COPYGUIDELINE_H

#include <QDialog>

class QComboBox;
class QRadioButton;

// "Copy a Guideline": copy a guide to all pages or to the one page chosen in the list.
class CTCopyGuideLine : public QDialog
{
    Q_OBJECT
public:
    CTCopyGuideLine(QWidget *parent, const char *name);

    QRadioButton *allPagesButton() const { return m_all; }
    QRadioButton *onePageButton() const { return m_one; }
    QComboBox *comboBox() const { return m_pages; }

public slots:
    void slotClickedRadioAll();
    void slotClickedRadioOne();
    void slotHelp();

private:
    QRadioButton *m_all = nullptr;
    QRadioButton *m_one = nullptr;
    QComboBox *m_pages = nullptr;
};

#endif
