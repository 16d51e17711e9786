// The older text list box: the view following new entries, the wheel, cut
// entries, text mode, selection and double clicks, and the scroll bar and
// selection at a screen offset.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "interface/InterfaceHooks.h"
#include "interface/TextListBox.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

// Exercises a scrolling text list by feeding it mouse, wheel and timer events and by reading
// pixels from the back buffer after Draw. The fixture builds a box of five rows by default and
// records the sound slots played in this vector. Entries are checked through the box's public
// fields, while colours in the drawn rows show where an entry really appears. Drawing uses the
// box's own coordinates, whereas mouse events must have the screen offset added, and the
// parameterised test holds the two together.
std::vector<int> gSounds;

class TextListBoxTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The vector is shared by all tests of the process, so sounds of an earlier test must go
        // before a new one starts.
        gSounds.clear();
        InterfaceHooks::SetPlaySound([](int slot) { gSounds.push_back(slot); });
    }
    // Entry i (from 0) reads "entry i+1", has the number 100 + i and the id CGXID(3, i + 1), and
    // can be selected. The caller deletes the box.
    static CListBox* Make(int entries, int rows = 5, int width = 200)
    {
        auto* box = new CListBox(50, 40, width, rows, "Title", &SmallFont, &SmallFont,
                                 "GFX/Interface/Menu/scrollbar_bottom.bmp", "GFX/Interface/Menu/scrollbar_top.bmp",
                                 false);
        for (int i = 0; i < entries; ++i)
            box->AddString(("entry " + std::to_string(i + 1)).c_str(), 100 + i, true, CGXID(3, i + 1));
        return box;
    }
    // The point goes both into the global mouse position and into the event, so they can't
    // disagree. For the wheel, extra gives the direction: 1 scrolls toward the start of the list
    // and -1 toward its end.
    static int Mouse(CListBox* box, int type, int x, int y, int extra = 0)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        CGXInputEvent* e = CInput::MakeEvent(type, 0, extra, x, y);
        const int r = box->Update(e);
        delete e;
        return r;
    }
    static int Tick(CListBox* box)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return box->Update(&tick);
    }
    static std::vector<std::string> Texts(const CListBox& box)
    {
        std::vector<std::string> out;
        for (const CListBox::Entry& e : box.Entries())
            out.push_back(e.text);
        return out;
    }
    // The rows of the back buffer holding pixels of the colour in the box's
    // x range.
    static std::vector<int> RowsOf(uint16_t colour, int x0, int x1, int y0 = 0)
    {
        std::vector<int> out;
        for (int y = y0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y) == colour) {
                    out.push_back(y);
                    break;
                }
        return out;
    }
};

// The digits of a colour code are blue, green and red in steps of 32: "%057" is red 7 * 32 = 224,
// green 5 * 32 = 160 and blue 0.
const uint16_t kSelectable = CVideo::TrueToHigh(224, 160, 0);  // "%057"
const uint16_t kLit = CVideo::TrueToHigh(224, 224, 224);       // "%777"

TEST_F(TextListBoxTest, NewEntriesPullTheViewToTheEnd)
{
    CListBox* box = Make(5);
    EXPECT_EQ(box->firstVisible, 0);
    EXPECT_EQ(box->scrollBarNeeded, 0);
    // The sixth entry no longer fits five rows, so the scroll bar appears and the view starts at 6
    // - 5 = 1. The seventh moves it to 7 - 5 = 2.
    box->AddString("entry 6", 105, true, NOID);
    EXPECT_EQ(box->scrollBarNeeded, 1);
    EXPECT_EQ(box->firstVisible, 1);  // entries 2 to 6
    box->AddString("entry 7", 106, true, NOID);
    EXPECT_EQ(box->firstVisible, 2);  // entries 3 to 7
    EXPECT_EQ(box->count, 7);
    delete box;
}

TEST_F(TextListBoxTest, TheWheelIsClampedToTheList)
{
    CListBox* box = Make(9);
    const int inX = 60, inY = 70;  // inside the box rectangle
    box->firstVisible = 0;
    // At the start of the list the wheel event is still taken (3) although the view can't go
    // further up.
    EXPECT_EQ(Mouse(box, kInputWheel, inX, inY, 1), 3);
    EXPECT_EQ(box->firstVisible, 0);
    EXPECT_EQ(Mouse(box, kInputWheel, inX, inY, -1), 3);
    EXPECT_EQ(box->firstVisible, 1);
    // Nine entries in five rows make 9 - 5 = 4 the last possible start, so another notch down
    // changes nothing.
    box->firstVisible = 4;
    Mouse(box, kInputWheel, inX, inY, -1);
    EXPECT_EQ(box->firstVisible, 4);
    // On the rectangle's edge: not inside.
    EXPECT_EQ(Mouse(box, kInputWheel, box->left, inY, 1), 0);
    EXPECT_EQ(box->firstVisible, 4);
    delete box;
}

