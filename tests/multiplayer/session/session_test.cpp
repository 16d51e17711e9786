// Hosting, finding and joining sessions, the player slots on every machine,
// departures, country choices and the start handshake, each machine a
// session object of its own on the loopback harness.
#include <arpa/inet.h>

#include <cstring>

#include "session/MessageLog.h"
#include "SessionFixture.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/MessageLog.h"
#include "session/Scheduler.h"

using namespace netsessiontest;
using namespace dplaytest;
using namespace Windows;

namespace {

// Every machine's slots, in order, by name.
std::vector<std::string> SlotNames(const CDirectPlay* dp)
{
    // Lists just the slots that the player count covers. A missing name becomes "?", which fails a
    // comparison, where a std::string built from null would be undefined.
    std::vector<std::string> names;
    for (int i = 0; i < dp->m_nPlayers; ++i)
        names.emplace_back(dp->m_Players[i].name.lpszShortNameA ? dp->m_Players[i].name.lpszShortNameA : "?");
    return names;
}

// Builds a host's reply to a session search byte by byte, so that a test can offer sessions with
// any flags and version words without running real hosts. The cookie has to be the one from the
// searcher's request. The port goes in low byte first, 4000 as A0 0F, and the session name ends
// with a NUL before the 32-bit words.
std::vector<uint8_t> Answer(const std::vector<uint8_t>& cookie, uint16_t port, const std::string& session,
                            uint32_t flags, uint32_t user1, uint32_t user2)
{
    std::vector<uint8_t> a{'E', 'G', 'X', 'I', 'I', 0, 1};
    a = a + cookie + le32(0);
    a.push_back(uint8_t(port));
    a.push_back(uint8_t(port >> 8));
    a.insert(a.end(), session.begin(), session.end());
    a.push_back(0);
    return a + le32(flags) + le32(user1) + le32(user2) + le32(0) + le32(0) + le32(32) + le32(1);
}

}  // namespace

// Reads back the descriptor that the host's transport has stored, and not the arguments of the
// call, so it shows what a searching machine would be told.
TEST_F(SessionTest, HostingOpensASessionOfTheGameWithItsVersionWords)
{
    Machine& h = HostMachine("Hoster");
    const DPSESSIONDESC2& d = h.dp->Platform()->StoredDescriptor();
    EXPECT_EQ(d.dwFlags, DPSESSION_KEEPALIVE);
    EXPECT_EQ(d.dwMaxPlayers, 32u);
    EXPECT_EQ(d.dwUser1, CGXGame::_Version.checksum);
    EXPECT_EQ(d.dwUser2, CGXGame::_Version.magic);
    EXPECT_EQ(d.guidApplication, APP_GUID);
    EXPECT_EQ(h.dp->m_bHost, 1);
    EXPECT_EQ(h.dp->m_bConnected, 1);
    EXPECT_EQ(SlotNames(h.dp), std::vector<std::string>{"Hoster"});
    EXPECT_EQ(h.dp->m_nLocalSlot, 0);

    // Without a name the session is called "GX2"; an unknown found-session
    // index never joins.
    Machine& other = NewMachine("Other");
    On(other, [&] {
        // No search has run, so even index 0 names no session, and 40 lies beyond the 32 entries.
        // The session object answers 645, while the facade turns the failure into 1.
        EXPECT_EQ(other.dp->Join("x", 0), 645);
        EXPECT_EQ(other.dp->Join("x", 40), 645);
        EXPECT_EQ(facade.Join("x", 0), 1);
    });
}

