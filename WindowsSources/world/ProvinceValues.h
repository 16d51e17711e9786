// The province's economic values that the wars, peace offers and centres of
// trade read. Until the province economy exists these are seams that tests
// can set; the defaults use only what the province record already holds.
#pragma once

class CProvince;

struct ProvinceValueSeams {
    // The province's value in peace terms and war scores.
    int (*GetWarValue)(const CProvince& province) = nullptr;
    // The trade importance value by which centres of trade are placed.
    float (*GetTIV)(const CProvince& province) = nullptr;
    // The monthly trade value.
    float (*GetTradeValue)(const CProvince& province) = nullptr;
};
extern ProvinceValueSeams gProvinceValues;

namespace ProvinceValues {
// Default: 1 without a city, 2 for a colony, else income / 2 + 2.
int GetWarValue(const CProvince& province);
// Default: the province's TIV base.
float GetTIV(const CProvince& province);
// Default: 0.
float GetTradeValue(const CProvince& province);
}  // namespace ProvinceValues
