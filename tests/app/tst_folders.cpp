/*
 * Tests the user's folder tree and the per-process temporary folder on a real file system with
 * real processes. init() makes a throwaway home and vartmp for each test, points Paths at them and
 * hooks MessageBox, so that a reported error lands in m_messages as "caption|text" and can be
 * compared. cleanup() undoes this in reverse and ends the children listed in m_children. sweep()
 * is the one test that needs those children, as it checks which process ids keep a temporary
 * folder alive.
 */
#include "app/folders.h"
#include "app/messagebox.h"
#include "document/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Owner given to folders that must look foreign. Passing a folder to it normally takes root, so
// the tests either skip or adapt when chown fails.
constexpr uid_t otherUser = 65534;

// A child that has ended and been reaped: its id belongs to no process now.
pid_t endedProcessId()
{
    // _exit ends the child without the exit handlers and stdio flushing it inherited from the
    // test. Until waitpid reaps it, the child would be a zombie and its id still taken.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Starts a process whose name is name (a link to a real program), running programArgs.
pid_t startNamed(const QString &link, const char *program, const char *argument)
{
    // On Linux the process name comes from the last part of the path given to execl, not from the
    // link's target, so /bin/sleep run through a link "parvane" is named parvane. A link that
    // exists is used again.
    if (!QFile::exists(link))
        QFile::link(QString::fromLatin1(program), link);
    // Encoded before the fork, so the child has only execl and _exit left to call.
    const QByteArray path = QFile::encodeName(link);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(path.constData(), path.constData(), argument, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // The child may not have reached execl yet and then still bears the test's own name, so
    // callers must wait for the new one.
    return pid;
}

// Leaves an empty file at path; WriteOnly alone also cuts an existing file to nothing. The result
// is false if the folder above it is missing.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class tst_Folders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createsUserTree();
    void userFolderFailure();
    void tempFolderIsPrivate();
    void tempFolderRefusesForeignFolder_data();
    void tempFolderRefusesForeignFolder();
    void tempFolderRemoveFailure();
    void removeFolderLeavesLinkTargets();
    void sweep();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_messages;
    // Children still to be killed and reaped. startNamed() does not add to this list, its caller
    // must.
    QList<pid_t> m_children;
};

void tst_Folders::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Paths::setHome(m_dir->filePath("home"));
    Paths::setVarTmp(m_dir->filePath("vartmp"));
    QDir().mkpath(m_dir->filePath("home"));
    QDir().mkpath(m_dir->filePath("vartmp"));
    m_messages.clear();
    // Answers 0 in place of a user. The hook captures this, so cleanup() has to take it out again.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

void tst_Folders::cleanup()
{
    // Runs after a failed test too. A zombie ignores the signal, but waitpid collects it just like
    // a killed child.
    for (pid_t pid : std::as_const(m_children)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    m_children.clear();
    MessageBox::setMessageHook({});
    Paths::reset();
    m_dir.reset();
}

void tst_Folders::createsUserTree()
{
    // One folder already there must not stop the others.
    QDir().mkpath(m_dir->filePath("home/Brevoxa/palettes"));
    Folders folders;
    QVERIFY(folders.createUserFolders());
    QCOMPARE(folders.userFolder(), m_dir->filePath("home/Brevoxa"));
    for (const char *relative :
         {"Parvane", "Parvane/etc", "Parvane/images", "fonts", "palettes", "patterns", "gradients",
          "images", "images/raster", "images/vector"})
        QVERIFY2(QFileInfo(Paths::userPath(QLatin1StringView(relative))).isDir(), relative);
    QVERIFY(m_messages.isEmpty());
}

void tst_Folders::userFolderFailure()
{
    // A plain file holds the name, so no directory can be made there, not even by root.
    QVERIFY(touch(m_dir->filePath("home/Brevoxa")));
    Folders folders;
    QVERIFY(!folders.createUserFolders());
    QCOMPARE(m_messages, QStringList {"Error|Can't create the working directory"});
}

void tst_Folders::tempFolderIsPrivate()
{
    // With a mask of 0 the process strips no permission bits, so a mode of 0700 must come from
    // tempFolder() itself. The mask is put back before the first check, because a failing QVERIFY
    // returns at once.
    const mode_t oldMask = ::umask(0);
    Folders folders;
    const bool created = folders.tempFolder(true);
    ::umask(oldMask);
    QVERIFY(created);
    QCOMPARE(folders.tempFolderPath(), m_dir->filePath("vartmp/Parvane_%1").arg(::getpid()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folders.tempFolderPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0700));

    // A folder with content cannot simply be removed, so this file shows that tempFolder(false)
    // empties it first.
    QVERIFY(touch(folders.tempFolderPath() + "/picture.bmp"));
    QVERIFY(folders.tempFolder(false));
    QVERIFY(!QFileInfo::exists(folders.tempFolderPath()));
    QVERIFY(m_messages.isEmpty());
}

void tst_Folders::tempFolderRefusesForeignFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another user's folder") << "foreign";
    QTest::newRow("link to a folder") << "link";
    QTest::newRow("plain file") << "file";
}

void tst_Folders::tempFolderRefusesForeignFolder()
{
    QFETCH(QString, kind);
    // The path tempFolder(true) will want for this process, taken beforehand by something it must
    // refuse.
    const QString path = Paths::runFolder(::getpid());
    const QString elsewhere = m_dir->filePath("elsewhere");
    QDir().mkpath(elsewhere);
    if (kind == "foreign") {
        if (::getuid() != 0)
            QSKIP("making another user's folder needs root");
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), otherUser, otherUser), 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link(elsewhere, path));
    } else {
        QVERIFY(touch(path));
    }
    Folders folders;
    QVERIFY(!folders.tempFolder(true));
    QCOMPARE(m_messages, QStringList {"Error|Can't create the temporary directory"});
    if (kind == "link") {
        // The refusal must not have changed the link's target either. This counts on a umask that
        // leaves others some access: with 022 the target is 0755, and 0700 would mean a mode
        // change went through the link.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
        QVERIFY((st.st_mode & 0777) != 0700);
    }
}

