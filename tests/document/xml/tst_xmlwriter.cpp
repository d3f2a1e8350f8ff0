/*
 * Drives CTXmlWriter with short scripts and compares its lines, its uuencoded data and the files
 * it saves with expectations spelled out in the rows. runScript feeds a writer the caller owns, so
 * a later call goes on in the tree an earlier one left open. saveScript sends one script either
 * through writeFile or through startFile and finishFile, and the failure tests hold both ways to
 * the same outcome: false returned, an error text set, the previous file unchanged and no second
 * file beside it. Tests that touch files work in a QTemporaryDir of their own.
 */
#include "document/xml/xmlwriter.h"

#include "../file/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// A small script: "+Name a=1 b=2" adds an element and writes its start tag, "-" closes the
// current element, "text|line|line" adds a text element with those lines and steps up.
QStringList runScript(CTXmlWriter &writer, const QStringList &script)
{
    // A script may stop with elements still open. The writer keeps its place, so the next call
    // with the same writer continues there, as linesAskedMidway does with "-" alone.
    for (const QString &step : script) {
        if (step == "-") {
            writer.writeEndTag();
        } else if (step.startsWith("text|")) {
            // The element gets no name, and the expected lines show no tags for it, only its text.
            // mid(5) drops "text|"; for the bare step "text|" the split still gives one empty
            // string, so one empty line is added.
            auto e = std::make_unique<CTXmlElement>();
            const QStringList lines = step.mid(5).split('|');
            for (const QString &line : lines)
                e->addText(line);
            // up() returns to the parent without writing an end tag, which a nameless text must
            // not get. Without it the next element would land below the text.
            writer.writeStartTag(writer.addElement(std::move(e)));
            writer.up();
        } else {
            // "+Page ID=3 TopMargin=20" gives the fields Page, ID=3 and TopMargin=20. Values can
            // therefore hold neither a space nor "=", and a field after the name must have its
            // "=", since pair.at(1) does not exist otherwise.
            const QStringList fields = step.mid(1).split(' ');
            auto e = std::make_unique<CTXmlElement>();
            e->setName(fields.first());
            for (qsizetype i = 1; i < fields.size(); ++i) {
                const QStringList pair = fields.at(i).split('=');
                e->addAttribute(CTXmlWriter::attribute(pair.at(0), pair.at(1)));
            }
            writer.writeStartTag(writer.addElement(std::move(e)));
        }
    }
    // The lines cover all calls made on this writer, not just this script. For a writer that
    // streams to a file they are only the ones not yet written out.
    return writer.lines();
}

// A file that cannot be opened comes back as a marker text, so it fails a comparison instead of
// passing for an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A document of about 3 MB: many empty elements with long attributes, and a text at the end.
QStringList bigScript()
{
    // A page line such as the one with ID 12345 takes 90 bytes with its newline and two tabs, so
    // 40000 of them come to about 3.6 million bytes, more than three times 1 << 20.
    QStringList script {"+Document Name=x", "+Section ID=1"};
    const QString name(60, QLatin1Char('n'));
    // Every page is closed at once and so stays childless. Its line must end in " />", which is
    // known only at the close, so each page is a chance for a megabyte to end between start and
    // close.
    for (int i = 0; i < 40000; ++i)
        script << QStringLiteral("+Page ID=%1 Name=%2").arg(i).arg(name) << "-";
    // The last page has a text and so needs a real end tag. The three "-" then close that page,
    // the section and the document.
    script << "+Page ID=last"
           << "text|a|b"
           << "-"
           << "-"
           << "-";
    return script;
}

// Runs the script and saves its file, written whole at the end or as it is made.
bool saveScript(CTXmlWriter &writer, const QStringList &script, const QString &path, bool streamed,
                QString *error)
{
    if (!streamed) {
        runScript(writer, script);
        return writer.writeFile(path, error);
    }
    // The script runs even when the start failed, so a writer without a file must still take
    // elements. finishFile stands first in the && because it has to be called whatever startFile
    // answered.
    const bool started = writer.startFile(path, error);
    runScript(writer, script);
    return writer.finishFile(error) && started;
}

} // namespace

