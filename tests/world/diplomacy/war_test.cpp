#include "DiplomacyFixture.h"

#include <functional>
#include <vector>

#include "session/EventClasses.h"
#include "windows/Player.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class AllianceTest : public DiplomacyFixture {};

TEST_F(AllianceTest, ValidityAndTheParticipantGuard)
{
    CGXAlliance* a = Alliance(CGXAlliance::kMilitary, {1}, false);
    EXPECT_FALSE(a->IsValid());
    EXPECT_FALSE(a->IsParticipant(1));  // the one remaining member of an ordinary alliance
    a->pendingOffers = 1;
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(a->IsParticipant(1));
    a->pendingOffers = 0;
    a->type = CGXAlliance::kWar;
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(a->IsParticipant(1));
    delete a;
}

TEST_F(AllianceTest, LeaderChoice)
{
    struct Case {
        int stabilityA, dipA, stabilityB, dipB;
        int wantLeader;
    } cases[] = {
        {-3, 3, -3, 3, 1},   // 0 and 0: unchanged
        {3, 3, 3, 3, 1},     // equal scores: the first keeps the lead
        {3, 3, 3, 13, 2},    // a higher later score wins
    };
    for (const Case& c : cases) {
        CGXCountry* a = Country(1);
        CGXCountry* b = Country(2);
        a->SetStability(c.stabilityA);
        b->SetStability(c.stabilityB);
        a->hasMonarch = b->hasMonarch = 1;
        a->m_nDIP = c.dipA;
        b->m_nDIP = c.dipB;
        CGXAlliance* al = Alliance(CGXAlliance::kMilitary, {1, 2}, false);
        al->CalculateNewLeader();
        EXPECT_EQ(*al->participants.Begin(), c.wantLeader);
        EXPECT_EQ(al->participants.GetSize(), 2);
        delete al;
        for (int id : {1, 2}) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
    }
    // Human control and a mission count: 100 + 25 against 0.
    Country(1)->SetStability(-3);
    CGXCountry* human = Country(2);
    human->SetStability(-3);
    human->hasMonarch = 1;
    human->m_nDIP = -3;
    human->m_bHasMission = 1;
    CGXCountry::_pCountry[1]->hasMonarch = 1;
    CGXCountry::_pCountry[1]->m_nDIP = -3;
    gCountryControl[2] = 1;
    CGXAlliance* al = Alliance(CGXAlliance::kMilitary, {1, 2}, false);
    al->CalculateNewLeader();
    EXPECT_EQ(*al->participants.Begin(), 2);
    delete al;
    gCountryControl[2] = 0;
}

// The alliances of each type that the list hands out are, after every kind
// of change, the ones a walk over the list finds, in its order.
TEST_F(AllianceTest, TheListsAlliancesOfATypeFollowEveryChange)
{
    CGXAllianceList& list = gGlobal.m_AllianceList;
    CGXObjectList& plain = list;  // changes made through the base class count too
    auto walked = [&](int type) {
        std::vector<CGXAlliance*> found;
        for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
            CGXAlliance* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
            if (a && a->type == type)
                found.push_back(a);
        }
        return found;
    };
    auto make = [&](int type) { return Alliance(type, {1, 2}, false); };
    CGXAlliance* first = nullptr;
    CGXAlliance* second = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"empty", [] {}},
        {"appended", [&] { first = make(CGXAlliance::kVassal); list.Append(first); }},
        {"appended through the base", [&] { second = make(CGXAlliance::kVassal); plain.Append(second); }},
        {"prepended", [&] { plain.Prepend(make(CGXAlliance::kDynastic)); }},
        {"inserted", [&] { plain.InsertBefore(make(CGXAlliance::kMilitary), plain.Find(second)); }},
        {"marked under the lock", [&] { plain.Lock(); plain.Delete(first); }},
        {"appended under the lock", [&] { first = make(CGXAlliance::kVassal); plain.Append(first); }},
        {"unlocked", [&] { plain.Unlock(); }},
        {"removed and another appended", [&] {
             plain.Delete(second);
             second = make(CGXAlliance::kVassal);
             plain.Append(second);
         }},
        {"a war side and nothing", [&] { plain.Append(make(CGXAlliance::kWar)); plain.Append(nullptr); }},
        {"moved away and back", [&] {
             CGXObjectList aside;
             plain.MoveTo(aside);
             aside.MoveTo(plain);
         }},
        {"ended by its update", [&] {
             CGXIntEvent date(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
             plain.Update(&date);
         }},
        {"cleared for another game", [&] { gGlobal.ClearLists(); }},
        // A loaded alliance is listed before its type is read.
        {"read from a record", [&] {
             auto reader = OpenRecord(
                 "globaldata = { alliance = { type = vassalization } alliance = { type = militaryalliance } "
                 "alliance = { type = dynasticalliance } }\n");
             ASSERT_EQ(gGlobal.ParseFields(*reader), 0);
             ASSERT_EQ(list.GetSize(), 3);
         }},
        {"destroyed", [&] { plain.DestroyAll(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (int type : {CGXAlliance::kDynastic, CGXAlliance::kVassal, CGXAlliance::kMilitary})
            EXPECT_EQ(*list.OfType(type), walked(type)) << "type " << type;
    }
    EXPECT_EQ(list.OfType(CGXAlliance::kWar), nullptr);
}

TEST_F(AllianceTest, ExpiresTheDayAfterWithItsMessage)
{
    auto* player = new CGXPlayer(1);
    CGXCountry::_pCountry[1] = player;
    InstallPlayerHooks();
    gpPlayer = player;
    Country(2);
    Country(3);
    CGXAlliance* al = Alliance(CGXAlliance::kMilitary, {1, 2, 3});
    al->expiryDate = gpTimer->GetDate();
    CGXIntEvent date(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1);  // today is the expiry date: still there
    gpTimer->m_Date.AddDays(1);
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 0);
    // The log line names the other members; the box opens as well.
    const auto logged = LoggedMessages();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, 67);
    const std::string others = std::string(CCountryDB::IDToName(2)) + " and " + CCountryDB::IDToName(3);
    EXPECT_NE(logged[0].text.find(": " + others + "."), std::string::npos) << logged[0].text;
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->type, 67);
}

