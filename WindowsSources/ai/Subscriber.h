// The base of every computer-player agent: a registered object that hears
// the router's notifications it subscribed to and wakes on its own tick
// events (local events dated some game days ahead, on the host only).
#pragma once

#include <cstdint>

#include "ai/AITypes.h"
#include "session/Identity.h"

class CGXCountry;
class CGXLandUnit;
class CGXNavalUnit;
class CGXCombat;
class CGXAlliance;
class CProvince;
class CGXOwnerArea;
enum CGXLeaderType : int32_t;
// A battle's outcome for one country (military/Combat.h).
enum GXBattleResultType : int32_t;
using CGXCountryID = int32_t;

class CAISubscriber : public CIdentity {
public:
    // Lays the world's notification road (InstallComputerPlayerNotices).
    CAISubscriber();
    // Cancels whatever entries the router still holds for this subscriber,
    // so no delivery can reach a destroyed one.
    ~CAISubscriber() override;
    CAISubscriber(const CAISubscriber&) = delete;
    CAISubscriber& operator=(const CAISubscriber&) = delete;

    // The tick (type 216): NotifyTick with its value when WantTicks, and
    // consumed (3) either way; any other event is not taken (0).
    int Update(CGXEvent* event) override;
    virtual bool WantTicks() { return true; }
    virtual void NotifyTick(int value) { (void)value; }

    // --- the notifications, one per kind ---------------------------------
    virtual void NotifyArmyMoved(CGXLandUnit&) {}
    virtual void NotifyFleetMoved(CGXNavalUnit&) {}
    virtual void NotifyArmyStopped(CGXLandUnit&) {}
    virtual void NotifyFleetStopped(CGXNavalUnit&) {}
    virtual void NotifyArmyCreated(CGXLandUnit&) {}
    virtual void NotifyFleetCreated(CGXNavalUnit&) {}
    virtual void NotifyArmyDeleted(CGXLandUnit&) {}
    virtual void NotifyFleetDeleted(CGXNavalUnit&) {}
    virtual void NotifyArmyConstructionCancelled(CGXLandUnit&) {}
    virtual void NotifyFleetConstructionCancelled(CGXNavalUnit&) {}
    virtual void NotifyArmyInCombat(CGXLandUnit&) {}
    virtual void NotifyFleetInCombat(CGXNavalUnit&) {}
    virtual void NotifyArmyFinishedCombat(CGXLandUnit&) {}
    virtual void NotifyFleetFinishedCombat(CGXNavalUnit&) {}
    virtual void NotifyBattleResult(CGXCountryID, CGXCombat&, GXBattleResultType) {}
    virtual void NotifyHostileMovement(CGXCountry&, CGXCountry&, CProvince&, float) {}
    virtual void NotifyProvinceControllerChanged(CGXCountry&, CProvince&) {}
    // The previous owner (none for land nobody held) and the province.
    virtual void NotifyProvinceOwnerChanged(CGXCountry*, CProvince&) {}
    virtual void NotifyRevoltOccurred(CProvince&) {}
    virtual void NotifySiegeOccurred(CProvince&) {}
    virtual void NotifyBlockade(CProvince&, bool) {}
    virtual void NotifyProvinceDiscovered(CGXCountry&, CProvince&) {}
    virtual void NotifyCBRecieved(CGXCountry&, CGXCountry&) {}
    virtual void NotifyTradeRefusal(CGXCountry&, CGXCountry&) {}
    virtual void NotifyPeace(CGXCountry&, CGXCountry&) {}
    virtual void NotifyWar(CGXCountry&, CGXCountry&) {}
    virtual void NotifyReligionChanged(CGXCountry&) {}
    virtual void NotifyJoinAlliance(CGXCountry&, CGXAlliance&) {}
    virtual void NotifyLeftAlliance(CGXCountry&, CGXAlliance&) {}
    virtual void NotifyRoyalMarriage(CGXCountry&, CGXCountry&) {}
    virtual void NotifyRoyalMarriageCancelled(CGXCountry&, CGXCountry&) {}
    virtual void NotifyVassalization(CGXCountry&, CGXCountry&) {}
    virtual void NotifyVassalizationCancelled(CGXCountry&, CGXCountry&) {}
    virtual void NotifyColonialAction(CGXCountry&, CProvince&) {}
    virtual void NotifyMerchantPlacement(CGXCountry&, CProvince&) {}
    virtual void NotifyLeaderArrived(CGXCountry&, CGXLeaderType) {}

    // Joins the router's list of the kind: at its front when atFront (plans
    // do, so they hear of a change before their ministers and king), else
    // at its back. No duplicate check: a subscriber listed twice is called
    // twice.
    void Subscribe(CAINotificationType type, bool atFront);
    void Unsubscribe(CAINotificationType type);
    // Schedules one tick, `days` game days from today, carrying `value`.
    void Tick(int days, int value);
    // Empties every list; called when a game is torn down.
    static bool TotalShutdown();

    // How many router entries name this subscriber now.
    int GetSubscriptionCount() const { return m_subscriptions; }

protected:
    // A subscriber that acts on a unit's move only when the unit is its own
    // or stands, after the move, in a province of this area (the generals
    // and admirals): the router passes over its other moves without calling
    // it. None: it hears every move.
    void HearMovesOnlyIn(const CGXOwnerArea* area) { m_pMovesHeardIn = area; }

private:
    friend class CAIRouter;
    int32_t m_subscriptions = 0;
    const CGXOwnerArea* m_pMovesHeardIn = nullptr;
};
