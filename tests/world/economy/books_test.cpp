// The country's books: ledger, base victory points, loans and losses.
#include <vector>

#include "WorldFixture.h"
#include "session/EventClasses.h"
#include "world/Loans.h"
#include "world/Province.h"
#include "nations/Country.h"
#include "world/WorldStandIns.h"

namespace {

using worldtest::WorldFixture;
using Ledger = WorldFixture;
using BaseVp = WorldFixture;
using Losses = WorldFixture;

// Two bookings of 5 under one type add up to 10. The month's turn moves them to last month and
// empties this month, while the running year keeps its 10.
TEST_F(Ledger, MonthAndYearRollOver)
{
    CLedger l;
    l.AddIncome(1, 5.0f);
    l.AddIncome(1, 5.0f);
    l.AddExpense(15, 2.0f);
    l.UpdateMonth();
    EXPECT_FLOAT_EQ(l.lastMonthIncome[1], 10.0f);
    EXPECT_FLOAT_EQ(l.lastMonthTotalIncome, 10.0f);
    EXPECT_FLOAT_EQ(l.lastMonthTotalExpense, 2.0f);
    EXPECT_FLOAT_EQ(l.thisMonthIncome[1], 0.0f);
    EXPECT_FLOAT_EQ(l.thisYearIncome[1], 10.0f);
    EXPECT_FLOAT_EQ(l.GetTotalIncome(), 10.0f);
    EXPECT_FLOAT_EQ(l.GetTotalExpense(), 2.0f);
    // Booked after the month's turn and with no second one before the year ends, so last year's
    // total must still come to 10 + 1 = 11.
    l.AddIncome(0, 1.0f);
    l.UpdateYear();
    EXPECT_FLOAT_EQ(l.lastYearIncome[1], 10.0f);
    EXPECT_FLOAT_EQ(l.lastYearTotalIncome, 11.0f);
    EXPECT_FLOAT_EQ(l.lastYearTotalExpense, 2.0f);
    EXPECT_FLOAT_EQ(l.GetTotalIncome(), 0.0f);
    // The year's turn clears the running month too, though UpdateMonth was not called again.
    EXPECT_FLOAT_EQ(l.thisMonthIncome[0], 0.0f);
}

// Income types run from 0 to 11 and expense types from 0 to 15, so 12 and 16 are the first values
// past each table. Such a booking must leave the treasury, the month's pool and the ledger alike
// untouched.
TEST_F(Ledger, TypesOutsideTheTablesAreIgnored)
{
    CGXCountry* c = Country(3);
    c->m_fTreasury = 10.0f;
    for (int type : {-1, 12, 1000})
        c->AddIncome(type, 50.0f);
    for (int type : {-1, 16, 1000})
        c->AddExpense(type, 50.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 10.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 0.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->GetTotalIncome(), 0.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->GetTotalExpense(), 0.0f);
    EXPECT_STREQ(CLedger::GetIncomeTag(12), "NONE");
    EXPECT_STREQ(CLedger::GetExpenseTag(15), "EXPENSEGIFT");
    EXPECT_STREQ(CLedger::GetExpenseName(14), "Interest");
    EXPECT_EQ(CLedger::GetIncomeType("incometrade"), 1);
    // An unknown tag falls back to a usable index, 7 for income and 0 for expenses, not to an
    // error value. A caller can't tell it from a real match.
    EXPECT_EQ(CLedger::GetIncomeType("no tag"), 7);
    EXPECT_EQ(CLedger::GetExpenseType("expenseinterest"), 14);
    EXPECT_EQ(CLedger::GetExpenseType("no tag"), 0);
}

TEST_F(Ledger, MoneyGoesToThePoolOrTheTreasury)
{
    CGXCountry* c = Country(3);
    c->AddIncome(0, 20.0f);  // tax: the month's pool
    c->AddIncome(6, 7.0f);   // loan: the treasury
    c->AddIncome(11, 1.0f);  // harbour fees: the pool
    EXPECT_FLOAT_EQ(c->m_fIncome, 21.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 7.0f);
    // Maintenance eats the treasury, then the pool.
    c->AddExpense(0, 25.0f);
    // 25 is due: the 7 in the treasury go first, and the remaining 18 come out of the pool, 21 -
    // 18 = 3.
    EXPECT_FLOAT_EQ(c->m_fTreasury, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 3.0f);
    // The ledger records the whole 25 under its type, however the payment was split.
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[0], 25.0f);
    // Any other expense goes against the treasury alone.
    c->AddExpense(5, 4.0f);
    // The treasury may go below zero even while the pool still holds money; the 3 there are not
    // drawn on.
    EXPECT_FLOAT_EQ(c->m_fTreasury, -4.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 3.0f);
}

