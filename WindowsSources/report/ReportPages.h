// The concrete pages of the report book, chapter by chapter. Tables build
// their rows from the live world each time they are shown; graphs gain one
// value per line at every year end and travel with saved games; the
// former-monarchs table keeps its records for the whole game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "report/Graph.h"
#include "report/Table.h"

class CGXCountry;
class CGXMonarch;
class CGXTechnology;

// The localised full month name of a date and its year ("%s %d").
std::string FullMonthAndYear(const CDate& date);
// The technology value of a line: its level plus the share of the next
// level already paid for.
float TechnologyValue(const CGXTechnology& tech);
// Strengths are shown rounded up.
int RoundedUp(float strength);
// Names joined with ", " and the text of "INVAND" before the last, each
// appended line by line into `lines` so that no line grows past `width`
// characters.
void JoinNames(const std::vector<std::string>& names, std::string& out);
std::vector<std::string> WrapLine(const std::string& text, size_t width);

// ---- Monarch chapter (pages 0 to 3) ------------------------------------------

class CGXEYRVictoryStatusGraph : public CGXMajorCountryGraph {
public:
    CGXEYRVictoryStatusGraph();
    float GetData(CGXCountry* country) override;
};

class CGXEYRHistoricalVPPage : public CGXTextPage {
public:
    CGXEYRHistoricalVPPage();
    void Show() override;
};

class CGXEYRBaseVPTable : public CGXTable {
public:
    CGXEYRBaseVPTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};

// A former monarch: name, reign, skills at its end and the country's
// victory points when it ended.
struct COldMonarch {
    static constexpr size_t kNameSize = 256;
    char name[kNameSize] = "";
    CDate startdate;
    CDate deathdate;
    int32_t ADM = 0, DIP = 0, MIL = 0;
    float vp = 0.0f;
    // The record's block after its opening brace; missing fields stay 0, a
    // longer name is cut to 255 characters.
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
};

class CGXEYRMonarchListingTable : public CGXTable {
public:
    CGXEYRMonarchListingTable();
    ~CGXEYRMonarchListingTable() override;
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    void Show() override;
    // Records the outgoing monarch when it is a historical one; null when
    // nothing was recorded.
    COldMonarch* AddMonarch(CGXMonarch* monarch);
    static const char* GetSkillName(int skill);
    const std::vector<COldMonarch*>& GetMonarchs() const { return monarchs; }

private:
    std::vector<COldMonarch*> monarchs;  // owned, in reign order
};

// ---- Economy chapter (pages 4 to 15) ------------------------------------------

