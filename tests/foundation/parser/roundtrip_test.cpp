// A save and load round trip through the script tree, the writer and the
// top level: small saved objects write their trees, the text is read back
// into fresh objects by their ParseFields, and writing those again gives the
// same text.
#include <cstring>
#include <map>
#include <string>

#include "ParserTestHelpers.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "foundation/TimeID.h"

using namespace parsertest;

namespace {

// A list node of the numbers, each one a Node (CLInteger or CLFloat).
template <class Node, class T>
CLSList* NumberList(CList<T>& values)
{
    CLSList* list = new CLSList;
    for (T x : values)
        list->Append(new Node(x));
    return list;
}

// A saved object with one field of every kind the tree prints.
struct TestNation : CLScripter {
    int32_t stability = 0;
    float treasury = 0;
    bool major = false;
    char name[256] = "";
    CDate founded;
    CGXID leader;
    CGXCountryID ally = 0;
    CList<int> values;
    CList<CGXCountryID> neighbours;
    CList<CGXTimeID> events;

    // Each call builds a new tree from the current values and keeps no hold on it. The order of
    // the Appends is the order in the saved text, so moving one breaks the layout test.
    CLScript* GetScript() override
    {
        CLSList* list = new CLSList;
        list->Append(new CLSymbol(TOK_STABILITY, new CLInteger(stability)));
        list->Append(new CLSymbol(TOK_TREASURY, new CLFloat(treasury)));
        list->Append(new CLSymbol(TOK_MAJOR, new CLBool(major)));
        list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
        list->Append(new CLSymbol(TOK_DATE, founded.GetScript()));
        list->Append(new CLSymbol(TOK_LEADER, leader.GetScript()));
        // The country type makes CLID print a tag instead of a type and id block. An ally of 0
        // comes out as MIN.
        list->Append(new CLSymbol(TOK_RELATION, new CLID(CGXID(kIdTypeCountry, ally))));
        list->Append(new CLSymbol(TOK_VALUES, NumberList<CLInteger>(values)));
        CLSList* n = new CLSList;
        for (CGXCountryID c : neighbours)
            n->Append(new CLID(CGXID(kIdTypeCountry, c)));
        list->Append(new CLSymbol(TOK_NATIONS, n));
        // The events are flattened into date, number, date, number, so two events give four nodes.
        // The id's type is not written, which is why the reader must be told 4712.
        CLSList* e = new CLSList;
        for (const CGXTimeID& t : events) {
            e->Append(t.date.GetScript());
            e->Append(new CLInteger(static_cast<int32_t>(t.id.number)));
        }
        list->Append(new CLSymbol(TOK_HISTORY, e));
        return list;
    }

    // Runs until NextBlockStatement answers something other than 1 and hands that answer to the
    // caller unchanged.
    int ParseFields(CGXParser& p) override
    {
        for (;;) {
            int r = p.NextBlockStatement();
            if (r != 1)
                return r;
            const CToken& v = p.GetRhs();
            switch (p.GetLhs().type) {
            case TOK_STABILITY: stability = ScriptTextToInt(v.text); break;
            case TOK_TREASURY: treasury = qln_atof(v.text); break;
            case TOK_MAJOR: major = v.type == TOK_YES; break;
            case TOK_NAME: CopyText(name, sizeof name, v.text); break;
            // Nested objects read their own block from the same parser. A -1 from them ends this
            // object at once instead of going on with the next field.
            case TOK_DATE: if (founded.ParseFields(p) == -1) return -1; break;
            case TOK_LEADER: if (leader.ParseFields(p) == -1) return -1; break;
            case TOK_RELATION: ally = CCountryDB::TagToID(v.text); break;
            case TOK_VALUES: p.ParseListValues(values); break;
            case TOK_NATIONS: p.ParseCountryListValues(neighbours); break;
            case TOK_HISTORY: p.ParseTimeIDList(4712, events); break;
            default: p.ParseError("TestNation : Unexpected field");
            }
        }
    }
};

// A province: tax and a short list.
struct TestProvince : CLScripter {
    int id = 0;
    int tax = 0;
    CList<float> weights;

    CLScript* GetScript() override
    {
        // The id is written first and has no case in ParseFields: it reaches the province as an
        // argument of the ReadProvince hook.
        CLSList* list = new CLSList;
        list->Append(new CLSymbol(TOK_ID, new CLInteger(id)));
        list->Append(new CLSymbol(TOK_TAX, new CLInteger(tax)));
        list->Append(new CLSymbol(TOK_VALUES, NumberList<CLFloat>(weights)));
        return list;
    }

