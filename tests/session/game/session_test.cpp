// The game session: building from the sample scenario, saving and loading
// again, deferred saves, the consistency check, the checksums.
#include <csignal>
#include <cstring>
#include <vector>
#include <sys/resource.h>

#include "GameFixture.h"
#include "foundation/Fatal.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "session/EventClasses.h"
#include "session/GameWriter.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/Preferences.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/TradingPost.h"
#include "world/Goods.h"

using sessiontest::GameFixture;
using sessiontest::kScenario;
using sessiontest::ReadFile;
using sessiontest::WriteFile;

namespace {

// The saved text without the option file line, which names the file itself.
std::string WithoutOptionFile(std::string text)
{
    size_t at = text.find("optionfile = \"");
    if (at != std::string::npos) {
        size_t end = text.find('"', at + 14);
        text.erase(at, end - at + 1);
    }
    return text;
}

class SessionTest : public GameFixture {};

TEST_F(SessionTest, BuildsTheSampleScenario)
{
    new CGXGame(kScenario, 42);
    ASSERT_NE(gpGame, nullptr);
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    ASSERT_NE(header, nullptr);
    EXPECT_STREQ(header->m_szName, "1492 - The Age of Discovery");
    EXPECT_EQ(header->m_nCount, 4);
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1492));
    EXPECT_EQ(gGlobal.m_EndDate, CDate(29, 11, 1792));
    EXPECT_EQ(gGlobal.m_nEmperor, CCountryDB::TagToID("HAB"));
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), CCountryDB::TagToID("SPA"));
    EXPECT_NE(gpPlayer, nullptr);
    EXPECT_EQ(gpPlayer->GetCountryID(), 1);
    // The special countries exist; the game waits for its start signal.
    for (int id : {336, 337, 338, 339})
        EXPECT_NE(CGXCountry::_pCountry[id], nullptr);
    EXPECT_EQ(CGXGame::InGame(), 1);
    EXPECT_EQ(gpGame->m_bWaitingForTimer, 1);
    // The game-started event is posted; processing it marks the session.
    gEventScheduler.ProcessAll();
    EXPECT_EQ(gpGame->m_bStarted, 1);
}

TEST_F(SessionTest, CountriesOfferedByTheHeaderAreMajor)
{
    WriteFile(UserPath("Scenarios/major.gxg"),
              "header = { name = \"m\" SPA = { } }\n"
              "globaldata = { startdate = { year = 1500 month = may day = 0 } }\n"
              "country = { tag = SPA }\ncountry = { tag = POR }\ncountry = { tag = ENG }\n");
    new CGXGame("Scenarios/major.gxg", 1);
    EXPECT_EQ(CGXCountry::_pCountry[CCountryDB::TagToID("SPA")]->m_bMajor, 1);
    EXPECT_EQ(CGXCountry::_pCountry[CCountryDB::TagToID("POR")]->m_bMajor, 0);
}

// A scenario may leave a country's monarch table empty on purpose (its
// historical rulers all reigned before the start). The saved game writes no
// table then; loaded again, the country must not take up the tag's table
// file, whose rulers would come back from the past.
TEST_F(SessionTest, AnEmptyMonarchTableStaysEmptyThroughSaveAndLoad)
{
    WriteFile(UserPath("DB/monarchs/monarchs.ENG"),
              "historicalmonarch = { id = { type = 6 id = 901 } name = \"Halric\" ADM = 6 DIP = 7 MIL = 7 "
              "startdate = { year = 1509 month = january day = 0 } deathdate = { year = 1547 month = january day = 0 } }\n");
    WriteFile(UserPath("Scenarios/late.gxg"),
              "header = { name = \"late\" ENG = { } }\n"
              "globaldata = { startdate = { year = 1700 month = january day = 0 } }\n"
              "country = { tag = ENG monarchtable = { } }\n"
              "country = { tag = FRA }\n");
    auto tables = [] {
        return std::pair{CGXCountry::_pCountry[CCountryDB::TagToID("ENG")]->m_pMonarchTable->GetSize(),
                         CGXCountry::_pCountry[CCountryDB::TagToID("FRA")]->m_pMonarchTable->GetSize()};
    };
    new CGXGame("Scenarios/late.gxg", 1);
    const auto [england, france] = tables();
    EXPECT_EQ(england, 0);
    EXPECT_GT(france, 0) << "a country without a table statement reads its tag's file";
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/late.gxg"), 1);
    const std::string first = ReadFile(UserPath("Scenarios/Save Games/late.gxg"));
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/late.gxg", 1);
    EXPECT_EQ(tables(), std::pair(england, france));
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/again.gxg"), 1);
    EXPECT_EQ(WithoutOptionFile(ReadFile(UserPath("Scenarios/Save Games/again.gxg"))), WithoutOptionFile(first));
}

std::vector<std::pair<int, std::string>> gBarSteps;
int gBarDestroyed = 0;

