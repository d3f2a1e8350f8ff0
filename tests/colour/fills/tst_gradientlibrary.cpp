/*
 * Checks how gradient fields become library bytes and come back, and how library files are
 * written, read and listed. Helper functions build fields with recognisable cells and raw 32-bit
 * words, so expected bytes can be laid out by hand and single words damaged by offset. The layout
 * is pinned down first; the broken-data rows then patch bytes made by the encoder, so their
 * offsets hold only while that layout does. Tests that depend on folders use temporary ones or
 * point Paths elsewhere, and cleanup() undoes the latter after each test.
 */
#include "colour/fills/gradientlibrary.h"
#include "document/paths.h"

#include "../../document/file/filesizelimit.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

using GradientLibrary::Fields;

// Wraps a copy of the field in a one-entry list, so the result starts with the count word 1 and
// the field's own data runs from byte 4.
QByteArray encodedField(const CTGradientFieldEdit &field)
{
    Fields fields;
    fields.push_back(std::make_unique<CTGradientFieldEdit>(field));
    return GradientLibrary::encode(fields);
}

// A field of the given grid with cells told apart by their angles (10 x column + row).
CTGradientFieldEdit numberedField(int columns, int rows)
{
    CTGradientFieldEdit field;
    field.setName(QStringLiteral("grid"));
    field.setGrid(columns, rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // With ten rows or fewer no two cells share an angle, so cells that swap places show
            // up.
            field.createCell(c, r)->Angle = 10 * c + r;
            const QRect rect = CTGradientFieldEdit::evenCellRect(c, r, columns, rows);
            field.setCellRect(rect.left(), rect.top(), rect.right(), rect.bottom(), c, r);
        }
    }
    return field;
}

// QDataStream is big-endian by default, so each value takes four bytes, the most significant
// first: words({14}) gives 00 00 00 0e.
QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (quint32 v : values)
        out << v;
    return bytes;
}

// A copy of bytes with the 32-bit big-endian word at offset replaced.
QByteArray patched(QByteArray bytes, int offset, quint32 value)
{
    // Four bytes go out and four come in, so the offsets of everything behind the patched word
    // stay valid.
    bytes.replace(offset, 4, words({value}));
    return bytes;
}

} // namespace

class tst_GradientLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test, so a home folder or data root set by one test does not reach the next.
    void cleanup() { Paths::reset(); }
    void defaultFieldIsA78ByteLibrary();
    void cellsAreStoredColumnByColumn();
    void fieldsComeBackAsWritten();
    void brokenDataKeepsTheWholeFieldsBeforeIt_data();
    void brokenDataKeepsTheWholeFieldsBeforeIt();
    void filesAreReadAndWritten();
    void fullDiskKeepsTheOldFile();
    void userLibrariesAreListedByBaseName();
    void shippedLibraryStartsWithTheDefaultField();
};

void tst_GradientLibrary::defaultFieldIsA78ByteLibrary()
{
    const QByteArray name = QByteArray::fromHex("00640065006600610075006c0074"); // "default"
    // Four words (16 bytes), seven UTF-16 letters (14 bytes, the 14 in the fourth word) and a cell
    // of twelve words (48 bytes) add up to 78.
    const QByteArray expected = words({1, 1, 1, 14}) + name
            + words({200, 50, 180, 180, 0, 50, 70, 50, 50, 0, 0xffffffff, 0xff000000});
    QCOMPARE(expected.size(), 78);
    QCOMPARE(encodedField(CTGradientFieldEdit()), expected);
}

void tst_GradientLibrary::cellsAreStoredColumnByColumn()
{
    const QByteArray bytes = encodedField(numberedField(2, 3));
    // After count, columns, rows and the name "grid"; the angle is at 36 in each 48-byte cell.
    const int firstCell = 12 + 4 + 8;
    QList<int> angles;
    QDataStream in(bytes);
    for (int i = 0; i < 6; ++i) {
        // The first angle is at 24 + 36 = 60, the second at 108.
        in.device()->seek(firstCell + 48 * i + 36);
        qint32 angle = 0;
        in >> angle;
        angles << angle;
    }
    // Storing row by row would give 0, 10, 1, 11, 2, 12 instead.
    QCOMPARE(angles, (QList<int> {0, 1, 2, 10, 11, 12}));
    QCOMPARE(bytes.size(), firstCell + 6 * 48);
}

