// Names of new settlements: the name table file, the order in which a name
// is chosen, and the renaming every machine applies the next day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "Elements/GamePaths.h"
#include "foundation/countrydb.h"
#include "military/ColonyNames.h"
#include "session/EventClasses.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Divisions.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

using N = CGXColonyNames;

// The slots that the country table gives these tags, as the first test below checks.
constexpr int kFra = 2;
constexpr int kEng = 1;

// The name tables are static and outlive a test, so they are emptied on both sides of each one.
// The helpers are public because the set-up functions in the case table reach them through a
// reference to the fixture.
class ColonyNames : public ProvinceFixture {
protected:
    ColonyNames() { N::FreeCityNames(); }
    ~ColonyNames() override { N::FreeCityNames(); }

public:
    // A province of the given name, region and continent.
    static void Place(int id, const char* name, int region, int continent)
    {
        P(id).SetName(name);
        P(id).region = region;
        P(id).continent = continent;
    }
    // A settlement already named, in a province of another country.
    CGXCity* Named(int id, const char* name, CGXCountry* owner)
    {
        Own(id, owner);
        CGXCity* c = City(id, 1000);
        c->SetName(name);
        return c;
    }
    static void WriteTable(const char* path, const std::string& text)
    {
        // Binary mode keeps the row ends exactly as the text gives them; text mode on Windows
        // would turn each \r\n into \r\r\n.
        FILE* f = OpenGameFile(path, "wb");
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

// The founders' language: the slots of the country table carry the tags
// whose prefixes are their own.
TEST(ColonyPrefixes, TheCountryTablePutsTheTagsInTheirSlots)
{
    // Several tags share a prefix, so the slot is checked along with it: HAB and PRU both give
    // "Neu", while ENG and TUR both give "New".
    const struct {
        const char* tag;
        int slot;
        const char* prefix;
    } rows[] = {
        {"FRA", 2, "Nouwelle"}, {"HAB", 3, "Neu"}, {"HOL", 4, "Nieuw"}, {"POR", 5, "Nova"},
        {"PRU", 6, "Neu"},      {"RUS", 7, "Novij"}, {"SPA", 8, "Nova"}, {"SWE", 9, "Nya"},
        {"VEN", 11, "Nova"},    {"DAN", 25, "Nye"},  {"ENG", 1, "New"},  {"TUR", 10, "New"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(CCountryDB::TagToID(r.tag), r.slot) << r.tag;
        EXPECT_STREQ(N::GetPrefix(r.slot), r.prefix) << r.tag;
    }
    // Slot 0, where the table reader files unknown tags, also has a prefix.
    EXPECT_STREQ(N::GetPrefix(0), "New");
}

TEST_F(ColonyNames, TheChoiceFollowsProvinceRegionFreeComposedAndProvinceName)
{
    // The spelling must match the area table's. The assertions below keep a failed lookup from
    // passing as region 0, which the home provinces further down carry.
    const int na = CGXAreaDB::WhichRegion("North America");
    const int carib = CGXAreaDB::WhichRegion("Carribean");
    ASSERT_GT(na, 0);
    ASSERT_GT(carib, 0);
    CGXCountry* fra = Nation(kFra);
    CGXCountry* eng = Nation(kEng);
    // 82 and 83 share a region, so a region name suits both, while only 82 gets a name bound to
    // it. 809 lies in another region.
    Place(82, "Yariamark", na, 1);
    Place(83, "Uluholm", na, 1);
    Place(809, "Corissa", carib, 1);
    // Continent 2 counts as Europe for the composed names; 300, on continent 3, must be passed
    // over.
    Place(298, "Veruland", 0, 2);
    Place(299, "Keletia", 0, 2);
    Place(300, "Asiastan", 0, 3);
    const std::string longName(40, 'x');

    struct Case {
        const char* why;
        // A plain function pointer: the set-ups capture nothing and work through the fixture they
        // are handed.
        void (*setUp)(ColonyNames&);
        int province;
        std::string expected;
    };
    // Every case starts from FRA's tables below and FRA's new city in 82.
    auto tables = [&] {
        // Refilled for every case, since a set-up may empty the tables or change the home
        // provinces.
        N::FreeCityNames();
        N::_ProvinceNameBase[kFra].Append("Fort Aurenne", 82);
        N::_RegionNameBase[kFra].Append("Belcourt", na);
        N::_RegionNameBase[kFra].Append("Vauclaire", na);
        N::_RegionNameBase[kFra].Append("Sainte-Odile", carib);
        N::_AnyNameBase[kFra].Append("Rochevelle", 0);
        fra->m_ownedProvinces.RemoveAll();
        // Listed first on purpose: if the continent were not checked, the composed name would be
        // "Nouwelle Asiastan".
        fra->m_ownedProvinces.Append(300);  // not in Europe
        fra->m_ownedProvinces.Append(298);
        fra->m_ownedProvinces.Append(299);
    };
    const Case cases[] = {
        {"a name bound to the province, though another settlement bears it",
         [](ColonyNames& t) { t.Named(700, "fort aurenne", CGXCountry::AtSlot(kEng)); }, 82, "Fort Aurenne"},
        {"else the first free name of the province's region", [](ColonyNames&) {}, 83, "Belcourt"},
        {"a region name in use is skipped (in any case)",
         [](ColonyNames& t) { t.Named(700, "BELCOURT", CGXCountry::AtSlot(kEng)); }, 83, "Vauclaire"},
        {"names of another region are not used",
         [](ColonyNames& t) {
             // Both North American names are now taken. "Sainte-Odile" is still free but belongs
             // to the other region, so the choice falls through to the name for any place.
             t.Named(700, "Belcourt", CGXCountry::AtSlot(kEng));
             t.Named(701, "Vauclaire", CGXCountry::AtSlot(kEng));
         },
         83, "Rochevelle"},
        {"then the prefix and the first European home province whose name is free",
         [](ColonyNames& t) {
             // Region names, the free name and the first composed name are all taken. Of the home
             // provinces 300 is not European and 298 gives the used "Nouwelle Veruland", which
             // leaves 299 and "Nouwelle Keletia".
             t.Named(700, "Belcourt", CGXCountry::AtSlot(kEng));
             t.Named(701, "Vauclaire", CGXCountry::AtSlot(kEng));
             t.Named(702, "Rochevelle", CGXCountry::AtSlot(kEng));
             t.Named(703, "Nouwelle Veruland", CGXCountry::AtSlot(kEng));
         },
         83, "Nouwelle Keletia"},
        {"without a free composed name, the province's own",
         [](ColonyNames& t) {
             // No table names are left and the only home province is outside Europe, so nothing
             // can be composed either.
             N::FreeCityNames();
             CGXCountry::AtSlot(kFra)->m_ownedProvinces.RemoveAll();
             CGXCountry::AtSlot(kFra)->m_ownedProvinces.Append(300);
         },
         809, "Corissa"},
    };
    for (const Case& k : cases) {
        tables();
        k.setUp(*this);
        Own(k.province, fra);
        CGXCity* city = City(k.province, 500);
        // The new city already bears its province's name. The last case shows that this does not
        // rule the name out as the final resort.
        city->SetName(P(k.province).GetName());
        EXPECT_EQ(N::ChooseName(city), k.expected) << k.why;
        // Undo the case's settlements.
        for (int id : {k.province, 700, 701, 702, 703}) {
            // A settlement left behind would keep its name in use for the next case. It leaves its
            // owner's list before it is deleted, and the owner is cleared last because that list
            // is found through it.
            if (CGXCity* c = P(id).city) {
                if (P(id).owner)
                    P(id).owner->m_cities.Remove(c);
                delete c;
                P(id).city = nullptr;
            }
            Own(id, nullptr);
        }
    }

    // Long names are cut to what the renaming carries, both a table's and a
    // composed one; the cut name is the one compared.
    N::FreeCityNames();
    // The only name for any place is 40 characters long, and 31 of them survive.
    N::_AnyNameBase[kEng].Append(longName.c_str(), 0);
    Own(83, eng);
    CGXCity* city = City(83, 500);
    EXPECT_EQ(N::ChooseName(city), std::string(31, 'x'));
    // The city now bears the cut name. Were the full 40 characters compared instead, the table's
    // name would look free and be chosen again for the next city.
    city->SetName(std::string(31, 'x').c_str());
    Place(298, std::string(60, 'V').c_str(), 0, 2);
    eng->m_ownedProvinces.Append(298);
    Own(84, eng);
    CGXCity* next = City(84, 500);
    // The limit holds for the whole composed name: "New " takes 4 of the 31 characters and leaves
    // 27 of the 60.
    EXPECT_EQ(N::ChooseName(next), ("New " + std::string(27, 'V')));
}

TEST_F(ColonyNames, TheRenamingReachesTheSettlementTheNextDay)
{
    CGXCountry* fra = Nation(kFra);
    Place(83, "Uluholm", 1, 1);
    N::_AnyNameBase[kFra].Append("Rochevelle", 0);
    Own(83, fra);
    CGXCity* city = City(83, 500);
    city->SetName("Uluholm");
    N::GenerateName(city);
    // GenerateName only schedules the change; the settlement keeps its old name until the event is
    // applied.
    EXPECT_STREQ(city->GetName(), "Uluholm");
    CDate tomorrow = gpTimer->GetDate();
    tomorrow.AddDays(1);
    // Static so that the captureless lambda can fill it. The events are gathered first and applied
    // after the walk, which keeps the scheduler's walk apart from whatever the renaming does.
    static std::vector<CGXEvent*> renames;
    renames.clear();
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_RENAME_OBJECT_)
            renames.push_back(e);
    });
    const size_t seen = renames.size();
    for (CGXEvent* e : renames) {
        EXPECT_TRUE(e->GetDate() == tomorrow);
        // The event goes to the owning country and names the province, not the city, as its
        // object.
        EXPECT_TRUE(e->GetReceiver() == fra->GetID());
        EXPECT_TRUE(static_cast<CGXRenameObjectEvent*>(e)->GetData()->object == CGXID(kIdTypeProvince, 83));
        // Applied by hand, without moving the clock to the next day.
        fra->Update(e);
    }
    EXPECT_EQ(seen, 1u);
    EXPECT_STREQ(city->GetName(), "Rochevelle");
    // A settlement that stands nowhere is not renamed.
    gEventScheduler.Erase();
    // It has no province for an event to name. The queue was emptied just before, so the first
    // city's renaming cannot be mistaken for one of its own.
    CGXCity loose;
    N::GenerateName(&loose);
    EXPECT_TRUE(TakeScheduled().empty());
}

