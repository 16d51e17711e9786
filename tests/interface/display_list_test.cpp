// The display list: order by priority, passes, the animation tick.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "sprites/DisplayList.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

std::vector<std::string> gLog;

class Probe : public CDrawable {
public:
    Probe(std::string n, int answer = 0) : name(std::move(n)), tickAnswer(answer) {}
    ~Probe() override { gLog.push_back("~" + name); }
    int Draw(CGXDrawType t) override
    {
        gLog.push_back(name + ":" + std::to_string(t));
        return 0;
    }
    int Update(CGXEvent*) override
    {
        gLog.push_back("tick " + name);
        return tickAnswer;
    }
    std::string name;
    int tickAnswer;
};

class DisplayListTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        gLog.clear();
    }
    CDisplayList list;
};

TEST_F(DisplayListTest, AscendingPriorityLastAddedFirstAmongEquals)
{
    Probe first("first"), second("second"), low("low");
    list.Add(&first, 100, 0);
    list.Add(&low, 50, 0);
    list.Add(&second, 100, 0);
    list.Draw();
    EXPECT_EQ(gLog, (std::vector<std::string>{"low:0", "second:0", "first:0"}));
    list.Clear();
}

TEST_F(DisplayListTest, PassesRemovalAndPriorityChanges)
{
    Probe map("map");
    list.Add(&map, 100, 0);
    list.Add(&map, 2150, 3);
    list.Add(&map, 500, 4);
    list.ChangePriority(&map, 3000, 0);
    list.ChangePriority(&map, 10, 7);  // no such entry: nothing added
    EXPECT_EQ(list.GetSize(), 3);
    list.Draw();
    EXPECT_EQ(gLog, (std::vector<std::string>{"map:4", "map:3", "map:0"}));
    EXPECT_EQ(list.RemoveThis(&map, 4), 1);
    EXPECT_EQ(list.RemoveThis(&map, 4), 0);
    list.RemoveThis(&map);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_FALSE(list.Contains(&map));
}

TEST_F(DisplayListTest, AnimationTickDeletesAFinishedDrawable)
{
    Probe early("early");
    auto* done = new Probe("done", 1);
    Probe late("late", 3), notZero("pass2");
    list.Add(&early, 10, 0);
    list.Add(done, 20, 0);
    list.Add(done, 25, 2);  // its other entry goes with it
    list.Add(&late, 30, 0);
    list.Add(&notZero, 40, 2);
    CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    EXPECT_EQ(list.Update(&tick), 3);
    // Walked from the last entry: late (its 3 is ignored), then done, which
    // is deleted; early never sees this tick, the pass-2 drawable none.
    EXPECT_EQ(gLog, (std::vector<std::string>{"tick late", "tick done", "~done"}));
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_FALSE(list.Contains(done));
    gLog.clear();
    EXPECT_EQ(list.Update(&tick), 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"tick late", "tick early"}));
    list.Clear();
}

// A drawable whose tick changes the list: it takes another drawable out
// (and deletes it), or itself, and answers as told.
class Remover : public Probe {
public:
    Remover(std::string n, CDisplayList& l, int answer) : Probe(std::move(n), answer), list(l) {}
    int Update(CGXEvent* event) override
    {
        if (victim) {
            list.RemoveThis(victim);
            if (deleteVictim)
                delete victim;
        }
        if (leaveSelf)
            list.RemoveThis(this);
        return Probe::Update(event);
    }
    CDisplayList& list;
    Probe* victim = nullptr;
    bool deleteVictim = false;
    bool leaveSelf = false;
};

TEST_F(DisplayListTest, ATickThatRemovesEntriesLeavesTheWalkOnTheRemainingOnes)
{
    CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    {
        // The entry walked next is taken out and deleted by the one before it.
        Probe early("early");
        auto* next = new Probe("next");
        Remover remover("remover", list, 0);
        remover.victim = next;
        remover.deleteVictim = true;
        list.Add(&early, 10, 0);
        list.Add(next, 20, 0);
        list.Add(next, 21, 3);
        list.Add(&remover, 30, 0);
        EXPECT_EQ(list.Update(&tick), 0);
        EXPECT_EQ(gLog, (std::vector<std::string>{"~next", "tick remover", "tick early"}));
        EXPECT_EQ(list.GetSize(), 2);
        gLog.clear();
        list.Draw();
        EXPECT_EQ(gLog, (std::vector<std::string>{"early:0", "remover:0"}));
        list.Clear();
    }
    {
        // A drawable that leaves the list and answers 1 is no longer the
        // list's: it is not deleted, and the walk ends there.
        gLog.clear();
        Probe early("early");
        Remover leaving("leaving", list, 1);
        leaving.leaveSelf = true;
        list.Add(&early, 10, 0);
        list.Add(&leaving, 20, 0);
        EXPECT_EQ(list.Update(&tick), 3);
        EXPECT_EQ(gLog, (std::vector<std::string>{"tick leaving"}));
        EXPECT_FALSE(list.Contains(&leaving));
        EXPECT_EQ(list.GetSize(), 1);
        list.Clear();
    }
}

}  // namespace
}  // namespace uitest
