// Construction markers, raising armies and fleets, reorganisation,
// transfers and disbanding, and the unit requests at the host's gate.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstring>
#include <memory>

#include "../world/province/ProvinceFixture.h"
#include "foundation/Random.h"
#include "nations/SenderGate.h"
#include "military/Server.h"
#include "nations/UnitRequests.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "sprites/DisplayList.h"
#include <set>
#include "ai/Router.h"
#include "world/Fortress.h"
#include "world/Mecenat.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Raises, cancels, transfers and disbands units by handing event objects straight to Update, then
// reads countries, provinces and the scheduler for the result. Raiser supplies a country with a
// city and a port in province 10, ArmyOrder and FleetOrder fill the orders, and TakeScheduled
// hands over what was posted for later, from which one type of event can be picked out. Orders,
// units and markers find each other by id, so ids have to be fresh unless a test wants a clash.
// The scheduler, the display list, the local player and the hooks are shared by the whole program,
// so the fixture cleans them after each test. The last tests put requests to the sender gate and
// the server instead.
std::vector<Scheduled> Only(const std::vector<Scheduled>& all, uint32_t type)
{
    std::vector<Scheduled> out;
    for (const Scheduled& s : all)
        if (s.type == type)
            out.push_back(s);
    return out;
}

// Adds a fixed date, event routing and order builders to the province fixture, and undoes in its
// destructor what the tests leave in program-wide state.
class Raising : public ProvinceFixture {
protected:
    Raising()
    {
        // Days and months count from 0, so this is the first day of 1500 and CDate(0, 4, 1500) is
        // four months later. The build times below are checked against this start.
        gpTimer->SetDate(CDate(0, 0, 1500));
        // Remembers what was on display before the test, so the destructor can tell the pictures
        // the test added from those it must leave alone.
        for (auto it = gpDisplayList->Begin(); !it.IsEnd(); it = it.Next())
            drawnBefore.insert((*it)->drawable);
        InstallEventRouting();
        // Lets events addressed to a country id find their object; the destructor takes the lookup
        // out again.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~Raising() override
    {
        // Pending events go first, since some of them name the markers that are deleted next.
        gEventScheduler.Erase();
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            CProvince& p = P(id);
            // The list holds plain pointers, so each marker is deleted in the walk and RemoveAll
            // afterwards just drops the dead pointers. A marker left behind would keep its id in
            // use and show up in the next test's province.
            for (auto it = p.constructions.Begin(); !it.IsEnd(); it = it.Next())
                delete *it;
            p.constructions.RemoveAll();
        }
        // May point at a player made by LocalPlayer. It is cleared before the base fixture's
        // destructor, which runs after this body.
        gpPlayer = nullptr;
        // The death pictures fade out in a running game; here they go.
        std::set<CDrawable*> added;
        // Collected first and deleted in a second loop, because RemoveThis changes the list being
        // walked. The set keeps a drawable with several entries from being deleted twice.
        for (auto it = gpDisplayList->Begin(); !it.IsEnd(); it = it.Next())
            if (!drawnBefore.count((*it)->drawable))
                added.insert((*it)->drawable);
        for (CDrawable* d : added) {
            gpDisplayList->RemoveThis(d);
            delete d;
        }
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
        // The gate and the hooks are static, so an installed check would otherwise judge the
        // events of later tests.
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    // A country owning province 10 with a city (positions set apart) and a
    // port on sea zone 1500.
    CGXCountry* Raiser(int id = 5)
    {
        // The country is made first, because Own needs its pointer; the city and port positions
        // are then written over the province's own.
        CGXCountry* c = Nation(id, 10);
        Own(10, c);
        City(10, 20000);
        P(10).cityX = 100;
        P(10).cityY = 200;
        P(10).portX = 300;
        P(10).portY = 400;
        P(10).constructionX = 500;
        P(10).constructionY = 600;
        P(10).portSeaZone = 1500;
        // Round amounts that the tests subtract from. The maximum manpower of 8 is the divisor for
        // war exhaustion, so four regiments add 4 / 8.
        c->m_fTreasury = 10000.0f;
        c->m_fManpower = 20.0f;
        c->m_fMaxManpower = 8.0f;
        return c;
    }

    // Puts a player object into the country's slot and makes it the local player. The country that
    // was there is deleted, so any pointer taken to it earlier is dead: call this before asking
    // for the slot's country. An empty slot does no harm, as deleting null does nothing.
    CGXPlayer* LocalPlayer(int id)
    {
        delete CGXCountry::_pCountry[id];
        auto* p = new CGXPlayer(id);
        CGXCountry::_pCountry[id] = p;
        InstallPlayerHooks();
        gpPlayer = p;
        return p;
    }

    // Fills a build or create order, the type telling which, with the country as its receiver. The
    // unit and construction ids are fresh and stay readable in the event, which is how a test
    // finds the unit and the marker after Update.
    static std::unique_ptr<CGXBuildArmyEvent> ArmyOrder(CGXCountry* c, int type, int province, int inf, int cav, int art)
    {
        auto e = std::make_unique<CGXBuildArmyEvent>(type, c->GetID());
        auto* d = e->GetData();
        d->province = province;
        d->orderDate = gpTimer->GetDate();
        d->unit = CGXDynamicObject::GetUniqueDynamicID();
        // Infantry and cavalry are numbers of men, artillery is a number of guns: 3000 men are
        // three regiments and 10 guns are one.
        d->infantry = inf;
        d->cavalry = cav;
        d->artillery = art;
        d->construction = CGXDynamicObject::GetUniqueDynamicID();
        d->leader = NOID;
        d->agent = NOID;
        return e;
    }
    // The counterpart of ArmyOrder for ships. The counts go into unsigned 16-bit fields, so a
    // negative number cannot be expressed: -1 would arrive as 65535.
    static std::unique_ptr<CGXBuildFleetEvent> FleetOrder(CGXCountry* c, int type, int province, int w, int g, int t)
    {
        auto e = std::make_unique<CGXBuildFleetEvent>(type, c->GetID());
        auto* d = e->GetData();
        d->province = province;
        d->orderDate = gpTimer->GetDate();
        d->unit = CGXDynamicObject::GetUniqueDynamicID();
        d->warships = static_cast<uint16_t>(w);
        d->galleys = static_cast<uint16_t>(g);
        d->transports = static_cast<uint16_t>(t);
        d->leader = NOID;
        d->construction = CGXDynamicObject::GetUniqueDynamicID();
        d->agent = NOID;
        return e;
    }
    // A finished unit of the country made through the create orders.
    CGXUnit* Created(CGXCountry* c, bool naval, int a, int b, int d, int province = 10)
    {
        // The three amounts change their meaning with naval: warships, galleys and transports
        // here, infantry, cavalry and artillery below.
        if (naval) {
            auto e = FleetOrder(c, _CGXEVT_CREATE_FLEET_, province, a, b, d);
            c->Update(e.get());
            return CGXCountry::GetUnit(DynamicID(e->GetData()->unit));
        }
        auto e = ArmyOrder(c, _CGXEVT_CREATE_ARMY_, province, a, b, d);
        c->Update(e.get());
        // The order is freed on return while the unit lives on. The result is null when the order
        // made nothing, so callers check it where that matters.
        return CGXCountry::GetUnit(DynamicID(e->GetData()->unit));
    }
    // Walks the province's list to the given place and returns null past its end. The list is in
    // drawing order, so place 0 is the marker drawn first and not the one made first.
    static CGXConstruction* Marker(int province, int at = 0)
    {
        auto it = P(province).constructions.Begin();
        for (int i = 0; i < at && !it.IsEnd(); ++i)
            it = it.Next();
        return it.IsEnd() ? nullptr : *it;
    }
    std::set<CDrawable*> drawnBefore;
    // Processes the events posted for now (the unit kills among them).
    static void RunPosted() { gEventScheduler.ProcessAll(); }
};

// ------------------------------------------------------------- markers

TEST_F(Raising, MarkersStandAtTheirPositionAndFleetsDrawOverArmies)
{
    CGXCountry* c = Raiser();
    const CDate end(0, 6, 1500);
    struct Case {
        int action, x, y;
    };
    // The kinds share three anchors: 6, 8 and 9 stand at the city, 7, 12 and 13 at the port, and
    // the other five at the construction site.
    const Case cases[] = {{6, 100, 200}, {8, 100, 200}, {9, 100, 200}, {7, 300, 400}, {12, 300, 400},
                          {13, 300, 400}, {3, 500, 600}, {10, 500, 600}, {14, 500, 600}, {15, 500, 600},
                          {27, 500, 600}};
    for (const Case& k : cases) {
        CGXConstruction* m = c->AddConstruction(k.action, 10, end, 1, CGXDynamicObject::GetUniqueDynamicID());
        ASSERT_NE(m, nullptr) << k.action;
        EXPECT_EQ(m->x, k.x) << k.action;
        EXPECT_EQ(m->y, k.y) << k.action;
        EXPECT_EQ(m->country, 5);
    }
    // Fleets and shipyards go to the back, so they are drawn last.
    EXPECT_EQ(Marker(10, 0)->action, 27);
    // Eight of the kinds are put in at the front, so the last of them made, 27, leads and they
    // fill places 0 to 7. The port kinds are appended in the order made: 7 at place 8, 12 at 9 and
    // 13 at 10.
    EXPECT_EQ(Marker(10, 8)->action, 7);
    EXPECT_EQ(Marker(10, 10)->action, 13);
    EXPECT_EQ(P(10).constructions.GetSize(), 11);
    EXPECT_TRUE(P(10).constructions.IsColonial());
    // Every marker expires on its own date, where it was made.
    const auto expiries = Only(TakeScheduled(), _CGXEVT_EXPIRE_CONSTRUCTION_);
    EXPECT_EQ(expiries.size(), 11u);
    // An unknown kind, a province off the map and an id in use are refused.
    EXPECT_EQ(c->AddConstruction(5, 10, end, 1, CGXDynamicObject::GetUniqueDynamicID()), nullptr);
    EXPECT_EQ(c->AddConstruction(6, 2020, end, 1, CGXDynamicObject::GetUniqueDynamicID()), nullptr);
    EXPECT_EQ(c->AddConstruction(6, 10, end, 1, Marker(10)->GetID()), nullptr);
    // The three refused calls left nothing in the list.
    EXPECT_EQ(P(10).constructions.GetSize(), 11);
}

TEST_F(Raising, ExpiryRemovesTheMarkerAndShowsThePortAgain)
{
    CGXCountry* c = Raiser();
    CGXPort port;
    // The port is a local, so the province has to let go of it before the test ends.
    P(10).port = &port;
    const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
    // A fleet marker takes the place of the port's picture, so adding it hides the port until the
    // marker is gone.
    c->AddConstruction(7, 10, CDate(0, 6, 1500), 1, id);
    EXPECT_EQ(port.shown, 0);
    // The expiry is built by hand and given to the province at once, instead of waiting for the
    // one that AddConstruction scheduled.
    CGXConstructionSpriteEvent expire(_CGXEVT_EXPIRE_CONSTRUCTION_, CGXID(kIdTypeProvince, 10));
    expire.GetData()->construction = id;
    expire.GetData()->province = 10;
    // 3 is the answer for an event that has been used up. It is the same on the second try, when
    // the marker is already gone, so a late expiry is harmless.
    EXPECT_EQ(P(10).Update(&expire), 3);
    EXPECT_EQ(port.shown, 1);
    EXPECT_TRUE(P(10).constructions.IsEmpty());
    // The object itself must be gone, not just its place in the list, or its id would stay in use.
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(id)), nullptr);
    EXPECT_EQ(P(10).Update(&expire), 3);  // already gone: nothing
    P(10).port = nullptr;
}

