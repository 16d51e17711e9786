// A hostile player: a raw ENet peer that joins a real host and sends crafted
// frames. Each is dropped and logged, reaches no other machine and changes
// nothing; what a player may send for itself is taken. Player records the
// host sends are checked before they index the slots.
#include <cstring>

#include "SessionFixture.h"
#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/NetFrame.h"

using namespace netsessiontest;
using namespace dplaytest;

namespace {

// Builds a bare header with no event body, so a test can put any number in the type field, even
// one that no event class would send. The type goes in low byte first: 383 is 0x017F and becomes
// 7F 01. The date and the receiver are the same for every frame, so the type is the one thing that
// varies.
std::vector<uint8_t> RawHeaderFrame(uint16_t type)
{
    // Start, size 18, type, date, receiver everybody, end.
    std::vector<uint8_t> f{0x3F, 18, 0};
    f.push_back(uint8_t(type));
    f.push_back(uint8_t(type >> 8));
    f.insert(f.end(), {1, 2, 0x40, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x4F});
    return f;
}

// The part of a session object that a refused frame must leave as it was: the names and countries
// of all 32 slots and the player count. The names are copied, because a slot owns its name buffer
// and may replace it later. Other slot fields, such as ready, started and lag, are not compared.
struct Snapshot {
    std::vector<std::string> names;
    std::vector<int32_t> countries;
    int32_t players;
    explicit Snapshot(const CDirectPlay* dp) : players(dp->m_nPlayers)
    {
        for (int i = 0; i < 32; ++i) {
            // A slot without a name has a null pointer, from which no std::string may be built; it
            // is stored as "". A change from null to an empty name therefore goes unnoticed.
            names.emplace_back(dp->m_Players[i].name.lpszShortNameA ? dp->m_Players[i].name.lpszShortNameA : "");
            countries.push_back(dp->m_Players[i].country);
        }
    }
    bool operator==(const Snapshot& o) const
    {
        return names == o.names && countries == o.countries && players == o.players;
    }
};

// A session of three: the host in slot 0, Anna in slot 1 and the raw peer in slot 2. The raw peer
// has no Machine and no session object, so the tests judge its frames by what h and a receive,
// process and log.
class HostilePlayer : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A fatal failure in the base SetUp ends that function but not this one; without this
        // check the steps below would run on a half-built harness.
        if (HasFatalFailure())
            return;
        // The pointers stay valid when more machines are added, since the fixture holds each
        // Machine through a unique_ptr and a growing vector moves only those.
        h = &HostMachine("Host");
        a = &JoinMachine("Anna");
        raw = makeRawPeer();
        // The three steps depend on each other: the connection must stand before the first packet
        // goes out, and an answer must have come before the player is created.
        raw->startConnect(Hollin::gServerPort);
        ASSERT_TRUE(run([&] { return raw->connected; }));
        raw->send({2});
        ASSERT_TRUE(run([&] { return !raw->received.empty(); }));
        raw->send(createPacket("Raw", "Raw", 0, 0xFFFFFFFF));
        Settle();
        // The tests count on slot 2: rawId is read from it, SendRaw sends as index 2, and chat
        // lines and start reports name it. A different order of joining has to stop the test here.
        ASSERT_EQ(h->dp->m_nPlayers, 3);
        ASSERT_STREQ(h->dp->m_Players[2].name.lpszShortNameA, "Raw");
        ASSERT_EQ(a->dp->m_nPlayers, 3);
        rawId = h->dp->m_Players[2].dpid;
        country = new CGXCountry(5);
        // The country table is static, so this one entry serves every machine in the process. The
        // fixture owns the object.
        CGXCountry::_pCountry[5] = country;
        // Written straight into the host's slot, with no event sent: Anna's machine doesn't learn
        // of country 5 until the host sends a player record.
        h->dp->m_Players[2].country = 5;  // the raw player plays country 5
        // Drops the traffic of the joining, so that later counts start from nothing.
        h->received.clear();
        a->received.clear();
    }
    void TearDown() override
    {
        // The entry is cleared before the object goes, so that nothing run by the base TearDown
        // finds a dangling pointer. If SetUp stopped early, country is still null and the delete
        // does nothing.
        CGXCountry::_pCountry[5] = nullptr;
        delete country;
        SessionTest::TearDown();
    }
    // The raw player sends a frame to everybody (server index 2).
    void SendRaw(const std::vector<uint8_t>& frame)
    {
        raw->send(dataPacket(2, 0xFFFFFFFF, frame));
        // 200 ms are 20 steps, and every machine receives after each of them, so a frame that the
        // host relays has reached Anna's machine by the time the caller checks.
        Settle(200);
    }

    Machine* h = nullptr;
    Machine* a = nullptr;
    RawEnetPeer* raw = nullptr;
    // The transport's id of the raw player. Country requests and boot-up messages name a player by
    // this id, while chat lines and start reports use the slot number, 2.
    Windows::DPID rawId = 0;
    CGXCountry* country = nullptr;
};

}  // namespace

