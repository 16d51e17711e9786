// The book's pages filled from a running game of the sample scenario: Spain
// owns cities and a trading post, owes the bank and lends to Portugal, is at
// war with France; the empire and Venice are allied, the Turks fight both.
// The graphs gain their values at the year end and come back from a saved
// game as they were.
#include "../session/game/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "report/EndOfYearReport.h"
#include "report/ReportPages.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/Monarch.h"
#include "world/Province.h"
#include "world/Technology.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

using sessiontest::GameFixture;
using sessiontest::kScenario;

// Expected texts are looked up by key in the loaded text table, so the tests hold whatever wording
// that table carries.
std::string L(const char* key) { return TextStrings.GetString(key); }
// Drops the first four characters of a cell's text, so a cell holding "%0001474" reads as "1474".
// std::string::substr throws std::out_of_range on a text shorter than four characters, so even a
// blank cell must carry its prefix here.
std::string Shown(const CGXColumn& cell) { return std::string(cell.GetText()).substr(4); }

// Starts a game of the sample scenario for a test and reads the book's pages back as plain
// strings. Rows points the report at a country and rebuilds a page, Column picks one column out of
// the result, and Deliver sends an event straight through the routing. The report's country is
// static and outlives a test, so SetUp remembers it and TearDown puts it back.
class PagesInAGame : public GameFixture {
protected:
    void SetUp() override
    {
        // The pointer is not kept here; the tests reach the game through gpGame and gpPlayer. The
        // queued start events have to run before gpPlayer is checked and used.
        new CGXGame(kScenario, 5);
        gEventScheduler.ProcessAll();  // the game's start: the pages and their first values
        ASSERT_NE(gpPlayer, nullptr);
        kept = CGXEndOfYearReport::_pCountry;
    }
    void TearDown() override { CGXEndOfYearReport::_pCountry = kept; }
    // The player object is itself the report. The tests ask for it anew after loading a saved game
    // instead of holding a reference across the load.
    CGXEndOfYearReport& Report() { return *gpPlayer; }
    // Gives null when the slot holds no country, for instance after an annexation, so a tag that
    // may be absent needs a check.
    static CGXCountry* Country(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }
    // Page n shown about the country of the tag: its rows in shown order.
    std::vector<std::vector<std::string>> Rows(int n, const char* tag)
    {
        // Stays set after the call, so later code in the same test still sees this country as the
        // report's own.
        CGXEndOfYearReport::_pCountry = Country(tag);
        auto* table = dynamic_cast<CGXTable*>(Report().GetPage(n));
        EXPECT_NE(table, nullptr) << n;
        std::vector<std::vector<std::string>> rows;
        if (!table)
            return rows;
        // Hiding and showing again makes the table build its rows from the present state of the
        // game. That is why a test can change a ledger or an owner between two calls and read the
        // new figures.
        table->Hide();
        table->Show();
        for (CGXTableEntry* row : table->GetRows()) {
            rows.emplace_back();
            for (int i = 0; i < row->GetCount(); ++i)
                rows.back().push_back(Shown(row->Cell(i)));
        }
        return rows;
    }
    // A row too short for the column gives an empty string, which keeps the result as long as the
    // list of rows.
    static std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows, size_t i)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(i < r.size() ? r[i] : "");
        return out;
    }
    // Goes past gEventScheduler, so the effects of the event can be checked as soon as the call
    // returns.
    static void Deliver(int type)
    {
        CGXGenericEvent event(type, ALLID);
        event.SetFlags(0, 1);
        RouteEvent(&event);
    }
    CGXCountry* kept = nullptr;
};

TEST_F(PagesInAGame, EveryPageOfTheBookIsItsOwnKindWithItsNumber)
{
    for (int n = 0; n < CGXEndOfYearReport::kPages; ++n) {
        CGXPage* page = Report().GetPage(n);
        ASSERT_NE(page, nullptr) << n;
        EXPECT_EQ(page->GetPageNumber(), n);
        // A key other than 0 in the page table marks a page that is written to the saved game.
        const bool saved = CGXEndOfYearReport::kPageTable[n].eyrKey != 0;
        // Every saved page but the monarchs and the history is a graph.
        if (saved && n != 3 && n != 34)
            EXPECT_NE(dynamic_cast<CGXGraph*>(page), nullptr) << n;
    }
    // The comparison graphs have a line for each selectable country that
    // exists, one value from the game's start.
    auto* wealth = dynamic_cast<CGXMajorCountryGraph*>(Report().GetPage(4));
    ASSERT_FALSE(wealth->GetLines().empty());
    for (CGXLine* line : wealth->GetLines())
        EXPECT_EQ(line->GetCount(), 1) << line->GetName();
    // Lines are found by the country's tag, not by its shown name.
    EXPECT_NE(wealth->FindLine("SPA"), nullptr);
    EXPECT_EQ(wealth->FindLine("TUR"), nullptr);  // not offered for play
    // With one value per line every year label names the year before.
    EXPECT_EQ(wealth->YearLabels(), std::vector<int>(5, CGXGame::GetCurrentDate().year - 1));
}

