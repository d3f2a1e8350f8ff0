/*
 * Makes its own list the target of copying while a writer lives, and turns the current list into
 * one text. Encoding works on a copy, so the collected list stays as it was. Pictures are looked
 * up and appended before the count is written, so the count covers them too.
 */
#include "app/clipboardwriter.h"

#include "document/blocks/textblock.h"
#include "document/clipboardentries.h"
#include "document/xml/xmlwriter.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"

#include <QRegularExpression>
#include <QSet>

CTClipboardWriter::CTClipboardWriter() : m_previous(clipboardEntryList())
{
    setClipboardEntryList(&m_entries);
}

CTClipboardWriter::~CTClipboardWriter()
{
    // Only a writer whose list is still current puts the previous one back; a list set since then
    // stays.
    if (clipboardEntryList() == &m_entries)
        setClipboardEntryList(m_previous);
}

namespace {

QStringList pictureEntries(const QStringList &entries)
{
    QStringList added;
    const CTImageResourceList *pictures = CTImageResourceList::current();
    if (!pictures)
        return added;
    static const QRegularExpression named(QStringLiteral("ImageAliasName=\"([^\"]+)\""));
    QSet<QString> aliases;
    for (const QString &entry : entries) {
        for (const QRegularExpressionMatch &m : named.globalMatch(entry)) {
            const QString alias = m.captured(1);
            const CTImageResource *picture = pictures->findAlias(alias);
            // Two blocks that name the same picture must not send it twice.
            if (!picture || !picture->pixmap || aliases.contains(alias))
                continue;
            aliases.insert(alias);
            CTXmlWriter writer;
            picture->pixmap->writeXml(writer, true);
            added.append(QStringLiteral("Resource,") + CTTextBlock::packLines(writer.lines()));
        }
    }
    return added;
}

} // namespace

QString encodeClipboardEntries()
{
    const QStringList *list = clipboardEntryList();
    QStringList entries = list ? *list : QStringList();
    entries += pictureEntries(entries);
    QString text = QString::number(entries.size()) + QLatin1Char('#');
    // The single entry "a,b" gives "1#3#a,b"; the length lets an entry contain "#" itself.
    for (const QString &entry : std::as_const(entries))
        text += QString::number(entry.size()) + QLatin1Char('#') + entry;
    return text;
}
