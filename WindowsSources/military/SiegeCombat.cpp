/*
 * Runs the siege of a province's city, with the besieging armies on one side and a garrison army
 * raised for the siege on the other, in the modes cover, siege and assault. The host decides: it
 * rolls the die, schedules the phases and sends events, and Update applies the garrison, mode and
 * result events. The progress of a siege is kept on the city, where both sides read it for their
 * siege values. In a siege, ExecuteCombatPhase leads through SiegePhase and a result event to
 * HandleSiegeResult, after which the host schedules the next phase, changes the mode or ends the
 * siege.
 */
#include "military/SiegeCombat.h"

#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "foundation/CombatTables.h"
#include "foundation/Random.h"
#include "sprites/UnitSprite.h"
#include "military/CombatServer.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "nations/DiplomacyPlay.h"

using dipplay::IsLocalPlayer;
using dipplay::LocalCountry;
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "session/Scheduler.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kRebels = 339;
// Fills the value field of the result event. HandleSiegeResult ignores that field and works the
// siege value out from the city.
constexpr int kUnusedSiegeValue = -100000;

// Keeps an era inside the combat tables: -1 becomes 0, and kEras or more becomes kEras - 1.
int Era(int era) { return std::clamp(era, 0, CRTIndex::kEras - 1); }

// Answers -1 when the database or the table for the slot is not there.
int Column(int slot, int own, int enemy)
{
    const CRTIndex* index = database ? database->GetIndex(slot) : nullptr;
    return index ? index->Get(Era(own), Era(enemy)) : -1;
}

// A missing side or list counts as no men, so callers need no tests.
int TotalSize(CGXCombatant* side)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    return units ? units->GetTotalSize() : 0;
}

CGXCountry* CountryOf(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// Addressed to the province and sent as a global event, so the damage is not applied here by the
// caller.
void SendLevel(int eventType, int province, float amount)
{
    auto* e = new CGXLevelEvent(static_cast<uint32_t>(eventType), CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
    e->GetData()->damage = amount;
    ProcessGlobalEvent(e);
}

// Whether the local player's country has units on the side.
bool LocalOn(CGXCombatant* side)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    if (!units)
        return false;
    for (CGXUnit* u : *units)
        if (u && IsLocalPlayer(u->GetCountry()))
            return true;
    return false;
}

}  // namespace

// ================================================================ besiegers

void CGXSiegeCombatant::CalculateInitialModifiers(CGXCombatant& opponent)
{
    // An assault gives the besiegers no attacker or cavalry bonus. They read fire and shock from
    // two tables, while the garrison uses one for both.
    m_attackerModifier = 0;
    m_cavalrySuperiority = 0;
    CGXArmyList* theirs = opponent.GetArmies();
    const int own = m_armies.GetLandTechEra();
    // An opponent without an army list counts as era 0.
    const int enemy = theirs ? theirs->GetLandTechEra() : 0;
    m_fireColumn = Column(COMBAT_ASSAULT_FIRE, own, enemy);
    m_shockColumn = Column(COMBAT_ASSAULT_SHOCK, own, enemy);
}

float CGXSiegeCombatant::GetFireValue() { return m_armies.GetFireValueNoCav(); }
float CGXSiegeCombatant::GetShockValue() { return m_armies.GetShockValueNoCav(); }

// The fortress level counts against both die rolls until the first breach, which removes the
// penalty entirely. At level 3 a modifier of 1 becomes -2, and is 1 again after one breach.
int CGXSiegeCombatant::FortressPenalty()
{
    auto* siege = m_pCombat ? m_pCombat->GetSiegeCombat() : nullptr;
    if (!siege || siege->GetBreaches() > 0)
        return 0;
    return siege->GetGarrison()->GetFortressLevel();
}

int CGXSiegeCombatant::GetDieRollFireModifier() { return m_fireDieModifier - FortressPenalty(); }
int CGXSiegeCombatant::GetDieRollShockModifier() { return m_shockDieModifier - FortressPenalty(); }

// The besiegers' half of the siege value; CalcSiegeValue sets both numbers on the city.
int CGXSiegeCombatant::GetSiegeValue()
{
    auto* siege = m_pCombat ? m_pCombat->GetSiegeCombat() : nullptr;
    return siege ? siege->GetG() + siege->GetLa() : 0;
}

void CGXSiegeCombatant::SetLeader(CGXLeader* leader)
{
    CProvince* p = m_pCombat ? m_pCombat->GetProvince() : nullptr;
    // The old leader is not asked for his country: he may already be gone
    // (his unit left the siege and was deleted with him).
    CGXCountry* previous = m_nSupplyCountry >= 0 ? CGXCountry::AtSlot(m_nSupplyCountry) : (p ? p->controller : nullptr);
    // The former country is worked out above, before this call replaces the leader.
    CGXLandCombatant::SetLeader(leader);
    // After a null leader this is -1, and the next call then takes the province's controller as
    // the former country.
    m_nSupplyCountry = leader && leader->GetCountry() ? leader->GetCountry()->GetCountryID() : -1;
    if (!leader || !p)
        return;
    // The besiegers' country changes the supply the province gives.
    if (leader->GetCountry() != previous && previous)
        p->UpdateSupply(previous);
}

