// The minister that grows a computer country overseas. It keeps the
// provinces worth exploring (by land and by sea) and the provinces worth
// settling, sorted by what stands on them, and starts the plans that send
// colonists and traders, explore sea zones and unknown land, and clear
// natives. Its lists are built once at start from what the country knows
// and kept current by the discoveries, colonial actions and arriving
// leaders it hears of. Host only.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/Agent.h"
#include "foundation/List.h"

class CGXCountry;
class CProvince;
enum CGXLeaderType : int32_t;

class CAIExpansionMinister : public CAIPeon {
public:
    explicit CAIExpansionMinister(CAIKing& king);
    ~CAIExpansionMinister() override;

    const char* GetName() const override { return "Expansion Minister"; }

    // --- life and tick -----------------------------------------------------
    void Start() override;
    void Cleanup() override;
    void NotifyTick(int value) override;

    // --- notifications ----------------------------------------------------
    // Called by the province (not the router) when our country discovers it.
    void NotifyProvinceDiscovered(CGXCountry& country, CProvince& province) override;
    void NotifyColonialAction(CGXCountry& country, CProvince& province) override;
    void NotifyLeaderArrived(CGXCountry& country, CGXLeaderType type) override;
    void NotifyAgentFinished(CAIAgent& agent) override;
    void NotifyAgentCanceled(CAIAgent& agent) override;

    // --- the settlement lists ----------------------------------------------
    void AddNewProvince(CProvince& province);
    void RemoveProvince(CProvince& province);
    int GetProvinceScore(CProvince& province);
    // True when a colonist suits the province better than a trader.
    bool IsColonyBest(CProvince& province);
    // The best province id of one list, 0 for none.
    int GetBestTP();
    int GetBestGrabTarget();
    int GetBestBackup();
    int GetBestColony();

    // --- starting plans -----------------------------------------------------
    void SendColonist(int province);
    void SendTrader(int province);
    // Each starts at most one plan of its kind. A colonisation asked for
    // while one is being chosen waits for the next tick.
    void StartNewColonisation();
    void StartNewExploreSeaZone();
    void StartNewExploreProvince();
    void StartNewGenocide();
    // Whether a running sea-zone plan of ours already has the province.
    bool IsAlreadyPlanned(int province);
    // The provinces our running sea-zone plans have, in the order of the
    // plans: IsAlreadyPlanned(p) is whether p is among them.
    std::vector<int> PlannedSeaZones();

    // --- read access (tests, console) ----------------------------------------
    CList<int>& GetLandExplorationTargets() { return m_landExplore; }
    CList<int>& GetSeaExplorationTargets() { return m_seaExplore; }
    CList<int>& GetGrabTargets() { return m_grab; }
    CList<int>& GetGenocideTargets() { return m_genocide; }
    CList<int>& GetTradingPostTargets() { return m_tradingPosts; }
    CList<int>& GetColonyTargets() { return m_colonies; }
    CList<int>& GetBackupTargets() { return m_backup; }
    bool IsStartingColonisation() const { return m_bStartingColonisation; }

private:
    struct DrawEntry {
        int32_t province;
        int32_t weight;
    };
    // The days since the country last sent a colonist or trader, over 250,
    // held to 1 to 3.
    float WaitFactor();

    std::vector<DrawEntry> m_drawList;
    int32_t m_nDrawTotal = 0;
    CList<int> m_landExplore;
    CList<int> m_seaExplore;
    CList<int> m_grab;
    CList<int> m_genocide;
    CList<int> m_tradingPosts;
    CList<int> m_colonies;
    CList<int> m_backup;
    // Whether a province stands in one of the grab, trading-post, colony
    // and backup lists: classifying every known province at start would
    // otherwise walk the lists once for each.
    std::vector<uint8_t> m_settlementMark;
    bool m_bStartingColonisation = false;
};
