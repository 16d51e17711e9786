/*
 * Keeps a shadow record of Direct3D state and replays it into OpenGL. Render states go out as soon
 * as they are set, while stage settings only mark a stage dirty until Update hands it to
 * UpdateStage. SetTexture sits between the two: it binds at once, then leaves the stage dirty.
 * Push and Pop save and replay the whole record. A registry of live instances lets a dying surface
 * be cleared from live and saved records alike, and the alpha test function and reference are
 * shared between instances.
 */
#include "DirectXCompat/core/dxTextureStages.h"

#include <algorithm>
#include <cstring>

#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"
#include "Elements/Logging.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace Hollin {

HX_FILE_LOGGER(stageslog);

std::vector<dxTextureStages*> dxTextureStages::gAllObjs;
// The trailing 0 ends the loop in UpdateStage, so a new target must go before it.
const unsigned dxTextureStages::gAllTexTypes[3] = {GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE_ARB, 0};
// Both a flag and a value: 0 means no support, anything else is the wrap enum that
// d3d2glTexAddress passes on.
unsigned dxTextureStages::gl_HasMirroredRepeat = 0;
bool dxTextureStages::gl_HasLODBias = false;
unsigned dxTextureStages::gAlphaFunc = GL_GREATER;
float dxTextureStages::gAlphaRef = 0.0f;

namespace {

// Matches none of the cases in argumentSource, so an argument never set reads the stage's current
// source.
constexpr unsigned long kUnsetArgument = 0xFFFFFFFF;

// An unlisted value keeps the previous factor. This matters on replay: a state never set is stored
// as 0, which is not a D3DBLEND value, so the GL_ONE and GL_ZERO defaults survive.
GLenum blendFactor(unsigned long value, GLenum previous) {
  switch (value) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    default: return previous;
  }
}

// The combiner source of a texture argument; anything unknown reads the
// stage's CURRENT source.
GLenum argumentSource(unsigned long argument, GLenum current, bool* sendFactor) {
  switch (argument) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: *sendFactor = true; return GL_CONSTANT;
    case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
    default: return current;
  }
}

}  // namespace

void dxTextureStages::resetState(FullState& s) {
  // Clearing raw bytes works only while FullState holds plain data; a member with a constructor
  // would break this.
  std::memset(&s, 0, sizeof(s));
  for (Stage& st : s.stages) {
    st.dirty = 1;
    st.target = GL_TEXTURE_2D;
    st.texture = nullptr;
    st.colorOp = D3DTOP_DISABLE;
    st.colorArg1 = kUnsetArgument;
    st.colorArg2 = D3DTA_DIFFUSE;
    st.alphaOp = D3DTOP_SELECTARG1;
    st.alphaArg1 = kUnsetArgument;
    st.alphaArg2 = D3DTA_DIFFUSE;
    st.magFilter = D3DTFG_POINT;
    st.minFilter = D3DTFN_POINT;
    st.mipFilter = D3DTFP_NONE;
    st.lodBias = 0.0f;
    st.addressU = D3DTADDRESS_WRAP;
    st.addressV = D3DTADDRESS_WRAP;
  }
  s.stages[0].colorOp = D3DTOP_SELECTARG1;
  s.stages[0].colorArg1 = D3DTA_TEXTURE;
  s.unused100 = 100;
  s.srcBlend = GL_ONE;
  s.destBlend = GL_ZERO;
}

dxTextureStages::dxTextureStages() {
  resetState(mState);
  for (FullState& s : mStack) resetState(s);
  mContext.SetCocoa(nullptr);
  gAllObjs.push_back(this);
}

dxTextureStages::~dxTextureStages() {
  gAllObjs.erase(std::remove(gAllObjs.begin(), gAllObjs.end(), this), gAllObjs.end());
}

void dxTextureStages::useContext() {
  if (!mContext.empty()) makeCurrentIfNeeded(mContext);
}

