/*
 * RecordYear must run before the roll, which replaces the totals it records; countries without a
 * ledger are skipped.
 */
#include "nations/YearEnd.h"

#include "nations/Country.h"
#include "nations/LocalPlayer.h"
#include "world/Ledger.h"

void RollLedgersToNewYear()
{
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c && c->m_pLedger)
            c->m_pLedger->UpdateYear();
}

void CloseGameYear()
{
    LocalPlayer::RecordYear();
    RollLedgersToNewYear();
}
