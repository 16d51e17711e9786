// The financial minister: the weighted centres of trade, the merchant plan
// and the trade-agreement offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "ExpansionFixture.h"
#include "foundation/Random.h"
#include "session/Timer.h"
#include "world/COT.h"
#include "world/COTCalc.h"

namespace aitest {
namespace {

class Financial : public ExpansionFixture {
protected:
    static constexpr int Home = 700, Own = 701, Far = 702, Poor = 703;
    Financial()
    {
        CGXGame::_pCOTCalcProcess = new CGXCOTCalcProcess;
        process = CGXGame::_pCOTCalcProcess;
        Place(Home, country, 0);
        Place(Own, country, 0);
        Place(Far, other, 2000);
        Place(Poor, other, 10);
        country->m_nCapital = Home;
        own = Centre(Own, 10.0f);
        far = Centre(Far, 100.0f);
        poor = Centre(Poor, 0.01f);
        CProvince::GetProvince(Home)->cot = own;  // the capital trades in our own centre
        for (int id : {Own, Far, Poor})
            country->merchantOk.insert(id);
        prefs->traders = -1;  // the test starts what it wants
        fm = new CAIFinancialMinister(*king);
        fm->Create(static_cast<CAIAgent&>(*king));
        king->AddAgent(*fm);
        fm->Start();
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    ~Financial() override
    {
        CAIFinancialMinister::EvaluateTradeAgreement = &CAIFinancialMinister::OfferTradeAgreementPriority;
        CAIFinancialMinister::StartTradeAgreementPlan = &CAIFinancialMinister::StartOfferTradeAgreement;
        for (int id : {Home, Own, Far, Poor})
            CProvince::GetProvince(id)->cot = nullptr;
        delete process;
        CGXGame::_pCOTCalcProcess = nullptr;
    }
    CProvince* Place(int id, CGXCountry* owner, int x)
    {
        CProvince* p = Land(id);
        Province(id, owner, owner);
        // The whole box: what the map (or a test before) left in its height
        // would move the centre and so the distances the weights divide by.
        p->boundingBox[0] = x;
        p->boundingBox[1] = 0;
        p->boundingBox[2] = x + 10;
        p->boundingBox[3] = 10;
        p->continent = 2;
        std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 1);
        return p;
    }
    CGXCOT* Centre(int province, float value)
    {
        CGXCOT* c = process->CreateCOT(province);
        process->AddCOT(c);
        c->value = value;
        return c;
    }
    // Without the distance, agreement and ownership steps.
    float Base(int province, float value)
    {
        const float cost = country->GetMerchantCost(province);
        return (cost > 1.0f ? value / cost : value) * 1.5f * 1.5f;
    }
    int Weight(int province)
    {
        for (CAISendMerchant* d : fm->GetDestinations())
            if (d->province == province)
                return d->weight;
        return -1;
    }
    // A seed whose first draw below 100 is (or is not) 0.
    static uint32_t SeedDrawing(bool zero)
    {
        for (uint32_t s = 1;; ++s) {
            GameRandom().Seed(s);
            if ((GameRand() % 100 == 0) == zero) {
                GameRandom().Seed(s);
                return s;
            }
        }
    }

    CGXCOTCalcProcess* process = nullptr;
    CGXCOT *own = nullptr, *far = nullptr, *poor = nullptr;
    CAIFinancialMinister* fm = nullptr;
};

TEST_F(Financial, TheCentresAndTheirWeights)
{
    const float distance = far->GetDistanceTo(Home);
    ASSERT_GT(distance, 1.0f);
    EXPECT_FLOAT_EQ(fm->EvaluateMerchantTo(Own), Base(Own, 10.0f) * 5.0f);
    EXPECT_FLOAT_EQ(fm->EvaluateMerchantTo(Far), Base(Far, 100.0f) / distance);
    country->m_pDiplomacy->GetRelation(B).trade = 1;
    EXPECT_FLOAT_EQ(fm->EvaluateMerchantTo(Far), Base(Far, 100.0f) * 1.5f);
    country->m_pDiplomacy->GetRelation(B).trade = 0;
    // Six or more levels of others: no bonus for an empty centre.
    far->totalLevel = 6;
    EXPECT_FLOAT_EQ(fm->EvaluateMerchantTo(Far) * 2.25f, Base(Far, 100.0f) / distance);
    far->totalLevel = 0;
    country->merchantOk.erase(Far);
    EXPECT_EQ(fm->EvaluateMerchantTo(Far), -1.0f);
    country->merchantOk.insert(Far);

    fm->EvaluateList();
    EXPECT_EQ(Weight(Poor), -1);  // worth less than 1.0
    EXPECT_EQ(Weight(Far), static_cast<int>(Base(Far, 100.0f) / distance));
    // Our own centre, then the home centre once more with weight 1.
    std::vector<std::pair<int, int>> list;
    for (CAISendMerchant* d : fm->GetDestinations())
        list.push_back({d->province, d->weight});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], std::make_pair(Own, static_cast<int>(Base(Own, 10.0f) * 5.0f)));
    EXPECT_EQ(list[2], std::make_pair(Own, 1));
    EXPECT_EQ(fm->GetTotalWeight(), list[0].second + list[1].second + 1);
}

