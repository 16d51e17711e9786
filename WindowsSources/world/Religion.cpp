/*
 * Holds the modifiers, defenders and default tolerances of the religions, and reads and writes a
 * country's religion record as script. The static arrays and kReligions are indexed by religion
 * number, so their order must match the enum. InitReligionDB fills the modifiers and empties the
 * defender slots. Event flags from gpClient decide which religions exist and which default
 * tolerances apply. When a record is parsed, its type first loads those defaults and later fields
 * override them.
 */
#include "world/Religion.h"

#include <cstring>

#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "session/Client.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/TableRows.h"

// The modifiers are fractions made from whole numbers in the table, so 25 is stored as 0.25.
// Religions whose rows the table lacks keep what was there before, at first 0.
float CGXReligion::_vTechSpeed[kCount] = {};
float CGXReligion::_vStability[kCount] = {};
float CGXReligion::_vPE[kCount] = {};
float CGXReligion::_vTE[kCount] = {};
float CGXReligion::_vTax[kCount] = {};
float CGXReligion::_vMorale[kCount] = {};
float CGXReligion::_vColonists[kCount] = {};
float CGXReligion::_vDiplomats[kCount] = {};
float CGXReligion::_vMissionaries[kCount] = {};
// An entry of 0 means no defender. GetDefender and SetDefender choose the entry through
// DefenderSlot, so reformed and counter-reform have none of their own.
CGXCountryID CGXReligion::_Defender[kCount] = {};

namespace {

struct ReligionRow {
    const char* keyword;
    const char* nameKey;
    // The relation is not mutual: counter-reform points to reformed, but reformed points to
    // protestant. Pagan points to itself.
    GXReligionType heretic;
    CGXTokenType token;
};

// One row per religion, in religion order.
constexpr ReligionRow kReligions[CGXReligion::kCount] = {
    {"protestant", "PROTESTANT", GXRELIGION_REFORMED, TOK_PROTESTANT},
    {"reformed", "REFORMED", GXRELIGION_PROTESTANT, TOK_REFORMED},
    {"counterreform", "CREFCATHOLIC", GXRELIGION_REFORMED, TOK_COUNTERREFORM},
    {"catholic", "CATHOLIC", GXRELIGION_PROTESTANT, TOK_CATHOLIC},
    {"orthodox", "ORTHODOX", GXRELIGION_CATHOLIC, TOK_ORTHODOX},
    {"sunni", "SUNNI", GXRELIGION_SHIITE, TOK_SUNNI},
    {"shiite", "SHIITE", GXRELIGION_SUNNI, TOK_SHIITE},
    {"pagan", "PAGAN", GXRELIGION_PAGAN, TOK_PAGAN},
    {"confucianism", "KONFUCIAN", GXRELIGION_BUDDHISM, TOK_CONFUCIANISM},
    {"buddhism", "BUDDHIST", GXRELIGION_HINDUISM, TOK_BUDDHISM},
    {"hinduism", "HINDU", GXRELIGION_SUNNI, TOK_HINDUISM},
};

// The order in which the record writes the tolerances.
constexpr GXReligionType kWriteOrder[CGXReligion::kCount] = {
    GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, GXRELIGION_PROTESTANT, GXRELIGION_SUNNI,
    GXRELIGION_SHIITE,   GXRELIGION_PAGAN,    GXRELIGION_REFORMED,   GXRELIGION_COUNTERREFORM,
    GXRELIGION_BUDDHISM, GXRELIGION_HINDUISM, GXRELIGION_CONFUCIANISM,
};

bool InRange(int r) { return r >= 0 && r < CGXReligion::kCount; }

// Gives -1 for a token that names no religion, which callers must check before using it as an
// index.
int ReligionOfToken(int token)
{
    for (int r = 0; r < CGXReligion::kCount; ++r)
        if (kReligions[r].token == token)
            return r;
    return -1;
}

// Without a client each flag reads as unset, so the world then looks as it does before the
// reformation.
bool Flag(int flag) { return gpClient && gpClient->GetEventFlag(flag) != 0; }

// The slot that holds a religion's defender.
int DefenderSlot(int r)
{
    // Protestant and reformed share one slot, catholic and counter-reform another, so a defender
    // set for one replaces the other's. Other numbers pass through unchecked, which is why callers
    // test the range afterwards.
    if (r == GXRELIGION_REFORMED)
        return GXRELIGION_PROTESTANT;
    if (r == GXRELIGION_COUNTERREFORM)
        return GXRELIGION_CATHOLIC;
    return r;
}

}  // namespace

