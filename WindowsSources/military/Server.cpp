// The server dispatch and the basic server's requests. Requests that fail a
// check are dropped without an answer: the requesting machine sees nothing
// change.
#include "military/Server.h"

#include <cmath>

#include "Elements/Logging.h"
#include "military/ColonyNames.h"
#include "military/CombatServer.h"
#include "military/InvestmentServer.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitServer.h"
#include "nations/Construction.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "nations/DiplomacyServer.h"
#include "world/City.h"
#include "world/LeaderServer.h"
#include "world/MinorCountries.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

// Set by the constructor and cleared by the destructor; null while no server object exists.
CGXServer* gpServer = nullptr;

namespace {

// Rounds a strength up, so a remainder such as 0.2 still counts as one man or ship; zero and
// negative strengths give 0.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// Compares the size before the cast, so that no caller reads past a short payload. A null event or
// a short payload gives null; a longer payload is accepted.
template <class Data>
const Data* DataOf(CGXEvent* event)
{
    if (!event || event->GetDataSize() < sizeof(Data))
        return nullptr;
    return static_cast<const Data*>(event->GetEventData());
}

// A unit under the id that has not been removed.
CGXUnit* LiveUnit(const CGXID& id)
{
    // A unit without a country is answered as null too, so callers may use GetCountry() on the
    // result without a test of their own.
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(id));
    return u && u->GetCountry() && !u->IsDeleted() ? u : nullptr;
}

// A unit the request may reorganise: it exists and is in no combat.
CGXUnit* FreeUnit(const CGXID& id)
{
    CGXUnit* u = LiveUnit(id);
    return u && !u->IsInCombat() ? u : nullptr;
}

// Folds a short payload, an unknown id and a removed unit into one null. Combat is left to the
// callers, because the siege and cover detachments are requested for armies that are in a siege.
CGXUnit* RequestUnit(CGXEvent* event)
{
    const auto* d = DataOf<CGXUnitEventData>(event);
    return d ? LiveUnit(d->unit) : nullptr;
}

// The cast drops a fraction of the level; an army in no province, or in one without a city, gets
// 0.
int FortressLevelAt(const CGXUnit& army)
{
    const CProvince* p = army.GetProvince();
    return p && p->city ? static_cast<int>(p->city->fortress.GetLevel()) : 0;
}

// 67 and 68: a new force of the men the fortress needs, when the army has
// them.
void DetachForFortress(CGXLandUnit& army, int menPerLevel)
{
    // With 6000 men per level a level 2 fortress needs 12000, so an army of 20000 hands over a
    // ratio of 0.6 of each arm. An army of exactly 12000 gives the ratio 1.
    const int need = FortressLevelAt(army) * menPerLevel;
    const int total = Up(army.GetInfantry()) + Up(army.GetCavalry()) + Up(army.GetArtillery());
    // The test for less than one man stands beside the other because need is 0 at level 0, and the
    // division below must not see a total of 0.
    if (total < 1 || total < need)
        return;
    CGXServer::CreateLandForce(&army, static_cast<float>(need) / static_cast<float>(total));
}

// Shared by the three ship requests. It tests for a fleet and for combat itself, so its callers do
// not. Galleys and transports go over in full, warships only in part.
void NavalDetachment(CGXUnit* unit, int transfer, float count, int least)
{
    CGXNavalUnit* fleet = unit ? unit->GetFleet() : nullptr;
    if (!fleet || unit->IsInCombat())
        return;
    int n = Up(count);
    // Galleys and transports pass 1, so a fleet with none of them makes no empty detachment.
    // Warships pass 0 because their own limit follows.
    if (n < least)
        return;
    if (transfer == _CGXEVT_TRANSFER_WARSHIPS_) {
        // Warships leave a quarter at a time, ten at most: 4 or fewer give nothing, 5 give 1, 30
        // give 7 and 44 give 10 instead of 11.
        if (n <= 4)
            return;
        n = n / 4 > 10 ? 10 : n / 4;
    }
    // The overload fix needs the new fleet as its partner, so it comes after the ships have been
    // handed over.
    CGXNavalUnit* made = CGXServer::CreateNavalDetachment(fleet, transfer, n);
    CGXServer::FixOverloadOn(fleet, made);
}

// The addressee is the one the caller put into the event's constructor; nothing here changes it.
void AnswerOwner(CGXEvent* e) { ProcessGlobalEvent(e); }

}  // namespace

CGXServer::CGXServer()
{
    StaticID id = BASIC_SERVER;
    Create(id);
    gpServer = this;
}

CGXServer::~CGXServer()
{
    // An older server that goes after a newer one was made must not clear the newer one's pointer.
    if (gpServer == this)
        gpServer = nullptr;
}

void CGXServer::GenerateName(CGXSettlement* settlement) { CGXColonyNames::GenerateName(settlement); }

// ------------------------------------------------------------- dispatch

