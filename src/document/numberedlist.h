#ifndef PARVANE_NUMBEREDLIST_H
#define PARVANE_NUMBEREDLIST_H

#include <QList>

// Lists of sections, pages and blocks are addressed by numbers counting from 1, with 0 for
// "none" both ways.
template<typename T>
T *itemAt(const QList<T *> &list, uint number)
{
    return number == 0 || number > uint(list.size()) ? nullptr : list.at(number - 1);
}

template<typename T>
int numberOf(const QList<T *> &list, const T *item)
{
    return item ? int(list.indexOf(item)) + 1 : 0;
}

#endif
