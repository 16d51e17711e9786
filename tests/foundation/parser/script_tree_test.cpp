// The script tree: reference counting, list operations and the printed
// layout that every saved file has.
#include <cmath>
#include <vector>

#include "ParserTestHelpers.h"
#include "foundation/Date.h"
#include "foundation/GXID.h"

using namespace parsertest;

namespace {

// The nodes hold 1 to n and the list has no reference yet, so the caller must hold it or hand it
// to an owner.
CLSList* IntList(int n)
{
    CLSList* list = new CLSList;
    for (int i = 1; i <= n; ++i)
        list->Append(new CLInteger(i));
    return list;
}

CLSList* SymbolList(int n)
{
    CLSList* list = new CLSList;
    for (int i = 1; i <= n; ++i)
        list->Append(new CLSymbol(TOK_VALUE, new CLInteger(i)));
    return list;
}

// A list holds the tree while it is printed, then lets it go.
struct Held {
    // New nodes start without a reference. AddRef makes this object an owner, and the Release in
    // the destructor frees the tree even after a failed expectation.
    explicit Held(CLScript* n) : node(n) { node->AddRef(); }
    ~Held() { CLScript::Release(node); }
    CLScript* node;
};

} // namespace

using ScriptTreeTest = ParserTest;

// The cases fit one rule: a list is broken into lines when it begins with a symbol, has more than
// three elements and is written at an indent below 3. Broken at indent 2, its entries and its
// closing brace stand 12 blanks in, (2 + 1) * 4.
TEST_F(ScriptTreeTest, LayoutOfLists)
{
    struct Case {
        const char* what;
        CLScript* (*make)();
        int indent;
        const char* text;
    };
    const Case cases[] = {
        {"four integers stay on one line", [] { return (CLScript*)IntList(4); }, 0, "{ 1 2 3 4 } "},
        {"three symbols stay on one line", [] { return (CLScript*)SymbolList(3); }, 0,
         "{ value = 1 value = 2 value = 3 } "},
        {"four symbols at indent 3 stay on one line", [] { return (CLScript*)SymbolList(4); }, 3,
         "{ value = 1 value = 2 value = 3 value = 4 } "},
        {"four symbols at indent 2 take several lines", [] { return (CLScript*)SymbolList(4); }, 2,
         "{ \n            value = 1 \n            value = 2 \n            value = 3 \n            value = 4 \n"
         "            } "},
        {"empty list", [] { return (CLScript*)new CLSList; }, 0, "{ } "},
        {"list that begins with a literal", [] {
             // Five elements at indent 0 would be broken into lines if the first were a symbol;
             // the literal in front keeps them together.
             CLSList* l = new CLSList;
             l->Append(new CLInteger(7));
             for (int i = 0; i < 4; ++i)
                 l->Append(new CLSymbol(TOK_X, new CLInteger(i)));
             return (CLScript*)l;
         }, 0, "{ 7 x = 0 x = 1 x = 2 x = 3 } "},
    };
    for (const Case& c : cases) {
        Held h(c.make());
        EXPECT_EQ(Print(h.node, c.indent), c.text) << c.what;
    }
}

TEST_F(ScriptTreeTest, TopLevelObjectPrintsAsInTheIllustration)
{
    CLSList* list = new CLSList;
    list->Append(new CLSymbol(TOK_CAPITAL, new CLInteger(1)));
    list->Append(new CLSymbol(TOK_STABILITY, new CLInteger(2)));
    list->Append(new CLSymbol(TOK_DATE, CDate(0, 0, 1492).GetScript()));
    list->Append(new CLSymbol(TOK_TREASURY, new CLFloat(100.0f)));
    EXPECT_EQ(PrintTop(TOK_COUNTRY, list),
              "country = { \n"
              "    capital = 1 \n"
              "    stability = 2 \n"
              "    date = { year = 1492 month = january day = 0 } \n"
              "    treasury = 100.000 \n"
              "    } ");
}

TEST_F(ScriptTreeTest, ValuesPrintTheirText)
{
    struct Case {
        CLScript* node;
        const char* text;
    };
    // Type 3 ids print as a country tag, the other types here as a block whose number is signed:
    // 0x80000001 becomes -2147483647.
    const Case cases[] = {
        {new CLInteger(-42), "-42 "},
        {new CLFloat(0.5f), "0.500 "},
        {new CLBool(true), "yes "},
        {new CLBool(false), "no "},
        {new CLString("New Amsterdam"), "\"New Amsterdam\" "},
        {new CLString(""), "\"\" "},
        {new CLIdentifier(TOK_DATEPURCHASED), "datePurchased "},
        {new CLIdentifier("plainword"), "plainword "},
        {new CLID(CGXID(2, 9)), "{ type = 2 id = 9 } "},
        {new CLID(CGXID(3, 5)), "POR "},
        {new CLID(CGXID(3, 0)), "MIN "},
        {new CLID(CGXID(4712, 0x80000001u)), "{ type = 4712 id = -2147483647 } "},
    };
    for (const Case& c : cases) {
        Held h(c.node);
        EXPECT_EQ(Print(h.node), c.text);
    }
}