TEST_F(PagesInAGame, ProvincesShowOnlyWithASettlementAndTheirGoodsSymbol)
{
    CProvince* bare = CProvince::GetProvince(104);
    CGXCountry* spain = Country("SPA");
    // The owner is changed just for the one rebuild and put back at once. Rows returns copies of
    // the cell texts, so the result stays valid after that.
    CGXCountry* before = bare->owner;
    bare->owner = spain;  // owned, but no city and no trading post
    const auto rows = Rows(12, "SPA");
    bare->owner = before;
    // Both name lists are sorted before the comparison, so the test fixes which provinces appear
    // and leaves their order in the table open.
    std::vector<std::string> names = Column(rows, 0);
    std::sort(names.begin(), names.end());
    std::vector<std::string> want;
    for (int id : {102, 103, 105, 106})
        want.push_back(CProvince::GetProvince(id)->GetName());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    auto* table = dynamic_cast<CGXTable*>(Report().GetPage(12));
    for (CGXTableEntry* row : table->GetRows()) {
        EXPECT_TRUE(row->Cell(4).IsSymbol());
        EXPECT_GE(row->Cell(4).GetSymbol(), 0);
        EXPECT_LE(row->Cell(4).GetSymbol(), 20);
    }
    // The total is not one of the rows: it is kept apart as the bottom line, so it does not show
    // up in the names compared above.
    ASSERT_NE(table->GetBottomLine(), nullptr);
    EXPECT_EQ(Shown(table->GetBottomLine()->Cell(0)), L("EYRTOTAL"));
}

TEST_F(PagesInAGame, LoansShowTheBankAndWhatOthersOweUs)
{
    const auto rows = Rows(14, "SPA");
    ASSERT_EQ(rows.size(), 2u);
    std::vector<std::vector<std::string>> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    const std::string spain = Country("SPA")->GetName(), portugal = Country("POR")->GetName();
    // The sort is by the lender, so both orders are the table's own: compare
    // as a set.
    const std::vector<std::vector<std::string>> want = [&] {
        // The columns are lender, borrower, sum, rate, interest and date due. The interest is
        // worked out from the two before it: 500.00 at 10.0 percent gives 50.00, and 200.00 at 8.0
        // percent gives 16.00. The percent sign is stored with a backslash before it.
        std::vector<std::vector<std::string>> w = {
            {L("EYRBANK"), spain, "500.00 $", "10.0\\%", "50.00 $", L("JAN") + " 1495"},
            {spain, portugal, "200.00 $", "8.0\\%", "16.00 $", L("MAR") + " 1497"},
        };
        std::sort(w.begin(), w.end());
        return w;
    }();
    EXPECT_EQ(sorted, want);
    EXPECT_EQ(dynamic_cast<CGXTable*>(Report().GetPage(14))->GetBottomLine(), nullptr);
}

TEST_F(PagesInAGame, TheUpkeepPageCountsTheTroopsInTheFieldNotThoseBeingRaised)
{
    // The sample has units still being raised: the upkeep page leaves them
    // out, as they cost nothing yet.
    int raisedSomewhere = 0;
    // A tag without a country in this game is skipped, so the list may be longer than the
    // scenario's own.
    for (const char* tag : {"SPA", "POR", "FRA", "ENG", "TUR", "VEN"}) {
        CGXCountry* c = Country(tag);
        if (!c)
            continue;
        // Both arrays follow the order of the page's six rows, infantry to transports, because k
        // indexes the arrays and the rows alike. The totals include units still being raised: with
        // 20 in total and 5 being raised, the page has to show 15.
        const int total[6] = {c->GetTotalInfantry(), c->GetTotalCavalry(), c->GetTotalArtillery(),
                              c->GetTotalWarships(), c->GetTotalGalleys(), c->GetTotalTransports()};
        const int raising[6] = {c->GetTotalInfantryUnderDevelopment(), c->GetTotalCavalryUnderDevelopment(),
                                c->GetTotalArtilleryUnderDevelopment(), c->GetTotalWarshipsUnderDevelopment(),
                                c->GetTotalGalleysUnderDevelopment(), c->GetTotalTransportsUnderDevelopment()};
        const auto rows = Rows(15, tag);
        ASSERT_EQ(rows.size(), 6u) << tag;
        for (int k = 0; k < 6; ++k) {
            raisedSomewhere += raising[k];
            EXPECT_EQ(rows[k][1], std::to_string(total[k] - raising[k])) << tag << " kind " << k;
        }
    }
    // If no unit were being raised, a page that printed the plain totals would pass the loop above
    // as well. This check makes sure the difference was really put to the test.
    EXPECT_GT(raisedSomewhere, 0) << "the sample raises no unit: the case is not seen";
}

