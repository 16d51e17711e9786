// Drawables, sprites with the shared picture cache, animation, hit tests and
// sprite lists.
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/SpriteList.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Identity.h"

using namespace gfxtest;

// Checks how sprites load, share and release their pictures, advance on tick events, draw and
// answer hit tests, and how a sprite list passes Update and Draw on to its members. The fixture
// builds a back buffer, a palette and one small bitmap, which the sprite tests load by name.
// Pictures are found through the static cache CSprite::_ImageDB, so several tests delete their
// sprites and then expect its count to be zero. Tick puts a tick count into an event and hands it
// to Update, for one sprite or a whole list. The list order is read from a log that Probe members
// write.
class SpriteTest : public GraphicsTest {
 protected:
  void SetUp() override
  {
    GraphicsTest::SetUp();
    CVideo::pBackBuffer = new CImage(64, 64, 16, IMAGE_SYSTEM);
    Bytes act(768, 0);
    // The palette has three bytes for each of 256 colours, so byte 6 is the red part of colour 2.
    // Pixels of value 2 therefore draw as pure red, 0xF800 in the 5-6-5 format.
    act[3 * 2] = 255;
    WriteData("GFX/palette/palette.act", act);
    CVideo::pPalette = CPalette::FindPalette("palette.act");
    // Four frames 4 wide; frame 0 has a transparent pixel at (0, 0).
    std::vector<uint8_t> px(16 * 2, 2);
    px[0] = 0;
    WriteData("s.bmp", MakeBmp8(16, 2, px));
  }
  static void Tick(CDrawable& d, int ticks, int* answer = nullptr)
  {
    CGXAnimTickEvent ev(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    static_cast<CGXAnimTickEventData*>(ev.GetEventData())->ticks = ticks;
    int a = d.Update(&ev);
    if (answer) *answer = a;
  }
};

TEST_F(SpriteTest, SpritesOfOneFileShareOnePicture)
{
  auto* a = new CSprite("s.bmp");
  auto* b = new CSprite("S.BMP");  // another spelling: usually another bucket
  auto* c = new CSprite("s.bmp");
  EXPECT_EQ(a->GetImage(), c->GetImage());
  // The count is the number of sprites showing the picture, here a and c. The cache adds no holder
  // of its own.
  EXPECT_EQ(a->GetImage()->refCount, 2);
  delete a;
  EXPECT_EQ(c->GetImage()->refCount, 1);
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 2);
  delete c;
  // An entry leaves the cache with its last holder. Deleting a changed nothing here because c
  // still showed the picture.
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 1);
  delete b;
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 0);
}

// A sprite that outlives the emptied cache keeps its picture, and a sprite
// made afterwards of the same file loads it afresh.
TEST_F(SpriteTest, APictureStillHeldOutlivesTheEmptiedCache)
{
  auto* held = new CSprite("s.bmp");
  CImageNode* picture = held->GetImage();
  CSprite::FreeImageDB();
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 0);
  EXPECT_EQ(held->GetImage(), picture);
  EXPECT_EQ(picture->refCount, 1);
  auto* fresh = new CSprite("s.bmp");
  EXPECT_NE(fresh->GetImage(), picture);
  // The one entry is the fresh picture. The held one has the same file name but is no longer found
  // by lookup.
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 1);
  held->SetBitmap("s.bmp");  // lets go of the old picture, takes the cached one
  EXPECT_EQ(held->GetImage(), fresh->GetImage());
  EXPECT_EQ(fresh->GetImage()->refCount, 2);
  delete held;
  delete fresh;
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 0);
}

// A sprite set again to the picture it shows keeps it (a unit's sprite is
// set at every turn); another spelling takes the picture a new sprite of
// that spelling would.
TEST_F(SpriteTest, SettingTheShownPictureAgainKeepsIt)
{
  auto* a = new CSprite("s.bmp");
  CImageNode* picture = a->GetImage();
  a->SetBitmap("s.bmp");
  EXPECT_EQ(a->GetImage(), picture);
  EXPECT_EQ(picture->refCount, 1);
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 1);
  auto* other = new CSprite("S.BMP");
  a->SetBitmap("S.BMP");
  EXPECT_EQ(a->GetImage(), other->GetImage());
  // a has left its first picture for the one that other loaded, which now has two holders.
  EXPECT_EQ(other->GetImage()->refCount, 2);
  delete a;
  delete other;
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 0);
}

