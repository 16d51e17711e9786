// Player messages: a logged message and a boxed one, each with its line in
// "history.txt" (drawing aside), and the log panel's work for a full band of
// 100 lines at 1280 x 1024 (the rows the band shows are placed and offered an
// event), and the same band drawn with the game's fonts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/History.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/MessageInterface.h"
#include "session/EventClasses.h"
#include "interface/MessageBoxes.h"
#include "session/GraphicsServices.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "session/Timer.h"

namespace {

struct MessageWorld {
    MessageWorld()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_messages";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        InitTimer(15);
        gpTimer->SetDate(CDate(3, 4, 1600));
        InstallPlayerHooks();
        gpPlayer = new CGXPlayer(1);
        ResetMessageHistory();
    }
    ~MessageWorld()
    {
        CloseAllMessageBoxWindows();
        DeleteMessageHistory();
        CloseHistoryFiles();
        delete gpPlayer;
        gpPlayer = nullptr;
        KillTimer();
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }
    std::filesystem::path user;
};

void Trim()
{
    // Keep the panel at its working size, as the player's tick does.
    while (gpLogHistory->GetSize() > 100)
        gpLogHistory->RemoveTop();
}

void BM_LoggedMessage(benchmark::State& state)
{
    MessageWorld world;
    // The player chose a dated log line for this type, no box.
    const int choice = CMessageHandler::GetChoice(33);
    CMessageHandler::SetChoice(33, 2);
    for (auto _ : state) {
        gMessageHandler.ShowMessage(33, 1, "Lisboa", "Lisboa", 230);  // NEWCOT, logged
        Trim();
    }
    CMessageHandler::SetChoice(33, choice);
}
BENCHMARK(BM_LoggedMessage)->Unit(benchmark::kMicrosecond);

void BM_BoxedMessage(benchmark::State& state)
{
    MessageWorld world;
    CMessageHandler::SetChoice(33, 3);
    for (auto _ : state) {
        gMessageHandler.ShowMessage(33, 1, "Lisboa", "Lisboa", 230);  // a line and a go-to box
        state.PauseTiming();
        CloseAllMessageBoxWindows();
        Trim();
        state.ResumeTiming();
    }
    CMessageHandler::ResetDefaults();
}
BENCHMARK(BM_BoxedMessage)->Unit(benchmark::kMicrosecond);

int gW = 1280, gH = 1024;

void BM_LogBandOf100Lines(benchmark::State& state)
{
    gMessageDisplay.BackBufferWidth = [] { return gW; };
    gMessageDisplay.BackBufferHeight = [] { return gH; };
    MessageWorld world;
    for (int i = 0; i < 100; ++i)
        gpLogHistory->LogText(new CHistoryLog("May 4, 1600 : A new centre of trade in Lisboa draws merchants from "
                                              "every coast of the known world."),
                              33);
    CGXInputEvent move(13, NOID);
    move.GetData()->x = 400;
    move.GetData()->y = gH - 30;
    for (auto _ : state)
        benchmark::DoNotOptimize(gpLogHistory->Update(&move));
    gMessageDisplay = CMessageDisplay();
}
BENCHMARK(BM_LogBandOf100Lines)->Unit(benchmark::kMicrosecond);

// The same band drawn into a 1280 x 1024 back buffer with the game's fonts:
// the darkened strip, the visible rows, the top line and the toggle.
void BM_LogPanelDrawn100Lines(benchmark::State& state)
{
    CVideo::_RGBFormat = RGB_565;
    CPalette::RecalcPalettes();
    CVideo::pBackBuffer = new CImage(1280, 1024, 16, IMAGE_SYSTEM);
    {
        MessageWorld world;
        static bool fonts = false;
        if (!fonts) {
            LoadGameFonts();
            fonts = true;
        }
        InstallGraphicsGameHooks();
        InstallMessageInterface();  // the panel's toggle and list box
        ResetMessageHistory();      // measured in the game's fonts
        for (int i = 0; i < 100; ++i)
            gpLogHistory->LogText(new CHistoryLog("May 4, 1600 : A new centre of trade in Lisboa draws merchants "
                                                  "from every coast of the known world."),
                                  33);
        for (auto _ : state)
            DrawMessageLog(CVideo::pBackBuffer);
        gMessageDisplay = CMessageDisplay();
    }
    ReleaseMessagePictures();
    CSprite::FreeImageDB();
    delete CVideo::pBackBuffer;
    CVideo::pBackBuffer = nullptr;
}
BENCHMARK(BM_LogPanelDrawn100Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
