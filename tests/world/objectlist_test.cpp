// Named objects and the owning object list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/ObjectList.h"

namespace {

// Asking and deleting share one log, so tests can check how the two interleave: a bare name is a
// call to Update, and a name after "~" is a deletion.
std::vector<std::string> gLog;

// Answers a fixed code and notes each event it is asked and its deletion.
class Probe : public CGXObj {
public:
    Probe(const char* n, int answer) : CGXObj(n), answer(answer) {}
    // GetName still works here because the base part, which holds the name, is destroyed after
    // this body.
    ~Probe() override { gLog.push_back(std::string("~") + GetName()); }
    int Update(CGXEvent*) override
    {
        gLog.push_back(GetName());
        return answer;
    }
    // Left writable so that a test can change what the same object answers between two passes.
    int answer;
};

// Walks from head to tail, the reverse of the order in which Update asks the objects.
std::vector<std::string> Names(const CGXObjectList& list)
{
    std::vector<std::string> out;
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next())
        out.push_back((*it)->GetName());
    return out;
}

class ObjectListTest : public ::testing::Test {
protected:
    // The log outlives each test, and lists that go out of scope at a test's end still write their
    // deletions to it.
    void SetUp() override { gLog.clear(); }
};

TEST_F(ObjectListTest, AnEmptyListTakesNothing)
{
    CGXObjectList list;
    EXPECT_EQ(list.Update(nullptr), 0);
}

TEST_F(ObjectListTest, ResultCodesDecideWhatTheListDoes)
{
    // With 0 the pass goes on to the next object towards the head. Any other answer in the table
    // ends it with result 3, so "first" is asked only in the first row. Before that, 1 deletes the
    // object and 2 moves it to the tail; 3 and 7 leave it in place.
    struct Case {
        int answer;             // of the middle object
        int result;             // of the list
        std::vector<std::string> asked;
        std::vector<std::string> after;
    } cases[] = {
        {0, 0, {"third", "second", "first"}, {"first", "second", "third"}},
        {1, 3, {"third", "second", "~second"}, {"first", "third"}},
        {2, 3, {"third", "second"}, {"first", "third", "second"}},
        {3, 3, {"third", "second"}, {"first", "second", "third"}},
        {7, 3, {"third", "second"}, {"first", "second", "third"}},
    };
    for (const Case& c : cases) {
        gLog.clear();
        {
            // The inner scope destroys the list before the deletions are compared below.
            CGXObjectList list;
            list.Append(new Probe("first", 0));
            list.Append(new Probe("second", c.answer));
            list.Append(new Probe("third", 0));
            EXPECT_EQ(list.Update(nullptr), c.result) << c.answer;
            EXPECT_EQ(gLog, c.asked) << c.answer;
            EXPECT_EQ(Names(list), c.after) << c.answer;
            EXPECT_EQ(list.GetSize(), static_cast<int>(c.after.size()));
            // Drops the entries of the pass, including "~second" for answer 1, so that only the
            // destructor's deletions remain.
            gLog.clear();
        }
        // The list deletes what it still holds, head first.
        std::vector<std::string> deleted;
        for (const auto& n : c.after)
            deleted.push_back("~" + n);
        EXPECT_EQ(gLog, deleted) << c.answer;
    }
}

TEST_F(ObjectListTest, TheTailIsAskedFirstAndOneActorEndsThePass)
{
    // Both objects would end the pass, so a log holding "b" alone shows that "a" was not reached.
    CGXObjectList list;
    list.Append(new Probe("a", 3));
    list.Append(new Probe("b", 3));
    EXPECT_EQ(list.Update(nullptr), 3);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b"}));
}

