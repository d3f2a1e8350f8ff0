/*
 * Copies, deletes and searches folder trees, and creates, tests and reads single files. The tree
 * walks share one pattern: listFolder fills m_lastListing, the walk loops over its own copy of
 * that list, and a new helper object handles each subfolder. Links are never entered, so a walk
 * stays inside the tree it was given. The yesToAll flag belongs to the process and not to an
 * object, so an answer given deep in a tree also holds for the levels above it.
 */
#include "app/filedir.h"

#include "app/messagebox.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Whether remove deletes without asking; shared by every helper of the process.
bool yesToAll = false;

// Upper limit for readFileStart, so that a search by content does not load whole files.
constexpr int startBytes = 1000;

QDir openFolder(const QString &path)
{
    // Hidden and system entries too: a copy or delete that skipped them would be incomplete.
    return QDir(path, QString(), QDir::Name | QDir::IgnoreCase,
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// isDir follows links, so a link to a folder must be ruled out separately; otherwise remove would
// empty the folder the link points to.
bool isRealFolder(const QFileInfo &entry) { return entry.isDir() && !entry.isSymLink(); }

void showError(const QString &text)
{
    MessageBox::information(nullptr, QStringLiteral("Error ..."), text, QStringLiteral("&OK"));
}

// Whether folder is path itself or lies below it.
bool isWithin(const QString &folder, const QString &path)
{
    // Canonical paths have links and ".." resolved, so two spellings of one folder compare equal.
    // A path that does not exist gives an empty string and counts as not within.
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    // The added slash keeps out siblings that merely share a prefix: /data/old is not within
    // /data/o, but /data/o/x is.
    return !f.isEmpty() && !p.isEmpty() && (f == p || f.startsWith(p + QLatin1Char('/')));
}

} // namespace

CTFileDir::CTFileDir() = default;

CTFileDir::CTFileDir(const QString &name, bool confirm, bool isFile) : m_name(name)
{
    // Set before the early return, so an object without a name changes the shared state too.
    yesToAll = confirm;
    if (name.isEmpty())
        return;
    if (isFile)
        m_file = std::make_unique<QFile>(name);
    else
        m_folder = std::make_unique<QDir>(openFolder(name));
}

// Defined here, where QFile and QDir are complete types, as the unique_ptr members need in order
// to delete them.
CTFileDir::~CTFileDir() = default;

bool CTFileDir::create(const QString &name)
{
    if (m_folder)
        return m_folder->mkdir(name);
    // Opening with Truncate is what creates or empties the file. An object made without a name has
    // neither member set and ends here with false.
    if (!m_file || !m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_file->close();
    return true;
}

bool CTFileDir::exists() const
{
    if (m_folder)
        return m_folder->exists();
    return m_file && m_file->exists();
}

bool CTFileDir::isFolder(const QString &path) { return isRealFolder(QFileInfo(path)); }

bool CTFileDir::removeFile(const QString &path)
{
    // unlink, not QFile::remove: a dangling link must go too.
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

QString CTFileDir::folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.txt" gives "/a"; for "/b.txt" the slash is at 0 and the result is empty.
    return slash > 0 ? path.left(slash) : QString();
}

QString CTFileDir::fileNameOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path ending in a slash gives an empty name, because nothing follows the last one.
    return slash >= 0 ? path.mid(slash + 1) : QString();
}

bool CTFileDir::copyFile(const QString &source, const QString &destinationFolder)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Can not open the source file\n") + source);
        return false;
    }
    // The whole content is in memory before the destination is truncated.
    const QByteArray data = in.readAll();
    in.close();

    QFile out(destinationFolder + QLatin1Char('/') + fileNameOf(source));
    // A short write (a full disk) must not pass for a copy.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()
        || !out.flush()) {
        showError(QStringLiteral("Can not open destination  file\n") + destinationFolder);
        return false;
    }
    out.close();
    return true;
}

