/*
 * Turns gradient libraries into file bytes and back, and works out where the library files live.
 * Reading goes from read through decode to readField, which takes the name with readName and then
 * the cells with readCell; a failure in one of these ends the loop in decode, and the fields
 * before it stay in the caller's vector. Writing runs through encode and writeField. The two
 * directions share no layout table, so a change to the order or width of a value has to be made in
 * both.
 */
#include "colour/fills/gradientlibrary.h"

#include "colour/fills/librarystream.h"
#include "document/file/wholefile.h"
#include "document/paths.h"

#include <QDataStream>
#include <QFile>

namespace GradientLibrary {

namespace {

constexpr quint32 nullStringLength = 0xffffffff;

bool streamOk(const QDataStream &stream) { return stream.status() == QDataStream::Ok; }

// A string of the stream: its byte length (all ones for a null string), then UTF-16 big-endian.
// The length is checked against what the data still holds before anything is allocated.
bool readName(QDataStream &in, QString *name)
{
    quint32 length = 0;
    in >> length;
    if (!streamOk(in))
        return false;
    if (length == nullStringLength) {
        *name = QString();
        return true;
    }
    // UTF-16 takes two bytes a unit, so a name of three letters has length 6 and an odd length is
    // refused.
    if (length % 2 != 0 || length > quint64(in.device()->bytesAvailable()))
        return false;
    const QByteArray bytes = in.device()->read(length);
    if (quint32(bytes.size()) != length)
        return false;
    QString text(qsizetype(length / 2), Qt::Uninitialized);
    // The high byte comes first: 0x00 0x41 gives 0x0041, the letter A.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(bytes[2 * i]) << 8) | uchar(bytes[2 * i + 1])));
    *name = text;
    return true;
}

bool readCell(QDataStream &in, CTGradientFieldEdit *field, int column, int row)
{
    qint32 x = 0, y = 0, w = 0, h = 0;
    qint32 style = 0, offset = 0, width = 0, pointX = 0, pointY = 0, angle = 0;
    in >> x >> y >> w >> h >> style >> offset >> width >> pointX >> pointY >> angle;
    Gradient cell;
    cell.Color_1 = LibraryStream::readColor(in);
    cell.Color_2 = LibraryStream::readColor(in);
    if (!streamOk(in))
        return false;
    cell.Style = style;
    cell.Offset = offset;
    cell.Width = width;
    cell.Point = QPoint(pointX, pointY);
    cell.Angle = angle;
    // The check comes before the field is touched, so a refused record creates no cell.
    if (!CTGradientFieldEdit::cellIsSound(x, y, w, h, cell))
        return false;
    *field->createCell(column, row) = cell;
    // The stream holds a size, while the last column and row are passed here: x = 10 and w = 20
    // give 29. writeField turns the rectangle back into a width and height.
    field->setCellRect(x, y, x + w - 1, y + h - 1, column, row);
    return true;
}

std::unique_ptr<CTGradientFieldEdit> readField(QDataStream &in)
{
    qint32 columns = 0;
    qint32 rows = 0;
    in >> columns >> rows;
    QString name;
    // The name is read only once the grid has passed, as the short-circuit runs left to right. The
    // grid limits also keep the cell indices below maxCells.
    if (!streamOk(in) || columns < 1 || columns > CTGradientFieldEdit::maxCells || rows < 1
        || rows > CTGradientFieldEdit::maxCells || !readName(in, &name))
        return nullptr;
    auto field = std::make_unique<CTGradientFieldEdit>();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (!readCell(in, field.get(), c, r))
                return nullptr;
    // Reached only with all cells read; an early return above destroys the partly filled field
    // with its unique_ptr.
    field->setGrid(columns, rows);
    field->setName(name);
    return field;
}

void writeField(QDataStream &out, const CTGradientFieldEdit &field)
{
    // The stream operator writes the name in the form that readName takes apart by hand, a null
    // string included.
    out << qint32(field.columns()) << qint32(field.rows()) << field.name();
    const Gradient fallback;
    for (int c = 0; c < field.columns(); ++c) {
        for (int r = 0; r < field.rows(); ++r) {
            // A cell without a gradient is written with default values, so the number of records
            // stays columns times rows, which readField relies on.
            const Gradient *given = field.cell(c, r);
            const Gradient &cell = given ? *given : fallback;
            const QRect rect = field.cellRect(c, r);
            out << qint32(rect.x()) << qint32(rect.y()) << qint32(rect.width())
                << qint32(rect.height()) << qint32(cell.Style) << qint32(cell.Offset)
                << qint32(cell.Width) << qint32(cell.Point.x()) << qint32(cell.Point.y())
                << qint32(cell.Angle);
            LibraryStream::writeColor(out, cell.Color_1);
            LibraryStream::writeColor(out, cell.Color_2);
        }
    }
}

} // namespace

int decode(const QByteArray &bytes, Fields *fields)
{
    QDataStream in(bytes);
    LibraryStream::prepare(in);
    qint32 count = 0;
    in >> count;
    int read = 0;
    // Each record is read whole before it is kept, so the count never outruns the data.
    for (; read < count && streamOk(in); ++read) {
        std::unique_ptr<CTGradientFieldEdit> field = readField(in);
        if (!field)
            break;
        fields->push_back(std::move(field));
    }
    return read;
}

QByteArray encode(const Fields &fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    LibraryStream::prepare(out);
    out << qint32(fields.size());
    for (const std::unique_ptr<CTGradientFieldEdit> &field : fields)
        writeField(out, *field);
    return bytes;
}

bool read(const QString &path, Fields *fields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The number of fields is not passed on: a file that opens but breaks off early still counts
    // as read, with the fields found so far.
    decode(file.readAll(), fields);
    return true;
}

bool write(const QString &path, const Fields &fields, QString *why)
{
    return WholeFile::write(path, encode(fields), why);
}

QString sharedFile() { return Paths::defaultGradientFile(); }

QString userFolder() { return Paths::userPath(QStringLiteral("gradients")); }

QString userFile(const QString &library)
{
    return userFolder() + QLatin1Char('/') + library + QStringLiteral(".bxgdt");
}

QStringList userLibraries()
{
    return LibraryStream::userLibraryNames(userFolder(), QStringLiteral("default.bxgdt"));
}

} // namespace GradientLibrary