// A failed assault need not lift the siege. Against a level 2 fortress 10000 men go back to
// besieging and 2000 to covering; with fewer, or in the other two modes, the besiegers really
// leave.
void CGXSiegeCombatant::Retreat(int province)
{
    auto* siege = m_pCombat ? m_pCombat->GetSiegeCombat() : nullptr;
    if (!siege || !CGXGame::IsHost())
        return;
    if (siege->type == kCombatAssault) {
        if (siege->CanSiege()) {
            siege->ChangeMode(kCombatSiege);
            return;
        }
        if (siege->CanCover()) {
            siege->ChangeMode(kCombatCover);
            return;
        }
    }
    CGXLandCombatant::Retreat(province);
    // Whatever the retreat has left on the list had nowhere to go and is destroyed, so no besieger
    // stays behind.
    if (!m_armies.IsEmpty())
        KillAll();
}

// ================================================================= garrison

CGXFortressCombatant::CGXFortressCombatant(CGXCombat* combat, CProvince* province)
    : CGXLandCombatant(combat, false), m_pProvince(province)
{
}

CGXFortressCombatant::~CGXFortressCombatant()
{
    // A siege deleted without ending (the end of a game) takes its garrison.
    DropFortressUnit(true);
}

void CGXFortressCombatant::CalculateInitialModifiers(CGXCombatant& opponent)
{
    // The garrison gets one column for fire and shock alike, read with its own era first and the
    // besiegers' second.
    m_attackerModifier = 0;
    m_cavalrySuperiority = 0;
    CGXArmyList* theirs = opponent.GetArmies();
    const int column = Column(COMBAT_ASSAULT_DEFENDER, m_armies.GetLandTechEra(), theirs ? theirs->GetLandTechEra() : 0);
    m_fireColumn = column;
    m_shockColumn = column;
}

CGXCity* CGXFortressCombatant::GetCity() const { return m_pProvince ? m_pProvince->city : nullptr; }

int CGXFortressCombatant::GetFortressLevel() { return GetCity() ? static_cast<int>(GetCity()->fortress.level) : 0; }

// Higher means harder to take. With Ld 1, F 3, T 0, P 4 and D 0.9 the result is 1 + 3 + 0 - 4 - 0
// = 0; D counts only in whole numbers.
int CGXFortressCombatant::GetSiegeValue()
{
    const CGXCity* city = GetCity();
    if (!city)
        return 0;
    return city->GetLd() + city->GetF() + city->GetT() - city->GetP() - static_cast<int>(city->GetD());
}

// Looked up by id on the list each time instead of keeping a pointer, so a garrison that has left
// the list gives null.
CGXLandUnit* CGXFortressCombatant::GetFortressUnit() const
{
    if (m_armies.IsEmpty() || m_garrisonId == NOID)
        return nullptr;
    for (CGXUnit* u : m_armies)
        if (u && u->GetID() == m_garrisonId)
            return u->GetArmy();
    return nullptr;
}

bool CGXFortressCombatant::UnitRemoved(CGXUnit* unit)
{
    // The null test has to come first: with no garrison GetFortressUnit is null as well and would
    // equal a null unit.
    if (!unit || unit != GetFortressUnit())
        return false;
    // Losing the garrison finishes this side, for no other unit takes its place.
    DeleteFortressUnit();
    SetDone();
    return true;
}

void CGXFortressCombatant::Init()
{
    if (CGXLandUnit* u = GetFortressUnit())
        UpdateLeader(u->GetHighestRanking());
}

void CGXFortressCombatant::HandleCombatEnded()
{
    // The city is told by the combat's id, the counterpart of CombatStarted in CreateFortressUnit.
    if (GetCity() && m_pCombat)
        GetCity()->CombatEnded(m_pCombat->GetID());
    DeleteFortressUnit();
}

// The garrison has nowhere to march, so its retreat is the fall of the fortress: possible damage
// to the works, then to the city, and the side is done.
void CGXFortressCombatant::RetreatNow()
{
    if (!CGXGame::IsHost())
        return;
    DoFortressDamage(1.0f);
    CGXCombatant* besiegers = m_pCombat ? m_pCombat->GetAttacker() : nullptr;
    CGXCountry* mine = GetLeadingCountry();
    CGXCountry* theirs = besiegers ? besiegers->GetLeadingCountry() : nullptr;
    // Only besiegers of a hostile religion harm the population, by one for each hundred men: 20000
    // men ask for 200, before DoCityDamage applies its limits.
    if (mine && theirs && mine->IsReligiousEnemy(*theirs))
        DoCityDamage(static_cast<float>(TotalSize(besiegers)) * 0.01f);
    SetDone();
}