// Tables in a record may be shorter than the ledger's and may use commas between values. Last
// month's figures are plain numbers, last year's are lists whose total is worked out while
// reading.
TEST_F(Ledger, RecordRules)
{
    auto parser = OpenRecord("ledger = { income = { 1 2, 3 } lastmonthincome = 9 lastmonthexpense = word "
                             "lastyearincome = { 4 4 } }");
    CLedger l;
    // Set before reading, to show that a list of three values leaves the fourth entry as it was.
    l.thisYearIncome[3] = 7.0f;
    EXPECT_EQ(l.ParseFields(*parser), 0);
    EXPECT_FLOAT_EQ(l.thisYearIncome[2], 3.0f);
    EXPECT_FLOAT_EQ(l.thisYearIncome[3], 7.0f);  // not given: kept
    EXPECT_FLOAT_EQ(l.lastMonthTotalIncome, 9.0f);
    EXPECT_FLOAT_EQ(l.lastMonthTotalExpense, 0.0f);
    EXPECT_FLOAT_EQ(l.lastYearTotalIncome, 8.0f);  // recomputed

    // Unlike a word in place of last month's total, these stop the program with a fatal error: a
    // 17th value for 16 expense types, a word inside a table, and a key the ledger doesn't know.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"ledger = { expense = { 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 } }", "(Too many values for ledger-table)"},
        {"ledger = { income = { 1 x } }", "(ledger-table: Unexpected field)"},
        {"ledger = { treasury = 5 }", "(Ledger : Unexpected field)"},
    };
    for (const Case& c : cases) {
        auto p = OpenRecord(c.text);
        CLedger bad;
        std::string message = FatalOf([&] { bad.ParseFields(*p); });
        // FatalOf answers an empty string when nothing was raised, so a record that is wrongly
        // accepted fails here too.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(Ledger, RecordRoundTrips)
{
    CLedger original;
    for (int i = 0; i < CLedger::kExpenseTypes; ++i) {
        // A different amount for each type, so that entries written or read in the wrong order
        // would show up.
        original.AddExpense(i, static_cast<float>(i) + 0.5f);
        original.lastYearExpense[i] = static_cast<float>(2 * i);
    }
    original.UpdateMonth();  // the totals of last month are saved, the entries not
    // Booked after the month's turn, so this month (1.25 each) differs from the year (i + 1.75)
    // and a mix-up of the two tables can't pass.
    for (int i = 0; i < CLedger::kExpenseTypes; ++i)
        original.AddExpense(i, 1.25f);
    original.AddIncome(11, 3.0f);
    auto parser = OpenRecord(WriteRecord(TOK_LEDGER, original.GetScript()));
    CLedger back;
    EXPECT_EQ(back.ParseFields(*parser), 0);
    for (int i = 0; i < CLedger::kExpenseTypes; ++i) {
        EXPECT_FLOAT_EQ(back.thisYearExpense[i], original.thisYearExpense[i]) << i;
        EXPECT_FLOAT_EQ(back.thisMonthExpense[i], original.thisMonthExpense[i]) << i;
        EXPECT_FLOAT_EQ(back.lastYearExpense[i], original.lastYearExpense[i]) << i;
        // Last month's entries come back as zero, yet its total below survives, because the record
        // carries that total by itself.
        EXPECT_FLOAT_EQ(back.lastMonthExpense[i], 0.0f) << i;
    }
    // No month has turned since this booking, so the year must receive money when it is booked and
    // not at the month's end.
    EXPECT_FLOAT_EQ(back.thisYearIncome[11], 3.0f);
    EXPECT_FLOAT_EQ(back.lastMonthTotalExpense, original.lastMonthTotalExpense);
    // The entries are 2 * i for i from 0 to 15, which sum to 2 * 120 = 240. The test set the
    // original's entries directly, past any totalling, so the expected value is written out.
    EXPECT_FLOAT_EQ(back.lastYearTotalExpense, 240.0f);
}

// Both ways of booking are tried, the direct one and the monthly one, with a stability that would
// earn points if the option were on.
TEST_F(BaseVp, NothingIsBookedWithTheOptionOff)
{
    settings->SetWord(CSettings::kWordBaseVp, 0);
    CGXCountry* c = Country(3);
    c->SetStability(3);
    c->m_baseVP.Add(BVP_BATTLE, 5.0f);
    c->m_baseVP.AddMonthly();
    for (float v : c->m_baseVP.values)
        EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fVP, 0.0f);
}

