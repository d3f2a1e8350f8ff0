/*
 * Builds the helpers of the file interface on the virtual seek, read and write, so they work alike
 * for memory and disk files. The fixed-size calls succeed only when every byte was moved; after a
 * short transfer they return false, but the position may already have advanced.
 */
#include "document/file/file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

int CTFile::seekToEnd() { return seek(0, 2); }

int CTFile::rewind() { return seek(0, 0); }

// With 3 bytes left, skip(10) on a clamping file moves 3 and still returns true.
bool CTFile::skip(int n) { return seek(n, 1) >= 0; }

bool CTFile::writeByte(quint8 value) { return write(&value, 1) == 1; }

bool CTFile::write16(quint16 value) { return write(&value, 2) == 2; }

bool CTFile::write32(quint32 value) { return write(&value, 4) == 4; }

bool CTFile::readByte(quint8 *value) { return read(value, 1) == 1; }

bool CTFile::read16(quint16 *value) { return read(value, 2) == 2; }

bool CTFile::read32(quint32 *value) { return read(value, 4) == 4; }

bool CTFile::writeSwapped16(quint16 value) { return writeSwapped(&value, 2) == 2; }

bool CTFile::writeSwapped32(quint32 value) { return writeSwapped(&value, 4) == 4; }

bool CTFile::readSwapped16(quint16 *value) { return readSwapped(value, 2) == 2; }

bool CTFile::readSwapped32(quint32 *value) { return readSwapped(value, 4) == 4; }

int CTFile::writeSwapped(const void *buffer, int n)
{
    if (!isOpen() || !buffer || n <= 0)
        return 0;
    // Reverses a copy, so the caller's bytes stay unchanged. On a little-endian machine 0x12345678
    // lies in memory as 78 56 34 12 and is written as 12 34 56 78.
    std::unique_ptr<char[]> reversed(new (std::nothrow) char[n]);
    if (!reversed)
        return 0;
    std::reverse_copy(static_cast<const char *>(buffer), static_cast<const char *>(buffer) + n,
                      reversed.get());
    return write(reversed.get(), n);
}

int CTFile::readSwapped(void *buffer, int n)
{
    if (!isOpen() || !buffer || n <= 0)
        return 0;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[n]);
    if (!bytes)
        return 0;
    const int k = read(bytes.get(), n);
    // After a short read only the k bytes received are reversed, into the front of the buffer;
    // with none, the buffer is untouched.
    if (k > 0)
        std::reverse_copy(bytes.get(), bytes.get() + k, static_cast<char *>(buffer));
    return k;
}

bool CTFile::removeFile(const char *path) { return path && std::remove(path) == 0; }

bool CTFile::renameFile(const char *oldPath, const char *newPath)
{
    return oldPath && newPath && std::rename(oldPath, newPath) == 0;
}
