/*
 * Gives map objects their animated picture by looking up a prototype with the same five keys in a
 * shared hash table. The first sprite made builds the table: LoadSprites reads each script in the
 * units folder, takes the keys from its file name and stores the result as a prototype. Each key
 * setter then repeats the lookup through TakeDesired, and SetSprite copies the look of a match
 * into the sprite's own mapSprite, which does the updating and drawing. The table stays until
 * ShutDown, and the prototypes are themselves CUnitSprites that count in ReferenceCount.
 */
#include "sprites/UnitSprite.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "graphics/Palette.h"
#include "foundation/ParserHooks.h"
#include "WindowsCompat/Stricmp.h"

namespace {

struct CodeRow {
    const char* tag;
    int value;
};

// In all three tables the values run without gaps from 0, and the "none" value is the next number:
// 18 types, so kNoType is 18. A new tag that takes that number would be mistaken for "no code".
const CodeRow kTypes[] = {{"army", 0},   {"navy", 1},  {"stability", 2}, {"city", 3},      {"colony", 4},
                          {"tpost", 5},  {"cot", 6},   {"port", 7},      {"shipyard", 8},  {"fire", 9},
                          {"siege", 10}, {"smoke", 11}, {"build", 12},   {"mec", 13},      {"manu", 14},
                          {"loot", 15},  {"strait", 16}, {"barrack", 17}};

const CodeRow kActions[] = {
    {"stand", 0},       {"walk", 1},      {"fire", 2},       {"fort0", 3},        {"fort1", 4},     {"fort2", 5},
    {"army", 6},        {"navy", 7},      {"tpost", 8},      {"colony", 9},       {"manufactory", 10},
    {"blockade", 11},   {"shipyard", 12}, {"inshipyard", 13}, {"barrack", 14},    {"improvement", 15},
    {"wagon", 18},      {"ship", 17},     {"horse", 16},     {"goods", 19},       {"arts", 20},     {"weap", 21},
    {"wine", 22},       {"naval", 23},    {"sink", 24},      {"cot", 25},         {"missionair", 27},
    {"siegetower", 26}};

const CodeRow kDirections[] = {{"n", 0}, {"ne", 1}, {"e", 2},  {"se", 3}, {"s", 4},
                               {"sw", 5}, {"w", 6},  {"nw", 7}, {"l", 8},  {"r", 9}};

// Returns none both when the name lacks the code and when its text is not in the table, so a
// misspelt tag gives a key that ordinary lookups miss.
template <size_t N>
int Lookup(const CodeRow (&table)[N], const char* name, char letter, int none)
{
    char text[256];
    if (!CUnitSprite::ParseStringCode(text, name, letter))
        return none;
    for (const CodeRow& row : table)
        if (Windows::stricmp(row.tag, text) == 0)
            return row.value;
    return none;
}

}  // namespace

// ---- Construction ------------------------------------------------------------

CUnitSprite::CUnitSprite()
{
    // The order matters: TakeDesired searches the table and writes through mapSprite, so both must
    // exist first.
    EnsureTable();
    mapSprite = new CSpriteWorld();
    TakeDesired();
    // Hundreds of sprites are made while a game loads: keep the music going.
    if (gParserHooks.MusicUpdate)
        gParserHooks.MusicUpdate();
}

CUnitSprite::CUnitSprite(const char* file)
{
    EnsureTable();
    mapSprite = new CSpriteWorld(file);
    // With untouched keys this matches only a prototype stored under the default keys; if there is
    // one, its look replaces the picture from the file.
    TakeDesired();
}

CUnitSprite::~CUnitSprite()
{
    delete mapSprite;
    // Reaching zero frees nothing; the table and prototypes go only in ShutDown.
    --ReferenceCount;
}

void CUnitSprite::EnsureTable()
{
    // A sprite made after ShutDown while others still live finds no table:
    // build it anew then too.
    if (++ReferenceCount == 1 || !_pHashTable)
        Init();
}

void CUnitSprite::Init()
{
    if (_pHashTable)
        return;
    // The table pointer is set before LoadSprites because each prototype made there runs the
    // constructor and EnsureTable again. Seeing a table, those calls do not start a second load.
    _pHashTable = new Node*[kBuckets]();
    if (!_pPlaceholder)
        _pPlaceholder = new CSpriteWorld();
    LoadSprites();
}

