/*
 * Loads the four technology tables and runs research on them. CGXTechGroups::Init fills the static
 * tables, each ending in a closing row that research never reaches. A CGXTechnology points at one
 * table and keeps a level, an investment and a boost date; its price is the table's cost scaled by
 * the owning country, so SetCountry must come before GetCost can give the full price. GetScript
 * and ParseFields write this state and read it back, which needs the tables to be loaded first.
 */
#include "world/Technology.h"

#include <cstdio>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/TableRows.h"
#include "world/TechnologySet.h"

using worldtables::ReadFloat;
using worldtables::ReadInt;

CGXTechnologyTable CGXTechnologyBase::_LandTable;
CGXTechnologyTable CGXTechnologyBase::_NavalTable;
CGXTechnologyTable CGXTechnologyBase::_InfraTable;
CGXTechnologyTable CGXTechnologyBase::_TradeTable;
int32_t CGXTechGroups::_nGroupCount[GXTECH_GROUPS] = {};

namespace {

// The year of the row read last in each table; the first row counts from
// 1418.
constexpr int32_t kYearBeforeFirstRow = 1418;
// Shared between the ReadDB of one row class, which moves it on row by row, and ReadTable, which
// sets it back so that a second load counts from the same year again.
int32_t last_land = kYearBeforeFirstRow;
int32_t last_naval = kYearBeforeFirstRow;
int32_t last_infra = kYearBeforeFirstRow;
int32_t last_trade = kYearBeforeFirstRow;

// Level (ignored) and year, and the row's cost from the table's last year.
void ReadLevelAndYear(CExcelParse& table, CGXTechnologyTableEntry& row, int32_t& last)
{
    (void)ReadInt(table, "level");
    row.year = ReadInt(table, "year");
    // RowCost needs the year of the row before, so last moves on only after this call.
    row.cost = CGXTechnologyTableEntry::RowCost(row.year, last);
    last = row.year;
}

float Hundredths(CExcelParse& table, const char* what)
{
    // The tables hold whole hundredths: a cell of 150 becomes 1.5.
    return static_cast<float>(ReadInt(table, what)) / 100.0f;
}

// The row read where a table has none: made before the game starts, so that
// the lookups (asked many times a game day) test no first-use guard.
template <class Row>
const Row kEmptyRow{};

// Returns the row in its own class, or the shared empty row where the table holds none of that
// kind, so the lookups below can hand out a reference without a null test.
template <class Row>
const Row& RowOf(const CGXTechnologyTable& table, int level, const Row* CGXTechnologyTable::Kinds::*kind)
{
    const Row* typed = table.GetRowKinds(level).*kind;
    return typed ? *typed : kEmptyRow<Row>;
}

}  // namespace

void CGXLandTechnologyTableEntry::ReadDB(CExcelParse& table)
{
    ReadLevelAndYear(table, *this, last_land);
    // Each read takes the next field of the row, so these lines must keep the column order of the
    // table.
    infantryFire = Hundredths(table, "infantry fire");
    cavalryFire = Hundredths(table, "cavalry fire");
    artilleryFire = Hundredths(table, "artillery fire");
    infantryShock = Hundredths(table, "infantry shock");
    cavalryShock = Hundredths(table, "cavalry shock");
    artilleryShock = Hundredths(table, "artillery shock");
    attrition = ReadFloat(table, "attrition");
    morale = ReadFloat(table, "morale");
    spriteLevel = ReadInt(table, "sprite level");
    era = ReadInt(table, "era");
    // ReadInt demands a ';' after the era, so the reader still stands in this row and must be
    // moved past it before the next one is read.
    table.skip_rows(1);
}

void CGXNavalTechnologyTableEntry::ReadDB(CExcelParse& table)
{
    ReadLevelAndYear(table, *this, last_naval);
    warshipFire = Hundredths(table, "warship fire");
    warshipShock = Hundredths(table, "warship shock");
    galleyFire = Hundredths(table, "galley fire");
    galleyShock = Hundredths(table, "galley shock");
    attrition = ReadFloat(table, "attrition");
    morale = ReadFloat(table, "morale");
    spare = ReadFloat(table, "spare value");
    // Turns twelfths lost into the share that remains: a value of 3 gives 1 - 3 / 12 = 0.75, and 0
    // gives 1.
    noWind = 1.0f - ReadFloat(table, "no-wind value") / 12.0f;
    spriteLevel = ReadInt(table, "sprite level");
    era = ReadInt(table, "era");
    table.skip_rows(1);
}

