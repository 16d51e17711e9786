// Wars set up, declared, joined, split and ended by white peace, as every
// machine applies the host's outcomes.
#include <gtest/gtest.h>

#include "RevoltCheckLog.h"
#include "WarFixture.h"
#include "foundation/Random.h"
#include "world/Religion.h"
#include "world/War.h"
#include "world/Province.h"
#include "session/MessageHandler.h"

namespace worldtest {
namespace {

// Drives war events through the country that receives them and checks the state they leave behind:
// the global war list, the relation flags in both directions, truces, scores, stability and
// victory points. Most tests get their war from the fixture's SetUpWar, then fill a join, split or
// white peace event with that war's ids and hand it to a country's Update. The tables of cases run
// several wars inside one test, so they put lists, relations and countries back by hand before
// each round. revoltChecks records the revolt checks asked for, which lets a test tell a
// truce-breaking declaration on the host from the same one on a client.
class Wars : public WarFixture {
protected:
    nationstest::RevoltCheckLog revoltChecks;
};

TEST_F(Wars, SetUpBuildsTheWarUnderTheHostsIdsAndBothDeclarationsRun)
{
    CGXWar* war = SetUpWar(A, B);
    ASSERT_NE(war, nullptr);
    ASSERT_EQ(gGlobal.m_WarList.GetSize(), 1);
    EXPECT_EQ(war->attackers->participants.GetSize(), 1);
    EXPECT_TRUE(war->attackers->participants.Contains(A));
    EXPECT_TRUE(war->defenders->participants.Contains(B));
    EXPECT_EQ(war->attackers->type, CGXAlliance::kWar);
    EXPECT_EQ(war->startDate, CDate(0, 0, 1500));
    EXPECT_TRUE(R(A, B).atWar);
    EXPECT_TRUE(R(B, A).atWar);
    EXPECT_TRUE(K(A)->AmIAtWar());
    EXPECT_TRUE(K(B)->AmIAtWar());
    // The client test at the end expects 0 in this same slot, so the count stands for a step taken
    // on the host alone.
    EXPECT_EQ(ai.n[19], 1);

    // A second set-up between the same two changes nothing.
    EXPECT_EQ(SetUpWar(A, B), nullptr);
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), 1);
}

// The war id in the event already belongs to an alliance of two uninvolved countries. Update
// answers 3 here just as it does for a join or a peace that succeeds, so the return value says
// nothing about the drop; the empty war list and the unset war flag do.
TEST_F(Wars, SetUpUnderAnIdInUseIsDroppedInsteadOfStoppingTheGame)
{
    CGXAlliance* taken = Alliance(CGXAlliance::kMilitary, {C3, D});
    CGXWarEvent e(_CGXEVT_EXEC_SETUP_WAR_, Cid(A));
    e.GetData()->war = taken->GetID();
    e.GetData()->attackerAlliance = CGXDynamicObject::GetUniqueDynamicID();
    e.GetData()->defenderAlliance = CGXDynamicObject::GetUniqueDynamicID();
    e.GetData()->declarer = A;
    e.GetData()->target = B;
    EXPECT_EQ(K(A)->Update(&e), 3);
    EXPECT_TRUE(gGlobal.m_WarList.IsEmpty());
    EXPECT_FALSE(R(A, B).atWar);
}

