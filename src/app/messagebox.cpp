#include "app/messagebox.h"

#include <QPushButton>

namespace {

MessageBox::Answerer &answerer()
{
    static MessageBox::Answerer a;
    return a;
}

} // namespace

int MessageBox::ask(const MessageBoxRequest &request)
{
    if (answerer())
        return answerer()(request);

    QMessageBox box(request.icon, request.title, request.text, QMessageBox::NoButton, nullptr);
    QList<QPushButton *> buttons;
    for (const QString &text : request.buttons)
        buttons.append(box.addButton(text, QMessageBox::AcceptRole));
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(buttons.at(request.defaultButton));
    if (request.escapeButton >= 0 && request.escapeButton < buttons.size())
        box.setEscapeButton(buttons.at(request.escapeButton));
    box.exec();
    return int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
}

void MessageBox::inform(const QString &title, const QString &text, const QString &button)
{
    MessageBoxRequest request;
    request.title = title;
    request.text = text;
    request.buttons = QStringList {button};
    request.escapeButton = 0;
    ask(request);
}

void MessageBox::setAnswerer(Answerer a) { answerer() = std::move(a); }
