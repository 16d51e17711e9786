// The combat core: joining, the daily phase step on the host, the results
// every machine applies, leaders, retreat and pursuit, the end of a battle.
#include "military/Combat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/CombatTables.h"
#include "foundation/Random.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "military/CombatServer.h"
#include "military/UnitServer.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/War.h"
#include "session/Timer.h"

HX_FILE_LOGGER(s_combatLog);

namespace {

constexpr CGXCountryID kRebels = 339;
constexpr GXContinent kEurope = 2;
// The morale a beaten side is set to, and also the limit at or below which a side inflicts no
// losses (see CalculateLosses).
constexpr float kBrokenMorale = 0.4f;

bool Host() { return CGXGame::IsHost() != 0; }

// Does not check the data pointer; Update turns away events without data before it uses this.
template <class D>
const D& Payload(CGXEvent* e)
{
    return *static_cast<const D*>(e->GetEventData());
}

// Null when the id names no object, or one that is not a unit.
CGXUnit* UnitOf(const CGXID& id)
{
    auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
    return u;
}

// 0 stands for no unit or no country, so callers that collect ids test the country separately.
CGXCountryID CountryIdOf(const CGXUnit* u) { return u && u->GetCountry() ? u->GetCountry()->GetCountryID() : 0; }

// A side without a leader manoeuvres at 0, so any pursuer with a positive rating outpaces it.
int Manoeuvre(const CGXLeader* l) { return l ? l->movement : 0; }

// The units of a list by id, so that a walk that kills or removes units
// meets only units that still exist and still stand in the list. A side
// has a few units and takes its losses every day: their ids stay in place
// unless there are more.
class IdsOf {
public:
    explicit IdsOf(const CGXUnitList& list)
    {
        // Every node counts in the size, so the units never outnumber it.
        const int nodes = list.GetSize();
        DynamicID* to = m_held;
        if (nodes > kHeld) {
            // Sized in one go before its address is taken; growing it later would leave m_begin
            // pointing at freed memory.
            m_more.resize(static_cast<size_t>(nodes));
            to = m_more.data();
        }
        m_begin = to;
        // Null nodes are skipped, so m_end may lie before the end of the room reserved.
        for (CGXUnit* u : list)
            if (u)
                *to++ = u->GetID();
        m_end = to;
    }
    // Copying is barred because m_begin may point into this object's own m_held.
    IdsOf(const IdsOf&) = delete;
    IdsOf& operator=(const IdsOf&) = delete;

    const DynamicID* begin() const { return m_begin; }
    const DynamicID* end() const { return m_end; }

private:
    static constexpr int kHeld = 16;
    DynamicID m_held[kHeld];
    std::vector<DynamicID> m_more;
    const DynamicID* m_begin = nullptr;
    const DynamicID* m_end = nullptr;
};

// Both tests are needed: the unit may be gone altogether, or it may live on but have left this
// list.
CGXUnit* StillIn(const CGXUnitList& list, const DynamicID& id)
{
    CGXUnit* u = UnitOf(id);
    return u && list.Contains(u) ? u : nullptr;
}

bool HasCountry(const CGXUnitList* list, const CGXCountry* country)
{
    if (!list || !country)
        return false;
    for (CGXUnit* u : *list)
        if (u && u->GetCountry() == country)
            return true;
    return false;
}

bool HasRebels(const CGXUnitList* list)
{
    if (!list)
        return false;
    for (CGXUnit* u : *list)
        if (CountryIdOf(u) == kRebels)
            return true;
    return false;
}

CGXCRT* Crt() { return database ? database->GetCRT() : nullptr; }

// A day's two results follow each other with nothing in between: the
// combat whose result has just dated its wars, as its last step, and the
// combat whose second result needs no second dating (the same countries,
// wars and day). Only the host's phase step sends two results in a row;
// elsewhere both stay null and every result dates the wars.
const CGXCombat* s_warsJustDatedBy = nullptr;
// These pointers are only compared with this and never dereferenced, so they do not keep a combat
// alive.
const CGXCombat* s_warsAlreadyDatedFor = nullptr;

// The unit's agent decides whether its side breaks off the battle.
int CheckForRetreat(CGXUnitAgent* agent, CGXCombat&) { return agent && CGXNotices::AgentRetreats(*agent) ? 1 : 0; }

}  // namespace


// =================================================================== sides

CGXCombatant::CGXCombatant(CGXCombat* combat, bool attacker) : m_pCombat(combat), m_bAttacker(attacker) {}

CGXCombatant::~CGXCombatant() = default;

// Passing null clears the leader but keeps m_pLeadingCountry. SendBattleResultEvents depends on
// that: it asks for the winner's leading country after HandleCombatEnded has cleared the leaders.
void CGXCombatant::SetLeader(CGXLeader* leader)
{
    m_pLeader = leader;
    if (leader && leader->GetCountry())
        m_pLeadingCountry = leader->GetCountry();
    CGXCombatant* other = m_pCombat ? m_pCombat->GetSide(!m_bAttacker) : nullptr;
    // Each side's bonus is a difference between the two leaders, so a new leader on one side
    // changes both.
    if (leader && other && other->GetLeader()) {
        CalcLeaderBonus();
        other->CalcLeaderBonus();
    }
}

// Gives 0 to 9. It moves the game's random sequence, which is why SetPhase calls it on the host
// only.
void CGXCombatant::RollDie() { m_die = GameRand() % 10; }

// Takes the unit off this side and tells it so; false means that it was not listed here. An
// emptied side is done, which lets TerminationCheck end the combat.
bool CGXCombatant::UnitRemoved(CGXUnit* unit)
{
    CGXUnitList* list = GetUnits();
    if (!list || !unit || !list->Contains(unit))
        return false;
    // Asked before the unit leaves: the side's leader may be the unit's own
    // default leader, which goes with the unit.
    const bool ledIt = LedBy(*unit);
    list->Remove(unit);
    unit->CombatEnded(m_pCombat->GetID());
    if (list->IsEmpty()) {
        m_bDone = 1;
        SetLeader(nullptr);
    } else if (ledIt) {
        m_pLeader = nullptr;
        SetLeader(list->GetHighestRankingLeader());
    }
    return true;
}

// The leader may be the unit's built-in default or one of the leaders attached to it.
bool CGXCombatant::LedBy(CGXUnit& unit) const
{
    return m_pLeader && (m_pLeader == &unit.GetDefaultLeader() || unit.GetLeaders().Contains(m_pLeader));
}

