#pragma once
// Date-ordered heap of future events.
//
// A binary min-heap held in an array: position p at index p (root 1,
// children 2p and 2p + 1); the elements occupy positions 1 to count. The
// array keeps the room it once had, so a game's thousands of events a day
// come and go without the allocator.
//
// The order in which equal-dated elements leave the heap is decided by the
// sift rules alone (see Push and Replace). Every machine of a game must pop
// the same elements in the same order from the same sequence of operations,
// so these rules are part of the network contract: do not "improve" them.
//
// The heap holds pointers and never owns the elements.
//
// The element type supplies its key through CDynamicHeapKey<T>:
//   static bool Earlier(const T* a, const T* b)  -- a's date strictly earlier
// or, instead, a number that orders as the dates do:
//   static K KeyOf(const T* e)  -- a earlier than b exactly when KeyOf(a) < KeyOf(b)
// A position keeps its element's key in an array of keys beside the
// elements', so that a sift compares numbers held densely rather than
// reaching into every element; an element's date therefore must not change
// while it is in the heap. The scheduler specialises the key for CGXEvent
// (session/Scheduler.h).

#include <concepts>
#include <cstdint>
#include <vector>

template <class T>
struct CDynamicHeapKey {
    static bool Earlier(const T* a, const T* b) { return a->HeapEarlier(*b); }
};

// The key a node keeps: the element's number where the type has one, else
// the element itself, compared through Earlier.
template <class T>
struct CHeapKeyOf {
    using Key = const T*;
    static Key Of(const T* e) { return e; }
    static bool Earlier(Key a, Key b) { return CDynamicHeapKey<T>::Earlier(a, b); }
};

template <class T>
    requires requires(const T* e) {
        { CDynamicHeapKey<T>::KeyOf(e) } -> std::totally_ordered;
    }
struct CHeapKeyOf<T> {
    using Key = decltype(CDynamicHeapKey<T>::KeyOf(static_cast<const T*>(nullptr)));
    static Key Of(const T* e) { return CDynamicHeapKey<T>::KeyOf(e); }
    static bool Earlier(Key a, Key b) { return a < b; }
};

template <class T>
class CDynamicHeap {
public:
    using Function = void (*)(T*);
    using KeyOf = CHeapKeyOf<T>;
    using Key = typename KeyOf::Key;

    CDynamicHeap() = default;
    CDynamicHeap(const CDynamicHeap&) = delete;
    CDynamicHeap& operator=(const CDynamicHeap&) = delete;
    virtual ~CDynamicHeap() = default;

    // The root's element (the earliest date), or none.
    virtual T* Peek() const { return mCount == 0 ? nullptr : mElements[1]; }
    virtual uint32_t GetSize() const { return mCount; }
    virtual bool IsEmpty() const { return mCount == 0; }

    // Removes and answers the element with the earliest date, or none.
    virtual T* Pop()
    {
        if (mCount == 0)
            return nullptr;
        Key key{};
        T* last = TakeTail(key);
        if (mCount == 0)
            return last;
        T* top = mElements[1];
        Replace(1, last, key);
        return top;
    }

    // Empties the heap; the elements are left alone.
    virtual void Erase()
    {
        mCount = 0;
        mLevel = 0;
    }

    // Pre-order over the tree's shape (position p, then the subtree at 2p,
    // then the one at 2p + 1). The function must not change an element's
    // date nor insert or remove.
    virtual void ForEach(Function function)
    {
        if (mCount > 0 && function)
            VisitPreOrder(1, function);
    }

    // ForEach over the elements whose key is no later than latest, in the
    // same order: below a later position nothing is earlier, so its whole
    // subtree is passed over.
    void ForEachUntil(Function function, Key latest)
    {
        if (mCount > 0 && function)
            VisitPreOrderUntil(1, function, latest);
    }

