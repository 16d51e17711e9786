// CGameSettings: the options panel of the in-game menu. It lies over the
// menu's background and edits five player settings: the game speed, the fog
// of war, the autosave interval (rows of choices) and the effects and music
// volumes (sliders, heard at once while they move). A click on a row shows
// its controls below the list. OK stores the five words in the settings
// record, writes "config.gx" and applies them; CANCEL puts the volumes back
// and changes nothing. A third button opens the message settings page. The
// menu hands the window its events and draws it; the menu deletes it once
// `done` is set.
#pragma once

#include <cstdint>

#include "foundation/Point.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndOptions.h"
#include "graphics/Sprite.h"

class CGXGenericButton;
class CMessageSettingsPage;
class CNewListBox;
class CSlider;
class CSprite;

// A row of choices bound to one int, which follows the row's choice.
class CSettingBtnEntry : public COptionEntry {
public:
    // Choice button i stands at (parent.x + 128, parent.y + 242 + 17 i).
    CSettingBtnEntry(CFont* font, const char* label, int* value, int count, const char* const* choices,
                     const CPoint& parentPosition, int id);
    // A release on the row highlights it; a highlighted row passes the event
    // to its choices (disabled in a network game). Answers 0.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    int* value;
};

// A row with a slider of 0 to `maximum`, shown below the list while the row
// is highlighted.
class CSettingSliderEntry : public CFrontEndEntry {
public:
    CSettingSliderEntry(CFont* font, const char* label, int* value, int maximum, const CPoint& parentPosition,
                        const CPoint& parentSize, int id);
    ~CSettingSliderEntry() override;
    CSettingSliderEntry(const CSettingSliderEntry&) = delete;
    CSettingSliderEntry& operator=(const CSettingSliderEntry&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // The slider's value, truncated.
    virtual int GetValue() const;

    CSlider* slider;
    const char* caption;  // the label, not owned
};

class CGameSettings : public CDrawable {
public:
    // The rows in list order.
    enum Row { kSpeed = 0, kFog, kAutosave, kEffects, kMusic, kRows };
    static constexpr int kSpeedChoices = 8;

    explicit CGameSettings(CSprite* parent);
    ~CGameSettings() override;
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The value row n would store.
    int RowValue(int n) const;
    CNewListBoxEntry* RowEntry(int n) const { return rows[n]; }

    CSprite* parent;
    CMessageSettingsPage* messagePage = nullptr;  // owned while open
    int32_t speed = 0, fog = 0, effectsVolume = 0, musicVolume = 0, autosave = 0;
    CNewListBox* list = nullptr;
    CNewListBoxEntry* highlighted = nullptr;
    int32_t done = 0;
    CGXGenericButton* ok = nullptr;
    CGXGenericButton* cancel = nullptr;
    CGXGenericButton* messages = nullptr;

private:
    void Commit();
    // The sound object's and the music's volumes.
    void ApplyVolumes(int effects, int music);
    CNewListBoxEntry* rows[kRows] = {};
    int32_t appliedEffects = -1, appliedMusic = -1;
};
