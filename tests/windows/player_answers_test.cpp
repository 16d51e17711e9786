// What the local player is told of the world's outcomes: the sound and the
// message of each handler, read before the country's own handler changes
// the world, and the events the handlers drop because they name nothing on
// the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "interface/InterfaceHooks.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "military/Leader.h"
#include "windows/PopupDialog.h"
#include "world/City.h"
#include "world/Mission.h"
#include "world/OwnerAreas.h"
#include "world/TradingPost.h"

namespace {

using playertest::PlayerTest;

// One box request as the tests compare it. The text is copied into a string, so it can still be
// read after the handler has returned, whatever becomes of the pointer in the request.
struct Shown {
    int type;
    int country;
    std::string text;
    int province;
    int state;
};
std::vector<Shown> gShown;
std::vector<int> gSounds;
// Takes the place of the box opener, so a message leaves a record and opens no window. A null text
// is stored as "", because building a std::string from a null pointer is undefined.
void RecordBox(const CMessageBoxRequest& r)
{
    gShown.push_back({static_cast<int>(r.type), r.country, r.text ? r.text : "", r.province, r.state});
}
// Slots are kept in the order they were played, so comparing the whole list with a single slot
// also proves that nothing else was heard.
void RecordSound(int slot) { gSounds.push_back(slot); }

// The hook below returns a reference, so the date has to outlive the call. The leader test counts
// its days from here.
CDate gStart;
const CDate& StartDate() { return gStart; }

// The message types the handlers show, each set to open a box so that the
// test sees its text.
constexpr int kTypes[] = {2, 3, 13, 14, 122, 123, 139, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 177};

// Puts the player in slot 1 of the country table and a second country in slot kOther, then swaps
// the box opener and the sound hook for recorders. A test calls a handler and reads gShown and
// gSounds. The table, the map, the message choices and the hooks are shared by the whole process,
// so TearDown has to put back what SetUp changed.
class Answers : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Leaders and missions are looked up by id, so the registry is set up before a test can
        // create one.
        CGXID none = NOID;
        CIdentity::TotalInit(none);
        CGXCountry::_pCountry[1] = player;
        other = new CGXCountry(kOther);
        CGXCountry::_pCountry[kOther] = other;
        // The tests search the message texts for these names. They differ, so a text that names
        // the wrong province is caught.
        CGameMapProvince::Province[kOwn].SetName("Leon");
        CGameMapProvince::Province[kForeign].SetName("Aragon");
        gStart = CDate(0, 0, 1600);
        gGameAssembly.StartDate = StartDate;
        gpTimer->SetDate(gStart);
        // A standing clock suppresses the box for a finished manufactory, so the tests start with
        // a running one.
        gpTimer->SetRunning(1);
        for (int t : kTypes)
            CMessageHandler::SetChoice(t, 3);
        // Both lists are globals and still hold what the previous test recorded.
        gShown.clear();
        gSounds.clear();
        SetMessageBoxOpener(RecordBox);
        // The old hook is kept so that TearDown can put it back; SetPlaySound replaces it for the
        // whole process.
        previousSound = InterfaceHooks::GetPlaySound();
        InterfaceHooks::SetPlaySound(RecordSound);
    }
    void TearDown() override
    {
        InterfaceHooks::SetPlaySound(previousSound);
        SetMessageBoxOpener(nullptr);
        CMessageHandler::ResetDefaults();
        gGameAssembly.StartDate = nullptr;
        for (int p : {kOwn, kForeign}) {
            CGXCity*& city = CGameMapProvince::Province[p].city;
            // A city in the player's list is left to the country, since deleting it here as well
            // would free it twice. Only one that the test put on the map alone is deleted.
            if (city && !player->m_cities.Contains(city))
                delete city;
            // `city` is a reference to the map's own pointer, so this empties the province for the
            // next test.
            city = nullptr;
        }
        // The slot is emptied before the delete, so nothing that looks the country up meanwhile
        // can reach a half-destroyed object.
        CGXCountry::_pCountry[kOther] = nullptr;
        delete other;
        CGXCountry::_pCountry[1] = nullptr;
        PlayerTest::TearDown();
        // Cleaned up last, because objects destroyed in the steps above may still refer to the
        // registry.
        CIdentity::TotalCleanup();
    }

    // Reduces the record to its types in order, so one comparison checks which boxes opened, how
    // many and in what order. An empty result means nothing was shown.
    std::vector<int> ShownTypes() const
    {
        std::vector<int> out;
        for (const Shown& s : gShown)
            out.push_back(s.type);
        return out;
    }
    // A city in a province, building a manufactory of `kind` (0 none).
    CGXCity* CityIn(int province, int kind)
    {
        auto* city = new CGXCity;
        // The city goes on the map but not into the player's m_cities, so it remains for the test
        // or TearDown to delete.
        CGameMapProvince::Province[province].city = city;
        city->facilityUnderConstruction = kind;
        return city;
    }
    // A leader of the player's in the identity registry; the test owns it.
    static CGXHistoricalLeader* Leader(const char* name)
    {
        auto* l = new CGXHistoricalLeader;
        l->SetLeaderName(name);
        // Events carry a leader's id and no pointer, so he needs a unique one before an event can
        // name him.
        CGXID id = CGXDynamicObject::GetUniqueDynamicID();
        l->Create(id);
        return l;
    }

    CGXCountry* other = nullptr;
    InterfaceHooks::PlaySoundHook previousSound = nullptr;
};

