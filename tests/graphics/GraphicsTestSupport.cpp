/*
 * Gives each graphics test a fresh data and user folder, a known pixel format and empty palette
 * and sprite stores, and builds BMP files in memory for it to load. SetUp points the game's paths
 * at the temporary folders, and TearDown releases the images and globals before removing them.
 * Files written through WriteData and WriteUser land below those folders. Canvases from MakeCanvas
 * belong to the fixture, and their pixels are reached through Lock and Unlock.
 */
#include "GraphicsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/GamePaths.h"
#include "graphics/Sprite.h"

namespace gfxtest {

namespace {
// Low byte first, as BMP fields are stored, whatever the machine's own order. The buffer must
// already reach past the field.
void Put16(Bytes& b, size_t at, uint16_t v)
{
  b[at] = v & 255;
  b[at + 1] = v >> 8;
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 255;
}
// Makes a folder at each slash, so the last part is created only when the path ends in one.
// Results are ignored because most of the parents already exist.
void MakeDirs(const std::string& path)
{
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    cur += path[i];
    if (path[i] == '/' && cur.size() > 1) ::mkdir(cur.c_str(), 0755);
  }
}
void WriteFile(const std::string& path, const Bytes& bytes)
{
  // Without a slash, rfind's npos plus one wraps to 0 and no folder is made.
  MakeDirs(path.substr(0, path.rfind('/') + 1));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

// Takes the pixel bytes as they are, so padding and row order are the caller's business, and the
// header may contradict them. Fields are written up to byte 33, so headerSize must be at least 20
// when there is no colour table.
Bytes MakeBmp(int width, int height, int bits, int compression, const Bytes& pixelBytes,
              const Bytes& colourTable, int headerSize)
{
  // With a 40-byte header the pixels start at 54, or at 1078 after a full 256-colour table.
  size_t off = 14 + headerSize + colourTable.size();
  Bytes b(off, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(off + pixelBytes.size()));
  Put32(b, 10, static_cast<uint32_t>(off));
  Put32(b, 14, static_cast<uint32_t>(headerSize));
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint16_t>(bits));
  Put32(b, 30, static_cast<uint32_t>(compression));
  if (!colourTable.empty()) std::memcpy(b.data() + 14 + headerSize, colourTable.data(), colourTable.size());
  b.insert(b.end(), pixelBytes.begin(), pixelBytes.end());
  return b;
}

Bytes MakeBmp8(int width, int height, const std::vector<uint8_t>& topDown, const std::vector<uint32_t>& rgb)
{
  // Always 256 entries of four bytes; colours not given stay black and those past 256 are dropped.
  Bytes table(1024, 0);
  for (size_t i = 0; i < rgb.size() && i < 256; ++i) {
    // Blue comes first in the file: 0xFF8000 is stored as 00 80 FF.
    table[4 * i] = rgb[i] & 255;
    table[4 * i + 1] = (rgb[i] >> 8) & 255;
    table[4 * i + 2] = (rgb[i] >> 16) & 255;
  }
  // Rows are padded to four bytes: a width of 5 takes 8.
  int row = (width + 3) / 4 * 4;
  Bytes px(static_cast<size_t>(row) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(height - 1 - y) * row + x] = topDown[y * width + x];
  return MakeBmp(width, height, 8, 0, px, table);
}

Bytes MakeBmp24(int width, int height, const std::vector<uint32_t>& topDown)
{
  // Three pixels are 9 bytes and take 12.
  int row = (width * 3 + 3) / 4 * 4;
  Bytes px(static_cast<size_t>(row) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t c = topDown[y * width + x];
      // BMP rows run bottom up, so the top row goes last.
      size_t at = static_cast<size_t>(height - 1 - y) * row + 3 * x;
      px[at] = c & 255;
      px[at + 1] = (c >> 8) & 255;
      px[at + 2] = (c >> 16) & 255;
    }
  return MakeBmp(width, height, 24, 0, px);
}

void SetFormat(int format)
{
  CVideo::_RGBFormat = format;
  // The pure-green key colour has six green bits in 565 and five in 555, so it has to change with
  // the format.
  CImageBase::Transparent16Bit = format == RGB_565 ? 0x07E0 : 0x03E0;
  CPalette::RecalcPalettes();
}

void GraphicsTest::SetUp()
{
  // A writable array, because mkdtemp puts the real name in place of the X's.
  char tmpl[] = "/tmp/vt2gfx.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  root_ = tmpl;
  // The closing slash matters: game paths are simply appended, and MakeDirs needs it.
  data_ = root_ + "/data/";
  user_ = root_ + "/user/";
  MakeDirs(data_);
  MakeDirs(user_);
  SetGameFoldersForTest(data_.c_str(), user_.c_str());
  CPalette::_DB.DeleteAll();
  CVideo::pPalette = nullptr;
  SetFormat(RGB_565);
}

void GraphicsTest::TearDown()
{
  // The fixture owns its canvases, so a test must not delete one itself.
  for (CImage* i : owned_) delete i;
  owned_.clear();
  CSprite::FreeImageDB();
  CPalette::_DB.DeleteAll();
  CVideo::pPalette = nullptr;
  delete CVideo::pBackBuffer;
  CVideo::pBackBuffer = nullptr;
  SetGameFoldersForTest(nullptr, nullptr);
  std::string cmd = "rm -rf '" + root_ + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << root_;
}

void GraphicsTest::WriteData(const std::string& gamePath, const Bytes& bytes) { WriteFile(data_ + gamePath, bytes); }
void GraphicsTest::WriteUser(const std::string& relPath, const Bytes& bytes) { WriteFile(user_ + relPath, bytes); }

// A missing file also reads as empty; UserFileExists tells the two apart.
std::string GraphicsTest::ReadUser(const std::string& relPath)
{
  std::ifstream in(user_ + relPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool GraphicsTest::UserFileExists(const std::string& relPath)
{
  struct stat st;
  return ::stat((user_ + relPath).c_str(), &st) == 0;
}

CImage* GraphicsTest::MakeCanvas(int w, int h, uint16_t fill)
{
  auto* img = new CImage(w, h, 16, IMAGE_SYSTEM);
  img->Fill16Bit(fill);
  owned_.push_back(img);
  return img;
}

uint16_t GraphicsTest::Pixel(CImage* img, int x, int y)
{
  unsigned char* p = img->Lock(x, y);
  uint16_t v = 0;
  // Copied bytewise, so the address needs no particular alignment.
  std::memcpy(&v, p, 2);
  img->Unlock();
  return v;
}

uint8_t GraphicsTest::Pixel8(CImage* img, int x, int y)
{
  unsigned char* p = img->Lock(x, y);
  uint8_t v = *p;
  img->Unlock();
  return v;
}

void GraphicsTest::SetPixel(CImage* img, int x, int y, uint16_t v)
{
  unsigned char* p = img->Lock(x, y);
  std::memcpy(p, &v, 2);
  img->Unlock();
}

}  // namespace gfxtest
