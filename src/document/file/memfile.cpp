/*
 * Keeps a file's contents in one heap block that grows on write and shrinks on flush. Seeks clamp
 * the position to the range 0 to m_size, so reads stay within written data and writes leave no
 * gap. An open call discards the earlier contents and starts with an empty block of one quantum.
 */
#include "document/file/memfile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {
constexpr int minimumQuantum = 1024;
}

CTMemFile::CTMemFile(int quantum) : m_quantum(std::max(quantum, minimumQuantum)) { }

CTMemFile::~CTMemFile() { CTMemFile::close(); }

void CTMemFile::close()
{
    m_buffer.reset();
    m_capacity = 0;
    m_position = 0;
    m_size = 0;
}

int CTMemFile::seek(int offset, int whence)
{
    if (!isOpen())
        return -1;
    switch (whence) {
    case 0:
        m_position = std::clamp(offset, 0, m_size);
        break;
    case 1:
        // Clamping the step before adding it keeps the sum from overflowing.
        m_position += std::clamp(offset, -m_position, m_size - m_position);
        break;
    case 2:
        m_position = m_size + std::clamp(offset, -m_size, 0);
        break;
    default:
        return -1;
    }
    return m_position;
}

int CTMemFile::read(void *buffer, int n)
{
    if (!buffer || n <= 0 || !isOpen())
        return 0;
    const int count = std::min(n, m_size - m_position);
    std::memcpy(buffer, m_buffer.get() + m_position, count);
    m_position += count;
    return count;
}

int CTMemFile::write(const void *buffer, int n)
{
    if (!buffer || n <= 0 || !isOpen())
        return 0;
    // 64-bit, so that a large write cannot overflow the growth arithmetic.
    const qint64 needed = qint64(m_position) + n;
    if (needed > m_capacity) {
        // The result is a multiple of the quantum and larger than needed: with a quantum of 1024,
        // needing 1500 gives 2524 / 1023 = 2, so 2048 bytes.
        const qint64 grown = (needed + m_quantum) / (m_quantum - 1) * m_quantum;
        // If the rounded size can't be had, the exact size is tried; if that fails too, the old
        // block stays and only what fits is written.
        if (!replaceBuffer(grown, m_size))
            replaceBuffer(needed, m_size);
    }
    const int count = std::min(n, m_capacity - m_position);
    std::memcpy(m_buffer.get() + m_position, buffer, count);
    m_position += count;
    m_size = std::max(m_size, m_position);
    return count;
}

int CTMemFile::tell() { return isOpen() ? m_position : -1; }

bool CTMemFile::remove()
{
    if (!isOpen())
        return false;
    close();
    return true;
}

bool CTMemFile::flush()
{
    if (!isOpen())
        return false;
    // An empty file gives up its block and so counts as closed; it must be opened again before
    // further use.
    if (m_size == 0) {
        close();
        return true;
    }
    return replaceBuffer(m_size, m_size);
}

bool CTMemFile::openTemporary()
{
    CTMemFile::close();
    m_buffer.reset(new (std::nothrow) char[m_quantum]);
    if (m_buffer)
        m_capacity = m_quantum;
    // isOpen is virtual, so a derived class can add its own condition to this result.
    return isOpen();
}

bool CTMemFile::open(const char *, const char *) { return CTMemFile::openTemporary(); }

// Moves the first keep bytes into a new buffer of newCapacity bytes; on failure nothing changes.
bool CTMemFile::replaceBuffer(qint64 newCapacity, int keep)
{
    if (newCapacity > INT_MAX)
        return false;
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[newCapacity]);
    if (!fresh)
        return false;
    std::memcpy(fresh.get(), m_buffer.get(), keep);
    m_buffer = std::move(fresh);
    m_capacity = int(newCapacity);
    return true;
}
