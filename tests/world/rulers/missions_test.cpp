// Missions and the historical missions table.
#include "RulersFixture.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Checks missions through their point tables, their saved records, the historical table read from
// DB/missions.csv and the completion check. The completion tests fill in a mission by hand, then
// change the date, a province, a country or the alliances and ask CheckCompletion again. It
// answers 0 while the mission is open, 1 once it has failed and 2 once it is fulfilled. Timer,
// provinces and countries are shared state, so the order of the changes within a test matters.
class Missions : public RulersFixture {};

TEST_F(Missions, PointsByType)
{
    // The index is the mission type. Type 5, for example, wins 50 and loses 33, the same pair the
    // type 5 record below carries as vpvalue and penvalue.
    const int won[] = {30, 20, 20, 30, 15, 50, 5, 5, 5, 10, 2};
    const int lost[] = {19, 13, 13, 19, 9, 33, 3, 3, 3, 6, 1};
    for (int t = 0; t < 11; ++t) {
        EXPECT_EQ(CGXMission::PointsWon(t), won[t]) << t;
        EXPECT_EQ(CGXMission::PointsLost(t), lost[t]) << t;
    }
}

TEST_F(Missions, TheRecordMustStartWithItsType)
{
    CGXCountry* c = Country(1);
    // The type decides which mission class is created, so a record that opens with its id is
    // refused even though a type follows.
    auto parser = OpenRecord("mission = { id = { type = 4712 id = 3 } type = 1 }");
    EXPECT_NE(FatalOf([&] { CGXMission::CreateAndParse(c, *parser); }).find("type HAS to be first in mission"),
              std::string::npos);
    // A field is judged by the type as well: type 1 refuses the tag that type 5 accepts in the
    // next test.
    auto bad = OpenRecord("mission = { type = 1 tag = FRA }");
    EXPECT_NE(FatalOf([&] { delete CGXMission::CreateAndParse(c, *bad); }).find("Mission: unexpected field"),
              std::string::npos);
}

TEST_F(Missions, RecordsAreWrittenAndReadBack)
{
    CGXCountry* c = Country(1);
    auto parser = OpenRecord("mission = { type = 5 id = { type = 4712 id = 3 } date = { year = 1510 month = may day = 2 } "
                             "vpvalue = 50 penvalue = 33 tag = FRA region = 7 }");
    std::unique_ptr<CGXMission> m(CGXMission::CreateAndParse(c, *parser));
    ASSERT_NE(m, nullptr);
    // The cast proves that type 5 selected the class holding both a country and a region; the
    // plain base pointer would not show it.
    auto* area = dynamic_cast<CGXCountryAreaMission*>(m.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->target, CCountryDB::TagToID("FRA"));
    EXPECT_EQ(area->GetY(), 7);
    EXPECT_EQ(m->GetID(), CGXID(4712, 3));
    const std::string text = WriteRecord(TOK_MISSION, m->GetScript());
    // The writer has to put the type first or the reader would refuse its own output. A missing
    // type also fails here, since npos is larger than any position.
    EXPECT_LT(text.find("type = 5"), text.find("id =")) << text;
    EXPECT_NE(text.find("tag = FRA"), std::string::npos) << text;
    EXPECT_NE(text.find("region = 7"), std::string::npos) << text;
    EXPECT_NE(text.find("vpvalue = 50"), std::string::npos) << text;
}

