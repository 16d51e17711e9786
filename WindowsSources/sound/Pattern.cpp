/*
 * Steps through tables of rows and plays their effects in rhythm. UpdatePatterns takes the middle
 * of the map view as the listener and calls UpdateSong on the listed patterns. There two nested
 * countdowns, calls per step and steps per row, decide when the next row is due. The tables are
 * shared through pointers and only read; each pattern keeps its own place in them.
 */
#include "sound/Pattern.h"

#include <cmath>
#include <vector>

#include "foundation/Random.h"
#include "graphics/ImageBase.h"
#include "sound/Sound.h"
#include "sprites/GameMapBase.h"

namespace {

constexpr SRow Play(int steps, int a, int b, int c)
{
    return SRow{SRow::kPlay, static_cast<uint8_t>(steps), 98, {a, b, c}, 128, 128, 3};
}
constexpr SRow Jump(int row) { return SRow{SRow::kJump, static_cast<uint8_t>(row), 86, {0, 0, 0}, 128, 128, 3}; }
constexpr SRow Wait(int steps) { return SRow{SRow::kWait, static_cast<uint8_t>(steps), 86, {0, 0, 0}, 128, 128, 3}; }

}  // namespace

// The sounds are effect slots, here the three sword clashes. A round lasts 56 steps, the sum of
// its rows, before the jump back to row 0.
SRow SwordLandCombat[] = {
    Play(4, 27, 28, 29), Play(4, 27, 28, 29), Play(4, 27, 28, 29), Play(8, 27, 28, 29), Play(4, 27, 28, 29),
    Play(8, 27, 28, 29), Play(6, 27, 28, 29), Play(4, 27, 28, 29), Play(14, 27, 28, 29), Jump(0),
};

SRow MusketLandCombat[] = {
    Play(8, 30, 31, 32),  Play(12, 30, 31, 32), Play(8, 30, 31, 32),  Play(12, 30, 31, 32), Play(12, 30, 31, 32),
    Play(8, 30, 31, 32),  Play(12, 30, 31, 32), Play(12, 30, 31, 32), Play(16, 30, 31, 32), Jump(0),
};

// One shot, then it waits for ever.
SRow CannonLandCombat[] = {
    Play(12, 33, 34, 35),
    Wait(16),
    Jump(1),
};

SRow CannonNavalCombat[] = {
    Play(8, 36, 37, 38),  Play(12, 36, 37, 38), Play(8, 36, 37, 38),  Play(12, 36, 37, 38), Play(12, 36, 37, 38),
    Play(8, 36, 37, 38),  Play(12, 36, 37, 38), Play(12, 36, 37, 38), Play(16, 36, 37, 38), Jump(0),
};

CPatternList PatternPlayer;

namespace {
constexpr int kMaxRowsPerStep = 1024;
}  // namespace

CPattern::CPattern(SRow* rows, int period, CPoint position) : m_pRows(rows), m_nPeriod(period), m_Position(position) {}

void CPattern::Init()
{
    m_nRow = 0;
    m_nRowCountdown = 1;
    m_nTickCountdown = 1;
}

SVolumePan CPattern::CalculatePan(CPoint listener) const
{
    if (m_Position.x == -1 && m_Position.y == -1) {
        const SRow& row = m_pRows[m_nRow];
        return {row.volume, row.pan};
    }
    const double dx = static_cast<double>(listener.x) - m_Position.x;
    const double dy = static_cast<double>(listener.y) - m_Position.y;
    // At 300 across and 400 down the distance is 500, so d is 250, q is 62 and the volume 130. It
    // reaches 0 at a distance of 1536.
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy) * 0.5);
    const int q = d >> 2;
    const int volume = q <= 192 ? 192 - q : 0;
    // Positive when the pattern lies to the right of the listener; the clamp keeps the pan between
    // 64 and 192.
    int offset = m_Position.x - listener.x;
    if (offset < -64)
        offset = -64;
    if (offset > 64)
        offset = 64;
    return {static_cast<uint16_t>(volume), static_cast<uint16_t>(128 + offset)};
}

int CPattern::UpdateSong(CPoint listener)
{
    if (--m_nTickCountdown != 0)
        return 1;
    const SVolumePan vp = CalculatePan(listener);
    // With a period of 3, a row of 4 steps that sounds on call 1 is followed by the next row on
    // call 13. The period must be at least 1, or the countdown passes zero without stopping there.
    m_nTickCountdown = m_nPeriod;
    if (--m_nRowCountdown != 0)
        return 1;
    // A table whose rows never wait (jumps in a circle, steps of 0 all
    // round) would hold the frame for ever: such a pattern ends.
    for (int guard = 0; m_nRowCountdown == 0; ++guard) {
        if (guard > kMaxRowsPerStep)
            return 0;
        while (m_pRows[m_nRow].type == SRow::kJump && guard++ <= kMaxRowsPerStep)
            m_nRow = m_pRows[m_nRow].parameter;
        if (m_pRows[m_nRow].type == SRow::kJump)
            return 0;
        const SRow& row = m_pRows[m_nRow];
        if (row.type == SRow::kWait) {
            ++m_nRow;
            m_nRowCountdown = row.parameter;
            continue;
        }
        if (row.type == SRow::kEnd)
            return 0;
        const int pick = row.choices != 0 ? UiRand() % row.choices : 0;
        m_nCurrentSound = row.sounds[pick];
        // The volume serves as a cut-off here: out of earshot the sound is still picked but not
        // played.
        if (vp.volume > 0 && gpSound)
            gpSound->Play(m_nCurrentSound);
        // A parameter of 0 keeps the loop going, so the next row runs in the same call.
        m_nRowCountdown = row.parameter;
        ++m_nRow;
    }
    return 1;
}

CPatternList::~CPatternList()
{
    // The list owns the patterns still in it. They are copied out first, so that it is empty
    // before the first one is deleted.
    std::vector<CPattern*> left;
    for (CPattern* p : *this)
        left.push_back(p);
    RemoveAll();
    for (CPattern* p : left)
        delete p;
}

void CPatternList::AddPattern(CPattern* pattern)
{
    // A pattern listed twice would advance twice per update and be deleted twice at its end.
    if (pattern && !Contains(pattern))
        Append(pattern);
}

void CPatternList::RemovePattern(CPattern* pattern) { Remove(pattern); }

void CPatternList::UpdatePatterns()
{
    const CImage* surface = CGameMapBase::MapSurface;
    // Without a map surface the listener is the view's top left corner.
    const CPoint half = surface ? CPoint(surface->width / 2, surface->height / 2) : CPoint(0, 0);
    UpdatePatterns(CGameMapBase::GetTopLeft() + half);
}

void CPatternList::UpdatePatterns(CPoint listener)
{
    for (CPattern* p : *this) {
        if (p->UpdateSong(listener))
            continue;
        Remove(p);
        delete p;
    }
}
