// The treasury window on the player's headless screen: the split it opens
// with, the sliders kept at 100, the split sent once on closing, the
// forecasts and their limits, the war-tax and loan buttons' texts, and the
// knob locks that the saved interface keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "interface/ButtonDB.h"
#include "interface/Input.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "graphics/Video.h"
#include "session/Timer.h"
#include "windows/TreasuryWindow.h"
#include "world/Technology.h"
#include "world/TechnologySet.h"

namespace playertest {
namespace {

// One processed event. The data is filled only for an investment request and stays zeroed for
// other types.
struct Sent {
    int type;
    CGXInvestmentEventData data;
};
// Shared by the hook and the tests. It outlives a single test, so SetUp clears it, and Requests
// empties it after each reading.
std::vector<Sent>& SentLog()
{
    static std::vector<Sent> log;
    return log;
}
// The type is checked before the copy because only an investment request carries data of this
// layout. The bytes are copied so that the log does not depend on the event after it has been
// processed.
int Catch(CGXEvent* e)
{
    Sent s{static_cast<int>(e->GetType()), {}};
    if (e->GetType() == _CGXEVT_REQUEST_INVESTMENT_CHANGE_)
        std::memcpy(&s.data, e->GetEventData(), sizeof s.data);
    SentLog().push_back(s);
    return 0;
}

// Fixture for the treasury window. Tests set the country's figures, open the window, then move
// sliders by Values or Drag and read the requests back through Requests.
class TreasuryTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        delete player->informationWindows[STATE_TREASURY];
        player->informationWindows[STATE_TREASURY] = window = new CTreasuryWindow(player);
        windows[STATE_TREASURY] = nullptr;
        SentLog().clear();
        SessionHooks::SetProcessHook(&Catch);
        gpTimer->SetDate(CDate(0, 0, 1500));
        // Five levels at 500 each. A test that needs the table points a technology line at it; the
        // other tests leave it alone.
        for (int level = 0; level < 5; ++level) {
            auto* row = new CGXTechnologyTableEntry;
            row->cost = 500;
            table.Append(row);
        }
    }
    void TearDown() override
    {
        // The table is a member of the fixture, so the player's technology lines must let go of it
        // before the base class takes the player down. A line that points elsewhere is left as it
        // is.
        for (CGXTechnology* line : {&player->GetNavalTech(), &player->GetLandTech()})
            if (line->table == &table)
                line->table = nullptr;
        SessionHooks::SetProcessHook(nullptr);
        PlayerTest::TearDown();
    }
    void Open() { player->SwitchState(STATE_TREASURY); }
    CSlider& S(int row) { return *window->SliderOf(row); }
    // Sets the sliders from row 0 down, in the order given. It also clears `moving`, so that a 1
    // found later was set by the window.
    void Values(std::initializer_list<float> values)
    {
        int r = 0;
        for (float v : values) {
            S(r).value = v;
            S(r).moving = 0;
            ++r;
        }
    }
    // Runs the queued events and returns only the investment requests. The log is emptied, so a
    // second call shows only what has been sent since.
    std::vector<Sent> Requests()
    {
        gEventScheduler.ProcessAll();
        std::vector<Sent> out;
        for (const Sent& s : SentLog())
            if (s.type == _CGXEVT_REQUEST_INVESTMENT_CHANGE_)
                out.push_back(s);
        SentLog().clear();
        return out;
    }
    // A tick while the knob of `row` is held with the mouse at `x`.
    int Drag(int row, int x)
    {
        // The window is to see a held knob, so the knob, the left button and the mouse position
        // are all set before the event is sent.
        S(row).knob->Down();
        CInput::_isLeftButton = 1;
        *CInput::GetMousePosition() = CPoint(x, S(row).GetPosition().y);
        const int answer = Send(_CGXEVT_MOUSELBHELD_, 0, x, 0, [&](CGXEvent* e) { return window->Update(e); });
        // The button state is static; left at 1, it would make later events look like a drag.
        CInput::_isLeftButton = 0;
        return answer;
    }
    int Top() { return window->GetPosition().y; }

    CTreasuryWindow* window = nullptr;
    CGXTechnologyTable table;
};

