#ifndef PARVANE_CHECKPICTURES_H
#define PARVANE_CHECKPICTURES_H

#include <QImage>

// The 16 x 16 pictures of the grid's check-box cells: a sunken square, empty or ticked.
QImage gridUncheckedImage();
QImage gridCheckedImage();

#endif
