// The multiplayer set-up pages, headless: the host and join pages are fed
// the events the other machines send, well-formed and hostile; the TCP/IP
// page is given addresses; the lobby's hand-over keeps the lobby page
// behind the page it opens.
#include "InterfaceFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndClient.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndLobbyLink.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSession.h"
#include "interface/EditBox.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

namespace fs = std::filesystem;
using uitest::InterfaceTest;

// Passed by the fixture's two page makers and by the second join page in the first test. The
// TCP/IP test names its own picture.
constexpr const char* kBackground = "GFX/Interface/frontend/bg_frontend.bmp";

// The tests lean on these numbers: victory years must lie between 1500 and 1600, 1600 is the end
// year the pages must take over, and SPA, POR and ENG are the countries a player can be given. FRA
// is left out of the list, and the host page test relies on that. The byte length counts too, as
// the first test announces strlen(kThree) as the size.
const char* const kThree =
    "header = {\n"
    "    name = \"Three\"\n"
    "    startyear = 1500\n"
    "    endyear = 1600\n"
    "    selectable = { SPA POR ENG }\n"
    "    SPA = { countrydifficulty = 1 }\n"
    "    POR = { countrydifficulty = 2 }\n"
    "    ENG = { countrydifficulty = 3 }\n"
    "}\n";

// Player ids are kept unlike the slot numbers 0, 1 and 2, so code that mixes the two up fails a
// test. Country events carry an id, such as 200 for Ann, while chat, ban and file request events
// carry a slot, such as 1 for Ann.
constexpr uint32_t kHostId = 100, kAnnId = 200, kBobId = 300;

