// How a game ends and what the player hears of it: the host's races, the
// mission game, the end date, the winner, loser and surrender pages, the
// rank announcements, and the gate over a client's end-of-game event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndPageBase.h"
#include "frontend/FrontEndWinner.h"
#include "interface/ButtonDB.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/MessageHandler.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "sprites/SpriteWorld.h"
#include "nations/Diplomacy.h"
#include "world/CasusBelli.h"
#include "world/City.h"
#include "world/TradingPost.h"

namespace {

using playertest::PlayerTest;

// The event type that Ends() picks out of the queue and that the gate test builds by hand; both
// treat such an event as a CGXCountryEvent.
constexpr int kGameEnd = 368;

// One message box the game asked for, with its text copied so that a test can compare it after the
// opener has returned. A null text is kept as "".
struct Shown {
    int type;
    std::string text;
};
// RecordBox is a plain function with no fixture to write to, so the boxes go to a global. It grows
// until cleared, which SetUp does for each test and the rank test does for each row.
std::vector<Shown> gShown;
void RecordBox(const CMessageBoxRequest& r) { gShown.push_back({static_cast<int>(r.type), r.text ? r.text : ""}); }

// EndDate() returns this object by reference, so a test moves the scenario's end just by assigning
// to it, without installing the hook again.
CDate gEnd;
const CDate& EndDate() { return gEnd; }

// Four countries: the player in slot 1 and three others in slots 2 to 4. The queue of posted
// events is the main evidence: a test sets scores and date, calls a check, then reads Ends().
class Victory : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        CGXCountry::_pCountry[1] = player;
        for (int slot : {2, 3, 4}) {
            // The array is indexed by slot, so others[2] is country 2; entries 0 and 1 stay null.
            others[slot] = new CGXCountry(slot);
            CGXCountry::_pCountry[slot] = others[slot];
        }
        // The clock starts a century before the scenario's end, so an end of game asked for
        // without moving the date comes too early.
        gpTimer->SetDate(CDate(0, 0, 1600));
        gEnd = CDate(0, 0, 1700);
        gGameAssembly.EndDate = EndDate;
        // A standard game ends in the chosen year: the scenario's here.
        CGXGame::_nEndYear = 1700;
        gShown.clear();
        SetMessageBoxOpener(RecordBox);
    }
    // The hooks, game type, end year and country slots are globals that would carry over into the
    // next test, so they are put back here, and the base fixture is torn down last.
    void TearDown() override
    {
        SetMessageBoxOpener(nullptr);
        gFrontEnd.Deactivate();
        CFrontEndPageBase::Destroy();
        gGameAssembly.EndDate = nullptr;
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        // The loop takes each pointer by reference so that the array entry itself is nulled.
        // Deleting the null entries 0 and 1 does nothing.
        for (CGXCountry*& c : others) {
            delete c;
            c = nullptr;
        }
        CGXCountry::_pCountry[1] = nullptr;
        PlayerTest::TearDown();
    }
    // The winner each posted end-of-game event names, in order.
    static std::vector<int> Ends()
    {
        std::vector<int> winners;
        // Reading empties the queue, so a second call sees only what was posted since the first.
        // Events of other types are dropped without being reported.
        while (CGXEvent* e = gEventScheduler.Pop()) {
            // The two event types share one list, told apart by an offset of 1000. A kGameEnd
            // event for country 2 gives 2, while a winner event for -1 gives 999, written as 1000
            // - 1 in the tests.
            if (e->GetType() == kGameEnd)
                winners.push_back(static_cast<CGXCountryEvent*>(e)->GetData()->country);
            else if (e->GetType() == _CGXEVT_GAME_WINNER_)
                winners.push_back(1000 + static_cast<CGXWinnerEvent*>(e)->GetData()->country);
            // Popped events belong to the caller, so each is deleted here whatever its type.
            delete e;
        }
        return winners;
    }
    // The scores go in slot order: a to the player in slot 1, then b, c and d to slots 2, 3 and 4.
    void Points(float a, float b, float c, float d)
    {
        player->m_fVP = a;
        others[2]->m_fVP = b;
        others[3]->m_fVP = c;
        others[4]->m_fVP = d;
    }
    // Gives the country n province ids counted up from 100, replacing those it had. Two countries
    // may be given the same ids, as the deathmatch test does, because there only the number held
    // matters.
    static void Provinces(CGXCountry* c, int n)
    {
        c->m_ownedProvinces.RemoveAll();
        for (int i = 0; i < n; ++i)
            c->m_ownedProvinces.Append(100 + i);
    }

    CGXCountry* others[5] = {};
};

