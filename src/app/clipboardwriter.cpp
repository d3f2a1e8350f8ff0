#include "app/clipboardwriter.h"

#include "document/clipboardentries.h"

CTClipboardWriter::CTClipboardWriter() : m_previous(clipboardEntryList())
{
    setClipboardEntryList(&m_entries);
}

CTClipboardWriter::~CTClipboardWriter()
{
    if (clipboardEntryList() == &m_entries)
        setClipboardEntryList(m_previous);
}

QString encodeClipboardEntries()
{
    const QStringList *entries = clipboardEntryList();
    const qsizetype count = entries ? entries->size() : 0;
    QString text = QString::number(count) + QLatin1Char('#');
    for (qsizetype i = 0; i < count; ++i)
        text += QString::number(entries->at(i).size()) + QLatin1Char('#') + entries->at(i);
    return text;
}