void CUnitSprite::TakeDesired()
{
    if (CUnitSprite* p = GetDesired(); p && p != this)
        SetSprite(p);
}

void CUnitSprite::ShutDown()
{
    if (!_pHashTable)
        return;
    Node** table = _pHashTable;
    // Cleared before the deletions, so no lookup can reach a half-deleted table.
    _pHashTable = nullptr;
    for (uint32_t b = 0; b < kBuckets; ++b)
        for (Node* n = table[b]; n;) {
            Node* next = n->next;
            delete n->sprite;
            delete n;
            n = next;
        }
    delete[] table;
    delete _pPlaceholder;
    _pPlaceholder = nullptr;
}

int CUnitSprite::GetPrototypeCount()
{
    int count = 0;
    if (_pHashTable)
        for (uint32_t b = 0; b < kBuckets; ++b)
            for (Node* n = _pHashTable[b]; n; n = n->next)
                ++count;
    return count;
}

CUnitSprite* CUnitSprite::FindPrototype(const UnitSpriteDescriptor& key)
{
    if (!_pHashTable)
        return nullptr;
    for (Node* n = _pHashTable[key.Hash(kBuckets)]; n; n = n->next)
        if (n->key == key)
            return n->sprite;
    return nullptr;
}

// ---- Prototypes ------------------------------------------------------------

bool CUnitSprite::IsScriptName(const char* name)
{
    size_t len = std::strlen(name);
    // Five characters are the shortest script name: one character and ".spr".
    if (len < 5 || name[0] == '@' || name[0] == '#')
        return false;
    return Windows::stricmp(name + len - 4, ".spr") == 0;
}

void CUnitSprite::LoadSprites()
{
    CLexer::InitTokens();  // the scripts' keywords (once per run)
    // Hundreds of scripts and pictures are looked up in a row: each folder
    // is listed once for them.
    GameFolderListingScope listings;
    for (const GameFolderEntry& e : ListGameFolder("GFX/Map/Units")) {
        if (e.isDirectory || !IsScriptName(e.name.c_str()))
            continue;
        char path[512];
        std::snprintf(path, sizeof path, "GFX/Map/Units/%s", e.name.c_str());
        char name[256];
        // The keys are parsed from a lower-cased copy, as ParseStringCode compares the code letter
        // exactly; the path keeps the spelling found in the folder.
        std::snprintf(name, sizeof name, "%s", e.name.c_str());
        ToLowerString(name);

        auto* proto = new CUnitSprite();
        proto->nationality = ParseNationality(name);
        proto->type = ParseType(name);
        proto->action = ParseAction(name);
        proto->direction = ParseDirection(name);
        proto->level = ParseLevel(name);
        {
            CGXParser parser(path, "r");
            proto->mapSprite->ParseFields(parser);
        }
        Node* node = new Node{proto->GetDescriptor(), proto, nullptr};
        uint32_t b = node->key.Hash(kBuckets);
        // Nodes go in at the head of their chain, so of two scripts with equal keys the one loaded
        // later is found.
        node->next = _pHashTable[b];
        _pHashTable[b] = node;
        CSpriteWorld* s = proto->mapSprite;
        s->period = s->GetFrequency();
        s->tickCounter = 0;
        s->finished = 0;
    }
}

// ---- File-name codes -------------------------------------------------------

