// Travelling envoys: way-points along the route, interpolation with the
// clock's day fraction, removal, the rollover text and the saved record
// with the host's rescheduling.
#include "sprites/GameMapBase.h"
#include "SettlementFixture.h"
#include "foundation/NewText.h"
#include "world/Mecenat.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::SettlementFixture;

// These tests send envoys along a known chain of provinces and check where they stand on a given
// date, when they leave the player's list, and what their rollover text and saved record hold. The
// fixture makes country 2 the local player and starts the clock at day 0, month 0 of 1500, both
// counted from zero. Envoys are created with new and enter the player's list by themselves, so the
// tests look them up there. Time passes only when a test sets the date and calls Update, and
// anything that depends on position has to come after that.
class Envoys : public SettlementFixture {
protected:
    Envoys()
    {
        CGXCountry::_pCountry[2] = player = new CGXPlayer(2);
        InstallPlayerHooks();
        gpPlayer = player;
        // A chain 10 - 11 - 12 - 13 that the player knows.
        for (int id : {10, 11, 12, 13}) {
            P(id).cityX = 100 * id;
            P(id).cityY = 50;
            P(id).unitX = 100 * id;
            P(id).discoveredBy[2] = 1;
            if (id > 10)
                P(id).AddNeighbor(Adjacent{id - 1, 0, 0});
            if (id < 13)
                P(id).AddNeighbor(Adjacent{id + 1, 0, 0});
        }
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    ~Envoys() override
    {
        // The map mode is static and outlives the fixture, so the value 1 that two tests set would
        // otherwise carry over into later tests.
        CGameMapBase::MapMode.flags = 0;
    }
    CGXPlayer* player;
};

TEST_F(Envoys, WayPointsAlongTheRoute)
{
    auto* envoy = new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), true, false);
    ASSERT_EQ(player->mecenats.GetSize(), 1);
    ASSERT_EQ(envoy->route.GetSize(), 4);
    // The journey takes one month of 30 days and the route has three legs, so each leg gets 10
    // days and the way-points fall on days 0, 10, 20 and 30.
    const int days[] = {0, 10, 20, 30};
    int i = 0;
    for (CGXPathEntry* e : envoy->route) {
        CDate expected(0, 0, 1500);
        expected.AddDays(days[i]);
        EXPECT_EQ(e->date, expected) << i;
        EXPECT_EQ(e->x, 1000 + 100 * i) << i;
        ++i;
    }
    EXPECT_EQ(envoy->arrival, CDate(0, 1, 1500));
    EXPECT_EQ(envoy->type, 13);
    // Construction does not put the envoy on its first way-point: x holds -1000 until an update
    // places it.
    EXPECT_EQ(envoy->x, -1000);
}

TEST_F(Envoys, InterpolatesWithTheDayFractionAndJumpsOnEqualDates)
{
    auto* envoy = new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), true, false);
    gpTimer->SetDate(CDate(5, 0, 1500));
    // Day 5 plus half a day is 5.5 days into the first leg of 10.
    gpTimer->m_fDayFraction = 0.5f;
    EXPECT_EQ(envoy->Update(nullptr), 0);
    EXPECT_EQ(envoy->x, 1000 + 55);  // 55 % of the way from 1000 to 1100
    gpTimer->m_fDayFraction = 0.0f;

    // Two way-points with the same date: the envoy stands on the second.
    CGXMovingMecenat jumper;
    jumper.route.Append(new CGXPathEntry{0, 0, CDate(0, 0, 1500)});
    jumper.route.Append(new CGXPathEntry{40, 80, CDate(0, 0, 1500)});
    // An envoy built without arguments has no route, so the test fills it and must also set the
    // current way-point before the first update.
    jumper.current = jumper.route.Begin();
    EXPECT_EQ(jumper.Update(nullptr), 0);
    EXPECT_EQ(jumper.x, 40);
    EXPECT_EQ(jumper.y, 80);
    EXPECT_EQ(jumper.Update(nullptr), 1);  // the route has run out

    // No route with either policy: finished at the first update.
    new CGXMovingMecenat(player, 20, 21, CDate(3, 0, 0), false, true);
    EXPECT_EQ(player->mecenats.GetSize(), 2);
    // The list's own Update drops envoys that report being finished. The first envoy is still on
    // its way on day 5, so one of the two remains.
    player->mecenats.Update(nullptr);
    EXPECT_EQ(player->mecenats.GetSize(), 1);
}

TEST_F(Envoys, DestroyMecenatRemovesExactlyOne)
{
    CGXCountry* other = Country(3);
    new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), true, false);
    new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), true, false);
    // The envoy of country 3 lands in the local player's list as well, which is why the sizes
    // below start from three.
    new CGXMovingMecenat(other, 10, 13, CDate(0, 1, 0), true, false);
    // Country and destination must both match, and only the first match goes although two envoys
    // fit: 3 becomes 2, an unknown destination leaves 2, and country 3's envoy going leaves 1.
    player->mecenats.DestroyMecenat(player, 13);
    EXPECT_EQ(player->mecenats.GetSize(), 2);
    player->mecenats.DestroyMecenat(player, 99);
    EXPECT_EQ(player->mecenats.GetSize(), 2);
    player->mecenats.DestroyMecenat(other, 13);
    ASSERT_EQ(player->mecenats.GetSize(), 1);
    EXPECT_EQ((*player->mecenats.Begin())->country, player);
}