void CGXReligion::InitReligionDB(const char*)
{
    // These pointers and the names below run in parallel, in the order of the table's columns. A
    // new column needs an entry in both and a higher bound in the loop that reads them.
    float* const columns[] = {_vTechSpeed, _vStability, _vPE, _vTE, _vTax, _vMorale, _vColonists, _vDiplomats,
                              _vMissionaries};
    static const char* const kColumns[] = {"research speed", "stability cost", "production efficiency",
                                           "trade efficiency", "tax", "morale", "colonists", "diplomats",
                                           "missionaries"};
    CExcelParse table(kTableFile);
    table.skip_rows(1);
    // Rows are matched by position: the name is compared with END and nothing else, so a moved row
    // would give its values to another religion.
    for (int i = 0; i < kCount; ++i) {
        char name[CExcelParse::kNumberFieldSize];
        if (!table.parse_string(name))
            break;
        if (Windows::stricmp(name, "END") == 0)
            break;
        if (table.LastFieldEndedRow())
            worldtables::Fail(table, "a religion row holds no values");
        for (int c = 0; c < 9; ++c) {
            int value = worldtables::ReadInt(table, kColumns[c]);
            columns[c][i] = static_cast<float>(value) * 0.01f;
        }
        table.skip_rows(1);
    }
    ClearDefenders();
}

// A number out of range gets the pagan name, while GetHeretic falls back to catholic and
// GetKeyword to null.
const char* CGXReligion::GetName(int religion)
{
    return TextStrings.GetString(InRange(religion) ? kReligions[religion].nameKey : "PAGAN");
}

GXReligionType CGXReligion::GetHeretic(int religion)
{
    return InRange(religion) ? kReligions[religion].heretic : GXRELIGION_CATHOLIC;
}

const char* CGXReligion::GetKeyword(int religion) { return InRange(religion) ? kReligions[religion].keyword : nullptr; }

// Catholic and counter-reform count as one faith here; protestant and reformed, though they share
// a defender, count as different.
bool CGXReligion::IsDifferent(int a, int b)
{
    if (a == b)
        return false;
    const bool aCatholic = a == GXRELIGION_COUNTERREFORM || a == GXRELIGION_CATHOLIC;
    const bool bCatholic = b == GXRELIGION_COUNTERREFORM || b == GXRELIGION_CATHOLIC;
    return !(aCatholic && bCatholic);
}

// In a fantasy game the answer is true for any number, even one out of range. Otherwise
// counter-reform exists from the Trent flag until the fifth flag is set, and the religions without
// a case of their own exist from the start.
bool CGXReligion::DoesReligionExist(int religion)
{
    if (CGXCheats::_isFantasy)
        return true;
    switch (religion) {
    case GXRELIGION_PROTESTANT:
        return Flag(GXFLAG_REFORMATION);
    case GXRELIGION_REFORMED:
        return Flag(GXFLAG_REFORMED);
    case GXRELIGION_COUNTERREFORM:
        return Flag(GXFLAG_TRENT) && !Flag(GXFLAG_FIFTH);
    default:
        return religion >= GXRELIGION_CATHOLIC && religion <= GXRELIGION_HINDUISM;
    }
}

CGXCountryID CGXReligion::GetDefender(int religion)
{
    int slot = DefenderSlot(religion);
    return InRange(slot) ? _Defender[slot] : 0;
}

void CGXReligion::SetDefender(int religion, CGXCountryID country)
{
    int slot = DefenderSlot(religion);
    if (InRange(slot))
        _Defender[slot] = country;
}

// Asks whether the slot is free, so a protestant defender also blocks a reformed one. It does not
// consult CanHaveDefender, which applies the fifth flag.
bool CGXReligion::CanBecomeDefender(int religion)
{
    if (religion >= GXRELIGION_PAGAN && religion <= GXRELIGION_HINDUISM)
        return false;
    return GetDefender(religion) == 0;
}

// Reformed and counter-reform are refused here even though DefenderSlot maps them to slots in use.
bool CGXReligion::CanHaveDefender(int religion)
{
    if (Flag(GXFLAG_FIFTH))
        return false;
    switch (religion) {
    case GXRELIGION_PROTESTANT:
    case GXRELIGION_CATHOLIC:
    case GXRELIGION_ORTHODOX:
    case GXRELIGION_SUNNI:
    case GXRELIGION_SHIITE:
        return true;
    default:
        return false;
    }
}

void CGXReligion::ClearDefenders()
{
    for (CGXCountryID& d : _Defender)
        d = 0;
}

