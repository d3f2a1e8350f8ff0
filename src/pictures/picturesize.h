#ifndef PARVANE_PICTURESIZE_H
#define PARVANE_PICTURESIZE_H

#include <QSize>
#include <QString>

#include <optional>

class QIODevice;
class QMimeData;

// How large a picture the program decodes: as large as a page can use, 10,000 x 10,000 pixels at
// 32 bits. The toolkit's own limit is far lower and refuses such a picture without a word, so the
// program raises it at start, and a picture beyond it is named to the user as too large.
namespace PictureSize {

constexpr int decodedLimitMB = 400;

// Once, at program start, before any picture is read.
void raiseDecodingLimit();

// The pixel size a picture file or clipboard picture states, when decoding it would pass the
// limit; empty for a picture within it or one that states no size.
std::optional<QSize> refusedSize(QIODevice *device);
std::optional<QSize> refusedSize(const QString &path);
// The clipboard's pictures, in each picture format it offers.
std::optional<QSize> refusedSize(const QMimeData *data);

QString tooLargeMessage(QSize size);
// The same as a reason that follows a colon ("could not be read: ...").
QString tooLargeReason(QSize size);

} // namespace PictureSize

#endif
