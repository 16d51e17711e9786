// The military technology and sea windows on the player's headless screen:
// the rating marks, the maintenance slider's clamp and the request sent on
// every exit, the projected cost and the troop rollovers; the sea's weather,
// coast shields and pirates, the privateers button's rules, and a hire's
// events in order as a client sends them to the host's gate.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../golden/GoldenPicture.h"
#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "interface/GenericButton.h"
#include "interface/Slider.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "military/Combat.h"
#include "session/Identity.h"
#include "windows/BattleWindow.h"
#include "windows/MilitaryWindow.h"
#include "windows/SeaWindow.h"
#include "world/Technology.h"

namespace playertest {
namespace {

// Records the events the windows send and compares them, together with the windows' own state,
// with what a player's action should cause. Catch is installed as the process hook and copies each
// event into one static log; while the gate switch is on, it also asks the host's gate whether it
// would take the event. Events wait in the scheduler until ProcessAll runs, so a test acts,
// processes and only then reads the log. Install puts a fresh window into the player's table, and
// it has to be there before the state is entered.
struct Seen {
    int type;
    std::vector<unsigned char> data;
    CGXID receiver;
    bool taken;  // by the host's gate, as from the player's machine
};
// A function-local static, because the hook is a plain function and cannot reach the fixture. It
// outlives each test, so SetUp empties it.
std::vector<Seen>& SeenLog()
{
    static std::vector<Seen> log;
    return log;
}
// Returns a reference so that a test can switch the judging on; SetUp switches it off again.
bool& JudgeAtGate()
{
    static bool judge = false;
    return judge;
}
int Catch(CGXEvent* e)
{
    Seen s{static_cast<int>(e->GetType()), {}, e->GetReceiver(), false};
    const auto* bytes = reinterpret_cast<const unsigned char*>(e->GetEventData());
    if (bytes)
        s.data.assign(bytes, bytes + e->GetDataSize());
    // Judged while the events arrive, one by one, since the gate's answer depends on what it has
    // taken before. The 1 is the sending slot.
    if (JudgeAtGate())
        s.taken = CGXSenderGate::Check(e, 1);
    SeenLog().push_back(std::move(s));
    return 0;
}
// Data must be the type that belongs to the event. A shorter record leaves the remaining fields at
// zero, a longer one is cut off.
template <class Data>
Data As(const Seen& s)
{
    Data d{};
    std::memcpy(&d, s.data.data(), std::min(sizeof d, s.data.size()));
    return d;
}

class MilitaryWindows : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        SeenLog().clear();
        JudgeAtGate() = false;
        SessionHooks::SetProcessHook(&Catch);
        // Makes the player findable by country id, as the countries created by the tests are.
        CGXCountry::_pCountry[player->GetCountryID()] = player;
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    void TearDown() override
    {
        // Taken out first, so nothing from the rest of the tear-down ends up in the log.
        SessionHooks::SetProcessHook(nullptr);
        // The entry is only cleared here; the loop below deletes the countries that the test
        // created itself.
        CGXCountry::_pCountry[player->GetCountryID()] = nullptr;
        for (int id : extra) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
        PlayerTest::TearDown();
    }
    // The state's earlier window is deleted, so pointers to it are dead after this call. The new
    // one is handed to the player's table.
    template <class W>
    W* Install(int state)
    {
        delete player->informationWindows[state];
        auto* w = new W(player);
        player->informationWindows[state] = w;
        windows[state] = nullptr;
        return w;
    }
    // Creates a country on first use and notes it for deletion. One that is already in the table,
    // the player's included, is returned and not noted.
    CGXCountry* Country(int id)
    {
        if (!CGXCountry::_pCountry[id]) {
            CGXCountry::_pCountry[id] = new CGXCountry(id);
            extra.push_back(id);
        }
        return CGXCountry::_pCountry[id];
    }
    // The log is not emptied here: a later call returns the earlier events of that type too,
    // unless the test clears the log in between.
    std::vector<Seen> Sent(int type)
    {
        gEventScheduler.ProcessAll();
        std::vector<Seen> out;
        for (const Seen& s : SeenLog())
            if (s.type == type)
                out.push_back(s);
        return out;
    }
    std::vector<int> extra;
};

// ---------------------------------------------------------------- technology

TEST_F(MilitaryWindows, RatingsShowOneToFiveMarks)
{
    auto* w = Install<CLandMilitaryWindow>(STATE_LAND_MILITARY);
    player->SwitchState(STATE_LAND_MILITARY);
    // The rows fit one mark plus one for each full quarter, up to five: 0.8 holds three quarters
    // and shows four marks, 0.2 holds none and shows one.
    struct Row {
        float value;
        int marks;
    } rows[] = {{0.0f, 1}, {0.2f, 1}, {0.25f, 2}, {0.8f, 4}, {1.0f, 5}, {3.0f, 5}};
    for (const Row& r : rows) {
        w->ShowTech("level", "text", r.value, 0.0f, 0.0f);
        EXPECT_EQ(w->shownMarks[0], r.marks) << r.value;
    }
}

TEST_F(MilitaryWindows, TheSliderTakesTheLevelClampedAndEveryExitSendsIt)
{
    Install<CLandMilitaryWindow>(STATE_LAND_MILITARY);
    auto* naval = Install<CNavalMilitaryWindow>(STATE_NAVAL_MILITARY);
    // Below the lowest level the slider takes, so 0.5 is shown; the naval 0.7 lies in range and
    // stays.
    player->m_fLandMaintenance = 0.3f;
    player->m_fNavalMaintenance = 0.7f;
    player->SwitchState(STATE_LAND_MILITARY);
    auto* land = static_cast<CLandMilitaryWindow*>(player->GetWindow(STATE_LAND_MILITARY));
    EXPECT_FLOAT_EQ(land->slider->value, 0.5f);
    // Left untouched for another window: the clamped land level, the naval
    // level as it was.
    player->SwitchState(STATE_NAVAL_MILITARY);
    std::vector<Seen> sent = Sent(_CGXEVT_REQUEST_SET_MAINTENANCE_);
    ASSERT_EQ(sent.size(), 1u);
    auto d = As<CGXMaintenanceEventData>(sent[0]);
    EXPECT_EQ(d.country, player->GetCountryID());
    EXPECT_FLOAT_EQ(d.land, 0.5f);
    EXPECT_FLOAT_EQ(d.naval, 0.7f);
    EXPECT_FLOAT_EQ(naval->slider->value, 0.7f);
    // The naval window moved to its top and closed by its button.
    naval->slider->value = 1.0f;
    // Without this the request sent on leaving the land window would be counted again.
    SeenLog().clear();
    Send(_CGXEVT_KEYUP_, 14, 0, 0, [&](CGXEvent* e) { return naval->Update(e); });
    EXPECT_EQ(player->currentState, STATE_NONE);
    sent = Sent(_CGXEVT_REQUEST_SET_MAINTENANCE_);
    ASSERT_EQ(sent.size(), 1u);
    d = As<CGXMaintenanceEventData>(sent[0]);
    // Catch only logged the earlier request for 0.5, so the country still has its 0.3.
    EXPECT_FLOAT_EQ(d.land, 0.3f) << "the country's land level, not the land window's";
    EXPECT_FLOAT_EQ(d.naval, 1.0f);
}

TEST_F(MilitaryWindows, TheProjectedCostScalesByTheChosenLevelAndZeroProjectsZero)
{
    // The cost is divided by the present level and multiplied by the chosen one: 80 / 0.8 * 0.5 =
    // 50.
    EXPECT_FLOAT_EQ(CMilitaryWindow::ProjectedCost(80.0f, 0.5f, 0.8f), 50.0f);  // 5/8
    EXPECT_FLOAT_EQ(CMilitaryWindow::ProjectedCost(80.0f, 1.0f, 1.0f), 80.0f);
    // A present level of zero would be a division by zero, so the projection has to be 0.
    EXPECT_FLOAT_EQ(CMilitaryWindow::ProjectedCost(80.0f, 0.7f, 0.0f), 0.0f);
}

TEST_F(MilitaryWindows, TroopRolloversFollowTheirBandsAndRows)
{
    auto* w = Install<CLandMilitaryWindow>(STATE_LAND_MILITARY);
    player->SwitchState(STATE_LAND_MILITARY);
    const CPoint at = w->GetPosition();
    // The offsets sit on the edges: 109 and 110 part the first two bands, 151 and 152 the next
    // two. A dy of 164 still belongs to the row, 165 no longer does.
    struct Row {
        int dx, dy;
        const char* key;
    } rows[] = {{109, 150, "MILLAND_INF"}, {110, 150, "MILLAND_CAV"}, {151, 164, "MILLAND_CAV"},
                {152, 150, "MILLAND_ART"}, {109, 165, nullptr},       {109, 130, nullptr}};
    for (const Row& r : rows) {
        const char* got = w->GetInstantRollover(at.x + r.dx, at.y + r.dy);
        if (!r.key) {
            EXPECT_EQ(got, nullptr) << r.dx << ", " << r.dy;
            continue;
        }
        ASSERT_NE(got, nullptr) << r.dx << ", " << r.dy;
        // The format's fixed words are there, whatever the figures.
        const std::string format = TextStrings.GetString(r.key);
        // Eight characters are compared because the figures filled in further on differ from the
        // format.
        EXPECT_EQ(std::string(got).substr(0, 8), format.substr(0, 8)) << r.key;
    }
    EXPECT_NE(w->GetInstantRollover(at.x + 100, at.y + 140), nullptr) << "the supported men";
}

// ---------------------------------------------------------------- sea

class SeaWindows : public MilitaryWindows {
protected:
    void SetUp() override
    {
        MilitaryWindows::SetUp();
        window = Install<CSeaWindow>(STATE_SEA);
        // The pirate fleets are built with this country, so it must exist before the first Pirate
        // call.
        Country(CGXCountry::kPirates);
        CGameMapProvince::nSelected = kSea;
        // Money and a home port are both given, so that a test can take one away and see that
        // alone disable the button.
        player->m_fTreasury = 1000.0f;
        player->m_nCoastalCities = 1;
    }
    void TearDown() override
    {
        // The fixture owns the fleets, the sea's list merely points at them. They go before the
        // base TearDown deletes the countries they belong to.
        for (CGXUnit* u : units)
            delete u;
        if (sea().units) {
            sea().units->RemoveAll();
            delete sea().units;
            sea().units = nullptr;
        }
        MilitaryWindows::TearDown();
    }
    CProvince& sea() { return CGameMapProvince::Province[kSea]; }
    // The sea's coast: province ids 30.. owned by the given countries.
    void Coast(std::initializer_list<int> owners)
    {
        auto& s = sea();
        // Frees the row of an earlier call, so a test may lay the coast anew.
        delete[] s.neighbors;
        s.neighbors = new Adjacent[owners.size()];
        s.neighborCount = s.neighborTotal = static_cast<int32_t>(owners.size());
        int i = 0;
        for (int owner : owners) {
            // Owners take provinces in order: for {5, 6}, province 30 goes to country 5 and 31 to
            // country 6. Two equal numbers give one country two provinces.
            CProvince& p = CGameMapProvince::Province[30 + i];
            p.owner = owner == player->GetCountryID() ? player : Country(owner);
            s.neighbors[i++] = Adjacent{p.id, 0, 0};
        }
    }
    void Pirate(float warships)
    {
        auto* fleet = new CGXNavalUnit(CGXCountry::AtSlot(CGXCountry::kPirates));
        fleet->SetWarships(warships);
        // Noted for TearDown, as the list below does not delete it.
        units.push_back(fleet);
        if (!sea().units)
            sea().units = new CGXUnitList;
        sea().units->Append(fleet);
    }
    int Tick() { return Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return window->Update(e); }); }

    CSeaWindow* window = nullptr;
    std::vector<CGXUnit*> units;
};

