/*
 * Runs the natives of the provinces and the special countries: natives, rebels, pirates and
 * mercenaries. The native server answers request events on the host, and its attacks turn a
 * province's natives into an army that a later event disbands. The special countries hook into the
 * monthly, tick and control-change handlers to set their technology, create units and choose
 * targets. Decisions that affect the game are mostly taken on the host and sent out as events, not
 * written straight into provinces or unit lists.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "world/MinorCountries.h"

#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "nations/CountryCreationInfo.h"
#include "world/Cheats.h"
#include "session/GlobalHelpers.h"
#include "session/Client.h"
#include "session/MessageHandler.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Divisions.h"
#include "world/MinorCountryClasses.h"
#include "world/TradingPost.h"
#include "nations/Country.h"

namespace {

// Covers a map that is not loaded as well as a bad id, so callers only test for null.
CProvince* ProvinceOf(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

// The slot number of a province.
int IdOf(const CProvince& p) { return static_cast<int>(&p - CGameMapProvince::Province); }

// The province's centre of trade lies in another province.
bool COTElsewhere(const CProvince& p) { return p.cot && p.cot->GetLocation() != IdOf(p); }

void TechToZero(CGXTechnology& t)
{
    if (t.level != 0)
        t.SetLevel(0);
}

bool IsChristianOrMuslim(const CGXCountry& c) { return c.GetReligion() >= 0 && c.GetReligion() <= 6; }

}  // namespace

// The caller receives a new object, or null for a code that stands for no special country.
CGXCountry* ConstructMinorCountry(CGXCountryID id, int code)
{
    switch (code) {
    case 4:
        return new CGXRebels(id);
    case 5:
        return new CGXNatives(id);
    case 6:
        return new CGXPirates(id);
    case 7:
        return new CGXMercenaries(id);
    default:
        return nullptr;
    }
}

// ------------------------------------------------------------ native server

void CGXNativeServer::SetNativesInProvince(int province, int count)
{
    // The count goes out as a global event, so only the host may send it. Province 0 is refused
    // although other code accepts it as a slot.
    if (!CGXGame::IsHost() || province == 0 || !CProvince::IsValidSlot(province))
        return;
    auto* e = new CGXNativesEvent(_CGXVT_SET_NATIVES_, CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
    e->GetData()->natives = count;
    ProcessGlobalEvent(e);
}

int CGXNativeServer::Update(CGXEvent* event)
{
    if (!event || !CGXGame::IsHost())
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_REQUEST_CONQUISTADOR_TEST_:
        ConquistadorTest(static_cast<CGXProvEvent*>(event)->GetData()->province);
        break;
    case _CGXEVT_REQUEST_NATIVE_ATTACK_:
        NativeAttack(static_cast<CGXProvEvent*>(event)->GetData()->province);
        break;
    case _CGXEVT_REQUEST_PERHAPS_NATIVE_ATTACK_: {
        const int p = static_cast<CGXProvEvent*>(event)->GetData()->province;
        if (CheckIfNativesAttack(p))
            NativeAttack(p);
        break;
    }
    case _CGXEVT_PACIFY_NATIVE_: {
        const CGXID id = static_cast<CGXUnitEvent*>(event)->GetData()->unit;
        // The army may be gone by the time this event is due. The cast gives null for a missing
        // object or one that is no unit, and Pacify ignores null.
        Pacify(dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))));
        break;
    }
    case _CGXEVT_REQ_DESTROY_TPOST_: {
        CProvince* p = ProvinceOf(static_cast<CGXProvEvent*>(event)->GetData()->province);
        // A post is destroyed only where the centre of trade lies in another province. The request
        // is checked again here, as the post or its owner may have gone since.
        if (p && p->hasTradingPost && p->owner && COTElsewhere(*p)) {
            auto* e = new CGXProvEvent(_CGXEVT_EXEC_DESTROY_TPOST_, p->owner->GetID());
            e->GetData()->province = IdOf(*p);
            PostGlobalEvent(e);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void CGXNativeServer::RegenerateAll()
{
    if (!CGXGame::IsHost())
        return;
    // Province 0 is left out, in line with SetNativesInProvince.
    for (int p = 1; p <= 2019; ++p)
        Regenerate(p);
}

void CGXNativeServer::Regenerate(int id)
{
    const CProvince* p = ProvinceOf(id);
    // Natives that have been wiped out do not grow back. The limit is tested before the growth, so
    // 19 of 20 with a growth of 5 becomes 24 and then stays.
    if (!p || p->natives == 0 || p->natives >= p->maxNatives)
        return;
    // Indexed by native type, which must lie within 0 to 9.
    static constexpr int kGrowth[10] = {1, 1, 1, 3, 3, 5, 5, 5, 5, 3};
    SetNativesInProvince(id, p->natives + kGrowth[GetNativeType(id)]);
}

bool CGXNativeServer::CheckIfNativesAttack(int id)
{
    const CProvince* p = ProvinceOf(id);
    if (CGXCheats::_isNoNatives || !p || p->natives == 0)
        return false;
    // The chance is built up in percentage points, and each point of tolerance adds 10.
    int chance = p->tolerance * 10;
    CGXLeader* best = nullptr;
    int bestRank = 9999;
    int men = 0;
    if (p->units)
        for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next()) {
            CGXLeader* l = (*it)->GetHighestRanking();
            if (l->rank < bestRank && (*it)->isLand()) {
                best = l;
                bestRank = l->rank;
                men += (*it)->GetTotalSize();
            }
        }
    if (best) {
        // A leader calms the natives by 10 per movement point, a conquistador by 30 more; two
        // countries shift the chance by 20 either way.
        chance -= best->movement * 10;
        if (best->countryId == 8)
            chance += 20;
        else if (best->countryId == 2)
            chance -= 20;
        if (best->leaderType == GXLEADER_CONQUISTADOR)
            chance -= 30;
    }
    // Tolerance 2, a leader with movement 3, 4000 men and 50 natives give 20 - 30 + 4 - 5 + 25 =
    // 14 before ferocity. If that leader were a conquistador it would be -16.
    chance += men / 1000 - p->natives / 10 + 25;
    chance = static_cast<int>(static_cast<float>(chance) * p->ferocity);
    return GameRand() % 100 < chance;
}

void CGXNativeServer::NativeAttack(int id)
{
    const CProvince* p = ProvinceOf(id);
    if (!p)
        return;
    // One native stands for 100 men, so 30 natives field 3000. Read before the count is set to 0
    // below.
    const float men = static_cast<float>(p->natives) * 100.0f;
    if (men <= 0.0f)
        return;
    float infantryShare = 0.5f, cavalryShare = 0.5f;
    const int r = p->region;
    // The region decides the mix of infantry and cavalry. Regions 21 and 22 with religion 5 match
    // no branch and keep the even split.
    if ((r >= 1 && r <= 4) || ((r == 21 || r == 22) && p->religion != 5)) {
        infantryShare = 1.0f;
        cavalryShare = 0.0f;
    } else if (r == 13) {
        infantryShare = 0.75f;
        cavalryShare = 0.25f;
    } else if ((r >= 14 && r <= 19) || r == 24) {
        infantryShare = 0.8f;
        cavalryShare = 0.2f;
    }
    const int infantry = static_cast<int>(men * infantryShare);
    const int cavalry = static_cast<int>(men * cavalryShare);
    // The natives become the army, so none may stay behind in the province; otherwise the same
    // people could attack twice.
    SetNativesInProvince(id, 0);
    // The id is drawn here and not when the army is built, so that the pacify event below can
    // already name the unit.
    const DynamicID army = CGXDynamicObject::GetUniqueDynamicID();
    const DynamicID second = CGXDynamicObject::GetUniqueDynamicID();
    auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, CGXID(kIdTypeCountry, 338));
    auto* d = e->GetData();
    d->province = id;
    d->orderDate = Today();
    d->unit = army;
    d->infantry = infantry;
    d->cavalry = cavalry;
    d->artillery = 0;
    d->construction = second;
    d->leader = NOID;
    d->agent = NOID;
    PostGlobalEvent(e);
    // Sent to the native server, whose Update looks the unit up by this id and passes it to
    // Pacify.
    auto* pacify = new CGXUnitEvent(_CGXEVT_PACIFY_NATIVE_, NATIVE_SERVER);
    pacify->GetData()->unit = army;
    ScheduleLocalEvent(pacify, Today() + CDate(5, 0, 0));
}

void CGXNativeServer::ConquistadorTest(int id)
{
    CProvince* p = ProvinceOf(id);
    // The whiteman flag makes this a single event per province: later requests end here.
    if (!p || p->whiteman)
        return;
    // Gives 21 to 40, the share of natives that will remain.
    int percent = 40 - GameRand() % 20;
    CGXLeader* best = nullptr;
    if (p->units)
        for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next()) {
            CGXLeader* l = (*it)->GetHighestRanking();
            // A lower rank number means a higher leader, so the highest conquistador present
            // counts.
            if (l->leaderType == GXLEADER_CONQUISTADOR && (!best || l->rank < best->rank))
                best = l;
        }
    if (best) {
        percent += best->movement + best->GetFire() + best->GetShock();
        if (best->countryId == 8 || best->countryId == 2)
            percent += 2;
    }
    if (p->region >= 2 && p->region <= 4)
        percent += 5;
    p->whiteman = 1;
    // A roll of 30 with a leader whose values add up to 10 leaves 40 percent: 50 natives become
    // 20.
    SetNativesInProvince(id, static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(p->natives)));
}

void CGXNativeServer::Pacify(CGXUnit* unit)
{
    // A unit in combat is left alone, and no new attempt is scheduled here.
    if (!unit || unit->IsInCombat())
        return;
    if (CGXCountry* owner = unit->GetCountry())
        owner->DemobilizeUnit(unit);
}

// ------------------------------------------------------- special countries

int CGXMinorCountry::handleProvinceChangeControl(CGXProvEvent* event)
{
    // The base handler is run for its effects; its result is replaced by 3.
    CGXCountry::handleProvinceChangeControl(event);
    return 3;
}

// natives

int CGXNatives::handleTimerMonth(CGXTimerEvent* event)
{
    CGXCountry::handleTimerMonth(event);
    // Follows the base handler, so whatever levels that leaves, natives end the month at 0.
    TechToZero(m_pTechnology->land);
    TechToZero(m_pTechnology->naval);
    TechToZero(m_pTechnology->infra);
    TechToZero(m_pTechnology->trade);
    return 0;
}

int CGXNatives::handleGameStarted(CGXGenericEvent* event)
{
    CGXNativeServer server;
    // Pacify may remove the unit from the list: walk a copy.
    CList<CGXUnit*> units;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        units.Append(*it);
    for (auto it = units.Begin(); !it.IsEnd(); it = it.Next())
        server.Pacify(*it);
    units.RemoveAll();
    return CGXCountry::handleGameStarted(event);
}

int CGXNatives::handleProvinceChangeControl(CGXProvEvent* event)
{
    CProvince* p = ProvinceOf(static_cast<CGXProvEvent*>(event)->GetData()->province);
    // Read before the base handler runs, which may change it: the message below is meant for the
    // former controller.
    const CGXCountry* before = p ? p->controller : nullptr;
    CGXMinorCountry::handleProvinceChangeControl(event);
    if (!p || CGXGame::IsTutorial())
        return 3;
    float strength = 0.0f;
    if (p->units)
        for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->GetCountry() == this)
                strength += static_cast<float>((*it)->GetTotalSize()) * 0.025f;
    // Each man counts 0.025, so 1000 men at tolerance 2 do 2 * 25 = 50 damage. Only this country's
    // units are counted.
    const float damage = static_cast<float>(p->tolerance) * strength;
    int message = 0;
    if (p->city) {
        float d = p->GetCityPopulation() - damage;
        // A fortress cuts damage to a third when the city would fall below 25, and saves it
        // entirely if that is still not enough. Population 40 with damage 30 would be 10, so it
        // becomes 30; population 30 with damage 30 stays untouched.
        if (p->GetFortressLevel() > 0 && d < 25.0f) {
            d = p->GetCityPopulation() - damage / 3.0f;
            if (d < 25.0f)
                return 3;
        }
        if (d < 10.0f) {
            // A city below 10 is destroyed only if the centre of trade lies elsewhere; if not, it
            // is held at 10.
            if (COTElsewhere(*p)) {
                p->DestroySettlement();
                message = 137;
            } else {
                d = 10.0f;
            }
        }
        if (message == 0) {
            p->city->SetPopulation(d);
            message = 136;
        }
    } else if (p->tradingPost) {
        const float v = p->tradingPost->GetLevel() - damage / 60.0f;
        if (v < 1.0f && COTElsewhere(*p)) {
            p->DestroySettlement();
            message = 137;
        } else {
            // Levels are cut to whole numbers, so slight damage costs a full level: level 3 with
            // damage 50 gives 2.17 and becomes 2.
            p->tradingPost->SetLevel(static_cast<float>(static_cast<int>(v)));
            message = 136;
        }
    }
    if (message && before && before->IsLocal())
        gMessageHandler.ShowMessage(message, before->GetCountryID(), "", p->GetName(), IdOf(*p));
    return 3;
}

// rebels

int CGXRebels::handleTimerMonth(CGXTimerEvent* event)
{
    MergeAllRebels();
    TechnologyStep();
    return CGXCountry::handleTimerMonth(event);
}

void CGXRebels::TechnologyStep()
{
    // Rebels stay one land level below the weakest real country that counts, but not below 0: a
    // lowest level of 5 gives 4. Outside fantasy games only countries of religions 0 to 6 count.
    int low = 41;
    for (CGXCountry* c : _pCountry)
        if (c && IsRealCountry(c->GetCountryID()) && (CGXCheats::_isFantasy || IsChristianOrMuslim(*c)) &&
            c->m_pTechnology->land.level < low)
            low = c->m_pTechnology->land.level;
    const int level = low - 1 < 0 ? 0 : low - 1;
    if (m_pTechnology->land.level != level)
        m_pTechnology->land.SetLevel(level);
    TechToZero(m_pTechnology->naval);
    TechToZero(m_pTechnology->infra);
    TechToZero(m_pTechnology->trade);
}

int CGXRebels::handleProvinceChangeControl(CGXProvEvent* event)
{
    CProvince* p = ProvinceOf(static_cast<CGXProvEvent*>(event)->GetData()->province);
    // The rebels who took a province go home: the host asks for it, as for
    // any computer country's units (every machine runs this handler).
    if (p && p->owner != p->controller && p->units && CGXGame::IsHost()) {
        // Collected first, since demobilizing may change the province's unit list during the walk.
        CList<CGXUnit*> ours;
        for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->GetCountry() == this)
                ours.Append(*it);
        for (auto it = ours.Begin(); !it.IsEnd(); it = it.Next())
            DemobilizeUnit(*it);
        ours.RemoveAll();
    }
    CGXMinorCountry::handleProvinceChangeControl(event);
    return 3;
}

// Looks first for land of a vanished country that could rise here, then for the best neighbour,
// and last falls back on the owner's capital. The result is 0 if the province has no owner.
int CGXRebels::ChooseTarget(const CProvince& p) const
{
    auto scoreable = [this](const CProvince* q) { return q && q->owner && q->controller != this; };
    // Restoration of a vanished country that may rise here.
    CGXCountryID claimant = 0;
    // The first listed country whose slot is empty is taken, so countries still in the game cannot
    // be claimed.
    for (auto it = p.revoltCountries.Begin(); !it.IsEnd(); it = it.Next())
        if (*it > 0 && *it < kSlots && !_pCountry[*it]) {
            claimant = *it;
            break;
        }
    if (claimant != 0) {
        const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[claimant];
        int best = 0, target = 0;
        // Shares best and target between both calls, so an extra province wins only by beating the
        // best minimum one.
        auto score = [&](const CList<int>& list, int near, int far) {
            for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
                const CProvince* q = ProvinceOf(*it);
                if (!scoreable(q))
                    continue;
                // The bonuses outweigh normal incomes: an adjacent minimum province with income 12
                // scores 2012, a distant one 1012, and an adjacent extra one 1512.
                const int s = static_cast<int>(q->GetYearlyIncome()) + (p.IsAdjacent(*it) ? near : far);
                if (s > best) {
                    best = s;
                    target = *it;
                }
            }
        };
        score(info.minimum, 2000, 1000);
        score(info.extra, 1500, 500);
        if (target)
            return target;
    }
    // Neighbours are ranked by income, with 100 added for the same owner. A score of 0 is not
    // enough to be chosen.
    int best = 0, target = 0;
    for (int i = 0; i < p.neighborCount; ++i) {
        const CProvince* q = ProvinceOf(p.neighbors[i].id);
        if (!scoreable(q))
            continue;
        int s = static_cast<int>(q->GetYearlyIncome());
        if (q->owner == p.owner)
            s += 100;
        if (s > best) {
            best = s;
            target = IdOf(*q);
        }
    }
    if (target)
        return target;
    return p.owner ? p.owner->m_nCapital : 0;
}

void CGXRebels::MergeAllRebels()
{
    if (!CGXGame::IsHost())
        return;
    for (auto pit = m_controlledProvinces.Begin(); !pit.IsEnd(); pit = pit.Next()) {
        CProvince* p = ProvinceOf(*pit);
        if (!p || !p->units)
            continue;
        CList<CGXUnit*> selection;
        for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->GetCountry() == this)
                selection.Append(*it);
        if (selection.GetSize() >= 2) {
            // Merging comes before fighting, and a group does not march: only a unit that is alone
            // in its province is moved on below.
            if (CanMerge(&selection)) {
                Merge(&selection);
            } else if (CanAssault(&selection)) {
                // Rebels assault only at difficulty value 4, or in a Dutch province while event
                // flag 2 is set and country slot 4 is empty.
                const bool hard = gpSettings && gpSettings->GetWord(CSettings::kWordDifficulty) == 4;
                const bool dutch = p->IsDutch() && gpClient && gpClient->GetEventFlag(2) && !_pCountry[4];
                if (hard || dutch)
                    Assault(&selection);
            }
        } else if (selection.GetSize() == 1) {
            CGXUnit* u = *selection.Begin();
            // A lone unit marches on only when rebels hold the province and it is neither
            // retreating nor in open battle. Cover and siege do not hold it back.
            if (p->controller == this && !u->IsRetreating() && (!u->IsInCombat() || u->inCover() || u->inSiege()))
            {
                CGXUnitList order;
                order.Append(u);
                order.MoveUnitsTo(ChooseTarget(*p));
            }
        }
        selection.RemoveAll();
    }
}

// pirates

int CGXPirates::Init()
{
    if (!CGXGame::IsHost())
        return 0;
    lastLocation = 0;
    // GenerateNewPirate also draws nextGeneration, so a saved scenario gets a new date here
    // whether or not a fleet appears.
    if (gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved)
        GenerateNewPirate();
    return 0;
}

int CGXPirates::handleTimerTickLoop(CGXGenericEvent* event)
{
    if (CGXGame::IsHost() && Today() > nextGeneration) {
        GenerateNewPirate();
        // Fleets move at the pace of the generation dates, even when no new fleet was made.
        MoveAllFleets();
    }
    return CGXCountry::handleTimerTickLoop(event);
}

int CGXPirates::handleTimerMonth(CGXTimerEvent* event)
{
    TechnologyStep();
    return CGXCountry::handleTimerMonth(event);
}

void CGXPirates::TechnologyStep()
{
    int top = 0;
    // The start value is a floor: religions 0 to 6 limit pirates only above level 21, except in
    // fantasy games, where every real country counts.
    int faithTop = 21;
    for (CGXCountry* c : _pCountry) {
        if (!c || !IsRealCountry(c->GetCountryID()))
            continue;
        const int level = c->m_pTechnology->naval.level;
        if (level > top)
            top = level;
        if ((CGXCheats::_isFantasy || IsChristianOrMuslim(*c)) && level > faithTop)
            faithTop = level;
    }
    // Two levels below the smaller limit: a top of 10 gives 8, and a top of 30 with 25 among the
    // counted religions gives 23.
    int level = (top < faithTop ? top : faithTop) - 2;
    if (level < 0)
        level = 0;
    if (m_pTechnology->naval.level != level) {
        m_pTechnology->naval.SetLevel(level);
        SetUnitTechLevels();
    }
    TechToZero(m_pTechnology->land);
    TechToZero(m_pTechnology->infra);
    TechToZero(m_pTechnology->trade);
}

int CGXPirates::GetMinimumFleet()
{
    int warships = 0, shipyards = 0;
    for (CGXCountry* c : _pCountry)
        if (c) {
            warships += c->GetTotalWarships();
            shipyards += c->m_nShipyards;
        }
    // With 250 warships and 3 shipyards the base is 2 + 3 = 5, which gives 2 fleets in 1520, 6 in
    // 1580, 12 in 1650, 2 in 1750 and 1 in 1800. GenerateNewPirate stops creating fleets once this
    // number is reached.
    const int base = warships / 100 + shipyards;
    const int year = Today().year;
    if (year < 1550)
        return base / 2;
    if (year < 1600)
        return base + 1;
    if (year < 1700)
        return base * 2 + 2;
    if (year < 1770)
        return base / 2 < 2 ? 2 : base / 2;
    return base / 4 < 1 ? 1 : base / 4;
}

int CGXPirates::SpawnChance(int year)
{
    if (year < 1680)
        return 100;
    // Falls in a straight line from 100 in 1680 over 50 in 1705 to 2 in 1729; after that 1 percent
    // remains.
    if (year < 1730)
        return (1730 - year) * 2;
    return 1;
}

int CGXPirates::GetGoodPiracy(const CProvince& sea) const
{
    int score = 0;
    for (int i = 0; i < sea.neighborCount; ++i) {
        const CProvince* n = ProvinceOf(sea.neighbors[i].id);
        // While AreUnitsInProvince holds for the sea no neighbour scores, so the result is 0.
        if (n && !sea.AreUnitsInProvince() && n->owner) {
            const int income = static_cast<int>(n->GetYearlyIncome());
            const int fortress = n->GetFortressLevel();
            // Fortresses protect income: 24 counts as 12 without one, but as 24 / 6 = 4 behind
            // level 2.
            const int term = fortress <= 0 ? income / 2 : income / (fortress + 4);
            score += -8 * sea.piracy + term + static_cast<int>(n->GetTradeValue());
            // These factors act on the score summed so far, not just on this neighbour's part, so
            // the order of the neighbours matters.
            if (n->hasTradingPost)
                score *= 3;
            if (n->continent == 2)
                score /= 2;
            if (n->port && !n->port->ships.IsEmpty())
                score /= 10;
        }
        // Cut off after each neighbour, so that a bad one cannot weigh on those that follow.
        if (score < 0)
            score = 0;
    }
    static constexpr int kDoubled[] = {965, 966, 967, 969, 1009, 1043, 1044, 1045, 1046, 1047, 1048, 1185, 1188, 1325, 1378};
    for (int d : kDoubled)
        if (IdOf(sea) == d)
            score *= 2;
    // A random value below the score, so rich seas are likely but not certain to win, and two
    // calls for the same sea can differ. The test also prevents a division by zero.
    return score > 0 ? GameRand() % score : score;
}

int CGXPirates::GetNewLocation()
{
    int best = 0, where = 0;
    for (int id = 0; id < 2020; ++id) {
        const CProvince* p = ProvinceOf(id);
        // Skipping the last location stops the search from picking the same sea twice in a row.
        if (!p || p->area != CGXAreaDB::kAreaSea || id == lastLocation)
            continue;
        const int s = GetGoodPiracy(*p);
        if (s > best) {
            best = s;
            where = id;
        }
    }
    // Nothing scored above 0, so a fixed province is used, even if it was the last one.
    if (where == 0)
        where = 969;
    lastLocation = where;
    return where;
}

void CGXPirates::GenerateNewPirate()
{
    nextGeneration = Today();
    // The next attempt comes in 25 to 73 days, with the middle more likely because two draws are
    // added. It is set before the checks, so a failed attempt has to wait as well.
    nextGeneration.AddDays(GameRand() % 25 + GameRand() % 25 + 25);
    const int chance = SpawnChance(Today().year);
    if (m_units.GetSize() >= GetMinimumFleet() || GameRand() % 100 >= chance)
        return;
    const int where = GetNewLocation();
    auto* e = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, GetID());
    auto* d = e->GetData();
    d->province = where;
    d->orderDate = Today();
    d->unit = CGXDynamicObject::GetUniqueDynamicID();
    // A new fleet has 2 to 4 warships.
    d->warships = static_cast<uint16_t>(GameRand() % 3 + 2);
    d->galleys = 0;
    d->transports = 0;
    d->construction = CGXDynamicObject::GetUniqueDynamicID();
    d->leader = NOID;
    d->agent = NOID;
    PostGlobalEvent(e);
}

void CGXPirates::MoveAllFleets()
{
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXUnit* u = *it;
        // Fleets that retreat or fight in the open keep their course; cover and siege do not count
        // as fighting here.
        if (u->IsRetreating() || (u->IsInCombat() && !u->inCover() && !u->inSiege()))
            continue;
        const CProvince* here = ProvinceOf(u->GetLocation());
        if (!here || here->neighborCount <= 0)
            continue;
        // One random neighbour is tried per call, so a fleet may stay put although a better sea
        // lies next to it.
        const CProvince* next = ProvinceOf(here->neighbors[GameRand() % here->neighborCount].id);
        if (!next)
            continue;
        const int there = GetGoodPiracy(*next);
        const int stay = GetGoodPiracy(*here);
        // Both scores are random draws, so this favours the richer sea without guaranteeing the
        // move. A tie keeps the fleet in place.
        if (next->area == CGXAreaDB::kAreaSea && there > stay) {
            CGXUnitList order;
            order.Append(u);
            order.MoveUnitsTo(IdOf(*next));
        }
    }
}

// mercenaries

int CGXMercenaries::Limit(int year, int wars)
{
    // Each war makes room for one more army: with 2 wars the limit is 8 in 1450, 7 in 1600 and 3
    // in 1750.
    const int base = year < 1500 ? 6 : year < 1700 ? 5 : 1;
    return base + wars;
}

// Unlike the other special countries here, this one does not run the base monthly handler.
int CGXMercenaries::handleTimerMonth(CGXTimerEvent*)
{
    if (!CGXGame::IsHost())
        return 0;
    const int year = Today().year;
    const int limit = Limit(year, gGlobal.m_WarList.GetSize());
    int artillery = 0;
    // From 1501 on, four months in ten bring artillery, in amounts of 5, 10 or 15.
    if (GameRand() % 10 >= 6 && year >= 1501)
        artillery = (GameRand() % 3) * 5 + 5;
    // Drawn one by one ahead of the call, because C++ does not fix the order in which arguments
    // are evaluated. They are also drawn when the limit is reached.
    const int r1 = GameRand();
    const int r2 = GameRand();
    // The draws give 3000 to 8000 in steps of 1000 and 500 to 2000 in steps of 500.
    if (m_units.GetSize() < limit)
        CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), 0, (r1 % 6) * 1000 + 3000, (r2 % 4) * 500 + 500, artillery);
    return 0;
}

CGXUnit* CGXMercenaries::GetNextAvailableArmy() const
{
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->isLand())
            return *it;
    return nullptr;
}

float CGXMercenaries::GetRaiseCost(const CGXUnit* unit, CGXCountry* buyer)
{
    const CGXLandUnit* army = unit ? const_cast<CGXUnit*>(unit)->GetArmy() : nullptr;
    if (!army)
        return 0.0f;
    // Costs 20 per 1000 infantry, 40 per 1000 cavalry and 65 per 10 artillery: 3000, 1000 and 10
    // make 60 + 40 + 65 = 165. Inflation of 0.1 raises that to 181.5; without a buyer none is
    // added.
    const float cost = std::ceil(army->GetInfantry()) * 20.0f / 1000.0f + std::ceil(army->GetCavalry()) * 40.0f / 1000.0f +
                       std::ceil(army->GetArtillery()) * 65.0f / 10.0f;
    return cost + cost * (buyer ? buyer->GetInflation() : 0.0f);
}

void CGXMercenaries::RecruitArmy(CGXCountryID country, int province)
{
    // The first land unit in the list is offered, and without one the request ends silently. The
    // army is not changed here: the host receives its id, the country and the province.
    CGXUnit* army = GetNextAvailableArmy();
    if (!army)
        return;
    auto* e = new CGXMercenaryEvent(325, UNIT_SERVER);
    e->GetData()->id = army->GetID();
    e->GetData()->country = country;
    e->GetData()->value = province;
    PostToHostEvent(e);
}