TEST_F(TextListBoxTest, ScaledEntriesAreCutToTheBoxLessThirty)
{
    CListBox* box = Make(0);
    const std::string shortText = "Ab";
    box->AddStringAndScale(shortText.c_str(), 1, NOID);
    const std::string longText(200, 'W');
    box->AddStringAndScale(longText.c_str(), 2, CGXID(4, 9));
    ASSERT_EQ(box->count, 2);
    EXPECT_EQ(box->Entries()[0].text, "Ab");
    const std::string& cut = box->Entries()[1].text;
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // The limit is 200 - 30 = 170 pixels, measured without the dots. The kept letters reach it,
    // but with one letter fewer they would fall short, so the cut comes at the first letter that
    // reaches the limit.
    EXPECT_GE(SmallFont.Length(cut.substr(0, cut.size() - 3).c_str()), 200 - 30);
    EXPECT_LT(SmallFont.Length(cut.substr(0, cut.size() - 4).c_str()), 200 - 30);
    // Only the shown text is shortened; the full text is kept beside it, and GetString returns
    // that one.
    EXPECT_EQ(box->Entries()[1].fullText, longText);
    EXPECT_EQ(box->Entries()[1].selectable, 1);
    EXPECT_STREQ(box->GetString(2), longText.c_str());
    delete box;
}

TEST_F(TextListBoxTest, TextModeWrapsWithTheColourCode)
{
    const int space = SmallFont.Length(" ");
    const int alpha = SmallFont.Length("alpha");
    const int beta = SmallFont.Length("beta");
    const std::string longWord(300, 'x');
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"escape between two letters", "a\\nb", 200, {"%123a", "%123b "}},
        {"ending in the escape", "ab\\n", 200, {"%123ab", "%123 "}},
        {"line feed and carriage return", "a\nb\rc", 200, {"%123a", "%123b", "%123c "}},
        {"colour codes take no width", "%700alpha beta", alpha + space + beta, {"%123%700alpha beta "}},
        {"the second word wraps", "alpha beta", alpha + space + beta - 1, {"%123alpha ", "%123beta "}},
    };
    for (const Case& c : cases) {
        CListBox* box = Make(0, 5, c.width);
        box->AddText(c.text.c_str(), "%123", false);
        EXPECT_EQ(Texts(*box), c.rows) << c.what;
        // Adding text turns highlighting and centring off for the whole box.
        EXPECT_EQ(box->highlighting, 0) << c.what;
        EXPECT_EQ(box->centredEntries, 0) << c.what;
        EXPECT_EQ(box->firstVisible, 0) << c.what;
        delete box;
    }
    // A word wider than the box is cut where it overflows; nothing is lost
    // and no fixed buffer limits it.
    CListBox* box = Make(0, 5, 100);
    box->AddText(longWord.c_str(), "%123", true);
    std::string joined;
    for (const CListBox::Entry& e : box->Entries()) {
        // Stripping the four characters of the code from each row and joining the rest must give
        // the word back with one closing space. That shows the cuts drop no letter and add no
        // space of their own.
        ASSERT_EQ(e.text.substr(0, 4), "%123");
        EXPECT_LE(SmallFont.Length(e.text.c_str()), 100);
        joined += e.text.substr(4);
    }
    EXPECT_EQ(joined, longWord + " ");
    EXPECT_GT(box->count, 5);
    EXPECT_EQ(box->firstVisible, box->count - 5);  // kept at the end
    // Selecting is impossible in text mode.
    Mouse(box, _CGXEVT_MOUSELBUP_, box->left + 5, box->RowY(0) + 2);
    // The release lands on a filled row, so -1 comes from the mode and not from a missed click.
    EXPECT_EQ(box->GetSelected(), -1);
    delete box;
}

