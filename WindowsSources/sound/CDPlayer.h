// CDPlayer: plays the audio tracks of a CD through the media control
// interface of the platform layer. Nothing creates one (gpCD stays null);
// the platform's media control answers every command with success and
// does nothing, so a player finds no tracks.
#pragma once

#include <cstdint>

class CDPlayer {
public:
    static constexpr int kMaxTracks = 100;

    CDPlayer();
    virtual ~CDPlayer();
    CDPlayer(const CDPlayer&) = delete;
    CDPlayer& operator=(const CDPlayer&) = delete;

    void OpenDevice();
    void ReadCDInfo();
    // Tracks 1 to the number of tracks; anything else does nothing.
    void Play(short track);
    // A random track (interface generator); none without tracks.
    void Shuffle();
    // One of the `count` listed track numbers that the CD has, at random;
    // nothing when none of them is there.
    void ShuffleExc(short count, ...);
    void PauseResume();
    // The current track while less than its length has passed since it
    // started (up to the pause while paused; time paused counts once it
    // resumed);
    // else 0.
    int IsPlaying();
    void Stop();
    void CloseDevice();
    uint32_t GetDeviceID() const;

    // Where the milliseconds come from (timeGetTime unless set).
    static inline uint32_t (*Clock)() = nullptr;

    int32_t m_bDisabled = 0;
    int32_t m_bPaused = 0;
    int32_t m_nTracks = 0;
    uint16_t m_nTrackSeconds[kMaxTracks] = {};
    uint16_t m_nTrackMinutes[kMaxTracks] = {};
    uint16_t m_nTrackSecondsPart[kMaxTracks] = {};
    uint16_t m_nTrackFrames[kMaxTracks] = {};
    int16_t m_nCurrentTrack = 0;
    int16_t m_nLastTrack = 0;
    uint32_t m_nStartTime = 0;
    uint32_t m_nPauseTime = 0;

private:
    void PlayTrack(int track);
};

extern CDPlayer* gpCD;