TEST_F(Financial, TradersZeroStartsAPlanOnlyOnADrawOfZero)
{
    prefs->traders = 0;
    SeedDrawing(false);
    fm->StartMerchantPlan();
    EXPECT_TRUE(PlansOf(*fm, AI_PLAN_SEND_MERCHANT).empty());
    SeedDrawing(true);
    fm->StartMerchantPlan();
    EXPECT_EQ(PlansOf(*fm, AI_PLAN_SEND_MERCHANT).size(), 1u);
}

TEST_F(Financial, ARisingCostIsAskedAgainAndAWithdrawnRequestCancels)
{
    king->file = true;
    fm->SendMerchant(Far);
    auto plans = PlansOf(*fm, AI_PLAN_SEND_MERCHANT);
    ASSERT_EQ(plans.size(), 1u);
    auto* plan = static_cast<CAISendMerchantPlan*>(plans[0]);
    EXPECT_EQ(plan->GetPriority(), 85.0f);
    const float needed = plan->GetMoneyNeeded();
    EXPECT_EQ(needed, static_cast<float>(static_cast<int>(country->GetMerchantCost(Far) + 1.0f)));
    ASSERT_EQ(king->money, std::vector<float>{needed});
    EXPECT_EQ(king->merchants, std::vector<float>{1.0f});
    plan->AddMerchants(1.0f);
    CProvince::GetProvince(Far)->climate = 4;  // dearer now
    plan->AddMoney(needed);
    EXPECT_TRUE(plan->IsActive());
    ASSERT_EQ(king->money.size(), 2u);
    EXPECT_EQ(needed + king->money[1], static_cast<float>(plan->GetCost()));
    EXPECT_GT(king->money[1], 0.0f);

    // The king withdraws what the plan still waits for: it gives up, and the
    // minister tries again at once.
    prefs->traders = 100;
    king->CancelMyRequests(*plan);
    plan->AddMoney(1.0f);
    EXPECT_TRUE(plan->IsCanceled());
    auto now = PlansOf(*fm, AI_PLAN_SEND_MERCHANT);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], plan);
}

TEST_F(Financial, OneOfferPerCountryInSixYearsAndNoneAtWar)
{
    static std::vector<int> offered;
    offered.clear();
    CAIFinancialMinister::EvaluateTradeAgreement = [](CAIFinancialMinister&, int) { return 5.0f; };
    CAIFinancialMinister::StartTradeAgreementPlan = [](CAIFinancialMinister&, int c) -> CAIPlan* {
        offered.push_back(c);
        return nullptr;
    };
    CGXCheats::_isFantasy = 1;  // six merchants a year
    fm->EvaluateList();
    // Six whole years, not six calendar years: an offer of December 1512
    // waits until December 1518.
    const struct {
        CDate date;
        bool atWar;
        size_t offers;
    } steps[] = {{CDate(0, 0, 1500), true, 0},   {CDate(0, 0, 1500), false, 1}, {CDate(0, 0, 1505), false, 1},
                 {CDate(0, 0, 1506), false, 2},  {CDate(0, 11, 1512), false, 3}, {CDate(0, 0, 1518), false, 3},
                 {CDate(29, 10, 1518), false, 3}, {CDate(0, 11, 1518), false, 4}};
    for (const auto& s : steps) {
        gpTimer->SetDate(s.date);
        country->m_pDiplomacy->m_bAtWar = s.atWar ? 1 : 0;
        fm->ConsiderTradeAgreements();
        EXPECT_EQ(offered.size(), s.offers) << s.date.year << "-" << s.date.month + 1 << "-" << s.date.day + 1;
    }
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered[0], B);
    country->m_pDiplomacy->m_bAtWar = 0;
}

}  // namespace
}  // namespace aitest
