#include "document/xml/xmlwriter.h"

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

QString indent(int depth) { return QString(qMax(0, depth), QLatin1Char('\t')); }

char uuChar(int value) { return value == 0 ? uuZero : char(value + 32); }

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

const QStringList &CTXmlWriter::writeStartTag(const CTParserTreeItem *item)
{
    if (!item)
        return m_lines;
    const CTXmlElement *e = item->element();
    if (e->kind() == CTXmlElement::Text) {
        if (e->text())
            m_lines += *e->text();
    } else if (e->kind() == CTXmlElement::Named) {
        // Measured first and built in place: a document has hundreds of thousands of tags.
        const QString name = e->name();
        const CTXmlAttributeList *attributes = e->attributes();
        const qsizetype depth = qMax(0, m_tree.depth());
        qsizetype size = depth + name.size() + 2;
        if (attributes) {
            for (const auto &a : *attributes)
                size += a->name().size() + a->value().size() + 4;
        }
        QString tag;
        tag.reserve(size + 2); // room for the " /" that writeEndTag may add
        tag.fill(QLatin1Char('\t'), depth);
        tag += QLatin1Char('<');
        tag += name;
        if (attributes) {
            for (const auto &a : *attributes) {
                tag += QLatin1Char(' ');
                tag += a->name();
                tag += QLatin1String("=\"");
                tag += a->value();
                tag += QLatin1Char('"');
            }
        }
        tag += QLatin1Char('>');
        m_lines.append(std::move(tag));
    }
    return m_lines;
}

const QStringList &CTXmlWriter::writeEndTag()
{
    const CTParserTreeItem *item = m_tree.current();
    if (!item)
        return m_lines;
    const bool childless = !item->children() || item->children()->empty();
    if (item->attributeCount() > 0 && childless && !m_lines.isEmpty()) {
        QString &startTag = m_lines.last();
        startTag.insert(startTag.size() - 1, QLatin1String(" /"));
    } else {
        m_lines += indent(m_tree.depth()) + QLatin1String("</") + item->element()->name()
                + QLatin1Char('>');
    }
    m_tree.up();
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
    if (file.error() != QFileDevice::NoError)
        return false;

    const QFileDevice::Permissions p = file.permissions();
    const int mode
            = permissionDigit(p, 12) * 100 + permissionDigit(p, 4) * 10 + permissionDigit(p, 0);
    lines += QLatin1String("begin ") + NumberText::fromInt(mode) + QLatin1Char(' ')
            + QFileInfo(fileName).fileName();
    for (qsizetype at = 0; at < data.size(); at += uuLineBytes)
        lines += uuLine(data.constData() + at, int(qMin<qsizetype>(uuLineBytes, data.size() - at)));
    lines += QString(QLatin1Char(uuZero));
    lines += QStringLiteral("end");
    return true;
}

bool CTXmlWriter::writeFile(const QString &fileName, QString *error) const
{
    qsizetype size = 0;
    for (const char *line : prologue)
        size += 1 + qsizetype(qstrlen(line));
    for (const QString &line : m_lines)
        size += 1 + line.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const char *line : prologue)
        bytes += '\n' + QByteArray(line);
    for (const QString &line : m_lines) {
        bytes += '\n';
        // Converted straight into the file's bytes, without a copy per line. Model text never
        // holds characters above 255; like toLatin1() this writes '?' for them.
        const qsizetype at = bytes.size();
        bytes.resize(at + line.size());
        char *out = bytes.data() + at;
        for (const QChar c : line)
            *out++ = c.unicode() > 0xff ? '?' : char(c.unicode());
    }
    QSaveFile file(fileName);
    const auto failed = [&file, error] {
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failed();
    }
    return file.commit() || failed();
}
