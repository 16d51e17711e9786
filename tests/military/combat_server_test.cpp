// The host's combat server: control taken on arrival, sieges started or not,
// naval interceptions, which battle an arriving unit joins, combats a peace
// made invalid, its own events and the sender gate's rows of the combat
// events; and the assault rule of countries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SiegeFixture.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "military/CombatServer.h"
#include "world/LeaderServer.h"

namespace worldtest {
namespace {

// Most tests set units down and call NewUnitArrived, as the end of a move would, then read the
// outcome from the units and the province. A combat exists as soon as that call returns. Deletions
// and retreats are looked for after gEventScheduler.ProcessAll has run the waiting events.
class CombatServer : public SiegeFixture {
protected:
    static constexpr int kOpen = 30;   // B's province without a fortress
    static constexpr int kSea = 40;    // a sea zone
    static constexpr int kShore = 41;  // B's coast by the sea zone

    CombatServer()
    {
        Own(kOpen, B);
        P(kSea).terrain = kTerrainSea;
        Own(kShore, B);
        Link(kSea, kShore);
    }

    static CGXCombat* CombatNamed(const CGXID& id) { return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }
};

// ------------------------------------------------------------------ control

TEST_F(CombatServer, AnArmyTakesControlOfAnUndefendedEnemyProvince)
{
    // No unit of B stands there and the province has no fortress, so neither a battle nor a siege
    // comes between the arrival and the change of control.
    CGXLandUnit* a = Army(A, kOpen, 1000.0f);
    CGXCombatServer::NewUnitArrived(a, kOpen);
    EXPECT_EQ(CombatCount(kOpen), 0);
    EXPECT_EQ(P(kOpen).controller, A);
}

TEST_F(CombatServer, AnAllysProvinceHeldByTheEnemyGoesBackToTheAlly)
{
    // C's province, held by B; A is C's ally and B's enemy.
    Own(kOpen, C, B);
    // Relations are kept per direction, so the alliance is entered with both countries.
    A->m_pDiplomacy->relation[kC].militaryAlliance = 1;
    C->m_pDiplomacy->relation[kA].militaryAlliance = 1;
    CGXLandUnit* a = Army(A, kOpen, 1000.0f);
    CGXCombatServer::NewUnitArrived(a, kOpen);
    // Control goes to the ally who owns the province and not to the country whose army came.
    EXPECT_EQ(P(kOpen).controller, C);
}

TEST_F(CombatServer, NoControlChangesForAFriendNorAtSea)
{
    Peace(kA, kB);
    CGXLandUnit* a = Army(A, kOpen, 1000.0f);
    CGXCombatServer::NewUnitArrived(a, kOpen);
    EXPECT_EQ(P(kOpen).controller, B);
    CGXCombatServer::NewUnitArrived(a, 0);  // province 0: nothing at all
    EXPECT_EQ(P(kOpen).controller, B);
}

// ------------------------------------------------------------------- sieges

TEST_F(CombatServer, APassingArmyBesiegesOnlyBelow1000MenOrWhenItStops)
{
    // The bound is strict: 999 men on the march stop for a siege, 1000 march on. An army counts as
    // passing when its path holds a destination, and the same 1000 men besiege when the path is
    // empty.
    struct Case {
        const char* what;
        float men;
        bool moving;
        bool siege;
    } cases[] = {
        {"1000 passing", 1000.0f, true, false},
        {"999 passing", 999.0f, true, true},
        {"1000 stopping", 1000.0f, false, true},
    };
    city->fortress.SetLevel(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXLandUnit* a = Army(A, kCity, c.men);
        if (c.moving)
            a->GetPath().Append(kOpen);
        EXPECT_EQ(CGXCombatServer::TryToSiege(P(kCity), a), c.siege ? kCombatCover : 0);
    }
}

TEST_F(CombatServer, ACityWithoutFortressIsTakenNotBesieged)
{
    // At level 0 there is nothing to besiege, so the arrival ends in control at once and no combat
    // is made.
    city->fortress.SetLevel(0.0f);
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    CGXCombatServer::NewUnitArrived(a, kCity);
    EXPECT_EQ(CombatCount(kCity), 0);
    EXPECT_EQ(P(kCity).controller, A);
}

TEST_F(CombatServer, TheSiegeRulesOfTheBesieger)
{
    // Each row after the first changes one flag of the first, so a wrong answer points at one
    // rule. TryToSiege answers with the type of the combat, or 0 when there is no siege.
    struct Case {
        const char* what;
        bool war, exiled, fleet, own;
        int want;
    } cases[] = {
        {"an enemy's army", true, false, false, false, kCombatCover},
        {"no war", false, false, false, false, 0},
        {"an exiled army", true, true, false, false, 0},
        {"a fleet", true, false, true, false, 0},
        {"the controller's own army", true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Relations last from row to row, so war or peace is set anew for each one.
        if (c.war)
            War(kA, kB);
        else
            Peace(kA, kB);
        CGXUnit* u = c.fleet ? static_cast<CGXUnit*>(Fleet(A, kCity, 5)) : Army(c.own ? B : A, kCity, 5000.0f);
        u->SetExiled(c.exiled);
        EXPECT_EQ(CGXCombatServer::TryToSiege(P(kCity), u), c.want);
    }
}

TEST_F(CombatServer, AnEnemyArmyThereIsFoughtBeforeTheCityIsBesieged)
{
    CGXLandUnit* defender = Army(B, kCity, 3000.0f);
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    CGXCombatServer::NewUnitArrived(a, kCity);
    CGXCombat* battle = a->GetBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->type, kCombatLand);
    EXPECT_EQ(defender->GetBattle(), battle);
    EXPECT_TRUE(a->isAttacker());
    // The type of the battle alone would not show whether a siege began beside it, so the
    // notifications are counted too.
    EXPECT_EQ(ai.n[AI_NOTIFY_SIEGE_OCCURRED], 0);
}

// A new army made empty beside the enemy (the computer players' merges and
// splits make one, then hand it the troops) fights at once with no men, and
// its side's morale is the mean of none, 0. Once the troops reach it, the
// side takes their morale and does not break at the first blow (the 1700
// four-machine run, host day 11,192: a Russian army of 8,158 men at morale
// 4.2 broke against rebels).
TEST_F(CombatServer, AnEmptyArmyInABattleTakesTheMoraleOfTheTroopsHandedToIt)
{
    CGXLandUnit* enemy = Army(B, kOpen, 3000.0f);
    CGXLandUnit* made = Army(A, kOpen, 0.0f);
    // This morale must not show in the side's value yet. The side weighs its units by their men,
    // and with none it stands at 0 and not at 0.5.
    made->SetMorale(0.5f);
    // The giver stands in another province, so it has no part in the battle and its morale of 4
    // can reach the side through the troops alone.
    CGXLandUnit* giver = Army(A, kShore, 8000.0f);
    giver->SetMorale(4.0f);
    CGXCombatServer::NewUnitArrived(made, kOpen);
    CGXCombat* battle = made->GetBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(enemy->GetBattle(), battle);
    CGXCombatant* side = battle->GetSide(made->isAttacker());
    ASSERT_EQ(side->GetCurrentMorale(), 0.0f);

    CGXTransferTroopsEvent e(_CGXEVT_TRANSFER_INFANTRY_, A->GetID());
    e.GetData()->from = giver->GetID();
    e.GetData()->to = made->GetID();
    e.GetData()->amount = 8000;
    A->handleTransferInfantry(&e);
    ASSERT_EQ(made->GetUnitSize(), 8000);
    // Nobody was there before, so the mean over 8000 men at 4.0 is 4.0.
    EXPECT_FLOAT_EQ(side->GetCurrentMorale(), 4.0f);

    // The result takes no men and one point of morale: 4.0 - 1.0 = 3.0, and the side stands. Had
    // it stayed at 0, the same blow would have broken it.
    side->HandleCombatResult(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(side->GetCurrentMorale(), 3.0f);
    EXPECT_FALSE(side->IsRetreating());
}

TEST_F(CombatServer, ASiegeTellsTheComputerPlayers)
{
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    CGXCombatServer::NewUnitArrived(a, kCity);
    ASSERT_NE(a->GetSiegeCombat(), nullptr);
    // One siege gives one notification, and the second value kept with it is the besieged
    // province.
    EXPECT_EQ(ai.n[AI_NOTIFY_SIEGE_OCCURRED], 1);
    EXPECT_EQ(ai.second[AI_NOTIFY_SIEGE_OCCURRED], kCity);
}

// ------------------------------------------------------------ interception

TEST_F(CombatServer, InterceptionCases)
{
    struct Case {
        const char* what;
        float arriving, found;
        bool arrivingMoves, foundMoves;
        bool fight;
    } cases[] = {
        // Neither moves: always.
        {"both stay", 1.0f, 1.0f, false, false, true},
        // A moves, B stays: 200 + 200 + B's coast 25 - ... far above 100.
        {"a strong fleet meets one at anchor", 200.0f, 200.0f, true, false, true},
        // B moves: 1 - 25 (B's coast) + a bonus below 25 is never above a roll.
        {"a tiny fleet against a moving one off its coast", 1.0f, 50.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twenty seeds show that the dice cannot tip a row. The bonus is 0 to 24 and the roll 0 to
        // 99, and the fleets fight when the roll is below the chance. The tiny fleet reaches at
        // best 1 - 25 + 24 = 0, and no roll is below 0.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            GameRandom().Seed(seed);
            CGXNavalUnit* a = Fleet(A, kSea, c.arriving);
            CGXNavalUnit* b = Fleet(B, kSea, c.found);
            if (c.arrivingMoves)
                a->GetPath().Append(kShore);
            if (c.foundMoves)
                b->GetPath().Append(kShore);
            EXPECT_EQ(CGXCombatServer::Interception(a, b), c.fight);
        }
    }
}

TEST_F(CombatServer, AnInterceptionDrawsItsBonusThenItsRoll)
{
    CGXNavalUnit* a = Fleet(A, kSea, 10.0f);
    CGXNavalUnit* b = Fleet(B, kSea, 10.0f);
    a->GetPath().Append(kShore);
    // chance = 10 + 10 + 25 (B's coast) = 45
    GameRandom().Seed(77);
    // The two draws are repeated here in the order the server makes them, from the same seed. With
    // a bonus of 10, for example, the chance is 55, so a roll of 54 fights and one of 55 does not.
    const int bonus = GameRand() % 25;
    const int roll = GameRand() % 100;
    GameRandom().Seed(77);
    EXPECT_EQ(CGXCombatServer::Interception(a, b), roll < 45 + bonus);
    // Two draws, no more.
    GameRandom().Seed(77);
    // The generator's state after two plain draws must equal its state after the call. A further
    // draw would shift the dice of everything that follows on the host.
    GameRand();
    GameRand();
    const uint32_t after = GameRandom().GetState();
    GameRandom().Seed(77);
    CGXCombatServer::Interception(a, b);
    EXPECT_EQ(GameRandom().GetState(), after);
}

TEST_F(CombatServer, TwoFleetsAtAnchorAlwaysFight)
{
    // Neither fleet has a path, so the fight is certain and the test needs no seed.
    CGXNavalUnit* b = Fleet(B, kSea, 5.0f);
    CGXNavalUnit* a = Fleet(A, kSea, 5.0f);
    CGXCombatServer::NewUnitArrived(a, kSea);
    CGXCombat* battle = a->GetBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->type, kCombatNaval);
    EXPECT_EQ(b->GetBattle(), battle);
}

// -------------------------------------------------------------- joining

TEST_F(CombatServer, AUnitJoinsTheBattleItsCountryFightsInFirst)
{
    // Two battles in B's open province: A against B's first army, then C
    // against B's second. A's second army joins A's battle, though C's is
    // the newer one.
    CGXLandUnit* b1 = Army(B, kOpen, 3000.0f);
    CGXLandUnit* a1 = Army(A, kOpen, 3000.0f);
    CGXCombatServer::NewUnitArrived(a1, kOpen);
    CGXCombat* first = a1->GetBattle();
    ASSERT_NE(first, nullptr);
    CGXLandUnit* b2 = Army(B, kOpen, 3000.0f);
    b2->GetPath().Append(kCity);  // not standing idle
    CGXLandUnit* c1 = Army(C, kOpen, 3000.0f);
    // CreateCombat is called directly, under a fresh id, so that the test and not the arrival
    // rules decides that C's army meets B's second one.
    const DynamicID second = CGXDynamicObject::GetUniqueDynamicID();
    CGXCombatServer::CreateCombat(P(kOpen), kCombatLand, second, c1, b2);
    ASSERT_EQ(CombatCount(kOpen), 2);
    CGXLandUnit* a2 = Army(A, kOpen, 2000.0f);
    EXPECT_EQ(CGXCombatServer::TryToJoinCombat(P(kOpen), a2), kCombatLand);
    EXPECT_EQ(a2->GetBattle(), first);
    (void)b1;
}

// --------------------------------------------------------------- leaving

TEST_F(CombatServer, RemoveUnitTakesTheUnitOutOfEveryCombatOfItsProvince)
{
    CGXLandUnit* b = Army(B, kOpen, 3000.0f);
    CGXLandUnit* a = Army(A, kOpen, 3000.0f);
    // This army never arrives by a call of its own. Standing beside the first one, it is drawn
    // into the same battle, as the assertion below checks.
    CGXLandUnit* a2 = Army(A, kOpen, 3000.0f);
    CGXCombatServer::NewUnitArrived(a, kOpen);
    CGXCombat* battle = a->GetBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(a2->GetBattle(), battle);
    CGXCombatServer::RemoveUnit(battle, a2, true);
    // Both ends of the link are checked: the unit no longer names the battle, and the side's list
    // no longer holds the unit. The other attacker keeps fighting.
    EXPECT_EQ(a2->GetBattle(), nullptr);
    EXPECT_EQ(a->GetBattle(), battle);
    EXPECT_FALSE(battle->GetAttacker()->GetUnits()->Contains(a2));
    (void)b;
}

TEST_F(CombatServer, ItsOwnEventsOnTheHostOnly)
{
    CGXLandUnit* b = Army(B, kOpen, 3000.0f);
    CGXLandUnit* a = Army(A, kOpen, 3000.0f);
    CGXCombatServer::NewUnitArrived(a, kOpen);
    CGXCombat* battle = a->GetBattle();
    ASSERT_NE(battle, nullptr);

    // Update answers 3 for an event it takes and 0 for one it leaves. The phase event is addressed
    // to the server but is not one it handles, while the cancelled move names a unit that does not
    // exist.
    CGXCombatUnitEvent remove(_CGXEVT_COMBAT_REMOVE_UNIT_, COMBAT_SERVER);
    remove.GetData()->combat = battle->GetID();
    remove.GetData()->unit = a->GetID();
    remove.GetData()->attacker = 1;
    CGXUnitEvent unknown(_CGXEVT_UNITMOVECANCEL_, COMBAT_SERVER);
    unknown.GetData()->unit = CGXID(unitmaker::kUnitIdType, 99999);
    CGXCombatEvent other(_CGXEVT_COMBAT_PHASE_, COMBAT_SERVER);

    // On a client the server leaves even its own event alone, and the unit stays in the battle.
    // Fresh default hooks then make this machine the host again for the remaining checks.
    BecomeClient();
    EXPECT_EQ(server->Update(&remove), 0);
    EXPECT_EQ(a->GetBattle(), battle);
    gGameHooks = CGXGameHooks();

    EXPECT_EQ(server->Update(&other), 0);
    EXPECT_EQ(server->Update(&unknown), 3);  // gone: ignored, still taken
    EXPECT_EQ(server->Update(&remove), 3);
    EXPECT_EQ(a->GetBattle(), nullptr);
    (void)b;
}

// ------------------------------------------------------------ attrition

TEST_F(CombatServer, AfterAttritionAnEmptiedUnitGoesAndABesiegerTooWeakToCoverRetreats)
{
    // The province is A's, borders the city and is known to A, so a besieger that has to leave has
    // somewhere to go.
    const int home = 21;  // where beaten besiegers go
    Own(home, A);
    Link(kCity, home);
    P(home).discoveredBy[kA] = 1;
    CGXLandUnit* a = Army(A, kCity, 2500.0f);  // a level-2 fortress: 2000 cover
    CGXCombatServer::NewUnitArrived(a, kCity);
    gEventScheduler.ProcessAll();
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_EQ(siege->type, kCombatCover);
    CGXLandUnit* starved = Army(A, kCity, 1000.0f);
    // The emptied unit is to disappear from its country as well, so it is entered in the country's
    // list first.
    A->m_units.Append(starved);
    CGXCombatServer::NewUnitArrived(starved, kCity);
    gEventScheduler.ProcessAll();
    ASSERT_EQ(starved->GetSiegeCombat(), siege);
    // The id is noted now because the unit will be deleted, and its pointer may not be followed
    // afterwards.
    const CGXID gone = starved->GetID();

    // Enough men to cover: nothing.
    CGXCombatServer::CheckUnit(a);
    EXPECT_FALSE(siege->GetAttacker()->IsRetreating());
    // A unit without men leaves the siege and every machine's country.
    starved->SetTroops(0.0f, 0.0f, 0.0f);
    CGXCombatServer::CheckUnit(starved);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(gone)), nullptr);
    // The event has already deleted this unit, so the fixture's list must give up its pointer. The
    // search compares pointers and does not follow them.
    units.erase(std::find(units.begin(), units.end(), starved));
    ASSERT_EQ(Siege(), siege);
    EXPECT_EQ(siege->GetAttacker()->GetUnits()->GetSize(), 1);
    // Too few left to cover: the besiegers retreat.
    a->SetTroops(1500.0f, 0.0f, 0.0f);
    // 1500 men are below the 2000 that cover a level-2 fortress, so this check sends the besiegers
    // away, where the earlier one with 2500 did nothing.
    CGXCombatServer::CheckUnit(a);
    gEventScheduler.ProcessAll();
    EXPECT_TRUE(a->IsRetreating());
    EXPECT_EQ(CombatCount(kCity), 0);
    A->m_units.RemoveAll();
}

