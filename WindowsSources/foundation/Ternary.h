// CTernary<T>: ternary search tree from case-insensitive text keys to values
// (always pointers). Keys are not stored: a key is the path of split
// characters that leads to its value.
//
// Bulk loading: Lock(), any number of Add(), Unlock(). Additions made while
// locked are queued; Unlock puts them in key order and inserts them middle
// first, then the middles of the halves and so on, so sorted input does not
// degenerate into a long chain of sideways links.
//
// The tree owns its nodes and pending records. Whether it owns the values is
// decided by how it is emptied: Erase() leaves them, DeleteAll() hands each
// one to DeleteData().
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "WindowsCompat/Stricmp.h"
#include "foundation/List.h"

namespace TernaryDetail {
// Lower-cases a byte taken as a signed char, as the C locale's tolower does
// (only A to Z change). Spelled out so the order never depends on a locale.
inline int Fold(char c)
{
    int v = static_cast<signed char>(c);
    return (v >= 'A' && v <= 'Z') ? v + ('a' - 'A') : v;
}
} // namespace TernaryDetail

template <class T>
class CTernary {
public:
    struct Node {
        T value;
        char split;
        Node* lower;
        Node* higher;
        Node* equal;
    };

    struct LockData {
        T value;
        char* key; // strdup'ed copy, released with free
        int32_t inserted;
    };

    CTernary() = default;
    CTernary(const CTernary&) = delete;
    CTernary& operator=(const CTernary&) = delete;

    virtual ~CTernary()
    {
        FreeNodes(m_root);
        m_root = nullptr;
        DropPending();
        m_count = 0;
    }

    // The value stored for key, or null. Only the tree is searched: values
    // added while locked are found after Unlock().
    virtual T Get(const char* key) { return key && *key ? Find(&m_root, key) : T{}; }

    virtual void Lock() { m_locked = 1; }

    virtual void Unlock()
    {
        m_locked = 0;
        const int n = m_pending.GetSize();
        if (n == 0)
            return;
        m_array = new LockData*[n];
        int k = 0;
        for (auto it = m_pending.Begin(); !it.IsEnd(); it = it.Next())
            m_array[k++] = *it;
        // The queue is kept in arrival order (see AddLocked); a stable sort
        // gives the key order with equal keys in the order they were added.
        std::stable_sort(m_array, m_array + n, [](const LockData* a, const LockData* b) {
            return Windows::stricmp(a->key, b->key) < 0;
        });

        int start = n / 2;
        int step = (n + 1) / 2;
        while (step > 0) {
            for (int i = start; i < n; i += step)
                InsertRecord(m_array[i]);
            start /= 2;
            step = step <= 2 ? step / 2 : (step + 1) / 2;
        }
        for (int i = 0; i < n; ++i)
            InsertRecord(m_array[i]);

        DropPending();
        delete[] m_array;
        m_array = nullptr;
    }

    virtual void Erase()
    {
        RemoveNode(m_root);
        m_root = nullptr;
        DropPending();
        m_count = 0;
    }

    // Calls fn with every stored value in case-insensitive key order, shorter
    // keys before the longer keys that extend them.
    virtual void ForEach(void (*fn)(T)) { Walk(m_root, fn); }

    // An empty or null key is ignored: no key can end at the root slot.
    virtual void Add(const char* key, T value)
    {
        if (!key || !*key)
            return;
        if (m_locked)
            AddLocked(key, value);
        else
            Insert(&m_root, key, value);
    }

    virtual void DeleteAll()
    {
        DeleteNode(m_root);
        m_root = nullptr;
        DropPending();
        m_count = 0;
    }

    virtual void RemoveNode(Node* n)
    {
        if (!n)
            return;
        RemoveNode(n->equal);
        RemoveNode(n->lower);
        RemoveNode(n->higher);
        delete n;
    }

    virtual void DeleteNode(Node* n)
    {
        if (!n)
            return;
        DeleteData(n->value);
        DeleteNode(n->equal);
        DeleteNode(n->lower);
        DeleteNode(n->higher);
        delete n;
    }

    virtual void DeleteData(T value) { delete value; }

    // Non-virtual halves of Add and the search behind Get.
    void Insert(Node** slot, const char* key, T value)
    {
        const char* p = key;
        for (;;) {
            Node* n = *slot;
            if (!n) {
                n = new Node{T{}, *p, nullptr, nullptr, nullptr};
                *slot = n;
            }
            int d = TernaryDetail::Fold(*p) - TernaryDetail::Fold(n->split);
            if (d < 0) {
                slot = &n->lower;
            } else if (d > 0) {
                slot = &n->higher;
            } else if (p[1] == '\0') {
                n->value = value; // a replaced value is not deleted
                ++m_count;
                return;
            } else {
                ++p;
                slot = &n->equal;
            }
        }
    }

    // Queues the pair. Sorting each record into place on arrival would cost
    // a walk of the queue per addition (quadratic for a table of thousands
    // of rows); Unlock sorts the queue once instead, stably, which gives the
    // same order: ascending keys, equal keys in the order they were added.
    void AddLocked(const char* key, T value)
    {
        m_pending.Append(new LockData{value, strdup(key), 0});
    }

    T Find(Node** slot, const char* key) const
    {
        const char* p = key;
        Node* n = *slot;
        while (n) {
            int d = TernaryDetail::Fold(*p) - TernaryDetail::Fold(n->split);
            if (d < 0)
                n = n->lower;
            else if (d > 0)
                n = n->higher;
            else if (p[1] == '\0')
                return n->value;
            else {
                ++p;
                n = n->equal;
            }
        }
        return T{};
    }

    bool IsLocked() const { return m_locked != 0; }
    // Insertions since the tree was last emptied (a replacement counts again).
    int GetCount() const { return m_count; }
    int GetPendingCount() const { return m_pending.GetSize(); }
    const Node* GetRoot() const { return m_root; }

private:
    void InsertRecord(LockData* rec)
    {
        if (rec->inserted)
            return;
        Insert(&m_root, rec->key, rec->value);
        rec->inserted = 1;
    }

    void DropPending()
    {
        for (auto it = m_pending.Begin(); !it.IsEnd(); it = it.Next()) {
            free((*it)->key);
            delete *it;
        }
        m_pending.RemoveAll();
    }

    void FreeNodes(Node* n)
    {
        if (!n)
            return;
        FreeNodes(n->equal);
        FreeNodes(n->lower);
        FreeNodes(n->higher);
        delete n;
    }

    static void Walk(Node* n, void (*fn)(T))
    {
        while (n) {
            Walk(n->lower, fn);
            if (n->value)
                fn(n->value);
            Walk(n->equal, fn);
            n = n->higher; // tail position: iterate instead of recursing
        }
    }

    Node* m_root = nullptr;
    int32_t m_locked = 0;
    int32_t m_count = 0;
    LockData** m_array = nullptr;
    CList<LockData*> m_pending;
};
