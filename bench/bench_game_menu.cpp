// Opening the in-game menu's load dialog over a folder of 1,000 saved games:
// the folder read through the file service, every name converted and
// listed, and the dialog drawn once (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "program/GameAssembly.h"
#include "session/Game.h"
#include "windows/FileDialog.h"

namespace {

// Fills a temporary user folder with small save files, starts the text, font and video services,
// and then times a file dialog over that folder. Folder does this once, outside the timed loop,
// and its destructor undoes it. Each pass builds a new dialog, which lists the files again, and
// all passes share one background sprite.
constexpr int kGames = 1000;

struct Folder {
    Folder()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_game_menu";
        std::filesystem::remove_all(user);
        const std::filesystem::path games = user / "Scenarios" / "Save Games";
        std::filesystem::create_directories(games);
        for (int i = 0; i < kGames; ++i) {
            char name[64];
            // The year makes every name distinct while the month alternates: i = 0 gives
            // Castilla_Jan_1492.gxg and i = 999 gives Castilla_Feb_2491.gxg, 21 characters, well
            // within the buffer.
            std::snprintf(name, sizeof name, "Castilla_%s_%d.gxg", i % 2 ? "Feb" : "Jan", 1492 + i);
            std::ofstream(games / name) << "x";
        }
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        InstallGameAssembly();
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CVideo::_RGBFormat = RGB_565;
        // In RGB 565 this value is pure green with all six green bits set, so it belongs with the
        // pixel format chosen above.
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        background = new CSprite("GFX/settings/setupscreen_bg.bmp");
        background->MoveTo(224, 76);
    }
    ~Folder()
    {
        // Folder owns the sprite and frees it before the image database is emptied.
        delete background;
        CSprite::FreeImageDB();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
    CSprite* background = nullptr;
};

void BM_ListThousandSavedGames(benchmark::State& state)
{
    Folder folder;
    // Declared outside the loop so the count of the last pass can still be reported as a counter.
    size_t listed = 0;
    for (auto _ : state) {
        CFileDialog dialog("Load", folder.background, "", kSaveGameFolder, "gxg");
        dialog.Draw(CGXDrawType(0));
        listed = dialog.Listing().size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListThousandSavedGames)->Unit(benchmark::kMillisecond);

}  // namespace