long dxTextureStages::SetState(D3DRENDERSTATETYPE state, unsigned long value) {
  long number = static_cast<long>(static_cast<int32_t>(state));
  if (number < 0 || number >= kRenderStateCount) return -2020;
  // Stored before the switch, so that even a state with no OpenGL counterpart is kept for the
  // replays in Update and Pop.
  mState.renderStates[number] = value;
  useContext();
  switch (number) {
    case D3DRENDERSTATE_ZENABLE:
      if (value) hgl::Enable(GL_DEPTH_TEST); else hgl::Disable(GL_DEPTH_TEST);
      break;
    case D3DRENDERSTATE_ZWRITEENABLE:
      hgl::DepthMask(static_cast<GLboolean>(value & 0xFF));
      break;
    case D3DRENDERSTATE_ALPHATESTENABLE:
      if (value) hgl::Enable(GL_ALPHA_TEST); else hgl::Disable(GL_ALPHA_TEST);
      break;
    case D3DRENDERSTATE_SRCBLEND:
      mState.srcBlend = blendFactor(value, mState.srcBlend);
      hgl::BlendFunc(mState.srcBlend, mState.destBlend);
      break;
    case D3DRENDERSTATE_DESTBLEND:
      mState.destBlend = blendFactor(value, mState.destBlend);
      hgl::BlendFunc(mState.srcBlend, mState.destBlend);
      break;
    case D3DRENDERSTATE_CULLMODE:
      return 0;
    case D3DRENDERSTATE_ZFUNC:
      hgl::DepthFunc(value == D3DCMP_GREATER ? GL_GREATER : GL_LEQUAL);
      break;
    case D3DRENDERSTATE_ALPHAREF:
      gAlphaRef = static_cast<float>(static_cast<uint32_t>(value)) / 255.0f;
      hgl::AlphaFunc(gAlphaFunc, gAlphaRef);
      break;
    case D3DRENDERSTATE_ALPHAFUNC: {
      // Indexed by the D3DCMP value, which starts at 1, so slot 0 is a filler. Value 5 picks
      // GL_GREATER; a value outside 1 to 8 keeps the function in force.
      static const GLenum funcs[9] = {0,       GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
      if (value >= 1 && value <= 8) gAlphaFunc = funcs[value];
      hgl::AlphaFunc(gAlphaFunc, gAlphaRef);
      break;
    }
    case D3DRENDERSTATE_ALPHABLENDENABLE:
      if (value) hgl::Enable(GL_BLEND); else hgl::Disable(GL_BLEND);
      break;
    case D3DRENDERSTATE_TEXTUREFACTOR:
      // Unpacks ARGB into the RGBA order OpenGL wants: 0x80FF0000 gives 1.0, 0.0, 0.0 and an alpha
      // of about 0.502.
      mState.textureFactor[0] = static_cast<float>((value >> 16) & 0xFF) / 255.0f;
      mState.textureFactor[1] = static_cast<float>((value >> 8) & 0xFF) / 255.0f;
      mState.textureFactor[2] = static_cast<float>(value & 0xFF) / 255.0f;
      mState.textureFactor[3] = static_cast<float>((value >> 24) & 0xFF) / 255.0f;
      // The factor is sent only from UpdateStage, so without this mark a new colour would not
      // reach the combiner.
      for (Stage& s : mState.stages) s.dirty = 1;
      break;
    default:
      return 1;
  }
  getGLErrors_("SetRenderState", __FILE__, __LINE__);
  return 0;
}

long dxTextureStages::SetState(unsigned long stage, D3DTEXTURESTAGESTATETYPE type, unsigned long value) {
  if (stage >= static_cast<unsigned long>(mStagesInUse)) {
    // Disabling a stage beyond those in use asks for what already holds, so it succeeds silently;
    // any other setting there is refused.
    if (type == D3DTSS_COLOROP && value == D3DTOP_DISABLE) return 0;
    stageslog.warn("Set state on too high of texture stage! %d\n", static_cast<int>(stage));
    return -2020;
  }
  Stage& s = mState.stages[stage];
  switch (type) {
    case D3DTSS_COLOROP: s.colorOp = value; break;
    case D3DTSS_COLORARG1: s.colorArg1 = value; break;
    case D3DTSS_COLORARG2: s.colorArg2 = value; break;
    case D3DTSS_ALPHAOP: s.alphaOp = value; break;
    case D3DTSS_ALPHAARG1: s.alphaArg1 = value; break;
    case D3DTSS_ALPHAARG2: s.alphaArg2 = value; break;
    case D3DTSS_ADDRESSU: s.addressU = value; break;
    case D3DTSS_ADDRESSV: s.addressV = value; break;
    case D3DTSS_MAGFILTER: s.magFilter = value; break;
    case D3DTSS_MINFILTER: s.minFilter = value; break;
    case D3DTSS_MIPFILTER: s.mipFilter = value; break;
    case D3DTSS_MIPMAPLODBIAS: {
      // The value carries the bits of a float, not a number to convert: 0x3F800000 means 1.0. It
      // is narrowed to 32 bits first because unsigned long may be wider.
      uint32_t bits = static_cast<uint32_t>(value);
      std::memcpy(&s.lodBias, &bits, sizeof(float));
      break;
    }
    default: return 0;
  }
  s.dirty = 1;
  return 0;
}

void dxTextureStages::SetTexture(int stage, IDirectDrawSurfaceImp7* surface) {
  useContext();
  getGLErrors_("pre-SetTexture", __FILE__, __LINE__);
  if (stage < 0 || stage >= mStagesInUse) {
    stageslog.warn("Set texture on too high stage! %d\n", stage);
    return;
  }
  Stage& s = mState.stages[stage];
  hgl::ActiveTexture(GL_TEXTURE0 + stage);
  s.texture = surface;
  if (surface == nullptr) {
    hgl::BindTexture(s.target, 0);
    hgl::Disable(s.target);
  } else {
    BasicTexture* tex = surface;
    // A unit can have its 2D and rectangle targets enabled together, and the rectangle one wins,
    // so the old target is switched off and emptied before the new one is used.
    if (tex->mTarget != s.target) {
      hgl::Disable(s.target);
      hgl::BindTexture(s.target, 0);
    }
    tex->EnsureInContext(mContext.empty() ? GetCurrentContext() : mContext);
    surface->PrepareForUse();
    hgl::Enable(tex->mTarget);
    hgl::BindTexture(tex->mTarget, tex->mName);
    s.target = tex->mTarget;
    // The enable above would bring a disabled stage back to life, so it is undone here.
    if (s.colorOp == D3DTOP_DISABLE) hgl::Disable(s.target);
    // The texture matrix belongs to the active unit, so this must run before unit 0 is selected
    // again. Modelview mode is restored so that later matrix calls do not land on the texture
    // stack.
    hgl::MatrixMode(GL_TEXTURE);
    tex->UpdateGLTextureMatrix();
    hgl::MatrixMode(GL_MODELVIEW);
  }
  hgl::ActiveTexture(GL_TEXTURE0);
  getGLErrors_("SetTexture", __FILE__, __LINE__);
  // Filter and wrap settings live in the texture object, so the newly bound one needs them sent
  // again.
  s.dirty = 1;
}

void dxTextureStages::GetTexture(int stage, IDirectDrawSurfaceImp7** out) const {
  if (out == nullptr) return;
  *out = stage >= 0 && stage < mStagesInUse ? mState.stages[stage].texture : nullptr;
}

unsigned dxTextureStages::d3d2glTexAddress(unsigned long mode, unsigned long target) {
  if (target == GL_TEXTURE_RECTANGLE_ARB) return GL_CLAMP;
  if (mode == D3DTADDRESS_MIRROR) return gl_HasMirroredRepeat ? gl_HasMirroredRepeat : GL_REPEAT;
  if (mode == D3DTADDRESS_CLAMP) return GL_CLAMP_TO_EDGE;
  return GL_REPEAT;
}

// Expects SetTexture to have bound the stage's surface already, since the parameter calls act on
// the unit's bound texture. When a lower stage is disabled it returns with the dirty flag intact,
// so a later Update tries again.
void dxTextureStages::UpdateStage(int stage, bool disableAllTargets) {
  useContext();
  getGLErrors_("pre-UpdateGLWithTextureState", __FILE__, __LINE__);
  // Direct3D stops at the first disabled stage.
  for (int lower = 0; lower < stage && lower < 8; ++lower)
    if (mState.stages[lower].colorOp == D3DTOP_DISABLE) return;
  if (stage < 0 || stage >= mStagesInUse) {
    stageslog.warn("Update state on too high texture stage! %d\n", stage);
    return;
  }
  Stage& s = mState.stages[stage];
  hgl::ActiveTexture(GL_TEXTURE0 + stage);
  if (disableAllTargets)
    for (const unsigned* t = gAllTexTypes; *t; ++t) hgl::Disable(*t);

  if (s.colorOp == D3DTOP_DISABLE) {
    // Switches off this unit and those above it, up to the highest enabled. With mHighestEnabled
    // at 1, disabling stage 0 turns off units 0 and 1 and leaves -1; disabling stage 1 leaves 0.
    if (stage <= mHighestEnabled) {
      hgl::Disable(s.target);
      for (int u = stage + 1; u <= mHighestEnabled && u < 8; ++u) {
        hgl::ActiveTexture(GL_TEXTURE0 + u);
        hgl::Disable(mState.stages[u].target);
      }
      mHighestEnabled = stage - 1;
    }
    hgl::ActiveTexture(GL_TEXTURE0);
    s.dirty = 0;
    return;
  }

  hgl::Enable(s.target);
  if (stage > mHighestEnabled) mHighestEnabled = stage;

  hgl::TexParameteri(s.target, GL_TEXTURE_MAG_FILTER, s.magFilter == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
  bool pointMin = s.minFilter == D3DTFN_POINT;
  GLint minFilter;
  // The first part of the OpenGL name filters within a mip level, the second between levels:
  // linear with point mips gives GL_LINEAR_MIPMAP_NEAREST. With no mip filter the plain names are
  // used, so a texture without mip levels stays usable.
  switch (s.mipFilter) {
    case D3DTFP_NONE: minFilter = pointMin ? GL_NEAREST : GL_LINEAR; break;
    case D3DTFP_POINT: minFilter = pointMin ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST; break;
    case D3DTFP_LINEAR: minFilter = pointMin ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR; break;
    default: minFilter = GL_LINEAR_MIPMAP_LINEAR; break;
  }
  hgl::TexParameteri(s.target, GL_TEXTURE_MIN_FILTER, minFilter);
  if (gl_HasLODBias) hgl::TexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, s.lodBias);
  hgl::TexParameteri(s.target, GL_TEXTURE_WRAP_S, static_cast<GLint>(d3d2glTexAddress(s.addressU, s.target)));
  hgl::TexParameteri(s.target, GL_TEXTURE_WRAP_T, static_cast<GLint>(d3d2glTexAddress(s.addressV, s.target)));

  // The first unit has no unit before it, so CURRENT there means the vertex colour.
  const GLenum current = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
  bool sendFactor = false;

  GLenum colorMode;
  float colorScale = 1.0f;
  switch (s.colorOp) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2: colorMode = GL_REPLACE; break;
    case D3DTOP_MODULATE2X: colorMode = GL_MODULATE; colorScale = 2.0f; break;
    case D3DTOP_ADD: colorMode = GL_ADD; break;
    // GL_DOT3_RGBA writes the dot product to alpha too, so the alpha operation has no effect on
    // such a stage.
    case D3DTOP_DOTPRODUCT3: colorMode = GL_DOT3_RGBA; break;
    default: colorMode = GL_MODULATE; break;
  }
  GLenum color0 = argumentSource(s.colorArg1, current, &sendFactor);
  GLenum color1 = argumentSource(s.colorArg2, current, &sendFactor);
  // GL_REPLACE reads source 0 only, so the second argument is moved there.
  if (s.colorOp == D3DTOP_SELECTARG2) color0 = color1;

  GLenum alphaMode;
  float alphaScale = 1.0f;
  switch (s.alphaOp) {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2: alphaMode = GL_REPLACE; break;
    case D3DTOP_MODULATE2X: alphaMode = GL_MODULATE; alphaScale = 2.0f; break;
    default: alphaMode = GL_MODULATE; break;
  }
  GLenum alpha0 = argumentSource(s.alphaArg1, current, &sendFactor);
  GLenum alpha1 = argumentSource(s.alphaArg2, current, &sendFactor);
  if (s.alphaOp == D3DTOP_SELECTARG2) alpha0 = alpha1;
  if (sendFactor) hgl::TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, mState.textureFactor);

  // With its target off the unit is skipped, so the primary colour passes through whatever the
  // combiner says.
  if (stage == 0 && s.texture == nullptr) hgl::Disable(s.target);

  // Disabled alpha on a stage with active colour passes the incoming alpha through unchanged.
  if (s.alphaOp == D3DTOP_DISABLE) {
    alphaMode = GL_REPLACE;
    alpha0 = current;
  }
  // Modulation takes the texture second.
  if (colorMode == GL_MODULATE && color0 == GL_TEXTURE) std::swap(color0, color1);
  // Only a product can be swapped without changing the result; under GL_REPLACE a swap would
  // select the other source.
  if (alphaMode == GL_MODULATE && alpha0 == GL_TEXTURE) std::swap(alpha0, alpha1);

  if (colorMode == GL_REPLACE && alphaMode == GL_REPLACE && color0 == GL_TEXTURE && alpha0 == GL_TEXTURE) {
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  } else {
    hgl::TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, colorScale);
    hgl::TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alphaScale);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, GL_SRC_ALPHA);
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(colorMode));
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(color0));
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(color1));
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alphaMode));
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(alpha0));
    hgl::TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, static_cast<GLint>(alpha1));
  }
  s.dirty = 0;
  hgl::ActiveTexture(GL_TEXTURE0);
  getGLErrors_("UpdateGLWithTextureState", __FILE__, __LINE__);
}

