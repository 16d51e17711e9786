#include "RenderStuff/BasicTexture.h"

#include <stdexcept>

#include "Elements/Logging.h"
#include "Elements/Prefs.h"
#include "RenderStuff/GLFunctions.h"

namespace Hollin {

unsigned BasicTexture::sNextName = 1;

void ContextRegister::Put(const OurContext& context, int value) {
  mMap.erase(context);
  mMap.emplace(context, value);
  mLastContext = context;
  mLastValue = value;
}

bool ContextRegister::Find(const OurContext& context, int* value) const {
  auto it = mMap.find(context);
  if (it == mMap.end()) return false;
  if (value) *value = it->second;
  return true;
}

void ContextRegister::Clear() {
  mMap.clear();
  mLastContext = OurContext();
  mLastValue = 0;
}

void ensureCardSettingsForCurrentContext() {
  if (myCardSettings == nullptr) myCardSettings = new CardSettings();
  if (!myCardSettings->hasContext && SDL_GL_GetCurrentContext() != nullptr) {
    myCardSettings->setVersionText(reinterpret_cast<const char*>(hgl::GetString(GL_VERSION)));
    myCardSettings->extensions = reinterpret_cast<const char*>(hgl::GetString(GL_EXTENSIONS));
  }
}

BasicTexture::~BasicTexture() {
  if (mName != 0) {
    OurContext saved = GetCurrentContext();
    for (const auto& entry : mContexts.mMap) {
      if (entry.first.context() == nullptr) continue;
      makeCurrentIfNeeded(entry.first);
      hgl::DeleteTextures(1, &mName);
    }
    mName = 0;
    if (!saved.empty()) makeCurrentIfNeeded(saved);
  }
  mContexts.Clear();
}

void BasicTexture::Upload(const OurContext&) { throw std::logic_error("upload() Not supported"); }

void BasicTexture::PrepareForUse(const OurContext&) {}

void BasicTexture::MakeName() {
  if (mName == 0) mName = sNextName++;
}

void BasicTexture::MakeRectTexture(int width, int height) {
  if (mName != 0) HX_assert_failed("mName == 0", __FILE__, __LINE__);
  mTarget = GL_TEXTURE_RECTANGLE_ARB;
  mScaleX = static_cast<float>(width - 1);
  mScaleY = static_cast<float>(height - 1);
}

void BasicTexture::MakeAddressScales(int width, int height, int textureWidth, int textureHeight) {
  mScaleX = static_cast<float>(width) / static_cast<float>(textureWidth);
  mScaleY = static_cast<float>(height) / static_cast<float>(textureHeight);
}

void BasicTexture::UpdateGLTextureMatrix() {
  // A rectangle texture is addressed in texels (its scales are width - 1 and
  // height - 1); a power-of-two texture holding a smaller surface is
  // addressed 0 to 1, so coordinates 0 to 1 must cover only the used part.
  float sx = mTarget == GL_TEXTURE_RECTANGLE_ARB ? mScaleX + 1.0f : mScaleX;
  float sy = mTarget == GL_TEXTURE_RECTANGLE_ARB ? mScaleY + 1.0f : mScaleY;
  const GLfloat m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  hgl::MatrixMode(GL_TEXTURE);
  hgl::LoadMatrixf(m);
  hgl::MatrixMode(GL_MODELVIEW);
  if (++gQuickErrorCheckCount >= 1000) {
    gQuickErrorCheckCount = 0;
    getGLErrors_("UpdateGLTextureMatrix", __FILE__, __LINE__);
  }
}

void BasicTexture::EnsureInContext(const OurContext& context) {
  if (mContexts.mLastContext == context && !context.empty() && mName != 0) {
    PrepareForUse(context);
    return;
  }
  int value = 0;
  if (mName != 0 && mContexts.Find(context, &value)) {
    mContexts.mLastContext = context;
    mContexts.mLastValue = value;
    PrepareForUse(context);
    return;
  }
  Upload(context);
  mContexts.Put(context, -1);
}

long BasicTexture::CalcPowerTwoSize(long n) {
  if (n < 1) return 0;
  long p = 1;
  while (p < n) p <<= 1;
  return p;
}

bool BasicTexture::checkTexImage2D(unsigned target, int level, int internalFormat, int width, int height,
                                   int border, unsigned format, unsigned type) {
  GLenum proxy = target == GL_TEXTURE_RECTANGLE_ARB ? GL_PROXY_TEXTURE_RECTANGLE_ARB : GL_PROXY_TEXTURE_2D;
  hgl::TexImage2D(proxy, level, internalFormat, width, height, border, format, type, nullptr);
  if (getGLErrors_("glTexImage2D(PROXY)", __FILE__, __LINE__) != 0) return false;
  GLint w = 0;
  hgl::GetTexLevelParameteriv(proxy, 0, GL_TEXTURE_WIDTH, &w);
  getGLErrors_("glGetTexLevelParameteriv(PROXY)", __FILE__, __LINE__);
  return w != 0;
}

bool BasicTexture::IsRectTextureAvailable() {
  if (!hasGLExtension("GL_EXT_texture_rectangle")) return false;
  ensureCardSettingsForCurrentContext();
  const char* key = "GL_EXT_texture_rectangle";
  auto it = myCardSettings->cache.find(key);
  if (it != myCardSettings->cache.end()) return it->second;
  bool answer = myCardSettings->getRaw(key) != -1;
  myCardSettings->cache[key] = answer;
  return answer;
}

}  // namespace Hollin
