// Cities, fortresses, ports and trading posts: size levels, pictures, the
// save records and the completions a host reschedules from them.
#include "SettlementFixture.h"
#include "../../military/CombatMaker.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "nations/Country.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using worldtest::SettlementFixture;

// The look of a new map sprite until a script of its keys is found.
constexpr const char* kBuildingSite = "GFX/Map/Units/bmp/build.bmp";

// Builds cities, ports and trading posts by hand or from record text, then checks their levels,
// pictures, written records and scheduled events. A settlement meets its province either through
// SetInProvince, which also links the province back to it, or through a bare location number where
// a test needs only the lookup. Record tests parse with Read, drain the scheduler with
// TakeScheduled and write with Text. The country table outlives a test and the fixture does not
// reset it, so a test that changes it puts the old value back.
class Settlements : public SettlementFixture {};

// What a status bar shows: the length of its filled part and its colour
// (the palette index at the bar's start).
struct BarLook {
    int length;
    int index;
};
// Measures the bar from its pixels, not from the value it was given. It scans the third row from x
// = 2 and stops two pixels short of the right edge, counting pixels equal to the first one. A bar
// whose unfilled part had the same index as its filled part would be measured as full.
BarLook LookOf(CGXStatusBar* bar)
{
    CImage* picture = bar->GetImage();
    unsigned char* px = picture->Lock();
    const unsigned char* row = px + 2 * picture->pitch;
    BarLook look{0, row[2]};
    for (int x = 2; x < picture->width - 2 && row[x] == look.index; ++x)
        ++look.length;
    // Lock and Unlock must stay paired, and row points into the locked pixels, so it may not be
    // read after this.
    picture->Unlock();
    return look;
}

// A map sprite that counts its drawings.
struct CountingSprite : CSpriteWorld {
    int Draw(CGXDrawType pass) override
    {
        ++draws;
        // The base still draws, so the counter changes nothing in what the caller gets back.
        return CSpriteWorld::Draw(pass);
    }
    int draws = 0;
};

TEST_F(Settlements, SizeLevelsFollowThePopulation)
{
    struct Case {
        const char* why;
        float population;
        bool colony, colonial, city;
        int cityLevel, colonyLevel, colonialLevel;
        float production, stored;
    };
    // The rows sit on both sides of each limit: 999 and 1000 for a colony, 4999 and 5000 for a
    // city. In the first six rows production is a tenth of the colony level, as 1150 with level 11
    // gives 1.1. The last row shows that the level comes from the value passed in, while only
    // 999999 is stored.
    const Case cases[] = {
        {"999 is a colony of level 9", 999, true, false, false, 0, 9, 0, 0.9f, 999},
        {"1000 is a colonial city", 1000, false, true, false, 0, 10, 0, 1.0f, 1000},
        {"1150 gives colony level 11", 1150, false, true, false, 0, 11, 1, 1.1f, 1150},
        {"1250 falls back to colony level 10", 1250, false, true, false, 0, 10, 1, 1.0f, 1250},
        {"4999 is the largest colonial city", 4999, false, true, false, 0, 10, 3, 1.0f, 4999},
        {"5000 is a city of level 0", 5000, false, false, true, 0, 10, 3, 1.0f, 5000},
        {"2,000,000 is capped, levels of the uncapped value", 2000000, false, false, true, 6, 10, 3, 2.0f, 999999},
    };
    for (const Case& c : cases) {
        CGXCity city;
        city.SetPopulation(c.population);
        EXPECT_EQ(city.isColony(), c.colony) << c.why;
        EXPECT_EQ(city.isColonialCity(), c.colonial) << c.why;
        EXPECT_EQ(city.isCity(), c.city) << c.why;
        EXPECT_EQ(city.cityLevel, c.cityLevel) << c.why;
        EXPECT_EQ(city.colonyLevel, c.colonyLevel) << c.why;
        EXPECT_EQ(city.colonialLevel, c.colonialLevel) << c.why;
        EXPECT_FLOAT_EQ(city.GetProductionLevel(), c.production) << c.why;
        EXPECT_FLOAT_EQ(city.GetPopulation(), c.stored) << c.why;
    }
}

