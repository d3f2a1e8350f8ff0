#ifndef PARVANE_MESSAGEBOX_H
#define PARVANE_MESSAGEBOX_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// One modal message box: title, text and the button texts, in order.
struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QStringList buttons;
    int defaultButton = 0;
    int escapeButton = -1; // -1: none
};

// The one road to a modal message box. The program shows a QMessageBox without parent; tests
// install an answerer that sees the request and picks a button without opening a window.
class MessageBox
{
public:
    using Answerer = std::function<int(const MessageBoxRequest &)>;

    // Returns the index of the chosen button.
    static int ask(const MessageBoxRequest &request);
    // An information box with one button.
    static void inform(const QString &title, const QString &text, const QString &button);

    // An empty answerer brings the real boxes back.
    static void setAnswerer(Answerer answerer);
};

#endif
