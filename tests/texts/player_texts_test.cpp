// The texts a player reads over a campaign: every line of the message log,
// every message box and event window, collected while the real program
// plays a campaign with a player country hands-off, then checked for the
// faults a formatted text can carry (a key shown in place of its text, an
// unfilled placeholder, an empty title, a date out of the game's years).
//
// VT2_TEXTS_YEARS=N sets the game years of each run (1 by default);
// VT2_TEXTS_DUMP=<folder> writes what each run collected there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "events/GameEvent.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "windows/EventMessage.h"
#include "windows/EventWindow.h"
#include "world/Cheats.h"

namespace {

struct Shown {
    std::string where;  // "log", "box <type>", "event", "event window"
    std::string date;
    std::string text;
};

std::vector<Shown>& Collected()
{
    static std::vector<Shown> shown;
    return shown;
}

std::string Today()
{
    if (!gpTimer)
        return "?";
    const CDate d = gpTimer->GetDate();
    return std::to_string(d.year) + "-" + std::to_string(d.month + 1) + "-" + std::to_string(d.day + 1);
}

void RecordBox(const CMessageBoxRequest& r)
{
    const std::string where = "box " + std::to_string(r.type);
    Collected().push_back({where, Today(), r.text ? r.text : ""});
    Collected().push_back({where + " banner", Today(), r.category ? r.category : ""});
    if (r.button1)
        Collected().push_back({where + " button", Today(), r.button1});
}

void RecordEventMessage(const char* title, const char* subText, const char* body, int province)
{
    Collected().push_back({"event message title", Today(), title ? title : ""});
    Collected().push_back({"event message sub", Today(), subText ? subText : ""});
    Collected().push_back({"event message body", Today(), body ? body : ""});
    CEventMessage::Open(title, subText, body, province);
}

void RecordEvent(CGXGameEvent* event)
{
    const std::string where = "event " + std::to_string(event->GetEventNumber());
    Collected().push_back({where + " title", Today(), event->GetEventName()});
    Collected().push_back({where + " description", Today(), event->GetDescription()});
    for (int a = 0; a < CGXGameEvent::kActions; ++a) {
        if (event->GetAction(a).GetSize() == 0)
            continue;
        Collected().push_back({where + " button", Today(), event->GetButtonName(a)});
        char effects[CEventWindow::kRolloverSize];
        Collected().push_back({where + " effects", Today(), EventActionText(*event, a, effects, sizeof effects)});
    }
    CEventWindow::Open(event);
}

// The newest log line collected; null before a game's first.
const CHistoryLog* gNewest = nullptr;

// The log's lines since the last call (the panel drops its oldest lines, so
// the new ones are those after the newest seen).
void CollectNewLogLines()
{
    const CHistoryLog*& newest = gNewest;
    if (!gpLogHistory)
        return;
    const std::vector<CHistoryLog*>& lines = gpLogHistory->Lines();
    size_t from = lines.size();
    while (from > 0 && lines[from - 1] != newest)
        --from;
    for (size_t i = from; i < lines.size(); ++i)
        Collected().push_back({"log", Today(), lines[i]->text});
    if (!lines.empty())
        newest = lines.back();
}

int Years()
{
    const char* text = std::getenv("VT2_TEXTS_YEARS");
    const int years = text ? std::atoi(text) : 0;
    return years > 0 ? years : 1;
}

uint32_t gClock = 1000;
uint32_t Clock() { return gClock; }

// The faults a shown text can carry; empty when it has none.
std::string FaultOf(const std::string& text, bool mayBeEmpty)
{
    static const std::regex placeholder(R"(%[-0-9.]*[sdiuxcfgtp]|\$[A-Z_]+\$|\{[0-9]\})");
    static const std::regex rawKey(R"((^|[ :;])[A-Z][A-Z0-9]*_[A-Z0-9_]+([ ;]|$))");
    static const std::regex doubled(R"(\b([A-Za-z]{2,}) \1\b)", std::regex::icase);
    static const std::regex article(R"(\b[Aa] [AEIOU][a-z])");
    // "NAtlantic", "SEIndian": a name made from an identifier.
    static const std::regex identifier(R"(\b[A-Z]{2,}[a-z]|\b[A-Z][a-z]+[A-Z][a-z]*Sea\b)");
    static const std::regex year(R"(\b(1[0-9]{3})\b)");
    if (text.empty())
        return mayBeEmpty ? "" : "empty";
    if (text.find("UNKNOWN STRING") != std::string::npos)
        return "missing text";
    if (std::regex_search(text, placeholder))
        return "unfilled placeholder";
    if (std::regex_search(text, rawKey))
        return "raw key";
    if (std::regex_search(text, doubled))
        return "doubled word";
    if (std::regex_search(text, article))
        return "'a' before a vowel";
    if (std::regex_search(text, identifier))
        return "an identifier for a name";
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at + 3))
        if (text.compare(at, 3, "...") != 0 && (at == 0 || text[at - 1] != '.'))
            return "a doubled full stop";
    if (text.find("  ") != std::string::npos && text.find("\n") == std::string::npos)
        return "double blank";
    for (std::sregex_iterator i(text.begin(), text.end(), year), end; i != end; ++i) {
        const int y = std::stoi((*i)[1]);
        if (y < 1419 || y > 1821)
            return "a year out of the game's";
    }
    return "";
}

