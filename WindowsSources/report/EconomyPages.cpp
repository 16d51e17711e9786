// The economy chapter: the four comparisons of the major countries, the
// report country's incomes and expenses, its provinces' values, the centres
// of trade, its loans and its upkeep; and the technology chapter's graphs.
#include <cmath>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "report/ReportPages.h"
#include "session/Game.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Goods.h"
#include "world/Ledger.h"
#include "world/Loans.h"
#include "world/Province.h"
#include "world/Technology.h"

namespace {
const char* L(const char* key) { return TextStrings.GetString(key); }
// Can be null, so the pages test it before they read from it.
CGXCountry* Country() { return CGXEndOfYearReport::_pCountry; }

constexpr const char* kFullMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                         "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// May has a short key of its own, MAYS, apart from the MAY of the full names.
constexpr const char* kShortMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAYS", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Months count from 0 for January. The second remainder brings negative values into range too: -1
// gives 11, and 13 gives 1, so the month tables are not read out of bounds.
int MonthIndex(const CDate& d) { return ((d.month % 12) + 12) % 12; }

// The palette's colour i in the display's 16-bit form.
unsigned short PaletteColour(CPalette* p, int i)
{
    if (!p)
        return 0xFFFF;
    // The mask keeps the index within 256 colours, so 256 wraps round to colour 0.
    const CPalette::Color& c = p->colors[i & 255];
    return CVideo::TrueToHigh(c.red, c.green, c.blue);
}

// Without a back buffer no palette is looked up, and PaletteColour then answers 0xFFFF for each
// line. The graphs can thus be built before there is a display.
CPalette* GraphPalette(const char* name) { return CVideo::pBackBuffer ? CPalette::FindPalette(name) : nullptr; }
}  // namespace

// The single blank before the year is relied on by the alliances page, which splits the text
// there. A text too long for the buffer is cut short.
std::string FullMonthAndYear(const CDate& date)
{
    char s[300];
    std::snprintf(s, sizeof s, "%s %d", L(kFullMonths[MonthIndex(date)]), date.year);
    return s;
}

// Joins the level and the progress to the next one in a single number, so a graph can rise between
// levels. Level 4 with 250 invested of a cost of 1000 gives 4.25. A cost of zero or less counts as
// no progress, which avoids the division.
float TechnologyValue(const CGXTechnology& tech)
{
    const int cost = tech.GetCost();
    const float share = cost > 0 ? static_cast<float>(tech.GetCurrentInvestment()) / static_cast<float>(cost) : 0.0f;
    return static_cast<float>(tech.GetCurrentLevel()) + share;
}

// ---- The comparisons ------------------------------------------------------------------

CGXEYRWealthGraph::CGXEYRWealthGraph() : CGXMajorCountryGraph(L("EYRWEALTH")) { pageNumber = 4; }

// Three of this year's expenses are taken off the total income; the others do not lower the
// figure. The result can be negative.
float CGXEYRWealthGraph::GetData(CGXCountry* c)
{
    const CLedger& l = *c->m_pLedger;
    return l.GetTotalIncome() - l.thisYearExpense[0] - l.thisYearExpense[1] - l.thisYearExpense[14];
}

CGXEYRPEGraph::CGXEYRPEGraph() : CGXMajorCountryGraph(L("EYRPE")) { pageNumber = 5; }
float CGXEYRPEGraph::GetData(CGXCountry* c) { return TechnologyValue(c->GetInfraTech()); }

CGXEYRTEGraph::CGXEYRTEGraph() : CGXMajorCountryGraph(L("EYRTE")) { pageNumber = 6; }
float CGXEYRTEGraph::GetData(CGXCountry* c) { return TechnologyValue(c->GetTradeTech()); }

CGXEYRInflationGraph::CGXEYRInflationGraph() : CGXMajorCountryGraph(L("EYRINFLATION")) { pageNumber = 7; }
// Inflation is held as a fraction and plotted in percent: 0.05 becomes 5.
float CGXEYRInflationGraph::GetData(CGXCountry* c) { return c->GetInflation() * 100.0f; }

// ---- Incomes and expenses --------------------------------------------------------------

namespace {
// Shared by the income and expense tables, whose four columns are in the same order. Both arrays
// must hold at least as many entries as types says. The percentage concerns this year only: 50 out
// of a total of 200 gives 25.
template <class Name>
void FillBookTable(CGXTable& t, int types, const float* last, const float* now, float total, Name name)
{
    // A total of zero or less is replaced by 1, so an empty book does not divide by zero.
    const float divisor = total > 0.0f ? total : 1.0f;
    for (int i = 0; i < types; ++i) {
        CGXTableEntry* row = t.NewRow();
        row->Add(new CGXStringColumn(name(i)));
        row->Add(new CGXMoneyColumn(last[i]));
        row->Add(new CGXMoneyColumn(now[i]));
        row->Add(new CGXPercentColumn(now[i] * 100.0f / divisor));
    }
}
}  // namespace

