#include "frontend/FrontEnd.h"

#include "Elements/Logging.h"
#include "foundation/Text.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"

HX_FILE_LOGGER(frontEndLog);

CNewFrontEnd gFrontEnd;

void CNewFrontEnd::Activate(int page)
{
    ++m_nActivations;
    m_nLastPage = page;
    if (page == 0) {
        // No menus yet: the sample world starts at once.
        CopyText(m_szScenarioName, sizeof m_szScenarioName, kSampleScenario);
        m_nSeed = kSampleSeed;
        m_bActive = 0;
        return;
    }
    // Any other page does not exist yet: the front end stays shown, empty.
    frontEndLog.info("front-end page %d is not there yet", page);
    m_bActive = 1;
}

void CNewFrontEnd::Deactivate()
{
    delete m_pCurrentPage;
    m_pCurrentPage = nullptr;
    m_bActive = 0;
}

int CNewFrontEnd::Update(CGXEvent* event)
{
    if (!m_pCurrentPage)
        return 0;
    return m_pCurrentPage->Update(event);
}

int CNewFrontEnd::Draw(int) { return 0; }

namespace {
bool Shown() { return gFrontEnd.m_bActive != 0; }
int Receive(CGXEvent* event) { return gFrontEnd.Update(event); }
}  // namespace

void InstallFrontEnd()
{
    gGameHooks.FrontEndShown = Shown;
    RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, Receive);
}
