/*
 * Copies, assigns and compares laid-out lines through one shared tuple of field references.
 */
#include "text/model/textline.h"

#include <tuple>

namespace {

// Every field but the justification extra; writable on a writable line.
template<typename Line>
auto compared(Line &l)
{
    // A field left out here is skipped by assignment and comparison alike.
    return std::tie(l.start, l.width, l.rightRest, l.ascent, l.descent, l.x, l.y, l.tabGap,
                    l.innerBlankWidth, l.endMarkWidth);
}

} // namespace

// The extra is copied separately because the tuple omits it.
CTTextLine::CTTextLine(const CTTextLine &other) : justificationExtra(other.justificationExtra)
{
    compared(*this) = compared(other);
}

CTTextLine &CTTextLine::operator=(const CTTextLine &other)
{
    compared(*this) = compared(other);
    return *this;
}

bool CTTextLine::operator==(const CTTextLine &other) const
{
    return compared(*this) == compared(other);
}