TEST_F(PagesInAGame, CitiesColoniesAndBuildingsGoToTheirTables)
{
    const auto cities = Rows(30, "SPA");
    const auto colonies = Rows(31, "SPA");
    const auto buildings = Rows(32, "SPA");
    // Each city is a city proper or a colony; the trading post is among the
    // colonies with its level and no fortress.
    EXPECT_EQ(cities.size() + colonies.size(), 4u);
    EXPECT_EQ(buildings.size(), 3u);
    // Remembers that the trading post's row was met; without it the loop would pass silently on a
    // table that lacks the row.
    bool post = false;
    for (const auto& r : colonies)
        if (r[0] == L("EYRCOLTP")) {
            post = true;
            EXPECT_EQ(r[4], "2.0");
            EXPECT_EQ(r[5], L("EYRFORT0"));
        }
    EXPECT_TRUE(post);
    for (const auto& r : buildings)
        if (r[0] == CProvince::GetProvince(102)->GetName()) {
            EXPECT_EQ(r[1], L("YES"));  // the manufactory
            EXPECT_EQ(r[7], L("EYRFORT2"));
        }
}

TEST_F(PagesInAGame, TheComparisonListsNoSpecialCountry)
{
    const auto rows = Rows(33, "SPA");
    int real = 0;
    // The expected number is counted from the slots themselves, so it follows the scenario: a slot
    // counts when it is filled and its id is that of a real country.
    for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id)
        if (CGXCountry::AtSlot(id) && CGXCountry::IsRealCountry(id))
            ++real;
    EXPECT_EQ(static_cast<int>(rows.size()), real);
    const std::vector<std::string> names = Column(rows, 0);
    // The names are checked as well as the number, since a special country standing in for a
    // missing real one would leave the row count right.
    for (CGXCountryID id = 335; id < CGXCountry::kSlots; ++id)
        if (CGXCountry* c = CGXCountry::AtSlot(id))
            EXPECT_EQ(std::find(names.begin(), names.end(), c->GetName()), names.end()) << id;
}

TEST_F(PagesInAGame, RelationsReadTheViewedCountryAndFallBackToOurs)
{
    CGXCountry* spain = Country("SPA");
    CGXEndOfYearReport::_pCountry = spain;
    auto* enemies = dynamic_cast<CGXEYREnemiesTable*>(Report().GetPage(17));
    ASSERT_NE(enemies, nullptr);
    // The page has a viewed country of its own, apart from the report's, and it decides whose
    // relations are listed. It is set here so that the rows are about Spain whatever was viewed
    // before.
    enemies->viewed = spain->GetCountryID();
    const auto rows = Rows(17, "SPA");
    const std::string france = Country("FRA")->GetName();
    bool seen = false;
    for (const auto& r : rows) {
        EXPECT_NE(r[0], spain->GetName());  // never a row of its own
        if (r[0] == france) {
            seen = true;
            EXPECT_EQ(r[1], L("EYRYES"));  // at war with us
        }
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(enemies->GetTitle()), "Enemies of " + std::string(spain->GetName()));
    // Choosing France rebuilds the page about France.
    enemies->Choose(Country("FRA")->GetCountryID());
    EXPECT_EQ(std::string(enemies->GetTitle()), "Enemies of " + france);
    // A viewed slot without a country falls back to the report's country.
    enemies->viewed = 300;
    ASSERT_EQ(CGXCountry::AtSlot(300), nullptr);
    // The fallback happens while the page is built again. It also writes the country's id back
    // into viewed, so the empty slot 300 is not kept.
    enemies->Hide();
    enemies->Show();
    EXPECT_EQ(enemies->viewed, spain->GetCountryID());
}