TEST_F(TextListBoxTest, ClicksAndDoubleClicks)
{
    CListBox* box = Make(0);
    box->AddString("grey", 7, false, NOID);
    box->AddString("gold", 8, true, CGXID(5, 6));
    // An entry added as not selectable refuses the double click: no selection, no flag, no sound,
    // and the event is left for others (0).
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBDOUBLECLICK_, box->left + 3, box->RowY(0) + 1), 0);
    EXPECT_EQ(box->GetSelected(), -1);
    EXPECT_EQ(box->doubleClicked, 0);
    EXPECT_TRUE(gSounds.empty());
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBDOUBLECLICK_, box->left + 3, box->RowY(1) + 1), 3);
    EXPECT_EQ(box->GetSelected(), 8);
    // The selection can be read as number, id or text, and all three must name the same entry. The
    // sound of slot 0 is played once.
    EXPECT_EQ(box->GetSelectedCGXID(), CGXID(5, 6));
    EXPECT_STREQ(box->GetSelectedString(), "gold");
    EXPECT_EQ(box->doubleClicked, 1);
    EXPECT_EQ(gSounds, std::vector<int>{0});
    // The next event clears the flag; a release beside the box keeps the
    // selection and is not taken.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBUP_, box->right + 40, box->RowY(1) + 1), 0);
    EXPECT_EQ(box->doubleClicked, 0);
    EXPECT_EQ(box->GetSelected(), 8);
    // This is the entry's place in the list counted from 0, not its number 8.
    EXPECT_EQ(box->previousSelected, 1);
    // The entry under the mouse.
    Mouse(box, _CGXEVT_MOUSEMOVE_, box->left + 3, box->RowY(0) + 3);
    EXPECT_STREQ(box->GetOverOriginalString(), "grey");
    // Removing the selected entry leaves no selection; the only entry left
    // behind an empty first entry.
    box->RemoveString(CGXID(5, 6));
    EXPECT_EQ(box->GetSelected(), -1);
    box->RemoveString(12345);
    EXPECT_EQ(box->count, 1);
    box->RemoveString(7);
    EXPECT_EQ(box->count, 0);
    // An emptied list still holds one entry without text, so count, and not the size of Entries(),
    // tells that nothing is left.
    ASSERT_EQ(box->Entries().size(), 1u);
    EXPECT_FALSE(box->Entries()[0].hasText);
    EXPECT_EQ(box->GetString(1), nullptr);
    delete box;
}

TEST_F(TextListBoxTest, ShortenedListsDropTheScrollBar)
{
    CListBox* box = Make(7);
    // Seven entries had the view at 2. Removing the first two leaves five, which fit the rows
    // exactly, so the view must return to 0 rather than start past the last full page.
    box->RemoveString(100);
    box->RemoveString(101);
    EXPECT_EQ(box->scrollBarNeeded, 0);
    EXPECT_EQ(box->firstVisible, 0);
    box->Draw(0);  // no scroll bar, no division by the empty span
    delete box;
}

class TextListBoxOffsets : public TextListBoxTest, public ::testing::WithParamInterface<CPoint> {};

TEST_P(TextListBoxOffsets, ClicksDragsAndTheWheelMatchTheDrawing)
{
    const CPoint off = GetParam();
    CListBox* box = Make(0);
    for (int i = 0; i < 20; ++i)
        box->AddString(("row " + std::to_string(i)).c_str(), i, i == 17, NOID);
    box->MoveTo(off.x, off.y);
    ASSERT_EQ(box->firstVisible, 15);
    // The only selectable entry shows where it is drawn.
    CVideo::pBackBuffer->Fill16Bit(0);
    box->Draw(0);
    const std::vector<int> lines = RowsOf(kSelectable, box->left, box->right);
    ASSERT_FALSE(lines.empty());
    // The title has the lit colour as well, so the search starts at the first entry row.
    EXPECT_TRUE(RowsOf(kLit, box->left, box->right, box->RowY(0)).empty());
    const int px = box->left + 4, py = (lines.front() + lines.back()) / 2;
    // The pixels were found at the box's own position; the offset is added only for the mouse. A
    // hit test that forgot it would miss entry 17 in the second parameter set.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBUP_, off.x + px, off.y + py), 3);
    EXPECT_EQ(box->GetSelected(), 17);
    CVideo::pBackBuffer->Fill16Bit(0);
    box->Draw(0);
    EXPECT_TRUE(RowsOf(kSelectable, box->left, box->right).empty());
    EXPECT_FALSE(RowsOf(kLit, box->left, box->right, box->RowY(0)).empty());

    // The wheel inside the moved box, and not at the picture position.
    EXPECT_EQ(Mouse(box, kInputWheel, off.x + box->left + 5, off.y + box->bottom - 2, 1), 3);
    EXPECT_EQ(box->firstVisible, 14);
    // Without an offset both points are the same, so the miss can only be tested for the moved
    // box.
    if (off.x != 0) {
        EXPECT_EQ(Mouse(box, kInputWheel, box->left + 5, box->bottom - 2, 1), 0);
        EXPECT_EQ(box->firstVisible, 14);
    }

    // The thumb grabbed where it is drawn and pulled past the track's top.
    box->Draw(0);
    const CPoint thumb = box->thumb->GetPosition();
    const int grabX = off.x + thumb.x + box->thumb->GetWidth() / 2;
    const int grabY = off.y + thumb.y + 1;
    CInput::_isLeftButton = 1;
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBDOWN_, grabX, grabY), 3);
    EXPECT_TRUE(box->thumb->isDown());
    // The mouse goes far beyond the track both ways, and the view stops at 0 and at 20 - 5 = 15.
    // The pull continues although the mouse has left the box.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBHELD_, grabX, grabY - 1000), 3);
    Tick(box);
    EXPECT_EQ(box->firstVisible, 0);
    // And down past the bottom.
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBHELD_, grabX, grabY + 1000), 3);
    Tick(box);
    EXPECT_EQ(box->firstVisible, 15);
    CInput::_isLeftButton = 0;
    Mouse(box, _CGXEVT_MOUSELBUP_, grabX, grabY + 1000);
    EXPECT_EQ(box->thumbDragging, 0);
    EXPECT_FALSE(box->thumb->isDown());

    // A press in the middle of the track drags the view there.
    const CPoint up = box->UpButtonAt();
    const int trackX = off.x + up.x + box->upButton->GetWidth() / 2;
    // Halfway between the thumb's two end positions stands for a view of 7.5, so rounding may give
    // 7 or 8.
    const int middle = off.y + (box->ThumbYFor(0) + box->ThumbYFor(15)) / 2;
    EXPECT_EQ(Mouse(box, _CGXEVT_MOUSELBDOWN_, trackX, middle), 3);
    Tick(box);
    EXPECT_GE(box->firstVisible, 7);
    EXPECT_LE(box->firstVisible, 8);
    Mouse(box, _CGXEVT_MOUSELBUP_, trackX, middle);
    EXPECT_EQ(box->dragging, 0);

    // The up arrow steps back one per update while pressed.
    const int before = box->firstVisible;
    const int arrowX = off.x + up.x + 2, arrowY = off.y + up.y + 2;
    Mouse(box, _CGXEVT_MOUSELBDOWN_, arrowX, arrowY);
    // The press itself already makes the first step; no tick is needed.
    EXPECT_EQ(box->firstVisible, before - 1);
    delete box;
}

