// The country record: every key read and written back in its order, the
// two victory-point statements, the treasury by difficulty, the personality
// file, each refused record (one fixture file per message), and the
// creation records of revolts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CountryFixture.h"
#include "Elements/Logging.h"
#include "foundation/Keywords.h"
#include "foundation/ParserHooks.h"
#include "nations/Country.h"
#include "nations/CountryCreationInfo.h"
#include "nations/Culture.h"
#include "nations/DomesticPolicy.h"
#include "nations/Preferences.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "session/Settings.h"
#include "world/Province.h"
#include "nations/RevoltRiskMods.h"

namespace nationstest {
namespace {

// A file that can't be opened gives an empty string, not a failure. A misspelt fixture name
// therefore shows up later, as a fatal message that was expected and did not come.
std::string ReadText(const std::filesystem::path& p)
{
    // Binary mode keeps the line ends of the fixture as they are on disk, so the copy handed to
    // the reader is byte for byte the same.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every key of the record but the units, the settlements and the missions
// (their own records are tested with them).
constexpr const char* kFullRecord = R"(country = {
    flagname = "_old"
    ai = { }
    policy = { date = { year = 1480 month = may day = 0 } aristocracy = 7 land = 2 }
    culture = { type = iberian type = basque }
    badboy = 2.5
    colonialattempts = 1
    whiteman = 3
    colonialnation = yes
    major = yes
    bank = no
    stock = yes
    ledger = { income = { 12.000 4.000 } }
    basevp = { 2.000 1.000 }
    vp = 12.000
    vp = 10.000
    lastbankruptcy = { year = 1471 month = october day = 2 }
    war = { year = 1491 month = november day = 25 }
    lastpeace = { year = 1479 month = september day = 4 }
    combatlosses = { inf = 800.000 }
    attritionlosses = { cav = 300.000 }
    disbandlosses = { warships = 1 }
    cancelledloans = 1
    extendedloans = 2
    warexhaustion = 1.5
    treasury = 250
    estimation = 14
    income = 3.5
    inflation = 0.02
    beuraucracy = 1.1
    revolt = 0.5
    revoltrisk = { date = { year = 1495 month = january day = 0 } value = 2 }
    revoltrisk = { date = { year = 1496 month = march day = 1 } value = -1 }
    revoltriskdate = { year = 1490 month = january day = 0 }
    manpower = 12
    landmaintenance = 0.8
    navalmaintenance = 0.9
    navalpercentage = 1.7
    landpercentage = -0.3
    tepercentage = 0.15
    pepercentage = 0.15
    stabilitypercentage = 0.05
    treasurypercentage = 0.15
    religion = { type = catholic }
    diplomacy = { }
    changedreligion = { year = 1478 month = june day = 0 }
    tax = 1
    missionpercentage = 0.25
    missiontype = 4
    missionareaname = "The western shore"
    missionname = "Hold the coast"
    missionarea = { 102, 103 }
    missionalliance = { POR XYZ }
    knownprovinces = { 102 103 105 }
    nationalprovinces = { 102 103 }
    leadertable = { }
    technology = { land = { level = 4 } group = latin }
    archivedgameevents = { { year = 1490 month = may day = 3 } 12 { day = 4 } 13 }
    diplomaticdates = { POR = { year = 1493 month = february day = 0 } XYZ = { year = 1400 } }
    wardates = { FRA = { year = 1489 month = august day = 11 } }
    colonists = 1
    diplomats = 2
    merchants = 1.5
    merchants = word
    missionaries = 0.5
    dynamism = 3
    loansize = 250
    colonialattempts = word
}
)";

// The message names the statement's line, or the next one when the reader
// had to look at the token after the statement.
bool NamesLine(const std::string& fatal, int line)
{
    return fatal.find("Line = " + std::to_string(line) + " ") != std::string::npos ||
           fatal.find("Line = " + std::to_string(line + 1) + " ") != std::string::npos;
}

// Sets up the global state a country record needs: numbered provinces and the real country reader
// in the parser hook. ReadInto and Written work on a single country object, while FatalOfFixture
// runs a whole file through the parser and needs the hook. Since all of this state is global, the
// destructor has to put it back before the next test.
class CountryRecord : public CountryFixture {
protected:
    CountryRecord()
    {
        // The province table must exist before the loop below writes to it.
        CGameMapProvince::EnsureProvinces();
        // Slot and id are made equal, so province 105 in a record and index 105 in the table mean
        // the same province.
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
            CGameMapProvince::Province[i].id = i;
        // The old hook is saved before it is replaced; in the other order the destructor would
        // "restore" the test's own reader.
        savedReader = gParserHooks.ReadCountry;
        gParserHooks.ReadCountry = CGXCountry::ReadRecord;
    }
    ~CountryRecord() override
    {
        // The hook is a plain global pointer. Left as it is, it would stay set for tests of other
        // fixtures in the same program.
        gParserHooks.ReadCountry = savedReader;
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
            // The province table is static and outlives the test. Owner and controller pointers
            // left in it would still name this test's countries when the next test starts.
            CGameMapProvince::Province[i].owner = nullptr;
            CGameMapProvince::Province[i].controller = nullptr;
        }
        // The treasury test allocates this object; in tests that don't, the pointer is normally
        // null and delete does nothing. Setting it to null afterwards keeps the next test from
        // using or deleting freed memory.
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
    }

