#ifndef PARVANE_TTFTABLES_H
#define PARVANE_TTFTABLES_H

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

// Big-endian values of a TrueType file held whole in memory; empty when the value does not lie
// wholly inside the bytes. Inline: a glyph's points are read through them.
inline std::optional<quint16> readUShort(std::span<const uchar> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 2)
        return std::nullopt;
    return quint16((bytes[at] << 8) | bytes[at + 1]);
}

inline std::optional<qint16> readShort(std::span<const uchar> bytes, std::size_t at)
{
    const auto value = readUShort(bytes, at);
    return value ? std::optional<qint16>(qint16(*value)) : std::nullopt;
}

inline std::optional<quint32> readULong(std::span<const uchar> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        return std::nullopt;
    return (quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16)
            | (quint32(bytes[at + 2]) << 8) | bytes[at + 3];
}

// Where a table lies in its file. Offsets, not addresses, so that a set applied to the bytes of
// another file can never reach outside them: every user checks the range against its bytes.
struct TTFRange
{
    std::size_t offset = 0;
    std::size_t length = 0;
    bool present = false;

    // The range's bytes, or an empty span when they are not all inside the given bytes.
    std::span<const uchar> in(std::span<const uchar> bytes) const;
};

// The tables of one font file that art text uses, and the family name inside its name table.
struct TTFTables
{
    TTFRange cmap;
    TTFRange glyf;
    TTFRange head;
    TTFRange loca;
    TTFRange familyName;
};

// Reads the table directory of a font file and keeps its table set process-wide. Entries and
// tables that do not lie wholly inside the bytes count as absent.
void readTableDirectory(short numTables, std::span<const uchar> bytes);
// The set the directory reader found last.
TTFTables tableSet();

// The family name of a font file: the bytes of the name table's fifth record without its zero
// bytes, as Latin-1. Empty for a file that is no readable TrueType file or has no such record.
QString ttfFamilyName(std::span<const uchar> bytes);

#endif