TEST_F(SeaWindows, TheCoastListsEachOwnerOnceInAdjacencyOrder)
{
    // Country 5 comes twice and must be listed once, at its first place. Country 1 is the player's
    // and appears only when the last argument is true.
    Coast({5, 6, 5, 1, 7});
    CGXCountryList with, without;
    CSeaWindow::CoastOwners(sea(), with, 1, true);
    CSeaWindow::CoastOwners(sea(), without, 1, false);
    auto ids = [](const CGXCountryList& l) {
        std::vector<int> v;
        for (CGXCountryID id : l)
            v.push_back(id);
        return v;
    };
    EXPECT_EQ(ids(with), (std::vector<int>{5, 6, 1, 7}));
    EXPECT_EQ(ids(without), (std::vector<int>{5, 6, 7}));
}

TEST_F(SeaWindows, IceInWinterComesBeforeAStorm)
{
    sea().ice = 1;
    sea().storm = 1;
    sea().winter = 1;
    EXPECT_EQ(CSeaWindow::WeatherOf(sea()), CSeaWindow::kIcy);
    // The ice is still set: outside winter it does not count, so the storm shows, and once that is
    // over the sea is clear.
    sea().winter = 0;
    EXPECT_EQ(CSeaWindow::WeatherOf(sea()), CSeaWindow::kStormy);
    sea().storm = 0;
    EXPECT_EQ(CSeaWindow::WeatherOf(sea()), CSeaWindow::kClear);
}