TEST_F(CombatServer, ABesiegerBledInABattleBesideTheSiegeGivesItUp)
{
    const int home = 21;
    Own(home, A);
    Link(kCity, home);
    P(home).discoveredBy[kA] = 1;
    CGXLandUnit* a = Army(A, kCity, 2500.0f);  // covers a level-2 fortress
    CGXCombatServer::NewUnitArrived(a, kCity);
    gEventScheduler.ProcessAll();
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    // A relief army comes: a field battle beside the siege.
    CGXLandUnit* relief = Army(B, kCity, 1000.0f);
    CGXCombatServer::NewUnitArrived(relief, kCity);
    gEventScheduler.ProcessAll();
    // The besieger is now in two combats at once. GetBattle and GetSiegeCombat keep them apart, so
    // the battle can end while the siege is still on.
    CGXCombat* battle = a->GetBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(relief->GetBattle(), battle);
    // The besiegers win, but too few are left to cover.
    a->SetTroops(1500.0f, 0.0f, 0.0f);
    // Which side the relief army was given is not assumed but looked up, so the test holds whether
    // it counts as attacker or defender.
    CGXCombatant* reliefSide = battle->GetAttacker()->GetUnits()->Contains(relief) ? battle->GetAttacker()
                                                                                    : battle->GetDefender();
    reliefSide->SetDone();
    relief->ShowRetreatFlag();  // beaten, on its way out
    battle->EndCombat();
    gEventScheduler.ProcessAll();
    // The end of the battle has to look at the siege again: the winner's 1500 men no longer reach
    // the 2000 needed, so the siege goes too and the army retreats although it won.
    EXPECT_EQ(a->GetBattle(), nullptr);
    EXPECT_TRUE(a->IsRetreating());
    EXPECT_EQ(Siege(), nullptr);
}

