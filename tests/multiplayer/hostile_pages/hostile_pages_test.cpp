// Hostile machines against the real join and host pages, over the wire: a
// raw ENet host that a real joiner has joined sends crafted announcements,
// transfer headers, chunks and option lists; a raw ENet client of a real host
// sends what only a host may send and country requests it may not make.
// Each is dropped or refused with its log line, nothing is written outside
// the scenario folders and the joiner's existing game file stays as it was.
// Floods of refused messages leave the log bounded; the host's sound
// changes of victory and options reach the joiner's chat; a TCP/IP host of
// another version is refused before any join.
#include "InterfaceFixture.h"
#include "session/SessionFixture.h"

#include <arpa/inet.h>
#include <bzlib.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndClient.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSession.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "graphics/Video.h"
#include "multiplayer/session/Bzip.h"
#include "multiplayer/session/Network.h"
#include "nations/SenderGate.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/NetFrame.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

namespace fs = std::filesystem;
using namespace netsessiontest;
using namespace dplaytest;

constexpr const char* kBackground = "GFX/Interface/frontend/bg_frontend.bmp";
constexpr uint32_t kEverybody = 0xFFFFFFFF;

const char* const kKeep =
    "header = {\n"
    "    name = \"Keep\"\n"
    "    startyear = 1500\n"
    "    endyear = 1600\n"
    "    selectable = { SPA POR ENG }\n"
    "    SPA = { countrydifficulty = 1 }\n"
    "    POR = { countrydifficulty = 2 }\n"
    "    ENG = { countrydifficulty = 3 }\n"
    "}\n";

std::string Packed(const std::string& data)
{
    std::vector<char> out(data.size() + data.size() / 50 + 1024);
    unsigned length = static_cast<unsigned>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(data.data()),
                                       static_cast<unsigned>(data.size()), 9, 0, 0),
              BZ_OK);
    return std::string(out.data(), length);
}

std::string Noise(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random() % 256);
    if (n >= 3)
        s[0] = 'X';  // never a bzip2 stream header
    return s;
}

template <class E>
std::vector<uint8_t> Frame(E event)
{
    return FrameOf(event);
}

// The interface's headless fixture, owned by the session fixture below.
struct Ui : uitest::InterfaceTest {
    void TestBody() override {}
    void Up() { SetUp(); }
    void Down() { TearDown(); }
    const fs::path& User() const { return user; }
};

CDirectPlay* gJoinDp = nullptr;
CDirectPlay* gHostDp = nullptr;
CFrontEndClient* gJoinPage = nullptr;
CFrontEndHost* gHostPage = nullptr;

// The front end of whichever machine is running: its page takes the event.
int ToPage(CGXEvent* event)
{
    if (gJoinPage && CNetwork::pDP == gJoinDp)
        return gJoinPage->Update(event);
    if (gHostPage && CNetwork::pDP == gHostDp)
        return gHostPage->Update(event);
    return 0;
}

class HostilePeers : public SessionTest {
protected:
    void SetUp() override
    {
        ui.Up();
        SessionTest::SetUp();
        if (HasFatalFailure())
            return;
        RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, &ToPage);
        CBzip::SetMaxBytes(100000);
        Write("scenarios/keep.gxg", kKeep);
        gpSettings->SetPlayerName("Ann");
        gFrontEndNetwork.LocalPlayerCountry = [] {
            return CNetwork::pDP->m_Players[CNetwork::pDP->m_nLocalSlot].country;
        };
        gFrontEndNetwork.SetLocalPlayerCountry = [](int32_t c) {
            CNetwork::pDP->m_Players[CNetwork::pDP->m_nLocalSlot].country = c;
        };
    }
    void TearDown() override
    {
        for (Machine* m : {joiner, hoster})
            if (m)
                On(*m, [&] {
                    if (m == joiner) {
                        delete gJoinPage;
                        gJoinPage = nullptr;
                    } else {
                        delete gHostPage;
                        gHostPage = nullptr;
                    }
                });
        gJoinDp = gHostDp = nullptr;
        SessionTest::TearDown();
        gFrontEnd = CNewFrontEnd();
        gFrontEndNetwork = FrontEndNetwork();
        CloseAllMessageBoxWindows();
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        gpSettings->ClearParseOptions();
        CFrontEndPageBase::Destroy();
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        CBzip::SetMaxBytes(0);
        ui.Down();
    }

