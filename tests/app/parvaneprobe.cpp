#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/startup.h"
#include "document/paths.h"
#include "document/undo/undohost.h"

#include <QAction>
#include <QDir>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

} // namespace

// The program, run against folders of a test: parvaneprobe <data root> <var tmp> <home> <action>.
// Message boxes are answered with their first button and printed as "title|text"; once the
// window is up the key files of the clipboard folder are printed, then the action runs:
// "exit" (File > Exit), "close" (the window manager's close) or "crash" (SIGSEGV).
int main(int argc, char *argv[])
{
    if (argc != 5)
        return 2;
    Paths::setDataRoot(QString::fromLocal8Bit(argv[1]));
    Paths::setVarTmp(QString::fromLocal8Bit(argv[2]));
    Paths::setHome(QString::fromLocal8Bit(argv[3]));
    const QByteArray action = argv[4];
    MessageBox::setMessageHook([](const MessageBox::Request &request) {
        say(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    int qtArgc = 1;
    return runParvane(qtArgc, argv, [action] {
        const QStringList keys
                = QDir(Paths::clipboardFolder())
                          .entryList({QStringLiteral("BXNamespc*")}, QDir::Files, QDir::Name);
        say(QStringLiteral("running ") + keys.join(QLatin1Char(' ')));
        QTimer::singleShot(0, [action] {
            CTParvane *window = CTParvane::instance();
            if (action == "crash")
                std::raise(SIGSEGV);
            else if (action == "exit")
                findMenuAction(window->fileMenu(), 10100)->trigger();
            else
                window->close();
        });
    });
}
