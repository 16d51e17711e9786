// What a country knows of the map and of itself: the provinces it has
// discovered, its capital and the distances to the other capitals, the
// monthly counters over its provinces, the monthly drift of its relations
// and its three power values. Every machine computes the same values from
// the same state; nothing here draws a random number.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "foundation/NewText.h"
#include "nations/KnowledgeRefresh.h"
#include "nations/Country.h"
#include "nations/Firsts.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/City.h"
#include "world/DipRelation.h"
#include "military/Leader.h"
#include "world/Loans.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {

// The vassalisations in the alliance list, each with the slot that leads it.
struct LedVassalisation {
    // The leader is the first entry of the alliance's participant list. The pointer beside it is
    // borrowed, so an entry is good only while that alliance stays in the global list.
    CGXCountryID leader;
    const CGXAlliance* alliance;
};

void Vassalisations(std::vector<LedVassalisation>& out)
{
    out.clear();
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
        // The emptiness test must come before Begin() is dereferenced, since an alliance without
        // participants has no leader to read.
        if (a && a->type == CGXAlliance::kVassal && !a->participants.IsEmpty())
            out.push_back({*a->participants.Begin(), a});
    }
}

// The slots of which this country leads a vassalisation, from one walk of
// the alliance list (asked slot by slot, the list was walked once per slot).
std::array<bool, CGXCountry::kSlots> OurVassals(CGXCountryID self)
{
    // Every slot starts false, so a country that leads no vassalisation gets an all-false table,
    // and several led vassalisations merge into one.
    std::array<bool, CGXCountry::kSlots> out{};
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
        if (!a || a->type != CGXAlliance::kVassal || a->participants.IsEmpty() || *a->participants.Begin() != self)
            continue;
        // Participant ids are range-checked because the table has room for kSlots entries only.
        for (CGXCountryID k : a->participants)
            if (k >= 0 && k < CGXCountry::kSlots)
                out[k] = true;
    }
    return out;
}

// The same from the vassalisations gathered beforehand.
std::array<bool, CGXCountry::kSlots> OurVassals(CGXCountryID self, const std::vector<LedVassalisation>& all)
{
    std::array<bool, CGXCountry::kSlots> out{};
    for (const LedVassalisation& v : all) {
        if (v.leader != self)
            continue;
        for (CGXCountryID k : v.alliance->participants)
            if (k >= 0 && k < CGXCountry::kSlots)
                out[k] = true;
    }
    return out;
}

// Valid ids run from 1 to 2019. The full scans further down also read slot 0 directly, but Prov
// treats 0 as no province, so a capital of 0 comes back as null.
constexpr int kFirstProvince = 1, kLastProvince = 2019;
constexpr int kContinentAmerica = 1;
constexpr GXArea kAreaSea = 148;
constexpr int kReligionProtestant = 0, kReligionReformed = 1, kReligionPagan = 7;
constexpr int kMsgExploreOther = 173, kMsgExploreSpecial = 176;
constexpr int kVpDiscovery = 5;

// The single gate from an id to a province: null before the province table exists and for any id
// out of range. Callers test the pointer instead of the id.
CProvince* Prov(int id)
{
    return CGameMapProvince::Province && id >= kFirstProvince && id <= kLastProvince ? CProvince::GetProvince(id)
                                                                                    : nullptr;
}

// An invalid province or country id reads as not discovered, so callers need no checks of their
// own.
bool Discovered(CGXCountryID who, int province)
{
    const CProvince* p = Prov(province);
    return p && who >= 0 && who < CProvince::kCountries && p->discoveredBy[who] != 0;
}

void Reveal(CGXCountryID country, int province)
{
    if (!Prov(province))
        return;
    if (CGameMap::HasView())
        CGameMap::Reveal(country, province);
    else
        CProvince::GetProvince(province)->SetDiscovered(country);
}

// Gives -1 for an invalid province, a value that never equals kContinentAmerica.
int ContinentOf(int province)
{
    const CProvince* p = Prov(province);
    return p ? p->continent : -1;
}

const char* ProvinceName(int id)
{
    const CProvince* p = Prov(id);
    return p && p->GetName() ? p->GetName() : "";
}

// A range test, so it depends on the special ids lying together, with kPirates first and kRebels
// last.
bool IsSpecial(CGXCountryID id) { return id >= CGXCountry::kPirates && id <= CGXCountry::kRebels; }

struct Discovery {
    const char* key;
    int points;
};
// Indexed by the number CheckForDiscoveries returns, so the order of the rows matters: a result of
// 2 picks SPEC_ASIA and 25 points. Row 0 stands for nothing found and is never read, as the
// handler requires a result above 0.
constexpr Discovery kDiscoveries[] = {
    {"", 0},
    {"SPEC_AMERICA", 50},     {"SPEC_ASIA", 25},        {"SPEC_QUEBEC", 5},        {"SPEC_GREATLAKE", 10},
    {"SPEC_CAPEHORN", 10},    {"SPEC_GOODHOPE", 10},    {"SPEC_HUDSONBAY", 10},    {"SPEC_ALASKA", 5},
    {"SPEC_PANAMA", 5},       {"SPEC_INLANDCHINA", 20}, {"SPEC_AMAZONEZ", 10},     {"SPEC_NORTHAM", 20},
    {"SPEC_INDIA", 25},       {"SPEC_KAMTCHATSKA", 10}, {"SPEC_CALIFORNIA", 10},   {"SPEC_PACIFIC", 10},
    {"SPEC_AUSTRALIA", 5},
};

}  // namespace