// The loading bar goes 12, 15, then one step per country read, then 95.
TEST_F(SessionTest, LoadingBarStepsOncePerCountry)
{
    gBarSteps.clear();
    gBarDestroyed = 0;
    gGameHooks.LoadingBarStep = [](int percent, const char* key) { gBarSteps.emplace_back(percent, key); };
    gGameHooks.LoadingBarDestroy = [] { ++gBarDestroyed; };
    new CGXGame(kScenario, 1);
    std::vector<std::pair<int, std::string>> expected = {{12, "INIT_PROVINCES"}};
    for (int percent = 15; percent <= 32; ++percent)  // the sample's seventeen countries
        expected.emplace_back(percent, "INIT_SCENARIO");
    expected.emplace_back(95, "INIT_SCRIPT");
    EXPECT_EQ(gBarSteps, expected);
    EXPECT_EQ(gBarDestroyed, 1);
    // Countries read outside a build (no bar) move nothing.
    gBarSteps.clear();
    delete gpGame;
    gpGame = nullptr;
    ASSERT_NE(gParserHooks.AdvanceLoadingBar, nullptr);
    gParserHooks.AdvanceLoadingBar();
    EXPECT_TRUE(gBarSteps.empty());
    EXPECT_EQ(gBarDestroyed, 1);
}

TEST_F(SessionTest, StandardGameEndsInTheChosenYear)
{
    // The scenario schedules other dated events too (monarchs' accessions).
    static CGXEvent* end;
    auto findEnd = [] {
        end = nullptr;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == static_cast<uint32_t>(_CGXEVT_GAME_END_))
                end = e;
        });
        return end;
    };
    CGXGame::_nEndYear = 1700;
    new CGXGame(kScenario, 1);
    ASSERT_NE(findEnd(), nullptr);
    EXPECT_EQ(end->GetDate(), CDate(29, 11, 1700));
    delete gpGame;
    gpGame = nullptr;

    // An end year past the clock's last day ends on that day: the date
    // never goes further.
    CGXGame::_nEndYear = 1820;
    new CGXGame(kScenario, 1);
    ASSERT_NE(findEnd(), nullptr);
    EXPECT_EQ(end->GetDate(), CDate(0, 0, 1820));
    delete gpGame;
    gpGame = nullptr;

    // A scenario whose end lies past the clock's last day keeps its day
    // and month in a standard game's earlier year.
    CGXGame::_nEndYear = 1819;
    new CGXGame("Scenarios/campaign1419.gxg", 1);
    ASSERT_NE(findEnd(), nullptr);
    EXPECT_EQ(end->GetDate(), CDate(29, 11, 1819));
    delete gpGame;
    gpGame = nullptr;

    CGXGame::_nGameType = 1;  // supremacy keeps the scenario's end
    new CGXGame(kScenario, 1);
    ASSERT_NE(findEnd(), nullptr);
    EXPECT_EQ(end->GetDate(), CDate(29, 11, 1792));
}

TEST_F(SessionTest, LoadSaveLoadSaveGivesTheSameText)
{
    new CGXGame(kScenario, 7);
    settings->SetWord(CSettings::kWordGameSpeed, 5);
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/first.gxg"), 1);
    const std::string first = ReadFile(UserPath("Scenarios/Save Games/first.gxg"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.rfind("header = ", 0), 0u);
    EXPECT_NE(first.find("saved = yes"), std::string::npos);
    EXPECT_NE(first.find("optionfile = \"Scenarios/Save Games/first.gxg.cfg\""), std::string::npos);
    EXPECT_NE(first.find("interface = "), std::string::npos);
    // Nothing goes into the data folder.
    EXPECT_FALSE(std::filesystem::exists(std::string(VT2_DATA_DIR) + "/Scenarios/Save Games/first.gxg"));

    delete gpGame;
    gpGame = nullptr;
    settings->SetWord(CSettings::kWordGameSpeed, 0);
    new CGXGame("Scenarios/Save Games/first.gxg", 7);
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_bSaved, 1);
    // The game speed comes back as the very index that was saved.
    EXPECT_EQ(header->m_Preset[2], 5);
    EXPECT_EQ(header->PresetGameSpeedIndex(), 5);
    settings->SetWord(CSettings::kWordGameSpeed, header->PresetGameSpeedIndex());
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/second.gxg"), 1);
    const std::string second = ReadFile(UserPath("Scenarios/Save Games/second.gxg"));
    EXPECT_EQ(WithoutOptionFile(first), WithoutOptionFile(second));
    EXPECT_EQ(settings->GetWord(CSettings::kWordGameSpeed), 5);
}

// Only the country played on this machine has a player name; the others
// answer an empty one, and a save names no player for them, or the
// single-player page would list every computer country as played.
TEST_F(SessionTest, ASaveNamesOnlyTheCountriesPlayersPlay)
{
    auto* const before = gGameHooks.PlayerNameOfCountry;
    gGameHooks.PlayerNameOfCountry = [](int32_t country) -> const char* { return country == 1 ? "Somebody" : ""; };
    new CGXGame(kScenario, 7);
    const int saved = gpGame->SaveAs("Scenarios/Save Games/named.gxg");
    gGameHooks.PlayerNameOfCountry = before;
    ASSERT_EQ(saved, 1);
    const std::string text = ReadFile(UserPath("Scenarios/Save Games/named.gxg"));
    const std::string named = std::string("playername = \"") + CCountryDB::IDToName(1) + " : Somebody\"";
    const size_t first = text.find("playername");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.compare(first, named.size(), named), 0) << text.substr(first, 80);
    EXPECT_EQ(text.find("playername", first + 1), std::string::npos) << text.substr(text.find("playername", first + 1), 80);
}