CGXEYRIncomeTable::CGXEYRIncomeTable() : CGXTable(L("EYRINCOME"), 240)
{
    pageNumber = 8;
    AddColumn(L("EYRSOURCE"), 128);
    AddColumn(L("EYRLASTYEAR"), 0);
    AddColumn(L("EYRTHISYEAR"), 0);
    AddColumn(L("EYRPERCENTAGE"), 0);
}

// The rows are added before the base class shows the table. Without a report country it is shown
// with no rows added here.
void CGXEYRIncomeTable::Show()
{
    if (CGXCountry* c = Country()) {
        const CLedger& l = *c->m_pLedger;
        FillBookTable(*this, CLedger::kIncomeTypes, l.lastYearIncome, l.thisYearIncome, l.GetTotalIncome(),
                      CLedger::GetIncomeName);
    }
    CGXTable::Show();
}

CGXEYRExpenseTable::CGXEYRExpenseTable() : CGXTable(L("EYREXPENSE"), 320)
{
    pageNumber = 9;
    AddColumn(L("EYRSOURCE"), 128);
    AddColumn(L("EYRLASTYEAR"), 0);
    AddColumn(L("EYRTHISYEAR"), 0);
    AddColumn(L("EYRPERCENTAGEE"), 0);
}

void CGXEYRExpenseTable::Show()
{
    if (CGXCountry* c = Country()) {
        const CLedger& l = *c->m_pLedger;
        FillBookTable(*this, CLedger::kExpenseTypes, l.lastYearExpense, l.thisYearExpense, l.GetTotalExpense(),
                      CLedger::GetExpenseName);
    }
    CGXTable::Show();
}

CGXEYRIncomesGraph::CGXEYRIncomesGraph() : CGXGraph(L("EYRINCOMES"))
{
    pageNumber = 10;
    CPalette* p = GraphPalette("income.bmp");
    // Each line is created under the ledger's tag for its kind, and AddAnotherYear finds it again
    // by that tag. The palette index is the kind's number, so the order of the colours must follow
    // the ledger's order.
    for (int i = 0; i < CLedger::kIncomeTypes; ++i)
        AddLine(new CGXLine(PaletteColour(p, i), CLedger::GetIncomeTag(i)));
}

// Appends the ledger's figures for the current year, so it has to run before the ledger starts a
// new one. A kind without a line is passed over.
void CGXEYRIncomesGraph::AddAnotherYear()
{
    CGXCountry* c = Country();
    if (!c)
        return;
    for (int i = 0; i < CLedger::kIncomeTypes; ++i)
        if (CGXLine* line = FindLine(CLedger::GetIncomeTag(i)))
            line->AddEntry(c->m_pLedger->thisYearIncome[i]);
}

CGXEYRExpensesGraph::CGXEYRExpensesGraph() : CGXGraph(L("EYREXPENSES"))
{
    pageNumber = 11;
    CPalette* p = GraphPalette("expense.bmp");
    for (int i = 0; i < CLedger::kExpenseTypes; ++i)
        AddLine(new CGXLine(PaletteColour(p, i), CLedger::GetExpenseTag(i)));
}

// Works as the incomes graph does, on the expense side of the ledger.
void CGXEYRExpensesGraph::AddAnotherYear()
{
    CGXCountry* c = Country();
    if (!c)
        return;
    for (int i = 0; i < CLedger::kExpenseTypes; ++i)
        if (CGXLine* line = FindLine(CLedger::GetExpenseTag(i)))
            line->AddEntry(c->m_pLedger->thisYearExpense[i]);
}

// ---- Provinces, trade, loans, upkeep ------------------------------------------------------

CGXEYRProvinceValueTable::CGXEYRProvinceValueTable() : CGXTable(L("EYRPROVINCEVALUE"), 300)
{
    pageNumber = 12;
    AddColumn(L("EYRPVPROVINCE"), 80);
    AddColumn(L("EYRPVTAX"), 0);
    AddColumn(L("EYRPVMP"), 0);
    AddColumn(L("EYRPVPRODVAL"), 0);
    AddColumn(L("EYRPVPRODUCTION"), 0);
}

