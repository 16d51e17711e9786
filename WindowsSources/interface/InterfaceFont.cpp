/*
 * Looks a font up by file name in gpFontDB; a missing database ends in the same fatal report.
 */
#include "interface/InterfaceFont.h"

#include "foundation/Fatal.h"
#include "graphics/Font.h"

CFont* InterfaceFont(const char* file)
{
    CFont* font = gpFontDB ? gpFontDB->GetFont(file) : nullptr;
    if (!font)
        _AssertRelease("didnt find FONT : %s\n", file);
    return font;
}