// The list of CLFloat nodes serves as the reference, so the expected text for negative zero, NaN
// and infinity need not be spelled out.
TEST_F(ScriptTreeTest, AFloatListPrintsWhatAListOfFloatNodesPrints)
{
    std::vector<std::vector<float>> cases = {
        {},
        {2.5f},
        {1.0f, -0.0f, 0.0005f, 1.0e9f},
        {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 1000000.0f, -3.25f, NAN, INFINITY},
    };
    // Text longer than the writer lays out at once, with the longest values.
    std::vector<float> many;
    for (int i = 0; i < 1500; ++i)
        many.push_back(i % 7 == 0 ? -3.4e38f : static_cast<float>(i) / 3.0f);
    cases.push_back(many);
    for (const std::vector<float>& values : cases)
        for (int indent : {0, 2, 5}) {
            CLSList* nodes = new CLSList;
            for (float v : values)
                nodes->Append(new CLFloat(v));
            Held a(nodes), b(new CLFloatList(values));
            Held copy(b.node->Copy());
            EXPECT_EQ(Print(b.node, indent), Print(a.node, indent)) << values.size() << " values at " << indent;
            EXPECT_EQ(Print(copy.node, indent), Print(a.node, indent));
        }
}

TEST_F(ScriptTreeTest, QuoteInsideStringIsWrittenAsApostrophe)
{
    // The replacement happens while writing. A saved text can therefore differ from the node, as
    // the name in the round trip test shows.
    Held h(new CLString("the \"Great\" Khan"));
    EXPECT_EQ(Print(h.node), "\"the 'Great' Khan\" ");
    // The node itself keeps the text as given.
    EXPECT_STREQ(h.node->GetString(), "the \"Great\" Khan");
}

TEST_F(ScriptTreeTest, BoundNodesWriteNothing)
{
    // The bound variables are declared before the Held, so they outlive the list that points to
    // them.
    CGXID id(7, 3);
    char* text = nullptr;
    char buffer[8] = "abc";
    CLSList* list = new CLSList;
    list->Append(new CLBID(&id));
    list->Append(new CLBString(&text));
    list->Append(new CLBString2(buffer, sizeof buffer));
    Held h(list);
    EXPECT_EQ(Print(h.node), "{ } ");
}

TEST_F(ScriptTreeTest, SetCopiesValueOfOwnType)
{
    // These nodes live on the stack, so no reference may be taken and released on them: the last
    // Release deletes the node.
    CLInteger i(1);
    CLFloat f(0);
    CLString s("x");
    CLID id(CGXID(1, 1));
    CLInteger five(5);
    CLFloat half(0.5f);
    CLString word("word");
    CLID other(CGXID(4713, 77));
    EXPECT_EQ(i.Set(&five), 1);
    EXPECT_EQ(i.GetInteger(), 5);
    EXPECT_EQ(f.Set(&half), 1);
    EXPECT_FLOAT_EQ(f.GetFloat(), 0.5f);
    EXPECT_EQ(s.Set(&word), 1);
    EXPECT_STREQ(s.GetString(), "word");
    EXPECT_EQ(id.Set(&other), 1);
    EXPECT_EQ(id.GetID(), CGXID(4713, 77));

    // Bound nodes write into what they are bound to; the buffer is never
    // overrun.
    CGXID bound;
    CLBID bid(&bound);
    bid.Set(&other);
    EXPECT_EQ(bound, CGXID(4713, 77));
    // SetString makes an array of its own and stores it in text, which the holder of the pointer
    // frees with delete[].
    char* text = nullptr;
    CLBString bs(&text);
    bs.SetString("hello");
    EXPECT_STREQ(text, "hello");
    bs.SetString("again");
    EXPECT_STREQ(text, "again");
    delete[] text;
    // Room for three characters and the terminator, so "toolong" is cut to "too".
    char buffer[4];
    CLBString2 bs2(buffer, sizeof buffer);
    bs2.SetString("toolong");
    EXPECT_STREQ(buffer, "too");
}

