// A subscriber that stands in every notification list of the router and
// records what it hears: how often each kind came, the slots of the two
// countries (or the country and the province id) of the last one, and the
// battle results and blockades in order. Tests of the world's changes read
// it; it leaves the lists when it goes.
#pragma once

#include <vector>

#include "ai/Router.h"
#include "ai/Subscriber.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "world/Alliance.h"
#include "world/Province.h"

// Each override turns one notification into plain integers and passes them to Note, directly or
// through Pair or Unit, so a kind's counter and its last two values change together. The arrays
// share one index, the notification type. Reported objects are read only during the call and no
// pointer to them is kept, so the records stay readable after a unit is gone. Reset clears the
// records but leaves the subscriptions alone, so a test can set up its world first and count from
// there.
class AIRecorder : public CAISubscriber {
public:
    AIRecorder()
    {
        // Covers the types from 0 up to kAINotificationCount, so a type added below the count is
        // subscribed without a change here, but it is recorded only once its handler is overridden
        // too.
        for (int t = 0; t < kAINotificationCount; ++t)
            Subscribe(static_cast<CAINotificationType>(t), false);
    }
    ~AIRecorder() override
    {
        for (int t = 0; t < kAINotificationCount; ++t)
            Unsubscribe(static_cast<CAINotificationType>(t));
    }

    struct Battle {
        int country;
        int result;
    };

    int n[kAINotificationCount] = {};
    // A kind not heard yet also holds 0 here and in second, the same as a real slot 0, so n has to
    // be read first to tell whether anything came.
    int first[kAINotificationCount] = {};
    int second[kAINotificationCount] = {};
    std::vector<Battle> battles;
    int blockadeOn = 0, blockadeOff = 0;
    // Stays -1 until a leader arrival has been heard since construction or the last Reset.
    int leaderType = -1;

    void Reset()
    {
        for (int t = 0; t < kAINotificationCount; ++t)
            n[t] = first[t] = second[t] = 0;
        battles.clear();
        blockadeOn = blockadeOff = 0;
        leaderType = -1;
    }

    void NotifyArmyMoved(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_MOVED, u); }
    void NotifyFleetMoved(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_MOVED, u); }
    void NotifyArmyStopped(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_STOPPED, u); }
    void NotifyFleetStopped(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_STOPPED, u); }
    void NotifyArmyCreated(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_CREATED, u); }
    void NotifyFleetCreated(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_CREATED, u); }
    void NotifyArmyDeleted(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_DELETED, u); }
    void NotifyFleetDeleted(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_DELETED, u); }
    void NotifyArmyConstructionCancelled(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_CONSTRUCTION_CANCELLED, u); }
    void NotifyFleetConstructionCancelled(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_CONSTRUCTION_CANCELLED, u); }
    void NotifyArmyInCombat(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_IN_COMBAT, u); }
    void NotifyFleetInCombat(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_IN_COMBAT, u); }
    void NotifyArmyFinishedCombat(CGXLandUnit& u) override { Unit(AI_NOTIFY_ARMY_FINISHED_COMBAT, u); }
    void NotifyFleetFinishedCombat(CGXNavalUnit& u) override { Unit(AI_NOTIFY_FLEET_FINISHED_COMBAT, u); }
    void NotifyBattleResult(CGXCountryID c, CGXCombat& combat, GXBattleResultType r) override
    {
        Note(AI_NOTIFY_BATTLE_RESULT, c, combat.GetProvinceID());
        battles.push_back({c, r});
    }
    void NotifyProvinceControllerChanged(CGXCountry& c, CProvince& p) override { Note(AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED, Slot(c), p.id); }
    void NotifyProvinceOwnerChanged(CGXCountry* c, CProvince& p) override
    {
        // The country comes as a pointer and may be null; -1 then goes into first, which keeps
        // this case apart from slot 0.
        Note(AI_NOTIFY_PROVINCE_OWNER_CHANGED, c ? Slot(*c) : -1, p.id);
    }
    // No country comes with a revolt or a siege, so first is a fixed 0 and only second, the
    // province, tells anything.
    void NotifyRevoltOccurred(CProvince& p) override { Note(AI_NOTIFY_REVOLT_OCCURRED, 0, p.id); }
    void NotifySiegeOccurred(CProvince& p) override { Note(AI_NOTIFY_SIEGE_OCCURRED, 0, p.id); }
    void NotifyBlockade(CProvince& p, bool on) override
    {
        // Here first holds the on flag, not a slot, and n counts both directions: two starts and
        // one end give n = 3, blockadeOn = 2 and blockadeOff = 1.
        Note(AI_NOTIFY_BLOCKADE, on ? 1 : 0, p.id);
        ++(on ? blockadeOn : blockadeOff);
    }
    void NotifyCBRecieved(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_CB_RECIEVED, a, b); }
    void NotifyTradeRefusal(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_TRADE_REFUSAL, a, b); }
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_PEACE, a, b); }
    void NotifyWar(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_WAR, a, b); }
    void NotifyReligionChanged(CGXCountry& c) override { Note(AI_NOTIFY_RELIGION_CHANGED, Slot(c), 0); }
    void NotifyJoinAlliance(CGXCountry& c, CGXAlliance& a) override
    {
        // Keeps just the number from the alliance's id, narrowed to int to fit second.
        Note(AI_NOTIFY_JOIN_ALLIANCE, Slot(c), static_cast<int>(a.GetID().number));
    }
    void NotifyLeftAlliance(CGXCountry& c, CGXAlliance& a) override
    {
        Note(AI_NOTIFY_LEFT_ALLIANCE, Slot(c), static_cast<int>(a.GetID().number));
    }
    void NotifyRoyalMarriage(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_ROYAL_MARRIAGE, a, b); }
    void NotifyRoyalMarriageCancelled(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_ROYAL_MARRIAGE_CANCELLED, a, b); }
    void NotifyVassalization(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_VASSALIZATION, a, b); }
    void NotifyVassalizationCancelled(CGXCountry& a, CGXCountry& b) override { Pair(AI_NOTIFY_VASSALIZATION_CANCELLED, a, b); }
    void NotifyColonialAction(CGXCountry& c, CProvince& p) override { Note(AI_NOTIFY_COLONIAL_ACTION, Slot(c), p.id); }
    void NotifyMerchantPlacement(CGXCountry& c, CProvince& p) override { Note(AI_NOTIFY_MERCHANT_PLACEMENT, Slot(c), p.id); }
    void NotifyLeaderArrived(CGXCountry& c, CGXLeaderType t) override
    {
        Note(AI_NOTIFY_LEADER_ARRIVED, Slot(c), t);
        leaderType = t;
    }

private:
    static int Slot(CGXCountry& c) { return c.GetCountryID(); }
    // The count adds up while the values are overwritten: wars of slots 10 and 11, then 12 and 13,
    // leave n = 2, first = 12 and second = 13.
    void Note(CAINotificationType t, int a, int b)
    {
        ++n[t];
        first[t] = a;
        second[t] = b;
    }
    void Pair(CAINotificationType t, CGXCountry& a, CGXCountry& b) { Note(t, Slot(a), Slot(b)); }
    // A unit without a country is recorded with -1 in first.
    void Unit(CAINotificationType t, CGXUnit& u) { Note(t, u.GetCountry() ? u.GetCountry()->GetCountryID() : -1, u.GetLocation()); }
};
