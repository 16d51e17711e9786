// The diplomatic part of a country: its questions over its own records and
// over the global alliances, wars and peace offers, its upkeep, its record,
// and the changes it makes to the alliance list.
#include <gtest/gtest.h>

#include "session/Game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "LeaveRequestLog.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/EventClasses.h"
#include "session/Scheduler.h"
#include "world/ScenarioInfo.h"
#include "world/CasusBelli.h"
#include "world/ProvinceHoldings.h"
#include "nations/CountryCreationInfo.h"
#include "world/Province.h"

namespace worldtest {
namespace {

constexpr int A = 5, B = 6, C = 7, D = 8;

class DiplomaticState : public DiplomacyFixture {
protected:
    DiplomaticState()
    {
        for (int id : {A, B, C, D})
            Country(id);
    }
    CGXCountry* Of(int id) { return CGXCountry::_pCountry[id]; }
    CGXDiplomacy& Dip(int id) { return *Of(id)->m_pDiplomacy; }
};

TEST_F(DiplomaticState, VassalsAndLordsFromTheAllianceList)
{
    Alliance(CGXAlliance::kVassal, {A, B});
    EXPECT_TRUE(Of(A)->IsVassal(B));
    EXPECT_FALSE(Of(B)->IsVassal(A));
    EXPECT_TRUE(Dip(B).AmIAVassal());
    EXPECT_EQ(Dip(B).GetLordCountry(), Of(A));
    EXPECT_EQ(Of(B)->GetLordCountry(), Of(A));
    // A vassalisation led by the owner itself makes nobody its lord.
    EXPECT_FALSE(Dip(A).AmIAVassal());
    EXPECT_EQ(Dip(A).GetLordCountry(), nullptr);
    // Allied both ways: the lord through its vassal, the vassal through its lord.
    EXPECT_TRUE(Of(A)->IsAllied(B));
    EXPECT_TRUE(Of(B)->IsAllied(A));
    EXPECT_FALSE(Of(B)->IsAllied(C));
    EXPECT_TRUE(Of(A)->IsFriend(B));
    EXPECT_TRUE(Of(C)->IsFriend(C));
    EXPECT_NE(Dip(A).GetVassalizationWith(B), NOID);
    EXPECT_EQ(Dip(A).GetVassalizationWith(C), NOID);
}

TEST_F(DiplomaticState, MilitaryAlliancesAndTheirLeader)
{
    CGXAlliance* dyn = Alliance(CGXAlliance::kDynastic, {C, A});
    CGXAlliance* mil = Alliance(CGXAlliance::kMilitary, {A, B, C});
    EXPECT_EQ(Dip(B).GetMilitaryAllianceWith(C), mil);
    EXPECT_EQ(Dip(B).GetMilitaryAllianceWith(D), nullptr);
    EXPECT_EQ(Dip(B).GetMilitaryAllianceID(), mil->GetID());
    EXPECT_EQ(Dip(D).GetMilitaryAllianceID(), NOID);
    EXPECT_TRUE(Dip(C).DoWeHaveAMilitaryAlliance());
    EXPECT_EQ(Dip(A).GetDynasticAllianceWith(C), dyn->GetID());
    EXPECT_EQ(Of(A)->HowManyAlliancesDoILead(), 1);
    EXPECT_EQ(Of(B)->HowManyAlliancesDoILead(), 0);
    EXPECT_TRUE(Of(A)->DoWeLeadAllianceWith(C));
    EXPECT_FALSE(Of(B)->DoWeLeadAllianceWith(C));
    // The country given is never asked.
    for (int k : {0, B, D, 339})
        EXPECT_TRUE(Of(A)->AreWeLeadersOfAnAlliances(k)) << k;
    EXPECT_FALSE(Of(B)->AreWeLeadersOfAnAlliances(A));
    // The recomputed flags make the military partners allied.
    CGXDipRelation::SetFlags();
    EXPECT_TRUE(Of(B)->IsMilitaryAllied(C));
    EXPECT_TRUE(Of(B)->IsAllied(C));
    EXPECT_FALSE(Of(B)->IsAllied(D));
}

TEST_F(DiplomaticState, WarsEnemiesAndTheAtWarFlag)
{
    CGXWar* w = War({A, B}, {C});
    CGXDipRelation::SetFlags();
    EXPECT_EQ(Dip(A).GetWarWith(C), w);
    EXPECT_EQ(Dip(C).GetWarWith(B), w);
    EXPECT_EQ(Dip(A).GetWarWith(B), nullptr);
    EXPECT_EQ(Dip(C).GetWarID(A), w->GetID());
    EXPECT_EQ(Dip(D).GetWarID(A), NOID);
    EXPECT_TRUE(Of(A)->IsEnemy(C));
    EXPECT_FALSE(Of(A)->IsEnemy(B));
    EXPECT_TRUE(Of(A)->IsFriend(B));  // the war pact
    EXPECT_FALSE(Of(A)->AmIAtWar());  // until validated
    Dip(A).Validate();
    EXPECT_TRUE(Of(A)->AmIAtWar());
    CGXCountryList list;
    list.Append(D);
    EXPECT_FALSE(Of(A)->AmIAtWarWith(list));
    list.Append(C);
    EXPECT_TRUE(Of(A)->AmIAtWarWith(list));
    // The pirates, natives and rebels stand against everyone, whatever the
    // records say, but never against themselves.
    for (int special : {337, 338, 339}) {
        Country(special);
        EXPECT_TRUE(Of(D)->IsEnemy(special)) << special;
        EXPECT_TRUE(Of(special)->IsEnemy(D)) << special;
        EXPECT_FALSE(Of(special)->IsEnemy(special)) << special;
    }
    EXPECT_FALSE(Of(D)->IsEnemy(336));
}

// A battle dates, for each enemy country of the list, the war GetWarWith
// gives for it, and no other: the first war in the list that has the two on
// opposite sides, whichever side each is on; slots without a country and
// repeated countries change nothing; a list longer than a battle ever has
// gives the same.
TEST_F(DiplomaticState, ABattleDatesTheWarEachEnemysWarQuestionGives)
{
    constexpr int E = 30;  // a slot without a country
    CGXWar* first = War({A}, {C});
    CGXWar* second = War({A}, {C, D});  // C's war is the first, D's this one
    CGXWar* defending = War({B}, {A});
    CGXWar* without = War({C}, {B});    // A takes no part
    CGXWar* later = War({D}, {A});      // D's war comes earlier
    CGXWar* wars[] = {first, second, defending, without, later};
    const CDate before(1, 2, 1450), day(6, 2, 1450);
    std::vector<int> many(40, D);
    many.push_back(B);
    struct Case {
        const char* why;
        std::vector<int> enemies;
    } cases[] = {
        {"one enemy", {C}},
        {"the first war per enemy", {C, D}},
        {"on either side", {B, D}},
        {"no country and repeats", {E, C, C, E}},
        {"none at war", {A, E}},
        {"longer than a battle", many},
    };
    for (const Case& c : cases) {
        for (CGXWar* w : wars)
            w->lastBattleDate = before;
        std::vector<CGXWar*> expected;
        for (int k : c.enemies)
            if (Of(k))
                if (CGXWar* w = Dip(A).GetWarWith(k))
                    expected.push_back(w);
        CGXCountryList list;
        for (int k : c.enemies)
            list.Append(k);
        Dip(A).SetLastBattleDateOfWarsWith(list, day);
        for (CGXWar* w : wars) {
            const bool dated = std::find(expected.begin(), expected.end(), w) != expected.end();
            EXPECT_EQ(w->lastBattleDate, dated ? day : before) << c.why << ", war " << (w - *wars);
        }
    }
    EXPECT_EQ(Dip(A).GetWarWith(D), second);
    EXPECT_EQ(Dip(A).GetWarWith(B), defending);
}

TEST_F(DiplomaticState, PeaceOffersOfEachForm)
{
    CGXWar* w = War({A, B}, {C, D});
    auto offer = [&](int from, int to, int sepFrom, int sepTo) {
        auto* o = new CGXPeaceOffer;
        o->war = w->GetID();
        o->from = from;
        o->to = to;
        o->separateFrom = sepFrom;
        o->separateTo = sepTo;
        gGlobal.m_PeaceOfferList.Append(o);
    };
    CGXCountryList ab, cd;
    ab.Append(A);
    ab.Append(B);
    cd.Append(C);
    cd.Append(D);
    const CGXDiplomacy& dip = Dip(A);
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(ab, cd, w->GetID()));
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(*w->attackers, *w->defenders, w->GetID()));
    offer(D, B, 1, 1);
    EXPECT_TRUE(dip.DoesPeaceOfferExistBetween(ab, cd, w->GetID()));
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(ab, cd, CGXID(5, 12345)));  // another war
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(*w->attackers, *w->defenders, w->GetID()));
    offer(C, A, 0, 0);  // leader to leader
    EXPECT_TRUE(dip.DoesPeaceOfferExistBetween(*w->defenders, *w->attackers, w->GetID()));
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(cd, *w->attackers, w->GetID()));
    offer(D, A, 1, 0);  // D alone to the attackers' leader
    EXPECT_TRUE(dip.DoesPeaceOfferExistBetween(cd, *w->attackers, w->GetID()));
    EXPECT_FALSE(dip.DoesPeaceOfferExistBetween(ab, *w->defenders, w->GetID()));
}