// Each frame is built to be wrong in one respect, so that its refusal can be put down to that. The
// events live on the stack and are never posted here; FrameOf turns them into bytes, and the raw
// peer sends those.
TEST_F(HostilePlayer, WhatAPlayerMayNotSendIsDroppedLoggedAndReachesNobody)
{
    CGXSendPlayerEvent record(_CGXEVT_PLAYER_DATA_, ALLID);
    // Slot 0 and a count of 3 fit the running session, so this record would be sound if it came
    // from the host; the sender is what makes it wrong.
    record.GetData()->player = 0;
    record.GetData()->value5 = 3;
    std::strcpy(record.GetData()->name, "Mallory");
    std::vector<uint8_t> unterminated = FrameOf(record);
    // The name travels as its characters and a NUL after three words.
    const size_t name = NetFrame::kHeaderLength + 12;
    // Takes out the 8 bytes of "Mallory" with its NUL and puts 70 characters without a NUL in
    // their place, so the frame grows by 62 bytes. A reader that trusts the terminator would run
    // on into whatever follows.
    unterminated.erase(unterminated.begin() + name, unterminated.begin() + name + 8);
    unterminated.insert(unterminated.begin() + name, 70, 'x');

    CGXGenericEvent loadGame(APPMSG_LOADGAME, ALLID);
    CGXSetCountryEvent otherCountry(APPMSG_COUNTRY, ALLID);
    otherCountry.GetData()->player = static_cast<int32_t>(a->dp->m_LocalPlayerId);
    otherCountry.GetData()->country = 9;
    CGXSetCountryEvent confirmed(APPMSG_COUNTRY, ALLID);
    // The player is the sender's own this time; the isHost mark alone turns the request into a
    // confirmation.
    confirmed.GetData()->player = static_cast<int32_t>(rawId);
    confirmed.GetData()->country = 9;
    confirmed.GetData()->isHost = 1;
    CGXSetCountryEvent farCountry(APPMSG_COUNTRY, ALLID);
    farCountry.GetData()->player = static_cast<int32_t>(rawId);
    farCountry.GetData()->country = 5000;
    CGXBootUpEvent otherBoot(_CGXEVT_BOOTUP_READY_, ALLID);
    otherBoot.GetData()->player = static_cast<int32_t>(a->dp->m_LocalPlayerId);
    CGXBootUpEvent otherStart(_CGXEVT_PLAYER_START_, ALLID);
    // A start report names a slot, and slot 1 is Anna's.
    otherStart.GetData()->player = 1;
    CGXChatEvent otherChat("I am Anna", 1, ALLID);
    CGXIntEvent ban(372, ALLID);
    ban.GetData()->value = 1;
    CGXTwoCountryEvent countryChange(_CGXEVT_FRONTEND_COUNTRY_CHANGE_, ALLID);
    countryChange.GetData()->country1 = 9;
    countryChange.GetData()->country2 = 5;
    CGXPolicyEvent otherPolicy(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
    otherPolicy.GetData()->policy = 1;
    otherPolicy.GetData()->value = 3;
    // The sender plays country 5. The same request with country 5 is taken in
    // WhatAPlayerSendsForItselfIsTakenAndRelayed, so the country is what decides.
    otherPolicy.GetData()->country = 6;
    // What only the host's servers decide, addressed to an army (a run-time
    // object's id), to a province and to the player's own country: the
    // host sends them, a player never.
    const CGXID army(5000, 77);
    CGXProvEvent setInProvince(_CGXEVT_SET_IN_PROVINCE_, army);
    setInProvince.GetData()->province = 1;
    const uint16_t route[] = {1, 2};
    CGXUnitMovePathEvent path(DynamicID(army), true, route, 2);
    CGXUnitMoveEvent move(_CGXEVT_UNITMOVE_, army);
    move.GetData()->province = 1;
    CGXUnitEvent deleteUnit(_CGXEVT_UNITDELETE_, CGXID(kIdTypeCountry, 5));
    deleteUnit.GetData()->unit = army;
    CGXIdentityEvent kill(_CGXEVT_KILL_, army);
    kill.GetData()->object = army;
    CGXProvEvent newOwner(_CGXEVT_PROVCHANGEOWNER_, CGXID(kIdTypeCountry, 5));
    newOwner.GetData()->province = 1;
    CGXProvEvent control(_CGXEVT_PROVCHANGECONTROL_, CGXID(kIdTypeProvince, 1));
    control.GetData()->province = 1;

    // The logLine also picks the check: "refused" stands for one more refusal in the gate's count,
    // and other text is looked for in the log.
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        const char* logLine;
    } cases[] = {
        {"type 4, which has no network form", RawHeaderFrame(4), "unsupported"},
        {"type 383, beyond every type", RawHeaderFrame(383), "unsupported"},
        {"a player record with an unterminated name", unterminated, "type 8,"},
        {"a player record, which only the host announces", FrameOf(record), "refused"},
        {"the start of loading, which only the host gives", FrameOf(loadGame), "refused"},
        {"a ban, which only the host gives", FrameOf(ban), "refused"},
        {"a country request naming another player", FrameOf(otherCountry), "refused"},
        {"a country confirmation, which is the host's", FrameOf(confirmed), "refused"},
        {"a country request outside the country table", FrameOf(farCountry), "refused"},
        {"a boot-up message naming another player", FrameOf(otherBoot), "refused"},
        {"a start report naming another slot", FrameOf(otherStart), "refused"},
        {"a chat line in another player's name", FrameOf(otherChat), "refused"},
        {"a change of a scenario's country, which only the host makes", FrameOf(countryChange), "refused"},
        {"a request for another player's country", FrameOf(otherPolicy), "refused"},
        {"an army set in a province", FrameOf(setInProvince), "refused"},
        {"an army's path", FrameOf(path), "refused"},
        {"an army's move", FrameOf(move), "refused"},
        {"a unit deleted", FrameOf(deleteUnit), "refused"},
        {"an army killed", FrameOf(kill), "refused"},
        {"a province's new owner, to the player's own country", FrameOf(newOwner), "refused"},
        {"a province's new controller, to the province", FrameOf(control), "refused"},
    };
    // Taken once, before the first case, so a change that slips through fails its own case and the
    // later ones too; the first trace names the culprit.
    const Snapshot hostBefore(h->dp), clientBefore(a->dp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the lists belong to the whole test, so they are emptied for each frame;
        // otherwise a line left by one case could satisfy the next.
        logLines().clear();
        h->received.clear();
        a->received.clear();
        h->processed.clear();
        a->processed.clear();
        // The gate's total runs on from case to case, so the difference is what counts.
        const uint64_t refusedBefore = CGXSenderGate::RefusedTotal();
        SendRaw(c.frame);
        // One sender's refusals share a few lines a second: the gate's count
        // tells each, judged once.
        if (std::strcmp(c.logLine, "refused") == 0)
            EXPECT_EQ(CGXSenderGate::RefusedTotal() - refusedBefore, 1u);
        else
            EXPECT_TRUE(logged(c.logLine));
        // The host may note the frame as judged and not taken, or not note it at all; both pass.
        for (const Received& r : h->received)
            EXPECT_FALSE(r.taken);
        EXPECT_TRUE(a->received.empty());  // never relayed
        EXPECT_TRUE(h->processed.empty());
        EXPECT_TRUE(a->processed.empty());
        EXPECT_TRUE(Snapshot(h->dp) == hostBefore);
        EXPECT_TRUE(Snapshot(a->dp) == clientBefore);
    }
    // The raw player is still there: a bad frame costs nothing more.
    EXPECT_FALSE(raw->disconnected);
}

