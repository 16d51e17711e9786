#include "program/NetSaveAfterDays.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Elements/Logging.h"
#include "WindowsCompat/WinUser.h"
#include "events/Cheats.h"
#include "graphics/DirectDraw.h"
#include "program/WinMain.h"
#include "session/Game.h"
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

void GameStep()
{
    if (!Days() || gSaved || !gpGame || !gpGame->m_bStarted || !gpTimer || !CGXGame::IsMultiPlayer())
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
    if (CGXGame::IsHost())
        gpTimer->SetRunning(0);
    const CDate& d = gpTimer->GetDate();
    const int ok = gpGame->SaveAs(kSavedGame);
    std::fprintf(stderr, "netsave: day %d at %d.%d.%d, %s %s\n", days, d.year, d.month, d.day, kSavedGame,
                 ok == 1 ? "written" : "NOT written");
}

}  // namespace NetSaveAfterDays
