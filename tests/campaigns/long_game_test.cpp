// What a player meets who plays the grand campaign long: a civil war of a
// computer country, then quitting and loading; armies that change sides
// while their country's computer player ends the plans that held them, or
// after they were deleted; a fleet lying in a foreign
// port through a save and a load; and the campaign's last days, which end
// the game on the last day the clock reaches and open the winner or loser
// page.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "WorldChecks.h"
#include "../military/UnitMaker.h"
#include "ai/Agent.h"
#include "ai/InvasionPlan.h"
#include "ai/King.h"
#include "ai/TransportPlan.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndPageBase.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

const char* GrandCampaign()
{
    for (const worldchecks::Campaign& c : worldchecks::Campaigns())
        if (std::string(c.name) == "1419")
            return c.file;
    ADD_FAILURE() << "no grand campaign";
    return "";
}

class LongGame : public sessiontest::GameFixture {
protected:
    static void HostDay()
    {
        auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
        date->GetData()->value = 1;
        PostGlobalEvent(date);
        gEventScheduler.ProcessAll();
        ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    static void Start(const char* file)
    {
        try {
            new CGXGame(file, 4711);
        } catch (const CFatalError& e) {
            FAIL() << file << ": " << e.what();
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    static void SaveAndLoad(const char* name)
    {
        ASSERT_EQ(gpGame->SaveAs(name), 1);
        delete gpGame;  // the player quits ...
        gpGame = nullptr;
        Start(name);  // ... and loads the game
    }

    // Every unit of every country that names an agent names a live one of
    // its own country.
    static std::vector<std::string> ForeignAgents()
    {
        std::vector<std::string> faults;
        for (int slot = 1; slot < 340; ++slot) {
            CGXCountry* c = CGXCountry::_pCountry[slot];
            if (!c)
                continue;
            for (CGXUnit* u : c->m_units) {
                CAIAgent* a = u ? AgentOf(u->GetAgent()) : nullptr;
                if (!a)
                    continue;
                if (!CAIAgent::IsLive(a))
                    faults.push_back(std::string(c->GetTag()) + ": a unit names a deleted agent");
                else if (static_cast<CGXCountry*>(&a->GetCountry()) != c)
                    faults.push_back(std::string(c->GetTag()) + ": a unit names an agent of " + a->GetCountry().GetTag());
            }
        }
        return faults;
    }
};

// The computer countries at peace whose agents command at least two armies,
// those that command the most first (the larger country first where two
// command as many): which they are depends on the campaign's course, not on
// the rule under test.
std::vector<CGXCountry*> CountriesForACivilWar()
{
    std::vector<std::pair<int, CGXCountry*>> found;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        if (!dynamic_cast<CGXAI*>(c) || c->AmIAtWar() || c->m_controlledProvinces.GetSize() <= 4)
            continue;
        int commanded = 0;
        for (CGXUnit* u : c->m_units)
            commanded += u && u->isLand() && u->GetAgent() ? 1 : 0;
        if (commanded >= 2)
            found.push_back({commanded, c});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return a.second->m_controlledProvinces.GetSize() > b.second->m_controlledProvinces.GetSize();
    });
    std::vector<CGXCountry*> countries;
    for (const auto& f : found)
        countries.push_back(f.second);
    return countries;
}

TEST_F(LongGame, AfterACivilWarOfAComputerCountryTheGameQuitsAndLoads)
{
    ClearCountryControl();
    Start(GrandCampaign());
    ASSERT_NE(gpGame, nullptr);
    for (int day = 0; day < 20; ++day)
        HostDay();
    const std::vector<CGXCountry*> countries = CountriesForACivilWar();
    ASSERT_FALSE(countries.empty()) << "no computer country at peace commands its armies";
    CGXCountry* rebels = CGXCountry::_pCountry[CGXCountry::kRebels];
    ASSERT_NE(rebels, nullptr);
    const int rebelUnits = rebels->m_units.GetSize();
    // Unstable and hated far beyond its limit, a country's monthly check is
    // certain to start a civil war; no province revolts on its own. Each army
    // goes over with even odds, so the next country is tried until one has
    // handed armies over.
    std::string tried;
    for (CGXCountry* country : countries) {
        country->SetStability(-3);
        country->m_fBadBoy = static_cast<float>(country->GetBadBoyLimit()) + 3000.0f;
        country->DoRevoltCheck(-1000000);
        gEventScheduler.ProcessAll();
        tried += std::string(" ") + country->GetTag();
        if (rebels->m_units.GetSize() > rebelUnits)
            break;
    }
    ASSERT_GT(rebels->m_units.GetSize(), rebelUnits) << "no army of" << tried << " went over to the rebels";
    EXPECT_TRUE(ForeignAgents().empty()) << ForeignAgents().front();
    for (int day = 0; day < 10; ++day)
        HostDay();
    EXPECT_TRUE(ForeignAgents().empty()) << ForeignAgents().front();
    SaveAndLoad("Scenarios/Save Games/civilwar.gxg");
    ASSERT_NE(gpGame, nullptr);
    for (int day = 0; day < 10; ++day)
        HostDay();
    const std::vector<std::string> faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
    EXPECT_TRUE(ForeignAgents().empty()) << ForeignAgents().front();
    delete gpGame;  // and quits again
    gpGame = nullptr;
}

// Every country's lists: no deleted unit among its units or the units it
// raises, and each unit waiting for its kill event deleted and its own.
std::vector<std::string> ListFaults()
{
    std::vector<std::string> faults;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        for (const CGXUnitList* list : {&c->m_units, &c->m_unitsUnderDevelopment})
            for (CGXUnit* u : *list)
                if (u && u->IsDeleted())
                    faults.push_back(std::string(c->GetTag()) + " lists deleted unit " +
                                     std::to_string(u->GetID().number));
        for (CGXUnit* u : c->m_dyingUnits)
            if (u && (!u->IsDeleted() || u->GetCountry() != c))
                faults.push_back(std::string(c->GetTag()) + " waits for the end of unit " +
                                 std::to_string(u->GetID().number) + ", which is not its deleted unit");
    }
    return faults;
}

