// CHeap<T, Priority>: binary heap over a flat array used from index 1; the
// order is decided by Priority(a, b), true when a must come out before b.
// Without a Priority the heap asks its virtual HasPriority(a, b), which puts
// the greater value first unless a derived heap decides otherwise; with one,
// every comparison is the comparator's own, called directly, so that it
// inlines into the loops (the path finder's min-heap of estimated costs).
// Only strict priority moves an element. The heap holds copies of T and
// deletes nothing.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/Fatal.h"

// The order of a heap without a comparator: the virtual HasPriority.
template <class T, class Priority>
class CHeapOrder {
protected:
    bool Before(const T& a, const T& b) const { return Priority{}(a, b); }
};

template <class T>
class CHeapOrder<T, void> {
public:
    virtual ~CHeapOrder() = default;
    virtual bool HasPriority(T a, T b) { return b < a; }

protected:
    bool Before(const T& a, const T& b) { return HasPriority(a, b); }
};

template <class T, class Priority = void>
class CHeap : public CHeapOrder<T, Priority> {
public:
    explicit CHeap(int32_t capacity)
        : m_array(new T[(capacity > 0 ? capacity : 0) + 1]()), m_count(0), m_capacity(capacity > 0 ? capacity : 0)
    {
    }

    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;

    virtual ~CHeap() { delete[] m_array; }

    // A push beyond the capacity would write past the array: it is a fatal
    // error instead.
    void Push(T x)
    {
        if (m_count >= m_capacity)
            _AssertRelease("CHeap::Push: heap full (capacity %d)", static_cast<int>(m_capacity));
        int32_t i = ++m_count;
        while (i > 1 && this->Before(x, m_array[i / 2])) {
            m_array[i] = m_array[i / 2];
            i /= 2;
        }
        m_array[i] = x;
    }

    // Removes and returns the top element; popping an empty heap is a fatal
    // error.
    T Pop()
    {
        if (m_count <= 0)
            _AssertRelease("CHeap::Pop: heap empty");
        T top = m_array[1];
        T last = m_array[m_count];
        const int32_t n = --m_count;
        if (n / 2 == 0) {
            m_array[1] = last;
            return top;
        }
        int32_t i = 1;
        for (;;) {
            int32_t j = 2 * i;
            if (j + 1 <= n && this->Before(m_array[j + 1], m_array[j]))
                ++j;
            if (this->Before(last, m_array[j])) {
                m_array[i] = last;
                return top;
            }
            m_array[i] = m_array[j];
            if (j > n / 2) {
                m_array[j] = last;
                return top;
            }
            i = j;
        }
    }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    // The owner empties the heap after every search.
    void Clear() { m_count = 0; }
    const T& Top() const { return m_array[1]; }

protected:
    T* m_array;
    int32_t m_count;
    int32_t m_capacity;
};

// CIdHeap: ids 0..capacity-1, each with a key, in a binary heap that puts
// the lower key first, with exactly the moves of a CHeap<int32_t, Priority>
// whose Priority compares the ids' keys as they are now: the same pops for
// every sequence of pushes, pops and key changes, also when a key falls
// while its id is in the heap and the id keeps its place (the path finder's
// open set relies on that order). It is built for speed, since a search
// spends most of its time here:
// - each entry carries its key and the heap knows each id's place, so that
//   a comparison reads one entry instead of an id and then its key, and a
//   key is changed where its entry stands;
// - a key is kept as an unsigned number that orders as the float does
//   (keys are never NaN; -0 counts as 0), and every slot past the last
//   entry holds a key above them all, so that the way down from the top
//   needs no test for missing children and chooses the child to follow
//   without a branch (which child holds the lower key cannot be foreseen).
class CIdHeap {
public:
    explicit CIdHeap(int32_t capacity)
        : m_capacity(capacity > 0 ? capacity : 0),
          m_array(new Entry[2 * static_cast<size_t>(m_capacity) + 2]),
          m_place(new int32_t[m_capacity]())
    {
        for (size_t i = 0; i < 2 * static_cast<size_t>(m_capacity) + 2; ++i)
            m_array[i] = kPastTheEnd;
    }

    CIdHeap(const CIdHeap&) = delete;
    CIdHeap& operator=(const CIdHeap&) = delete;

    ~CIdHeap()
    {
        delete[] m_place;
        delete[] m_array;
    }

    // An id outside 0..capacity-1 or a push beyond the capacity is a fatal
    // error. The heap does not check that the id is not in it already.
    void Push(int32_t id, float key)
    {
        if (m_count >= m_capacity || static_cast<uint32_t>(id) >= static_cast<uint32_t>(m_capacity))
            _AssertRelease("CIdHeap::Push: id %d into a heap of %d of capacity %d", static_cast<int>(id),
                           static_cast<int>(m_count), static_cast<int>(m_capacity));
        const uint32_t order = Order(key);
        Entry* const a = m_array;
        intptr_t i = ++m_count;
        while (i > 1 && order < a[i / 2].order) {
            a[i] = a[i / 2];
            m_place[a[i].id] = static_cast<int32_t>(i);
            i /= 2;
        }
        a[i] = {order, id};
        m_place[id] = static_cast<int32_t>(i);
    }

    // The key of an id in the heap changes; its entry stays where it is.
    void SetKey(int32_t id, float key) { m_array[m_place[id]].order = Order(key); }

    // Removes and returns the id on top; popping an empty heap is a fatal
    // error.
    int32_t Pop()
    {
        if (m_count <= 0)
            _AssertRelease("CIdHeap::Pop: heap empty");
        Entry* const a = m_array;
        const int32_t top = a[1].id;
        const Entry last = a[m_count];
        a[m_count] = kPastTheEnd;
        --m_count;
        // Down the lower children while the last entry is not below them;
        // a leaf's children are past the end, and so above it.
        intptr_t i = 1;
        for (;;) {
            const intptr_t j = 2 * i;
            const uint32_t left = a[j].order, right = a[j + 1].order;
            if (last.order < (right < left ? right : left))
                break;
            const intptr_t lower = j + (right < left);
            a[i] = a[lower];
            m_place[a[i].id] = static_cast<int32_t>(i);
            i = lower;
        }
        if (m_count > 0) {
            a[i] = last;
            m_place[last.id] = static_cast<int32_t>(i);
        }
        return top;
    }

    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    void Clear()
    {
        for (int32_t i = 1; i <= m_count; ++i)
            m_array[i] = kPastTheEnd;
        m_count = 0;
    }
    int32_t Top() const { return m_array[1].id; }

private:
    struct Entry {
        uint32_t order;
        int32_t id;
    };
    static constexpr Entry kPastTheEnd{0xFFFFFFFFu, 0};

    static uint32_t Order(float key)
    {
        key += 0.0f;  // -0 becomes 0
        uint32_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    }

    int32_t m_capacity;
    Entry* m_array;    // slots 1..count; 2 * capacity + 2 slots in all
    int32_t* m_place;  // the slot of each id in the heap
    int32_t m_count = 0;
};
