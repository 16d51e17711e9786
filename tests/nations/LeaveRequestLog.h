// The requests to leave an alliance (242) that a country sends while a log
// lives: which alliance, which country, with which dishonour flag, in order.
// Every other event goes on to the process hook the log found.
#pragma once

#include <vector>

#include "foundation/GXID.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"

namespace nationstest {

class LeaveRequestLog {
public:
    struct Request {
        CGXID alliance;
        int32_t country;
        int32_t flag;
        CGXID receiver;
    };

    LeaveRequestLog()
    {
        Entries().clear();
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
    }
    ~LeaveRequestLog() { SessionHooks::SetProcessHook(Previous()); }
    LeaveRequestLog(const LeaveRequestLog&) = delete;
    LeaveRequestLog& operator=(const LeaveRequestLog&) = delete;

    // The alliances the country asked to leave, in order.
    std::vector<CGXID> Of(int32_t country) const
    {
        std::vector<CGXID> out;
        for (const Request& r : Entries())
            if (r.country == country)
                out.push_back(r.alliance);
        return out;
    }
    const std::vector<Request>& All() const { return Entries(); }

private:
    static std::vector<Request>& Entries()
    {
        static std::vector<Request> list;
        return list;
    }
    static SessionHooks::ProcessHook& Previous()
    {
        static SessionHooks::ProcessHook hook = nullptr;
        return hook;
    }
    static int Note(CGXEvent* e)
    {
        if (e->GetType() == _CGXEVT_REQ_LEAVE_ALLIANCE_) {
            const CGXAllianceEventData& d = *static_cast<CGXAllianceEvent*>(e)->GetData();
            Entries().push_back({d.alliance, d.country2, d.flag != 0 ? 1 : 0, e->GetReceiver()});
            return 0;
        }
        return Previous() ? Previous()(e) : 0;
    }
};

}  // namespace nationstest
