// Direct3D 7 as the layer offers it: the published records, state numbers
// and interfaces, in their published order.
#pragma once

#include "DirectXCompat/core/ddraw.h"

namespace Windows {

typedef float D3DVALUE;
typedef DWORD D3DCOLOR;

// Two views of the same 16 floats: _12 is m[0][1] and _41 is m[3][0], the first number being the
// row. Row vectors are used, so translation is in _41, _42 and _43.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
// 16 floats of 4 bytes; padding or an added member would break code that copies the matrix as raw
// memory.
static_assert(sizeof(D3DMATRIX) == 64, "published layout");

struct D3DRECT {
  LONG x1, y1, x2, y2;
};

// The numbers have gaps and are part of the interface, so a new state must be given its published
// number and not simply the next one. The fixed DWORD base lets the enum hold state numbers that
// are not listed.
enum D3DRENDERSTATETYPE : DWORD {
  D3DRENDERSTATE_ANTIALIAS = 2,
  D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_FILLMODE = 8,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_LINEPATTERN = 10,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_ALPHATESTENABLE = 15,
  D3DRENDERSTATE_LASTPIXEL = 16,
  // This state and D3DRENDERSTATE_DESTBLEND take the D3DBLEND values; they have an effect once
  // D3DRENDERSTATE_ALPHABLENDENABLE is on.
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_CULLMODE = 22,
  // Takes a D3DCMP value, as D3DRENDERSTATE_ALPHAFUNC does.
  D3DRENDERSTATE_ZFUNC = 23,
  D3DRENDERSTATE_ALPHAREF = 24,
  D3DRENDERSTATE_ALPHAFUNC = 25,
  D3DRENDERSTATE_DITHERENABLE = 26,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_FOGENABLE = 28,
  D3DRENDERSTATE_SPECULARENABLE = 29,
  D3DRENDERSTATE_COLORKEYENABLE = 41,
  // The constant colour that a texture stage reads through D3DTA_TFACTOR.
  D3DRENDERSTATE_TEXTUREFACTOR = 60,
  D3DRENDERSTATE_LIGHTING = 137,
};
// Greater than the highest state listed, 137, so a table of this size can be indexed directly by
// each of them.
constexpr int kRenderStateCount = 152;

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // A matrix element is a float, but stage states travel as DWORD, so its bit pattern is passed,
  // not a converted integer. D3DTSS_MIPMAPLODBIAS works the same way.
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_TEXCOORDINDEX = 11,
  // Sets both directions at once, where the next two set U and V separately.
  D3DTSS_ADDRESS = 12,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_BORDERCOLOR = 15,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_MIPMAPLODBIAS = 19,
  D3DTSS_MAXMIPLEVEL = 20,
  D3DTSS_MAXANISOTROPY = 21,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};

