// CStack<T>: last in, first out, over CList<T>. The top is the list's head,
// so a walk from the head visits the most recent element first.
#pragma once

#include "foundation/List.h"

template <class T>
class CStack : public CList<T> {
public:
    ~CStack() override = default;

    void Push(T v) { this->Prepend(v); }

    // The top value, removed by the list's rule; a default value (null
    // pointer, zero point) when the stack is empty.
    T Pop()
    {
        auto top = this->Begin();
        if (this->GetSize() <= 0 || top.IsEnd())
            return T{};
        T v = *top;
        this->Remove(top);
        return v;
    }
};
