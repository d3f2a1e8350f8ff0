/*
 * Runs CTFileDir against small trees in a temporary folder and compares what is on disk, what the
 * calls return and which message boxes they raise. write() builds a tree from relative paths,
 * path() turns those into absolute ones and listTree() reads the outcome back in a fixed order.
 * Boxes do not appear: a hook set before each row records caption and text in m_questions and
 * answers from m_answers, so a test queues its answers before the call. cleanup() takes the hook
 * out and deletes the folder.
 */
#include "app/filedir.h"
#include "app/messagebox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// A tree of files written from (relative path, content) pairs; folders come with their files.
using Tree = QList<QPair<QString, QByteArray>>;

class tst_FileDir : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pathParts_data();
    void pathParts();
    void createAndExists();
    void findFiles_data();
    void findFiles();
    void findFilesInUnreadableFolder();
    void fileContainsSeesOnlyTheStart_data();
    void fileContainsSeesOnlyTheStart();
    void copy_data();
    void copy();
    void copyFileReportsErrors_data();
    void copyFileReportsErrors();
    void remove_data();
    void remove();
    void removeLeavesLinkTargets();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void write(const Tree &tree) const;
    QStringList listTree(const QString &relative) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_questions;
    // Answers for the coming boxes, taken from the front. In the removal rows 0 agrees to one
    // entry, 1 to all that follow and 2 stops; with the list used up the hook answers 0.
    QList<int> m_answers;
};

void tst_FileDir::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_questions.clear();
    m_answers.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_questions.append(request.caption + QLatin1Char('|') + request.text);
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    });
    // A yes to all must not outlive its row: the removal row after it expects to be asked four
    // times. This object is built just for its constructor, with the second argument false; the
    // link test passes true there and is asked nothing.
    const CTFileDir resetYesToAll(QString(), false, false);
}

void tst_FileDir::cleanup()
{
    MessageBox::setMessageHook({});
    m_dir.reset();
}

void tst_FileDir::write(const Tree &tree) const
{
    for (const auto &[relative, content] : tree) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

QStringList tst_FileDir::listTree(const QString &relative) const
{
    QStringList found;
    QDir base(path(relative));
    // Hidden is needed to see entries such as .hidden, and System to see links whose target is
    // gone; without them a leftover would go unnoticed.
    const QFileInfoList entries = base.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = relative + QLatin1Char('/') + entry.fileName();
        // A folder comes before its content, and the start folder itself is not in the list: for
        // "dest" the result begins with "dest/src".
        found.append(name);
        // Links are listed but not entered, so the target's content is not counted as part of the
        // tree and a link back up cannot cause endless recursion.
        if (entry.isDir() && !entry.isSymLink())
            found += listTree(name);
    }
    return found;
}

void tst_FileDir::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("absolute") << "/var/tmp/x.txt"
                              << "/var/tmp"
                              << "x.txt";
    // The split is at the last slash, and a slash at the very start leaves an empty folder, not
    // "/".
    QTest::newRow("slash first only") << "/a"
                                      << ""
                                      << "a";
    // Without a slash even the file name is empty, which copyFileReportsErrors() depends on for
    // its last case.
    QTest::newRow("no slash") << "a"
                              << ""
                              << "";
    QTest::newRow("trailing slash") << "a/b/"
                                    << "a/b"
                                    << "";
    QTest::newRow("relative") << "a/b"
                              << "a"
                              << "b";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_FileDir::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    QCOMPARE(CTFileDir::folderOf(path), folder);
    QCOMPARE(CTFileDir::fileNameOf(path), fileName);
}

void tst_FileDir::createAndExists()
{
    write({{"old.txt", "old content"}});

    CTFileDir file(path("old.txt"), false, true);
    QVERIFY(file.exists());
    // An object made for a file creates its own path: the name passed is ignored and existing
    // content is lost.
    QVERIFY(file.create(QStringLiteral("ignored")));
    QCOMPARE(QFileInfo(path("old.txt")).size(), 0); // truncated
    QVERIFY(!QFileInfo::exists(path("ignored")));

    CTFileDir folder(path("new"), false, false);
    QVERIFY(!folder.exists());
    QVERIFY(QDir().mkdir(path("new")));
    // The same object answers differently once the folder is there, so exists() has to look at the
    // disk at each call.
    QVERIFY(folder.exists());
    QVERIFY(folder.create(QStringLiteral("sub"))); // below the object's folder
    QVERIFY(QFileInfo(path("new/sub")).isDir());
    QVERIFY(folder.create(path("elsewhere"))); // absolute names are used as they are
    QVERIFY(QFileInfo(path("elsewhere")).isDir());
}