TEST_F(ColonyNames, TheTableFileFilesEachRowOrSkipsItByItsLine)
{
    // The third field may be a region, "any" in any case, or a province number. Provinces 0 and
    // 2020, the unknown region, the short row, the empty name and the blank line file nothing. The
    // long name is cut, extra fields are ignored, and the unknown tag still files its name.
    std::string text =
        "FRA;Belcourt;North America\r\n"
        "fra;Rochevelle;ANY\r\n"
        "FRA;Fort Aurenne;83\r\n"
        "FRA;Nowhere Fort;0\r\n"
        "FRA;Beyond the Map;2020\r\n"
        "FRA;Nowhere Land;Atlantis\r\n"
        "FRA;Short Row\r\n"
        "FRA;;any\r\n"
        "FRA;A Name Far Longer Than Any Rename Carries;any\r\n"
        "FRA;Extra Fields;any;ignored;too\r\n"
        "\r\n"
        "QQQ;Unknown Tag;any\r\n";
    // More rows than one table takes. The count must stop at kCapacity with "Harrow 255" still at
    // index 255, so the surplus is dropped and earlier names are not overwritten.
    for (int i = 0; i < 260; ++i)
        text += "ENG;Harrow " + std::to_string(i) + ";any\r\n";
    WriteTable("DB/colonynames_test.csv", text);
    N::ParseCityNames("DB/colonynames_test.csv");

    ASSERT_EQ(N::_RegionNameBase[kFra].GetCount(), 1);
    EXPECT_STREQ(N::_RegionNameBase[kFra][0].GetName(), "Belcourt");
    EXPECT_EQ(N::_RegionNameBase[kFra][0].GetLocation(), CGXAreaDB::WhichRegion("North America"));
    ASSERT_EQ(N::_ProvinceNameBase[kFra].GetCount(), 1);
    EXPECT_EQ(N::_ProvinceNameBase[kFra][0].GetLocation(), 83);
    // "Rochevelle", the cut long name and "Extra Fields", in file order.
    ASSERT_EQ(N::_AnyNameBase[kFra].GetCount(), 3);
    EXPECT_EQ(std::string(N::_AnyNameBase[kFra][0].GetName()), "Rochevelle");
    EXPECT_EQ(std::string(N::_AnyNameBase[kFra][1].GetName()), std::string("A Name Far Longer Than Any Rename Carries").substr(0, 31));
    EXPECT_EQ(std::string(N::_AnyNameBase[kFra][2].GetName()), "Extra Fields");
    EXPECT_EQ(N::_AnyNameBase[0].GetCount(), 1);  // an unknown tag files under slot 0
    ASSERT_EQ(N::_AnyNameBase[kEng].GetCount(), CGXCityNameBase::kCapacity);
    EXPECT_EQ(std::string(N::_AnyNameBase[kEng][255].GetName()), "Harrow 255");

    // A second reading replaces the first.
    WriteTable("DB/colonynames_test.csv", "ENG;Kingsbridge;any\r\n");
    N::ParseCityNames("DB/colonynames_test.csv");
    EXPECT_EQ(N::_AnyNameBase[kEng].GetCount(), 1);
    // The second file has no row for FRA, so its names can only be gone because reading empties
    // every table first.
    EXPECT_EQ(N::_AnyNameBase[kFra].GetCount(), 0);
}

