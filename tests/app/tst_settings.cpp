/*
 * Checks how Settings is stored, read back and edited, down to single bytes. Each test and each
 * data row starts with init pointing Paths at a new temporary folder and ends with cleanup undoing
 * that, so no file reaches the next one. The helpers compose a file from five integers, the
 * default browser, the list of browsers and a closing string; tests either feed such bytes to
 * Settings or compare them with what it wrote. The preferences tests operate the dialog through a
 * hook, which takes the place of a user.
 */
#include "app/dialogs/preferences.h"
#include "app/messagebox.h"
#include "app/settings.h"
#include "document/paths.h"

#include "../document/file/filesizelimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The stream's forms written out by hand, so that the expected bytes do not come from the code
// under test: big-endian 32-bit integers, strings as a byte count and UTF-16 big-endian.
QByteArray int32(qint32 v)
{
    // The unsigned copy gives plain bit shifts for negative values too. 500 is 0x1F4 and becomes
    // 00 00 01 F4.
    const quint32 u = quint32(v);
    const char bytes[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    return QByteArray(bytes, 4);
}

// The count is in bytes, twice the number of characters: "/a" gives 00 00 00 04 00 2F 00 61. The
// zero in front of each character is its high byte, which is right for Latin-1 text.
QByteArray string(const char *latin1)
{
    QByteArray bytes = int32(qint32(2 * qstrlen(latin1)));
    for (const char *c = latin1; *c; ++c) {
        bytes += '\0';
        bytes += *c;
    }
    return bytes;
}

// These 20 bytes begin a file: 0 to 15 hold the geometry and 16 to 19 the undo level. The rows
// that cut a file short count on these offsets.
QByteArray header(qint32 x, qint32 y, qint32 w, qint32 h, qint32 level)
{
    return int32(x) + int32(y) + int32(w) + int32(h) + int32(level);
}

const QStringList defaultBrowsers {"/usr/bin/netscape", "/usr/bin/mozilla", "/usr/bin/opera",
                                   "/usr/bin/Konqueror"};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstRunWritesDefaults();
    void readsFile_data();
    void readsFile();
    void userFileBeforeSharedFile();
    void unwritableFolderIsSilent();
    void fullDiskKeepsTheOldFile();
    void unreadableFileIsRewritten();
    void preferencesAccepted();
    void preferencesCancelled();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Settings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Paths::setHome(m_dir->filePath("home"));
    Paths::setDataRoot(m_dir->filePath("share"));
    // writeSettings fails when this folder is missing, as unwritableFolderIsSilent shows, so it
    // has to exist for the other tests.
    QDir().mkpath(m_dir->filePath("home/Brevoxa/Parvane/etc"));
}

void tst_Settings::cleanup()
{
    // The hook and the paths are set through static functions and do not go away with the folder;
    // left in place, they would act on the next test.
    MessageBox::setDialogHook({});
    Paths::reset();
    m_dir.reset();
}

