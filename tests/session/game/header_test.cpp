// The scenario header: reading, sorting, swapping nations, writing, and the
// option blocks.
#include "GameFixture.h"
#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"

using sessiontest::GameFixture;
using sessiontest::WriteFile;

namespace {

class HeaderTest : public GameFixture {
protected:
    HeaderTest()
    {
        CGXID nobody = NOID;
        CIdentity::TotalInit(nobody);
    }
    ~HeaderTest() override
    {
        delete header;
        CIdentity::TotalCleanup();
        settings->ClearParseOptions();
    }
    // Reads "header = { body }" from a file of the user folder.
    void Read(const std::string& body)
    {
        static int n = 0;
        std::string name = "header" + std::to_string(n++) + ".gxg";
        WriteFile(UserPath(name), "header = {\n" + body + "\n}\n");
        delete header;
        header = new CGXScenarioInformation;
        header->Open(name.c_str());
    }
    CGXScenarioInformation* header = nullptr;
};

TEST_F(HeaderTest, ReadsItsKeys)
{
    Read("name = \"Test\" tutorial = yes startyear = 1500 endyear = 1600 saved = no optionmode = 1 "
         "free = no tutorialfile = \"Scenarios\\tut\\one.txt\" set_difficulty = 3 desc = x picture = y");
    EXPECT_STREQ(header->m_szName, "Test");
    EXPECT_EQ(header->m_bTutorial, 1);
    EXPECT_EQ(header->m_nStartYear, 1500);
    EXPECT_EQ(header->m_nEndYear, 1600);
    EXPECT_EQ(header->m_bSaved, 1);  // "saved" marks a saved game whatever its value
    EXPECT_EQ(header->m_nOptionMode, 1);
    EXPECT_EQ(header->m_bFree, 0);
    EXPECT_STREQ(header->m_szTutorialFile, "Scenarios/tut/one.txt");
    EXPECT_EQ(header->m_Preset[1], 3);
    EXPECT_EQ(header->m_Preset[2], -1);
    EXPECT_EQ(header->m_nGameType, -1);  // no gametype key
}

TEST_F(HeaderTest, UnexpectedKeysAreFatal)
{
    EXPECT_THROW(Read("colour = red"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("ScenarioInfo : Unexpected field"), std::string::npos);
    EXPECT_THROW(Read("ENG = { treasury = 5 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("Selectable Nation : Unexpected field"), std::string::npos);
}

TEST_F(HeaderTest, SelectableCountriesAreSortedByName)
{
    // The unknown tag is told with the file and line.
    static std::vector<std::string> lines;
    lines.clear();
    Hollin::setLogSink([](const char* line) { lines.emplace_back(line); });
    Read("selectable = { SWE FRA ENG XXX }");
    Hollin::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" line 2: selectable holds an unknown country tag; it is dropped"), std::string::npos)
        << lines[0];
    std::vector<int> ids;
    for (auto it = header->m_Selectable.Begin(); !it.IsEnd(); it = it.Next())
        ids.push_back(*it);
    // England, France, Sweden; the unknown tag (id 0) is dropped.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 9}));
}

// A country that took another tag in the game stands out of the reading
// order: the header writes the order reading gives, so that a saved game
// read and saved again says the same.
TEST_F(HeaderTest, SelectableCountriesAreWrittenInTheOrderReadingGives)
{
    Read("selectable = { SWE FRA ENG }");
    header->m_Selectable.RemoveAll();
    for (int id : {9, 1, 2})
        header->m_Selectable.Append(id);
    {
        CGXParser writer("written.txt", "w");
        CLSymbol top(TOK_HEADER, header->GetScript());
        top.Write(writer, 0);
    }
    const std::string text = sessiontest::ReadFile(UserPath("written.txt"));
    const size_t at = text.find("selectable = {");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at, text.find('}', at) - at + 1), "selectable = { ENG FRA SWE }");
}

