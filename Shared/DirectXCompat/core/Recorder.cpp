/*
 * Writes the indexed primitives of a requested frame to a text file, and manages OpenGL display
 * lists for cached drawing. For the recorder, trigger opens and closes the frame, and
 * recIndexedPrimitive writes only between the two. For the lists, mDepth carries the state: 0 is
 * idle, 1 is recording, and -1 means that the hold-off class will discard its next recording.
 */
#include "DirectXCompat/core/Recorder.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "Elements/GamePaths.h"
#include "RenderStuff/GLFunctions.h"
#include "RenderStuff/OurContext.h"

namespace Hollin {

unsigned gDebugKeys = 0;
Recorder* Recorder::me = nullptr;

namespace {
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Far enough back that the first request passes the five-second test.
double gLastStart = -1.0e9;
}  // namespace

double (*Recorder::clock)() = &steadySeconds;

Recorder& Recorder::make() {
  if (me == nullptr) me = new Recorder;
  return *me;
}

Recorder::Recorder() {
  // The file belongs to the user folder: the working folder may be anywhere
  // and is never written.
  if (GameFileWritePath("rendering.3dmf", mPath)) {
    mOut.open(mPath, std::ios::out | std::ios::trunc);
  }
  if (!mOut.is_open()) mPath.clear();
}

void Recorder::ind() {
  for (int i = 0; i < mIndent; ++i) mOut << '\t';
}

// The file is truncated only when opened, so a later recording in the same run is appended with
// its own header.
void Recorder::startRecording() {
  mRecording = 1;
  std::printf("Recording started.\n");
  ind();
  mOut << "3DMetafile ( 1 6 Stream tableofcontents0> )\n";
  ind();
  mOut << "# Recording started.\n";
}

void Recorder::cleanRecording() {
  std::printf("Recording done.\n");
  ind();
  mOut << "# Recording done.\n" << std::flush;
  mRecording = 0;
}

void Recorder::trigger(const char* event) {
  if (event == nullptr) return;
  if (std::strcmp(event, "Present") == 0) {
    if (mRecording) cleanRecording();
  } else if (std::strcmp(event, "BeginScene") == 0) {
    if (gDebugKeys & 8) {
      // The request is used up before the time check, so one made too early is dropped, not
      // delayed: after a start at 100 s, a request at 103 s is lost and one at 105 s starts.
      gDebugKeys &= ~8u;
      const double now = clock ? clock() : steadySeconds();
      if (now - gLastStart >= 5.0) {
        gLastStart = now;
        startRecording();
      }
    }
  }
}

// The position must be the first three floats of each vertex, and stride is in bytes: index 2 with
// stride 32 reads at offset 64. Each primitive is written as a polyline, with its mode noted in a
// comment.
void Recorder::recIndexedPrimitive(int mode, const float* vertices, int stride, int, const short* indices,
                                   int indexCount) {
  if (!mRecording) return;
  ind();
  mOut << "######\n";
  ind();
  mOut << "# Indexed primitive \n";
  ind();
  mOut << "######\n";
  ind();
  mOut << "# recIndexedPrimitive ( " << enum2str(mode) << ", " << indexCount << " )\n";
  ind();
  mOut << "PolyLine (\n";
  ++mIndent;
  ind();
  mOut << indexCount << " # nVertices\n";
  const auto* base = reinterpret_cast<const unsigned char*>(vertices);
  for (int i = 0; i < indexCount; ++i) {
    float xyz[3];
    // Indices are 16-bit vertex numbers: read as unsigned.
    std::memcpy(xyz, base + static_cast<unsigned short>(indices[i]) * static_cast<long>(stride), sizeof(xyz));
    ind();
    mOut << xyz[0] << ' ' << xyz[1] << ' ' << xyz[2] << "\n";
  }
  --mIndent;
  ind();
  mOut << ")\n";
  ind();
  mOut << "######\n";
}

const char* Recorder::enum2str(int mode) {
  switch (mode) {
    case 0: return "GL_POINTS";
    case 3: return "GL_LINE_STRIP";
    case 4: return "GL_TRIANGLES";
    case 5: return "GL_TRIANGLE_STRIP";
    case 7: return "GL_QUADS";
    default: return "unknown";
  }
}

// ---- cached rendering ----------------------------------------------------------

CachedRendering::~CachedRendering() { Done(); }

void CachedRendering::Init() {
  mList = 0;
  mDepth = 0;
}

void CachedRendering::Done() {
  if (mList != 0) hgl::DeleteLists(mList, 1);
  mList = 0;
}

// Replaces any list held before. On failure mList and mDepth are both 0, so the matching
// DoneRecord of the base class does not end a list that was never begun.
void CachedRendering::beginList(bool execute) {
  getGLErrors_("pre-StartRecord", __FILE__, __LINE__);
  if (mList != 0) {
    hgl::DeleteLists(mList, 1);
    mList = 0;
    getGLErrors_("glDeleteLists", __FILE__, __LINE__);
  }
  mList = hgl::GenLists(1);
  if (mList != 0) hgl::NewList(mList, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
  if (mList == 0 || getGLErrors_("glNewList", __FILE__, __LINE__) != 0) {
    if (mList != 0) hgl::DeleteLists(mList, 1);
    mList = 0;
    mDepth = 0;
    return;
  }
  mDepth = 1;
}

void CachedRendering::StartRecord(bool execute) {
  if (mDepth != 0) return;
  beginList(execute);
}

void CachedRendering::DoneRecord() {
  --mDepth;
  // A stop without a running recording resets the depth and makes no OpenGL call.
  if (mDepth < 0) {
    mDepth = 0;
    return;
  }
  hgl::EndList();
  if (getGLErrors_("glEndList", __FILE__, __LINE__) != 0 && mList != 0) {
    hgl::DeleteLists(mList, 1);
    mList = 0;
  }
}

void CachedRendering::Render() {
  if (mList != 0 && hgl::IsList(mList)) hgl::CallList(mList);
}

void CachedRendering_HoldOff::StartRecord(bool execute) {
  if (mDepth == -1) {
    beginList(execute);
    // beginList has set the depth to 1; restoring -1 tells DoneRecord to throw this list away.
    // After a failed start it stays 0, and the hold-off is over.
    if (mList != 0) mDepth = -1;
    return;
  }
  CachedRendering::StartRecord(execute);
}

void CachedRendering_HoldOff::DoneRecord() {
  if (mDepth != -1) {
    CachedRendering::DoneRecord();
    return;
  }
  // From here on the base class behaviour applies, so the next recording is kept.
  mDepth = 0;
  hgl::EndList();
  getGLErrors_("glEndList", __FILE__, __LINE__);
  if (mList != 0) hgl::DeleteLists(mList, 1);
  mList = 0;
}

}  // namespace Hollin
