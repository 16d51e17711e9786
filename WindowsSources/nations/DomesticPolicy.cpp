/*
 * Saves and loads a country's eight policy sliders, decides when they may next be moved, and
 * builds the text that explains a slider. One table, indexed by slider, ties together the record
 * key, parser token and names of the two ends; a second turns slider values into effect lines.
 * GetScript and ParseFields rely on the same tokens, so what one writes the other reads back.
 */
#include "nations/DomesticPolicy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "session/Game.h"

namespace {

struct SliderRow {
    const char* key;
    CGXTokenType token;
    const char* left;
    const char* right;
};
// Row order must match GXPolicy, because the row number is used directly as the index into slider.
// Moving a row would store a value under another policy's key.
const SliderRow kSliderRows[CGXDomesticPolicy::kSliders] = {
    {"aristocracy", TOK_ARISTOCRACY, "DOMNAME_ARI_L", "DOMNAME_ARI_R"},
    {"centralization", TOK_CENTRALIZATION, "DOMNAME_CEN_L", "DOMNAME_CEN_R"},
    {"innovative", TOK_INNOVATIVE, "DOMNAME_INN_L", "DOMNAME_INN_R"},
    {"mercantilism", TOK_MERCANTILISM, "DOMNAME_MER_L", "DOMNAME_MER_R"},
    {"offensive", TOK_OFFENSIVE, "DOMNAME_OFF_L", "DOMNAME_OFF_R"},
    {"land", TOK_LAND, "DOMNAME_LAN_L", "DOMNAME_LAN_R"},
    {"quality", TOK_QUALITY, "DOMNAME_QUA_L", "DOMNAME_QUA_R"},
    {"serfdom", TOK_SERFDOM, "DOMNAME_SER_L", "DOMNAME_SER_R"},
};

// Guards the table lookups below, so a bad index yields null, TOK_NONE or an empty text instead of
// a read past the rows.
bool InTable(int p) { return p >= 0 && p < CGXDomesticPolicy::kSliders; }

// One effect line: the text key, how the value is shown, and the value
// from the sliders (s the raw sliders).
enum Shown { kFloat, kInteger, kPercent, kFortress };
// The row's slider selects which description it appears in, but value receives the whole slider
// array, and its function picks the entry itself. The two indexes have to agree.
struct EffectRow {
    int slider;
    const char* key;
    Shown shown;
    float (*value)(const int32_t* s);
};
// Distance from the neutral middle: -5 to 5 for a slider within 0 to 10, and 0 at the default of
// 5, where the effects scaled by it vanish.
float D(const int32_t* s, int p) { return static_cast<float>(s[p] - 5); }

// Rows appear in the text in this order. The factors repeat those in the header's modifier
// methods, so a change of balance has to be made in both places. A key may occur under two
// sliders: DOMESTIC_A_TE has a row for 0 and one for 5, since GetTEModifier subtracts both. The
// DOMESTIC_Q_MAN factors are a hundred times those of GetManPowerModifier, 5 against 0.05.
const EffectRow kEffects[] = {
    {0, "DOMESTIC_A_CAV", kFloat, [](const int32_t* s) { return -1.4f * D(s, 0); }},
    {0, "DOMESTIC_A_WAR", kFloat, [](const int32_t* s) { return 2.0f * D(s, 0); }},
    {0, "DOMESTIC_DIP", kFloat, [](const int32_t* s) { return 0.4f * D(s, 0); }},
    {0, "DOMESTIC_A_TE", kFloat, [](const int32_t* s) { return -D(s, 0); }},
    {0, "DOMESTIC_S_PRO", kFloat, [](const int32_t* s) { return -D(s, 0); }},

    {1, "DOMESTIC_C_REB", kFloat, [](const int32_t* s) { return 1.2f * D(s, 1); }},
    {1, "DOMESTIC_C_WAR", kFloat, [](const int32_t* s) { return 0.4f * D(s, 1); }},
    {1, "DOMESTIC_C_TECH", kPercent, [](const int32_t* s) { return -0.02f * D(s, 1); }},
    {1, "DOMESTIC_C_PRO", kFloat, [](const int32_t* s) { return 2.0f * D(s, 1); }},

    {2, "DOMESTIC_I_STAB", kPercent, [](const int32_t* s) { return 0.05f * D(s, 2); }},
    {2, "DOMESTIC_I_WAR", kFloat, [](const int32_t* s) { return 0.4f * D(s, 2); }},
    {2, "DOMESTIC_I_TECH", kPercent, [](const int32_t* s) { return -0.03f * D(s, 2); }},
    {2, "DOMESTIC_I_MISS", kFloat, [](const int32_t* s) { return -0.4f * D(s, 2); }},
    {2, "DOMESTIC_I_COL", kFloat, [](const int32_t* s) { return -0.4f * D(s, 2); }},

    {3, "DOMESTIC_M_COL", kFloat, [](const int32_t* s) { return -0.2f * D(s, 3); }},
    {3, "DOMESTIC_M_MER", kFloat, [](const int32_t* s) { return -0.4f * D(s, 3); }},
    {3, "DOMESTIC_M_REF", kFloat, [](const int32_t* s) { return D(s, 3) > 0.0f ? 2.0f * D(s, 3) : 0.0f; }},
    {3, "DOMESTIC_M_COS", kPercent, [](const int32_t* s) { return -0.1f * D(s, 3); }},

    {4, "DOMESTIC_O_ART", kFloat, [](const int32_t* s) { return 2.0f * D(s, 4); }},
    {4, "DOMESTIC_O_SHO", kInteger, [](const int32_t* s) { return 0.25f * D(s, 4); }},
    {4, "DOMESTIC_O_SIE", kInteger, [](const int32_t* s) { return -0.25f * D(s, 4); }},
    {4, "DOMESTIC_O_MOR", kFloat, [](const int32_t* s) { return 0.04f * D(s, 4); }},
    {4, "EYRTSFORTLEVEL", kFortress, [](const int32_t* s) { return 5.0f * static_cast<float>(s[4]); }},

    {5, "DOMESTIC_L_INF", kFloat, [](const int32_t* s) { return -0.6f * D(s, 5); }},
    {5, "DOMESTIC_L_CAV", kFloat, [](const int32_t* s) { return -D(s, 5); }},
    {5, "DOMESTIC_L_WAR", kFloat, [](const int32_t* s) { return 2.0f * D(s, 5); }},
    {5, "DOMESTIC_L_GAL", kFloat, [](const int32_t* s) { return 0.6f * D(s, 5); }},
    {5, "DOMESTIC_L_TRA", kFloat, [](const int32_t* s) { return D(s, 5); }},
    {5, "DOMESTIC_L_LAN", kFloat, [](const int32_t* s) { return D(s, 5) > 0.0f ? 0.1f * D(s, 5) : 0.0f; }},
    {5, "DOMESTIC_L_NAV", kFloat, [](const int32_t* s) { return D(s, 5) < 0.0f ? -0.1f * D(s, 5) : 0.0f; }},
    {5, "DOMESTIC_L_COL", kFloat,
     [](const int32_t* s) {
         // Same rule as LandColonists: slider 0 gives +2.0, while slider 10 gives -2.0, halved to
         // -1.0.
         const float a = -0.4f * D(s, 5);
         return a < 0.0f ? a / 2.0f : a;
     }},
    {5, "DOMESTIC_A_TE", kFloat, [](const int32_t* s) { return -D(s, 5); }},
    {5, "DOMESTIC_L_ADJ", kFloat, [](const int32_t* s) { return 2.0f * D(s, 5); }},
    {5, "DOMESTIC_S_PRO", kFloat, [](const int32_t* s) { return D(s, 5); }},
    {5, "DOMESTIC_Q_MAN", kFloat, [](const int32_t* s) { return 5.0f * D(s, 5); }},

    {6, "DOMESTIC_Q_INF", kFloat, [](const int32_t* s) { return 0.4f * D(s, 6); }},
    {6, "DOMESTIC_Q_CAV", kFloat, [](const int32_t* s) { return 0.4f * D(s, 6); }},
    {6, "DOMESTIC_Q_LAN", kFloat, [](const int32_t* s) { return 0.05f * D(s, 6); }},
    {6, "DOMESTIC_Q_FIR", kInteger, [](const int32_t* s) { return 0.25f * D(s, 6); }},
    {6, "DOMESTIC_Q_MAN", kFloat, [](const int32_t* s) { return -5.0f * D(s, 6); }},

    {7, "DOMESTIC_S_INF", kFloat, [](const int32_t* s) { return -0.4f * D(s, 7); }},
    {7, "DOMESTIC_S_PRO", kFloat, [](const int32_t* s) { return -2.0f * D(s, 7); }},
    {7, "DOMESTIC_S_STA", kPercent, [](const int32_t* s) { return -0.1f * D(s, 7); }},
    {7, "DOMESTIC_S_LAN", kFloat, [](const int32_t* s) { return -0.05f * D(s, 7); }},
};

constexpr size_t kDescSize = 4096;

// The buffer must be kDescSize bytes long and already terminated, since the end is found with
// strlen. A line that does not fit is cut, and once 4095 characters are in, nothing more is added.
// Printing through "%s" keeps percent signs in the finished line literal.
void AppendLine(char* buffer, const char* line)
{
    const size_t n = std::strlen(buffer);
    if (n + 1 < kDescSize)
        std::snprintf(buffer + n, kDescSize - n, "%s", line);
}

}  // namespace

