// Case-insensitive lookup of a name in a fixed table, first entry winning:
// the same answers as a walk with strcasecmp, without the walk. Only ASCII
// letters are folded, as strcasecmp does in the C locale.
#pragma once

#include <string>
#include <unordered_map>

class CNameIndex {
public:
    CNameIndex(const char* const* table, int count)
    {
        for (int i = 0; i < count; ++i)
            m_index.emplace(Fold(table[i]), i);  // an earlier entry stays
    }
    // The index of the name, or `missing`.
    int Find(const char* name, int missing = 0) const
    {
        if (!name)
            return missing;
        auto it = m_index.find(Fold(name));
        return it == m_index.end() ? missing : it->second;
    }

private:
    static std::string Fold(const char* s)
    {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    std::unordered_map<std::string, int> m_index;
};