TEST_F(Settlements, PictureLevelOfTheProvinceWindow)
{
    // The level rises with the population across all three kinds of settlement: 0 and 5 for
    // colonies, 8 for a colonial city, 9 at the very start of a city and 15 for a large one.
    const std::pair<float, int> cases[] = {{150, 0}, {950, 5}, {3000, 8}, {250000, 15}, {5000, 9}};
    for (auto [population, level] : cases) {
        CGXCity city;
        city.SetPopulation(population);
        EXPECT_EQ(city.GetPIWLevel(), level) << population;
    }
}

TEST_F(Settlements, OldLevelKeyIsReadThroughTheTablesAndClampedToThem)
{
    // Low levels count hundreds from 200, so 1 gives 200 and 3 gives 400, and the fraction of 11.5
    // is dropped to give 1200. Level 50 lies past the low levels and stays at their end, 1200.
    // Level 499 is interpolated: one hundredth short of 200000 on the way from 80000, which is
    // 198800.
    const std::pair<const char*, float> cases[] = {
        {"3", 400}, {"150", 15000}, {"1", 200}, {"11.5", 1200},
        // Outside the tables: held to their ends, never read past them.
        {"0", 200}, {"-7", 200}, {"50", 1200}, {"499", 200000 - 0.01f * (200000 - 80000)}, {"900", 200000},
    };
    for (auto [level, population] : cases) {
        CGXCity city;
        ASSERT_EQ(Read(city, std::string("city = { level = ") + level + " }"), 0) << level;
        // The tolerance of half an inhabitant leaves room for float rounding in the interpolated
        // rows.
        EXPECT_NEAR(city.GetPopulation(), population, 0.5f) << level;
    }
}

TEST_F(Settlements, PlacingACityLinksProvincePortFlagAndPictures)
{
    CGXCountry* owner = Country(5);
    CProvince& p = P(20);
    p.owner = p.controller = owner;
    // The positions, the sea zone and the controller are filled in before SetInProvince, because
    // that call places the pictures and the port from them. Values set afterwards would not be
    // seen by the checks below.
    p.cityX = 300;
    p.cityY = 200;
    p.unitX = 50;
    p.unitY = 60;
    p.portSeaZone = 7;
    p.portX = 11;
    p.portY = 12;
    auto* city = new CGXCity;
    city->SetPopulation(6000);
    city->SetInProvince(20);
    owner->m_cities.Append(city);
    EXPECT_EQ(p.city, city);
    EXPECT_EQ(p.hasCity, 1);
    ASSERT_NE(p.port, nullptr);
    EXPECT_EQ(p.port, city->port);
    EXPECT_EQ(p.port->seaZone, 7);
    EXPECT_EQ(p.port->GetPosition().x, 11);
    EXPECT_EQ(p.port->level, 2);
    // The tower is offset from the unit position, (50 + 16, 60 - 16), whereas the siege bar and
    // the flag are offset from the city position: (300 + 4, 200 + 8) and (300 + 8, 200 - 22).
    EXPECT_EQ(city->siegeTowerPicture->GetPosition().x, 66);
    EXPECT_EQ(city->siegeTowerPicture->GetPosition().y, 44);
    EXPECT_EQ(city->siegeBar->GetPosition().x, 304);
    EXPECT_EQ(city->siegeBar->GetPosition().y, 208);
    EXPECT_STREQ(city->flag->GetImage()->key.name, CGXCountry::GetFlagName(5));
    EXPECT_EQ(city->flag->GetPosition().x, 308);
    EXPECT_EQ(city->flag->GetPosition().y, 178);
    EXPECT_EQ(city->flag->totalFrames, 25);
    EXPECT_EQ(city->flag->period, 10);
    ASSERT_NE(city->flag->GetLocalPalette(), nullptr);
    EXPECT_STREQ(city->flag->GetLocalPalette()->GetName(), "flag palette.bmp");
    // The city's destructor unlinks it and its port.
    owner->m_cities.Remove(owner->m_cities.Find(city));
    // The country's list has to drop its pointer first, otherwise it would go on holding the
    // address of a deleted city.
    delete city;
    EXPECT_EQ(p.city, nullptr);
    EXPECT_EQ(p.port, nullptr);
    EXPECT_EQ(p.hasCity, 0);
}

