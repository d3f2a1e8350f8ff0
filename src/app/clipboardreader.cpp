#include "app/clipboardreader.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/page.h"

#include <algorithm>
#include <memory>

CTClipboardReader::CTClipboardReader(QString text)
{
    const qsizetype first = text.indexOf(QLatin1Char('#'));
    m_count = (first < 0 ? text : text.left(first)).toInt();
    if (first >= 0)
        text.remove(0, first + 1);
    else
        return;
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype h = text.indexOf(QLatin1Char('#'), p);
        if (h < 0)
            break;
        // A length that is no number or negative counts as 0, so every step moves on.
        const qsizetype n = std::max(0, text.mid(p, h - p).toInt());
        m_entries.append(text.mid(h + 1, n));
        const qsizetype next = h + 1 + n;
        if (next <= p)
            break;
        p = next;
    }
}

QString CTClipboardReader::entryKind(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString &entry = m_entries.at(index);
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    return comma < 0 ? entry : entry.left(comma);
}

QString CTClipboardReader::entryPayload(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString &entry = m_entries.at(index);
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    return comma < 0 ? entry : entry.mid(comma + 1);
}

QList<CTBlock *> pasteBlockEntries(const CTClipboardReader &reader, CTPage *page)
{
    QList<CTBlock *> pasted;
    if (!page)
        return pasted;
    // A header may promise two billion entries; only those the text holds can yield a block.
    const int count = std::min(reader.entryCount(), reader.decodedCount());
    for (int i = 0; i < count; ++i) {
        const QString kind = reader.entryKind(i);
        std::unique_ptr<CTBlock> block;
        if (kind == QLatin1String("TextBlock")) {
            auto text = std::make_unique<CTTextBlock>(page, 0);
            text->pasteFromText(reader.entryPayload(i));
            // Without an outline the block cannot be painted or laid out: it is dropped.
            if (!text->outline())
                continue;
            text->rewrap(0, 0);
            block = std::move(text);
        } else if (kind == QLatin1String("ObjectBlock")) {
            block = CTObjectBlock::fromPayload(page, reader.entryPayload(i));
            if (!block)
                continue;
        } else {
            continue;
        }
        block->moveBy(10, 10);
        if (!page->insertBlock(block.get(), false))
            continue;
        pasted.append(block.release()); // the page owns it now
    }
    return pasted;
}
