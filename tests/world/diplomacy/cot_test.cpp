/*
 * Checks the trade centre process through the provinces, centres and events it leaves behind. A
 * test builds countries and provinces with the fixture, registers centres directly through
 * CreateCOT and AddCOT or lets the process found them, runs one of the monthly, yearly or
 * assignment methods, and reads the cot pointers and the process's own list. The provinces and the
 * session hooks are global, so the destructor puts back what the base fixture does not. Owners and
 * cities have to be in place before an assignment or a valuation reads them.
 */
#include "DiplomacyFixture.h"

#include <algorithm>

#include "session/Game.h"
#include "session/SessionHooks.h"
#include "windows/Player.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// The merchants given to country 1 ("_CGXEVT_GET_MERCHANT_" events that
// reach the routing; they go no further).
int& MerchantsGiven()
{
    // The count outlives each test, so a test that uses it sets it to 0 through the returned
    // reference before installing the hook.
    static int n = 0;
    return n;
}

// Installed with SessionHooks::SetProcessHook. An event counts when both its type is 91 and its
// receiver is the country with id 1; the return value is the same whether it counted or not.
int CountMerchantsGiven(CGXEvent* e)
{
    if (e->GetType() == 91 && e->GetReceiver() == CGXID(kIdTypeCountry, 1))
        ++MerchantsGiven();
    return 0;
}

class COTTest : public DiplomacyFixture {
public:
    COTTest() { process = new CGXCOTCalcProcess; }
    // Runs before the base destructor, so touched still lists the provinces. The base resets
    // owner, city flags, goods and discovery but not cot, continent, terrain or the box, and a cot
    // pointer left behind would lead the next test to a centre of a deleted process.
    ~COTTest() override
    {
        delete process;
        // Puts the whole hook table back, which covers tests that set the session hooks by hand
        // instead of through BecomeClient.
        gGameHooks = saved;
        for (int id : touched) {
            CProvince* p = CProvince::GetProvince(id);
            p->cot = nullptr;
            p->continent = 0;
            p->terrain = 0;
            std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 0);
            std::fill(std::begin(p->boundingBox), std::end(p->boundingBox), 0);
        }
    }
    // A province at x (its box 10 wide), discovered by everybody.
    CProvince* Place(int id, CGXCountry* owner, int x, int continent = 2)
    {
        CProvince* p = Province(id, owner, owner);
        // Town reads the province's owner to choose the list that holds the city, so it must
        // follow Province.
        Town(id);
        // Entries 0 and 2 are the x edges. Entries 1 and 3 are left as they are; the test over all
        // provinces sets them itself.
        p->boundingBox[0] = x;
        p->boundingBox[2] = x + 10;
        p->continent = continent;
        std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 1);
        return p;
    }
    // Takes the two low-level steps instead of AddNewCenter. The yearly test makes two centres
    // this way with the hook installed and still counts one merchant, the one for the centre the
    // process founds.
    CGXCOT* Centre(int province)
    {
        CGXCOT* c = process->CreateCOT(province);
        process->AddCOT(c);
        return c;
    }
    CGXCOTCalcProcess* process;
    // Copied while the fixture is being built, before a test body can change a hook.
    CGXGameHooks saved = gGameHooks;
};

// The expected numbers fit one centre per 29 counted provinces, rounded down: 57 / 29 gives 1, 580
// / 29 gives exactly 20, and 579 gives 19.
TEST_F(COTTest, CentresNeededGrowWithOwnedLand)
{
    CGXCountry* o = Country(1);
    for (int id = 1; id <= 57; ++id)
        Province(id, o, o);
    EXPECT_EQ(process->GetCentersNeeded(), 1);
    for (int id = 58; id <= 580; ++id)
        Province(id, o, o);
    EXPECT_EQ(process->GetCentersNeeded(), 20);
    // 580 is the lowest count that gives 20, so taking a single province out of the count must
    // show in the result.
    CProvince::GetProvince(5)->terrain = 5;  // sea does not count
    EXPECT_EQ(process->GetCentersNeeded(), 19);
    CProvince::GetProvince(5)->terrain = 0;
}