TEST_F(SessionTest, SampleCountriesKeepTheirWholeRecordsThroughASave)
{
    new CGXGame(kScenario, 7);
    const CGXCountry* spa = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
    ASSERT_NE(spa, nullptr);
    EXPECT_STREQ(spa->m_szFlagNameExtension, "_old");
    EXPECT_FLOAT_EQ(spa->m_fVP, 12.0f);
    EXPECT_FLOAT_EQ(spa->m_fVPAtLastRank, 10.0f);
    EXPECT_EQ(spa->m_nMissionType, 3);
    EXPECT_EQ(spa->m_revoltRiskMods.GetSize(), 1);
    EXPECT_EQ(spa->m_pArchivedGameEvents->GetSize(), 1);
    // Spain's personality is its own block; Portugal names the default file.
    EXPECT_EQ(spa->m_pAIPrefs->war, 4);
    EXPECT_TRUE(spa->m_pAIPrefs->counterreform);
    EXPECT_FLOAT_EQ(spa->m_pAIPrefs->conquer.distance, 0.75f);
    EXPECT_EQ(spa->m_pAIPrefs->combat.GetSize(), 2);
    EXPECT_EQ(spa->m_pAIPrefs->flags.IsFlagSet("Reconquista"), 1);
    const CGXCountry* por = CGXCountry::_pCountry[CCountryDB::TagToID("POR")];
    ASSERT_NE(por, nullptr);
    EXPECT_EQ(por->m_pAIPrefs->war, 3);
    EXPECT_EQ(por->m_pAIPrefs->flags.IsFlagSet("default_personality"), 1);
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/countries.gxg"), 1);
    const std::string saved = ReadFile(UserPath("Scenarios/Save Games/countries.gxg"));
    for (const char* text : {"flagname = \"_old\"", "missionname = \"Hold the coast\"", "archivedgameevents = ",
                             "diplomaticdates = ", "wardates = ", "revoltrisk = ", "loansize = 250",
                             "monarchtable = ", "reconquista = yes", "new_world = no", "counterreform = yes"})
        EXPECT_NE(saved.find(text), std::string::npos) << text;
}

TEST_F(SessionTest, SampleMissionGameObjectivesAndBooksLoad)
{
    new CGXGame(kScenario, 7);
    auto at = [](const char* tag) { return CGXCountry::_pCountry[CCountryDB::TagToID(tag)]; };
    CGXCountry* por = at("POR");
    CGXCountry* eng = at("ENG");
    CGXCountry* fra = at("FRA");
    ASSERT_TRUE(por && eng && fra);
    auto listed = [](const CGXCountry* c) {
        std::vector<int> out;
        for (int id : c->m_missionAreas)
            out.push_back(id);
        return out;
    };
    EXPECT_EQ(por->m_bMajor, 1);
    EXPECT_EQ(por->m_nMissionType, 6);
    EXPECT_STREQ(por->GetMissionAreaName(), "The trading posts of the world");
    EXPECT_EQ(listed(eng), (std::vector<int>{337, 338, 377}));
    EXPECT_EQ(listed(fra), (std::vector<int>{CCountryDB::TagToID("SPA"), CCountryDB::TagToID("POR")}));
    EXPECT_FLOAT_EQ(fra->m_fMissionPercentage, 10.0f);
    EXPECT_STREQ(fra->GetMissionAreaName(), "A name the texts do not know");
    // Their books: shares, envoys, a bank loan, exceptional taxes.
    EXPECT_FLOAT_EQ(por->m_afInvestment[0], 0.3f);
    EXPECT_FLOAT_EQ(por->m_fMerchants, 2.5f);
    EXPECT_EQ(eng->m_loans.GetSize(), 1);
    EXPECT_EQ(fra->m_nTax, 4);
    EXPECT_FLOAT_EQ(fra->m_fWarExhaustion, 2.25f);
    EXPECT_FLOAT_EQ(fra->m_fInflation, 0.05f);
}

TEST_F(SessionTest, TheSampleRebelsHoldASpanishCityWhereRisingsMayComeBack)
{
    new CGXGame(kScenario, 7);
    CGXCountry* spa = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
    ASSERT_NE(spa, nullptr);
    const CProvince* norurum = CProvince::GetProvince(105);
    EXPECT_EQ(norurum->owner, spa);
    ASSERT_NE(norurum->controller, nullptr);
    EXPECT_EQ(norurum->controller->GetCountryID(), CGXCountry::kRebels);
    EXPECT_EQ(spa->GetNumOfRevolts(), 1);
    for (const char* tag : {"ROY", "FPR", "SPR"})
        EXPECT_TRUE(norurum->revoltCountries.Contains(CCountryDB::TagToID(tag))) << tag;
    // In 1492 none of them may rise yet; once the reformed faith has
    // appeared, the French protestants may.
    EXPECT_EQ(spa->CreateCountriesFromRevolts(true), 0);
    gpTimer->SetDate(CDate(0, 0, 1520));
    gpClient->m_EventFlags[2] = 1;
    EXPECT_EQ(spa->CreateCountriesFromRevolts(true), 1);
}

