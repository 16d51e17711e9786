// Floating windows: sizes, placement, the span buffer, input and dragging.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "InterfaceFixture.h"
#include "graphics/DrawnArea.h"
#include "graphics/Video.h"
#include "interface/Interface.h"
#include "interface/Window.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

// A window of one colour (no frame), to read composited pixels.
class Plain : public CWindow {
public:
    Plain(int x, int y, int w, int h, uint16_t c) : colour(c)
    {
        CPoint p(x, y);
        Init(&p, CPoint(w, h), 16);
    }
    void Redraw() override
    {
        if (picture)
            picture->Fill16Bit(colour);
    }
    uint16_t colour;
};

class WindowTest : public InterfaceTest {
protected:
    void DrawAll(std::vector<CWindow*> frontToBack)
    {
        CWindow::ClearSBuffer();
        for (CWindow* w : frontToBack)
            w->Draw(2);
    }
    int Mouse(CWindow& w, int type, int x, int y)
    {
        CInput::_ClippedPos = CPoint(x, y);
        return Send(type, 0, x, y, [&](CGXInputEvent* e) { return w.Update(e); });
    }
};

// The pixel colours of a picture, none of them the key colour, and the key
// colour over `keys`.
void PaintPicture(CImage* picture, int seed, const std::vector<CRect>& keys)
{
    const uint16_t key = CVideo::TrueToHigh(35, 35, 35);
    unsigned char* p = picture->Lock();
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            uint16_t v = static_cast<uint16_t>(0x1863 + x * 5 + y * 97 + seed * 31);
            if (v == key)
                v ^= 1;
            for (const CRect& k : keys)
                if (x >= k.left && x < k.right && y >= k.top && y < k.bottom)
                    v = key;
            std::memcpy(p + static_cast<ptrdiff_t>(y) * picture->pitch + 2 * x, &v, 2);
        }
    picture->Unlock();
}

// A window of a coloured pattern with key-coloured corners, as the tiled
// frames have.
class Painted : public CWindow {
public:
    Painted(int px, int py, int w, int h)
    {
        CPoint p(px, py);
        Init(&p, CPoint(w, h), 16);
    }
    void Redraw() override
    {
        if (picture)
            PaintPicture(picture, 0,
                         {CRect(0, 0, 3, 2), CRect(width - 3, 0, width, 2), CRect(0, height - 2, 3, height),
                          CRect(width - 3, height - 2, width, height)});
    }
    // One pixel of the picture through a lock of it alone, as a button
    // drawn into it locks.
    void Set(int px, int py, uint16_t v)
    {
        unsigned char* p = picture->Lock(CRect(px, py, px + 1, py + 1));
        std::memcpy(p + static_cast<ptrdiff_t>(py) * picture->pitch + 2 * px, &v, 2);
        picture->Unlock();
    }
};

// The windows over the map as a fresh paint leaves them: each pixel the
// front-most window's (none reaches the last column or row), the map
// darkened to a quarter under key-coloured pixels.
std::vector<uint16_t> Composed(CImage* map, const std::vector<CWindow*>& frontToBack)
{
    const uint16_t key = CVideo::TrueToHigh(35, 35, 35), quarter = CVideo::TrueToHigh(63, 63, 63);
    const int W = map->width, H = map->height;
    std::vector<uint16_t> out(static_cast<size_t>(W) * H);
    std::vector<bool> taken(out.size());
    const unsigned char* m = map->LockToRead();
    for (int y = 0; y < H; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * W], m + static_cast<ptrdiff_t>(y) * map->pitch, 2 * W);
    map->Unlock();
    for (CWindow* w : frontToBack) {
        const unsigned char* p = w->picture->LockToRead();
        for (int y = std::max(w->y, 0); y < std::min(w->y + w->height, H - 1); ++y)
            for (int x = std::max(w->x, 0); x < std::min(w->x + w->width, W - 1); ++x) {
                const size_t at = static_cast<size_t>(y) * W + x;
                if (taken[at])
                    continue;
                taken[at] = true;
                uint16_t s = 0;
                std::memcpy(&s, p + static_cast<ptrdiff_t>(y - w->y) * w->picture->pitch + 2 * (x - w->x), 2);
                out[at] = s == key ? static_cast<uint16_t>((out[at] >> 2) & quarter) : s;
            }
        w->picture->Unlock();
    }
    return out;
}