float CGXFortressCombatant::GetCityPopulation() const { return GetCity() ? GetCity()->GetPopulation() : 0.0f; }

// Reached through Update when the host's event arrives. It builds the garrison with the ids from
// the event, so that all machines know it by the same ones.
void CGXFortressCombatant::CreateFortressUnit(const CGXID& unitId, const CGXID& leaderId, int infantry, int cavalry,
                                              int artillery)
{
    if (!m_pCombat || !GetCity() || !m_pProvince)
        return;
    // Announced by the host over the network: a second garrison, an id that
    // is taken or numbers no army has are refused.
    if (GetFortressUnit() || unitId.type <= 4711 || CGXDynamicObject::GetObjectFromID(DynamicID(unitId)) ||
        infantry < 0 || cavalry < 0 || artillery < 0) {
        s_log.warn("siege %u in province %d: garrison %u refused", static_cast<unsigned>(m_pCombat->GetID().number),
                   m_pProvince->id, static_cast<unsigned>(unitId.number));
        return;
    }
    CGXCountry* controller = m_pProvince->controller;
    if (!controller)
        return;
    // Comes after the refusals above, so a refused garrison leaves the city untouched.
    GetCity()->CombatStarted(m_pCombat->GetID());
    auto* army = new CGXLandUnit(controller);
    army->Create(DynamicID(unitId));
    // No save carries the garrison: a loaded siege raises it again.
    army->KeepOutOfSaves();
    army->SetTroops(static_cast<float>(infantry), static_cast<float>(cavalry), static_cast<float>(artillery));
    army->SetLocation(m_pProvince->id);
    army->SetNotUnderDevelopment();
    army->SetMorale(controller->GetLandMorale());
    // The general is optional: when the id names no leader on this machine, the garrison goes
    // without one.
    if (CGXLeader* general = CGXLeader::GetLeader(leaderId)) {
        general->KeepOutOfSaves();
        army->AddLeader(leaderId);
    }
    army->SetCountry(controller);
    // Set together with the id before AddUnit, which runs CalcSiegeValue. That uses the flag to
    // tell a garrison worn down to nothing from one that has not arrived.
    m_bRaised = true;
    m_garrisonId = army->GetID();
    m_pCombat->AddUnit(army, false);
}

void CGXFortressCombatant::DeleteFortressUnit() { DropFortressUnit(false); }

// Both ways of losing the garrison end here. Without a garrison it returns at once, so it can run
// again after the unit is gone, as when the siege's destructor is followed by the combatant's.
void CGXFortressCombatant::DropFortressUnit(bool quiet)
{
    CGXLandUnit* unit = GetFortressUnit();
    if (!unit)
        return;
    CGXLeader* leader = unit->GetLeaders().IsEmpty() ? nullptr : *unit->GetLeaders().Begin();
    // The unit lets go of its leader first, because he is deleted below while the unit may still
    // exist.
    if (leader)
        unit->RemoveLeader(leader->GetID());
    // The quiet way is for destructors: it only clears the pointer and skips what SetLeader does
    // besides.
    if (quiet)
        m_pLeader = nullptr;
    else
        SetLeader(nullptr);
    // The leader was raised for this garrison alone: he leaves his country's
    // table before he goes.
    if (leader) {
        if (CGXCountry* c = leader->GetCountry())
            c->m_leaders.Remove(leader);
        delete leader;
    }
    // Marked before Delete, since the removal itself may be put off.
    unit->SetDeleted();
    // On a list being walked the army goes when the walk ends.
    m_armies.Delete(unit);
}

void CGXFortressCombatant::DoCityDamage(float amount)
{
    // A city of 5000 or fewer is spared, and no damage takes it below that.
    const float population = GetCityPopulation();
    if (!m_pProvince || population <= 5000.0f)
        return;
    // The smallest of three limits counts: 800 asked of a city of 5600 becomes 600, and 2500 asked
    // of a city of 30000 becomes 1000.
    amount = std::min({amount, population - 5000.0f, 1000.0f});
    SendLevel(_CGXEVT_CITY_DAMAGE_, m_pProvince->id, amount);
}

void CGXFortressCombatant::DoFortressDamage(float amount)
{
    // Damage happens on rolls of 80 to 99, one time in five. The number is drawn before the other
    // tests, so the random sequence moves on by one whatever the fortress is.
    const int roll = GameRand() % 100;
    const int level = GetFortressLevel();
    if (roll <= 79 || level <= 0 || !m_pProvince)
        return;
    // The level never falls below 1. With an amount of 1, level 3 loses 1, level 2 loses 1, and at
    // level 1 the amount becomes 0 and no event is sent.
    if (static_cast<float>(level) - amount <= 1.0f)
        amount = static_cast<float>(level - 1);
    if (amount > 0.0f)
        SendLevel(_CGXEVT_FORTRESS_DAMAGE_, m_pProvince->id, amount);
}

// ==================================================================== siege

