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
// The scheduler specialises it for CGXEvent (session/Scheduler.h).

#include <cstdint>

template <class T>
struct CDynamicHeapKey {
    static bool Earlier(const T* a, const T* b) { return a->HeapEarlier(*b); }
};

template <class T>
struct CHeapNode {
    T* element = nullptr;
    CHeapNode* left = nullptr;
    CHeapNode* right = nullptr;
};

template <class T>
class CDynamicHeap {
public:
    using Node = CHeapNode<T>;
    using Function = void (*)(T*);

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
        if (mCount == 0)
            return nullptr;
        T* last = PopTail();
        if (!last)
            return nullptr;
        if (!mRoot)
            return last;
        T* top = mRoot->element;
        Replace(mRoot, last);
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

    void Push(T* element)
    {
        if (!mRoot) {
            mRoot = new Node{element, nullptr, nullptr};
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
        *slot = new Node{element, nullptr, nullptr};

        // Sift up along the path. A new element rises only past strictly
        // later parents, never above an equal-dated one already present.
        Node* child = *slot;
        for (int i = depth - 1; i >= 0; --i) {
            Node* node = path[i];
            if (CDynamicHeapKey<T>::Earlier(child->element, node->element)) {
                T* tmp = node->element;
                node->element = child->element;
                child->element = tmp;
            }
            child = node;
        }
    }

    // Removes the last leaf (position count) and answers its element; no
    // reordering. The first step of Pop and the whole of Erase.
    T* PopTail()
    {
        if (!mRoot)
            return nullptr;
        T* element;
        if (mCount <= 1) {
            element = mRoot->element;
            delete mRoot;
            mRoot = nullptr;
            mCount = 0;
            mLevel = 0;
            return element;
        }
        Node* path[33];
        int depth = 0;
        Node** slot = Walk(mCount, path, depth);
        element = (*slot)->element;
        delete *slot;
        *slot = nullptr;
        --mCount;
        if (mCount < mLevel)
            mLevel = mLevel / 2;
        return element;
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
    static void Replace(Node* node, T* element)
    {
        for (;;) {
            Node* chosen = nullptr;
            if (node->left && node->right)
                chosen = CDynamicHeapKey<T>::Earlier(node->right->element, node->left->element)
                             ? node->right
                             : node->left;
            else if (node->left)
                chosen = node->left;
            else if (node->right)
                chosen = node->right;
            if (!chosen || !CDynamicHeapKey<T>::Earlier(chosen->element, element))
                break;
            node->element = chosen->element;
            node = chosen;
        }
        node->element = element;
    }

    static void VisitPreOrder(Node* node, Function function)
    {
        function(node->element);
        if (node->left)
            VisitPreOrder(node->left, function);
        if (node->right)
            VisitPreOrder(node->right, function);
    }

    void FreeNodes()
    {
        while (mRoot)
            PopTail();
    }
};