    void Push(T* element)
    {
        const Key key = KeyOf::Of(element);
        ++mCount;
        if (mCount == 1)
            mLevel = 1;
        else if (mCount >= 2 * mLevel)
            mLevel = 2 * mLevel;
        if (mKeys.size() <= mCount) {
            const std::size_t room = mKeys.empty() ? 64 : 2 * mKeys.size();
            mKeys.resize(room);
            mElements.resize(room);
        }

        // Sift up. A new element rises only past strictly later parents,
        // never above an equal-dated one already present. Above the first
        // parent it does not pass, every parent is already no later than its
        // child, so nothing further moves.
        Key* const keys = mKeys.data();
        T** const elements = mElements.data();
        uint32_t p = mCount;
        while (p > 1) {
            const uint32_t parent = p / 2;
            if (!KeyOf::Earlier(key, keys[parent]))
                break;
            keys[p] = keys[parent];
            elements[p] = elements[parent];
            p = parent;
        }
        keys[p] = key;
        elements[p] = element;
    }

    // Removes the last leaf (position count) and answers its element; no
    // reordering. The first step of Pop.
    T* PopTail()
    {
        Key key{};
        return TakeTail(key);
    }

    uint32_t GetLevel() const { return mLevel; }

    // The element at position p (1-based), or none; for tests and tools.
    T* ElementAt(uint32_t p) const { return p == 0 || p > mCount ? nullptr : mElements[p]; }

protected:
    // Position p's key and element, at index p of each (index 0 unused).
    // The keys apart, so that a sift's comparisons read a dense array.
    std::vector<Key> mKeys;
    std::vector<T*> mElements;
    uint32_t mCount = 0;
    uint32_t mLevel = 0;  // the highest power of two no greater than count

    // PopTail, also answering the leaf's key.
    T* TakeTail(Key& key)
    {
        if (mCount == 0)
            return nullptr;
        key = mKeys[mCount];
        T* element = mElements[mCount];
        --mCount;
        if (mCount < mLevel)
            mLevel = mLevel / 2;
        return element;
    }

    // Sift down from position p: the left child wins ties; the element
    // stops above a child of equal or later date.
    //
    // Written on local views of the arrays: a store of a key could
    // otherwise be the count's store for all the compiler knows, and every
    // level would reload both. A parent with both children is the loop's
    // case; the one parent with a single child, the last, is taken apart.
    void Replace(uint32_t p, T* element, Key key)
    {
        Key* const keys = mKeys.data();
        T** const elements = mElements.data();
        const uint32_t count = mCount;
        uint32_t left = 2 * p;
        while (left < count) {
            // The right child only when strictly earlier: added, not branched on.
            const uint32_t chosen = left + static_cast<uint32_t>(KeyOf::Earlier(keys[left + 1], keys[left]));
            const Key chosenKey = keys[chosen];
            if (!KeyOf::Earlier(chosenKey, key))
                break;
            keys[p] = chosenKey;
            elements[p] = elements[chosen];
            p = chosen;
            left = 2 * p;
        }
        if (left == count && KeyOf::Earlier(keys[left], key)) {
            keys[p] = keys[left];
            elements[p] = elements[left];
            p = left;
        }
        keys[p] = key;
        elements[p] = element;
    }

    void VisitPreOrder(uint32_t p, Function function) const
    {
        function(mElements[p]);
        if (2 * p <= mCount)
            VisitPreOrder(2 * p, function);
        if (2 * p + 1 <= mCount)
            VisitPreOrder(2 * p + 1, function);
    }

    void VisitPreOrderUntil(uint32_t p, Function function, Key latest) const
    {
        if (KeyOf::Earlier(latest, mKeys[p]))
            return;
        function(mElements[p]);
        if (2 * p <= mCount)
            VisitPreOrderUntil(2 * p, function, latest);
        if (2 * p + 1 <= mCount)
            VisitPreOrderUntil(2 * p + 1, function, latest);
    }
};
