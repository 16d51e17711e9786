// The credits sheet's self-scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GameWrapper/AboutBox.h"

namespace {

TEST(AboutBox, WaitsSevenSecondsThenScrollsTenPointsASecond) {
  Hollin::ScrollyAboutBox box;
  box.awakeFromNib();
  EXPECT_FALSE(box.text().empty());
  box.go(100.0);
  EXPECT_EQ(box.scroll(101.0, 0, 500), 0);
  EXPECT_EQ(box.scroll(106.9, 0, 500), 0);  // nothing moves in the first 7 seconds
  EXPECT_EQ(box.scroll(107.0, 0, 500), 0);  // the run starts
  EXPECT_FLOAT_EQ(box.scroll(110.0, 0, 500), 30.0f);
  EXPECT_FLOAT_EQ(box.scroll(200.0, 30, 500), 500.0f);  // stops at the end of the text
  EXPECT_TRUE(box.timerRunning());
}

TEST(AboutBox, ScrollingByHandStopsTheRunAndShowingAgainRestarts) {
  Hollin::ScrollyAboutBox box;
  box.go(0);
  box.scroll(7.0, 0, 500);
  EXPECT_FLOAT_EQ(box.scroll(8.0, 0, 500), 10.0f);
  EXPECT_FLOAT_EQ(box.scroll(9.0, 55.0f, 500), 55.0f);  // the reader dragged the text
  EXPECT_FALSE(box.timerRunning());
  EXPECT_FLOAT_EQ(box.scroll(20.0, 55.0f, 500), 55.0f);
  box.done();
  EXPECT_FALSE(box.shown());
  box.go(50.0);
  EXPECT_TRUE(box.timerRunning());
  EXPECT_EQ(box.scroll(50.1, 55.0f, 500), 0);  // back to the top
  EXPECT_EQ(box.scroll(56.0, 0, 500), 0);
  box.scroll(57.0, 0, 500);
  EXPECT_FLOAT_EQ(box.scroll(60.0, 0, 500), 30.0f);
}

// The drawn view scrolls by whole points: the fraction it drops between
// frames is not the reader's doing.
TEST(AboutBox, WholePointScrollingOfTheViewKeepsTheRunGoing) {
  Hollin::ScrollyAboutBox box;
  box.go(0);
  box.scroll(7.0, 0, 500);
  EXPECT_FLOAT_EQ(box.scroll(7.05, 0, 500), 0.5f);
  EXPECT_FLOAT_EQ(box.scroll(7.26, 0, 500), 2.6f);
  EXPECT_FLOAT_EQ(box.scroll(8.0, 2, 500), 10.0f);
  EXPECT_TRUE(box.timerRunning());
}

// 34 MB of credits once took 375 MB: only the first MiB is kept.
TEST(AboutBox, ACreditsFileBeyondAMebibyteIsCut) {
  const std::string path = "about_box_credits_" + std::to_string(::getpid()) + ".txt";
  for (size_t size : {size_t{100}, Hollin::ScrollyAboutBox::kMostCreditsBytes,
                      Hollin::ScrollyAboutBox::kMostCreditsBytes * 3 + 7}) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'c');
    Hollin::ScrollyAboutBox box;
    box.loadFrom(path);
    EXPECT_EQ(box.text().size(), std::min(size, Hollin::ScrollyAboutBox::kMostCreditsBytes)) << size;
  }
  std::remove(path.c_str());
  Hollin::ScrollyAboutBox none;
  none.loadFrom(path);
  EXPECT_FALSE(none.text().empty()) << "the built-in credits";
}

}  // namespace
