// The primitive drawer and vertex handlers of the Direct3D device, and the
// rendering recorder and cached display lists beside it.
#include <SDL.h>
// This macro has to be set before the OpenGL header is read, because that is where the extension
// headers look at it when deciding whether to declare function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DirectXCompat/core/Recorder.h"
#include "DirectXCompat/core/d3d.h"
#include "DirectXCompat/core/dxPrimitives.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "GLTestSupport.h"
#include "RenderStuff/GLFunctions.h"
#include "RenderStuff/OurContext.h"

using namespace Windows;
using Hollin::dxVertexHandler;

namespace {

// Binary mode keeps the bytes as the recorder wrote them, so the tests can compare line ends
// exactly. A file that cannot be opened gives an empty string, just as an empty file does.
std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The path is resolved at the time of the call, so a test that wants its own folder must construct
// PrivateUserFolder first.
std::string recorderPath() {
  std::string path;
  EXPECT_TRUE(::GameFileWritePath("rendering.3dmf", path));
  return path;
}

// The recording file lives in the user folder, which the other suites of
// this program share while ctest runs them side by side (every Direct3D
// device they make starts an empty recording): the recorder's tests write
// into a user folder of their own.
class PrivateUserFolder {
public:
  PrivateUserFolder() {
    // This is a writable array and not a pointer to a literal, because mkdtemp replaces the X
    // characters in place and returns the same buffer.
    char folder[] = "/tmp/vt2recorder.XXXXXX";
    if (::mkdtemp(folder)) mFolder = folder;
    SetGameFoldersForTest(nullptr, mFolder.c_str());
  }
  // The override is lifted before the folder is deleted, so the path helpers stop pointing at it
  // first. The error_code overload keeps a failed removal from throwing out of the destructor. A
  // recorder declared after this object is destroyed before it, so the folder outlives the
  // recorder.
  ~PrivateUserFolder() {
    SetGameFoldersForTest(nullptr, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }

private:
  std::string mFolder;
};

// Recorder::clock takes a plain function pointer, which cannot carry state, so the time lives in
// this global. Tests set it to move time by hand and put the clock back to null at their end.
double gFakeNow = 0;
double fakeClock() { return gFakeNow; }

// Matches format 0x44, a transformed position with its reciprocal w (0x4) plus a diffuse colour
// (0x40): four floats and one 32-bit colour make 20 bytes. Field order and size must follow the
// format, since the device reads these as raw memory.
struct Vertex44 {
  float x, y, z, rhw;
  uint32_t colour;
};
static_assert(sizeof(Vertex44) == 20);

// Matches format 0x42, an untransformed position (0x2) and a diffuse colour (0x40), 16 bytes in
// all.
struct Vertex42 {
  float x, y, z;
  uint32_t colour;
};

// Matches format 0x142, which is 0x42 plus one pair of texture coordinates (0x100): 12 + 4 + 8 =
// 24 bytes.
struct Vertex142 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// Creates a buffer of count vertices and fills it through a lock. With null vertices nothing is
// copied, so the contents must not matter to the caller. Otherwise bytes must fit into count
// vertices of the format. The caller owns the result and has to release it.
IDirect3DVertexBuffer7* makeBuffer(IDirect3D7* d3d, DWORD fvf, DWORD count, const void* vertices, size_t bytes) {
  D3DVERTEXBUFFERDESC vd{sizeof(vd), 0, fvf, count};
  IDirect3DVertexBuffer7* vb = nullptr;
  EXPECT_EQ(d3d->CreateVertexBuffer(&vd, &vb, 0), 0);
  void* data = nullptr;
  EXPECT_EQ(vb->Lock(0, &data, nullptr), 0);
  if (vertices) std::memcpy(data, vertices, bytes);
  EXPECT_EQ(vb->Unlock(), 0);
  return vb;
}

// Needs an open device, since it goes through gStage. ASSERT_EQ returns only from this helper, so
// after a failed clear the calling test is marked as failed but still runs on.
void clearBlack() { ASSERT_EQ(Hollin::gStage->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), 0); }

}  // namespace

