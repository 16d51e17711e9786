// The province's pictures on the map: the static layer (landscape, storms
// and ice, natives, the settlement and the markers of the map mode) and the
// moving layer (fires and siege pictures). Nothing is drawn for a province
// the local player does not know.
#include "sprites/GameMapBase.h"
#include "session/Client.h"
#include "nations/LocalPlayer.h"
#include "world/GameMap.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/COT.h"
#include "military/Combat.h"
#include "military/UnitList.h"
#include "world/Fortress.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {

// Each value is a separate bit, so one map mode can switch on several layers at once and a new
// layer needs a bit that is not taken yet.
enum : int32_t {
    kUnits = 0x1,
    kTerrain = 0x2,
    kCentres = 0x4,
    kManufactories = 0x8,
    kCities = 0x10,
    kGoods = 0x800,
    kDiplomacy = 0x1000,
    kTrade = 0x2000,
    kReligion = 0x10000,
    kNational = 0x40000,
    kDemarcation = 0x80000,
};

bool Mode(int32_t flag) { return (CGameMapBase::MapMode.flags & flag) != 0; }

// The sprite keeps the position it is given here. Some sprites, such as the religion icons and a
// country's shields, serve many provinces, so they must be moved before every draw.
void DrawAt(CSpriteWorld& sprite, int x, int y, CGXDrawType type)
{
    sprite.MoveTo(x, y);
    sprite.Draw(type);
}

void DrawAt(CUnitSprite& sprite, int x, int y, CGXDrawType type)
{
    sprite.MoveTo(x, y);
    sprite.Draw(type);
}

void Hide(CSprite& sprite, int hidden) { sprite.hidden = hidden; }
// A unit sprite has no flag of its own to set here; the flag sits on the map sprite it holds. The
// two overloads let the drawing code treat both kinds alike.
void Hide(CUnitSprite& sprite, int hidden) { sprite.GetMapSprite()->hidden = hidden; }

}  // namespace

