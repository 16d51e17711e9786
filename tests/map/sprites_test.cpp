// Map sprites over the shipped sample data: sprite scripts and the prototype
// table, unit sprites, status bars, province sprites, terrain types and
// decorations, and movement arrows.
#include <vector>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../military/UnitMaker.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "sprites/Arrow.h"
#include "sprites/StatusBar.h"
#include "world/ProvinceSprite.h"
#include "sprites/Terrain.h"
#include "sprites/UnitSprite.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "nations/Country.h"

namespace {

// Gives each test an 800 x 600 back buffer in RGB565 and a map window at full zoom, without
// opening a map. The pixel format, the colour key, the prototype table and the picture store are
// statics shared with other tests in the program, so SetUp sets what it needs and TearDown empties
// the stores again.
class MapSprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLexer::InitTokens();
        CVideo::_RGBFormat = RGB_565;
        // The colour key is pure green in the current format, so it has to change together with
        // _RGBFormat. RecalcPalettes follows both, because palette entries are held converted to
        // that format.
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        back = new CImage(800, 600, 16, IMAGE_SYSTEM);
        CVideo::pBackBuffer = back;
        CGameMapBase::SetMapWindow(CRect(0, 0, 800, 600));
        CGameMapBase::nZoomLevel = 0;
        // The zoom is set before the focus, since the world point at the window's top left depends
        // on both. Tests place their sprites relative to that point.
        CGameMapBase::SetFocus(400, 3000);
    }
    void TearDown() override
    {
        CUnitSprite::ShutDown();
        CSprite::FreeImageDB();
        // The global is cleared before the image goes, so nothing can reach a deleted back buffer
        // through it.
        CVideo::pBackBuffer = nullptr;
        delete back;
        CGameMapBase::nZoomLevel = 0;
        // The user folder outlives the test program: what a case wrote there
        // would shadow the shipped files in every later run.
        for (const std::string& file : written)
            std::filesystem::remove(file);
        // The list is static and outlives the fixture object, so it is emptied here or the next
        // test would try to remove the same files again.
        written.clear();
    }
    // A script in the user folder, which the game's lookup reads first.
    static void WriteUserFile(const char* path, const std::string& text)
    {
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void and takes the path through an out parameter.
        std::string full;
        ASSERT_TRUE(GameFileWritePath(path, full));
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), error);
        ASSERT_FALSE(error) << full;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a parser opens the file.
        std::ofstream(full, std::ios::binary) << text;
        written.push_back(full);
    }
    static inline std::vector<std::string> written;
    // Reads a script into a fresh world sprite; the fatal text on error.
    static std::string ReadScript(CSpriteWorld& s, const std::string& text)
    {
        // Each call overwrites the same file. Its place in GFX/Map/Units matters: a script's bare
        // bitmap name such as loot.bmp is looked up in the bmp folder beside it.
        WriteUserFile("GFX/Map/Units/test.txt", text);
        try {
            CGXParser parser("GFX/Map/Units/test.txt", "r");
            s.ParseFields(parser);
        } catch (const CFatalError& e) {
            return e.what();
        }
        return "";
    }
    CImage* back = nullptr;
};

