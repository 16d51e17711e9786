// CLBMObjectList: a list of fixed capacity over an array, for the report's
// pages, rows and lines. Appending to a full list drops the element; reading
// a place that holds no element answers the first element, or the empty
// value when the list holds none, so a reader never meets an unset slot.
// Both faults go to the debug trace.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/History.h"

template <class T>
class CLBMObjectList {
public:
    explicit CLBMObjectList(int capacity) : data(new T[capacity > 0 ? capacity : 0]()), size(capacity > 0 ? capacity : 0) {}
    CLBMObjectList(const CLBMObjectList&) = delete;
    CLBMObjectList& operator=(const CLBMObjectList&) = delete;

    // False when the list was full and the element was dropped.
    bool AddTail(const T& element)
    {
        if (count >= size) {
            mydebug("no room for addtail in oblist");
            return false;
        }
        data[count++] = element;
        return true;
    }
    const T& operator[](int index) const
    {
        if (index >= 0 && index < count)
            return data[index];
        mydebug("Array bounds violation.");
        return count > 0 ? data[0] : none;
    }
    int GetCount() const { return count; }
    int GetCapacity() const { return size; }
    bool IsEmpty() const { return count == 0; }
    void RemoveAll() { count = 0; }

    // The cursor of a walk through the list.
    int cursor = 0;

private:
    std::unique_ptr<T[]> data;
    int size = 0;
    int count = 0;
    T none{};
};