TEST_F(BaseVp, MonthlyBookingAndLeadershipTies)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    CGameMapProvince::EnsureProvinces();
    CGXCountry* a = Country(3);
    a->SetStability(3);
    a->m_baseVP.AddMonthly();
    // Stability 3 earns three times the monthly share, and being at peace earns the diplomatic
    // one. The country stands alone here but has nothing to lead with, so no leadership points
    // appear.
    EXPECT_FLOAT_EQ(a->m_baseVP.values[BVP_ECO], 3 * 0.013888f);
    EXPECT_FLOAT_EQ(a->m_baseVP.values[BVP_DIP], 0.09166667f);
    EXPECT_FLOAT_EQ(a->m_fVP, 3 * 0.013888f + 0.09166667f);

    // A rebel-held province, war, and the largest army shared with another.
    CGXCountry* rebels = Country(339);
    CGXCountry* b = Country(4);
    b->SetStability(0);  // a new country's 3 would count as a measure
    a->m_ownedProvinces.Append(30);
    // The province is owned by one country but held by the rebels, which costs its owner 0.1 a
    // month.
    CProvince::GetProvince(30)->controller = rebels;
    a->m_pDiplomacy->m_bAtWar = 1;
    a->SetStability(0);
    a->m_anTotalUnits[kTotalInfantry] = 1000;
    b->m_anTotalUnits[kTotalInfantry] = 900;
    b->m_anTotalUnits[kTotalArtillery] = 1;  // 900 + 100: a tie
    CGXCountry* c = Country(5);  // nothing at all: no measure above 0
    c->SetStability(0);
    // Bookings add to what is there, so the earlier months' sum is kept to compare against.
    const float ecoA = a->m_baseVP.values[BVP_ECO];
    a->m_baseVP.AddMonthly();
    b->m_baseVP.AddMonthly();
    c->m_baseVP.AddMonthly();
    // Stability is 0 now and gives nothing. What remains is the loss of 0.1 for the rebels and one
    // lead, the army.
    EXPECT_FLOAT_EQ(a->m_baseVP.values[BVP_ECO], ecoA - 0.1f + 0.041666f);
    EXPECT_FLOAT_EQ(a->m_baseVP.values[BVP_DIP], 0.09166667f);  // at war: no peace points
    // A tie is not shared out: both countries with 1000 men get the full lead.
    EXPECT_FLOAT_EQ(b->m_baseVP.values[BVP_ECO], 0.041666f);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_ECO], 0.0f);
    // The fixture's teardown deletes the countries but does not reset provinces, so the pointer to
    // the rebels is taken back before it can dangle.
    CProvince::GetProvince(30)->controller = nullptr;

    // Every leadership measure: one booking each.
    CGXCountry* d = Country(6);
    d->SetStability(0);
    d->m_pDiplomacy->m_bAtWar = 1;
    // These figures top those of the countries above: manufactories, ships, men and the four
    // technologies make seven leads. Stability 0 and the war keep other gains out of the sum.
    d->m_nManufactories = 99;
    d->m_anTotalUnits[kTotalWarships] = 99;
    d->m_anTotalUnits[kTotalInfantry] = 99999;
    for (CGXTechnology* t : {&d->GetLandTech(), &d->GetNavalTech(), &d->GetTradeTech(), &d->GetInfraTech()})
        t->SetLevel(10);
    d->m_baseVP.AddMonthly();
    EXPECT_FLOAT_EQ(d->m_baseVP.values[BVP_ECO], 7 * 0.041666f);
    EXPECT_STREQ(CGXBaseVP::GetName(BVP_BATTLE), "Battles");
    EXPECT_STREQ(CGXBaseVP::GetName(9), "None");
}

