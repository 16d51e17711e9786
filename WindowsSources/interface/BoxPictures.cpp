/*
 * Finds fonts and builds and places box sprites; whatever can't be loaded comes back as null,
 * which DrawSpriteAt accepts and skips.
 */
#include "interface/BoxPictures.h"

#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "session/MessageLog.h"

CFont* LoadedFont(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

std::unique_ptr<CSprite> BoxSprite(const std::string& file, const char* palette, int frames)
{
    // Without this font no sprite is built even if the bitmap exists, so text and pictures go
    // missing together.
    if (file.empty() || !LoadedFont(kFont14))
        return nullptr;
    auto sprite = std::make_unique<CSprite>(file.c_str());
    if (!sprite->GetImage())
        return nullptr;
    if (frames > 1)
        sprite->SetTotalFrames(frames);
    sprite->SetFrame(0);
    sprite->SetLocalPalette(CPalette::FindPalette(palette));
    return sprite;
}

void DrawSpriteAt(CSprite* sprite, int x, int y, CImage* into)
{
    if (!sprite || !into)
        return;
    sprite->SetDestinationImage(into);
    sprite->MoveTo(x, y);
    sprite->Draw(CGXDrawType(0));
}
