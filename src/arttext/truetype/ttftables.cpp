/*
 * Finds a few tables of a TrueType font held in memory and reads the family name out of one of
 * them. The directory walk checks each entry against the bytes and stores the ranges it finds in a
 * single set shared by the whole process; callers get a copy of that set. Asking for a family name
 * runs the same walk, so it also replaces the set that later callers see.
 */
#include "arttext/truetype/ttftables.h"

namespace {

TTFTables s_tableSet;

constexpr std::size_t directoryStart = 12;
constexpr std::size_t directoryEntrySize = 16;
constexpr std::size_t nameRecordsStart = 6;
constexpr std::size_t nameRecordSize = 12;
// The family name is taken from the fifth name record, whatever it holds.
constexpr std::size_t familyNameRecord = 4;

// Testing the start first keeps the subtraction from wrapping, and no sum is formed that could
// overflow. Of 100 bytes, 4 from 96 fit and 5 do not.
bool inside(std::span<const uchar> bytes, std::size_t at, std::size_t count)
{
    return at <= bytes.size() && count <= bytes.size() - at;
}

// Does no range check of its own: callers test the whole entry with inside() first.
quint32 bigEndian(std::span<const uchar> bytes, std::size_t at, std::size_t count)
{
    quint32 value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

TTFRange rangeOf(std::span<const uchar> bytes, std::size_t offset, std::size_t length)
{
    return {offset, length, inside(bytes, offset, length)};
}

// The name table's fifth record, inside the name table's own bytes.
TTFRange familyNameRange(std::span<const uchar> bytes, const TTFRange &nameTable)
{
    // An absent table gives an empty span, so the reads below come back empty and the test after
    // them ends the search.
    const std::span<const uchar> table = nameTable.in(bytes);
    // 6 + 4 * 12 = 54, so the length is read at byte 62 of the table and the offset at 64.
    const std::size_t record = nameRecordsStart + familyNameRecord * nameRecordSize;
    const auto count = readUShort(table, 2);
    const auto storage = readUShort(table, 4);
    const auto length = readUShort(table, record + 8);
    const auto offset = readUShort(table, record + 10);
    if (!count || *count <= familyNameRecord || !storage || !length || !offset)
        return {};
    const TTFRange inTable = rangeOf(table, std::size_t(*storage) + *offset, *length);
    if (!inTable.present)
        return {};
    // Rebased from the table to the file, because the range is later applied to the whole file's
    // bytes. With the table at 1000, storage at 78 and offset 20, the name starts at 1098.
    return {nameTable.offset + inTable.offset, inTable.length, true};
}

} // namespace

std::span<const uchar> TTFRange::in(std::span<const uchar> bytes) const
{
    if (!present || !inside(bytes, offset, length))
        return {};
    return bytes.subspan(offset, length);
}

void readTableDirectory(short numTables, std::span<const uchar> bytes)
{
    // Cleared first, so a table this font lacks does not keep the range of the font read before. A
    // negative count then leaves the set empty.
    s_tableSet = TTFTables();
    for (short i = 0; i < numTables; ++i) {
        const std::size_t entry = directoryStart + std::size_t(i) * directoryEntrySize;
        // Entries lie back to back, so once one runs past the end, the later ones do too.
        if (!inside(bytes, entry, directoryEntrySize))
            break;
        // Read for every glyph drawn: the tag is compared as one number.
        const quint32 entryTag = bigEndian(bytes, entry, 4);
        const auto tagIs = [entryTag](const char *tag) {
            return entryTag
                    == (quint32(uchar(tag[0])) << 24 | quint32(uchar(tag[1])) << 16
                        | quint32(uchar(tag[2])) << 8 | quint32(uchar(tag[3])));
        };
        const TTFRange table
                = rangeOf(bytes, bigEndian(bytes, entry + 8, 4), bigEndian(bytes, entry + 12, 4));
        if (tagIs("cmap"))
            s_tableSet.cmap = table;
        else if (tagIs("glyf"))
            s_tableSet.glyf = table;
        else if (tagIs("head"))
            s_tableSet.head = table;
        else if (tagIs("loca"))
            s_tableSet.loca = table;
        else if (tagIs("name"))
            s_tableSet.familyName = familyNameRange(bytes, table);
    }
}

TTFTables tableSet() { return s_tableSet; }

QString ttfFamilyName(std::span<const uchar> bytes)
{
    const auto numTables = readShort(bytes, 4);
    if (!numTables)
        return QString();
    readTableDirectory(*numTables, bytes);
    QString name;
    // The span points into the caller's bytes, not into the temporary set, so it stays valid
    // through the loop. Bytes 00 41 00 72 give "Ar".
    for (const uchar byte : tableSet().familyName.in(bytes)) {
        // A name stored in two-byte characters keeps its low bytes.
        if (byte != 0)
            name.append(QChar(char16_t(byte)));
    }
    return name;
}