void CGXInfraTechnologyTableEntry::ReadDB(CExcelParse& table)
{
    ReadLevelAndYear(table, *this, last_infra);
    efficiency = Hundredths(table, "efficiency");
    table.skip_rows(1);
}

void CGXTradeTechnologyTableEntry::ReadDB(CExcelParse& table)
{
    ReadLevelAndYear(table, *this, last_trade);
    efficiency = Hundredths(table, "efficiency");
    table.skip_rows(1);
}

// ------------------------------------------------------------- the tables

CGXTechnologyTable::~CGXTechnologyTable() { DeleteAll(); }

// Takes ownership of the row in both cases. A full table deletes it, so the caller must not touch
// the row after false.
bool CGXTechnologyTable::Append(CGXTechnologyTableEntry* row)
{
    if (m_nCount >= kCapacity) {
        delete row;
        return false;
    }
    // Stores the typed pointers at the same index as the row. RowOf reads only these, so both
    // arrays must change together.
    m_kinds[m_nCount] = row ? Kinds{row->GetLand(), row->GetNaval(), row->GetInfra(), row->GetTrade()} : Kinds{};
    m_pRows[m_nCount++] = row;
    return true;
}

const CGXTechnologyTableEntry* CGXTechnologyTable::GetRow(int level) const
{
    if (m_nCount == 0)
        return nullptr;
    // A level out of range falls back to row 0, not to the last row, so a caller who wants the
    // last row has to clamp first.
    if (level < 0 || level >= m_nCount)
        level = 0;
    return m_pRows[level];
}


void CGXTechnologyTable::DeleteAll()
{
    for (int i = 0; i < m_nCount; ++i) {
        delete m_pRows[i];
        m_pRows[i] = nullptr;
        // These pointers refer to the row just deleted and would dangle if kept.
        m_kinds[i] = Kinds{};
    }
    m_nCount = 0;
}

const CGXLandTechnologyTableEntry& EmptyLandRow() { return kEmptyRow<CGXLandTechnologyTableEntry>; }
const CGXNavalTechnologyTableEntry& NavalRow(int level)
{
    return RowOf(CGXTechnologyBase::_NavalTable, level, &CGXTechnologyTable::Kinds::naval);
}
const CGXInfraTechnologyTableEntry& InfraRow(int level)
{
    return RowOf(CGXTechnologyBase::_InfraTable, level, &CGXTechnologyTable::Kinds::infra);
}
const CGXTradeTechnologyTableEntry& TradeRow(int level)
{
    return RowOf(CGXTechnologyBase::_TradeTable, level, &CGXTechnologyTable::Kinds::trade);
}

namespace {

// Reads rows of one class into its table, then the closing row: a copy of
// the last real row with the cost 99999999, so a level set to the closing
// index from a saved game reads sensible values.
template <class Row>
void ReadTable(const char* file, CGXTechnologyTable& table, int rows, int32_t& last)
{
    table.DeleteAll();
    last = kYearBeforeFirstRow;
    CExcelParse reader(file);  // mod folder first
    if (!reader.IsOpen())
        _AssertRelease("%s: the technology table is missing", file);
    reader.skip_rows(1);
    Row* previous = nullptr;
    for (int i = 0; i < rows; ++i) {
        auto* row = new Row;
        if (!table.Append(row))
            continue;
        // Filling the row after Append is fine: the table holds pointers to this object, so it
        // sees the values read now.
        row->ReadDB(reader);
        previous = row;
    }
    auto* closing = previous ? new Row(*previous) : new Row;
    closing->cost = CGXTechGroups::kClosingCost;
    table.Append(closing);
}

}  // namespace

// ------------------------------------------------------------- boosting

CLScript* CBoostable::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_DATE, nextBoost.GetScript()));
    return list;
}

bool CBoostable::CanBoost() const { return Today() >= nextBoost; }

// Allows one boost a year, the anniversary included: after a boost on 5 March 1500, CanBoost is
// true again from 5 March 1501.
void CBoostable::SetBoostedNow()
{
    nextBoost = Today();
    nextBoost.AddYears(1);
}

// ------------------------------------------------------------- one field

int CGXTechnology::GetMaxLevel() const { return table ? table->GetSize() - 1 : 0; }

// GetMaxLevel is the index of the closing row, so research ends one below it: 60 real rows make a
// size of 61 and a maximum of 60, and the last step leads from 58 to 59.
bool CGXTechnology::CanResearch() const { return level < GetMaxLevel() - 1; }

// Unlike research, this may set the closing index itself. The lower clamp comes last because an
// empty table has a maximum of -1, which must end as level 0.
void CGXTechnology::SetLevel(int n)
{
    level = n;
    if (level >= GetMaxLevel())
        level = GetMaxLevel();
    if (level < 0)
        level = 0;
}

