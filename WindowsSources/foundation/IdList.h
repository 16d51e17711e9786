// CIdList: a list of small ids (province numbers) kept in the order they
// were added, that also answers "is this id in it" at once.
//
// The order matters to what walks the list (the saved game writes it as it
// stands, and the computer players visit its entries in turn), and the
// question "is this id in it" is asked of some lists many times a game day
// (is this province one of the country's national provinces): the list keeps
// a count per id beside its nodes. Every change goes through this class (an
// entry is never written through an iterator), so the counts cannot drift
// from the nodes; there is no lock, so a removal always unlinks its node.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/List.h"

class CIdList {
public:
    using Iterator = CList<int>::Iterator;

    CIdList() = default;
    CIdList(const CIdList&) = delete;
    CIdList& operator=(const CIdList&) = delete;

    Iterator Append(int id)
    {
        Count(id, 1);
        return m_list.Append(id);
    }

    // Removes the first entry equal to id; 1 when there was one.
    int Remove(int id)
    {
        if (!m_list.Remove(id))
            return 0;
        Count(id, -1);
        return 1;
    }

    void RemoveAll()
    {
        m_list.RemoveAll();
        m_counts.clear();
    }

    bool Contains(int id) const
    {
        if (id >= 0 && id < kCounted)
            return static_cast<std::size_t>(id) < m_counts.size() && m_counts[static_cast<std::size_t>(id)] != 0;
        return m_list.Contains(id);
    }

    int GetSize() const { return m_list.GetSize(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    Iterator Begin() const { return m_list.Begin(); }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }
    // The entries as a plain list, for readers such as the saved game's writer.
    const CList<int>& List() const { return m_list; }

private:
    // Ids from 0 up to this are counted; any other is looked for in the list.
    static constexpr int kCounted = 1 << 16;

    void Count(int id, int by)
    {
        if (id < 0 || id >= kCounted)
            return;
        const auto i = static_cast<std::size_t>(id);
        if (i >= m_counts.size())
            m_counts.resize(i + 1, 0);
        m_counts[i] += by;
    }

    CList<int> m_list;
    std::vector<int32_t> m_counts;
};