TEST_F(Missions, HistoricalRowsHoldForTheirSpanAndEndAtAnUnknownTag)
{
    WriteUserFile("DB/missions.csv",
                  "Country;Type;First;Last;Target;Region;\r\n"
                  "SPA;1;1500;1550;102;;\r\n"
                  "SPA;5;1500;1550;FRA;Western Europe;\r\n"
                  "XXX;1;1500;1550;103;;\r\n"
                  "SPA;1;1500;1550;104;;\r\n");
    CGXHistoricalMissionDB::Init();
    const int spa = CCountryDB::TagToID("SPA");
    // Two and not three: the unknown tag XXX ends the reading, so the SPA row behind it is never
    // loaded.
    EXPECT_EQ(CGXHistoricalMissionDB::_Database[spa].GetSize(), 2);
    // The last year still belongs to the span: a row for 1500 to 1550 is offered at the start of
    // 1550 and gone at the start of 1551.
    gpTimer->SetDate(CDate(0, 0, 1550));
    EXPECT_EQ(CGXHistoricalMissionDB::GetPotentialMissions(spa, 1)->GetSize(), 1);
    auto* area = dynamic_cast<CGXHistoricalCountryAreaMission*>(*CGXHistoricalMissionDB::GetPotentialMissions(spa, 5)->Begin());
    ASSERT_NE(area, nullptr);
    // The file gives the region by name, while the mission stores the index that WhichRegion finds
    // for it.
    EXPECT_EQ(area->region, CGXAreaDB::WhichRegion("Western Europe"));
    gpTimer->SetDate(CDate(0, 0, 1551));
    EXPECT_EQ(CGXHistoricalMissionDB::GetPotentialMissions(spa, 1)->GetSize(), 0);
    CGXHistoricalMissionDB::Shutdown();
    EXPECT_TRUE(CGXHistoricalMissionDB::_Database[spa].IsEmpty());
}

TEST_F(Missions, SampleMissionTableHoldsAllElevenTypes)
{
    CGXHistoricalMissionDB::Init();
    // One flag per type. The loop below skips types outside 0 to 10, which would index past this
    // array.
    bool seen[11] = {};
    for (auto& list : CGXHistoricalMissionDB::_Database)
        for (auto it = list.Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->type >= 0 && (*it)->type < 11)
                seen[(*it)->type] = true;
    for (int t = 0; t < 11; ++t)
        EXPECT_TRUE(seen[t]) << t;
}

TEST_F(Missions, AnUnacceptableHistoricalRowFallsBackToARandomTarget)
{
    const int spa = CCountryDB::TagToID("SPA");
    CGXCountry* k = Country(spa);
    Province(700, k, k);  // ours: a row asking to hold a province we do not own is refused
    CProvince* other = Province(701, k, k);
    other->income = 9;
    // The row's years include the present, so only its target 702 can rule it out. The first line
    // is a header and is not read as a mission.
    WriteUserFile("DB/missions.csv", "h\r\nSPA;1;1400;1600;702;;\r\n");
    CGXHistoricalMissionDB::Init();
    std::unique_ptr<CGXMission> m(CGXMission::CreateMission(k, 1));
    ASSERT_TRUE(m->valid);
    // The fallback takes 701, the province given an income, and neither 700 nor the refused 702.
    EXPECT_EQ(m->GetX(), 701);
    EXPECT_EQ(m->pointsWon, 20);
    EXPECT_EQ(m->date, CDate(0, 0, 5));
    EXPECT_STRNE(m->title, "");
}

TEST_F(Missions, HoldingAProvinceIsJudgedAtTheDeadline)
{
    CGXCountry* k = Country(1);
    CGXCountry* enemy = Country(2);
    CProvince* p = Province(710, k, k);
    CGXProvinceMission m(1);
    m.country = k;
    m.province = 710;
    m.date = CDate(0, 0, 1505);
    // Holding the province before the deadline is no success yet, because it can still be lost.
    EXPECT_EQ(m.CheckCompletion(), 0);
    gpTimer->SetDate(CDate(1, 0, 1505));
    EXPECT_EQ(m.CheckCompletion(), 2);
    // Only the controller changes, not the owner or the date, and the answer turns from 2 to 1:
    // control decides.
    p->controller = enemy;
    EXPECT_EQ(m.CheckCompletion(), 1);
    // CheckCompletion only reports the state; UpdateStatus is the call that raises the event for
    // it.
    m.UpdateStatus();
    EXPECT_EQ(Count(_CGXEVT_MISSION_FAILED_, true), 1);
}