// Takes two calls of GetSessions: the first sends the request that the fake hosts answer, and the
// second copies what has come in since then into m_Sessions. 35 answers are offered, so both the
// filter and the limit of 32 have work to do.
TEST_F(SessionTest, EnumerationSkipsClosedSessionsKeepsOtherVersionsAndStopsAtThirtyTwo)
{
    // Opened before the search starts, so that the request finds a listener.
    RawUdp fakeHosts(1, Hollin::gEnumerationTargetPort);
    Machine& s = NewMachine("Searcher");
    On(s, [&] { EXPECT_EQ(s.dp->GetSessions(), 1); });
    std::vector<std::vector<uint8_t>> requests = fakeHosts.receiveAll();
    ASSERT_FALSE(requests.empty());
    // The request ends with its cookie, four bytes that each answer has to repeat.
    const std::vector<uint8_t> cookie(requests[0].end() - 4, requests[0].end());
    const uint32_t ours = CGXGame::_Version.checksum, version = CGXGame::_Version.magic;
    // Each answer gets a port of its own, 4000 to 4034, as 35 separate hosts would have.
    int port = 4000;
    fakeHosts.sendTo(Answer(cookie, port++, "Started", DPSESSION_JOINDISABLED, ours, version), Hollin::gEnumerationPort);
    fakeHosts.sendTo(Answer(cookie, port++, "Closed", DPSESSION_NEWPLAYERSDISABLED, ours, version),
                     Hollin::gEnumerationPort);
    // Differs from a joinable session in the checksum alone.
    fakeHosts.sendTo(Answer(cookie, port++, "Older", 0, ours + 1, version), Hollin::gEnumerationPort);
    for (int i = 0; i < 32; ++i)
        fakeHosts.sendTo(Answer(cookie, port++, "Game" + std::to_string(i), 0, ours, version), Hollin::gEnumerationPort);
    // The transport holds all 35, the closed ones too; leaving some out is the work of the session
    // object.
    ASSERT_TRUE(run([&] { return s.dp->Platform()->FoundHostCount() == 35; }));
    std::vector<std::string> lan, disabled;
    // The hook lambdas capture nothing and reach the lists through these statics. A static is
    // initialised once per process, so the two assignments below point them at the new lists if
    // the test is run again.
    static std::vector<std::string>* gLan = &lan;
    static std::vector<std::string>* gDisabled = &disabled;
    gLan = &lan;
    gDisabled = &disabled;
    CDirectPlay::hooks.FrontEndPage = [] { return 4; };  // the local-network page
    CDirectPlay::hooks.AddLanGame = [](const char* name, int) { gLan->emplace_back(name); };
    CDirectPlay::hooks.AddDisabledLanGame = [](const char* name) { gDisabled->emplace_back(name); };
    On(s, [&] { EXPECT_EQ(s.dp->GetSessions(), 1); });
    // 35 answers less the 2 closed ones leave 33, one more than fits. "Older" takes index 0, so
    // "Game0" to "Game30" fill 1 to 31 and "Game31" is dropped. The front end gets the same 32 in
    // two lists, 1 disabled and 31 open.
    ASSERT_EQ(s.dp->m_nNumSessions, 32);
    EXPECT_STREQ(s.dp->m_Sessions[0].lpszSessionNameA, "Older");  // kept, with its index
    EXPECT_STREQ(s.dp->m_Sessions[1].lpszSessionNameA, "Game0");
    EXPECT_STREQ(s.dp->m_Sessions[31].lpszSessionNameA, "Game30");  // the 33rd is dropped
    EXPECT_EQ(disabled, std::vector<std::string>{"Older"});
    EXPECT_EQ(lan.size(), 31u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(s.dp->m_Sessions[i].dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED), 0u);
}