bool CTFileDir::copy(const QString &source, const QString &destinationFolder, bool recursive,
                     const QByteArrayList &exclusions)
{
    const bool excluded = exclusions.contains(source.toLatin1());
    if (!isFolder(source))
        return excluded || copyFile(source, destinationFolder);
    // A folder copied into itself would grow without end.
    if (excluded || isWithin(destinationFolder, source))
        return false;

    // The part taken from source keeps its slash: /a/b copied to /x becomes /x/b.
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    const QString newFolder = destinationFolder + (slash > 0 ? source.mid(slash) : source);
    // The result is not checked: mkdir also fails when the folder is already there, and the
    // entries are then copied into it, replacing files of the same name.
    QDir().mkdir(newFolder);
    if (!recursive || !listFolder(source))
        return true;

    // A separate copy, because the next listFolder on this object replaces the member.
    const QFileInfoList entries = m_lastListing;
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        if (exclusions.contains(path.toLatin1()))
            continue;
        if (isRealFolder(entry))
            CTFileDir(QString(), false, false).copy(path, newFolder, recursive, exclusions);
        else if (!copyFile(path, newFolder))
            return false;
    }
    return true;
}

bool CTFileDir::remove(const QString &path, const QString &thirdButton)
{
    // A link to a folder takes this branch as well: the link goes and its target stays. No
    // question is asked about path itself, only about the entries of a folder.
    if (!isFolder(path))
        return removeFile(path);
    if (!listFolder(path))
        return true;

    const QFileInfoList entries = m_lastListing;
    for (const QFileInfo &entry : entries) {
        if (!yesToAll) {
            MessageBox::Request question;
            question.icon = MessageBox::Icon::Information;
            question.caption = QStringLiteral("Warning ...");
            question.text
                    = QStringLiteral("Are you sure you want to delete\n\n ") + entry.filePath();
            question.buttons = QStringList {QStringLiteral("&Yes"), QStringLiteral("Yes to All"),
                                            thirdButton};
            const int answer = MessageBox::ask(question);
            // 0 is Yes and 1 is Yes to All; any other answer, such as the third button, stops
            // before this entry is touched.
            if (answer != 0 && answer != 1)
                return false;
            if (answer == 1)
                yesToAll = true;
        }
        // The constructor overwrites the shared flag, so its current value is passed in to keep
        // it.
        if (isRealFolder(entry))
            CTFileDir(QString(), yesToAll, false).remove(entry.filePath(), thirdButton);
        else if (!removeFile(entry.filePath()))
            return false;
    }
    // rmdir takes only an empty folder, so anything left inside turns the result into false.
    return QDir().rmdir(path);
}

QStringList CTFileDir::findFiles(const QString &folder, const QString &name, const QString &text)
{
    QStringList found;
    if (!listFolder(folder))
        return found;

    const QFileInfoList entries = m_lastListing;
    for (const QFileInfo &entry : entries) {
        // Links are neither matched nor entered, so a link back to a parent folder cannot make the
        // search endless.
        if (entry.isSymLink())
            continue;
        const QString path = entry.filePath();
        // An empty name or text sets no condition. The name is tested first, so a file is opened
        // only when its name already fits.
        const bool named = name.isEmpty() || entry.fileName() == name;
        if (named && !(name.isEmpty() && text.isEmpty())
            && (text.isEmpty() || fileContains(path, text)))
            found.append(path);
        if (entry.isDir())
            found += CTFileDir().findFiles(path, name, text);
    }
    return found;
}

bool CTFileDir::fileContains(const QString &path, const QString &text)
{
    const CTFileDir file(path, false, true);
    return readFileStart(path).contains(text, Qt::CaseSensitive);
}

QString CTFileDir::readFileStart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray start = file.read(startBytes);
    // The text ends at the first zero byte: of the bytes "AB", zero, "CD" only "AB" is returned.
    const qsizetype zero = start.indexOf('\0');
    if (zero >= 0)
        start.truncate(zero);
    return QString::fromLatin1(start);
}

// On false the previous listing stays in m_lastListing, so callers may use it only after true.
bool CTFileDir::listFolder(const QString &path)
{
    const QDir folder = openFolder(path);
    if (!folder.isReadable())
        return false;
    m_lastListing = folder.entryInfoList();
    return true;
}