    // Reads "country = { ... }" (no tag) into the country.
    void ReadInto(CGXCountry& c, const std::string& text)
    {
        auto parser = OpenRecord(text);
        // ParseFields returns 0 on success. A failed ASSERT leaves this helper only, not the
        // calling test, which goes on with a half-read country and may report further failures.
        ASSERT_EQ(c.ParseFields(*parser), 0);
    }

    // The written record without its tag line, so two slots compare.
    std::string Written(const CGXCountry& c, const std::string& file)
    {
        // The writer puts the country's own tag into the record, so the same content written from
        // slot 1 and slot 2 would differ in that line.
        std::string text = WriteRecord(TOK_COUNTRY, c.GetScript(), file);
        const size_t tag = text.find("tag = ");
        // The cut runs from "tag = " up to the line break but leaves the break itself, so both
        // texts keep the same number of lines. If no line break follows, the count is very large
        // and erase stops at the end of the text.
        if (tag != std::string::npos)
            text.erase(tag, text.find_first_of("\r\n", tag) - tag);
        return text;
    }

    // The fatal message of reading a scenario fragment from the fixtures.
    std::string FatalOfFixture(const std::string& folder, const std::string& name, bool revoltFile)
    {
        // The same relative path serves for the fixture in the source tree and for its copy among
        // the user files. It is also the path the tests look for in the message, such as
        // "country/unknown_tag.txt".
        const std::string rel = folder + "/" + name + ".txt";
        WriteUserFile(rel, ReadText(std::filesystem::path(VT2_TEST_SOURCE_DIR) / "fixtures" / rel));
        // FatalOf runs the reader and hands back the text of the fatal error, or an empty string
        // if there was none. Revolt files have their own entry point; country files go through the
        // general parser and from there to the hooked reader.
        return FatalOf([&] {
            if (revoltFile) {
                gGlobal.ReadRevoltFile(rel.c_str());
            } else {
                CGXParser parser(rel.c_str(), "r");
                parser.Parse();
            }
        });
    }

    int (*savedReader)(CGXParser&, int) = nullptr;
};

