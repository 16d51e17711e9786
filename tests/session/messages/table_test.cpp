// The message table, the player's choices, the settings record words and
// the sample text table's message keys.
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/TestHelpers.h"
#include "foundation/NewText.h"
#include "session/MessageHandler.h"
#include "session/Settings.h"

namespace {

// The lists as the description of the message types gives them, written out
// apart from the table the code uses.
const char* const kStems[179] = {"NEWMON", "TUTORIAL", "MISSUCC", "MISSFAIL", "MISSNEW", "NEWMONOTHER", "MISSUCCOTHER", "EVENTOTHER", "EVENTOTHERS", "LOANOUT", "BANKRUPT", "AUTOLOAN", "MANULOAN", "MANUFINISH", "MANUFAILED", "STABDROP", "STABINCREASE", "TEDROP", "PEDROP", "MERCSEND", "MERCSUCC", "MERCFAIL", "MERCLOSS", "MERCOLOSS", "LTINCREASE", "NTINCREASE", "INFRATINCREASE", "TRADETINCREASE", "TRADEREFUSAL", "TRADEALLOW", "OWNTRADEREFUSAL", "OWNTRADEALLOW", "COTMOVE", "NEWCOT", "REMCOT", "MONOPOLY", "MONOPOLYOTHER", "BANKRUPTOTHER", "STABINCREASEOTHER", "DECLWAR", "PEACEPROP", "PEACEACCEPT", "PEACEREJECT", "LOANSPROP", "LOANSREPAY", "LOANSNOREPAY", "GIFTREC", "GIFTTOOTHER", "LOANSACCEPT", "LOANSREJECT", "ROYMARPROP", "ROYMARACCEPT", "MOYMARREJECT", "MILALLPROP", "MILALLACCEPT", "MILALLREJECT", "MILALLINVPROP", "MILALLINVACCEPT", "MILALLINVREJECT", "MILALLJOINPROP", "MILALLBAN", "CALLALLIES", "MILALLHONORWISH", "VASALLACCEPT", "VASALLREJECT", "ANNEXACCEPT", "ANNEXREJECT", "MILALLEXPIRY", "DYNALLEXPIRY", "DECLWAROTHERALLY", "PEACEACCEPTOTHERALLY", "ANNEXACCEPTOTHER", "VASALLACCEPTOTHER", "MILLALLJOINREJECTOTHER", "MILALLLEAVE", "MILLALLINVACCEPTOTHER", "MILALLJOINACCEPTOTHER", "MILALLBANOTHER", "MILLALLINVDECLINEOTHER", "MILALLDISHONOROTHER", "ROYMARACCEPTOTHER", "DECLWAROTHER", "PEACEACCEPTOTHER", "JOINWAROTHER", "SHAREEXPLORE", "MILALLDISHONOR", "WEMILALLDISHONOR", "MILALLBREAK", "ROYMARBREAK", "VASALLBREAK", "DECLSHAREXPLO", "ACCPSHAREXPLO", "RELCHANGE", "WHITEPEACEUS", "WHITEPEACEOTHER", "NEWNATION", "EMPEROR", "BROKENUS", "BROKENOTHER", "CWARUS", "CWAROTHER", "VASSALTOUS", "ANNEXTOUS", "TRADETOUS", "ACCTOUS", "INSUTOUS", "CLAIMTOUS", "CLAIMTOOTH", "WARNTOUS", "GUARATOUS", "ACTRAWITHUS", "DETRAWITHUS", "OTHERTRADEAG", "BRKTRADEUS", "BRKTRADEOTH", "ACCMILUS", "DECMILUS", "ACCMILOTHER", "CANCMILUS", "CANMILOTHE", "REVMILUS", "REVMILOTHER", "LEADERDIES", "LEADERNEW", "PROVOWNOCC", "LBLOSS", "LBWIN", "NBLOSS", "NBWIN", "SBWIN", "DEFECTTU", "DEFECTU", "DEFECTO", "LIBPROV", "REVOLT", "PIRATES", "NATIVES", "NATIVESKILL", "COLONYDIE", "TPOSTBURN", "LIBPROVOTHERALLY", "REVOLTOTHER", "SBWINOTHER", "LBWINOTHER", "ARMYDESTROY", "NAVYDESTROY", "FLEETARRIVE", "ARMYARRIVE", "WESNCOM", "THEYSNCOM", "WESLCOM", "THEYSLCOM", "WESSIEGE", "THEYSSIEGE", "FLEETATT", "ARMYLOAD", "ARMYUNLOAD", "OTHERRELIGION", "WERELIGION", "WEDEFENDER", "OTHERDEFENDER", "MISSOSUCC", "MISSOFAIL", "COLNEWSUCCESS", "COLEXPANDSUCCESS", "COLFAIL", "COLFAILBUSY", "TPNEWSUCCESS", "TPEXPANDSUCCESS", "TPFAIL", "TPFAILEST", "TPFAILBUSY", "EXPLORE", "EXPLOREOTHER", "PROMOTED", "DEMOTED", "EXPLORESPEC", "EXPLORESTEAL", "NEWCOUNTRY"};

// Both ends of a pair count, so {13, 14} gives 13 and 14, and a single type is written {57, 57}.
// Overlapping pairs merge because the result is a set, and a pair whose first number is the larger
// adds nothing.
std::set<int> Numbers(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> s;
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; ++i)
            s.insert(i);
    return s;
}

