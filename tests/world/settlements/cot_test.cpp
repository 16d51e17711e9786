// Centres of trade: stagnation, monopoly, the chance-of-success roll and the
// centre, merchant and en-route records with the host's rescheduling.
#include "SettlementFixture.h"
#include "foundation/Random.h"

namespace {

using worldtest::SettlementFixture;

// Gives each test an empty COT process, the place where ReadCOTRecord enters the centres it reads.
// The derived destructor runs before the fixture's, so the process is deleted while the provinces
// still exist, and the global pointer is cleared so that no later test sees the old one.
class CentresOfTrade : public SettlementFixture {
protected:
    CentresOfTrade() { CGXGame::_pCOTCalcProcess = new CGXCOTCalcProcess; }
    ~CentresOfTrade() override
    {
        delete CGXGame::_pCOTCalcProcess;
        CGXGame::_pCOTCalcProcess = nullptr;
    }
};

// Sets the game generator to a state whose next roll % 100 is r.
void NextRollIs(int r)
{
    // Tries states from 1 upwards on a separate generator, so the game's own is touched only once
    // a match is found. The value r must lie in 0 to 99, since the loop has no other way out.
    for (uint32_t s = 1;; ++s) {
        CRandomGenerator g(s);
        if (g.Next() % 100 == r) {
            GameRandom().SetState(s);
            return;
        }
    }
}

TEST_F(CentresOfTrade, ChanceOfSuccessBoundaries)
{
    struct Case {
        int chance;
        int rollFrom, rollTo;
        int answer;
    };
    // The rows fit a tenth of the chance as the best band and a tenth of the remainder as the
    // worst. For chance 50 that is 0 to 5 for answer 3 and the rolls above 95 for answer 0, with
    // the chance itself dividing 2 from 1. At 100 there is no failing answer, and at 0 only roll 0
    // succeeds.
    const Case cases[] = {
        {50, 0, 5, 3}, {50, 6, 50, 2}, {50, 51, 95, 1}, {50, 96, 99, 0},
        {0, 0, 0, 3},  {0, 1, 90, 1},  {0, 91, 99, 0},
        {100, 0, 10, 3}, {100, 11, 99, 2},
    };
    for (const Case& c : cases)
        for (int r = c.rollFrom; r <= c.rollTo; ++r) {
            // Get uses up a roll, so the state has to be set again before each call.
            NextRollIs(r);
            EXPECT_EQ(CGXCoS::Get(c.chance), c.answer) << "chance " << c.chance << " roll " << r;
        }
}

TEST_F(CentresOfTrade, StagnationMonopolyAndTotalLevel)
{
    CGXCOT cot;
    EXPECT_EQ(cot.sprite->type, 6);
    cot.stagnation = 108;
    // Stagnation is held between 0 and 110: 108 + 5 stops at 110, and 1 - 3 stops at 0.
    cot.ChangeStagnation(5);
    EXPECT_FLOAT_EQ(cot.stagnation, 110);
    cot.stagnation = 1;
    cot.ChangeStagnation(-3);
    EXPECT_FLOAT_EQ(cot.stagnation, 0);
    const float levels[] = {2.9f, 3.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        cot.merchants[i + 1] = new CGXCOTMerchant;
        cot.merchants[i + 1]->SetLevel(levels[i]);
        cot.merchants[i + 1]->value = 5;
    }
    cot.CalculateTotalLevel();
    // The levels add up to 11.9 and the total is kept as the whole number 11. The one merchant at
    // level 6 makes the monopoly; 5 and 4 further down do not.
    EXPECT_EQ(cot.totalLevel, 11);
    EXPECT_TRUE(cot.HasAMonopoly());
    cot.ClearMerchantsValues();
    EXPECT_FLOAT_EQ(cot.merchants[2]->value, 0);
    cot.DeleteLevels();
    cot.merchants[1] = new CGXCOTMerchant;
    cot.merchants[1]->SetLevel(5.0f);
    cot.merchants[2] = new CGXCOTMerchant;
    cot.merchants[2]->SetLevel(4.0f);
    EXPECT_FALSE(cot.HasAMonopoly());
}

// Every slot with a merchant is visited once, in slot order, as a walk of
// all the slots that reads each slot when it comes to it: a visit may empty
// or fill the slots after its own (a block already tested included).
TEST_F(CentresOfTrade, EveryMerchantIsVisitedInSlotOrderAsTheVisitsLeaveThem)
{
    CGXCOT cot;
    CGXCOTMerchant kept[6];
    // Slots 1 and 3 share the block 0 to 3, slot 4 lies in the next one, and 337 and 339 share the
    // block 336 to 339. Two of the blocks therefore have gaps inside them.
    for (int slot : {1, 3, 4, 337, 339})
        cot.merchants[slot] = &kept[0];
    std::vector<int> seen;
    cot.ForEachMerchant([&](int slot, CGXCOTMerchant& m) {
        seen.push_back(slot);
        EXPECT_EQ(&m, cot.merchants[slot]);
        if (slot == 1) {
            cot.merchants[3] = nullptr;      // later in the same block of four
            cot.merchants[2] = &kept[1];     // filled in the same block
            cot.merchants[6] = &kept[2];     // a block not yet tested
            cot.merchants[0] = &kept[3];     // behind the walk: not visited
        }
    });
    // Slot 3 was emptied before the walk reached it, 2 and 6 were filled in time, and 0 was filled
    // too late.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 6, 337, 339}));
    for (CGXCOTMerchant*& m : cot.merchants)
        m = nullptr;  // borrowed: the centre must not delete them
    seen.clear();
    cot.ForEachMerchant([&](int slot, CGXCOTMerchant&) { seen.push_back(slot); });
    EXPECT_TRUE(seen.empty());
}

TEST_F(CentresOfTrade, DistanceAcrossTheWrap)
{
    P(1).boundingBox[0] = 0, P(1).boundingBox[2] = 200;        // centre x 100
    P(2).boundingBox[0] = 18744, P(2).boundingBox[2] = 18844;  // centre x 18794
    CGXCOT cot;
    cot.location = 1;
    EXPECT_FLOAT_EQ(cot.GetDistanceTo(1), 0.0f);
    // The bounding boxes have no height, so only x counts. The direct gap is 18694; the short
    // distance expected here is the way round the map's edge.
    EXPECT_NEAR(cot.GetDistanceTo(2), 2.5f, 1e-4);
}

// Holds the cases the reader must settle: two blocks for POR, a level above the limit of 6 for
// ENG, and two en-route merchants that differ in month and success.
constexpr const char* kCentre =
    "cot = { location = 50 failure = 12.500 "
    "merchant = { tag = POR level = 2.000 value = 3.000 } "
    "merchant = { tag = ENG level = 7 value = 1.250 "
    "extra = { country = ENG date = { year = 1500 month = june day = 3 } location = 50 success = yes } "
    "extra = { country = ENG date = { year = 1500 month = july day = 3 } location = 50 success = no } } "
    "merchant = { tag = POR level = 4.000 value = 0.000 } }";

TEST_F(CentresOfTrade, RecordReadsRoundTripsAndTheHostReschedulesArrivals)
{
    auto parser = OpenRecord(kCentre);
    ASSERT_EQ(gParserHooks.ReadCOT, nullptr);  // the fixture does not install the session's readers
    // Unlike ParseFields on its own, this also enters the new centre in the process and links it
    // to province 50.
    ASSERT_EQ(ReadCOTRecord(*parser), 0);
    ASSERT_EQ(CGXGame::_pCOTCalcProcess->count, 1);
    CGXCOT* cot = CGXGame::_pCOTCalcProcess->cot[0];
    EXPECT_EQ(P(50).cot, cot);
    EXPECT_FLOAT_EQ(cot->stagnation, 12.5f);
    const int por = CCountryDB::TagToID("POR"), eng = CCountryDB::TagToID("ENG");
    ASSERT_NE(cot->GetMerchant(por), nullptr);
    EXPECT_FLOAT_EQ(cot->GetMerchant(por)->level, 4.0f);  // the second block for a tag wins
    ASSERT_NE(cot->GetMerchant(eng), nullptr);
    EXPECT_FLOAT_EQ(cot->GetMerchant(eng)->level, 6.0f);
    ASSERT_EQ(cot->GetMerchant(eng)->enRoute.GetSize(), 2);
    EXPECT_EQ((*cot->GetMerchant(eng)->enRoute.Begin().Next())->success, 0);

    auto scheduled = TakeScheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    for (const auto& s : scheduled) {
        EXPECT_EQ(s.type, 168u);
        // The arrivals go to the merchant's country, not to the centre.
        EXPECT_EQ(s.receiver, CGXID(kIdTypeCountry, static_cast<uint32_t>(eng)));
    }

    const std::string text = WriteRecord(TOK_COT, cot->GetScript());
    auto again = OpenRecord(text);
    CGXCOT back;
    ASSERT_EQ(back.ParseFields(*again), 0);
    // Reading the second centre schedules its arrivals again; they are dropped, as only the text
    // is compared.
    TakeScheduled();
    EXPECT_EQ(WriteRecord(TOK_COT, back.GetScript()), text);
    EXPECT_NE(text.find("success = no"), std::string::npos);

    cot->GetMerchant(eng)->DelEnRoute();
    EXPECT_EQ(cot->GetMerchant(eng)->enRoute.GetSize(), 1);
    // The new country must also reach the merchant still en route, not just the one in the centre.
    cot->GetMerchant(eng)->SetCountryID(7);
    EXPECT_EQ((*cot->GetMerchant(eng)->enRoute.Begin())->country, 7);
}

TEST_F(CentresOfTrade, AClientReadsMerchantsEnRouteButSchedulesNothing)
{
    // Must come before the reading, since arrivals are scheduled while the record is parsed.
    BecomeClient();
    auto parser = OpenRecord(kCentre);
    ASSERT_EQ(ReadCOTRecord(*parser), 0);
    EXPECT_TRUE(TakeScheduled().empty());
}

TEST_F(CentresOfTrade, RecordErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"cot = { merchant = { level = 2 } }", "COT Merchant needs to have a countrytag"},
        {"cot = { merchant = { tag = XXX } }", "COT Merchant needs to have a countrytag"},
        {"cot = { merchant = 3 }", "No left curly"},
        {"cot = { value = 3 }", "COT : Unexpected field"},
        {"cot = { merchant = { tag = POR size = 3 } }", "Unexpected Field"},
        {"cot = { merchant = { tag = POR extra = { port = 3 } } }", "Unexpected Field"},
        {"cot = { location = 2020 }", "COT : illegal location"},
        {"cot = { merchant = { tag = POR extra = { location = 0 } } }", "COT : illegal location"},
    };
    for (auto [text, message] : cases) {
        const std::string error = FatalOf([&, text = text] {
            auto parser = OpenRecord(text);
            ReadCOTRecord(*parser);
        });
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
    // None of the failed records may leave a centre behind in the process, even where the error
    // comes deep inside a merchant.
    EXPECT_EQ(CGXGame::_pCOTCalcProcess->count, 0);
    EXPECT_EQ(P(1).cot, nullptr);
}

}  // namespace
