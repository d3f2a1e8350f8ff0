#ifndef PARVANE_FUZZ_BYTEREADER_H
#define PARVANE_FUZZ_BYTEREADER_H

#include <cstddef>
#include <cstdint>

// The fuzzer's input read from the front; past its end every read answers 0, so that any input
// decodes into some sequence.
class ByteReader
{
public:
    ByteReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // The next byte, left to be read.
    uint8_t peek() const { return m_pos < m_size ? m_data[m_pos] : 0; }
    // A value in 0 .. count - 1.
    int below(int count) { return count > 0 ? int(byte() % unsigned(count)) : 0; }
    // A value in low .. high.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool flag() { return byte() & 1; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

#endif