// The game's own start values the centres of trade by what their provinces
// trade: in the sample world they are worth something, each twelve times the
// monthly trade value of its provinces.
TEST_F(SessionTest, TheSampleCentresOfTradeAreWorthTheirProvincesTrade)
{
    new CGXGame(kScenario, 7);
    gEventScheduler.ProcessAll();
    CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess;
    ASSERT_NE(process, nullptr);
    ASSERT_GT(process->count, 0);
    int valued = 0;
    for (int k = 0; k < process->count; ++k) {
        const CGXCOT* centre = process->cot[k];
        float sum = 0.0f;
        for (int id = 1; id <= 2019; ++id)
            if (CProvince::GetProvince(id)->cot == centre)
                sum += 12.0f * CProvince::GetProvince(id)->GetTradeValue();
        EXPECT_NEAR(centre->value, sum, 0.001f * sum + 0.001f) << centre->GetLocation();
        valued += centre->value > 0.0f;
    }
    EXPECT_GT(valued, 0);
}

TEST_F(SessionTest, ScenarioIdsCarryOnTheRunTimeCounterThroughSaveAndLoad)
{
    // The scenario's ids for slots 0 and 1; this machine is slot 0. Each of
    // the twelve alliance, war and war-side records of the global data takes
    // a fresh id before it reads its own; each of the 22 armies and fleets
    // takes one for its own default leader; each of the two sieges raises a
    // garrison with a general, the garrison with a default leader of its own.
    constexpr uint32_t kLoaded = 12 + 22 + 2 * 3;
    new CGXGame(kScenario, 7);
    EXPECT_EQ(CIdentity::CurrentID, CGXID(kIdTypeFirstDynamic, 88 + kLoaded));
    CGXDynamicObject unit;
    unit.Create();
    const uint32_t mine = 88 + kLoaded + 1;
    EXPECT_EQ(unit.GetID(), CGXID(kIdTypeFirstDynamic, mine));
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/ids.gxg"), 1);
    const std::string saved = ReadFile(UserPath("Scenarios/Save Games/ids.gxg"));
    EXPECT_NE(saved.find("id = { type = 4712 id = " + std::to_string(mine) + " }"), std::string::npos);
    unit.Destroy();

    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/ids.gxg", 7);
    EXPECT_EQ(CIdentity::CurrentID, CGXID(kIdTypeFirstDynamic, mine + kLoaded));
}

// What no save carries (the default leaders, the garrisons and their
// generals) is made again by every load; the counter a save hands on stays
// the highest id the saved game itself holds.
TEST_F(SessionTest, ObjectsNoSaveCarriesLeaveTheSavedCounterAlone)
{
    new CGXGame(kScenario, 7);
    CGXID ids[2];
    CIdentity::GetMaxID(ids, 2);
    EXPECT_EQ(ids[0], CGXID(kIdTypeFirstDynamic, 88)) << "the last id the scenario's records hold";
    CGXDynamicObject carried;
    carried.Create();
    CIdentity::GetMaxID(ids, 2);
    EXPECT_EQ(ids[0], carried.GetID());
    CIdentity local;
    local.Create();
    local.KeepOutOfSaves();
    CIdentity::GetMaxID(ids, 2);
    EXPECT_EQ(ids[0], carried.GetID());
    carried.Destroy();
}

