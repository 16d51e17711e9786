// Every text key the game's code names must be in the text table the data
// folder ships: a missing key shows the player "UNKNOWN STRING WANTED".
//
// The code is read as text. A key counts where a text lookup is called with
// a literal (or a choice between two literals) as its key argument; the
// message table's stems count with every suffix the message code asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/NewText.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(VT2_TEST_SOURCE_DIR) / ".." / ".." / "..";

// A text lookup: the called name, which argument is the key, and where the
// name means the lookup (a file under WindowsSources/; a header counts for
// every file that includes it). No file: the name is the lookup everywhere.
struct Lookup {
    const char* name;
    size_t keyArgument;
    const char* definedIn;
};
const Lookup kLookups[] = {
    {"TextStrings.GetString", 0, nullptr},
    {"FormatLocalised", 2, nullptr},
    {"Text", 0, "interface/MessageBoxes.cpp"},
    {"Text", 0, "session/MessageHandler.cpp"},
    {"AppendPlain", 0, "nations/Envoys.cpp"},
    {"AppendFormatted", 0, "nations/Envoys.cpp"},
    {"AppendLine", 0, "nations/MilitaryUpkeep.cpp"},
    {"AppendTerm", 1, "nations/PeaceTreaty.cpp"},
    {"provtext::Append", 1, "world/ProvinceText.h"},
    {"BarStep", 1, "interface/Bars.h"},
    {"BarStep", 1, "program/WinMain.cpp"},
    {"PlacementBox", 0, "interface/InformationWindow.cpp"},
    {"AddText", 0, "military/NavalUnit.cpp"},
    {"AddHistoryButton", 0, "interface/MessageBoxes.h"},
    {"LoadingBar", 1, "session/Game.cpp"},
    {"CopyText", 1, "interface/ButtonDB.cpp"},
};

// Keys the code numbers with a format, over the numbers it uses: the game
// speeds, the forms of address by victory points, the policy sliders.
struct NumberedKey {
    const char* format;
    int first, last;
};
const NumberedKey kNumberedKeys[] = {
    {"GAMESPEED%d", 0, 7},
    {"MESS_MASTERCALL%d", 1, 6},
    {"POLICYDESC_%d", 0, 7},
};

