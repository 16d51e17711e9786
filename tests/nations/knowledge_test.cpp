// What a country knows and is worth: distances and a trader's journey,
// discoveries that reveal a capital, the monthly counters over a small
// province fixture, the drift of relations and the three powers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../military/UnitMaker.h"
#include "../world/diplomacy/DiplomacyFixture.h"
#include "nations/Country.h"
#include "nations/KnowledgeRefresh.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "session/GlobalHelpers.h"
#include "windows/Player.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Game.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Fortress.h"
#include "world/Loans.h"
#include "world/Province.h"

namespace worldtest {
namespace {

constexpr int T = 5, S = 6, Z = 7;

// The province fields these tests change, put back afterwards (the slots
// live for the whole program).
struct SavedProvince {
    int id;
    int32_t box[4];
    GXContinent continent;
    GXArea area;
    int32_t religion, coastal, portSeaZone, terrain, neighborCount;
    Adjacent* neighbors;
    CGXOwnerArea* ownerArea;
    uint8_t discoveredBy[CProvince::kCountries];
};

class Knowledge : public DiplomacyFixture {
protected:
    Knowledge()
    {
        InstallEventRouting();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        for (int id : {T, S, Z})
            Country(id);
    }
    ~Knowledge() override
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            CProvince* p = CProvince::GetProvince(it->id);
            std::memcpy(p->boundingBox, it->box, sizeof it->box);
            p->continent = it->continent;
            p->area = it->area;
            p->religion = it->religion;
            p->coastal = it->coastal;
            p->portSeaZone = it->portSeaZone;
            p->terrain = it->terrain;
            p->neighborCount = it->neighborCount;
            p->neighbors = it->neighbors;
            p->ownerArea = it->ownerArea;
            std::memcpy(p->discoveredBy, it->discoveredBy, sizeof it->discoveredBy);
        }
        gpPlayer = nullptr;
        SessionHooks::SetCountryLookup(nullptr);
    }

    CProvince* Touch(int id)
    {
        CProvince* p = CProvince::GetProvince(id);
        SavedProvince s{id, {}, p->continent, p->area, p->religion, p->coastal, p->portSeaZone, p->terrain,
                        p->neighborCount, p->neighbors, p->ownerArea, {}};
        std::memcpy(s.box, p->boundingBox, sizeof s.box);
        std::memcpy(s.discoveredBy, p->discoveredBy, sizeof s.discoveredBy);
        saved.push_back(s);
        touched.push_back(id);
        return p;
    }
    CProvince* At(int id, int x, int y)
    {
        CProvince* p = Touch(id);
        p->boundingBox[0] = p->boundingBox[2] = x;
        p->boundingBox[1] = p->boundingBox[3] = y;
        return p;
    }
    CGXCity* City(int id, CGXCountry* owner, bool colony = false)
    {
        CProvince* p = Touch(id);
        auto* c = new CGXCity;
        c->location = id;
        c->population = colony ? 500.0f : 5000.0f;
        c->cityLevel = colony ? 0 : 1;
        if (colony)
            c->colonyLevel = 5;
        p->city = c;
        p->hasCity = 1;
        p->isColony = colony ? 1 : 0;
        owner->m_cities.Append(c);  // the country deletes it
        return c;
    }
    static CGXCountry* C(int id) { return CGXCountry::_pCountry[id]; }

    std::vector<SavedProvince> saved;
};