TEST_F(AllianceTest, EndsWhenOnlyOneMemberIsLeftUnlessSomethingIsPending)
{
    Country(1);
    CGXAlliance* al = Alliance(CGXAlliance::kMilitary, {1, 2});  // 2 was annexed
    al->expiryDate = CDate(0, 0, 1600);
    al->honorers.Append(1);
    CGXIntEvent date(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1);  // a called ally has not answered
    EXPECT_FALSE(al->participants.Contains(2));
    al->honorers.RemoveAll();
    gpTimer->m_Date.AddDays(1);  // the upkeep runs once a day
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 0);
    EXPECT_TRUE(LoggedMessages().empty());
}

// Whether an alliance lives into the next day must not depend on how many
// frames a machine runs in a day, nor on which of the day's events a frame
// falls between (a client takes what the host sent on one day over several
// frames), nor on whether a frame comes before a loaded game's first day: the
// upkeep runs as each day after the game's first ends (at the date event
// that begins the next, CGXGlobal::DayEnds), once, and at no frame.
TEST_F(AllianceTest, TheUpkeepRunsAsEachDayAfterTheGamesFirstEndsAndAtNoFrame)
{
    Country(1);
    // Saved while its one member's offer was open (a loaded game knows no
    // open offer): the saved game had its first day's upkeep, so the end of
    // that day leaves it to the end of the next.
    CGXAlliance* loaded = Alliance(CGXAlliance::kMilitary, {1});
    loaded->expiryDate = CDate(0, 0, 1600);
    CGXGenericEvent started(_CGXEVT_GAME_STARTED_, ALLID);
    gGlobal.Update(&started);
    CGXGenericEvent frame(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    CGXIntEvent date(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    gGlobal.Update(&frame);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1) << "a frame ended it";
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1) << "the end of the loaded game's first day ended it";
    gpTimer->m_Date.AddDays(1);
    gGlobal.Update(&frame);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1) << "a frame ended it";
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 0);
    // Its offer answered during a day, over frames: the day's end ends it,
    // and the same day's end taken twice keeps no second upkeep.
    CGXAlliance* al = Alliance(CGXAlliance::kMilitary, {1});
    al->expiryDate = CDate(0, 0, 1600);
    al->pendingOffers = 1;
    gpTimer->m_Date.AddDays(1);
    gGlobal.Update(&frame);
    al->pendingOffers = 0;
    gGlobal.Update(&frame);
    gGlobal.Update(&frame);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1) << "a frame ended it";
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 0);
    CGXAlliance* again = Alliance(CGXAlliance::kMilitary, {1});
    again->expiryDate = CDate(0, 0, 1600);
    gGlobal.DayEnds(&date);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1) << "one day had two upkeeps";
}

