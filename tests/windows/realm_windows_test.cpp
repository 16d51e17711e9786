// The realm windows besides the treasury on the player's headless screen:
// the finances' sums and colours, the domestic policy's buttons and
// requests, the country window's browsing, rank and lines, the religion
// window's rows and tolerances, the vassal rows, the colonist and
// missionary figures, the mission deadlines and replacement draws, the
// centre of trade's shields, province list and map-mode stack, and the
// resource window's words and leading producer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "nations/CountryCreationInfo.h"
#include "nations/DomesticPolicy.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "windows/CoTWindow.h"
#include "windows/ColonistWindow.h"
#include "windows/CountryWindow.h"
#include "windows/DomesticWindow.h"
#include "windows/FinancialWindow.h"
#include "windows/MissionWindow.h"
#include "windows/MissionaryWindow.h"
#include "windows/RealmWindows.h"
#include "windows/ReligionWindow.h"
#include "windows/ResourceWindow.h"
#include "windows/VassalWindow.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/City.h"
#include "world/Global.h"
#include "world/Goods.h"
#include "world/Ledger.h"
#include "world/Religion.h"

namespace playertest {
namespace {

// Event log shared by the realm tests. The installed hook, CatchType or BookMerchantSends, appends
// the type of an event when it is processed, and Count searches the list. The static vector lives
// as long as the process, so SetUp has to empty it or one test's requests would be counted in the
// next.
std::vector<int>& Types()
{
    static std::vector<int> types;
    return types;
}
// The process hook for tests that only need to know what was asked. It notes the type and changes
// nothing in the country, unlike BookMerchantSends, so a policy or tolerance request can be
// counted while the value it is about stays as it was.
int CatchType(CGXEvent* e)
{
    Types().push_back(static_cast<int>(e->GetType()));
    return 0;
}
// Runs the scheduler before counting, so that events still queued reach the hook and the log. The
// log is not emptied here: the result is the total since SetUp, and a second call in one test
// includes what the first one saw.
int Count(int type)
{
    gEventScheduler.ProcessAll();
    int n = 0;
    for (int t : Types())
        n += t == type ? 1 : 0;
    return n;
}

// Fixture for the realm windows. A test installs the real window of the state it needs, fills the
// player's data directly, opens the window with SwitchState and then feeds it events through
// Update.
class RealmTest : public PlayerTest {
protected:
    // The base class comes first because it makes the player used below. The hook goes in after
    // the log is cleared, so the log starts with this test's own events.
    void SetUp() override
    {
        PlayerTest::SetUp();
        Types().clear();
        SessionHooks::SetProcessHook(&CatchType);
        // Code that looks a country up by its id must find the player too. The slot is only
        // borrowed, so TearDown sets it back to null without deleting the player.
        CGXCountry::_pCountry[player->GetCountryID()] = player;
        // Day 0, month 0, year 1500. The waiting times below are counted from this date.
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    // Undoes SetUp in reverse: the hook and the table entries go while the player still exists to
    // give its id, and the base class comes last.
    void TearDown() override
    {
        SessionHooks::SetProcessHook(nullptr);
        CGXCountry::_pCountry[player->GetCountryID()] = nullptr;
        // Only countries made by Country() are deleted here. Their slots are set to null because
        // the table is static and would otherwise carry dangling pointers into the next test.
        for (int id : extraCountries) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
        PlayerTest::TearDown();
    }
    // Puts the real window of a state in place of the logging one.
    template <class W>
    W* Install(int state)
    {
        // W has to be the class MakeRealmWindow builds for this state, since the static_cast below
        // does not check it. The player's slot then holds the new window in place of the deleted
        // one.
        delete player->informationWindows[state];
        auto* w = static_cast<W*>(MakeRealmWindow(player, static_cast<CGXPlayerState>(state)));
        player->informationWindows[state] = w;
        // The fixture's own pointer for this state must not go on naming the window deleted above.
        windows[state] = nullptr;
        return w;
    }
    // Returns the country in the slot and makes it on first use. An id is noted for deletion only
    // when the country was made here, so repeated calls do not list it twice and the player's own
    // id gives back the player unlisted.
    CGXCountry* Country(int id)
    {
        if (!CGXCountry::_pCountry[id]) {
            CGXCountry::_pCountry[id] = new CGXCountry(id);
            extraCountries.push_back(id);
        }
        return CGXCountry::_pCountry[id];
    }
    // Hands one event straight to the given window and returns the window's answer. Key and mouse
    // position default to 0, which is enough for a timer tick.
    int Update(CInformationWindow* w, int type, int key = 0, int x = 0, int y = 0)
    {
        return Send(type, key, x, y, [&](CGXEvent* e) { return w->Update(e); });
    }
    // Ids of the countries this fixture owns; TearDown deletes exactly these.
    std::vector<int> extraCountries;
};

// ---------------------------------------------------------------- finances

TEST_F(RealmTest, TheFinancesSumTheLedgerAndColourTheTotals)
{
    auto* w = Install<CFinancialWindow>(STATE_FINANCIAL);
    CLedger& book = *player->m_pLedger;
    book.lastMonthIncome[0] = 10;   // tax
    book.lastMonthIncome[5] = 2;    // vassals
    book.lastMonthIncome[1] = 4;    // trade
    book.lastMonthIncome[4] = 1;    // gold
    book.lastMonthIncome[7] = 500;  // a gift: not in the report
    // The estimate of 20 differs on purpose from the ledger's 17, so a total taken from the wrong
    // source would show in the values below.
    player->m_fEstimation = 20;
    for (float& s : player->m_afInvestment)
        s = 0;
    // With the other shares at 0 and the treasury's at 1, nothing is invested. That is why the
    // line at 257 shows no spending.
    player->m_afInvestment[CGXCountry::kShareTreasury] = 1.0f;
    player->m_fInflation = 0.025f;
    // Finds a report line by its y position. It calls Report() afresh each time, so a ledger
    // change further down is seen by the next call. A missing line fails the test and yields an
    // empty line instead of reading past the end.
    auto line = [&](int y) {
        for (const CFinancialWindow::Line& l : w->Report())
            if (l.y == y)
                return l;
        ADD_FAILURE() << "no line at " << y;
        return CFinancialWindow::Line{};
    };
    // Tax 10 and vassals 2 make 12. Trade 4 and gold 1 bring the total at 88 to 17, and the gift
    // of 500 stays out of both.
    EXPECT_STREQ(line(32).value, "12.0");
    EXPECT_STREQ(line(88).value, "17.0");
    EXPECT_EQ(line(88).valueColour, CFinancialWindow::kGreen);
    EXPECT_STREQ(line(154).value, "-0.0") << "no expenses at all";
    EXPECT_EQ(line(154).valueColour, CFinancialWindow::kGold);
    EXPECT_STREQ(line(257).value, "-0.0") << "the whole income stays in the treasury";
    EXPECT_EQ(line(257).valueColour, CFinancialWindow::kGold);
    EXPECT_STREQ(line(187).value, "0.0");
    // The balance is income less expenses: 17 - 0 = 17, shown in green as a gain.
    EXPECT_STREQ(line(281).value, "17.0");
    EXPECT_EQ(line(281).valueColour, CFinancialWindow::kGreen);
    // The fraction 0.025 is shown as a percentage with one decimal. The doubled backslash means
    // the text itself holds a backslash before the percent sign.
    EXPECT_STREQ(line(305).value, "2.5\\%");

    // Interest of 17 against an income of 17 gives 17 - 17 = 0. The expenses turn from gold to red
    // because they are no longer zero, and the balance turns red because green needs more than 0.
    book.lastMonthExpense[14] = 17;  // interest: the balance is exactly 0
    EXPECT_EQ(line(154).valueColour, CFinancialWindow::kRed);
    EXPECT_STREQ(line(281).value, "0.0");
    EXPECT_EQ(line(281).valueColour, CFinancialWindow::kRed) << "0 is no gain";
}

TEST_F(RealmTest, TheFinancesCloseOnEscape)
{
    auto* w = Install<CFinancialWindow>(STATE_FINANCIAL);
    player->SwitchState(STATE_FINANCIAL);
    // Key 14 is the Escape of these tests; it is the release of the key that closes the window.
    Update(w, _CGXEVT_KEYUP_, 14);
    EXPECT_EQ(player->currentState, STATE_NONE);
}

// ---------------------------------------------------------------- domestic

TEST_F(RealmTest, DomesticButtonsFollowTheEndsAndTheWait)
{
    auto* w = Install<CDomesticWindow>(STATE_DOMESTIC);
    CGXDomesticPolicy& policy = *player->m_pPolicy;
    policy.nextBoost = CDate(0, 0, 1000);  // long ago: a change is allowed
    // One row at the lower end, one at the upper end and one between them, so each of the three
    // button states appears once.
    policy.SetPolicy(0, 0);
    policy.SetPolicy(1, 10);
    policy.SetPolicy(2, 5);
    player->SwitchState(STATE_DOMESTIC);
    // The tick brings the buttons' disabled flags in line with the policy values and the date, so
    // it has to come before the checks.
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_TRUE(w->minus[0]->disabled && !w->plus[0]->disabled) << "at 0";
    EXPECT_TRUE(!w->minus[1]->disabled && w->plus[1]->disabled) << "at 10";
    EXPECT_TRUE(!w->minus[2]->disabled && !w->plus[2]->disabled);
    EXPECT_TRUE(w->sliders[2]->knob->IsLocked()) << "the knobs only show the values";

    // A click asks for one step and nothing else changes here.
    const CPoint plus = w->plus[2]->GetPosition();
    // A click is a press and a release at the same place. One pixel inside the button's corner is
    // enough to hit it.
    Update(w, _CGXEVT_MOUSELBDOWN_, 0, plus.x + 1, plus.y + 1);
    Update(w, _CGXEVT_MOUSELBUP_, 0, plus.x + 1, plus.y + 1);
    EXPECT_EQ(Count(_CGXEVT_REQ_CHANGE_POLICY_), 1);
    // The window only sends the request. The value stays 5 because nothing in this test carries
    // the request out.
    EXPECT_EQ(policy.GetPolicy(2), 5);

    // Ten years of waiting after a change: every button off, and the
    // rollover names the date.
    policy.nextBoost = CGXGame::GetCurrentDate();
    // The next boost now lies a year ahead of the current date, so the wait is on and no row may
    // offer a step, whatever its value.
    policy.nextBoost.AddYears(1);
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    for (int r = 0; r < CDomesticWindow::kRows; ++r)
        EXPECT_TRUE(w->minus[r]->disabled && w->plus[r]->disabled) << r;
    const std::string delay = w->GetInstantRollover(plus.x + 1, plus.y + 1);
    char date[128];
    CDate from = policy.nextBoost;
    // The rollover names the date nine years after nextBoost: with today in 1500, nextBoost is in
    // 1501 and the date shown is in 1510, ten years from the change.
    from.AddYears(9);
    // The expected date goes through the same formatter the game uses for its language, so the
    // test does not depend on how a date is written.
    ConvertToLocaleTime(date, sizeof date, from);
    EXPECT_NE(delay.find(date), std::string::npos) << delay;
}

TEST_F(RealmTest, TheDomesticRolloverShowsTheNextStepAndRestoresTheValue)
{
    auto* w = Install<CDomesticWindow>(STATE_DOMESTIC);
    CGXDomesticPolicy& policy = *player->m_pPolicy;
    policy.nextBoost = CDate(0, 0, 1000);
    policy.SetPolicy(3, 4);
    player->SwitchState(STATE_DOMESTIC);
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    const CPoint plus = w->plus[3]->GetPosition();
    const std::string text = w->GetInstantRollover(plus.x + 1, plus.y + 1);
    // GetPolicyEffectsDesc describes the value the policy holds now. To get the text for the step
    // from 4 to 5, the value is set to 5 for the one call and put back afterwards.
    policy.SetPolicy(3, 5);
    const std::string effects = policy.GetPolicyEffectsDesc(3);
    policy.SetPolicy(3, 4);
    EXPECT_NE(text.find(effects), std::string::npos);
    EXPECT_EQ(policy.GetPolicy(3), 4);
    // RowAt takes a screen y, so the offsets are added to the window's top. Offset 1 already
    // belongs to row 0, 52 to row 1, and 304 lies below the last row and gives -1.
    const int top = w->GetPosition().y;
    EXPECT_EQ(w->RowAt(top + 1), 0) << "the gap above the first slider";
    EXPECT_EQ(w->RowAt(top + 52), 1);
    EXPECT_EQ(w->RowAt(top + 304), -1);
    // Above the window there is no row and so no text: the answer is null, not an empty string.
    EXPECT_EQ(w->GetInstantRollover(10, top - 1), nullptr);
}

// ---------------------------------------------------------------- country

TEST_F(RealmTest, TheCountryWindowBrowsesKnownCountriesAndWraps)
{
    auto* w = Install<CCountryWindow>(STATE_COUNTRY);
    // A country can be browsed to when its capital's province is discovered by the player. The
    // player's own capital gets the same treatment so that browsing can come back round to it.
    CGameMapProvince::Province[kOwn].SetDiscovered(player->GetCountryID());
    player->m_nCapital = kOwn;
    const struct {
        int id, capital;
        bool discovered;
    } others[] = {{339, 30, true}, {5, 31, true}, {6, 32, false}, {200, 33, true}};
    // Countries 5 and 200 end up with known capitals and 6 with an unknown one. No country is made
    // for 339, so that slot stays empty.
    for (const auto& o : others) {
        CGXCountry* c = o.id == 339 ? nullptr : Country(o.id);
        if (c) {
            c->m_nCapital = o.capital;
            if (o.discovered)
                CGameMapProvince::Province[o.capital].SetDiscovered(player->GetCountryID());
        }
    }
    player->SwitchState(STATE_COUNTRY);
    EXPECT_EQ(w->country, player);
    w->NextCountry(+1);
    EXPECT_EQ(w->country, CGXCountry::_pCountry[5]);
    w->NextCountry(+1);
    EXPECT_EQ(w->country, CGXCountry::_pCountry[200]) << "6's capital is unknown";
    w->NextCountry(+1);
    EXPECT_EQ(w->country, player) << "past 339 on from 1";
    // Going down from the player meets no other known country before the ids wrap round. The
    // search then passes the empty slots from 339 down until it reaches 200.
    w->NextCountry(-1);
    EXPECT_EQ(w->country, CGXCountry::_pCountry[200]) << "below 1 on from 339";
    // Opening again shows the own country.
    player->SwitchState(STATE_NONE);
    player->SwitchState(STATE_COUNTRY);
    EXPECT_EQ(w->country, player);
    // A foreign country: the realm buttons are off.
    w->SetCountry(CGXCountry::_pCountry[5]);
    // The disabled flags are refreshed on the tick, so SetCountry alone is not enough before
    // reading them.
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(w->religionButton->disabled, 1);
    EXPECT_EQ(w->domesticButton->disabled, 1);
    EXPECT_EQ(w->vassalButton->disabled, 1);
}

TEST_F(RealmTest, NextCountryWithoutAnotherKnownCountryStays)
{
    auto* w = Install<CCountryWindow>(STATE_COUNTRY);
    // Neither country qualifies: the player has no capital and 7's province 40 is not discovered.
    // The search must still end after going round once and keep the country it started from.
    player->m_nCapital = 0;
    Country(7)->m_nCapital = 40;
    player->SwitchState(STATE_COUNTRY);
    w->NextCountry(+1);
    EXPECT_EQ(w->country, player);
}

TEST_F(RealmTest, TheRankCountsCountriesAheadByTheGameType)
{
    auto* w = Install<CCountryWindow>(STATE_COUNTRY);
    // The game type is a static shared with other tests, so it is put back at the end. The EXPECT
    // checks in between do not leave the test, so a failed one does not skip that step.
    const int saved = CGXGame::_nGameType;
    player->m_nProvincesGained = 3;
    player->m_fMissionPercentage = 20;
    CGXCountry* equal = Country(5);
    equal->m_nProvincesGained = 3;
    equal->m_fMissionPercentage = 30;
    CGXCountry* both = Country(6);
    both->m_nProvincesGained = 4;
    both->m_fMissionPercentage = 25;
    player->SwitchState(STATE_COUNTRY);
    CGXGame::_nGameType = 2;
    // The player has 3 provinces and 20 percent. Country 5 leads only on missions (30) and adds 1,
    // country 6 leads on provinces (4) and missions (25) and adds 2, so the rank is 1 + 1 + 2 = 4.
    EXPECT_EQ(w->Rank(), 1 + 1 + 2) << "ahead on missions once, on both twice";
    CGXGame::_nGameType = 3;
    // Here each country counts at most once: both are ahead on missions, 30 and 25 against 20,
    // which gives 1 + 2 = 3.
    EXPECT_EQ(w->Rank(), 3);
    CGXGame::_nGameType = 0;
    // Game type 0 compares m_fVP. Country 6 has the same 10 as the player, and only a strictly
    // greater value pushes the rank down.
    player->m_fVP = 10;
    both->m_fVP = 10;
    EXPECT_EQ(w->Rank(), 1) << "equal values never count";
    CGXGame::_nGameType = saved;

    char text[16];
    // Zero is written with a plus sign, so the text has a sign even when stability is neutral.
    CCountryWindow::StabilityText(text, sizeof text, 0);
    EXPECT_STREQ(text, "+0");
    CCountryWindow::StabilityText(text, sizeof text, -2);
    EXPECT_STREQ(text, "-2");
    EXPECT_STREQ(w->MonarchLine(), player->GetMonarchName()) << "no minister";
    // The text with its closing zero has to fit the window's own monarchLine buffer, hence less
    // than and not equal to its size.
    EXPECT_LT(std::strlen(w->MonarchLine()), sizeof w->monarchLine);
}

// ---------------------------------------------------------------- religion

TEST_F(RealmTest, ReligionRowsFollowTheGroupOfTheStateReligion)
{
    // The state religion comes first, followed by one row for each religion or group the player
    // can set apart. Which rows follow depends on the group: state religion 3 gets 0, 1, 4 and 5,
    // while 9 gets 3, 5, 8 and 10.
    EXPECT_EQ(CReligionWindow::RowsFor(3), (std::vector<int>{3, 0, 1, 4, 5}));
    EXPECT_EQ(CReligionWindow::RowsFor(9), (std::vector<int>{9, 3, 5, 8, 10}));
    EXPECT_EQ(CReligionWindow::RowsFor(5), (std::vector<int>{5, 0, 3, 4, 6}));
    // A row that stands for a whole foreign group carries the group's name: 5 seen from 3 reads
    // MOSLEM. Seen from 5 itself the same row carries the religion's own name.
    EXPECT_STREQ(CReligionWindow::RowLabel(3, 5), TextStrings.GetString("MOSLEM"));
    EXPECT_STREQ(CReligionWindow::RowLabel(9, 3), TextStrings.GetString("CHRISTIAN"));
    EXPECT_STREQ(CReligionWindow::RowLabel(7, 3), CGXReligion::GetName(3));
    EXPECT_STREQ(CReligionWindow::RowLabel(5, 5), CGXReligion::GetName(5));

    // Religions without a row of their own take the tolerance of the row that leads them. Under
    // state religion 9, for example, 0, 1 and 4 all take the value of 3.
    const struct {
        int state;
        int follower, leader;
    } rows[] = {{9, 0, 3}, {9, 1, 3}, {9, 4, 3}, {9, 6, 5}, {5, 1, 0}, {5, 8, 7}, {3, 6, 5}, {3, 10, 7}};
    for (const auto& r : rows) {
        // All values but the leader's are 0, so a 4 at the follower can only have been copied by
        // Follow.
        float t[CReligionWindow::kReligions] = {};
        t[r.leader] = 4;
        CReligionWindow::Follow(r.state, t);
        EXPECT_EQ(t[r.follower], 4) << r.state << " " << r.follower;
    }
}

TEST_F(RealmTest, ToleranceChangesOfLessThanAStepAreNotSentAndEscapeRestoresTheMap)
{
    auto* w = Install<CReligionWindow>(STATE_RELIGION);
    player->m_religion.religion = static_cast<GXReligionType>(3);
    CGameMapBase::MapMode.mode = 1;
    const int depth = player->mapModes.GetSize();
    player->SwitchState(STATE_RELIGION);
    // Opening the window switches the map to mode 7. The mode and stack depth noted before are
    // what closing has to bring back.
    EXPECT_EQ(CGameMapBase::MapMode.mode, 7);
    // A move of 0.4 is less than one whole step, so closing the window sends no request.
    w->SliderOf(0)->value += 0.4f;
    player->SwitchState(STATE_NONE);
    EXPECT_EQ(Count(_CGXEVT_REQ_CHANGE_TOLERANCE_), 0);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 1);
    EXPECT_EQ(static_cast<int>(player->mapModes.GetSize()), depth);

