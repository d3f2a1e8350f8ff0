#ifndef PARVANE_FILETEXT_H
#define PARVANE_FILETEXT_H

#include <QByteArray>
#include <QByteArrayView>

// A document file is ISO 8859-1 text whose lines end in a line feed. Another tool may have saved
// it in UTF-16 or with a byte order mark, or ended its lines with a CR alone, without changing
// what it says; such a file reads as the bytes the program wrote.
namespace FileText {

// Whether the file that begins with head needs converting to be read: it begins with a byte
// order mark, is UTF-16, or its first line ends in a CR alone.
bool needsConversion(QByteArrayView head);

// Whether the bytes are UTF-16 text, with or without a byte order mark.
bool isUtf16(QByteArrayView head);

// The file's text as the program writes it: ISO 8859-1 without a byte order mark, lines ended by
// a line feed. A character beyond ISO 8859-1 becomes "?" and is counted in lost.
QByteArray asWritten(const QByteArray &bytes, qsizetype *lost = nullptr);

} // namespace FileText

#endif