// Qt Test runs the private slots in order. Before a test it calls the slot of the same name with
// _data, then repeats the test for every row added there.
class tst_XmlWriter : public QObject
{
    Q_OBJECT
private slots:
    void tags_data();
    void tags();
    void linesAskedMidway();
    void releaseKeepsOnlyWhatIsOpen();
    void attributeMakers_data();
    void attributeMakers();
    void escape_data();
    void escape();
    void uuencode_data();
    void uuencode();
    void uuencodeMode_data();
    void uuencodeMode();
    void uuencodeUnreadable_data();
    void uuencodeUnreadable();
    void wholeFile();
    void streamedFileIsTheWholeFile();
    void failedSaveKeepsPreviousFile_data();
    void failedSaveKeepsPreviousFile();
    void fileCutShortKeepsPreviousFile_data();
    void fileCutShortKeepsPreviousFile();
};

void tst_XmlWriter::tags_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("childless with attributes") << QStringList {"+Page ID=3 TopMargin=20", "-"}
                                               << QStringList {R"(<Page ID="3" TopMargin="20" />)"};
    // Without attributes the element is written as a pair of tags and not as "<Name />". The short
    // form needs at least one attribute and no children.
    QTest::newRow("neither attributes nor children")
            << QStringList {"+Name", "-"} << QStringList {"<Name>", "</Name>"};
    QTest::newRow("nested with end tags at their start tag's depth")
            << QStringList {"+Document", "+Section ID=1", "+Page ID=2", "-", "+Page ID=3", "-", "-",
                            "-"}
            << QStringList {"<Document>",
                            "\t<Section ID=\"1\">",
                            "\t\t<Page ID=\"2\" />",
                            "\t\t<Page ID=\"3\" />",
                            "\t</Section>",
                            "</Document>"};
    QTest::newRow("siblings at the same depth")
            << QStringList {"+A", "+B x=1", "-", "+C", "+D y=2", "-", "-", "-"}
            << QStringList {"<A>", "\t<B x=\"1\" />", "\t<C>", "\t\t<D y=\"2\" />", "\t</C>",
                            "</A>"};
    // The three text lines carry no tabs although their parent stands one deep: they hold
    // uuencoded data, where a leading tab would be taken for part of the data. The picture has a
    // child and so gets an end tag in spite of its attribute.
    QTest::newRow("text unindented and closed by an end tag")
            << QStringList {"+A", "+Picture ID=7", "text|begin 644 a|`|end", "-", "-"}
            << QStringList {"<A>", "\t<Picture ID=\"7\">", "begin 644 a", "`",
                            "end", "\t</Picture>",         "</A>"};
    QTest::newRow("second top element after the first is closed")
            << QStringList {"+A a=1", "-", "+B b=2", "-"}
            << QStringList {R"(<A a="1" />)", R"(<B b="2" />)"};
}

void tst_XmlWriter::tags()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, expected);
    CTXmlWriter writer;
    QCOMPARE(runScript(writer, script), expected);
    QCOMPARE(writer.lineCount(), expected.size());
    // Letting closed elements go must not change a byte.
    CTXmlWriter releasing;
    // No file is started here, so releasing thins out the tree only; the lines asked for at the
    // end must still be complete.
    releasing.setReleaseClosedElements(true);
    QCOMPARE(runScript(releasing, script), expected);
}

void tst_XmlWriter::linesAskedMidway()
{
    // The clipboard asks for the lines; a later " />" must reach them all the same.
    CTXmlWriter writer;
    // One writer serves all three calls. The line of B is first handed out ending in ">" and must
    // end in " />" once B is closed, so a line already given to a caller is not final.
    QCOMPARE(runScript(writer, {"+A", "+B x=1"}), QStringList({"<A>", "\t<B x=\"1\">"}));
    QCOMPARE(runScript(writer, {"-"}), QStringList({"<A>", "\t<B x=\"1\" />"}));
    QCOMPARE(runScript(writer, {"text|", "-"}),
             QStringList({"<A>", "\t<B x=\"1\" />", "", "</A>"}));
}

void tst_XmlWriter::releaseKeepsOnlyWhatIsOpen()
{
    CTXmlWriter writer;
    writer.setReleaseClosedElements(true);
    // Four elements are opened and three closed, which leaves the document as the current element.
    runScript(writer, {"+Document", "+Section ID=1", "+Page ID=2", "+Block ID=3", "-", "-", "-"});
    // The document is still open: its closed section stays, without what was below it.
    const CTParserTreeItem *document = writer.current();
    QVERIFY(document);
    QCOMPARE(document->element()->name(), QStringLiteral("Document"));
    QCOMPARE(document->children()->size(), size_t(1));
    const CTParserTreeItem *section = document->children()->front().get();
    QCOMPARE(section->element()->name(), QStringLiteral("Section"));
    // No list and an empty list both mean that nothing is kept below the section.
    QVERIFY(!section->children() || section->children()->empty());
}