void CGXEYRProvinceValueTable::Show()
{
    CGXCountry* c = Country();
    // The province array has to exist before any province is looked up. Ids run from 1 to 2019,
    // both included.
    if (c && CGameMapProvince::Province)
        for (int id = 1; id <= 2019; ++id) {
            CProvince* p = CProvince::GetProvince(id);
            // Only provinces the report country owns and that have a settlement get a row.
            if (!p || p->owner != c || !p->GetSettlement())
                continue;
            CGXTableEntry* row = NewRow();
            row->Add(new CGXStringColumn(p->GetName()));
            row->Add(new CGXMoneyColumn(p->GetProvinceTax()));
            row->Add(new CGXNumericalColumn(p->GetManPower()));
            // Production income is shown times twelve: 1.5 appears as 18.
            row->Add(new CGXMoneyColumn(12.0f * p->GetProductionIncome()));
            const CGoods* goods = p->GetGoodsProduced();
            // Goods with a type outside 1 to 20, or no goods at all, show symbol 0.
            row->Add(new CGXSymbolColumn(goods && goods->type >= 1 && goods->type <= 20 ? goods->type : 0));
        }
    CGXTable::Show();
}

CGXEYRTradeTable::CGXEYRTradeTable() : CGXTable(L("EYRTRADE"), 300)
{
    pageNumber = 13;
    AddColumn(L("EYRCOT"), 0);
    AddColumn(L("EYRTRADEOUR"), 0);
    AddColumn(L("EYRTRADETOTAL"), 0);
    AddColumn(L("EYRTRADEVALUE"), 0);
    AddColumn(L("EYRTCOST"), 0);
}

// Each level is worth 5 percent, so 20 levels make up the whole. From level 6 on, the country also
// gets the levels nobody holds: with 6 of a total of 15, five are free, so it has 11 levels or 55
// percent. Below that it gets just its own: level 3 gives 15 percent.
float CGXEYRTradeTable::OurShare(float ours, float total)
{
    if (ours >= 6.0f)
        ours = ours + 20.0f - total;
    return 5.0f * ours;
}

// The total must include our own level, since it is taken off here. With 6 of 15 the others have
// 45 percent, which with our 55 makes 100.
float CGXEYRTradeTable::OthersShare(float ours, float total) { return 5.0f * (total - ours); }

void CGXEYRTradeTable::Show()
{
    CGXCountry* c = Country();
    CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    // Empty places in the array of centres are skipped. A centre where the country has no merchant
    // still gets a row, with a level of 0 for our side.
    if (c && cots)
        for (int i = 0; i < CGXCOTCalcProcess::kMax; ++i) {
            CGXCOT* cot = cots->cot[i];
            if (!cot)
                continue;
            const CGXCOTMerchant* ours = cot->GetMerchant(c->GetCountryID());
            const float o = ours ? ours->GetLevel() : 0.0f;
            float total = 0.0f;
            for (const CGXCOTMerchant* m : cot->merchants)
                if (m)
                    total += static_cast<float>(static_cast<int>(m->GetLevel()));
            CProvince* p = cot->GetProvincePtr();
            CGXTableEntry* row = NewRow();
            row->Add(new CGXStringColumn(p ? p->GetName() : ""));
            row->Add(new CGXPercentColumn(OurShare(o, total)));
            row->Add(new CGXPercentColumn(OthersShare(o, total)));
            row->Add(new CGXMoneyColumn(cot->value));
            row->Add(new CGXMoneyColumn(c->GetMerchantCost(cot->GetLocation())));
        }
    CGXTable::Show();
}

CGXEYRLoansTable::CGXEYRLoansTable() : CGXTable(L("EYRLOANS"), 300)
{
    pageNumber = 14;
    AddColumn(L("EYRLENDER"), 120);
    AddColumn(L("EYRBORROWER"), 120);
    AddColumn(L("EYRDUCATS"), 0);
    AddColumn(L("EYRINTERESTPERC"), 0);
    AddColumn(L("EYRINTERESTCASH"), 0);
    AddColumn(L("EYRDUE"), 120);
}

namespace {
// Serves both directions of lending: the borrower's name comes from the caller, the lender's from
// the loan. A bank loan shows the bank's text, and a lender whose slot is empty shows no name.
void LoanRow(CGXTable& t, const CGXLoan& loan, const char* borrower)
{
    const char* lender = L("EYRBANK");
    if (!loan.IsBankLoan()) {
        const CGXCountry* from = CGXCountry::AtSlot(static_cast<CGXCountryID>(loan.lender.number));
        lender = from ? from->GetName() : "";
    }
    CGXTableEntry* row = t.NewRow();
    row->Add(new CGXStringColumn(lender));
    row->Add(new CGXStringColumn(borrower));
    row->Add(new CGXMoneyColumn(static_cast<float>(loan.amount)));
    row->Add(new CGXPercentColumn(static_cast<float>(loan.interest)));
    // The product is formed in 64 bits, since a large amount times its rate can exceed 32. The
    // division then drops the fraction: 250 at 5 percent is 1250 / 100, shown as 12.
    const long long interest = static_cast<long long>(loan.amount) * loan.interest;
    row->Add(new CGXMoneyColumn(static_cast<float>(interest / 100)));
    char due[300];
    std::snprintf(due, sizeof due, "%s %d", L(kShortMonths[MonthIndex(loan.expiryDate)]), loan.expiryDate.year);
    row->Add(new CGXStringColumn(due));
}
}  // namespace

