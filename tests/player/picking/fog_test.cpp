// The local player's fog of war: which provinces the normal map mode shows
// clear, by ownership, alliance, the units of the player and of its war
// partners, naval technology, blockades and work under way.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "nations/Construction.h"

namespace playertest {
namespace {

class Fog : public PlayerFixture {
protected:
    // Own land 40 on the coast of sea 41; its neighbour 42. An ally's 43
    // with its neighbour 44. A war partner's army in 45, next to 46 and
    // sea 47; a merely allied country's army in 48 next to 49. The
    // player's fleet in blockaded sea 50, next to sea 51. The player's
    // colonist under way in 52. An occupied 53 the player controls, next
    // to 54. A province nobody sees: 55.
    static constexpr int Ally = 8, Partner = 9, Friend = 10, Stranger = 11;

    Fog()
    {
        CGXCountry* ally = Other(Ally);
        CGXCountry* partner = Other(Partner);
        CGXCountry* friendly = Other(Friend);
        CGXCountry* stranger = Other(Stranger);
        Link(Land(40, Box(0), player), Sea(41, Box(1)));
        Link(Land(40, Box(0), player), Land(42, Box(2)));
        Link(Land(43, Box(3), ally), Land(44, Box(4)));
        Link(Land(45, Box(5), stranger), Land(46, Box(6)));
        Link(Land(45, Box(5), stranger), Sea(47, Box(7)));
        Link(Land(48, Box(8), stranger), Land(49, Box(9)));
        Link(Sea(50, Box(10)), Sea(51, Box(11)));
        Land(52, Box(12));
        CProvince* occupied = Land(53, Box(13), stranger);
        occupied->controller = player;
        Link(occupied, Land(54, Box(14)));
        Land(55, Box(15), stranger);
        R(K, Ally).militaryAlliance = R(Ally, K).militaryAlliance = 1;
        R(K, Partner).warAllies = R(Partner, K).warAllies = 1;
        R(K, Friend).militaryAlliance = R(Friend, K).militaryAlliance = 1;
        MakeArmy(partner, 45, ++number, 1000);
        MakeArmy(friendly, 48, ++number, 1000);
        MakeFleet(player, 50, ++number, 5);
        CProvince::GetProvince(50)->blockade = 1;
        auto* colonist = new CGXConstruction;
        colonist->country = K;
        colonist->province = 52;
        CProvince::GetProvince(52)->constructions.Append(colonist);
    }
    // Land() keeps the first call's settings when a province is named again.
    CProvince* Land(int id, CRect box, CGXCountry* owner = nullptr)
    {
        if (Boxes().count(id))
            return CProvince::GetProvince(id);
        return PlayerFixture::Land(id, box, owner);
    }
    static CRect Box(int n) { return CRect(100 * n, 0, 100 * n + 99, 99); }
    static CGXDipRelation& R(int a, int b) { return CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b]; }
    static bool Clear(int id) { return CProvince::GetProvince(id)->viewable != 0; }
};

TEST_F(Fog, TheNormalModeShowsWhatThePlayerAndItsWarPartnersSee)
{
    struct Case {
        const char* why;
        int province;
        bool atLevel17, atLevel18;
    } cases[] = {
        {"own province", 40, true, true},
        {"sea off the own coast opens with interception", 41, false, true},
        {"land next to the own province", 42, true, true},
        {"an ally's province", 43, true, true},
        {"an ally's province opens no neighbour", 44, false, false},
        {"a war partner's army stands there", 45, true, true},
        {"land next to the war partner's army", 46, true, true},
        {"sea next to the war partner's army opens with interception", 47, false, true},
        {"a merely allied country's army opens nothing", 48, false, false},
        {"nor its neighbours", 49, false, false},
        {"the own fleet's blockaded province", 50, true, true},
        {"sea next to a blockade opens without interception", 51, true, true},
        {"the own colonist under way", 52, true, true},
        {"a province the player controls", 53, true, true},
        {"next to the controlled province", 54, true, true},
        {"a stranger's province far off", 55, false, false},
        {"province 0 is never seen in fog", 0, false, false},
    };
    for (int level : {17, 18}) {
        player->m_pTechnology->naval.level = level;
        player->GenerateFogOfWar();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << " at naval level " << level);
            EXPECT_EQ(Clear(c.province), level == 17 ? c.atLevel17 : c.atLevel18);
        }
    }
    // The flag switches the province's drawing with it.
    EXPECT_EQ(CProvince::GetProvince(55)->texture & 32, 32);
    EXPECT_EQ(CProvince::GetProvince(40)->texture & 32, 0);
}

TEST_F(Fog, AUnitInProvinceZeroOpensNothing)
{
    CProvince::GetProvince(55)->owner = nullptr;
    MakeArmy(player, 0, ++number, 1000);
    player->GenerateFogOfWar();
    EXPECT_FALSE(Clear(0));
    EXPECT_FALSE(Clear(55));
}

TEST_F(Fog, OtherMapModesAndTheConsoleSwitchShowEverything)
{
    struct Case {
        const char* why;
        int mode;
        int noFog;
    } cases[] = {
        {"a map mode other than the normal one", 2, 0},
        {"the console's no-fog switch in the normal mode", 1, 1},
        {"the switch in another mode", 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGameMapBase::MapMode.mode = c.mode;
        CGXCheats::_isNoFogOfWar = c.noFog;
        player->GenerateFogOfWar();
        for (int id : {0, 44, 49, 55, 1000, 2019})
            EXPECT_TRUE(Clear(id)) << id;
    }
    // Back in the normal mode without the switch the fog returns.
    CGameMapBase::MapMode.mode = 1;
    CGXCheats::_isNoFogOfWar = 0;
    player->GenerateFogOfWar();
    EXPECT_FALSE(Clear(55));
    EXPECT_FALSE(Clear(1000));
}

TEST_F(Fog, ARefreshOnlyAsksForTheNextComputation)
{
    player->GenerateFogOfWar();
    ASSERT_FALSE(Clear(55));
    CProvince::GetProvince(55)->owner = player;
    player->fogRequest = 0;
    player->RefreshFogOfWar();
    EXPECT_EQ(player->fogRequest, 1);
    EXPECT_FALSE(Clear(55)) << "nothing is recomputed until the request is served";
    // A plain country's refresh does nothing at all.
    CGXCountry::_pCountry[Stranger]->RefreshFogOfWar();
}

TEST_F(Fog, TheMapIsPaintedAgainOnlyWhenTheFogMoved)
{
    player->GenerateFogOfWar();
    CGameMapBase::InvalidMap = 0;
    player->GenerateFogOfWar();
    EXPECT_EQ(CGameMapBase::InvalidMap, 0) << "the same fog again";
    CProvince::GetProvince(55)->owner = player;
    player->GenerateFogOfWar();
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
}

}  // namespace
}  // namespace playertest
