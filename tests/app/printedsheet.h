#ifndef PARVANE_TESTS_PRINTEDSHEET_H
#define PARVANE_TESTS_PRINTEDSHEET_H

#include "app/documentprinter.h"
#include "document/page.h"

#include <QImage>
#include <QPainter>

// The page as the print path draws it onto a sheet, one pixel a unit.
inline QImage printedSheet(CTPage &page)
{
    QImage sheet(page.width(), page.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setWindow(0, 0, page.width(), page.height());
    painter.setViewport(sheet.rect());
    printPage(page, &painter);
    return sheet;
}

#endif