// Only takes the unit from its country; KillUnit has had it removed from the side before the
// delete event is sent.
bool CGXCombatant::UnitDeleted(CGXUnit* unit)
{
    if (unit && unit->GetCountry())
        unit->GetCountry()->DeleteUnit(unit->GetID());
    return true;
}

void CGXCombatant::HandleLeaderKilled(CGXLeader* leader)
{
    if (!Host() || !leader || !leader->GetCountry())
        return;
    CGXUnitList* list = GetUnits();
    // Both sides are told of a death, and only one that still has units of the leader's country
    // asks for a replacement.
    if (!HasCountry(list, leader->GetCountry()))
        return;
    auto* e = new CGXRequestReplacementLeaderEvent(_CGXEVT_REQUEST_REPLACEMENT_LEADER_, LEADER_SERVER);
    e->GetData()->country = leader->GetCountry()->GetCountryID();
    e->GetData()->unit = leader->unit;
    e->GetData()->leader = leader->GetID();
    PostLocalEvent(e);
}

void CGXCombatant::RemoveOldLeader(CGXLeader* leader)
{
    if (leader && leader == m_pLeader) {
        CGXUnitList* list = GetUnits();
        m_pLeader = nullptr;
        // Chooses among the units still listed; a side without any is left without a leader.
        SetLeader(list ? list->GetHighestRankingLeader() : nullptr);
    }
}

void CGXCombatant::KillAll()
{
    if (!Host())
        return;
    CGXUnitList* list = GetUnits();
    if (!list)
        return;
    while (!list->IsEmpty()) {
        CGXUnit* first = *list->Begin();
        m_pCombat->KillUnit(first);
        // A unit the combat server did not take out leaves here, so the
        // loop always ends.
        if (!list->IsEmpty() && *list->Begin() == first)
            UnitRemoved(first);
    }
}

void CGXCombatant::HandleCombatEnded()
{
    CGXUnitList* list = GetUnits();
    SetLeader(nullptr);
    if (!list)
        return;
    const CGXCombatant* other = m_pCombat->GetSide(!m_bAttacker);
    // True only for the side that held out against a beaten enemy. Its units take up the moves the
    // battle interrupted; after a draw nobody does.
    const bool restart = Host() && !m_bDone && other && other->IsDone();
    // Walked by id because ending a unit's combat may change the list.
    for (const DynamicID& id : IdsOf(*list)) {
        CGXUnit* u = StillIn(*list, id);
        if (!u)
            continue;
        u->CombatEnded(m_pCombat->GetID());
        if (restart && u->GetInterruptedProvince() != 0)
            CGXUnitServer::ScheduleRestartedMove(u);
    }
    list->RemoveAll();
}

void CGXCombatant::BattleWon(CGXCombatant&)
{
    if (!Host())
        return;
    // Rebuilt from the units still standing, so a country whose units have all gone is not told
    // that it won. EndCombat has to call this before the end event empties the lists.
    m_countries.RemoveAll();
    if (CGXUnitList* list = GetUnits())
        for (CGXUnit* u : *list) {
            const CGXCountryID c = CountryIdOf(u);
            if (u && u->GetCountry() && !m_countries.Contains(c))
                m_countries.Append(c);
        }
}

// Only announces the retreat; HandleRetreat carries it out on each machine. Province 0 leaves each
// unit to find its own destination.
void CGXCombatant::Retreat(int province)
{
    if (!Host())
        return;
    auto* e = new CGXRetreatEvent(_CGXEVT_COMBAT_RETREAT_, m_pCombat->GetID());
    e->GetData()->combat = m_pCombat->GetID();
    e->GetData()->province = province;
    e->GetData()->attacker = m_bAttacker ? 1 : 0;
    ProcessGlobalEvent(e);
}

void CGXCombatant::HandleRetreat(int province)
{
    // Set before the pursuit loss is sent: HandleCombatResult takes men from a retreating side but
    // leaves its morale alone, so the pursuit cannot set off a second retreat.
    m_bRetreating = 1;
    m_retreatProvince = province;
    CGXCombatant* pursuer = m_pCombat->GetSide(!m_bAttacker);
    const int type = m_pCombat->type;
    if (Host() && pursuer && (type == kCombatLand || type == kCombatNaval || type == kCombatAssault)) {
        // Pursuit costs the day's men loss once for each point by which the pursuer's leader is
        // better: ratings 4 against 2 with a loss of 50 cost another 100 men. An equal or slower
        // pursuer inflicts nothing.
        const int d = Manoeuvre(pursuer->GetLeader()) - Manoeuvre(m_pLeader);
        if (d > 0)
            m_pCombat->CombatResult(static_cast<float>(d) * m_fMenLoss, 0.0f, m_bAttacker);
    }
    if (CGXUnitList* list = GetUnits())
        for (const DynamicID& id : IdsOf(*list))
            if (CGXUnit* u = StillIn(*list, id))
                if (!u->IsRetreating())
                    u->Retreat();
}

// Moves the beaten units out, on the host only. Each goes to the ordered province if it can,
// otherwise to one of its own finding, and a unit that finds none is destroyed.
void CGXCombatant::RetreatNow()
{
    if (!Host())
        return;
    CGXUnitList* list = GetUnits();
    if (list) {
        for (const DynamicID& id : IdsOf(*list)) {
            CGXUnit* u = StillIn(*list, id);
            if (!u)
                continue;
            int destination = 0;
            if (m_retreatProvince != 0 && u->CanRetreatTo(m_retreatProvince, GameRandom()))
                destination = m_retreatProvince;
            else
                destination = u->GetRetreatProvinceID();
            if (destination == 0) {
                m_pCombat->KillUnit(u);
                continue;
            }
            // The unit leaves the combat before it gets its move order.
            CGXCombatServer::RemoveUnit(m_pCombat, u, m_bAttacker);
            auto* e = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
            e->GetData()->unit = u->GetID();
            e->GetData()->province = static_cast<uint16_t>(destination);
            e->GetData()->newDestination = 1;
            ProcessLocalEvent(e);
        }
    }
    // Set even when no unit was left to move, so that the combat can end.
    m_bDone = 1;
}

