// A country's missions: offers drawn on the host and built from the event on
// every machine, one per kind; taking one up into a free slot; completion and
// failure; the mission game's objective by kind; the scenario's "mission"
// block; and the gate rows of what a client may ask.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "foundation/ParserHooks.h"
#include "foundation/countrydb.h"
#include "nations/SenderGate.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/TradingPost.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Country slots: Home() uses K unless told otherwise, and L is the second country where a test
// needs a foreign holder or another player.
constexpr int K = 5, L = 6;

// Drives missions the way the game does: an offer arrives as event 204, ActivateMission moves it
// to a slot, and an end event books the points and frees the slot. Tests run as the host until
// BeClient(). The game type, the parser hook and the trade process are static, so the fixture puts
// them back.
class Missions : public RulersFixture {
protected:
    Missions()
    {
        savedGameType = CGXGame::_nGameType;
        settings->SetWord(CSettings::kWordBaseVp, 1);
    }
    ~Missions() override
    {
        CGXGame::_nGameType = savedGameType;
        gParserHooks.ReadMission = nullptr;
        // One test allocates this; for the others the pointer is null and delete does nothing. It
        // is cleared so that the next test does not meet a freed object.
        delete CGXGame::_pCOTCalcProcess;
        CGXGame::_pCOTCalcProcess = nullptr;
    }

    // A country holding province 700 (a city) and 701.
    CGXCountry* Home(int id = K)
    {
        // The country comes first because both provinces are handed to it, as owner and as holder.
        // Tests about foreign control change other provinces and leave these two alone.
        CGXCountry* c = Country(id);
        Prov(700);
        Prov(701);
        Province(700, c, c);
        Province(701, c, c);
        c->m_nCapital = 700;
        return c;
    }

    // The host's offer as every machine receives it: a province mission of
    // the kind over province 700, five years to do it.
    static CGXID Offer(CGXCountry* c, int kind, int reward = 20, int penalty = 13)
    {
        const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
        CGXDynMissionEvent e(204, c->GetID());
        auto* d = e.GetData();
        d->mission = id;
        d->kind = kind;
        d->arg3 = 700;
        d->arg1 = reward;
        d->arg2 = penalty;
        // A span of five years, not a calendar date. Activation adds it to the current date: taken
        // up on 3/4/1500, the mission ends on 3/4/1505.
        d->date = CDate(0, 0, 5);
        EXPECT_EQ(c->Update(&e), 3);
        return id;
    }

    static CGXMission* At(const CGXID& id)
    {
        // Null when no object has the id or when it is not a mission, so the tests use it to see
        // whether a mission has been destroyed.
        return dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
    }
    static std::vector<CGXID> Offers(const CGXCountry* c)
    {
        // Copied in list order, so comparing with a vector checks the order of the offers as well
        // as their ids.
        std::vector<CGXID> out;
        for (const CGXID& id : *c->m_pMissions)
            out.push_back(id);
        return out;
    }
    // The posted events of a type, taken out of the queue.
    static std::vector<std::unique_ptr<CGXEvent>> TakePosted(uint32_t type)
    {
        // Empties the whole queue. Events of other types land in the second vector and are
        // destroyed on return, so a test that needs two types cannot get them with two calls. The
        // caller owns what is returned.
        std::vector<std::unique_ptr<CGXEvent>> taken, others;
        while (CGXEvent* e = gEventScheduler.Pop())
            (e->GetType() == type ? taken : others).emplace_back(e);
        return taken;
    }
    static void End(CGXCountry* c, uint32_t type, const CGXID& id)
    {
        // Hands the end event straight to the country, with no queue between. The result is 3 even
        // when the mission is already gone, which lets a test report the same end twice.
        CGXMissionEvent e(type, c->GetID());
        e.GetData()->mission = id;
        e.GetData()->country = c->GetID();
        EXPECT_EQ(c->Update(&e), 3);
    }

    int32_t savedGameType = 0;
};

