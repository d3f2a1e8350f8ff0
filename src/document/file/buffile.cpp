/*
 * Reads and writes a named or temporary disk file through a C stream whose buffer is the memory
 * block of the base class. Both open calls end in attachStream, which ties together the stream,
 * the block, the name and the mode; close undoes this and deletes a temporary file. The stream
 * must be closed before the block is freed, and the block must be handed over again whenever the
 * stream is reopened.
 */
#include "document/file/buffile.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

// One less than the size of m_mode, which leaves room for the terminating zero when attachStream
// copies the mode.
constexpr std::size_t maxModeLength = 15;

std::unique_ptr<char[]> copyOf(const char *text)
{
    const std::size_t length = std::strlen(text);
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (copy)
        std::memcpy(copy.get(), text, length + 1);
    return copy;
}

QByteArray temporaryFolder()
{
    // TEMP goes before TMP, and an empty variable is passed over like an unset one.
    for (const char *variable : {"TEMP", "TMP"}) {
        const char *folder = std::getenv(variable);
        if (folder && *folder)
            return QByteArray(folder);
    }
    return QByteArrayLiteral("/tmp");
}

// Reopening a renamed file must not truncate what was written before the rename.
const char *reopenMode(const char *mode) { return mode[0] == 'w' ? "r+b" : mode; }

// Positions are ints in this interface, so one past INT_MAX becomes -1, the same value ftell gives
// for a failure.
int fitsInt(long value) { return value > INT_MAX ? -1 : int(value); }

} // namespace

CTBufFile::CTBufFile(int quantum) : CTMemFile(quantum) { }

// The base destructor can no longer reach this class's close, so the stream is closed here while
// its buffer still exists.
CTBufFile::~CTBufFile() { CTBufFile::close(); }

void CTBufFile::closeStream()
{
    if (!m_stream)
        return;
    std::fflush(m_stream);
    std::fclose(m_stream);
    m_stream = nullptr;
}

void CTBufFile::close()
{
    const bool hadStream = m_stream != nullptr;
    closeStream();
    // Without an open stream nothing is deleted, so the close() that follows a failed rename or a
    // remove leaves the disk alone.
    if (hadStream && m_temporary && m_name)
        std::remove(m_name.get());
    m_name.reset();
    m_temporary = 0;
    // The stream used the buffer, so it goes only after the stream is closed.
    CTMemFile::close();
}

bool CTBufFile::open(const char *name, const char *mode)
{
    if (m_stream)
        close();
    if (!name || !mode || std::strlen(mode) > maxModeLength)
        return false;
    std::FILE *stream = std::fopen(name, mode);
    if (!stream) {
        close();
        return false;
    }
    return attachStream(stream, name, mode);
}

bool CTBufFile::openTemporary()
{
    if (m_stream)
        close();
    QByteArray path = temporaryFolder();
    if (!path.endsWith('/'))
        path += '/';
    path += "tmpXXXXXX";
    // mkstemp creates the file and writes the chosen name over the X characters, so path holds the
    // real name from here on.
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        close();
        return false;
    }
    std::FILE *stream = fdopen(fd, "w+b");
    if (!stream) {
        ::close(fd);
        std::remove(path.constData());
        close();
        return false;
    }
    if (!attachStream(stream, path.constData(), "w+b")) {
        // attachStream leaves m_temporary at 0, so its own close() does not delete the new file.
        // For the same reason the flag is set only after it succeeds.
        std::remove(path.constData());
        return false;
    }
    m_temporary = 1;
    return true;
}

// Takes ownership of an open stream and gives it the buffer; on failure everything is released.
bool CTBufFile::attachStream(std::FILE *stream, const char *name, const char *mode)
{
    // Must come first: the base openTemporary ends with the virtual isOpen, which here also needs
    // a stream, and close() can release only a stream that is stored.
    m_stream = stream;
    if (!CTMemFile::openTemporary()) {
        close();
        return false;
    }
    m_name = copyOf(name);
    if (!m_name) {
        close();
        return false;
    }
    std::strcpy(m_mode, mode);
    m_temporary = 0;
    if (!giveBuffer()) {
        close();
        return false;
    }
    return true;
}

// setvbuf has to run before any other operation on the stream. The block is exactly quantum bytes
// long, and since write and flush are overridden, the base class never replaces it while the
// stream uses it.
bool CTBufFile::giveBuffer() { return std::setvbuf(m_stream, buffer(), _IOFBF, quantum()) == 0; }

int CTBufFile::seek(int offset, int whence)
{
    if (!isOpen())
        return -1;
    const int c = tell();
    const int s = size();
    if (c < 0 || s < 0)
        return -1;
    switch (whence) {
    case 1:
        // With size 100 and position 40, a relative offset of 80 is cut to 60 and the result is
        // 100; -50 becomes -40 and the result is 0.
        offset = std::clamp(offset, -c, s - c);
        break;
    case 2:
        std::fseek(m_stream, 0, SEEK_END);
        offset = std::clamp(offset, -s, 0);
        break;
    case 0:
        std::fseek(m_stream, 0, SEEK_SET);
        offset = std::clamp(offset, 0, s);
        break;
    default:
        return -1;
    }
    static constexpr int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (std::fseek(m_stream, offset, origins[whence]) != 0)
        return -1;
    return tell();
}

int CTBufFile::size()
{
    // Measures by moving the stream to its end, so the position is noted first and restored
    // afterwards.
    const int position = tell();
    if (position < 0)
        return -1;
    if (std::fseek(m_stream, 0, SEEK_END) != 0)
        return -1;
    const int end = fitsInt(std::ftell(m_stream));
    std::fseek(m_stream, position, SEEK_SET);
    return end;
}

int CTBufFile::read(void *buffer, int n)
{
    if (!isOpen() || !buffer || n <= 0)
        return 0;
    return int(std::fread(buffer, 1, n, m_stream));
}

int CTBufFile::write(const void *buffer, int n)
{
    if (!isOpen() || !buffer || n <= 0)
        return 0;
    return int(std::fwrite(buffer, 1, n, m_stream));
}

int CTBufFile::tell() { return isOpen() ? fitsInt(std::ftell(m_stream)) : -1; }

bool CTBufFile::rename(const char *newName)
{
    if (!isOpen() || !newName)
        return false;
    const int position = tell();
    closeStream();
    const bool renamed = std::rename(m_name.get(), newName) == 0;
    // The file now has a lasting name, so close() must not delete it.
    m_temporary = 0;
    m_name.reset();
    if (!renamed) {
        close();
        return false;
    }
    m_name = copyOf(newName);
    if (m_name)
        m_stream = std::fopen(m_name.get(), reopenMode(m_mode));
    // The reopened stream is a new one: it needs the buffer again and starts without the old
    // position.
    if (!m_stream || !giveBuffer() || position < 0
        || std::fseek(m_stream, position, SEEK_SET) != 0) {
        close();
        return false;
    }
    return true;
}

bool CTBufFile::remove()
{
    if (!isOpen())
        return false;
    // m_name is still needed for the deletion, so only the stream is closed first; close() then
    // frees the rest.
    closeStream();
    const bool removed = std::remove(m_name.get()) == 0;
    m_temporary = 0;
    close();
    return removed;
}

bool CTBufFile::flush() { return isOpen() && std::fflush(m_stream) == 0; }

bool CTBufFile::isOpen() const { return m_stream && buffer(); }
