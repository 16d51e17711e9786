#include "SavedGameState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

namespace replay {
namespace {

// The saved game's sections that belong to the local player alone.
bool LocalPlayersOwn(const std::string& key) { return key == "eyr" || key == "interface" || key == "mecenat"; }

// A leader or monarch written on one line ("historicalleader = { ...
// deathdate = { year = Y month = M day = D } }"): his death date keeps only
// its year.
std::string YearOfDeathOnly(const std::string& line)
{
    const std::string key = "deathdate = { ";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return line;
    const size_t close = line.find('}', at);
    if (close == std::string::npos)
        return line;
    const std::string inside = line.substr(at + key.size(), close - at - key.size());
    std::string year;
    if (const size_t y = inside.find("year = "); y != std::string::npos)
        year = inside.substr(y + 7, inside.find(' ', y + 7) - y - 7);
    return line.substr(0, at) + key + "year = " + year + " " + line.substr(close);
}

// What a saved-game line holds that differs between the machines by design,
// given the block it stands in:
// - the header's id counters: each machine numbers its own run-time objects
//   (a unit's generated leader takes a number on every machine that builds
//   the unit), so the counters are this machine's;
// - the header's game speed: the speed of this machine's clock, which only
//   the host's clock follows in a network game and no rule reads;
// - a leader's or a reigning monarch's death day and month: the host draws an
//   unset day after it has announced the leader or monarch, and clients never
//   act on it (the host sends the death); the year is kept;
// - a generated monarch's fire, shock and siege: the announcement carries the
//   values its kind answers, the host's record keeps the fields it was built
//   with; both machines answer the same values.
// Answers false to leave the line out; may rewrite it.
bool KeepLine(const std::string& block, const std::string& topKey, std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return true;
    const std::string body = line.substr(first);
    auto startsWith = [&](const char* prefix) { return body.rfind(prefix, 0) == 0; };
    if (topKey == "header" && block == "header" && (startsWith("id = { type = ") || startsWith("set_gamespeed = ")))
        return false;
    const bool leader = block == "historicalleader" || block == "monarch";
    if (leader && startsWith("deathdate = {")) {
        const size_t year = body.find("year = ");
        const std::string y = year == std::string::npos ? "" : body.substr(year + 7, body.find(' ', year + 7) - year - 7);
        line = line.substr(0, first) + "deathdate = { year = " + y + " }";
        return true;
    }
    // A unit's leader is written on the unit's line, his death date inside.
    if (startsWith("historicalleader = {") || startsWith("monarch = {"))
        line = YearOfDeathOnly(line);
    if (block == "monarch" && (startsWith("fire = ") || startsWith("shock = ") || startsWith("siege = ")))
        return false;
    return true;
}

// Splits the saved game into its top-level records: a line at brace depth 0
// starts one. A record is named by its key and, where it has one, the field
// that tells it from its kind's others (a country's tag, a province's id, a
// centre's location); else by its number among its kind.
}  // namespace

std::vector<StateRecord> SplitSavedGame(const std::string& text)
{
    std::vector<StateRecord> out;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> blocks;  // the keys of the open blocks
    std::map<std::string, int> seen;
    bool keep = true;
    std::string topKey;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (blocks.empty()) {
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos)
                continue;
            const size_t end = line.find_first_of(" \t=", first);
            topKey = line.substr(first, end == std::string::npos ? std::string::npos : end - first);
            keep = !LocalPlayersOwn(topKey);
            if (keep)
                out.push_back({topKey + " #" + std::to_string(++seen[topKey]), ""});
        }
        const std::string block = blocks.empty() ? std::string() : blocks.back();
        // The blocks this line opens and closes; a block's key is the last
        // word before its "= {".
        bool quoted = false;
        std::string word, lastWord;
        for (char ch : line) {
            if (ch == '"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (ch == '{') {
                blocks.push_back(lastWord);
                lastWord.clear();
            } else if (ch == '}') {
                if (!blocks.empty())
                    blocks.pop_back();
            } else if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
                word += ch;
                continue;
            }
            if (!word.empty())
                lastWord = word;
            word.clear();
        }
        if (!keep)
            continue;
        std::string kept = line;
        if (!KeepLine(block, topKey, kept))
            continue;
        StateRecord& r = out.back();
        r.text += kept + "\n";
        // The identifying field: the first plain "tag", "id" or "location"
        // value inside the record (a province's "id" comes before the tag
        // of a construction on its line).
        if (r.name.find('#') != std::string::npos) {
            size_t best = std::string::npos, bestLength = 0;
            for (const char* field : {"tag = ", "id = ", "location = "}) {
                const size_t length = std::strlen(field);
                for (size_t at = line.find(field); at != std::string::npos; at = line.find(field, at + 1)) {
                    const bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(line[at - 1])) ||
                                                        line[at - 1] == '_');
                    if (wordStart && line.compare(at + length, 1, "{") != 0) {
                        if (at < best) {
                            best = at;
                            bestLength = length;
                        }
                        break;
                    }
                }
            }
            if (best != std::string::npos) {
                std::string value = line.substr(best + bestLength);
                value = value.substr(0, value.find_first_of(" \t}"));
                r.name = topKey + " " + value;
            }
        }
    }
    return out;
}

namespace {

// A country's computer personality is the host's alone: only the host reads
// the personality files a country names, so its "ai" block is left out of
// the comparison of the two machines.
std::string WithoutPersonality(const std::string& name, const std::string& text)
{
    if (name.rfind("country", 0) != 0)
        return text;
    // The line that opens the block: "ai = {" after the line's indent.
    size_t at = 0;
    for (;;) {
        at = text.find("ai = {", at);
        if (at == std::string::npos)
            return text;
        const size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        if (text.find_first_not_of(' ', lineStart) == at)
            break;
        ++at;
    }
    const size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    int depth = 0;
    size_t i = at;
    for (; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            break;
    }
    const size_t lineEnd = text.find('\n', i);
    return text.substr(0, lineStart) + (lineEnd == std::string::npos ? "" : text.substr(lineEnd + 1));
}

}  // namespace

std::string Compare(const State& hostState, const State& clientState)
{
    State host = hostState, client = clientState;
    for (StateRecord& r : host)
        r.text = WithoutPersonality(r.name, r.text);
    for (StateRecord& r : client)
        r.text = WithoutPersonality(r.name, r.text);
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            out.push_back(line);
        return out;
    };
    const size_t n = std::min(host.size(), client.size());
    for (size_t i = 0; i < n; ++i) {
        const StateRecord& h = host[i];
        const StateRecord& c = client[i];
        if (h.name != c.name)
            return "record " + std::to_string(i + 1) + ": the host has \"" + h.name + "\", the client \"" + c.name +
                   "\"";
        if (h.text == c.text)
            continue;
        const std::vector<std::string> hl = lines(h.text), cl = lines(c.text);
        size_t k = 0;
        while (k < hl.size() && k < cl.size() && hl[k] == cl[k])
            ++k;
        return "record \"" + h.name + "\", line " + std::to_string(k + 1) + ": host \"" +
               (k < hl.size() ? hl[k] : "<end>") + "\", client \"" + (k < cl.size() ? cl[k] : "<end>") + "\"";
    }
    if (host.size() != client.size()) {
        const bool hostLonger = host.size() > client.size();
        const StateRecord& extra = hostLonger ? host[n] : client[n];
        return std::string("only the ") + (hostLonger ? "host" : "client") + " has record \"" + extra.name + "\"";
    }
    return {};
}


}  // namespace replay