TEST(MessageTable, RowsMatchTheDescribedKindsDefaultsCategoriesAndStems)
{
    // The table is static and shared by the tests, so its flags go back to the defaults before
    // they are read; a choice left by another test would otherwise fail the checks below.
    CMessageHandler::ResetDefaults();
    // The lists go, detail and tab share no type, and a type in none of them has kind 0. They hold
    // 87, 11 and 14 types, which leaves 67 of the 179 for kind 0, the same totals as checked after
    // the loop.
    const std::set<int> go = Numbers({{13, 14}, {19, 23}, {28, 36}, {38, 39}, {41, 42}, {51, 52}, {57, 57},
                                      {63, 66}, {71, 72}, {75, 83}, {123, 156}, {161, 173}, {176, 176}, {178, 178}});
    const std::set<int> detail = Numbers({{2, 4}, {15, 18}, {24, 27}});
    const std::set<int> tab = Numbers({{9, 9}, {40, 40}, {43, 43}, {50, 50}, {53, 53}, {56, 56}, {59, 59},
                                       {61, 62}, {84, 84}, {101, 104}});
    // Types that by default go to the log without a box: shown is 1 and box is 0. No number here
    // is also in hidden.
    const std::set<int> logged = Numbers({{2, 3}, {5, 5}, {7, 8}, {12, 14}, {30, 31}, {35, 38}, {71, 83}, {87, 89},
                                          {92, 92}, {94, 94}, {98, 98}, {100, 100}, {107, 107}, {112, 112},
                                          {114, 114}, {117, 117}, {119, 119}, {121, 121}, {133, 133}, {135, 135}});
    // Types that by default appear neither in a box nor in the log: shown and box are both 0.
    const std::set<int> hidden = {6, 140, 141, 142, 143, 173};
    // These sets have to split the types without gap or overlap, as the loop expects each type in
    // exactly one of them. A new type therefore needs an entry here as well as a stem.
    std::map<std::string, std::set<int>> categories = {
        {"dip", Numbers({{39, 121}, {158, 160}})},
        {"mil", Numbers({{122, 156}, {177, 177}})},
        {"mon", Numbers({{0, 0}, {5, 5}, {15, 16}, {18, 27}, {38, 38}, {157, 157}, {161, 162}, {174, 175}})},
        {"tra", Numbers({{13, 14}, {17, 17}, {28, 37}})},
        {"col", Numbers({{163, 173}, {176, 176}, {178, 178}})},
        {"mis", Numbers({{2, 4}, {6, 8}})},
        {"fin", Numbers({{9, 12}})},
        {"tut", {1}}};
    int boxed = 0, onlyLogged = 0, notShown = 0, kinds[5] = {};
    std::map<std::string, int> perCategory;
    for (int t = 0; t < CMessageHandler::kTypes; ++t) {
        const CMessageHandler::Row& r = CMessageHandler::_MessType[t];
        SCOPED_TRACE(t);
        // A row's position has to equal its id, because the tests reach a row by indexing the
        // table with the type number.
        EXPECT_EQ(r.id, t);
        // The stems are compared letter for letter, unusual spellings such as MOYMARREJECT
        // included, because the keys of the text table are built from these same strings.
        EXPECT_STREQ(r.key, kStems[t]);
        // Type 13 is in go and gets 1, type 2 is in detail and gets 2, type 9 is in tab and gets
        // 4, and type 0 is in no list and gets 0. The value 3 is not used.
        const int kind = go.count(t) ? 1 : detail.count(t) ? 2 : tab.count(t) ? 4 : 0;
        EXPECT_EQ(r.kind, kind);
        // Type 0 is in neither list and expects box 1 and shown 1; type 2 is logged and expects 0
        // and 1; type 6 is hidden and expects 0 and 0.
        const int box = logged.count(t) || hidden.count(t) ? 0 : 1;
        const int shown = hidden.count(t) ? 0 : 1;
        EXPECT_EQ(r.defaultBox, box);
        EXPECT_EQ(r.defaultShown, shown);
        EXPECT_EQ(r.box, box);
        EXPECT_EQ(r.shown, shown);
        // A reset has to bring the saved copies of the flags back along with the live ones.
        EXPECT_EQ(r.savedBox, box);
        EXPECT_EQ(r.savedShown, shown);
        // Joining the three flags with a bitwise or gives 0 when none of them has a bit set, so
        // one check covers the default, live and saved pause.
        EXPECT_EQ(r.defaultPause | r.pause | r.savedPause, 0);
        int inCategories = 0;
        for (auto& [name, members] : categories)
            if (members.count(t)) {
                ++inCategories;
                EXPECT_STREQ(r.category, name.c_str());
            }
        // A result of 0 means the type is missing from the sets above, and 2 or more means that
        // two sets claim it.
        EXPECT_EQ(inCategories, 1);
        boxed += r.box;
        // The condition counts as 1 or 0, so this adds up the rows that are shown without a box.
        // Together with boxed and notShown it accounts for all stems: 131 + 42 + 6 = 179.
        onlyLogged += r.shown && !r.box;
        notShown += !r.shown;
        ++kinds[r.kind];
        ++perCategory[r.category];
    }
    EXPECT_EQ(boxed, 131);
    EXPECT_EQ(onlyLogged, 42);
    EXPECT_EQ(notShown, 6);
    EXPECT_EQ(kinds[0], 67);
    EXPECT_EQ(kinds[1], 87);
    EXPECT_EQ(kinds[2], 11);
    EXPECT_EQ(kinds[4], 14);
    // The whole map is compared, so a row with a category name outside these eight fails here too.
    // The counts add up to 179.
    const std::map<std::string, int> counts = {{"dip", 86}, {"mil", 36}, {"mon", 20}, {"tra", 13},
                                               {"col", 13}, {"mis", 6},  {"fin", 4},  {"tut", 1}};
    EXPECT_EQ(perCategory, counts);
}

