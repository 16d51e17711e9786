/*
 * Books a country's money by type, rolls the books over at month and year end, and writes and
 * reads them as script blocks. CGXCountry's AddIncome and AddExpense are the entry points that
 * also move money: they change the treasury or the month's income pool and post the amount to the
 * country's CLedger. Each posting lands in the running month and the running year together, so
 * neither is derived from the other. The type number is the array index in every table, in the tag
 * lists and in the saved blocks, so all of them must keep one order.
 */
#include "world/Ledger.h"

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "nations/Country.h"
#include "world/TableRows.h"

HX_FILE_LOGGER(s_log);

namespace {

// The position is the type number that IsPoolIncome also tests, so moving an entry would send that
// income to a different place. The same strings serve as keys into TextStrings.
constexpr const char* kIncomeTags[CLedger::kIncomeTypes] = {
    "INCOMETAX",  "INCOMETRADE", "INCOMEPRODUCTION", "INCOMEPRODFAC", "INCOMEGOLD",         "INCOMEVASSAL",
    "INCOMELOAN", "INCOMEGIFT",  "INCOMESOW",        "INCOMEDTAX",    "INCOMEEXPORTDUTIES", "INCOMEHARBORFEES",
};
constexpr const char* kExpenseTags[CLedger::kExpenseTypes] = {
    "EXPENSEAM",   "EXPENSEFM",  "EXPENSEARMY", "EXPENSEFLEET", "EXPENSEFORT", "EXPENSECOL",
    "EXPENSETRA",  "EXPENSEMIS", "EXPENSEMER",  "EXPENSERSR",   "EXPENSESTAB", "EXPENSEPE",
    "EXPENSEMAN",  "EXPENSELOAN", "EXPENSEINTEREST", "EXPENSEGIFT",
};

float Sum(const float* values, int n)
{
    float s = 0.0f;
    for (int i = 0; i < n; ++i)
        s += values[i];
    return s;
}

// Values are written bare, without tags, so a saved entry is identified only by its position.
CLSList* TableScript(const float* values, int n)
{
    auto* list = new CLSList;
    for (int i = 0; i < n; ++i)
        list->Append(new CLFloat(values[i]));
    return list;
}

}  // namespace

void CLedger::AddIncome(int type, float amount)
{
    if (type < 0 || type >= kIncomeTypes) {
        s_log.error("income of type %d is no ledger entry: %.3f not booked", type, amount);
        return;
    }
    thisMonthIncome[type] += amount;
    thisYearIncome[type] += amount;
}

void CLedger::AddExpense(int type, float amount)
{
    if (type < 0 || type >= kExpenseTypes) {
        s_log.error("expense of type %d is no ledger entry: %.3f not booked", type, amount);
        return;
    }
    thisMonthExpense[type] += amount;
    thisYearExpense[type] += amount;
}

// Moves the running month into last month and zeroes it, leaving the year tables alone. The totals
// are summed from the copies, after the source has been emptied.
void CLedger::UpdateMonth()
{
    for (int i = 0; i < kExpenseTypes; ++i) {
        lastMonthExpense[i] = thisMonthExpense[i];
        thisMonthExpense[i] = 0.0f;
    }
    lastMonthTotalExpense = Sum(lastMonthExpense, kExpenseTypes);
    for (int i = 0; i < kIncomeTypes; ++i) {
        lastMonthIncome[i] = thisMonthIncome[i];
        thisMonthIncome[i] = 0.0f;
    }
    lastMonthTotalIncome = Sum(lastMonthIncome, kIncomeTypes);
}

void CLedger::UpdateYear()
{
    for (int i = 0; i < kIncomeTypes; ++i)
        lastYearIncome[i] = thisYearIncome[i];
    lastYearTotalIncome = Sum(lastYearIncome, kIncomeTypes);
    for (int i = 0; i < kExpenseTypes; ++i)
        lastYearExpense[i] = thisYearExpense[i];
    lastYearTotalExpense = Sum(lastYearExpense, kExpenseTypes);
    // Clear empties the running month as well as the year, so UpdateMonth has to run before this
    // at a year's end or the final month never reaches the last-month tables.
    Clear();
}

void CLedger::Clear()
{
    for (int i = 0; i < kIncomeTypes; ++i)
        thisMonthIncome[i] = thisYearIncome[i] = 0.0f;
    for (int i = 0; i < kExpenseTypes; ++i)
        thisMonthExpense[i] = thisYearExpense[i] = 0.0f;
}

float CLedger::GetTotalIncome() const { return Sum(thisYearIncome, kIncomeTypes); }
float CLedger::GetTotalExpense() const { return Sum(thisYearExpense, kExpenseTypes); }

const char* CLedger::GetIncomeTag(int type)
{
    return type >= 0 && type < kIncomeTypes ? kIncomeTags[type] : "NONE";
}

const char* CLedger::GetExpenseTag(int type)
{
    return type >= 0 && type < kExpenseTypes ? kExpenseTags[type] : "NONE";
}

const char* CLedger::GetIncomeName(int type) { return TextStrings.GetString(GetIncomeTag(type)); }
const char* CLedger::GetExpenseName(int type) { return TextStrings.GetString(GetExpenseTag(type)); }

// Matches without regard to case. A null or unknown tag gives 7, the INCOMEGIFT entry, so "NONE"
// from GetIncomeTag does not convert back to an invalid type.
int CLedger::GetIncomeType(const char* tag)
{
    for (int i = 0; tag && i < kIncomeTypes; ++i)
        if (Windows::stricmp(tag, kIncomeTags[i]) == 0)
            return i;
    return 7;
}