void tst_FileDir::findFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("by name, depth first")
            << "status"
            << "" << QStringList {"a/b/status", "a/status", "c/status"};
    QTest::newRow("by name and text") << "status"
                                      << "pastehub" << QStringList {"a/status"};
    // linked-status leads to a file with this text too, yet it is not expected: links are not
    // reported.
    QTest::newRow("by text") << ""
                             << "pastehub" << QStringList {"a/b/note", "a/status"};
    QTest::newRow("case-sensitive text") << ""
                                         << "PASTEHUB" << QStringList {"Upper"};
    QTest::newRow("neither") << ""
                             << "" << QStringList();
    QTest::newRow("folder by name") << "b"
                                    << "" << QStringList {"a/b"};
}

void tst_FileDir::findFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    write({{"a/status", "Name:\tpastehub\n"},
           {"a/b/status", "Name:\tother\n"},
           {"a/b/note", "runs pastehub"},
           // the name only after the first 1000 bytes
           {"c/status", QByteArray(1000, ' ') + "pastehub"},
           {"Upper", "PASTEHUB"}});
    // A link back up would make the search endless if it were followed.
    QVERIFY(QFile::link(path("a"), path("a/b/loop")));
    QVERIFY(QFile::link(path("a/status"), path("linked-status")));

    QStringList found = CTFileDir().findFiles(m_dir->path(), name, text);
    for (QString &f : found)
        f.remove(0, m_dir->path().size() + 1);
    QCOMPARE(found, expected);
}

void tst_FileDir::findFilesInUnreadableFolder()
{
    if (geteuid() == 0)
        QSKIP("root reads every folder");
    write({{"locked/status", "pastehub"}});
    QVERIFY(QFile::setPermissions(path("locked"), QFileDevice::WriteOwner));
    const QStringList found = CTFileDir().findFiles(path("locked"), "status", QString());
    // The rights come back before the check: a failing QVERIFY returns at once and would leave a
    // folder that the clean-up of the temporary folder cannot read.
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(found.isEmpty());
}

void tst_FileDir::fileContainsSeesOnlyTheStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");

    // 992 + 8 = 1000, so the word ends on the last byte that is read; one more byte of padding
    // puts its final letter at 1001 and it is missed.
    QTest::newRow("ends at byte 1000") << QByteArray(992, 'x') + "pastehub" << true;
    QTest::newRow("crosses byte 1000") << QByteArray(993, 'x') + "pastehub" << false;
    // The length is given because the constructor would otherwise stop at the zero byte: 2 + 1 + 8
    // = 11. The search ends at that byte, so the word behind it is not seen.
    QTest::newRow("after a zero byte") << QByteArray("ab\0pastehub", 11) << false;
    QTest::newRow("Latin-1 text") << QByteArray("caf\xe9 pastehub") << true;
}

void tst_FileDir::fileContainsSeesOnlyTheStart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);

    write({{"f", content}});
    QCOMPARE(CTFileDir().fileContains(path("f"), QStringLiteral("pastehub")), found);
    QVERIFY(!CTFileDir().fileContains(path("missing"), QStringLiteral("pastehub")));
}

void tst_FileDir::copy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("exclusions");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("copied");

    const QStringList whole {"dest/src", "dest/src/.hidden", "dest/src/a.txt", "dest/src/sub",
                             "dest/src/sub/b.bin"};
    QTest::newRow("tree") << "src" << true << QStringList() << true << whole;
    QTest::newRow("not recursive")
            << "src" << false << QStringList() << true << QStringList {"dest/src"};
    // Excluding the source folder itself makes the call fail, whereas an excluded single file,
    // further down, counts as success with nothing copied.
    QTest::newRow("excluded folder")
            << "src" << true << QStringList {"src"} << false << QStringList();
    QTest::newRow("excluded entry")
            << "src" << true << QStringList {"src/sub"} << true
            << QStringList {"dest/src", "dest/src/.hidden", "dest/src/a.txt"};
    QTest::newRow("one file") << "src/a.txt" << true << QStringList() << true
                              << QStringList {"dest/a.txt"};
    QTest::newRow("excluded file")
            << "src/a.txt" << true << QStringList {"src/a.txt"} << true << QStringList();
    // Copying a folder into itself would never end.
    QTest::newRow("into itself") << "dest" << true << QStringList() << false << QStringList();
}