TEST(MessageTable, ChoicesWriteAndReadTheFlags)
{
    // One choice made from the default state: box, shown and pause are the flags expected
    // afterwards, and readBack is what GetChoice has to make of them. The choices run from 1, not
    // shown, through 2, log, and 3, box, to 4, box with pause.
    struct Case {
        const char* why;
        int type;
        int choice;
        int box, shown, pause;
        int readBack;
    };
    // The types are picked for their defaults. Type 0 starts with box 1 and type 13 with box 0, so
    // the two cases with choice 1 show that it clears shown and leaves box as it was. Type 2
    // starts with box 0, so choices 3 and 4 have to raise it.
    const Case cases[] = {
        {"not shown keeps the box flag", 0, 1, 1, 0, 0, 1},
        {"log only", 0, 2, 0, 1, 0, 2},
        {"box", 2, 3, 1, 1, 0, 3},
        {"box and pause", 2, 4, 1, 1, 1, 4},
        {"not shown after log only keeps box 0", 13, 1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from the defaults, because the expected box value after choice 1
        // depends on the value before it.
        CMessageHandler::ResetDefaults();
        CMessageHandler::SetChoice(c.type, c.choice);
        const CMessageHandler::Row& r = CMessageHandler::_MessType[c.type];
        EXPECT_EQ(r.box, c.box);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.pause, c.pause);
        EXPECT_EQ(CMessageHandler::GetChoice(c.type), c.readBack);
    }
    // A hidden type with pause set still reads as not shown.
    CMessageHandler::ResetDefaults();
    // The flags are set by hand to get a mix that the cases above do not reach. GetChoice has to
    // look at shown before pause, or this row would read as 4.
    CMessageHandler::_MessType[5].pause = 1;
    CMessageHandler::_MessType[5].shown = 0;
    EXPECT_EQ(CMessageHandler::GetChoice(5), 1);
    // Choice 1 then 2: the type shows in the log only.
    CMessageHandler::ResetDefaults();
    // After choice 1 type 0 still has box 1 with shown 0. Choice 2 then has to do two things,
    // raise shown and clear box; if it left box alone, the type would read back as 3.
    CMessageHandler::SetChoice(0, 1);
    CMessageHandler::SetChoice(0, 2);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 2);
    CMessageHandler::ResetDefaults();
}

