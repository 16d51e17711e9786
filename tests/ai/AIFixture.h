// The computer players' fixture: the rulers' world with computer countries
// whose kings the test makes, test agents and plans that record what
// reaches them, armies that can be set retreating, and the processing of
// the kill events the agents post.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "../world/rulers/RulersFixture.h"
#include "AIRecorder.h"
#include "ai/Agent.h"
#include "ai/AmbassadorPlans.h"
#include "ai/King.h"
#include "ai/Plan.h"
#include "ai/Router.h"
#include "military/InvestmentServer.h"
#include "ai/ComputerPlayer.h"
#include "session/EventRouting.h"
#include "session/Scheduler.h"
#include "session/Settings.h"

namespace aitest {

// The order in which test subscribers were called.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A king that records the area and province steps the router gives it.
class RecordingKing : public CAIKing {
public:
    using CAIKing::CAIKing;
    void NotifyLandAreaRemoved(CGXLandArea&) override { ++landAreasRemoved; }
    void NotifySeaAreaAdded(CGXSeaArea&) override { ++seaAreasAdded; }
    void NotifySeaAreaRemoved(CGXSeaArea&) override { ++seaAreasRemoved; }
    void NotifyAvailableProvince(CProvince& p) override
    {
        ++available;
        CAIKing::NotifyAvailableProvince(p);
    }
    void AddInvasionGeneral(CGXLandArea& area) override { invaded.push_back(&area); }
    int landAreasRemoved = 0, seaAreasAdded = 0, seaAreasRemoved = 0, available = 0;
    std::vector<CGXLandArea*> invaded;
};

// A plan with pools of its own, an army and a fleet list, and a name.
class TestPlan : public CAIPlan {
public:
    TestPlan(CAIKing& king, std::string tag, float priority = 0.0f) : CAIPlan(king), tag(std::move(tag))
    {
        m_fPriority = priority;
    }
    CAIPlanType GetPlanType() const override { return AI_PLAN_GATHERARMIES; }
    float GetMoney() override { return money; }
    void AddMoney(float v) override { money += v; }
    void RemoveMoney(float v) override { money -= v; }
    CGXArmyList* GetArmyList() override { return &armies; }
    CGXFleetList* GetFleetList() override { return &fleets; }
    bool AssignArmy(CGXLandUnit& army) override
    {
        ++offered;
        if (refuseAfter >= 0 && offered > refuseAfter) {
            RejectUnit(army);
            return false;
        }
        AcceptUnit(army);
        return true;
    }
    void NotifyTick(int value) override { ticks.push_back(value); }
    void NotifyWar(CGXCountry&, CGXCountry&) override
    {
        Calls().push_back(tag);
        if (onWar)
            onWar(*this);
    }
    void NotifyArmyMoved(CGXLandUnit&) override { Calls().push_back(tag); }

    std::string tag;
    float money = 0.0f;
    CGXArmyList armies;
    CGXFleetList fleets;
    int offered = 0;
    int refuseAfter = -1;  // takes this many, then refuses
    std::vector<int> ticks;
    std::function<void(TestPlan&)> onWar;
};

// A minister: it stands behind the plans in the notification lists.
class TestMinister : public CAIMinister {
public:
    TestMinister(CAIKing& king, std::string tag) : CAIMinister(king), tag(std::move(tag)) {}
    void NotifyWar(CGXCountry&, CGXCountry&) override { Calls().push_back(tag); }
    std::string tag;
};

// An army whose retreat the test sets.
class TestArmy : public CGXLandUnit {
public:
    using CGXLandUnit::CGXLandUnit;
    void SetRetreating(bool on) { m_bRetreating = on ? 1 : 0; }
};

// The delivery of the rulers' world, with the host's investment server
// answering the purchases the plans order: their price is charged to the
// treasury, and through it to the king's pool, as in a game.
inline int DeliverWithPurchases(CGXEvent* e)
{
    static CGXInvestmentServer server;
    const int result = worldtest::DeliverForTest(e);
    if (e->GetLocalFlag() && e->GetReceiver() == INVESTMENT_SERVER)
        return server.Update(e);
    return result;
}

class AIFixture : public worldtest::RulersFixture {
protected:
    AIFixture()
    {
        Calls().clear();
        AISetAmbassadorPlanRecorder(&planRecorder);
        savedSettings = gpSettings;
        gpSettings = &settings;
    }
    ~AIFixture() override
    {
        gpSettings = savedSettings;
        AISetAmbassadorPlanRecorder(nullptr);
        // What the agents left in the lists goes before their countries.
        CAIRouter::TotalShutdown();
    }

    // A computer country in the slot with a started king.
    CGXAI* Computer(int slot, RecordingKing** made = nullptr, bool start = true)
    {
        auto* c = new CGXAI(slot);
        CGXCountry::_pCountry[slot] = c;
        auto* king = new RecordingKing(*c);
        king->Create();
        if (start)
            king->Start();
        c->SetKing(king);
        if (made)
            *made = king;
        return c;
    }
    static RecordingKing& KingOf(CGXAI* c) { return *static_cast<RecordingKing*>(c->GetKing()); }

    // A plan created under the parent and, unless said, started.
    TestPlan& Plan(CAIAgent& parent, const std::string& tag, float priority = 0.0f, bool start = true)
    {
        auto* p = new TestPlan(parent.GetKing(), tag, priority);
        p->Create(parent);
        parent.AddAgent(*p);
        if (start)
            p->Start();
        return *p;
    }

    TestArmy* Army(CGXCountry* owner, int province, uint32_t number, float infantry, float cavalry = 0.0f)
    {
        auto* a = new TestArmy(owner);
        a->SetTroops(infantry, cavalry, 0.0f);
        unitmaker::Finish(a, owner, number, province, true);
        return a;
    }

    // Processes what waits on the now-queue with the real event routing,
    // which deletes the objects named by kill events.
    static int ProcessNowQueue()
    {
        int n = 0;
        while (!gEventScheduler.IsQueueEmpty()) {
            CGXEvent* e = gEventScheduler.Pop();
            if (!e)
                break;
            RouteEvent(e);
            delete e;
            ++n;
        }
        return n;
    }

    // Purchases are charged from now on.
    static void ChargePurchases() { SessionHooks::SetProcessHook(DeliverWithPurchases); }
    // The now-queue as ProcessNowQueue, with the orders posted to the host
    // answered by its investment server.
    static void ProcessNowQueueWithPurchases()
    {
        ChargePurchases();
        while (!gEventScheduler.IsQueueEmpty()) {
            CGXEvent* e = gEventScheduler.Pop();
            if (!e)
                break;
            if (e->GetReceiver() == INVESTMENT_SERVER)
                e->Process();
            else
                RouteEvent(e);
            delete e;
        }
    }

    CSettings settings;
    CSettings* savedSettings = nullptr;
    // What the ambassadors would hand to the foreign minister.
    CAIAmbassadorPlanRecorder planRecorder;
};

}  // namespace aitest
