// Choosing a scenario on a set-up page: its header with 32 selectable
// nations read, the 32 shields made, the information panel of the first
// country built, and both drawn once (goal: under 30 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndScenario.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "program/GameAssembly.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

// Builds a throwaway game environment once, then times the set-up page's work over and over. Page
// redirects the user folder to a temporary directory, starts the services the panels depend on and
// writes the text from Header() there as a scenario file. Each timed pass loads that file into a
// scenario panel, hands its header to an information panel together with Page's two shared
// buttons, and draws both. Page outlives the loop, so its set-up and teardown stay out of the
// measured time.
constexpr int kNations = 32;

// The header of a scenario whose 32 nations are the first countries of the
// country table, each with its texts and ratings.
std::string Header()
{
    std::string nations, selectable;
    int n = 0;
    for (int id = 1; id < CGXCountry::kSlots && n < kNations + 8; ++id) {
        const char* tag = CCountryDB::IDToTag(id);
        // Keeps an id only if its tag maps back to the same id, so a tag that resolves to another
        // slot can't enter the list.
        if (CCountryDB::TagToID(tag) != id)
            continue;
        selectable += std::string(" ") + tag;
        // Up to 40 tags become selectable, but only the first 32 get a block of texts and ratings:
        // at n = 32 the tag is still listed while nations stops growing.
        if (n < kNations)
            nations += std::string("  ") + tag + " = { desc = \"" + tag + "_DESC\" countrytactics = \"" + tag +
                       "_DESC\" countrydifficulty = 3 countryeconomy = 2 countrymilitary = 4 countrydiplomacy = 1 }\n";
        ++n;
    }
    return "header = {\n  name = \"Bench\"\n  startyear = 1492\n  endyear = 1700\n  selectable = {" + selectable +
           " }\n" + nations + "}\n";
}

struct Page {
    Page()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_frontend_panels";
        // Clears leftovers of an interrupted run, so the folder holds just what this run writes.
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user / "Scenarios");
        // Read before the override and passed back unchanged, so only the user folder moves.
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        InstallGameAssembly();
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        settings = new CSettings;
        gpSettings = settings;
        settings->InitSettings();
        // Header() reads the country table, so this must follow CCountryDB::Init(). The temporary
        // stream closes at the end of the statement, leaving the file complete before a panel
        // opens it.
        std::ofstream(user / "Scenarios" / "bench32.gxg", std::ios::binary) << Header();
        back = new CGXBtn("GFX/Interface/frontend/btn_frontend.bmp", 0, 0);
        strategy = new CGXBtn("GFX/Interface/frontend/btn_frontend.bmp", 0, 0);
    }
    ~Page()
    {
        delete back;
        delete strategy;
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        // Cleared before the delete so the global never points at freed settings.
        gpSettings = nullptr;
        delete settings;
        CSprite::FreeImageDB();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
    CSettings* settings = nullptr;
    CGXBtn* back = nullptr;
    CGXBtn* strategy = nullptr;
};

void BM_ChooseScenarioOf32Nations(benchmark::State& state)
{
    Page page;
    int shields = 0;
    for (auto _ : state) {
        CFrontendScenario panel("Scenarios/bench32");
        if (panel.Failed()) {
            // The loop must be left at once after an error is reported; info is then never built
            // from a failed panel.
            state.SkipWithError(panel.ErrorText());
            break;
        }
        CFrontendInfo info(panel.GetHeader(), 0, page.back, page.strategy);
        panel.Draw(0);
        info.Draw(0);
        shields = panel.GetCount();
        benchmark::DoNotOptimize(shields);
    }
    state.counters["shields"] = shields;
}
BENCHMARK(BM_ChooseScenarioOf32Nations)->Unit(benchmark::kMillisecond);

}  // namespace
