// CImageBase, CImage and CImageNode: the one picture type of the game.
//
// A picture is a CBitmap description (size, depth, pitch, pixel pointer)
// whose pixels live either in memory of its own (system pictures: the back
// buffer, sprites, fonts, interface pictures), in a DirectDraw surface
// (video pictures such as the cursors, and the screen picture, which shows
// the front surface), or, once run-length encoded, in per-frame code buffers
// (see ImageRLE.cpp).
//
// Pixels: 8-bit pictures hold palette indices (0 transparent, 1 shadow);
// 16-bit pictures hold pixels of the display's format (RGB565 or RGB555),
// pure green being transparent. Drawing positions and source and clip left
// and right edges are rounded down to even numbers, so pixels move in pairs.
//
// Nothing is ever written or read outside a picture: clip rectangles are
// cut to the destination and source rectangles to the source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/Bitmap.h"
#include "graphics/DDrawFwd.h"
#include "graphics/Rect.h"
#include "graphics/Video.h"
#include "foundation/Point.h"

class CDrawnArea;
class CDeferredCopy;
struct CCopyBeside;
class CImage;
class CPalette;

enum ImageType {
    IMAGE_VIDEO = 0,
    IMAGE_SYSTEM = 1,
    IMAGE_SCREEN = 2,
    IMAGE_ALPHA = 3,
    IMAGE_OPACITY = 4,
    IMAGE_MULTIPLY = 5,
};

struct RLEFrame {
    int32_t codeCount = 0;   // codes of the frame (a value or literal code
                             // takes more than one byte)
    unsigned char* codes = nullptr;
    int32_t codeBytes = 0;   // length of `codes`: the decoders stop there
};

struct RLEHeader {
    int16_t frameCount = 0;
    int16_t currentFrame = 0;
    int16_t frameWidth = 0;
    int16_t height = 0;
    RLEFrame** frames = nullptr;
};

// One edge crossing of a scan line of the Gouraud triangle.
struct ScanlineData {
    int32_t x;
    int32_t intensity;  // 16.16
};

// Input of the texture-mapped triangle: three vertices, their texture
// coordinates and the 64-byte-wide 8-bit texture.
struct STexture {
    int32_t x[3];
    int32_t y[3];
    int32_t u[3];
    int32_t v[3];
    CImage* texture;
};

// A circular arc prepared by Calculate and drawn into an 8-bit mask by
// CImage::DrawArc. Angles in radians, growing clockwise on screen.
struct ArcData {
    double startAngle = 0;
    double endAngle = 0;
    int32_t radius = 0;
    int32_t diagonal = 0;
    int32_t centreX = 0, centreY = 0;
    int32_t startX = 0, startY = 0;
    int32_t endX = 0, endY = 0;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    int32_t work[4] = {};
    unsigned char* centre = nullptr;
    int32_t pitch = 0;

    void Calculate(const CPoint& p1, const CPoint& p2, double bend);
    void Offset(CPoint p)
    {
        centreX += p.x;
        centreY += p.y;
    }
};

// sin(0.785398163375), computed once.
extern const double SinPI4;

class CImageDescriptor {
public:
    CImageDescriptor() = default;
    explicit CImageDescriptor(const char* name);
    // The sum of the name's characters as signed bytes, taken as unsigned,
    // modulo size: two spellings differing in case usually hash apart.
    unsigned long GetHashValue(unsigned long size) const;
    bool operator==(const CImageDescriptor& o) const;

    char name[256] = {};
};

class CImageBase : public CBitmap, public CVideo {
public:
    enum Operation { OP_SET = 0, OP_XOR = 1, OP_CLEAR = 2 };

    CImageBase() = default;
    ~CImageBase() override;

    // A plain lock may write anywhere: a drawn area attached records the
    // whole picture. A writer that keeps to a rectangle names it; a reader,
    // or a writer that tells the area itself, locks to read.
    unsigned char* Lock() override;
    unsigned char* Lock(int x, int y) override;
    unsigned char* Lock(const CRect& written);
    unsigned char* LockToRead();
    // A writer that writes every pixel of the rectangle and reads none of
    // them (an opaque copy): a copy still pending there is not made.
    unsigned char* LockToOverwrite(const CRect& written);
    // A reader of `reads` alone, or a writer that tells the drawn area
    // itself: a copy deferred into the picture is made there only, and a
    // writer brings each place up to date (Settle) before it writes there.
    unsigned char* LockToRead(const CRect& reads);
    // Every copy still deferred into this picture (or into `r`) made now.
    void Settle();
    void Settle(const CRect& r);
    void Unlock() override;
    // What a writer that locked to read wrote, for the drawn area.
    void ReportWritten(const CRect& written);

