#ifndef PARVANE_BUFFILE_H
#define PARVANE_BUFFILE_H

#include "document/file/memfile.h"

#include <cstdio>
#include <memory>

// A C library stream that uses the memory file's buffer (quantum bytes) as its stream buffer.
// The stream keeps the position; the memory file's own position and size stay 0.
class CTBufFile : public CTMemFile
{
public:
    explicit CTBufFile(int quantum);
    ~CTBufFile() override;

    void close() override;
    int seek(int offset, int whence) override;
    int size() override;
    int read(void *buffer, int n) override;
    int write(const void *buffer, int n) override;
    int tell() override;
    bool rename(const char *newName) override;
    bool remove() override;
    bool flush() override;
    bool isOpen() const override;
    bool openTemporary() override;
    bool open(const char *name, const char *mode) override;

    const char *fileName() const { return m_name.get(); }
    bool isTemporary() const { return m_temporary != 0; }

private:
    bool attachStream(std::FILE *stream, const char *name, const char *mode);
    bool giveBuffer();
    void closeStream();

    std::FILE *m_stream = nullptr;
    std::unique_ptr<char[]> m_name;
    char m_mode[16] = {};
    int m_temporary = 0;
};

#endif
