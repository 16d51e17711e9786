// The local player's keyboard commands as one table, the question to leave
// the game on a single machine, a host and a client, and the colonist and
// trader rules that need a path from the capital.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "PlayerFixture.h"
#include "interface/Input.h"
#include "interface/InterfaceHooks.h"
#include "interface/Window.h"
#include "military/UnitList.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "sprites/GameMapBase.h"
#include "sprites/UnitSprite.h"

namespace playertest {
namespace {

// Codes for keys that have no character of their own. Digits, '/' and 'q' are passed to
// HandleKeyPress as plain characters.
constexpr int kHome = 16, kPageUp = 260, kPageDown = 261, kTab = 267, kF1 = 255, kF11 = 266;

std::vector<int> gSounds;
std::vector<std::string> gInfoBoxes;
// Records the text key and returns a real window, because the player keeps the box and must be
// able to tell that it is still open. The interface gets the window too, so a test that deletes it
// has to remove it there first.
CWindow* OpenTestInfoBox(CGXCountryID, const char* key)
{
    gInfoBoxes.push_back(key);
    auto* box = new CWindow(nullptr, CPoint(100, 100), 16);
    gpInterface->AddWindow(box);
    return box;
}

// Gives the player a capital, three armies and a known map focus, so that each key has something
// to act on and its effect can be seen. Much of what it sets is static, such as the map mode, the
// Control flag and the game type, and would otherwise carry over between tests.
class Keys : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        gSounds.clear();
        gInfoBoxes.clear();
        InterfaceHooks::SetPlaySound([](int slot) { gSounds.push_back(slot); });
        CGXPlayer::OpenInfoBox = OpenTestInfoBox;
        CGameMapBase::MapMode.flags = 0x1;
        CInput::_isControl = 0;
        player->m_nCapital = kOwn;
        CGameMapProvince::Province[kOwn].cityX = 2000;
        CGameMapProvince::Province[kOwn].cityY = 1000;
        // Neither the capital's city nor any of the armies stands at this point, so a check of the
        // focus can tell whether the map was centred.
        CGameMapBase::SetFocus(3000, 1500);
        // The groups find their units through the identity registry.
        CGXID none = NOID;
        CIdentity::TotalInit(none);
        for (int i = 0; i < 3; ++i) {
            units[i] = MakeArmy(player, kOwn, 100 + i, 1000);
            // The armies stand at (1000, 500), (1100, 510) and (1200, 520), so a focus names one
            // unit or the middle of a pair.
            units[i]->sprite->MoveTo(1000 + 100 * i, 500 + 10 * i);
        }
    }
    void TearDown() override
    {
        // The selection is emptied while the units it refers to still exist; the base fixture is
        // torn down afterwards.
        player->selection->DeSelectAll();
        CGXPlayer::OpenInfoBox = nullptr;
        CInput::_isControl = 0;
        CGXGame::_nGameType = 0;
        PlayerTest::TearDown();
        CIdentity::TotalCleanup();
    }
    // Replaces the selection and keeps the order given: {2, 0} selects the third army first. The
    // group tests depend on that order.
    void Select(std::initializer_list<int> which)
    {
        player->selection->DeSelectAll();
        for (int i : which)
            player->SelectUnit(units[i]);
    }
    // Copies the selection into a vector, so that a comparison covers the order as well as the
    // units.
    std::vector<CGXUnit*> Selected() const
    {
        std::vector<CGXUnit*> out;
        for (CGXUnit* u : *player->selection)
            out.push_back(u);
        return out;
    }
    static CPoint Focus() { return CPoint(CGameMapBase::nFocusX, CGameMapBase::nFocusY); }
    // Made in index order, which is also the order in which Page Up and Page Down step through the
    // country's units.
    CGXLandUnit* units[3] = {};
};

