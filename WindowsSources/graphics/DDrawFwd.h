// The DirectDraw surface types as the picture code names them.
#pragma once

namespace Windows {
struct IDirectDrawSurface7;
struct DDSURFACEDESC2;
}  // namespace Windows

using DDSurface = Windows::IDirectDrawSurface7;
using DDSurfaceDesc = Windows::DDSURFACEDESC2;