void dxTextureStages::Update(bool full) {
  if (!full) {
    for (int i = 0; i < mStagesInUse; ++i)
      if (mState.stages[i].dirty) UpdateStage(i, false);
    return;
  }
  for (int i = 0; i < mStagesInUse; ++i) {
    // All targets are cleared first, then SetTexture rebinds and enables the right one. That
    // leaves the stages dirty again, so an Update(false) afterwards still has parameters to send.
    UpdateStage(i, true);
    SetTexture(i, mState.stages[i].texture);
  }
  for (int n = 0; n < kRenderStateCount; ++n)
    SetState(static_cast<D3DRENDERSTATETYPE>(n), mState.renderStates[n]);
}

void dxTextureStages::Push() {
  if (mStackUsed >= kStackDepth) {
    stageslog.error("push() called when stack full");
    return;
  }
  // Slot 0 is the newest entry. Shifting from the top down copies each entry before it is
  // overwritten, and the depth check above keeps the highest index at 3.
  for (int i = mStackUsed; i > 0; --i) mStack[i] = mStack[i - 1];
  mStack[0] = mState;
  ++mStackUsed;
}

void dxTextureStages::Pop() {
  if (mStackUsed <= 0) {
    stageslog.error("pop() called on empty stack");
    return;
  }
  for (int n = 0; n < kRenderStateCount; ++n)
    SetState(static_cast<D3DRENDERSTATETYPE>(n), mStack[0].renderStates[n]);
  mState = mStack[0];
  --mStackUsed;
  for (int i = 0; i < mStackUsed; ++i) mStack[i] = mStack[i + 1];
  // OpenGL still has the outgoing setup, so no stage can be taken as up to date.
  for (Stage& s : mState.stages) s.dirty = 1;
  for (int i = 0; i < mStagesInUse; ++i) {
    UpdateStage(i, true);
    SetTexture(i, mState.stages[i].texture);
  }
  for (int n = 0; n < kRenderStateCount; ++n)
    SetState(static_cast<D3DRENDERSTATETYPE>(n), mState.renderStates[n]);
}

