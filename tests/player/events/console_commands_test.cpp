// The console's commands in Spain's game of the sample scenario: what each
// typed line answers, the cheat words' switches, and the refusals of a
// network game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "world/Cheats.h"
#include "events/Console.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "multiplayer/session/DirectPlay.h"
#include "multiplayer/session/Network.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

// The console gives this same answer to a word it doesn't know and to a command it refuses in a
// network game, so tests of both kinds expect it.
const std::string kUnknown = "%007?unknown %006command %005error\n";
const std::string kNotNetwork = "%007Not A Network Game\n";

// Carries out the line; answers the output lines it added, oldest first.
std::vector<std::string> Typed(const std::string& line)
{
    // The global is read afresh on each call, so no console reference is held across a load that
    // replaces the game.
    CConsole& c = *gpConsole;
    for (char ch : line) {
        // The cast keeps a character above 127 from reaching the key field as a negative number
        // where char is signed.
        CGXInputEvent e(_CGXEVT_KEYUP_, ALLID);
        e.GetData()->key = static_cast<unsigned char>(ch);
        // The console is opened only once there is a character to type. With an empty line the
        // loop never runs, and ParseInput works on empty input whether or not the console is
        // visible.
        if (!c.IsVisible()) {
            CGXInputEvent toggle(_CGXEVT_TOGGLE_CONSOLE_, ALLID);
            c.Update(&toggle);
        }
        c.Update(&e);
    }
    c.ParseInput();
    std::vector<std::string> out;
    // Entry 0 is the newest, so inserting at the front turns the order round, and the first entry
    // of kind 0 ends the walk before earlier commands' output. After "nonsense", entry 0 is the
    // bare line feed and entry 1 the unknown-command text, which gives {kUnknown, "\n"}.
    for (int n = 0; const CConsole::Entry* e = c.GetEntry(n); ++n) {
        if (e->kind == 0)
            break;
        out.insert(out.begin(), e->text);
    }
    // The typed line is left in the input: empty it for the next one.
    while (c.GetInputLength() > 0) {
        // Key 8 is the backspace. Each one has to shorten the input, because a length of zero is
        // the loop's only way out.
        CGXInputEvent back(_CGXEVT_KEYUP_, ALLID);
        back.GetData()->key = 8;
        c.Update(&back);
    }
    return out;
}

using Lines = std::vector<std::string>;

// A network game of two players for as long as it lives.
class NetworkGame {
public:
    // The hooks are copied in the initializer list, before the body replaces three of them, so the
    // destructor can put the whole set back.
    NetworkGame() : saved(gGameHooks)
    {
        gGameHooks.NetworkExists = [] { return true; };
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionPlayerCount = [] { return 2; };
    }
    ~NetworkGame() { gGameHooks = saved; }

private:
    CGXGameHooks saved;
};

TEST(ConsoleCommands, AnswersRefusalsAndUsageLines)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_NE(gpConsole, nullptr);
    // The rows run in order in one game, so what an earlier row changes is still there for the
    // later ones. Whole line lists are compared, which also pins down which commands close with a
    // bare "\n": the language, group and chat rows have none, most others do.
    const struct {
        const char* line;
        Lines expected;
    } rows[] = {
        {"", {"\n"}},
        {"nonsense", {kUnknown, "\n"}},
        {"goto 12", {"\n"}},
        {"language 12", {"%007usage :  %077language num should be between 0 - 9\n"}},
        {"language", {"%007usage :  %077language num should be between 0 - 9\n"}},
        {"language 0", {"English"}},
        {"creategroup name 3", {kNotNetwork}},
        {"creategroup name", {"%007Usage: %077creategroup name 0-9\n"}},
        {"closegroup", {"%007Usage: %077closegroup 0-9\n"}},
        {"messall", {"%007Usage: %077messall message\n"}},
        {"messall hello there", {kNotNetwork}},
        {"listplayers", {kNotNetwork}},
        {"addplayer 1 fra", {kNotNetwork}},
        {"event", {"\n%007Usage :  %077event eid (cid)\n", "\n"}},
        {"event 424242", {"\n"}},
        {"info", {"\n%007Usage :  %077info cid\n", "\n"}},
        {"info zzz", {"%007Unknown country!\n", "\n"}},
        {"dump", {"\n%007Usage :  %077dump cid\n", "\n"}},
        {"dump spa", {"\n"}},
        {"load", {"%007Usage :  \n%077load filename\n", "\n"}},
        {"save", {"%007Usage :  \n%077save filename\n", "\n"}},
        {"discover 0", {"\n"}},
        {"discover 103", {"[CHEAT] Cheated to discover (103)!\n", "\n"}},
        {"LEGIONS", {"[CHEAT] No troop limits!\n", "\n"}},
    };
    // EXPECT rather than ASSERT, so that one wrong answer doesn't hide the rows after it; the
    // typed line is printed to tell them apart.
    for (const auto& row : rows)
        EXPECT_EQ(Typed(row.line), row.expected) << "line \"" << row.line << "\"";

    const Lines help = Typed("help");
    // This has to be an ASSERT, since front(), back() and index 2 below are invalid on a shorter
    // list.
    ASSERT_EQ(help.size(), 13u);
    EXPECT_EQ(help.front(), "%070     Help\n");
    EXPECT_EQ(help[2], "%070creategroup %077name (0-9)\n");
    EXPECT_EQ(help.back(), "%070READY.\n");

    CGXCountry* spain = game.Player();
    const Lines info = Typed("info SPA");
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0], std::string("%777Country: ") + spain->GetName() + "\n");
    // The treasury is a float and the console shows whole ducats, so the cast drops the fraction:
    // 199.9 would be expected as 199.
    EXPECT_EQ(info[1], "%777Treasury: " + std::to_string(static_cast<int>(spain->m_fTreasury)) + " ducats\n");
    EXPECT_EQ(info[3], "\n");
}