// ------------------------------------------------------------- diplomacy

TEST_F(CombatServer, APeaceEndsTheSiegeItMadeInvalidAndIdleArmiesFightOn)
{
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    // DiplomaticRelationChanged is handed just the country, so its armies are entered in the unit
    // list by which they can be found.
    A->m_units.Append(a);
    CGXCombatServer::NewUnitArrived(a, kCity);
    ASSERT_NE(Siege(), nullptr);
    // Idle armies of A and C stand together in C's province; the same change
    // of diplomacy sets them against each other.
    Own(kOpen, C);
    CGXLandUnit* aIdle = Army(A, kOpen, 2000.0f);
    aIdle->SetNotUnderDevelopment();
    A->m_units.Append(aIdle);
    CGXLandUnit* cIdle = Army(C, kOpen, 2000.0f);
    (void)cIdle;

    // Both relations change before the single call, so one pass has to end the combat that lost
    // its war and start the one that gained it.
    Peace(kA, kB);
    War(kA, kC);
    CGXCombatServer::DiplomaticRelationChanged(A);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CombatCount(kCity), 0);
    EXPECT_FALSE(a->IsInCombat());
    ASSERT_NE(aIdle->GetBattle(), nullptr);
    EXPECT_EQ(cIdle->GetBattle(), aIdle->GetBattle());
    A->m_units.RemoveAll();
}