CGXSiegeCombat::CGXSiegeCombat(DynamicID& id, CProvince* province, const CDate& start)
    : CGXLandCombat(id, kCombatCover, province, start, new CGXSiegeCombatant(this),
                    new CGXFortressCombatant(this, province)),
      m_pSiegeSprite(new CUnitSprite)
{
    m_pSiegeSprite->SetAll(0, 10, 28, 8, 1);
    if (province) {
        const CPoint centre = CGameMap::GetCenterPoint(province->id);
        m_pSiegeSprite->MoveTo(centre.x, centre.y);
    }
    siegeSound.Create(province ? CGameMap::GetCenterPoint(province->id) : CPoint(-1, -1));
    // The city is under siege on every machine from the start, not only
    // once the host's garrison arrives: a loaded siege's besiegers are there
    // before it.
    if (province && province->city && !province->city->siegeCombat)
        province->city->siegeCombat = this;
    if (!CGXGame::IsHost() || !province || !province->city || !province->controller)
        return;
    // The host raises the garrison and tells every machine.
    CGXCountry* controller = province->controller;
    CGXCity* city = province->city;
    // The general and the army take ids made from the siege's and a name
    // chosen by it, so that a loaded siege raises the same garrison. The
    // run-time counter still moves on by the two ids a new garrison once
    // took from it, so that the objects made after a siege are numbered as
    // before.
    CGXDynamicObject::GetUniqueDynamicID();
    CGXDynamicObject::GetUniqueDynamicID();
    CGXLeader* leader = gGlobal.m_pLeaderServer
                            ? gGlobal.m_pLeaderServer->CreateRandomLeader(controller->GetCountryID(), NOID, GXLEADER_GENERAL,
                                                                          GarrisonLeaderId(GetID()),
                                                                          GarrisonNameSeed(GetID()))
                            : nullptr;
    // A level 3 fortress in a full city gets 15000 infantry, and 30 artillery if its controller
    // can build them. Elsewhere it is half, 7500 and 15. A new garrison has no cavalry.
    const int level = province->GetFortressLevel();
    int infantry = level * 5000;
    int artillery = controller->CanBuildArtillery() ? level * 10 : 0;
    int cavalry = 0;
    if (!city->isCity()) {
        infantry /= 2;
        artillery /= 2;
    }
    // A siege read back from a saved game keeps its garrison, on every
    // machine, since event 40 carries it.
    if (const CGXSiegeRecord* saved = CGXCombat::s_pLoadingSiege) {
        // Negative saved numbers become 0, because CreateFortressUnit refuses a garrison with any
        // negative count.
        infantry = std::max(saved->infantry, 0);
        cavalry = std::max(saved->cavalry, 0);
        artillery = std::max(saved->artillery, 0);
    }
    // The host does not build the garrison here either; on every machine it comes from this event,
    // through Update.
    auto* e = new CGXCreateFortressUnitEvent(_CGXEVT_CREATE_FORTRESS_UNIT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->ticks = 0;
    e->GetData()->unit = GarrisonUnitId(GetID());
    // NOID when no leader server exists or it made no leader.
    e->GetData()->leader = leader ? leader->GetID() : NOID;
    e->GetData()->infantry = infantry;
    e->GetData()->cavalry = cavalry;
    e->GetData()->artillery = artillery;
    ProcessGlobalEvent(e);
}

CGXID CGXSiegeCombat::GarrisonUnitId(const CGXID& siege)
{
    // The number is kept and the type moved into the garrisons' range: a siege of type
    // kIdTypeFirstDynamic + 2 and number 57 gives kGarrisonUnitType + 2 and number 57. Changing
    // this changes the ids loaded sieges give their garrisons.
    return CGXID(kGarrisonUnitType + (siege.type - kIdTypeFirstDynamic), siege.number);
}

CGXID CGXSiegeCombat::GarrisonLeaderId(const CGXID& siege)
{
    // Built like the unit's id on another base, since the army and its general need separate ids.
    return CGXID(kGarrisonLeaderType + (siege.type - kIdTypeFirstDynamic), siege.number);
}

int CGXSiegeCombat::GarrisonNameSeed(const CGXID& siege)
{
    // Depends on the siege's id alone and lies between 1 and 1000003, never 0. Number 100 with
    // type 5 gives 3105 + 1 = 3106; the unsigned product may wrap without harm.
    return 1 + static_cast<int>((siege.number * 31u + siege.type) % 1000003u);
}

CGXSiegeCombat::~CGXSiegeCombat()
{
    // A siege deleted without ending (a loaded siege that lost its
    // besiegers, the end of a game) takes its garrison, before the combat
    // lets go of the units it lists.
    GetGarrison()->DropFortressUnit(true);
    delete m_pSiegeSprite;
    siegeSound.Stop();
}

CGXSiegeSound::~CGXSiegeSound()
{
    Stop();
    delete cannon;
}

void CGXSiegeSound::Create(CPoint at)
{
    delete cannon;
    cannon = new CPattern(CannonLandCombat, 4, at);
}

void CGXSiegeSound::Restart()
{
    // Removing, resetting and adding again makes the pattern start from its beginning and keeps it
    // from being listed twice.
    if (!cannon)
        return;
    PatternPlayer.RemovePattern(cannon);
    cannon->Init();
    PatternPlayer.AddPattern(cannon);
}

// Only takes the pattern out of the player; it is kept, so Restart can play it again.
void CGXSiegeSound::Stop()
{
    if (cannon)
        PatternPlayer.RemovePattern(cannon);
}

CGXCombat* CGXSiegeCombat::Make(DynamicID& id, CProvince* province, const CDate& start)
{
    return new CGXSiegeCombat(id, province, start);
}

// Gives the general combat code its way to make a siege, so it has to run before the first one is
// created through CreateSiege.
void CGXSiegeCombat::Register() { CGXCombat::CreateSiege = &CGXSiegeCombat::Make; }

int CGXSiegeCombat::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_SIEGE_CHANGEMODE_: {
        const int mode = static_cast<CGXCombatEvent*>(event)->GetData()->combatType;
        // HandleChangeMode stores the mode as the combat's type without a test, so a mode that is
        // no siege mode must be stopped here.
        if (IsSiegeLikeCombat(mode))
            HandleChangeMode(mode);
        else
            s_log.warn("siege %u: mode %d refused", static_cast<unsigned>(GetID().number), mode);
        return 0;
    }
    case _CGXEVT_SIEGE_RESULT_: {
        auto* d = static_cast<CGXSiegeResultEvent*>(event)->GetData();
        // The die decides the outcome on every machine, so only 1 to 10, what SiegePhase can roll,
        // is let through.
        if (d->roll < 1 || d->roll > 10) {
            s_log.warn("siege %u: die %d refused", static_cast<unsigned>(GetID().number), d->roll);
            return 0;
        }
        UpdateWar();
        HandleSiegeResult(d->roll, d->value);
        // Every machine dates the war's last fight by the siege's result.
        UpdateWar();
        return 0;
    }
    case _CGXEVT_CREATE_FORTRESS_UNIT_: {
        auto* d = static_cast<CGXCreateFortressUnitEvent*>(event)->GetData();
        GetGarrison()->CreateFortressUnit(d->unit, d->leader, d->infantry, d->cavalry, d->artillery);
        return 0;
    }
    default:
        // Everything else is left to the field combat.
        return CGXLandCombat::Update(event);
    }
}

