// The scrolling list box and its rows: view and knob, paging, wheel,
// selection, sorting, the word wrap and the row colours.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

// A row of fixed size with a name.
class Row : public CNewListBoxEntry {
public:
    // The default height of 15 makes four rows fill the 60 pixel view that Make() gives, and the
    // scroll sums in the tests rest on that.
    Row(std::string n, int h = 15, uint32_t id = 0) : name(std::move(n)), height(h), id(id) {}
    int GetHeight() override { return height; }
    int GetWidth() override { return 100; }
    const char* GetString() override { return name.c_str(); }
    CGXID GetID() override { return CGXID(7, id); }
    std::string name;
    int height;
    uint32_t id;
};

// Builds list boxes at a known place and sends them mouse events directly, without the sampling in
// CInput. With the defaults the box covers 100 to 160 down the screen and row i starts at 100 + 15
// * i while unscrolled. Boxes from Make() belong to the test, which deletes them.
class ListBoxTest : public InterfaceTest {
protected:
    CNewListBox* Make(int rows, int w = 100, int h = 60)
    {
        auto* box = new CNewListBox(w, h, LISTBOX_MENU, 0);
        box->MoveTo(100, 100);
        for (int i = 0; i < rows; ++i)
            box->Append(new Row("r" + std::to_string(i)));
        // Called after the rows are in, so the tests start with r0 at the top.
        box->ResetPos();
        return box;
    }
    static std::string First(CNewListBox* box)
    {
        // An empty list has no first visible row, so the null pointer is turned into an empty
        // string.
        return box->GetFirstVisible() ? box->GetFirstVisible()->GetString() : "";
    }
    static std::vector<std::string> Texts(CNewListBox* box)
    {
        std::vector<std::string> out;
        for (CNewListBoxEntry* r : *box)
            out.push_back(r->GetString());
        return out;
    }
    // How many pixels of the rectangle have the colour.
    static int Count(int x0, int y0, int x1, int y1, uint16_t colour)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }
    // Sets the shared mouse position to the event's own point, so code that reads either one sees
    // the same place. The result is the box's answer: in these tests 3 when it takes the event and
    // 0 when it does not. The button flag is left alone, so a drag has to set it itself.
    static int Mouse(CNewListBox* box, int type, int x, int y, int extra = 0)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        CGXInputEvent* e = CInput::MakeEvent(type, 0, extra, x, y);
        const int r = box->Update(e);
        delete e;
        return r;
    }
};

TEST_F(ListBoxTest, RowsAtTheBottomEdgeDecideScrolling)
{
    CNewListBox* box = Make(4);
    // 4 * 15 = 60 pixels, exactly the view height, which still counts as fitting.
    EXPECT_FALSE(box->IsScrollable());
    box->Append(new Row("edge"));  // starts exactly at the bottom
    EXPECT_TRUE(box->CanScrollDown());
    delete box;

    box = Make(3);
    box->Append(new Row("straddle", 20));  // 45 .. 65
    // The top of the last row decides, not its bottom: a row starting at 45 is in view although it
    // ends 5 pixels below the edge, while one starting at 60 is out of view.
    EXPECT_FALSE(box->CanScrollDown());
    EXPECT_FLOAT_EQ(box->GetCurrentPos(), 0.0f);
    delete box;
}

TEST_F(ListBoxTest, KnobPinnedAtBothEnds)
{
    CNewListBox* box = Make(10);
    const CNewListBoxBar& track = *box->track;
    EXPECT_EQ(track.y, 100);
    EXPECT_EQ(track.height, 60);
    // Far more steps than the six that are possible; the surplus ones must leave the view at its
    // end.
    for (int i = 0; i < 20; ++i)
        box->ScrollDown();
    // The last four rows fill the view: 150 - 60 = 90 pixels scrolled.
    EXPECT_EQ(First(box), "r6");
    EXPECT_EQ(box->knob->GetPosition().y, track.y + track.height - box->knob->GetHeight());
    for (int i = 0; i < 20; ++i)
        box->ScrollUp();
    EXPECT_EQ(First(box), "r0");
    EXPECT_EQ(box->knob->GetPosition().y, track.y);
    delete box;
}

