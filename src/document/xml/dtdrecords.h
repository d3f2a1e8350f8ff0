#ifndef PARVANE_DTDRECORDS_H
#define PARVANE_DTDRECORDS_H

#include <QString>

#include <memory>
#include <vector>

// One token of a content model. A "(" token carries its group's connector in kind and the
// group's occurrence indicator; a name carries its own indicator, or Once.
struct CTChildItemToken
{
    enum Kind { Choice = 0, Sequence = 1, NoConnector = 2 };
    enum Occurrence { Optional = 0, OneOrMore = 1, ZeroOrMore = 2, Once = 3 };

    int kind = NoConnector;
    QString text;
    int occurrence = Once;
};

struct CTDtdElement
{
    enum ContentKind { Empty = 0, Any = 1, ContentModel = 2 };

    QString name;
    int contentKind = Empty;
    std::vector<CTChildItemToken> tokens; // only for ContentModel
};

struct CTDtdAttr
{
    enum Type { CData = 0, Id = 1, Entity = 2, Enumeration = 3 };
    enum DefaultKind { Required = 0, Fixed = 1, Implied = 2 };

    QString name;
    int type = CData;
    int defaultKind = Implied;
    QString enumeration; // the parenthesised list as written
    QString defaultValue; // without its quotes
};

struct CTDtdAtlist
{
    QString elementName;
    std::vector<CTDtdAttr> attributes;
};

struct CTDtdEntity
{
    enum Kind { Parameter = 0, General = 1 };
    enum External { None = 0, System = 1, Public = 2 };

    int kind = General;
    int external = None;
    QString name;
    QString value; // without its quotes
};

struct CTDtdNotation
{
    enum Kind { Public = 0, System = 1 };

    int kind = System;
    QString name;
    QString identifier; // as written
};

#endif
