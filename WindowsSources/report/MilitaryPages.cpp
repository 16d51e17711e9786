// The military chapter (leaders, army and navy sizes, armies, fleets,
// recruits, losses) and the establishments chapter (size, cities, colonies,
// buildings, the comparison of every country).
#include <cmath>
#include <cstdio>

#include "foundation/NewText.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "report/ReportPages.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {
// Page and column titles are looked up in the constructors, the yes and no cells at each Show.
const char* L(const char* key) { return TextStrings.GetString(key); }
// Null while no country is set; the Show methods that use it then add no rows and go straight to
// the base Show.
CGXCountry* Country() { return CGXEndOfYearReport::_pCountry; }
CProvince* ProvinceOf(int id)
{
    // The map's province array and the slot number are both checked before GetProvince is called.
    // A failed check gives null, which the three name helpers turn into an empty cell.
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}
const char* ProvinceName(int id)
{
    CProvince* p = ProvinceOf(id);
    return p && p->GetName() ? p->GetName() : "";
}
const char* AreaName(int id)
{
    CProvince* p = ProvinceOf(id);
    return p ? CGXAreaDB::GetAreaName(p->area) : "";
}
const char* RegionName(int id)
{
    CProvince* p = ProvinceOf(id);
    return p ? CGXAreaDB::GetRegionName(p->region) : "";
}
// Every owned province, in id order.
template <class Each>
void OwnedProvinces(CGXCountry* c, Each each)
{
    // A null country has to stop here, because the owner test below would otherwise match every
    // province whose owner is null.
    if (!c || !CGameMapProvince::Province)
        return;
    // Ids 1 to 2019 are walked and slot 0 is passed over. Ownership is asked of each province, not
    // taken from the country's own list.
    for (int id = 1; id <= 2019; ++id)
        if (CProvince* p = CProvince::GetProvince(id); p && p->owner == c)
            each(*p);
}
}  // namespace

int RoundedUp(float strength) { return static_cast<int>(std::ceil(strength)); }

// ---- Leaders -----------------------------------------------------------------------------

CGXEYRLeadersTable::CGXEYRLeadersTable() : CGXTable(L("EYRLEADERS"), 300)
{
    // The same number selects this class in MakeReportPage and stands for the page in the whole
    // book, so the two must change together. The other pages here follow the same rule.
    pageNumber = 22;
    // Cells join a row by position, so these nine columns and the nine Add calls in Show have to
    // keep one order.
    AddColumn(L("EYRLNAME"), 120);
    AddColumn(L("EYRLTYPE"), 40);
    AddColumn(L("EYRLRANK"), 0);
    AddColumn(L("EYRLCOMMISION"), 130);
    AddColumn(L("EYRLACTIVE"), 0);
    AddColumn(EYRSYMBOL_MANUEVER, 32, L("_EYRSYMBOL_MANUEVER_ROLLOVER_"));
    AddColumn(EYRSYMBOL_FIRE, 32, L("_EYRSYMBOL_FIRE_ROLLOVER_"));
    AddColumn(EYRSYMBOL_SHOCK, 32, L("_EYRSYMBOL_SHOCK_ROLLOVER_"));
    AddColumn(EYRSYMBOL_SIEGE, 32, L("_EYRSYMBOL_SIEGE_ROLLOVER_"));
}

int CGXEYRLeadersTable::RankSymbol(int rank, int category)
{
    // The category matters only for rank 0: 24 for a monarch, 25 for anyone else. Ranks 1 to 3
    // give 26 to 28, and any other rank, a negative one included, gives 30.
    switch (rank) {
    case 0:
        return category == GXLEADER_MONARCH ? 24 : 25;
    case 1:
        return 26;
    case 2:
        return 27;
    case 3:
        return 28;
    default:
        return 30;
    }
}

