// Date heap: positions, sift tie rules and the order of equal dates.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/DynamicHeap.h"

namespace {

struct Item {
    int date;  // a day ordinal stands in for the date
    int id;
};

}  // namespace

template <>
struct CDynamicHeapKey<Item> {
    static bool Earlier(const Item* a, const Item* b) { return a->date < b->date; }
};

namespace {

// Where each element sits is read by its position (ElementAt).
using TestHeap = CDynamicHeap<Item>;

// The same rules written plainly (position p at index p, swaps): the
// reference that the heap must agree with, operation by operation.
class ArrayModel {
public:
    void Push(Item* x)
    {
        a.push_back(x);
        size_t p = a.size() - 1;
        while (p > 1) {
            size_t parent = p / 2;
            if (a[p]->date < a[parent]->date)
                std::swap(a[p], a[parent]);
            p = parent;
        }
    }
    Item* Pop()
    {
        if (a.size() <= 1)
            return nullptr;
        Item* last = a.back();
        a.pop_back();
        if (a.size() == 1)
            return last;
        Item* top = a[1];
        size_t p = 1;
        for (;;) {
            size_t l = 2 * p, r = 2 * p + 1, c = 0;
            if (r < a.size())
                c = (a[l]->date > a[r]->date) ? r : l;
            else if (l < a.size())
                c = l;
            if (!c || !(a[c]->date < last->date))
                break;
            a[p] = a[c];
            p = c;
        }
        a[p] = last;
        return top;
    }
    std::vector<Item*> a{nullptr};
};

TEST(DateHeap, EmptyHeapAnswersNone)
{
    CDynamicHeap<Item> h;
    EXPECT_EQ(h.Pop(), nullptr);
    EXPECT_EQ(h.Peek(), nullptr);
    EXPECT_EQ(h.PopTail(), nullptr);
    h.Erase();
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_EQ(h.GetSize(), 0u);
    EXPECT_EQ(h.GetLevel(), 0u);
}

TEST(DateHeap, PositionsAndLevelFollowTheArrayNumbering)
{
    Item a{5, 1}, b{5, 2}, c{5, 3}, d{5, 4};
    TestHeap h;
    h.Push(&a);
    EXPECT_EQ(h.GetLevel(), 1u);
    h.Push(&b);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(2), &b);
    h.Push(&c);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(3), &c);
    h.Push(&d);
    EXPECT_EQ(h.GetLevel(), 4u);
    EXPECT_EQ(h.ElementAt(4), &d);
    EXPECT_EQ(h.ElementAt(5), nullptr);

    // The last leaf goes first; PopTail never reorders.
    EXPECT_EQ(h.PopTail(), &d);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.PopTail(), &c);  // count 3: the root's right child
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(3), nullptr);
    EXPECT_EQ(h.PopTail(), &b);  // count 2: the left child, level halves
    EXPECT_EQ(h.GetLevel(), 1u);
    EXPECT_EQ(h.PopTail(), &a);
    EXPECT_EQ(h.GetSize(), 0u);
    EXPECT_EQ(h.GetLevel(), 0u);
    EXPECT_EQ(h.ElementAt(1), nullptr);

    // Starting again makes a fresh root.
    h.Push(&b);
    EXPECT_EQ(h.GetSize(), 1u);
    EXPECT_EQ(h.GetLevel(), 1u);
    EXPECT_EQ(h.Pop(), &b);  // one element: no sift
    EXPECT_TRUE(h.IsEmpty());
}

TEST(DateHeap, EqualDatesFollowTheSiftRulesNotArrival)
{
    // A later push never rises above an equal date already present; on
    // equal children the left one moves up. Pushing A, B, C (all day 5) and
    // D (day 3) therefore pops D, B, C, A.
    Item a{5, 1}, b{5, 2}, c{5, 3}, d{3, 4};
    CDynamicHeap<Item> h;
    for (Item* x : {&a, &b, &c, &d})
        h.Push(x);
    std::vector<int> order;
    while (Item* x = h.Pop())
        order.push_back(x->id);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));

    // Two of the same date: the first stays at the root.
    h.Push(&a);
    h.Push(&b);
    EXPECT_EQ(h.Peek(), &a);
    EXPECT_EQ(h.Pop(), &a);
    EXPECT_EQ(h.Pop(), &b);
}

TEST(DateHeap, LeftChildWinsATieOnTheWayDown)
{
    Item root{1, 0}, l{4, 1}, r{4, 2}, tail{9, 3};
    TestHeap h;
    for (Item* x : {&root, &l, &r, &tail})
        h.Push(x);
    EXPECT_EQ(h.Pop(), &root);
    EXPECT_EQ(h.ElementAt(1), &l);
    EXPECT_EQ(h.ElementAt(3), &r);
}

TEST(DateHeap, ForEachVisitsInPreOrder)
{
    Item it[6];
    TestHeap h;
    for (int i = 0; i < 6; ++i) {
        it[i] = Item{10 + i, i};
        h.Push(&it[i]);
    }
    static std::vector<int> seen;
    seen.clear();
    h.ForEach([](Item* x) { seen.push_back(x->id); });
    // Positions 1, 2, 4, 5, 3, 6.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4, 2, 5}));
}

TEST(DateHeap, AgreesWithTheArrayRulesOverRandomOperations)
{
    // Few distinct dates, so that ties are the rule rather than the exception.
    std::mt19937 rng(12345);
    std::vector<Item> items(5000);
    for (int i = 0; i < 5000; ++i)
        items[i] = Item{static_cast<int>(rng() % 7), i};
    CDynamicHeap<Item> h;
    ArrayModel m;
    size_t next = 0;
    for (int step = 0; step < 12000; ++step) {
        if (next < items.size() && (rng() % 3 != 0 || h.IsEmpty())) {
            h.Push(&items[next]);
            m.Push(&items[next]);
            ++next;
        } else {
            ASSERT_EQ(h.Pop(), m.Pop()) << "step " << step;
        }
        ASSERT_EQ(h.GetSize(), m.a.size() - 1);
        // Every element stands where the plain rules put it, so a walk over
        // the positions (ForEach) meets them in the same order too.
        if (step % 97 == 0)
            for (size_t p = 1; p < m.a.size(); ++p)
                ASSERT_EQ(h.ElementAt(static_cast<uint32_t>(p)), m.a[p]) << "step " << step << ", position " << p;
    }
    while (!h.IsEmpty())
        ASSERT_EQ(h.Pop(), m.Pop());
    EXPECT_EQ(m.Pop(), nullptr);
}

}  // namespace