TEST_F(Missions, ANewOfferReplacesTheOfferOfItsKindOnly)
{
    CGXCountry* c = Home();
    const CGXID first = Offer(c, 4);
    const CGXID hold = Offer(c, 1);
    const CGXID second = Offer(c, 4);
    // The old offer of kind 4 is removed and the new one goes to the end, behind the offer of kind
    // 1, which is untouched.
    EXPECT_EQ(Offers(c), (std::vector<CGXID>{hold, second}));
    EXPECT_EQ(At(first), nullptr) << "the replaced offer is gone";
    ASSERT_NE(At(second), nullptr);
    EXPECT_EQ(At(second)->GetX(), 700);
    EXPECT_EQ(At(second)->pointsWon, 20);
    EXPECT_EQ(At(second)->pointsLost, 13);
    EXPECT_STRNE(At(second)->title, "") << "its texts are built";
    EXPECT_TRUE(c->DoWeHaveAMission(4));
    EXPECT_TRUE(c->DoWeHaveAMission(1));
    EXPECT_FALSE(c->DoWeHaveAMission(5));
}

TEST_F(Missions, AnOfferOfAnUnknownKindOrUnderATakenIdIsDropped)
{
    CGXCountry* c = Home();
    const CGXID taken = Offer(c, 1);
    // The nearest numbers on either side of the valid kinds, 0 to 10. Both events count as
    // handled, yet neither adds an offer.
    for (int kind : {-1, 11}) {
        CGXDynMissionEvent e(204, c->GetID());
        e.GetData()->mission = CGXDynamicObject::GetUniqueDynamicID();
        e.GetData()->kind = kind;
        EXPECT_EQ(c->Update(&e), 3);
    }
    // A valid kind under an id already in use. The type checked at the end shows that the first
    // mission was not overwritten: it is still of kind 1, not 4.
    CGXDynMissionEvent again(204, c->GetID());
    again.GetData()->mission = taken;
    again.GetData()->kind = 4;
    EXPECT_EQ(c->Update(&again), 3);
    EXPECT_EQ(Offers(c), std::vector<CGXID>{taken});
    EXPECT_EQ(At(taken)->type, 1);
}

TEST_F(Missions, TheHostDrawsTheOfferAndEveryMachineBuildsItFromTheEvent)
{
    CGXCountry* c = Home();
    // With incomes 5 and 9 the pick for a mission to hold a province is predictable: 701.
    Prov(700)->income = 5;
    Prov(701)->income = 9;
    c->RequestNewMission(1);
    // The request is taken out of the queue and kept, so the same event can be given to the
    // country twice, first as a client and then as the host.
    auto requests = TakePosted(_CGXEVT_REQUEST_NEW_MISSION_);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->GetReceiver(), c->GetID());

    // A client leaves the request to the host and draws nothing.
    BeClient();
    const uint32_t before = GameRandom().GetState();
    // 0 leaves the event unhandled, in contrast to the 3 the host returns for the same event
    // below.
    EXPECT_EQ(c->Update(requests[0].get()), 0);
    EXPECT_TRUE(TakePosted(204).empty());
    EXPECT_EQ(GameRandom().GetState(), before);

    // Fresh hooks turn this machine back into the host.
    gGameHooks = CGXGameHooks();
    EXPECT_EQ(c->Update(requests[0].get()), 3);
    auto offers = TakePosted(204);
    ASSERT_EQ(offers.size(), 1u);
    const auto* d = static_cast<CGXDynMissionEvent*>(offers[0].get())->GetData();
    EXPECT_EQ(d->kind, 1);
    EXPECT_EQ(d->arg3, 701) << "the richer province to hold";
    EXPECT_EQ(d->arg1, 20);
    EXPECT_EQ(d->arg2, 13);
    EXPECT_EQ(d->date, CDate(0, 0, 5));
    EXPECT_TRUE(offers[0]->GetLocalFlag() && offers[0]->GetNetworkFlag()) << "for every machine";
    EXPECT_EQ(At(d->mission), nullptr) << "the host's candidate is not kept";

    // A client builds it under the host's id.
    BeClient();
    // This works because the host kept no object under the id: an offer whose id is taken would be
    // dropped. Province 701 comes from the event, not from a choice made here.
    EXPECT_EQ(c->Update(offers[0].get()), 3);
    // The state was noted before the host handled the request, so this covers the host's part too.
    EXPECT_EQ(GameRandom().GetState(), before);
    ASSERT_NE(At(d->mission), nullptr);
    EXPECT_EQ(At(d->mission)->GetX(), 701);
    EXPECT_EQ(Offers(c), std::vector<CGXID>{d->mission});
}