TEST_F(PagesInAGame, CasusBelliReadsNoneOrPermanent)
{
    CGXCountry* spain = Country("SPA");
    const CGXCountryID por = Country("POR")->GetCountryID();
    EXPECT_EQ(CasusBelliText(*spain, por), L("EYRNOPES"));
    // The same pair of countries is read twice, so this one flag accounts for the change of text.
    spain->m_pDiplomacy->GetRelation(por).permanentCB = 1;
    EXPECT_EQ(CasusBelliText(*spain, por), L("EYRPERMANENT"));
    // The arguments are day, month and year, and months count from 0: month 2 is March.
    EXPECT_EQ(FullMonthAndYear(CDate(0, 2, 1612)), L("MARCH") + " 1612");
}

TEST_F(PagesInAGame, AlliancesAndWarsNameTheirParticipants)
{
    std::vector<std::string> joined;
    // One, two and three names and none at all: the joining word stands before the last name,
    // commas before that, and an empty list gives an empty string. No blanks are added around the
    // joining word in the expected texts, so it has to bring its own.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"A"}, {"A", "B"}, {"A", "B", "C"}, {}}) {
        std::string out;
        JoinNames(names, out);
        joined.push_back(out);
    }
    EXPECT_EQ(joined, (std::vector<std::string>{"A", "A" + L("INVAND") + "B", "A, B" + L("INVAND") + "C", ""}));

    // Shows page n so that its lines are built, then strings them together. The bar after each
    // line keeps a searched phrase from matching across the end of one line and the start of the
    // next.
    auto text = [&](int n) {
        auto* page = dynamic_cast<CGXTextPage*>(Report().GetPage(n));
        page->Show();
        std::string all;
        for (const CGXTextPage::Line& line : page->GetLines())
            all += line.text + "|";
        return all;
    };
    const std::string alliances = text(18);
    const std::string hab = Country("HAB")->GetName(), ven = Country("VEN")->GetName();
    EXPECT_NE(alliances.find(hab + L("INVAND") + ven), std::string::npos) << alliances;
    EXPECT_EQ(alliances.find(Country("SWE")->GetName()), std::string::npos) << "a marriage is no military alliance";
    const std::string wars = text(19);
    const std::string tur = Country("TUR")->GetName();
    // The whole phrase is searched for at once, so the order of the names counts: on this page
    // Venice stands before its ally, while the alliance page above names the two the other way
    // round.
    EXPECT_NE(wars.find(L("EYRWAR") + " " + tur + " " + L("EYRALAGAINST") + " " + ven + L("INVAND") + hab),
              std::string::npos)
        << wars;
}

TEST_F(PagesInAGame, LongLinesWrapInsteadOfRunningPastTheirBuffer)
{
    // Eleven characters with the blank. 91 words with blanks between them take 91 * 11 - 1 = 1000
    // characters, exactly the limit, so 300 words need at least four lines.
    const std::string word = "Abcdefghij ";
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += word;
    const std::vector<std::string> lines = WrapLine(text, 1000);
    ASSERT_GT(lines.size(), 3u);
    std::string back;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 1000u);
        back += l + " ";
    }
    // Putting one blank back at each break has to restore the text, which shows that wrapping
    // drops just that blank and loses no word. The last character is left out of the comparison,
    // as it is the text's own closing blank.
    EXPECT_EQ(back.substr(0, text.size() - 1), text.substr(0, text.size() - 1));
    // Cut at the limit, 2500 characters make pieces of 1000, 1000 and 500.
    EXPECT_EQ(WrapLine(std::string(2500, 'x'), 1000).size(), 3u);  // a word longer than a line is cut
}

TEST_F(PagesInAGame, FormerMonarchsShowThePointsOfTheirReign)
{
    CGXCountry* spain = Country("SPA");
    CGXEndOfYearReport::_pCountry = spain;
    auto* page = dynamic_cast<CGXEYRMonarchListingTable*>(Report().GetPage(3));
    ASSERT_NE(page, nullptr);
    CGXMonarch* isabel = spain->GetMonarch();
    ASSERT_NE(isabel, nullptr);
    // Only a historical monarch leaves a record, so the additions below depend on this.
    ASSERT_TRUE(isabel->IsHistorical());
    // The country's victory points are a running total, and each record is made with the total at
    // that moment. The same monarch may be added again and gets a further record each time.
    for (float total : {100.0f, 250.0f, 400.0f}) {
        spain->m_fVP = total;
        ASSERT_NE(page->AddMonarch(isabel), nullptr);
    }
    spain->m_fVP = 480.0f;
    // A random monarch leaves no record.
    CGXCountry* portugal = Country("POR");
    ASSERT_NE(portugal->GetMonarch(), nullptr);
    ASSERT_FALSE(portugal->GetMonarch()->IsHistorical());
    EXPECT_EQ(page->AddMonarch(portugal->GetMonarch()), nullptr);

    const auto rows = Rows(3, "SPA");
    ASSERT_EQ(rows.size(), 4u);
    // A reign is worth its total less the total of the record before it: 100, 250 - 100 = 150, 400
    // - 250 = 150, and for the reigning monarch 480 - 400 = 80. The reigning monarch's row comes
    // last and shows a whole number, the records one decimal.
    EXPECT_EQ(Column(rows, 6), (std::vector<std::string>{"100.0", "150.0", "150.0", "80"}));
    EXPECT_EQ(rows[0][4], "1474.0");  // a record's start year with one decimal
    EXPECT_EQ(rows[3][4], "1474");    // the reigning monarch's as a whole number
    EXPECT_EQ(rows[3][5], "---");
    EXPECT_EQ(rows[0][1], L("EYRVGOOD"));  // ADM 8
}