TEST_F(Knowledge, DistanceWrapsAtTheEdgeAndATraderTakesAtLeastTwoMonths)
{
    At(100, 100, 500);
    At(101, 18900, 500);
    At(102, 100, 6500);  // 60 straight south of 100
    EXPECT_NEAR(CGXCountry::GetDistance(100, 101), 1.44f, 1e-5);
    EXPECT_NEAR(CGXCountry::GetDistance(100, 102), 60.0f, 1e-5);
    EXPECT_EQ(CGXCountry::GetDistance(100, 100), 0.0f);

    CGXCountry* c = C(T);
    c->m_nCapital = 100;
    const CDate near = c->GetTPostTime(101);
    EXPECT_EQ(near.year * 12 + near.month, 2);
    EXPECT_EQ(near.day, 0);

    // A human at the hardest level travels two speed points slower.
    const int speed = static_cast<int>(10.0f * c->GetTradeEfficiency() + 4.0f);
    ASSERT_GT(speed, 3);
    const int days = 60 * 30 / speed;
    EXPECT_EQ(c->GetTPostTime(102).GetDayOrdinal(), days);
    gCountryControl[T] = 1;
    settings->SetWord(CSettings::kWordDifficulty, 4);
    EXPECT_EQ(c->GetTPostTime(102).GetDayOrdinal(), 60 * 30 / (speed - 2));
}

TEST_F(Knowledge, DiscoveringAProvinceRevealsItsOwnersCapitalOnce)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    Touch(200)->continent = 1;  // our capital, in America
    t->m_nCapital = 200;
    Touch(300)->continent = 2;
    Touch(301)->continent = 2;
    s->m_nCapital = 300;
    Province(301, s, s);

    CGXProvEvent e(147, CGXID(kIdTypeCountry, T));
    e.GetData()->province = 301;
    EXPECT_EQ(t->Update(&e), 3);
    EXPECT_TRUE(CProvince::GetProvince(301)->discoveredBy[T]);
    EXPECT_TRUE(CProvince::GetProvince(300)->discoveredBy[T]);
    EXPECT_EQ(t->m_nWhiteman, 1);  // a contact beyond America

    t->Update(&e);
    EXPECT_EQ(t->m_nWhiteman, 1);
}

// A province that changes hands tells whoever knows it where the new owner's
// capital lies, on every machine there and then, inside the event that moved
// it: news sent by the host came to the others only after that whole event,
// whose later steps on the host had already read it.
TEST_F(Knowledge, WhoKnowsAProvinceLearnsItsNewOwnersCapitalAtOnceOnEveryMachine)
{
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        if (!host)
            BecomeClient();
        CGXCountry* t = C(T);
        CGXCountry* s = C(S);
        Touch(300)->continent = 2;
        s->m_nCapital = 300;
        CProvince* p = Province(301, t, t);
        Touch(301)->discoveredBy[Z] = 1;
        CProvince::GetProvince(300)->discoveredBy[Z] = 0;
        gEventScheduler.EmptyExternalList();

        p->SetOwner(s);
        EXPECT_TRUE(CProvince::GetProvince(300)->discoveredBy[Z]);
        EXPECT_FALSE(CProvince::GetProvince(300)->discoveredBy[T]) << "T does not know 301";
        EXPECT_EQ(gEventScheduler.GetExternalCount(), 0) << "nothing for the others to apply later";
        p->SetOwner(t);  // for the second round
    }
}

TEST_F(Knowledge, AnAmericanCountryResearchesCheaperForEveryCountryItMeetsFromBeyond)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    Touch(200)->continent = 1;  // our capital, in America
    t->m_nCapital = 200;
    Touch(300)->continent = 2;
    s->m_nCapital = 300;
    auto meet = [&] {
        CGXCountryEvent e(_CGXEVT_DISCOVERCOUNTRY_, CGXID(kIdTypeCountry, T));
        e.GetData()->country = S;
        EXPECT_EQ(t->Update(&e), 3);
    };
    const float alone = t->GetSizeModifier();
    meet();
    EXPECT_TRUE(CProvince::GetProvince(300)->discoveredBy[T]);
    EXPECT_FLOAT_EQ(t->GetSizeModifier(), alone - 1.0f);
    for (int i = 0; i < 3; ++i)
        meet();
    EXPECT_FLOAT_EQ(t->GetSizeModifier(), alone - 4.0f);
    meet();  // the fifth contact ends the penalty
    EXPECT_FLOAT_EQ(t->GetSizeModifier(), alone - 5.0f);
}

