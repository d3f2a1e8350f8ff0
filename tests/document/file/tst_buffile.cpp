/*
 * Tests a file class on real files in a folder made afresh for each test and data row. The folder
 * is also where TEMP points, so temporary files land in it and go with it in cleanup. Results on
 * disk are mostly checked through Qt's own file classes rather than through the class under test.
 */
#include "document/file/buffile.h"

#include "filecases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_BufFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingFileStaysClosed();
    void longModeIsRefused();
    void writeAndReadBack();
    void sizeKeepsPosition();
    void seekClamps_data();
    void seekClamps();
    void skipStopsAtEnd();
    void temporaryFolder_data();
    void temporaryFolder();
    void temporaryFileGoesOnClose();
    void renameKeepsContent_data();
    void renameKeepsContent();
    void failedRenameCloses();
    void removeDeletesFile();
    void byteOrderHelpers();

private:
    QByteArray path(const char *name) const { return QFile::encodeName(m_dir->filePath(name)); }
    QByteArray writeFixture(const char *name, const QByteArray &content) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_BufFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Temporary files of the test go to its own folder, never to a shared one.
    qputenv("TEMP", QFile::encodeName(m_dir->path()));
    // TMP is consulted when TEMP is unset, so a value inherited from the surroundings is cleared
    // too.
    qunsetenv("TMP");
}

void tst_BufFile::cleanup() { m_dir.reset(); }

QByteArray tst_BufFile::writeFixture(const char *name, const QByteArray &content) const
{
    QFile file(m_dir->filePath(name));
    // A failed write returns an empty name, which makes the caller's open fail and so ends the
    // test there. On success the QFile is closed as the function returns, so the content is
    // complete before the caller opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QByteArray();
    return path(name);
}

void tst_BufFile::missingFileStaysClosed()
{
    CTBufFile file(1024);
    QVERIFY(!file.open(path("missing"), "rb"));
    QVERIFY(!file.isOpen());
    // Without an open file, positions and sizes come back as -1, a read as 0 bytes and the other
    // calls as false.
    QCOMPARE(file.tell(), -1);
    char byte;
    QCOMPARE(file.read(&byte, 1), 0);
    QCOMPARE(file.size(), -1);
    QCOMPARE(file.seek(0, 0), -1);
    QVERIFY(!file.flush());
    QVERIFY(!file.remove());
    QVERIFY(!file.rename(path("other")));
    QVERIFY(!file.open(nullptr, "rb"));
    QVERIFY(!file.open(path("x"), nullptr));
}

void tst_BufFile::longModeIsRefused()
{
    CTBufFile file(1024);
    // 16 characters: one more than the mode field holds.
    QVERIFY(!file.open(path("new"), "wbbbbbbbbbbbbbbb"));
    QVERIFY(!file.isOpen());
    // The mode is refused before anything is opened; a "w" mode that got through would have
    // created the file.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("new")));
    // With 15 characters the mode fits, and the same object can be opened after the refusal.
    QVERIFY(file.open(path("new"), "wbbbbbbbbbbbbbb"));
}

void tst_BufFile::writeAndReadBack()
{
    const QByteArray name = path("data");
    {
        CTBufFile file(0x3000);
        QVERIFY(file.open(name, "wb"));
        QVERIFY(!file.isTemporary());
        QCOMPARE(QByteArray(file.fileName()), name);
        const QByteArray data(20000, 'q');
        QCOMPARE(file.write(data.constData(), data.size()), 20000);
        QCOMPARE(file.tell(), 20000);
    }
    // The destructor flushed and closed, and kept the file.
    QCOMPARE(QFileInfo(m_dir->filePath("data")).size(), 20000);
    CTBufFile file(1024);
    QVERIFY(file.open(name, "rb"));
    QCOMPARE(readAll(file), QByteArray(20000, 'q'));
    char past;
    // At the end of the file a read returns 0, not an error value.
    QCOMPARE(file.read(&past, 1), 0);
}