    int ParseFields(CGXParser& p) override
    {
        for (;;) {
            int r = p.NextBlockStatement();
            if (r != 1)
                return r;
            switch (p.GetLhs().type) {
            case TOK_TAX: tax = ScriptTextToInt(p.GetRhs().text); break;
            case TOK_VALUES: p.ParseListValues(weights); break;
            default: p.ParseError("TestProvince : Unexpected field");
            }
        }
    }
};

// std::map gives the objects in ascending id order whatever the order of insertion, so two saves
// of equal worlds can be compared as text.
struct World {
    std::map<int, TestNation> nations;     // by country id
    std::map<int, TestProvince> provinces; // by province id
};

// The reader hooks capture nothing and find their target here, so it must point to a live World
// before a file is parsed.
World* gWorld = nullptr;

// Writes the world as the game's writer lays out a saved game: one
// top-level symbol per object, two line ends before every object but the
// first. The tags of the nations come first in their blocks.
void Save(World& w, const char* file)
{
    CGXParser writer(file, "w");
    CToken lineEnd;
    lineEnd.Init(TOK_LINEBREAK, "\n");
    bool first = true;
    // The symbol takes the tree, and the AddRef and Release around the write free both together.
    // ASSERT_EQ needs a void function and on failure leaves just this lambda, not Save.
    auto top = [&](CGXTokenType key, CLScript* tree) {
        if (!first) {
            ASSERT_EQ(writer.WriteMany(lineEnd, 2), 0);
        }
        first = false;
        CLSymbol* sym = new CLSymbol(key, tree);
        sym->AddRef();
        EXPECT_EQ(sym->Write(writer, 0), 0);
        CLScript::Release(sym);
    };
    for (auto& [id, p] : w.provinces)
        top(TOK_PROVINCE, p.GetScript());
    for (auto& [id, n] : w.nations) {
        CLSList* list = new CLSList;
        list->Append(new CLSymbol(TOK_TAG, new CLString(CCountryDB::IDToTag(id))));
        // Merge moves the fields behind the tag and deletes the emptied list, so the result of
        // GetScript needs no Release.
        list->Merge(n.GetScript());
        top(TOK_COUNTRY, list);
    }
}

void InstallReaders()
{
    // operator[] creates the nation the first time its id turns up, and fields that are not in the
    // text keep their defaults.
    gParserHooks.ReadCountry = [](CGXParser& p, int id) { return gWorld->nations[id].ParseFields(p); };
    gParserHooks.ReadProvince = [](CGXParser& p, int id) {
        TestProvince& prov = gWorld->provinces[id];
        prov.id = id;
        return prov.ParseFields(p);
    };
}

} // namespace

using RoundTripTest = ParserTest;

TEST_F(RoundTripTest, SaveLoadSaveGivesTheSameText)
{
    World original;
    TestNation& swe = original.nations[9];
    swe.stability = -2;
    // 123.25 is exact both as a float and with three decimals, so writing and reading it loses
    // nothing.
    swe.treasury = 123.25f;
    swe.major = true;
    // A player name with quotes, a blank, a comment character and a brace.
    CopyText(swe.name, sizeof swe.name, "Karl \"the Bold\" {#1; !}");
    swe.founded = CDate(14, 5, 1523);
    // The number is above the signed range. It is written as a negative, -16 here, and must come
    // back as the same unsigned value.
    swe.leader = CGXID(4713, 0xFFFFFFF0u);
    swe.ally = 1;
    for (int v : {5, -1, 0})
        swe.values.Append(v);
    for (int c : {1, 2, 25})
        swe.neighbours.Append(c);
    swe.events.Append(CGXTimeID{CDate(0, 4, 1500), CGXID(4712, 12)});
    swe.events.Append(CGXTimeID{CDate(3, 4, 1500), CGXID(4712, 13)});
    original.nations[1].stability = 3;  // ENG with defaults elsewhere
    original.provinces[0].tax = 7;
    original.provinces[2019].weights.Append(0.5f);
    original.provinces[2019].id = 2019;

    Save(original, "first.gxg");
    const std::string first = ReadUser("first.gxg");

    // Readers for the copy.
    World copy;
    gWorld = &copy;
    InstallReaders();
    {
        CGXParser reader("first.gxg", "r");
        EXPECT_EQ(reader.Parse(), 0);
    }
    Save(copy, "second.gxg");
    // The first text already has apostrophes in the name, so the second can equal it even though
    // the quotes of the original are lost.
    EXPECT_EQ(ReadUser("second.gxg"), first);

    // Every field came back; the quotes became apostrophes.
    const TestNation& back = copy.nations[9];
    EXPECT_EQ(back.stability, -2);
    EXPECT_FLOAT_EQ(back.treasury, 123.25f);
    EXPECT_TRUE(back.major);
    EXPECT_STREQ(back.name, "Karl 'the Bold' {#1; !}");
    EXPECT_EQ(back.founded, CDate(14, 5, 1523));
    EXPECT_EQ(back.leader, CGXID(4713, 0xFFFFFFF0u));
    EXPECT_EQ(back.ally, 1);
    EXPECT_EQ(back.values.GetSize(), 3);
    EXPECT_EQ(back.neighbours.GetSize(), 3);
    EXPECT_EQ(back.events.GetSize(), 2);
    EXPECT_EQ(copy.provinces[0].tax, 7);
    EXPECT_EQ(copy.provinces[2019].weights.GetSize(), 1);
    // Just nations 1 and 9 may exist. A tag resolved to a wrong id would have made a further entry
    // through operator[] in the hook.
    EXPECT_EQ(copy.nations.size(), 2u);
    // copy ends with this test, so the global must not keep pointing to it.
    gWorld = nullptr;
}

TEST_F(RoundTripTest, WrittenFileHasTheSavedLayout)
{
    // The province has three symbols and stays on one line, while the country has eleven and gets
    // a line for each.
    World w;
    w.provinces[4].id = 4;
    w.provinces[4].tax = 2;
    w.nations[2].stability = 1;
    Save(w, "layout.gxg");
    EXPECT_EQ(ReadUser("layout.gxg"),
              "province = { id = 4 tax = 2 values = { } } \n\n"
              "country = { \n"
              "    tag = \"FRA\" \n"
              "    stability = 1 \n"
              "    treasury = 0.000 \n"
              "    major = no \n"
              "    name = \"\" \n"
              "    date = { year = 0 month = january day = 0 } \n"
              "    leader = { type = 0 id = 0 } \n"
              "    relation = MIN \n"
              "    values = { } \n"
              "    nations = { } \n"
              "    history = { } \n"
              "    } ");
}