// Each row is one declaration of A on B, starting from stability 3, no bad boy and no victory
// points. Without a casus belli stability falls by 2 (3 to 1) and diplomacy by 5 points; with one,
// stability holds and the loss is 3. A relation of 120 costs one more stability, 160 costs two.
// Breaking a truce adds 5 stability (3 to -2) and 25 points, so -3 becomes -28.
TEST_F(Wars, DeclarationCosts)
{
    struct Case {
        const char* what;
        bool truce, cb, humanTarget, europeOnPagan;
        float relation;
        int stability;   // the attacker's afterwards (from 3)
        float badBoy;
        float dipVp;
        int revoltStrength;  // the truce's revolt check, -1 for none
    };
    const Case cases[] = {
        {"no cb, relation below 0, computer target", false, false, false, false, -10, 1, 4, -5, -1},
        {"no cb, liked target", false, false, false, false, 120, 0, 2, -5, -1},
        {"no cb, human target", false, false, true, false, -10, 1, 4.0f / 3.0f, -5, -1},
        {"cb, computer target", false, true, false, false, 0, 3, 1, -3, -1},
        {"cb, human target", false, true, true, false, 0, 3, 0, -3, -1},
        {"very liked target costs both thresholds", false, true, false, false, 160, 1, 1, -3, -1},
        {"european on pagan: no bad boy", false, false, false, true, -10, 1, 0, -5, -1},
        {"truce broken", true, true, false, false, 0, -2, 1, -28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rounds leave A and B at war, and a set-up between two countries already at war
        // returns null. Lists, war flags, casus belli and truces therefore all go back to a blank
        // state before the next case.
        gGlobal.ClearLists();
        for (int id : {A, B, C3}) {
            for (int o : {A, B, C3}) {
                R(id, o).Reset();
                R(id, o).casusBelli.DestroyAll();
                R(id, o).value = 0.0f;
                R(id, o).atWar = R(id, o).permanentCB = 0;
            }
            K(id)->m_fBadBoy = 0.0f;
            K(id)->m_adateTruce[A] = K(id)->m_adateTruce[B] = CDate();
            std::fill(std::begin(K(id)->m_baseVP.values), std::end(K(id)->m_baseVP.values), 0.0f);
            std::fill(std::begin(K(id)->m_abNeighbour), std::end(K(id)->m_abNeighbour), 0);
        }
        K(A)->SetStability(3);
        // Another faith than the attacker's: no stability for a war among
        // brothers in faith.
        K(B)->m_religion.religion = c.europeOnPagan ? GXRELIGION_PAGAN : GXRELIGION_ORTHODOX;
        K(A)->m_nCapital = 0;
        // A counts as European through its capital: province 200 is placed on continent 2 and made
        // the capital. In the other cases the capital is 0.
        if (c.europeOnPagan) {
            K(A)->m_nCapital = 200;
            CProvince* p = Province(200, K(A), K(A));
            p->continent = 2;
        }
        // 2 marks the target as played by a human, 0 as played by the computer. Without a casus
        // belli that alone moves the expected bad boy from 4 to 4/3.
        gCountryControl[B] = c.humanTarget ? 2 : 0;
        R(A, B).value = R(B, A).value = c.relation;
        // It runs until 1510 while the war starts in 1500, so its absence after the declaration
        // can't come from expiry.
        if (c.cb)
            R(A, B).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 0, 1510)));
        if (c.truce) {
            K(A)->m_adateTruce[B] = CDate(0, 0, 1499);
            // C3 is made A's neighbour so that the broken truce has an onlooker: its relation with
            // A is expected to drop from 0 to -50.
            K(A)->m_abNeighbour[C3] = 1;
        }
        // Emptied just before the declaration, so that the first entry read below belongs to this
        // case and not to an earlier one.
        revoltChecks.Clear();
        SetUpWar(A, B);
        EXPECT_EQ(K(A)->GetStability(), c.stability);
        EXPECT_FLOAT_EQ(K(A)->m_fBadBoy, c.badBoy);
        EXPECT_FLOAT_EQ(Vp(A, BVP_DIP), c.dipVp);
        // The temporary casus belli is used up by the declaration.
        EXPECT_EQ(CBs(A, B), 0);
        // The declaration takes 100 off the relation: -10 becomes -110 and 160 becomes 60.
        EXPECT_FLOAT_EQ(R(A, B).GetValue(), std::max(-200.0f, c.relation - 100.0f));
        // Strength 0 is a real revolt check, which is why the table uses -1 for none and the test
        // here includes 0. The ASSERT guards front() against an empty log.
        if (c.revoltStrength >= 0) {
            ASSERT_FALSE(revoltChecks.Of(A).empty());
            EXPECT_EQ(revoltChecks.Of(A).front(), c.revoltStrength);
            EXPECT_FLOAT_EQ(R(A, C3).GetValue(), -50.0f);
        } else {
            EXPECT_FLOAT_EQ(R(A, C3).GetValue(), 0.0f);
        }
        // The control table is global, so the human target is taken back before the test ends.
        gCountryControl[B] = 0;
    }
}