// Seats three players in a hand-filled CDirectPlay and lets a test play either the host in slot 0
// or the joiner Ann in slot 1. Events are handed straight to HandleNetEvents, and what the page
// would send back is read from the scheduler, so no connection is needed.
class MultiplayerPagesTest : public InterfaceTest {
protected:
    // The base set-up runs first. Nobody has a country yet, and which slot is the local one is
    // left to Joined and Hosting.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        InstallEventRouting();
        Write("scenarios/three.gxg", kThree);
        gpSettings->SetPlayerName("Ann");
        CNetwork::pDP = new CDirectPlay();
        Seat(0, kHostId, "Host");
        Seat(1, kAnnId, "Ann");
        Seat(2, kBobId, "Bob");
        // Has to agree with the number of Seat calls above.
        CNetwork::pDP->m_nPlayers = 3;
        // Both hooks look up m_nLocalSlot when they are called, not now, so they follow the slot
        // that Joined or Hosting picks later. They also go through CNetwork::pDP, so they may be
        // called only while it exists.
        gFrontEndNetwork.LocalPlayerCountry = [] {
            return CNetwork::pDP->m_Players[CNetwork::pDP->m_nLocalSlot].country;
        };
        gFrontEndNetwork.SetLocalPlayerCountry = [](int32_t c) {
            CNetwork::pDP->m_Players[CNetwork::pDP->m_nLocalSlot].country = c;
        };
        CGXGame::_nGameType = 0;
    }
    // Pages go first, while the network object, the hooks and the settings they may use are still
    // there. A test that made no page deletes null, which does nothing. The rest puts globals
    // back, because they outlive the fixture and would leak into the next test.
    void TearDown() override
    {
        delete client;
        delete host;
        gFrontEnd = CNewFrontEnd();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        gEventScheduler.Erase();
        // Drops the two lambdas, which would otherwise follow a null CNetwork::pDP from here on.
        gFrontEndNetwork = FrontEndNetwork();
        FrontEndLobbyLink::UpdateLobby = nullptr;
        CloseAllMessageBoxWindows();
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        gpSettings->ClearParseOptions();
        CFrontEndPageBase::Destroy();
        CGXGame::_nGameType = 0;
        // The default named in the victory test. A scenario taken by a page replaces it, with 1600
        // for this one.
        CGXGame::_nEndYear = 1819;
        InterfaceTest::TearDown();
    }

    // Fills one player entry as a player without a country, which is -1 throughout these tests.
    // The entry holds only a pointer to the name, so each gets a buffer of its own with room for
    // the closing zero: four bytes for "Ann".
    void Seat(int slot, uint32_t id, const char* name)
    {
        DPPLAYER& p = CNetwork::pDP->m_Players[slot];
        p.dpid = id;
        p.inUse = 1;
        p.country = -1;
        p.name.lpszShortNameA = new char[std::strlen(name) + 1];
        std::strcpy(p.name.lpszShortNameA, name);
    }
    // Paths are relative to the fixture's user directory. Binary mode keeps each newline one byte,
    // so the size on disk equals the string's length on every platform. The stream is a temporary
    // that closes at the end of the statement, so the text can be read back at once.
    void Write(const std::string& path, const std::string& text)
    {
        const fs::path file = user / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    int32_t Country(int slot) const { return CNetwork::pDP->m_Players[slot].country; }

    // The host's announcement of a scenario file as this machine's copy
    // would give it, or with the checksum off by `off`.
    CGXSetScenarioEvent Announce(const char* name, int seed, int off = 0)
    {
        // The checksum is taken over the file as it is on disk at the time of the call, under the
        // given seed. The file name needs the .gxg ending, while the event carries the name
        // without it.
        int32_t size = 0, sum = 0;
        ScenarioFileChecksum((std::string(name) + ".gxg").c_str(), seed, &size, &sum);
        return CGXSetScenarioEvent(seed, name, size, sum + off);
    }
    // The events posted for the other machines: on the join page with no
    // country announced, only its file requests.
    int Requests() const { return gEventScheduler.GetExternalCount(); }
    // The cast is unchecked, so it holds only while each row of the list is a CNewListBoxString.
    std::vector<std::string> Chat(CNewListBox* chat) const
    {
        std::vector<std::string> lines;
        for (CNewListBoxEntry* entry : *chat)
            lines.push_back(static_cast<CNewListBoxString*>(entry)->full);
        return lines;
    }
    // The local slot and id are set before the page is built, so the constructor already sees Ann
    // as this machine. The fixture deletes the page. A second call in one test would lose the
    // first pointer, which is why the first test builds its second page by hand.
    CFrontEndClient* Joined()
    {
        CNetwork::pDP->m_nLocalSlot = 1;
        CNetwork::pDP->m_LocalPlayerId = kAnnId;
        client = new CFrontEndClient(kBackground, nullptr);
        return client;
    }
    // Same ownership as Joined. A test that deletes the page itself must set host to null, or
    // TearDown deletes it again.
    CFrontEndHost* Hosting()
    {
        CNetwork::pDP->m_nLocalSlot = 0;
        CNetwork::pDP->m_bHost = 1;
        host = new CFrontEndHost(kBackground, nullptr);
        return host;
    }

    CFrontEndClient* client = nullptr;
    CFrontEndHost* host = nullptr;
};

// ------------------------------------------------------------ join page

TEST_F(MultiplayerPagesTest, TheJoinPageTakesItsOwnCopyOnlyWhenSizeAndChecksumMatch)
{
    CFrontEndClient* page = Joined();
    EXPECT_EQ(page->GetThis(), 7);
    // Computed before the file is changed below; its checksum is used again for the second
    // announcement.
    CGXSetScenarioEvent same = Announce("scenarios/three", 77);
    EXPECT_EQ(page->HandleNetEvents(&same), 3);
    ASSERT_NE(page->m_pScenario, nullptr);
    EXPECT_STREQ(page->GetScenario(), "scenarios/three");
    EXPECT_EQ(gFrontEnd.m_nSeed, 77u);
    EXPECT_EQ(Requests(), 0);

    // One byte off: the file is asked for, the panel goes.
    Write("scenarios/three.gxg", std::string(kThree) + " ");
    CFrontEndClient* second = new CFrontEndClient(kBackground, nullptr);
    // Built by hand because Announce would read the changed file and match it. The local copy is
    // now one byte longer than the announced size.
    CGXSetScenarioEvent off = CGXSetScenarioEvent(77, "scenarios/three", static_cast<int>(std::strlen(kThree)),
                                                  same.GetData()->checksum);
    EXPECT_EQ(second->HandleNetEvents(&off), 3);
    EXPECT_EQ(second->m_pScenario, nullptr);
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(second->m_Transfer.Expecting());
    // The name is kept with its ending once the file is asked for.
    EXPECT_STREQ(gFrontEnd.m_szScenarioName, "scenarios/three.gxg");
    delete second;
}

