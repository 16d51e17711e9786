// The player messages on the interface root: the log panel, the message
// boxes and the chat line reached through the root's routing, and their
// drawing with the game's fonts and window tiles, compared bit for bit with
// a committed picture.
//
// To remake the golden after an intended change of the drawing code, the
// fonts or the window tiles:
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_interface --gtest_filter='MessagesOnInterface.Golden*'
// then look at tests/interface/golden/messages565.bmp before committing it.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>
#include <sstream>
#include <string>

#include "InterfaceFixture.h"
#include "graphics/Video.h"
#include "interface/Interface.h"
#include "graphics/Font.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "interface/MessageInterface.h"
#include "interface/Window.h"
#include "interface/Chat.h"
#include "session/GraphicsServices.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "foundation/countrydb.h"
#include "session/Timer.h"
#include "session/Settings.h"
#include "foundation/NewText.h"
#include "windows/Player.h"
#include "graphics/SpriteList.h"

namespace uitest {
namespace {

std::string Bmp16(CImage* bb)
{
    const int w = bb->width, h = bb->height, row = w * 2;
    std::string file(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(54 + row * h));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 16;
    unsigned char* p = bb->Lock();
    for (int y = h - 1; y >= 0; --y)
        file.append(reinterpret_cast<const char*>(p + y * bb->pitch), static_cast<size_t>(row));
    bb->Unlock();
    return file;
}

class MessagesOnInterface : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The log and boxes measure in the game's fonts.
        InstallGraphicsGameHooks();
        StartGame();
        // The panel with its toggle button and list box, as the interface
        // makes it.
        InstallMessageInterface();
        ResetMessageHistory();
    }
    void TearDown() override
    {
        CloseAllMessageBoxWindows();
        DeleteMessageHistory();
        ReleaseMessagePictures();
        gMessageDisplay = CMessageDisplay();
        InterfaceTest::TearDown();
    }
};

TEST_F(MessagesOnInterface, RootRoutesTheLogAndTheBoxesAndAddsLinesToTheLog)
{
    new CInterface;
    // A line the interface logs (a game speed change) reaches the panel.
    gpSettings->SetWord(CSettings::kWordGameSpeed, 3);
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, '.', 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }), 3);
    ASSERT_EQ(gpLogHistory->GetSize(), 1);
    EXPECT_EQ(gpLogHistory->Lines()[0]->text, TextStrings.GetString("GAMESPEED4"));
    // m on the keyboard goes to the log's toggle through the root.
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 'm', 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }), 3);
    EXPECT_EQ(gpLogHistory->IsOpen(), 0);

    // A box in front takes Return before the log and is closed.
    auto* box = new CMessageBoxNormal(0, MessageType(0));
    box->InsertText("HEAD;Title;body");
    box->InitBox("OK");
    ASSERT_EQ(MessageBoxWindows().GetSize(), 1);
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 13, 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }), 3);
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());
}

TEST_F(MessagesOnInterface, BoxesOpenedBeforeTheRootBecomeItsWindowsAndAreDrawnByIt)
{
    SetBackBuffer(800, 600, 0x0841);
    auto* box = new CMessageBoxNormal(0, MessageType(0));
    box->InsertText("HEAD;Title;body");
    box->InitBox("OK");
    new CInterface;
    EXPECT_EQ(&MessageBoxWindows(), &gpInterface->windows);
    EXPECT_TRUE(gpInterface->FindWindowA(box));
    gpInterface->Draw(CGXDrawType(2));
    int covered = 0;
    for (int y = box->y; y < box->y + box->height; ++y)
        for (int x = box->x; x < box->x + box->width; ++x)
            covered += Pixel(x, y) != 0x0841;
    EXPECT_GT(covered, box->width * box->height * 9 / 10);
    EXPECT_TRUE(CWindow::IsCovered(box->x + 5, box->y + 5));
    // Return reaches it through the root and the root's list deletes it.
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 13, 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }), 3);
    EXPECT_FALSE(gpInterface->FindWindowA(box));
}

