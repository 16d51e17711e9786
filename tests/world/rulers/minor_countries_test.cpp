/*
 * Drives the countries without a ruler of their own (natives, rebels, pirates, mercenaries) and
 * the native server through their rules on a small hand-built world. Provinces, armies and
 * technology levels are set by hand, one entry point is called, and the result is read from the
 * objects, from the events left in the scheduler, or from what the process hook recorded.
 * Scheduled events are inspected in the queue, not run, so a test that measures several rounds
 * erases the queue between them. Random outcomes are either predicted from a copy of the seeded
 * generator or checked against bounds.
 */
#include <memory>
// Natives and the native server, rebels, pirates and mercenaries.
#include "../../military/CombatMaker.h"
#include "../../military/UnitMaker.h"
#include "RulersFixture.h"
#include "session/SessionHooks.h"
#include "world/Province.h"
#include "world/COT.h"
#include "world/MinorCountries.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class MinorCountries : public RulersFixture {
public:
    // Goes through Prov so that the province is reset after the test. Prov also drops the
    // province's neighbour links, so an army placed after AddNeighbor leaves that province without
    // neighbours. The running number gives each army of a test its own id.
    CGXUnit* Army(CGXCountry* owner, int province, float men)
    {
        Prov(province);
        return MakeArmy(owner, province, ++number, men);
    }
    uint32_t number = 7000;
    CGXNativeServer& Natives() { return *gGlobal.m_pNativeServer; }
};

// The merge requests that reach the routing; they go no further.
int& MergeRequests()
{
    // A function-local static, because the process hook is a plain function with no object to
    // count in. It keeps its value between uses, so set it to 0 before counting.
    static int n = 0;
    return n;
}

// Stands in for DeliverForTest while merge requests are counted. Returning 0 without passing the
// event on leaves the armies as they were.
int CountMergeRequests(CGXEvent* e)
{
    if (e->GetType() == 76)
        ++MergeRequests();
    return 0;
}

// A dynamic_cast gives null both for an object of another class and for no object at all, so each
// line checks that the code yields a country and that it has the right class.
TEST_F(MinorCountries, TheFactoryGivesControlCodesTheirClasses)
{
    EXPECT_NE(dynamic_cast<CGXRebels*>(CGXCountry::ConstructCountry(339)), nullptr);
    EXPECT_NE(dynamic_cast<CGXNatives*>(CGXCountry::ConstructCountry(338)), nullptr);
    EXPECT_NE(dynamic_cast<CGXPirates*>(CGXCountry::ConstructCountry(337)), nullptr);
    EXPECT_NE(dynamic_cast<CGXMercenaries*>(CGXCountry::ConstructCountry(336)), nullptr);
}

TEST_F(MinorCountries, NativeAttackChance)
{
    CGXCountry* c = Country(1);
    CProvince* p = Prov(800);
    p->maxNatives = p->natives = 20;
    p->tolerance = 3;
    p->ferocity = 1.0f;
    CGXUnit* u = Army(c, 800, 5000);
    GiveLeader(u, GXLEADER_GENERAL, 2, 5);
    // The attack follows the draw against the chance, seed by seed.
    int chance = 0;
    // Reads chance by reference, so the same 400 seeds serve again after chance and ferocity
    // change. Halving the ferocity halves the chance: 38 * 0.5 = 19.
    auto attacks = [&] {
        for (uint32_t s = 1; s <= 400; ++s) {
            GameRandom().Seed(s);
            // Copied after seeding and before the call, so its next number is the one the server
            // draws. With chance 38 the draws 0 to 37 mean an attack. An extra draw made before
            // the deciding one would put the two out of step.
            CRandomGenerator copy = GameRandom();
            const bool a = Natives().CheckIfNativesAttack(800);
            EXPECT_EQ(a, copy.Next() % 100 < chance) << s << " chance " << chance;
        }
    };
    chance = 38;
    attacks();
    p->ferocity = 0.5f;
    chance = 19;
    attacks();
}

