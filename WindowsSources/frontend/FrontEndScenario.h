// The scenario and country selection panel of the set-up pages.
//
// CFrontendScenario reads the header of the chosen scenario or saved game,
// which becomes the game's current scenario header, and shows one shield
// per country the scenario offers across the top of the page; a click on a
// shield chooses its country. In a session the shields of the countries
// other players hold are greyed and show how far those players lag. The
// host (a single player counts as host) right-clicks a shield to open
// CGXCountryChangeMenu, which offers the countries the scenario allows in
// its place; the choice travels to every machine as a country-change event
// (type 20), and every machine's panel applies it.
//
// A header that cannot be read (a missing file, a syntax error, more than
// 32 selectable nations) leaves the panel without shields and without a
// header: Failed() is then true and ErrorText() names the file and line.
#pragma once

#include <vector>

#include <cstdint>

#include "interface/Button.h"
#include "interface/ListBox.h"

class CGXCountryList;
class CGXEvent;
class CGXParser;
class CGXScenarioInformation;
class CNewListBox;
class CFrontendScenario;

using CGXCountryID = int32_t;

// A country's shield on the panel.
class CFEShieldButton : public CGXBtn {
public:
    // The lag counter's dots: frame 4 (five dots) up to 20, one dot less per
    // 20 more, frame 0 (one dot) up to 100; above it "Lagging". Frame f
    // shows f + 1 dots.
    static constexpr int kDotFrames = 5;
    static constexpr int kLagging = -1;
    // The dots frame for a lag counter, or kLagging.
    static int LagDotsFrame(int32_t lag);
    // How far below the shield's bottom a small shield's name stands, by the
    // shield's centre x: staggered in three rows 12 pixels apart.
    static int NameStagger(int centreX);
    // A small shield's name and where it stands: its centre x and width.
    struct NameSpan {
        int centre;
        int width;
    };
    // The drops of a row of small shields' names, left to right: each name
    // takes its staggered row where it stands clear of the names already
    // there, else the first of the rows 12, 24, 0 and 36 where it does, else
    // the row whose last name ends first. The names of short countries stay
    // where NameStagger puts them; a long one ("Swiss Confederation") is not
    // printed over its neighbours'.
    static std::vector<int> NameDrops(const std::vector<NameSpan>& names);

    CFEShieldButton(const char* bitmap, CGXCountryID country);
    ~CFEShieldButton() override;
    CFEShieldButton(const CFEShieldButton&) = delete;
    CFEShieldButton& operator=(const CFEShieldButton&) = delete;

    // The country table's name of the country.
    const char* GetCountryName() const;
    // Greyed or taken: disabled; a taken shield shows its player's lag; then
    // the picture and the country's name below it.
    int Draw(CGXDrawType type) override;

    // The session's player in another slot who holds this shield's country,
    // -1 when none (or no session is connected).
    int OtherPlayerSlot() const;

    // What the last Draw showed above the shield: the number of lag dots,
    // kLagging, or kNoLagShown; and the top of the country's name.
    static constexpr int kNoLagShown = 0;
    int32_t m_nShownLag = kNoLagShown;
    int32_t m_nNameY = 0;

    int32_t m_bGreyed = 0;
    CGXCountryID m_nCountry = 0;
    CSprite* m_pDots = nullptr;  // owned
    // Small shields (more than 9 countries) stagger their names; the panel
    // sets the drop its row of names gives this one (kNoDrop: NameStagger).
    int32_t m_bSmall = 0;
    static constexpr int kNoDrop = -1;
    int32_t m_nNameDrop = kNoDrop;
};

// A row of the change menu: the country's shield and its name.
class CGXNewCountryEntry : public CNewListBoxEntry {
public:
    static constexpr int kWidth = 256;

    explicit CGXNewCountryEntry(CGXCountryID country);
    ~CGXNewCountryEntry() override;
    CGXNewCountryEntry(const CGXNewCountryEntry&) = delete;
    CGXNewCountryEntry& operator=(const CGXNewCountryEntry&) = delete;

    int Draw(CGXDrawType type) override;
    int GetHeight() override;
    int GetWidth() override { return kWidth; }
    int IsSelectable() override { return 1; }
    bool Within(int px, int py) override;

    CGXCountryID m_nCountry = 0;
    const char* m_pName = nullptr;  // the country table's, not owned
    CSprite* m_pShield = nullptr;   // owned
};

