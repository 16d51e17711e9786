// Two to four programs meet on 127.0.0.1 through the real session layer, as
// players do: the host through 'm', the TCP/IP page and its host button,
// the others at 127.0.0.1; they chat, choose countries, and the host starts
// the game for all; after some game days every machine saves the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

#include "Machines.h"
#include "Picture.h"
#include "SavedGameState.h"

namespace player {
namespace {

// The sample scenario's row in the host page's list (after three campaigns).
constexpr int kSampleRow = 3;

// The local-network page's list of games (the drop-down in its box).
constexpr int kLanListX = 400 - 150 + 14;
constexpr int kLanListY = 380 + 26;

// What moves by itself on the host and join pages: the flare behind a chosen
// shield (shields 64 pixels apart) and the chat field's cursor.
Rect Flare(int shield) { return {kChosenShieldFlare.left + 64 * shield, 0, kChosenShieldFlare.right + 64 * shield,
                                 kChosenShieldFlare.bottom}; }
const Rect kChatCursor{246, 556, 612, 590};

// The seed of "the game <file> starts with seed <n>" in a machine's output.
std::string StartedSeed(Machine& m)
{
    const std::string output = m.session().ProgramOutput();
    const std::string marker = "starts with seed ";
    const size_t at = output.find(marker);
    if (at == std::string::npos)
        return "";
    return output.substr(at + marker.size(), output.find('\n', at) - at - marker.size());
}

TEST(Loopback, AHostAndAJoinerChatChooseCountriesAndStartWithOneSeed)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), joiner("jonas", ports);
    ASSERT_TRUE(StartAll({&host, &joiner}));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    ASSERT_TRUE(joiner.Join("127.0.0.1"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas"));
    // The joiner has the sample scenario: no transfer.
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg is here"));
    EXPECT_EQ(joiner.Count("asking the host for it"), 0);
    // Spain is the host's (its shield crossed out on the join page);
    // Portugal is free.
    ASSERT_TRUE(joiner.ChooseShield(1));
    ASSERT_TRUE(host.WaitForLine(": given"));
    ASSERT_TRUE(joiner.WaitForLine("for slot 1"));
    // Chat both ways: one's own line white, the other's yellow.
    ASSERT_TRUE(joiner.Chat("hello"));
    ASSERT_TRUE(host.WaitForLine("chat line in 255 255 0: <jonas> : hello"));
    ASSERT_TRUE(joiner.WaitForLine("chat line in 255 255 255: <jonas> : hello"));
    ASSERT_TRUE(host.Chat("welcome"));
    ASSERT_TRUE(joiner.WaitForLine("chat line in 255 255 0: <hanna> : welcome"));
    ASSERT_TRUE(host.WaitForLine("chat line in 255 255 255: <hanna> : welcome"));
    // Both pages list both players with their countries, and the chat.
    EXPECT_TRUE(host.session().ExpectGolden("host_page_two_players", {Flare(0), kChatCursor}));
    EXPECT_TRUE(joiner.session().ExpectGolden("join_page_two_players", {Flare(1), kChatCursor}));

    // The host starts: both leave the front end for the sample scenario,
    // with one seed.
    ASSERT_TRUE(host.session().Click(702, 565));
    ASSERT_TRUE(host.WaitForLine("discovery.gxg starts with seed"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg starts with seed"));
    EXPECT_FALSE(StartedSeed(host).empty());
    EXPECT_EQ(StartedSeed(host), StartedSeed(joiner));
    EXPECT_TRUE(joiner.session().Quit());
    EXPECT_TRUE(host.session().Quit());
}

std::filesystem::path SampleScenario()
{
    return std::filesystem::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files" / "Scenarios" / "discovery.gxg";
}

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of the user folder's scenario folder (whose name the file service
// matches in any letter case).
std::filesystem::path UserScenario(Machine& m, const std::string& name)
{
    for (const auto& entry : std::filesystem::directory_iterator(m.session().UserFolder()))
        if (strcasecmp(entry.path().filename().c_str(), "scenarios") == 0 &&
            std::filesystem::exists(entry.path() / name))
            return entry.path() / name;
    return {};
}

// A host offers a scenario of its own user folder ("zeta", the sample under
// another name): one joiner has none, the other a copy one byte off. Both
// get the host's file through the transfer; the host bans the second, which
// goes back with the ban notice; then the host leaves and the first goes
// back too.
TEST(ManyMachines, ThreeTransferAScenarioBanOneAndTheHostLeaves)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), first("jonas", ports), second("jule", ports);
    const std::string scenario = Bytes(SampleScenario());
    ASSERT_GT(scenario.size(), 1000u);
    std::filesystem::create_directories(host.session().UserFolder() / "scenarios");
    std::ofstream(host.session().UserFolder() / "scenarios" / "zeta.gxg", std::ios::binary) << scenario;
    std::string offByOne = scenario;
    offByOne[offByOne.size() / 2] ^= 1;
    std::filesystem::create_directories(second.session().UserFolder() / "scenarios");
    std::ofstream(second.session().UserFolder() / "scenarios" / "zeta.gxg", std::ios::binary) << offByOne;

    ASSERT_TRUE(StartAll({&host, &first, &second}));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    // The scenarios come first (the campaigns, the sample, powers1492, the
    // sample's deathmatch and mission game, then zeta), the saved games
    // after them.
    ASSERT_TRUE(host.ChooseScenarioRow(7));
    ASSERT_TRUE(host.ChooseShield(0));
    ASSERT_TRUE(first.Join("127.0.0.1"));
    ASSERT_TRUE(second.Join("127.0.0.1"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas, jule"));
    ASSERT_TRUE(first.WaitForLine("zeta.gxg is missing; asking the host for it"));
    ASSERT_TRUE(second.WaitForLine("zeta.gxg is another copy; asking the host for it"));
    ASSERT_TRUE(first.WaitForLine("zeta.gxg is here"));
    ASSERT_TRUE(second.WaitForLine("zeta.gxg is here"));
    EXPECT_TRUE(Bytes(UserScenario(first, "zeta.gxg")) == scenario);
    EXPECT_TRUE(Bytes(UserScenario(second, "zeta.gxg")) == scenario);
    // The joins are the session's own (green) lines on every page.
    EXPECT_TRUE(host.WaitForLine("chat line in 0 255 0: jule has joined the game."));
    EXPECT_TRUE(first.WaitForLine("chat line in 0 255 0: jule has joined the game."));

    // A chat line of the second reaches both others in yellow.
    ASSERT_TRUE(second.Chat("hi all"));
    ASSERT_TRUE(host.WaitForLine("chat line in 255 255 0: <jule> : hi all"));
    ASSERT_TRUE(first.WaitForLine("chat line in 255 255 0: <jule> : hi all"));

    // The ban: the third row of the players list, then the ban button.
    ASSERT_TRUE(host.session().Click(45, 420 + 14 * 2 + 7));
    ASSERT_TRUE(host.session().Click(100, 557));
    ASSERT_TRUE(second.WaitForLine("the host banned this machine"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas\n", kStepLimit, 2));
    // Back on the TCP/IP page (its address field's cursor blinks) under the
    // ban notice.
    EXPECT_TRUE(second.session().ExpectGolden("ban_notice", {{326, 492, 456, 526}}));

    // The host leaves by its back button: the first machine goes back.
    ASSERT_TRUE(host.session().Click(702, 517));
    ASSERT_TRUE(first.WaitForLine("the host ended the session"));
    EXPECT_TRUE(first.session().Quit());
    EXPECT_TRUE(second.session().Quit());
    EXPECT_TRUE(host.session().Quit());
}

// The saved game a machine wrote with VT2_NET_SAVE_AFTER_DAYS.
std::string NetSave(Machine& m)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m.session().UserFolder()))
        if (entry.path().filename() == "netsave.gxg")
            return Bytes(entry.path());
    return "";
}

// A machine playing towards its save may go this long without reaching a
// new game day (the game's start included), and this long in all.
constexpr ProgressLimits kSaveLimits{Seconds(120), Seconds(600)};

// The game days the machines run before they save: VT2_LOOPBACK_DAYS, else
// enough for two month ends.
int DaysToRun()
{
    const char* days = std::getenv("VT2_LOOPBACK_DAYS");
    return days && std::atoi(days) > 0 ? std::atoi(days) : 70;
}

// The host's lag window alone, where its log line says it stands
// ("... the window stands at (x, y), w x h"): the rest of the display (the
// game's map and bars, which depend on the day the joiner stopped) is left
// out of the comparison.
::testing::AssertionResult ExpectLagWindow(Machine& host, const std::string& line)
{
    const std::string output = host.session().ProgramOutput();
    const size_t at = output.find(line);
    int x = 0, y = 0, w = 0, h = 0;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at + line.size(), "; the window stands at (%d, %d), %d x %d", &x, &y, &w,
                    &h) != 4)
        return ::testing::AssertionFailure() << "no window place in the line \"" << line << "\"";
    const int right = x + w, bottom = y + h;
    const int sw = PlayerSession::kScreenWidth, sh = PlayerSession::kScreenHeight;
    return host.session().ExpectGolden(
        "lag_window", {Rect{0, 0, sw, y}, Rect{0, bottom, sw, sh}, Rect{0, y, x, bottom}, Rect{right, y, sw, bottom}});
}

// The host and its joiners start the sample scenario, each joiner with the
// next country (every other country the computer's), run DaysToRun() game
// days at the top speed and save at one date. Each joiner saves once the
// host has; with VT2_LOOPBACK_DUMP set to a folder, every machine's save is
// copied there as <name>.gxg. A `stalled` joiner is held still on its tenth
// game day, as a busy machine's would be, until the host's lag window has
// been seen.
void RunAndSave(Machine& host, const std::vector<Machine*>& joiners, Machine* stalled = nullptr)
{
    const std::string days = std::to_string(DaysToRun());
    host.session().AddEnvironment("VT2_NET_SAVE_AFTER_DAYS=" + days);
    std::vector<std::filesystem::path> go;
    for (Machine* m : joiners) {
        m->session().AddEnvironment("VT2_NET_SAVE_AFTER_DAYS=" + days);
        go.push_back(m->session().OutputFolder() / "go");
        m->session().AddEnvironment("VT2_NET_SAVE_GO=" + go.back().string());
    }
    std::vector<Machine*> all{&host};
    all.insert(all.end(), joiners.begin(), joiners.end());
    ASSERT_TRUE(StartAll(all));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    for (Machine* m : joiners)
        ASSERT_TRUE(m->Join("127.0.0.1"));
    for (Machine* m : joiners)
        ASSERT_TRUE(m->WaitForLine("discovery.gxg is here"));
    for (size_t i = 0; i < joiners.size(); ++i) {
        ASSERT_TRUE(joiners[i]->ChooseShield(static_cast<int>(i) + 1));
        ASSERT_TRUE(host.WaitForLine(": given", kStepLimit, static_cast<int>(i) + 1));
        ASSERT_TRUE(joiners[i]->WaitForLine(" for slot " + std::to_string(i + 1)));
    }
    // Each machine logs every game day it reaches ("netgame: day"): the wait
    // for its save lasts while the days come, however slowly a busy machine
    // plays them, and fails once they stop (or after a generous whole).
    // With VT2_LOOPBACK_DUMP set, a machine that does not save leaves its
    // display there as <name>.png.
    auto saved = [&](Machine& m) {
        ::testing::AssertionResult r = m.WaitForLineWhileProgressing("netsave: ", "netgame: day ", kSaveLimits);
        if (const char* dump = std::getenv("VT2_LOOPBACK_DUMP"); dump && !r)
            for (Machine* other : all)
                WritePng(std::filesystem::path(dump) / (other->name() + ".png"), other->session().Screenshot(), nullptr);
        return r;
    };
    ASSERT_TRUE(host.session().Click(702, 565));
    if (stalled) {
        const std::string day = "netgame: day " + std::to_string(std::min(10, DaysToRun())) + " ";
        ASSERT_TRUE(stalled->WaitForLineWhileProgressing(day, "netgame: day ", kSaveLimits));
        stalled->session().Pause();
        // The host's player sees the players-lagging window over the stopped
        // game: the joiner's name under the red marks, the wait and
        // save-and-quit buttons, the drop button still disabled. Held while
        // the picture is compared; the program goes on whatever the result.
        const std::string waiting = "the game waits for lagging players: " + stalled->name();
        ::testing::AssertionResult shown = host.WaitForLine(waiting);
        if (shown)
            shown = ExpectLagWindow(host, waiting);
        stalled->session().Resume();
        ASSERT_TRUE(shown);
        // Once the joiner answers again, the lag is over: the window closes by
        // itself and the game goes on to the same save on both machines.
        ASSERT_TRUE(host.WaitForLine("no player lags any more"));
    }
    ASSERT_TRUE(saved(host));
    ASSERT_TRUE(host.WaitForLine(" written"));
    for (const std::filesystem::path& file : go)
        std::ofstream(file) << "go\n";
    for (Machine* m : joiners)
        ASSERT_TRUE(saved(*m));
    if (const char* dump = std::getenv("VT2_LOOPBACK_DUMP"))
        for (Machine* m : all)
            std::ofstream(std::filesystem::path(dump) / (m->name() + ".gxg"), std::ios::binary) << NetSave(*m);
}

// The line "netsave: day N at <date>, ..." a machine logged: its date.
std::string SavedAt(Machine& m)
{
    const std::string output = m.session().ProgramOutput();
    const size_t at = output.find("netsave: ");
    if (at == std::string::npos)
        return "";
    const size_t from = output.find(" at ", at);
    return output.substr(from, output.find(',', from) - from);
}

// Every joiner's save is the host's, apart from what differs per machine by
// design (replay::SplitSavedGame: the local player's sections, run-id
// counters, leaders' death days, the computer countries' personalities).
void ExpectSameSaves(Machine& host, const std::vector<Machine*>& joiners)
{
    // Nothing a joiner sent by itself was refused by the host as not its own.
    EXPECT_EQ(host.Count("not allowed to send it"), 0);
    const std::string hostSave = NetSave(host);
    ASSERT_GT(hostSave.size(), 1000u);
    const replay::State hostState = replay::SplitSavedGame(hostSave);
    for (Machine* m : joiners) {
        EXPECT_TRUE(m->WaitForLine(" written"));
        EXPECT_EQ(SavedAt(*m), SavedAt(host)) << m->name();
        EXPECT_EQ(replay::Compare(hostState, replay::SplitSavedGame(NetSave(*m))), "") << m->name();
    }
}

// A host and a client start the sample scenario (Spain and Portugal, every
// other country the computer's), run some game days at the top speed, the
// client's program stalled for a while on the way, and save at one date:
// the saved games are the same.
TEST(Loopback, AHostAndAClientSaveTheSameGameAfterSomeDays)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), joiner("jonas", ports);
    RunAndSave(host, {&joiner}, &joiner);
    if (HasFatalFailure())
        return;
    ExpectSameSaves(host, {&joiner});
    EXPECT_TRUE(joiner.session().Quit());
    // The host's log names the player who left.
    EXPECT_TRUE(host.WaitForLine("player jonas (slot 1, Portugal) left the running game"));
    EXPECT_TRUE(host.session().Quit());
}

