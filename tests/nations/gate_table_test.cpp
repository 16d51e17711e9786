// The host's sender gate as the game installs it, type by type: every one of
// the types that travel is sent by a player who plays no country and by the
// player whose country the event names; a type without a row of its own is
// refused, whatever it names, and counted.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "events/GameEventServer.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/WorldStandIns.h"

namespace {

constexpr int kOwner = 1;        // the player of country 5
constexpr int kNobody = 2;       // a player of the session without a country
constexpr int32_t kCountry = 5;  // the owner's country
constexpr uint32_t kIdBase = 0x100;

// How a row names who acts: for the sender's country, or for the sender as a
// player of the session (its own slot or id, before it has a country).
enum class Who { Country, Session };

struct Allowed {
    uint32_t type;
    Who who;
};

// Every type a client may send the host. Each has its row, and the row's
// rule says what the sender must own; the rows' own suites test the rules.
const Allowed kClientMay[] = {
    // The session: chat, country requests, boot-up, start, pause, ping, files.
    {0, Who::Session}, {3, Who::Session}, {11, Who::Session}, {218, Who::Session}, {219, Who::Session},
    {367, Who::Session}, {374, Who::Session}, {375, Who::Session}, {378, Who::Session},
    // Orders for the sender's own units (the unit server and the combat server).
    {30, Who::Country}, {34, Who::Country}, {44, Who::Country}, {48, Who::Country}, {52, Who::Country},
    {54, Who::Country}, {56, Who::Country}, {62, Who::Country}, {63, Who::Country}, {64, Who::Country},
    {65, Who::Country}, {66, Who::Country}, {67, Who::Country}, {68, Who::Country}, {69, Who::Country},
    {76, Who::Country}, {109, Who::Country}, {110, Who::Country}, {111, Who::Country}, {112, Who::Country},
    {113, Who::Country}, {114, Who::Country}, {123, Who::Country}, {136, Who::Country}, {137, Who::Country},
    {138, Who::Country}, {139, Who::Country}, {140, Who::Country}, {208, Who::Country}, {294, Who::Country},
    {337, Who::Country},
    // The country's own money, envoys, loans, investments and policies.
    {86, Who::Country}, {87, Who::Country}, {88, Who::Country}, {89, Who::Country}, {95, Who::Country},
    {96, Who::Country}, {97, Who::Country}, {98, Who::Country}, {99, Who::Country}, {100, Who::Country},
    {106, Who::Country}, {107, Who::Country}, {108, Who::Country}, {126, Who::Country}, {131, Who::Country},
    {151, Who::Country}, {153, Who::Country}, {157, Who::Country}, {162, Who::Country}, {167, Who::Country},
    {170, Who::Country}, {190, Who::Country}, {214, Who::Country}, {215, Who::Country}, {225, Who::Country},
    {277, Who::Country}, {279, Who::Country}, {281, Who::Country}, {297, Who::Country}, {325, Who::Country},
    {328, Who::Country}, {345, Who::Country},
    // Historical events and missions.
    {154, Who::Country}, {198, Who::Country}, {200, Who::Country}, {368, Who::Country},
    // Diplomacy and alliances, and the answers to questions put to the country.
    {148, Who::Country}, {173, Who::Country}, {227, Who::Country}, {234, Who::Country}, {237, Who::Country},
    {238, Who::Country}, {239, Who::Country}, {240, Who::Country}, {241, Who::Country}, {242, Who::Country},
    {243, Who::Country}, {244, Who::Country}, {245, Who::Country}, {246, Who::Country}, {247, Who::Country},
    {248, Who::Country}, {249, Who::Country}, {250, Who::Country}, {251, Who::Country}, {252, Who::Country},
    {253, Who::Country}, {255, Who::Country}, {256, Who::Country}, {288, Who::Country}, {289, Who::Country},
    {290, Who::Country}, {293, Who::Country}, {299, Who::Country}, {300, Who::Country}, {301, Who::Country},
    {302, Who::Country}, {303, Who::Country}, {304, Who::Country}, {305, Who::Country}, {306, Who::Country},
    {307, Who::Country}, {308, Who::Country}, {309, Who::Country}, {310, Who::Country}, {311, Who::Country},
    {326, Who::Country}, {362, Who::Country}, {363, Who::Country},
};

bool IsSessionActor(GXActor a) { return a == GXActor::OwnPlayerSlot || a == GXActor::OwnPlayerId; }

// An event of `type`, of the class that carries it over the network, rebuilt
// from a record as a peer would send it: to `receiver`, and every payload
// word `word` (a variable record holds one item).
std::unique_ptr<CGXEvent> EventOf(uint32_t type, CGXID receiver, int32_t word)
{
    const CGXEventClassInfo* info = FindNetEventClass(static_cast<int>(type));
    if (!info)
        return nullptr;
    const uint32_t n = info->variableSize ? info->variable.DataSize(1) : info->recordSize;
    std::vector<unsigned char> block(4 + n, 0);
    const uint16_t size = static_cast<uint16_t>(n + 2);
    std::memcpy(block.data(), &size, 2);
    unsigned char* record = block.data() + 4;
    for (uint32_t at = 16; at + 4 <= n; at += 4)
        std::memcpy(record + at, &word, 4);
    const uint16_t t = static_cast<uint16_t>(type);
    std::memcpy(record, &t, 2);
    std::memcpy(record + 8, &receiver, sizeof receiver);
    if (info->variableSize) {
        const uint16_t one = 1;
        std::memcpy(record + info->variable.countOffset, &one, 2);
        if (info->variable.nulTerminated)
            std::memset(record + info->variable.itemsOffset, 0, n - info->variable.itemsOffset);
    }
    CGXNetEvent net;
    if (net.ConvertFrom(reinterpret_cast<CGXNetEventData*>(block.data())) != 1)
        return nullptr;
    return std::unique_ptr<CGXEvent>(BuildEventFromNetEvent(&net, "the table"));
}

class GateTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = gGameHooks;
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return true; };
        // The rows as the game registers them: at start-up, and with the
        // world's objects and the event server when a game is built.
        CGXSenderGate::Reset();
        CGXSenderGate::Install();
        InstallWorldStandIns();
        InstallEventServerHooks();
        CGXSenderGate::SetPlayerCountry([](int slot) { return slot == kOwner ? kCountry : 0; });
        CGXSenderGate::SetPlayerId([](int slot) { return slot >= 0 ? kIdBase + static_cast<uint32_t>(slot) : 0u; });
        country = new CGXCountry(kCountry);
        CGXCountry::_pCountry[kCountry] = country;
    }
    void TearDown() override
    {
        CGXCountry::_pCountry[kCountry] = nullptr;
        delete country;
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
        gGameHooks = saved;
    }

    CGXGameHooks saved;
    CGXCountry* country = nullptr;
};