// The handlers share one signature, so a member pointer in each row picks the one to call. What
// stands in the province chooses the message: a successful colonist gives 163 on empty land and
// 164 where a city stands, and a failed trader gives 169 beside an existing post and 170 without
// one.
TEST_F(Answers, ColonistsAndTradersAreToldByWhatStoodThereBefore)
{
    struct Row {
        const char* what;
        bool city;
        bool post;
        int (CGXPlayer::*handle)(CGXColonisationEvent*);
        int type;
        int sound;
    };
    const Row rows[] = {
        {"colony founded", false, false, &CGXPlayer::handleColonisationSuccess, 163, 57},
        {"colony grown", true, false, &CGXPlayer::handleColonisationSuccess, 164, 57},
        {"colonist failed", false, false, &CGXPlayer::handleColonisationFailed, 165, 58},
        {"colonist bounced", false, false, &CGXPlayer::handleColonisationBounced, 166, 58},
        {"trading post failed where one stands", false, true, &CGXPlayer::handleEstablishTradePostFailed, 169, 58},
        {"trading post failed where none stands", false, false, &CGXPlayer::handleEstablishTradePostFailed, 170, 58},
        {"trader bounced", false, false, &CGXPlayer::handleEstablishTradePostBounced, 171, 58},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CProvince& p = CGameMapProvince::Province[kForeign];
        if (r.city)
            CityIn(kForeign, 0);
        // Stays null when the row wants no post. The comparison after the call can then tell an
        // unchanged province from one where the handler put a post of its own.
        auto* post = r.post ? new CGXTradingPost : nullptr;
        p.tradingPost = post;
        gShown.clear();
        gSounds.clear();
        // The handler is called directly through the row's pointer, so the event number 158 does
        // not select it.
        CGXColonisationEvent e(158, player->GetID());
        e.GetData()->province = kForeign;
        (player->*r.handle)(&e);
        // Stops the test here if no box came, because front() on an empty vector is undefined.
        ASSERT_FALSE(gShown.empty());
        EXPECT_EQ(gShown.front().type, r.type);
        EXPECT_EQ(gShown.front().province, kForeign);
        EXPECT_NE(gShown.front().text.find("Aragon"), std::string::npos) << gShown.front().text;
        EXPECT_EQ(gSounds, std::vector<int>{r.sound});
        // What the country's handler founded its lists own.
        if (p.tradingPost == post)
            p.tradingPost = nullptr;
        // Frees only the post made for this row; deleting null does nothing in the rows without
        // one.
        delete post;
        if (p.city && !player->m_cities.Contains(p.city))
            delete p.city;
        // Each row counts on the land its flags describe, so a city left standing would change the
        // message of a later row.
        p.city = nullptr;
        // A founded colony can leave a land area on the province. It is taken out of the player's
        // list before it is deleted, so the list keeps no pointer to freed memory. The cast gives
        // null when there is no area or it is of another kind, and the block is skipped.
        if (auto* area = dynamic_cast<CGXLandArea*>(p.ownerArea)) {
            player->RemoveLandArea(*area);
            p.ownerArea = nullptr;
            delete area;
        }
    }
}

