// The unit server's monthly attrition and morale recovery, the galley
// losses on the open sea, the embarking of armies on fleets and the names
// of new armies and fleets. Everything here runs on the host; its results
// reach every machine as events.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/LandUnit.h"
#include "world/City.h"
#include "military/NavalUnit.h"
#include "military/Server.h"
#include "military/UnitList.h"
#include "military/UnitServer.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

// The seas where galleys sail safely: Scandinavia, the western and the
// eastern Mediterranean.
constexpr int kSafeGalleyRegions[] = {41, 44, 45};
constexpr int kGalleyLossPercent = 20;
constexpr int kLoadPasses = 10;
constexpr int kNameSize = 32;  // the rename event's text field

// Rounds up, so a fraction of a man or ship still counts as one: 0.2 gives 1 and 3.0 stays 3.
// Zero, a negative value and NaN all fail the comparison and give 0.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// Integer division rounded up: 1000 men at 1000 a place take 1 place, 1001 take 2.
int CeilDiv(int n, int d) { return n > 0 ? (n + d - 1) / d : 0; }

// The transport room an army needs: a place per 1000 men of each arm and
// per 10 guns.
int Need(const CGXLandUnit& army)
{
    // Each arm is rounded up by itself, so two arms never share a place: 1200 infantry, 300
    // cavalry and 25 guns need 2 + 1 + 3 = 6.
    return CeilDiv(Up(army.GetInfantry()), 1000) + CeilDiv(Up(army.GetCavalry()), 1000) +
           CeilDiv(Up(army.GetArtillery()), 10);
}

int FreeRoom(const CGXNavalUnit& fleet) { return fleet.GetTPC() - fleet.GetUsedTPC(); }

// The army boards the fleet on every machine.
void Board(CGXLandUnit& army, CGXNavalUnit& fleet)
{
    // The event carries the fleet's present province beside the fleet itself, so the move and the
    // boarding travel as one order.
    auto* e = new CGXUnitMoveEvent(_CGXEVT_UNITMOVE_, army.GetID());
    e->GetData()->province = static_cast<uint16_t>(fleet.GetLocation());
    e->GetData()->fleet = fleet.GetID();
    ProcessGlobalEvent(e);
}

// LoadArmy's test of a fleet. Country and agent must both match, so a fleet of the same country
// under another agent is passed over.
bool MayCarry(const CGXNavalUnit& fleet, const CGXLandUnit& army)
{
    return !fleet.IsDeleted() && fleet.GetCountry() == army.GetCountry() && fleet.GetAgent() == army.GetAgent();
}

void ReadNames(const char* file, CGXNameBase* lists, bool skipEmptyTags)
{
    // The lists are emptied before the file is opened, so a second read does not add to the first,
    // and a file that can't be opened leaves them empty.
    for (int i = 0; i < CGXUnitServer::kCountrySlots; ++i)
        lists[i].Clear();
    CExcelParse table(file);
    if (!table.IsOpen())
        return;
    const int rows = table.CountRows();
    for (int i = 0; i < rows; ++i) {
        char tag[256] = {};
        char name[256] = {};
        if (!table.parse_string(tag))
            break;
        if (skipEmptyTags && tag[0] == '\0') {
            // When the tag was the last field of its row, the parser already stands on the next
            // row, and skipping would lose a row of names.
            if (!table.LastFieldEndedRow())
                table.skip_rows(1);
            continue;
        }
        if (!table.parse_string(name))
            break;
        const int slot = CCountryDB::TagToID(tag);
        // The name has been read by now, so an unknown tag can be dropped here without leaving the
        // parser in the middle of the pair.
        if (slot < 0 || slot >= CGXUnitServer::kCountrySlots)
            continue;
        // A full list refuses the name. The loop goes on, because later rows may belong to
        // countries with room left.
        if (!lists[slot].Add(name))
            s_log.debug("no room for addtail in oblist");
    }
}

