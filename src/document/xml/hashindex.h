#ifndef PARVANE_HASHINDEX_H
#define PARVANE_HASHINDEX_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Finds records by a hash of their key, with the caller's comparison: the parser looks names,
// values and attribute lists up by characters that are not strings yet. The records belong to
// the caller and must not move while they are indexed.
template<typename Record>
class CTHashIndex
{
public:
    template<typename Matches>
    Record *find(std::size_t hash, Matches &&matches) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (!slot.record)
                return nullptr;
            if (slot.hash == hash && matches(*slot.record))
                return slot.record;
        }
    }

    void insert(std::size_t hash, Record *record)
    {
        if ((m_count + 1) * 2 > m_slots.size()) {
            std::vector<Slot> old(std::max<std::size_t>(64, m_slots.size() * 2));
            old.swap(m_slots);
            for (const Slot &slot : old) {
                if (slot.record)
                    place(slot);
            }
        }
        place({hash, record});
        ++m_count;
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

private:
    struct Slot
    {
        std::size_t hash = 0;
        Record *record = nullptr;
    };

    void place(const Slot &slot)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].record)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    std::vector<Slot> m_slots; // a power of two, at most half full
    std::size_t m_count = 0;
};

// Remembers the records used last, by a hash of their key: a few for each hash, the one least
// lately used making room for a new one. Repeated keys are found at the cost of a small table
// that stays in the cache, however many keys come only once.
template<typename Record, std::size_t Sets = 512, std::size_t Ways = 4>
class CTRecentSet
{
    static_assert((Sets & (Sets - 1)) == 0, "a power of two");

public:
    template<typename Matches>
    const Record *find(std::size_t hash, Matches &&matches)
    {
        if (m_entries.empty())
            return nullptr;
        Entry *set = setOf(hash);
        for (std::size_t way = 0; way < Ways; ++way) {
            if (set[way].used && set[way].hash == hash && matches(set[way].record)) {
                std::rotate(set, set + way, set + way + 1);
                return &set[0].record;
            }
        }
        return nullptr;
    }

    void insert(std::size_t hash, const Record &record)
    {
        if (m_entries.empty())
            m_entries.resize(Sets * Ways);
        Entry *set = setOf(hash);
        std::move_backward(set, set + Ways - 1, set + Ways);
        set[0] = {hash, true, record};
    }

    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        std::size_t hash = 0;
        bool used = false;
        Record record {};
    };
    // The high bits of a multiplicative hash: any bits of the key's hash decide the set.
    Entry *setOf(std::size_t hash)
    {
        const auto mixed = std::uint64_t(hash) * 0x9e3779b97f4a7c15u;
        return &m_entries[std::size_t(mixed >> (64 - setBits)) * Ways];
    }

    static constexpr int setBits = std::countr_zero(Sets);
    std::vector<Entry> m_entries; // Ways to a set, the one used last first
};

#endif