// Four outsiders each gain one casus belli against A, with different lifetimes counted from the
// start of 1500: two years for the one who warned, six months for the guarantor, three for the
// defender of the faith, one year for the lord.
TEST_F(Wars, ThirdPartiesGainTheirCasusBelli)
{
    // C3 warned the attacker, D guarantees the target, E defends the
    // target's faith, F is the target's lord.
    R(A, C3).warned = CDate(0, 0, 1490);
    R(D, B).guaranteed = CDate(0, 0, 1495);
    CGXReligion::SetDefender(K(B)->GetReligion(), E);
    Alliance(CGXAlliance::kVassal, {F, B});
    SetUpWar(A, B);
    EXPECT_EQ(CBs(C3, A), 1);
    EXPECT_EQ(CBs(D, A), 1);
    EXPECT_EQ(CBs(E, A), 1);
    // The lord's is posted to every machine, not applied at once.
    EXPECT_EQ(CBs(F, A), 0);
    // The lord's casus belli exists only once the queue has run, so F's expiry can't be read
    // before this call.
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CBs(F, A), 1);
    // Reads the first entry of the holder's list, which is enough because each holder is expected
    // to have exactly one against A.
    const auto expiry = [](int holder) {
        return static_cast<CGXCasusBelli*>(*R(holder, A).casusBelli.Begin())->expiryDate;
    };
    EXPECT_EQ(expiry(C3), CDate(0, 0, 1502));
    EXPECT_EQ(expiry(D), CDate(0, 6, 1500));
    EXPECT_EQ(expiry(E), CDate(0, 3, 1500));
    EXPECT_EQ(expiry(F), CDate(0, 0, 1501));
    // The declaration took the lord's and the tied countries' goodwill.
    EXPECT_FLOAT_EQ(R(A, F).GetValue(), -100.0f);
}

// A target at -2 rises by one to -1, while 0 and 2 stay as they are.
TEST_F(Wars, TheTargetRalliesOnlyFromBelowZero)
{
    for (auto [before, after] : {std::pair{-2, -1}, std::pair{0, 0}, std::pair{2, 2}}) {
        gGlobal.ClearLists();
        K(B)->SetStability(before);
        SetUpWar(A, B);
        EXPECT_EQ(K(B)->GetStability(), after) << before;
        // Both directions return to peace, otherwise the next round's set-up would meet two
        // countries already at war and change nothing.
        R(A, B).atWar = R(B, A).atWar = 0;
    }
}

TEST_F(Wars, JoiningMovesTheAllianceLeaderToTheFrontAndSetsWar)
{
    CGXWar* war = SetUpWar(A, B);
    // C3 leads a military alliance with A: joining A's side, it leads it.
    Made(CGXAlliance::kMilitary, C3, {A});
    CGXWarEvent join(_CGXEVT_JOIN_WAR_, Cid(C3));
    join.GetData()->war = war->GetID();
    // This field names the alliance being joined, whichever side it is on; the other one stays
    // NOID. The next test puts the defenders' id here to join them.
    join.GetData()->attackerAlliance = war->attackers->GetID();
    join.GetData()->defenderAlliance = NOID;
    join.GetData()->declarer = C3;
    join.GetData()->target = B;
    // Leftover scores are planted in C3's own row and in its column of A's row. Joining has to
    // clear both, so that C3 enters the war with nothing counted for or against it.
    war->attackerScore.row[C3].score[B] = 40;
    war->attackerScore.row[A].score[C3] = 30;
    EXPECT_EQ(K(C3)->Update(&join), 3);
    EXPECT_EQ(*war->attackers->participants.Begin(), C3);
    EXPECT_EQ(war->attackers->participants.GetSize(), 2);
    EXPECT_TRUE(R(C3, B).atWar);
    EXPECT_TRUE(R(B, C3).atWar);
    EXPECT_EQ(war->attackerScore.row[C3].score[B], 0);
    EXPECT_EQ(war->attackerScore.row[A].score[C3], 0);
}