void tst_FileDir::copy()
{
    QFETCH(QString, source);
    QFETCH(bool, recursive);
    QFETCH(QStringList, exclusions);
    QFETCH(bool, result);
    QFETCH(QStringList, copied);

    write({{"src/a.txt", "alpha"},
           {"src/.hidden", "h"},
           {"src/sub/b.bin", QByteArray("\0\xff", 2)}});
    QVERIFY(QDir().mkdir(path("dest")));
    QByteArrayList excluded;
    for (const QString &e : exclusions)
        excluded.append(path(e).toLatin1());

    QCOMPARE(CTFileDir().copy(path(source), path("dest"), recursive, excluded), result);
    QCOMPARE(listTree("dest"), copied);
    if (copied.contains("dest/src/sub/b.bin")) {
        // The bytes 0 and 0xff would not survive a copy that treats the content as text.
        QFile copy(path("dest/src/sub/b.bin"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("\0\xff", 2));
    }
    QVERIFY(m_questions.isEmpty());
}

void tst_FileDir::copyFileReportsErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing source") << "nothing.txt"
                                    << "dest"
                                    << "Error ...|Can not open the source file\n%1/nothing.txt";
    QTest::newRow("missing destination") << "a.txt"
                                         << "nowhere"
                                         << "Error ...|Can not open destination  file\n%1/nowhere";
}

void tst_FileDir::copyFileReportsErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, message);

    write({{"a.txt", "alpha"}});
    QVERIFY(QDir().mkdir(path("dest")));
    QVERIFY(!CTFileDir().copyFile(path(source), path(destination)));
    // The row's %1 stands for the temporary folder, known only at run time. Exactly one box is
    // expected, and no second one for the same failure.
    QCOMPARE(m_questions, QStringList {message.arg(m_dir->path())});

    // A source without "/" has no file name: the destination cannot be opened.
    m_questions.clear();
    // "a.txt" can be opened only relative to the current folder. fileNameOf() gives an empty name
    // for it, so the copy gets past the source and fails on the destination.
    QDir::setCurrent(m_dir->path());
    QVERIFY(!CTFileDir().copyFile(QStringLiteral("a.txt"), path("dest")));
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().startsWith("Error ...|Can not open destination  file\n"));
}

void tst_FileDir::remove_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("left");

    const QStringList all {"tree", "tree/a.txt", "tree/sub", "tree/sub/b.txt", "tree/z.txt"};
    QTest::newRow("yes to all at once") << "tree" << QList<int> {1} << true << 1 << QStringList();
    // The tree has five entries counting the folder itself, but only four questions are asked.
    QTest::newRow("yes to each") << "tree" << QList<int> {0, 0, 0, 0} << true << 4 << QStringList();
    QTest::newRow("stop at once") << "tree" << QList<int> {2} << false << 1 << all;
    // What was deleted before the stop stays deleted: a.txt is gone and the rest is untouched.
    QTest::newRow("stop after the first")
            << "tree" << QList<int> {0, 2} << false << 2
            << QStringList {"tree", "tree/sub", "tree/sub/b.txt", "tree/z.txt"};
    QTest::newRow("one file asks nothing")
            << "tree/a.txt" << QList<int> {} << true << 0
            << QStringList {"tree", "tree/sub", "tree/sub/b.txt", "tree/z.txt"};
}

void tst_FileDir::remove()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(int, questions);
    QFETCH(QStringList, left);

    write({{"tree/a.txt", "a"}, {"tree/sub/b.txt", "b"}, {"tree/z.txt", "z"}});
    m_answers = answers;
    QCOMPARE(CTFileDir().remove(path(target), QStringLiteral("&No")), result);
    QCOMPARE(m_questions.size(), questions);
    if (questions > 0)
        QCOMPARE(m_questions.first(),
                 "Warning ...|Are you sure you want to delete\n\n " + path("tree/a.txt"));
    const QStringList remaining = QFileInfo::exists(path("tree"))
            ? QStringList {QStringLiteral("tree")} + listTree("tree")
            : QStringList();
    QCOMPARE(remaining, left);
}

void tst_FileDir::removeLeavesLinkTargets()
{
    write({{"kept/precious.txt", "p"}, {"tree/a.txt", "a"}});
    QVERIFY(QFile::link(path("kept"), path("tree/link")));
    QVERIFY(QFile::link(path("kept"), path("toplink")));
    // A link to nothing: file tests that follow links call it missing, yet it has to go or the
    // folder around it could not be deleted.
    QVERIFY(QFile::link(path("gone"), path("tree/dangling")));

    QVERIFY(CTFileDir(QString(), true, false).remove(path("toplink"), QStringLiteral("&No")));
    QVERIFY(CTFileDir(QString(), true, false).remove(path("tree"), QStringLiteral("&No")));
    QVERIFY(!QFileInfo::exists(path("tree")));
    // isSymLink() looks at the link itself, where exists() would follow it and could say no for a
    // link that is still there.
    QVERIFY(!QFileInfo(path("toplink")).isSymLink());
    QVERIFY(QFileInfo::exists(path("kept/precious.txt")));
    QVERIFY(m_questions.isEmpty());
}

// No widgets are created, since the hook takes the boxes, so a core application without a display
// is enough.
QTEST_GUILESS_MAIN(tst_FileDir)
#include "tst_filedir.moc"