// Spreads the side's men loss over its units by size, then lowers the side's morale and starts a
// retreat if it breaks. A done or retreating side, or one whose enemy is retreating, loses men but
// no morale.
void CGXCombatant::HandleCombatResult(float menLoss, float moraleLoss)
{
    CGXUnitList* list = GetUnits();
    if (!list)
        return;
    // Zero stands for morale not yet worked out, as TroopsJoined reads it; a beaten side is set to
    // 0.4 instead. A zero at this point is therefore reported.
    if (m_fCurrentMorale == 0.0f)
        HX_assert_failed("_vCurrentMorale", __FILE__, __LINE__);
    // Measured once, before any unit shrinks, so every share is taken from the same total.
    const float total = list->GetInternalTotalSize();
    bool godMode = false;
    // A side without men takes no loss: there is nothing to divide it by.
    if (total > 0.0f && menLoss > 0.0f) {
        const float ratio = menLoss / total;
        for (const DynamicID& id : IdsOf(*list)) {
            CGXUnit* u = StillIn(*list, id);
            if (!u)
                continue;
            if (u->InGodMode())
                godMode = true;
            // With 1000 men on the side and 50 to lose, ratio is 0.05 and a unit of 300 loses 15.
            const float loss = ratio * u->GetInternalTotalSize();
            if (loss > 0.0f && u->GetCountry()) {
                auto* e = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, u->GetCountry()->GetID());
                e->GetData()->unit = u->GetID();
                e->GetData()->amount = loss;
                e->GetData()->kind = 1;
                // A local event is enough, because the combat result itself reaches every machine
                // and each applies the loss there.
                ProcessLocalEvent(e);
            }
            // Read after the loss has been applied. Every machine reduces the unit, but only the
            // host decides that it is dead.
            if (u->GetInternalTotalSize() <= 0.0f && Host())
                m_pCombat->KillUnit(u);
        }
    } else {
        // Without men to lose the units are still searched, since the morale step below needs the
        // flag.
        for (CGXUnit* u : *list)
            if (u && u->InGodMode())
                godMode = true;
    }
    const CGXCombatant* other = m_pCombat->GetSide(!m_bAttacker);
    if (m_bDone || m_bRetreating || (other && other->IsRetreating()))
        return;
    float loss = moraleLoss;
    // Halves the loss and does not let it take morale below 0.9: from 1.0 a loss of 0.4 becomes
    // 0.2, then 0.1, and morale ends at 0.9. A side already below 0.9 loses nothing. This holds
    // only while the side can inflict harm itself.
    if (godMode && (GetFireValue() > 0.0f || GetShockValue() > 0.0f)) {
        loss *= 0.5f;
        if (m_fCurrentMorale - loss < 0.9f)
            loss = m_fCurrentMorale - 0.9f;
        if (loss < 0.0f)
            loss = 0.0f;
    }
    const float morale = m_fCurrentMorale - loss;
    if (morale > 0.0f) {
        m_fCurrentMorale = morale;
        list->SetMorale(morale);
        return;
    }
    // A broken side keeps a little morale, so that it can still retreat.
    m_fCurrentMorale = kBrokenMorale;
    list->SetMorale(kBrokenMorale);
    // No retreat is ordered when the enemy is already done, since the combat is then about to end.
    if (Host() && other && !other->IsDone())
        Retreat(0);
}

// CGXCombat::AddUnit offers each unit to both sides; only the one whose role matches takes it, and
// a unit already listed is ignored.
void CGXCombatant::AddUnit(CGXUnit* unit, bool attacker)
{
    if (!unit || attacker != m_bAttacker)
        return;
    CGXUnitList* list = GetUnits();
    if (!list || list->Contains(unit))
        return;
    const CGXCountryID c = CountryIdOf(unit);
    if (unit->GetCountry() && !m_countries.Contains(c))
        m_countries.Append(c);
    UpdateLeader(unit->GetHighestRanking());
    // The morale has to be averaged before the unit is appended; afterwards its men would count on
    // both sides of the average.
    UpdateMorale(unit);
    UpdateTurnoverSize(unit);
    list->Append(unit);
    unit->CombatStarted(m_pCombat->GetID(), attacker);
    // A unit that joins a side already giving way retreats with it.
    if (m_bRetreating)
        unit->Retreat();
}

void CGXCombatant::UpdateLeader(CGXLeader* leader)
{
    if (!leader)
        return;
    // A smaller rank number is the higher rank. On equal rank the present leader stays.
    if (!m_pLeader || leader->rank < m_pLeader->rank)
        SetLeader(leader);
}

void CGXCombatant::UpdateMorale(CGXUnit* unit)
{
    CGXUnitList* list = GetUnits();
    const float sideSize = list ? static_cast<float>(list->GetTotalSize()) : 0.0f;
    const float unitSize = static_cast<float>(unit->GetTotalSize());
    if (sideSize + unitSize == 0.0f)
        return;
    // An average weighted by men: 3000 at morale 1.0 joined by 1000 at 2.0 give (3000 + 2000) /
    // 4000 = 1.25. The test above avoids dividing by zero when neither has men.
    m_fCurrentMorale = (m_fCurrentMorale * sideSize + unit->GetMorale() * unitSize) / (sideSize + unitSize);
}

// Only ever grows, so it holds all the men who joined; CalcMajorBattle compares it with those
// still there.
void CGXCombatant::UpdateTurnoverSize(CGXUnit* unit) { m_turnoverSize += unit->GetUnitSize(); }

// Works out what this side will suffer per day in the phase, using the opponent's strength, table
// column and die. The figures are stored and used again each day until the next SetPhase.
void CGXCombatant::CalculateLosses(CGXCombatant& o, int phase)
{
    const bool fire = phase == kFirePhase;
    const float value = fire ? o.GetFireValue() : o.GetShockValue();
    const int column = fire ? o.GetFireColumn() : o.GetShockColumn();
    const int modifier = fire ? o.GetDieRollFireModifier() : o.GetDieRollShockModifier();
    // A die of 8 with a modifier of 3 looks up row 11; anything above 15 uses row 15.
    const int result = std::clamp(o.GetDie() + modifier, 0, 15);
    m_fMenLoss = 0.0f;
    m_fMoraleLoss = 0.0f;
    const CGXCRT* crt = Crt();
    // Written as a negation so that a NaN value is rejected too. An opponent at or below broken
    // morale does no harm.
    if (!(value > 0.0f) || column < 0 || column >= CGXCRT::kColumns || o.GetCurrentMorale() <= kBrokenMorale || !crt)
        return;
    // The table gives the loss for a whole phase; a fifth of it falls due each day.
    m_fMenLoss = value * crt->GetLoss(column, result) / 5.0f;
    m_fMoraleLoss = crt->GetMorale(column, result) / 5.0f * o.GetMoraleInflictingFactor();
}

int CGXCombatant::GetDieRollFire() { return std::max(0, m_die + GetDieRollFireModifier()); }

