// Small helpers the set-up pages and their panels share: a localised text
// that falls back to its key, and a button shown as not to be used.
#pragma once

#include <strings.h>

#include "foundation/NewText.h"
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