// Each measure on its own: the only lead a country has is lost to one
// country that beats it, whether that country's slot comes before or after
// ours, and the ships and the men are sums of their kinds.
TEST_F(BaseVp, EachLeadIsLostToAnyCountryThatBeatsIt)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    CGameMapProvince::EnsureProvinces();
    // Our country sits in slot 10 between the two rivals, so a comparison that stops at its own
    // slot, or starts after it, would miss one of them.
    CGXCountry* before = Country(9);
    CGXCountry* ours = Country(10);
    CGXCountry* after = Country(11);
    // Stability would add economic points each month and hide whether the lead was booked.
    for (CGXCountry* c : {before, ours, after})
        c->SetStability(0);
    struct Case {
        const char* measure;
        void (*lead)(CGXCountry&);  // gives the country this measure alone
        void (*beat)(CGXCountry&);  // a little more of it, by other kinds
        void (*clear)(CGXCountry&);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of Case.
    const Case cases[] = {
        {"manufactories", [](CGXCountry& c) { c.m_nManufactories = 5; },
         [](CGXCountry& c) { c.m_nManufactories = 6; }, [](CGXCountry& c) { c.m_nManufactories = 0; }},
        {"ships", [](CGXCountry& c) { c.m_anTotalUnits[kTotalWarships] = 5; },
         [](CGXCountry& c) { c.m_anTotalUnits[kTotalGalleys] = c.m_anTotalUnits[kTotalTransports] = 3; },
         [](CGXCountry& c) {
             // Undoes the kinds set by lead and by beat together, since the same function is run
             // on both countries.
             c.m_anTotalUnits[kTotalWarships] = c.m_anTotalUnits[kTotalGalleys] = 0;
             c.m_anTotalUnits[kTotalTransports] = 0;
         }},
        {"men", [](CGXCountry& c) { c.m_anTotalUnits[kTotalInfantry] = 500; },
         [](CGXCountry& c) {
             // Cavalry alone would lose with 401 against 500. One artillery counts as 100 men,
             // giving 501, so the rival wins just when the kinds are both summed and weighted.
             c.m_anTotalUnits[kTotalCavalry] = 401;
             c.m_anTotalUnits[kTotalArtillery] = 1;
         },
         [](CGXCountry& c) {
             c.m_anTotalUnits[kTotalInfantry] = c.m_anTotalUnits[kTotalCavalry] = 0;
             c.m_anTotalUnits[kTotalArtillery] = 0;
         }},
        {"land", [](CGXCountry& c) { c.GetLandTech().SetLevel(5); }, [](CGXCountry& c) { c.GetLandTech().SetLevel(6); },
         [](CGXCountry& c) { c.GetLandTech().SetLevel(0); }},
        {"naval", [](CGXCountry& c) { c.GetNavalTech().SetLevel(5); }, [](CGXCountry& c) { c.GetNavalTech().SetLevel(6); },
         [](CGXCountry& c) { c.GetNavalTech().SetLevel(0); }},
        {"trade", [](CGXCountry& c) { c.GetTradeTech().SetLevel(5); }, [](CGXCountry& c) { c.GetTradeTech().SetLevel(6); },
         [](CGXCountry& c) { c.GetTradeTech().SetLevel(0); }},
        {"infra", [](CGXCountry& c) { c.GetInfraTech().SetLevel(5); }, [](CGXCountry& c) { c.GetInfraTech().SetLevel(6); },
         [](CGXCountry& c) { c.GetInfraTech().SetLevel(0); }},
    };
    for (const Case& m : cases) {
        // One rival at a time gets the better figure; the other stays at zero and can't be the
        // reason the lead is lost.
        for (CGXCountry* beater : {before, after}) {
            m.lead(*ours);
            // Read afresh before each booking, because the value keeps growing from one case to
            // the next.
            float eco = ours->m_baseVP.values[BVP_ECO];
            ours->m_baseVP.AddMonthly();
            EXPECT_FLOAT_EQ(ours->m_baseVP.values[BVP_ECO], eco + 0.041666f) << m.measure;
            m.beat(*beater);
            eco = ours->m_baseVP.values[BVP_ECO];
            ours->m_baseVP.AddMonthly();
            EXPECT_FLOAT_EQ(ours->m_baseVP.values[BVP_ECO], eco)
                << m.measure << " beaten by slot " << beater->GetCountryID();
            // Both must be back at zero before the next round. A figure left on ours would earn a
            // second lead, and one left on the rival would take away the lead that the first half
            // of the round expects.
            m.clear(*ours);
            m.clear(*beater);
        }
    }
}

