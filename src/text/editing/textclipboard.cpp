#include "text/editing/textclipboard.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlwriter.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

namespace TextClipboard {

namespace {

// Every paragraph but the last is whole, ending in its one paragraph end; the last has none,
// because the text it is put into supplies it. Anything else would leave a paragraph end
// inside a paragraph of the chain, or a chain paragraph without one.
bool insertable(const CTTextContainer &container)
{
    const CTLinkedList<Paragraph> &paragraphs = container.paragraphs();
    if (paragraphs.isEmpty())
        return false;
    for (const Paragraph *p : paragraphs) {
        const QByteArray text = p->text();
        const qsizetype end = text.indexOf(TextChar::paragraphEnd);
        if (p == paragraphs.last() ? end >= 0 : end != text.size() - 1)
            return false;
    }
    return true;
}

} // namespace

QString plainText(const CTTextContainer &container)
{
    QByteArray text;
    for (const Paragraph *p : container.paragraphs()) {
        if (p->hasDropCap())
            text += p->dropCapText();
        text += p->text();
    }
    return QString::fromLatin1(text);
}

QString payload(const CTTextContainer &container)
{
    CTXmlWriter writer;
    container.writeXml(&writer, true);
    return CTTextBlock::packLines(writer.lines());
}

std::unique_ptr<CTTextContainer> container(const QString &payload)
{
    CTOpen reader;
    if (!CTBlock::parsePayload(reader, payload, true))
        return nullptr;
    if (CTOpen::name(reader.tree()->first()) != QLatin1String("TextContainer"))
        return nullptr;
    auto text = std::make_unique<CTTextContainer>(nullptr, nullptr);
    text->readXml(&reader, false); // what is pasted takes identifiers of its own
    return insertable(*text) ? std::move(text) : nullptr;
}

QString toSystemText(const QString &modelText)
{
    QString text = modelText;
    text.replace(QLatin1Char(TextChar::paragraphEnd), QLatin1Char('\n'));
    return text;
}

QString fromSystemText(const QString &systemText)
{
    QString text = systemText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1Char(TextChar::paragraphEnd));
    return text;
}

} // namespace TextClipboard
