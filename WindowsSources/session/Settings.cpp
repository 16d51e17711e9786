/*
 * Loads, holds and saves the player's settings as one fixed-size binary record, and keeps the
 * scenario's parse options beside it. Init either accepts config.gx or rebuilds the record with
 * defaults; both ways end in SaveSettings. Reading goes through ReadRecordFrom, which checks the
 * header before the record is touched, and writing through WriteRecordTo, which blanks the
 * password field first. Message settings live in CMessageHandler too, so they are exchanged with
 * it around each load and save. The end of the file reads two small start-up text files.
 */
#include "session/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "Elements/SettingsCfg.h"
#include "foundation/GamePaths.h"
#include "foundation/ParseOptions.h"
#include "foundation/Text.h"
#include "session/MessageHandler.h"
#include "session/SafeFile.h"

HX_FILE_LOGGER(gLog);

CSettings* gpSettings = nullptr;
char MusicPath[1024] = "music";

namespace {

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // The cast matters: tolower is undefined for negative values, which a plain char above 127
        // can be.
        int ca = tolower(static_cast<unsigned char>(*a));
        int cb = tolower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return false;
        // The characters are equal here, so a zero means both strings ended together; "fog"
        // against "fog2" has already failed at zero against '2'.
        if (ca == 0)
            return true;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// CParseOption

CParseOption::CParseOption() : status(0)
{
    name[0] = '\0';
    text[0] = '\0';
}

void CParseOption::SetName(const char* t) { CopyText(name, sizeof name, t); }
void CParseOption::SetText(const char* t) { CopyText(text, sizeof text, t); }

// ---------------------------------------------------------------------------
// CSettings

namespace {

// Asks whichever settings object gpSettings points to at the time of the call; while there is
// none, every option counts as off.
int QueryGlobalParseOption(const char* name) { return gpSettings ? gpSettings->IsParseOption(name) : 0; }

}  // namespace

// The record starts zero-filled and gets its header at once, so it could be written out even
// before Init has run.
CSettings::CSettings() : m_record(new uint8_t[kRecordSize]())
{
    SetParseOptionQuery(QueryGlobalParseOption);
    std::memset(m_password, 0, sizeof m_password);
    WriteHeader();
}

CSettings::~CSettings()
{
    delete[] m_record;
    // The options are the record's own (AddParseOption takes them).
    ClearParseOptions();
}

int32_t CSettings::GetWord(int index) const
{
    // The record has 592 words, so 591 is the last valid index.
    if (index < 0 || index >= kRecordSize / 4)
        return 0;
    int32_t v;
    // The record is a plain byte array; memcpy reads a number from it without breaking alignment
    // or aliasing rules.
    std::memcpy(&v, m_record + index * 4, 4);
    return v;
}

void CSettings::SetWord(int index, int32_t value)
{
    if (index < 0 || index >= kRecordSize / 4)
        return;
    std::memcpy(m_record + index * 4, &value, 4);
}

int32_t CSettings::GetMessageWord(int array, int type) const
{
    static const int base[3] = {kOffShown, kOffBox, kOffPause};
    if (array < 0 || array > 2 || type < 0 || type >= kMessageTypes)
        return 0;
    // The offset is in bytes and becomes a word index: array 1, type 5 gives 728 / 4 + 5 = word
    // 187. The range check on type keeps one array from running into the next.
    return GetWord(base[array] / 4 + type);
}

void CSettings::SetMessageWord(int array, int type, int32_t value)
{
    static const int base[3] = {kOffShown, kOffBox, kOffPause};
    if (array < 0 || array > 2 || type < 0 || type >= kMessageTypes)
        return;
    SetWord(base[array] / 4 + type, value);
}

// These are the three words ReadRecordFrom compares, so a change of version, size or message count
// makes older files fail the header test.
void CSettings::WriteHeader()
{
    SetWord(kOffVersion / 4, kVersion);
    SetWord(kOffSize / 4, kRecordSize);
    SetWord(kOffMessageCount / 4, kMessageTypes);
}

bool CSettings::ReadRecordFrom(const char* path, bool* headerMatched)
{
    if (headerMatched)
        *headerMatched = false;
    FILE* f = OpenGameFile(path, "rb");
    if (!f)
        return false;
    // Read into a copy: a foreign or short file leaves the record unchanged.
    uint8_t* copy = new uint8_t[kRecordSize];
    size_t got = std::fread(copy, 1, kRecordSize, f);
    std::fclose(f);
    int32_t head[3] = {0, 0, 0};
    // A file shorter than these 12 bytes leaves the zeros in place, which cannot match the header.
    if (got >= sizeof head)
        std::memcpy(head, copy, sizeof head);
    const bool header = got >= sizeof head && head[0] == kVersion && head[1] == kRecordSize && head[2] == kMessageTypes;
    if (headerMatched)
        *headerMatched = header;
    // Header and length are judged apart: a 1000-byte file with the right first words sets
    // headerMatched but still returns false.
    bool ok = header && got == static_cast<size_t>(kRecordSize);
    if (ok) {
        // The text fields are read as C strings: a field without its zero
        // would be read on into the next one and past the record's end.
        const struct {
            int offset, size;
            const char* what;
        } texts[] = {{kOffName, 64, "player name"}, {kOffPassword, 64, "password"}, {kOffLastIp, 32, "last address"}};
        for (const auto& t : texts)
            if (!std::memchr(copy + t.offset, 0, static_cast<size_t>(t.size))) {
                gLog.warn("%s: the %s field has no end; it is cut to %d characters", path, t.what, t.size - 1);
                // The cut is made in the copy, before it becomes the record; a 64-byte name
                // without a zero keeps its first 63 characters.
                copy[t.offset + t.size - 1] = 0;
            }
        std::memcpy(m_record, copy, kRecordSize);
    }
    delete[] copy;
    return ok;
}

// Points into the record, so the text changes with the next SetPlayerName and is gone with the
// settings object.
const char* CSettings::GetPlayerName() const { return reinterpret_cast<const char*>(m_record + kOffName); }
const char* CSettings::GetLastIp() const { return reinterpret_cast<const char*>(m_record + kOffLastIp); }

void CSettings::Init()
{
    GameFileLocation plain;
    if (!LocateGameFileNoMod("config.gx", plain)) {
        InitSettings();
        return;
    }
    if (!ReadRecordFrom("config.gx")) {
        // Another version, size or byte order, a short or damaged file: the
        // record is rebuilt, but what was there is kept for the player.
        KeepDamagedFile("config.gx");
        InitSettings();
        return;
    }
    // The loaded message settings must reach the handler before SaveSettings, which begins with
    // UpdateSettings.
    CMessageHandler::InitMessages();
    std::memset(m_record + kOffPassword, 0, 64);
    SaveSettings();
}

void CSettings::InitSettings()
{
    WriteHeader();
    // Whole fields are cleared, not just their first byte, so no rest of an earlier text ends up
    // in the saved file.
    std::memset(m_record + kOffName, 0, 64);
    std::memset(m_record + kOffPassword, 0, 64);
    std::memset(m_record + kOffLastIp, 0, 32);
    CopyText(reinterpret_cast<char*>(m_record + kOffName), 64, "Player");
    CMessageHandler::UpdateSettings();
    SetWord(kWordAiAggressive, 1);
    SetWord(kWordDifficulty, 2);
    SetWord(kWordGameSpeed, 2);
    SetWord(kWordFogOfWar, 1);
    SetWord(kWordConqCapital, 1);
    SetWord(kWordMissions, 0);
    SetWord(kWordBaseVp, 1);
    SetWord(kWordSoundVolume, 100);
    SetWord(kWordMusicVolume, 100);
    SetWord(kWordAutosave, 0);
    SetWord(kWordHintsShown, 1);
    SetWord(kWordNextHint, 1);
    SaveSettings();
}

bool CSettings::WriteRecordTo(const char* path)
{
    // The password field never leaves memory with a value in it.
    std::memset(m_record + kOffPassword, 0, 64);
    std::string why;
    if (SafeWriteUserFile(path, m_record, kRecordSize, &why))
        return true;
    gLog.error("Could not write the settings to %s: %s", path, why.c_str());
    return false;
}

void CSettings::KeepDamagedFile(const char* path)
{
    // Larger files are not settings records; their start is enough to see
    // what went wrong.
    constexpr size_t kKeepAtMost = 1 << 20;
    FILE* f = OpenGameFile(path, "rb");
    if (!f)
        return;
    std::string bytes(kKeepAtMost, '\0');
    // Shrinks the buffer to what was really read, so the kept copy has no padding of zeros.
    bytes.resize(std::fread(bytes.data(), 1, kKeepAtMost, f));
    std::fclose(f);
    const std::string bad = std::string(path) + ".bad";
    std::string why;
    if (SafeWriteUserFile(bad.c_str(), bytes.data(), bytes.size(), &why))
        gLog.error("%s is damaged or of another version: kept as %s, the settings are rebuilt with defaults",
                     path, bad.c_str());
    else
        gLog.error("%s is damaged or of another version and could not be kept as %s (%s); the settings are "
                     "rebuilt with defaults",
                     path, bad.c_str(), why.c_str());
}

void CSettings::SaveSettings()
{
    CMessageHandler::UpdateSettings();
    WriteRecordTo("config.gx");  // a failure is logged; the record in memory stays valid
}

bool CSettings::SetOptions(const char* path)
{
    CMessageHandler::UpdateSettings();
    return WriteRecordTo(path);
}

void CSettings::GetOptions(const char* path)
{
    // A file with the right header but cut short leaves the record as it
    // is; the message arrays are still taken over and the record saved.
    bool header = false;
    ReadRecordFrom(path, &header);
    // Only the header decides here: a foreign or missing file changes nothing, neither the record
    // nor config.gx.
    if (!header)
        return;
    CMessageHandler::InitMessages();
    std::memset(m_record + kOffPassword, 0, 64);
    SaveSettings();
}

// Copies the name without '%' and the byte 0xA7, up to 63 characters; null counts as empty. The
// answer is the length of the name as given, not as stored: "50%Bob" is stored as "50Bob" and
// answers 6.
int CSettings::SetPlayerName(const char* name)
{
    if (!name)
        name = "";
    char* field = reinterpret_cast<char*>(m_record + kOffName);
    int out = 0;
    for (const char* p = name; *p && out < 63; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '%' || c == 0xA7)
            continue;
        field[out++] = static_cast<char>(c);
    }
    // At most 63 characters were copied, so this writes at least one zero and the field always has
    // its end.
    std::memset(field + out, 0, 64 - out);
    return static_cast<int>(std::strlen(name));
}

