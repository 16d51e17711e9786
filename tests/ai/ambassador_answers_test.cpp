// The ambassador's answers to the offers of its country and the three
// judgements of the peace builder, with scripted rolls.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AmbassadorFixture.h"
#include "ai/AIOptions.h"
#include "session/Settings.h"
#include "nations/LocalPlayer.h"
#include "world/Religion.h"

namespace aitest {
namespace {

// Runs each question on the same ambassador from a known neutral state, so a row or test sets only
// the facts that should decide its answer. Indifferent() must come first, because it would wipe
// anything arranged before it.
class AmbassadorAnswers : public AmbassadorFixture {
protected:
    // Every row starts from this: indifferent neighbours of one faith.
    void Indifferent()
    {
        // Alliances and wars from one row must not reach the next: "a far larger lord" expects a
        // yes, which the vassal alliance made by the row before it would turn into a refusal.
        gGlobal.ClearLists();
        // The cast gives both elements of the braced list one type, which the range loop needs to
        // deduce it.
        for (CGXCountry* c : {static_cast<CGXCountry*>(w), t}) {
            c->m_religion.religion = GXRELIGION_CATHOLIC;
            c->m_nTradeAgreements = 0;
            c->m_nCityIncome = 0;
            // One land and one naval point make 2 for each country; the arithmetic of strongEnemy
            // below counts on these values.
            c->m_fLandPower = c->m_fNavalPower = 1.0f;
            c->m_fTreasury = 0.0f;
            c->m_pLedger->lastMonthIncome[6] = c->m_pLedger->thisYearIncome[6] = 0.0f;
            // Empties the lists that OwnIds() and Province() rows depend on, so 400 provinces
            // given to one country for a vassal row do not weigh in later rows.
            c->m_ownedProvinces.RemoveAll();
            c->m_controlledProvinces.RemoveAll();
            c->m_nationalProvinces.RemoveAll();
            // Covers the relations these two hold towards every slot, not just towards each other,
            // so the trade with 12 that a trade row sets is dropped too.
            for (CGXDipRelation& r : c->m_pDiplomacy->relation) {
                r.SetValue(0.0f);
                r.atWar = 0;
                r.trade = 0;
            }
        }
        // Rows about strangers clear w->m_abNeighbour[T] again in their arrange step, which runs
        // after this.
        Neighbours(w, t);
        w->SetStability(0);
        t->SetStability(0);
        // A country that already exists is kept as it is. What a row sets on country 12, such as a
        // land power of 7, is not undone here, so a row that depends on such a value must set it
        // itself.
        for (int k : {12, 13, 14, 15})
            if (!CGXCountry::_pCountry[k])
                Country(k);
        // Only these eleven provinces are forgotten, and only by W and T. A row that needs a
        // discovery should use an id from 700 to 710, or its province would still be known in the
        // rows after it.
        for (int id = 700; id <= 710; ++id)
            for (int k : {W, T})
                Prov(id)->discoveredBy[k] = 0;
        // The holy war rows set a reason on the ambassador, which would otherwise carry over into
        // the rows after them.
        Amb().SetReason(AI_REASON_NONE);
        Amb().ResetBestOffer();
    }
    // Builds an alliance of exactly count members: T first, then countries from 12 upwards. A
    // count of 5 gives T, 12, 13, 14 and 15, and a count of 1 gives T alone.
    CGXAlliance* Members(int type, int count)
    {
        CGXAlliance* a = Alliance(type, {T});
        for (int k = 12; k < 12 + count - 1; ++k)
            a->participants.Append(k);
        return a;
    }
};



// Where an answer hangs on a score, a roll below it means yes, so two rows one roll apart pin the
// score exactly: 39 accepted and 40 refused mean 40. A yes on 99 shows that no roll could refuse,
// and a no on the lowest roll, 0, that none could accept.
TEST_F(AmbassadorAnswers, EachAnswerAndJudgementFollowsItsScoreAndRoll)
{
    struct Row {
        const char* why;
        std::function<void()> arrange;
        std::function<bool(CAIAmbassador&)> ask;
        std::vector<std::pair<int, int>> draws;  // scripted (base, value); empty: none expected
        bool answer;
    };
    const CDate inAYear(0, 0, 1501);
    auto trade = [](CAIAmbassador& a) { return a.ShallWeAcceptTradeAgreement(); };
    auto loan = [&](int interest) {
        return [=](CAIAmbassador& a) { return a.ShallWeAcceptLoan(250, interest, inAYear); };
    };
    // The alliance is made when the question is asked, not when the table is built, because
    // Indifferent() clears the lists before each row.
    auto invite = [&](int members) {
        return [=](CAIAmbassador& a) {
            return a.ShallWeAcceptMilitaryAllianceInvitation(Members(CGXAlliance::kMilitary, members)->GetID());
        };
    };
    auto join = [&](int members) {
        return [=](CAIAmbassador& a) {
            return a.ShallWeAllowToJoin(Members(CGXAlliance::kMilitary, members)->GetID());
        };
    };
    // The rows using this expect an answer without a draw, from the relation or the unknown
    // capital, so default IDs are enough. honourArranged passes a real war and alliance.
    auto honour = [&](CAIAmbassador& a) { return a.ShallWeHonorAlliance(DynamicID(), DynamicID(), 12); };
    // Monopoly 30, one partner already (-10), the relation test failing.
    auto trader = [&] {
        Prefs(w).monopoly = 30;
        Rel(W, 12).trade = 1;
        SetRel(W, T, -150.0f);
    };
    // With one partner the score is 60, or 85 for a trading nation, so the rows accept on 59 or 84
    // and refuse on 60 or 85. The first scripted 0 goes to the relation test; only the second draw
    // is held against this score.
    const int tradeScore = 70 - 10 + (w->IsTradingNation() ? 25 : 0);
    CProvince* capital12 = Prov(700);
    CGXCountry* twelve = nullptr;
    auto enemyKnown = [&](bool known) {
        // Looked up when the row is arranged, since Indifferent() may create country 12 only after
        // the table has been built.
        twelve = CGXCountry::_pCountry[12];
        twelve->m_nCapital = 700;
        capital12->discoveredBy[W] = known ? 1 : 0;
    };
    CGXAI* c22 = Computer(22);
    CGXAI* c46 = Computer(46);
    // The arrange step fills these and the question reads them afterwards, so both lambdas must
    // capture them by reference; a copy would keep the IDs as they were when the table was built.
    DynamicID honourWar, honourAlliance;
    auto honourArranged = [&](CAIAmbassador& a) { return a.ShallWeHonorAlliance(honourAlliance, honourWar, 12); };
    // 12 attacks us; T, our ally, is asked to join: base 80 x (our 2 + T's 2)
    // / 12's 8 = 40.
    auto strongEnemy = [&] {
        enemyKnown(true);
        t->m_abNeighbour[12] = 1;
        twelve->m_fLandPower = 7.0f;
        twelve->m_fNavalPower = 1.0f;
        honourWar = War({12}, {W})->GetID();
        honourAlliance = Alliance(CGXAlliance::kMilitary, {T, W})->GetID();
    };
    auto discoveries = [](CAIAmbassador& a) { return a.ShallWeExchangeDiscoveries(); };
    // Rows run in order on shared countries. An empty draws list is itself a claim: the answer
    // must be settled before any random number is taken.
    const Row rows[] = {
        {"trade: already trading with anyone", [&] { w->m_nTradeAgreements = 1; SetRel(W, T, 200.0f); }, trade,
         {{100, 0}}, false},
        {"trade: at war", [&] { Rel(W, T).atWar = 1; }, trade, {{100, 0}}, false},
        {"trade: score less one", trader, trade, {{100, 0}, {100, tradeScore - 1}}, true},
        {"trade: score", trader, trade, {{100, 0}, {100, tradeScore}}, false},
        {"loan below 1 %", [] {}, loan(0), {}, true},
        {"loan above 25 %", [] {}, loan(26), {}, false},
        {"loan of a year at 6 %", [&] { w->m_fEstimation = 10.0f; }, loan(6), {}, true},
        {"loan without income", [&] { w->m_fEstimation = 0.0f; }, loan(6), {}, false},
        {"loan to a rich treasury", [&] { w->m_fEstimation = 10.0f; w->m_fTreasury = 241.0f; }, loan(6), {}, false},
        {"loan from a borrower",
         [&] {
             w->m_fEstimation = 10.0f;
             w->m_fTreasury = 0.0f;
             // Otherwise this is the accepted loan at 6 %, with the same estimate of 10 and an
             // empty treasury, so the refusal comes from these two ledger entries.
             t->m_pLedger->lastMonthIncome[6] = 5.0f;
             t->m_pLedger->thisYearIncome[6] = 4.0f;
         },
         loan(6), {}, false},
        {"access: a friend above 150", [&] { SetRel(W, T, 151.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptMilitaryAccess(); }, {{100, 99}}, true},
        {"access: at war", [&] { Rel(W, T).atWar = 1; SetRel(W, T, 200.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptMilitaryAccess(); }, {}, false},
        {"discoveries: relation 99", [&] { SetRel(W, T, 99.0f); Prov(701)->discoveredBy[T] = 1; },
         [](CAIAmbassador& a) { return a.ShallWeExchangeDiscoveries(); }, {}, false},
        {"discoveries: nothing new", [&] { SetRel(W, T, 200.0f); Prov(701)->discoveredBy[T] = 0; },
         [](CAIAmbassador& a) { return a.ShallWeExchangeDiscoveries(); }, {}, false},
        {"invitation: a devoted neighbour", [&] { SetRel(T, W, 200.0f); }, invite(2), {{100, 99}}, true},
        {"invitation: Christian and Muslim before 1520",
         [&] { SetRel(T, W, 200.0f); t->m_religion.religion = GXRELIGION_SUNNI; }, invite(2), {{100, 0}}, false},
        {"invitation: the fifth member", [&] { SetRel(T, W, 200.0f); }, invite(5), {{100, 0}}, false},
        {"invitation: hated", [&] { SetRel(W, T, -101.0f); SetRel(T, W, 200.0f); }, invite(2), {}, false},
        {"royal marriage: slot 22", [&] { Plans().royalMarriagePriority = 1000.0f; },
         [&](CAIAmbassador&) { return KingOf(c22).GetAmbassador(T)->ShallWeAcceptDynastic(DynamicID()); }, {}, false},
        {"royal marriage: slot 46", [&] { Plans().royalMarriagePriority = 1000.0f; },
         [&](CAIAmbassador&) { return KingOf(c46).GetAmbassador(T)->ShallWeAcceptDynastic(DynamicID()); }, {}, false},
        {"royal marriage: priority 40, roll 39", [&] { Plans().royalMarriagePriority = 40.0f; },
         [](CAIAmbassador& a) { return a.ShallWeAcceptDynastic(DynamicID()); }, {{100, 39}}, true},
        {"royal marriage: priority 40, roll 40", [&] { Plans().royalMarriagePriority = 40.0f; },
         [](CAIAmbassador& a) { return a.ShallWeAcceptDynastic(DynamicID()); }, {{100, 40}}, false},
        {"vassal: we have a vassal", [&] { Alliance(CGXAlliance::kVassal, {W, 12}); OwnIds(t, 1000, 400); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptVassalization(DynamicID()); }, {}, false},
        {"vassal: a far larger lord", [&] { OwnIds(t, 1000, 400); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptVassalization(DynamicID()); }, {{100, 99}}, true},
        {"annexation: hated", [&] { SetRel(W, T, -151.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptAnnexation(); }, {}, false},
        // Stability -3: 25, the money term +1, less 10: 16.
        {"annexation: in chaos, roll 15", [&] { w->SetStability(-3); w->m_fTreasury = 0.0f; },
         [](CAIAmbassador& a) { return a.ShallWeAcceptAnnexation(); }, {{100, 15}}, true},
        {"annexation: in chaos, roll 16", [&] { w->SetStability(-3); w->m_fTreasury = 0.0f; },
         [](CAIAmbassador& a) { return a.ShallWeAcceptAnnexation(); }, {{100, 16}}, false},
        {"honour: against a strong enemy, roll 39", strongEnemy, honourArranged, {{100, 39}}, true},
        {"honour: against a strong enemy, roll 40", strongEnemy, honourArranged, {{100, 40}}, false},
        {"access: a richer stranger", [&] { w->m_abNeighbour[T] = 0; t->m_nCityIncome = 100; SetRel(W, T, 60.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptMilitaryAccess(); }, {{100, 99}}, true},
        {"access: a poorer stranger", [&] { w->m_abNeighbour[T] = 0; SetRel(W, T, 140.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptMilitaryAccess(); }, {{100, 0}}, false},
        {"access: a disliked stronger neighbour",
         [&] { t->m_nCityIncome = 100; t->m_fLandPower = 3.0f; SetRel(W, T, -40.0f); },
         [](CAIAmbassador& a) { return a.ShallWeAcceptMilitaryAccess(); }, {{100, 0}}, false},
        {"discoveries: one for one with a friend",
         [&] {
             // At 100 the question gets as far as a roll, while the row at 99 is refused without
             // one. Each side knows one province the other lacks.
             SetRel(W, T, 100.0f);
             Prov(701)->discoveredBy[T] = 1;
             Prov(702)->discoveredBy[W] = 1;
         },
         discoveries, {{100, 99}}, true},
        {"discoveries: one for six free lands",
         [&] {
             // Same relation as the row before, but w would give six provinces, 702 to 707, for
             // one, and even a roll of 0 is refused.
             SetRel(W, T, 100.0f);
             Prov(701)->discoveredBy[T] = 1;
             for (int id = 702; id <= 707; ++id)
                 Prov(id)->discoveredBy[W] = 1;
         },
         discoveries, {{100, 0}}, false},
        {"join: the fifth member at 17", [] {}, join(5), {{100, 16}}, true},
        {"join: the fifth member at 17, roll 17", [] {}, join(5), {{100, 17}}, false},
        {"join: four members at 50", [] {}, join(4), {{100, 49}}, true},
        {"honour: relation above 180", [&] { SetRel(T, W, 181.0f); enemyKnown(true); }, honour, {}, true},
        {"honour: the enemy's capital unknown", [&] { SetRel(T, W, 200.0f); enemyKnown(false); }, honour, {}, false},
        {"access in a peace: a neighbour", [] {}, [](CAIAmbassador& a) { return a.IsAccessGoodIdea(); }, {}, true},
        {"access in a peace: a holy war", [&] { Amb().SetReason(AI_REASON_COMBAT); },
         [](CAIAmbassador& a) { return a.IsAccessGoodIdea(); }, {}, false},
        {"vassal in a peace: we hold its capital",
         [&] { t->m_nCapital = 702; Province(702, t, w); },
         [](CAIAmbassador& a) { return a.IsVassalGoodIdea(); }, {}, true},
        {"vassal in a peace: already a vassal",
         [&] { t->m_nCapital = 702; Province(702, t, w); Alliance(CGXAlliance::kVassal, {12, T}); },
         [](CAIAmbassador& a) { return a.IsVassalGoodIdea(); }, {}, false},
        {"annex: a holy war", [&] { Amb().SetReason(AI_REASON_COMBAT); },
         [](CAIAmbassador& a) { return a.IsAnnexBetterThanVassal(T); }, {}, true},
        {"annex: one of our national provinces",
         [&] { Province(703, t, t); w->m_nationalProvinces.Append(703); },
         [](CAIAmbassador& a) { return a.IsAnnexBetterThanVassal(T); }, {}, true},
        {"annex: a province of another faith and culture, 80",
         [&] { Province(704, t, t)->religion = GXRELIGION_SUNNI; },
         [](CAIAmbassador& a) { return a.IsAnnexBetterThanVassal(T); }, {{100, 79}}, true},
        {"annex: a province of another faith and culture, roll 80",
         [&] { Province(704, t, t)->religion = GXRELIGION_SUNNI; },
         [](CAIAmbassador& a) { return a.IsAnnexBetterThanVassal(T); }, {{100, 80}}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The order matters: reset, arrange, then script the rolls, so that nothing drawn during
        // the setup can use up a number meant for the question.
        Indifferent();
        Plans() = CAIAmbassadorPlanRecorder();
        r.arrange();
        // At most two draws are passed on, so a row with three would need another branch here.
        // Without draws, a known state is set instead, and a single draw would show as a changed
        // state afterwards.
        if (r.draws.empty())
            GameRandom().SetState(12345u);
        else if (r.draws.size() == 1)
            ScriptRolls({r.draws[0]});
        else
            ScriptRolls({r.draws[0], r.draws[1]});
        EXPECT_EQ(r.ask(Amb()), r.answer);
        if (r.draws.empty())
            EXPECT_EQ(GameRandom().GetState(), 12345u) << "no number is drawn";
    }
    // The two slots never ask what a marriage would be worth.
    EXPECT_EQ(Plans().scratchPlans, 0);
}

// Uses the same score of 50, less 33 beyond the limit, to show where the limit lies: each roll is
// either the last one accepted or the first one refused.
TEST_F(AmbassadorAnswers, TheAllianceLimitCountsTheLocalPlayerOnlyWhenThereIsOne)
{
    Indifferent();
    SetRel(T, W, 0.0f);
    // The limits of 6 and 4 expected below are checked at this level.
    settings.SetWord(kAIOptionAggressiveness, 2);
    // Without a local player the limit is 6: a fifth and a sixth member are
    // welcome, a seventh costs 33.
    ScriptRolls({{100, 49}});
    // Six members are still within the limit, so the score stays 50 and 49 is the highest roll
    // that accepts.
    EXPECT_TRUE(Amb().ShallWeAllowToJoin(Members(CGXAlliance::kMilitary, 6)->GetID()));
    ScriptRolls({{100, 17}});
    // The seventh member leaves 50 - 33 = 17, and a roll of 17 is no longer below it.
    EXPECT_FALSE(Amb().ShallWeAllowToJoin(Members(CGXAlliance::kMilitary, 7)->GetID()));
    // With the local player among them the limit is 4.
    static CGXCountry* local;
    // The lambda captures nothing, so it can only reach a static. Assigning it apart from the
    // declaration takes the current country on every run, where a static initialiser would keep
    // the first one.
    local = CGXCountry::_pCountry[12];
    LocalPlayer::hooks.country = [] { return local; };
    ScriptRolls({{100, 17}});
    // Five members were within the limit of 6; now the fifth already costs 33, so the roll of 17
    // refuses.
    EXPECT_FALSE(Amb().ShallWeAllowToJoin(Members(CGXAlliance::kMilitary, 5)->GetID()));
    // The hook outlives the test and would hand this country to later ones. The checks above are
    // EXPECTs, so a failure still reaches this line; a failed ASSERT would return before it.
    LocalPlayer::hooks.country = nullptr;
}

}  // namespace
}  // namespace aitest
