/*
 * Drives an audio CD through media control commands and works out from the clock, not from the
 * device, whether a track still plays. Construction opens the device, sets its time format and
 * reads the track lengths. PlayTrack checks the track number against what was read and notes the
 * start time, which IsPlaying later compares with the track's length. The open record and the open
 * flag belong to the file and not to an object, so all players share one device.
 */
#include "sound/CDPlayer.h"

#include <cstdarg>
#include <vector>

#include "WindowsCompat/Time.h"
#include "WindowsCompat/Win32Functions.h"
#include "foundation/Random.h"

CDPlayer* gpCD = nullptr;

namespace {

using Windows::DWORD;

// The media control's messages, flags and records, as the interface
// defines them.
enum : unsigned {
    MCI_OPEN = 0x0803,
    MCI_CLOSE = 0x0804,
    MCI_PLAY = 0x0806,
    MCI_STOP = 0x0808,
    MCI_PAUSE = 0x0809,
    MCI_SET = 0x080D,
    MCI_STATUS = 0x0814,
    MCI_RESUME = 0x0855,
};
enum : unsigned {
    MCI_NOTIFY = 0x1,
    MCI_WAIT = 0x2,
    MCI_FROM = 0x4,
    MCI_TO = 0x8,
    MCI_TRACK = 0x10,
    MCI_STATUS_ITEM = 0x100,
    MCI_SET_TIME_FORMAT = 0x400,
    MCI_OPEN_TYPE_ID = 0x1000,
    MCI_OPEN_TYPE = 0x2000,
};
constexpr DWORD MCI_STATUS_LENGTH = 1;
constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 3;
constexpr DWORD MCI_FORMAT_TMSF = 10;
constexpr uintptr_t MCI_DEVTYPE_CD_AUDIO = 516;

struct MCI_OPEN_PARMS {
    uintptr_t dwCallback;
    unsigned wDeviceID;
    // Carries a device type number and not a string, which MCI_OPEN_TYPE_ID announces.
    uintptr_t lpstrDeviceType;
    const char* lpstrElementName;
    const char* lpstrAlias;
};
struct MCI_SET_PARMS {
    uintptr_t dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};
struct MCI_STATUS_PARMS {
    uintptr_t dwCallback;
    uintptr_t dwReturn;
    DWORD dwItem;
    DWORD dwTrack;
};
struct MCI_PLAY_PARMS {
    uintptr_t dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};
struct MCI_GENERIC_PARMS {
    uintptr_t dwCallback;
};

// The device is the process's.
MCI_OPEN_PARMS MCIOpen{};
MCI_STATUS_PARMS MCIStatus{};
bool gDeviceOpen = false;

// Answers 0 on success. The open command goes out while the device number is still 0; a successful
// open writes the real number into MCIOpen, where the later commands find it.
DWORD Send(unsigned message, unsigned flags, void* record)
{
    return Windows::mciSendCommandA(MCIOpen.wDeviceID, message, flags, reinterpret_cast<uintptr_t>(record));
}

uint32_t Now() { return CDPlayer::Clock ? CDPlayer::Clock() : Windows::timeGetTime(); }

// Packs a position with the track in the lowest byte: track 3 at 4 minutes, 5 seconds and 10
// frames gives 0x0A050403.
DWORD Tmsf(int track, int minutes, int seconds, int frames)
{
    return static_cast<DWORD>((track & 255) | (minutes & 255) << 8 | (seconds & 255) << 16 | (frames & 255) << 24);
}

}  // namespace

CDPlayer::CDPlayer()
{
    MCIOpen.wDeviceID = 0;
    OpenDevice();
    ReadCDInfo();
}

CDPlayer::~CDPlayer() { CloseDevice(); }

void CDPlayer::OpenDevice()
{
    if (m_bDisabled || gDeviceOpen)
        return;
    MCIOpen.lpstrDeviceType = MCI_DEVTYPE_CD_AUDIO;
    if (Send(MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, &MCIOpen) != 0)
        return;
    gDeviceOpen = true;
    MCI_SET_PARMS set{};
    // PlayTrack builds its positions in this format, so it has to be set before a track is played.
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    Send(MCI_SET, MCI_SET_TIME_FORMAT, &set);
}