// Events name players by slot number, so a slot has to mean the same player on every machine.
// Names, ids and order are therefore compared with the host's; the local slot is what differs.
TEST_F(SessionTest, JoinedPlayersHoldTheSameSlotsInOrderOnEveryMachine)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    Machine& c = JoinMachine("Cleo");
    const std::vector<std::string> expected{"Host", "Anna", "Bert", "Cleo"};
    for (Machine* m : {&h, &a, &b, &c}) {
        SCOPED_TRACE(m->name);
        EXPECT_EQ(SlotNames(m->dp), expected);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m->dp->m_Players[i].dpid, h.dp->m_Players[i].dpid);
            EXPECT_EQ(m->dp->m_Players[i].inUse, 1);
            EXPECT_EQ(m->dp->m_Players[i].country, -1);
        }
    }
    EXPECT_EQ(h.dp->m_nLocalSlot, 0);
    EXPECT_EQ(a.dp->m_nLocalSlot, 1);
    EXPECT_EQ(b.dp->m_nLocalSlot, 2);
    EXPECT_EQ(c.dp->m_nLocalSlot, 3);
    // Turns a transport id into a slot, and an id that nobody holds into -1.
    EXPECT_EQ(h.dp->GetPlayerNum(c.dp->m_LocalPlayerId), 3);
    EXPECT_EQ(h.dp->GetPlayerNum(9999), -1);
    // The host told the others who joined; the joining machines saw it in
    // the front end too.
    EXPECT_NE(std::find(h.chats.begin(), h.chats.end(), "Cleo has joined the game."), h.chats.end());
    EXPECT_EQ(h.dp->m_bPlayerListChanged, 1);
}

// The slots stay without gaps: when slot 2 of 5 goes, Cleo moves from 3 to 2 and Dora from 4 to 3,
// and the old last slot is emptied. Each machine must also move its own local slot, or it would go
// on speaking as somebody else.
TEST_F(SessionTest, ADepartureRemovesTheSlotEverywhereAndTheHostAnnouncesTheRestAgain)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    Machine& c = JoinMachine("Cleo");
    Machine& d = JoinMachine("Dora");
    ASSERT_EQ(SlotNames(h.dp).size(), 5u);
    // The joins brought player records as well; without them the count below is that of the new
    // announcements.
    for (Machine* m : {&a, &c, &d})
        m->received.clear();
    // The machine is forgotten here, so b must not be used from this line on.
    Leave(b);  // slot 2 of 5
    const std::vector<std::string> expected{"Host", "Anna", "Cleo", "Dora"};
    for (Machine* m : {&h, &a, &c, &d}) {
        SCOPED_TRACE(m->name);
        EXPECT_EQ(SlotNames(m->dp), expected);
        EXPECT_EQ(m->dp->m_Players[4].name.lpszShortNameA, nullptr);
        EXPECT_EQ(m->dp->m_Players[4].dpid, 0u);
        EXPECT_EQ(m->dp->m_Players[4].country, -1);
    }
    // One record for each of the four players who remain.
    for (Machine* m : {&a, &c, &d})
        EXPECT_EQ(m->CountReceived(_CGXEVT_PLAYER_DATA_), 4) << m->name;
    EXPECT_EQ(c.dp->m_nLocalSlot, 2);
    EXPECT_EQ(d.dp->m_nLocalSlot, 3);
    EXPECT_NE(std::find(a.chats.begin(), a.chats.end(), "Bert has left the game."), a.chats.end());
}

// A player enters the choice in its own slot and sends it, and the host's confirmation carries it
// to the others. Bert chooses nothing and has to stay at -1 everywhere.
TEST_F(SessionTest, ACountryRequestIsConfirmedByTheHostAndCountryControlFollows)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    On(h, [&] {
        h.dp->m_Players[0].country = 12;
        h.dp->SendCountry();
    });
    On(a, [&] {
        a.dp->m_Players[a.dp->m_nLocalSlot].country = 5;
        a.dp->SendCountry();
    });
    Settle();
    for (Machine* m : {&h, &a, &b}) {
        SCOPED_TRACE(m->name);
        EXPECT_EQ(m->dp->m_Players[0].country, 12);
        EXPECT_EQ(m->dp->m_Players[1].country, 5);
        EXPECT_EQ(m->dp->m_Players[2].country, -1);
    }
    // The request reached the host as Anna's own; the confirmation came
    // from the host.
    ASSERT_GE(h.CountReceived(APPMSG_COUNTRY), 1);
    EXPECT_TRUE(h.received[0].taken);
    // The control table is one global for the whole process, and CountryControl fills it from the
    // view of the machine it runs on. It therefore has to be called again on each machine before
    // the table is read. A country played here is 1, one played by another player is 2, and one
    // that nobody plays is 0: country 5 is 1 for Anna and 2 for the host.
    On(a, [&] {
        a.dp->CountryControl();
        EXPECT_EQ(gCountryControl[5], 1);
        EXPECT_EQ(gCountryControl[12], 2);
        EXPECT_EQ(gCountryControl[7], 0);
        EXPECT_EQ(gCountryControl[336], 7);
    });
    On(h, [&] {
        h.dp->CountryControl();
        EXPECT_EQ(gCountryControl[5], 2);
        EXPECT_EQ(gCountryControl[12], 1);
    });
    EXPECT_EQ(h.dp->SlotOfCountry(5), 1);
    // Country 400 is played by nobody, which gives -1, as an unknown player id does.
    EXPECT_EQ(h.dp->SlotOfCountry(400), -1);
}