TEST_F(AllianceTest, RecordRoundTripsAndRefusesUnknownTypes)
{
    auto parser = OpenRecord(
        "alliance = { id = { type = 4713 id = 77 } type = militaryalliance name = \"North\" "
        "startdate = { year = 1490 month = january day = 1 } expirydate = { year = 1500 month = june day = 3 } "
        "participant = { SWE, DAN NOR } }");
    auto* a = new CGXAlliance;
    a->ParseFields(*parser);
    EXPECT_EQ(a->type, CGXAlliance::kMilitary);
    EXPECT_EQ(a->GetID(), CGXID(4713, 77));
    EXPECT_STREQ(a->GetName(), "North");
    EXPECT_EQ(a->participants.GetSize(), 3);
    EXPECT_EQ(*a->participants.Begin(), CCountryDB::TagToID("SWE"));
    const std::string text = WriteRecord(TOK_ALLIANCE, a->GetScript());
    delete a;
    auto again = OpenRecord(text);
    auto* b = new CGXAlliance;
    b->ParseFields(*again);
    EXPECT_EQ(WriteRecord(TOK_ALLIANCE, b->GetScript(), "second.txt"), text);
    delete b;

    // An alliance of type 0 is written as a war side and comes back as one.
    CGXAlliance odd;
    odd.Create();
    odd.type = 0;
    auto war = OpenRecord(WriteRecord(TOK_ALLIANCE, odd.GetScript(), "odd.txt"));
    odd.Destroy();
    CGXAlliance side;
    side.ParseFields(*war);
    EXPECT_EQ(side.type, CGXAlliance::kWar);

    const char* bad[][2] = {
        {"alliance = { type = friendship }", "Illegal AllianceType"},
        {"alliance = { participant = { SWE XXX } }", "Illegal Tag"},
        {"alliance = { participant = SWE }", "No Left Curly"},
        {"alliance = { honour = yes }", "Illegal thingie"},
    };
    for (auto& c : bad) {
        SCOPED_TRACE(c[0]);
        auto p = OpenRecord(c[0]);
        CGXAlliance x;
        EXPECT_NE(FatalOf([&] { x.ParseFields(*p); }).find(c[1]), std::string::npos);
    }
}

class WarTest : public DiplomacyFixture {
public:
    WarTest()
    {
        a = Country(1);
        d = Country(2);
        war = War({1}, {2});
        Province(10, a, a);  // each keeps a city so nobody has a complete victory
        Province(20, d, d);
    }
    CGXCountry* a;
    CGXCountry* d;
    CGXWar* war;
};

TEST_F(WarTest, BattlePointsGiveTheScoreFromEachSide)
{
    EXPECT_EQ(war->GetWarScore(1, 1, 2), 0);
    EXPECT_EQ(war->GetWarScore(2, 2, 1), 0);
    war->attackerScore.row[1].score[2] = 30;
    war->defenderScore.row[2].score[1] = 10;
    EXPECT_EQ(war->GetWarScore(1, 1, 2), 20);
    EXPECT_EQ(war->GetWarScore(2, 2, 1), -20);
    EXPECT_EQ(war->GetWarScore(1, 0, 0), 20);  // whole sides
    EXPECT_EQ(war->GetBattleScoreAttacker(0, 0), 30u);
    EXPECT_EQ(war->GetBattleScoreDefender(1, 0), 10u);
}

// The attackers' table is kept by attacker row and defender column, the
// defenders' the other way round; 0 stands for every member of a side.
TEST_F(WarTest, BattlePointsAreSummedOverTheRowsAndColumnsAskedFor)
{
    war->attackerScore.row[1].score[2] = 1;
    war->attackerScore.row[1].score[4] = 2;
    war->attackerScore.row[3].score[2] = 4;
    war->attackerScore.row[3].score[4] = 8;
    war->attackerScore.row[339].score[339] = 16;  // the last slot counts too
    war->defenderScore.row[2].score[1] = 32;
    war->defenderScore.row[2].score[3] = 64;
    war->defenderScore.row[4].score[1] = 128;
    war->defenderScore.row[4].score[3] = 255;
    struct Case {
        CGXCountryID a, d;
        unsigned attacker, defender;
    };
    for (const Case& c : {Case{0, 0, 31, 479}, Case{1, 0, 3, 160}, Case{3, 0, 12, 319}, Case{0, 2, 5, 96},
                          Case{0, 4, 10, 383}, Case{1, 2, 1, 32}, Case{3, 4, 8, 255}, Case{1, 4, 2, 128},
                          Case{339, 339, 16, 0}, Case{340, 0, 0, 0}, Case{0, -1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.a) + " against " + std::to_string(c.d));
        EXPECT_EQ(war->GetBattleScoreAttacker(c.a, c.d), c.attacker);
        EXPECT_EQ(war->GetBattleScoreDefender(c.a, c.d), c.defender);
    }
}