TEST_F(DiplomaticState, TradeRefusalsAndRestrictions)
{
    Rel(A, B).refuseTrade = 1;
    EXPECT_TRUE(Of(A)->AmIRefusingTrade(B));
    EXPECT_FALSE(Of(A)->AmIRefusingTrade(C));
    EXPECT_TRUE(Of(B)->AmIRefusedTrade(A));
    EXPECT_FALSE(Of(C)->AmIRefusedTrade(A));
    EXPECT_TRUE(Dip(A).DoIRefuseAnyOneTrade());
    EXPECT_FALSE(Dip(C).DoIRefuseAnyOneTrade());
    Of(C)->m_bTradeRestrictions = 1;
    for (int k : {A, B, D, 300})
        EXPECT_TRUE(Dip(C).AmIRefusingTrade(k)) << k;
    EXPECT_FALSE(Dip(C).AmIRefusingTrade(C));
    EXPECT_TRUE(Dip(C).DoIRefuseAnyOneTrade());
    EXPECT_TRUE(Of(D)->AmIRefusedTrade(C));
}

TEST_F(DiplomaticState, CasusBelliAndItsEarliestExpiry)
{
    EXPECT_FALSE(Of(A)->HasCB(B));
    EXPECT_EQ(Dip(A).GetExpiryDateOfCB(B), CDate(1, 1, 9999));
    Rel(A, B).AddCasusBelli(new CGXCasusBelli(0, 0, CDate(0, 0, 1501)));  // permanent kind
    EXPECT_TRUE(Of(A)->HasCB(B));
    EXPECT_EQ(Dip(A).GetExpiryDateOfCB(B), CDate(1, 1, 9999));
    Rel(A, B).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 5, 1503)));
    Rel(A, B).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 2, 1502)));
    EXPECT_EQ(Dip(A).GetExpiryDateOfCB(B), CDate(0, 2, 1502));
    Rel(C, D).permanentCB = 1;
    EXPECT_TRUE(Of(C)->HasCB(D));
    EXPECT_TRUE(Dip(C).DoWeHavePermanentCBAgainst(D));
}

