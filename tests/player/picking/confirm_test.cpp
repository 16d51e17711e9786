// The confirmations of the costly actions: the text each one shows, and
// that only OK asks the country (which sends the request), with the values
// of the moment the dialog opened or was answered.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "military/Leader.h"
#include "session/EventClasses.h"
#include "session/Scheduler.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"

namespace playertest {
namespace {

// A request as it left the player: its type and the province (or unit
// number, or religion) it names.
struct Request {
    uint32_t type;
    int what;
    // The improvement or facility number. Requests that name neither keep -1, which tells them
    // apart from improvement 0, the shipyard.
    int kind = -1;
    bool operator==(const Request&) const = default;
};

// Kept in a function so that Record, which has no access to the fixture, and the tests reach the
// same list. It outlives each test, so the fixture's constructor empties it.
std::vector<Request>& Processed()
{
    static std::vector<Request> list;
    return list;
}

// Copies the values out, so a Request stays good after its event is gone. The type picks the cast:
// a new request type needs its own case, or it is recorded with 0 as its value.
Request Of(CGXEvent* e)
{
    switch (e->GetType()) {
    case _CGXEVT_REQ_START_BUILD_IMPROVEMENT_: {
        auto* d = static_cast<CGXImprovementEvent*>(e)->GetData();
        return {e->GetType(), d->province, d->improvement};
    }
    case _CGXEVT_REQ_START_EXPANDING_FORTRESS_:
        return {e->GetType(), static_cast<CGXExpandFortressEvent*>(e)->GetData()->province};
    case _CGXEVT_REQ_BUILD_FACILITY_: {
        auto* d = static_cast<CGXBuildFacilityEvent*>(e)->GetData();
        return {e->GetType(), d->province, d->facility};
    }
    case _CGXEVT_REQ_CHANGE_RELIGION_:
        return {e->GetType(), static_cast<CGXChangeReligionEvent*>(e)->GetData()->religion};
    case _CGXEVT_REQUEST_DISBAND_UNIT_:
        return {e->GetType(), static_cast<int>(static_cast<CGXUnitEvent*>(e)->GetData()->unit.number)};
    default:
        return {e->GetType(), 0};
    }
}

// The event is noted before it is delivered, so the note does not depend on what the delivery does
// with it.
int Record(CGXEvent* e)
{
    Processed().push_back(Of(e));
    return worldtest::DeliverForTest(e);
}

std::vector<int>& Sounds()
{
    static std::vector<int> sounds;
    return sounds;
}

class Confirm : public MenuScene {
protected:
    // The base constructors have run by now, and ScreenFixture's resets the interface hooks, so
    // the sound hook has to be set after that. The two lists and the scheduler's queue outlive a
    // single test and must start empty.
    Confirm()
    {
        SessionHooks::SetProcessHook(Record);
        InterfaceHooks::SetPlaySound([](int slot) { Sounds().push_back(slot); });
        Processed().clear();
        Sounds().clear();
        gEventScheduler.Erase();
    }
    // Runs before the base destructors, so the waiting events are dropped while the player is
    // still there.
    ~Confirm() override { gEventScheduler.Erase(); }