TEST_F(Victory, TheRaceIsWonAtTheGoalAndEqualsGoToTheLowerSlot)
{
    CGXGame::_nGameType = 1;
    CGXGame::_nVictoryPoints = 300;
    struct Case {
        const char* what;
        float a, b, c, d;
        std::vector<int> ends;
    } cases[] = {
        {"one below the goal", 299.9f, 10, 299, 0, {}},
        {"exactly the goal", 100, 300, 0, 0, {2}},
        {"a tie goes to the lower slot", 0, 0, 350, 350, {3}},
        {"the leader, not the first at the goal", 310, 0, 0, 400, {4}},
    };
    for (const Case& c : cases) {
        // CheckVpWinner posts nothing while this flag is set, so without the reset a row that
        // follows a won one would stay silent.
        player->winnerPosted = 0;
        Points(c.a, c.b, c.c, c.d);
        player->CheckVpWinner();
        EXPECT_EQ(Ends(), c.ends) << c.what;
    }
    // Announced once.
    player->CheckVpWinner();
    // The scores still stand at 310 and 400 against a goal of 300, so it is the flag left by the
    // last row that keeps this call quiet.
    EXPECT_TRUE(Ends().empty());
}

TEST_F(Victory, TheDeathmatchCountsProvincesAndOnlyTheHostDecides)
{
    CGXGame::_nGameType = 2;
    CGXGame::_nDMProvinces = 5;
    // One short of the goal of 5. Slots 3 and 4 both reach it, and the tie goes to slot 3 as it
    // does in the points race.
    Provinces(player, 4);
    Provinces(others[3], 5);
    Provinces(others[4], 5);
    player->CheckVpWinner();
    EXPECT_EQ(Ends(), std::vector<int>{3});

    // Cleared so that the silence expected below comes from being a client and not from the win
    // already announced.
    player->winnerPosted = 0;
    StartGame(/*client=*/true);
    player->CheckVpWinner();
    EXPECT_TRUE(Ends().empty()) << "a client leaves the race to the host";
}

TEST_F(Victory, AStandardGameHasNoRaceAndAMissionGameIsWonByItsPlayer)
{
    // Scores this high would win a points race, so an empty queue shows that game type 0 runs
    // none. They stay in place for the check under type 3 as well.
    Points(1000, 2000, 0, 0);
    player->CheckVpWinner();
    EXPECT_TRUE(Ends().empty());
    CGXGame::_nGameType = 3;
    player->CheckVpWinner();
    player->m_fMissionPercentage = 99.9f;
    player->CheckIfMissionDone();
    EXPECT_TRUE(Ends().empty());
    player->m_fMissionPercentage = 100.0f;
    player->CheckIfMissionDone();
    // The repeated call must add nothing: the list expected below holds country 1 once, not twice.
    player->CheckIfMissionDone();
    EXPECT_EQ(Ends(), std::vector<int>{1});
}

TEST_F(Victory, TheEndEventEndsWithoutAWinnerBeforeTheEndDateOrAfterASurrender)
{
    Points(10, 20, 0, 0);
    // The date is still 1600 and the end is 1700, so the event names nobody although country 2
    // leads by 20 to 10.
    player->PostWinner();
    EXPECT_EQ(Ends(), std::vector<int>{1000 - 1}) << "a local winner event of -1";
    gpTimer->SetDate(gEnd);
    // The end date has now come, but the surrender argument still yields -1. Neither of these two
    // calls uses up the single announcement, since the next one names country 2.
    player->PostWinner(true);
    EXPECT_EQ(Ends(), std::vector<int>{1000 - 1});
    player->PostWinner();
    EXPECT_EQ(Ends(), std::vector<int>{2}) << "the leader, to every machine";
    player->PostWinner();
    EXPECT_TRUE(Ends().empty()) << "announced already: no second end";
    player->winnerPosted = 0;
    StartGame(/*client=*/true);
    player->PostWinner();
    EXPECT_TRUE(Ends().empty()) << "a client waits for the host's winner";
}