TEST_F(SessionTest, TheHostsChangeOfAScenarioCountryReachesEveryMachinesFrontEnd)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    On(h, [&] {
        // Allocated with new, because On processes the posted event after this lambda has
        // returned; a local object would be gone by then.
        auto* change = new CGXTwoCountryEvent(_CGXEVT_FRONTEND_COUNTRY_CHANGE_, ALLID);
        change->GetData()->country1 = 9;
        change->GetData()->country2 = 5;
        PostGlobalEvent(change);
    });
    Settle();
    EXPECT_TRUE(h.Processed(_CGXEVT_FRONTEND_COUNTRY_CHANGE_));
    for (Machine* m : {&a, &b}) {
        SCOPED_TRACE(m->name);
        ASSERT_EQ(m->CountReceived(_CGXEVT_FRONTEND_COUNTRY_CHANGE_), 1);
        // The list also holds the events of the joining, so the change is picked out by its type.
        for (const Received& r : m->received)
            if (r.type == _CGXEVT_FRONTEND_COUNTRY_CHANGE_) {
                EXPECT_TRUE(r.taken);
                EXPECT_EQ(r.senderSlot, 0);
                CGXTwoCountryEventData d;
                // The size is checked first, and fatally, so that the copy cannot read past the
                // end of the record.
                ASSERT_EQ(r.record.size(), sizeof d);
                std::memcpy(&d, r.record.data(), sizeof d);
                EXPECT_EQ(d.country1, 9);
                EXPECT_EQ(d.country2, 5);
            }
        EXPECT_TRUE(m->Processed(_CGXEVT_FRONTEND_COUNTRY_CHANGE_));
    }
}

// Runs the whole start in order: the host orders the loading, every machine enters the game and
// ticks CheckForPlayers until all are ready, and then each one reports its start box. The timer
// event is the last link and must come up on every machine.
TEST_F(SessionTest, TheStartHandshakeReachesGameStartedAndTheTimerOnEveryMachine)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    On(h, [&] { h.dp->SendStartGame(); });
    Settle();
    EXPECT_TRUE(a.Processed(APPMSG_LOADGAME));
    EXPECT_TRUE(b.Processed(APPMSG_LOADGAME));
    EnterGame();
    for (Machine* m : {&h, &a, &b})
        On(*m, [&] { facade.EnableCheckForPlayers(); });
    // The replies need time to travel, so ticking alternates with 60 ms of receiving. The loop
    // ends once the host has started, and after 30 rounds at the latest, so a broken handshake
    // fails the checks below and does not hang.
    for (int round = 0; round < 30 && !h.Processed(_CGXEVT_GAME_STARTED_); ++round) {
        for (Machine* m : {&h, &a, &b})
            On(*m, [&] { m->dp->CheckForPlayers(); });
        Settle(60);
    }
    // The loop watches the host alone; this gives the clients time to receive the start event too.
    Settle();
    for (Machine* m : {&h, &a, &b}) {
        SCOPED_TRACE(m->name);
        EXPECT_TRUE(m->Processed(_CGXEVT_GAME_STARTED_));
        EXPECT_EQ(m->dp->m_bCheckForPlayers, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m->dp->m_Players[i].ready, 1);
    }
    // 4242 is the default checksum of TestSession: the host's value has reached Anna along with
    // its boot-up message.
    EXPECT_EQ(a.dp->m_Players[0].bootValue, 4242);
    // Joining is closed for good.
    EXPECT_EQ(h.dp->Platform()->StoredDescriptor().dwFlags, 0x2061u);
    // Each start box reports: locally on the host, globally on a client.
    On(h, [&] {
        auto* e = new CGXBootUpEvent(_CGXEVT_PLAYER_START_, ALLID);
        e->GetData()->player = 0;
        PostLocalEvent(e);
    });
    for (Machine* m : {&a, &b})
        On(*m, [&] {
            auto* e = new CGXBootUpEvent(_CGXEVT_PLAYER_START_, ALLID);
            // Each client reports its own slot, since the host refuses a report that names another
            // one.
            e->GetData()->player = m->dp->m_nLocalSlot;
            PostGlobalEvent(e);
        });
    Settle();
    for (Machine* m : {&h, &a, &b})
        EXPECT_TRUE(m->Processed(_CGXEVT_START_GAME_TIMER_)) << m->name;
    // Anna's report travelled over the network and marked her slot on the host.
    EXPECT_EQ(h.dp->m_Players[1].started, 1);
}