TEST(VertexHandlers, TableEntriesAndTheWireframeFallback) {
  struct Case {
    unsigned long fvf;
    bool indexed, plain, lists;
  } cases[] = {
      {0x112, true, false, false}, {0x142, true, false, true},  {0x102, true, false, true},
      {0x144, false, true, false}, {0x212, true, false, false}, {0x44, true, true, false},
      {0x152, true, false, false}, {0x52, true, false, false},  {0x2, true, false, false},
      {0x12, true, false, false},  {0x1C2, true, false, false}, {0x42, false, true, false},
  };
  for (const Case& c : cases) {
    // The three flags say which draw routes a format has: 0x42 and 0x144 can only be drawn
    // plainly, 0x44 both ways, and the rest only through the indexed routine. The draw tests below
    // depend on this split.
    dxVertexHandler* e = dxVertexHandler::getEntryForFVF(c.fvf);
    ASSERT_NE(e, &Hollin::gWireframe) << std::hex << c.fvf;
    EXPECT_EQ(e->fvf, c.fvf);
    EXPECT_EQ(e->marker, -2);
    EXPECT_EQ(e->indexedDraw != nullptr, c.indexed) << std::hex << c.fvf;
    EXPECT_EQ(e->plainDraw != nullptr, c.plain) << std::hex << c.fvf;
    EXPECT_EQ(e->prepareLists != nullptr, c.lists) << std::hex << c.fvf;
    // The routines read no byte past a vertex of the format.
    EXPECT_EQ(e->defaultStride, Hollin::IDirect3DVertexBufferImp7::BytesPerFVFVertex(c.fvf)) << std::hex << c.fvf;
  }
  EXPECT_EQ(dxVertexHandler::getEntryForFVF(0x100), &Hollin::gWireframe);
  EXPECT_EQ(dxVertexHandler::getEntryForFVF(0), &Hollin::gWireframe);
  // A format has to match an entry exactly. 0x252 is 0x212 with the colour bit 0x40 added, and
  // although 0x212 is in the table this still gets the fallback.
  EXPECT_EQ(dxVertexHandler::getEntryForFVF(0x252), &Hollin::gWireframe);
  EXPECT_NE(Hollin::gWireframe.indexedDraw, nullptr);
  EXPECT_EQ(Hollin::gWireframe.plainDraw, nullptr);
  EXPECT_EQ(Hollin::gHandlers[12].marker, 0);
}

// Each case converts four primitives, so the vertex counts show the formula: lists multiply (4
// lines need 8, 4 triangles need 12), while strips add their lead-in (4 + 1 = 5 for lines, 4 + 2 =
// 6 for triangles).
TEST(VertexHandlers, PrimitiveTypesBecomeOpenGLModes) {
  struct Case {
    D3DPRIMITIVETYPE type;
    unsigned long mode;
    int vertices;
  } cases[] = {
      {D3DPT_POINTLIST, GL_POINTS, 4},          {D3DPT_LINELIST, GL_LINES, 8},
      {D3DPT_LINESTRIP, GL_LINE_STRIP, 5},      {D3DPT_TRIANGLELIST, GL_TRIANGLES, 12},
      {D3DPT_TRIANGLESTRIP, GL_TRIANGLE_STRIP, 6},
  };
  for (const Case& c : cases) {
    unsigned long mode = 0;
    int n = 0;
    Hollin::DXPrim2GLPrim(c.type, &mode, 4, &n);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(n, c.vertices);
  }
  unsigned long mode = 0;
  try {
    Hollin::DXPrim2GLPrim(D3DPT_TRIANGLEFAN, &mode, 1, nullptr);
    FAIL() << "a fan must throw";
  } catch (const Hollin::osExcept& e) {
    // The message holds just the reason, while what() also names the source file that threw.
    EXPECT_STREQ(e.message, "unknown primitive type");
    EXPECT_NE(std::string(e.what()).find("dxPrimitives.cpp"), std::string::npos) << e.what();
  }
}

TEST(Recorder, MakingOneEmptiesTheFileInTheUserFolder) {
  const PrivateUserFolder folder;
  const std::string path = recorderPath();
  {
    std::ofstream old(path);
    old << "an old recording";
  }
  // Clears any leftover in the working folder, so that a file found there afterwards could only
  // have come from the constructor.
  std::remove("rendering.3dmf");
  Hollin::Recorder recorder;
  EXPECT_EQ(recorder.path(), path);
  EXPECT_EQ(readWholeFile(path), "");
  FILE* here = std::fopen("rendering.3dmf", "r");
  EXPECT_EQ(here, nullptr) << "nothing is written into the working folder";
  if (here) std::fclose(here);
  // Mode 6 is the OpenGL triangle fan, the same primitive that DXPrim2GLPrim rejects, and it has
  // no name here either.
  EXPECT_STREQ(Hollin::Recorder::enum2str(6), "unknown");
  EXPECT_STREQ(Hollin::Recorder::enum2str(7), "GL_QUADS");
}

