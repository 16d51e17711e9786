// CLedger: a country's book of income by 12 types and expenses by 16 types
// for the running month and year and the last month and year.
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;

class CLedger {
public:
    static constexpr int kIncomeTypes = 12;
    static constexpr int kExpenseTypes = 16;
    // Income types 0 to 5, 10 and 11 go to the month's income pool; the
    // others reach the treasury at once.
    static bool IsPoolIncome(int type) { return (type >= 0 && type <= 5) || type == 10 || type == 11; }

    CLedger() = default;
    virtual ~CLedger() = default;

    // The type must be one of the table's; others are logged and ignored
    // (types arrive in event payloads).
    void AddIncome(int type, float amount);
    void AddExpense(int type, float amount);
    void UpdateMonth();
    void UpdateYear();
    void Clear();
    float GetTotalIncome() const;
    float GetTotalExpense() const;
    static const char* GetIncomeTag(int type);
    static const char* GetExpenseTag(int type);
    static const char* GetIncomeName(int type);
    static const char* GetExpenseName(int type);
    static int GetIncomeType(const char* tag);
    static int GetExpenseType(const char* tag);
    void Dump() const;

    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    // The record after its opening brace: 0 at the closing brace, -1 at the
    // end of the file.
    virtual int ParseFields(CGXParser& parser);
    static int ParseTable(CGXParser& parser, float* table, int n);

    float lastMonthIncome[kIncomeTypes] = {};
    float lastMonthExpense[kExpenseTypes] = {};
    float thisMonthIncome[kIncomeTypes] = {};
    float thisMonthExpense[kExpenseTypes] = {};
    float lastYearIncome[kIncomeTypes] = {};
    float lastYearExpense[kExpenseTypes] = {};
    float thisYearIncome[kIncomeTypes] = {};
    float thisYearExpense[kExpenseTypes] = {};
    float lastYearTotalIncome = 0.0f;
    float lastYearTotalExpense = 0.0f;
    float lastMonthTotalIncome = 0.0f;
    float lastMonthTotalExpense = 0.0f;
};
