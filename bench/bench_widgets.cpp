// The list box: a list of about 2,000 rows made from a 200 KB text, drawn
// once and scrolled down 100 rows (goal: under 1 ms), and sorting 2,000 rows
// (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"

namespace {

// Times a list box drawing, scrolling and sorting without a real screen. Ui sets up what the
// widgets rely on: folders, tokens, texts, pixel format, palettes, a back buffer in memory and the
// fonts. Each benchmark declares its Ui before its list, so the list is destroyed first, while the
// image data and the back buffer still exist. Rows come from a fixed-seed number sequence, so runs
// see the same content.
struct Ui {
    Ui()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_widgets";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        // The pixel format is set before the palettes are recalculated. 0x07E0 is pure green in
        // 565 format.
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
    }
    ~Ui()
    {
        CSprite::FreeImageDB();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
    }
    std::filesystem::path user;
};

std::string Text(size_t bytes)
{
    std::string s;
    unsigned seed = 12345;
    while (s.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        s += "word";
        s += std::to_string(seed % 100000);
        // Takes the higher bits, as the low bits of such a sequence repeat after short cycles.
        // About one word in 97 ends a line, so 200 KB holds roughly 210 line breaks.
        s += (seed >> 16) % 97 == 0 ? '\n' : ' ';
    }
    return s;
}

void BM_ListDrawAndScroll(benchmark::State& state)
{
    Ui ui;
    CNewListBox list(560, 400, LISTBOX_MENU, 0);
    list.MoveTo(100, 100);
    const std::string text = Text(200 * 1024);
    list.AddText(text.c_str(), 0xFFFF);
    for (auto _ : state) {
        // Back to the top first, so each pass scrolls over the same 100 rows and does not creep
        // towards the end of the list.
        list.ResetPos();
        list.Draw(0);
        for (int i = 0; i < 100; ++i)
            list.ScrollDown();
        benchmark::DoNotOptimize(list.GetFirstVisible());
    }
    state.counters["rows"] = list.GetSize();
}
BENCHMARK(BM_ListDrawAndScroll)->Unit(benchmark::kMicrosecond);

void BM_ListSort(benchmark::State& state)
{
    Ui ui;
    CNewListBox list(300, 400, LISTBOX_MENU, 0);
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    unsigned seed = 99;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string name = "Row " + std::to_string(seed % 100000);
        // The ids fall from 2000 to 1 while the texts are scattered, so the two sort keys put the
        // rows in unrelated orders.
        list.Append(new CSelectableListBoxString(font, name.c_str(), 300, i, true, CGXID(1, 2000 - i)));
    }
    bool byText = true;
    for (auto _ : state) {
        // Alternating keys keep each sort from finding the rows in order.
        list.Sort(byText ? SORT_BY_TEXT : SORT_BY_ID);
        byText = !byText;
    }
}
BENCHMARK(BM_ListSort)->Unit(benchmark::kMillisecond);

}  // namespace
