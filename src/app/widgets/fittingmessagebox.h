#ifndef PARVANE_FITTINGMESSAGEBOX_H
#define PARVANE_FITTINGMESSAGEBOX_H

#include <QMessageBox>
#include <QPointer>

// A message box that stays within the screen and shows its text as written. A name of thousands
// of characters would make the box taller than the screen, its buttons out of reach: such lines
// are shortened in their middle until the box fits. A name may hold "<b>" or "&amp;": the text is
// never read as markup.
class FittingMessageBox : public QMessageBox
{
public:
    FittingMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent);

    // Once shown, the box stands beside the window, or above or below it, where the screen has
    // room, rather than over its middle: a report on what a dialog did leaves its fields in
    // sight. Without room anywhere it stays where the toolkit puts it.
    void placeBeside(QWidget *window) { m_beside = window; }

    // The text as given, before it was made to fit.
    QString fullText() const { return m_text; }

    // Each line of text longer than longest characters keeps its start and end around an
    // ellipsis; lines after the first lines ones give way to one ellipsis line.
    static QString shortened(const QString &text, qsizetype longest, qsizetype lines);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitScreen();
    void moveBeside(const QWidget *window);

    QString m_text;
    QPointer<QWidget> m_beside;
};

#endif