TEST_F(Settlements, FlagWithoutControllerKeepsWhatItShowed)
{
    CGXTradingPost post;
    post.flag->SetBitmap("old.bmp");
    post.flag->MoveTo(1, 2);
    // Province 30 has been given no controller, so there is no country whose flag could be shown.
    // The picture and its position stay, yet the province is still linked to the post.
    post.SetInProvince(30);
    EXPECT_STREQ(post.flag->GetImage()->key.name, "old.bmp");
    EXPECT_EQ(post.flag->GetPosition().x, 1);
    EXPECT_EQ(P(30).tradingPost, &post);
}

TEST_F(Settlements, ACityAbsorbsTheTradingPostOfItsProvince)
{
    CGXCountry* owner = Country(5);
    P(31).owner = owner;
    auto* post = new CGXTradingPost;
    post->SetLevel(3);
    post->SetInProvince(31);
    owner->m_tradingPosts.Append(post);
    auto* city = new CGXCity;
    city->SetPopulation(400);
    owner->m_cities.Append(city);
    // The absorption happens in this call, so the post must already be in the province and in its
    // owner's list, and the city must already have its population. A level 3 post adds 30
    // inhabitants: 400 becomes 430. The post pointer is not used again after this.
    city->SetInProvince(31);
    EXPECT_EQ(P(31).tradingPost, nullptr);
    EXPECT_TRUE(owner->m_tradingPosts.IsEmpty());
    EXPECT_FLOAT_EQ(city->GetPopulation(), 430);
}

// A world read from a file has no natives in a city that is no colony: the
// province record of one writes none, so that a game saved, read and saved
// again writes the same record.
TEST_F(Settlements, ACityThatIsNoColonyWritesNoNatives)
{
    CGXCountry* owner = Country(5);
    CProvince& p = P(21);
    p.owner = p.controller = owner;
    p.maxNatives = 40;
    p.natives = 0;  // they joined the settlement as it grew
    // A population of 300 is below the limit of 1000 and makes a colony, and the later 1500
    // crosses it. The province itself is left unchanged in between, so the difference in the
    // written text comes from the city alone.
    auto* city = new CGXCity;
    city->SetPopulation(300);
    city->SetInProvince(21);
    owner->m_cities.Append(city);
    ASSERT_TRUE(city->isColony());
    EXPECT_NE(Text(TOK_PROVINCE, p.GetScript()).find("natives = 0"), std::string::npos) << "a colony keeps them";
    city->SetPopulation(1500);
    ASSERT_FALSE(city->isColony());
    // The search is for the bare word, so any key or value containing it would fail the check, not
    // just the line found before.
    EXPECT_EQ(Text(TOK_PROVINCE, p.GetScript()).find("natives"), std::string::npos);
}

TEST_F(Settlements, CityPictureByOwnerNationalityAndNatives)
{
    CGXCountry* owner = Country(5);
    // The country table is shared by the whole program. The old nationality is kept here and put
    // back below, and only EXPECT is used in between, so that a failed check does not skip the
    // restoring.
    const int saved = DBCountries[5].cityNationality;
    DBCountries[5].cityNationality = 335;
    P(40).owner = owner;
    CGXCity city;
    // Only the location number is set. SetCitySprite finds the owner through it, and the province
    // does not get a pointer to this local city.
    city.location = 40;
    city.SetPopulation(300);
    city.SetCitySprite();
    EXPECT_EQ(city.sprite->type, 4);
    EXPECT_EQ(city.sprite->level, 1);
    // The same nationality gives another picture type once the settlement is a city: type 4 at 300
    // inhabitants, type 3 at 5000.
    city.SetPopulation(5000);
    city.SetCitySprite();
    EXPECT_EQ(city.sprite->type, 3);
    EXPECT_EQ(city.sprite->level, 2);
    EXPECT_EQ(city.sprite->action, 3);  // no fortress
    city.fortress.SetLevel(4);
    city.SetCitySprite();
    EXPECT_EQ(city.sprite->action, 5);
    DBCountries[5].cityNationality = saved;

    // Without an owner the natives of the region choose the picture, once.
    struct Case {
        int region, religion, nationality, type;
    };
    // Region 21 appears twice because religion decides there: 3 gives nationality 76 with the city
    // type, 5 gives 335 with the colony type. Region 30 gives that same 335 and type 4 with
    // religion 0.
    const Case natives[] = {{4, 0, 65, 3}, {2, 0, 65, 3}, {1, 0, 44, 3}, {13, 0, 44, 3}, {14, 0, 64, 3},
                            {24, 0, 64, 3}, {15, 0, 62, 3}, {18, 0, 62, 3}, {21, 3, 76, 3}, {21, 5, 335, 4},
                            {30, 0, 335, 4}};
    for (const Case& c : natives) {
        P(41).region = c.region;
        P(41).religion = c.religion;
        // Each row needs a new city, because the natives' picture is chosen once and then kept.
        CGXCity wild;
        wild.location = 41;
        wild.SetCitySprite();
        EXPECT_EQ(wild.sprite->nationality, c.nationality) << c.region;
        EXPECT_EQ(wild.sprite->type, c.type) << c.region;
        EXPECT_STRNE(wild.sprite->mapSprite->GetFileName(), kBuildingSite) << c.region;
        // Region 4 would give nationality 65 if the choice were made again, so a repeated choice
        // shows up in each row whose own answer is not 65.
        P(41).region = 4;
        wild.SetCitySprite();  // no longer 12: left alone
        EXPECT_EQ(wild.sprite->nationality, c.nationality) << c.region;
    }
}

