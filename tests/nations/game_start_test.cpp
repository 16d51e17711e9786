// The start of the game for a country, the small country-level events and
// a province changing hands, as every machine applies them.
#include "../ai/AIRecorder.h"
#include <gtest/gtest.h>

#include <vector>

#include "session/SessionHooks.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"

#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "../world/diplomacy/DiplomacyFixture.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "ai/Router.h"
#include "world/City.h"
#include "world/Mission.h"
#include "world/Monarch.h"
#include "world/ProvinceHoldings.h"
#include "world/Province.h"
#include "world/Cheats.h"
#include "nations/RevoltRiskMods.h"

namespace worldtest {
namespace {

// Slots in CGXCountry::_pCountry; the fixture creates a plain country in each.
constexpr int A = 5, B = 6, C = 7;

// The mission kinds the country asked the host for (the posted 200s).
std::vector<int> MissionsAsked(const CGXCountry& c)
{
    // The callback captures nothing, so it can reach only static storage. It therefore collects
    // the requests of all countries, and the filter by receiver comes afterwards. The list
    // outlives the call and must be cleared each time.
    static std::vector<std::pair<CGXID, int>> posted;
    posted.clear();
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_REQUEST_NEW_MISSION_)
            posted.emplace_back(e->GetReceiver(), static_cast<CGXMissionTypeEvent*>(e)->GetData()->kind);
    });
    std::vector<int> kinds;
    for (const auto& [receiver, kind] : posted)
        if (receiver == c.GetID())
            kinds.push_back(kind);
    return kinds;
}

// Fixture for all the tests below. It makes three countries, lends the game a scenario header the
// tests can edit, and records what the computer players are told. Tests run as the host unless
// they call BecomeClient.
class GameStart : public DiplomacyFixture {
public:
    // Every notification the computer players are sent.
    AIRecorder ai;

protected:
    GameStart()
    {
        gGlobal.m_pScenarioInfo = &header;
        for (int id : {A, B, C})
            Country(id);
    }
    // Runs before the members are destroyed, so the global pointer to header is gone before header
    // is. Clearing the session hooks also ends a client role that a test took on.
    ~GameStart() override
    {
        gGlobal.m_pScenarioInfo = nullptr;
        gpPlayer = nullptr;
        gGameHooks.SessionObjectExists = nullptr;
        gGameHooks.SessionActive = nullptr;
        gGameHooks.SessionIsHost = nullptr;
    }

    CGXCountry* Of(int id) { return CGXCountry::_pCountry[id]; }
    // Calls the handler directly, so only c starts although the event is addressed to everyone. It
    // returns 0, unlike the 3 that Update gives for the events further down.
    int Start(CGXCountry* c)
    {
        CGXGenericEvent e(_CGXEVT_GAME_STARTED_, ALLID);
        return c->handleGameStarted(&e);
    }
    // A local player in slot id, replacing the plain country there.
    CGXPlayer* Player(int id)
    {
        // The old country is deleted, so a pointer taken from Of(id) before this call dangles.
        // Call Player first and fetch pointers afterwards.
        delete CGXCountry::_pCountry[id];
        auto* p = new CGXPlayer(id);
        CGXCountry::_pCountry[id] = p;
        InstallPlayerHooks();
        gpPlayer = p;
        gCountryControl[id] = 1;
        return p;
    }
    // Sets only the flag on the province; the country's m_knownProvinces list is left alone, which
    // the capital test below relies on.
    void Discover(int country, int province) { CProvince::GetProvince(province)->discoveredBy[country] = 1; }

    // gGlobal points here during a test, so changing m_bSaved or m_bTutorial changes what the next
    // Start sees.
    CGXScenarioInformation header;
};

