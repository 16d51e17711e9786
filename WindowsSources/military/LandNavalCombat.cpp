// The land and naval battles: the result-table columns of their sides, the
// die modifiers of terrain, crossings, cavalry and coasts, and the battle
// sounds that follow the phase.
#include "military/Combat.h"

#include <utility>

#include "world/GameMap.h"

#include "foundation/CombatTables.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "nations/LocalPlayer.h"
#include "world/Province.h"

namespace {

constexpr CGXCountryID kRebels = 339;

// Looks up the result-table column for a pair of land or naval eras, with the own era as first
// index and the enemy's as second. Both must lie in 0 to kEras - 1. Without a database, without an
// index for the slot or with an era out of range the answer is -1, so callers can store it without
// checking first.
int Column(int slot, int own, int enemy)
{
    const CRTIndex* index = database ? database->GetIndex(slot) : nullptr;
    if (!index || own < 0 || enemy < 0 || own >= CRTIndex::kEras || enemy >= CRTIndex::kEras)
        return -1;
    return index->Get(own, enemy);
}

// The side's total of one unit value (fire or shock), in list order.
float Sum(CGXUnitList& list, float (CGXUnit::*value)())
{
    float v = 0.0f;
    for (CGXUnit* u : list)
        if (u)
            v += (u->*value)();
    return v;
}

float SumFire(CGXUnitList& list) { return Sum(list, &CGXUnit::GetFireValue); }
float SumShock(CGXUnitList& list) { return Sum(list, &CGXUnit::GetShockValue); }

// Whether the local player has units on either side.
bool PlayerTakesPart(CGXCombat& c)
{
    // Without this test a null local country would equal the null country of an ownerless unit,
    // and the battle would count as the player's.
    if (!LocalPlayer::Country())
        return false;
    for (bool attacker : {true, false})
        if (CGXUnitList* l = c.GetSide(attacker)->GetUnits())
            for (CGXUnit* u : *l)
                if (u && u->GetCountry() == LocalPlayer::Country())
                    return true;
    return false;
}

}  // namespace

// ==================================================================== land

CGXLandCombatant::~CGXLandCombatant() = default;

// Works out the column and modifier members that the die-roll getters and result tables read
// later. Both modifiers are cleared first, so a second call starts afresh instead of adding up.
// The attacker's penalties do add up within one call: mountain -1, more cavalry than infantry
// there another -1, and a crossing of kind 2 a further -2, together -4.
void CGXLandCombatant::CalculateInitialModifiers(CGXCombatant& opponent)
{
    m_attackerModifier = 0;
    m_cavalrySuperiority = 0;
    CGXArmyList* theirs = opponent.GetArmies();
    const int own = m_armies.GetLandTechEra();
    const int enemy = theirs ? theirs->GetLandTechEra() : 0;
    m_fireColumn = Column(COMBAT_LAND_FIRE, own, enemy);
    m_shockColumn = Column(COMBAT_LAND_SHOCK, own, enemy);
    CProvince* p = m_pCombat->GetProvince();
    const int terrain = p ? p->terrain : kTerrainPlains;
    if (IsAttacker() && terrain == kTerrainMountain)
        m_attackerModifier = -1;
    // On these three terrains nobody gains cavalry superiority, and a cavalry-heavy attacker is
    // penalised instead. Elsewhere the bonus needs strictly more than twice the enemy's cavalry:
    // 2001 against 1000 earns it, 2000 does not. An opponent without an army list gives no bonus.
    if (terrain == kTerrainForest || terrain == kTerrainMountain || terrain == kTerrainMarsh) {
        if (IsAttacker() && m_armies.GetCav() > m_armies.GetInf())
            m_attackerModifier -= 1;
    } else if (theirs && m_armies.GetCav() > 2 * theirs->GetCav()) {
        m_cavalrySuperiority = 1;
    }
    if (!IsAttacker() || !p)
        return;
    // A crossing: the penalty of the last army that counts one.
    int crossing = 0;
    // The value is overwritten, not summed. An army over a kind 2 link followed by one over a kind
    // 1 link leaves -1, while an army over a link of another kind leaves the earlier value as it
    // is.
    for (CGXUnit* u : m_armies) {
        if (!u)
            continue;
        const int from = u->GetPreviousProvince();
        // An army with no previous province counts as having crossed, at -1, unless it belongs to
        // the rebels. An army without a country takes the penalty too.
        if (from == 0) {
            if (!u->GetCountry() || u->GetCountry()->GetCountryID() != kRebels)
                crossing = -1;
            continue;
        }
        for (int i = 0; i < p->neighborCount; ++i) {
            const Adjacent& a = p->neighbors[i];
            if (a.id != from)
                continue;
            if (a.kind == 1)
                crossing = -1;
            else if (a.kind == 2)
                crossing = -2;
            break;
        }
    }
    m_attackerModifier += crossing;
}

