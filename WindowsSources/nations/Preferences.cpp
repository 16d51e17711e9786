/*
 * Turns the personality block of a computer player into field values and back into script.
 * CGXPreferences::ParseFields pulls statements from the parser until the block closes, hands
 * nested blocks to the conquer, garrison and flags members, and resolves names through the area
 * and country tables. GetScript builds the same keys as a tree of script nodes, with numbers
 * turned back into names. The conquer and garrison readers return the code of their last
 * statement, so that an end of the file inside them also ends the outer loop.
 */
#include "nations/Preferences.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Text.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "world/Divisions.h"
#include "world/Province.h"

namespace {

// A weight or count beyond this is damage: the computer players add to and
// multiply these, and such sums overflow.
constexpr double kMostWeight = 1000000.0;

// Leading digits; text without digits gives 0.
int32_t IntOf(CGXParser& parser)
{
    const CToken& t = parser.GetRhs();
    const int32_t v = ScriptTextToInt(t.text);
    // The bound itself is allowed: 1000000 passes, 1000001 is reported. The comparison is made in
    // double, which holds an int32_t exactly.
    if (v < -kMostWeight || v > kMostWeight)
        parser.ParseError("ai-prefs : value out of range");
    return v;
}

// Counterpart of IntOf for weights with a fraction; the range is tested in double before the value
// is narrowed to float.
float FloatOf(CGXParser& parser)
{
    const double v = qln_atof(parser.GetRhs().text);
    // Written as a negated in-range test so that a NaN, which fails both comparisons, is reported
    // too; testing for too small or too large would let it through.
    if (!(v >= -kMostWeight && v <= kMostWeight))
        parser.ParseError("ai-prefs : value out of range");
    return static_cast<float>(v);
}

// A block key's value must open its block.
void RequireBlock(CGXParser& parser, const char* what)
{
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError(what);
}

// The names up to the closing brace (or the end of the file), as numbers
// of the table; an unknown name is 0.
void ReadNames(CGXParser& parser, CList<int>& list, int (*which)(const char*))
{
    // Emptied before the lexer is fetched, so a parser without one leaves an empty list rather
    // than the old names.
    list.RemoveAll();
    CLexer* lexer = parser.GetLexer();
    if (!lexer)
        return;
    for (;;) {
        // The end of the file is peeked at and not consumed, so the caller's next statement read
        // still meets it; this function has no return code to report it with.
        CToken* next = lexer->peek();
        if (next->type == TOK_EOF)
            return;
        lexer->getTok();
        if (lexer->GetToken().type == TOK_RBRACE)
            return;
        list.Append(which(lexer->GetToken().text));
    }
}

// The reverse of ReadNames, for saving: looks up the tag of each number and returns a new list,
// which Add then hangs under its key.
CLSList* NameList(const CList<int>& list, const char* (*tag)(int))
{
    auto* names = new CLSList;
    // Some names hold a blank ("Costa Rica"): those are quoted, so they
    // read back as one name.
    for (int n : list) {
        const char* name = tag(n);
        if (std::strchr(name, ' '))
            names->Append(new CLString(name));
        else
            names->Append(new CLIdentifier(name));
    }
    return names;
}

// Joins a key and its value in one symbol node. The callers pass freshly allocated values and do
// not touch them again.
void Add(CLSList& list, CGXTokenType key, CLScript* value) { list.Append(new CLSymbol(key, value)); }

}  // namespace

// ------------------------------------------------------------ the weights

int CGXConquerPrefs::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        // Read before the key is looked at, so the value of an unknown key is range-checked as
        // well.
        const float v = FloatOf(parser);
        switch (parser.GetLhs().type) {
        case TOK_ENEMY: enemy = v; break;
        case TOK_DISTANCE: distance = v; break;
        case TOK_SUPPLY: supply = v; break;
        case TOK_OWNER: owner = v; break;
        case TOK_NOTSUPPLY: notsupply = v; break;
        case TOK_BASE: base = v; break;
        default: parser.ParseError("unknown lhs in conquerprefs");
        }
    }
    // The loop ends on the first code other than 1. The outer personality reader needs this code
    // to tell a closed block from a file that ended.
    return r;
}

// Writes all six weights, also those still at 1, so the block reads back the same whatever the
// object held before.
CLScript* CGXConquerPrefs::GetScript()
{
    auto* list = new CLSList;
    Add(*list, TOK_ENEMY, new CLFloat(enemy));
    Add(*list, TOK_SUPPLY, new CLFloat(supply));
    Add(*list, TOK_DISTANCE, new CLFloat(distance));
    Add(*list, TOK_OWNER, new CLFloat(owner));
    Add(*list, TOK_NOTSUPPLY, new CLFloat(notsupply));
    Add(*list, TOK_BASE, new CLFloat(base));
    return list;
}

// Same loop as the conquer weights with its own keys; a weight the block does not name keeps its
// value.
int CGXGarrisonPrefs::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const float v = FloatOf(parser);
        switch (parser.GetLhs().type) {
        case TOK_FORTRESS: fortress = v; break;
        case TOK_STRATEGIC: strategic = v; break;
        case TOK_SIZE: size = v; break;
        case TOK_SUPPLY: supply = v; break;
        case TOK_WAR: war = v; break;
        // The garrison block shares the conquer block's message.
        default: parser.ParseError("unknown lhs in conquerprefs");
        }
    }
    return r;
}

