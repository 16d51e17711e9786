// The road by which the rules tell their players on the host what happened.
// The world, the nations and the military call one named entry at the
// moment a change is applied, on every machine; each entry forwards through
// `CGXNotices::hooks`, which the computer players install
// (InstallComputerPlayerNotices, ai/Router.h: at start-up and as soon as the
// first of them exists). An entry left unset does nothing, which is what the
// rules see when no computer player plays.
//
// A unit and a province may name the agent of a computer player that
// commands or holds them (`CGXUnit::GetAgent`, `CProvince::GetAIAgent`); the
// rules keep that name as a `CGXUnitAgent` without knowing what it is, and
// ask the players the few questions about it through the same hooks.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/GXID.h"

// Whoever commands a unit or holds a province for a computer player, as the
// rules see it: an identity to keep, compare and hand back to the players,
// with nothing inside. The players' agents derive from it.
class CGXUnitAgent {
protected:
    CGXUnitAgent() = default;
    ~CGXUnitAgent() = default;
};

class CGXAlliance;
class CGXCombat;
class CGXCountry;
class CGXOwnerArea;
class CGXUnit;
class CGXLandUnit;
class CProvince;
enum CGXLeaderType : int32_t;
// A battle's outcome for one country (military/Combat.h).
enum GXBattleResultType : int32_t;
using CGXCountryID = int32_t;

struct NoticeHooks {
    // --- the units
    void (*NotifyUnitMoved)(CGXUnit&) = nullptr;
    void (*NotifyUnitStopped)(CGXUnit&) = nullptr;
    void (*NotifyUnitCreated)(CGXUnit&) = nullptr;
    void (*NotifyUnitInCombat)(CGXUnit&) = nullptr;
    void (*NotifyUnitFinishedCombat)(CGXUnit&) = nullptr;
    void (*NotifyUnitConstructionCancelled)(CGXUnit&) = nullptr;
    void (*NotifyUnitDeleted)(CGXUnit&) = nullptr;
    void (*NotifyArmyBoarded)(CGXLandUnit&) = nullptr;

    // --- battles and provinces
    void (*NotifyBattleResult)(CGXCountryID, CGXCombat&, GXBattleResultType, bool first) = nullptr;
    void (*NotifyBlockade)(CProvince&, bool blockaded) = nullptr;
    void (*NotifySiegeOccurred)(CProvince&) = nullptr;
    void (*NotifyRevoltOccurred)(CProvince&) = nullptr;
    void (*NotifyProvinceControllerChanged)(CGXCountry& controller, CProvince&) = nullptr;
    void (*NotifyProvinceOwnerChanged)(CGXCountry* previousOwner, CProvince&) = nullptr;
    void (*NotifyColonialAction)(CGXCountry&, CProvince&) = nullptr;
    void (*NotifyMerchantPlacement)(CGXCountry&, CProvince& centreProvince) = nullptr;
    void (*NotifyProvinceDiscovered)(CGXCountry&, CProvince&) = nullptr;

    // --- countries
    void (*NotifyTradeRefusal)(CGXCountry& refusing, CGXCountry& refused) = nullptr;
    void (*NotifyPeace)(CGXCountry&, CGXCountry&) = nullptr;
    void (*NotifyWar)(CGXCountry&, CGXCountry&) = nullptr;
    void (*NotifyReligionChanged)(CGXCountry&) = nullptr;
    void (*NotifyCBRecieved)(CGXCountry& receiver, CGXCountry& against) = nullptr;
    void (*NotifyJoinAlliance)(CGXCountry&, CGXAlliance&) = nullptr;
    void (*NotifyLeftAlliance)(CGXCountry&, CGXAlliance&) = nullptr;
    void (*NotifyRoyalMarriage)(CGXCountry&, CGXCountry&) = nullptr;
    void (*NotifyRoyalMarriageCancelled)(CGXCountry&, CGXCountry&) = nullptr;
    void (*NotifyVassalization)(CGXCountry& lord, CGXCountry& vassal) = nullptr;
    void (*NotifyVassalizationCancelled)(CGXCountry& lord, CGXCountry& vassal) = nullptr;
    void (*NotifyLeaderArrived)(CGXCountry&, CGXLeaderType) = nullptr;

    // --- areas
    void (*NotifyAreaRemoved)(CGXOwnerArea&) = nullptr;
    void (*NotifyAreaNeighborAdded)(CGXOwnerArea& land, CGXOwnerArea& sea) = nullptr;
    void (*NotifyAreaNeighborRemoved)(CGXOwnerArea& land, CGXOwnerArea& sea) = nullptr;

    // --- the agents that command units
    // A unit goes, or changes hands: no agent goes on naming it.
    void (*ForgetUnit)(CGXUnit&) = nullptr;
    // The unit's agent lets it go (before the unit changes country).
    void (*DetachUnit)(CGXUnitAgent&, CGXUnit&) = nullptr;
    // The agent registered under the id (a saved unit's "agent"), or null.
    CGXUnitAgent* (*AgentWithId)(const CGXID&) = nullptr;
    CGXID (*AgentId)(const CGXUnitAgent&) = nullptr;
    // Whether the agent breaks its side off the battle.
    bool (*AgentRetreats)(CGXUnitAgent&) = nullptr;
};

