// The DirectDraw surface types as the picture code names them.
#pragma once

struct DDSurface;
struct DDSurfaceDesc;