public:
    // The table's rows drive these.
    void Write(const std::string& path, const std::string& bytes)
    {
        const fs::path file = ui.User() / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& path) const
    {
        std::ifstream in(ui.User() / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file below the user folder but the settings record.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(ui.User()))
            if (entry.is_regular_file() && entry.path().filename() != "config.gx")
                found.push_back(fs::relative(entry.path(), ui.User()).generic_string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // A new page takes no event in its first updates.
    static void PastTheInputDelay(CFrontEndPageBase* page)
    {
        for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
            page->Update(nullptr);
    }

    // A raw host that accepts one joiner, gives its own player server index
    // 0 and the joiner's 1, and announces both slots; `pastTheDelay`: the
    // new join page has had its first updates before they arrive.
    void JoinTheRawHost(bool pastTheDelay = true)
    {
        rawHost = makeRawPeer();
        rawHost->onPacket = [](RawEnetPeer& self, const std::vector<uint8_t>& packet) {
            if (packet == std::vector<uint8_t>{2}) {
                self.send({3});
                self.send(createPacket("Host", "Host", 0, 0));
            } else if (!packet.empty() && packet[0] == 4) {
                self.send(std::vector<uint8_t>{5, 1} + le32(1));
            }
        };
        joiner = &NewMachine("Ann");
        gJoinDp = joiner->dp;
        On(*joiner, [&] {
            ASSERT_EQ(joiner->dp->GetServiceProviders(), 1);
            ASSERT_EQ(joiner->dp->ConnectSP(1, 0x10001, ""), 1);
            joiner->dp->m_Sessions[0].guidInstance.Data1 = htonl(INADDR_LOOPBACK);
            joiner->dp->m_Sessions[0].guidInstance.Data2 = rawHost->port();
            joiner->dp->m_nNumSessions = 1;
            ASSERT_EQ(facade.Join("Ann", 0), 0);
            joiner->dp->ClearPlayers();
            gJoinPage = new CFrontEndClient(kBackground, nullptr);
            if (pastTheDelay)
                PastTheInputDelay(gJoinPage);
        });
        ASSERT_NE(gJoinPage, nullptr);
        Settle(100);
        const Windows::DPID own = joiner->dp->m_LocalPlayerId;
        Windows::DPID theHost = 0;
        for (int i = 0; i < 32; ++i)
            if (const auto* p = joiner->dp->Platform()->PlayerAt(i); p && p->id != own)
                theHost = p->id;
        ASSERT_NE(theHost, 0u);
        for (int slot : {0, 1}) {
            CGXSendPlayerEvent record(_CGXEVT_PLAYER_DATA_, ALLID);
            record.GetData()->player = slot;
            record.GetData()->playerId = static_cast<int32_t>(slot == 0 ? theHost : own);
            record.GetData()->country = -1;
            record.GetData()->value5 = 2;
            std::strcpy(record.GetData()->name, slot == 0 ? "Host" : "Ann");
            FromHost(FrameOf(record));
        }
        ASSERT_EQ(joiner->dp->m_nPlayers, 2);
        ASSERT_EQ(joiner->dp->m_nLocalSlot, 1);
    }

    // A real host with the keep scenario chosen, and a raw client in slot 1.
    void HostForTheRawClient()
    {
        hoster = &HostMachine("Host");
        gHostDp = hoster->dp;
        On(*hoster, [&] {
            gHostPage = new CFrontEndHost(kBackground, nullptr);
            PastTheInputDelay(gHostPage);
            int32_t size = 0, sum = 0;
            ScenarioFileChecksum("scenarios/keep.gxg", 1, &size, &sum);
            CGXSetScenarioEvent chosen(1, "scenarios/keep", size, sum);
            gHostPage->HandleNetEvents(&chosen);
        });
        ASSERT_NE(gHostPage->m_pScenario, nullptr);
        rawClient = makeRawPeer(3);
        rawClient->startConnect(Hollin::gServerPort);
        ASSERT_TRUE(run([&] { return rawClient->connected; }));
        rawClient->send({2});
        ASSERT_TRUE(run([&] { return !rawClient->received.empty(); }));
        rawClient->send(createPacket("Raw", "Raw", 0, 0xFFFFFFFF));
        Settle();
        ASSERT_EQ(hoster->dp->m_nPlayers, 2);
        rawClientId = hoster->dp->m_Players[1].dpid;
        ASSERT_STREQ(hoster->dp->m_Players[1].name.lpszShortNameA, "Raw");
    }

    void FromHost(const std::vector<uint8_t>& frame)
    {
        rawHost->send(dataPacket(0, kEverybody, frame));
        Settle(100);
    }
    void FromClient(const std::vector<uint8_t>& frame)
    {
        rawClient->send(dataPacket(1, kEverybody, frame));
        Settle(100);
    }
    // The raw host announces the keep scenario as another copy (the joiner
    // asks for it), then sends a header of `size` and `data` in chunks.
    void Transfer(int attempt, int size, const std::string& data, int chunk = 2048, int chunkSize = -1,
                  const char* name = "scenarios/keep")
    {
        FromHost(Frame(Announcement(name, attempt)));
        CGXInitPacketEvent header(376, ALLID);
        header.GetData()->player = 1;
        header.GetData()->size = size;
        FromHost(FrameOf(header));
        for (size_t at = 0; at < data.size(); at += static_cast<size_t>(chunk)) {
            CGXPacketEvent packet(377, ALLID);
            const size_t n = std::min(data.size() - at, static_cast<size_t>(chunk));
            std::memcpy(packet.GetData()->data, data.data() + at, std::min<size_t>(n, 2048));
            packet.GetData()->player = 1;
            packet.GetData()->size = chunkSize >= 0 ? chunkSize : static_cast<int32_t>(n);
            FromHost(FrameOf(packet));
            if (chunkSize >= 0)
                break;
        }
    }
    // The host's confirmations of a country the raw client received: -1
    // (none) for the raw client's player.
    int Confirmations() const
    {
        int found = 0;
        for (const std::vector<uint8_t>& packet : rawClient->received) {
            if (packet.size() < 13 + NetFrame::kHeaderLength || packet[0] != 0)
                continue;
            const uint16_t type = static_cast<uint16_t>(packet[13 + 3] | packet[13 + 4] << 8);
            if (type != APPMSG_COUNTRY)
                continue;
            ++found;
        }
        return found;
    }
    // An announcement whose checksum no copy here has.
    static CGXSetScenarioEvent Announcement(const char* name, int attempt)
    {
        return CGXSetScenarioEvent(7, name, 1000 + attempt, 12345 + attempt);
    }
    // The frame of a scenario announcement whose name field carries `n`
    // characters: the sender writes past the 128 the field holds.
    static std::vector<uint8_t> OverlongAnnouncement(size_t n)
    {
        const std::string name(127, 'n');
        CGXSetScenarioEvent e(7, name.c_str(), 1000, 1);
        std::vector<uint8_t> frame = FrameOf(e);
        auto at = std::search(frame.begin(), frame.end(), name.begin(), name.end());
        EXPECT_NE(at, frame.end());
        frame.insert(at, n - name.size(), 'n');
        const size_t size = static_cast<size_t>(frame[1]) | static_cast<size_t>(frame[2]) << 8;
        const size_t grown = size + (n - name.size());
        frame[1] = static_cast<uint8_t>(grown);
        frame[2] = static_cast<uint8_t>(grown >> 8);
        return frame;
    }

    Ui ui;
    Machine* joiner = nullptr;
    Machine* hoster = nullptr;
    RawEnetPeer* rawHost = nullptr;
    RawEnetPeer* rawClient = nullptr;
    Windows::DPID rawClientId = 0;
};

// One hostile frame (or a few) and the line that refuses it.
struct Row {
    const char* what;
    std::function<void(HostilePeers&, int)> send;
    const char* logLine;              // nullptr: nothing to say, only nothing may break
    const char* received = nullptr;   // a file the row may leave in the scenario folder
    bool confirmed = false;           // the host answers with the asker's country
};

std::function<void(HostilePeers&, int)> Announce(const char* name)
{
    return [name](HostilePeers& t, int) { t.FromHost(Frame(CGXSetScenarioEvent(7, name, 10, 1))); };
}
std::function<void(HostilePeers&, int)> Header(int size)
{
    return [size](HostilePeers& t, int i) { t.Transfer(i, size, ""); };
}
std::function<void(HostilePeers&, int)> Request(int32_t country)
{
    return [country](HostilePeers& t, int) {
        CGXSetCountryEvent ask(APPMSG_COUNTRY, ALLID);
        ask.GetData()->player = static_cast<int32_t>(t.rawClientId);
        ask.GetData()->country = country;
        t.FromClient(FrameOf(ask));
    };
}

// The host's confirmation of a country for the joiner, once the joiner has
// taken the keep scenario.
std::function<void(HostilePeers&, int)> Confirm(int32_t country)
{
    return [country](HostilePeers& t, int) {
        int32_t size = 0, sum = 0;
        ScenarioFileChecksum("scenarios/keep.gxg", 7, &size, &sum);
        t.FromHost(Frame(CGXSetScenarioEvent(7, "scenarios/keep", size, sum)));
        EXPECT_NE(gJoinPage->m_pScenario, nullptr);
        CGXSetCountryEvent confirm(APPMSG_COUNTRY, ALLID);
        confirm.GetData()->player = static_cast<int32_t>(t.joiner->dp->m_LocalPlayerId);
        confirm.GetData()->country = country;
        confirm.GetData()->isHost = 1;
        t.FromHost(FrameOf(confirm));
    };
}

TEST_F(HostilePeers, WhatAHostileHostSendsAJoinerIsRefusedAndTheScenarioFoldersKeepTheirFiles)
{
    JoinTheRawHost();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bomb = Packed(std::string(300000, 'b'));
    const std::string good = Packed(std::string(kKeep) + std::string(4000, ' '));
    const int goodSize = static_cast<int>(good.size());
    const Row rows[] = {
        {"a name leaving the folders", Announce("../x"), "not a file in the scenario folders"},
        {"an absolute name", Announce("/etc/passwd"), "not a file in the scenario folders"},
        {"a name of 300 characters", [](HostilePeers& t, int) { t.FromHost(OverlongAnnouncement(300)); }, "type 2"},
        {"a header of -1 bytes", Header(-1), "outside 0 to"},
        {"a header of 2^31 - 1 bytes", Header(2147483647), "outside 0 to"},
        {"a chunk of 0 bytes", [&](HostilePeers& t, int i) { t.Transfer(i, goodSize, good, 2048, 0); },
         "does not fit"},
        {"a chunk of 2049 bytes", [&](HostilePeers& t, int i) { t.Transfer(i, goodSize, good, 2048, 2049); },
         "does not fit"},
        {"chunks past the announced size", [&](HostilePeers& t, int i) { t.Transfer(i, goodSize - 10, good); },
         "does not fit"},
        {"a small stream expanding past the bound",
         [&](HostilePeers& t, int i) { t.Transfer(i, static_cast<int>(bomb.size()), bomb); }, "unpacks to more than"},
        {"data that is no stream and no scenario",
         [](HostilePeers& t, int i) {
             const std::string noise = Noise(3000, 5);
             t.Transfer(i, static_cast<int>(noise.size()), noise, 2048, -1, "scenarios/noise");
             int32_t size = 0, sum = 0;
             ScenarioFileChecksum("scenarios/noise.gxg", 7, &size, &sum);
             t.FromHost(Frame(CGXSetScenarioEvent(7, "scenarios/noise", size, sum)));
         },
         "noise.gxg", "scenarios/noise.gxg"},
        {"an option list of 1000 entries",
         [](HostilePeers& t, int) {
             std::vector<int> states(1000, 1);
             t.FromHost(Frame(CGXOptionsEvent(ALLID, states.data(), 1000)));
         },
         nullptr},
        {"a confirmation of country 5000", Confirm(5000), "does not offer"},
        {"a confirmation of a country the scenario does not offer", Confirm(CCountryDB::TagToID("FRA")),
         "does not offer"},
    };
    std::vector<std::string> files = Files();
    int attempt = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        logLines().clear();
        const int boxes = MessageBoxWindows().GetSize();
        row.send(*this, ++attempt);
        if (row.logLine)
            EXPECT_TRUE(logged(row.logLine));
        EXPECT_EQ(Read("scenarios/keep.gxg"), kKeep);
        if (row.received) {
            files.push_back(row.received);
            std::sort(files.begin(), files.end());
            EXPECT_EQ(gJoinPage->m_pScenario, nullptr) << "a file that is no scenario is never shown";
            EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1) << "its box";
        }
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(joiner->dp->m_nPlayers, 2);
        EXPECT_EQ(joiner->dp->m_Players[1].country, -1);
    }
    // Nor beside the user folder, the data folder or the working folder.
    for (const fs::path& folder : {ui.User().parent_path(), fs::path(VT2_DATA_DIR).parent_path(),
                                   fs::current_path().parent_path()})
        for (const char* name : {"x.bz2", "x.gxg"})
            EXPECT_FALSE(fs::exists(folder / name)) << folder / name;
    for (const char* name : {"/etc/passwd.bz2", "/etc/passwd.gxg"})
        EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_FALSE(rawHost->disconnected);
}