// ------------------------------------------------------------ discovery

void CGXCountry::DiscoverProvince(int province)
{
    // Nothing is marked here. The discovery goes out as event 147 addressed to this country, and
    // the province is revealed only when that event is handled.
    auto* e = new CGXProvEvent(147, CGXID(kIdTypeCountry, static_cast<uint32_t>(GetCountryID())));
    e->GetData()->province = province;
    PostGlobalEvent(e);
}

// Reveals the province, awards points for a special discovery, then follows the province's owner
// to its capital. An id without a province ends the handling before anything changes.
int CGXCountry::handleDiscoverProvince(CGXProvEvent* e)
{
    const int id = e->GetData()->province;
    CProvince* p = Prov(id);
    if (!p)
        return 3;
    const CGXCountryID self = GetCountryID();
    if (!IsLocal())
        gMessageHandler.ShowMessage(kMsgExploreOther, self, GetName(), GetName(), p->GetName() ? p->GetName() : "",
                                    id);
    // Must come before the capital check below. When the province is itself the owner's capital,
    // it already counts as discovered there and no further events are sent, which ends the chain
    // after one extra step.
    Reveal(self, id);
    // Without a discoveries object the result is 0, which skips the award below.
    const int found = gGlobal.m_pDiscoveries ? gGlobal.m_pDiscoveries->CheckForDiscoveries(self, *p) : 0;
    // The upper bound keeps an unexpected result from reading past the table, and a base victory
    // point setting of 0 turns off both the points and the message.
    if (found > 0 && found < static_cast<int>(std::size(kDiscoveries)) && gpSettings &&
        gpSettings->GetWord(CSettings::kWordBaseVp) != 0) {
        const Discovery& d = kDiscoveries[found];
        m_baseVP.Add(kVpDiscovery, static_cast<float>(d.points));
        // The points go to every discovering country, but the message about them is shown only for
        // the local one.
        if (IsLocal()) {
            char points[16];
            std::snprintf(points, sizeof points, "%d", d.points);
            gMessageHandler.ShowMessage(kMsgExploreSpecial, self, "", TextStrings.GetString(d.key), points, id);
        }
    }
    // Discovering any province of a country reveals that country's capital.
    CGXCountry* owner = p->owner;
    // Tested once for both events, so the second is sent even if handling the first has already
    // revealed the capital. The province event then runs the capital through the special discovery
    // check too.
    if (owner && !Discovered(self, owner->m_nCapital)) {
        auto* known = new CGXCountryEvent(292, CGXID(kIdTypeCountry, static_cast<uint32_t>(self)));
        known->GetData()->country = owner->GetCountryID();
        known->GetData()->flag = 1;
        ProcessLocalEvent(known);
        auto* capital = new CGXProvEvent(147, CGXID(kIdTypeCountry, static_cast<uint32_t>(self)));
        capital->GetData()->province = owner->m_nCapital;
        ProcessLocalEvent(capital);
    }
    return 3;
}

// Reveals the other country's capital. The counter rises only when our own capital is on the
// American continent and the other is not, so meetings between two American countries leave it
// alone.
int CGXCountry::handleDiscoverCountryEvent(CGXCountryEvent* e)
{
    CGXCountry* other = AtSlot(e->GetData()->country);
    if (!other)
        return 3;
    Reveal(GetCountryID(), other->m_nCapital);
    if (ContinentOf(m_nCapital) == kContinentAmerica && ContinentOf(other->m_nCapital) != kContinentAmerica)
        ++m_nWhiteman;
    return 3;
}

// ------------------------------------------------------------ capital and distances

void CGXCountry::SetCapital()
{
    // A fallback that stands only when no city is picked below: both a city already marked as
    // capital and the best-scoring city replace it.
    m_nCapital = 399;
    if (CGameMapProvince::Province && !CProvince::GetProvince(399)->owner)
        for (int id = 0; id <= kLastProvince; ++id)
            if (CProvince::GetProvince(id)->owner)
                m_nCapital = id;
    // An existing capital city wins outright and returns before any scoring, so calling this again
    // does not move a capital that is still marked.
    for (CGXCity* city : m_cities)
        if (city && city->capital) {
            m_nCapital = city->GetLocation();
            return;
        }
    // Low enough that any ordinary score beats it. Only a strictly higher score replaces the
    // choice, so on a tie the earlier city in the list stays.
    int best = -1000;
    CGXCity* chosen = nullptr;
    for (CGXCity* city : m_cities) {
        const CProvince* p = city ? city->GetProvincePtr() : nullptr;
        if (!p)
            continue;
        // Example: own religion 10, population 20, level 3, national province 30 and accepted
        // culture 10 make 73. A city of population 60 and level 4 with none of the bonuses gets 64
        // and loses.
        int score = CGXReligion::IsDifferent(p->religion, GetReligion()) ? 0 : 10;
        score += static_cast<int>(city->GetPopulation());
        score += city->isCity() ? city->cityLevel : city->colonyLevel;
        if (m_nationalProvinces.Contains(city->GetLocation()))
            score += 30;
        if (m_pCulture && m_pCulture->IsAccepted(p->culture))
            score += 10;
        if (score > best) {
            best = score;
            chosen = city;
        }
    }
    if (chosen) {
        m_nCapital = chosen->GetLocation();
        chosen->SetCapital();
    }
}

