// CList<T>: the game's doubly linked list with an iteration lock.
//
// While a list is locked, removing an element only marks its node, so a walk
// over the list survives removals made by the code that the walk calls;
// Unlock() then purges the marked nodes. The list owns its nodes, never the
// values: emptying or destroying a list of pointers deletes no object.
//
//   list.Lock();
//   for (auto it = list.Begin(); !it.IsEnd();) {
//       auto next = it.Next();      // read the successor first
//       Act(*it);                   // may Remove() elements of this list
//       it = next;
//   }
//   list.Unlock();                  // marked nodes are unlinked and freed
#pragma once

#include <cstdint>

#include "foundation/SizePool.h"

// Element equality used by Contains/Find/FindNext/Remove(T). Element types
// whose equality is not operator== (for example a list of province references
// compared by province id) specialise this template next to their own type.
template <class T>
struct CListEqual {
    static bool Equal(const T& a, const T& b) { return a == b; }
};

template <class T>
class CList {
public:
    struct Node {
        T value;
        Node* prev;
        Node* next;
        int32_t removed;
        static void* operator new(std::size_t size) { return sizepool::New(size); }
        static void operator delete(void* block, std::size_t size) noexcept { sizepool::Delete(block, size); }
    };

    // A position in a list: a node, or the end position (null).
    class Iterator {
    public:
        Iterator() : m_node(nullptr) {}
        explicit Iterator(Node* n) : m_node(n) {}

        bool IsEnd() const { return m_node == nullptr; }
        explicit operator bool() const { return m_node != nullptr; }
        T& Value() const { return m_node->value; }
        T& operator*() const { return m_node->value; }
        auto operator->() const { return &m_node->value; }
        Iterator Next() const { return Iterator(m_node ? m_node->next : nullptr); }
        Iterator Prev() const { return Iterator(m_node ? m_node->prev : nullptr); }
        // True while the element waits to be purged by Unlock().
        bool IsMarked() const { return m_node && m_node->removed; }
        Node* GetNode() const { return m_node; }

        bool operator==(const Iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const Iterator& o) const { return m_node != o.m_node; }

    private:
        Node* m_node;
    };

    // Range-for support. The successor is read before the body runs, so the
    // body may remove the element it was given (as ForEach allows).
    class RangeIterator {
    public:
        explicit RangeIterator(Node* n) : m_node(n), m_next(n ? n->next : nullptr) {}
        T& operator*() const { return m_node->value; }
        RangeIterator& operator++()
        {
            m_node = m_next;
            m_next = m_node ? m_node->next : nullptr;
            return *this;
        }
        bool operator!=(const RangeIterator& o) const { return m_node != o.m_node; }

    private:
        Node* m_node;
        Node* m_next;
    };

    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    virtual ~CList() { FreeChain(); }

    virtual int GetSize() const { return m_count; }
    virtual bool IsEmpty() const { return m_count == 0; }
    // Not virtual: equality is chosen per element type (CListEqual), and the
    // walk of FindNext stays a plain loop that the compiler can inline.
    bool IsEqual(T a, T b) const { return CListEqual<T>::Equal(a, b); }

    // Frees every node whatever the lock; the lock flag is left as it is.
    virtual void RemoveAll()
    {
        FreeChain();
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    virtual void Erase() { RemoveAll(); }

    virtual int Remove(Iterator it)
    {
        Node* n = it.GetNode();
        if (!n)
            return 0;
        if (m_locked) {
            n->removed = 1;
            return 1;
        }
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        delete n;
        --m_count;
        return 1;
    }

    virtual int Remove(T v) { return Remove(Find(v)); }

    virtual void ForEach(void (*fn)(T))
    {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            fn(n->value);
            n = next;
        }
    }

    virtual bool Contains(T v) const { return !Find(v).IsEnd(); }
    virtual Iterator Find(T v) const { return FindNext(Begin(), v); }

    virtual Iterator FindNext(Iterator from, T v) const
    {
        for (Node* n = from.GetNode(); n; n = n->next)
            if (IsEqual(n->value, v))
                return Iterator(n);
        return Iterator();
    }

    Iterator Append(T v)
    {
        Node* n = new Node{v, m_tail, nullptr, 0};
        if (++m_count == 1)
            m_head = n;
        else
            m_tail->next = n;
        m_tail = n;
        return Iterator(n);
    }

    Iterator Prepend(T v)
    {
        Node* n = new Node{v, nullptr, m_head, 0};
        if (++m_count == 1)
            m_tail = n;
        else
            m_head->prev = n;
        m_head = n;
        return Iterator(n);
    }

    // pos must be a node of this list. The head position (and the end
    // position of an empty list) prepends; the end position of a non-empty
    // list appends, so the new element still lands before "the end".
    Iterator InsertBefore(T v, Iterator pos)
    {
        Node* at = pos.GetNode();
        if (at == m_head)
            return Prepend(v);
        if (!at)
            return Append(v);
        Node* n = new Node{v, at->prev, at, 0};
        at->prev->next = n;
        at->prev = n;
        ++m_count;
        return Iterator(n);
    }

    void Lock() { m_locked = 1; }

    void Unlock()
    {
        m_locked = 0;
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            if (n->removed)
                Remove(Iterator(n));
            n = next;
        }
    }

    bool IsLocked() const { return m_locked != 0; }

    Iterator Begin() const { return Iterator(m_head); }
    Iterator Last() const { return Iterator(m_tail); }
    Iterator End() const { return Iterator(); }

    RangeIterator begin() const { return RangeIterator(m_head); }
    RangeIterator end() const { return RangeIterator(nullptr); }

    // Visits every value from head to tail with any callable; the successor
    // is read first, like ForEach.
    template <class F>
    void Visit(F&& fn)
    {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            fn(n->value);
            n = next;
        }
    }

private:
    void FreeChain()
    {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int32_t m_count = 0;
    int32_t m_locked = 0;
};

// A list that owns what its entries point at: emptying it with DeleteAll,
// or destroying it, deletes each.
template <class T>
class COwningList : public CList<T*> {
public:
    COwningList() = default;
    ~COwningList() override { DeleteAll(); }
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;
    void DeleteAll()
    {
        for (auto it = this->Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        this->RemoveAll();
    }
};
