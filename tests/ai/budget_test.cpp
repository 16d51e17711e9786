// The king's monthly budget: investment shares, boosts, inflation relief
// and emergency money.
#include <gtest/gtest.h>

#include <optional>

#include "AIFixture.h"
#include "ai/BoostPlan.h"
#include "nations/LocalPlayer.h"
#include "session/EventClasses.h"
#include "world/Ledger.h"

namespace aitest {
namespace {

constexpr int A = 10;
constexpr int kArmyUpkeep = 0;  // the ledger's "EXPENSEAM"

// The shares in the order the split names them.
struct Shares {
    float land, naval, trade, infra, stability, treasury;
};

// Each test sets the figures the king decides by straight on the country, runs DistributeResources
// and looks at what came of it: the investment request, the sub-plans, the delivered events or the
// treasury. The country and the king are borrowed pointers that the fixture never deletes.
class Budget : public AIFixture {
protected:
    Budget()
    {
        // Computer() has to come first, since the king is asked of the country it returns.
        country = Computer(A);
        king = country->GetKing();
        // Stored shares that any split differs from.
        for (float& s : country->m_afInvestment)
            s = 0.0f;
    }
    // The hook is a static that outlives the fixture. Left set, it would hand a country made
    // inside one test to the next test that asks for the local player.
    ~Budget() override { LocalPlayer::hooks.country = nullptr; }