// Fills the distance table by slot. Both capitals must be set first: an empty slot or a capital of
// 0 leaves 9999, which stands for no known distance.
void CGXCountry::CalculateDistances()
{
    for (int k = 0; k < kSlots; ++k) {
        m_afDistance[k] = 9999.0f;
        const CGXCountry* other = _pCountry[k];
        if (other && m_nCapital != 0 && other->m_nCapital != 0)
            m_afDistance[k] = GetDistance(m_nCapital, other->m_nCapital);
    }
}

// Turns the distance from our capital into a travel time. Example: trade efficiency 0.3 gives
// speed 7, a level 2 post raises it to 8, a human at difficulty 4 drops it to 6, and distance 20
// then takes 20 * 30 / 6 = 100 days.
CDate CGXCountry::GetTPostTime(int province) const
{
    float speed = 10.0f * GetTradeEfficiency() + 4.0f;
    if (const CProvince* p = Prov(province); p && p->tradingPost)
        speed += 0.5f * p->GetTradingPostLevel();
    // Difficulty 2 is neutral for a human player: each step above it costs one point of speed and
    // each step below adds one.
    if (IsHumanPlayed())
        speed -= static_cast<float>(GetDifficulty() - 2);
    // The fraction is dropped, so 7.9 counts as 7, and the floor of 1 keeps the division below
    // from meeting zero or a negative speed.
    const int whole = speed < 1.0f ? 1 : static_cast<int>(speed);
    const int days = static_cast<int>(GetDistance(m_nCapital, province) * 30.0f / static_cast<float>(whole));
    CDate d;
    d.ConvertFromDays(days);
    // However short the distance, the result is never under two months.
    if (d.year * 12 + d.month < 2)
        d = CDate(0, 2, 0);
    return d;
}

// ------------------------------------------------------------ knowledge

namespace {

// While RefreshAll runs, what every country's refresh reads of the whole
// world, gathered once for all of them: a refresh changes no province's
// owner, terrain or discoverers, no capital, centre of trade or alliance,
// except when it hands a province back to its owner, after which each
// country looks for itself again.
struct SharedKnowledge {
    // Indexed by country slot and sized to CProvince::kCountries by the count that fills it.
    std::vector<int32_t> freeLand;  // known free land, per country
    // Centres of trade where the slot has more than five merchants.
    std::array<int32_t, CGXCountry::kSlots> strongTrade{};
    // The real countries' capitals the slot has discovered.
    std::array<int32_t, CGXCountry::kSlots> knownCapitals{};
    std::vector<LedVassalisation> vassalisations;
    const CGXCountry::OccupiedSlots* occupied = nullptr;
};
// Null except inside RefreshAll. A refresh reads it once at its start, so setting it to null
// affects the countries that come later, not the one at work.
const SharedKnowledge* gShared = nullptr;

// The land provinces nobody owns that each country has discovered.
void CountKnownFreeLand(std::vector<int32_t>& counts)
{
    // Overwrites whatever the vector held. The caller must have checked that the province table
    // exists, because the walk below does not.
    counts.assign(CProvince::kCountries, 0);
    // Counted a byte per country, sixteen countries to a vector step and
    // four provinces to a pass over the bytes, and moved into the totals
    // before a byte could pass 255.
    constexpr int kRows = 4;
    // An all-zero row that fills the places of missing provinces, so the loop always adds four
    // rows and needs no branch.
    static const uint8_t kNone[CProvince::kCountries] = {};
    uint8_t partial[CProvince::kCountries] = {};
    int inPartial = 0;
    auto flush = [&]() {
        for (int k = 0; k < CProvince::kCountries; ++k)
            counts[k] += partial[k];
        std::fill(std::begin(partial), std::end(partial), uint8_t{0});
        inPartial = 0;
    };
    const uint8_t* rows[kRows];
    int held = 0;
    // The rows are pointers into the provinces' own discovery marks, not copies. Any non-zero mark
    // counts as exactly one, whatever its value.
    auto add = [&]() {
        for (int r = held; r < kRows; ++r)
            rows[r] = kNone;
        const uint8_t *a = rows[0], *b = rows[1], *c = rows[2], *d = rows[3];
        for (int k = 0; k < CProvince::kCountries; ++k)
            partial[k] = static_cast<uint8_t>(partial[k] + (a[k] != 0 ? 1 : 0) + (b[k] != 0 ? 1 : 0) +
                                              (c[k] != 0 ? 1 : 0) + (d[k] != 0 ? 1 : 0));
        held = 0;
        // Counts four even for a padded pass, which can only overstate how full a byte may be.
        inPartial += kRows;
        // A pass can add 4 to a byte, so the bytes are emptied once the count goes above 251. That
        // happens at 252, after 63 passes; one more could reach 256 and wrap to 0.
        if (inPartial > 255 - kRows)
            flush();
    };
    for (int id = 0; id <= kLastProvince; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        if (p->owner || !p->IsLand())
            continue;
        rows[held++] = p->discoveredBy;
        if (held == kRows)
            add();
    }
    // The last one to three provinces have not filled a pass yet and would be lost without this.
    if (held > 0)
        add();
    // Moves over what has gathered since the last time the bytes were emptied.
    flush();
}

}  // namespace

