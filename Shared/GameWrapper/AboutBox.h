// The credits sheet whose text scrolls by itself (7 s after it is shown, 10
// points a second, stopping for good when the reader scrolls by hand), and
// the overlay panel of the wait state.
#pragma once

#include <cstddef>
#include <string>

namespace Hollin {

class ScrollyAboutBox {
 public:
  // The most of "credits.txt" that is shown (the rest is cut, logged).
  static constexpr size_t kMostCreditsBytes = 1 << 20;
  // Loads the credits text: "credits.txt" in the resources folder, or the
  // built-in text when that is missing.
  void awakeFromNib();
  // The same from the file at `path`.
  void loadFrom(const std::string& path);
  // Shows the sheet at time `nowSeconds` and starts a run from the top.
  void go(double nowSeconds);
  // One timer step at `nowSeconds`. `viewPosition` is where the text view
  // is now (points from the top); answers where it should be. `maxPosition`
  // is the end of the text. The first step after go() answers the top. The
  // view scrolls by whole points, so only a difference of a point or more
  // from where the last step put it counts as the reader's own scrolling.
  float scroll(double nowSeconds, float viewPosition, float maxPosition);
  void done();

  bool shown() const { return mShown; }
  bool timerRunning() const { return mTimerRunning; }
  const std::string& text() const { return mText; }

 private:
  std::string mText;
  bool mShown = false;
  bool mTimerRunning = false;
  bool mRestart = false;
  bool mToTop = false;
  double mFirstFire = 0;
  double mStartTime = 0;
  float mScrollPos = 0;
};

class OverlayPanel {
 public:
  // Sounds the system beep and does nothing else.
  void performClick();
};

}  // namespace Hollin
