// What the host and join pages share: the chat list's lines, the player
// list built from the session's slots, the announcement of an option's new
// value, the country a saved game recorded for this player, and the checks
// a joining machine makes on the host's values before it stores them.
#pragma once

#include <cstdint>

class CFrontendScenario;
class CNewListBox;
struct CGXSetVictoryEventData;

namespace NetPages {

constexpr int kChatWidth = 346;
constexpr const char* kRowFont = "GFX/fonts/garamond14.bmp";

// A line of plain text (never a format) in the colour; the list scrolls down.
void AddChatLine(CNewListBox* chat, const char* text, uint8_t r, uint8_t g, uint8_t b);
// The chat line's colour: white for this machine's own lines, green for
// notices (sender -1), yellow for the other players'.
void AddChatFrom(CNewListBox* chat, const char* text, int senderSlot);

// Empties the list and adds one row per session slot that has a name, in
// slot order, from the top.
void RebuildPlayerList(CNewListBox* players);
// The number of slots with a player, and whether one of them has no country.
int PlayerCount();
bool AnyPlayerWithoutCountry();

// The session slot of this machine's player (-1 without a session) and its
// country; setting it announces a change to the other machines.
int LocalSlot();
int32_t LocalCountry();
void SetLocalCountry(int32_t country);

// A green line "<option> is now <value>." when the two differ.
void AnnounceOption(CNewListBox* chat, int newValue, int oldValue, const char* const* choices, int count,
                    const char* optionKey);
// The option words the pages announce, in order, with their texts.
struct OptionRow {
    int word;
    const char* const* choices;
    int count;
    const char* key;
};
extern const OptionRow kOptionRows[7];
// Announces every option whose word differs from `before` (twelve words,
// from 580): the speed as its row (value less two).
void AnnounceOptionChanges(CNewListBox* chat, const int32_t* before);

// The nation a saved game recorded for this player ("<country> : <player>"
// with the settings record's player name, any case): its position on the
// scenario panel, or -1.
int RecordedNation(CFrontendScenario* panel, const char* playerText);
// Greys every other shield and selects that one.
void SelectOnly(CFrontendScenario* panel, int nation);

// The victory line of a game type ("FEVIC_..._LOG").
void AddVictoryLine(CNewListBox* chat, int gameType, int endYear, int victoryPoints, int provinces);

// The checks on values a host sends: a known game type (0 to 3),
// provinces 10 to 750, an end year within the header's years.
bool VictoryValuesAllowed(const CGXSetVictoryEventData& values, int startYear, int endYear);
// The option words 580 to 591 of an options event: 580, 581 and 589 0 to 4,
// 582 0 to 7, 583 to 586 0 or 1.
bool OptionWordsAllowed(const int32_t* words);
// A country a player may ask for: -1 or a selectable one of the panel.
bool SelectableCountry(CFrontendScenario* panel, int32_t country);

}  // namespace NetPages