TEST_F(SeaWindows, PirateFleetsCountTheirWarshipsRoundedUp)
{
    // Each fleet is rounded up by itself: 3.2 gives 4 and 4.1 gives 5, together 9. Rounding the
    // sum of 7.3 would give 8.
    Pirate(3.2f);
    Pirate(4.1f);
    EXPECT_EQ(CSeaWindow::PirateWarships(sea()), 9);
    EXPECT_EQ(window->HasPirateAlready(), 1);
}

TEST_F(SeaWindows, TheButtonFollowsTheTreasuryThePiratesAndTheHomePorts)
{
    Coast({5});
    player->SwitchState(STATE_SEA);
    player->m_fTreasury = static_cast<float>(player->GetPrivateersCost());
    Tick();
    EXPECT_EQ(window->privateers->disabled, 0) << "a treasury equal to the cost";
    // Half a coin under the price is enough to disable the button.
    player->m_fTreasury -= 0.5f;
    Tick();
    EXPECT_EQ(window->privateers->disabled, 1);
    // The money is back, so the missing port is the only reason left, and the rollover must name
    // it.
    player->m_fTreasury = 1000.0f;
    player->m_nCoastalCities = 0;
    Tick();
    EXPECT_EQ(window->privateers->disabled, 1);
    const CPoint b = window->privateers->GetPosition();
    EXPECT_STREQ(window->GetInstantRollover(b.x + 2, b.y + 2), TextStrings.GetString("SEA_NOTNAVAL"));
    player->m_nCoastalCities = 1;
    // Money and port are in order again; now the pirates alone keep the button disabled.
    Pirate(1.0f);
    Tick();
    EXPECT_EQ(window->privateers->disabled, 1);
    EXPECT_STREQ(window->GetInstantRollover(b.x + 2, b.y + 2), TextStrings.GetString("SEA_ALREADY"));
}

