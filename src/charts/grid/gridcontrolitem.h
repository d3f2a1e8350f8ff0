#ifndef PARVANE_GRIDCONTROLITEM_H
#define PARVANE_GRIDCONTROLITEM_H

#include <QPixmap>
#include <QString>

// What one cell of the data grid shows: a text and, for check boxes, a picture.
struct CTGridControlItem
{
    QString text;
    QPixmap pixmap; // null when the cell shows none
};

#endif
