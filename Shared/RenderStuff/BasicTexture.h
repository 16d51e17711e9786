// The texture base of every emulated surface: a texture name, its target,
// the coordinate scales, and the contexts in which it was uploaded.
#pragma once

#include <map>

#include "RenderStuff/OurContext.h"

namespace Hollin {

// One int per OpenGL context, with a one-entry cache of the last put.
class ContextRegister {
 public:
  ContextRegister() = default;
  void Put(const OurContext& context, int value);
  // Whether the context is registered; its value in `value`.
  bool Find(const OurContext& context, int* value) const;
  void Clear();

  std::map<OurContext, int> mMap;
  OurContext mLastContext;
  int mLastValue = 0;
};

// Makes sure the card settings exist and know the current context's driver.
void ensureCardSettingsForCurrentContext();

class BasicTexture {
 public:
  BasicTexture() = default;
  virtual ~BasicTexture();
  BasicTexture(const BasicTexture&) = delete;
  BasicTexture& operator=(const BasicTexture&) = delete;

  // Creates the texture in `context` (the current one); the base has none.
  virtual void Upload(const OurContext& context);
  // Brings the texture up to date before a draw in `context`.
  virtual void PrepareForUse(const OurContext& context);

  void MakeName();
  void MakeRectTexture(int width, int height);
  void MakeAddressScales(int width, int height, int textureWidth, int textureHeight);
  // Loads the texture matrix so that coordinates 0 to 1 address the
  // surface's part of the texture; leaves the model-view matrix mode.
  void UpdateGLTextureMatrix();
  // Makes sure the texture exists in `context` (which is current): uploads it
  // the first time, else refreshes it.
  void EnsureInContext(const OurContext& context);

  static long CalcPowerTwoSize(long n);
  static bool checkTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                              unsigned format, unsigned type);
  static bool IsRectTextureAvailable();

  unsigned mName = 0;
  unsigned mTarget = 0x0DE1;  // GL_TEXTURE_2D
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  ContextRegister mContexts;

  static unsigned sNextName;
};

}  // namespace Hollin
