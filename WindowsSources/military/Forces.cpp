// Forces and reorganisation on the host: new armies and fleets split off
// existing ones, troops moved between two units, armies moved out of an
// overloaded fleet, leaders handed over, and the chance destruction of a
// facility. Nothing is changed here directly: every step is a global event
// processed at once, so an object created by one step can be looked up by
// its id in the next, and every machine applies the same sequence.
#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Server.h"
#include "military/UnitList.h"
#include "military/UnitServer.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kDestroyFacility = 125;

// Strengths are fractions, and a started one counts as whole: 1000.2 becomes 1001. Zero, negative
// values and NaN give 0.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// A whole share: the single-precision product truncated toward zero.
int Share(float ratio, int count) { return static_cast<int>(ratio * static_cast<float>(count)); }

// Needs a unit with a country; Usable is the test to make beforehand.
CGXID OwnerId(const CGXUnit* unit) { return unit->GetCountry()->GetID(); }

CGXUnit* UnitById(const CGXID& id) { return CGXCountry::GetUnit(DynamicID(id)); }

// A unit without a country is refused too, because the events sent here are addressed to the
// owner.
bool Usable(const CGXUnit* unit) { return unit && unit->GetCountry() && !unit->IsDeleted(); }

// The event goes to the giver's country, and the amount is passed on unchecked; an amount of 0 is
// sent as well. The receiver must not be null.
void SendTransfer(int type, CGXUnit* from, CGXUnit* to, int amount)
{
    auto* e = new CGXTransferTroopsEvent(type, OwnerId(from));
    auto* d = e->GetData();
    d->from = from->GetID();
    d->to = to->GetID();
    d->amount = amount;
    ProcessGlobalEvent(e);
}

// A new empty army beside the given one: in its province, or aboard its
// fleet when it is at sea (an army is always in one list). Answers it.
// The creation aboard a fleet names no leader: he comes by the hand-over.
CGXLandUnit* NewEmptyArmy(CGXLandUnit& beside, const CGXID& leader, const CGXID& agent)
{
    // Both ids are drawn before the event is built, so the event can carry them and the new army
    // can be looked up as soon as the event has been processed.
    const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
    const CGXID further = CGXDynamicObject::GetUniqueDynamicID();
    if (CGXNavalUnit* fleet = beside.GetCarryingFleet()) {
        auto* e = new CGXCreateArmyOnFleetEvent(_CGXEVT_CREATE_ARMY_ON_FLEET_, OwnerId(fleet));
        auto* d = e->GetData();
        d->date = CGXGame::GetCurrentDate();
        d->unit = id;
        d->fleet = fleet->GetID();
        d->construction = further;
        ProcessGlobalEvent(e);
        CGXUnit* made = UnitById(id);
        // Null when the creation failed, which callers must test before they send transfers.
        return made ? made->GetArmy() : nullptr;
    }
    auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, OwnerId(&beside));
    auto* d = e->GetData();
    d->province = beside.GetLocation();
    d->orderDate = CGXGame::GetCurrentDate();
    d->unit = id;
    d->construction = further;
    d->leader = leader;
    d->agent = agent;
    ProcessGlobalEvent(e);
    CGXUnit* made = UnitById(id);
    return made ? made->GetArmy() : nullptr;
}

// Same course as for an army, but without a case for being carried; the leader is named in the
// creation event.
CGXNavalUnit* NewEmptyFleet(CGXNavalUnit& beside, const CGXID& leader, const CGXID& agent)
{
    const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
    const CGXID further = CGXDynamicObject::GetUniqueDynamicID();
    auto* e = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, OwnerId(&beside));
    auto* d = e->GetData();
    d->province = beside.GetLocation();
    d->orderDate = CGXGame::GetCurrentDate();
    d->unit = id;
    d->leader = leader;
    d->construction = further;
    d->agent = agent;
    ProcessGlobalEvent(e);
    CGXUnit* made = UnitById(id);
    return made ? made->GetFleet() : nullptr;
}

