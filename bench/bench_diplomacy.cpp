// The relation flags recomputed over a full world (340 countries, 100
// alliances, 20 wars, 10 peace offers), goal under 2 ms; the yearly
// centre-of-trade calculation over 2019 provinces and 69 centres, goal under
// 5 ms; a peace treaty ceding 100 provinces between two alliances of eight,
// from the offer through the host's server to its acceptance, on a world
// whose countries have refreshed their knowledge, goal under 10 ms; a declaration of
// war that pulls 20 allies in through their answers to the call to arms,
// goal under 2 ms. Reports only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "SampleSession.h"
#include "session/Client.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Province.h"
#include "nations/DiplomacyServer.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/War.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/SessionHooks.h"

namespace {

struct DiplomacyWorld : benchworld::StartUp {
    DiplomacyWorld() : StartUp("vt2_bench_diplomacy")
    {
        CGXID nobody;
        CIdentity::TotalInit(nobody);
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1600));
        CGXReligion::InitReligionDB();
        ClearCountryControl();
        CGameMapProvince::EnsureProvinces();
        for (int id = 0; id < CGXCountry::kSlots; ++id) {
            auto* c = new CGXCountry(id);
            c->m_religion.religion = static_cast<GXReligionType>(id % 11);
            CGXCountry::_pCountry[id] = c;
        }
        for (int i = 0; i < 100; ++i) {
            auto* a = new CGXAlliance;
            a->Create();
            a->Init();
            a->type = i % 3 == 0 ? CGXAlliance::kDynastic : (i % 3 == 1 ? CGXAlliance::kMilitary : CGXAlliance::kVassal);
            for (int k = 0; k < 4; ++k)
                a->participants.Append((i * 3 + k * 7) % CGXCountry::kSlots);
            gGlobal.m_AllianceList.Append(a);
        }
        for (int i = 0; i < 20; ++i) {
            auto* w = new CGXWar;
            w->Create();
            w->MakeSides();
            for (int k = 0; k < 3; ++k) {
                w->attackers->participants.Append((i * 11 + k) % CGXCountry::kSlots);
                w->defenders->participants.Append((i * 11 + 100 + k) % CGXCountry::kSlots);
            }
            gGlobal.m_WarList.Append(w);
        }
        for (int i = 0; i < 10; ++i) {
            auto* o = new CGXPeaceOffer;
            o->from = i * 11;
            o->to = i * 11 + 100;
            gGlobal.m_PeaceOfferList.Append(o);
        }
        // Every province owned land with a city; 69 centres spread out.
        for (int id = 1; id < 2020; ++id) {
            CProvince* p = CProvince::GetProvince(id);
            p->owner = p->controller = CGXCountry::_pCountry[id % 330 + 1];
            p->hasCity = 1;
            p->tivBase = id % 50;
            p->boundingBox[0] = (id * 37) % 18000;
            p->boundingBox[1] = (id * 53) % 7000;
            p->boundingBox[2] = p->boundingBox[0] + 20;
            p->boundingBox[3] = p->boundingBox[1] + 20;
            std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 1);
        }
        for (int k = 0; k < 68; ++k) {
            process.AddCOT(process.CreateCOT(1 + k * 29));
        }
    }
    ~DiplomacyWorld()
    {
        gGlobal.ClearLists();
        gEventScheduler.Erase();  // the free merchants' events
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        KillTimer();
    }
    CGXCOTCalcProcess process;
};

DiplomacyWorld& World()
{
    static DiplomacyWorld world;
    return world;
}

void BM_SetFlagsFullWorld(benchmark::State& state)
{
    World();
    for (auto _ : state)
        CGXDipRelation::SetFlags();
}
BENCHMARK(BM_SetFlagsFullWorld)->Unit(benchmark::kMicrosecond);

void BM_YearlyCalculateCOT(benchmark::State& state)
{
    DiplomacyWorld& w = World();
    for (auto _ : state) {
        w.process.CalculateCOT();
        // Back to 68 centres so that every year founds the 69th.
        if (w.process.count > 68)
            w.process.RemoveCenter(w.process.cot[68]->GetLocation());
    }
}
BENCHMARK(BM_YearlyCalculateCOT)->Unit(benchmark::kMicrosecond);

