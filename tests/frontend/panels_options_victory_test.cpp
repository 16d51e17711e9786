// The game options and the victory conditions of the set-up pages, headless:
// the panels are fed the clicks and keys a player gives, on a single
// player's machine and on the host and a client of a session object.
#include "InterfaceFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndPageBase.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/Slider.h"
#include "multiplayer/session/Network.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SaveSections.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

using uitest::InterfaceTest;

constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";

// What went to the other machines: the type and record of each network copy.
struct Sent {
    uint32_t type;
    std::vector<uint8_t> record;
};
// CaptureSend is a plain function without a fixture to write to, so its findings go into this
// list. SetUp clears it, since it outlives each test. A queued event reaches it only when the
// scheduler sends its external list, which is why the tests call EmptyExternalList before they
// read it.
std::vector<Sent> gSent;
int CaptureSend(CGXNetEvent* e)
{
    // The record is copied byte for byte, so a Sent entry stays readable after the event it came
    // from is gone.
    const auto* bytes = reinterpret_cast<const uint8_t*>(e->GetEventData());
    gSent.push_back({e->GetType(), std::vector<uint8_t>(bytes, bytes + e->GetDataSize())});
    return 0;
}

// A panel test: its events are handed straight to the panel.
class SetupPanelTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // Events go through the game's routing (an earlier fixture may have
        // reset its hook).
        InstallEventRouting();
        // The captured list and the game type are globals that would otherwise carry over from the
        // test before.
        gSent.clear();
        CGXGame::_nGameType = 0;
    }
    void TearDown() override
    {
        // Events still queued are dropped before the session goes, and the global session pointer
        // is cleared before its object is deleted, so nothing is left pointing at it. The base
        // fixture comes down last, mirroring SetUp.
        gEventScheduler.Erase();
        CNetwork::pDP = nullptr;
        delete session;
        session = nullptr;
        DropHeader();
        gpSettings->ClearParseOptions();
        CFrontEndPageBase::Destroy();
        CGXGame::_nGameType = 0;
        InterfaceTest::TearDown();
    }

    // The current scenario header, as a chosen scenario leaves it.
    CGXScenarioInformation* Header(int optionMode, bool saved = false)
    {
        // The former header is deleted first, so a pointer from an earlier call is dead after the
        // next one.
        DropHeader();
        gGlobal.m_pScenarioInfo = new CGXScenarioInformation;
        gGlobal.m_pScenarioInfo->m_nOptionMode = optionMode;
        gGlobal.m_pScenarioInfo->m_bSaved = saved ? 1 : 0;
        // -1 stands for no preset game type; a value from 0 to 2 here makes the victory panel lock
        // the other types under option mode 1.
        gGlobal.m_pScenarioInfo->m_nGameType = -1;
        gGlobal.m_pScenarioInfo->m_nStartYear = 1492;
        gGlobal.m_pScenarioInfo->m_nEndYear = 1792;
        return gGlobal.m_pScenarioInfo;
    }
    static void DropHeader()
    {
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
    }

    // This machine in a session: its host, or a client of it.
    void JoinSession(bool host)
    {
        // The fixture owns the session and deletes it in TearDown, so a test joins at most once: a
        // second call would lose the first object.
        session = new CDirectPlay;
        session->m_bConnected = 1;
        session->m_bHost = host ? 1 : 0;
        CNetwork::pDP = session;
        InstallNetworkSessionHooks();
        // Set after the network hooks are installed, so that CaptureSend is the send hook in
        // force.
        SessionHooks::SetSendHook(CaptureSend);
    }

    static CGXBtn* PageButton()
    {
        // The caller owns the button; the panels only borrow it.
        auto* b = new CGXBtn(kButtonPicture, 0, 0);
        b->Individualize();
        return b;
    }

    template <class Panel>
    static int Feed(Panel* panel, int type, int key = 0, int x = 0, int y = 0)
    {
        // The event goes straight to this panel's Update, and the answer of Update is returned. In
        // these tests 1 means that the panel is done, with m_nResult telling how, 3 that the event
        // was taken, and 0 that it was not.
        return Send(type, key, x, y, [panel](CGXEvent* e) { return panel->Update(e); });
    }
    template <class Panel>
    static int Tick(Panel* panel)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return panel->Update(&tick);
    }
    template <class Panel>
    static int ClickAt(Panel* panel, int x, int y)
    {
        // The answer to the press is dropped and that to the release is returned. The tick
        // afterwards lets the panel act on the click before the test looks at it; its answer is
        // dropped too.
        Feed(panel, _CGXEVT_MOUSELBDOWN_, 0, x, y);
        const int r = Feed(panel, _CGXEVT_MOUSELBUP_, 0, x, y);
        Tick(panel);
        return r;
    }
    template <class Panel>
    static int ClickOn(Panel* panel, CSprite* what)
    {
        // The position is read at the time of the click, because Init moves the page buttons:
        // accept, for instance, is then clicked at 374 and 305 plus half its width and height.
        const CPoint at = what->GetPosition();
        return ClickAt(panel, at.x + what->GetWidth() / 2, at.y + what->GetHeight() / 2);
    }

    CDirectPlay* session = nullptr;
};