// Every nationality the shipped country table gives a country's cities has a
// picture of a town, and of a colony where the colony picture is asked, at
// every size and fortress: none is left showing the building site a new
// sprite starts with.
TEST_F(Settlements, EveryCityNationalityOfTheCountryTableShowsATown)
{
    // The set drops duplicates, so that each nationality is tried once however many countries
    // share it.
    std::set<int> nationalities;
    for (const CCountryDB& c : DBCountries)
        if (c.tag[0] && c.cityNationality)
            nationalities.insert(c.cityNationality);
    // Without these two checks an empty or unloaded country table would let the loops below pass
    // with nothing tested. They stand before the table is changed, so stopping here leaves nothing
    // to restore.
    ASSERT_GT(nationalities.size(), 20u);
    ASSERT_TRUE(nationalities.count(CCountryDB::TagToID("SPA")));

    CGXCountry* owner = Country(5);
    const int saved = DBCountries[5].cityNationality;
    P(40).owner = owner;
    // Colonies of level 3 and 7, a colonial city, cities of level 0 and 6.
    const float populations[] = {300, 700, 2000, 5000, 2000000};
    for (int nationality : nationalities) {
        DBCountries[5].cityNationality = nationality;
        for (float population : populations)
            for (float fort : {0.0f, 2.0f, 5.0f}) {
                // A new city for each of the 15 combinations per nationality starts again from the
                // building site picture. A reused one could pass by still showing the town of the
                // combination before.
                CGXCity city;
                city.location = 40;
                city.SetPopulation(population);
                city.fortress.SetLevel(fort);
                city.SetCitySprite();
                const std::string file = city.sprite->mapSprite->GetFileName();
                const bool colonyPicture = city.sprite->type == 4;
                // The expected file follows the type the sprite chose, so this checks that type
                // and picture agree, not which type a population should get.
                EXPECT_EQ(file, colonyPicture ? "GFX/Map/Units/bmp/colony.bmp" : "GFX/Map/Units/bmp/city.bmp")
                    << CCountryDB::IDToTag(nationality) << " population " << population << " fortress " << fort;
            }
    }
    DBCountries[5].cityNationality = saved;
}

TEST_F(Settlements, SiegeBarAndFirePicture)
{
    // The city is declared before the siege and so outlives it. That is why the combat is ended
    // explicitly at the bottom, while the siege still exists.
    CGXCity city;
    TestCombat siege(kCombatSiege);
    CGXRandomLeader general;
    siege.GetAttacker()->SetLeader(&general);
    city.SetBreaches(1);
    siege.siegeValue = 3;
    // The city is handed an ID, not a pointer, and has to find the siege from it. The next line
    // stops the test if it did not, since the rest depends on it.
    city.CombatStarted(siege.GetID());
    ASSERT_EQ(city.siegeCombat, &siege);
    EXPECT_TRUE(city.UnderSiege());
    // The colour indexes are compared below, so they have to be set up first. If green shared an
    // index with yellow or red, the colour checks could not tell the bars apart.
    CGXStatusBar::InitColors();
    ASSERT_NE(CGXStatusBar::DefaultColorIndex[kBarGreen], CGXStatusBar::DefaultColorIndex[kBarYellow]);
    ASSERT_NE(CGXStatusBar::DefaultColorIndex[kBarGreen], CGXStatusBar::DefaultColorIndex[kBarRed]);
    // The bar and the fire picture follow the siege only when SetDrawData runs, so it is called
    // again after each change of siegeValue. The full bar is 40 pixels long, hence 30 for 75 %.
    city.SetDrawData();
    EXPECT_EQ(LookOf(city.siegeBar).length, 30);  // 75 %
    EXPECT_EQ(LookOf(city.siegeBar).index, CGXStatusBar::DefaultColorIndex[kBarYellow]);
    EXPECT_EQ(city.firePicture->level, 3);
    siege.siegeValue = 20;
    city.SetDrawData();
    EXPECT_EQ(LookOf(city.siegeBar).length, 2);  // 0 %: the shortest bar
    EXPECT_EQ(LookOf(city.siegeBar).index, CGXStatusBar::DefaultColorIndex[kBarRed]);
    siege.siegeValue = -1;
    city.SetDrawData();
    EXPECT_EQ(LookOf(city.siegeBar).length, 40);  // 100 %
    EXPECT_EQ(LookOf(city.siegeBar).index, CGXStatusBar::DefaultColorIndex[kBarGreen]);
    city.CombatEnded(siege.GetID());
    EXPECT_FALSE(city.UnderSiege());
}