TEST_F(COTTest, MonthlyStagnationAndMonopolyPoints)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    CGXCountry* holder = Country(1);
    Place(10, holder, 0);
    CGXCOT* c = Centre(10);
    // The merchants array is indexed by country id, so slot 1 is the holder's own merchant.
    c->merchants[1] = new CGXCOTMerchant;
    c->merchants[1]->SetLevel(6.0f);
    c->merchants[1]->value = 9.0f;
    process->MonthlyUpdate();
    // The parts add up to 1 + 1 + 2 = 4 points a year, of which a month adds a twelfth. The
    // merchant's accumulated value of 9 is set back to 0 by the same update.
    EXPECT_FLOAT_EQ(c->stagnation, 4.0f / 12.0f);  // monopoly 1 + level 6: 1 + one record: 2
    EXPECT_FLOAT_EQ(holder->m_baseVP.values[0], 0.16f);
    EXPECT_EQ(c->merchants[1]->value, 0.0f);

    CGXCOT* busy = Centre(11);
    Place(11, holder, 100);
    busy->stagnation = 1.0f;
    // Six merchants of level 4 lower the stagnation by 2 / 12 in a month, from 1 to about 0.83.
    // The second update also runs over the centre in 10, which is not checked again.
    for (int id = 2; id < 8; ++id) {
        busy->merchants[id] = new CGXCOTMerchant;
        busy->merchants[id]->SetLevel(4.0f);  // total 24, no monopoly
    }
    process->MonthlyUpdate();
    EXPECT_FLOAT_EQ(busy->stagnation, 1.0f - 2.0f / 12.0f);
}

// CalculateCOT removes before it founds. The centre at exactly 100 goes and the one at 99.9 stays;
// 58 provinces need 58 / 29 = 2 centres, so one is founded where the value is highest.
TEST_F(COTTest, YearlyRemovalAtOneHundredAndFounding)
{
    CGXCountry* o = Country(1);
    for (int id = 1; id <= 58; ++id) {
        Place(id, o, id * 20);
        CProvince::GetProvince(id)->tivBase = id;  // 58 has the best value
    }
    MerchantsGiven() = 0;
    SessionHooks::SetProcessHook(&CountMerchantsGiven);
    CGXCOT* stale = Centre(10);
    CGXCOT* kept = Centre(20);
    stale->stagnation = 100.0f;
    kept->stagnation = 99.9f;
    process->CalculateCOT();
    // Losing its centre costs the province 35 points of base value: 10 becomes -25.
    EXPECT_EQ(CProvince::GetProvince(10)->tivBase, 10 - 35);
    ASSERT_EQ(process->count, 2);  // 58 owned: two needed, one founded
    // The remaining centre moves down to position 0 and its index follows, so index keeps matching
    // the position in the list. The pointer stale is not used after the yearly run.
    EXPECT_EQ(process->cot[0], kept);
    EXPECT_EQ(process->cot[0]->index, 0);
    EXPECT_EQ(process->cot[1]->GetLocation(), 58);
    EXPECT_EQ(process->cot[1]->index, 1);
    EXPECT_EQ(CProvince::GetProvince(58)->cot, process->cot[1]);
    EXPECT_EQ(MerchantsGiven(), 1);  // the free merchant (a host without a session)
    // The fixture's teardown does not clear the process hook, so the test does it before it ends.
    SessionHooks::SetProcessHook(nullptr);
    for (int id = 1; id <= 58; ++id)
        EXPECT_NE(CProvince::GetProvince(id)->cot, nullptr) << id;
}

TEST_F(COTTest, AClientFoundsTheCentreButSendsNoMerchant)
{
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionActive = [] { return true; };
    gGameHooks.SessionIsHost = [] { return false; };
    CGXCountry* o = Country(1);
    MerchantsGiven() = 0;
    SessionHooks::SetProcessHook(&CountMerchantsGiven);
    Place(30, o, 0);
    process->AddNewCenter(30);
    EXPECT_EQ(process->count, 1);
    EXPECT_EQ(MerchantsGiven(), 0);
    // Turning the client into a host halfway shows that the host check alone decides about the
    // merchant: both calls raise the count of centres, the second one also sends the event.
    gGameHooks.SessionIsHost = [] { return true; };
    Place(31, o, 50);
    process->AddNewCenter(31);
    EXPECT_EQ(process->count, 2);
    EXPECT_EQ(MerchantsGiven(), 1);
    SessionHooks::SetProcessHook(nullptr);
}

