// The global game state: loss distributors, the control table, time periods,
// the imperial election, the monthly white peace and the globaldata block.
#include <cstring>
#include <vector>

#include "session/Scheduler.h"
#include "GameFixture.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "session/EventClasses.h"
#include "world/Province.h"
#include "nations/CountryCreationInfo.h"
#include "nations/Firsts.h"
#include "world/Cheats.h"
#include "nations/Country.h"

using sessiontest::GameFixture;
using sessiontest::WriteFile;

namespace {

// What the host's month decides is posted: it is applied once the step that
// decided it is over, as on the other machines.
void Elect()
{
    gGlobal.ElectEmperor();
    gEventScheduler.ProcessAll();
}

void HostMonth()
{
    gGlobal.HandleUpdate();
    gEventScheduler.ProcessAll();
}


TEST(LossDistributors, SubstractOrderedAndEvenly)
{
    struct Case {
        bool evenly;
        std::vector<float> values;
        float amount;
        std::vector<float> after;
        float left;
    } cases[] = {
        {false, {3, 4}, 5, {0, 2}, 0},
        {false, {3, 4}, 10, {0, 0}, 3},
        {false, {3, 4}, 0, {3, 4}, 0},
        {false, {}, 4, {}, 4},
        {true, {1, 5, 5}, 6, {0, 2.5f, 2.5f}, 0},
        {true, {1, 5, 5}, 20, {0, 0, 0}, 9},
        {true, {2, 2}, -1, {2, 2}, -1},
    };
    for (Case& c : cases) {
        float left = c.evenly ? SubstractEvenly(c.values.data(), static_cast<int>(c.values.size()), c.amount)
                              : SubstractOrdered(c.values.data(), static_cast<int>(c.values.size()), c.amount);
        EXPECT_FLOAT_EQ(left, c.left);
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_FLOAT_EQ(c.values[i], c.after[i]) << i;
    }
}

TEST(GlobalHelpers, ControlTableAndTimePeriods)
{
    gCountryControl[5] = 1;
    ClearCountryControl();
    for (int i = 0; i < 336; ++i)
        ASSERT_EQ(gCountryControl[i], 0);
    EXPECT_EQ(gCountryControl[336], 7);
    EXPECT_EQ(gCountryControl[337], 6);
    EXPECT_EQ(gCountryControl[338], 5);
    EXPECT_EQ(gCountryControl[339], 4);
    EXPECT_EQ(CGXGlobal::GetTimePeriod(1519), 0);
    EXPECT_EQ(CGXGlobal::GetTimePeriod(1520), 1);
    EXPECT_EQ(CGXGlobal::GetTimePeriod(1759), 5);
    EXPECT_EQ(CGXGlobal::GetTimePeriod(1760), 6);
}

// A game built from the sample scenario, with small worlds set up by hand.
class GlobalTest : public GameFixture {
protected:
    GlobalTest()
    {
        new CGXGame(sessiontest::kScenario, 3);
        gEventScheduler.Erase();
    }

    // A country with a monarch and a capital province on a continent.
    CGXCountry* Country(int id, int religion, int continent = 2)
    {
        CGXCountry* c = CGXCountry::_pCountry[id];
        if (!c)
            c = CGXCountry::ConstructCountry(id);
        c->m_religion.religion = static_cast<GXReligionType>(religion);
        c->hasMonarch = 1;
        c->m_nCapital = 100 + id;
        CProvince::GetProvince(100 + id)->continent = continent;
        return c;
    }
    void RemoveCountry(int id)
    {
        // The sample's battles and sieges hold the countries' units and
        // garrisons: they end first, as at the end of a game.
        for (int p = 0; p < CGameMapProvince::kSaved; ++p)
            CGameMapProvince::Province[p].DeleteCombatList();
        delete CGXCountry::_pCountry[id];
        CGXCountry::_pCountry[id] = nullptr;
    }
};

// Records new-emperor events as they are processed.
int gEmperorEvents = 0;
int gLastEmperor = -1;

class EmperorWatcher : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int Update(CGXEvent* e) override
    {
        if (e->GetType() == _CGXEVT_NEW_EMPEROR_) {
            ++gEmperorEvents;
            gLastEmperor = GetCountryID();
        }
        return 0;
    }
};

