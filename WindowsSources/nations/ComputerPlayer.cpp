#include "nations/ComputerPlayer.h"

#include "ai/King.h"
#include "military/Unit.h"

CGXAI::~CGXAI()
{
    m_bShuttingDown = 1;
    delete m_pKing;
    m_pKing = nullptr;
}

void CGXAI::SetKing(CAIKing* king)
{
    if (king == m_pKing)
        return;
    m_bShuttingDown = 1;
    delete m_pKing;
    m_bShuttingDown = 0;
    m_pKing = king;
}

void CGXAI::ReportUnitToKing(CGXUnit* unit)
{
    if (!unit)
        return;
    // The agents of the country the unit came from command it no longer.
    CAIAgent::ForgetUnit(*unit);
    if (m_pKing && m_pKing->IsActive())
        m_pKing->AcceptUnit(*unit);
}
