// The host's sender gate: who may send which event, and with what values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Identity.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"

namespace {

// Builds events by hand, passes them to CGXSenderGate::Check with a player number and compares the
// verdict with the expected one. The fixture clears the gate, installs its standard rows and maps
// players 1 and 2 to countries 5 and 6, leaving player 3 with none. Two tests then add a row of
// their own for an otherwise unused type. The gate's rows, the country table, the routing check,
// the game hooks and the identity registry are global, so what a test changes has to be put back
// before the next one runs.
const CGXID kInvestmentServer(kIdTypeServer, 6);
constexpr uint32_t kLaterType = 390;  // a type no subsystem uses: a row "added later"

class Gate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first so that a row registered by an earlier test cannot clash with one
        // registered here.
        CGXSenderGate::Reset();
        CGXSenderGate::Install();
        for (int slot : {5, 6}) {
            countries[slot] = new CGXCountry(slot);
            CGXCountry::_pCountry[slot] = countries[slot];
        }
        // Player 1 plays country 5, player 2 country 6, player 3 nothing.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : player == 2 ? 6 : 0; });
    }
    void TearDown() override
    {
        for (CGXCountry*& c : countries) {
            delete c;
            c = nullptr;
        }
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    // Builds a policy request whose four arguments fill the payload in order: slider at offset 0,
    // value at 4, country at 8 and byEvent at 12. The later tests rely on this layout when they
    // aim a row's offsets at the same record.
    static std::unique_ptr<CGXPolicyEvent> Policy(int slider, int value, int country, int byEvent, uint32_t type = 279,
                                                  CGXID receiver = kInvestmentServer)
    {
        auto e = std::make_unique<CGXPolicyEvent>(static_cast<int>(type), receiver);
        e->GetData()->policy = slider;
        e->GetData()->value = value;
        e->GetData()->country = country;
        e->GetData()->byEvent = byEvent;
        return e;
    }

    // Indexed by country slot and null by default, so TearDown can walk the whole array; deleting
    // a null entry does nothing.
    CGXCountry* countries[340] = {};
};

TEST_F(Gate, OneTableOfSendersAndValues)
{
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    // The first row is the accepted pattern, slider 2 to value 6 for country 5, sent by player 1.
    // Each policy row after it changes one thing, so a wrong verdict points at one rule. Types 214
    // and 215 name their country in the receiver instead: CGXID(3, 6) is refused from player 1 but
    // accepted from player 2.
    Case cases[] = {
        {"own policy request", Policy(2, 6, 5, 0), 1, true},
        {"policy for another country", Policy(2, 6, 6, 0), 1, false},
        {"policy for a country nobody plays", Policy(2, 6, 7, 0), 1, false},
        {"player without a country", Policy(2, 6, 5, 0), 3, false},
        {"policy skipping the wait", Policy(2, 6, 5, 1), 1, false},
        {"slider outside 0..7", Policy(8, 6, 5, 0), 1, false},
        {"value above 10", Policy(2, 11, 5, 0), 1, false},
        {"negative value", Policy(2, -1, 5, 0), 1, false},
        {"god mode on own country", std::make_unique<CGXGenericEvent>(214, CGXID(3, 5)), 1, true},
        {"god mode off own country", std::make_unique<CGXGenericEvent>(215, CGXID(3, 6)), 2, true},
        {"god mode on another country", std::make_unique<CGXGenericEvent>(214, CGXID(3, 6)), 1, false},
        {"god mode to a province", std::make_unique<CGXGenericEvent>(214, CGXID(4, 5)), 1, false},
        {"country outcome without a row", std::make_unique<CGXGenericEvent>(130, CGXID(3, 5)), 1, false},
        {"server answer without a row", std::make_unique<CGXGenericEvent>(130, kInvestmentServer), 1, false},
        {"leader server queue", std::make_unique<CGXGenericEvent>(_CGXEVT_ARRIVE_LEADER_, CGXID(3, 5)), 1, false},
        {"event for no country or server, without a row", std::make_unique<CGXGenericEvent>(130, CGXID(1, 0)), 3,
         false},
        {"the same from a player with a country", std::make_unique<CGXGenericEvent>(130, CGXID(1, 0)), 1, false},
    };
    // Runs before the loop so that the leader case is judged with that server's hooks in place.
    InstallLeaderServerHooks();
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), c.player), c.accepted) << c.what;
}