TEST_F(MessagesOnInterface, RightClickOnABoxOpensThePropertiesPopUp)
{
    new CInterface;
    auto* box = new CMessageBoxNormal(0, MessageType(5));
    box->InsertText("HEAD;Title;body");
    box->InitBox("OK");
    const int x = box->x + 40, y = box->y + 40;
    Send(_CGXEVT_MOUSERBUP_, 0, x, y, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); });
    ASSERT_EQ(MessageBoxWindows().GetSize(), 2);
    auto* prop = dynamic_cast<CMessageProp*>(*MessageBoxWindows().Last());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->type, MessageType(5));
}

TEST_F(MessagesOnInterface, RightClickOnALogLineOpensThePopUpOfItsType)
{
    new CInterface;
    gpLogHistory->LogText(new CHistoryLog("a line of type 149"), MessageType(149));
    const int x = gpLogHistory->ListX() + 50, y = gpLogHistory->ListY() + 2;
    EXPECT_EQ(Send(_CGXEVT_MOUSERBUP_, 0, x, y, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }), 3);
    ASSERT_EQ(gpInterface->windows.GetSize(), 1);
    auto* prop = dynamic_cast<CMessageProp*>(*gpInterface->windows.Begin());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->type, MessageType(149));
}

std::vector<int> gCentred;

TEST_F(MessagesOnInterface, LogPanelIsAListBoxThatScrollsBackAndCentresOnADoubleClickedLine)
{
    new CInterface;
    gCentred.clear();
    gMessageDisplay.CenterMapOn = [](int province) { gCentred.push_back(province); };
    auto input = [](int type, int key, int x, int y) {
        return Send(type, key, x, y, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); });
    };
    for (int i = 0; i < 12; ++i) {
        auto* line = new CHistoryLog(("line " + std::to_string(i)).c_str());
        line->province = 100 + i;
        gpLogHistory->LogText(line, MessageType(-1));
    }
    ASSERT_NE(gpLogHistory->Widgets(), nullptr);
    const int x = gpLogHistory->ListX() + 50, top = gpLogHistory->ListY() + 2;
    // The newest lines are in view: the first visible row is line 7.
    EXPECT_EQ(input(_CGXEVT_MOUSELBDOUBLECLICK_, 0, x, top), 3);
    EXPECT_EQ(gCentred, std::vector<int>{107});
    // The wheel turned away from the player scrolls back one row a notch.
    auto wheelUp = [&] {
        CGXInputEvent* e = CInput::MakeEvent(kInputWheel, 0, 1, x, top);
        const int r = gpInterface->HandleInput(e);
        delete e;
        return r;
    };
    EXPECT_EQ(wheelUp(), 3);
    EXPECT_EQ(wheelUp(), 3);
    EXPECT_EQ(input(_CGXEVT_MOUSELBDOUBLECLICK_, 0, x, top), 3);
    EXPECT_EQ(gCentred, (std::vector<int>{107, 105}));
    // The toggle (a button on the band's top left) hides the panel: the rows
    // take nothing then; a second press shows it again.
    const int tx = gpLogHistory->ToggleX() + 4, ty = MessageDisplay::Height() - gpLogHistory->BandHeight() - 15 + 4;
    EXPECT_EQ(input(_CGXEVT_MOUSELBDOWN_, 0, tx, ty), 3);
    EXPECT_EQ(gpLogHistory->IsOpen(), 0);
    EXPECT_NE(input(_CGXEVT_MOUSELBDOUBLECLICK_, 0, x, top), 3);
    EXPECT_EQ(gCentred.size(), 2u);
    EXPECT_EQ(input(_CGXEVT_KEYUP_, 'm', 0, 0), 3);
    EXPECT_EQ(gpLogHistory->IsOpen(), 1);
    // Trimming the oldest line leaves the view on valid rows.
    for (int i = 0; i < 12; ++i)
        gpLogHistory->RemoveTop();
    EXPECT_EQ(gpLogHistory->GetSize(), 0);
    EXPECT_EQ(input(_CGXEVT_MOUSELBDOUBLECLICK_, 0, x, top), 0);
}