const char* CGXTechnology::GetName(int n) const
{
    if (n > GetMaxLevel() - 1)
        n = GetMaxLevel() - 1;
    const CGXTechnologyTableEntry* row = table ? table->GetRow(n) : nullptr;
    char key[64];
    snprintf(key, sizeof key, "%s_%d", row ? row->GetTag() : "NONE", n);
    return TextStrings.GetString(key);
}

const char* CGXTechnology::GetNextName() const { return CanResearch() ? GetName(level + 1) : "---"; }

const char* CGXTechnology::GetInfoText() const
{
    const CGXTechnologyTableEntry* row = table ? table->GetRow(level) : nullptr;
    char key[64];
    snprintf(key, sizeof key, "%s_IMPSTRING_%d", row ? row->GetTag() : "NONE", level);
    return TextStrings.GetString(key);
}

int CGXTechnology::GetCost() const
{
    // The row of the current level holds the price of the step to the next one.
    const CGXTechnologyTableEntry* row = table ? table->GetRow(level) : nullptr;
    float k = row ? static_cast<float>(row->cost) : 0.0f;
    if (!country)
        return static_cast<int>(k);
    k = k * (1.0f + country->GetInflation());
    // Raised before the factors multiply it, since a cost of 0 would stay 0 whatever follows.
    if (k < 1.0f)
        k = 1.0f;
    k = k * CGXTechGroups::GetCostFactor(country->GetTechGroup());
    k = k * country->GetSizeModifier();
    k = k * country->m_pPolicy->GetTechCostModifier();
    if (CGXReligion::GetDefender(country->GetReligion()) == country->GetCountryID())
        k = k * 1.15f;
    // The surcharge for being ahead of time goes by the year of the row one under the current
    // level, so level 0 has none. A lead of up to 10 years is free; with the row at 1530 and the
    // game in 1500, k grows by 30 / 10 + 0.5 = 3.5 times itself, to 4.5 k.
    const CGXTechnologyTableEntry* below = level > 0 && table ? table->GetRow(level - 1) : nullptr;
    if (below) {
        const int32_t year = below->year;
        const int32_t gameYear = Today().year;
        if (year > gameYear + 10)
            k = k + k * (static_cast<float>(year - gameYear) / 10.0f + 0.5f);
    }
    return static_cast<int>(k);
}

// Returns true only when a level was gained, at most one per call. The surplus stays: 150 invested
// plus 80 at a cost of 200 leaves 30.
bool CGXTechnology::AddInvestment(float amount)
{
    if (!CanResearch())
        return false;
    investment = investment + amount;
    if (investment < 0.0f)
        investment = 0.0f;
    if (investment >= static_cast<float>(GetCost())) {
        // Must come before IncreaseLevel, because GetCost depends on the level and would then take
        // off the price of the following step.
        investment = investment - static_cast<float>(GetCost());
        IncreaseLevel();
        return true;
    }
    return false;
}

CLScript* CGXTechnology::GetScript() const
{
    // The cast holds because CBoostable::GetScript builds a CLSList; it must change along with
    // that method.
    auto* list = static_cast<CLSList*>(CBoostable::GetScript());
    list->Append(new CLSymbol(TOK_LEVEL, new CLInteger(level)));
    list->Append(new CLSymbol(TOK_VALUE, new CLFloat(investment)));
    return list;
}

int CGXTechnology::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_DATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left curly");
            if (nextBoost.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_VALUE:
            investment = qln_atof(value.text);
            break;
        case TOK_LEVEL:
            // A level that is not a number is passed over and the old one stays. SetLevel clamps
            // to the table, so with an empty table a land, naval, infra or trade level would be
            // read as 0.
            if (value.type == TOK_NUMBER)
                SetLevel(ScriptTextToInt(value.text));
            break;
        default:
            parser.ParseError("Technology : Unexpected field");
        }
    }
    return r;
}

// ------------------------------------------------------------- the set

CGXTechnologyBase::CGXTechnologyBase()
    : land(&_LandTable), naval(&_NavalTable), infra(&_InfraTable), trade(&_TradeTable)
{
}

// Each field prices itself through its own country pointer, so all five must change along with the
// set's.
void CGXTechnologyBase::SetCountry(CGXCountry* owner)
{
    country = owner;
    land.country = naval.country = infra.country = trade.country = stability.country = owner;
}

bool CGXTechnologyBase::MayGeneralsExplore() const { return land.level >= 31 || CGXCheats::_isFantasy; }
bool CGXTechnologyBase::MayAdmiralsExplore() const { return naval.level >= 27 || CGXCheats::_isFantasy; }

