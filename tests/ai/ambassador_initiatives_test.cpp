// The ambassador's initiatives: which diplomatic plans it proposes when.
#include <gtest/gtest.h>

#include "AmbassadorFixture.h"
#include "world/Cheats.h"

namespace aitest {
namespace {

// Drives ambassadors, chiefly W's towards T, through their Consider methods and checks which plans
// are recorded in Plans(). A test sets relations, wars, alliances or country fields on the
// fixture, scripts the random draws where the outcome hangs on one, makes the call and reads the
// count for that kind of plan. Counts run on through a test, so an expected value that stays the
// same means the latest call proposed nothing. Steps cannot be reordered freely, because later
// ones build on the fields, alliances and counts left by earlier ones.
class AmbassadorInitiatives : public AmbassadorFixture {
protected:
    int Made(AIInitiative kind) { return Plans().made[kind]; }
};

TEST_F(AmbassadorInitiatives, BeforeAnyDiplomatEveryTimedInitiativePassesItsTimeTest)
{
    CAIAmbassador& a = Amb();
    CGXAlliance* theirs = Alliance(CGXAlliance::kMilitary, {T, 12});
    (void)theirs;
    a.ConsiderCreateNewAlliance();
    a.ConsiderInviteToAlliance();
    a.ConsiderAskToJoinAlliance();
    a.ConsiderOfferVassalization();
    a.ConsiderOfferAnnexation();
    a.ConsiderCancelRoyalMarriage();
    for (AIInitiative kind : {AI_INITIATIVE_OFFER_ALLIANCE, AI_INITIATIVE_INVITE_TO_ALLIANCE,
                              AI_INITIATIVE_ASK_TO_JOIN_ALLIANCE, AI_INITIATIVE_OFFER_VASSALIZATION,
                              AI_INITIATIVE_OFFER_ANNEXATION, AI_INITIATIVE_CANCEL_ROYAL_MARRIAGE}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Made(kind), 1);
    }
    EXPECT_EQ(Plans().lastCountry, T);
    // The ambassador's own counter has to agree with the counts per kind: six calls, one proposal
    // each.
    EXPECT_EQ(a.GetProposedCount(), 6);
    // A contact this month holds them all back for the year.
    a.SetLastContact(CDate(0, 0, 1500));
    a.ConsiderCreateNewAlliance();
    a.ConsiderOfferAnnexation();
    EXPECT_EQ(a.GetProposedCount(), 6);
    // Six members are too many to ask to join; a rich country is not annexed.
    a.SetLastContact(CDate());
    // T and 12 are in already, so adding 13 to 16 makes six. The contact date was cleared first,
    // so the waiting time cannot be what stops the next call.
    for (int k = 13; k < 17; ++k)
        theirs->participants.Append(k);
    a.ConsiderAskToJoinAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_ASK_TO_JOIN_ALLIANCE), 1);
    t->m_nCityIncome = 251;
    a.ConsiderOfferAnnexation();
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ANNEXATION), 1);
    // An empty slot: nothing.
    Amb(20).ConsiderCreateNewAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ALLIANCE), 1);
}

TEST_F(AmbassadorInitiatives, RoyalMarriagesAreOfferedByTheirCountAndNeverBySlots22And46)
{
    CAIAmbassador& a = Amb();
    // T in two marriages, we in one: 50 - 30 - 5 = 15.
    Alliance(CGXAlliance::kDynastic, {T, 12});
    Alliance(CGXAlliance::kDynastic, {T, 13});
    Alliance(CGXAlliance::kDynastic, {W, 14});
    // A scripted pair is the range of the draw, then its result. The draw must be below the
    // chance, so 15 against 15 fails and 14 is the highest that makes an offer.
    ScriptRolls({{100, 15}});
    a.ConsiderOfferRoyalMarriage();
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ROYAL_MARRIAGE), 0);
    ScriptRolls({{100, 14}});
    a.ConsiderOfferRoyalMarriage();
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ROYAL_MARRIAGE), 1);
    // Already married to T: no second offer.
    Alliance(CGXAlliance::kDynastic, {W, T});
    ScriptRolls({{100, 0}});
    a.ConsiderOfferRoyalMarriage();
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ROYAL_MARRIAGE), 1);
    // Without marriages the sum above starts from its full 50 in 100. Twenty unscripted tries for
    // each slot would then almost surely give an offer if these slots were not excluded.
    gGlobal.ClearLists();
    for (int slot : {22, 46}) {
        SCOPED_TRACE(slot);
        CGXAI* c = Computer(slot);
        for (int i = 0; i < 20; ++i)
            KingOf(c).GetAmbassador(T)->ConsiderOfferRoyalMarriage();
    }
    EXPECT_EQ(Made(AI_INITIATIVE_OFFER_ROYAL_MARRIAGE), 1);
}