TEST_F(ListBoxTest, TrackPagesByTheViewHeight)
{
    CNewListBox* box = Make(12);
    for (int i = 0; i < 20; ++i)
        box->ScrollDown();
    // 12 * 15 - 60 = 120 pixels of scrolling, which is eight rows.
    EXPECT_EQ(First(box), "r8");
    const int tx = box->track->x + 2;
    // Above the knob: back by 60 pixels, four rows.
    Mouse(box, _CGXEVT_MOUSELBUP_, tx, box->track->y + 1);
    EXPECT_EQ(First(box), "r4");
    // On the knob: nothing moves.
    const CPoint k = box->knob->GetPosition();
    Mouse(box, _CGXEVT_MOUSELBUP_, tx, k.y + 2);
    // A release on the knob must not count as a click on the track, or letting go of the knob
    // would page the list.
    EXPECT_EQ(First(box), "r4");
    // Below it: forward again.
    Mouse(box, _CGXEVT_MOUSELBUP_, tx, box->track->y + box->track->height - 1);
    // The last pixel of the track lies below the knob, which stands about half way with 60 of 120
    // pixels scrolled. Paging forward 60 pixels lands exactly on the end.
    EXPECT_EQ(First(box), "r8");
    delete box;
}

TEST_F(ListBoxTest, WheelOnlyWhenScrollableAndInside)
{
    CNewListBox* box = Make(3);
    // Three rows need 45 of 60 pixels, so there is nothing to scroll and the wheel event is left
    // for others.
    EXPECT_EQ(Mouse(box, kInputWheel, 120, 110, -1), 0);
    EXPECT_EQ(First(box), "r0");
    delete box;

    box = Make(8);
    // Extra -1 moves the view one row towards the end, and 1 moves it one row back.
    EXPECT_EQ(Mouse(box, kInputWheel, 120, 110, -1), 3);
    EXPECT_EQ(First(box), "r1");
    EXPECT_EQ(Mouse(box, kInputWheel, 120, 110, 1), 3);
    EXPECT_EQ(First(box), "r0");
    EXPECT_EQ(Mouse(box, kInputWheel, 20, 20, -1), 0);  // outside the view
    EXPECT_EQ(First(box), "r0");
    delete box;
}

// Scrolling row by row leaves the knob to the next drawing or input, which
// place it where the view is.
TEST_F(ListBoxTest, TheKnobFollowsRowScrollsByTheNextDrawOrInput)
{
    CNewListBox* box = Make(12);
    // Works out the knob's place from the scroll position: the travel is the box height less the
    // knob height, times GetCurrentPos(), cut to whole pixels. It is called anew after each
    // scroll, since the position changes.
    auto expected = [box] {
        return box->y + static_cast<int>(static_cast<float>(box->height - box->knob->GetHeight()) *
                                         box->GetCurrentPos());
    };
    box->Draw(0);
    ASSERT_EQ(box->knob->GetPosition().y, box->track->y);
    for (int i = 0; i < 3; ++i)
        box->ScrollDown();
    // Makes sure the scrolls call for a visible shift of the knob; without it the next check would
    // also pass for a knob that never left the top.
    ASSERT_GT(expected(), box->track->y);
    box->Draw(0);
    EXPECT_EQ(box->knob->GetPosition().y, expected());
    box->ScrollUp();
    // The point (0, 0) is outside the box, so the knob is put in place even by input that does not
    // concern the list.
    Mouse(box, _CGXEVT_MOUSEMOVE_, 0, 0);
    EXPECT_EQ(box->knob->GetPosition().y, expected());
    delete box;
}

TEST_F(ListBoxTest, KnobDragFollowsTheMouse)
{
    CNewListBox* box = Make(10);
    const CPoint k = box->knob->GetPosition();
    const int kx = k.x + box->knob->GetWidth() / 2, ky = k.y + 2;
    // Mouse() bypasses CInput::LeftButtonDown, so the held state is set by hand to agree with the
    // events sent.
    CInput::_isLeftButton = 1;
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBDOWN_, kx, ky), 3);
    ASSERT_TRUE(box->knob->isDown());
    // 500 pixels is far past the track; the knob stops at the bottom and the view at r6, the same
    // end that row scrolling reaches.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBHELD_, kx, ky + 500), 3);
    EXPECT_EQ(First(box), "r6");
    EXPECT_EQ(box->knob->GetPosition().y, box->track->y + box->track->height - box->knob->GetHeight());
    CInput::_isLeftButton = 0;
    // Outside the box, yet answered with 3: while dragging, the box takes the release, where
    // without a drag a release outside gives 0.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBUP_, 700, 500), 3);  // ends the drag wherever it is
    EXPECT_EQ(box->dragging, 0);
    EXPECT_FALSE(box->knob->isDown());
    delete box;
}

