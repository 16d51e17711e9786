// The computer personality and its named flags: reading files and blocks,
// the defaults and limits, and writing back exactly what was read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CountryFixture.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "nations/Preferences.h"
#include "world/Divisions.h"
#include "world/Province.h"

namespace nationstest {
namespace {

// Checks how computer-personality records and their flag sets are parsed, limited, queried and
// written back. The fixture's helpers wrap a body in a one-block record and expect ParseFields to
// return 0; writing goes the other way, from GetScript to text. Round-trip tests join the two:
// text is read, written, read into a second object and written again, and both writings must
// agree. Reads build up in one object, so some tests read twice to see what a later block replaces
// and what it leaves alone.
class Personality : public CountryFixture {
protected:
    // Reads "ai = { <body> }" into the personality.
    void Read(CGXPreferences& p, const std::string& body)
    {
        auto parser = OpenRecord("ai = {\r\n" + body + "\r\n}\r\n");
        // 0 stands for a block read through to its closing brace; input that ends early can give
        // -1 instead, as the cut file below does.
        EXPECT_EQ(p.ParseFields(*parser), 0);
    }
    void ReadFlags(CAIFlags& f, const std::string& body)
    {
        auto parser = OpenRecord("flags = { " + body + " }");
        EXPECT_EQ(f.ParseFields(*parser), 0);
    }
    std::string Written(CGXPreferences& p) { return WriteRecord(TOK_AI, p.GetScript()); }
    // Joins the names in list order, each followed by a semicolon, so one string comparison checks
    // both which flags exist and how they are sorted.
    static std::string Names(CAIFlags& f)
    {
        std::string s;
        auto* list = static_cast<CLSList*>(f.GetScript());
        for (CLScript* item : *list)
            s += std::string(item->GetName()) + ";";
        // The names are already copied into s, so the result does not depend on the list once it
        // is released.
        list->AddRef();
        CLScript::Release(list);
        return s;
    }
};

TEST_F(Personality, DefaultsAndAFileWithOnlyWar)
{
    CGXPreferences p;
    EXPECT_FALSE(p.ferocity);
    EXPECT_FLOAT_EQ(p.base, 1.0f);
    EXPECT_FLOAT_EQ(p.conquer.notsupply, 1.0f);
    // Set by hand to a value the body does not mention: 4 must survive the read, which shows that
    // absent keys are left alone and not reset.
    p.expansion = 4;
    Read(p, "war = 7");
    EXPECT_EQ(p.war, 7);
    EXPECT_EQ(p.expansion, 4);
    EXPECT_FLOAT_EQ(p.garrison.war, 1.0f);
}

TEST_F(Personality, EveryKeyIsReadAndWrittenBackTheSame)
{
    // The values differ from the defaults tested above (base 0.5 against 1, notsupply 5 against
    // 1), so a key that was accepted but not stored would show.
    CGXPreferences p;
    Read(p, "flags = { beta = no Alpha = yes }\r\n"
            "combat = { TUR FRA }\r\n"
            "continent = { " + std::string(CGXAreaDB::GetContinentTag(1)) + " }\r\n"
            "area = { " + CGXAreaDB::GetAreaTag(3) + " " + CGXAreaDB::GetAreaTag(4) + " }\r\n"
            "region = { \"" + CGXAreaDB::GetRegionTag(2) + "\" }\r\n"
            "war = 5 ferocity = yes base = 0.5 front = 2.25 expansion = 3 tradingpost = 40\r\n"
            "neighbour = 2 enemies = 1 traders = 60 monopoly = 25 counterreform = yes\r\n"
            "garrison = { fortress = 2 strategic = 0.5 size = 1.5 supply = 3 war = 4 }\r\n"
            "conquer = { enemy = 2 supply = 0.25 distance = 3 owner = 4 notsupply = 5 base = 6 }");
    EXPECT_TRUE(p.ferocity);
    EXPECT_TRUE(p.counterreform);
    EXPECT_EQ(p.combat.GetSize(), 2);
    EXPECT_EQ(p.areas.GetSize(), 2);
    EXPECT_TRUE(p.IsPreferredArea(4));
    EXPECT_TRUE(p.IsPreferredRegion(2));
    EXPECT_FLOAT_EQ(p.conquer.notsupply, 5.0f);
    EXPECT_FLOAT_EQ(p.garrison.strategic, 0.5f);
    // The record spells this flag Alpha; the lookup ignores case.
    EXPECT_EQ(p.flags.IsFlagSet("ALPHA"), 1);
    const std::string first = Written(p);
    // The second object starts from the defaults, so a value that is written but not read back
    // makes the two texts differ. A key missing from both texts would pass this comparison; the
    // search for the keys below catches that.
    CGXPreferences again;
    auto parser = OpenRecord(first);
    EXPECT_EQ(again.ParseFields(*parser), 0);
    EXPECT_EQ(Written(again), first);
    // The keys in their order.
    size_t at = 0;
    for (const char* key : {"flags", "combat", "continent", "area", "region", "war", "ferocity", "base", "front",
                            "expansion", "tradingpost", "neighbour", "enemies", "traders", "monopoly",
                            "counterreform", "garrison", "conquer"}) {
        // The search starts where the previous key was found, so a key that stands only before
        // that point counts as missing. After one miss the position is npos and the keys that
        // follow fail too; the first message is the one to look at.
        const size_t found = first.find(std::string(key) + " =", at);
        EXPECT_NE(found, std::string::npos) << key << "\n" << first;
        at = found;
    }
}

TEST_F(Personality, ListsAreReplacedAndLimitsApplied)
{
    CGXPreferences p;
    Read(p, std::string("area = { ") + CGXAreaDB::GetAreaTag(3) + " NoSuchArea }");
    // Both names count: the unknown one is kept as an entry of its own and not dropped.
    EXPECT_EQ(p.areas.GetSize(), 2);
    EXPECT_TRUE(p.IsPreferredArea(0));  // an unknown name is 0
    // A second area block replaces the list instead of adding to it, so an empty one leaves
    // nothing. Zero and negative weights are both raised to the floor of 0.001.
    Read(p, "area = { }\r\nbase = 0\r\nfront = -2\r\nferocity = no");
    EXPECT_TRUE(p.areas.IsEmpty());
    EXPECT_FLOAT_EQ(p.base, 0.001f);
    EXPECT_FLOAT_EQ(p.front, 0.001f);
    EXPECT_FALSE(p.ferocity);
}

TEST_F(Personality, APreferredAreaRegionAndContinentGive85)
{
    CGXPreferences p;
    CProvince province;
    province.area = 3;
    province.region = 2;
    province.continent = 1;
    p.areas.Append(3);
    // The area alone adds 50 to the 10 passed in. With region and continent matching as well the
    // sum is 95, so those two add 35 between them.
    EXPECT_FLOAT_EQ(p.ModifyToPosition(10.0f, province), 60.0f);
    p.regions.Append(2);
    p.continents.Append(1);
    EXPECT_FLOAT_EQ(p.ModifyToPosition(10.0f, province), 95.0f);
}

TEST_F(Personality, TheFatalTexts)
{
    struct Case {
        const char* body;
        const char* message;
    };
    // Unknown keys inside garrison and conquer give the same text. The number cases cover a value
    // too large for its type, one just past a million, and nan, which an ordinary less-or-greater
    // test would let through.
    const Case cases[] = {
        {"warlike = 3", "(ai-prefs : Unexpected field)"},
        {"conquer = { speed = 2 }", "(unknown lhs in conquerprefs)"},
        {"garrison = { speed = 2 }", "(unknown lhs in conquerprefs)"},
        {"flags = yes", "(ai-prefs : Unexpected field)"},
        // Weights the computer players add to and multiply: beyond these
        // their sums overflowed (war + 100, a garrison's priority to int).
        {"war = 2147483647", "(ai-prefs : value out of range)"},
        {"expansion = -2147483648", "(ai-prefs : value out of range)"},
        {"monopoly = 1000001", "(ai-prefs : value out of range)"},
        {"base = 1e999", "(ai-prefs : value out of range)"},
        {"front = nan", "(ai-prefs : value out of range)"},
        {"garrison = { fortress = 3e38 }", "(ai-prefs : value out of range)"},
        {"conquer = { enemy = -3e38 }", "(ai-prefs : value out of range)"},
        // An unknown tag was kept as country 0.
        {"combat = { TUR QQQ }", "(ai-prefs : unknown country tag in combat)"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so nothing read before one fatal error reaches the next.
        CGXPreferences p;
        const std::string fatal = FatalOf([&] { Read(p, c.body); });
        EXPECT_NE(fatal.find(c.message), std::string::npos) << c.body << ": " << fatal;
        EXPECT_NE(fatal.find("record.txt"), std::string::npos) << fatal;
    }
}

TEST_F(Personality, AnEndOfFileInsideASubBlockEndsTheFile)
{
    CGXPreferences p;
    WriteUserFile("AI/cut.ai", "war = 2\r\nconquer = { enemy = 3\r\n");
    // The parser is opened on the file itself, whose fields stand at the top level without the ai
    // block that Read puts around them. The missing brace of conquer gives -1, not a fatal error,
    // and the values read up to there are kept.
    CGXParser parser("AI/cut.ai", "r");
    EXPECT_EQ(p.ParseFields(parser), -1);
    EXPECT_EQ(p.war, 2);
    EXPECT_FLOAT_EQ(p.conquer.enemy, 3.0f);
}

TEST_F(Personality, FlagBlocks)
{
    struct Case {
        const char* why;
        const char* block;
        const char* set;    // flags that must read 1
        const char* clear;  // flags that must read 0
    };
    const Case cases[] = {
        {"only yes sets", "alpha = yes beta = no gamma = 3", "alpha", "beta gamma"},
        {"the later of two statements holds", "delta = yes DELTA = no", "", "delta"},
        {"the later of two statements holds", "eps = no eps = yes", "eps", ""},
        {"a block adds to the flags", "zeta = yes", "zeta alpha eps", "beta"},
        {"an empty block changes nothing", "", "zeta alpha", "beta"},
        {"a quoted name that is no single word is no flag", "\"a b = { c\" = yes eta = yes", "eta zeta", "a"},
    };
    // One set goes through the cases in order, and later cases rely on earlier ones: the zeta case
    // expects alpha from the first and eps from the third. Moving or removing a case changes what
    // the others must find.
    CAIFlags flags;
    for (const Case& c : cases) {
        ReadFlags(flags, c.block);
        std::istringstream set(c.set), clear(c.clear);
        for (std::string name; set >> name;)
            EXPECT_EQ(flags.IsFlagSet(name.c_str()), 1) << c.why << ": " << name;
        for (std::string name; clear >> name;)
            EXPECT_EQ(flags.IsFlagSet(name.c_str()), 0) << c.why << ": " << name;
    }
}

// What a file gives must come back the same from the saved game's block: a
// name the block would write as several words or statements never enters.
TEST_F(Personality, FlagNamesThatAreNoWordAreNotKeptAndTheBlockRoundTrips)
{
    CAIFlags flags;
    // The first name holds blanks, a line break and a brace, so written out it would read as
    // further statements. Quotes alone do no harm: a quoted single word is kept. SetFlag refuses
    // such names just as the parser does.
    ReadFlags(flags, "\"Low Co\r\nflags = { war = yes\" = yes \"plain\" = yes");
    flags.SetFlag("set by { an event");
    EXPECT_EQ(Names(flags), "plain;");
    const std::string written = WriteRecord(TOK_FLAGS, flags.GetScript());
    CAIFlags again;
    auto parser = OpenRecord(written);
    EXPECT_EQ(again.ParseFields(*parser), 0);
    EXPECT_EQ(WriteRecord(TOK_FLAGS, again.GetScript()), written);
}

TEST_F(Personality, FlagsFoldCaseAndAreWrittenSorted)
{
    CAIFlags flags;
    flags.SetFlag("beta");
    flags.SetFlag("Alpha");
    flags.SetFlag("gamma");
    // Clearing keeps the record: beta is still listed below.
    flags.ClearFlag("beta");
    EXPECT_EQ(flags.IsFlagSet("ALPHA"), 1);
    EXPECT_EQ(Names(flags), "Alpha;beta;gamma;");
    // A flag only tested leaves a clear record, written with "no".
    EXPECT_EQ(flags.IsFlagSet("ab"), 0);
    // Sorting ignores case: ab comes before Alpha because b precedes l, whereas plain byte order
    // would put the capital first.
    EXPECT_EQ(Names(flags), "ab;Alpha;beta;gamma;");
    const std::string written = WriteRecord(TOK_FLAGS, flags.GetScript());
    EXPECT_NE(written.find("ab = no"), std::string::npos) << written;
    EXPECT_NE(written.find("Alpha = yes"), std::string::npos) << written;
    const std::string longName(300, 'x');
    flags.SetFlag(longName.c_str());
    // The name of 300 characters is found by its first 255, so the rest plays no part in this
    // lookup.
    EXPECT_EQ(flags.IsFlagSet(longName.substr(0, 255).c_str()), 1);
}

}  // namespace
}  // namespace nationstest
