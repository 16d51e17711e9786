// Message texts filled with the texts of the table that the game hands them
// as arguments: a technology's improvement is a whole sentence, a discovery
// is told as it stands, so the message around them must neither end them
// with a second full stop nor leave a conversion of theirs unfilled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "session/MessageHandler.h"

namespace {

class MessageArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = (std::filesystem::current_path() / "message-arguments").string();
        std::filesystem::create_directories(user);
        SetGameFoldersForTest(VT2_DATA_DIR, user.c_str());
        ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    }
    void TearDown() override
    {
        SetGameFoldersForTest(nullptr, nullptr);
        std::filesystem::remove_all(user);
    }
    std::string user;
};

std::string Text(const std::string& key) { return TextStrings.GetString(key.c_str()); }

// What a filled text must not show.
std::string FaultOf(const std::string& text)
{
    if (text.find("UNKNOWN STRING") != std::string::npos)
        return "a missing text";
    if (text.find('%') != std::string::npos)
        return "an unfilled conversion";
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at + 3))
        if (text.compare(at, 3, "...") != 0)
            return "a doubled full stop";
    return "";
}

// A message's box part and log text, each filled as the game fills them:
// the name first, then the argument text.
void ExpectFilled(const std::string& stem, const std::string& name, const std::string& argument,
                  const std::string& argumentKey)
{
    for (const std::string& part : {stem + "_2", stem + "_LOG"}) {
        const std::string filled = CMessageHandler::FillText(part, Text(part), {name.c_str(), argument.c_str()});
        EXPECT_EQ(FaultOf(filled), "") << part << " with " << argumentKey << ": \"" << filled << "\"";
    }
}

TEST_F(MessageArguments, ATechnologysImprovementIsToldInOneSentence)
{
    struct Field {
        const char* stem;       // the message
        const char* table;      // the technology table's tag
        int levels;
    };
    const Field kFields[] = {
        {"LTINCREASE", "LTLEVEL", 61},
        {"NTINCREASE", "NTLEVEL", 61},
        {"INFRATINCREASE", "INFLEVEL", 11},
        {"TRADETINCREASE", "TRADELEVEL", 11},
    };
    for (const Field& f : kFields)
        for (int level = 0; level < f.levels; ++level) {
            const std::string key = std::string(f.table) + "_IMPSTRING_" + std::to_string(level);
            ExpectFilled(f.stem, "a level", Text(key), key);
        }
}

TEST_F(MessageArguments, ADiscoveryIsToldWithItsPointsOnce)
{
    for (const char* key :
         {"SPEC_AMERICA", "SPEC_ASIA", "SPEC_QUEBEC", "SPEC_GREATLAKE", "SPEC_CAPEHORN", "SPEC_GOODHOPE",
          "SPEC_HUDSONBAY", "SPEC_ALASKA", "SPEC_PANAMA", "SPEC_INLANDCHINA", "SPEC_AMAZONEZ", "SPEC_NORTHAM",
          "SPEC_INDIA", "SPEC_KAMTCHATSKA", "SPEC_CALIFORNIA", "SPEC_PACIFIC", "SPEC_AUSTRALIA"})
        ExpectFilled("EXPLORESPEC", Text(key), "10", key);
}

// A message told in a box ends its last part as its log line ends: a box
// read after its log line must not stop in mid-sentence.
TEST_F(MessageArguments, ABoxEndsItsSentenceAsTheLogLineDoes)
{
    CMessageHandler::ResetDefaults();
    for (int type = 0; type < CMessageHandler::kTypes; ++type) {
        const std::string stem = CMessageHandler::GetRow(type)->key;
        const std::string box = BuildBoxText(stem);
        const std::string last = box.substr(box.rfind(';') + 1);
        const std::string log = Text(stem + "_LOG");
        if (last.empty() || log.empty() || log.back() != '.' || box.find(';') == box.rfind(';'))
            continue;
        EXPECT_NE(std::string(".!?\"").find(last.back()), std::string::npos)
            << stem << ": \"" << last << "\" (the log line: \"" << log << "\")";
    }
}

// An event's line in the log is dated as every other line of the log
// ("<date> : <text>") and ends its sentence.
TEST_F(MessageArguments, AnEventsLogLineIsDatedAsTheOtherLines)
{
    const std::string simple =
        CMessageHandler::FillText("EVENT_SIMPLE", Text("EVENT_SIMPLE"), {"April 4, 1492", "A comet in the sky"});
    EXPECT_EQ(simple, "April 4, 1492 : A comet in the sky.");
    const std::string chosen = CMessageHandler::FillText("EVENT_SELECTION", Text("EVENT_SELECTION"),
                                                         {"April 4, 1492", "Let them speak", "A comet in the sky"});
    EXPECT_EQ(chosen.rfind("April 4, 1492 : Let them speak", 0), 0u) << chosen;
    EXPECT_EQ(chosen.back(), '.') << chosen;
}

}  // namespace