// The penalty for a broken truce is the one a declaration pays: 5 stability (3 to -2) and 25
// diplomatic points. With days and months counted from 0 and thirty days to a month, the two
// attacker cases fall 40 and 61 days after the war's start.
TEST_F(Wars, JoiningAttackersInTheFirstMonthKeepsTheTruceDefendersNever)
{
    struct Case {
        const char* what;
        bool defenders;
        CDate today;
        bool penalty;
    };
    const Case cases[] = {
        {"attackers, within the first month", false, CDate(10, 1, 1500), false},
        {"attackers, after two months", false, CDate(1, 2, 1500), true},
        {"defenders, at once", true, CDate(0, 0, 1500), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGlobal.ClearLists();
        // The clock goes back before SetUpWar, because the war takes its start date from the
        // current day; only afterwards does it move on to the day of joining.
        gpTimer->SetDate(CDate(0, 0, 1500));
        for (int x : {A, B, C3}) {
            for (int y : {A, B, C3})
                R(x, y).atWar = 0;
            std::fill(std::begin(K(x)->m_baseVP.values), std::end(K(x)->m_baseVP.values), 0.0f);
        }
        CGXWar* war = SetUpWar(A, B);
        gpTimer->SetDate(c.today);
        // Whoever joins the defenders fights A, whoever joins the attackers fights B, and the old
        // truce must be with that enemy to be broken.
        const int enemy = c.defenders ? A : B;
        K(C3)->m_adateTruce[enemy] = CDate(0, 0, 1498);
        K(C3)->SetStability(3);
        CGXWarEvent join(_CGXEVT_JOIN_WAR_, Cid(C3));
        join.GetData()->war = war->GetID();
        join.GetData()->attackerAlliance = (c.defenders ? war->defenders : war->attackers)->GetID();
        join.GetData()->defenderAlliance = NOID;
        join.GetData()->declarer = C3;
        join.GetData()->target = enemy;
        K(C3)->Update(&join);
        EXPECT_EQ(K(C3)->GetStability(), c.penalty ? -2 : 3);
        EXPECT_FLOAT_EQ(Vp(C3, BVP_DIP), c.penalty ? -25.0f : 0.0f);
    }
}

// A and C3 fight B and D until A and B settle. A carries on against D in the first new war and B
// against C3 in the second, while the old war keeps C3 and D.
TEST_F(Wars, SplitCarriesTheScoresCappedAt95)
{
    CGXWar* war = SetUpWar(A, B);
    // The allies go straight into the lists without a join event, so no joining step clears the
    // scores set below.
    war->attackers->participants.Append(C3);
    war->defenders->participants.Append(D);
    // The scores sit around the cap: 120 and 96 must both come out as 95, while 95 and 50 pass
    // through unchanged.
    war->attackerScore.row[A].score[D] = 120;
    war->defenderScore.row[D].score[A] = 50;
    war->defenderScore.row[B].score[C3] = 96;
    war->attackerScore.row[C3].score[B] = 95;
    CGXSplitWarEvent e(231, Cid(A));
    auto& d = *e.GetData();
    d.war = war->GetID();
    // All six new ids travel in the event, so the receiver makes up none itself, and the test
    // finds both wars by them afterwards.
    d.war1 = CGXDynamicObject::GetUniqueDynamicID();
    d.war2 = CGXDynamicObject::GetUniqueDynamicID();
    d.attackers1 = CGXDynamicObject::GetUniqueDynamicID();
    d.attackers2 = CGXDynamicObject::GetUniqueDynamicID();
    d.defenders1 = CGXDynamicObject::GetUniqueDynamicID();
    d.defenders2 = CGXDynamicObject::GetUniqueDynamicID();
    d.country1 = A;
    d.country2 = B;
    EXPECT_EQ(K(A)->Update(&e), 3);
    ASSERT_EQ(gGlobal.m_WarList.GetSize(), 3);
    auto* first = dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(d.war1));
    auto* second = dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(d.war2));
    // The cast yields null if the id is unknown or belongs to something other than a war, so this
    // must hold before either pointer is used.
    ASSERT_TRUE(first && second);
    // The old war goes on between the rest.
    EXPECT_FALSE(war->attackers->participants.Contains(A));
    EXPECT_FALSE(war->defenders->participants.Contains(B));
    EXPECT_TRUE(war->attackers->participants.Contains(C3));
    // A against D, B against C3, each in a war of its own.
    EXPECT_TRUE(first->attackers->participants.Contains(A));
    EXPECT_TRUE(first->defenders->participants.Contains(D));
    EXPECT_EQ(first->attackerScore.row[A].score[D], 95);
    EXPECT_EQ(first->defenderScore.row[D].score[A], 50);
    // B changes sides: a defender in the old war, it is the attacker in the new one. Its old
    // defender score of 96 against C3 therefore lands in the attacker table, and C3's attacker
    // score in the defender table.
    EXPECT_TRUE(second->attackers->participants.Contains(B));
    EXPECT_TRUE(second->defenders->participants.Contains(C3));
    EXPECT_EQ(second->attackerScore.row[B].score[C3], 95);
    EXPECT_EQ(second->defenderScore.row[C3].score[B], 95);
    EXPECT_EQ(first->startDate, war->startDate);
    // A and B made peace; the allies they left hold it against them.
    EXPECT_FALSE(R(A, B).atWar);
    EXPECT_EQ(K(A)->m_adateTruce[B], CDate(0, 0, 1500));
    EXPECT_EQ(CBs(C3, A), 1);
    EXPECT_EQ(CBs(D, B), 1);
    EXPECT_TRUE(R(A, D).atWar);
    EXPECT_TRUE(R(B, C3).atWar);
}

