// The computer player of a country on the host: it answers IsAI and holds
// the country's king, the root of its agent tree (none until built).
#pragma once

#include "nations/Country.h"

class CAIKing;

class CGXAI : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    ~CGXAI() override;
    bool IsAI() const override { return true; }

    bool HasKing() const { return m_pKing != nullptr; }
    CAIKing* GetKing() const { return m_pKing; }
    // The country owns the king from now on (the previous one is deleted).
    void SetKing(CAIKing* king);

    // Set while the country shuts down or rebuilds its agent tree: plans
    // that go then give no units back to the king.
    bool IsShuttingDown() const { return m_bShuttingDown != 0; }
    void SetShuttingDown(bool on) { m_bShuttingDown = on ? 1 : 0; }

    // Creation, annexation and break-up of countries: a unit that joined
    // the country goes to the king's army or fleet list, when there is an
    // active king.
    void ReportUnitToKing(CGXUnit* unit);

private:
    CAIKing* m_pKing = nullptr;
    int32_t m_bShuttingDown = 0;
};
