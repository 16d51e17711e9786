// CFrontendOptions: the game options of the set-up pages, as a list of rows
// (COptionEntry) in a box: difficulty, the computer players' aggression,
// game speed, fog of war, conquering capitals, missions, base victory
// points, the autosave interval and the on/off options a scenario declares
// in its header. A row shows its label and its choice; clicked, it opens a
// column of radio buttons beside the list. The values live in the settings
// record; a scenario with "optionmode" 1 presets them and locks its presets.
//
// On the host (a single-player game counts as host) accept stores the rows
// and, in a session, sends the options to the other machines; back stores
// nothing. A client only looks: its choices are greyed and its one button
// is OK.
#pragma once

#include <cstdint>

#include "frontend/FrontEndList.h"

class CFont;
class CGXBtn;
class CGXEvent;
class CGXMenuBtn;
class CGXScenarioInformation;
class CNewListBox;
class CNewRadioButton;
class CSprite;

// The choice tables: localisation keys whose position is the stored value.
inline constexpr int kDiffChoices = 5;
inline constexpr int kAiChoices = 5;
inline constexpr int kSpeedChoices = 5;
inline constexpr int kOnOffChoices = 2;
inline constexpr int kAutoSaveChoices = 5;
extern const char* const _DiffText[kDiffChoices];
extern const char* const _AiText[kAiChoices];
extern const char* const _SpeedText[kSpeedChoices];
extern const char* const _OnOffText[kOnOffChoices];
extern const char* const _AutoSaveText[kAutoSaveChoices];

// The speed row shows the settings' speed index (0 to 7) less two, so that
// its five choices are the indices 2 to 6.
inline constexpr int kSpeedRowOffset = 2;

class COptionEntry : public CFrontEndEntry {
public:
    // The in-game settings' speed row has eight.
    static constexpr int kMaxChoices = 8;

    // `count` choices (2 to kMaxChoices) of the table `choices` (not owned); `value`
    // outside 0 to count - 1 is shown as the nearest choice.
    COptionEntry(CFont* font, const char* label, int value, int count, const char* const* choices, int id);
    ~COptionEntry() override;
    COptionEntry(const COptionEntry&) = delete;
    COptionEntry& operator=(const COptionEntry&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    bool Within(int x, int y) override;
    virtual int GetValue() const;

    bool IsOpened() const { return m_bChosen != 0; }
    void SetOpened(bool opened) { m_bChosen = opened ? 1 : 0; }

    CNewRadioButton* m_pRadio = nullptr;
    int32_t m_nCount = 0;
    const char* const* m_pChoices = nullptr;
    CGXMenuBtn* m_pChoiceButtons[kMaxChoices] = {};
    int32_t m_bEditable = 1;
};

class CFrontendOptions {
public:
    // The option rows' ids; 4 is not used. Scenario options have -1.
    enum RowId {
        kDifficulty = 0,
        kAiAggression = 1,
        kGameSpeed = 2,
        kFogOfWar = 3,
        kConquerCapital = 5,
        kMissions = 6,
        kBaseVp = 7,
        kAutosave = 8,
        kScenarioOption = -1,
    };

    // The page's back and accept buttons (not owned).
    CFrontendOptions(CGXBtn* back, CGXBtn* accept);
    virtual ~CFrontendOptions();
    CFrontendOptions(const CFrontendOptions&) = delete;
    CFrontendOptions& operator=(const CFrontendOptions&) = delete;

    // Builds the rows anew from the settings (and, under "optionmode" 1,
    // from the current scenario header's presets first).
    void Init();
    // The header's presets into the settings record.
    static void SetOption(const CGXScenarioInformation* info);
    // Kept for the pages, which call it after accepting.
    void SetNewSettings() {}

    // 1 closed (accept, back or OK; m_nResult says which), else the rows'
    // answer (3 consumed, 0 not taken).
    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);

    // The row of id `id` (the first scenario option for -1), or null.
    COptionEntry* Row(int id) const;

    CNewListBox* m_pRows = nullptr;
    CSprite* m_pBox = nullptr;
    CGXBtn* m_pBack = nullptr;
    CGXBtn* m_pAccept = nullptr;
    CGXBtn* m_pOk = nullptr;
    int32_t m_nResult = 0;
    COptionEntry* m_pOpened = nullptr;

private:
    void StoreRows();
    void SendOptions();
};
