/*
 * Creates the user's folder tree and this run's temporary folder, and clears away temporary
 * folders whose process is gone. The two path getters return empty strings until createUserFolders
 * and tempFolder have set them. Both tempFolder and the sweep delete through removeFolder, and
 * isOwnFolder decides whether an existing folder may be reused or swept.
 */
#include "app/folders.h"

#include "app/messagebox.h"
#include "app/processtable.h"
#include "document/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView programName = "parvane";
constexpr QLatin1StringView runFolderPrefix("Parvane_");

void showError(QWidget *parent, const QString &text)
{
    MessageBox::critical(parent, QStringLiteral("Error"), text);
}

// A real folder (not a link to one) that belongs to this user.
bool isOwnFolder(const QString &path)
{
    // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool makePrivateFolder(const QString &path)
{
    // Creating first and looking only after a failure leaves no gap between a check and the
    // creation.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return true;
    // A folder left by an earlier run with the same id is used again only when it is ours;
    // another user's folder (or a link planted in its place) is never written to.
    if (errno != EEXIST || !isOwnFolder(path))
        return false;
    // An existing folder may have wider permissions, so they are narrowed to the owner again.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

Folders::Folders(QWidget *parent) : m_parent(parent) { }

bool Folders::createUserFolders()
{
    const QString home = Paths::home();
    m_userFolder = Paths::userFolder();
    if (home.isEmpty() || (!QFileInfo(m_userFolder).isDir() && !QDir().mkdir(m_userFolder))) {
        showError(m_parent, QStringLiteral("Can't create the working directory"));
        return false;
    }
    // Parents stand before their children because mkdir makes a single level. A failure here is
    // not reported; only the user folder itself decides the result.
    static const char *const tree[] = {
            "Parvane",  "Parvane/etc", "Parvane/images", "fonts",         "palettes",
            "patterns", "gradients",   "images",         "images/raster", "images/vector",
    };
    for (const char *relative : tree) {
        const QString path = Paths::userPath(QLatin1StringView(relative));
        if (!QFileInfo(path).isDir())
            QDir().mkdir(path);
    }
    return true;
}

bool Folders::tempFolder(bool create)
{
    const QString varTmp = Paths::varTmp();
    if (!QFileInfo(varTmp).isDir())
        QDir().mkpath(varTmp);
    // The path depends on the process id, so a later call with false finds the folder that this
    // process created.
    m_tempFolder = Paths::runFolder(::getpid());
    if (create) {
        if (!makePrivateFolder(m_tempFolder)) {
            showError(m_parent, QStringLiteral("Can't create the temporary directory"));
            return false;
        }
        return true;
    }
    // A folder that is already gone counts as removed.
    if (QFileInfo::exists(m_tempFolder) && !removeFolder(m_tempFolder)) {
        showError(m_parent, QStringLiteral("Can't remove the temporary directory"));
        return false;
    }
    return true;
}

bool Folders::removeFolder(const QString &path)
{
    // Through a link the files of some other folder would go.
    const QFileInfo info(path);
    QDir dir(path);
    if (info.isSymLink() || !info.isDir() || !dir.isReadable())
        return false;
    const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link. Failures are not checked here, since whatever
        // remains makes the rmdir below fail.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.filePath());
    }
    return QDir().rmdir(path);
}

void Folders::sweepStaleTempFolders()
{
    const QDir varTmp(Paths::varTmp());
    const QStringList names = varTmp.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const ProcessTable processes;
    for (const QString &name : names) {
        if (!name.startsWith(runFolderPrefix))
            continue;
        // "Parvane_1234" leaves "1234" to be parsed. A result of zero or less is skipped, and so
        // is this process, whose folder is in use.
        const pid_t pid = ProcessTable::parsePid(name.sliced(runFolderPrefix.size()).toLatin1());
        if (pid <= 0 || pid == ::getpid())
            continue;
        const QString path = varTmp.filePath(name);
        if (!isOwnFolder(path))
            continue;
        // Only a clear Gone leads to deletion; any other answer keeps the folder.
        if (processes.liveness(pid, programName.toByteArray()) == ProcessTable::Liveness::Gone)
            removeFolder(path);
    }
}
