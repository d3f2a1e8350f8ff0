#ifndef PARVANE_LINKEDLIST_H
#define PARVANE_LINKEDLIST_H

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The links every node of a text list carries, so that a position in the text can hold a node
// and step from it without the list. A copied node starts unlinked.
template<typename T>
struct CTListNode
{
    CTListNode() = default;
    CTListNode(const CTListNode &) { }
    CTListNode &operator=(const CTListNode &) { return *this; }

    T *prev = nullptr;
    T *next = nullptr;

private:
    template<typename>
    friend class CTLinkedList;
    // The index this node had when its list last counted, and which count that was.
    quint64 m_listStamp = 0;
    int m_listIndex = 0;
};

// The lists of the text model. The list owns its nodes and destroys them with itself. Indexes
// are counted once after a change and then answered without walking the list, so that asking
// for the index of a paragraph of a long text stays cheap while the text is typed into. The
// same holds for offsets, the sums of the lengths of the nodes before a node, in a list whose
// nodes have a length(): they are kept from one question to the next and renewed from the
// first node whose length changed, which whoever changes a length reports.
template<typename T>
class CTLinkedList
{
public:
    CTLinkedList() = default;
    CTLinkedList(const CTLinkedList &) = delete;
    CTLinkedList &operator=(const CTLinkedList &) = delete;
    ~CTLinkedList() { clear(); }

    T *first() const { return m_first; }
    T *last() const { return m_last; }
    bool isEmpty() const { return !m_first; }

    int count() const
    {
        renumber();
        return int(m_nodes.size());
    }

    // Links the node after the last one; the list owns it from now on.
    T *append(std::unique_ptr<T> owned) { return insertAfter(std::move(owned), m_last); }

    T *prepend(std::unique_ptr<T> owned) { return insertAfter(std::move(owned), nullptr); }

    // Directly after the existing node; at the front when it is null.
    T *insertAfter(std::unique_ptr<T> owned, T *existing)
    {
        T *node = owned.release();
        T *after = existing ? existing->next : m_first;
        node->prev = existing;
        node->next = after;
        link(node, node);
        return node;
    }

    // Unlinks the node and hands it to the caller.
    std::unique_ptr<T> take(T *node)
    {
        unlinkRange(node, node);
        return std::unique_ptr<T>(node);
    }

    // Unlinks and destroys the node; answers the node that now holds its place: its former
    // next, else its former previous, else null.
    T *remove(T *node)
    {
        T *place = node->next ? node->next : node->prev;
        take(node);
        return place;
    }

    // Moves first..last of the source directly after the anchor, or to the front when the
    // anchor is null. Nothing happens when either end is null.
    void moveRangeAfter(CTLinkedList &source, T *first, T *last, T *anchor)
    {
        if (!source.unlinkRange(first, last))
            return;
        first->prev = anchor;
        last->next = anchor ? anchor->next : m_first;
        link(first, last);
    }

    void moveRangeToFront(CTLinkedList &source, T *first, T *last)
    {
        moveRangeAfter(source, first, last, nullptr);
    }

    // Copies of first..last of the source at the front of this list, in their order.
    void copyRange(const T *first, const T *last)
    {
        if (!first || !last)
            return;
        T *anchor = nullptr;
        for (const T *node = first; node; node = node->next) {
            anchor = insertAfter(std::make_unique<T>(*node), anchor);
            if (node == last)
                break;
        }
    }

    // The node n steps after the given one; the last node when the list ends first.
    static T *advance(T *node, int n)
    {
        while (node && n-- > 0 && node->next)
            node = node->next;
        return node;
    }

    // From 0; -1 when the node is not in this list.
    int indexOf(const T *node) const
    {
        if (!node)
            return -1;
        renumber();
        return node->m_listStamp == m_stamp ? node->m_listIndex : -1;
    }

    // The same for a pointer kept from before a change, whose node may have been destroyed
    // since: it is looked for among the list's nodes without being read.
    int indexOfKept(const T *node) const
    {
        renumber();
        if (m_keptStamp != m_stamp) {
            m_byAddress.clear();
            for (size_t i = 0; i < m_nodes.size(); ++i)
                m_byAddress.emplace_back(m_nodes[i], int(i));
            std::sort(m_byAddress.begin(), m_byAddress.end(), byAddress);
            m_keptStamp = m_stamp;
        }
        const auto at = std::lower_bound(m_byAddress.begin(), m_byAddress.end(),
                                         std::pair<const T *, int>(node, 0), byAddress);
        return at != m_byAddress.end() && at->first == node ? at->second : -1;
    }

    // Null past the end.
    T *at(int index) const
    {
        renumber();
        return index >= 0 && size_t(index) < m_nodes.size() ? m_nodes[size_t(index)] : nullptr;
    }

