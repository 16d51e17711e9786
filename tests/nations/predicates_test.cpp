// The rule predicates: the diplomat rule, war and alliances, vassals and
// annexation, conversions, the bank loan and the prices, each group as one
// table of cases around a country that may otherwise act.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "nations/Country.h"
#include "world/ScenarioInfo.h"
#include "session/Settings.h"
#include "world/Ledger.h"
#include "world/Loans.h"
#include "world/Province.h"

namespace worldtest {
namespace {

// Puts three countries in a state where the diplomat rule lets S act, then changes one fact at a
// time and compares a predicate's answer with the expected one. The fixture builds that state once
// per test, so a loop that runs many rows in one test has to put back what its rows touch before
// it calls the next setUp. Rows work on live shared objects: the relation records, the global war
// and alliance lists, the settings and DBCountries. The predicates answer with an int, hence the
// comparison with 0 before it meets a bool.
constexpr int S = 5, T = 6, U = 7;
// Three different provinces, so hiding or conquering T's capital leaves the other two as they
// were.
constexpr int kCapitalT = 100, kCapitalU = 110, kCapitalS = 120;

// The members are public because the setUp and ask lambdas get a Predicates& and change countries
// and relations through it from outside the class.
class Predicates : public DiplomacyFixture {
public:
    // S gets one diplomat and a large treasury, so neither decides a row unless the row lowers it.
    // T and U get no such gift here: VassalsAndAnnexation gives T a diplomat before asking T about
    // its lord.
    Predicates()
    {
        s = Country(S);
        t = Country(T);
        u = Country(U);
        s->m_fDiplomats = 1.0f;
        s->m_fTreasury = 100000.0f;
        Capital(t, kCapitalT);
        Capital(u, kCapitalU);
        Capital(s, kCapitalS);
    }
    // Registers the province for c, makes it the capital and marks it discovered by all three
    // countries. The discovery is needed because CanWeSendDiplomats refuses when the sender does
    // not know the target's capital.
    void Capital(CGXCountry* c, int province)
    {
        Province(province, c, c);
        c->m_nCapital = province;
        for (int k : {S, T, U})
            CProvince::GetProvince(province)->discoveredBy[k] = 1;
    }
    // Read from the timer on every call, so dates built from it do not depend on the fixture's
    // start date.
    static CDate Today() { return gpTimer->GetDate(); }
    CSettings* Settings() { return settings; }
    // Both records between a and b as fresh ones.
    void Clear(int a, int b)
    {
        // A relation is kept once per direction, Rel(a, b) being a's record on b. Rows write to
        // either side, such as refuseTrade on Rel(T, S), so cleaning one side would let a change
        // leak into the next row.
        for (CGXDipRelation* r : {&Rel(a, b), &Rel(b, a)}) {
            r->Reset();
            r->ClearFlags();
            // Written out after Reset and ClearFlags, so these four start at 0 whatever the two
            // calls cover.
            r->atWar = r->declaringWar = r->offeringAlliance = r->permanentCB = 0;
            // An empty date counts as no warning and no guarantee: the plain "warn" row runs after
            // this and expects a yes.
            r->warned = r->guaranteed = CDate();
        }
    }