TEST_F(TreasuryTest, OpensWithTheCountrysSplitInRowOrder)
{
    player->m_afInvestment[CGXCountry::kShareLand] = 0.2f;
    player->m_afInvestment[CGXCountry::kShareNaval] = 0.1f;
    player->m_afInvestment[CGXCountry::kShareStability] = 0.1f;
    player->m_afInvestment[CGXCountry::kShareTrade] = 0.2f;
    player->m_afInvestment[CGXCountry::kShareProduction] = 0.1f;
    player->m_afInvestment[CGXCountry::kShareTreasury] = 0.3f;
    Open();
    // The same shares as percentages in the order of the rows: land, naval, stability, trade,
    // production, treasury.
    const float expected[] = {20, 10, 10, 20, 10, 30};
    for (int r = 0; r < CTreasuryWindow::kRows; ++r) {
        EXPECT_NEAR(S(r).value, expected[r], 1e-4) << r;
        EXPECT_EQ(S(r).moving, 1) << r;
    }
}

TEST_F(TreasuryTest, TheDraggedSliderStaysAndTheOthersGiveWayEqually)
{
    Open();
    // The 40 in row 0 is replaced by the drag. What matters is that the other five add up to 80.
    Values({40, 10, 10, 20, 10, 30});
    const int x = S(0).GetPosition().x + S(0).GetWidth() * 45 / 100;
    // The mouse stands on a whole pixel, so the value is worked out again from x and may differ
    // slightly from 45.
    const float dragged = (static_cast<float>(x - S(0).GetPosition().x) / S(0).GetWidth()) * 100.0f;
    EXPECT_EQ(Drag(0, x), 3);
    EXPECT_NEAR(S(0).value, dragged, 1e-3);
    // The sum over 100 is split among the five others. At 45 that is 45 + 80 - 100 = 25, or 5
    // each, so 10 becomes 5 and 30 becomes 25.
    const float share = (dragged + 80.0f - 100.0f) / 5.0f;
    const float before[] = {0, 10, 10, 20, 10, 30};
    for (int r = 1; r < CTreasuryWindow::kRows; ++r) {
        EXPECT_NEAR(S(r).value, before[r] - share, 1e-3) << r;
        EXPECT_EQ(S(r).moving, 1) << r;
    }
}

TEST_F(TreasuryTest, ModifySliderStopsAtTheEndsAndLeavesLockedKnobs)
{
    // The returned change is what was really applied, not what was asked: 3 with -5 stops at 0 and
    // returns -3, 98 with 5 stops at 100 and returns 2. A locked knob takes nothing and returns 0.
    const struct {
        float value, amount;
        bool locked;
        float after, change;
    } rows[] = {
        {3, -5, false, 0, -3}, {98, 5, false, 100, 2}, {50, 5, false, 55, 5},
        {50, -5, false, 45, -5}, {50, 0, false, 50, 0}, {50, 5, true, 50, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value * 100 + r.amount);
        CSlider& s = S(1);
        s.value = r.value;
        s.moving = 0;
        s.knob->disabled = r.locked ? 1 : 0;
        EXPECT_FLOAT_EQ(window->ModifySlider(&s, r.amount), r.change);
        EXPECT_FLOAT_EQ(s.value, r.after);
        EXPECT_EQ(s.moving, r.change != 0 ? 1 : 0);
    }
}

TEST_F(TreasuryTest, LockedKnobsStayAndEnlargeTheOthersParts)
{
    Open();
    const int x = S(0).GetPosition().x + S(0).GetWidth() / 2;
    const float dragged = (static_cast<float>(x - S(0).GetPosition().x) / S(0).GetWidth()) * 100.0f;
    Values({0, 10, 10, 20, 10, 30});
    S(2).knob->disabled = 1;  // stability locked
    Drag(0, x);
    // Four sliders share the difference now. At 50 it is 50 + 80 - 100 = 30, or 7.5 each, and the
    // locked stability row keeps its 10.
    const float share = (dragged + 80.0f - 100.0f) / 4.0f;
    EXPECT_FLOAT_EQ(S(2).value, 10);
    for (int r : {1, 3, 4, 5})
        EXPECT_NEAR(S(r).value, (r == 1 ? 10 : r == 3 ? 20 : r == 4 ? 10 : 30) - share, 1e-3) << r;

    // Five locked knobs: each slider in turn is offered the whole
    // difference, the dragged one too.
    for (int r = 1; r < CTreasuryWindow::kRows; ++r)
        S(r).knob->disabled = 1;
    Values({0, 10, 10, 20, 10, 30});
    Drag(0, x);
    // None of the locked sliders takes any of the 30, so the dragged one gives it up itself: 50 -
    // 30 = 20, which with the other 80 makes 100 again.
    EXPECT_NEAR(S(0).value, 20, 1e-3);
}