void tst_Settings::firstRunWritesDefaults()
{
    Settings settings;
    QCOMPARE(settings.readSettings(), Settings::ReadResult::NoFile);
    QVERIFY(settings.writeSettings());

    const QByteArray expected = header(0, 0, 500, 500, 10) + string("/usr/bin/netscape")
            + string("/usr/bin/netscape") + string("/usr/bin/mozilla") + string("/usr/bin/opera")
            + string("/usr/bin/Konqueror") + string("End of web brousers");
    const QByteArray written = readFile(Paths::userSettingsFile());
    // The numbers take 20 bytes, the default browser and the first list entry 38 each, the other
    // entries 36, 32 and 40, and the closing string 42: 246 in all. Netscape occurs twice because
    // the default is stored apart from the list.
    QCOMPARE(written.size(), 246);
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void tst_Settings::readsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Settings::ReadResult>("result");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("undoLevel");
    QTest::addColumn<QString>("defaultBrowser");
    QTest::addColumn<QStringList>("browsers");

    const QByteArray numbers = header(10, 20, 640, 480, 33);
    const QRect defaultRect(0, 0, 500, 500);
    QTest::newRow("complete") << numbers + string("/opt/web") + string("/opt/web")
                    + string("/usr/bin/lynx") + string("End of web brousers")
                              << Settings::ReadResult::Read << QRect(10, 20, 640, 480) << 33
                              << "/opt/web" << QStringList {"/opt/web", "/usr/bin/lynx"};
    // A closing string right after the default browser means a list that is empty on purpose. A
    // file that ends before the list leaves the built-in one in force.
    QTest::newRow("only the closing string")
            << numbers + string("/opt/web") + string("End of web brousers")
            << Settings::ReadResult::Read << QRect(10, 20, 640, 480) << 33 << "/opt/web"
            << QStringList();
    // An older writer may stop between fields: what is there is taken.
    QTest::newRow("ends after the undo level")
            << numbers << Settings::ReadResult::Read << QRect(10, 20, 640, 480) << 33
            << "/usr/bin/netscape" << defaultBrowsers;
    QTest::newRow("no closing string")
            << numbers + string("/opt/web") + string("/usr/bin/lynx") << Settings::ReadResult::Read
            << QRect(10, 20, 640, 480) << 33 << "/opt/web" << QStringList {"/usr/bin/lynx"};
    QTest::newRow("empty") << QByteArray() << Settings::ReadResult::Read << defaultRect << 10
                           << "/usr/bin/netscape" << defaultBrowsers;
    // Half a geometry must not give a window of width 0: nothing of the file is taken.
    QTest::newRow("cut in the geometry")
            << numbers.left(10) << Settings::ReadResult::Damaged << defaultRect << 10
            << "/usr/bin/netscape" << defaultBrowsers;
    // A file cut short keeps what was read whole before the cut.
    const QRect read(10, 20, 640, 480);
    // 18 bytes hold the whole geometry and half of the undo level, so the geometry is taken and
    // the level stays at 10.
    QTest::newRow("cut in the undo level") << numbers.left(18) << Settings::ReadResult::Read << read
                                           << 10 << "/usr/bin/netscape" << defaultBrowsers;
    QTest::newRow("cut in the default browser")
            << numbers + string("/opt/web").left(7) << Settings::ReadResult::Read << read << 33
            << "/usr/bin/netscape" << defaultBrowsers;
    QTest::newRow("cut in a browser")
            << numbers + string("/opt/web") + string("/opt/web") + string("/usr/bin/lynx").left(9)
            << Settings::ReadResult::Read << read << 33 << "/opt/web" << QStringList {"/opt/web"};
    // 20 of the closing string's 42 bytes are there. The fragment must not turn up in the list as
    // one more browser.
    QTest::newRow("cut in the closing string") << numbers + string("/opt/web")
                    + string("/usr/bin/lynx") + string("End of web brousers").left(20)
                                               << Settings::ReadResult::Read << read << 33
                                               << "/opt/web" << QStringList {"/usr/bin/lynx"};
    // A UTF-16 unit takes two bytes, so a length of 7 cannot be a whole string, even though seven
    // bytes do follow.
    QTest::newRow("odd string length")
            << numbers + int32(7) + QByteArray("abcdefg") << Settings::ReadResult::Read << read
            << 33 << "/usr/bin/netscape" << defaultBrowsers;
    // This length is even, so it is the missing data that rules it out: 2147483646 bytes are
    // announced and two follow.
    QTest::newRow("huge string length")
            << numbers + int32(0x7ffffffe) + QByteArray("ab") << Settings::ReadResult::Read << read
            << 33 << "/usr/bin/netscape" << defaultBrowsers;
    // A window that cannot exist is damage like any other: nothing of the file is taken.
    const QByteArray tail = string("/opt/web") + string("End of web brousers");
    QTest::newRow("far edge beyond int")
            << header(0x7fffff00, 0, 0x7fffff00, 480, 33) + tail << Settings::ReadResult::Damaged
            << defaultRect << 10 << "/usr/bin/netscape" << defaultBrowsers;
    // QRect puts the bottom edge at y + height - 1, here 2 + 2147483647 - 1 = 2147483648, one more
    // than an int holds.
    QTest::newRow("bottom edge beyond int")
            << header(0, 2, 640, 0x7fffffff, 33) + tail << Settings::ReadResult::Damaged
            << defaultRect << 10 << "/usr/bin/netscape" << defaultBrowsers;
    QTest::newRow("negative width")
            << header(10, 20, -5, 480, 33) + tail << Settings::ReadResult::Damaged << defaultRect
            << 10 << "/usr/bin/netscape" << defaultBrowsers;
    // A width of 0 puts the right edge at x - 1, one below the smallest int, so the range has to
    // be checked at both ends.
    QTest::newRow("far edge below int")
            << header(INT_MIN, 20, 0, 480, 33) + tail << Settings::ReadResult::Damaged
            << defaultRect << 10 << "/usr/bin/netscape" << defaultBrowsers;
    // The right edge is -1 + 2147483647 - 1 = 2147483645, so even the largest width is accepted
    // while the edges stay in range.
    QTest::newRow("largest window that fits")
            << header(-1, 0, 0x7fffffff, 1, 33) + tail << Settings::ReadResult::Read
            << QRect(-1, 0, 0x7fffffff, 1) << 33 << "/opt/web" << QStringList();
    // Found by fuzzing: the height is cut short, and the numbers read so far overflow.
    QTest::newRow("cut in the height, far edge beyond int")
            << header(0x7f000065, 0xa0000, 0x26001000, 0, 0).left(14)
            << Settings::ReadResult::Damaged << defaultRect << 10 << "/usr/bin/netscape"
            << defaultBrowsers;
    QTest::newRow("20 bytes, position and width near 2^31")
            << header(0x7fffff00, 0, 0x7fffff00, 0, 1) << Settings::ReadResult::Damaged
            << defaultRect << 10 << "/usr/bin/netscape" << defaultBrowsers;
}

