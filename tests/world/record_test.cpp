// The province's save record.
#include "WorldFixture.h"

#include "foundation/Lexer.h"
#include "foundation/Script.h"
#include "session/EventRouting.h"
#include "session/Scheduler.h"
#include "world/Province.h"
#include "world/Cheats.h"
#include "nations/Country.h"

using worldtest::Row;
using worldtest::WorldTest;

namespace {

// Every test starts with the small world loaded, because a record holds only what differs from the
// table. Written turns a slot into text and Read feeds text through the parser into the slots, so
// the two can be joined into a round trip.
class RecordTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        WriteSmallWorld();
        Load();
    }
    void TearDown() override
    {
        // Reading a looted province puts an event into the global scheduler. It is emptied here so
        // that no event is left for the next test.
        gEventScheduler.Erase();
        WorldTest::TearDown();
    }

    // The record as the game writes it.
    std::string Written(int id)
    {
        // The parser takes the path relative to the user directory, while the plain file helper
        // needs it in full, under root / "user".
        const std::string path = "Scenarios/rec.txt";
        {
            // The inner block ends the writer's life before the file is read back, so that the
            // text is complete on disk.
            CGXParser writer(path.c_str(), "w");
            CLScript* list = P(id).GetScript();
            CLSymbol top(TOK_PROVINCE, list);
            top.Write(writer, 0);
        }
        std::string text = worldtest::ReadFile((root / "user" / path).string());
        // One line: blanks and line ends folded.
        std::string out;
        for (char c : text) {
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
            // A blank is dropped at the start or after another blank. The expected strings can
            // then ignore how the writer indents its lines.
            if (c == ' ' && (out.empty() || out.back() == ' '))
                continue;
            out += c;
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }

    // Reads a scenario text holding province records.
    void Read(const std::string& text)
    {
        // The file name is fixed because the tests of fatal errors look for it in the message.
        worldtest::WriteFile((root / "user" / "Scenarios/in.gxg").string(), text);
        CGXParser parser("Scenarios/in.gxg", "r");
        parser.Parse();
    }
};

TEST_F(RecordTest, AProvinceAsTheTableMadeItWritesOnlyItsId)
{
    EXPECT_EQ(Written(2), "province = { id = 2 }");
}

TEST_F(RecordTest, OnlyDifferencesAreWrittenInTheirOrder)
{
    CProvince& p = P(2);
    // Months count from 0 in CDate but are written by name: month 2 becomes "march", and month 5
    // below becomes "june".
    p.nationalismDate = CDate(1, 2, 1600);
    p.looted = 1;
    p.lootingEndDate = CDate(0, 5, 1601);
    p.winter = p.storm = p.whiteman = 1;
    p.natives = 3;
    p.maxNatives = 5;
    // Income goes out twice, early as "income" and later as "tax". Both set the same field on
    // reading, and the later one wins.
    p.income = 11;
    p.terrain = 4;
    // Any address other than the owner's will do. The record gives only the control date and not
    // who controls.
    p.controller = reinterpret_cast<CGXCountry*>(&p);
    p.controlDate = CDate(2, 0, 1599);
    p.manpower = 9;
    p.mine = 2;
    p.goods = CProvince::_Goods.Get(14);
    p.culture = CGXCulture::Which("dutch");
    p.revoltRiskModifier = 2;
    // Written straight to the field, since SetReligion would store Catholic instead.
    p.religion = GXRELIGION_COUNTERREFORM;
    const std::string text = Written(2);
    EXPECT_EQ(text,
              "province = { id = 2 nationalism = { year = 1600 month = march day = 1 } "
              "date = { year = 1601 month = june day = 0 } looted = yes winter = yes storm = yes whiteman = yes "
              "natives = 3 maxnatives = 5 income = 11 terrain = 4 control = { year = 1599 month = january day = 2 } "
              "manpower = 9 mine = 2 tax = 11 goods = 14 culture = \"dutch\" province_revoltrisk = 2 "
              "religion = counterreform }")
        << text;
}

