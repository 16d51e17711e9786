// How a unit shows itself on the map: where its sprite stands in its
// province, its pose, its flag, the colour of its morale bar and the arrow a
// selected unit draws along its path. Nothing here changes game state: only
// the pictures and the selected and retreating flags, the same on every
// machine.
#include "military/Unit.h"

#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "sprites/Arrow.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "military/Combat.h"
#include "world/Province.h"

namespace {

// The world map's width in pixels: x wraps around at it.
constexpr int kMapWidth = 18944;
// A horizontal distance beyond this is shorter the other way round.
constexpr int kHalfWrap = 15000;

constexpr int kFlagFrames = 25;

bool IsLand(const CProvince* p) { return p && p->terrain < 5; }

CPoint UnitPoint(const CProvince* p) { return p ? CPoint(p->unitX, p->unitY) : CPoint(0, 0); }
CPoint PortPoint(const CProvince* p) { return p ? CPoint(p->portX, p->portY) : CPoint(0, 0); }

CProvince* ProvinceOf(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

CGXCombat* CombatOf(const DynamicID& id)
{
    return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
}

constexpr int kCover = 3, kSiege = 4, kAssault = 5;

void ShowFlag(CSpriteWorld* flag, const char* file)
{
    flag->SetBitmap(file);
    flag->SetTotalFrames(kFlagFrames);
    flag->tickCounter = 0;
    flag->finished = 0;
    flag->SetLocalPalette(CPalette::FindPalette("flag palette.bmp"));
}

}  // namespace

int CGXUnit::PictureLeaderType() { return static_cast<int>(GetHighestRanking()->leaderType); }

bool CGXUnit::PictureCarriesArmies() { return GetFleet() && GetFleet()->HasTroopsOn(); }

CProvince* CGXUnit::GetDrawnProvince() const
{
    if (const CGXLandUnit* a = const_cast<CGXUnit*>(this)->GetArmy())
        if (const CGXNavalUnit* f = a->GetCarryingFleet())
            return f->GetProvince();
    return GetProvince();
}

// ---------------------------------------------------------------- morale

unsigned short CGXUnit::GetMoraleRGB() const
{
    float r = 0.0f;
    if (m_pOwner) {
        const float top = isLand() ? m_pOwner->GetLandMorale() : m_pOwner->GetNavalMorale();
        // No morale to have counts as none left, never as a division by 0.
        r = top > 0.0f ? m_fMorale / top : 0.0f;
    }
    static const int kRgb[][3] = {{0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 128, 0}, {255, 0, 0}};
    const int* c = kRgb[GetMoraleColor(r)];
    return CVideo::TrueToHigh(c[0], c[1], c[2]);
}

// ---------------------------------------------------- selection and arrow

void CGXUnit::Selected()
{
    m_bSelected = 1;
    if (HasPath())
        CreateArrows(false);
}

void CGXUnit::Deselected()
{
    m_bSelected = 0;
    DestroyArrows();
}

void CGXUnit::AddArrowPoint(int province)
{
    const CProvince* p = ProvinceOf(province);
    // A fleet makes for the port of a land province.
    const CPoint at = isNaval() && IsLand(p) ? PortPoint(p) : UnitPoint(p);
    const bool known = p && m_pOwner && p->discoveredBy[m_pOwner->GetCountryID()] != 0;
    m_pArrow->AddPoint(at, known);
}

void CGXUnit::CreateArrows(bool restart)
{
    if (!m_bSelected || m_path.IsEmpty())
        return;
    DestroyArrows();
    m_pArrow->AddPoint(sprite->GetPosition(), true);
    for (auto it = m_path.Begin(); !it.IsEnd(); it = it.Next())
        AddArrowPoint(*it);
    m_pArrow->Calc();
    m_pArrow->Show(restart);
}

void CGXUnit::AddArrows(CList<int>::Iterator from, bool restart)
{
    if (!m_bSelected)
        return;
    for (auto it = from.IsEnd() ? from : from.Next(); !it.IsEnd(); it = it.Next())
        AddArrowPoint(*it);
    m_pArrow->Calc();
    if (!m_pArrow->shown)
        m_pArrow->Show(restart);
}

void CGXUnit::DestroyArrows()
{
    m_pArrow->Hide();
    m_pArrow->Clear();
}

bool CGXUnit::HasArrows() const { return !m_pArrow->IsEmpty(); }

void CGXUnit::HideCurrentArrow()
{
    m_pArrow->RemoveFirstPoint();
    // The new first leg is the one travelled now: nothing of it is yet.
    m_pArrow->progress = 0;
}

// ----------------------------------------------------------- drawing state

void CGXUnit::SetStack(UnitStackType stack)
{
    const CProvince* p = ProvinceOf(GetLocation());
    const CPoint at = UnitPoint(p);
    const bool inPort = isNaval() && IsLand(p);
    CPoint to(0, 0);
    switch (stack) {
    case kStackStanding:
        to = inPort ? PortPoint(p) : at;
        break;
    case kStackAttacker:
        to = isLand() ? CPoint(at.x - 16, at.y + 16) : CPoint(at.x - 16, at.y - 16);
        break;
    case kStackDefender:
        to = isLand() ? CPoint(at.x + 16, at.y - 16) : CPoint(at.x + 16, at.y + 16);
        break;
    case kStackMoving: {
        if (inPort) {
            to = PortPoint(p);
        } else {
            const CPoint from = UnitPoint(GetDrawnProvince());
            to = CPoint(from.x - 12, from.y + 12);
        }
        break;
    }
    default:
        break;
    }
    sprite->MoveTo(to.x, to.y);
    m_stack = stack;
}

void CGXUnit::SetMovementSprite()
{
    if (m_path.IsEmpty()) {
        if (!IsInCombat()) {
            sprite->SetAction(0);
            sprite->SetDirection(10);
        }
    } else {
        const CPoint from = UnitPoint(GetDrawnProvince());
        CPoint to = UnitPoint(ProvinceOf(*m_path.Begin()));
        // Face the short way round the world.
        if (from.x - to.x > kHalfWrap)
            to.x += kMapWidth;
        else if (from.x - to.x < -kHalfWrap)
            to.x -= kMapWidth;
        sprite->SetAction(1);
        sprite->SetDirection(CUnitSprite::GetDirection(from, to));
    }
    SetCorrectSprite();
}

void CGXUnit::SetCombatSprite(const DynamicID& id)
{
    const CGXCombat* c = CombatOf(id);
    const int type = c ? c->type : 0;
    if (type == kCover || type == kSiege) {
        sprite->SetAction(0);
        sprite->SetDirection(10);
    } else {
        sprite->SetAction(2);
        sprite->SetDirection(m_bBattleAttacker || type == kAssault ? 1 : 5);
    }
    SetCorrectSprite();
}

// ------------------------------------------------------------------ flags

void CGXUnit::ShowRegularFlag()
{
    m_bRetreating = 0;
    if (m_bExiled && !IsInCombat()) {
        m_shownFlag = 1;
        ShowFlag(m_pFlag, "GFX/Map/Flags/flag_exiled.bmp");
    } else {
        m_shownFlag = 0;
        if (m_pOwner)
            ShowFlag(m_pFlag, CGXCountry::GetFlagName(m_pOwner->GetCountryID()));
    }
}

void CGXUnit::ShowRetreatFlag()
{
    m_bRetreating = 1;
    m_shownFlag = 2;
    ShowFlag(m_pFlag, "GFX/Map/Flags/flag_retreat.bmp");
}

void CGXUnit::Retreat()
{
    if (!m_bRetreating)
        ShowRetreatFlag();
}