    CGXCountry *s = nullptr, *t = nullptr, *u = nullptr;
};

// One row of a table. setUp changes the base state, expected is the answer afterwards, and the
// name is added to the failure text, because all rows share one EXPECT_EQ line.
struct Case {
    const char* name;
    std::function<void(Predicates&)> setUp;
    bool expected;
};

// ------------------------------------------------------------ diplomat rule

TEST_F(Predicates, TheDiplomatRule)
{
    // The first rows bracket the threshold: 0.99 of a diplomat passes and 0.5 fails, so a whole
    // one is not needed.
    const Case cases[] = {
        {"a diplomat at hand", [](Predicates&) {}, true},
        {"0.99 diplomats", [](Predicates& f) { f.s->m_fDiplomats = 0.99f; }, true},
        {"half a diplomat", [](Predicates& f) { f.s->m_fDiplomats = 0.5f; }, false},
        {"half a diplomat and the waiver",
         [](Predicates& f) {
             // The same 0.5 that is refused in the row above, so the yes comes from the waiver
             // flag alone.
             f.s->m_fDiplomats = 0.5f;
             f.s->m_bEnvoyWaiver = 1;
         },
         true},
        {"on the next-envoy date", [](Predicates& f) { f.s->m_adateAllowedToSend[T] = f.Today(); },
         true},
        {"a day before it",
         [](Predicates& f) {
             // The date is inclusive. Today passes in the row above, and today plus one day is
             // still too early.
             CDate d = f.Today();
             d.AddDays(1);
             f.s->m_adateAllowedToSend[T] = d;
         },
         false},
        {"the capital unknown", [](Predicates&) { CProvince::GetProvince(kCapitalT)->discoveredBy[S] = 0; },
         false},
        {"no capital at all", [](Predicates& f) { f.t->m_nCapital = -1; }, false},
    };
    for (const Case& c : cases) {
        Predicates& f = *this;
        // Puts back every field the rows touch. Without this the waiver of the fourth row would
        // stay up for the rows after it.
        s->m_fDiplomats = 1.0f;
        s->m_bEnvoyWaiver = 0;
        // An empty date holds nobody back, which the rows that leave it alone rely on.
        s->m_adateAllowedToSend[T] = CDate();
        t->m_nCapital = kCapitalT;
        CProvince::GetProvince(kCapitalT)->discoveredBy[S] = 1;
        c.setUp(f);
        EXPECT_EQ(s->CanWeSendDiplomats(T) != 0, c.expected) << c.name;
    }
    // Never ourselves, nobody, a special country or an empty slot.
    for (int k : {S, 0, 336, 337, 338, 339, 9, -1, 340})
        EXPECT_EQ(s->CanWeSendDiplomats(k), 0) << k;
}

// EnvoyWaiver is a scope guard: while it lives the flag is up and CanWeSendDiplomats passes
// without a diplomat, and its destructor takes the flag down. The test leaves the scope once
// normally and once through an exception.
TEST_F(Predicates, TheEnvoyWaiverLastsOneScopeEvenWhenItThrows)
{
    // With no diplomat at all the waiver is the one thing that can produce a yes, so the same
    // question shows whether it is in force.
    s->m_fDiplomats = 0.0f;
    {
        CGXCountry::EnvoyWaiver w(*s);
        EXPECT_EQ(s->CanWeSendDiplomats(T), 1);
    }
    EXPECT_EQ(s->m_bEnvoyWaiver, 0);
    EXPECT_EQ(s->CanWeSendDiplomats(T), 0);
    // The throw destroys w on the way to the handler. A plain reset written after the planning
    // would be skipped here and leave the country with free envoys.
    try {
        CGXCountry::EnvoyWaiver w(*s);
        throw std::runtime_error("planning failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s->m_bEnvoyWaiver, 0);
}

// ------------------------------------------------ trade, access and gestures

TEST_F(Predicates, TradeAccessAndGestures)
{
    using F = std::function<int(Predicates&)>;
    // Like Case, but the question itself changes from row to row, so each row brings its own call
    // in ask.
    struct Row {
        const char* name;
        std::function<void(Predicates&)> setUp;
        F ask;
        bool expected;
    };
    // Mind the direction of the records. Our trade agreement, our refusal and our guarantee sit in
    // Rel(S, T), while their refusal, the access we gave them and our warning sit in Rel(T, S).
    // Among the gestures 18 is refused with a treasury of 1, whereas 21 passes with 0.
    const Row rows[] = {
        {"offer trade", [](Predicates&) {}, [](Predicates& f) { return f.s->CanOfferTradeAgreement(T); }, true},
        {"offer trade when agreed", [](Predicates& f) { f.Rel(S, T).trade = 1; },
         [](Predicates& f) { return f.s->CanOfferTradeAgreement(T); }, false},
        {"offer trade to who refuses us", [](Predicates& f) { f.Rel(T, S).refuseTrade = 1; },
         [](Predicates& f) { return f.s->CanOfferTradeAgreement(T); }, false},
        {"cancel trade without one", [](Predicates&) {},
         [](Predicates& f) { return f.s->CanCancelTradeAgreement(T); }, false},
        {"cancel trade", [](Predicates& f) { f.Rel(S, T).trade = 1; },
         [](Predicates& f) { return f.s->CanCancelTradeAgreement(T); }, true},
        {"refuse trade too early in trade", [](Predicates&) {},
         [](Predicates& f) { return f.s->CanRefuseTrade(T); }, false},
        {"refuse trade", [](Predicates& f) { f.s->m_pTechnology->trade.level = 4; },
         [](Predicates& f) { return f.s->CanRefuseTrade(T); }, true},
        {"refuse trade under restrictions",
         [](Predicates& f) {
             // Level 4 alone is enough in the row above, so the refusal comes from the
             // restrictions.
             f.s->m_pTechnology->trade.level = 4;
             f.s->m_bTradeRestrictions = 1;
         },
         [](Predicates& f) { return f.s->CanRefuseTrade(T); }, false},
        {"allow trade not refused", [](Predicates&) {}, [](Predicates& f) { return f.s->CanAllowTrade(T); },
         false},
        {"allow trade",
         [](Predicates& f) { f.Rel(S, T).refuseTrade = 1; },
         [](Predicates& f) { return f.s->CanAllowTrade(T); }, true},
        {"ask access", [](Predicates&) {}, [](Predicates& f) { return f.s->CanAskForMilitaryAccess(T); }, true},
        {"ask access at war", [](Predicates& f) { f.Rel(S, T).atWar = 1; },
         [](Predicates& f) { return f.s->CanAskForMilitaryAccess(T); }, false},
        {"revoke access not given", [](Predicates&) {},
         [](Predicates& f) { return f.s->CanRevokeMilitaryAccess(T); }, false},
        {"revoke access", [](Predicates& f) { f.Rel(T, S).access = 1; },
         [](Predicates& f) { return f.s->CanRevokeMilitaryAccess(T); }, true},
        {"insult a rich country without money", [](Predicates& f) { f.s->m_fTreasury = 0.0f; },
         [](Predicates& f) { return f.s->CanInsult(T); }, false},
        {"insult", [](Predicates&) {}, [](Predicates& f) { return f.s->CanInsult(T); }, true},
        {"warn twice", [](Predicates& f) { f.Rel(T, S).warned = f.Today(); },
         [](Predicates& f) { return f.s->CanWarning(T); }, false},
        {"warn", [](Predicates&) {}, [](Predicates& f) { return f.s->CanWarning(T); }, true},
        {"guarantee twice", [](Predicates& f) { f.Rel(S, T).guaranteed = f.Today(); },
         [](Predicates& f) { return f.s->CanGuarantee(T); }, false},
        {"claim a throne without a dynasty", [](Predicates&) {},
         [](Predicates& f) { return f.s->CanClaimThrone(T); }, false},
        {"claim a throne", [](Predicates& f) { f.Alliance(CGXAlliance::kDynastic, {S, T}); },
         [](Predicates& f) { return f.s->CanClaimThrone(T); }, true},
        {"a state gift without money", [](Predicates& f) { f.s->m_fTreasury = 1.0f; },
         [](Predicates& f) { return f.s->CanTryToModifyRelation(18, T); }, false},
        {"another gesture costs nothing", [](Predicates& f) { f.s->m_fTreasury = 0.0f; },
         [](Predicates& f) { return f.s->CanTryToModifyRelation(21, T); }, true},
        {"a gesture at war", [](Predicates& f) { f.Rel(S, T).atWar = 1; },
         [](Predicates& f) { return f.s->CanTryToModifyRelation(20, T); }, false},
    };
    for (const Row& r : rows) {
        // No row here changes S's diplomats, so they are not among the values put back.
        s->m_fTreasury = 100000.0f;
        s->m_pTechnology->trade.level = 0;
        s->m_bTradeRestrictions = 0;
        Clear(S, T);
        // The dynastic alliance of the throne row lives in the global list, where Clear does not
        // reach it.
        gGlobal.ClearLists();
        r.setUp(*this);
        EXPECT_EQ(r.ask(*this) != 0, r.expected) << r.name;
    }
}

// ------------------------------------------------- war, alliances and vassals

TEST_F(Predicates, DeclaringWar)
{
    // Stability is the graded condition, with -2 still good enough for war and -3 not. The other
    // rows keep it at 0 and set one fact that blocks the declaration by itself.
    const Case cases[] = {
        {"stability -2", [](Predicates& f) { f.s->SetStability(-2); }, true},
        {"stability -3", [](Predicates& f) { f.s->SetStability(-3); }, false},
        {"allied", [](Predicates& f) { f.Rel(S, T).militaryAlliance = 1; }, false},
        {"with access", [](Predicates& f) { f.Rel(S, T).access = 1; }, false},
        {"already at war", [](Predicates& f) { f.Rel(S, T).atWar = 1; }, false},
        {"already declaring", [](Predicates& f) { f.Rel(S, T).declaringWar = 1; }, false},
        {"on the same side", [](Predicates& f) { f.Rel(S, T).warAllies = 1; }, false},
        {"no diplomat", [](Predicates& f) { f.s->m_fDiplomats = 0.0f; }, false},
    };
    for (const Case& c : cases) {
        // A row may have left -3 behind, which would turn every later row into a no for the wrong
        // reason.
        s->SetStability(0);
        s->m_fDiplomats = 1.0f;
        Clear(S, T);
        c.setUp(*this);
        EXPECT_EQ(s->CanWeDeclareWar(T) != 0, c.expected) << c.name;
    }
    for (int k : {0, 337, 338, 339})
        EXPECT_EQ(s->CanWeDeclareWar(k), 0) << k;
}

TEST_F(Predicates, VassalsAndAnnexation)
{
    // S leads a ten-year vassalisation of T, both in a military alliance.
    auto lordOfT = [](Predicates& f, int yearsAgo, int daysMore) {
        // S stands first in the list, which makes it the lord. The checks on breaking away at the
        // end of this test depend on the same order.
        CGXAlliance* v = f.Alliance(CGXAlliance::kVassal, {S, T});
        CDate start = f.Today();
        // The years go first and the days after, so (10, 1) gives a start ten years less one day
        // ago, the eve of the anniversary. The subtraction is done in int, hence the cast back to
        // the 16-bit year.
        start.year = static_cast<int16_t>(start.year - yearsAgo);
        start.AddDays(daysMore);
        v->startDate = start;
        f.Alliance(CGXAlliance::kMilitary, {S, T});
        // Exactly the lowest relation that is accepted; the row that lowers S's side to 189.9 is
        // refused.
        f.Rel(S, T).SetValue(190.0f);
        f.Rel(T, S).SetValue(190.0f);
        // Annexation reads this flag, so being neighbours has to be set by hand rather than
        // through provinces.
        f.s->m_abNeighbour[T] = 1;
    };
    // The refused rows that call lordOfT each spoil one condition of a case that would otherwise
    // pass, so the named reason is the real one.
    const Case annex[] = {
        {"on the tenth anniversary", [&](Predicates& f) { lordOfT(f, 10, 0); }, true},
        {"a day before it", [&](Predicates& f) { lordOfT(f, 10, 1); }, false},
        {"not a neighbour",
         [&](Predicates& f) {
             lordOfT(f, 10, 0);
             // Has to come after lordOfT, which sets the flag; the other way round the change
             // would be lost.
             f.s->m_abNeighbour[T] = 0;
         },
         false},
        {"relation 189.9",
         [&](Predicates& f) {
             lordOfT(f, 10, 0);
             f.Rel(S, T).SetValue(189.9f);
         },
         false},
        {"the vassal is at war",
         [&](Predicates& f) {
             lordOfT(f, 10, 0);
             // A war between the vassal and a third country is enough, although S and T are at
             // peace.
             f.Rel(T, U).atWar = 1;
         },
         false},
        {"not our vassal", [](Predicates&) {}, false},
    };
    for (const Case& c : annex) {
        gGlobal.ClearLists();
        Clear(S, T);
        // The row with the vassal at war writes to Rel(T, U), which Clear(S, T) leaves alone.
        Clear(T, U);
        s->m_abNeighbour[T] = 0;
        c.setUp(*this);
        EXPECT_EQ(s->CanWeAnnex(T) != 0, c.expected) << c.name;
    }

    // Vassalising needs both alliances, 190 and at least the other's income.
    auto allied = [](Predicates& f, float relation) {
        // Unlike lordOfT this sets the relation on S's side alone, and 190 there is enough for the
        // yes.
        f.Alliance(CGXAlliance::kDynastic, {S, T});
        f.Alliance(CGXAlliance::kMilitary, {S, T});
        f.Rel(S, T).SetValue(relation);
    };
    const Case vassalise[] = {
        {"relation 190", [&](Predicates& f) { allied(f, 190.0f); }, true},
        {"relation 189.9", [&](Predicates& f) { allied(f, 189.9f); }, false},
        {"a poorer lord",
         [&](Predicates& f) {
             allied(f, 200.0f);
             // Raising T's income from 0 to 1 is enough to make S the poorer one.
             f.t->m_nCityIncome = 1;
         },
         false},
        {"no dynasty",
         [](Predicates& f) {
             f.Alliance(CGXAlliance::kMilitary, {S, T});
             // Well above 190, so that the missing dynasty is what refuses.
             f.Rel(S, T).SetValue(200.0f);
         },
         false},
    };
    for (const Case& c : vassalise) {
        gGlobal.ClearLists();
        Clear(S, T);
        // Back to 0 after the poorer lord, or the row without a dynasty would have two reasons to
        // fail.
        t->m_nCityIncome = 0;
        c.setUp(*this);
        EXPECT_EQ(s->CanWeVassalize(T) != 0, c.expected) << c.name;
    }

    // Breaking away: from our lord, or from somebody unrelated, but never
    // from our own vassal.
    gGlobal.ClearLists();
    EXPECT_EQ(s->CanCancelVassalization(U), 1);  // unrelated: the diplomat rule
    s->m_fDiplomats = 0.0f;
    EXPECT_EQ(s->CanCancelVassalization(U), 0);
    // Given back before the next question, so that the refusal about T comes from S being its lord
    // and not from a lack of envoys.
    s->m_fDiplomats = 1.0f;
    Alliance(CGXAlliance::kVassal, {S, T});
    EXPECT_EQ(s->CanCancelVassalization(T), 0);  // our own vassal
    // T is the one asking now, so it is T's diplomat that counts.
    t->m_fDiplomats = 1.0f;
    EXPECT_EQ(t->CanCancelVassalization(S), 1);  // our lord
    // One step below zero already holds a vassal back, while a declaration of war is possible down
    // to -2.
    t->SetStability(-1);
    EXPECT_EQ(t->CanCancelVassalization(S), 0);
}

TEST_F(Predicates, AlliancesJoiningLeavingAndBanning)
{
    // S is the sole participant and so the leader. The steps below build on one another: each
    // condition is set, asked about and mostly undone again, so a step cannot be moved without
    // checking what it inherits.
    CGXAlliance* ours = Alliance(CGXAlliance::kMilitary, {S});
    ours->pendingOffers = 1;
    EXPECT_EQ(t->CanJoinAlliance(ours->GetID()), 1);
    EXPECT_EQ(s->CanInviteToAlliance(ours->GetID(), T), 1);
    EXPECT_EQ(t->CanInviteToAlliance(ours->GetID(), U), 0);  // T does not lead it
    // T's own record of the war is enough; S's side stays at 0.
    Rel(T, S).atWar = 1;
    EXPECT_EQ(t->CanJoinAlliance(ours->GetID()), 0);  // at war with a member
    Rel(T, S).atWar = 0;
    EXPECT_EQ(t->CanJoinAlliance(DynamicID(NOID)), 0);
    // The leader may not leave while an offer is pending; a member may.
    EXPECT_EQ(s->CanLeaveAlliance(ours->GetID(), false), 0);
    // T is appended behind S, so S keeps the lead. The offer is still pending, which binds the
    // leader and not T.
    ours->participants.Append(T);
    EXPECT_EQ(t->CanLeaveAlliance(ours->GetID(), false), 1);
    ours->pendingOffers = 0;
    EXPECT_EQ(s->CanLeaveAlliance(ours->GetID(), false), 1);
    // An entry among the honorers stops even a forced leave, which the second argument asks for.
    ours->honorers.Append(U);
    EXPECT_EQ(s->CanLeaveAlliance(ours->GetID(), true), 0);
    ours->honorers.RemoveAll();
    // At war only a forced leave goes, and a dynasty may always be left.
    Rel(S, U).atWar = 1;
    EXPECT_EQ(s->CanLeaveAlliance(ours->GetID(), false), 0);
    EXPECT_EQ(s->CanLeaveAlliance(ours->GetID(), true), 1);
    // S is still at war with U and the leave is not forced, so the kind of alliance is what allows
    // it.
    CGXAlliance* dynasty = Alliance(CGXAlliance::kDynastic, {S, U});
    EXPECT_EQ(s->CanLeaveAlliance(dynasty->GetID(), false), 1);
    Rel(S, U).atWar = 0;
    // Banning needs a casus belli.
    EXPECT_EQ(s->CanBanFromAlliance(ours->GetID(), T), 0);
    Rel(S, T).permanentCB = 1;
    EXPECT_EQ(s->CanBanFromAlliance(ours->GetID(), T), 1);
    // Having fought on the same side outweighs the casus belli, which is still set.
    Rel(S, T).warAllies = 1;
    EXPECT_EQ(s->CanBanFromAlliance(ours->GetID(), T), 0);
    // A member breaks the alliance with its leader.
    t->m_fDiplomats = 1.0f;
    EXPECT_EQ(t->CanBreakMilitaryAlliance(S), 1);
    // U was removed from the honorers above and shares no military alliance with T, so there is
    // nothing to break.
    EXPECT_EQ(t->CanBreakMilitaryAlliance(U), 0);
}

// Both questions depend on the war score, so the test builds a real war and moves its score from
// 100 into the band from 50 to 99 and then lower.
TEST_F(Predicates, ConquestAndConversion)
{
    // Needed for the yes below. With 0 the annexation is refused even at a complete victory, as
    // checked further down.
    settings->SetWord(CSettings::kWordConqCapital, 1);
    CGXWar* w = War({S}, {T});
    Rel(S, T).atWar = 1;
    CProvince* capital = CProvince::GetProvince(kCapitalT);
    // The controller and the two lists are separate data, so a conquest by hand has to change all
    // three to be consistent.
    capital->controller = s;
    s->m_controlledProvinces.Append(kCapitalT);
    t->m_controlledProvinces.RemoveAll();
    // A complete victory is 100.
    ASSERT_EQ(w->GetWarScore(S, S, T), 100);
    EXPECT_EQ(s->CanWeAnnexFromWar(T), 1);
    t->m_nCities = 2;
    EXPECT_EQ(s->CanWeAnnexFromWar(T), 0);  // two catholic cities
    t->m_religion.religion = GXRELIGION_PAGAN;
    EXPECT_EQ(s->CanWeAnnexFromWar(T), 1);  // two pagan ones
    // Faith and city count go back before the setting is turned off, so that the refusal has a
    // single cause.
    t->m_religion.religion = GXRELIGION_CATHOLIC;
    t->m_nCities = 1;
    settings->SetWord(CSettings::kWordConqCapital, 0);
    EXPECT_EQ(s->CanWeAnnexFromWar(T), 0);
    settings->SetWord(CSettings::kWordConqCapital, 1);
    // Below a complete victory: T still holds a province of its own.
    Province(101, t, t);
    // The total is made of more than this entry, so the two ASSERTs below pin it to the band where
    // annexing is refused but a conversion can still be forced. The table of faiths relies on that
    // band.
    w->attackerScore.row[S].score[T] = 95;
    ASSERT_LT(w->GetWarScore(S, S, T), 100);
    ASSERT_GE(w->GetWarScore(S, S, T), 50);
    EXPECT_EQ(s->CanWeAnnexFromWar(T), 0);

    struct Faith {
        GXReligionType ours, theirs;
        bool expected;
    };
    // A different faith is not enough: a catholic S may convert a protestant T but not an orthodox
    // or sunni one, and equal faiths give a no.
    const Faith faiths[] = {
        {GXRELIGION_ORTHODOX, GXRELIGION_PAGAN, true},   {GXRELIGION_CATHOLIC, GXRELIGION_SUNNI, false},
        {GXRELIGION_CATHOLIC, GXRELIGION_PROTESTANT, true}, {GXRELIGION_SUNNI, GXRELIGION_SHIITE, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, false}, {GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, false},
        {GXRELIGION_BUDDHISM, GXRELIGION_HINDUISM, false},
    };
    for (const Faith& f : faiths) {
        // The war and its score stay unchanged through the loop, so the faiths alone decide.
        s->m_religion.religion = f.ours;
        t->m_religion.religion = f.theirs;
        EXPECT_EQ(s->CanForceReligionConversion(T) != 0, f.expected) << f.ours << " vs " << f.theirs;
    }
    s->m_religion.religion = GXRELIGION_CATHOLIC;
    t->m_religion.religion = GXRELIGION_PAGAN;
    w->attackerScore.row[S].score[T] = 0;
    // Taking the 95 away does not by itself prove a total under 50, so the refusal is asked for
    // when the total really lies there.
    if (w->GetWarScore(S, S, T) < 50)
        EXPECT_EQ(s->CanForceReligionConversion(T), 0);
}

// A peace made while the war list is being walked (the monthly white
// peace) leaves the ended war marked in the list and already deleted: the
// questions asked during the peace's aftermath pass over it unseen.
TEST_F(Predicates, AWarEndedDuringAWalkOfTheWarsIsPassedOver)
{
    settings->SetWord(CSettings::kWordConqCapital, 1);
    // This war is against U and the questions are about T, so ending it must not change either
    // answer.
    CGXWar* ended = War({S}, {U});
    CGXWar* w = War({S}, {T});
    Rel(S, T).atWar = 1;
    t->m_ownedProvinces.RemoveAll();
    t->m_controlledProvinces.RemoveAll();
    ASSERT_EQ(w->GetWarScore(S, S, T), 100);
    // An orthodox S over a pagan T is a pair that may be converted, which makes the yes depend on
    // finding the right war.
    s->m_religion.religion = GXRELIGION_ORTHODOX;
    t->m_religion.religion = GXRELIGION_PAGAN;
    // Both answers are taken before the list is touched. The annexation is compared with its own
    // earlier answer, whatever that was, while the conversion has to be a yes.
    const int convert = s->CanForceReligionConversion(T);
    const int annex = s->CanWeAnnexFromWar(T);
    EXPECT_EQ(convert, 1);
    gGlobal.m_WarList.Lock();
    // Under the lock the entry stays in the list until Unlock, so both questions must come before
    // that. The pointer ended must not be used after this line.
    gGlobal.m_WarList.Delete(ended);
    EXPECT_EQ(s->CanForceReligionConversion(T), convert);
    EXPECT_EQ(s->CanWeAnnexFromWar(T), annex);
    gGlobal.m_WarList.Unlock();
}

TEST_F(Predicates, AccessToProvincesAndPeaceOffers)
{
    // A province of T other than its capital. Each ground for access is set, tried and withdrawn
    // before the next, so a yes has one source.
    Province(200, t, t);
    EXPECT_EQ(s->HaveAccess(200), 0);
    Rel(S, T).access = 1;
    EXPECT_EQ(s->HaveAccess(200), 1);
    Rel(S, T).access = 0;
    Alliance(CGXAlliance::kVassal, {S, T});
    EXPECT_EQ(s->HaveAccess(200), 1);  // our vassal's
    // Ends the vassalage, so that the next yes can come from the war alone.
    gGlobal.ClearLists();
    Rel(S, T).atWar = 1;
    EXPECT_EQ(s->HaveAccess(200), 1);  // an enemy's
    Rel(S, T).atWar = 0;
    CProvince::GetProvince(200)->owner = nullptr;
    EXPECT_EQ(s->HaveAccess(200), 1);  // nobody's

    // The offer comes from S and names T's capital. S may then not transfer that province, may
    // transfer U's, which the offer does not name, and T is not bound by S's offer.
    auto* offer = new CGXPeaceOffer;
    offer->Create();
    offer->from = S;
    offer->AddProvince(kCapitalT, S);
    gGlobal.m_PeaceOfferList.Append(offer);
    EXPECT_EQ(s->CanTransferProvince(kCapitalT), 0);
    EXPECT_EQ(s->CanTransferProvince(kCapitalU), 1);
    EXPECT_EQ(t->CanTransferProvince(kCapitalT), 1);  // not T's offer
}

// ------------------------------------------------------------------ economy

TEST_F(Predicates, TheBankLoan)
{
    // Puts a loan into the country's list without paying the amount into its treasury, so the debt
    // set below stays as it is.
    auto loan = [](CGXCountry* c, const CGXID& lender, int amount, int interest) {
        auto* l = new CGXLoan(c->GetID());
        l->Create();
        l->lender = lender;
        l->amount = amount;
        l->interest = interest;
        c->m_loans.Append(l);
    };
    s->m_fTreasury = -1.0f;
    // No expected income, so any test of income against interest has to fail.
    s->m_fEstimation = 0.0f;
    loan(s, LENDER_BANK, 200, 12);
    loan(s, LENDER_BANK, 200, 12);
    EXPECT_EQ(s->CanTakeBankLoan(), 1);  // in debt with two bank loans, whatever the income
    loan(s, LENDER_BANK, 200, 12);
    EXPECT_EQ(s->CanTakeBankLoan(), 0);  // the third: the interest test
    // Owed 3 x 2 a month, the new loan 200 x i / 1200; 0.75 of the income.
    const float fresh = s->GetLoanSize() * static_cast<float>(s->GetInterest()) / 1200.0f;
    // The limit solves 6 + fresh = 0.75 x income for the income. One hundredth above it passes and
    // half a unit below it fails.
    s->m_fEstimation = (6.0f + fresh) / 0.75f + 0.01f;
    EXPECT_EQ(s->CanTakeBankLoan(), 1);
    s->m_fEstimation = (6.0f + fresh) / 0.75f - 0.5f;
    EXPECT_EQ(s->CanTakeBankLoan(), 0);
    // A loaded game measures the ledger's last month instead.
    CGXScenarioInformation info;
    info.m_bSaved = 1;
    gGlobal.m_pScenarioInfo = &info;
    // The estimate still holds the value that was just refused, so a yes proves that the ledger is
    // read in its place.
    s->m_pLedger->lastMonthTotalIncome = 1000.0f;
    EXPECT_EQ(s->CanTakeBankLoan(), 1);
    // info is a local, so the global pointer has to let go of it before the test returns.
    gGlobal.m_pScenarioInfo = nullptr;
}

TEST_F(Predicates, BoostsElectorsAndPrices)
{
    // 200 is just enough for a boost; the land technology is refused with 199.
    s->m_fTreasury = 200.0f;
    EXPECT_EQ(s->CanWeBoostTradeTechnology(), 1);
    EXPECT_EQ(s->CanWeBoostNavalTechnology(), 1);
    // The block belongs to one technology: trade is refused after this and infrastructure is still
    // allowed.
    s->GetTradeTech().SetBoostedNow();
    EXPECT_EQ(s->CanWeBoostTradeTechnology(), 0);
    EXPECT_EQ(s->CanWeBoostInfraTechnology(), 1);
    s->m_fTreasury = 199.0f;
    EXPECT_EQ(s->CanWeBoostLandTechnology(), 0);

    // Two shipyards built, one under way, inflation 0.1: 1300 x 1.1.
    s->m_nShipyards = 2;
    s->m_nShipyardsBuilding = 1;
    s->m_fInflation = 0.1f;
    EXPECT_FLOAT_EQ(s->GetShipyardPrice(), 1430.0f);
    s->m_fInflation = 0.0f;
    // A quarter of 50 is 12.5, and the expected price leaves out the half.
    EXPECT_FLOAT_EQ(s->GetBailiffPrice(), 12.0f);  // the computer's quarter of 50
    EXPECT_EQ(s->GetPrivateersCost(), 25);
    s->m_fInflation = -0.5f;
    EXPECT_EQ(s->GetPrivateersCost(), 25);  // a negative inflation counts as 0
    // Asking for the price also changes the country, since the negative value is replaced in the
    // field itself.
    EXPECT_FLOAT_EQ(s->m_fInflation, 0.0f);

    // A supportive elector: the empire's member that likes the emperor.
    EXPECT_EQ(s->IsSupportiveElector(), 0);  // no emperor
    gGlobal.m_nEmperor = U;
    // DBCountries is shared by the whole program, so the value is kept here and put back at the
    // end.
    const int32_t empire = DBCountries[S].empire;
    DBCountries[S].empire = 0;
    // 100 is enough and 99 is not. It is set before the membership, so the first refusal is due to
    // the empire alone.
    Rel(S, U).SetValue(100.0f);
    EXPECT_EQ(s->IsSupportiveElector(), 0);  // not of the empire
    DBCountries[S].empire = 1;
    EXPECT_EQ(s->IsSupportiveElector(), 1);
    Rel(S, U).SetValue(99.0f);
    EXPECT_EQ(s->IsSupportiveElector(), 0);
    DBCountries[S].empire = empire;
}

}  // namespace
}  // namespace worldtest