// Host and joiner show a new scenario's end year and the standard numbers
// on the victory panel, and the game is played by them: a standard game
// untouched ends in the scenario's end year on every machine, not in the
// session's default 1819.
TEST_F(MultiplayerPagesTest, ANewScenariosVictoryValuesAreTheSessionsOnEveryPage)
{
    CFrontEndHost* hosting = Hosting();
    // Set to values the scenario must replace: 1819 becomes 1600 from the header, and 90 provinces
    // become the standard 50.
    CGXGame::_nEndYear = 1819;
    CGXGame::_nDMProvinces = 90;
    CGXSetScenarioEvent chosen = Announce("scenarios/three", 1);
    hosting->HandleNetEvents(&chosen);
    ASSERT_NE(hosting->m_pScenario, nullptr);
    EXPECT_EQ(CGXGame::_nEndYear, 1600);
    EXPECT_EQ(CGXGame::_nDMProvinces, 50);
    // The host page and its posted events go before the join page is made, so the second half
    // starts with an empty scheduler.
    delete host;
    host = nullptr;
    gEventScheduler.Erase();

    CFrontEndClient* page = Joined();
    CGXGame::_nEndYear = 1819;
    CGXGame::_nVictoryPoints = 700;
    CGXSetScenarioEvent same = Announce("scenarios/three", 77);
    EXPECT_EQ(page->HandleNetEvents(&same), 3);
    ASSERT_NE(page->m_pScenario, nullptr);
    EXPECT_EQ(CGXGame::_nEndYear, 1600);
    EXPECT_EQ(CGXGame::_nVictoryPoints, 500);
}

TEST_F(MultiplayerPagesTest, AnAnnouncementIsAskedForThreeTimesAtMostThenTheBoxIsShown)
{
    CFrontEndClient* page = Joined();
    const int boxes = MessageBoxWindows().GetSize();
    CGXSetScenarioEvent missing(5, "scenarios/missing", 100, 1234);
    for (int i = 0; i < 5; ++i)
        page->HandleNetEvents(&missing);
    // Five equal announcements give three requests, and the remaining two share a single box.
    EXPECT_EQ(Requests(), 3);
    EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1);
    CGXSetScenarioEvent other(5, "scenarios/other", 100, 1234);
    page->HandleNetEvents(&other);
    // The scheduler was not emptied, so this is the three earlier requests plus one for the new
    // name.
    EXPECT_EQ(Requests(), 4) << "a new announcement is asked for again";
}