TEST_F(Knowledge, CapitalGoesToTheBestSettlementOrAnAlreadyMarkedOne)
{
    CGXCountry* t = C(T);
    t->m_religion.religion = GXRELIGION_CATHOLIC;
    CGXCity* small = City(400, t);
    CGXCity* national = City(401, t);
    Touch(400)->religion = GXRELIGION_CATHOLIC;
    Touch(401)->religion = GXRELIGION_PROTESTANT;
    CProvince::GetProvince(401)->culture = CProvince::GetProvince(400)->culture;
    small->population = 5000.0f;
    national->population = 4990.0f;
    t->m_nationalProvinces.Append(401);  // +30 beats +10 for the religion
    t->SetCapital();
    EXPECT_EQ(t->m_nCapital, 401);
    EXPECT_EQ(national->capital, 1);

    // A capital already marked keeps its place whatever the scores.
    national->SetNotCapital();
    small->SetCapital();
    t->SetCapital();
    EXPECT_EQ(t->m_nCapital, 400);
}

TEST_F(Knowledge, CountersOverTheProvinces)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    t->m_religion.religion = GXRELIGION_COUNTERREFORM;
    // 500 coastal on the open sea, catholic: the same faith as counter-reform.
    // 501 coastal on the open sea, protestant. 502 inland, next to S's 503.
    CProvince* sea = Touch(510);
    sea->area = 148;
    for (int id : {500, 501}) {
        CProvince* p = Touch(id);
        p->coastal = 1;
        p->portSeaZone = 510;
        p->terrain = 0;
    }
    CProvince::GetProvince(500)->religion = GXRELIGION_CATHOLIC;
    CProvince::GetProvince(501)->religion = GXRELIGION_PROTESTANT;
    static Adjacent border[] = {{503, 0, 0}};
    CProvince* inland = Touch(502);
    inland->neighbors = border;
    inland->neighborCount = 1;
    inland->coastal = 0;
    Touch(503)->terrain = 0;
    for (int id : {500, 501, 502})
        Province(id, t, t, false);
    Province(503, s, s, false);
    CGXCity* city = City(500, t);
    city->facility = 4;
    City(501, t, /*colony=*/true);
    t->m_nationalProvinces.Append(501);
    // S holds 502 without a war between us: the control comes back.
    CProvince::GetProvince(502)->controller = s;
    const int stabilityBonus = t->GetStabilityResearchBonus();
    const int tradeBonus = t->GetTradeResearchBonus();

    t->RefreshKnowledge();
    // The refinery serves stability research, and no other field.
    EXPECT_EQ(t->GetStabilityResearchBonus(), stabilityBonus + 5);
    EXPECT_EQ(t->GetTradeResearchBonus(), tradeBonus);
    EXPECT_NEAR(t->m_fPortShare, 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(t->m_nPortProvincesOtherReligion, 1);
    EXPECT_EQ(t->m_abNeighbour[S], 1);
    EXPECT_FLOAT_EQ(t->m_afBorderShare[S], 1.0f);
    EXPECT_EQ(t->m_nManufactories, 1);
    EXPECT_EQ(t->m_anManufactories[4], 1);
    EXPECT_EQ(t->m_anManufactories[0], 1);  // the colony has none
    EXPECT_EQ(t->m_nCities, 1);
    EXPECT_EQ(t->m_nColonies, 1);
    EXPECT_EQ(t->m_nColonialAttempts, 1);
    EXPECT_EQ(t->m_nCoastalCores, 1);
    EXPECT_EQ(t->m_nCoastalCoresReligion0, 1);
    EXPECT_EQ(CProvince::GetProvince(502)->controller, t);
    EXPECT_EQ(t->m_bHoldsMarkedProvinces, 0);

    // Counted from zero every time.
    t->m_ownedProvinces.RemoveAll();
    t->RefreshKnowledge();
    EXPECT_EQ(t->GetStabilityResearchBonus(), stabilityBonus);
    EXPECT_EQ(t->m_fPortShare, 0.0f);
    EXPECT_EQ(t->m_nColonies, 0);
    EXPECT_EQ(t->m_nColonialAttempts, 1);  // the most ever
    EXPECT_EQ(t->m_abNeighbour[S], 0);
}