void tst_Settings::readsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(Settings::ReadResult, result);
    QVERIFY(writeFile(Paths::userSettingsFile(), file));
    Settings settings;
    // The expectation has to be set before the read. It also fails the test if no such message
    // comes, so damage has to be logged.
    if (result == Settings::ReadResult::Damaged)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("damaged"));
    QCOMPARE(settings.readSettings(), result);
    QTEST(settings.geometry(), "geometry");
    QTEST(settings.undoLevel(), "undoLevel");
    QTEST(settings.defaultBrowser(), "defaultBrowser");
    QTEST(settings.browsers(), "browsers");
}

void tst_Settings::userFileBeforeSharedFile()
{
    const QByteArray shared
            = header(1, 2, 3, 4, 5) + string("/shared") + string("End of web brousers");
    // The two files differ in undo level and browser, so the values read show which one was used.
    // The shared file stays in place when the user's is added, which makes the second half a test
    // of precedence.
    QVERIFY(writeFile(Paths::sharedSettingsFile(), shared));
    QCOMPARE(Settings::settingsFilePath(), Paths::sharedSettingsFile());
    Settings fromShared;
    fromShared.readSettings();
    QCOMPARE(fromShared.defaultBrowser(), QStringLiteral("/shared"));

    const QByteArray user = header(1, 2, 3, 4, 6) + string("/user") + string("End of web brousers");
    QVERIFY(writeFile(Paths::userSettingsFile(), user));
    QCOMPARE(Settings::settingsFilePath(), Paths::userSettingsFile());
    Settings fromUser;
    fromUser.readSettings();
    QCOMPARE(fromUser.undoLevel(), 6);
    QCOMPARE(fromUser.defaultBrowser(), QStringLiteral("/user"));
}

void tst_Settings::unwritableFolderIsSilent()
{
    // Removing the folder makes the write fail for root as well, whom a missing write permission
    // would not stop.
    QVERIFY(QDir(m_dir->filePath("home/Brevoxa")).removeRecursively());
    Settings settings;
    QVERIFY(!settings.writeSettings());
    QVERIFY(!QFile::exists(Paths::userSettingsFile()));
}

void tst_Settings::fullDiskKeepsTheOldFile()
{
    const QByteArray old = header(1, 2, 3, 4, 6) + string("/user") + string("End of web brousers");
    QVERIFY(writeFile(Paths::userSettingsFile(), old));
    Settings settings;
    {
        const FileSizeLimit full(8);
        QVERIFY(full.isSet());
        QVERIFY(!settings.writeSettings());
    }
    QCOMPARE(readFile(Paths::userSettingsFile()), old);
    // The failed write must leave no temporary file beside the old settings, so the folder may
    // list just this one name.
    QCOMPARE(QFileInfo(Paths::userSettingsFile()).dir().entryList(QDir::Files),
             QStringList {QFileInfo(Paths::userSettingsFile()).fileName()});
}

