// A device context's drawing target over a surface's pixel memory. The
// off-screen world is a plain record of the memory's shape here: nothing
// draws through it, but lock and unlock tell the surface when drawing starts
// and which rectangle changed.
#pragma once

namespace Hollin {

struct DRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class SurfaceLockNotification {
 public:
  virtual ~SurfaceLockNotification() = default;
  virtual void WillLock() {}
  virtual void DoneUnlock(const DRect&) {}
};

struct NativeBitmapFormat {
  int bitsPerPixel = 0;  // 16 or 32
  int hasAlpha = 0;
};

// The off-screen world over the caller's (or its own) pixel memory.
struct OffscreenWorld {
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  char* pixels = nullptr;
  bool ownsPixels = false;
};

class NativeBitmapRender {
 public:
  NativeBitmapRender() = default;
  ~NativeBitmapRender();
  NativeBitmapRender(const NativeBitmapRender&) = delete;
  NativeBitmapRender& operator=(const NativeBitmapRender&) = delete;

  // Throws osExcept for a 16-bit format with alpha and for depths other than
  // 16 and 32. A rowBytes of 0 means width x bytes per pixel.
  void Init(int width, int height, const NativeBitmapFormat& format, int rowBytes, char* pixels);
  void Lock();
  // Null: the whole bitmap changed.
  void Unlock(const DRect* changed);
  void SetLockNotification(SurfaceLockNotification* notification) { mNotification = notification; }
  void DebugRender(bool) {}

  const NativeBitmapFormat& format() const { return mFormat; }
  int lockCount() const { return mLockCount; }
  // The drawing target (null before Init) and the port current while locked.
  const OffscreenWorld* world() const { return mWorld; }
  static const OffscreenWorld* currentPort() { return sCurrentPort; }

 private:
  NativeBitmapFormat mFormat;
  int mLockCount = 0;
  SurfaceLockNotification* mNotification = nullptr;
  OffscreenWorld* mWorld = nullptr;
  const OffscreenWorld* mSavedPort = nullptr;

  static const OffscreenWorld* sCurrentPort;
};

// The current drawing port and its clip rectangle, the two things of the
// desktop's drawing state the game asks for. The port is the off-screen
// world locked for drawing, or null for the window's own port; there is no
// graphics device apart from it here, so the device answered is null.
void GetGWorld(const OffscreenWorld** port, void** device);
// Keeps the clip rectangle of drawing through the port (null: none). Nothing
// draws through a port here, so the rectangle is only kept.
void ClipRect(const DRect* rect);
DRect currentClipRect();

// The device context a surface hands out.
class HDCImp {
 public:
  NativeBitmapRender* mRender = nullptr;
  void InitText() {}
};

}  // namespace Hollin