TEST(MessageTable, TabKindsAnswerTheirBoxFlagAndLabelTheirSecondChoice)
{
    CMessageHandler::ResetDefaults();
    // IsTab needs both a row of kind 4 and a set box flag. Type 40 has both by default.
    EXPECT_EQ(CMessageHandler::IsTab(40), 1);  // PEACEPROP
    // The label of choice 2 depends on the kind of the row: type 40 is of kind 4 and type 39 is of
    // kind 1, so the same choice gets two different keys.
    EXPECT_STREQ(CMessageHandler::ChoiceLabel(40, 2), "DISPLAY_TAB");
    EXPECT_STREQ(CMessageHandler::ChoiceLabel(39, 2), "DISPLAY_IN_LOG");
    // Choice 2 clears the box flag, and with it the answer of IsTab, although the kind of the row
    // stays 4.
    CMessageHandler::SetChoice(40, 2);
    EXPECT_EQ(CMessageHandler::IsTab(40), 0);
    EXPECT_EQ(CMessageHandler::IsTab(39), 0);  // boxed, not a tab
    // Numbers just outside the table, one below the first type and one above the last, have to
    // answer 0 and not read a row.
    EXPECT_EQ(CMessageHandler::IsTab(-1), 0);
    EXPECT_EQ(CMessageHandler::IsTab(179), 0);
    CMessageHandler::ResetDefaults();
}

