/*
 * Builds a message line from an error's kind and code by a range-checked table lookup, then stores
 * it with its position.
 */
#include "document/xml/xmlerrorlist.h"

#include "document/xml/xmltext.h"

void CTXmlErrorList::add(int kind, int code, int line)
{
    const char *text = nullptr;
    QString message;
    if (kind == Dtd && code >= 0 && code < int(dtdErrorTexts.size())) {
        text = dtdErrorTexts[code];
        message = QStringLiteral("DTD Error:  ");
    } else if (kind == Xml && code >= 0 && code < int(xmlErrorTexts.size())) {
        // Code 1, for example, gives "XML Error:  'Invalid Tag Closed'" before the position.
        text = xmlErrorTexts[code];
        message = QStringLiteral("XML Error:  ");
    } else {
        return;
    }
    message += QLatin1StringView(text);
    m_list.append(appendPosition(message, line, -1));
}
