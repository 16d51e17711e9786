/*
 * Runs the hint overlays through one list that is itself a drawable. CPlayerInfoList enters the
 * display list when constructed, passes events and draws on to its overlays, and deletes those
 * that have ended. Overlays enter through AddToPlayerInfo, which takes ownership whether or not a
 * list exists. Dates, game ticks and animation ticks are separate clocks, and the countdown
 * follows the last.
 */
#include "sprites/PlayerInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "session/Game.h"
#include "session/Timer.h"
#include "sprites/DisplayList.h"

CPlayerInfoList* gpPlayerInfo = nullptr;
int32_t CPlayerInfoTimer::_AnimTicks = 0;

namespace {

int32_t GameTicksNow() { return gpTimer ? static_cast<int32_t>(gpTimer->m_nGameTicks) : 0; }

}  // namespace

// ---- the base

CPlayerInfo::CPlayerInfo(CDate duration)
{
    if (duration.day == 0)
        expiry = CGXGame::GetCurrentDate() + duration;
    else
        expiry = kNoDateLimit;
}

void CPlayerInfo::SetTimer(int seconds)
{
    // Three seconds end 210 game ticks from now. Clearing dateMode is what lets TickReached answer
    // true; DatePassed does not look at it.
    endTick = GameTicksNow() + seconds * kPlayerInfoTicksPerSecond;
    dateMode = 0;
}

// The comparison is strict, so the expiry date itself has not yet passed.
bool CPlayerInfo::DatePassed() const { return CGXGame::GetCurrentDate() > expiry; }

bool CPlayerInfo::TickReached() const { return dateMode == 0 && endTick <= GameTicksNow(); }

// ---- the list

CPlayerInfoList::CPlayerInfoList()
{
    if (gpDisplayList)
        gpDisplayList->Add(static_cast<CDrawable*>(this), kPriority, kDrawType);
}

CPlayerInfoList::~CPlayerInfoList()
{
    // Leaving the display list comes first, so that it holds no entry for a list that is being
    // torn down.
    if (gpDisplayList)
        gpDisplayList->RemoveThis(static_cast<CDrawable*>(this));
    Clear();
}

void CPlayerInfoList::Clear()
{
    // The overlays are the list's; marked nodes were deleted already.
    std::vector<CPlayerInfo*> owned;
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (!it.IsMarked())
            owned.push_back(*it);
    // The nodes go before the overlays, so an overlay's destructor that reaches back into the list
    // meets no pointer to a deleted one.
    RemoveAll();
    for (CPlayerInfo* info : owned)
        delete info;
}

void CPlayerInfoList::Init()
{
    delete gpPlayerInfo;
    gpPlayerInfo = new CPlayerInfoList;
}

void CPlayerInfoList::Kill()
{
    // The global is cleared before the delete, so an overlay offered to AddToPlayerInfo during the
    // teardown is deleted instead of joining a dying list.
    CPlayerInfoList* list = gpPlayerInfo;
    gpPlayerInfo = nullptr;
    delete list;
}

void CPlayerInfoList::Add(CPlayerInfo* info)
{
    if (info)
        Append(info);
}

int CPlayerInfoList::Update(CGXEvent* event)
{
    // An overlay may add others while it updates (they are appended and
    // visited in this walk); under the lock an ended overlay's node is only
    // marked, so the walk never steps on a freed node.
    const bool nested = IsLocked();
    Lock();
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        CPlayerInfo* info = *it;
        if (!info || it.IsMarked())
            continue;
        // The kill flag counts only while the overlay is held; otherwise the answer of its own
        // Update decides.
        const bool ended = info->held ? info->kill != 0 : info->Update(event) == 1;
        if (ended) {
            Remove(it);
            delete info;
        }
    }
    if (!nested)
        Unlock();
    // An answer of 1 would make the display list delete this list while gpPlayerInfo still points
    // at it.
    return 0;
}

int CPlayerInfoList::Draw(CGXDrawType type)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (*it && !it.IsMarked())
            (*it)->Draw(type);
    return 0;
}

CPlayerInfo* AddToPlayerInfo(CPlayerInfo* info)
{
    // The overlay may be gone after this call, so callers must go on with the returned pointer,
    // not the one they passed.
    if (!gpPlayerInfo) {
        delete info;
        return nullptr;
    }
    gpPlayerInfo->Add(info);
    return info;
}

// ---- the countdown

int32_t CPlayerInfoTimer::AnimNow() { return gpTimer ? static_cast<int32_t>(gpTimer->m_nAnimTicks) : _AnimTicks; }

CPlayerInfoTimer::CPlayerInfoTimer(int seconds, const char* shown)
    : CPlayerInfo(CDate()), end(AnimNow() + seconds * kPlayerInfoTicksPerSecond)
{
    // The text is copied with its terminator, so the caller's string need not outlive the
    // countdown.
    if (shown) {
        const size_t n = std::strlen(shown);
        text = std::make_unique<char[]>(n + 1);
        std::memcpy(text.get(), shown, n + 1);
    }
}

int CPlayerInfoTimer::Update(CGXEvent*) { return AnimNow() >= end ? 1 : 0; }

// Part seconds are dropped: 139 ticks left give 1, and the last 69 ticks already give 0 although
// Update has not yet ended the countdown.
int CPlayerInfoTimer::GetSecondsLeft() const { return std::max(0, end - AnimNow()) / kPlayerInfoTicksPerSecond; }

CPlayerInfoTimer* CPlayerInfoTimer::AddLog(int seconds, const char* text)
{
    return static_cast<CPlayerInfoTimer*>(AddToPlayerInfo(new CPlayerInfoTimer(seconds, text)));
}
