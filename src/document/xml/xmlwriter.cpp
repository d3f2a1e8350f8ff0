/*
 * Turns elements into lines of markup, uuencodes binary data into text lines, and saves the markup
 * behind a fixed prologue. Lines gather as bytes in m_text, and there are two ways out:
 * writeFile() saves what is held at the end, while a startFile() made beforehand lets startLine()
 * hand the text on in large pieces until finishFile() completes the file. Indentation follows the
 * depth of the tree's current element, which writeEndTag() closes before it moves up.
 */
#include "document/xml/xmlwriter.h"

#include "document/file/wholefile.h"
#include "document/xml/numbertext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// File content, not a path the program opens: the bytes stay the same on every installation.
const char *const prologue[] = {
        R"(<?XML VERSION="1.0"  RMD="ALL"?>)",
        R"(<!DOCTYPE library SYSTEM  "/usr/share/Brevoxa/Parvane/etc/parvane.dtd">)",
        R"(<?XML ENCODING="ISO-Latin -1"?>)",
};

constexpr int uuLineBytes = 45;
constexpr char uuZero = '`'; // stands for the value 0, which would otherwise be a blank

char uuChar(int value) { return value == 0 ? uuZero : char(value + 32); }

// n is 1 to 45. The first character encodes n, so that zeros filling up the last group of three
// can be told from data. The bytes 67, 97 and 116 split into 16, 54, 5 and 52 and give "#0V%T".
QString uuLine(const char *bytes, int n)
{
    QString line;
    line.reserve(1 + (n + 2) / 3 * 4);
    line += QLatin1Char(char(n + 32));
    for (int i = 0; i < n; i += 3) {
        const auto b0 = uchar(bytes[i]);
        const auto b1 = uchar(i + 1 < n ? bytes[i + 1] : 0);
        const auto b2 = uchar(i + 2 < n ? bytes[i + 2] : 0);
        line += QLatin1Char(uuChar(b0 >> 2));
        line += QLatin1Char(uuChar(((b0 & 3) << 4) | (b1 >> 4)));
        line += QLatin1Char(uuChar(((b1 & 15) << 2) | (b2 >> 6)));
        line += QLatin1Char(uuChar(b2 & 63));
    }
    return line;
}

// Qt keeps each class of permissions in one hex digit: read 4, write 2, execute 1.
int permissionDigit(QFileDevice::Permissions p, int shift) { return (p.toInt() >> shift) & 7; }

} // namespace

CTXmlWriter::CTXmlWriter() = default;

CTXmlWriter::~CTXmlWriter() = default;

CTParserTreeItem *CTXmlWriter::addElement(std::unique_ptr<CTXmlElement> element)
{
    m_tree.down();
    return m_tree.insert(std::move(element));
}

void CTXmlWriter::startLine()
{
    constexpr qsizetype passOnBytes = qsizetype(1) << 20;
    // Until finishFile(), text is passed on only here, just before a new line starts. The last
    // line is therefore still in m_text when writeEndTag() wants to change it.
    if (m_file && m_text.size() >= passOnBytes)
        passOn();
    m_text += '\n';
    ++m_lineCount;
}

void CTXmlWriter::appendText(QStringView text)
{
    // Converted straight into the file's bytes. Model text never holds characters above 255;
    // like toLatin1() this writes '?' for them.
    const qsizetype at = m_text.size();
    m_text.resize(at + text.size());
    char *out = m_text.data() + at;
    for (const QChar c : text)
        *out++ = c.unicode() > 0xff ? '?' : char(c.unicode());
}

void CTXmlWriter::appendLine(QStringView line)
{
    startLine();
    appendText(line);
}

