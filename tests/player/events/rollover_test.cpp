// The lines over an event window's button, one command at a time, in
// Spain's game of the sample scenario (its provinces, names and events).
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "events/Command.h"
#include "events/GameEvent.h"
#include "foundation/countrydb.h"
#include "windows/EventWindow.h"
#include "world/Province.h"

namespace {

// This province stands in the which field of most rows that name a place, but in the value field
// for CMD_SECEDEPROVINCE, where which holds the country that receives it.
constexpr int kCapital = 102;

struct Row {
    int type;
    int which;
    int value;
    std::string expected;  // the line feed of every command included
};

std::string Name(int province) { return CProvince::GetProvince(province)->GetName(); }

// Reads the text of the event's first action. The return type makes a std::string copy before the
// local buffer goes out of scope, so callers may keep the result.
std::string ActionText(CGXGameEvent& e)
{
    char buffer[CEventWindow::kRolloverSize];
    return EventActionText(e, 0, buffer, sizeof buffer);
}

TEST(EventRollover, EachCommandGivesItsLine)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    // Read only once the game has started, so the expected lines carry the names of the running
    // scenario.
    const std::string capital = Name(kCapital);
    // An empty string and a lone line feed are different results: a target of -1 adds nothing,
    // while a command without a line of its own still adds its line feed. For CMD_REVOLTRISK,
    // which is the number of months, and 0 reads as 12.
    const Row rows[] = {
        {CMD_TREASURY, 0, 100, "Treasury +100 ducats\n"},
        {CMD_TREASURY, 0, -50, "Treasury -50 ducats\n"},
        {CMD_TREASURY, 0, 0, "Treasury 0 ducats\n"},
        {CMD_REVOLT, kCapital, 0, "Rebels rise in " + capital + "\n"},
        {CMD_REVOLT, -1, 0, ""},  // no target drawn: nothing at all
        {CMD_REVOLT, 2500, 0, "\n"},  // outside the province table: no line
        {CMD_FORTRESS, kCapital, 1, "Fortress of " + capital + " +1\n"},
        {CMD_INF, kCapital, 3000, "3000 infantry in " + capital + "\n"},
        {CMD_REVOLTRISK, 6, 2, "Revolt risk +2 for 6 months\n"},
        {CMD_REVOLTRISK, 0, 2, "Revolt risk +2 for 12 months\n"},
        {CMD_GAINBUILDING, kCapital, 4, "A courthouse in " + capital + "\n"},
        {CMD_GAINBUILDING, kCapital, 9, "A  in " + capital + "\n"},
        {CMD_SECEDEPROVINCE, 1, kCapital, capital + " goes to " + std::string(CCountryDB::IDToName(1)) + "\n"},
        {CMD_FLAG, 0, 0, "The sea treaty is signed\n"},
        {CMD_FLAG, 7, 0, "\n"},
        {CMD_TECHNOLOGY, 2, 0, "Technology group: Muslim\n"},
        {CMD_TECHNOLOGY, 5, 0, "\n"},
        {CMD_BANK, 0, 0, "A national bank is founded\n"},
        {CMD_LOANSIZE, 300, 0, "Loans of 300 ducats\n"},
        {CMD_ADM, 3, 7, "Monarch 3: administration 7\n"},
        {CMD_SETFLAG, 0, 0, "\n"},
        {CMD_SLEEPEVENT, 6002, 0, "\n"},
        {CMD_LEADER, 199999, 0, "\n"},  // no such leader
    };
    for (const Row& row : rows) {
        // A fresh event for each row keeps the text to one command's line.
        CGXGameEvent e(990001);
        auto* c = new CGXCommand;
        c->type = row.type;
        // The current and original fields get equal numbers, so the expected line holds whichever
        // of them the text is made from.
        c->which = c->origWhich = row.which;
        c->value = c->origValue = row.value;
        e.GetAction(0).Append(c);
        EXPECT_EQ(ActionText(e), row.expected) << "type " << row.type << " which " << row.which;
    }
}

TEST(EventRollover, TheTextIsCutAtItsBufferAndTheWidthFollowsTheDescription)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXGameEvent e(990002);
    // Each line has 21 characters with its line feed, so the full text would be 21000, and the
    // last check on size needs that to exceed kRolloverSize - 1.
    for (int i = 0; i < 1000; ++i) {
        auto* c = new CGXCommand;
        c->type = CMD_TREASURY;
        c->value = 100;
        e.GetAction(0).Append(c);
    }
    // 64 bytes leave 63 characters before the terminating zero, which is exactly three lines of
    // 21.
    char buffer[64];
    EventActionText(e, 0, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string("Treasury +100 ducats\nTreasury +100 ducats\nTreasury +100 ducats\n"
                                               "Treasury +100 ducats\nTreasury +100 ducats\nTreasury +100 ducats\n")
                                       .substr(0, 63));
    char big[CEventWindow::kRolloverSize];
    EXPECT_EQ(std::string(EventActionText(e, 0, big, sizeof big)).size(), CEventWindow::kRolloverSize - 1);

    // The lengths sit on both sides of each step: 1500 still gives 400, one more gives 500, and
    // 2001 gives 600.
    const std::pair<size_t, int> widths[] = {{0, 400}, {1500, 400}, {1501, 500}, {2000, 500}, {2001, 600}};
    for (auto [length, width] : widths)
        EXPECT_EQ(CEventWindow::TextWidth(length), width) << length;
}

}  // namespace
