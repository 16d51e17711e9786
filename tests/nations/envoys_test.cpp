// Envoys: the yearly rates, the month's growth, the use and gain events and
// the texts that explain the rates.
#include <string>

#include "CountryFixture.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "world/Religion.h"
#include "world/Cheats.h"

namespace {

// All these tests work on the country in slot 5. The rate tests write the fields that feed a
// yearly rate, then check both the number and the text that explains it, so the two have to be
// changed together. The last test leaves the rates alone and sends events that move the stocks.
class Envoys : public nationstest::CountryFixture {
protected:
    // The cheat flags are static and outlive the country. Without this reset the fantasy flag set
    // in the colonist test would leak into whichever test runs next.
    ~Envoys() override { CGXCheats::AllOff(); }
    static bool Has(const char* text, const std::string& part) { return std::string(text).find(part) != std::string::npos; }
};

TEST_F(Envoys, DiplomatsFromTheRulerWarAndFaith)
{
    CGXCountry* c = Country(5);
    c->hasMonarch = 1;
    c->m_nDIP = 4;
    // Faith's share is read from the religion table, so a new value there needs no change to the
    // sums below.
    const float faith = CGXReligion::_vDiplomats[GXRELIGION_CATHOLIC];
    EXPECT_FLOAT_EQ(c->GetYearlyDiplomats(), 1.0f + faith);
    c->m_fDiplomats = 0.0f;
    // A month adds a twelfth of the yearly rate. The stock is emptied first so that it ends up
    // equal to that share.
    c->GetNewDiplomats();
    EXPECT_FLOAT_EQ(c->m_fDiplomats, (1.0f + faith) / 12.0f);
    c->m_nDIP = 8;
    c->m_pDiplomacy->m_bAtWar = 1;
    EXPECT_FLOAT_EQ(c->GetYearlyDiplomats(), 4.0f + faith);
    const char* text = c->GetYearlyDiplomatsString();
    EXPECT_TRUE(Has(text, "Ruler's diplomacy: +3.00\r\n")) << text;
    EXPECT_TRUE(Has(text, "At war")) << text;
    EXPECT_TRUE(Has(text, CGXReligion::GetName(GXRELIGION_CATHOLIC))) << text;
    EXPECT_TRUE(Has(text, "At most 6 diplomats")) << text;
}

TEST_F(Envoys, NoColonistsWithoutAPortOrAFrontier)
{
    CGXCountry* c = Country(5);
    c->m_nDynamism = 3;
    c->m_fPortShare = 0.0f;
    EXPECT_FLOAT_EQ(c->GetYearlyColonists(), 0.0f);
    EXPECT_STREQ(c->GetYearlyColonistsString(), "Without a port or a frontier no colonists can be sent");
    c->m_bCanExpand = 1;  // a frontier is enough
    const float faith = CGXReligion::_vColonists[GXRELIGION_CATHOLIC];
    EXPECT_FLOAT_EQ(c->GetYearlyColonists(), faith + 3.0f + 1.0f);
    const char* text = c->GetYearlyColonistsString();
    EXPECT_TRUE(Has(text, "Dynamism: +3\r\n")) << text;
    EXPECT_TRUE(Has(text, "Frontier: +1.00\r\n")) << text;
    EXPECT_FALSE(Has(text, "Shipyards")) << text;
    EXPECT_TRUE(Has(text, "Domestic policy: +0.00\r\n")) << text;  // never "+-0.00"
    c->m_nDynamism = -20;
    EXPECT_FLOAT_EQ(c->GetYearlyColonists(), 0.0f);  // never negative
    CGXCheats::_isFantasy = 1;
    // Dynamism is still -20 here, so the flag replaces the computed rate with 6 and does not add
    // to it.
    EXPECT_FLOAT_EQ(c->GetYearlyColonists(), 6.0f);
    EXPECT_FLOAT_EQ(c->GetYearlyMerchants(), 6.0f);
}

TEST_F(Envoys, MerchantTerms)
{
    CGXCountry* c = Country(5);
    c->SetStability(0);
    c->m_nCoastalCores = 40;
    c->m_fPortShare = 0.5f;
    // 40 coastal cores at a port share of 0.5 count for 2; the tiny share below brings the same 40
    // down to 0.
    EXPECT_EQ(c->GetMerchantTerms().coastal, 2);
    c->m_fPortShare = 0.0005f;
    EXPECT_EQ(c->GetMerchantTerms().coastal, 0);
    c->m_nCoastalCoresReligion1 = 9;
    c->m_nCoastalCoresReligion0 = 2;
    EXPECT_EQ(c->GetMerchantTerms().religion, 3);  // 5, at most 3
    c->SetStability(-3);
    EXPECT_EQ(c->GetMerchantTerms().stability, -2);
    EXPECT_TRUE(Has(c->GetYearlyMerchantsString(), "Stability: -2\r\n"));
    c->SetStability(3);
    EXPECT_EQ(c->GetMerchantTerms().stability, 3);  // 4, clamped
    EXPECT_TRUE(Has(c->GetYearlyMerchantsString(), "Stability: +3\r\n"));

    c->m_nOwnCentresOfTrade = 8;  // 3 + 0 + 8 + 3 = 14 before the policy
    EXPECT_FLOAT_EQ(c->GetYearlyMerchants(), 12.0f);
    EXPECT_TRUE(Has(c->GetYearlyMerchantsString(), "At most 12 merchants a year"));
    // Without the centres the sum before the policy is 3 + 0 + 0 + 3 = 6, below the limit, so the
    // line about it must disappear.
    c->m_nOwnCentresOfTrade = 0;
    EXPECT_FALSE(Has(c->GetYearlyMerchantsString(), "At most 12 merchants a year"));
    c->m_pPolicy->slider[CGXDomesticPolicy::kMercantilism] = 10;  // -2 from the policy
    EXPECT_FLOAT_EQ(c->GetYearlyMerchants(), 4.0f);
    EXPECT_TRUE(Has(c->GetYearlyMerchantsString(), "Domestic policy: -2.00\r\n"));
}

TEST_F(Envoys, UsingAndGainingStayWithinThePool)
{
    CGXCountry* c = Country(5);
    struct Case {
        int type;
        float CGXCountry::*stock;
        float before, after;
    };
    // The first four types use one unit and stop at 0 (0.4 becomes 0), the last four gain one and
    // stop at 6 (5.5 becomes 6).
    const Case cases[] = {
        {88, &CGXCountry::m_fDiplomats, 0.4f, 0.0f},   {87, &CGXCountry::m_fColonists, 2.5f, 1.5f},
        {89, &CGXCountry::m_fMerchants, 0.0f, 0.0f},   {153, &CGXCountry::m_fMissionaries, 7.0f, 6.0f},
        {92, &CGXCountry::m_fDiplomats, 5.5f, 6.0f},   {90, &CGXCountry::m_fColonists, 6.0f, 6.0f},
        {91, &CGXCountry::m_fMerchants, 1.0f, 2.0f},   {152, &CGXCountry::m_fMissionaries, 0.2f, 1.2f},
    };
    for (const Case& k : cases) {
        c->*k.stock = k.before;
        CGXGenericEvent e(k.type, CGXID(3, 5));
        // The result is 3 even when the stock cannot move, as with merchants at 0 or colonists at
        // 6.
        EXPECT_EQ(c->Update(&e), 3) << k.type;
        EXPECT_FLOAT_EQ(c->*k.stock, k.after) << k.type;
    }
}

}  // namespace