TEST_F(COTTest, NewAndRemovedCentresAreShownWhenDiscovered)
{
    // The slot is filled by hand because the messages need a CGXPlayer there, which gpPlayer then
    // points to as well.
    auto* player = new CGXPlayer(1);
    CGXCountry::_pCountry[1] = player;
    InstallPlayerHooks();
    gpPlayer = player;
    Place(30, player, 0);
    process->AddNewCenter(30);
    process->RemoveCenter(30);
    const auto logged = LoggedMessages();
    // An assertion, because the checks below index both entries.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, 33);
    EXPECT_NE(logged[0].text.find(CProvince::GetProvince(30)->GetName()), std::string::npos) << logged[0].text;
    EXPECT_EQ(logged[0].province, 30);  // a double click goes there
    EXPECT_EQ(logged[1].type, 34);
    EXPECT_EQ(process->count, 0);
    EXPECT_EQ(CProvince::GetProvince(30)->cot, nullptr);
}

// Continent 2 stands for Europe here, and the capital in 40 makes the owner European. Both bonuses
// favour a centre on the owner's own land, but their size depends on where the assigned province
// lies.
TEST_F(COTTest, EuropeanOwnersPreferTheirOwnCentres)
{
    CGXCountry* home = Country(1);
    CGXCountry* other = Country(2);
    home->m_nCapital = 40;
    Place(40, home, 0, 2);
    Place(41, other, 20, 2);       // the other's centre, with a higher value
    CProvince::GetProvince(41)->tivBase = 100;
    Place(42, home, 60, 2);        // our own centre
    Centre(41);
    Centre(42);
    Place(50, home, 30, 2);        // in Europe: +25 is not enough against +200 of value
    Place(51, home, 40, 1);        // overseas: +1000 wins
    process->AssignProvinceToCOT(50);
    process->AssignProvinceToCOT(51);
    EXPECT_EQ(CProvince::GetProvince(50)->cot->GetLocation(), 41);
    EXPECT_EQ(CProvince::GetProvince(51)->cot->GetLocation(), 42);
    // With the capital outside Europe neither bonus applies.
    CProvince::GetProvince(40)->continent = 1;
    // Assigning again replaces the earlier answer: without the bonus the higher value of 41
    // decides.
    process->AssignProvinceToCOT(51);
    EXPECT_EQ(CProvince::GetProvince(51)->cot->GetLocation(), 41);
}

// While a walk holds the alliance list, a vassalisation ended during it
// stays in the list marked and is already freed: the pass over the
// provinces passes over it and assigns as without it.
TEST_F(COTTest, AnAllianceEndedDuringAWalkOfTheListIsPassedOver)
{
    CGXCountry* home = Country(1);
    CGXCountry* other = Country(2);
    home->m_nCapital = 40;
    Place(40, home, 0, 2);
    Place(41, other, 20, 2);
    CProvince::GetProvince(41)->tivBase = 100;
    Place(42, home, 60, 2);
    Centre(41);
    Centre(42);
    Place(50, home, 30, 2);
    Place(51, other, 50, 1);
    // The first pass is the reference, run before the vassalisation exists, so an equal result
    // afterwards means the ended one added nothing.
    process->AssignProvincesToCOT();
    const int first = CProvince::GetProvince(50)->cot->GetLocation();
    const int second = CProvince::GetProvince(51)->cot->GetLocation();
    CGXAlliance* ended = Alliance(CGXAlliance::kVassal, {1, 2});
    gGlobal.m_AllianceList.Lock();
    gGlobal.m_AllianceList.Delete(ended);
    process->AssignProvincesToCOT();
    // Balances the Lock before the teardown clears the same list.
    gGlobal.m_AllianceList.Unlock();
    EXPECT_EQ(CProvince::GetProvince(50)->cot->GetLocation(), first);
    EXPECT_EQ(CProvince::GetProvince(51)->cot->GetLocation(), second);
}

