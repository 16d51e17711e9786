// The OpenGL base without a context: sizes, the version text and the error
// check over a scripted error source.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "RenderStuff/BasicTexture.h"
#include "RenderStuff/GLFunctions.h"
#include "RenderStuff/NativeBitmapRender.h"
#include "RenderStuff/OurContext.h"

namespace {

// Errors are handed out from the front, one per call, and an empty script answers GL_NO_ERROR. A
// test can therefore tell from what is left how many were read.
std::deque<GLenum> gScript;
GLenum APIENTRY scriptedError() {
  if (gScript.empty()) return GL_NO_ERROR;
  GLenum e = gScript.front();
  gScript.pop_front();
  return e;
}

// The log sink is a bare function pointer and cannot carry a target, so the vector is reached
// through this global. It must be set before the sink is installed.
std::vector<std::string>* gLines;
void capture(const char* line) { gLines->emplace_back(line); }

class ErrorCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    gLines = &lines;
    Hollin::setLogSink(&capture);
    Hollin::gGL.GetError = &scriptedError;
  }
  void TearDown() override {
    Hollin::resetGLFunctions();
    // Takes the sink away while the fixture's vector still exists; a later log line would
    // otherwise go to a destroyed one.
    Hollin::setLogSink(nullptr);
    gScript.clear();
  }
  std::vector<std::string> lines;
};

}  // namespace

TEST(BasicTexture, PowerOfTwoSizes) {
  // Sizes of 0 and below give 0, exact powers stay as they are and others go up: 1025 becomes
  // 2048.
  const long cases[][2] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 4}, {800, 1024}, {1024, 1024}, {1025, 2048}};
  for (const auto& c : cases) EXPECT_EQ(Hollin::BasicTexture::CalcPowerTwoSize(c[0]), c[1]) << c[0];
}

TEST(BasicTexture, ScalesForBothKindsOfTexture) {
  Hollin::BasicTexture a;
  a.MakeAddressScales(640, 480, 1024, 512);
  // The used share of the texture: 640 / 1024 = 0.625 and 480 / 512 = 0.9375.
  EXPECT_FLOAT_EQ(a.mScaleX, 0.625f);
  EXPECT_FLOAT_EQ(a.mScaleY, 0.9375f);
  EXPECT_EQ(a.mTarget, static_cast<unsigned>(GL_TEXTURE_2D));
  std::vector<std::string> lines;
  gLines = &lines;
  Hollin::setLogSink(&capture);
  Hollin::BasicTexture b;
  b.MakeName();
  b.MakeRectTexture(800, 600);
  Hollin::setLogSink(nullptr);
  EXPECT_EQ(b.mTarget, static_cast<unsigned>(GL_TEXTURE_RECTANGLE_ARB));
  // Rectangle textures are addressed in texels and not from 0 to 1, so the scale is the last
  // texel, 800 - 1.
  EXPECT_FLOAT_EQ(b.mScaleX, 799.0f);
  EXPECT_FLOAT_EQ(b.mScaleY, 599.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("mName == 0"), std::string::npos);
  b.mName = 0;  // never uploaded: nothing to delete
  Hollin::BasicTexture c;
  EXPECT_THROW(c.Upload(Hollin::OurContext()), std::logic_error);
}

TEST(OurContext, VersionTextReadsItsLeadingNumber) {
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion("1.5 ATI-1.4.18"), 1.5f);
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion("2.0.1 NVIDIA"), 2.0f);
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion("4.5 (Compatibility Profile) Mesa 23.2.1"), 4.5f);
  // Kept to one decimal and rounded, so 2.16 becomes 2.2. Text after the number is ignored, and
  // text without one gives 0.
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion("2.16"), 2.2f);
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion("Mesa"), 0.0f);
  EXPECT_FLOAT_EQ(Hollin::parseGLVersion(nullptr), 0.0f);
}

TEST(OurContext, RegisterKeepsOneValuePerContextAndTheLastPut) {
  Hollin::ContextRegister r;
  int dummy1 = 0, dummy2 = 0;
  // The addresses of the two dummies serve only to make the contexts differ.
  Hollin::OurContext a(nullptr, &dummy1), b(nullptr, &dummy2);
  r.Put(a, 1);
  r.Put(b, 2);
  // Replaces the value for a: the map still holds two entries, and the last context and value
  // follow this call.
  r.Put(a, 3);
  int v = 0;
  ASSERT_TRUE(r.Find(a, &v));
  EXPECT_EQ(v, 3);
  EXPECT_EQ(r.mMap.size(), 2u);
  EXPECT_EQ(r.mLastContext, a);
  EXPECT_EQ(r.mLastValue, 3);
}

