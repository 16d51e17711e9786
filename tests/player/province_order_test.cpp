// A work ordered and paid as a player orders it: Spain's game started from
// the front end, the status bar's pause button pressed, a right click on the
// capital, "build barracks" chosen from its menu and the confirmation
// answered with OK. The paused screen shows the pause notice, the capital's
// province window and the treasury less the barracks' price.
//
// The game is the sample scenario with its capital at peace: in the sample
// the French besiege Coraburg, works are under way there and Spain's
// treasury and land technology are below a barracks'. The test gives the
// session's user folder (read before the data folder) a copy of the sample
// in which the siege and the works are gone, the French army stands in
// Roussillon, the army being raised waits in Zaniaford, and Spain has 5000
// ducats and land technology 41.
#include "PlayerSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace player {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = PlayerSession::kScreenWidth;
constexpr int kScreenHeight = PlayerSession::kScreenHeight;

// The pointer rests over the map, right of the side bar and above the
// bottom panel, where the view opens centred on the capital. The right
// click goes to the capital's province just beside the capital's marker
// (a click on the marker itself opens no menu).
constexpr int kRestX = 512;
constexpr int kRestY = 300;
constexpr int kCapitalX = 540;
constexpr int kCapitalY = 296;
// The status bar's pause button, 32 x 32 at (768, 8), pressed near its
// lower edge.
constexpr int kPauseX = 768 + 16;
constexpr int kPauseY = 8 + 26;
// The own-province menu opens at the click: its list starts 4 pixels
// above and left of the pointer, rows of 12 pixels and dividers of 5:
// RCDM_VIEWPROVINCE, RCDM_ENTERPROVINCE, a divider, RCDM_BUILDARMY,
// RCDM_BUILDNAVY, RCDM_EXPANDFORT, a divider, RCDM_BUILDMANUFAC,
// RCDM_BUILDSHIPYARD, RCDM_BUILDBARRACK.
constexpr int kMenuRow = 12;
constexpr int kMenuDivider = 5;
constexpr int kBarracksX = kCapitalX + 20;
constexpr int kBarracksY = kCapitalY - 4 + 7 * kMenuRow + 2 * kMenuDivider + kMenuRow / 2;

// The hint box of a first game: 288 x 192 from (208, 108) on the 800 x 600
// screen, its Close button in the middle of its button row.
constexpr int kHintCloseX = 358;
constexpr int kHintCloseY = 253;

bool Near(const uint8_t* px, int r, int g, int b)
{
    return std::abs(px[0] - r) <= 16 && std::abs(px[1] - g) <= 16 && std::abs(px[2] - b) <= 16;
}