void CGXEYRLeadersTable::Show()
{
    // Leaders are reached through the country's units, so one who is attached to no unit in that
    // list gets no row, and a unit with several leaders gives one row for each.
    if (CGXCountry* c = Country())
        for (CGXUnit* u : c->m_units)
            for (CGXLeader* l : u->GetLeaders()) {
                CGXTableEntry* row = NewRow();
                row->Add(new CGXStringColumn(l->GetLeaderName()));
                // A privateer counts with the explorers.
                const int category = l->leaderType == GXLEADER_PRIVATEER ? GXLEADER_EXPLORER : l->leaderType;
                // The symbol is found by offset, so the leader categories must be numbered in the
                // same order as the symbols that begin at EYRSYMBOL_GENERAL.
                row->Add(new CGXSymbolColumn(EYRSYMBOL_GENERAL + category));
                // Takes the leader's own type, not the adjusted category; only the monarch test
                // depends on it.
                row->Add(new CGXSymbolColumn(RankSymbol(l->rank, l->leaderType)));
                row->Add(new CGXStringColumn(u->GetName()));
                row->Add(new CGXIntegerColumn(l->startDate.year));
                row->Add(new CGXIntegerColumn(l->movement));
                row->Add(new CGXIntegerColumn(l->GetFire()));
                row->Add(new CGXIntegerColumn(l->GetShock()));
                row->Add(new CGXIntegerColumn(l->GetSiege()));
            }
    // Runs after the rows are in, and also when there is no country. The other tables here keep
    // this order.
    CGXTable::Show();
}

// ---- Sizes ---------------------------------------------------------------------------------

CGXEYRArmyComparisonGraph::CGXEYRArmyComparisonGraph() : CGXMajorCountryGraph(L("EYRARMYSIZE")) { pageNumber = 23; }
float CGXEYRArmyComparisonGraph::GetData(CGXCountry* c)
{
    // Each piece of artillery weighs as much as 1000 men: 15,000 infantry, 5,000 cavalry and 20
    // artillery make 40,000. The sum is then limited by AddEntry like any other value.
    return 1000.0f * static_cast<float>(c->GetTotalArtillery()) + static_cast<float>(c->GetTotalCavalry()) +
           static_cast<float>(c->GetTotalInfantry());
}

CGXEYRNavyComparisonGraph::CGXEYRNavyComparisonGraph() : CGXMajorCountryGraph(L("NAVYSIZE")) { pageNumber = 24; }
float CGXEYRNavyComparisonGraph::GetData(CGXCountry* c)
{
    // Every ship counts as one whatever its kind: 10 warships, 4 galleys and 6 transports give 20.
    return static_cast<float>(c->GetTotalWarships() + c->GetTotalGalleys() + c->GetTotalTransports());
}

// ---- Armies and fleets ----------------------------------------------------------------------

namespace {

// The armies' and the fleets' tables differ only in their keys and their
// three kinds of troops: a name, where the unit stands, and its troops.
struct UnitTableKeys {
    const char* name;
    const char* province;
    const char* area;
    const char* region;
    // The three arrays are read with one index: entry k of each describes the same kind of troops,
    // and troops[k] in AddUnitRow fills that column.
    EYRSymbol symbols[3];
    int widths[3];
    const char* rollovers[3];
};

void AddUnitColumns(CGXTable& table, const UnitTableKeys& keys)
{
    table.AddColumn(L(keys.name), 160);
    table.AddColumn(L(keys.province), 100);
    table.AddColumn(L(keys.area), 100);
    table.AddColumn(L(keys.region), 100);
    for (int k = 0; k < 3; ++k)
        table.AddColumn(keys.symbols[k], keys.widths[k], L(keys.rollovers[k]));
}

// The parameter is an array of exactly three, so a call can pass a braced list and a fourth value
// would not compile. The list lives until the call returns, long enough because the cells are made
// from its values here.
void AddUnitRow(CGXTable& table, const CGXUnit& u, const float (&troops)[3])
{
    CGXTableEntry* row = table.NewRow();
    row->Add(new CGXStringColumn(u.GetName()));
    row->Add(new CGXStringColumn(ProvinceName(u.GetLocation())));
    row->Add(new CGXStringColumn(AreaName(u.GetLocation())));
    row->Add(new CGXStringColumn(RegionName(u.GetLocation())));
    for (float t : troops)
        row->Add(new CGXIntegerColumn(RoundedUp(t)));
}

}  // namespace