// First come the loans the country has taken, then those it has given, which are found by
// searching the other countries' loan lists, as a loan is listed with its borrower.
void CGXEYRLoansTable::Show()
{
    if (CGXCountry* c = Country()) {
        for (CGXObj* o : c->m_loans)
            if (auto* loan = dynamic_cast<CGXLoan*>(o))
                LoanRow(*this, *loan, c->GetName());
        for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
            CGXCountry* other = CGXCountry::AtSlot(id);
            if (!other || other == c)
                continue;
            for (CGXObj* o : other->m_loans) {
                auto* loan = dynamic_cast<CGXLoan*>(o);
                // Bank loans are ruled out before the lender's number is compared, so the number
                // counts only where the lender is a country.
                if (loan && !loan->IsBankLoan() && static_cast<CGXCountryID>(loan->lender.number) == c->GetCountryID())
                    LoanRow(*this, *loan, other->GetName());
            }
        }
    }
    CGXTable::Show();
}

CGXEYRMaintenanceTable::CGXEYRMaintenanceTable() : CGXTable(L("EYRMAINTENANCE"), 140)
{
    pageNumber = 15;
    AddColumn(L("EYRCATEGORY"), 0);
    AddColumn(L("EYRCURRENTNUM"), 0);
    AddColumn(L("EYRCOST"), 0);
}

void CGXEYRMaintenanceTable::Show()
{
    if (CGXCountry* c = Country()) {
        // Upkeep is paid for the troops in the field: the totals also count
        // what is still being raised, which costs nothing yet.
        const int counts[6] = {c->m_anTotalUnits[kTotalInfantry],
                               c->m_anTotalUnits[kTotalCavalry],
                               c->m_anTotalUnits[kTotalArtillery],
                               c->m_anTotalUnits[kTotalWarships],
                               c->m_anTotalUnits[kTotalGalleys],
                               c->m_anTotalUnits[kTotalTransports]};
        // This array and the one above share one order, and the symbols from EYRSYMBOL_INFANTRY on
        // must follow it too, because a single index picks all three cells of a row.
        const float costs[6] = {c->GetInfantryMaintenance(), c->GetCavalryMaintenance(), c->GetArtilleryMaintenance(),
                                c->GetWarshipsMaintenance(), c->GetGalleysMaintenance(), c->GetTransportsMaintenance()};
        for (int k = 0; k < 6; ++k) {
            CGXTableEntry* row = NewRow();
            row->Add(new CGXSymbolColumn(EYRSYMBOL_INFANTRY + k));
            row->Add(new CGXIntegerColumn(counts[k]));
            row->Add(new CGXNumericalColumn(costs[k]));
        }
    }
    CGXTable::Show();
}

// ---- Technology --------------------------------------------------------------------------

CGXEYRLandGraph::CGXEYRLandGraph() : CGXMajorCountryGraph(L("EYRLANDTECH")) { pageNumber = 20; }
float CGXEYRLandGraph::GetData(CGXCountry* c) { return TechnologyValue(c->GetLandTech()); }
// The label for a height is the name of that level in the report country's land technology,
// whichever countries are drawn. Without a report country the name is empty.
void CGXEYRLandGraph::GetHeightInfo(char* text, size_t size, int height)
{
    const char* name = Country() ? Country()->GetLandTech().GetName(height) : "";
    FormatWith(text, size, "EYR level label", "%%000%s", {name});
}

CGXEYRNavalGraph::CGXEYRNavalGraph() : CGXMajorCountryGraph(L("EYRNAVALTECH")) { pageNumber = 21; }
float CGXEYRNavalGraph::GetData(CGXCountry* c) { return TechnologyValue(c->GetNavalTech()); }
// As for the land graph, with the names of the naval levels.
void CGXEYRNavalGraph::GetHeightInfo(char* text, size_t size, int height)
{
    const char* name = Country() ? Country()->GetNavalTech().GetName(height) : "";
    FormatWith(text, size, "EYR level label", "%%000%s", {name});
}