// The rows a client may use are exactly the list above: a new row is a new
// thing a client may do, and must be added here knowingly.
TEST_F(GateTable, TheTypesAClientMaySendAreExactlyTheListed)
{
    std::set<uint32_t> listed;
    for (const Allowed& a : kClientMay) {
        EXPECT_TRUE(listed.insert(a.type).second) << "type " << a.type << " listed twice";
        const GXGateRow* row = CGXSenderGate::FindRow(a.type);
        ASSERT_NE(row, nullptr) << "type " << a.type << " has no row";
        EXPECT_NE(row->actor, GXActor::HostOnly) << "type " << a.type;
        EXPECT_EQ(IsSessionActor(row->actor), a.who == Who::Session) << "type " << a.type;
    }
    int travelling = 0;
    for (uint32_t type = 0; type < 400; ++type) {
        if (!FindNetEventClass(static_cast<int>(type)))
            continue;
        ++travelling;
        const GXGateRow* row = CGXSenderGate::FindRow(type);
        const bool clientRow = row && row->actor != GXActor::HostOnly;
        EXPECT_EQ(clientRow, listed.count(type) == 1) << "type " << type << " (" << CGXEvent::GetName(type) << ")";
    }
    EXPECT_EQ(travelling, 361);
}

// Every type, aimed at what the sender owns: its country as the receiver
// and every payload word its country's slot, or aimed at another's unit,
// province and the whole world. Without a row nothing passes, from the owner
// or from a player with no country; each refusal is counted.
TEST_F(GateTable, EveryTypeWithoutARowIsRefusedFromEverySenderAndCounted)
{
    std::set<uint32_t> listed;
    for (const Allowed& a : kClientMay)
        listed.insert(a.type);
    const CGXID receivers[] = {
        CGXID(kIdTypeCountry, kCountry),   // the owner's country
        CGXID(kIdTypeCountry, 6),          // another's
        CGXID(kIdTypeProvince, 105),       // a province
        CGXID(kIdTypeServer, 5),           // a server
        CGXID(5000, 77),                   // a run-time object: a unit
        ALLID,
    };
    int refusedTypes = 0;
    for (uint32_t type = 0; type < 400; ++type) {
        if (!FindNetEventClass(static_cast<int>(type)) || listed.count(type))
            continue;
        ++refusedTypes;
        const uint32_t before = CGXSenderGate::Refused(type);
        int sent = 0;
        for (const CGXID& receiver : receivers)
            for (int32_t word : {kCountry, kOwner, static_cast<int32_t>(kIdBase + kOwner)})
                for (int sender : {kOwner, kNobody}) {
                    auto e = EventOf(type, receiver, word);
                    ASSERT_NE(e, nullptr) << "type " << type;
                    EXPECT_FALSE(CGXSenderGate::Check(e.get(), sender))
                        << "type " << type << " (" << CGXEvent::GetName(type) << ") from player " << sender
                        << " to {" << receiver.type << ", " << receiver.number << "}, words " << word;
                    ++sent;
                }
        EXPECT_EQ(CGXSenderGate::Refused(type) - before, static_cast<uint32_t>(sent)) << "type " << type;
    }
    EXPECT_EQ(refusedTypes, 361 - static_cast<int>(std::size(kClientMay)));
}