// Texture operations.
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
constexpr DWORD D3DTOP_MODULATE = 4;
// Doubles the product, so that two inputs of 0.5 give 0.5 instead of 0.25; the 4X form gives 1.0.
// Results are clamped to 1.
constexpr DWORD D3DTOP_MODULATE2X = 5;
constexpr DWORD D3DTOP_MODULATE4X = 6;
constexpr DWORD D3DTOP_ADD = 7;
// Treats the colours as signed vectors around 0.5 and puts the scaled dot product into the
// channels: (0.5, 0.5, 1) with itself gives 4 * 0.25 = 1.
constexpr DWORD D3DTOP_DOTPRODUCT3 = 24;
// Texture arguments.
constexpr DWORD D3DTA_DIFFUSE = 0;
// The result of the previous stage; in stage 0 it stands for the diffuse colour.
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;
constexpr DWORD D3DTA_SPECULAR = 4;
// A modifier to be combined with one of the sources above: 0x10 | D3DTA_TEXTURE = 0x12 reads one
// minus the texture value. D3DTA_ALPHAREPLICATE combines in the same way.
constexpr DWORD D3DTA_COMPLEMENT = 0x10;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x20;
// Filters.
constexpr DWORD D3DTFG_POINT = 1;
constexpr DWORD D3DTFG_LINEAR = 2;
constexpr DWORD D3DTFN_POINT = 1;
constexpr DWORD D3DTFN_LINEAR = 2;
// Mip filters are numbered one higher than the others, because 1 means no mipmapping. Passing
// D3DTFN_POINT as a mip filter would therefore switch mipmaps off, and D3DTFN_LINEAR would select
// point.
constexpr DWORD D3DTFP_NONE = 1;
constexpr DWORD D3DTFP_POINT = 2;
constexpr DWORD D3DTFP_LINEAR = 3;
// Address modes.
constexpr DWORD D3DTADDRESS_WRAP = 1;
// A coordinate of 1.25 reads at 0.75 here, at 0.25 with wrap and at the edge with clamp.
constexpr DWORD D3DTADDRESS_MIRROR = 2;
constexpr DWORD D3DTADDRESS_CLAMP = 3;
// Outside 0 to 1 the colour comes from D3DTSS_BORDERCOLOR.
constexpr DWORD D3DTADDRESS_BORDER = 4;
// Blend factors.
constexpr DWORD D3DBLEND_ZERO = 1;
constexpr DWORD D3DBLEND_ONE = 2;
constexpr DWORD D3DBLEND_SRCCOLOR = 3;
constexpr DWORD D3DBLEND_INVSRCCOLOR = 4;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
// Paired with D3DBLEND_SRCALPHA for ordinary transparency: a source alpha of 0.25 gives a quarter
// of the new colour and three quarters of the old.
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DBLEND_DESTALPHA = 7;
constexpr DWORD D3DBLEND_INVDESTALPHA = 8;
constexpr DWORD D3DBLEND_DESTCOLOR = 9;
// Comparison functions.
constexpr DWORD D3DCMP_NEVER = 1;
constexpr DWORD D3DCMP_LESS = 2;
constexpr DWORD D3DCMP_EQUAL = 3;
// One less than each value is a bit set: 1 for less, 2 for equal, 4 for greater. Here 4 - 1 = 3,
// which is less or equal. The new value is on the left of the comparison.
constexpr DWORD D3DCMP_LESSEQUAL = 4;
constexpr DWORD D3DCMP_GREATER = 5;
constexpr DWORD D3DCMP_NOTEQUAL = 6;
constexpr DWORD D3DCMP_GREATEREQUAL = 7;
constexpr DWORD D3DCMP_ALWAYS = 8;

// Vertices pass through world, view and projection in that order. The numbers are not consecutive,
// so a table indexed by them needs room for the texture entries from 16 up.
enum D3DTRANSFORMSTATETYPE : DWORD {
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
  D3DTRANSFORMSTATE_TEXTURE0 = 16,
};