// ------------------------------------------------------------ city values

int CGXSiegeCombat::GetBreaches() const { return GetCity() ? GetCity()->GetBreaches() : 0; }
// These getters answer 0 for a province without a city, and the setters below then do nothing.
int CGXSiegeCombat::GetG() const { return GetCity() ? GetCity()->GetG() : 0; }
int CGXSiegeCombat::GetLa() const { return GetCity() ? GetCity()->GetLa() : 0; }
int CGXSiegeCombat::GetP() const { return GetCity() ? GetCity()->GetP() : 0; }
int CGXSiegeCombat::GetLd() const { return GetCity() ? GetCity()->GetLd() : 0; }
int CGXSiegeCombat::GetF() const { return GetCity() ? GetCity()->GetF() : 0; }
int CGXSiegeCombat::GetT() const { return GetCity() ? GetCity()->GetT() : 0; }
// Cuts the fraction off, so a value growing by 0.3 counts for the first time at its fourth step,
// at 1.2.
int CGXSiegeCombat::GetD() const { return static_cast<int>(GetInternalD()); }
float CGXSiegeCombat::GetInternalD() const { return GetCity() ? GetCity()->GetD() : 0.0f; }
void CGXSiegeCombat::SetBreaches(int v)
{
    if (GetCity())
        GetCity()->SetBreaches(v);
}
void CGXSiegeCombat::SetG(int v)
{
    if (GetCity())
        GetCity()->SetG(v);
}
void CGXSiegeCombat::SetLa(int v)
{
    if (GetCity())
        GetCity()->SetLa(v);
}
void CGXSiegeCombat::SetP(int v)
{
    if (GetCity())
        GetCity()->SetP(v);
}
void CGXSiegeCombat::SetLd(int v)
{
    if (GetCity())
        GetCity()->SetLd(v);
}
void CGXSiegeCombat::SetF(int v)
{
    if (GetCity())
        GetCity()->SetF(v);
}
void CGXSiegeCombat::SetT(int v)
{
    if (GetCity())
        GetCity()->SetT(v);
}
void CGXSiegeCombat::SetD(float v)
{
    if (GetCity())
        GetCity()->SetD(v);
}

// ----------------------------------------------------------------- values

bool CGXSiegeCombat::CanSiege() { return TotalSize(m_pAttacker) >= GetGarrison()->GetFortressLevel() * 5000; }
// At level 3 covering takes 3000 men and besieging 15000; a fortress of level 0 asks for none.
bool CGXSiegeCombat::CanCover() { return TotalSize(m_pAttacker) >= GetGarrison()->GetFortressLevel() * 1000; }