TEST_F(SeaWindows, AHireOnACoastOfThePlayersOwnTurnsNobodyAgainstIt)
{
    // Both provinces belong to country 1, the player, so there is no other owner to offend and
    // neither a relation change nor a casus belli may be sent.
    Coast({1, 1});
    player->SwitchState(STATE_SEA);
    window->HirePrivateers();
    gEventScheduler.ProcessAll();
    for (const Seen& s : SeenLog())
        EXPECT_TRUE(s.type == _CGXEVT_CREATE_FLEET_ || s.type == _CGXEVT_LOSEMONEY_ || s.type == 328) << s.type;
}

TEST_F(SeaWindows, AClientsHireReachesTheHostInOrderAndIsTakenAsOneHire)
{
    // Province 30 lies on the continent of its owner's capital, 31 does not;
    // country 6 owns two coast provinces, the first deciding.
    Coast({5, 6, 1, 6});
    CGXCountry* five = Country(5);
    CGXCountry* six = Country(6);
    CGameMapProvince::Province[30].continent = 2;
    // Country 6's first province lies on another continent than its capital in 40, so the change
    // is -25. Its later province 33 shares the capital's continent but must not raise it to the
    // -50 that country 5 gives.
    CGameMapProvince::Province[31].continent = 3;
    CGameMapProvince::Province[33].continent = 2;
    CGameMapProvince::Province[40].continent = 2;
    five->m_nCapital = 40;
    six->m_nCapital = 40;
    CGXSenderGate::Install();
    // Ties slot 1, the sender that Catch names, to the player's country 1.
    CGXSenderGate::SetPlayerCountry([](int slot) { return slot == 1 ? 1 : 0; });
    JudgeAtGate() = true;
    player->SwitchState(STATE_SEA);
    window->HirePrivateers();
    gEventScheduler.ProcessAll();
    std::vector<int> types;
    for (const Seen& s : SeenLog()) {
        types.push_back(s.type);
        EXPECT_TRUE(s.taken) << "type " << s.type;
    }
    std::vector<int> expected = {_CGXEVT_CREATE_FLEET_, _CGXEVT_LOSEMONEY_};
    // Fleet, money and two events for each of two countries make six; a seventh means that the
    // event of type 328 was sent as well, right after the money.
    if (types.size() == 7)
        expected.push_back(328);
    for (int i = 0; i < 2; ++i) {
        expected.push_back(_CGXEVT_EXEC_RELATION_);
        expected.push_back(_CGXEVT_GIVECB_);
    }
    EXPECT_EQ(types, expected);
    const auto fleet = As<CGXBuildFleetEventData>(SeenLog()[0]);
    EXPECT_TRUE(SeenLog()[0].receiver == CGXCountry::AtSlot(CGXCountry::kPirates)->GetID());
    EXPECT_GE(fleet.warships, 1);
    EXPECT_LE(fleet.warships, 5);
    EXPECT_EQ(fleet.province, kSea);
    // Counted from the end because of that optional event: index 2 of six events, index 3 of
    // seven. Each country then takes two places, the relation change first.
    const size_t first = types.size() - 4;
    EXPECT_FLOAT_EQ(As<CGXRelationEventData>(SeenLog()[first]).change, -50.0f);
    EXPECT_EQ(As<CGXRelationEventData>(SeenLog()[first]).country2, 5);
    EXPECT_FLOAT_EQ(As<CGXRelationEventData>(SeenLog()[first + 2]).change, -25.0f);
    EXPECT_TRUE(SeenLog()[first + 3].receiver == six->GetID());

    // The same relation change again, or a casus belli for a country off
    // the coast, is no part of the hire.
    auto again = [&](int type, const CGXID& to, const std::vector<unsigned char>& data) {
        CGXEvent* e = type == _CGXEVT_EXEC_RELATION_ ? static_cast<CGXEvent*>(new CGXRelationEvent(type, to))
                                                      : new CGXCasusBelliEvent(type, to);
        // Refills a new event with recorded bytes, so type and data must belong together.
        std::memcpy(e->GetEventData(), data.data(), data.size());
        const bool taken = CGXSenderGate::Check(e, 1);
        delete e;
        return taken;
    };
    // The gate took this very change once and must remember that the hire has used it up.
    EXPECT_FALSE(again(_CGXEVT_EXEC_RELATION_, player->GetID(), SeenLog()[first].data));
    // Country 9 owns no province on this coast, so the same data is refused for it.
    EXPECT_FALSE(again(_CGXEVT_GIVECB_, Country(9)->GetID(), SeenLog()[first + 1].data));
    // The hire's payment was no gift: a gift of the same sum is not paid for.
    auto* gift = new CGXGiftEvent(_CGXEVT_SENDGIFT_, six->GetID());
    gift->GetData()->amount = static_cast<float>(player->GetPrivateersCost());
    gift->GetData()->giver = player->GetCountryID();
    EXPECT_FALSE(CGXSenderGate::Check(gift, 1));
    delete gift;
    // A second hire into a sea with pirates is refused at the fleet.
    Pirate(2.0f);
    // Index 0 below has to be the second hire's fleet.
    SeenLog().clear();
    // Called directly, not through the button, so the refusal comes from the gate.
    window->HirePrivateers();
    gEventScheduler.ProcessAll();
    ASSERT_FALSE(SeenLog().empty());
    EXPECT_FALSE(SeenLog()[0].taken);
    // The gate's state is static; left installed, it would go on judging in later tests.
    CGXSenderGate::Reset();
}


