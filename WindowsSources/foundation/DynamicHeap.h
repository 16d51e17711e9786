#pragma once
// Date-ordered heap of future events.
//
// A binary min-heap whose nodes are allocated one by one and linked as a
// tree, so that it grows and shrinks one node at a time and never copies in
// bulk. Positions are numbered as in an array heap (root 1, children 2p and
// 2p + 1); the elements occupy positions 1 to count.
//
// The order in which equal-dated elements leave the heap is decided by the
// sift rules alone (see Push and Replace). Every machine of a game must pop
// the same elements in the same order from the same sequence of operations,
// so these rules are part of the network contract: do not "improve" them.
//
// The heap holds pointers and never owns the elements; it owns its nodes.
//
// The element type supplies its key through CDynamicHeapKey<T>:
//   static bool Earlier(const T* a, const T* b)  -- a's date strictly earlier
// or, instead, a number that orders as the dates do:
//   static K KeyOf(const T* e)  -- a earlier than b exactly when KeyOf(a) < KeyOf(b)
// A node keeps its element's key beside it, so that a sift compares numbers
// held in the nodes rather than reaching into every element; an element's
// date therefore must not change while it is in the heap. The scheduler
// specialises the key for CGXEvent (session/Scheduler.h).

#include <concepts>
#include <cstdint>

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
struct CHeapNode {
    T* element = nullptr;
    CHeapNode* left = nullptr;
    CHeapNode* right = nullptr;
    typename CHeapKeyOf<T>::Key key{};  // the element's, moved with it
};

template <class T>
class CDynamicHeap {
public:
    using Node = CHeapNode<T>;
    using Function = void (*)(T*);
    using KeyOf = CHeapKeyOf<T>;
    using Key = typename KeyOf::Key;

    CDynamicHeap() = default;
    CDynamicHeap(const CDynamicHeap&) = delete;
    CDynamicHeap& operator=(const CDynamicHeap&) = delete;
    virtual ~CDynamicHeap() { FreeNodes(); }

    // The root's element (the earliest date), or none.
    virtual T* Peek() const { return mCount == 0 || !mRoot ? nullptr : mRoot->element; }
    virtual uint32_t GetSize() const { return mCount; }
    virtual bool IsEmpty() const { return mCount == 0; }

    // Removes and answers the element with the earliest date, or none.
    virtual T* Pop()
    {
        if (mCount == 0 || !mRoot)
            return nullptr;
        Key key{};
        T* last = TakeTail(key);
        if (!last)
            return nullptr;
        if (!mRoot)
            return last;
        T* top = mRoot->element;
        Replace(mRoot, last, key);
        return top;
    }

    // Frees every node; the elements are left alone.
    virtual void Erase() { FreeNodes(); }

    // Pre-order over the tree's shape (node, left subtree, right subtree).
    // The function must not change an element's date nor insert or remove.
    virtual void ForEach(Function function)
    {
        if (mRoot && function)
            VisitPreOrder(mRoot, function);
    }

    // ForEach over the elements whose key is no later than latest, in the
    // same order: below a later node nothing is earlier, so its whole
    // subtree is passed over.
    void ForEachUntil(Function function, Key latest)
    {
        if (mRoot && function)
            VisitPreOrderUntil(mRoot, function, latest);
    }

    void Push(T* element)
    {
        const Key key = KeyOf::Of(element);
        if (!mRoot) {
            mRoot = NewNode(element, key);
            mCount = 1;
            mLevel = 1;
            return;
        }
        ++mCount;
        if (mCount >= 2 * mLevel)
            mLevel = 2 * mLevel;

        Node* path[33];
        int depth = 0;
        Node** slot = Walk(mCount, path, depth);
        *slot = NewNode(element, key);

        // Sift up along the path. A new element rises only past strictly
        // later parents, never above an equal-dated one already present.
        // Above the first parent it does not pass, every parent is already
        // no later than its child on the path, so nothing further moves.
        Node* child = *slot;
        for (int i = depth - 1; i >= 0; --i) {
            Node* node = path[i];
            if (!KeyOf::Earlier(child->key, node->key))
                break;
            T* tmp = node->element;
            node->element = child->element;
            child->element = tmp;
            const Key k = node->key;
            node->key = child->key;
            child->key = k;
            child = node;
        }
    }