TEST_F(AmbassadorInitiatives, AtWarTradeIsRefusedButForTheDraw999)
{
    CAIAmbassador& a = Amb();
    Rel(W, T).atWar = 1;
    ScriptRolls({{1000, 999}});
    a.ConsiderRefuseTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_REFUSE_TRADE), 0);
    // The limit in war is 999 and the comparison is strict, so 998 is the highest draw that still
    // refuses trade.
    ScriptRolls({{1000, 998}});
    a.ConsiderRefuseTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_REFUSE_TRADE), 1);
    // Any bad-boy value: even 999 is below 999 + 25.
    t->m_fBadBoy = 1.0f;
    ScriptRolls({{1000, 999}});
    a.ConsiderRefuseTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_REFUSE_TRADE), 2);
    // We refuse more than three countries already: nothing.
    w->m_nRefusingTrade = 4;
    a.ConsiderRefuseTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_REFUSE_TRADE), 2);
    // At peace a small trader is never worth refusing.
    w->m_nRefusingTrade = 0;
    Rel(W, T).atWar = 0;
    // A value of 40 is far above the 1 that tipped the draw in war, yet at peace it does not bring
    // about a refusal.
    t->m_fBadBoy = 40.0f;
    a.ConsiderRefuseTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_REFUSE_TRADE), 2);
}

TEST_F(AmbassadorInitiatives, TradeIsAllowedByMonopolyAndRelation)
{
    CAIAmbassador& a = Amb();
    Prefs(w).monopoly = 40;
    t->isAI = 1;
    // At 200 the relation test passes for draws below (200 + 100) / 4 = 75. The scripted 0 of 100
    // gets through and leaves the decision to the second draw, out of 1000.
    SetRel(W, T, 200.0f);
    // The relation test passes: (100 - 40) x 2 = 120 of 1000.
    ScriptRolls({{100, 0}, {1000, 119}});
    a.ConsiderAllowTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_ALLOW_TRADE), 1);
    ScriptRolls({{100, 0}, {1000, 120}});
    a.ConsiderAllowTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_ALLOW_TRADE), 1);
    // A human country: halved to 60.
    t->isAI = 0;
    ScriptRolls({{100, 0}, {1000, 60}});
    a.ConsiderAllowTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_ALLOW_TRADE), 1);
    ScriptRolls({{100, 0}, {1000, 59}});
    a.ConsiderAllowTrade();
    EXPECT_EQ(Made(AI_INITIATIVE_ALLOW_TRADE), 2);
}

TEST_F(AmbassadorInitiatives, AComputerAllyIsLeftOnlyOnceTheRelationIsAtMinus150)
{
    CAIAmbassador& a = Amb();
    t->isAI = 1;
    // Asserted because the human case below depends on it: a draw of 4 lies above this skill and
    // we stay, a draw of 2 lies below it and we leave.
    ASSERT_EQ(t->GetDIP(), 3);  // no ruler
    SetRel(W, T, -149.0f);
    a.ConsiderLeaveAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_LEAVE_ALLIANCE), 0);
    SetRel(W, T, -150.0f);
    ScriptRolls({{10, 3}});
    a.ConsiderLeaveAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_LEAVE_ALLIANCE), 1);
    // A human ally: its ruler's skill against a draw, whatever the relation.
    t->isAI = 0;
    SetRel(W, T, 200.0f);
    ScriptRolls({{10, 4}});
    a.ConsiderLeaveAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_LEAVE_ALLIANCE), 1);
    ScriptRolls({{10, 2}});
    a.ConsiderLeaveAlliance();
    EXPECT_EQ(Made(AI_INITIATIVE_LEAVE_ALLIANCE), 2);
}