TEST_F(GameStart, TheStepsRunInTheirOrderAndMissionsAreAskedOnTheHost)
{
    CGXCountry* c = Of(A);
    c->m_bMajor = 1;
    settings->SetWord(CSettings::kWordMissions, 1);
    // Any value but 0 will do; it makes the reset visible.
    c->m_nDynamism = 4;
    EXPECT_EQ(Start(c), 0);
    EXPECT_EQ(c->m_nDynamism, 0);  // the colonial support starts from nothing
    // One request for each kind from 0 to 10, in rising order. The comparison fails on a missing,
    // repeated or reordered request.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(MissionsAsked(*c), expected);
    // The relations were brought into their running state too.
    EXPECT_FLOAT_EQ(c->m_pDiplomacy->relation[A].value, 200.0f);
}

TEST_F(GameStart, NoMissionsInATutorialOnAClientOrForAMinorCountry)
{
    settings->SetWord(CSettings::kWordMissions, 1);
    struct Case {
        const char* why;
        bool tutorial, client, major, option;
    };
    // Each row breaks just one of the four conditions and leaves the others met, so an empty
    // result can only come from the condition named.
    const Case cases[] = {
        {"tutorial", true, false, true, true},
        {"client", false, true, true, true},
        {"minor", false, false, false, true},
        {"option off", false, false, true, false},
    };
    for (const Case& k : cases) {
        delete CGXCountry::_pCountry[B];
        CGXCountry* c = Country(B);
        c->m_bMajor = k.major ? 1 : 0;
        header.m_bTutorial = k.tutorial ? 1 : 0;
        settings->SetWord(CSettings::kWordMissions, k.option ? 1 : 0);
        if (k.client)
            BecomeClient();
        Start(c);
        EXPECT_TRUE(MissionsAsked(*c).empty()) << k.why;
        // Ends the client role. Otherwise the rows after "client" would also run as a client and
        // pass for the wrong reason.
        gGameHooks.SessionObjectExists = nullptr;
    }
}

TEST_F(GameStart, TheEstimationIsComputedOnlyForANewGame)
{
    CGXCountry* c = Of(A);
    // A marker value: it survives the start of a saved game and is overwritten in a new one.
    c->m_fEstimation = 77.0f;
    header.m_bSaved = 1;
    Start(c);
    EXPECT_FLOAT_EQ(c->m_fEstimation, 77.0f);
    header.m_bSaved = 0;
    Start(c);
    EXPECT_FLOAT_EQ(c->m_fEstimation, c->EstimateMonthlyIncome());
    // Guards the marker: an estimate that happened to be 77 would make the check on the saved game
    // meaningless.
    EXPECT_NE(c->m_fEstimation, 77.0f);
}

TEST_F(GameStart, FreshUnitsTakeTheirMoraleAndFleetsAPort)
{
    CGXCountry* c = Of(A);
    // An army standing in a neighbour's land without access is exiled.
    Province(12, Of(B), Of(B), false);
    CGXLandUnit* fresh = MakeArmy(c, 12, 1, 1000.0f);
    // The two armies lie on either side of the limit: 0.0005 counts as fresh and is raised to the
    // country's land morale, while 0.001 is kept as it is.
    fresh->SetMorale(0.0005f);
    CGXLandUnit* seasoned = MakeArmy(c, 0, 2, 1000.0f);
    seasoned->SetMorale(0.001f);
    CGXNavalUnit* fleet = MakeFleet(c, 0, 3, 1.0f);
    fleet->SetMorale(2.0f);
    Start(c);
    EXPECT_FLOAT_EQ(fresh->GetMorale(), c->GetLandMorale());
    EXPECT_FLOAT_EQ(seasoned->GetMorale(), 0.001f);
    EXPECT_FLOAT_EQ(fleet->GetMorale(), 2.0f);
    EXPECT_TRUE(fleet->IsMonthsAtSeaInitialized());
    // A fleet starts with today as its last day in port, so its time at sea counts from the start
    // of the game.
    EXPECT_EQ(fleet->GetLastPort(), gpTimer->GetDate());
    EXPECT_TRUE(fresh->IsExiled());
    EXPECT_FALSE(seasoned->IsExiled());
    for (CGXUnit* u : c->m_units)
        delete u;
    // The units were deleted just above, so the list must be emptied before the country is torn
    // down with dangling pointers in it.
    c->m_units.RemoveAll();
}