// The draw calls take vertex or index counts, not primitive counts: six vertices make two
// triangles as a list but four as a strip or a fan.
enum D3DPRIMITIVETYPE : DWORD {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format flags.
constexpr DWORD D3DFVF_XYZ = 0x002;
// Marks positions already in screen space, with a fourth float for 1/w; they bypass the
// transforms. It is an alternative to D3DFVF_XYZ and is not combined with it.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEX1 = 0x100;
// The texture bits are a count and not separate flags: 0x100 is one coordinate set and 0x200 is
// two, so the two must not be ORed. D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 is 0x112, a vertex of
// 12 + 12 + 8 = 32 bytes with two-part texture coordinates.
constexpr DWORD D3DFVF_TEX2 = 0x200;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
// Combined with D3DCLEAR_TARGET as 0x3 to clear colour and depth in one call; Clear uses its z
// argument when this bit is set.
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Device capabilities.
constexpr DWORD D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000;
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x80000;

// Enumeration answers.
constexpr HRESULT D3DENUMRET_CANCEL = 0;
// Continuing is the nonzero answer. Since D3DENUMRET_CANCEL is 0, the same as S_OK, a callback
// that returns the usual success code ends the enumeration after the first item.
constexpr HRESULT D3DENUMRET_OK = 1;

struct D3DPRIMCAPS {
  DWORD dwSize;
  DWORD dwMiscCaps;
  DWORD dwRasterCaps;
  DWORD dwZCmpCaps;
  DWORD dwSrcBlendCaps;
  DWORD dwDestBlendCaps;
  DWORD dwAlphaCmpCaps;
  DWORD dwShadeCaps;
  DWORD dwTextureCaps;
  DWORD dwTextureFilterCaps;
  DWORD dwTextureBlendCaps;
  DWORD dwTextureAddressCaps;
  DWORD dwStippleWidth;
  DWORD dwStippleHeight;
};

// Unlike D3DPRIMCAPS, this record has no size field, so nothing in it tells a reader which layout
// was used; the order and widths must stay as they are.
struct _D3DDeviceDesc7 {
  DWORD dwDevCaps;
  D3DPRIMCAPS dpcLineCaps;
  D3DPRIMCAPS dpcTriCaps;
  DWORD dwDeviceRenderBitDepth;
  DWORD dwDeviceZBufferBitDepth;
  DWORD dwMinTextureWidth, dwMinTextureHeight;
  DWORD dwMaxTextureWidth, dwMaxTextureHeight;
  DWORD dwMaxTextureRepeat;
  DWORD dwMaxTextureAspectRatio;
  DWORD dwMaxAnisotropy;
  D3DVALUE dvGuardBandLeft, dvGuardBandTop, dvGuardBandRight, dvGuardBandBottom;
  D3DVALUE dvExtentsAdjust;
  DWORD dwStencilCaps;
  DWORD dwFVFCaps;
  DWORD dwTextureOpCaps;
  WORD wMaxTextureBlendStages;
  WORD wMaxSimultaneousTextures;
  DWORD dwMaxActiveLights;
  D3DVALUE dvMaxVertexW;
  GUID deviceGUID;
  WORD wMaxUserClipPlanes;
  WORD wMaxVertexBlendMatrices;
  DWORD dwVertexProcessingCaps;
  DWORD dwReserved1, dwReserved2, dwReserved3, dwReserved4;
};
typedef _D3DDeviceDesc7 D3DDEVICEDESC7;
// 4 for dwDevCaps, 2 * 56 for the two D3DPRIMCAPS, and 120 for the rest including the 16-byte GUID
// make 236.
static_assert(sizeof(D3DDEVICEDESC7) == 236, "published layout");

struct D3DVERTEXBUFFERDESC {
  DWORD dwSize;
  DWORD dwCaps;
  DWORD dwFVF;
  DWORD dwNumVertices;
};

// Declarations are enough here, as the interfaces below only use pointers to these types. The
// interfaces also refer to one another, so they must be named before the first one is defined.
struct D3DVIEWPORT7;
struct D3DMATERIAL7;
struct D3DLIGHT7;
struct D3DCLIPSTATUS;
struct D3DDRAWPRIMITIVESTRIDEDDATA;
struct IDirect3D7;
struct IDirect3DDevice7;
struct IDirect3DVertexBuffer7;

typedef HRESULT (*LPD3DENUMPIXELFORMATSCALLBACK)(DDPIXELFORMAT* format, void* context);
// The context pointer is the one given to EnumDevices, handed through so that a callback can reach
// its caller's data.
typedef HRESULT (*LPD3DENUMDEVICESCALLBACK7)(char* description, char* name, D3DDEVICEDESC7* desc,
                                             void* context);

// The order of the virtual functions fixes their slots in the virtual table, so inserting or
// moving one in these interfaces breaks separately built code that calls through them.
struct IDirect3DVertexBuffer7 : IUnknown {
  // The pointer stored in data may be used until Unlock is called.
  virtual HRESULT Lock(DWORD flags, void** data, DWORD* size) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT ProcessVertices(DWORD op, DWORD destIndex, DWORD count, IDirect3DVertexBuffer7* source,
                                  DWORD sourceIndex, IDirect3DDevice7* device, DWORD flags) = 0;
  virtual HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) = 0;
  virtual HRESULT Optimize(IDirect3DDevice7* device, DWORD flags) = 0;
  virtual HRESULT ProcessVerticesStrided(DWORD op, DWORD destIndex, DWORD count,
                                         D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD fvf,
                                         IDirect3DDevice7* device, DWORD flags) = 0;
};

