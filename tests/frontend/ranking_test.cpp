// The winner and loser pages and their ranking, headless over the build's
// data folder: countries are made with the victory points, provinces and
// mission percentages a test needs; the pages are reached as the player's
// end-of-game decision reaches them (Activate, SetText, Init).
#include "InterfaceFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FEEndGame.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndWinner.h"
#include "graphics/Video.h"
#include "interface/Bars.h"
#include "interface/Button.h"
#include "interface/MessageBoxes.h"
#include "interface/Slider.h"
#include "multiplayer/session/Network.h"
#include "nations/Country.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "world/BaseVp.h"

namespace {

using uitest::InterfaceTest;

class RankingTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        gFrontEnd = CNewFrontEnd();
        CGXGame::_nGameType = 0;
    }
    void TearDown() override
    {
        gFrontEnd = CNewFrontEnd();
        CloseAllMessageBoxWindows();
        CFrontEndPageBase::Destroy();
        for (int c : made) {
            delete CGXCountry::_pCountry[c];
            CGXCountry::_pCountry[c] = nullptr;
        }
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        delete gpNetwork;
        gpNetwork = nullptr;
        CGXGame::_nGameType = 0;
        InterfaceTest::TearDown();
    }

    // A real country in slot c with these points by source.
    CGXCountry* Country(int c, std::initializer_list<std::pair<int, float>> points = {})
    {
        if (!CGXCountry::_pCountry[c]) {
            CGXCountry::_pCountry[c] = new CGXCountry(c);
            made.push_back(c);
        }
        CGXCountry* country = CGXCountry::_pCountry[c];
        for (const auto& [source, value] : points)
            country->m_baseVP.values[source] = value;
        return country;
    }
    static std::vector<int> Ranked(const CFEEndGame& e, int rows = CFEEndGame::kRanked)
    {
        return std::vector<int>(e.m_RankedCountries, e.m_RankedCountries + rows);
    }
    static int Feed(CGXEvent* event)
    {
        const int r = gFrontEnd.Update(event);
        delete event;
        return r;
    }
    static int Tick() { return Feed(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID)); }
    static void Click(CFEEndGame& e, int x, int y)
    {
        Send(_CGXEVT_MOUSELBDOWN_, 0, x, y, [&](CGXEvent* ev) { return e.Update(ev); });
        Send(_CGXEVT_MOUSELBUP_, 0, x, y, [&](CGXEvent* ev) { return e.Update(ev); });
    }
    // The ranking's first entries, three countries in slot order X, Y, Z.
    static constexpr int X = 1, Y = 2, Z = 3;

    std::vector<int> made;
};

