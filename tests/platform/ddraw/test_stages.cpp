// Render states, texture stages and transforms, each checked against the
// state OpenGL reports back.
#include <SDL.h>
// Has to stand before the OpenGL header, which declares prototypes for its extension functions
// only when this macro is already defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cmath>

#include "DirectXCompat/core/dxTextureStages.h"
#include "DirectXCompat/core/dxTransforms.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"
#include "GLTestSupport.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;
using Hollin::dxTextureStages;

namespace {

// Texture environment state belongs to a texture unit, so the unit has to be selected before the
// query. Unit 0 is active on return whatever was active before, so later queries of the current
// unit read stage 0.
GLint envOf(int unit, GLenum name) {
  glActiveTexture(GL_TEXTURE0 + unit);
  GLint v = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
  glActiveTexture(GL_TEXTURE0);
  return v;
}

// GL_TEXTURE_2D is enabled per unit, so this switches units like envOf and also returns with unit
// 0 active.
bool enabledOn(int unit, GLenum target) {
  glActiveTexture(GL_TEXTURE0 + unit);
  bool on = glIsEnabled(target);
  glActiveTexture(GL_TEXTURE0);
  return on;
}

GLint intOf(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

// A fresh stage set in the stage context, after a display exists.
struct StageFixture {
  // The stages member is constructed before this body runs, so it has no context until SetContext
  // gives it one. The display is opened first because the stage context is fetched after it.
  StageFixture() {
    dd = gltest::openDirectDraw(800, 600);
    stages.SetContext(Hollin::GetStageContext());
    Hollin::UseStageContext();
  }
  // This body runs before the members are destroyed, so the stage set still exists while the
  // display is released.
  ~StageFixture() {
    if (dd) dd->Release();
  }
  IDirectDraw7* dd = nullptr;
  dxTextureStages stages;
};

// The caller owns the returned reference and has to release it. The lock and unlock pass over the
// surface once without writing any pixels.
IDirectDrawSurface7* plainSurface(IDirectDraw7* dd, int w, int h) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  d.dwWidth = w;
  d.dwHeight = h;
  IDirectDrawSurface7* s = nullptr;
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), 0);
  DDSURFACEDESC2 l{};
  l.dwSize = sizeof(l);
  s->Lock(nullptr, &l, 0, nullptr);
  s->Unlock(nullptr);
  return s;
}

}  // namespace