// The bar's pixels as drawn.
std::vector<unsigned char> Pixels(CGXStatusBar& bar)
{
    CImage* image = bar.GetImage();
    // The bytes are copied between Lock and Unlock, while the pointer may be used. Whole rows of
    // pitch bytes are taken, so any padding is compared as well.
    const unsigned char* px = image->Lock();
    std::vector<unsigned char> out(px, px + static_cast<size_t>(image->pitch) * CGXStatusBar::kHeight);
    image->Unlock();
    return out;
}

TEST_F(Raising, ProgressIsRedrawnWhereItIsLookedAtAndOnlyWhenItsPercentageChanges)
{
    // The map mode is static, so it is kept here and put back on the last line.
    const int flags = CGameMapBase::MapMode.flags;
    CGameMapBase::MapMode.flags = 1;
    gpTimer->SetDate(CDate(0, 0, 1500));
    // The start is the timer's date at this moment. With 360 days to go, day 3 gives 300 / 360,
    // cut to 0 %, and half a year gives 50 %.
    CGXConstruction m(6, 1, CDate(0, 0, 1501), 10, 5, 0, false);  // 360 days
    CGXGenericEvent tick(24, CGXID(kIdTypeProvince, 10));
    // A day's tick draws nothing: the picking's hit test is the first look.
    m.Update(&tick);
    EXPECT_EQ(m.barRedraws, 0);
    // Within is a question, yet it also brings the bar up to date: the first look sets the
    // percentage to 0 and counts one redraw.
    m.Within(0, 0);
    EXPECT_EQ(m.lastPercent, 0);
    EXPECT_EQ(m.barRedraws, 1);
    gpTimer->SetDate(CDate(3, 0, 1500));  // 3 / 360 is still 0 %
    m.Update(&tick);
    m.Draw(kDrawPassMap);
    EXPECT_EQ(m.barRedraws, 1);
    gpTimer->SetDate(CDate(0, 6, 1500));
    // Half the work is done by now, but the tick does not draw. The counter stays at 1 until Draw
    // looks at the marker.
    m.Update(&tick);
    EXPECT_EQ(m.barRedraws, 1);
    m.Draw(kDrawPassMap);
    EXPECT_EQ(m.lastPercent, 50);
    EXPECT_EQ(m.barRedraws, 2);
    // What is drawn is the bar of today's progress, as a bar redrawn at once.
    CGXStatusBar fresh;
    // The percentage and the country are those of m, without which the pixels could not be
    // compared.
    fresh.ReDraw(50, static_cast<CGXCountryID>(5));
    EXPECT_EQ(Pixels(m.bar), Pixels(fresh));
    // A map mode that hides the marker does not draw its bar.
    CGameMapBase::MapMode.flags = 2;
    // Progress has reached 270 / 360, or 75 %, so a redraw would be due if the marker were shown.
    gpTimer->SetDate(CDate(0, 9, 1500));
    m.Draw(kDrawPassMap);
    EXPECT_EQ(m.barRedraws, 2);
    // Work of no length is done.
    CGXConstruction now(6, 1, gpTimer->GetDate(), 10, 5, 0, false);
    // Start and end are the same day, so there is no span to divide by and the answer is fixed at
    // 100.
    EXPECT_EQ(now.ProgressAt(gpTimer->GetDate()), 100);
    CGameMapBase::MapMode.flags = flags;
}

TEST_F(Raising, TooltipShowsTheMonthsLeftWithinItsBuffer)
{
    gpTimer->SetDate(CDate(0, 0, 1500));
    // Taken from the loaded texts, so the test does not depend on the wording of the title.
    const std::string title = TextStrings.GetString("CONSTRUCTIONARMY");
    char out[CGXConstruction::kTooltipSize];
    struct Case {
        CDate end;
        std::string tail;
    };
    // Months are counted by month and year, not by days. The last day of this month gives the text
    // for less than a month, the last day of the next one gives 1, and month 2 of the next year
    // gives 12 + 2 = 14.
    const Case cases[] = {
        {CDate(0, 0, 1500), ""},      // due, not yet expired: the title alone
        {CDate(29, 0, 1500), TextStrings.GetString("CONSTRUCTIONREMAIN2")},
        {CDate(29, 1, 1500), " (1 months left)"},  // the days are ignored
        {CDate(0, 2, 1501), " (14 months left)"},
    };
    for (const Case& k : cases) {
        CGXConstruction m(6, 1, k.end, 10, 5, 0, false);
        m.FormatTooltip(out, sizeof out, gpTimer->GetDate());
        EXPECT_EQ(std::string(out), title + k.tail) << k.tail;
    }
    // A small buffer is cut, never overrun.
    CGXConstruction m(6, 1, CDate(0, 2, 1501), 10, 5, 0, false);
    // Filled with x, so that a missing terminator would be noticed: seven characters and the zero
    // have to fill the eight bytes exactly.
    char small[8];
    std::memset(small, 'x', sizeof small);
    m.FormatTooltip(small, sizeof small, gpTimer->GetDate());
    EXPECT_EQ(std::strlen(small), 7u);
}