// A sprite that takes the picture another shows ends as the lookup of that
// picture's name would leave it: a cached picture is shared, a private one
// (made by Individualize, or left to its holders by the emptied cache) goes
// by its name.
TEST_F(SpriteTest, TakingThePictureAnotherShowsGivesWhatTheLookupOfItsNameGives)
{
  auto* a = new CSprite("s.bmp");
  auto* b = new CSprite("S.BMP");
  auto* taker = new CSprite("S.BMP");
  taker->ShareBitmap(a->GetImage());
  EXPECT_EQ(taker->GetImage(), a->GetImage());
  EXPECT_EQ(a->GetImage()->refCount, 2);
  // taker started on b's picture, so moving to a's must also give back the hold on b's: 2 falls to
  // 1.
  EXPECT_EQ(b->GetImage()->refCount, 1);
  taker->ShareBitmap(a->GetImage());  // the one it shows: kept
  EXPECT_EQ(a->GetImage()->refCount, 2);
  auto* own = new CSprite("S.BMP");
  // own first joins b's picture, then gets a copy under the same name, which lookups do not find.
  ASSERT_EQ(own->Individualize(), 1);
  taker->ShareBitmap(own->GetImage());
  // The private copy is named S.BMP, and the cached picture of that name is b's. taker therefore
  // joins b and leaves a, whose count falls back to 1.
  EXPECT_EQ(taker->GetImage(), b->GetImage());
  EXPECT_EQ(b->GetImage()->refCount, 2);
  EXPECT_EQ(a->GetImage()->refCount, 1);
  CSprite::FreeImageDB();
  // a's picture is still alive but no longer cached, so taker looks up s.bmp, misses and loads a
  // new picture. That picture is the single entry counted below.
  taker->ShareBitmap(a->GetImage());
  EXPECT_NE(taker->GetImage(), a->GetImage());
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 1);
  EXPECT_EQ(a->GetImage()->refCount, 1);
  EXPECT_EQ(b->GetImage()->refCount, 1);
  delete a;
  delete b;
  delete own;
  delete taker;
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 0);
}

TEST_F(SpriteTest, IndividualizeMakesAPrivateCopy)
{
  CSprite a("s.bmp"), b("s.bmp");
  ASSERT_EQ(a.Individualize(), 1);
  EXPECT_NE(a.GetImage(), b.GetImage());
  EXPECT_EQ(a.GetImage()->refCount, 1);
  EXPECT_EQ(b.GetImage()->refCount, 1);
  // The private copy is not entered in the cache; the one entry is the picture b still shows.
  EXPECT_EQ(CSprite::_ImageDB.GetCount(), 1);
  CSprite sized(8, 8, 16);
  EXPECT_EQ(sized.Individualize(), 0) << "a picture without a file name";
}

TEST_F(SpriteTest, AnimationOnTheTick)
{
  CSprite s("s.bmp");
  s.SetTotalFrames(4);
  s.period = 25;
  // Two ticks of 10 make 20, short of the period of 25. The third makes 30, which advances one
  // frame and carries the remaining 5 over in tickCounter.
  for (int i = 0; i < 2; ++i) Tick(s, 10);
  EXPECT_EQ(s.currentFrame, 0);
  Tick(s, 10);
  EXPECT_EQ(s.currentFrame, 1);
  EXPECT_EQ(s.tickCounter, 5);
  EXPECT_EQ(s.frameRect, CRect(4, 0, 8, 2));

  CSprite w("s.bmp");
  w.SetTotalFrames(4);
  w.period = 25;
  // 100 ticks are four periods, so the frames run 1, 2, 3 and back to 0. Passing the last frame
  // sets finished, and the period stays so that the animation goes on.
  Tick(w, 100);
  EXPECT_EQ(w.currentFrame, 0);
  EXPECT_EQ(w.finished, 1);
  EXPECT_EQ(w.period, 25);

  CSprite st("s.bmp");
  st.SetTotalFrames(4);
  st.period = 25;
  st.stopAtEnd = 1;
  Tick(st, 100);
  EXPECT_EQ(st.currentFrame, 0);
  // With stopAtEnd the wrap to frame 0 also clears the period, and a sprite with no period does
  // not count as animating.
  EXPECT_EQ(st.period, 0);
  EXPECT_FALSE(st.IsAnimating());
}

