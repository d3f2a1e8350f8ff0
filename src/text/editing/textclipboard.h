#ifndef PARVANE_TEXTCLIPBOARD_H
#define PARVANE_TEXTCLIPBOARD_H

#include <QString>

#include <memory>

class CTTextContainer;

// The forms text takes on its way through the clipboards: the payload of a "Text" entry on the
// shared clipboard, and plain text on the system clipboard.
namespace TextClipboard {

// The lines of the container's "TextContainer" element, each as its length, "$" and the line.
QString payload(const CTTextContainer &container);
// The container, without blocks, that a payload holds, checked against the document type
// definition. Null when the definition does not load, a length field is broken or what was
// read is no text that can be put into a chain.
std::unique_ptr<CTTextContainer> container(const QString &payload);

// The container's text as it reads, for other programs: each drop cap letter stands before its
// paragraph's other characters, where the text model keeps it apart from them.
QString plainText(const CTTextContainer &container);

// Other programs end a line with a line feed, where the text model ends a paragraph with 13;
// a carriage return before a line feed belongs to it.
QString toSystemText(const QString &modelText);
QString fromSystemText(const QString &systemText);

} // namespace TextClipboard

#endif
