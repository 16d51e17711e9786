// What a player reads of the events of every scenario and tutorial chapter
// the data folder ships: each event's title, description and the labels of
// its choices exist and resolve to text (no empty text, no key shown as it
// stands, no placeholder left), and a place a text names is, in that
// scenario, a province the event works on or that province's city.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "foundation/NewText.h"

namespace eventserver {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern, int group = 1)
{
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[group].str());
    return out;
}

// Every event block of an event file and of the files it includes: the
// event's number -> the provinces its lines name.
void ReadBlocks(const std::string& file, std::map<int, std::set<int>>& provinces)
{
    const std::string text = ReadAll(fs::path(VT2_DATA_DIR) / file);
    ASSERT_FALSE(text.empty()) << file;
    static const std::regex kInclude(R"re(^include = "([^"]+)")re", std::regex::multiline);
    static const std::regex kId(R"re(\bid = (\d+))re");
    static const std::regex kProvince(R"re(\b(?:province|which|cot|discovered|capital) = (\d+))re");
    size_t at = 0;
    while ((at = text.find("event = {", at)) != std::string::npos) {
        int depth = 0;
        size_t end = at;
        for (; end < text.size(); ++end) {
            if (text[end] == '{')
                ++depth;
            else if (text[end] == '}' && --depth == 0)
                break;
        }
        const std::string block = text.substr(at, end - at);
        const std::vector<std::string> ids = Matches(block, kId);
        ASSERT_FALSE(ids.empty()) << file << ": an event without a number";
        std::set<int>& named = provinces[std::stoi(ids.front())];
        for (const std::string& n : Matches(block, kProvince))
            named.insert(std::stoi(n));
        at = end;
    }
    for (const std::string& inner : Matches(text, kInclude))
        ReadBlocks(inner, provinces);
}

struct Scenario {
    std::string file;
    std::vector<std::string> eventFiles;
    std::map<int, std::set<std::string>> cities;  // province -> the names of its cities
};

std::vector<Scenario> ShippedScenarios()
{
    std::vector<Scenario> out;
    // A statement of its own: the game's saver writes it after others on a line.
    static const std::regex kEventLine(R"re((?:^|\s)event = "([^"]+)")re", std::regex::multiline);
    static const std::regex kCity(R"re(city = \{ name = "([^"]+)"[^\n]*? location = (\d+))re");
    for (const char* folder : {"Scenarios", "Scenarios/Save Games", "Tutorial"}) {
        const fs::path dir = fs::path(VT2_DATA_DIR) / folder;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".gxg")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            const std::string text = ReadAll(path);
            Scenario s{std::string(folder) + "/" + path.filename().string(), Matches(text, kEventLine), {}};
            for (auto it = std::sregex_iterator(text.begin(), text.end(), kCity); it != std::sregex_iterator(); ++it)
                s.cities[std::stoi((*it)[2].str())].insert((*it)[1].str());
            out.push_back(std::move(s));
        }
    }
    return out;
}

// The province table's names by province.
std::map<int, std::string> ProvinceNames()
{
    std::map<int, std::string> out;
    std::istringstream in(ReadAll(fs::path(VT2_DATA_DIR) / "DB/province.csv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const size_t a = line.find(';');
        const size_t b = line.find(';', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        out[std::stoi(line.substr(0, a))] = line.substr(a + 1, b - a - 1);
    }
    return out;
}

bool NamesWord(const std::string& text, const std::string& word)
{
    auto isLetter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !isLetter(text[at - 1]);
        const size_t after = at + word.size();
        if (startsWord && (after >= text.size() || !isLetter(text[after])))
            return true;
    }
    return false;
}

// What is wrong with a text as the player reads it, or "".
std::string Fault(const std::string& text)
{
    static const std::regex kKeyShaped(R"re(^[A-Z0-9_]+$)re");
    if (text.empty())
        return "is empty";
    if (text == kUnknownString)
        return "is the missing-text marker";
    if (std::regex_match(text, kKeyShaped))
        return "is a key shown as it stands";
    // The description's date placeholder is filled as the event fires.
    std::string rest = text;
    for (size_t at; (at = rest.find("%t")) != std::string::npos;)
        rest.erase(at, 2);
    if (rest.find('%') != std::string::npos)
        return "keeps a placeholder nothing fills";
    return "";
}

using EventTexts = ServerFixture;

TEST_F(EventTexts, EveryShippedEventReadsWholeAndNamesItsOwnPlaces)
{
    const std::vector<Scenario> scenarios = ShippedScenarios();
    ASSERT_GE(scenarios.size(), 10u);
    const std::map<int, std::string> provinceNames = ProvinceNames();
    // Every place name a text could name: the province table's and every
    // shipped scenario's cities.
    std::set<std::string> places;
    for (const auto& [id, name] : provinceNames)
        if (id > 0 && !name.empty())
            places.insert(name);
    for (const Scenario& s : scenarios)
        for (const auto& [province, names] : s.cities)
            places.insert(names.begin(), names.end());

    int events = 0;
    for (const Scenario& s : scenarios) {
        ASSERT_FALSE(s.eventFiles.empty()) << s.file << " names no event file";
        std::map<int, std::set<int>> provincesOf;
        for (const std::string& file : s.eventFiles)
            ReadBlocks(file, provincesOf);
        // The files are read by a fresh server, as a game starting from the
        // scenario reads them.
        gpEventServer = nullptr;
        delete server;
        gEventScheduler.Erase();
        server = new CGXGameEventServer;
        gpEventServer = server;
        for (const std::string& file : s.eventFiles)
            server->ReadDatabase(file.c_str());
        ASSERT_FALSE(server->events.IsEmpty()) << s.file;
        for (auto it = server->events.Begin(); !it.IsEnd(); it = it.Next()) {
            CGXGameEvent* event = *it;
            // The computer's own events are never shown.
            if (event->IsAIOnly())
                continue;
            const int id = event->GetEventNumber();
            const std::string key = std::to_string(id);
            std::vector<std::pair<std::string, std::string>> texts;
            const std::string name = event->GetEventName();
            texts.emplace_back("title", name.empty() ? TextStrings.GetString(("EVENTNAME" + key).c_str()) : name);
            const std::string description = event->GetDescription();
            texts.emplace_back("description",
                               description.empty() ? TextStrings.GetString(("EVENTDESC" + key).c_str()) : description);
            int choices = 0;
            for (int a = 0; a < CGXGameEvent::kActions; ++a)
                if (event->GetAction(a).GetSize() > 0) {
                    ++choices;
                    texts.emplace_back(std::string("choice ") + char('A' + a), event->GetButtonName(a));
                }
            EXPECT_GT(choices, 0) << s.file << ": event " << id << " offers no choice";

            const std::set<int>& worksOn = provincesOf[id];
            for (const auto& [what, text] : texts) {
                const std::string fault = Fault(text);
                EXPECT_EQ(fault, "") << s.file << ": event " << id << "'s " << what << " \"" << text << "\"";
                for (const std::string& place : places) {
                    if (!NamesWord(text, place))
                        continue;
                    bool own = false;
                    for (int p : worksOn) {
                        const auto pn = provinceNames.find(p);
                        const auto cn = s.cities.find(p);
                        own = own || (pn != provinceNames.end() && pn->second == place) ||
                              (cn != s.cities.end() && cn->second.count(place) > 0);
                    }
                    EXPECT_TRUE(own) << s.file << ": event " << id << "'s " << what << " \"" << text
                                     << "\" names " << place << ", no place the event works on there";
                }
            }
            ++events;
        }
    }
    EXPECT_GT(events, 0);
}

}  // namespace
}  // namespace eventserver