// Added to the die in HandleSiegeResult, so a higher value brings the surrender nearer.
int CGXSiegeCombat::GetSiegeValue() { return m_pAttacker->GetSiegeValue() - m_pDefender->GetSiegeValue(); }

void CGXSiegeCombat::CalcWasMajorBattle()
{
    m_bMajorBattle = GetCity() && GetCity()->capital == 1 ? 1 : 0;
}

// Refreshes the city's numbers from the two armies. It has to run after each change to either side
// and before GetSiegeValue is read, which works only on the stored numbers.
void CGXSiegeCombat::CalcSiegeValue()
{
    CGXFortressCombatant* garrison = GetGarrison();
    CGXArmyList* besiegers = m_pAttacker->GetArmies();
    const int f = garrison->GetFortressLevel();
    SetLa(besiegers->GetSiegeValue());
    SetF(f);
    const int art = besiegers->GetArt();
    // Artillery is weighed against the fortress level. At level 3 it takes 30 guns for 1, 75 for 2
    // and 120 for 3, so 74 guns still give 1.
    SetG(art >= f * 40 ? 3 : art >= f * 25 ? 2 : art >= f * 10 ? 1 : 0);
    // A garrison under 100 men gives up; one not yet announced to this
    // machine is no garrison at all.
    if (garrison->GetArmies()->GetTotalSize() < 100 && (CGXGame::IsHost() || garrison->IsRaised()))
        SetP(15);
    SetLd(garrison->GetArmies()->GetSiegeValue());
}

int CGXSiegeCombat::CalcRetreatPhases(CGXCombatant& retreating, CGXCombatant& pursuing)
{
    // Only besiegers leaving an assault have retreat phases to go through. The garrison, and
    // besiegers who merely cover or besiege, get none.
    if (type != kCombatAssault || &retreating != m_pAttacker)
        return 0;
    return CGXLandCombat::CalcRetreatPhases(retreating, pursuing);
}

// ---------------------------------------------------------------- joining

bool CGXSiegeCombat::TryToJoin(CGXUnit* unit)
{
    // A unit that still has a path is on its way elsewhere and is not drawn in.
    if (!unit || unit->HasPath())
        return false;
    // The newcomer must be an enemy of the garrison and no enemy of the besiegers already there;
    // otherwise it does not belong on the attacking side.
    if (!m_pDefender->GetUnits()->IsValidOpponent(unit) || m_pAttacker->GetUnits()->IsValidOpponent(unit))
        return false;
    AddAttacker(unit);
    return true;
}

void CGXSiegeCombat::AddUnit(CGXUnit* unit, bool attacker)
{
    // The unit has to be on the list before the values are worked out, and CanSiege counts it too.
    CGXLandCombat::AddUnit(unit, attacker);
    CalcSiegeValue();
    // Reinforcements turn a cover into a siege by themselves: at level 2 this happens when the
    // besiegers reach 10000 men.
    if (attacker && CGXGame::IsHost() && type == kCombatCover && CanSiege())
        ChangeMode(kCombatSiege);
}

bool CGXSiegeCombat::UnitRemoved(CGXUnit* unit, bool)
{
    if (!unit)
        return false;
    // The unit's own side, whatever the event said.
    const bool attacker = unit != GetGarrison()->GetFortressUnit();
    const bool removed = CGXLandCombat::UnitRemoved(unit, attacker);
    // A side left empty is not worked out again.
    if (removed && !GetSide(attacker)->GetUnits()->IsEmpty())
        CalcSiegeValue();
    return removed;
}

// ------------------------------------------------------------------- start

void CGXSiegeCombat::CombatStarted()
{
    Init();
    // Too few men even to cover means no siege at all. The host sends them off and ends the
    // combat, unless the retreat has already ended it.
    if (!CanCover()) {
        if (CGXGame::IsHost()) {
            m_pAttacker->Retreat(0);
            if (!IsEnded())
                EndCombat();
        }
        return;
    }
    if (!CGXGame::InGame() || !m_pProvince)
        return;
    CGXCountry* controller = m_pProvince->controller;
    CGXCountry* besieger = m_pAttacker->GetLeadingCountry();
    if (controller && IsLocalPlayer(controller)) {
        bool show = true;
        // With rebels among the besiegers the message is held back until some besieging unit is
        // dated before today, so rebels who appeared this very day are not announced.
        if (m_pAttacker->GetCountries().Contains(kRebels)) {
            show = false;
            for (CGXUnit* u : *m_pAttacker->GetUnits())
                if (u && CGXGame::GetCurrentDate() > u->GetDate())
                    show = true;
        }
        if (show)
            gMessageHandler.ShowMessage(153, besieger ? besieger->GetCountryID() : 0, "", m_pProvince->GetName(),
                                        besieger ? besieger->GetName() : "", m_pProvince->id);
    } else if (LocalOn(m_pAttacker)) {
        gMessageHandler.ShowMessage(152, LocalCountry(), "", m_pProvince->GetName(), m_pProvince->id);
    }
}