TEST_F(Settlements, FacilitiesAndTheirPicture)
{
    CGXCountry* owner = Country(5);
    P(20).owner = owner;
    // The country's count of manufactories is checked further down, so the province is put in the
    // owner's list and pointed at the city by hand, as SetInProvince is not used here.
    owner->m_ownedProvinces.Append(20);
    CGXCity city;
    city.location = 20;
    P(20).city = &city;
    EXPECT_TRUE(city.CanBuildProductionFacility());
    city.StartBuildFacility(2);
    // Building is refused as soon as a facility has been started, not only once it is finished.
    EXPECT_FALSE(city.CanBuildProductionFacility());
    city.FinishBuildFacility();
    EXPECT_EQ(city.facility, 2);
    EXPECT_EQ(city.manufactoryPicture->action, 21);
    // The owner counts its manufactories again at once.
    EXPECT_EQ(owner->m_nManufactories, 1);
    EXPECT_EQ(owner->m_anManufactories[2], 1);
    city.DestroyProductionFacility();
    EXPECT_EQ(city.facility, 0);
    // Destroying the facility clears its number but leaves the picture on its last action.
    EXPECT_EQ(city.manufactoryPicture->action, 21);
}

// A city record with every part, owned by country 5 in province 20.
constexpr const char* kFullCity =
    "city = { name = \"Lisboa\" population = 12000.000 location = 20 shipyard = yes courthouse = yes "
    "fortress = { level = 2.000 date = { year = 1501 month = march day = 4 } increase = yes } capital = yes "
    "manufactory = goods running = barrack dateCompleted = { year = 1502 month = may day = 1 } "
    "date = { year = 1503 month = june day = 2 } }";

// Reads the full record, checks the fields and the three completions, then writes the city, reads
// that text into a second city and compares the two texts. Comparing text with text covers the
// written fields without naming each one.
TEST_F(Settlements, CityRecordRoundTripsAndTheHostReschedulesItsCompletions)
{
    CGXCountry* owner = Country(5);
    P(20).owner = P(20).controller = owner;
    auto* city = new CGXCity;
    owner->m_cities.Append(city);
    ASSERT_EQ(Read(*city, kFullCity), 0);
    EXPECT_STREQ(city->GetName(), "Lisboa");
    EXPECT_EQ(city->facility, 5);
    EXPECT_EQ(city->facilityUnderConstruction, 5);
    EXPECT_EQ(city->improvementUnderConstruction, 1);
    EXPECT_FLOAT_EQ(city->fortress.level, 2);

    auto scheduled = TakeScheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    // The order in which the scheduler hands over its events is not what is tested, so they are
    // sorted by type to give each a fixed index.
    std::sort(scheduled.begin(), scheduled.end(),
              [](const auto& a, const auto& b) { return a.type < b.type; });
    EXPECT_EQ(scheduled[0].type, 61u);
    // CDate takes day, month, year with months counted from 0: the record's 2 June 1503 is (2, 5,
    // 1503), and 4 March 1501 is (4, 2, 1501).
    EXPECT_EQ(scheduled[0].date, CDate(2, 5, 1503));
    EXPECT_EQ(scheduled[1].type, 172u);
    EXPECT_EQ(scheduled[1].date, CDate(4, 2, 1501));
    EXPECT_EQ(scheduled[2].type, 347u);
    EXPECT_EQ(scheduled[2].receiver, owner->GetID());

    // The text is taken while the first city still exists. That city is then removed and deleted,
    // so that the second one can be read into the same province 20.
    const std::string text = Text(TOK_CITY, city->GetScript());
    CGXCity back;
    back.location = 0;
    owner->m_cities.Remove(owner->m_cities.Find(city));
    delete city;
    ASSERT_EQ(Read(back, text), 0);
    // The second read schedules completions as well. They are thrown away here, as only the record
    // matters from this point.
    TakeScheduled();
    EXPECT_EQ(Text(TOK_CITY, back.GetScript()), text);
    EXPECT_NE(text.find("manufactory = goods"), std::string::npos);
    // The record that was read has no construction key, yet reading it set both the facility and
    // the one under construction, so the writer puts out both.
    EXPECT_NE(text.find("construction = goods"), std::string::npos);
    EXPECT_NE(text.find("running = barrack"), std::string::npos);
}