TEST_F(MessagesOnInterface, ChatLineTakesKeysUntilEscapeDeletesIt)
{
    new CInterface;
    gChatSlots = CChatSlots();
    gpPlayer->chatLine = new CChat(232, 560);
    gpPlayer->chatOpen = 1;
    EXPECT_EQ(gpInterface->UpdateChat(nullptr), 0);
    CGXInputEvent* e = Event(_CGXEVT_KEYUP_, 'a', 0, 0);
    // Keys reach the line as characters.
    const int r = gpInterface->UpdateChat(e);
    delete e;
    EXPECT_EQ(r, 3);
    ASSERT_NE(gpPlayer->chatLine, nullptr);
    EXPECT_EQ(gpPlayer->chatLine->Text(), "a");
    e = Event(_CGXEVT_KEYUP_, 14, 0, 0);
    EXPECT_EQ(gpInterface->UpdateChat(e), 3);
    delete e;
    EXPECT_EQ(gpPlayer->chatLine, nullptr);
    EXPECT_EQ(gpPlayer->chatOpen, 0);
}

// Each player's name stands beside its country's button; a slot without a
// name shows none.
TEST_F(MessagesOnInterface, TheChatPrintsEachPlayersNameBesideItsButton)
{
    gChatSlots = CChatSlots();
    gChatSlots.inUse = 2;
    std::vector<int> made;
    for (int c : {2, 3})
        if (!CGXCountry::_pCountry[c]) {
            CGXCountry::_pCountry[c] = new CGXCountry(c);
            made.push_back(c);
        }
    gChatSlots.slot[0] = {"Anna", 2, 0};
    gChatSlots.slot[1] = {"", 3, 0};
    {
        auto chat = std::make_unique<CChat>(232, 560);
        ASSERT_TRUE(chat->country[0] && chat->country[1]);
        SetBackBuffer(800, 600, 0x0841);
        DrawChat(chat.get(), CVideo::pBackBuffer);
        // The second slot's row lies just above the first one's.
        const int rowHeight = chat->country[0]->button->GetPosition().y - chat->country[1]->button->GetPosition().y;
        ASSERT_GT(rowHeight, 0);
        auto whiteBeside = [rowHeight](CPoint p) {
            int n = 0;
            for (int y = p.y; y < p.y + rowHeight; ++y)
                for (int x = p.x + 200; x < p.x + 300; ++x)
                    n += Pixel(x, y) == CVideo::TrueToHigh(255, 255, 255);
            return n;
        };
        EXPECT_GT(whiteBeside(chat->country[0]->button->GetPosition()), 5);
        EXPECT_EQ(whiteBeside(chat->country[1]->button->GetPosition()), 0);
    }
    for (int c : made) {
        delete CGXCountry::_pCountry[c];
        CGXCountry::_pCountry[c] = nullptr;
    }
    gChatSlots = CChatSlots();
}

