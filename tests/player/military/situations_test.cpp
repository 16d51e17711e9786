// The naval battle and siege windows in fights Spain's player takes part
// in (the sample with the changes of Situations.h): a naval battle of
// Spain's level-1 ships with the wind against a pirate fleet of level-3
// ships that attacks them, and a siege with breaches that two of Spain's armies lay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../Situations.h"
#include "GameHarness.h"
#include "graphics/SpriteList.h"
#include "interface/ButtonDB.h"
#include "military/Combat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "sprites/DisplayList.h"
#include "sprites/UnitSprite.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

harness::GameOptions SituationsGame()
{
    harness::GameOptions o;
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "GXII Data Files";
    std::string text = ReadAll(data / "Scenarios" / "discovery.gxg");
    if (!situations::Apply(text, situations::Changes()))
        ADD_FAILURE() << "the sample scenario no longer reads as the situations expect";
    o.scenarioText = text;
    return o;
}

struct Assault {
    CGXID combat;
};
std::vector<Assault>& Assaults()
{
    static std::vector<Assault> a;
    return a;
}
SessionHooks::ProcessHook& Previous()
{
    static SessionHooks::ProcessHook p = nullptr;
    return p;
}
int Note(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_SIEGE_ASSAULT_)
        if (auto* c = dynamic_cast<CGXCombatEvent*>(e))
            Assaults().push_back({c->GetData()->combat});
    return Previous() ? Previous()(e) : 0;
}

CGXUnit* Unit(int id) { return CGXCountry::GetUnit(CGXID{4712, static_cast<uint32_t>(id)}); }

class Situations : public ::testing::Test {
protected:
    Situations() : game(SituationsGame()) {}
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        Assaults().clear();
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
        ASSERT_TRUE(game.Frames(1));
    }
    void TearDown() override { SessionHooks::SetProcessHook(Previous()); }

    void Select(std::vector<CGXUnit*> units)
    {
        player->selection->DeSelectAll();
        for (CGXUnit* u : units)
            player->SelectUnit(u);
        player->SwitchToCorrectUnitState();
        ASSERT_TRUE(game.Frames(1));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

// ---------------------------------------------------------------- naval

TEST_F(Situations, TheNavalBattlePlacesEachSidesShipAndSmokeByItsLevelAndShowsTheWind)
{
    CGXUnit* armada = Unit(situations::kArmada);
    ASSERT_NE(armada, nullptr);
    ASSERT_EQ(armada->sprite->level, 1);
    CGXCombat* battle = armada->GetBattle();
    ASSERT_NE(battle, nullptr) << "the naval battle is not under way";
    CGXUnit* corsairs = Unit(situations::kCorsairs);
    ASSERT_NE(corsairs, nullptr);
    ASSERT_EQ(corsairs->sprite->level, 3);
    ASSERT_EQ(corsairs->GetBattle(), battle);
    ASSERT_TRUE(battle->GetDefender()->GetUnits()->Contains(armada));
    EXPECT_TRUE(battle->GetDefender()->HasWind()) << "Spain holds the coast";
    EXPECT_FALSE(battle->GetAttacker()->HasWind());
    const int attackerLevel = 3, defenderLevel = 1;

    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVAL_BATTLE);
    auto* w = dynamic_cast<CNavalBattleWindow*>(player->GetWindow(STATE_NAVAL_BATTLE));
    ASSERT_NE(w, nullptr);
    const CPoint at = w->GetPosition();
    const CPoint attacker = CNavalBattleWindow::ShipPlace(true, attackerLevel);
    const CPoint defender = CNavalBattleWindow::ShipPlace(false, defenderLevel);
    EXPECT_EQ(w->attackerShip->GetPosition(), CPoint(at.x + attacker.x, at.y + attacker.y));
    EXPECT_EQ(w->defenderShip->GetPosition(), CPoint(at.x + defender.x, at.y + defender.y));
    // Each side's smoke: its level's count and places, the attacker's first
    // frames 0, 5, 10 ..., the defender's 20, 25, ...
    std::vector<CSprite*> smoke;
    for (CDrawable* d : *w->smoke)
        smoke.push_back(dynamic_cast<CSprite*>(d));
    const int smokes = CNavalBattleWindow::SmokeCount(1) + CNavalBattleWindow::SmokeCount(3);
    ASSERT_EQ(static_cast<int>(smoke.size()), smokes);
    int i = 0;
    for (bool side : {true, false}) {
        const int level = side ? attackerLevel : defenderLevel;
        for (int k = 0; k < CNavalBattleWindow::SmokeCount(level); ++k, ++i) {
            ASSERT_NE(smoke[i], nullptr);
            const CPoint p = CNavalBattleWindow::SmokePlace(side, level, k);
            EXPECT_EQ(smoke[i]->GetPosition(), CPoint(at.x + p.x, at.y + p.y)) << side << " " << k;
            EXPECT_EQ(smoke[i]->currentFrame, side ? 5 * k : 20 + 5 * k) << side << " " << k;
        }
    }
    // The window entered again keeps one set of smoke.
    player->SwitchState(STATE_NONE);
    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVAL_BATTLE);
    EXPECT_EQ(static_cast<int>(w->smoke->GetSize()), smokes);
    // What the player sees: the ships, the smoke, the wind on Spain's side.
    // (Left out: the map, and the strip along the window's right edge, where
    // the navy window shown first may leave its scroll bar.)
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(
        game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "naval_battle_window", {{224, 0, 800, 600}, {214, 100, 223, 440}}));
}

