/*
 * Exercises CTMemFile, a file held in a growing memory buffer, through its public calls. The usual
 * path is open, write, seek or rewind, then read back. Size, position and capacity are checked
 * separately because a call can change one of them and leave the others. Every test constructs its
 * own file, so no content or position passes between tests. The seek rows and readAll come from
 * filecases.h.
 */
#include "document/file/memfile.h"

#include "filecases.h"

#include <QSysInfo>
#include <QTest>

class tst_MemFile : public QObject
{
    Q_OBJECT
private slots:
    void quantumHasAMinimum_data();
    void quantumHasAMinimum();
    void writeGrowsByQuanta();
    void writeInsideKeepsSize();
    void readStopsAtSize();
    void seekClamps_data();
    void seekClamps();
    void notOpen();
    void flush();
    void reopenDiscardsContent();
    void byteOrder();
    void swappedShortRead();
};

void tst_MemFile::quantumHasAMinimum_data()
{
    QTest::addColumn<int>("quantum");
    QTest::addColumn<int>("capacity");
    // A quantum under 1024 is raised to 1024, so 10 and -5 give the same first buffer, while 4096
    // is used as given.
    QTest::newRow("below minimum") << 10 << 1024;
    QTest::newRow("negative") << -5 << 1024;
    QTest::newRow("larger") << 4096 << 4096;
}

void tst_MemFile::quantumHasAMinimum()
{
    QFETCH(int, quantum);
    QFETCH(int, capacity);
    CTMemFile file(quantum);
    QVERIFY(!file.isOpen());
    QVERIFY(file.openTemporary());
    QCOMPARE(file.capacity(), capacity);
    QCOMPARE(file.size(), 0);
    QCOMPARE(file.tell(), 0);
}

void tst_MemFile::writeGrowsByQuanta()
{
    CTMemFile file(1024);
    // Even with the mode "rb" the file accepts the writes below.
    QVERIFY(file.open("ignored", "rb"));
    const QByteArray data(1500, 'x');
    // Capacity is the end of the data rounded up to whole quanta: 1500 bytes need two, 2048. The
    // next 1000 bytes start at 1500 and end at 2500, which needs three, 3072.
    QCOMPARE(file.write(data.constData(), 1500), 1500);
    QCOMPARE(file.capacity(), 2048);
    QCOMPARE(file.tell(), 1500);
    QCOMPARE(file.size(), 1500);

    QCOMPARE(file.write(data.constData(), 1000), 1000);
    QCOMPARE(file.capacity(), 3072);
    QCOMPARE(readAll(file), QByteArray(2500, 'x'));
}

void tst_MemFile::writeInsideKeepsSize()
{
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    QCOMPARE(file.write("abcdef", 6), 6);
    QCOMPARE(file.seek(2, 0), 2);
    QCOMPARE(file.write("XY", 2), 2);
    QCOMPARE(readAll(file), QByteArray("abXYef"));
}

void tst_MemFile::readStopsAtSize()
{
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    file.write("abc", 3);
    QCOMPARE(file.seek(1, 0), 1);
    // Zero filled, so the two bytes read are followed by a terminator and QByteArray(back) ends
    // after them.
    char back[10] = {};
    QCOMPARE(file.read(back, 10), 2);
    QCOMPARE(QByteArray(back), QByteArray("bc"));
    QCOMPARE(file.read(back, 10), 0);
    QCOMPARE(file.read(nullptr, 1), 0);
    QCOMPARE(file.read(back, -1), 0);
}

void tst_MemFile::seekClamps_data() { addSeekRows(); }

void tst_MemFile::seekClamps()
{
    QFETCH(int, offset);
    QFETCH(int, whence);
    QFETCH(int, result);
    QFETCH(int, position);
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    const QByteArray data(100, 'd');
    QCOMPARE(file.write(data.constData(), 100), 100);
    // Starting in the middle leaves 50 bytes on either side for a relative seek.
    QCOMPARE(file.seek(50, 0), 50);
    QCOMPARE(file.seek(offset, whence), result);
    QCOMPARE(file.tell(), position);
}

