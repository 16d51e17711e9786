// The sea window: the selected sea's name, weather and wind, the countries
// owning its coast and the pirates in it, and the privateers' hire.
#pragma once

#include "interface/InformationWindow.h"
#include "nations/CountryList.h"

class CGXGenericButton;
class CProvince;

class CSeaWindow : public CInformationWindow {
public:
    explicit CSeaWindow(CGXPlayer* player);
    ~CSeaWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override { CInformationWindow::HandleButtonPressed(id); }
    char* GetInstantRollover(int x, int y) override;

    int HasPirateAlready() const;
    void SetCorrectWeather();

    enum Weather { kClear, kStormy, kIcy };
    static Weather WeatherOf(const CProvince& sea);
    // The owners of the sea's coast in adjacency order, each once; the
    // player's own country left out unless `withOwn`.
    static void CoastOwners(const CProvince& sea, CGXCountryList& list, CGXCountryID own, bool withOwn);
    // The pirates' warships in the sea, each fleet rounded up.
    static int PirateWarships(const CProvince& sea);
    // Raises the privateers in the selected sea for the player's country.
    void HirePrivateers();

    CSprite* weather = nullptr;
    CGXGenericButton* privateers = nullptr;
    int shieldWidth = 0;

private:
    CProvince* Sea() const;
};