TEST_F(Keys, EachKeyDoesItsCommandAndAnswersWhetherItTookTheKey)
{
    // One row: `before` arranges the state, `key` is pressed, `answer` is the expected return
    // value and `check` looks at the result. Page Up and Page Down answer 0 even when they select
    // a unit, so the return value alone does not show whether something happened.
    struct Case {
        const char* why;
        int key;
        std::function<void()> before;
        int answer;
        std::function<void()> check;
    } cases[] = {
        {"Home centres on the capital's city", kHome, [] {}, 3,
         [] { EXPECT_EQ(Focus(), CPoint(2000, 1000)); }},
        {"Page Up selects the next unit of the country's list", kPageUp, [this] { Select({0}); }, 0,
         [this] {
             // Exactly one unit is expected: the step replaces the selection and does not add to
             // it.
             EXPECT_EQ(Selected(), std::vector<CGXUnit*>{units[1]});
             EXPECT_EQ(Focus(), CPoint(1100, 510));
             EXPECT_EQ(player->currentState, STATE_ARMY);
         }},
        {"Page Up after the last wraps to the first", kPageUp, [this] { Select({2}); }, 0,
         [this] { EXPECT_EQ(Selected(), std::vector<CGXUnit*>{units[0]}); }},
        {"Page Down before the first wraps to the last", kPageDown, [this] { Select({0}); }, 0,
         [this] { EXPECT_EQ(Selected(), std::vector<CGXUnit*>{units[2]}); }},
        {"Page Up with nothing selected does nothing", kPageUp, [this] { Select({}); }, 0,
         [this] {
             EXPECT_TRUE(Selected().empty());
             EXPECT_EQ(Focus(), CPoint(3000, 1500));
         }},
        {"Tab in a game without a session does nothing", kTab, [] {}, 0,
         [this] { EXPECT_EQ(player->chatLine, nullptr); }},
        {"Tab in a connected session opens the chat line", kTab, [this] { StartGame(true); }, 3,
         [this] { EXPECT_NE(player->chatLine, nullptr); }},
        {"'/' asks every machine to pause, for this player's slot", '/', [] { SessionHooks::SetLocalPlayerSlot(5); }, 3,
         [] {
             // The pause is queued, not carried out at once. Peek leaves the event in the
             // scheduler, and the clean-up after the row erases it.
             CGXEvent* e = gEventScheduler.Peek();
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->GetType(), static_cast<uint32_t>(_CGXEVT_PAUSE_));
             EXPECT_EQ(static_cast<CGXPauseEvent*>(e)->GetData()->player, 5);
             EXPECT_EQ(e->GetNetworkFlag(), 1);
         }},
        {"F1 opens the information box of the game type", kF1, [] { CGXGame::_nGameType = 2; }, 3,
         [] { EXPECT_EQ(gInfoBoxes, std::vector<std::string>{"DEATHMATCH_INFO"}); }},
        {"F11 saves a screenshot", kF11, [] {}, 3, [] {}},
        {"Control and a digit store the selection as its group", '3',
         [this] {
             // Selected against the country's order, so finding unit 2 first in the group proves
             // that it keeps the order of selection.
             Select({2, 0});
             CInput::_isControl = 1;
         },
         3,
         [this] {
             EXPECT_EQ(player->groups[3].GetSize(), 2u);
             EXPECT_EQ(*player->groups[3].Begin(), static_cast<CGXID>(units[2]->GetID()));
             EXPECT_EQ(gSounds, std::vector<int>{4});
         }},
        {"Control and a digit with nothing selected empty the group", '3',
         [this] {
             // Filled beforehand, since finding the group empty would otherwise prove nothing.
             player->groups[3].Append(units[1]->GetID());
             Select({});
             CInput::_isControl = 1;
         },
         3, [this] { EXPECT_TRUE(player->groups[3].IsEmpty()); }},
        {"a digit recalls its group in its order", '4',
         [this] {
             // The group holds unit 1 before unit 0 while unit 2 is selected, so the check shows
             // both that the group's order is used and that the old selection is dropped.
             player->groups[4].Append(units[1]->GetID());
             player->groups[4].Append(units[0]->GetID());
             Select({2});
         },
         3,
         [this] {
             EXPECT_EQ(Selected(), (std::vector<CGXUnit*>{units[1], units[0]}));
             EXPECT_EQ(player->lastRecalledGroup, 4);
             EXPECT_EQ(gSounds, std::vector<int>{0});
             EXPECT_EQ(Focus(), CPoint(3000, 1500)) << "the first press does not centre";
         }},
        {"a second press of the digit centres on the group's mean position", '4',
         [this] {
             player->groups[4].Append(units[1]->GetID());
             player->groups[4].Append(units[2]->GetID());
             Select({1, 2});
             // Stands for the first press of the digit; the key then counts as a repeat and moves
             // the map.
             player->lastRecalledGroup = 4;
         },
         3, [] { EXPECT_EQ(Focus(), CPoint((1100 + 1200) / 2, (510 + 520) / 2)); }},
        {"a unit about to go is not recalled but stays in the group", '5',
         [this] {
             // This army stays for the remaining rows. The rows that wrap round the country's list
             // come earlier and still meet three units.
             CGXLandUnit* going = MakeArmy(player, kOwn, 200, 1000);
             // The army still exists after this, so it is the mark that keeps it from being
             // selected, not a failed lookup.
             going->SetDeleted();
             player->groups[5].Append(going->GetID());
             player->groups[5].Append(units[1]->GetID());
         },
         3,
         [this] {
             EXPECT_EQ(Selected(), std::vector<CGXUnit*>{units[1]});
             EXPECT_EQ(player->groups[5].GetSize(), 2u);
         }},
        {"digits do nothing while the map mode hides units", '4',
         [this] {
             // Recalling this group would change the selection from unit 2 to unit 1, so an
             // ignored key can be told from an obeyed one.
             player->groups[4].Append(units[1]->GetID());
             Select({2});
             CGameMapBase::MapMode.flags = 0;
         },
         0, [this] { EXPECT_EQ(Selected(), std::vector<CGXUnit*>{units[2]}); }},
        {"other keys are left to the player", 'q', [] {}, 0, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.before();
        EXPECT_EQ(player->HandleKeyPress(c.key), c.answer);
        c.check();
        // Back to the table's starting poin
        gEventScheduler.Erase();
        gSounds.clear();
        gInfoBoxes.clear();
        for (auto& g : player->groups)
            g.RemoveAll();
        // -1 is no group, so the next press of any digit counts as a first press again.
        player->lastRecalledGroup = -1;
        player->selection->DeSelectAll();
        CInput::_isControl = 0;
        CGameMapBase::MapMode.flags = 0x1;
        CGameMapBase::SetFocus(3000, 1500);
        CGXGame::_nGameType = 0;
        // Default hooks take away the session started for the Tab row, which later rows must not
        // find connected.
        gGameHooks = CGXGameHooks();
    }
}