// A unit the scenario has still being raised is as fresh as one in the
// field; one raised in the game already has its morale. The host's value
// goes to the other machines.
TEST_F(GameStart, AUnitStillBeingRaisedTakesItsMoraleToo)
{
    static std::vector<CGXID> told;
    told.clear();
    const SessionHooks::ProcessHook was = SessionHooks::GetProcessHook();
    // The hook notes the receiver and then routes the event as usual, so the morale still takes
    // effect. It captures nothing, which is why the list it fills is static.
    SessionHooks::SetProcessHook([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_SET_RETREAT_MORALE_)
            told.push_back(e->GetReceiver());
        return RouteEvent(e);
    });
    CGXCountry* c = Of(A);
    CGXLandUnit* fresh = MakeArmy(c, 0, 4, 1000.0f, 0.0f, 0.0f, false);
    CGXNavalUnit* raised = MakeFleet(c, 0, 5, 2.0f, 0.0f, 0.0f, false);
    raised->SetMorale(0.5f);
    for (CGXUnit* u : {static_cast<CGXUnit*>(fresh), static_cast<CGXUnit*>(raised)})
        c->m_unitsUnderDevelopment.Append(u);
    Start(c);
    // Put back before the checks, so the recording hook doesn't outlast this start.
    SessionHooks::SetProcessHook(was);
    EXPECT_FLOAT_EQ(fresh->GetMorale(), c->GetLandMorale());
    EXPECT_FLOAT_EQ(raised->GetMorale(), 0.5f);
    // Only the unit whose morale changed is announced. The fleet keeps its 0.5, so there is
    // nothing to send for it.
    EXPECT_EQ(told, std::vector<CGXID>{fresh->GetID()});
    // Taken off the list before they are deleted, so the country holds no dangling pointers.
    c->m_unitsUnderDevelopment.RemoveAll();
    delete fresh;
    delete raised;
}

TEST_F(GameStart, AMissionFarAheadIsBroughtToTwentyYears)
{
    CGXCountry* c = Of(A);
    header.m_bTutorial = 0;
    CGXMission* far = CGXMission::ConstructMission(2);
    far->Create();
    far->country = c;
    far->date = CDate(7, 4, 1530);
    CGXMission* near = CGXMission::ConstructMission(2);
    near->Create();
    near->country = c;
    near->date = CDate(7, 4, 1510);
    // The country stores missions by id. Slots 0 and 2 are used, so the search has to go on past
    // slot 1.
    c->m_aActiveMissions[0] = far->GetID();
    c->m_aActiveMissions[2] = near->GetID();
    Start(c);
    // The game stands in 1500, so the limit is 1520: 1530 is cut back with its day and month kept,
    // and 1510 is within the limit and stays.
    EXPECT_EQ(far->date, CDate(7, 4, 1520));
    EXPECT_EQ(near->date, CDate(7, 4, 1510));
}

TEST_F(GameStart, AClientStartsWithoutMovingTheGameGenerator)
{
    BecomeClient();
    int disabled = 0;
    // The hook captures nothing, so it reaches the local count through this static pointer.
    static int* counter;
    counter = &disabled;
    gGameHooks.DisableCheckForPlayers = [] { ++*counter; };
    gpTimer->SetDate(CDate(0, 0, 1500));
    // The machines apply the same events, so a number drawn by a client alone would put its
    // generator out of step with the others.
    const uint32_t before = GameRandom().GetState();
    for (int id : {A, B, C})
        Start(Of(id));
    EXPECT_EQ(GameRandom().GetState(), before);
    // Once for each of the three countries started.
    EXPECT_EQ(disabled, 3);
    // The fixture's destructor doesn't clear this hook, and its counter points at a local variable
    // that is about to go.
    gGameHooks.DisableCheckForPlayers = nullptr;
}

