#ifndef PARVANE_BMPREADER_H
#define PARVANE_BMPREADER_H

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes BMP files, the device-independent bitmaps of metafiles among them, in place of the
// toolkit's reader, which draws uncommon colour masks and short OS/2 headers wrongly and fills
// what damaged files leave out from stale memory.
//
// Pixels the data does not give (skipped or cut off by run-length data, missing from a file cut
// short, or naming a colour beyond the colour table) take one fixed colour: the table's first,
// or black in a picture without a table. Channels narrower than 8 bits are widened by repeating
// their bits, so that a full channel gives 255.
namespace BmpReader {

bool hasSignature(const QByteArray &head);
// The size the header states, from the file's first 26 bytes; invalid when they state none.
QSize statedSize(const QByteArray &head);

// Null for a header that is not sound, a kind of BMP the program does not draw (embedded JPEG
// or PNG, OS/2 Huffman or 24-bit run lengths, 64 bits a pixel), or a picture that would pass
// the decoding limit.
QImage read(const QByteArray &bytes);

} // namespace BmpReader

#endif