    // The sum of the lengths of the nodes before the node; the sum of all of them for a node not
    // in this list.
    int offsetOf(const T *node) const
    {
        renumber();
        const int i = indexOf(node);
        const size_t k = i < 0 ? m_nodes.size() : size_t(i);
        renewOffsets(k);
        return m_offsets[k];
    }

    // The node holding the character at the offset: the first node that ends beyond it, the
    // last node when none does; its own offset goes to start. Null in an empty list.
    T *atOffset(int offset, int *start) const
    {
        renumber();
        if (m_nodes.empty())
            return nullptr;
        renewOffsets(0);
        // The last node whose offset is known.
        size_t k = std::min(m_validOffsets, m_nodes.size()) - 1;
        if (offset < m_offsets[k]) {
            // Among the sums still valid: the first node whose end lies beyond the offset.
            const auto end
                    = std::upper_bound(m_offsets.begin() + 1, m_offsets.begin() + k + 1, offset);
            k = size_t(end - m_offsets.begin()) - 1;
        } else {
            while (k + 1 < m_nodes.size() && m_offsets[k] + m_nodes[k]->length() <= offset)
                renewOffsets(++k);
        }
        if (start)
            *start = m_offsets[k];
        return m_nodes[k];
    }

    // The node's length changed: the offsets after it are renewed when next asked for.
    void lengthChanged(const T *node)
    {
        if (node && m_stamp != 0 && node->m_listStamp == m_stamp)
            m_validOffsets = std::min(m_validOffsets, size_t(node->m_listIndex) + 1);
    }

    // One node after the other rather than each node deleting its successor: a long text must
    // not go as deep into the stack as it has paragraphs.
    void clear()
    {
        T *node = m_first;
        m_first = m_last = nullptr;
        changed();
        while (node) {
            T *next = node->next;
            delete node;
            node = next;
        }
    }

    class const_iterator
    {
    public:
        explicit const_iterator(T *node) : m_node(node) { }
        T *operator*() const { return m_node; }
        const_iterator &operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_node != other.m_node; }

    private:
        T *m_node;
    };
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    // Links first..last, whose outer links already name their neighbours.
    void link(T *first, T *last)
    {
        if (first->prev)
            first->prev->next = first;
        else
            m_first = first;
        if (last->next)
            last->next->prev = last;
        else
            m_last = last;
        changed();
    }

    // Unlinks first..last, joining the nodes around them; the range keeps its inner links.
    bool unlinkRange(T *first, T *last)
    {
        if (!first || !last)
            return false;
        if (first->prev)
            first->prev->next = last->next;
        else
            m_first = last->next;
        if (last->next)
            last->next->prev = first->prev;
        else
            m_last = first->prev;
        first->prev = nullptr;
        last->next = nullptr;
        changed();
        return true;
    }

    void changed()
    {
        m_stamp = 0;
        m_nodes.clear();
        m_offsets.clear();
        m_validOffsets = 0;
    }

    // Makes the offsets up to the node at index k valid, from the first one that is not.
    void renewOffsets(size_t k) const
    {
        renumber();
        if (m_offsets.size() != m_nodes.size() + 1) {
            m_offsets.resize(m_nodes.size() + 1);
            m_validOffsets = 0;
        }
        if (m_validOffsets == 0) {
            m_offsets[0] = 0;
            m_validOffsets = 1;
        }
        for (size_t i = m_validOffsets; i <= k; ++i)
            m_offsets[i] = m_offsets[i - 1] + m_nodes[i - 1]->length();
        m_validOffsets = std::max(m_validOffsets, k + 1);
    }

    void renumber() const
    {
        if (m_stamp != 0)
            return;
        // A stamp no other count has used, so that a node counted by another list never
        // passes for one of this list.
        static quint64 lastStamp = 0;
        m_stamp = ++lastStamp;
        int i = 0;
        for (T *node = m_first; node; node = node->next) {
            node->m_listStamp = m_stamp;
            node->m_listIndex = i++;
            m_nodes.push_back(node);
        }
    }

    T *m_first = nullptr;
    T *m_last = nullptr;
    mutable quint64 m_stamp = 0;
    mutable std::vector<T *> m_nodes;
    // The nodes by address, for indexOfKept, and the stamp of the count they were sorted at.
    static bool byAddress(const std::pair<const T *, int> &a, const std::pair<const T *, int> &b)
    {
        return std::less<const T *>()(a.first, b.first);
    }
    mutable std::vector<std::pair<const T *, int>> m_byAddress;
    mutable quint64 m_keptStamp = 0;
    // m_offsets[i] is the sum of the lengths of the nodes before the node at index i, the last
    // entry that of all of them; the first m_validOffsets entries are right.
    mutable std::vector<int> m_offsets;
    mutable size_t m_validOffsets = 0;
};

#endif