// The leader named in the creation event joins the new unit there; the
// hand-over after the transfers takes him off the old one.
void HandOver(CGXUnit* from, CGXUnit* to, const CGXID& leader)
{
    if (leader != NOID)
        CGXServer::GiveLeader(from, to, leader);
}

}  // namespace

// ------------------------------------------------------------------- leaders

CGXID CGXServer::GetTransferableLeader(CGXUnit* unit)
{
    // A unit never gives away its last leader: with one or none the answer is NOID, and the new
    // unit starts without a leader.
    if (!unit || unit->NumLeaders() <= 1)
        return NOID;
    // The highest in rank stays with the old unit; the first other leader in list order is
    // offered.
    CGXLeader* top = unit->GetHighestRanking();
    for (CGXLeader* l : unit->GetLeaders())
        if (l != top)
            return l->GetID();
    return NOID;
}

void CGXServer::GiveLeader(CGXUnit* giver, CGXUnit* receiver, const CGXID& leader)
{
    // NOID is a normal input here, since GetTransferableLeader answers it when nobody can be
    // spared, and then nothing is sent.
    if (leader == NOID || !receiver || !Usable(giver))
        return;
    auto* e = new CGXTransferLeaderEvent(_CGXEVT_TRANSFER_ONE_LEADER_, OwnerId(giver));
    auto* d = e->GetData();
    d->from = giver->GetID();
    d->to = receiver->GetID();
    d->leader = leader;
    ProcessGlobalEvent(e);
}

// ------------------------------------------------------------ new forces

CGXLandUnit* CGXServer::CreateLandForce(CGXLandUnit* army, float ratio)
{
    // The ratio is the part that leaves. With 1000.4 infantry and a ratio of 0.5, Up gives 1001
    // and Share gives 500, so 500 go to the new army.
    if (!Usable(army))
        return nullptr;
    // The leader is chosen and the strengths are read before anything is sent, so the shares are
    // based on the army as it was.
    const CGXID leader = GetTransferableLeader(army);
    const int inf = Up(army->GetInfantry()), cav = Up(army->GetCavalry()), art = Up(army->GetArtillery());
    CGXLandUnit* made = NewEmptyArmy(*army, leader, NOID);
    if (!made)
        return nullptr;
    SendTransfer(_CGXEVT_TRANSFER_INFANTRY_, army, made, Share(ratio, inf));
    SendTransfer(_CGXEVT_TRANSFER_CAVALRY_, army, made, Share(ratio, cav));
    SendTransfer(_CGXEVT_TRANSFER_ARTILLERY_, army, made, Share(ratio, art));
    // Comes after the transfers, as the last step, when the new army already has its men.
    HandOver(army, made, leader);
    return made;
}

CGXNavalUnit* CGXServer::CreateNavalForce(CGXNavalUnit* fleet, float ratio)
{
    if (!Usable(fleet))
        return nullptr;
    const CGXID leader = GetTransferableLeader(fleet);
    // These counts are taken before the new fleet exists, for the same reason as with armies.
    const int w = Up(fleet->GetWarships()), g = Up(fleet->GetGalleys()), t = Up(fleet->GetTransports());
    CGXNavalUnit* made = NewEmptyFleet(*fleet, leader, NOID);
    if (!made)
        return nullptr;
    SendTransfer(_CGXEVT_TRANSFER_WARSHIPS_, fleet, made, Share(ratio, w));
    SendTransfer(_CGXEVT_TRANSFER_GALLEYS_, fleet, made, Share(ratio, g));
    SendTransfer(_CGXEVT_TRANSFER_TRANSPORTS_, fleet, made, Share(ratio, t));
    HandOver(fleet, made, leader);
    // The transports that left took their capacity along while the armies stayed aboard the old
    // fleet, which may now carry too much.
    FixOverloadOn(fleet, made);
    return made;
}

