#ifndef PARVANE_UNITS_H
#define PARVANE_UNITS_H

#include <QSize>
#include <QString>

#include <array>

// Lengths inside a document are ints in "points" of 1/75 inch; one millimetre is exactly 3.

// A measurement unit the user sees lengths in.
struct CTUnit
{
    const char *name;
    const char *abbreviation; // suffix of length fields
    double unitsPerInch;
    double step; // spin box increment
};

// A page format, portrait, in whole millimetres.
struct CTPageFormat
{
    const char *name;
    int width;
    int height;
};

// The millimetre counts 25 to the inch so that millimetres convert to points exactly.
inline constexpr std::array<CTUnit, 5> unitTable {{
        {"point", "pt", 75.0, 1.0},
        {"pica", "pica", 6.0, 0.1},
        {"inch", "\"", 1.0, 0.01},
        {"millimeter", "mm", 25.0, 1.0},
        {"centimeter", "cm", 2.5, 0.1},
}};

// Indices are stored in files: the order is fixed, "B10" and "Ledger" included.
inline constexpr std::array<CTPageFormat, 31> pageFormatTable {{
        {"A4", 210, 297},        {"B5", 182, 257},      {"Letter", 216, 279}, {"Legal", 216, 356},
        {"Executive", 191, 254}, {"A0", 841, 1189},     {"A1", 594, 841},     {"A2", 420, 594},
        {"A3", 297, 420},        {"A5", 148, 210},      {"A6", 105, 148},     {"A7", 74, 105},
        {"A8", 52, 74},          {"A9", 37, 52},        {"B0", 1030, 1456},   {"B1", 728, 1030},
        {"B10", 32, 45},         {"B2", 515, 728},      {"B3", 364, 515},     {"B4", 257, 364},
        {"B6", 128, 182},        {"B7", 91, 128},       {"B8", 64, 91},       {"B9", 45, 64},
        {"C5E", 163, 229},       {"Comm10E", 105, 241}, {"DLE", 110, 220},    {"Folio", 210, 330},
        {"Ledger", 432, 279},    {"Tabloid", 279, 432}, {"Custom", 0, 0},
}};

constexpr int defaultUnit = 2;
constexpr int defaultPageFormat = 2;
constexpr int customPageFormat = 30;

// An index outside a table gives an empty name, the internal unit or a 0 by 0 size.
QString unitName(int unit);
QString unitAbbreviation(int unit);
double unitStep(int unit);
int toPoints(int unit, double value);
double convertUnit(int from, double value, int to);
double fromInches(int unit, double inches);
double toInches(int unit, double value);
int pointsPerInch();
int maxPageSize();

QString pageFormatName(int format);
QSize pageFormatSize(int format);
QString orientationName(int orientation);
QString documentTypeName(int type);
QString docUndoName(int action);

#endif