TEST_F(MessagesOnInterface, TheChatKeyOpensTheLineInANetworkGameOnly)
{
    new CInterface;
    // The player takes its keys as one of the interface's input-accepting
    // objects (its screen registers it so).
    gpInterface->AddInputable(gpPlayer);
    gChatSlots = CChatSlots();
    auto press = [] { return Send(_CGXEVT_KEYUP_, 267, 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); }); };
    press();
    EXPECT_EQ(gpPlayer->chatLine, nullptr);  // not a network game
    EXPECT_EQ(gpLogHistory->IsOpen(), 1);

    StartGame(false, true);
    // The chat key needs a connected session.
    gGameHooks.SessionActive = [] { return true; };
    EXPECT_EQ(press(), 3);
    ASSERT_NE(gpPlayer->chatLine, nullptr);
    EXPECT_EQ(gpPlayer->chatLine->x, 232);
    EXPECT_EQ(gpPlayer->chatLine->y, 560);
    EXPECT_EQ(gpPlayer->chatOpen, 1);
    EXPECT_EQ(gpLogHistory->IsOpen(), 0);
    EXPECT_EQ(gpLogHistory->savedOpen, 1);
    // Pressed again: the same line gets the focus back.
    CChat* line = gpPlayer->chatLine;
    line->field->active = 0;
    EXPECT_EQ(press(), 3);
    EXPECT_EQ(gpPlayer->chatLine, line);
    EXPECT_EQ(line->HasFocus(), 1);
    // Typed keys show in the text field, in gold with a shadow.
    for (char c : std::string("Hi"))
        Send(_CGXEVT_KEYUP_, c, 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); });
    EXPECT_EQ(line->Text(), "Hi");
    SetBackBuffer(800, 600, 0x0841);
    DrawChat(line, CVideo::pBackBuffer);
    int gold = 0;
    for (int y = 560; y < 590; ++y)
        for (int x = 232; x < 300; ++x)
            gold += Pixel(x, y) == CVideo::TrueToHigh(255, 189, 0);
    EXPECT_GT(gold, 5);
    // Escape closes it; the player's destructor frees an open one.
    Send(_CGXEVT_KEYUP_, 14, 0, 0, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); });
    EXPECT_EQ(gpPlayer->chatLine, nullptr);
    EXPECT_EQ(press(), 3);
    EXPECT_NE(gpPlayer->chatLine, nullptr);
}