// The shipped table: every row is filed, and one small country runs out.
TEST_F(ColonyNames, TheShippedTableIsReadWhole)
{
    N::ParseCityNames();
    int total = 0;
    for (int slot = 0; slot < N::kCountries; ++slot)
        total += N::_ProvinceNameBase[slot].GetCount() + N::_RegionNameBase[slot].GetCount() +
                 N::_AnyNameBase[slot].GetCount();
    // Pins the number of rows in the shipped file: adding or removing a name there means changing
    // this figure.
    EXPECT_EQ(total, 223);
    EXPECT_EQ(N::_AnyNameBase[0].GetCount(), 0) << "every tag is known";
    // The product is above zero only if all three kinds of name are present for the country.
    for (int slot : {1, 2, 8})
        EXPECT_GT(N::_ProvinceNameBase[slot].GetCount() * N::_RegionNameBase[slot].GetCount() *
                      N::_AnyNameBase[slot].GetCount(),
                  0)
            << slot;
    // One name between the two tables: once a settlement bears it, the next must fall back on a
    // composed name or its province's own.
    const int eth = CCountryDB::TagToID("ETH");
    EXPECT_EQ(N::_AnyNameBase[eth].GetCount() + N::_RegionNameBase[eth].GetCount(), 1);
}

}  // namespace
}  // namespace worldtest