// Indents by the tree's current depth, not by the item's own place, so item should be the current
// element. Text and values go out as they stand; escaping is left to the caller.
void CTXmlWriter::writeStartTag(const CTParserTreeItem *item)
{
    if (!item)
        return;
    const CTXmlElement *e = item->element();
    if (e->kind() == CTXmlElement::Text) {
        if (e->text()) {
            for (const QString &line : *e->text())
                appendLine(line);
        }
    } else if (e->kind() == CTXmlElement::Named) {
        startLine();
        m_text.append(qMax(0, m_tree.depth()), '\t');
        m_text += '<';
        appendText(e->name());
        if (const CTXmlAttributeList *attributes = e->attributes()) {
            for (const auto &a : *attributes) {
                m_text += ' ';
                appendText(a->name());
                m_text += "=\"";
                appendText(a->value());
                m_text += '"';
            }
        }
        m_text += '>';
    }
}

void CTXmlWriter::writeEmptyElement(QLatin1StringView name, QLatin1StringView attribute,
                                    QByteArrayView value)
{
    startLine();
    m_text.append(qMax(0, m_tree.depth() + 1), '\t');
    m_text += '<';
    m_text.append(name.data(), name.size());
    m_text += ' ';
    m_text.append(attribute.data(), attribute.size());
    m_text += "=\"";
    m_text.append(value);
    m_text += "\" />";
    // The tree gets no element for this line, so its parent could look childless; writeEndTag()
    // reads this mark and writes a separate end tag.
    m_straightParent = m_tree.current();
}

void CTXmlWriter::writeEndTag()
{
    CTParserTreeItem *item = m_tree.current();
    if (!item)
        return;
    const bool straightChildren = m_straightParent == item;
    if (straightChildren)
        m_straightParent = nullptr;
    const bool childless = !straightChildren && (!item->children() || item->children()->empty());
    // With nothing written inside the element, its start tag is still the last line, so " /" goes
    // in just before the closing ">" that ends m_text. An element without attributes gets a
    // separate end tag even when it is childless.
    if (item->attributeCount() > 0 && childless && m_lineCount > 0) {
        m_text.insert(m_text.size() - 1, " /");
        // A line that lines() already made has changed.
        if (m_linesMade == m_lineCount)
            m_linesMade = 0;
    } else {
        startLine();
        m_text.append(qMax(0, m_tree.depth()), '\t');
        m_text += "</";
        appendText(item->element()->name());
        m_text += '>';
    }
    m_tree.up();
    if (m_release)
        m_tree.releaseChildren(item);
}

const QStringList &CTXmlWriter::lines() const
{
    // The list is rebuilt only when the line count has moved on or writeEndTag() has reset
    // m_linesMade. It holds just the lines still in m_text, not those passed on to the file.
    if (m_linesMade != m_lineCount) {
        m_lines.clear();
        m_lines.reserve(m_lineCount - m_linesPassed);
        // Lines hold no line feeds: text is cut at its line feeds before it comes here.
        qsizetype at = 1;
        for (int i = m_linesPassed; i < m_lineCount; ++i) {
            qsizetype end = m_text.indexOf('\n', at);
            if (end < 0)
                end = m_text.size();
            m_lines.append(QString::fromLatin1(m_text.constData() + at, end - at));
            at = end + 1;
        }
        m_linesMade = m_lineCount;
    }
    return m_lines;
}

bool CTXmlWriter::addAttribute(CTParserTreeItem *item, std::unique_ptr<CTXmlAttribute> attribute)
{
    return item && item->addAttribute(std::move(attribute));
}

std::unique_ptr<CTXmlAttribute> CTXmlWriter::attribute(const QString &name, const QString &value)
{
    return std::make_unique<CTXmlAttribute>(name, value);
}

std::unique_ptr<CTXmlAttribute> CTXmlWriter::attribute(const QString &name, int value)
{
    return attribute(name, NumberText::fromInt(value));
}

std::unique_ptr<CTXmlAttribute> CTXmlWriter::attribute(const QString &name, uint value)
{
    return attribute(name, NumberText::fromUInt(value));
}

std::unique_ptr<CTXmlAttribute> CTXmlWriter::attribute(const QString &name, float value)
{
    return attribute(name, double(value));
}

std::unique_ptr<CTXmlAttribute> CTXmlWriter::attribute(const QString &name, double value)
{
    return attribute(name, NumberText::fromDouble(value));
}