namespace knowledgerefresh {

namespace {
bool gStale = false;
}

// Gathers the world figures once, publishes them through gShared, then lets each country refresh
// in slot order. Without a province table nothing is published and each country falls back on its
// own reading.
void RefreshAll()
{
    // Static so that the vectors keep their storage from one refresh to the next; each part is
    // refilled before it is used.
    static SharedKnowledge shared;
    if (CGameMapProvince::Province) {
        CountKnownFreeLand(shared.freeLand);
        shared.strongTrade.fill(0);
        if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
            for (const CGXCOT* cot : cots->cot)
                if (cot)
                    cot->ForEachMerchant([&](int slot, const CGXCOTMerchant& m) {
                        if (slot < CGXCountry::kSlots && m.GetLevel() > 5.0f)
                            ++shared.strongTrade[slot];
                    });
        // Each known capital adds one to the count of every slot that
        // discovered it, a whole row of discovery marks at a time.
        shared.knownCapitals.fill(0);
        const CGXCountry::OccupiedSlots& occupied = CGXCountry::Occupied();
        shared.occupied = &occupied;
        for (int i = 0; i < occupied.count; ++i) {
            const CProvince* capital =
                CGXCountry::IsRealCountry(occupied.slot[i]) ? Prov(occupied.country[i]->m_nCapital) : nullptr;
            if (!capital)
                continue;
            // The loop reads kSlots marks from a row that holds kCountries of them, so the row
            // must be at least that long.
            static_assert(CGXCountry::kSlots <= CProvince::kCountries);
            for (int k = 0; k < CGXCountry::kSlots; ++k)
                shared.knownCapitals[k] += capital->discoveredBy[k] != 0 ? 1 : 0;
        }
        Vassalisations(shared.vassalisations);
        // Published only when every part is filled, as a refresh uses all of them without further
        // checks.
        gShared = &shared;
    }
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            c->RefreshKnowledge();
    // The figures hold only for this moment and contain pointers to alliances, so no later refresh
    // may find them.
    gShared = nullptr;
}

namespace {
int gSharedScopes = 0;
bool gSharedCounted = false;
uint32_t gSharedGeneration = 0;

// The free land every country knows, counted afresh when the provinces
// changed since the last count; none outside a shared scope.
const std::vector<int32_t>* SharedCounts()
{
    // Callers get a pointer to this one vector, and a later recount overwrites what it points to.
    static std::vector<int32_t> counts;
    if (gSharedScopes == 0 || !CGameMapProvince::Province)
        return nullptr;
    // The generation number tells whether the counts still match the provinces. While it stays the
    // same, the many refreshes in one scope share a single walk of the map.
    if (!gSharedCounted || gSharedGeneration != CProvince::_freeLandGeneration) {
        CountKnownFreeLand(counts);
        gSharedCounted = true;
        gSharedGeneration = CProvince::_freeLandGeneration;
    }
    return &counts;
}
}  // namespace

SharedFreeLand::SharedFreeLand()
{
    // Only the outermost scope drops the old count. A nested scope keeps using the one already
    // made.
    if (gSharedScopes++ == 0)
        gSharedCounted = false;
}

SharedFreeLand::~SharedFreeLand() { --gSharedScopes; }

void MarkStale() { gStale = true; }

void RefreshIfStale()
{
    if (!gStale)
        return;
    // Cleared before the refresh, so a MarkStale raised while it runs is kept for the next call
    // instead of being wiped out.
    gStale = false;
    RefreshAll();
}

// Drops a pending request without refreshing anything.
void Forget() { gStale = false; }

}  // namespace knowledgerefresh

