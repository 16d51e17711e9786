// The computer player of a country on the host, as far as the country needs
// it until the computer players are built: it answers IsAI, and every other
// operation is the country's own.
#pragma once

#include "nations/Country.h"

class CGXAI : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    bool IsAI() const override { return true; }

    // Creation, annexation and break-up of countries
    // seam: computer players -- the king hears of an army or fleet that
    // joined the country (counted until the computer players exist)
    void ReportUnitToKing(CGXUnit*) { ++nUnitsReportedToKing; }
    int32_t nUnitsReportedToKing = 0;
};
