// The player's lasting choices: the binary settings record "config.gx", the
// scenario parse options, and the start-up files "settings.cfg" and
// "music.ini".
#pragma once

#include <cstdint>

#include "foundation/List.h"

class CGXParser;

// A named switch that a scenario header declares and that the lexer tests in
// its conditional lines.
class CParseOption {
public:
    CParseOption();

    // Reads the body of an option block up to its closing brace.
    void ParseFields(CGXParser& parser);

    void SetName(const char* text);
    void SetText(const char* text);

    char name[256];
    char text[256];
    int32_t status;
};

// The settings record: 2368 bytes, every number a 32-bit integer in this
// machine's byte order (a record of the other order fails the header test and
// is rebuilt).
class CSettings {
public:
    static constexpr int kRecordSize = 2368;
    static constexpr int kVersion = 18;
    static constexpr int kMessageTypes = 179;

    // Byte offsets of the record.
    enum Offset {
        kOffVersion = 0,
        kOffSize = 4,
        kOffMessageCount = 8,
        kOffShown = 12,
        kOffBox = 728,
        kOffPause = 1444,
        kOffName = 2160,
        kOffPassword = 2224,
        kOffLastIp = 2288,
        kOffAiAggressive = 2320,
        kOffDifficulty = 2324,
        kOffGameSpeed = 2328,
        kOffFogOfWar = 2332,
        kOffConqCapital = 2336,
        kOffMissions = 2340,
        kOffBaseVp = 2344,
        kOffSoundVolume = 2348,
        kOffMusicVolume = 2352,
        kOffAutosave = 2356,
        kOffHintsShown = 2360,
        kOffNextHint = 2364,
    };
    // Word indices used by other code (byte offset / 4).
    enum Word {
        kWordAiAggressive = 580,
        kWordDifficulty = 581,
        kWordGameSpeed = 582,
        kWordFogOfWar = 583,
        kWordConqCapital = 584,
        kWordMissions = 585,
        kWordBaseVp = 586,
        kWordSoundVolume = 587,
        kWordMusicVolume = 588,
        kWordAutosave = 589,
        kWordHintsShown = 590,
        kWordNextHint = 591,
    };

    CSettings();
    ~CSettings();
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    void Init();
    void InitSettings();
    void SaveSettings();
    void GetOptions(const char* path);
    // Writes the record to `path`; false when the file could not be written
    // (the previous file, if any, is left as it was).
    bool SetOptions(const char* path);

    int SetPlayerName(const char* name);
    void SetHarrownetPasswd(const char* password);
    void SetLastIp(const char* address);
    const char* GetPlayerName() const;
    const char* GetLastIp() const;
    // The lobby password of this run; never stored in the record.
    const char* GetHarrownetPasswd() const { return m_password; }

    void AddParseOption(CParseOption* option);
    CParseOption* GetOption(const char* name);
    void SetParseOption(const char* name, bool on);
    int IsParseOption(const char* name);
    void ClearParseOptions();
    CList<CParseOption*>& Options() { return m_options; }

    // Word `index` (byte offset / 4) of the record; indices outside the
    // record read 0 and are not written.
    int32_t GetWord(int index) const;
    void SetWord(int index, int32_t value);
    uint8_t* Record() { return m_record; }
    const uint8_t* Record() const { return m_record; }

    // Message arrays: shown / box / pause words of a message type.
    int32_t GetMessageWord(int array, int type) const;
    void SetMessageWord(int array, int type, int32_t value);

private:
    void WriteHeader();
    // Copies a damaged record file to "<path>.bad" in the user folder, with a warning.
    void KeepDamagedFile(const char* path);
    bool WriteRecordTo(const char* path);
    // True when the whole record was read from the file. headerMatched (when
    // given) says whether the file opened and began with the record's three
    // header words, whatever its length.
    bool ReadRecordFrom(const char* path, bool* headerMatched = nullptr);

    uint8_t* m_record;
    CList<CParseOption*> m_options;
    char m_password[64];
};

extern CSettings* gpSettings;

// Start-up: reads "settings.cfg" through the file layer into the start-up
// globals (gScreenWidth, nomusic, HarrowName, ...); answers false when the
// file could not be read (the globals keep their values).
bool ReadStartupSettingsFile(const char* name = "settings.cfg");

// Start-up: reads "music.ini"; the music folder is its second CR LF line from
// the seventh character on. Missing file or short line: "music" stays.
extern char MusicPath[1024];
void ReadMusicIni(const char* name = "music.ini");
