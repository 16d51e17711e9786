// Lobby identities and the model of users and games.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "multiplayer/LobbyModel.h"
#include "multiplayer/QNIdentity.h"

using namespace Lobby;

// Checks the identity registry and the lobby model by calling them directly, with no sockets.
// Identities register in process-wide state under a kind and a number, so the fixture gives its
// tests a fresh registry and ends it again afterwards. The model tests need no fixture: they build
// their own GameProvider or Game, drive it through login, host, join and leave, and compare result
// codes, ids and stored state. A nonzero code is a refusal, and its value tells which one.
class LobbyIdentity : public ::testing::Test {
protected:
    void SetUp() override { CQNIdentity::TotalInit(QNCID::QNNOID); }
    void TearDown() override { CQNIdentity::TotalCleanup(); }
};

// The expected buckets agree with (kind * 65536 + number) mod 8191. As 65536 mod 8191 is 8, {3333,
// 666} gives 3333 * 8 + 666 = 27330, and 27330 - 3 * 8191 = 2757.
TEST_F(LobbyIdentity, IdsLiveInTheirBucketsAndAreFoundByTheWholeId) {
    EXPECT_EQ(CQNIdentity::BucketOf({3333, 666}), 2757u);
    EXPECT_EQ(CQNIdentity::BucketOf({0, 8191}), 0u);
    EXPECT_EQ(CQNIdentity::BucketOf({0, 0}), 0u);
    EXPECT_EQ(CQNIdentity::BucketOf({1, 0}), 8u);
    EXPECT_EQ(CQNIdentity::BucketOf({0, 65536}), 8u);

    // a shares bucket 0 with the unregistered {0, 0}, while b and c share bucket 8. A lookup that
    // compared less than the kind and the number could answer with a neighbour from the same
    // bucket.
    CQNIdentity a, b, c;
    a.Create(0, 8191);
    b.Create(1, 0);
    c.Create(0, 65536);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({0, 8191}), &a);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({1, 0}), &b);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({0, 65536}), &c);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({0, 0}), nullptr);

    CQNIdentity lobby;
    lobby.Create(3333, 666);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({3333, 666}), &lobby);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({3333, 667}), nullptr);
}

TEST_F(LobbyIdentity, CreateMovesAnIdentityAndDestroyUnregistersIt) {
    CQNIdentity session;
    EXPECT_FALSE(session.IsCreated());
    session.Create(QNCID{3334, 5});
    // The second Create must drop the entry for {3334, 5}, or the old id would still lead to this
    // object and the count would be 2.
    session.Create(QNCID{3334, 9});
    EXPECT_EQ(CQNIdentity::GetObjectFromID({3334, 5}), nullptr);
    EXPECT_EQ(CQNIdentity::GetObjectFromID({3334, 9}), &session);
    EXPECT_EQ(CQNIdentity::RegisteredCount(), 1);
    // Destroy answers 1 when it removed an entry and 0 when there was none, so a repeated call is
    // allowed.
    EXPECT_EQ(session.Destroy(), 1);
    EXPECT_EQ(session.Destroy(), 0);
    EXPECT_FALSE(session.IsCreated());
    {
        // session is unregistered by now, so the count of 1 is this object alone. Leaving the
        // block runs its destructor, which must take the entry out.
        CQNIdentity passing;
        passing.Create(7, 7);
        EXPECT_EQ(CQNIdentity::RegisteredCount(), 1);
    }
    EXPECT_EQ(CQNIdentity::RegisteredCount(), 0) << "destruction unregisters";
}

TEST_F(LobbyIdentity, CounterRules) {
    EXPECT_EQ(CQNIdentity::GetUniqueID(), (QNCID{0, 1}));
    CQNIdentity forty, lobby;
    // An id registered by hand lifts the counter to its number, so the next draw is 41 and cannot
    // collide with it. {3333, 666} leaves the counter alone, giving 42, and Create() without an id
    // draws 43 itself.
    forty.Create(QNCID{0, 40});
    EXPECT_EQ(CQNIdentity::GetUniqueID(), (QNCID{0, 41}));
    lobby.Create(3333, 666);
    EXPECT_EQ(CQNIdentity::GetUniqueID(), (QNCID{0, 42})) << "another kind does not move the counter";
    CQNIdentity fresh;
    fresh.Create();
    EXPECT_EQ(fresh.getID(), (QNCID{0, 43}));
}

