// CSong (gpSongHandler): the music handler. It keeps five playlists, one
// for the front end and one for each century of play from the fifteenth to
// the eighteenth, and whenever the song has ended it starts a random song of
// the list that fits the moment: the front-end list while no game runs,
// else the list of the century of the game's date.
//
// A playlist is a text file in the music folder, one song name a line (no
// folder, no extension); lines of fewer than three characters are skipped.
// A song is "<music folder>/<name>.mp3", found through the file service: a
// mod's copy first, then the data folder's.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CSong {
public:
    enum PlayList : int32_t { kFrontEnd = 0, kCentury15, kCentury16, kCentury17, kCentury18, kPlayLists };
    // A song that would not open waits this long before it is tried again,
    // so that no file is opened on every frame.
    static constexpr uint32_t kRetryMs = 5000;
    // A playlist is a few hundred bytes; a file far larger is no playlist
    // (its lines would be read at every start) and is not read.
    static constexpr int32_t kMostPlayListBytes = 64 * 1024;

    CSong();
    ~CSong() = default;
    CSong(const CSong&) = delete;
    CSong& operator=(const CSong&) = delete;

    void LoadPlayList(PlayList index, const char* file);
    // Every frame: a new song when none plays.
    void Update();
    // Sets the track's volume; answers the volume.
    int Volume(int volume);
    void SwitchSong();

    // The list that fits the moment: the front end's, or the century of
    // the game's year (before 1500 the fifteenth, from 1700 the
    // eighteenth).
    static PlayList ListForYear(bool inGame, int year);
    // Where the time of the retry comes from (GetTickCount unless set).
    static inline uint32_t (*Clock)() = nullptr;

    const std::vector<std::string>& List(PlayList index) const { return m_lists[index]; }

private:
    std::vector<std::string> m_lists[kPlayLists];
    // Songs that failed, with the time they may be tried again.
    std::map<std::string, uint32_t> m_failed;
    // Songs whose failure is told (once each).
    std::set<std::string> m_told;
};

extern CSong* gpSongHandler;

// Start-up: a new handler (the old one deleted), which starts a song.
void CreateSongHandler();
// Shutdown, before the sound object goes.
void RemoveSongHandler();