// The types a client may send, from the player who plays no country: a type
// that acts for a country is refused; the session's own are taken only when
// they name the sender itself.
TEST_F(GateTable, APlayerWithoutACountrySendsOnlyTheSessionsOwnForItself)
{
    for (const Allowed& a : kClientMay) {
        SCOPED_TRACE(testing::Message() << "type " << a.type << " (" << CGXEvent::GetName(a.type) << ")");
        for (int32_t word : {kCountry, kNobody, static_cast<int32_t>(kIdBase + kNobody)}) {
            auto e = EventOf(a.type, CGXID(kIdTypeCountry, kCountry), word);
            ASSERT_NE(e, nullptr);
            const bool taken = CGXSenderGate::Check(e.get(), kNobody);
            if (a.who == Who::Country || word == kCountry)
                EXPECT_FALSE(taken) << "words " << word;
        }
        if (a.who != Who::Session)
            continue;
        // Named by its own slot or id, and by another player's.
        const GXGateRow* row = CGXSenderGate::FindRow(a.type);
        const int32_t own = row->actor == GXActor::OwnPlayerSlot ? kNobody : static_cast<int32_t>(kIdBase + kNobody);
        const int32_t other = row->actor == GXActor::OwnPlayerSlot ? kOwner : static_cast<int32_t>(kIdBase + kOwner);
        auto mine = EventOf(a.type, ALLID, own);
        auto theirs = EventOf(a.type, ALLID, other);
        EXPECT_FALSE(CGXSenderGate::Check(theirs.get(), kNobody)) << "in another player's name";
        if (a.type != APPMSG_COUNTRY)  // a country request's words say more: its own suite
            EXPECT_TRUE(CGXSenderGate::Check(mine.get(), kNobody)) << "in its own name";
    }
}

}  // namespace