// The sample's armies, fleets and running combats, as the scenario sets
// them and as a saved game brings them back.
TEST_F(SessionTest, TheSampleArmiesFleetsAndCombatsComeBackFromASave)
{
    auto unit = [](uint32_t n) {
        return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(kIdTypeFirstDynamic, n))));
    };
    auto combatIn = [](int province) -> CGXCombat* {
        const CProvince* p = CProvince::GetProvince(province);
        return p->HasCombat() ? *p->combats->Begin() : nullptr;
    };
    auto ids = [](CGXUnitList* list) {
        std::vector<uint32_t> out;
        if (list)
            for (CGXUnit* u : *list)
                out.push_back(u->GetID().number);
        return out;
    };
    auto check = [&](const CDate& loaded) {
        int armies = 0, fleets = 0, building = 0;
        for (const CGXCountry* c : CGXCountry::_pCountry) {
            if (!c)
                continue;
            for (CGXUnit* u : c->m_units)
                if (!u->IsDeleted() && u->GetID().number < 100)  // not a garrison
                    ++(u->isNaval() ? fleets : armies);
            building += c->m_unitsUnderDevelopment.GetSize();
        }
        EXPECT_EQ(armies, 11);
        EXPECT_EQ(fleets, 9);
        EXPECT_EQ(building, 2);
        ASSERT_TRUE(unit(67) && unit(68));
        EXPECT_TRUE(unit(67)->IsUnderDevelopment());
        EXPECT_EQ(unit(68)->GetDate(), CDate(0, 5, 1492));

        // Fleets with armies aboard, off their own coast and on the open sea.
        ASSERT_TRUE(unit(66) && unit(70));
        EXPECT_EQ(unit(66)->GetCarryingFleet(), unit(65));
        EXPECT_EQ(unit(70)->GetCarryingFleet(), unit(69));
        EXPECT_EQ(unit(66)->GetLocation(), 0);
        EXPECT_TRUE(CProvince::GetProvince(66)->units->Contains(unit(65)));
        EXPECT_TRUE(CProvince::GetProvince(1086)->units->Contains(unit(69)));
        EXPECT_FLOAT_EQ(unit(69)->GetFleet()->GetGalleys(), 3.0f);

        // Leaders: historical ones and generated ones.
        ASSERT_EQ(unit(61)->GetLeaders().GetSize(), 1);
        EXPECT_TRUE((*unit(61)->GetLeaders().Begin())->IsHistorical());
        ASSERT_EQ(unit(77)->GetLeaders().GetSize(), 1);
        EXPECT_EQ((*unit(77)->GetLeaders().Begin())->GetID(), CGXID(kIdTypeFirstDynamic, 88));

        // A march three days from its end, and a retreat.
        EXPECT_EQ(unit(64)->GetLocation(), 103);
        std::vector<int> path;
        for (int id : unit(64)->GetPath())
            path.push_back(id);
        EXPECT_EQ(path, (std::vector<int>{143, 183}));
        CDate arrival = loaded;
        arrival.AddDays(3);
        EXPECT_EQ(unit(64)->GetArrivalDate(), arrival);
        EXPECT_TRUE(unit(73)->IsRetreating());

        // The combats: a battle on land and one at sea; a siege and an
        // assault come back as sieges, the besiegers being strong enough.
        struct Expected {
            int province, type;
            std::vector<uint32_t> attackers, defenders;
        };
        for (const Expected& e : {Expected{146, kCombatLand, {71}, {62}}, Expected{1464, kCombatNaval, {76}, {77}},
                                  Expected{102, kCombatSiege, {72}, {}}, Expected{105, kCombatSiege, {63}, {}}}) {
            SCOPED_TRACE(e.province);
            CGXCombat* c = combatIn(e.province);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->type, e.type);
            EXPECT_EQ(ids(c->GetAttacker()->GetUnits()), e.attackers);
            if (e.type != kCombatSiege)
                EXPECT_EQ(ids(c->GetDefender()->GetUnits()), e.defenders);
        }
        CGXUnitList* garrison = combatIn(102)->GetDefender()->GetUnits();
        EXPECT_EQ(garrison->GetInf(), 8500);
        EXPECT_EQ(garrison->GetArt(), 20);
        const CGXCity* coraburg = CProvince::GetProvince(102)->city;
        EXPECT_EQ(coraburg->GetP(), 4);
        EXPECT_FLOAT_EQ(coraburg->GetD(), 0.5f);
        EXPECT_EQ(coraburg->GetBreaches(), 1);
        EXPECT_EQ(combatIn(105)->GetDefender()->GetUnits()->GetInf(), 2000);
        EXPECT_FLOAT_EQ(combatIn(146)->GetDefender()->GetCurrentMorale(), 2.5f);
    };

    new CGXGame(kScenario, 7);
    gEventScheduler.ProcessAll();
    {
        SCOPED_TRACE("the scenario");
        check(gpTimer->GetDate());
    }
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/units.gxg"), 1);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/units.gxg", 7);
    gEventScheduler.ProcessAll();
    SCOPED_TRACE("the saved game");
    check(gpTimer->GetDate());
}

// The scenario's province records change single provinces of the table; a
// saved game keeps exactly those changes.
TEST_F(SessionTest, ProvinceRecordsOfTheScenarioSurviveSaveAndLoad)
{
    auto check = [] {
        EXPECT_EQ(CProvince::GetProvince(337)->religion, GXRELIGION_PROTESTANT);
        EXPECT_EQ(CProvince::GetProvince(337)->whiteman, 1);
        EXPECT_EQ(CProvince::GetProvince(338)->culture, CGXCulture::Which("swiss"));
        EXPECT_EQ(CProvince::GetProvince(338)->nationalismDate, CDate(2, 2, 1480));
        EXPECT_EQ(CProvince::GetProvince(377)->manpower, 12);
        EXPECT_EQ(CProvince::GetProvince(377)->revoltRiskModifier, 2);
        ASSERT_NE(CProvince::GetProvince(378)->goods, nullptr);
        EXPECT_EQ(CProvince::GetProvince(378)->goods->type, 17);
        EXPECT_EQ(CProvince::GetProvince(399)->income, 20);
        EXPECT_EQ(CProvince::GetProvince(1083)->storm, 1);
        EXPECT_EQ(CProvince::GetProvince(1083)->winter, 1);
        // The works under way, in their saved order, under their ids.
        auto actions = [](int id) {
            std::vector<int> out;
            for (auto it = CProvince::GetProvince(id)->constructions.Begin(); !it.IsEnd(); it = it.Next())
                out.push_back((*it)->action);
            return out;
        };
        EXPECT_EQ(actions(102), (std::vector<int>{3, 14}));
        EXPECT_EQ(actions(103), (std::vector<int>{10, 12}));
        EXPECT_EQ(actions(106), (std::vector<int>{15}));
        EXPECT_EQ(actions(337), (std::vector<int>{27}));
        EXPECT_EQ(actions(184), (std::vector<int>{9, 8}));
        const CGXConstruction* missionary = *CProvince::GetProvince(337)->constructions.Begin();
        EXPECT_EQ(missionary->GetID(), CGXID(kIdTypeFirstDynamic, 46));
        EXPECT_TRUE(missionary->success);
        EXPECT_EQ(missionary->level, 1);
        EXPECT_EQ(missionary->country, CCountryDB::TagToID("SPA"));
    };
    new CGXGame(kScenario, 7);
    check();
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/provinces.gxg"), 1);
    const std::string saved = ReadFile(UserPath("Scenarios/Save Games/provinces.gxg"));
    EXPECT_NE(saved.find("income = 20"), std::string::npos);
    EXPECT_NE(saved.find("culture = \"swiss\""), std::string::npos);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/provinces.gxg", 7);
    check();
    // A province the records do not name is the table's.
    EXPECT_EQ(CProvince::GetProvince(400)->income, CProvince::GetProvince(400)->tableIncome);
}