CGXReligion CGXReligion::GetDefaultTolerance(int r)
{
    // Columns: protestant, reformed, counter-reformation, catholic,
    // orthodox, sunni, shiite.
    using Row = float[7];
    static const Row kProtestantReformed = {6, 2, -2, -2, 0, -6, -6};
    static const Row kProtestant = {6, 0, 0, 0, 0, -6, -6};
    static const Row kReformed = {3, 5, -2, -2, 0, -6, -6};
    static const Row kCounterReform = {-5, -5, 10, 10, 3, -3, -3};
    static const Row kCatholicReformed = {-4, -2, 10, 10, 2, -6, -6};
    static const Row kCatholicReformation = {-4, 0, 10, 10, 2, -7, -7};
    static const Row kCatholic = {0, 0, 10, 10, 0, 0, -10};
    static const Row kOrthodoxReformed = {-3, -3, 0, 0, 10, -4, -4};
    static const Row kOrthodoxReformation = {-2, 0, -2, -2, 10, -4, -4};
    static const Row kOrthodox = {0, 0, -4, -4, 10, -6, -6};
    static const Row kSunniReformation = {-2, -2, -2, -2, 0, 10, -6};
    static const Row kSunni = {0, 0, -3, -3, -1, 10, -6};
    static const Row kShiiteReformation = {-2, -2, -2, -2, 0, -6, 10};
    static const Row kShiite = {0, 0, -3, -3, -1, -6, 10};

    CGXReligion record;
    record.religion = static_cast<GXReligionType>(r);
    const bool reformation = Flag(GXFLAG_REFORMATION);
    const bool reformed = Flag(GXFLAG_REFORMED);
    // Stays null for pagan and the religions after it, whose records keep their initial
    // tolerances.
    const float* row = nullptr;
    switch (r) {
    case GXRELIGION_PROTESTANT:
        row = reformed ? kProtestantReformed : kProtestant;
        break;
    case GXRELIGION_REFORMED:
        row = kReformed;
        break;
    case GXRELIGION_COUNTERREFORM:
        row = kCounterReform;
        break;
    case GXRELIGION_CATHOLIC:
        // The reformed flag is tested before the reformation flag, so the later stage wins when
        // both are set: catholic then tolerates protestant at -4 and reformed at -2, instead of -4
        // and 0.
        row = reformed ? kCatholicReformed : reformation ? kCatholicReformation : kCatholic;
        break;
    case GXRELIGION_ORTHODOX:
        row = reformed ? kOrthodoxReformed : reformation ? kOrthodoxReformation : kOrthodox;
        break;
    case GXRELIGION_SUNNI:
        row = reformation ? kSunniReformation : kSunni;
        break;
    case GXRELIGION_SHIITE:
        row = reformation ? kShiiteReformation : kShiite;
        break;
    default:
        break;
    }
    if (row)
        for (int i = 0; i < 7; ++i)
            record.tolerance[i] = row[i];
    return record;
}

// Counter-reform tolerance is a copy of the catholic one, so this must run after a change to the
// catholic value.
void CGXReligion::Fix() { tolerance[GXRELIGION_COUNTERREFORM] = tolerance[GXRELIGION_CATHOLIC]; }

// The type is written first because ParseFields replaces the whole record when it meets one;
// tolerances placed before it would be lost. The list is newly allocated on each call.
CLScript* CGXReligion::GetScript() const
{
    auto* list = new CLSList;
    if (InRange(religion))
        list->Append(new CLSymbol(TOK_TYPE, new CLIdentifier(kReligions[religion].token)));
    for (GXReligionType r : kWriteOrder)
        list->Append(new CLSymbol(kReligions[r].token, new CLFloat(tolerance[r])));
    return list;
}

int CGXReligion::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int key = parser.GetLhs().type;
        if (key == TOK_TYPE) {
            int which = ReligionOfToken(parser.GetRhs().type);
            if (which < 0)
                parser.ParseError("Unknown religion");
            *this = GetDefaultTolerance(which);
            continue;
        }
        int which = ReligionOfToken(key);
        if (which < 0)
            parser.ParseError("Country : Unexpected field");
        // A counter-reform value is read past, since Fix copies the catholic one over it: catholic
        // 5 and counter-reform 8 leave both at 5.
        if (which != GXRELIGION_COUNTERREFORM)
            tolerance[which] = qln_atof(parser.GetRhs().text);
        Fix();
    }
    // The end of the file ends the record like its closing brace.
    if (religion != GXRELIGION_PAGAN) {
        // Whatever the file said, a religion other than pagan ends up with a pagan tolerance of 0.
        tolerance[GXRELIGION_PAGAN] = 0.0f;
        Fix();
    }
    // Passes on the parser's result that ended the loop, so the caller can tell how the block
    // finished.
    return r;
}