TEST_F(ScriptTreeTest, SymbolSetValueKeepsOrReplacesNode)
{
    CLSymbol* sym = new CLSymbol(TOK_YEAR, new CLInteger(1));
    sym->AddRef();
    CLScript* old = sym->GetValue();
    CLInteger* two = new CLInteger(2);
    // The test's own reference keeps two alive across SetValue, which here copies the value and
    // leaves the node to its caller.
    two->AddRef();
    // Same kind: the old node takes the new value.
    EXPECT_EQ(sym->SetValue(two), old);
    EXPECT_EQ(sym->GetValue()->GetInteger(), 2);
    CLScript::Release(two);
    // A symbol whose value refuses Set takes the new node.
    CLSymbol* bare = new CLSymbol(TOK_YEAR, new CLSList);
    bare->AddRef();
    // No AddRef here: a list does not take an integer through Set, so the symbol adopts the node
    // itself and holds its one reference. Releasing bare then frees it.
    CLInteger* three = new CLInteger(3);
    EXPECT_EQ(bare->SetValue(three), three);
    EXPECT_EQ(three->GetRefCount(), 1);
    CLScript::Release(bare);
    CLScript::Release(sym);
}

TEST_F(ScriptTreeTest, MergeMovesElementsAndFreesTheEmptiedList)
{
    CLSList* target = new CLSList;
    target->AddRef();
    target->Append(new CLInteger(1));
    CLSList* other = IntList(3);
    CLScript* first = *other->Begin();
    const int before = CLScript::LiveNodes();
    target->Merge(other);
    // The emptied list was deleted; the elements kept their counts.
    EXPECT_EQ(CLScript::LiveNodes(), before - 1);
    EXPECT_EQ(target->GetSize(), 4);
    // The target's reference replaces that of the old list. With a count of 2 the node would
    // survive the release of target.
    EXPECT_EQ(first->GetRefCount(), 1);
    // A node that is no list is appended.
    target->Merge(new CLInteger(9));
    EXPECT_EQ(target->GetSize(), 5);
    target->Merge(nullptr);
    EXPECT_EQ(target->GetSize(), 5);
    CLScript::Release(target);
}

TEST_F(ScriptTreeTest, ReleasingASymbolFreesTheWholeTree)
{
    // The counter is shared by all nodes, so the test compares against the value at its start.
    // With five symbols the tree adds 1 + 1 + 1 + 15 = 18.
    const int before = CLScript::LiveNodes();
    CLSymbol* sym = new CLSymbol(TOK_COUNTRY, SymbolList(5));
    sym->AddRef();
    // Symbol, its identifier, the list, five symbols each with identifier
    // and value.
    EXPECT_EQ(CLScript::LiveNodes(), before + 1 + 1 + 1 + 5 * 3);
    CLScript::Release(sym);
    EXPECT_EQ(CLScript::LiveNodes(), before);
}

