// The revolt checks that run while a log lives: which country, with which
// extra, in order. Handlers ask for these checks after a shock; the log
// shows that they asked, and only on the host.
#pragma once

#include <vector>

#include "nations/Country.h"

namespace nationstest {

class RevoltCheckLog {
public:
    RevoltCheckLog()
    {
        Entries().clear();
        CGXCountry::s_revoltCheckListener = &Note;
    }
    ~RevoltCheckLog() { CGXCountry::s_revoltCheckListener = nullptr; }
    RevoltCheckLog(const RevoltCheckLog&) = delete;
    RevoltCheckLog& operator=(const RevoltCheckLog&) = delete;

    // The extras of the checks the country ran, in order.
    std::vector<int> Of(CGXCountryID slot) const
    {
        std::vector<int> out;
        for (const Entry& e : Entries())
            if (e.slot == slot)
                out.push_back(e.extra);
        return out;
    }
    int Count(CGXCountryID slot) const { return static_cast<int>(Of(slot).size()); }
    void Clear() { Entries().clear(); }

private:
    struct Entry {
        CGXCountryID slot;
        int extra;
    };
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> list;
        return list;
    }
    static void Note(const CGXCountry& c, int extra) { Entries().push_back({c.GetCountryID(), extra}); }
};

}  // namespace nationstest