// At (0, 0) screen and box coordinates agree, which covers the plain case. At (200, 100) any place
// that mixes them up fails.
INSTANTIATE_TEST_SUITE_P(AtScreenOffsets, TextListBoxOffsets,
                         ::testing::Values(CPoint(0, 0), CPoint(200, 100)));

TEST_F(TextListBoxTest, TrackAndTitleDrawing)
{
    // Eight entries exceed the five rows, so the scroll bar and its track are drawn.
    CListBox* box = Make(8);
    box->centreTitle = 1;
    box->firstVisible = 0;  // the thumb at the top, off the track's bottom
    CVideo::pBackBuffer->Fill16Bit(0);
    box->Draw(0);
    const CPoint up = box->UpButtonAt();
    const int column = up.x + box->upButton->GetWidth() / 2;
    // The lowest track row, just above the down button, is free of the thumb while the view is at
    // the start.
    const int y = box->DownButtonAt().y - 1;
    EXPECT_EQ(Pixel(column - 2, y), CVideo::TrueToHigh(64, 52, 14));
    EXPECT_EQ(Pixel(column + 2, y), CVideo::TrueToHigh(77, 64, 27));
    // The right-hand colour ends at column + 2, so one pixel further must differ.
    EXPECT_NE(Pixel(column + 3, y), CVideo::TrueToHigh(77, 64, 27));
    // The title in its own colour code, on the line above the entries.
    const std::vector<int> lit = RowsOf(kLit, box->left, box->right);
    ASSERT_FALSE(lit.empty());
    // No entry is selected here, so the title alone has this colour, and its rows must lie between
    // the top of the box and the first entry.
    EXPECT_GE(lit.front(), box->boxTop);
    EXPECT_LT(lit.back(), box->RowY(0));
    delete box;

    // The four-pixel track of the second form.
    auto* dark = new CListBox(50, 40, 200, 3, "", &SmallFont, &SmallFont, "GFX/Interface/Menu/scrollbar_bottom.bmp",
                              "GFX/Interface/Menu/scrollbar_top.bmp", "GFX/Interface/Menu/scrollbar_small_bar.bmp");
    for (int i = 0; i < 6; ++i)
        dark->AddString("x", i, true, NOID);
    dark->firstVisible = 0;
    CVideo::pBackBuffer->Fill16Bit(0);
    dark->Draw(0);
    const CPoint up2 = dark->UpButtonAt();
    const int column2 = up2.x + dark->upButton->GetWidth() / 2;
    const int y2 = dark->DownButtonAt().y - 1;
    EXPECT_EQ(Pixel(column2 - 2, y2), CVideo::TrueToHigh(77, 65, 22));
    EXPECT_EQ(Pixel(column2 + 1, y2), CVideo::TrueToHigh(77, 65, 22));
    // The track covers column2 - 2 to column2 + 1, four pixels; the next one still has the 0 the
    // buffer was filled with.
    EXPECT_EQ(Pixel(column2 + 2, y2), 0);
    delete dark;
}

}  // namespace
}  // namespace uitest