TEST_F(GameStart, TheLocalPlayerTakesTheFogOfWarOption)
{
    CGXPlayer* p = Player(A);
    settings->SetWord(CSettings::kWordFogOfWar, 0);
    Start(p);
    // The cheat flag is the reverse of the option, so option 0 gives 1. Checking both settings
    // shows that the start writes the flag each way.
    EXPECT_EQ(CGXCheats::_isNoFogOfWar, 1);
    settings->SetWord(CSettings::kWordFogOfWar, 1);
    Start(p);
    EXPECT_EQ(CGXCheats::_isNoFogOfWar, 0);
}

// ------------------------------------------------- country-level events

class CountryEvents : public GameStart {};

TEST_F(CountryEvents, CoresOnceAndTechnologyGroups)
{
    CGXCountry* c = Of(A);
    CGXProvEvent add(354, c->GetID());
    add.GetData()->province = 120;
    EXPECT_EQ(c->Update(&add), 3);
    // Adding a core twice is accepted, with the same result 3, but the list keeps one entry.
    EXPECT_EQ(c->Update(&add), 3);
    EXPECT_EQ(c->m_nationalProvinces.GetSize(), 1);
    CGXProvEvent remove(355, c->GetID());
    // Removing a province that is no core leaves the list as it was.
    remove.GetData()->province = 121;
    c->Update(&remove);
    EXPECT_EQ(c->m_nationalProvinces.GetSize(), 1);
    remove.GetData()->province = 120;
    c->Update(&remove);
    EXPECT_TRUE(c->m_nationalProvinces.IsEmpty());

    struct Case {
        int value;
        int afterChange, afterSet;
    };
    for (const Case& k : {Case{3, 3, 3}, Case{5, 1, 5}, Case{-1, 1, -1}}) {
        // Back to 1 for each row, so that a refused change shows up as 1.
        c->m_pTechnology->group = 1;
        CGXIntEvent change(187, c->GetID());
        change.GetData()->value = k.value;
        // The handler checks its value: 3 is taken, 5 and -1 are refused and the group stays 1.
        // The same event sent through Update stores all three as given.
        c->handleChangeTechGroup(&change);
        EXPECT_EQ(c->GetTechGroup(), k.afterChange) << k.value;
        EXPECT_EQ(c->Update(&change), 3);  // 187 sets whatever it is given
        EXPECT_EQ(c->GetTechGroup(), k.afterSet) << k.value;
    }
}

TEST_F(CountryEvents, CivilWarAndEmperorReachOnlyThoseWhoKnowTheCapital)
{
    CGXPlayer* p = Player(A);
    CGXCountry* c = Of(B);
    c->m_nCapital = 130;
    settings->SetWord(CSettings::kWordBaseVp, 1);
    CGXGenericEvent civil(334, c->GetID());
    EXPECT_EQ(c->Update(&civil), 3);
    CGXGenericEvent emperor(336, c->GetID());
    EXPECT_EQ(c->Update(&emperor), 3);
    // Without knowledge of province 130 the local player hears nothing, but the events have had
    // their effect: the country is emperor and has its 50 points.
    EXPECT_TRUE(LoggedMessages().empty());
    EXPECT_TRUE(c->IsEmperor());
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_DIP], 50.0f);

    Discover(A, 130);
    c->Update(&civil);
    c->Update(&emperor);
    std::vector<int> types;
    for (const Logged& m : LoggedMessages())
        types.push_back(m.type);
    // The same two events, sent again now that the capital is known, give their messages in the
    // order sent: 100 for the civil war, 96 for the emperor.
    EXPECT_EQ(types, (std::vector<int>{100, 96}));
    CGXGenericEvent ours(334, p->GetID());
    p->Update(&ours);
    // The player's own civil war has a message of its own, 99 instead of 100.
    EXPECT_EQ(LoggedMessages().back().type, 99);
}