// With nobody to wait for, one tick is enough. There is no Settle here, so the start may not
// depend on anything that comes over the network.
TEST_F(SessionTest, AHostAloneStartsOnItsFirstTick)
{
    Machine& h = HostMachine("Solo");
    On(h, [&] { h.dp->SendStartGame(); });
    EnterGame();
    On(h, [&] {
        facade.EnableCheckForPlayers();
        h.dp->CheckForPlayers();
    });
    EXPECT_TRUE(h.Processed(_CGXEVT_GAME_STARTED_));
}

// Anna's machine receives but never enables the check or ticks, like one that is stuck while
// loading. The host may not start without her, however often it asks.
TEST_F(SessionTest, AClientThatNeverBootsHoldsTheStart)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    On(h, [&] { h.dp->SendStartGame(); });
    Settle();
    EnterGame();
    On(h, [&] { facade.EnableCheckForPlayers(); });
    // Ten ticks with 60 ms after each, 600 ms in all.
    for (int round = 0; round < 10; ++round) {
        On(h, [&] { h.dp->CheckForPlayers(); });
        Settle(60);
    }
    EXPECT_FALSE(h.Processed(_CGXEVT_GAME_STARTED_));
    EXPECT_EQ(h.dp->m_bCheckForPlayers, 1);  // still asking every tick
    EXPECT_EQ(h.dp->m_Players[1].ready, 0);
    // The host has to repeat its question, so that a client which boots late still hears it. Five
    // is a lower bound, which leaves the exact pace open.
    EXPECT_GE(a.CountReceived(_CGXEVT_BOOTUP_READY_), 5);
}

// Differing game data is reported but does not hold up the start.
TEST_F(SessionTest, ADifferentGameChecksumIsNoticedByTheHostAndTheStartGoesOn)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    // Set after the joining but before the start, since it is the boot-up message that carries the
    // checksum.
    a.dp->checksum = 99;
    On(h, [&] { h.dp->SendStartGame(); });
    Settle();
    EnterGame();
    for (Machine* m : {&h, &a})
        On(*m, [&] { facade.EnableCheckForPlayers(); });
    for (int round = 0; round < 20 && !h.Processed(_CGXEVT_GAME_STARTED_); ++round) {
        for (Machine* m : {&h, &a})
            On(*m, [&] { m->dp->CheckForPlayers(); });
        Settle(60);
    }
    EXPECT_TRUE(h.Processed(_CGXEVT_GAME_STARTED_));
    EXPECT_EQ(h.dp->m_Players[1].bootValue, 99);
    // Counted, not just found: the handshake runs over several rounds, and the notice may not
    // appear again with each of them.
    EXPECT_EQ(std::count(h.chats.begin(), h.chats.end(), "Anna plays with different game data."), 1);
    EXPECT_TRUE(logged("plays with game checksum 99"));
}