// Four machines, the sample's four countries players: the three joiners'
// saves are the host's.
TEST(ManyMachines, FourSaveTheSameGameAfterSomeDays)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), a("jonas", ports), b("jule", ports), c("karl", ports);
    RunAndSave(host, {&a, &b, &c});
    if (HasFatalFailure())
        return;
    ExpectSameSaves(host, {&a, &b, &c});
    for (Machine* m : {&c, &b, &a, &host})
        EXPECT_TRUE(m->session().Quit()) << m->name();
}

// The local-network page: the host through 'm', the name and the local
// network button, then its host button; the joiner's page finds the game
// by the broadcast (127.0.0.1 here), chooses it in the list and joins.
TEST(Loopback, AJoinerFindsTheHostOnTheLocalNetworkPage)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), joiner("jonas", ports);
    ASSERT_TRUE(StartAll({&host, &joiner}));
    for (Machine* m : {&host, &joiner}) {
        ASSERT_TRUE(m->EnterName());
        ASSERT_TRUE(m->session().Click(400, 340 + 15));  // the local network button
        ASSERT_TRUE(m->session().MoveMouse(512, 300));
    }
    Picture still;
    ASSERT_TRUE(host.session().WaitUntilStill(&still, Seconds(1)));
    ASSERT_TRUE(host.session().Key("h"));
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    // The found game in the list: the list opened, its first entry chosen.
    ASSERT_TRUE(joiner.WaitForLine("found the game"));
    ASSERT_TRUE(joiner.session().Click(kLanListX + 141, kLanListY + 13));
    ASSERT_TRUE(joiner.session().MoveMouse(512, 300));
    EXPECT_TRUE(joiner.session().ExpectGolden("lan_page_game_found"));
    ASSERT_TRUE(joiner.session().Click(kLanListX + 20, kLanListY + 27 + 7));
    ASSERT_TRUE(joiner.session().Key("j"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg is here"));
    EXPECT_TRUE(joiner.session().Quit());
    EXPECT_TRUE(host.session().Quit());
}

// Four machines: three joiners take the three free countries (a taken one
// is crossed out on their pages) and all four leave for the game with one
// seed.
TEST(ManyMachines, FourTakeTheFreeCountriesAndStartWithOneSeed)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), a("jonas", ports), b("jule", ports), c("karl", ports);
    ASSERT_TRUE(StartAll({&host, &a, &b, &c}));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    for (Machine* m : {&a, &b, &c})
        ASSERT_TRUE(m->Join("127.0.0.1"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas, jule, karl"));
    for (Machine* m : {&a, &b, &c})
        ASSERT_TRUE(m->WaitForLine("discovery.gxg is here"));
    ASSERT_TRUE(a.ChooseShield(1));
    ASSERT_TRUE(host.WaitForLine(": given"));
    ASSERT_TRUE(b.ChooseShield(2));
    ASSERT_TRUE(host.WaitForLine(": given", kStepLimit, 2));
    ASSERT_TRUE(c.ChooseShield(3));
    ASSERT_TRUE(host.WaitForLine(": given", kStepLimit, 3));
    EXPECT_EQ(host.Count(": taken"), 0);
    ASSERT_TRUE(c.WaitForLine(" for slot 3"));

    ASSERT_TRUE(host.session().Click(702, 565));
    for (Machine* m : {&host, &a, &b, &c})
        ASSERT_TRUE(m->WaitForLine("discovery.gxg starts with seed"));
    EXPECT_FALSE(StartedSeed(host).empty());
    for (Machine* m : {&a, &b, &c})
        EXPECT_EQ(StartedSeed(*m), StartedSeed(host)) << m->name();
    for (Machine* m : {&c, &b, &a, &host})
        EXPECT_TRUE(m->session().Quit()) << m->name();
}

}  // namespace
}  // namespace player