TEST_F(MultiplayerPagesTest, HostileAnnouncementsAndValuesAreRefusedBeforeTheyAreStored)
{
    CFrontEndClient* page = Joined();
    // Climbing out at the start, an absolute path, a directory other than scenarios, and climbing
    // out from within scenarios.
    for (const char* name : {"../x", "/etc/passwd", "DB/country", "scenarios/../../x"}) {
        CGXSetScenarioEvent bad(1, name, 10, 0);
        EXPECT_EQ(page->HandleNetEvents(&bad), 3) << name;
    }
    // The name is acceptable here, so the size alone, the largest signed 32-bit number, must cause
    // the refusal.
    CGXSetScenarioEvent huge(1, "scenarios/huge", 2147483647, 0);
    page->HandleNetEvents(&huge);
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(gFrontEnd.m_szScenarioName[0], '\0');

    CGXSetScenarioEvent same = Announce("scenarios/three", 3);
    page->HandleNetEvents(&same);
    ASSERT_NE(page->m_pScenario, nullptr);
    // Copied before the loop, so that a refused event which changed even one of the four values
    // would show.
    const int32_t before[4] = {page->m_Values[0], page->m_Values[1], page->m_Values[2], page->m_Values[3]};
    // Each row has one bad value: types 4 and -1, the years 1400 and 1700 on either side of 1500
    // to 1600, and 9 and 751 provinces. The accepted event further down uses type 2, year 1550 and
    // 120 provinces.
    const struct {
        int type, year, points, provinces;
    } victories[] = {{4, 1550, 500, 50}, {-1, 1550, 500, 50}, {0, 1400, 500, 50}, {0, 1700, 500, 50},
                     {2, 1550, 500, 9}, {2, 1550, 500, 751}};
    for (const auto& v : victories) {
        CGXSetVictoryEvent victory(APPSET_VICTORY, ALLID);
        victory.GetData()->gameType = v.type;
        victory.GetData()->standardValue = v.year;
        victory.GetData()->supremacyValue = v.points;
        victory.GetData()->deathmatchValue = v.provinces;
        EXPECT_EQ(page->HandleNetEvents(&victory), 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(page->m_Values[i], before[i]) << v.type << " " << v.year << " " << v.provinces;
    }
    CGXSetVictoryEvent fine(APPSET_VICTORY, ALLID);
    fine.GetData()->gameType = 2;
    fine.GetData()->standardValue = 1550;
    fine.GetData()->supremacyValue = 500;
    fine.GetData()->deathmatchValue = 120;
    page->HandleNetEvents(&fine);
    EXPECT_EQ(page->m_Values[CFrontEndClient::kProvinces], 120);
    EXPECT_EQ(CGXGame::_nGameType, 2);

    // Options: one word out of range refuses the event.
    const int speed = gpSettings->GetWord(CSettings::kWordGameSpeed);
    // The event holds twelve words counted from kWordAiAggressive, so a setting's place in it is
    // its own index minus that one. Starting from the current settings leaves speed and difficulty
    // as the only changes.
    CGXSetOptionsEvent options(APPSET_OPTIONS, ALLID);
    for (int i = 0; i < 12; ++i)
        options.GetData()->options[i] = gpSettings->GetWord(CSettings::kWordAiAggressive + i);
    options.GetData()->options[CSettings::kWordGameSpeed - CSettings::kWordAiAggressive] = 8;
    // One step on, wrapping from 4 to 0, so the value stays in range and differs from the current
    // one. That ensures a change to announce even if the speed was already 6.
    const int difficulty = (gpSettings->GetWord(CSettings::kWordDifficulty) + 1) % 5;
    options.GetData()->options[CSettings::kWordDifficulty - CSettings::kWordAiAggressive] = difficulty;
    page->HandleNetEvents(&options);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordGameSpeed), speed);
    options.GetData()->options[CSettings::kWordGameSpeed - CSettings::kWordAiAggressive] = 6;
    const size_t lines = Chat(page->m_pChat).size();
    page->HandleNetEvents(&options);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordGameSpeed), 6);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordDifficulty), difficulty);
    EXPECT_GT(Chat(page->m_pChat).size(), lines) << "changes are announced in green";

    // A parse-options event longer than the local list.
    auto* one = new CParseOption();
    one->SetName("one");
    one->status = 0;
    gpSettings->AddParseOption(one);
    // A thousand states for a list of one option: the first must be applied, turning "one" from 0
    // to 1, and the other 999 must not be written past the list.
    std::vector<int> states(1000, 1);
    CGXOptionsEvent parse(ALLID, states.data(), 1000);
    EXPECT_EQ(page->HandleNetEvents(&parse), 3);
    EXPECT_EQ(gpSettings->IsParseOption("one"), 1);

    // A confirmation of a country the scenario does not offer.
    CGXSetCountryEvent confirm(APPMSG_COUNTRY, ALLID);
    // The player is named by id, and the page has to find slot 1 from it. Only the country differs
    // between the two confirmations.
    confirm.GetData()->player = static_cast<int32_t>(kAnnId);
    confirm.GetData()->country = 5000;
    confirm.GetData()->isHost = 1;
    page->HandleNetEvents(&confirm);
    EXPECT_EQ(Country(1), -1);
    confirm.GetData()->country = CCountryDB::TagToID("POR");
    page->HandleNetEvents(&confirm);
    EXPECT_EQ(Country(1), CCountryDB::TagToID("POR"));
}

TEST_F(MultiplayerPagesTest, ABanOfThisMachineSendsItBackWithTheNoticeAndOfAnotherChangesNothing)
{
    CFrontEndClient* page = Joined();
    // The value is a slot: 2 is Bob, so nothing happens, and 1 is the local player, so the page
    // finishes with m_bForward at 0, which means going back.
    CGXIntEvent ban(372, ALLID);
    ban.GetData()->value = 2;
    EXPECT_EQ(page->HandleNetEvents(&ban), 0);
    const int boxes = MessageBoxWindows().GetSize();
    ban.GetData()->value = 1;
    EXPECT_EQ(page->HandleNetEvents(&ban), CFrontEndPageBase::kFinished);
    EXPECT_EQ(page->m_bForward, 0);
    EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1);
}