TEST_F(Settlements, AClientReadsCompletionsButSchedulesNothing)
{
    // The hooks must say client before the record is read, because completions are scheduled
    // during reading. The fixture's destructor puts the default hooks back.
    BecomeClient();
    CGXCountry* owner = Country(5);
    P(20).owner = owner;
    auto* city = new CGXCity;
    owner->m_cities.Append(city);
    ASSERT_EQ(Read(*city, kFullCity), 0);
    EXPECT_TRUE(TakeScheduled().empty());
}

TEST_F(Settlements, CityWriterLeavesOutWhatIsDoneOrPast)
{
    CGXCity city;
    city.SetPopulation(800);
    city.improvements[0] = 1;
    // The number is an index into improvements, so 0 together with improvements[0] = 1 means the
    // running work is already done.
    city.improvementUnderConstruction = 0;  // built already
    city.improvementDate = CDate(0, 0, 1600);
    std::string text = Text(TOK_CITY, city.GetScript());
    EXPECT_EQ(text.find("running"), std::string::npos);
    // Improvement 2 has not been built, so this time only the date can keep it out of the record.
    city.improvementUnderConstruction = 2;
    city.improvementDate = gpTimer->GetDate();  // today: not written
    text = Text(TOK_CITY, city.GetScript());
    EXPECT_EQ(text.find("running"), std::string::npos);
    EXPECT_EQ(text.find("fortress"), std::string::npos);
    // An untouched fortress is left out, but a pending increase alone is enough to have it
    // written.
    city.fortress.increase = 1;
    text = Text(TOK_CITY, city.GetScript());
    EXPECT_NE(text.find("fortress"), std::string::npos);
    EXPECT_NE(text.find("increase"), std::string::npos);
}

TEST_F(Settlements, CityRecordErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"city = { manufactory = pottery }", "City : Unknow manufactury type"},
        {"city = { construction = yes }", "City : Unknow manufactury type"},
        {"city = { running = tavern }", "City : Unknow constructing improvement type"},
        {"city = { fortress = 3 }", "no left curly"},
        {"city = { harbour = yes }", "City : Unexpected Field"},
        {"city = { location = 2020 }", "City : illegal location"},
        {"city = { location = 0 }", "City : illegal location"},
    };
    for (auto [text, message] : cases) {
        CGXCity city;
        // The init capture copies text under its own name, since a structured binding cannot be
        // captured by a lambda before C++20. FatalOf gives back the message, and only a part of it
        // is compared.
        const std::string error = FatalOf([&, text = text] { Read(city, text); });
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

TEST_F(Settlements, CityEventSetsPopulationAndFortress)
{
    CGXCity city;
    CGXCityEvent e(222, NOID);
    // Both values lie above their limits, so the event goes through the same clamping as the
    // setters: 2500000 is stored as 999999 with city level 6, and fortress 9 becomes 6.
    e.GetData()->population = 2500000.0f;
    e.GetData()->fortressLevel = 9.0f;
    city.Update(&e);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 999999);
    EXPECT_EQ(city.cityLevel, 6);
    EXPECT_FLOAT_EQ(city.fortress.level, 6);
}