// The caller owns the event. Update only reads it, so one event can be passed to several updates
// and is deleted by the test afterwards.
CGXAnimTickEvent* Tick(int ticks)
{
    auto* e = new CGXAnimTickEvent(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    e->GetData()->ticks = ticks;
    return e;
}

TEST_F(MapSprites, ScriptsFillTheTableWithTheirFileNameKeys)
{
    CUnitSprite sprite;
    // Constructing the sprite above is what fills the table, so the count is read after it.
    EXPECT_GT(CUnitSprite::GetPrototypeCount(), 600);
    // "c-MIN t-army a-walk d-ne l-2.spr"
    UnitSpriteDescriptor key{0, 12, 1, 1, 2};
    // The descriptor starts with type and then nationality, while SetAll takes nationality first:
    // {0, 12, 1, 1, 2} here and SetAll(12, 0, 1, 1, 2) below name the same script.
    CUnitSprite* proto = CUnitSprite::FindPrototype(key);
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->mapSprite->totalFrames, 8);
    EXPECT_EQ(proto->mapSprite->GetFrequency(), 8);
    EXPECT_EQ(proto->mapSprite->origin, CPoint(12, 28));
    EXPECT_EQ(proto->mapSprite->period, 8);  // prototypes animate themselves

    sprite.SetAll(12, 0, 1, 1, 2);
    EXPECT_STREQ(sprite.mapSprite->GetFileName(), "GFX/Map/Units/bmp/army_walk_2.bmp");
    EXPECT_EQ(sprite.mapSprite->period, 8);
    EXPECT_STREQ(sprite.mapSprite->GetLocalPalette()->GetName(), "armypalette 3.bmp");
    // No script for level 9: the look stays, the key is stored.
    sprite.SetLevel(9);
    EXPECT_EQ(sprite.level, 9);
    EXPECT_STREQ(sprite.mapSprite->GetFileName(), "GFX/Map/Units/bmp/army_walk_2.bmp");
    // The script without codes is the look of every new sprite.
    CUnitSprite fresh;
    EXPECT_STREQ(fresh.mapSprite->GetFileName(), "GFX/Map/Units/bmp/build.bmp");
    // The siege symbol: "t-siege d-l".
    CUnitSprite siege;
    // Codes the file name leaves out still need their default values in the key: nationality 0,
    // action 28 and level 1. Only type 10 and direction 8 come from the name itself.
    siege.SetAll(0, 10, 28, 8, 1);
    EXPECT_STREQ(siege.mapSprite->GetFileName(), "GFX/Map/Units/bmp/siege.bmp");
}

TEST_F(MapSprites, ASpriteMadeAfterShutDownRebuildsTheTable)
{
    // This sprite lives across the shutdown and is destroyed after it, so a sprite must not depend
    // on the table still being there.
    CUnitSprite alive;
    CUnitSprite::ShutDown();
    EXPECT_EQ(CUnitSprite::GetPrototypeCount(), 0);
    CUnitSprite later;
    EXPECT_GT(CUnitSprite::GetPrototypeCount(), 600);
    later.SetAll(12, 0, 1, 1, 2);
    EXPECT_STREQ(later.mapSprite->GetFileName(), "GFX/Map/Units/bmp/army_walk_2.bmp");
}

TEST_F(MapSprites, FileNameCodes)
{
    // A code that is absent and a code that is unknown parse alike: nationality 0, type 18, action
    // 28, direction 10, level 1. So "fire.spr" and the name with c-xyz and d-up expect the same
    // five numbers.
    struct Case {
        const char* name;
        int nationality, type, action, direction, level;
    } cases[] = {
        {"c-min t-army a-walk d-ne l-2.spr", 12, 0, 1, 1, 2},
        {"t-mec a-wagon d-sw.spr", 0, 13, 18, 5, 1},
        {"t-mec a-horse.spr", 0, 13, 16, 10, 1},
        {"t-manu a-siegetower.spr", 0, 14, 26, 10, 1},
        {"fire.spr", 0, 18, 28, 10, 1},
        {"c-xyz t-nothing a-nothing d-up.spr", 0, 18, 28, 10, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CUnitSprite::ParseNationality(c.name), c.nationality) << c.name;
        EXPECT_EQ(CUnitSprite::ParseType(c.name), c.type) << c.name;
        EXPECT_EQ(CUnitSprite::ParseAction(c.name), c.action) << c.name;
        EXPECT_EQ(CUnitSprite::ParseDirection(c.name), c.direction) << c.name;
        EXPECT_EQ(CUnitSprite::ParseLevel(c.name), c.level) << c.name;
    }
    // The extension matches in either case. A leading # or @ takes a file out of the table, and a
    // name with nothing before the extension is no script.
    EXPECT_TRUE(CUnitSprite::IsScriptName("t-army.SPR"));
    EXPECT_FALSE(CUnitSprite::IsScriptName("#t-army.spr"));
    EXPECT_FALSE(CUnitSprite::IsScriptName("@t-army.spr"));
    EXPECT_FALSE(CUnitSprite::IsScriptName("t-army.txt"));
    EXPECT_FALSE(CUnitSprite::IsScriptName(".spr"));
    // A code is copied bounded.
    std::string longName = "t-" + std::string(600, 'x') + ".spr";
    // Of the 600 letters 255 are kept, which with the closing zero fill these 256 bytes exactly.
    char out[256];
    ASSERT_TRUE(CUnitSprite::ParseStringCode(out, longName.c_str(), 't'));
    EXPECT_EQ(std::string(out).size(), 255u);
}

