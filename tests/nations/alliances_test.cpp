// Alliances created, offered, joined, left, banned from and dissolved, and
// calls to arms, as every machine applies the outcomes.
#include <gtest/gtest.h>

#include "LeaveRequestLog.h"
#include "WarFixture.h"
#include "foundation/Random.h"
#include "world/Religion.h"
#include "world/War.h"

namespace worldtest {
namespace {

// Sends alliance and war events to countries and checks the state they leave behind: participants,
// offer counts, relations, casus belli, stability, victory points, and the messages and
// notifications raised. A test first builds its alliance with Create, which leaves the founder
// alone in it, or with Made, which also brings in the listed members, and then sends the event
// under test. Joining moves relations and points by itself, so tests that measure a later cost put
// those values back to zero in between.
class Alliances : public WarFixture {
protected:
    // Collects the requests to leave an alliance, by the country that asks; the vassal test reads
    // them to see which ties are given up.
    nationstest::LeaveRequestLog leaves;
};

// The term depends on the type and is added to the year alone: from 1510 a marriage runs 25 years
// to 1535, a military alliance 10 to 1520 and a vassalage 350 to 1860.
TEST_F(Alliances, ExpiryByType)
{
    const CDate created(4, 3, 1510);
    struct Case {
        int type;
        CDate expiry;
    } cases[] = {
        {CGXAlliance::kDynastic, CDate(4, 3, 1535)},
        {CGXAlliance::kVassal, CDate(4, 3, 1860)},
        {CGXAlliance::kMilitary, CDate(4, 3, 1520)},
    };
    for (const Case& c : cases) {
        CGXAlliance* a = Create(c.type, A, created);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->expiryDate, c.expiry) << c.type;
        // The count starts at 1, not 0, before anyone has been invited.
        EXPECT_EQ(a->pendingOffers, 1);
        EXPECT_EQ(*a->participants.Begin(), A);
        EXPECT_TRUE(gGlobal.m_AllianceList.Contains(a));
    }
}

// A war side is not an alliance that this event can create, and an id already in the list is
// refused even when another country handles the event, so the second attempt leaves the single
// alliance of A.
TEST_F(Alliances, UnknownTypeOrTakenIdCreatesNothing)
{
    CGXCreateAllianceEvent e(_CGXEVT_CREATE_ALLIANCE_, Cid(A));
    e.GetData()->alliance = CGXDynamicObject::GetUniqueDynamicID();
    e.GetData()->kind = CGXAlliance::kWar;
    K(A)->Update(&e);
    EXPECT_TRUE(gGlobal.m_AllianceList.IsEmpty());
    CGXAlliance* a = Create(CGXAlliance::kMilitary, A);
    e.GetData()->alliance = a->GetID();
    e.GetData()->kind = CGXAlliance::kMilitary;
    K(B)->Update(&e);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1);
}

TEST_F(Alliances, PendingCountsFollowOffersAndAnswers)
{
    CGXAlliance* a = Create(CGXAlliance::kMilitary, A);
    SendAlliance(_CGXEVT_ALLIANCE_ADD_OFFER_, B, a->GetID(), A);
    SendAlliance(_CGXEVT_ALLIANCE_ADD_OFFER_, C3, a->GetID(), A);
    EXPECT_EQ(a->pendingOffers, 3);
    // B answers four times though it was invited once: answers are not matched to offers, so 3 - 4
    // gives -1.
    for (int i = 0; i < 4; ++i)
        SendAlliance(_CGXEVT_ALLIANCE_SUB_OFFER_, B, a->GetID(), A);
    EXPECT_EQ(a->pendingOffers, -1);  // no bound
}

// The flag sits on the relation from the country that makes the offer to the one that receives it.
// An invitation clears R(A, B) when it reaches B, an application clears R(C3, A) when it reaches
// A.
TEST_F(Alliances, TheOfferFlagClearsWhenTheOfferArrives)
{
    CGXAlliance* a = Create(CGXAlliance::kMilitary, A);
    R(A, B).offeringAlliance = 1;
    SendAlliance(_CGXEVT_EXEC_INVITE_ALLIANCE_, B, a->GetID(), A);
    EXPECT_EQ(R(A, B).offeringAlliance, 0);
    R(C3, A).offeringAlliance = 1;
    SendAlliance(_CGXEVT_EXEC_ASKJOIN_ALLIANCE_, A, a->GetID(), C3);
    EXPECT_EQ(R(C3, A).offeringAlliance, 0);
}