TEST_F(GlobalTest, ElectionWeighsRelationsOfTheMembers)
{
    for (int id = 0; id < CGXCountry::kSlots; ++id)
        if (CGXCountry::_pCountry[id])
            RemoveCountry(id);
    DBCountries[20].empire = 2;  // KLE
    DBCountries[19].empire = 1;  // BAY
    for (int id : {19, 20, 30}) {
        auto* c = new EmperorWatcher(id);
        CGXCountry::_pCountry[id] = c;
        c->m_religion.religion = static_cast<GXReligionType>(GXRELIGION_CATHOLIC);
        c->hasMonarch = 1;
        c->m_nCapital = 100 + id;
        CProvince::GetProvince(100 + id)->continent = 2;
    }
    // Country 30 is catholic but no member; members like it.
    CGXCountry::_pCountry[30]->m_pDiplomacy->relation[19].value = 150.0f;
    CGXCountry::_pCountry[30]->m_pDiplomacy->relation[20].value = 150.0f;
    gEmperorEvents = 0;
    GameSrand(1);
    Elect();
    EXPECT_EQ(gEmperorEvents, 1);
    // 30: (250 x 1) + (250 x 2) = 750 and at most 9 from chance; 20: its own
    // 200 plus (100 x 2) + (100 x 1); 19: 200 + 300.
    EXPECT_EQ(gLastEmperor, 30);

    // A candidate must have its capital in Europe and a monarch.
    CGXCountry::_pCountry[30]->hasMonarch = 0;
    Elect();
    EXPECT_EQ(gLastEmperor, 20);
    DBCountries[20].empire = 0;
    DBCountries[19].empire = 0;
}

TEST_F(GlobalTest, ElectionWithoutCandidatesNamesCountryThreeWhenItExists)
{
    for (int id = 0; id < CGXCountry::kSlots; ++id)
        if (CGXCountry::_pCountry[id])
            RemoveCountry(id);
    auto* hab = new EmperorWatcher(3);
    CGXCountry::_pCountry[3] = hab;
    hab->m_religion.religion = static_cast<GXReligionType>(GXRELIGION_PROTESTANT);  // no candidate
    gEmperorEvents = 0;
    Elect();
    EXPECT_EQ(gEmperorEvents, 1);
    EXPECT_EQ(gLastEmperor, 3);
    RemoveCountry(3);
    Elect();  // no country 3: nobody is announced
    EXPECT_EQ(gEmperorEvents, 1);
}

TEST_F(GlobalTest, ElectionDrawsFromTheGameGenerator)
{
    for (int id = 0; id < CGXCountry::kSlots; ++id)
        if (CGXCountry::_pCountry[id])
            RemoveCountry(id);
    // Two candidates that are no members and get no bonus: chance alone
    // decides, one draw each in country order, and the earlier keeps a tie.
    const int empire30 = DBCountries[30].empire, empire31 = DBCountries[31].empire;
    DBCountries[30].empire = DBCountries[31].empire = 0;
    for (int id : {30, 31}) {
        auto* c = new EmperorWatcher(id);
        CGXCountry::_pCountry[id] = c;
        c->m_religion.religion = static_cast<GXReligionType>(GXRELIGION_CATHOLIC);
        c->hasMonarch = 1;
        c->m_nCapital = 100 + id;
        CProvince::GetProvince(100 + id)->continent = 2;
    }
    int wins31 = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GameSrand(seed);
        const int draw30 = GameRand() % 10;
        const int draw31 = GameRand() % 10;
        const int expected = draw31 > draw30 ? 31 : 30;
        wins31 += expected == 31;
        GameSrand(seed);
        Elect();
        EXPECT_EQ(gLastEmperor, expected) << "seed " << seed;
    }
    // Both outcomes occurred, so the draws really decided.
    EXPECT_GT(wins31, 0);
    EXPECT_LT(wins31, 20);
    DBCountries[30].empire = empire30;
    DBCountries[31].empire = empire31;
}

// A player country that notes the white peaces it receives.
int gWhitePeaces = 0;
CGXID gPeaceWar;
class PeaceWatcher : public CGXPlayer {
public:
    using CGXPlayer::CGXPlayer;
    int Update(CGXEvent* e) override
    {
        if (e->GetType() == _CGXEVT_WHITE_PEACE_) {
            ++gWhitePeaces;
            gPeaceWar = static_cast<CGXWhitePeaceEvent*>(e)->GetData()->war;
        }
        return 0;
    }
};

class WhitePeaceTest : public GlobalTest {
protected:
    WhitePeaceTest()
    {
        RemoveCountry(1);
        player = new PeaceWatcher(1);
        CGXCountry::_pCountry[1] = player;
        gpPlayer = player;
        Country(2, GXRELIGION_CATHOLIC);
        war = new CGXWar;
        war->Create();
        war->MakeSides();
        war->attackers->participants.Append(1);
        war->defenders->participants.Append(2);
        gGlobal.m_WarList.Append(war);
        gWhitePeaces = 0;
        // Province 40 belongs to country 2 and is held by country 1.
        CProvince* p = CProvince::GetProvince(40);
        p->owner = CGXCountry::_pCountry[2];
        p->controller = player;
        p->hasCity = 1;
        CGXCountry::_pCountry[2]->m_ownedProvinces.Append(40);
    }
    PeaceWatcher* player;
    CGXWar* war;
};