// A standard game the player set to end before the scenario does ends on
// the scenario's day and month of that year, and there the leader is named:
// the game's end is not taken for one that has not yet come.
TEST_F(Victory, AStandardGameEndsInTheChosenYearWithItsLeaderNamed)
{
    // The day and month are not zero here, so the test can tell that they are kept while only the
    // year changes: 3, 0, 1700 becomes 3, 0, 1650.
    gEnd = CDate(3, 0, 1700);
    CGXGame::_nEndYear = 1650;
    EXPECT_EQ(CGXGame::GetGameEndDate(), CDate(3, 0, 1650));
    Points(10, 20, 0, 0);
    // The clock is set to the end date itself, which must already count as reached.
    gpTimer->SetDate(CDate(3, 0, 1650));
    player->PostWinner();
    EXPECT_EQ(Ends(), std::vector<int>{2}) << "the leader, to every machine";
    // Other games keep the scenario's end.
    player->winnerPosted = 0;
    CGXGame::_nGameType = 1;
    EXPECT_EQ(CGXGame::GetGameEndDate(), CDate(3, 0, 1700));
    player->PostWinner();
    EXPECT_EQ(Ends(), std::vector<int>{1000 - 1}) << "a supremacy game's end has not come";
}

TEST_F(Victory, TheGamesEndOpensTheWinnerLoserOrSurrenderPage)
{
    // The fraction tells truncation from rounding: the page must show 321, not 322.
    player->m_fVP = 321.7f;
    struct Case {
        const char* what;
        int type;
        int winner;
        int surrender;
        int page;
        std::string text;
    };
    // The expected text goes through the same formatter and string table as the game's, so the
    // test holds no wording of its own. It returns a std::string because the buffer is local.
    auto text = [](const char* key, int n, const char* result) {
        char t[1024];
        FormatLocalised(t, sizeof t, key, {n, TextStrings.GetString(result)});
        return std::string(t);
    };
    // Page 8 appears only when the winner is the player's slot, 1; another winner, no winner (-1)
    // and a surrender all give page 9. Surrender has a text of its own, without the score.
    const Case cases[] = {
        {"own country won", 0, 1, 0, 8, text("GAME_NORMAL", 321, "GAME_WON")},
        {"another won", 1, 2, 0, 9, text("GAME_NORMAL", 321, "GAME_LOST")},
        {"nobody won", 0, -1, 0, 9, text("GAME_NORMAL", 321, "GAME_LOST")},
        {"surrendered", 0, -1, 1, 9, TextStrings.GetString("GAME_SURRENDER")},
        {"own mission", 3, 1, 0, 8, text("GAME_MISSION", 7, "GAME_WON")},
        {"a mission lost", 3, 4, 0, 9, text("GAME_MISSION", 0, "GAME_LOST")},
    };
    for (const Case& c : cases) {
        CGXGame::_nGameType = c.type;
        player->ShowEndOfGame(c.winner, c.surrender != 0);
        ASSERT_NE(gFrontEnd.m_pCurrentPage, nullptr) << c.what;
        EXPECT_EQ(gFrontEnd.m_pCurrentPage->GetThis(), c.page) << c.what;
        // The cast proves the page's class before its text buffer is read, and the ASSERT stops
        // the test on a null result.
        auto* page = dynamic_cast<CFrontEndEndOfGame*>(gFrontEnd.m_pCurrentPage);
        ASSERT_NE(page, nullptr) << c.what;
        // The page's buffer holds kTextSize characters with the terminator, so a longer text is
        // expected cut to one less. A shorter one is compared whole.
        EXPECT_EQ(std::string(page->m_szText), c.text.substr(0, CFrontEndEndOfGame::kTextSize - 1)) << c.what;
        gFrontEnd.Deactivate();  // the game took the front end's place
    }
}

