#ifndef PARVANE_FILE_H
#define PARVANE_FILE_H

#include <QtGlobal>

// A small random-access file interface. Offsets and counts are ints; whence is 0 from the
// start, 1 from the current position, 2 from the end. Failure is reported by results only.
class CTFile
{
public:
    CTFile() = default;
    virtual ~CTFile() = default;
    CTFile(const CTFile &) = delete;
    CTFile &operator=(const CTFile &) = delete;

    virtual void reserved() = 0;
    virtual void close() = 0;
    virtual int seek(int offset, int whence) = 0; // the new position, -1 on failure
    virtual int size() = 0;
    virtual int read(void *buffer, int n) = 0;
    virtual int write(const void *buffer, int n) = 0;
    virtual int tell() = 0; // -1 when not open
    virtual bool rename(const char *newName) = 0;
    virtual int reservedCheck() = 0;
    virtual bool remove() = 0;
    virtual bool flush() = 0;
    virtual bool isOpen() const = 0;
    virtual bool openTemporary() = 0;
    virtual bool open(const char *name, const char *mode) = 0;

    int seekToEnd();
    int rewind();
    bool skip(int n); // seeks clamp, so this fails only when the seek does

    // In the machine's byte order.
    bool writeByte(quint8 value);
    bool write16(quint16 value);
    bool write32(quint32 value);
    bool readByte(quint8 *value);
    bool read16(quint16 *value);
    bool read32(quint32 *value);

    // In the reverse of the machine's byte order.
    bool writeSwapped16(quint16 value);
    bool writeSwapped32(quint32 value);
    bool readSwapped16(quint16 *value);
    bool readSwapped32(quint32 *value);
    int writeSwapped(const void *buffer, int n);
    int readSwapped(void *buffer, int n); // stores the k bytes read reversed; returns k

    static bool removeFile(const char *path);
    static bool renameFile(const char *oldPath, const char *newPath);
};

#endif