TEST_F(BaseVp, Record)
{
    CGXBaseVP original;
    // The values run from -1 upwards in halves, so negative, zero and fractional entries are
    // covered, and each is exact in binary.
    for (int i = 0; i < BVP_SOURCES; ++i)
        original.values[i] = 0.5f * static_cast<float>(i) - 1.0f;
    auto parser = OpenRecord(WriteRecord(TOK_BASEVP, original.GetScript()));
    CGXBaseVP back;
    EXPECT_EQ(back.ParseFields(*parser), 0);
    for (int i = 0; i < BVP_SOURCES; ++i)
        EXPECT_FLOAT_EQ(back.values[i], original.values[i]) << i;

    auto partial = OpenRecord("basevp = { 1, 2 }");
    // Read into the object that is already filled: two values replace the first two entries and
    // the rest keep theirs.
    back.ParseFields(*partial);
    EXPECT_FLOAT_EQ(back.values[1], 2.0f);
    EXPECT_FLOAT_EQ(back.values[2], original.values[2]);

    // An eighth value is one too many, and a word among the numbers is refused. Neither is skipped
    // quietly.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"basevp = { 1 2 3 4 5 6 7 8 }", "(Too many values for basevp)"},
        {"basevp = { 1 eco }", "(basevp: Unexpected field)"},
    };
    for (const Case& c : cases) {
        auto p = OpenRecord(c.text);
        CGXBaseVP bad;
        std::string message = FatalOf([&] { bad.ParseFields(*p); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Unlike the ledger and the victory points, this reader passes over what it doesn't know. The
// unknown "spies" is dropped, and so is the whole block "extra": its inner "inf = 9" must not
// overwrite the 120, and "transports" behind it must still be read.
TEST_F(Losses, KeyAliasesAndTolerantReading)
{
    auto parser = OpenRecord("attritionlosses = { infantry = 120 cavalry = 3.5 artillery = 2 warships = 1 "
                             "galleys = word spies = 4 extra = { inf = 9 } transports = 6 }");
    CGXLosses l;
    l.galleys = 8.0f;
    EXPECT_EQ(l.ParseFields(*parser), 0);
    EXPECT_FLOAT_EQ(l.infantry, 120.0f);
    EXPECT_FLOAT_EQ(l.cavalry, 3.5f);
    EXPECT_FLOAT_EQ(l.artillery, 2.0f);
    EXPECT_FLOAT_EQ(l.warships, 1.0f);
    EXPECT_FLOAT_EQ(l.galleys, 8.0f);  // no number: kept
    EXPECT_FLOAT_EQ(l.transports, 6.0f);
    // Reading takes long or short key names, writing uses the short ones, here with three
    // decimals. The record may go out under another key than it came in with, since OpenRecord has
    // consumed the key before ParseFields starts.
    std::string text = WriteRecord(TOK_COMBATLOSSES, l.GetScript());
    EXPECT_NE(text.find("inf = 120.000"), std::string::npos) << text;
    EXPECT_EQ(text.find("infantry"), std::string::npos) << text;
    auto again = OpenRecord(text);
    CGXLosses back;
    back.ParseFields(*again);
    EXPECT_FLOAT_EQ(back.cavalry, 3.5f);
    EXPECT_FLOAT_EQ(back.galleys, 8.0f);
    // The end of the file ends the record.
    auto cut = OpenRecord("disbandlosses = { inf = 5");
    CGXLosses tail;
    // The missing brace is reported as -1, but without a fatal error, and the fields read up to
    // then stay.
    EXPECT_EQ(tail.ParseFields(*cut), -1);
    EXPECT_FLOAT_EQ(tail.infantry, 5.0f);
}

// A country that records the events it is handed.
class RecordingCountry : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    // The event's data is copied, so a test can look at it after the event is gone. The event then
    // goes on to the base class, so the country behaves as it normally would.
    int Update(CGXEvent* event) override
    {
        if (event->GetType() == _CGXEVT_ASKEXTENDLOAN_)
            asks.push_back(*static_cast<CGXLoanEvent*>(event)->GetData());
        return CGXCountry::Update(event);
    }
    std::vector<CGXLoanEventData> asks;
};

class Loans : public WorldFixture {
protected:
    // WorldFixture has saved the session hooks by the time this runs, so any of those that change
    // here are restored by its destructor.
    Loans() { InstallWorldStandIns(); }
    // The country goes into the global table, where the fixture's destructor finds and deletes it.
    RecordingCountry* Borrower(int id)
    {
        auto* c = new RecordingCountry(id);
        CGXCountry::_pCountry[id] = c;
        return c;
    }
    // Sets the fields directly and so skips the checks that reading a record applies. The new loan
    // is handed to the owner's list; the returned pointer is for looking at it and goes stale once
    // the list drops the loan.
    CGXLoan* Loan(CGXCountry& owner, const CGXID& lender, int amount, int interest, const CDate& expiry)
    {
        auto* loan = new CGXLoan(owner.GetID());
        loan->Create();
        loan->lender = lender;
        loan->amount = amount;
        loan->interest = interest;
        loan->expiryDate = expiry;
        owner.m_loans.Append(loan);
        return loan;
    }
    // Sends the month to the loans alone. The country's ledger doesn't roll over, so interest from
    // several calls piles up in the running month.
    void Month(CGXCountry& c)
    {
        CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, c.GetID());
        c.m_loans.Update(&month);
    }
};

TEST_F(Loans, MonthlyInterestAndOneExtensionAsk)
{
    RecordingCountry* owner = Borrower(3);
    CGXLoan* loan = Loan(*owner, LENDER_BANK, 500, 10, CDate(0, 2, 1500));
    Month(*owner);
    // A year's interest on 500 at 10 percent is 50, and a twelfth of that is 4.1666665. The
    // comparison is exact, so a change in the order of the float arithmetic may show up here.
    EXPECT_EQ(owner->m_pLedger->thisMonthExpense[14], 4.1666665f);
    EXPECT_FLOAT_EQ(owner->m_fTreasury, -4.1666665f);
    EXPECT_TRUE(owner->asks.empty());

    // Today equals the expiry date, which already counts as expired.
    gpTimer->SetDate(CDate(0, 2, 1500));
    Month(*owner);
    ASSERT_EQ(owner->asks.size(), 1u);
    // Refers into the vector, which may move its entries when it grows, so it is read before
    // another month is sent.
    const CGXLoanEventData& ask = owner->asks[0];
    EXPECT_EQ(ask.loan, loan->GetID());
    EXPECT_EQ(ask.lender, LENDER_BANK);
    EXPECT_FLOAT_EQ(ask.amount, 500.0f);
    EXPECT_EQ(ask.interest, 10);
    EXPECT_EQ(ask.owner, 3);
    EXPECT_EQ(ask.date, CDate(0, 2, 1500));
    gpTimer->SetDate(CDate(0, 3, 1500));
    Month(*owner);
    EXPECT_EQ(owner->asks.size(), 1u);  // asked once
    // Three months have been charged, two of them from the expiry date on: a loan whose extension
    // was asked for goes on costing interest.
    EXPECT_FLOAT_EQ(owner->m_pLedger->thisMonthExpense[14], 3 * 4.1666665f);  // still paying
}

TEST_F(Loans, ACountryLenderEarnsAndAVanishedOneTakesTheLoanAlong)
{
    RecordingCountry* owner = Borrower(3);
    CGXCountry* lender = Country(4);
    Loan(*owner, CGXID(kIdTypeCountry, 4), 1200, 5, CDate(0, 0, 1600));
    Month(*owner);
    // 1200 at 5 percent is 60 a year and 5 a month. It is booked as income type 6, which goes to
    // the treasury and not to the month's pool.
    EXPECT_FLOAT_EQ(lender->m_pLedger->thisMonthIncome[6], 5.0f);
    EXPECT_FLOAT_EQ(lender->m_fTreasury, 5.0f);
    // The table slot is not cleared here, so the test counts on the country's destructor to do it;
    // otherwise the fixture would delete the same pointer again.
    delete lender;  // annexed
    // By now the loan has expired as well. The vanished lender must take precedence: the loan
    // goes, no extension is asked for, and no second 5 is charged.
    gpTimer->SetDate(CDate(0, 0, 1700));
    Month(*owner);
    EXPECT_TRUE(owner->m_loans.IsEmpty());
    EXPECT_TRUE(owner->asks.empty());
    EXPECT_FLOAT_EQ(owner->m_pLedger->thisMonthExpense[14], 5.0f);
}

TEST_F(Loans, TheMonthReachesTheLoansThroughTheCountry)
{
    RecordingCountry* owner = Borrower(3);
    Loan(*owner, LENDER_BANK, 1200, 1, CDate(0, 0, 1600));
    CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, owner->GetID());
    // Here the event takes the full route, and order matters. Interest of 1200 * 1 percent / 12 =
    // 1 must be booked before the ledger turns the month, or it would be left in the new month
    // instead of the last.
    owner->Update(&month);
    // Booked, then the month rolled over.
    EXPECT_FLOAT_EQ(owner->m_pLedger->lastMonthExpense[14], 1.0f);
    EXPECT_FLOAT_EQ(owner->m_pLedger->thisYearExpense[14], 1.0f);
}