TEST_F(Victory, RanksRiseAndFallByBandsOfAHundred)
{
    // In the rows that speak, the rank number is the new score's hundred plus one: 501 gives 5 + 1
    // = 6, 480 gives 4 + 1 = 5, and -3 gives 0. Type 174 goes with a rise and 175 with a fall.
    // Crossing a hundred is not enough by itself: 150 to 260 and 590 to 605 stay silent.
    struct Case {
        float from, to;
        int type;  // 0: nothing
        const char* rank;
    } cases[] = {
        {95, 105, 174, "MESS_RANK2"}, {150, 260, 0, nullptr},       {590, 605, 0, nullptr},
        {105, 95, 175, "MESS_RANK1"}, {5, -3, 175, "MESS_RANK0"},   {-5, -20, 0, nullptr},
        {40, 40, 0, nullptr},         {499, 501, 174, "MESS_RANK6"}, {530, 480, 175, "MESS_RANK5"},
        {620, 580, 0, nullptr},
    };
    for (const Case& c : cases) {
        gShown.clear();
        // The reference score is written directly and marked as set, so each row starts from its
        // own value and not from where the last one ended.
        player->vpAtLastRankCheck = c.from;
        player->rankReferenceSet = 1;
        player->m_fVP = c.to;
        player->UpdateRank();
        // The reference moves to the new score even when nothing is announced.
        EXPECT_FLOAT_EQ(player->vpAtLastRankCheck, c.to);
        EXPECT_FLOAT_EQ(player->m_fVPAtLastRank, 0.0f) << "the record's reference is the world's";
        if (c.type == 0) {
            EXPECT_TRUE(gShown.empty()) << c.from << " to " << c.to;
            continue;
        }
        // An ASSERT, because the lines below read the first entry, which an empty list does not
        // have.
        ASSERT_EQ(gShown.size(), 1u) << c.from << " to " << c.to;
        EXPECT_EQ(gShown[0].type, c.type) << c.from << " to " << c.to;
        EXPECT_NE(gShown[0].text.find(TextStrings.GetString(c.rank)), std::string::npos)
            << c.from << " to " << c.to << ": " << gShown[0].text;
    }
}

TEST_F(Victory, TheShieldAndTheSmallFlagTakeTheCountrysPictures)
{
    player->SetShield();
    player->InitSmallFlag();
    // The shield is drawn on the victory points button, so that button's picture is the one to
    // check.
    CGXInterfaceBaseBtn* vp = player->buttonDB->buttons[BUTTON_VP];
    EXPECT_STREQ(vp->GetFileName(), CGXCountry::GetShieldName(1));
    EXPECT_EQ(vp->totalFrames, 4);
    EXPECT_STREQ(player->smallFlag->GetFileName(), CGXCountry::GetFlagName(1));
    // The next test relies on this length: 25 frames at 10 ticks each make the wave start over
    // after 250 ticks.
    EXPECT_EQ(player->smallFlag->totalFrames, 25);
}

// The status bar's flag waves, a frame every 10 ticks, and the war flag
// beside it waves in step; while the map's pictures are held still (the
// screen tests) both keep their frame.
TEST_F(Victory, TheSmallFlagWavesInStepWithTheWarFlag)
{
    struct Case {
        bool holdStill;
        int ticks;
        int frame;
    };
    // The flag is shared by all sprites, so its value is kept here and put back after the loop.
    const bool held = CSpriteWorld::holdStill;
    for (const Case c : {Case{false, 10, 1}, Case{false, 60, 6}, Case{false, 250, 0}, Case{false, 9, 0},
                         Case{true, 60, 0}}) {
        CSpriteWorld::holdStill = c.holdStill;
        // Starting the game puts the flag back on frame 0, so the ticks of one row do not add to
        // the next: 60 ticks give frame 6 and 9 ticks leave frame 0.
        player->GameStarted();
        ASSERT_EQ(player->smallFlag->currentFrame, 0);
        auto* tick = new CGXAnimTickEvent(_CGXEVT_TICK_ANIMATIONS_, ALLID);
        tick->GetData()->ticks = c.ticks;
        player->Update(tick);
        // Update does not take the event over; the test still owns it.
        delete tick;
        EXPECT_EQ(player->smallFlag->currentFrame, c.frame) << c.ticks << " ticks, held still " << c.holdStill;
        EXPECT_EQ(player->warFlag->currentFrame, c.frame) << c.ticks << " ticks, held still " << c.holdStill;
    }
    CSpriteWorld::holdStill = held;
}