// A scenario's own maximum of natives survives a save and a load, and so do
// the natives when they are at that maximum.
TEST_F(RecordTest, AMaximumOfNativesApartFromTheTablesIsWrittenWithTheNatives)
{
    CProvince& p = P(2);
    const int table = p.maxNatives;
    // The first value stands at the new maximum and the second 13 below it, so both a full and a
    // reduced population are covered.
    for (int natives : {table + 20, table + 7}) {
        p.maxNatives = table + 20;
        p.natives = natives;
        const std::string text = Written(2);
        EXPECT_EQ(text, "province = { id = 2 natives = " + std::to_string(natives) +
                            " maxnatives = " + std::to_string(table + 20) + " }");
        // Both fields go back to the table's value first, so that the checks below can pass only
        // if the record was really read.
        p.maxNatives = p.natives = table;
        Read(text + "\n");
        EXPECT_EQ(p.maxNatives, table + 20);
        EXPECT_EQ(p.natives, natives);
    }
}

TEST_F(RecordTest, FantasyModeWritesTheNativeBlock)
{
    // The flag is global and makes the record longer, so it has to be cleared at the end. A failed
    // EXPECT does not leave the test, and the clearing is still reached.
    CGXCheats::_isFantasy = 1;
    // The record holds whole numbers only: 2.75 is written as 2 and 1.5 as 1, so a save loses the
    // fraction.
    P(2).ferocity = 2.75f;
    P(2).efficiency = 1.5f;
    P(2).wilderness = 4;
    P(2).negotiation = 5;
    P(2).tolerance = 6;
    P(2).natives = P(2).maxNatives = 30;
    EXPECT_EQ(Written(2),
              "province = { id = 2 natives = 30 maxnatives = 30 wilderness = 4 ferocity = 2 efficiency = 1 "
              "negotiation = 5 tolerance = 6 max = 30 }");
    CGXCheats::_isFantasy = 0;
}

TEST_F(RecordTest, ReadingSetsTheFieldsAndLeavesTheTableValues)
{
    Read("province = { id = 3 income = 4 tax = 7 manpower = 2 mine = 1 terrain = 2 goods = 17 "
         "culture = \"DUTCH\" religion = hinduism natives = 99 max = 12 wilderness = 3 ferocity = 2 "
         "efficiency = 1 negotiation = 4 tolerance = 5 province_revoltrisk = 3 whiteman = yes winter = no "
         "storm = yes nationalism = { year = 1510 month = may day = 3 } control = { year = 1500 } }\n"
         "province = { id = 4 religion = counterreform culture = \"klingon\" maxnatives = 8 }\n");
    const CProvince& p = P(3);
    // The record gives income 4 and then tax 7, and the later field wins. The table's own value
    // stays as it was, because later saves are compared with it.
    EXPECT_EQ(p.income, 7);
    EXPECT_EQ(p.tableIncome, 0);
    EXPECT_EQ(p.manpower, 2);
    EXPECT_EQ(p.mine, 1);
    EXPECT_EQ(p.terrain, 2);
    EXPECT_EQ(p.tableTerrain, 0);
    EXPECT_EQ(p.goods, CProvince::_Goods.Get(17));
    EXPECT_EQ(p.tableGoodsType, 6);
    EXPECT_EQ(p.culture, CGXCulture::Which("dutch"));
    EXPECT_EQ(p.religion, GXRELIGION_HINDUISM);
    EXPECT_EQ(p.tableReligion, GXRELIGION_CATHOLIC);
    EXPECT_EQ(p.natives, 99);  // as written, not limited
    // Here the maximum came in as "max", and for province 4 as "maxnatives"; both names reach the
    // same field.
    EXPECT_EQ(p.maxNatives, 12);
    EXPECT_FLOAT_EQ(p.ferocity, 2.0f);
    EXPECT_EQ(p.revoltRiskModifier, 3);
    EXPECT_EQ(p.whiteman, 1);
    EXPECT_EQ(p.winter, 0);
    EXPECT_EQ(p.storm, 1);
    EXPECT_EQ(p.nationalismDate, CDate(3, 4, 1510));
    EXPECT_EQ(p.controlDate.year, 1500);
    EXPECT_EQ(P(4).religion, GXRELIGION_COUNTERREFORM);  // stored as read
    // An unknown culture quietly becomes 0, unlike an unknown religion, which is a fatal error.
    EXPECT_EQ(P(4).culture, 0);
    EXPECT_EQ(P(4).maxNatives, 8);
}