CGXLandUnit* CGXServer::SplitArmy(CGXLandUnit& army, int infantry, int cavalry, int artillery)
{
    // The three numbers say what stays with the old army, not what leaves.
    if (!Usable(&army))
        return nullptr;
    const CGXID leader = GetTransferableLeader(&army);
    const int inf = Up(army.GetInfantry()), cav = Up(army.GetCavalry()), art = Up(army.GetArtillery());
    // The old army's agent id is handed on to the new army, whereas CreateLandForce names none.
    CGXLandUnit* made = NewEmptyArmy(army, leader, army.GetAgentID());
    if (!made)
        return nullptr;
    // With 5000 infantry and 3000 to stay, 2000 move. Asking more to stay than there are gives a
    // negative difference, which is raised to 0 so that nothing flows backwards.
    SendTransfer(_CGXEVT_TRANSFER_INFANTRY_, &army, made, std::max(0, inf - infantry));
    SendTransfer(_CGXEVT_TRANSFER_CAVALRY_, &army, made, std::max(0, cav - cavalry));
    SendTransfer(_CGXEVT_TRANSFER_ARTILLERY_, &army, made, std::max(0, art - artillery));
    HandOver(&army, made, leader);
    return made;
}

CGXNavalUnit* CGXServer::SplitFleet(CGXNavalUnit& fleet, int warships, int galleys, int transports)
{
    // As in SplitArmy, the numbers given are the ships that remain in the old fleet.
    if (!Usable(&fleet))
        return nullptr;
    const CGXID leader = GetTransferableLeader(&fleet);
    const int w = Up(fleet.GetWarships()), g = Up(fleet.GetGalleys()), t = Up(fleet.GetTransports());
    CGXNavalUnit* made = NewEmptyFleet(fleet, leader, fleet.GetAgentID());
    if (!made)
        return nullptr;
    SendTransfer(_CGXEVT_TRANSFER_WARSHIPS_, &fleet, made, std::max(0, w - warships));
    SendTransfer(_CGXEVT_TRANSFER_GALLEYS_, &fleet, made, std::max(0, g - galleys));
    SendTransfer(_CGXEVT_TRANSFER_TRANSPORTS_, &fleet, made, std::max(0, t - transports));
    HandOver(&fleet, made, leader);
    return made;
}

CGXUnit* CGXServer::SplitUnit(CGXUnit& unit, float ratio)
{
    // Here the ratio is the part that stays, the opposite of CreateLandForce. With 1001 infantry
    // and a ratio of 0.5, Share gives 500 to stay and SplitArmy moves the other 501. Rounding
    // therefore favours the new unit.
    if (CGXLandUnit* a = unit.GetArmy())
        return SplitArmy(*a, Share(ratio, Up(a->GetInfantry())), Share(ratio, Up(a->GetCavalry())),
                         Share(ratio, Up(a->GetArtillery())));
    if (CGXNavalUnit* f = unit.GetFleet())
        return SplitFleet(*f, Share(ratio, Up(f->GetWarships())), Share(ratio, Up(f->GetGalleys())),
                          Share(ratio, Up(f->GetTransports())));
    // A unit that is neither army nor fleet cannot be split.
    return nullptr;
}

CGXLandUnit* CGXServer::CreateArmyDetachment(CGXLandUnit* army)
{
    if (!Usable(army))
        return nullptr;
    const CGXID leader = GetTransferableLeader(army);
    const int inf = Up(army->GetInfantry()), cav = Up(army->GetCavalry());
    CGXLandUnit* made = NewEmptyArmy(*army, leader, NOID);
    if (!made)
        return nullptr;
    // A quarter of the infantry goes, but at most 4000: 10000 give 2500, while 20000 would give
    // 5000 and are held to 4000. The limit takes effect above 16000.
    SendTransfer(_CGXEVT_TRANSFER_INFANTRY_, army, made, std::min(inf / 4, 4000));
    // A tenth of the cavalry goes, with a limit of 1000 that is reached at 10000. Artillery stays
    // behind entirely.
    SendTransfer(_CGXEVT_TRANSFER_CAVALRY_, army, made, std::min(cav / 10, 1000));
    GiveLeader(army, made, leader);
    return made;
}