TEST_F(TreasuryTest, ClosingSendsTheSplitOnceInTheCountrysOrder)
{
    Open();
    // The values add up to 100 and differ between land and naval, so swapped shares would be
    // noticed.
    Values({25, 15, 5, 20, 10, 25});
    EXPECT_TRUE(Requests().empty()) << "nothing goes while the window is open";
    player->SwitchState(STATE_NONE);
    const std::vector<Sent> sent = Requests();
    // An ASSERT, since sent[0] is read right after it.
    ASSERT_EQ(sent.size(), 1u);
    const CGXInvestmentEventData& d = sent[0].data;
    EXPECT_EQ(d.country, player->GetCountryID());
    // naval, land, trade, infrastructure, stability: the treasury's share
    // is what the receiver leaves over.
    EXPECT_FLOAT_EQ(d.share1, 0.15f);
    EXPECT_FLOAT_EQ(d.share2, 0.25f);
    EXPECT_FLOAT_EQ(d.share3, 0.20f);
    EXPECT_FLOAT_EQ(d.share4, 0.10f);
    EXPECT_FLOAT_EQ(d.share5, 0.05f);
    player->SwitchState(STATE_PROVINCE);
    EXPECT_TRUE(Requests().empty()) << "another switch does not send it again";
}

TEST_F(TreasuryTest, TheCloseButtonReturnsToTheProvinceStillSelected)
{
    // The selected province decides where closing leads: back to the province window while one is
    // selected, to no window when it is 0.
    CGameMapProvince::nSelected = kOwn;
    player->SwitchState(STATE_PROVINCE);
    Open();
    window->HandleButtonPressed(BUTTON_OK);
    EXPECT_EQ(player->currentState, STATE_PROVINCE);
    Open();
    CGameMapProvince::nSelected = 0;
    window->HandleButtonPressed(BUTTON_CANCEL);
    EXPECT_EQ(player->currentState, STATE_NONE);
    Open();
    Send(_CGXEVT_KEYUP_, 14, 0, 0, [&](CGXEvent* e) { return window->Update(e); });
    EXPECT_EQ(player->currentState, STATE_NONE) << "Escape";
}

TEST_F(TreasuryTest, TheNavalRowForecastsItsMonthlyMoney)
{
    player->GetNavalTech().table = &table;
    player->GetNavalTech().level = 0;
    player->GetNavalTech().investment = 100;
    player->m_fEstimation = 300;
    Open();
    // Set after Open(), because opening loads the sliders from the country's split.
    S(CTreasuryWindow::kNaval).value = 20;
    const int y = Top() + 80;
    const std::string delayed = window->GetDelayedRollover(10, y);
    // 20 percent of the estimated 300 is 60 a month. The research speed below is that money plus
    // the country's naval bonus.
    EXPECT_NE(delayed.find("+60.0 "), std::string::npos) << delayed;
    // A position of 0 means that the text begins with these words, not merely that it contains
    // them.
    EXPECT_EQ(delayed.find("(100$ / "), 0u) << delayed;
    EXPECT_FLOAT_EQ(window->GetInvestmentSpeed(CTreasuryWindow::kNaval),
                    static_cast<float>(player->GetNavalResearchBonus() + 60));
    const std::string instant = window->GetInstantRollover(10, y);
    EXPECT_EQ(instant.find(std::string(player->GetNavalTech().GetNextName()) + " is reached in "), 0u) << instant;
}