TEST_F(MessagesOnInterface, EachTickLoopTrimsTheLogByOneLineDownTo100)
{
    new CInterface;
    for (int i = 0; i < 103; ++i)
        gpLogHistory->LogText(new CHistoryLog(("line " + std::to_string(i)).c_str()), -1);
    ASSERT_EQ(gpLogHistory->GetSize(), 103);
    // The tick loop reaches the player with the game's countries.
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    gpPlayer->Update(&tick);
    EXPECT_EQ(gpLogHistory->GetSize(), 102);
    EXPECT_EQ(gpLogHistory->Lines().front()->text, "line 1");
    CGXGenericEvent other(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    gpPlayer->Update(&other);
    EXPECT_EQ(gpLogHistory->GetSize(), 102);
    for (int i = 0; i < 5; ++i)
        gpPlayer->Update(&tick);
    EXPECT_EQ(gpLogHistory->GetSize(), 100);
    EXPECT_EQ(gpLogHistory->Lines().front()->text, "line 3");
}

TEST_F(MessagesOnInterface, ReceivedChatLinesShowOverTheMapAndAreLogged)
{
    new CInterface;
    gChatSlots = CChatSlots();
    CGXChatEvent chat("hello", 40, ALLID);  // a sender slot outside the game
    gpPlayer->UpdateMessages(&chat);
    EXPECT_EQ(gpPlayer->chatShow, nullptr);  // not a network game: none made

    StartGame(false, true);
    gpPlayer->UpdateMessages(&chat);
    ASSERT_NE(gpPlayer->chatShow, nullptr);
    ASSERT_EQ(gpPlayer->chatShow->Lines().size(), 1u);
    EXPECT_EQ(gpPlayer->chatShow->Lines()[0].line, "hello");
    EXPECT_EQ(gpLogHistory->Lines().back()->text.find("hello") != std::string::npos, true);

    SetBackBuffer(800, 600, 0x0841);
    DrawChatShowText(gpPlayer->chatShow, CVideo::pBackBuffer);
    const int fh = InterfaceFont("GFX/fonts/garamond18bold.bmp")->GetCellHeight();
    int white = 0, black = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint16_t p = Pixel(x, y);
            if (p == 0x0841)
                continue;
            const bool inBand = y >= 2 * fh + 20 && y <= 3 * fh + 21 && x >= 232;
            outside += !inBand;
            white += p == 0xFFFF;
            black += p == 0;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(MessagesOnInterface, ThePopUpDrawsItsChoicesAsARadioGroupWithLabels)
{
    SetBackBuffer(800, 600, 0x0841);
    CWindow::ClearSBuffer();
    CPoint at(200, 150);
    auto* prop = new CMessageProp(MessageType(0), &at);
    ASSERT_EQ(prop->width, 296);
    ASSERT_EQ(prop->height, 152);
    prop->choices->SetSelected(3);
    prop->Draw(CGXDrawType(2));
    auto square = [&](int c) {
        static const int kY[4] = {56, 73, 90, 107};
        std::vector<uint16_t> v;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                v.push_back(Pixel(prop->x + 16 + x, prop->y + kY[c] + y));
        return v;
    };
    EXPECT_EQ(square(0), square(1));
    EXPECT_EQ(square(0), square(3));
    EXPECT_NE(square(0), square(2));  // the chosen one is down
    // The labels in orange beside the buttons.
    const uint16_t orange = CVideo::TrueToHigh(255, 189, 0);
    for (int labelY : {59, 76, 93, 107}) {
        int n = 0;
        for (int y = labelY; y < labelY + 14; ++y)
            for (int x = 38; x < 200; ++x)
                n += Pixel(prop->x + x, prop->y + y) == orange;
        EXPECT_GT(n, 5) << labelY;
    }
    CloseAllMessageBoxWindows();
}

int ToBoxes(CGXInputEvent* e) { return MessageBoxWindows().Update(e); }

// A press or release at the middle of a button.
int At(CGXBtn* b, int type)
{
    const CPoint p = b->GetPosition();
    CGXInputEvent e(type, NOID);
    e.GetData()->x = p.x + b->GetWidth() / 2;
    e.GetData()->y = p.y + b->GetHeight() / 2;
    return ToBoxes(&e);
}

TEST_F(MessagesOnInterface, PropertiesPopUpChoicesAndItsButtons)
{
    CPoint at(300, 50);
    auto* prop = new CMessageProp(0, &at);
    EXPECT_EQ(prop->width, 296);
    EXPECT_EQ(prop->height, 152);
    EXPECT_EQ(prop->descriptionY, 34);
    EXPECT_EQ(prop->Selected(), 3);
    EXPECT_EQ(At(prop->choice[1], _CGXEVT_MOUSELBDOWN_), 3);
    EXPECT_EQ(At(prop->choice[1], _CGXEVT_MOUSELBUP_), 3);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 2);  // at once
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 14, 0, 0, ToBoxes), 3);  // Escape: CANCEL restores
    EXPECT_EQ(CMessageHandler::GetChoice(0), 3);
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());

    // A measure of 10 pixels a character: the description takes two lines.
    const CMessageDisplay saved = gMessageDisplay;
    gMessageDisplay.TextWidth = [](const char*, const char* t) { return 10 * static_cast<int>(std::strlen(t)); };
    prop = new CMessageProp(13, &at);
    gMessageDisplay = saved;
    EXPECT_EQ(prop->descriptionY, 27);
    At(prop->choice[3], _CGXEVT_MOUSELBDOWN_);
    At(prop->choice[3], _CGXEVT_MOUSELBUP_);
    EXPECT_EQ(CMessageHandler::GetChoice(13), 4);
    At(prop->def.get(), _CGXEVT_MOUSELBDOWN_);
    EXPECT_EQ(At(prop->def.get(), _CGXEVT_MOUSELBUP_), 3);
    EXPECT_EQ(CMessageHandler::GetChoice(13), 2);  // its default: log only
    EXPECT_EQ(prop->Selected(), 2);
    At(prop->choice[3], _CGXEVT_MOUSELBDOWN_);
    At(prop->choice[3], _CGXEVT_MOUSELBUP_);
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 13, 0, 0, ToBoxes), 3);  // Enter: OK keeps it
    EXPECT_EQ(CMessageHandler::GetChoice(13), 4);
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());

    prop = new CMessageProp(40, &at);  // tab kind: no choice 1
    EXPECT_EQ(prop->choice[0], nullptr);
    // A release over CANCEL whose press began elsewhere closes and keeps.
    CMessageHandler::SetChoice(40, 2);
    At(prop->cancel.get(), _CGXEVT_MOUSELBUP_);
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());
    EXPECT_EQ(CMessageHandler::GetChoice(40), 2);
    CMessageHandler::ResetDefaults();
}