bool NamedIn(const CGXUnitList& units, const char* name)
{
    // Units without a name are passed over before the comparison, which needs two real strings.
    for (CGXUnit* u : units)
        if (u->GetName() && Windows::stricmp(u->GetName(), name) == 0)
            return true;
    return false;
}

// A besieged city's garrison recovers morale as any unit; both sides then
// take their morale from their units. An assault leaves it alone.
void AdjustGarrisonMorale(const CProvince& p)
{
    CGXCombat* siege = p.city ? p.city->siegeCombat : nullptr;
    if (!siege || siege->type == 5 || !siege->GetDefender())
        return;
    CGXUnitList* units = siege->GetDefender()->GetUnits();
    // The first unit of the defending side stands for the garrison; an empty or absent list ends
    // the adjustment.
    CGXUnit* garrison = units && !units->IsEmpty() ? *units->Begin() : nullptr;
    if (!garrison)
        return;
    // The order matters: CalcMorale takes the sides' morale from their units, so the garrison must
    // have recovered first.
    garrison->AdjustMorale();
    siege->CalcMorale();
    // Sent even when the garrison's morale stayed: the other machines take
    // both sides' morale from their units on this event, as the host just
    // did (the besiegers' may have changed).
    auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, garrison->GetID());
    e->GetData()->morale = garrison->GetMorale();
    PostExternalEvent(e);
}

}  // namespace

// ---------------------------------------------------------------- attrition

void CGXUnitServer::ApplyAttrition()
{
    if (!CGXGame::IsHost())
        return;
    for (int slot = 0; slot < kCountrySlots; ++slot) {
        CGXCountry* c = CGXCountry::AtSlot(slot);
        if (!c)
            continue;
        CGXUnitList& units = c->m_units;
        // The list stays locked for the whole pass because the body can delete units while the
        // iterator stands on them. Entries marked in the meantime are skipped, and the lock is
        // released before the provinces are visited.
        units.Lock();
        for (auto it = units.Begin(); !it.IsEnd(); it = it.Next()) {
            if (it.IsMarked())
                continue;
            CGXUnit* u = *it;
            if (u->IsDeleted())
                continue;
            // A retreat with nowhere to go ends the unit, on every machine.
            if (u->IsRetreating() && !u->HasPath() && !u->IsInCombat()) {
                auto* e = new CGXUnitEvent(_CGXEVT_UNITDELETE_, c->GetID());
                e->GetData()->unit = u->GetID();
                ProcessGlobalEvent(e);
            }
            // The delete event above may just have ended this unit, so it is tested again before
            // anything else touches it. The same test follows the losses below, where CheckUnit
            // can have the same effect.
            if (it.IsMarked() || u->IsDeleted())
                continue;
            const bool armyAshore = u->isLand() && !u->GetCarryingFleet();
            // Pirates take no attrition at all. An AI country takes it only for armies ashore, so
            // its fleets and the armies they carry are spared; any other country takes it for all
            // its units.
            if (slot != CGXCountry::kPirates && (!c->IsAI() || armyAshore)) {
                const float losses = u->GetAttritionLosses();
                if (losses > 0.0f) {
                    u->Lose(losses, GXLOSSES_ATTRITION);
                    CGXCombatServer::CheckUnit(u);
                }
            }
            if (it.IsMarked() || u->IsDeleted())
                continue;
            // Fighting stops recovery, except for units in cover or in a siege. AdjustMorale has
            // to report true before an event is sent, so a unit it leaves alone costs no traffic.
            if ((!u->IsInCombat() || u->inCover() || u->inSiege()) && u->AdjustMorale()) {
                // The host's unit has its morale already.
                auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, u->GetID());
                e->GetData()->morale = u->GetMorale();
                PostExternalEvent(e);
            }
        }
        units.Unlock();
        for (int province : c->m_ownedProvinces) {
            // The province number is checked before the lookup, so an entry that is no map
            // province is passed over.
            const CProvince* p = CProvince::IsMapProvince(province) ? CProvince::GetProvince(province) : nullptr;
            if (p && p->UnderSiege())
                AdjustGarrisonMorale(*p);
        }
    }
}

