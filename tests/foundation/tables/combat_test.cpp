/*
 * Checks how the combat tables are loaded. Each test writes a small csv, lets the constructor of
 * CGXCRT or CRTIndex read it, and compares cells with values worked out from the text. CGXCRT is
 * asked by column and then row, and keeps a loss and a morale for each pair; CRTIndex keeps column
 * numbers, with -1 for no column. Damaged input is covered too: short tables still load, while a
 * value outside its range raises CFatalError.
 */
#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "foundation/CombatTables.h"
#include "foundation/Fatal.h"

using tabletest::TableTest;

namespace {

// Column k of row r holds the loss r*10+k*2 and the morale r+k+0.5, so each loss belongs to one
// cell only and a shifted read shows up. Row 1 is 10;1.5;12;2.5;14;3.5;16;4.5;18;5.5.
std::string CrtRows(int rows)
{
    std::string s;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < 5; ++k) {
            s += std::to_string(r * 10 + k * 2) + ";" + std::to_string(r + k) + ".5";
            s += k < 4 ? ";" : "\r\n";
        }
    }
    return s;
}

TEST_F(TableTest, CrtPercentagesAndMorale)
{
    // The hand-written row replaces generated row 0, which substr cuts off. Losses are written in
    // percent and come back divided by 100, so 10 gives 0.1, while morale comes back as written.
    WriteData("crt.csv", "50;2;10;0.5;0;0;0;0;100;4\r\n" + CrtRows(16).substr(CrtRows(1).size()));
    CGXCRT crt("crt.csv");
    EXPECT_FLOAT_EQ(crt.GetLoss(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(crt.GetMorale(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(crt.GetLoss(1, 0), 0.1f);
    EXPECT_FLOAT_EQ(crt.GetMorale(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(crt.GetLoss(4, 0), 1.0f);
    EXPECT_FLOAT_EQ(crt.GetMorale(4, 0), 4.0f);
    // Row 15, column C: loss 15*10+4 percent, morale 17.5.
    EXPECT_FLOAT_EQ(crt.GetLoss(2, 15), 1.54f);
    EXPECT_FLOAT_EQ(crt.GetMorale(2, 15), 17.5f);
    // Stored column by column: 16 losses, then 16 morale values.
    EXPECT_FLOAT_EQ(crt.m_values[2][1][15], 17.5f);
}

TEST_F(TableTest, ShortCrtKeepsTheLastValueRead)
{
    WriteData("crt.csv", CrtRows(2).substr(0, CrtRows(2).size() - 2)); // no final row end
    CGXCRT crt("crt.csv");
    // The last number read is the morale of row 1 column E: 5.5. It ended
    // with the file, so it was never stored; the cell before it was 18.
    EXPECT_FLOAT_EQ(crt.GetLoss(4, 1), 0.18f);
    EXPECT_FLOAT_EQ(crt.GetMorale(4, 1), 18.0f);
    EXPECT_FLOAT_EQ(crt.GetLoss(0, 2), 0.18f);
    EXPECT_FLOAT_EQ(crt.GetMorale(3, 15), 18.0f);
}

TEST_F(TableTest, MissingCrtIsAllZero)
{
    CGXCRT crt("nothing.csv");
    EXPECT_FLOAT_EQ(crt.GetLoss(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(crt.GetMorale(4, 15), 0.0f);
}

// A value a battle cannot use stops the reading with the file and line; a
// complete table of good values is marked complete, a short one not.
TEST_F(TableTest, CrtValuesOutsideTheirRangeAreRefusedWithFileAndLine)
{
    WriteData("crt.csv", CrtRows(16));
    EXPECT_TRUE(CGXCRT("crt.csv").m_complete);
    WriteData("crt.csv", CrtRows(15));
    EXPECT_FALSE(CGXCRT("crt.csv").m_complete);
    EXPECT_FALSE(CGXCRT("nothing.csv").m_complete);
    for (const char* bad : {"-1", "nan", "inf", "1000.5", "1e30"}) {
        const std::string rows = CrtRows(16);
        const size_t third = rows.find("\r\n", rows.find("\r\n") + 2) + 2;  // row 3 starts here
        const size_t morale = rows.find(';', third) + 1;  // column A's morale of row 3
        WriteData("crt.csv", rows.substr(0, morale) + bad + rows.substr(rows.find(';', morale)));
        std::string message;
        try {
            CGXCRT crt("crt.csv");
        } catch (const CFatalError& e) {
            // If nothing is thrown the message stays empty and the search below fails, so a bad
            // value that is accepted also fails the test.
            message = e.what();
        }
        EXPECT_NE(message.find("crt.csv line 3"), std::string::npos) << bad << ": " << message;
    }
}

TEST(CombatIndex, ColumnLetters)
{
    // Just one letter from A to E, in either case, gives a column; longer, empty and null texts
    // give -1.
    EXPECT_EQ(CRTIndex::GetColumnType("A"), 0);
    EXPECT_EQ(CRTIndex::GetColumnType("e"), 4);
    EXPECT_EQ(CRTIndex::GetColumnType("c"), 2);
    EXPECT_EQ(CRTIndex::GetColumnType("NA"), -1);
    EXPECT_EQ(CRTIndex::GetColumnType(""), -1);
    EXPECT_EQ(CRTIndex::GetColumnType("F"), -1);
    EXPECT_EQ(CRTIndex::GetColumnType("AB"), -1);
    EXPECT_EQ(CRTIndex::GetColumnType(nullptr), -1);
}

TEST_F(TableTest, IndexTableSkipsHeaderAndLabels)
{
    WriteData("idx.csv",
              "own/enemy;0;1;2;3;4;5;6\r\n"
              "Era 0;A;b;C;d;E;NA;\r\n"
              "Era 1;E;D;C;B;A;a;a\r\n"
              "Era 2;A;A;A;A;A;A;A;extra;fields\r\n"
              "Era 3;B;B;B;B;B;B;B\r\n"
              "Era 4;C;C\r\n"
              "Era 5;D;D;D;D;D;D;D\r\n");
    tabletest::LogCapture log;
    CRTIndex idx("idx.csv");
    EXPECT_TRUE(log.Has({"idx.csv", "line 6"})) << log.All();
    EXPECT_EQ(idx.Get(0, 0), 0);
    EXPECT_EQ(idx.Get(0, 1), 1) << "lower case";
    EXPECT_EQ(idx.Get(0, 5), -1) << "NA";
    EXPECT_EQ(idx.Get(0, 6), -1) << "empty";
    EXPECT_EQ(idx.Get(1, 0), 4);
    EXPECT_EQ(idx.Get(1, 6), 0);
    EXPECT_EQ(idx.Get(3, 3), 1) << "extra fields of a row do not shift the next rows";
    EXPECT_EQ(idx.Get(4, 1), 2);
    EXPECT_EQ(idx.Get(4, 2), -1) << "a short row leaves its other cells at -1";
    EXPECT_EQ(idx.Get(5, 6), 3);
    EXPECT_EQ(idx.Get(6, 0), -1) << "a short file leaves its remaining entries at -1";
}

TEST(CombatDataBase, KillBeforeInitDoesNothing)
{
    // Called twice so that the second call meets the null pointer the first one left.
    KillDataBase();
    EXPECT_EQ(database, nullptr);
    KillDataBase();
}

} // namespace