void tst_Folders::tempFolderRemoveFailure()
{
    Folders folders;
    QVERIFY(folders.tempFolder(true));
    // Files inside are removed, as tempFolderIsPrivate() shows, but an inner folder is not, so it
    // makes the removal fail.
    QVERIFY(QDir().mkdir(folders.tempFolderPath() + "/inner"));
    QVERIFY(!folders.tempFolder(false));
    QCOMPARE(m_messages, QStringList {"Error|Can't remove the temporary directory"});
}

void tst_Folders::removeFolderLeavesLinkTargets()
{
    const QString folder = m_dir->filePath("vartmp/victim");
    const QString outside = m_dir->filePath("keep.txt");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(touch(outside));
    // A listing without hidden entries would miss this file, and the folder could not be removed.
    QVERIFY(touch(folder + "/.hidden"));
    QVERIFY(touch(folder + "/plain"));
    QVERIFY(QFile::link(outside, folder + "/link"));
    QVERIFY(QFile::link(m_dir->filePath("home"), folder + "/folderlink"));

    QVERIFY(Folders::removeFolder(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo(m_dir->filePath("home")).isDir());

    // A link in place of the folder is not followed.
    QVERIFY(QFile::link(m_dir->filePath("home"), folder));
    QVERIFY(touch(m_dir->filePath("home/mine")));
    QVERIFY(!Folders::removeFolder(folder));
    QVERIFY(QFileInfo::exists(m_dir->filePath("home/mine")));
}

// Puts one entry for each rule into vartmp, sweeps once and checks what is left. A folder goes if
// its name is exactly Parvane_ and a process id, no live process named parvane has that id, and
// the user owns it.
void tst_Folders::sweep()
{
    const QString varTmp = Paths::varTmp();
    const pid_t ended = endedProcessId();
    const pid_t running = startNamed(m_dir->filePath("parvane"), "/bin/sleep", "30");
    const pid_t stranger = startNamed(m_dir->filePath("notparvane"), "/bin/sleep", "30");
    // Ends at once and is not reaped: a zombie named parvane.
    const pid_t zombie = startNamed(m_dir->filePath("parvane"), "/bin/true", "");
    m_children << running << stranger << zombie;
    // The kernel ends the name with a newline, which trimmed() cuts off. A process that is gone
    // gives an empty array.
    auto comm = [](pid_t pid) {
        QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    QTRY_COMPARE(comm(running), QByteArray("parvane"));
    QTRY_COMPARE(comm(stranger), QByteArray("notparvane"));
    QTRY_COMPARE(comm(zombie), QByteArray("parvane"));

    struct Case
    {
        QString name;
        bool removed;
    };
    // The names built on the ended id with something before or after it would go if the pattern
    // matched only in part. 0 and -1 are no process ids, though kill() accepts both with other
    // meanings.
    const QList<Case> cases {
            {QStringLiteral("Parvane_%1").arg(ended), true},
            {QStringLiteral("Parvane_%1").arg(running), false},
            {QStringLiteral("Parvane_%1").arg(stranger), true}, // its id went to another program
            {QStringLiteral("Parvane_%1").arg(zombie), true},
            {QStringLiteral("Parvane_%1").arg(::getpid()), false}, // this run's own
            {QStringLiteral("MyParvane_old"), false},
            {QStringLiteral("MyParvane_%1").arg(ended), false},
            {QStringLiteral("Parvane_%1x").arg(ended), false},
            {QStringLiteral("Parvane_0"), false},
            {QStringLiteral("Parvane_-1"), false},
            {QStringLiteral("Parvane_"), false},
    };
    for (const Case &c : cases) {
        QVERIFY(QDir().mkdir(varTmp + '/' + c.name));
        QVERIFY(touch(varTmp + '/' + c.name + "/picture.bmp"));
    }
    // Not a folder, and a link to a folder: neither is touched.
    const QString target = m_dir->filePath("target");
    QVERIFY(QDir().mkdir(target));
    QVERIFY(touch(target + "/keep"));
    // A second ended id, since the folder named after the first one already exists.
    const pid_t ended2 = endedProcessId();
    QVERIFY(QFile::link(target, varTmp + QStringLiteral("/Parvane_%1").arg(ended2)));

    // Another user's folder is that user's business.
    const QString foreign = varTmp + QStringLiteral("/Parvane_%1").arg(endedProcessId());
    QVERIFY(QDir().mkdir(foreign));
    const bool foreignOwned
            = ::chown(QFile::encodeName(foreign).constData(), otherUser, otherUser) == 0;

    Folders::sweepStaleTempFolders();

    // If chown failed, the folder is still the user's own and stale, so the sweep must remove it;
    // if it worked, the folder must stay.
    QCOMPARE(QFileInfo::exists(foreign), foreignOwned);
    for (const Case &c : cases)
        QVERIFY2(QFileInfo::exists(varTmp + '/' + c.name) != c.removed, qPrintable(c.name));
    QVERIFY(QFileInfo::exists(target + "/keep"));
}

QTEST_MAIN(tst_Folders)
#include "tst_folders.moc"
