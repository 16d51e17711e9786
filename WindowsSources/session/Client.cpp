/*
 * Applies global events to this machine's game state and answers questions about drives and
 * memory. NotifyEventFlag sends a flag change out as an event, and CGXClient::Update stores it
 * when the event arrives. Most of the work goes through optional hooks, tested before each call,
 * so a part that is not installed is skipped.
 */
#include "session/Client.h"

#include <unistd.h>

#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/EventRouting.h"
#include "session/GameAssembly.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/Timer.h"

CGXClient* gpClient = nullptr;
CSystem* gpSystem = nullptr;

namespace {
constexpr int kEndOfGameEvent = 368;
}

CGXClient::CGXClient()
{
    CGXID id = BASIC_CLIENT;
    CIdentity::Create(id);
}

CGXClient::~CGXClient()
{
    if (gpClient == this)
        gpClient = nullptr;
    // Routing must never hand an event to a client that is gone.
    if (RoutingHooks::GetClient() == this)
        RoutingHooks::SetClient(nullptr);
}

// The stored Tordesillas flag counts only while GXFLAG_FIFTH is clear and countries 5 and 8 are
// both Catholic. With the flag at 1 and country 8 not Catholic the answer is 0, though
// m_EventFlags still holds 1.
int CGXClient::GetEventFlag(int flag) const
{
    if (flag < 0 || flag >= kFlags)
        return 0;
    if (flag != GXFLAG_TORDESILLAS)
        return m_EventFlags[flag];
    if (m_EventFlags[GXFLAG_FIFTH])
        return 0;
    for (int id : {5, 8})
        if (!gGameAssembly.CountryIsCatholic || !gGameAssembly.CountryIsCatholic(id))
            return 0;
    return m_EventFlags[GXFLAG_TORDESILLAS];
}

// Does not touch m_EventFlags itself; a flag number outside 0 to 6 is dropped in Update.
void CGXClient::NotifyEventFlag(int flag, bool value)
{
    auto* e = new CGXFlagEvent(_CGXEVT_SETEVENTFLAG_, BASIC_CLIENT);
    e->GetData()->value = value ? 1 : 0;
    e->GetData()->flag = flag;
    ProcessGlobalEvent(e);
}

int CGXClient::Update(CGXEvent* event)
{
    // The type alone decides the casts below, so a sender must pair each type with the event class
    // read here.
    switch (event->GetType()) {
    case _CGXEVT_TIMER_DATE_:
        if (gGameAssembly.DayEnds)
            gGameAssembly.DayEnds(event);
        if (gpTimer)
            gpTimer->HandleAddDays(static_cast<CGXIntEvent*>(event)->GetData()->value);
        break;
    case _CGXEVT_PING_:
        if (gGameHooks.HandlePing)
            gGameHooks.HandlePing(static_cast<CGXIntEvent*>(event)->GetData()->value);
        break;
    case _CGXEVT_SETEVENTFLAG_: {
        const CGXFlagData* d = static_cast<CGXFlagEvent*>(event)->GetData();
        if (d->flag < 0 || d->flag >= kFlags)
            break;
        // Stored as 0 or 1 before the hook runs, so the hook sees the new state: 3 becomes 1, -1
        // becomes 0.
        m_EventFlags[d->flag] = d->value > 0 ? 1 : 0;
        if (gGameAssembly.EventFlagsChanged)
            gGameAssembly.EventFlagsChanged();
        break;
    }
    case kEndOfGameEvent: {
        if (gpTimer)
            gpTimer->SetRunning(0);
        gEventScheduler.HoldDatedEvents();
        // The end box belongs to the local player; a machine without one
        // (a host that plays no country) only stops the clock.
        if (LocalPlayerExists() && gGameHooks.OpenEndBox)
            gGameHooks.OpenEndBox(LocalPlayerCountry(),
                                  static_cast<CGXCountryEvent*>(event)->GetData()->country);
        break;
    }
    case _CGXEVT_EXECUTE_EVENT_:
        if (gGameAssembly.UpdateEventServer)
            gGameAssembly.UpdateEventServer(event);
        break;
    default:
        break;
    }
    return 0;
}

// ------------------------------------------------------------- system

CSystem::~CSystem() = default;

CWindowsSystem::CWindowsSystem() { gpSystem = this; }

// Frees the drive strings with delete[], so they must come from new[]; pointers handed out by the
// letter getters end here.
CWindowsSystem::~CWindowsSystem()
{
    for (int i = 0; i < m_nHardDrives && i < 32; ++i)
        delete[] m_pHardDrives[i];
    for (int i = 0; i < m_nCDROMDrives && i < 32; ++i)
        delete[] m_pCDROMDrives[i];
    if (gpSystem == this)
        gpSystem = nullptr;
}

const char* CWindowsSystem::GetHardDriveLetter(int index)
{
    return (index >= 0 && index < m_nHardDrives && index < 32) ? m_pHardDrives[index] : nullptr;
}

const char* CWindowsSystem::GetCDROMDriveLetter(int index)
{
    return (index >= 0 && index < m_nCDROMDrives && index < 32) ? m_pCDROMDrives[index] : nullptr;
}

namespace {

// A failed sysconf gives -1 and so 0 bytes. Widening before the product keeps large sizes whole:
// 2097152 pages of 4096 bytes are 8589934592, beyond 32 bits.
uint64_t PageBytes(long pages)
{
    long size = sysconf(_SC_PAGESIZE);
    return (pages > 0 && size > 0) ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

}  // namespace

uint64_t CWindowsSystem::GetTotalPhysicalMemory() { return PageBytes(sysconf(_SC_PHYS_PAGES)); }
uint64_t CWindowsSystem::GetFreePhysicalMemory() { return PageBytes(sysconf(_SC_AVPHYS_PAGES)); }
// A fixed 128 TiB, not a measurement.
uint64_t CWindowsSystem::GetTotalVirtualMemory() { return static_cast<uint64_t>(1) << 47; }
uint64_t CWindowsSystem::GetFreeVirtualMemory() { return GetTotalVirtualMemory(); }

int CWindowsSystem::GetPercentOfMemoryInUse()
{
    uint64_t total = GetTotalPhysicalMemory();
    if (!total)
        return 0;
    // The free share is rounded down, so usage rounds up: 3000 free of 8000 gives 100 - 37 = 63.
    return static_cast<int>(100 - GetFreePhysicalMemory() * 100 / total);
}