// ------------------------------------------------------------ options

class OptionsTest : public SetupPanelTest {
protected:
    void SetUp() override
    {
        SetupPanelTest::SetUp();
        back = PageButton();
        accept = PageButton();
        panel = new CFrontendOptions(back, accept);
    }
    void TearDown() override
    {
        // The panel goes before the two buttons it was given, so it never holds a deleted one.
        delete panel;
        delete back;
        delete accept;
        SetupPanelTest::TearDown();
    }

    // Opens a row as a player does (a click on its label) and clicks its
    // choice.
    int OpenRow(int id)
    {
        Tick(panel);  // the list lays its rows out
        // Four pixels in from the row's left edge and half way down is on the label, clear of the
        // choice buttons. A missing row is recorded as a failure and answers 0 instead of being
        // dereferenced.
        COptionEntry* row = panel->Row(id);
        EXPECT_NE(row, nullptr);
        return row ? ClickAt(panel, row->x + 4, row->y + row->GetHeight() / 2) : 0;
    }
    int Choose(int id, int choice)
    {
        // The choices are pressed on an opened row, so opening comes first. The choice is an index
        // into m_pChoiceButtons, and for an editable row GetValue then answers that same index.
        OpenRow(id);
        return ClickOn(panel, panel->Row(id)->m_pChoiceButtons[choice]);
    }
    static int32_t Word(int index) { return gpSettings->GetWord(index); }
    static void SetWord(int index, int32_t v) { gpSettings->SetWord(index, v); }

    CGXBtn* back = nullptr;
    CGXBtn* accept = nullptr;
    CFrontendOptions* panel = nullptr;
};

TEST_F(OptionsTest, AcceptStoresTheChosenRowsWhileBackStoresNothing)
{
    // The starting words 2 and 1 differ from the choices 4 and 0 made below, so a store by the
    // back button would show up in the settings.
    SetWord(CSettings::kWordDifficulty, 2);
    SetWord(CSettings::kWordFogOfWar, 1);
    panel->Init();
    EXPECT_EQ(back->GetPosition(), CPoint(520, 305));
    EXPECT_EQ(accept->GetPosition(), CPoint(374, 305));

    Choose(CFrontendOptions::kDifficulty, 4);
    EXPECT_EQ(panel->Row(CFrontendOptions::kDifficulty)->GetValue(), 4);
    Choose(CFrontendOptions::kFogOfWar, 0);
    EXPECT_FALSE(panel->Row(CFrontendOptions::kDifficulty)->IsOpened()) << "one row open at a time";
    EXPECT_EQ(ClickOn(panel, back), 1);
    EXPECT_EQ(panel->m_nResult, 0);
    EXPECT_EQ(Word(CSettings::kWordDifficulty), 2) << "back stores nothing";
    EXPECT_EQ(Word(CSettings::kWordFogOfWar), 1);

    panel->Init();
    EXPECT_EQ(panel->Row(CFrontendOptions::kDifficulty)->GetValue(), 2) << "the rows start from the settings";
    Choose(CFrontendOptions::kDifficulty, 4);
    Choose(CFrontendOptions::kFogOfWar, 0);
    EXPECT_EQ(ClickOn(panel, accept), 1);
    EXPECT_EQ(panel->m_nResult, 1);
    EXPECT_EQ(Word(CSettings::kWordDifficulty), 4);
    EXPECT_EQ(Word(CSettings::kWordFogOfWar), 0);
}

