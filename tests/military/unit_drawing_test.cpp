// How a unit shows itself: its place in the province's stack, the way it
// faces, its flag, its morale colour and the arrow of a selected unit.
#include <string>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "graphics/Video.h"
#include "sprites/Arrow.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "CombatMaker.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class UnitDrawing : public RulersFixture {
protected:
    static constexpr int K = 7;

    UnitDrawing()
    {
        owner = Country(K);
        Land(40, 1000, 500, 1100, 520);
        Land(42, 18900, 700, 18880, 720);
        Land(43, 40, 700, 60, 720);
        Sea(41, 2000, 600);
        Sea(44, 2100, 640);
    }

    void Land(int id, int x, int y, int portX, int portY)
    {
        CProvince* p = Prov(id);
        p->terrain = 0;
        p->unitX = x;
        p->unitY = y;
        p->portX = portX;
        p->portY = portY;
    }
    void Sea(int id, int x, int y)
    {
        CProvince* p = Prov(id);
        p->terrain = 5;
        p->unitX = x;
        p->unitY = y;
    }

    static CPoint At(CGXUnit* u) { return u->sprite->GetPosition(); }
    static UnitSpriteDescriptor Pose(CGXUnit* u) { return u->sprite->GetDescriptor(); }
    static std::string Flag(CGXUnit* u) { return u->GetFlagSprite()->GetFileName(); }

    CGXCountry* owner = nullptr;
};