TEST_F(SessionTest, ALostHostTellsTheFrontEndThatTheSessionWentAway)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    LoseHost(h, a);
    // The value is a counter, so this also fails when one loss is reported twice.
    EXPECT_EQ(a.sessionRemoved, 1);
}

// The same two events as in the front end, but with the game running: a client's departure gives a
// notice, while the host's also asks the player a question.
TEST_F(SessionTest, InAGameTheHostsDepartureAndAClientsAreNoticed)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    Machine& b = JoinMachine("Bert");
    On(b, [&] {
        // Bert needs a country, because the notice in a game puts its name after the player's.
        b.dp->m_Players[2].country = 7;
        b.dp->SendCountry();
    });
    Settle();
    EnterGame();
    Leave(b);
    const std::string left = std::string("Bert (") + CCountryDB::IDToName(7) + ") has left the game.";
    EXPECT_NE(std::find(a.chats.begin(), a.chats.end(), left), a.chats.end());
    // A slot that is not ready is passed over by CheckLag, so the departed player is not taken for
    // one who lags.
    EXPECT_EQ(a.dp->m_Players[2].ready, 0);
    // Checked before the host is lost, so that the question found at the end can come from that
    // loss alone.
    EXPECT_TRUE(a.questions.empty());
    LoseHost(h, a);
    EXPECT_NE(std::find(a.chats.begin(), a.chats.end(), "The host has left the game."), a.chats.end());
    // The host is gone, not "the host has dropped you": asked once, however
    // many ways the loss arrives.
    EXPECT_EQ(a.questions, std::vector<std::string>{"HOST_GONE_MSG_CLIENT"});
}

// The in-game chat's recipients are the session's player slots: names,
// countries, the slots in use and the local one, on every machine; a slot
// whose player or country changes loses its recipient flag.
TEST_F(SessionTest, TheChatSeesThePlayerSlotsOfTheSession)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    On(a, [&] {
        a.dp->m_Players[1].country = 7;
        a.dp->SendCountry();
    });
    Settle();
    // The chat slots are one global for all machines; starting from empty ones keeps recipient
    // flags set earlier out of this test.
    gChatSlots = CChatSlots{};
    for (Machine* m : {&h, &a}) {
        SCOPED_TRACE(m->name);
        // Copies this machine's view over that of the machine before it, so it has to run before
        // the checks of each round.
        m->dp->ShareSlotsWithChat();
        EXPECT_EQ(gChatSlots.inUse, 2);
        EXPECT_EQ(gChatSlots.local, m->dp->m_nLocalSlot);
        EXPECT_EQ(gChatSlots.slot[0].name, "Host");
        EXPECT_EQ(gChatSlots.slot[1].name, "Anna");
        EXPECT_EQ(gChatSlots.slot[1].country, m->dp->m_Players[1].country);
        // A slot beyond the two in use has an empty name, so nobody can be picked there.
        EXPECT_EQ(gChatSlots.slot[2].name, "");
    }
    gChatSlots.slot[1].recipient = 1;
    // The last copy came from Anna's machine and this one comes from the host. The flag survives
    // because the player and the country in slot 1 are the same on both.
    h.dp->ShareSlotsWithChat();
    EXPECT_EQ(gChatSlots.slot[1].recipient, 1) << "the same player keeps its flag";
    h.dp->m_Players[1].country = 8;
    h.dp->ShareSlotsWithChat();
    EXPECT_EQ(gChatSlots.slot[1].recipient, 0) << "another country is another recipient";
}