CGXNavalUnit* CGXServer::CreateNavalDetachment(CGXUnit* unit, int transfer, int count)
{
    CGXNavalUnit* fleet = unit ? unit->GetFleet() : nullptr;
    if (!Usable(fleet))
        return nullptr;
    // The test comes before the new fleet is made, so a refused type leaves no empty fleet behind.
    // It relies on the ship transfer types lying side by side in number.
    if (transfer < _CGXEVT_TRANSFER_WARSHIPS_ || transfer > _CGXEVT_TRANSFER_GALLEYS_) {
        s_log.error("naval detachment with transfer type %d refused", transfer);
        return nullptr;
    }
    const CGXID leader = GetTransferableLeader(fleet);
    CGXNavalUnit* made = NewEmptyFleet(*fleet, leader, NOID);
    if (!made)
        return nullptr;
    // The count is the caller's own and is not compared with what the fleet has.
    SendTransfer(transfer, fleet, made, count);
    HandOver(fleet, made, leader);
    return made;
}

// ------------------------------------------------------------------- merge

void CGXServer::Merge(CGXUnit* stays, CGXUnit* merged)
{
    // Merging a unit with itself has to stop here, because the last step disbands the merged unit.
    if (!Usable(stays) || !Usable(merged) || stays == merged)
        return;
    if (CGXLandUnit* a = merged->GetArmy()) {
        // Armies merge with armies and fleets with fleets; a mismatch ends the call before
        // anything has been sent.
        if (!stays->isLand())
            return;
        // Up rounds fractions upwards, so the amount asked for covers the whole strength: 1000.2
        // men are requested as 1001.
        SendTransfer(_CGXEVT_TRANSFER_INFANTRY_, merged, stays, Up(a->GetInfantry()));
        SendTransfer(_CGXEVT_TRANSFER_CAVALRY_, merged, stays, Up(a->GetCavalry()));
        SendTransfer(_CGXEVT_TRANSFER_ARTILLERY_, merged, stays, Up(a->GetArtillery()));
    } else if (CGXNavalUnit* f = merged->GetFleet()) {
        if (!stays->isNaval())
            return;
        SendTransfer(_CGXEVT_TRANSFER_WARSHIPS_, merged, stays, Up(f->GetWarships()));
        SendTransfer(_CGXEVT_TRANSFER_GALLEYS_, merged, stays, Up(f->GetGalleys()));
        SendTransfer(_CGXEVT_TRANSFER_TRANSPORTS_, merged, stays, Up(f->GetTransports()));
        // The armies aboard must change fleets before theirs is disbanded.
        SendTransfer(_CGXEVT_TRANSFER_ALL_ARMIES_, merged, stays, 0);
    }
    SendTransfer(_CGXEVT_TRANSFER_ALL_LEADERS_, merged, stays, 0);
    // Disbanding comes last, once troops and leaders have been sent across; done earlier, there
    // would be no giver left for the transfers.
    auto* e = new CGXUnitEvent(_CGXEVT_DISBAND_UNIT_, OwnerId(merged));
    e->GetData()->unit = merged->GetID();
    ProcessGlobalEvent(e);
}

// --------------------------------------------------------------- transfers