TEST_F(Settlements, FortressLevelsAndRecord)
{
    CGXFortress f;
    f.SetLevel(-1);
    EXPECT_FLOAT_EQ(f.level, 0);
    f.SetLevel(9);
    EXPECT_FLOAT_EQ(f.level, 6);
    EXPECT_FALSE(f.CanUpgrade());
    CGXFortress g;
    ASSERT_EQ(Read(g, "fortress = { level = 3.500 }"), 0);
    // A fortress level is kept whole when read: 3.5 becomes 3.
    EXPECT_FLOAT_EQ(g.level, 3);
    EXPECT_TRUE(g.CanUpgrade());
    EXPECT_NE(FatalOf([&] { CGXFortress h; Read(h, "fortress = { walls = 3 }"); }).find("Fortress : Unexpected field"),
              std::string::npos);
    EXPECT_NE(FatalOf([&] { CGXFortress h; Read(h, "fortress = { date = 3 }"); }).find("No left curly"),
              std::string::npos);
    CGXLevelBase base;
    base.SetLevel(7.5f);
    EXPECT_FLOAT_EQ(base.level, 6);
    base.SetLevel(-2);
    // The base class holds only the upper end at 6. Its negative level stays, whereas CGXFortress
    // raised -1 to 0 above.
    EXPECT_FLOAT_EQ(base.level, -2);
    base.SetLevel(5.99f);
    EXPECT_TRUE(base.CanUpgrade());
}

TEST_F(Settlements, PortLevelsOrderAndDrawing)
{
    CGXPort port;
    port.province = 20;
    EXPECT_EQ(port.level, 2);
    EXPECT_EQ(port.type, 7);
    // The two addresses are not real units and may never be dereferenced. The port only stores and
    // compares them here, so Enter and Leave must not read the unit.
    auto* a = reinterpret_cast<CGXUnit*>(0x10);
    auto* b = reinterpret_cast<CGXUnit*>(0x20);
    port.Enter(a);
    EXPECT_EQ(port.level, 1);
    port.Enter(b);
    // A new ship goes to the front of the list, so b comes before a. The level is 1 while any ship
    // is inside and returns to 2 when the last one leaves.
    EXPECT_EQ(*port.ships.Begin(), b);
    EXPECT_EQ(*port.ships.Begin().Next(), a);
    port.Leave(b);
    EXPECT_EQ(port.level, 1);
    port.Leave(a);
    EXPECT_EQ(port.level, 2);

    P(20).blockade = 1;
    auto* counting = new CountingSprite;
    // The port's own sprite is deleted before the pointer is overwritten, otherwise nothing would
    // refer to it any more.
    delete port.mapSprite;
    port.mapSprite = counting;
    port.highlighted = 1;
    port.mapSprite->light = 0;
    // Draw takes the action from the province's blockade, 11 with and 28 without. It also uses up
    // the highlight: the light becomes 2 and the flag is cleared.
    port.Draw(kDrawPassMap);
    EXPECT_EQ(port.action, 11);
    EXPECT_EQ(port.mapSprite->light, 2);
    EXPECT_EQ(port.highlighted, 0);
    EXPECT_EQ(counting->draws, 1);
    P(20).blockade = 0;
    // A port that is not shown still updates its action, but its sprite is not drawn, so the count
    // stays at 1.
    port.shown = 0;
    port.Draw(kDrawPassMap);
    EXPECT_EQ(port.action, 28);
    EXPECT_EQ(counting->draws, 1);
}

TEST_F(Settlements, TradingPostLevelRecordAndProduction)
{
    CGXTradingPost post;
    EXPECT_FALSE(post.isCity());
    EXPECT_FALSE(post.isColony());
    EXPECT_FLOAT_EQ(post.GetProductionLevel(), 0.4f);
    post.SetLevel(2.5f);
    // Production is 0.4 plus a tenth of the level: 0.4 + 0.25 = 0.65.
    EXPECT_FLOAT_EQ(post.GetProductionLevel(), 0.65f);
    const std::string text = Text(TOK_TRADINGPOST, post.GetScript());
    // The space after the 2 matters: it makes sure the fraction of 2.5 was dropped and no decimals
    // follow.
    EXPECT_NE(text.find("level = 2 "), std::string::npos) << text;
    CGXTradingPost back;
    ASSERT_EQ(Read(back, "tradingpost = { level = 8 }"), 0);
    EXPECT_FLOAT_EQ(back.level, 6);
    EXPECT_EQ(back.location, 0);
    EXPECT_STREQ(back.GetName(), "");
    EXPECT_NE(FatalOf([&] { CGXTradingPost t; Read(t, "tradingpost = { size = 1 }"); })
                  .find("TradingPost : Unexpected field"),
              std::string::npos);
    // Overrides nothing but ParseFields, so GetProductionLevel is the one of the base class.
    struct Bare : CGXSettlement {
        int ParseFields(CGXParser&) override { return 0; }
    } base;
    EXPECT_FLOAT_EQ(base.GetProductionLevel(), 0.0f);
}