TEST_F(ListBoxTest, SelectionAndItsClearing)
{
    CNewListBox* box = Make(3);
    // 122 lies in the second row, which covers 115 to 129.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBUP_, 150, 100 + 15 + 7), 3);
    ASSERT_NE(box->selected, nullptr);
    EXPECT_STREQ(box->selected->GetString(), "r1");
    // The click outside clears the selection but is not taken, so whatever lies there can still
    // have it.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBUP_, 600, 500), 0);
    EXPECT_EQ(box->selected, nullptr);
    // With the flag off, the same click outside leaves the selected row as it is.
    box->clearSelectionOnRelease = 0;
    Mouse(box, _CGXEVT_MOUSELBUP_, 150, 100 + 7);
    Mouse(box, _CGXEVT_MOUSELBUP_, 600, 500);
    ASSERT_NE(box->selected, nullptr);
    EXPECT_STREQ(box->selected->GetString(), "r0");
    // The row under the mouse is highlighted on the tick.
    CInput::GetMousePosition()->x = 150;
    CInput::GetMousePosition()->y = 100 + 30 + 7;
    // The tick is built without coordinates, so the row to light comes from the shared mouse
    // position: 137 is in the third row, 130 to 144.
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    box->Update(&tick);
    std::vector<int> lit;
    for (CNewListBoxEntry* r : *box)
        lit.push_back(r->IsHighlighted());
    EXPECT_EQ(lit, (std::vector<int>{0, 0, 1}));
    delete box;
}

TEST_F(ListBoxTest, SortIsStableAndKeepsTheFirstVisible)
{
    auto* box = new CNewListBox(100, 60, LISTBOX_MENU, 0);
    box->Append(new Row("beta", 15, 3));
    box->Append(new Row("Alpha", 15, 2));
    box->Append(new Row("alpha", 15, 1));
    box->Append(new Row("ALPHA", 15, 2));
    // An id above the signed 32-bit range: compared as a signed number it would be negative and
    // sort first instead of last.
    box->Append(new Row("gamma", 15, 4000000000u));
    box->ResetPos();
    // Five rows take 75 pixels in a view of 60, so exactly one step of scrolling is possible.
    box->ScrollDown();  // "Alpha" first visible
    box->Sort(SORT_BY_TEXT);
    // Case is ignored, so the three spellings of alpha are equal and keep the order in which they
    // were appended.
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "gamma"}));
    // The view is held by the row and not by its index: "Alpha" moves from second to first place
    // and is still the one at the top.
    EXPECT_EQ(First(box), "Alpha");
    box->Sort(SORT_BY_ID);
    // "Alpha" and "ALPHA" share id 2 and keep their order from the sort before; "alpha" with id 1
    // goes ahead of both.
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"alpha", "Alpha", "ALPHA", "beta", "gamma"}));
    delete box;
}

TEST_F(ListBoxTest, RemoveEntryMovesTheViewBack)
{
    CNewListBox* box = Make(8);
    box->ScrollDown();
    box->ScrollDown();
    CNewListBoxEntry* r2 = box->GetFirstVisible();
    box->RemoveEntry(box->Find(r2));
    // Removing the first visible row hands the view to the row before it.
    EXPECT_EQ(First(box), "r1");
    // RemoveEntry takes the row out of the list without destroying it, so the caller frees it. The
    // pointer has to be fetched before the removal.
    delete r2;
    box->ResetPos();
    CNewListBoxEntry* r0 = box->GetFirstVisible();
    box->RemoveEntry(box->Find(r0));
    // r0 has no row before it, so the view falls to the next one instead.
    EXPECT_EQ(First(box), "r1");
    delete r0;
    delete box;
}

