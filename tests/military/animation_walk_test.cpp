// The map's animation tick visits only the provinces with something to
// animate: every writer that gives a province units or fleets in port puts
// it on the walk, a province with none left drops off it, and the sprites
// step exactly as a walk over every province steps them.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "graphics/Sprite.h"
#include "military/UnitList.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/TradingPost.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class AnimationWalk : public RulersFixture {
public:
    // Public: the rows of a table reach them through the fixture.
    static constexpr int K = 7;
    static constexpr int kLand = 40, kSea = 41;

    AnimationWalk()
    {
        Country(K);
        owner = CGXCountry::_pCountry[K];
        land = Prov(kLand);
        land->terrain = 0;
        sea = Prov(kSea);
        sea->terrain = 5;
        land->units->RemoveAll();
        sea->units->RemoveAll();
        // What the earlier tests left is no concern of this one.
        CProvince::ForgetAnimationWalk();
        Settle();
    }
    ~AnimationWalk() override
    {
        if (land->port) {
            land->port->ships.RemoveAll();
            land->SetPortA(nullptr);
        }
        delete port;
        if (city) {
            land->SetCity(nullptr);
            delete city;
        }
    }

    static void Tick(int ticks)
    {
        CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
        tick.GetData()->ticks = ticks;
        ASSERT_TRUE(CProvince::TakeAnimationTicks(&tick));
        CProvince::AnimateProvinces(&tick);
    }
    // The first walk visits every province; the second has dropped the
    // idle ones.
    static void Settle()
    {
        Tick(1);
        Tick(1);
    }
    static bool Walked(int id)
    {
        const auto& on = CProvince::_onAnimationWalk;
        return static_cast<size_t>(id) < on.size() && on[static_cast<size_t>(id)];
    }
    // Sprites that count every tick they are given.
    static void Counting(const std::vector<CSprite*>& sprites)
    {
        for (CSprite* s : sprites) {
            s->period = 1000;
            s->tickCounter = 0;
        }
    }
    static std::vector<CSprite*> SpritesOf(CGXUnit* u) { return {u->GetFlagSprite(), u->sprite->mapSprite}; }
    CGXLandUnit* LooseArmy() { return MakeArmy(owner, 0, ++number, 1000); }
    void OpenPort()
    {
        port = new CGXPort;
        land->SetPortA(port);
    }

    CGXCountry* owner = nullptr;
    CProvince* land = nullptr;
    CProvince* sea = nullptr;
    CGXPort* port = nullptr;
    CGXCity* city = nullptr;
    uint32_t number = 0;
};

