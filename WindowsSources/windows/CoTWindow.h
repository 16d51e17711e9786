// CCoTWindow: a centre of trade with its owner, value and the player's
// income from it, one row of shields per merchant level and the monopoly
// place, and the player's merchants under way; its button sends a merchant
// and its toggle switches the automatic merchants.
// CMerchantWindow: the picking mode in which the window follows the centre
// under the mouse and a click sends a merchant there (after a confirmation)
// or opens the centre's window.
#pragma once

#include <vector>

#include "foundation/Parser.h"
#include "interface/InformationWindow.h"

class CGXBtn;
class CGXCOT;
class CGXGenericButton;
class CSprite;

class CCoTWindow : public CInformationWindow {
public:
    static constexpr int kLevels = 6;
    static constexpr int kListedProvinces = 20;
    struct Shield {
        int left, top, right, bottom;
        CGXCountryID country;
    };

    explicit CCoTWindow(CGXPlayer* player);
    ~CCoTWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    void SetCOT(int province);
    CGXCOT* Shown() const;
    // The pixels between two shields of a row of `count` countries.
    static int Spacing(int count);
    // A country's whole merchant level in a centre (0 without a record).
    static int LevelOf(const CGXCOT& centre, CGXCountryID country);
    // The provinces of the centre, highest yearly trade value first (ties by
    // id), at most kListedProvinces.
    static std::vector<int> TopProvinces(const CGXCOT& centre);
    // The delayed rollover's province list into out (size bytes).
    static void ProvinceList(const CGXCOT& centre, char* out, size_t size);
    // The reason the send button is disabled, or null.
    const char* SendRefusal(char* out, size_t size);

    int centreProvince = 0;
    float centreValue = 0.0f;
    float playerShare = 0.0f;
    std::vector<Shield> shields;
    CSprite* levelPictures[kLevels] = {};
    CGXGenericButton* backButton = nullptr;
    CGXGenericButton* sendButton = nullptr;
    CSprite* merchantIcon = nullptr;
    CGXBtn* autoToggle = nullptr;
    char rollover[256] = {};
    char provinceList[8192] = {};

protected:
    int CentreUpdate(CGXEvent* event);
    void PlaceParts();
};

class CMerchantWindow : public CCoTWindow {
public:
    static constexpr int kTradeMapMode = 4;

    explicit CMerchantWindow(CGXPlayer* player);
    ~CMerchantWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;

    CGXGenericButton* cancelButton = nullptr;
};
