/*
 * Reckons who is winning a war, explains that figure in text lines, and reads and writes the war's
 * record. Each side has a table whose rows are winners, whose columns are losers and whose cells
 * hold battle points. GetWarScore joins these points with the war value of occupied provinces,
 * unless one side is completely beaten, and GetWarScoreDescription follows the same steps so that
 * its lines explain the number. In the score queries a country id of 0 stands for a whole side.
 * The table's total is cached against a write counter shared by the score bytes.
 */
#include "world/War.h"

#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "world/DiplomacyHelpers.h"
#include "world/Province.h"
#include "nations/Country.h"

HX_FILE_LOGGER(s_log);

namespace {

// Fills a fixed buffer line by line: a line is kept only when the whole of
// it (with its line end) fits, and after the first line that does not fit
// nothing more is added, so the text ends at the last whole line.
struct LineSink {
    char* text;
    int size;
    bool full = false;
    void Add(const char* line)
    {
        if (full || size <= 0)
            return;
        const size_t used = std::strlen(text);
        const size_t need = std::strlen(line) + 1;  // the line end
        // The extra one is the terminating zero. With 10 characters used in a buffer of 16, a
        // four-letter line fits exactly (10 + 5 + 1) and a five-letter one closes the sink.
        if (used + need + 1 > static_cast<size_t>(size)) {
            full = true;
            return;
        }
        std::memcpy(text + used, line, need - 1);
        text[used + need - 1] = '\n';
        text[used + need] = '\0';
    }
    void AddText(const char* more)
    {
        // Appends already built lines one by one.
        while (more && *more) {
            const char* end = std::strchr(more, '\n');
            const size_t n = end ? static_cast<size_t>(end - more) : std::strlen(more);
            char line[1024];
            // A piece longer than 1023 characters is cut to that length before Add judges whether
            // it fits.
            const size_t k = n < sizeof line - 1 ? n : sizeof line - 1;
            std::memcpy(line, more, k);
            line[k] = '\0';
            Add(line);
            more = end ? end + 1 : more + n;
        }
    }
};

const char* NameOf(CGXCountryID id) { return CCountryDB::IDToName(id); }

// Colonies and provinces without a city neither prevent nor prove a complete victory.
bool Counts(const CProvince* p) { return p && p->hasCity && !p->isColony; }

// An empty or absent side gives 0, the same value the score queries read as "everyone".
CGXCountryID First(const CGXAlliance* side)
{
    return side && !side->participants.IsEmpty() ? *side->participants.Begin() : 0;
}

// The limit must not be negative; it bounds both directions, so a limit of 95 turns -140 into -95.
int ClampTo(int v, int limit) { return v < -limit ? -limit : (v > limit ? limit : v); }

// The sum of the points of one row. The leaders' war score adds up both
// whole tables, 231,200 bytes, each time an ambassador weighs a war: the
// bytes are summed sixteen at a time where the processor can.
unsigned RowTotal(const uint8_t* row)
{
    int c = 0;
    unsigned sum = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i wide = zero;
    for (; c + 16 <= CGXWarScore::kSlots; c += 16) {
        // Summing differences against zero adds up plain bytes: each half of the register receives
        // the sum of its eight bytes as a 64-bit number, so no byte can overflow. The two halves
        // are joined after the loop.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c));
        wide = _mm_add_epi64(wide, _mm_sad_epu8(bytes, zero));
    }
    sum = static_cast<unsigned>(_mm_cvtsi128_si32(wide)) +
          static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(wide, 8)));
#endif
    // Takes the bytes left over after the last whole sixteen, or the entire row where SSE2 is
    // absent.
    for (; c < CGXWarScore::kSlots; ++c)
        sum += row[c];
    return sum;
}