// The 3 in the sum below comes from the first army's 3000 men. The second army brings no better
// leader, so its 4000 are left out; counted as well, they would make the chance 31.
TEST_F(MinorCountries, OnlyArmiesThatImproveTheLeaderBringTheirMen)
{
    CGXCountry* c = Country(1);
    CProvince* p = Prov(801);
    p->maxNatives = p->natives = 10;
    p->tolerance = 0;
    p->ferocity = 1.0f;
    Army(c, 801, 3000);
    Army(c, 801, 4000);
    // Chance = 0 - 0 (manoeuvre of the default leader) + 3 - 1 + 25 = 27.
    GameRandom().Seed(5);
    CRandomGenerator copy = GameRandom();
    EXPECT_EQ(Natives().CheckIfNativesAttack(801), copy.Next() % 100 < 27);
}

// Each native in the province yields 100 men, so 10 give 1000 and 4 give 400. Region and religion
// decide the share of cavalry: region 21 fields half cavalry with religion 5 and none with
// religion 0.
TEST_F(MinorCountries, NativeArmiesBySplitOfRegion)
{
    Country(338);
    struct Case {
        int region, religion, natives, infantry, cavalry, type;
    } cases[] = {{13, 0, 10, 750, 250, 9}, {21, 5, 10, 500, 500, 4}, {21, 0, 10, 1000, 0, 3}, {3, 0, 4, 400, 0, 1},
                 {15, 0, 10, 800, 200, 6}};
    for (const Case& c : cases) {
        CProvince* p = Prov(802);
        p->region = c.region;
        p->religion = c.religion;
        // Set anew for each case, because the attack before it used up all the natives of this
        // same province.
        p->maxNatives = p->natives = c.natives;
        Natives().NativeAttack(802);
        EXPECT_EQ(p->natives, 0);
        EXPECT_EQ(CGXNativeServer::GetNativeType(802), c.type);
        // Static so that the lambda below can reach them without a capture. They outlive each
        // round and are therefore zeroed before counting.
        static int infantry, cavalry, armies, pacify;
        infantry = cavalry = armies = pacify = 0;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_CREATE_ARMY_) {
                ++armies;
                infantry = static_cast<CGXBuildArmyEvent*>(e)->GetData()->infantry;
                cavalry = static_cast<CGXBuildArmyEvent*>(e)->GetData()->cavalry;
                EXPECT_EQ(e->GetReceiver(), CGXID(3, 338));
            } else if (e->GetType() == _CGXEVT_PACIFY_NATIVE_) {
                ++pacify;
                EXPECT_EQ(e->GetDate(), CDate(5, 0, 1500));
            }
        });
        EXPECT_EQ(armies, 1);
        EXPECT_EQ(pacify, 1);
        EXPECT_EQ(infantry, c.infantry) << c.region;
        EXPECT_EQ(cavalry, c.cavalry) << c.region;
        gEventScheduler.Erase();
    }
}

// The first call leaves a random 21 to 40 of 100 natives and sets whiteman. The second finds the
// mark and must leave the number alone, whatever the first draw was.
TEST_F(MinorCountries, ConquistadorTestHappensOnce)
{
    CProvince* p = Prov(803);
    p->maxNatives = p->natives = 100;
    p->region = 1;
    Natives().ConquistadorTest(803);
    EXPECT_EQ(p->whiteman, 1);
    EXPECT_GE(p->natives, 21);
    EXPECT_LE(p->natives, 40);
    const int after = p->natives;
    Natives().ConquistadorTest(803);
    EXPECT_EQ(p->natives, after);
}

// 8 natives plus a growth of 5 would be 13 and are cut to the maximum of 10. A province with no
// natives left stays empty.
TEST_F(MinorCountries, RegrowthStopsAtTheMaximum)
{
    CProvince* p = Prov(804);
    p->region = 14;  // growth 5
    p->maxNatives = 10;
    p->natives = 8;
    Natives().Regenerate(804);
    EXPECT_EQ(p->natives, 10);
    Natives().Regenerate(804);
    EXPECT_EQ(p->natives, 10);
    p->natives = 0;
    Natives().Regenerate(804);
    EXPECT_EQ(p->natives, 0);
    // Off the host nothing changes.
    p->natives = 5;
    // On the host the 5 natives would grow to 10, so an unchanged 5 shows that the client's call
    // did nothing.
    BeClient();
    Natives().Regenerate(804);
    EXPECT_EQ(p->natives, 5);
}

