/*
 * Plays one unattended game for a set number of days, then asks the main window to close. The
 * front end's step fills in country, scenario and seed, deactivates the front end so that the
 * frame tick goes on to build the session, and puts the timer on a private clock. The game's step
 * moves that clock forward before the timer is polled and measures the days from the first date it
 * sees. Flags of static lifetime link the two steps: the game's step does nothing until the
 * hand-over has happened.
 */
#include "program/QuitAfterDays.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Elements/Logging.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/WinUser.h"
#include "world/Cheats.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndNetwork.h"
#include "graphics/DirectDraw.h"
#include "program/WinMain.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "session/Timer.h"

HX_FILE_LOGGER(soakLog);

namespace QuitAfterDays {

namespace {

constexpr const char* kScenario = "Scenarios/discovery";
constexpr const char* kCountry = "SPA";
constexpr uint32_t kSeed = 4711;
constexpr int kReportEvery = 90;
// Six clock ticks of 15 ms: one game day at the top speed.
constexpr uint32_t kDayOfClock = 6 * 15;

bool gHandedOver = false;
bool gStarted = false;
bool gCloseAsked = false;
int gFirstDay = 0;
int gLastReport = -1;
uint32_t gClockNow = 1000;

uint32_t Clock() { return gClockNow; }

// Only differences between two results count: a month is 30 days and a year 360, so the same date
// a year later lies 360 days on.
int DayNumber(const CDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

long ResidentKilobytes()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

void Close()
{
    // Both steps may come here again in later frames before the window is gone; the request goes
    // out once.
    if (gCloseAsked)
        return;
    gCloseAsked = true;
    Hollin::requestMainWindowClose();
}

}  // namespace

int Days()
{
    // Read once, at the first call, so a bad value is logged a single time and then counts as 0,
    // the aid being off.
    static const int days = [] {
        const char* text = std::getenv(kQuitAfterDaysVariable);
        if (!text || !*text)
            return 0;
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // Text after the number, as in "30x", leaves end short of the terminator and the value is
        // refused.
        if (*end || n < 1 || n > 1000000) {
            soakLog.error("%s=%.40s is not a number of days from 1 to 1000000: ignored", kQuitAfterDaysVariable, text);
            return 0;
        }
        return static_cast<int>(n);
    }();
    return days;
}

void FrontEndStep()
{
    if (!Days() || !gFrontEnd.m_pCurrentPage)
        return;
    if (gHandedOver) {
        // Back in the front end (the game ended before its days): done.
        Close();
        return;
    }
    // Set before the country lookup, so a failed lookup is not tried again on the next frame.
    gHandedOver = true;
    const int country = CCountryDB::TagToID(kCountry);
    if (country <= 0) {
        soakLog.error("%s: no country %s to play", kQuitAfterDaysVariable, kCountry);
        Close();
        return;
    }
    ClearCountryControl();
    gCountryControl[country] = 1;
    gFrontEndNetwork.SetLocalCountry(country);
    std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s", kScenario);
    gFrontEnd.m_nSeed = kSeed;
    gFrontEnd.m_nStackDepth = 0;
    gFrontEnd.Deactivate();
    // As fast as frames can be made, on a clock of its own.
    LifeCycle::SetTickSleep(false);
    SetTimerClock(&Clock);
}

void GameStep()
{
    if (!Days() || !gHandedOver || !gpGame || !gpGame->m_bStarted || !gpTimer)
        return;
    if (!gStarted) {
        gStarted = true;
        gFirstDay = DayNumber(gpTimer->GetDate());
        if (gpSettings) {
            gpSettings->SetWord(CSettings::kWordHintsShown, 0);
            gpSettings->SetWord(CSettings::kWordGameSpeed, 7);
        }
        // Nobody is there to answer an event window: the player's events
        // are answered as the hands-off switch answers them.
        CGXCheats::_isHandsOff = 1;
        // Begin in the start box.
        Windows::PostMessageA(MainWindowsHwnd, Windows::WM_CHAR, '\r', 0);
    }
    gClockNow += kDayOfClock;
    TimerAction(gpTimer->m_pTimer, reinterpret_cast<void*>(static_cast<intptr_t>(gpTimer->m_nTickLength)));
    const int days = DayNumber(gpTimer->GetDate()) - gFirstDay;
    // The report falls due when the 90-day block changes: after day 0, day 89 is still in block 0
    // and day 90 opens block 1. As -1 / 90 is also 0, the sign test is what lets the first report
    // through.
    if (days / kReportEvery != gLastReport / kReportEvery || gLastReport < 0) {
        gLastReport = days;
        std::fprintf(stderr, "quit-after-days: day %d rss %ld kB\n", days, ResidentKilobytes());
    }
    if (days >= Days()) {
        std::fprintf(stderr, "quit-after-days: day %d rss %ld kB, quitting\n", days, ResidentKilobytes());
        Close();
    }
}

}  // namespace QuitAfterDays
