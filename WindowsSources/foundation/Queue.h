// CQueue<T>: first in, first out, over CList<T>. The front is the list's head.
#pragma once

#include <memory>

#include "foundation/List.h"

template <class T>
class CQueue : public CList<T> {
public:
    using typename CList<T>::Iterator;

    ~CQueue() override = default;

    int GetSize() const override { return CList<T>::GetSize(); }
    bool IsEmpty() const override { return CList<T>::IsEmpty(); }
    void Erase() override { CList<T>::Erase(); }
    void ForEach(void (*fn)(T)) override { CList<T>::ForEach(fn); }

    // The front position, or the end position when the queue is empty.
    virtual Iterator Peek() const { return this->Begin(); }

    virtual Iterator Push(T v) { return this->Append(v); }

    // A copy of the front value, or null when empty. The front node is then
    // removed by the list's rule: while the queue is locked it is only
    // marked, so the same front value comes out again until Unlock().
    virtual std::unique_ptr<T> Pop()
    {
        Iterator front = this->Begin();
        if (front.IsEnd())
            return nullptr;
        auto copy = std::make_unique<T>(*front);
        this->Remove(front);
        return copy;
    }
};
