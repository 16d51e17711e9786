// The sender gate's rows for the alliance events a client broadcasts: a new
// alliance of its own, and calls to arms of its own allies.
#include <gtest/gtest.h>

#include <memory>

#include "WarFixture.h"
#include "nations/SenderGate.h"
#include "session/RoutingHooks.h"
#include "world/War.h"
#include "world/LeaderServer.h"

namespace worldtest {
namespace {

// Builds alliance events by hand and asks the sender gate whether a given player may send each
// one. The constructor installs the gate with a fixed map from player to country, Founding and
// Call fill in the event data, and the test runs a table of such events through Check. The gate is
// reached through static calls, so its state outlives a fixture: the constructor resets it before
// installing, and the destructor resets it again and takes the check out of the routing hooks.
class AllianceGate : public WarFixture {
protected:
    AllianceGate()
    {
        CGXSenderGate::Reset();
        CGXSenderGate::Install();
        // Player 1 plays A, player 2 plays B.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? A : player == 2 ? B : 0; });
    }
    ~AllianceGate() override
    {
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    static std::unique_ptr<CGXEvent> Founding(int leader, int kind, const CGXID& id)
    {
        auto e = std::make_unique<CGXCreateAllianceEvent>(_CGXEVT_CREATE_ALLIANCE_, Cid(leader));
        e->GetData()->alliance = id;
        e->GetData()->founder = leader;
        e->GetData()->kind = kind;
        return e;
    }
    // The event carries the called member's Cid, while the calling country travels in the data. An
    // accepted call from player 1, who plays A, therefore has C3 as member and A as caller.
    static std::unique_ptr<CGXEvent> Call(int member, const CGXAlliance* alliance, const CGXWar* war,
                                          const CGXAlliance* side, int enemy, int caller)
    {
        auto e = std::make_unique<CGXHonorAllianceEvent>(_CGXEVT_REQUEST_HONOR_ALLIANCE_, Cid(member));
        e->GetData()->alliance = alliance->GetID();
        e->GetData()->side = side->GetID();
        e->GetData()->war = war->GetID();
        e->GetData()->enemy = enemy;
        e->GetData()->caller = caller;
        return e;
    }
};

TEST_F(AllianceGate, FoundingAndCallingToArms)
{
    CGXAlliance* ours = Made(CGXAlliance::kMilitary, A, {C3});
    CGXAlliance* theirs = Made(CGXAlliance::kMilitary, B, {D});
    CGXWar* war = SetUpWar(A, B);
    ASSERT_NE(war, nullptr);
    // Several rows can share this id because the events are only checked, not applied: it is still
    // free when the second row founds with it.
    const CGXID fresh = CGXDynamicObject::GetUniqueDynamicID();
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    // Refused calls vary an accepted one. The data that passes for player 1 fails for player 2,
    // whose country B is not the caller A; D is refused for A because it belongs to theirs, not
    // ours.
    Case cases[] = {
        {"own military alliance", Founding(A, CGXAlliance::kMilitary, fresh), 1, true},
        {"own marriage", Founding(A, CGXAlliance::kDynastic, fresh), 1, true},
        {"in another's name", Founding(A, CGXAlliance::kMilitary, fresh), 2, false},
        {"a vassal is the host's to make", Founding(A, CGXAlliance::kVassal, fresh), 1, false},
        {"a war side", Founding(A, CGXAlliance::kWar, fresh), 1, false},
        {"an id in use", Founding(A, CGXAlliance::kMilitary, ours->GetID()), 1, false},
        {"call an ally", Call(C3, ours, war, war->attackers, B, A), 1, true},
        {"call for another", Call(C3, ours, war, war->attackers, B, A), 2, false},
        {"call a stranger", Call(D, ours, war, war->attackers, B, A), 1, false},
        {"call into another's alliance", Call(D, theirs, war, war->defenders, A, B), 1, false},
        {"call onto the enemy's side", Call(C3, ours, war, war->defenders, B, A), 1, false},
        {"call against a friend", Call(C3, ours, war, war->attackers, C3, A), 1, false},
        {"the defender calls its own", Call(D, theirs, war, war->defenders, A, B), 2, true},
    };
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), c.player), c.accepted) << c.what;
}

}  // namespace
}  // namespace worldtest