bool CGXServer::CanTransferBetween(int request, CGXUnit* giver, CGXUnit* receiver, int& amount)
{
    if (!Usable(giver) || !Usable(receiver))
        return false;
    // Both units must be at rest: no combat and no path on either side.
    if (giver->IsInCombat() || receiver->IsInCombat() || giver->HasPath() || receiver->HasPath())
        return false;
    switch (request) {
    case _CGXEVT_REQUEST_TRANSFER_INFANTRY_:
    case _CGXEVT_REQUEST_TRANSFER_CAVALRY_: {
        const CGXLandUnit* a = giver->GetArmy();
        // With 5000 men, a request for 4200 would leave 800, so the amount becomes 5000; a request
        // for 4000 leaves exactly 1000 and stands. A request above the strength is lowered to it,
        // and a giver that is no army ends with 0.
        const int have = a ? Up(request == _CGXEVT_REQUEST_TRANSFER_INFANTRY_ ? a->GetInfantry() : a->GetCavalry()) : 0;
        // No part under 1000 men stays behind.
        if (have - amount < 1000)
            amount = have;
        return true;
    }
    case _CGXEVT_REQUEST_TRANSFER_ARTILLERY_: {
        const CGXLandUnit* a = giver->GetArmy();
        // The same rule with a smaller limit: from 30, a request for 21 would leave 9 and so takes
        // all 30, while a request for 20 leaves 10 and stands.
        const int have = a ? Up(a->GetArtillery()) : 0;
        if (have - amount <= 9)
            amount = have;
        return true;
    }
    case _CGXEVT_REQUEST_TRANSFER_WARSHIPS_:
    case _CGXEVT_REQUEST_TRANSFER_TRANSPORTS_:
    case _CGXEVT_REQUEST_TRANSFER_GALLEYS_: {
        // Ships are treated differently from men: the amount is not adjusted, and asking for more
        // than the fleet has is refused.
        const CGXNavalUnit* f = giver->GetFleet();
        if (!f)
            return false;
        const float v = request == _CGXEVT_REQUEST_TRANSFER_WARSHIPS_     ? f->GetWarships()
                        : request == _CGXEVT_REQUEST_TRANSFER_TRANSPORTS_ ? f->GetTransports()
                                                                          : f->GetGalleys();
        // A started ship counts as whole, so a strength of 2.3 allows a request for 3.
        return Up(v) >= amount;
    }
    default:
        s_log.error("transfer test for request type %d", request);
        return true;
    }
}

void CGXServer::TransferTroops(int request, CGXUnit* giver, CGXUnit* receiver, int amount)
{
    if (!Usable(giver) || !receiver)
        return;
    int type = _CGXEVT_TRANSFER_INFANTRY_;
    // Request and transfer types run in the same order, so the distance from the infantry entry is
    // carried over: a request two places after it becomes the transfer two places after it. A new
    // type must be inserted in both runs at the same place.
    if (request >= _CGXEVT_REQUEST_TRANSFER_INFANTRY_ && request <= _CGXEVT_REQUEST_TRANSFER_GALLEYS_)
        type = request - _CGXEVT_REQUEST_TRANSFER_INFANTRY_ + _CGXEVT_TRANSFER_INFANTRY_;
    else
        s_log.error("transfer of request type %d handled as infantry", request);
    SendTransfer(type, giver, receiver, amount);
    // Giving away ships can leave the giver with too little room for the armies aboard. If the
    // receiver is no fleet, its null pointer ends the fix at once.
    if (giver->isNaval())
        FixOverloadOn(giver->GetFleet(), receiver->GetFleet());
}

// ------------------------------------------------------------ overload fix

void CGXServer::FixOverloadOn(CGXNavalUnit* overloaded, CGXNavalUnit* other)
{
    FixOverloadStep(overloaded, other, 0);
}