float CGXLandCombatant::GetFireValue() { return SumFire(m_armies); }

float CGXLandCombatant::GetShockValue() { return SumShock(m_armies); }

int CGXLandCombatant::GetDieRollFireModifier()
{
    // The terrain and crossing penalty counts for the attacker in both phases, while cavalry
    // superiority enters the shock roll only.
    return m_fireDieModifier + (IsAttacker() ? m_attackerModifier : 0);
}

int CGXLandCombatant::GetDieRollShockModifier()
{
    return m_shockDieModifier + m_cavalrySuperiority + (IsAttacker() ? m_attackerModifier : 0);
}

namespace {
// Where a battle sounds: its province's centre on the map.
CPoint MapPosition(CProvince* where) { return where ? CGameMap::GetCenterPoint(where->id) : CPoint(-1, -1); }
}  // namespace

// The object owns both patterns. Building them plays nothing: Follow hands one to the player, and
// Stop takes both back.
CGXBattleSound::CGXBattleSound(SRow* fireRows, int fireParameter, SRow* shockRows, int shockParameter, CPoint at)
    : fire(new CPattern(fireRows, fireParameter, at)), shock(new CPattern(shockRows, shockParameter, at))
{
}

CGXBattleSound::~CGXBattleSound()
{
    Stop();
    delete fire;
    delete shock;
}

// The old patterns leave the player before they are deleted, so it is not left with a pointer to
// freed memory. The source's pointers become null, which makes its own Stop and deletes do
// nothing. The combat constructors depend on this, as they assign from a temporary that is
// destroyed at once.
CGXBattleSound& CGXBattleSound::operator=(CGXBattleSound&& other) noexcept
{
    if (this == &other)
        return *this;
    Stop();
    delete fire;
    delete shock;
    fire = std::exchange(other.fire, nullptr);
    shock = std::exchange(other.shock, nullptr);
    return *this;
}

// Any phase other than kShockPhase plays the fire pattern. The other pattern is removed first, so
// the two do not sound together, and either pointer may be null after a move.
void CGXBattleSound::Follow(int phase)
{
    CPattern* on = phase == kShockPhase ? shock : fire;
    CPattern* off = phase == kShockPhase ? fire : shock;
    if (off)
        PatternPlayer.RemovePattern(off);
    if (on)
        PatternPlayer.AddPattern(on);
}

void CGXBattleSound::Stop()
{
    if (fire)
        PatternPlayer.RemovePattern(fire);
    if (shock)
        PatternPlayer.RemovePattern(shock);
}

CGXLandCombat::CGXLandCombat(DynamicID& id, CProvince* where, const CDate& start)
    : CGXCombat(id, kCombatLand, where, start)
{
    m_pAttacker = new CGXLandCombatant(this, true);
    m_pDefender = new CGXLandCombatant(this, false);
    sound = CGXBattleSound(MusketLandCombat, 4, SwordLandCombat, 2, MapPosition(where));
}

// Takes combatants the caller has already built, for battles whose sides are not two plain land
// combatants or whose kind is not kCombatLand. The shock sound gets parameter 4 here and 2 in the
// other constructor.
CGXLandCombat::CGXLandCombat(DynamicID& id, int kind, CProvince* where, const CDate& start, CGXCombatant* attacker,
                             CGXCombatant* defender)
    : CGXCombat(id, kind, where, start)
{
    m_pAttacker = attacker;
    m_pDefender = defender;
    sound = CGXBattleSound(MusketLandCombat, 4, SwordLandCombat, 4, MapPosition(where));
}

CGXLandCombat::~CGXLandCombat() { sound.Stop(); }

bool CGXLandCombat::HasFireCapability()
{
    // One side above 0.1 is enough for the battle to have fire.
    return m_pAttacker->GetFireValue() > 0.1f || m_pDefender->GetFireValue() > 0.1f;
}