TEST_F(Loans, RecordRules)
{
    RecordingCountry* owner = Borrower(3);
    {
        auto parser = OpenRecord("loan = { id = { type = 4712 id = 77 } tag = bank interest = 10 amount = 500 "
                                 "expirydate = { year = 1501 month = may day = 3 } colour = red notes = { a = 1 } }");
        // Held by pointer so that it can be destroyed midway: the copy read further down carries
        // the same id.
        auto loan = std::make_unique<CGXLoan>(owner->GetID());
        EXPECT_EQ(loan->ParseFields(*parser), 0);
        EXPECT_TRUE(loan->IsBankLoan());
        EXPECT_EQ(loan->GetID(), CGXID(4712, 77));
        // Reading an id also registers the loan, so it can be found by that id.
        EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4712, 77)), loan.get());
        // Months count from 0, so "may" is 4, while the day stays 3 as written. The unknown
        // "colour" and the block "notes" are passed over.
        EXPECT_EQ(loan->expiryDate, CDate(3, 4, 1501));
        std::string text = WriteRecord(TOK_LOAN, loan->GetScript());
        EXPECT_NE(text.find("tag = bank"), std::string::npos) << text;
        // Copied out because the loan is destroyed before the comparison.
        const CDate expiry = loan->expiryDate;
        loan.reset();  // its id is free again
        auto again = OpenRecord(text);
        CGXLoan back(owner->GetID());
        EXPECT_EQ(back.ParseFields(*again), 0);
        EXPECT_TRUE(back.IsBankLoan());
        EXPECT_EQ(back.amount, 500);
        EXPECT_EQ(back.interest, 10);
        EXPECT_EQ(back.expiryDate, expiry);
        EXPECT_EQ(back.GetID(), CGXID(4712, 77));
    }
    {
        // Without "interest" the loan is accepted and costs nothing.
        auto parser = OpenRecord("loan = { tag = SPA amount = 100 }");
        CGXLoan loan(owner->GetID());
        EXPECT_EQ(loan.ParseFields(*parser), 0);
        EXPECT_EQ(loan.interest, 0);
        // Any tag but "bank" has to name a country, and the lender becomes that country's id.
        EXPECT_EQ(loan.lender, CGXID(kIdTypeCountry, CCountryDB::TagToID("SPA")));
    }
    {
        // Such a loan, one without an amount and one without an id are
        // saved so that they read back the same, two of them side by side.
        for (const char* text : {"loan = { tag = SPA amount = 100 }", "loan = { tag = bank interest = 4 }"}) {
            auto parser = OpenRecord(text);
            CGXLoan loan(owner->GetID());
            ASSERT_EQ(loan.ParseFields(*parser), 0) << text;
            const std::string written = WriteRecord(TOK_LOAN, loan.GetScript());
            // Both copies live at the same time. Had the missing id been written as a real one,
            // the second would claim an id already in use.
            CGXLoan back(owner->GetID()), twin(owner->GetID());
            for (CGXLoan* copy : {&back, &twin}) {
                auto again = OpenRecord(written);
                // The inner check covers the return value; the outer one makes sure that no fatal
                // error was raised on the way.
                EXPECT_EQ(FatalOf([&] { EXPECT_EQ(copy->ParseFields(*again), 0); }), "") << written;
                EXPECT_EQ(copy->interest, loan.interest) << text;
                EXPECT_EQ(copy->amount, loan.amount) << text;
                EXPECT_EQ(copy->GetID(), NOID) << text;
            }
        }
    }
    // Interest must lie between 1 and 1000 and the amount must be at least 1, but these limits
    // apply to values that are given; leaving the key out is accepted, as shown above. A missing
    // lender and an unknown tag end in the same message, and a date has to be a block.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"loan = { tag = bank interest = 0 }", "(interest cant be below 1 or > 1000 \n)"},
        {"loan = { tag = bank interest = 1001 }", "(interest cant be below 1 or > 1000 \n)"},
        {"loan = { tag = bank interest = word }", "(interest cant be below 1 or > 1000 \n)"},
        {"loan = { tag = bank amount = 0 }", "(amount cant be below 1 $)"},
        {"loan = { interest = 5 amount = 10 }", "(Must specify an owner of a loan \n)"},
        {"loan = { tag = XXX }", "(Must specify an owner of a loan \n)"},
        {"loan = { tag = bank expirydate = 1500 }", "(No left curly)"},
    };
    for (const Case& c : cases) {
        auto p = OpenRecord(c.text);
        CGXLoan bad(owner->GetID());
        std::string message = FatalOf([&] { bad.ParseFields(*p); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " -> " << message;
    }
}

}  // namespace