CGXEYRArmyTable::CGXEYRArmyTable() : CGXTable(L("EYRARMIES"), 300)
{
    pageNumber = 25;
    // The kinds stand as infantry, cavalry, artillery, the order in which Show lists the
    // strengths; swapping them in one place only would put numbers under the wrong symbol.
    AddUnitColumns(*this, {"EYRANAME",
                           "EYRAPROV",
                           "EYRAAREA",
                           "EYRAREGION",
                           {EYRSYMBOL_INFANTRY, EYRSYMBOL_CAVALRY, EYRSYMBOL_ARTILLERY},
                           {64, 64, 32},
                           {"_EYRSYMBOL_INFANTRY_ROLLOVER_", "_EYRSYMBOL_CAVALRY_ROLLOVER_",
                            "_EYRSYMBOL_ARTILLERY_ROLLOVER_"}});
}

void CGXEYRArmyTable::Show()
{
    // A unit has to pass both isLand and the cast: the cast supplies the typed strengths, and a
    // null result must not reach AddUnitRow. Units that fail either test are left out.
    if (CGXCountry* c = Country())
        for (CGXUnit* u : c->m_units)
            if (auto* land = dynamic_cast<CGXLandUnit*>(u); u->isLand() && land)
                AddUnitRow(*this, *u, {land->GetInfantry(), land->GetCavalry(), land->GetArtillery()});
    CGXTable::Show();
}

CGXEYRNavyTable::CGXEYRNavyTable() : CGXTable(L("EYRFLEETS"), 300)
{
    pageNumber = 26;
    AddUnitColumns(*this, {"EYRFNAME",
                           "EYRFPROV",
                           "EYRFAREA",
                           "EYRFREGION",
                           {EYRSYMBOL_WARSHIPS, EYRSYMBOL_GALLEYS, EYRSYMBOL_TRANSPORTS},
                           {64, 64, 64},
                           {"_EYRSYMBOL_WARSHIPS_ROLLOVER_", "_EYRSYMBOL_GALLEYS_ROLLOVER_",
                            "_EYRSYMBOL_TRANSPORTS_ROLLOVER_"}});
}

void CGXEYRNavyTable::Show()
{
    // The mirror of the army table over the same list of units, with isNaval and the naval cast
    // choosing the rows.
    if (CGXCountry* c = Country())
        for (CGXUnit* u : c->m_units)
            if (auto* naval = dynamic_cast<CGXNavalUnit*>(u); u->isNaval() && naval)
                AddUnitRow(*this, *u, {naval->GetWarships(), naval->GetGalleys(), naval->GetTransports()});
    CGXTable::Show();
}

CGXEYRUnderConstructionTable::CGXEYRUnderConstructionTable() : CGXTable(L("EYRRECRUITS"), 300)
{
    pageNumber = 27;
    AddColumn(L("EYRRECLOCATION"), 80);
    AddColumn(L("EYRRECAREA"), 80);
    AddColumn(L("EYRRECREGION"), 80);
    // Six number columns between the three place names and the date, land troops first and ships
    // after; Show fills them in this order.
    for (const char* key : {"EYRRECINF", "EYRRECCAV", "EYRRECART", "EYRRECWARSHIPS", "EYRRECGALLEYS", "EYRRECTRANSPORTS"})
        AddColumn(L(key), 0);
    AddColumn(L("EYRRECREADY"), 80);
}

void CGXEYRUnderConstructionTable::Show()
{
    if (CGXCountry* c = Country())
        for (CGXUnit* u : c->m_unitsUnderDevelopment) {
            // One table holds both kinds of unit, so the cast that does not fit gives null and its
            // three columns show 0. A land unit with only 4000.5 infantry shows 4001 and five
            // zeros.
            auto* land = dynamic_cast<CGXLandUnit*>(u);
            auto* naval = dynamic_cast<CGXNavalUnit*>(u);
            CGXTableEntry* row = NewRow();
            row->Add(new CGXStringColumn(ProvinceName(u->GetLocation())));
            row->Add(new CGXStringColumn(AreaName(u->GetLocation())));
            row->Add(new CGXStringColumn(RegionName(u->GetLocation())));
            row->Add(new CGXIntegerColumn(land ? RoundedUp(land->GetInfantry()) : 0));
            row->Add(new CGXIntegerColumn(land ? RoundedUp(land->GetCavalry()) : 0));
            row->Add(new CGXIntegerColumn(land ? RoundedUp(land->GetArtillery()) : 0));
            row->Add(new CGXIntegerColumn(naval ? RoundedUp(naval->GetWarships()) : 0));
            row->Add(new CGXIntegerColumn(naval ? RoundedUp(naval->GetGalleys()) : 0));
            row->Add(new CGXIntegerColumn(naval ? RoundedUp(naval->GetTransports()) : 0));
            row->Add(new CGXStringColumn(FullMonthAndYear(u->GetDate()).c_str()));
        }
    CGXTable::Show();
}

