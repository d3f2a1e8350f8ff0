#include "document/paths.h"

#include <QDir>

namespace {

struct Overrides
{
    QString dataRoot;
    QString varTmp;
    QString home;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString joined(const QString &folder, const QString &relative)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + relative;
    return folder + QLatin1Char('/') + relative;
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
    return o.isEmpty() ? QDir::homePath() : o;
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

QString Paths::clipboardFolder() { return joined(varTmp(), QStringLiteral("BXClipboard/")); }

QString Paths::runFolder(qint64 pid)
{
    return joined(varTmp(), QStringLiteral("Parvane_%1").arg(pid));
}

QString Paths::userFolder() { return joined(home(), QStringLiteral("Brevoxa")); }

QString Paths::userPath(const QString &relative) { return joined(userFolder(), relative); }

QString Paths::userSettingsFile() { return userPath(QStringLiteral("Parvane/etc/parvane.ini")); }

void Paths::reset() { overrides() = Overrides(); }
