#include "session/GraphicsServices.h"

#include <cstring>
#include <string>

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

// The font table's answer for the name asked last, with the state of the
// table it was read from. The table's answers change only when a font is
// added (which raises its count, a replacement too) or when it is emptied
// (which clears its root and its count); nothing empties it while a game
// runs, and a table emptied and filled again would have to reach the same
// count with the same root to be mistaken for the old one.
struct FoundFont {
    const CFontDB* table = nullptr;
    int count = -1;
    const void* root = nullptr;
    std::string file;
    CFont* font = nullptr;
};

// The message log measures its rows in the game's fonts; a font that is not
// loaded measures as the headless stand-in does. The log's list asks the
// height of every row at each update, all in one font: the font found last
// is kept rather than searched for by name each time.
CFont* MessageFont(const char* file)
{
    if (!gpFontDB || !file)
        return nullptr;
    static FoundFont last;
    if (last.table == gpFontDB && last.count == gpFontDB->GetCount() && last.root == gpFontDB->GetRoot() &&
        last.file == file)
        return last.font;
    CFont* font = gpFontDB->GetFont(file);
    last.table = gpFontDB;
    last.count = gpFontDB->GetCount();
    last.root = gpFontDB->GetRoot();
    last.file.assign(file);
    last.font = font;
    return font;
}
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