TEST_F(ObjectListTest, DeleteOfAnAbsentObjectStillDeletesIt)
{
    CGXObjectList list;
    list.Append(new Probe("kept", 0));
    // Delete takes over the object it is given even when no node holds it; the list's own content
    // stays as it was.
    list.Delete(new Probe("stranger", 0));
    EXPECT_EQ(gLog, (std::vector<std::string>{"~stranger"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"kept"}));
    // Null is accepted and changes nothing.
    list.Delete(nullptr);
    EXPECT_EQ(list.GetSize(), 1);
    list.Delete(*list.Begin());
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ObjectListTest, MoveToHandsOverWithoutDeleting)
{
    CGXObjectList from, to;
    to.Append(new Probe("t", 0));
    from.Append(new Probe("x", 0));
    from.Append(new Probe("y", 0));
    // The moved objects go behind those already in the target and keep their order. The log is
    // checked while both lists are alive, so a deletion found there could only come from the move.
    from.MoveTo(to);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(Names(to), (std::vector<std::string>{"t", "x", "y"}));
    EXPECT_TRUE(gLog.empty());
}

TEST_F(ObjectListTest, AnObjectDeletedWhileTheListIsLockedIsNotDeletedTwice)
{
    gLog.clear();
    {
        CGXObjectList list;
        list.Append(new Probe("a", 0));
        list.Append(new Probe("b", 1));
        // Deliberately not unlocked: the list is destroyed while locked and has to pass over "b",
        // which its answer 1 has already deleted. "a" is not asked, since that answer ends the
        // pass, and is deleted with the list.
        list.Lock();
        EXPECT_EQ(list.Update(nullptr), 3);
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"b", "~b", "~a"}));
}

TEST_F(ObjectListTest, AnObjectDeletedUnderTheLockIsNeverAskedAgain)
{
    CGXObjectList list;
    list.Append(new Probe("a", 0));
    auto* b = new Probe("b", 0);
    list.Append(b);
    list.Lock();
    list.Delete(b);
    // Removes the "~b" that Delete wrote at once. Had the deletion waited for Unlock, it would
    // show up in the final log next to "a".
    gLog.clear();
    EXPECT_EQ(list.Update(nullptr), 0);
    list.Unlock();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a"}));
}

// Under the lock an object moved to the tail leaves a marked node holding
// it before the live one. Ending it afterwards, by Delete or by its own
// answer, must take the live node, or the list keeps the freed object.
TEST_F(ObjectListTest, AnObjectMovedToTheTailUnderTheLockEndsWithItsLiveNode)
{
    struct Case {
        const char* what;
        bool byAnswer;
    };
    for (const Case c : {Case{"Delete", false}, Case{"its answer", true}}) {
        gLog.clear();
        CGXObjectList list;
        auto* p = new Probe("p", kObjMoveToEnd);
        list.Append(p);
        list.Lock();
        EXPECT_EQ(list.Update(nullptr), 3) << c.what;
        if (c.byAnswer) {
            // Moving does not delete, so p is still valid here; after this second pass it must not
            // be used.
            p->answer = kObjDeleteMe;
            EXPECT_EQ(list.Update(nullptr), 3) << c.what;
        } else {
            list.Delete(p);
        }
        list.Unlock();
        EXPECT_TRUE(list.IsEmpty()) << c.what;
        // Read while the list is still in scope, so the deletion comes from Delete or the answer
        // and not from the list's destructor.
        EXPECT_EQ(gLog.back(), "~p") << c.what;
    }
}

TEST_F(ObjectListTest, NamesAreOwnedCopiesAndNeverNull)
{
    CGXObj none;
    ASSERT_NE(none.GetName(), nullptr);
    EXPECT_STREQ(none.GetName(), "");
    char text[] = "Castile";
    CGXObj named(text);
    // Changing the caller's buffer after each call shows that the name is a copy: "Castile"
    // survives the 'X', and "Xastile", taken by SetName, survives the 'Y'.
    text[0] = 'X';
    EXPECT_STREQ(named.GetName(), "Castile");
    named.SetName(text);
    text[1] = 'Y';
    EXPECT_STREQ(named.GetName(), "Xastile");
    EXPECT_EQ(none.Update(nullptr), 0);
}

}  // namespace
