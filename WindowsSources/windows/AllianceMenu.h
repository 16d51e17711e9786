// CAllianceMenu: the scrolling list of sentences, each with a small icon,
// that tells how one country stands with the world: royal marriages,
// military alliances, vassals or lord, wars with both sides named, the
// truce with the local player, military access, guarantees, warnings,
// casus belli, trade agreements and trade refusals. It only reads the
// world. Its users rebuild it whenever what it shows changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/ListBox.h"
#include "nations/CountryList.h"

class CFont;
class CGXAlliance;
class CGXCountry;
class CSprite;

// The row kinds, which are also the icon's frames.
enum GXAllianceEntryType : int32_t {
    ALLIANCE_ENTRY_CONTINUATION = 0,
    ALLIANCE_ENTRY_ROYAL_MARRIAGE = 1,
    ALLIANCE_ENTRY_MILITARY = 2,
    ALLIANCE_ENTRY_VASSAL = 3,
    ALLIANCE_ENTRY_TEMPORARY_CB = 4,
    ALLIANCE_ENTRY_PERMANENT_CB = 5,
    ALLIANCE_ENTRY_WAR = 6,
    ALLIANCE_ENTRY_TRADE_REFUSAL = 7,
    ALLIANCE_ENTRY_GUARANTEE = 8,
    ALLIANCE_ENTRY_WARNED = 9,
    ALLIANCE_ENTRY_TRADE_AGREEMENT = 10,
    ALLIANCE_ENTRY_ACCESS = 11,
};

// One sentence: its first line carries the icon; every further line becomes
// a continuation row of its own right after it.
class CGXAllianceEntry : public CNewListBoxEntry {
public:
    static constexpr int kWidth = 154;
    static constexpr int kLineWidth = 135;
    static constexpr int kTextIndent = 18;
    static constexpr int kBufferSize = 256;
    static constexpr int kIconFrames = 12;

    // Breaks the text into lines, appends itself to the list and moves every
    // line after the first into a continuation row; rows of types 1 to 3 made
    // from an alliance get their rollover.
    CGXAllianceEntry(CFont* font, const char* text, GXAllianceEntryType type, CNewListBox* list,
                     CGXAlliance* alliance);
    ~CGXAllianceEntry() override;
    CGXAllianceEntry(const CGXAllianceEntry&) = delete;
    CGXAllianceEntry& operator=(const CGXAllianceEntry&) = delete;

    // Appends a copy of the line and empties it.
    void InsertLine(char* line);
    // Closes the line first when line and word together are wider than 135
    // pixels; then appends the word. 1 when it closed the line.
    int AddWord(char* word, char* line);

    int GetHeight() override;
    int GetWidth() override { return kWidth; }
    int Draw(CGXDrawType type) override;
    // The rollover when the point is over the icon, else null.
    const char* GetRollover(int px, int py);

    std::vector<std::string> lines;
    CFont* font = nullptr;
    std::unique_ptr<CSprite> icon;
    CNewListBox* listBox = nullptr;
    std::unique_ptr<char[]> rollover;  // kBufferSize, or none
    GXAllianceEntryType type = ALLIANCE_ENTRY_CONTINUATION;

private:
    int Measure(const char* text) const;
    // AddWord keeping *lineWidth, the line's width (-1 when not known).
    int AddWord(char* word, char* line, int* lineWidth);
};

class CAllianceMenu : public CNewListBox {
public:
    using CNewListBox::CNewListBox;

    static constexpr int kAllianceText = 1024;
    static constexpr int kShortText = 256;
    static constexpr int kListText = 4096;

    // The truce, alliance, war and access rows of the country.
    void AddAlliances(CGXCountry* country);
    // The row of one alliance in which the country takes part.
    void AddAlliance(CGXCountry* country, CGXAlliance* alliance, const CGXCountryList* enemies);
    // The guarantee, warning and casus belli rows.
    void AddCBs(CGXCountry* country);
    // The trade agreement and trade refusal rows.
    void AddTradeRefusals(CGXCountry* country);
    // Appends the names of the list's countries but `except` as a sentence
    // (", " between, the text of "DIAND" before the last), never past size.
    // A line end goes in when the running width (10 per character) passes
    // width.
    static void AddCountryList(char* text, int size, const CGXCountryList* list, CGXCountryID except, int width);
    // The names of all the alliance's participants and a line end.
    static void BuildAllianceString(char* text, int size, CGXAlliance* alliance, int width);
    // The rollover of the first row that holds the point; null for none.
    const char* GetInstantRollover(int px, int py);

    void* owner = nullptr;  // its user's, not read

private:
    void AddRow(const char* text, GXAllianceEntryType type, CGXAlliance* alliance);
    // A "head + sentence" row when the list is not empty.
    void AddListRow(const char* headKey, const CGXCountryList& list, CGXCountryID except,
                    GXAllianceEntryType type);
};