// No SetContext call is made, so these results come from the bookkeeping alone. In the table -2020
// is a refusal, while 1 and 0 are both answers to a state that was stored.
TEST(RenderStates, ResultsWithoutAContext) {
  dxTextureStages stages;
  struct Case {
    const char* why;
    long state;
    unsigned long value;
    long result;
  } cases[] = {
      {"beyond the table", 152, 0, -2020},
      {"negative", -1, 0, -2020},
      {"stored only", D3DRENDERSTATE_FILLMODE, 3, 1},
      {"culling is never set but answers 0", D3DRENDERSTATE_CULLMODE, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stages.SetState(static_cast<D3DRENDERSTATETYPE>(c.state), c.value), c.result) << c.why;
  // Both values reach the table although one call answered 1 and the other 0, so the result does
  // not tell whether a value was kept.
  EXPECT_EQ(stages.state().renderStates[D3DRENDERSTATE_FILLMODE], 3u);
  EXPECT_EQ(stages.state().renderStates[D3DRENDERSTATE_CULLMODE], 2u);
  // Switching off a stage that is not in use is silent; anything else on it
  // is refused (with a warning).
  EXPECT_EQ(stages.SetState(5, D3DTSS_COLOROP, D3DTOP_DISABLE), 0);
  EXPECT_EQ(stages.SetState(5, D3DTSS_COLOROP, D3DTOP_MODULATE), -2020);
  // The refused operation must leave the stage as it was, not half changed.
  EXPECT_EQ(stages.state().stages[5].colorOp, D3DTOP_DISABLE);
  EXPECT_EQ(stages.SetState(0, D3DTSS_TEXCOORDINDEX, 3), 0);
  // The bias is a float passed through an integer argument: 0x3F800000 is the bit pattern of 1.0f,
  // and it is read back as bits, not converted as a number.
  EXPECT_EQ(stages.SetState(1, D3DTSS_MIPMAPLODBIAS, 0x3F800000), 0);
  EXPECT_FLOAT_EQ(stages.state().stages[1].lodBias, 1.0f);
}

// The stack holds four saved states. A pop with nothing saved and a fifth push are logged and
// change nothing.
TEST(RenderStates, StackOverflowAndUnderflowAreLoggedAndIgnored) {
  dxTextureStages stages;
  gltest::LogCapture log;
  stages.Pop();
  EXPECT_TRUE(log.contains("pop() called on empty stack"));
  stages.SetState(D3DRENDERSTATE_FILLMODE, 1);
  for (int i = 0; i < 4; ++i) stages.Push();
  // The value changes between the fourth and fifth push, so a fifth push that overwrote a slot
  // would show up there as 2 instead of 1.
  stages.SetState(D3DRENDERSTATE_FILLMODE, 2);
  stages.Push();
  EXPECT_TRUE(log.contains("push() called when stack full"));
  EXPECT_EQ(stages.stackDepth(), 4);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(stages.savedState(slot).renderStates[D3DRENDERSTATE_FILLMODE], 1u);
}

GL_TEST(RenderStates, AppliedStatesAsOpenGLReportsThem) {
  StageFixture f;
  auto& s = f.stages;
  EXPECT_EQ(s.SetState(D3DRENDERSTATE_ZENABLE, 1), 0);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  s.SetState(D3DRENDERSTATE_ZENABLE, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // 0x100 is non-zero as a whole, but its low byte is 0x00, so depth writes go off.
  s.SetState(D3DRENDERSTATE_ZWRITEENABLE, 0x100);
  // Starts as true so that a query that wrote nothing could not pass for the expected GL_FALSE.
  GLboolean mask = 1;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE) << "only the low byte counts";
  s.SetState(D3DRENDERSTATE_ZFUNC, D3DCMP_GREATER);
  EXPECT_EQ(intOf(GL_DEPTH_FUNC), GL_GREATER);
  // LESS is mapped to GL_LEQUAL, not GL_LESS, so a fragment at the stored depth still passes.
  s.SetState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
  EXPECT_EQ(intOf(GL_DEPTH_FUNC), GL_LEQUAL);
  s.SetState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  struct Blend {
    unsigned long d3d;
    GLint gl;
  } blends[] = {{D3DBLEND_ZERO, GL_ZERO},           {D3DBLEND_ONE, GL_ONE},
                {D3DBLEND_SRCCOLOR, GL_SRC_COLOR},  {D3DBLEND_INVSRCCOLOR, GL_ONE_MINUS_SRC_COLOR},
                {D3DBLEND_SRCALPHA, GL_SRC_ALPHA},  {D3DBLEND_INVSRCALPHA, GL_ONE_MINUS_SRC_ALPHA},
                {D3DBLEND_DESTCOLOR, GL_DST_COLOR}};
  // Source and destination are set one at a time and read back after each call. The last row
  // leaves DESTCOLOR in both, and the destination check after this loop depends on that.
  for (const Blend& b : blends) {
    s.SetState(D3DRENDERSTATE_SRCBLEND, b.d3d);
    EXPECT_EQ(intOf(GL_BLEND_SRC), b.gl) << b.d3d;
    s.SetState(D3DRENDERSTATE_DESTBLEND, b.d3d);
    EXPECT_EQ(intOf(GL_BLEND_DST), b.gl) << b.d3d;
  }
  // An unmapped factor keeps the previous one and still sets the pair.
  s.SetState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  // Changes OpenGL behind the stage set's back. If the next SetState skipped glBlendFunc for the
  // unmapped factor, both queries would read GL_ONE; instead they read the remembered SRCALPHA and
  // the DESTCOLOR left by the loop.
  glBlendFunc(GL_ONE, GL_ONE);
  s.SetState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_DESTALPHA);
  EXPECT_EQ(intOf(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(intOf(GL_BLEND_DST), GL_DST_COLOR);

  // The reference is a byte scaled to 0..1, so 128 becomes 128/255, about 0.502. It is read only
  // after the function is set too, so the test does not say which of the two calls hands it to
  // OpenGL.
  s.SetState(D3DRENDERSTATE_ALPHAREF, 128);
  s.SetState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
  EXPECT_EQ(intOf(GL_ALPHA_TEST_FUNC), GL_GREATER);
  GLfloat ref = 0;
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_NEAR(ref, 128.0f / 255.0f, 1e-6f);
  s.SetState(D3DRENDERSTATE_ALPHAFUNC, 99);
  EXPECT_EQ(intOf(GL_ALPHA_TEST_FUNC), GL_GREATER) << "an unknown function keeps the last";
  s.SetState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
}

GL_TEST(TextureStages, FreshStagesAndPresetsAsOpenGLReportsThem) {
  StageFixture f;
  auto& s = f.stages;
  s.Update(false);
  // Stage 0: colour replaces with the texture, alpha with the vertex colour
  // (its unset first argument reads as CURRENT); stage 1 is off.
  EXPECT_EQ(envOf(0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
  // GL_REPLACE uses source 0 alone, which is why no second source is checked here.
  EXPECT_EQ(envOf(0, GL_COMBINE_RGB), GL_REPLACE);
  EXPECT_EQ(envOf(0, GL_SOURCE0_RGB), GL_TEXTURE);
  EXPECT_EQ(envOf(0, GL_COMBINE_ALPHA), GL_REPLACE);
  EXPECT_EQ(envOf(0, GL_SOURCE0_ALPHA), GL_PRIMARY_COLOR);
  EXPECT_FALSE(enabledOn(1, GL_TEXTURE_2D));
  EXPECT_FALSE(enabledOn(0, GL_TEXTURE_2D)) << "no texture on stage 0";

  // This preset leaves combine mode for plain GL_REPLACE, in which the combiner sources are not
  // consulted.
  s.SetOneTextureOnly();
  s.Update(false);
  EXPECT_EQ(envOf(0, GL_TEXTURE_ENV_MODE), GL_REPLACE);

  s.SetColorOnly();
  s.Update(false);
  EXPECT_EQ(envOf(0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
  EXPECT_EQ(envOf(0, GL_SOURCE0_RGB), GL_PRIMARY_COLOR);
  EXPECT_EQ(envOf(0, GL_SOURCE0_ALPHA), GL_PRIMARY_COLOR);
  EXPECT_FALSE(enabledOn(0, GL_TEXTURE_2D));

  // The blending presets take effect at once: the queries follow with no Update between, unlike
  // the texture environment presets above.
  s.SetBasicAlphaBlending();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(intOf(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(intOf(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  s.SetNoBlending();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

  // Modulate puts the texture second; the factor is the constant colour.
  s.SetState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  // Argument 1 is the texture and argument 2 the factor, yet OpenGL reports the constant as source
  // 0 and the texture as source 1. The swap does not alter the result, since a product is the same
  // in either order.
  s.SetState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  s.SetState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  // The factor is packed as alpha, red, green, blue: 0x80FF0000 gives red 1, green 0 and alpha
  // 128/255.
  s.SetState(D3DRENDERSTATE_TEXTUREFACTOR, 0x80FF0000);
  // The factor is shared by the stages, so changing it marks all eight dirty, not just the one
  // that reads it.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.state().stages[i].dirty, 1) << i;
  s.Update(false);
  // OpenGL has no doubled modulate, so MODULATE2X is split into GL_MODULATE here and the
  // GL_RGB_SCALE of 2 checked below.
  EXPECT_EQ(envOf(0, GL_COMBINE_RGB), GL_MODULATE);
  EXPECT_EQ(envOf(0, GL_SOURCE0_RGB), GL_CONSTANT);
  EXPECT_EQ(envOf(0, GL_SOURCE1_RGB), GL_TEXTURE);
  glActiveTexture(GL_TEXTURE0);
  GLfloat colour[4] = {0, 0, 0, 0}, scale = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[1], 0.0f);
  EXPECT_NEAR(colour[3], 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(scale, 2.0f);
}

// A disabled stage ends the chain, so changes to the stages after it are held back. They must stay
// marked dirty, or they would be lost when the chain reaches that stage again.
GL_TEST(TextureStages, AStageBelowADisabledOneWaitsUntilItIsEnabled) {
  StageFixture f;
  auto& s = f.stages;
  s.Update(false);
  s.SetState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
  s.SetState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  s.SetState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  // Updating twice shows that the mark on stage 1 outlives repeated updates, not only the first.
  s.Update(false);
  s.Update(false);
  EXPECT_EQ(s.state().stages[1].dirty, 1);
  // Enabling stage 0 lets the update reach stage 1, which then applies the operation and argument
  // given to it while it waited.
  s.SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  s.Update(false);
  EXPECT_EQ(s.state().stages[1].dirty, 0);
  EXPECT_EQ(envOf(1, GL_COMBINE_RGB), GL_ADD);
  // CURRENT on stage 1 means the result of the stage before it; on stage 0, which has none, it
  // reads as the vertex colour.
  EXPECT_EQ(envOf(1, GL_SOURCE0_RGB), GL_PREVIOUS);
  EXPECT_TRUE(enabledOn(1, GL_TEXTURE_2D));
  // This is a stage index, not a count: 1 while stages 0 and 1 are on, and 0 once stage 1 goes
  // off.
  EXPECT_EQ(s.highestEnabledStage(), 1);
  s.SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  s.Update(false);
  EXPECT_FALSE(enabledOn(1, GL_TEXTURE_2D));
  EXPECT_EQ(s.highestEnabledStage(), 0);
}

GL_TEST(TextureStages, FiltersAndAddressModes) {
  StageFixture f;
  auto& s = f.stages;
  IDirectDrawSurface7* tex = plainSurface(f.dd, 64, 64);
  auto* surface = dynamic_cast<Hollin::IDirectDrawSurfaceImp7*>(tex);
  s.SetOneTextureOnly();
  s.SetTexture(0, surface);
  // The mip filter decides how the minifying filter is formed. NONE uses the min filter alone,
  // POINT with POINT gives GL_NEAREST_MIPMAP_NEAREST, and the unknown value 9 gives
  // GL_LINEAR_MIPMAP_LINEAR even though min is POINT. Of the address modes only CLAMP leaves
  // GL_REPEAT; MIRROR and BORDER fall back to it.
  struct Case {
    unsigned long mag, min, mip, u;
    GLint glMag, glMin, glWrap;
  } cases[] = {
      {D3DTFG_POINT, D3DTFN_POINT, D3DTFP_NONE, D3DTADDRESS_WRAP, GL_NEAREST, GL_NEAREST, GL_REPEAT},
      {D3DTFG_LINEAR, D3DTFN_LINEAR, D3DTFP_NONE, D3DTADDRESS_CLAMP, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
      {D3DTFG_POINT, D3DTFN_POINT, D3DTFP_POINT, D3DTADDRESS_MIRROR, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST,
       GL_REPEAT},
      {D3DTFG_POINT, D3DTFN_LINEAR, D3DTFP_LINEAR, D3DTADDRESS_BORDER, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR,
       GL_REPEAT},
      {D3DTFG_POINT, D3DTFN_POINT, 9, D3DTADDRESS_WRAP, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT},
  };
  // Filters and wrap modes belong to the bound texture object, so the cases share one texture and
  // each overwrites all four states before its Update.
  for (const Case& c : cases) {
    s.SetState(0, D3DTSS_MAGFILTER, c.mag);
    s.SetState(0, D3DTSS_MINFILTER, c.min);
    s.SetState(0, D3DTSS_MIPFILTER, c.mip);
    s.SetState(0, D3DTSS_ADDRESSU, c.u);
    s.Update(false);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, c.glMag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, c.glMin);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, c.glWrap);
  }
  // The stage lets go of the surface before the surface is released. The test after this one
  // covers the opposite order.
  s.SetTexture(0, nullptr);
  tex->Release();
}

// Stages and saved slots hold a surface without keeping it alive, so its destruction has to clear
// the pointer everywhere it was stored.
GL_TEST(TextureStages, ADestroyedSurfaceIsForgottenHereAndOnTheStack) {
  StageFixture f;
  auto& s = f.stages;
  IDirectDrawSurface7* tex = plainSurface(f.dd, 32, 32);
  auto* surface = dynamic_cast<Hollin::IDirectDrawSurfaceImp7*>(tex);
  s.SetTexture(0, surface);
  // SetTexture binds the texture at once; no Update comes before this query.
  EXPECT_EQ(intOf(GL_TEXTURE_BINDING_2D), static_cast<GLint>(surface->mName));
  s.Push();
  s.Push();
  tex->Release();
  // Starts as a non-null marker, so finding null shows that GetTexture really wrote its answer.
  Hollin::IDirectDrawSurfaceImp7* bound = reinterpret_cast<Hollin::IDirectDrawSurfaceImp7*>(1);
  s.GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  EXPECT_EQ(s.savedState(0).stages[0].texture, nullptr);
  EXPECT_EQ(s.savedState(1).stages[0].texture, nullptr);
  EXPECT_EQ(intOf(GL_TEXTURE_BINDING_2D), 0);
  // Had a slot kept the old surface, popping it would bind a texture that no longer exists.
  s.Pop();
  s.Pop();
  EXPECT_EQ(intOf(GL_TEXTURE_BINDING_2D), 0);
}

GL_TEST(Transforms, OnlyWhatChangedIsLoaded) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  Hollin::dxTransforms& t = Hollin::gStage->transforms();
  // Static locals can be used in a lambda without being captured, and only a lambda without
  // captures converts to a plain function pointer.
  static int loads;
  static GLint lastMode;
  loads = 0;
  // Counts the load, notes which matrix was the target and then still loads it, so the matrices
  // OpenGL reports below are real.
  Hollin::gGL.LoadMatrixf = [](const GLfloat* m) {
    ++loads;
    glGetIntegerv(GL_MATRIX_MODE, &lastMode);
    glLoadMatrixf(m);
  };
  t.PrepareRenderMatrix(false);
  EXPECT_EQ(loads, 2) << "first draw: projection and model-view";
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 1, 2, 3);
  D3DXMATRIX world;
  D3DXMatrixScaling(&world, 2, 2, 2);
  ASSERT_EQ(t.SetTransform(D3DTRANSFORMSTATE_WORLD, &world), 0);
  t.PrepareRenderMatrix(false);
  // The world matrix was loaded by the previous call, so counting restarts here and the next draw
  // shows the cost of the view change alone.
  loads = 0;
  ASSERT_EQ(t.SetTransform(D3DTRANSFORMSTATE_VIEW, &view), 0);
  t.PrepareRenderMatrix(false);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(lastMode, GL_MODELVIEW);
  GLfloat mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  // World is applied before view: the scale gives 2 on the diagonal and the translation stays (1,
  // 2, 3). In the opposite order the translation would be scaled as well, and mv[12] and mv[14]
  // would read 2 and 6.
  EXPECT_FLOAT_EQ(mv[0], 2);
  EXPECT_FLOAT_EQ(mv[12], 1);
  EXPECT_FLOAT_EQ(mv[14], 3);
  loads = 0;
  t.PrepareRenderMatrix(false);
  EXPECT_EQ(loads, 0);
  // Passing true loads both matrices even though nothing changed since the last call.
  t.PrepareRenderMatrix(true);
  EXPECT_EQ(loads, 2);
  // Takes the counting function out of the table again, so that later tests do not run through it.
  Hollin::resetGLFunctions();

  D3DXMATRIX texture, out;
  // A marker: a refused GetTransform must leave the caller's matrix untouched.
  out._11 = 42;
  EXPECT_EQ(t.SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &texture), -2020);
  EXPECT_EQ(t.GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &out), -2020);
  EXPECT_EQ(out._11, 42);
  dd->Release();
}

GL_TEST(Transforms, PixelCoordinatesMapTheCornersAndPushPopRestores) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  Hollin::dxTransforms& t = Hollin::gStage->transforms();
  Hollin::UseStageContext();
  // Neither matrix is the identity, so a Pop that merely reset them would fail the comparison at
  // the end.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glRotatef(30, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  GLfloat p0[16], m0[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p0);
  glGetFloatv(GL_MODELVIEW_MATRIX, m0);

  t.Push();
  t.SetPixelCoordsTL();
  GLfloat p[16], m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  auto ndc = [&](float x, float y) {
    // Model-view is the identity: clip = P x (x, y, 0, 1), column-major.
    float cx = p[0] * x + p[4] * y + p[12], cy = p[1] * x + p[5] * y + p[13], w = p[3] * x + p[7] * y + p[15];
    return std::make_pair(cx / w, cy / w);
  };
  // The corner mapping below leaves the model-view matrix out, which is only right if it is the
  // identity.
  EXPECT_FLOAT_EQ(m[0], 1);
  EXPECT_FLOAT_EQ(m[12], 0);
  // Pixel coordinates grow downwards and OpenGL's grow upwards, so (0, 0) maps to (-1, 1) and
  // (800, 600), the size of the display, to (1, -1).
  auto topLeft = ndc(0, 0), bottomRight = ndc(800, 600);
  EXPECT_FLOAT_EQ(topLeft.first, -1);
  EXPECT_FLOAT_EQ(topLeft.second, 1);
  EXPECT_FLOAT_EQ(bottomRight.first, 1);
  EXPECT_FLOAT_EQ(bottomRight.second, -1);
  // Changes the matrices a second time after the one Push, so Pop has to return to the saved pair
  // and not just undo the last change.
  t.SetUnitVolume();
  t.Pop();
  GLfloat p1[16], m1[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p1);
  glGetFloatv(GL_MODELVIEW_MATRIX, m1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(p1[i], p0[i]) << i;
    EXPECT_FLOAT_EQ(m1[i], m0[i]) << i;
  }
  // The matrix mode was GL_MODELVIEW before the Push; code that goes on loading matrices relies on
  // finding it so again.
  EXPECT_EQ(intOf(GL_MATRIX_MODE), GL_MODELVIEW);
  dd->Release();
}
