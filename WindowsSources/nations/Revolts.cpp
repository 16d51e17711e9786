// Revolts and defection: the host's monthly revolt step, the revolt rolls
// and civil wars, rebel armies, new countries made from rebel-held
// provinces, provinces that defect to a neighbour, and a country that
// breaks apart.
//
// Everything here draws from the game generator and so runs on the host
// alone; what it decides reaches every machine as ordinary global events
// (armies created, control and owner changes, units changing sides, a new
// country), so clients never roll.
#include "nations/Country.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Timer.h"
#include "nations/CountryCreationInfo.h"
#include "military/Server.h"
#include "world/Cheats.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Fortress.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TradingPost.h"

HX_FILE_LOGGER(s_revoltLog);

namespace {

constexpr int kContinentAmerica = 1, kContinentEurope = 2;
constexpr int kRegionScandinavia = 6, kRegionMiddleEast = 12, kRegionNorthAfrica = 20, kRegionCaucasus = 25;
constexpr int kFlagProtestant = 1, kFlagReformed = 2;
constexpr int kRoyalists = 73, kFrenchProtestants = 74, kProtestantRising = 75;
constexpr int kLowCountriesSlot = 4;
constexpr int kMissionGame = 3;
constexpr int kCasusBelliYears = 5;

// Yields null for an id outside the map, so callers can pass ids from lists and creation records
// unchecked and must test the result.
CProvince* Prov(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

CGXCountry* Rebels() { return CGXCountry::AtSlot(CGXCountry::kRebels); }

CGXID CountryId(CGXCountryID slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// Looks at control, not ownership: a province the rebels have taken still has its old owner until
// an owner change is sent.
bool HeldByRebels(const CProvince& p)
{
    return p.controller && p.controller->GetCountryID() == CGXCountry::kRebels;
}

// Control and owner changes, units changing sides and the like are handed
// on in lists that their own handlers change, so the walks go over copies.
std::vector<int> Snapshot(const CList<int>& list)
{
    std::vector<int> out;
    out.reserve(static_cast<size_t>(list.GetSize()));
    for (int id : list)
        out.push_back(id);
    return out;
}

// The result is a copy of pointers, so a caller may send events that move units or change their
// side while it walks them. Units already marked as deleted are left out.
std::vector<CGXUnit*> UnitsOf(const CProvince& p, const CGXCountry* owner)
{
    std::vector<CGXUnit*> out;
    auto take = [&](const CGXUnitList& list) {
        for (CGXUnit* u : list)
            if (u && !u->IsDeleted() && u->GetCountry() == owner)
                out.push_back(u);
    };
    if (p.units)
        take(*p.units);
    // A fleet in the province's port stands in the port's list, not the
    // province's, but it is in the province all the same.
    if (p.port)
        take(p.port->ships);
    return out;
}

// With post set the event goes through PostGlobalEvent, otherwise through ProcessGlobalEvent.
// Callers that read the new controller or country straight afterwards use the second form. The
// data is filled in before the event is handed on, and it isn't touched here afterwards.
void SendProvinceEvent(int type, CGXCountryID to, int province, bool post)
{
    auto* e = new CGXProvEvent(type, CountryId(to));
    e->GetData()->province = province;
    if (post)
        PostGlobalEvent(e);
    else
        ProcessGlobalEvent(e);
}

void SendSwitchAllegiance(const CGXUnit& unit, CGXCountryID to, bool post)
{
    auto* e = new CGXUnitEvent(_CGXEVT_SWITCH_ALLEGIANCE_, CountryId(to));
    e->GetData()->unit = unit.GetID();
    if (post)
        PostGlobalEvent(e);
    else
        ProcessGlobalEvent(e);
}

// A rebel army handed to a new master first loses three quarters of its
// foot; then every rebel unit in the province changes sides.
void HandOverRebelUnits(const CProvince& p, CGXCountryID to)
{
    for (CGXUnit* u : UnitsOf(p, Rebels())) {
        if (u->isLand())
            u->Lose(0.75f * std::ceil(static_cast<CGXLandUnit*>(u)->GetInfantry()), GXLOSSES_DISBAND);
        SendSwitchAllegiance(*u, to, true);
    }
}

// The first country receives the casus belli and the second is its target. It is temporary and
// expires five years from today.
void GiveCasusBelli(CGXCountryID to, CGXCountryID against)
{
    auto* e = new CGXCasusBelliEvent(_CGXEVT_GIVECB_, CountryId(to));
    CDate expiry = Today();
    expiry.AddYears(kCasusBelliYears);
    e->GetData()->value = 0;
    e->GetData()->expiry = expiry;
    e->GetData()->target = CountryId(against);
    e->GetData()->temporary = 1;
    e->GetData()->extra = 0;
    ProcessGlobalEvent(e);
}

// The range test comes before the index into the relation table, so an out-of-range slot, or a
// country without diplomacy data, counts as being at peace.
bool AtWarWith(const CGXCountry& a, CGXCountryID b)
{
    return a.m_pDiplomacy && b >= 0 && b < CGXCountry::kSlots && a.m_pDiplomacy->relation[b].atWar != 0;
}

// A religion outside the table counts as tolerance 0 instead of reading past its end.
float ToleranceOf(const CGXCountry& c, int religion)
{
    return religion >= 0 && religion < CGXReligion::kCount ? c.m_religion.tolerance[religion] : 0.0f;
}

// The size level of the province's settlement: a city's or colony's by
// its size table, a trading post's own level.
int SettlementLevel(const CProvince& p)
{
    if (p.city) {
        if (p.city->isCity())
            return p.city->cityLevel;
        return p.city->isColonialCity() ? p.city->colonialLevel : p.city->colonyLevel;
    }
    if (p.tradingPost)
        return static_cast<int>(p.tradingPost->GetLevel());
    return 0;
}

// Whether a revolt nation may rise now (every test but the ready date).
bool RevoltNationQualifies(CGXCountryID k, const CProvince& p)
{
    // The slot range is tested first because the slot indexes the country table and the creation
    // records. An occupied slot rules the nation out, so a country that already exists can't be
    // created a second time.
    if (k <= 0 || k >= CGXCountry::kSlots || CGXCountry::AtSlot(k) || !p.units)
        return false;
    const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[k];
    if (!info.revolt)
        return false;
    // A non-zero entry names another country whose existence blocks this nation.
    if (info.no != 0 && CGXCountry::AtSlot(info.no))
        return false;
    const CDate today = Today();
    // Both ends are exclusive: on the start date itself or the expiry date itself the nation
    // doesn't qualify.
    if (!(today > info.date) || !(info.expiryDate > today))
        return false;
    // This nation and the next one depend on an event flag kept by the client object, so without
    // that object neither can rise.
    if (k == kFrenchProtestants && !(gpClient && gpClient->GetEventFlag(kFlagReformed)))
        return false;
    if (k == kProtestantRising && !(gpClient && gpClient->GetEventFlag(kFlagProtestant)))
        return false;
    // This nation is blocked while slot 1 holds a country that isn't reformed. An empty slot 1
    // doesn't block it.
    if (k == kRoyalists) {
        const CGXCountry* first = CGXCountry::AtSlot(1);
        if (first && first->GetReligion() != GXRELIGION_REFORMED)
            return false;
    }
    // One rebel-held province from the minimum list is enough; the others needn't be in rebel
    // hands.
    for (int id : info.minimum)
        if (const CProvince* q = Prov(id); q && HeldByRebels(*q))
            return true;
    return false;
}

}  // namespace

// --------------------------------------------------------- the monthly step

void CGXCountry::RevoltServer()
{
    if (!CGXGame::IsHost())
        return;
    DoRevoltCheck(0);
    CreateCountriesFromRevolts(false);
    if (GetNumOfRevolts() > GetNumOfControlledCities())
        BreakCountry();
}

// The extra argument is added to each province's revolt risk, so a caller can make one check
// harsher than the monthly one, which passes 0. A country controlling a single province skips the
// provincial rolls, and the civil war part has its own conditions further down.
void CGXCountry::DoRevoltCheck(int extra)
{
    if (!CGXGame::IsHost() || CGXGame::IsTutorial() || !IsRealCountry(GetCountryID()))
        return;
    if (s_revoltCheckListener)
        s_revoltCheckListener(*this, extra);

    // The revolt rolls: the number is drawn before the risk is read, once
    // for each province.
    if (m_controlledProvinces.GetSize() > 1) {
        // The divisor sets the odds: with a risk of 15 and no extra, a province revolts in about
        // 15 of 1500 checks, or 1%, while under computer control it is 15 of 400, or 3.75%. A sum
        // of zero or less never revolts.
        const int m = gCountryControl[GetCountryID()] != kControlComputer ? 1500 : 400;
        for (int id : Snapshot(m_controlledProvinces)) {
            const int r = GameRand();
            const CProvince* p = Prov(id);
            if (p && r % m < p->GetRevoltRisk() + extra)
                CreateRevolt(id);
        }
    }

    // The civil war.
    if (m_controlledProvinces.GetSize() <= 4 || AmIAtWar() || GetStability() >= 1)
        return;
    // The chance is in 20000ths per check, so a result of 4 means 0.02%. The draw is made only
    // once the size, peace and stability conditions hold.
    if (GameRand() % 20000 >= GetCivilWarChance())
        return;
    // Switching sides is processed at once and can alter the unit list, so the walk uses a copy.
    // The deleted test inside the loop is still needed, since an earlier switch may have affected
    // a later unit.
    std::vector<CGXUnit*> units;
    for (CGXUnit* u : m_units)
        units.push_back(u);
    for (CGXUnit* u : units) {
        if (!u || u->IsDeleted())
            continue;
        const CGXLeader* leader = u->GetHighestRanking();
        if (leader && leader->rank == 0)
            continue;  // the ruler's own army stays loyal
        // Half of the land units go over on average. The draw comes before the land test, so a
        // fleet also uses up a number although it never changes sides.
        if (GameRand() % 100 <= 49 && u->isLand())
            SendSwitchAllegiance(*u, kRebels, false);
    }
    for (int id : Snapshot(m_ownedProvinces)) {
        const CProvince* p = Prov(id);
        // A quarter of the provinces the country both owns and controls fall to the rebels on
        // average. Those held by somebody else are passed over without a draw.
        if (p && p->controller == this && GameRand() % 100 <= 24)
            SendProvinceEvent(_CGXEVT_PROVCHANGECONTROL_, kRebels, id, false);
    }
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_CIVIL_WAR_MESSAGE_, GetID()));
}