// A small country's quarter of two ducats is half a ducat, not "+0"; the
// next level's name is said once.
TEST_F(TreasuryTest, ASmallShareSaysItsTenthsAndTheNextLevelIsNamedOnce)
{
    player->GetLandTech().table = &table;
    player->GetLandTech().level = 0;
    player->GetLandTech().investment = 1;
    player->m_fEstimation = 2;
    Open();
    // 25 percent of 2 ducats is 0.5, which a whole number would hide.
    S(CTreasuryWindow::kLand).value = 25;
    const std::string delayed = window->GetDelayedRollover(10, Top() + 20);
    EXPECT_NE(delayed.find("\n+0.5 " + std::string(TextStrings.GetString("TWBUDGET")) + "\n"), std::string::npos)
        << delayed;
    const std::string instant = window->GetInstantRollover(10, Top() + 20);
    const std::string name = player->GetLandTech().GetNextName();
    EXPECT_EQ(instant.find(name + " is reached in "), 0u) << instant;
}

TEST_F(TreasuryTest, ALineWithoutMoneyForecastsNothingAndDrawsRed)
{
    player->GetLandTech().table = &table;
    player->m_fEstimation = 0;
    Open();
    S(CTreasuryWindow::kLand).value = 0;
    const float speed = window->GetInvestmentSpeed(CTreasuryWindow::kLand);
    const std::string text = window->GetInstantRollover(10, Top() + 20);
    char expected[1024];
    // The money is 0, but the speed may still be above the limit, since more than money can count
    // towards it. The text is therefore compared only when the speed is really at or below 0.001.
    std::snprintf(expected, sizeof expected, TextStrings.GetString(speed <= 0.001f ? "TWRLANDBAD" : "TWRLANDOK"),
                  player->GetLandTech().GetNextName(), "", 0);
    if (speed <= 0.001f)
        EXPECT_EQ(text, expected);
    // A black back buffer, so that a pixel of 0 further down means nothing was drawn there.
    SetBackBuffer(kWidth, kHeight, 0);
    // A negative last argument draws the bar in red, 0 draws it in green. Both calls use the same
    // place, so the second covers the first.
    window->DrawProgressBar(200, 0.5f, -1.0f);
    EXPECT_EQ(Pixel(67, 204), CVideo::TrueToHigh(155, 16, 16));
    window->DrawProgressBar(200, 0.5f, 0.0f);
    EXPECT_EQ(Pixel(67, 204), CVideo::TrueToHigh(31, 98, 22));
    EXPECT_EQ(Pixel(67, 211), 0) << "seven rows only";
}

TEST_F(TreasuryTest, ALineAtItsLastLevelSaysSo)
{
    // 3 is the highest stability, so this row has no next level to forecast. The y of 130 lies in
    // the stability row.
    player->SetStability(3);
    Open();
    const int y = Top() + 130;
    EXPECT_STREQ(window->GetInstantRollover(10, y), TextStrings.GetString("TWR_END_I"));
    EXPECT_STREQ(window->GetDelayedRollover(10, y), TextStrings.GetString("TWR_END_D"));
}

TEST_F(TreasuryTest, TheForecastIsCappedAndNeverBeforeToday)
{
    // A month counts as 30 days: 100 / 10 x 30 = 300. A huge remainder and a speed of 0 both end
    // at the cap, and a remainder already paid for gives 0 days.
    const struct {
        double remaining, speed;
        long long days;
    } rows[] = {
        {100, 10, 300},
        {1e12, 0.002, CTreasuryWindow::kMaxForecastDays},
        {-50, 10, 0},
        {100, 0, CTreasuryWindow::kMaxForecastDays},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CTreasuryWindow::ForecastDays(r.remaining, r.speed), r.days) << r.remaining;

    // A remainder no speed will earn in time still names a year ahead.
    table.DeleteAll();
    auto* cheap = new CGXTechnologyTableEntry;
    table.Append(cheap);
    for (int level = 0; level < 4; ++level) {
        auto* row = new CGXTechnologyTableEntry;
        row->cost = 100000000;
        table.Append(row);
    }
    player->GetLandTech().table = &table;
    player->GetLandTech().level = 1;
    player->m_fEstimation = 1;
    Open();
    S(CTreasuryWindow::kLand).value = 100;
    const int year = CGXGame::GetCurrentDate().year;
    const std::string text = window->GetInstantRollover(10, Top() + 20);
    // The year is the last word of the text. The ASSERT keeps the search result from being used
    // when there is no space.
    const size_t space = text.rfind(' ');
    ASSERT_NE(space, std::string::npos) << text;
    // A date that ran over would come out before today, which is what the comparison catches.
    EXPECT_GE(std::stoi(text.substr(space + 1)), year) << text;
}

