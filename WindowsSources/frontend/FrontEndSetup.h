// Small helpers the set-up pages and their panels share: a localised text
// that falls back to its key, a button shown as not to be used, and a
// picture drawn on the back buffer.
#pragma once

#include <strings.h>

#include "foundation/NewText.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"

// The localised text of `key`, or the key itself when the table has none.
inline const char* LocalText(const char* key)
{
    const char* text = TextStrings.GetString(key);
    return (!text || strcasecmp(text, kUnknownString) == 0) ? key : text;
}

// Raised when it springs back, its disabled frame shown, and deaf to
// presses until Enable.
inline void ShowButtonDisabled(CGXBtn* button)
{
    if (!button)
        return;
    if (button->popsUp)
        button->Up();
    button->SetDisableFrame();
    button->disabled = 1;
}

// The sprite at (x, y) on the back buffer; nothing without either.
inline void DrawSprite(CSprite* sprite, int x, int y)
{
    if (!sprite || !CVideo::pBackBuffer)
        return;
    sprite->SetDestinationImage(CVideo::pBackBuffer);
    sprite->MoveTo(x, y);
    sprite->Draw(0);
}