// The back buffer as the present reads it (a lock to read, which no area
// hears of).
std::vector<uint16_t> Shown()
{
    CImage* back = CVideo::pBackBuffer;
    std::vector<uint16_t> v(static_cast<size_t>(back->width) * back->height);
    const unsigned char* p = back->LockToRead();
    for (int y = 0; y < back->height; ++y)
        std::memcpy(&v[static_cast<size_t>(y) * back->width], p + static_cast<ptrdiff_t>(y) * back->pitch,
                    2 * back->width);
    back->Unlock();
    return v;
}

// How many pixels of two pictures differ.
int Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int n = a.size() == b.size() ? 0 : -1;
    for (size_t i = 0; n >= 0 && i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// The map's copy goes first in each frame, as in the game; a window leaves
// the back buffer's cells it fills with opaque pixels alone to itself (the
// copy's cells there wait and are dropped), and every frame shows what a
// fresh paint shows, whatever changed since the last.
TEST_F(WindowTest, EachFrameOverTheMapShowsAFreshPaint)
{
    SetBackBuffer(kWidth, kHeight, 0);
    CImage* back = CVideo::pBackBuffer;
    CImage map(kWidth, kHeight, 16, IMAGE_SYSTEM);
    auto paintMap = [&](int seed) {
        unsigned char* p = map.Lock();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint16_t v = static_cast<uint16_t>(0x0841 + x * 7 + y * 131 + seed * 977);
                std::memcpy(p + static_cast<ptrdiff_t>(y) * map.pitch + 2 * x, &v, 2);
            }
        map.Unlock();
    };
    paintMap(0);
    const uint16_t key = CVideo::TrueToHigh(35, 35, 35);
    CDeferredCopy copy;
    const CRect whole(0, 0, kWidth, kHeight);
    Painted box(208, 108, 320, 240);
    std::vector<CWindow*> shown{&box};
    // What draws over the map before the windows.
    std::function<void()> underWindows = [] {};
    auto frame = [&] {
        copy.Copy(&map, 0, 0, 0, 0, back, &whole, 1);
        underWindows();
        DrawAll(shown);
        back->Settle();
    };
    // Every key-coloured pixel and every whole cell the windows fill, for
    // the cases to reach.
    Plain allKey(300, 150, 96, 64, key);
    struct Case {
        const char* why;
        std::function<void()> between;
        std::function<void()> after;
        bool keeps;
    } cases[] = {
        {"nothing changed", [] {}, [] {}, true},
        {"a key pixel drawn into an opaque cell darkens the map there",
         [&] { box.Set(100, 50, key); }, [&] { box.Set(100, 50, 0x1234); }, true},
        {"a key row across the picture: no cell of its rows is kept",
         [&] {
             for (int x = 0; x < box.width; ++x)
                 box.Set(x, 70, key);
         },
         [&] { box.Redraw(); }, true},
        {"a plain lock of the picture may have written anywhere",
         [&] {
             unsigned char* p = box.picture->Lock();
             std::memcpy(p + 120 * box.picture->pitch + 2 * 150, &key, 2);
             box.picture->Unlock();
         },
         [&] { box.Redraw(); }, true},
        {"a new picture of another pattern",
         [&] {
             delete box.picture;
             box.picture = new CImage(box.width, box.height, 16, IMAGE_SYSTEM);
             PaintPicture(box.picture, 3, {CRect(40, 40, 80, 60)});
         },
         [&] { box.Redraw(); }, true},
        {"the window moved off the cell grid", [&] { box.x += 7; box.y += 3; },
         [&] { box.x -= 7; box.y -= 3; }, true},
        {"partly above the screen", [&] { box.y = -20; }, [&] { box.y = 108; }, true},
        {"the map changed under the window", [&] { paintMap(1); }, [&] { paintMap(0); }, true},
        {"a window in front, all key, over the opaque cells",
         [&] { shown = {&allKey, &box}; }, [&] { shown = {&box}; }, true},
        {"the map drawn over before the window draws",
         [&] {
             underWindows = [back] {
                 unsigned char* p = back->Lock(CRect(240, 120, 300, 160));
                 for (int y = 120; y < 160; ++y)
                     std::memset(p + static_cast<ptrdiff_t>(y) * back->pitch + 480, 0x5A, 120);
                 back->Unlock();
             };
         },
         [&] { underWindows = [] {}; }, true},
        {"the window closed: the map shows where it stood", [&] { shown = {}; }, [&] { shown = {&box}; }, false},
    };
    for (const Case& c : cases) {
        frame();
        c.between();
        const int64_t dropped = copy.Dropped();
        frame();
        EXPECT_EQ(Differing(Shown(), Composed(&map, shown)), 0) << c.why;
        EXPECT_EQ(copy.Dropped() > dropped, c.keeps) << c.why;
        c.after();
        frame();
        EXPECT_EQ(Differing(Shown(), Composed(&map, shown)), 0) << c.why << ": the frame after";
        EXPECT_GT(box.OpaqueCells(), 0) << c.why;
    }
}

