// Battle sound patterns: small scripts of rows that play musket volleys,
// sword clashes and cannon shots in a rhythm at a point of the map, each
// shot one of three effect slots picked at random (from the interface
// generator). Battles make their patterns and add them to the global list
// PatternPlayer while a phase runs; the list's step, UpdatePatterns, sounds
// them from the listener's place, quieter with distance.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Point.h"

// One row of a pattern.
struct SRow {
    enum Type : uint32_t { kPlay = 0, kEnd = 1, kJump = 2, kWait = 3 };

    uint32_t type;
    // Jump: the row to go to; wait: the steps to wait; play: the steps
    // until the next row.
    uint8_t parameter;
    // Carried by the tables; playback does not read it.
    uint32_t extra;
    int32_t sounds[3];
    // Used when the pattern has no map position.
    uint8_t volume;
    uint8_t pan;
    // How many of the sounds to pick from; 0: always the first.
    int8_t choices;
};

// The four built-in tables.
extern SRow SwordLandCombat[];
extern SRow MusketLandCombat[];
extern SRow CannonLandCombat[];
extern SRow CannonNavalCombat[];

struct SVolumePan {
    uint16_t volume;
    uint16_t pan;
};

class CPattern {
public:
    // (-1, -1): no map position; the rows' own volume and pan count.
    CPattern(SRow* rows, int period, CPoint position);

    // Back to the first row, due at the next call.
    void Init();
    // One call: 1 while the pattern goes on, 0 once it reached an end row.
    int UpdateSong(CPoint listener);
    SVolumePan CalculatePan(CPoint listener) const;

    SRow* m_pRows;
    int32_t m_nRow = 0;
    int32_t m_nRowCountdown = 1;
    int32_t m_nCurrentSound = 0;
    int32_t m_nTickCountdown = 1;
    int32_t m_nPeriod;
    CPoint m_Position;
};

class CPatternList : public CList<CPattern*> {
public:
    CPatternList() = default;
    ~CPatternList() override;

    // Appends the pattern unless it is in the list already.
    void AddPattern(CPattern* pattern);
    // Takes it out; its battle deletes it.
    void RemovePattern(CPattern* pattern);
    // Every pattern one call from the listener (the centre of the map
    // view); a pattern that ended is removed and deleted.
    void UpdatePatterns();
    void UpdatePatterns(CPoint listener);
};

extern CPatternList PatternPlayer;
