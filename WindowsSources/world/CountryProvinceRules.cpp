// What the province rules ask of a country until the nations' issue
// computes it: relation queries, the blockaded share and the production
// counts.
#include "world/WorldStandIns.h"
#include "world/Goods.h"
#include "world/Religion.h"
#include "world/Settlement.h"

bool CGXCountry::AreWeDefender() const
{
    return GetCountryID() != 0 && CGXReligion::GetDefender(GetReligion()) == GetCountryID();
}

void CGXCountry::CalcBlockadedPercent()
{
    // Only home ports count: those in the capital's land area or on its
    // continent.
    int ports = 0, blockaded = 0;
    const CProvince* capital = GetCapitalProvince();
    if (CGameMapProvince::Province && capital) {
        for (int id : m_ownedProvinces) {
            if (!CProvince::IsMapProvince(id))
                continue;
            const CProvince& p = *CProvince::GetProvince(id);
            const bool home = (p.ownerArea && p.ownerArea == capital->ownerArea) || p.continent == capital->continent;
            if (!p.port || !home)
                continue;
            ++ports;
            if (p.blockade)
                ++blockaded;
        }
    }
    m_fBlockadedPercent = ports ? static_cast<float>(blockaded) / static_cast<float>(ports) : 0.0f;
}

void CGXCountry::UpdateProductionCounts()
{
    for (int t = 0; t < kGoodsTypes; ++t)
        m_anGoodsProduced[0][t] = m_anGoodsProduced[1][t] = 0.0f;
    if (!CGameMapProvince::Province)
        return;
    for (int id : m_ownedProvinces) {
        if (!CProvince::IsMapProvince(id))
            continue;
        const CProvince& p = *CProvince::GetProvince(id);
        const CGXSettlement* s = p.GetSettlementPtr();
        if (!s || !p.goods || p.goods->type < 0 || p.goods->type >= kGoodsTypes)
            continue;
        m_anGoodsProduced[0][p.goods->type] += s->GetProductionLevel();
    }
}