TEST_F(MultiplayerPagesTest, ChatLinesAreWhiteForOurOwnYellowForOthersAndGreenForNotices)
{
    CFrontEndClient* page = Joined();
    // The sender is a slot compared with the local one: 1 is Ann herself, 0 is the host, and -1 is
    // no player at all.
    const struct {
        int sender;
        uint16_t colour;
    } cases[] = {{1, CVideo::TrueToHigh(255, 255, 255)}, {0, CVideo::TrueToHigh(255, 255, 0)},
                 {-1, CVideo::TrueToHigh(0, 255, 0)}};
    for (const auto& c : cases) {
        // The %s and %n must come out unchanged. If the text were ever used as a format string,
        // they would read or write through arguments that do not exist.
        CGXChatEvent line("<Ann> : %s%n", c.sender, ALLID);
        EXPECT_EQ(page->HandleNetEvents(&line), 3);
        auto* row = static_cast<CNewListBoxString*>(*page->m_pChat->Last());
        EXPECT_EQ(row->full, "<Ann> : %s%n") << "drawn as text";
        EXPECT_EQ(row->colour, c.colour) << c.sender;
    }
}

// ------------------------------------------------------------ host page

TEST_F(MultiplayerPagesTest, CountriesGoToTheFirstWhoAsksAndOnlyCountriesTheScenarioOffers)
{
    CFrontEndHost* page = Hosting();
    CGXSetScenarioEvent chosen = Announce("scenarios/three", 1);
    page->HandleNetEvents(&chosen);
    ASSERT_NE(page->m_pScenario, nullptr);
    const int spain = CCountryDB::TagToID("SPA");
    // Sends a country request as the given player. The return is 3 whether the request is granted
    // or refused, so the outcome has to be read from the slots.
    auto ask = [&](uint32_t id, int32_t country) {
        CGXSetCountryEvent request(APPMSG_COUNTRY, ALLID);
        request.GetData()->player = static_cast<int32_t>(id);
        request.GetData()->country = country;
        EXPECT_EQ(page->HandleNetEvents(&request), 3);
    };
    ask(kAnnId, spain);
    ask(kBobId, spain);
    EXPECT_EQ(Country(1), spain);
    EXPECT_EQ(Country(2), -1) << "the second asker keeps its old country";
    ask(kBobId, 5000);
    ask(kBobId, CCountryDB::TagToID("FRA"));
    EXPECT_EQ(Country(2), -1) << "not offered by the scenario";
    // Asking for -1 gives the country back, which is what lets Bob have Spain on the next request.
    ask(kAnnId, -1);
    EXPECT_EQ(Country(1), -1);
    ask(kBobId, spain);
    EXPECT_EQ(Country(2), spain);
    ask(999, CCountryDB::TagToID("ENG"));
    EXPECT_EQ(CNetwork::pDP->SlotOfCountry(CCountryDB::TagToID("ENG")), -1) << "an id of no slot";
}

TEST_F(MultiplayerPagesTest, AFileRequestStartsOneTransferPerPlayerAndOnlyForAnotherPlayersSlot)
{
    CFrontEndHost* page = Hosting();
    CGXSetScenarioEvent chosen = Announce("scenarios/three", 1);
    page->HandleNetEvents(&chosen);
    CGXIntEvent request(375, ALLID);
    // Slot 0 is the host itself, 5 is a seat the fixture leaves unused, and -1 and 1000 must be
    // refused before they are used as an index.
    for (int slot : {0, 5, -1, 1000}) {
        request.GetData()->value = slot;
        page->HandleNetEvents(&request);
    }
    for (CFrontFileHost* transfer : page->m_pTransfers)
        EXPECT_EQ(transfer, nullptr);
    request.GetData()->value = 2;
    page->HandleNetEvents(&request);
    CFrontFileHost* first = page->m_pTransfers[2];
    ASSERT_NE(first, nullptr);
    // Comparing pointers shows that the running transfer was kept rather than replaced.
    page->HandleNetEvents(&request);
    EXPECT_EQ(page->m_pTransfers[2], first) << "a second request while it runs";
}

