// The right-click menu and the confirm dialog.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/RightClickMenu.h"
#include "interface/Window.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "windows/Player.h"

namespace uitest {
namespace {

// The types of the events waiting in the scheduler, in order.
std::vector<uint32_t> Queued()
{
    static std::vector<uint32_t> types;
    types.clear();
    gEventScheduler.ForEach([](CGXEvent* e) { types.push_back(e->GetType()); });
    return types;
}

class Recorder : public CButtonHandler {
public:
    void HandleButtonPressed(int id) override { pressed.push_back(id); }
    std::vector<int> pressed;
};

class WidgetTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        StartGame();
        gpPlayer->buttonDB = new CGXButtonDB("Config/buttons.txt");
        for (int id = 0; id < _BUTTON_NUMOF_ && buttonId < 0; ++id)
            if (gpPlayer->buttonDB->GetButton(id))
                buttonId = id;
        ASSERT_GE(buttonId, 0);
        gpPlayer->buttonDB->GetButton(buttonId)->handler = &recorder;
    }
    void TearDown() override
    {
        delete menu;
        menu = nullptr;
        delete gpPlayer->buttonDB;
        gpPlayer->buttonDB = nullptr;
        InterfaceTest::TearDown();
    }
    static void MouseAt(int x, int y)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
    }
    template <class T>
    static int At(T* target, int type, int x, int y, int key = 0)
    {
        MouseAt(x, y);
        CGXInputEvent* e = CInput::MakeEvent(type, key, 0, x, y);
        const int r = target->Update(e);
        delete e;
        return r;
    }
    template <class T>
    static int Tick(T* target)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return target->Update(&tick);
    }
    // Three entries, the widest exactly 100 pixels, and a divider between
    // the second and third when asked.
    void Open(int x, int y, bool divider = false)
    {
        menu = new CRightClickMenu;
        auto* a = new CRightClickAction(buttonId, "One", true, 11);
        a->textWidth = 100;
        menu->Append(a);
        menu->Append(new CRightClickAction(buttonId, "Two", false, 22));
        if (divider) {
            auto* d = new CNewListBoxDivider;
            d->height = 6;
            d->width = 50;
            menu->Append(d);
        }
        menu->Append(new CRightClickAction(buttonId, "Three", true, 33));
        MouseAt(x, y);
        menu->Init();
    }
    CRightClickMenu* menu = nullptr;
    Recorder recorder;
    int buttonId = -1;
};

TEST_F(WidgetTest, MenuOpensAtTheMouse)
{
    gpInterface = new CInterface;
    Open(300, 200);
    EXPECT_EQ(menu->width, 100);
    EXPECT_EQ(menu->height, 36);
    EXPECT_EQ(menu->window->width, 120);
    EXPECT_EQ(menu->window->height, 56);
    EXPECT_EQ(menu->window->x, 286);
    EXPECT_EQ(menu->window->y, 184);
    EXPECT_TRUE(gpInterface->FindWindowA(menu->window));
    EXPECT_EQ(Tick(menu), 0);
    // One pixel past the right edge closes at the next event.
    MouseAt(286 + 120 + 1, 200);
    EXPECT_EQ(Tick(menu), 1);
    delete menu;
    menu = nullptr;
    EXPECT_EQ(gpInterface->windows.GetSize(), 0);

    // At the bottom-right corner: pushed inside, and the pointer still in it.
    Open(799, 599);
    EXPECT_LE(menu->window->x + menu->window->width, 799);
    EXPECT_LE(menu->window->y + menu->window->height, 599);
    EXPECT_EQ(Tick(menu), 0);
}

TEST_F(WidgetTest, MenuChoices)
{
    Open(300, 200, true);
    const int left = menu->x, top = menu->y;
    // The grey entry and the divider do nothing; the menu stays open.
    EXPECT_EQ(At(menu, _CGXEVT_MOUSELBUP_, left + 5, top + 12 + 6), 3);
    EXPECT_EQ(At(menu, _CGXEVT_MOUSELBUP_, left + 5, top + 24 + 3), 3);
    EXPECT_TRUE(recorder.pressed.empty());
    EXPECT_EQ(Tick(menu), 0);
    // An enabled entry: the handler runs once with the button id and the
    // button holds the entry's number; the menu closes at the next event.
    EXPECT_EQ(At(menu, _CGXEVT_MOUSELBUP_, left + 5, top + 30 + 6), 3);
    EXPECT_EQ(recorder.pressed, std::vector<int>{buttonId});
    EXPECT_EQ(gpPlayer->buttonDB->GetButton(buttonId)->data, 33);
    EXPECT_EQ(Tick(menu), 1);
    EXPECT_EQ(recorder.pressed.size(), 1u);
}

