/*
 * Turns the session's slots, the settings words and the host's values into what the network pages
 * show, and tests such values without changing them. Plain lines, option changes and victory lines
 * all end in AddChatLine, which logs the text and appends a row. The session is looked up through
 * CNetwork::pDP at each call, and a null pointer there means no session. RecordedNation answers a
 * position on the scenario panel, the same kind of number that SelectOnly takes.
 */
#include "frontend/FrontEndNetPages.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <string>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "frontend/PlayerEntry.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ListBox.h"
#include "multiplayer/session/Network.h"
#include "session/EventData.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

// At the info level the pages log every chat line and the players list:
// what a machine shows of the others, for whoever follows a session.
HX_FILE_LOGGER(netPagesLog);

namespace NetPages {

namespace {

constexpr int kCountryIds = 339;
constexpr int kPlayerNameBytes = 64;

CFont* RowFont() { return gpFontDB ? gpFontDB->GetFont(kRowFont) : nullptr; }

int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }

}  // namespace

// Autosave has no row here, so a change of it brings no chat line.
const OptionRow kOptionRows[7] = {
    {CSettings::kWordAiAggressive, _AiText, kAiChoices, "FEOPT_AIAGGRE"},
    {CSettings::kWordDifficulty, _DiffText, kDiffChoices, "FEOPT_DIFFICULTY"},
    {CSettings::kWordGameSpeed, _SpeedText, kSpeedChoices, "FEOPT_GAMESPEED"},
    {CSettings::kWordFogOfWar, _OnOffText, kOnOffChoices, "FEOPT_FOGOFWAR"},
    {CSettings::kWordConqCapital, _OnOffText, kOnOffChoices, "FEOPT_CONQCAP"},
    {CSettings::kWordMissions, _OnOffText, kOnOffChoices, "FEOPT_MISSIONS"},
    {CSettings::kWordBaseVp, _OnOffText, kOnOffChoices, "FEOPT_BASEVP"},
};

void AddChatLine(CNewListBox* chat, const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    if (!chat)
        return;
    netPagesLog.info("chat line in %u %u %u: %s", r, g, b, text ? text : "");
    auto* line = new CNewListBoxString(RowFont(), text ? text : "", kChatWidth, CVideo::TrueToHigh(r, g, b), false);
    line->destination = chat->GetDestinationImage();
    chat->Append(line);
    chat->ScrollDown();
}

void AddChatFrom(CNewListBox* chat, const char* text, int senderSlot)
{
    // The -1 test comes first because LocalSlot also answers -1 without a session: a notice then
    // stays green instead of turning white.
    if (senderSlot == -1)
        AddChatLine(chat, text, 0, 255, 0);
    else if (senderSlot == LocalSlot())
        AddChatLine(chat, text, 255, 255, 255);
    else
        AddChatLine(chat, text, 255, 255, 0);
}

void RebuildPlayerList(CNewListBox* players)
{
    if (!players)
        return;
    for (CNewListBoxEntry* row : *players)
        delete row;
    players->RemoveAll();
    // The selection may still point at one of the rows just deleted, so it is cleared before new
    // rows come in.
    players->selected = nullptr;
    players->ResetPos();
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp)
        return;
    std::string listed;
    // Both limits hold: the slot array's size and the session's own count. A row keeps its slot
    // number, which can differ from its place in the list: names in slots 0 and 2 alone give rows
    // 0 and 1 for slots 0 and 2.
    for (int slot = 0; slot < kSessionSlots && slot < dp->m_nPlayers; ++slot) {
        const char* name = dp->m_Players[slot].name.lpszShortNameA;
        if (!name || !name[0])
            continue;
        listed += listed.empty() ? "" : ", ";
        listed += name;
        char shown[CPlayerEntry::kNameSize];
        ConvertToUnicode(name, shown);
        auto* row = new CPlayerEntry(RowFont(), shown, slot);
        row->destination = players->GetDestinationImage();
        row->SetSelectable(true);
        players->Append(row);
    }
    players->ResetPos();
    netPagesLog.info("players: %s", listed.c_str());
}

