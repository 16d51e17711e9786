// The information-window base: rating marks and the buttons it passes on.
#include <vector>

#include "InterfaceFixture.h"
#include "interface/InformationWindow.h"
#include "windows/Player.h"

namespace uitest {
namespace {

// The marks are found as pixels that differ from this background, so the buffer must be filled
// with it before each count.
constexpr uint16_t kGround = 0x0841;

// Holds an information window built for the current player. StartGame must come first, since the
// window is given gpPlayer, and the window is deleted before the base fixture is torn down.
class InformationWindowTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        StartGame();
        window = new CInformationWindow(gpPlayer, "GFX/Interface/iw_mecenatplacement.bmp");
    }
    void TearDown() override
    {
        delete window;
        InterfaceTest::TearDown();
    }
    // How many marks lie in the row at y from x on, 12 pixels apart.
    static int Marks(int x, int y)
    {
        int n = 0;
        // Looks 5 pixels into each place and stops at the first that shows background. Five marks
        // from x = 100 are met at 105, 117, 129, 141 and 153; 165 ends the count.
        while (Pixel(x + 12 * n + 5, y + 5) != kGround)
            ++n;
        return n;
    }
    CInformationWindow* window = nullptr;
};

TEST_F(InformationWindowTest, RatingMarks)
{
    ASSERT_EQ(window->marks->GetWidth(), 10);
    // The ratio is spread over five marks and kept within 1 to 5: 0.5 of 1 gives 2.5 and shows 3,
    // 40 of 100 shows 2, and -3 still shows 1. A maximum of 0 counts as 1.
    struct Case {
        float value, maximum;
        int marks;
    } cases[] = {{0.2f, 1, 1}, {0.5f, 1, 3}, {1, 1, 5}, {-3, 1, 1}, {0.5f, 0, 3}, {2, 0, 5}, {1e30f, 1, 5}, {40, 100, 2}};
    int slot = 0;
    for (const Case& c : cases) {
        CVideo::pBackBuffer->Fill16Bit(kGround);
        // There are eight cases for six recording slots, so the last two write over slots 0 and 1.
        window->ShowPlupps(CPoint(100, 100), c.value, c.maximum, slot % 6, false);
        EXPECT_EQ(window->shownMarks[slot % 6], c.marks) << c.value << "/" << c.maximum;
        // The picture has one frame per rating, counted from 0.
        EXPECT_EQ(window->marks->currentFrame, c.marks - 1);
        EXPECT_EQ(Marks(100, 100), c.marks);
        ++slot;
    }
    // Centred: the row starts half its width left of the point, plus 2.
    CVideo::pBackBuffer->Fill16Bit(kGround);
    window->ShowPlupps(CPoint(200, 100), 1, 1, 0, true);
    // Five marks of 12 pixels make 60, so the row starts at 200 - 30 + 2 = 172, and the pixel at
    // 171 must still be background.
    EXPECT_EQ(Marks(200 - 30 + 2, 100), 5);
    EXPECT_EQ(Pixel(200 - 30 + 1, 105), kGround);
    // Slot 6 draws but records nothing.
    const std::vector<int> before(window->shownMarks, window->shownMarks + 6);
    CVideo::pBackBuffer->Fill16Bit(kGround);
    window->ShowPlupps(CPoint(100, 100), 1, 1, 6, false);
    EXPECT_EQ(Marks(100, 100), 5);
    EXPECT_EQ(std::vector<int>(window->shownMarks, window->shownMarks + 6), before);
}

TEST_F(InformationWindowTest, ButtonsGoToThePlayerButTheEditors)
{
    struct RecordingPlayer : CGXPlayer {
        RecordingPlayer() : CGXPlayer(2) {}
        void HandleButtonPressed(int id) override { pressed.push_back(id); }
        std::vector<int> pressed;
    };
    // Kept so that the window and gpPlayer can be set back at the end; TearDown then finds them as
    // SetUp left them.
    CGXPlayer* const owner = gpPlayer;
    auto* recorder = new RecordingPlayer;
    window->player = recorder;
    window->HandleButtonPressed(5);
    window->HandleButtonPressed(100);
    window->HandleButtonPressed(96);
    window->HandleButtonPressed(95);
    // The window keeps 96 and 100 to itself; 5 and 95 reach the player in the order pressed.
    EXPECT_EQ(recorder->pressed, (std::vector<int>{5, 95}));
    window->player = owner;
    delete recorder;
    gpPlayer = owner;
}

TEST_F(InformationWindowTest, PlacementBoxesCarryTheirTexts)
{
    // The text is drawn into private copies: the shared picture stays plain.
    EXPECT_NE(window->placementBox1->GetImage(), window->placementBox2->GetImage());
    EXPECT_NE(window->placementBox1->GetImage(), window->GetImage());
    const uint16_t gold = CVideo::TrueToHigh(255, 189, 0);
    auto count = [&](CImage* picture) {
        int n = 0;
        unsigned char* base = picture->Lock();
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                n += reinterpret_cast<uint16_t*>(base + y * picture->pitch)[x] == gold;
        picture->Unlock();
        return n;
    };
    EXPECT_GT(count(window->placementBox1->GetImage()), 20);
    EXPECT_GT(count(window->placementBox2->GetImage()), 20);
    EXPECT_EQ(count(window->GetImage()), 0);
}

}  // namespace
}  // namespace uitest