CLScript* CGXDomesticPolicy::GetScript() const
{
    // The cast holds only as long as the base class builds a CLSList; the sliders are appended
    // behind what it already put there.
    auto* list = static_cast<CLSList*>(CBoostable::GetScript());
    for (int p = 0; p < kSliders; ++p)
        list->Append(new CLSymbol(kSliderRows[p].token, new CLInteger(slider[p])));
    return list;
}

bool CGXDomesticPolicy::CanBoost() const
{
    if (CGXCheats::_isFreePolicy)
        return true;
    // Works on a copy, so asking never moves the stored date. With nextBoost at 1 January 1500,
    // the answer turns true on 1 January 1509, that day included.
    CDate from = nextBoost;
    from.AddYears(9);
    return CGXGame::GetCurrentDate() >= from;
}

// Keys may come in any order. A slider that is not mentioned keeps its present value, and of a
// repeated key the last one counts.
int CGXDomesticPolicy::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == 0)
            return 0;
        if (r == -1)
            parser.ParseError("policy : end of file inside the record");
        const CGXTokenType lhs = static_cast<CGXTokenType>(parser.GetLhs().type);
        const CToken& value = parser.GetRhs();
        if (lhs == TOK_DATE) {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left curly");
            // The date's own parser reads on from the opening brace through the same parser
            // object, so the loop then goes straight to the next statement without touching value
            // again.
            if (nextBoost.ParseFields(parser) == -1)
                parser.ParseError("policy : end of file inside the record");
            continue;
        }
        int p = 0;
        while (p < kSliders && kSliderRows[p].token != lhs)
            ++p;
        // No row matched, so p is one past the last slider. The store below depends on ParseError
        // not returning here.
        if (p == kSliders)
            parser.ParseError("unknown lhs in policy");
        // atoi gives 0 for text that is not a number, and the clamp brings values such as 14 or -3
        // to 10 or 0.
        slider[p] = Clamp(std::atoi(value.text));
    }
}