TEST_F(HostilePeers, WhatAHostileClientSendsTheHostIsRefusedAndChangesNoPlayer)
{
    HostForTheRawClient();
    ASSERT_FALSE(HasFatalFailure());
    const int spain = CCountryDB::TagToID("SPA");
    hoster->dp->m_Players[0].country = spain;  // the host's own player has Spain
    const Row rows[] = {
        {"a country of 5000", Request(5000), "refused"},
        {"a country the scenario does not offer", Request(CCountryDB::TagToID("FRA")), "does not offer", nullptr,
         true},
        {"a country another player holds", Request(spain), nullptr, nullptr, true},
        {"a scenario announcement from a client",
         [](HostilePeers& t, int) { t.FromClient(Frame(CGXSetScenarioEvent(7, "scenarios/x", 10, 1))); }, "refused"},
        {"a ban from a client",
         [](HostilePeers& t, int) {
             CGXIntEvent ban(372, ALLID);
             ban.GetData()->value = 0;
             t.FromClient(FrameOf(ban));
         },
         "refused"},
        {"a file header from a client",
         [](HostilePeers& t, int) {
             CGXInitPacketEvent header(376, ALLID);
             header.GetData()->player = 0;
             header.GetData()->size = 10;
             t.FromClient(FrameOf(header));
         },
         "refused"},
        {"a file chunk from a client",
         [](HostilePeers& t, int) {
             CGXPacketEvent chunk(377, ALLID);
             chunk.GetData()->player = 0;
             chunk.GetData()->size = 10;
             t.FromClient(FrameOf(chunk));
         },
         "refused"},
        {"an option list from a client",
         [](HostilePeers& t, int) {
             std::vector<int> states(3, 1);
             t.FromClient(Frame(CGXOptionsEvent(ALLID, states.data(), 3)));
         },
         "refused"},
    };
    const std::vector<std::string> files = Files();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        logLines().clear();
        rawClient->received.clear();
        const uint64_t refusedBefore = CGXSenderGate::RefusedTotal();
        row.send(*this, 0);
        // One sender's refusals share a few lines a second: the gate's count
        // tells each.
        if (row.logLine && std::strcmp(row.logLine, "refused") == 0)
            EXPECT_EQ(CGXSenderGate::RefusedTotal() - refusedBefore, 1u);
        else if (row.logLine)
            EXPECT_TRUE(logged(row.logLine));
        EXPECT_EQ(Confirmations(), row.confirmed ? 1 : 0);
        EXPECT_EQ(hoster->dp->m_Players[1].country, -1) << "the asker keeps its old country";
        EXPECT_EQ(hoster->dp->m_Players[0].country, spain);
        ASSERT_NE(gHostPage->m_pScenario, nullptr);
        EXPECT_STREQ(gHostPage->GetScenario(), "scenarios/keep");
        EXPECT_EQ(hoster->dp->m_nPlayers, 2) << "nobody was banned";
        EXPECT_EQ(Files(), files);
    }
    // With a country of its own, a refused request keeps it.
    const int portugal = CCountryDB::TagToID("POR");
    Request(portugal)(*this, 0);
    ASSERT_EQ(hoster->dp->m_Players[1].country, portugal);
    for (int32_t other : {spain, CCountryDB::TagToID("FRA"), int32_t{5000}}) {
        rawClient->received.clear();
        Request(other)(*this, 0);
        EXPECT_EQ(hoster->dp->m_Players[1].country, portugal) << other;
    }
    EXPECT_FALSE(rawClient->disconnected);
}