// Every label fits its row before the choice shown beside it: none is cut
// ("Computer aggressi..." was).
TEST_F(OptionsTest, EveryRowsLabelIsShownWhole)
{
    panel->Init();
    // GetDisplayText is the text as drawn, possibly cut, and GetString the whole label; equal
    // strings mean that nothing was cut. The font is checked first, since the cut depends on
    // measured widths.
    for (int id : {CFrontendOptions::kDifficulty, CFrontendOptions::kAiAggression, CFrontendOptions::kGameSpeed,
                   CFrontendOptions::kFogOfWar, CFrontendOptions::kConquerCapital, CFrontendOptions::kMissions,
                   CFrontendOptions::kBaseVp, CFrontendOptions::kAutosave}) {
        COptionEntry* row = panel->Row(id);
        ASSERT_NE(row, nullptr) << id;
        ASSERT_NE(row->m_pFont, nullptr) << "the rows' font";
        EXPECT_STREQ(row->GetDisplayText(), row->GetString()) << "row " << id;
    }
}

TEST_F(OptionsTest, TheSpeedRowShowsTheWordLessTwoWithinItsFiveChoicesAndStoresTheChoicePlusTwo)
{
    // The row is the word less two, held within 0 to 4: word 1 would give -1 and shows 0, word 4
    // shows 2, and word 7 would give 5 and shows 4.
    const struct {
        int word, row;
    } shown[] = {{0, 0}, {1, 0}, {2, 0}, {4, 2}, {6, 4}, {7, 4}, {9, 4}};
    for (const auto& c : shown) {
        SCOPED_TRACE("word " + std::to_string(c.word));
        SetWord(CSettings::kWordGameSpeed, c.word);
        panel->Init();
        EXPECT_EQ(panel->Row(CFrontendOptions::kGameSpeed)->GetValue(), c.row);
    }
    // The way back adds two, so the choices 0 to 4 are stored as the words 2 to 6. Init runs anew
    // each round because accept has ended the round before.
    for (int choice = 0; choice < kSpeedChoices; ++choice) {
        SCOPED_TRACE("choice " + std::to_string(choice));
        panel->Init();
        Choose(CFrontendOptions::kGameSpeed, choice);
        ASSERT_EQ(ClickOn(panel, accept), 1);
        EXPECT_EQ(Word(CSettings::kWordGameSpeed), choice + 2);
    }
}

TEST_F(OptionsTest, UnderOptionModeOneTheScenariosPresetsAreShownAndLockTheirRows)
{
    CGXScenarioInformation* header = Header(1);
    header->m_Preset[3] = 0;  // set_fow
    header->m_Preset[2] = 3;  // set_gamespeed, on the rows' scale
    // Fog of war and base points start at values other than those expected below, so the change
    // can only be the work of Init. Difficulty has no preset and must stay open to choice.
    SetWord(CSettings::kWordFogOfWar, 1);
    SetWord(CSettings::kWordBaseVp, 0);
    SetWord(CSettings::kWordDifficulty, 2);
    panel->Init();
    // Init itself writes the presets into the settings, before any accept. The scenario's speed
    // preset 3 is on the rows' scale, so it becomes word 5 and is shown as row 3.
    EXPECT_EQ(Word(CSettings::kWordFogOfWar), 0);
    EXPECT_EQ(Word(CSettings::kWordGameSpeed), 5);
    EXPECT_EQ(Word(CSettings::kWordBaseVp), 1) << "without a base-VP preset the points are counted";
    EXPECT_EQ(panel->Row(CFrontendOptions::kGameSpeed)->GetValue(), 3);
    EXPECT_EQ(panel->Row(CFrontendOptions::kFogOfWar)->m_bEditable, 0);
    EXPECT_EQ(panel->Row(CFrontendOptions::kGameSpeed)->m_bEditable, 0);
    EXPECT_EQ(panel->Row(CFrontendOptions::kDifficulty)->m_bEditable, 1);

    Choose(CFrontendOptions::kFogOfWar, 1);
    EXPECT_EQ(panel->Row(CFrontendOptions::kFogOfWar)->GetValue(), 0) << "a locked row's choices do not press";
    EXPECT_EQ(panel->Row(CFrontendOptions::kFogOfWar)->m_pChoiceButtons[1]->disabled, 1);
    Choose(CFrontendOptions::kDifficulty, 0);
    EXPECT_EQ(panel->Row(CFrontendOptions::kDifficulty)->GetValue(), 0) << "a row without a preset can change";

    // Option mode 0: presets are not applied and nothing is locked.
    header->m_nOptionMode = 0;
    // The fog word is put back to 1, because the Init under option mode 1 has overwritten it with
    // the preset 0.
    SetWord(CSettings::kWordFogOfWar, 1);
    panel->Init();
    EXPECT_EQ(Word(CSettings::kWordFogOfWar), 1);
    EXPECT_EQ(panel->Row(CFrontendOptions::kFogOfWar)->m_bEditable, 1);
}