// Two alliances of eight at war; the second side owns and controls 100
// provinces that go to the first side's leader by treaty.
struct Treaty {
    static constexpr int kSide = 8;
    static constexpr int kFirstA = 200;
    static constexpr int kFirstB = 220;
    Treaty()
    {
        World();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        MakeWar();
        for (int i = 0; i < 100; ++i)
            provinces[i] = 1 + i * 13;
        GiveBack();
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c)
                c->RefreshKnowledge();
    }
    static CGXCountry* Country(int slot) { return CGXCountry::_pCountry[slot]; }
    void MakeWar()
    {
        war = new CGXWar;
        war->Create();
        war->MakeSides();
        warId = war->GetID();
        for (int k = 0; k < kSide; ++k) {
            war->attackers->participants.Append(kFirstA + k);
            war->defenders->participants.Append(kFirstB + k);
            for (int j = 0; j < kSide; ++j) {
                Country(kFirstA + k)->m_pDiplomacy->GetRelation(kFirstB + j).atWar = 1;
                Country(kFirstB + j)->m_pDiplomacy->GetRelation(kFirstA + k).atWar = 1;
            }
        }
        gGlobal.m_WarList.Append(war);
    }
    // The executed treaty ended the war: the next round needs a new one.
    void Renew()
    {
        if (CGXDynamicObject::GetObjectFromID(DynamicID(warId)) == nullptr) {
            gGlobal.m_WarList.DestroyAll();
            MakeWar();
        }
        GiveBack();
    }
    void GiveBack()
    {
        for (int i = 0; i < 100; ++i) {
            CProvince* p = CProvince::GetProvince(provinces[i]);
            CGXCountry* owner = Country(kFirstB + i % kSide);
            p->owner = p->controller = owner;
        }
    }
    CGXWar* war = nullptr;
    CGXID warId;
    int32_t provinces[100] = {};
};

void BM_TreatyCedingHundredProvinces(benchmark::State& state)
{
    static Treaty t;
    CGXDiplomacyServer server;
    int32_t owners[100];
    std::fill(std::begin(owners), std::end(owners), Treaty::kFirstA);
    for (auto _ : state) {
        state.PauseTiming();
        t.Renew();
        state.ResumeTiming();
        const DynamicID offer = CGXDynamicObject::GetUniqueDynamicID();
        CGXCreatePeaceOfferEvent request(250, DIPLOMACY_SERVER, offer, DynamicID(t.war->GetID()), Treaty::kFirstA,
                                         Treaty::kFirstB, t.provinces, 100, owners, 100);
        request.GetData()->country = Treaty::kFirstA;
        request.GetData()->demanding = 1;
        request.GetData()->cash = 100.0f;
        server.Update(&request);
        gEventScheduler.ProcessAll();  // the offer reaches its receiver
        CGXPeaceOfferEvent accept(248, DIPLOMACY_SERVER);
        accept.GetData()->country1 = Treaty::kFirstA;
        accept.GetData()->offer = offer;
        accept.GetData()->country2 = Treaty::kFirstB;
        server.Update(&accept);
        state.PauseTiming();
        // A treaty that was not executed leaves its offer: start clean.
        gGlobal.m_PeaceOfferList.DestroyAll();
        gEventScheduler.Erase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreatyCedingHundredProvinces)->Unit(benchmark::kMicrosecond);

// A leader whose rule lets it declare war on anyone it is not yet at war
// with or declaring war upon.
class Declarer : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int CanWeDeclareWar(CGXCountryID id) override
    {
        const CGXDipRelation& r = m_pDiplomacy->GetRelation(id);
        return !r.atWar && !r.declaringWar;
    }
};

// A declaration by the leader of a military alliance of 21 whose other 20
// members answer the call to arms.
void BM_DeclarationPullsTwentyAllies(benchmark::State& state)
{
    World();
    SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    constexpr int kLeader = 250, kTarget = 300;
    delete CGXCountry::_pCountry[kLeader];
    CGXCountry::_pCountry[kLeader] = new Declarer(kLeader);
    auto* pact = new CGXAlliance;
    pact->Create();
    pact->Init();
    pact->type = CGXAlliance::kMilitary;
    for (int k = 0; k <= 20; ++k)
        pact->participants.Append(kLeader + k);
    gGlobal.m_AllianceList.Append(pact);
    CGXDiplomacyServer server;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k <= 20; ++k) {
            CGXDipRelation& r = CGXCountry::_pCountry[kLeader + k]->m_pDiplomacy->GetRelation(kTarget);
            r.atWar = r.declaringWar = 0;
        }
        state.ResumeTiming();
        CGXWarEvent declare(251, DIPLOMACY_SERVER);
        declare.GetData()->declarer = kLeader;
        declare.GetData()->target = kTarget;
        server.Update(&declare);
        gEventScheduler.ProcessAll();
        for (int k = 1; k <= 20; ++k) {
            CGXHonorAllianceEvent honour(253, DIPLOMACY_SERVER);
            honour.GetData()->country = kLeader + k;
            honour.GetData()->alliance = pact->GetID();
            honour.GetData()->enemy = kTarget;
            honour.GetData()->caller = kLeader;
            server.Update(&honour);
        }
        gEventScheduler.ProcessAll();
        state.PauseTiming();
        gGlobal.m_WarList.DestroyAll();
        gEventScheduler.Erase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeclarationPullsTwentyAllies)->Unit(benchmark::kMicrosecond);

}  // namespace
