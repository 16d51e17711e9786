// One historical or random event: what its event file says (dates, country
// or province, trigger, texts, four actions of commands), its fitness at the
// moment it fires, and what every machine does when it fires (197 to the
// event) and when an action is chosen (154 to the event).
//
// Determinism: a fire message carries a seed. Every machine seeds the
// event-selection generator with it and draws the command targets from it,
// and the host then draws the computer's choice from it; nothing else draws
// from that generator and the game generator is not touched, so every
// machine reaches the same targets, verdict and choice whatever else it drew
// before.
#pragma once

#include <cstdint>

#include "events/Command.h"
#include "events/Trigger.h"
#include "foundation/Date.h"
#include "foundation/Random.h"
#include "session/Identity.h"
#include "world/ObjectList.h"

class CGXCountry;
class CGXEvent;
class CGXParser;
class CGXGameEventEvent;

// The generator of command targets and of the computer's choice.
CRandomGenerator& EventSelectionRandom();

// The target (province or country) drawn last by any command of any event;
// -3 reuses it. -1 until the first draw of a game.
extern int32_t LastRandomProv;

class CGXGameEvent : public CGXObj, public CIdentity {
public:
    static constexpr int kActions = 4;
    static constexpr int kMaxProvince = 2019;

    CGXGameEvent();
    explicit CGXGameEvent(int id);
    ~CGXGameEvent() override;

    // 197 (fire) and 154 (choice) addressed to the event; always 3.
    int Update(CGXEvent* event) override;
    // The body of an event = { ... } block (the brace already read). Fatal
    // parse errors: "unknown lhs in game-event" for any other key, and
    // "event id out of range" for an id outside 0..999,999,999.
    int ParseFields(CGXParser& parser) override;

    // Registers the event under (7, id).
    void Init(int id);
    // Re-draws the targets of the four lists, A to D.
    void Init();
    static void InitAll();

    // Adds (game draw) 0 to offset - 1 days to the date; nothing for 0.
    void RandomizeHistoricalDate();
    CDate GetLastDate() const;
    // Today lies before the death date.
    bool IsReCheck() const;
    // The owner of the event's province; null for none.
    CGXCountry* GetProvinceTarget() const;

    // The action's label: its name, or the text of "EVENTACT%dA" (B, C, D).
    const char* GetButtonName(int action);
    const char* GetButtonNameA() { return GetButtonName(0); }
    const char* GetButtonNameB() { return GetButtonName(1); }
    const char* GetButtonNameC() { return GetButtonName(2); }
    const char* GetButtonNameD() { return GetButtonName(3); }

    // --- Validity and drawn targets ---------------------------------------
    // Resets and draws the targets of one list for the current country,
    // drawing from `draws` (the event-selection generator).
    void RandomizeData(CGXCommandList& list, CRandomGenerator& draws);
    void RandomizeData(CGXCommandList& list) { RandomizeData(list, EventSelectionRandom()); }
    bool IsCommandValid(const CGXCommand* command) const;
    // A random event's list fails at its first unfit command; a historical
    // event drops its unfit commands for good and stays valid.
    bool IsCommandListValid(CGXCommandList& list);
    bool IsValid();

    // Null when not valid; else fills an empty name and description from
    // the text table (each replaced by a new copy) and answers the name.
    const char* FormatStrings();

    // Broadcasts the choice (154) for the current country.
    void SetSelection(int action);
    // What opens the local player's event window (the interface installs
    // it at start-up). Without one the local player takes action A at once.
    static void SetLocalWindowOpener(void (*open)(CGXGameEvent*));
    void ExecuteSelection(int action);

    // --- The fire message's steps (every machine) --------------------------
    int HandleFire(const CGXGameEventEvent* message);
    int HandleSelection(const CGXGameEventEvent* message);
    // The computer's choice, drawn from `draws`: 0 to 3.
    int ChooseAction(CRandomGenerator& draws) const;

    // --- Fields --------------------------------------------------------------
    int GetEventNumber() const { return static_cast<int>(GetID().number); }
    CGXCountry* GetCurrentCountry() const { return m_pCountry; }
    void SetCurrentCountry(CGXCountry* country) { m_pCountry = country; }
    const char* GetDescription() const { return m_szDescription ? m_szDescription : ""; }
    const char* GetEventName() const { return m_szName ? m_szName : ""; }
    int32_t GetProvince() const { return m_nProvince; }
    int32_t GetCountry() const { return m_nCountry; }
    bool IsRandom() const { return m_bRandom != 0; }
    bool IsAsleep() const { return m_bAsleep != 0; }
    void SetAsleep() { m_bAsleep = 1; }
    bool IsWaiting() const { return m_bWaiting != 0; }
    bool IsAIOnly() const { return m_bAIOnly != 0; }
    const CDate& GetDate() const { return m_Date; }
    const CDate& GetDeathDate() const { return m_DeathDate; }
    int32_t GetOffset() const { return m_nOffset; }
    int32_t GetStyle() const { return m_nStyle; }
    CGXCommandList& GetAction(int n) { return m_Actions[n]; }
    const CGXCommandList& GetAction(int n) const { return m_Actions[n]; }
    CAndTrigger& GetTrigger() { return m_Trigger; }

private:
    bool ProvinceSuits(const CGXCommand& command, int province, int maxFortress, bool colonies) const;
    bool CountrySuits(const CGXCommand& command, int slot) const;
    int MaxFortressLevel() const;
    void ShowToLocalPlayer();
    void AnnounceToOthers(int action, const char* label);
    void LogForLocalPlayer(int action, const char* label);

    CGXCountry* m_pCountry = nullptr;
    char* m_szDescription = nullptr;
    char* m_szName = nullptr;
    int32_t m_nProvince = -1;
    int32_t m_bAIOnly = 0;
    int32_t m_nStyle = 0;
    int32_t m_bWaiting = 0;
    int32_t m_bAsleep = 0;
    int32_t m_bRandom = 0;
    CDate m_Date;
    CDate m_DeathDate;
    int32_t m_nOffset = 0;
    int32_t m_nCountry = 0;
    CGXCommandList m_Actions[kActions];
    CAndTrigger m_Trigger;
    char m_szLabel[256] = {};
};