TEST_F(Raising, MarkersDrawOnlyInTheirMapModes)
{
    CGXConstruction army(6, 1, CDate(0, 0, 1501), 10, 5, 0, false);
    // The second argument is the set of map modes a marker shows in: bit 0x1 for the army, and
    // either bit of 0x30000 for the missionary.
    CGXConstruction missionary(27, 0x30000, CDate(0, 0, 1501), 10, 5, 1, false);
    const int32_t saved = CGameMapBase::MapMode.flags;
    struct Case {
        int32_t flags;
        bool army, missionary;
    };
    // A marker is drawn when its modes and the current flags share a bit. 0x20001 shows both, the
    // army through 0x1 and the missionary through 0x20000, while 0x10 meets neither.
    const Case cases[] = {{0x10, false, false}, {0x1, true, false}, {0x10000, false, true}, {0x20001, true, true}};
    for (const Case& k : cases) {
        CGameMapBase::MapMode.flags = k.flags;
        // Drawing is observed through the sprite's call counter. The checks ask for an increase,
        // so they do not depend on how many calls one drawing makes.
        const int a = army.sprite->GetMapSprite()->drawCalls, m = missionary.sprite->GetMapSprite()->drawCalls;
        army.Draw(0);
        missionary.Draw(0);
        EXPECT_EQ(army.sprite->GetMapSprite()->drawCalls > a, k.army) << k.flags;
        EXPECT_EQ(missionary.sprite->GetMapSprite()->drawCalls > m, k.missionary) << k.flags;
    }
    CGameMapBase::MapMode.flags = saved;
}

TEST_F(Raising, SavedMarkersComeBackInOrderWithTheirExpiries)
{
    CGXCountry* c = Raiser();
    c->AddConstruction(6, 10, CDate(0, 6, 1500), 1, CGXDynamicObject::GetUniqueDynamicID());
    // The last two arguments are the level and the success flag, which have to come back from the
    // saved record as 2 and true.
    c->AddConstruction(27, 10, CDate(0, 0, 1505), 0x30000, CGXDynamicObject::GetUniqueDynamicID(), 2, true);
    c->AddConstruction(7, 10, CDate(0, 9, 1500), 1, CGXDynamicObject::GetUniqueDynamicID());
    // Throws away the events posted while the markers were made, so that the counts at the end
    // cover what loading schedules.
    TakeScheduled();
    std::vector<std::string> texts;
    for (auto it = P(10).constructions.Begin(); !it.IsEnd(); it = it.Next())
        texts.push_back(WriteRecord(TOK_CONSTRUCTION, (*it)->GetScript()));
    // The first text is the missionary's, although it was made second, because its kind is put in
    // at the front. Its level is written, and the army's is left out.
    EXPECT_NE(texts[0].find("level"), std::string::npos);  // the missionary's picture
    EXPECT_EQ(texts[1].find("level"), std::string::npos);
    // The ids are noted and the markers deleted before anything is read back. While the old
    // objects live, each record would be turned down because its id is in use.
    std::vector<CGXID> ids;
    for (auto it = P(10).constructions.Begin(); !it.IsEnd(); it = it.Next()) {
        ids.push_back((*it)->GetID());
        delete *it;
    }
    P(10).constructions.RemoveAll();
    for (const std::string& t : texts) {
        auto parser = OpenRecord(t);
        auto* m = new CGXConstruction;
        // Appended before parsing, so the province's list owns the marker even if the ASSERT below
        // ends the test early. Appending also keeps the saved order, with no second sorting by
        // kind.
        P(10).constructions.Append(m);
        ASSERT_EQ(m->ParseFields(*parser), 0);
    }
    ASSERT_EQ(P(10).constructions.GetSize(), 3);
    // The drawing order from before the save, not the order of the AddConstruction calls.
    const int actions[] = {27, 6, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Marker(10, i)->action, actions[i]);
        EXPECT_EQ(Marker(10, i)->GetID(), ids[static_cast<size_t>(i)]);
        EXPECT_EQ(Marker(10, i)->country, 5);
    }
    EXPECT_TRUE(Marker(10, 0)->success);
    EXPECT_EQ(Marker(10, 0)->level, 2);
    EXPECT_EQ(Marker(10, 1)->x, 100);
    EXPECT_TRUE(Marker(10, 2)->endDate == CDate(0, 9, 1500));
    const auto scheduled = TakeScheduled();
    EXPECT_EQ(Only(scheduled, _CGXEVT_EXPIRE_CONSTRUCTION_).size(), 3u);
    // The host alone schedules the loaded missionary's outcome.
    ASSERT_EQ(Only(scheduled, 149).size(), 1u);
    // 149 is the outcome of a missionary marked as a success. One marked as a failure waits for
    // 150, as the cancelling table below shows.
    EXPECT_TRUE(Only(scheduled, 149)[0].date == CDate(0, 0, 1505));
}

TEST_F(Raising, BrokenMarkerRecordsAreParseErrors)
{
    Raiser();
    const std::string used = "id = { type = 4712 id = 77 } ";
    // Occupies the id 4712 / 77 for as long as the test runs, so that the last record, which is
    // otherwise in order, fails over its id.
    CGXConstruction holder;
    holder.Create(DynamicID(CGXID(4712, 77)));
    struct Case {
        const char* body;
        const char* message;
    };
    // Each record has one mistake. The four that carry an id use different ones, so that no row
    // can fail over an id left by another.
    const Case cases[] = {
        {"id = { type = 4712 id = 1 } action = 5 province = 10", "unknown action"},
        {"id = { type = 4712 id = 2 } action = 6 province = 2020", "province out of range"},
        {"id = { type = 4712 id = 3 } action = 6 province = 10 tag = XXQ", "unknown tag"},
        {"id = { type = 4712 id = 4 } action = 6 province = 10 colour = 3", "Unexpected field"},
        {"action = 6 province = 10 enddate = { year = 1501 }", "enddate before id"},
    };
    for (const Case& k : cases) {
        // The message is compared in part, as the full text also tells where the record came from.
        const std::string message = FatalOf([&] {
            auto parser = OpenRecord(std::string("construction = { ") + k.body + " }");
            CGXConstruction m;
            m.ParseFields(*parser);
        });
        EXPECT_NE(message.find(k.message), std::string::npos) << k.body << " -> " << message;
        // The source has to be named as well, since the complaint alone does not tell which file
        // is broken.
        EXPECT_NE(message.find("record.txt"), std::string::npos) << message;
    }
    const std::string clash = FatalOf([&] {
        auto parser = OpenRecord("construction = { " + used + "action = 6 province = 10 }");
        CGXConstruction m;
        m.ParseFields(*parser);
    });
    EXPECT_NE(clash.find("id already in use"), std::string::npos) << clash;
}

// ------------------------------------------------------------- cancelling