int PlayerCount()
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp)
        return 0;
    int count = 0;
    for (int slot = 0; slot < kSessionSlots && slot < dp->m_nPlayers; ++slot)
        if (dp->m_Players[slot].name.lpszShortNameA && dp->m_Players[slot].name.lpszShortNameA[0])
            ++count;
    return count;
}

// This goes by inUse and not by the name that PlayerCount tests. Without a session the answer is
// true, as if somebody still had to choose.
bool AnyPlayerWithoutCountry()
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp)
        return true;
    for (int slot = 0; slot < kSessionSlots && slot < dp->m_nPlayers; ++slot)
        if (dp->m_Players[slot].inUse && dp->m_Players[slot].country == -1)
            return true;
    return false;
}

int LocalSlot() { return CNetwork::pDP ? CNetwork::pDP->m_nLocalSlot : -1; }

int32_t LocalCountry() { return gFrontEndNetwork.LocalCountry(); }

void SetLocalCountry(int32_t country)
{
    // Choosing the same country again announces nothing. Otherwise the slot is written first,
    // because AnnounceCountry is given no country.
    if (gFrontEndNetwork.LocalCountry() == country)
        return;
    gFrontEndNetwork.SetLocalCountry(country);
    gFrontEndNetwork.AnnounceCountry();
}

void AnnounceOption(CNewListBox* chat, int newValue, int oldValue, const char* const* choices, int count,
                    const char* optionKey)
{
    // The new value is an index into choices, so one outside 0 to count - 1 is dropped without a
    // line; the old value is only compared and needs no range.
    if (newValue == oldValue || newValue < 0 || newValue >= count)
        return;
    // Two texts of the table joined make the format: outside text, so it is
    // filled only when it asks for exactly two texts.
    char format[512];
    std::snprintf(format, sizeof format, "%s%s", TextStrings.GetString("FECLI_HOSTSET1"),
                  TextStrings.GetString("FECLI_HOSTSET2"));
    char line[512];
    FormatWith(line, sizeof line, "FECLI_HOSTSET1", format, {LocalText(optionKey), LocalText(choices[newValue])});
    AddChatLine(chat, line, 0, 255, 0);
}

void AnnounceOptionChanges(CNewListBox* chat, const int32_t* before)
{
    for (const OptionRow& row : kOptionRows) {
        int now = Word(row.word);
        // The caller's copy starts at kWordAiAggressive, so its index is the word's less that one.
        // A new speed word of 0 becomes -2 on the rows' scale, and AnnounceOption then adds no
        // line.
        int then = before[row.word - CSettings::kWordAiAggressive];
        if (row.word == CSettings::kWordGameSpeed) {
            now -= kSpeedRowOffset;
            then -= kSpeedRowOffset;
        }
        AnnounceOption(chat, now, then, row.choices, row.count, row.key);
    }
}

int RecordedNation(CFrontendScenario* panel, const char* playerText)
{
    if (!panel || !panel->GetHeader() || !playerText || !*playerText || !gpSettings)
        return -1;
    // "<country> : <player>"; anything else names nobody.
    const char* colon = std::strchr(playerText, ':');
    // In "France : Anna" the colon is at 7, so the country is the 6 characters before the space
    // and the player starts at colon + 2. A colon in first place must be ruled out before
    // colon[-1] is read. The first colon decides, so a player's name may hold another.
    if (!colon || colon == playerText || colon[-1] != ' ' || colon[1] != ' ')
        return -1;
    char country[256];
    const size_t length = static_cast<size_t>(colon - 1 - playerText);
    if (length == 0 || length >= sizeof country)
        return -1;
    std::memcpy(country, playerText, length);
    country[length] = '\0';
    char self[kPlayerNameBytes + 1];
    std::memcpy(self, gpSettings->GetPlayerName(), kPlayerNameBytes);
    self[kPlayerNameBytes] = '\0';
    if (strcasecmp(colon + 2, self) != 0)
        return -1;
    int id = 0;
    for (int c = 1; c <= kCountryIds && id == 0; ++c)
        if (const char* name = CCountryDB::IDToName(c); name && strcasecmp(name, country) == 0)
            id = c;
    if (id == 0)
        return -1;
    const CGXScenarioInformation* header = panel->GetHeader();
    for (int i = 0; i < panel->GetCount(); ++i)
        if (header->m_OrderList[i] == id)
            return i;
    return -1;
}