TEST_F(WhitePeaceTest, OldWarEndsOnlyWhenNobodyOccupiesAnything)
{
    war->startDate = CDate(0, 0, 1490);
    gpTimer->m_Date = CDate(0, 0, 1492);  // two years old
    CProvince::GetProvince(40)->controller = CGXCountry::_pCountry[2];
    HostMonth();
    EXPECT_EQ(gWhitePeaces, 0);

    gpTimer->m_Date = CDate(1, 0, 1493);  // older than three years
    CProvince::GetProvince(40)->controller = player;
    HostMonth();
    EXPECT_EQ(gWhitePeaces, 0);  // one side holds a province of the other

    CProvince::GetProvince(40)->controller = CGXCountry::_pCountry[2];
    HostMonth();
    EXPECT_EQ(gWhitePeaces, 1);
    EXPECT_EQ(gPeaceWar, war->GetID());
}

TEST_F(WhitePeaceTest, WarWithAnEmptySideIsExaminedAtOnce)
{
    war->startDate = gpTimer->m_Date;
    war->defenders->participants.RemoveAll();
    HostMonth();
    EXPECT_EQ(gWhitePeaces, 1);
}

TEST_F(WhitePeaceTest, HostWithoutLocalPlayerStillSendsTheWhitePeace)
{
    war->startDate = CDate(0, 0, 1400);
    CProvince::GetProvince(40)->controller = CGXCountry::_pCountry[2];
    gpPlayer = nullptr;
    HostMonth();  // no crash; the event goes to the first attacker
    EXPECT_EQ(gWhitePeaces, 1);
    gpPlayer = player;
}

TEST_F(WhitePeaceTest, ClientOnlyRecountsTheTechnologyGroups)
{
    static bool open = true;
    gGameHooks.SessionObjectExists = [] { return open; };
    gGameHooks.SessionActive = [] { return open; };
    gGameHooks.SessionIsHost = [] { return false; };
    war->startDate = CDate(0, 0, 1400);
    CProvince::GetProvince(40)->controller = CGXCountry::_pCountry[2];
    // Countries take their group from the country table when built; only
    // country 2 is exotic here.
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            c->m_pTechnology->group = GXTECH_LATIN;
    CGXCountry::_pCountry[2]->m_pTechnology->group = GXTECH_EXOTIC;
    CGXTechGroups::_nGroupCount[GXTECH_EXOTIC] = 0;
    HostMonth();
    EXPECT_EQ(CGXTechGroups::_nGroupCount[GXTECH_EXOTIC], 1);
    EXPECT_EQ(gWhitePeaces, 0);
    gGameHooks = CGXGameHooks();
}

// ---------------------------------------------------------------- globaldata