TEST(MessageTable, SettingsRecordRoundTripsAtItsWordsAndReadFlagsCountAsZeroOrOne)
{
    sessiontest::Folders folders("msgrecord");
    CSettings settings;
    // The message handler takes its record from this global pointer, so it is set before
    // UpdateSettings and InitMessages are called. It points at a local object and has to be
    // cleared before the test returns.
    gpSettings = &settings;
    CMessageHandler::ResetDefaults();
    // Type 7 now has shown, box and pause all 1, while type 0 has shown 0 and keeps box 1. Both
    // differ from their defaults, which read as choices 2 and 3, so a value that was not carried
    // over is noticed.
    CMessageHandler::SetChoice(7, 4);
    CMessageHandler::SetChoice(0, 1);
    CMessageHandler::UpdateSettings();
    // The record holds three blocks of 179 words, one word for each type: shown from 3, box from
    // 182 (3 + 179) and pause from 361 (182 + 179). Types 0 and 178 are the ends of each block, so
    // a block that is shifted or overlaps its neighbour shows up; the last word is 361 + 178 =
    // 539.
    for (int t : {0, 7, 178}) {
        const CMessageHandler::Row& r = CMessageHandler::_MessType[t];
        EXPECT_EQ(settings.GetWord(3 + t), r.shown);
        EXPECT_EQ(settings.GetWord(182 + t), r.box);
        EXPECT_EQ(settings.GetWord(361 + t), r.pause);
    }
    // The loop compares the record with the table, which would also agree if both were wrong.
    // These two checks use fixed values that follow from the choices made above.
    EXPECT_EQ(settings.GetWord(361 + 7), 1);
    EXPECT_EQ(settings.GetWord(3 + 0), 0);

    // With the table back at its defaults, the choices read below can come only from the record.
    CMessageHandler::ResetDefaults();
    settings.SetWord(182 + 9, 7);   // a changed file: any nonzero is on
    // A negative word counts as on too. Type 10 has pause 0 by default, so the 1 expected below
    // has to come from this word.
    settings.SetWord(361 + 10, -3);
    // This copies the record into the table, the opposite direction of UpdateSettings.
    CMessageHandler::InitMessages();
    EXPECT_EQ(CMessageHandler::GetChoice(7), 4);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 1);
    // The word holds 7 but the flag has to be exactly 1, since other code and these tests compare
    // and add the flags as 0 or 1.
    EXPECT_EQ(CMessageHandler::_MessType[9].box, 1);
    EXPECT_EQ(CMessageHandler::_MessType[10].pause, 1);

    // Through the file: "config.gx" keeps them.
    settings.SaveSettings();
    // The table is reset and a second settings object is used, so neither can still hold the old
    // choices and what is read below has to come from the file.
    CMessageHandler::ResetDefaults();
    CSettings reread;
    gpSettings = &reread;
    // InitMessages is not called here, so Init has to read the file and fill the message table as
    // well. The global pointer is moved to the new object first, so that the handler does not read
    // the old record.
    reread.Init();
    EXPECT_EQ(CMessageHandler::GetChoice(7), 4);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 1);
    // The object pointed at is local to this test, so the pointer must not outlive it.
    gpSettings = nullptr;
    CMessageHandler::ResetDefaults();
}

// Every type's eleven keys are in the sample table, and no text asks for a
// conversion other than %s, %% and the form of address %t.
TEST(MessageTable, SampleTextTableHasEveryKeyOfEveryStem)
{
    sessiontest::Folders folders("msgtexts");
    // The folders have to be set before Init, which loads the texts from the data folder. The same
    // order is kept in the test of the arguments.
    SetGameFoldersForTest(VT2_DATA_DIR, folders.user.c_str());
    // Without the table every lookup below would fail, so the test stops here instead of reporting
    // each key.
    ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    // Each suffix is joined to a stem, as in NEWMON_HEADER or NEWMON_BTN2. A text may be empty,
    // but its key has to exist.
    const char* const suffixes[] = {"_HEADER", "_1", "_2", "_3", "_4", "_5", "_6", "_LOG", "_BTN1", "_BTN2", "_SETUP"};
    for (int t = 0; t < CMessageHandler::kTypes; ++t) {
        for (const char* s : suffixes) {
            const std::string key = std::string(kStems[t]) + s;
            const std::string text = TextStrings.GetString(key.c_str());
            // A key that is not in the table is answered with kUnknownString, so the contents of
            // the two strings are compared.
            EXPECT_STRNE(text.c_str(), kUnknownString) << key;
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == '%') {
                    // A percent sign at the very end has no character after it and yields the zero
                    // character, which fails the check below.
                    const char n = i + 1 < text.size() ? text[i + 1] : '\0';
                    EXPECT_TRUE(n == 's' || n == '%' || n == 't') << key << ": " << text;
                    // The character after the percent sign is skipped as part of the same
                    // conversion. In "100%%" the second sign would otherwise be taken for the
                    // start of a new one and fail.
                    ++i;
                }
        }
    }
    // Keys that do not belong to a stem, such as the labels of the choices, month names and the
    // quit texts, are checked by name.
    for (const char* key : {"MESS_MASTERCALL1", "MESS_MASTERCALL6", "HEADER_RELIGION", "DO_NOT_DISPLAY",
                            "DISPLAY_IN_LOG", "DISPLAY_TAB", "DISPLAY_IN_BOX", "DISPLAY_PAUSE", "MESSAGE_HEADER",
                            "MESSAGE_HEADER_PROPERTIES", "DEFAULT", "CHAT_ALL", "CHAT_NEIGHBOR", "History",
                            "HISTORY", "INVAND", "JANUARY", "DECEMBER", "QUIT_HEADER", "QUITHOST_BTN2",
                            "QUITCLIENT_1", "HOST_DROP_MSG_CLIENT_6"})
        EXPECT_STRNE(TextStrings.GetString(key), kUnknownString) << key;
}