// The result is the lead of p over r in leader movement plus a cavalry bonus, never below 0. A
// missing leader counts as movement 0. With movement 4 against 3 and cavalry 3000 against 2000 the
// lead is 1, the first test fails (3000 < 4000), the second holds (6000 > 2000), and the answer is
// 2. Clients get 0.
int CGXLandCombat::CalcRetreatPhases(CGXCombatant& r, CGXCombatant& p)
{
    if (!CGXGame::IsHost())
        return 0;
    int d = (p.GetLeader() ? p.GetLeader()->movement : 0) - (r.GetLeader() ? r.GetLeader()->movement : 0);
    const int theirCav = p.GetUnits() ? p.GetUnits()->GetCav() : 0;
    const int ownCav = r.GetUnits() ? r.GetUnits()->GetCav() : 0;
    if (theirCav >= 2 * ownCav)
        d += 2;
    else if (2 * theirCav > ownCav)
        d += 1;
    return d >= 0 ? d : 0;
}

void CGXLandCombat::HandleCombatResult(int phase, float menLoss, float moraleLoss, bool attacker)
{
    // A client's phase follows the host's results.
    if (phase != m_phase)
        SetPhase(phase);
    CGXCombat::HandleCombatResult(phase, menLoss, moraleLoss, attacker);
}

// The base class records the phase for every battle, but only one with the local player's units in
// it is heard.
void CGXLandCombat::SetPhase(int phase)
{
    CGXCombat::SetPhase(phase);
    if (PlayerTakesPart(*this))
        sound.Follow(phase);
}

// =================================================================== naval

CGXNavalCombatant::~CGXNavalCombatant() = default;

void CGXNavalCombatant::CalculateInitialModifiers(CGXCombatant& opponent)
{
    // Despite its name this value comes from geography: it is 1 when a neighbouring land province
    // belongs to the side's leading country. Each side works out its own, so both may have it, and
    // several such provinces still give 1.
    m_wind = 0;
    CProvince* p = m_pCombat->GetProvince();
    if (p && m_pLeadingCountry)
        for (int i = 0; i < p->neighborCount && !m_wind; ++i) {
            const int id = p->neighbors[i].id;
            CProvince* n = CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
            if (n && n->IsLand() && n->owner == m_pLeadingCountry)
                m_wind = 1;
        }
    CGXFleetList* theirs = opponent.GetFleets();
    const int own = m_fleets.GetNavalTechEra();
    // An opponent without a fleet list is read as era 0, which is still a valid index, so a column
    // can be found.
    const int enemy = theirs ? theirs->GetNavalTechEra() : 0;
    m_fireColumn = Column(COMBAT_NAVAL_FIRE, own, enemy);
    m_shockColumn = Column(COMBAT_NAVAL_SHOCK, own, enemy);
}

float CGXNavalCombatant::GetFireValue() { return SumFire(m_fleets); }

float CGXNavalCombatant::GetShockValue() { return SumShock(m_fleets); }

int CGXNavalCombatant::GetDieRollFireModifier() { return m_fireDieModifier + m_wind; }

int CGXNavalCombatant::GetDieRollShockModifier() { return m_shockDieModifier + m_wind; }

CGXNavalCombat::CGXNavalCombat(DynamicID& id, CProvince* where, const CDate& start)
    : CGXCombat(id, kCombatNaval, where, start)
{
    m_pAttacker = new CGXNavalCombatant(this, true);
    m_pDefender = new CGXNavalCombatant(this, false);
    // Both phases use the same cannon rows and differ only in the parameter.
    sound = CGXBattleSound(CannonNavalCombat, 4, CannonNavalCombat, 2, MapPosition(where));
}

CGXNavalCombat::~CGXNavalCombat() { sound.Stop(); }

void CGXNavalCombat::HandleCombatResult(int phase, float menLoss, float moraleLoss, bool attacker)
{
    // As on land, a client's phase follows the host's results: only the host
    // steps the phases, and a client kept the fire phase it started with.
    if (phase != m_phase)
        SetPhase(phase);
    CGXCombat::HandleCombatResult(phase, menLoss, moraleLoss, attacker);
}

void CGXNavalCombat::SetPhase(int phase)
{
    CGXCombat::SetPhase(phase);
    if (PlayerTakesPart(*this))
        sound.Follow(phase);
}