TEST_F(Raising, CancellingEachKindCancelsItsPendingWork)
{
    CGXCountry* c = Raiser();
    CGXCountry* other = Nation(6);
    (void)other;
    // cancelled and kept hold event types: the work that has to die with the marker and work that
    // has to outlive it. For kind 27 the success flag decides which of 149 and 150 is the marker's
    // own.
    struct Case {
        int action;
        bool success;
        std::vector<int> cancelled;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {3, false, {172}, {61}},
        {8, false, {162, 163, 165}, {157, 159}},
        {9, true, {157, 159, 160}, {162, 163}},
        {10, false, {61}, {347}},
        {12, false, {347}, {172}},
        {14, false, {347}, {}},
        {15, false, {347}, {}},
        {27, false, {150}, {149}},
        {27, true, {149}, {150}},
    };
    for (const Case& k : cases) {
        // Cancelled events stay in the scheduler, so what the previous row left has to be emptied
        // before the counting.
        gEventScheduler.Erase();
        std::vector<int> all = k.cancelled;
        all.insert(all.end(), k.kept.begin(), k.kept.end());
        for (int type : all) {
            auto* e = new CGXProvEvent(type, c->GetID());
            e->GetData()->province = 10;
            ScheduleGlobalEvent(e, CDate(0, 0, 1502));
            // The same work in another province stays.
            auto* elsewhere = new CGXProvEvent(type, c->GetID());
            elsewhere->GetData()->province = 11;
            ScheduleGlobalEvent(elsewhere, CDate(0, 0, 1502));
        }
        // Both signs of work in progress are set for every row. Cancelling kind 3 has to clear the
        // fortress's and kind 10 the facility's, which is checked at the end of the loop.
        P(10).city->fortress.increase = 1;
        P(10).city->facilityUnderConstruction = 2;
        const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
        c->AddConstruction(k.action, 10, CDate(0, 0, 1502), 16, id, 0, k.success);
        CGXIdentityEvent cancel(_CGXEVT_CANCEL_CONSTRUCTION_, c->GetID());
        // The order carries the marker's id and nothing else about it, so the country has to get
        // the kind and the province from the marker itself.
        cancel.GetData()->object = id;
        const float treasury = c->m_fTreasury;
        EXPECT_EQ(c->Update(&cancel), 3);
        EXPECT_TRUE(P(10).constructions.IsEmpty()) << k.action;
        EXPECT_FLOAT_EQ(c->m_fTreasury, treasury);  // nothing comes back
        std::vector<std::pair<int, bool>> seen;
        static std::vector<std::pair<int, bool>>* sink;
        // The callback captures nothing, so a static pointer leads it to the results. It is aimed
        // anew in each pass, because seen is a new vector every time.
        sink = &seen;
        gEventScheduler.ForEach([](CGXEvent* e) {
            // The marker's expiry is another class of event and has to be skipped before the cast
            // below.
            if (e->GetType() == _CGXEVT_EXPIRE_CONSTRUCTION_)
                return;
            const auto* d = static_cast<CGXProvEvent*>(e)->GetData();
            // A cancelled event keeps its place and loses its receiver, so NOID here means dead.
            if (d->province == 10)
                sink->push_back({static_cast<int>(e->GetType()), e->GetReceiver() != NOID});
        });
        for (auto [type, alive] : seen) {
            const bool shouldDie =
                std::find(k.cancelled.begin(), k.cancelled.end(), type) != k.cancelled.end();
            EXPECT_EQ(alive, !shouldDie) << "kind " << k.action << " type " << type;
        }
        // Nothing is taken out of the scheduler by cancelling, so the dead and the living together
        // still make the full number.
        EXPECT_EQ(seen.size(), all.size()) << k.action;
        if (k.action == 3) {
            EXPECT_EQ(P(10).city->fortress.increase, 0);
        }
        if (k.action == 10) {
            EXPECT_EQ(P(10).city->facilityUnderConstruction, 0);
        }
    }
    // A marker that already expired: consumed, nothing happens.
    CGXIdentityEvent late(_CGXEVT_CANCEL_CONSTRUCTION_, c->GetID());
    late.GetData()->object = CGXDynamicObject::GetUniqueDynamicID();
    EXPECT_EQ(c->Update(&late), 3);
}

TEST_F(Raising, CancellingAColonyRemovesTheTravellingEnvoy)
{
    // The travelling envoys are kept by the local player, here country 7, although the colony
    // belongs to country 5.
    CGXPlayer* p = LocalPlayer(7);
    CGXCountry* c = Raiser();
    auto* envoy = new CGXMovingMecenat;
    // The envoy is given no marker id, so the country and the destination are what ties it to the
    // cancelled colony.
    envoy->country = c;
    envoy->destination = 10;
    p->mecenats.Append(envoy);
    const CGXID id = CGXDynamicObject::GetUniqueDynamicID();
    c->AddConstruction(9, 10, CDate(0, 0, 1502), 16, id, 0, true);
    CGXIdentityEvent cancel(_CGXEVT_CANCEL_CONSTRUCTION_, c->GetID());
    cancel.GetData()->object = id;
    c->Update(&cancel);
    EXPECT_TRUE(p->mecenats.IsEmpty());
}

TEST_F(Raising, CancellingAnArmyRemovesOnlyTheUnitsRaisedThere)
{
    CGXCountry* c = Raiser();
    // A second province of the same country, so the two equal orders differ in their place alone.
    Own(11, c);
    City(11, 5000);
    auto here = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    auto there = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 11, 2000, 0, 0);
    c->Update(here.get());
    c->Update(there.get());
    ASSERT_EQ(c->m_unitsUnderDevelopment.GetSize(), 2);
    TakeScheduled();
    CGXIdentityEvent cancel(_CGXEVT_CANCEL_CONSTRUCTION_, c->GetID());
    // The order's construction id is the marker's id, so cancelling needs no other handle on the
    // army.
    cancel.GetData()->object = here->GetData()->construction;
    const float treasury = c->m_fTreasury;
    c->Update(&cancel);
    EXPECT_EQ(c->m_unitsUnderDevelopment.GetSize(), 1);
    // The unit is gone as soon as the order returns; no posted event has to run first, unlike
    // after a disbanding.
    EXPECT_EQ(CGXCountry::GetUnit(DynamicID(here->GetData()->unit)), nullptr);
    EXPECT_NE(CGXCountry::GetUnit(DynamicID(there->GetData()->unit)), nullptr);
    // The counters in ai record the notices to the computer players by number. One notice means
    // that the army in province 11 caused none.
    EXPECT_EQ(ai.n[8], 1);
    EXPECT_FLOAT_EQ(c->m_fTreasury, treasury);
    EXPECT_TRUE(P(10).constructions.IsEmpty());
}

// ------------------------------------------------------------- raising

TEST_F(Raising, ArmyOfInfantryAndGunsTakesTheLongestTimeManpowerAndExhaustion)
{
    CGXCountry* c = Raiser();
    // Paid by the regiment: three of infantry for 3000 men and one of artillery for 10 guns.
    const int price = c->GetInfantryBuildCost() * 3 + c->GetArtilleryBuildCost();
    auto order = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 10, 3000, 0, 10);
    EXPECT_EQ(c->Update(order.get()), 3);
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(order->GetData()->unit));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->GetDate() == CDate(0, 4, 1500));  // the guns' four months
    EXPECT_FLOAT_EQ(c->m_fManpower, 16.0f);          // 3 + 1 regiments
    // The regiments raised are divided by the maximum manpower, not by what is left of it.
    EXPECT_FLOAT_EQ(c->m_fWarExhaustion, 4.0f / 8.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 10000.0f - static_cast<float>(price));
    EXPECT_FLOAT_EQ(u->GetMorale(), 0.5f);  // whatever the country's land morale
    // Until it is finished a unit stands in its own list, so code that walks m_units does not meet
    // it.
    EXPECT_TRUE(c->m_unitsUnderDevelopment.Contains(u));
    EXPECT_FALSE(c->m_units.Contains(u));
    EXPECT_EQ(c->GetTotalInfantry(), 3000);  // counted while under construction
    // The men count from the order on, the army as a unit not before it is finished.
    EXPECT_EQ(c->GetTotalArmies(), 0);
    EXPECT_TRUE(c->IsBuildingTroops(10) || u->GetTroopPoints() == 0);
    ASSERT_EQ(P(10).constructions.GetSize(), 1);
    EXPECT_EQ(Marker(10)->action, 6);
    EXPECT_EQ(Marker(10)->GetID(), order->GetData()->construction);
    const auto finish = Only(TakeScheduled(), _CGXEVT_UNIT_FINISH_);
    // One finish event, on the unit's own date. The test delivers its own below instead of letting
    // time pass.
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_TRUE(finish[0].date == CDate(0, 4, 1500));
    // The finish event moves it into the units and its province.
    CGXUnitFinishedEvent done(_CGXEVT_UNIT_FINISH_, u->GetID());
    done.GetData()->immediate = 0;
    // The finish works on the same object, so u stays valid and just changes lists.
    EXPECT_EQ(u->Update(&done), 3);
    EXPECT_TRUE(c->m_units.Contains(u));
    EXPECT_TRUE(c->m_unitsUnderDevelopment.IsEmpty());
    EXPECT_TRUE(P(10).units->Contains(u));
    // Still 3000: adding the men a second time at the finish would give 6000.
    EXPECT_EQ(c->GetTotalInfantry(), 3000);
    EXPECT_EQ(c->GetTotalArtillery(), 10);
    EXPECT_EQ(c->GetTotalArmies(), 1);
    EXPECT_TRUE(c->HasTroopsIn(10));
}

TEST_F(Raising, PartRegimentsCostNothingAndTakeNoManpower)
{
    CGXCountry* c = Raiser();
    // 999 men hold no whole regiment of 1000, so price, manpower and exhaustion are all charged
    // for zero regiments, while the men themselves are still raised.
    auto order = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 10, 999, 0, 0);
    c->Update(order.get());
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(order->GetData()->unit));
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->GetArmy()->GetInfantry(), 999.0f);
    EXPECT_FLOAT_EQ(c->m_fManpower, 20.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 10000.0f);
    EXPECT_FLOAT_EQ(c->m_fWarExhaustion, 0.0f);
}