// Each type's texts, shown with sample arguments as its callers pass them
// (an empty text where a caller passes one): the box (header and parts,
// every argument) and the log line (every argument after the first) place
// each argument given, refuse none, and leave no part out after an empty
// one. A text without placeholders read "War abroad." for every war.
TEST(MessageTable, EachTypesTextsPlaceTheArgumentsItsCallersPass)
{
    sessiontest::Folders folders("msgargs");
    SetGameFoldersForTest(VT2_DATA_DIR, folders.user.c_str());
    ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    CMessageHandler::ResetDefaults();
    // The arguments each type's callers pass, named; "" where they pass an
    // empty text. The first feeds only the box.
    const struct {
        int type;
        // The words are labels from which recognisable samples are made, and their order is the
        // order of the placeholders. An empty word keeps its place in the list but is not searched
        // for in the result.
        std::vector<std::string> args;
    } rows[] = {
        {0, {"", "monarch", ""}},
        {1, {"", "lesson", "text"}},
        {2, {"", "mission", "points"}},
        {3, {"", "mission", "points"}},
        {4, {"", "mission"}},
        {5, {"country", "monarch", "country"}},
        {7, {"", "country", "event"}},
        {8, {"", "country", "choice", "event"}},
        {13, {"", "manufactory", "province"}},
        {14, {"", "manufactory", "province"}},
        {19, {"", "province"}},
        {20, {"", "province"}},
        {21, {"", "province"}},
        {22, {"", "province", "country", "level"}},
        {23, {"", "province", "country"}},
        {24, {"", "level", "info"}},
        {25, {"", "level", "info"}},
        {26, {"", "level", "info"}},
        {27, {"", "level", "info"}},
        {28, {"", "country"}},
        {29, {"", "country"}},
        {30, {"", "country"}},
        {31, {"", "country"}},
        {32, {"province", "province"}},
        {33, {"province", "province"}},
        {34, {"province", "province"}},
        {35, {"", "province"}},
        {36, {"", "country", "province"}},
        {37, {"", "country"}},
        {39, {"insult", "country"}},
        {41, {"country", "country", "country"}},
        {42, {"country", "country"}},
        {44, {"country", "country", "sum"}},
        {45, {"country", "country", "sum"}},
        {48, {"country", "country"}},
        {49, {"country", "country"}},
        {51, {"country", "country"}},
        {52, {"country", "country"}},
        {54, {"country", "country"}},
        {55, {"country", "country"}},
        {57, {"country", "country", "countries"}},
        {63, {"country", "country"}},
        {64, {"country", "country"}},
        {65, {"country", "country"}},
        {66, {"country", "country"}},
        {67, {"", "countries"}},
        {68, {"", "countries"}},
        {71, {"country", "country", "country"}},
        {72, {"country", "country", "country"}},
        {75, {"country", "country", "countries"}},
        {77, {"country", "country", "country"}},
        {79, {"country", "country", "countries"}},
        {80, {"country", "country", "country"}},
        {81, {"country", "country", "country"}},
        {82, {"country", "country", "country", "terms"}},
        {83, {"country", "country", "countries", "countries"}},
        {85, {"country", "country", "countries"}},
        {86, {"", "countries"}},
        {87, {"country", "country", "countries"}},
        {88, {"country", "country", "countries"}},
        {89, {"country", "country", "countries"}},
        {90, {"country", "country"}},
        {91, {"country", "country"}},
        {92, {"country", "action", "change", "country", "relation"}},
        {93, {"", "countries", "countries"}},
        {94, {"", "countries", "countries"}},
        {95, {"", "country", "country", "", ""}},
        {96, {"", "monarch", "country", "", ""}},
        {97, {"", "country", "", "", ""}},
        {98, {"", "country", "", "", ""}},
        {100, {"", "country"}},
        {105, {"country", "country"}},
        {106, {"country", "country"}},
        {107, {"country", "country", "country"}},
        {108, {"", "country"}},
        {109, {"country", "country"}},
        {110, {"country", "country"}},
        {111, {"country", "country"}},
        {112, {"country", "country", "country"}},
        {113, {"country", "country"}},
        {114, {"country", "country", "country"}},
        {115, {"country", "country"}},
        {116, {"country", "country"}},
        {117, {"country", "country", "country"}},
        {118, {"country", "country"}},
        {119, {"country", "country", "country"}},
        {120, {"", "country"}},
        {121, {"", "country", "country"}},
        {122, {"", "leader"}},
        {123, {"", "leader", "province"}},
        {124, {"", "province", "country", "", ""}},
        {125, {"", "army", "province"}},
        {126, {"", "army", "province"}},
        {127, {"", "fleet", "province"}},
        {128, {"", "fleet", "province"}},
        {129, {"", "province", "army"}},
        {130, {"", "province", "country", "", ""}},
        {131, {"", "province", "country", "", ""}},
        {132, {"", "province", "country", "", ""}},
        {134, {"", "province"}},
        {135, {"", "province"}},
        {136, {"", "province"}},
        {137, {"", "province"}},
        {138, {"", "colony"}},
        {139, {"", "country", "province"}},
        {141, {"country", "province", "country"}},
        {142, {"country", "country", "province", "army"}},
        {143, {"country", "country", "army", "province"}},
        {144, {"", "province"}},
        {145, {"", "province"}},
        {146, {"", "fleet", "province"}},
        {147, {"", "army", "province"}},
        {148, {"", "province"}},
        {149, {"", "province", "country"}},
        {150, {"", "province"}},
        {151, {"", "province", "country"}},
        {152, {"", "province"}},
        {153, {"", "province", "country"}},
        {154, {"", "fleet", "province"}},
        {155, {"", "army", "province"}},
        {156, {"", "army", "province"}},
        {157, {"country", "country", "religion", "stance"}},
        {158, {"", "religion", "way", "religion", "religion"}},
        {159, {"", "country", "religion"}},
        {160, {"", "country", "religion"}},
        {161, {"", "province"}},
        {162, {"", "province"}},
        {163, {"", "province"}},
        {164, {"", "province"}},
        {165, {"", "province"}},
        {166, {"", "province"}},
        {167, {"", "province"}},
        {168, {"", "province"}},
        {169, {"", "province"}},
        {170, {"", "province"}},
        {171, {"", "province"}},
        {172, {"", "province"}},
        {173, {"country", "country", "province"}},
        {174, {"", "rank"}},
        {175, {"", "rank"}},
        {176, {"", "discovery", "points"}},
        {177, {"", "country"}},
        {178, {"", "country"}},

    };
    for (const auto& r : rows) {
        const std::string stem = kStems[r.type];
        SCOPED_TRACE(stem);
        std::vector<std::string> samples;
        // The position is part of the sample, so equal words stay apart. Type 5 gets "<country
        // 1>", "<monarch 2>" and "<country 3>", and a text that places one country twice and drops
        // the other is caught.
        for (size_t i = 0; i < r.args.size(); ++i)
            samples.push_back(r.args[i].empty() ? "" : "<" + r.args[i] + " " + std::to_string(i + 1) + ">");
        // These hold pointers into the strings of samples, so samples must be complete before they
        // are filled and must not change while they are in use. For type 5 all has three entries
        // and tail has the last two.
        std::vector<const char*> all, tail;
        for (size_t i = 0; i < samples.size(); ++i) {
            all.push_back(samples[i].c_str());
            if (i > 0)
                tail.push_back(samples[i].c_str());
        }
        CMessageHandler::Row& row = CMessageHandler::_MessType[r.type];
        // Some of the listed types, such as 141 and 173, are not shown by default, so the flag is
        // raised by hand before their texts are formatted.
        row.shown = 1;
        std::string built;
        // The box flag decides which text is built: with 1 it is the one for the box, filled
        // together with the header, and with 0 the one for the log line.
        row.box = 1;
        ASSERT_EQ(CMessageHandler::FormatMessageA(r.type, built), 1);
        const std::string box = CMessageHandler::FillText(stem + "_HEADER", built, all);
        row.box = 0;
        ASSERT_EQ(CMessageHandler::FormatMessageA(r.type, built), 1);
        const std::string log = CMessageHandler::FillText(stem + "_LOG", built, tail);
        // An empty sample is skipped because a search for an empty string succeeds in any text and
        // would prove nothing.
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].empty())
                continue;
            EXPECT_NE(box.find(samples[i]), std::string::npos) << "the box leaves out " << samples[i] << ": " << box;
            if (i > 0)
                EXPECT_NE(log.find(samples[i]), std::string::npos)
                    << "the log leaves out " << samples[i] << ": " << log;
        }
        // A %s left in the result means that the text has more placeholders than the row has
        // arguments.
        EXPECT_EQ(box.find("%s"), std::string::npos) << box;
        EXPECT_EQ(log.find("%s"), std::string::npos) << log;
    }
    // The loop above changed shown and box directly in the shared table, so they are put back for
    // the tests that follow.
    CMessageHandler::ResetDefaults();
    // A part after an empty one is never shown.
    for (int t = 0; t < CMessageHandler::kTypes; ++t) {
        // Once an empty part is met, the rest up to part 6 have to be empty too. Parts 1 and 2
        // with text and 3 to 6 empty pass; text in part 4 after an empty part 3 fails. This covers
        // types without a row above as well.
        bool ended = false;
        for (int n = 1; n <= 6; ++n) {
            const std::string key = std::string(kStems[t]) + "_" + std::to_string(n);
            const std::string text = TextStrings.GetString(key.c_str());
            if (text.empty())
                ended = true;
            else
                EXPECT_FALSE(ended) << key << " follows an empty part: " << text;
        }
    }
}