    // Every request the player's answer made: those processed at once,
    // then those waiting in the queue.
    static std::vector<Request> Requests()
    {
        // Static because the lambda below captures nothing and still has to write to it. The
        // assignment replaces what an earlier call left, so calls do not add up.
        static std::vector<Request> out;
        out = Processed();
        gEventScheduler.ForEach([](CGXEvent* e) { out.push_back(Of(e)); });
        std::vector<Request> requests;
        // Merchant use events are left out, so a test can compare against the exact list of
        // requests an answer makes.
        for (const Request& r : out)
            if (r.type != _CGXEVT_USE_MERCHANT_)
                requests.push_back(r);
        return requests;
    }
    // The key as the player presses it: Return for OK, Escape for CANCEL.
    int Press(int key)
    {
        // The event goes straight to the player, not through the interface root as Input sends it.
        // The result is passed on so that a test can see whether the key was taken, which is 3.
        CGXInputEvent* e = CInput::MakeEvent(_CGXEVT_KEYUP_, key, 0, 0, 0);
        const int r = player->HandleInput(e);
        delete e;
        return r;
    }
    static constexpr int kOk = 13, kCancel = 14;
    std::string Name(int province) const { return CProvince::GetProvince(province)->GetName(); }
};

// The expected prices come from the player's own getters, so this checks the wording and which
// price goes with which action, not the amounts.
TEST_F(Confirm, EachActionNamesWhatItCosts)
{
    player->actionProvince = Capital;
    player->chosenReligion = GXRELIGION_PROTESTANT;
    const std::string capital = Name(Capital);
    const std::string catholic = CGXReligion::GetName(player->GetReligion());
    const std::string protestant = CGXReligion::GetName(GXRELIGION_PROTESTANT);
    // Cuts the fraction, as the texts do: a price of 12.9 is expected as 12.
    auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
    struct Case {
        int action;
        std::string text;
    };
    const Case cases[] = {
        {CGXPlayer::kConfirmManufactory,
         "Building a manufactory in " + capital + " will cost " + whole(player->GetManufactoryCost(Capital, 0)) +
             " ducats and take 24 months."},
        {CGXPlayer::kConfirmFortress,
         "Expanding the fortress of " + capital + " will cost " + whole(player->GetFortressCost(Capital)) + " ducats."},
        {CGXPlayer::kConfirmReligion, "Leaving the " + catholic + " faith for the " + protestant +
                                          " faith will shake the realm, and the followers of the " + catholic +
                                          " church will not forget it."},
        {CGXPlayer::kConfirmBailiff,
         "Appointing a bailiff in " + capital + " will cost " + whole(player->GetBailiffPrice()) + " ducats."},
        {CGXPlayer::kConfirmCourthouse,
         "Building a courthouse in " + capital + " will cost " + whole(player->GetCourthousePrice()) + " ducats."},
        {CGXPlayer::kConfirmCityRights,
         "Granting city rights to " + capital + " will cost " + whole(player->GetCityRightPrice()) + " ducats."},
        {CGXPlayer::kConfirmBarracks,
         "Building barracks in " + capital + " will cost " + whole(player->GetBarrackPrice()) + " ducats."},
        {CGXPlayer::kConfirmShipyard,
         "Building a shipyard in " + capital + " will cost " + whole(player->GetShipyardPrice()) + " ducats."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const char* text = player->ConfirmationText(c.action);
        // Stops on null, since building a std::string from a null pointer is undefined.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), c.text);
    }
    EXPECT_EQ(player->ConfirmationText(10), nullptr);
    EXPECT_EQ(player->ConfirmationText(-1), nullptr);
    // A merchant names the centre the province trades with.
    player->actionProvince = Market;
    // The text is made from actionProvince at the moment of the call, so changing the province is
    // enough. Market is its own centre of trade, hence its name here.
    EXPECT_EQ(std::string(player->ConfirmationText(CGXPlayer::kConfirmMerchant)),
              "Sending a merchant to the centre of trade in " + Name(Market) + " will cost " +
                  whole(player->GetMerchantCost(Market)) + " ducats.");
}

TEST_F(Confirm, ADisbandNamesOnlyAHistoricalLeader)
{
    const std::string plain = Text("CONFIRMDISBAND");
    player->SetActionUnit(big);
    EXPECT_EQ(std::string(player->ConfirmationText(CGXPlayer::kConfirmDisband)), plain) << "no leader";
    GiveLeader(big, static_cast<CGXLeaderType>(0));
    EXPECT_EQ(std::string(player->ConfirmationText(CGXPlayer::kConfirmDisband)), plain) << "a leader of no name";
    auto* famous = new CGXHistoricalLeader;
    std::snprintf(famous->name, sizeof famous->name, "%s", "Gonzalo");
    famous->rank = 1;
    // The leader belongs to the test. It has to leave the unit's list before the delete below, or
    // the list would keep a pointer to freed memory.
    big->GetLeaders().Append(famous);
    EXPECT_EQ(std::string(player->ConfirmationText(CGXPlayer::kConfirmDisband)),
              "The army of Gonzalo will be sent home. This cannot be undone.");
    big->GetLeaders().Remove(big->GetLeaders().Find(famous));
    delete famous;
    // A unit that is gone names nobody, and nothing breaks.
    player->actionUnit = DynamicID(unitmaker::kUnitIdType, 987654);
    EXPECT_EQ(std::string(player->ConfirmationText(CGXPlayer::kConfirmDisband)), plain);
}

TEST_F(Confirm, OnlyOkAsksTheCountry)
{
    player->m_fTreasury = 100000.0f;
    struct Case {
        int action;
        Request request;
    };
    // The third value is the improvement's number. The religion request names the religion where
    // the others name the province.
    const Case cases[] = {
        {CGXPlayer::kConfirmFortress, {_CGXEVT_REQ_START_EXPANDING_FORTRESS_, Capital}},
        {CGXPlayer::kConfirmReligion, {_CGXEVT_REQ_CHANGE_RELIGION_, GXRELIGION_PROTESTANT}},
        {CGXPlayer::kConfirmBailiff, {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 2}},
        {CGXPlayer::kConfirmCourthouse, {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 4}},
        {CGXPlayer::kConfirmCityRights, {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 3}},
        {CGXPlayer::kConfirmBarracks, {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 1}},
        {CGXPlayer::kConfirmShipyard, {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Set anew in each round, so that no case depends on what the answer before it left
        // behind.
        player->actionProvince = Capital;
        player->chosenReligion = GXRELIGION_PROTESTANT;
        player->ConfirmAction(c.action);
        ASSERT_NE(player->confirmDialog, nullptr);
        EXPECT_EQ(Press(kCancel), 3) << "taken";
        EXPECT_EQ(player->confirmDialog, nullptr);
        EXPECT_TRUE(Requests().empty()) << "CANCEL asks nothing";
        player->ConfirmAction(c.action);
        EXPECT_EQ(Press(kOk), 3) << "taken";
        EXPECT_EQ(player->confirmDialog, nullptr);
        EXPECT_EQ(Requests(), std::vector<Request>{c.request});
        // Requests joins the processed list and the queue, so both are emptied. A request left in
        // either would fail the next round's check after CANCEL.
        Processed().clear();
        gEventScheduler.Erase();
    }
}

// Each half moves actionProvince while the dialog is open. The fortress request still names
// Capital, the province of the opening; the barracks request names Post, set just before OK.
TEST_F(Confirm, TheFortressIsTheOneOfTheOpeningTheOthersAreReadAtOk)
{
    player->actionProvince = Capital;
    player->ConfirmAction(CGXPlayer::kConfirmFortress);
    player->actionProvince = Fields;
    Press(kOk);
    EXPECT_EQ(Requests(), (std::vector<Request>{{_CGXEVT_REQ_START_EXPANDING_FORTRESS_, Capital}}));
    // The queue is not emptied here. A fortress request waiting in it would turn up in the second
    // comparison, so that check also shows it was processed at once.
    Processed().clear();
    player->actionProvince = Capital;
    player->ConfirmAction(CGXPlayer::kConfirmBarracks);
    player->actionProvince = Post;
    Press(kOk);
    EXPECT_EQ(Requests(), (std::vector<Request>{{_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Post, 1}}));
}

TEST_F(Confirm, AReligionChangeLeavesTheWindow)
{
    player->SwitchState(STATE_RELIGION);
    // Differs from the religion set before OK, so the request shows which of the two moments
    // counts.
    player->chosenReligion = GXRELIGION_ORTHODOX;
    player->ConfirmAction(CGXPlayer::kConfirmReligion);
    player->chosenReligion = GXRELIGION_PROTESTANT;  // read at OK
    Press(kOk);
    EXPECT_EQ(Requests(), (std::vector<Request>{{_CGXEVT_REQ_CHANGE_RELIGION_, GXRELIGION_PROTESTANT}}));
    EXPECT_EQ(player->currentState, STATE_NONE);
}

TEST_F(Confirm, DisbandingTakesOnlyTheSelectedUnitsOfTheList)
{
    // The stack's list holds both armies; only the big one is selected.
    player->rightClickUnits->Append(big);
    player->rightClickUnits->Append(small);
    // Both names now stand for one list, so the RemoveAll and Append further down also change what
    // the second disband works on.
    player->actionUnitList = player->rightClickUnits;
    player->SelectUnit(big);
    // The action unit differs from the selected one. The request has to name big, so the selection
    // decides who goes, while the action unit picks the sound.
    player->SetActionUnit(small);
    player->SwitchState(STATE_ARMY);
    player->ConfirmAction(CGXPlayer::kConfirmDisband);
    Press(kOk);
    EXPECT_EQ(Requests(), (std::vector<Request>{{_CGXEVT_REQUEST_DISBAND_UNIT_, static_cast<int>(big->GetID().number)}}));
    EXPECT_EQ(Sounds(), std::vector<int>{14}) << "an army's sound";
    EXPECT_TRUE(player->selection->IsEmpty());
    EXPECT_EQ(player->currentState, STATE_NONE);
    // The action unit gone: no sound, the selected units still go.
    gEventScheduler.Erase();
    // Processed is not cleared, so the next comparison also shows that the first disband request
    // had been waiting in the queue, which has just been erased.
    Sounds().clear();
    player->rightClickUnits->RemoveAll();
    player->rightClickUnits->Append(small);
    player->SelectUnit(small);
    player->actionUnit = DynamicID(unitmaker::kUnitIdType, 987654);
    player->ConfirmAction(CGXPlayer::kConfirmDisband);
    Press(kOk);
    EXPECT_EQ(Requests(),
              (std::vector<Request>{{_CGXEVT_REQUEST_DISBAND_UNIT_, static_cast<int>(small->GetID().number)}}));
    EXPECT_TRUE(Sounds().empty());
    // A fleet's sound.
    gEventScheduler.Erase();
    // Sounds is empty by the check above, so the 15 comes from this answer alone. The sound
    // follows the action unit: 14 for an army, 15 for a fleet, none when the unit cannot be found.
    player->SetActionUnit(fleet);
    player->ConfirmAction(CGXPlayer::kConfirmDisband);
    Press(kOk);
    EXPECT_EQ(Sounds(), std::vector<int>{15});
}

TEST_F(Confirm, TheDialogTakesEveryEventAndASecondAskWaits)
{
    player->actionProvince = Capital;
    // Both texts hold something beforehand, so the checks below can see the opening of the dialog
    // empty them.
    std::snprintf(player->instantHelp, sizeof player->instantHelp, "%s", "old");
    std::snprintf(player->delayedHelp, sizeof player->delayedHelp, "%s", "old");
    player->ConfirmAction(CGXPlayer::kConfirmBarracks);
    EXPECT_EQ(player->instantHelp[0], '\0');
    EXPECT_EQ(player->delayedHelp[0], '\0');
    CConfirmDialog* open = player->confirmDialog;
    player->ConfirmAction(CGXPlayer::kConfirmShipyard);
    EXPECT_EQ(player->confirmDialog, open);
    EXPECT_EQ(open->action, CGXPlayer::kConfirmBarracks);
    // A right click on the map while it is open opens no menu.
    CGameMapBase::MapMode.flags = 0x1 | 0x4 | 0x10;
    RightClickAt(At(1110, 410));
    EXPECT_EQ(player->rightClickMenu, nullptr);
    Press(kCancel);
}

TEST_F(Confirm, BarracksFromTheCapitalsMenuReachTheHost)
{
    player->m_pTechnology->land.level = 41;
    player->m_fTreasury = 5000.0f;
    // The capital selected, as the command's selecting does on the map.
    CGameMapProvince::nSelected = Capital;
    RightClickAt(At(1110, 410));
    // Choose finds the entry by its text and does not look at whether it is enabled, so the dialog
    // checked next is the proof that the choice took effect. The tick at its end lets the menu
    // close.
    Choose("RCDM_BUILDBARRACK");
    ASSERT_NE(player->confirmDialog, nullptr);
    EXPECT_EQ(player->confirmDialog->action, CGXPlayer::kConfirmBarracks);
    EXPECT_EQ(player->rightClickMenu, nullptr);
    Press(kOk);
    EXPECT_EQ(Requests(), (std::vector<Request>{{_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, Capital, 1}}));
}

}  // namespace
}  // namespace playertest