// The month's weather feeds the next month's, so a saved game carries it;
// a value no month makes is refused with the file named.
TEST_F(RecordTest, TheWeatherIsWrittenAndReadBackAndAValueOutOfRangeIsRefused)
{
    P(2).weather = 7;
    EXPECT_EQ(Written(2), "province = { id = 2 weather = 7 }");
    // Cleared so that the 7 checked below can only come from the record.
    P(2).weather = 0;
    Read("province = { id = 2 weather = 7 }\n");
    EXPECT_EQ(P(2).weather, 7);
    const std::string error = FatalOf([&] { Read("province = { id = 2 weather = 12 }\n"); });
    EXPECT_NE(error.find("weather"), std::string::npos) << error;
    EXPECT_NE(error.find("in.gxg"), std::string::npos) << error;
}

TEST_F(RecordTest, NoLeavesAFlagAsItWas)
{
    // Only "yes" changes a flag. A record cannot switch off one that is already set, so such a
    // flag has to be cleared before the record is read.
    P(3).winter = 1;
    Read("province = { id = 3 winter = no looted = no }\n");
    EXPECT_EQ(P(3).winter, 1);
    EXPECT_EQ(P(3).looted, 0);
}

TEST_F(RecordTest, ALootedProvinceSchedulesItsUnlootingOnTheHost)
{
    InstallEventRouting();
    // The check is on the growth by one event, so it does not depend on what the scheduler already
    // holds.
    const int before = static_cast<int>(gEventScheduler.GetSize());
    Read("province = { id = 3 date = { year = 1520 month = july day = 4 } looted = yes }\n");
    EXPECT_EQ(P(3).looted, 1);
    EXPECT_EQ(P(3).lootingEndDate, CDate(4, 6, 1520));
    EXPECT_EQ(static_cast<int>(gEventScheduler.GetSize()), before + 1);
    // Written back: "date" before "looted".
    EXPECT_EQ(Written(3), "province = { id = 3 date = { year = 1520 month = july day = 4 } looted = yes }");
}

TEST_F(RecordTest, WhatAWrittenRecordSaysReadsBackTheSame)
{
    CProvince& p = P(2);
    p.income = 13;
    p.goods = CProvince::_Goods.Get(20);
    p.culture = CGXCulture::Which("chihan");
    p.religion = GXRELIGION_SHIITE;
    p.storm = 1;
    const std::string first = Written(2);
    // The province is put back to its table state, partly by InitData and partly by hand. Whatever
    // the second writing shows must then have come from the record.
    p.InitData();
    p.income = p.tableIncome;
    p.goods = CProvince::_Goods.Get(p.tableGoodsType);
    p.culture = p.tableCulture;
    p.religion = p.tableReligion;
    Read(first + "\n");
    EXPECT_EQ(Written(2), first);
    EXPECT_EQ(p.income, 13);
    EXPECT_EQ(p.culture, CGXCulture::Which("chihan"));
}

TEST_F(RecordTest, BadRecordsAreFatalParseErrors)
{
    // Each text breaks one rule. Goods 21 and -1 lie just outside the accepted 0 to 20. Slot 2020
    // does exist, as the first of the extra slots, but a record may not name it.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"province = { id = 3 colour = 5 }", "Province : Unexpected field"},
        {"province = { id = 3 religion = muslim }", "Unknown religion"},
        {"province = { id = 3 religion = torthodox }", "Unknown religion"},
        {"province = { id = 3 storm = maybe }", "Illegal Argument"},
        {"province = { id = 3 goods = 21 }", "Illegal goods"},
        {"province = { id = 3 goods = -1 }", "Illegal goods"},
        {"province = { income = 3 }", "id HAS to be first in province"},
        {"province = { id = 2020 }", "illegal province id"},
        {"province = { id = -1 }", "illegal province id"},
        {"province = { id = 3 construction = { type = 1 } }", "construction: Unexpected field"},
        {"province = { id = 3 nationalism = 1500 }", "No Left Curly"},
    };
    for (const Case& c : cases) {
        const std::string message = FatalOf([this, &c] { Read(c.text); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " -> " << message;
        EXPECT_NE(message.find("Line = 1 file = Scenarios/in.gxg"), std::string::npos) << message;
    }
}

TEST_F(RecordTest, TheEndOfTheFileEndsARecord)
{
    // The closing brace is missing. The record still counts as finished, and the income read
    // before the end is kept.
    Read("province = { id = 3 income = 6");
    EXPECT_EQ(P(3).income, 6);
}

}  // namespace
