// The country's record as far as the world model reads it: its technology
// set, religion, ledger, loans, base victory points and losses.
#include "WorldFixture.h"
#include "world/Loans.h"
#include "nations/Country.h"
#include "world/WorldStandIns.h"

namespace {

using worldtest::WorldFixture;

// Feeds whole country records through the parser from top-level text, as a data file would be
// read. The tests then find the result in CGXCountry::_pCountry under the number of its tag.
class CountryRecord : public WorldFixture {
protected:
    CountryRecord() { InstallWorldStandIns(); }
    // Reads a file of top-level objects.
    void Load(const std::string& text)
    {
        // The same file name is used for each Load, so a second call reads only its own text. The
        // end-of-file test also looks for this name in the fatal message.
        WriteUserFile("country.txt", text);
        CGXParser parser("country.txt", "r");
        parser.Parse();
    }
};

// Reads a record, writes it, deletes the country, reads the written text and writes it once more.
// A field lost in either direction shows up in the second set of checks or in the comparison of
// the two texts.
TEST_F(CountryRecord, EveryPartRoundTrips)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    // The numbers differ from part to part, so a value stored in the wrong technology, ledger list
    // or loss record fails a check. The ledger lists hold three values only, and a list may be
    // that short.
    Load("country = { tag = SPA\n"
         "  religion = { type = sunni shiite = -2.5 }\n"
         "  technology = { land = { date = { year = 1503 month = july day = 4 } level = 12 value = 33.5 }\n"
         "                 naval = { level = 7 } stability = { level = -2 value = 4 } trade = { level = 3 }\n"
         "                 infra = { level = 9 } group = muslim }\n"
         "  ledger = { income = { 1 2 3 } thismonthexpense = { 0 0 4 } lastmonthincome = 6 }\n"
         "  basevp = { 1 2 3 4 5 6 7 }\n"
         "  loan = { id = { type = 4712 id = 501 } tag = POR interest = 12 amount = 300\n"
         "           expirydate = { year = 1510 month = january day = 0 } }\n"
         "  loan = { id = { type = 4712 id = 502 } tag = bank interest = 4 amount = 50\n"
         "           expirydate = { year = 1520 month = january day = 0 } }\n"
         "  attritionlosses = { inf = 10 } combatlosses = { cav = 20 } disbandlosses = { transports = 3 }\n"
         "}\n");
    const int spa = CCountryDB::TagToID("SPA");
    CGXCountry* c = CGXCountry::_pCountry[spa];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetReligion(), GXRELIGION_SUNNI);
    EXPECT_FLOAT_EQ(c->m_religion.tolerance[GXRELIGION_SHIITE], -2.5f);
    EXPECT_EQ(c->GetLandTech().GetCurrentLevel(), 12);
    // Months count from 0 in CDate, whose arguments are day, month and year: 4 july 1503 in the
    // text becomes CDate(4, 6, 1503).
    EXPECT_EQ(c->GetLandTech().nextBoost, CDate(4, 6, 1503));
    EXPECT_EQ(c->GetStability(), -2);
    EXPECT_EQ(c->GetTechGroup(), GXTECH_MUSLIM);
    EXPECT_FLOAT_EQ(c->m_pLedger->thisYearIncome[2], 3.0f);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[6], 7.0f);
    EXPECT_EQ(c->m_loans.GetSize(), 2);
    EXPECT_FLOAT_EQ(c->m_combatLosses.cavalry, 20.0f);
    // The parts keep a pointer back to the country that holds them, and reading a record must
    // leave it pointing at this very object.
    EXPECT_EQ(c->GetLandTech().country, c);
    EXPECT_EQ(c->m_baseVP.country, c);

    std::string text = WriteRecord(TOK_COUNTRY, c->GetScript(), "saved.txt");
    // The written text names the same tag and the same loan ids 501 and 502, so the first country
    // must be gone before it is read again.
    delete c;  // frees the loans' ids too
    Load(text);
    // The old pointer is dead after the delete, so the country is looked up again.
    CGXCountry* back = CGXCountry::_pCountry[spa];
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetReligion(), GXRELIGION_SUNNI);
    EXPECT_FLOAT_EQ(back->m_religion.tolerance[GXRELIGION_SHIITE], -2.5f);
    EXPECT_EQ(back->GetLandTech().GetCurrentLevel(), 12);
    EXPECT_FLOAT_EQ(back->GetLandTech().investment, 33.5f);
    EXPECT_EQ(back->GetLandTech().nextBoost, CDate(4, 6, 1503));
    EXPECT_EQ(back->GetNavalTech().GetCurrentLevel(), 7);
    EXPECT_EQ(back->GetInfraTech().GetCurrentLevel(), 9);
    EXPECT_EQ(back->GetTradeTech().GetCurrentLevel(), 3);
    EXPECT_EQ(back->GetStability(), -2);
    // The statement called value in a technology record fills investment, for stability just as
    // for land.
    EXPECT_FLOAT_EQ(back->m_pTechnology->stability.investment, 4.0f);
    EXPECT_EQ(back->GetTechGroup(), GXTECH_MUSLIM);
    EXPECT_FLOAT_EQ(back->m_pLedger->thisMonthExpense[2], 4.0f);
    // This statement is one total, unlike the expense and income statements that carry a list by
    // position.
    EXPECT_FLOAT_EQ(back->m_pLedger->lastMonthTotalIncome, 6.0f);
    for (int i = 0; i < BVP_SOURCES; ++i)
        EXPECT_FLOAT_EQ(back->m_baseVP.values[i], static_cast<float>(i + 1)) << i;
    // Stops the test here on a wrong count, since the next line dereferences the first element.
    ASSERT_EQ(back->m_loans.GetSize(), 2);
    // Loans keep the order of the text, so the first one is 501, lent by POR.
    auto* first = static_cast<CGXLoan*>(*back->m_loans.Begin());
    EXPECT_EQ(first->GetID(), CGXID(4712, 501));
    // The tag inside a loan names the lender, turned into an id of the country type. The owner is
    // not written in the loan; it is the country whose record encloses it.
    EXPECT_EQ(first->lender, CGXID(kIdTypeCountry, CCountryDB::TagToID("POR")));
    EXPECT_EQ(first->owner, back->GetID());
    EXPECT_FLOAT_EQ(back->m_attritionLosses.infantry, 10.0f);
    EXPECT_FLOAT_EQ(back->m_disbandLosses.transports, 3.0f);
    // The text written the second time is the same.
    EXPECT_EQ(WriteRecord(TOK_COUNTRY, back->GetScript(), "again.txt"), text);
}

