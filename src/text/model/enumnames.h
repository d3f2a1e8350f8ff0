#ifndef PARVANE_ENUMNAMES_H
#define PARVANE_ENUMNAMES_H

#include <QString>
#include <QStringList>

// Enumerations of the formatting records are stored by their "ce_" names, value i being name i.
namespace EnumNames {

// An empty text for a value without a name.
inline QString name(const QStringList &names, int value)
{
    return value >= 0 && value < names.size() ? names[value] : QString();
}

// A text that is no name leaves the value as it was.
inline void read(const QStringList &names, const QString &text, qint32 *value)
{
    const qsizetype i = names.indexOf(text);
    if (i >= 0)
        *value = qint32(i);
}

// Alignments of paragraphs (all four) and of tab stops (the first three).
inline const QStringList &alignments()
{
    static const QStringList names {QStringLiteral("ce_AlignLeft"), QStringLiteral("ce_AlignRight"),
                                    QStringLiteral("ce_AlignCenter"),
                                    QStringLiteral("ce_AlignJustify")};
    return names;
}

} // namespace EnumNames

#endif