int CGXServer::Update(CGXEvent* event)
{
    // Clients never act on server requests.
    if (!event || !CGXGame::IsHost())
        return 0;
    // The number alone decides: the timers addressed to everybody come here
    // with the number of all servers.
    const int32_t n = static_cast<int32_t>(event->GetReceiver().number);
    // Number 1 passes BasicUpdate's result on, the 3 of a refused merge included. For -1 the
    // servers take the event in turn and their results are dropped.
    switch (n) {
    case 1:
        return BasicUpdate(event);
    case 2:
        return CombatUpdate(event);
    case 3:
        return UnitUpdate(event);
    case 5:
        return LeaderUpdate(event);
    case 6:
        return InvestmentUpdate(event);
    case 8:
        return NativeUpdate(event);
    case 9:
        return DiplomacyUpdate(event);
    case -1:
        BasicUpdate(event);
        CombatUpdate(event);
        UnitUpdate(event);
        LeaderUpdate(event);
        InvestmentUpdate(event);
        NativeUpdate(event);
        DiplomacyUpdate(event);
        return 0;
    default:  // 4 trade centres and 7 events take nothing here
        return 0;
    }
}

// This and the five forwarders below answer 0 while their server has not been made, so an event
// that comes too early or too late is simply dropped.
int CGXServer::CombatUpdate(CGXEvent* event)
{
    return gGlobal.m_pCombatServer ? gGlobal.m_pCombatServer->Update(event) : 0;
}

int CGXServer::UnitUpdate(CGXEvent* event)
{
    return gGlobal.m_pUnitServer ? gGlobal.m_pUnitServer->Update(event) : 0;
}

int CGXServer::LeaderUpdate(CGXEvent* event)
{
    return gGlobal.m_pLeaderServer ? gGlobal.m_pLeaderServer->Update(event) : 0;
}

int CGXServer::InvestmentUpdate(CGXEvent* event)
{
    return gGlobal.m_pInvestmentServer ? gGlobal.m_pInvestmentServer->Update(event) : 0;
}

int CGXServer::NativeUpdate(CGXEvent* event)
{
    return gGlobal.m_pNativeServer ? gGlobal.m_pNativeServer->Update(event) : 0;
}

int CGXServer::DiplomacyUpdate(CGXEvent* event)
{
    return gGlobal.m_pDiplomacyServer ? gGlobal.m_pDiplomacyServer->Update(event) : 0;
}

// ------------------------------------------------------- basic requests