class CGXNotices {
public:
    CGXNotices() = delete;
    using Hooks = NoticeHooks;
    static inline Hooks hooks;

    static void NotifyUnitMoved(CGXUnit& u) { Call(hooks.NotifyUnitMoved, u); }
    static void NotifyUnitStopped(CGXUnit& u) { Call(hooks.NotifyUnitStopped, u); }
    static void NotifyUnitCreated(CGXUnit& u) { Call(hooks.NotifyUnitCreated, u); }
    static void NotifyUnitInCombat(CGXUnit& u) { Call(hooks.NotifyUnitInCombat, u); }
    static void NotifyUnitFinishedCombat(CGXUnit& u) { Call(hooks.NotifyUnitFinishedCombat, u); }
    static void NotifyUnitConstructionCancelled(CGXUnit& u) { Call(hooks.NotifyUnitConstructionCancelled, u); }
    static void NotifyUnitDeleted(CGXUnit& u) { Call(hooks.NotifyUnitDeleted, u); }
    static void NotifyArmyBoarded(CGXLandUnit& army) { Call(hooks.NotifyArmyBoarded, army); }

    // Once per country of each side; only the first call of a combat (first
    // true) may tell the province owner's player that the province is free.
    static void NotifyBattleResult(CGXCountryID country, CGXCombat& combat, GXBattleResultType result, bool first)
    {
        Call(hooks.NotifyBattleResult, country, combat, result, first);
    }
    static void NotifyBlockade(CProvince& p, bool blockaded) { Call(hooks.NotifyBlockade, p, blockaded); }
    static void NotifySiegeOccurred(CProvince& p) { Call(hooks.NotifySiegeOccurred, p); }
    static void NotifyRevoltOccurred(CProvince& p) { Call(hooks.NotifyRevoltOccurred, p); }
    static void NotifyProvinceControllerChanged(CGXCountry& c, CProvince& p) { Call(hooks.NotifyProvinceControllerChanged, c, p); }
    static void NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& p) { Call(hooks.NotifyProvinceOwnerChanged, previous, p); }
    static void NotifyColonialAction(CGXCountry& c, CProvince& p) { Call(hooks.NotifyColonialAction, c, p); }
    static void NotifyMerchantPlacement(CGXCountry& c, CProvince& p) { Call(hooks.NotifyMerchantPlacement, c, p); }
    static void NotifyProvinceDiscovered(CGXCountry& c, CProvince& p) { Call(hooks.NotifyProvinceDiscovered, c, p); }

    static void NotifyTradeRefusal(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyTradeRefusal, a, b); }
    static void NotifyPeace(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyPeace, a, b); }
    static void NotifyWar(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyWar, a, b); }
    static void NotifyReligionChanged(CGXCountry& c) { Call(hooks.NotifyReligionChanged, c); }
    static void NotifyCBRecieved(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyCBRecieved, a, b); }
    static void NotifyJoinAlliance(CGXCountry& c, CGXAlliance& a) { Call(hooks.NotifyJoinAlliance, c, a); }
    static void NotifyLeftAlliance(CGXCountry& c, CGXAlliance& a) { Call(hooks.NotifyLeftAlliance, c, a); }
    static void NotifyRoyalMarriage(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyRoyalMarriage, a, b); }
    static void NotifyRoyalMarriageCancelled(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyRoyalMarriageCancelled, a, b); }
    static void NotifyVassalization(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyVassalization, a, b); }
    static void NotifyVassalizationCancelled(CGXCountry& a, CGXCountry& b) { Call(hooks.NotifyVassalizationCancelled, a, b); }
    static void NotifyLeaderArrived(CGXCountry& c, CGXLeaderType type) { Call(hooks.NotifyLeaderArrived, c, type); }

    static void NotifyAreaRemoved(CGXOwnerArea& area) { Call(hooks.NotifyAreaRemoved, area); }
    static void NotifyAreaNeighborAdded(CGXOwnerArea& land, CGXOwnerArea& sea) { Call(hooks.NotifyAreaNeighborAdded, land, sea); }
    static void NotifyAreaNeighborRemoved(CGXOwnerArea& land, CGXOwnerArea& sea) { Call(hooks.NotifyAreaNeighborRemoved, land, sea); }

    static void ForgetUnit(CGXUnit& u) { Call(hooks.ForgetUnit, u); }
    static void DetachUnit(CGXUnitAgent& agent, CGXUnit& u) { Call(hooks.DetachUnit, agent, u); }
    static CGXUnitAgent* AgentWithId(const CGXID& id) { return hooks.AgentWithId ? hooks.AgentWithId(id) : nullptr; }
    static CGXID AgentId(const CGXUnitAgent& agent) { return hooks.AgentId ? hooks.AgentId(agent) : NOID; }
    static bool AgentRetreats(CGXUnitAgent& agent) { return hooks.AgentRetreats && hooks.AgentRetreats(agent); }

private:
    template <class... Params, class... Args>
    static void Call(void (*hook)(Params...), Args&&... args)
    {
        if (hook)
            hook(std::forward<Args>(args)...);
    }
};