void tst_XmlWriter::attributeMakers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    // Row name = the value handed to the maker of that type.
    QTest::newRow("string") << 0 << "a b";
    QTest::newRow("int -5") << 1 << "-5";
    // The largest 32-bit unsigned value: taken through a signed int it would be written as -1.
    QTest::newRow("uint 4294967295") << 2 << "4294967295";
    QTest::newRow("float 0.1") << 3 << "0.1";
    // Floating point values are written with six significant digits, so 123456789 becomes
    // 1.23457e+08. The same limit hides that 0.1f is really 0.10000000149.
    QTest::newRow("double 123456789") << 4 << "1.23457e+08";
    QTest::newRow("double 100") << 5 << "100";
}

void tst_XmlWriter::attributeMakers()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    std::unique_ptr<CTXmlAttribute> a;
    // The C++ type of the literal picks the overload under test, which a value from the table
    // could not do. Both 4 and the default are double, one needing an exponent and one not.
    switch (type) {
    case 0:
        a = CTXmlWriter::attribute(QStringLiteral("N"), QStringLiteral("a b"));
        break;
    case 1:
        a = CTXmlWriter::attribute(QStringLiteral("N"), -5);
        break;
    case 2:
        a = CTXmlWriter::attribute(QStringLiteral("N"), 4294967295u);
        break;
    case 3:
        a = CTXmlWriter::attribute(QStringLiteral("N"), 0.1f);
        break;
    case 4:
        a = CTXmlWriter::attribute(QStringLiteral("N"), 123456789.0);
        break;
    default:
        a = CTXmlWriter::attribute(QStringLiteral("N"), 100.0);
        break;
    }
    QCOMPARE(a->name(), QStringLiteral("N"));
    QCOMPARE(a->value(), expected);
}

void tst_XmlWriter::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Frame 1"
                           << "Frame 1";
    // The codes are the decimal character numbers: 60 for <, 62 for >, 34 for the double quote and
    // 38 for &.
    QTest::newRow("all four") << R"(a<b>"c"&d)"
                              << "a&#60;b&#62;&#34;c&#34;&#38;d";
    // Text that looks like a code must come back as itself, not as the character.
    QTest::newRow("code-like text") << "&#60;"
                                    << "&#38;#60;";
    QTest::newRow("neighbours") << "<<>>"
                                << "&#60;&#60;&#62;&#62;";
    QTest::newRow("latin-1 untouched") << QString(QChar(233)) << QString(QChar(233));
}

void tst_XmlWriter::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CTXmlWriter::escape(text), expected);
}

void tst_XmlWriter::uuencode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("data"); // the lines between the header and the "`" line

    QTest::newRow("empty") << QByteArray() << QStringList();
    // The bytes 67, 97 and 116 split into the 6-bit values 16, 54, 5 and 52. Adding 32 gives the
    // characters 0, V, % and T, and the length 3 plus 32 gives the leading #.
    QTest::newRow("Cat") << QByteArray("Cat") << QStringList {"#0V%T"};
    QTest::newRow("one byte, zero padding as grave accents")
            << QByteArray("C") << QStringList {"!0P``"};
    QTest::newRow("zero bytes") << QByteArray(3, '\0') << QStringList {"#````"};
    // The bytes must be taken as unsigned: 255, 233 and 128 split into 63, 62, 38 and 0. The zero
    // becomes a grave accent, not the space that 0 plus 32 would give.
    QTest::newRow("high bytes") << QByteArray("\xff\xe9\x80") << QStringList {"#_^F`"};
    const QByteArray full(45, 'a');
    // A line holds at most 45 bytes, and 45 plus 32 is M. Three times the byte 97 give 24, 22, 5
    // and 33, that is "86%A", and 45 bytes make 15 such groups.
    const QString fullLine = "M" + QString("86%A").repeated(15);
    QTest::newRow("45 bytes: one full line") << full << QStringList {fullLine};
    QTest::newRow("46 bytes: a second short line") << full + 'a' << QStringList {fullLine, "!80``"};
}

