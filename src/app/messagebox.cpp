/*
 * Runs the program's modal boxes, dialogs and file dialogs, or lets an installed hook answer in
 * their place. ask(), exec(), openFileName() and saveFileName() each begin with an
 * ActiveWindowReturn, so the keyboard goes back to the earlier window whether a hook or a real
 * dialog answered. The one-button boxes fill in a Request and go through ask(). The hooks are
 * shared by the whole process and stay in force until they are replaced.
 */
#include "app/messagebox.h"

#include "app/widgets/fittingmessagebox.h"
#include "app/widgets/typednamefiledialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// An empty function means that the real dialog runs. The three are independent, so a test can
// answer messages and still see real file dialogs.
struct Hooks
{
    MessageBox::MessageHook message;
    MessageBox::DialogHook dialog;
    MessageBox::FileHook file;
};

Hooks &hooks()
{
    // Built on first use, so a hook can be set at any time, even before main() runs.
    static Hooks h;
    return h;
}

QMessageBox::Icon toolkitIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Critical:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

int oneButton(MessageBox::Icon icon, QWidget *parent, const QString &caption, const QString &text,
              const QString &button)
{
    MessageBox::Request request;
    request.icon = icon;
    request.parent = parent;
    request.caption = caption;
    request.text = text;
    request.buttons = QStringList {button};
    // Closing the box with Esc counts as pressing its only button, so without a hook the answer is
    // 0 either way.
    request.escapeButton = 0;
    return MessageBox::ask(request);
}

// The program's main window, when it is on screen.
QWidget *shownMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<QMainWindow *>(window))
            return window;
    }
    return nullptr;
}

// Not while a popup or another modal window is up: it keeps the keyboard.
void activate(QWidget *window)
{
    const QWidget *modal = QApplication::activeModalWidget();
    // A dialog that opened a message box is the active modal widget again once the box is gone. It
    // is then the window itself, and must still pass.
    if (window && window->isVisible() && !QApplication::activePopupWidget()
        && (!modal || modal == window))
        window->activateWindow();
}

} // namespace

// Has to be made before the modal window opens, or activeWindow() would name that one. The choice
// falls on the active window, then the parent's window, then a visible main window; with none of
// them the destructor does nothing.
ActiveWindowReturn::ActiveWindowReturn(QWidget *parent) : m_window(QApplication::activeWindow())
{
    if (!m_window && parent)
        m_window = parent->window();
    if (!m_window)
        m_window = shownMainWindow();
}

ActiveWindowReturn::~ActiveWindowReturn()
{
    // The QPointer is null too when the window was deleted while the modal one ran.
    if (!m_window)
        return;
    // Asked even when the toolkit still counts the window as active: the display may have moved
    // the keyboard focus away with the modal window and says so only later. Asked once more when
    // the caller has done what the answer started (a new document replaces the view).
    activate(m_window);
    // Runs when control is back in the event loop. With the window as context object, the call is
    // dropped if the window is deleted before then.
    QTimer::singleShot(0, m_window, [window = m_window] { activate(window); });
}

int MessageBox::ask(const Request &request)
{
    // Declared before the box and therefore destroyed after it: the old window is activated only
    // when the box is gone.
    const ActiveWindowReturn back(request.parent);
    if (hooks().message)
        return hooks().message(request);

    // A splash window stays on top of everything: a box shown during start-up would hide
    // behind it and the program would seem to hang.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() == Qt::SplashScreen)
            window->hide();
    }

    FittingMessageBox box(toolkitIcon(request.icon), request.caption, request.text, request.parent);
    QList<QPushButton *> buttons;
    // All buttons get the same role, so that the platform's style has no ground to reorder them.
    // An index into this list equals the index into request.buttons.
    for (const QString &text : request.buttons)
        buttons.append(box.addButton(text, QMessageBox::AcceptRole));
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(buttons.at(request.defaultButton));
    // The range check skips the default of -1, and an index beyond the list as well.
    if (request.escapeButton >= 0 && request.escapeButton < buttons.size())
        box.setEscapeButton(buttons.at(request.escapeButton));
    if (request.besideParent && request.parent)
        box.placeBeside(request.parent->window());
    box.exec();
    // The second of three buttons gives 1. A clicked button that is not in the list, or none at
    // all, gives -1, and the caller then gets escapeButton.
    const int pressed = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return pressed >= 0 ? pressed : request.escapeButton;
}

int MessageBox::information(QWidget *parent, const QString &caption, const QString &text,
                            const QString &button)
{
    return oneButton(Icon::Information, parent, caption, text, button);
}

int MessageBox::warning(QWidget *parent, const QString &caption, const QString &text,
                        const QString &button)
{
    return oneButton(Icon::Warning, parent, caption, text, button);
}

int MessageBox::critical(QWidget *parent, const QString &caption, const QString &text,
                         const QString &button)
{
    return oneButton(Icon::Critical, parent, caption, text, button);
}

int MessageBox::exec(QDialog *dialog)
{
    // The dialog must not be null, since its parent is read before the hook is asked. It is not
    // deleted here; the caller keeps it and can read its fields afterwards.
    const ActiveWindowReturn back(dialog->parentWidget());
    if (hooks().dialog)
        return hooks().dialog(dialog);
    return dialog->exec();
}

QString MessageBox::openFileName(const FileRequest &request)
{
    const ActiveWindowReturn back(request.parent);
    if (hooks().file)
        return hooks().file(request);
    TypedNameFileDialog dialog(request.parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenFile();
}

QString MessageBox::saveFileName(const FileRequest &request)
{
    const ActiveWindowReturn back(request.parent);
    if (hooks().file) {
        // The request is const, so a copy is marked. The one file hook serves opening and saving,
        // and tells them apart by this flag.
        FileRequest saving = request;
        saving.forSaving = true;
        return hooks().file(saving);
    }
    TypedNameFileDialog dialog(request.parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenFile();
}

void MessageBox::setMessageHook(MessageHook hook) { hooks().message = std::move(hook); }

void MessageBox::setDialogHook(DialogHook hook) { hooks().dialog = std::move(hook); }

void MessageBox::setFileHook(FileHook hook) { hooks().file = std::move(hook); }
