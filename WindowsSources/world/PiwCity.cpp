/*
 * Loads city picture layouts from text files and keeps them by name, so each file is parsed on the
 * first request and later ones get the stored layout. GetLayout checks the name, finds the file
 * and has ParseFields turn its statements into entries, each with a kind, a position, a button and
 * a tree number. A layout owns its entries and deletes them with itself.
 */
#include "world/PiwCity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Point.h"
#include "world/Province.h"

namespace {

// Ties a picture name to its kind and button, with -1 for no button. Names may share a kind, as
// house2 to house4 do.
struct EntryKind {
    const char* name;
    int kind;
    int button;
};

const EntryKind kKinds[] = {
    {"church", 0, 64},    {"house1", 1, -1},     {"house2", 2, -1},    {"house3", 2, -1},
    {"house4", 2, -1},    {"fort", 5, 22},       {"port", 6, 26},      {"barracks", 7, 25},
    {"bank", 8, 90},      {"embassy", 9, 91},    {"merchant", 10, 92}, {"resource", 11, 24},
    {"blockade", 12, -1}, {"siege", 13, -1},     {"trading", 15, -1},  {"native", 16, -1},
    {"FortUtbyggd", 17, -1},
};

// Kept out of kKinds because tree names carry a number, which ParseFields reads separately.
constexpr int kTreeKind = 14;
constexpr int kMostOffset = 4096;

// The statement's name is taken when it is a plain word or one of the four
// keywords that also name pictures.
bool IsEntryName(int type)
{
    if (type == TOK_STRING)
        return true;
    return type == TOK_BANK || type == TOK_MERCHANT || type == TOK_PORT || type == TOK_SIEGE;
}

}  // namespace

CPiwCity::~CPiwCity()
{
    // This frees the entries but not the list's nodes, so stepping on after the delete still
    // works; RemoveAll then drops the dangling pointers.
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    RemoveAll();
}

int CPiwCity::ParseFields(CGXParser& parser)
{
    for (;;) {
        int r = parser.NextBlockStatement();
        if (r != 1)
            return 0;
        const CToken& lhs = parser.GetLhs();
        if (!IsEntryName(lhs.type)) {
            // Another keyword: passed over, with its block when it has one.
            if (parser.GetRhs().type == TOK_LBRACE) {
                CPoint ignored;
                if (ignored.ParseFields(parser) == -1)
                    return 0;
            }
            continue;
        }
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No left Curly");
        const char* name = lhs.text;
        int kind = -1, button = -1, tree = 0;
        // Tested before the table and, unlike it, case-sensitive. "tree7" gives tree 7, while
        // "tree" without a number and "tree16" both fall back to 1. "trading" differs at the third
        // letter and goes to the table.
        if (name[0] == 't' && name[1] == 'r' && name[2] == 'e') {
            kind = kTreeKind;
            int n = 0;
            if (std::sscanf(name, "tree%d", &n) != 1 || n < 1 || n > 15)
                n = 1;
            tree = n;
        } else {
            for (const EntryKind& k : kKinds) {
                if (strcasecmp(k.name, name) == 0) {
                    kind = k.kind;
                    button = k.button;
                    break;
                }
            }
            // Kinds in the table start at 0, so -1 can only mean that no name matched.
            if (kind < 0)
                parser.ParseError("unknown sprite");
        }
        CPoint point;
        const int pr = point.ParseFields(parser);
        if (pr == -1)
            parser.ParseError("the file ends inside a record");
        // The window is a few hundred pixels wide: a position far outside it
        // is damage (and would overflow the drawing's sums).
        if (point.x < -kMostOffset || point.x > kMostOffset || point.y < -kMostOffset || point.y > kMostOffset)
            parser.ParseError("sprite position out of range");
        // The shift by 4 comes after the range check, so a stored x runs from -4092 to 4100.
        auto* e = new CPiwEntry{kind, point.x + 4, point.y, button, tree};
        Append(e);
    }
}

CPiwCity* CPiwCityDB::GetLayout(const char* name, const char* tableFile, int tableLine)
{
    if (CPiwCity* found = Get(name))
        return found;
    // The name becomes part of a path, so separators and ".." are refused to keep the lookup
    // inside the layout folder.
    if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\') || std::strstr(name, ".."))
        _AssertRelease("%s line %d: city picture layout '%s' is not a bare name", tableFile, tableLine,
                       name ? name : "");
    char path[512];
    std::snprintf(path, sizeof path, "GFX/Interface/PIW/%s.txt", name);
    GameFileLocation where;
    // Checked before the parser opens the file, so that the message can name the table line that
    // asked for the layout.
    if (!LocateGameFile(path, where))
        _AssertRelease("%s line %d: city picture layout '%s' does not exist (%s)", tableFile, tableLine, name, path);
    auto* layout = new CPiwCity;
    // Until Add is reached nothing else holds the layout, so a failed parse must free it here. A
    // half-read layout therefore never enters the database.
    try {
        CGXParser parser(path, "r");
        layout->ParseFields(parser);
    } catch (...) {
        delete layout;
        throw;
    }
    Add(name, layout);  // queued while the database is locked
    return layout;
}
