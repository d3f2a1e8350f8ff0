#ifndef PARVANE_FUZZ_SEEDTEXT_H
#define PARVANE_FUZZ_SEEDTEXT_H

#include "document/blocks/objectblock.h"
#include "document/xml/xmlwriter.h"

#include <QFile>
#include <QRegularExpression>

// What the seed writers of the block targets share: a block as its element lines, an attribute
// damaged, and the seed file written.

inline QString seedBlockText(CTObjectBlock &block)
{
    CTXmlWriter writer;
    block.writeXml(writer, true);
    return writer.lines().join(u'\n');
}

inline QString seedWith(QString text, const char *name, const char *value)
{
    const QRegularExpression re(QStringLiteral(" %1=\"[^\"]*\"").arg(QLatin1String(name)));
    return text.replace(
            re, QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), QLatin1String(value)));
}

inline void writeSeed(const QString &folder, const char *name, const QString &text)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) != text.size())
        qFatal("cannot write %s", name);
}

#endif