TEST_F(SessionTest, ScenarioPresetSpeedIsOnTheOptionsScale)
{
    new CGXGame(kScenario, 7);
    // "set_gamespeed = 1" in a scenario means index 3.
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_bSaved, 0);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->PresetGameSpeedIndex(), 3);
}

TEST_F(SessionTest, InterruptedSaveLeavesTheOldFileIntact)
{
    new CGXGame(kScenario, 7);
    const char* name = "Scenarios/Save Games/autosave.gxg";
    ASSERT_EQ(gpGame->SaveAs(name), 1);
    const std::string good = ReadFile(UserPath(name));

    // Let every file grow to 2000 bytes only: the save fails half-way.
    gpPlayer->merchantToggle = 1;
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    gpGame->RequestSave(name);
    gpGame->PollSaveLoad();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(gpGame->m_nLastSaveResult, 0);
    EXPECT_EQ(ReadFile(UserPath(name)), good);
    for (const auto& entry : std::filesystem::directory_iterator(UserPath("Scenarios/Save Games")))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The clock was restarted after the failed save all the same.
    EXPECT_EQ(gpGame->m_bSaveRequested, 0);
}

TEST_F(SessionTest, SaveIntoAnUnwritablePlaceFailsWithoutAFatalError)
{
    new CGXGame(kScenario, 7);
    // "Scenarios/Blocked" is a file, so nothing can be written below it.
    WriteFile(UserPath("Scenarios/Blocked"), "x");
    EXPECT_EQ(gpGame->SaveAs("Scenarios/Blocked/game.gxg"), 0);
    EXPECT_EQ(sessiontest::ReadFile(UserPath("Scenarios/Blocked")), "x");
}

TEST_F(SessionTest, DeferredSaveWritesTheOptionsFileBesideIt)
{
    new CGXGame(kScenario, 7);
    gpGame->RequestSave("Scenarios/Save Games/menu.gxg");
    gpGame->PollSaveLoad();
    EXPECT_EQ(gpGame->m_nLastSaveResult, 1);
    EXPECT_EQ(ReadFile(UserPath("Scenarios/Save Games/menu.gxg.cfg")).size(), 2368u);
}

TEST_F(SessionTest, SaveThenLoadInOneFrameLoadsWhatWasSaved)
{
    new CGXGame(kScenario, 7);
    gpGame->RequestSave("Scenarios/Save Games/both.gxg");
    gpGame->m_bLoadRequested = 1;
    gpGame->PollSaveLoad();
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_bSaved, 1);
    EXPECT_STREQ(gpGame->GetFileName(), "Scenarios/Save Games/both.gxg");
}

// What the sample scenario holds of alliances, wars and SPA's relations.
std::string DiplomacySnapshot()
{
    std::string s;
    auto date = [](const CDate& d) {
        return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day) + " ";
    };
    auto side = [&](const CGXAlliance* a) {
        std::string t = std::to_string(a->GetID().number) + ":" + std::to_string(a->type) + " " +
                        date(a->startDate) + date(a->expiryDate);
        for (int c : a->participants)
            t += std::to_string(c) + ",";
        return t + "\n";
    };
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        s += side(static_cast<CGXAlliance*>(*it));
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* w = static_cast<CGXWar*>(*it);
        s += "war " + std::to_string(w->GetID().number) + " " + date(w->startDate) + date(w->lastBattleDate) +
             std::to_string(w->GetBattleScoreAttacker(0, 0)) + "/" + std::to_string(w->GetBattleScoreDefender(0, 0)) +
             "\n" + side(w->attackers) + side(w->defenders);
    }
    CGXCountry* spa = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
    for (const char* tag : {"POR", "FRA"}) {
        const CGXDipRelation& r = spa->m_pDiplomacy->relation[CCountryDB::TagToID(tag)];
        s += std::string(tag) + " " + std::to_string(r.value) + " " + std::to_string(r.trade) +
             std::to_string(r.refuseTrade) + std::to_string(r.atWar) + std::to_string(r.dynastic) + " " +
             date(r.warned) + date(r.guaranteed);
        for (auto it = r.casusBelli.Begin(); !it.IsEnd(); it = it.Next()) {
            auto* cb = static_cast<CGXCasusBelli*>(*it);
            s += std::to_string(cb->temporary) + date(cb->expiryDate);
        }
        s += "\n";
    }
    return s;
}

