#ifndef PARVANE_VECTORDECODER_H
#define PARVANE_VECTORDECODER_H

#include "pictures/metafile/metafilerecord.h"

#include <QString>

class CTFile;
class CTVectorImage;

// Reads Windows metafiles record by record into a record list. Only files with the 22-byte
// placeable header are recognised. Nothing is read outside the file or outside the record
// being read: a record that lies about its size ends decoding as an unknown one does.
class CTWMFDecoder
{
public:
    enum HeaderType { NoHeader = 0, Standard = 1, Placeable = 2, Clipboard16 = 3, Clipboard32 = 4 };

    CTWMFDecoder() = default;
    virtual ~CTWMFDecoder() = default;
    CTWMFDecoder(const CTWMFDecoder &) = delete;
    CTWMFDecoder &operator=(const CTWMFDecoder &) = delete;

    // Leaves the file at offset 0.
    HeaderType headerType(CTFile *file);
    // The header entry first; false, with nothing added, for anything but a sound placeable
    // header.
    bool readHeader(CTFile *file, CTMetafileRecordList &records);
    // Appends the records and the end entry; 1 + the records between header and end entry,
    // or 0 when a record cannot be read.
    int readRecords(CTFile *file, CTMetafileRecordList &records);

    QPoint origin() const { return m_origin; }

protected:
    // The next signed word or 32-bit value of the current record; false past its end.
    virtual bool readWord(qint32 *value) = 0;
    virtual bool readDWord(quint32 *value) = 0;
    virtual bool readByte(quint8 *value) = 0;
    // The rest of the current record's parameters.
    virtual QByteArray readRest() = 0;
    // Loads the parameters of a record of that many bytes; false when the file holds fewer.
    virtual bool beginRecord(CTFile *file, qint64 size) = 0;

private:
    enum class Reader;
    static Reader readerOf(quint16 function, int *kind);
    bool readParameters(Reader reader, CTMetafileRecord &record);
    bool readRelative(qint32 *x, qint32 *y); // stored y first
    bool readWords(CTMetafileRecord &record, int count);
    bool readPoints(CTMetafileRecord &record);
    bool readFont(CTMetafileRecord &record);
    // The entries readRecords will append from the file's position on, as far as the record
    // headers tell; the file is left where it was. Reserving them up front spares a long file
    // the list's regrowth, each step of which moves every entry so far through fresh memory.
    static qsizetype entriesAhead(CTFile *file);

    QPoint m_origin;
};

// The decoder of one load or test: reads through a buffered file and keeps nothing afterwards.
class CTVectorDecoder : public CTWMFDecoder
{
public:
    // The header type of the file; NoHeader when it cannot be opened.
    static HeaderType testFile(const QString &path);
    // Decodes the file into the picture, replacing what it held; false on failure, when the
    // picture keeps the entries read so far, closed by an end entry.
    bool decodeFile(const QString &path, CTVectorImage *image);
    static void freeRecords(CTVectorImage *image);

protected:
    bool readWord(qint32 *value) override;
    bool readDWord(quint32 *value) override;
    bool readByte(quint8 *value) override;
    QByteArray readRest() override;
    bool beginRecord(CTFile *file, qint64 size) override;

private:
    QByteArray m_record;
    qsizetype m_position = 0;
};

#endif