TEST_F(DiplomaticState, UpkeepAtTheMonthAndTheStart)
{
    Rel(A, B).AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 0, 1490)));  // expired
    Rel(A, B).atWar = 1;
    CGXGenericEvent month(_CGXEVT_TIMER_MONTH_, ALLID);
    EXPECT_EQ(Dip(A).Update(&month), 0);
    EXPECT_FLOAT_EQ(Rel(A, A).value, 200.0f);
    EXPECT_TRUE(Rel(A, B).casusBelli.IsEmpty());
    EXPECT_FALSE(Of(A)->AmIAtWar());  // the month leaves the flag alone

    // Other events change nothing.
    Rel(A, A).value = 3.0f;
    CGXGenericEvent year(_CGXEVT_TIMER_YEAR_, ALLID);
    EXPECT_EQ(Dip(A).Update(&year), 0);
    EXPECT_FLOAT_EQ(Rel(A, A).value, 3.0f);

    // The start validates the war flag and, in a new game, reconciles the
    // values with the other side's.
    CGXScenarioInformation header;
    gGlobal.m_pScenarioInfo = &header;
    Rel(A, C).value = 0.0f;
    Rel(C, A).value = 60.0f;
    header.m_bSaved = 1;
    CGXGenericEvent start(_CGXEVT_GAME_STARTED_, ALLID);
    Dip(A).Update(&start);
    EXPECT_TRUE(Of(A)->AmIAtWar());
    EXPECT_FLOAT_EQ(Rel(A, C).value, 0.0f);  // a saved game keeps its values
    EXPECT_FLOAT_EQ(Rel(A, A).value, 3.0f);  // and its relation to itself
    header.m_bSaved = 0;
    Dip(A).Update(&start);
    EXPECT_FLOAT_EQ(Rel(A, C).value, 60.0f);
    gGlobal.m_pScenarioInfo = nullptr;
}