TEST_F(PagesInAGame, WithoutAReigningMonarchOnlyTheFormerOnesShow)
{
    CGXCountry* spain = Country("SPA");
    CGXEndOfYearReport::_pCountry = spain;
    auto* page = dynamic_cast<CGXEYRMonarchListingTable*>(Report().GetPage(3));
    page->AddMonarch(spain->GetMonarch());
    spain->SetMonarch(nullptr);
    // The one record is left and no empty row stands in for the missing ruler.
    EXPECT_EQ(Rows(3, "SPA").size(), 1u);
}

TEST_F(PagesInAGame, SkillsReadAsWords)
{
    struct Case {
        int skill;
        // The bands are 0 to 3, 4, 5 to 6, 7, 8, and 9 upwards. The cases sit on their edges, and
        // 20 shows that a skill above 9 still reads as the best word.
        const char* key;
    } const cases[] = {{0, "EYRVPOOR"},   {3, "EYRVPOOR"}, {4, "EYRPOOR"},      {5, "EYRAVERAGE"}, {6, "EYRAVERAGE"},
                       {7, "EYRGOOD"},    {8, "EYRVGOOD"}, {9, "EYREXCELLENT"}, {20, "EYREXCELLENT"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CGXEYRMonarchListingTable::GetSkillName(c.skill)), L(c.key)) << c.skill;
}

TEST_F(PagesInAGame, TechnologyPlotsItsLevelAndTheShareOfTheNext)
{
    CGXCountry* spain = Country("SPA");
    CGXEndOfYearReport::_pCountry = spain;
    // A fixed cost takes the country's and the game's circumstances out of the sum, so the shares
    // can be worked out by hand: 300 of 1200 is a quarter, and level 5 becomes 5.25.
    struct Costing1200 : CGXTechnology {
        int GetCost() const override { return 1200; }
    } line;
    line.level = 5;
    EXPECT_EQ(TechnologyValue(line), 5.0f);  // nothing invested: exactly the level
    line.investment = 300.0f;
    EXPECT_EQ(TechnologyValue(line), 5.25f);
    // 1199 / 1200 is about 0.9992, so the value is about 5.9992: the graph must not round up to a
    // level that has not been reached.
    line.investment = 1199.0f;  // a step short: just below the next level
    EXPECT_LT(TechnologyValue(line), 6.0f);
    EXPECT_GT(TechnologyValue(line), 5.99f);
    CGXTechnology& land = spain->GetLandTech();
    // The height labels name our own levels, each once.
    auto* graph = dynamic_cast<CGXEYRLandGraph*>(Report().GetPage(20));
    char label[256];
    // The label goes into the caller's buffer, whose size is passed along, and it starts with the
    // prefix "%000" before the level's name.
    graph->GetHeightInfo(label, sizeof label, 5);
    EXPECT_EQ(std::string(label), std::string("%000") + land.GetName(5));
}