TEST(ConsoleCommands, EveryToggleTwiceReturnsToItsStartAndTheGiftsArrive)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    using K = CGXCheats;
    // Each row points at the static switch itself, so the loop can compare the text answered with
    // the value really stored.
    const struct {
        const char* word;
        int32_t* flag;
        const char* on;
        const char* off;
    } toggles[] = {
        {"sovereign", &K::_isTotalControl, "[CHEAT ON] You have now total control!\n",
         "[CHEAT OFF] You have lost total control!\n"},
        {"handsoff", &K::_isHandsOff, "[CHEAT ON] Hand Offs!\n", "[CHEAT OFF] Hands Off!\n"},
        {"clearsky", &K::_isNoFogOfWar, "[CHEAT ON] The fog of war is now gone!\n",
         "[CHEAT OFF] A misty fog of war suddenly appears!\n"},
        {"lullaby", &K::_isNoNatives, "[CHEAT ON] The natives went to sleep!\n",
         "[CHEAT OFF] Somebody woke up the natives!\n"},
        {"calmland", &K::_isNoRevolts, "[CHEAT ON] All rebels have been defeated!\n",
         "[CHEAT OFF] Rebels are hiding in the closet again!\n"},
        {"dove", &K::_isNoWar, "[CHEAT ON] The AI is a chicken and won't declare war!\n",
         "[CHEAT OFF] The AI gets courageous and may declare war again!\n"},
        {"FreeHand", &K::_isFreePolicy, "[CHEAT ON] You can now do any reform you like!\n",
         "[CHEAT OFF] You can no longer change your country freely!\n"},
    };
    for (const auto& t : toggles) {
        // The starting value is read instead of assumed, as the switches are static and not tied
        // to one game. From 0 the first word must answer the "on" text and store 1, the second the
        // "off" text and store 0; from 1 the two texts come the other way round.
        const int32_t start = *t.flag;
        EXPECT_EQ(Typed(t.word), (Lines{start ? t.off : t.on, "\n"})) << t.word;
        EXPECT_EQ(*t.flag, start ? 0 : 1) << t.word;
        EXPECT_EQ(Typed(t.word), (Lines{start ? t.on : t.off, "\n"})) << t.word;
        EXPECT_EQ(*t.flag, start) << t.word;
    }
    // Typed twice because a toggle starting from 0 would be back at 0 after the second word.
    Typed("legions");
    Typed("legions");
    EXPECT_EQ(K::_isNoLimits, 1) << "the troop-limit word only sets";

    CGXCountry* spain = game.Player();
    const bool god = spain->m_bGodMode != 0;
    // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
    // expected prefix depends on whether god mode was already on.
    ASSERT_TRUE(Typed("olympus").front().rfind(god ? "[CHEAT OFF]" : "[CHEAT ON] Playing like a god", 0) == 0);
    // Unlike the static switches above, the country's own flag is looked at only after two frames
    // have run.
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(spain->m_bGodMode != 0, !god);
    Typed("olympus");
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(spain->m_bGodMode != 0, god);

    const float treasury = spain->m_fTreasury;
    EXPECT_EQ(Typed("goldrain"), (Lines{"[CHEAT] Yeah, gimme those $50000!\n", "\n"}));
    // The gift is checked without running a frame, so no income or expense of the game's days can
    // mix with it; the tolerance of 1 covers float rounding.
    EXPECT_NEAR(spain->m_fTreasury, treasury + 50000.0f, 1.0f);
    Typed("steady");
    EXPECT_EQ(spain->GetStability(), 3);
}