int CGXServer::BasicUpdate(CGXEvent* event)
{
    // Tested again here because this method is public and can be called without passing through
    // Update.
    if (!event || !CGXGame::IsHost())
        return 0;
    const int type = static_cast<int>(event->GetType());
    switch (type) {
    case _CGXEVT_REQUEST_SPLIT_ARMY_: {
        CGXUnit* u = RequestUnit(event);
        if (!u || u->IsInCombat())
            return 0;
        // A fleet has no army and an army no fleet, so at most one branch acts.
        if (CGXLandUnit* a = u->GetArmy())
            CreateLandForce(a, 0.5f);
        else if (CGXNavalUnit* f = u->GetFleet())
            CreateNavalForce(f, 0.5f);
        return 0;
    }
    case _CGXEVT_REQUEST_CREATE_DETACHMENT_: {
        CGXUnit* u = RequestUnit(event);
        if (!u || u->IsInCombat())
            return 0;
        // A fleet gives a quarter of its ships, while an army follows the fixed limits of
        // CreateArmyDetachment.
        if (CGXNavalUnit* f = u->GetFleet())
            CreateNavalForce(f, 0.25f);
        else if (CGXLandUnit* a = u->GetArmy())
            CreateArmyDetachment(a);
        return 0;
    }
    case _CGXEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT_: {
        CGXUnit* u = RequestUnit(event);
        if (u && u->GetFleet())
            NavalDetachment(u, _CGXEVT_TRANSFER_WARSHIPS_, u->GetFleet()->GetWarships(), 0);
        return 0;
    }
    case _CGXEVT_REQUEST_CREATE_GALLEYS_DETACHMENT_: {
        CGXUnit* u = RequestUnit(event);
        if (u && u->GetFleet())
            NavalDetachment(u, _CGXEVT_TRANSFER_GALLEYS_, u->GetFleet()->GetGalleys(), 1);
        return 0;
    }
    case _CGXEVT_REQUEST_CREATE_TRANSPORTS_DETACHMENT_: {
        CGXUnit* u = RequestUnit(event);
        if (u && u->GetFleet())
            NavalDetachment(u, _CGXEVT_TRANSFER_TRANSPORTS_, u->GetFleet()->GetTransports(), 1);
        return 0;
    }
    // No combat test here, unlike the split: the army has to be in a siege or cover to qualify.
    case _CGXEVT_REQUEST_DETACH_SIEGE_FORCE_:
    case _CGXEVT_REQUEST_DETACH_COVER_FORCE_: {
        CGXUnit* u = RequestUnit(event);
        CGXLandUnit* a = u ? u->GetArmy() : nullptr;
        if (!a)
            return 0;
        const bool siege = type == _CGXEVT_REQUEST_DETACH_SIEGE_FORCE_;
        // A siege force can come only from an army that is besieging; a cover force from one that
        // besieges or covers.
        if (!(a->inSiege() || (!siege && a->inCover())))
            return 0;
        // Both figures lie a fifth above what CGXSiegeCombat asks per level, 5000 men to besiege
        // and 1000 to cover, so the new force can take losses before it falls below the limit.
        DetachForFortress(*a, siege ? 6000 : 1200);
        return 0;
    }
    case _CGXEVT_REQUEST_DISBAND_UNIT_: {
        CGXUnit* u = RequestUnit(event);
        if (!u || u->IsInCombat())
            return 0;
        // The unit is not touched here; the event to its country does the disbanding.
        auto* e = new CGXUnitEvent(_CGXEVT_DISBAND_UNIT_, u->GetCountry()->GetID());
        e->GetData()->unit = u->GetID();
        AnswerOwner(e);
        return 0;
    }
    case _CGXEVT_REQUEST_MERGE_: {
        const auto* d = DataOf<CGXUnitMergeEventData>(event);
        if (!d)
            return 0;
        // Fetched without LiveUnit, because a deleted unit has to get as far as the answer 3
        // below. The roles are fixed by the payload: unit2 is used up and unit1 stays.
        CGXUnit* merged = CGXCountry::GetUnit(DynamicID(d->unit2));
        CGXUnit* stays = CGXCountry::GetUnit(DynamicID(d->unit1));
        if (!merged || !stays || merged->IsInCombat() || stays->IsInCombat())
            return 0;
        if (merged->GetCountry() != stays->GetCountry() || !merged->GetCountry())
            return 0;
        if (merged->IsDeleted() || stays->IsDeleted())
            return 3;
        // A unit merged into itself would be disbanded with all it has.
        if (merged == stays)
            return 0;
        Merge(stays, merged);
        return 0;
    }
    case _CGXEVT_REQUEST_TRANSFER_INFANTRY_:
    case _CGXEVT_REQUEST_TRANSFER_ARTILLERY_:
    case _CGXEVT_REQUEST_TRANSFER_CAVALRY_:
    case _CGXEVT_REQUEST_TRANSFER_WARSHIPS_:
    case _CGXEVT_REQUEST_TRANSFER_TRANSPORTS_:
    case _CGXEVT_REQUEST_TRANSFER_GALLEYS_: {
        const auto* d = DataOf<CGXTransferTroopsEventData>(event);
        CGXUnit* giver = d ? LiveUnit(d->from) : nullptr;
        CGXUnit* receiver = d ? LiveUnit(d->to) : nullptr;
        if (!giver || !receiver)
            return 0;
        // A copy, because CanTransferBetween takes the amount by reference and may raise it; the
        // raised amount is the one transferred.
        int amount = d->amount;
        // Dropped with a warning before CanTransferBetween sees the amount. Zero passes on to it.
        if (amount < 0 || giver == receiver) {
            s_log.warn("transfer request %d with amount %d between units %u and %u dropped", type, amount,
                       giver->GetID().number, receiver->GetID().number);
            return 0;
        }
        if (CanTransferBetween(type, giver, receiver, amount))
            TransferTroops(type, giver, receiver, amount);
        return 0;
    }
    case _CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_: {
        const auto* d = DataOf<CGXTransferTroopsEventData>(event);
        CGXUnit* a = d ? LiveUnit(d->from) : nullptr;
        CGXUnit* b = d ? LiveUnit(d->to) : nullptr;
        // Only fills the reference parameter; whatever CanTransferBetween writes into it is
        // ignored.
        int unused = 0;
        if (a && b && a->GetFleet() && b->GetFleet() && CanTransferBetween(113, a, b, unused))
            FixOverloadOn(a->GetFleet(), b->GetFleet());
        return 0;
    }
    case _CGXEVT_REQUEST_CANCEL_CONSTRUCTION_: {
        const auto* d = DataOf<CGXIdentityEventData>(event);
        // The id may name any dynamic object, and the cast turns everything that is not a
        // construction into null.
        const auto* c =
            d ? dynamic_cast<CGXConstruction*>(CGXDynamicObject::GetObjectFromID(DynamicID(d->object))) : nullptr;
        if (!c)
            return 0;
        // Addressed to the country recorded in the construction, not to one named by the request.
        auto* e = new CGXIdentityEvent(_CGXEVT_CANCEL_CONSTRUCTION_,
                                       CGXID(kIdTypeCountry, static_cast<uint32_t>(c->country)));
        e->GetData()->object = d->object;
        AnswerOwner(e);
        return 0;
    }
    default:
        return 0;
    }
}
