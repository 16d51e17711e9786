// ======================================================================
// SEAM for the sound the diplomatic outcomes play: recorded until the sound
// subsystem replaces it under the same name.
// ======================================================================
#pragma once

class CSound {
public:
    static void Play(int sound)
    {
        last = sound;
        ++count;
    }
    static void Reset()
    {
        last = -1;
        count = 0;
    }
    static inline int last = -1;
    static inline int count = 0;
};