void tst_GradientLibrary::fieldsComeBackAsWritten()
{
    Fields fields;
    fields.push_back(std::make_unique<CTGradientFieldEdit>(numberedField(4, 4)));
    auto odd = std::make_unique<CTGradientFieldEdit>(numberedField(3, 1));
    // One cell gets values of its own, so a member lost on the way and replaced by a default can
    // be told apart.
    Gradient *cell = odd->cell(2, 0);
    cell->Style = 2;
    cell->Color_1 = QColor(12, 34, 56);
    cell->Color_2 = QColor(250, 0, 128);
    cell->Width = 99;
    cell->Offset = 1;
    cell->Point = QPoint(0, 100);
    odd->setCellRect(300, 60, 379, 229, 2, 0);
    odd->setName(QString());
    fields.push_back(std::move(odd));

    Fields read;
    QCOMPARE(GradientLibrary::decode(GradientLibrary::encode(fields), &read), 2);
    QCOMPARE(read.size(), size_t(2));
    QVERIFY(*read[0] == *fields[0]);
    QVERIFY(*read[1] == *fields[1]);
    // QString's == treats null and empty as equal, so the null name needs a check of its own.
    QVERIFY(read[1]->name().isNull());
}

void tst_GradientLibrary::brokenDataKeepsTheWholeFieldsBeforeIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fields");
    const QByteArray one = encodedField(CTGradientFieldEdit());
    // Dropping the count word leaves only the field, ready to be joined behind another one under a
    // new count.
    const QByteArray twoCells = encodedField(numberedField(2, 1)).mid(4);
    const QByteArray two = words({2}) + one.mid(4) + twoCells;
    // Offsets within `one`: columns 4, rows 8, name length 12, the cell from 30.
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("count cut short") << QByteArray("\0\0", 2) << 0;
    QTest::newRow("count 0") << words({0}) << 0;
    QTest::newRow("negative count") << words({0xffffffff}) << 0;
    QTest::newRow("most negative count") << patched(one, 0, 0x80000000) << 0;
    // The count promises five fields but the bytes end after one, which is kept.
    QTest::newRow("count past the end") << patched(one, 0, 5) << 1;
    QTest::newRow("huge count") << patched(one, 0, 0x7fffffff) << 1;
    QTest::newRow("last cell cut short") << two.left(two.size() - 1) << 1;
    // The first field ends at byte 78, where the second one's column count stands. The two cells
    // that follow are also too few for five.
    QTest::newRow("5 x 1 field after a good one") << patched(two, 4 + one.size() - 4, 5) << 1;
    QTest::newRow("no rows") << patched(one, 8, 0) << 0;
    QTest::newRow("negative columns") << patched(one, 4, 0xffffffff) << 0;
    QTest::newRow("name longer than the file") << patched(one, 12, 0x7ffffff0) << 0;
    // UTF-16 text takes two bytes per unit, so 13 bytes cannot be a name.
    QTest::newRow("name of odd length") << patched(one, 12, 13) << 0;
    QTest::newRow("cell left of the square") << patched(one, 30, 199) << 0;
    // The default cell starts at 200 and is 180 wide, up to 379; one more would end at 380.
    QTest::newRow("cell wider than the square") << patched(one, 38, 181) << 0;
    // 200 + 0x7fffffff does not fit a 32-bit int, so a bounds check that adds the two would
    // overflow.
    QTest::newRow("cell beyond every integer") << patched(one, 38, 0x7fffffff) << 0;
    QTest::newRow("empty cell") << patched(one, 42, 0) << 0;
    QTest::newRow("width over 100 per cent") << patched(one, 54, 1000000) << 0;
    QTest::newRow("mid-point below 0") << patched(one, 50, 0xffffffff) << 0;
    QTest::newRow("centre far away") << patched(one, 58, 0x40000000) << 0;
    QTest::newRow("two good fields") << two << 2;
}