class CGXEYRWealthGraph : public CGXMajorCountryGraph {
public:
    CGXEYRWealthGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRPEGraph : public CGXMajorCountryGraph {
public:
    CGXEYRPEGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRTEGraph : public CGXMajorCountryGraph {
public:
    CGXEYRTEGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRInflationGraph : public CGXMajorCountryGraph {
public:
    CGXEYRInflationGraph();
    float GetData(CGXCountry* country) override;
};

class CGXEYRIncomeTable : public CGXTable {
public:
    CGXEYRIncomeTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};
class CGXEYRExpenseTable : public CGXTable {
public:
    CGXEYRExpenseTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};

// The report country's incomes (or expenses) by type, one line per type.
class CGXEYRIncomesGraph : public CGXGraph {
public:
    CGXEYRIncomesGraph();
    void AddAnotherYear() override;
};
class CGXEYRExpensesGraph : public CGXGraph {
public:
    CGXEYRExpensesGraph();
    void AddAnotherYear() override;
};

class CGXEYRProvinceValueTable : public CGXTable {
public:
    CGXEYRProvinceValueTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};
class CGXEYRTradeTable : public CGXTable {
public:
    CGXEYRTradeTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
    // The two shares of a centre, by our merchant level and the total.
    static float OurShare(float ours, float total);
    static float OthersShare(float ours, float total);
};
class CGXEYRLoansTable : public CGXTable {
public:
    CGXEYRLoansTable();
    void Show() override;
};
class CGXEYRMaintenanceTable : public CGXTable {
public:
    CGXEYRMaintenanceTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};

// ---- Diplomacy chapter (pages 16 to 19) ----------------------------------------

// A table about one country, the viewed one; choosing a row views its
// country.
class CGXEYRRelationsTable : public CGXTable {
public:
    explicit CGXEYRRelationsTable(const char* title);
    int Update(CGXEvent* event) override;
    // The viewed country, the report's when no country is under it.
    CGXCountry* Viewed();
    // Views the country of a chosen row and rebuilds the page.
    void Choose(CGXCountryID id);
    CGXCountryID viewed = 0;

protected:
    void SetTitle(const char* key);
};
class CGXEYRFriendsTable : public CGXEYRRelationsTable {
public:
    CGXEYRFriendsTable();
    void Show() override;
};
class CGXEYREnemiesTable : public CGXEYRRelationsTable {
public:
    CGXEYREnemiesTable();
    void Show() override;
};
// The casus belli text of A towards B.
std::string CasusBelliText(CGXCountry& a, CGXCountryID b);

class CGXEYRAlliancesPage : public CGXTextPage {
public:
    static constexpr size_t kBuffer = 2048;
    CGXEYRAlliancesPage();
    void Show() override;
};
class CGXEYRWarsPage : public CGXTextPage {
public:
    static constexpr size_t kBuffer = 1024;
    CGXEYRWarsPage();
    void Show() override;
};

// ---- Technology chapter (pages 20 and 21) --------------------------------------

class CGXEYRLandGraph : public CGXMajorCountryGraph {
public:
    CGXEYRLandGraph();
    float GetData(CGXCountry* country) override;
    void GetHeightInfo(char* text, size_t size, int height) override;
};
class CGXEYRNavalGraph : public CGXMajorCountryGraph {
public:
    CGXEYRNavalGraph();
    float GetData(CGXCountry* country) override;
    void GetHeightInfo(char* text, size_t size, int height) override;
};

// ---- Military chapter (pages 22 to 28) ------------------------------------------

class CGXEYRLeadersTable : public CGXTable {
public:
    CGXEYRLeadersTable();
    void Show() override;
    static int RankSymbol(int rank, int category);
};
class CGXEYRArmyComparisonGraph : public CGXMajorCountryGraph {
public:
    CGXEYRArmyComparisonGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRNavyComparisonGraph : public CGXMajorCountryGraph {
public:
    CGXEYRNavyComparisonGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRArmyTable : public CGXTable {
public:
    CGXEYRArmyTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};
class CGXEYRNavyTable : public CGXTable {
public:
    CGXEYRNavyTable();
    void Show() override;
    bool IsBottomLine() override { return true; }
};
class CGXEYRUnderConstructionTable : public CGXTable {
public:
    CGXEYRUnderConstructionTable();
    void Show() override;
};
class CGXEYRLossesTable : public CGXTable {
public:
    CGXEYRLossesTable();
    void Show() override;
};

// ---- Establishments chapter (pages 29 to 33) --------------------------------------

class CGXEYRSizeGraph : public CGXMajorCountryGraph {
public:
    CGXEYRSizeGraph();
    float GetData(CGXCountry* country) override;
};
class CGXEYRProvincesTable : public CGXTable {
public:
    CGXEYRProvincesTable();
    void Show() override;
};
class CGXEYRColoniesTable : public CGXTable {
public:
    CGXEYRColoniesTable();
    void Show() override;
};
class CGXEYRStructuresTable : public CGXTable {
public:
    CGXEYRStructuresTable();
    void Show() override;
};
class CGXEYRComparisonTable : public CGXTable {
public:
    CGXEYRComparisonTable();
    void Show() override;
};

// The page of number n, made for the book.
CGXPage* MakeReportPage(int n);