// The sum of every row of a table, as RowTotal adds them one by one: the
// rows' sums are gathered in one register, and the few bytes at the end of
// each row are read with the bytes before them and the rest masked away.
unsigned TableTotal(const CGXWarScoreDB& table)
{
#if defined(__SSE2__)
    constexpr int kWhole = CGXWarScore::kSlots / 16 * 16;
    constexpr int kTail = CGXWarScore::kSlots - kWhole;
    static_assert(CGXWarScore::kSlots >= 16 && kTail > 0, "a row ends in a part of sixteen bytes");
    const __m128i zero = _mm_setzero_si128();
    // Keeps only the top kTail bytes of a register. With rows of 340 slots, 336 are read in whole
    // blocks and 4 remain, so the shift by 12 leaves the last four bytes set.
    const __m128i tailMask = _mm_slli_si128(_mm_set1_epi8(static_cast<char>(0xFF)), 16 - kTail);
    __m128i wide = zero;
    for (const CGXWarScore& r : table.row) {
        const uint8_t* row = r.Bytes();
#pragma GCC unroll 32
        for (int c = 0; c < kWhole; c += 16)
            wide = _mm_add_epi64(wide, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c)), zero));
        // Loading the row's final sixteen bytes avoids reading past its end. In a row of 340 these
        // are bytes 324 to 339; the mask drops 324 to 335, which the loop has already counted.
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + CGXWarScore::kSlots - 16));
        wide = _mm_add_epi64(wide, _mm_sad_epu8(_mm_and_si128(last, tailMask), zero));
    }
    return static_cast<unsigned>(_mm_cvtsi128_si32(wide)) +
           static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(wide, 8)));
#else
    unsigned sum = 0;
    for (const CGXWarScore& r : table.row)
        sum += RowTotal(r.Bytes());
    return sum;
#endif
}

// The points of one side's table that `winner` (every row when 0) took from
// `loser` (every column when 0). The peace checks ask for it many times a
// day: only the rows and columns asked for are walked.
unsigned SumOfScores(const CGXWarScoreDB& table, CGXCountryID winner, CGXCountryID loser)
{
    // Only the sum of the entire table is cached; narrower questions are added up afresh.
    if (winner == 0 && loser == 0)
        return table.Total();
    const int first = winner != 0 ? winner : 0;
    const int last = winner != 0 ? winner + 1 : CGXWarScore::kSlots;
    unsigned sum = 0;
    for (int r = first; r < last; ++r) {
        const uint8_t* row = table.row[r].Bytes();
        // One named loser costs a single cell per row, while 0 needs the sum of the whole row.
        sum += loser != 0 ? row[loser] : RowTotal(row);
    }
    return sum;
}

const CList<int>* ControlledBy(CGXCountryID id)
{
    CGXCountry* c = diplo::Country(id);
    return c ? &c->m_controlledProvinces : nullptr;
}

}  // namespace

// ------------------------------------------------------------ score rows

CLScript* CGXWarScore::GetScript() const
{
    auto* list = new CLSList;
    for (int k = 0; k < kSlots; ++k)
        if (score[k])
            list->Append(new CLSymbol(new CLIdentifier(CCountryDB::IDToTag(k)), new CLInteger(score[k])));
    return list;
}

int CGXWarScore::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CGXCountryID id = CCountryDB::TagToID(parser.GetLhs().text);
        // Slot 0 is refused along with unknown tags, because id 0 means "every country" in the
        // sums.
        if (id <= 0 || id >= kSlots)
            parser.ParseError("illegal tag");
        score[id] = static_cast<uint8_t>(ScriptTextToInt(parser.GetRhs().text) & 0xFF);
    }
    return r == -1 ? -1 : 0;
}

void CGXWarScore::Clear()
{
    // A new war clears all 680 rows of its tables: one noted write for the
    // row, at its first byte, which lies inside the row's table like every
    // byte of it.
    const int32_t before = static_cast<int32_t>(RowTotal(Bytes()));
    // Writing m_value directly leaves the reporting to the single Note below. The old sum had to
    // be taken first: a row that held 12 points reports a change of -12, which lets a cached total
    // be adjusted instead of added up again.
    for (CGXScoreByte& b : score)
        b.m_value = 0;
    CGXScoreByte::Note(score, -before);
}

