#include "session/Date.h"

#include "session/SessionHooks.h"

namespace {

// Wrapping signed 32-bit arithmetic, as the calendar has always computed it.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

// The tick conversions need the running game's start date and clock rate, so
// they live with the session rather than with the date's value code.

int32_t CDate::ConvertToTicks() const
{
    const CDate start = SessionHooks::GetScenarioStartDate();
    return Wrap(static_cast<int64_t>(Wrap(static_cast<int64_t>(GetDayOrdinal()) - start.GetDayOrdinal())) *
                SessionHooks::GetTicksPerGameDay());
}

void CDate::ConvertFromTicks(int32_t ticks)
{
    const CDate start = SessionHooks::GetScenarioStartDate();
    const int32_t perDay = SessionHooks::GetTicksPerGameDay();
    // Without a running clock there is no tick rate; the start date is the
    // only date the ticks can stand for.
    const int32_t days = perDay > 0 ? ticks / perDay : 0;
    ConvertFromDays(Wrap(static_cast<int64_t>(days) + start.GetDayOrdinal()));
}
