// CVassalWindow: the player releases a country that no longer exists as a
// vassal, from provinces the player now holds. Each row (CPossibleVassal)
// shows the country's shield and the player's provinces of it; the grant
// button sends the release request.
#pragma once

#include <string>
#include <vector>

#include "interface/InformationWindow.h"
#include "foundation/Parser.h"
#include "interface/ListBox.h"

class CFont;
class CGXBackButton;
class CGXGenericButton;
class CSprite;

class CPossibleVassal : public CNewListBoxEntry {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 60;
    static constexpr int kLineWidth = 141;
    static constexpr int kBufferSize = 256;

    CPossibleVassal(CGXCountryID country, CNewListBox* list);
    ~CPossibleVassal() override;
    CPossibleVassal(const CPossibleVassal&) = delete;
    CPossibleVassal& operator=(const CPossibleVassal&) = delete;

    // The row's text before it is broken into lines.
    static std::string Text(CGXCountryID country);
    void InsertLine(char* line);
    // Closes the line first when line and word together are too wide; a
    // word wider than a line on its own is broken where it no longer fits.
    int AddWord(char* word, char* line);

    int Draw(CGXDrawType type) override;
    int GetHeight() override { return kHeight; }
    int GetWidth() override { return kWidth; }

    std::vector<std::string> lines;
    CFont* font = nullptr;
    CSprite* shield = nullptr;
    CNewListBox* listBox = nullptr;
    CGXCountryID country = 0;

private:
    int Measure(const char* text) const;
};

class CVassalWindow : public CInformationWindow {
public:
    explicit CVassalWindow(CGXPlayer* player);
    ~CVassalWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int) override {}

    CNewListBox* list = nullptr;
    CGXCountryID chosen = 0;
    CGXGenericButton* grantButton = nullptr;
    CGXBackButton* backButton = nullptr;
};
