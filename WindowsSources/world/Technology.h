// Technology: the four tables of levels (land, naval, infrastructure, trade)
// read once per run from "DB/land.csv", "DB/naval.csv", "DB/infra.csv" and
// "DB/trade.csv", the boost timer, and one technology line of a country: its
// current level and the money invested toward the next one.
#pragma once

#include <cstdint>

#include "session/Date.h"

class CGXParser;
class CLScript;
class CGXCountry;
class CGXLandTechnologyTableEntry;
class CGXNavalTechnologyTableEntry;
class CGXInfraTechnologyTableEntry;
class CGXTradeTechnologyTableEntry;

// One level of a table. The row's index in its table is the level.
class CGXTechnologyTableEntry {
public:
    virtual ~CGXTechnologyTableEntry() = default;
    virtual const CGXLandTechnologyTableEntry* GetLand() const { return nullptr; }
    virtual const CGXNavalTechnologyTableEntry* GetNaval() const { return nullptr; }
    virtual const CGXTradeTechnologyTableEntry* GetTrade() const { return nullptr; }
    virtual const CGXInfraTechnologyTableEntry* GetInfra() const { return nullptr; }
    virtual const char* GetTag() const { return "NONE"; }

    // The base research cost of a row of year y after a row of year p:
    // a per-year price growing with y, times the years between them.
    static int32_t RowCost(int32_t y, int32_t p) { return (275 + 137 * (y - 1400) / 300) * (y - p); }

    int32_t cost = 0;
    int32_t year = 0;
};

class CGXLandTechnologyTableEntry : public CGXTechnologyTableEntry {
public:
    const CGXLandTechnologyTableEntry* GetLand() const override { return this; }
    const char* GetTag() const override { return "LTLEVEL"; }
    // Reads the next row of "DB/land.csv" (columns: level, year, six fire
    // and shock values in hundredths, attrition, morale, sprite level, era).
    void ReadDB(class CExcelParse& table);
    float infantryFire = 0, cavalryFire = 0, artilleryFire = 0;
    float infantryShock = 0, cavalryShock = 0, artilleryShock = 0;
    float attrition = 0, morale = 0;
    int32_t spriteLevel = 0, era = 0;
};

class CGXNavalTechnologyTableEntry : public CGXTechnologyTableEntry {
public:
    const CGXNavalTechnologyTableEntry* GetNaval() const override { return this; }
    const char* GetTag() const override { return "NTLEVEL"; }
    // Columns: level, year, warship fire, warship shock, galley fire, galley
    // shock (hundredths), attrition, morale, spare, no-wind value v (stored
    // as 1 - v / 12), sprite level, era.
    void ReadDB(class CExcelParse& table);
    float spare = 0, noWind = 0;
    float warshipFire = 0, galleyFire = 0, warshipShock = 0, galleyShock = 0;
    float attrition = 0, morale = 0;
    int32_t spriteLevel = 0, era = 0;
};

class CGXInfraTechnologyTableEntry : public CGXTechnologyTableEntry {
public:
    const CGXInfraTechnologyTableEntry* GetInfra() const override { return this; }
    const char* GetTag() const override { return "INFLEVEL"; }
    // Columns: level, year, production efficiency in hundredths.
    void ReadDB(class CExcelParse& table);
    float efficiency = 0;
};

class CGXTradeTechnologyTableEntry : public CGXTechnologyTableEntry {
public:
    const CGXTradeTechnologyTableEntry* GetTrade() const override { return this; }
    const char* GetTag() const override { return "TRADELEVEL"; }
    // Columns: level, year, trade efficiency in hundredths.
    void ReadDB(class CExcelParse& table);
    float efficiency = 0;
};

// The rows of one field, owned.
class CGXTechnologyTable {
public:
    static constexpr int kCapacity = 256;
    CGXTechnologyTable() = default;
    ~CGXTechnologyTable();
    CGXTechnologyTable(const CGXTechnologyTable&) = delete;
    CGXTechnologyTable& operator=(const CGXTechnologyTable&) = delete;

    // Appends the row (owned from now on); a full table deletes it: false.
    bool Append(CGXTechnologyTableEntry* row);
    // The row of a level; a level outside the rows reads row 0, and an empty
    // table answers null.
    const CGXTechnologyTableEntry* GetRow(int level) const;
    // GetRow's row as each kind of row (null where it is of another kind),
    // asked of the row once, when it was appended: combat reads a country's
    // land row for every unit and phase.
    struct Kinds {
        const CGXLandTechnologyTableEntry* land = nullptr;
        const CGXNavalTechnologyTableEntry* naval = nullptr;
        const CGXInfraTechnologyTableEntry* infra = nullptr;
        const CGXTradeTechnologyTableEntry* trade = nullptr;
    };
    // Inline: combat asks it for every unit and phase. A table without rows
    // reads its first kinds, which are empty until a row is appended.
    const Kinds& GetRowKinds(int level) const { return m_kinds[level >= 0 && level < m_nCount ? level : 0]; }
    int GetSize() const { return m_nCount; }
    void DeleteAll();

private:
    CGXTechnologyTableEntry* m_pRows[kCapacity] = {};
    Kinds m_kinds[kCapacity] = {};
    int m_nCount = 0;
};

// A row of a table for reading its fields: an empty or foreign row reads as
// all zeros.
// (LandRow, asked for every unit and phase of a battle, is inline in
// world/TechnologySet.h.)
const CGXLandTechnologyTableEntry& EmptyLandRow();
const CGXNavalTechnologyTableEntry& NavalRow(int level);
const CGXInfraTechnologyTableEntry& InfraRow(int level);
const CGXTradeTechnologyTableEntry& TradeRow(int level);

// The date from which a field may be boosted again.
class CBoostable {
public:
    virtual ~CBoostable() = default;
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    virtual bool CanBoost() const;
    void SetBoostedNow();
    CDate nextBoost;
};

class CGXTechnology : public CBoostable {
public:
    explicit CGXTechnology(CGXTechnologyTable* table = nullptr) : table(table) {}

    CLScript* GetScript() const override;
    virtual bool CanResearch() const;
    virtual void IncreaseLevel() { ++level; }
    virtual const char* GetName(int n) const;
    virtual const char* GetName() const { return GetName(level); }
    virtual const char* GetNextName() const;
    virtual const char* GetInfoText() const;
    virtual int GetCost() const;
    // Adds the money; true when it bought the next level (at most one).
    virtual bool AddInvestment(float amount);
    virtual void SetLevel(int n);
    int GetCurrentInvestment() const { return static_cast<int>(investment); }
    int GetCurrentLevel() const { return level; }
    int GetMaxLevel() const;
    // The record after its opening brace; 0 at its closing brace, -1 at the
    // end of the file (which ends it too).
    virtual int ParseFields(CGXParser& parser);

    int32_t level = 0;
    float investment = 0.0f;
    CGXTechnologyTable* table;
    CGXCountry* country = nullptr;
};