TEST_F(Alliances, TheLeadersPlayerSeesMessage54ForTheFirstMemberAnd57After)
{
    MakeLocalPlayer(A);
    CGXAlliance* a = Create(CGXAlliance::kMilitary, A);
    SendAlliance(_CGXEVT_EXEC_JOIN_ALLIANCE_, A, a->GetID(), B);
    SendAlliance(_CGXEVT_EXEC_JOIN_ALLIANCE_, A, a->GetID(), C3);
    auto logged = LoggedMessages();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, 54);
    EXPECT_EQ(logged[1].type, 57);
    EXPECT_EQ(sound.Last(), 51);
    EXPECT_TRUE(R(A, B).militaryAlliance);
    // A newcomer is tied to the members already there, not just to the leader.
    EXPECT_TRUE(R(C3, B).militaryAlliance);
    EXPECT_FLOAT_EQ(R(A, B).GetValue(), 20.0f);
    // Two joins at 5 points each.
    EXPECT_FLOAT_EQ(Vp(A, BVP_DIP), 10.0f);
    EXPECT_EQ(ai.n[29], 2);
}

TEST_F(Alliances, AVassalGivesUpItsOtherTies)
{
    // B is married to A (the lord-to-be) and to C3, allied with D, and
    // defends its faith; A is married to C3 too.
    CGXAlliance* toLord = Made(CGXAlliance::kDynastic, A, {B});
    CGXAlliance* toBoth = Made(CGXAlliance::kDynastic, C3, {B});
    CGXAlliance* toThird = Made(CGXAlliance::kDynastic, E, {B});
    Made(CGXAlliance::kDynastic, A, {C3});
    CGXAlliance* withD = Made(CGXAlliance::kMilitary, D, {B});
    CGXAlliance* withLord = Made(CGXAlliance::kMilitary, A, {B});
    CGXReligion::SetDefender(K(B)->GetReligion(), B);
    ASSERT_TRUE(K(B)->AreWeDefender());
    // The id is copied now because the vassalage destroys this marriage, after which toLord must
    // not be followed; the lookup by id shows that it is gone.
    const CGXID gone = toLord->GetID();

    CGXAlliance* vassal = Made(CGXAlliance::kVassal, A, {B});
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(gone), nullptr);
    EXPECT_EQ(CGXReligion::GetDefender(K(B)->GetReligion()), 0);
    // Asked to leave: the alliance without the lord, and the marriage with
    // E, to whom the lord is not tied; the marriage with C3 stays.
    const std::vector<CGXID> left = leaves.Of(B);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), withD->GetID()), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), toThird->GetID()), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), toBoth->GetID()), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), withLord->GetID()), 0);
    // The marriage with the lord ends directly and not through a request, so it is missing here
    // too.
    EXPECT_EQ(leaves.All().size(), 2u) << "only the vassal asks";
    for (const auto& r : leaves.All())
        EXPECT_EQ(r.flag, 0) << "without dishonour";
    EXPECT_TRUE(K(A)->IsOurVassal(B));
    // 20 for the vassal, 2 for each of A's two marriages and 5 for its military alliance with B
    // make 29.
    EXPECT_FLOAT_EQ(Vp(A, BVP_DIP), 20.0f + 2.0f * 2 + 5.0f);
    EXPECT_EQ(vassal->pendingOffers, 1);
    EXPECT_EQ(ai.n[33], 1);
}