namespace {

TEST_F(Losses, TheCountryBooksUnitLossesIntoTheTallyOfTheirKind)
{
    CGXCountry* c = Country(3);
    c->m_anTotalUnits[kTotalInfantry] = 1000;
    c->m_anTotalUnits[kTotalWarships] = 2;
    // The unit count drops by whole men: 1000 - 250 = 750. The tally keeps the fraction, 250.7.
    c->InfantryLoss(250.7f, GXLOSSES_COMBAT);
    // More ships are lost than exist. The count stops at 0, while the tally takes the full 3.5.
    c->WarShipsLoss(3.5f, GXLOSSES_ATTRITION);
    c->CavalryLoss(10.0f, 7);  // no such tally: nothing
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 750);
    EXPECT_FLOAT_EQ(c->m_combatLosses.infantry, 250.7f);
    EXPECT_EQ(c->m_anTotalUnits[kTotalWarships], 0);
    EXPECT_FLOAT_EQ(c->m_attritionLosses.warships, 3.5f);
    EXPECT_FLOAT_EQ(c->m_disbandLosses.cavalry, 0.0f);
}

TEST_F(BaseVp, AVictoryPointEventBooksItsSource)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    CGXCountry* c = Country(3);
    CGXVpEvent vp(379, c->GetID());
    vp.GetData()->points = 2.5f;
    vp.GetData()->source = BVP_MISS;
    c->Update(&vp);
    // The same event is sent again with its 2.5 points still in it, so both sums would reach 5 if
    // the source were not checked.
    vp.GetData()->source = 12;  // no such source: nothing
    c->Update(&vp);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_MISS], 2.5f);
    EXPECT_FLOAT_EQ(c->m_fVP, 2.5f);
}

}  // namespace