// ------------------------------------------------------------------ galleys

void CGXUnitServer::ApplyGalleyLossesAtSea(CGXNavalUnit& fleet, const CProvince& entered)
{
    // Only fleets with galleys on the open sea are at risk: a port, a sea marked as shore or one
    // of the listed regions ends the check before any dice are rolled.
    if (Up(fleet.GetGalleys()) == 0 || entered.port || entered.shoreSea)
        return;
    for (int region : kSafeGalleyRegions)
        if (entered.region == region)
            return;
    CheckGalleyAttrition(fleet);
}

void CGXUnitServer::CheckGalleyAttrition(CGXNavalUnit& fleet)
{
    if (!CGXGame::IsHost())
        return;
    // A fraction of a galley gets a roll too: 9.3 galleys are rolled for 10 times. With a 20%
    // chance each, that costs 2 on average.
    const int g = Up(fleet.GetGalleys());
    int lost = 0;
    for (int i = 0; i < g; ++i)
        if (GameRand() % 100 < kGalleyLossPercent)
            ++lost;
    SendGalleyLosses(fleet, lost);
}

void CGXUnitServer::SendGalleyLosses(CGXNavalUnit& fleet, int lost)
{
    if (lost > 0)
        fleet.Lose(0.0f, static_cast<float>(lost), 0.0f, GXLOSSES_ATTRITION);
}

// ---------------------------------------------------------------- embarking

void CGXUnitServer::LoadArmy(CGXUnitList& fleets, CGXLandUnit& army)
{
    // Each pass fills the roomiest fleet. If the army fits, it boards and the work is done;
    // otherwise the part that fits boards and the rest becomes the army of the next pass.
    CGXLandUnit* current = &army;
    for (int pass = 0; pass < kLoadPasses && current; ++pass) {
        CGXNavalUnit* best = nullptr;
        int bestFree = 0;
        for (CGXUnit* u : fleets) {
            CGXNavalUnit* f = u->GetFleet();
            if (!f || !MayCarry(*f, army))
                continue;
            const int free = FreeRoom(*f);
            // The comparison is strict, so of two fleets with equal room the earlier one in the
            // list wins.
            if (!best || free > bestFree) {
                best = f;
                bestFree = free;
            }
        }
        // With no fitting fleet, or none with a free place, what is left of the army stays where
        // it is.
        if (!best || bestFree < 1)
            return;
        const int need = Need(*current);
        if (bestFree >= need) {
            Board(*current, *best);
            return;
        }
        const int inf = Up(current->GetInfantry()), cav = Up(current->GetCavalry()), art = Up(current->GetArtillery());
        // Room goes to infantry first, then cavalry, then guns, each counted in whole places. With
        // 4 places free, 3000 infantry, 2000 cavalry and 10 guns split so that 3000 infantry and
        // 1000 cavalry board; 1000 cavalry and 10 guns remain, needing 2 places in the next pass.
        const int keepInf = std::min(inf, bestFree * 1000);
        const int keepCav = std::min(cav, (bestFree - CeilDiv(keepInf, 1000)) * 1000);
        const int keepArt = std::min(art, (bestFree - CeilDiv(keepInf, 1000) - CeilDiv(keepCav, 1000)) * 10);
        CGXLandUnit* rest = CGXServer::SplitArmy(*current, keepInf, keepCav, keepArt);
        Board(*current, *best);
        current = rest;
    }
    // Reached with an army left only when the last allowed pass still had to split one.
    if (current)
        s_log.info("an army stays ashore after %d boarding passes", kLoadPasses);
}

