#ifndef PARVANE_FREETEXT_H
#define PARVANE_FREETEXT_H

#include <QString>

// Text the user typed, kept in an attribute value. The parser cuts tags at angle brackets,
// ends a value at a double quote, drops blanks next to "=" and does not decode attribute values,
// so "&", "<", ">", the double quote, "=", control characters and characters beyond ISO 8859-1
// are written as "&#N;" and decoded by the reader. Text without them is written as it is.
QString encodeAttributeText(const QString &text);
// Decodes every character reference "&#N;" or "&#xH;" (tools that rewrite a file write the
// second), in one pass; anything else stays as it is.
QString decodeAttributeText(const QString &value);

#endif
