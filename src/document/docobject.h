#ifndef PARVANE_DOCOBJECT_H
#define PARVANE_DOCOBJECT_H

#include <QObject>
#include <QString>

class CTXmlWriter;

// Base of every object stored in a document file. Each one carries an identifier from the
// current CTItemList so that stored elements can refer to each other.
class CTDocObject : public QObject
{
    Q_OBJECT
public:
    // Kind codes of the stored classes.
    enum Kind {
        KindSection = 0,
        KindPage = 1,
        KindTextBlock = 2,
        KindObjectBlock = 3,
        KindTableCell = 5,
        KindTable = 6,
        KindPictureResource = 7
    };

    explicit CTDocObject(QObject *parent = nullptr, const char *name = nullptr);
    ~CTDocObject() override;

    // Element readers replace the provisional identifier with the stored "ID".
    void setId(unsigned int id);
    unsigned int id() const { return m_id; }
    int kind() const { return m_kind; }
    QString typeName() const;

    // Writes the object as one element with its children; callers pass true.
    virtual void writeXml(CTXmlWriter &writer, bool flag) = 0;

protected:
    void setKind(int kind) { m_kind = kind; }

private:
    int m_kind = 0;
    unsigned int m_id = 0;
};

#endif
