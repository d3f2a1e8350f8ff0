/*
 * Creates the process-wide application and run folder as function-level statics, so that each
 * lasts from the first call until the process exits.
 */
#include "guiapp.h"

#include "document/paths.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

void startQuietGuiApplication(const char *name)
{
    // QGuiApplication keeps references to argc and argv, so they and the name's buffer must live
    // as long as it does.
    static QByteArray programName(name);
    static int argc = 1;
    static char *argv[] = {programName.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler(dropMessage);
}

void makeRunFolder()
{
    static const struct RunFolder
    {
        RunFolder() { QDir().mkpath(path); }
        ~RunFolder() { QDir(path).removeRecursively(); }
        const QString path = Paths::runFolder(QCoreApplication::applicationPid());
    } folder;
}