// Only the rows of the picture written since the last draw are searched
// again for key pixels.
TEST_F(WindowTest, OnlyTheRowsWrittenAreSearchedAgain)
{
    SetBackBuffer(kWidth, kHeight, 0);
    Painted box(208, 108, 320, 240);
    DrawAll({&box});
    EXPECT_EQ(box.RescannedRows(), 240) << "a new picture is searched whole";
    DrawAll({&box});
    EXPECT_EQ(box.RescannedRows(), 0);
    box.Set(10, 20, 0);
    DrawAll({&box});
    EXPECT_EQ(box.RescannedRows(), CDrawnArea::kCellHeight) << "the row of cells written";
    box.picture->Lock();
    box.picture->Unlock();
    DrawAll({&box});
    EXPECT_EQ(box.RescannedRows(), 240) << "a plain lock";
}

TEST_F(WindowTest, SizesRoundDownToWholeTiles)
{
    CPoint at(300, 200);
    CWindow a(&at, CPoint(10, 10), 16);
    EXPECT_EQ(a.width, 48);
    EXPECT_EQ(a.height, 48);
    CPoint at2(300, 200);
    CWindow b(&at2, CPoint(100, 70), 8);
    EXPECT_EQ(b.width, 96);
    EXPECT_EQ(b.height, 64);
    CPoint at3(300, 200);
    CWindow c(&at3, CPoint(100, 100), 16);
    EXPECT_EQ(c.width, 96);
    // The constructor keeps a given position on the screen, right of the
    // side bar and below the top.
    CPoint small(10, 10);
    CWindow d(&small, CPoint(64, 64), 16);
    EXPECT_EQ(d.x, 224);
    EXPECT_EQ(d.y, 32);
    EXPECT_EQ(small.x, 224);
    CPoint far(790, 590);
    CWindow e(&far, CPoint(64, 64), 16);
    EXPECT_EQ(e.x, kWidth - 64);
    EXPECT_EQ(e.y, kHeight - 64);
}

TEST_F(WindowTest, DefaultPositionsCascade)
{
    std::vector<CPoint> at;
    for (int i = 0; i < 27; ++i) {
        CWindow w(nullptr, CPoint(64, 64), 16);
        at.push_back(CPoint(w.x, w.y));
        EXPECT_EQ(CWindow::_pLastWindow, &w);
    }
    EXPECT_EQ(at[0], CPoint(200, 100));
    EXPECT_EQ(at[25], CPoint(400, 300));
    EXPECT_EQ(at[26], CPoint(200, 100));
    // Tall windows are lifted so that they end at 500.
    CWindow tall(nullptr, CPoint(64, 450), 16);
    EXPECT_EQ(tall.y, 50);
    CWindow taller(nullptr, CPoint(64, 550), 16);
    EXPECT_EQ(taller.y, -50);
}

TEST_F(WindowTest, FrameTilesAndKeyColour)
{
    SetBackBuffer(kWidth, kHeight, 0xFFFF);
    CPoint at(300, 200);
    CWindow w(&at, CPoint(64, 48), 16);
    DrawAll({&w});
    // The frame's outer corner pixels are key-coloured: white behind them
    // drops to a quarter on every channel.
    const uint16_t quarter = CVideo::TrueToHigh(63, 63, 63);
    EXPECT_EQ(Pixel(300, 200), quarter);
    EXPECT_EQ(Pixel(363, 247), quarter);
    // Inside: the frame's own colours, not white.
    EXPECT_NE(Pixel(330, 220), 0xFFFF);
    EXPECT_NE(Pixel(330, 220), quarter);
    EXPECT_EQ(Pixel(364, 220), 0xFFFF);  // one past the right edge
}