TEST_F(OptionsTest, ASavedGamesSpeedGoesThroughSaveLoadAndTheOptionsUnchanged)
{
    // The game saves the settings' speed index itself; its header read back
    // as a saved game presets that index, which the rows show less two.
    SetWord(CSettings::kWordGameSpeed, 5);
    CGXScenarioInformation* saving = Header(1);
    {
        // The writer has its own scope, so it is destroyed before the same file is opened for
        // reading below.
        CGXParser writer("Scenarios/Save Games/speed.gxg", "w");
        ASSERT_EQ(WriteTopLevel(writer, TOK_HEADER, saving->GetScript(), 0), 0);
    }
    // A different speed in between, so that a 5 seen later can come only from the file.
    SetWord(CSettings::kWordGameSpeed, 2);

    // This call deletes the header `saving` points to. The new one starts as not saved, so the
    // mark checked after Open was read from the file.
    CGXScenarioInformation* loaded = Header(0);
    ASSERT_EQ(loaded->Open("Scenarios/Save Games/speed.gxg"), 0);
    EXPECT_EQ(loaded->m_bSaved, 1);
    EXPECT_EQ(loaded->m_Preset[2], 5);
    EXPECT_EQ(loaded->PresetGameSpeedIndex(), 5);
    panel->Init();
    EXPECT_EQ(Word(CSettings::kWordGameSpeed), 5) << "not 7: a saved game's speed is not converted";
    // Word 5 is shown as row 3, and accept stores 3 + 2 = 5 again, so the value survives the round
    // trip.
    EXPECT_EQ(panel->Row(CFrontendOptions::kGameSpeed)->GetValue(), 3);
    ASSERT_EQ(ClickOn(panel, accept), 1);
    EXPECT_EQ(Word(CSettings::kWordGameSpeed), 5);
}

TEST_F(OptionsTest, ASupremacyGameOnTheHostCountsBaseVictoryPointsWhenNeitherPointsNorMissionsAre)
{
    // With base points 0 and missions 0 there would be nothing to count, and the base points are
    // turned on. With missions 1 they stay 0. No session is joined here.
    for (const int missions : {0, 1}) {
        SCOPED_TRACE(missions ? "missions count" : "nothing counts");
        CGXGame::_nGameType = 1;
        SetWord(CSettings::kWordBaseVp, 0);
        SetWord(CSettings::kWordMissions, missions);
        panel->Init();
        Tick(panel);
        EXPECT_EQ(Word(CSettings::kWordBaseVp), missions ? 0 : 1);
        // The row is looked up after the tick instead of being kept from before, since a pointer
        // into the old rows would not survive their rebuilding.
        EXPECT_EQ(panel->Row(CFrontendOptions::kBaseVp)->GetValue(), missions ? 0 : 1) << "the rows are built anew";
    }
}