TEST_F(SessionTest, SampleDiplomacyLoadsAndSavesBackUnchanged)
{
    new CGXGame(kScenario, 7);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), 6);
    ASSERT_EQ(gGlobal.m_WarList.GetSize(), 2);
    const int spa = CCountryDB::TagToID("SPA"), fra = CCountryDB::TagToID("FRA"), por = CCountryDB::TagToID("POR");
    const CGXDipRelation& r = CGXCountry::_pCountry[spa]->m_pDiplomacy->relation[fra];
    EXPECT_TRUE(r.atWar);  // the relation flags were computed at start-up
    EXPECT_EQ(r.casusBelli.GetSize(), 2);
    EXPECT_TRUE(CGXCountry::_pCountry[spa]->m_pDiplomacy->relation[por].dynastic);
    const std::string before = DiplomacySnapshot();
    gpGame->RequestSave("Scenarios/Save Games/diplomacy.gxg");
    gpGame->m_bLoadRequested = 1;
    gpGame->PollSaveLoad();
    ASSERT_EQ(gGlobal.m_pScenarioInfo->m_bSaved, 1);
    EXPECT_EQ(DiplomacySnapshot(), before);
}

TEST_F(SessionTest, ConsistencyCheckMessages)
{
    new CGXGame(kScenario, 7);
    CGXCountry* eng = CGXCountry::_pCountry[1];
    struct Case {
        bool owner, controller, settlement;
        const char* message;
    } cases[] = {
        {true, true, false, "Province 12 is specified as owned by England but without a settlement"},
        {true, false, true, "Province 12 is specified as owned by England but nobody is specified as controller"},
        {false, true, false,
         "Province 12 is specified as controlled by England but nobody is specified as owner"},
    };
    for (const Case& c : cases) {
        CProvince& p = *CProvince::GetProvince(12);
        p.ResetGameState();
        p.owner = c.owner ? eng : nullptr;
        p.controller = c.controller ? eng : nullptr;
        p.hasCity = c.settlement;
        try {
            gpGame->CheckIfScenarioValid();
            ADD_FAILURE() << "no fatal error for " << c.message;
        } catch (const CFatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    CProvince& p = *CProvince::GetProvince(12);
    p.ResetGameState();
    p.owner = p.controller = eng;
    p.hasCity = 1;
    p.maxNatives = p.natives = 9;
    gpGame->CheckIfScenarioValid();
    EXPECT_EQ(p.natives, 0);
    EXPECT_EQ(p.maxNatives, 0);

    CGXGame::_pCOTCalcProcess->AddCOT(new CGXCOT);
    CGXGame::_pCOTCalcProcess->cot[0]->location = 44;
    EXPECT_THROW(
        {
            try {
                gpGame->CheckIfScenarioValid();
            } catch (const CFatalError& e) {
                EXPECT_STREQ(e.what(), "COT specified at 44 but no owner of province");
                throw;
            }
        },
        CFatalError);
}

TEST_F(SessionTest, UnknownKeysStayFatal)
{
    WriteFile(UserPath("Scenarios/bad.gxg"),
              "header = { name = \"x\" }\nglobaldata = { startdate = { year = 1500 month = may day = 0 } "
              "colour = red }\n");
    EXPECT_THROW(new CGXGame("Scenarios/bad.gxg", 1), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("Globals : Unexpected field"), std::string::npos);
    EXPECT_EQ(gpGame, nullptr);
    WriteFile(UserPath("Scenarios/bad2.gxg"), "header = { name = \"x\" }\ncountry = { tag = ENG armies = 5 }\n");
    EXPECT_THROW(new CGXGame("Scenarios/bad2.gxg", 1), CFatalError);
}

TEST_F(SessionTest, UpdateReactsOnlyToItsFourTypes)
{
    new CGXGame(kScenario, 7);
    CGXCOTCalcProcess* cot = CGXGame::_pCOTCalcProcess;
    auto* centre = new CGXCOT;
    centre->SetLocation(44);
    cot->AddCOT(centre);
    const int tivBase = CProvince::GetProvince(44)->tivBase;
    CGXGenericEvent other(24, ALLID);
    EXPECT_EQ(gpGame->Update(&other), 0);
    EXPECT_EQ(centre->stagnation, 0.0f);
    CGXTimerEvent month(22, ALLID), year(23, ALLID);
    CGXGenericEvent end(81, ALLID);
    gpGame->Update(&month);
    EXPECT_FLOAT_EQ(centre->stagnation, 3.0f / 12.0f);  // no merchants, no level
    centre->stagnation = 100.0f;
    gpGame->Update(&year);  // the stagnated centre is removed
    for (int i = 0; i < cot->count; ++i)
        EXPECT_NE(cot->cot[i]->GetLocation(), 44);
    EXPECT_EQ(CProvince::GetProvince(44)->tivBase, tivBase - 35);
    gpGame->Update(&end);
    EXPECT_EQ(gpGame->m_bEnded, 1);
}

TEST_F(SessionTest, FantasyGameDrawsTheSameProvincesFromTheSameSeed)
{
    WriteFile(UserPath("Scenarios/fantasy.gxg"),
              "header = { name = \"f\" }\nglobaldata = { startdate = { year = 1500 month = may day = 0 } "
              "desc = \"Fantasy\" }\n");
    new CGXGame("Scenarios/fantasy.gxg", 99);
    std::vector<int> first;
    // Provinces 380 to 429 are mostly land in the sample world.
    for (int i = 380; i < 430; ++i)
        first.push_back(CProvince::GetProvince(i)->income * 1000 + CProvince::GetProvince(i)->maxNatives);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/fantasy.gxg", 99);
    for (int i = 380; i < 430; ++i)
        EXPECT_EQ(first[i - 380], CProvince::GetProvince(i)->income * 1000 + CProvince::GetProvince(i)->maxNatives);
    EXPECT_GE(CProvince::GetProvince(399)->income, 6);  // land without a capital
}

TEST(SessionChecksum, ModifyChecksumWrapsUnsigned)
{
    int32_t c = CGXGame::MixChecksum(0, 5);
    EXPECT_EQ(c, 10);
    EXPECT_EQ(CGXGame::MixChecksum(c, 3), 26);
    // (0x7FFFFFFF x 2 | 0xFFFFFFFF) + 0xFFFFFFFF wraps to 0xFFFFFFFE.
    EXPECT_EQ(static_cast<uint32_t>(CGXGame::MixChecksum(INT32_MAX, -1)), 0xFFFFFFFEu);
}

TEST(SessionChecksum, FileChecksumAddsWholeLittleEndianWords)
{
    sessiontest::Folders folders("checksum");
    WriteFile(folders.data + "DB/seven.bin", std::string("\x01\x00\x00\x00\x02\x03\x04", 7));
    EXPECT_EQ(get_file_checksum("DB/seven.bin"), 1);
    WriteFile(folders.data + "DB/two.bin", std::string("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8));
    EXPECT_EQ(get_file_checksum("DB/two.bin"), 1);
    EXPECT_EQ(get_file_checksum("DB/missing.bin"), 0);
}

}  // namespace

namespace {

// The sample scenario's settlements and centre of trade come back from a
// saved game as they were read.
class SampleSettlements : public sessiontest::GameFixture {};

TEST_F(SampleSettlements, CitiesTradingPostAndCentreSurviveSaveAndLoad)
{
    auto check = [] {
        const int spa = CCountryDB::TagToID("SPA");
        CProvince& seat = *CProvince::GetProvince(102);
        ASSERT_NE(seat.city, nullptr);
        EXPECT_EQ(seat.owner, CGXCountry::_pCountry[spa]);
        EXPECT_TRUE(seat.city->isCity());
        EXPECT_EQ(seat.city->capital, 1);
        EXPECT_EQ(CGXCountry::_pCountry[spa]->m_nCapital, 102);
        EXPECT_TRUE(seat.HasShipyard());
        ASSERT_NE(CProvince::GetProvince(106)->tradingPost, nullptr);
        EXPECT_TRUE(CProvince::GetProvince(103)->city->isColony());
        ASSERT_EQ(CGXGame::_pCOTCalcProcess->count, 1);
        CGXCOT* cot = CGXGame::_pCOTCalcProcess->cot[0];
        EXPECT_EQ(seat.cot, cot);
        ASSERT_NE(cot->GetMerchant(CCountryDB::TagToID("POR")), nullptr);
        EXPECT_FLOAT_EQ(cot->GetMerchant(CCountryDB::TagToID("POR"))->level, 1.5f);
    };
    new CGXGame(kScenario, 7);
    check();
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/settlements.gxg"), 1);
    const std::string saved = ReadFile(UserPath("Scenarios/Save Games/settlements.gxg"));
    EXPECT_NE(saved.find("cot = "), std::string::npos);
    // The top-level province blocks (a country's mission names its province too).
    EXPECT_LT(saved.rfind("\nprovince = "), saved.find("cot = "));
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/settlements.gxg", 7);
    check();
}

}  // namespace

namespace {

std::vector<std::string> gStartBoxes;

void RecordStartBox(int32_t country, const char* key) { gStartBoxes.push_back(std::to_string(country) + " " + key); }

bool StartTimerWaiting()
{
    static bool found;
    found = false;
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == static_cast<uint32_t>(_CGXEVT_START_GAME_TIMER_))
            found = true;
    });
    return found;
}

}  // namespace