void tst_MemFile::notOpen()
{
    CTMemFile file(1024);
    char byte = 0;
    // Each call has its own failure value while closed: 0 for byte counts, -1 for positions, false
    // for the rest.
    QCOMPARE(file.read(&byte, 1), 0);
    QCOMPARE(file.write(&byte, 1), 0);
    QCOMPARE(file.seek(0, 0), -1);
    QCOMPARE(file.tell(), -1);
    QVERIFY(!file.flush());
    QVERIFY(!file.remove());
    QVERIFY(!file.rename("other"));
    QVERIFY(!file.skip(1));
    QVERIFY(!file.writeSwapped16(1));
    QCOMPARE(file.reservedCheck(), 0);

    QVERIFY(file.openTemporary());
    QVERIFY(file.remove());
    QVERIFY(!file.isOpen());
}

void tst_MemFile::flush()
{
    CTMemFile empty(1024);
    QVERIFY(empty.openTemporary());
    // Flushing nothing releases the buffer: the file is closed afterwards.
    QVERIFY(empty.flush());
    QVERIFY(!empty.isOpen());

    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    file.write("hello", 5);
    QVERIFY(file.flush());
    // Flush trims the buffer from 1024 to the 5 bytes in use and keeps the position.
    QCOMPARE(file.capacity(), 5);
    QCOMPARE(file.tell(), 5);
    QCOMPARE(readAll(file), QByteArray("hello"));
    // Growing again after a flush to the exact size.
    QCOMPARE(file.write("!", 1), 1);
    // Size 6 relies on readAll leaving the position at 5; written at 0, the byte would replace the
    // h and the size would stay 5.
    QCOMPARE(file.size(), 6);
}

void tst_MemFile::reopenDiscardsContent()
{
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    file.write("hello", 5);
    QVERIFY(file.openTemporary());
    QCOMPARE(file.size(), 0);
    QCOMPARE(file.tell(), 0);
    QCOMPARE(file.capacity(), 1024);
}

void tst_MemFile::byteOrder()
{
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    QVERIFY(file.writeByte(0x12));
    QVERIFY(file.writeByte(0x34));
    QVERIFY(file.writeSwapped32(0x01020304));
    QVERIFY(file.write32(0x01020304));
    QVERIFY(file.writeSwapped16(0xABCD));

    file.rewind();
    quint16 plain = 0;
    QVERIFY(file.read16(&plain));
    // The stored bytes are 12 34. A little endian machine reads them plainly as 0x3412 and swapped
    // as 0x1234; a big endian one gives the reverse.
    QCOMPARE(plain, little ? quint16(0x3412) : quint16(0x1234));
    file.rewind();
    quint16 swapped = 0;
    QVERIFY(file.readSwapped16(&swapped));
    QCOMPARE(swapped, little ? quint16(0x1234) : quint16(0x3412));

    // The position is now 2. From here each value is read with the counterpart of the call that
    // wrote it, so the results hold on either byte order.
    quint32 value = 0;
    QVERIFY(file.readSwapped32(&value));
    QCOMPARE(value, quint32(0x01020304));
    QVERIFY(file.read32(&value));
    QCOMPARE(value, quint32(0x01020304));
    QVERIFY(file.readSwapped16(&swapped));
    QCOMPARE(swapped, quint16(0xABCD));
    quint8 byte = 0;
    // All 12 bytes written, 2 + 4 + 4 + 2, have been read, so a single byte more fails.
    QVERIFY(!file.readByte(&byte));
    QVERIFY(!file.readSwapped16(nullptr));
}

void tst_MemFile::swappedShortRead()
{
    CTMemFile file(1024);
    QVERIFY(file.openTemporary());
    QCOMPARE(file.writeSwapped("abc", 3), 3);
    QCOMPARE(readAll(file), QByteArray("cba"));

    // Only the bytes actually read are stored, reversed.
    QCOMPARE(file.seek(1, 0), 1);
    char dest[4] = {'.', '.', '.', '.'};
    // From position 1 only b and a remain; they land in dest as a, b, and the last two dots stay.
    QCOMPARE(file.readSwapped(dest, 4), 2);
    QCOMPARE(QByteArray(dest, 4), QByteArray("ab.."));
    quint32 value = 0;
    QVERIFY(!file.readSwapped32(&value));
}

QTEST_MAIN(tst_MemFile)
#include "tst_memfile.moc"