void CGXUnitServer::LoadArmies(CGXUnitList& fleets, CGXUnitList& armies)
{
    // The armies are gathered first, so changes that boarding and splitting make to the caller's
    // list can't disturb the loop. Parts split off are not in this copy; LoadArmy sees to them
    // itself.
    CList<CGXLandUnit*> list;
    for (CGXUnit* u : armies)
        if (CGXLandUnit* a = u->GetArmy())
            list.Append(a);
    for (CGXLandUnit* army : list) {
        if (army->IsDeleted())
            continue;
        const int need = Need(*army);
        CGXNavalUnit* best = nullptr;
        int bestLeft = INT_MAX;
        for (CGXUnit* u : fleets) {
            CGXNavalUnit* f = u->GetFleet();
            if (!f || f->IsDeleted() || f->GetCountry() != army->GetCountry())
                continue;
            // The smallest remainder wins, which keeps the larger fleets free for later armies: an
            // army needing 6 goes to a fleet with 8 free places rather than one with 15.
            const int left = FreeRoom(*f) - need;
            if (left > 0 && left < bestLeft) {
                best = f;
                bestLeft = left;
            }
        }
        // No fleet was chosen to take the army whole, so it may be divided among several.
        if (best)
            Board(*army, *best);
        else
            LoadArmy(fleets, *army);
    }
}

// ------------------------------------------------------------------- names

void CGXUnitServer::ParseUnitNames()
{
    ReadNames("DB/armynames.csv", _ArmyNameBase, true);
    ReadNames("DB/navynames.csv", _NavyNameBase, false);
}

void CGXUnitServer::FreeUnitNames()
{
    for (int i = 0; i < kCountrySlots; ++i) {
        _ArmyNameBase[i].Clear();
        _NavyNameBase[i].Clear();
    }
}

bool CGXUnitServer::DoNameExist(CGXCountry* country, const char* name)
{
    if (!country || !name)
        return false;
    // Units still being built count as well, so a name already given to one of them is not handed
    // out again.
    return NamedIn(country->m_units, name) || NamedIn(country->m_unitsUnderDevelopment, name);
}

void CGXUnitServer::GenerateName(CGXUnit* unit)
{
    if (!unit || !unit->GetCountry() || !CGXGame::IsHost())
        return;
    CGXCountry* owner = unit->GetCountry();
    char name[kNameSize] = {};
    CGXLeader* leader = unit->GetHighestRanking();
    if (leader && (leader->leaderType == GXLEADER_CONQUISTADOR || leader->leaderType == GXLEADER_EXPLORER)) {
        FormatLocalised(name, sizeof name, "UNITNAMEEXP", {leader->GetLeaderName()});
    } else {
        const int slot = owner->GetCountryID();
        const CGXNameBase& list = unit->isLand() ? _ArmyNameBase[slot] : _NavyNameBase[slot];
        // An empty first character means that no name has been found yet; it ends the loop at the
        // first free name and opens the fallback below when the list has none.
        for (int i = 0; i < list.count && !name[0]; ++i)
            if (!DoNameExist(owner, list.Get(i)))
                CopyText(name, sizeof name, list.Get(i));
        if (!name[0]) {
            // Size picks the kind word: an army under 10000 troop points is a regiment, a fleet
            // under 10 a squadron.
            const char* kind = unit->isLand() ? (unit->GetTroopPoints() < 10000 ? "UNITNAMEREGIMENT" : "UNITNAMEARMY")
                                              : (unit->GetTroopPoints() < 10 ? "UNITNAMESQUADRON" : "UNITNAMEFLEET");
            // A unit without a province borrows the name of its owner's capital.
            const CProvince* p = unit->GetProvince();
            if (!p)
                p = owner->GetCapitalProvince();
            const char* where = p && p->GetName() ? p->GetName() : "";
            std::snprintf(name, sizeof name, "%s %s", where, TextStrings.GetString(kind));
        }
    }
    auto* e = new CGXRenameObjectEvent(_CGXEVT_RENAME_OBJECT_, owner->GetID());
    e->GetData()->object = unit->GetID();
    CopyText(e->GetData()->name, sizeof e->GetData()->name, name);
    // A copy of the date, so adding a day leaves the game's own date alone.
    CDate tomorrow = CGXGame::GetCurrentDate();
    tomorrow.AddDays(1);
    ScheduleGlobalEvent(e, tomorrow);
}