unsigned CGXWarScore::GetOurTotal() const
{
    unsigned sum = 0;
    for (uint8_t v : score)
        sum += v;
    return sum;
}

CLScript* CGXWarScoreDB::GetScript() const
{
    auto* list = new CLSList;
    // Without a side there is no telling whose rows to write, so the list stays empty. With one,
    // only the rows of its present participants are saved.
    if (!side)
        return list;
    for (auto it = side->participants.Begin(); !it.IsEnd(); it = it.Next())
        if (*it >= 0 && *it < kSlots)
            list->Append(new CLSymbol(new CLIdentifier(CCountryDB::IDToTag(*it)), row[*it].GetScript()));
    return list;
}

// Reads a nested block for each winner's tag. The side is not consulted, so the scores may stand
// before the participants in the file, and rows the record does not name keep their values.
int CGXWarScoreDB::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CGXCountryID id = CCountryDB::TagToID(parser.GetLhs().text);
        if (id <= 0 || id >= kSlots)
            parser.ParseError("illegal tag");
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("no left curly");
        // The row's reader consumes its own closing brace; only the end of the file has to be
        // passed on.
        if (row[id].ParseFields(parser) == -1)
            return -1;
    }
    return r == -1 ? -1 : 0;
}

unsigned CGXWarScoreDB::Total() const
{
    // The counter covers writes to score bytes of other tables too, so a new value does not prove
    // that this table changed.
    if (m_totalAt != CGXScoreByte::Writes()) {
        int64_t change = 0;
        // Looks only at changes inside this table's own rows. With a cached total of 50 and one
        // cell raised from 3 to 7, the change is 4 and the total becomes 54. Before the first full
        // sum there is no base to adjust, and when ChangeSince answers false the table is added up
        // anew.
        if (m_summed && CGXScoreByte::ChangeSince(m_totalAt, row, row + kSlots, change)) {
            m_total = static_cast<unsigned>(static_cast<int64_t>(m_total) + change);
        } else {
            m_total = TableTotal(*this);
            m_summed = true;
        }
        m_totalAt = CGXScoreByte::Writes();
    }
    return m_total;
}

// Gives country `to` the points of country `from`, both as winner (the row) and as loser (the
// column), overwriting what `to` had. The points of `from` stay where they are.
void CGXWarScoreDB::SetFrom(int to, int from)
{
    if (to < 0 || to >= kSlots || from < 0 || from >= kSlots)
        return;
    row[to] = row[from];
    // The row is copied first because this loop visits it too, and so sets the new row's own
    // column from the copied values. Points copied into the column stop at kCap.
    for (CGXWarScore& r : row) {
        const uint8_t v = r.score[from];
        r.score[to] = v > kCap ? kCap : v;
    }
}

// ------------------------------------------------------------ occupation

int GetOccupiedScore(const CList<int>& provinces, CGXCountryID x, const CGXAlliance& side)
{
    int sum = 0;
    for (auto it = provinces.Begin(); !it.IsEnd(); it = it.Next()) {
        CProvince* p = diplo::Province(*it);
        if (!p || !p->owner)
            continue;
        const CGXCountryID owner = p->owner->GetCountryID();
        if (x != 0 ? owner == x : side.participants.Contains(owner))
            sum += p->GetWarValue();
    }
    return sum;
}

// Picks provinces by the same test as GetOccupiedScore, so the lines account for its sum. A
// positive sign describes losses and shows the value negated; zero or a negative sign describes
// gains and shows it as it is.
void AppendOccupiedScoreDescription(char* text, int size, const CList<int>& provinces, CGXCountryID x,
                                    const CGXAlliance& side, int sign)
{
    LineSink sink{text, size};
    for (auto it = provinces.Begin(); !it.IsEnd(); it = it.Next()) {
        CProvince* p = diplo::Province(*it);
        if (!p || !p->owner)
            continue;
        const CGXCountryID owner = p->owner->GetCountryID();
        if (!(x != 0 ? owner == x : side.participants.Contains(owner)))
            continue;
        const int value = p->GetWarValue();
        char line[512];
        if (sign < 1)
            FormatLocalised(line, sizeof line, "WARDESC_LIBERATED", {value, p->GetName()});
        else
            FormatLocalised(line, sizeof line, "WARDESC_OCCUPIED", {-value, p->GetName()});
        sink.Add(line);
    }
}