    // The shares the king asked the investment server for, if it did; the
    // rest of the queue is processed.
    std::optional<Shares> Sent()
    {
        // A later request replaces an earlier one, so the result is the last request in the queue,
        // and it stays empty when there was none.
        std::optional<Shares> sent;
        while (!gEventScheduler.IsQueueEmpty()) {
            CGXEvent* e = gEventScheduler.Pop();
            if (!e)
                break;
            // The investment request is read here and not routed, so the stored shares stay as the
            // test set them. Every other event is passed on to its handler.
            if (e->GetType() == _CGXEVT_REQUEST_INVESTMENT_CHANGE_) {
                const auto& d = *static_cast<CGXInvestmentEvent*>(e)->GetData();
                // The event carries the naval share first and the land share second, so the two
                // change places here. It has no field for the treasury, which is what the other
                // five leave of 1.
                sent = Shares{d.share2, d.share1, d.share3, d.share4, d.share5,
                              1.0f - d.share1 - d.share2 - d.share3 - d.share4 - d.share5};
            } else {
                RouteEvent(e);
            }
            // Pop() hands the event over, so it is deleted here whether it was read or routed.
            delete e;
        }
        return sent;
    }
    std::vector<CAIPlan*> PlansOf(CAIPlanType type)
    {
        // The list of sub-agents can hold null entries and agents without a plan, hence both tests
        // before the type is asked. The pointers found stay the king's and are good only while the
        // plans live.
        std::vector<CAIPlan*> found;
        for (CAIAgent* a : king->GetSubAgents())
            if (a && a->GetPlan() && a->GetPlan()->GetPlanType() == type)
                found.push_back(a->GetPlan());
        return found;
    }
    int Gifts() const { return Count(_CGXEVT_GAINMONEY_, true); }
    int Reliefs() const { return Count(_CGXEVT_INFLATION_, true); }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
};

// Each row states all the figures the split depends on and is run against the same king, so the
// loop must write every one of them each time or a row would inherit its predecessor's.
TEST_F(Budget, TheShares)
{
    struct Case {
        const char* why;
        float budget;
        int stability;
        float treasury;
        bool war = false;
        float upkeep = 0.0f;  // the army's last month
        float warExhaustion = 0.0f;
        float coast = 0.0f;
        int shipyards = 0, warships = 0, galleys = 0;
        bool trading = false;
        int tradeLevel = 0;
        // These sum to 1 and differ clearly from the splits expected below, so a row that leaves
        // them alone and states an expected split must see a request.
        Shares stored = {0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f};  // a new country's
        // Before normalisation; nothing sent when absent.
        std::optional<Shares> expected;
    };
    // The expected shares may sum to more or less than 1. With stability -1 they make 0.12 + 0.04
    // + 0.04 + 0.2 + 0.8 = 1.2, so 0.12 / 1.2 = 0.1 is what arrives for land. The naval rows only
    // divide the military 0.6: 0.36 + 0.24 with a shipyard, 0.48 + 0.12 without. The last two rows
    // enclose the threshold for sending, which lies between a total change of 0.018 and one of
    // 0.022.
    const Case cases[] = {
        {.why = "no budget at peace, stability +1: everything stays in the treasury", .budget = 0.0f, .stability = 1, .treasury = 1500.0f,
         .expected = Shares{0, 0, 0, 0, 0, 1}},
        {.why = "... and once the stored shares say so, nothing more is sent", .budget = 0.0f, .stability = 1, .treasury = 1500.0f,
         .stored = {0, 0, 0, 0, 0, 1}},
        {.why = "no budget, stability below 0: a fifth for stability, the rest of 0.8 invested", .budget = 0.0f,
         .stability = -1, .treasury = 1500.0f, .expected = Shares{0.12f, 0, 0.04f, 0.04f, 0.2f, 0.8f}},
        {.why = "stability 2, treasury 1500: nothing to invest", .budget = 5.0f, .stability = 2, .treasury = 1500.0f, .expected = Shares{0, 0, 0, 0, 0, 1}},
        {.why = "treasury 2500: everything invested", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .expected = Shares{0.6f, 0, 0.2f, 0.2f, 0, 0}},
        {.why = "stability 1: at least 0.05, a quarter more", .budget = 5.0f, .stability = 1, .treasury = 1500.0f,
         .expected = Shares{0.0375f, 0, 0.0125f, 0.0125f, 0.0625f, 0.9375f}},
        {.why = "stability 1 with a stability cost of 2", .budget = 5.0f, .stability = 1, .treasury = 1500.0f, .warExhaustion = 8.0f,
         .expected = Shares{0.3f, 0, 0.1f, 0.1f, 0.5f, 0.5f}},
        {.why = "stability -3: all of it for stability, the treasury keeps the (no) deficit", .budget = 5.0f, .stability = -3, .treasury = 500.0f,
         .expected = Shares{0.6f, 0, 0.2f, 0.2f, 1.0f, 0}},
        {.why = "a deficit of 4 in 8 is kept in the treasury", .budget = 8.0f, .stability = 2, .treasury = 500.0f, .upkeep = 4.0f,
         .expected = Shares{0.3f, 0, 0.1f, 0.1f, 0, 0.5f}},
        {.why = "at war with 50 at hand: half as much again kept", .budget = 5.0f, .stability = 2, .treasury = 50.0f, .war = true,
         .expected = Shares{0.3f, 0, 0.1f, 0.1f, 0, 0.5f}},
        {.why = "at war with 200 at hand: a quarter again", .budget = 5.0f, .stability = 2, .treasury = 200.0f, .war = true,
         .expected = Shares{0.45f, 0, 0.15f, 0.15f, 0, 0.25f}},
        {.why = "a coast with a shipyard and warships: a naval share", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .coast = 0.8f, .shipyards = 1,
         .warships = 3, .expected = Shares{0.36f, 0.24f, 0.2f, 0.2f, 0, 0}},
        {.why = "galleys count like warships, no shipyard halves it", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .coast = 0.8f, .galleys = 2,
         .expected = Shares{0.48f, 0.12f, 0.2f, 0.2f, 0, 0}},
        {.why = "a coast but no warships or galleys: nothing for the navy", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .coast = 0.8f, .shipyards = 1,
         .expected = Shares{0.6f, 0, 0.2f, 0.2f, 0, 0}},
        {.why = "a trading nation", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .trading = true, .expected = Shares{0.6f, 0, 0.3f, 0.1f, 0, 0}},
        {.why = "a trading nation at trade level 4: 0.01 for trade, 0.8 military", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .trading = true,
         .tradeLevel = 4, .expected = Shares{0.8f, 0, 0.01f, 0.1f, 0, 0}},
        {.why = "moved by 0.018 in all: not sent", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .stored = {0.591f, 0, 0.209f, 0.2f, 0, 0}},
        {.why = "moved by 0.022 in all: sent", .budget = 5.0f, .stability = 2, .treasury = 2500.0f, .stored = {0.589f, 0, 0.211f, 0.2f, 0, 0},
         .expected = Shares{0.6f, 0, 0.2f, 0.2f, 0, 0}},
    };
    for (const Case& c : cases) {
        country->m_fEstimation = c.budget;
        country->SetStability(c.stability);
        country->m_fTreasury = c.treasury;
        country->m_pDiplomacy->m_bAtWar = c.war ? 1 : 0;
        // The upkeep is the only expense set here, and it is what makes the deficit: 4 against a
        // budget of 8 keeps 4 / 8 = 0.5 in the treasury.
        country->m_pLedger->lastMonthExpense[kArmyUpkeep] = c.upkeep;
        country->m_fWarExhaustion = c.warExhaustion;
        country->m_fPortShare = c.coast;
        country->m_nShipyards = c.shipyards;
        country->m_anTotalUnits[kTotalWarships] = c.warships;
        country->m_anTotalUnits[kTotalGalleys] = c.galleys;
        country->m_nOwnCentresOfTrade = c.trading ? 1 : 0;
        country->GetTradeTech().level = c.tradeLevel;
        country->m_afInvestment[CGXCountry::kShareLand] = c.stored.land;
        country->m_afInvestment[CGXCountry::kShareNaval] = c.stored.naval;
        country->m_afInvestment[CGXCountry::kShareTrade] = c.stored.trade;
        country->m_afInvestment[CGXCountry::kShareProduction] = c.stored.infra;
        country->m_afInvestment[CGXCountry::kShareStability] = c.stored.stability;
        country->m_afInvestment[CGXCountry::kShareTreasury] = c.stored.treasury;
        // Both asserts check the row's setup before the king acts. A country that is not the
        // trading nation the row claims, or one rich enough for a technology boost, would fail
        // later for a misleading reason.
        ASSERT_EQ(country->IsTradingNation() != 0, c.trading) << c.why;
        ASSERT_LE(country->GetEstimatedYearlyIncome(), 100.0f) << c.why << ": no technology boost here";
        king->DistributeResources();
        const std::optional<Shares> sent = Sent();
        // This has to be an assert: the block below dereferences c.expected on the strength of
        // sent having a value.
        ASSERT_EQ(sent.has_value(), c.expected.has_value()) << c.why;
        if (sent) {
            const Shares& e = *c.expected;
            const float total = e.land + e.naval + e.trade + e.infra + e.stability + e.treasury;
            // Sent at the thousandths a saved game keeps, rounded down.
            constexpr float kSaved = 0.0011f;
            // Rounding down to thousandths loses less than 0.001 of a share. The remaining 0.0001
            // is room for float error.
            EXPECT_NEAR(sent->land, e.land / total, kSaved) << c.why;
            EXPECT_NEAR(sent->naval, e.naval / total, kSaved) << c.why;
            EXPECT_NEAR(sent->trade, e.trade / total, kSaved) << c.why;
            EXPECT_NEAR(sent->infra, e.infra / total, kSaved) << c.why;
            EXPECT_NEAR(sent->stability, e.stability / total, kSaved) << c.why;
            // The treasury is computed as the rest, so it collects the rounding of the other five
            // shares, up to 0.005 in all. That is why it gets a wider margin.
            EXPECT_NEAR(sent->treasury, e.treasury / total, 6.0f * kSaved) << c.why;
        }
        // A row with negative stability can leave a boost plan running. Cancelling the sub-agents
        // and then processing the queue keeps it from reaching into the next row.
        for (CAIAgent* a : king->GetSubAgents())
            if (a)
                a->Cancel();
        ProcessNowQueue();
    }
}

TEST_F(Budget, NegativeStabilityStartsOneStabilityBoostAtATime)
{
    country->m_fEstimation = 5.0f;
    country->m_fTreasury = 500.0f;
    country->SetStability(-3);
    king->DistributeResources();
    std::vector<CAIPlan*> boosts = PlansOf(AI_PLAN_BOOST_STABILITY);
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_FLOAT_EQ(boosts[0]->GetPriority(), 60.0f);
    EXPECT_TRUE(boosts[0]->IsActive());
    EXPECT_TRUE(king->IsStabilityBoostRunning());
    EXPECT_NE(boosts[0]->GetRequest(AI_RESOURCE_MONEY), nullptr) << "it asks for its 200";
    // The same needs are still there on this second call, so only the boost already running can
    // hold back another.
    king->DistributeResources();
    EXPECT_EQ(PlansOf(AI_PLAN_BOOST_STABILITY).size(), 1u);
    // Its end lets the next one start.
    king->NotifyBoostPlanEnded(*boosts[0]);
    EXPECT_FALSE(king->IsStabilityBoostRunning());
    // The result is not looked at. The call empties the queue and deletes the events the test left
    // in it.
    Sent();
}

TEST_F(Budget, AMeansfulCountryAtPeaceBuysOneTechnologyBoostAtATime)
{
    country->m_fEstimation = 20.0f;  // 240 a year
    country->m_fTreasury = 2500.0f;
    country->SetStability(2);
    // One call could not show the limit, because it might start only one boost anyway. Five calls
    // with the same wealth must still end with a single one.
    for (int tick = 0; tick < 5; ++tick)
        king->DistributeResources();
    int boosts = 0;
    // This walks the plan types by their enum values, so it counts every type that lies between
    // the trade and the naval technology boost.
    for (int t = AI_PLAN_BOOST_TRADE; t <= AI_PLAN_BOOST_NAVALTECH; ++t)
        for (CAIPlan* p : PlansOf(static_cast<CAIPlanType>(t))) {
            ++boosts;
            EXPECT_FLOAT_EQ(p->GetPriority(), 100.0f);
        }
    EXPECT_EQ(boosts, 1);
    EXPECT_TRUE(king->IsTechnologyBoostRunning());
    EXPECT_TRUE(PlansOf(AI_PLAN_BOOST_NAVALTECH).empty()) << "no navy, no naval share";
    Sent();
}

// With a deficit of 30 the gifts are 20 x 30 + 10 = 610 at peace, 12 x 30 + 10 = 370 at war and 30
// + 10 = 40 after a recent bankruptcy.
TEST_F(Budget, EmergencyMoney)
{
    struct Case {
        const char* why;
        bool war;
        float treasury;
        int monthsSinceBankruptcy;  // -1: never bankrupt
        float gift;                 // 0: none
    };
    // A deficit of 30 and no income to borrow against.
    const Case cases[] = {
        {"at peace, broke, no loan: twenty months of the deficit and 10", false, 20.0f, -1, 610.0f},
        {"at war, broke, no loan: twelve months and 10", true, 20.0f, -1, 370.0f},
        {"at peace with 60: nothing", false, 60.0f, -1, 0.0f},
        {"bankrupt 49 months ago: a month's deficit and 10", false, 60.0f, 49, 40.0f},
        {"bankrupt 50 months ago: nothing", false, 60.0f, 50, 0.0f},
        {"at war, bankrupt lately: nothing", true, 60.0f, 10, 0.0f},
    };
    for (const Case& c : cases) {
        // Gifts() is expected to be 0 or 1 for a single row, so the events delivered in earlier
        // rows must be gone first.
        worldtest::DeliveredList().clear();
        country->m_fEstimation = 0.0f;
        country->m_pLedger->lastMonthExpense[kArmyUpkeep] = 30.0f;
        country->m_fTreasury = c.treasury;
        country->m_pDiplomacy->m_bAtWar = c.war ? 1 : 0;
        // A default date stands for never having been bankrupt. Storing it in each row also wipes
        // the date the row before has set.
        CDate bankrupt;
        if (c.monthsSinceBankruptcy >= 0) {
            bankrupt = CGXGame::GetCurrentDate();
            bankrupt.AddMonths(-c.monthsSinceBankruptcy);
        }
        country->m_dateLastBankruptcy = bankrupt;
        // The rows are about a country that cannot borrow, so the test stops if a bank loan is
        // open to it.
        ASSERT_FALSE(country->CanTakeBankLoan()) << c.why;
        king->DistributeResources();
        EXPECT_EQ(Gifts(), c.gift > 0.0f ? 1 : 0) << c.why;
        // The treasury is read before Sent() processes the queue, so the gift must have arrived
        // within DistributeResources itself.
        EXPECT_NEAR(country->m_fTreasury, c.treasury + c.gift, 0.01f) << c.why;
        Sent();
    }
}

// The year allows 0.5, a human with more inflation raises that to his own, and difficulty then
// divides it: 0.5 / 3 is about 0.167, so 0.17 is relieved and 0.16 is not. At difficulty 3 the
// limit is 0.5 / 2 = 0.25.
TEST_F(Budget, InflationBeyondWhatIsToleratedIsWorkedOff)
{
    struct Case {
        const char* why;
        float inflation;
        int difficulty;
        float human;  // the local player's inflation, < 0: no local player
        bool relieved;
    };
    // 1619: a tolerance of 0.5.
    const Case cases[] = {
        {"above 0.5", 0.51f, 2, -1.0f, true},
        {"below 0.5", 0.49f, 2, -1.0f, false},
        {"the human's higher inflation is tolerated too", 0.55f, 2, 0.6f, false},
        {"difficulty 4 tolerates a third of it", 0.17f, 4, 0.3f, true},
        {"... and no more", 0.16f, 4, 0.3f, false},
        {"difficulty 3 half", 0.24f, 3, -1.0f, false},
        {"... and no more", 0.26f, 3, -1.0f, true},
    };
    gpTimer->SetDate(CDate(0, 0, 1619));
    CGXCountry human(11);
    // The hook is a plain function pointer, so its lambda can capture nothing. A static can be
    // used without a capture, and it is set anew on each run because the country it points to is
    // local.
    static CGXCountry* s_human = nullptr;
    s_human = &human;
    for (const Case& c : cases) {
        worldtest::DeliveredList().clear();
        settings.SetWord(CSettings::kWordDifficulty, c.difficulty);
        // The unary plus turns the lambda into a function pointer, which gives both branches of
        // the conditional a common type.
        LocalPlayer::hooks.country = c.human >= 0.0f ? +[]() { return s_human; } : nullptr;
        human.m_fInflation = c.human;
        country->m_fInflation = c.inflation;
        country->m_fTreasury = 500.0f;
        // The rows ask only whether relief comes at least once in a hundred rounds, not in which
        // round or how often.
        for (int tick = 0; tick < 100; ++tick)
            king->DistributeResources();
        EXPECT_EQ(Reliefs() > 0, c.relieved) << c.why;
        if (c.relieved)
            EXPECT_LT(country->m_fInflation, c.inflation) << c.why;
        Sent();
    }
}

}  // namespace
}  // namespace aitest
