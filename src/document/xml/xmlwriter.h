#ifndef PARVANE_XMLWRITER_H
#define PARVANE_XMLWRITER_H

#include "document/xml/parsertree.h"

#include <QFileDevice>
#include <QStringList>

#include <memory>

class QSaveFile;

// Turns the elements handed to it into XML lines, one tag per line, indented by TABs. It mirrors
// what it writes in an element tree, so that it knows the depth and whether an element it closes
// has children. One writer serves one task: one document file or one copied block. The lines are
// held as the file will hold them, in ISO 8859-1; lines() makes the strings when asked.
class CTXmlWriter
{
public:
    CTXmlWriter();
    ~CTXmlWriter();
    CTXmlWriter(const CTXmlWriter &) = delete;
    CTXmlWriter &operator=(const CTXmlWriter &) = delete;

    // The element becomes the last child of the innermost element still open.
    CTParserTreeItem *addElement(std::unique_ptr<CTXmlElement> element);
    void writeStartTag(const CTParserTreeItem *item);
    // Closes the current element; a childless one with attributes ends its start tag in " />".
    void writeEndTag();
    // With release on, an element's children are let go once its end tag is written, so that a
    // whole document never stands as one tree beside its file. The tree then holds only the open
    // elements and their direct children; off (the default) keeps everything for inspection.
    void setReleaseClosedElements(bool release) { m_release = release; }

    // An empty child of the current element, `<name attribute="value" />` on a line of its own,
    // written straight to the output without entering the tree: for the many small elements of
    // a text, which nothing looks at once written. The value must need no escaping.
    void writeEmptyElement(QLatin1StringView name, QLatin1StringView attribute,
                           QByteArrayView value);

    bool up() { return m_tree.up(); }
    bool down() { return m_tree.down(); }
    bool child(int i) { return m_tree.child(i); }
    CTParserTreeItem *current() const { return m_tree.current(); }
    // Every line written so far. Made from the held bytes on demand, and kept until more lines
    // come.
    const QStringList &lines() const;
    int lineCount() const { return m_lineCount; }

    bool addAttribute(CTParserTreeItem *item, std::unique_ptr<CTXmlAttribute> attribute);

    static std::unique_ptr<CTXmlAttribute> attribute(const QString &name, const QString &value);
    static std::unique_ptr<CTXmlAttribute> attribute(const QString &name, int value);
    static std::unique_ptr<CTXmlAttribute> attribute(const QString &name, uint value);
    static std::unique_ptr<CTXmlAttribute> attribute(const QString &name, float value);
    static std::unique_ptr<CTXmlAttribute> attribute(const QString &name, double value);

    // For text lines: "&", "<", ">" and the double quote as "&#NN;".
    static QString escape(const QString &text);
    // Appends the file uuencoded, one entry per line without line feeds. False, with nothing
    // appended, when the file cannot be read.
    static bool uuencodeFile(const QString &fileName, QStringList &lines);
    // Appends the bytes uuencoded as a file of that mode and name would be.
    static void uuencode(const QByteArray &data, QFileDevice::Permissions permissions,
                         const QString &name, QStringList &lines);

    // The whole document file: a line feed before each of the prologue lines and the output
    // lines, in ISO 8859-1. The target is replaced only when the file was written completely;
    // otherwise error, when given, says why.
    bool writeFile(const QString &fileName, QString *error = nullptr) const;
    // The same file written as the lines are made, a megabyte at a time, rather than held whole
    // in memory: startFile before the first element, finishFile after the last. lines() then
    // holds only the lines not yet written.
    bool startFile(const QString &fileName, QString *error = nullptr);
    bool finishFile(QString *error = nullptr);

private:
    static QByteArray prologueBytes();
    // Passes on what is written so far, but for the line being made, which may still change.
    void passOn();
    void appendLine(QStringView line);
    void startLine();
    void appendText(QStringView text);

    QByteArray m_text; // each line after a line feed: the file without its prologue
    int m_lineCount = 0;
    int m_linesPassed = 0; // of them, written to the file and gone from m_text
    mutable QStringList m_lines; // lines() as made last time
    mutable int m_linesMade = 0; // how many lines m_lines holds
    bool m_release = false;
    // The open element that got children written straight to the output, which the tree does not
    // hold: it must not close as empty.
    const CTParserTreeItem *m_straightParent = nullptr;
    CTParserTree m_tree;
    std::unique_ptr<QSaveFile> m_file; // between startFile and finishFile
    bool m_fileFailed = false;
    // Why the first write failed (a full disk): closing the file afterwards forgets it.
    QString m_fileError;
};

#endif
