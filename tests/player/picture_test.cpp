// The screenshots' tolerance: the quick answer a wait asks at every poll
// agrees with the whole comparison that a failure reports.
#include "Picture.h"

#include <gtest/gtest.h>

namespace player {
namespace {

Picture Grey(int width, int height)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<size_t>(width) * height * 3, 128);
    return p;
}

struct ToleranceCase {
    const char* name;
    int changedPixels;  // the first pixels of the 40 x 20 picture
    int by;             // added to their green channel
    bool otherSize;
    bool within;
};

TEST(PictureTolerance, TheQuickAnswerAgreesWithTheWholeComparison)
{
    // 800 pixels: 0.5 % is 4.
    const ToleranceCase cases[] = {
        {"the same picture", 0, 0, false, true},
        {"four pixels off by one", 4, 1, false, true},
        {"five pixels off by one", 5, 1, false, false},
        {"one pixel off by 16", 1, 16, false, true},
        {"one pixel off by 17", 1, 17, false, false},
        {"one pixel off by 17 downwards", 1, -17, false, false},
        {"another size", 0, 0, true, false},
    };
    for (const ToleranceCase& c : cases) {
        const Picture want = Grey(40, 20);
        Picture got = c.otherSize ? Grey(20, 40) : Grey(40, 20);
        for (int i = 0; i < c.changedPixels; ++i)
            got.rgb[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(128 + c.by);
        const Comparison whole = Compare(got, want);
        EXPECT_EQ(WithinTolerance(got, want), c.within) << c.name;
        EXPECT_EQ(whole.failure.empty(), c.within) << c.name << ": " << whole.failure;
        if (!c.otherSize)
            EXPECT_EQ(whole.diff.rgb.empty(), c.within) << c.name << ": a failure shows its differences";
    }
}

}  // namespace
}  // namespace player