struct IDirect3D7 : IUnknown {
  virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) = 0;
  // Interfaces returned through an out parameter follow the COM rule: the caller owns a reference
  // and must release it.
  virtual HRESULT CreateDevice(REFIID guid, IDirectDrawSurface7* target, IDirect3DDevice7** out) = 0;
  virtual HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** out, DWORD flags) = 0;
  virtual HRESULT EnumZBufferFormats(REFIID guid, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
  virtual HRESULT EvictManagedTextures() = 0;
};

struct IDirect3DDevice7 : IUnknown {
  virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
  virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
  // Draw calls belong between this and EndScene.
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT GetDirect3D(IDirect3D7** out) = 0;
  virtual HRESULT SetRenderTarget(IDirectDrawSurface7* target, DWORD flags) = 0;
  virtual HRESULT GetRenderTarget(IDirectDrawSurface7** out) = 0;
  virtual HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(D3DVIEWPORT7* viewport) = 0;
  virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
  virtual HRESULT SetMaterial(D3DMATERIAL7* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL7* material) = 0;
  virtual HRESULT SetLight(DWORD index, D3DLIGHT7* light) = 0;
  virtual HRESULT GetLight(DWORD index, D3DLIGHT7* light) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT BeginStateBlock() = 0;
  // Returns the handle of the states recorded since BeginStateBlock, for use with ApplyStateBlock,
  // CaptureStateBlock and DeleteStateBlock.
  virtual HRESULT EndStateBlock(DWORD* block) = 0;
  virtual HRESULT PreLoad(IDirectDrawSurface7* texture) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, DWORD flags) = 0;
  // Indices are 16-bit, so one call can address at most 65536 vertices.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertexCount,
                                       WORD* indices, DWORD indexCount, DWORD flags) = 0;
  virtual HRESULT SetClipStatus(D3DCLIPSTATUS* status) = 0;
  virtual HRESULT GetClipStatus(D3DCLIPSTATUS* status) = 0;
  virtual HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data,
                                       DWORD count, DWORD flags) = 0;
  virtual HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf,
                                              D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD vertexCount,
                                              WORD* indices, DWORD indexCount, DWORD flags) = 0;
  virtual HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start,
                                  DWORD count, DWORD flags) = 0;
  virtual HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start,
                                         DWORD count, WORD* indices, DWORD indexCount, DWORD flags) = 0;
  virtual HRESULT ComputeSphereVisibility(void* centers, float* radii, DWORD count, DWORD flags,
                                          DWORD* result) = 0;
  virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** out) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT ValidateDevice(DWORD* passes) = 0;
  virtual HRESULT ApplyStateBlock(DWORD block) = 0;
  virtual HRESULT CaptureStateBlock(DWORD block) = 0;
  virtual HRESULT DeleteStateBlock(DWORD block) = 0;
  virtual HRESULT CreateStateBlock(DWORD type, DWORD* block) = 0;
  virtual HRESULT Load(IDirectDrawSurface7* dest, POINT* point, IDirectDrawSurface7* source, RECT* rect,
                       DWORD flags) = 0;
  // Separate from SetLight, which stores the properties of a light; both are needed before a light
  // has its intended effect.
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT GetLightEnable(DWORD index, BOOL* enabled) = 0;
  // Points to four values, the a, b, c and d of the plane equation.
  virtual HRESULT SetClipPlane(DWORD index, D3DVALUE* plane) = 0;
  virtual HRESULT GetClipPlane(DWORD index, D3DVALUE* plane) = 0;
  virtual HRESULT GetInfo(DWORD id, void* info, DWORD size) = 0;
};

}  // namespace Windows
