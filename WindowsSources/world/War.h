// CGXWar: one war between two sides, each a war alliance owned by the war.
// For every pair of an attacking and a defending country it keeps the
// battle points each has won against the other, and it computes the war
// score (-100..+100) from those points, the provinces each side occupies and
// complete victories.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/Alliance.h"
#include "world/ObjectList.h"

class CGXParser;

// One battle-point byte. Every write that changes a value is counted, and
// the last are kept with their address and the change: a table's total, which
// the ambassadors ask for several times between two battles, follows the
// writes inside that table instead of summing 115,600 bytes again (a battle
// in another war changes nothing of it).
struct CGXScoreWrite {
    uintptr_t at;    // the byte, or the first of a row written at once
    int32_t change;  // to the sum of the bytes written
};

class CGXScoreByte {
public:
    // How many of the last writes are kept.
    static constexpr uint64_t kRecent = 256;
    CGXScoreByte() = default;
    CGXScoreByte(const CGXScoreByte&) = default;
    operator uint8_t() const { return m_value; }
    CGXScoreByte& operator=(uint8_t value)
    {
        Note(this, static_cast<int32_t>(value) - static_cast<int32_t>(m_value));
        m_value = value;
        return *this;
    }
    CGXScoreByte& operator=(const CGXScoreByte& other) { return *this = other.m_value; }
    // The writes that changed a score byte so far.
    static uint64_t Writes() { return s_writes; }
    // The change that the writes into [begin, end) made to the sum of those
    // bytes since the count of writes was `since`; false when more writes
    // came since than are kept.
    static bool ChangeSince(uint64_t since, const void* begin, const void* end, int64_t& change)
    {
        if (s_writes - since > kRecent)
            return false;
        const auto first = reinterpret_cast<uintptr_t>(begin), last = reinterpret_cast<uintptr_t>(end);
        change = 0;
        for (uint64_t n = since; n < s_writes; ++n) {
            const CGXScoreWrite& w = s_recent[n % kRecent];
            if (w.at >= first && w.at < last)
                change += w.change;
        }
        return true;
    }

private:
    friend class CGXWarScore;
    // One write, of a byte or of a run of bytes written directly from its
    // first, with the change to their sum.
    static void Note(const CGXScoreByte* first, int32_t change)
    {
        // A write of the value already there changes no sum (a new war
        // clears 680 rows of zeros): it would only push the others out.
        if (change == 0)
            return;
        s_recent[s_writes % kRecent] = CGXScoreWrite{reinterpret_cast<uintptr_t>(first), change};
        ++s_writes;
    }
    uint8_t m_value = 0;
    static inline uint64_t s_writes = 1;
    static inline CGXScoreWrite s_recent[kRecent] = {};
};
static_assert(sizeof(CGXScoreByte) == 1, "a row of score bytes is read as plain bytes");

// One row of battle points, one unsigned byte per country id.
class CGXWarScore : public CLScripter {
public:
    static constexpr int kSlots = 340;
    CLScript* GetScript() override { return static_cast<const CGXWarScore*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}
    int ParseFields(CGXParser& parser) override;
    unsigned GetOurTotal() const;
    // Every point of the row becomes 0.
    void Clear();
    // The row as plain bytes.
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(score); }
    CGXScoreByte score[kSlots];
};

// The rows of one side of a war: row = a country of the side, column = an
// enemy country. Only the rows of the side's participants are saved.
class CGXWarScoreDB : public CLScripter {
public:
    static constexpr int kSlots = 340;
    static constexpr int kCap = 95;
    CGXWarScoreDB() = default;
    // A copy sums its rows anew: the writes kept are those of its address.
    CGXWarScoreDB(const CGXWarScoreDB& other) : CLScripter() { *this = other; }
    CGXWarScoreDB& operator=(const CGXWarScoreDB& other)
    {
        for (int r = 0; r < kSlots; ++r)
            row[r] = other.row[r];
        side = other.side;
        m_summed = false;
        return *this;
    }
    CLScript* GetScript() override { return static_cast<const CGXWarScoreDB*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}
    int ParseFields(CGXParser& parser) override;
    // Row `to` becomes a copy of row `from`; then in every row the entry for
    // `to` becomes the entry for `from`, capped at 95.
    void SetFrom(int to, int from);
    // The points of every row: the last sum with the changes written since,
    // summed again only when more writes came than are kept.
    unsigned Total() const;
    CGXWarScore row[kSlots];
    CGXAlliance* side = nullptr;

private:
    mutable unsigned m_total = 0;
    mutable uint64_t m_totalAt = 0;  // the score writes when m_total was last known
    mutable bool m_summed = false;
};

// The sum of the war values of the listed provinces whose owner is x (or a
// participant of the side when x is 0). Ids outside the table are skipped.
int GetOccupiedScore(const CList<int>& provinces, CGXCountryID x, const CGXAlliance& side);
// One line per province counted by GetOccupiedScore, appended to text.
void AppendOccupiedScoreDescription(char* text, int size, const CList<int>& provinces, CGXCountryID x,
                                    const CGXAlliance& side, int sign);
const char* GetOccupiedScoreDescription(const CList<int>& provinces, CGXCountryID x, const CGXAlliance& side,
                                        int sign);

class CGXWar : public CGXObj, public CGXDynamicObject, public CLScripter {
public:
    static constexpr int kBattleBuffer = 4096;
    static constexpr int kScoreBuffer = 8192;
    static constexpr int kOccupationBuffer = 16384;

    CGXWar() = default;
    ~CGXWar() override;
    CGXWar* AsWar() override { return this; }

    unsigned GetBattleScoreAttacker(CGXCountryID a, CGXCountryID d) const;
    unsigned GetBattleScoreDefender(CGXCountryID a, CGXCountryID d) const;
    CGXWarScore* GetMyScore(CGXCountryID k);
    int GetWarScore(CGXCountryID asker, CGXCountryID ours, CGXCountryID theirs) const;
    bool HasACompleteVictory(CGXCountryID winner, const CGXAlliance* winnerSide, CGXCountryID loser) const;
    bool WillSplitWarRemoveCompleteVictoryAgainstCountry(CGXCountryID k, const CGXAlliance* ourSide,
                                                         CGXCountryID enemy) const;
    bool WillSplitWarRemoveAllianceCompleteVictory(CGXCountryID k) const;
    bool IsAttacker(CGXCountryID k) const { return attackers && attackers->IsParticipant(k); }

    const char* GetWarScoreDescription(CGXCountryID asker, CGXCountryID ours, CGXCountryID theirs) const;
    const char* GetBattleScoreAttackerDescription(CGXCountryID a, CGXCountryID d, int sign) const;
    const char* GetBattleScoreDefenderDescription(CGXCountryID a, CGXCountryID d, int sign) const;
    void Dump() const {}

    // Makes both sides as new war alliances (new ids) when they are missing.
    void MakeSides();

    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override { return static_cast<const CGXWar*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    CDate startDate;
    CDate lastBattleDate;
    CGXAlliance* attackers = nullptr;  // owned
    CGXAlliance* defenders = nullptr;  // owned
    CGXWarScoreDB attackerScore;
    CGXWarScoreDB defenderScore;

private:
    // The battle lines of one table into text (the attacker table when
    // attackerTable is set).
    void AppendBattleLines(char* text, int size, bool attackerTable, CGXCountryID a, CGXCountryID d,
                           int sign) const;
};
