// The icon resources, LoadImageA and the icon part of the default window
// procedure.
#include "WindowsCompat/Icons.h"

#include <string>
#include <vector>

#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "Elements/Paths.h"
#include "WindowsCompat/Win32Functions.h"

namespace {

HX_FILE_LOGGER(iconlog);

// A window icon is a small picture; anything larger is not one.
constexpr size_t kMaxIconBytes = 1u << 20;

struct IconResource {
  int id = 0;
  std::string gamePath;
  SDL_Surface* picture = nullptr;  // loaded at the first LoadImageA
};

// Handles are positions in this list plus one: a window message carries a
// handle in its 32-bit lParam, which a pointer would not fit.
std::vector<IconResource> gIcons;
Windows::HANDLE gBigIcon = nullptr;
Windows::HANDLE gSmallIcon = nullptr;
Hollin::WindowIconSink gSink = nullptr;

IconResource* iconOfHandle(Windows::HANDLE handle) {
  const auto index = reinterpret_cast<std::uintptr_t>(handle);
  if (index == 0 || index > gIcons.size()) return nullptr;
  return &gIcons[index - 1];
}

// The picture with its pure green made transparent, in a format the desktop
// takes as a window icon.
SDL_Surface* loadIconPicture(const std::string& gamePath) {
  GameFileLocation where;
  if (!LocateGameFile(gamePath.c_str(), where)) {
    iconlog.error("The icon picture \"%s\" is missing", gamePath.c_str());
    return nullptr;
  }
  // Read through the regular-file check every reader has: SDL would wait
  // for ever on a pipe put in the picture's place.
  std::string bytes, why;
  if (!Hollin::readRegularFile(where.fullPath.c_str(), bytes, kMaxIconBytes, &why)) {
    iconlog.error("The icon picture \"%s\" cannot be read: %s", where.fullPath.c_str(), why.c_str());
    return nullptr;
  }
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = memory ? SDL_LoadBMP_RW(memory, 1) : nullptr;
  if (loaded == nullptr) {
    iconlog.error("The icon picture \"%s\" cannot be read: %s", where.fullPath.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (icon == nullptr) {
    iconlog.error("The icon picture \"%s\" cannot be converted: %s", where.fullPath.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_LockSurface(icon);
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x)
      row[x] = (row[x] & 0x00FFFFFFu) == 0x0000FF00u ? 0u : (row[x] | 0xFF000000u);
  }
  SDL_UnlockSurface(icon);
  return icon;
}

}  // namespace

namespace Hollin {

void registerIconResource(int id, const char* gamePath) {
  for (IconResource& icon : gIcons) {
    if (icon.id != id) continue;
    icon.gamePath = gamePath ? gamePath : "";
    if (icon.picture) SDL_FreeSurface(icon.picture);
    icon.picture = nullptr;
    return;
  }
  gIcons.push_back(IconResource{id, gamePath ? gamePath : "", nullptr});
}

SDL_Surface* currentWindowIcon() {
  IconResource* icon = iconOfHandle(gBigIcon);
  return icon ? icon->picture : nullptr;
}

void setWindowIconSink(WindowIconSink sink) { gSink = sink; }

void releaseIcons() {
  gBigIcon = nullptr;
  gSmallIcon = nullptr;
  if (gSink) gSink(nullptr);
  for (IconResource& icon : gIcons) {
    if (icon.picture) SDL_FreeSurface(icon.picture);
    icon.picture = nullptr;
  }
}

}  // namespace Hollin

namespace Windows {

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  // Only icons named by a resource id the program has registered are real;
  // every other request keeps the stand-in answer.
  if (type == IMAGE_ICON && id <= 0xFFFF) {
    for (size_t i = 0; i < gIcons.size(); ++i) {
      IconResource& icon = gIcons[i];
      if (icon.id != static_cast<int>(id)) continue;
      // One picture per resource, however often it is asked for.
      if (icon.picture == nullptr) icon.picture = loadIconPicture(icon.gamePath);
      return icon.picture ? reinterpret_cast<HANDLE>(i + 1) : nullptr;
    }
  }
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

LRESULT setWindowIcon(WPARAM which, LPARAM handle) {
  HANDLE icon = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(handle)));
  if (icon != nullptr && iconOfHandle(icon) == nullptr) return 0;  // not one of ours
  HANDLE& slot = which == ICON_BIG ? gBigIcon : gSmallIcon;
  HANDLE previous = slot;
  slot = icon;
  // The desktop shows one icon per window: the large one.
  if (which == ICON_BIG && gSink) gSink(Hollin::currentWindowIcon());
  return static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(previous));
}

}  // namespace Windows