TEST_F(Settlements, MonthlyGoodsIncome)
{
    CGoods goods("GRAI", 24);
    P(20).goods = &goods;
    CGXTradingPost post;
    post.location = 20;
    // Without an owner no efficiency is applied: 24 / 12 = 2.0. With one, the same amount is
    // multiplied by the country's production efficiency.
    EXPECT_FLOAT_EQ(post.GetMGI(1.0f), 2.0f);
    CGXCountry* owner = Country(5);
    P(20).owner = owner;
    EXPECT_FLOAT_EQ(post.GetMGI(1.0f), 2.0f * owner->GetProdEfficiency());
    // The goods are a local object while the province lives on after the test, so its pointer is
    // cleared before the goods go away.
    P(20).goods = nullptr;
}

TEST_F(Settlements, CountryRecordOwnsProvincesAndItsSettlements)
{
    CGXCountry* c = Country(5);
    P(20).cityName = nullptr;
    // The owned provinces come first in the record because the settlements after them are checked
    // against ownership as they are read.
    auto parser = OpenRecord(
        "country = { ownedprovinces = { 20 21 } controlledprovinces = { 20 } "
        "city = { name = \"A\" population = 6000.000 location = 20 capital = yes } "
        "tradingpost = { name = \"B\" level = 2 location = 21 } }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    EXPECT_EQ(P(20).owner, c);
    EXPECT_EQ(P(21).owner, c);
    EXPECT_EQ(P(20).controller, c);
    // Owning a province does not bring control of it: 21 is missing from controlledprovinces and
    // keeps no controller.
    EXPECT_EQ(P(21).controller, nullptr);
    EXPECT_TRUE(P(20).discoveredBy[5]);
    ASSERT_NE(P(20).city, nullptr);
    EXPECT_EQ(c->m_nCapital, 20);
    ASSERT_NE(P(21).tradingPost, nullptr);
    EXPECT_EQ(c->m_cities.GetSize(), 1);
    EXPECT_EQ(c->m_tradingPosts.GetSize(), 1);
    const std::string text = WriteRecord(TOK_COUNTRY, c->GetScript());
    EXPECT_NE(text.find("ownedprovinces = { 20 21 }"), std::string::npos) << text;
    EXPECT_NE(text.find("tradingpost"), std::string::npos);

    // Cities and trading posts must lie in the country's own provinces.
    CGXCountry* other = Country(6);
    // Province 21 belongs to country 5 by now, while 22 in the next record belongs to nobody.
    // Either is refused for country 6.
    const std::string wrong = FatalOf([&] {
        auto p = OpenRecord("country = { city = { population = 100 location = 21 } }");
        other->ParseFields(*p);
    });
    EXPECT_NE(wrong.find("City for #21 is defined in the wrong nation"), std::string::npos) << wrong;
    const std::string wrongPost = FatalOf([&] {
        auto p = OpenRecord("country = { tradingpost = { location = 22 } }");
        other->ParseFields(*p);
    });
    EXPECT_NE(wrongPost.find("Tradingpost for #22 is defined in the wrong nation"), std::string::npos);
    const std::string badId = FatalOf([&] {
        auto p = OpenRecord("country = { ownedprovinces = { 2020 } }");
        other->ParseFields(*p);
    });
    EXPECT_NE(badId.find("Illegal province ID  2020"), std::string::npos) << badId;
    // The terrain is changed before reading, as the land check is made on the province while its
    // number is read.
    P(23).terrain = kTerrainSea;
    const std::string sea = FatalOf([&] {
        auto p = OpenRecord("country = { ownedprovinces = { 23 } }");
        other->ParseFields(*p);
    });
    EXPECT_NE(sea.find("when its not a landprovince"), std::string::npos) << sea;
}

}  // namespace