TEST(ConsoleCommands, ANetworkGameRefusesTheSinglePlayerCommandsAndLoad)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    const float treasury = game.Player()->m_fTreasury;
    {
        // The inner scope ends the network game before the checks below it.
        NetworkGame network;
        // Both spellings of the gift word are tried, so that capitals can't slip past the refusal.
        // The arguments given here are ones that would otherwise be acted on.
        for (const char* line : {"goldrain", "GOLDRAIN", "handsoff", "event 6001", "info spa", "load mygame"})
            EXPECT_EQ(Typed(line), (Lines{kUnknown, "\n"})) << line;
        EXPECT_EQ(Typed("save"), (Lines{"%007Usage :  \n%077save filename\n", "\n"}));
        EXPECT_EQ(Typed("help").size(), 13u);
    }
    // The answer alone doesn't prove a refusal: these three values show that the switch, the
    // treasury and the load request were left untouched. The treasury can be compared exactly
    // because no frame has run since it was read.
    EXPECT_EQ(CGXCheats::_isHandsOff, 0);
    EXPECT_EQ(game.Player()->m_fTreasury, treasury);
    EXPECT_EQ(gpGame->m_bLoadRequested, 0);
}

// A session open on this machine (slot 3, not connected) for as long as it
// lives; the chat texts the game processes meanwhile.
class OpenSession {
public:
    // Both the hooks and the session pointer are saved before the body overwrites them.
    // NetworkExists is not replaced here, unlike in NetworkGame.
    OpenSession() : saved(gGameHooks), savedSession(CNetwork::pDP)
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        CNetwork::pDP = new CDirectPlay();
        CNetwork::pDP->m_nLocalSlot = 3;
        // The list is static and outlives each session, so texts of an earlier one must be
        // dropped.
        Chats().clear();
        previous = SessionHooks::GetProcessHook();
        // The earlier hook is kept twice: in the member for the destructor, and in a static for
        // Note, which has no object to read it from. It must be set before Note is installed, or
        // an event could arrive with nothing to pass it on to.
        Previous() = previous;
        SessionHooks::SetProcessHook(&Note);
    }
    ~OpenSession()
    {
        // Note is taken out first, then the session is deleted while pDP still points to it, and
        // only then are the old pointer and hooks restored.
        SessionHooks::SetProcessHook(previous);
        delete CNetwork::pDP;
        CNetwork::pDP = savedSession;
        gGameHooks = saved;
    }
    static std::vector<std::string>& Chats()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    static SessionHooks::ProcessHook& Previous()
    {
        static SessionHooks::ProcessHook hook = nullptr;
        return hook;
    }
    static int Note(CGXEvent* e)
    {
        // The cast gives null for any other kind of event, so only chats are recorded. Every event
        // is still passed on, and the earlier hook's result returned, so the game handles it as
        // usual.
        if (auto* chat = dynamic_cast<CGXChatEvent*>(e))
            Chats().push_back(chat->GetText());
        return Previous() ? Previous()(e) : 0;
    }
    CGXGameHooks saved;
    CDirectPlay* savedSession;
    SessionHooks::ProcessHook previous = nullptr;
};

TEST(ConsoleCommands, InASessionMessallSendsItsFirstWordAndGroupsStopAtNine)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    OpenSession session;
    EXPECT_EQ(Typed("messall hello there"), (Lines{"%070 Message sent to all players"}));
    // The chat is noted when the game processes its event, so frames must run before the list is
    // read.
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(OpenSession::Chats(), (std::vector<std::string>{"hello"}));
    const Lines usage{"%007Usage: %077creategroup name 0-9\n"};
    // 12 and -1 lie on either side of the range 0 to 9, and both get the usage line instead of
    // being cut to fit.
    EXPECT_EQ(Typed("creategroup friends 12"), usage);
    EXPECT_EQ(Typed("creategroup friends -1"), usage);
    EXPECT_EQ(Typed("creategroup friends 3"), (Lines{"%770Group Created\n"}));
}