void tst_XmlWriter::uuencode()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, data);
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.bmp");
    QVERIFY(writeBytes(path, content));
    // The mode in the header comes from the file, and a new file's mode depends on the umask, so
    // it is set to 644 before encoding.
    QVERIFY(QFile::setPermissions(
            path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    // The line already in the list must survive: the encoder appends. The header names the file
    // without its folder.
    QStringList lines {"kept"};
    QVERIFY(CTXmlWriter::uuencodeFile(path, lines));
    const QStringList expected
            = QStringList {"kept", "begin 644 pic.bmp"} + data + QStringList {"`", "end"};
    QCOMPARE(lines, expected);
}

void tst_XmlWriter::uuencodeMode_data()
{
    QTest::addColumn<int>("permissions"); // QFile::Permissions bits
    QTest::addColumn<QString>("mode");
    QTest::newRow("755") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                | QFile::ExeOther)
                         << "755";
    QTest::newRow("600") << int(QFile::ReadOwner | QFile::WriteOwner) << "600";
    // One bit in each digit: read for the owner, write for the group, execute for the others.
    // Mixing up the groups or the bits would give other digits, and the owner can still read the
    // file.
    QTest::newRow("421") << int(QFile::ReadOwner | QFile::WriteGroup | QFile::ExeOther) << "421";
}

void tst_XmlWriter::uuencodeMode()
{
    QFETCH(int, permissions);
    QFETCH(QString, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QVERIFY(writeBytes(path, "x"));
    QVERIFY(QFile::setPermissions(path, QFile::Permissions(permissions)));
    QStringList lines;
    QVERIFY(CTXmlWriter::uuencodeFile(path, lines));
    QCOMPARE(lines.value(0), "begin " + mode + " f");
}

void tst_XmlWriter::uuencodeUnreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.bmp";
    // The name "." makes the path the temporary folder itself, which exists but cannot be read as
    // a file.
    QTest::newRow("a folder") << ".";
}

void tst_XmlWriter::uuencodeUnreadable()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QStringList lines {"kept"};
    QVERIFY(!CTXmlWriter::uuencodeFile(dir.filePath(name), lines));
    // A failure must leave the list as it was, without a header whose data never followed.
    QCOMPARE(lines, QStringList {"kept"});
}

void tst_XmlWriter::wholeFile()
{
    CTXmlWriter writer;
    runScript(writer, {"+Document Name=x", "+Section ID=1", "+Page ID=2", "-", "-"});
    // Characters are written as ISO 8859-1 bytes; above 255 they cannot be stored.
    auto text = std::make_unique<CTXmlElement>();
    // Character 233 is stored as the byte E9. 0x20AC has no place in ISO 8859-1 and becomes a
    // question mark.
    text->addText(QString(QChar(233)) + QChar(0x20ac));
    writer.writeStartTag(writer.addElement(std::move(text)));
    writer.up();
    writer.writeEndTag();

    // The newline stands before a line and not after it, so the file begins with an empty line and
    // ends without a newline. The double spaces in the prologue are part of the expected bytes.
    const QByteArray expected = "\n<?XML VERSION=\"1.0\"  RMD=\"ALL\"?>"
                                "\n<!DOCTYPE library SYSTEM  "
                                "\"/usr/share/Brevoxa/Parvane/etc/parvane.dtd\">"
                                "\n<?XML ENCODING=\"ISO-Latin -1\"?>"
                                "\n<Document Name=\"x\">"
                                "\n\t<Section ID=\"1\">"
                                "\n\t\t<Page ID=\"2\" />"
                                "\n\t</Section>"
                                "\n\xe9?"
                                "\n</Document>";
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    // A longer previous file must not leave its tail behind.
    QVERIFY(writeBytes(path, QByteArray(4096, 'z')));
    QVERIFY(writer.writeFile(path));
    QCOMPARE(readAll(path), expected);
    QVERIFY(!readAll(path).endsWith('\n'));

    // Saving again writes the same file, not a second prologue.
    QVERIFY(writer.writeFile(path));
    QCOMPARE(readAll(path), expected);
}