// Refreshing every country at once counts the free land each knows as each
// country's own refresh does: land nobody owns that it discovered. A
// province handed back to its owner on the way leaves the count alone.
TEST_F(Knowledge, RefreshingEveryCountryAtOnceCountsWhatEachOwnRefreshCounts)
{
    struct Land {
        int id;
        int terrain;
        CGXCountry* owner;
        std::vector<int> knownTo;
    } lands[] = {
        {600, 0, nullptr, {T, S}},  // free, known to two
        {601, 4, nullptr, {T}},     // free marsh
        {602, 0, C(Z), {T, S, Z}},  // owned
        {603, kTerrainSea, nullptr, {T, S, Z}},  // not land
        {604, 0, C(T), {}},         // T's, held by S: handed back
    };
    for (const Land& l : lands) {
        CProvince* p = Touch(l.id);
        p->terrain = l.terrain;
        std::memset(p->discoveredBy, 0, sizeof p->discoveredBy);
        for (int k : l.knownTo)
            p->discoveredBy[k] = 1;
        if (l.owner)
            Province(l.id, l.owner, l.id == 604 ? C(S) : l.owner, false);
    }
    knowledgerefresh::RefreshAll();
    EXPECT_EQ(CProvince::GetProvince(604)->controller, C(T));
    const int together[] = {C(T)->m_nKnownFreeProvinces, C(S)->m_nKnownFreeProvinces, C(Z)->m_nKnownFreeProvinces};
    EXPECT_EQ(together[0], together[2] + 2);
    EXPECT_EQ(together[1], together[2] + 1);
    for (int k : {T, S, Z})
        C(k)->RefreshKnowledge();
    EXPECT_EQ(C(T)->m_nKnownFreeProvinces, together[0]);
    EXPECT_EQ(C(S)->m_nKnownFreeProvinces, together[1]);
    EXPECT_EQ(C(Z)->m_nKnownFreeProvinces, together[2]);
}

// The count for all countries at once holds more free land than a byte can
// count, and takes any non-zero discovered mark as one.
TEST_F(Knowledge, RefreshingEveryCountryAtOnceCountsHundredsOfFreeLandsAsEachOwnRefresh)
{
    // Four counts of free land one apart (none to three of the first
    // provinces made sea), known up to the map's last province: the
    // provinces are counted in groups, and each count leaves another rest
    // after the last whole group.
    for (int sea : {0, 1, 2, 3}) {
        const int start = 1416;
        for (int id = start; id <= 2019; ++id) {
            CProvince* p = sea == 0 ? Touch(id) : CProvince::GetProvince(id);
            p->terrain = id < start + sea ? kTerrainSea : 0;
            std::memset(p->discoveredBy, 0, sizeof p->discoveredBy);
            p->discoveredBy[T] = 1;
            if (id % 2 == 0)
                p->discoveredBy[S] = 2;
        }
        for (int k : {T, S, Z})
            C(k)->RefreshKnowledge();
        const int alone[] = {C(T)->m_nKnownFreeProvinces, C(S)->m_nKnownFreeProvinces,
                             C(Z)->m_nKnownFreeProvinces};
        EXPECT_GE(alone[0], alone[2] + 600);
        EXPECT_GE(alone[1], alone[2] + 300);
        knowledgerefresh::RefreshAll();
        EXPECT_EQ(C(T)->m_nKnownFreeProvinces, alone[0]) << sea;
        EXPECT_EQ(C(S)->m_nKnownFreeProvinces, alone[1]) << sea;
        EXPECT_EQ(C(Z)->m_nKnownFreeProvinces, alone[2]) << sea;
    }
}