// A computer country of the small scenario with a king, a province it owns
// and holds where no unit stands, and a foreign coastal province.
struct ComputerCountryAndPlaces {
    CGXAI* country = nullptr;
    CProvince* home = nullptr;
    CProvince* abroad = nullptr;
};

ComputerCountryAndPlaces FindComputerCountryAndPlaces()
{
    ComputerCountryAndPlaces found;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        auto* ai = dynamic_cast<CGXAI*>(c);
        if (!ai || !ai->HasKing() || !ai->GetKing()->IsActive())
            continue;
        for (int id : c->m_ownedProvinces)
            if (CProvince* p = CProvince::GetProvince(id);
                p && p->IsLand() && p->controller == c && !p->HasCombat() && p->units && p->units->IsEmpty())
                found.home = p;
        if (!found.home)
            continue;
        for (int id = 1; id < CGameMapProvince::kSaved && !found.abroad; ++id)
            if (CProvince* p = CProvince::GetProvince(id); p && p->IsLand() && p->coastal && p->controller &&
                                                           p->controller != c)
                found.abroad = p;
        found.country = ai;
        return found;
    }
    return found;
}

CGXLandUnit* NewArmy(CGXCountry* owner, int province, float infantry)
{
    CGXLandUnit* a = MakeArmy(owner, province, CGXDynamicObject::GetUniqueDynamicID().number, infantry);
    a->SetMorale(owner->GetLandMorale());
    a->IncrementCountryCounts();
    return a;
}

void SwitchAllegiance(const CGXUnit& unit, CGXCountryID to)
{
    auto* e = new CGXUnitEvent(_CGXEVT_SWITCH_ALLEGIANCE_, CGXID(kIdTypeCountry, static_cast<uint32_t>(to)));
    e->GetData()->unit = unit.GetID();
    ProcessGlobalEvent(e);
}