int CGXCombatant::GetDieRollShock() { return std::max(0, m_die + GetDieRollShockModifier()); }

// Grows with the square root of the country's morale and is never below 1. A land morale of 8
// gives 0.5 x 8 = 4 and a factor of 2; in an assault the same country gets 8 / 3 and about 1.63.
float CGXCombatant::GetMoraleInflictingFactor()
{
    const int type = m_pCombat->type;
    if (!m_pLeadingCountry || type == kCombatCover || type == kCombatSiege)
        return 1.0f;
    float km;
    if (type == kCombatNaval)
        km = 0.5f * m_pLeadingCountry->GetNavalMorale();
    else if (type == kCombatAssault)
        km = m_pLeadingCountry->GetLandMorale() / 3.0f;
    else
        km = 0.5f * m_pLeadingCountry->GetLandMorale();
    return std::sqrt(std::max(1.0f, km));
}

void CGXCombatant::CalcLeaderBonus()
{
    const CGXCombatant* other = m_pCombat->GetSide(!m_bAttacker);
    // Leaders give no bonus in an assault, and a side without one has none.
    if (!m_pLeader || m_pCombat->type == kCombatAssault) {
        m_fireDieModifier = m_shockDieModifier = 0;
        return;
    }
    const CGXLeader* theirs = other ? other->GetLeader() : nullptr;
    // Only the better leader gains: fire 5 against 3 gives this side 2 and the other 0. An enemy
    // without a leader counts as 0.
    m_fireDieModifier = std::max(0, m_pLeader->GetFire() - (theirs ? theirs->GetFire() : 0));
    m_shockDieModifier = std::max(0, m_pLeader->GetShock() - (theirs ? theirs->GetShock() : 0));
}

void CGXCombatant::LeaderCheck()
{
    if (!Host())
        return;
    // The draw is made whatever the leader, so that the sequence of draws
    // does not depend on who commands.
    const int draw = GameRand() % 100;
    CProvince* p = m_pCombat->GetProvince();
    // One value in a hundred strikes, so a check carries about a 1% risk. Leaders that are not
    // historical, and any leader in a besieged province, are spared.
    if (draw != 17 || !m_pLeader || !m_pLeader->IsHistorical() || (p && p->UnderSiege()))
        return;
    auto* e = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, m_pCombat->GetID());
    e->GetData()->leader = m_pLeader->GetID();
    ProcessGlobalEvent(e);
}

void CGXCombatant::SetCurrentMorale(float morale)
{
    if (morale == 0.0f)
        HX_assert_failed("_vCurrentMorale", __FILE__, __LINE__);
    m_fCurrentMorale = morale;
}

void CGXCombatant::CalcMorale()
{
    if (CGXUnitList* list = GetUnits())
        m_fCurrentMorale = list->GetMorale();
}

// Works out the morale of a side that still stands at 0 once this unit has men. A side that
// already has a morale keeps it, so the wear of earlier days is not undone.
void CGXCombat::TroopsJoined(CGXUnit& unit)
{
    for (CGXCombat* c : {unit.GetBattle(), unit.GetSiegeCombat()}) {
        if (!c || c->IsEnded())
            continue;
        for (CGXCombatant* side : {c->GetAttacker(), c->GetDefender()})
            if (side && side->GetCurrentMorale() == 0.0f && side->GetUnits() && side->GetUnits()->Contains(&unit))
                side->CalcMorale();
    }
}

bool CGXCombatant::IsPreviousProvince(int province)
{
    if (CGXUnitList* list = GetUnits())
        for (CGXUnit* u : *list)
            if (u && u->GetPreviousProvince() == province)
                return true;
    return false;
}

// True when one and the same unit is both in a battle and in a siege combat.
bool CGXCombatant::InMultipleCombats()
{
    if (CGXUnitList* list = GetUnits())
        for (CGXUnit* u : *list)
            if (u && u->GetBattle() && u->GetSiegeCombat())
                return true;
    return false;
}

// Takes the unit off the list as UnitRemoved does, but does not tell the unit that its combat
// ended.
void CGXCombatant::ForgetUnit(CGXUnit* unit)
{
    CGXUnitList* list = GetUnits();
    if (!list || !unit || !list->Contains(unit))
        return;
    const bool ledIt = LedBy(*unit);
    list->Remove(unit);
    if (list->IsEmpty()) {
        m_bDone = 1;
        SetLeader(nullptr);
    } else if (ledIt) {
        m_pLeader = nullptr;
        SetLeader(list->GetHighestRankingLeader());
    }
}

void CGXCombatant::ChangeTag(CGXCountryID from, CGXCountryID to)
{
    // Appends only if the old tag was there and the new one is not, so the list gains neither a
    // stranger nor a duplicate.
    if (m_countries.Remove(from) && !m_countries.Contains(to))
        m_countries.Append(to);
}

// ================================================================== combat

CGXCombat::CGXCombat(DynamicID& id, int kind, CProvince* where, const CDate& start)
    : CGXDynamicObject(id), type(kind), province(where ? where->id : 0), startDate(start), m_pProvince(where)
{
    // A general name, used until the start event renames the combat with GetTypeName.
    Rename("Combat");
}

CGXCombat::~CGXCombat()
{
    // Units still listed (a combat deleted without its end) are let go, so
    // none keeps a pointer to it.
    for (CGXCombatant* side : {m_pAttacker, m_pDefender})
        if (CGXUnitList* list = side ? side->GetUnits() : nullptr) {
            for (const DynamicID& id : IdsOf(*list))
                if (CGXUnit* u = StillIn(*list, id))
                    if (u->GetBattle() == this || u->GetSiegeCombat() == this)
                        u->CombatEnded(GetID());
            list->RemoveAll();
        }
    delete m_pAttacker;
    delete m_pDefender;
}

// Returns null for an unknown kind. The caller receives a new object.
CGXCombat* CGXCombat::Create(int kind, DynamicID& id, CProvince* where, const CDate& start)
{
    switch (kind) {
    case kCombatLand:
        return new CGXLandCombat(id, where, start);
    case kCombatNaval:
        return new CGXNavalCombat(id, where, start);
    case kCombatCover:
    case kCombatSiege:
    case kCombatAssault:
        // The three siege kinds come from a hook; while it is unset no such combat can be made.
        return CreateSiege ? CreateSiege(id, where, start) : nullptr;
    default:
        return nullptr;
    }
}

void CGXCombat::Rename(const char* kind)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %u in Prov%d", kind, static_cast<unsigned>(GetID().number), province);
    SetName(text);
}

