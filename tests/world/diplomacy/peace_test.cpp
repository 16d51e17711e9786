/*
 * Checks peace offers from the terms to the stored record: the score, the forced and white peace
 * rules, the cash limit, which provinces can change hands, parsing and writing, and the order in
 * which the global lists are torn down. Most tests start from one war between country 1 and
 * country 2 and describe the two parties with CGXPeaceSide values. Scores are worked out by
 * CalculateScore and kept in the offer, so a changed term shows only after another call.
 */
#include "DiplomacyFixture.h"
#include "nations/CountryCreationInfo.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Country 1 attacks and country 2 defends. The war is on gGlobal.m_WarList, so the tests do not
// delete it themselves.
class PeaceTest : public DiplomacyFixture {
public:
    PeaceTest()
    {
        a = Country(1);
        d = Country(2);
        war = War({1}, {2});
    }
    CGXCountry* a;
    CGXCountry* d;
    CGXWar* war;
};

// Each call works the score out anew from the terms; it does not add to the last one. Returning
// control to the owner raises it by 20, vassalisation adds 70, and religion, access and annexation
// together add another 70.
TEST_F(PeaceTest, ScorePricesTheTerms)
{
    Province(20, d, a)->income = 16;  // occupied
    Town(20);                          // a city of war value 16 / 2 + 2 = 10
    CGXPeaceOffer offer;
    offer.AddProvince(20, 1);
    offer.cash = 100.0f;
    offer.CalculateScore();
    EXPECT_EQ(offer.score, 24);
    CProvince::GetProvince(20)->controller = d;  // held by its owner
    offer.CalculateScore();
    EXPECT_EQ(offer.score, 44);
    offer.vassalisation = 1;
    offer.CalculateScore();
    EXPECT_EQ(offer.score, 114);
    offer.religion = offer.access = 1;
    offer.annexation = 1;
    offer.CalculateScore();
    EXPECT_EQ(offer.score, 184);
}

// A score of 0 is not enough for a white peace: cash of 1 still scores 0 but already counts as a
// term, while 0.5 does not.
TEST_F(PeaceTest, WhitePeaceAndForcedOffers)
{
    CGXPeaceOffer offer;
    offer.cash = 0.5f;
    offer.CalculateScore();
    EXPECT_TRUE(offer.IsWhitePeace());
    offer.cash = 1.0f;
    offer.CalculateScore();
    EXPECT_EQ(offer.score, 0);
    EXPECT_FALSE(offer.IsWhitePeace());

    struct Case {
        int demanding, value, score, annexation;
        bool forced;
    } cases[] = {
        {1, 80, 30, 0, true}, {1, 80, 31, 0, false}, {0, 20, 30, 0, true},
        {0, 20, 29, 0, false}, {1, 200, 0, 1, false},
    };
    // The first four rows sit on both sides of a limit. With a value of 80, a demand is forced at
    // a score of 30 but not at 31; with a value of 20, an offer is forced at 30 but not at 29. The
    // last row has the widest gap, yet annexation rules force out.
    for (const Case& c : cases) {
        CGXPeaceOffer o;
        o.demanding = c.demanding;
        o.value = c.value;
        o.score = c.score;
        o.annexation = c.annexation;
        EXPECT_EQ(o.IsForced(), c.forced) << c.demanding << " " << c.value << " " << c.score;
    }
}

// A debt counts as 0 and fractions are cut off. For a whole side the treasuries add up to 9000 +
// 6000 + 7000 = 22000, but the answer stops at 15000.
TEST_F(PeaceTest, MaximumCash)
{
    a->m_fTreasury = -200.0f;
    CGXPeaceSide single{nullptr, nullptr, 1, 1};
    EXPECT_EQ(CGXPeaceOffer::GetMaxCashFromPeaceSide(single), 0);
    a->m_fTreasury = 1234.9f;
    EXPECT_EQ(CGXPeaceOffer::GetMaxCashFromPeaceSide(single), 1234);
    Country(3)->m_fTreasury = 6000.0f;
    Country(4)->m_fTreasury = 7000.0f;
    a->m_fTreasury = 9000.0f;
    // Kept out of the global list, so the test has to delete it itself.
    CGXAlliance* side = Alliance(CGXAlliance::kWar, {1, 3, 4}, false);
    CGXPeaceSide whole{side, nullptr, 0, 1};
    EXPECT_EQ(CGXPeaceOffer::GetMaxCashFromPeaceSide(whole), 15000);
    delete side;
}

TEST_F(PeaceTest, SidesAndNewOwners)
{
    CGXPeaceSide side;
    side.country = 2;
    // The return value tells whether the country is on the attacking side. The call also points
    // the side at the war's own alliance and score table, so the side must not outlive the war.
    EXPECT_FALSE(side.updateSideFromWar(war));
    EXPECT_EQ(side.alliance, war->defenders);
    EXPECT_EQ(side.scoreTable, &war->defenderScore);
    side.country = 1;
    EXPECT_TRUE(side.updateSideFromWar(war));
    EXPECT_EQ(side.scoreTable, &war->attackerScore);

    CProvince* held = Province(20, d, a);
    CProvince* own = Province(21, d, d);
    CProvince* elsewhere = Province(22, d, Country(5));
    CGXPeaceSide single{war->attackers, nullptr, 1, 1};
    EXPECT_EQ(CGXPeaceOffer::GetPotentialNewOwner(single, *held), 1);
    EXPECT_EQ(CGXPeaceOffer::GetPotentialNewOwner(single, *own), 1);
    // Country 5 controls the province and belongs to neither side, so nobody is named as new
    // owner.
    EXPECT_EQ(CGXPeaceOffer::GetPotentialNewOwner(single, *elsewhere), 0);
}