    player->SwitchState(STATE_RELIGION);
    w->SliderOf(0)->value += 2.0f;
    Update(w, _CGXEVT_KEYUP_, 14);
    EXPECT_EQ(player->currentState, STATE_NONE);
    // Count adds up over the whole test. The 1 therefore covers both openings: none from the move
    // of 0.4 and one from the move of 2.
    EXPECT_EQ(Count(_CGXEVT_REQ_CHANGE_TOLERANCE_), 1);
}

TEST_F(RealmTest, TheDefenderNeedsAThousandDucats)
{
    auto* w = Install<CReligionWindow>(STATE_RELIGION);
    player->m_religion.religion = static_cast<GXReligionType>(3);
    // One ducat short of the thousand that the defender's title costs.
    player->m_fTreasury = 999;
    player->SwitchState(STATE_RELIGION);
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(w->defenderButton->disabled, 1);
    EXPECT_EQ(w->convertButton->disabled, 1) << "the selection is the state religion";
}

// ---------------------------------------------------------------- vassals

TEST_F(RealmTest, AVassalRowNamesThePlayersProvincesJoinedByAnd)
{
    const int dead = 60;
    CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[dead];
    // The creation info belongs to the global tables and outlives this test, so the list is
    // emptied before use and again at the end.
    info.minimum.RemoveAll();
    // Three provinces, of which the foreign one in the middle is not the player's. The row must
    // name only the player's, so the joining word stands directly between the first and the last.
    for (int id : {kOwn, kForeign, 14})
        info.minimum.Append(id);
    CGameMapProvince::Province[kOwn].SetName("Arlen");
    CGameMapProvince::Province[14].SetName("Borsk");
    CGameMapProvince::Province[14].owner = player;
    const std::string two = CPossibleVassal::Text(dead);
    EXPECT_NE(two.find(std::string("Arlen") + TextStrings.GetString("INVAND") + "Borsk"), std::string::npos) << two;
    // With 14 no longer the player's, one name is left and there is nothing to join.
    CGameMapProvince::Province[14].owner = nullptr;
    const std::string one = CPossibleVassal::Text(dead);
    EXPECT_EQ(one.find(TextStrings.GetString("INVAND")), std::string::npos) << one;
    info.minimum.RemoveAll();
}

TEST_F(RealmTest, AVassalRowBreaksAWordWiderThanItsLine)
{
    CNewListBox list(160, 179, LISTBOX_MENU, 0);
    auto* row = new CPossibleVassal(61, &list);
    char word[256], line[256] = "";
    // 120 letters without a space cannot be wrapped between words, so AddWord has to cut inside
    // the word.
    std::memset(word, 'W', 120);
    word[120] = 0;
    // AddWord moves full lines to row->lines and leaves the unfinished rest in `line`. That is why
    // both are measured against the line width.
    row->AddWord(word, line);
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    ASSERT_NE(font, nullptr);
    for (const std::string& l : row->lines)
        EXPECT_LE(font->Length(l.c_str()), CPossibleVassal::kLineWidth);
    EXPECT_LE(font->Length(line), CPossibleVassal::kLineWidth);
    EXPECT_EQ(row->GetHeight(), 60);
}

TEST_F(RealmTest, GrantIsOffOnceTheCountryExistsAndBackReturnsToTheCountry)
{
    auto* w = Install<CVassalWindow>(STATE_VASSAL);
    player->SwitchState(STATE_VASSAL);
    // Country 62 does not exist yet, so it can be granted. Once Country(62) fills the slot, the
    // next tick has to switch the button off.
    w->chosen = 62;
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(w->grantButton->disabled, 0);
    Country(62);
    Update(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(w->grantButton->disabled, 1);
    Update(w, _CGXEVT_KEYUP_, 14);
    // Escape here leads back to the country window, not to an empty screen.
    EXPECT_EQ(player->currentState, STATE_COUNTRY);
}

// ---------------------------------------------------------------- envoys

TEST_F(RealmTest, ColonistFiguresTheirColoursAndWords)
{
    // The rows sit on the borders: 20 is still red, 21 to 60 keep the base colour, and 61 is the
    // first green. A disabled figure is grey whatever its chance.
    const struct {
        int chance;
        bool enabled;
        CColonistWindow::Tint tint;
    } rows[] = {{20, true, CColonistWindow::kRed},   {21, true, CColonistWindow::kBase},
                {60, true, CColonistWindow::kBase},  {61, true, CColonistWindow::kGreen},
                {90, false, CColonistWindow::kGrey}, {5, false, CColonistWindow::kGrey}};
    for (const auto& r : rows)
        EXPECT_EQ(CColonistWindow::ChanceTint(r.chance, r.enabled), r.tint) << r.chance << r.enabled;
    // One year and three months: 12 + 3 = 15.
    EXPECT_EQ(CColonistWindow::Months(CDate(0, 3, 1)), 15);
    // Goods 2 gets the highest word whatever it costs; a price of 1 would give other goods CWVLOW.
    EXPECT_STREQ(CColonistWindow::PriceKey(2, 1.0f), "CWVHIGH") << "gold";
    // Each border belongs to the higher word: 2.9 is still very low and 3 is low, and the same
    // holds at 7, 15 and 20.
    const struct {
        float price;
        const char* key;
    } prices[] = {{2.9f, "CWVLOW"}, {3, "CWLOW"}, {6.9f, "CWLOW"}, {7, "CWMEDIUM"},
                  {14, "CWMEDIUM"}, {15, "CWHIGH"}, {19.5f, "CWHIGH"}, {20, "CWVHIGH"}};
    for (const auto& p : prices)
        EXPECT_STREQ(CColonistWindow::PriceKey(0, p.price), p.key) << p.price;
    EXPECT_STREQ(CColonistWindow::ToleranceKey(0), "CWNNONE");
    EXPECT_STREQ(CColonistWindow::ToleranceKey(9), "CWNEHIGH");
    EXPECT_EQ(CColonistWindow::NativeFrame(3), 2);
    EXPECT_EQ(CColonistWindow::NativeFrame(42), 5);
}

TEST_F(RealmTest, TheColonistAndMissionaryWindowsKeepTheMapStackAndCloseOnEscape)
{
    auto* colonist = Install<CColonistWindow>(STATE_COLONIST);
    auto* missionary = Install<CMissionaryWindow>(STATE_MISSIONARY);
    CGameMapBase::MapMode.mode = 1;
    const int depth = player->mapModes.GetSize();
    const struct {
        int state;
        CInformationWindow* window;
        int mode;
    } rows[] = {{STATE_COLONIST, colonist, 10}, {STATE_MISSIONARY, missionary, 7}};
    // Each window lays its own map mode over mode 1. Escape must take it off again, so the second
    // window starts from the same mode and depth as the first.
    for (const auto& r : rows) {
        player->SwitchState(r.state);
        EXPECT_EQ(CGameMapBase::MapMode.mode, r.mode) << r.state;
        Update(r.window, _CGXEVT_KEYUP_, 14);
        EXPECT_EQ(player->currentState, STATE_NONE) << r.state;
        EXPECT_EQ(CGameMapBase::MapMode.mode, 1) << r.state;
        EXPECT_EQ(static_cast<int>(player->mapModes.GetSize()), depth) << r.state;
    }
    char text[16];
    // The fixture's province has no city, and the text then shows dashes in place of a number.
    CMissionaryWindow::PopulationText(text, sizeof text, &CGameMapProvince::Province[kOwn]);
    EXPECT_STREQ(text, "--") << "no city";
}

// ---------------------------------------------------------------- missions

TEST_F(RealmTest, DeadlinesOfYear999OrLessCountFromToday)
{
    const CDate today(10, 4, 1500);
    CDate expected = today;
    // The span (3, 2, 5) means 3 days, 2 months and 5 years. The parts are added to today, years
    // first, in the order the expected date is built.
    expected.AddYears(5);
    expected.AddMonths(2);
    expected.AddDays(3);
    EXPECT_EQ(CMissionWindow::DeadlineDate(CDate(3, 2, 5), today), expected);
    // 999 is the last year read as a span: 1500 + 999 = 2499. From 1000 on the date is taken as it
    // stands.
    EXPECT_EQ(CMissionWindow::DeadlineDate(CDate(0, 0, 999), today).year, 2499);
    EXPECT_EQ(CMissionWindow::DeadlineDate(CDate(1, 1, 1000), today), CDate(1, 1, 1000));
}

// ---------------------------------------------------------------- trade

TEST_F(RealmTest, ShieldRowsSpaceByTheirCount)
{
    // Up to five shields stand 20 apart; beyond that they move closer, so the row does not grow: 5
    // x 20 = 100, 6 x 15 = 90, 7 x 13 = 91.
    const struct {
        int count, spacing;
    } rows[] = {{1, 20}, {5, 20}, {6, 15}, {7, 13}};
    for (const auto& r : rows)
        EXPECT_EQ(CCoTWindow::Spacing(r.count), r.spacing) << r.count;
}

// Adds a centre of trade in the player's own province with forty further provinces trading through
// it, which is more than the twenty the window lists.
class TradeTest : public RealmTest {
protected:
    void SetUp() override
    {
        RealmTest::SetUp();
        centre = new CGXCOT;
        centre->SetLocation(kOwn);
        for (int id = 20; id < 60; ++id) {
            CProvince& p = CGameMapProvince::Province[id];
            p.cot = centre;
        }
        CGameMapProvince::Province[kOwn].cot = centre;
    }
    // The province table is static and outlives the test, so each link to the centre is cleared
    // before the centre is deleted. The loop covers the whole table, so links added during a test
    // go too.
    void TearDown() override
    {
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
            if (CGameMapProvince::Province[i].cot == centre)
                CGameMapProvince::Province[i].cot = nullptr;
        delete centre;
        RealmTest::TearDown();
    }
    CGXCOT* centre = nullptr;
};

TEST_F(TradeTest, TheTopTwentyAreInATotalOrder)
{
    const std::vector<int> top = CCoTWindow::TopProvinces(*centre);
    // An ASSERT, because front() below must not be called on an empty list.
    ASSERT_EQ(top.size(), 20u);
    // All values are equal here: the lowest ids come first.
    EXPECT_EQ(top.front(), kOwn);
    // Strictly rising ids also show that no province is listed twice.
    for (size_t i = 1; i < top.size(); ++i)
        EXPECT_LT(top[i - 1], top[i]);
    char list[8192];
    // Each province in the list ends with a newline, so the twenty provinces give twenty line
    // ends.
    CCoTWindow::ProvinceList(*centre, list, sizeof list);
    int lines = 0;
    for (const char* c = list; *c; ++c)
        lines += *c == '\n';
    EXPECT_EQ(lines, 20);
}

TEST_F(TradeTest, TheMerchantWindowLeavesTheStackAsDeepAsBefore)
{
    auto* cot = Install<CCoTWindow>(STATE_COT);
    auto* merchant = Install<CMerchantWindow>(STATE_MERCHANT);
    (void)cot;
    player->tradeProvince = kOwn;
    CGameMapBase::MapMode.mode = 1;
    const int depth = player->mapModes.GetSize();
    player->SwitchState(STATE_MERCHANT);
    EXPECT_EQ(static_cast<int>(player->mapModes.GetSize()), depth + 1);
    // Moving the mouse repeatedly must not lay another map mode on the stack; opening the window
    // added the only one.
    for (int i = 0; i < 50; ++i)
        Update(merchant, _CGXEVT_MOUSEMOVE_, 0, 400 + i, 300);
    EXPECT_EQ(static_cast<int>(player->mapModes.GetSize()), depth + 1);
    player->SwitchState(STATE_NONE);
    EXPECT_EQ(static_cast<int>(player->mapModes.GetSize()), depth);
    // Only the depth goes back to what it was. The mode does not return to 1 as it does with the
    // religion and envoy windows.
    EXPECT_EQ(CGameMapBase::MapMode.mode, 4) << "the trade colouring stays";
}

TEST_F(TradeTest, TheAutomaticMerchantsToggleIsThePlayersSetting)
{
    auto* cot = Install<CCoTWindow>(STATE_COT);
    player->tradeProvince = kOwn;
    // The button takes its state from the player's setting when the window opens, so the window is
    // closed and opened again after the setting changes.
    player->merchantToggle = 1;
    player->SwitchState(STATE_COT);
    EXPECT_TRUE(cot->autoToggle->isDown());
    player->SwitchState(STATE_NONE);
    player->merchantToggle = 0;
    player->SwitchState(STATE_COT);
    EXPECT_FALSE(cot->autoToggle->isDown());
}

// What a send books, as the host's handlers book it: the merchant's price
// leaves the treasury and the merchant the pool.
CGXCountry* gBooked = nullptr;
int BookMerchantSends(CGXEvent* e)
{
    // This hook replaces CatchType while it is installed, so it must keep the log going for Count
    // to work.
    Types().push_back(static_cast<int>(e->GetType()));
    // gBooked has to be set before an event is processed, since it is used here without a check.
    CGXCountry* c = gBooked;
    // The amount comes from the event itself, so the treasury loses what the sender put in it.
    if (e->GetType() == _CGXEVT_SEND_MERCHANT_)
        c->m_fTreasury -= static_cast<CGXMerchantEvent*>(e)->GetData()->cost;
    else if (e->GetType() == _CGXEVT_USE_MERCHANT_)
        c->m_fMerchants -= 1.0f;
    return 0;
}

// The monthly automatic merchants send two to the best centre; when the
// first one's price leaves too little for the second, the second stays at
// home and is not counted as used (a merchant lost in single play, and a
// count of this machine's own in a network game).
TEST_F(TradeTest, AnAutomaticMerchantThatCannotBePaidStaysAtHome)
{
    auto* process = new CGXCOTCalcProcess;
    process->cot[0] = centre;
    process->count = 1;
    // The game's pointer to the calculation is static. It is kept here and put back before the
    // test's own process is deleted.
    CGXCOTCalcProcess* previous = CGXGame::_pCOTCalcProcess;
    CGXGame::_pCOTCalcProcess = process;
    gBooked = player;
    SessionHooks::SetProcessHook(&BookMerchantSends);
    // Discovery, technology, the toggle and a pool of three merchants are all in order, so money
    // alone decides how many can go.
    CGameMapProvince::Province[kOwn].discoveredBy[player->GetCountryID()] = 1;
    player->m_pTechnology->trade.level = 1;
    player->merchantToggle = 1;
    player->m_fMerchants = 3.0f;
    const float price = player->GetMerchantCost(kOwn);
    ASSERT_GT(price, 0.0f);
    // Enough for one merchant but not for two: at a price of 10 the treasury would hold 15, and
    // after the first send 5 would be left.
    player->m_fTreasury = price * 1.5f;
    ASSERT_TRUE(player->CanWeSendMerchants(kOwn));

    player->AutomaticMerchants();
    // Count runs the queued events first, so the pool read on the next check is already booked: 3
    // - 1 = 2.
    EXPECT_EQ(Count(_CGXEVT_SEND_MERCHANT_), 1) << "one merchant could be paid";
    EXPECT_FLOAT_EQ(player->m_fMerchants, 2.0f) << "only the merchant sent is used up";

    CGXGame::_pCOTCalcProcess = previous;
    // The centre belongs to the fixture, which deletes it in TearDown. It is taken out of the
    // process first, so that deleting the process does not touch it.
    process->cot[0] = nullptr;
    process->count = 0;
    delete process;
}

// Every reason holds at first; each row takes the one before it away, and
// the send button's rollover names the first that still holds.
TEST_F(TradeTest, SendRefusalsComeInTheirOrder)
{
    auto* cot = Install<CCoTWindow>(STATE_COT);
    player->tradeProvince = kOwn;
    player->SwitchState(STATE_COT);
    // Opening the window takes the centre from the player's tradeProvince. The refusals below are
    // about that province, so the test stops if it is another one.
    ASSERT_EQ(cot->centreProvince, kOwn);
    CProvince& home = CGameMapProvince::Province[kOwn];
    const int self = player->GetCountryID();
    // SendRefusal returns null when nothing stands in the way. The lambda turns that into an empty
    // string, so the results compare as strings.
    const auto first = [&] {
        char out[512];
        const char* r = cot->SendRefusal(out, sizeof out);
        return std::string(r ? r : "");
    };
    const auto text = [](const char* key) { return std::string(TextStrings.GetString(key)); };
    home.discoveredBy[self] = 0;
    player->m_pTechnology->trade.level = 0;
    player->m_fMerchants = 0.0f;
    player->m_fTreasury = -1.0f;
    char undiscovered[512];
    FormatLocalised(undiscovered, sizeof undiscovered, "COTIWSENDERR8_I", {home.GetName()});
    EXPECT_EQ(first(), undiscovered) << "undiscovered first";
    home.discoveredBy[self] = 1;
    EXPECT_EQ(first(), text("COTIWSENDERR4_I")) << "then the trade technology";
    player->m_pTechnology->trade.level = 1;
    EXPECT_EQ(first(), text("COTIWSENDERR1_I")) << "then no merchant left";
    player->m_fMerchants = 1.0f;
    char price[512];
    // The refusal shows the price as a whole number with its fraction cut off, so the expected
    // text is built the same way.
    FormatLocalised(price, sizeof price, "COTIWSENDERR3_I", {static_cast<int>(player->GetMerchantCost(kOwn))});
    EXPECT_EQ(first(), price) << "then the price";
    player->m_fTreasury = 1.0e9f;
    EXPECT_EQ(first(), "") << "nothing refuses once all hold";
    player->SwitchState(STATE_NONE);
}

// ---------------------------------------------------------------- resources

TEST_F(RealmTest, ResourcePriceWordsAndTheLeadingProducer)
{
    // The borders are 5 and 15: 5 is still low, 6 is medium, 15 is already high and 16 very high.
    EXPECT_STREQ(CResourceWindow::PriceWordKey(5), "RW_I_PRICE_L");
    EXPECT_STREQ(CResourceWindow::PriceWordKey(15), "RW_I_PRICE_H");
    EXPECT_STREQ(CResourceWindow::PriceWordKey(16), "RW_I_PRICE_VH");
    EXPECT_STREQ(CResourceWindow::PriceWordKey(6), "RW_I_PRICE_M");
    CGXCountry* a = Country(5);
    CGXCountry* b = Country(6);
    a->m_anGoodsProduced[0][4] = 2.5f;
    b->m_anGoodsProduced[0][4] = 2.7f;
    // 2.5 and 2.7 would both be 2 as whole numbers, and country 5 in the earlier slot would win
    // the tie.
    EXPECT_EQ(CGoodsList::LeadingProducer(4), b) << "an exact comparison, not whole numbers";
    b->m_anGoodsProduced[0][4] = 2.5f;
    EXPECT_EQ(CGoodsList::LeadingProducer(4), a) << "the first slot on a tie";
    // Nobody produces goods 5, and without a producer there is no leader: the answer is null.
    EXPECT_EQ(CGoodsList::LeadingProducer(5), nullptr);
}

}  // namespace
}  // namespace playertest