// ------------------------------------------------------------------ modes

void CGXSiegeCombat::SendMode(int mode)
{
    // Does not test for the host itself; ChangeMode and Assault do so before calling it.
    auto* e = new CGXCombatEvent(_CGXEVT_SIEGE_CHANGEMODE_, GetID());
    e->GetData()->combatType = mode;
    e->GetData()->combat = GetID();
    e->GetData()->date = CGXGame::GetCurrentDate();
    ProcessGlobalEvent(e);
}

// Only sends the event. The type changes when HandleChangeMode runs, so callers should not count
// on the new mode merely because they asked for it.
void CGXSiegeCombat::ChangeMode(int mode)
{
    if (!CGXGame::IsHost() || !IsSiegeLikeCombat(mode))
        return;
    SendMode(mode);
}

void CGXSiegeCombat::Assault()
{
    if (!CGXGame::IsHost() || type == kCombatAssault)
        return;
    SendMode(kCombatAssault);
}

// Takes this siege's waiting phase events off the schedule. Without it a change of mode would
// leave the old chain of phases running beside the new one.
void CGXSiegeCombat::RemovePendingPhases()
{
    CGXID me = GetID();
    gEventScheduler.RemoveEvents(_CGXEVT_COMBAT_PHASE_, me, &CScheduler::Always);
}

void CGXSiegeCombat::HandleChangeMode(int mode)
{
    // Read before the type is overwritten, because the siege case depends on where the change
    // comes from.
    const int former = type;
    type = mode;
    siegeSound.Stop();
    const bool host = CGXGame::IsHost();
    switch (mode) {
    case kCombatSiege:
        // A siege that grows out of a cover starts its own chain of phases. The first comes after
        // a flat 30 days, without the shortening ScheduleNextPhase knows.
        if (former != kCombatAssault) {
            if (host) {
                RemovePendingPhases();
                auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_PHASE_, GetID());
                e->GetData()->combatType = type;
                e->GetData()->combat = GetID();
                e->GetData()->date = CGXGame::GetCurrentDate();
                CDate when = CGXGame::GetCurrentDate();
                when.AddDays(30);
                ScheduleLocalEvent(e, when);
            }
        } else {
            // Back from an assault, the garrison's morale is adjusted two steps and the sound of
            // the fighting ends; no phase is scheduled here.
            if (CGXLandUnit* u = GetGarrison()->GetFortressUnit()) {
                u->AdjustMorale();
                u->AdjustMorale();
            }
            sound.Stop();
        }
        break;
    case kCombatAssault:
        // Both sides' morale is taken anew from their units before Init prepares the fighting.
        m_pAttacker->CalcMorale();
        m_pDefender->CalcMorale();
        Init();
        if (host) {
            // The type is already the assault's, so the next phase is set for the following day.
            RemovePendingPhases();
            ScheduleNextPhase();
        }
        break;
    // A cover has no phases, so the waiting ones go and none is added.
    default:
        if (host)
            RemovePendingPhases();
        break;
    }
    // The units' sprites depend on the mode, so they are set once the type has changed.
    for (CGXCombatant* side : {m_pAttacker, m_pDefender})
        for (CGXUnit* u : *side->GetUnits())
            if (u)
                u->SetCombatSprite(GetID());
}

void CGXSiegeCombat::ScheduleNextPhase()
{
    // A cover stops here: nothing happens in it until the mode changes.
    if (!CGXGame::IsHost() || type == kCombatCover)
        return;
    int days = 1;
    if (type == kCombatSiege) {
        days = 30;
        CGXCountry* c = m_pAttacker->GetLeadingCountry();
        // In land era 6 the wait depends on the land technology level, with a week as the least:
        // level 50 gives 121 - 100 = 21 days, and level 60 gives 7 instead of 1.
        if (c && c->GetLandEra() == 6)
            days = std::max(7, 121 - 2 * c->GetLandTech().GetCurrentLevel());
    }
    auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_PHASE_, GetID());
    e->GetData()->combatType = type;
    e->GetData()->combat = GetID();
    e->GetData()->date = CGXGame::GetCurrentDate();
    CDate when = CGXGame::GetCurrentDate();
    when.AddDays(days);
    // Kept on the host, the only machine that executes phases.
    ScheduleLocalEvent(e, when);
}

void CGXSiegeCombat::SetPhase(int phase)
{
    // Only an assault uses the field battle's handling of phases; a siege or cover takes the plain
    // combat's.
    if (type == kCombatAssault)
        CGXLandCombat::SetPhase(phase);
    else
        CGXCombat::SetPhase(phase);
}

// ------------------------------------------------------------- the steps