const char* GetOccupiedScoreDescription(const CList<int>& provinces, CGXCountryID x, const CGXAlliance& side,
                                        int sign)
{
    // The buffer is shared by all calls: the text lasts until the next one, and a caller that
    // needs it longer must copy it.
    static char text[CGXWar::kOccupationBuffer];
    text[0] = '\0';
    AppendOccupiedScoreDescription(text, sizeof text, provinces, x, side, sign);
    return text;
}

// ------------------------------------------------------------ the war

CGXWar::~CGXWar()
{
    delete attackers;
    delete defenders;
}

void CGXWar::MakeSides()
{
    // Walking the addresses of the two members lets the loop fill in whichever side is absent and
    // leave an existing one alone.
    for (CGXAlliance** side : {&attackers, &defenders}) {
        if (*side)
            continue;
        *side = new CGXAlliance;
        (*side)->Create();
        (*side)->Init();
        (*side)->type = CGXAlliance::kWar;
    }
    // The tables need these links to know whose rows to save, so they are set again even if no
    // side had to be made.
    attackerScore.side = attackers;
    defenderScore.side = defenders;
}

unsigned CGXWar::GetBattleScoreAttacker(CGXCountryID a, CGXCountryID d) const
{
    if (a < 0 || a >= CGXWarScore::kSlots || d < 0 || d >= CGXWarScore::kSlots)
        return 0;
    return SumOfScores(attackerScore, a, d);
}

// The arguments keep the order attacker, defender, but in this table the defenders are the
// winners, so they are swapped for the sum.
unsigned CGXWar::GetBattleScoreDefender(CGXCountryID a, CGXCountryID d) const
{
    if (a < 0 || a >= CGXWarScore::kSlots || d < 0 || d >= CGXWarScore::kSlots)
        return 0;
    return SumOfScores(defenderScore, d, a);
}

CGXWarScore* CGXWar::GetMyScore(CGXCountryID k)
{
    if (k < 0 || k >= CGXWarScore::kSlots)
        return nullptr;
    // Whoever is not an attacker is given a row of the defenders' table, with no check that the
    // country takes part in the war.
    return IsAttacker(k) ? &attackerScore.row[k] : &defenderScore.row[k];
}

// Tells whether w, or any mix of W's participants when w is 0, controls every counted province l
// owns while l itself controls none. A loser with no counted province, owned or controlled, passes
// both loops and counts as beaten.
bool CGXWar::HasACompleteVictory(CGXCountryID w, const CGXAlliance* W, CGXCountryID l) const
{
    CGXCountry* loser = diplo::Country(l);
    if (!loser)
        return false;
    bool answer = true;
    for (auto it = loser->m_ownedProvinces.Begin(); answer && !it.IsEnd(); it = it.Next()) {
        CProvince* p = diplo::Province(*it);
        if (!Counts(p))
            continue;
        const CGXCountryID controller = diplo::ControllerOf(p);
        if (w != 0)
            answer = controller == w;
        else
            answer = W && controller >= 0 && W->participants.Contains(controller);
    }
    // Holding even one counted province, its own or a foreign one, keeps the loser from being
    // completely beaten.
    for (auto it = loser->m_controlledProvinces.Begin(); !it.IsEnd(); it = it.Next())
        if (Counts(diplo::Province(*it)))
            return false;
    return answer;
}

