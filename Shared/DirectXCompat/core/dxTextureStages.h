// The render states and texture-stage states of one Direct3D device, turned
// into OpenGL fixed-function state: texture units through the combiner,
// blending, alpha test and depth test. Render states apply at once; stage
// records apply lazily, just before a draw.
#pragma once

#include <vector>

#include "DirectXCompat/core/d3d.h"
#include "RenderStuff/OurContext.h"

namespace Hollin {

class IDirectDrawSurfaceImp7;

class dxTextureStages {
 public:
  struct Stage {
    int dirty;
    unsigned target;
    IDirectDrawSurfaceImp7* texture;
    unsigned long colorOp, colorArg1, colorArg2;
    unsigned long alphaOp, alphaArg1, alphaArg2;
    unsigned long magFilter, minFilter, mipFilter;
    float lodBias;
    unsigned long addressU, addressV;
  };

  struct FullState {
    Stage stages[8];
    int unused100;
    unsigned long renderStates[Windows::kRenderStateCount];
    float textureFactor[4];
    unsigned srcBlend;
    unsigned destBlend;
  };

  static constexpr int kStackDepth = 4;

  dxTextureStages();
  ~dxTextureStages();
  dxTextureStages(const dxTextureStages&) = delete;
  dxTextureStages& operator=(const dxTextureStages&) = delete;

  void SetContext(const OurContext& context) { mContext = context; }
  const OurContext& context() const { return mContext; }

  // 0 applied, 1 only stored, -2020 for a state number outside 0 to 151.
  long SetState(Windows::D3DRENDERSTATETYPE state, unsigned long value);
  // Records only; 0, or -2020 for a stage at or above the stages in use.
  long SetState(unsigned long stage, Windows::D3DTEXTURESTAGESTATETYPE type, unsigned long value);
  void SetTexture(int stage, IDirectDrawSurfaceImp7* surface);
  void GetTexture(int stage, IDirectDrawSurfaceImp7** out) const;
  void Update(bool full);
  void UpdateStage(int stage, bool disableAllTargets);
  void Push();
  void Pop();
  void SetOneTextureOnly();
  void SetColorOnly();
  void SetBasicAlphaBlending();
  void SetNoBlending();

  static void warnTextureDelete(IDirectDrawSurfaceImp7* surface);
  void warnTextureDelete(IDirectDrawSurfaceImp7* surface, FullState* state, bool unbind);
  static unsigned d3d2glTexAddress(unsigned long mode, unsigned long target);

  const FullState& state() const { return mState; }
  int highestEnabledStage() const { return mHighestEnabled; }
  int stackDepth() const { return mStackUsed; }
  int stagesInUse() const { return mStagesInUse; }
  const FullState& savedState(int slot) const { return mStack[slot]; }

  static std::vector<dxTextureStages*> gAllObjs;
  static const unsigned gAllTexTypes[3];
  static unsigned gl_HasMirroredRepeat;
  static bool gl_HasLODBias;
  static unsigned gAlphaFunc;
  static float gAlphaRef;

 private:
  void useContext();
  void resetState(FullState& s);

  FullState mState;
  int mHighestEnabled = 0;
  FullState mStack[kStackDepth];
  int mStackUsed = 0;
  int mStagesInUse = 2;
  OurContext mContext;
};

}  // namespace Hollin