// ---------------------------------------------------------------- naval battle

// The window shown a naval combat of its own (the game's comes from the
// selected fleet).
class ShownNavalBattle : public CNavalBattleWindow {
public:
    using CNavalBattleWindow::CNavalBattleWindow;
    // Sets the inherited combat as well as returning it, so both ways of reaching it agree; with
    // shown at null both are null.
    CGXCombat* CurrentCombat() override { return combat = shown; }
    CGXCombat* shown = nullptr;
};

TEST_F(MilitaryWindows, EnteringANavalBattleTwiceLeavesOneSetOfSmoke)
{
    auto* w = Install<ShownNavalBattle>(STATE_NAVAL_BATTLE);
    DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    CGXCombat* battle = CGXCombat::Create(kCombatNaval, id, &CGameMapProvince::Province[kSea], CDate(0, 0, 1500));
    ASSERT_NE(battle, nullptr);
    auto* ours = new CGXNavalUnit(player);
    ours->SetWarships(3.0f);
    auto* theirs = new CGXNavalUnit(Country(5));
    theirs->SetWarships(2.0f);
    battle->AddUnit(ours, true);
    battle->AddUnit(theirs, false);
    w->shown = battle;
    w->InitState();
    // The second entry has to replace the first one's smoke: four sprites, where adding up would
    // leave eight.
    w->InitState();
    // Both at level 1: two smokes a side, the first frames 0, 5 and 20, 25.
    ASSERT_EQ(w->smoke->GetSize(), 4);
    std::vector<int> frames;
    for (CDrawable* d : *w->smoke)
        frames.push_back(static_cast<CSprite*>(d)->currentFrame);
    EXPECT_EQ(frames, (std::vector<int>{0, 5, 20, 25}));
    const CPoint at = w->GetPosition();
    EXPECT_EQ(w->attackerShip->GetPosition(), CPoint(at.x + 40, at.y + 79));
    EXPECT_EQ(w->defenderShip->GetPosition(), CPoint(at.x + 120, at.y + 101));
    // Drawn with a back buffer: the bars stay inside it.
    w->Draw(0);
    // The window lives on until TearDown and must not find the deleted battle.
    w->shown = nullptr;
    delete battle;
    delete ours;
    delete theirs;
}

