#include "SavedGameState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

namespace replay {
namespace {

// The saved game's sections that belong to the local player alone.
bool LocalPlayersOwn(const std::string& key) { return key == "eyr" || key == "interface" || key == "mecenat"; }

// A leader or monarch written on one line ("historicalleader = { ...
// deathdate = { year = Y month = M day = D } }"): his death date keeps only
// its year. False where the line has no such date.
bool YearOfDeathOnly(std::string_view line, std::string& out)
{
    const std::string_view key = "deathdate = { ";
    const size_t at = line.find(key);
    if (at == std::string_view::npos)
        return false;
    const size_t close = line.find('}', at);
    if (close == std::string_view::npos)
        return false;
    const std::string_view inside = line.substr(at + key.size(), close - at - key.size());
    std::string_view year;
    if (const size_t y = inside.find("year = "); y != std::string_view::npos)
        year = inside.substr(y + 7, inside.find(' ', y + 7) - y - 7);
    out.assign(line.substr(0, at));
    out.append(key).append("year = ").append(year).append(" ").append(line.substr(close));
    return true;
}

enum class Kept { Dropped, AsItIs, Rewritten };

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
// Answers whether the line is left out, kept as it is, or kept as `rewritten`.
// (A saved game has some hundred thousand lines, compared every game month:
// the line is looked at in place, and only a rewritten one is copied.)
Kept KeepLine(std::string_view block, std::string_view topKey, std::string_view line, std::string& rewritten)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return Kept::AsItIs;
    const std::string_view body = line.substr(first);
    auto startsWith = [&](std::string_view prefix) { return body.substr(0, prefix.size()) == prefix; };
    if (topKey == "header" && block == "header" && (startsWith("id = { type = ") || startsWith("set_gamespeed = ")))
        return Kept::Dropped;
    const bool leader = block == "historicalleader" || block == "monarch";
    if (leader && startsWith("deathdate = {")) {
        const size_t year = body.find("year = ");
        const std::string_view y =
            year == std::string_view::npos ? std::string_view() : body.substr(year + 7, body.find(' ', year + 7) - year - 7);
        rewritten.assign(line.substr(0, first));
        rewritten.append("deathdate = { year = ").append(y).append(" }");
        return Kept::Rewritten;
    }
    Kept kept = Kept::AsItIs;
    // A unit's leader is written on the unit's line, his death date inside.
    if ((startsWith("historicalleader = {") || startsWith("monarch = {")) && YearOfDeathOnly(line, rewritten))
        kept = Kept::Rewritten;
    if (block == "monarch" && (startsWith("fire = ") || startsWith("shock = ") || startsWith("siege = ")))
        return Kept::Dropped;
    return kept;
}

bool WordChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }

// Splits the saved game into its top-level records: a line at brace depth 0
// starts one. A record is named by its key and, where it has one, the field
// that tells it from its kind's others (a country's tag, a province's id, a
// centre's location); else by its number among its kind.
}  // namespace

std::vector<StateRecord> SplitSavedGame(const std::string& text)
{
    std::vector<StateRecord> out;
    // The lines, the keys of the open blocks and the words are views of the
    // text, which outlives them.
    std::vector<std::string_view> blocks;  // the keys of the open blocks
    std::map<std::string, int, std::less<>> seen;
    bool keep = true;
    std::string topKey;
    std::string rewritten;
    size_t next = 0;
    while (next < text.size()) {
        const size_t newline = text.find('\n', next);
        std::string_view line(text.data() + next, (newline == std::string::npos ? text.size() : newline) - next);
        next = newline == std::string::npos ? text.size() : newline + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (blocks.empty()) {
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string_view::npos)
                continue;
            const size_t end = line.find_first_of(" \t=", first);
            topKey.assign(line.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
            keep = !LocalPlayersOwn(topKey);
            if (keep)
                out.push_back({topKey + " #" + std::to_string(++seen[topKey]), ""});
        }
        // What the line keeps is decided in the block it starts in.
        Kept kept = Kept::Dropped;
        if (keep)
            kept = KeepLine(blocks.empty() ? std::string_view() : blocks.back(), topKey, line, rewritten);
        // The blocks this line opens and closes; a block's key is the last
        // word before its "= {".
        bool quoted = false;
        std::string_view lastWord;
        size_t wordStart = 0, wordLength = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (ch == '"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (ch == '{') {
                blocks.push_back(lastWord);
                lastWord = {};
            } else if (ch == '}') {
                if (!blocks.empty())
                    blocks.pop_back();
            } else if (WordChar(ch)) {
                if (wordLength++ == 0)
                    wordStart = i;
                continue;
            }
            if (wordLength)
                lastWord = line.substr(wordStart, wordLength);
            wordLength = 0;
        }
        if (kept == Kept::Dropped)
            continue;
        StateRecord& r = out.back();
        if (kept == Kept::Rewritten)
            r.text.append(rewritten);
        else
            r.text.append(line);
        r.text.push_back('\n');
        // The identifying field: the first plain "tag", "id" or "location"
        // value inside the record (a province's "id" comes before the tag
        // of a construction on its line).
        if (r.name.find('#') != std::string::npos) {
            size_t best = std::string_view::npos, bestLength = 0;
            for (const std::string_view field : {"tag = ", "id = ", "location = "}) {
                const size_t length = field.size();
                for (size_t at = line.find(field); at != std::string_view::npos; at = line.find(field, at + 1)) {
                    const bool atWordStart = at == 0 || !WordChar(line[at - 1]);
                    if (atWordStart && line.compare(at + length, 1, "{") != 0) {
                        if (at < best) {
                            best = at;
                            bestLength = length;
                        }
                        break;
                    }
                }
            }
            if (best != std::string_view::npos) {
                std::string_view value = line.substr(best + bestLength);
                value = value.substr(0, value.find_first_of(" \t}"));
                r.name = topKey;
                r.name.append(" ").append(value);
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