// The list of countries that may replace the right-clicked one.
class CGXCountryChangeMenu {
public:
    // The first row is the current country; then every country of
    // `selectable` that no shield of the panel shows, in list order.
    CGXCountryChangeMenu(CGXCountryID current, CGXCountryList& selectable, CFrontendScenario* panel);
    virtual ~CGXCountryChangeMenu();
    CGXCountryChangeMenu(const CGXCountryChangeMenu&) = delete;
    CGXCountryChangeMenu& operator=(const CGXCountryChangeMenu&) = delete;

    // 1 when a row was chosen (the change is posted to every machine; the
    // owner deletes the menu), else the list box's answer.
    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);

    CGXCountryID m_nCurrent = 0;
    CFrontendScenario* m_pPanel = nullptr;  // not owned
    CNewListBox* m_pListBox = nullptr;      // owned
    CSprite* m_pPlate = nullptr;            // owned
};

class CFrontendScenario : public CDrawable {
public:
    static constexpr int kMaxShields = 32;
    // More countries than this take the small shields.
    static constexpr int kLargeShieldCount = 9;
    static constexpr int kShieldY = 27;
    static constexpr int kErrorSize = 1024;
    static constexpr int kFileNameSize = 512;

    // `scenario`: the path without ".gxg". Reads the header at once.
    explicit CFrontendScenario(const char* scenario);
    ~CFrontendScenario() override;
    CFrontendScenario(const CFrontendScenario&) = delete;
    CFrontendScenario& operator=(const CFrontendScenario&) = delete;

    // 3 consumed, 0 not taken; while the change menu is open its answer, or
    // 3 when it closed. A country-change event (type 20) is applied here.
    int Update(CGXEvent* event) override;
    // The shields' input: 3 when a shield took the event, else 0.
    int UpdateButtons(CGXEvent* event);
    int Draw(CGXDrawType type) override;

    // Opens the file and reads its header into the game's current scenario
    // header, then makes the shields. 1 when read; 0 when the header cannot
    // be read: the half-read header is dropped (no current header), no
    // shield is made and ErrorText() holds the reader's message.
    int CheckForCountries(const char* file);
    // Presses the first shield of the country; when none shows it, raises
    // every shield that is not disabled and clears the selection.
    void SetSelected(int country);
    void SetDisabled(int index, bool greyed);
    int IsCountryOnShield(CGXCountryID country) const;
    // Replaces a country in the header and on its shields.
    void ChangeCountry(CGXCountryID newCountry, CGXCountryID oldCountry);
    // A saved game's preset options into the settings record, unchanged.
    void InitSettings();
    int UpdateNetwork(CGXEvent*) { return 0; }
    int UpdateSingle(CGXEvent*) { return 0; }

    bool Failed() const { return m_szError[0] != '\0'; }
    const char* ErrorText() const { return m_szError; }
    const char* GetName() const { return m_pName; }
    int GetSelected() const { return m_nSelected; }
    int GetCount() const { return m_nCount; }
    CFEShieldButton* GetShield(int index) const
    {
        return index >= 0 && index < m_nCount ? m_pShields[index] : nullptr;
    }
    CGXScenarioInformation* GetHeader() const { return m_pInfo; }
    CGXCountryChangeMenu* GetChangeMenu() const { return m_pChangeMenu; }
    bool SmallShields() const { return m_nCount > kLargeShieldCount; }
    // The picture of a country's shield on the panel, large or small (by
    // the country's tag alone).
    static const char* ShieldBitmap(bool small, CGXCountryID country, char* out, int size);

    char* m_pName = nullptr;  // owned
    CFEShieldButton* m_pShields[kMaxShields] = {};
    int32_t m_nSelected = -1;
    CSprite* m_pFlare = nullptr;   // owned
    CSprite* m_pShadow = nullptr;  // owned
    int32_t m_nCount = 0;
    CGXScenarioInformation* m_pInfo = nullptr;  // the game's current header, not owned
    CGXParser* m_pParser = nullptr;             // owned, open after the header
    CGXCountryChangeMenu* m_pChangeMenu = nullptr;  // owned
    char m_szError[kErrorSize] = {};
    int32_t m_nFlareFrame = 0;

private:
    // A change as the menu can make it: the old country on a shield, the
    // new one the same or allowed by the scenario and on no shield. A
    // change event carrying anything else is refused (logged).
    bool MayChange(CGXCountryID newCountry, CGXCountryID oldCountry) const;
    // A shield for the country at position i, placed, paletted and latching.
    CFEShieldButton* MakeShield(int i, CGXCountryID country) const;
    void DeleteShields();
};