// Directions count clockwise from 0 for north to 7 for north-west, with y growing downwards: from
// the origin to (-10, 10) is south-west, 5. Two equal points have no direction and give 2, east.
TEST_F(MapSprites, DirectionTable)
{
    struct Case {
        CPoint to;
        int direction;
    } cases[] = {{{10, 0}, 2}, {{0, -10}, 0}, {{-10, 10}, 5}, {{0, 0}, 2}, {{10, -10}, 1},
                 {{-10, -10}, 7}, {{-10, 0}, 6}, {{0, 10}, 4}, {{10, 10}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CUnitSprite::GetDirection(CPoint(0, 0), c.to), c.direction) << c.to.x << "," << c.to.y;
}

TEST_F(MapSprites, SpritesNeverDrawFromTheGameGenerator)
{
    // Any number drawn from the game's generator changes its state, so comparing the state before
    // and after catches even one draw.
    const uint32_t before = GameRandom().GetState();
    {
        CUnitSprite a;
        a.SetAll(12, 0, 1, 1, 2);
        CGXAnimTickEvent* e = Tick(40);
        a.Update(e);
        delete e;
        a.Draw(kDrawPassMap);
        CTerrainSprite t;
        t.SetType(1, 2);
        t.Draw(1);
        CSpriteWorld w("GFX/Map/Units/bmp/fire.bmp");
        w.SetTotalFrames(8);
    }
    // Compared after the inner block has closed, so that the sprites' destructors are covered as
    // well as their construction, update and drawing.
    EXPECT_EQ(GameRandom().GetState(), before);
}

TEST_F(MapSprites, ScriptDefaultsAndErrors)
{
    CSpriteWorld s;
    EXPECT_EQ(ReadScript(s, "sprite = { bitmap = \"fire.bmp\" }\n"), "");
    // The script names only a bitmap, so these are the parser's defaults: one frame, frequency 25,
    // origin at the corner and not static.
    EXPECT_EQ(s.totalFrames, 1);
    EXPECT_EQ(s.GetFrequency(), 25);
    EXPECT_EQ(s.origin, CPoint(0, 0));
    EXPECT_EQ(s.IsStatic(), false);
    EXPECT_EQ(ReadScript(s, "sprite = { bitmap = \"fire.bmp\" static = no }\n"), "");
    EXPECT_EQ(s.destination, CVideo::pBackBuffer);

    // Each script holds one mistake. A bitmap or palette must be a plain file name: both a climb
    // out of the folder and a step into a subfolder are refused.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"shape = { bitmap = \"fire.bmp\" }\n", "Sprite keyword not found.."},
        {"sprite = { bitmap = \"fire.bmp\" colour = 3 }\n", "SpriteWorld : Unexpected field"},
        {"sprite = { bitmap = \"fire.bmp\" origin = 3 }\n", "No left curly"},
        {"sprite = { frames = 2 }\n", "bitmap missing"},
        {"sprite = { bitmap = \"fire.bmp\" frames = 0 }\n", "frames must be at least 1"},
        {"sprite = { bitmap = \"../../x.bmp\" }\n", "bare name"},
        {"sprite = { bitmap = \"sub/x.bmp\" }\n", "bare name"},
        {"sprite = { bitmap = \"fire.bmp\" palette = \"../p.bmp\" }\n", "bare name"},
    };
    for (const Case& c : cases) {
        CSpriteWorld t;
        std::string error = ReadScript(t, c.script);
        // The text is searched for a part of the message, so its wording around that part may
        // change. A script wrongly accepted fails here too, as its result holds no message.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " gave: " << error;
        EXPECT_NE(error.find("test.txt"), std::string::npos) << error;
    }
}