// The counterpart to the refusals: the same kinds of event, naming the sender's own slot, id and
// country. It guards against a gate that passes the other test by refusing everything.
TEST_F(HostilePlayer, WhatAPlayerSendsForItselfIsTakenAndRelayed)
{
    CGXPolicyEvent policy(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
    policy.GetData()->policy = 1;
    policy.GetData()->value = 3;
    policy.GetData()->country = 5;
    SendRaw(FrameOf(policy));
    // Has to be fatal, since back() on an empty list is undefined.
    ASSERT_EQ(h->CountReceived(_CGXEVT_REQ_CHANGE_POLICY_), 1);
    EXPECT_TRUE(h->received.back().taken);
    EXPECT_EQ(h->received.back().senderSlot, 2);

    CGXChatEvent chat("hello", 2, ALLID);
    CGXSetCountryEvent request(APPMSG_COUNTRY, ALLID);
    request.GetData()->player = static_cast<int32_t>(rawId);
    request.GetData()->country = 8;
    for (CGXEvent* e : std::initializer_list<CGXEvent*>{&chat, &request}) {
        h->received.clear();
        a->received.clear();
        SendRaw(FrameOf(*e));
        // The host gets exactly one event, but Anna may get two country events: the relayed
        // request and then the host's confirmation, which has the same type. Hence "at least one"
        // below, and the check that the first came from slot 2.
        ASSERT_EQ(h->received.size(), 1u) << e->GetType();
        EXPECT_TRUE(h->received[0].taken);
        ASSERT_GE(a->CountReceived(e->GetType()), 1) << "relayed";
        EXPECT_EQ(a->received[0].senderSlot, 2);
    }
    EXPECT_EQ(a->chats.back(), "hello");
}

// An answer closes the question the host put: a frame to everybody is
// judged once on the host, for the relay and for the host's own game alike,
// so the answer is relayed and taken, and a second copy is neither.
TEST_F(HostilePlayer, AnAnswerToEverybodyIsJudgedOnceRelayedAndTakenOnTheHost)
{
    CGXCountry asker(6);
    // A stack object in a static table: it must be out again before the test returns. The checks
    // in between are all non-fatal, so the line that clears the entry is reached even when one of
    // them fails.
    CGXCountry::_pCountry[6] = &asker;
    CGXOpenQuestions::Reset();
    // Country 6 asks and country 5, the raw player's, is to answer. The question is entered
    // directly, without an event that puts it.
    CGXOpenQuestions::Ask(CGXOpenQuestions::kExploration, 5, 6);
    CGXCountryEvent accept(_CGXEVT_ACCEPT_SHARE_EXPLORATION_, CGXID(kIdTypeCountry, 6));
    accept.GetData()->country = 5;
    const uint64_t refusedBefore = CGXSenderGate::RefusedTotal();
    SendRaw(FrameOf(accept));
    // Were the frame judged once for the relay and again for the host's own game, the second
    // judgement would find the question already closed and the count would rise by one.
    EXPECT_EQ(CGXSenderGate::RefusedTotal(), refusedBefore);
    EXPECT_EQ(a->CountReceived(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 1) << "relayed";
    EXPECT_TRUE(h->Processed(_CGXEVT_ACCEPT_SHARE_EXPLORATION_)) << "taken on the host";
    h->processed.clear();
    a->received.clear();
    SendRaw(FrameOf(accept));
    EXPECT_EQ(CGXSenderGate::RefusedTotal(), refusedBefore + 1) << "the question is closed";
    EXPECT_EQ(a->CountReceived(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 0);
    EXPECT_FALSE(h->Processed(_CGXEVT_ACCEPT_SHARE_EXPLORATION_));
    CGXOpenQuestions::Reset();
    CGXCountry::_pCountry[6] = nullptr;
}

// The records come from the host, the sender entitled to announce players, so it is their values
// that the client must refuse. A country of -1 means none and is valid; -2 and 5000 are not. The
// last row has a slot that fits the table of 32 but not its own count of 3.
TEST_F(HostilePlayer, PlayerRecordsThatIndexNothingAreRefusedOnTheClient)
{
    const Snapshot before(a->dp);
    struct Case {
        const char* what;
        int32_t slot, count, country;
    } cases[] = {
        {"slot 40", 40, 3, -1},
        {"player count 99", 1, 99, -1},
        {"player count 0", 0, 0, -1},
        {"country 5000", 1, 3, 5000},
        {"country -2", 1, 3, -2},
        {"a slot beyond its own count", 5, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines().clear();
        On(*h, [&] {
            CGXSendPlayerEvent record(_CGXEVT_PLAYER_DATA_, ALLID);
            record.GetData()->player = c.slot;
            record.GetData()->value5 = c.count;
            record.GetData()->country = c.country;
            std::strcpy(record.GetData()->name, "Ghost");
            CGXNetEvent net;
            ASSERT_EQ(net.ConvertFrom(&record), 1);
            // Sent directly in its network form instead of through AddPlayer, which announces a
            // slot as the host holds it and could not carry these values.
            h->dp->SendEvent(&net);
        });
        Settle(200);
        EXPECT_TRUE(logged("player record refused"));
        EXPECT_TRUE(Snapshot(a->dp) == before);
    }
    // And the sound one is stored.
    On(*h, [&] { h->dp->AddPlayer(2); });
    Settle(200);
    // Country 5 was set on the host alone in SetUp, so finding it here shows that this record
    // arrived; the name was known from the joining.
    EXPECT_EQ(a->dp->m_Players[2].country, 5);
    EXPECT_STREQ(a->dp->m_Players[2].name.lpszShortNameA, "Raw");
}

TEST_F(HostilePlayer, SlotsOutsideTheSessionAreRefusedWhereTheyIndex)
{
    const Snapshot before(h->dp);
    logLines().clear();
    // With three players the slots are 0 to 2, so 3 is the first one outside.
    On(*h, [&] { h->dp->RemovePlayerData(3, true); });
    EXPECT_TRUE(logged("removing player slot 3 refused"));
    EXPECT_TRUE(Snapshot(h->dp) == before);
    EnterGame();
    On(*h, [&] {
        CGXBootUpEvent start(_CGXEVT_PLAYER_START_, ALLID);
        start.GetData()->player = 3;
        // The 3 is what Update answers here, not the slot: a report for slot -1 gets the same
        // answer.
        EXPECT_EQ(h->dp->Update(&start), 3);
        start.GetData()->player = -1;
        EXPECT_EQ(h->dp->Update(&start), 3);
    });
    EXPECT_TRUE(logged("start report for player slot 3 refused"));
    // Looks at all 32 slots, so that a mark set in a wrong place shows as well as one in slot 3.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(h->dp->m_Players[i].started, 0);
    // A country id outside the table never marks the control table.
    h->dp->m_Players[1].country = 400;
    On(*h, [&] { h->dp->CountryControl(); });
    EXPECT_TRUE(logged("names country 400"));
}