TEST_F(CountryEvents, RenamingFlagNamesAndModifiers)
{
    CGXCountry* c = Of(A);
    CGXRenameObjectEvent rename(58, c->GetID());
    auto* r = rename.GetData();
    r->object = CGXID(5, 4242);  // no such object
    std::memset(r->name, 'x', sizeof r->name);  // unterminated
    // The id finds no object and the name fills its whole field without a terminator. The event
    // must still be handled, and the name not read past its end.
    EXPECT_EQ(c->Update(&rename), 3);

    CGXFlagNameEvent flag(201, c->GetID());
    std::strcpy(flag.GetData()->name, "_rep");
    EXPECT_EQ(c->Update(&flag), 3);
    EXPECT_STREQ(c->m_szFlagNameExtension, "_rep");
    // The shields are reloaded under the new name.
    EXPECT_STREQ(c->m_pDiplomacySprites->countryShield.GetImage()->key.name, CGXCountry::GetShieldName(A));
    EXPECT_NE(std::string(CGXCountry::GetShieldName(A)).find("_rep"), std::string::npos);
    // The extension becomes part of a file name, so one with path separators is refused, and both
    // the old extension and the loaded shield stay.
    std::strcpy(flag.GetData()->name, "/../../secret");
    c->Update(&flag);
    EXPECT_STREQ(c->m_szFlagNameExtension, "_rep");
    EXPECT_STREQ(c->m_pDiplomacySprites->countryShield.GetImage()->key.name, CGXCountry::GetShieldName(A));

    CGXChangeModifierEvent mod(176, c->GetID());
    mod.GetData()->value = 4;
    mod.GetData()->duration = CDate(0, 2, 1);
    EXPECT_EQ(c->Update(&mod), 3);
    ASSERT_EQ(c->m_revoltRiskMods.GetSize(), 1);
    EXPECT_EQ((*c->m_revoltRiskMods.Begin())->value, 4);
    // The duration is a span added to the current date: (0, 2, 1) from the start of 1500 gives (0,
    // 2, 1501).
    EXPECT_EQ((*c->m_revoltRiskMods.Begin())->date, CDate(0, 2, 1501));
}

// ------------------------------------------------- provinces changing hands

class ProvinceChange : public GameStart {
protected:
    // Event 141 goes to the country taking control and carries only the province; the result is
    // Update's.
    int Control(CGXCountry* c, int province)
    {
        CGXProvEvent e(141, c->GetID());
        e.GetData()->province = province;
        return c->Update(&e);
    }
};

TEST_F(ProvinceChange, WhoEndsUpControlling)
{
    Country(339);
    CGXCountry* rebels = Of(339);
    struct Case {
        const char* why;
        int taker, owner, controller, allied, expected;
    };
    // Country 339 plays the rebels. The second and fourth rows have C as occupier, and control
    // goes to the owner A instead of to the taker.
    const Case cases[] = {
        {"the taker", B, A, A, 0, B},
        {"rebels on an occupied province give it back", 339, A, C, 0, A},
        {"rebels on the owner's own province keep it", 339, A, A, 0, 339},
        {"an ally liberates", B, A, C, 1, A},
    };
    for (const Case& k : cases) {
        CProvince* p = Province(150, Of(k.owner), Of(k.controller));
        // The alliance is entered only on the taker's side, towards the owner, and is removed
        // after the row so that it can't affect a later one.
        Of(k.taker)->m_pDiplomacy->relation[k.owner].militaryAlliance = k.allied ? 1 : 0;
        EXPECT_EQ(Control(Of(k.taker), 150), 3) << k.why;
        EXPECT_EQ(p->controller, Of(k.expected)) << k.why;
        Of(k.taker)->m_pDiplomacy->relation[k.owner].militaryAlliance = 0;
    }
    (void)rebels;
}