TEST_F(Keys, F1OpensOneBoxAtATimeWithTheKeyOfTheGameType)
{
    // Types 0 to 3 each have their text; 7 stands for a type without one and must fall back to the
    // text of type 0.
    const struct {
        int type;
        const char* key;
    } types[] = {{0, "STANDARDGAME_INFO"}, {1, "VICTORYGAME_INFO"}, {2, "DEATHMATCH_INFO"},
                 {3, "SCENARIOMISS_INFO"}, {7, "STANDARDGAME_INFO"}};
    for (const auto& t : types) {
        CGXGame::_nGameType = t.type;
        EXPECT_EQ(player->HandleKeyPress(kF1), 3);
        EXPECT_EQ(player->HandleKeyPress(kF1), 3) << "the open box takes the second press";
        // Two presses must have opened a single box. The size is asserted before the first entry
        // is read.
        ASSERT_EQ(gInfoBoxes.size(), 1u);
        EXPECT_EQ(gInfoBoxes[0], t.key);
        // The interface deletes a closed box.
        gpInterface->RemoveWindow(player->informationBox);
        // Deleted only after the interface has let go of it, so that no window list keeps a
        // pointer to freed memory.
        delete player->informationBox;
        gInfoBoxes.clear();
    }
    // The last box has been deleted, so the pointer is cleared before the tear-down can follow it.
    player->informationBox = nullptr;
}