void CGXServer::FixOverloadStep(CGXNavalUnit* a, CGXNavalUnit* b, int depth)
{
    // One step of the fix. A full second fleet means losses, one without troops gets an empty army
    // first, and otherwise the excess men move across. The first two cases call the step again
    // with a higher depth.
    if (!Usable(a) || !Usable(b) || a == b)
        return;
    // Measured afresh at each step, since the step before has changed the load; the recursion ends
    // here once everything fits.
    const int capacity = a->GetTPC();
    const int used = a->GetUsedTPC();
    if (capacity >= used)
        return;
    // The bound stops a chain of steps that keeps changing something without ever reaching the
    // capacity.
    if (depth >= kOverloadFixBound) {
        s_log.error("overload fix of fleet %u still overloaded (%d of %d) after %d repetitions", a->GetID().number, used,
                    capacity, depth);
        return;
    }
    if (b->GetTPC() <= b->GetUsedTPC()) {
        // No room on the other fleet: the armies aboard lose their share.
        const float excess = static_cast<float>(used - capacity);
        // A copy is walked because losses can destroy an army and take it out of the fleet's own
        // list.
        CList<CGXUnit*> aboard;
        for (CGXUnit* u : *a->GetUnitsOnBoardList())
            aboard.Append(u);
        for (CGXUnit* u : aboard) {
            CGXLandUnit* army = u->GetArmy();
            if (!army || army->IsDeleted())
                continue;
            // Losses follow weight. With 50 used of 40, the excess is 10 and the share 0.2, so an
            // army of weight 20 takes 0.2 * 1000 * 20 = 4000.
            const float losses = excess / static_cast<float>(used) * 1000.0f * static_cast<float>(army->GetWeight());
            CGXUnitServer::ApplyLossesToUnit(army, losses);
        }
        // A repetition that freed nothing ends the fix (god-mode floors).
        if (a->GetUsedTPC() >= used) {
            s_log.error("overload fix of fleet %u changes nothing; stopped", a->GetID().number);
            return;
        }
        // Measures again and repeats if the losses were not enough.
        FixOverloadStep(a, b, depth + 1);
        return;
    }
    if (!b->HasTroopsOn()) {
        // An empty army aboard the other fleet takes the excess; the request
        // comes back through the basic server, which repeats the fix.
        auto* e = new CGXCreateArmyOnFleetEvent(_CGXEVT_CREATE_ARMY_ON_FLEET_, OwnerId(b));
        auto* d = e->GetData();
        d->date = CGXGame::GetCurrentDate();
        d->unit = CGXDynamicObject::GetUniqueDynamicID();
        d->fleet = b->GetID();
        d->construction = CGXDynamicObject::GetUniqueDynamicID();
        ProcessGlobalEvent(e);
        // Stopping at the first failure avoids asking for another army at every step until the
        // bound is reached.
        if (!b->HasTroopsOn()) {
            s_log.error("overload fix: no army could be created aboard fleet %u", b->GetID().number);
            return;
        }
        // The repetition runs here rather than through a request event, so
        // that its depth is counted.
        FixOverloadStep(a, b, depth + 1);
        return;
    }
    // With 50 used of 40 the share is 0.2. An army with 5001 infantry then sends 1000, since the
    // fraction is cut off.
    const float share = used < 1 ? 1.0f : static_cast<float>(used - capacity) / static_cast<float>(used);
    // The first unit aboard the other fleet receives everything. Reading the start of the list
    // depends on the HasTroopsOn branch above having dealt with a fleet that carries no troops.
    CGXUnit* target = *b->GetUnitsOnBoardList()->Begin();
    // Again a copy, because the transfers can change who is aboard.
    CList<CGXUnit*> aboard;
    for (CGXUnit* u : *a->GetUnitsOnBoardList())
        aboard.Append(u);
    for (CGXUnit* u : aboard) {
        CGXLandUnit* x = u->GetArmy();
        if (!x || x->IsDeleted())
            continue;
        // Each kind is cut by the same share, so an army keeps roughly its mixture.
        SendTransfer(_CGXEVT_TRANSFER_INFANTRY_, x, target, Share(share, Up(x->GetInfantry())));
        SendTransfer(_CGXEVT_TRANSFER_CAVALRY_, x, target, Share(share, Up(x->GetCavalry())));
        SendTransfer(_CGXEVT_TRANSFER_ARTILLERY_, x, target, Share(share, Up(x->GetArtillery())));
    }
}

// ------------------------------------------------------------- facilities

void CGXServer::TryToDestroyFacility(int province, int chance)
{
    if (!CGXGame::IsHost() || !CProvince::IsMapProvince(province))
        return;
    const CProvince* p = CProvince::GetProvince(province);
    // The chance is a percentage: 0 stops every time, 100 lets every roll through, and 30 passes
    // rolls from 0 to 29. The draw stands first in the condition, so a random number is used up
    // even when the province has no owner.
    if (GameRand() % 100 >= chance || !p || !p->owner)
        return;
    // Addressed to the owner of the province, not to its controller, hence the owner test above.
    auto* e = new CGXProvEvent(kDestroyFacility, p->owner->GetID());
    e->GetData()->province = province;
    ProcessGlobalEvent(e);
}
