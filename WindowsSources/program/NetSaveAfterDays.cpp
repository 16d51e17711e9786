#include "program/NetSaveAfterDays.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Elements/Logging.h"
#include "world/Cheats.h"
#include "frontend/FrontEnd.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "program/WinMain.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "windows/GameBoxes.h"

HX_FILE_LOGGER(netSaveLog);

namespace NetSaveAfterDays {

namespace {

constexpr const char* kSavedGame = "Scenarios/save games/netsave.gxg";
constexpr int kTopSpeed = 7;

bool gStarted = false;
bool gSaved = false;
int gFirstDay = 0;
int gLoggedDay = 0;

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

// The start box's button, pressed once the box is up. Not by its key: a
// news box of the first day (a battle, a siege) may lie above it and take
// the key, and every machine's start report is needed before the host's
// clock runs.
bool gBegun = false;

void PressBegin()
{
    if (gBegun || !gpInterface)
        return;
    for (CDrawable* window : gpInterface->windows)
        if (auto* box = dynamic_cast<CStartupBox*>(window)) {
            gBegun = true;
            // What the interface does with a window whose update answers 1.
            RemoveMessageBoxWindow(box);
            delete box;
            StartTheGameFromTheStartBox();
            return;
        }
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

void FixTheFrontEndsMoment()
{
    CNewFrontEnd::SetSystemTimeSource([](Windows::SYSTEMTIME* t) {
        *t = Windows::SYSTEMTIME{};
        t->wYear = 2026;
        t->wMonth = 12;
        t->wDayOfWeek = 2;
        t->wDay = 29;
        t->wHour = 12;
        t->wMinute = 34;
        t->wSecond = 56;
        t->wMilliseconds = 789;
    });
}

void FrontEndStep()
{
    static bool installed = false;
    if (installed || !Days())
        return;
    installed = true;
    // The host takes its seed from the moment it picks the scenario; the aid
    // fixes that moment, so that every run of its test plays the same game.
    FixTheFrontEndsMoment();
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
    }
    PressBegin();
    const int days = DayNumber(gpTimer->GetDate()) - gFirstDay;
    // Each game day reached, once: a test waiting for the save tells a slow
    // machine (the days still come) from a stuck one (they stopped).
    if (days > gLoggedDay && days <= Days()) {
        gLoggedDay = days;
        const CDate& d = gpTimer->GetDate();
        std::fprintf(stderr, "netgame: day %d of %d at %d.%d.%d\n", days, Days(), d.year, d.month, d.day);
    }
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
