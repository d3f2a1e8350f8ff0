#ifndef PARVANE_UNREADPICTURE_H
#define PARVANE_UNREADPICTURE_H

#include <QString>

class CTPixmap;
class QByteArray;
class QMimeData;

// Why a picture gave nothing to show, in words for the user: the data is in no format the
// program reads, or it is of a known format and damaged.
namespace UnreadPicture {

QString reason(const QByteArray &bytes);
QString reason(const CTPixmap &picture);
// The clipboard's picture, taken from the first picture format it offers.
QString reason(const QMimeData *data);

} // namespace UnreadPicture

#endif