TEST_F(ListBoxTest, WordWrap)
{
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    // The width of both words as the font measures them, so that the cases sit one pixel to either
    // side of it whatever the font's size.
    const int two = font->Length("alpha ") + font->Length("beta");
    const std::string longText = [] {
        std::string s;
        for (int i = 0; i < 400; ++i)
            s += "word" + std::to_string(i) + " ";
        return s;
    }();
    // The space at a wrap stays at the end of the upper row, while line breaks are dropped and a
    // carriage return with line feed counts as one break. Empty text gives no row at all.
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> rows;  // empty: checked below
    } cases[] = {
        {"two words", "alpha beta", two - 1, {"alpha ", "beta"}},
        {"both fit", "alpha beta", two + 1, {"alpha beta"}},
        {"line feed", "one\ntwo", 200, {"one", "two"}},
        {"carriage return and line feed", "one\r\ntwo", 200, {"one", "two"}},
        {"wrapped before the break", "alpha beta\nz", two - 1, {"alpha ", "beta", "z"}},
        {"empty", "", 200, {}},
    };
    for (const Case& c : cases) {
        CNewListBox box(c.width, 60, LISTBOX_MENU, 0);
        box.AddText(c.text.c_str(), 0xFFFF);
        EXPECT_EQ(Texts(&box), c.rows) << c.what;
    }
    // A word wider than the list: one row cut with "...".
    CNewListBox narrow(40, 60, LISTBOX_MENU, 0);
    narrow.AddText("Incomprehensibilities");
    // The checks below read the first row, so the test stops here if the word was split or lost.
    ASSERT_EQ(narrow.GetSize(), 1);
    const std::string shown = (*narrow.Begin())->GetString();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The whole word has 21 letters; a shorter result, dots included, shows that letters were
    // really dropped to make room.
    EXPECT_LT(shown.size(), 21u);
    // No room for any character: only the dots.
    EXPECT_EQ(CNewListBoxString::Cut(font, "Incomprehensible", 3 * font->Length(".")), "...");
    // A long text: every word kept, in order, no row wider than the list.
    CNewListBox wide(150, 60, LISTBOX_MENU, 0);
    wide.AddText(longText.c_str());
    std::string joined;
    for (CNewListBoxEntry* r : wide) {
        // Strictly less: a row's text stays below the list width and does not reach it.
        EXPECT_LT(font->Length(r->GetString()), 150);
        joined += r->GetString();
    }
    // Joining without separators works because each row keeps its trailing space, so a lost or
    // doubled space would show too.
    EXPECT_EQ(joined, longText);
    // AddText leaves the view on the first row, unlike AppendText, which moves it to the end once
    // the list is long enough.
    EXPECT_EQ(wide.GetFirstVisible(), *wide.Begin());
    // A long word and a long line past any fixed buffer.
    CNewListBox one(10000, 60, LISTBOX_MENU, 0);
    const std::string big(1000, 'x');
    one.AddText(big.c_str());
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_EQ(std::string((*one.Begin())->GetString()), big);
}

TEST_F(ListBoxTest, AppendTextFollowsTheEnd)
{
    CNewListBox box(300, 60, LISTBOX_MENU, 2);
    box.AppendText("first", 0xFFFF);
    box.AppendText("second");
    EXPECT_EQ(First(&box), "first");  // within the short-list count
    for (int i = 0; i < 8; ++i)
        box.AppendText(("line " + std::to_string(i)).c_str());
    // Ten rows by now, well past the count of 2 given to the constructor, so the view has moved
    // down as far as it goes.
    EXPECT_FALSE(box.CanScrollDown());
    EXPECT_EQ(Texts(&box).back(), "line 7");
}

TEST_F(ListBoxTest, SelectableRowColours)
{
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    // Being disabled outweighs the highlight: both rows with enabled 0 expect the same grey, and
    // the highlight changes the colour of an enabled row alone.
    struct Case {
        int enabled, highlighted;
        uint16_t colour;
    } cases[] = {
        {1, 0, CVideo::TrueToHigh(255, 198, 0)},
        {1, 1, CVideo::TrueToHigh(255, 255, 255)},
        {0, 1, CVideo::TrueToHigh(127, 127, 127)},
        {0, 0, CVideo::TrueToHigh(127, 127, 127)},
    };
    for (const Case& c : cases) {
        // Filled again for each case, as text left from the case before would be counted with the
        // new row's.
        CVideo::pBackBuffer->Fill16Bit(0x0841);
        CSelectableListBoxString row(font, "Mmmm", 200, 1, c.enabled != 0, NOID);
        row.highlighted = c.highlighted;
        row.MoveTo(10, 10);
        row.Draw(0);
        // A lower bound is enough, because the number of pixels in full colour depends on the
        // shapes of the letters.
        EXPECT_GT(Count(10, 10, 80, 30, c.colour), 5) << c.enabled << c.highlighted;
    }
}

TEST_F(ListBoxTest, ScrollBarDrawnOnlyWhenScrollable)
{
    CNewListBox* box = Make(3);
    box->Draw(0);
    // Kept after this box is deleted: the next one has the same size and place, so its track
    // starts at the same x.
    const int tx = box->track->x;
    EXPECT_EQ(Count(tx, 100, tx + 5, 160, CVideo::TrueToHigh(64, 52, 14)), 0);
    delete box;
    box = Make(6);
    box->Draw(0);
    // The knob covers the top of the track.
    EXPECT_EQ(Count(tx, 100, tx + 1, 160, CVideo::TrueToHigh(64, 52, 14)), 60 - box->knob->GetHeight());
    // The fifth column has a colour of its own, checked on the last line of the track, where the
    // knob does not reach.
    EXPECT_EQ(Pixel(tx + 4, 159), CVideo::TrueToHigh(77, 64, 27));
    delete box;
}

}  // namespace
}  // namespace uitest
