// The country table: the class each control word builds on the host and on
// a client, and the core queries.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <algorithm>
#include <string>
#include <typeinfo>

#include "foundation/Lexer.h"
#include "foundation/countrydb.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "program/GameAssembly.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "windows/Player.h"
#include "world/ScenarioInfo.h"
#include "world/MinorCountries.h"
#include "world/Cheats.h"
#include "world/MinorCountryClasses.h"

namespace {

// The hook lambda in SetUp reads this at each call, so a test can turn the session from host to
// client between two constructions without installing the hooks again. TearDown leaves it as the
// last test set it.
bool gHost = true;

// Gives each test a running session with an empty country table around it. SetUp answers the
// session questions through gGameHooks and lends the global state the fixture's own scenario
// header; TearDown takes both back, because the header dies with the fixture.
class Factory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A computer country reads its personality file on the host, with
        // the keyword table start-up builds.
        CLexer::InitTokens();
        // The three session hooks are assigned after this call so that the test's answers are the
        // ones that stand.
        InstallGameAssembly();
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return gHost; };
        gGlobal.m_pScenarioInfo = &header;
    }
    void TearDown() override
    {
        // The loop variable is a reference to the slot itself, so the null is written to the table
        // and not to a copy. Deleting an empty slot does nothing.
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        gpPlayer = nullptr;
        gGlobal.m_pScenarioInfo = nullptr;
        // The default hooks come back only after the countries are deleted, so their destructors
        // still run with the test's session in place.
        gGameHooks = CGXGameHooks();
        gCountryControl[7] = 0;
    }
    CGXScenarioInformation header;
};

TEST_F(Factory, TheControlWordChoosesTheClassOnHostAndClient)
{
    // Only two control words depend on the session: 0 builds CGXAI on the host and a plain
    // CGXCountry on a client, and 1 builds CGXTutorial instead of CGXPlayer when the header's
    // tutorial flag is set. For 0 the flag changes nothing, and the unlisted word 9 falls back to
    // CGXCountry.
    struct Case {
        int control;
        bool host;
        bool tutorial;
        const std::type_info& built;
    } cases[] = {
        {0, true, false, typeid(CGXAI)},           {0, false, false, typeid(CGXCountry)},
        {1, true, false, typeid(CGXPlayer)},       {1, false, false, typeid(CGXPlayer)},
        {1, true, true, typeid(CGXTutorial)},      {1, false, true, typeid(CGXTutorial)},
        {2, true, false, typeid(CGXCountry)},      {2, false, true, typeid(CGXCountry)},
        {3, true, false, typeid(CGXCountry)},      {3, false, false, typeid(CGXCountry)},
        {4, true, false, typeid(CGXRebels)},       {5, false, false, typeid(CGXNatives)},
        {6, true, true, typeid(CGXPirates)},       {7, false, false, typeid(CGXMercenaries)},
        {0, true, true, typeid(CGXAI)},            {9, true, false, typeid(CGXCountry)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " host " << c.host << " tutorial " << c.tutorial);
        gHost = c.host;
        header.m_bTutorial = c.tutorial ? 1 : 0;
        gCountryControl[7] = c.control;
        CGXCountry* k = CGXCountry::ConstructCountry(7);
        ASSERT_NE(k, nullptr);
        // typeid of the dereferenced pointer gives the exact dynamic type, so a derived class does
        // not pass where plain CGXCountry is expected, as it would with dynamic_cast.
        EXPECT_EQ(typeid(*k), c.built);
        EXPECT_EQ(CGXCountry::_pCountry[7], k);
        EXPECT_EQ(k->GetID(), CGXID(kIdTypeCountry, 7));
        EXPECT_STREQ(k->m_szTag, CCountryDB::IDToTag(7));
        EXPECT_EQ(k->IsAI(), c.control == 0 && c.host);
        // Building with control 1 also makes the country the local player, in the tutorial as
        // well; with another control word gpPlayer has to stay null.
        EXPECT_EQ(gpPlayer == k, c.control == 1);
        ASSERT_NE(k->m_pDiplomacySprites->countryShield.GetImage(), nullptr);
        EXPECT_STREQ(k->m_pDiplomacySprites->countryShield.GetImage()->key.name, CGXCountry::GetShieldName(7));
        EXPECT_EQ(k->m_pDiplomacy->relation[12].country, 12);
        // A tutorial country reads the script (the sample's DB/tutorial.csv
        // for a header that names none) when it is built.
        if (auto* t = dynamic_cast<CGXTutorial*>(k))
            EXPECT_EQ(t->PartsLeft(), 53);
        delete k;
        // Without this reset the next country could be allocated at the address just freed and
        // seem to be the player.
        gpPlayer = nullptr;
    }
    // The valid slots are 0 to 339; one step outside on either side yields null and no country.
    EXPECT_EQ(CGXCountry::ConstructCountry(-1), nullptr);
    EXPECT_EQ(CGXCountry::ConstructCountry(340), nullptr);
}