const char* CGXDomesticPolicy::GetKey(int p) { return InTable(p) ? kSliderRows[p].key : nullptr; }

CGXTokenType CGXDomesticPolicy::GetToken(int p) { return InTable(p) ? kSliderRows[p].token : TOK_NONE; }

const char* CGXDomesticPolicy::GetLeftName(int p)
{
    return InTable(p) ? TextStrings.GetString(kSliderRows[p].left) : nullptr;
}

const char* CGXDomesticPolicy::GetRightName(int p)
{
    return InTable(p) ? TextStrings.GetString(kSliderRows[p].right) : nullptr;
}

const char* CGXDomesticPolicy::GetPolicyDescription(int p)
{
    char key[32];
    // The index is not checked against the table; it goes into the key as it is, so 5 looks up
    // "POLICYDESC_5". Even the longest int fits in the 32 bytes.
    std::snprintf(key, sizeof key, "POLICYDESC_%d", p);
    return TextStrings.GetString(key);
}

int CGXDomesticPolicy::GetPolicyFromTag(CGXTokenType tag)
{
    // "land" is no keyword of the trigger; any word it does not know gives
    // the land slider, index 5.
    for (int p = 0; p < kSliders; ++p)
        if (p != kLand && kSliderRows[p].token == tag)
            return p;
    // TOK_LAND itself also ends up here, because the loop passes over its row.
    return kLand;
}

// Walks the whole effect table, formats the rows that belong to this slider and joins them. The
// buffer is shared by all countries and sliders, so a second call overwrites the text of the
// first. Line breaks are not added here and have to come from the localised texts.
const char* CGXDomesticPolicy::GetPolicyEffectsDesc(int p) const
{
    static char s_desc[kDescSize];
    s_desc[0] = '\0';
    if (!InTable(p))
        return s_desc;
    char line[1024];
    for (const EffectRow& row : kEffects) {
        if (row.slider != p)
            continue;
        const float v = row.value(slider);
        switch (row.shown) {
        case kInteger: {
            // Truncates toward zero before the sign is chosen. An offensive slider of 8 gives
            // 0.75, shown as 0 without a plus; 9 gives 1.0, shown as +1.
            const int i = static_cast<int>(v);
            FormatLocalised(line, sizeof line, row.key, {i > 0 ? "+" : "", i});
            break;
        }
        case kPercent: {
            // Turns a fraction into percent: centralization 10 gives -0.02 * 5 = -0.1, shown as
            // -10. Negative values bring their own minus, so only the plus is supplied.
            const double d = static_cast<double>(v * 100.0f);
            FormatLocalised(line, sizeof line, row.key, {d > 0.0 ? "+" : "", d});
            break;
        }
        case kFortress:
            // The layout is fixed here, and the localised string serves only as the label. An
            // offensive slider of 3 reads "+15.0/percent" after the colon.
            std::snprintf(line, sizeof line, "%s: %s%.1f/percent", TextStrings.GetString(row.key),
                          v > 0.0f ? "+" : "", static_cast<double>(v));
            break;
        default:
            FormatLocalised(line, sizeof line, row.key, {v > 0.0f ? "+" : "", static_cast<double>(v)});
        }
        AppendLine(s_desc, line);
    }
    return s_desc;
}
