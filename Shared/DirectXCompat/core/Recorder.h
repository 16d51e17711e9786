// A debugging aid of the Direct3D emulation: the indexed primitives of one
// frame written as text in the 3D metafile syntax to "rendering.3dmf" in the
// user folder, started by debug key bit 3 at "BeginScene" and ended at
// "Present". The cached rendering classes wrap OpenGL display lists.
#pragma once

#include <fstream>
#include <string>

namespace Hollin {

// Debug-key bits; bit 3 (8) asks for one recorded frame.
extern unsigned gDebugKeys;

class Recorder {
 public:
  Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The recorder of the process, made by the first Direct3D device.
  static Recorder* me;
  static Recorder& make();
  // Seconds source of trigger's five-second rule (tests replace it).
  static double (*clock)();

  void ind();
  void startRecording();
  void cleanRecording();
  void trigger(const char* event);
  void recIndexedPrimitive(int mode, const float* vertices, int stride, int vertexCount, const short* indices,
                           int indexCount);
  static const char* enum2str(int mode);

  bool recording() const { return mRecording != 0; }
  // Where the file was opened (empty when it could not be).
  const std::string& path() const { return mPath; }

 private:
  std::ofstream mOut;
  int mRecording = 0;
  int mIndent = 0;
  std::string mPath;
};

class CachedRendering {
 public:
  CachedRendering() = default;
  virtual ~CachedRendering();
  CachedRendering(const CachedRendering&) = delete;
  CachedRendering& operator=(const CachedRendering&) = delete;

  void Init();
  bool HasData() const { return mList != 0; }
  void Done();
  virtual void StartRecord(bool execute);
  virtual void DoneRecord();
  void Render();

  unsigned list() const { return mList; }
  int depth() const { return mDepth; }

 protected:
  void beginList(bool execute);
  unsigned mList = 0;
  int mDepth = 0;
};

class CachedRendering_HoldOff : public CachedRendering {
 public:
  CachedRendering_HoldOff() { mDepth = -1; }
  void Init() {
    CachedRendering::Init();
    mDepth = -1;
  }
  void StartRecord(bool execute) override;
  void DoneRecord() override;
};

}  // namespace Hollin