TEST_F(PagesInAGame, MilitaryValuesAndSymbols)
{
    CGXCountry* spain = Country("SPA");
    // The sample's own counts are cleared first, so the sum below rests on the three values set
    // here and on the units being raised.
    for (int& n : spain->m_anTotalUnits)
        n = 0;
    spain->m_anTotalUnits[kTotalArtillery] = 10;
    spain->m_anTotalUnits[kTotalCavalry] = 5000;
    spain->m_anTotalUnits[kTotalInfantry] = 20000;
    const float size = CGXEYRArmyComparisonGraph().GetData(spain);
    // An artillery piece weighs as much as 1000 men: 10 * 1000 + 5000 + 20000 = 35000. Units still
    // being raised count towards the size at the same weights, unlike on the upkeep page.
    EXPECT_EQ(size, 35000.0f + 1000.0f * spain->GetTotalArtilleryUnderDevelopment() +
                        spain->GetTotalCavalryUnderDevelopment() + spain->GetTotalInfantryUnderDevelopment());
    // Any fraction goes up to the next whole number, while a whole number stays as it is.
    EXPECT_EQ(RoundedUp(10000.4f), 10001);
    EXPECT_EQ(RoundedUp(3.0f), 3);
    struct Case {
        int rank, category, symbol;
    } const cases[] = {{0, GXLEADER_GENERAL, 25}, {0, GXLEADER_MONARCH, 24}, {1, GXLEADER_ADMIRAL, 26},
                       {2, GXLEADER_GENERAL, 27}, {3, GXLEADER_GENERAL, 28}, {5, GXLEADER_GENERAL, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(CGXEYRLeadersTable::RankSymbol(c.rank, c.category), c.symbol) << c.rank << " " << c.category;
    // The losses table always has its six kinds.
    EXPECT_EQ(Rows(28, "ENG").size(), 6u);
}

TEST_F(PagesInAGame, ArmiesAndFleetsListEachUnitWithItsPlaceAndTroops)
{
    // Page 25 lists the country's armies, page 26 its fleets: one row each,
    // its name, province, area and region, then its three troop kinds
    // rounded up.
    CGXCountry* spain = Country("SPA");
    std::vector<std::vector<std::string>> armies, fleets;
    // The expected rows are built from the country's own unit list, so the test follows the
    // scenario. A province without a name gives an empty string, as a null pointer must not reach
    // std::string.
    for (CGXUnit* u : spain->m_units) {
        const CProvince* p = CProvince::GetProvince(u->GetLocation());
        std::vector<std::string> row = {u->GetName(), p->GetName() ? p->GetName() : "",
                                        CGXAreaDB::GetAreaName(p->area), CGXAreaDB::GetRegionName(p->region)};
        // A unit has to be of the class and also report itself as land or naval; one that meets
        // neither pair of conditions goes into neither list.
        if (auto* a = dynamic_cast<CGXLandUnit*>(u); a && u->isLand()) {
            for (float t : {a->GetInfantry(), a->GetCavalry(), a->GetArtillery()})
                row.push_back(std::to_string(RoundedUp(t)));
            armies.push_back(row);
        } else if (auto* f = dynamic_cast<CGXNavalUnit*>(u); f && u->isNaval()) {
            for (float t : {f->GetWarships(), f->GetGalleys(), f->GetTransports()})
                row.push_back(std::to_string(RoundedUp(t)));
            fleets.push_back(row);
        }
    }
    ASSERT_FALSE(armies.empty());
    ASSERT_FALSE(fleets.empty());
    // Takes its rows by value, so it can sort a copy and leave the caller's list alone.
    auto sorted = [](std::vector<std::vector<std::string>> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sorted(Rows(25, "SPA")), sorted(armies));
    EXPECT_EQ(sorted(Rows(26, "SPA")), sorted(fleets));
    for (int page : {25, 26}) {
        auto* table = dynamic_cast<CGXTable*>(Report().GetPage(page));
        ASSERT_NE(table, nullptr);
        // Four columns for the name and the place and three for the troop kinds.
        EXPECT_EQ(table->GetColumnCount(), 7) << page;
    }
}

// A campaign offers every country with land; its graphs compare the
// countries with shields, and the report's own country whatever it is.
TEST_F(PagesInAGame, TheGraphsCompareTheShieldedCountriesAndTheReportsOwn)
{
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    ASSERT_NE(header, nullptr);
    const CGXCountryID portugal = CCountryDB::TagToID("POR");
    ASSERT_TRUE(header->m_Selectable.Contains(portugal));
    // Portugal offered for play without a shield of its own.
    CGXSelectableNation* shield = header->m_pNations[portugal];
    ASSERT_NE(shield, nullptr);
    header->m_pNations[portugal] = nullptr;
    auto tags = [](const CGXGraph& graph) {
        std::vector<std::string> out;
        for (CGXLine* l : graph.GetLines())
            out.push_back(l->GetName());
        std::sort(out.begin(), out.end());
        return out;
    };
    // A graph picks its countries when it is constructed, so the report's country has to be set
    // before each temporary graph below is made. Portugal then appears through being the report's
    // own, and Spain through its shield in both cases.
    CGXEndOfYearReport::_pCountry = Country("SPA");
    EXPECT_EQ(tags(CGXEYRArmyComparisonGraph()), (std::vector<std::string>{"ENG", "FRA", "SPA"}));
    CGXEndOfYearReport::_pCountry = Country("POR");
    EXPECT_EQ(tags(CGXEYRArmyComparisonGraph()), (std::vector<std::string>{"ENG", "FRA", "POR", "SPA"}));
    header->m_pNations[portugal] = shield;
}

TEST_F(PagesInAGame, TradeSharesAndIncomePercentages)
{
    // The expected figures count 5 percent for each unit: 5.9 gives 29.5, and others holding 4.0
    // get 20. At 6.0 of 10.0 our share is what the others leave, 100 - 4 * 5 = 80, so it jumps
    // between 5.9 and 6.0.
    EXPECT_FLOAT_EQ(CGXEYRTradeTable::OurShare(5.9f, 7.0f), 29.5f);
    EXPECT_FLOAT_EQ(CGXEYRTradeTable::OurShare(6.0f, 10.0f), 80.0f);
    EXPECT_FLOAT_EQ(CGXEYRTradeTable::OurShare(0.0f, 4.0f), 0.0f);
    EXPECT_FLOAT_EQ(CGXEYRTradeTable::OthersShare(0.0f, 4.0f), 20.0f);

    CGXCountry* spain = Country("SPA");
    CLedger& ledger = *spain->m_pLedger;
    ledger.Clear();
    auto rows = Rows(8, "SPA");
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& r : rows)
        EXPECT_EQ(r[3], "0.0\\%");  // nothing earned: a divisor of 1
    // The total becomes 30 + 10 = 40, so the first income makes 30 / 40 = 75 percent. The page has
    // to be built again before the new figures show, and its row is looked up by name, not by
    // position.
    ledger.thisYearIncome[0] = 30.0f;
    ledger.thisYearIncome[1] = 10.0f;
    rows = Rows(8, "SPA");
    for (const auto& r : rows)
        if (r[0] == CLedger::GetIncomeName(0))
            EXPECT_EQ(r[3], "75.0\\%");
    auto* table = dynamic_cast<CGXTable*>(Report().GetPage(8));
    EXPECT_EQ(Shown(table->GetBottomLine()->Cell(3)), "100.0\\%");
    EXPECT_EQ(Rows(9, "SPA").size(), 16u);
}

TEST_F(PagesInAGame, TheYearEndRecordsTheClosingYearBeforeTheBooksRoll)
{
    CGXCountry* spain = Country("SPA");
    CLedger& ledger = *spain->m_pLedger;
    ledger.Clear();
    ledger.thisYearIncome[0] = 100.0f;
    ledger.thisYearExpense[0] = 10.0f;
    // Kinds 0 and 14 are taken off the income and kind 2 is not: 100 - 10 - 5 = 85.
    ledger.thisYearExpense[14] = 5.0f;
    ledger.thisYearExpense[2] = 40.0f;  // upkeep does not count against wealth
    // The order inside this one event is what the test is about. Had the ledger rolled first, the
    // graph would have recorded the emptied year instead of 85.
    Deliver(kNewYearEvent);
    auto* wealth = dynamic_cast<CGXGraph*>(Report().GetPage(4));
    CGXLine* line = wealth->FindLine("SPA");
    // One value came from the start of the game and the second from the event just delivered.
    ASSERT_EQ(line->GetCount(), 2);
    EXPECT_EQ(line->GetValues()[1], 85.0f);
    EXPECT_EQ(ledger.GetTotalIncome(), 0.0f);  // rolled afterwards
    // The incomes graph follows the player's own books.
    auto* incomes = dynamic_cast<CGXGraph*>(Report().GetPage(10));
    EXPECT_EQ(incomes->FindLine("INCOMETAX")->GetCount(), 2);
}

TEST_F(PagesInAGame, AChangedSlotKeepsItsLineUnderTheNewTag)
{
    auto* wealth = dynamic_cast<CGXGraph*>(Report().GetPage(4));
    CGXLine* spa = wealth->FindLine("SPA");
    ASSERT_NE(spa, nullptr);
    // A marker value by which the line can be recognised after the change.
    spa->AddEntry(42.0f);
    const CGXCountryID from = CCountryDB::TagToID("SPA"), to = CCountryDB::TagToID("TUR");
    // The new country comes first and the old one second.
    Report().ChangeGraphs(to, from);
    EXPECT_EQ(wealth->FindLine("SPA"), nullptr);
    // The same line object has to answer to the new tag: it is renamed in place with its values,
    // not replaced by a fresh one.
    ASSERT_EQ(wealth->FindLine("TUR"), spa);
    EXPECT_EQ(spa->GetValues().back(), 42.0f);
}

// A graph keeps the line of a country annexed during the game; a saved game
// brings it back in its place, though the country is no longer there to
// make it.
TEST_F(PagesInAGame, TheLineOfAnAnnexedCountryComesBackFromASavedGame)
{
    auto* wealth = dynamic_cast<CGXGraph*>(Report().GetPage(4));
    ASSERT_NE(wealth, nullptr);
    auto names = [](const CGXGraph& g) {
        std::vector<std::string> out;
        for (const CGXLine* l : g.GetLines())
            out.push_back(l->GetName());
        return out;
    };
    // 12.5 survives being written with three decimals, so the values can be compared exactly after
    // loading.
    Country("POR")->m_pLedger->thisYearIncome[0] = 12.5f;
    Report().AddAnotherYear();
    // Comes between two recorded years: Portugal's line has the value from the start and one from
    // the first year, and gains nothing in the second.
    Country("SPA")->Annex(CCountryDB::TagToID("POR"), true);
    ASSERT_EQ(Country("POR"), nullptr);
    Report().AddAnotherYear();
    const std::vector<std::string> order = names(*wealth);
    ASSERT_NE(std::find(order.begin(), order.end(), "POR"), order.end());
    // The names and values are copied before the game is deleted, as the pages they come from are
    // not to be used after that.
    const std::vector<float> values = wealth->FindLine("POR")->GetValues();
    ASSERT_EQ(values.size(), 2u) << "no value once the country is gone";

    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/annexed.gxg"), 1);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/annexed.gxg", 5);
    gEventScheduler.ProcessAll();
    // The page has to be fetched again from the loaded game's report; the pointer from before
    // belongs to the old one.
    wealth = dynamic_cast<CGXGraph*>(Report().GetPage(4));
    ASSERT_NE(wealth, nullptr);
    // The names are compared unsorted, so the line must return to its old position and not merely
    // be present.
    EXPECT_EQ(names(*wealth), order);
    CGXLine* por = wealth->FindLine("POR");
    ASSERT_NE(por, nullptr);
    EXPECT_EQ(por->GetValues(), values);
    EXPECT_EQ(por->GetMaximum(), *std::max_element(values.begin(), values.end()));
    EXPECT_TRUE(por->IsShown());
}

