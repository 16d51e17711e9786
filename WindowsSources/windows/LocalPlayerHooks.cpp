/*
 * Fills gLocalPlayer with callbacks that answer from gpPlayer. Each callback tests gpPlayer when
 * it is called, so installing them does not need a player to exist yet; without one, queries give
 * false or 0 and commands do nothing.
 */
#include "windows/LocalPlayerHooks.h"

#include "session/Event.h"
#include "session/GameAssembly.h"
#include "windows/Player.h"

namespace {

bool Exists() { return gpPlayer != nullptr; }
int32_t Country() { return gpPlayer ? gpPlayer->GetCountryID() : 0; }
// The cast cuts toward zero, so 12.9 points are reported as 12.
int32_t VictoryPoints() { return gpPlayer ? static_cast<int32_t>(gpPlayer->m_fVP) : 0; }
bool TimeStopped() { return gpPlayer && gpPlayer->timeStopped; }
bool Paused() { return gpPlayer && gpPlayer->pauseHandler.IsPause(); }
int Update(CGXEvent* event) { return gpPlayer ? event->UpdateObject(static_cast<CGXStaticObject*>(gpPlayer)) : 0; }

void SwitchState(int state)
{
    if (gpPlayer)
        gpPlayer->SwitchState(state);
}

void AddHistory(const char* text)
{
    if (gpPlayer)
        gpPlayer->AddHistory(text);
}

}  // namespace

void InstallLocalPlayerHooks()
{
    CGXLocalPlayerHooks& p = gLocalPlayer;
    p.Exists = Exists;
    p.Country = Country;
    p.VictoryPoints = VictoryPoints;
    p.TimeStopped = TimeStopped;
    p.Paused = Paused;
    p.Update = Update;
    p.SwitchState = SwitchState;
    p.AddHistory = AddHistory;
}