TEST_F(MessagesOnInterface, BoxPartsWrapLikeAListBoxAndCutWhatStillDoesNotFit)
{
    CFont* f14 = InterfaceFont(kFont14);
    auto* box = new CNiceMsgBoxBase(0);
    // A paragraph wider than the 160-pixel part breaks without indenting
    // the next line (the log's rule would start it with four blanks).
    const std::string words = "one two three four five six seven eight nine ten eleven";
    box->InsertText(words.c_str());
    const auto& p0 = box->Part(0);
    ASSERT_GE(p0.size(), 2u);
    std::string joined;
    for (const std::string& l : p0) {
        EXPECT_NE(l.rfind("    ", 0), 0u) << l;
        EXPECT_LT(f14->Length(l.c_str()), 160) << l;
        joined += l;
    }
    EXPECT_EQ(joined, words);
    // A word wider than the part is cut to it with "...".
    const std::string wide(60, 'W');
    box->SetNewPart(2, f14, 0xFFFF, 100);
    box->InsertText((";;" + wide).c_str());
    ASSERT_EQ(box->Part(2).size(), 1u);
    const std::string& cut = box->Part(2)[0];
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LT(cut.size(), wide.size());
    EXPECT_EQ(box->PartStyle(2).width, 100);
    // Upper case on demand; a new part starts empty.
    box->SetNewPart(4, f14, 0xFFFF, 160);
    box->PartStyle(4).lines.empty() ? void() : ADD_FAILURE();
    box->InsertText(";;;;small words");
    box->SetToUpper(4);
    EXPECT_EQ(box->Part(4), std::vector<std::string>{"SMALL WORDS"});
    // The part's font sets its share of the height: 116 + lines x height +
    // 5 for each of parts 2 to 7.
    CFont* f20 = InterfaceFont("GFX/fonts/garamond20bold.bmp");
    box->SetPart(4, f20, 0xFFFF);
    box->Init();
    const int raw = 116 + 1 * f14->GetCellHeight() + 5 + 1 * f20->GetCellHeight() + 5 + 4 * 5;
    EXPECT_EQ(box->height, raw / 16 * 16);
}

// A header and a title that wrap (an ally's long name, a long title): the
// box grows so that the last line of its text ends above the close button
// instead of running under it; a box whose wrapped title still leaves room
// keeps its size.
TEST_F(MessagesOnInterface, AWrappedHeaderAndTitleLeaveTheTextAboveTheButton)
{
    auto* box = new CMessageBoxNormal(0, MessageType(0));
    box->InsertText("My lord, news of Hanseatic League;An ally dishonours the alliance;Hanseatic League dishonours "
                    "its alliance and leaves Austria and Bohemia to fight alone.");
    box->InitBox("Close");
    ASSERT_GE(box->Part(0).size(), 2u) << "the header wraps";
    ASSERT_GE(box->Part(1).size(), 2u) << "the title wraps";
    // The parts stack from y = 17, 5 pixels apart; the text ends with the
    // last line of the last part that has one.
    int y = 17, textBottom = 0;
    for (int n = 0; n < CNiceMsgBoxBase::kParts; ++n) {
        const int lines = static_cast<int>(box->Part(n).size());
        y += lines * box->PartStyle(n).LineHeight();
        if (lines > 0)
            textBottom = y;
        y += 5;
    }
    ASSERT_NE(box->close, nullptr);
    EXPECT_LE(textBottom, box->close->GetPosition().y - box->y) << "the body's last line runs under the button";
    EXPECT_LE(box->close->GetPosition().y - box->y + box->close->GetHeight(), box->height);

    // A box whose text fits keeps its height: 116 plus the parts below the
    // title, rounded down to the tiles.
    auto* fits = new CMessageBoxNormal(0, MessageType(0));
    fits->InsertText("Leave the game;Do you want to end the game?");
    fits->InitBox("Close");
    ASSERT_GE(fits->Part(1).size(), 2u) << "the title wraps";
    EXPECT_EQ(fits->height, (116 + 6 * 5) / 16 * 16);
}