CGXEYRLossesTable::CGXEYRLossesTable() : CGXTable(L("EYRLOSSES"), 120)
{
    pageNumber = 28;
    AddColumn(L("EYRLOTYPE"), 64);
    AddColumn(L("EYRLOTOTAL"), 100);
    AddColumn(L("EYRLOCOMBAT"), 0);
    AddColumn(L("EYRLOATT"), 0);
    AddColumn(L("EYRLODIS"), 0);
}

void CGXEYRLossesTable::Show()
{
    if (CGXCountry* c = Country()) {
        // Pointers to members let one loop read the same kind of loss from all three records,
        // combat, attrition and disbanding, which share the type CGXLosses.
        static float CGXLosses::* const kKinds[6] = {&CGXLosses::infantry, &CGXLosses::cavalry, &CGXLosses::artillery,
                                                      &CGXLosses::warships, &CGXLosses::galleys, &CGXLosses::transports};
        for (int k = 0; k < 6; ++k) {
            const float combat = c->m_combatLosses.*kKinds[k];
            const float attrition = c->m_attritionLosses.*kKinds[k];
            const float disband = c->m_disbandLosses.*kKinds[k];
            CGXTableEntry* row = NewRow();
            // Relies on the six symbols being numbered one after another in the order of kKinds; a
            // new kind has to go into both at the same place.
            row->Add(new CGXSymbolColumn(EYRSYMBOL_INFANTRY + k));
            // The total is worked out here and not stored: 120 lost in combat, 30 to attrition and
            // 10 disbanded show as 160.
            row->Add(new CGXNumericalColumn(combat + attrition + disband));
            row->Add(new CGXNumericalColumn(combat));
            row->Add(new CGXNumericalColumn(attrition));
            row->Add(new CGXNumericalColumn(disband));
        }
    }
    CGXTable::Show();
}

// ---- Establishments ---------------------------------------------------------------------------

CGXEYRSizeGraph::CGXEYRSizeGraph() : CGXMajorCountryGraph(L("EYRTSIZE")) { pageNumber = 29; }
// Counts provinces only, so a poor one adds as much as a rich one.
float CGXEYRSizeGraph::GetData(CGXCountry* c) { return static_cast<float>(c->m_ownedProvinces.GetSize()); }

namespace {
// Only the exception is spelled out: the cell is blank while the owner also controls the province,
// and reads NO when the controller is anyone else or null.
const char* Control(CGXCountry* c, const CProvince& p) { return p.controller == c ? " " : L("NO"); }
// Cut, not rounded, so a level of 2.7 shows as 2. A province without a city shows 0, which lets
// the colonies table pass a null city for a trading post.
float FortLevel(const CGXCity* city) { return city ? std::trunc(city->fortress.GetLevel()) : 0.0f; }
}  // namespace

CGXEYRProvincesTable::CGXEYRProvincesTable() : CGXTable(L("EYRTSPROVINCES"), 300)
{
    pageNumber = 30;
    AddColumn(L("EYRTSPROVINCE"), 100);
    AddColumn(L("EYRTSAREA"), 80);
    AddColumn(L("EYRTSREGION"), 80);
    AddColumn(L("EYRTSCITY"), 90);
    AddColumn(L("EYRTSPOP"), 0);
    AddColumn(L("EYRTSMP"), 0);
    AddColumn(L("EYRTSFORTLEVEL"), 0);
    AddColumn(L("EYRTSCONTROL"), 0);
}