TEST_F(MinorCountries, SettlementDamageUnderNativeControl)
{
    auto* natives = dynamic_cast<CGXNatives*>(CGXCountry::ConstructCountry(338));
    CGXCountry* settler = Country(1);
    CProvince* p = Province(805, settler, settler);
    p->tolerance = 3;
    auto* city = new CGXCity;
    settler->m_cities.Append(city);
    p->city = city;
    city->SetPopulation(30.0f);
    city->fortress.SetLevel(1.0f);
    // The strength is the men divided by 40 and the damage three times that. A third of the 12
    // comes off the population: 30 - 4 = 26, which stays above the limit of 25.
    Army(natives, 805, 160);  // strength 4, damage 12
    CGXProvEvent e(_CGXEVT_PROVCHANGECONTROL_, natives->GetID());
    e.GetData()->province = 805;
    natives->Update(&e);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 26.0f);
    city->SetPopulation(30.0f);
    // The first army has to go before the next one comes, or the strength of both would count
    // together.
    natives->DemobilizeUnit(*natives->m_units.Begin());
    Army(natives, 805, 267);  // damage about 20: 30 - 20/3 < 25, nothing happens
    natives->Update(&e);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 30.0f);
    // The province outlives the test, while the city was handed to the settler's list. Without
    // this the next test could find a stale city here.
    p->city = nullptr;
}

// A colony the natives overrun is destroyed when its centre of trade lies
// elsewhere: the settlement and the province's owner are gone for good.
TEST_F(MinorCountries, NativesDestroyAColonyWhoseCentreLiesElsewhere)
{
    auto* natives = dynamic_cast<CGXNatives*>(CGXCountry::ConstructCountry(338));
    CGXCountry* settler = Country(1);
    CProvince* p = Province(806, settler, settler);
    Town(806, true);  // a colony of 100
    p->tolerance = 3;
    // Lives on the stack, so the province must not keep pointing to it after the test; the
    // destruction clears the pointer, as checked below. Its location 10 differs from 806, which is
    // what makes the colony fall.
    CGXCOT elsewhere;
    elsewhere.location = 10;
    p->cot = &elsewhere;
    ASSERT_NE(p->city, nullptr);
    Army(natives, 806, 1300);  // strength 32.5, damage 97.5: 2.5 people left
    CGXProvEvent e(_CGXEVT_PROVCHANGECONTROL_, natives->GetID());
    e.GetData()->province = 806;
    natives->Update(&e);
    EXPECT_EQ(p->city, nullptr);
    EXPECT_EQ(p->owner, nullptr);
    EXPECT_EQ(p->controller, nullptr);
    EXPECT_EQ(p->cot, nullptr);
    EXPECT_TRUE(settler->m_cities.IsEmpty());
    EXPECT_FALSE(settler->m_ownedProvinces.Contains(806));
    natives->DemobilizeUnit(*natives->m_units.Begin());
}

// Counts without removing anything, so assaults of an earlier round would be counted again unless
// the caller erases the queue first.
int SiegeAssaults()
{
    static int n;
    n = 0;
    gEventScheduler.ForEach([](CGXEvent* e) { n += e->GetType() == _CGXEVT_SIEGE_ASSAULT_; });
    return n;
}

// Two rebel armies besieging a province that cannot merge assault it below
// the hardest difficulty only in the Low Countries, once the reformed faith
// has appeared and while that country does not exist.
TEST_F(MinorCountries, RebelsStormTheLowCountriesOnceTheReformedFaithHasAppeared)
{
    auto* rebels = dynamic_cast<CGXRebels*>(CGXCountry::ConstructCountry(339));
    rebels->m_pTechnology->land.level = 5;  // may assault
    settings->SetWord(CSettings::kWordDifficulty, 2);
    CGXCountry* owner = Country(1);
    // Holds the sieges for the whole test. As a local it is destroyed before the fixture deletes
    // the countries.
    std::vector<std::unique_ptr<TestCombat>> sieges;
    for (int id : {338, 901}) {  // 338 lies in the Low Countries, 901 not
        Prov(id);
        Province(id, owner, rebels);
        sieges.push_back(std::make_unique<TestCombat>(kCombatSiege, CGXDynamicObject::GetUniqueDynamicID(),
                                                      CProvince::GetProvince(id)));
        for (int i = 0; i < 2; ++i) {
            CGXUnit* u = Army(rebels, id, 3000);
            u->SetMorale(rebels->GetLandMorale());
            sieges.back()->GetAttacker()->AddUnit(u, true);
        }
    }
    ASSERT_TRUE(CProvince::GetProvince(338)->IsDutch());
    ASSERT_FALSE(CProvince::GetProvince(901)->IsDutch());
    // Clears whatever the setup scheduled. From here each call of MergeAllRebels differs from the
    // one before in a single condition.
    gEventScheduler.Erase();
    rebels->MergeAllRebels();
    EXPECT_EQ(SiegeAssaults(), 0);  // the reformed faith has not appeared
    SetFlag(2, true);
    rebels->MergeAllRebels();
    EXPECT_EQ(SiegeAssaults(), 2);  // both armies at 338 storm it, none at 901
    gEventScheduler.Erase();
    Country(4);
    rebels->MergeAllRebels();
    EXPECT_EQ(SiegeAssaults(), 0);  // the Low Countries stand again
    gEventScheduler.Erase();
    SetFlag(2, false);
}