TEST_F(Missions, NoOfferForAnUnknownKindOrAnUnusableMission)
{
    CGXCountry* c = Home();
    c->m_pTechnology->naval.level = 0;  // no shipyards yet: no shipyard mission
    // Two reasons for the same silence: 11 is no kind at all, while 4 is a valid kind that this
    // country cannot use at naval level 0. Both requests are handled and post no offer.
    for (int kind : {11, 4}) {
        CGXMissionTypeEvent e(_CGXEVT_REQUEST_NEW_MISSION_, c->GetID());
        e.GetData()->kind = kind;
        EXPECT_EQ(c->Update(&e), 3) << kind;
    }
    EXPECT_TRUE(TakePosted(204).empty());
}

TEST_F(Missions, TakingUpAnOfferGivesItsDeadlineAndTheFirstFreeSlot)
{
    CGXCountry* c = Home();
    gpTimer->SetDate(CDate(3, 4, 1500));
    const CGXID hold = Offer(c, 1);
    const CGXID yard = Offer(c, 4);
    // A slot and the counter belong together, so both are set by hand. With slot 0 taken, the
    // offer must land in slot 1.
    c->m_aActiveMissions[0] = CGXDynamicObject::GetUniqueDynamicID();  // a slot in use
    c->m_nActiveMissions = 1;
    c->ActivateMission(hold);
    EXPECT_EQ(Count(_CGXEVT_MISSION_ACTIVATED_, true), 1) << "processed here and sent";
    EXPECT_EQ(c->m_aActiveMissions[1], hold);
    EXPECT_EQ(c->m_nActiveMissions, 2);
    EXPECT_EQ(Offers(c), std::vector<CGXID>{yard});
    EXPECT_EQ(At(hold)->date, CDate(3, 4, 1505));

    // Taken up again (a late copy): the deadline stays.
    c->ActivateMission(hold);
    EXPECT_EQ(At(hold)->date, CDate(3, 4, 1505));
    EXPECT_EQ(c->m_nActiveMissions, 2);

    // A mission that no longer exists sends nothing.
    DeliveredList().clear();
    c->ActivateMission(CGXDynamicObject::GetUniqueDynamicID());
    EXPECT_TRUE(DeliveredList().empty());
}

TEST_F(Missions, WithThreeMissionsUnderWayAnOfferStaysAsItWas)
{
    CGXCountry* c = Home();
    // The ids belong to no mission; being occupied is enough to close a slot. The offer then keeps
    // its place in the list and its span of five years.
    for (CGXID& slot : c->m_aActiveMissions)
        slot = CGXDynamicObject::GetUniqueDynamicID();
    c->m_nActiveMissions = 3;
    const CGXID hold = Offer(c, 1);
    c->ActivateMission(hold);
    EXPECT_EQ(At(hold)->date, CDate(0, 0, 5)) << "still the span, so a later activation counts from then";
    EXPECT_EQ(Offers(c), std::vector<CGXID>{hold});
    EXPECT_EQ(c->m_nActiveMissions, 3);
}

TEST_F(Missions, CompletionAndFailureBookTheirPointsAndFreeTheSlot)
{
    struct Case {
        const char* what;
        uint32_t type;
        bool host;
        float points;
    };
    const Case cases[] = {
        {"completed on the host", _CGXEVT_MISSION_COMPLETED_, true, 10.0f},
        {"failed on the host", _CGXEVT_MISSION_FAILED_, true, -6.0f},
        {"completed on a client", _CGXEVT_MISSION_COMPLETED_, false, 10.0f},
    };
    for (const Case& k : cases) {
        // The row before may have left this machine a client, so the host's hooks come back first.
        // The country is rebuilt as well: the points are compared as absolute values and must
        // start from nothing.
        gGameHooks = CGXGameHooks();
        delete CGXCountry::_pCountry[K];
        CGXCountry* c = Home();
        // Different reward and penalty, 10 and 6, so the expected +10 and -6 show which of the two
        // was booked.
        const CGXID id = Offer(c, 1, 10, 6);
        c->ActivateMission(id);
        ASSERT_EQ(c->m_aActiveMissions[0], id);
        const float vp = c->m_fVP;
        // Switching here, after the offer and its activation, leaves the end event as the only
        // step done as a client.
        if (!k.host)
            BeClient();
        const uint32_t before = GameRandom().GetState();
        End(c, k.type, id);
        EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_MISS], k.points) << k.what;
        EXPECT_FLOAT_EQ(c->m_fVP, vp + k.points) << k.what;
        EXPECT_EQ(c->m_aActiveMissions[0], NOID) << k.what;
        EXPECT_EQ(c->m_nActiveMissions, 0) << k.what;
        EXPECT_EQ(At(id), nullptr) << k.what;
        EXPECT_EQ(GameRandom().GetState(), before) << k.what;
        const auto asked = TakePosted(_CGXEVT_REQUEST_NEW_MISSION_);
        // Points and slot change on both kinds of machine, but the host alone asks for a
        // replacement, of the same kind as the mission that ended.
        ASSERT_EQ(asked.size(), k.host ? 1u : 0u) << k.what;
        if (k.host)
            EXPECT_EQ(static_cast<CGXMissionTypeEvent*>(asked[0].get())->GetData()->kind, 1);
        // A second report of the same end changes nothing.
        End(c, k.type, id);
        EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_MISS], k.points) << k.what;
    }
}