// Rebuilds the country's counters from scratch: first trade, capitals and relations, then known
// free land, then one walk over its own provinces and one over its national ones. Each world
// figure comes from gShared when present and is otherwise worked out here with the same result.
void CGXCountry::RefreshKnowledge()
{
    const CGXCountryID self = GetCountryID();
    // The counters are added to below, so without this reset they would grow with every refresh.
    m_nStrongTrade = m_nKnownCapitals = m_nTradeAgreements = m_nRefusingTrade = m_nVassalsOnContinent = 0;
    m_nKnownFreeProvinces = m_nCityIncome = m_nTradePostLevels = m_nPortProvincesOtherReligion = 0;
    m_nCoastalCities = m_nCoastalCityValue = m_nOwnCentresOfTrade = 0;
    m_nBarracks = m_nShipyards = m_nShipyardsBuilding = m_nBarracksBuilding = 0;
    m_nManufactories = m_nManufactoriesBuilding = m_nColonies = m_nCities = 0;
    m_nCoastalCores = m_nCoastalCoresReligion0 = m_nCoastalCoresReligion1 = 0;
    m_bCanExpand = 0;
    m_fPortShare = 0.0f;
    std::fill(std::begin(m_anManufactories), std::end(m_anManufactories), 0);

    // Everything read through this pointer is read before the walk over our provinces, the one
    // place where gShared may be cleared.
    const SharedKnowledge* shared = self >= 0 && self < kSlots ? gShared : nullptr;
    if (shared)
        m_nStrongTrade = shared->strongTrade[self];
    else if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        for (CGXCOT* cot : cots->cot)
            if (cot)
                if (const CGXCOTMerchant* m = cot->GetMerchant(self); m && m->GetLevel() > 5.0f)
                    ++m_nStrongTrade;

    const CProvince* capital = Prov(m_nCapital);
    const std::array<bool, kSlots> ourVassals =
        shared ? OurVassals(self, shared->vassalisations) : OurVassals(self);
    std::fill(std::begin(m_abNeighbour), std::end(m_abNeighbour), 0);
    std::fill(std::begin(m_afBorderShare), std::end(m_afBorderShare), 0.0f);
    // AmIRefusingTrade for every slot, its owner's restrictions asked once.
    const CGXCountry* diplomacyOwner = m_pDiplomacy->owner;
    // A general restriction means refusing every slot but our own. Without it, each relation's own
    // flag decides.
    const bool refusesAll = diplomacyOwner && diplomacyOwner->m_bTradeRestrictions;
    const CGXCountryID diplomacySelf = diplomacyOwner ? diplomacyOwner->GetCountryID() : -1;
    // Counted in locals: the other countries' capitals read in the walk
    // would otherwise make every count a store and a load.
    const OccupiedSlots& occupied = shared ? *shared->occupied : Occupied();
    const CGXDipRelation* relations = m_pDiplomacy->relation;
    // Left out when the shared figures exist, since the totals are already there and would only be
    // counted twice over.
    const bool countCapitals = !shared && CGameMapProvince::Province && self >= 0 && self < CProvince::kCountries;
    int32_t knownCapitals = 0, tradeAgreements = 0, refusingTrade = 0, vassalsOnContinent = 0;
    for (int i = 0; i < occupied.count; ++i) {
        const int k = occupied.slot[i];
        const CGXCountry* other = occupied.country[i];
        if (countCapitals && IsRealCountry(k))
            if (const CProvince* p = Prov(other->m_nCapital))
                knownCapitals += p->discoveredBy[self] != 0 ? 1 : 0;
        const CGXDipRelation& relation = relations[k];
        tradeAgreements += relation.trade ? 1 : 0;
        if (refusesAll ? k != diplomacySelf : relation.refuseTrade != 0)
            ++refusingTrade;
        if (ourVassals[k] && capital && ContinentOf(other->m_nCapital) == capital->continent)
            ++vassalsOnContinent;
    }
    m_nKnownCapitals = shared ? shared->knownCapitals[self] : knownCapitals;
    m_nTradeAgreements = tradeAgreements;
    m_nRefusingTrade = refusingTrade;
    m_nVassalsOnContinent = vassalsOnContinent;
    // Without provinces the refresh ends here, and everything counted from them stays at the zero
    // set above.
    if (!CGameMapProvince::Province)
        return;

    // Three sources for one figure, cheapest first: the table of a full refresh, the count shared
    // within a SharedFreeLand scope, and a walk of the whole map for this country alone.
    if (shared) {
        m_nKnownFreeProvinces = shared->freeLand[self];
    } else if (const std::vector<int32_t>* month = knowledgerefresh::SharedCounts();
               month && self >= 0 && self < CProvince::kCountries) {
        m_nKnownFreeProvinces = (*month)[self];
    } else if (self >= 0 && self < CProvince::kCountries) {
        // One country alone: the country's own discovered flag first, which
        // most provinces fail.
        for (int id = 0; id <= kLastProvince; ++id) {
            const CProvince* p = CProvince::GetProvince(id);
            if (p->discoveredBy[self] && !p->owner && p->IsLand())
                ++m_nKnownFreeProvinces;
        }
    }

    float borders = 0.0f;
    // What the income of our provinces reads of us, taken again after a step
    // that changes it: a province handed back (the blockade of our ports) or
    // a manufactory counted (the trade efficiency).
    CProvince::OwnerTerms terms = CProvince::OwnerTermsOf(*this);
    bool canExpand = false;  // m_bCanExpand, kept in a local through the walk
    for (int id : m_ownedProvinces) {
        CProvince* p = Prov(id);
        if (!p)
            continue;
        // A friend holding our province hands it back.
        if (CGXCountry* c = p->controller; c && c != this && IsRealCountry(c->GetCountryID())) {
            const CGXCountryID k = c->GetCountryID();
            // Pirates, rebels and the other special slots never hand a province back, nor does a
            // country we are at war with.
            if (k == self || (!IsSpecial(k) && !IsSpecial(self) && !m_pDiplomacy->relation[k].atWar)) {
                // Cleared first, so the shared figures are already out of reach when SetController
                // runs.
                gShared = nullptr;
                p->SetController(this);
                terms = CProvince::OwnerTermsOf(*this);
            }
        }
        // The sum is cut to a whole number after every province: 10 plus 2.9 gives 12, and another
        // 2.9 gives 14, not 15. Summing in floating point and cutting once would change the
        // result.
        m_nCityIncome = static_cast<int32_t>(static_cast<float>(m_nCityIncome) + p->YearlyIncomeFor(terms));
        if (p->tradingPost)
            m_nTradePostLevels = static_cast<int32_t>(static_cast<float>(m_nTradePostLevels) + p->GetTradingPostLevel());
        if (p->coastal) {
            const CProvince* sea = CProvince::IsValidSlot(p->portSeaZone) ? CProvince::GetProvince(p->portSeaZone) : nullptr;
            if (sea && sea->area == kAreaSea) {
                // Holds a plain count during the walk and becomes a share of all owned provinces
                // only after it: 3 ports among 4 provinces end as 0.75.
                m_fPortShare += 1.0f;
                if (CGXReligion::IsDifferent(p->religion, GetReligion()) && p->religion != kReligionPagan)
                    ++m_nPortProvincesOtherReligion;
            }
        }
        // Counts ports near the capital: in its owner area, or failing that on its continent. The
        // test for a non-null area keeps two provinces without one from matching.
        if (p->port && capital &&
            ((p->ownerArea && p->ownerArea == capital->ownerArea) || p->continent == capital->continent)) {
            ++m_nCoastalCities;
            m_nCoastalCityValue += p->income;
        }
        // Once set, the mark stays for this refresh; only a province in the
        // capital's own area can set it.
        const bool mayExpand = !canExpand && capital && p->ownerArea && p->ownerArea == capital->ownerArea;
        // Borders are counted per pair of touching provinces, so a foreign province that touches
        // two of ours counts twice.
        for (int n = 0; n < p->neighborCount; ++n) {
            const CProvince* q = Prov(p->neighbors[n].id);
            if (!q)
                continue;
            if (q->owner && q->owner != this) {
                borders += 1.0f;
                const CGXCountryID k = q->owner->GetCountryID();
                if (k >= 0 && k < kSlots) {
                    m_abNeighbour[k] = 1;
                    m_afBorderShare[k] += 1.0f;
                }
            }
            // Land that is unowned, holds a trading post or is a colony makes expansion possible,
            // whoever the owner is.
            if (mayExpand && !canExpand && q->IsLand() && (!q->owner || q->tradingPost || q->IsColony())) {
                canExpand = true;
                m_bCanExpand = 1;
            }
        }
        // A province can refer to a centre that lies elsewhere, so only the one where the centre
        // stands is counted.
        if (p->cot && p->cot->GetLocation() == id)
            ++m_nOwnCentresOfTrade;
        if (const CGXCity* city = p->city) {
            if (p->HasBarrack())
                ++m_nBarracks;
            if (p->HasShipyard())
                ++m_nShipyards;
            if (IsBuildingShipyard(id))
                ++m_nShipyardsBuilding;
            if (IsBuildingBarrack(id))
                ++m_nBarracksBuilding;
            // A finished manufactory takes precedence: a city that has one is not also counted as
            // building another.
            if (city->facility != 0)
                ++m_nManufactories;
            else if (city->facilityUnderConstruction != 0)
                ++m_nManufactoriesBuilding;
            // Facility 0 means none, so entry 0 counts the cities without a manufactory. The range
            // test protects the six entries.
            if (city->facility >= 0 && city->facility < 6)
                ++m_anManufactories[city->facility];
            // The trade efficiency counts one kind of manufactory: the
            // provinces after this one read the new count.
            if (city->facility == 4)
                terms = CProvince::OwnerTermsOf(*this);
            if (city->isColony())
                ++m_nColonies;
            else
                ++m_nCities;
            if (self == 7 && ((id >= 614 && id <= 626) || (id >= 638 && id <= 642) || (id >= 646 && id <= 647)))
                m_bHoldsMarkedProvinces = 1;
        }
    }
    if (!m_ownedProvinces.IsEmpty())
        m_fPortShare /= static_cast<float>(m_ownedProvinces.GetSize());
    // National provinces may belong to others, so ownership is checked here instead of being taken
    // from the walk above.
    for (int id : m_nationalProvinces) {
        const CProvince* p = Prov(id);
        if (!p || p->owner != this || !p->coastal)
            continue;
        ++m_nCoastalCores;
        // Religions other than these two add to the total only, so the two parts may come to less
        // than the whole.
        if (p->religion == kReligionReformed)
            ++m_nCoastalCoresReligion1;
        else if (p->religion == kReligionProtestant)
            ++m_nCoastalCoresReligion0;
    }
    // With no foreign borders the shares stay 0 and nothing is divided by zero. Example: 3 of 4
    // foreign contacts with one country give it 0.75.
    if (borders > 0.0f)
        for (float& share : m_afBorderShare)
            share /= borders;
    // A high-water mark: with 5 recorded and 3 colonies left it stays at 5.
    m_nColonialAttempts = std::max(m_nColonialAttempts, m_nColonies);
}