TEST_F(HeaderTest, NationBlocksDefaultsAndMissionType)
{
    Read("ENG = { missiontype = 3 vpcondition = 1 vpcondition = 2 countrydiplomacy = \"4\" }\n"
         "RUS = { }");
    EXPECT_EQ(header->m_nCount, 2);
    CGXSelectableNation* eng = header->GetNation(1);
    ASSERT_NE(eng, nullptr);
    EXPECT_EQ(eng->m_nMissionType, 2);
    EXPECT_EQ(eng->m_nVpConditions, 2);
    EXPECT_EQ(eng->m_nDiplomacy, 4);
    EXPECT_STREQ(eng->m_szDesc, "ENG_DESC");
    EXPECT_STREQ(eng->m_szCountryTactics, "ENG_DESC");
    EXPECT_EQ(header->m_OrderList[0], 1);
    EXPECT_EQ(header->m_OrderList[1], 7);
    // Russia is orthodox in the country table: the orthodox picture.
    EXPECT_STREQ(header->GetNation(7)->m_szPicture,
                 DBCountries[7].culture == CCountryDB::kOrthodox ? "Scenarios/data/orthodox_data.bmp"
                                                                 : "Scenarios/data/latin_data.bmp");
    // The mission type is written back as read.
    CLScript* tree = eng->GetScript();
    tree->AddRef();
    bool found = false;
    for (auto it = tree->GetSList()->Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetTag() == TOK_MISSIONTYPE) {
            found = true;
            EXPECT_EQ((*it)->GetValue()->GetInteger(), 3);
        }
    EXPECT_TRUE(found);
    CLScript::Release(tree);
}

TEST_F(HeaderTest, FrontEndSwapMovesTheFirstNationToAnotherCountry)
{
    _CurrentCountries[0] = 2;  // the page put France in the first position
    Read("ENG = { desc = \"Scenarios/eng.txt\" }\nSPA = { }");
    EXPECT_EQ(header->GetNation(1), nullptr);
    CGXSelectableNation* fra = header->GetNation(2);
    ASSERT_NE(fra, nullptr);
    EXPECT_EQ(fra->GetCountryID(), 2);
    EXPECT_STREQ(fra->m_szDesc, "FRA_DESC");  // reset to the new tag
    EXPECT_EQ(header->m_OrderList[0], 2);
    EXPECT_EQ(header->m_OrderList[1], 8);
    _CurrentCountries[0] = 0;
}

TEST_F(HeaderTest, ChangeCountryMovesANationOrDoesNothing)
{
    Read("ENG = { }\nSPA = { }");
    header->ChangeCountry(1, 1);
    EXPECT_NE(header->GetNation(1), nullptr);
    header->ChangeCountry(9, 5);  // Portugal has no nation
    EXPECT_EQ(header->GetNation(9), nullptr);
    header->ChangeCountry(9, 8);
    EXPECT_EQ(header->GetNation(8), nullptr);
    ASSERT_NE(header->GetNation(9), nullptr);
    EXPECT_EQ(header->GetNation(9)->GetCountryID(), 9);
    EXPECT_EQ(header->m_OrderList[1], 9);
}

TEST_F(HeaderTest, IdStatementsRestoreThisMachinesCounter)
{
    Read("id = { type = 4712 id = 57 } id = { type = 4713 id = 99 }");
    EXPECT_TRUE(CIdentity::_bIsInited);
    EXPECT_EQ(CGXDynamicObject::GetUniqueDynamicID(), DynamicID(4712, 58));
}

TEST_F(HeaderTest, OptionBlocksBecomeParseOptions)
{
    Read("option = { tag = Hist name = \"ENG\" status = yes }\n"
         "option = { tag = plain name = \"No such key\" status = no }\n"
         "option = { tag = one name = x status = 1 unknown = 3 }\n"
         "option = { tag = HIST status = no }");
    ASSERT_EQ(settings->Options().GetSize(), 3);
    CParseOption* hist = settings->GetOption("hist");
    ASSERT_NE(hist, nullptr);
    EXPECT_EQ(hist->status, 1);  // the later block with the same tag was dropped
    EXPECT_STREQ(hist->text, "England");  // localised
    EXPECT_STREQ(settings->GetOption("plain")->text, "No such key");
    EXPECT_EQ(settings->IsParseOption("plain"), 0);
    EXPECT_EQ(settings->IsParseOption("one"), 0);  // only "yes" switches on
    // Opening another header clears the options first.
    Read("name = \"next\"");
    EXPECT_EQ(settings->Options().GetSize(), 0);
}

}  // namespace