TEST(ConsoleCommands, AiWritesAComputerCountrysHeadingToItsFileInCrLf)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    // Portugal comes into the world by the game's own event of a new country
    // and is played by the computer.
    CGXPlayer* spain = game.Player();
    const int slot = CCountryDB::TagToID("POR");
    CGXCreateCountryEvent birth(_CGXEVT_CREATE_COUNTRY_, spain->GetID(), 1u);
    birth.GetData()->country = slot;
    birth.GetData()->from = spain->GetCountryID();
    birth.GetData()->count = 1;
    birth.GetData()->provinces[0] = 143;
    // The handler is called directly, not through the event queue, so the country can be fetched
    // on the next line without running a frame.
    spain->handleCreateCountryEvent(&birth);
    CGXCountry* portugal = CGXCountry::AtSlot(slot);
    ASSERT_NE(portugal, nullptr);
    ASSERT_TRUE(portugal->IsAI());
    const std::filesystem::path file = game.UserFolder() / "ai_info.txt";
    // The command appends, so a file left from an earlier run would spoil both the check that none
    // exists and the comparison of halves.
    std::filesystem::remove(file);
    EXPECT_EQ(Typed("ai spa"), (Lines{"\n"})) << "the human's country has no plans";
    EXPECT_FALSE(std::filesystem::exists(file));
    // Upper and lower case must name the same country. No frame runs between the two calls, so the
    // plans can't change and the blocks must be equal.
    Typed("ai POR");
    Typed("ai por");
    // Binary mode keeps the CR LF pairs as they are on disk; text mode on Windows would turn them
    // into bare line feeds.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string heading = std::string("\r\n\r\n\r\n") + portugal->GetName() + "\r\n-------------------\r\n";
    // Each call appends the same block: the heading, then the plans of the
    // country's generals (its new land has a general with a standing
    // defence), every line ended by CR LF.
    ASSERT_EQ(text.size() % 2, 0u) << text;
    const std::string one = text.substr(0, text.size() / 2);
    EXPECT_EQ(text.substr(text.size() / 2), one);
    EXPECT_EQ(one.rfind(heading, 0), 0u) << one;
    EXPECT_NE(one.find("(_CAI_PLAN_DEFEND_)"), std::string::npos) << one;
    // The test i > 0 comes first, so a line feed at the very start fails the check and doesn't
    // read before the string.
    for (std::size_t i = one.find('\n'); i != std::string::npos; i = one.find('\n', i + 1))
        EXPECT_TRUE(i > 0 && one[i - 1] == '\r') << "a bare LF at " << i;
    // On the host, `info` adds the computer player's lines: the king's
    // money, its money owners and requests, its generals and their plans.
    const Lines info = Typed("info POR");
    // Eight lines or more keep the fixed indexes and size() - 2 below in range.
    ASSERT_GE(info.size(), 8u);
    EXPECT_EQ(info[3].rfind("%777AI King: ", 0), 0u) << info[3];
    EXPECT_EQ(info[4].rfind("%777AI Money Owners: ", 0), 0u) << info[4];
    const auto requests = std::find_if(info.begin(), info.end(),
                                       [](const std::string& l) { return l.rfind("%777AI Money Requests: ", 0) == 0; });
    ASSERT_NE(requests, info.end());
    const std::string& generals = info[info.size() - 2];
    int count = 0, plans = -1;
    // "%%666" matches the literal text "%666" in front of the number, so from "%6661 generals with
    // 2 plans" the first %d reads 1 and the second 2. The result 2 means both numbers were found.
    ASSERT_EQ(std::sscanf(generals.c_str(), "%%666%d generals with %d plans", &count, &plans), 2) << generals;
    EXPECT_GE(count, 1) << "Portugal's land has its general";
    EXPECT_GE(plans, 1) << "its standing defence";
    EXPECT_EQ(info.back(), "\n");
}

TEST(ConsoleCommands, SaveWritesTheNamedScenarioFile)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(Typed("save consoletest"), (Lines{"\n"}));
    EXPECT_TRUE(std::filesystem::exists(game.UserFolder() / "Scenarios" / "consoletest.gxg"));
    EXPECT_EQ(Typed("load consoletest"), (Lines{"\n"}));
    // The command only records the request; the load itself is left to the frames that follow.
    EXPECT_EQ(gpGame->m_bLoadRequested, 1);
    ASSERT_TRUE(game.Frames(3));
    ASSERT_NE(gpConsole, nullptr) << "the loaded game has its console";
}

// A name that is no game once ended the program (the load is fatal once
// the running game is torn down): it is told, and the game goes on as it
// was, its own file name kept for the next save.
TEST(ConsoleCommands, LoadingAGameThatIsNotThereSaysSoAndTheGameGoesOn)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    // A copy of the name is taken, so the later comparison is with the text as it was before the
    // failed load.
    const std::string before = gpGame->GetFileName();
    // The name typed is completed with the folder and the extension, and the message shows that
    // full path.
    EXPECT_EQ(Typed("load nosuchgame"), (Lines{"%007No game Scenarios/nosuchgame.gxg to load\n", "\n"}));
    EXPECT_EQ(gpGame->m_bLoadRequested, 0);
    EXPECT_EQ(gpGame->GetFileName(), before);
    ASSERT_TRUE(game.Frames(3));
    EXPECT_NE(gpConsole, nullptr);
}

}  // namespace
