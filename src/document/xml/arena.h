#ifndef PARVANE_ARENA_H
#define PARVANE_ARENA_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Memory handed out in order from large blocks and given back all at once. A parsed tree is
// made of a few small records per tag: taken one by one from the heap, their bookkeeping and
// the calls themselves cost about as much as the records.
class CTArena
{
public:
    CTArena() = default;
    CTArena(const CTArena &) = delete;
    CTArena &operator=(const CTArena &) = delete;

    void *allocate(std::size_t size, std::size_t alignment)
    {
        std::size_t at = (m_used + alignment - 1) & ~(alignment - 1);
        if (m_blocks.empty() || at + size > m_capacity) {
            newBlock(size);
            at = 0;
        }
        m_used = at + size;
        return m_blocks.back().get() + at;
    }

    // Room for count objects, left unconstructed; only for trivially destructible ones.
    template<typename T>
    T *array(std::size_t count)
    {
        return static_cast<T *>(allocate(sizeof(T) * count, alignof(T)));
    }

    // Everything handed out becomes invalid; the objects in it must have been destroyed.
    void clear()
    {
        m_blocks.clear();
        m_used = 0;
        m_capacity = 0;
        m_blockSize = firstBlockSize;
    }

private:
    static constexpr std::size_t firstBlockSize = 4096;
    static constexpr std::size_t largestBlockSize = std::size_t(1) << 20;

    void newBlock(std::size_t atLeast)
    {
        if (!m_blocks.empty() && m_blockSize < largestBlockSize)
            m_blockSize *= 2;
        // operator new[] aligns for any fundamental type.
        m_capacity = std::max(m_blockSize, atLeast);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_capacity));
        m_used = 0;
    }

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_blockSize = firstBlockSize;
    std::size_t m_capacity = 0; // of the last block
    std::size_t m_used = 0; // of the last block
};

#endif