TEST_F(Factory, TheGameListHoldsEveryCountryBuiltAndHandsThemEventsForEverybody)
{
    {
        CGXObjectList list;
        // The list has to be in place before the first construction, since countries join it while
        // they are being built.
        gpGameQ = &list;
        for (int slot : {5, 6, 7}) {
            gCountryControl[slot] = kControlRemoteHuman;
            CGXCountry::ConstructCountry(slot);
        }
        ASSERT_EQ(list.GetSize(), 3);
        EXPECT_STREQ(static_cast<CGXObj*>(CGXCountry::_pCountry[6])->GetName(), CCountryDB::IDToName(6));
        // Every country hears it, not only the first to answer.
        CGXGenericEvent godMode(_CGXEVT_ENABLE_GODMODE_, ALLID);
        EXPECT_EQ(list.Update(&godMode), 0);
        for (int slot : {5, 6, 7})
            EXPECT_EQ(CGXCountry::_pCountry[slot]->m_bGodMode, 1) << slot;
        // A country that goes leaves the list; the list deletes the others
        // when the game's objects go.
        delete CGXCountry::_pCountry[6];
        EXPECT_EQ(list.GetSize(), 2);
        EXPECT_TRUE(list.Contains(CGXCountry::_pCountry[5]));
    }
    gpGameQ = nullptr;
    for (int slot : {5, 6, 7}) {
        // Slot 6 was emptied by the explicit delete, slots 5 and 7 when the list went out of scope
        // at the end of the block; a country's destructor clears its own slot.
        EXPECT_EQ(CGXCountry::_pCountry[slot], nullptr) << slot;
        gCountryControl[slot] = 0;
    }
}

