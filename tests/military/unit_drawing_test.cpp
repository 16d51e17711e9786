// How a unit shows itself: its place in the province's stack, the way it
// faces, its flag, its morale colour and the arrow of a selected unit.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "foundation/countrydb.h"
#include "graphics/Video.h"
#include "sprites/Arrow.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "CombatMaker.h"
#include "world/Province.h"
#include "world/Technology.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Provides one country and five provinces with fixed drawing places, so the tests can state
// positions as plain numbers. Provinces 42 and 43 lie near opposite ends of the map's width for
// the test of the way round the world, and 44 is a second sea.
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
        // Terrain 0 makes the province land and 5 below makes it sea, which decides where a fleet
        // is placed: at the port's point on land, at the unit's point at sea.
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
    // The army's own location now names the land province, yet its expected place below is the
    // moving fleet's at sea, (2000 - 12, 600 + 12).
    aboard->SetLocation(40);  // drawn with its fleet all the same
    // Attackers and defenders stand 16 to either side of the province's point and moving units 12
    // left and 12 down. Armies attack from below left, fleets from above left: (984, 516) against
    // (984, 584). A fleet in port is not shifted when it moves. An unknown stack puts the picture
    // at (0, 0) but is still remembered.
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

// A patrol keeps its place in the stack, but its picture stands where the
// fleet is: a patrolling fleet read from a game, and one that reached the
// end of its leg with the stack of a moving unit.
TEST_F(UnitDrawing, APatrollingFleetIsDrawnInTheProvinceItStandsIn)
{
    struct Case {
        const char* what;
        int province;
        int stack;
        int x, y;
    } cases[] = {
        {"at sea", 41, kStackStanding, 2000, 600},
        {"arrived at sea, still moving", 44, kStackMoving, 2088, 652},
    };
    uint32_t number = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Built by hand and not with MakeFleet, because the patrol and the stack have to be set
        // before the fleet enters its province. That last step must then place the picture.
        auto* fleet = new CGXNavalUnit(owner);
        fleet->SetShips(3, 0, 0);
        fleet->Create(DynamicID(unitmaker::kUnitIdType, number++));
        fleet->SetNotUnderDevelopment();
        // The owner's list takes the fleet, and the fixture frees it along with the owner.
        owner->m_units.Append(fleet);
        fleet->SetPatrol(true);
        fleet->SetStack(static_cast<UnitStackType>(k.stack));
        fleet->SetInProvince(k.province);
        // In the second case the moving offset applies in province 44: 2100 - 12 is 2088 and 640 +
        // 12 is 652.
        EXPECT_EQ(At(fleet), CPoint(k.x, k.y));
        EXPECT_EQ(fleet->GetStack(), k.stack);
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
        // East is 2 and west is 6. From x 18900 to x 40 the plain difference points west over
        // 18860, but the way across the edge of the map is shorter, so the unit faces east. From
        // 1000 to 40 the plain way is the shorter one.
        int direction;
    } cases[] = {
        {"across the wrap eastwards", east, 43, 2},
        {"across the wrap westwards", west, 42, 6},
        {"plain westwards", near, 43, 6},
        {"plain eastwards", west, 40, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The facing comes from the next province on the path, so each case starts from an empty
        // path with one entry.
        k.unit->GetPath().RemoveAll();
        k.unit->GetPath().Append(k.next);
        k.unit->SetMovementSprite();
        EXPECT_EQ(Pose(k.unit).action, 1);
        EXPECT_EQ(Pose(k.unit).direction, k.direction);
    }
    east->GetPath().RemoveAll();
    // With an empty path the same call returns the unit to the standing pose, action 0 with
    // direction 10.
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
        // In type 1 the attacker faces 1 and the defender 5, while the defender in type 5 faces 1.
        // The cases of types 3 and 4 keep the standing pose, 0 and 10.
        int action, direction;
    } cases[] = {
        {1, true, 2, 1}, {1, false, 2, 5}, {5, false, 2, 1}, {3, true, 0, 10}, {4, false, 0, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << (k.attacker ? " attacker" : " defender"));
        // The id is worked out from the case so that none repeats: type 1 gives 13 for the
        // attacker and 12 for the defender, and type 5 gives 20 for its defender.
        CGXUnit* u = MakeArmy(owner, 40, 10 + k.type * 2 + k.attacker, 1000);
        TestCombat combat(k.type);
        u->CombatStarted(combat.GetID(), k.attacker);
        u->SetCombatSprite(combat.GetID());
        EXPECT_EQ(Pose(u).action, k.action);
        EXPECT_EQ(Pose(u).direction, k.direction);
        // The unit leaves the combat before the combat is destroyed at the end of the loop body.
        u->CombatEnded(combat.GetID());
    }
    (void)a;
}