// The pictures the boxes, the log and the settings draw are in the data
// folder, made by the project's graphics tool.
TEST(MessageTable, SampleDataHasTheMessagePictures)
{
    std::vector<std::string> files = {"GFX/Interface/Message_Ena_Disa.bmp", "GFX/settings/msg_setting_log.bmp",
                                      "GFX/settings/msg_setting_box.bmp", "GFX/settings/msg_setting_pause.bmp",
                                      "GFX/settings/bg_settings_listbox.bmp", "GFX/settings/btn_radio.bmp",
                                      "GFX/palette/shield palette.bmp", "GFX/palette/palette_medal.bmp"};
    // The first eight codes are the categories of the message rows; "did" is a further picture
    // that no row's category names.
    for (const char* code : {"mon", "tut", "mis", "fin", "tra", "dip", "mil", "col", "did"})
        files.push_back(std::string("GFX/Map/Shields/shield_flarp_") + code + ".bmp");
    for (const std::string& f : files) {
        std::ifstream in(std::string(VT2_DATA_DIR) + "/" + f, std::ios::binary);
        // The two bytes start as zero, so a file that is missing or too short cannot match by
        // chance.
        char magic[2] = {};
        in.read(magic, 2);
        // A bitmap file begins with the letters BM. The stream is tested as well, since it fails
        // when the file did not open or held fewer than two bytes. The loop goes on after a
        // failure, so one run names every missing picture.
        EXPECT_TRUE(in && magic[0] == 'B' && magic[1] == 'M') << f;
    }
}

}  // namespace
