// Drawn targets and validity at firing time, the event-selection generator
// every machine seeds from the fire message, and the sender gate's rows of
// the fire and choice messages.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "events/EventFeedback.h"
#include "nations/SenderGate.h"
#include "session/GlobalHelpers.h"
#include "world/Goods.h"

namespace eventserver {
namespace {


// Builds one event record on a single line, so body must bring its own balanced braces. Event(71,
// "random = yes") gives "event = { id = 71 random = yes }" and a line end.
std::string Event(int id, const std::string& body) { return "event = { id = " + std::to_string(id) + " " + body + " }\r\n"; }

// The feedback hooks are global, so the fixture installs its own for each test and puts default
// ones back afterwards.
class Validity : public ServerFixture {
protected:
    Validity()
    {
        gEventFeedback.IsOn = [] { return true; };
        gEventFeedback.Line = [](const char* line) { Lines().push_back(line); };
        Lines().clear();
    }
    ~Validity() override { gEventFeedback = CEventFeedbackHooks(); }
    // The hook lambdas capture nothing and cannot reach the fixture object, so the list is static.
    // It outlives a test, hence the clear in the constructor.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    // Loads the record under a file name of its own, drops the messages queued so far so that a
    // test sees only later ones, and makes Spain the current country, which a random event's
    // record does not name. The body must load, since the found event is used unchecked.
    CGXGameEvent* Read(int id, const std::string& body)
    {
        Load(Event(id, body), "DB/v" + std::to_string(id) + ".txt");
        TakeMessages();
        CGXGameEvent* e = server->FindEvent(id);
        e->SetCurrentCountry(spa);
        return e;
    }
    // Copies the targets in command order, so a result can still be compared after the same event
    // is drawn again.
    static std::vector<int> Targets(CGXGameEvent* e, int action = 0)
    {
        std::vector<int> out;
        for (CGXCommand* c : e->GetAction(action))
            out.push_back(c->which);
        return out;
    }
};

TEST_F(Validity, MinusThreeReusesTheLastDrawAndBeforeAnyDrawTakesACountry)
{
    // Three provinces give the draw a real choice; with one, both commands would agree even
    // without reuse.
    for (int p : {102, 103, 105})
        Own(p, spa);
    CGXGameEvent* e = Read(71, "country = SPA action_a = { command = { type = revolt which = -1 } "
                               "command = { type = revolt which = -3 } }");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        CRandomGenerator draws(seed);
        e->RandomizeData(e->GetAction(0), draws);
        const auto t = Targets(e);
        EXPECT_EQ(t[0], t[1]);
        EXPECT_EQ(LastRandomProv, t[0]);
    }
    // A new game forgets the last draw; -3 then draws a known neighbour.
    delete server;
    // The fixture's pointer and the global one must name the same new server, because the delete
    // leaves both stale.
    server = gpEventServer = new CGXGameEventServer;
    EXPECT_EQ(LastRandomProv, -1);
    Own(108, por);
    por->m_nCapital = 108;
    // Slot por is made known through its discovered capital and adjacent through the neighbour
    // flag, which gives -3 a country to find.
    P(108).discoveredBy[spa->GetCountryID()] = 1;
    spa->m_abNeighbour[por->GetCountryID()] = 1;
    CGXGameEvent* d = Read(72, "country = SPA action_a = { command = { type = relation which = -3 value = 10 } }");
    CRandomGenerator draws(3);
    d->RandomizeData(d->GetAction(0), draws);
    // For a relation command the target is a country slot, not a province number.
    EXPECT_EQ(Targets(d), std::vector<int>{por->GetCountryID()});
}

TEST_F(Validity, HereticNeverDrawsAProvinceThatAlreadyHoldsTheHereticFaith)
{
    struct Row {
        int province;
        int religion;
    } rows[] = {{102, GXRELIGION_SUNNI}, {103, GXRELIGION_PAGAN}, {105, GXRELIGION_ORTHODOX}, {106, GXRELIGION_CATHOLIC}};
    for (const Row& r : rows) {
        Own(r.province, spa);
        P(r.province).religion = r.religion;
    }
    CGXGameEvent* e = Read(73, "country = SPA action_a = { command = { type = heretic which = -1 } }");
    std::set<int> drawn;
    // The same command is drawn again for each seed. This works because a draw leaves the request
    // for -1 in force; otherwise the set could hold only the first result.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        CRandomGenerator draws(seed);
        e->RandomizeData(e->GetAction(0), draws);
        drawn.insert(Targets(e)[0]);
    }
    // Pagan's heretic faith is pagan; the protestant one does not exist
    // before the Reformation.
    EXPECT_EQ(drawn, (std::set<int>{102, 105}));
}