// A civil war hands over an army that a sea transport holds for an
// invasion. Left without it the transport ends, and the invasion with it;
// the invasion's second transport gives its army back to the king, and that
// army stands where the first one does. The first must have left its agents
// before they heard of it: the ending transport would give it to the king,
// who would merge it into the second army, and the rebels would list a unit
// that its kill event then frees (a 1602 civil war of the grand campaign,
// which crashed at the next load).
TEST_F(LongGame, AnArmyGoingOverWhileItsPlansEndIsNotMergedAwayOnTheWay)
{
    ClearCountryControl();
    Start(sessiontest::kScenario);
    ASSERT_NE(gpGame, nullptr);
    const ComputerCountryAndPlaces at = FindComputerCountryAndPlaces();
    ASSERT_NE(at.country, nullptr) << "no computer country with a king holds a quiet province";
    ASSERT_NE(at.abroad, nullptr);
    CGXCountry* rebels = CGXCountry::_pCountry[CGXCountry::kRebels];
    ASSERT_NE(rebels, nullptr);
    CAIKing& king = *at.country->GetKing();
    CGXLandUnit* leaving = NewArmy(at.country, at.home->id, 1000.0f);
    CGXLandUnit* staying = NewArmy(at.country, at.home->id, 2000.0f);
    auto* invasion = new CAIInvasionPlan(king);
    invasion->Create(king);
    king.AddAgent(*invasion);
    invasion->Evaluate(*at.abroad, nullptr);
    invasion->Start();
    for (CGXLandUnit* army : {leaving, staying}) {
        auto* transport = new CAITransportPlan(king);
        transport->Create(*invasion);
        invasion->AddAgent(*transport);
        transport->Start();
        ASSERT_TRUE(transport->AssignArmy(*army));
        ASSERT_EQ(army->GetAgent(), transport);
    }
    const DynamicID id(leaving->GetID());

    SwitchAllegiance(*leaving, CGXCountry::kRebels);
    EXPECT_TRUE(invasion->IsCanceled()) << "the invasion did not end with its transport";
    EXPECT_FALSE(leaving->IsDeleted()) << "the army was merged away as it went over";
    EXPECT_EQ(leaving->GetCountry(), rebels);
    EXPECT_TRUE(rebels->m_units.Contains(leaving));
    EXPECT_FALSE(at.country->m_units.Contains(leaving));
    EXPECT_EQ(leaving->GetAgent(), nullptr);
    EXPECT_FLOAT_EQ(leaving->GetInfantry(), 1000.0f);
    EXPECT_FLOAT_EQ(staying->GetInfantry(), 2000.0f) << "the army going over was merged into the one staying";
    EXPECT_EQ(staying->GetCountry(), at.country);
    EXPECT_EQ(staying->GetAgent(), &king);
    EXPECT_TRUE(ListFaults().empty()) << ListFaults().front();

    // The kill events of the ended agents come; the game is saved, quit and
    // loaded, played on and quit again.
    gEventScheduler.ProcessAll();
    std::vector<std::string> faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
    EXPECT_TRUE(ListFaults().empty()) << ListFaults().front();
    EXPECT_TRUE(ForeignAgents().empty()) << ForeignAgents().front();
    SaveAndLoad("Scenarios/Save Games/goneover.gxg");
    ASSERT_NE(gpGame, nullptr);
    auto* loaded = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(id));
    ASSERT_NE(loaded, nullptr) << "the army that went over is gone after the load";
    EXPECT_EQ(loaded->GetCountry(), CGXCountry::_pCountry[CGXCountry::kRebels]);
    for (int day = 0; day < 5; ++day)
        HostDay();
    faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
    EXPECT_TRUE(ListFaults().empty()) << ListFaults().front();
    delete gpGame;
    gpGame = nullptr;
}

// A hand-over that finds nothing to take (the unit was deleted before it
// came, or is the taker's own already) leaves the taker's computer player
// as it was: its king commands no deleted unit, and takes neither the unit
// from the plan that holds it nor the command of an army standing beside
// it by merging it into one that never came.
TEST_F(LongGame, AHandOverThatTakesNothingLeavesTheKingAsItWas)
{
    ClearCountryControl();
    Start(sessiontest::kScenario);
    ASSERT_NE(gpGame, nullptr);
    const ComputerCountryAndPlaces at = FindComputerCountryAndPlaces();
    ASSERT_NE(at.country, nullptr) << "no computer country with a king holds a quiet province";
    CGXCountry* rebels = CGXCountry::_pCountry[CGXCountry::kRebels];
    ASSERT_NE(rebels, nullptr);
    CAIKing& king = *at.country->GetKing();
    CGXLandUnit* beside = NewArmy(at.country, at.home->id, 2000.0f);
    ASSERT_TRUE(king.AssignArmy(*beside));
    ASSERT_EQ(beside->GetAgent(), &king);

    // Deleted before the hand-over reaches it. (Marked in the province
    // only, so that it starts no siege there before it goes: a deleted
    // unit keeps its place but leaves the province's list.)
    auto* rebel = new CGXLandUnit(rebels);
    rebel->SetTroops(1000.0f, 0.0f, 0.0f);
    rebel->Create(CGXDynamicObject::GetUniqueDynamicID());
    rebel->SetNotUnderDevelopment();
    rebel->SetLocation(at.home->id);
    rebels->m_units.Append(rebel);
    rebel->IncrementCountryCounts();
    rebels->DeleteUnit(DynamicID(rebel->GetID()));
    ASSERT_TRUE(rebel->IsDeleted());
    SwitchAllegiance(*rebel, at.country->GetCountryID());
    EXPECT_EQ(rebel->GetCountry(), rebels);
    EXPECT_EQ(rebel->GetAgent(), nullptr) << "the king took a deleted unit";
    EXPECT_FALSE(king.GetArmyList()->Contains(rebel));
    EXPECT_EQ(beside->GetAgent(), &king) << "the king let an army go to merge it into a deleted one";
    EXPECT_TRUE(king.GetArmyList()->Contains(beside));

    // The taker's own already, held by a plan of its king.
    CGXLandUnit* ours = NewArmy(at.country, at.home->id, 1000.0f);
    auto* transport = new CAITransportPlan(king);
    transport->Create(king);
    king.AddAgent(*transport);
    transport->Start();
    ASSERT_TRUE(transport->AssignArmy(*ours));
    SwitchAllegiance(*ours, at.country->GetCountryID());
    EXPECT_EQ(ours->GetAgent(), transport) << "the king took the army from its plan";
    EXPECT_EQ(beside->GetAgent(), &king);

    gEventScheduler.ProcessAll();
    HostDay();
    EXPECT_TRUE(ListFaults().empty()) << ListFaults().front();
    EXPECT_TRUE(ForeignAgents().empty()) << ForeignAgents().front();
    const std::vector<std::string> faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
}