TEST_F(Missions, TheHostsStatusCheckEndsAMissionEverywhere)
{
    CGXCountry* c = Home();
    const CGXID id = Offer(c, 1, 20, 13);
    c->ActivateMission(id);
    // For a mission to hold a province, the end of the time is the moment of success: 700 is still
    // held, so it completes and pays its 20 points.
    gpTimer->SetDate(CDate(1, 0, 1505));  // past the deadline, the province held
    CGXGenericEvent frame(24, c->GetID());
    c->Update(&frame);
    EXPECT_EQ(Count(_CGXEVT_MISSION_COMPLETED_, true), 1);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_MISS], 20.0f);
    EXPECT_EQ(c->m_nActiveMissions, 0);
}

TEST_F(Missions, TheLocalPlayersMonthOnAClientTakesUpAnOfferEverywhere)
{
    CGXCountry* c = Home();
    // The month event makes the choice for a country played at this machine; the missions setting
    // is switched on for it too.
    gCountryControl[K] = 1;  // the player at this machine
    settings->SetWord(CSettings::kWordMissions, 1);
    const CGXID hold = Offer(c, 1);
    BeClient();
    CGXTimerEvent month(22, c->GetID());
    c->Update(&month);
    EXPECT_EQ(c->m_aActiveMissions[0], hold);
    EXPECT_EQ(Count(_CGXEVT_MISSION_ACTIVATED_, true), 1) << "the choice travels to the others";
    EXPECT_TRUE(TakePosted(_CGXEVT_REQUEST_NEW_MISSION_).empty()) << "offers are the host's to keep up";
}

// ------------------------------------------------ the mission game's objective