// Works in three steps: read the full record into slot 1 and check the fields, write it and check
// the order of the keys, then read the written text into slot 2 and write it again. A new key
// belongs in kFullRecord and, if it is written, in the order list, or this test will not notice
// it.
TEST_F(CountryRecord, EveryKeyIsReadAndTheWrittenRecordReadsBackTheSame)
{
    CGXCountry& c = *Country(1);
    ReadInto(c, kFullRecord);
    EXPECT_STREQ(c.m_szFlagNameExtension, "_old");
    EXPECT_STREQ(c.m_szAIFile, "");  // a personality block empties the file name
    EXPECT_EQ(c.GetPolicy(CGXDomesticPolicy::kAristocracy), 7);
    EXPECT_EQ(c.GetPolicy(CGXDomesticPolicy::kLand), 2);
    // The first type in the culture block becomes the primary one; "basque" comes second in the
    // record.
    EXPECT_EQ(c.m_pCulture->GetPrimary(), CGXCulture::Which("iberian"));
    EXPECT_FLOAT_EQ(c.m_fBadBoy, 2.5f);
    EXPECT_EQ(c.m_nColonialAttempts, 1);  // a word keeps the number
    EXPECT_EQ(c.m_nWhiteman, 3);
    EXPECT_EQ(c.m_nColonialNation, 1);
    EXPECT_EQ(c.m_bMajor, 1);
    EXPECT_EQ(c.m_bBank, 0);
    EXPECT_EQ(c.m_bStock, 1);
    // The two vp statements are told apart by their order alone: the first, 12, is the current
    // value and the second, 10, the value at the last rank.
    EXPECT_FLOAT_EQ(c.m_fVP, 12.0f);
    EXPECT_FLOAT_EQ(c.m_fVPAtLastRank, 10.0f);
    // CDate takes day, month, year, and its months count from 0: october is 9. Days are kept as
    // written, so 2 October 1471 is CDate(2, 9, 1471).
    EXPECT_EQ(c.m_dateLastBankruptcy, CDate(2, 9, 1471));
    EXPECT_EQ(c.m_dateLastWar, CDate(25, 10, 1491));
    EXPECT_EQ(c.m_dateLastPeace, CDate(4, 8, 1479));
    EXPECT_EQ(c.m_nCancelledLoans, 1);
    EXPECT_EQ(c.m_nExtendedLoans, 2);
    EXPECT_FLOAT_EQ(c.m_fTreasury, 250.0f);  // a computer player keeps it
    EXPECT_FLOAT_EQ(c.m_fEstimation, 14.0f);
    EXPECT_FLOAT_EQ(c.m_fBureaucracy, 1.1f);
    // Each revoltrisk block adds an entry and the order of the file is kept, so the last one is
    // the block with value = -1.
    ASSERT_EQ(c.m_revoltRiskMods.GetSize(), 2);
    EXPECT_EQ((*c.m_revoltRiskMods.Last())->value, -1);
    EXPECT_FLOAT_EQ(c.m_fManpower, 12.0f);
    // navalpercentage = 1.7 is the one share above 1 and is cut to 1.0. That uses up the whole, so
    // nothing remains for the next share, whose written value of -0.3 would not count in any case.
    EXPECT_FLOAT_EQ(c.m_afInvestment[0], 1.0f);  // clamped, then the shares fit in what is left
    EXPECT_FLOAT_EQ(c.m_afInvestment[1], 0.0f);
    EXPECT_EQ(c.m_dateReligionChanged, CDate(0, 5, 1478));
    EXPECT_EQ(c.m_nTax, 1);
    EXPECT_EQ(c.m_nMissionType, 3);  // stored minus 1
    EXPECT_STREQ(c.m_szMissionName, "Hold the coast");
    // The alliance's tags join the area list as slots (0 for an unknown tag).
    const int por = CCountryDB::TagToID("POR");
    std::vector<int> areas;
    for (int id : c.m_missionAreas)
        areas.push_back(id);
    EXPECT_EQ(areas, (std::vector<int>{102, 103, por, 0}));
    EXPECT_TRUE(c.m_knownProvinces.Contains(105));
    // Knowing a province is recorded on both sides: in the country's list and in the province's
    // discoveredBy, which is indexed by the country's slot, here 1.
    EXPECT_NE(CProvince::GetProvince(105)->discoveredBy[1], 0);
    EXPECT_TRUE(c.m_nationalProvinces.Contains(103));
    // The four items in the block form two pairs, a date followed by an event id, hence two
    // entries for the ids 12 and 13.
    EXPECT_EQ(c.m_pArchivedGameEvents->GetSize(), 2);
    EXPECT_EQ(c.m_adateAllowedToSend[por], CDate(0, 1, 1493));
    // XYZ is an unknown tag and falls to slot 0, as in the mission area. Its date gives the year
    // alone, so month and day are 0.
    EXPECT_EQ(c.m_adateAllowedToSend[0], CDate(0, 0, 1400));
    EXPECT_EQ(c.m_adateTruce[CCountryDB::TagToID("FRA")], CDate(11, 7, 1489));
    EXPECT_FLOAT_EQ(c.m_fMerchants, 1.5f);  // a word keeps the stock
    EXPECT_EQ(c.m_nDynamism, 3);
    EXPECT_EQ(c.m_nLoanSize, 250);

    const std::string first = Written(c, "first.txt");
    // The keys in their fixed order.
    const char* order[] = {"flagname", "ai", "policy", "culture", "badboy", "colonialattempts", "whiteman",
                           "colonialnation", "major", "bank", "stock", "ledger", "basevp", "vp",
                           "lastbankruptcy", "war", "lastpeace", "combatlosses", "attritionlosses",
                           "disbandlosses", "cancelledloans", "extendedloans", "warexhaustion", "treasury",
                           "estimation", "income", "inflation", "beuraucracy", "revolt", "revoltrisk",
                           "manpower", "landmaintenance", "navalmaintenance", "navalpercentage",
                           "landpercentage", "tepercentage", "pepercentage", "stabilitypercentage",
                           "treasurypercentage", "religion", "diplomacy", "changedreligion", "tax",
                           "missionpercentage", "missiontype", "missionareaname", "missionname",
                           "missionarea", "knownprovinces", "ownedprovinces", "controlledprovinces",
                           "nationalprovinces", "technology", "archivedgameevents", "diplomaticdates",
                           "wardates", "colonists", "diplomats", "merchants", "missionaries", "dynamism",
                           "loansize"};
    // The search position moves forward after each key found. A key that is present but written
    // too early is therefore missed, and the test fails with the key's name.
    size_t at = 0;
    for (const char* key : order) {
        // The tab or space before the key and the " = " behind it make it a whole word: "vp" does
        // not match inside "basevp", nor "revolt" at the start of "revoltrisk".
        const size_t next = first.find(std::string("\n") + "\t" + key + " = ", at);
        const size_t spaced = first.find(std::string(" ") + key + " = ", at);
        // npos is the largest size_t value, so min picks whichever search succeeded, or the
        // earlier one if both did. The result is npos only when both failed.
        const size_t found = std::min(next, spaced);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in " << first;
        at = found + 1;
    }
    EXPECT_NE(first.find("vp = 12.000"), std::string::npos);
    EXPECT_NE(first.find("vp = 10.000"), std::string::npos);
    // The writer adds back the 1 that the reader took off: 4 is stored as 3 and written as 4
    // again.
    EXPECT_NE(first.find("missiontype = 4"), std::string::npos);
    EXPECT_EQ(first.find("revoltriskdate"), std::string::npos);  // read and dropped
    EXPECT_EQ(first.find("missionalliance"), std::string::npos);  // written as area

    CGXCountry& back = *Country(2);
    ReadInto(back, first);
    // Comparing the whole text also covers keys without a check of their own above, such as
    // warexhaustion or landmaintenance: a value that changes on its way through the reader and
    // writer makes the two texts differ.
    EXPECT_EQ(Written(back, "second.txt"), first);
}