// Sprites read events through the event layer's tick reader: only a whole
// animation-tick record advances them.
TEST_F(SpriteTest, OnlyAnAnimationTickRecordAdvancesASprite)
{
  CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
  static_cast<CGXAnimTickEventData*>(tick.GetEventData())->ticks = 25;
  // This event carries a valid count of 25, so a sprite that looked at the record without checking
  // the type would advance.
  CGXAnimTickEvent otherType(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
  static_cast<CGXAnimTickEventData*>(otherType.GetEventData())->ticks = 25;
  CGXGenericEvent shortRecord(_CGXEVT_TICK_ANIMATIONS_, ALLID);
  CGXAnimTickEvent wholeLoop(_CGXEVT_TICK_ANIMATIONS_, ALLID);
  static_cast<CGXAnimTickEventData*>(wholeLoop.GetEventData())->ticks = 100;
  struct Case {
    const char* why;
    CGXEvent* event;
    int deleteWhenFinished;
    int frame, answer;
  } cases[] = {
      {"an animation tick advances one period", &tick, 0, 1, 0},
      {"another event type with a tick record", &otherType, 0, 0, 0},
      {"a tick type whose record holds no count", &shortRecord, 0, 0, 0},
      {"no event", nullptr, 0, 0, 0},
      {"finishing keeps a sprite that is not to be deleted", &wholeLoop, 0, 0, 0},
      {"finishing asks to be deleted", &wholeLoop, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new sprite for each case keeps frame and tick counter from carrying over, since several
    // cases reuse the same event.
    CSprite s("s.bmp");
    s.SetTotalFrames(4);
    s.period = 25;
    s.deleteWhenFinished = c.deleteWhenFinished;
    EXPECT_EQ(s.Update(c.event), c.answer);
    EXPECT_EQ(s.currentFrame, c.frame);
  }
}

TEST_F(SpriteTest, FrameCountBelowOneIsRefused)
{
  CSprite s("s.bmp");
  s.SetTotalFrames(4);
  s.SetTotalFrames(0);
  EXPECT_EQ(s.totalFrames, 4);
  // The refused call leaves the earlier split in place: 16 pixels over 4 frames is 4 each.
  EXPECT_EQ(s.frameWidth, 4);
}

TEST_F(SpriteTest, OpacityChoosesTheBlend)
{
  CSprite s("s.bmp");
  s.SetTotalFrames(4);
  ASSERT_EQ(s.RLEEncond(), 1);
  s.Draw(kDrawPassMap);
  EXPECT_EQ(s.GetImage()->type, IMAGE_SYSTEM);
  s.opacity = 16;
  s.Draw(kDrawPassMap);
  // Draw writes the blend into the picture itself, taking type and opacity from the sprite.
  EXPECT_EQ(s.GetImage()->type, IMAGE_OPACITY);
  EXPECT_EQ(s.GetImage()->opacity, 16);
  // An alpha picture keeps its type even though the sprite's opacity is still 16.
  s.GetImage()->type = IMAGE_ALPHA;
  s.Draw(kDrawPassMap);
  EXPECT_EQ(s.GetImage()->type, IMAGE_ALPHA);
}

TEST_F(SpriteTest, DrawPlacesTheHotSpot)
{
  CSprite s("s.bmp");
  s.SetTotalFrames(4);
  s.MoveTo(10, 10);
  // The origin is subtracted from the position: 10 - 2 puts the frame's left edge at x = 8, so x =
  // 9 is its second, red pixel.
  s.SetOrgin(2, 0);
  s.Draw(kDrawPassMap);
  EXPECT_EQ(Pixel(CVideo::pBackBuffer, 8, 10), 0) << "transparent pixel of frame 0";
  EXPECT_EQ(Pixel(CVideo::pBackBuffer, 9, 10), 0xF800);
  s.hidden = 1;
  // Clearing the buffer removes the red of the first draw, which would otherwise hide whether the
  // hidden sprite drew.
  CVideo::pBackBuffer->Fill16Bit(0);
  s.Draw(kDrawPassMap);
  EXPECT_EQ(Pixel(CVideo::pBackBuffer, 9, 10), 0);
}

TEST_F(SpriteTest, WithinTestsPixels)
{
  CSprite s("s.bmp");
  s.SetTotalFrames(4);
  s.MoveTo(10, 10);
  EXPECT_FALSE(s.Within(10, 10)) << "transparent pixel";
  EXPECT_TRUE(s.Within(11, 10));
  // The right edge is exclusive: a frame 4 wide at x = 10 covers 10 to 13.
  EXPECT_FALSE(s.Within(14, 10)) << "one right of the frame";
  s.rectangleHit = 1;
  EXPECT_TRUE(s.Within(10, 10));
  // Rectangle mode must be off again, or the last check would pass without testing the encoded
  // picture.
  s.rectangleHit = 0;
  s.RLEEncond();
  EXPECT_TRUE(s.Within(10, 10)) << "encoded: opaque everywhere";
}

namespace {
// A list member that records its calls and returns a chosen answer from Update. It ignores the
// event, so tests may pass null. The destructor writes through aliveCount, so that counter must
// outlive the list owning the probe.
struct Probe : CDrawable {
  Probe(std::string n, std::vector<std::string>* l, int a = 0, int* alive = nullptr)
      : name(std::move(n)), log(l), answer(a), aliveCount(alive)
  {
    if (aliveCount) ++*aliveCount;
  }
  ~Probe() override
  {
    if (aliveCount) --*aliveCount;
  }
  int Update(CGXEvent*) override
  {
    log->push_back("u:" + name);
    return answer;
  }
  int Draw(CGXDrawType) override
  {
    log->push_back("d:" + name);
    return 0;
  }
  std::string name;
  std::vector<std::string>* log;
  int answer;
  int* aliveCount;
};
using Log = std::vector<std::string>;
}  // namespace

TEST_F(SpriteTest, SpriteListOrder)
{
  Log log;
  int alive = 0;
  {
    CSpriteList list;
    EXPECT_EQ(list.Update(nullptr), 0);
    auto* first = new Probe("1", &log, 0, &alive);
    auto* second = new Probe("2", &log, 2, &alive);
    list.Append(first);
    list.Append(second);
    list.Append(new Probe("3", &log, 0, &alive));
    list.Draw(kDrawPassMap);
    list.DrawFrontToBack(kDrawPassMap);
    EXPECT_EQ(log, (Log{"d:1", "d:2", "d:3", "d:3", "d:2", "d:1"}));
    log.clear();
    // Update walks from the last member to the first and stops at a nonzero answer, which the list
    // reports as 3.
    EXPECT_EQ(list.Update(nullptr), 3);
    EXPECT_EQ(log, (Log{"u:3", "u:2"})) << "the second answers 2; the first is not asked";
    log.clear();
    list.Draw(kDrawPassMap);
    // The answer 2 moved the second member to the end of the list, so it is now drawn last, on
    // top.
    EXPECT_EQ(log, (Log{"d:1", "d:3", "d:2"}));
  }
  EXPECT_EQ(alive, 0) << "deleting the list deletes its members";
}

TEST_F(SpriteTest, SpriteListDeletesAMemberThatAnswersOne)
{
  Log log;
  int alive = 0;
  CSpriteList list;
  list.Append(new Probe("1", &log, 0, &alive));
  list.Append(new Probe("2", &log, 0, &alive));
  list.Append(new Probe("3", &log, 1, &alive));
  EXPECT_EQ(list.Update(nullptr), 3);
  // An answer of 1 ends the walk too, so members 2 and 1 are not asked in this round.
  EXPECT_EQ(log, (Log{"u:3"}));
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(SpriteTest, DeleteWhenFinishedRemovesTheSpriteFromItsList)
{
  CSpriteList list;
  auto* s = new CSprite("s.bmp");
  s->SetTotalFrames(4);
  s->period = 25;
  s->deleteWhenFinished = 1;
  list.Append(s);
  int answer = -1;
  Tick(list, 50, &answer);
  EXPECT_EQ(answer, 0);
  // The first 50 ticks reach frame 2. These 50 pass the last frame, the sprite answers 1 and the
  // list deletes it, so s must not be used afterwards.
  Tick(list, 50, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_TRUE(list.IsEmpty());
}