// Gives the chance in 20000ths for DoRevoltCheck. Thirty provinces at stability -2 give 30 / 9 + 3
// = 6; centralization 5 then makes it 6 - 5 + 3 = 4. The result is at least 1 for a country of two
// or more provinces with stability from 0 down to -3.
int CGXCountry::GetCivilWarChance() const
{
    const int n = m_ownedProvinces.GetSize();
    if (n <= 1)
        return 0;
    int q;
    switch (GetStability()) {
    case 0: q = n / 10 + 2; break;
    case -1: q = n / 9 + 2; break;
    case -2: q = n / 9 + 3; break;
    case -3: q = n / 8 + 3; break;
    default: return 0;  // a stable country has no civil war
    }
    q = q - GetPolicy(CGXDomesticPolicy::kCentralization) + 3;
    if (q < 1)
        q = 1;
    const float limit = static_cast<float>(GetBadBoyLimit());
    // Only the excess over the limit counts, at ten points each: 2.5 above it turns a chance of 4
    // into 29. This is added after the floor of 1, so centralization can't cancel it.
    if (m_fBadBoy > limit)
        q = static_cast<int>(static_cast<float>(q) + 10.0f * (m_fBadBoy - limit));
    return q;
}

// ------------------------------------------------------------- one revolt

CGXCountry::RebelArmy CGXCountry::GetRebelArmy(int province)
{
    RebelArmy a;
    const CProvince* p = Prov(province);
    if (!p)
        return a;
    const int fortress = p->GetFortressLevel();

    // Example: a draw of 2, income 8 and stability 0 give 2 + 4 + 4 = 10. A settlement of level 3
    // with fortress 2 adds 1 + 3, making 14. With centralization 5 the factor is 1.0, so in a
    // European province outside the special regions the strength is 14 * 500 = 7000.
    int b = GameRand() % 4 + 4 + p->income / 2 + 2 * GetStability();
    if (p->GetSettlement())
        b += fortress / 2 + SettlementLevel(*p);
    const float f = m_ownedProvinces.GetSize() < 3
                        ? 0.5f
                        : 1.5f - static_cast<float>(GetPolicy(CGXDomesticPolicy::kCentralization)) / 10.0f;
    float size;
    if (p->region == kRegionMiddleEast || p->region == kRegionNorthAfrica || p->region == kRegionCaucasus)
        size = 550.0f;
    else if (p->region == kRegionScandinavia)
        size = 250.0f;
    else
        size = p->continent == kContinentEurope ? 500.0f : 375.0f;
    const float s = static_cast<float>(b) * f * size;
    // The total stays the same and a quarter of it is mounted: 7000 becomes 1750 horse and 5250
    // foot.
    if (GetPolicy(CGXDomesticPolicy::kAristocracy) >= 8 && p->continent != kContinentAmerica) {
        a.cavalry = static_cast<int>(s * 0.25f);
        a.infantry = static_cast<int>(s * 0.75f);
    } else {
        a.infantry = static_cast<int>(s);
    }
    // One gun for every full 25 years after 1550, so 1600 gives 2. Early years can go negative,
    // which the clamp at the end turns into 0.
    a.artillery = (Today().year - 1550) / 25;

    if (p->city) {
        // In a settlement that isn't a city the foot can't exceed the population. In a city it is
        // raised to match the walls instead: with fortress 2 the floor is 11000, so the 5250 above
        // would become 11000.
        if (!p->city->isCity())
            a.infantry = std::min(a.infantry, static_cast<int>(p->city->GetPopulation()));
        else
            a.infantry = std::max(a.infantry, 5000 * fortress + 1000);
    }
    // The Low Countries rise as one while their own country is missing.
    if (p->IsDutch() && gpClient && gpClient->GetEventFlag(kFlagReformed) && !AtSlot(kLowCountriesSlot) &&
        p->GetRevoltRisk() > 10) {
        if (p->city)
            a.infantry = std::max(a.infantry, 5000 * fortress + 1000);
        // These replace the cavalry and artillery worked out above, so they must come after the
        // infantry floor. With fortress 2 and 11000 foot they give 3666 horse and 20 guns.
        a.cavalry = a.infantry / 3;
        a.artillery = 5 * fortress + 10;
    }
    // Applied last so that it also covers a tiny population cap or a negative strength: a rising
    // has at least 100 foot, and no arm is below zero.
    a.infantry = std::max(a.infantry, 100);
    a.cavalry = std::max(a.cavalry, 0);
    a.artillery = std::max(a.artillery, 0);
    return a;
}