TEST(Recorder, OneIndexedPrimitiveAsText) {
  const PrivateUserFolder folder;
  Hollin::Recorder::clock = &fakeClock;
  gFakeNow = 1000;
  Hollin::Recorder recorder;
  // Six floats per vertex: the stride is honoured and only x, y, z written.
  const float vertices[] = {1.5f, -2, 0.25f, 9, 9, 9, 0, 0, 1, 9, 9, 9, 1e7f, 3.14159274f, -0.001f, 9, 9, 9};
  // The order 2, 0, 1 proves that the indices are followed. With a stride of 24 bytes, index 2
  // starts at float 12, so 1e7, 3.14159274 and -0.001 are written first, as "1e+07 3.14159
  // -0.001". A 9 in the output would mean that the stride or the component count was wrong.
  const short indices[] = {2, 0, 1};
  recorder.recIndexedPrimitive(4, vertices, 24, 3, indices, 3);  // not recording: nothing
  // Bit 8 arms the recorder, and the next BeginScene starts the recording. The call made before
  // this leaves no trace, which is why the expected text has a single primitive block.
  Hollin::gDebugKeys = 8;
  recorder.trigger("BeginScene");
  EXPECT_TRUE(recorder.recording());
  recorder.recIndexedPrimitive(4, vertices, 24, 3, indices, 3);
  recorder.trigger("EndScene");
  recorder.trigger("Present");
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(readWholeFile(recorder.path()),
            "3DMetafile ( 1 6 Stream tableofcontents0> )\n"
            "# Recording started.\n"
            "######\n"
            "# Indexed primitive \n"
            "######\n"
            "# recIndexedPrimitive ( GL_TRIANGLES, 3 )\n"
            "PolyLine (\n"
            "\t3 # nVertices\n"
            "\t1e+07 3.14159 -0.001\n"
            "\t1.5 -2 0.25\n"
            "\t0 0 1\n"
            ")\n"
            "######\n"
            "# Recording done.\n");
  Hollin::Recorder::clock = nullptr;
}

TEST(Recorder, TwoBeginScenesWithinFiveSecondsStartOneRecording) {
  const PrivateUserFolder folder;
  Hollin::Recorder::clock = &fakeClock;
  gFakeNow = 5000;
  Hollin::Recorder recorder;
  // Bit 1 is an unrelated bit that has to survive, so the later checks for exactly 1 show that
  // only bit 8 is consumed.
  Hollin::gDebugKeys = 8 | 1;
  recorder.trigger("BeginScene");
  EXPECT_TRUE(recorder.recording());
  EXPECT_EQ(Hollin::gDebugKeys, 1u) << "the first trigger takes the bit";
  recorder.trigger("Present");
  gFakeNow += 4.9;
  Hollin::gDebugKeys |= 8;
  // At 4.9 seconds the request is refused, yet its bit is still taken, so it is dropped and not
  // kept for later.
  recorder.trigger("BeginScene");
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(Hollin::gDebugKeys, 1u);
  // The clock now stands 5.1 seconds after the first recording but only 0.2 after the refused
  // request. The start that succeeds below therefore shows that a refusal does not begin a new
  // waiting time.
  gFakeNow += 0.2;
  recorder.trigger("BeginScene");
  EXPECT_FALSE(recorder.recording()) << "without the bit nothing starts";
  Hollin::gDebugKeys |= 8;
  recorder.trigger("BeginScene");
  EXPECT_TRUE(recorder.recording());
  recorder.trigger("Present");
  // Both recordings are in the same file: the second is added after the first and does not replace
  // it, hence two start lines.
  const std::string text = readWholeFile(recorder.path());
  size_t starts = 0;
  for (size_t at = text.find("# Recording started."); at != std::string::npos;
       at = text.find("# Recording started.", at + 1))
    ++starts;
  EXPECT_EQ(starts, 2u);
  Hollin::Recorder::clock = nullptr;
}

// No context is opened here, so an unmatched DoneRecord must not reach OpenGL. The unchanged call
// counter checks that, and the depth must stay at 0 and not go negative.
TEST(CachedRendering, DoneRecordWithoutStartCallsNothing) {
  Hollin::CachedRendering cache;
  const auto calls = Hollin::gGLCallCount;
  cache.DoneRecord();
  EXPECT_EQ(cache.depth(), 0);
  EXPECT_FALSE(cache.HasData());
  EXPECT_EQ(Hollin::gGLCallCount, calls);
  Hollin::CachedRendering_HoldOff holdOff;
  // The hold-off variant starts one level lower, at -1 where the plain cache starts at 0.
  EXPECT_EQ(holdOff.depth(), -1);
}