namespace {

struct GroupRow {
    CGXTokenType keyword;
    float cost;
    float nmr;
    float cap;
};
// The position is the group number, which GetKeyword's names and _nGroupCount share, so the order
// must match there. In each row cost and nmr add up to 2 and cap is 100 / nmr, as in 1.2, 0.8 and
// 100 / 0.8 = 125.
constexpr GroupRow kGroups[GXTECH_GROUPS] = {
    {TOK_LATIN, 1.0f, 1.0f, 100.0f},        {TOK_ORTHODOX, 1.1f, 0.9f, 111.11111f},
    {TOK_MUSLIM, 1.2f, 0.8f, 125.0f},       {TOK_CHINA, 1.4f, 0.6f, 166.66666f},
    {TOK_EXOTIC, 1.9f, 0.1f, 1000.0f},
};
// Stands in for a group number outside the table, at nearly twice the base cost. Its keyword is
// latin, so a set with such a number is written as latin and read back as group 0.
constexpr GroupRow kOtherGroup = {TOK_LATIN, 1.99f, 0.01f, 10000.0f};

const GroupRow& Group(int g) { return g >= 0 && g < GXTECH_GROUPS ? kGroups[g] : kOtherGroup; }

}  // namespace

CLScript* CGXTechnologyBase::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_LAND, land.GetScript()));
    list->Append(new CLSymbol(TOK_NAVAL, naval.GetScript()));
    list->Append(new CLSymbol(TOK_STABILITY, stability.GetScript()));
    list->Append(new CLSymbol(TOK_TRADE, trade.GetScript()));
    list->Append(new CLSymbol(TOK_INFRA, infra.GetScript()));
    list->Append(new CLSymbol(TOK_GROUP, new CLIdentifier(Group(group).keyword)));
    return list;
}

int CGXTechnologyBase::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        CGXTechnology* field = nullptr;
        switch (parser.GetLhs().type) {
        case TOK_LAND:
            field = &land;
            break;
        case TOK_NAVAL:
            field = &naval;
            break;
        case TOK_STABILITY:
            field = &stability;
            break;
        case TOK_TRADE:
            field = &trade;
            break;
        case TOK_INFRA:
            field = &infra;
            break;
        case TOK_GROUP: {
            int g = -1;
            for (int i = 0; i < GXTECH_GROUPS; ++i)
                if (kGroups[i].keyword == value.type)
                    g = i;
            if (g < 0)
                parser.ParseError("Illegal tech group");
            group = g;
            // The group is a plain keyword, not a block, so it must skip the brace check and the
            // field parsing below.
            continue;
        }
        default:
            parser.ParseError("TechBase : Unexpected field");
        }
        if (value.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        if (field->ParseFields(parser) == -1)
            return -1;
    }
    return r;
}

// ------------------------------------------------------------- the groups

float CGXTechGroups::GetCostFactor(int g) { return Group(g).cost; }
float CGXTechGroups::GetNMR(int g) { return Group(g).nmr; }
float CGXTechGroups::GetDelayCap(int g) { return Group(g).cap; }

const char* CGXTechGroups::GetKeyword(int g)
{
    static const char* const kNames[GXTECH_GROUPS] = {"latin", "orthodox", "muslim", "china", "exotic"};
    return g >= 0 && g < GXTECH_GROUPS ? kNames[g] : "latin";
}

// Deletes and rebuilds all rows, so a row reference taken before this call must not be used after
// it. The group counts stay 0 until CalcCounts runs.
void CGXTechGroups::Init()
{
    ReadTable<CGXLandTechnologyTableEntry>("DB/land.csv", _LandTable, kLandRows, last_land);
    ReadTable<CGXNavalTechnologyTableEntry>("DB/naval.csv", _NavalTable, kNavalRows, last_naval);
    ReadTable<CGXInfraTechnologyTableEntry>("DB/infra.csv", _InfraTable, kInfraRows, last_infra);
    ReadTable<CGXTradeTechnologyTableEntry>("DB/trade.csv", _TradeTable, kTradeRows, last_trade);
    for (int32_t& n : _nGroupCount)
        n = 0;
}

// Counts from scratch, so a repeated call does not add up. The result is a snapshot that does not
// follow a later change of group, and countries with a group outside the table are left out.
void CGXTechGroups::CalcCounts()
{
    for (int32_t& n : _nGroupCount)
        n = 0;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        int g = c->GetTechGroup();
        if (g >= 0 && g < GXTECH_GROUPS)
            ++_nGroupCount[g];
    }
}
