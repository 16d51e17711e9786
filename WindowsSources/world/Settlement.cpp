/*
 * Derives what a settlement earns and shows from the province it stands in. The income and the
 * controller are looked up through the location on each call, while the flag shows the controller
 * as of the last InitFlag.
 */
#include "world/Settlement.h"

#include "world/Goods.h"
#include "world/WorldStandIns.h"

CGXWorldBase::CGXWorldBase() : sprite(new CUnitSprite) {}

CGXWorldBase::~CGXWorldBase() { delete sprite; }

CProvince* CGXWorldBase::GetProvincePtr() const
{
    if (!CGameMapProvince::Province || !CProvince::IsMapProvince(location))
        return nullptr;
    return CProvince::GetProvince(location);
}

CGXSettlement::CGXSettlement() : CGXObj(""), flag(new CSpriteWorld) {}

CGXSettlement::~CGXSettlement()
{
    location = 0;
    delete flag;
}

float CGXSettlement::GetMGI(float level) const
{
    CProvince* p = GetProvincePtr();
    if (!p)
        return 0.0f;
    CGoods* goods = p->GetGoodsProduced();
    const float price = goods ? static_cast<float>(goods->basePrice) : 0.0f;
    // Spreads a yearly value over twelve months: a base price of 12 at level 3 gives 12 * 3 / 12 =
    // 3 before the owner's efficiency.
    float income = price * level / 12.0f;
    income *= p->owner ? p->owner->GetProdEfficiency() : 1.0f;
    return income;
}

CGXCountry* CGXSettlement::GetController() const
{
    CProvince* p = GetProvincePtr();
    return p ? p->controller : nullptr;
}

void CGXSettlement::InitFlag()
{
    CGXCountry* controller = GetController();
    if (!controller)
        return;
    flag->SetBitmap(CGXCountry::GetFlagName(controller->GetCountryID()));
    flag->SetTotalFrames(25);
    flag->tickCounter = 0;
    flag->finished = 0;
    flag->period = 10;
    flag->SetLocalPalette(CPalette::FindPalette("flag palette.bmp"));
    // Not null here, since GetController found its controller through this same province.
    CProvince* p = GetProvincePtr();
    flag->MoveTo(p->cityX + 8, p->cityY - 22);
}