// The lowest land level of the faithful is 12, which gives 11. The Confucian country's 2 does not
// count, or the rebels would fall to 1. The naval level drops to 0 whatever it was.
TEST_F(MinorCountries, RebelsTrailTheBackwardFaithfulByOneLandLevel)
{
    auto* rebels = dynamic_cast<CGXRebels*>(CGXCountry::ConstructCountry(339));
    Country(1)->m_pTechnology->land.level = 12;
    Country(2)->m_pTechnology->land.level = 15;
    Country(3, GXRELIGION_CONFUCIANISM)->m_pTechnology->land.level = 2;
    rebels->m_pTechnology->naval.level = 4;
    rebels->TechnologyStep();
    EXPECT_EQ(rebels->m_pTechnology->land.level, 11);
    EXPECT_EQ(rebels->m_pTechnology->naval.level, 0);
}

TEST_F(MinorCountries, LoneRebelArmiesMarchOnTheRichestNeighbourElseTheCapital)
{
    auto* rebels = dynamic_cast<CGXRebels*>(CGXCountry::ConstructCountry(339));
    CGXCountry* owner = Country(1);
    owner->m_nCapital = 900;
    CGXCountry* other = Country(2);
    CProvince* p = Prov(901);
    Province(901, owner, rebels);
    CProvince* n1 = Prov(902);
    Province(902, owner, owner);
    n1->income = 5;
    CProvince* n2 = Prov(903);
    Province(903, other, other);
    n2->income = 50;
    p->AddNeighbor(Adjacent{902, 0, 0});
    p->AddNeighbor(Adjacent{903, 0, 0});
    // The 100 is a bonus for land of the same owner as the province the rebels stand in; 903
    // belongs to another country and has its income alone.
    EXPECT_EQ(rebels->ChooseTarget(*p), 902);  // 5 + 100 beats 50
    // A neighbour the rebels already control is no target. Once both are theirs, the choice falls
    // back to the capital of the province's owner.
    n1->controller = rebels;
    EXPECT_EQ(rebels->ChooseTarget(*p), 903);
    n2->controller = rebels;
    EXPECT_EQ(rebels->ChooseTarget(*p), 900);
    CGXUnit* u = Army(rebels, 901, 1000);
    rebels->MergeAllRebels();
    EXPECT_EQ(MoveOrders(), std::vector<int>{900});
    (void)u;
    Army(rebels, 901, 1000);  // two idle armies in one province merge
    MergeRequests() = 0;
    // Replaces the recording hook, so the request is counted but not carried out. DeliverForTest
    // is put back afterwards.
    SessionHooks::SetProcessHook(&CountMergeRequests);
    rebels->MergeAllRebels();
    SessionHooks::SetProcessHook(DeliverForTest);
    EXPECT_EQ(MergeRequests(), 1);  // two armies: one merged into the other
}

// The navy stays the same throughout, so the rise from 2 to 12 in 1650 comes from the date. The
// spawn chances fit a loss of two a year after 1700, 60 - 2 * 29 = 2 in 1729, with 1 as the lowest
// value.
TEST_F(MinorCountries, PirateFleetsAndTheirEra)
{
    CGXCountry* a = Country(1);
    a->m_anTotalUnits[kTotalWarships] = 250;
    a->m_nShipyards = 3;
    gpTimer->SetDate(CDate(0, 0, 1700));
    EXPECT_EQ(CGXPirates::GetMinimumFleet(), 2);
    gpTimer->SetDate(CDate(0, 0, 1650));
    EXPECT_EQ(CGXPirates::GetMinimumFleet(), 12);
    gpTimer->SetDate(CDate(0, 0, 1500));
    EXPECT_EQ(CGXPirates::GetMinimumFleet(), 2);
    EXPECT_EQ(CGXPirates::SpawnChance(1700), 60);
    EXPECT_EQ(CGXPirates::SpawnChance(1729), 2);
    EXPECT_EQ(CGXPirates::SpawnChance(1800), 1);
}