// The combat changes through the events handled here. Global ones reach every machine and keep the
// copies alike, while the phase event is a local one of the host.
int CGXCombat::Update(CGXEvent* e)
{
    if (!e || !e->GetEventData())
        return 0;
    switch (e->GetType()) {
    case _CGXEVT_COMBAT_ADD_UNIT_: {
        const auto& d = Payload<CGXCombatUnitEventData>(e);
        if (CGXUnit* u = UnitOf(d.unit))
            if (!u->IsDeleted())
                AddUnit(u, d.attacker != 0);
        break;
    }
    case _CGXEVT_COMBAT_DELETE_UNIT_: {
        const auto& d = Payload<CGXCombatUnitEventData>(e);
        if (CGXUnit* u = UnitOf(d.unit))
            UnitDeleted(u, d.attacker != 0);
        break;
    }
    case _CGXEVT_COMBAT_REMOVE_UNIT_: {
        const auto& d = Payload<CGXCombatUnitEventData>(e);
        if (CGXUnit* u = UnitOf(d.unit))
            UnitRemoved(u, d.attacker != 0);
        break;
    }
    case _CGXEVT_COMBAT_PHASE_:
        // The phase step runs on the host alone; the war learns of the
        // combat from the results the step sends, on every machine alike.
        if (!m_bEnded) {
            // While busy, UnitRemoved does not end the combat by itself. Units may die in the
            // middle of the step, and ExecuteCombatPhase checks for the end once, when it has
            // finished.
            m_bBusy = 1;
            ExecuteCombatPhase();
            m_bBusy = 0;
        }
        break;
    case _CGXEVT_COMBAT_STARTED_:
        Rename(GetTypeName());
        m_bBusy = 1;
        CombatStarted();
        m_bBusy = 0;
        // Put back after CombatStarted, so that nothing done during the start overwrites the
        // loaded morale.
        if (m_bLoadedMorale) {
            m_bLoadedMorale = false;
            m_pAttacker->SetCurrentMorale(m_loadedMorale[0]);
            m_pDefender->SetCurrentMorale(m_loadedMorale[1]);
        }
        break;
    case _CGXEVT_COMBAT_ENDED_:
        HandleCombatEnded();
        break;
    case _CGXEVT_COMBAT_RETREAT_: {
        const auto& d = Payload<CGXRetreatEventData>(e);
        HandleRetreat(d.province, d.attacker != 0);
        break;
    }
    case _CGXEVT_COMBAT_RESULT_: {
        const auto& d = Payload<CGXCombatResultEventData>(e);
        // A result usually arrives inside a phase step that is already busy; resetting the flag to
        // 0 here would lift the step's protection too early.
        const int32_t was = m_bBusy;
        m_bBusy = 1;
        if (s_warsAlreadyDatedFor != this)
            UpdateWar();
        // Cleared before the result is handled, so a further result sent from inside it, such as a
        // pursuit loss, dates its wars itself.
        s_warsAlreadyDatedFor = nullptr;
        HandleCombatResult(d.fire ? kFirePhase : kShockPhase, d.result1, d.result2, d.attacker != 0);
        m_bBusy = was;
        // The war's last battle date follows the day's result, which every
        // machine applies: the phase itself runs on the host alone, and the
        // date drives every country's monthly war exhaustion.
        UpdateWar();
        // Comes last, so FirePhase finds the mark only when this combat's result was the last to
        // finish.
        s_warsJustDatedBy = this;
        break;
    }
    case _CGXEVT_KILL_LEADER_:
        if (CGXLeader* l = CGXLeader::GetLeader(Payload<CGXLeaderEventData>(e).leader))
            HandleLeaderKilled(l);
        break;
    default:
        break;
    }
    return 0;
}

// Decides whether the combat opens with fire and alternates. If false, Init starts with shock and
// ExecuteCombatPhase stays with it.
bool CGXCombat::HasFireCapability() { return true; }

int CGXCombat::CalcRetreatPhases(CGXCombatant&, CGXCombatant&) { return 0; }

void CGXCombat::AddUnit(CGXUnit* unit, bool attacker)
{
    if (!unit)
        return;
    // Remembers the largest unit seen so far; it does not go down when units leave.
    m_largestUnit = std::max(m_largestUnit, unit->GetUnitSize());
    m_pAttacker->AddUnit(unit, attacker);
    m_pDefender->AddUnit(unit, attacker);
}

bool CGXCombat::UnitRemoved(CGXUnit* unit, bool)
{
    // Both sides are asked whatever the flag says, since each looks in its own list.
    const bool a = m_pAttacker->UnitRemoved(unit);
    const bool d = m_pDefender->UnitRemoved(unit);
    if (!a && !d)
        return false;
    // Outside a phase step nobody else would notice that a side has run empty, so the end is
    // checked here. EndCombat works only once, because it turns back when m_bEnded is set.
    if (Host() && !m_bBusy && !m_bEnded && TerminationCheck())
        EndCombat();
    return true;
}

// Joins a unit only when it opposes exactly one side. One that opposes both or neither stays out,
// and the answer is false.
bool CGXCombat::TryToJoin(CGXUnit* unit)
{
    if (!unit)
        return false;
    const bool vsDefenders = m_pDefender->GetUnits() && m_pDefender->GetUnits()->IsValidOpponent(unit);
    const bool vsAttackers = m_pAttacker->GetUnits() && m_pAttacker->GetUnits()->IsValidOpponent(unit);
    if (vsDefenders && !vsAttackers) {
        AddAttacker(unit);
        return true;
    }
    if (vsAttackers && !vsDefenders) {
        AddDefender(unit);
        return true;
    }
    return false;
}

// The order matters: the modifiers have to be known before SetPhase works out the first losses
// with them.
void CGXCombat::Init()
{
    m_pAttacker->Init();
    m_pDefender->Init();
    CalculateInitialModifiers();
    SetPhase(HasFireCapability() ? kFirePhase : kShockPhase);
}

void CGXCombat::CalculateInitialModifiers()
{
    m_pAttacker->CalculateInitialModifiers(*m_pDefender);
    m_pDefender->CalculateInitialModifiers(*m_pAttacker);
}