// Centres 60 and 61 agree in owner, place and value, so the one added first must keep the
// province; a later centre has to be strictly better to take it.
TEST_F(COTTest, TiesKeepTheEarlierCentreAndUndiscoveredFarCentresBeatNearOnes)
{
    CGXCountry* o = Country(1);
    Place(60, o, 0);
    Place(61, o, 0);
    Centre(60);
    Centre(61);
    Place(62, o, 0);
    process->AssignProvinceToCOT(62);
    EXPECT_EQ(CProvince::GetProvince(62)->cot->GetLocation(), 60);

    // Neither side has discovered the other's province.
    CGXCountry* stranger = Country(2);
    CGXCountry* far = Country(3);
    Place(70, stranger, 0);
    Place(71, far, 2000);
    Place(72, o, 200);
    for (int id : {70, 71})
        CProvince::GetProvince(id)->discoveredBy[1] = 0;
    // Country 1 does not know 70 and 71, and their owners 2 and 3 do not know 72, so discovery is
    // missing in both directions.
    CProvince::GetProvince(72)->discoveredBy[2] = CProvince::GetProvince(72)->discoveredBy[3] = 0;
    // A process of its own keeps the centres in 60 and 61 out of the comparison.
    CGXCOTCalcProcess fresh;
    auto* near = fresh.CreateCOT(70);
    auto* distant = fresh.CreateCOT(71);
    fresh.AddCOT(near);
    fresh.AddCOT(distant);
    fresh.AssignProvinceToCOT(72);
    EXPECT_EQ(CProvince::GetProvince(72)->cot, distant);
    // The pointers are cleared while fresh still exists, so no province is left with a centre of a
    // process that has gone out of scope.
    CProvince::GetProvince(72)->cot = nullptr;
    CProvince::GetProvince(70)->cot = CProvince::GetProvince(71)->cot = nullptr;
}

// Higher value comes first and equal values go by ascending id: 85 has 12, then 80, 90 and 95
// share 10, and 81 has 3. The ids are placed out of order so that the result cannot come from the
// order of placing.
TEST_F(COTTest, CandidatesHaveOneOrderWhateverTheInput)
{
    CGXCountry* o = Country(1);
    const int ids[] = {90, 80, 85, 95, 81};
    const int tiv[] = {10, 10, 12, 10, 3};
    for (int i = 0; i < 5; ++i) {
        Place(ids[i], o, 0);
        CProvince::GetProvince(ids[i])->tivBase = tiv[i];
    }
    Province(96, o, o, false);  // no city: never a candidate
    process->CreateSortedProvinceList();
    std::vector<int> order(process->sorted, process->sorted + process->sortedCount);
    EXPECT_EQ(order, (std::vector<int>{85, 80, 90, 95, 81}));

    // A trade value of 2.5 lifts 90's value by half a point above 80's.
    Trade(90, 3.0f, 10.0f);
    ASSERT_FLOAT_EQ(CProvince::GetProvince(90)->GetTIV() - CProvince::GetProvince(80)->GetTIV(), 0.5f);
    process->CreateSortedProvinceList();
    std::vector<int> again(process->sorted, process->sorted + process->sortedCount);
    EXPECT_EQ(again, (std::vector<int>{85, 90, 80, 95, 81}));
    const int32_t a = 90, b = 80;
    // The comparison function works in coarser steps than the list: it calls 90 and 80 equal
    // although the list above puts 90 first on the same half point.
    EXPECT_EQ(SortCandidates(&a, &b), 0);  // half a point apart compares equal
    const int32_t c = 85;
    EXPECT_LT(SortCandidates(&c, &b), 0);
}