// The costs fall between the leaver and the first participant still in the list, here A. Breaking
// away as a vassal takes stability from 3 to 0, the other two types from 3 to 2.
TEST_F(Alliances, LeavingConcernsTheFirstRemainingParticipant)
{
    struct Case {
        const char* what;
        int type;
        float relation;  // the leaver's relation with the one left first
        int stability;   // the leaver's, from 3
        int notification;
    } cases[] = {
        {"vassal breaks away", CGXAlliance::kVassal, -150, 0, 34},
        {"member leaves", CGXAlliance::kMilitary, -100, 2, 30},
        {"partner leaves", CGXAlliance::kDynastic, -45, 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGlobal.ClearLists();
        for (int x : {A, B, C3, D}) {
            for (int y : {A, B, C3, D}) {
                R(x, y).value = 0.0f;
                // A casus belli earned in the vassal row would otherwise still be counted in the
                // military row, which expects exactly one.
                R(x, y).casusBelli.DestroyAll();
            }
            std::fill(std::begin(K(x)->m_baseVP.values), std::end(K(x)->m_baseVP.values), 0.0f);
        }
        K(B)->SetStability(3);
        ai.Reset();
        CGXAlliance* a = Made(c.type, A, {B});
        // Joining has already moved these relations, so they are cleared again to leave the cost
        // of leaving alone in the result.
        for (int x : {A, B})
            for (int y : {A, B})
                R(x, y).value = 0.0f;
        SendAlliance(_CGXEVT_EXEC_LEAVE_ALLIANCE_, B, a->GetID(), B);
        // The alliance stays alive with A as its only participant, so it can still be read through
        // the pointer.
        EXPECT_FALSE(a->participants.Contains(B));
        EXPECT_FLOAT_EQ(R(B, A).GetValue(), c.relation);
        EXPECT_FLOAT_EQ(R(A, B).GetValue(), c.relation);
        EXPECT_FLOAT_EQ(R(B, B).GetValue(), 0.0f);  // never the leaver itself
        EXPECT_EQ(K(B)->GetStability(), c.stability);
        // Points were zeroed before the alliance was made, so this is B's balance over joining and
        // leaving together.
        EXPECT_FLOAT_EQ(Vp(B, BVP_DIP), -5.0f);
        EXPECT_EQ(ai.n[c.notification], 1);
        if (c.type != CGXAlliance::kMilitary)
            EXPECT_EQ(ai.second[c.notification], A);
        // The lord and the remaining members may strike back for a year.
        EXPECT_EQ(CBs(A, B), c.type == CGXAlliance::kDynastic ? 0 : 1);
    }
}

// The second event finds B no longer among the participants and changes nothing: stability drops
// from 3 to 2 once, and C3 holds one casus belli, not two.
TEST_F(Alliances, ARepeatedLeaveCostsNothingMore)
{
    CGXAlliance* a = Made(CGXAlliance::kMilitary, A, {B, C3});
    K(B)->SetStability(3);
    SendAlliance(_CGXEVT_EXEC_LEAVE_ALLIANCE_, B, a->GetID(), B);
    const float relation = R(B, A).GetValue();
    SendAlliance(_CGXEVT_EXEC_LEAVE_ALLIANCE_, B, a->GetID(), B);
    EXPECT_EQ(K(B)->GetStability(), 2);
    EXPECT_FLOAT_EQ(R(B, A).GetValue(), relation);
    EXPECT_EQ(CBs(C3, B), 1);
}

// With no participant left there is no one to take offence: the founder must not lower its
// relation with itself or raise a notification.
TEST_F(Alliances, TheLastToLeaveConcernsNobody)
{
    CGXAlliance* a = Create(CGXAlliance::kDynastic, A);
    SendAlliance(_CGXEVT_EXEC_LEAVE_ALLIANCE_, A, a->GetID(), A);
    EXPECT_TRUE(a->participants.IsEmpty());
    EXPECT_FLOAT_EQ(R(A, A).GetValue(), 0.0f);
    EXPECT_EQ(ai.n[32], 0);
    EXPECT_EQ(K(A)->GetStability(), 0);
}

// C3 and D are both outside the vassalage, so religion alone decides: C3 loses 50 towards B, while
// D, given another faith than the lord's, is unmoved.
TEST_F(Alliances, ABreakawayVassalLosesTheLordsCoreligionists)
{
    K(D)->m_religion.religion = GXRELIGION_SUNNI;  // differs from the lord's
    CGXAlliance* a = Made(CGXAlliance::kVassal, A, {B});
    R(B, C3).value = R(C3, B).value = 0.0f;
    R(B, D).value = R(D, B).value = 0.0f;
    SendAlliance(_CGXEVT_EXEC_LEAVE_ALLIANCE_, B, a->GetID(), B);
    EXPECT_FLOAT_EQ(R(B, C3).GetValue(), -50.0f);
    EXPECT_FLOAT_EQ(R(B, D).GetValue(), 0.0f);
}

TEST_F(Alliances, ABanCostsBothSidesAndUsesUpTheBanishersCasusBelli)
{
    MakeLocalPlayer(F);
    CGXAlliance* a = Made(CGXAlliance::kMilitary, A, {B, C3});
    for (int x : {A, B, C3})
        for (int y : {A, B, C3})
            R(x, y).value = 0.0f;
    // Given to A beforehand so that the ban has one to use up; the count of A against B falls from
    // 1 to 0.
    R(A, B).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 0, 1501)));
    // Taken after the alliance is made, so messages from the joining do not count.
    const size_t before = LoggedMessages().size();
    SendAlliance(_CGXEVT_EXEC_BANNED_FROM_ALLIANCE_, B, a->GetID(), A);
    EXPECT_FALSE(a->participants.Contains(B));
    EXPECT_FLOAT_EQ(R(B, A).GetValue(), -50.0f);
    // The banisher also pays 10 with the member who stays.
    EXPECT_FLOAT_EQ(R(A, C3).GetValue(), -10.0f);
    EXPECT_EQ(CBs(A, B), 0);
    EXPECT_FALSE(R(A, B).militaryAlliance);
    // An onlooker who does not know the leader's capital sees nothing.
    EXPECT_EQ(LoggedMessages().size(), before);

    // Once F has discovered the province that holds A's capital, the next ban does reach its log.
    K(A)->m_nCapital = 400;
    Province(400, K(A), K(A))->discoveredBy[F] = 1;
    SendAlliance(_CGXEVT_EXEC_BANNED_FROM_ALLIANCE_, C3, a->GetID(), A);
    // At most one participant: nothing but the refresh.
    EXPECT_EQ(LoggedMessages().size(), before + 1);
    EXPECT_EQ(LoggedMessages().back().type, 77);
    // B and C3 are out by now, so A is the sole participant and a ban cannot remove it.
    SendAlliance(_CGXEVT_EXEC_BANNED_FROM_ALLIANCE_, A, a->GetID(), A);
    EXPECT_TRUE(a->participants.Contains(A));
}

