// CGXLoan: money a country owes to the bank or to another country. It books
// its monthly interest and asks once for its extension when it falls due.
#pragma once

#include <cstdint>

#include "session/Date.h"
#include "session/Identity.h"
#include "world/ObjectList.h"

class CGXParser;
class CLScript;
class CGXEvent;

extern const CGXID LENDER_NONE;  // {3, 0}
extern const CGXID LENDER_BANK;  // {3, 12}

class CGXLoan : public CGXObj, public CGXDynamicObject {
public:
    explicit CGXLoan(const StaticID& owner) : owner(owner) {}
    ~CGXLoan() override = default;

    // 1 when the owner or a lending country no longer exists (the list
    // deletes the loan), else 0.
    int Update(CGXEvent* event) override;
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() const;
    void SetScript(CLScript*) {}
    void DoubleInterest() { interest *= 2; }
    bool IsBankLoan() const { return lender == LENDER_BANK; }

    int32_t interest = 0;
    int32_t amount = 0;
    CDate expiryDate;
    CGXID lender = LENDER_NONE;
    CGXID owner;
    int32_t extensionAsked = 0;
};
