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
