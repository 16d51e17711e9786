/*
 * Checks date arithmetic and the script form of dates, then how objects get ids and are found by
 * them. The script tests write a small file into folders private to the test, run it through
 * CGXParser and compare the outcome, with fatal errors turned into text. The id tests share static
 * counters and registries behind CIdentity and CGXDynamicObject, so those that create ids call
 * Init first and the fixture wipes everything afterwards. Day and month count from 0: CDate(3, 4,
 * 1500) is written as May, day 3.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "session/SessionHooks.h"

namespace {

namespace fs = std::filesystem;

// Private data and user folders for the script files of one test.
class ScriptFolders {
public:
    ScriptFolders()
    {
        // One folder per test: ctest runs the tests of this program side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::current_path() / "script_tmp" /
               (std::string(info->test_suite_name()) + "." + info->name());
        // Leftovers of a run that stopped before its destructor would otherwise mix with the files
        // of this one.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "user");
        SetGameFoldersForTest((root / "data").c_str(), (root / "user").c_str());
        CLexer::InitTokens();
    }
    // Takes back the folder override before the folders vanish, so that nothing run later is
    // pointed at a removed place.
    ~ScriptFolders()
    {
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(root);
    }

    // How the writer prints a tree; the tree is released.
    std::string Print(CLScript* tree)
    {
        tree->AddRef();
        {
            // The inner block ends the writer's life before the file is read back, so the stream
            // below sees the whole output and not just what was flushed so far.
            CGXParser writer("print.txt", "w");
            tree->Write(writer, 0);
        }
        CLScript::Release(tree);
        std::ifstream in(root / "user" / "print.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path root;
};

// A data file "x = { <body>" and a parser positioned after its opening
// brace, so that a block reader can run.
class BlockFile {
public:
    explicit BlockFile(const std::string& body)
    {
        // The temporary stream closes at the end of this statement, so the parser opens a finished
        // file. The body brings its own closing brace, or leaves it out to test a file that ends
        // early.
        std::ofstream(folders.root / "data" / "block.txt", std::ios::binary) << "x = { " << body;
        parser = std::make_unique<CGXParser>("block.txt", "r");
        EXPECT_EQ(parser->ParseSimpleStatement(), 1);
    }
    // Must stay declared before parser: members are destroyed in reverse, so the parser is gone
    // before the folder it reads from is deleted.
    ScriptFolders folders;
    std::unique_ptr<CGXParser> parser;
};

// Runs f and returns the message of the CFatalError it throws, or an empty string if it returns
// normally. Callers look for a phrase in the result, so an error that is not raised fails the
// test. Other exception types pass through.
std::string FatalText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CFatalError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Calendar, Arithmetic)
{
    struct Case {
        const char* what;
        CDate result;
        CDate expected;
    };
    auto addDays = [](CDate d, int n) { d.AddDays(n); return d; };
    auto addMonths = [](CDate d, int n) { d.AddMonths(n); return d; };
    auto addYears = [](CDate d, int n) { d.AddYears(n); return d; };
    auto fromDays = [](int n) { CDate d; d.ConvertFromDays(n); return d; };
    // A month has 30 days and a year 360. For the span of a difference, 0/4/1501 minus 25/1/1500
    // is 360 + 120 - 55 = 425 days, which reads as 1 year, 2 months and 5 days. A negative span
    // stays in the days, as (-5, 0, 0). AddYears touches the year alone, so day 45 and month 14
    // survive it.
    const Case cases[] = {
        {"year end + 1 day", addDays(CDate(29, 11, 1450), 1), CDate(0, 0, 1451)},
        {"month of 30 days", addMonths(CDate(29, 0, 1500), 1), CDate(29, 1, 1500)},
        {"back over a year", addMonths(CDate(0, 0, 1500), -1), CDate(0, 11, 1499)},
        {"years only", addYears(CDate(45, 14, 1500), 2), CDate(45, 14, 1502)},
        {"difference", CDate(5, 2, 1500) - CDate(10, 2, 1500), CDate(-5, 0, 0)},
        {"negative ordinal", fromDays(-5), CDate(-5, 0, 0)},
        {"span added", CDate(20, 10, 1500) + CDate(15, 1, 0), CDate(5, 0, 1501)},
        {"span of a difference", CDate(0, 4, 1501) - CDate(25, 1, 1500), CDate(5, 2, 1)},
        {"not clamped", addDays(CDate(29, 11, 1819), 400), CDate(9, 1, 1821)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what << ": " << int(c.result.day) << "/" << int(c.result.month) << "/"
                                        << c.result.year;
    }
    CDate d(1, 1, 1500);
    d += CDate(29, 0, 0);
    EXPECT_EQ(d, CDate(0, 2, 1500));
    d -= CDate(1, 0, 0);
    EXPECT_EQ(d, CDate(29, 1, 1500));
}

TEST(Calendar, Comparisons)
{
    // The operators give 1 or 0. Year outranks month and month outranks day: 0/5 is later than
    // 29/4 although its day is smaller.
    EXPECT_EQ(CDate(3, 4, 1500) >= CDate(3, 4, 1500), 1);
    EXPECT_EQ(CDate(3, 4, 1500) > CDate(3, 4, 1500), 0);
    EXPECT_EQ(CDate(0, 0, 1500) > CDate(29, 11, 1499), 1);
    EXPECT_EQ(CDate(29, 11, 1499) >= CDate(0, 0, 1500), 0);
    EXPECT_EQ(CDate(4, 4, 1500) > CDate(3, 4, 1500), 1);
    EXPECT_EQ(CDate(0, 5, 1500) > CDate(29, 4, 1500), 1);
}

TEST(Calendar, JulianDaysAndTicks)
{
    // The results match a day of the 30-day month scaled to the real month length and cut to a
    // whole number: 29 * 31 / 30 gives 29, 15 * 28 / 30 gives 14 and 29 * 28 / 30 gives 27.
    EXPECT_EQ(CDate(29, 0, 1500).GetJulianDays(), 29);
    EXPECT_EQ(CDate(15, 1, 1500).GetJulianDays(), 14);
    EXPECT_EQ(CDate(29, 1, 1500).GetJulianDays(), 27);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(CDate(0, m, 1500).GetJulianDays(), 0);
    EXPECT_EQ(CDate(7, 40, 1500).GetJulianDays(), 7);  // no month to look up

    // With 266 ticks to a day, two days after the base are 532 ticks. Up to 265 more still belong
    // to the same day, so converting back drops them. The base is shared state, hence the reset at
    // the end.
    SessionHooks::SetDateTickBase(CDate(0, 0, 1419), 266);
    EXPECT_EQ(CDate(2, 0, 1419).ConvertToTicks(), 532);
    CDate d;
    d.ConvertFromTicks(532 + 265);
    EXPECT_EQ(d, CDate(2, 0, 1419));
    SessionHooks::ResetAll();
}

TEST(Calendar, DateBlockIsWrittenWithTheMonthKeyword)
{
    ScriptFolders folders;
    const std::string first = folders.Print(CDate(0, 0, 1419).GetScript());
    EXPECT_NE(first.find("year = 1419"), std::string::npos) << first;
    EXPECT_NE(first.find("month = january"), std::string::npos) << first;
    EXPECT_NE(first.find("day = 0"), std::string::npos) << first;
    const std::string odd = folders.Print(CDate(3, 14, 1500).GetScript());
    EXPECT_NE(odd.find("month = january"), std::string::npos) << odd;
    const std::string dec = folders.Print(CDate(29, 11, 1500).GetScript());
    EXPECT_NE(dec.find("month = december"), std::string::npos) << dec;
}

TEST(Calendar, DateBlock)
{
    struct Case {
        const char* body;
        CDate expected;
    };
    // Fields that are absent or hold no number leave the starting date 9/1/1400 alone. The day is
    // clamped to 0..29, so 45 becomes 29 and -3 becomes 0.
    const Case cases[] = {
        {"year = 1500 month = may day = 3 }", CDate(3, 4, 1500)},
        {"day = 45 month = DECEMBER }", CDate(29, 11, 1400)},
        {"day = -3 }", CDate(0, 1, 1400)},
        {"year = soon }", CDate(9, 1, 1400)},
        {"}", CDate(9, 1, 1400)},
    };
    for (const Case& c : cases) {
        BlockFile f(c.body);
        CDate d(9, 1, 1400);
        EXPECT_EQ(d.ParseFields(*f.parser), 0) << c.body;
        EXPECT_EQ(d, c.expected) << c.body;
    }
    {
        // Without a closing brace the reader returns -1, but the year it read before the end of
        // the file stays in the date.
        BlockFile f("year = 1500");
        CDate d;
        EXPECT_EQ(d.ParseFields(*f.parser), -1);
        EXPECT_EQ(d.year, 1500);
    }
    {
        // No '=': once skipped with what followed, now refused.
        BlockFile f("month january year = 1600 }");
        CDate d;
        EXPECT_NE(FatalText([&] { d.ParseFields(*f.parser); }).find("statement without '='"), std::string::npos);
    }
    {
        BlockFile f("month = smarch }");
        CDate d;
        EXPECT_NE(FatalText([&] { d.ParseFields(*f.parser); }).find("Unknown month"), std::string::npos);
    }
    {
        BlockFile f("hour = 3 }");
        CDate d;
        EXPECT_NE(FatalText([&] { d.ParseFields(*f.parser); }).find("Date : Unexpected field"), std::string::npos);
    }
}

class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override { SessionHooks::ResetAll(); }
    // Ids and hooks are static, so anything left here would be seen by the next test in the same
    // process.
    void TearDown() override
    {
        CIdentity::TotalCleanup();
        SessionHooks::ResetAll();
    }
    static void Init(CGXID id) { CIdentity::TotalInit(id); }
};

TEST_F(IdentityTest, WellKnownIds)
{
    struct {
        CGXID id;
        uint16_t type;
        uint32_t number;
    } ids[] = {{NOID, 0, 0},
               {ALLID, 0xFFFF, 0xFFFFFFFF},
               {BASIC_CLIENT, 8, 1},
               {ALLFRONTENDS, 1, 0xFFFFFFFF},
               {ALLCOUNTRIES, 3, 0xFFFFFFFF},
               {ALLCOMBATS, 2, 2},
               {ALLSERVER, 2, 0xFFFFFFFF},
               {BASIC_SERVER, 2, 1},
               {COMBAT_SERVER, 2, 2},
               {UNIT_SERVER, 2, 3},
               {COT_SERVER, 2, 4},
               {LEADER_SERVER, 2, 5},
               {INVESTMENT_SERVER, 2, 6},
               {EVENT_SERVER, 2, 7},
               {NATIVE_SERVER, 2, 8},
               {DIPLOMACY_SERVER, 2, 9}};
    for (auto& c : ids) {
        EXPECT_EQ(c.id.type, c.type);
        EXPECT_EQ(c.id.number, c.number);
    }
    EXPECT_EQ(ALLCOMBATS, COMBAT_SERVER);
    EXPECT_EQ(CIdentity::CurrentID, NOID);
}

TEST_F(IdentityTest, CountersPerSlot)
{
    // A drawn id has type 4712 plus the player slot, here 4714. Both draw functions take from one
    // counter, so the third draw gives 3.
    SessionHooks::SetLocalPlayerSlot(2);
    Init(NOID);
    EXPECT_EQ(CGXDynamicObject::GetUniqueDynamicID(), CGXID(4714, 1));
    EXPECT_EQ(CGXDynamicObject::GetUniqueDynamicID(), CGXID(4714, 2));
    EXPECT_EQ(CIdentity::GetRandomID(), CGXID(4714, 3));
    // An id of this slot's type moves the counter on, from 57 to 58 at the next draw. One of
    // another slot, such as (4713, 99), leaves it where it was.
    Init(CGXID(4714, 57));
    EXPECT_EQ(CIdentity::GetRandomID(), CGXID(4714, 58));
    Init(CGXID(4713, 99));
    EXPECT_EQ(CIdentity::GetRandomID(), CGXID(4714, 59));

    SessionHooks::SetLocalPlayerSlot(3);
    Init(NOID);  // starts afresh
    CGXDynamicObject unit;
    unit.Create();
    EXPECT_EQ(unit.GetID(), CGXID(4715, 1));
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4715, 1)), &unit);
    CIdentity::TotalCleanup();
    EXPECT_EQ(CIdentity::CurrentID, NOID);
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4715, 1)), nullptr);
}

TEST_F(IdentityTest, ClashesAreFatal)
{
    Init(NOID);
    CIdentity first;
    CGXID id(7, 5);
    first.Create(id);
    CIdentity second;
    // The refused Create must not replace the entry; the lookup below still has to find first.
    EXPECT_EQ(FatalText([&] { second.Create(id); }), "Database mismatch error: type = 7, id = 5 is given twice");
    EXPECT_EQ(CIdentity::GetObjectFromID(id), &first);

    DynamicID nine(4712, 9);
    CGXDynamicObject a(nine);
    CGXDynamicObject b;
    EXPECT_EQ(FatalText([&] { b.Create(DynamicID(4712, 9)); }), "Database Mismatch (type = 4712 / id 9 ) already used!");
}

TEST_F(IdentityTest, DestroyMarksOrClearsTheId)
{
    Init(NOID);
    CIdentity ident;
    CGXID id(4712, 3);
    ident.Create(id);
    // The type becomes 0xFFFE and the number stays; a second Destroy then returns 0. Dynamic
    // objects go back to NOID instead.
    EXPECT_EQ(ident.Destroy(), 1);
    EXPECT_EQ(ident.GetID(), CGXID(0xFFFE, 3));
    EXPECT_EQ(ident.Destroy(), 0);
    EXPECT_EQ(CIdentity::GetObjectFromID(id), nullptr);
    CGXID next(4712, 4);
    ident.Create(next);  // a destroyed id is not destroyed again
    EXPECT_EQ(CIdentity::GetObjectFromID(next), &ident);

    CGXDynamicObject dyn;
    dyn.Create(DynamicID(4712, 8));
    EXPECT_EQ(dyn.Destroy(), 1);
    EXPECT_EQ(dyn.GetID(), NOID);
    EXPECT_EQ(dyn.Destroy(), 0);

    // Create on a live id moves the object to the new id.
    CGXDynamicObject moved;
    moved.Create(DynamicID(4712, 20));
    moved.Create(DynamicID(4712, 21));
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4712, 20)), nullptr);
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4712, 21)), &moved);
}

namespace {
CIdentity gProvince12;
int gProvinceCalls = 0;
CIdentity* Province(uint32_t n)
{
    ++gProvinceCalls;
    return n == 12 ? &gProvince12 : nullptr;
}
CGXStaticObject gServer;
CGXStaticObject gCountry5;
CGXStaticObject* Server() { return &gServer; }
int gCountryCalls = 0;
CGXStaticObject* Country(uint32_t n)
{
    ++gCountryCalls;
    return n == 5 ? &gCountry5 : nullptr;
}
}  // namespace

TEST_F(IdentityTest, LookupsByTypeWithRangeChecks)
{
    Init(NOID);
    SessionHooks::SetProvinceLookup(&Province);
    SessionHooks::SetServerLookup(&Server);
    SessionHooks::SetCountryLookup(&Country);
    gProvinceCalls = gCountryCalls = 0;

    CIdentity province;
    CGXID pid(4, 12);
    province.Create(pid);  // not registered: found through the province array
    EXPECT_EQ(CIdentity::GetObjectFromID(pid), &gProvince12);
    EXPECT_EQ(CIdentity::GetObjectFromID(CGXID(4, 2024)), nullptr);
    EXPECT_EQ(CIdentity::GetObjectFromID(CGXID(4, 0xFFFFFFFF)), nullptr);
    EXPECT_EQ(gProvinceCalls, 1);  // out-of-range numbers never reach the array
    EXPECT_EQ(CIdentity::GetObjectFromID(CGXID(5, 1)), nullptr);

    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(2, 7)), &gServer);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(2, 1)), &gServer);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(3, 5)), &gCountry5);
    // Country 6 reaches the hook, which returns null, while 340 is refused before it. Together
    // with country 5 that makes two calls.
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(3, 6)), nullptr);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(3, 340)), nullptr);
    EXPECT_EQ(gCountryCalls, 2);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(5, 1)), nullptr);
}

TEST_F(IdentityTest, GetMaxIdPerSlot)
{
    Init(NOID);
    CGXDynamicObject a, b, c;
    a.Create(DynamicID(4712, 5));
    b.Create(DynamicID(4712, 9));
    c.Create(DynamicID(4713, 2));
    // Types 7 and 4720 lie outside the eight slots 4712 to 4719 and must not show up in the
    // result. The plain identity (4714, 4) counts along with the dynamic objects.
    CIdentity ev, low, high;
    CGXID e(4714, 4), l(7, 50), h(4712 + 8, 77);
    ev.Create(e);
    low.Create(l);
    high.Create(h);
    CGXID ids[8];
    CIdentity::GetMaxID(ids, 8);
    EXPECT_EQ(ids[0], CGXID(4712, 9));
    EXPECT_EQ(ids[1], CGXID(4713, 2));
    EXPECT_EQ(ids[2], CGXID(4714, 4));
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(ids[i], CGXID(4712 + i, 0)) << i;
}

TEST_F(IdentityTest, IdBlock)
{
    struct Case {
        const char* body;
        int result;
        CGXID expected;
    };
    // 0 means the closing brace was reached, -2 an unknown field and -1 the end of the file. What
    // was read before a failure is kept, so type = 5 leaves (5, 1). An unknown field is not fatal
    // here, unlike in a date block.
    const Case cases[] = {
        {"type = 4712 id = 12 }", 0, CGXID(4712, 12)},
        {"id = 3 type = 2 }", 0, CGXID(2, 3)},
        {"foo = 3 }", -2, CGXID(1, 1)},
        {"type = 5", -1, CGXID(5, 1)},
    };
    for (const Case& c : cases) {
        BlockFile f(c.body);
        CGXID id(1, 1);
        EXPECT_EQ(id.ParseFields(*f.parser), c.result) << c.body;
        EXPECT_EQ(id, c.expected) << c.body;
    }
}