// The box's light paper where the map's shore lies without it.
bool HintBoxShown(const Picture& p)
{
    return p.width >= kScreenWidth && Near(p.At(470, 230), 239, 222, 181) && Near(p.At(480, 140), 239, 222, 181);
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the one match of `what` in `text`; false when it does not match
// exactly once.
bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at == std::string::npos || text.find(what, at + 1) != std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

// The sample scenario with Spain's capital free to build, written where
// the program finds it before the data folder's.
::testing::AssertionResult GiveSpainAPeacefulCapital(const PlayerSession& session)
{
    const fs::path data = fs::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files";
    std::string text = ReadAll(data / "Scenarios" / "discovery.gxg");
    if (text.empty())
        return ::testing::AssertionFailure() << "no sample scenario in " << data;
    std::string t = text;
    // The French before Coraburg go home to Roussillon, and the siege ends.
    const bool ok =
        ReplaceOnce(t, "name = \"Army of Languedoc\" location = 102", "name = \"Army of Languedoc\" location = 142") &&
        ReplaceOnce(t, "name = \"Army of Aragon\" location = 102", "name = \"Army of Aragon\" location = 103") &&
        ReplaceOnce(t, "    treasury = 250.000\n", "    treasury = 5000.000\n") &&
        ReplaceOnce(t, "land = { date = { year = 1492 month = june day = 0 } level = 4 value = 120.000 }",
                    "land = { date = { year = 1492 month = june day = 0 } level = 41 value = 120.000 }");
    if (!ok)
        return ::testing::AssertionFailure() << "the sample scenario no longer reads as this test expects";
    // The siege combat and the works under way in Coraburg.
    t = std::regex_replace(t, std::regex("combat = \\{ id = \\{ type = 4712 id = 85 \\}[^\\n]*\\n[^\\n]*\\n"), "");
    t = std::regex_replace(t, std::regex("    construction = \\{[^\\n]*province = 102 [^\\n]*\\n"), "");
    if (t.find("id = 85 }") != std::string::npos || t.find("province = 102 flags") != std::string::npos)
        return ::testing::AssertionFailure() << "the siege or the works of Coraburg are still in the copy";
    const fs::path user = session.OutputFolder() / "data" / "vastmark-tolvane-2" / "Scenarios";
    fs::create_directories(user);
    std::ofstream(user / "discovery.gxg", std::ios::binary) << t;
    return ::testing::AssertionSuccess();
}

TEST(ProvinceOrders, SpainBuildsBarracksInItsCapitalWhilePaused)
{
    PlayerSession session;
    ASSERT_TRUE(GiveSpainAPeacefulCapital(session));
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    // The game is on when the status bar is drawn (the loading picture
    // lies there before).
    const auto statusBarShown = [](const Picture& p) {
        if (p.width < kScreenWidth || p.height < kScreenHeight)
            return false;
        const uint8_t* px = p.At(240, 10);
        const int want[3] = {239, 222, 181};
        for (int c = 0; c < 3; ++c)
            if (std::abs(px[c] - want[c]) > 16)
                return false;
        return true;
    };
    ASSERT_TRUE(session.WaitUntil(statusBarShown, kStartLimit)) << "the game's first frames";
    ASSERT_TRUE(session.Key("Return"));
    // The first game's hint box opens as the start box closes; its Close
    // button puts it away.
    ASSERT_TRUE(session.WaitUntil([](const Picture& p) { return HintBoxShown(p); }, kStepLimit)) << "the hint box";
    ASSERT_TRUE(session.Click(kHintCloseX, kHintCloseY));
    ASSERT_TRUE(session.WaitUntil([](const Picture& p) { return !HintBoxShown(p); }, kStepLimit))
        << "the hint box closes";

    // Pause: time stands still from here, so the whole screen settles (the
    // map's looping pictures hold still in the player tests), the date with it.
    ASSERT_TRUE(session.Click(kPauseX, kPauseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    Picture paused;
    ASSERT_TRUE(session.WaitUntilStill(&paused, Seconds(3))) << "time stands still once paused";
    // The capital's menu, its barracks entry, and OK (Return) in the
    // confirmation that follows, each once it is on the screen.
    ASSERT_TRUE(session.RightClick(kCapitalX, kCapitalY));
    Picture menu;
    ASSERT_TRUE(session.WaitForChange(paused, &menu)) << "the capital's menu";
    ASSERT_TRUE(session.Click(kBarracksX, kBarracksY));
    Picture asked;
    ASSERT_TRUE(session.WaitForChange(menu, &asked)) << "the confirmation";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    // The date is left out: how many days pass between the hint box's
    // closing and the pause press depends on how busy the machine is.
    EXPECT_TRUE(session.ExpectGolden("spain_builds_barracks_paused", {kStatusBarDate}))
        << "the pause notice, Coraburg's province window and the treasury less the barracks' price";
    const Picture built = session.Screenshot();

    // A second press on the button starts the clock again: the date moves on.
    ASSERT_TRUE(session.Click(kPauseX, kPauseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.WaitUntil(
        [&](const Picture& shot) {
            for (int y = kStatusBarDate.top; y < kStatusBarDate.bottom; ++y)
                for (int x = kStatusBarDate.left; x < kStatusBarDate.right; ++x)
                    for (int c = 0; c < 3; ++c)
                        if (shot.At(x, y)[c] != built.At(x, y)[c])
                            return true;
            return false;
        },
        kStepLimit))
        << "the date stands still after the second press";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