TEST_F(Missions, TheObjectiveMovesByItsKind)
{
    CGXCountry* c = Home();
    CGXCountry* other = Country(L);
    CGXGame::_nGameType = 3;
    // CheckMissions moves a country only if it is major and the game type is 3, so both are set
    // before the table runs.
    c->m_bMajor = 1;
    // 700, 701 ours and held; 702 ours, held by L; 703 L's; 704 nobody's.
    for (int id : {702, 703, 704})
        Prov(id);
    Province(702, c, other);
    Province(703, other, other);
    Province(704, nullptr, nullptr);
    struct Case {
        const char* what;
        int type;
        std::vector<int> listed;
        // -1 is the regular check, used here for kinds 0, 1 and 8. Kinds 2, 5 and 7 move when
        // their own number is passed, as the report of a deed; a number that does not match the
        // objective changes nothing.
        int call;  // the CheckMissions argument
        float before, after;
        int missionProvince = 0;
    };
    // Conquer counts 700 and 701 of the four, adding 2 * 20.1 / 48 = 0.8375; hold counts just 700.
    // One of two listed colonies is worth 101 / 2 = 50.5. Control is recomputed and can fall:
    // three of four give 75, whatever stood there before. An empty list leaves the value alone, so
    // there is no division by zero.
    const Case cases[] = {
        {"conquer: owned and held", 0, {700, 701, 702, 703}, -1, 0.0f, 2.0f * 20.1f / 48.0f},
        {"hold: held", 1, {700, 702, 703, 704}, -1, 1.0f, 1.0f + 10.1f / 48.0f},
        {"colonise: the new colony", 2, {700, 701}, 2, 0.0f, 50.5f, 701},
        {"colonise: not a listed one", 2, {700, 701}, 2, 0.0f, 0.0f, 702},
        {"colonial empire: a new colony", 5, {}, 5, 3.0f, 13.0f, 701},
        {"colonial empire: a grown city", 5, {}, 5, 3.0f, 3.0f, 700},
        {"conversion to the catholic faith", 7, {}, 7, 10.0f, 30.0f},
        {"control: ours or nobody's", 8, {700, 701, 704, 703}, -1, 90.0f, 75.0f},
        {"another kind's deed", 0, {700}, 2, 0.0f, 0.0f},
        {"an empty area", 1, {}, -1, 4.0f, 4.0f},
        {"no objective", -1, {700}, -1, 4.0f, 4.0f},
        {"no objective above 8", 9, {700}, -1, 4.0f, 4.0f},
    };
    // The colonial empire rows look at the settlement in the mission province: 400 people in 701
    // count as a new colony and earn 10, while the 12000 in 700 earn nothing.
    for (auto [province, people] : {std::pair{701, 400.0f}, std::pair{700, 12000.0f}}) {
        auto* city = new CGXCity;
        city->SetPopulation(people);
        city->SetInProvince(province);
        c->m_cities.Append(city);
    }
    for (const Case& k : cases) {
        c->m_nMissionType = k.type;
        c->m_missionAreas.RemoveAll();
        for (int id : k.listed)
            c->m_missionAreas.Append(id);
        c->m_fMissionPercentage = k.before;
        c->m_nMissionProvince = k.missionProvince;
        c->CheckMissions(k.call);
        EXPECT_NEAR(c->m_fMissionPercentage, k.after, 1e-4) << k.what;
    }
}

TEST_F(Missions, OnlyAMajorCountryInTheMissionGameMoves)
{
    CGXCountry* c = Home();
    c->m_nMissionType = 8;
    c->m_missionAreas.Append(700);
    // Each pair breaks one condition: not major in game type 3, then major in types 0 and 2. The
    // country holds the single listed province, so without these conditions the control objective
    // would show 100 and not 0.
    for (auto [major, type] : {std::pair{0, 3}, std::pair{1, 0}, std::pair{1, 2}}) {
        c->m_bMajor = major;
        CGXGame::_nGameType = type;
        c->m_fMissionPercentage = 0.0f;
        c->CheckMissions(-1);
        EXPECT_EQ(c->m_fMissionPercentage, 0.0f) << major << " " << type;
    }
}

TEST_F(Missions, ConqueringFourProvincesTakesSixtyMonths)
{
    CGXCountry* c = Home();
    for (int id : {702, 703}) {
        Prov(id);
        Province(id, c, c);
    }
    CGXGame::_nGameType = 3;
    c->m_bMajor = 1;
    c->m_nMissionType = 0;
    for (int id : {700, 701, 702, 703})
        c->m_missionAreas.Append(id);
    // Four provinces add 4 * 20.1 / 48 = 1.675 a month. After 59 months that is 98.825, and the
    // 60th brings 100.5, past the goal. With a rate of 20 the sum would be exactly 100, and float
    // rounding could leave it just short.
    for (int month = 1; month <= 59; ++month)
        c->CheckMissions(-1);
    EXPECT_LT(c->m_fMissionPercentage, 100.0f);
    c->CheckMissions(-1);
    EXPECT_GE(c->m_fMissionPercentage, 100.0f);
}

TEST_F(Missions, DefeatingAnAllianceCountsTheListedMembers)
{
    CGXCountry* c = Home();
    c->m_nMissionType = 3;
    // For this objective the list holds country slots, not provinces.
    for (int slot : {6, 7, 8, 9})
        c->m_missionAreas.Append(slot);
    CGXCountryList giving;
    for (int slot : {7, 9, 12})
        giving.Append(slot);
    // Of 7, 9 and 12, the first two are listed, so 2 * 101 / 4 = 50.5; country 12 is ignored. This
    // test sets neither the major flag nor the game type, which CheckMissions asks for.
    c->DefeatAlliance(&giving);
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 2.0f * 101.0f / 4.0f);
    // No list means no defeated members; the value stays as it was.
    c->DefeatAlliance(nullptr);
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 2.0f * 101.0f / 4.0f);
}