TEST_F(MapSprites, BlendingKindsLiveInTheSharedPicture)
{
    // Transparency 1 depends on the opacity: 16 blends, 0 selects the alpha kind, and 40 is out of
    // range and leaves a plain picture with opacity 0. An opacity of -1 in this table means it is
    // not checked.
    struct Case {
        const char* blend;
        ImageType type;
        int opacity;
    } cases[] = {
        {"transparency = 1 opacity = 16", IMAGE_OPACITY, 16},
        {"transparency = 1 opacity = 40", IMAGE_SYSTEM, 0},
        {"transparency = 2 opacity = 0", IMAGE_MULTIPLY, -1},
        {"transparency = 1 opacity = 0", IMAGE_ALPHA, -1},
    };
    for (const Case& c : cases) {
        // The blending kind is stored in the shared picture, so without this the next case would
        // find loot.bmp as the previous one left it.
        CSprite::FreeImageDB();
        CSpriteWorld s;
        ASSERT_EQ(ReadScript(s, std::string("sprite = { bitmap = \"loot.bmp\" frames = 8 ") + c.blend + " }\n"), "");
        EXPECT_EQ(s.GetImage()->type, c.type) << c.blend;
        if (c.opacity >= 0) {
            EXPECT_EQ(s.GetImage()->opacity, c.opacity) << c.blend;
        }
        // A sprite opened by path gets the very same image object, and with it the blending the
        // script has set.
        CSpriteWorld other("GFX/Map/Units/bmp/loot.bmp");
        EXPECT_EQ(other.GetImage(), s.GetImage());
        s.Draw(kDrawPassMap);
        if (c.type == IMAGE_MULTIPLY) {
            EXPECT_EQ(s.GetImage()->type, IMAGE_MULTIPLY);
        }
    }
}

TEST_F(MapSprites, HitTestAtZoomOneAndTouchingEdges)
{
    // A 32-pixel frame covers 16 screen pixels at zoom 1.
    CSpriteWorld s("GFX/Map/Units/bmp/navy_stand_0.bmp");
    s.CSprite::SetTotalFrames(8);
    s.SetFrame(0);
    s.origin = CPoint(0, 0);
    CGameMapBase::nZoomLevel = 1;
    CGameMapBase::SetFocus(800, 3000);
    // World distances halve at zoom 1, so 100 pixels from the window's corner appear at screen 50.
    // The corner is read after SetFocus, which moves it.
    s.MoveTo(CGameMapBase::nWorldX + 100, CGameMapBase::nWorldY + 100);
    CPoint at = s.ScreenTopLeft();
    EXPECT_EQ(at, CPoint(50, 50));
    // Column 16 of the frame is the mast (not transparent); column 4 in row 4
    // is empty.
    EXPECT_TRUE(s.Within(at.x + 8, at.y + 4));
    EXPECT_FALSE(s.Within(at.x + 2, at.y + 4));
    // Screen offset 16 is frame column 32, one past the last, so Within leaves out the right edge.
    EXPECT_FALSE(s.Within(at.x + 16, at.y + 4));
    // With this set the whole frame rectangle counts as hit, and the empty pixel that failed above
    // now passes.
    s.rectangleHit = 1;
    EXPECT_TRUE(s.Within(at.x + 2, at.y + 4));
    // Unlike Within, Intersecting counts touching edges: a box starting at offset 16 meets the
    // frame and one at 17 does not. The last check touches in a single corner point.
    EXPECT_TRUE(s.Intersecting(at.x + 16, at.y, at.x + 40, at.y + 10));
    EXPECT_FALSE(s.Intersecting(at.x + 17, at.y, at.x + 40, at.y + 10));
    EXPECT_TRUE(s.Intersecting(at.x - 20, at.y - 20, at.x, at.y));
}