TEST_F(Envoys, RolloverNamesCountryAndDestination)
{
    auto* envoy = new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), true, false);
    P(13).SetName("Lisboa");
    envoy->MoveTo(500, 500);
    // Nothing has been drawn in this test, so the province under the envoy is set by hand; the
    // rollover depends on whether that province can be seen.
    envoy->currentProvince = 13;
    P(13).viewable = 1;
    // The hit test is the picture's, on the screen.
    const CPoint at = CGameMapBase::WorldToScreen(CPoint{500, 500});
    const char* text = player->mecenats.GetInstantRollover(at.x, at.y);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("Lisboa"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find(player->GetName()), std::string::npos) << text;
    EXPECT_EQ(player->mecenats.GetInstantRollover(at.x + 400, at.y + 400), nullptr);
    P(13).viewable = 0;
    EXPECT_EQ(player->mecenats.GetInstantRollover(at.x, at.y), nullptr);
    // With this map mode, a province known to the player is enough for the text, even though it is
    // not viewable.
    CGameMapBase::MapMode.flags = 1;
    P(13).knownToPlayer = 1;
    EXPECT_NE(player->mecenats.GetInstantRollover(at.x, at.y), nullptr);
}

TEST_F(Envoys, RecordReloadsFromTheCurrentProvinceAndTheHostReschedules)
{
    CGameMapBase::MapMode.flags = 1;
    // On day 10 the envoy stands on the second way-point, x 1100 and y 50, which is the middle of
    // this box; that lets Draw find province 11.
    P(11).boundingBox[0] = 1050, P(11).boundingBox[1] = 0;
    P(11).boundingBox[2] = 1150, P(11).boundingBox[3] = 100;
    // The last two arguments make this a trader whose errand fails, which shows up again as
    // "traders = yes" and as event type 165.
    auto* envoy = new CGXMovingMecenat(player, 10, 13, CDate(0, 1, 0), false, true);
    gpTimer->SetDate(CDate(10, 0, 1500));
    // Update has to come before Draw, since Draw looks up the province from the position that
    // Update sets.
    envoy->Update(nullptr);
    envoy->Draw(kDrawPassMap);  // the province under the envoy becomes its current one
    const int drawnIn = envoy->currentProvince;
    EXPECT_EQ(drawnIn, 11);
    const std::string text = WriteRecord(TOK_MECENAT, envoy->GetScript());
    EXPECT_NE(text.find("traders = yes"), std::string::npos) << text;
    // The list is emptied first, so the single envoy found after reading can only come from the
    // record.
    player->mecenats.DestroyAll();

    auto parser = OpenRecord(text);
    ASSERT_EQ(ReadMecenatRecord(*parser), 0);
    ASSERT_EQ(player->mecenats.GetSize(), 1);
    CGXMovingMecenat* back = *player->mecenats.Begin();
    EXPECT_EQ(back->currentProvince, drawnIn);
    EXPECT_EQ(back->arrival, CDate(0, 1, 1500));
    EXPECT_EQ(back->destination, 13);
    // Reading on the host queues the arrival event again, dated to the original arrival and not to
    // the day of loading. Taking the events also empties the queue for the check on the client
    // below.
    auto scheduled = TakeScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].type, 165u);  // a trader that will fail
    EXPECT_EQ(scheduled[0].date, CDate(0, 1, 1500));
    EXPECT_EQ(scheduled[0].receiver, player->GetID());

    // Without "tag" the envoy is the local player's; a client schedules nothing.
    BecomeClient();
    auto untagged = OpenRecord("mecenat = { source = 10 destination = 13 success = yes "
                               "date = { year = 1500 month = march day = 1 } }");
    ASSERT_EQ(ReadMecenatRecord(*untagged), 0);
    // The envoy read first is still in the list, so the untagged one is the second entry.
    EXPECT_EQ((*player->mecenats.Begin().Next())->country, player);
    EXPECT_TRUE(TakeScheduled().empty());
}

TEST_F(Envoys, RecordErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mecenat = { colour = 3 }", "Mecenat : Unexpected field"},
        {"mecenat = { tag = XXX }", "Mecenat : unknown country"},
        {"mecenat = { source = 2020 }", "Mecenat : illegal province"},
        {"mecenat = { destination = 0 }", "Mecenat : illegal province"},
    };
    for (auto [text, message] : cases) {
        // A structured binding cannot be captured by reference before C++20, so text is copied
        // into the lambda under its own name.
        const std::string error = FatalOf([&, text = text] {
            auto parser = OpenRecord(text);
            ReadMecenatRecord(*parser);
        });
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
    // A record that fails halfway must not leave an envoy behind in the list.
    EXPECT_TRUE(player->mecenats.IsEmpty());
}

}  // namespace