// Reading stops where the data ends or stops making sense, and never reaches past the bytes.
void tst_GradientLibrary::brokenDataKeepsTheWholeFieldsBeforeIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fields);
    Fields read;
    QCOMPARE(GradientLibrary::decode(bytes, &read), fields);
    // The returned count and the list must agree, so no half-read field is left in the list.
    QCOMPARE(int(read.size()), fields);
    for (const auto &field : read)
        QVERIFY(field->columns() >= 1 && field->rows() >= 1);
}

void tst_GradientLibrary::filesAreReadAndWritten()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("warm.bxgdt"));
    Fields fields;
    fields.push_back(std::make_unique<CTGradientFieldEdit>(numberedField(2, 2)));
    QVERIFY(GradientLibrary::write(path, fields));
    Fields read;
    read.push_back(std::make_unique<CTGradientFieldEdit>());
    QVERIFY(GradientLibrary::read(path, &read));
    QCOMPARE(read.size(), size_t(2)); // appended to what was there
    QVERIFY(*read[1] == *fields[0]);

    QString why;
    // The folder "none" does not exist, so the file cannot be created and a reason must come back.
    QVERIFY(!GradientLibrary::write(folder.filePath(QStringLiteral("none/x.bxgdt")), fields, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!GradientLibrary::read(folder.filePath(QStringLiteral("none.bxgdt")), &read));
    // A failed read leaves the two fields already in the list alone.
    QCOMPARE(read.size(), size_t(2));
}

void tst_GradientLibrary::fullDiskKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mylib.bxgdt"));
    Fields fields;
    fields.push_back(std::make_unique<CTGradientFieldEdit>(numberedField(1, 1)));
    QVERIFY(GradientLibrary::write(path, fields));
    // One 1 x 1 field takes 72 bytes and both fields together 284, so a limit at the old size
    // stops the second write.
    const qint64 size = QFileInfo(path).size();
    fields.push_back(std::make_unique<CTGradientFieldEdit>(numberedField(2, 2)));
    QString why;
    {
        const FileSizeLimit full {rlim_t(size)};
        QVERIFY(full.isSet());
        QVERIFY(!GradientLibrary::write(path, fields, &why));
    }
    // EFBIG is the error the system gives for a write past the file size limit, so the reason must
    // be its text.
    QCOMPARE(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
    Fields read;
    QVERIFY(GradientLibrary::read(path, &read));
    QCOMPARE(read.size(), size_t(1));
    QVERIFY(*read[0] == *fields[0]);
}

void tst_GradientLibrary::userLibrariesAreListedByBaseName()
{
    QTemporaryDir home;
    Paths::setHome(home.path());
    // Before the folder exists the list is empty.
    QCOMPARE(GradientLibrary::userLibraries(), QStringList());
    QDir(home.path()).mkpath(QStringLiteral("Brevoxa/gradients/a.b"));
    for (const char *name : {"green.bxgdt", "Blue.bxgdt", "default.bxgdt", "notes.txt"}) {
        QFile file(GradientLibrary::userFolder() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(GradientLibrary::userFolder(), home.path() + QStringLiteral("/Brevoxa/gradients"));
    // Names end at the first dot, so the folder "a.b" is listed as "a" and notes.txt as "notes".
    // Order ignores case, and a user file called default is left out.
    QCOMPARE(GradientLibrary::userLibraries(),
             (QStringList {QStringLiteral("a"), QStringLiteral("Blue"), QStringLiteral("green"),
                           QStringLiteral("notes")}));
    QCOMPARE(GradientLibrary::userFile(QStringLiteral("Blue")),
             GradientLibrary::userFolder() + QStringLiteral("/Blue.bxgdt"));
}

void tst_GradientLibrary::shippedLibraryStartsWithTheDefaultField()
{
    Paths::setDataRoot(QStringLiteral(PARVANE_BUILT_DATA));
    QFile file(GradientLibrary::sharedFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    Fields fields;
    const int read = GradientLibrary::decode(bytes, &fields);
    QVERIFY(read > 1);
    QCOMPARE(words({quint32(read)}), bytes.left(4)); // every field read
    QVERIFY(*fields[0] == CTGradientFieldEdit());
    // Encoding again must give the same bytes, which also rules out unread data behind the last
    // field.
    QCOMPARE(GradientLibrary::encode(fields), bytes);
}

QTEST_MAIN(tst_GradientLibrary)
#include "tst_gradientlibrary.moc"
