// The sender gate's rows for what a client broadcasts in diplomacy: shared
// exploration (asked, accepted, declined), its status and its gifts.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/GameSeams.h"

namespace {

constexpr int A = 5, B = 6;

class DiplomacyGate : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        CGXSenderGate::Install();
        for (int slot : {A, B}) {
            countries[slot] = new CGXCountry(slot);
            CGXCountry::_pCountry[slot] = countries[slot];
        }
        countries[A]->m_fTreasury = 100.0f;
        // Player 1 plays A, player 2 plays B.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? A : player == 2 ? B : 0; });
    }
    void TearDown() override
    {
        for (CGXCountry*& c : countries) {
            delete c;
            c = nullptr;
        }
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        RoutingSeams::SetSenderCheck(nullptr);
    }

    static std::unique_ptr<CGXEvent> Exploration(int type, int to, int from)
    {
        auto e = std::make_unique<CGXCountryEvent>(type, CGXID(kIdTypeCountry, to));
        e->GetData()->country = from;
        e->GetData()->flag = 1;
        return e;
    }
    static std::unique_ptr<CGXEvent> Status(int to, int from)
    {
        auto e = std::make_unique<CGXSendStatusEvent>(148, CGXID(kIdTypeCountry, to));
        std::memcpy(reinterpret_cast<uint8_t*>(e->GetData()) + 16, &from, 4);
        return e;
    }
    static std::unique_ptr<CGXEvent> Gift(int to, int giver, float amount)
    {
        auto e = std::make_unique<CGXGiftEvent>(293, CGXID(kIdTypeCountry, to));
        e->GetData()->amount = amount;
        e->GetData()->giver = giver;
        return e;
    }

    CGXCountry* countries[340] = {};
};

TEST_F(DiplomacyGate, OneTableOfSendersAndValues)
{
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    Case cases[] = {
        {"own question", Exploration(288, B, A), 1, true},
        {"question in another's name", Exploration(288, B, A), 2, false},
        {"question to itself", Exploration(288, A, A), 1, false},
        {"question to an empty slot", Exploration(288, 9, A), 1, false},
        {"an answer nobody asked", Exploration(289, A, B), 2, false},
        {"a refusal nobody asked", Exploration(290, A, B), 2, false},
        {"own status", Status(B, A), 1, true},
        {"status in another's name", Status(B, A), 2, false},
        {"gift within the treasury", Gift(B, A, 50.0f), 1, true},
        {"the whole treasury", Gift(B, A, 100.0f), 1, true},
        {"gift beyond the treasury", Gift(B, A, 150.0f), 1, false},
        {"gift of nothing", Gift(B, A, 0.0f), 1, false},
        {"negative gift", Gift(B, A, -5.0f), 1, false},
        {"infinite gift", Gift(B, A, std::numeric_limits<float>::infinity()), 1, false},
        {"not a number", Gift(B, A, std::numeric_limits<float>::quiet_NaN()), 1, false},
        {"gift in another's name", Gift(A, B, 50.0f), 1, false},
        {"gift to itself", Gift(A, A, 50.0f), 1, false},
    };
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), c.player), c.accepted) << c.what;
}

TEST_F(DiplomacyGate, AnAnswerIsTakenOnceAndOnlyFromTheCountryAsked)
{
    // A asked B (the host's handler of 288 opens the question).
    CGXCountryEvent ask(288, CGXID(kIdTypeCountry, B));
    ask.GetData()->country = A;
    EXPECT_EQ(countries[B]->Update(&ask), 3);
    EXPECT_TRUE(CGXOpenQuestions::IsOpen(CGXOpenQuestions::kExploration, B, A));

    // A itself cannot answer in B's name, nor B to someone who did not ask.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, A, B).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, B, A).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(Exploration(289, A, B).get(), 2));
    // Taken once.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, A, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(290, A, B).get(), 2));

    // An answer made on the host closes the question through its handler.
    countries[B]->Update(&ask);
    CGXCountryEvent decline(290, CGXID(kIdTypeCountry, A));
    decline.GetData()->country = B;
    EXPECT_EQ(countries[A]->Update(&decline), 3);
    EXPECT_FALSE(CGXOpenQuestions::IsOpen(CGXOpenQuestions::kExploration, B, A));
}

}  // namespace