// A refresh counts the manufactories as it walks the provinces, and the
// trade efficiency (in every province's export duties) reads one kind of
// them: each province's income takes the count of the moment it is summed.
TEST_F(Knowledge, EachProvincesIncomeReadsTheManufactoriesCountedBeforeIt)
{
    CGXCountry* t = C(T);
    const int ids[] = {700, 701, 702};
    for (int id : ids) {
        CProvince* p = Province(id, t, t, false);
        p->income = 3;
        City(id, t)->cityLevel = 90;  // duties of a hundred times the trade efficiency
    }
    CProvince::GetProvince(700)->city->facility = 4;  // counted for the trade efficiency
    t->RefreshKnowledge();
    auto sumWith = [&](int first, int rest) {
        int32_t sum = 0;
        for (int id : ids) {
            t->m_anManufactories[4] = id == 700 ? first : rest;
            sum = static_cast<int32_t>(static_cast<float>(sum) + CProvince::GetProvince(id)->GetYearlyIncome());
        }
        return sum;
    };
    const int32_t expected = sumWith(0, 1);
    ASSERT_NE(expected, sumWith(0, 0));
    ASSERT_NE(expected, sumWith(1, 1));
    t->RefreshKnowledge();
    EXPECT_EQ(t->m_nCityIncome, expected);
    EXPECT_EQ(t->m_anManufactories[4], 1);
}

// Every figure a country's refresh keeps, to compare one refresh with
// another.
struct Figures {
    std::vector<double> counts;
    std::vector<uint8_t> neighbours;
    std::vector<float> borderShares;
    bool operator==(const Figures&) const = default;
};

Figures FiguresOf(const CGXCountry& c)
{
    Figures f;
    f.counts = {double(c.m_nStrongTrade), double(c.m_nKnownCapitals), double(c.m_nTradeAgreements),
                double(c.m_nRefusingTrade), double(c.m_nVassalsOnContinent), double(c.m_nKnownFreeProvinces),
                double(c.m_nCityIncome), double(c.m_nTradePostLevels), double(c.m_nPortProvincesOtherReligion),
                double(c.m_nCoastalCities), double(c.m_nCoastalCityValue), double(c.m_nOwnCentresOfTrade),
                double(c.m_nBarracks), double(c.m_nShipyards), double(c.m_nManufactories), double(c.m_nColonies),
                double(c.m_nCities), double(c.m_nCoastalCores), double(c.m_bCanExpand), double(c.m_fPortShare),
                double(c.m_nColonialAttempts)};
    f.neighbours.assign(std::begin(c.m_abNeighbour), std::end(c.m_abNeighbour));
    f.borderShares.assign(std::begin(c.m_afBorderShare), std::end(c.m_afBorderShare));
    return f;
}