struct Campaign {
    const char* scenario;
    const char* tag;
};

class PlayerTexts : public ::testing::TestWithParam<Campaign> {};

TEST_P(PlayerTexts, EveryTextAPlayerIsShownIsFilled)
{
    const Campaign run = GetParam();
    Collected().clear();
    gNewest = nullptr;
    harness::GameOptions options;
    options.scenario = run.scenario;
    options.tag = run.tag;
    harness::GameHarness game(options);
    ASSERT_TRUE(game.Start());
    SetMessageBoxOpener(&RecordBox);
    SetEventWindowOpener(&RecordEventMessage);
    CGXGameEvent::SetLocalWindowOpener(&RecordEvent);
    CGXCheats::_isHandsOff = 1;
    // Every message type told, each as a log line and as its box (the
    // boxes are collected, not opened, so that none holds the clock).
    std::vector<CMessageHandler::Row> choices(std::begin(CMessageHandler::_MessType),
                                              std::end(CMessageHandler::_MessType));
    for (CMessageHandler::Row& row : CMessageHandler::_MessType) {
        row.shown = 1;
        row.box = row.kind == CMessageHandler::kTab ? 0 : 1;
        row.pause = 0;
    }
    gpSettings->SetWord(CSettings::kWordGameSpeed, 7);
    ASSERT_TRUE(game.Frames(2));
    SetTimerClock(&Clock);
    const CDate start = gpTimer->GetDate();
    CDate end = start;
    end.AddYears(Years());
    int frames = 0;
    while (end > gpTimer->GetDate() && gpGame && gpGame->m_bStarted) {
        // A game day a frame, as the soak aid runs its clock.
        gClock += 6 * 15;
        ASSERT_TRUE(game.Frames(1)) << Today();
        CollectNewLogLines();
        ASSERT_LT(++frames, Years() * 800) << "the clock stands at " << Today();
    }
    // The pictures of units that died fade out over 180 animation ticks, and
    // the display list does not free those still fading when the game ends
    // (a leak of its own): the game's clock stands while they fade, one
    // finished picture freed at each animation tick.
    gpTimer->SetRunning(0);
    for (int i = 0; i < 400; ++i) {
        gClock += 15;
        ASSERT_TRUE(game.Frames(1));
    }
    CollectNewLogLines();
    std::printf("played %d frames from %d to %s (game %s)\n", frames, start.year, Today().c_str(),
                gpGame && gpGame->m_bStarted ? "running" : "ended");
    std::ostringstream faults;
    std::set<std::string> reported;
    for (const Shown& s : Collected()) {
        const bool mayBeEmpty = s.where.find("sub") != std::string::npos ||
                                s.where.find("effects") != std::string::npos ||
                                s.where.find("description") != std::string::npos;
        const std::string fault = FaultOf(s.text, mayBeEmpty);
        if (!fault.empty() && reported.insert(s.where + s.text).second)
            faults << s.date << " " << s.where << ": " << fault << ": \"" << s.text << "\"\n";
    }
    if (const char* dump = std::getenv("VT2_TEXTS_DUMP")) {
        std::ofstream out(std::string(dump) + "/" + run.tag + "-" +
                          std::filesystem::path(run.scenario).filename().string() + ".txt");
        for (const Shown& s : Collected())
            out << s.date << "\t" << s.where << "\t" << s.text << "\n";
    }
    EXPECT_EQ(faults.str(), "");
    CGXCheats::_isHandsOff = 0;
    std::copy(choices.begin(), choices.end(), CMessageHandler::_MessType);
}

// European, Asian, American and small countries of the three campaigns.
const Campaign kRuns[] = {
    {"Scenarios/campaign1419", "ENG"}, {"Scenarios/campaign1419", "CHI"}, {"Scenarios/campaign1419", "KNI"},
    {"Scenarios/campaign1492", "TUR"}, {"Scenarios/campaign1492", "AZT"}, {"Scenarios/campaign1492", "INC"},
    {"Scenarios/campaign1700", "FRA"}, {"Scenarios/campaign1700", "HUR"},
};

INSTANTIATE_TEST_SUITE_P(Campaigns, PlayerTexts, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<Campaign>& info) {
                             return std::string(std::filesystem::path(info.param.scenario).filename().string()) +
                                    "_" + info.param.tag;
                         });

}  // namespace
