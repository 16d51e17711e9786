// The hint box: which hint it shows on the first run, after the last, back
// from the first and after a change of direction, what it does when the
// table has no hints at all, and the two settings words it keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "foundation/NewText.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/ListBox.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "windows/Hints.h"

namespace {

// Feeds the hint box small text tables written into the user folder and follows the number it
// shows. The settings word for the next hint links the boxes: a new box starts from that word and
// moves it one past the hint shown. A test therefore calls UseHints first, then sets the word if
// it needs a special start, and only then creates the box. Steps moves the box by direct calls,
// Click by mouse events, and SavedWord reads what reached the file.
class Hints : public uitest::InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The pointer is not kept: the object is reached, and deleted in TearDown, through
        // gpInterface.
        new CInterface;
    }
    void TearDown() override
    {
        delete gpInterface;
        gpInterface = nullptr;
        // TextStrings is global and still holds the test's own table, so it is loaded again for
        // whatever runs next.
        TextStrings.Init(GXLANGUAGE_0);
        InterfaceTest::TearDown();
    }
    // A text table with the box's own keys and the hints of these numbers.
    void UseHints(std::initializer_list<int> numbers)
    {
        const std::string path = (user / "hints.csv").string();
        std::ofstream out(path, std::ios::binary);
        out << "#Key;English;;;;;;;;;;\r\n";
        for (const char* key : {"HINT_BTN_NEXT", "HINT_BTN_PREVIOUS", "HINT_BTN_CLOSE", "HINT_SHOWHINTS"})
            out << key << ";" << key << ";;;;;;;;;;\r\n";
        out << "HINT_HEADER;Hint %d;;;;;;;;;;\r\n";
        for (int n : numbers)
            out << "HINT_" << n << ";hint number " << n << ";;;;;;;;;;\r\n";
        out << "#EOF;;;;;;;;;;;\r\n";
        // Closing writes out what the stream still buffers; without it the table could be read
        // incomplete.
        out.close();
        // The table is read through the game folders, the user's first.
        ASSERT_EQ(TextStrings.InitFrom("hints.csv", GXLANGUAGE_0), 1);
    }
    static std::string Shown(const CHints& box)
    {
        // Rows are joined without a separator, so a text spread over several rows comes back as
        // one string.
        std::string text;
        for (CNewListBoxEntry* row : *box.text)
            text += row->GetString();
        return text;
    }
    // Next (n), Previous (p) in order; the numbers shown after each.
    static std::vector<int> Steps(CHints& box, const char* steps)
    {
        // Any letter but n steps back. With hints 1, 2, 3 and 5 and the box at 5, "nn" returns 1
        // and 2; the number shown before the first step is not included.
        std::vector<int> shown;
        for (const char* s = steps; *s; ++s) {
            if (*s == 'n')
                box.InitHintBox();
            else
                box.PreviousHintBox();
            shown.push_back(box.number);
        }
        return shown;
    }
    static int Word(int w) { return gpSettings->GetWord(w); }
    // The word of the settings file in the user folder.
    int SavedWord(int w) const
    {
        std::ifstream in(user / "config.gx", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stands for a missing or short file, so a failed save cannot look like a stored 0. Word
        // 591 takes bytes 2364 to 2367 and needs a file of at least 2368.
        int32_t v = -12345;
        if (bytes.size() >= static_cast<size_t>(4 * w + 4))
            std::memcpy(&v, bytes.data() + 4 * w, 4);
        return v;
    }
    // The box must have had a tick, which places its buttons. Only the answer to the release is
    // returned, where 1 asks for the box to be deleted.
    static int Click(CHints& box, CGXBtn* button)
    {
        const CPoint at(button->GetPosition().x + button->GetWidth() / 2,
                        button->GetPosition().y + button->GetHeight() / 2);
        Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, [&](CGXEvent* e) { return box.Update(e); });
        return Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, [&](CGXEvent* e) { return box.Update(e); });
    }
};