TEST_F(CombatServer, CollectInvalidCombatsTakesEachOnce)
{
    // Two armies share one siege, so a walk over A's units meets the same combat twice and has to
    // list it once.
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    CGXLandUnit* a2 = Army(A, kCity, 5000.0f);
    A->m_units.Append(a);
    A->m_units.Append(a2);
    CGXCombatServer::NewUnitArrived(a, kCity);
    CGXCombatServer::NewUnitArrived(a2, kCity);
    ASSERT_EQ(a2->GetSiegeCombat(), a->GetSiegeCombat());
    Peace(kA, kB);
    CGXCombatList list;
    CGXCombatServer::CollectInvalidCombats(list, A);
    EXPECT_EQ(list.GetSize(), 1);
    // B has no army in its unit list here, so the siege can come into this list through the city
    // alone.
    CGXCombatList fromTheCity;
    CGXCombatServer::CollectInvalidCombats(fromTheCity, B);  // B controls the city
    EXPECT_EQ(fromTheCity.GetSize(), 1);
    A->m_units.RemoveAll();
}

// ------------------------------------------------------------------ gate

TEST_F(CombatServer, GateRowsOfTheCombatEvents)
{
    CGXSenderGate::Install();
    // Slot 1 plays A and slot 2 plays B. Any other slot has no country and answers 0.
    CGXSenderGate::SetPlayerCountry([](int slot) -> int32_t { return slot == 1 ? kA : (slot == 2 ? kB : 0); });
    CGXLandUnit* a = Army(A, kCity, 5000.0f);
    CGXCombatServer::NewUnitArrived(a, kCity);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);

    CGXCombatEvent assault(_CGXEVT_SIEGE_ASSAULT_, COMBAT_SERVER);
    assault.GetData()->combat = siege->GetID();
    CGXCombatUnitEvent remove(_CGXEVT_COMBAT_REMOVE_UNIT_, COMBAT_SERVER);
    remove.GetData()->combat = siege->GetID();
    remove.GetData()->unit = a->GetID();
    // The contents match the event above and the receiver alone differs: the siege itself instead
    // of the combat server. That is enough for the gate to refuse it.
    CGXCombatUnitEvent removeAtTheCombat(_CGXEVT_COMBAT_REMOVE_UNIT_, siege->GetID());
    removeAtTheCombat.GetData()->combat = siege->GetID();
    removeAtTheCombat.GetData()->unit = a->GetID();
    CGXUnitEvent cancel(_CGXEVT_UNITMOVECANCEL_, COMBAT_SERVER);
    cancel.GetData()->unit = a->GetID();
    CGXCombatEvent ended(_CGXEVT_COMBAT_ENDED_, COMBAT_SERVER);
    ended.GetData()->combat = siege->GetID();
    CGXCombatResultEvent result(_CGXEVT_COMBAT_RESULT_, siege->GetID());
    CGXSiegeResultEvent roll(_CGXEVT_SIEGE_RESULT_, siege->GetID());

    // The numbers in the descriptions are event types. The end of a combat and both kinds of
    // result are decided by the host, so they are refused even from a player who fights in the
    // siege.
    struct Case {
        const char* what;
        CGXEvent* event;
        int sender;
        bool taken;
    } cases[] = {
        {"34 from a besieger", &assault, 1, true},
        {"34 from the besieged", &assault, 2, false},
        {"30 of an own unit", &remove, 1, true},
        {"30 of another's unit", &remove, 2, false},
        {"30 sent to the combat itself", &removeAtTheCombat, 1, false},
        {"48 of an own unit", &cancel, 1, true},
        {"48 of another's unit", &cancel, 2, false},
        {"33 never", &ended, 1, false},
        {"38 never", &result, 1, false},
        {"39 never", &roll, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event, c.sender), c.taken) << c.what;
}