void CGXEYRProvincesTable::Show()
{
    CGXCountry* c = Country();
    OwnedProvinces(c, [&](CProvince& p) {
        // Colonies are left to the colonies table. The city test also covers the name, population
        // and fort cells below, which read the city.
        if (!p.city || p.city->isColony())
            return;
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(p.GetName()));
        row->Add(new CGXStringColumn(CGXAreaDB::GetAreaName(p.area)));
        row->Add(new CGXStringColumn(CGXAreaDB::GetRegionName(p.region)));
        row->Add(new CGXStringColumn(p.city->GetName()));
        row->Add(new CGXNumericalColumn(p.city->GetPopulation()));
        row->Add(new CGXNumericalColumn(p.GetManPower()));
        row->Add(new CGXFortColumn(FortLevel(p.city)));
        row->Add(new CGXStringColumn(Control(c, p)));
    });
    CGXTable::Show();
}

CGXEYRColoniesTable::CGXEYRColoniesTable() : CGXTable(L("EYRCOLONIES"), 300)
{
    pageNumber = 31;
    for (const char* key :
         {"EYRCOLCAT", "EYRCOLPROV", "EYRCOLREG", "EYRCOLCONTINENT", "EYRCOLSIZE", "EYRTSFORTLEVEL", "EYRCOLCONTROL"})
        AddColumn(L(key), 0);
}

void CGXEYRColoniesTable::Show()
{
    CGXCountry* c = Country();
    OwnedProvinces(c, [&](CProvince& p) {
        // Needs a settlement and, besides that, either a city that is still a colony or a trading
        // post. A province with a full city and no trading post belongs to the provinces table
        // instead.
        if (!p.GetSettlement() || !((p.city && p.city->isColony()) || p.tradingPost))
            return;
        CGXTableEntry* row = NewRow();
        // The trading post is asked first here and in the size cell, so where a province has both,
        // label and size speak of the same thing.
        row->Add(new CGXStringColumn(L(p.tradingPost ? "EYRCOLTP" : "EYRCOLCOL")));
        row->Add(new CGXStringColumn(p.GetName()));
        // The third column takes the area's name and the fourth the region's, whatever their title
        // keys say.
        row->Add(new CGXStringColumn(CGXAreaDB::GetAreaName(p.area)));
        row->Add(new CGXStringColumn(CGXAreaDB::GetRegionName(p.region)));
        // The size is a level for a trading post and a population for a colony. Without a trading
        // post the filter above has already found a city, so the final 0 is not reached.
        row->Add(new CGXNumericalColumn(p.tradingPost ? p.tradingPost->GetLevel()
                                                      : (p.city ? p.city->GetPopulation() : 0.0f)));
        row->Add(new CGXFortColumn(FortLevel(p.city)));
        row->Add(new CGXStringColumn(Control(c, p)));
    });
    CGXTable::Show();
}

CGXEYRStructuresTable::CGXEYRStructuresTable() : CGXTable(L("EYRSTRUCTURES"), 300)
{
    pageNumber = 32;
    for (const char* key : {"EYRSTRUPROV", "EYRSTRUMANU", "EYRSTRUBAILIFF", "EYRSTRUCOURT", "EYRSTRUCITYR",
                            "EYRSTRUSHIPYARD", "EYRSTRUBARRACK", "EYRTSFORTLEVEL"})
        AddColumn(L(key), 0);
}

void CGXEYRStructuresTable::Show()
{
    CGXCountry* c = Country();
    auto yes = [](bool b) { return L(b ? "YES" : "NO"); };
    OwnedProvinces(c, [&](CProvince& p) {
        // Any city qualifies, a colony's included, so this table can list provinces that the
        // provinces table leaves out.
        if (!p.city)
            return;
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(p.GetName()));
        // Any facility other than 0 reads as YES; the kind is not told.
        row->Add(new CGXStringColumn(yes(p.city->facility != 0)));
        row->Add(new CGXStringColumn(yes(p.HasBailiff())));
        row->Add(new CGXStringColumn(yes(p.HasCourthouse())));
        row->Add(new CGXStringColumn(yes(p.HasCityRights())));
        row->Add(new CGXStringColumn(yes(p.HasShipyard())));
        row->Add(new CGXStringColumn(yes(p.HasBarrack())));
        row->Add(new CGXFortColumn(FortLevel(p.city)));
    });
    CGXTable::Show();
}