// ---------------------------------------------------------------- golden

TEST_F(MilitaryWindows, TheLandMilitaryWindowMatchesItsGolden)
{
    Install<CLandMilitaryWindow>(STATE_LAND_MILITARY);
    // The table is local to the test while the technology belongs to the player, so the pointer is
    // taken back below, after the draw.
    CGXTechnologyTable table;
    for (int level = 0; level < 5; ++level) {
        auto* row = new CGXLandTechnologyTableEntry;
        row->cost = 500;
        table.Append(row);
    }
    CGXTechnology& land = player->GetLandTech();
    land.table = &table;
    land.level = 2;
    land.investment = 120.0f;
    player->m_fLandMaintenance = 0.8f;
    player->SwitchState(STATE_LAND_MILITARY);
    player->GetWindow(STATE_LAND_MILITARY)->Draw(0);
    land.table = nullptr;
    golden::Picture got;
    got.width = 224;
    got.height = 336 + 103;
    // Three bytes for each pixel: 224 * 439 * 3 = 295008.
    got.rgb.resize(static_cast<size_t>(got.width) * got.height * 3);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            // The screen word holds 5 bits of red, 6 of green and 5 of blue, each stretched to 0
            // to 255. A red of 31 gives 255, one of 16 gives 131, rounded down.
            const uint16_t v = Pixel(x, y);
            uint8_t* px = &got.rgb[(static_cast<size_t>(y) * got.width + x) * 3];
            px[0] = static_cast<uint8_t>(((v >> 11) & 31) * 255 / 31);
            px[1] = static_cast<uint8_t>(((v >> 5) & 63) * 255 / 63);
            px[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        }
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/land_military.bmp";
    // With the variable set, the present picture becomes the new golden; the test is skipped so
    // that this does not count as a match.
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        golden::WriteBmp24(path, got);
        GTEST_SKIP() << "remade " << path;
    }
    golden::Picture want, diff;
    ASSERT_TRUE(golden::ReadBmp24(golden::ReadAll(path), &want)) << path;
    // An empty text means the pictures agree within the tolerance; otherwise the difference is
    // kept in the temporary folder for viewing.
    const std::string why = golden::CompareWithTolerance(got, want, &diff);
    if (!why.empty()) {
        const auto diffPath = std::filesystem::temp_directory_path() / "land_military_diff.bmp";
        golden::WriteBmp24(diffPath, diff);
        ADD_FAILURE() << "the land military window differs from " << path << ": " << why;
    }
}

}  // namespace
}  // namespace playertest
