// The minister that improves a computer country's provinces: it chooses
// what to build next (bailiff, courthouse, city rights, fortress, shipyard,
// barrack) and runs one building plan at a time. At war it starts at most a
// bailiff and waits for peace.
#pragma once

#include "ai/Plan.h"

class CGXCountry;
class CProvince;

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
    // What a retry knows of its tries before it makes them: the province a
    // bailiff plan would choose, and the kinds whose try would fail.
    struct Known {
        CProvince* bailiff = nullptr;
        unsigned failedKinds = 0;
    };
    static unsigned KindBit(int planType);
    // What the plan that ended learnt at its build.
    static Known KnownFrom(CAIAgent& agent);
    // Retry starting from what is known. Within one retry nothing changes
    // between the tries (a try that fails starts nothing, and the first
    // that succeeds ends it), so a try that failed fails again and is not
    // made twice; the bailiff province known is taken by the first bailiff
    // try.
    bool RetryKnowing(const Known& known);
    bool RetryChoosing();
    // A plan of the kind created under the architect and evaluated; kept and
    // started only when a province qualifies.
    template <class Plan>
    bool TryPlan();

    int m_nWarsHeard = 0;
    int m_nPeacesHeard = 0;
    // What the retry under way knows; nothing outside one.
    Known m_known;
};
