// The local player's keyboard commands of a running game, its answer to the
// question boxes, and its colonist and trader rules (a path from the
// capital on top of the country's).
#include "interface/Chat.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/Window.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Path.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "multiplayer/session/DirectPlay.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "session/RoutingHooks.h"
#include "sprites/GameMapBase.h"
#include "sprites/UnitSprite.h"
#include "graphics/Video.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kKeyHome = 16;
constexpr int kKeyPageUp = 260;
constexpr int kKeyPageDown = 261;
constexpr int kKeyChat = 267;
constexpr int kKeyPause = '/';
constexpr int kKeyInformation = 255;
constexpr int kKeyScreenshot = 266;
constexpr int kFlagUnits = 0x1;
constexpr int kSoundClick = 0;  // "sfx/Wave/if_click.wav"
constexpr int kSoundBlip = 4;   // "sfx/Wave/if_blip.wav"

// Where a unit is drawn: an army on board with its fleet's picture.
bool DrawnPosition(CGXUnit* unit, CPoint* at)
{
    if (CGXNavalUnit* fleet = unit->GetCarryingFleet())
        unit = fleet;
    if (!unit->sprite)
        return false;
    *at = unit->sprite->GetPosition();
    return true;
}

}  // namespace

const char* CGXPlayer::InfoBoxKey(int gameType)
{
    switch (gameType) {
    case 1:
        return "VICTORYGAME_INFO";
    case 2:
        return "DEATHMATCH_INFO";
    case 3:
        return "SCENARIOMISS_INFO";
    default:
        return "STANDARDGAME_INFO";
    }
}

int CGXPlayer::HandleKeyPress(int key)
{
    auto centreOn = [](CGXUnit* unit) {
        CPoint at;
        if (DrawnPosition(unit, &at))
            CGameMapBase::SetFocus(at.x, at.y);
    };
    // Page Up takes the unit after the selection's first in the country's
    // list (the first after the last), Page Down the one before it.
    auto cycle = [&](bool forwards) {
        if (!selection || selection->IsEmpty())
            return;
        auto at = m_units.Find(*selection->Begin());
        if (at.IsEnd())
            return;
        auto next = forwards ? at.Next() : at.Prev();
        if (next.IsEnd())
            next = forwards ? m_units.Begin() : m_units.Last();
        if (next.IsEnd())
            return;
        CGXUnit* unit = *next;
        selection->DeSelectAll();
        SelectUnit(unit);
        centreOn(unit);
        SwitchToCorrectUnitState();
    };

    switch (key) {
    case kKeyHome:
        if (CProvince* capital = GetCapitalProvince()) {
            if (capital->cityX != 0 || capital->cityY != 0) {
                CGameMapBase::SetFocus(capital->cityX, capital->cityY);
            } else {
                // A capital whose table row gives no city position: its middle.
                const CPoint middle = CGameMap::GetCenterPoint(capital->id);
                CGameMapBase::SetFocus(middle.x, middle.y);
            }
        }
        CGameMapBase::InvalidateMap();
        return 3;
    case kKeyPageUp:
        cycle(true);
        return 0;
    case kKeyPageDown:
        cycle(false);
        return 0;
    case kKeyChat:
        // Only a connected session has anybody to talk to.
        if (!RoutingHooks::IsSessionOpen())
            return 0;
        if (!chatLine) {
            if (gpLogHistory)
                gpLogHistory->SaveOpenAndClose();
            chatLine = new CChat(232, 560);
            chatOpen = 1;
        } else {
            chatLine->Focus();
        }
        return 3;
    case kKeyPause:
        PostPause();
        return 3;
    case kKeyInformation:
        // One box at a time: a new one only once the last has closed.
        if (informationBox && gpInterface && gpInterface->FindWindowA(informationBox))
            return 3;
        informationBox = OpenInfoBox ? OpenInfoBox(GetCountryID(), InfoBoxKey(CGXGame::_nGameType)) : nullptr;
        return 3;
    case kKeyScreenshot:
        if (gpVideo)
            gpVideo->SaveScreen();
        return 3;
    default:
        break;
    }
    if (key < '0' || key > '9' || !(CGameMapBase::MapMode.flags & kFlagUnits))
        return 0;
    const int digit = key - '0';
    CList<CGXID>& group = groups[digit];
    if (CInput::_isControl) {
        group.RemoveAll();
        if (selection)
            for (CGXUnit* unit : *selection)
                group.Append(unit->GetID());
        InterfaceHooks::PlaySound(kSoundBlip);
        return 3;
    }
    // A second press of the same digit also centres the map on the group.
    if (digit == lastRecalledGroup && selection && !selection->IsEmpty()) {
        long long sx = 0, sy = 0, n = 0;
        for (CGXUnit* unit : *selection) {
            CPoint at;
            if (!DrawnPosition(unit, &at))
                continue;
            sx += at.x;
            sy += at.y;
            ++n;
        }
        if (n > 0)
            CGameMapBase::SetFocus(static_cast<int>(sx / n), static_cast<int>(sy / n));
    }
    if (selection)
        selection->DeSelectAll();
    // Units that are gone stay in the group; they are skipped.
    for (const CGXID& id : group) {
        DynamicID dynamic;
        static_cast<CGXID&>(dynamic) = id;
        auto* unit = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(dynamic));
        if (unit && !unit->IsDeleted())
            SelectUnit(unit);
    }
    InterfaceHooks::PlaySound(kSoundClick);
    SwitchToCorrectUnitState();
    lastRecalledGroup = digit;
    return 3;
}

int CGXPlayer::QuestionHandler(CGXEvent* event)
{
    if (!event || static_cast<int>(event->GetType()) != 370)
        return 3;
    auto* question = static_cast<CGXQuestionEvent*>(event);
    if (question->GetData()->answer == kQuestionHostGone) {
        // Nobody gave up and nobody won: the game is over for this machine.
        if (gpGame) {
            gpGame->m_bEndChosen = 1;
            gpGame->m_bSessionLost = 1;
            gpGame->m_bGameOver = 1;
        }
        return 3;
    }
    if (question->GetData()->answer != kQuestionLeaveGame)
        return 3;
    // Leaving a running game ends it before its date: no winner. Leaving is
    // not surrendering, so the end page gives the points, not a surrender.
    if (gpGame)
        gpGame->m_bEndChosen = 1;
    // The host's leaving ends the game for everybody, a client's only here.
    auto* end = new CGXGenericEvent(_CGXEVT_GAME_END_, ALLID);
    if (RoutingHooks::IsSessionOpen() && CGXGame::IsHost())
        ProcessGlobalEvent(end);
    else
        ProcessLocalEvent(end);
    return 3;
}

namespace {

// A colonisation path from the country's capital reaches the province.
bool ReachableFromCapital(CGXCountry* country, int province)
{
    CProvince* capital = country->GetCapitalProvince();
    CProvince* target = CGXPlayer::ProvinceAt(province);
    if (!capital || !target)
        return false;
    CGXColonizePath path;
    path.country = country->GetCountryID();
    return path.Find(nullptr, *capital, *target);
}

}  // namespace

int CGXPlayer::CanWeSendColonists(int province)
{
    if (!CGXCountry::CanWeSendColonists(province))
        return 0;
    return ReachableFromCapital(this, province) ? 1 : 0;
}

int CGXPlayer::CanWeSendTraders(int province)
{
    if (!CGXCountry::CanWeSendTraders(province))
        return 0;
    return ReachableFromCapital(this, province) ? 1 : 0;
}