TEST_F(Hints, TheFirstRunShowsHintOneAndNextTheSecond)
{
    UseHints({1, 2, 3});
    ASSERT_EQ(Word(CSettings::kWordNextHint), 1) << "a new settings record starts at the first hint";
    // Created with new and left to the window list, which deletes it with the interface in
    // TearDown.
    auto* box = new CHints;
    EXPECT_EQ(box->number, 1);
    EXPECT_EQ(Shown(*box), "hint number 1");
    EXPECT_EQ(Word(CSettings::kWordNextHint), 2);
    EXPECT_TRUE(gpInterface->FindWindowA(box)) << "the box joins the window list itself";
    EXPECT_EQ(Steps(*box, "n"), std::vector<int>{2});
    EXPECT_EQ(Shown(*box), "hint number 2");
}

TEST_F(Hints, StepsFollowTheLastDirectionOfTravel)
{
    UseHints({1, 2, 3, 5});
    // Hint 4 is missing from the table. In the last case the word 4 finds no text, so the box
    // opens at 1; the steps back then go to the highest hint 5, past the missing 4 to 3, and on to
    // 2.
    const struct {
        const char* why;
        int start;  // word 591 when the box opens
        const char* steps;
        std::vector<int> shown;  // the box's first hint, then one per step
    } cases[] = {
        {"Next after the last existing hint starts again at 1", 5, "nn", {5, 1, 2}},
        {"Previous on hint 1 shows the highest hint up to 100", 1, "p", {1, 5}},
        {"Next, Next, Previous shows the hint before the current one", 1, "nnp", {1, 2, 3, 2}},
        {"Previous then Next shows the hint after it", 3, "pn", {3, 2, 3}},
        {"a step back over a missing number finds the one below it", 5, "p", {5, 3}},
        {"a missing number forward starts again at 1", 3, "n", {3, 1}},
        {"repeated steps back go down one existing hint at a time", 4, "ppp", {1, 5, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        gpSettings->SetWord(CSettings::kWordNextHint, c.start);
        // Built inside the loop because the word is read when the box opens; it is gone again
        // before the next case.
        CHints box;
        std::vector<int> shown{box.number};
        for (int n : Steps(box, c.steps))
            shown.push_back(n);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Hints, WithNoHintTextAtAllBothDirectionsStopAtOne)
{
    UseHints({});
    gpSettings->SetWord(CSettings::kWordNextHint, 7);
    CHints box;
    EXPECT_EQ(box.number, 1);
    EXPECT_EQ(Shown(box), "UNKNOWN STRING WANTED") << "the missing-key text, without its line end";
    // The parentheses keep the commas of the list from being taken as separators between macro
    // arguments.
    EXPECT_EQ(Steps(box, "pnp"), (std::vector<int>{1, 1, 1}));
}

TEST_F(Hints, ANumberFarOutOfRangeInTheRecordStartsAtOne)
{
    UseHints({1, 2});
    // One number is far below any hint, the other is the largest int, which cannot be raised by
    // one without overflow.
    for (int start : {-2000000000, 2147483647}) {
        gpSettings->SetWord(CSettings::kWordNextHint, start);
        CHints box;
        EXPECT_EQ(box.number, 1) << start;
    }
}

TEST_F(Hints, ClosingSavesTheShowHintsChoiceAndTheNextHint)
{
    UseHints({1, 2, 3});
    auto* box = new CHints;
    ASSERT_TRUE(box->checkBox->isDown()) << "hints are shown by default";
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return box->Update(e); });  // places the buttons
    Click(*box, box->next);
    EXPECT_EQ(box->number, 2);
    Click(*box, box->checkBox);
    // Another tick must not set the check box back to its earlier state.
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return box->Update(e); });
    EXPECT_TRUE(box->checkBox->isUp()) << "the check box stays as clicked";
    EXPECT_EQ(Click(*box, box->close), 1) << "Close asks the window list to delete the box";
    // What the window list does with a box that answers 1.
    delete box;
    // Read only after the delete, so the test holds whether the click or the destructor writes the
    // file.
    EXPECT_EQ(SavedWord(CSettings::kWordHintsShown), 0);
    // Hint 2 was the last one shown, so the saved word is one further.
    EXPECT_EQ(SavedWord(CSettings::kWordNextHint), 3);
    EXPECT_FALSE(gpInterface->FindWindowA(box));
}

}  // namespace