TEST_F(MapSprites, StatusBarLengths)
{
    CGXStatusBar::InitColors();
    CGXStatusBar bar;
    // The bar is 40 pixels long at 100, so 50 gives 50 * 40 / 100 = 20. Values above 100 stop at
    // 40, and zero or negative ones still show 2 pixels.
    struct Case {
        int value;
        StatusBarColor colour;
        int length;
    } cases[] = {{0, kBarGreen, 2}, {50, kBarGreen, 20}, {100, kBarRed, 40}, {150, kBarRed, 40}, {-5, kBarGreen, 2}};
    for (const Case& c : cases) {
        bar.ReDraw(c.value, c.colour);
        CImage* p = bar.GetImage();
        unsigned char* px = p->Lock();
        // The coloured strip takes rows 2 to 4 from column 2 on. The picture is 8-bit, so these
        // are palette indices, with 255 in the part that is not filled.
        for (int row = 2; row <= 4; ++row)
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ(px[row * p->pitch + 2 + x], x < c.length ? CGXStatusBar::DefaultColorIndex[c.colour] : 255)
                    << c.value << " row " << row << " column " << x;
        EXPECT_EQ(px[0], px[1 * p->pitch + 20]);  // the frame keeps its black
        p->Unlock();
    }
    // Country ids outside the table do not index it.
    bar.ReDraw(100, static_cast<CGXCountryID>(5000));
}

// A bar redrawn shows what a bar drawn once with the last values shows,
// whatever came before: another value of the same length, the same length in
// another colour, and back.
TEST_F(MapSprites, ARedrawnStatusBarShowsWhatAFreshOneDrawnOnceShows)
{
    CGXStatusBar::InitColors();
    // If the two colours shared an index, the steps that change only the colour would pass without
    // showing anything.
    ASSERT_NE(CGXStatusBar::DefaultColorIndex[kBarGreen], CGXStatusBar::DefaultColorIndex[kBarRed]);
    auto pixels = [](CGXStatusBar& b) {
        CImage* p = b.GetImage();
        const unsigned char* px = p->Lock();
        std::vector<unsigned char> out(px, px + static_cast<size_t>(p->pitch) * CGXStatusBar::kHeight);
        p->Unlock();
        return out;
    };
    // Neighbouring steps often keep the length: 50 and 51 both give 20 pixels, 0 and 3 the minimum
    // of 2, 100 and 150 the full 40. A redraw skipped because the length is equal must still
    // notice a new colour.
    struct Step {
        int value;
        StatusBarColor colour;
    } steps[] = {{50, kBarGreen}, {51, kBarGreen}, {51, kBarRed},  {50, kBarGreen},  {0, kBarGreen},
                 {3, kBarGreen},  {100, kBarYellow}, {150, kBarYellow}, {50, kBarYellow}, {50, kBarGreen}};
    CGXStatusBar bar;
    for (const Step& s : steps) {
        bar.ReDraw(s.value, s.colour);
        // A new bar for every step has no earlier drawing to build on, which makes it the
        // reference.
        CGXStatusBar fresh;
        fresh.ReDraw(s.value, s.colour);
        EXPECT_EQ(pixels(bar), pixels(fresh)) << s.value << " in colour " << s.colour;
    }
    // A country's colour of the same length as the last standard one.
    bar.ReDraw(50, static_cast<CGXCountryID>(5));
    CGXStatusBar fresh;
    fresh.ReDraw(50, static_cast<CGXCountryID>(5));
    EXPECT_EQ(pixels(bar), pixels(fresh));
}