TEST_F(Victory, AProvinceHeaderNamesItsTradingPostBeforeItsCity)
{
    CProvince& p = CGameMapProvince::Province[kOwn];
    EXPECT_STREQ(CGXPlayer::GetInfoText(p), "");
    CGXCity city;
    // The header shows whole people, cut and not rounded: 12345.6 is expected as 12345. The post's
    // level below is treated alike, 3.7 giving 3.
    city.SetPopulation(12345.6f);
    p.city = &city;
    char expected[256];
    FormatLocalised(expected, sizeof expected, "HEAD_CITY", {12345});
    EXPECT_STREQ(CGXPlayer::GetInfoText(p), expected);
    CGXTradingPost post;
    post.SetLevel(3.7f);
    // The city stays attached, so this checks which of the two wins when a province has both.
    p.tradingPost = &post;
    FormatLocalised(expected, sizeof expected, "HEAD_TP", {3});
    EXPECT_STREQ(CGXPlayer::GetInfoText(p), expected);
    // The city and the post are locals, while the province table outlives the test, so both
    // pointers are cleared before the objects go.
    p.tradingPost = nullptr;
    p.city = nullptr;
}

TEST_F(Victory, TheRelationsTextNamesBothSidesInOrderAndEndsAtAWholeLine)
{
    // A country has no relations with itself, so asking about the player gives an empty text.
    EXPECT_STREQ(player->GetAlliancesRollover(nullptr, player), "");
    CGXCountry* b = others[2];
    const char* na = static_cast<CGXObj*>(player)->GetName();
    const char* nb = static_cast<CGXObj*>(b)->GetName();
    // The two facts are set on opposite sides: country 2 refuses trade with the player, so its
    // name comes first in that line, while the value of -42 is the player's and names the player
    // first.
    b->m_pDiplomacy->GetRelation(1).refuseTrade = 1;
    player->m_pDiplomacy->GetRelation(2).SetValue(-42.0f);
    char trade[256], relation[256];
    FormatLocalised(trade, sizeof trade, "ALR_TRADE", {nb, na});
    FormatLocalised(relation, sizeof relation, "ALR_RELATION", {na, nb, " ", -42});
    EXPECT_EQ(std::string(player->GetAlliancesRollover(nullptr, b)), std::string(trade) + relation);

    // Enough causes for war to pass the 4096 characters: the text stops
    // before the first line that does not fit.
    for (int i = 0; i < 200; ++i)
        player->m_pDiplomacy->GetRelation(2).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, i % 12, 1601)));
    const std::string full = player->GetAlliancesRollover(nullptr, b);
    EXPECT_LT(full.size(), size_t{CGXPlayer::kAlliancesTextSize});
    // Ending within 200 characters of the limit shows that the text was filled up to the cut and
    // not given up early.
    EXPECT_GT(full.size(), size_t{CGXPlayer::kAlliancesTextSize} - 200);
    // Guards the back() call below, which is undefined on an empty string.
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.back(), '\n') << "a whole line last";
    EXPECT_EQ(full.find(relation), std::string::npos) << "the relation line comes after the cut";
}

TEST_F(Victory, AClientsEndOfGameEventIsItsOwnMissionOnly)
{
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // Player 1 plays country 2.
    CGXSenderGate::SetPlayerCountry([](int slot) { return slot == 1 ? 2 : 0; });
    // Builds an end-of-game event as a client would send it. The unique_ptr lives until the end of
    // the checking statement, so the raw pointer given to Check stays valid and the event is freed
    // afterwards.
    auto end = [](int winner) {
        auto e = std::make_unique<CGXCountryEvent>(kGameEnd, BASIC_CLIENT);
        e->GetData()->country = winner;
        e->GetData()->flag = 1;
        return e;
    };
    // The event names the sender's own country, so the refusal can only come from the game type;
    // the same event passes under type 3.
    CGXGame::_nGameType = 1;
    EXPECT_FALSE(CGXSenderGate::Check(end(2).get(), 1)) << "a race is the host's";
    CGXGame::_nGameType = 3;
    EXPECT_TRUE(CGXSenderGate::Check(end(2).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(end(3).get(), 1)) << "another country's mission";
    // A client may not end a mission game without a winner either.
    EXPECT_FALSE(CGXSenderGate::Check(end(-1).get(), 1));
    // The gate and the routing hook are global, so both are undone; otherwise later tests would
    // have their events checked against this test's player table.
    CGXSenderGate::Reset();
    RoutingHooks::SetSenderCheck(nullptr);
}

}  // namespace