int CLedger::GetExpenseType(const char* tag)
{
    for (int i = 0; tag && i < kExpenseTypes; ++i)
        if (Windows::stricmp(tag, kExpenseTags[i]) == 0)
            return i;
    // The fallback is a real type here too: entry 0, EXPENSEAM.
    return 0;
}

// The debug trace produces nothing in this build.
void CLedger::Dump() const {}

// Last month is saved as its two totals only; its split by type is not written, and ParseFields
// does not restore it. Last year is the reverse: its tables are written and its totals are summed
// again on reading.
CLScript* CLedger::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_INCOME, TableScript(thisYearIncome, kIncomeTypes)));
    list->Append(new CLSymbol(TOK_EXPENSE, TableScript(thisYearExpense, kExpenseTypes)));
    list->Append(new CLSymbol(TOK_THISMONTHINCOME, TableScript(thisMonthIncome, kIncomeTypes)));
    list->Append(new CLSymbol(TOK_THISMONTHEXPENSE, TableScript(thisMonthExpense, kExpenseTypes)));
    list->Append(new CLSymbol(TOK_LASTYEARINCOME, TableScript(lastYearIncome, kIncomeTypes)));
    list->Append(new CLSymbol(TOK_LASTYEAREXPENSE, TableScript(lastYearExpense, kExpenseTypes)));
    list->Append(new CLSymbol(TOK_LASTMONTHINCOME, new CLFloat(lastMonthTotalIncome)));
    list->Append(new CLSymbol(TOK_LASTMONTHEXPENSE, new CLFloat(lastMonthTotalExpense)));
    return list;
}

int CLedger::ParseTable(CGXParser& parser, float* table, int n)
{
    return worldrecords::ReadNumberBlock(parser, table, n, "Too many values for ledger-table",
                                         "ledger-table: Unexpected field");
}

int CLedger::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        float* table = nullptr;
        // Income size is the default; each expense case must raise it to 16, or the table's last
        // four values would exceed the limit given to ParseTable.
        int n = kIncomeTypes;
        switch (parser.GetLhs().type) {
        case TOK_INCOME:
            table = thisYearIncome;
            break;
        case TOK_THISMONTHINCOME:
            table = thisMonthIncome;
            break;
        case TOK_LASTYEARINCOME:
            table = lastYearIncome;
            break;
        case TOK_EXPENSE:
            table = thisYearExpense;
            n = kExpenseTypes;
            break;
        case TOK_THISMONTHEXPENSE:
            table = thisMonthExpense;
            n = kExpenseTypes;
            break;
        case TOK_LASTYEAREXPENSE:
            table = lastYearExpense;
            n = kExpenseTypes;
            break;
        case TOK_LASTMONTHINCOME:
            if (value.type == TOK_NUMBER)
                lastMonthTotalIncome = qln_atof(value.text);
            // This continues the while loop, skipping the brace check and table read below,
            // because the month totals are single numbers. A value that is not a number leaves the
            // total as it was.
            continue;
        case TOK_LASTMONTHEXPENSE:
            if (value.type == TOK_NUMBER)
                lastMonthTotalExpense = qln_atof(value.text);
            continue;
        default:
            parser.ParseError("Ledger : Unexpected field");
        }
        if (value.type != TOK_LBRACE)
            parser.ParseError("ledger-table: Unexpected field");
        if (ParseTable(parser, table, n) == -1) {
            // The break leaves the while loop, so the last-year totals are still computed from
            // whatever was read before -1 is returned.
            r = -1;
            break;
        }
    }
    lastYearTotalIncome = Sum(lastYearIncome, kIncomeTypes);
    lastYearTotalExpense = Sum(lastYearExpense, kExpenseTypes);
    return r;
}

// ------------------------------------------------------------ the country

void CGXCountry::AddIncome(int type, float amount)
{
    // The ledger checks the range as well, but only after the money would have moved; testing
    // first keeps treasury, pool and book in step.
    if (type < 0 || type >= CLedger::kIncomeTypes) {
        s_log.error("%s: income of type %d is none of the ledger's; %.3f ignored", GetTag(), type, amount);
        return;
    }
    if (CLedger::IsPoolIncome(type))
        m_fIncome += amount;
    else
        ChangeTreasury(amount, true);
    m_pLedger->AddIncome(type, amount);
}

void CGXCountry::AddExpense(int type, float amount)
{
    if (type < 0 || type >= CLedger::kExpenseTypes) {
        s_log.error("%s: expense of type %d is none of the ledger's; %.3f ignored", GetTag(), type, amount);
        return;
    }
    // Booked before the split below reduces the amount, so the ledger shows the full cost
    // whichever source pays it.
    m_pLedger->AddExpense(type, amount);
    // Maintenance first eats the treasury, then the running month's income.
    if ((type == 0 || type == 1) && amount > m_fTreasury) {
        // The shortfall comes out of the pool, limited to what the pool holds. With a treasury of
        // 30, a pool of 100 and a cost of 50, k is 20: the pool drops to 80 and the treasury is
        // charged 30. With a pool of only 5, k is 5 and the treasury is charged 45, more than it
        // has.
        float k = amount - m_fTreasury;
        if (k > m_fIncome)
            k = m_fIncome;
        if (k > 0.0f) {
            m_fIncome -= k;
            amount -= k;
        }
    }
    ChangeTreasury(-amount, true);
}