// Scores the war as the asker sees it, positive when its side is ahead. Only a complete victory
// gives 100 or -100; everything else ends within 99 either way.
int CGXWar::GetWarScore(CGXCountryID asker, CGXCountryID ours, CGXCountryID theirs) const
{
    if (!attackers || !defenders)
        return 0;
    // An asker who is not among the attackers is taken for a defender. The sign s then turns every
    // attacker-minus-defender figure into the asker's view.
    const int s = attackers->IsParticipant(asker) ? 1 : -1;
    CGXCountryID a = s > 0 ? ours : theirs;
    CGXCountryID d = s > 0 ? theirs : ours;
    // When a whole side is asked about, its first participant alone stands for it as the loser.
    if (HasACompleteVictory(d, defenders, a != 0 ? a : First(attackers)))
        return s * -100;
    if (HasACompleteVictory(a, attackers, d != 0 ? d : First(defenders)))
        return s * 100;
    // For a defending asker, 30 points for the attackers and 10 for the defenders give -1 * (30 -
    // 10) = -20.
    int score = s * (static_cast<int>(GetBattleScoreAttacker(a, d)) - static_cast<int>(GetBattleScoreDefender(a, d)));
    // Capped before occupation is added, so that provinces still weigh in a war full of battles:
    // 140 points become 95, and losing provinces worth 10 brings that to 85.
    score = ClampTo(score, 95);
    // A side of one country is narrowed to that country only now. The battle sums above need the
    // 0, with which they take in every row and column, including those of countries no longer on
    // the side.
    if (a == 0 && attackers->participants.GetSize() == 1)
        a = First(attackers);
    if (d == 0 && defenders->participants.GetSize() == 1)
        d = First(defenders);
    auto occupied = [](CGXCountryID holder, const CGXAlliance& holders, CGXCountryID x, const CGXAlliance& xs) {
        int sum = 0;
        if (holder != 0) {
            if (const CList<int>* list = ControlledBy(holder))
                sum += GetOccupiedScore(*list, x, xs);
        } else {
            for (auto it = holders.participants.Begin(); !it.IsEnd(); it = it.Next())
                if (const CList<int>* list = ControlledBy(*it))
                    sum += GetOccupiedScore(*list, x, xs);
        }
        return sum;
    };
    // Continuing the defender's -20: if the defenders hold attackers' provinces worth 8,
    // subtracting -1 * 8 gives -12; if the attackers hold provinces worth 5, adding -1 * 5 gives
    // -17.
    score -= s * occupied(d, *defenders, a, *attackers);
    score += s * occupied(a, *attackers, d, *defenders);
    return ClampTo(score, 99);
}

// Answers whether the side W has e completely beaten only through k's share of the occupation, so
// that k leaving the war would end that state.
bool CGXWar::WillSplitWarRemoveCompleteVictoryAgainstCountry(CGXCountryID k, const CGXAlliance* W,
                                                             CGXCountryID e) const
{
    CGXCountry* enemy = diplo::Country(e);
    if (!enemy || enemy->m_ownedProvinces.IsEmpty())
        return false;
    int held = 0, total = 0;
    for (auto it = enemy->m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        ++total;
        if (diplo::ControllerOf(diplo::Province(*it)) == k)
            ++held;
    }
    // If k holds nothing, its leaving takes nothing away; if it holds everything, the victory does
    // not rest on its allies. With five provinces, only one to four held by k go on to the victory
    // test.
    if (held == total || held == 0)
        return false;
    return HasACompleteVictory(0, W, e);
}

bool CGXWar::WillSplitWarRemoveAllianceCompleteVictory(CGXCountryID k) const
{
    if (!attackers || !defenders)
        return false;
    const CGXAlliance* ours = IsAttacker(k) ? attackers : defenders;
    const CGXAlliance* theirs = ours == attackers ? defenders : attackers;
    // One enemy whose defeat depends on k is enough.
    for (auto it = theirs->participants.Begin(); !it.IsEnd(); it = it.Next())
        if (WillSplitWarRemoveCompleteVictoryAgainstCountry(k, ours, *it))
            return true;
    return false;
}

