// The alliance menu of the diplomacy window (goal under 2 ms): the rows of a
// country that takes part in 100 military alliances of ten members each,
// with every one of the 340 country slots filled, built into a fresh menu
// as the window does when the player picks the country. Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Window.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "windows/AllianceMenu.h"
#include "world/Alliance.h"
#include "world/Global.h"

namespace {

// Times the building of one country's alliance menu in a world made for the purpose. The benchmark
// puts a World on its stack, takes the country in slot 1, then builds and fills a new menu in each
// timed pass and reports the last row count. World works through globals: its constructor sets up
// folders, graphics, settings, clock, country slots and the alliance list, and its destructor
// takes them down. The library may call a benchmark function several times to settle its iteration
// count, so each call relies on the previous World having been cleared away.
struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_alliance_menu";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1600));
        CGXID nobody;
        CIdentity::TotalInit(nobody);
        for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id)
            CGXCountry::_pCountry[id] = new CGXCountry(id);
        for (int a = 0; a < 100; ++a) {
            auto* alliance = new CGXAlliance;
            alliance->Init();
            alliance->type = CGXAlliance::kMilitary;
            alliance->expiryDate = CDate(0, 0, 1800);
            alliance->participants.Append(1);
            // Nine consecutive slots wrapped into 2 to 331, so slot 1 is not repeated and no
            // member occurs twice. Alliance 0 gets 3 to 11; alliance 36 gets 327 to 331, then 2 to
            // 5.
            for (int m = 1; m < 10; ++m)
                alliance->participants.Append(2 + (a * 9 + m) % 330);
            alliance->Create(CGXDynamicObject::GetUniqueDynamicID());
            gGlobal.m_AllianceList.Append(alliance);
        }
    }
    ~World()
    {
        for (CGXObj* o : gGlobal.m_AllianceList)
            delete o;
        // The list still holds the deleted pointers, so it must be emptied before anything walks
        // it again.
        gGlobal.m_AllianceList.RemoveAll();
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CIdentity::TotalCleanup();
        KillTimer();
        delete gpSettings;
        gpSettings = nullptr;
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
};

void BM_AllianceMenuOfAHundredAlliances(benchmark::State& state)
{
    World world;
    CGXCountry* country = CGXCountry::AtSlot(1);
    int rows = 0;
    for (auto _ : state) {
        // Made inside the loop, so construction and destruction are timed too and no rows carry
        // over from the pass before.
        CAllianceMenu menu(158, 139, LISTBOX_MENU, 0);
        menu.AddAlliances(country);
        rows = menu.GetSize();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AllianceMenuOfAHundredAlliances)->Unit(benchmark::kMillisecond);

}  // namespace