TEST_F(OptionsTest, TheScenariosOwnOptionsFollowAsOnOffRowsAndAcceptSetsTheirStates)
{
    for (const char* name : {"BIGWARS", "PLAGUE"}) {
        auto* option = new CParseOption;
        option->SetName(name);
        option->SetText(name);
        // BIGWARS starts off and PLAGUE on; both are switched below, so accept is tested in both
        // directions.
        option->status = std::strcmp(name, "PLAGUE") == 0 ? 1 : 0;
        gpSettings->AddParseOption(option);
    }
    panel->Init();
    // Eight fixed rows and the two options added above, which stand at the end in the order they
    // were added.
    ASSERT_EQ(panel->m_pRows->GetSize(), 10);
    auto last = panel->m_pRows->Last();
    auto* plague = static_cast<COptionEntry*>(*last);
    auto* bigwars = static_cast<COptionEntry*>(*last.Prev());
    EXPECT_STREQ(bigwars->GetString(), "BIGWARS");
    // With the id -1 an option's row cannot be told apart by Row(), so the test walks back from
    // the end of the list.
    EXPECT_EQ(bigwars->m_nID, -1);
    EXPECT_EQ(bigwars->GetValue(), 0);
    EXPECT_EQ(plague->GetValue(), 1);
    bigwars->m_pRadio->SetSelected(1);
    plague->m_pRadio->SetSelected(0);
    ASSERT_EQ(ClickOn(panel, accept), 1);
    EXPECT_EQ(gpSettings->GetOption("BIGWARS")->status, 1);
    EXPECT_EQ(gpSettings->GetOption("PLAGUE")->status, 0);
}

TEST_F(OptionsTest, AcceptOnTheHostOfASessionSendsTheOptionWordsAndTheScenarioOptionsAndAloneSendsNothing)
{
    auto* option = new CParseOption;
    option->SetName("PLAGUE");
    option->status = 1;
    gpSettings->AddParseOption(option);
    SetWord(CSettings::kWordAutosave, 3);

    // Alone: stored, nothing to send.
    panel->Init();
    ASSERT_EQ(ClickOn(panel, accept), 1);
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);

    JoinSession(true);
    panel->Init();
    Choose(CFrontendOptions::kDifficulty, 1);
    ASSERT_EQ(ClickOn(panel, accept), 1);
    // Accept only queues the events; this call drives them out through CaptureSend.
    gEventScheduler.EmptyExternalList();
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(gSent[0].type, static_cast<uint32_t>(APPSET_OPTIONS));
    ASSERT_EQ(gSent[0].record.size(), sizeof(CGXSetOptionsEventData));
    // The size has been checked, so the copy stays within the record. It goes into a local because
    // a vector of bytes promises no alignment for the struct.
    CGXSetOptionsEventData words;
    std::memcpy(&words, gSent[0].record.data(), sizeof words);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(words.options[i], gpSettings->GetWord(CSettings::kWordAiAggressive + i)) << "word " << 580 + i;
    // Index 1 is the difficulty chosen above and index 9 the autosave word set at the start,
    // counted from kWordAiAggressive.
    EXPECT_EQ(words.options[1], 1);
    EXPECT_EQ(words.options[9], 3);
    EXPECT_EQ(gSent[1].type, 381u);
}

TEST_F(OptionsTest, AClientSeesTheHostsOptionsGreyedWithOnlyAnOkButtonAndStoresNothing)
{
    JoinSession(false);
    SetWord(CSettings::kWordDifficulty, 2);
    panel->Init();
    // The button is centred on x = 510: one 100 pixels wide would stand at 460.
    EXPECT_EQ(panel->m_pOk->GetPosition(), CPoint(510 - panel->m_pOk->GetWidth() / 2, 306));
    Choose(CFrontendOptions::kDifficulty, 4);
    COptionEntry* row = panel->Row(CFrontendOptions::kDifficulty);
    EXPECT_TRUE(row->IsOpened()) << "a client may look at a row";
    EXPECT_EQ(row->GetValue(), 2);
    for (int i = 0; i < row->m_nCount; ++i)
        EXPECT_EQ(row->m_pChoiceButtons[i]->disabled, 1) << "choice " << i;
    EXPECT_EQ(ClickOn(panel, accept), 0) << "the host's buttons are not the client's";
    EXPECT_EQ(ClickOn(panel, panel->m_pOk), 1);
    EXPECT_EQ(panel->m_nResult, 1);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordDifficulty), 2);
    // The queue is driven out before the list is checked; an event still waiting there would
    // otherwise go unnoticed.
    gEventScheduler.EmptyExternalList();
    EXPECT_TRUE(gSent.empty());
}

