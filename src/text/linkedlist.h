#ifndef PARVANE_LINKEDLIST_H
#define PARVANE_LINKEDLIST_H

#include <memory>

// The lists of the text model: the nodes carry their own prev and next links, so that a
// position in the text can hold a node and step from it without the list. The list owns its
// nodes and destroys them with itself.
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
        int n = 0;
        for (const T *node = m_first; node; node = node->next)
            ++n;
        return n;
    }

    // Links the node after the last one; the list owns it from now on.
    T *append(std::unique_ptr<T> owned)
    {
        T *node = owned.release();
        node->prev = m_last;
        node->next = nullptr;
        if (m_last)
            m_last->next = node;
        else
            m_first = node;
        m_last = node;
        return node;
    }

    // One node after the other rather than each node deleting its successor: a long text must
    // not go as deep into the stack as it has paragraphs.
    void clear()
    {
        T *node = m_first;
        m_first = m_last = nullptr;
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
    T *m_first = nullptr;
    T *m_last = nullptr;
};

#endif