TEST_F(Validity, NoInfantryDropsTheCommandOfAHistoricalEventAndSpoilsARandomOne)
{
    Own(102, spa);
    CGXGameEvent* h = Read(74, "country = SPA action_a = { command = { type = inf which = 102 value = 0 } "
                               "command = { type = treasury value = 5 } }");
    h->Init();
    EXPECT_TRUE(h->IsValid());
    EXPECT_EQ(h->GetAction(0).GetSize(), 1);  // the infantry went for good
    // A second pass must leave the treasury command alone: the list went from two commands to one
    // and stays at one.
    h->Init();
    EXPECT_TRUE(h->IsValid());
    EXPECT_EQ(h->GetAction(0).GetSize(), 1);
    EXPECT_TRUE(Lines().empty());

    CGXGameEvent* r = Read(75, "random = yes action_b = { command = { type = inf which = 102 value = 0 } }");
    r->Init();
    EXPECT_FALSE(r->IsValid());
    // The random event keeps its bad command, in action index 1, which the feedback line calls B.
    EXPECT_EQ(r->GetAction(1).GetSize(), 1);
    // Stops the test here if no line came, since the next check indexes the list.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], "CommandList B is currently Invalid");
    EXPECT_EQ(r->FormatStrings(), nullptr);
}

TEST_F(Validity, TheTableOfCommands)
{
    Own(102, spa);
    Own(108, por);
    por->m_nCapital = 108;
    spa->m_nCapital = 102;
    struct Row {
        const char* why;
        std::string command;
        bool valid;
        // Runs before the event is read. What it sets in gCountryControl stays for later rows, so
        // the order of rows matters: the human player's 2 lasts until the client row writes 0.
        std::function<void()> before;
    } rows[] = {
        {"-2 is the capital", "type = capital which = -2", true, nullptr},
        {"an undrawable negative stays and spoils", "type = revolt which = -5", false, nullptr},
        {"ADM without a monarch", "type = ADM which = 1 value = 12", false, nullptr},
        {"inherit of a computer country", "type = inherit which = POR", true, [&] { gCountryControl[por->GetCountryID()] = 0; }},
        {"inherit of a human player's country", "type = inherit which = POR", false,
         [&] { gCountryControl[por->GetCountryID()] = 2; }},
        {"inherit: the same verdict on a client", "type = inherit which = POR", true,
         [&] {
             gCountryControl[por->GetCountryID()] = 0;
             BecomeClient();
         }},
        {"a province beyond the table", "type = revolt which = 5000", false, nullptr},
        {"a slot beyond the table", "type = relation which = 400 value = 1", false, nullptr},
        {"a leader id beyond 199,999", "type = leader which = 250000", false, nullptr},
        {"mission is never valid", "type = mission", false, nullptr},
        {"a revolt in another country's province", "type = revolt which = 108", false, nullptr},
        {"a new country in an empty slot", "type = country which = 301", true, nullptr},
        {"a new country in a used slot", "type = country which = POR", false, nullptr},
        {"secession of our own province", "type = secedeprovince which = POR value = 102", true, nullptr},
        {"secession of another's province", "type = secedeprovince which = POR value = 108", false, nullptr},
    };
    int id = 80;
    for (const Row& row : rows) {
        if (row.before)
            row.before();
        // The event is random on purpose: a historical one drops a bad command and may stay valid,
        // while a random one shows the command's verdict. Each row gets a fresh id, starting at
        // 81.
        CGXGameEvent* e = Read(++id, "random = yes action_a = { command = { " + row.command + " } }");
        e->Init();
        EXPECT_EQ(e->IsValid(), row.valid) << row.why;
        // Clears the session hooks after each row, so that the client role of one row does not
        // reach the next.
        gGameHooks.SessionObjectExists = nullptr;
        gGameHooks.SessionActive = nullptr;
        gGameHooks.SessionIsHost = nullptr;
    }
}

TEST_F(Validity, AManufactoryFollowsTheProvincesGoods)
{
    CGXCity* city = Own(102, spa, 8000.0f);
    // The rest depends on a full city, so the test ends here if the size given above still makes a
    // colony.
    ASSERT_FALSE(city->isColony());
    CGoods goods("FISH", 1);
    goods.type = 4;
    P(102).goods = &goods;
    // Both numbers are left to the draw: the province can only be 102, the one owned here, and the
    // value comes from its goods.
    CGXGameEvent* e = Read(99, "country = SPA action_a = { command = { type = gainmanufactory which = -1 value = -1 } }");
    CRandomGenerator draws(1);
    e->RandomizeData(e->GetAction(0), draws);
    const CGXCommand* c = *e->GetAction(0).Begin();
    EXPECT_EQ(c->which, 102);
    EXPECT_EQ(c->value, 3);  // naval equipment
    // The goods object is local to this test, so the province must let go of it before it is
    // destroyed.
    P(102).goods = nullptr;
}

