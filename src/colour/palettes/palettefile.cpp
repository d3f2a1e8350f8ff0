/*
 * Converts palette cells to fixed-size records and back, and moves them between lists and files.
 * read() and write() add the file access to decode() and encode(), which rely on one pair of
 * record functions whose field offsets must stay the same.
 */
#include "colour/palettes/palettefile.h"

#include "document/file/wholefile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

void putPaletteRecord(const Cell &cell, char *record)
{
    qToLittleEndian<qint32>(cell.model, record);
    qToLittleEndian<qint32>(cell.value1, record + 4);
    qToLittleEndian<qint32>(cell.value2, record + 8);
    qToLittleEndian<qint32>(cell.value3, record + 12);
}

Cell takePaletteRecord(const char *record)
{
    Cell cell;
    cell.model = qFromLittleEndian<qint32>(record);
    cell.value1 = qFromLittleEndian<qint32>(record + 4);
    cell.value2 = qFromLittleEndian<qint32>(record + 8);
    cell.value3 = qFromLittleEndian<qint32>(record + 12);
    return cell;
}

} // namespace

QList<Cell> PaletteFile::decode(const QByteArray &bytes)
{
    QList<Cell> cells;
    // Rounds up so that a short last record counts too: 20 bytes give (20 + 15) / 16 = 2 cells,
    // the second with only its model taken from the file.
    cells.reserve((bytes.size() + recordSize - 1) / recordSize);
    for (qsizetype at = 0; at < bytes.size(); at += recordSize) {
        char record[recordSize];
        putPaletteRecord(Cell(), record);
        std::memcpy(record, bytes.constData() + at,
                    size_t(qMin<qsizetype>(recordSize, bytes.size() - at)));
        cells.append(takePaletteRecord(record));
    }
    return cells;
}

QByteArray PaletteFile::encode(const QList<Cell> &cells)
{
    // Each record fills its 16 bytes completely, four fields of four bytes, so the array needs no
    // clearing first.
    QByteArray bytes(cells.size() * recordSize, Qt::Uninitialized);
    char *record = bytes.data();
    for (const Cell &cell : cells) {
        putPaletteRecord(cell, record);
        record += recordSize;
    }
    return bytes;
}

bool PaletteFile::read(const QString &path, QList<Cell> *cells)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *cells = decode(file.readAll());
    return true;
}

bool PaletteFile::write(const QString &path, const QList<Cell> &cells)
{
    return WholeFile::write(path, encode(cells));
}