TEST_F(GlobalTest, GlobalDataWrittenAndReadBackKeepsTheState)
{
    gGlobal.m_nEmperor = 9;
    gGlobal.m_bDutch = 1;
    gGlobal.m_EndDate = CDate(3, 4, 1777);
    CGXReligion::SetDefender(GXRELIGION_ORTHODOX, 7);
    gpClient->m_EventFlags[1] = 1;
    gpClient->m_EventFlags[6] = 1;
    gpClient->m_Progress[2] = 42.5f;
    gGlobal.m_pDiscoveries->flag[5] = 1;
    gGlobal.m_pEstablishments->flag[7] = 1;
    gpTimer->m_Date = CDate(11, 6, 1530);

    CLScript* tree = gGlobal.GetScript();
    {
        CGXParser writer("global.txt", "w");
        auto* symbol = new CLSymbol(TOK_GLOBALDATA, tree);
        symbol->AddRef();
        ASSERT_EQ(symbol->Write(writer, 0), 0);
        CLScript::Release(symbol);
    }

    gGlobal.m_nEmperor = 3;
    gGlobal.m_bDutch = 0;
    gGlobal.m_EndDate = CDate();
    CGXReligion::ClearDefenders();
    std::memset(gpClient->m_EventFlags, 0, sizeof gpClient->m_EventFlags);
    std::memset(gpClient->m_Progress, 0, sizeof gpClient->m_Progress);
    gGlobal.m_pDiscoveries->flag[5] = 0;
    gGlobal.m_pEstablishments->flag[7] = 0;
    const int alliances = gGlobal.m_AllianceList.GetSize();
    const int wars = gGlobal.m_WarList.GetSize();
    gGlobal.ClearLists();

    CGXParser reader("global.txt", "r");
    ASSERT_EQ(reader.ParseSimpleStatement(), 1);
    ASSERT_EQ(gGlobal.ParseFields(reader), 0);
    EXPECT_EQ(gGlobal.m_nEmperor, 9);
    EXPECT_EQ(gGlobal.m_bDutch, 1);
    EXPECT_EQ(gGlobal.m_EndDate, CDate(3, 4, 1777));
    EXPECT_EQ(gGlobal.m_StartDate, CDate(11, 6, 1530));  // the saving date
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_ORTHODOX), 7);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), 8);  // the scenario's
    EXPECT_EQ(gpClient->m_EventFlags[1], 1);
    EXPECT_EQ(gpClient->m_EventFlags[6], 1);
    EXPECT_EQ(gpClient->m_EventFlags[0], 0);
    EXPECT_FLOAT_EQ(gpClient->m_Progress[2], 42.5f);
    EXPECT_EQ(gGlobal.m_pDiscoveries->flag[5], 1);
    EXPECT_EQ(gGlobal.m_pEstablishments->flag[7], 1);
    EXPECT_EQ(gGlobal.m_AllianceList.GetSize(), alliances);
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), wars);
}

TEST_F(GlobalTest, GlobalDataRules)
{
    struct Case {
        const char* body;
        const char* fatal;  // null: no error
    } cases[] = {
        {"progress = { 150 3 }", nullptr},
        {"flags = { 2 9 -1 }", nullptr},
        {"desc = FANTASY", nullptr},
        {"dutch = maybe", "Illegal Argument"},
        {"flags = 3", "Global flags - No left curly brace"},
        {"progress = { a }", "Global progress - No left curly brace"},
        {"startdate = 1500", "No Left Curly"},
        {"wealth = 5", "Globals : Unexpected field"},
        {"discoveries = { atlantis = yes }", "Discoveries : Unexpected field"},
        {"war = { attacker = ENG }", "WAR : Unexpected field"},
        {"war = { attackers = { type = war participant = { ENG } } }",
         "War specified without both attacker and defender "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string name = "globaldata" + std::to_string(n++) + ".txt";
        WriteFile(UserPath(name), std::string("globaldata = { ") + c.body + " }\n");
        CGXParser reader(name.c_str(), "r");
        ASSERT_EQ(reader.ParseSimpleStatement(), 1);
        if (c.fatal) {
            try {
                gGlobal.ParseFields(reader);
                ADD_FAILURE() << "no error";
            } catch (const CFatalError& e) {
                EXPECT_NE(std::string(e.what()).find(c.fatal), std::string::npos) << e.what();
            }
        } else {
            EXPECT_EQ(gGlobal.ParseFields(reader), 0);
        }
    }
    EXPECT_FLOAT_EQ(gpClient->m_Progress[0], 101.0f);
    EXPECT_FLOAT_EQ(gpClient->m_Progress[1], 3.0f);
    EXPECT_EQ(gpClient->m_EventFlags[2], 1);
    // Reading a new block switched fantasy off first; the last good block
    // with "FANTASY" switched it on.
    EXPECT_EQ(CGXCheats::_isFantasy, 0);  // later blocks reset it
}

TEST_F(GlobalTest, RevoltFileFillsTheCreationRecordsAndProvinceLists)
{
    const int nav = CCountryDB::TagToID("NAV");
    const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[nav];
    EXPECT_EQ(info.capital, 200);
    EXPECT_EQ(info.minimum.GetSize(), 2);
    EXPECT_EQ(info.religion, GXRELIGION_CATHOLIC);
    EXPECT_TRUE(CProvince::GetProvince(201)->revoltCountries.Contains(nav));
    EXPECT_EQ(gGlobal.m_CreationInfo[CCountryDB::TagToID("CAT")].no, CCountryDB::TagToID("ARA"));
}

// The world's firsts (discoveries and settlements) belong to one game: a
// game begun after another in the same program starts with only those its
// own file names made, so its countries still win the first's points.
TEST_F(GlobalTest, TheNextGameStartsWithNoneOfTheLastGamesFirstsMade)
{
    ASSERT_NE(gGlobal.m_pDiscoveries, nullptr);
    ASSERT_NE(gGlobal.m_pEstablishments, nullptr);
    const std::vector<int32_t> discoveries(std::begin(gGlobal.m_pDiscoveries->flag),
                                           std::end(gGlobal.m_pDiscoveries->flag));
    const std::vector<int32_t> establishments(std::begin(gGlobal.m_pEstablishments->flag),
                                              std::end(gGlobal.m_pEstablishments->flag));
    for (int n = 1; n < CGXDiscoveries::kCount; ++n)
        gGlobal.m_pDiscoveries->flag[n] = 1;
    for (int n = 1; n < CGXEstablishments::kCount; ++n)
        gGlobal.m_pEstablishments->flag[n] = 1;
    delete gpGame;
    gpGame = nullptr;
    new CGXGame(sessiontest::kScenario, 3);
    ASSERT_NE(gGlobal.m_pDiscoveries, nullptr);
    ASSERT_NE(gGlobal.m_pEstablishments, nullptr);
    EXPECT_EQ(std::vector<int32_t>(std::begin(gGlobal.m_pDiscoveries->flag), std::end(gGlobal.m_pDiscoveries->flag)),
              discoveries);
    EXPECT_EQ(std::vector<int32_t>(std::begin(gGlobal.m_pEstablishments->flag),
                                   std::end(gGlobal.m_pEstablishments->flag)),
              establishments);
}

TEST_F(GlobalTest, RevoltFileProvinceIdsOutsideTheMapAreRefused)
{
    WriteFile(UserPath("DB/badrevolt.txt"), "NAV = {\n    minimum = { 200 2020 }\n}\n");
    try {
        gGlobal.ReadRevoltFile("DB/badrevolt.txt");
        ADD_FAILURE() << "no fatal error";
    } catch (const CFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("illegal province id"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("DB/badrevolt.txt"), std::string::npos) << e.what();
    }
}

TEST_F(GlobalTest, RevoltLocationIndexIsClamped)
{
    for (auto& period : gGlobal.m_RevoltLocations[5])
        for (int i = 0; i < 14; ++i)
            period[i] = 1000 + i;
    CGXCountry* country = Country(5, GXRELIGION_CATHOLIC);
    // Index = draw % 9 + stability + 3, kept within 0..13.
    struct Case {
        int stability;
        int remainder;
        int index;
    };
    const Case cases[] = {{3, 8, 13}, {3, 7, 13}, {3, 6, 12}, {0, 4, 7}, {-3, 0, 0}, {-3, 2, 2}, {-5, 1, 1}};  // stability below -3 is held at -3
    for (const Case& c : cases) {
        uint32_t seed = 1;
        for (;; ++seed) {
            GameSrand(seed);
            if (GameRand() % 9 == c.remainder)
                break;
        }
        GameSrand(seed);
        country->SetStability(c.stability);
        EXPECT_EQ(gGlobal.GetRevoltLocation(5), 1000 + c.index)
            << "stability " << c.stability << ", remainder " << c.remainder;
    }
}

}  // namespace

