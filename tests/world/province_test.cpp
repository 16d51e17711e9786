// The province slots: reset, accessors and the loading of the table for a
// game.
#include "WorldFixture.h"

#include "foundation/Script.h"
#include "graphics/Sprite.h"
#include "session/EventClasses.h"
#include "sprites/SpriteWorld.h"
#include "world/City.h"
#include "world/Divisions.h"
#include "world/Province.h"
#include "nations/Country.h"

using worldtest::Row;
using worldtest::WorldTest;

namespace {

// An empty subclass: the setup and the helpers all come from WorldTest, and the type only gives
// these tests a suite of their own.
class ProvinceTest : public WorldTest {};

TEST_F(ProvinceTest, ReligionIsMaskedUntilTheSessionFlagsAreSet)
{
    // The stored religion and the one GetReligion reports are separate things. The test writes the
    // field directly and reads through the accessor, so that only the masking is measured.
    CProvince p;
    gpClient = new CGXClient;
    p.religion = GXRELIGION_PROTESTANT;
    EXPECT_EQ(p.GetReligion(), GXRELIGION_CATHOLIC);
    p.religion = GXRELIGION_REFORMED;
    EXPECT_EQ(p.GetReligion(), GXRELIGION_CATHOLIC);
    // Flag 1 uncovers Protestant alone. Reformed still reads as Catholic until flag 2 is set as
    // well, so the two flags have to be checked one after the other.
    gpClient->m_EventFlags[1] = 1;
    p.religion = GXRELIGION_PROTESTANT;
    EXPECT_EQ(p.GetReligion(), GXRELIGION_PROTESTANT);
    p.religion = GXRELIGION_REFORMED;
    EXPECT_EQ(p.GetReligion(), GXRELIGION_CATHOLIC);
    gpClient->m_EventFlags[2] = 1;
    EXPECT_EQ(p.GetReligion(), GXRELIGION_REFORMED);

    // The setter folds Counter-Reform into Catholic before storing. Code that needs the exact
    // value has to write the field itself, as the record tests do.
    p.SetReligion(GXRELIGION_COUNTERREFORM);
    EXPECT_EQ(p.religion, GXRELIGION_CATHOLIC);
    // Leaving paganism clears the nationalism date.
    p.religion = GXRELIGION_PAGAN;
    // CDate takes day, month and year, with months counted from 0, so this is 3 May 1500. It has
    // to differ from CDate() or the clearing below would prove nothing.
    p.nationalismDate = CDate(3, 4, 1500);
    p.SetReligion(GXRELIGION_SUNNI);
    EXPECT_EQ(p.nationalismDate, CDate());
    EXPECT_EQ(p.religion, GXRELIGION_SUNNI);
}

TEST_F(ProvinceTest, LightAndTextureFollowTheirLimitsAndTheHiddenBit)
{
    CProvince p;
    EXPECT_EQ(p.light, 15);
    // Light is held within 0 to 31. From the initial 15 a change of -100 would give -85 and ends
    // at 0; the 40 set next ends at 31.
    p.SetLightRelative(-100);
    EXPECT_EQ(p.light, 0);
    p.SetLight(40);
    EXPECT_EQ(p.light, 31);
    // Bit 32 of the texture marks a hidden province, and the low five bits hold the texture
    // itself. Setting 24 while hidden stores 24 + 32 = 56, and making the province viewable takes
    // the 32 off again.
    p.viewable = 0;
    p.SetTexture(24);
    EXPECT_EQ(p.texture, 56);
    p.SetViewable(true);
    EXPECT_EQ(p.texture, 24);
    // The province is viewable now, so the hidden bit in the argument must not get through: 63
    // keeps only its low five bits, 31. Hiding the province afterwards adds 32 and gives 63.
    p.SetTexture(63);
    EXPECT_EQ(p.texture, 31);
    p.SetViewable(false);
    EXPECT_EQ(p.texture, 63);
}

TEST_F(ProvinceTest, ResetClearsTheGameStateButKeepsNeighboursAndPositions)
{
    CGameMap::Init();
    CProvince p;
    p.terrain = 3;
    p.owner = reinterpret_cast<CGXCountry*>(&p);
    p.looted = p.whiteman = p.storm = 1;
    p.weather = 7;
    p.light = 3;
    p.linkedRivers[1] = 9;
    // City position, texture, discovery and the neighbour list are set here because InitData must
    // leave them alone. The other values set around them must go back to their defaults.
    p.cityX = 77;
    p.texture = 5;
    p.discovered = 1;
    p.controlDate.year = 1492;
    p.lootingEndDate.year = 1493;
    p.AddNeighbor(Adjacent{0, 1, 0});
    p.InitData();
    // A scenario names no control date where the owner controls.
    EXPECT_EQ(p.controlDate.year, 0);
    EXPECT_EQ(p.lootingEndDate.year, 0);
    EXPECT_EQ(p.terrain, 0);
    EXPECT_EQ(p.owner, nullptr);
    EXPECT_EQ(p.looted + p.whiteman + p.storm + p.riverCrossing, 0);
    EXPECT_EQ(p.weather, 0);  // every machine starts from the same weather
    EXPECT_EQ(p.light, 15);
    EXPECT_EQ(p.linkedRivers[1], 0);
    EXPECT_EQ(p.cityX, 77);
    EXPECT_EQ(p.texture, 5);
    EXPECT_EQ(p.discovered, 1);
    EXPECT_EQ(p.neighborTotal, 1);
    // The font comes from the loaded fonts (none are loaded headless).
    EXPECT_EQ(p.smallFont, gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp") : nullptr);
    EXPECT_EQ(p.lootingSprite.type, 15);
    EXPECT_NE(p.units, nullptr);
    EXPECT_STREQ(p.stormSprite->GetImage()->key.name, "GFX/Map/Landscape/storm_strip.bmp");
    EXPECT_EQ(p.iceSprite->totalFrames, 8);
    EXPECT_EQ(p.religionIcons->totalFrames, 11);
}

// The map counts each animation tick once, and a looting sprite or a city's
// fire takes the ticks it missed when it is drawn: whenever it is drawn, it
// stands where the ticks taken one by one leave a sprite that started alike.
TEST_F(ProvinceTest, ALootingSpriteOrFireDrawnAfterMissedTicksShowsTheFrameTheTicksOneByOneLeave)
{
    // One animation setup with its run of ticks. The two vectors are read with the same index, so
    // they must have equal lengths. In "drawn now and then" the first drawing has to make up 2 + 2
    // = 4 ticks, the second 9 + 1 + 1 = 11 and the last 30.
    struct Case {
        const char* what;
        int period, frames, stopAtEnd, startFrame;
        std::vector<int> ticks;
        std::vector<bool> drawn;  // drawn after each tick
    };
    const Case cases[] = {
        {"drawn at every tick", 4, 6, 0, 2, {1, 3, 5, 2, 7, 1}, {true, true, true, true, true, true}},
        {"drawn now and then", 3, 5, 0, 4, {2, 2, 9, 1, 1, 30}, {false, true, false, false, true, true}},
        {"drawn only at the end", 7, 8, 0, 0, {1, 1, 1, 50, 2, 3}, {false, false, false, false, false, true}},
        {"stopping at its end", 2, 4, 1, 1, {1, 2, 3, 1, 4, 2}, {false, false, true, false, false, true}},
        {"not animating", 0, 4, 0, 3, {5, 5}, {false, true}},
    };
    for (const bool fire : {false, true})
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SCOPED_TRACE(fire ? "a city's fire" : "the looting sprite");
        CProvince p;
        CGXCity city;
        // This goes through the accessors used for drawing, which bring the sprite up to date. The
        // setup below reads the members directly instead, so that it changes nothing before the
        // case begins.
        const auto drawn = [&]() -> const CSpriteWorld* {
            return fire ? city.FirePicture().GetMapSprite() : p.LootingSprite().GetMapSprite();
        };
        CSpriteWorld* shown = fire ? city.firePicture->GetMapSprite() : p.lootingSprite.GetMapSprite();
        ASSERT_NE(shown, nullptr);
        // The reference sprite receives each tick at once and so shows where the late one should
        // stand.
        CSprite alike(nullptr);
        // Both sprites must start from identical state, including the counter within the period,
        // or they would drift apart for reasons unrelated to missed ticks.
        for (CSprite* s : {static_cast<CSprite*>(shown), &alike}) {
            s->period = k.period;
            s->totalFrames = k.frames;
            s->stopAtEnd = k.stopAtEnd;
            s->tickCounter = 0;
            s->finished = 0;
            s->SetFrame(k.startFrame);
        }
        for (size_t i = 0; i < k.ticks.size(); ++i) {
            CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
            tick.GetData()->ticks = k.ticks[i];
            // As the map offers a tick to every province.
            CProvince::TakeAnimationTicks(&tick);
            // The tick has already been counted once for all provinces by the static call. Update
            // must not count it again, or the picture would run ahead of the reference sprite.
            EXPECT_EQ(p.Update(&tick), 0);
            alike.AnimationTick(k.ticks[i]);
            // An undrawn tick must skip the accessor too, not just the comparison: calling it
            // would bring the sprite up to date and leave no missed ticks to test.
            if (!k.drawn[i])
                continue;
            const CSpriteWorld* now = drawn();
            EXPECT_EQ(now->currentFrame, alike.currentFrame) << "after tick " << i;
            // Equal frames are not enough. Two sprites can show the same frame with different
            // ticks left in the period and part at a later tick, so the counter is compared as
            // well.
            EXPECT_EQ(now->tickCounter, alike.tickCounter) << "after tick " << i;
            EXPECT_EQ(now->finished, alike.finished) << "after tick " << i;
            EXPECT_EQ(now->period, alike.period) << "after tick " << i;
        }
    }
    // A province or city made after many ticks starts from its own first
    // frame.
    CProvince late;
    // By now the loops have sent 290 ticks, 145 for each kind of picture. A new sprite must not
    // take them as missed, so the frame read from the member and the one from the accessor have to
    // agree.
    const int first = late.lootingSprite.GetMapSprite()->currentFrame;
    EXPECT_EQ(late.LootingSprite().GetMapSprite()->currentFrame, first);
    CGXCity lateCity;
    const int firstFire = lateCity.firePicture->GetMapSprite()->currentFrame;
    EXPECT_EQ(lateCity.FirePicture().GetMapSprite()->currentFrame, firstFire);
}

TEST_F(ProvinceTest, EachRowFillsTheSlotOfItsPosition)
{
    WriteBoxes();
    Row wrong(2);
    wrong.Set(1, 9);  // the id column never decides the slot
    // The position in the table decides the slot. Row 2 carries id 9 and still fills slot 2, while
    // the fourth row is refused for its id of 2500 and leaves slot 3 empty.
    WriteTable({Row(0), Row(1), wrong, Row(3).Set(1, 2500)});
    WriteAdjacency({});
    Load();
    EXPECT_EQ(P(2).id, 2);
    EXPECT_EQ(P(2).GetID(), CGXID(4, 2));
    EXPECT_STREQ(P(2).GetName(), "P2");
    // A row beyond 2019 is skipped but uses up its slot.
    EXPECT_STREQ(P(3).GetName(), "");
    EXPECT_EQ(P(3).GetID(), CGXID(4, 3));
    // The end row: its slot and every later one keep the reset state.
    EXPECT_EQ(P(4).GetID(), CGXID(4, 4));
    EXPECT_EQ(P(1500).GetID(), CGXID(4, 1500));
    // Slots without a row still point to the goods entry 0 rather than to null.
    EXPECT_EQ(P(1500).goods, CProvince::_Goods.Get(0));
}

TEST_F(ProvinceTest, RowCellsReachTheirFields)
{
    WriteBoxes();
    Row r(1);
    r.Set(2, "Lisboa").Set(4, "PROTESTANT").Set(5, "Iberian").Set(8, 5).Set(9, 1).Set(10, 1);
    r.Set(12, 4).Set(13, 9).Set(14, 2).Set(15, 1).Set(16, 2).Set(19, 3).Set(20, "wine").Set(22, 6);
    r.Set(23, 2).Set(24, 40).Set(25, "2.5").Set(26, "0.75").Set(27, 3).Set(28, 4);
    r.Set(33, 0).Set(34, 0).Set(37, 4);
    // Columns 38, 41, 44 and 47 each start a group of x, y and picture number; an x of -1 means no
    // picture. The group 5, 6, 2 becomes Mountain2.bmp at (5, 6).
    r.Set(38, -1).Set(41, 5).Set(42, 6).Set(43, 2).Set(44, -1).Set(47, 7).Set(48, 8).Set(49, 3);
    // The "#n/a" in the city name column makes the city take the province's name, whereas a real
    // name such as "Porto" in the other row is kept.
    r.Set(50, "iberia").Set(51, "SOUTHERN EUROPE").Set(52, "europe").Set(53, "#n/a");
    r.Set(54, 2).Set(55, 0).Set(56, 3);
    Row other(2);
    other.Set(4, "animist").Set(53, "Porto").Set(29, 7).Set(30, 0);
    WriteTable({Row(0), r, other});
    WriteAdjacency({});
    Load();
    const CProvince& p = P(1);
    EXPECT_STREQ(p.GetName(), "Lisboa");
    EXPECT_EQ(p.religion, GXRELIGION_PROTESTANT);
    EXPECT_EQ(p.tableReligion, GXRELIGION_PROTESTANT);
    // The table says "Iberian" and the lookup here uses "iberian": case does not matter for
    // culture names.
    EXPECT_EQ(p.culture, CGXCulture::Which("iberian"));
    EXPECT_EQ(p.climate, 5);
    EXPECT_EQ(p.ice, 1);
    EXPECT_EQ(p.stormy, 1);
    EXPECT_EQ(p.manpower, 4);
    EXPECT_EQ(p.income, 9);
    EXPECT_EQ(p.terrain, 2);
    EXPECT_EQ(p.demarcationA, 1);
    EXPECT_EQ(p.demarcationB, 0);  // only 1 counts
    EXPECT_EQ(p.mine, 3);
    ASSERT_NE(p.goods, nullptr);
    // The table names goods by word, and loading turns "wine" into type 17. The number is also
    // kept apart as the table's value, which the save record is later compared with.
    EXPECT_EQ(p.goods->type, 17);
    EXPECT_EQ(p.tableGoodsType, 17);
    EXPECT_EQ(p.tivBase, 6);
    EXPECT_EQ(p.wilderness, 2);
    EXPECT_EQ(p.maxNatives, 40);
    // One column fills both fields, so a province starts with its natives at the maximum.
    EXPECT_EQ(p.natives, 40);
    EXPECT_FLOAT_EQ(p.ferocity, 2.5f);
    EXPECT_FLOAT_EQ(p.efficiency, 0.75f);
    EXPECT_EQ(p.negotiation, 3);
    EXPECT_EQ(p.tolerance, 4);
    // (0, 0) means the centre of the box (100..199 x 0..49), halves toward
    // zero; the port position is taken as given.
    EXPECT_EQ(p.cityX, 149);
    EXPECT_EQ(p.cityY, 24);
    EXPECT_EQ(p.unitX, 149);
    EXPECT_EQ(p.constructionX, 149);
    EXPECT_EQ(p.portX, 0);
    EXPECT_EQ(p.portY, 0);
    EXPECT_EQ(p.portSeaZone, 4);
    // The ice sprite stands at the computed centre, not at the (0, 0) of the table, so the
    // position has to be settled before the sprite is placed.
    EXPECT_EQ(p.iceSprite->GetPosition().x, 149);
    // Pictures whose x are -1, 5, -1, 7: the second and the fourth.
    ASSERT_EQ(p.terrainSpriteCount, 2);
    EXPECT_EQ(p.terrainSprites[0].GetPosition().x, 5);
    EXPECT_EQ(p.terrainSprites[0].GetPosition().y, 6);
    EXPECT_STREQ(p.terrainSprites[0].GetImage()->key.name, "GFX/Map/Landscape/Mountain2.bmp");
    EXPECT_EQ(p.terrainSprites[1].GetPosition().x, 7);
    EXPECT_STREQ(p.terrainSprites[1].GetImage()->key.name, "GFX/Map/Landscape/Mountain3.bmp");
    EXPECT_EQ(p.terrainSprites[1].destination, CVideo::pBackBuffer);
    // Area, region and continent names are stored as numbers. The area number is also the index of
    // the list in _Areas that must contain this province.
    EXPECT_EQ(p.area, 59);
    EXPECT_EQ(p.region, 11);
    EXPECT_EQ(p.continent, 2);
    EXPECT_STREQ(p.cityName, "Lisboa");
    EXPECT_EQ(p.linkedRivers[0], 2);
    EXPECT_EQ(p.linkedRivers[2], 3);
    ASSERT_NE(p.cityPicture, nullptr);
    EXPECT_EQ(P(2).religion, GXRELIGION_PAGAN);
    EXPECT_STREQ(P(2).cityName, "Porto");
    EXPECT_EQ(P(2).cityX, 7);  // only (0, 0) is replaced
    EXPECT_EQ(P(2).cityY, 0);
    // Both provinces point to the same city picture, so it is not one province's to free.
    EXPECT_EQ(P(2).cityPicture, p.cityPicture);
    EXPECT_TRUE(CGXAreaDB::_Areas[59].Contains(&P(1)));
}

TEST_F(ProvinceTest, ExtraSlotsAndSlotZeroAfterLoading)
{
    WriteSmallWorld();
    Load();
    const int textures[4] = {56, 57, 56 | 32, 57 | 32};
    (void)textures;
    // The four slots after 2019 are two textures, 24 and 25, first viewable and then hidden. The
    // hidden pair carries the extra 32, giving 56 and 57.
    EXPECT_EQ(P(2020).texture, 24);
    EXPECT_EQ(P(2021).texture, 25);
    EXPECT_EQ(P(2022).texture, 24 | 32);
    EXPECT_EQ(P(2023).texture, 25 | 32);
    EXPECT_EQ(P(2020).viewable, 1);
    EXPECT_EQ(P(2023).viewable, 0);
    EXPECT_EQ(P(2023).GetID(), CGXID(4, 2023));
    EXPECT_EQ(P(2021).goods, CProvince::_Goods.Get(0));
    // Slot 0 is hidden with texture 0, which leaves just the hidden bit.
    EXPECT_EQ(P(0).texture, 32);
    EXPECT_EQ(P(0).viewable, 0);
    EXPECT_EQ(P(0).neighborTotal, 0);
}

TEST_F(ProvinceTest, ASecondGameDoublesNoListAndFreesTheFirstGamesPictures)
{
    WriteSmallWorld();
    Load();
    // These marks belong to the first game. Loading the second one has to remove them, although
    // InitData alone keeps the discovery flag.
    P(1).discovered = 1;
    P(1).discoveredBy[5] = 1;
    P(1).owner = reinterpret_cast<CGXCountry*>(&P(1));
    CGameMapProvince::ShutDownProvinces();
    EXPECT_EQ(P(1).goods, nullptr);
    CGameMapProvince::InitProvinces();
    int inAreas = 0;
    // Adding up all the lists catches a province entered twice, whether in one area or in two.
    for (auto& l : CGXAreaDB::_Areas)
        inAreas += l.GetSize();
    EXPECT_EQ(inAreas, 6);  // slots 0 to 5, once each
    EXPECT_EQ(CGXAreaDB::_NeighborAreas[58].GetSize(), 0);
    // A second loading that added to the old list instead of starting afresh would give 4.
    EXPECT_EQ(P(1).neighborTotal, 2);
    EXPECT_EQ(P(1).discovered, 0);
    EXPECT_EQ(P(1).discoveredBy[5], 0);
    EXPECT_EQ(P(1).owner, nullptr);
    EXPECT_EQ(CProvince::_PiwCityDB.GetCount(), 1);  // the layout was read once
}

TEST_F(ProvinceTest, NeighbourAreasComeFromLandBordersOnly)
{
    WriteBoxes();
    std::vector<Row> rows = {Row(0).Sea(), Row(1), Row(2).Set(50, "Iberia"), Row(3).Sea(), Row(4).Set(50, "Italy"),
                             Row(5).Set(50, "Sea")};
    WriteTable(rows);
    // Each border is listed from both sides. Province 1 touches 2, 3 and 5; province 3 is sea and
    // adds nothing, so France ends up with two neighbour areas, Iberia from 2 and "Sea" from 5.
    WriteAdjacency({{1, {{2, 0, 0}, {3, 0, 0}, {5, 0, 0}}},
                    {2, {{1, 0, 0}, {4, 0, 0}}},
                    {3, {{1, 0, 0}}},
                    {4, {{2, 0, 0}}},
                    {5, {{1, 0, 0}}}});
    CGameMap::Init();  // the map's lists with every entry counted
    CGameMapProvince::InitProvinces();
    const GXArea france = CGXAreaDB::WhichArea("France");
    ASSERT_EQ(CGXAreaDB::_NeighborAreas[france].GetSize(), 2);
    EXPECT_EQ(*CGXAreaDB::_NeighborAreas[france].Begin(), CGXAreaDB::WhichArea("Iberia"));
    // Province 5 is land in area "Sea": it contributes to France's list but
    // never has one of its own.
    EXPECT_TRUE(CGXAreaDB::_NeighborAreas[france].Contains(CGXAreaDB::kAreaSea));
    EXPECT_EQ(CGXAreaDB::_NeighborAreas[CGXAreaDB::kAreaSea].GetSize(), 0);
    // Provinces 2 and 4 share a land border, which is what puts Italy in Iberia's list.
    EXPECT_TRUE(CGXAreaDB::_NeighborAreas[CGXAreaDB::WhichArea("Iberia")].Contains(CGXAreaDB::WhichArea("Italy")));
}

}  // namespace
