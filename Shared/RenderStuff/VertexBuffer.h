// A vertex store in client memory for the Direct3D emulation: two records
// (only the first is drawn from), each with its vertex-array object.
#pragma once

#include <cstddef>

namespace Hollin {

class VertexBuffer {
 public:
  struct Record {
    unsigned char* data = nullptr;
    unsigned vao = 0;
    unsigned fence = 0;
    int arraysSet = 0;
    int dirty = 0;
    int bound = 0;
  };

  VertexBuffer();
  VertexBuffer(unsigned long size, unsigned long stride);
  virtual ~VertexBuffer();
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  void Init(unsigned long size, unsigned long stride);
  void Lock(void** data);
  void BytesChanged(unsigned long n);
  void Unlock();
  bool RenderLock_Part1();
  void RenderLock_Part2(bool arraysNowSet);
  void RenderUnlock();
  void TestBind();
  void TestDraw(unsigned mode, int count);

  Record mRecords[2];
  Record* mLock = &mRecords[0];
  Record* mRender = &mRecords[0];
  unsigned size = 0;
  unsigned stride = 0;
  unsigned count = 0;
  int lockCount = 0;
  unsigned changedBytes = 0;
  int changed = 0;

  // The driver's vertex-array-range limit (0 until checked) and whether
  // vertex-array objects and fences are both offered by the host's
  // extensions. Neither extension exists on Mesa: the plain path is used.
  static int mMaxDMALen;
  static bool mUseAbilities;
  static bool sChecked;

 private:
  static void envCheck();
};

}  // namespace Hollin