CGXEYRComparisonTable::CGXEYRComparisonTable() : CGXTable(L("EYRCOMPARISON"), 300)
{
    pageNumber = 33;
    AddColumn(L("EYRFRNATION"), 120);
    for (const char* key : {"EYRINFLATION", "EYRINCOMES", "EYRTE", "EYRPE", "EYRLANDTECH", "EYRNAVALTECH"})
        AddColumn(L(key), 0);
}

void CGXEYRComparisonTable::Show()
{
    for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
        CGXCountry* c = CGXCountry::AtSlot(id);
        // Goes by IsRealCountry and not by the graphs' IsCompared, so countries that have no line
        // in any graph can still have a row here.
        if (!c || !CGXCountry::IsRealCountry(id))
            continue;
        const CLedger& l = *c->m_pLedger;
        float income = 0.0f;
        // Sums every income type of last month, then takes entry 7 out again: a sum of 50 with 8
        // in entry 7 leaves 42. kIncomeTypes must stay above 7 for this to balance.
        for (int t = 0; t < CLedger::kIncomeTypes; ++t)
            income += l.lastMonthIncome[t];
        income -= l.lastMonthIncome[7];
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(c->GetName()));
        // Inflation and both efficiencies are held as fractions and shown as percentages, so 0.05
        // appears as 5.
        row->Add(new CGXNumericalColumn(c->GetInflation() * 100.0f));
        // A negative result is shown as 0.
        row->Add(new CGXMoneyColumn(income > 0.0f ? income : 0.0f));
        row->Add(new CGXNumericalColumn(c->GetTradeEfficiency() * 100.0f));
        row->Add(new CGXNumericalColumn(c->GetProdEfficiency() * 100.0f));
        row->Add(new CGXIntegerColumn(c->GetLandTech().GetCurrentLevel()));
        row->Add(new CGXIntegerColumn(c->GetNavalTech().GetCurrentLevel()));
    }
    CGXTable::Show();
}

// ---- The book's pages ----------------------------------------------------------------------------

CGXPage* MakeReportPage(int n)
{
    // Each call makes a new page that the caller has to own. The numbers are the book's page
    // numbers and must agree with kPageTable and the chapters' first pages, so a page moved here
    // has to move there too.
    switch (n) {
    case 0: return new CGXEYRVictoryStatusGraph;
    case 1: return new CGXEYRHistoricalVPPage;
    case 2: return new CGXEYRBaseVPTable;
    case 3: return new CGXEYRMonarchListingTable;
    case 4: return new CGXEYRWealthGraph;
    case 5: return new CGXEYRPEGraph;
    case 6: return new CGXEYRTEGraph;
    case 7: return new CGXEYRInflationGraph;
    case 8: return new CGXEYRIncomeTable;
    case 9: return new CGXEYRExpenseTable;
    case 10: return new CGXEYRIncomesGraph;
    case 11: return new CGXEYRExpensesGraph;
    case 12: return new CGXEYRProvinceValueTable;
    case 13: return new CGXEYRTradeTable;
    case 14: return new CGXEYRLoansTable;
    case 15: return new CGXEYRMaintenanceTable;
    case 16: return new CGXEYRFriendsTable;
    case 17: return new CGXEYREnemiesTable;
    case 18: return new CGXEYRAlliancesPage;
    case 19: return new CGXEYRWarsPage;
    case 20: return new CGXEYRLandGraph;
    case 21: return new CGXEYRNavalGraph;
    case 22: return new CGXEYRLeadersTable;
    case 23: return new CGXEYRArmyComparisonGraph;
    case 24: return new CGXEYRNavyComparisonGraph;
    case 25: return new CGXEYRArmyTable;
    case 26: return new CGXEYRNavyTable;
    case 27: return new CGXEYRUnderConstructionTable;
    case 28: return new CGXEYRLossesTable;
    case 29: return new CGXEYRSizeGraph;
    case 30: return new CGXEYRProvincesTable;
    case 31: return new CGXEYRColoniesTable;
    case 32: return new CGXEYRStructuresTable;
    case 33: return new CGXEYRComparisonTable;
    // Covers every number outside 0 to 33. That includes 34, kHistoryPage, so the history page has
    // to be created elsewhere and a caller must expect null.
    default: return nullptr;
    }
}
