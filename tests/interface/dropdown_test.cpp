// The drop-down box.
#include <string>

#include "InterfaceFixture.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/DropDown.h"
#include "interface/Input.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

// Drives a single drop-down, placed at (100, 100), by handing mouse events straight to its Update.
// The box is built after the base SetUp and deleted before the base TearDown, so it lives entirely
// inside the base fixture's set-up.
class DropDownTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        box = new CDropDown;
        box->MoveTo(100, 100);
    }
    void TearDown() override
    {
        delete box;
        InterfaceTest::TearDown();
    }
    // The global mouse position and the event carry the same point, so the box sees one position
    // whichever it reads. The event belongs to this helper; the box's answer is passed back.
    int At(int type, int x, int y)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        CGXInputEvent* e = CInput::MakeEvent(type, 0, 0, x, y);
        const int r = box->Update(e);
        delete e;
        return r;
    }
    void Click(int x, int y)
    {
        At(_CGXEVT_MOUSELBDOWN_, x, y);
        At(_CGXEVT_MOUSELBUP_, x, y);
    }
    void OpenBox()
    {
        // The press alone opens the box, at (241, 113). A failed ASSERT leaves only this helper:
        // the release and the draw are skipped, but the calling test goes on.
        At(_CGXEVT_MOUSELBDOWN_, 100 + 132 + 9, 100 + 4 + 9);
        ASSERT_EQ(box->closed, 0);
        At(_CGXEVT_MOUSELBUP_, 100 + 132 + 9, 100 + 4 + 9);
        box->Draw(0);
    }
    // The middle of the n-th row (from 0) of the open list.
    int RowY(int n) const
    {
        // With a cell height of 20, row 0 gives 137 and row 2 gives 177.
        const int h = box->font->GetCellHeight();
        return 100 + 33 - 6 + n * h + h / 2;
    }
    CDropDown* box = nullptr;
};

TEST_F(DropDownTest, EntriesAndTheChoice)
{
    EXPECT_EQ(box->GetInt(), -1);
    EXPECT_EQ(box->GetSelectedString(), nullptr);
    box->AddEntry("Europe", 1, true);
    box->AddEntry("Asia", 2, true);
    box->AddEntry("EUROPE", 3, true);  // the same text in other case
    box->AddDisabledEntry("asia");
    box->AddDisabledEntry("Africa");
    // Europe, Asia and Africa remain. Texts are compared without regard to case, a repeat is
    // dropped with its value (3 never appears), and the first entry stays chosen.
    EXPECT_EQ(box->list->GetSize(), 3);
    EXPECT_EQ(box->GetInt(), 1);
    EXPECT_STREQ(box->GetSelectedString(), "EUROPE");

    OpenBox();
    // The unselectable (grey) entry leaves the choice and the box open.
    Click(115, RowY(2));
    EXPECT_EQ(box->closed, 0);
    EXPECT_EQ(box->GetInt(), 1);
    Click(115, RowY(1));
    EXPECT_EQ(box->closed, 1);
    EXPECT_EQ(box->GetInt(), 2);
    EXPECT_STREQ(box->GetSelectedString(), "ASIA");
}

TEST_F(DropDownTest, OutsideClickClosesAndIsTaken)
{
    box->AddEntry("One", 1, true);
    OpenBox();
    // An answer of 3 means the event was taken, 0 that it was not.
    EXPECT_EQ(At(_CGXEVT_MOUSELBDOWN_, 120, 110), 3);  // inside the open field
    EXPECT_EQ(box->closed, 0);
    EXPECT_EQ(At(_CGXEVT_MOUSELBDOWN_, 600, 500), 3);
    EXPECT_EQ(box->closed, 1);
    EXPECT_EQ(At(_CGXEVT_MOUSELBDOWN_, 600, 500), 0);  // closed: not taken
}

TEST_F(DropDownTest, RemovingTheChosenShowsTheRedText)
{
    box->AddEntry("One", 1, true);
    box->AddEntry("Two", 2, true);
    box->RemoveEntry(1);
    // The argument of RemoveEntry is the entry's value, so "One" is gone. The choice does not move
    // on to "Two".
    EXPECT_EQ(box->GetInt(), -1);
    EXPECT_EQ(box->list->GetSize(), 1);
    box->Draw(0);
    // Converted to the buffer's 16-bit form, because the pixels are compared for exact equality.
    const uint16_t red = CVideo::TrueToHigh(255, 0, 0);
    int n = 0;
    for (int y = 100; y < 125; ++y)
        for (int x = 105; x < 230; ++x)
            n += Pixel(x, y) == red;
    EXPECT_GT(n, 10);
    box->RemoveAndDeleteAll();
    EXPECT_TRUE(box->list->IsEmpty());
    box->AddEntry("Three", 3, true);
    // Once emptied, the box again takes the first entry added as its choice.
    EXPECT_EQ(box->GetInt(), 3);
}

}  // namespace
}  // namespace uitest