// Refreshing every country at once takes what each refresh reads of the
// whole world (the centres of trade where a country is strong, the capitals
// it knows, the vassals it leads) from one look for all, and gives each
// country what its own refresh gives.
TEST_F(Knowledge, RefreshingEveryCountryAtOnceGivesEachCountryWhatItsOwnRefreshGives)
{
    auto process = std::make_unique<CGXCOTCalcProcess>();
    CGXCOTCalcProcess* saved = CGXGame::_pCOTCalcProcess;
    CGXGame::_pCOTCalcProcess = process.get();
    struct Merchant {
        int centre, country;
        float level;
    } merchants[] = {
        {0, T, 6.0f}, {1, T, 6.0f}, {2, T, 5.0f},  // strong in two centres; five is not enough
        {0, S, 5.5f}, {1, S, 2.0f},                // strong in one
        {3, Z, 6.0f},                               // a centre in the fourth slot
    };
    for (int i = 0; i < 4; ++i)
        process->cot[i == 3 ? 5 : i] = new CGXCOT;
    for (const Merchant& m : merchants) {
        CGXCOT* cot = process->cot[m.centre == 3 ? 5 : m.centre];
        cot->merchants[m.country] = new CGXCOTMerchant;
        cot->merchants[m.country]->SetCountryID(m.country);
        cot->merchants[m.country]->SetLevel(m.level);
    }
    // Capitals: T's in America, S's and Z's in Europe; T knows S's, S knows
    // T's and Z's, Z none.
    struct Capital {
        int country, province, continent;
        std::vector<int> knownTo;
    } capitals[] = {{T, 700, 1, {S}}, {S, 701, 2, {T, Z}}, {Z, 702, 2, {S}}};
    for (const Capital& c : capitals) {
        CProvince* p = Touch(c.province);
        p->continent = c.continent;
        std::memset(p->discoveredBy, 0, sizeof p->discoveredBy);
        for (int k : c.knownTo)
            p->discoveredBy[k] = 1;
        Province(c.province, C(c.country), C(c.country), false);
        C(c.country)->m_nCapital = c.province;
    }
    // S leads Z (on its continent) and T (not); T's military alliance at
    // its head makes Z no vassal of T.
    Alliance(CGXAlliance::kVassal, {S, Z, T});
    Alliance(CGXAlliance::kMilitary, {T, Z});
    C(T)->m_pDiplomacy->relation[S].trade = 1;
    C(S)->m_pDiplomacy->relation[T].trade = 1;
    C(Z)->m_pDiplomacy->relation[T].refuseTrade = 1;

    knowledgerefresh::RefreshAll();
    std::vector<Figures> together;
    for (int k : {T, S, Z})
        together.push_back(FiguresOf(*C(k)));
    EXPECT_EQ(C(T)->m_nStrongTrade, 2);
    EXPECT_EQ(C(S)->m_nStrongTrade, 1);
    EXPECT_EQ(C(Z)->m_nStrongTrade, 1);
    EXPECT_EQ(C(S)->m_nKnownCapitals, 2);
    EXPECT_EQ(C(S)->m_nVassalsOnContinent, 2);  // the leader's own slot, and Z
    for (int k : {T, S, Z})
        C(k)->RefreshKnowledge();
    for (int i = 0; int k : {T, S, Z})
        EXPECT_TRUE(FiguresOf(*C(k)) == together[i++]) << k;
    gGlobal.ClearLists();
    CGXGame::_pCOTCalcProcess = saved;
}

// Over a month's pass the free land each country knows is counted once for
// all and counted again after any province's owner or discoverers change:
// after each kind of write a refresh gives what a country's own count
// gives.
TEST_F(Knowledge, TheMonthsSharedFreeLandCountFollowsEveryWriteOfOwnersAndDiscoverers)
{
    for (int id : {600, 601, 602}) {
        CProvince* p = Touch(id);
        p->terrain = 0;
        std::memset(p->discoveredBy, 0, sizeof p->discoveredBy);
        p->discoveredBy[T] = p->discoveredBy[S] = 1;
    }
    auto alone = [](int k) {
        int n = 0;
        for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
            const CProvince* p = CProvince::GetProvince(id);
            n += p->discoveredBy[k] && !p->owner && p->IsLand();
        }
        return n;
    };
    const knowledgerefresh::SharedFreeLand shared;
    auto expectOwnCounts = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int k : {T, S, Z}) {
            C(k)->RefreshKnowledge();
            EXPECT_EQ(C(k)->m_nKnownFreeProvinces, alone(k)) << k;
        }
    };
    expectOwnCounts("first");
    const int before = C(Z)->m_nKnownFreeProvinces;
    CProvince::GetProvince(600)->SetDiscovered(Z);
    expectOwnCounts("discovered");
    EXPECT_EQ(C(Z)->m_nKnownFreeProvinces, before + 1);
    CProvince::GetProvince(601)->SetOwner(C(Z));
    expectOwnCounts("owned");
    CProvince::GetProvince(601)->DestroySettlement();
    expectOwnCounts("settlement destroyed");
    CProvince::GetProvince(602)->SetOwner(C(S));
    CProvince::GetProvince(602)->SetOwner(C(T));
    expectOwnCounts("owner changed twice");
    CProvince::GetProvince(602)->DestroySettlement();
    expectOwnCounts("free again");
}