// ---------------------------------------------------------- assault rule

TEST_F(CombatServer, CanAssaultReadsTheSiegesSide)
{
    // The first level that allows an assault is searched for, so the test does not depend on where
    // the technology table puts it.
    int assaultLevel = -1;
    for (int level = 0; level < 70 && assaultLevel < 0; ++level) {
        A->GetLandTech().level = level;
        if (A->m_pTechnology->MayAssault())
            assaultLevel = level;
    }
    ASSERT_GE(assaultLevel, 0);
    CGXLandUnit* a = Army(A, kCity, 10000.0f);
    CGXCombatServer::NewUnitArrived(a, kCity);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    // With 10000 men this is a full siege and not a mere cover.
    ASSERT_EQ(siege->type, kCombatSiege);
    CGXLandUnit* guns = Army(A, kCity, 0.0f, 0.0f, 10.0f);
    CGXLandUnit* idle = Army(A, kOpen, 5000.0f);
    CList<CGXUnit*> both, gunsOnly, notInSiege, empty;
    // The idle army comes first in the list, so the rule has to look further than the first unit
    // to find the siege.
    both.Append(idle);
    both.Append(a);
    gunsOnly.Append(guns);
    notInSiege.Append(idle);
    // The bound is inclusive: exactly half the land morale is enough, and 0.01 less is not. The
    // morale is set on the siege's side, since that is where the rule reads it.
    const float half = A->GetLandMorale() * 0.5f;

    struct Case {
        const char* what;
        CList<CGXUnit*>* units;
        int techLevel;
        float morale;
        bool want;
    } cases[] = {
        {"a besieger with half the land morale", &both, assaultLevel, half, true},
        {"below half", &both, assaultLevel, half - 0.01f, false},
        {"technology too low", &both, assaultLevel - 1, half, false},
        {"no infantry", &gunsOnly, assaultLevel, half, false},
        {"nobody in a siege", &notInSiege, assaultLevel, half, false},
        {"no units", &empty, assaultLevel, half, false},
    };
    for (const Case& c : cases) {
        // Technology and morale are set for each row, because the rows before may have lowered
        // them.
        A->GetLandTech().level = c.techLevel;
        siege->GetAttacker()->SetCurrentMorale(c.morale);
        EXPECT_EQ(A->CanAssault(c.units), c.want) << c.what;
    }
    EXPECT_FALSE(B->CanAssault(&both)) << "the units are not B's";
}

}  // namespace
}  // namespace worldtest