CLScript* CGXGarrisonPrefs::GetScript()
{
    auto* list = new CLSList;
    Add(*list, TOK_FORTRESS, new CLFloat(fortress));
    Add(*list, TOK_STRATEGIC, new CLFloat(strategic));
    Add(*list, TOK_SIZE, new CLFloat(size));
    Add(*list, TOK_SUPPLY, new CLFloat(supply));
    Add(*list, TOK_WAR, new CLFloat(war));
    return list;
}

// ------------------------------------------------------------ personality

int CGXPreferences::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        // Only the yes token sets the flag; any other value, a number or a misspelt word included,
        // clears it without an error.
        case TOK_FEROCITY: ferocity = v.type == TOK_YES; break;
        case TOK_COUNTERREFORM: counterreform = v.type == TOK_YES; break;
        case TOK_TRADINGPOST: tradingpost = IntOf(parser); break;
        case TOK_NEIGHBOUR: neighbour = IntOf(parser); break;
        case TOK_ENEMIES: enemies = IntOf(parser); break;
        case TOK_EXPANSION: expansion = IntOf(parser); break;
        case TOK_TRADERS: traders = IntOf(parser); break;
        case TOK_MONOPOLY: monopoly = IntOf(parser); break;
        case TOK_WAR: war = IntOf(parser); break;
        case TOK_BASE: base = FloatOf(parser); break;
        case TOK_FRONT: front = FloatOf(parser); break;
        case TOK_CONQUER:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            // A 0 here closes just the sub-block: the loop condition overwrites r with the next
            // statement's code. A -1 is caught by the test after the switch before it can be
            // overwritten.
            r = conquer.ParseFields(parser);
            break;
        case TOK_GARRISON:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            r = garrison.ParseFields(parser);
            break;
        case TOK_FLAGS:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            flags.ParseFields(parser);
            break;
        case TOK_COMBAT:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            combat.RemoveAll();
            if (parser.ParseCountryListValues(combat) != 0)
                r = -1;  // the file ended inside the list
            // An unknown tag reads as country 0, which is none.
            else if (combat.Contains(0))
                parser.ParseError("ai-prefs : unknown country tag in combat");
            break;
        case TOK_AREA:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            ReadNames(parser, areas, CGXAreaDB::WhichArea);
            break;
        case TOK_REGION:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            ReadNames(parser, regions, CGXAreaDB::WhichRegion);
            break;
        case TOK_CONTINENT:
            RequireBlock(parser, "ai-prefs : Unexpected field");
            ReadNames(parser, continents, CGXAreaDB::WhichContinent);
            break;
        default:
            parser.ParseError("ai-prefs : Unexpected field");
        }
        // An end of the file inside a sub-block ends the personality too.
        if (r == -1)
            break;
    }
    // Both values are kept above zero after the loop, so the floor holds wherever the key stood
    // and also when the file ended early: 0 or -2 becomes 0.001, 0.5 stays.
    if (base < 0.001f)
        base = 0.001f;
    if (front < 0.001f)
        front = 0.001f;
    return r;
}

CLScript* CGXPreferences::GetScript()
{
    auto* list = new CLSList;
    Add(*list, TOK_FLAGS, flags.GetScript());
    auto* opponents = new CLSList;
    // Opponents are held as country numbers but saved as tags, which is what the combat case of
    // the reader resolves.
    for (CGXCountryID c : combat)
        opponents->Append(new CLIdentifier(CCountryDB::IDToTag(c)));
    Add(*list, TOK_COMBAT, opponents);
    Add(*list, TOK_CONTINENT, NameList(continents, CGXAreaDB::GetContinentTag));
    Add(*list, TOK_AREA, NameList(areas, CGXAreaDB::GetAreaTag));
    Add(*list, TOK_REGION, NameList(regions, CGXAreaDB::GetRegionTag));
    Add(*list, TOK_WAR, new CLInteger(war));
    Add(*list, TOK_FEROCITY, new CLBool(ferocity));
    Add(*list, TOK_BASE, new CLFloat(base));
    Add(*list, TOK_FRONT, new CLFloat(front));
    Add(*list, TOK_EXPANSION, new CLInteger(expansion));
    Add(*list, TOK_TRADINGPOST, new CLInteger(tradingpost));
    Add(*list, TOK_NEIGHBOUR, new CLInteger(neighbour));
    Add(*list, TOK_ENEMIES, new CLInteger(enemies));
    Add(*list, TOK_TRADERS, new CLInteger(traders));
    Add(*list, TOK_MONOPOLY, new CLInteger(monopoly));
    Add(*list, TOK_COUNTERREFORM, new CLBool(counterreform));
    Add(*list, TOK_GARRISON, garrison.GetScript());
    Add(*list, TOK_CONQUER, conquer.GetScript());
    return list;
}

// The three tests are independent, not alternatives: a value of 12 in a preferred area and region
// gives 87, and 97 if the continent is preferred too.
float CGXPreferences::ModifyToPosition(float value, CProvince& p) const
{
    if (IsPreferredArea(p.area))
        value += 50.0f;
    if (IsPreferredRegion(p.region))
        value += 25.0f;
    if (IsPreferredContinent(p.continent))
        value += 10.0f;
    return value;
}