TEST_F(WindowTest, CompositingThroughTheSpanBuffer)
{
    SetBackBuffer(kWidth, kHeight, 0);
    // The front window lies strictly inside the row spans and splits them;
    // the third lies right of it, clear of the second, and is still drawn.
    Plain front(300, 200, 64, 64, 1), back(250, 150, 128, 96, 2), right(450, 210, 64, 32, 3),
        low(100, 500, 48, 48, 4);
    DrawAll({&front, &back, &right, &low});
    struct Probe {
        int x, y;
        uint16_t colour;
    } probes[] = {
        {300, 200, 1}, {363, 263, 1}, {299, 200, 2}, {364, 200, 2}, {250, 150, 2}, {377, 245, 2},
        {378, 245, 0}, {450, 210, 3}, {513, 241, 3}, {514, 241, 0}, {249, 150, 0}, {100, 500, 4},
        {147, 547, 4}, {148, 547, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Hit tests read what is left.
    CInterface root;
    DrawAll({&front, &back, &right, &low});
    EXPECT_TRUE(root.IsWindowAt(300, 200));
    EXPECT_TRUE(root.IsWindowAt(377, 245));
    EXPECT_TRUE(root.IsWindowAt(513, 241));
    EXPECT_FALSE(root.IsWindowAt(249, 150));
    EXPECT_FALSE(root.IsWindowAt(378, 150));
    EXPECT_FALSE(root.IsWindowAt(-1, 200));
    EXPECT_FALSE(root.IsWindowAt(300, -1));
    EXPECT_FALSE(root.IsWindowAt(kWidth, 200));
    EXPECT_FALSE(root.IsWindowAt(300, kHeight));
    // A row covered end to end has no span left.
    Plain wide(0, 50, kWidth, 16, 5);
    DrawAll({&wide});
    EXPECT_TRUE(root.IsWindowAt(0, 50));
    EXPECT_TRUE(root.IsWindowAt(kWidth - 1, 50));
    EXPECT_FALSE(root.IsWindowAt(0, 49));
}

// A row a window covered up to either edge of the screen keeps one span:
// the next frame's clear still frees it whole, as it frees every row when
// the back buffer changes width.
TEST_F(WindowTest, TheNextFrameFreesRowsCoveredToEitherEdgeAndRowsOfAnotherWidth)
{
    SetBackBuffer(kWidth, kHeight, 0);
    CInterface root;
    Plain left(0, 100, 64, 32, 1), right(kWidth - 64, 200, 64, 32, 2);
    DrawAll({&left, &right});
    ASSERT_TRUE(root.IsWindowAt(0, 100));
    ASSERT_TRUE(root.IsWindowAt(kWidth - 2, 200));
    CWindow::ClearSBuffer();
    for (const CPoint& p : {CPoint(0, 100), CPoint(63, 131), CPoint(kWidth - 64, 200), CPoint(kWidth - 2, 231)})
        EXPECT_FALSE(root.IsWindowAt(p.x, p.y)) << p.x << "," << p.y;
    SetBackBuffer(kWidth + 64, kHeight, 0);
    CWindow::ClearSBuffer();
    EXPECT_FALSE(root.IsWindowAt(kWidth + 62, 300));
    Plain far(kWidth, 300, 64, 32, 3);
    DrawAll({&far});
    EXPECT_TRUE(root.IsWindowAt(kWidth + 62, 300));
    EXPECT_EQ(Pixel(kWidth + 10, 310), 3);
}

// Each frame frees only the rows windows took since the last clear: rows
// taken by two windows far apart in one frame, then by one in the next, are
// all free again after each clear, and a window behind another that reaches
// a screen edge is cut at either end of the one span its rows keep.
TEST_F(WindowTest, EachClearFreesEveryRowTakenSinceTheLast)
{
    SetBackBuffer(kWidth, kHeight, 0);
    CInterface root;
    Plain high(300, 40, 64, 32, 1), low(300, 500, 64, 32, 2), middle(300, 260, 64, 32, 3);
    DrawAll({&high, &low});
    // (A window's own left edge pixel counts as free: a free span's end
    // is taken as inside it.)
    const std::vector<CPoint> taken = {CPoint(301, 40), CPoint(363, 71), CPoint(301, 500), CPoint(363, 531)};
    for (const CPoint& p : taken)
        ASSERT_TRUE(root.IsWindowAt(p.x, p.y)) << p.x << "," << p.y;
    DrawAll({&middle});
    for (const CPoint& p : taken)
        EXPECT_FALSE(root.IsWindowAt(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_TRUE(root.IsWindowAt(301, 260));
    CWindow::ClearSBuffer();
    EXPECT_FALSE(root.IsWindowAt(301, 260));

    struct Case {
        int frontX, frontWidth, backX, backWidth;
        // Pixels probed along row 110: the colour each ends as.
        std::vector<std::pair<int, uint16_t>> probes;
    } cases[] = {
        // The front window at the left edge; the back one reaches past it,
        // ends where it ends, or lies wholly behind it.
        {0, 64, 0, 128, {{0, 5}, {63, 5}, {64, 6}, {127, 6}, {128, 0}}},
        {0, 64, 0, 64, {{0, 5}, {63, 5}, {64, 0}}},
        {0, 64, 16, 32, {{15, 5}, {16, 5}, {47, 5}, {48, 5}, {64, 0}}},
        // At the right edge; the back one starts before it or right at its
        // edge, or beside it and clear of it.
        {kWidth - 64, 64, kWidth - 128, 128, {{kWidth - 129, 0}, {kWidth - 128, 6}, {kWidth - 65, 6}, {kWidth - 64, 5}}},
        {kWidth - 64, 64, kWidth - 128, 64, {{kWidth - 128, 6}, {kWidth - 65, 6}, {kWidth - 64, 5}}},
        {400, 64, 336, 64, {{335, 0}, {336, 6}, {399, 6}, {400, 5}, {464, 0}}},
        // The back window spans the front one and both its sides.
        {400, 64, 336, 192, {{335, 0}, {336, 6}, {400, 5}, {463, 5}, {464, 6}, {527, 6}, {528, 0}}},
    };
    for (const Case& c : cases) {
        SetBackBuffer(kWidth, kHeight, 0);
        Plain front(c.frontX, 100, c.frontWidth, 32, 5), back(c.backX, 100, c.backWidth, 32, 6);
        DrawAll({&front, &back});
        for (const auto& [x, colour] : c.probes)
            EXPECT_EQ(Pixel(x, 110), colour) << c.frontX << " " << c.backX << "+" << c.backWidth << " at " << x;
        const int leftmost = std::min(c.frontX, c.backX);
        const int rightmost = std::max(c.frontX + c.frontWidth, c.backX + c.backWidth) - 1;
        EXPECT_TRUE(root.IsWindowAt(leftmost + 1, 110));
        EXPECT_TRUE(root.IsWindowAt(std::min(rightmost, kWidth - 2), 110));
        if (leftmost > 0)
            EXPECT_FALSE(root.IsWindowAt(leftmost - 1, 110));
        if (rightmost < kWidth - 2)
            EXPECT_FALSE(root.IsWindowAt(rightmost + 1, 110));
    }
}

// A clear must leave each row it frees with its one free span alone: a
// span left over from a row cut in the frame before would let a window be
// copied twice (a framed window's key-coloured corner then darkens the back
// buffer twice) or keep a window from drawing where a window stood last
// frame.
TEST_F(WindowTest, AClearedRowKeepsNoSpanOfTheFrameBefore)
{
    SetBackBuffer(kWidth, kHeight, 0xFFFF);
    CInterface root;
    Plain cut(300, 100, 64, 32, 1);
    DrawAll({&cut});
    ASSERT_TRUE(root.IsWindowAt(320, 110));
    SetBackBuffer(kWidth, kHeight, 0xFFFF);
    CPoint at(400, 100);
    CWindow framed(&at, CPoint(64, 48), 16);
    Plain where(300, 130, 64, 32, 2);
    DrawAll({&framed, &where});
    const uint16_t quarter = CVideo::TrueToHigh(63, 63, 63);
    EXPECT_EQ(Pixel(400, 100), quarter);
    EXPECT_EQ(Pixel(463, 147), quarter);
    EXPECT_EQ(Pixel(300, 131), 2);
    EXPECT_EQ(Pixel(363, 140), 2);
    EXPECT_EQ(Pixel(320, 110), 0xFFFF);
    EXPECT_FALSE(root.IsWindowAt(320, 110));
}

// More windows side by side on one row than the buffer had room for: every
// window still draws where it lies, a window behind them fills the gaps
// alone, rows cut before the room grew keep their cuts, and the next clear
// frees all of them.
TEST_F(WindowTest, ManyWindowsSideBySideOnOneRow)
{
    SetBackBuffer(kWidth, kHeight, 0);
    CInterface root;
    Plain earlier(100, 300, 64, 32, 40);
    std::vector<std::unique_ptr<Plain>> row;
    for (int i = 0; i < 15; ++i)
        row.push_back(std::make_unique<Plain>(2 + 52 * i, 200, 48, 32, static_cast<uint16_t>(10 + i)));
    Plain behind(0, 190, kWidth, 160, 99);
    std::vector<CWindow*> all = {&earlier};
    for (auto& w : row)
        all.push_back(w.get());
    all.push_back(&behind);
    DrawAll(all);
    for (int i = 0; i < 15; ++i) {
        const int left = 2 + 52 * i;
        EXPECT_EQ(Pixel(left, 210), 10 + i) << i;
        EXPECT_EQ(Pixel(left + 47, 210), 10 + i) << i;
        EXPECT_EQ(Pixel(left - 1, 210), 99) << i;
        EXPECT_EQ(Pixel(left - 2, 210), 99) << i;
        EXPECT_TRUE(root.IsWindowAt(left + 20, 210)) << i;
    }
    EXPECT_EQ(Pixel(0, 210), 99);
    EXPECT_EQ(Pixel(100, 300), 40);
    EXPECT_EQ(Pixel(163, 331), 40);
    EXPECT_EQ(Pixel(99, 300), 99);
    EXPECT_EQ(Pixel(164, 331), 99);
    EXPECT_EQ(Pixel(400, 195), 99);
    EXPECT_EQ(Pixel(400, 189), 0);
    CWindow::ClearSBuffer();
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(root.IsWindowAt(2 + 52 * i + 20, 210)) << i;
    EXPECT_FALSE(root.IsWindowAt(120, 310));
    SetBackBuffer(kWidth, kHeight, 0);
    DrawAll({&behind});
    EXPECT_EQ(Pixel(30, 210), 99);
    EXPECT_EQ(Pixel(120, 310), 99);
}

// Windows one above the other with rows between them, more of them than the
// clear keeps ranges of rows for: the next clear frees the rows of each.
TEST_F(WindowTest, TheClearFreesTheRowsOfManyWindowsApart)
{
    SetBackBuffer(kWidth, kHeight, 0);
    CInterface root;
    std::vector<std::unique_ptr<Plain>> column;
    std::vector<CWindow*> all;
    for (int i = 0; i < 11; ++i) {
        column.push_back(std::make_unique<Plain>(300, 4 + 52 * i, 64, 32, static_cast<uint16_t>(10 + i)));
        all.push_back(column.back().get());
    }
    DrawAll(all);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(root.IsWindowAt(320, 4 + 52 * i + 16)) << i;
    Plain behind(200, 0, 256, kHeight - 8, 99);
    DrawAll({&behind});
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Pixel(320, 4 + 52 * i), 99) << i;
        EXPECT_EQ(Pixel(363, 4 + 52 * i + 31), 99) << i;
    }
}

TEST_F(WindowTest, WindowsOffTheScreenDrawNothing)
{
    SetBackBuffer(kWidth, kHeight, 0);
    Plain below(300, kHeight - 1, 64, 64, 1), above(300, -64, 64, 64, 2), partly(300, -50, 64, 64, 3);
    DrawAll({&below, &above, &partly});
    EXPECT_EQ(Pixel(300, kHeight - 1), 0);
    EXPECT_EQ(Pixel(300, 0), 3);
    EXPECT_EQ(Pixel(300, 13), 3);
    EXPECT_EQ(Pixel(300, 14), 0);
    // The bottom row is never drawn by a window.
    Plain bottom(300, kHeight - 32, 64, 32, 4);
    DrawAll({&bottom});
    EXPECT_EQ(Pixel(300, kHeight - 2), 4);
    EXPECT_EQ(Pixel(300, kHeight - 1), 0);
}

TEST_F(WindowTest, TallerBackBuffersGetARowPerLine)
{
    SetBackBuffer(640, 1200, 0);
    Plain w(300, 1100, 64, 64, 7);
    DrawAll({&w});
    EXPECT_EQ(CWindow::_SBuffer.Rows(), 1200);
    EXPECT_EQ(Pixel(300, 1150), 7);
}

TEST_F(WindowTest, IsWithinIncludesBothEdges)
{
    Plain w(300, 200, 64, 64, 1);
    EXPECT_TRUE(w.isWithin(300, 200));
    EXPECT_TRUE(w.isWithin(364, 264));
    EXPECT_FALSE(w.isWithin(365, 264));
    EXPECT_FALSE(w.isWithin(299, 200));
}

TEST_F(WindowTest, PressBringsToFrontAndDragsWithinTheScreen)
{
    Plain w(300, 200, 64, 64, 1);
    EXPECT_EQ(Mouse(w, 13, 310, 210), 3);
    EXPECT_EQ(Mouse(w, 13, 10, 10), 0);
    CInput::_isLeftButton = 1;
    EXPECT_EQ(Mouse(w, 17, 310, 210), 2);
    EXPECT_EQ(w.dragging, 1);
    EXPECT_EQ(Mouse(w, 18, 5, 5), 3);
    EXPECT_EQ(w.x, 0);  // 5 - 10 stops at the left edge
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(Mouse(w, 18, 1000, 1000), 3);
    EXPECT_EQ(w.x, kWidth - 64 - 1);
    EXPECT_EQ(w.y, kHeight - 64 - 1);
    // The close-all event closes it even while it is being dragged.
    CGXGenericEvent closeAll(_CGXEVT_CLOSEALLWINDOWS_, ALLID);
    EXPECT_EQ(w.Update(&closeAll), 1);
    CInput::_isLeftButton = 0;
    EXPECT_EQ(Mouse(w, 14, w.x + 5, w.y + 5), 3);
    EXPECT_EQ(w.dragging, 0);
    // A window held by another object answers close-all with 0.
    w.held = 1;
    EXPECT_EQ(w.Update(&closeAll), 0);
}

TEST_F(WindowTest, ChildrenTakeEventsFirst)
{
    class Taker : public CDrawable {
    public:
        int Update(CGXEvent*) override { return 3; }
    };
    Plain w(300, 200, 64, 64, 1);
    w.children->Append(new Taker);
    CInput::_isLeftButton = 1;
    EXPECT_EQ(Mouse(w, 17, 310, 210), 3);
    EXPECT_EQ(w.dragging, 0);
    EXPECT_EQ(w.x, 300);
}

TEST_F(WindowTest, WindowListClosesAndRaises)
{
    CInterface root;
    auto* a = new Plain(300, 200, 64, 64, 1);
    auto* b = new Plain(320, 220, 64, 64, 2);
    auto* held = new Plain(500, 300, 64, 64, 3);
    held->held = 1;
    root.AddWindow(a);
    root.AddWindow(b);
    root.AddWindow(held);
    EXPECT_TRUE(root.FindWindowA(a));
    // A press on a (under b's corner? no: at a's own free part) raises it.
    CInput::_isLeftButton = 1;
    CInput::_ClippedPos = CPoint(305, 205);
    CGXInputEvent* press = Event(17, 0, 305, 205);
    EXPECT_EQ(root.windows.Update(press), 3);
    delete press;
    EXPECT_EQ(*root.windows.Last(), a);
    CGXGenericEvent closeAll(_CGXEVT_CLOSEALLWINDOWS_, ALLID);
    while (root.windows.Update(&closeAll) == 3) {
    }
    EXPECT_EQ(root.windows.GetSize(), 1);
    EXPECT_TRUE(root.FindWindowA(held));
    root.RemoveWindow(held);
    delete held;
}

}  // namespace
}  // namespace uitest