TEST_F(AmbassadorInitiatives, WarIsDeclaredWithItsReasonUnlessAtWarOrForbidden)
{
    CAIAmbassador& a = Amb();
    a.DeclareWar(AI_REASON_COMBAT);
    EXPECT_EQ(Made(AI_INITIATIVE_DECLARE_WAR), 1);
    EXPECT_EQ(Plans().lastReason, AI_REASON_COMBAT);
    EXPECT_EQ(a.GetLastProposed(), AI_INITIATIVE_DECLARE_WAR);
    // The flag is static and outlives the fixture, so its old value is put back for other tests.
    // Restoring it before the next call also leaves the war with T as the only thing that can stop
    // that one.
    const int32_t before = CGXCheats::_isNoWar;
    CGXCheats::_isNoWar = 1;
    a.DeclareWar(AI_REASON_ENEMY);
    CGXCheats::_isNoWar = before;
    Rel(W, T).atWar = 1;
    a.DeclareWar(AI_REASON_ENEMY);
    EXPECT_EQ(Made(AI_INITIATIVE_DECLARE_WAR), 1);
    // Requests of the country and economic aid change nothing.
    a.ConsiderSendEconomicAid();
    a.NotifyAskDeclareWar(12);
    a.NotifyAskForLoan();
    // Only the first declaration counts; the aid and the two requests leave the total at 1.
    EXPECT_EQ(a.GetProposedCount(), 1);
}

TEST_F(AmbassadorInitiatives, DiscoveriesAreExchangedWithFriendsOnceAYearAllowsIt)
{
    CAIAmbassador& a = Amb();
    SetRel(W, T, 99.0f);
    a.ConsiderExchangeDiscoveries();
    EXPECT_EQ(Made(AI_INITIATIVE_EXCHANGE_DISCOVERIES), 0);
    SetRel(W, T, 100.0f);
    // The game stands at the start of 1500, as the 20 years counted from 1480 in the next test
    // show. A date equal to today still blocks the exchange; one a year back lets it through.
    w->m_adateAllowedToSend[T] = CDate(0, 0, 1500);
    a.ConsiderExchangeDiscoveries();
    EXPECT_EQ(Made(AI_INITIATIVE_EXCHANGE_DISCOVERIES), 0);
    w->m_adateAllowedToSend[T] = CDate(0, 0, 1499);
    a.ConsiderExchangeDiscoveries();
    EXPECT_EQ(Made(AI_INITIATIVE_EXCHANGE_DISCOVERIES), 1);
}

TEST_F(AmbassadorInitiatives, AVassalIsLetGoWhenHatedLongEnoughAfterPeaceAndNotTooStrong)
{
    CAIAmbassador& a = Amb();
    // Both skills are pinned first, because the waiting time of 3 x 3 + 10 = 19 years and the
    // draws out of 10 are worked out from a skill of 3.
    ASSERT_EQ(t->GetDIP(), 3);  // no rulers
    ASSERT_EQ(w->GetDIP(), 3);
    w->m_adateTruce[T] = CDate(0, 0, 1480);  // 20 years, not fewer than 3 x 3 + 10
    SetRel(W, T, -200.0f);                   // k = 80
    ScriptRolls({{100, 80}, {10, 3}, {10, 3}});
    a.ConsiderCancelVassalization();
    EXPECT_EQ(Made(AI_INITIATIVE_CANCEL_VASSALIZATION), 1);
    // Here the limit itself still passes: 80 let the vassal go, and 81 is the first draw that does
    // not.
    ScriptRolls({{100, 81}});
    a.ConsiderCancelVassalization();
    EXPECT_EQ(Made(AI_INITIATIVE_CANCEL_VASSALIZATION), 1);
    // Their ruler's skill stops it on a low draw.
    ScriptRolls({{100, 0}, {10, 2}});
    a.ConsiderCancelVassalization();
    EXPECT_EQ(Made(AI_INITIATIVE_CANCEL_VASSALIZATION), 1);
    // Peace too recent.
    w->m_adateTruce[T] = CDate(0, 0, 1482);
    // Only 18 years have passed since 1482, one short of the 19 needed, although the first two
    // draws would let the vassal go.
    ScriptRolls({{100, 0}, {10, 3}, {10, 0}});
    a.ConsiderCancelVassalization();
    EXPECT_EQ(Made(AI_INITIATIVE_CANCEL_VASSALIZATION), 1);
    // A strong neighbour is kept.
    w->m_adateTruce[T] = CDate(0, 0, 1480);
    // The truce is back at 20 years, so the date no longer explains a refusal.
    Neighbours(w, t);
    t->m_fMaxManpower = 100.0f;
    w->m_fManpower = 10.0f;
    ScriptRolls({{100, 0}, {10, 3}, {10, 0}});
    a.ConsiderCancelVassalization();
    EXPECT_EQ(Made(AI_INITIATIVE_CANCEL_VASSALIZATION), 1);
}

}  // namespace
}  // namespace aitest