TEST_F(UnitDrawing, TheStackPlacesEachKindForItsSide)
{
    CGXLandUnit* army = MakeArmy(owner, 40, 1, 1000);
    CGXNavalUnit* inPort = MakeFleet(owner, 40, 2, 3);
    CGXNavalUnit* atSea = MakeFleet(owner, 41, 3, 3);
    CGXLandUnit* aboard = Embark(atSea, 4, 500);
    aboard->SetLocation(40);  // drawn with its fleet all the same
    struct Case {
        const char* what;
        CGXUnit* unit;
        int stack;
        int x, y;
    } cases[] = {
        {"army standing", army, kStackStanding, 1000, 500},
        {"army attacking", army, kStackAttacker, 984, 516},
        {"army defending", army, kStackDefender, 1016, 484},
        {"army moving", army, kStackMoving, 988, 512},
        {"fleet in port standing", inPort, kStackStanding, 1100, 520},
        {"fleet in port moving", inPort, kStackMoving, 1100, 520},
        {"fleet at sea standing", atSea, kStackStanding, 2000, 600},
        {"fleet attacking", atSea, kStackAttacker, 1984, 584},
        {"fleet defending", atSea, kStackDefender, 2016, 616},
        {"fleet at sea moving", atSea, kStackMoving, 1988, 612},
        {"army aboard moving", aboard, kStackMoving, 1988, 612},
        {"no such stack", army, 7, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.unit->SetStack(static_cast<UnitStackType>(k.stack));
        EXPECT_EQ(At(k.unit), CPoint(k.x, k.y));
        EXPECT_EQ(k.unit->GetStack(), k.stack);
    }
}

TEST_F(UnitDrawing, AMovingUnitFacesItsNextProvinceTheShortWayRoundTheWorld)
{
    CGXLandUnit* east = MakeArmy(owner, 42, 1, 1000);  // x 18900
    CGXLandUnit* west = MakeArmy(owner, 43, 2, 1000);  // x 40
    CGXLandUnit* near = MakeArmy(owner, 40, 3, 1000);  // x 1000
    struct Case {
        const char* what;
        CGXUnit* unit;
        int next;
        int direction;
    } cases[] = {
        {"across the wrap eastwards", east, 43, 2},
        {"across the wrap westwards", west, 42, 6},
        {"plain westwards", near, 43, 6},
        {"plain eastwards", west, 40, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.unit->GetPath().RemoveAll();
        k.unit->GetPath().Append(k.next);
        k.unit->SetMovementSprite();
        EXPECT_EQ(Pose(k.unit).action, 1);
        EXPECT_EQ(Pose(k.unit).direction, k.direction);
    }
    east->GetPath().RemoveAll();
    east->SetMovementSprite();
    EXPECT_EQ(Pose(east).action, 0);
    EXPECT_EQ(Pose(east).direction, 10) << "standing again";
}

TEST_F(UnitDrawing, CombatPoses)
{
    CGXLandUnit* a = MakeArmy(owner, 40, 1, 1000);
    struct Case {
        int type;
        bool attacker;
        int action, direction;
    } cases[] = {
        {1, true, 2, 1}, {1, false, 2, 5}, {5, false, 2, 1}, {3, true, 0, 10}, {4, false, 0, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << (k.attacker ? " attacker" : " defender"));
        CGXUnit* u = MakeArmy(owner, 40, 10 + k.type * 2 + k.attacker, 1000);
        TestCombat combat(k.type);
        u->CombatStarted(combat.GetID(), k.attacker);
        u->SetCombatSprite(combat.GetID());
        EXPECT_EQ(Pose(u).action, k.action);
        EXPECT_EQ(Pose(u).direction, k.direction);
        u->CombatEnded(combat.GetID());
    }
    (void)a;
}

TEST_F(UnitDrawing, FlagsOfTheOwnerOfTheExiledAndOfTheRetreat)
{
    CGXLandUnit* a = MakeArmy(owner, 40, 1, 1000);
    const std::string own = CGXCountry::GetFlagName(K);
    a->ShowRegularFlag();
    EXPECT_EQ(Flag(a), own);
    EXPECT_STREQ(a->GetFlagSprite()->GetLocalPalette()->GetName(), "flag palette.bmp");

    a->SetExiled(true);
    a->ShowRegularFlag();
    EXPECT_EQ(Flag(a), "GFX/Map/Flags/flag_exiled.bmp");
    EXPECT_EQ(a->GetShownFlag(), 1);

    TestCombat combat(kCombatLand);
    a->CombatStarted(combat.GetID(), false);
    a->ShowRegularFlag();
    EXPECT_EQ(Flag(a), own) << "in a combat an exiled unit fights under its own flag";

    a->Retreat();
    EXPECT_TRUE(a->IsRetreating());
    EXPECT_EQ(Flag(a), "GFX/Map/Flags/flag_retreat.bmp");
    EXPECT_EQ(a->GetShownFlag(), 2);
    a->ShowRegularFlag();
    EXPECT_FALSE(a->IsRetreating());
    EXPECT_EQ(Flag(a), own);
    a->CombatEnded(combat.GetID());
}

TEST_F(UnitDrawing, OnlyASelectedUnitWithAPathDrawsItsArrow)
{
    CProvince::GetProvince(40)->discoveredBy[K] = 1;
    CGXNavalUnit* f = MakeFleet(owner, 41, 1, 3);
    f->SetStack(kStackStanding);
    CGXArrow2* arrow = f->GetArrow();

    f->Selected();
    EXPECT_TRUE(f->IsSelected());
    EXPECT_FALSE(f->HasArrows()) << "a standing unit draws no arrow";

    f->GetPath().Append(40);
    f->GetPath().Append(44);
    f->Deselected();
    f->CreateArrows(false);
    EXPECT_FALSE(f->HasArrows()) << "nor does a unit nobody selected";

    f->Selected();
    ASSERT_EQ(arrow->GetNumPoints(), 3);
    EXPECT_EQ(arrow->points[0].x, 2000);
    EXPECT_EQ(arrow->points[0].known, 1);
    EXPECT_EQ(arrow->points[1].x, 1100) << "a fleet makes for the port of a land province";
    EXPECT_EQ(arrow->points[1].y, 520);
    EXPECT_EQ(arrow->points[1].known, 1);
    EXPECT_EQ(arrow->points[2].x, 2100);
    EXPECT_EQ(arrow->points[2].known, 0) << "a province the owner never saw";
    EXPECT_TRUE(arrow->shown);

    // A longer path joins after the province given.
    f->GetPath().Append(40);
    auto last = f->GetPath().Begin().Next();
    f->AddArrows(last, false);
    ASSERT_EQ(arrow->GetNumPoints(), 4);
    EXPECT_EQ(arrow->points[3].x, 1100);

    f->HideCurrentArrow();
    EXPECT_EQ(arrow->GetNumPoints(), 3);
    EXPECT_EQ(arrow->progress, 0);

    f->Deselected();
    EXPECT_FALSE(f->HasArrows());
    EXPECT_FALSE(arrow->shown);
    f->GetPath().RemoveAll();
}

TEST_F(UnitDrawing, MoraleColoursFallFromGreenToRed)
{
    CGXLandUnit* a = MakeArmy(owner, 40, 1, 1000);
    const float top = owner->GetLandMorale();
    ASSERT_GT(top, 0.0f);
    struct Case {
        float fraction;
        int r, g, b;
    } cases[] = {
        {1.0f, 0, 255, 0}, {0.85f, 0, 255, 0}, {0.75f, 128, 255, 0}, {0.5f, 255, 255, 0},
        {0.35f, 255, 128, 0}, {0.15f, 255, 0, 0}, {0.0f, 255, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fraction);
        a->SetMorale(k.fraction * top);
        EXPECT_EQ(a->GetMoraleRGB(), CVideo::TrueToHigh(k.r, k.g, k.b));
    }
    // The bounds are strict.
    EXPECT_EQ(CGXUnit::GetMoraleColor(0.8f), 1);
    EXPECT_EQ(CGXUnit::GetMoraleColor(0.2f), 4);
    CGXLandUnit nobodys(nullptr);
    EXPECT_EQ(nobodys.GetMoraleRGB(), CVideo::TrueToHigh(255, 0, 0)) << "no owner: no morale to measure against";
}

}  // namespace
}  // namespace worldtest
