// The towns of the eight styles in the sample scenario: a city of each style
// stands there, owned by a country whose city nationality (or, failing
// that, its orthodox faith) chooses the style; the province window builds
// the town from the style's folder through the style's palette, and a city
// of a nationality that names a style has a map picture of that
// nationality. A Chinese player meets the town of the capital as the golden
// shows it.
//
// To remake the golden after an intended change (look at it first):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_player_root --gtest_filter='TownStyles*'
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "graphics/Palette.h"
#include "interface/ButtonDB.h"
#include "nations/Country.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "windows/ProvinceWindow.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

const std::string kGoldens = std::string(VT2_TEST_SOURCE_DIR) + "/golden";

TEST(TownStyles, TheSampleHoldsACityOfEachStyleBuiltFromItsFolderAndPalette)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* spain = game.Player();
    const struct {
        int style;
        const char* folder;
        const char* palette;
        int province;
        const char* owner;
    } rows[] = {
        {0, "Latin", "piw.bmp", 102, "SPA"},
        {1, "Muslim", "piw.bmp", 585, "TUR"},
        {2, "Orthodox", "piw.bmp", 506, "MOS"},  // by its faith: Muscovy builds as the Russians do
        {3, "Aztec", "PIW_aztekpalette.bmp", 64, "AZT"},
        {4, "China", "piw_china_palette.bmp", 919, "CHI"},
        {5, "Hindu", "hindu_palette.bmp", 762, "VIJ"},
        {6, "Africa", "african_palette.bmp", 1305, "KON"},
        {7, "Indian", "piw_indianpalette.bmp", 151, "HUR"},
    };
    const struct {
        int button;
        const char* picture;
    } styled[] = {{BUTTON_CHURCH, "church"},
                  {BUTTON_BUILD_BAILIFF, "bailiff"},
                  {BUTTON_BUILD_CITYRIGHTS, "mayor"},
                  {BUTTON_BUILD_COURTHOUSE, "sheriff"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.folder);
        CProvince* p = CProvince::GetProvince(r.province);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->owner, nullptr);
        EXPECT_STREQ(p->owner->GetTag(), r.owner);
        ASSERT_NE(p->city, nullptr);
        EXPECT_TRUE(p->city->isCity()) << "a city, whose window shows every building";
        // Without a script of the owner's nationality the city would keep
        // the first picture its sprite took, whatever its size and walls.
        if (r.style != 0 && r.style != 2)
            EXPECT_NE(CUnitSprite::FindPrototype(p->city->sprite->GetDescriptor()), nullptr)
                << "no map picture for nationality " << p->city->sprite->nationality;

        CGameMapProvince::nSelected = r.province;
        spain->SwitchState(STATE_PROVINCE);
        auto* window = dynamic_cast<CProvinceWindow*>(spain->informationWindows[STATE_PROVINCE]);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->style, r.style);
        EXPECT_STREQ(CProvinceWindow::_PathNames[window->style], r.folder);
        EXPECT_STREQ(CProvinceWindow::_PaletteNames[window->style], r.palette);
        const CPalette* palette = CPalette::FindPalette(r.palette);
        ASSERT_NE(palette, nullptr) << r.palette;
        for (const auto& s : styled) {
            const CGXInterfaceBaseBtn* b = spain->buttonDB->buttons[s.button];
            ASSERT_NE(b, nullptr);
            const std::string file = std::string("GFX/Interface/PIW/buildings/") + r.folder + "/" + s.picture + ".bmp";
            EXPECT_EQ(b->GetFileName(), file);
            EXPECT_GT(b->GetWidth(), 0) << file << " is drawn";
            EXPECT_EQ(b->GetLocalPalette(), palette) << file;
        }
        for (int size = 0; size < 4; ++size) {
            const CSprite* house = window->houses[r.style][size];
            const std::string file =
                std::string("GFX/Interface/PIW/buildings/") + r.folder + "/house" + std::to_string(size + 1) + ".bmp";
            EXPECT_EQ(house->GetFileName(), file);
            EXPECT_GT(house->GetWidth(), 0) << file << " is drawn";
            EXPECT_EQ(house->GetLocalPalette(), palette) << file;
        }
    }
}

TEST(TownStyles, AChinesePlayerOpensOnTheTownOfItsCapital)
{
    harness::GameOptions china;
    china.tag = "CHI";
    harness::GameHarness game(china);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(2));
    CGXPlayer* player = game.Player();
    ASSERT_EQ(player->currentState, STATE_PROVINCE);
    ASSERT_EQ(CGameMapProvince::nSelected, 919);
    auto* window = dynamic_cast<CProvinceWindow*>(player->informationWindows[STATE_PROVINCE]);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->style, 4);
    // The side bar; the map beside it is not what this is about.
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "chinese_city_window", {{224, 0, 799, 599}}));
}

}  // namespace
