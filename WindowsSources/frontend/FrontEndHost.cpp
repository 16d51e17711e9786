#include "frontend/FrontEndHost.h"

#include "frontend/FrontEndLobbyLink.h"

CFrontEndHost::CFrontEndHost(const char* background, CFrontEndOrbinet* lobby)
    : CFrontEndPageBase(background), m_pOrbinet(lobby)
{
}

CFrontEndHost::~CFrontEndHost() { removeFromOrbinet(); }

void CFrontEndHost::removeFromOrbinet()
{
    CFrontEndOrbinet* lobby = m_pOrbinet;
    m_pOrbinet = nullptr;
    FrontEndLobbyLink::TellGameStarted(lobby);
}

int CFrontEndHost::Update(CGXEvent* event) { return CFrontEndPageBase::Update(event); }
int CFrontEndHost::Draw(CGXDrawType type) { return CFrontEndPageBase::Draw(type); }