// The orders to move that the host sends its unit server while a log lives.
struct MoveOrders {
    MoveOrders() : previous(SessionHooks::GetProcessHook())
    {
        List().clear();
        Previous() = previous;
        SessionHooks::SetProcessHook([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_) {
                const auto* d = static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData();
                List().push_back({d->unit, d->province});
                return 0;
            }
            return Previous() ? Previous()(e) : 0;
        });
    }
    ~MoveOrders() { SessionHooks::SetProcessHook(previous); }
    struct Order {
        CGXID unit;
        int province;
    };
    static std::vector<Order>& List()
    {
        static std::vector<Order> list;
        return list;
    }
    static SessionHooks::ProcessHook& Previous()
    {
        static SessionHooks::ProcessHook hook = nullptr;
        return hook;
    }
    SessionHooks::ProcessHook previous;
};

TEST_F(Knowledge, ACapturedPortSendsTheFleetsInItToSeaAndLeavesTheArmiesAlone)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    CProvince* p = Touch(520);
    const int savedId = p->id;
    p->id = 520;  // a province of the map takes units
    Touch(530);
    p->terrain = 0;
    p->portSeaZone = 530;
    CGXPort port;
    p->port = &port;
    Province(520, t, t, false);
    CGXLandUnit* army = MakeArmy(t, 520, 1, 1000.0f);
    CGXNavalUnit* fleet = MakeFleet(t, 520, 2, 3.0f);
    EXPECT_TRUE(port.ships.Contains(fleet));
    EXPECT_TRUE(p->units->Contains(army));
    EXPECT_FALSE(p->units->Contains(fleet));

    MoveOrders orders;
    CGXProvEvent e(_CGXEVT_PROVCHANGECONTROL_, s->GetID());
    e.GetData()->province = 520;
    EXPECT_EQ(s->Update(&e), 3);
    EXPECT_EQ(p->controller, s);
    ASSERT_EQ(MoveOrders::List().size(), 1u);
    EXPECT_EQ(MoveOrders::List()[0].unit, fleet->GetID());
    EXPECT_EQ(MoveOrders::List()[0].province, 530);

    p->units->RemoveAll();
    port.ships.RemoveAll();
    p->port = nullptr;
    p->id = savedId;
}

// A country that takes a province knows it from then on, as it does when a
// saved game gives it the province to control: otherwise a game saved and
// loaded again would know more than the game that was saved.
TEST_F(Knowledge, TakingControlOfAProvinceDiscoversIt)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    CProvince* p = Touch(520);
    Province(520, t, t, false);
    p->discoveredBy[S] = 0;
    s->m_knownProvinces.Remove(520);
    ASSERT_FALSE(s->IsDiscovered(520));
    CGXProvEvent e(_CGXEVT_PROVCHANGECONTROL_, s->GetID());
    e.GetData()->province = 520;
    s->Update(&e);
    EXPECT_EQ(p->controller, s);
    // Revealed to it (the map's reveal also lists it among the known ones;
    // the campaigns' ten-year runs see that through a save and a load).
    EXPECT_TRUE(s->IsDiscovered(520));
}

TEST_F(Knowledge, AnEnemyOrASpecialCountryKeepsWhatItHolds)
{
    CGXCountry* t = C(T);
    Country(CGXCountry::kRebels);
    Province(520, t, C(S), false);
    Province(521, t, C(CGXCountry::kRebels), false);
    Rel(T, S).atWar = 1;
    t->RefreshKnowledge();
    EXPECT_EQ(CProvince::GetProvince(520)->controller, C(S));
    EXPECT_EQ(CProvince::GetProvince(521)->controller, C(CGXCountry::kRebels));
}