GL_TEST(CachedRendering, ListsAreKeptOrDroppedAfterOneDrawing) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  Hollin::UseStageContext();
  Hollin::CachedRendering cache;
  cache.StartRecord(false);
  EXPECT_EQ(cache.depth(), 1);
  // The repeated start does not nest, so the single DoneRecord below is enough to close the list.
  cache.StartRecord(false);  // already recording: nothing
  EXPECT_EQ(cache.depth(), 1);
  cache.DoneRecord();
  EXPECT_TRUE(cache.HasData());
  EXPECT_TRUE(glIsList(cache.list()));
  cache.Render();
  // The name is saved first because Done deletes the list, and the check afterwards needs the old
  // name.
  const unsigned list = cache.list();
  cache.Done();
  EXPECT_FALSE(glIsList(list));
  Hollin::CachedRendering_HoldOff once;
  once.StartRecord(true);
  // Recording leaves the depth at -1 although a list has been made. DoneRecord then raises it to 0
  // and keeps no data, unlike the plain cache above.
  EXPECT_EQ(once.depth(), -1);
  EXPECT_NE(once.list(), 0u);
  once.DoneRecord();
  EXPECT_EQ(once.depth(), 0);
  EXPECT_FALSE(once.HasData());
  dd->Release();
}

GL_TEST(Primitives, PreTransformedVerticesLandOnTheirPixelsAndLeaveTheMatrices) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirect3DDevice7* device = Hollin::gStage;
  clearBlack();
  // Odd matrices of the device's own: pre-transformed vertices ignore them.
  D3DMATRIX scale{};
  // If this matrix were applied, x = 10 would turn into 30 and y = 20 into 10, and the pixel
  // checks below would miss the square.
  scale._11 = 3;
  scale._22 = 0.5f;
  scale._33 = 1;
  scale._44 = 1;
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &scale);
  // The draw frame loads the device's matrices; the vertices' own pixel
  // set-up must leave them so.
  Vertex44 none{};
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x44, &none, 0, 0), 0);
  Hollin::UseStageContext();
  float before[2][16];
  glGetFloatv(GL_PROJECTION_MATRIX, before[0]);
  glGetFloatv(GL_MODELVIEW_MATRIX, before[1]);
  // One pixel square at (10, 20) from the top-left, two triangles.
  const uint32_t red = 0xFFFF0000;
  // The square spans 10 to 11 and 20 to 21, so the only pixel centre inside it is (10.5, 20.5).
  // Reading the four neighbours as black catches a shift by one pixel in any direction.
  Vertex44 v[6] = {{10, 20, 0.5f, 1, red}, {11, 20, 0.5f, 1, red}, {10, 21, 0.5f, 1, red},
                   {11, 20, 0.5f, 1, red}, {11, 21, 0.5f, 1, red}, {10, 21, 0.5f, 1, red}};
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x44, v, 6, 0), 0);
  float after[2][16];
  glGetFloatv(GL_PROJECTION_MATRIX, after[0]);
  glGetFloatv(GL_MODELVIEW_MATRIX, after[1]);
  EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0);
  EXPECT_EQ(gltest::readPixel(10, 20), 0xFF0000u);
  EXPECT_EQ(gltest::readPixel(9, 20), 0u);
  EXPECT_EQ(gltest::readPixel(11, 20), 0u);
  EXPECT_EQ(gltest::readPixel(10, 19), 0u);
  EXPECT_EQ(gltest::readPixel(10, 21), 0u);
  dd->Release();
}

