#include "session/GraphicsServices.h"

#include <cstring>

#include "graphics/Font.h"
#include "graphics/GraphicsHooks.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "session/SafeFile.h"

void InstallGraphicsHooks() { gGraphicsHooks.WriteFile = SafeWriteFile; }

namespace {

void HookSetPalette(const char* name) { CVideo::SetPalette(name); }
int HookBackBufferWidth() { return CVideo::GetBackBufferWidth(); }
int HookBackBufferHeight() { return CVideo::GetBackBufferHeight(); }

// The message log measures its rows in the game's fonts; a font that is not
// loaded measures as the headless stand-in does.
CFont* MessageFont(const char* file) { return gpFontDB && file ? gpFontDB->GetFont(file) : nullptr; }
int HookLineHeight(const char* file)
{
    CFont* f = MessageFont(file);
    return f ? f->GetCellHeight() : 16;
}
int HookTextWidth(const char* file, const char* text)
{
    CFont* f = MessageFont(file);
    return f ? f->Length(text) : 7 * static_cast<int>(std::strlen(text));
}

// The deferred load's picture: the one of the back buffer's width, drawn at
// the top left and presented.
void HookShowLoadingPicture(const char* file)
{
    if (!CVideo::pBackBuffer || !file)
        return;
    CImage picture(file, IMAGE_SYSTEM, false);
    picture.Draw(0, 0, CVideo::pBackBuffer);
    if (gpVideo)
        gpVideo->Update();
}

}  // namespace

void InstallGraphicsGameHooks()
{
    gGameHooks.SetPalette = HookSetPalette;
    gGameHooks.BackBufferWidth = HookBackBufferWidth;
    gGameHooks.ShowLoadingPicture = HookShowLoadingPicture;
    gMessageDisplay.BackBufferWidth = HookBackBufferWidth;
    gMessageDisplay.BackBufferHeight = HookBackBufferHeight;
    gMessageDisplay.LineHeight = HookLineHeight;
    gMessageDisplay.TextWidth = HookTextWidth;
}
