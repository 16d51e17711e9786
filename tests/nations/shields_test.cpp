// The country's shields: the relation pictures every country loads with
// their palettes, the two shields of its tag, and the war picture's
// animation, over the pictures the data tool makes.
#include <gtest/gtest.h>

#include <string>

#include "CountryFixture.h"
#include "foundation/countrydb.h"
#include "graphics/Palette.h"
#include "nations/Country.h"
#include "nations/DiplomacySprites.h"

namespace {

using nationstest::CountryFixture;

// Each test builds a picture set by itself or takes the one a country owns, then reads every
// sprite back through the three helpers below. The name asked for and the name loaded are kept
// apart on purpose: a picture that is not found keeps the first and shows "no image.bmp" as the
// second.
class Shields : public CountryFixture {};

// The name on the image's key is the one asked for, whether or not that file was found; a sprite
// with no image gives "", which fails a comparison instead of crashing the test.
std::string FileOf(const CSpriteWorld& s) { return s.GetImage() ? s.GetImage()->key.name : ""; }
std::string LoadedOf(const CSpriteWorld& s) { return s.GetFileName(); }
std::string PaletteOf(const CSpriteWorld& s) { return s.GetLocalPalette() ? s.GetLocalPalette()->GetName() : ""; }

TEST_F(Shields, TheRelationPicturesAreLoadedStaticWithTheirPalettes)
{
    // No Init here: what is checked comes from the constructor alone.
    CGXDiplomacySprites set;
    struct Case {
        // A reference, so the row reads the sprite inside the set, which has to outlive the table.
        const CSpriteWorld& sprite;
        const char* file;
        const char* palette;
    } cases[] = {
        {set.dynastic, "GFX/Map/Shields/shield_dynastic_alliance.bmp", "crest_palette.bmp"},
        {set.military, "GFX/Map/Shields/shield_millitary_coop.bmp", "crest_palette.bmp"},
        {set.defensive, "GFX/Map/Shields/shield_defensive_alliance.bmp", "crest_palette.bmp"},
        {set.warPact, "GFX/Map/Shields/shield_warpact.bmp", "crest_palette.bmp"},
        {set.vassal, "GFX/Map/Shields/shield_vassal.bmp", "crest_palette.bmp"},
        {set.war, "GFX/Map/Shields/shield_war.bmp", "yellow_red_p.bmp"},
        {set.casusBelli, "GFX/Map/Shields/shield_casus_belli.bmp", "crest_palette.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FileOf(c.sprite), c.file);
        EXPECT_EQ(LoadedOf(c.sprite), c.file);  // the data set has it, not the stand-in picture
        EXPECT_EQ(PaletteOf(c.sprite), c.palette);
        EXPECT_TRUE(c.sprite.IsStatic());
        EXPECT_GT(c.sprite.GetWidth(), 0);
    }
    // The shields stay empty until the country's slot is known.
    EXPECT_EQ(FileOf(set.countryShield), "GFX/dummy.bmp");
    EXPECT_EQ(FileOf(set.smallShield), "GFX/dummy.bmp");
}

TEST_F(Shields, TheWarPictureRunsElevenFramesOneEveryFifteenTicks)
{
    CGXDiplomacySprites set;
    EXPECT_EQ(set.war.totalFrames, 11);
    EXPECT_EQ(set.war.period, 15);
    EXPECT_EQ(set.war.finished, 0);
    EXPECT_TRUE(set.war.IsAnimating());
    // The first frame is read, not taken to be 0; the modulo below then also holds from the last
    // one, 10 to 0.
    const int start = set.war.currentFrame;
    // One tick short of the period. The single tick that follows must complete it, so ticks add up
    // across calls: 14 + 1 = 15.
    set.war.FastForward(14);
    EXPECT_EQ(set.war.currentFrame, start);
    set.war.FastForward(1);
    EXPECT_EQ(set.war.currentFrame, (start + 1) % 11);
    // The still pictures do not animate.
    EXPECT_FALSE(set.dynastic.IsAnimating());
}

TEST_F(Shields, InitLoadsTheTagsShieldsInFourFramesShowingTheFirst)
{
    CGXCountry* spain = Country(8);
    CGXDiplomacySprites& set = *spain->m_pDiplomacySprites;
    set.Init(8);
    for (const CSpriteWorld* s : {&set.countryShield, &set.smallShield}) {
        EXPECT_EQ(s->totalFrames, 4);
        EXPECT_EQ(s->currentFrame, 0);
        EXPECT_TRUE(s->IsStatic());
        EXPECT_EQ(PaletteOf(*s), "shield palette.bmp");
    }
    EXPECT_EQ(LoadedOf(set.countryShield), "GFX/Map/Shields/shield_SPA.bmp");
    EXPECT_EQ(LoadedOf(set.smallShield), "GFX/Map/Shields/small/smallshield_SPA.bmp");
    // The four frames share the picture's width, so a picture 128 wide would give a sprite 32
    // wide.
    EXPECT_EQ(set.countryShield.GetWidth() * 4, set.countryShield.GetImage()->width);
}

TEST_F(Shields, ACountryWithoutAShieldPictureStillHasItsRelationPictures)
{
    // The data set has a shield for every tag, but none under an extension
    // no scenario gives.
    CGXCountry* c = Country(200);
    // Set before InitSprites, because the shield's file name is put together with the extension
    // when the sprites load.
    c->SetFlagNameExtension("_unknown");
    c->InitSprites();
    const CGXDiplomacySprites& set = *c->m_pDiplomacySprites;
    EXPECT_EQ(FileOf(set.countryShield), CGXCountry::GetShieldName(200));
    EXPECT_EQ(LoadedOf(set.countryShield), "no image.bmp");
    // The relation pictures have fixed names without a tag, so a missing shield leaves them as
    // they were.
    EXPECT_EQ(LoadedOf(set.war), "GFX/Map/Shields/shield_war.bmp");
    EXPECT_EQ(LoadedOf(set.vassal), "GFX/Map/Shields/shield_vassal.bmp");
}

TEST_F(Shields, TheDataSetHasAShieldForEveryCountryOfTheTableAndTheSpecialOnes)
{
    for (int slot : {1, 2, 5, 8, 200, 336, 337, 338, 339}) {
        SCOPED_TRACE(slot);
        // A fresh set for each slot, so that no shield of the slot before can pass for this one's.
        CGXDiplomacySprites set;
        set.Init(slot);
        // Equal names mean that the file was found; a missing one would load as "no image.bmp".
        EXPECT_EQ(LoadedOf(set.countryShield), FileOf(set.countryShield));
        EXPECT_EQ(LoadedOf(set.smallShield), FileOf(set.smallShield));
    }
}

}  // namespace

namespace {

TEST_F(Shields, TheSampleScenariosFlagNameExtensionHasItsShields)
{
    // The sample scenario's Spain flies "_old": its shields carry it too.
    CGXCountry* c = Country(CCountryDB::TagToID("SPA"));
    c->SetFlagNameExtension("_old");
    c->InitSprites();
    const CGXDiplomacySprites& set = *c->m_pDiplomacySprites;
    // The extension follows the tag directly, in the large and the small name alike.
    EXPECT_EQ(LoadedOf(set.countryShield), "GFX/Map/Shields/shield_SPA_old.bmp");
    EXPECT_EQ(LoadedOf(set.smallShield), "GFX/Map/Shields/small/smallshield_SPA_old.bmp");
}

}  // namespace