// What the message code asks of every message type's stem.
const char* const kMessageSuffixes[] = {"_HEADER", "_1", "_LOG", "_SETUP", "_BTN1", "_BTN2"};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The top-level arguments of the call whose '(' is at `open`; empty when the
// call does not close.
std::vector<std::string> Arguments(const std::string& src, size_t open)
{
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (size_t i = open; i < src.size(); ++i) {
        const char c = src[i];
        if (quote) {
            current += c;
            if (c == '\\' && i + 1 < src.size())
                current += src[++i];
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            current += c;
        } else if (c == '(' || c == '[' || c == '{') {
            if (depth++ > 0)
                current += c;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                out.push_back(current);
                return out;
            }
            current += c;
        } else if (c == ',' && depth == 1) {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return {};
}

// The keys of a key argument: a literal, or the two literals of a choice.
std::vector<std::string> LiteralKeys(const std::string& argument)
{
    static const std::string lit = R"re("((?:[^"\\]|\\.)*)")re";
    static const std::regex one("^\\s*" + lit + "\\s*$");
    static const std::regex choice("^[^\"]*\\?\\s*" + lit + "\\s*:\\s*" + lit + "\\s*$");
    std::smatch m;
    if (std::regex_match(argument, m, one))
        return {m[1]};
    if (std::regex_match(argument, m, choice))
        return {m[1], m[2]};
    return {};
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Key -> where the code names it.
std::map<std::string, std::string> KeysTheCodeNames()
{
    std::map<std::string, std::string> keys;
    const fs::path sources = kRepo / "WindowsSources";
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc"))
            continue;
        const std::string rel = fs::relative(entry.path(), sources).generic_string();
        const std::string src = ReadFile(entry.path());
        for (const Lookup& lookup : kLookups) {
            if (lookup.definedIn && rel != lookup.definedIn &&
                src.find(std::string("#include \"") + lookup.definedIn + "\"") == std::string::npos)
                continue;
            const std::string name = lookup.name;
            for (size_t at = src.find(name); at != std::string::npos; at = src.find(name, at + 1)) {
                // The whole name, called, and not a member of something else.
                if (at > 0 && (IsIdentifierChar(src[at - 1]) || src[at - 1] == '.' || src[at - 1] == '>' ||
                               src[at - 1] == ':'))
                    continue;
                size_t open = at + name.size();
                while (open < src.size() && src[open] == ' ')
                    ++open;
                if (open >= src.size() || src[open] != '(')
                    continue;
                const std::vector<std::string> args = Arguments(src, open);
                if (args.size() <= lookup.keyArgument)
                    continue;
                const int line = 1 + static_cast<int>(std::count(src.begin(), src.begin() + at, '\n'));
                for (const std::string& key : LiteralKeys(args[lookup.keyArgument]))
                    keys.emplace(key, rel + ":" + std::to_string(line));
            }
        }
    }
    // The numbered keys, while the code still builds them so.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.is_regular_file() && entry.path().extension() == ".cpp")
            all += ReadFile(entry.path());
    for (const NumberedKey& k : kNumberedKeys) {
        if (all.find(std::string("\"") + k.format + "\"") == std::string::npos) {
            ADD_FAILURE() << "no code builds " << k.format << " any more";
            continue;
        }
        for (int n = k.first; n <= k.last; ++n) {
            char key[64];
            std::snprintf(key, sizeof key, k.format, n);
            keys.emplace(key, std::string("the format ") + k.format);
        }
    }
    // The message types: X(STEM, ...) rows.
    const std::string table = ReadFile(sources / "session/MessageTypes.inc");
    static const std::regex row(R"(X\(([A-Z0-9_]+),)");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
        for (const char* suffix : kMessageSuffixes)
            keys.emplace((*it)[1].str() + suffix, "session/MessageTypes.inc (message " + (*it)[1].str() + ")");
    return keys;
}

TEST(TextKeys, EveryKeyTheCodeNamesIsInTheShippedTable)
{
    const std::map<std::string, std::string> keys = KeysTheCodeNames();
    // The scan finds the lookups at all: a few keys every build names.
    ASSERT_GT(keys.size(), 179u * 6);
    for (const char* known : {"TWSTAB_ADM", "RRISK_CULTURE", "GOTOBOX", "OK", "BANKRUPT_HEADER", "BANKRUPTOTHER_LOG"})
        EXPECT_EQ(keys.count(known), 1u) << known;

    SetGameFoldersForTest(VT2_DATA_DIR, ".");
    CNewText table;
    const int loaded = table.Init(GXLANGUAGE_0);
    SetGameFoldersForTest(nullptr, nullptr);
    ASSERT_EQ(loaded, 1);
    std::set<std::string> missing;
    for (const auto& [key, where] : keys)
        if (std::string(table.GetString(key.c_str())) == kUnknownString) {
            missing.insert(key);
            ADD_FAILURE() << "\"" << key << "\" (" << where << ") is not in " << CNewText::kFileName;
        }
    EXPECT_TRUE(missing.empty());
}

// The table separates its columns with ';' and knows no quoting: a ';'
// inside a text would end that text there and push the rest into the next
// language's column. No row of the shipped table has more columns than its
// header.
TEST(TextKeys, NoTextOfTheShippedTableIsCutByASemicolon)
{
    std::ifstream in(fs::path(VT2_DATA_DIR) / CNewText::kFileName, std::ios::binary);
    ASSERT_TRUE(in) << CNewText::kFileName;
    const auto columns = [](const std::string& row) { return std::count(row.begin(), row.end(), ';') + 1; };
    std::string row;
    ASSERT_TRUE(std::getline(in, row));
    const auto header = columns(row);
    ASSERT_GT(header, 2);
    int line = 1;
    int rows = 0;
    while (std::getline(in, row)) {
        ++line;
        if (row.empty() || row[0] == '#')
            continue;
        ++rows;
        EXPECT_LE(columns(row), header) << "line " << line << ", key " << row.substr(0, row.find(';'));
    }
    EXPECT_GT(rows, 1000);
}

}  // namespace