void CSettings::SetHarrownetPasswd(const char* password) { CopyText(m_password, sizeof m_password, password); }

void CSettings::SetLastIp(const char* address)
{
    char* field = reinterpret_cast<char*>(m_record + kOffLastIp);
    // Clears what a longer earlier address would leave behind the new one's end.
    std::memset(field, 0, 32);
    CopyText(field, 32, address);
}

// Takes ownership in every case. Names are compared without regard to case and the first one
// stays: adding "FOG" after "Fog" deletes the new option, so the caller must not use its pointer
// afterwards.
void CSettings::AddParseOption(CParseOption* option)
{
    if (!option)
        return;
    if (GetOption(option->name)) {
        delete option;
        return;
    }
    m_options.Append(option);
}

CParseOption* CSettings::GetOption(const char* name)
{
    if (!name)
        return nullptr;
    for (auto it = m_options.Begin(); !it.IsEnd(); it = it.Next())
        if (EqualNoCase((*it)->name, name))
            return *it;
    return nullptr;
}

void CSettings::SetParseOption(const char* name, bool on)
{
    // A name that was never added is ignored; no option is created for it.
    if (CParseOption* o = GetOption(name))
        o->status = on ? 1 : 0;
}

int CSettings::IsParseOption(const char* name)
{
    CParseOption* o = GetOption(name);
    // An unknown option and one that is switched off both answer 0.
    return o ? o->status : 0;
}

void CSettings::ClearParseOptions()
{
    // The list holds plain pointers, so the options are deleted before the list is emptied.
    // Pointers obtained from GetOption are invalid after this.
    for (auto it = m_options.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_options.RemoveAll();
}

// ---------------------------------------------------------------------------
// Start-up files

bool ReadStartupSettingsFile(const char* name)
{
    std::string text;
    if (!ReadWholeGameFile(name, text, Hollin::kSettingsCfgMaxBytes))
        return false;
    Hollin::ApplySettingsCfgToGlobals(text);
    return true;
}

void ReadMusicIni(const char* name)
{
    std::string text;
    // The same small text file as "settings.cfg".
    if (!ReadWholeGameFile(name, text, Hollin::kSettingsCfgMaxBytes))
        return;
    std::vector<std::string> pieces = Hollin::SplitSettingsCfgPieces(text);
    // With fewer than three pieces MusicPath keeps its present value.
    if (pieces.size() < 3)
        return;
    const std::string& third = pieces[2];
    // Six characters are skipped below, so seven are the least that leave a folder name;
    // "abcdefsongs" would give "songs".
    if (third.size() < 7)
        return;
    CopyText(MusicPath, sizeof MusicPath, third.c_str() + 6);
}