// With a single vp statement there is no second value to read, so 7.5 goes to the current value
// and to the one at the last rank alike.
TEST_F(CountryRecord, OneVictoryPointStatementSetsBoth)
{
    CGXCountry& c = *Country(1);
    ReadInto(c, "country = { vp = 7.5 }");
    EXPECT_FLOAT_EQ(c.m_fVP, 7.5f);
    EXPECT_FLOAT_EQ(c.m_fVPAtLastRank, 7.5f);
}

// Checks the start values before and after an empty record, so that a reader which resets fields
// it finds no key for would be caught. The second half shows which keys the writer leaves out when
// there is nothing to say.
TEST_F(CountryRecord, AbsentKeysKeepTheStartValues)
{
    CGXCountry& c = *Country(1);
    EXPECT_FLOAT_EQ(c.m_fEstimation, 0.0f);
    EXPECT_EQ(c.m_nMissionType, -1);
    ReadInto(c, "country = { }");
    EXPECT_FLOAT_EQ(c.m_fEstimation, 0.0f);
    EXPECT_EQ(c.m_nMissionType, -1);
    EXPECT_STREQ(c.m_szAIFile, "default.ai");
    EXPECT_EQ(c.m_nLoanSize, 200);
    const std::string written = WriteRecord(TOK_COUNTRY, c.GetScript());
    // The start value -1 is written with 1 added, so "no mission" appears as 0 in the file.
    EXPECT_NE(written.find("missiontype = 0"), std::string::npos);
    EXPECT_NE(written.find("ai = {"), std::string::npos);  // always the block
    EXPECT_EQ(written.find("flagname"), std::string::npos);
    EXPECT_EQ(written.find("archivedgameevents"), std::string::npos);
    EXPECT_NE(written.find("missionarea = {"), std::string::npos);  // lists even when empty
}