QString CTXmlWriter::escape(const QString &text)
{
    // "&" first, so that the codes written for the others are not escaped again.
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&#38;"));
    result.replace(QLatin1Char('<'), QLatin1String("&#60;"));
    result.replace(QLatin1Char('>'), QLatin1String("&#62;"));
    result.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    return result;
}

bool CTXmlWriter::uuencodeFile(const QString &fileName, QStringList &lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // readAll() has no way to report a failure in its result, so the error is asked for
    // separately. On either failure lines is left as it was.
    if (file.error() != QFileDevice::NoError)
        return false;
    uuencode(data, file.permissions(), QFileInfo(fileName).fileName(), lines);
    return true;
}

void CTXmlWriter::uuencode(const QByteArray &data, QFileDevice::Permissions p, const QString &name,
                           QStringList &lines)
{
    // Takes the digits for owner, group and others, and leaves out Qt's separate one for the
    // current user at shift 8. The decimal number then reads like an octal mode: 0x6644 gives 6 *
    // 100 + 4 * 10 + 4 = 644.
    const int mode
            = permissionDigit(p, 12) * 100 + permissionDigit(p, 4) * 10 + permissionDigit(p, 0);
    lines += QLatin1String("begin ") + NumberText::fromInt(mode) + QLatin1Char(' ') + name;
    // 100 bytes give lines of 45, 45 and 10 bytes. Empty data gives none, which leaves the begin
    // line, the zero-length line and the end line.
    for (qsizetype at = 0; at < data.size(); at += uuLineBytes)
        lines += uuLine(data.constData() + at, int(qMin<qsizetype>(uuLineBytes, data.size() - at)));
    lines += QString(QLatin1Char(uuZero));
    lines += QStringLiteral("end");
}

QByteArray CTXmlWriter::prologueBytes()
{
    QByteArray head;
    // The line feed comes first, as in startLine(), so the one that opens m_text ends the last
    // prologue line and the two join without a separator.
    for (const char *line : prologue)
        head += '\n' + QByteArray(line);
    return head;
}

bool CTXmlWriter::startFile(const QString &fileName, QString *error)
{
    m_file = std::make_unique<QSaveFile>(fileName);
    m_fileFailed = false;
    m_fileError.clear();
    const QByteArray head = prologueBytes();
    if (WholeFile::open(*m_file, error)) {
        if (WholeFile::writeAll(*m_file, head))
            return true;
        WholeFile::finish(*m_file, false, error);
    }
    m_file.reset();
    return false;
}

void CTXmlWriter::passOn()
{
    // After the first failure nothing more is written and its message is kept for finishFile().
    // The text is dropped all the same, so memory does not fill up with output that has nowhere to
    // go.
    if (!m_fileFailed && !WholeFile::writeAll(*m_file, m_text)) {
        m_fileFailed = true;
        m_fileError = m_file->errorString();
    }
    // The lines are gone from memory; resize keeps the room for the next ones.
    m_linesPassed = m_lineCount;
    m_linesMade = 0;
    m_lines.clear();
    m_text.resize(0);
}

bool CTXmlWriter::finishFile(QString *error)
{
    if (!m_file)
        return false;
    passOn();
    const std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (m_fileFailed) {
        if (error)
            *error = m_fileError;
        file->cancelWriting();
        return false;
    }
    return WholeFile::finish(*file, true, error);
}

bool CTXmlWriter::writeFile(const QString &fileName, QString *error) const
{
    const QByteArray head = prologueBytes();
    QSaveFile file(fileName);
    // Saves only what m_text still holds, so lines already handed to another file by passOn() are
    // not in it. The inner && keeps the prologue ahead of the text and skips the text when the
    // prologue fails; finish() is told the outcome either way.
    return WholeFile::open(file, error)
            && WholeFile::finish(
                    file, WholeFile::writeAll(file, head) && WholeFile::writeAll(file, m_text),
                    error);
}
