#include "sound/Song.h"

#include <cstdio>
#include <cstring>

#include "Elements/GX2Settings.h"
#include "WindowsCompat/Time.h"
#include "foundation/File.h"
#include "foundation/Random.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "sound/Sound.h"

CSong* gpSongHandler = nullptr;

namespace {

const char* const kPlayListFiles[CSong::kPlayLists] = {"frontend.txt", "14.txt", "15.txt", "16.txt", "17.txt"};

uint32_t Now() { return CSong::Clock ? CSong::Clock() : Windows::GetTickCount(); }

}  // namespace

CSong::CSong()
{
    for (int i = 0; i < kPlayLists; ++i)
        LoadPlayList(static_cast<PlayList>(i), kPlayListFiles[i]);
    SwitchSong();
}

void CSong::LoadPlayList(PlayList index, const char* file)
{
    if (index < 0 || index >= kPlayLists || !file)
        return;
    char path[1400];
    std::snprintf(path, sizeof path, "%s/%s", MusicPath, file);
    CFile f;
    if (f.Open(path) != 0)
        return;
    // A line ends at CR, LF or the end of the file; longer names than the
    // buffer are cut, which leaves them unplayable but harmless.
    char line[256];
    for (;;) {
        line[0] = '\0';
        f.ReadLine(line);
        const bool end = f.ErrorFlag() != 0;
        if (std::strlen(line) > 2)
            m_lists[index].emplace_back(line);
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
        if (static_cast<int32_t>(now - failed->second) < 0)
            return;
        m_failed.erase(failed);
    }
    char path[1400];
    std::snprintf(path, sizeof path, "%s/%s.mp3", MusicPath, name.c_str());
    if (!gpSound->MusicPlay(path) || !gpSound->MusicPlaying()) {
        m_failed[name] = now + kRetryMs;
        return;
    }
    gpSound->MusicVolume(gpSettings ? gpSettings->GetWord(CSettings::kWordMusicVolume) : 100);
}

void CreateSongHandler()
{
    delete gpSongHandler;
    gpSongHandler = nullptr;
    gpSongHandler = new CSong;
}

void RemoveSongHandler()
{
    delete gpSongHandler;
    gpSongHandler = nullptr;
}