TEST_F(Raising, FleetTimesFollowTheSlowestShipAndTheShipyard)
{
    CGXCountry* c = Raiser();
    CGXPort port;
    P(10).port = &port;
    // Galleys and transports in one order, so the slower transports set the date for the whole
    // fleet.
    auto galleys = FleetOrder(c, _CGXEVT_BUILD_FLEET_, 10, 0, 2, 3);
    c->Update(galleys.get());
    CGXUnit* g = CGXCountry::GetUnit(DynamicID(galleys->GetData()->unit));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetDate() == CDate(0, 6, 1500));  // transports: six months
    EXPECT_EQ(Marker(10)->action, 7);  // no shipyard
    EXPECT_EQ(Marker(10)->x, 300);
    EXPECT_EQ(port.shown, 0);
    EXPECT_FLOAT_EQ(c->m_fManpower, 20.0f);  // fleets take no manpower
    EXPECT_NE(P(1500).discoveredBy[5], 0);   // the port's sea is revealed
    P(10).city->improvements[0] = 1;        // a shipyard
    auto warship = FleetOrder(c, _CGXEVT_BUILD_FLEET_, 10, 1, 0, 0);
    // Noted after the first fleet was paid for, so the check below covers the warship alone.
    const float treasury = c->m_fTreasury;
    c->Update(warship.get());
    CGXUnit* w = CGXCountry::GetUnit(DynamicID(warship->GetData()->unit));
    ASSERT_NE(w, nullptr);
    // The time comes from the country and is added to the order's date, so no number of months is
    // fixed here.
    EXPECT_TRUE(w->GetDate() == CDate(0, 0, 1500) + c->GetWarshipsBuildTime());
    EXPECT_FLOAT_EQ(c->m_fTreasury, treasury - static_cast<float>(c->GetWarshipsBuildCost()));
    // With a shipyard the marker is of kind 13 instead of 7. Both are appended at the back, so the
    // newer one is at place 1.
    EXPECT_EQ(Marker(10, 1)->action, 13);
    P(10).port = nullptr;
}

TEST_F(Raising, CreatedUnitsAreFinishedAtOnceAndFree)
{
    CGXCountry* c = Raiser();
    // The create order skips what a build order charges and leaves behind: manpower, money, marker
    // and finish event. The checks below go through them.
    CGXUnit* u = Created(c, false, 3000, 1000, 10);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(c->m_units.Contains(u));
    EXPECT_TRUE(P(10).units->Contains(u));
    EXPECT_FLOAT_EQ(c->m_fManpower, 20.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 10000.0f);
    EXPECT_TRUE(P(10).constructions.IsEmpty());
    EXPECT_TRUE(Only(TakeScheduled(), _CGXEVT_UNIT_FINISH_).empty());
    EXPECT_EQ(c->GetTotalCavalry(), 1000);
    CGXUnit* f = Created(c, true, 2, 0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(c->GetTotalFleets(), 1);
    EXPECT_EQ(c->GetTotalWarships(), 2);
    // A second order under a unit id in use makes nothing.
    auto again = ArmyOrder(c, _CGXEVT_CREATE_ARMY_, 10, 1000, 0, 0);
    // The id of the army made above. A second unit under it would make every lookup by id
    // ambiguous, so the order is used up without effect.
    again->GetData()->unit = u->GetID();
    EXPECT_EQ(c->Update(again.get()), 3);
    EXPECT_EQ(c->GetTotalArmies(), 1);
}

TEST_F(Raising, OrdersOutsideTheirFieldsMakeNothing)
{
    CGXCountry* c = Raiser();
    auto negative = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 10, -1000, 0, 0);
    auto nowhere = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 0, 1000, 0, 0);
    auto offMap = FleetOrder(c, _CGXEVT_BUILD_FLEET_, 2020, 1, 0, 0);
    // Refused orders return 3 like accepted ones, so the answer does not tell them apart. The
    // empty list and the untouched treasury do.
    for (CGXEvent* e : std::initializer_list<CGXEvent*>{negative.get(), nowhere.get(), offMap.get()})
        EXPECT_EQ(c->Update(e), 3);
    EXPECT_TRUE(c->m_unitsUnderDevelopment.IsEmpty());
    EXPECT_FLOAT_EQ(c->m_fTreasury, 10000.0f);
}

TEST_F(Raising, RebelAndPirateMessages)
{
    // Made before the provinces are handed out, because Own stores the player's pointer.
    CGXPlayer* player = LocalPlayer(7);
    auto* rebels = CGXCountry::ConstructCountry(339);
    auto* pirates = CGXCountry::ConstructCountry(337);
    CGXCountry* other = Nation(6, 21);  // its capital known to the player
    Own(20, player);  // the player's province
    Own(21, other);   // another's, discovered
    P(21).discoveredBy[7] = 1;
    Own(22, other);   // another's, not discovered
    struct Case {
        int province;
        int message;  // 0: none
    };
    // The news depends on what the player can see: 134 for his own province, 141 for a foreign one
    // he has discovered, and nothing for one he has not.
    const Case cases[] = {{20, 134}, {21, 141}, {22, 0}};
    for (int type : {134, 135, 141})
        CMessageHandler::Set(0, type, 1);  // shown, as log lines
    for (int type : {134, 135, 141})
        CMessageHandler::Set(1, type, 0);
    for (const Case& k : cases) {
        // Emptied for each row, so that shown holds the message of this order alone.
        ResetMessageHistory();
        auto order = ArmyOrder(rebels, _CGXEVT_CREATE_ARMY_, k.province, 3000, 0, 0);
        rebels->Update(order.get());
        const auto shown = LoggedMessages();
        if (k.message == 0) {
            EXPECT_TRUE(shown.empty()) << k.province;
        } else {
            ASSERT_EQ(shown.size(), 1u) << k.province;
            EXPECT_EQ(shown[0].type, k.message);
            EXPECT_EQ(shown[0].province, k.province);
        }
    }
    // Three notices for three armies, so province 22, where the player hears nothing, is among
    // them.
    EXPECT_EQ(ai.n[27], 3);  // the host tells the computer players
    // A rebel army takes the rebels' own morale.
    CGXUnit* last = *rebels->m_units.Begin();
    // Not the 0.5 that a built army starts with in the test of infantry and guns.
    EXPECT_FLOAT_EQ(last->GetMorale(), rebels->GetLandMorale());
    ResetMessageHistory();
    // The same discovered province that gave 141 for a rebel army; a pirate fleet has a message
    // type of its own.
    auto fleet = FleetOrder(pirates, _CGXEVT_CREATE_FLEET_, 21, 3, 0, 0);
    pirates->Update(fleet.get());
    ASSERT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(LoggedMessages()[0].type, 135);
}

TEST_F(Raising, AnArmyForAVanishedFleetIsNotCreated)
{
    CGXCountry* c = Raiser();
    // Five transports and nothing else, so the army made below has ships to stand on.
    CGXUnit* fleet = Created(c, true, 0, 0, 5);
    ASSERT_NE(fleet, nullptr);
    CGXCreateArmyOnFleetEvent e(_CGXEVT_CREATE_ARMY_ON_FLEET_, c->GetID());
    e.GetData()->unit = CGXDynamicObject::GetUniqueDynamicID();
    e.GetData()->fleet = fleet->GetID();
    e.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
    e.GetData()->infantry = 2000;
    e.GetData()->cavalry = 0;
    e.GetData()->artillery = 0;
    EXPECT_EQ(c->Update(&e), 3);
    CGXUnit* army = CGXCountry::GetUnit(DynamicID(e.GetData()->unit));
    ASSERT_NE(army, nullptr);
    // The army is tied to its fleet from the start and must not be listed in the province as well,
    // or it would stand in two places.
    EXPECT_EQ(army->GetCarryingFleet(), fleet);
    EXPECT_EQ(fleet->GetFleet()->GetUnitsOnBoard(), 1);
    EXPECT_FALSE(P(10).units->Contains(army));
    CGXCreateArmyOnFleetEvent lost(_CGXEVT_CREATE_ARMY_ON_FLEET_, c->GetID());
    // Takes over all fields and then replaces two ids. The unit id has to be new, or the order
    // would be refused for an id in use before the fleet is looked at.
    std::memcpy(lost.GetData(), e.GetData(), sizeof *e.GetData());
    lost.GetData()->unit = CGXDynamicObject::GetUniqueDynamicID();
    lost.GetData()->fleet = CGXDynamicObject::GetUniqueDynamicID();  // no such fleet
    EXPECT_EQ(c->Update(&lost), 3);
    EXPECT_EQ(CGXCountry::GetUnit(DynamicID(lost.GetData()->unit)), nullptr);
    EXPECT_EQ(c->GetTotalArmies(), 1);
}