// Only records, so the change reaches OpenGL at the next Update. Stage 1 is disabled so that a
// second texture left from earlier drawing is not mixed in.
void dxTextureStages::SetOneTextureOnly() {
  SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  SetState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

void dxTextureStages::SetColorOnly() {
  SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  SetState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// These are render states, so they act at once: a source alpha of 0.25 gives a quarter source and
// three quarters destination.
void dxTextureStages::SetBasicAlphaBlending() {
  SetState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
  SetState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  SetState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  SetState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void dxTextureStages::SetNoBlending() {
  SetState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
  SetState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
}

void dxTextureStages::warnTextureDelete(IDirectDrawSurfaceImp7* surface, FullState* state, bool unbind) {
  for (int i = 0; i < 8; ++i) {
    if (state->stages[i].texture != surface) continue;
    // Only the live record mirrors what is bound; a saved copy must not cause OpenGL calls.
    if (unbind && state == &mState && i < mStagesInUse) {
      SetTexture(i, nullptr);
    } else {
      state->stages[i].texture = nullptr;
      state->stages[i].dirty = 1;
    }
  }
}

void dxTextureStages::warnTextureDelete(IDirectDrawSurfaceImp7* surface) {
  // Empty stages hold null and would all match.
  if (surface == nullptr) return;
  for (dxTextureStages* obj : gAllObjs) {
    // Unbinding needs the instance's context; without one only the record
    // is cleared.
    bool canUnbind = !obj->mContext.empty() || SDL_GL_GetCurrentContext() != nullptr;
    obj->warnTextureDelete(surface, &obj->mState, canUnbind);
    // Saved records are cleaned too, or a later Pop would bind a deleted surface.
    for (int slot = 0; slot < obj->mStackUsed; ++slot) obj->warnTextureDelete(surface, &obj->mStack[slot], false);
  }
}

}  // namespace Hollin