TEST_F(ErrorCheck, ALoneInvalidOperationIsIgnored) {
  gScript = {GL_INVALID_OPERATION};
  EXPECT_EQ(Hollin::getGLErrors_("step", "dir/file.cpp", 12), 0u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ErrorCheck, OneErrorIsLoggedWithItsLabelAndSource) {
  gScript = {GL_INVALID_VALUE};
  EXPECT_EQ(Hollin::getGLErrors_("glTexImage2D", "dir/file.cpp", 12), static_cast<unsigned>(GL_INVALID_VALUE));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("gl has err invalid value (0x00501) from glTexImage2D (file.cpp:12)"), std::string::npos)
      << lines[0];
}

TEST_F(ErrorCheck, FurtherErrorsAreAddedAndRepeatedInvalidOperationsEndTheCheck) {
  gScript = {GL_INVALID_ENUM, GL_OUT_OF_MEMORY, GL_INVALID_OPERATION, GL_INVALID_OPERATION, GL_INVALID_VALUE};
  // The enum error is logged first and the memory error is added. The two invalid operations in a
  // row end the check, so the last error is never read and stays in the script. The result is the
  // error read last, not the first.
  EXPECT_EQ(Hollin::getGLErrors_(nullptr, "f.cpp", 1), static_cast<unsigned>(GL_INVALID_OPERATION));
  ASSERT_EQ(lines.size(), 2u);
  // A null label prints as empty text, which leaves two spaces in the line.
  EXPECT_NE(lines[0].find("from  (f.cpp:1)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("... and out of memory (0x00505)"), std::string::npos) << lines[1];
  EXPECT_EQ(gScript.size(), 1u);
}

TEST_F(ErrorCheck, ASourceThatNeverStopsIsReadOnlyABoundedNumberOfTimes) {
  for (int i = 0; i < 1000; ++i) gScript.push_back(GL_INVALID_VALUE);
  EXPECT_EQ(Hollin::getGLErrors_("loop", "f.cpp", 1), static_cast<unsigned>(GL_INVALID_VALUE));
  // Fewer than 100 of the 1000 errors may be read; without a bound, a source that keeps answering
  // would hang the caller.
  EXPECT_GT(gScript.size(), 900u);
}

TEST(NativeBitmap, NestedLocksNotifyOnceWithTheChangedRectangle) {
  struct Receiver : Hollin::SurfaceLockNotification {
    int willLock = 0;
    std::vector<Hollin::DRect> done;
    void WillLock() override { ++willLock; }
    void DoneUnlock(const Hollin::DRect& r) override { done.push_back(r); }
  } receiver;
  // The bitmap draws into this memory, which stays with the test, so it is declared before the
  // bitmap and outlives it. A row is 640 * 2 = 1280 bytes.
  std::vector<char> pixels(640 * 480 * 2);
  Hollin::NativeBitmapRender render;
  render.Init(640, 480, Hollin::NativeBitmapFormat{16, 0}, 0, pixels.data());
  EXPECT_EQ(render.world()->rowBytes, 1280);
  render.SetLockNotification(&receiver);
  render.Lock();
  render.Lock();
  EXPECT_EQ(Hollin::NativeBitmapRender::currentPort(), render.world());
  // Only closes the inner lock, so the receiver hears nothing yet.
  render.Unlock(nullptr);
  EXPECT_TRUE(receiver.done.empty());
  // The last unlock reports the change. No rectangle was given at either level, so it covers the
  // whole 640 x 480, and the current port is cleared.
  render.Unlock(nullptr);
  EXPECT_EQ(receiver.willLock, 1);
  ASSERT_EQ(receiver.done.size(), 1u);
  EXPECT_EQ(receiver.done[0].right, 640);
  EXPECT_EQ(receiver.done[0].bottom, 480);
  EXPECT_EQ(Hollin::NativeBitmapRender::currentPort(), nullptr);
}

TEST(NativeBitmap, FormatsItCannotHoldAreRefused) {
  Hollin::NativeBitmapRender a, b;
  try {
    a.Init(4, 4, Hollin::NativeBitmapFormat{24, 0}, 0, nullptr);
    // Reached only if Init did not throw.
    FAIL();
  } catch (const Hollin::osExcept& e) {
    EXPECT_STREQ(e.message, "format not understood");
  }
  try {
    // The depth of 16 is accepted without alpha in the test above, so here it is the alpha flag
    // alone that is refused.
    b.Init(4, 4, Hollin::NativeBitmapFormat{16, 1}, 0, nullptr);
    FAIL();
  } catch (const Hollin::osExcept& e) {
    EXPECT_STREQ(e.message, "alpha not supported for 16 bit");
  }
}