// The question events a question box posts: first or second button, with
// the answer id it was made with.
class LeaveQuestion : public Keys {
protected:
    void SetUp() override
    {
        Keys::SetUp();
        processed.clear();
        // Catches the events handed over for processing and notes what the tests compare. Type and
        // flags are copied, so nothing depends on how long the event lives.
        SessionHooks::SetProcessHook([](CGXEvent* e) {
            processed.push_back({static_cast<int>(e->GetType()), e->GetNetworkFlag(), e->GetLocalFlag()});
            return 0;
        });
    }
    void TearDown() override
    {
        // Removed before the rest is torn down, so that nothing processed there is recorded.
        SessionHooks::SetProcessHook(nullptr);
        Keys::TearDown();
    }
    // Plays the part of a question box: type 370 is its first button, 371 its second, and `answer`
    // tells which question was asked.
    int Answer(int type, int answer)
    {
        CGXQuestionEvent e(type, ALLID);
        e.GetData()->answer = answer;
        return player->QuestionHandler(&e);
    }
    struct Processed {
        int type, network, local;
        // Lets whole vectors be compared, which checks the number of events together with their
        // type and both flags.
        bool operator==(const Processed&) const = default;
    };
    // Static because the process hook is a lambda without captures and can reach no member of the
    // fixture. It therefore outlives each test and is cleared in SetUp.
    static inline std::vector<Processed> processed;
};

// The handler answers 3 in these cases too, so its return value does not show whether the game
// ends. Only the empty record does.
TEST_F(LeaveQuestion, OnlyTheConfirmedLeaveQuestionEndsTheGame)
{
    EXPECT_EQ(Answer(371, 0), 3) << "the second button";
    EXPECT_EQ(Answer(370, 1), 3) << "another question";
    EXPECT_TRUE(processed.empty());
}

// Each case ends the game locally, with 1 as the last value. Only the host of a session also sets
// the network flag, which carries the end to the other machines.
TEST_F(LeaveQuestion, TheHostEndsItForEveryMachineAClientOrASinglePlayerOnlyHere)
{
    const struct {
        const char* why;
        bool session, host;
        Processed end;
    } cases[] = {
        {"single play", false, true, {_CGXEVT_GAME_END_, 0, 1}},
        {"the host of a session", true, true, {_CGXEVT_GAME_END_, 1, 1}},
        {"a client", true, false, {_CGXEVT_GAME_END_, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        processed.clear();
        // Starts every case from default hooks, so the session of one case is not seen by the
        // next.
        gGameHooks = CGXGameHooks();
        if (c.session) {
            gGameHooks.SessionObjectExists = [] { return true; };
            gGameHooks.SessionActive = [] { return true; };
            // Static so that the lambda below can read it without a capture. It is assigned on a
            // line of its own because the initialiser of a static runs only once, and the client's
            // case would otherwise still see the host's value.
            static bool host;
            host = c.host;
            gGameHooks.SessionIsHost = [] { return host; };
        }
        EXPECT_EQ(Answer(370, CGXPlayer::kQuestionLeaveGame), 3);
        EXPECT_EQ(processed, std::vector<Processed>{c.end});
    }
    gGameHooks = CGXGameHooks();
}

// A country that may send a colonist to a coastal province it has
// discovered: the player's rule also wants a colonisation path there from
// the capital.
TEST_F(Keys, ColonistsAndTradersNeedAPathFromTheCapital)
{
    CProvince* capital = &CGameMapProvince::Province[kOwn];
    // kOther serves as a province number here.
    CProvince* target = &CGameMapProvince::Province[kOther];
    // Index 1 is the player's country. Both ends of the later path are marked as discovered.
    capital->discoveredBy[1] = target->discoveredBy[1] = 1;
    target->coastal = 1;
    // Colonists and money are plentiful, so that a refusal can only come from the missing path.
    player->m_fColonists = 2.0f;
    player->m_fTreasury = 100000.0f;
    // The qualified name calls the country's version and not the player's override. It has to
    // allow the colonist first, or the refusals below would prove nothing about the path.
    ASSERT_EQ(player->CGXCountry::CanWeSendColonists(kOther), 1) << "the country's own rule allows it";
    EXPECT_EQ(player->CanWeSendColonists(kOther), 0) << "no path from the capital";
    EXPECT_EQ(player->CanWeSendTraders(kOther), 0);
    // The border is entered on both provinces, so that each knows the other as its neighbour.
    capital->AddNeighbor(Adjacent{kOther, kCrossBorder, 0});
    target->AddNeighbor(Adjacent{kOwn, kCrossBorder, 0});
    EXPECT_EQ(player->CanWeSendColonists(kOther), 1);
    // With capital 0 there is nowhere for a path to start, so the answer falls back to 0 although
    // the border still stands.
    player->m_nCapital = 0;
    EXPECT_EQ(player->CanWeSendColonists(kOther), 0) << "no capital, no path";
}

}  // namespace
}  // namespace playertest