// A country's relation to itself as a saved game holds it (lowered since the
// last month) is what the loaded game starts with; a new game's start and
// every month set it to the top.
TEST_F(DiplomaticState, ASavedGamesStartKeepsTheRelationToItselfItWasSavedWith)
{
    CGXScenarioInformation header;
    gGlobal.m_pScenarioInfo = &header;
    CGXGenericEvent start(_CGXEVT_GAME_STARTED_, ALLID);
    CGXGenericEvent month(_CGXEVT_TIMER_MONTH_, ALLID);
    header.m_bSaved = 1;
    Rel(A, A).value = 125.0f;
    Dip(A).Update(&start);
    EXPECT_FLOAT_EQ(Rel(A, A).value, 125.0f);
    Dip(A).Update(&month);
    EXPECT_FLOAT_EQ(Rel(A, A).value, 200.0f);
    header.m_bSaved = 0;
    Rel(A, A).value = 125.0f;
    Dip(A).Update(&start);
    EXPECT_FLOAT_EQ(Rel(A, A).value, 200.0f);
    gGlobal.m_pScenarioInfo = nullptr;
}

TEST_F(DiplomaticState, RecordsAtZeroKeepTheirAgreements)
{
    struct Case {
        const char* why;
        void (*set)(CGXDipRelation&);
    };
    const Case cases[] = {
        {"trade agreement", [](CGXDipRelation& r) { r.trade = 1; }},
        {"military access", [](CGXDipRelation& r) { r.access = 1; }},
        {"warning", [](CGXDipRelation& r) { r.warned = CDate(0, 3, 1499); }},
        {"guarantee", [](CGXDipRelation& r) { r.guaranteed = CDate(0, 4, 1498); }},
    };
    for (const Case& c : cases) {
        for (CGXDipRelation& r : Dip(A).relation)
            r.Init(r.country), r.Reset(), r.warned = CDate(), r.guaranteed = CDate();
        c.set(Rel(A, B));
        const std::string text = WriteRecord(TOK_DIPLOMACY, Dip(A).GetScript());
        EXPECT_NE(text.find("relation"), std::string::npos) << c.why;
        for (CGXDipRelation& r : Dip(C).relation)
            r.Init(r.country), r.Reset(), r.warned = CDate(), r.guaranteed = CDate();
        auto parser = OpenRecord(text);
        Dip(C).ParseFields(*parser);
        EXPECT_EQ(WriteRecord(TOK_DIPLOMACY, Dip(C).GetScript(), "again.txt"), text) << c.why;
        EXPECT_EQ(Rel(C, B).trade, Rel(A, B).trade) << c.why;
        EXPECT_EQ(Rel(C, B).access, Rel(A, B).access) << c.why;
        EXPECT_EQ(Rel(C, B).warned, Rel(A, B).warned) << c.why;
        EXPECT_EQ(Rel(C, B).guaranteed, Rel(A, B).guaranteed) << c.why;
    }
}

// A value the record writes as 0.000 reads back as 0: written once, such a
// record would be gone from the game saved again after loading.
TEST_F(DiplomaticState, AValueThatRoundsToZeroIsNoRecord)
{
    for (CGXDipRelation& r : Dip(A).relation)
        r.Init(r.country), r.Reset(), r.warned = CDate(), r.guaranteed = CDate();
    Rel(A, B).value = 0.0003f;
    EXPECT_EQ(WriteRecord(TOK_DIPLOMACY, Dip(A).GetScript()).find("relation"), std::string::npos);
    Rel(A, B).value = -0.0006f;
    EXPECT_NE(WriteRecord(TOK_DIPLOMACY, Dip(A).GetScript(), "again.txt").find("-0.001"), std::string::npos);
}

TEST_F(DiplomaticState, TheRecordSkipsEmptySlotsAndPlainStatements)
{
    Rel(A, 200).value = 30.0f;  // slot 200 holds no country
    Rel(A, B).value = -12.0f;
    const std::string text = WriteRecord(TOK_DIPLOMACY, Dip(A).GetScript());
    EXPECT_EQ(text.find("value = 30"), std::string::npos) << text;
    EXPECT_NE(text.find("-12"), std::string::npos) << text;

    auto parser = OpenRecord("diplomacy = { colour = 3 relation = { tag = DAN value = 7 } }");
    Dip(C).ParseFields(*parser);
    EXPECT_FLOAT_EQ(Rel(C, CCountryDB::TagToID("DAN")).value, 7.0f);
    auto bare = OpenRecord("diplomacy = { relation = 4 }");
    EXPECT_NE(FatalOf([&] { Dip(C).ParseFields(*bare); }).find("No left curly"), std::string::npos);
}

