// A game saved and loaded goes on as the saved one: Spain's game of the
// sample scenario in the game harness, whose armies besiege the rebels in
// Norurum.
// The saved game keeps the siege but not its garrison, which the loaded
// siege raises again: the same army under the same general.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "military/Combat.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

constexpr int kNorurum = 105;

struct Garrison {
    CGXID siege, army, general;
    std::string name;
    int fire = -1, shock = -1, siegeValue = -1;
};

Garrison GarrisonOf(int province)
{
    Garrison g;
    const CProvince* p = CProvince::GetProvince(province);
    CGXCombat* siege = nullptr;
    if (p && p->combats)
        for (CGXCombat* c : *p->combats)
            if (c && c->type >= kCombatCover)
                siege = c;
    if (!siege || !siege->GetDefender() || !siege->GetDefender()->GetUnits())
        return g;
    g.siege = siege->GetID();
    CGXUnitList* units = siege->GetDefender()->GetUnits();
    if (units->IsEmpty())
        return g;
    CGXUnit* army = *units->Begin();
    g.army = army->GetID();
    if (army->GetLeaders().IsEmpty())
        return g;
    CGXLeader* general = *army->GetLeaders().Begin();
    g.general = general->GetID();
    g.name = general->name;
    g.fire = general->GetFire();
    g.shock = general->GetShock();
    g.siegeValue = general->GetSiege();
    return g;
}

TEST(LoadFidelity, ASiegeLoadedFromASavedGameRaisesTheGarrisonItHad)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    const CDate start = gpTimer->GetDate();
    for (int n = 0; n < 400 && gpTimer->GetDate().GetDayOrdinal() < start.GetDayOrdinal() + 2; ++n)
        ASSERT_TRUE(game.Frames(5));
    const Garrison saved = GarrisonOf(kNorurum);
    ASSERT_NE(saved.siege, NOID) << "no siege of Norurum";
    ASSERT_NE(saved.general, NOID) << "the garrison has no general";

    ASSERT_TRUE(gpGame->RequestSave("Scenarios/Save Games/siege.gxg"));
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(gpGame->m_nLastSaveResult, 1);
    ASSERT_TRUE(gpGame->RequestLoad("Scenarios/Save Games/siege.gxg"));
    ASSERT_TRUE(game.Frames(3));

    const Garrison loaded = GarrisonOf(kNorurum);
    EXPECT_EQ(loaded.siege, saved.siege);
    EXPECT_EQ(loaded.army, saved.army);
    EXPECT_EQ(loaded.general, saved.general);
    EXPECT_EQ(loaded.name, saved.name);
    EXPECT_EQ(loaded.fire, saved.fire);
    EXPECT_EQ(loaded.shock, saved.shock);
    EXPECT_EQ(loaded.siegeValue, saved.siegeValue);
}

}  // namespace