void CGXCombat::CombatStarted()
{
    Init();
    if (Host()) {
        // A side may already be done at the start; the combat then ends without a single phase.
        if (TerminationCheck())
            EndCombat();
        else
            ScheduleNextPhase();
    }
    // From here on it only informs the local player; the state of the combat is no longer touched.
    if (!CGXGame::InGame() || !LocalPlayer::Country() || !m_pProvince)
        return;
    CGXUnitList* attackers = m_pAttacker->GetUnits();
    CGXUnitList* defenders = m_pDefender->GetUnits();
    const bool sea = !m_pProvince->IsLand();
    const char* where = m_pProvince->GetName();
    if (HasCountry(defenders, LocalPlayer::Country()) && !HasRebels(attackers)) {
        // A side without a leader (pirates, a fleet without its admiral) has
        // no leading country: its first unit's country attacks.
        CGXCountry* them = m_pAttacker->GetLeadingCountry();
        if (!them && attackers)
            for (CGXUnit* u : *attackers)
                if (u && u->GetCountry()) {
                    them = u->GetCountry();
                    break;
                }
        const CGXCountryID theirId = them ? them->GetCountryID() : 0;
        gMessageHandler.ShowMessage(sea ? 149 : 151, theirId, "", where, them ? them->GetName() : "", province);
    } else if (HasCountry(attackers, LocalPlayer::Country()) && !HasRebels(defenders)) {
        gMessageHandler.ShowMessage(sea ? 148 : 150, LocalPlayer::Country()->GetCountryID(), "", where, province);
    }
}

// The daily steps form a chain: each one schedules the next for the following day, and a step that
// ends the combat schedules none.
void CGXCombat::ScheduleNextPhase()
{
    if (!Host())
        return;
    auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_PHASE_, GetID());
    e->GetData()->combatType = type;
    e->GetData()->combat = GetID();
    e->GetData()->date = Today();
    CDate next = Today();
    next.AddDays(1);
    ScheduleLocalEvent(e, next);
}

void CGXCombat::SetPhase(int phase)
{
    m_dayCounter = 0;
    m_phase = phase;
    // Every machine rolls here; only the host's dice decide a result, and a
    // client's must never move the game generator.
    if (Host()) {
        m_pAttacker->RollDie();
        m_pDefender->RollDie();
    }
    // Needs both dice: each side's loss is read from the other's roll, so neither call may come
    // before the second RollDie.
    m_pAttacker->CalculateLosses(*m_pDefender, phase);
    m_pDefender->CalculateLosses(*m_pAttacker, phase);
}

void CGXCombat::ExecuteCombatPhase()
{
    if (!Host())
        return;
    // Init leaves the counter at 0, so the first phase covers days 1 to 4 and day 5 opens the
    // next. That one starts its own count at 0 on the same day and so lasts five days, 5 to 9.
    if (++m_dayCounter > 4) {
        LeaderCheck();
        // Fire and shock alternate; without fire capability shock follows shock, with new dice.
        SetPhase(m_phase == kShockPhase && HasFireCapability() ? kFirePhase : kShockPhase);
    }
    if (m_phase == kFirePhase)
        FirePhase();
    else
        ShockPhase();
    // An attacker at broken morale whose enemy does it no harm would otherwise stand there for
    // good: it inflicts nothing, and with no morale loss it never breaks again.
    if (m_phase == kShockPhase && m_pAttacker->GetMenLoss() == 0.0f && m_pAttacker->GetMoraleLoss() == 0.0f &&
        m_pAttacker->GetCurrentMorale() <= kBrokenMorale && !m_pDefender->IsDone())
        m_pAttacker->Retreat(0);
    if ((type == kCombatLand || type == kCombatNaval) && m_pProvince && m_pProvince->continent == kEurope) {
        const bool sea = type == kCombatNaval;
        // Counts infantry and cavalry on land, warships and galleys at sea, and nothing else.
        auto strength = [sea](CGXCombatant* side) {
            CGXUnitList* l = side->GetUnits();
            if (!l)
                return 0;
            return sea ? l->GetWarships() + l->GetGalleys() : l->GetInf() + l->GetCav();
        };
        // Both strengths are taken before anybody is killed, so the second test still compares the
        // original numbers.
        const int a = strength(m_pAttacker), d = strength(m_pDefender);
        // A side outnumbered by more than ten to one is wiped out: against 1000, 99 men are lost
        // but 100 still fight. This applies only to field and naval battles on the continent
        // numbered 2, and not to a side already retreating.
        if (static_cast<float>(d) < static_cast<float>(a) / 10.0f && !m_pAttacker->IsDone() &&
            !m_pDefender->IsDone() && !m_pDefender->IsRetreating()) {
            m_pDefender->SetDone();
            m_pDefender->KillAll();
        }
        if (static_cast<float>(a) < static_cast<float>(d) / 10.0f && !m_pAttacker->IsDone() &&
            !m_pDefender->IsDone() && !m_pAttacker->IsRetreating()) {
            m_pAttacker->SetDone();
            m_pAttacker->KillAll();
        }
    }
    if ((type == kCombatLand || type == kCombatNaval) && !m_pAttacker->IsDone() && !m_pDefender->IsDone()) {
        CGXUnitList* attackers = m_pAttacker->GetUnits();
        CGXUnitList* defenders = m_pDefender->GetUnits();
        // The first unit in the list speaks for its side. The defenders' agent is asked only if
        // the attackers' agent exists and chose to stay.
        CGXUnit* first = attackers && !attackers->IsEmpty() ? *attackers->Begin() : nullptr;
        if (first && first->GetAgent()) {
            if (CheckForRetreat(first->GetAgent(), *this) == 0) {
                CGXUnit* theirs = defenders && !defenders->IsEmpty() ? *defenders->Begin() : nullptr;
                if (theirs && theirs->GetAgent())
                    CheckForRetreat(theirs->GetAgent(), *this);
            }
        }
    }
    if (TerminationCheck())
        EndCombat();
    else
        ScheduleNextPhase();
}

void CGXCombat::FirePhase()
{
    // Copied before the first result goes out, so nothing which that result sets off can change
    // what the defender suffers.
    const float men = m_pDefender->GetMenLoss();
    const float morale = m_pDefender->GetMoraleLoss();
    s_warsJustDatedBy = nullptr;
    CombatResult(m_pAttacker->GetMenLoss(), m_pAttacker->GetMoraleLoss(), true);
    // Once the first result has finished a side, the second is not sent.
    if (!TerminationCheck()) {
        s_warsAlreadyDatedFor = s_warsJustDatedBy == this ? this : nullptr;
        CombatResult(men, morale, false);
        s_warsAlreadyDatedFor = nullptr;
    }
    s_warsJustDatedBy = nullptr;
}

// Takes the same path as fire. The difference lies in the losses SetPhase worked out from the
// shock values, and in the phase carried by the event.
void CGXCombat::ShockPhase() { FirePhase(); }

