/*
 * Holds the paragraphs of a text chain and converts them from and to plain text and XML. Writing
 * puts the run and word elements inside their paragraph element, and reading walks the same tree,
 * with readChildren moving the reader's cursor at each level. After a paragraph is read the order
 * matters: trimRunTexts makes the run counts agree with the texts, then wordsCoverRuns compares
 * the sums, and the words are rebuilt if they differ. Both plain text and XML are appended after
 * the paragraphs already held.
 */
#include "text/textcontainer.h"

#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmltext.h"
#include "document/xml/xmlwriter.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char paragraphEnd = 13;

bool isChildElement(const CTParserTreeItem *item)
{
    return CTOpen::isElement(item) && CTOpen::isNotClosingTag(item);
}

// Calls read(k, name) for every element child of the reader's current element, with the
// cursor on that child, and returns to the element.
template<typename Read>
void readChildren(CTOpen *reader, Read read)
{
    // The callback must leave the cursor at the level where it got it. Nested calls do so, since
    // each one ends with its own up().
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        reader->child(int(k));
        read(item);
    }
    reader->up();
}

// The text lines between a start tag and its end tag on lines of their own. The lines keep
// their line feeds; the first is the rest of the start tag's line and the last, when blank, the
// end tag's indentation, which takes the line feed before it along.
QByteArray textOf(const QStringList &lines)
{
    QByteArray text;
    // For the lines "\n", "ab\n", "cd\n" and two tabs, the joined text is "ab\ncd\n" plus the
    // tabs; cutting the tabs and one line feed leaves "ab\ncd". A last line with anything but tabs
    // and blanks is kept whole.
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += lines[i].toLatin1();
    const QString &last = lines.isEmpty() ? QString() : lines.last();
    const bool indentation = lines.size() > 1
            && std::all_of(last.cbegin(), last.cend(),
                           [](QChar c) { return c == u'\t' || c == u' '; });
    if (indentation) {
        // Tabs and blanks are one byte each in Latin-1, so the length of the QString is also the
        // number of bytes to cut. An empty last line cuts nothing here but still loses the line
        // feed before it.
        text.chop(last.size());
        if (text.endsWith('\n'))
            text.chop(1);
    }
    return text;
}

int countSum(const Paragraph *paragraph)
{
    int runs = 0;
    for (const Titbit *run : paragraph->titbits())
        runs += run->count;
    return runs;
}

bool wordsCoverRuns(const Paragraph *paragraph)
{
    int words = 0;
    for (const Word *word : paragraph->words())
        words += word->count;
    // Compares totals alone: words of 4 and 2 characters cover runs of 1 and 5, as the two lists
    // may be cut at different places.
    return words == countSum(paragraph);
}

} // namespace

CTTextContainer::CTTextContainer(CTTextBlock *block, bool withDefault)
    : m_firstBlock(block), m_lastBlock(block)
{
    if (withDefault)
        m_paragraphs.append(std::make_unique<Paragraph>(true));
}

CTTextContainer::~CTTextContainer() = default;

QString CTTextContainer::plainText() const
{
    QByteArray text;
    for (const Paragraph *paragraph : m_paragraphs)
        text += paragraph->text();
    return QString::fromLatin1(text);
}

void CTTextContainer::appendPlainText(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf(paragraphEnd, start);
        // The end lies after the 13, so the mark stays in its paragraph: "a", 13, "b" gives one
        // paragraph of two characters and one of one. A last piece without a 13 gets none added,
        // and an empty text appends nothing.
        end = end < 0 ? bytes.size() : end + 1;
        auto run = std::make_unique<Titbit>();
        run->text = bytes.mid(start, end - start);
        run->count = int(run->text.size());
        auto paragraph = std::make_unique<Paragraph>(false);
        paragraph->titbits().append(std::move(run));
        paragraph->rebuildWords();
        m_paragraphs.append(std::move(paragraph));
        start = end;
    }
    // This paragraph has neither runs nor words, unlike the default one, which holds a paragraph
    // end.
    if (bytes.endsWith(paragraphEnd))
        m_paragraphs.append(std::make_unique<Paragraph>(false));
}

void CTTextContainer::writeXml(CTXmlWriter *writer, bool) const
{
    if (!writer)
        return;
    writer->writeStartTag(writer->addElement(FillXml::element("TextContainer", {})));
    for (const Paragraph *paragraph : m_paragraphs)
        writeParagraph(writer, paragraph);
    writer->writeEndTag();
}

void CTTextContainer::writeParagraph(CTXmlWriter *writer, const Paragraph *paragraph)
{
    using NumberText::fromInt;
    // The fields are height, width, flag and text, in the order in which readParagraph takes them.
    // A height of 40, a width of 30 and the drop cap "A" switched on give "40,30,1,A".
    const QRect &dropCap = paragraph->dropCapRect();
    // The drop cap text is typed by the user: escaped like text, so that a quote cannot end
    // the attribute.
    const QString dropCapData = fromInt(dropCap.height()) + QLatin1Char(',')
            + fromInt(dropCap.width()) + QLatin1Char(',') + fromInt(paragraph->hasDropCap() ? 1 : 0)
            + QLatin1Char(',') + CTXmlWriter::escape(QString::fromLatin1(paragraph->dropCapText()));
    writer->writeStartTag(writer->addElement(
            FillXml::element("Paragraph",
                             {{"TableID", NumberText::fromUInt(paragraph->tableId())},
                              {"DropCapData", dropCapData}})));
    for (const Titbit *run : paragraph->titbits())
        writeTitbit(writer, run);
    for (const Word *word : paragraph->words())
        writeWord(writer, word);
    writer->writeEndTag();
}

