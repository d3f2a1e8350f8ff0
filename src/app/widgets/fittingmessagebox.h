#ifndef PARVANE_FITTINGMESSAGEBOX_H
#define PARVANE_FITTINGMESSAGEBOX_H

#include <QMessageBox>

// A message box that stays within the screen and shows its text as written. A name of thousands
// of characters would make the box taller than the screen, its buttons out of reach: such lines
// are shortened in their middle until the box fits. A name may hold "<b>" or "&amp;": the text is
// never read as markup.
class FittingMessageBox : public QMessageBox
{
public:
    FittingMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent);

    // The text as given, before it was made to fit.
    QString fullText() const { return m_text; }

    // Each line of text longer than longest characters keeps its start and end around an
    // ellipsis; lines after the first lines ones give way to one ellipsis line.
    static QString shortened(const QString &text, qsizetype longest, qsizetype lines);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitScreen();

    QString m_text;
};

#endif