// ---------------------------------------------------------------- land

// The sample's land battle in province 146, where an army attacks Spain's
// Army of the Levant. In the sample the attacker is French; France holds
// no land there and leaves the game at its start, so here the same army
// (8,000 foot, 2,500 horse, 6 guns) is a rebel one and the battle goes on.
harness::GameOptions LandBattleGame()
{
    harness::GameOptions o = SituationsGame();
    const std::string french =
        "    landunit = { id = { type = 4712 id = 71 } name = \"Army of Guyenne\" location = 146 morale = 2.200 "
        "inf = 8000.000 cav = 2500.000 art = 6.000 }\n";
    if (!situations::Apply(o.scenarioText,
                           {{french, ""},
                            {"    landunit = { id = { type = 4712 id = 59 }",
                             "    landunit = { id = { type = 4712 id = 71 } name = \"Rebels of Quenessa\" location = 146 "
                             "morale = 2.200 inf = 8000.000 cav = 2500.000 art = 6.000 }\n"
                             "    landunit = { id = { type = 4712 id = 59 }"}}))
        ADD_FAILURE() << "the sample's land battle no longer reads as this test expects";
    return o;
}

class LandBattle : public ::testing::Test {
protected:
    LandBattle() : game(LandBattleGame()) {}
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        ASSERT_TRUE(game.Frames(1));
    }
    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

TEST_F(LandBattle, SpainsArmyInABattleShowsBothSidesOnTheProvincesField)
{
    CGXUnit* levant = Unit(62);
    CGXUnit* rebels = Unit(71);
    ASSERT_NE(levant, nullptr);
    ASSERT_NE(rebels, nullptr);
    CGXCombat* battle = levant->GetBattle();
    ASSERT_NE(battle, nullptr) << "the land battle in 146 is not under way";
    ASSERT_EQ(battle->GetType(), kCombatLand);
    ASSERT_EQ(rebels->GetBattle(), battle);
    ASSERT_TRUE(battle->GetDefender()->GetUnits()->Contains(levant));
    ASSERT_TRUE(battle->GetAttacker()->GetUnits()->Contains(rebels));

    player->selection->DeSelectAll();
    player->SelectUnit(levant);
    player->SwitchToCorrectUnitState();
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(player->currentState, STATE_LAND_BATTLE);
    auto* w = dynamic_cast<CLandBattleWindow*>(player->GetWindow(STATE_LAND_BATTLE));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BattleUnit(), levant);
    EXPECT_EQ(w->CurrentCombat(), battle);
    ASSERT_NE(w->battlefield, nullptr);
    EXPECT_STREQ(w->battlefield->GetFileName(),
                 CBattleWindow::BattlefieldFile(*CProvince::GetProvince(146), kCombatLand));
    // What the player sees: each side's shield, morale and troops, the field
    // with both armies and the odds (the map is left out).
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "land_battle_window", {{224, 0, 800, 600}}));

    // The battle's end while the window shows it sends the player on.
    player->KillUnitInCombat(rebels);
    ASSERT_TRUE(game.Frames(5));
    EXPECT_NE(player->currentState, STATE_LAND_BATTLE) << "the window still shows a battle that ended";
    // The rebels' fading picture plays out before the game ends.
    ASSERT_TRUE(game.Frames(300));
}

// ---------------------------------------------------------------- siege