TEST_F(LongGame, AFleetInAForeignPortStaysThereThroughASaveAndALoad)
{
    ClearCountryControl();
    Start(GrandCampaign());
    ASSERT_NE(gpGame, nullptr);
    // A fleet of a country of a low slot (its record is read early) and a
    // port of a country of a higher slot (read later).
    CGXNavalUnit* fleet = nullptr;
    for (int slot = 1; slot < 334 && !fleet; ++slot)
        if (CGXCountry* c = CGXCountry::_pCountry[slot])
            for (CGXUnit* u : c->m_units)
                if (u && u->isNaval() && !u->IsDeleted()) {
                    fleet = u->GetFleet();
                    break;
                }
    ASSERT_NE(fleet, nullptr);
    const int owner = fleet->GetCountry()->GetCountryID();
    CProvince* port = nullptr;
    for (int id = 1; id < CGameMapProvince::kSaved && !port; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (p && p->IsLand() && p->port && p->owner && p->owner->GetCountryID() > owner)
            port = p;
    }
    ASSERT_NE(port, nullptr);
    fleet->CancelAllMovement();
    fleet->SetInProvince(port->id);
    ASSERT_TRUE(port->port->ships.Contains(fleet));
    ASSERT_TRUE(worldchecks::RunningFaults().empty()) << worldchecks::Describe(worldchecks::RunningFaults());
    const DynamicID id(fleet->GetID());
    SaveAndLoad("Scenarios/Save Games/port.gxg");
    ASSERT_NE(gpGame, nullptr);
    auto* loaded = dynamic_cast<CGXNavalUnit*>(CGXDynamicObject::GetObjectFromID(id));
    ASSERT_NE(loaded, nullptr);
    CProvince* there = CProvince::GetProvince(port->id);
    EXPECT_EQ(loaded->GetLocation(), port->id);
    ASSERT_NE(there->port, nullptr);
    EXPECT_TRUE(there->port->ships.Contains(loaded)) << "the fleet is not in the port of " << port->id;
    const std::vector<std::string> faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
}

// A single-player game of the grand campaign as the page starts it (the
// end year from the header), its clock moved to its last days: the game
// ends on the first day of 1820, the host names the leader in the end box
// and, its button pressed, the player's winner or loser page opens.
TEST_F(LongGame, TheCampaignsLastDaysEndTheGameAndOpenTheWinnerOrLoserPage)
{
    CGXGame::_nEndYear = 1820;
    Start(GrandCampaign());
    ASSERT_NE(gpGame, nullptr);
    ASSERT_NE(gpPlayer, nullptr) << "the local player plays England";
    // What the four centuries would have brought is dropped; the game's
    // end stays.
    static std::vector<CDate> ends;
    ends.clear();
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == static_cast<uint32_t>(_CGXEVT_GAME_END_))
            ends.push_back(e->GetDate());
        else
            e->SetReceiver(NOID);
    });
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], CDate(0, 0, 1820)) << "the end on the last day the clock reaches";
    gpTimer->SetDate(CDate(20, 11, 1819));
    // Headless there is no end box to press: the box's button is pressed as
    // soon as it opens, posting the winner it names.
    static int boxes, named;
    boxes = 0;
    named = -2;
    gGameHooks.OpenEndBox = [](int32_t, int32_t winner) {
        ++boxes;
        named = winner;
        auto* e = new CGXWinnerEvent(_CGXEVT_GAME_WINNER_, ALLID);
        e->GetData()->country = winner;
        PostLocalEvent(e);
    };
    int days = 0;
    while (!gpGame->m_bGameOver && days < 40) {
        HostDay();
        ++days;
    }
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1820));
    ASSERT_TRUE(gpGame->m_bEnded) << "the end never came";
    EXPECT_EQ(boxes, 1) << "the end box opens once";
    ASSERT_TRUE(gpGame->m_bGameOver) << "the game never left for its page";
    EXPECT_GT(named, 0) << "the end came on its date: the host names the leader";
    EXPECT_EQ(gpGame->m_nWinner, named);
    gpPlayer->AreYouTheWinner();
    ASSERT_NE(gFrontEnd.m_pCurrentPage, nullptr);
    const int page = gFrontEnd.m_pCurrentPage->GetThis();
    EXPECT_TRUE(page == 8 || page == 9) << page;
    gFrontEnd.Deactivate();
    CFrontEndPageBase::Destroy();
}

}  // namespace