// Adds one line per winning country that has points. A side's table is read with the winner as
// row, so a and d change places for the defenders' table, as in GetBattleScoreDefender.
void CGXWar::AppendBattleLines(char* text, int size, bool attackerTable, CGXCountryID a, CGXCountryID d,
                               int sign) const
{
    LineSink sink{text, size};
    const CGXWarScoreDB& table = attackerTable ? attackerScore : defenderScore;
    const CGXCountryID winner = attackerTable ? a : d;
    const CGXCountryID loser = attackerTable ? d : a;
    const CGXAlliance* losingSide = attackerTable ? defenders : attackers;
    if (winner < 0 || winner >= CGXWarScore::kSlots || loser < 0 || loser >= CGXWarScore::kSlots)
        return;
    auto line = [&](int points, const char* label) {
        const int signed_ = points * sign;
        // Rows without points yield no line, which keeps the walk over all slots from filling the
        // text.
        if (points == 0)
            return;
        char body[512];
        FormatLocalised(body, sizeof body, "WARDESC_BATTLE", {signed_, label});
        char full[520];
        std::snprintf(full, sizeof full, "%c%s", signed_ > 0 ? '+' : '-', body);
        sink.Add(full);
    };
    char label[256];
    for (int w = 0; w < CGXWarScore::kSlots; ++w) {
        if (winner != 0 && w != winner)
            continue;
        if (loser != 0) {
            std::snprintf(label, sizeof label, "%s (%s)", NameOf(loser), NameOf(w));
            line(table.row[w].score[loser], label);
        } else {
            // With no single loser asked for, the label names the first country of the losing side
            // for all of them, and the points are the winner's whole row.
            std::snprintf(label, sizeof label, "%s & Al. (%s)", NameOf(First(losingSide)), NameOf(w));
            line(static_cast<int>(table.row[w].GetOurTotal()), label);
        }
    }
}

const char* CGXWar::GetBattleScoreAttackerDescription(CGXCountryID a, CGXCountryID d, int sign) const
{
    // This buffer is separate from the defenders' one, so both texts can be held at the same time;
    // each is overwritten by the next call of its own method.
    static char text[kBattleBuffer];
    text[0] = '\0';
    AppendBattleLines(text, sizeof text, true, a, d, sign);
    return text;
}

const char* CGXWar::GetBattleScoreDefenderDescription(CGXCountryID a, CGXCountryID d, int sign) const
{
    static char text[kBattleBuffer];
    text[0] = '\0';
    AppendBattleLines(text, sizeof text, false, a, d, sign);
    return text;
}

// Follows GetWarScore step by step, with the same victory tests in the same order, so changes to
// one must be carried over to the other. The returned text lasts until the next call.
const char* CGXWar::GetWarScoreDescription(CGXCountryID asker, CGXCountryID ours, CGXCountryID theirs) const
{
    static char text[kScoreBuffer];
    text[0] = '\0';
    if (!attackers || !defenders)
        return text;
    LineSink sink{text, static_cast<int>(sizeof text)};
    const int s = attackers->IsParticipant(asker) ? 1 : -1;
    CGXCountryID a = s > 0 ? ours : theirs;
    CGXCountryID d = s > 0 ? theirs : ours;
    if (HasACompleteVictory(d, defenders, a != 0 ? a : First(attackers))) {
        // WARDESC_US is chosen whenever the asker's own side is the beaten one, here and in the
        // opposite case below.
        sink.Add(TextStrings.GetString(s > 0 ? "WARDESC_US" : "WARDESC_THEM"));
        return text;
    }
    if (HasACompleteVictory(a, attackers, d != 0 ? d : First(defenders))) {
        sink.Add(TextStrings.GetString(s < 0 ? "WARDESC_US" : "WARDESC_THEM"));
        return text;
    }
    // The opposite signs mirror s * (attackers - defenders) in the score: for an attacking asker
    // the attackers' points are shown as gains and the defenders' as losses.
    sink.AddText(GetBattleScoreAttackerDescription(a, d, s));
    sink.AddText(GetBattleScoreDefenderDescription(a, d, -s));
    if (a == 0 && attackers->participants.GetSize() == 1)
        a = First(attackers);
    if (d == 0 && defenders->participants.GetSize() == 1)
        d = First(defenders);
    auto lines = [&](CGXCountryID holder, const CGXAlliance& holders, CGXCountryID x, const CGXAlliance& xs,
                     int sign) {
        auto one = [&](CGXCountryID h) {
            if (const CList<int>* list = ControlledBy(h)) {
                // One buffer serves every holder in turn, so it is emptied before each use and its
                // lines are copied into the sink at once.
                static char part[kOccupationBuffer];
                part[0] = '\0';
                AppendOccupiedScoreDescription(part, sizeof part, *list, x, xs, sign);
                sink.AddText(part);
            }
        };
        if (holder != 0)
            one(holder);
        else
            for (auto it = holders.participants.Begin(); !it.IsEnd(); it = it.Next())
                one(*it);
    };
    // What the defenders hold is a loss for an attacking asker, so s is passed as it is; what the
    // attackers hold takes -s and becomes a gain.
    lines(d, *defenders, a, *attackers, s);
    lines(a, *attackers, d, *defenders, -s);
    return text;
}