struct Rgb {
    int r, g, b;
};
Rgb Colour(uint16_t v) { return {(v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3}; }

TEST_F(RankingTest, EqualKeysMayEndInReverseSlotOrder)
{
    Country(X, {{BVP_ECO, 5}});
    Country(Y, {{BVP_PEACE, 2}, {BVP_BATTLE, 3}});
    Country(Z, {{BVP_MISS, 6}});
    CFEEndGame ranking(X);
    // Z first; Y and X tie at 5, and the exchange sort leaves Y before X.
    EXPECT_EQ(Ranked(ranking, 3), (std::vector<int>{Z, Y, X}));
    EXPECT_EQ(ranking.m_fRankedValues[0], 6.0f);
    EXPECT_EQ(ranking.m_fRankedValues[2], 5.0f);
    // Slots without a real country come after, with the lowest key.
    EXPECT_EQ(ranking.m_fRankedValues[3], CFEEndGame::kNoCountryKey);
    EXPECT_EQ(ranking.m_pShields[3], nullptr);
    // The player is among the seven: no eighth row.
    EXPECT_EQ(ranking.m_bPlayerAmongSeven, 1);
    EXPECT_EQ(ranking.m_pShields[7], nullptr);
    EXPECT_EQ(ranking.m_RankedCountries[7], 0);
}

TEST_F(RankingTest, APlayerBelowTheSevenGetsAnEighthRowWithItsOwnShieldAndKey)
{
    for (int c = 1; c <= 8; ++c)
        Country(c, {{BVP_ECO, 100.0f - 10 * c}});
    // The player's country flies an extension: its shield carries it, as
    // the shields of the seven above it would.
    const int player = 8;
    Country(player)->SetFlagNameExtension("_old");
    const std::string shield = CGXCountry::GetShieldName(player);
    ASSERT_NE(shield.find("_old"), std::string::npos);
    CFEEndGame ranking(player);
    EXPECT_EQ(Ranked(ranking), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ranking.m_bPlayerAmongSeven, 0);
    EXPECT_EQ(ranking.m_RankedCountries[7], player);
    EXPECT_EQ(ranking.m_fRankedValues[7], 20.0f);
    ASSERT_NE(ranking.m_pShields[7], nullptr);
    EXPECT_EQ(ranking.m_pShields[7]->GetPosition().x, 54);
    EXPECT_EQ(ranking.m_pShields[7]->GetPosition().y, 499);
    EXPECT_EQ(ranking.m_pShields[0]->GetPosition().y, 79);
    EXPECT_STREQ(ranking.m_pShields[7]->GetFileName(), shield.c_str());
}

TEST_F(RankingTest, DeathmatchAndMissionGamesRankTheirOwnWayWithoutCategoryButtons)
{
    struct Case {
        const char* what;
        int gameType;
        std::vector<int> order;
        const char* label;
    } cases[] = {
        {"deathmatch: provinces owned", 2, {Y, Z, X}, "VP_DEATHMATCH"},
        {"mission game: mission percentage", 3, {Z, X, Y}, "VP_MISSION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXGame::_nGameType = c.gameType;
        // Victory points would rank X first.
        Country(X, {{BVP_ECO, 50}})->m_fMissionPercentage = 40.9f;
        Country(Y, {{BVP_ECO, 20}})->m_fMissionPercentage = 10.0f;
        Country(Z, {{BVP_ECO, 10}})->m_fMissionPercentage = 75.0f;
        CGXCountry::_pCountry[X]->m_ownedProvinces.RemoveAll();
        CGXCountry::_pCountry[Y]->m_ownedProvinces.RemoveAll();
        CGXCountry::_pCountry[Z]->m_ownedProvinces.RemoveAll();
        for (int p : {10, 11, 12})
            CGXCountry::_pCountry[Y]->m_ownedProvinces.Append(p);
        for (int p : {20, 21})
            CGXCountry::_pCountry[Z]->m_ownedProvinces.Append(p);
        CGXCountry::_pCountry[X]->m_ownedProvinces.Append(30);
        CFEEndGame ranking(X);
        EXPECT_EQ(ranking.m_pCategoryButtons, nullptr);
        EXPECT_EQ(Ranked(ranking, 3), c.order);
        EXPECT_EQ(ranking.m_nColumns, 1);
        EXPECT_STREQ(ranking.m_szColumnLabels[0], TextStrings.GetString(c.label));
        // The mission percentage counts truncated.
        if (c.gameType == 3)
            EXPECT_EQ(ranking.m_fRankedValues[1], 40.0f);
        // The two divider lines stand where the buttons would.
        CVideo::pBackBuffer->Fill16Bit(0);
        ranking.Draw(CGXDrawType(0));
        const Rgb upper = Colour(Pixel(400, 55)), lower = Colour(Pixel(400, 56));
        EXPECT_NEAR(upper.r, 110, 8);
        EXPECT_NEAR(lower.r, 188, 8);
        EXPECT_NEAR(lower.b, 92, 8);
    }
}

TEST_F(RankingTest, TheCategoryButtonsRankAgainByTheirSources)
{
    Country(X, {{BVP_PEACE, 1}, {BVP_BATTLE, 2}, {BVP_DIP, 9}});
    Country(Y, {{BVP_PEACE, 4}, {BVP_BATTLE, 4}, {BVP_ECO, 1}});
    Country(Z, {{BVP_ECO, 3}, {BVP_DISC, 3}, {BVP_EST, 3}});
    CFEEndGame ranking(X);
    ASSERT_NE(ranking.m_pCategoryButtons, nullptr);
    EXPECT_EQ(ranking.m_pCategoryButtons->GetSize(), 5);
    EXPECT_EQ(ranking.m_nCategory, CFEEndGame::kTotal);
    EXPECT_EQ(ranking.m_pCategoryButtons->selected, CFEEndGame::kTotal);
    EXPECT_EQ(Ranked(ranking, 3), (std::vector<int>{X, Y, Z}));  // totals 12, 9, 9

    struct Case {
        const char* what;
        int x;
        int category;
        std::vector<int> order;
        int columns;
    } cases[] = {
        {"military: peace and battles", 256, CFEEndGame::kMilitary, {Y, X, Z}, 2},
        {"resources: economy, discoveries, establishment", 352, CFEEndGame::kResources, {Z, Y, X}, 3},
        {"diplomacy", 448, CFEEndGame::kDiplomacy, {X, Y, Z}, 1},
        {"total again", 640, CFEEndGame::kTotal, {X, Y, Z}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(ranking, c.x + 20, 33 + 10);
        EXPECT_EQ(ranking.m_nCategory, c.category);
        EXPECT_EQ(Ranked(ranking, 3), c.order);
        EXPECT_EQ(ranking.m_nColumns, c.columns);
    }
    // The military columns hold each source on its own.
    Click(ranking, 256 + 20, 43);
    EXPECT_EQ(ranking.m_fColumnValues[0][Y], 4.0f);
    EXPECT_EQ(ranking.m_fColumnValues[1][X], 2.0f);
    EXPECT_STREQ(ranking.m_szColumnLabels[1], TextStrings.GetString("VP_BATTLE"));
}

TEST_F(RankingTest, BarsRunFromEmptyForANegativeValueToFullForTheLargest)
{
    Country(X, {{BVP_ECO, 200}});
    Country(Y, {{BVP_ECO, 100}});
    Country(Z, {{BVP_ECO, -50}});
    CFEEndGame ranking(X);
    ASSERT_EQ(Ranked(ranking, 3), (std::vector<int>{X, Y, Z}));
    CVideo::pBackBuffer->Fill16Bit(CVideo::TrueToHigh(128, 128, 128));
    ranking.Draw(CGXDrawType(0));
    // One column of 346 from x = 284; row r's bar at y = 94 + 60 r. The
    // fill ramps up to its green towards the filled end.
    auto filled = [](int x, int row) { return Colour(Pixel(x, 94 + 60 * row + 5)).g > 70; };
    EXPECT_TRUE(filled(284 + 330, 0));   // 200 of 200: full
    EXPECT_TRUE(filled(284 + 160, 1));   // 100 of 200: half
    EXPECT_FALSE(filled(284 + 200, 1));
    EXPECT_FALSE(filled(284 + 100, 2));  // a negative value: empty
    EXPECT_FALSE(filled(284 + 330, 2));
}

TEST_F(RankingTest, PointsBeyondTheIntegersAreShownAtTheirEnds)
{
    // A saved game can carry any number: the ranking draws without
    // converting a value out of range.
    Country(X, {{BVP_ECO, 3e30f}});
    Country(Y, {{BVP_ECO, -3e30f}});
    Country(Z, {{BVP_ECO, 1}});
    CFEEndGame ranking(Y);
    // Y falls below even the empty slots: the player's own eighth row.
    EXPECT_EQ(Ranked(ranking, 2), (std::vector<int>{X, Z}));
    EXPECT_EQ(ranking.m_RankedCountries[7], Y);
    ranking.Draw(CGXDrawType(0));
    ASSERT_NE(ranking.m_pScoreBar, nullptr);
    EXPECT_EQ(ranking.m_pScoreBar->enable, 2147483647u);  // the largest column value
    EXPECT_EQ(ranking.m_pScoreBar->percent, 0);            // the last bar drawn: Y's
}

TEST_F(RankingTest, ControllersAreThePlayersTheSessionNamedBeforeTheRankingClosedIt)
{
    Country(X, {{BVP_ECO, 3}});
    Country(Y, {{BVP_ECO, 2}});
    Country(Z, {{BVP_ECO, 1}});
    gpSettings->SetPlayerName("Bert");
    gpNetwork = new CNetwork;
    CNetwork::pDP = new CDirectPlay;
    CDirectPlay& dp = *CNetwork::pDP;
    dp.m_bConnected = 1;
    dp.m_nPlayers = 2;
    dp.m_nLocalSlot = 1;
    const char* names[] = {"Anna", "Bert"};
    const int countries[] = {X, Y};
    for (int i = 0; i < 2; ++i) {
        dp.m_Players[i].inUse = 1;
        dp.m_Players[i].country = countries[i];
        dp.m_Players[i].name.lpszShortNameA = new char[8];
        std::strcpy(dp.m_Players[i].name.lpszShortNameA, names[i]);
    }
    CFEEndGame ranking(Y);
    EXPECT_EQ(dp.m_bConnected, 0);  // the ranking closed the session
    EXPECT_STREQ(ranking.ControllerOf(X), "Anna");
    EXPECT_STREQ(ranking.ControllerOf(Y), "Bert");
    EXPECT_STREQ(ranking.ControllerOf(Z), TextStrings.GetString("AICONTROLL"));
    // Asked again after the session closed, the names stay.
    ranking.RankCountries();
    EXPECT_STREQ(ranking.ControllerOf(X), "Anna");
}

TEST_F(RankingTest, AloneThePlayersCountryIsThePlayersAndEveryOtherTheComputers)
{
    Country(X, {{BVP_ECO, 3}});
    Country(Y, {{BVP_ECO, 2}});
    gpSettings->SetPlayerName("Carla");
    CFEEndGame ranking(Y);
    EXPECT_STREQ(ranking.ControllerOf(Y), "Carla");
    EXPECT_STREQ(ranking.ControllerOf(X), TextStrings.GetString("AICONTROLL"));
}

TEST_F(RankingTest, TheWinnerAndLoserPagesShowTheRankingAndLeadToTheMainMenu)
{
    struct Case {
        int page;
        bool withSession;
    } cases[] = {{8, true}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Country(X, {{BVP_ECO, 3}});
        if (c.withSession) {
            gpNetwork = new CNetwork;
            CNetwork::pDP = new CDirectPlay;
            CNetwork::pDP->m_bConnected = 1;
        }
        gFrontEnd.Activate(c.page);
        auto* page = dynamic_cast<CFrontEndEndOfGame*>(gFrontEnd.m_pCurrentPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetThis(), c.page);
        const std::string longText(300, 'w');
        page->SetText(longText.c_str());
        EXPECT_EQ(std::strlen(page->m_szText), 255u);
        page->SetText("The game has come to its end. Your country has won.");
        page->Init(X);
        ASSERT_NE(page->m_pEndGame, nullptr);
        // The OK button is off screen until the first event.
        EXPECT_EQ(page->m_pOkButton->GetPosition().x, -100);
        EXPECT_EQ(Tick(), 3);
        EXPECT_EQ(page->m_pOkButton->GetPosition().x, 308);
        EXPECT_EQ(page->m_pOkButton->GetPosition().y, 561);
        // The result text stands centred above the ranking.
        CVideo::pBackBuffer->Fill16Bit(0);
        gFrontEnd.Draw(CGXDrawType(0));
        int white = 0, whiteLeft = 0;
        for (int y = 12; y < 30; ++y)
            for (int x = 0; x < 800; ++x)
                if (Pixel(x, y) == 0xFFFF)
                    ++(x < 400 ? whiteLeft : white);
        EXPECT_GT(white, 20);
        EXPECT_GT(whiteLeft, 20);
        for (int i = 1; i < CFrontEndPageBase::kInputDelay; ++i)
            ASSERT_EQ(Tick(), 3);
        // Return presses OK: the session is closed and the main menu shows.
        if (CNetwork::pDP)
            CNetwork::pDP->m_bConnected = 1;
        EXPECT_EQ(Feed(Event(_CGXEVT_KEYUP_, 13)), 3);
        ASSERT_NE(gFrontEnd.m_pCurrentPage, nullptr);
        EXPECT_EQ(gFrontEnd.m_pCurrentPage->GetThis(), 0);
        EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
        if (CNetwork::pDP)
            EXPECT_EQ(CNetwork::pDP->m_bConnected, 0);
        gFrontEnd = CNewFrontEnd();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        delete gpNetwork;
        gpNetwork = nullptr;
    }
}

}  // namespace