TEST_F(Knowledge, RelationsDriftWithinAFifthOfTwelveAndFallOnlyWhenAboveHistory)
{
    CGXCountry* t = C(T);
    CGXCountry* s = C(S);
    std::fill(std::begin(t->m_religion.tolerance), std::end(t->m_religion.tolerance), 0.0f);
    Touch(600);
    s->m_nCapital = 600;
    CProvince::GetProvince(600)->discoveredBy[T] = 1;
    const float h = CGXOpinion::GetHistorical(T, S);
    ASSERT_GT(h, 0.0f);

    struct Case {
        const char* what;
        float value, badBoy;
        uint8_t military;
        float change;
    };
    const Case cases[] = {
        {"a menace: clamped", 0.0f, 25.0f, 0, -5.0f / 12.0f},
        {"below history, friendly", 0.0f, 0.0f, 1, 0.05f + 0.25f},
        {"above history: no rise", h + 10.0f, 0.0f, 1, 0.0f},
        {"above history: falls", h + 10.0f, 11.0f, 1, 0.05f + 0.25f - 0.5f - 0.02f},
    };
    for (const Case& k : cases) {
        Rel(T, S).value = Rel(S, T).value = k.value;
        Rel(T, S).militaryAlliance = k.military;
        s->m_fBadBoy = k.badBoy;
        t->MakeJealousNeighbours();
        EXPECT_NEAR(Rel(T, S).value, CGXDipRelation::Clamp(k.value + k.change), 1e-4) << k.what;
        EXPECT_FLOAT_EQ(Rel(S, T).value, Rel(T, S).value) << k.what;
    }
}

TEST_F(Knowledge, PowersAreAtLeastOneAndBankruptcyWeighsOnFinances)
{
    CGXCountry* t = C(T);
    t->CalculatePower();
    EXPECT_GE(t->m_fLandPower, 1.0f);
    EXPECT_GE(t->m_fNavalPower, 1.0f);
    EXPECT_GE(t->m_fFinancialPower, 1.0f);

    // A country with nothing at all.
    CGXCountry* z = C(Z);
    z->m_fBureaucracy = 0.0f;
    z->m_fTreasury = -100000.0f;
    z->CalculatePower();
    EXPECT_EQ(z->m_fFinancialPower, 1.0f);
    EXPECT_GE(z->m_fLandPower, 1.0f);

    t->m_fTreasury = 100000.0f;
    t->CalculatePower();
    const float never = t->m_fFinancialPower;
    ASSERT_GT(never, 20.0f);
    struct Case {
        int monthsAgo;
        float penalty;
    };
    for (const Case& k : {Case{11, -10.0f}, Case{12, -5.0f}, Case{59, -5.0f}, Case{60, 0.0f}}) {
        CDate when = gpTimer->GetDate();
        when.AddMonths(-k.monthsAgo);
        t->m_dateLastBankruptcy = when;
        t->CalculatePower();
        EXPECT_NEAR(t->m_fFinancialPower, never + k.penalty, 1e-2) << k.monthsAgo << " months";
    }

    // Each loan adds a point and weighs its interest.
    t->m_dateLastBankruptcy = CDate();
    auto* loan = new CGXLoan(t->GetID());
    loan->amount = 1000;
    loan->interest = 10;
    t->m_loans.Append(loan);
    t->CalculatePower();
    const float adm = 0.01f * static_cast<float>(t->GetADM() + 50);
    EXPECT_NEAR(t->m_fFinancialPower, never + 1.0f - adm * 0.0001f * 1000.0f * 10.0f, 1e-2);
}

}  // namespace
}  // namespace worldtest