// A new game opens its start box for the local player with the key of its
// game type, and waits for it; a tutorial opens none and starts at once.
TEST_F(SessionTest, AGameOpensItsStartBoxByTypeAndATutorialStartsAtOnce)
{
    gGameHooks.OpenStartBox = RecordStartBox;
    const struct {
        int type;
        const char* key;
    } types[] = {{0, "STANDARDGAME"}, {1, "VICTORYGAME"}, {2, "DEATHMATCH"}, {3, "SCENARIOMISS"}, {9, "STANDARDGAME"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.key);
        gStartBoxes.clear();
        CGXGame::_nGameType = t.type;
        new CGXGame(kScenario, 1);
        EXPECT_EQ(gStartBoxes, (std::vector<std::string>{std::string("1 ") + t.key}));
        EXPECT_FALSE(StartTimerWaiting());
        delete gpGame;
        gpGame = nullptr;
    }
    CGXGame::_nGameType = 0;

    std::string text = ReadFile(std::string(VT2_DATA_DIR) + "/" + kScenario);
    const size_t at = text.find("header = {");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 10, " tutorial = yes");
    WriteFile(UserPath("Scenarios/tutorial.gxg"), text);
    gStartBoxes.clear();
    new CGXGame("Scenarios/tutorial.gxg", 1);
    EXPECT_EQ(CGXGame::IsTutorial(), 1);
    EXPECT_TRUE(gStartBoxes.empty());
    EXPECT_TRUE(StartTimerWaiting());
}