// SetDisabled takes the position on the panel, while SetSelected takes the country id found there.
// A position out of range, such as RecordedNation's -1, changes nothing.
void SelectOnly(CFrontendScenario* panel, int nation)
{
    if (!panel || nation < 0 || nation >= panel->GetCount())
        return;
    for (int j = 0; j < panel->GetCount(); ++j)
        panel->SetDisabled(j, true);
    panel->SetDisabled(nation, false);
    panel->SetSelected(panel->GetHeader()->m_OrderList[nation]);
}

void AddVictoryLine(CNewListBox* chat, int gameType, int endYear, int victoryPoints, int provinces)
{
    char line[512];
    switch (gameType) {
    case CFEVictory::kSupremacy:
        FormatLocalised(line, sizeof line, "FEVIC_SUPREMACY_LOG", {victoryPoints});
        break;
    case CFEVictory::kDeathmatch:
        FormatLocalised(line, sizeof line, "FEVIC_DEATHMATCH_LOG", {provinces});
        break;
    case CFEVictory::kStandard:
        FormatLocalised(line, sizeof line, "FEVIC_STANDARD_LOG", {endYear});
        break;
    default:
        FormatLocalised(line, sizeof line, "FEVIC_MISSION_LOG", {});
        break;
    }
    AddChatLine(chat, line, 0, 255, 0);
}

// Both ends of each range are allowed: with years 1936 to 1947, 1947 passes and 1948 fails. The
// provinces are tested whatever the game type, so a standard game with a province value of 5 is
// refused too.
bool VictoryValuesAllowed(const CGXSetVictoryEventData& v, int startYear, int endYear)
{
    return v.gameType >= 0 && v.gameType <= 3 && v.deathmatchValue >= 10 && v.deathmatchValue <= 750 &&
           v.standardValue >= startYear && v.standardValue <= endYear;
}

bool OptionWordsAllowed(const int32_t* words)
{
    // Element 0 of the array is kWordAiAggressive. The speed is tested as the stored word, whose
    // range is wider than the options panel's five choices: a 7 passes here, becomes 5 on the
    // rows' scale and is shown there as the last choice, 4.
    auto word = [&](int index) { return words[index - CSettings::kWordAiAggressive]; };
    auto within = [&](int index, int low, int high) { return word(index) >= low && word(index) <= high; };
    return within(CSettings::kWordAiAggressive, 0, 4) && within(CSettings::kWordDifficulty, 0, 4) &&
           within(CSettings::kWordAutosave, 0, 4) && within(CSettings::kWordGameSpeed, 0, 7) &&
           within(CSettings::kWordFogOfWar, 0, 1) && within(CSettings::kWordConqCapital, 0, 1) &&
           within(CSettings::kWordMissions, 0, 1) && within(CSettings::kWordBaseVp, 0, 1);
}

bool SelectableCountry(CFrontendScenario* panel, int32_t country)
{
    // -1 stands for no country, so it passes even without a scenario.
    if (country == -1)
        return true;
    if (!panel || !panel->GetHeader())
        return false;
    for (int i = 0; i < panel->GetCount(); ++i)
        if (panel->GetHeader()->m_OrderList[i] == country)
            return true;
    return false;
}

}  // namespace NetPages
