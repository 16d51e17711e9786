// A province changing hands: the country the event names becomes its
// controller (141) or its owner (142). Every machine applies both; the
// requests and orders they raise (cancelling the works under way, moving
// the fleets out of the port, threatening the manufactory, telling the
// computer players) are sent from the host alone, so that each goes out
// once per game rather than once per machine.
#include "foundation/AscendingList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/War.h"
#include "military/Server.h"

namespace {

constexpr int kMsgDefectTo = 130, kMsgDefectUs = 131, kMsgDefectOther = 132, kMsgProvinceOccupied = 124;
constexpr int kCasusBelli = 173;

CProvince* Prov(int id)
{
    return CGameMapProvince::Province && CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr;
}

CGXCountryID SlotOf(const CGXCountry* c) { return c ? c->GetCountryID() : 0; }

const char* NameOf(const CGXCountry* c) { return c ? c->GetName() : ""; }

const char* ProvinceName(const CProvince& p) { return p.GetName() ? p.GetName() : ""; }

void Reveal(CGXCountryID country, int province)
{
    if (CGameMap::HasView())
        CGameMap::Reveal(country, province);
    else if (CProvince* p = Prov(province))
        p->SetDiscovered(country);
}

}  // namespace

int CGXCountry::handleProvinceChangeOwner(CGXProvEvent* e)
{
    const int id = e->GetData()->province;
    CProvince* p = Prov(id);
    if (!p)
        return 3;
    CGXCountry* previous = p->owner;
    p->Conquer(this);
    p->revoltRiskModifier = 0;
    p->nationalismDate = CDate();
    if (SlotOf(p->controller) != kRebels)
        return 3;
    // The province changed hands while the rebels held it.
    if (previous && previous->IsLocal())
        gMessageHandler.ShowMessage(kMsgDefectUs, GetCountryID(), "", ProvinceName(*p), GetName(), "", "", id);
    else if (IsLocal())
        gMessageHandler.ShowMessage(kMsgDefectTo, SlotOf(previous), "", ProvinceName(*p), NameOf(previous), "", "", id);
    else if (LocalPlayer::Country() && LocalPlayer::Country()->IsDiscovered(id))
        gMessageHandler.ShowMessage(kMsgDefectOther, SlotOf(previous), "", ProvinceName(*p), GetName(), "", "", id);
    return 3;
}

int CGXCountry::handleProvinceChangeControl(CGXProvEvent* e)
{
    const int id = e->GetData()->province;
    CProvince* p = Prov(id);
    if (!p)
        return 3;
    const CGXCountryID self = GetCountryID();
    CGXCountry* former = p->controller;
    const bool host = CGXGame::IsHost();

    // 1. The works under way stop; one request for the whole game.
    if (host)
        for (CGXConstruction* c : p->constructions)
            if (c)
                CancelConstruction(c->GetID());

    // 2. A province the line of demarcation gives us.
    if (IsTordesillasProvince(*p)) {
        if (host && p->owner) {
            auto* cb = new CGXCasusBelliEvent(kCasusBelli, p->owner->GetID());
            CDate expiry = Today();
            expiry.AddYears(1);
            cb->GetData()->value = 0;
            cb->GetData()->expiry = expiry;
            cb->GetData()->target = GetID();
            cb->GetData()->temporary = 1;
            cb->GetData()->extra = 0;
            ProcessGlobalEvent(cb);
        }
        p->Conquer(this);
    }

    // 3. The war between the two remembers the change; our score against
    // the former controller stays at most 95.
    if (former && former != this)
        if (CGXWar* war = m_pDiplomacy->GetWarWith(SlotOf(former))) {
            war->lastBattleDate = Today();
            if (CGXWarScore* row = war->GetMyScore(self)) {
                CGXScoreByte& score = row->score[SlotOf(former)];
                if (score > CGXWarScoreDB::kCap)
                    score = CGXWarScoreDB::kCap;
            }
        }

    // 4. Rebels hand an occupied province back to its owner, and so does an
    // ally that is not at war with the owner.
    CGXCountry* owner = p->owner;
    CGXCountry* next = this;
    if (self == kRebels && owner && owner != former)
        next = owner;
    else if (owner && owner != this && m_pDiplomacy->AreWeAllied(SlotOf(owner)) &&
             !m_pDiplomacy->relation[SlotOf(owner)].atWar)
        next = owner;

    // 5.
    if (self != kNatives && former && former->IsLocal())
        gMessageHandler.ShowMessage(kMsgProvinceOccupied, SlotOf(former), "", ProvinceName(*p), GetName(), "", "", id);

    p->SetController(next);
    // The new controller knows the province from now on, as a saved game's
    // reader marks every controlled province known: an army that took a
    // province it had never seen (one a scenario placed there) would
    // otherwise learn of it only in a loaded game.
    if (next && !next->IsDiscovered(id))
        Reveal(SlotOf(next), id);

    // 7. Taking a capital opens its owner's maps.
    if (p->HasCapital() && next == this && owner && owner != this)
        for (int known : owner->m_knownProvinces)
            if (!IsDiscovered(known)) {
                InsertAscending(m_knownProvinces, known);
                Reveal(self, known);
            }

    // 8.
    if (host) {
        if (p->port)
            p->port->ships.MoveUnitsTo(p->portSeaZone);
        if (p->controller != p->owner && p->city && p->city->facility != 0)
            CGXServer::TryToDestroyFacility(id, 2);
        if (former)
            CGXNotices::NotifyProvinceControllerChanged(*former, *p);
    }
    return 3;
}

int CGXCountry::handleCityControlChange(CGXProvEvent*) { return 3; }
