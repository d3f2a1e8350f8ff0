/*
 * Builds paths by joining a relative part to one of three roots: the data root, the temporary
 * folder or the home folder. Each root's getter asks a process-wide override first and takes its
 * default when that is empty, so passing an empty string to a setter brings the default back.
 * Paths are put together anew on each call: a setter affects those asked for afterwards, not
 * strings already handed out.
 */
#include "document/paths.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

struct Overrides
{
    QString dataRoot;
    QString varTmp;
    QString home;
};

// Created on the first call, so it is ready even for a caller that runs while other static objects
// are still being set up.
Overrides &overrides()
{
    static Overrides o;
    return o;
}

// Both "/var/tmp" and "/var/tmp/" give "/var/tmp/BXClipboard/", so an override may end in a slash
// or not.
QString joined(const QString &folder, const QString &relative)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + relative;
    return folder + QLatin1Char('/') + relative;
}

// The home folder of the real user's entry in the user database; empty without one. Not $HOME:
// a program started with another HOME (su, sudo, a service) still finds its user's files.
QString userDatabaseHome()
{
    // sysconf gives -1 when the system names no size; the buffer then starts at 16384 bytes.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry;
    passwd *found = nullptr;
    // ERANGE means the entry did not fit. The buffer doubles until it holds 1 MiB, from 16384
    // after six doublings; if that is still too small, found stays null and the result is empty.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE
           && buffer.size() < (size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    // pw_dir points into the buffer, so it is turned into a string of its own before the buffer
    // goes.
    return found && found->pw_dir ? QFile::decodeName(found->pw_dir) : QString();
}

} // namespace

QString Paths::dataRoot()
{
    const QString &o = overrides().dataRoot;
    return o.isEmpty() ? QStringLiteral(PARVANE_DATA_ROOT) : o;
}

void Paths::setDataRoot(const QString &folder) { overrides().dataRoot = folder; }

QString Paths::varTmp()
{
    const QString &o = overrides().varTmp;
    return o.isEmpty() ? QStringLiteral("/var/tmp") : o;
}

void Paths::setVarTmp(const QString &folder) { overrides().varTmp = folder; }

QString Paths::home()
{
    const QString &o = overrides().home;
    return o.isEmpty() ? userDatabaseHome() : o;
}

void Paths::setHome(const QString &folder) { overrides().home = folder; }

QString Paths::dataPath(const QString &relative) { return joined(dataRoot(), relative); }

QString Paths::dtdFile() { return dataPath(QStringLiteral("Parvane/etc/parvane.dtd")); }

QString Paths::sharedSettingsFile() { return dataPath(QStringLiteral("Parvane/etc/parvane.ini")); }

QString Paths::splashFile() { return dataPath(QStringLiteral("Parvane/images/splash.bmp")); }

QString Paths::docsFolder() { return dataPath(QStringLiteral("Parvane/docs/en")); }

QString Paths::binFolder() { return dataPath(QStringLiteral("bin")); }

QString Paths::pastehubProgram() { return dataPath(QStringLiteral("bin/pastehub")); }

QString Paths::helpdeckProgram() { return dataPath(QStringLiteral("bin/helpdeck")); }

QString Paths::sharedFontsFolder() { return dataPath(QStringLiteral("fonts/")); }

QString Paths::sharedImagesFolder() { return dataPath(QStringLiteral("images/")); }

QString Paths::defaultPaletteFile() { return dataPath(QStringLiteral("palettes/default.bxpal")); }

QString Paths::defaultPatternFile() { return dataPath(QStringLiteral("patterns/default.bxptt")); }

QString Paths::defaultGradientFile() { return dataPath(QStringLiteral("gradients/default.bxgdt")); }

QString Paths::sharedClipboardFolder() { return joined(varTmp(), QStringLiteral("BXClipboard/")); }

QString Paths::clipboardFolder()
{
    // User id 1000 gives "/var/tmp/BXClipboard/1000/" by default.
    return sharedClipboardFolder() + QString::number(getuid()) + QLatin1Char('/');
}

QString Paths::runFolder(qint64 pid)
{
    return joined(varTmp(), QStringLiteral("Parvane_%1").arg(pid));
}

QString Paths::userFolder() { return joined(home(), QStringLiteral("Brevoxa")); }

QString Paths::userPath(const QString &relative) { return joined(userFolder(), relative); }

QString Paths::userSettingsFile() { return userPath(QStringLiteral("Parvane/etc/parvane.ini")); }

void Paths::reset() { overrides() = Overrides(); }