TEST_F(MessagesOnInterface, BoxShieldsFollowTheFlagNameExtension)
{
    const int c = 2;
    ASSERT_EQ(CGXCountry::_pCountry[c], nullptr);
    CGXCountry::_pCountry[c] = new CGXCountry(c);
    CGXCountry::_pCountry[c]->SetFlagNameExtension("_rep");
    const std::string tag = CCountryDB::IDToTag(c);
    EXPECT_EQ(CNiceMsgBoxBase::ShieldName(c), "GFX/Map/Shields/shield_" + tag + "_rep.bmp");
    EXPECT_EQ(CNiceMsgBoxBase::SmallShieldName(c), "GFX/Map/Shields/small/smallshield_" + tag + "_rep.bmp");
    auto* box = new CNiceMsgBoxBase(c);
    EXPECT_EQ(box->ShieldFile(), CNiceMsgBoxBase::ShieldName(c));
    EXPECT_EQ(CNiceMsgBoxBase::ShieldName(-1), "");
    // The pictures are missing here: the sprite classes stand in for them
    // and the box stays usable.
    box->InsertText("H;T");
    box->Init();
    ASSERT_NE(box->shield, nullptr);
    ASSERT_NE(box->smallShield, nullptr);
    ASSERT_NE(box->bannerSprite, nullptr);
    EXPECT_EQ(box->smallShield->scaleShift, 1);  // half size
    EXPECT_EQ(box->shield->totalFrames, 4);
    EXPECT_EQ(box->width, 320);
    delete CGXCountry::_pCountry[c];
    CGXCountry::_pCountry[c] = nullptr;
}

TEST_F(MessagesOnInterface, SizedPlainBoxStaysOnScreenWithItsOkButtonAndTimer)
{
    CPoint at(10, 590);
    auto* box = new CMessageBox(CPoint(200, 120), &at);
    EXPECT_EQ(box->width, 200);
    EXPECT_EQ(box->height, 120);
    EXPECT_EQ(box->tileSize, 8);
    EXPECT_EQ(box->x, 224);  // left of the side bar's edge is moved right
    EXPECT_EQ(box->y, 600 - 120);
    ASSERT_NE(box->ok, nullptr);
    EXPECT_EQ(box->ok->shortcut, 13);
    EXPECT_TRUE(MessageBoxWindows().Contains(box));
    // 666 seconds of 70 animation ticks.
    SetTicks(gpTimer->m_nAnimTicks + 666 * 70 - 1);
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    EXPECT_NE(box->Update(&tick), 1);
    SetTicks(gpTimer->m_nAnimTicks + 1);
    EXPECT_EQ(box->Update(&tick), 1);
}

// An interface window with three buttons: ids 1 to 3; button 2 disabled
// while `lock` is set; clicks recorded; the window closes on button 3.
class ThreeButtons : public CInterfaceWindow {
public:
    ThreeButtons() : CInterfaceWindow(true, 0)
    {
        InsertText("HEAD;Title;body");
        Init();
        CFont* f = InterfaceFont(kFont14Bold);
        for (int id = 1; id <= 3; ++id) {
            auto* b = new CGXGenericButton(("Button " + std::to_string(id)).c_str(), f, 0);
            b->id = id;
            b->MoveTo(20 + (id - 1) * 100, height - b->GetHeight() - 16);
            AddButton(b);
        }
    }
    int HandleButtonPressed(int id) override
    {
        clicks.push_back(id);
        return id == 3 ? 1 : 3;
    }
    int IsDisabled(int id) override { return id == 2 && lock; }
    const char* GetButtonRollover(int id) override { return id == 1 ? "first" : nullptr; }
    std::vector<int> clicks;
    bool lock = true;
};

