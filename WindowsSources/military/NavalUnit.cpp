/*
 * Runs a fleet: its ships, the armies it carries, its stays in port, its combat values and costs,
 * attrition, retreat and exploration. Strengths are fractions, and the counts made from them round
 * up. An army aboard is linked both ways, by the fleet's list and by its own pointer to the fleet,
 * and both ends have to change together. Entering a port makes the ships whole and may land the
 * armies; leaving one stamps the date from which months at sea are counted. Those months feed
 * attrition, together with supply, the leader and blockade duty.
 */
#include "military/NavalUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "sprites/SpriteWorld.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "military/LandUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/COT.h"
#include "world/Fortress.h"
#include "world/Province.h"

namespace {

int Up(float v) { return static_cast<int>(std::ceil(v)); }

// Answers null for 0, negative ids and invalid slots, so callers test the pointer instead of the
// id.
CProvince* ProvinceAt(int id) { return id > 0 && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

// The retreat candidates of one search; the search is not re-entrant.
constexpr int kRetreatCandidates = 50;

// GetAttritionIRO returns this shared buffer, so its text lasts only until the next call for any
// fleet.
char s_attritionText[1024];

// A null value means the text has no number to fill in.
void AddText(const char* key, const int* value)
{
    char line[256];
    if (value)
        FormatLocalised(line, sizeof line, key, {*value});
    else
        std::snprintf(line, sizeof line, "%s", TextStrings.GetString(key));
    // strncat adds the terminator on top of the given count, hence the extra 1. Text that no
    // longer fits is cut off.
    std::strncat(s_attritionText, line, sizeof s_attritionText - std::strlen(s_attritionText) - 1);
}

// The square is enough to compare distances and needs no root: offsets of 3 and 4 give 25.
int SquaredDistance(int ax, int ay, int bx, int by)
{
    const int dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

}  // namespace

CGXNavalUnit::CGXNavalUnit(CGXCountry* owner) : m_pOnBoard(new CGXUnitList)
{
    // A fleet created during a game starts with 0 months at sea.
    if (CGXGame::InGame())
        m_lastPort = CGXGame::GetCurrentDate();
    m_pOwner = owner;
    sprite->SetAll(owner ? owner->GetShipNationality() : 0, 1, 0, 10, 1);
}

CGXNavalUnit::~CGXNavalUnit()
{
    if (CProvince* p = GetProvince())
        if (p->port)
            p->port->Leave(this);
    // Armies the owner already deleted die by their own kill events; any
    // other army aboard goes down with the fleet and leaves the owner's
    // lists and counts first.
    while (!m_pOnBoard->IsEmpty()) {
        CGXLandUnit* army = (*m_pOnBoard->Begin())->GetArmy();
        // The army is unlinked on both sides before it is deleted, so neither the list nor the
        // army keeps a pointer to the other.
        m_pOnBoard->Remove(m_pOnBoard->Begin());
        if (!army)
            continue;
        army->SetCarryingFleet(nullptr);
        if (army->IsDeleted())
            continue;
        CGXCountry* owner = army->GetCountry();
        if (owner && owner->m_units.Contains(army)) {
            // Must come before the deletion, or the development list would keep a pointer to a
            // freed army.
            owner->m_unitsUnderDevelopment.Remove(army);
            // An army still being raised was not yet counted, so taking it off the counts would
            // make them too low.
            if (!army->IsUnderDevelopment())
                army->DecrementCountryCounts();
            owner->m_units.Delete(army);
        } else {
            if (owner)
                owner->m_unitsUnderDevelopment.Remove(army);
            // An army missing from its owner's unit list, or without an owner, is freed directly.
            delete army;
        }
    }
    delete m_pOnBoard;
    m_pOnBoard = nullptr;
}

int CGXNavalUnit::Update(CGXEvent* e)
{
    // The two events only switch the flag; the base class still receives them afterwards, as it
    // does every other event.
    if (e && !m_bDeleted) {
        if (e->GetType() == _CGXEVT_UNIT_UNLOADONARRIVAL_)
            m_bRemainOnBoard = 0;
        else if (e->GetType() == _CGXEVT_UNIT_REMAINONBOARD_)
            m_bRemainOnBoard = 1;
    }
    return CGXUnit::Update(e);
}

CGXCountry* CGXNavalUnit::SetCountry(CGXCountry* country)
{
    // The base class goes first because SetCorrectSprite works from m_pOwner.
    CGXUnit::SetCountry(country);
    if (country)
        sprite->SetNationality(country->GetShipNationality());
    SetCorrectSprite();
    return m_pOwner;
}

// Only stores the values. Booking losses and redrawing the status bar are left to the caller, as
// ApplyLosses does.
void CGXNavalUnit::SetShips(float war, float gal, float trans)
{
    warships = war;
    galleys = gal;
    transports = trans;
}

// Fighting ships only: 2.3 warships, 4 galleys and 5 transports give 3 + 4 = 7. GetTotalSize adds
// the transports and gives 12.
int CGXNavalUnit::GetUnitSize() const { return Up(warships) + Up(galleys); }

int CGXNavalUnit::GetTotalSize() const { return GetUnitSize() + Up(transports); }

// ---------------------------------------------------------------- on board

bool CGXNavalUnit::LoadArmy(CGXLandUnit& army)
{
    // Nothing is checked here; whether the army is near enough and fits is answered by CanLoad.
    m_pOnBoard->Append(&army);
    army.SetCarryingFleet(this);
    army.SetPreviousProvince(0);
    // Must come before SetLocation(0), because the province is found through the army's location.
    if (CProvince* p = army.GetProvince())
        p->RemoveUnit(&army);
    army.ShowRegularFlag();
    army.SetLocation(0);
    // Parks the sprite at negative coordinates while the army is aboard.
    army.sprite->MoveTo(-100, -100);
    return true;
}

void CGXNavalUnit::UnloadArmy(CGXLandUnit& army)
{
    // Only undoes the link to the fleet. The army has no province until the caller puts it into
    // one.
    army.SetPreviousProvince(0);
    army.SetCarryingFleet(nullptr);
    m_pOnBoard->Remove(&army);
}

bool CGXNavalUnit::HasTroopsOn() const { return m_pOnBoard && !m_pOnBoard->IsEmpty(); }
int CGXNavalUnit::GetUnitsOnBoard() const { return m_pOnBoard ? m_pOnBoard->GetSize() : 0; }
int CGXNavalUnit::GetInfantryOnBoard() const { return m_pOnBoard ? m_pOnBoard->GetInf() : 0; }
int CGXNavalUnit::GetCavalryOnBoard() const { return m_pOnBoard ? m_pOnBoard->GetCav() : 0; }
int CGXNavalUnit::GetArtilleryOnBoard() const { return m_pOnBoard ? m_pOnBoard->GetArt() : 0; }

// A transport offers 2 units of room, any other ship 1: 2.5 warships, 1 galley and 3 transports
// give 3 + 1 + 6 = 10.
int CGXNavalUnit::GetTPC() const { return Up(warships) + Up(galleys) + 2 * Up(transports); }

int CGXNavalUnit::GetUsedTPC() const
{
    int used = 0;
    if (m_pOnBoard)
        for (CGXUnit* u : *m_pOnBoard)
            if (const CGXLandUnit* a = u->GetArmy())
                used += a->GetWeight();
    return used;
}

bool CGXNavalUnit::CanLoad(CGXLandUnit* army)
{
    if (!army || army->IsInCombat())
        return false;
    const int at = army->GetLocation();
    CProvince* here = GetProvince();
    // Location 0 is what LoadArmy gives an army aboard, so an army already on a fleet is refused.
    // Otherwise it must stand in the fleet's province or next to it.
    if (at == 0 || !here || (at != location && !here->IsAdjacent(at)))
        return false;
    return army->GetWeight() <= GetFreeTPC();
}

bool CGXNavalUnit::CanLoad(CGXSelectedUnitList* selection)
{
    if (!selection)
        return false;
    // The weights are summed because armies that each fit alone may not fit together. Position and
    // combat are not looked at here, only in the check for a single army.
    int need = 0;
    for (CGXUnit* u : *selection)
        if (const CGXLandUnit* a = u->GetArmy())
            need += a->GetWeight();
    return need <= GetFreeTPC();
}

bool CGXNavalUnit::CanUnload(CProvince& p)
{
    CProvince* here = GetProvince();
    // Terrain below 5 is land, and the fleet must lie next to it.
    if (p.terrain >= 5 || !HasTroopsOn() || !here || !here->IsAdjacent(p.id))
        return false;
    // Unknown land is open only to troops that can explore, or if some country owns it.
    const bool known = m_pOwner && p.discoveredBy[m_pOwner->GetCountryID()];
    return known || m_pOnBoard->CanExplore() || p.owner != nullptr;
}

bool CGXNavalUnit::CanUnload()
{
    CProvince* here = GetProvince();
    // A fleet with a path left to sail cannot unload; it has to be at rest.
    if (HasPath() || !here)
        return false;
    for (int i = 0; i < here->neighborCount; ++i) {
        CProvince* p = ProvinceAt(here->neighbors[i].id);
        if (p && p->terrain < 5 && CanUnload(*p))
            return true;
    }
    return false;
}

// ----------------------------------------------------------- time at sea

int CGXNavalUnit::GetMonthsAtSea() const
{
    const CProvince* p = GetProvince();
    if (p && p->terrain < 5)
        return 0;
    const CDate& today = CGXGame::GetCurrentDate();
    // Counts calendar months and ignores the day: from November 1500 to February 1502 is 24 + 2 -
    // 11 = 15, and from the last day of a month to the next day is already 1.
    return (today.year * 12 + today.month) - (m_lastPort.year * 12 + m_lastPort.month);
}

bool CGXNavalUnit::IsBlockading() const
{
    const CProvince* here = GetProvince();
    if (!here || !here->shoreSea || !m_pOwner)
        return false;
    for (int i = 0; i < here->neighborCount; ++i) {
        const CProvince* p = ProvinceAt(here->neighbors[i].id);
        // The blockade flag belongs to the coastal province, and it is the controller, not the
        // owner, who has to be an enemy.
        if (p && p->blockade && p->controller && m_pOwner->IsEnemy(p->controller->GetCountryID()))
            return true;
    }
    return false;
}

// ----------------------------------------------------------------- ports

int CGXNavalUnit::GetFlagZoomShift() const { return m_pFlag->scaleShift; }

CGXUnitList* CGXNavalUnit::GetProvinceUnitList()
{
    CProvince* p = GetProvince();
    // In port the fleet is listed with the port's ships and not with the units of the land
    // province.
    if (p && p->terrain < 5 && p->port)
        return &p->port->ships;
    return CGXUnit::GetProvinceUnitList();
}

void CGXNavalUnit::LandArmiesIn(int province)
{
    while (!m_pOnBoard->IsEmpty()) {
        CGXLandUnit* army = (*m_pOnBoard->Begin())->GetArmy();
        if (!army) {
            // An entry that is no army is dropped by hand so that the loop moves on. For an army
            // the loop relies on SetInProvince, which is given this fleet, to take it off the
            // list.
            m_pOnBoard->Remove(m_pOnBoard->Begin());
            continue;
        }
        army->SetInProvince(province, this);
    }
}

void CGXNavalUnit::SetInProvince(int province)
{
    CProvince* to = ProvinceAt(province);
    if (to && to->terrain < 5 && !to->port)
        return;  // a fleet enters land only where there is a port
    // This still sees the province being left, as the base class changes the location only at the
    // end. Leaving a port restores the flag and starts the count of months at sea.
    if (CProvince* from = GetProvince())
        if (from->port) {
            m_pFlag->scaleShift = 0;
            m_lastPort = CGXGame::GetCurrentDate();
        }
    if (to && to->port) {
        // In port the flag is drawn at half size, closer to its ships.
        m_pFlag->scaleShift = 1;
        const CPoint at = to->port->GetPosition();
        sprite->MoveTo(at.x, at.y);
        // Entering port turns started ships into whole ones: 4.2 warships become 5.
        warships = static_cast<float>(Up(warships));
        galleys = static_cast<float>(Up(galleys));
        transports = static_cast<float>(Up(transports));
        // Armies land only where the journey ends; a fleet passing through a port keeps them
        // aboard.
        if (m_path.IsEmpty())
            LandArmiesIn(province);
    }
    CGXUnit::SetInProvince(province);
}

void CGXNavalUnit::CancelAllMovement()
{
    CProvince* p = GetProvince();
    // A fleet stopped in a port has reached its journey's end after all, so its armies go ashore
    // as they would on arrival.
    if (p && p->port)
        LandArmiesIn(location);
    CGXUnit::CancelAllMovement();
}

// ---------------------------------------------------------- combat values

float CGXNavalUnit::GetFireValue()
{
    if (!m_pOwner)
        return 0.0f;
    float war = m_pOwner->GetWarshipFire();
    const CProvince* p = GetProvince();
    // Weather 0 applies the no-wind penalty to warships alone; galleys keep their full value.
    // Transports add nothing.
    if (p && p->weather == 0)
        war *= m_pOwner->GetNoWindPenalty();
    return m_pOwner->GetGalleyFire() * Up(galleys) + war * Up(warships);
}

float CGXNavalUnit::GetShockValue()
{
    if (!m_pOwner)
        return 0.0f;
    float war = m_pOwner->GetWarshipShock();
    const CProvince* p = GetProvince();
    if (p && p->weather == 0)
        war *= m_pOwner->GetNoWindPenalty();
    return m_pOwner->GetGalleyShock() * Up(galleys) + war * Up(warships);
}

float CGXNavalUnit::GetPower()
{
    if (!m_pOwner)
        return 0.0f;
    // Fire and shock of both ship kinds together, without the weather that GetFireValue and
    // GetShockValue take into account.
    const float sum = (m_pOwner->GetGalleyFire() + m_pOwner->GetGalleyShock()) * Up(galleys) +
                      (m_pOwner->GetWarshipFire() + m_pOwner->GetWarshipShock()) * Up(warships);
    // A value that is no number is only reported; it is still returned.
    if (std::isnan(sum) || std::isnan(m_fMorale))
        std::fprintf(stderr, "isnan problem in CGXNavalUnit::GetPower() 2\n");
    return sum * m_fMorale;
}

// Rates a fleet that need not exist, from counts and the country's full naval morale. The last
// count is ignored.
float CGXNavalUnit::GetPower(CGXCountry& c, int war, int gal, int)
{
    const float sum = (c.GetWarshipFire() + c.GetWarshipShock()) * war + (c.GetGalleyFire() + c.GetGalleyShock()) * gal;
    const float morale = c.GetNavalMorale();
    if (std::isnan(sum) || std::isnan(morale))
        std::fprintf(stderr, "isnan problem in CGXNavalUnit::GetPower() 1\n");
    return sum * morale;
}

bool CGXNavalUnit::AdjustMorale()
{
    if (!m_pOwner)
        return false;
    const float target = m_pOwner->GetNavalMorale();
    const float m = m_fMorale;
    // Morale moves by 30 percent of the target and stops on it. With a target of 2.0 the step is
    // 0.6: 1.0 rises to 1.6 and then 2.0, and 3.0 falls to 2.4 and then 2.0.
    const float next = m < target ? std::min(m + 0.3f * target, target) : std::max(m - 0.3f * target, target);
    SetMorale(next);
    return next != m;
}

float CGXNavalUnit::GetMovementAllotment() const
{
    // A single galley, even a damaged one, holds the whole fleet to the base allotment.
    if (Up(galleys) >= 1 || !m_pOwner)
        return 3.0f;
    const int level = m_pOwner->m_pTechnology->naval.GetCurrentLevel();
    // Integer division makes this rise in steps: level 4 gives 40 / 42 = 0 and stays at 3, level 5
    // gives 1 and so 4, level 21 gives 5 and so 8.
    return 3.0f + static_cast<float>((10 * level) / 42);
}

// ---------------------------------------------------------- costs, counts

int CGXNavalUnit::GetBuildCost() const
{
    if (!m_pOwner)
        return 0;
    return Up(warships) * m_pOwner->GetWarshipsBuildCost() + Up(galleys) * m_pOwner->GetGalleysBuildCost() +
           Up(transports) * m_pOwner->GetTransportsBuildCost();
}

float CGXNavalUnit::GetMaintenanceCost()
{
    if (!m_pOwner)
        return 0.0f;
    const float base =
        static_cast<float>(Up(warships)) * static_cast<float>(m_pOwner->GetWarshipsBuildCost()) / 1000.0f +
        static_cast<float>(Up(galleys)) * static_cast<float>(m_pOwner->GetGalleysBuildCost()) / 1000.0f +
        static_cast<float>(Up(transports)) * static_cast<float>(m_pOwner->GetTransportsBuildCost()) / 100.0f;
    // The factor is one 120th. A base of 12 at a maintenance of 1.0 costs 0.1, or 0.15 at war.
    float cost = base * m_pOwner->m_fNavalMaintenance * 0.008333334f;
    if (m_pOwner->AmIAtWar())
        cost *= 1.5f;
    return cost;
}

CGXUnit::TroopCounts CGXNavalUnit::GetTroopCounts() const
{
    return {{{kTotalWarships, warships}, {kTotalGalleys, galleys}, {kTotalTransports, transports}}};
}

// -------------------------------------------------------------- attrition

bool CGXNavalUnit::HasOwnCoast(const CProvince& p) const
{
    for (int i = 0; i < p.neighborCount; ++i) {
        const CProvince* n = ProvinceAt(p.neighbors[i].id);
        // Testing the owner first keeps unowned land from matching a fleet that has no owner
        // either.
        if (n && n->owner && n->owner == m_pOwner)
            return true;
    }
    return false;
}

float CGXNavalUnit::GetAttritionValue(CProvince& p)
{
    const int total = GetTotalSize();
    // A port or a neighbouring province of the owner spares the fleet all attrition. The test for
    // no ships also protects the division by total further down.
    if (!m_pOwner || p.port || HasOwnCoast(p) || total == 0)
        return 0.0f;
    int a = p.GetSupplyLimit(*m_pOwner, false);
    if (!m_pOwner->m_pTechnology->MayIgnoreTime()) {
        const CProvince* here = GetProvince();
        const int m = here && here->terrain > 4 ? 2 * GetMonthsAtSea() : 0;
        // Each month at sea counts double before the country's rate: 3 months at a rate of 0.5 add
        // 3 percent. The sum is cut to a whole number.
        a = static_cast<int>(static_cast<float>(m) * m_pOwner->GetNavalAttrition() + static_cast<float>(a));
    }
    const CGXLeader* l = GetHighestRanking();
    int bonus, floor;
    // An explorer's movement counts twice, and he can bring attrition down to 0; under other
    // leaders a moving fleet loses at least 1 percent.
    if (l->leaderType == GXLEADER_EXPLORER) {
        bonus = 2 * l->movement;
        floor = 0;
    } else {
        bonus = l->movement;
        floor = 1;
    }
    a -= bonus;
    if (IsBlockading())
        a -= 3;
    if (m_path.IsEmpty())
        floor = 0;
    // The cap keeps one round of losses to about one ship: 8 ships give 12 percent, or 0.96 of a
    // ship.
    const int cap = 100 / total;
    a = std::min(a, cap);
    // A small positive value is lifted to a tenth of the cap: with 5 ships the cap is 20, so 1
    // becomes 2.
    if (a > 0 && a < cap / 10)
        a = cap / 10;
    // The floor is applied after the cap and so wins over it: 150 ships have a cap of 0, yet lose
    // 1 percent while moving. Percent becomes a fraction here, 12 giving 0.12.
    return static_cast<float>(std::max(a, floor)) / 100.0f;
}

float CGXNavalUnit::GetAttritionValue()
{
    CProvince* p = GetProvince();
    return p ? GetAttritionValue(*p) : 0.0f;
}

float CGXNavalUnit::GetAttritionLosses()
{
    const float v = GetAttritionValue();
    return v > 0.0f ? v * static_cast<float>(GetTotalSize()) : 0.0f;
}

// Explains the attrition term by term by working the terms out again, so a change to the rules in
// GetAttritionValue has to be made here too.
const char* CGXNavalUnit::GetAttritionIRO()
{
    s_attritionText[0] = '\0';
    CProvince* p = GetProvince();
    if (!p || !m_pOwner)
        return s_attritionText;
    const bool ignoreTime = m_pOwner->m_pTechnology->MayIgnoreTime();
    const int m = p->terrain > 4 ? 2 * GetMonthsAtSea() : 0;
    const int timeTerm = static_cast<int>(static_cast<float>(m) * m_pOwner->GetNavalAttrition());
    if (p->terrain < 5 && p->port) {
        AddText("NU_ATTRITION_I7", nullptr);
        return s_attritionText;
    }
    if (HasOwnCoast(*p)) {
        AddText("NU_ATTRITION_I8", nullptr);
        if (!ignoreTime && timeTerm != 0)
            AddText("NU_ATTRITION_I6", &timeTerm);
        return s_attritionText;
    }
    AddText("NU_ATTRITION_I0", nullptr);
    const int total = GetTotalSize();
    // Without ships there is nothing more to explain, and 100 / total below would divide by zero.
    if (total == 0)
        return s_attritionText;
    std::strncat(s_attritionText, p->GetSupplyLimitString(m_pOwner),
                 sizeof s_attritionText - std::strlen(s_attritionText) - 1);
    if (IsBlockading()) {
        const int minus = -3;
        AddText("NU_ATTRITION_I2", &minus);
    }
    const int time = ignoreTime ? 0 : timeTerm;
    if (time != 0)
        AddText("NU_ATTRITION_I6", &time);
    const CGXLeader* l = GetHighestRanking();
    const int bonus = (l->leaderType == GXLEADER_EXPLORER ? 2 : 1) * l->movement;
    if (bonus != 0)
        AddText("NU_ATTRITION_I4", &bonus);
    const int over = p->GetSupplyLimit(*m_pOwner, false) + time - bonus - 100 / total;
    if (over > 0)
        AddText("NU_ATTRITION_I5", &over);
    return s_attritionText;
}

const char* CGXNavalUnit::GetAttritionDRO() { return TextStrings.GetString("NU_ATTRITION_D"); }

// ---------------------------------------------------------------- retreat

bool CGXNavalUnit::CanRetreatTo(int id, CRandomGenerator&)
{
    CProvince* here = GetProvince();
    CProvince* p = ProvinceAt(id);
    if (!here || !p || !m_pOwner || !here->IsAdjacent(id) || !p->discoveredBy[m_pOwner->GetCountryID()])
        return false;
    // Sea of terrain 5 is open to any fleet that has discovered it; elsewhere there must be a port
    // whose controller is a friend.
    if (p->terrain == 5)
        return true;
    return p->port && p->controller && m_pOwner->IsFriend(p->controller->GetCountryID());
}

int CGXNavalUnit::GetRetreatProvinceID()
{
    static int candidates[kRetreatCandidates];
    CProvince* here = GetProvince();
    // Only the host chooses, as the choice draws random numbers; other machines get 0, which also
    // means no retreat.
    if (!CGXGame::IsHost() || !here || !m_pOwner)
        return 0;
    CRandomGenerator& rand = GameRandom();
    int n = 0;
    for (int i = 0; i < here->neighborCount && n < kRetreatCandidates; ++i)
        if (CanRetreatTo(here->neighbors[i].id, rand))
            candidates[n++] = here->neighbors[i].id;
    const int skill = m_leaders.IsEmpty() ? 0 : GetHighestRanking()->movement;
    // A draw of 0 to 9 below the leader's movement skips the way back. With movement 3 the fleet
    // returns where it came from in 7 of 10 cases; without a leader it does so whenever that
    // province still allows it.
    if (m_previousProvince != 0 && rand.Next() % 10 >= skill && CanRetreatTo(m_previousProvince, rand))
        return m_previousProvince;
    if (n == 0)
        return 0;
    const CProvince* home = nullptr;
    long long bestScore = 0;
    for (int id : m_pOwner->m_ownedProvinces) {
        const CProvince* p = ProvinceAt(id);
        if (!p || !p->port)
            continue;
        // The penalties are added to a squared distance, so they outweigh all but long ways. A
        // port 500 away under foreign control scores 250000 + 4000000 and loses to a free one less
        // than 2000 away, whose score stays below 4000000.
        long long score = SquaredDistance(p->portX, p->portY, here->unitX, here->unitY);
        if (p->owner != m_pOwner)
            score += 1000000;
        if (p->controller != m_pOwner)
            score += 4000000;
        if (p->UnderSiege())
            score += 16000000;
        if (!home || score < bestScore) {
            home = p;
            bestScore = score;
        }
    }
    // With no port to head for, any candidate will do.
    if (!home)
        return candidates[rand.Next() % n];
    int best = candidates[0];
    // -1 means that nothing was measured yet, so the first candidate is always taken; of equal
    // distances the earlier one stays.
    long long bestDistance = -1;
    for (int i = 0; i < n; ++i) {
        // Cannot be null, because CanRetreatTo let only valid provinces into the list.
        const CProvince* c = ProvinceAt(candidates[i]);
        const long long d = SquaredDistance(c->unitX, c->unitY, home->portX, home->portY);
        if (bestDistance < 0 || d < bestDistance) {
            best = candidates[i];
            bestDistance = d;
        }
    }
    return best;
}

// -------------------------------------------------------------- discovery

bool CGXNavalUnit::DiscoveryCheck(int, CRandomGenerator& rand)
{
    // Without an explorer nothing is discovered, and no random number is drawn.
    const CGXLeader* e = GetHighestMovement(GXLEADER_EXPLORER);
    if (!e)
        return false;
    const CProvince* q = GetProvince();
    // Movement 4 and a draw of 50 give 90; a storm lowers that to 70. The clamp below is needed
    // because the sum can reach past 99 or fall below 0.
    int chance = 10 * e->movement + rand.Next() % 101;
    if (q && q->storm)
        chance -= 20;
    if (q && q->climate == 0)
        chance -= 20;
    chance = std::clamp(chance, 0, 99);
    return CGXCoS::Get(chance, rand) >= 2;
}

// --------------------------------------------------------------- hand-over

void CGXNavalUnit::DistributeTroops(int n)
{
    CProvince* p = GetProvince();
    if (!p || p->HasCombat() || !m_pOwner)
        return;
    // The ships to share with are the port's in a land province and the province's own units at
    // sea; land without a port has none.
    CGXUnitList* list = p->terrain < 5 ? (p->port ? &p->port->ships : nullptr) : p->units;
    if (!list)
        return;
    HandOutTroops(*list, n, {_CGXEVT_TRANSFER_WARSHIPS_, _CGXEVT_TRANSFER_GALLEYS_, _CGXEVT_TRANSFER_TRANSPORTS_});
}

// ----------------------------------------------------------------- drawing

void CGXNavalUnit::SetTechSpriteLevel()
{
    if (m_pOwner)
        sprite->SetLevel(m_pOwner->GetNavalSpriteLevel() + 1);
    SetCorrectSprite();
}

void CGXNavalUnit::SetCorrectSprite()
{
    if (!m_pOwner)
        return;
    sprite->SetNationality(m_pOwner->GetShipNationality());
    // Nationality 12 stands in when there is no sprite for the country's own.
    if (!sprite->GetDesired())
        sprite->SetNationality(12);
}

void CGXNavalUnit::RefreshStatusBar()
{
    if (!m_pStatusBar)
        return;
    // The bar is full at twice its width in ships, and larger fleets stay at 100.
    const int fill = std::min(100, GetTotalSize() * 100 / (2 * CGXStatusBar::kWidth));
    const float max = m_pOwner ? m_pOwner->GetNavalMorale() : 0.0f;
    // The test against 0 avoids dividing by the morale of a missing owner.
    m_pStatusBar->ReDraw(fill, static_cast<StatusBarColor>(GetMoraleColor(max != 0.0f ? m_fMorale / max : 0.0f)));
}