void tst_BufFile::sizeKeepsPosition()
{
    CTBufFile file(1024);
    QVERIFY(file.open(writeFixture("f", "0123456789"), "rb"));
    QVERIFY(file.skip(4));
    QCOMPARE(file.size(), 10);
    QCOMPARE(file.tell(), 4);
    char c;
    // The next byte is '4', the one at offset 4, so the stream itself is back in place and not
    // only the position it reports.
    QCOMPARE(file.read(&c, 1), 1);
    QCOMPARE(c, '4');
}

void tst_BufFile::seekClamps_data() { addSeekRows(); }

void tst_BufFile::seekClamps()
{
    QFETCH(int, offset);
    QFETCH(int, whence);
    QFETCH(int, result);
    QFETCH(int, position);
    CTBufFile file(1024);
    QVERIFY(file.open(writeFixture("f", QByteArray(100, 'd')), "rb"));
    // The rows count from this position. For example, 60 from current would be 110 and is clamped
    // to 100, while an unknown whence returns -1 and leaves the position at 50.
    QCOMPARE(file.seek(50, 0), 50);
    QCOMPARE(file.seek(offset, whence), result);
    QCOMPARE(file.tell(), position);
}

void tst_BufFile::skipStopsAtEnd()
{
    CTBufFile file(1024);
    QVERIFY(file.open(writeFixture("f", QByteArray(46, 'm')), "rb"));
    QVERIFY(file.skip(40));
    // This would lead to 80 in a file of 46 bytes: the call still succeeds, and the position stops
    // at 46.
    QVERIFY(file.skip(40));
    QCOMPARE(file.tell(), 46);
    QCOMPARE(file.rewind(), 0);
    QCOMPARE(file.seekToEnd(), 46);
}

void tst_BufFile::temporaryFolder_data()
{
    QTest::addColumn<bool>("useTemp");
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("TEMP") << true << false;
    QTest::newRow("TEMP with slash") << true << true;
    QTest::newRow("TMP when TEMP is unset") << false << false;
}

void tst_BufFile::temporaryFolder()
{
    QFETCH(bool, useTemp);
    QFETCH(bool, trailingSlash);
    QByteArray folder = QFile::encodeName(m_dir->path());
    if (trailingSlash)
        folder += '/';
    // init has set TEMP, which would otherwise win in the row that tests TMP.
    qunsetenv("TEMP");
    qputenv(useTemp ? "TEMP" : "TMP", folder);

    CTBufFile file(1024);
    QVERIFY(file.openTemporary());
    QVERIFY(file.isTemporary());
    const QFileInfo made(QFile::decodeName(file.fileName()));
    QVERIFY(made.exists());
    // absolutePath() carries no trailing slash, so the row with a slash compares equal as well.
    QCOMPARE(made.absolutePath(), QDir(m_dir->path()).absolutePath());
    // Keeps TMP from outliving the test. If a check above fails, this line is not reached, and
    // init clears the variable instead.
    qunsetenv("TMP");
}