TEST_F(PeaceTest, EligibleProvinces)
{
    Province(20, d, a);                          // held by the taker
    Province(21, d, d);                          // the giver's own, not national to the taker
    Province(22, d, a)->isCapital = 1;           // a capital
    Province(23, d, Country(339));               // national to the taker, held by rebels
    Province(24, d, a);                          // listed in another offer
    Province(25, d, a);                          // already in this offer
    a->m_nationalProvinces.Append(23);
    auto* other = new CGXPeaceOffer;
    other->AddProvince(24, 1);
    // Offers in the global list block their provinces for other offers, so this one must be there
    // before the query.
    gGlobal.m_PeaceOfferList.Append(other);
    CGXPeaceOffer offer;
    offer.AddProvince(25, 1);
    CGXPeaceSide taker{war->attackers, nullptr, 1, 1};
    CGXPeaceSide giver{war->defenders, nullptr, 1, 2};
    // The list is handed over to the caller, which is why a unique_ptr takes it.
    std::unique_ptr<CList<int>> list(offer.GetEligibleProvinces(taker, giver));
    std::vector<int> got;
    for (int id : *list)
        got.push_back(id);
    EXPECT_EQ(got, (std::vector<int>{20, 23}));
    // An id on the giver's list that names no province is skipped.
    d->m_ownedProvinces.Append(5000);
    std::unique_ptr<CList<int>> again(offer.GetEligibleProvinces(taker, giver));
    EXPECT_EQ(again->GetSize(), 2);
}

// Writing, reading back and writing again must give the same text, which catches a field that is
// lost on either way.
TEST_F(PeaceTest, RecordRoundTripsAndRefusesOverlongOrUnevenLists)
{
    auto parser = OpenRecord(
        "peace = { war = { type = 4712 id = 9 } from = SWE to = DAN cash = 150.000 provinces = { 12, 13 } "
        "newowners = { SWE SWE } numberofcolonies = 0 value = 40 demanding = yes seperatefrom = no "
        "seperateto = yes isbetter = no annexation = no religion = yes }");
    CGXPeaceOffer offer;
    offer.ParseFields(*parser);
    EXPECT_EQ(offer.provinceCount, 2);
    EXPECT_EQ(offer.newOwners[1], CCountryDB::TagToID("SWE"));
    EXPECT_TRUE(offer.demanding && offer.separateTo && offer.religion && !offer.separateFrom);
    const std::string text = WriteRecord(TOK_PEACE, offer.GetScript());
    auto again = OpenRecord(text);
    CGXPeaceOffer back;
    back.ParseFields(*again);
    EXPECT_EQ(WriteRecord(TOK_PEACE, back.GetScript(), "second.txt"), text);

    std::string many = "peace = { provinces = {";
    // The ids wrap round after 2019, so each one stays in the range 1 to 2019 and the number of
    // entries is what the parser refuses.
    for (int i = 0; i < 2021; ++i)
        many += " " + std::to_string(1 + i % 2019);
    many += " } }";
    const char* bad[][2] = {
        {"peace = { provinces = { 12 13 } newowners = { SWE } }", "new owners do not match"},
        {"peace = { provinces = { 0 } }", "Illegal province id"},
        {"peace = { newowners = { XXX } }", "Illegal tag"},
        {"peace = { demanding = perhaps }", "Illegal argument"},
        {"peace = { war = 3 }", "No left curly"},
        {"peace = { terms = 3 }", "Peace : Unexpected field"},
        {many.c_str(), "too many provinces"},
    };
    // A fatal error stops the parsing midway, so each row gets its own parser and offer.
    for (auto& c : bad) {
        SCOPED_TRACE(std::string(c[0]).substr(0, 60));
        auto p = OpenRecord(c[0]);
        auto o = std::make_unique<CGXPeaceOffer>();
        EXPECT_NE(FatalOf([&] { o->ParseFields(*p); }).find(c[1]), std::string::npos);
    }
}

// Objects that note their deletion.
std::vector<std::string> gDeleted;
// The base destructor is virtual, so deleting through a list of base pointers still reaches the
// note.
struct NotedAlliance : CGXAlliance {
    ~NotedAlliance() override { gDeleted.push_back("alliance"); }
};
struct NotedWar : CGXWar {
    ~NotedWar() override { gDeleted.push_back("war"); }
};
struct NotedOffer : CGXPeaceOffer {
    ~NotedOffer() override { gDeleted.push_back("offer"); }
};

// Offers go first, then wars, then alliances, and each object is noted exactly once; a double
// delete or a leak would change the list.
TEST_F(PeaceTest, TeardownDeletesEachObjectOnceOffersFirst)
{
    gDeleted.clear();
    {
        // A separate CGXGlobal, so that the end of the block runs its destructor while the shared
        // gGlobal stays untouched.
        auto global = std::make_unique<CGXGlobal>();
        global->m_AllianceList.Append(new NotedAlliance);
        global->m_AllianceList.Append(new NotedAlliance);
        global->m_WarList.Append(new NotedWar);
        global->m_PeaceOfferList.Append(new NotedOffer);
        // Fills lists of the first used slot and of slot 339, so the destructor also meets
        // creation data that is not empty.
        global->m_CreationInfo[339].minimum.Append(4);
        global->m_CreationInfo[0].extra.Append(5);
    }
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"offer", "war", "alliance", "alliance"}));
    gDeleted.clear();
    { CGXGlobal empty; }
    EXPECT_TRUE(gDeleted.empty());
}

}  // namespace
}  // namespace worldtest