// 25 - 2 = 23, so the other religion's 30 is ignored. At a faithful level of 10 the pirates end at
// 10 and not 8: the gap of two does not hold that low.
TEST_F(MinorCountries, PiratesSailTwoLevelsBehindTheNavies)
{
    auto* pirates = dynamic_cast<CGXPirates*>(CGXCountry::ConstructCountry(337));
    CGXCountry* faithful = Country(1);
    CGXCountry* other = Country(2, GXRELIGION_CONFUCIANISM);
    faithful->m_pTechnology->naval.level = 25;
    other->m_pTechnology->naval.level = 30;
    pirates->TechnologyStep();
    EXPECT_EQ(pirates->m_pTechnology->naval.level, 23);
    faithful->m_pTechnology->naval.level = 10;
    other->m_pTechnology->naval.level = 12;
    pirates->TechnologyStep();
    EXPECT_EQ(pirates->m_pTechnology->naval.level, 10);
}

TEST_F(MinorCountries, WithoutAGoodSpotPiratesSpawnAt969)
{
    auto* pirates = dynamic_cast<CGXPirates*>(CGXCountry::ConstructCountry(337));
    // The fallback applies even when the pirates' last location was 969 itself.
    pirates->lastLocation = 969;
    EXPECT_EQ(pirates->GetNewLocation(), 969);
}

TEST_F(MinorCountries, MercenaryPoolAndPrices)
{
    EXPECT_EQ(CGXMercenaries::Limit(1550, 2), 7);
    EXPECT_EQ(CGXMercenaries::Limit(1750, 0), 1);
    // The army has no owner that would delete it, hence the unique_ptr.
    std::unique_ptr<CGXUnit> army(MakeArmy(nullptr, 0, 1, 4999.2f, 1000.0f, 10.0f, false));
    CGXUnit& u = *army;
    EXPECT_FLOAT_EQ(CGXMercenaries::GetRaiseCost(&u, nullptr), 205.0f);
    CGXCountry* buyer = Country(1);
    buyer->m_fInflation = 0.2f;
    // Inflation is added on top of the base cost: 205 * 1.2 = 246. Without a buyer the base cost
    // stands, and without a unit the cost is 0.
    EXPECT_NEAR(CGXMercenaries::GetRaiseCost(&u, buyer), 246.0f, 0.001f);
    EXPECT_EQ(CGXMercenaries::GetRaiseCost(nullptr, buyer), 0.0f);
}

TEST_F(MinorCountries, MercenariesRaiseArmiesWithoutGunsBefore1501)
{
    auto* mercs = dynamic_cast<CGXMercenaries*>(CGXCountry::ConstructCountry(336));
    gpTimer->SetDate(CDate(0, 0, 1500));
    for (uint32_t s = 1; s < 60; ++s) {
        GameRandom().Seed(s);
        CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, mercs->GetID());
        mercs->Update(&month);
    }
    int raised = 0;
    // Each event is cast to a build order without looking at its type, so nothing else may be in
    // the queue here.
    gEventScheduler.ForEach([](CGXEvent* e) {
        auto* d = static_cast<CGXBuildArmyEvent*>(e)->GetData();
        EXPECT_EQ(d->artillery, 0);
        EXPECT_GE(d->infantry, 3000);
        EXPECT_LE(d->infantry, 8000);
        EXPECT_EQ(d->province, 0);
    });
    raised = static_cast<int>(gEventScheduler.GetSize());
    // Seeds 1 to 59 make 59 months. The orders stay queued and no army comes of them, so the pool
    // is as empty in the last month as in the first.
    EXPECT_EQ(raised, 59);  // the pool is empty: every month raises one
    EXPECT_EQ(mercs->GetNextAvailableArmy(), nullptr);
    // With no army available there is nothing to recruit, so no event of type 325 may be
    // delivered, neither local nor sent.
    mercs->RecruitArmy(1, 5);
    EXPECT_EQ(Count(325, true) + Count(325, false), 0);
}

}  // namespace
}  // namespace worldtest