// ------------------------------------------------------------ TCP/IP page

TEST(DottedAddress, FourNumbersFrom0To255)
{
    const struct {
        const char* text;
        bool taken;
    } cases[] = {{"127.0.0.1", true},  {"255.255.255.255", true}, {"10.0.0.256", false}, {"1.2.3", false},
                 {"-1.2.3.4", false},  {"1.2.3.4.5", true},       {"a.b.c.d", false},    {"", false},
                 {"99999999999.1.1.1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CFrontEndTcpIp::IsDottedAddress(c.text), c.taken) << c.text;
}

TEST_F(MultiplayerPagesTest, AMalformedAddressShowsTheFailureBoxWithoutNetworkTraffic)
{
    CNetwork facade;
    // Points at a local object, so it has to be cleared before the test returns, and the page is
    // deleted before that.
    gpNetwork = &facade;
    auto* page = new CFrontEndTcpIp("GFX/Interface/frontend/bg_start.bmp");
    // Runs the page through its input delay with no events, so that the key release below is acted
    // on.
    for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
        page->Update(nullptr);
    for (const char* address : {"10.0.0.256", "1.2.3", "-1.2.3.4"}) {
        // Counted anew for each address, because the earlier boxes stay open until TearDown.
        const int boxes = MessageBoxWindows().GetSize();
        page->m_pAddress->StoreString(address);
        EXPECT_EQ(Send(_CGXEVT_KEYUP_, 'j', 0, 0, [&](CGXEvent* e) { return page->Update(e); }), 3) << address;
        EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1) << address;
        ASSERT_NE(CNetwork::pDP, nullptr);
        EXPECT_EQ(CNetwork::pDP->m_bConnected, 0) << address;
        EXPECT_EQ(CNetwork::pDP->m_nNumSessions, 0) << address;
        // The address is remembered even though it was refused.
        EXPECT_STREQ(gpSettings->GetLastIp(), address);
    }
    delete page;
    gpNetwork = nullptr;
}

// ------------------------------------------------------------ the lobby's hand-over

struct StandInLobby : CFrontEndPageBase {
    StandInLobby() : CFrontEndPageBase(nullptr) {}
    ~StandInLobby() override { ++deleted; }
    int Update(CGXEvent* event) override
    {
        if (event && event->GetType() == _CGXEVT_GAME_STARTED_)
            ++told;
        return 1;
    }
    static inline int told = 0;
    static inline int deleted = 0;
};

TEST_F(MultiplayerPagesTest, TheLobbyPageStaysBehindItsHostPageIsToldOnceAndGoesWithIt)
{
    // The front end knows the lobby only as a CFrontEndOrbinet pointer. The object is really a
    // StandInLobby, so the hook must cast it back before calling Update; using it as a
    // CFrontEndOrbinet directly would be undefined.
    FrontEndLobbyLink::UpdateLobby = [](CFrontEndOrbinet* lobby, CGXEvent* e) {
        return reinterpret_cast<StandInLobby*>(lobby)->Update(e);
    };
    StandInLobby::told = StandInLobby::deleted = 0;
    auto* lobby = new StandInLobby();
    gFrontEnd.m_pCurrentPage = lobby;
    // With the host flag set, the page opened for 7 is a CFrontEndHost.
    CNetwork::pDP->m_bHost = 1;
    gFrontEnd.ActivateFromOrbinet(7, reinterpret_cast<CFrontEndOrbinet*>(lobby));
    ASSERT_NE(gFrontEnd.m_pCurrentPage, lobby);
    EXPECT_NE(dynamic_cast<CFrontEndHost*>(gFrontEnd.m_pCurrentPage), nullptr);
    EXPECT_EQ(gFrontEnd.m_pLobbyBehind, lobby);
    // The lobby is held by m_pLobbyBehind alone and not also pushed on the page stack, so there is
    // one place that deletes it.
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
    // Closing the host page must pass the game start to the lobby once, delete it once and clear
    // the pointer.
    gFrontEnd.Deactivate();
    EXPECT_EQ(StandInLobby::told, 1);
    EXPECT_EQ(StandInLobby::deleted, 1);
    EXPECT_EQ(gFrontEnd.m_pLobbyBehind, nullptr);
}

}  // namespace