// A holds one province of B and one of C3 when peace comes. B's goes back to its owner; C3's stays
// with A because C3 is flagged as annexed by the peace.
TEST_F(Wars, WhitePeaceHandsBackProvincesAndStartsTruces)
{
    CGXWar* war = SetUpWar(A, B);
    war->defenders->participants.Append(C3);
    CProvince* held = Province(300, K(B), K(A));
    CProvince* kept = Province(301, K(C3), K(A));
    K(C3)->m_bAnnexedByPeace = 1;
    // The clock moves well past the start of the war, so the truce dates checked below can only
    // match the day of peace.
    gpTimer->SetDate(CDate(0, 5, 1502));
    CGXWhitePeaceEvent e(_CGXEVT_WHITE_PEACE_, Cid(A));
    e.GetData()->war = war->GetID();
    EXPECT_EQ(K(A)->Update(&e), 3);
    EXPECT_TRUE(gGlobal.m_WarList.IsEmpty());
    EXPECT_EQ(held->controller, K(B));
    EXPECT_EQ(kept->controller, K(A));
    EXPECT_FALSE(R(A, B).atWar);
    EXPECT_FALSE(R(C3, A).atWar);
    EXPECT_EQ(K(A)->m_adateTruce[C3], CDate(0, 5, 1502));
    EXPECT_EQ(K(C3)->m_adateTruce[A], CDate(0, 5, 1502));
    EXPECT_TRUE(K(A)->DoWeHaveTruce(B));
    EXPECT_FALSE(K(A)->AmIAtWar());
}

// The last day of peace and of war are dated by the change itself, not only
// by a frame's tick loop: a machine whose last tick of the day came before
// the declaration would date the peace a day earlier than one whose came
// after it.
TEST_F(Wars, TheFirstWarAndTheLastPeaceDateTheirDayWithoutATick)
{
    gpTimer->SetDate(CDate(0, 1, 1500));
    // Days count from 0 and a month has thirty, so day 29 of month 0 is the day before day 0 of
    // month 1.
    const CDate yesterday(29, 0, 1500);
    K(A)->m_dateLastPeace = K(B)->m_dateLastPeace = yesterday;
    CGXWar* war = SetUpWar(A, B);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(K(A)->m_dateLastPeace, CDate(0, 1, 1500));
    EXPECT_EQ(K(B)->m_dateLastPeace, CDate(0, 1, 1500));

    // A second war of a country already at war moves neither date.
    K(A)->m_dateLastPeace = yesterday;
    gpTimer->SetDate(CDate(5, 1, 1500));
    SetUpWar(A, C3);
    EXPECT_EQ(K(A)->m_dateLastPeace, yesterday);

    // Peace with one of two enemies keeps A at war; with the last, the day
    // counts as one of war.
    K(A)->m_dateLastWar = yesterday;
    // A is still fighting B at this point, so the last day of war must not move yet.
    K(A)->SetAtPeace(C3);
    EXPECT_EQ(K(A)->m_dateLastWar, yesterday);
    gpTimer->SetDate(CDate(0, 5, 1502));
    K(A)->SetAtPeace(B);
    EXPECT_FALSE(K(A)->AmIAtWar());
    EXPECT_EQ(K(A)->m_dateLastWar, CDate(0, 5, 1502));
}

// While the war list is locked, a peace only marks its war: the size stays 2 and lookups pass over
// the marked entry. Unlocking removes it and leaves 1, so a loop over the list never loses an
// entry under its feet.
TEST_F(Wars, WhitePeaceDuringTheMonthlyWalkOnlyMarksTheWar)
{
    CGXWar* war = SetUpWar(A, B);
    // An unrelated war shows that lookups skip just the marked entry and that unlocking leaves the
    // others in place.
    SetUpWar(C3, D);
    gGlobal.m_WarList.Lock();
    CGXWhitePeaceEvent e(_CGXEVT_WHITE_PEACE_, Cid(A));
    e.GetData()->war = war->GetID();
    K(A)->Update(&e);
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), 2);
    EXPECT_TRUE(gGlobal.m_WarList.Begin().IsMarked());
    // A question asked meanwhile skips the marked war.
    EXPECT_EQ(K(A)->m_pDiplomacy->GetWarWith(B), nullptr);
    EXPECT_NE(K(C3)->m_pDiplomacy->GetWarWith(D), nullptr);
    gGlobal.m_WarList.Unlock();
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), 1);
}

