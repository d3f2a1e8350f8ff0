/*
 * Checks the font table the main window builds from the shared fonts folder: which files get in,
 * their order and their family names. initTestCase() sets up the server folder once and reads two
 * system fonts into memory, from which the tests write their own folder contents. The folder must
 * be ready before the window is made, as the table is filled then. Message boxes are collected
 * over the whole run, and cleanupTestCase() requires that there were none.
 */
#include "app/messagebox.h"
#include "app/parvane.h"
#include "document/paths.h"
#include "serverfolder.h"

#include <QTest>

// Folder entries by name with their bytes; a name ending in "/" is a folder.
using FontEntries = QList<std::pair<QString, QByteArray>>;

// The main window lists the TrueType files of the shared fonts folder once, at start.
class tst_FontList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fontTable_data();
    void fontTable();
    void familyNameOfOneFile();

private:
    // Ends in a slash, so names can be appended directly and cut off again by its length.
    QString fontsFolder() const { return m_server.dataRoot() + "/fonts/"; }
    bool makeFontsFolder(const FontEntries &entries);

    ServerFolder m_server;
    QByteArray m_sans;
    QByteArray m_serif;
    QStringList m_messages;
};

void tst_FontList::initTestCase()
{
    QVERIFY(m_server.setUp());
    // The tests write to fontsFolder(), so it has to be the very folder the program reads.
    QCOMPARE(Paths::sharedFontsFolder(), fontsFolder());
    QFile sans(QStringLiteral(SYSTEM_TTF_SANS));
    QFile serif(QStringLiteral(SYSTEM_TTF_SERIF));
    QVERIFY(sans.open(QIODevice::ReadOnly) && serif.open(QIODevice::ReadOnly));
    // Kept as bytes because fontTable_data(), which runs after this, puts them whole or cut into
    // its rows.
    m_sans = sans.readAll();
    m_serif = serif.readAll();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

void tst_FontList::cleanupTestCase()
{
    QVERIFY(m_server.stopServer());
    MessageBox::setMessageHook({});
    QCOMPARE(m_messages, QStringList());
}

// Replaces whatever an earlier row left behind. Returns false at the first entry that cannot be
// made or is not written in full.
bool tst_FontList::makeFontsFolder(const FontEntries &entries)
{
    QDir(fontsFolder()).removeRecursively();
    if (!QDir().mkpath(fontsFolder()))
        return false;
    for (const auto &[name, bytes] : entries) {
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(fontsFolder() + name))
                return false;
            continue;
        }
        QFile file(fontsFolder() + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

void tst_FontList::fontTable_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<FontEntries>("entries");
    QTest::addColumn<QStringList>("table"); // file name and family name

    // Case is ignored: a plain sort would put "Times.ttf" first.
    QTest::newRow("two fonts") << true
                               << FontEntries {{"Times.ttf", m_serif}, {"arial.ttf", m_sans}}
                               << QStringList(
                                          {"arial.ttf|DejaVu Sans", "Times.ttf|Liberation Serif"});
    // None of the four extra entries may be listed or raise a message: cut.ttf begins like a real
    // font but stops after 100 bytes, and Folder.ttf is a folder despite its ending.
    QTest::newRow("no fonts in between")
            << true
            << FontEntries {{"Times.ttf", m_serif},
                            {"arial.ttf", m_sans},
                            {"broken.ttf", QByteArray("not a font at all")},
                            {"cut.ttf", m_sans.left(100)},
                            {"empty.ttf", QByteArray()},
                            {"Folder.ttf/", QByteArray()}}
            << QStringList({"arial.ttf|DejaVu Sans", "Times.ttf|Liberation Serif"});
    QTest::newRow("empty folder") << true << FontEntries {} << QStringList();
    QTest::newRow("no folder") << false << FontEntries {} << QStringList();
}

void tst_FontList::fontTable()
{
    QFETCH(bool, folderExists);
    QFETCH(FontEntries, entries);
    QFETCH(QStringList, table);

    QVERIFY(makeFontsFolder(entries));
    // makeFontsFolder() creates the folder even for an empty list, so the missing folder has to be
    // made by removing it again.
    if (!folderExists)
        QVERIFY(QDir(fontsFolder()).removeRecursively());
    CTParvane window;
    QVERIFY(CTParvane::clipboardClient());
    QStringList listed;
    for (const CTFontFileEntry &entry : window.fontTable()) {
        QVERIFY(entry.path.startsWith(fontsFolder()));
        // Leaves the bare file name, giving for example "arial.ttf|DejaVu Sans", so the table does
        // not depend on where the server folder lies.
        listed << entry.path.mid(fontsFolder().size()) + QLatin1Char('|') + entry.familyName;
    }
    QCOMPARE(listed, table);
    QCOMPARE(window.fontCount(), table.size());
}

void tst_FontList::familyNameOfOneFile()
{
    QVERIFY(makeFontsFolder({{"sans.ttf", m_sans}}));
    // Takes a bare file name, looked up in the shared folder, and needs no window. A missing file
    // gives an empty name.
    QCOMPARE(CTParvane::fontFamilyName(QStringLiteral("sans.ttf")), QStringLiteral("DejaVu Sans"));
    QCOMPARE(CTParvane::fontFamilyName(QStringLiteral("missing.ttf")), QString());
}

QTEST_MAIN(tst_FontList)
#include "tst_fontlist.moc"