void CGXCountry::CreateRevolt(int province)
{
    if (!CGXGame::IsHost()) {
        // Only the host may draw a revolt: a client's would differ from
        // everybody else's world.
        s_revoltLog.info("revolt in province %d of country %d not raised: not the host", province,
                         static_cast<int>(GetCountryID()));
        return;
    }
    // A province already in rebel hands doesn't rise again, so repeated rolls don't pile up armies
    // there.
    CProvince* p = Prov(province);
    if (CGXCheats::_isNoRevolts || !p || HeldByRebels(*p))
        return;
    CGXCountry* rebels = Rebels();
    if (!rebels) {
        s_revoltLog.warn("revolt in province %d not raised: the game has no rebels", province);
        return;
    }
    // The size is fixed before any control change is sent. It is halved below if the province
    // falls at once, since part of the rising is then spent on taking it.
    RebelArmy a = GetRebelArmy(province);
    if (p->city && p->city->facility && p->GetFortressLevel() == 0)
        CGXServer::TryToDestroyFacility(province, 50);
    if (p->owner && p->controller == p->owner) {
        // Risk 12 with fortress 2 gives 24 - 10 + 1 = 15, a 15% chance that the province falls
        // immediately. Risk 25 without a fortress gives 51, capped at 41. Zero or less means it
        // can't fall this way. The roll is made only while the owner also holds the province;
        // otherwise the army appears at full size.
        const int chance = std::min(2 * p->GetRevoltRisk() - 5 * p->GetFortressLevel() + 1, 41);
        if (GameRand() % 100 < chance) {
            SendProvinceEvent(_CGXEVT_PROVCHANGECONTROL_, kRebels, province, true);
            a.infantry /= 2;
            a.cavalry /= 2;
            a.artillery /= 2;
        }
    }
    rebels->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), province, a.infantry, a.cavalry, a.artillery);
}