// ------------------------------------------------------------ relations drift

void CGXCountry::MakeJealousNeighbours()
{
    // Sums the reasons for liking or disliking each known country into one monthly step. It reads
    // the neighbour marks and city income that RefreshKnowledge leaves behind, so that must have
    // run first.
    const CGXCountryID self = GetCountryID();
    const OccupiedSlots& occupied = Occupied();
    for (int i = 0; i < occupied.count; ++i) {
        const int k = occupied.slot[i];
        CGXCountry* o = occupied.country[i];
        // A country whose capital we have not discovered gets no drift at all.
        if (!Discovered(self, o->m_nCapital))
            continue;
        const float h = CGXOpinion::GetHistorical(self, k);
        const CGXDipRelation& r = m_pDiplomacy->relation[k];
        // A bad history weighs only while one side has a bad name above 1; a good history helps
        // without any condition.
        float d = h < 0.0f && (m_fBadBoy > 1.0f || o->m_fBadBoy > 1.0f) ? -0.05f : 0.0f;
        if (h > 0.0f)
            d += 0.05f;
        if (r.militaryAlliance)
            d += 0.25f;
        if (r.dynastic)
            d += 0.25f;
        if (AmIRefusingTrade(k))
            d -= 0.1f;
        if (r.atWar)
            d -= 0.1f;
        // The limits add up: a value of 16 passes 10 and 15 and costs 1.0 in all, more than the
        // clamp below lets through in one month.
        for (float limit : {10.0f, 15.0f, 20.0f})
            if (o->m_fBadBoy > limit)
                d -= 0.5f;
        if (r.nationalProvinceHeld)
            d -= 0.5f;
        const bool borders = m_abNeighbour[k] != 0;
        if (borders || o->m_nCityIncome > 200) {
            // Each comparison adds 0 or 1. Land, naval and trade need a lead of more than two
            // levels, infrastructure any lead, so four leads give at most 4 / 12.
            int n = 0;
            n += GetLandTech().GetCurrentLevel() > o->GetLandTech().GetCurrentLevel() + 2;
            n += GetNavalTech().GetCurrentLevel() > o->GetNavalTech().GetCurrentLevel() + 2;
            n += GetTradeTech().GetCurrentLevel() > o->GetTradeTech().GetCurrentLevel() + 2;
            n += GetInfraTech().GetCurrentLevel() > o->GetInfraTech().GetCurrentLevel();
            d += static_cast<float>(n) / 12.0f;
        }
        const int theirs = static_cast<int>(o->GetReligion());
        // The religion is used as an index, so it must lie within the table. A tolerance of 4 adds
        // 0.1.
        if (theirs != kReligionPagan && theirs >= 0 && theirs < CGXReligion::kCount)
            d += 0.025f * m_religion.tolerance[theirs];
        if (IsReligiousRestricts(k))
            d -= 0.1f;
        if (borders && !o->AmIAtWar() && !AmIAtWar())
            d += 0.05f;
        if (r.trade)
            d += 0.05f;
        if (r.AmIGuaranteeing())
            d += 0.08f;
        if (r.access)
            d += 0.025f;
        const float value = r.GetValue();
        if (value > h)
            d -= 0.02f;
        // Limits the drift to 5 / 12 a month, which is 5 points over a year.
        d = std::clamp(d, -5.0f / 12.0f, 5.0f / 12.0f);
        // Above its historical value a relation never drifts upward. With a value of 50, a history
        // of 20 and reasons worth 0.3, the step falls to 0.28 and is then cut to 0; with no
        // reasons at all it is -0.02.
        if (value > h)
            d = std::min(d, 0.0f);
        InternalModifyRelation(k, d);
    }
}