void CDPlayer::ReadCDInfo()
{
    if (m_bDisabled)
        return;
    MCIStatus = {};
    MCIStatus.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
    // Zeroed before the query, so that a failed one leaves no tracks and the play methods do
    // nothing.
    m_nTracks = 0;
    if (Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &MCIStatus) != 0)
        return;
    // Capped to the size of the track arrays, and compared before the narrowing so that a huge
    // answer cannot turn negative.
    m_nTracks = MCIStatus.dwReturn > kMaxTracks ? kMaxTracks : static_cast<int32_t>(MCIStatus.dwReturn);
    for (int k = 0; k < m_nTracks; ++k) {
        MCIStatus.dwItem = MCI_STATUS_LENGTH;
        MCIStatus.dwTrack = static_cast<DWORD>(k + 1);
        // Cleared each round, so that a query that stores nothing gives length 0 and not the
        // length of the track before.
        MCIStatus.dwReturn = 0;
        Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, &MCIStatus);
        // The length comes as minutes, seconds and frames.
        const uintptr_t msf = MCIStatus.dwReturn;
        m_nTrackMinutes[k] = static_cast<uint16_t>(msf & 255);
        m_nTrackSecondsPart[k] = static_cast<uint16_t>((msf >> 8) & 255);
        m_nTrackFrames[k] = static_cast<uint16_t>((msf >> 16) & 255);
        // A track of 4:05 gives 4 * 60 + 5 = 245. The frames are dropped, so IsPlaying can end a
        // fraction of a second early.
        m_nTrackSeconds[k] = static_cast<uint16_t>(m_nTrackMinutes[k] * 60 + m_nTrackSecondsPart[k]);
    }
}

void CDPlayer::Play(short track) { PlayTrack(track); }

void CDPlayer::PlayTrack(int track)
{
    if (m_bDisabled || track < 1 || track > m_nTracks)
        return;
    const int k = track - 1;
    MCI_PLAY_PARMS play{};
    play.dwFrom = Tmsf(track, 0, 0, 0);
    play.dwTo = Tmsf(track, m_nTrackMinutes[k], m_nTrackSecondsPart[k], m_nTrackFrames[k]);
    // The state below changes only when the device took the command; after a refusal the earlier
    // track and times stay.
    if (Send(MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, &play) != 0)
        return;
    m_nCurrentTrack = static_cast<int16_t>(track);
    m_nLastTrack = static_cast<int16_t>(track);
    m_nStartTime = Now();
    m_bPaused = 0;
    m_nPauseTime = 0;
}

void CDPlayer::Shuffle()
{
    // Without tracks there is nothing to pick (and no modulo of zero).
    if (m_bDisabled || m_nTracks <= 0)
        return;
    PlayTrack(UiRand() % m_nTracks + 1);
}

void CDPlayer::ShuffleExc(short count, ...)
{
    std::vector<int> candidates;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count && i < kMaxTracks; ++i) {
        const int track = va_arg(args, int);
        if (track >= 1 && track <= m_nTracks)
            candidates.push_back(track);
    }
    va_end(args);
    if (m_bDisabled || candidates.empty())
        return;
    // A track listed twice stands twice among the candidates and is twice as likely.
    PlayTrack(candidates[static_cast<size_t>(UiRand()) % candidates.size()]);
}

void CDPlayer::PauseResume()
{
    if (m_bDisabled)
        return;
    MCI_GENERIC_PARMS generic{};
    if (!m_bPaused) {
        if (Send(MCI_PAUSE, MCI_NOTIFY, &generic) == 0) {
            m_bPaused = 1;
            m_nPauseTime = Now();
        }
        return;
    }
    if (Send(MCI_RESUME, MCI_NOTIFY, &generic) == 0) {
        // The start stays: the time spent paused counts towards the
        // track's length as playing time does.
        m_bPaused = 0;
        m_nPauseTime = 0;
    }
}

int CDPlayer::IsPlaying()
{
    if (m_bDisabled || m_nCurrentTrack < 1 || m_nCurrentTrack > m_nTracks)
        return 0;
    const uint32_t until = m_bPaused ? m_nPauseTime : Now();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to 0x100
    // is 512 ms.
    const uint32_t played = until - m_nStartTime;
    return played < static_cast<uint32_t>(m_nTrackSeconds[m_nCurrentTrack - 1]) * 1000u ? m_nCurrentTrack : 0;
}

void CDPlayer::Stop()
{
    MCI_GENERIC_PARMS generic{};
    Send(MCI_STOP, 0, &generic);
    m_nCurrentTrack = 0;
}

// Stops before it closes. Clearing the flag lets OpenDevice open the device again, and makes a
// second close return at once.
void CDPlayer::CloseDevice()
{
    if (!gDeviceOpen)
        return;
    MCI_GENERIC_PARMS generic{};
    Send(MCI_STOP, 0, &generic);
    m_nCurrentTrack = 0;
    Send(MCI_CLOSE, 0, &generic);
    MCIOpen.wDeviceID = 0;
    gDeviceOpen = false;
}

uint32_t CDPlayer::GetDeviceID() const { return MCIOpen.wDeviceID; }