// Display texts of 400 characters keep their first 255 and are not refused. File names are treated
// differently: ai_name_too_long among the refused records is a fatal error.
TEST_F(CountryRecord, LongDisplayTextsAreCutAndAFileNameIsKept)
{
    CGXCountry& c = *Country(1);
    const std::string longName(400, 'n');
    // The doubled backslash is C++ escaping; the record holds a single one, which the reader turns
    // into a forward slash.
    ReadInto(c, "country = { missionname = \"" + longName + "\" missionareaname = \"" + longName +
                    "\" ai = \"mine\\rules.ai\" }");
    EXPECT_EQ(std::string(c.m_szMissionName), longName.substr(0, 255));
    EXPECT_EQ(std::string(c.m_szMissionAreaName), longName.substr(0, 255));
    EXPECT_STREQ(c.m_szAIFile, "mine/rules.ai");
}

// A written treasury of 100 is multiplied by 3, 2, 1, 0.75 or 0.5 for difficulty 0 to 4. This
// needs a nonzero control value (a human) and a scenario that is not a saved game; otherwise the
// 100 stays.
TEST_F(CountryRecord, ScenarioTreasuryFollowsTheDifficultyForHumansOnly)
{
    struct Case {
        int saved, control, difficulty;
        float treasury;
    };
    const Case cases[] = {
        {0, 1, 0, 300.0f}, {0, 2, 1, 200.0f}, {0, 1, 2, 100.0f}, {0, 1, 3, 75.0f}, {0, 2, 4, 50.0f},
        {0, 0, 0, 100.0f},  // a computer player keeps the written value
        {1, 1, 0, 100.0f},  // so does a saved game
        {1, 2, 4, 100.0f},
    };
    gGlobal.m_pScenarioInfo = new CGXScenarioInformation;
    for (const Case& k : cases) {
        // Saved flag, control and difficulty are all set before the record is read, because the
        // treasury is adjusted during the reading.
        gGlobal.m_pScenarioInfo->m_bSaved = k.saved;
        gCountryControl[5] = k.control;
        settings->SetWord(CSettings::kWordDifficulty, k.difficulty);
        auto* c = new CGXCountry(5);
        CGXCountry::_pCountry[5] = c;
        ReadInto(*c, "country = { treasury = 100 }");
        EXPECT_FLOAT_EQ(c->m_fTreasury, k.treasury) << k.saved << " " << k.control << " " << k.difficulty;
        delete c;
    }
    // Control and difficulty are global and would leak into later tests. Difficulty 2 is the
    // neutral one, where 100 stays 100.
    gCountryControl[5] = 0;
    settings->SetWord(CSettings::kWordDifficulty, 2);
}