// ------------------------------------------------------------ victory

class VictoryTest : public SetupPanelTest {
protected:
    void SetUp() override
    {
        SetupPanelTest::SetUp();
        // Two of the ten places are filled. The others stay null, which the deletes in TearDown
        // accept.
        buttons[CFEVictory::kAcceptButton] = PageButton();
        buttons[CFEVictory::kCancelButton] = PageButton();
    }
    void TearDown() override
    {
        // The panel must go first: its destructor still moves the page buttons away and clears
        // their shortcuts. The edit boxes are put into `edits` by the panel but deleted here.
        delete panel;
        for (CEditBox*& box : edits) {
            delete box;
            box = nullptr;
        }
        for (CGXBtn*& b : buttons) {
            delete b;
            b = nullptr;
        }
        SetupPanelTest::TearDown();
    }
    void Make(bool client = false)
    {
        panel = new CFEVictory(edits, values, buttons, client);
        // The start and end years, then the year, points and provinces to show, then the game
        // type.
        panel->Init(1492, 1792, 1792, 500, 50, CGXGame::_nGameType);
    }
    CGXBtn* RadioButton(int type) const
    {
        // The type is the button's place in the radio's list: 0 for the year, 1 for points, 2 for
        // provinces. A type beyond the list answers null.
        int i = 0;
        for (CDrawable* d : *panel->m_pRadio->buttons)
            if (i++ == type)
                return static_cast<CGXBtn*>(d);
        return nullptr;
    }
    // The type's radio button, then its box holding `text`.
    void Enter(int type, const char* text)
    {
        ClickOn(panel, RadioButton(type));
        Tick(panel);  // the chosen type's box takes the focus
        // Stored after the tick, when the box of the chosen type already has the focus.
        edits[type]->StoreString(text);
    }

    CEditBox* edits[3] = {};
    // Indexed by game type like `edits`; the panel writes the checked numbers back into this
    // array.
    int32_t values[4] = {1792, 500, 50, 0};
    CGXBtn* buttons[10] = {};
    CFEVictory* panel = nullptr;
};

TEST_F(VictoryTest, TheNumbersAreCheckedWhenAccepted)
{
    // A year is held between the start year plus one and the end year, and provinces between 10
    // and 750, while points stay as typed. An empty box counts as too few provinces and gives 10.
    const struct {
        const char* why;
        int type;
        const char* typed;
        int value;
    } cases[] = {
        {"the start year becomes the year after", 0, "1492", 1493},
        {"before the start likewise", 0, "1400", 1493},
        {"past the end becomes the end", 0, "1800", 1792},
        {"a year inside is kept", 0, "1700", 1700},
        {"5 provinces become 10", 2, "5", 10},
        {"999 provinces become 750", 2, "999", 750},
        {"no provinces become 10", 2, "", 10},
        {"0 points are kept", 1, "0", 0},
        {"999 points are kept", 1, "999", 999},
    };
    Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Init restores the numbers and the type, so no case starts from what the one before it
        // typed.
        panel->Init(1492, 1792, 1792, 500, 50, 0);
        Enter(c.type, c.typed);
        ASSERT_EQ(panel->GetGameType(), c.type);
        ASSERT_EQ(ClickOn(panel, buttons[CFEVictory::kAcceptButton]), 1);
        EXPECT_EQ(panel->m_nResult, 1);
        EXPECT_EQ(values[c.type], c.value);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%d", c.value);
        if (c.type != 1)
            EXPECT_STREQ(edits[c.type]->GetString(), shown) << "the checked number is written back";
    }
}

