// The combat result tables, loaded once at start-up from "DB/Combat/".
//
// CGXCRT turns a modified die result (row 0 to 15) and a column (A to E,
// 0 to 4) into a loss value and a morale value. CRTIndex gives the column a
// side fights on from its own technology era (row) and the enemy's
// (column); -1 means the side deals no losses in that phase.
#pragma once

#include <cstdint>

class CGXCRT {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 16;

    // Loads "CRT.csv"-formatted data: 16 rows of loss A; morale A; ...
    // loss E; morale E. Losses are percentages (stored divided by 100).
    explicit CGXCRT(const char* path);

    float GetLoss(int column, int row) const { return m_values[column][0][row]; }
    float GetMorale(int column, int row) const { return m_values[column][1][row]; }

    // The largest loss (in percent) or morale value a table may hold; a
    // value beyond it, below 0 or not a number is a fatal error naming the
    // file and line.
    static constexpr float kMostValue = 1000.0f;

    // Column by column: 16 loss values, then 16 morale values.
    float m_values[kColumns][2][kRows] = {};
    // Whether the file was there with all 160 values.
    bool m_complete = false;
};

class CRTIndex {
public:
    static constexpr int kEras = 7;

    // Loads one column-index table: a header row, then 7 rows of a label and
    // 7 column letters.
    explicit CRTIndex(const char* path);

    // "A" 0 ... "E" 4, ignoring case; anything else ("NA", empty) -1.
    static int GetColumnType(const char* letter);

    // The column for a side of era `own` facing a side of era `enemy`.
    int Get(int own, int enemy) const { return m_index[own][enemy]; }

    int32_t m_index[kEras][kEras];
};

// The eight tables in their fixed order.
enum CombatTableSlot {
    COMBAT_CRT = 0,
    COMBAT_LAND_FIRE = 1,
    COMBAT_LAND_SHOCK = 2,
    COMBAT_NAVAL_FIRE = 3,
    COMBAT_NAVAL_SHOCK = 4,
    COMBAT_ASSAULT_FIRE = 5,
    COMBAT_ASSAULT_SHOCK = 6,
    COMBAT_ASSAULT_DEFENDER = 7,
    COMBAT_TABLE_COUNT = 8
};

class CDataBase {
public:
    // The file of each slot.
    static const char* const kFiles[COMBAT_TABLE_COUNT];

    CDataBase() = default;
    ~CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    CGXCRT* GetCRT() const { return m_pCRT; }
    // The column-index table of slot 1 to 7; null for any other slot.
    CRTIndex* GetIndex(int slot) const
    {
        return slot >= COMBAT_LAND_FIRE && slot < COMBAT_TABLE_COUNT ? m_pIndex[slot - 1] : nullptr;
    }

    CGXCRT* m_pCRT = nullptr;
    CRTIndex* m_pIndex[COMBAT_TABLE_COUNT - 1] = {};
};

// The one instance while the program runs; null before InitDataBase and
// after KillDataBase.
extern CDataBase* database;

// Creates `database` and loads the eight tables in slot order; a result
// table that is missing or short is a fatal error.
void InitDataBase();
// Frees the tables and `database`; does nothing when there is none.
void KillDataBase();