TEST_F(Alliances, DissolvingRecomputesTheTiesAtOnce)
{
    CGXAlliance* a = Made(CGXAlliance::kDynastic, A, {B});
    ASSERT_TRUE(R(A, B).dynastic);
    SendAlliance(_CGXEVT_EXEC_DESTROY_ALLIANCE_, A, a->GetID(), A);
    EXPECT_TRUE(gGlobal.m_AllianceList.IsEmpty());
    EXPECT_FALSE(R(A, B).dynastic);
}

// While the list is locked an entry is marked instead of removed, so a walk in progress keeps its
// place. The ties are recomputed at once and pass over the marked alliance, and the unlock drops
// it, taking the size from 2 to 1.
TEST_F(Alliances, DissolvingDuringAWalkOnlyMarks)
{
    CGXAlliance* a = Made(CGXAlliance::kDynastic, A, {B});
    Made(CGXAlliance::kMilitary, C3, {D});
    gGlobal.m_AllianceList.Lock();
    SendAlliance(_CGXEVT_EXEC_DESTROY_ALLIANCE_, A, a->GetID(), A);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 2);
    EXPECT_TRUE(gGlobal.m_AllianceList.Begin().IsMarked());
    EXPECT_FALSE(R(A, B).dynastic);
    EXPECT_TRUE(R(C3, D).militaryAlliance);
    gGlobal.m_AllianceList.Unlock();
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 1);
}

