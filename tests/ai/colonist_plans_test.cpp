// The colonist and trader plans: what they ask for, when they act, when
// they give up and the one urgent gift.
#include <gtest/gtest.h>

#include "ExpansionFixture.h"
#include "ai/ColonistPlans.h"
#include "session/EventTypes.h"
#include "session/Timer.h"

namespace aitest {
namespace {

// A plan whose cost and permission the test sets; it counts its sendings.
template <class Base>
class Scripted : public Base {
public:
    using Base::Base;
    float cost = 99.3f;
    bool may = true;
    int sent = 0;

protected:
    float TargetCost() override { return cost; }
    bool MaySend() override { return may; }
    void Send() override { ++sent; }
};
using Colonist = Scripted<CAISendColonistPlan>;
using Trader = Scripted<CAISendTraderPlan>;

class Settlers : public ExpansionFixture {
protected:
    static constexpr int T = 340;
    Settlers()
    {
        Land(T);
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    template <class P>
    P& Make(int month = 0, int year = 1500)
    {
        gpTimer->SetDate(CDate(0, month, year));
        auto* p = new P(*king);
        p->Create(*minister, T);
        minister->AddAgent(*p);
        p->Start();
        return *p;
    }
};

TEST_F(Settlers, TheWholeCostPlusOneIsAskedAndARiseAskedAgain)
{
    Colonist& p = Make<Colonist>();
    ASSERT_EQ(king->money.size(), 1u);
    EXPECT_EQ(king->money[0], 100.0f);  // 99.3 + 1, truncated
    EXPECT_EQ(king->colonists, std::vector<float>{1.0f});
    // Granted in parts: nothing happens before the last part is there.
    p.AddColonists(1.0f);
    p.AddMoney(60.0f);
    p.cost = 101.2f;
    p.AddMoney(39.995f);  // within 0.01 of the 100 asked
    EXPECT_EQ(p.sent, 0);
    ASSERT_EQ(king->money.size(), 2u);
    EXPECT_EQ(king->money[1], 2.0f);  // 102 - 100
    EXPECT_EQ(p.GetRequestedMoney(), 102.0f);
    p.AddMoney(2.0f);
    EXPECT_EQ(p.sent, 1);
    EXPECT_TRUE(p.IsFinished());
    // The colonist has gone; the money goes back with the plan.
    EXPECT_EQ(p.GetColonists(), 0.0f);
}

TEST_F(Settlers, ARefusedPermissionCancels)
{
    Colonist& p = Make<Colonist>();
    p.may = false;
    p.AddColonists(1.0f);
    p.AddMoney(100.0f);
    EXPECT_EQ(p.sent, 0);
    EXPECT_TRUE(p.IsCanceled());
}

TEST_F(Settlers, GiveUpDates)
{
    struct Case {
        const char* why;
        bool trader;
        int startMonth, startYear, month, year;
        bool gives;
    };
    const Case cases[] = {
        {"a trader of month 11 of 1500 lives through 1501", true, 10, 1500, 11, 1501, false},
        {"... and goes at its first tick in 1502", true, 10, 1500, 0, 1502, true},
        {"a colonist of month 2 of 1500 waits 15 months", false, 2, 1500, 5, 1501, false},
        {"... and goes from month 6 of 1501 on", false, 2, 1500, 6, 1501, true},
    };
    for (const Case& c : cases) {
        CAISettlementPlan* p = c.trader ? static_cast<CAISettlementPlan*>(&Make<Trader>(c.startMonth, c.startYear))
                                        : static_cast<CAISettlementPlan*>(&Make<Colonist>(c.startMonth, c.startYear));
        gpTimer->SetDate(CDate(0, c.month, c.year));
        p->NotifyTick(0);
        EXPECT_EQ(p->IsCanceled(), c.gives) << c.why;
        if (!p->IsCanceled())
            p->Cancel();
    }
}

TEST_F(Settlers, ATargetControlledByUsKeepsThePlan)
{
    Colonist& p = Make<Colonist>();
    Province(T, other, country, false);
    p.NotifyTick(0);
    EXPECT_FALSE(p.IsCanceled());
    CProvince::GetProvince(T)->controller = other;
    p.NotifyTick(0);
    EXPECT_TRUE(p.IsCanceled());
}

TEST_F(Settlers, TheUrgentGiftComesOncePerPlan)
{
    // Fantasy mode gives six colonists a year.
    CGXCheats::_isFantasy = 1;
    for (int id = 600; id < 606; ++id)
        country->m_ownedProvinces.Append(id);
    Colonist& p = Make<Colonist>(0, 1500);
    p.AddColonists(1.0f);
    p.AddMoney(30.0f);
    const float before = country->m_fTreasury;
    // Month 11 is not more than 11 months; month 12 is.
    gpTimer->SetDate(CDate(0, 11, 1500));
    p.NotifyTick(0);
    EXPECT_EQ(Count(_CGXEVT_GAINMONEY_, true), 0);
    gpTimer->SetDate(CDate(0, 0, 1501));
    p.NotifyTick(0);
    EXPECT_EQ(Count(_CGXEVT_GAINMONEY_, true), 1);
    EXPECT_EQ(p.GetPriority(), 999999.0f);
    EXPECT_NEAR(country->m_fTreasury - before, 100.0f + 1.01f - 30.0f, 0.001f);
    EXPECT_NEAR(king->money.back(), 71.01f, 0.001f);
    EXPECT_TRUE(p.HasGivenUrgentGift());
    // Still short: later ticks wait at the raised priority.
    gpTimer->SetDate(CDate(0, 2, 1501));
    p.NotifyTick(0);
    EXPECT_EQ(Count(_CGXEVT_GAINMONEY_, true), 1);
    EXPECT_FALSE(p.IsCanceled());
}

}  // namespace
}  // namespace aitest