// ------------------------------------------------------------ power

void CGXCountry::CalculatePower()
{
    // Works out land, naval and financial power from units, leaders, upkeep, wealth and the ruler.
    // Shipyards and coastal cities come from the last RefreshKnowledge.
    m_fLandPower = m_fNavalPower = m_fFinancialPower = 1.0f;
    const float W = m_fTreasury + GetEstimatedYearlyIncome();
    const float E = m_fEstimation;

    float La = 0.0f, Lb = 0.0f, Ln = 0.0f;
    for (CGXUnit* unit : m_units) {
        const CGXLeader* leader = unit ? unit->GetHighestRanking() : nullptr;
        // Units without a leader and leaders of a rank above 4 add nothing.
        if (!leader || leader->rank > 4)
            continue;
        if (unit->isNaval()) {
            // The subtracted constant makes weak leaders count against us. Movement 4, fire 3 and
            // shock 3 give 8 + 6 - 10 = 4; on land, fire 3 and shock 3 give 6 - 5 = 1, with siege
            // added in full.
            Ln += static_cast<float>(2 * leader->movement + leader->GetFire() + leader->GetShock() - 10);
        } else {
            La += static_cast<float>(leader->GetFire() + leader->GetShock() - 5);
            Lb += static_cast<float>(leader->GetSiege());
        }
    }

    const float infantryUpkeep = GetInfantryMaintenance(), cavalryUpkeep = GetCavalryMaintenance(),
                artilleryUpkeep = GetArtilleryMaintenance(), warshipsUpkeep = GetWarshipsMaintenance(),
                galleysUpkeep = GetGalleysMaintenance(), transportsUpkeep = GetTransportsMaintenance();
    float Ml = infantryUpkeep + cavalryUpkeep + artilleryUpkeep;
    float Mn = warshipsUpkeep + galleysUpkeep + transportsUpkeep;
    // Upkeep is measured against the country's estimate. Below 1 it is left as it is, which avoids
    // dividing by zero or a tiny value.
    if (E >= 1.0f) {
        Ml /= E;
        Mn /= E;
    }

    float Ni = static_cast<float>(GetTotalInfantry()), Nc = static_cast<float>(GetTotalCavalry()),
          Na = static_cast<float>(GetTotalArtillery());
    // Wealth counts as the men it could buy: 200 at a cost of 10 adds 200 * 500 / 10 = 10000
    // infantry. Each arm is credited with the full wealth, and a cost of 0 skips the step.
    if (const int cost = GetInfantryBuildCost())
        Ni += W * 500.0f / static_cast<float>(cost);
    if (const int cost = GetCavalryBuildCost())
        Nc += W * 400.0f / static_cast<float>(cost);
    if (const int cost = GetArtilleryBuildCost())
        Na += W * 10.0f / static_cast<float>(cost);
    // Without a monarch the skill counts as 3. The administrative figure further down uses the
    // same default, 3 + 50 = 53.
    const float mil = m_pMonarch || hasMonarch ? static_cast<float>(GetMIL()) : 3.0f;
    // The factor 0.001 turns men into thousands, and artillery shock weighs ten times its fire.
    m_fLandPower = 20.0f * GetLandMorale() +
                   (-2.5f * Ml +
                    0.001f * (Na * GetArtilleryFire() + 10.0f * Na * GetArtilleryShock() + Ni * GetInfantryFire() +
                              Ni * GetInfantryShock() + Nc * GetCavalryFire() + Nc * GetCavalryShock()) +
                    La + Lb) +
                   2.0f * mil + static_cast<float>(m_pTechnology->land.GetCurrentLevel());

    const float S = static_cast<float>(GetTotalWarships()), G = static_cast<float>(GetTotalGalleys());
    // Unlike the land arms, ships count only as they exist, with no credit for wealth, and a
    // galley weighs about a third of a warship.
    m_fNavalPower = 5.0f * GetNavalMorale() + Mn +
                    (S * GetWarshipFire() + S * GetWarshipShock() + 0.33f * G * GetGalleyFire() +
                     0.33f * G * GetGalleyShock()) +
                    Ln + static_cast<float>(m_nShipyards) + static_cast<float>(m_nCoastalCities);

    // Uses the full upkeep, not Ml and Mn, which may already have been divided by the estimate.
    float M = 0.12f * (infantryUpkeep + cavalryUpkeep + artilleryUpkeep + warshipsUpkeep + galleysUpkeep +
                       transportsUpkeep);
    int loans = 0;
    // The list holds general objects, so each is cast first and anything that is not a loan is
    // passed over. A loan of 1000 at interest 12 adds 1.2 to the costs.
    for (CGXObj* o : m_loans)
        if (const auto* loan = dynamic_cast<const CGXLoan*>(o)) {
            M += 0.0001f * static_cast<float>(loan->amount) * static_cast<float>(loan->interest);
            ++loans;
        }
    float penalty = 0.0f;
    // A year of 0 means no bankruptcy on record. After one, 8 months give -10, 36 months give -5,
    // and from 60 months on nothing is left.
    if (m_dateLastBankruptcy.year > 0) {
        const CDate since = Today() - m_dateLastBankruptcy;
        const int months = since.year * 12 + since.month;
        penalty = months < 12 ? -10.0f : (months < 60 ? -5.0f : 0.0f);
    }
    const float adm = m_pMonarch || hasMonarch ? static_cast<float>(GetADM() + 50) : 53.0f;
    const float te = GetTradeEfficiency();
    // The ruler's skill scales only the bracket: a skill of 5 gives 55 * 0.01 = 0.55. The penalty
    // stays outside and counts in full.
    m_fFinancialPower = penalty + static_cast<float>(loans) +
                        adm * 0.01f *
                            (0.01f * W + 100.0f * GetProdEfficiency() + 50.0f * te + 50.0f * m_fBureaucracy * te +
                             (0.12f * E - M));

    // Each sum above can fall below zero, so the floor of 1 guarantees readers a positive value.
    m_fLandPower = std::max(m_fLandPower, 1.0f);
    m_fNavalPower = std::max(m_fNavalPower, 1.0f);
    m_fFinancialPower = std::max(m_fFinancialPower, 1.0f);
}
