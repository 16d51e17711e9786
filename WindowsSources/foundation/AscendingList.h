// A list of ids kept in ascending order: what it holds does not depend on
// the order the ids came in, so that machines which learn the same ids in
// different orders (events of one day processed in another order) hold the
// same list, walk it alike and save it alike.
#pragma once

#include "foundation/List.h"

// Puts v before the first element greater than it; an element equal to it
// already there leaves the list as it is.
template <class T>
void InsertAscending(CList<T>& list, T v)
{
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
        if (*it == v)
            return;
        if (v < *it) {
            list.InsertBefore(v, it);
            return;
        }
    }
    list.Append(v);
}