void CUnitSprite::ToLowerString(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// Takes the first place where the letter is followed by '-', even inside a word, and copies up to
// a dot, a blank or the end. "c-spa t-army.spr" with 't' gives "army". The out buffer needs 256
// bytes, and is left empty when there is no match.
bool CUnitSprite::ParseStringCode(char* out, const char* name, char letter)
{
    out[0] = '\0';
    for (const char* p = name; p[0] && p[1]; ++p) {
        if (p[0] != letter || p[1] != '-')
            continue;
        const char* q = p + 2;
        size_t n = 0;
        while (q[n] && q[n] != '.' && q[n] != ' ' && n < 255) {
            out[n] = q[n];
            ++n;
        }
        out[n] = '\0';
        return true;
    }
    return false;
}

bool CUnitSprite::ParseIntCode(int* out, const char* name, char letter)
{
    char text[256];
    if (!ParseStringCode(text, name, letter))
        return false;
    *out = ScriptTextToInt(text);
    return true;
}

CGXCountryID CUnitSprite::ParseNationality(const char* name)
{
    char text[256];
    if (!ParseStringCode(text, name, 'c'))
        return 0;
    int id = CCountryDB::TagToID(text);
    return id > 0 ? id : 0;
}

UnitType CUnitSprite::ParseType(const char* name) { return Lookup(kTypes, name, 't', kNoType); }
UnitAction CUnitSprite::ParseAction(const char* name) { return Lookup(kActions, name, 'a', kNoAction); }
UnitDirection CUnitSprite::ParseDirection(const char* name) { return Lookup(kDirections, name, 'd', kNoDirection); }

int CUnitSprite::ParseLevel(const char* name)
{
    int level = 1;
    return ParseIntCode(&level, name, 'l') ? level : 1;
}

// ---- Keys ------------------------------------------------------------------

CUnitSprite* CUnitSprite::GetDesired() const { return FindPrototype(GetDescriptor()); }

void CUnitSprite::SetAll(CGXCountryID n, UnitType t, UnitAction a, UnitDirection d, int l)
{
    // All keys change before the one lookup. Calling the single setters in turn would look up each
    // mixture on the way and could leave the look of one of them if the final keys have no
    // prototype.
    nationality = n;
    type = t;
    action = a;
    direction = d;
    level = l;
    TakeDesired();
}

void CUnitSprite::SetNationality(CGXCountryID n)
{
    nationality = n;
    TakeDesired();
}
void CUnitSprite::SetType(UnitType t)
{
    type = t;
    TakeDesired();
}
void CUnitSprite::SetAction(UnitAction a)
{
    action = a;
    TakeDesired();
}
void CUnitSprite::SetDirection(UnitDirection d)
{
    direction = d;
    TakeDesired();
}
void CUnitSprite::SetLevel(int l)
{
    level = l;
    TakeDesired();
}

// Copies the look and restarts the animation, but leaves the sprite's five keys alone. A null
// prototype changes nothing.
void CUnitSprite::SetSprite(CUnitSprite* prototype)
{
    if (!prototype)
        return;
    CSpriteWorld* from = prototype->mapSprite;
    CSpriteWorld* to = mapSprite;
    // A unit's picture changes at every turn and step: the prototype's own
    // picture is taken without a lookup of its name in the cache.
    if (from->GetImage())
        to->SetBitmapOf(from->GetImage());
    else
        to->SetBitmap("GFX/dummy.bmp");
    to->SetTotalFrames(from->totalFrames);
    to->origin = from->origin;
    to->SetFrequency(from->GetFrequency());
    to->finished = 0;
    to->tickCounter = 0;
    to->period = from->GetFrequency();
    to->SetLocalPalette(from->GetLocalPalette());
    if (from->IsStatic())
        to->MakeStatic();
    else
        to->MakeNonStatic();
}

UnitDirection CUnitSprite::GetDirection(CPoint from, CPoint to)
{
    // The y difference is reversed because world y grows southwards while atan2 counts upwards as
    // positive.
    float a = std::atan2(static_cast<float>(from.y - to.y), static_cast<float>(to.x - from.x));
    if (a < 0.0f)
        a += 6.2831855f;
    // The factor is 8/pi, so a full circle is 16 units and each direction covers two, centred on
    // the even numbers. From (0,0) to (10,-10) the angle is pi/4 and f is 2, which gives 1,
    // north-east. On a shared border such as f = 3 the earlier test wins.
    float f = a * 2.546479f;
    if (f >= 1 && f <= 3)
        return 1;
    if (f >= 3 && f <= 5)
        return 0;
    if (f >= 5 && f <= 7)
        return 7;
    if (f >= 7 && f <= 9)
        return 6;
    if (f >= 9 && f <= 11)
        return 5;
    if (f >= 11 && f <= 13)
        return 4;
    if (f >= 13 && f <= 15)
        return 3;
    // East lies across the zero angle, below 1 and above 15, so it is what remains.
    return 2;
}

// ---- Drawing ---------------------------------------------------------------

int CUnitSprite::Update(CGXEvent* event) { return mapSprite->Update(event); }

int CUnitSprite::Draw(CGXDrawType pass) { return mapSprite->Draw(pass); }
