/*
 * Declares the in-memory file and the access a derived class has to its block. Capacity, position
 * and size are ints, so the contents can't pass INT_MAX bytes.
 */
#ifndef PARVANE_MEMFILE_H
#define PARVANE_MEMFILE_H

#include "document/file/file.h"

#include <memory>

// A growable memory buffer behind the file interface. Open while it has a buffer;
// position <= size <= capacity.
class CTMemFile : public CTFile
{
public:
    explicit CTMemFile(int quantum);
    ~CTMemFile() override;

    void reserved() override { }
    void close() override;
    int seek(int offset, int whence) override;
    int size() override { return m_size; }
    int read(void *buffer, int n) override;
    int write(const void *buffer, int n) override;
    int tell() override;
    // There is no name to change, so this fails even while open.
    bool rename(const char *) override { return false; }
    int reservedCheck() override { return 0; }
    bool remove() override;
    bool flush() override;
    bool isOpen() const override { return m_buffer != nullptr; }
    bool openTemporary() override;
    bool open(const char *name, const char *mode) override;

    int capacity() const { return m_capacity; }

protected:
    // Null while closed; a growing write or a flush replaces the block, so a pointer kept from
    // before is then invalid.
    char *buffer() const { return m_buffer.get(); }
    int quantum() const { return m_quantum; }

private:
    bool replaceBuffer(qint64 newCapacity, int keep);

    std::unique_ptr<char[]> m_buffer;
    int m_capacity = 0;
    int m_position = 0;
    int m_size = 0;
    // Set at construction to at least 1024 and kept through close, so a reopened file starts with
    // the same capacity.
    int m_quantum;
};

#endif
