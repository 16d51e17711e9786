#include "program/NetSaveAfterDays.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Elements/Logging.h"
#include "WindowsCompat/WinUser.h"
#include "events/Cheats.h"
#include "graphics/DirectDraw.h"
#include "program/WinMain.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

HX_FILE_LOGGER(netSaveLog);

namespace NetSaveAfterDays {

namespace {

constexpr const char* kSavedGame = "Scenarios/save games/netsave.gxg";
constexpr int kTopSpeed = 7;

bool gStarted = false;
bool gSaved = false;
int gFirstDay = 0;

int DayNumber(const CDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

}  // namespace

int Days()
{
    static const int days = [] {
        const char* text = std::getenv(kNetSaveAfterDaysVariable);
        if (!text || !*text)
            return 0;
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (*end || n < 1 || n > 100000) {
            netSaveLog.error("%s=%.40s is not a number of days from 1 to 100000: ignored", kNetSaveAfterDaysVariable,
                             text);
            return 0;
        }
        return static_cast<int>(n);
    }();
    return days;
}

// Whether the scheduler still holds work that is due at this machine's date
// (an event posted for now, or one scheduled for a date reached): a month's
// work runs over several frames, and a save between two of them would catch
// some countries with their month done and others without.
bool WorkDue()
{
    if (!gEventScheduler.IsQueueEmpty())
        return true;
    const CGXEvent* next = gEventScheduler.PeekHeap();
    return next && gpTimer->GetDate() >= next->GetDate();
}

void GameStep()
{
    if (!Days() || !gpGame || !gpGame->m_bStarted || !gpTimer || !CGXGame::IsMultiPlayer())
        return;
    if (!gStarted) {
        gStarted = true;
        gFirstDay = DayNumber(gpTimer->GetDate());
        CGXCheats::_isHandsOff = 1;
        if (gpSettings)
            gpSettings->SetWord(CSettings::kWordGameSpeed, kTopSpeed);
        Windows::PostMessageA(MainWindowsHwnd, Windows::WM_CHAR, '\r', 0);
    }
    const int days = DayNumber(gpTimer->GetDate()) - gFirstDay;
    if (days < Days())
        return;
    // The host's clock stays stopped from here on, also after its save
    // (whatever restarts a clock, a closed window or the end of a lag): the
    // joiners save at this date too.
    if (CGXGame::IsHost())
        gpTimer->SetRunning(0);
    if (gSaved || WorkDue())
        return;
    // A joining machine saves once the host has (its test says so by the
    // file named in VT2_NET_SAVE_GO): the host's last events are sent by then.
    if (!CGXGame::IsHost()) {
        const char* go = std::getenv("VT2_NET_SAVE_GO");
        if (go && *go) {
            FILE* f = std::fopen(go, "rb");
            if (!f)
                return;
            std::fclose(f);
        }
    }
    gSaved = true;
    const CDate& d = gpTimer->GetDate();
    const int ok = gpGame->SaveAs(kSavedGame);
    std::fprintf(stderr, "netsave: day %d at %d.%d.%d, %s %s\n", days, d.year, d.month, d.day, kSavedGame,
                 ok == 1 ? "written" : "NOT written");
}

}  // namespace NetSaveAfterDays
