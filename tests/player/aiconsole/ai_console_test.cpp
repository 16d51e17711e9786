// The console's ai command: the military plans of a computer country's
// generals, appended to "ai_info.txt".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "ai/King.h"
#include "events/Console.h"
#include "foundation/countrydb.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

// Types the line into the console and carries it out.
void Typed(const std::string& line)
{
    CConsole& c = *gpConsole;
    for (char ch : line) {
        CGXInputEvent e(_CGXEVT_KEYUP_, ALLID);
        e.GetData()->key = static_cast<unsigned char>(ch);
        if (!c.IsVisible()) {
            CGXInputEvent toggle(_CGXEVT_TOGGLE_CONSOLE_, ALLID);
            c.Update(&toggle);
        }
        c.Update(&e);
    }
    c.ParseInput();
}

TEST(AiConsole, ListsTheMilitaryPlansOfAComputerCountrysGenerals)
{
    harness::GameOptions options;
    options.scenario = "Scenarios/campaign1419";
    options.tag = "ENG";
    harness::GameHarness game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(gpConsole, nullptr);
    // The first computer-played country with a general.
    const CGXAI* ai = nullptr;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (auto* a = dynamic_cast<CGXAI*>(c); a && a->HasKing() && !a->GetKing()->GetGenerals().IsEmpty()) {
            ai = a;
            break;
        }
    ASSERT_NE(ai, nullptr);
    const std::filesystem::path file = game.UserFolder() / "ai_info.txt";
    std::filesystem::remove(file);
    Typed(std::string("ai ") + CCountryDB::IDToTag(ai->GetCountryID()));
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    EXPECT_EQ(written.rfind("\r\n\r\n\r\n" + std::string(ai->GetName()) + "\r\n-------------------\r\n", 0), 0u)
        << written;
    // Every general keeps its standing defence plan.
    EXPECT_NE(written.find("* (_CAI_PLAN_DEFEND_) for "), std::string::npos) << written;
    EXPECT_NE(written.find("   (Prio 20.00)\r\n"), std::string::npos) << written;
}

}  // namespace