TEST_F(VictoryTest, OnlyTheChosenTypesBoxTakesKeysAndReturnChecksIt)
{
    Make();
    ClickOn(panel, RadioButton(2));
    Tick(panel);
    EXPECT_EQ(edits[2]->active, 1);
    EXPECT_EQ(edits[0]->active, 0);
    EXPECT_EQ(panel->m_pFrames[2]->currentFrame, 0);
    EXPECT_EQ(panel->m_pFrames[0]->currentFrame, 1);
    // Emptied first, so that the four digits below meet the limit of three. The fourth is still
    // answered with 3 although it is not stored.
    edits[2]->ClearString();
    for (int key : {'9', '9', '9', '9'})
        EXPECT_EQ(Feed(panel, _CGXEVT_KEYUP_, key), 3);
    EXPECT_STREQ(edits[2]->GetString(), "999") << "three digits at most";
    EXPECT_STREQ(edits[0]->GetString(), "1792");
    EXPECT_EQ(Feed(panel, _CGXEVT_KEYUP_, GXKEY_RETURN), 3);
    // Return applies the same limits as accept, 999 becoming 750, but the panel stays open: it
    // answered 3, not 1.
    EXPECT_EQ(values[2], 750);
    EXPECT_STREQ(edits[2]->GetString(), "750");
}

TEST_F(VictoryTest, CancelLeavesTheValuesAsTheyWereAndLeavesThePageButtonsAwayWhenDone)
{
    Make();
    edits[0]->StoreString("1600");
    EXPECT_EQ(ClickOn(panel, buttons[CFEVictory::kCancelButton]), 1);
    EXPECT_EQ(panel->m_nResult, 0);
    EXPECT_EQ(values[0], 1792);
    EXPECT_EQ(buttons[CFEVictory::kCancelButton]->shortcut, GXKEY_ESCAPE);
    EXPECT_EQ(buttons[CFEVictory::kAcceptButton]->shortcut, 'a');
    delete panel;
    // Cleared so that TearDown does not delete the panel a second time.
    panel = nullptr;
    EXPECT_EQ(buttons[CFEVictory::kAcceptButton]->GetPosition(), CPoint(-1000, -1000));
    EXPECT_EQ(buttons[CFEVictory::kCancelButton]->shortcut, -1);
}

TEST_F(VictoryTest, AScenarioThatPresetsTheTypeUnderItsOptionModeLocksTheOthers)
{
    // The preset is in the header before the panel is made and its Init runs, since the panel
    // finds the header through the global pointer.
    CGXScenarioInformation* header = Header(1);
    header->m_nGameType = 2;
    Make();
    panel->Init(1492, 1792, 1792, 500, 50, 2);
    EXPECT_EQ(CGXGame::_nGameType, 2);
    ClickOn(panel, RadioButton(0));
    EXPECT_EQ(panel->GetGameType(), 2);

    // Same panel and same option mode, with only the preset taken away: Init must unlock the types
    // again.
    header->m_nGameType = -1;
    panel->Init(1492, 1792, 1792, 500, 50, 2);
    ClickOn(panel, RadioButton(0));
    EXPECT_EQ(panel->GetGameType(), 0) << "without a preset every type can be chosen";
}

TEST_F(VictoryTest, AClientShowsTheHostsTypeGreyedWithOnlyItsOwnBackButton)
{
    JoinSession(false);
    CGXGame::_nGameType = 1;
    Make(true);
    ASSERT_NE(panel->m_pBack, nullptr);
    panel->Draw(0);
    for (int type = 0; type < 3; ++type) {
        auto* b = RadioButton(type);
        // The host's type, 1, is the one radio button left ungreyed, so that the client can see
        // what was chosen.
        EXPECT_EQ(b->disabled, type == 1 ? 0 : 1) << "type " << type;
    }
    EXPECT_EQ(ClickOn(panel, RadioButton(0)), 0);
    EXPECT_EQ(panel->GetGameType(), 1);
    EXPECT_EQ(ClickOn(panel, buttons[CFEVictory::kAcceptButton]), 0) << "the host's accept is not offered";
    const CPoint at = panel->m_pBack->GetPosition();
    // The back button is answered on the press itself, so no release is sent.
    EXPECT_EQ(Feed(panel, _CGXEVT_MOUSELBDOWN_, 0, at.x + 4, at.y + 4), 1);
    EXPECT_EQ(panel->m_nResult, 0);
}

}  // namespace
