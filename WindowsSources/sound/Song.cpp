/*
 * Keeps music going by picking random songs from playlists read once at construction. Update runs
 * each frame and calls SwitchSong when the sound object reports no music; SwitchSong chooses the
 * list, draws a name and starts the file. A song that fails gets a retry time, and until then
 * drawing it does nothing, so a later frame draws again.
 */
#include "sound/Song.h"

#include <cstdio>
#include <cstring>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "WindowsCompat/Time.h"
#include "foundation/File.h"
#include "foundation/Random.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "sound/Sound.h"

CSong* gpSongHandler = nullptr;

HX_FILE_LOGGER(s_log);

namespace {

// In the order of PlayList. The number in a name is the year divided by 100, so 14.txt serves the
// 1400s.
const char* const kPlayListFiles[CSong::kPlayLists] = {"frontend.txt", "14.txt", "15.txt", "16.txt", "17.txt"};

uint32_t Now() { return CSong::Clock ? CSong::Clock() : Windows::GetTickCount(); }

}  // namespace

CSong::CSong()
{
    for (int i = 0; i < kPlayLists; ++i)
        LoadPlayList(static_cast<PlayList>(i), kPlayListFiles[i]);
    // Needs the lists loaded above. If gpSound is not set yet, no song starts here and Update has
    // to do it later.
    SwitchSong();
}

// Adds to the list, so loading a second file into the same index keeps the names of the first.
void CSong::LoadPlayList(PlayList index, const char* file)
{
    if (index < 0 || index >= kPlayLists || !file)
        return;
    char path[1400];
    std::snprintf(path, sizeof path, "%s/%s", MusicPath, file);
    CFile f;
    if (f.Open(path) != 0) {
        s_log.error("Playlist %s is missing or not a regular file: no music from it", path);
        return;
    }
    if (f.GetSize() > kMostPlayListBytes) {
        s_log.error("Playlist %s holds %d bytes, more than a playlist's %d: it is not read", path, f.GetSize(),
                    kMostPlayListBytes);
        return;
    }
    // A line ends at CR, LF or the end of the file; a longer name than the
    // buffer or one with control bytes is no song name: told and skipped.
    char line[256];
    for (;;) {
        line[0] = '\0';
        f.ReadLine(line);
        // Noted right after the read but acted on at the end of the loop, so a last line without a
        // line end still counts.
        const bool end = f.ErrorFlag() != 0;
        const size_t length = std::strlen(line);
        bool name = length > 2 && length < sizeof line - 1;
        for (size_t i = 0; name && i < length; ++i)
            name = static_cast<unsigned char>(line[i]) >= 0x20 && line[i] != 0x7f;
        if (name)
            m_lists[index].emplace_back(line);
        else if (length > 2)
            s_log.error("Playlist %s holds a line that is no song name (\"%.40s\"); skipped", path, line);
        if (end)
            break;
    }
}

void CSong::Update()
{
    if (!gpSound)
        return;
    gpSound->MusicUpdate();
    if (!gpSound->MusicPlaying())
        SwitchSong();
}

int CSong::Volume(int volume)
{
    if (gpSound)
        gpSound->MusicVolume(volume);
    return volume;
}

CSong::PlayList CSong::ListForYear(bool inGame, int year)
{
    if (!inGame)
        return kFrontEnd;
    // 1492 gives 1 and 1650 gives 3; 1820 gives 5, which is capped to 4 below.
    int index = year / 100 - 13;
    if (index < 0)
        index = 0;
    if (index > 4)
        index = 4;
    return static_cast<PlayList>(index);
}

void CSong::SwitchSong()
{
    if (nomusic || !gpSound)
        return;
    const bool inGame = gpTimer && CGXGame::InGame();
    const std::vector<std::string>& list = m_lists[ListForYear(inGame, inGame ? gpTimer->GetDate().year : 0)];
    if (list.empty())
        return;
    const std::string& name = list[static_cast<size_t>(UiRand()) % list.size()];
    const uint32_t now = Now();
    auto failed = m_failed.find(name);
    if (failed != m_failed.end()) {
        // The signed difference survives a wrap of the tick count. With a retry due at 6000 and
        // now at 1000 it is -5000, too early.
        if (static_cast<int32_t>(now - failed->second) < 0)
            return;
        m_failed.erase(failed);
    }
    char path[1400];
    std::snprintf(path, sizeof path, "%s/%s.mp3", MusicPath, name.c_str());
    // MusicPlay also answers 1 for a readable file that cannot be decoded, so MusicPlaying has to
    // confirm the start.
    if (!gpSound->MusicPlay(path) || !gpSound->MusicPlaying()) {
        m_failed[name] = now + kRetryMs;
        if (m_told.insert(name).second)
            s_log.error("Song %s is missing or cannot be played; it is tried again later", path);
        return;
    }
    // Must follow the start, because the sound object ignores a music volume while no track is
    // loaded.
    gpSound->MusicVolume(gpSettings ? gpSettings->GetWord(CSettings::kWordMusicVolume) : 100);
}

void CreateSongHandler()
{
    delete gpSongHandler;
    // Cleared before the new handler is built, so the pointer does not dangle while its
    // constructor runs.
    gpSongHandler = nullptr;
    gpSongHandler = new CSong;
}

void RemoveSongHandler()
{
    delete gpSongHandler;
    gpSongHandler = nullptr;
}
