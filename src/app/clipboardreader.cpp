#include "app/clipboardreader.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/fills/fillxml.h"
#include "document/page.h"
#include "document/xml/open.h"
#include "document/xml/parsertree.h"
#include "pictures/pixmap.h"
#include "tools/trackers/keptoutlines.h"

#include <QHash>
#include <QRegularExpression>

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

namespace {

// The pictures that came with the blocks, read into the document, and the alias each is known
// by here for the alias it had where it was copied.
struct PastedPictures
{
    QHash<QString, QString> aliases;
    QList<CTPixmap *> created;
};

PastedPictures readPictureEntries(const CTClipboardReader &reader, int count)
{
    PastedPictures pictures;
    for (int i = 0; i < count; ++i) {
        if (reader.entryKind(i) != QLatin1String("Resource"))
            continue;
        CTOpen open;
        if (!CTBlock::parsePayload(open, reader.entryPayload(i), true)
            || CTOpen::name(open.tree()->first()) != QLatin1String("Resource"))
            continue;
        const FillXml::Values values(open.openElement());
        const QString alias = values.text(1);
        bool created = false;
        CTPixmap *picture = CTPixmap::readPasted(&open, &created);
        if (!picture)
            continue;
        pictures.aliases.insert(alias, picture->aliasName());
        if (created)
            pictures.created.append(picture);
    }
    return pictures;
}

// The payload with every picture it names by the alias that picture has in this document.
QString renamePictures(const QString &payload, const QHash<QString, QString> &aliases)
{
    if (aliases.isEmpty() || !payload.contains(QLatin1String("ImageAliasName=")))
        return payload;
    static const QRegularExpression named(QStringLiteral("ImageAliasName=\"([^\"]*)\""));
    QStringList lines = CTTextBlock::unpackLines(payload);
    for (QString &line : lines) {
        QString renamed;
        qsizetype done = 0;
        for (const QRegularExpressionMatch &m : named.globalMatch(line)) {
            const auto here = aliases.constFind(m.captured(1));
            if (here == aliases.constEnd())
                continue;
            renamed += line.mid(done, m.capturedStart(1) - done) + *here;
            done = m.capturedEnd(1);
        }
        if (done > 0)
            line = renamed + line.mid(done);
    }
    return CTTextBlock::packLines(lines);
}

// A pasted block stands a little right of and below the one copied, so that both show; only as
// far as a file keeps outlines, or the block would read back cut off at that edge.
QPoint pasteStep(CTBlock *block)
{
    constexpr int step = 10;
    const std::optional<QRect> area = keptOutlineArea({block});
    if (!area)
        return QPoint(step, step);
    const QRect reach = keptReach({block});
    return QPoint(std::clamp(area->right() - reach.right(), 0, step),
                  std::clamp(area->bottom() - reach.bottom(), 0, step));
}

} // namespace

QList<CTBlock *> pasteBlockEntries(const CTClipboardReader &reader, CTPage *page)
{
    QList<CTBlock *> pasted;
    if (!page)
        return pasted;
    // A header may promise two billion entries; only those the text holds can yield a block.
    const int count = std::min(reader.entryCount(), reader.decodedCount());
    const PastedPictures pictures = readPictureEntries(reader, count);
    for (int i = 0; i < count; ++i) {
        const QString kind = reader.entryKind(i);
        const QString payload = renamePictures(reader.entryPayload(i), pictures.aliases);
        std::unique_ptr<CTBlock> block;
        if (kind == QLatin1String("TextBlock")) {
            auto text = std::make_unique<CTTextBlock>(page, 0);
            text->pasteFromText(payload);
            // Without an outline the block cannot be painted or laid out: it is dropped.
            if (!text->outline())
                continue;
            text->rewrap(0, 0);
            block = std::move(text);
        } else if (kind == QLatin1String("ObjectBlock")) {
            block = CTObjectBlock::fromPayload(page, payload);
            if (!block)
                continue;
        } else {
            continue;
        }
        const QPoint step = pasteStep(block.get());
        block->moveBy(step.x(), step.y());
        if (!page->insertBlock(block.get(), false))
            continue;
        pasted.append(block.release()); // the page owns it now
    }
    // A picture that no pasted block took stays out of the document.
    for (CTPixmap *picture : pictures.created) {
        if (picture->useCount() == 0)
            picture->release();
    }
    return pasted;
}

bool carriesPictures(const CTClipboardReader &reader)
{
    for (int i = 0; i < reader.decodedCount(); ++i) {
        if (reader.entryKind(i) == QLatin1String("Resource"))
            return true;
    }
    return false;
}
