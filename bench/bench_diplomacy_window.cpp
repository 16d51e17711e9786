// The diplomacy window's information list (goal under 2 ms): the relations
// view of a player who knows every one of the other 339 countries, each
// with a capital the player has discovered, some income and a relation of
// its own (so the sort sees many equal and many different keys), rebuilt as
// the window does when the player switches views or picks a country. The
// alliances view of the same world is reported beside it. Reports only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/ListBox.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Identity.h"
#include "session/Timer.h"
#include "sprites/GameMapBase.h"
#include "windows/DiplomacyWindow.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr CGXCountryID kPlayerSlot = 1;

struct KnownWorld : benchworld::StartUp {
    KnownWorld() : StartUp("vt2_bench_diplomacy_window")
    {
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        CGXGenericButton::InitSprites();
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1600));
        CGXID nobody;
        CIdentity::TotalInit(nobody);
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        player = new CGXPlayer(kPlayerSlot);
        CGXCountry::_pCountry[kPlayerSlot] = player;
        InstallPlayerHooks();
        gpPlayer = player;
        int province = 0;
        for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
            if (!CGXCountry::_pCountry[id])
                CGXCountry::_pCountry[id] = new CGXCountry(id);
            CGXCountry* c = CGXCountry::_pCountry[id];
            do
                province = province % 2019 + 1;
            while (!CProvince::GetProvince(province)->IsLand());
            c->m_nCapital = province;
            c->m_nCityIncome = 10 + id % 7;
            c->m_bMajor = id % 17 == 0;
            CProvince::GetProvince(province)->discoveredBy[kPlayerSlot] = 1;
            // Relations in steps of 25 from -200: many countries share one.
            player->m_pDiplomacy->GetRelation(id).SetValue(static_cast<float>(-200 + (id * 37) % 17 * 25));
        }
        window = new CDiplomacyWindow(player);
        CGameMap::_pActiveCountry = player;
    }
    ~KnownWorld()
    {
        delete window;
        CGameMap::_pActiveCountry = nullptr;
        gpPlayer = nullptr;
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        CIdentity::TotalCleanup();
        KillTimer();
        CGXGenericButton::DeInitSprites();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
    }
    CGXPlayer* player = nullptr;
    CDiplomacyWindow* window = nullptr;
};

KnownWorld& TheWorld()
{
    static KnownWorld world;
    return world;
}

void RefreshView(benchmark::State& state, int view)
{
    KnownWorld& world = TheWorld();
    world.window->viewSelector->SetSelected(view);
    int rows = 0;
    for (auto _ : state) {
        world.window->RefreshInfoBox();
        rows = world.window->infoList->GetSize();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void BM_RefreshInfoBoxRelationsOf339Countries(benchmark::State& state)
{
    RefreshView(state, CDiplomacyWindow::kViewRelations);
}
BENCHMARK(BM_RefreshInfoBoxRelationsOf339Countries)->Unit(benchmark::kMillisecond);

void BM_RefreshInfoBoxAlliancesOf339Countries(benchmark::State& state)
{
    RefreshView(state, CDiplomacyWindow::kViewAlliances);
}
BENCHMARK(BM_RefreshInfoBoxAlliancesOf339Countries)->Unit(benchmark::kMillisecond);

}  // namespace
