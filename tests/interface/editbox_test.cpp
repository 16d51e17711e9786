// The edit box: keys, filters, capacity, scrolling, focus; the search box.
#include <memory>
#include <string>

#include "InterfaceFixture.h"
#include "graphics/Font.h"
#include "interface/EditBox.h"
#include "interface/GotoBox.h"
#include "interface/InterfaceFont.h"
#include "sprites/GameMapBase.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace uitest {
namespace {

// Feeds key, mouse and tick events directly to an edit box at (100, 100), then reads its public
// state. There is no SetUp here: a test must call Make before Key or Type.
class EditBoxTest : public InterfaceTest {
protected:
    CEditBox* Make(int width, int maxLength, const char* initial = nullptr)
    {
        // A second call replaces the box, so a pointer returned earlier is no longer valid.
        box.reset(new CEditBox(100, 100, width, maxLength, InterfaceFont("GFX/fonts/garamond14bold.bmp"),
                               CVideo::pBackBuffer, initial, false));
        return box.get();
    }
    // The box acts on the release of a key, so no press is sent. The result is the answer of
    // Update: 3 if the key was taken, 0 if not.
    int Key(int key) { return Send(_CGXEVT_KEYUP_, key, 0, 0, [&](CGXInputEvent* e) { return box->Update(e); }); }
    void Type(const char* s)
    {
        // Without the cast, a character above 127 could arrive as a negative code where char is
        // signed. The answers are not checked here.
        for (; *s; ++s)
            Key(static_cast<unsigned char>(*s));
    }
    std::unique_ptr<CEditBox> box;
};

// Each row gets a fresh box, so no text, filter or cursor carries over. The rows show the editing
// codes: 3 left, 4 right, 7 delete, 8 backspace, 13 return, 16 home, 17 end.
TEST_F(EditBoxTest, KeyTable)
{
    struct Row {
        const char* what;
        int maxLength;
        const char* before;  // typed first
        int digits, punct;
        // A 0 is an unused place and is skipped; it does not end the list. A key whose low byte is
        // zero is therefore written as 256.
        int keys[4];
        const char* text;
        int cursor, entered;
    } rows[] = {
        {"typing", 10, "", 0, 0, {'a', 'b', 0}, "ab", 2, 0},
        {"fifth character refused", 4, "abcd", 0, 0, {'e', 0}, "abcd", 4, 0},
        {"digits only", 10, "", 1, 0, {'1', 'x', '2', 0}, "12", 2, 0},
        {"no punctuation", 10, "", 0, 1, {'a', '.', ',', '/'}, "a", 1, 0},
        {"never % or |", 10, "", 0, 0, {'%', '|', '\\', 'q'}, "q", 1, 0},
        {"ignored codes", 10, "", 0, 0, {14, 267, -89, 167}, "", 0, 0},
        {"low byte zero refused", 10, "", 0, 0, {256, 'z', 0}, "z", 1, 0},
        {"return on empty", 10, "", 0, 0, {13, 0}, "", 0, 0},
        {"return", 10, "ab", 0, 0, {13, 0}, "ab", 2, 1},
        {"return after home", 10, "ab", 0, 0, {16, 10, 0}, "ab", 0, 0},
        {"left then insert", 10, "ac", 0, 0, {3, 'b', 0}, "abc", 2, 0},
        {"backspace", 10, "abc", 0, 0, {8, 0}, "ab", 2, 0},
        {"backspace at start", 10, "abc", 0, 0, {16, 8, 0}, "abc", 0, 0},
        {"delete at start", 10, "abc", 0, 0, {16, 7, 0}, "bc", 0, 0},
        {"delete at end", 10, "abc", 0, 0, {7, 0}, "abc", 3, 0},
        {"home, end, right past end", 10, "abc", 0, 0, {16, 17, 4, 0}, "abc", 3, 0},
        {"left at start", 10, "", 0, 0, {3, 0}, "", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Make(300, r.maxLength);
        // The starting text goes in before the filters are set, so they cannot alter it. For "left
        // then insert", "ac" leaves the cursor at 2, code 3 moves it to 1, and 'b' gives "abc"
        // with the cursor at 2.
        Type(r.before);
        box->digitsOnly = r.digits;
        box->noPunctuation = r.punct;
        // Refused and ignored keys must also answer 3: while the box has the focus it takes them,
        // even when nothing changes.
        for (int k : r.keys)
            if (k != 0)
                EXPECT_EQ(Key(k), 3);
        EXPECT_STREQ(box->GetString(), r.text);
        EXPECT_EQ(box->cursor, r.cursor);
        EXPECT_EQ(box->entered, r.entered);
    }
}

TEST_F(EditBoxTest, ScrollingKeepsTheCursorVisible)
{
    // The field is 40 pixels wide but may hold 100 characters, so the sixteen typed below run out
    // of room long before the length limit.
    Make(40, 100);
    CFont* f = box->font;
    Type("abcdefghijklmnop");
    int sum = 0;
    // Each glyph takes its width plus one pixel. The sum covers the characters from the first
    // visible one up to the cursor.
    for (int i = box->firstVisible; i < box->cursor; ++i)
        sum += f->GetGlyph(static_cast<unsigned char>(box->text[i]))->width + 1;
    EXPECT_GT(box->firstVisible, 0);
    EXPECT_LE(sum, 40);
    // One character fewer from there would not fit.
    sum += f->GetGlyph(static_cast<unsigned char>(box->text[box->firstVisible - 1]))->width + 1;
    // Together with the check above, this fixes the first visible character as the earliest one
    // from which the text up to the cursor still fits.
    EXPECT_GT(sum, 40);
    Key(16);
    EXPECT_EQ(box->firstVisible, 0);
    Key(17);
    EXPECT_GT(box->firstVisible, 0);
    const int end = box->firstVisible;
    // The cursor stands at 16 after End, so sixteen steps left bring it to 0 and the view must
    // follow it back.
    for (int i = 0; i < 16; ++i)
        Key(3);
    EXPECT_EQ(box->firstVisible, 0);
    EXPECT_LT(0, end);
}

TEST_F(EditBoxTest, FocusBlinkAndStoreString)
{
    Make(200, 8);
    const int h = box->font->GetCellHeight();
    // The click at (10, 10) lies outside the box. It takes the focus away and still answers 3.
    EXPECT_EQ(Send(14, 0, 10, 10, [&](CGXInputEvent* e) { return box->Update(e); }), 3);
    EXPECT_EQ(box->active, 0);
    EXPECT_EQ(box->cursorShown, 0);
    EXPECT_EQ(Key('a'), 0);  // no focus: keys are not taken
    EXPECT_EQ(Send(14, 0, 150, 100 + h / 2, [&](CGXInputEvent* e) { return box->Update(e); }), 3);
    EXPECT_EQ(box->active, 1);
    EXPECT_EQ(box->cursorShown, 1);
    CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    // Ten ticks after the focus came, the cursor is in its hidden phase. The ticks answer 0,
    // unlike keys and clicks.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box->Update(&tick), 0);
    EXPECT_EQ(box->cursorShown, 0);
    // A longer text is cut to the maximum; cursor and view stay inside it.
    Type("abcdefgh");
    // The eight typed characters put the cursor at 8. Storing three must pull it back to 3, or it
    // would point past the end of the text.
    box->StoreString("xyz");
    EXPECT_STREQ(box->GetString(), "xyz");
    EXPECT_EQ(box->cursor, 3);
    EXPECT_LE(box->firstVisible, 3);
    box->StoreString("0123456789abc");
    EXPECT_STREQ(box->GetString(), "01234567");
    // The stored text was cut from 13 characters to the maximum of 8, so the box is full and one
    // more character is refused.
    Key('!');
    EXPECT_STREQ(box->GetString(), "01234567");
    box->SetColor("%700");
    // The first digit sets the blue part in steps of 32: 7 * 32 = 224. The shorter "%77" below
    // leaves the colour as it was.
    EXPECT_EQ(box->colour, CVideo::TrueToHigh(0, 0, 224));
    box->SetColor("%77");
    EXPECT_EQ(box->colour, CVideo::TrueToHigh(0, 0, 224));
}

TEST_F(EditBoxTest, DrawsTextAndCursor)
{
    SetBackBuffer(kWidth, kHeight, 0);
    Make(200, 20, "HI");
    box->cursor = 2;
    box->Draw(0);
    // Only the bare glyph widths are added, without the extra pixel per glyph counted in the
    // scrolling test. The cursor starts at that offset and is two pixels wide.
    const int tw = box->font->GetGlyph('H')->width + box->font->GetGlyph('I')->width;
    EXPECT_EQ(Pixel(100 + tw, 100), 0xFFFF);
    EXPECT_EQ(Pixel(101 + tw, 100), 0xFFFF);
    EXPECT_EQ(Pixel(102 + tw, 100), 0);
    bool text = false;
    for (int y = 100; y < 100 + box->font->GetCellHeight(); ++y)
        for (int x = 100; x < 100 + tw; ++x)
            text |= Pixel(x, y) != 0;
    EXPECT_TRUE(text);
}

// ---- the search box

class GotoBoxTest : public InterfaceTest {
protected:
    // Sets up three provinces with different centres: 12 and 40 can be found by name, while 30
    // gets no name here and is reached only as the capital of country 2.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        box = new CGXGotoBox;
        CGameMapProvince::Province = new CProvince[CGameMapProvince::kProvinces];
        // The cast makes the call use the SetName found in the base class CGXObj.
        static_cast<CGXObj&>(CGameMapProvince::Province[12]).SetName("Lisboa");
        static_cast<CGXObj&>(CGameMapProvince::Province[40]).SetName("England");
        for (int i = 0; i < 4; ++i)
            CGameMapProvince::Province[40].boundingBox[i] = i < 2 ? 100 : 300;
        for (int i = 0; i < 4; ++i)
            CGameMapProvince::Province[12].boundingBox[i] = i < 2 ? 1000 : 1200;
        CGameMapProvince::Province[30].boundingBox[0] = 5000;
        CGameMapProvince::Province[30].boundingBox[1] = 600;
        CGameMapProvince::Province[30].boundingBox[2] = 5200;
        CGameMapProvince::Province[30].boundingBox[3] = 800;
        StartGame();
        country = new CGXCountry(2);  // France
        country->m_nCapital = 30;
        CGXCountry::_pCountry[2] = country;
        CGameMapBase::nFocusX = CGameMapBase::nFocusY = 0;
    }
    void TearDown() override
    {
        // The slot is cleared before the country is deleted, so the table never holds a pointer to
        // a dead object.
        CGXCountry::_pCountry[2] = nullptr;
        delete country;
        delete box;
        delete[] CGameMapProvince::Province;
        CGameMapProvince::Province = nullptr;
        InterfaceTest::TearDown();
    }
    int Key(int key) { return Send(_CGXEVT_KEYUP_, key, 0, 0, [&](CGXInputEvent* e) { return box->Update(e); }); }
    void Type(const char* s)
    {
        for (; *s; ++s)
            Key(static_cast<unsigned char>(*s));
    }
    CGXGotoBox* box = nullptr;
    CGXCountry* country = nullptr;
};

// Where the map's focus lands for a province's centre.
CPoint FocusOf(int province)
{
    // The focus is saved and put back, so working out the expected point does not move the map.
    // This matters because the order in which EXPECT_EQ evaluates Focus() and FocusOf() is not
    // fixed.
    const int x = CGameMapBase::nFocusX, y = CGameMapBase::nFocusY;
    const CPoint c = CGameMap::GetCenterPoint(province);
    // Going through SetFocus gives the expected point the same adjustments as the real one.
    CGameMapBase::SetFocus(c.x, c.y);
    const CPoint at(CGameMapBase::nFocusX, CGameMapBase::nFocusY);
    CGameMapBase::nFocusX = x;
    CGameMapBase::nFocusY = y;
    return at;
}

CPoint Focus() { return CPoint(CGameMapBase::nFocusX, CGameMapBase::nFocusY); }

TEST_F(GotoBoxTest, OpensFindsProvincesBeforeCountriesAndCloses)
{
    // While closed, the box leaves ordinary keys alone; '?' opens it.
    EXPECT_EQ(Key('a'), 0);
    EXPECT_EQ(Key('?'), 3);
    EXPECT_EQ(box->shown, 1);
    EXPECT_STREQ(box->caption, "Go to province or country:");
    EXPECT_EQ(gpPlayer->timeStopped, 1);
    Type("lISBOA");
    EXPECT_EQ(Key(13), 3);
    EXPECT_EQ(box->shown, 0);
    EXPECT_EQ(gpPlayer->timeStopped, 0);
    EXPECT_EQ(Focus(), FocusOf(12));
    // England is both a province and a country: the province wins.
    Key(-89);
    // Code -89 has opened the box just as '?' does. Names match without regard to case.
    Type("england");
    Key(13);
    EXPECT_EQ(Focus(), FocusOf(40));
    // A country's name centres on its capital.
    Key('?');
    Type("France");
    Key(13);
    EXPECT_EQ(Focus(), FocusOf(30));
    // If both provinces gave the same focus, the France step would pass even if the map had not
    // moved from England.
    EXPECT_NE(FocusOf(30), FocusOf(40));
}

TEST_F(GotoBoxTest, FailureKeepsTheBoxAndEscapeCloses)
{
    Key('?');
    Key(13);  // Return on an empty field does nothing
    EXPECT_EQ(box->shown, 1);
    Type("Atlantis");
    Key(13);
    EXPECT_EQ(box->shown, 1);
    EXPECT_STREQ(box->caption, "No province or country of that name. Try again:");
    EXPECT_STREQ(box->field->GetString(), "Atlantis");
    // The flag must be back at 0 after the failed search, while the text stays for correction.
    EXPECT_EQ(box->field->entered, 0);
    const int fx = CGameMapBase::nFocusX;
    // The field itself ignores code 14; the surrounding box handles it and closes without moving
    // the map.
    EXPECT_EQ(Key(14), 3);
    EXPECT_EQ(box->shown, 0);
    EXPECT_EQ(CGameMapBase::nFocusX, fx);
    EXPECT_EQ(gpPlayer->timeStopped, 0);
}

TEST_F(GotoBoxTest, TheClockStopsInSinglePlayOnlyAndOtherHoldsSurvive)
{
    gpPlayer->HoldTimeStop();  // a pausing message box
    Key('?');
    // timeStopped is a count of holds, not a flag: the message box makes it 1, the search box 2,
    // and closing gives back one.
    EXPECT_EQ(gpPlayer->timeStopped, 2);
    Key(14);
    EXPECT_EQ(gpPlayer->timeStopped, 1);  // the box gave back only its own
    gpPlayer->ReleaseTimeStop();
    // In this game the box opens without taking a hold, so closing it must not push the count
    // below 0.
    StartGame(false, true);
    Key('?');
    EXPECT_EQ(box->shown, 1);
    EXPECT_EQ(gpPlayer->timeStopped, 0);
    Key(14);
    EXPECT_EQ(gpPlayer->timeStopped, 0);
}

TEST_F(GotoBoxTest, DrawsPanelFieldAndCaption)
{
    SetBackBuffer(kWidth, kHeight, 0);
    // Drawing a closed box must leave the buffer black. The point tested lies 5 pixels inside the
    // panel's top left corner.
    box->Draw(2);
    EXPECT_EQ(Pixel(kWidth / 2 - 300 + 5, kHeight / 2 - 32 + 5), 0);
    Key('?');
    box->Draw(2);
    EXPECT_NE(Pixel(kWidth / 2 - 300 + 5, kHeight / 2 - 32 + 5), 0);
    // The field's position is read after Draw; it lies 50 pixels right of the panel's left edge
    // and 32 below its top.
    EXPECT_EQ(box->field->left, kWidth / 2 - 250);
    EXPECT_EQ(box->field->top, kHeight / 2);
}

}  // namespace
}  // namespace uitest