    // Removes the last leaf (position count) and answers its element; no
    // reordering. The first step of Pop and the whole of Erase.
    T* PopTail()
    {
        Key key{};
        return TakeTail(key);
    }

    uint32_t GetLevel() const { return mLevel; }

    // The element at position p (1-based), or none; for tests and tools.
    T* ElementAt(uint32_t p) const
    {
        if (p == 0 || p > mCount || !mRoot)
            return nullptr;
        uint32_t level = 1;
        while (level <= p / 2)
            level *= 2;
        const Node* node = mRoot;
        uint32_t b = level, s = level;
        while (s > 1 && node) {
            s /= 2;
            if (p >= b + s) {
                b += s;
                node = node->right;
            } else {
                node = node->left;
            }
        }
        return node ? node->element : nullptr;
    }

protected:
    Node* mRoot = nullptr;
    uint32_t mCount = 0;
    uint32_t mLevel = 0;
    Node* mSpare = nullptr;  // nodes removed and not yet used again

    // PopTail, also answering the leaf's key.
    T* TakeTail(Key& key)
    {
        if (!mRoot)
            return nullptr;
        T* element;
        if (mCount <= 1) {
            element = mRoot->element;
            key = mRoot->key;
            KeepNode(mRoot);
            mRoot = nullptr;
            mCount = 0;
            mLevel = 0;
            return element;
        }
        Node* path[33];
        int depth = 0;
        Node** slot = Walk(mCount, path, depth);
        element = (*slot)->element;
        key = (*slot)->key;
        KeepNode(*slot);
        *slot = nullptr;
        --mCount;
        if (mCount < mLevel)
            mLevel = mLevel / 2;
        return element;
    }

    // Walks from the root towards position p (level <= p < 2 * level) and
    // answers the child slot of p. path receives the nodes passed, root first.
    Node** Walk(uint32_t p, Node** path, int& depth)
    {
        Node* node = mRoot;
        uint32_t b = mLevel, s = mLevel;
        depth = 0;
        path[depth++] = node;
        for (;;) {
            s /= 2;
            Node** slot;
            if (p >= b + s) {
                b += s;
                slot = &node->right;
            } else {
                slot = &node->left;
            }
            if (s <= 1)
                return slot;
            node = *slot;
            path[depth++] = node;
        }
    }

    // Sift down from node: the left child wins ties; the element stops above
    // a child of equal or later date.
    static void Replace(Node* node, T* element, Key key)
    {
        for (;;) {
            Node* chosen = nullptr;
            if (node->left && node->right)
                chosen = KeyOf::Earlier(node->right->key, node->left->key) ? node->right : node->left;
            else if (node->left)
                chosen = node->left;
            else if (node->right)
                chosen = node->right;
            if (!chosen || !KeyOf::Earlier(chosen->key, key))
                break;
            node->element = chosen->element;
            node->key = chosen->key;
            node = chosen;
        }
        node->element = element;
        node->key = key;
    }

    static void VisitPreOrder(Node* node, Function function)
    {
        function(node->element);
        if (node->left)
            VisitPreOrder(node->left, function);
        if (node->right)
            VisitPreOrder(node->right, function);
    }

    static void VisitPreOrderUntil(Node* node, Function function, Key latest)
    {
        if (KeyOf::Earlier(latest, node->key))
            return;
        function(node->element);
        if (node->left)
            VisitPreOrderUntil(node->left, function, latest);
        if (node->right)
            VisitPreOrderUntil(node->right, function, latest);
    }

    void FreeNodes()
    {
        while (mRoot)
            PopTail();
        while (mSpare) {
            Node* next = mSpare->left;
            delete mSpare;
            mSpare = next;
        }
    }

    // A node left by a removal waits, linked by left, for the next push:
    // events come and go by the thousand a day, and taking every node from
    // the allocator and giving it back cost about as much as the sifts.
    Node* NewNode(T* element, Key key)
    {
        if (!mSpare)
            return new Node{element, nullptr, nullptr, key};
        Node* node = mSpare;
        mSpare = node->left;
        *node = Node{element, nullptr, nullptr, key};
        return node;
    }
    void KeepNode(Node* node)
    {
        node->element = nullptr;
        node->right = nullptr;
        node->left = mSpare;
        mSpare = node;
    }
};