int CGXCountry::GetHistoricalRevoltLocation() const { return gGlobal.GetRevoltLocation(GetCountryID()); }

void CGXCountry::CreateHistoricalRevolt() { CreateRevolt(GetHistoricalRevoltLocation()); }

// Scores each province the country both owns and controls and returns the highest. The start value
// is 0 and the comparison strict, so 0 is returned when no score is positive, and the earlier
// province wins a tie. One number is drawn per scored province, which makes the call change the
// generator.
int CGXCountry::GetRandomRevoltLocation()
{
    int best = 0;
    float bestScore = 0.0f;
    for (int id : Snapshot(m_ownedProvinces)) {
        const CProvince* p = Prov(id);
        if (!p || p->controller != this)
            continue;
        float score = static_cast<float>(GameRand() % 10) + p->GetYearlyIncome();
        if (p->city) {
            score += static_cast<float>(SettlementLevel(*p));
            if (p->city->facility)
                score += 4.0f;
            // Each fortress level above the first lowers the score by a point, while having none
            // raises it by one.
            score -= static_cast<float>(p->GetFortressLevel() - 1);
        }
        if (p->cot && p->cot->location == id)
            score -= 3.0f;
        if (p->HasCapital())
            score -= 5.0f;
        if (IsNationalProvince(id))
            score -= 10.0f;
        const float t = ToleranceOf(*this, p->GetReligion());
        // Tolerance weighs ten points a step, measured from 0 for a foreign faith and from 5 for
        // the country's own. Tolerance 2 for a foreign faith gives 5 - 20 = -15, and so does
        // tolerance 7 for its own.
        if (CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
            score += 5.0f - 10.0f * t;
        else
            score += 5.0f - 10.0f * (t - 5.0f);
        for (CGXUnit* u : UnitsOf(*p, this))
            if (u->isLand()) {
                const auto* a = static_cast<const CGXLandUnit*>(u);
                // Garrisons deter: an army of 9500 foot and horse with 12 guns takes off 9 + 12 =
                // 21 points, as the division drops the odd 500 men.
                score -= static_cast<float>(
                    (static_cast<int>(std::ceil(a->GetInfantry())) + static_cast<int>(std::ceil(a->GetCavalry()))) / 1000 +
                    static_cast<int>(std::ceil(a->GetArtillery())));
            }
        if (score > bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

// ------------------------------------------- new countries and defections

int CGXCountry::CreateCountriesFromRevolts(bool forced)
{
    if (!CGXGame::IsHost())
        return 0;
    const CGXCountryID self = GetCountryID();
    for (int id : Snapshot(m_ownedProvinces)) {
        CProvince* p = Prov(id);
        if (!p || p->owner != this || !HeldByRebels(*p))
            continue;
        for (CGXCountryID k : Snapshot(p->revoltCountries)) {
            if (!RevoltNationQualifies(k, *p))
                continue;
            if (!forced) {
                // The wait runs from the last change of control: three years plus the policy's
                // delay in months. After it has passed, each check succeeds half the time, and no
                // number is drawn before then.
                CDate ready = p->controlDate;
                ready.AddYears(3);
                ready.AddMonths(static_cast<int>(m_pPolicy->GetRebelDelay()));
                if (!(Today() > ready) || GameRand() % 100 > 49)
                    continue;
            }
            const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[k];
            // Gathers provinces from both lists whoever owns them, as long as rebels hold them. A
            // province in both lists is entered twice, which the hand-over loop below allows for.
            std::vector<int> provinces;
            for (const CList<int>* list : {&info.minimum, &info.extra})
                for (int q : *list)
                    if (const CProvince* r = Prov(q); r && HeldByRebels(*r))
                        provinces.push_back(q);

            // The event is constructed for exactly this number of provinces, so the size passed
            // here, the count field and the fill loop must agree.
            auto* e = new CGXCreateCountryEvent(_CGXEVT_CREATE_COUNTRY_, GetID(),
                                                static_cast<uint32_t>(provinces.size()));
            CGXCreateCountryEventData* d = e->GetData();
            d->country = k;
            d->from = self;
            d->count = static_cast<uint16_t>(provinces.size());
            for (size_t i = 0; i < provinces.size(); ++i)
                d->provinces[i] = provinces[i];
            // The country has to be created before its provinces and units are handed over,
            // because the events below name its slot as the receiver.
            ProcessGlobalEvent(e);

            for (int q : provinces) {
                const CProvince* r = Prov(q);
                if (!r || !HeldByRebels(*r))
                    continue;  // listed in both lists, and handed over already
                SendProvinceEvent(_CGXEVT_PROVCHANGECONTROL_, k, q, false);
                HandOverRebelUnits(*r, k);
            }
            if (!forced)
                if (CGXCountry* created = AtSlot(k)) {
                    created->AddDiplomatsGlobal(1);
                    GiveCasusBelli(k, self);
                    created->DeclareWar(self);
                }
            return 1;
        }
        DefectProvince(id);
    }
    return 0;
}

// Needs rebel control and refuses a capital or a province under siege. The most attractive
// neighbouring country is tried first; the nations on the province's own revolt list are looked at
// only when no neighbour scores above zero.
void CGXCountry::DefectProvince(int province)
{
    CProvince* p = Prov(province);
    if (!p || !HeldByRebels(*p) || p->HasCapital() || p->UnderSiege())
        return;
    // Whole 360-day years are counted and the result must exceed 3, so 1439 days give 3 and are
    // too few, while 1440 give 4 and pass.
    if ((Today().GetDayOrdinal() - p->controlDate.GetDayOrdinal()) / 360 <= 3)
        return;
    const CGXCountryID self = GetCountryID();
    const bool pagan = p->GetReligion() == GXRELIGION_PAGAN;

    CGXCountryID winner = 0;
    int best = 0;
    for (int i = 0; i < p->neighborCount; ++i) {
        const CProvince* q = Prov(p->neighbors[i].id);
        if (!q || !q->owner)
            continue;
        const CGXCountry& o = *q->owner;
        const CGXCountryID oid = o.GetCountryID();
        if (&o == this || AtWarWith(*this, oid) || !p->discoveredBy[oid])
            continue;
        // Accepted culture and matching religion make 35 + 30 = 65; a claim in the minimum list
        // lifts that to 95, and one in the extra list adds 20 more.
        float score = o.IsCultureAccepted(q->culture) ? 35.0f : 10.0f;
        if (!CGXReligion::IsDifferent(q->GetReligion(), o.GetReligion()))
            score += 30.0f;
        else
            score += ToleranceOf(o, q->GetReligion());
        int s = static_cast<int>(score);
        const CGXCountryCreationInfo& claim = gGlobal.m_CreationInfo[oid];
        if (claim.minimum.Contains(province))
            s += 30;
        if (claim.extra.Contains(province))
            s += 20;
        // These exclusions come after the claim bonuses so that no claim can outweigh them: -1
        // never beats the starting best of 0.
        if (HeldByRebels(*q))
            s = -1;
        if (!pagan && q->controller && q->controller->GetReligion() == GXRELIGION_PAGAN)
            s = -1;
        // On a tie the neighbour listed first wins.
        if (s > best) {
            best = s;
            winner = oid;
        }
    }
    if (winner) {
        PerformDefectionOfProvince(winner, province);
        return;
    }
    for (CGXCountryID k : Snapshot(p->revoltCountries)) {
        const CGXCountry* c = AtSlot(k);
        if (!c || c == this || AtWarWith(*this, k) || !p->discoveredBy[k])
            continue;
        if (pagan || c->GetReligion() != GXRELIGION_PAGAN)
            PerformDefectionOfProvince(k, province);
        return;
    }
}

// Ownership is passed on before control, and both are processed at once. The former owner then
// gets a casus belli against the new one, and last of all the rebel units in the province join the
// new owner. An empty receiving slot leaves everything as it was.
void CGXCountry::PerformDefectionOfProvince(CGXCountryID newOwner, int province)
{
    const CProvince* p = Prov(province);
    if (!p || !AtSlot(newOwner))
        return;
    SendProvinceEvent(_CGXEVT_PROVCHANGEOWNER_, newOwner, province, false);
    SendProvinceEvent(_CGXEVT_PROVCHANGECONTROL_, newOwner, province, false);
    GiveCasusBelli(GetCountryID(), newOwner);
    HandOverRebelUnits(*p, newOwner);
}

void CGXCountry::BreakCountry()
{
    if (!CGXGame::IsHost())
        return;
    if (m_bMajor && CGXGame::_nGameType == kMissionGame)
        return;
    // Each pass makes one country in an empty slot; a pass that made none
    // (its creation refused) would otherwise repeat for ever.
    for (int pass = 0; pass < kSlots; ++pass) {
        // The slot table is copied before each pass, because the return value alone only says that
        // a creation was attempted. An unchanged table afterwards means no country appeared, and
        // the loop stops.
        CGXCountry* before[kSlots];
        std::copy(std::begin(_pCountry), std::end(_pCountry), before);
        if (!CreateCountriesFromRevolts(true))
            break;
        if (std::equal(std::begin(_pCountry), std::end(_pCountry), before)) {
            s_revoltLog.warn("break-up of country %d stopped: a new country was not created",
                             static_cast<int>(GetCountryID()));
            break;
        }
    }
    // Sent whichever way the loop ended.
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_COUNTRY_BROKEN_, GetID()));
}
