#ifndef PARVANE_TESTS_SERVERFOLDER_H
#define PARVANE_TESTS_SERVERFOLDER_H

#include "document/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

// A data root with the real pastehub linked in, a /var/tmp and a home of the test's own, so
// that a main window can start its clipboard server there. Stops that server again.
class ServerFolder
{
public:
    bool setUp()
    {
        if (!m_root.isValid() || !QDir().mkpath(dataRoot() + "/bin"))
            return false;
        if (!QFile::link(QStringLiteral(PASTEHUB_PROGRAM), dataRoot() + "/bin/pastehub"))
            return false;
        QDir().mkpath(varTmp());
        QDir().mkpath(home());
        Paths::setDataRoot(dataRoot());
        Paths::setVarTmp(varTmp());
        Paths::setHome(home());
        return true;
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }
    QString dataRoot() const { return path(QStringLiteral("share")); }
    QString varTmp() const { return path(QStringLiteral("vartmp")); }
    QString home() const { return path(QStringLiteral("home")); }
    QString clipboardFolder() const
    {
        return varTmp() + "/BXClipboard/" + QString::number(getuid()) + "/";
    }

    // The key files in the clipboard folder, sorted.
    QStringList keyFiles() const
    {
        return QDir(clipboardFolder())
                .entryList({QStringLiteral("BXNamespc*")}, QDir::Files, QDir::Name);
    }

    // The server keeps its process id in its key file.
    pid_t serverPid() const
    {
        QFile file(clipboardFolder() + "BXNamespc.srv");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        bool ok = false;
        const int pid = file.readAll().trimmed().toInt(&ok);
        return ok && pid > 0 ? pid : 0;
    }

    // Ends the server; true once it has removed its key file, as it does on a clean end.
    bool stopServer()
    {
        const pid_t pid = serverPid();
        if (pid <= 0)
            return true;
        kill(pid, SIGTERM);
        for (int i = 0; i < 500 && QFile::exists(clipboardFolder() + "BXNamespc.srv"); ++i)
            QTest::qSleep(10);
        return !QFile::exists(clipboardFolder() + "BXNamespc.srv");
    }

private:
    QTemporaryDir m_root;
};

#endif