TEST_F(MessagesOnInterface, InterfaceWindowReportsClicksOfItsButtonsAndDisablesThemOnAsk)
{
    auto* w = new ThreeButtons;
    w->x = 300;
    w->y = 100;
    ASSERT_EQ(w->buttons.size(), 3u);
    const int bh = w->buttons[0]->GetHeight();
    EXPECT_EQ(w->GetExtraSize(), 3 * (bh + 4));
    EXPECT_EQ(w->GetMinSize(), 3 * (bh + 4) + 120);
    EXPECT_EQ(w->buttons[0]->rectangleHit, 1);
    auto centre = [&](int i) {
        CGXBtn& b = *w->buttons[static_cast<size_t>(i)];
        return CPoint(w->x + b.position.x + b.GetWidth() / 2, w->y + b.position.y + b.GetHeight() / 2);
    };
    auto click = [&](CPoint p) {
        Send(_CGXEVT_MOUSELBDOWN_, 0, p.x, p.y, [&](CGXInputEvent* e) { return w->Update(e); });
        return Send(_CGXEVT_MOUSELBUP_, 0, p.x, p.y, [&](CGXInputEvent* e) { return w->Update(e); });
    };
    // Screen coordinates reach the buttons where the window stands.
    EXPECT_EQ(click(centre(0)), 3);
    EXPECT_EQ(w->clicks, std::vector<int>{1});
    // A disabled button shows its disabled frame and never reports a click.
    EXPECT_EQ(click(centre(1)), 3);
    EXPECT_EQ(w->clicks, std::vector<int>{1});
    EXPECT_EQ(w->buttons[1]->currentFrame, 3);
    w->lock = false;
    EXPECT_EQ(click(centre(1)), 3);
    EXPECT_EQ(w->clicks, (std::vector<int>{1, 2}));
    // Rollovers: the button under the point, else an empty text.
    CPoint over = centre(0);
    EXPECT_STREQ(w->GetWindowInstantRollover(over), "first");
    CPoint outside(w->x + 5, w->y + 5);
    EXPECT_STREQ(w->GetWindowInstantRollover(outside), "");
    // Drawing puts the buttons into the picture at their own places; input
    // still finds them on the screen.
    w->Draw(CGXDrawType(2));
    EXPECT_EQ(w->buttons[2]->offset.x, 0);
    EXPECT_EQ(click(centre(2)), 1);  // the window's answer: close
}

TEST_F(MessagesOnInterface, GoldenLogPanelAndMessageBox)
{
    SetBackBuffer(800, 600, CVideo::TrueToHigh(40, 60, 90));
    CWindow::ClearSBuffer();
    for (int i = 0; i < 7; ++i)
        gpLogHistory->LogText(new CHistoryLog(("1444-11-1" + std::to_string(i) +
                                               " : A line of the log, number " + std::to_string(i) + ".")
                                                  .c_str()),
                              MessageType(-1));
    // The newest line names a place: the mouse over it lights it white at
    // the next tick.
    gpLogHistory->Lines().back()->province = 5;
    CGameLogEntry* newest = gpLogHistory->Entries().back();
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    gpLogHistory->Update(&tick);  // places the rows
    CInput::_ClippedPos = CPoint(newest->x + 40, newest->y + 3);
    gpLogHistory->Update(&tick);
    ASSERT_EQ(newest->highlighted, 1);

    auto* box = new CMessageBoxNormal(0, MessageType(0));
    box->InsertText("War declared;The Empire;has declared war on;OUR REALM;in the name of;its allies");
    box->InitBox("OK");
    // A fixed place, whatever boxes earlier tests opened; the button follows
    // its window when drawn.
    box->x = 300;
    box->y = 60;
    auto* plain = new CMessageBox("Notice", "The scenario was received.", 666);
    plain->x = 420;
    plain->y = 330;

    DrawMessageLog(CVideo::pBackBuffer);
    MessageBoxWindows().DrawFrontToBack(CGXDrawType(2));

    const std::string got = Bmp16(CVideo::pBackBuffer);
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/messages565.bmp";
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
        GTEST_SKIP() << "remade " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream want;
    want << in.rdbuf();
    ASSERT_EQ(got.size(), want.str().size());
    EXPECT_TRUE(got == want.str()) << "the drawing differs from " << path;
}

}  // namespace
}  // namespace uitest
