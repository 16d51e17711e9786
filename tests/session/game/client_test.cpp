// The client object: event flags and their rule for flag 0, the events it
// handles, the system information and the cycle counter.
#include <gtest/gtest.h>

#include "program/GameAssembly.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "windows/Player.h"
#include "session/Timer.h"
#include "nations/Country.h"

namespace {

// Every test gets its own client and an empty country table. Both hang on process-wide state
// (identities, routing, scheduler, hooks), so the destructor must undo what the constructor and
// the test body set up.
class ClientTest : public ::testing::Test {
protected:
    ClientTest()
    {
        InstallGameAssembly();
        CGXID nobody = NOID;
        CIdentity::TotalInit(nobody);
        InstallEventRouting();
        client = new CGXClient;
        gpClient = client;
        RoutingHooks::SetClient(client);
        CGXCountry::InitCountryArray();
    }
    ~ClientTest() override
    {
        // The loop variable is a reference to the pointer, so the assignment clears the array slot
        // itself and no deleted country stays reachable.
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        gEventScheduler.Erase();
        RoutingHooks::SetClient(nullptr);
        delete client;
        gpClient = nullptr;
        CIdentity::TotalCleanup();
        // Tests put their own functions into the hooks; the fresh object keeps them from being
        // called in a later test.
        gGameHooks = CGXGameHooks();
    }
    // The table owns the new country and the destructor deletes it. An occupied slot is
    // overwritten without a delete, so the caller empties it first.
    CGXCountry* Country(int id, int religion)
    {
        auto* c = new CGXCountry(id);
        c->m_religion.religion = static_cast<GXReligionType>(religion);
        CGXCountry::_pCountry[id] = c;
        return c;
    }
    // Hands the event straight to the client instead of queueing it, so the effect is visible on
    // return. Update leaves the event to its caller, which deletes it here.
    void SetFlag(int flag, int value)
    {
        auto* e = new CGXFlagEvent(_CGXEVT_SETEVENTFLAG_, BASIC_CLIENT);
        e->GetData()->value = value;
        e->GetData()->flag = flag;
        client->Update(e);
        delete e;
    }
    CGXClient* client;
};

TEST_F(ClientTest, RegistersUnderTheBasicClientId)
{
    EXPECT_EQ(client->GetID(), BASIC_CLIENT);
    for (int f = 0; f < CGXClient::kFlags; ++f)
        EXPECT_EQ(client->GetEventFlag(f), 0);
}

// The rule is applied when the flag is read. With both countries catholic and flag 0 stored as 1,
// setting m_EventFlags[4] to 1 makes the read give 0, while the stored 1 stays.
TEST_F(ClientTest, FlagZeroNeedsCatholicPortugalAndSpainAndNoFifthFlag)
{
    struct Case {
        const char* what;
        int portugal;  // -1: no country
        int spain;
        int fifth;
        int expected;
    } cases[] = {
        {"both catholic", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 0, 1},
        {"counter-reformation counts", GXRELIGION_COUNTERREFORM, GXRELIGION_CATHOLIC, 0, 1},
        {"fifth flag set", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 0},
        {"protestant spain", GXRELIGION_CATHOLIC, GXRELIGION_PROTESTANT, 0, 0},
        {"no portugal", -1, GXRELIGION_CATHOLIC, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots 5 and 8 are Portugal and Spain. Both are emptied before each case, otherwise the
        // "no portugal" case would still find the country of the case before it.
        for (int id : {5, 8}) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
        if (c.portugal >= 0)
            Country(5, c.portugal);
        Country(8, c.spain);
        // Written directly, without an event, so that only the reading rule is under test.
        client->m_EventFlags[0] = 1;
        client->m_EventFlags[4] = c.fifth;
        EXPECT_EQ(client->GetEventFlag(0), c.expected);
        EXPECT_EQ(client->m_EventFlags[0], 1);  // stored flag unchanged
    }
    EXPECT_EQ(client->GetEventFlag(7), 0);
    EXPECT_EQ(client->GetEventFlag(-1), 0);
}

TEST_F(ClientTest, SetEventFlagEventSetsClearsAndRebuildsSprites)
{
    // The shields are reloaded on every flag change: one made after the
    // country shows once the flag event came.
    CGXCountry* eng = Country(1, GXRELIGION_CATHOLIC);
    // Looks the image up again at each call and returns a copy of its name, so a reload between
    // two calls cannot leave an old pointer in use.
    const auto shield = [&] { return std::string(eng->m_pDiplomacySprites->countryShield.GetImage()->key.name); };
    eng->SetFlagNameExtension("_a");
    SetFlag(2, 1);
    EXPECT_EQ(client->GetEventFlag(2), 1);
    EXPECT_EQ(shield(), "GFX/Map/Shields/shield_ENG_a.bmp");
    eng->SetFlagNameExtension("_b");
    // A negative value clears the flag just as 0 does, and this change too reloads the shield, now
    // with "_b".
    SetFlag(2, -3);
    EXPECT_EQ(client->GetEventFlag(2), 0);
    EXPECT_EQ(shield(), "GFX/Map/Shields/shield_ENG_b.bmp");
    SetFlag(2, 5);
    SetFlag(2, 0);
    EXPECT_EQ(client->GetEventFlag(2), 0);
    // The new extension makes a wrong reload visible: had flag 9 been accepted, the shield would
    // end in "_c".
    eng->SetFlagNameExtension("_c");
    SetFlag(9, 1);  // no such flag: ignored, nothing reloaded
    EXPECT_EQ(shield(), "GFX/Map/Shields/shield_ENG_b.bmp");
}

TEST_F(ClientTest, NotifyEventFlagIsProcessedHereAtOnce)
{
    CGXClient::NotifyEventFlag(GXFLAG_REFORMATION, true);
    EXPECT_EQ(client->GetEventFlag(GXFLAG_REFORMATION), 1);
}

// The hook functions below leave their arguments in these globals; -1 means that no call came.
int gPingedSlot = -1;
void Ping(int slot) { gPingedSlot = slot; }
int gEndBoxPlayer = -1, gEndBoxOther = -1;
void EndBox(int32_t player, int32_t other)
{
    gEndBoxPlayer = player;
    gEndBoxOther = other;
}

TEST_F(ClientTest, PingGoesToTheSendersSlot)
{
    gGameHooks.HandlePing = Ping;
    gPingedSlot = -1;
    auto* e = new CGXIntEvent(_CGXEVT_PING_, BASIC_CLIENT);
    e->GetData()->value = 3;
    client->Update(e);
    delete e;
    EXPECT_EQ(gPingedSlot, 3);
}

TEST_F(ClientTest, EndOfGameStopsTheClockAndNeedsNoLocalPlayer)
{
    gGameHooks.OpenEndBox = EndBox;
    gEndBoxPlayer = gEndBoxOther = -1;  // an earlier run of this test set them
    InitTimer(15);
    gpTimer->m_bRun = 1;
    auto* e = new CGXCountryEvent(368, BASIC_CLIENT);
    e->GetData()->country = 2;
    // The same event is sent twice. Without a player the clock must still stop, but the box stays
    // closed and its globals keep -1.
    gpPlayer = nullptr;
    client->Update(e);  // a host without a local player: no end box
    EXPECT_EQ(gpTimer->m_bRun, 0);
    EXPECT_EQ(gEndBoxPlayer, -1);

    CGXPlayer player(1);
    gpPlayer = &player;
    gpTimer->m_bRun = 1;
    client->Update(e);
    EXPECT_EQ(gEndBoxPlayer, 1);
    EXPECT_EQ(gEndBoxOther, 2);
    delete e;
    // The player is a local object, so the global pointer is cleared before it goes out of scope.
    gpPlayer = nullptr;
    KillTimer();
}

// The end of the game holds the world where the end box ranked it: the
// events of the end day still due after the end was named (news, points,
// moves) wait, while what is posted now (the box's own answer, chat, the
// session's) still runs; the next game starts with nothing held.
TEST_F(ClientTest, AfterTheEndOfGameTheDaysEventsWaitAndWhatIsPostedNowRuns)
{
    InitTimer(15);
    gpTimer->m_Date = CDate(3, 0, 1492);
    // Schedules an event due on the very day the clock shows, so only a hold can keep it from
    // being popped.
    auto dated = [](int value) {
        auto* e = new CGXIntEvent(133, BASIC_CLIENT);
        e->GetData()->value = value;
        ScheduleLocalEvent(e, CDate(3, 0, 1492));
    };
    dated(1);
    auto* end = new CGXCountryEvent(368, BASIC_CLIENT);
    end->GetData()->country = 2;
    client->Update(end);
    delete end;
    // One dated event was scheduled before the end and this one after it; both must wait, which
    // gives the size of 2 below.
    dated(2);
    auto* now = new CGXIntEvent(133, BASIC_CLIENT);
    PostLocalEvent(now);
    // Pop passes ownership to the caller. The event posted last comes out first, and the next Pop
    // gives null although two events remain.
    CGXEvent* first = gEventScheduler.Pop();
    EXPECT_EQ(first, now) << "what is posted now still runs";
    delete first;
    EXPECT_EQ(gEventScheduler.Pop(), nullptr) << "the end day's events wait";
    EXPECT_EQ(gEventScheduler.GetSize(), 2u);
    EXPECT_TRUE(gEventScheduler.DatedEventsHeld());
    // Erase drops the waiting events and also lifts the hold, so the event with value 3 is popped
    // at once.
    gEventScheduler.Erase();
    EXPECT_FALSE(gEventScheduler.DatedEventsHeld());
    dated(3);
    CGXEvent* next = gEventScheduler.Pop();
    ASSERT_NE(next, nullptr) << "a new game's events are due again";
    EXPECT_EQ(static_cast<CGXIntEvent*>(next)->GetData()->value, 3);
    delete next;
    KillTimer();
}

uint32_t gTicks = 0;
uint32_t Ticks() { return gTicks; }

TEST(CycleCounter, ReportsTheTicksBetweenStartAndStop)
{
    // The counter reads this hand-set tick count, so the result is exact: 1060 - 1000 = 60.
    SetTickCountSource(Ticks);
    CCycleCounter counter;
    gTicks = 1000;
    counter.Start();
    gTicks = 1060;
    counter.Stop();
    EXPECT_EQ(counter.Report(), 60u);
    SetTickCountSource(nullptr);
}

TEST(SystemInfo, NewSystemHasNoDrives)
{
    CWindowsSystem system;
    EXPECT_EQ(gpSystem, &system);
    EXPECT_EQ(system.GetNumberOfHardDrives(), 0);
    EXPECT_EQ(system.GetNumberOfCDROMDrives(), 0);
    // With no drives even index 0 is out of range and gives null.
    EXPECT_EQ(system.GetHardDriveLetter(0), nullptr);
    // The amount depends on the machine, so the test asks only for more than zero.
    EXPECT_GT(system.GetTotalPhysicalMemory(), 0u);
}

}  // namespace