TEST_F(ScriptTreeTest, ListOperations)
{
    CLSList* list = new CLSList;
    list->AddRef();
    CLInteger* a = new CLInteger(1);
    CLInteger* b = new CLInteger(2);
    CLInteger* stranger = new CLInteger(3);
    // stranger is never put in the list, so the test must own it. The failed Delete must not take
    // this reference away.
    stranger->AddRef();
    EXPECT_EQ(list->Append(a), 1);
    EXPECT_EQ(list->Append(b), 1);
    EXPECT_EQ(list->Append(nullptr), 0);
    EXPECT_EQ(list->GetSize(), 2);
    EXPECT_TRUE(list->Contains(a));
    EXPECT_FALSE(list->Contains(stranger));
    EXPECT_EQ(list->Delete(stranger), 0);
    EXPECT_EQ(stranger->GetRefCount(), 1);
    // The extra reference lets b outlive its removal, so its count can still be read: 2 before
    // Delete, 1 after.
    b->AddRef();
    EXPECT_EQ(list->Delete(b), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
    CLScript::Release(b);

    // A copy holds the same elements with one more reference each.
    CLScript* copy = list->Copy();
    copy->AddRef();
    EXPECT_EQ(copy->GetSList()->GetSize(), 1);
    EXPECT_EQ(a->GetRefCount(), 2);
    CLScript::Release(copy);
    EXPECT_EQ(a->GetRefCount(), 1);

    // The statement list flattens lists and refuses symbols... of no kind
    // it takes (a symbol is neither statement nor literal).
    CLStatementList* statements = new CLStatementList;
    statements->AddRef();
    // The two elements go in instead of the list itself, hence a size of 2 and not 1.
    EXPECT_EQ(statements->Append(IntList(2)), 1);
    EXPECT_EQ(statements->GetSize(), 2);
    CLSymbol* sym = new CLSymbol(TOK_X, nullptr);
    // A refused node is not taken over, so the test holds and frees it itself.
    sym->AddRef();
    EXPECT_EQ(statements->Append(sym), 0);
    CLScript::Release(sym);
    CLScript::Release(statements);

    CLScript::Release(stranger);
    CLScript::Release(list);
}

TEST_F(ScriptTreeTest, BaseAnswersAndNames)
{
    CLSymbol* sym = new CLSymbol(TOK_TAG, new CLString("SWE"));
    sym->AddRef();
    // A symbol answers with the token of its key. Its string value has neither name nor id and
    // answers with null and NOID.
    EXPECT_EQ(sym->GetTag(), TOK_TAG);
    EXPECT_STREQ(sym->GetName(), "identifier");
    EXPECT_EQ(sym->GetValue()->GetKind(), kCLString);
    EXPECT_EQ(sym->GetValue()->GetName(), nullptr);
    EXPECT_EQ(sym->GetValue()->GetID(), NOID);
    CLIdentifier named("foo");
    EXPECT_STREQ(named.GetName(), "foo");
    EXPECT_EQ(named.GetTag(), 0);
    // Copies keep class and value.
    CLScript* copy = sym->Copy();
    copy->AddRef();
    EXPECT_EQ(copy->GetKind(), kCLCopiedSymbol);
    EXPECT_STREQ(copy->GetValue()->GetString(), "SWE");
    EXPECT_EQ(Print(copy), "tag = \"SWE\" ");
    CLScript::Release(copy);
    CLScript::Release(sym);
}

TEST_F(ScriptTreeTest, WritingWithoutStreamFails)
{
    // This parser was opened on no file, and each of the three ways to write must answer -2
    // instead of using a stream.
    CGXParser noFile;
    CLInteger i(1);
    EXPECT_EQ(i.Write(noFile, 0), -2);
    EXPECT_EQ(noFile.Write(CToken(5)), -2);
    EXPECT_EQ(noFile.WriteScript(&i), -2);
}

TEST_F(ScriptTreeTest, WriterTokenPrinting)
{
    {
        // The inner block ends the writer before the file is read, so that the text is complete on
        // disk.
        CGXParser writer("tokens.txt", "w");
        CToken eq;
        eq.Init(TOK_EQUALS, "=");
        CToken str("bare");
        CToken tab;
        tab.Init(TOK_INDENT, "    ");
        CToken line;
        line.Init(TOK_LINEBREAK, "\n");
        EXPECT_EQ(writer.Write(eq), 0);
        EXPECT_EQ(writer.Write(str), 0);
        EXPECT_EQ(writer.Write(tab), 0);
        EXPECT_EQ(writer.WriteMany(line, 2), 0);
        EXPECT_EQ(writer.WriteMany(line, 0), 0);
        char text[256] = "word";
        EXPECT_EQ(writer.Write(text), 0);
    }
    EXPECT_EQ(ReadUser("tokens.txt"), "= bare    \n\nword ");
}

TEST_F(ScriptTreeTest, LockedListIsStillFreedWhole)
{
    const int before = CLScript::LiveNodes();
    CLSList* list = IntList(3);
    list->AddRef();
    // The lock holds back removals, not the end of the list itself: the last Release frees the
    // list and its three nodes with no Unlock.
    list->Lock();
    CLScript::Release(list);
    EXPECT_EQ(CLScript::LiveNodes(), before);
}

TEST_F(ScriptTreeTest, DeleteOnALockedListKeepsTheNodeUntilTheUnlock)
{
    const int before = CLScript::LiveNodes();
    CLSList* list = IntList(3);
    list->AddRef();
    CLScript* middle = *list->Begin().Next();
    // A node deleted under the lock stays linked and alive, so a walk that stands on it can go on.
    // The removal itself happens in Unlock.
    list->Lock();
    EXPECT_EQ(list->Delete(middle), 1);
    EXPECT_EQ(list->Delete(middle), 0);  // already gone for this walk
    // The walk in progress still reads every node, the deleted one included.
    int sum = 0;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next())
        sum += (*it)->GetInteger();
    EXPECT_EQ(sum, 1 + 2 + 3);
    EXPECT_EQ(CLScript::LiveNodes(), before + 4);
    list->Unlock();
    EXPECT_EQ(list->GetSize(), 2);
    EXPECT_EQ(CLScript::LiveNodes(), before + 3);
    CLScript::Release(list);
    EXPECT_EQ(CLScript::LiveNodes(), before);
}

TEST_F(ScriptTreeTest, AListIsNotMergedIntoItself)
{
    CLSList* list = IntList(2);
    list->AddRef();
    // Without a special case, a merge with itself would empty and delete the list while moving its
    // own elements. The call must leave the size at 2 and the count at 1.
    list->Merge(list);
    EXPECT_EQ(list->GetSize(), 2);
    EXPECT_EQ(list->GetRefCount(), 1);
    CLScript::Release(list);
}
