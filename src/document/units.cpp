/*
 * Converts lengths between units by way of inches and looks up the names and sizes belonging to
 * stored indices. Table lookups by a caller's index go through entry(), which hands back a neutral
 * fallback when the index is out of range. Lengths for use inside the document come from
 * toPoints(), which rounds to whole points.
 */
#include "document/units.h"

#include "document/rounding.h"

namespace {

constexpr int internalPointsPerInch = 75;

// Has the factor of a point, so toPoints() with an unknown unit returns the rounded value itself:
// 10 / 75 * 75 is 10.
constexpr CTUnit unknownUnit {"", "", 75.0, 1.0};
constexpr CTPageFormat unknownFormat {"", 0, 0};

constexpr std::array<const char *, 2> orientationNames {"Portrait", "Landscape"};
constexpr std::array<const char *, 4> documentTypeNames {"", "TextDocument", "Book", "NewsPaper"};
constexpr std::array<const char *, 13> docUndoNames {
        "Set Layout",
        "Set Layout",
        "Set Arrangment",
        "Insert Section",
        "Remove Section",
        "Set Section Width",
        "Set Section Height",
        "Set Section DoubleSided",
        "Set Section Orientation",
        "Set Section Size",
        "Insert Page",
        "Remove Page",
        "Set Page Margins",
};

// Indices come from files and dialogs; one out of range must not read past a table.
template<typename Table, typename Entry>
const Entry &entry(const Table &table, int index, const Entry &fallback)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        return fallback;
    return table[index];
}

const CTUnit &unit(int index) { return entry(unitTable, index, unknownUnit); }

template<typename Table>
QString name(const Table &table, int index)
{
    // A pointer variable is needed: passing the literal itself would make Entry a character array
    // that does not match the table's entries.
    static const char *const none = "";
    return QString::fromLatin1(entry(table, index, none));
}

} // namespace

QString unitName(int u) { return QString::fromLatin1(unit(u).name); }

QString unitAbbreviation(int u) { return QString::fromLatin1(unit(u).abbreviation); }

double unitStep(int u) { return unit(u).step; }

int toPoints(int u, double value)
{
    // Unit 0 is the point, which needs no conversion, only rounding. For 10 mm the result is 10 /
    // 25 * 75 = 30.
    if (u != 0)
        value = value / unit(u).unitsPerInch * internalPointsPerInch;
    return roundHalfAwayFromZero(value);
}

double convertUnit(int from, double value, int to)
{
    // Skips the arithmetic so that the value comes back exactly as given.
    if (from == to)
        return value;
    // For example 5 cm to millimetres: 5 / 2.5 * 25 = 50.
    return value / unit(from).unitsPerInch * unit(to).unitsPerInch;
}

double fromInches(int u, double inches) { return inches * unit(u).unitsPerInch; }

double toInches(int u, double value) { return value / unit(u).unitsPerInch; }

int pointsPerInch() { return internalPointsPerInch; }

// 1189 mm gives 1189 / 25 * 75 = 3567 points.
int maxPageSize()
{
    // The long side of A0.
    return toPoints(3, pageFormatTable[5].height);
}

QString pageFormatName(int format)
{
    return QString::fromLatin1(entry(pageFormatTable, format, unknownFormat).name);
}

QSize pageFormatSize(int format)
{
    const CTPageFormat &f = entry(pageFormatTable, format, unknownFormat);
    return QSize(f.width, f.height);
}

QString orientationName(int orientation) { return name(orientationNames, orientation); }

QString documentTypeName(int type) { return name(documentTypeNames, type); }

QString docUndoName(int action) { return name(docUndoNames, action); }