// The insult is shown only where the attacked country is the local player. Drawing it from the
// game's generator would advance that machine's state and not the others', so the state must be
// identical before and after.
TEST_F(Wars, AttackedPlayerReadsAnInsultWithoutMovingTheGameGenerator)
{
    MakeLocalPlayer(B);
    const auto before = GameRandom().GetState();
    SetUpWar(A, B);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_EQ(sound.Last(), 54);
    auto logged = LoggedMessages();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().type, 39);
}

// The player is told who won: beaten by the winner, or the beater of the
// first loser, on land, at sea and at a siege; and whom another country
// took a city from.
TEST_F(Wars, ThePlayerIsToldWhoWonABattleOrASiege)
{
    constexpr int kLand = 60, kSea = 61;
    Province(kLand, K(A), K(A));
    CProvince::GetProvince(kLand)->terrain = 1;
    CProvince::GetProvince(kLand)->SetName("Landholm");
    Province(kSea, nullptr, nullptr, false);
    CProvince::GetProvince(kSea)->terrain = 6;
    CProvince::GetProvince(kSea)->SetName("Saltsea");
    // Only the first loser's slot is filled, and that is the country the message names. The event
    // goes to the winner, whether or not the winner is the local player.
    auto won = [](int type, int winner, int province, int loser) {
        CGXBattleWonEvent e(type, Cid(winner), 1);
        e.GetData()->province = province;
        e.GetData()->losers[0] = loser;
        K(winner)->Update(&e);
    };
    // Cuts the newest message after its first " : ", three characters long, leaving the bare
    // sentence. A message without the separator comes back whole, and an empty log gives an empty
    // string.
    auto lastLine = [] {
        const auto logged = LoggedMessages();
        const std::string text = logged.empty() ? "" : logged.back().text;
        const size_t cut = text.find(" : ");
        return cut == std::string::npos ? text : text.substr(cut + 3);
    };
    // With B as the local player, the same event reads as "beats us" when B is the loser and as
    // "We beat" when B is the winner.
    MakeLocalPlayer(B);
    const std::string a = K(A)->GetName();
    won(_CGXEVT_PROVBATTLEWON_, A, kLand, B);
    EXPECT_EQ(lastLine(), a + " beats us in Landholm.");
    won(_CGXEVT_PROVBATTLEWON_, A, kSea, B);
    EXPECT_EQ(lastLine(), a + " beats us at sea off Saltsea.");
    won(_CGXEVT_PROVBATTLEWON_, B, kLand, A);
    EXPECT_EQ(lastLine(), "We beat " + a + " in Landholm.");
    won(_CGXEVT_PROVBATTLEWON_, B, kSea, A);
    EXPECT_EQ(lastLine(), "We beat " + a + " at sea off Saltsea.");
    won(_CGXEVT_PROVSIEGEWON_, B, kLand, A);
    EXPECT_EQ(lastLine(), "We take Landholm from " + a + ".");
    // An onlooker who knows the winner's capital and asked to be told of
    // others' sieges reads of them.
    K(A)->m_nCapital = kLand;
    CProvince::GetProvince(kLand)->discoveredBy[B] = 1;
    CMessageHandler::Row& others = CMessageHandler::_MessType[142];
    // The message table is static and shared, so the row is copied here and written back once the
    // event has been handled.
    const CMessageHandler::Row before = others;
    others.shown = 1;
    won(_CGXEVT_PROVSIEGEWON_, A, kLand, C3);
    others = before;
    EXPECT_EQ(lastLine(), a + " takes Landholm from " + K(C3)->GetName() + ".");
    CProvince::GetProvince(kLand)->discoveredBy[B] = 0;
}

// A client still builds the war but skips the host's steps. The vassal tie and the old truce are
// set up because on the host they lead to a casus belli for F and a revolt check in A, so finding
// neither here means something.
TEST_F(Wars, OnAClientTheHandlersLeaveTheGameGeneratorAndTheHostOnlyStepsAlone)
{
    BecomeClient();
    Alliance(CGXAlliance::kVassal, {F, B});
    K(A)->m_adateTruce[B] = CDate(0, 0, 1499);
    const auto before = GameRandom().GetState();
    CGXWar* war = SetUpWar(A, B);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_TRUE(revoltChecks.Of(A).empty());
    // Running the queue gives a posted casus belli its chance to arrive; F still having none shows
    // that the client posted nothing for it.
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CBs(F, A), 0);
    EXPECT_EQ(ai.n[19], 0);
}

}  // namespace
}  // namespace worldtest