TEST_F(Factory, PolicySlidersFromTheTableStayInsideZeroToTen)
{
    // The country database is global, so the whole record is saved and put back. The checks use
    // EXPECT, which carries on after a failure, so the restore is still reached.
    const CCountryDB saved = DBCountries[7];
    const int32_t table[8] = {-5, 0, 3, 10, 11, 1000, 5, -1};
    std::memcpy(DBCountries[7].policy, table, sizeof table);
    CGXCountry* k = CGXCountry::ConstructCountry(7);
    const int32_t expected[8] = {0, 0, 3, 10, 10, 10, 5, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(k->GetPolicy(i), expected[i]) << i;
    DBCountries[7] = saved;
}

TEST(CountryQueries, CoreQueriesAtTheirEdges)
{
    // Slots 0 and 335 to 339 exist in the table but do not count as real countries; -1 and 340 lie
    // outside it.
    for (int id : {0, 335, 336, 337, 338, 339, -1, 340})
        EXPECT_FALSE(CGXCountry::IsRealCountry(id)) << id;
    for (int id : {1, 2, 200, 334})
        EXPECT_TRUE(CGXCountry::IsRealCountry(id)) << id;
    struct Province {
        int id;
        bool valid;
    } provinces[] = {{0, false}, {1, true}, {2019, true}, {2020, false}, {-4, false}};
    for (const Province& p : provinces)
        EXPECT_EQ(CGXCountry::IsValidProvince(p.id), p.valid) << p.id;
    for (int id = 0; id < 340; ++id)
        EXPECT_EQ(CGXCountry::IsDestinedForCollapse(id), id == 54 || id == 136) << id;
    struct Terrain {
        int slot;
        int terrain;
    } terrains[] = {{1, 1}, {11, 11}, {12, 12}, {13, 12}, {334, 12}};
    // The terrain follows the slot up to 12 and stays there: slot 11 gives 11, slots 13 and 334
    // both give 12.
    for (const Terrain& t : terrains) {
        CGXCountry k(t.slot);
        EXPECT_EQ(k.GetTerrainID(), t.terrain) << t.slot;
    }
}

TEST(CountryQueries, ColoursByIndex)
{
    const CCountryDB saved = DBCountries[8];
    struct Case {
        int index;
        // Index 22 still has a colour of its own, while 23, -1 and 500 all get the fallback 255,
        // 192, 96.
        uint8_t r, g, b;
    } cases[] = {{0, 0, 0, 0},      {7, 255, 255, 0},  {9, 255, 255, 0},   {12, 0, 0, 255},
                 {22, 255, 160, 0}, {23, 255, 192, 96}, {-1, 255, 192, 96}, {500, 255, 192, 96}};
    for (const Case& c : cases) {
        DBCountries[8].color = c.index;
        // No expected colour contains 1, 2 or 3, so a component the call left unwritten shows up,
        // even for black.
        uint8_t rgb[3] = {1, 2, 3};
        CGXCountry::GetCountryColor(8, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.index;
        EXPECT_EQ(rgb[1], c.g) << c.index;
        EXPECT_EQ(rgb[2], c.b) << c.index;
    }
    // Fantasy mode reads its own index.
    DBCountries[8].color = 0;
    // The normal index is black at this point, so a red of 255 can only come from the fantasy
    // index.
    DBCountries[8].fantasyColor = 16;
    CGXCheats::_isFantasy = 1;
    uint8_t rgb[3];
    CGXCountry::GetCountryColor(8, rgb);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    CGXCheats::_isFantasy = 0;
    DBCountries[8] = saved;
}

TEST(CountryQueries, FlagAndShieldNamesCarryTheExtensionOnlyOfAnExistingCountry)
{
    const std::string tag = CCountryDB::IDToTag(9);
    EXPECT_EQ(std::string(CGXCountry::GetFlagName(9)), "GFX/Map/Flags/flag_" + tag + ".bmp");
    auto* k = new CGXCountry(9);
    // The name functions take only a slot number and find the extension through this table, so the
    // country must be entered here first.
    CGXCountry::_pCountry[9] = k;
    k->SetFlagNameExtension("_rep");
    EXPECT_EQ(std::string(CGXCountry::GetFlagName(9)), "GFX/Map/Flags/flag_" + tag + "_rep.bmp");
    EXPECT_EQ(std::string(CGXCountry::GetShieldName(9)), "GFX/Map/Shields/shield_" + tag + "_rep.bmp");
    EXPECT_EQ(std::string(CGXCountry::GetSmallShieldName(9)),
              "GFX/Map/Shields/small/smallshield_" + tag + "_rep.bmp");
    // An over-long extension is cut to the member.
    const std::string longText(400, 'x');
    k->SetFlagNameExtension(longText.c_str());
    // The 400 characters are cut to 255, which leaves room for the terminating null.
    EXPECT_EQ(std::strlen(k->m_szFlagNameExtension), 255u);
    delete k;
}

TEST(CountryQueries, EnvoyStocksStayBetweenZeroAndTheirMaximum)
{
    CGXCountry k(10);
    k.AddMerchants(2.5f);
    // 2.5 - 10 would be -7.5; the stock stops at 0 instead of going into debt.
    k.AddMerchants(-10.0f);
    EXPECT_FLOAT_EQ(k.m_fMerchants, 0.0f);
    k.AddMerchants(100.0f);
    EXPECT_FLOAT_EQ(k.m_fMerchants, k.GetMaxMerchants());
    k.AddColonists(1.5f);
    k.AddDiplomats(7.0f);
    k.AddMissionaries(-1.0f);
    EXPECT_FLOAT_EQ(k.m_fColonists, 1.5f);
    EXPECT_FLOAT_EQ(k.m_fDiplomats, k.GetMaxDiplomats());
    EXPECT_FLOAT_EQ(k.m_fMissionaries, 0.0f);
}

TEST(CountryQueries, ListSumsSkipEmptySlots)
{
    CGXCountryList list;
    EXPECT_FLOAT_EQ(list.GetLandPower(), 0.0f);
    auto* a = new CGXCountry(11);
    CGXCountry::_pCountry[11] = a;
    a->m_fLandPower = 2.5f;
    a->m_fNavalPower = 1.5f;
    list.Append(11);
    list.Append(12);  // no country
    EXPECT_FLOAT_EQ(list.GetLandPower(), 2.5f);
    EXPECT_FLOAT_EQ(list.GetNavalPower(), 1.5f);
    EXPECT_FLOAT_EQ(list.GetFinancialPower(), 1.0f);
    delete a;
}

TEST(CountryQueries, TheOccupiedSlotsFollowEveryWriteToTheTableAsAWalkOfItWould)
{
    // The reference answer: a full walk in ascending slot order. Comparing the vectors checks
    // slots, pointers, order and count together.
    auto walked = [] {
        std::vector<std::pair<CGXCountryID, CGXCountry*>> out;
        for (int k = 0; k < CGXCountry::kSlots; ++k)
            if (CGXCountry::_pCountry[k])
                out.emplace_back(k, CGXCountry::_pCountry[k]);
        return out;
    };
    auto listed = [] {
        std::vector<std::pair<CGXCountryID, CGXCountry*>> out;
        const CGXCountry::OccupiedSlots& o = CGXCountry::Occupied();
        for (int i = 0; i < o.count; ++i)
            out.emplace_back(o.slot[i], o.country[i]);
        return out;
    };
    CGXCountry a(0), b(7), c(339);
    // The elements are raw pointers, so a write to the table announces itself to nobody; Occupied
    // must still give the current picture on its next call.
    CGXCountry*(&table)[CGXCountry::kSlots] = CGXCountry::_pCountry;
    // The steps build on each other and their order matters. Before the swap, c stands in both
    // slot 8 and slot 339; the swap then leaves c in 0 and a in 8, with the same slots filled and
    // the same count, so only the pointers reveal the change. The last step empties the table
    // before the local countries are destroyed.
    const struct {
        const char* why;
        std::function<void()> write;
    } writes[] = {
        {"an empty table", [] {}},
        {"the first slot", [&] { table[0] = &a; }},
        {"a middle slot", [&] { table[7] = &b; }},
        {"the last slot", [&] { table[339] = &c; }},
        {"a country moved to another slot", [&] {
             table[8] = table[7];
             table[7] = nullptr;
         }},
        {"another country in the same slot", [&] { table[8] = &c; }},
        {"two countries swapped", [&] { std::swap(table[0], table[8]); }},
        {"a slot emptied", [&] { table[339] = nullptr; }},
        {"all emptied", [&] { std::fill(std::begin(table), std::end(table), nullptr); }},
    };
    std::fill(std::begin(table), std::end(table), nullptr);
    for (const auto& w : writes) {
        w.write();
        EXPECT_EQ(listed(), walked()) << w.why;
    }
}

TEST(CountryQueries, BaseInitSetsThePersonalityOfSlotFourOnly)
{
    // Neither country is entered in the table; Init picks the file from the slot number given to
    // the constructor.
    CGXCountry four(4), five(5);
    EXPECT_EQ(four.Init(), 0);
    five.Init();
    EXPECT_STREQ(four.m_szAIFile, "holland.ai");
    EXPECT_STREQ(five.m_szAIFile, "default.ai");
}

}  // namespace
