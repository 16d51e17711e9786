// The culture table and a country's accepted cultures.
#include <gtest/gtest.h>

#include "../world/economy/WorldFixture.h"
#include "foundation/Keywords.h"
#include "nations/Culture.h"
#include "session/EventClasses.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace worldtest {
namespace {

// Checks the culture table, the ordered list of accepted cultures, the list's script form, and the
// way a country uses it. The table and list tests need no world, while the record and country
// tests take theirs from WorldFixture. List order carries meaning throughout: the first entry is
// the primary culture, so adding, removing and reading back are checked by position as well as by
// membership.
TEST(CultureTable, WhichTagKeyAndName)
{
    struct Case {
        const char* tag;
        GXCultureType culture;
    };
    // Case does not matter, so "italian" and "ITALIAN" both give 1. Culture 72 has the tag
    // "Chihan" although its key is CULTURE_HAN, so "han" finds nothing and gives 0, as the empty
    // tag does.
    const Case cases[] = {
        {"italian", 1}, {"ITALIAN", 1}, {"Chihan", 72}, {"han", 0}, {"none", 0}, {"marathi", 108}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXCulture::Which(c.tag), c.culture) << c.tag;
    EXPECT_EQ(CGXCulture::Which(nullptr), 0);
    EXPECT_STREQ(CGXCulture::GetTag(108), "marathi");
    // Indices outside the table, here 109 and below -1, fall back to the entry of culture 0.
    EXPECT_STREQ(CGXCulture::GetTag(109), "none");
    EXPECT_STREQ(CGXCulture::GetKey(1), "CULTURE_ITALIAN");
    EXPECT_STREQ(CGXCulture::GetKey(72), "CULTURE_HAN");
    EXPECT_STREQ(CGXCulture::GetKey(-1), "CULTURE_NONE");
    // Every tag finds itself.
    for (int i = 0; i < CGXCulture::kCount; ++i)
        EXPECT_EQ(CGXCulture::Which(CGXCulture::GetTag(i)), i);
}

TEST(CultureList, AddRemoveAndPrimary)
{
    CGXCulture c;
    EXPECT_EQ(c.GetPrimary(), 0);
    c.Add(2);
    c.Add(7);
    c.Add(2);  // already accepted: stays where it is
    EXPECT_EQ(c.GetList().GetSize(), 2);
    EXPECT_EQ(c.GetPrimary(), 2);
    EXPECT_TRUE(c.IsAccepted(7));
    c.Remove(9);  // not accepted: nothing changes
    EXPECT_EQ(c.GetList().GetSize(), 2);
    // Removing the first entry promotes the next: 2, 7 becomes 7.
    c.Remove(2);
    EXPECT_EQ(c.GetPrimary(), 7);
    EXPECT_FALSE(c.IsAccepted(2));
}

class CultureRecord : public WorldFixture {};

TEST_F(CultureRecord, ReadsWritesAndReadsBack)
{
    CGXCulture c;
    // Parsing keeps repeats, unlike Add, so this record gives the list 2, 7, 2, 0.
    auto parser = OpenRecord("culture = { type = \"german\" type = \"FRENCH\" type = \"german\" type = \"elvish\" }");
    ASSERT_EQ(c.ParseFields(*parser), 0);
    // A repeated tag is kept twice; an unknown one is culture 0.
    ASSERT_EQ(c.GetList().GetSize(), 4);
    const std::string written = WriteRecord(TOK_CULTURE, c.GetScript());
    EXPECT_NE(written.find("\"german\""), std::string::npos);
    EXPECT_NE(written.find("\"french\""), std::string::npos);
    CGXCulture back;
    auto again = OpenRecord(written);
    ASSERT_EQ(back.ParseFields(*again), 0);
    auto a = c.GetList().Begin();
    auto b = back.GetList().Begin();
    // The loop stops at the shorter list; the check after it catches a difference in length.
    for (; !a.IsEnd() && !b.IsEnd(); a = a.Next(), b = b.Next())
        EXPECT_EQ(*a, *b);
    EXPECT_TRUE(a.IsEnd() && b.IsEnd());
    // A later removal removes one of the two.
    c.Remove(2);
    // 2, 7, 2, 0 has lost its first 2 and is now 7, 2, 0: culture 2 is still accepted, but 7 is
    // primary.
    EXPECT_TRUE(c.IsAccepted(2));
    EXPECT_EQ(c.GetPrimary(), 7);
}

TEST_F(CultureRecord, FatalRecords)
{
    CGXCulture c;
    auto other = OpenRecord("culture = { tag = \"german\" }");
    EXPECT_NE(FatalOf([&] { c.ParseFields(*other); }).find("unknown lhs in culture"), std::string::npos);
    auto open = OpenRecord("culture = { type = \"german\"");
    EXPECT_NE(FatalOf([&] { c.ParseFields(*open); }).find("end of file"), std::string::npos);
}

TEST_F(CultureRecord, CulturesText)
{
    CGXCulture c;
    EXPECT_STREQ(c.GetCultures(), "None");
    c.Add(2);
    c.Add(7);
    EXPECT_STREQ(c.GetCultures(), "German, French");
    EXPECT_STREQ(CGXCulture::GetName(72), "Han");
}

TEST_F(CultureRecord, TheCountryTakesEvents285And286)
{
    CGXCountry* c = Country(5);
    EXPECT_EQ(c->GetPrimaryCulture(), 0);  // no culture, no capital
    // The repeated 13 is still answered with 3, yet the list stays at two entries.
    for (int culture : {13, 63, 13}) {
        CGXIntEvent add(285, CGXID(3, 5));
        add.GetData()->value = culture;
        EXPECT_EQ(c->Update(&add), 3);
    }
    EXPECT_EQ(c->m_pCulture->GetList().GetSize(), 2);
    EXPECT_EQ(c->GetPrimaryCulture(), 13);
    EXPECT_TRUE(c->IsCultureAccepted(63));
    CGXIntEvent remove(286, CGXID(3, 5));
    remove.GetData()->value = 13;
    EXPECT_EQ(c->Update(&remove), 3);
    EXPECT_EQ(c->GetPrimaryCulture(), 63);
    EXPECT_FALSE(c->IsCultureAccepted(13));
}

TEST_F(CultureRecord, TheCapitalsCultureIsPrimaryButAcceptedOnlyWhenListed)
{
    CGXCountry* c = Country(5);
    CGameMapProvince::EnsureProvinces();
    CProvince* capital = CProvince::GetProvince(40);
    // The province is shared with other tests, so its culture is put back at the end.
    const GXCultureType saved = capital->culture;
    capital->culture = 13;
    c->m_nCapital = 40;
    EXPECT_EQ(c->GetPrimaryCulture(), 13);  // nothing listed: the capital's
    EXPECT_FALSE(c->IsCultureAccepted(13));
    c->m_pCulture->Add(13);
    EXPECT_TRUE(c->IsCultureAccepted(13));
    capital->culture = saved;
}

}  // namespace
}  // namespace worldtest