TEST_F(MapSprites, UnitStatusBarIconsAndUnloadMarker)
{
    // The fleet is declared before the bar that points to it, so it is destroyed after the bar.
    std::unique_ptr<CGXNavalUnit> fleet(MakeFleet(nullptr, 0, 1, 1.0f, 0, 0, false));
    CGXLandUnit* aboard = Embark(fleet.get(), 2, 1000.0f);
    CGXUnitStatusBar bar(fleet.get());
    bar.MoveTo(CGameMapBase::nWorldX + 200, CGameMapBase::nWorldY + 200);
    bar.Draw(kDrawPassMap);
    // Draw chooses the icon's frame and place from the unit's state, so these are read only after
    // drawing. Frame 2 marks an army aboard and stands to the right of the bar.
    EXPECT_EQ(bar.icon->currentFrame, 2);
    EXPECT_EQ(bar.icon->GetPosition(), CPoint(bar.world.x + bar.origin.x + 6, bar.world.y));
    CPoint on = bar.icon->ScreenTopLeft();
    EXPECT_TRUE(bar.IsOverUnloadBlubb(CPoint(on.x + 3, on.y + 3)));
    // UnloadArmy detaches the army without deleting it, which leaves the test to do so.
    fleet->UnloadArmy(*aboard);
    delete aboard;
    // The bar has not been drawn since the army left, so the answer must come from the fleet's
    // present load and not from the icon still standing there.
    EXPECT_FALSE(bar.IsOverUnloadBlubb(CPoint(on.x + 3, on.y + 3)));
    GiveLeader(fleet.get(), GXLEADER_EXPLORER);
    bar.Draw(kDrawPassMap);
    EXPECT_EQ(bar.icon->currentFrame, 0);
    // The leader's icon, frame 0, goes to the left of the bar, moved out by its own width so that
    // it ends where the bar begins.
    EXPECT_EQ(bar.icon->GetPosition(), CPoint(bar.world.x - bar.origin.x - bar.icon->GetWidth(), bar.world.y));
}

TEST_F(MapSprites, FadingSpriteOpacityAndEnd)
{
    CFadingProvinceSprite s(1, 180);
    CGXAnimTickEvent* e = Tick(90);
    // Update returns 1 once the sprite's time is over. After 90 of 180 ticks it is half way, at
    // opacity 16, and the second 90 end it.
    EXPECT_EQ(s.Update(e), 0);
    EXPECT_EQ(s.mapSprite->opacity, 16);
    EXPECT_EQ(s.Update(e), 1);
    delete e;
    // A duration of zero has to end at the first update, without a division by the duration.
    CFadingProvinceSprite now(1, 0);
    e = Tick(1);
    EXPECT_EQ(now.Update(e), 1);
    delete e;
}

TEST_F(MapSprites, TerrainTableAndDecorations)
{
    CTerrain::Init();
    const char* names[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh",
                           "Sea",    "River",  "Hills",    "Jungle", "Tundra"};
    const double costs[] = {1.0, 1.5, 2.0, 1.25, 1.75, 1.0, 1.25, 1.5, 2.0, 1.5};
    for (int i = 0; i < CTerrain::kTypes; ++i) {
        EXPECT_STREQ(CTerrain::GetName(i), names[i]);
        EXPECT_DOUBLE_EQ(CTerrain::GetMoveCost(i), costs[i]);
    }
    CTerrainSprite t;
    t.SetType(2, 3);
    // The picture's name is the terrain's name followed by the variant: type 2 with variant 3
    // gives Mountain3.
    EXPECT_STREQ(t.GetFileName(), "GFX/Map/Landscape/Mountain3.bmp");
    EXPECT_STREQ(t.GetLocalPalette()->GetName(), "landscape_palette.bmp");
    EXPECT_EQ(t.variant, 3);
    // No decoration is found for this pair, so the sprite keeps its former picture and variant.
    t.SetType(6, 0);
    EXPECT_STREQ(t.GetFileName(), "GFX/Map/Landscape/Mountain3.bmp");
    EXPECT_EQ(t.variant, 3);

    // Written to the user folder, this table hides the shipped one until TearDown removes it. It
    // has two rows where ten types are needed, and the second lacks its cost.
    WriteUserFile("Map/terrain types.csv", "Code;Name;Cost;\r\n0;Plains;1.0;\r\n1;Forest;\r\n");
    try {
        CTerrain::Init();
        ADD_FAILURE() << "a short table was accepted";
    } catch (const CFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("terrain types.csv"), std::string::npos) << e.what();
    }
    EXPECT_DOUBLE_EQ(CTerrain::GetMoveCost(2), 2.0);  // the tables stay as they were
}