TEST_F(DiplomaticState, CancellingADynasticTieDuringAWalkOnlyEmptiesIt)
{
    CGXAlliance* tie = Alliance(CGXAlliance::kDynastic, {A, B});
    CGXAlliance* other = Alliance(CGXAlliance::kDynastic, {A, C});
    tie->expiryDate = other->expiryDate = CDate(0, 0, 1600);
    CGXDipRelation::SetFlags();
    ASSERT_TRUE(Rel(A, B).dynastic);

    gGlobal.m_AllianceList.Lock();
    Dip(A).CancelDynasticAlliance(B);
    // Still in the list and alive while the walk holds it, but empty.
    EXPECT_TRUE(gGlobal.m_AllianceList.Contains(tie));
    EXPECT_TRUE(tie->participants.IsEmpty());
    EXPECT_FALSE(Rel(A, B).dynastic);
    EXPECT_TRUE(Rel(A, C).dynastic);
    EXPECT_EQ(Dip(A).GetDynasticAllianceWith(B), NOID);
    gGlobal.m_AllianceList.Unlock();
    // The day's upkeep dissolves it afterwards.
    CGXIntEvent date(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    gGlobal.m_AllianceList.Update(&date);
    EXPECT_FALSE(gGlobal.m_AllianceList.Contains(tie));

    // Outside a walk the alliance goes at once.
    Dip(C).CancelDynasticAlliance(A);
    EXPECT_FALSE(gGlobal.m_AllianceList.Contains(other));
    EXPECT_FALSE(Rel(A, C).dynastic);
}

TEST_F(DiplomaticState, CancelAlliancesAsksToLeaveEachSharedOne)
{
    CGXAlliance* mil = Alliance(CGXAlliance::kMilitary, {B, A});
    Alliance(CGXAlliance::kMilitary, {B, C});
    CGXAlliance* dyn = Alliance(CGXAlliance::kDynastic, {A, B});
    nationstest::LeaveRequestLog leaves;
    Dip(A).CancelAlliances(B);
    // The war handler that asks goes on first: the other machines learn of
    // the leaves only after it.
    EXPECT_TRUE(leaves.All().empty());
    gEventScheduler.ProcessAll();
    EXPECT_EQ(leaves.Of(A), (std::vector<CGXID>{mil->GetID(), dyn->GetID()}));
    EXPECT_EQ(leaves.All().size(), 2u);
    for (const auto& r : leaves.All())
        EXPECT_EQ(r.flag, 0);
}

// The war handlers that cancel the alliances run on every machine; the
// host's asks, and a client's request would be refused as not its own.
TEST_F(DiplomaticState, CancelAlliancesOnAClientAsksForNothing)
{
    Alliance(CGXAlliance::kMilitary, {B, A});
    nationstest::LeaveRequestLog leaves;
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionActive = [] { return true; };
    gGameHooks.SessionIsHost = [] { return false; };
    Dip(A).CancelAlliances(B);
    gEventScheduler.ProcessAll();
    gGameHooks.SessionObjectExists = nullptr;
    gGameHooks.SessionActive = nullptr;
    gGameHooks.SessionIsHost = nullptr;
    EXPECT_TRUE(leaves.All().empty());
}

TEST_F(DiplomaticState, AlliesInSlotOrder)
{
    Alliance(CGXAlliance::kVassal, {C, A});
    War({C, B}, {D});
    CGXDipRelation::SetFlags();
    CGXCountryList allies;
    Of(C)->AppendAllies(allies);
    std::vector<int> got;
    for (int k : allies)
        got.push_back(k);
    EXPECT_EQ(got, (std::vector<int>{A, B, C}));
}

TEST_F(DiplomaticState, PossibleVassalsNeedACityWeHold)
{
    const int free = 40;  // an empty slot with a current creation record
    CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[free];
    info.date = CDate(0, 0, 1400);
    info.expiryDate = CDate(0, 0, 1600);
    info.minimum.RemoveAll();
    info.minimum.Append(101);
    info.minimum.Append(102);
    Province(101, Of(A), Of(C));  // held by a third country
    Province(102, Of(A), Of(A), true, true);  // a colony
    CGXCountryList list;
    Of(A)->BuildPossibleVassalList(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(Of(A)->CanLiberateVassals());
    Country(339);
    CProvince::GetProvince(101)->controller = Of(339);  // the rebels hold it
    Of(A)->BuildPossibleVassalList(list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(*list.Begin(), free);
    // An expired record offers nothing.
    info.expiryDate = CDate(0, 0, 1500);
    EXPECT_FALSE(Of(A)->CanLiberateVassals());
    info.minimum.RemoveAll();
    info.date = info.expiryDate = CDate();
}

}  // namespace
}  // namespace worldtest