// Written as it is made, a megabyte at a time, the file holds what the whole text in memory
// gives, also where an empty element closes on a line that begins a megabyte.
void tst_XmlWriter::streamedFileIsTheWholeFile()
{
    const QStringList script = bigScript();
    QTemporaryDir dir;
    CTXmlWriter whole;
    const QStringList allLines = runScript(whole, script);
    QVERIFY(whole.writeFile(dir.filePath("whole.xml")));
    const QByteArray expected = readAll(dir.filePath("whole.xml"));
    // With more than two megabytes the streamed file has to be written in several pieces, or the
    // comparison below would prove little.
    QVERIFY(expected.size() > 2 * (1 << 20));

    CTXmlWriter streamed;
    streamed.setReleaseClosedElements(true);
    QVERIFY(streamed.startFile(dir.filePath("streamed.xml")));
    // Only the lines still to be written are held, the last ones.
    const QStringList held = runScript(streamed, script);
    // Fewer lines than the whole means that some went to the file during the script; the ones held
    // must be exactly the tail that finishFile still has to write.
    QVERIFY(!held.isEmpty() && held.size() < allLines.size());
    QCOMPARE(held, allLines.mid(allLines.size() - held.size()));
    QVERIFY(streamed.finishFile());
    QCOMPARE(readAll(dir.filePath("streamed.xml")), expected);
}

void tst_XmlWriter::failedSaveKeepsPreviousFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("streamed");
    // Every way to fail is tried with both ways to save. addRow takes a printf format, which puts
    // the suffix into the row name.
    for (const bool streamed : {false, true}) {
        const char *suffix = streamed ? ", written as made" : "";
        QTest::addRow("folder does not exist%s", suffix) << "no folder" << streamed;
        QTest::addRow("target is a folder%s", suffix) << "folder" << streamed;
        QTest::addRow("read-only folder%s", suffix) << "read-only" << streamed;
    }
}

void tst_XmlWriter::failedSaveKeepsPreviousFile()
{
    QFETCH(QString, how);
    QFETCH(bool, streamed);
    QTemporaryDir dir;
    QString path = dir.filePath("doc.xml");
    const QByteArray previous = "\n<Document>\n</Document>";
    QVERIFY(writeBytes(path, previous));
    // In these two cases the save aims elsewhere, and doc.xml stands for a neighbour that must not
    // be touched. In the read-only case it is the target itself.
    if (how == "no folder") {
        path = dir.filePath("missing/doc.xml");
    } else if (how == "folder") {
        path = dir.filePath("sub");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
    } else {
        // Creating a file needs write permission on the folder. Read and execute are given to
        // others too, because the save may run as another user who still has to reach the folder.
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther));
    }

    CTXmlWriter writer;
    const QStringList script {"+Document Name=new", "-"};
    // Permissions do not stop root: save as an ordinary user then.
    const bool asRoot = how == "read-only" && geteuid() == 0;
    // Only the effective user changes. The real one stays root, which is what permits switching
    // back after the save.
    if (asRoot)
        QVERIFY(seteuid(65534) == 0);
    QString error;
    const bool saved = saveScript(writer, script, path, streamed, &error);
    if (asRoot)
        QVERIFY(seteuid(0) == 0);
    // The user and the folder's permissions are put back before the result is judged: a failing
    // check returns at once, and the temporary folder can be emptied only while it is writable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(dir.filePath("doc.xml")), previous);
    if (how == "folder")
        QVERIFY(QFileInfo(path).isDir());
    // Nothing else may remain in the folder, such as a half-written file from the failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"doc.xml"});
}

void tst_XmlWriter::fileCutShortKeepsPreviousFile_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::newRow("written whole") << false;
    QTest::newRow("written as made") << true;
}

// A disk that fills up halfway through the file (here a limit on the size of files the process
// may write) fails the save and leaves the previous file as it was.
void tst_XmlWriter::fileCutShortKeepsPreviousFile()
{
    QFETCH(bool, streamed);
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    const QByteArray previous = "\n<Document>\n</Document>";
    QVERIFY(writeBytes(path, previous));
    const QStringList script = bigScript();

    CTXmlWriter writer;
    QString error;
    bool saved = true;
    {
        // The limit of 1048576 bytes is less than a third of what the script produces, so the save
        // starts well and fails on the way. The limit object lives only in this block and is gone
        // before the checks.
        const FileSizeLimit full(1 << 20);
        QVERIFY(full.isSet());
        saved = saveScript(writer, script, path, streamed, &error);
    }

    QVERIFY(!saved);
    // The system's own words, as for a full disk, not a stand-in.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(readAll(path), previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"doc.xml"});
}

// The writer needs no display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_XmlWriter)
#include "tst_xmlwriter.moc"
