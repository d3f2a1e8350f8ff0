#ifndef PARVANE_PICTUREREADERS_H
#define PARVANE_PICTUREREADERS_H

// The program's own readers of PNG and BMP files, put before the toolkit's: every picture of
// those kinds, from a file, a document, the image library or the clipboard, then comes from
// them.
namespace PictureReaders {

// Once, at program start, before any picture is read.
void install();

} // namespace PictureReaders

#endif
