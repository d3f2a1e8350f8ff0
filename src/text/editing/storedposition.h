#ifndef PARVANE_STOREDPOSITION_H
#define PARVANE_STOREDPOSITION_H

#include "text/model/textposition.h"

// A position kept by an undo record. The runs and words it pointed to may have been rebuilt
// since, so it is found again by its character offset in the text, which survives that.
class CTStoredPosition
{
public:
    void store(const CTTextPosition &position);
    // The position in today's text; without a block or paragraph nothing is found.
    CTTextPosition found() const;
    bool isSet() const { return m_set; }

private:
    CTTextPosition m_position;
    int m_offset = 0;
    bool m_set = false;
};

#endif