TEST_F(HostilePeers, TheHostsVictoryAndOptionChangesAreToldInTheJoinersChat)
{
    JoinTheRawHost();
    ASSERT_FALSE(HasFatalFailure());
    int32_t size = 0, sum = 0;
    ScenarioFileChecksum("scenarios/keep.gxg", 7, &size, &sum);
    FromHost(Frame(CGXSetScenarioEvent(7, "scenarios/keep", size, sum)));
    ASSERT_NE(gJoinPage->m_pScenario, nullptr);
    auto lines = [] {
        std::vector<std::string> all;
        for (CNewListBoxEntry* entry : *gJoinPage->m_pChat) {
            auto* line = static_cast<CNewListBoxString*>(entry);
            if (line->colour == CVideo::TrueToHigh(0, 255, 0))
                all.push_back(line->full);
        }
        return all;
    };
    const struct {
        int type, year, points, provinces;
        const char* shown;
    } victories[] = {{1, 1600, 700, 50, "700"}, {2, 1600, 700, 120, "120"}, {0, 1550, 700, 120, "1550"}};
    for (const auto& v : victories) {
        SCOPED_TRACE(v.shown);
        const size_t before = lines().size();
        CGXSetVictoryEvent victory(APPSET_VICTORY, ALLID);
        victory.GetData()->gameType = v.type;
        victory.GetData()->standardValue = v.year;
        victory.GetData()->supremacyValue = v.points;
        victory.GetData()->deathmatchValue = v.provinces;
        FromHost(FrameOf(victory));
        ASSERT_EQ(lines().size(), before + 1);
        EXPECT_NE(lines().back().find(v.shown), std::string::npos) << lines().back();
        EXPECT_EQ(CGXGame::_nGameType, v.type);
    }
    // Two option words change: one line each, naming the option.
    CGXSetOptionsEvent options(APPSET_OPTIONS, ALLID);
    for (int i = 0; i < 12; ++i)
        options.GetData()->options[i] = gpSettings->GetWord(CSettings::kWordAiAggressive + i);
    const int difficulty = (gpSettings->GetWord(CSettings::kWordDifficulty) + 1) % 5;
    const int fog = 1 - gpSettings->GetWord(CSettings::kWordFogOfWar);
    options.GetData()->options[CSettings::kWordDifficulty - CSettings::kWordAiAggressive] = difficulty;
    options.GetData()->options[CSettings::kWordFogOfWar - CSettings::kWordAiAggressive] = fog;
    const size_t before = lines().size();
    FromHost(FrameOf(options));
    ASSERT_EQ(lines().size(), before + 2);
    EXPECT_NE(lines()[before].find(TextStrings.GetString("FEOPT_DIFFICULTY")), std::string::npos) << lines()[before];
    EXPECT_NE(lines()[before + 1].find(TextStrings.GetString("FEOPT_FOGOFWAR")), std::string::npos)
        << lines()[before + 1];
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordDifficulty), difficulty);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordFogOfWar), fog);
    // The same words again: nothing to tell.
    FromHost(FrameOf(options));
    EXPECT_EQ(lines().size(), before + 2);
}