TEST_F(AnimationWalk, EveryWriterOfWhatAProvinceAnimatesPutsItOnTheWalk)
{
    struct Case {
        const char* what;
        int province;
        std::function<void(AnimationWalk&)> before;  // before the walk settles
        std::function<std::vector<CSprite*>(AnimationWalk&)> add;
    };
    const Case cases[] = {
        {"an army entering the stack", kLand, nullptr,
         [](AnimationWalk& t) { return SpritesOf(MakeArmy(t.owner, kLand, ++t.number, 1000)); }},
        {"a fleet entering the sea", kSea, nullptr,
         [](AnimationWalk& t) { return SpritesOf(MakeFleet(t.owner, kSea, ++t.number, 3)); }},
        {"a fleet entering the port", kLand, [](AnimationWalk& t) { t.OpenPort(); },
         [](AnimationWalk& t) {
             CGXNavalUnit* f = MakeFleet(t.owner, kLand, ++t.number, 3);
             EXPECT_TRUE(t.port->ships.Contains(f));
             return SpritesOf(f);
         }},
        {"a unit put at the head of the stack", kLand, nullptr,
         [](AnimationWalk& t) {
             CGXLandUnit* a = t.LooseArmy();
             t.land->units->Prepend(a);
             return SpritesOf(a);
         }},
        {"a unit put before another", kLand, nullptr,
         [](AnimationWalk& t) {
             CGXLandUnit* a = t.LooseArmy();
             t.land->units->InsertBefore(a, t.land->units->Begin());
             return SpritesOf(a);
         }},
        {"units handed over by another list", kLand, nullptr,
         [](AnimationWalk& t) {
             CGXUnitList other;
             CGXLandUnit* a = t.LooseArmy();
             other.Append(a);
             other.MoveTo(*t.land->units);
             return SpritesOf(a);
         }},
        {"a port taken with fleets in it", kLand,
         [](AnimationWalk& t) {
             t.port = new CGXPort;
             t.port->ships.Append(MakeFleet(t.owner, 0, ++t.number, 3));
         },
         [](AnimationWalk& t) {
             t.land->SetPortA(t.port);
             return SpritesOf(*t.port->ships.Begin());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AnimationWalk& t = *this;
        if (k.before) {
            k.before(t);
            Settle();
        }
        ASSERT_FALSE(Walked(k.province)) << "nothing to animate yet";
        const std::vector<CSprite*> sprites = k.add(t);
        Counting(sprites);
        EXPECT_TRUE(CProvince::AnimationWalkCoversAll());
        Tick(3);
        EXPECT_TRUE(Walked(k.province));
        for (CSprite* s : sprites)
            EXPECT_EQ(s->tickCounter, 3);
        // Empty again for the next row.
        land->units->RemoveAll();
        sea->units->RemoveAll();
        if (land->port) {
            land->port->ships.RemoveAll();
            land->SetPortA(nullptr);
        }
        delete port;
        port = nullptr;
        if (city) {
            land->SetCity(nullptr);
            delete city;
            city = nullptr;
        }
        Tick(1);
        EXPECT_FALSE(Walked(k.province)) << "dropped once it has nothing";
    }
}

TEST_F(AnimationWalk, AnArmyThatMovesOnStepsAtEveryTickAndItsOldProvinceDropsOff)
{
    CGXLandUnit* a = MakeArmy(owner, kLand, ++number, 1000);
    const std::vector<CSprite*> sprites = SpritesOf(a);
    Counting(sprites);
    Tick(2);
    land->RemoveUnit(a);
    sea->AddUnit(a);
    Tick(5);
    EXPECT_FALSE(Walked(kLand));
    EXPECT_TRUE(Walked(kSea));
    sea->RemoveUnit(a);
    land->AddUnit(a);
    Tick(4);
    EXPECT_TRUE(Walked(kLand));
    EXPECT_FALSE(Walked(kSea));
    for (CSprite* s : sprites)
        EXPECT_EQ(s->tickCounter, 11);
    // Out of every list it stands still, as it always did.
    land->RemoveUnit(a);
    Tick(6);
    for (CSprite* s : sprites)
        EXPECT_EQ(s->tickCounter, 11);
}

// Nearly every province of a campaign has a city, and its fire animates
// all the time: the fire takes its ticks when it is drawn, so a city alone
// keeps its province off the walk and the fire still keeps time.
TEST_F(AnimationWalk, ACityStaysOffTheWalkAndItsFireTakesTheTicksWhenDrawn)
{
    city = new CGXCity;
    city->SetInProvince(kLand);
    ASSERT_EQ(land->city, city);
    Counting({city->firePicture->GetMapSprite()});
    Tick(3);
    Tick(4);
    EXPECT_FALSE(Walked(kLand));
    EXPECT_TRUE(CProvince::AnimationWalkCoversAll());
    EXPECT_EQ(city->FirePicture().GetMapSprite()->tickCounter, 7);
    Tick(2);
    EXPECT_EQ(city->FirePicture().GetMapSprite()->tickCounter, 9);
}

TEST_F(AnimationWalk, ANewTableIsWalkedWholeAgain)
{
    // An add that passes by the unit list's own writers is missed by the
    // walk (the check says so) until the table is made or filled anew.
    CGXLandUnit* a = LooseArmy();
    static_cast<CList<CGXUnit*>*>(land->units)->Append(a);
    EXPECT_FALSE(CProvince::AnimationWalkCoversAll());
    ++CGameMapProvince::generation;
    EXPECT_TRUE(CProvince::AnimationWalkCoversAll());
    Counting(SpritesOf(a));
    Tick(3);
    EXPECT_TRUE(Walked(kLand));
    EXPECT_TRUE(CProvince::AnimationWalkCoversAll());
    for (CSprite* s : SpritesOf(a))
        EXPECT_EQ(s->tickCounter, 3);
    land->units->RemoveAll();
}

}  // namespace
}  // namespace worldtest