void tst_BufFile::temporaryFileGoesOnClose()
{
    CTBufFile file(1024);
    QVERIFY(file.openTemporary());
    const QString first = QFile::decodeName(file.fileName());
    QCOMPARE(file.write("abc", 3), 3);
    // Reads back what was just written without a reopen, so a temporary file is open for both
    // writing and reading.
    QCOMPARE(readAll(file), QByteArray("abc"));

    // A second temporary file is a new one, and the first is gone.
    QVERIFY(file.openTemporary());
    const QString second = QFile::decodeName(file.fileName());
    QVERIFY(first != second);
    QVERIFY(!QFileInfo::exists(first));
    file.close();
    QVERIFY(!file.isOpen());
    QVERIFY(!QFileInfo::exists(second));

    // Destroying an open temporary file removes it as well.
    QString third;
    {
        CTBufFile scoped(1024);
        QVERIFY(scoped.openTemporary());
        third = QFile::decodeName(scoped.fileName());
    }
    QVERIFY(!QFileInfo::exists(third));
    // None of the three files is left, nor anything else that was made beside them.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void tst_BufFile::renameKeepsContent_data()
{
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("temporary") << true << QByteArray("w+b");
    QTest::newRow("written") << false << QByteArray("wb");
    QTest::newRow("update") << false << QByteArray("r+b");
    QTest::newRow("read only") << false << QByteArray("rb");
}

void tst_BufFile::renameKeepsContent()
{
    QFETCH(bool, temporary);
    QFETCH(QByteArray, mode);
    CTBufFile file(1024);
    if (temporary) {
        QVERIFY(file.openTemporary());
        QCOMPARE(file.write("hello", 5), 5);
    } else if (mode.startsWith('w')) {
        QVERIFY(file.open(path("old"), mode));
        QCOMPARE(file.write("hello", 5), 5);
    } else {
        QVERIFY(file.open(writeFixture("old", "hello"), mode));
        // Moves to 5, where both writing branches also end, so one expected position serves every
        // row after the rename.
        QVERIFY(file.skip(5));
    }
    // Taken before the rename, after which fileName() gives the new name.
    const QString oldName = QFile::decodeName(file.fileName());

    const QByteArray newName = path("renamed");
    QVERIFY(file.rename(newName));
    QVERIFY(file.isOpen());
    QVERIFY(!file.isTemporary());
    QCOMPARE(QByteArray(file.fileName()), newName);
    QVERIFY(!QFileInfo::exists(oldName));
    QCOMPARE(file.tell(), 5);
    // This also holds for the row opened with "wb", which allows no reading: after a rename the
    // file must be readable, and its content must not have been truncated.
    QCOMPARE(readAll(file), QByteArray("hello"));

    // No longer temporary: closing keeps the renamed file.
    file.close();
    QFile kept(m_dir->filePath("renamed"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("hello"));
}

void tst_BufFile::failedRenameCloses()
{
    CTBufFile file(1024);
    QVERIFY(file.openTemporary());
    const QString name = QFile::decodeName(file.fileName());
    // The target's folder does not exist, so the rename cannot succeed.
    QVERIFY(!file.rename(path("no/such/folder/file")));
    QVERIFY(!file.isOpen());
    QCOMPARE(file.fileName(), nullptr);
    // Rename had already cleared the temporary flag: the file is left behind, closed.
    QVERIFY(QFileInfo::exists(name));
    QVERIFY(!file.rename(nullptr));
}

void tst_BufFile::removeDeletesFile()
{
    CTBufFile file(1024);
    QVERIFY(file.open(writeFixture("f", "x"), "rb"));
    QVERIFY(file.remove());
    QVERIFY(!file.isOpen());
    QVERIFY(!QFileInfo::exists(m_dir->filePath("f")));
    // The static helpers report a null name as failure.
    QVERIFY(!CTFile::removeFile(nullptr));
    QVERIFY(!CTFile::renameFile(path("f"), nullptr));
}

// The helpers work through the stream just as through memory.
void tst_BufFile::byteOrderHelpers()
{
    CTBufFile file(1024);
    QVERIFY(file.open(writeFixture("f", QByteArray("\x12\x34", 2)), "rb"));
    quint16 value = 0;
    QVERIFY(file.readSwapped16(&value));
    // The bytes are 12 34. A little-endian machine loads them as 0x3412 and the swap gives 0x1234;
    // a big-endian one loads 0x1234 and gets 0x3412.
    QCOMPARE(value,
             QSysInfo::ByteOrder == QSysInfo::LittleEndian ? quint16(0x1234) : quint16(0x3412));
    // Both bytes are used up, so a second read has to report failure.
    QVERIFY(!file.readSwapped16(&value));
}

QTEST_MAIN(tst_BufFile)
#include "tst_buffile.moc"