GL_TEST(Primitives, FormatsDrawFromMemoryOrFromABufferAsTheirRoutinesAllow) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirect3DDevice7* device = Hollin::gStage;
  IDirect3D7* d3d = nullptr;
  ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), 0);

  // 0x42 covers the unit volume with the identity matrices: the whole
  // window, in the vertices' colour (0xAARRGGBB).
  const uint32_t green = 0xFF00FF00;
  Vertex42 quad[6] = {{-1, -1, 0, green}, {1, -1, 0, green}, {-1, 1, 0, green},
                      {1, -1, 0, green},  {1, 1, 0, green},  {-1, 1, 0, green}};
  clearBlack();
  IDirect3DVertexBuffer7* vb42 = makeBuffer(d3d, 0x42, 6, quad, sizeof(quad));
  // The handler for 0x42 has only a plain routine, so drawing from a buffer fails with -2020 and
  // leaves the window black. The same vertices passed from memory are then drawn.
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb42, 0, 6, 0), -2020) << "no indexed routine";
  EXPECT_EQ(gltest::readPixel(400, 300), 0u);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x42, quad, 6, 0), 0);
  EXPECT_EQ(gltest::readPixel(400, 300), 0x00FF00u);
  vb42->Release();

  // 0x112 from a buffer without indices: accepted, nothing drawn.
  clearBlack();
  IDirect3DVertexBuffer7* vb112 = makeBuffer(d3d, 0x112, 6, nullptr, 0);
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb112, 0, 6, 0), 0);
  EXPECT_EQ(gltest::readPixel(400, 300), 0u);
  vb112->Release();

  // 0x142 through client arrays (range) and indexed; the colour is not
  // passed by the arrays, the indexed routine sends it.
  const uint32_t blue = 0xFF0000FF;
  // The first three vertices form one triangle that covers the whole window, its long edge passing
  // through the corner (1, 1). The fourth is there to make the buffer four vertices long for the
  // range checks below.
  Vertex142 tri[4] = {{-1, -1, 0, blue, 0, 0}, {3, -1, 0, blue, 0, 0}, {-1, 3, 0, blue, 0, 0}, {0, 0, 0, blue, 0, 0}};
  IDirect3DVertexBuffer7* vb142 = makeBuffer(d3d, 0x142, 4, tri, sizeof(tri));
  clearBlack();
  Hollin::UseStageContext();
  // White is the current colour, so a white pixel shows that the vertices' blue was not used by
  // the array route.
  glColor4f(1, 1, 1, 1);
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 0, 3, 0), 0);
  EXPECT_EQ(gltest::readPixel(400, 300), 0xFFFFFFu);
  // Start 2 plus 3 vertices ends at 5, past the 4 in the buffer.
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 2, 3, 0), -2020) << "range past the buffer";
  clearBlack();
  WORD indices[3] = {0, 1, 2};
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 0, 3, indices, 3, 0), 0);
  EXPECT_EQ(gltest::readPixel(400, 300), 0x0000FFu);
  clearBlack();
  // Index 4 is the first one outside the buffer, whose valid indices are 0 to 3.
  WORD past[3] = {0, 1, 4};
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 0, 3, past, 3, 0), -2020);
  // Indices count from the start vertex: index 2 would be valid alone, but 2 + 2 = 4 lies past the
  // end.
  WORD pastFromStart[3] = {0, 1, 2};
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 2, 3, pastFromStart, 3, 0), -2020);
  EXPECT_EQ(gltest::readPixel(400, 300), 0u) << "nothing drawn before the failure";
  // Through the device, a fan comes back as an error code, whereas DXPrim2GLPrim itself throws.
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLEFAN, vb142, 0, 3, indices, 3, 0), -2020);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0x42, quad, 3, 0), -2020);

  // The device's indexed draws reach the recorder the first device made.
  ASSERT_NE(Hollin::Recorder::me, nullptr);
  Hollin::gDebugKeys = 8;
  Hollin::Recorder::me->trigger("BeginScene");
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb142, 0, 3, indices, 3, 0), 0);
  Hollin::Recorder::me->trigger("Present");
  const std::string text = readWholeFile(Hollin::Recorder::me->path());
  EXPECT_NE(text.find("# recIndexedPrimitive ( GL_TRIANGLES, 3 )\nPolyLine (\n\t3 # nVertices\n\t-1 -1 0\n\t3 -1 0\n"),
            std::string::npos)
      << text;
  vb142->Release();

  // An unknown format in a buffer draws its indexed positions as a line.
  struct Unknown {
    float x, y, z, w;
  } line[2] = {{-1, 0, 0, 0}, {1, 0, 0, 0}};
  // Format 0x82 is a position plus a specular colour (0x80), 16 bytes. The fourth float only fills
  // the colour's place so that the stride fits. No table entry matches, so the wireframe fallback
  // takes the draw.
  IDirect3DVertexBuffer7* vbOdd = makeBuffer(d3d, 0x2 | 0x80, 2, line, sizeof(line));
  WORD two[2] = {0, 1};
  clearBlack();
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vbOdd, 0, 2, two, 2, 0), 0);
  vbOdd->Release();
  dd->Release();
}
