/*
 * Loads the map pictures for a country's shields and its diplomatic relations, through two helpers
 * that differ in how they handle frames. The constructor loads the relation pictures, which do not
 * depend on the country, while Init loads the two shields for a slot and can run again when that
 * slot's shield names change.
 */
#include "nations/DiplomacySprites.h"

#include "graphics/Palette.h"
#include "nations/Country.h"

namespace {

constexpr const char* kShieldPalette = "shield palette.bmp";
constexpr const char* kCrestPalette = "crest_palette.bmp";
constexpr const char* kWarPalette = "yellow_red_p.bmp";

void Relation(CSpriteWorld& sprite, const char* file, const char* palette)
{
    sprite.SetBitmap(file);
    sprite.MakeStatic();
    sprite.SetLocalPalette(CPalette::FindPalette(palette));
}

void Shield(CSpriteWorld& sprite, const char* file)
{
    sprite.SetBitmap(file);
    sprite.SetTotalFrames(CGXDiplomacySprites::kShieldFrames);
    sprite.SetFrame(0);
    sprite.MakeStatic();
    sprite.SetLocalPalette(CPalette::FindPalette(kShieldPalette));
}

}  // namespace

CGXDiplomacySprites::CGXDiplomacySprites()
{
    // The file names are the data set's own, spelling included.
    Relation(dynastic, "GFX/Map/Shields/shield_dynastic_alliance.bmp", kCrestPalette);
    Relation(military, "GFX/Map/Shields/shield_millitary_coop.bmp", kCrestPalette);
    Relation(defensive, "GFX/Map/Shields/shield_defensive_alliance.bmp", kCrestPalette);
    Relation(warPact, "GFX/Map/Shields/shield_warpact.bmp", kCrestPalette);
    Relation(vassal, "GFX/Map/Shields/shield_vassal.bmp", kCrestPalette);
    Relation(war, "GFX/Map/Shields/shield_war.bmp", kWarPalette);
    // Only the war picture is animated, so its frame data is set after the shared setup. Eleven
    // frames at fifteen ticks each make a full cycle of 165 ticks.
    war.SetTotalFrames(kWarFrames);
    war.period = kWarFrameDelay;
    war.tickCounter = 0;
    war.finished = 0;
    Relation(casusBelli, "GFX/Map/Shields/shield_casus_belli.bmp", kCrestPalette);
}

void CGXDiplomacySprites::Init(int32_t slot)
{
    Shield(countryShield, CGXCountry::GetShieldName(slot));
    Shield(smallShield, CGXCountry::GetSmallShieldName(slot));
}