TEST_F(Raising, AClientRaisesTheSameUnitWithoutDrawingOrScheduling)
{
    CGXCountry* c = Raiser();
    BecomeClient();
    // A known seed and a copy of the generator's state, so that a single number drawn while
    // raising would be noticed. A client that draws would fall out of step with the host.
    GameSrand(99);
    const auto before = GameRandom().GetState();
    auto order = ArmyOrder(c, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    c->Update(order.get());
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_NE(CGXCountry::GetUnit(DynamicID(order->GetData()->unit)), nullptr);
    const auto scheduled = TakeScheduled();
    EXPECT_TRUE(Only(scheduled, _CGXEVT_UNIT_FINISH_).empty());
    // The marker's expiry is scheduled on a client too, while the finish event is missing there.
    EXPECT_EQ(Only(scheduled, _CGXEVT_EXPIRE_CONSTRUCTION_).size(), 1u);
    // Two regiments of the 20 are paid for here as well, so the client's country keeps the same
    // figures as the host's.
    EXPECT_FLOAT_EQ(c->m_fManpower, 18.0f);
}

// ------------------------------------------------------------- reorganising

TEST_F(Raising, ReorganisationPredicates)
{
    CGXCountry* c = Raiser();
    // Creates an empty unit and writes its strength afterwards, so a row can have any mixture
    // without going through an order's fields.
    auto army = [&](float inf, float cav, float art) {
        CGXUnit* u = Created(c, false, 0, 0, 0);
        u->GetArmy()->SetInfantry(inf);
        u->GetArmy()->SetCavalry(cav);
        u->GetArmy()->SetArtillery(art);
        return u;
    };
    auto fleet = [&](float w, float g, float t) {
        CGXUnit* u = Created(c, true, 0, 0, 0);
        u->GetFleet()->SetWarships(w);
        u->GetFleet()->SetGalleys(g);
        u->GetFleet()->SetTransports(t);
        return u;
    };
    // A battle, a siege and a cover combat the armies take part in.
    TestCombat battle(kCombatLand, DynamicID(4712, 7101));
    TestCombat siege(kCombatSiege, DynamicID(4712, 7102));
    TestCombat cover(kCombatCover, DynamicID(4712, 7103));
    // got is a finished answer: the predicates run while the table is being filled. Fights,
    // fortress level and strengths therefore have to be in place before it.
    struct Case {
        const char* what;
        int got, expected;
    };
    CGXUnit* busy = army(9000, 0, 0);
    busy->CombatStarted(battle.GetID(), true);
    // The level sets the numbers used below: 12000 for a siege and 2400 for a cover.
    P(10).city->fortress.SetLevel(2.0f);
    // For a siege each man, horse and gun counts as one: 11000 + 1 + 999 = 12000. The next army
    // lacks the one horse.
    CGXUnit* besieger = army(11000, 1, 999);
    besieger->CombatStarted(siege.GetID(), true);
    CGXUnit* small = army(11000, 0, 999);
    small->CombatStarted(siege.GetID(), true);
    CGXUnit* coverer = army(2400, 0, 0);
    coverer->CombatStarted(cover.GetID(), true);
    // What a gun is worth depends on the question. For a split it counts as 100 men, so 1500 + 400
    // + 100 reaches 2000; for a detachment 50 guns do not help 4900 men. Fleets need two ships of
    // one kind to split, so three single ships of different kinds do not.
    const Case cases[] = {
        {"1900 men cannot split", c->CanSplitArmy(army(1500, 400, 0)), 0},
        {"2000 with a gun can", c->CanSplitArmy(army(1500, 400, 1)), 1},
        {"a fighting army cannot split", c->CanSplitArmy(busy), 0},
        {"4900 horse and foot make no detachment", c->CanCreateDetachment(army(4000, 900, 50)), 0},
        {"5000 do", c->CanCreateDetachment(army(4000, 1000, 0)), 1},
        {"a fleet of 2 galleys splits", c->CanSplitArmy(fleet(1, 2, 1)), 1},
        {"a fleet of single ships does not", c->CanSplitArmy(fleet(1, 1, 1)), 0},
        {"3 warships detach no warships", c->CanCreateWarshipsDetachment(fleet(3, 0, 0)), 0},
        {"4 warships do", c->CanCreateWarshipsDetachment(fleet(4, 0, 0)), 1},
        {"1 galley detaches", c->CanCreateGalleysDetachment(fleet(0, 1, 0)), 1},
        {"no transport, no detachment", c->CanCreateTransportsDetachment(fleet(3, 0, 0)), 0},
        {"12000 besiege a level-2 fortress", c->CanDetachSiegeForce(besieger), 1},
        {"11999 do not", c->CanDetachSiegeForce(small), 0},
        {"2400 cover it", c->CanDetachCoverForce(coverer), 1},
        {"a cover is no siege", c->CanDetachSiegeForce(coverer), 0},
        {"an idle army detaches no siege force", c->CanDetachSiegeForce(army(20000, 0, 0)), 0},
        {"a fighting unit cannot reorganise", c->CanReOrganise(busy), 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.got, k.expected) << k.what;

    CList<CGXUnit*> two;
    two.Append(army(1000, 0, 0));
    two.Append(army(1000, 0, 0));
    EXPECT_EQ(c->CanMerge(&two), 1);
    EXPECT_EQ(c->CanDisband(&two), 1);
    EXPECT_EQ(c->CanMoveUnit(&two), 1);
    (*two.Begin())->GetPath().Append(11);  // moving
    // A single step in the path makes the first army a moving one, and that stops the whole list
    // from merging.
    EXPECT_EQ(c->CanMerge(&two), 0);
    EXPECT_EQ(c->CanReOrganise(*two.Begin()), 0);
    (*two.Begin())->GetPath().RemoveAll();
    // One fighting unit is enough to spoil the answer for the two idle ones.
    two.Append(busy);
    EXPECT_EQ(c->CanMerge(&two), 0);
    EXPECT_EQ(c->CanDisband(&two), 0);
    EXPECT_EQ(c->CanMoveUnit(&two), 0);  // fighting, none besieging
    // A besieger in the list lets it move again, although busy is still fighting in it.
    two.Append(besieger);
    EXPECT_EQ(c->CanMoveUnit(&two), 1);
    // A besieger that is already retreating does not count for that any more.
    besieger->Retreat();
    EXPECT_EQ(c->CanMoveUnit(&two), 0);
    CList<CGXUnit*> none;
    // An empty list holds no unit that could object, so the answer is yes.
    EXPECT_EQ(c->CanDisband(&none), 1);
    two.RemoveAll();
    // The combats are locals and end with this test, while the units outlive it, so each unit is
    // taken out of its combat first.
    busy->CombatEnded(battle.GetID());
    besieger->CombatEnded(siege.GetID());
    small->CombatEnded(siege.GetID());
    coverer->CombatEnded(cover.GetID());
}

TEST_F(Raising, TransfersBlendMoraleAndLastPorts)
{
    CGXCountry* c = Raiser();
    CGXUnit* from = Created(c, false, 5000, 0, 0);
    CGXUnit* to = Created(c, false, 3000, 0, 0);
    // Far apart and with different numbers of men, so a plain average, 2.0, would differ from the
    // weighted one.
    from->SetMorale(1.0f);
    to->SetMorale(3.0f);
    CGXTransferTroopsEvent move(_CGXEVT_TRANSFER_INFANTRY_, c->GetID());
    move.GetData()->from = from->GetID();
    move.GetData()->to = to->GetID();
    move.GetData()->amount = 1000;
    EXPECT_EQ(c->Update(&move), 3);
    // Weighted by men: (3000 x 3.0 + 1000 x 1.0) / 4000 = 2.5.
    EXPECT_FLOAT_EQ(to->GetMorale(), 2.5f);
    EXPECT_FLOAT_EQ(to->GetArmy()->GetInfantry(), 4000.0f);
    EXPECT_FLOAT_EQ(from->GetArmy()->GetInfantry(), 4000.0f);
    // More than the giving unit holds, or less than nothing: dropped.
    for (int amount : {4001, -1}) {
        // The first transfer left 4000 in the giving army, so 4001 is one too many. Nothing is
        // moved in part: both armies keep their numbers.
        move.GetData()->amount = amount;
        EXPECT_EQ(c->Update(&move), 3);
        EXPECT_FLOAT_EQ(from->GetArmy()->GetInfantry(), 4000.0f) << amount;
        EXPECT_FLOAT_EQ(to->GetArmy()->GetInfantry(), 4000.0f) << amount;
    }
    // Fleets: nine ships receive one fresher ship.
    CGXUnit* old = Created(c, true, 9, 0, 0);
    CGXUnit* fresh = Created(c, true, 3, 0, 0);
    old->GetFleet()->SetLastPort(CDate(0, 0, 1490));
    fresh->GetFleet()->SetLastPort(CDate(0, 0, 1500));
    CGXTransferTroopsEvent ships(_CGXEVT_TRANSFER_WARSHIPS_, c->GetID());
    ships.GetData()->from = fresh->GetID();
    ships.GetData()->to = old->GetID();
    ships.GetData()->amount = 1;
    c->Update(&ships);
    // Nine tenths of the way from the fresh date to its own, then both
    // take the older one.
    CDate blended;
    // Nine parts of 1490 and one of 1500 over ten ships make the first day of 1491.
    blended.ConvertFromDays((CDate(0, 0, 1490).GetDayOrdinal() * 9 + CDate(0, 0, 1500).GetDayOrdinal()) / 10);
    EXPECT_TRUE(old->GetFleet()->GetLastPort() == blended);
    // The giving fleet takes the older date as well, so handing over ships cannot be used to keep
    // a fleet fresh.
    EXPECT_TRUE(fresh->GetFleet()->GetLastPort() == blended);
    EXPECT_FLOAT_EQ(old->GetFleet()->GetWarships(), 10.0f);
    // A fleet receiving older ships ends with the giver's older date.
    old->GetFleet()->SetLastPort(CDate(0, 0, 1480));
    ships.GetData()->from = old->GetID();
    ships.GetData()->to = fresh->GetID();
    c->Update(&ships);
    // The receiver had two ships and the date 1491, so a blend with 1480 would fall in between.
    // The expected result is the giver's 1480, because both fleets end with the older date.
    EXPECT_TRUE(fresh->GetFleet()->GetLastPort() == CDate(0, 0, 1480));
    // Infantry into a fleet is no transfer.
    move.GetData()->to = old->GetID();
    move.GetData()->amount = 10;
    c->Update(&move);
    EXPECT_FLOAT_EQ(from->GetArmy()->GetInfantry(), 4000.0f);
    // A fleet has no army part, so the order has to be dropped before that null pointer is used.
    EXPECT_EQ(old->GetArmy(), nullptr);
}

TEST_F(Raising, AFleetDeletedWithTwoArmiesDrownsBoth)
{
    CGXCountry* c = Raiser();
    CGXUnit* fleet = Created(c, true, 2, 0, 10);
    CGXUnit* a = Created(c, false, 3000, 500, 0);
    CGXUnit* b = Created(c, false, 1000, 0, 5);
    // Both armies go aboard the same fleet, so deleting it has to deal with more than one
    // passenger.
    fleet->GetFleet()->LoadArmy(*a->GetArmy());
    fleet->GetFleet()->LoadArmy(*b->GetArmy());
    EXPECT_EQ(fleet->GetFleet()->GetUnitsOnBoard(), 2);
    CGXUnitEvent del(_CGXEVT_UNITDELETE_, c->GetID());
    del.GetData()->unit = fleet->GetID();
    // This order answers 0, unlike the build, transfer and disband orders, which answer 3.
    EXPECT_EQ(c->Update(&del), 0);
    // The losses of both armies are added up under attrition: 3000 + 1000 foot, 500 horse and 5
    // guns.
    EXPECT_FLOAT_EQ(c->m_attritionLosses.infantry, 4000.0f);
    EXPECT_FLOAT_EQ(c->m_attritionLosses.cavalry, 500.0f);
    EXPECT_FLOAT_EQ(c->m_attritionLosses.artillery, 5.0f);
    // The totals are right at once, although the unit objects are freed by the events that
    // RunPosted handles below.
    EXPECT_EQ(c->GetTotalArmies(), 0);
    EXPECT_EQ(c->GetTotalFleets(), 0);
    EXPECT_EQ(c->GetTotalInfantry(), 0);
    EXPECT_EQ(c->GetTotalWarships(), 0);
    EXPECT_EQ(ai.n[AI_NOTIFY_ARMY_DELETED], 2);
    EXPECT_EQ(ai.n[AI_NOTIFY_FLEET_DELETED], 1);
    RunPosted();  // the kill events free the objects
    EXPECT_EQ(CGXCountry::GetUnit(DynamicID(del.GetData()->unit)), nullptr);
}

TEST_F(Raising, DisbandingAtSeaKeepsTheLastShipOrRegiment)
{
    CGXCountry* c = Raiser();
    CGXUnit* one = Created(c, true, 1, 0, 0);
    CGXUnit* fleet = Created(c, true, 0, 0, 4);
    CGXUnit* army = Created(c, false, 3000, 0, 2);
    // Being aboard is what makes the army one at sea, where it is reduced on the spot instead of
    // asking the host.
    fleet->GetFleet()->LoadArmy(*army->GetArmy());
    gEventScheduler.Erase();
    // The losses are applied here at once and sent to every machine.
    c->DemobilizeUnit(one);
    EXPECT_FLOAT_EQ(one->GetInternalUnitSize(), 1.0f);  // one ship keeps itself
    c->DemobilizeUnit(army);
    EXPECT_NEAR(army->GetInternalUnitSize(), 1000.0f, 0.01f);  // 3000 men and 2 guns lose 2200
    // The same measure as the unit's size, with a gun worth 100 men: 3000 + 200 - 1000 = 2200. How
    // the loss is spread over the three arms is left open.
    EXPECT_FLOAT_EQ(c->m_disbandLosses.infantry + c->m_disbandLosses.cavalry + 100.0f * c->m_disbandLosses.artillery,
                    2200.0f);
    gEventScheduler.Erase();
    // On land the host is asked (69), and its answer (70) disbands.
    CGXUnit* land = Created(c, false, 2000, 0, 0);
    c->DemobilizeUnit(land);
    static int requests;
    // Set apart from the declaration, because a static is initialised once and would keep its
    // count if the test ran again.
    requests = 0;
    gEventScheduler.ForEach([](CGXEvent* e) { requests += e->GetType() == _CGXEVT_REQUEST_DISBAND_UNIT_; });
    EXPECT_EQ(requests, 1);
    gEventScheduler.Erase();
}

TEST_F(Raising, DisbandingBooksTheTallyAndDeathPicturesAndMessages)
{
    // Replaces country 5 before anything is created, so that the units below belong to the player
    // object.
    CGXPlayer* p = LocalPlayer(5);
    Own(10, p);
    City(10, 20000);
    CGXUnit* full = Created(p, false, 2000, 0, 1);
    CGXUnit* empty = Created(p, false, 0, 0, 0);
    CGXUnit* destroyed = Created(p, false, 0, 0, 0);
    ResetMessageHistory();
    // The counter is static and runs on through the whole program, so the checks compare it with
    // its value here.
    const int pictures = CGXCountry::nDeathPictures;
    CGXUnitEvent disband(_CGXEVT_DISBAND_UNIT_, p->GetID());
    disband.GetData()->unit = full->GetID();
    EXPECT_EQ(p->Update(&disband), 3);
    EXPECT_FLOAT_EQ(p->m_disbandLosses.infantry, 2000.0f);
    EXPECT_FLOAT_EQ(p->m_disbandLosses.artillery, 1.0f);
    EXPECT_EQ(CGXCountry::nDeathPictures, pictures + 1);  // men left: a picture, no message
    EXPECT_TRUE(LoggedMessages().empty());
    disband.GetData()->unit = empty->GetID();
    p->Update(&disband);
    EXPECT_EQ(CGXCountry::nDeathPictures, pictures + 1);  // size 0 disbanded: neither
    EXPECT_TRUE(LoggedMessages().empty());
    CGXUnitEvent del(_CGXEVT_UNITDELETE_, p->GetID());
    // As empty as the unit before it, but removed by the delete order instead of the disband
    // order, and that difference is what brings the message.
    del.GetData()->unit = destroyed->GetID();
    p->Update(&del);
    ASSERT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(LoggedMessages()[0].type, 144);  // ARMYDESTROY
    EXPECT_EQ(p->GetTotalArmies(), 0);
    RunPosted();
}

TEST_F(Raising, AUnitChangingSidesMovesItsCounts)
{
    CGXCountry* a = Raiser();
    CGXCountry* b = Nation(6);
    CGXUnit* u = Created(a, false, 4000, 0, 0);
    // The order goes to the new owner, which finds the unit by its id and takes it over from
    // whoever holds it.
    CGXUnitEvent e(213, b->GetID());
    e.GetData()->unit = u->GetID();
    EXPECT_EQ(b->Update(&e), 3);
    EXPECT_EQ(u->GetCountry(), b);
    // Men are counted per country, so all 4000 have to leave one total and enter the other;
    // changing the unit's country alone would leave both totals wrong.
    EXPECT_EQ(a->GetTotalInfantry(), 0);
    EXPECT_EQ(b->GetTotalInfantry(), 4000);
    EXPECT_TRUE(b->m_units.Contains(u));
    EXPECT_FALSE(a->m_units.Contains(u));
}

// ------------------------------------------------------------- the host

TEST_F(Raising, TheGateTakesUnitRequestsOnlyForTheSendersOwnUnits)
{
    CGXCountry* mine = Raiser(5);
    CGXCountry* theirs = Nation(6);
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // Player 1 plays country 5 and any other number plays none. The checks at the end all ask as
    // player 1.
    CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : 0; });
    CGXUnit* own = Created(mine, false, 3000, 0, 0);
    CGXUnit* own2 = Created(mine, false, 1000, 0, 0);
    // Stands in the same province as our own units, so a refusal about it has to come from its
    // owner and not from its place.
    CGXUnit* foreign = Created(theirs, false, 3000, 0, 0, 10);
    const CGXID marker = CGXDynamicObject::GetUniqueDynamicID();
    mine->AddConstruction(9, 10, CDate(0, 0, 1502), 16, marker);
    const CGXID foreignMarker = CGXDynamicObject::GetUniqueDynamicID();
    theirs->AddConstruction(9, 10, CDate(0, 0, 1502), 16, foreignMarker);

    // The orders below each differ from this one in a single respect, so a refusal can be traced
    // to that one field.
    auto build = ArmyOrder(mine, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    auto buildOther = ArmyOrder(theirs, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    auto clash = ArmyOrder(mine, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    clash->GetData()->unit = own->GetID();
    auto markerClash = ArmyOrder(mine, _CGXEVT_BUILD_ARMY_, 10, 2000, 0, 0);
    markerClash->GetData()->construction = marker;
    auto negative = ArmyOrder(mine, _CGXEVT_BUILD_ARMY_, 10, 2000, -1, 0);
    auto noProvince = ArmyOrder(mine, _CGXEVT_BUILD_ARMY_, 0, 2000, 0, 0);
    auto fleet = FleetOrder(mine, _CGXEVT_BUILD_FLEET_, 10, 2, 0, 0);
    auto create = ArmyOrder(mine, _CGXEVT_CREATE_ARMY_, 10, 2000, 0, 0);
    // The request goes to the server and names just an object, so the gate has to find the marker
    // and its owner by the id.
    auto cancel = [](const CGXID& id) {
        auto e = std::make_unique<CGXIdentityEvent>(_CGXEVT_REQUEST_CANCEL_CONSTRUCTION_, ALLSERVER);
        e->GetData()->object = id;
        return e;
    };
    auto disband = [](const CGXUnit* u) {
        auto e = std::make_unique<CGXUnitEvent>(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
        e->GetData()->unit = u->GetID();
        return e;
    };
    // Addressed to country 5 even when the unit is foreign, so trusting the receiver is not
    // enough: the unit's own country has to be compared.
    auto loss = [](const CGXUnit* u, float amount, uint8_t kind) {
        auto e = std::make_unique<CGXUnitLossesEvent>(_CGXEVT_UNITLOSSES_, CGXID(kIdTypeCountry, 5));
        e->GetData()->unit = u->GetID();
        e->GetData()->amount = amount;
        e->GetData()->kind = kind;
        return e;
    };
    // Both units are named by id, and both have to be the sender's: giving our men to a foreign
    // army is refused too.
    auto transfer = [](uint32_t type, const CGXUnit* from, const CGXUnit* to, int amount) {
        auto e = std::make_unique<CGXTransferTroopsEvent>(type, ALLSERVER);
        e->GetData()->from = from->GetID();
        e->GetData()->to = to->GetID();
        e->GetData()->amount = amount;
        return e;
    };
    // Each row owns its event, so the orders built above are moved into the table and their old
    // names are empty from then on.
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        bool accepted;
    };
    // The loss that is no number needs a check of its own. It compares false with everything, so a
    // test for amount <= 0 would let it through.
    Case cases[] = {
        {"own army order", std::move(build), true},
        {"an order for another country", std::move(buildOther), false},
        {"a unit id in use", std::move(clash), false},
        {"a marker id in use", std::move(markerClash), false},
        {"negative cavalry", std::move(negative), false},
        {"province 0", std::move(noProvince), false},
        {"own fleet order", std::move(fleet), true},
        {"a create order stays the host's", std::move(create), false},
        {"cancelling our marker", cancel(marker), true},
        {"cancelling theirs", cancel(foreignMarker), false},
        {"cancelling nothing", cancel(CGXDynamicObject::GetUniqueDynamicID()), false},
        {"disbanding ours", disband(own), true},
        {"disbanding theirs", disband(foreign), false},
        {"the ships our disbanded fleet loses", loss(own, 2.0f, GXLOSSES_DISBAND), true},
        {"a disband loss of theirs", loss(foreign, 2.0f, GXLOSSES_DISBAND), false},
        {"a combat loss is the host's", loss(own, 2.0f, GXLOSSES_COMBAT), false},
        {"attrition is the host's", loss(own, 2.0f, GXLOSSES_ATTRITION), false},
        {"a loss of nothing", loss(own, 0.0f, GXLOSSES_DISBAND), false},
        {"a loss that is no number", loss(own, std::nanf(""), GXLOSSES_DISBAND), false},
        {"moving between our armies", transfer(109, own, own2, 1000), true},
        {"moving into their army", transfer(111, own, foreign, 1000), false},
        {"moving a negative amount", transfer(110, own, own2, -5), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CGXSenderGate::Check(k.event.get(), 1), k.accepted) << k.what;
}

TEST_F(Raising, TheHostAnswersCancelDisbandAndTransferRequests)
{
    CGXCountry* c = Raiser();
    CGXUnit* a = Created(c, false, 3000, 0, 0);
    CGXUnit* b = Created(c, false, 1000, 0, 0);
    const CGXID marker = CGXDynamicObject::GetUniqueDynamicID();
    c->AddConstruction(6, 10, CDate(0, 0, 1502), 1, marker);
    CGXTransferTroopsEvent move(110, ALLSERVER);
    move.GetData()->from = a->GetID();
    move.GetData()->to = b->GetID();
    // Written straight into the army after its creation, so the transfer of 3 out of 14 has to
    // leave 11.
    a->GetArmy()->SetArtillery(14);
    move.GetData()->amount = 3;
    // The events go straight to the server here, past the gate, so these checks cover the answer
    // and not the right to ask.
    EXPECT_EQ(CGXServer::BasicUpdate(&move), 0);
    EXPECT_FLOAT_EQ(b->GetArmy()->GetArtillery(), 3.0f);  // 110 became 116, artillery
    EXPECT_FLOAT_EQ(a->GetArmy()->GetArtillery(), 11.0f);
    CGXIdentityEvent cancel(_CGXEVT_REQUEST_CANCEL_CONSTRUCTION_, ALLSERVER);
    cancel.GetData()->object = marker;
    CGXServer::BasicUpdate(&cancel);
    EXPECT_TRUE(P(10).constructions.IsEmpty());
    CGXUnitEvent disband(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
    disband.GetData()->unit = b->GetID();
    CGXServer::BasicUpdate(&disband);
    // b has left the country's list but is freed by the posted event, so its pointer must not be
    // followed after RunPosted.
    EXPECT_FALSE(c->m_units.Contains(b));
    RunPosted();
    // A client serves nothing.
    BecomeClient();
    // The same event is used again with the other army, which still exists, so a host would have
    // disbanded it.
    disband.GetData()->unit = a->GetID();
    CGXServer::BasicUpdate(&disband);
    EXPECT_TRUE(c->m_units.Contains(a));
}

}  // namespace
}  // namespace worldtest
