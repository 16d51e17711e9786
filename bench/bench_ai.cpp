// The computer players' hot paths: the router's delivery to a full set of
// subscribers (340 countries with 50 each, a tenth of the entries
// cancelled) and one day's serving of 1,000 open money requests against 100
// owners that hold money.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/King.h"
#include "ai/Plan.h"
#include "ai/Router.h"
#include "ai/Subscriber.h"
#include "ai/ComputerPlayer.h"
#include "session/Identity.h"
#include "world/Province.h"

namespace {

class Listener : public CAISubscriber {
public:
    void NotifyWar(CGXCountry&, CGXCountry&) override { ++heard; }
    int heard = 0;
};

void BM_RouterDelivery(benchmark::State& state)
{
    constexpr int kCountries = 340, kPerCountry = 50, kNotifications = 100000;
    std::vector<std::unique_ptr<Listener>> listeners;
    listeners.reserve(kCountries * kPerCountry);
    for (int i = 0; i < kCountries * kPerCountry; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        listeners.back()->Subscribe(AI_NOTIFY_WAR, i % 3 == 0);
    }
    for (int i = 0; i < kCountries * kPerCountry; i += 10)
        listeners[i]->Unsubscribe(AI_NOTIFY_WAR);
    CGXCountry a(1), b(2);
    // Ten thousand notifications of other kinds (empty lists) for each
    // delivery to the full list: 10^5 in all, as a game spreads them.
    for (auto _ : state) {
        for (int i = 0; i < kNotifications; ++i) {
            if (i % 10000 == 0)
                CAIRouter::NotifyWar(a, b);
            else
                CAIRouter::NotifyPeace(a, b);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNotifications);
    CAIRouter::TotalShutdown();
}
BENCHMARK(BM_RouterDelivery)->Unit(benchmark::kMillisecond);

// Every notification reaching the full list: the worst case.
void BM_RouterDeliveryAllFull(benchmark::State& state)
{
    constexpr int kCountries = 340, kPerCountry = 50;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < kCountries * kPerCountry; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        listeners.back()->Subscribe(AI_NOTIFY_WAR, i % 3 == 0);
    }
    for (int i = 0; i < kCountries * kPerCountry; i += 10)
        listeners[i]->Unsubscribe(AI_NOTIFY_WAR);
    CGXCountry a(1), b(2);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            CAIRouter::NotifyWar(a, b);
    state.SetItemsProcessed(state.iterations() * n);
    CAIRouter::TotalShutdown();
}
BENCHMARK(BM_RouterDeliveryAllFull)->Arg(100)->Unit(benchmark::kMillisecond);

class Holder : public CAIPlan {
public:
    Holder(CAIKing& king, float priority) : CAIPlan(king) { m_fPriority = priority; }
    CAIPlanType GetPlanType() const override { return AI_PLAN_GATHERARMIES; }
    float GetMoney() override { return money; }
    void AddMoney(float v) override { money += v; }
    void RemoveMoney(float v) override { money -= v; }
    float money = 0.0f;
};

void BM_ServeMoneyRequests(benchmark::State& state)
{
    CGXID none = NOID;
    CIdentity::TotalInit(none);
    CGXAI country(5);
    country.m_fTreasury = 1.0e9f;
    // The expansion minister's start walks the map's province slots: blank
    // ones will do, as this country knows no province. They stay for the
    // program's life: every run of this benchmark uses them.
    if (!CGameMapProvince::Province)
        CGameMapProvince::Province = new CProvince[CGameMapProvince::kProvinces];
    CAIKing king(country);
    king.Create();
    king.Start();
    // The start fills the pool from the treasury: emptied, so that the
    // requests are served from the owners, the case measured here.
    king.RemoveMoney(king.GetMoney());
    std::vector<std::unique_ptr<Holder>> owners, askers;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(std::make_unique<Holder>(king, static_cast<float>(i % 20)));
        owners.back()->Create(king);
        owners.back()->Start();
        king.AddMoney(5.0f);
        king.GiveMoney(*owners.back(), 5.0f);
    }
    for (int i = 0; i < 1000; ++i) {
        askers.push_back(std::make_unique<Holder>(king, 20.0f + static_cast<float>(i % 50)));
        askers.back()->Create(king);
        askers.back()->Start();
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& a : askers)
            king.RequestMoney(*a, 1.0f);
        state.ResumeTiming();
        king.HandleRequest(AI_RESOURCE_MONEY);
        state.PauseTiming();
        // The owners get their money back for the next day.
        for (auto& a : askers) {
            king.CancelMyRequests(*a);
            a->money = 0.0f;
        }
        for (auto& o : owners) {
            king.CancelMyRequests(*o);
            o->money = 5.0f;
            king.AddResourceOwner(AI_RESOURCE_MONEY, *o);
        }
        king.HandleRequest(AI_RESOURCE_MONEY);
        state.ResumeTiming();
    }
    askers.clear();
    owners.clear();
}
BENCHMARK(BM_ServeMoneyRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
