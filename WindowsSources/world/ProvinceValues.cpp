/*
 * Answers three value questions about a province, each through a function pointer in the shared
 * gProvinceValues if one is set, and otherwise from a simple default.
 */
#include "world/ProvinceValues.h"

#include "world/WorldStandIns.h"

ProvinceValueSeams gProvinceValues;

namespace ProvinceValues {

int GetWarValue(const CProvince& province)
{
    if (gProvinceValues.GetWarValue)
        return gProvinceValues.GetWarValue(province);
    if (!province.hasCity)
        return 1;
    if (province.isColony)
        return 2;
    // An income of 10 gives 7; even an income of 0 gives 2, as much as a colony.
    return province.income / 2 + 2;
}

float GetTIV(const CProvince& province)
{
    if (gProvinceValues.GetTIV)
        return gProvinceValues.GetTIV(province);
    return static_cast<float>(province.tivBase);
}

float GetTradeValue(const CProvince& province)
{
    if (gProvinceValues.GetTradeValue)
        return gProvinceValues.GetTradeValue(province);
    return 0.0f;
}

}  // namespace ProvinceValues