// Whole tables: every byte counts, at the edges of the rows too, and full
// rows of 255 do not overflow.
TEST_F(WarTest, WholeTablesAddUpEveryByte)
{
    unsigned expected = 0;
    for (int r = 0; r < CGXWarScore::kSlots; ++r)
        for (int c = 0; c < CGXWarScore::kSlots; ++c) {
            war->attackerScore.row[r].score[c] = 255;
            const auto v = static_cast<uint8_t>((r * 7 + c * 13) % 256);
            war->defenderScore.row[r].score[c] = v;
            expected += v;
        }
    EXPECT_EQ(war->GetBattleScoreAttacker(0, 0), 340u * 340u * 255u);
    EXPECT_EQ(war->GetBattleScoreDefender(0, 0), expected);
}

// A whole table's total is kept between two questions: every way of
// writing points changes the next answer.
TEST_F(WarTest, WholeTablesFollowEveryWriteAfterTheyWereSummed)
{
    auto plainTotal = [](const CGXWarScoreDB& table) {
        unsigned sum = 0;
        for (const CGXWarScore& row : table.row)
            for (int c = 0; c < CGXWarScore::kSlots; ++c)
                sum += row.score[c];
        return sum;
    };
    CGXWarScoreDB& table = war->attackerScore;
    table.row[1].score[2] = 7;
    table.row[3].score[339] = 9;
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a byte", [&] { table.row[1].score[4] = 40; }},
        {"a byte through a reference", [&] {
             CGXScoreByte& b = table.row[1].score[2];
             b = b + 1;
         }},
        {"a row cleared", [&] { table.row[3].Clear(); }},
        {"a row copied", [&] { table.row[5] = table.row[1]; }},
        {"a country's points handed to another", [&] { table.SetFrom(6, 1); }},
        {"the same value again", [&] { table.row[1].score[4] = 40; }},
        // Writes elsewhere leave the kept total standing; a write here
        // among them is still seen, also past the addresses kept.
        {"the other side's table", [&] { war->defenderScore.row[2].score[1] = 50; }},
        {"here, then a few elsewhere", [&] {
             table.row[7].score[8] = 3;
             for (int k = 0; k < 10; ++k)
                 war->defenderScore.row[2].score[k] = static_cast<uint8_t>(k);
         }},
        {"here, then more elsewhere than are kept", [&] {
             table.row[7].score[9] = 4;
             for (uint64_t k = 0; k < 2 * CGXScoreByte::kRecent; ++k)
                 war->defenderScore.row[4].score[k % 300] = static_cast<uint8_t>(k);
         }},
        {"a table copied over this one and back", [&] {
             CGXWarScoreDB saved(table);
             war->GetBattleScoreDefender(0, 0);  // the source's total is kept too
             table = war->defenderScore;
             ASSERT_EQ(war->GetBattleScoreAttacker(0, 0), plainTotal(war->defenderScore));
             table = saved;
         }},
        {"one byte written up and down", [&] {
             table.row[8].score[1] = 200;
             table.row[8].score[1] = 20;
             table.row[8].score[1] = 0;
             table.row[8].score[1] = 5;
         }},
        {"the last byte of the table among others", [&] {
             war->defenderScore.row[0].score[0] = 1;
             table.row[339].score[339] = 2;
             war->defenderScore.row[339].score[339] = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(war->GetBattleScoreAttacker(0, 0), plainTotal(table));
        c.write();
        EXPECT_EQ(war->GetBattleScoreAttacker(0, 0), plainTotal(table));
    }
    EXPECT_EQ(war->GetBattleScoreAttacker(0, 0), 158u);
}

TEST_F(WarTest, OccupationIsCappedAtNinetyNineAndOnlyCompleteVictoryGivesHundred)
{
    war->attackerScore.row[1].score[2] = 95;
    Province(21, d, a)->income = 16;  // occupied by the attacker
    Town(21);                          // war value 16 / 2 + 2 = 10
    EXPECT_EQ(war->GetWarScore(1, 1, 2), 99);
    EXPECT_EQ(war->GetWarScore(2, 2, 1), -99);
    // The defender's last city falls: complete victory.
    d->m_controlledProvinces.Remove(20);
    CProvince::GetProvince(20)->controller = a;
    a->m_controlledProvinces.Append(20);
    EXPECT_TRUE(war->HasACompleteVictory(1, war->attackers, 2));
    EXPECT_EQ(war->GetWarScore(1, 1, 2), 100);
    EXPECT_EQ(war->GetWarScore(2, 2, 1), -100);
}

TEST_F(WarTest, CompleteVictoryCountsNonColonyCitiesOnly)
{
    CGXCountry* loser = Country(3);
    Province(30, loser, a, true, true);  // a colony
    Province(31, loser, loser, false);   // no city
    EXPECT_TRUE(war->HasACompleteVictory(1, war->attackers, 3));
    EXPECT_TRUE(war->HasACompleteVictory(0, war->attackers, 3));
    // Controlling a city of the enemy keeps it in the war.
    CProvince::GetProvince(10)->controller = loser;
    loser->m_controlledProvinces.Append(10);
    EXPECT_FALSE(war->HasACompleteVictory(1, war->attackers, 3));
}

TEST_F(WarTest, SetFromCopiesTheRowAndCapsTheColumn)
{
    war->attackerScore.row[7].score[3] = 200;
    war->attackerScore.row[4].score[7] = 200;
    war->attackerScore.SetFrom(5, 7);
    EXPECT_EQ(war->attackerScore.row[5].score[3], 200);
    EXPECT_EQ(war->attackerScore.row[4].score[5], 95);
}

TEST_F(WarTest, RecordRoundTripsWithScoreTablesKeyedByTags)
{
    war->attackerScore.row[1].score[2] = 12;
    war->defenderScore.row[2].score[1] = 7;
    war->startDate = CDate(3, 2, 1498);
    war->lastBattleDate = CDate(4, 5, 1499);
    const std::string text = WriteRecord(TOK_WAR, war->GetScript());
    EXPECT_NE(text.find(std::string(CCountryDB::IDToTag(1)) + " = {"), std::string::npos);
    auto parser = OpenRecord(text);
    auto* back = new CGXWar;
    EXPECT_NE(FatalOf([&] { back->ParseFields(*parser); }).find("already used"), std::string::npos);
    delete back;
    // Read into a fresh registry position: drop the original first.
    gGlobal.ClearLists();
    auto again = OpenRecord(text);
    auto* w = new CGXWar;
    w->ParseFields(*again);
    EXPECT_EQ(w->attackerScore.row[1].score[2], 12);
    EXPECT_EQ(w->defenderScore.row[2].score[1], 7);
    EXPECT_EQ(w->attackers->type, CGXAlliance::kWar);
    EXPECT_EQ(WriteRecord(TOK_WAR, w->GetScript(), "second.txt"), text);
    delete w;

    const char* bad[][2] = {
        {"war = { attackers = { type = war participant = { SWE } } }",
         "War specified without both attacker and defender "},
        {"war = { attackerscore = { XXX = { } } }", "illegal tag"},
        {"war = { attackers = 3 }", "no left curly"},
        {"war = { peace = yes }", "WAR : Unexpected field"},
    };
    for (auto& c : bad) {
        SCOPED_TRACE(c[0]);
        auto p = OpenRecord(c[0]);
        CGXWar x;
        EXPECT_NE(FatalOf([&] { x.ParseFields(*p); }).find(c[1]), std::string::npos);
    }
}

TEST_F(WarTest, DescriptionsNameTheLinesAndStopAtTheLastWholeLine)
{
    war->attackerScore.row[1].score[2] = 30;
    war->defenderScore.row[2].score[1] = 10;
    const std::string text = war->GetWarScoreDescription(1, 1, 2);
    const std::string names = std::string(CCountryDB::IDToName(2)) + " (" + CCountryDB::IDToName(1) + ")";
    EXPECT_NE(text.find("+30 Battles: " + names), std::string::npos);
    EXPECT_NE(text.find("--10 Battles:"), std::string::npos);

    // Hundreds of occupied provinces: the lines stop before the buffer ends.
    for (int id = 100; id < 1900; ++id)
        Province(id, d, a, false);
    CGXAlliance side;
    const std::string occupied = GetOccupiedScoreDescription(a->m_controlledProvinces, 2, side, 1);
    EXPECT_LT(occupied.size(), static_cast<size_t>(CGXWar::kOccupationBuffer));
    EXPECT_GT(occupied.size(), static_cast<size_t>(CGXWar::kOccupationBuffer) - 100);
    EXPECT_EQ(occupied.back(), '\n');
    const std::string whole = war->GetWarScoreDescription(1, 1, 2);
    EXPECT_LT(whole.size(), static_cast<size_t>(CGXWar::kScoreBuffer));
    EXPECT_EQ(whole.back(), '\n');
}

}  // namespace
}  // namespace worldtest