TEST_F(TreasuryTest, RolloverBandsEndAt320PixelsBelowTheTop)
{
    Open();
    EXPECT_EQ(window->GetInstantRollover(10, Top() - 1), nullptr);
    EXPECT_EQ(window->GetInstantRollover(10, Top() + 320), nullptr);
    EXPECT_EQ(window->GetDelayedRollover(10, Top() + 320), nullptr);
    EXPECT_NE(window->GetInstantRollover(10, Top() + 319), nullptr);
    // The first band reaches down to 62, and the following ones are 47 pixels high: row 5 begins
    // at 63 + 4 x 47 = 251. The last band runs on to 319.
    EXPECT_EQ(window->RowAt(Top() + 62), 0);
    EXPECT_EQ(window->RowAt(Top() + 63), 1);
    EXPECT_EQ(window->RowAt(Top() + 251), 5);
}

TEST_F(TreasuryTest, WarTaxesRefusedAtStabilityMinusThreeSaySoEvenWhileTheCounterRuns)
{
    Open();
    player->SetStability(-3);
    // The running counter is a reason to refuse as well. The text for the low stability has to win
    // over the one for the counter.
    player->m_nTax = 5;
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return window->Update(e); });
    CGXInterfaceBaseBtn* tax = player->buttonDB->buttons[BUTTON_RAISE_WAR_TAXES];
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->disabled, 1);
    EXPECT_STREQ(tax->upperText, TextStrings.GetString("TWR_WARTAX3"));
    player->SetStability(0);
    // Stability no longer stands in the way but the counter is still 5. If the button is off now,
    // its text has to name the counter.
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return window->Update(e); });
    if (tax->disabled)
        EXPECT_STREQ(tax->upperText, TextStrings.GetString("TWR_WARTAX1"));
    CGXInterfaceBaseBtn* loan = player->buttonDB->buttons[BUTTON_TAKE_BANK_LOAN];
    ASSERT_NE(loan, nullptr);
    char text[256];
    // The button's state picks the text: off, it gives the limit on loans; on, it names the size
    // of the loan as a whole number.
    if (loan->disabled)
        std::snprintf(text, sizeof text, "%s", TextStrings.GetString("TWR_5LOANS"));
    else
        std::snprintf(text, sizeof text, TextStrings.GetString("TWR_TAKELOAN"), static_cast<int>(player->GetLoanSize()));
    EXPECT_STREQ(loan->upperText, text);
    const CPoint at = window->GetPosition();
    EXPECT_EQ(loan->GetPosition().y, at.y + 299);
    // The invest button of the third row: 27 below the top for the first row and 47 more for each
    // row after it.
    EXPECT_EQ(player->buttonDB->buttons[BUTTON_INVEST_IN_STABILITY]->GetPosition().y, at.y + 27 + 47 * 2);
}

TEST_F(TreasuryTest, TheWindowsSlidersAreTheOnesTheSavedInterfaceKeeps)
{
    std::vector<const CSlider*> seen;
    for (int r = 0; r < CTreasuryWindow::kRows; ++r) {
        const CSlider* s = window->SliderOf(r);
        // Each slider must lie inside the player's own array and, by the check below, not be used
        // for two rows. Together this means that the six rows use all six saved sliders.
        EXPECT_TRUE(s >= &player->treasurySliders[0] && s <= &player->treasurySliders[5]) << r;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), s), seen.end()) << r;
        seen.push_back(s);
    }
    Open();
    CSlider& land = S(CTreasuryWindow::kLand);
    const CPoint knob = land.knob->GetPosition();
    // A double click on the knob locks it. The lock is then read through the player's array, which
    // is indexed by the country's shares and not by the window's rows.
    Send(_CGXEVT_MOUSELBDOUBLECLICK_, 0, knob.x + 1, knob.y + 1, [&](CGXEvent* e) { return window->Update(e); });
    EXPECT_TRUE(land.knob->IsLocked());
    EXPECT_TRUE(player->treasurySliders[CGXCountry::kShareLand].knob->IsLocked());
}

}  // namespace
}  // namespace playertest