TEST_F(MapSprites, ArrowSamplesLegsAndPointers)
{
    CGXArrow2::Startup();
    CGXArrow2 arrow(nullptr);
    arrow.AddPoint(CPoint(18900, 3000), true);
    arrow.Calc();
    // A single point makes no leg, so there are no samples, and showing, drawing and hiding such
    // an arrow must do no harm.
    EXPECT_EQ(arrow.sampleCount, 0);
    arrow.Show(false);
    arrow.Draw(kDrawPassMap);
    arrow.Hide();

    arrow.AddPoint(CPoint(40, 3000), true);  // across the wrap: d.x = 84
    arrow.Calc();
    // Each leg gives 16 samples. The x distance takes the short way round: 44 pixels to the edge
    // at 18944 and 40 beyond it make 84.
    ASSERT_EQ(arrow.sampleCount, 16);
    EXPECT_EQ(arrow.points[0].tangentX, 84.0f);
    EXPECT_EQ(arrow.points[0].pointerFrame, 2);
    EXPECT_GT(arrow.samples[15].mx, 18900);  // runs east past the wrap, not back west

    // Show(true) starts the arrow with one sample, and Show(false) shows its full length at once.
    // Neither changes an arrow already shown, so Hide has to come between them.
    arrow.Show(true);
    EXPECT_EQ(arrow.drawn, 1);
    arrow.Show(false);
    EXPECT_EQ(arrow.drawn, 1);  // already shown
    arrow.Hide();
    arrow.Show(false);
    EXPECT_EQ(arrow.drawn, 16);
    arrow.Hide();

    CGXArrow2 path(nullptr);
    path.AddPoint(CPoint(1000, 1000), true);
    path.AddPoint(CPoint(1000, 900), true);  // north
    path.AddPoint(CPoint(900, 1000), true);  // south-west
    path.AddPoint(CPoint(800, 1000), true);
    // Pointer frames use the same numbers as the direction table and are set as points are added,
    // before Calc: 0 is north, 5 south-west.
    EXPECT_EQ(path.points[0].pointerFrame, 0);
    EXPECT_EQ(path.points[1].pointerFrame, 5);
    path.Calc();
    path.drawn = 20;
    // Dropping a leg takes its 16 samples off the drawn count: 20 becomes 4, and of 48 samples 32
    // remain. Next, 10 - 16 would be negative, so the count stops at 1.
    path.RemoveFirstPoint();
    EXPECT_EQ(path.drawn, 4);
    EXPECT_EQ(path.sampleCount, 32);
    path.drawn = 10;
    path.RemoveFirstPoint();
    EXPECT_EQ(path.drawn, 1);

    // Two stops at one point: no division by zero, edges kept.
    CGXArrow2 still(nullptr);
    still.AddPoint(CPoint(500, 500), true);
    still.AddPoint(CPoint(500, 500), true);
    still.Calc();
    EXPECT_EQ(still.sampleCount, 16);
    CGXArrow2::Shutdown();
}

TEST_F(MapSprites, ArrowProgressFollowsTheLegDates)
{
    // The arrow keeps a pointer to the unit and reads its leg's dates, so the unit is declared
    // first and outlives it.
    std::unique_ptr<CGXUnit> unit(MakeArmy(nullptr, 0, 1, 1000.0f, 0, 0, false));
    CGXArrow2 arrow(unit.get());
    arrow.AddPoint(CPoint(1000, 1000), true);
    arrow.AddPoint(CPoint(1200, 1000), true);
    arrow.Calc();
    // A leg that arrives when it starts counts as travelled.
    SetLeg(unit.get(), CGXGame::GetStartDate(), CGXGame::GetStartDate());
    // With start and arrival equal there is no span to take a fraction of, so progress goes
    // straight to 16, the sample count of one leg.
    arrow.FastForward(0);
    EXPECT_EQ(arrow.progress, 16);
}

}  // namespace