void CGXSiegeCombat::ExecuteCombatPhase()
{
    if (!CGXGame::IsHost())
        return;
    if (m_pAttacker->InMultipleCombats()) {
        // Besiegers busy in a field battle make no progress.
        TakeMoraleFromUnits();
        // The chain has to go on, or the siege would stand still after the field battle is over.
        ScheduleNextPhase();
        return;
    }
    if (type == kCombatSiege) {
        TakeMoraleFromUnits();
        SiegePhase();
        // SiegePhase may have ended the siege already, and it must not be ended twice.
        if (TerminationCheck() && !IsEnded())
            EndCombat();
    } else if (type == kCombatAssault) {
        CGXLandCombat::ExecuteCombatPhase();
    }
}

// The phase step runs on the host alone, so the morale it takes would stay
// the host's: the garrison's morale goes to the other machines as its
// monthly recovery sends it, and on it they take both sides' morale from
// their own units, before the phase's result reaches them.
void CGXSiegeCombat::TakeMoraleFromUnits()
{
    m_pAttacker->CalcMorale();
    m_pDefender->CalcMorale();
    CGXUnitList* units = m_pDefender->GetUnits();
    // The garrison is the first unit of the defending side; without one there is nothing to send.
    CGXUnit* garrison = units && !units->IsEmpty() ? *units->Begin() : nullptr;
    if (!garrison)
        return;
    auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, garrison->GetID());
    e->GetData()->morale = garrison->GetMorale();
    // Sent to the other machines only, since the host's garrison already has this morale.
    PostExternalEvent(e);
}

void CGXSiegeCombat::SiegePhase()
{
    if (!CGXGame::IsHost())
        return;
    // Gives 1 to 10. Only the host rolls, and the event carries the die to the others.
    const int die = GameRand() % 10 + 1;
    auto* e = new CGXSiegeResultEvent(_CGXEVT_SIEGE_RESULT_, GetID());
    e->GetData()->combat = GetID();
    e->GetData()->roll = die;
    e->GetData()->value = kUnusedSiegeValue;
    ProcessGlobalEvent(e);
    // After the end nothing more may be scheduled. Otherwise the besiegers' strength decides: at
    // level 2 fewer than 2000 men retreat, 2000 to 9999 fall back to a cover, and 10000 or more go
    // on to the next phase.
    if (TerminationCheck())
        return;
    if (!CanCover())
        m_pAttacker->Retreat(0);
    else if (CanSiege())
        ScheduleNextPhase();
    else
        ChangeMode(kCombatCover);
}

void CGXSiegeCombat::HandleSiegeResult(int die, int)
{
    ++nSiegeResults;
    if (m_pSiegeSprite)
        m_pSiegeSprite->SetFrame(0);
    if (LocalOn(m_pAttacker) || LocalOn(m_pDefender))
        siegeSound.Restart();
    CGXFortressCombatant* garrison = GetGarrison();
    // Cleared first, so the attrition of the last result does not last into one that brings none.
    garrison->SetExtraAttrition(0.0f);
    // Brings the stored numbers up to date with both armies before the siege value is read.
    CalcSiegeValue();
    // Die 6, besiegers with G 2 and La 1, and a garrison with Ld 1, F 3, T 0, P 4 and D 0.6 give 6
    // + 3 - 0 = 9: P rises by 3 and the garrison loses 0.03.
    const int r = die + GetSiegeValue();
    const bool host = CGXGame::IsHost();
    if (r >= 14) {
        // Surrender.
        if (host)
            garrison->Retreat(0);
        return;
    }
    bool attrition = false;
    // Results of 4 or less change nothing in this table. From 5 on each band presses harder, but
    // only 11 and 12 open a breach, and 13 brings heavy attrition without raising P.
    if (r >= 5 && r <= 7) {
        SetP(GetP() + 1);
        garrison->SetExtraAttrition(0.01f);
        attrition = true;
    } else if (r >= 8 && r <= 10) {
        SetP(GetP() + 3);
        garrison->SetExtraAttrition(0.03f);
        attrition = true;
    } else if (r == 11 || r == 12) {
        // The first breach also lifts the fortress penalty from the besiegers' assault dice.
        SetBreaches(GetBreaches() + 1);
        SetP(GetP() + 2);
    } else if (r == 13) {
        garrison->SetExtraAttrition(0.1f);
        attrition = true;
    }
    // Losses are applied on the host alone, although every machine records the rate.
    if (attrition && host)
        garrison->GetArmies()->ApplyExtraAttrition(garrison->GetExtraAttritionValue());
    // Supplies run short unless the sea brings them.
    const bool cutOff = !m_pProvince || !m_pProvince->port || m_pProvince->blockade;
    // An unblockaded port takes back 0.3 with each result, and a city without one, or with a
    // blockade, gains 0.3.
    float d = GetInternalD() + (cutOff ? 0.3f : -0.3f);
    // Stops the value from going negative and clears the tiny remainder that repeated float steps
    // can leave.
    if (d < 0.01f)
        d = 0.0f;
    SetD(d);
    // P 7 raised by 3 is held at 8, not 10. The limit comes before CalcSiegeValue, which may set
    // 15 again for a garrison of under 100 men.
    SetP(std::min(GetP(), 8));
    CalcSiegeValue();
}