TEST_F(CountryRecord, PersonalityFileIsReadOnTheHostOnly)
{
    WriteUserFile("AI/keyed.ai", "war = 3\n");
    WriteUserFile("AI/empty.ai", "# nothing to set yet\n");
    CGXCountry& c = *Country(1);
    // A missing file, an empty name and an unsafe name change nothing; the
    // missing file is told.
    static std::vector<std::string> lines;
    // The vector is static so that the lambda can reach it without a capture. It then keeps its
    // content if the test is repeated in the same process, hence the clear.
    lines.clear();
    Hollin::setLogSink([](const char* line) { lines.push_back(line); });
    c.SetAIPrefs("missing.ai");
    // The sink is removed before the first ASSERT, which may leave the test early, and before the
    // further calls, whose lines are not to be counted.
    Hollin::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("personality file AI/missing.ai is missing"), std::string::npos) << lines[0];
    c.SetAIPrefs("");
    c.SetAIPrefs("../../keyed.ai");
    c.SetAIPrefs("empty.ai");
    EXPECT_EQ(c.m_pAIPrefs->war, 0);
    // A file cut inside a weight block is refused, naming the file and line.
    WriteUserFile("AI/cut.ai", "war = 2\r\nconquer = { enemy = 3\r\n");
    const std::string cut = FatalOf([&] { c.SetAIPrefs("cut.ai"); });
    EXPECT_NE(cut.find("(personality file ends inside a block)"), std::string::npos) << cut;
    EXPECT_NE(cut.find("Line = 3 file = AI/cut.ai"), std::string::npos) << cut;
    // A file that sets only "war" leaves every other value as it was.
    c.m_pAIPrefs->expansion = 7;
    // An empty text from FatalOf means that the file was accepted. The 7 put into expansion by
    // hand would be lost if reading a file first reset all preferences.
    EXPECT_EQ(FatalOf([&] { c.SetAIPrefs("keyed.ai"); }), "");
    EXPECT_EQ(c.m_pAIPrefs->war, 3);
    EXPECT_EQ(c.m_pAIPrefs->expansion, 7);
    EXPECT_FLOAT_EQ(c.m_pAIPrefs->base, 1.0f);
    // A key the personality does not know is refused, naming the file.
    WriteUserFile("AI/unknown.ai", "warlike = 3\r\nwar = 1\r\n");
    const std::string fatal = FatalOf([&] { c.SetAIPrefs("unknown.ai"); });
    EXPECT_NE(fatal.find("(ai-prefs : Unexpected field)"), std::string::npos) << fatal;
    EXPECT_NE(fatal.find("AI/unknown.ai"), std::string::npos) << fatal;
    BecomeClient();
    WriteUserFile("AI/keyed.ai", "war = 9\n");
    // On a client the call is passed over without an error. The file now says 9, so a war value of
    // 3 proves it was not applied; it also shows that the war = 1 after the refused key in
    // unknown.ai was never taken.
    EXPECT_EQ(FatalOf([&] { c.SetAIPrefs("keyed.ai"); }), "");
    EXPECT_EQ(c.m_pAIPrefs->war, 3);  // personality files are the host's
}