// Two machines apply one fire message after different numbers of draws from
// the game generator: the same targets, the same verdict, the same choice,
// and the game generator is not touched.
TEST_F(Validity, TheFireMessagesSeedDecidesTargetsAndChoiceWhateverElseWasDrawn)
{
    for (int p : {102, 103, 105, 106, 110})
        Own(p, spa);
    spa->isAI = 1;
    Read(100, "country = SPA action_a = { command = { type = revolt which = -1 } command = { type = population which = -3 value = 100 } } "
              "action_b = { command = { type = bank } } action_d = { command = { type = stock } }");
    struct Outcome {
        std::vector<int> targets;
        // Stays -1 if no choice message arrives, which the check for 0 or more below then catches.
        int choice = -1;
    };
    auto apply = [&](int unrelatedDraws, int32_t seed) {
        // Both runs start the game generator alike, then move it 0 or 37 draws on. Only the seed
        // in the message is the same at firing time.
        GameSrand(99);
        for (int i = 0; i < unrelatedDraws; ++i)
            GameRand();
        const uint32_t before = GameRandom().GetState();
        EXPECT_EQ(Fire(100, spa->GetCountryID(), seed), 3);
        EXPECT_EQ(GameRandom().GetState(), before);
        Outcome o;
        o.targets = Targets(server->FindEvent(100));
        // Taking the messages also empties the queue, so the next run finds only its own choice.
        for (const Message& m : TakeMessages())
            if (m.type == 154)
                o.choice = m.data.seed;
        return o;
    };
    for (int32_t seed : {1, 4711, 123456}) {
        const Outcome a = apply(0, seed);
        const Outcome b = apply(37, seed);
        EXPECT_EQ(a.targets, b.targets) << seed;
        EXPECT_EQ(a.choice, b.choice) << seed;
        EXPECT_GE(a.choice, 0);
        EXPECT_TRUE(server->FindEvent(100)->IsWaiting());
    }
    // The golden draw of one seed.
    const Outcome golden = apply(5, 4711);
    // Equal runs prove agreement, not which values are drawn; these fixed numbers pin the drawing
    // itself. The targets match because the second command's -3 reuses the province drawn for -1.
    EXPECT_EQ(golden.targets, (std::vector<int>{105, 105}));
    EXPECT_EQ(golden.choice, 0);
}

TEST_F(Validity, TheSenderGateTakesOnlyTheSendersOwnChoices)
{
    // Static so that the lambda below can read it without a capture. It is assigned separately
    // because a static initialiser would run only once.
    static int porSlot;
    porSlot = por->GetCountryID();
    CGXSenderGate::SetPlayerCountry([](int slot) { return slot == 1 ? porSlot : 0; });
    Own(108, por);
    Read(101, "country = POR action_a = { command = { type = bank } }");
    CGXGameEvent* e = server->FindEvent(101);
    // Checks a choice as if it came from slot 1, which plays Portugal; the seed field carries the
    // action number. The verdict is kept in a variable so the message can be deleted first.
    auto choice = [&](int country, int action) {
        auto* m = new CGXGameEventEvent(154, e->GetID());
        m->GetData()->event = e->GetID();
        m->GetData()->country = CGXID(3, static_cast<unsigned long>(country));
        m->GetData()->seed = action;
        const bool ok = CGXSenderGate::Check(m, 1);
        delete m;
        return ok;
    };
    EXPECT_FALSE(choice(porSlot, 0)) << "not waiting";
    Fire(101, porSlot, 5);  // Portugal is nobody's on this machine: it waits
    TakeMessages();
    ASSERT_TRUE(e->IsWaiting());
    EXPECT_TRUE(choice(porSlot, 0));
    // Only action A is defined, yet 3 passes: the gate tests the range, not whether the action
    // exists. Nor does a check use up the waiting state, as two pass in a row.
    EXPECT_TRUE(choice(porSlot, 3));
    EXPECT_FALSE(choice(porSlot, 4)) << "actions are 0 to 3";
    EXPECT_FALSE(choice(spa->GetCountryID(), 0)) << "another country's choice";
    // Checks and firings never come from another machine.
    for (CGXID receiver : {EVENT_SERVER, e->GetID()}) {
        CGXGameEventEvent fire(_CGXEVT_EXECUTE_EVENT_, receiver);
        fire.GetData()->event = e->GetID();
        // Country and event are ones the sender could choose for, so the refusal comes from the
        // message type.
        fire.GetData()->country = por->GetID();
        EXPECT_FALSE(CGXSenderGate::Check(&fire, 1));
    }
    // The gate keeps this function beyond the test, so it is taken out again.
    CGXSenderGate::SetPlayerCountry(nullptr);
}

}  // namespace
}  // namespace eventserver