// The attacker flag names the side that suffers the loss, not the one that causes it.
void CGXCombat::CombatResult(float menLoss, float moraleLoss, bool attacker)
{
    auto* e = new CGXCombatResultEvent(_CGXEVT_COMBAT_RESULT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->fire = static_cast<uint8_t>(m_phase);
    e->GetData()->attacker = attacker ? 1 : 0;
    e->GetData()->result1 = menLoss;
    e->GetData()->result2 = moraleLoss;
    ProcessGlobalEvent(e);
}

void CGXCombat::HandleCombatResult(int, float menLoss, float moraleLoss, bool attacker)
{
    GetSide(attacker)->HandleCombatResult(menLoss, moraleLoss);
}

// One done side is enough; when both are done the combat ends as a draw.
bool CGXCombat::TerminationCheck() const { return m_pAttacker->IsDone() || m_pDefender->IsDone(); }

bool CGXCombat::IsSideDone(bool attacker) const
{
    const CGXCombatant* side = GetSide(attacker);
    return side && side->IsDone();
}

// Removes the unit from the combat and then has it deleted on every machine. A unit not found
// among the attackers is treated as a defender.
void CGXCombat::KillUnit(CGXUnit* unit)
{
    if (!Host() || !unit)
        return;
    bool attacker = m_pAttacker->GetUnits() && m_pAttacker->GetUnits()->Contains(unit);
    CGXCombatant* side = GetSide(attacker);
    // Kept because the pointer may be dead after the removal.
    const DynamicID id = unit->GetID();
    CGXCombatServer::RemoveUnit(this, unit, attacker);
    // A fortress side's units are only removed here; no delete event is sent for them.
    if (IsSiegeLikeCombat(type) && side->IsFortressCombatant())
        return;
    // The removal may have ended the unit (a garrison): look it up again.
    if (!UnitOf(id))
        return;
    auto* e = new CGXCombatUnitEvent(_CGXEVT_COMBAT_DELETE_UNIT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->unit = id;
    e->GetData()->attacker = attacker ? 1 : 0;
    ProcessGlobalEvent(e);
}

void CGXCombat::UnitDeleted(CGXUnit* unit, bool attacker) { GetSide(attacker)->UnitDeleted(unit); }

void CGXCombat::AddAttacker(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted())
        return;
    auto* e = new CGXCombatUnitEvent(_CGXEVT_COMBAT_ADD_UNIT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->unit = unit->GetID();
    e->GetData()->attacker = 1;
    // Sent as a global event so that the unit joins on every machine, where Update adds it.
    ProcessGlobalEvent(e);
}

void CGXCombat::AddDefender(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted())
        return;
    auto* e = new CGXCombatUnitEvent(_CGXEVT_COMBAT_ADD_UNIT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->unit = unit->GetID();
    e->GetData()->attacker = 0;
    ProcessGlobalEvent(e);
}

void CGXCombat::HandleRetreat(int where, bool attacker)
{
    CGXCombatant* r = GetSide(attacker);
    CGXCombatant* p = GetSide(!attacker);
    // Read before the call below sets the flag. If either side was already giving way, the units
    // are not moved out a second time.
    const bool rWas = r->IsRetreating();
    const bool pWas = p->IsRetreating();
    r->HandleRetreat(where);
    // Runs after the retreating side has been marked and before its units leave the list.
    p->HandlePursuit();
    if (rWas || pWas)
        return;
    if (Host())
        r->RetreatNow();
    // The side that gave way is done on every machine, not only where its
    // retreat was carried out: the end of the combat lifts the morale of
    // those who held the field by it, and each machine lifts its own.
    r->SetDone();
}

void CGXCombat::LeaderCheck()
{
    m_pAttacker->LeaderCheck();
    m_pDefender->LeaderCheck();
}

void CGXCombat::HandleLeaderKilled(CGXLeader* leader)
{
    if (!leader)
        return;
    if (CGXCountry* c = leader->GetCountry())
        c->m_baseVP.Add(2, static_cast<float>(leader->rank + 25));
    m_pAttacker->HandleLeaderKilled(leader);
    m_pDefender->HandleLeaderKilled(leader);
}

void CGXCombat::RemoveOldLeader(CGXLeader* leader)
{
    m_pAttacker->RemoveOldLeader(leader);
    m_pDefender->RemoveOldLeader(leader);
    // Needed although RemoveOldLeader may call SetLeader: that recalculates only while both sides
    // have a leader, so a side left without one would keep its old bonus.
    m_pAttacker->CalcLeaderBonus();
    m_pDefender->CalcLeaderBonus();
}

void CGXCombat::CalcMorale()
{
    m_pAttacker->CalcMorale();
    m_pDefender->CalcMorale();
}

// Valid means that no country has an enemy on its own side and each has one on the other. Example:
// if A and B attack C but only A is at war with C, the combat is not valid.
bool CGXCombat::IsValid() const
{
    const CGXCountryList& a = m_pAttacker->GetCountries();
    const CGXCountryList& d = m_pDefender->GetCountries();
    if (a.IsEmpty() || d.IsEmpty())
        return false;
    for (CGXCountryID c : a)
        if (a.IsEnemy(c) || !d.IsEnemy(c))
            return false;
    for (CGXCountryID c : d)
        if (d.IsEnemy(c) || !a.IsEnemy(c))
            return false;
    if (IsSiegeLikeCombat(type)) {
        CGXCountry* controller = m_pProvince ? m_pProvince->controller : nullptr;
        // In a siege each attacking unit must also be hostile to the province's present
        // controller. One exiled unit, or a missing controller, makes it invalid.
        if (CGXUnitList* list = m_pAttacker->GetUnits())
            for (CGXUnit* u : *list) {
                CGXCountry* c = u ? u->GetCountry() : nullptr;
                if (!u || u->IsExiled() || !c || !controller || c == controller ||
                    !c->IsEnemy(controller->GetCountryID()))
                    return false;
            }
    }
    return true;
}

void CGXCombat::UpdateWar()
{
    const CDate today = Today();
    // Going through the attackers is enough to reach every pairing, since each is dated against
    // the whole list of defenders.
    for (CGXCountryID a : m_pAttacker->GetCountries()) {
        CGXCountry* ca = CGXCountry::AtSlot(a);
        if (ca && ca->m_pDiplomacy)
            ca->m_pDiplomacy->SetLastBattleDateOfWarsWith(m_pDefender->GetCountries(), today);
    }
}

void CGXCombat::ChangeTag(CGXCountryID from, CGXCountryID to)
{
    m_pAttacker->ChangeTag(from, to);
    m_pDefender->ChangeTag(from, to);
}

void CGXCombat::HandleCombatEnded()
{
    // Set before the sides release their units, so a removal during the release cannot start
    // EndCombat again.
    m_bEnded = 1;
    m_pAttacker->HandleCombatEnded();
    m_pDefender->HandleCombatEnded();
}

void CGXCombat::CleanupCombat()
{
    if (CProvince* provinces = CGameMapProvince::Province)
        for (int i = 0; i < CGameMapProvince::kSaved; ++i)
            provinces[i].DeleteCombatList();
}

void CGXCombat::ForgetUnit(CGXUnit* unit)
{
    m_pAttacker->ForgetUnit(unit);
    m_pDefender->ForgetUnit(unit);
}

bool CGXCombat::BesiegersHaveLeader() const { return m_pAttacker && m_pAttacker->GetLeader(); }

// Gives 0 outside the siege kinds and for a province without a city.
int CGXCombat::GetBreaches() const
{
    return IsSiegeLikeCombat(type) && m_pProvince && m_pProvince->city ? m_pProvince->city->GetBreaches() : 0;
}

void CGXCombat::EndCombat()
{
    if (!Host() || m_bEnded)
        return;
    // There is a winner only if exactly one side is done. Both calls have to come before the end
    // event, because they count units in lists which that event empties.
    if (!m_pAttacker->IsDone() && m_pDefender->IsDone()) {
        m_pAttacker->BattleWon(*m_pDefender);
        CalcMajorBattle(*m_pAttacker, *m_pDefender);
    } else if (!m_pDefender->IsDone() && m_pAttacker->IsDone()) {
        m_pDefender->BattleWon(*m_pAttacker);
        CalcMajorBattle(*m_pDefender, *m_pAttacker);
    }
    // Two separate event objects are needed: one for the combat on every machine, one for the
    // combat server.
    auto make = [this]() {
        auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_ENDED_, GetID());
        e->GetData()->combatType = type;
        e->GetData()->combat = GetID();
        e->GetData()->date = Today();
        return e;
    };
    ProcessGlobalEvent(make());
    // Comes after the combat has ended, so the country lists are used here; the unit lists are
    // already empty.
    SendBattleResultEvents();
    auto* server = make();
    server->SetReceiver(COMBAT_SERVER);
    PostLocalEvent(server);
}

void CGXCombat::CalcMajorBattle(CGXCombatant& winner, CGXCombatant& loser)
{
    // Men who joined minus men still listed. Units that left in retreat count as lost too, not
    // only the fallen.
    auto lost = [](CGXCombatant& side) {
        CGXUnitList* l = side.GetUnits();
        return side.GetTurnoverSize() - (l ? l->GetUnitSize() : 0);
    };
    const int winnerLost = lost(winner);
    const int loserLost = lost(loser);
    // Needs at least 10000 men on each side, a loser who lost about two thirds, and a winner who
    // lost less than half as many. A loser of 15000 must have lost about 9990; if it lost 10000,
    // the winner must have lost under 5000.
    m_bMajorBattle = winner.GetTurnoverSize() > 9999 && loser.GetTurnoverSize() > 9999 &&
                             winnerLost < static_cast<int>(static_cast<float>(loserLost) * 0.5f) &&
                             static_cast<int>(static_cast<float>(loser.GetTurnoverSize()) * 0.666f) <= loserLost
                         ? 1
                         : 0;
}

void CGXCombat::SendBattleResultEvents()
{
    if (!Host())
        return;
    // The defender is the default, so w is a true winner only when draw below is false.
    CGXCombatant* w = !m_pAttacker->IsDone() && m_pDefender->IsDone() ? m_pAttacker : m_pDefender;
    CGXCombatant* l = w == m_pAttacker ? m_pDefender : m_pAttacker;
    const bool draw = !(!w->IsDone() && l->IsDone());
    const bool siegeLike = IsSiegeLikeCombat(type);
    // Attackers who fail in a siege cause no won or lost events; the countries still get their
    // notices.
    const bool quiet = siegeLike && m_pAttacker->IsDone();
    const int wonType = siegeLike ? _CGXEVT_PROVSIEGEWON_ : _CGXEVT_PROVBATTLEWON_;
    const int lostType = siegeLike ? _CGXEVT_PROVSIEGELOST_ : _CGXEVT_PROVBATTLELOST_;
    // The winner's leading country takes control of a land province. A field battle does not
    // decide this where a fortress stands.
    if (m_pProvince && m_pProvince->IsLand() && !draw &&
        !(type == kCombatLand && m_pProvince->GetFortressLevel() > 0) && w->GetLeadingCountry())
        m_pProvince->SendControllerEvent(w->GetLeadingCountry());
    // Shared by both calls of tell, so only the very first notice of the combat carries it.
    bool first = true;
    auto tell = [&](CGXCombatant* side, bool won) {
        // The list may change while the countries are told: walk a copy.
        std::vector<CGXCountryID> ids;
        for (CGXCountryID c : side->GetCountries())
            ids.push_back(c);
        for (CGXCountryID c : ids) {
            if (draw) {
                CGXNotices::NotifyBattleResult(c, *this, kBattleDraw, first);
                first = false;
                continue;
            }
            CGXCountry* country = CGXCountry::AtSlot(c);
            if (!quiet && country) {
                if (won) {
                    const CGXCountryList& losers = l->GetCountries();
                    // The event is created with room for exactly this many losers, so the loop
                    // below must walk the same list.
                    auto* e = new CGXBattleWonEvent(wonType, country->GetID(), static_cast<uint32_t>(losers.GetSize()));
                    e->GetData()->province = province;
                    e->GetData()->combatValue = static_cast<uint16_t>(m_bMajorBattle);
                    int i = 0;
                    for (CGXCountryID x : losers)
                        e->GetData()->losers[i++] = x;
                    ProcessGlobalEvent(e);
                } else {
                    auto* e = new CGXBattleLostEvent(lostType, country->GetID());
                    e->GetData()->province = province;
                    e->GetData()->combatValue = static_cast<uint16_t>(m_bMajorBattle);
                    ProcessGlobalEvent(e);
                }
            }
            CGXNotices::NotifyBattleResult(c, *this, won ? kBattleWon : kBattleLost, first);
            first = false;
        }
    };
    // The winners are told first, so the first notice is theirs whenever a country is left on that
    // side.
    tell(w, true);
    tell(l, false);
}