TEST_F(Missions, MonopoliesAndTradeEmpiresCountLevelsAboveFive)
{
    CGXCountry* c = Home();
    CGXGame::_nGameType = 3;
    c->m_bMajor = 1;
    CGXGame::_pCOTCalcProcess = new CGXCOTCalcProcess;
    // Two of the three levels are above 5. At 10 points each that makes 20, which replaces the 50
    // set below; a level of exactly 5 does not count.
    for (float level : {6.0f, 5.0f, 6.0f}) {
        auto* cot = new CGXCOT;
        cot->merchants[K] = new CGXCOTMerchant;
        cot->merchants[K]->SetLevel(level);
        CGXGame::_pCOTCalcProcess->AddCOT(cot);
    }
    c->m_nMissionType = 4;
    c->m_fMissionPercentage = 50.0f;
    c->CheckMissions(4);
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 20.0f) << "recomputed, not added";

    c->m_nMissionType = 6;
    c->m_fMissionPercentage = 0.0f;
    c->m_nMissionProvince = 701;
    CGXTradingPost post;
    Prov(701)->tradingPost = &post;
    // The same limit as for the monopolies: level 5 earns nothing, level 6 earns 5 points. Here
    // the gain is for the one post in the mission province.
    post.SetLevel(5.0f);
    c->CheckMissions(6);
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 0.0f);
    post.SetLevel(6.0f);
    c->CheckMissions(6);
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 5.0f);
    // The post is a local variable and dies with this test, while the province lives on in the
    // fixture; the pointer must be cleared before that.
    Prov(701)->tradingPost = nullptr;
}

// ------------------------------------------------ the scenario's "mission" block

TEST_F(Missions, TheScenarioBlockSetsTheObjective)
{
    gParserHooks.ReadMission = CGXCountry::ReadMissionBlock;
    const int fra = CCountryDB::TagToID("FRA");
    const int por = CCountryDB::TagToID("POR");
    CGXCountry* c = Country(fra);
    // Set so that the second block has something to replace: 12.5 below shows that the percentage
    // is overwritten, not added to the 40.
    c->m_fMissionPercentage = 40.0f;
    WriteUserFile("m.txt", "mission = { tag = FRA missiontype = 4 missionarea = { 5 6 } missionalliance = { POR }\n"
                           "  missionareaname = \"MISSAREA_TEST\" missionname = \"Take the coast\" missiontype = x }\n"
                           "mission = { tag = FRA missionpercentage = 12.5 }\n");
    {
        CGXParser p("m.txt", "r");
        p.Parse();
    }
    EXPECT_EQ(c->m_bMajor, 1);
    EXPECT_EQ(c->m_nMissionType, 3) << "stored minus one; a word is skipped";
    std::vector<int> area;
    for (int id : c->m_missionAreas)
        area.push_back(id);
    // The allied countries go into the same list as the provinces, after them and as country
    // numbers, which is the form DefeatAlliance compares with.
    EXPECT_EQ(area, (std::vector<int>{5, 6, por}));
    EXPECT_STREQ(c->m_szMissionName, "Take the coast");
    EXPECT_FLOAT_EQ(c->m_fMissionPercentage, 12.5f) << "each block starts from nothing";
    EXPECT_STREQ(c->GetMissionAreaName(), "MISSAREA_TEST") << "a key the texts lack shows as written";
    // A key the texts do have comes back translated, where the unknown one above came back
    // unchanged.
    std::strcpy(c->m_szMissionAreaName, "BVPMISS");
    EXPECT_STREQ(c->GetMissionAreaName(), "Missions");
}

