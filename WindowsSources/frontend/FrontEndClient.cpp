#include "frontend/FrontEndClient.h"

#include "frontend/FrontEndLobbyLink.h"

CFrontEndClient::CFrontEndClient(const char* background, CFrontEndOrbinet* lobby)
    : CFrontEndPageBase(background), m_pOrbinet(lobby)
{
}

CFrontEndClient::~CFrontEndClient() { RemoveFromOrbinet(); }

void CFrontEndClient::RemoveFromOrbinet()
{
    CFrontEndOrbinet* lobby = m_pOrbinet;
    m_pOrbinet = nullptr;
    FrontEndLobbyLink::TellGameStarted(lobby);
}

int CFrontEndClient::Update(CGXEvent* event) { return CFrontEndPageBase::Update(event); }
int CFrontEndClient::Draw(CGXDrawType type) { return CFrontEndPageBase::Draw(type); }
