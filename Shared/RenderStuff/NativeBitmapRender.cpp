/*
 * Keeps a record of a bitmap's pixel memory and makes it the current drawing port between the
 * outermost Lock() and its matching Unlock(). Init() comes first, as it creates the record that
 * Lock() publishes. The current port is one static pointer shared by all bitmaps, so each lock
 * saves the previous port and the last unlock puts it back.
 */
#include "RenderStuff/NativeBitmapRender.h"

#include <cstdlib>

#include "Elements/Logging.h"

namespace Hollin {

const OffscreenWorld* NativeBitmapRender::sCurrentPort = nullptr;

NativeBitmapRender::~NativeBitmapRender() {
  if (mWorld) {
    if (sCurrentPort == mWorld) sCurrentPort = mSavedPort;
    if (mWorld->ownsPixels) std::free(mWorld->pixels);
    delete mWorld;
  }
}

void NativeBitmapRender::Init(int width, int height, const NativeBitmapFormat& format, int rowBytes,
                              char* pixels) {
  const OffscreenWorld* saved = sCurrentPort;
  mFormat = format;
  if (format.bitsPerPixel == 16) {
    if (format.hasAlpha) throw osExcept("alpha not supported for 16 bit", 0, sourceFileBaseName(__FILE__), 64);
  } else if (format.bitsPerPixel != 32) {
    throw osExcept("format not understood", 0, sourceFileBaseName(__FILE__), 72);
  }
  if (width < 0 || height < 0) throw osExcept("QTNewGWorld", static_cast<unsigned>(-50), sourceFileBaseName(__FILE__), 108);
  auto* world = new OffscreenWorld;
  world->width = width;
  world->height = height;
  // Bits are turned into bytes here: a width of 10 at 16 bits gives 20 bytes per row, without
  // padding.
  world->rowBytes = rowBytes != 0 ? rowBytes : width * format.bitsPerPixel / 8;
  if (pixels) {
    world->pixels = pixels;
  } else {
    // The extra byte keeps the request above zero for an empty bitmap, so a null result can only
    // mean that memory ran out.
    world->pixels = static_cast<char*>(std::calloc(static_cast<size_t>(world->rowBytes) * height + 1, 1));
    world->ownsPixels = true;
    if (world->pixels == nullptr) {
      delete world;
      throw osExcept("QTNewGWorld", static_cast<unsigned>(-108), sourceFileBaseName(__FILE__), 108);
    }
  }
  if (mWorld) {
    if (mWorld->ownsPixels) std::free(mWorld->pixels);
    delete mWorld;
  }
  mWorld = world;
  sCurrentPort = saved;
}

void NativeBitmapRender::Lock() {
  // Nested locks only count; notifying and saving the port again would overwrite mSavedPort with
  // this bitmap's own world.
  if (mLockCount == 0) {
    if (mNotification) mNotification->WillLock();
    mSavedPort = sCurrentPort;
    sCurrentPort = mWorld;
  }
  ++mLockCount;
}

void NativeBitmapRender::Unlock(const DRect* changed) {
  --mLockCount;
  if (mLockCount > 0) return;
  mLockCount = 0;
  sCurrentPort = mSavedPort;
  if (mNotification) {
    if (changed) {
      mNotification->DoneUnlock(*changed);
    } else {
      // The rectangle starts at 0, 0 by default, so only the far edges need setting.
      DRect whole;
      whole.right = mWorld ? mWorld->width : 0;
      whole.bottom = mWorld ? mWorld->height : 0;
      mNotification->DoneUnlock(whole);
    }
  }
}

namespace {
DRect gClipRect;
}  // namespace

void GetGWorld(const OffscreenWorld** port, void** device) {
  if (port) *port = NativeBitmapRender::currentPort();
  if (device) *device = nullptr;
}

void ClipRect(const DRect* rect) { gClipRect = rect ? *rect : DRect{}; }

DRect currentClipRect() { return gClipRect; }

}  // namespace Hollin
