/*
 * Holds vertices in ordinary memory and draws them through vertex-array objects. Writers bracket
 * their changes with Lock() and Unlock(). Drawing calls RenderLock_Part1(), sets the array
 * pointers if it answers true, reports that to RenderLock_Part2(), draws, and ends with
 * RenderUnlock(). mLock and mRender both start at the first record, so what is written is what
 * gets drawn. Init() needs a current OpenGL context.
 */
#include "RenderStuff/VertexBuffer.h"

#include <cstdlib>
#include <new>

#include "Elements/Logging.h"
#include "RenderStuff/GLFunctions.h"
#include "RenderStuff/OurContext.h"

namespace Hollin {

HX_FILE_LOGGER(vblog);

int VertexBuffer::mMaxDMALen = 0;
bool VertexBuffer::mUseAbilities = false;
bool VertexBuffer::sChecked = false;

VertexBuffer::VertexBuffer() = default;

VertexBuffer::VertexBuffer(unsigned long size, unsigned long stride) { Init(size, stride); }

void VertexBuffer::envCheck() {
  if (sChecked) return;
  sChecked = true;
  // The vertex-array-range limit has no counterpart here; the fence and
  // range extensions of the original host are absent, so the limit stays 0
  // and the abilities off.
  mMaxDMALen = 0;
  vblog.info("Max Verts for array range:%d", mMaxDMALen);
  if (hasGLExtension("GL_APPLE_vertex_array_object") && hasGLExtension("GL_APPLE_fence")) {
    vblog.info("GL_APPLE_vertex_array_object and GL_APPLE_fence available.");
  }
  mUseAbilities = false;
}

void VertexBuffer::Init(unsigned long newSize, unsigned long newStride) {
  changedBytes = 0;
  size = static_cast<unsigned>(newSize);
  stride = static_cast<unsigned>(newStride);
  // Whole vertices only: 100 bytes with a stride of 32 give 3. A zero stride gives 0 instead of a
  // division by zero.
  count = stride ? size / stride : 0;
  envCheck();
  for (Record& r : mRecords) {
    if (r.data == nullptr) {
      // calloc may answer null for zero bytes, which would look like running out of memory, so at
      // least one byte is requested.
      r.data = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
      if (r.data == nullptr) throw std::bad_alloc();
    }
    if (r.vao == 0) {
      hgl::GenVertexArrays(1, &r.vao);
      getGLErrors_("glGenVertexArraysAPPLE", __FILE__, __LINE__);
    }
    // A generated name becomes a real vertex-array object only when it is first bound.
    hgl::BindVertexArray(r.vao);
    getGLErrors_("glBindVertexArrayAPPLE", __FILE__, __LINE__);
  }
  // Unbinds, so that array settings made elsewhere do not land in the last record's object.
  hgl::BindVertexArray(0);
}

VertexBuffer::~VertexBuffer() {
  for (Record& r : mRecords) {
    if (r.vao != 0) {
      // OpenGL calls need a current context; the vertex memory below is freed with or without one.
      if (r.bound && SDL_GL_GetCurrentContext() != nullptr) hgl::DeleteVertexArrays(1, &r.vao);
      r.vao = 0;
    }
    std::free(r.data);
    r.data = nullptr;
  }
  if (SDL_GL_GetCurrentContext() != nullptr) hgl::BindVertexArray(0);
}

void VertexBuffer::Lock(void** data) {
  // Without fences there is nothing to wait for: client memory is read by
  // the draw call itself.
  if (data) *data = mLock->data;
  mLock->dirty = 1;
  changed = 0;
  ++lockCount;
}

void VertexBuffer::BytesChanged(unsigned long n) {
  changed = 1;
  // Keeps the largest extent reported, so a smaller later report does not shrink it.
  if (n > changedBytes) changedBytes = static_cast<unsigned>(n);
}

void VertexBuffer::Unlock() {
  changed = 1;
  --lockCount;
  changedBytes = size;
}

bool VertexBuffer::RenderLock_Part1() {
  hgl::BindVertexArray(mRender->vao);
  mRender->bound = 1;
  return mRender->arraysSet == 0;
}

void VertexBuffer::RenderLock_Part2(bool arraysNowSet) {
  if (mRender->dirty && static_cast<int>(count) <= mMaxDMALen && mUseAbilities) {
    mRender->dirty = 0;
    changedBytes = 0;
  }
  // The vertex-array object remembers its pointers, so from now on RenderLock_Part1() answers
  // false for this record.
  if (arraysNowSet) mRender->arraysSet = 1;
}

void VertexBuffer::RenderUnlock() { hgl::BindVertexArray(0); }

void VertexBuffer::TestBind() {
  // Selects the unit that TexCoordPointer below applies to.
  hgl::ClientActiveTexture(GL_TEXTURE0);
  // Expects 3 position floats at byte 0, 2 texture coordinates at 12 and 4 colour floats at 20, so
  // a vertex takes at least 36 bytes.
  hgl::VertexPointer(3, GL_FLOAT, stride, mRender->data);
  hgl::TexCoordPointer(2, GL_FLOAT, stride, mRender->data + 12);
  hgl::ColorPointer(4, GL_FLOAT, stride, mRender->data + 20);
  hgl::EnableClientState(GL_VERTEX_ARRAY);
  hgl::EnableClientState(GL_TEXTURE_COORD_ARRAY);
  hgl::EnableClientState(GL_COLOR_ARRAY);
}

void VertexBuffer::TestDraw(unsigned mode, int n) { hgl::DrawArrays(mode, 0, n); }

}  // namespace Hollin