// ------------------------------------------------------------ the record

int CGXWar::ParseFields(CGXParser& parser)
{
    // Old sides go first, and the pointers are cleared with them: the tables must not keep links
    // to deleted sides, and the check after the loop can then tell whether the record named both.
    delete attackers;
    delete defenders;
    attackers = defenders = nullptr;
    attackerScore.side = defenderScore.side = nullptr;
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        const int key = parser.GetLhs().type;
        switch (key) {
        case TOK_DATE:
        case TOK_ENDDATE: {
            CDate& d = key == TOK_DATE ? startDate : lastBattleDate;
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_ATTACKERS:
        case TOK_DEFENDERS: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            // Held by a unique_ptr until it is set up, then handed to the war. A second block for
            // the same side replaces the first.
            auto side = std::make_unique<CGXAlliance>();
            side->Create();
            side->Init();
            side->type = CGXAlliance::kWar;
            CGXAlliance*& slot = key == TOK_ATTACKERS ? attackers : defenders;
            delete slot;
            slot = side.release();
            (key == TOK_ATTACKERS ? attackerScore : defenderScore).side = slot;
            // The war already owns the side here, so a file that ends inside the block leaves
            // nothing to free by hand.
            if (slot->ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_ATTACKERSCORE:
        case TOK_DEFENDERSCORE:
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            if ((key == TOK_ATTACKERSCORE ? attackerScore : defenderScore).ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_ID: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            Create(id);
            break;
        }
        default:
            parser.ParseError("WAR : Unexpected field");
        }
    }
    // A record that carried no id receives a fresh one, so the war can be referred to after
    // loading.
    if (GetID() == NOID)
        Create();
    if (!attackers || !defenders)
        parser.ParseError("War specified without both attacker and defender ");
    // A side without a country ends the war at the first flag update, as
    // it does in a running game: the file stays readable, but not silently.
    if (attackers->participants.IsEmpty() || defenders->participants.IsEmpty())
        s_log.error("War specified without both attacker and defender at line %d of %s: the war ends at once",
                    parser.GetLine(), parser.GetPath());
    return r == -1 ? -1 : 0;
}

CLScript* CGXWar::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_DATE, startDate.GetScript()));
    list->Append(new CLSymbol(TOK_ENDDATE, lastBattleDate.GetScript()));
    // The scores are written ahead of the sides, which suits reading because the tables parse
    // without them. Writing does need the sides: they decide which rows appear.
    list->Append(new CLSymbol(TOK_DEFENDERSCORE, defenderScore.GetScript()));
    list->Append(new CLSymbol(TOK_ATTACKERSCORE, attackerScore.GetScript()));
    if (attackers)
        list->Append(new CLSymbol(TOK_ATTACKERS, attackers->GetScript()));
    if (defenders)
        list->Append(new CLSymbol(TOK_DEFENDERS, defenders->GetScript()));
    return list;
}
