#ifndef PARVANE_XMLERRORLIST_H
#define PARVANE_XMLERRORLIST_H

#include <QStringList>

#include <array>

// Message texts, indexed by error code. Shared by the DTD model and the document parser.
inline constexpr std::array<const char *, 12> dtdErrorTexts = {
        "'Tag Does not Closed'",
        "'Command Not Found In'",
        "'Unknown Command In'",
        "'Unknown Entity Used'",
        "'Unknown Childs Type'",
        "'Untype Attribute Value (Must Be CDATA, ID, ENTITY or Multiple)'",
        "'Untype Attribute (Must Be #REQUIRED, #FIXED or #IMPLIED)'",
        "'Unknown Entity Name'",
        "'Unknown Entity Data'",
        "'Invalid Symbol In'",
        "'The Childs Identification line Have Invalid Symbol'",
        "'Unknown Entity Type'",
};

inline constexpr std::array<const char *, 8> xmlErrorTexts = {
        "'Tag Doesn't Closed'",
        "'Invalid Tag Closed'",
        "'Attribute Definition Does Not Exist In Dtd'",
        "'Invalid Child Element'",
        "'Invalid Value Of Attribute (\" Symbol Is Expecting)'",
        "'Element Definition Does Not Exist In DTD'",
        "'Required Attribute Is Missing'",
        "'Fixed Attribute Can Not Be Set'",
};

// The ready-made message lines collected while a DTD or a document is read.
class CTXmlErrorList
{
public:
    enum Kind { Dtd = 0, Xml = 1 };

    // Appends "<prefix><text>[ Line:   <line>]"; an unknown kind or code appends nothing.
    void add(int kind, int code, int line = -1);
    void clear() { m_list.clear(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const QStringList &list() const { return m_list; }

private:
    QStringList m_list;
};

#endif