// Trade sets the production level on the city, so Place has to come first. Province 10 counts
// without being assigned, since it holds the centre; the sum is 12 x (1 + 2.5) = 42.
TEST_F(COTTest, ValuesSumTwelveTimesTheTradeValues)
{
    CGXCountry* o = Country(1);
    Place(10, o, 0);
    Place(11, o, 20);
    CGXCOT* c = Centre(10);
    process->AssignProvinceToCOT(11);
    Trade(10, 1.2f, 10.0f);  // trade value 1.2 x 10 / 12 = 1
    Trade(11, 3.0f, 10.0f);  // 2.5
    process->SetValues();
    EXPECT_FLOAT_EQ(c->value, 12.0f * 3.5f);
}

// The pass over all provinces works out centre and owner terms once; every
// province must still get the centre the one-province rule gives it.
TEST_F(COTTest, APassOverAllProvincesGivesWhatEachProvinceAloneGets)
{
    // A fixed seed gives the same sequence of numbers on each run, and the upper bits are used for
    // the draw.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    constexpr int kOwners = 24;
    constexpr int kProvinces = 600;
    for (int id = 1; id <= kOwners; ++id) {
        CGXCountry* c = Country(id, static_cast<GXReligionType>(next(11)));
        c->m_nCapital = 1 + static_cast<int>(next(kProvinces));
        c->m_pPolicy->slider[3] = static_cast<int32_t>(next(11));
        if (next(3) == 0)
            c->m_pCulture->Add(static_cast<int>(next(6)));
    }
    // The two directions of a pair are drawn separately, so many relations are one-sided.
    for (int a = 1; a <= kOwners; ++a)
        for (int b = 1; b <= kOwners; ++b) {
            CGXDipRelation& r = Rel(a, b);
            r.atWar = next(5) == 0;
            r.permanentCB = next(6) == 0;
            r.dynastic = next(4) == 0;
            r.refuseTrade = next(7) == 0;
        }
    Alliance(CGXAlliance::kVassal, {3, 4, 5});
    Alliance(CGXAlliance::kVassal, {7, 3});
    Alliance(CGXAlliance::kMilitary, {9, 10});
    for (int id = 1; id <= kProvinces; ++id) {
        CProvince* p = Place(id, CGXCountry::_pCountry[1 + next(kOwners)],
                             static_cast<int>(next(18000)), next(4) == 0 ? 1 : 2);
        p->boundingBox[1] = static_cast<int32_t>(next(7000));
        p->boundingBox[3] = p->boundingBox[1] + 10;
        p->tivBase = static_cast<int32_t>(next(60));
        p->culture = static_cast<GXCultureType>(next(6));
        for (int c = 0; c <= kOwners; ++c)
            p->discoveredBy[c] = next(3) != 0;
    }
    // Unowned land holds a centre too.
    CProvince::GetProvince(kProvinces)->owner = nullptr;
    for (int k = 0; k < 30; ++k) {
        CGXCOT* c = Centre(1 + k * 20);
        c->stagnation = static_cast<float>(next(90)) / 7.0f;
    }
    Centre(kProvinces);

    std::vector<CGXCOT*> single(kProvinces + 1, nullptr);
    for (int id = 1; id <= kProvinces; ++id) {
        process->AssignProvinceToCOT(id);
        single[id] = CProvince::GetProvince(id)->cot;
    }
    // Wipes the answers of the single assignments, so that the pass cannot succeed by leaving them
    // in place. Provinces that hold a centre keep their own pointer.
    for (int id = 1; id <= kProvinces; ++id)
        if (!process->IsCoTAt(id))
            CProvince::GetProvince(id)->cot = nullptr;
    process->AssignProvincesToCOT();
    int differentCentres = 0;
    for (int id = 1; id <= kProvinces; ++id) {
        EXPECT_EQ(CProvince::GetProvince(id)->cot, single[id]) << id;
        // Counts provinces served by another centre than province 1; if one centre took nearly
        // everything, the comparison would prove little.
        if (single[id] && single[id] != single[1])
            ++differentCentres;
    }
    EXPECT_GT(differentCentres, 100);  // the world is varied enough to tell
    // Neither destructor resets culture, so it is undone here.
    for (int id = 1; id <= kProvinces; ++id)
        CProvince::GetProvince(id)->culture = 0;
}

}  // namespace
}  // namespace worldtest