TEST_F(LobbyIdentity, TotalInitStartsAgainFromAnEmptyRegistry) {
    CQNIdentity kept;
    kept.Create(3333, 666);
    // The id passed in sets the kind of the drawn ids and the last number used: after {5, 10} the
    // next draw is {5, 11}.
    CQNIdentity::TotalInit(QNCID{5, 10});
    EXPECT_EQ(CQNIdentity::GetObjectFromID({3333, 666}), nullptr);
    EXPECT_EQ(CQNIdentity::GetUniqueID(), (QNCID{5, 11}));
    EXPECT_EQ(kept.Destroy(), 0) << "it was registered in the registry that is gone";
}

TEST_F(LobbyIdentity, EightThreadsDrawDistinctIds) {
    // The outer vector has its full size before a thread starts, and thread t appends to drawn[t]
    // alone, so the lists need no lock. They are read only after the joins.
    std::vector<std::vector<uint32_t>> drawn(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each identity lives for one round, so registering, lookup and unregistering
                // overlap between the threads, and no entry may be left at the end.
                CQNIdentity identity;
                identity.Create(kSessionKind, CQNIdentity::GetUniqueID().number);
                drawn[t].push_back(identity.getID().number);
                EXPECT_EQ(CQNIdentity::GetObjectFromID(identity.getID()), &identity);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<uint32_t> all;
    for (const auto& list : drawn) all.insert(list.begin(), list.end());
    // 8 threads * 2000 draws. A number handed out twice would be stored once in the set and make
    // it smaller.
    EXPECT_EQ(all.size(), 16000u);
    EXPECT_EQ(CQNIdentity::RegisteredCount(), 0);
}

// --------------------------------------------------------------- the model

TEST(LobbyModel, ProviderEdgeCases) {
    // Each row starts from a provider holding users a (host of "g", max 2),
    // b (joined) and c (in no game).
    struct Row {
        const char* why;
        // Gets the provider and the users a, b and c in that order, makes one call and answers its
        // result code.
        std::function<int(GameProvider&, User*, User*, User*)> act;
        int code;
    };
    // User ids and game ids both start at 1000, so join(1000, c) names game "g", which a and b
    // already fill to its maximum of 2.
    const Row rows[] = {
        {"same name again", [](GameProvider& p, User*, User*, User*) { return p.login("a", "x").first; }, 12},
        {"names differ only in case",
         [](GameProvider& p, User*, User*, User*) { return p.login("A", "x").first; }, 0},
        {"game full at its maximum", [](GameProvider& p, User*, User*, User* c) { return p.join(1000, c); }, 2},
        {"host hosts again", [](GameProvider& p, User* a, User*, User*) { return p.host(a, "h", "v", 0, ""); }, 7},
        {"member joins again", [](GameProvider& p, User*, User* b, User*) { return p.join(1000, b); }, 7},
        {"game name taken", [](GameProvider& p, User*, User*, User* c) { return p.host(c, "g", "v", 0, ""); }, 1},
        {"host leaving", [](GameProvider& p, User* a, User*, User*) { return p.leave(a); }, 5},
        {"member removes", [](GameProvider& p, User*, User* b, User*) { return p.remove(b); }, 9},
        {"member launches", [](GameProvider& p, User*, User* b, User*) { return p.launch(b); }, 9},
        {"host launches", [](GameProvider& p, User* a, User*, User*) { return p.launch(a); }, 0},
        {"launch outside a game", [](GameProvider& p, User*, User*, User* c) { return p.launch(c); }, 3},
        {"join game id 0", [](GameProvider& p, User*, User*, User* c) { return p.join(0, c); }, 14},
        {"join unknown game", [](GameProvider& p, User*, User*, User* c) { return p.join(5, c); }, 3},
        {"no user", [](GameProvider& p, User*, User*, User*) { return p.host(nullptr, "n", "v", 0, ""); }, 14},
        {"leave without a game", [](GameProvider& p, User*, User*, User* c) { return p.leave(c); }, 3},
        {"logout of null", [](GameProvider& p, User*, User*, User*) { return p.logout(nullptr); }, 0},
        {"logout of an unlisted user",
         [](GameProvider& p, User*, User*, User*) { return p.logout(new User("x", "ghost", 0, 77)); }, 0},
    };
    for (const Row& row : rows) {
        // A new provider for each row keeps the effects of calls that succeed, such as the login
        // as "A", out of the next row.
        GameProvider provider(0);
        User* a = provider.login("a", "1.1.1.1").second;
        User* b = provider.login("b", "2.2.2.2").second;
        User* c = provider.login("c", "3.3.3.3").second;
        ASSERT_EQ(provider.host(a, "g", "1.0 (1)", 2, "extra"), 0);
        ASSERT_EQ(provider.join(1000, b), 0);
        const std::string before = provider.describe();
        const int code = row.act(provider, a, b, c);
        EXPECT_EQ(code, row.code) << row.why;
        if (code != 0 && std::string(row.why) != "logout of an unlisted user") {
            EXPECT_EQ(provider.describe(), before) << row.why << ": a refusal changes nothing";
        }
    }
}

// User ids run 1000 for a, 1001 spent on the refused login, 1002 for b. Game ids count separately
// in the same way: "g" is 1000, the refused "other" spends 1001 and "g2" gets 1002.
TEST(LobbyModel, IdsAreNeverReusedAndRemoveFreesTheMembers) {
    GameProvider provider(1);
    auto first = provider.login("a", "x");
    EXPECT_EQ(first.second->getID(), 1000u);
    EXPECT_EQ(provider.login("a", "x").first, 12);
    User* b = provider.login("b", "x").second;
    EXPECT_EQ(b->getID(), 1002u) << "a refused login used up its id";
    User* c = provider.login("c", "x").second;
    EXPECT_EQ(provider.host(first.second, "g", "v", 0, ""), 0);
    EXPECT_EQ(provider.host(b, "other", "v", 0, ""), 2) << "game limit 1";
    EXPECT_EQ(provider.join(1000, b), 0);
    EXPECT_EQ(provider.join(1000, c), 0) << "maximum 0: no limit";
    EXPECT_EQ(provider.remove(first.second), 0);
    EXPECT_EQ(b->getGameID(), 0u);
    EXPECT_EQ(c->getGameID(), 0u);
    EXPECT_EQ(provider.join(1000, b), 3);
    // Removing "g" brought the number of games under the limit of 1 again and took b out of its
    // game, so b may host now.
    EXPECT_EQ(provider.host(b, "g2", "v", 0, ""), 0);
    EXPECT_EQ(b->getGameID(), 1002u) << "the refused host used up 1001";

    Game single;
    User host("h", "h", 0, 1);
    single.host(5, &host, "solo", "v", 1, "");
    User other("o", "o", 0, 2);
    EXPECT_EQ(single.join(&other), 2) << "maximum 1 holds only the host";
    EXPECT_EQ(single.leave(&other), 8);
    Game empty;
    EXPECT_EQ(empty.leave(&other), 4);
}

TEST(LobbyModel, HostingUnderAStoredIdReplacesThatGame) {
    GameProvider mirror(0);
    User* a = mirror.login("a", "x", 5).second;
    User* b = mirror.login("b", "y", 6).second;
    EXPECT_EQ(mirror.host(a, "first", "v", 0, 1200, ""), 0);
    // Clears the first host's game id by hand, so that a names no game when id 1200 passes to b's
    // game.
    a->setGameID(0);
    EXPECT_EQ(mirror.host(b, "second", "v", 0, 1200, ""), 0);
    EXPECT_EQ(mirror.games().size(), 1u);
    EXPECT_EQ(mirror.games().at(1200).getName(), "second");
}
