// The message-settings page on its widgets: rows with their icons, a row
// clicked on the screen selecting its type, the radio group writing the
// choice, the first choice disabled for tab kinds, DEFAULT, CANCEL, OK and
// the drawing of the selected type's title and choices.
#include <string>

#include "InterfaceFixture.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/ListBox.h"
#include "interface/MessageSettingsPage.h"
#include "interface/Slider.h"
#include "session/EventTypes.h"
#include "session/GraphicsServices.h"
#include "session/MessageHandler.h"

namespace uitest {
namespace {

constexpr uint16_t kGround = 0x0841;

class MessageSettingsPageTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        InstallGraphicsGameHooks();
        CVideo::pBackBuffer->Fill16Bit(kGround);
        for (int t = 0; t < 179; ++t)
            saved[t] = CMessageHandler::GetChoice(t);
    }
    void TearDown() override
    {
        for (int t = 0; t < 179; ++t)
            CMessageHandler::SetChoice(t, saved[t]);
        InterfaceTest::TearDown();
    }
    static int Mouse(CMessageSettingsPage& page, int type, int x, int y)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        return Send(type, 0, x, y, [&](CGXInputEvent* e) { return page.Update(e); });
    }
    static int Key(CMessageSettingsPage& page, int key)
    {
        return Send(_CGXEVT_KEYUP_, key, 0, 0, [&](CGXInputEvent* e) { return page.Update(e); });
    }
    static int Painted(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Pixel(x, y) != kGround;
        return n;
    }
    // The first page row of a message type shown in the list's view.
    static int FirstMessageRow()
    {
        const auto& rows = gMessageHandler.Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].type >= 0)
                return static_cast<int>(i);
        return -1;
    }
    int saved[179] = {};
    static constexpr int kX = 100, kY = 50, kW = 600, kH = 450;
};

TEST_F(MessageSettingsPageTest, AClickedRowSelectsItsTypeAndTheRadioWritesItsChoice)
{
    CMessageSettingsPage page(kX, kY, kW, kH);
    ASSERT_TRUE(gMessageHandler.IsActive());
    const auto& rows = gMessageHandler.Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(dynamic_cast<CNewListBoxString*>(page.Row(0)), nullptr);  // a heading first
    page.Draw(0);
    // No type yet: no choices drawn.
    EXPECT_EQ(Painted(kX + 30, kY + 337, kX + 46, kY + 400), 0);

    const int n = FirstMessageRow();
    ASSERT_GE(n, 0);
    const int type = rows[n].type;
    const int before = CMessageHandler::GetChoice(type);
    CNewListBoxEntry* row = page.Row(n);
    EXPECT_EQ(Mouse(page, _CGXEVT_MOUSELBUP_, row->x + 30, row->y + 3), 3);
    EXPECT_EQ(gMessageHandler.GetSelectedType(), type);
    EXPECT_EQ(rows[n].clicked, 1);
    EXPECT_EQ(page.radio->selected, before);

    CVideo::pBackBuffer->Fill16Bit(kGround);
    page.Draw(0);
    EXPECT_GT(Painted(kX + 30, kY + 337, kX + 46, kY + 400), 20);                // the radio buttons
    EXPECT_GT(Painted(kX + kW / 2 - 60, kY + 24, kX + kW / 2 + 60, kY + 48), 20);  // the title

    // Choice 4 on the screen: the table and the row's icon follow at once.
    EXPECT_EQ(Mouse(page, _CGXEVT_MOUSELBDOWN_, kX + 32, kY + 388 + 2), 3);
    EXPECT_EQ(CMessageHandler::GetChoice(type), 4);
    EXPECT_EQ(rows[n].icon, CMessageHandler::ChoiceIcon(4));
    EXPECT_EQ(page.radio->selected, 4);
    // DEFAULT (its key) brings back the built-in choice; CANCEL (Escape)
    // then restores the choice from before the page opened.
    EXPECT_NE(Key(page, 'd'), 0);
    EXPECT_EQ(page.radio->selected, CMessageHandler::GetChoice(type));
    Mouse(page, _CGXEVT_MOUSELBDOWN_, kX + 32, kY + 371 + 2);
    EXPECT_EQ(CMessageHandler::GetChoice(type), 3);
    EXPECT_EQ(Key(page, 14), 1);
    EXPECT_EQ(CMessageHandler::GetChoice(type), before);
}

TEST_F(MessageSettingsPageTest, OkKeepsTheChoiceAndTabKindsCannotBeSwitchedOff)
{
    auto* page = new CMessageSettingsPage(kX, kY, kW, kH);
    const auto& rows = gMessageHandler.Rows();
    int tab = -1;
    for (size_t i = 0; i < rows.size() && tab < 0; ++i)
        if (rows[i].type >= 0 && CMessageHandler::GetRow(rows[i].type)->kind == CMessageHandler::kTab)
            tab = static_cast<int>(i);
    ASSERT_GE(tab, 0);
    gMessageHandler.ClickRow(tab);
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    page->Update(&tick);
    auto* first = static_cast<CGXMenuBtn*>(*page->radio->buttons->Begin());
    EXPECT_EQ(first->disabled, 1);
    const int type = rows[tab].type;
    const int before = CMessageHandler::GetChoice(type);
    Mouse(*page, _CGXEVT_MOUSELBDOWN_, kX + 32, kY + 337 + 2);
    EXPECT_EQ(CMessageHandler::GetChoice(type), before);
    EXPECT_NE(page->radio->selected, 1);

    // A plain type again: choice 1 comes back; OK (Return) keeps the edit.
    const int n = FirstMessageRow();
    CNewListBoxEntry* row = page->Row(n);
    page->Draw(0);
    Mouse(*page, _CGXEVT_MOUSELBUP_, row->x + 30, row->y + 3);
    EXPECT_EQ(first->disabled, 0);
    Mouse(*page, _CGXEVT_MOUSELBDOWN_, kX + 32, kY + 337 + 2);
    EXPECT_EQ(CMessageHandler::GetChoice(rows[n].type), 1);
    EXPECT_EQ(rows[n].icon, "");
    EXPECT_EQ(Key(*page, 13), 1);
    EXPECT_EQ(CMessageHandler::GetChoice(gMessageHandler.Rows()[n].type), 1);
    delete page;
    EXPECT_FALSE(gMessageHandler.IsActive());
}

}  // namespace
}  // namespace uitest