TEST_F(Gate, ALaterRowChecksItsValues)
{
    // A row added later: the country at offset 8, a province at 12, a finite
    // amount at 4 and a new id at 0.
    GXGateRow row;
    row.type = kLaterType;
    row.actor = GXActor::PayloadSlot;
    row.actorOffset = 8;
    row.checks[0] = {12, GXValueKind::Province};
    row.checks[1] = {4, GXValueKind::Finite};
    row.checks[2] = {0, GXValueKind::NewId};
    ASSERT_TRUE(CGXSenderGate::RegisterRow(row));
    // The same row again is no clash, whatever its padding bytes hold (rows
    // built on the stack); a different one is refused.
    EXPECT_TRUE(CGXSenderGate::RegisterRow(row));
    // The storage is filled with 0xAB before the object is built in it, and then every field is
    // copied one by one. Fields equal but padding different: a byte-wise comparison inside
    // RegisterRow would take this for a clash.
    alignas(GXGateRow) unsigned char raw[sizeof(GXGateRow)];
    std::memset(raw, 0xAB, sizeof raw);
    auto* same = new (raw) GXGateRow;
    same->type = row.type;
    same->actor = row.actor;
    same->actorOffset = row.actorOffset;
    for (int i = 0; i < GXGateRow::kMaxChecks; ++i) {
        same->checks[i].offset = row.checks[i].offset;
        same->checks[i].kind = row.checks[i].kind;
        same->checks[i].low = row.checks[i].low;
        same->checks[i].high = row.checks[i].high;
    }
    EXPECT_TRUE(CGXSenderGate::RegisterRow(*same));
    // Differs from the registered row in the actor alone. The refusal must also leave the first
    // row standing, which the FindRow check confirms.
    GXGateRow other = row;
    other.actor = GXActor::Receiver;
    EXPECT_FALSE(CGXSenderGate::RegisterRow(other));
    EXPECT_EQ(CGXSenderGate::FindRow(kLaterType)->actor, GXActor::PayloadSlot);

    // Reuses the policy record for the new row: country 5 sits at offset 8 and the province
    // travels in byEvent at offset 12.
    auto make = [](float amount, int province, CGXID id) {
        auto e = Policy(0, 0, 5, province, kLaterType);
        // A row's offsets count from the payload, which starts 16 bytes into the record.
        uint8_t* payload = reinterpret_cast<uint8_t*>(e->GetData()) + 16;
        std::memcpy(payload, &id, 8);  // id over the first two fields
        // Writes the same four bytes as the id's number, provided the caller built the id from the
        // amount's bits.
        std::memcpy(&e->GetData()->value, &amount, 4);
        return e;
    };
    // The id overlaps the amount, so build ids whose number bits are the amount.
    CGXID start = NOID;
    // The identity registry must be running before an id can be registered or checked as new;
    // TotalCleanup at the end closes it again.
    CIdentity::TotalInit(start);
    CIdentity registered;
    ASSERT_TRUE(registered.Create(kIdTypeGameEvent, 77));
    struct Case {
        const char* what;
        float amount;
        int province;
        uint32_t idType;
        bool accepted;
    };
    // Provinces run from 1 to 2019, so both ends are tried from inside and outside. The last two
    // rows keep a good province and an unregistered id, so only the finite check can refuse them.
    const Case cases[] = {
        {"all good", 2.5f, 1, kIdTypeGameEvent, true},
        {"last province", 2.5f, 2019, kIdTypeGameEvent, true},
        {"province 0", 2.5f, 0, kIdTypeGameEvent, false},
        {"province 2020", 2.5f, 2020, kIdTypeGameEvent, false},
        {"infinite amount", std::numeric_limits<float>::infinity(), 1, kIdTypeGameEvent, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1, kIdTypeGameEvent, false},
    };
    for (const Case& c : cases) {
        uint32_t bits = 0;
        std::memcpy(&bits, &c.amount, 4);
        auto e = make(c.amount, c.province, CGXID(c.idType, bits));
        EXPECT_EQ(CGXSenderGate::Check(e.get(), 1), c.accepted) << c.what;
    }
    // An id that clashes with a registered object is refused (not fatal later).
    float clashAmount = 0;
    // Read as a float, the bits of 77 are a tiny but finite number, so the amount passes and the
    // id alone decides.
    const uint32_t number = 77;
    std::memcpy(&clashAmount, &number, 4);
    auto clash = make(clashAmount, 1, CGXID(kIdTypeGameEvent, 77));
    EXPECT_FALSE(CGXSenderGate::Check(clash.get(), 1));
    // The same event passes once the id is free, which proves that the clash was the only reason
    // for the refusal.
    registered.Destroy();
    EXPECT_TRUE(CGXSenderGate::Check(clash.get(), 1));
    CIdentity::TotalCleanup();
}

TEST_F(Gate, ARowOutsideTheRecordIsRefused)
{
    GXGateRow row;
    row.type = kLaterType;
    row.actor = GXActor::PayloadSlot;
    row.actorOffset = 40;  // past the end of a policy record
    // Registration accepts the row, since the record's size only matters when an event arrives;
    // Check has to notice that offset 40 lies outside it.
    ASSERT_TRUE(CGXSenderGate::RegisterRow(row));
    auto e = Policy(0, 0, 5, 0, kLaterType);
    EXPECT_FALSE(CGXSenderGate::Check(e.get(), 1));
}

TEST_F(Gate, IsTheRoutingsCheckAndJudgesOnlyOnTheHost)
{
    EXPECT_NE(RoutingHooks::GetSenderCheck(), nullptr);
    auto other = Policy(2, 6, 6, 0);
    // Goes through the pointer held by the routing, not straight to the gate, to show that Install
    // connected the two.
    EXPECT_FALSE(RoutingHooks::GetSenderCheck()(other.get(), 1));
    // A client takes what the host sends.
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionActive = [] { return true; };
    gGameHooks.SessionIsHost = [] { return false; };
    // The event just refused, country 6 named by player 1, is now accepted because this machine is
    // not the host.
    EXPECT_TRUE(CGXSenderGate::Check(other.get(), 1));
    // Puts back the default hooks; otherwise later tests would run as a client and the gate would
    // refuse nothing.
    gGameHooks = CGXGameHooks();
}

}  // namespace