// Layers are painted back to front, so the order of the blocks decides what covers what. The
// return value is 0 on every path and tells the caller nothing.
int CProvince::DrawStatic(CGXDrawType type, CRect*)
{
    if (!knownToPlayer)
        return 0;
    // A province that is known but not in view is still drawn, with its sprites marked hidden. The
    // moving layer is skipped altogether in that case.
    const int hide = viewable ? 0 : 1;
    const CPoint centre = CGameMap::GetCenterPoint(id);
    // True only when both city and owner are non-null, so the blocks guarded by it use them
    // without testing again.
    const bool capital = city && city->capital && owner;
    if (Mode(kReligion)) {
        if (capital) {
            if (owner->IsEmperor())
                DrawAt(owner->m_pDiplomacySprites->vassal, cityX, cityY, type);
            DrawAt(owner->m_pDiplomacySprites->countryShield, cityX, cityY, type);
            religionIcons->SetFrame(owner->GetReligion());
            DrawAt(*religionIcons, cityX, cityY, type);
        }
        // A second icon appears only where the province's faith differs from its owner's. The
        // frame is set again because the same icon sprite may just have shown the owner's
        // religion.
        if (owner && owner->GetReligion() != GetReligion()) {
            religionIcons->SetFrame(GetReligion());
            DrawAt(*religionIcons, unitX, unitY, type);
        }
    }
    if (Mode(kTerrain)) {
        for (int i = 0; i < terrainSpriteCount; ++i) {
            Hide(terrainSprites[i], hide);
            terrainSprites[i].DrawFrame(winter != 0);
        }
        stormSprite->hidden = iceSprite->hidden = hide;
        if (storm)
            stormSprite->Draw(type);
        // Ice needs winter as well as the ice flag, while a storm is drawn in any season.
        if (ice && winter)
            iceSprite->Draw(type);
    }
    if (natives > 0) {
        Hide(nativesSprite, hide);
        if (Mode(kCities))
            nativesSprite.Draw(type);
    }
    CGXSettlement* settlement = GetSettlementPtr();
    // Only passes 0 and 2 paint the settlement. Pass 2 hands its sprites type 1, and pass 0 hands
    // them kDrawPassMap.
    if (settlement && (type == 0 || type == 2)) {
        const CGXDrawType inner = type == 2 ? CGXDrawType(1) : kDrawPassMap;
        if (Mode(kCities)) {
            // A settlement need not be a city, so the city's own pictures are tested for
            // separately.
            if (city) {
                city->SetDrawData();
                if (capital) {
                    // Shifts stability to a frame from 0 to 6: -3 gives 0, 0 gives 3, and 5 gives
                    // 8, which is clamped to 6.
                    int frame = owner->GetStability() + 3;
                    frame = frame < 0 ? 0 : (frame > 6 ? 6 : frame);
                    city->stabilityPicture->SetFrame(frame);
                    Hide(*city->stabilityPicture, hide);
                    city->stabilityPicture->Draw(inner);
                }
            }
            Hide(*settlement->flag, hide);
            settlement->flag->Draw(inner);
            if (looted)
                DrawAt(LootingSprite(), cityX, cityY, inner);
            Hide(*settlement->sprite, hide);
            DrawAt(*settlement->sprite, cityX, cityY, inner);
            if (city && HasBarrack()) {
                Hide(*city->barrackPicture, hide);
                DrawAt(*city->barrackPicture, unitX, unitY, inner);
            }
            if (port) {
                Hide(*port, hide);
                port->Draw(type);
            }
        }
        if (Mode(kManufactories) && type == 0 && city && city->facility) {
            Hide(*city->manufactoryPicture, hide);
            DrawAt(*city->manufactoryPicture, constructionX, constructionY, inner);
        }
        // The cot pointer alone is not enough: the shield goes only on the province where the
        // centre is located.
        if (Mode(kTrade) && cot && cot->location == id && owner) {
            CSpriteWorld& shield = owner->m_pDiplomacySprites->countryShield;
            const bool refusing = LocalPlayer::Country() && owner->AmIRefusingTrade(LocalPlayer::Country()->GetCountryID());
            shield.SetFrame(refusing ? 3 : 0);
            DrawAt(shield, centre.x, centre.y, inner);
            // Back to frame 0, because the religion and diplomacy modes draw this same shield
            // without choosing a frame and would otherwise show the refusal.
            shield.SetFrame(0);
        }
        if (Mode(kNational) && LocalPlayer::Country() && IsNational(*LocalPlayer::Country()))
            DrawAt(LocalPlayer::Country()->m_pDiplomacySprites->smallShield, centre.x, centre.y, inner);
        if (Mode(kDiplomacy) && capital) {
            CGXDiplomacySprites& s = *owner->m_pDiplomacySprites;
            DrawAt(s.countryShield, centre.x, centre.y, inner);
            CGXCountry* active = CGameMap::_pActiveCountry;
            // The markers show how the active country stands towards the owner, so its own
            // capitals get the shield alone. All share one point and several can apply; war comes
            // last and lies on top.
            if (active && active != owner) {
                const CGXCountryID o = owner->GetCountryID();
                const CGXDipRelation& r = active->m_pDiplomacy->relation[o];
                if (active->IsOurVassal(o))
                    DrawAt(s.vassal, centre.x, centre.y, inner);
                if (r.militaryAlliance)
                    DrawAt(s.warPact, centre.x, centre.y, inner);
                if (r.dynastic)
                    DrawAt(s.dynastic, centre.x, centre.y, inner);
                if (active->HasCB(o))
                    DrawAt(s.casusBelli, centre.x, centre.y, inner);
                if (r.atWar)
                    DrawAt(s.war, centre.x, centre.y, inner);
            }
        }
    }
    // Kept outside the settlement block so that a centre of trade shows even where
    // GetSettlementPtr returns null.
    if (Mode(kCentres) && type == 0 && cot && cot->location == id) {
        Hide(*cot->sprite, hide);
        DrawAt(*cot->sprite, centre.x, centre.y, type);
    }
    // Drawn in every map mode and every pass, since no mode flag is tested.
    constructions.Draw(type);
    if (Mode(kGoods) && IsLand() && goods && goods->resourcePicture)
        DrawAt(*goods->resourcePicture, constructionX, constructionY, type);
    // Needs a client with event flag 0 set. If both marks are set, the shield of slot 5 is drawn
    // after that of slot 8 at the same spot.
    if (Mode(kDemarcation) && gpClient && gpClient->GetEventFlag(0)) {
        if (demarcationA)
            if (CGXCountry* c = CGXCountry::AtSlot(8))
                DrawAt(c->m_pDiplomacySprites->smallShield, unitX, unitY, type);
        if (demarcationB)
            if (CGXCountry* c = CGXCountry::AtSlot(5))
                DrawAt(c->m_pDiplomacySprites->smallShield, unitX, unitY, type);
    }
    return 0;
}

int CProvince::Draw(CGXDrawType type)
{
    // Stricter than DrawStatic: the province must also be in view, so nothing here has to set a
    // hidden flag.
    if (!knownToPlayer || !viewable)
        return 0;
    // A siege alone shows nothing here; the fire level must have reached 1, and the siege bar
    // waits for it too.
    if (Mode(kCities) && city && city->UnderSiege() && city->firePicture->level >= 1) {
        city->FirePicture().Draw(type);
        city->siegeBar->Draw(type);
    }
    if (Mode(kUnits)) {
        // The harbour picture stands for the fleets in port: their list
        // draws flags and bars only, and the harbour shows on top while one
        // of them is selected.
        if (port) {
            port->ships.Draw(type, true);
            if (port->ships.IsSelected())
                port->Draw(type);
        }
        // Passing false draws the land units in full, unlike the ships in port.
        if (units)
            units->Draw(type, false);
    }
    // Comes after the units, so the tower covers them where they overlap. Only siege combat of
    // type 5 has this picture.
    if (Mode(kCities) && city && city->siegeCombat) {
        if (city->siegeCombat->type == 5)
            city->siegeTowerPicture->Draw(type);
    }
    return 0;
}