// Follows one session object from its first step to shutdown. The order matters: a provider can be
// connected once the providers have been enumerated, and no longer after the shutdown.
TEST_F(SessionTest, ConnectingAProviderAnswersWhatItFoundAndEmptiesTheSlots)
{
    Machine& m = NewMachine("Lonely");
    On(m, [&] {
        EXPECT_EQ(m.dp->ConnectSP(1, 0x10000, nullptr), 0);  // not enumerated yet
        EXPECT_EQ(m.dp->GetServiceProviders(), 1);
        // The count is 2 for one provider because index 0 is counted but cannot be connected, as
        // the next line shows; TCP/IP is index 1.
        EXPECT_EQ(m.dp->m_nProviders, 2u);  // TCP/IP only
        EXPECT_EQ(m.dp->ConnectSP(0, 0x10000, nullptr), 0);
        EXPECT_EQ(m.dp->ConnectSP(1, 0x10000, nullptr), 1);
        EXPECT_EQ(m.dp->ConnectSP(1, 0x12345, nullptr), 0);
        // An address the transport cannot keep is no connection.
        EXPECT_EQ(m.dp->ConnectSP(1, 0x10001, std::string(300, 'h').c_str()), 0);
        EXPECT_EQ(m.dp->m_nPlayers, 1);
        m.dp->ShutdownConnection();
        // Without a connection a search answers 0, where the connected searcher in the enumeration
        // test gets 1.
        EXPECT_EQ(m.dp->GetSessions(), 0);
        m.dp->Receive();  // nothing to service
        // The index that worked above fails now, so the shutdown has dropped the provider as well
        // as the connection.
        EXPECT_EQ(m.dp->ConnectSP(1, 0x10000, nullptr), 0);
    });
}

TEST_F(SessionTest, GroupsExistOnlyInAConnectedSessionAndForTenIndexes)
{
    Machine& m = NewMachine("Lonely");
    On(m, [&] {
        // This machine has neither hosted nor joined, so the call leaves the entry null.
        m.dp->CreateGroup("g", 0);
        EXPECT_EQ(m.dp->m_pGroups[0], nullptr);
    });
    Machine& h = HostMachine("Host");
    On(h, [&] {
        // The indexes run from 0 to 9, so 10 is the first one outside. The call has to be ignored;
        // its entry cannot be checked, since it would lie past the array.
        h.dp->CreateGroup("g", 10);
        h.dp->CreateGroup("g", 3);
        ASSERT_NE(h.dp->m_pGroups[3], nullptr);
        EXPECT_EQ(h.dp->m_pGroups[3]->valid, 1);
        h.dp->CloseGroup(3);
        // Closing also clears the pointer, so a closed group cannot be mistaken for an open one.
        EXPECT_EQ(h.dp->m_pGroups[3], nullptr);
    });
}

// A host whose game is full takes the connection but not the player: the
// joiner's Join fails, and it knows the host refused it (its page says so).
TEST_F(SessionTest, AJoinerRefusedByAFullHostKnowsWhy)
{
    Machine& h = HostMachine("Host");
    On(h, [&] {
        Windows::DPSESSIONDESC2 desc = h.dp->Platform()->StoredDescriptor();
        // The host itself takes the one place. The descriptor is copied, changed and set again, so
        // its other values stay as they were.
        desc.dwMaxPlayers = 1;
        h.dp->lpDP->SetSessionDesc(&desc, 0);
    });
    Machine& c = NewMachine("Anna");
    On(c, [&] {
        ASSERT_EQ(c.dp->ConnectSP(1, 0x10001, ""), 1);
        // Enters the session by hand in place of a search: the first two parts of the instance id
        // hold the host's address, in network byte order, and its port. The count must be 1 as
        // well, because Join refuses an index outside the found sessions.
        c.dp->m_Sessions[0].guidInstance.Data1 = htonl(INADDR_LOOPBACK);
        c.dp->m_Sessions[0].guidInstance.Data2 = Hollin::gServerPort;
        c.dp->m_nNumSessions = 1;
        EXPECT_NE(facade.Join("Anna", 0), 0);
        // The failed Join alone could also mean that no host was reached; this flag is what tells
        // a refusal apart.
        EXPECT_TRUE(c.dp->m_bPlayerRefused);
    });
    Settle();
    // The host still counts itself alone, so the refused joiner left no player behind.
    EXPECT_EQ(h.dp->Platform()->StoredDescriptor().dwCurrentPlayers, 1u);
}
