// Several session objects in one process on the loopback harness of the
// transport, each standing for one machine. A machine's work runs "on" it:
// the facade's session object is that machine's, and what it posts is
// processed and sent before the next machine's turn. The front-end pages are
// played by a small stand-in that does what the host and join pages do with
// the session's events (store player records, enumerate on a new player,
// confirm and take country choices).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/dplay/Harness.h"
#include "multiplayer/session/Network.h"

class CGXEvent;

namespace netsessiontest {

// A session object whose game checksum a test sets.
class TestSession : public CDirectPlay {
public:
    int32_t checksum = 4242;
    int32_t GameChecksum() const override { return checksum; }
};

struct Received {
    uint32_t type;
    int senderSlot;
    bool taken;
    std::vector<uint8_t> record;  // the event's record as it arrived
};

struct Machine {
    std::string name;
    TestSession* dp = nullptr;
    std::vector<uint32_t> processed;  // types of the events delivered here
    std::vector<Received> received;   // events from the network, as the gate judged them
    std::vector<std::string> chats;   // chat lines and notices shown here
    std::vector<std::string> questions;
    int sessionRemoved = 0;
    bool Processed(uint32_t type) const;
    int CountReceived(uint32_t type) const;
};

class SessionTest : public dplaytest::Loopback {
protected:
    void SetUp() override;
    void TearDown() override;

    Machine& NewMachine(const char* name);
    // Runs f on the machine, then processes and sends what it posted.
    void On(Machine& m, const std::function<void()>& f);
    // The clock advances `ms` in steps of 10; every machine receives after
    // each step.
    void Settle(int ms = 400);
    // A machine that hosts a session named after it and enumerates itself.
    Machine& HostMachine(const char* name = "Host");
    // A machine that joins the host of this process under its name.
    Machine& JoinMachine(const char* name);
    // Leaves the session and forgets the machine (its player departs).
    void Leave(Machine& m);
    // The host's machine goes away without a word (its peer falls silent).
    void LoseHost(Machine& host, Machine& client);
    // The game runs (events for everybody reach the session object).
    void EnterGame();

    std::vector<std::unique_ptr<Machine>> machines;
    CNetwork facade;
};

// The frame of an event as the transport sends it.
std::vector<uint8_t> FrameOf(CGXEvent& event);

}  // namespace netsessiontest