TEST_F(Situations, SpainsSiegeShowsItsBreachesAndAssaultsOncePerBesiegingArmy)
{
    CGXUnit* norurum = Unit(situations::kNorurumArmy);
    CGXUnit* castile = Unit(situations::kCastileArmy);
    ASSERT_NE(norurum, nullptr);
    ASSERT_NE(castile, nullptr);
    ASSERT_TRUE(norurum->inSiege());
    ASSERT_TRUE(castile->inSiege()) << "the Army of Castile lays no siege";
    Select({norurum, castile});
    ASSERT_EQ(player->currentState, STATE_SIEGE);
    auto* w = dynamic_cast<CSiegeWindow*>(player->GetWindow(STATE_SIEGE));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->siegeProvince, situations::kBesieged);
    CGXCombat* siege = w->CitySiege();
    ASSERT_NE(siege, nullptr);
    EXPECT_EQ(siege->GetType(), kCombatSiege);
    EXPECT_EQ(siege->GetBreaches(), 2);
    // The breach is drawn and named by its rollover.
    const CPoint at = w->GetPosition();
    EXPECT_EQ(w->breach->GetPosition(), CPoint(at.x + 150, at.y + 149));
    CGXInterfaceBaseBtn* assault = player->buttonDB->buttons[BUTTON_ASSAULT];
    ASSERT_NE(assault, nullptr);
    EXPECT_EQ(assault->disabled, 0) << "Spain besieges: its assault is open";
    EXPECT_EQ(player->buttonDB->buttons[BUTTON_DETACH_SIEGE]->disabled, 0);
    // What the player sees: both armies' troops, the level, the breach and
    // the open orders.
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "spains_siege_window", {{224, 0, 800, 600}}));

    const CPoint p = assault->GetPosition();
    game.Click(p.x + assault->GetWidth() / 2, p.y + assault->GetHeight() / 2);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(Assaults().size(), 2u) << "one assault per besieging army";
    for (const Assault& a : Assaults())
        EXPECT_EQ(a.combat, siege->GetID());
}

}  // namespace

namespace {

// A siege Spain takes no part in (rebels before Coraburg), opened from the
// province: its orders stay disabled.
TEST_F(Situations, ASiegeOfOthersShowsItsOrdersDisabled)
{
    ASSERT_TRUE(CProvince::GetProvince(situations::kRebelSiege)->UnderSiege()) << "the rebels lay no siege";
    player->selection->DeSelectAll();
    CGameMapProvince::nSelected = situations::kRebelSiege;
    player->SwitchState(STATE_SIEGE);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(player->currentState, STATE_SIEGE);
    auto* w = dynamic_cast<CSiegeWindow*>(player->GetWindow(STATE_SIEGE));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->siegeProvince, situations::kRebelSiege);
    for (int id : {BUTTON_CREATE_COVER, BUTTON_ASSAULT, BUTTON_DETACH_SIEGE})
        EXPECT_EQ(player->buttonDB->buttons[id]->disabled, 1) << id;
}

// Both besieging armies destroyed while the siege window shows them: the
// window looks its units up by id at every use, so the player leaves the
// siege's state and nothing freed is touched (the sanitizers watch the
// frames after, until the armies' fading pictures have played out).
TEST_F(Situations, ArmiesDestroyedInTheSiegeTheirWindowShowsSendThePlayerOn)
{
    CGXUnit* norurum = Unit(situations::kNorurumArmy);
    CGXUnit* castile = Unit(situations::kCastileArmy);
    ASSERT_TRUE(norurum && castile);
    Select({norurum, castile});
    ASSERT_EQ(player->currentState, STATE_SIEGE);
    player->KillUnitInCombat(norurum);
    player->KillUnitInCombat(castile);
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(Unit(situations::kNorurumArmy), nullptr);
    EXPECT_EQ(Unit(situations::kCastileArmy), nullptr);
    EXPECT_TRUE(player->selection->IsEmpty());
    EXPECT_NE(player->currentState, STATE_SIEGE) << "the siege window still shows the destroyed armies";
    ASSERT_TRUE(game.Frames(300));
}

// The same for a fleet sunk in its naval battle; the wreck it leaves on the
// map sinks once and is gone (LeakSanitizer watches the game's end).
TEST_F(Situations, AFleetSunkInTheBattleItsWindowShowsSendsThePlayerOn)
{
    CGXUnit* armada = Unit(situations::kArmada);
    ASSERT_NE(armada, nullptr);
    ASSERT_NE(armada->GetBattle(), nullptr);
    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVAL_BATTLE);
    auto wrecks = [] {
        int n = 0;
        for (CDrawEntry* e : *gpDisplayList)
            if (auto* s = dynamic_cast<CUnitSprite*>(e->drawable); s && s->type == 1 && s->action == 24)
                ++n;
        return n;
    };
    ASSERT_EQ(wrecks(), 0);
    player->KillUnitInCombat(armada);
    ASSERT_TRUE(game.Frames(5));
    EXPECT_EQ(Unit(situations::kArmada), nullptr) << "the Armada still sails";
    EXPECT_NE(player->currentState, STATE_NAVAL_BATTLE);
    EXPECT_EQ(wrecks(), 1) << "no wreck sinks where the Armada was";
    ASSERT_TRUE(game.Frames(300));
    EXPECT_EQ(wrecks(), 0) << "the wreck stays on the map after sinking";
}

}  // namespace