TEST_F(ProvinceChange, OnlyTheHostCancelsTheWorksAndWarnsTheComputer)
{
    CProvince* p = Province(151, Of(A), Of(A));
    auto* work = new CGXConstruction;
    work->Create(DynamicID(CGXID(4712, 77)));
    p->constructions.Append(work);
    p->city = nullptr;
    // The cancel requests (337) that leave this machine, by marker id.
    static std::vector<CGXID> requested;
    requested.clear();
    const auto saved = SessionHooks::GetProcessHook();
    // Returning 3 without routing the event records the cancel request but doesn't carry it out,
    // so the construction is still on the province at the end.
    SessionHooks::SetProcessHook([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_REQUEST_CANCEL_CONSTRUCTION_)
            requested.push_back(static_cast<CGXIdentityEvent*>(e)->GetData()->object);
        return 3;
    });
    // On a client the controller changes all the same, but no request leaves the machine and the
    // computer players get no notice.
    BecomeClient();
    Control(Of(B), 151);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(ai.n[21], 0);
    EXPECT_EQ(p->controller, Of(B));
    // From here on the machine is the host again, and the next change of control sends one request
    // and one notice.
    gGameHooks.SessionObjectExists = nullptr;
    Control(Of(C), 151);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], CGXID(4712, 77));
    EXPECT_EQ(ai.n[21], 1);
    SessionHooks::SetProcessHook(saved);
    // Nothing cancelled the construction, so it is taken off the province before it is deleted.
    p->constructions.RemoveAll();
    delete work;
}

TEST_F(ProvinceChange, TakingACapitalOpensTheOwnersMaps)
{
    CProvince* p = Province(152, Of(A), Of(A));
    p->isCapital = 1;
    Of(A)->m_knownProvinces.Append(160);
    Of(A)->m_knownProvinces.Append(161);
    // B has the discovery flag for 161 but no entry in its list. That the list still lacks 161
    // afterwards shows that the flag decides what is passed on.
    Discover(B, 161);
    Control(Of(B), 152);
    EXPECT_TRUE(Of(B)->IsDiscovered(160));
    EXPECT_TRUE(Of(B)->m_knownProvinces.Contains(160));
    EXPECT_FALSE(Of(B)->m_knownProvinces.Contains(161));  // known already
    // The flags sit on the provinces and not on the countries, so they are cleared by hand for the
    // tests that follow.
    CProvince::GetProvince(160)->discoveredBy[B] = 0;
    CProvince::GetProvince(161)->discoveredBy[B] = 0;
}

TEST_F(ProvinceChange, TheWarRemembersAndScoresStayCapped)
{
    Province(153, Of(A), Of(A));
    CGXWar* w = War({B}, {A});
    CGXDipRelation::SetFlags();
    // Set above the limit, so that taking the province has to bring the score down to 95.
    w->GetMyScore(B)->score[A] = 120;
    // A date of its own, so the war's lastBattleDate can only have come from this change of
    // control.
    gpTimer->SetDate(CDate(4, 4, 1504));
    Control(Of(B), 153);
    EXPECT_EQ(w->lastBattleDate, CDate(4, 4, 1504));
    EXPECT_EQ(w->GetMyScore(B)->score[A], 95);
}

TEST_F(ProvinceChange, ANewOwnerResetsTheProvinceAndDefectionsAreTold)
{
    CGXPlayer* p = Player(A);
    Country(339);
    // The local player owns the province while the rebels of 339 hold it. Its passing to B from
    // that state is what gives message 131.
    CProvince* prov = Province(154, p, Of(339));
    prov->revoltRiskModifier = 3;
    prov->nationalismDate = CDate(0, 0, 1499);
    // Event 142 changes the owner, where 141 changed only the controller.
    CGXProvEvent e(142, Of(B)->GetID());
    e.GetData()->province = 154;
    EXPECT_EQ(Of(B)->Update(&e), 3);
    EXPECT_EQ(prov->owner, Of(B));
    EXPECT_EQ(prov->revoltRiskModifier, 0);
    EXPECT_EQ(prov->nationalismDate, CDate());
    ASSERT_FALSE(LoggedMessages().empty());
    EXPECT_EQ(LoggedMessages().back().type, 131);
}

}  // namespace
}  // namespace worldtest