// The limit lies between the first two rows: on start plus 9 days only sound 48 is played, on
// start plus 10 message 123 comes with it. The row for day 40 shows that the message does not stop
// soon after.
TEST_F(Answers, ALeaderIsAnnouncedFromTheTenthDayAndOnlyHeardBefore)
{
    CGXHistoricalLeader* l = Leader("Gonzalo");
    l->SetCountry(player);
    struct Row {
        int day;
        bool message;
    };
    for (Row r : {Row{9, false}, Row{10, true}, Row{40, true}}) {
        SCOPED_TRACE(r.day);
        // AddDays works on a copy, so gStart stays fixed and every row counts from the same day.
        CDate today = gStart;
        today.AddDays(r.day);
        gpTimer->SetDate(today);
        gShown.clear();
        gSounds.clear();
        // Cleared for each row because a dormant leader is passed over, as the end of this test
        // shows.
        l->dormant = 0;
        CGXActivateLeaderEvent e(178, player->GetID());
        e.GetData()->leader = l->GetID();
        player->handleActivateLeader(&e);
        EXPECT_EQ(gSounds, std::vector<int>{48});
        EXPECT_EQ(ShownTypes(), r.message ? std::vector<int>{123} : std::vector<int>{});
        if (r.message && !gShown.empty())
            EXPECT_NE(gShown.front().text.find("Gonzalo"), std::string::npos) << gShown.front().text;
        // The country's handler took him out of the waiting table.
    }
    // A dormant one, or one who is not historical, is neither heard nor told.
    l->dormant = 1;
    // The last row left its 48 in the list, which would make the empty check below fail.
    gSounds.clear();
    CGXActivateLeaderEvent sleeping(178, player->GetID());
    sleeping.GetData()->leader = l->GetID();
    player->handleActivateLeader(&sleeping);
    EXPECT_TRUE(gSounds.empty());
    // Activating a leader leaves him to the test, unlike the killing of one, where the country's
    // handler frees him.
    delete l;
}

// Rodrigo is given to no unit, so his death must leave both records empty. The test does not
// delete him, since the handler has already done so.
TEST_F(Answers, AKilledLeaderIsMournedOnlyWhenHeCommandedAUnit)
{
    CGXHistoricalLeader* idle = Leader("Rodrigo");
    idle->SetCountry(player);
    CGXLeaderEvent e(181, player->GetID());
    e.GetData()->leader = idle->GetID();
    player->handleLeaderKilled(&e);
    EXPECT_TRUE(gShown.empty());
    EXPECT_TRUE(gSounds.empty());
    // The country's handler freed him. An id that names nobody passes quietly.
    CGXLeaderEvent gone(181, player->GetID());
    // No leader was created under this pair, so the lookup finds nobody and the handler must
    // answer 0 without following a null pointer.
    gone.GetData()->leader = CGXID(4711, 99999);
    EXPECT_EQ(player->handleLeaderKilled(&gone), 0);
    EXPECT_TRUE(gSounds.empty());
}