// Every saved page comes back from the saved game with the same values to
// three decimals, the monarchs with their fields.
TEST_F(PagesInAGame, TheWholeSectionRoundTripsThroughASavedGame)
{
    CGXCountry* spain = Country("SPA");
    for (int year = 0; year < 3; ++year) {
        // The incomes are 10.123, 20.246 and 30.369, which use the three decimals that are
        // compared and make each year differ from the last.
        spain->m_pLedger->thisYearIncome[0] = 10.123f * (year + 1);
        Report().AddAnotherYear();
    }
    auto* monarchs = dynamic_cast<CGXEYRMonarchListingTable*>(Report().GetPage(3));
    CGXEndOfYearReport::_pCountry = spain;
    spain->m_fVP = 17.5f;
    monarchs->AddMonarch(spain->GetMonarch());
    CGXEndOfYearReport::_pCountry = kept;

    // Turns the graphs and the monarchs' records into strings. Nothing in the result points into a
    // game, and Report() is asked for on each call, so the same function serves before the save
    // and after the load.
    auto snapshot = [&] {
        std::vector<std::string> out;
        for (int n = 0; n < CGXEndOfYearReport::kPages; ++n)
            if (auto* g = dynamic_cast<CGXGraph*>(Report().GetPage(n)))
                for (CGXLine* line : g->GetLines()) {
                    std::string s = std::to_string(n) + " " + line->GetName() + ":";
                    for (float v : line->GetValues()) {
                        char t[32];
                        // Values are compared as text with three decimals, so digits lost beyond
                        // that by saving do not count as a difference.
                        std::snprintf(t, sizeof t, " %.3f", v);
                        s += t;
                    }
                    char m[32];
                    std::snprintf(m, sizeof m, " max %.3f", line->GetMaximum());
                    out.push_back(s + m);
                }
        for (const COldMonarch* m : dynamic_cast<CGXEYRMonarchListingTable*>(Report().GetPage(3))->GetMonarchs())
            out.push_back(std::string(m->name) + " " + std::to_string(m->ADM) + std::to_string(m->DIP) +
                          std::to_string(m->MIL) + " " + std::to_string(m->vp) + " " +
                          std::to_string(m->startdate.year) + "/" + std::to_string(m->deathdate.year));
        return out;
    };
    const std::vector<std::string> before = snapshot();
    // Guards the comparison at the end, which two empty snapshots would also satisfy.
    ASSERT_GT(before.size(), 30u);
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/report.gxg"), 1);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/report.gxg", 5);
    gEventScheduler.ProcessAll();  // a loaded game's start adds no value
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
