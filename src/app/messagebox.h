#ifndef PARVANE_MESSAGEBOX_H
#define PARVANE_MESSAGEBOX_H

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Made before a modal window runs, gone after: it makes the window that was active before, or
// else the parent's window, active again. Without a window manager nothing else does, and the
// shortcuts of that window would stay dead until something activated it.
class ActiveWindowReturn
{
public:
    explicit ActiveWindowReturn(QWidget *parent = nullptr);
    ~ActiveWindowReturn();
    ActiveWindowReturn(const ActiveWindowReturn &) = delete;
    ActiveWindowReturn &operator=(const ActiveWindowReturn &) = delete;

private:
    QPointer<QWidget> m_window;
};

// The one way the program asks the user something modally: message boxes, modal dialogs and the
// file dialogs. Tests replace the hooks so that nothing blocks on the offscreen platform.
class MessageBox
{
public:
    enum class Icon { NoIcon, Information, Warning, Critical, Question };

    struct Request
    {
        Icon icon = Icon::NoIcon;
        QWidget *parent = nullptr;
        QString caption;
        QString text;
        QStringList buttons; // left to right; the answer is an index into this list
        int defaultButton = 0;
        int escapeButton = -1;
        // Opened beside the parent's window, or above or below it, rather than over its middle:
        // a report on what a dialog did leaves the dialog's fields in sight.
        bool besideParent = false;
    };

    struct FileRequest
    {
        QWidget *parent = nullptr;
        QString caption;
        QString folder;
        QString filter;
        bool forSaving = false; // a name to write to, which need not exist yet
        // Added to a name typed without an extension before the dialog asks whether to
        // replace an existing file, so the question names the file that will be written.
        QString defaultSuffix;
    };

    using MessageHook = std::function<int(const Request &)>;
    using DialogHook = std::function<int(QDialog *)>;
    using FileHook = std::function<QString(const FileRequest &)>;

    // Shows the box and returns the index of the button pressed (the escape button, or -1, when
    // the box was closed otherwise).
    static int ask(const Request &request);
    static int information(QWidget *parent, const QString &caption, const QString &text,
                           const QString &button = QStringLiteral("OK"));
    static int warning(QWidget *parent, const QString &caption, const QString &text,
                       const QString &button = QStringLiteral("OK"));
    static int critical(QWidget *parent, const QString &caption, const QString &text,
                        const QString &button = QStringLiteral("OK"));

    // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
    static int exec(QDialog *dialog);

    // An existing file to open, or an empty string when the user cancelled.
    static QString openFileName(const FileRequest &request);
    // A file name to save to, or an empty string when the user cancelled.
    static QString saveFileName(const FileRequest &request);

    // Tests: replace (or, with an empty function, restore) what answers.
    static void setMessageHook(MessageHook hook);
    static void setDialogHook(DialogHook hook);
    static void setFileHook(FileHook hook);
};

#endif