    // The area that records this picture's writes from now on (none:
    // nothing records them). An area records one picture at a time.
    void AttachDrawnArea(CDrawnArea* area);
    CDrawnArea* GetDrawnArea() const { return drawnArea; }
    // A second area beside the drawn area, for a painter that keeps its
    // pixels from frame to frame: it records the same writes and the copies
    // made into the picture besides (a deferred copy's parts, which the
    // drawn area leaves out), so that it tells every place anything wrote
    // since it was cleared. An area records one picture at a time.
    void AttachWatchArea(CDrawnArea* area);
    CDrawnArea* GetWatchArea() const { return watchArea; }
    // The pixels of `r` stand as they were drawn: the cells of a copy
    // waiting there that lie wholly inside it are dropped unmade and wait
    // again at the next copy (as under an opaque picture), those it meets
    // in part are made. Nothing is written, so no area records it.
    void Keep(const CRect& r);

    int Init(const char* name, ImageType type);
    int Create(const char* name, ImageType type);
    int CreateSystemType(const char* name);
    int CreateVideoType(const char* name);
    void SetScreenSurface(DDSurface* surface, const DDSurfaceDesc* desc);

    unsigned char* LockImageSurface();
    int UnlockImageSurface();
    void Restore();

    void Clear();
    void Fill8Bit(unsigned char index);
    void Fill16Bit(unsigned short colour);
    void Clear(CPoint from, CPoint to);
    bool IsPixelTransparent(int x, int y);
    bool ScanTransparency();
    void SetScrollOffset(int x, int y);
    void SetScrollOffsetRelative(int dx, int dy);

    int Draw(int x, int y, CRect src, CRect* clip, CImage* dest, CRect* covered);
    int Draw(int x, int y, CRect* clip, CImage* dest, CRect* covered);
    int Draw(int x, int y, CImage* dest);
    bool ClipImage(int* x, int* y, CRect* src, CRect* clip);

    void FastBltAsm16to16(int x, int y, CRect src, CImage* dest);
    void FastBltAsm8to8(int x, int y, CRect src, CImage* dest);
    void proc_SpriteMacro(int x, int y, CRect src, CImage* dest, int shift);
    void FastBltC(int x, int y, CRect src, CImage* dest);
    void FastBltAsmAlphato16(int, int, CRect, CImage*) {}
    void FastBltAsm8to16Scale0(int x, int y, CRect src, CImage* dest) { proc_SpriteMacro(x, y, src, dest, 0); }
    void FastBltAsm8to16Scale1(int x, int y, CRect src, CImage* dest) { proc_SpriteMacro(x, y, src, dest, 1); }
    void FastBltAsm8to16Scale2(int x, int y, CRect src, CImage* dest) { proc_SpriteMacro(x, y, src, dest, 2); }
    void FastBltAsm8to16Scale3(int x, int y, CRect src, CImage* dest) { proc_SpriteMacro(x, y, src, dest, 3); }
    void FastBltAsm8to16Scale4(int x, int y, CRect src, CImage* dest) { proc_SpriteMacro(x, y, src, dest, 4); }
    void BlitToScreen(CImage* dest, CRect* src, CRect* clip);
    // This wrapping picture from its scroll offset into dest at (x, y); with
    // `part` (in dest's pixels) only what falls inside it, and dest's drawn
    // area is not told (the caller keeps it).
    void BlitScroll(int x, int y, int scrollX, int scrollY, CImage* dest);
    void BlitScroll(int x, int y, int scrollX, int scrollY, CImage* dest, const CRect& part);
    void BlitScroll(int x, int y, int scrollX, int scrollY, CImage* dest, const CRect* parts, int count);
    // The same with `beside`'s writer at work on this picture (CCopyBeside):
    // parts 0 to firstAfter - 1 (none of whose source pixels it writes) are
    // copied beside it, the rest once it has ended; the writer runs even when
    // nothing is copied.
    void BlitScroll(int x, int y, int scrollX, int scrollY, CImage* dest, const CRect* parts, int count,
                    const CCopyBeside& beside, int firstAfter);

    // Run-length sprites (ImageRLE.cpp).
    int Encode(int frames);
    static void InitAlpha();
    void DrawRLE(CImage* dest, int x, int y, CRect src);
    static short CheckEqual(const unsigned char* pixels, short x, short y, short pitch, short frameX,
                            short frameWidth);
    static short CheckNotEqual(const unsigned char* pixels, short x, short y, short pitch, short frameX,
                               short frameWidth);
    void FreeRLE();

    // The tables of the blends, [a][b] at a x 32 + b.
    static unsigned char _Alphatab[32 * 32];
    static unsigned char _Multiplytab[32 * 32];
    static unsigned char _Transtab[32 * 32];
    static inline uint32_t Transparent16Bit = 0x07E0;

    bool IsEncoded() const { return rle != nullptr; }
    const char* GetName() const { return name; }