TEST_F(Missions, ColoniesAndTradingPostsOnUnownedLandStayOpenUntilTheDeadline)
{
    CGXCountry* k = Country(1);
    CProvince* p = Prov(720);
    p->owner = nullptr;
    // The array is indexed by country number, so this lets country 1 know the province.
    p->discoveredBy[1] = 1;
    for (int type : {7, 8}) {
        CGXProvinceMission m(type);
        m.country = k;
        m.province = 720;
        m.date = CDate(0, 0, 1510);
        EXPECT_EQ(m.CheckCompletion(), 0) << type;
        gpTimer->SetDate(CDate(1, 0, 1510));
        EXPECT_EQ(m.CheckCompletion(), 1) << type;
        // Back before the deadline, so the failure below can only come from the lost discovery. It
        // also gives the second type an open deadline to start from.
        gpTimer->SetDate(CDate(0, 0, 1500));
        p->discoveredBy[1] = 0;
        EXPECT_EQ(m.CheckCompletion(), 1) << type;
        // Restored for the next pass of the loop, which uses the same province.
        p->discoveredBy[1] = 1;
    }
}

TEST_F(Missions, CountryMissions)
{
    CGXCountry* k = Country(1);
    Country(2);
    CGXCountryMission annex(3);
    annex.country = k;
    annex.target = 2;
    annex.date = CDate(0, 0, 1510);
    EXPECT_EQ(annex.CheckCompletion(), 0);
    // The target's disappearance fulfils the mission at once, without the clock reaching 1510.
    delete CGXCountry::_pCountry[2];
    EXPECT_EQ(annex.CheckCompletion(), 2);

    Country(3);
    CGXCountryMission ally(9);
    ally.country = k;
    ally.target = 3;
    EXPECT_EQ(ally.CheckCompletion(), 0);
    Alliance(CGXAlliance::kMilitary, {1, 3});
    EXPECT_EQ(ally.CheckCompletion(), 2);
}

// While a walk holds the alliance list, an alliance ended during it stays
// in the list marked and is already freed: the mission sees no alliance in
// it, and the live one behind it.
TEST_F(Missions, AnAllianceEndedDuringAWalkOfTheListIsPassedOver)
{
    CGXCountry* k = Country(1);
    Country(3);
    CGXCountryMission ally(9);
    ally.country = k;
    ally.target = 3;
    CGXAlliance* ended = Alliance(CGXAlliance::kMilitary, {1, 3});
    gGlobal.m_AllianceList.Lock();
    gGlobal.m_AllianceList.Delete(ended);
    EXPECT_EQ(ally.CheckCompletion(), 0);
    Alliance(CGXAlliance::kMilitary, {1, 3});
    EXPECT_EQ(ally.CheckCompletion(), 2);
    gGlobal.m_AllianceList.Unlock();
}

TEST_F(Missions, ARichCountryFindsNoMinorToTakeAsVassal)
{
    // The vassal mission scores relation - the yearly income of the
    // country's provinces (as the monthly knowledge sums it) + a draw below
    // 50, and a score under -1000 is never chosen.
    CGXCountry* k = Country(1);
    CGXCountry* minor = Country(2);
    minor->m_nCapital = 40;
    CProvince::GetProvince(40)->discoveredBy[1] = 1;
    k->m_pDiplomacy->relation[2].value = 0.0f;
    // With a relation of 0, an income of 949 scores at least -949 and is accepted. At 1050 even
    // the highest draw gives -1050 + 49 = -1001, just under the limit, so the outcome never
    // depends on luck.
    const struct {
        int income;
        bool found;
    } cases[] = {{0, true}, {949, true}, {1050, false}};
    for (const auto& c : cases) {
        k->m_nCityIncome = c.income;
        CGXCountryMission vassal(2);
        vassal.country = k;
        vassal.Randomize();
        EXPECT_EQ(vassal.valid != 0, c.found) << c.income;
        if (c.found)
            EXPECT_EQ(vassal.target, 2);
    }
    CProvince::GetProvince(40)->discoveredBy[1] = 0;
}

TEST_F(Missions, AShipyardOfferNeedsThePermission)
{
    CGXCountry* k = Country(1);
    k->m_pTechnology->naval.level = 0;
    // An impossible offer still comes back as an object, so the valid flag tells whether there is
    // a mission, not the pointer.
    std::unique_ptr<CGXMission> m(CGXMission::CreateMission(k, 4));
    EXPECT_FALSE(m->valid);
}

}  // namespace
}  // namespace worldtest