// The text goes on lines of its own, cut at its line feeds; the reader joins the lines with
// their line feeds, so that a line break inside a run survives.
void CTTextContainer::writeTitbit(CTXmlWriter *writer, const Titbit *run)
{
    writer->writeStartTag(writer->addElement(
            FillXml::element("Titbit", {{"TitbitData", NumberText::fromUInt(uint(run->count))}})));
    auto text = std::make_unique<CTXmlElement>();
    // A run "ab\ncd" gives two text lines. An empty run still gives one empty line, since split
    // returns one empty piece for it.
    for (const QByteArray &line : run->text.split('\n'))
        text->addText(CTXmlWriter::escape(QString::fromLatin1(line)));
    writer->writeStartTag(writer->addElement(std::move(text)));
    // Leaves the nameless element that carries the text; the writeEndTag after it belongs to
    // "Titbit".
    writer->up();
    writer->writeEndTag();
}

void CTTextContainer::writeWord(CTXmlWriter *writer, const Word *word)
{
    using NumberText::fromInt;
    // The order is space, count, kind, as readWord expects; a tab gives "-1,1,-1". Width, ascent
    // and descent are not written, so words that are read back have to be measured again.
    const QString data = fromInt(word->space) + QLatin1Char(',') + fromInt(word->count)
            + QLatin1Char(',') + fromInt(word->kind);
    FillXml::writeEmpty(writer, FillXml::element("Word", {{"WordData", data}}));
}

void CTTextContainer::readXml(CTOpen *reader, bool)
{
    if (!reader)
        return;
    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (!isChildElement(item) || CTOpen::name(item).startsWith(QLatin1Char('\n')))
            return;
        // Goes into the list before it is filled, so the list owns it while its children are read.
        // A default paragraph made by the constructor stays in front of it.
        Paragraph *paragraph = m_paragraphs.append(std::make_unique<Paragraph>(false));
        readParagraph(reader, paragraph);
        trimRunTexts(paragraph);
        // Nothing measures yet; words that do not cover the runs are made anew from the text.
        if (!wordsCoverRuns(paragraph))
            paragraph->rebuildWords();
    });
}

void CTTextContainer::readParagraph(CTOpen *reader, Paragraph *paragraph)
{
    const FillXml::Values values(reader->openElement());
    paragraph->setTableId(NumberText::toUInt(values.text(0)));
    const QStringList dropCap = splitFields(values.text(1), QLatin1Char(','), 1);
    QRect &rect = paragraph->dropCapRect();
    // value() gives an empty string for a field that is not there, so a short attribute causes no
    // access past the end of the list.
    rect.setHeight(NumberText::toInt(dropCap.value(0)));
    rect.setWidth(NumberText::toInt(dropCap.value(1)));
    paragraph->setHasDropCap(NumberText::toInt(dropCap.value(2)) != 0);
    QString dropCapText = dropCap.value(3);
    // Undoes the escaping done in writeParagraph. It comes after the split, so a character that an
    // entity stands for cannot act as a separator.
    decodeCharacterEntities(dropCapText);
    paragraph->setDropCapText(dropCapText.toLatin1());

    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (!isChildElement(item))
            return;
        const QString name = CTOpen::name(item);
        // Runs and words go to separate lists, so their elements may be mixed; the order within
        // each list is what counts. Elements of other names are passed over.
        if (name == QLatin1String("Titbit"))
            readTitbit(reader, paragraph->titbits().append(std::make_unique<Titbit>()));
        else if (name == QLatin1String("Word"))
            readWord(reader, paragraph->words().append(std::make_unique<Word>()));
    });
}

void CTTextContainer::readTitbit(CTOpen *reader, Titbit *run)
{
    const FillXml::Values values(reader->openElement());
    // The limit keeps a count above 2147483647 from turning negative in the cast, which would make
    // trimRunTexts cut the text wrongly.
    run->count
            = int(qMin(NumberText::toUInt(values.text(0)), uint(std::numeric_limits<int>::max())));
    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (CTOpen::isElement(item))
            return;
        // Assigned, not added: with several text children the last one stays.
        run->text = textOf(CTOpen::text(item));
    });
}

void CTTextContainer::readWord(CTOpen *reader, Word *word)
{
    const FillXml::Values values(reader->openElement());
    // The casts keep the low 16 bits, so a count of 65537 becomes 1. The check of the sums in
    // readXml works with these narrowed counts.
    word->space = qint16(values.field(0, 0));
    word->count = quint16(values.field(0, 1));
    word->kind = qint16(values.field(0, 2));
}

void CTTextContainer::trimRunTexts(Paragraph *paragraph)
{
    for (Titbit *run : paragraph->titbits()) {
        // With a count of 2, "abc" becomes "ab"; with a count of 10 it stays whole and the count
        // becomes 3. Afterwards each count is its text's length, which the comparison with the
        // words relies on.
        run->text.truncate(run->count);
        run->count = int(run->text.size());
    }
}
