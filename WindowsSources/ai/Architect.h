// The minister that improves a computer country's provinces: it chooses
// what to build next (bailiff, courthouse, city rights, fortress, shipyard,
// barrack) and runs one building plan at a time. At war it starts at most a
// bailiff and waits for peace.
#pragma once

#include "ai/Plan.h"

class CGXCountry;

class CAIArchitect : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Architect"; }

    // Active, then the first tick in 10 to 19 days.
    void Start() override;
    void NotifyTick(int value) override;
    // A war of our country cancels the running plan (its end retries).
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    // A peace that leaves our country at peace retries.
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    void NotifyAgentFinished(CAIAgent& agent) override;
    void NotifyAgentCanceled(CAIAgent& agent) override;

    // One plan of the kind started: true.
    bool TryBailiff();
    bool TryCourthouse();
    bool TryCityRights();
    bool TryFortress();
    bool TryShipyard();
    bool TryBarrack();
    // Chooses and starts the next building plan: true when one started or
    // the country is at war; false (and the next tick in 100 to 199 days)
    // when nothing could start, or at once when a plan still runs.
    bool Retry();

    // How many wars and peaces of its country reached the architect.
    int GetWarsHeard() const { return m_nWarsHeard; }
    int GetPeacesHeard() const { return m_nPeacesHeard; }

private:
    int m_nWarsHeard = 0;
    int m_nPeacesHeard = 0;
};