TEST_F(WidgetTest, MenuFrameDragsAndSurvivesCloseAll)
{
    gpInterface = new CInterface;
    Open(300, 200);
    CWindow* w = menu->window;
    // Pressing on the frame (left of the entries) and dragging moves it.
    CInput::_isLeftButton = 1;
    EXPECT_EQ(At(menu, _CGXEVT_MOUSELBDOWN_, w->x + 3, w->y + 3), 0);
    At(w, _CGXEVT_MOUSELBDOWN_, w->x + 3, w->y + 3);
    At(w, _CGXEVT_MOUSELBHELD_, 286 + 3 + 40, 184 + 3 + 30);
    CInput::_isLeftButton = 0;
    EXPECT_EQ(w->x, 286 + 40);
    EXPECT_EQ(w->y, 184 + 30);
    menu->Draw(0);
    EXPECT_EQ(menu->x, w->x + 10);
    EXPECT_EQ(menu->y, w->y + 12);
    // Close-all leaves the held frame; the menu answers 1 and the owner
    // deletes both.
    CGXGenericEvent closeAll(_CGXEVT_CLOSEALLWINDOWS_, ALLID);
    EXPECT_EQ(w->Update(&closeAll), 0);
    EXPECT_EQ(menu->Update(&closeAll), 1);
}

TEST_F(WidgetTest, ConfirmDialogKeys)
{
    struct Case {
        int key;
        size_t performed;
    } cases[] = {{13, 1}, {14, 0}};
    // Action 7 grants city rights: OK sends that request to the host.
    for (const Case& c : cases) {
        gEventScheduler.Erase();
        CConfirmDialog dialog("Raise the taxes", 7, gpPlayer);
        EXPECT_EQ(At(&dialog, _CGXEVT_KEYUP_, 0, 0, c.key), 1) << c.key;
        EXPECT_EQ(Queued(), c.performed ? std::vector<uint32_t>{_CGXEVT_REQ_START_BUILD_IMPROVEMENT_}
                                        : std::vector<uint32_t>{})
            << c.key;
    }
    gEventScheduler.Erase();
}

TEST_F(WidgetTest, ConfirmDialogLayoutAndRelease)
{
    CConfirmDialog shortOne("Short", 1, gpPlayer);
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "words ";
    CConfirmDialog longOne(text.c_str(), 1, gpPlayer);
    const int rows = longOne.textHeight / InterfaceFont("GFX/fonts/garamond14.bmp")->GetCellHeight();
    EXPECT_GT(rows, 3);
    for (CConfirmDialog* d : {&shortOne, &longOne}) {
        EXPECT_EQ(d->frame->height, (d->textHeight + 120) / 16 * 16);
        EXPECT_EQ(d->y, 300 - (d->textHeight + 120) / 2);
        EXPECT_EQ(d->x, 400 - 160);
        EXPECT_EQ(d->okButton->GetPosition().y, d->y + d->textHeight + 90);
        EXPECT_EQ(d->cancelButton->GetPosition().y, d->y + d->textHeight + 90);
        EXPECT_EQ(d->okButton->GetPosition().x + d->okButton->GetWidth() / 2, d->x + 240);
    }
    EXPECT_GT(longOne.frame->height, shortOne.frame->height);
    // Pressed on OK, released outside: nothing performed.
    const CPoint ok = shortOne.okButton->GetPosition();
    CInput::_isLeftButton = 1;
    EXPECT_NE(At(&shortOne, _CGXEVT_MOUSELBDOWN_, ok.x + 5, ok.y + 5), 1);
    CInput::_isLeftButton = 0;
    EXPECT_NE(At(&shortOne, _CGXEVT_MOUSELBUP_, 10, 10), 1);
    EXPECT_NE(Tick(&shortOne), 1);
    EXPECT_TRUE(Queued().empty());
    shortOne.Draw(0);
    EXPECT_EQ(GetColor(COLOR_WHITE), gColorTableRGB[2].index & 0xFF);
    EXPECT_EQ(GetColor(static_cast<ColorType>(9)), 0);
}

}  // namespace
}  // namespace uitest
