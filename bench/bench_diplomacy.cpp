// The relation flags recomputed over a full world (340 countries, 100
// alliances, 20 wars, 10 peace offers), goal under 2 ms; the yearly
// centre-of-trade calculation over 2019 provinces and 69 centres, goal under
// 5 ms. Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/Client.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/War.h"

namespace {

struct DiplomacyWorld {
    DiplomacyWorld()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_diplomacy";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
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
        delete gpSettings;
        gpSettings = nullptr;
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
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

}  // namespace