// A host answers the TCP/IP page's search, but it cannot be joined: one of
// another version, one whose game has started (its session closed to
// joiners). The page goes on drawing while it waits (the join key only
// starts the search, each frame looks again), then says why and joins
// nothing.
TEST_F(HostilePeers, ATcpIpHostThatCannotBeJoinedIsNamedForWhatItIs)
{
    struct Row {
        const char* what;
        uint32_t flags;
        uint32_t checksum;
        int kept;
        bool closed;
    };
    const Row rows[] = {
        {"another version", 0, CGXGame::_Version.checksum + 1, 1, false},
        {"a game that has started", 0x20, CGXGame::_Version.checksum, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RawUdp other(1, Hollin::gEnumerationTargetPort);
        std::atomic<bool> answered{false};
        std::atomic<bool> done{false};
        std::thread answering([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done && std::chrono::steady_clock::now() < until) {
                for (const std::vector<uint8_t>& request : other.receiveAll()) {
                    if (request.size() < 4)
                        continue;
                    std::vector<uint8_t> a{'E', 'G', 'X', 'I', 'I', 0, 1};
                    a.insert(a.end(), request.end() - 4, request.end());
                    a = a + le32(0) + std::vector<uint8_t>{0x10, 0x27};
                    for (char c : std::string("Other"))
                        a.push_back(static_cast<uint8_t>(c));
                    a.push_back(0);
                    a = a + le32(row.flags) + le32(row.checksum) + le32(CGXGame::_Version.magic) + le32(0) + le32(0) +
                        le32(32) + le32(1);
                    other.sendTo(a, Hollin::gEnumerationPort);
                    answered = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const int pause = CFrontEndTcpIp::s_nSearchPauseMs;
        CFrontEndTcpIp::s_nSearchPauseMs = 5;
        auto* page = new CFrontEndTcpIp("GFX/Interface/frontend/bg_start.bmp");
        PastTheInputDelay(page);
        page->m_pAddress->StoreString("127.0.0.1");
        const int boxes = MessageBoxWindows().GetSize();
        CGXInputEvent* key = CInput::MakeEvent(_CGXEVT_KEYUP_, 'j', 0, 0, 0);
        EXPECT_EQ(page->Update(key), 3) << "no join page follows";
        delete key;
        EXPECT_TRUE(page->Searching()) << "the key only starts the search";
        EXPECT_EQ(MessageBoxWindows().GetSize(), boxes);
        // Frames until the search ends (each round 5 ms, 101 rounds at most).
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int result = 0;
        while (page->Searching() && std::chrono::steady_clock::now() < until) {
            if (CNetwork::pDP)
                CNetwork::pDP->Receive();
            result = page->Update(&tick);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
        answering.join();
        CFrontEndTcpIp::s_nSearchPauseMs = pause;
        EXPECT_FALSE(page->Searching());
        EXPECT_EQ(result, 3) << "no join page follows";
        EXPECT_TRUE(answered);
        EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1);
        ASSERT_NE(CNetwork::pDP, nullptr);
        EXPECT_EQ(CNetwork::pDP->m_nNumSessions, row.kept) << "a closed session is not kept";
        EXPECT_EQ(CNetwork::pDP->m_nClosedSessions > 0, row.closed);
        EXPECT_EQ(CNetwork::pDP->m_bConnected, 0);
        CloseAllMessageBoxWindows();
        delete page;
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
    }
}

// The host's first messages reach a join page that has just opened, while
// it still holds back the player's clicks and keys: they are not sent again.
TEST_F(HostilePeers, AJoinPageJustOpenedTakesTheHostsFirstMessages)
{
    JoinTheRawHost(false);
    ASSERT_FALSE(HasFatalFailure());
    int32_t size = 0, sum = 0;
    ScenarioFileChecksum("scenarios/keep.gxg", 7, &size, &sum);
    FromHost(Frame(CGXSetScenarioEvent(7, "scenarios/keep", size, sum)));
    EXPECT_NE(gJoinPage->m_pScenario, nullptr);
    // A click that comes now still waits.
    On(*joiner, [&] {
        CGXInputEvent* click = CInput::MakeEvent(_CGXEVT_MOUSELBUP_, 0, 0, 10, 10);
        EXPECT_EQ(gJoinPage->Update(click), 3);
        delete click;
    });
}

// A client that sends what only the host may, over and over, within a
// second, and then turns through the types it may not send: a few lines say
// so for the sender whatever it sends, each refusal told once, the rest are
// counted.
TEST_F(HostilePeers, AFloodOfRefusedMessagesFromAClientLeavesTheLogBounded)
{
    HostForTheRawClient();
    ASSERT_FALSE(HasFatalFailure());
    CGXIntEvent ban(372, ALLID);
    ban.GetData()->value = 0;
    const std::vector<uint8_t> packet = dataPacket(1, kEverybody, FrameOf(ban));
    // The lines of this sender's slot that earlier tests used are a second old.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    logLines().clear();
    for (int i = 0; i < 500; ++i)
        rawClient->send(packet);
    Settle(200);
    EXPECT_TRUE(logged("refused"));
    EXPECT_LE(logLines().size(), 12u);
    EXPECT_EQ(hoster->dp->m_nPlayers, 2);
    // A second later the next one is told, with the count of those left out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    logLines().clear();
    rawClient->send(packet);
    Settle(100);
    EXPECT_TRUE(logged("more events from player 1"));
    // One refusal, one line: judged once for the relay and this machine.
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("Event 372") != std::string::npos; }),
              1);

    // Rotating through the types it may not send gains it no more lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::vector<std::vector<uint8_t>> rotating;
    for (uint32_t type : {133u, 134u, 135u, 184u, 185u, 186u, 187u, 284u, 285u, 286u, 287u, 372u, 380u}) {
        CGXIntEvent e(static_cast<int>(type), ALLID);
        e.GetData()->value = 0;
        rotating.push_back(dataPacket(1, kEverybody, FrameOf(e)));
    }
    for (uint32_t type : {57u, 60u, 61u, 125u, 141u, 142u, 147u, 207u, 209u, 295u, 344u, 354u, 355u}) {
        CGXProvEvent e(static_cast<int>(type), CGXID(kIdTypeProvince, 1));
        e.GetData()->province = 1;
        rotating.push_back(dataPacket(1, kEverybody, FrameOf(e)));
    }
    logLines().clear();
    for (int i = 0; i < 600; ++i)
        rawClient->send(rotating[static_cast<size_t>(i) % rotating.size()]);
    Settle(200);
    EXPECT_TRUE(logged("refused"));
    EXPECT_LE(logLines().size(), 12u) << "a few lines a second for the sender, not a few for each type";
    EXPECT_EQ(hoster->dp->m_nPlayers, 2);

    // Frames that cannot be read at all: the same.
    const std::vector<uint8_t> unreadable{0x3F, 18, 0, 4, 0, 1, 2, 0x40, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x4F};
    logLines().clear();
    for (int i = 0; i < 500; ++i)
        rawClient->send(dataPacket(1, kEverybody, unreadable));
    Settle(200);
    EXPECT_TRUE(logged("dropped (type without network form)"));
    // Read once, for the relay and this machine alike: a few frames told.
    EXPECT_LE(logLines().size(), 12u);
    EXPECT_FALSE(rawClient->disconnected);
}

// A host repeating what the joiner ignores (a name outside the folders, a
// chunk outside any transfer): a few lines a second of each, the rest
// counted. Last of the suite: its floods leave the lines of this second
// used up.
TEST_F(HostilePeers, AFloodOfIgnoredMessagesFromAHostLeavesTheJoinersLogBounded)
{
    JoinTheRawHost();
    ASSERT_FALSE(HasFatalFailure());
    CGXPacketEvent chunk(377, ALLID);
    chunk.GetData()->player = 1;
    chunk.GetData()->size = 100;
    const std::vector<uint8_t> outside = dataPacket(0, kEverybody, FrameOf(chunk));
    const std::vector<uint8_t> away = dataPacket(0, kEverybody, Frame(CGXSetScenarioEvent(7, "../x", 10, 1)));
    logLines().clear();
    for (int i = 0; i < 300; ++i) {
        rawHost->send(outside);
        rawHost->send(away);
    }
    Settle(300);
    EXPECT_TRUE(logged("outside a transfer"));
    EXPECT_TRUE(logged("not a file in the scenario folders"));
    EXPECT_LE(logLines().size(), 12u);
    EXPECT_EQ(joiner->dp->m_nPlayers, 2);
    EXPECT_EQ(Read("scenarios/keep.gxg"), kKeep);
}

}  // namespace