TEST_F(Answers, AManufactoryIsNamedByItsTwoTextsOrItsFirstAlone)
{
    // The expected name is joined from the game's own text table with one space between the parts,
    // so a new wording of either text does not break the test.
    const std::string arts = std::string(TextStrings.GetString("MANARTS1")) + " " + TextStrings.GetString("MANARTS2");
    // Guards the test itself: with an empty second text, finding the joined name would prove
    // nothing about that part.
    ASSERT_STRNE(TextStrings.GetString("MANARTS2"), "");
    struct Row {
        const char* what;
        int kind;
        bool running;
        bool finished;
        std::vector<int> types;
        std::vector<int> sounds;
    };
    // A finished manufactory plays 59 in each of its rows, while box 13 also needs a running clock
    // and a kind under construction. A failure plays nothing and shows box 14, unless the kind,
    // such as 6, has no entry in the table of names.
    const Row rows[] = {
        {"finished", 1, true, true, {13}, {59}},
        {"finished while the clock stands", 1, false, true, {}, {59}},
        {"finished with none under way", 0, true, true, {}, {59}},
        {"failed", 1, true, false, {14}, {}},
        {"failed with a kind outside the table", 6, true, false, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CityIn(kOwn, r.kind);
        // Set in every row, or the row with the standing clock would silence the boxes of those
        // after it.
        gpTimer->SetRunning(r.running ? 1 : 0);
        gShown.clear();
        gSounds.clear();
        if (r.finished) {
            CGXProvEvent e(61, player->GetID());
            e.GetData()->province = kOwn;
            player->handleFinishedBuildFacility(&e);
        } else {
            CGXBuildEvent e(128, player->GetID());
            e.GetData()->province = kOwn;
            player->handleBuildFacilityFailed(&e);
        }
        EXPECT_EQ(ShownTypes(), r.types);
        EXPECT_EQ(gSounds, r.sounds);
        if (!gShown.empty()) {
            // The space after the name makes the search fail if the second text is cut short or
            // runs into the next word.
            EXPECT_NE(gShown.front().text.find(arts + " "), std::string::npos) << gShown.front().text;
            EXPECT_NE(gShown.front().text.find("Leon"), std::string::npos);
            EXPECT_EQ(gShown.front().province, kOwn);
        }
        // This city never entered the player's list, so it is freed here, and the slot is emptied
        // before the next row builds its own.
        delete CGameMapProvince::Province[kOwn].city;
        CGameMapProvince::Province[kOwn].city = nullptr;
    }
}

// The two numbers given to CreateMission are told apart by the outcome: event 202 must show box 2
// with the 7, event 203 box 3 with the 4. Because they differ, a text that takes the wrong one
// fails.
TEST_F(Answers, AMissionsEndOpensTheMissionWindowFromItsBox)
{
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "failed");
        // Each pass makes its own mission, since one that has ended no longer exists afterwards.
        CGXMission* m = CGXMission::CreateMission(player, CGXDynamicObject::GetUniqueDynamicID(), 0,
                                                  CDate(0, 0, 1605), 7, 4, kForeign, 0);
        ASSERT_NE(m, nullptr);
        std::snprintf(m->title, sizeof m->title, "%s", "Take Aragon");
        gShown.clear();
        CGXMissionEvent e(completed ? 202 : 203, player->GetID());
        e.GetData()->mission = m->GetID();
        e.GetData()->country = player->GetID();
        // Checks the lookup by id first, so that a missing box below points to the handling of the
        // event and not to the registry.
        ASSERT_EQ(dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(m->GetID()))), m);
        // Goes through Update instead of a handler, so here the event's number does decide what
        // happens.
        player->Update(&e);
        ASSERT_EQ(ShownTypes(), std::vector<int>{completed ? 2 : 3});
        EXPECT_EQ(gShown.front().state, STATE_MISSION);
        EXPECT_NE(gShown.front().text.find("Take Aragon"), std::string::npos) << gShown.front().text;
        EXPECT_NE(gShown.front().text.find(completed ? "7" : "4"), std::string::npos) << gShown.front().text;
    }
    // The mission is gone: its end told again shows nothing.
    CGXMissionEvent late(202, player->GetID());
    // A fresh id under which no object was created, so the lookup finds no mission.
    late.GetData()->mission = CGXDynamicObject::GetUniqueDynamicID();
    gShown.clear();
    player->Update(&late);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(Answers, DiscoveriesStealsAndBurntPostsNameTheirCountry)
{
    CGXProvEvent found(147, player->GetID());
    found.GetData()->province = kForeign;
    player->handleDiscoverProvince(&found);
    ASSERT_EQ(ShownTypes(), std::vector<int>{172});
    EXPECT_NE(gShown.front().text.find("Aragon"), std::string::npos);
    // Shows that the province was really marked as discovered and that the handler did more than
    // announce it.
    EXPECT_TRUE(player->IsDiscovered(kForeign));

    // Castile burns our trading post in the province it holds.
    CProvince& p = CGameMapProvince::Province[kForeign];
    // The event brings only a province, so the country blamed in the text has to come from the
    // province's controller.
    p.controller = other;
    p.tradingPost = new CGXTradingPost;
    gShown.clear();
    CGXProvEvent burnt(295, player->GetID());
    burnt.GetData()->province = kForeign;
    player->handleDestroyTPost(&burnt);
    ASSERT_EQ(ShownTypes(), std::vector<int>{139});
    EXPECT_EQ(gShown.front().country, kOther);
    EXPECT_NE(gShown.front().text.find(std::string(other->GetName()) + " has burnt our trading post in Aragon"),
              std::string::npos)
        << gShown.front().text;
    // Deleted through the map's pointer, which is harmless if the handler has already set it to
    // null.
    delete p.tradingPost;
    p.tradingPost = nullptr;
    // TearDown deletes the other country, so the province must not go on pointing to it.
    p.controller = nullptr;

    // A steal that brings no province tells nothing.
    gShown.clear();
    CGXCountryEvent steal(291, player->GetID());
    steal.GetData()->country = kOther;
    steal.GetData()->flag = 1;
    player->handleStealExplorationEvent(&steal);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(Answers, EventsNamingNothingOnTheMapShowNothing)
{
    // 0 and -1 try the low end, 2020 and 1 << 30 (1,073,741,824) the high end. Used as an index
    // without a check, the larger ones would read far outside the map's provinces.
    for (int id : {0, -1, 2020, 1 << 30}) {
        SCOPED_TRACE(id);
        CGXProvEvent found(147, player->GetID());
        found.GetData()->province = id;
        player->handleDiscoverProvince(&found);
        CGXProvEvent burnt(295, player->GetID());
        burnt.GetData()->province = id;
        player->handleDestroyTPost(&burnt);
        CGXBuildEvent failed(128, player->GetID());
        failed.GetData()->province = id;
        player->handleBuildFacilityFailed(&failed);
        CGXProvEvent finished(61, player->GetID());
        finished.GetData()->province = id;
        player->handleFinishedBuildFacility(&finished);
        CGXColonisationEvent colony(158, player->GetID());
        colony.GetData()->province = id;
        EXPECT_EQ(player->handleColonisationSuccess(&colony), 3);
        // The country's part runs as on every other machine: a bounced
        // colonist comes back whatever province the event names.
        const float colonists = player->m_fColonists;
        CGXColonisationEvent bounced(161, player->GetID());
        bounced.GetData()->province = id;
        player->handleColonisationBounced(&bounced);
        // Compared with the count taken just before the call, so colonists returned in earlier
        // passes do not matter.
        EXPECT_GT(player->m_fColonists, colonists);
    }
    for (int country : {-1, 340, 100000}) {
        SCOPED_TRACE(country);
        CGXCountryEvent steal(291, player->GetID());
        steal.GetData()->country = country;
        steal.GetData()->flag = 1;
        EXPECT_EQ(player->handleStealExplorationEvent(&steal), 3);
        CGXDipRequestEvent ask(0, player->GetID());
        // Kind 7 is the one that opens a popup for a real country, so only the bad requester can
        // be what keeps it closed here.
        ask.GetData()->kind = 7;
        ask.GetData()->requester = country;
        player->handleDiplomaticRequest(&ask);
    }
    // Checked once after both loops, so a single box from any of the ids or countries fails the
    // test.
    EXPECT_TRUE(gShown.empty());
    EXPECT_TRUE(player->popups.IsEmpty());
}

TEST_F(Answers, OnlyARequestToShareMapsOpensAPopup)
{
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        CGXDipRequestEvent ask(0, player->GetID());
        ask.GetData()->kind = kind;
        ask.GetData()->requester = kOther;
        player->handleDiplomaticRequest(&ask);
        EXPECT_EQ(player->popups.GetSize(), kind == 7 ? 1 : 0);
        // Deleting a popup also takes it out of the player's list, which is what ends this loop.
        // Left open, the popup of kind 7 would be counted again for kind 8.
        while (!player->popups.IsEmpty())
            delete *player->popups.Last();
    }
}

}  // namespace