    DDSurface* surface = nullptr;
    int32_t opacity = 32;
    RLEHeader* rle = nullptr;
    char name[512] = {};
    ImageType type = IMAGE_SYSTEM;
    int32_t scale = 0;
    CPalette* palette = nullptr;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t light = 0;
    int32_t hasTransparency = 0;
    int32_t encoded = 0;
    int32_t lockCount = 0;

protected:
    // Pixels in memory of the picture's own (system pictures): locking only
    // counts.
    bool inMemory = false;
    bool isScreen = false;
    // Attaches `area` in one of the two places an area records from.
    void AttachArea(CDrawnArea*& slot, CDrawnArea* area, bool watching);

    CDrawnArea* drawnArea = nullptr;
    CDrawnArea* watchArea = nullptr;
    // The deferred copy waiting to fill this picture, and the one waiting
    // to copy from it.
    CDeferredCopy* deferredInto = nullptr;
    CDeferredCopy* deferredFrom = nullptr;
    friend class CDeferredCopy;

    unsigned char* LockPixels();

    void MakeEmpty(int width, int height, int bits, ImageType type);
    // The colour table chosen by the light.
    const uint32_t* LightTable() const;
    void ReleaseSurface();
    // The DirectDraw side (ImageSurface.cpp).
    bool CreateVideoSurface(int width, int height);
    unsigned char* LockSurfacePixels();
    void UnlockSurfacePixels();
    // A video picture (colour-keyed surface) onto any destination.
    void BlitVideo(int x, int y, CRect src, CImage* dest);
    // The wrapping copy of BlitScroll, with a writer beside it or none.
    void CopyScrolled(int x, int y, int scrollX, int scrollY, CImage* dest, const CRect* parts, int count,
                      const CCopyBeside* beside, int firstAfter);
};

class CImage : public CImageBase {
public:
    CImage() = default;
    CImage(const char* name, ImageType type, bool encoded);
    CImage(int width, int height, int bitsPerPixel, ImageType type);
    ~CImage() override = default;

    // Drawing primitives (ImageDraw.cpp).
    void DrawLine16(CPoint from, CPoint to);
    void DrawLine16Aliased(CPoint from, CPoint to);
    void HalfIntensity(CRect* rect);
    void GammaRect(CRect* rect, int level);
    void ColorRect(CRect* rect, float f1, float f2, float f3);
    void FlatTriangle(int x0, int y0, int x1, int y1, int x2, int y2, unsigned char index);
    void DrawGouraudTriangle(CPoint& p, CPoint& q, CPoint& t, int ip, int iq, int it, unsigned short* table,
                             CPoint offset);
    void SetupGouraudLine(ScanlineData* edge, CPoint& p0, CPoint& p1, int i0, int i1);
    void FillScanlineBuffer(ScanlineData (*buffer)[1280], int top, int bottom, unsigned short* table);
    void ShadowScanlineBuffer(ScanlineData (*buffer)[1280], int top, int bottom, CPoint& offset);
    void FlatTexture(STexture* t);
    void DrawLine(CPoint a, CPoint b, CImageBase::Operation atA, CImageBase::Operation atB);
    void DrawArc(ArcData* arc);
    void DrawOctant1(ArcData* arc) { DrawOctant(arc, 1); }
    void DrawOctant2(ArcData* arc) { DrawOctant(arc, 2); }
    void DrawOctant3(ArcData* arc) { DrawOctant(arc, 3); }
    void DrawOctant4(ArcData* arc) { DrawOctant(arc, 4); }
    void DrawOctant5(ArcData* arc) { DrawOctant(arc, 5); }
    void DrawOctant6(ArcData* arc) { DrawOctant(arc, 6); }
    void DrawOctant7(ArcData* arc) { DrawOctant(arc, 7); }
    void DrawOctant8(ArcData* arc) { DrawOctant(arc, 8); }
    void FillWithShadow(const CPoint& first, const CPoint& from, const CPoint& to);
    void ClearShadow(unsigned char* buffer);
    void ClearShadow(unsigned char* buffer, CPoint offset, CPoint from, CPoint to);

    unsigned char pen = 0;
    unsigned short lineColor = 0;

private:
    void MaskOp(unsigned char* base, int x, int y, int op);
    void DrawOctant(ArcData* arc, int octant);
};

class CImageNode : public CImage {
public:
    CImageNode(const char* file, ImageType type, bool encoded) : CImage(file, type, encoded), key(file) {}
    CImageNode(int width, int height, int bits, ImageType type) : CImage(width, height, bits, type) {}
    ~CImageNode() override = default;

    const CImageDescriptor& GetHashKey() const { return key; }

    CImageDescriptor key;
    int32_t refCount = 1;
    // Entered in the sprites' picture cache (private copies are not).
    bool inCache = false;
};