TEST_F(Missions, ABrokenScenarioBlockNamesFileAndLine)
{
    gParserHooks.ReadMission = CGXCountry::ReadMissionBlock;
    // FRA exists, so the rows that name it fail on what their block contains. ENG is not created,
    // which is what the first row needs.
    Country(CCountryDB::TagToID("FRA"));
    struct Case {
        const char* text;
        const char* message;
    };
    // The tag must come first because the fields after it are stored in the country it names. A
    // plain number where a list belongs and a list cut off by the end of the file give the same
    // message; a block cut off between fields has its own.
    const Case cases[] = {
        {"mission = { tag = ENG missiontype = 1 }", "mission referring to non existant country"},
        {"mission = { missiontype = 1 tag = FRA }", "tag must be first in mission field"},
        {"mission = { tag = FRA mission = { type = 1 } }", "Country : Unexpected field"},
        {"mission = { tag = FRA missionarea = 5 }", "country.ownedprovinces"},
        {"mission = { tag = FRA\nmissionalliance = { POR", "country.ownedprovinces"},
        {"mission = { tag = FRA missionname = 5 }", "No Name (scenario mission name)"},
        {"mission = { tag = FRA missionareaname = { } }", "No Name (scenario mission area name)"},
        {"mission = { tag = FRA\nmissiontype = 1\n", "the file ends inside the mission block"},
    };
    for (const Case& k : cases) {
        WriteUserFile("bad.txt", k.text);
        const std::string message = FatalOf([] {
            CGXParser p("bad.txt", "r");
            p.Parse();
        });
        // The row's own message has to be part of the fatal text, along with the file name and the
        // word Line.
        EXPECT_NE(message.find(k.message), std::string::npos) << k.text << " -> " << message;
        EXPECT_NE(message.find("bad.txt"), std::string::npos) << message;
        EXPECT_NE(message.find("Line"), std::string::npos) << message;
    }
}

// --------------------------------------------------------------- the gate

TEST_F(Missions, AClientAsksForItsOwnCountryAndTakesUpOnlyItsOffers)
{
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // Player 1 plays K and player 2 plays L; anyone else gets 0. The gate compares this country
    // with the receiver of the event.
    CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? K : player == 2 ? L : 0; });
    CGXCountry* c = Home();
    Country(L);
    const CGXID offer = Offer(c, 1);
    const CGXID active = Offer(c, 4);
    // Activation takes this mission out of the offers. It still exists and belongs to K, but may
    // not be taken up a second time.
    c->ActivateMission(active);
    auto ask = [](int country, int kind) {
        auto e = std::make_unique<CGXMissionTypeEvent>(_CGXEVT_REQUEST_NEW_MISSION_, CGXID(kIdTypeCountry, country));
        e->GetData()->kind = kind;
        // Returned as a pointer to the base class so that the three helpers yield the same type
        // and fit one column of the table.
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto take = [](int country, const CGXID& id) {
        auto e = std::make_unique<CGXMissionEvent>(_CGXEVT_MISSION_ACTIVATED_, CGXID(kIdTypeCountry, country));
        e->GetData()->mission = id;
        e->GetData()->country = CGXID(kIdTypeCountry, country);
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto end = [](uint32_t type, const CGXID& id) {
        auto e = std::make_unique<CGXMissionEvent>(type, CGXID(kIdTypeCountry, K));
        e->GetData()->mission = id;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    // The two rows with the same offer differ in the player alone, so the refusal comes from who
    // is asking. Kind 10 is the highest accepted and 11 the first refused. Player 1 may not report
    // the end of even his own active mission: completion and failure are for the host to announce.
    Case cases[] = {
        {"an offer for us", ask(K, 10), 1, true},
        {"an offer for another", ask(K, 1), 2, false},
        {"a kind that does not exist", ask(K, 11), 1, false},
        {"a negative kind", ask(K, -1), 1, false},
        {"our offer taken up", take(K, offer), 1, true},
        {"another's offer", take(K, offer), 2, false},
        {"a mission under way", take(K, active), 1, false},
        {"no such mission", take(K, CGXDynamicObject::GetUniqueDynamicID()), 1, false},
        {"a completion", end(_CGXEVT_MISSION_COMPLETED_, active), 1, false},
        {"a failure", end(_CGXEVT_MISSION_FAILED_, active), 1, false},
    };
    // By reference, since a row owns its event through a unique_ptr and cannot be copied.
    for (Case& k : cases)
        EXPECT_EQ(CGXSenderGate::Check(k.event.get(), k.player), k.accepted) << k.what;
    CGXDynMissionEvent made(204, c->GetID());
    made.GetData()->mission = CGXDynamicObject::GetUniqueDynamicID();
    EXPECT_FALSE(CGXSenderGate::Check(&made, 1)) << "offers are the host's";
    // The gate is static and would otherwise carry this test's player table into the next one.
    CGXSenderGate::Reset();
}

}  // namespace
}  // namespace worldtest
