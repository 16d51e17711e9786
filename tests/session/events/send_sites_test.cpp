// Every place in the game's sources that makes an event of a known type
// makes it in the class its receivers rebuild it as. The catalogue gives a
// type's class and the wire table its frame; both follow the records of
// session/EventData.h (events_test and net_frame_test check that). What they
// cannot see is a sender that builds, say, a bare generic event for a type
// whose receivers read a pause record: every such frame is dropped on
// arrival. So this walks the sources, as text, and checks each construction
// whose type is written out (a type name, a number, a constant of the file,
// or a choice of two of those).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "session/EventCatalogue.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier that starts at `at` (empty when none does).
std::string WordAt(const std::string& s, size_t at)
{
    size_t end = at;
    while (end < s.size() && IsWordChar(s[end]))
        ++end;
    return s.substr(at, end - at);
}

size_t SkipBlanks(const std::string& s, size_t at)
{
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    return at;
}

// Every "NAME = VALUE" followed by ';' or ',' in a text (enumerators and
// constants), VALUE being a word or a number.
std::vector<std::pair<std::string, std::string>> Assignments(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (size_t eq = text.find('='); eq != std::string::npos; eq = text.find('=', eq + 1)) {
        if (eq == 0 || eq + 1 >= text.size() || text[eq + 1] == '=' || std::strchr("=!<>+-*/&|^%", text[eq - 1]))
            continue;
        size_t nameEnd = eq;
        while (nameEnd > 0 && (text[nameEnd - 1] == ' ' || text[nameEnd - 1] == '\t'))
            --nameEnd;
        size_t nameStart = nameEnd;
        while (nameStart > 0 && IsWordChar(text[nameStart - 1]))
            --nameStart;
        const size_t valueStart = SkipBlanks(text, eq + 1);
        const std::string value = WordAt(text, valueStart);
        const size_t after = SkipBlanks(text, valueStart + value.size());
        if (nameStart == nameEnd || value.empty() || after >= text.size() || (text[after] != ';' && text[after] != ','))
            continue;
        found.emplace_back(text.substr(nameStart, nameEnd - nameStart), value);
    }
    return found;
}

// "_CGXEVT_PAUSE_" -> 218, from the enumeration of the types.
std::map<std::string, int> TypeNumbers()
{
    std::map<std::string, int> numbers;
    const std::string text = Read(fs::path(VT2_SOURCE_TREE) / "session" / "EventTypes.h");
    for (const auto& [name, value] : Assignments(text))
        if (name.rfind("_CGXEVT_", 0) == 0 && std::isdigit(static_cast<unsigned char>(value[0])))
            numbers[name] = std::stoi(value);
    return numbers;
}

std::string Trim(std::string s)
{
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The first argument of a call, up to its first comma or closing bracket at
// the top level; empty when the line ends first.
std::string FirstArgument(const std::string& line, size_t open)
{
    int depth = 0;
    for (size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '(')
            ++depth;
        else if (c == ')' && depth-- == 0)
            return line.substr(open + 1, i - open - 1);
        else if (c == ',' && depth == 0)
            return line.substr(open + 1, i - open - 1);
    }
    return "";
}

struct Site {
    std::string where;
    std::string className;
    int type;
};

class SendSites {
public:
    SendSites() : types_(TypeNumbers())
    {
        for (const auto& entry : fs::recursive_directory_iterator(VT2_SOURCE_TREE)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                Scan(entry.path());
        }
    }

    const std::vector<Site>& sites() const { return sites_; }
    int unresolved() const { return unresolved_; }
    const std::map<std::string, int>& types() const { return types_; }

private:
    // A type written out: a name, a number or a constant of the file.
    bool Resolve(const std::string& token, const std::map<std::string, int>& constants, int* type) const
    {
        const std::string t = Trim(token);
        if (t.empty())
            return false;
        if (auto it = types_.find(t); it != types_.end())
            return *type = it->second, true;
        if (auto it = constants.find(t); it != constants.end())
            return *type = it->second, true;
        if (t.find_first_not_of("0123456789") == std::string::npos)
            return *type = std::stoi(t), true;
        return false;
    }

    void Scan(const fs::path& file)
    {
        const std::string text = Read(file);
        // Constants of the file that name a type: "kNewYearEvent = 81".
        std::map<std::string, int> constants;
        for (const auto& [name, value] : Assignments(text)) {
            int type = 0;
            if (Resolve(value, {}, &type))
                constants[name] = type;
        }
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            const std::string code = line.substr(0, line.find("//"));
            if (code.find("Event") == std::string::npos)
                continue;
            // "new CGXPauseEvent(", "CGXPauseEvent unpause(", "ToCountry<CGXIntEvent>(".
            for (size_t at = code.find("CGX"); at != std::string::npos; at = code.find("CGX", at + 3)) {
                if (at > 0 && IsWordChar(code[at - 1]))
                    continue;
                const std::string className = WordAt(code, at);
                if (className.size() < 8 || className.compare(className.size() - 5, 5, "Event") != 0)
                    continue;
                size_t open = SkipBlanks(code, at + className.size());
                if (open < code.size() && code[open] == '>')
                    open = SkipBlanks(code, open + 1);
                else if (open < code.size() && IsWordChar(code[open]))
                    open = SkipBlanks(code, open + WordAt(code, open).size());
                if (open >= code.size() || code[open] != '(')
                    continue;
                if (className == "CGXNetEvent" || className == "CGXGameEvent")
                    continue;
                std::string argument = FirstArgument(code, open);
                // "a ? X : Y" makes two sites.
                std::vector<std::string> choices;
                if (const size_t q = argument.find('?'); q != std::string::npos) {
                    const std::string rest = argument.substr(q + 1);
                    const size_t colon = rest.find(':');
                    if (colon == std::string::npos)
                        continue;
                    choices = {rest.substr(0, colon), rest.substr(colon + 1)};
                } else {
                    choices = {argument};
                }
                for (const std::string& choice : choices) {
                    int type = 0;
                    const bool typed = Trim(choice).rfind("_CGXEVT_", 0) == 0 || Trim(choice)[0] == 'k' ||
                                       std::isdigit(static_cast<unsigned char>(Trim(choice)[0])) ||
                                       std::isupper(static_cast<unsigned char>(Trim(choice)[0]));
                    if (!typed)
                        continue;
                    if (!Resolve(choice, constants, &type)) {
                        ++unresolved_;
                        continue;
                    }
                    const std::string where =
                        fs::relative(file, VT2_SOURCE_TREE).string() + ":" + std::to_string(number);
                    sites_.push_back({where, className, type});
                }
            }
        }
    }

    std::map<std::string, int> types_;
    std::vector<Site> sites_;
    int unresolved_ = 0;
};

const SendSites& AllSites()
{
    static const SendSites sites;
    return sites;
}

TEST(EventSendSites, EveryEventIsMadeInTheClassItsReceiversRead)
{
    const SendSites& all = AllSites();
    // The walk found the game's senders (a broken pattern would find none
    // and pass).
    ASSERT_GT(all.types().size(), 250u);
    ASSERT_GT(all.sites().size(), 300u);
    int networked = 0;
    for (const Site& s : all.sites()) {
        const CGXEventClassInfo* info = FindEventClass(s.type);
        if (!info)
            continue;  // numbers that are not event types (ids, keys)
        if (FindNetEventClass(s.type))
            ++networked;
        EXPECT_STREQ(s.className.c_str(), info->className)
            << s.where << ": event " << s.type << " is made as " << s.className << ", its receivers read "
            << info->className;
    }
    EXPECT_GT(networked, 250);
}

}  // namespace
