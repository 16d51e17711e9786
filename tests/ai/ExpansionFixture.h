// The expansion side of a computer country: a king that records what its
// plans ask for, a country whose colonist and merchant permissions the test
// sets, and land and sea provinces linked as the test needs them.
#pragma once

#include <set>
#include <vector>

#include "AIFixture.h"
#include "ai/ExpansionMinister.h"
#include "ai/FinancialMinister.h"
#include "world/Cheats.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "world/TradingPost.h"

namespace aitest {

struct ArmyAsked {
    CAIPlan* plan;
    float power, fire, shock;
    int where;
    int leader;
};

struct FleetAsked {
    CAIPlan* plan;
    float power;
    int capacity;
    int where;
    int leader;
};

// Records the plans' requests; the money and merchant requests also reach
// the real king when `file` is set (the merchant plan looks at them).
class AskingKing : public RecordingKing {
public:
    using RecordingKing::RecordingKing;
    void RequestArmy(CAIPlan& plan, float power, float f1, float f2, CProvince& where, CGXLeaderType leader) override
    {
        armies.push_back({&plan, power, f1, f2, where.id, leader});
    }
    void RequestFleet(CAIPlan& plan, float power, int capacity, CProvince& where, CGXLeaderType leader) override
    {
        fleets.push_back({&plan, power, capacity, where.id, leader});
    }
    void RequestMoney(CAIPlan& plan, float amount) override
    {
        money.push_back(amount);
        if (file)
            CAIKing::RequestMoney(plan, amount);
    }
    void RequestColonists(CAIPlan& plan, float amount) override
    {
        colonists.push_back(amount);
        if (file)
            CAIKing::RequestColonists(plan, amount);
    }
    void RequestMerchants(CAIPlan& plan, float amount) override
    {
        merchants.push_back(amount);
        if (file)
            CAIKing::RequestMerchants(plan, amount);
    }
    std::vector<ArmyAsked> armies;
    std::vector<FleetAsked> fleets;
    std::vector<float> money, colonists, merchants;
    bool file = false;
};

// A computer country whose destinations the test allows.
class PermissiveCountry : public CGXAI {
public:
    using CGXAI::CGXAI;
    int IsPossibleColonistDestination(int p) override { return colonistOk.count(p) ? 1 : 0; }
    int IsPossibleTraderDestination(int p) override { return traderOk.count(p) ? 1 : 0; }
    int IsPossibleMerchantDestination(int p) override { return merchantOk.count(p) ? 1 : 0; }
    std::set<int> colonistOk, traderOk, merchantOk;
};

class ExpansionFixture : public AIFixture {
protected:
    static constexpr int A = 10, B = 11;

    ExpansionFixture()
    {
        country = new PermissiveCountry(A);
        CGXCountry::_pCountry[A] = country;
        prefs = country->m_pAIPrefs;
        king = new AskingKing(*country);
        king->Create();
        king->Start();
        country->SetKing(king);
        other = new CGXCountry(B);
        CGXCountry::_pCountry[B] = other;
        minister = king->GetExpansionMinister();
        // The lists the start made from the test world are the test's own.
        for (CList<int>* l : Lists())
            l->RemoveAll();
    }
    ~ExpansionFixture() override
    {
        CGXCheats::_isFantasy = 0;
        for (int id : linked) {
            CProvince* p = CProvince::GetProvince(id);
            delete[] p->neighbors;
            p->neighbors = nullptr;
            p->neighborCount = p->neighborTotal = 0;
            p->wilderness = 0;
            p->continent = 0;
            p->tradingPost = nullptr;
            p->cot = nullptr;
            p->climate = 0;
        }
    }

    std::vector<CList<int>*> Lists()
    {
        CAIExpansionMinister& m = *minister;
        return {&m.GetLandExplorationTargets(), &m.GetSeaExplorationTargets(), &m.GetGrabTargets(),
                &m.GetGenocideTargets(), &m.GetTradingPostTargets(), &m.GetColonyTargets(), &m.GetBackupTargets()};
    }

    // A land (or sea) province the test uses, with no neighbours yet.
    CProvince* Land(int id, int terrain = kTerrainPlains)
    {
        linked.push_back(id);
        CProvince* p = Prov(id);
        p->terrain = terrain;
        return p;
    }
    CProvince* Sea(int id) { return Land(id, kTerrainSea); }
    void Link(int a, int b)
    {
        CProvince::GetProvince(a)->AddNeighbor({b, kCrossBorder, 0});
        CProvince::GetProvince(b)->AddNeighbor({a, kCrossBorder, 0});
    }
    void Discover(int id, int slot = A) { CProvince::GetProvince(id)->discoveredBy[slot] = 1; }

    // The plans of a type under an agent.
    static std::vector<CAIPlan*> PlansOf(CAIAgent& parent, int type)
    {
        std::vector<CAIPlan*> out;
        for (CAIAgent* a : parent.GetSubAgents())
            if (a && a->GetPlan() && a->GetPlan()->GetPlanType() == type)
                out.push_back(a->GetPlan());
        return out;
    }

    PermissiveCountry* country = nullptr;
    CGXPreferences* prefs = nullptr;
    AskingKing* king = nullptr;
    CGXCountry* other = nullptr;
    CAIExpansionMinister* minister = nullptr;
    std::vector<int> linked;
};

}  // namespace aitest
