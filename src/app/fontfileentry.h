#ifndef PARVANE_FONTFILEENTRY_H
#define PARVANE_FONTFILEENTRY_H

#include <QString>

// One TrueType font of the shared fonts folder, as art text offers it.
struct CTFontFileEntry
{
    QString path;
    QString familyName;

    friend bool operator==(const CTFontFileEntry &, const CTFontFileEntry &) = default;
};

#endif