namespace {

// A ';' table of per-period values: a title row, a header row of tags up to
// END, then one row per period; the column of country 12 fills every slot.
TEST(GlobalMaxValues, ReadMaxTakesTheHeaderTagsAndOneRowPerPeriod)
{
    sessiontest::Folders folders("readmax");
    CCountryDB::Init();
    const int spa = CCountryDB::TagToID("SPA");
    const int por = CCountryDB::TagToID("POR");
    const std::string all = CCountryDB::IDToTag(12);
    WriteFile(folders.data + "DB/max.csv", "title;;;;\r\n"
                                           "label;" + all + ";SPA;POR;END;ignored\r\n"
                                           "0;10;150;200\r\n"
                                           "1;20;50;75\r\n");
    CMaxValues max;
    ASSERT_TRUE(CGXGlobal::ReadMax("DB/max.csv", max));
    ASSERT_EQ(max.rows, 2);
    EXPECT_EQ(max.row[0].key, 0);
    EXPECT_EQ(max.row[1].key, 1);
    EXPECT_FLOAT_EQ(max.row[0].value[spa], 1.5f);
    EXPECT_FLOAT_EQ(max.row[0].value[por], 2.0f);
    EXPECT_FLOAT_EQ(max.row[0].value[77], 0.1f);
    EXPECT_FLOAT_EQ(max.row[1].value[spa], 0.5f);
    EXPECT_FLOAT_EQ(max.row[1].value[por], 0.75f);
    EXPECT_FLOAT_EQ(max.row[1].value[77], 0.2f);
    // Without a clock the period is that of year 0: the first row.
    EXPECT_FLOAT_EQ(max.Get(spa), 1.5f);
}

}  // namespace