TEST_F(Alliances, DeclinedOffersCostTheInviterByType)
{
    MakeLocalPlayer(A);
    struct Case {
        int type;
        float relation;
        int message;
    } cases[] = {{CGXAlliance::kVassal, -30, 64}, {CGXAlliance::kDynastic, -5, 52}, {CGXAlliance::kMilitary, -10, 55}};
    for (const Case& c : cases) {
        // Costs add up on the same pair, so without this the marriage row would start from -30 and
        // not from 0.
        R(A, B).value = R(B, A).value = 0.0f;
        CGXAlliance* a = Create(c.type, A);
        // The event goes to the inviter A and names B as the one who declined, so A's player gets
        // the message and the sound.
        SendAlliance(_CGXEVT_EXEC_DECLINE_ALLIANCE_OFFER_, A, a->GetID(), B);
        EXPECT_FLOAT_EQ(R(A, B).GetValue(), c.relation) << c.type;
        EXPECT_EQ(LoggedMessages().back().type, c.message);
        EXPECT_EQ(sound.Last(), 50);
    }
    // A declined application costs nothing.
    CGXAlliance* a = Create(CGXAlliance::kMilitary, C3);
    R(A, C3).value = R(C3, A).value = 0.0f;
    SendAlliance(_CGXEVT_EXEC_DECLINE_ALLIANCE_JOIN_, A, a->GetID(), C3);
    EXPECT_FLOAT_EQ(R(A, C3).GetValue(), 0.0f);
    EXPECT_EQ(LoggedMessages().back().type, 55);
}

// Each test starts with C3 and D as A's military allies and A at war with B, so a call from A
// points to the attackers' side with B as the enemy.
class CallsToArms : public WarFixture {
protected:
    void SetUp() override
    {
        allies = Made(CGXAlliance::kMilitary, A, {C3, D});
        war = SetUpWar(A, B);
        ASSERT_NE(war, nullptr);
    }
    CGXAlliance* allies = nullptr;
    CGXWar* war = nullptr;
};

TEST_F(CallsToArms, AnAnswerJoinsTheCallersSideAtOnce)
{
    SendHonour(_CGXEVT_REQUEST_HONOR_ALLIANCE_, C3, allies, war, war->attackers, B, A);
    // Requests are not checked for duplicates, and an answer takes out one entry only: 2 becomes
    // 1.
    SendHonour(_CGXEVT_REQUEST_HONOR_ALLIANCE_, C3, allies, war, war->attackers, B, A);
    EXPECT_EQ(allies->honorers.GetSize(), 2);  // called twice, listed twice
    // Set by hand on the relation from the called member to the enemy; the answer has to clear it,
    // whether the call is honoured or refused.
    R(C3, B).declaringWar = 1;
    SendHonour(_CGXEVT_EXEC_HONOR_ALLIANCE_, C3, allies, war, war->attackers, B, A);
    EXPECT_EQ(allies->honorers.GetSize(), 1);
    EXPECT_EQ(R(C3, B).declaringWar, 0);
    EXPECT_TRUE(war->attackers->participants.Contains(C3));
    EXPECT_TRUE(R(C3, B).atWar);
    EXPECT_TRUE(R(B, C3).atWar);
}

// Refusing also means leaving: D drops out of the alliance and of the list of those called, loses
// one stability from 2 to 1, and gives the caller A a casus belli, without ever entering the war
// side.
TEST_F(CallsToArms, ARefusalCostsAndClearsTheDeclaringMark)
{
    MakeLocalPlayer(D);
    SendHonour(_CGXEVT_REQUEST_HONOR_ALLIANCE_, D, allies, war, war->attackers, B, A);
    R(D, B).declaringWar = 1;
    K(D)->SetStability(2);
    SendHonour(_CGXEVT_EXEC_DISHONOR_ALLIANCE_, D, allies, war, war->attackers, B, A);
    EXPECT_EQ(R(D, B).declaringWar, 0);
    EXPECT_EQ(CBs(A, D), 1);
    EXPECT_EQ(K(D)->GetStability(), 1);
    EXPECT_FALSE(allies->participants.Contains(D));
    EXPECT_TRUE(allies->honorers.IsEmpty());
    EXPECT_FALSE(war->attackers->participants.Contains(D));
    EXPECT_FALSE(R(A, D).militaryAlliance);
    EXPECT_EQ(sound.Last(), 52);
    EXPECT_EQ(LoggedMessages().back().type, 86);
}

}  // namespace
}  // namespace worldtest