// Each level is clamped to the range of its own technology: land 100 becomes 61, infra -4 becomes
// 0 and stability 7 becomes 3. A word where a number belongs reads as 0 and is not fatal.
TEST_F(CountryRecord, LevelsReadFromARecordAreClampedAndTheFileEndIsAnError)
{
    Load("country = { tag = ENG technology = { land = { level = 100 } infra = { level = -4 } stability = { level = 7 "
         "} naval = { level = word } } }");
    CGXCountry* c = CGXCountry::_pCountry[CCountryDB::TagToID("ENG")];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetLandTech().GetCurrentLevel(), 61);
    EXPECT_EQ(c->GetInfraTech().GetCurrentLevel(), 0);
    EXPECT_EQ(c->GetStability(), 3);
    EXPECT_EQ(c->GetNavalTech().GetCurrentLevel(), 0);
    // A record cut off by the end of the file cannot be whole.
    const std::string fatal = FatalOf([&] { Load("country = { tag = FRA technology = { trade = { level = 4 "); });
    EXPECT_NE(fatal.find("(Country : the file ends inside the record)"), std::string::npos) << fatal;
    EXPECT_NE(fatal.find("country.txt"), std::string::npos) << fatal;
}

TEST_F(CountryRecord, UnknownStatementsStayFatal)
{
    // The messages are matched by exact case. A bare number for technology gives "No Left curly"
    // while one for land gives "No left curly", so the two spellings are not interchangeable.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"country = { tag = SPA capital = 5 }", "(Country : Unexpected field)"},
        {"country = { tag = SPA technology = 5 }", "(No Left curly)"},
        {"country = { tag = SPA ledger = 5 }", "(No Left curly)"},
        {"country = { tag = SPA technology = { army = { } } }", "(TechBase : Unexpected field)"},
        {"country = { tag = SPA technology = { group = nordic } }", "(Illegal tech group)"},
        {"country = { tag = SPA technology = { land = 4 } }", "(No left curly)"},
        {"country = { tag = SPA technology = { land = { rate = 4 } } }", "(Technology : Unexpected field)"},
        {"country = { tag = SPA technology = { land = { date = 1500 } } }", "(No Left curly)"},
        {"country = { tag = SPA loan = { interest = 5 } }", "(Must specify an owner of a loan \n)"},
    };
    for (const Case& c : cases) {
        std::string message = FatalOf([&] { Load(c.text); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " -> " << message;
        // A fatal error leaves the parse halfway, possibly with a country already entered. The
        // cases use the same tag, so every slot is emptied between them; the loop takes a
        // reference so that the slot itself becomes null.
        for (CGXCountry*& country : CGXCountry::_pCountry) {
            delete country;
            country = nullptr;
        }
    }
}

}  // namespace