// Permissions do not bind root: the reading then runs in a child that is the file's owner
// without root's rights. The child's exit status tells which step failed.
void tst_Settings::unreadableFileIsRewritten()
{
    // Root needs another id for the child to change to; for an ordinary user the file already has
    // the right owner.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    const QString path = Paths::userSettingsFile();
    QVERIFY(writeFile(path, header(30, 40, 300, 200, 6) + string("/old")));
    if (geteuid() == 0) {
        // QTemporaryDir gives access to its owner alone. Without this the child could reach
        // nothing below the folder once it has given up root.
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        for (const char *folder :
             {"home", "home/Brevoxa", "home/Brevoxa/Parvane", "home/Brevoxa/Parvane/etc",
              "home/Brevoxa/Parvane/etc/parvane.ini"})
            QVERIFY(::chown(QFile::encodeName(m_dir->filePath(folder)).constData(), owner, group)
                    == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);

    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: after setuid has given up root, setgid would be refused.
        if (geteuid() == 0 && (setgid(group) != 0 || setuid(owner) != 0))
            _exit(10);
        Settings settings;
        // 3 is neither the 6 in the file nor the default of 10, so finding it again proves that
        // the values in memory were written.
        settings.setUndoLevel(3);
        if (settings.readSettings() != Settings::ReadResult::Rewritten)
            _exit(11);
        // Written with the values in force, and readable and writable from now on.
        Settings again;
        if (again.readSettings() != Settings::ReadResult::Read || again.undoLevel() != 3)
            _exit(12);
        again.setUndoLevel(4);
        if (!again.writeSettings())
            _exit(13);
        // _exit skips the exit handlers and output buffers inherited from the parent, which would
        // otherwise run or be printed twice.
        _exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The geometry is the default and not the 30, 40, 300, 200 of the old file, whose contents
    // could not be read. The level is the 4 from the child's last write.
    QCOMPARE(readFile(path).left(20), header(0, 0, 500, 500, 4));
}

void tst_Settings::preferencesAccepted()
{
    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>("Browser");
        combo->setCurrentIndex(combo->findText("/usr/bin/opera"));
        // Removing an entry shifts those behind it, so each index is looked up at the moment of
        // use. The chosen browser stays current although its index changes.
        combo->removeItem(combo->findText("/usr/bin/mozilla"));
        auto *level = dialog->findChild<QLineEdit *>("editor");
        level->setText("25");
        dialog->findChild<QCheckBox *>("SetAsDefault")->setChecked(true);
        dialog->findChild<QPushButton *>("OK")->click();
        return dialog->result();
    });
    Settings settings;
    QList<int> asked;
    // The open document's stack keeps a level of its own choosing.
    QVERIFY(settings.editPreferences(nullptr, [&asked](int level) {
        asked.append(level);
        return 20;
    }));
    // The callback is asked once, with the 25 typed into the dialog; its answer of 20 is what the
    // settings keep.
    QCOMPARE(asked, QList<int> {25});
    QCOMPARE(settings.undoLevel(), 20);
    QCOMPARE(settings.defaultBrowser(), QStringLiteral("/usr/bin/opera"));
    QCOMPARE(settings.browsers(),
             (QStringList {"/usr/bin/netscape", "/usr/bin/opera", "/usr/bin/Konqueror"}));

    // The test has not called writeSettings, so a second object finding these values shows that
    // accepting the dialog saved them.
    Settings reread;
    QCOMPARE(reread.readSettings(), Settings::ReadResult::Read);
    QCOMPARE(reread.undoLevel(), 20);
    QCOMPARE(reread.defaultBrowser(), QStringLiteral("/usr/bin/opera"));
}

void tst_Settings::preferencesCancelled()
{
    MessageBox::setDialogHook([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("editor")->setText("77");
        dialog->findChild<QComboBox *>("Browser")->clear();
        dialog->findChild<QPushButton *>("Cancel")->click();
        return dialog->result();
    });
    Settings settings;
    bool asked = false;
    // The fields were changed before Cancel was clicked, so an edit applied too early would show
    // in the level, the list or a new file. The callback must not run either, as it would pass a
    // discarded level on.
    QVERIFY(!settings.editPreferences(nullptr, [&asked](int level) {
        asked = true;
        return level;
    }));
    QVERIFY(!asked);
    QCOMPARE(settings.undoLevel(), 10);
    QCOMPARE(settings.browsers(), defaultBrowsers);
    QVERIFY(!QFile::exists(Paths::userSettingsFile()));
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