// Every nationality the shipped country table gives a country's armies or
// fleets has a picture of its own in every pose a unit takes on the map and
// at every level its technology reaches: none falls back to another
// nationality, or keeps the building site a new sprite starts with. An army
// of a natives' nationality standing at level 1 asks the natives' keys and
// stands in their picture.
TEST_F(UnitDrawing, EveryNationalityOfTheCountryTableShowsItsArmiesAndFleets)
{
    std::set<int> armies, fleets;
    // Rows without a tag are unused and a nationality of 0 means none, so both are passed over.
    // The sets drop the nationalities that several countries share.
    for (const CCountryDB& c : DBCountries)
        if (c.tag[0]) {
            if (c.unitNationality)
                armies.insert(c.unitNationality);
            if (c.shipNationality)
                fleets.insert(c.shipNationality);
        }
    // An empty or half-read table would let the loops below pass without checking anything.
    ASSERT_GT(armies.size(), 20u);
    ASSERT_GT(fleets.size(), 20u);
    ASSERT_TRUE(armies.count(CCountryDB::TagToID("FRA")));
    ASSERT_TRUE(fleets.count(CCountryDB::TagToID("POR")));

    struct Pose {
        int action, direction;
        const char* strip;
    };
    // Standing, four directions of firing and, added below, eight of walking: 13 poses for each
    // nationality and level.
    std::vector<Pose> poses = {{0, 10, "stand"}, {2, 1, "fire"}, {2, 5, "fire"}, {2, 8, "fire"}, {2, 9, "fire"}};
    for (int d = 0; d < 8; ++d)
        poses.push_back({1, d, "walk"});

    CGXLandUnit* army = MakeArmy(owner, 40, 1, 1000);
    CGXNavalUnit* fleet = MakeFleet(owner, 41, 2, 3);
    // A reference into the global table. The check writes each nationality into the owner's row,
    // so one army and one fleet stand for all of them, and the copy restores the row at the end.
    CCountryDB& row = DBCountries[K];
    const CCountryDB saved = row;
    int& landLevel = owner->m_pTechnology->land.level;
    int& navalLevel = owner->m_pTechnology->naval.level;
    const int savedLand = landLevel, savedNaval = navalLevel;
    // One technology level of each picture level the tables give.
    std::map<int, int> landTechs, navalTechs;
    // Walked downwards so that a lower technology overwrites a higher one, which leaves the lowest
    // technology of each picture level.
    for (int tech = CGXTechnologyBase::_LandTable.GetSize() - 1; tech >= 0; --tech)
        landTechs[LandRow(tech).spriteLevel] = tech;
    for (int tech = CGXTechnologyBase::_NavalTable.GetSize() - 1; tech >= 0; --tech)
        navalTechs[NavalRow(tech).spriteLevel] = tech;
    ASSERT_GT(landTechs.size(), 2u);
    ASSERT_GT(navalTechs.size(), 2u);

    const std::set<int> nativesNationalities = {44, 62, 64, 65, 76};
    // The technology level comes by reference and the nationality column as a pointer to member,
    // so the same loops serve armies and fleets and write straight into the owner's data.
    auto check = [&](CGXUnit* unit, const std::set<int>& nationalities, const std::map<int, int>& techs, int& tech,
                     int CCountryDB::*column, const char* kind) {
        for (const auto& [spriteLevel, level] : techs) {
            tech = level;
            for (int nationality : nationalities) {
                row.*column = nationality;
                // Takes up the technology and nationality just written; without it the sprite
                // would keep the level of the round before.
                unit->SetTechSpriteLevel();
                // Read once before the poses, so that each pose can be checked to leave the level
                // as it was.
                const int expectedLevel = unit->sprite->GetDescriptor().level;
                for (const Pose& pose : poses) {
                    unit->sprite->SetAction(pose.action);
                    unit->sprite->SetDirection(pose.direction);
                    // The picture is chosen from the action, direction, level and nationality
                    // together, so it is asked for after all of them are set.
                    unit->SetCorrectSprite();
                    const UnitSpriteDescriptor key = unit->sprite->GetDescriptor();
                    const std::string file = unit->sprite->mapSprite->GetFileName();
                    // Only a standing army at level 1 qualifies. The same nationality walking at
                    // level 1 uses army_walk_1.bmp, and fleets never take the natives' picture.
                    const bool natives = unit == army && pose.action == 0 && expectedLevel == 1 &&
                                         nativesNationalities.count(nationality);
                    // There are strips for levels up to 3 and higher levels share the last. The
                    // key checked below still holds the uncapped level.
                    const std::string strip = natives ? std::string("GFX/Map/Units/bmp/natives.bmp")
                                                      : std::string("GFX/Map/Units/bmp/") + kind + "_" + pose.strip +
                                                            "_" + std::to_string(std::min(expectedLevel, 3)) + ".bmp";
                    SCOPED_TRACE(testing::Message() << kind << " of " << CCountryDB::IDToTag(nationality) << " level "
                                                    << expectedLevel << " action " << pose.action << " direction "
                                                    << pose.direction);
                    EXPECT_EQ(key.nationality, nationality);
                    EXPECT_EQ(key.level, expectedLevel);
                    EXPECT_EQ(file, strip);
                }
            }
        }
    };
    check(army, armies, landTechs, landLevel, &CCountryDB::unitNationality, "army");
    check(fleet, fleets, navalTechs, navalLevel, &CCountryDB::shipNationality, "navy");
    // The table outlives the test, so the changed row must not reach the tests that follow.
    row = saved;
    landLevel = savedLand;
    navalLevel = savedNaval;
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
    // The shown flag is 1 for the exiled and 2 for the retreat.
    EXPECT_EQ(a->GetShownFlag(), 1);

    TestCombat combat(kCombatLand);
    a->CombatStarted(combat.GetID(), false);
    a->ShowRegularFlag();
    EXPECT_EQ(Flag(a), own) << "in a combat an exiled unit fights under its own flag";

    // Retreat changes the flag by itself, with no call to show it.
    a->Retreat();
    EXPECT_TRUE(a->IsRetreating());
    EXPECT_EQ(Flag(a), "GFX/Map/Flags/flag_retreat.bmp");
    EXPECT_EQ(a->GetShownFlag(), 2);
    // Showing the regular flag also ends the retreat. The unit is still exiled, but it is still in
    // the combat too, so its own flag returns and not the exiled one.
    a->ShowRegularFlag();
    EXPECT_FALSE(a->IsRetreating());
    EXPECT_EQ(Flag(a), own);
    a->CombatEnded(combat.GetID());
}

TEST_F(UnitDrawing, OnlyASelectedUnitWithAPathDrawsItsArrow)
{
    // Makes the middle point of the path known to the owner. Province 44 is left undiscovered, so
    // the last point is not.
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
    // The path is there but the unit is not selected, so even a direct request builds no arrow.
    f->CreateArrows(false);
    EXPECT_FALSE(f->HasArrows()) << "nor does a unit nobody selected";

    f->Selected();
    // Selecting builds the arrow: the fleet's own place first, then one point for each of the two
    // provinces on the path.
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
    // The second entry of the path 40, 44, 40. Only what follows it is added, so the arrow grows
    // by one point, from 3 to 4.
    auto last = f->GetPath().Begin().Next();
    f->AddArrows(last, false);
    ASSERT_EQ(arrow->GetNumPoints(), 4);
    EXPECT_EQ(arrow->points[3].x, 1100);

    f->HideCurrentArrow();
    // One leg is taken off and the progress along the arrow starts again from 0.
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
    // The colour depends on morale as a share of the owner's maximum, so each case scales its
    // fraction by this value.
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
