// The header of a scenario or saved game: its name, years, victory
// condition, preset options, tutorial and saved flags, and the countries
// offered for play, each with a CGXSelectableNation (description, picture,
// ratings).
#pragma once

#include <cstdint>

#include "world/WorldStandIns.h"

class CGXParser;
class CLScript;

class CGXSelectableNation : public CGXCountry {
public:
    explicit CGXSelectableNation(CGXCountryID id);
    ~CGXSelectableNation() override;

    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() const override;
    void SetScript(CLScript*) {}

    void SetDefaultPicture();
    void ChangeID(CGXCountryID id);
    // Reads the file named by the description into a buffer the nation owns.
    const char* GetDescription();

    int32_t m_nIdAsRead = 0;
    char m_szDesc[1024] = {};
    char m_szCountryTactics[1024] = {};
    char m_szMissionTactics[1024] = {};
    char m_szMissionCountry[1024] = {};
    char m_szPicture[256] = {};
    char m_szPlayerName[256] = {};
    int32_t m_VpConditions[7] = {};
    int32_t m_nVpConditions = 0;
    int32_t m_nDifficulty = 0;
    int32_t m_nEconomy = 0;
    int32_t m_nMilitary = 0;
    int32_t m_nDiplomacy = 0;
    int32_t m_nMissionType = 0;
    char* m_pDescriptionText = nullptr;

private:
    void ResetTexts();
};

class CGXScenarioInformation {
public:
    static constexpr int kSlots = CGXCountry::kSlots;
    static constexpr int kPresets = 7;

    CGXScenarioInformation();
    virtual ~CGXScenarioInformation();
    CGXScenarioInformation(const CGXScenarioInformation&) = delete;
    CGXScenarioInformation& operator=(const CGXScenarioInformation&) = delete;

    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    virtual int ParseFields(CGXParser& parser);

    // Reads only the header of a file.
    int Open(const char* fileName);
    int ParseOnlyHeader(CGXParser& parser);
    void Close();
    void ChangeCountry(CGXCountryID newId, CGXCountryID oldId);
    const char* GetCountryDesc(int index);
    const char* GetPicture(int index);
    static int SortCountries(CGXCountryID a, CGXCountryID b);

    // The speed index (0..7) that the header presets, or -1. A saved game
    // stores the player's index itself; a scenario's "set_gamespeed" is on
    // the options page's scale, where the index is the value plus 2.
    int PresetGameSpeedIndex() const;

    CGXSelectableNation* GetNation(CGXCountryID id) const
    {
        return (id >= 0 && id < kSlots) ? m_pNations[id] : nullptr;
    }

    int32_t m_OrderList[kSlots] = {};
    CGXCountryList m_Selectable;
    char m_szName[8192] = {};
    char m_szOptionFile[256] = {};
    char m_szTutorialFile[256] = {};
    int32_t m_bTutorial = 0;
    CGXSelectableNation* m_pNations[kSlots] = {};
    int32_t m_nCount = 0;
    int32_t m_nStartYear = 0;
    int32_t m_nEndYear = 0;
    int32_t m_bSaved = 0;
    int32_t m_nOptionMode = 0;
    int32_t m_bFree = 1;
    // AI aggressiveness, difficulty, game speed, fog of war, capital
    // conquest, missions, base victory points; -1 = not preset.
    int32_t m_Preset[kPresets] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t m_nGameType = 0;
};

// The front end's scenario page: the country it has put into each position
// of the selectable nations (0: none).
extern int32_t _CurrentCountries[CGXCountry::kSlots];