TEST_F(CountryRecord, EachRefusedRecordNamesItsMessageFileAndLine)
{
    WriteUserFile("DB/leaders/outside.txt", "");
    struct Case {
        const char* fixture;
        const char* message;
        int line;
    };
    // The message column may hold just the start of a message: the search below adds the opening
    // bracket but no closing one. "country.activemissions" thus matches whatever follows it.
    const Case cases[] = {
        {"tag_not_first", "tag HAS to be first in country", 2},
        {"unknown_tag", "unknown tag", 2},
        {"unexpected_field", "Country : Unexpected field", 4},
        {"unit_key", "Unit : location out of range", 3},
        {"no_left_curly", "No Left curly", 3},
        {"illegal_argument", "Illegal Argument", 3},
        {"ai_no_filename", "No filename", 3},
        {"ai_unsafe_name", "illegal ai file name", 3},
        {"ai_name_too_long", "ai file name too long", 3},
        {"flagname_unsafe", "illegal flagname", 3},
        {"leadertable_no_filename", "No filename ", 3},
        {"leadertable_unsafe", "illegal leadertable file name", 3},
        {"leadertable_entry", "LeaderTable : unexpected field", 4},
        {"preferences_key", "ai-prefs : Unexpected field", 4},
        {"mission_area_name", "No Name (scenario mission area name)", 3},
        {"mission_name", "No Name (scenario mission name)", 3},
        {"mission_not_block", "country.activemissions", 3},
        {"fourth_mission", "country.activemissions: a country holds at most three active missions", 6},
        {"mission_without_id", "country.activemissions: a mission needs its id", 3},
        {"archived_events", "country.archivedgameevents", 3},
        {"negative_colonists", "Can't have negative colonists", 3},
        {"negative_diplomats", "Can't have negative diplomats", 3},
        {"negative_merchants", "Can't have negative merchants", 3},
        {"negative_missionaries", "Can't have negative missionaries", 3},
        {"owned_province_id", "Illegal province ID  2020", 3},
        {"known_province_id", "Illegal province ID  0", 3},
        {"city_wrong_nation", "City for #102 is defined in the wrong nation", 3},
        {"tradingpost_wrong_nation", "Tradingpost for #102 is defined in the wrong nation", 3},
        {"revoltrisk_field", "RevoltRisk : Unexpected field", 3},
        {"revoltriskdate_not_block", "No Left curly", 3},
        {"end_of_file", "Country : the file ends inside the record", 3},
        {"end_of_file_in_block", "policy : end of file inside the record", 3},
    };
    for (const Case& k : cases) {
        // The loop variable is a reference to the pointer, so the slot itself becomes null.
        // Countries made by the previous fixture would otherwise still be there when the next file
        // is read.
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        const std::string fatal = FatalOfFixture("country", k.fixture, false);
        EXPECT_NE(fatal.find(std::string("(") + k.message), std::string::npos) << k.fixture << ": " << fatal;
        EXPECT_TRUE(NamesLine(fatal, k.line)) << k.fixture << ": " << fatal;
        EXPECT_NE(fatal.find(std::string("country/") + k.fixture + ".txt"), std::string::npos)
            << k.fixture << ": " << fatal;
    }
}

// The creation records live in one global table indexed by country slot. The good data file is
// read first and checked through CAT, then each bad fixture is read through the same function.
TEST_F(CountryRecord, RevoltRecordsReadEveryKeyAndRefuseBadOnes)
{
    // The data file's full record.
    gGlobal.ReadRevoltFile();
    const CGXCountryCreationInfo& cat = gGlobal.m_CreationInfo[CCountryDB::TagToID("CAT")];
    EXPECT_EQ(cat.date, CDate(0, 2, 1450));
    EXPECT_EQ(cat.expiryDate, CDate(0, 0, 1750));
    EXPECT_EQ(cat.extra.GetSize(), 2);
    EXPECT_EQ(cat.capital, 102);
    EXPECT_EQ(cat.group, 0);
    EXPECT_EQ(cat.revolt, 1);
    EXPECT_EQ(cat.no, CCountryDB::TagToID("ARA"));
    EXPECT_STREQ(cat.ai, "default.ai");
    EXPECT_EQ(cat.culture, CGXCulture::Which("iberian"));
    EXPECT_EQ(cat.religion, 3);

    struct Case {
        const char* fixture;
        const char* message;
        int line;
    };
    const Case cases[] = {
        {"tech_group", "Illegal tech group", 3},
        {"unknown_statement", "Unknown statement.", 3},
        {"extra_province", "illegal province id", 3},
        {"capital_province", "illegal province id", 3},
        {"ai_unsafe", "illegal ai file name", 3},
        {"end_of_file", "revolt record : the file ends inside the record", 3},
    };
    for (const Case& k : cases) {
        const std::string fatal = FatalOfFixture("revolt", k.fixture, true);
        // Here the closing bracket is part of the search, so the message column must give the
        // whole message.
        EXPECT_NE(fatal.find(std::string("(") + k.message + ")"), std::string::npos) << k.fixture << ": " << fatal;
        EXPECT_TRUE(NamesLine(fatal, k.line)) << k.fixture << ": " << fatal;
        EXPECT_NE(fatal.find(std::string("revolt/") + k.fixture + ".txt"), std::string::npos)
            << k.fixture << ": " << fatal;
    }
    // The fixtures were read into the same global data, so the normal file is loaded again for the
    // tests that follow.
    gGlobal.ReadRevoltFile();
}

}  // namespace
}  // namespace nationstest
