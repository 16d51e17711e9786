#include "GameWrapper/AboutBox.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Elements/Logging.h"
#include "Elements/Paths.h"

HX_FILE_LOGGER(s_log);

namespace Hollin {

namespace {
const char* kBuiltInCredits =
    "Vastmark Tolvane 2\n\n"
    "A grand-strategy game of the early modern era.\n\n"
    "Programming, design and data: the Vastmark Tolvane 2 team.\n";
}

void ScrollyAboutBox::awakeFromNib() { loadFrom(std::string(resourcesPath()) + "credits.txt"); }

void ScrollyAboutBox::loadFrom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    // Credits are a few pages; a file far larger would take its size many
    // times over once laid out: only its start is shown.
    std::string text(kMostCreditsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMostCreditsBytes) {
      text.resize(kMostCreditsBytes);
      s_log.error("%s holds more than %zu bytes: only its first %zu are shown", path.c_str(), kMostCreditsBytes,
                  kMostCreditsBytes);
    }
    mText = text;
  } else {
    mText = kBuiltInCredits;
  }
  mTimerRunning = false;
}

void ScrollyAboutBox::go(double nowSeconds) {
  if (mText.empty()) awakeFromNib();
  mRestart = true;
  mToTop = true;
  mScrollPos = 0;
  mShown = true;
  mTimerRunning = true;
  mFirstFire = nowSeconds + 7.0;
}

float ScrollyAboutBox::scroll(double nowSeconds, float viewPosition, float maxPosition) {
  if (mShown && mToTop) {
    // Every showing starts at the top of the text.
    mToTop = false;
    viewPosition = 0;
    if (nowSeconds < mFirstFire) return 0;
  }
  if (!mShown || !mTimerRunning || nowSeconds < mFirstFire) return viewPosition;
  if (mRestart) {
    mStartTime = nowSeconds;
    mRestart = false;
  }
  if (std::fabs(viewPosition - mScrollPos) >= 1.0f) {
    // The reader scrolled by hand: leave the text where it is.
    mTimerRunning = false;
    return viewPosition;
  }
  float position = static_cast<float>((nowSeconds - mStartTime) * 10.0);
  if (position > maxPosition) position = maxPosition;
  if (position < 0) position = 0;
  mScrollPos = position;
  return position;
}

void ScrollyAboutBox::done() {
  mTimerRunning = false;
  mShown = false;
}

void OverlayPanel::performClick() {
  fputc('\a', stderr);
  fflush(stderr);
}

}  // namespace Hollin
