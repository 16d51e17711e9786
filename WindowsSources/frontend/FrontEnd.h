// CNewFrontEnd (gFrontEnd): the front end's page manager as the frame loop,
// the routing and the shutdown see it.
//
// seam: front end -- Activate(0) picks the sample world's scenario
// ("Scenarios/discovery", seed 4711) and leaves the front end at once, so
// the next frame builds that game without a local player; no page is ever
// shown, Update and Draw do nothing. The menus replace it.
#pragma once

#include <cstdint>

class CGXEvent;

// A front-end page; none exists until the menus do.
class CFrontEndPageBase {
public:
    virtual ~CFrontEndPageBase() = default;
    // 6 join, 7 host.
    virtual int GetThis() const { return 0; }
    virtual bool IsOrbinet() const { return false; }
    virtual int Update(CGXEvent*) { return 0; }
    // The pages' shared images (shutdown).
    static void Destroy() {}
};

class CNewFrontEnd {
public:
    static constexpr int kScenarioNameSize = 256;
    static constexpr const char* kSampleScenario = "Scenarios/discovery";
    static constexpr int32_t kSampleSeed = 4711;

    // 0 main menu (start-up), 1 tutorial (after a tutorial game).
    void Activate(int page);
    void Deactivate();
    int Update(CGXEvent* event);
    int Draw(int type);

    int32_t m_bActive = 0;
    CFrontEndPageBase* m_pCurrentPage = nullptr;
    char m_szScenarioName[kScenarioNameSize] = {};
    int32_t m_nSeed = 0;
    // Calls of Activate, newest last (tests read the page numbers).
    int32_t m_nActivations = 0;
    int32_t m_nLastPage = -1;
};

extern CNewFrontEnd gFrontEnd;

// Lets the session and the routing ask the front end (its shown flag, its
// events while no game runs).
void InstallFrontEnd();
