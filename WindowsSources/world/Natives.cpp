// The native type of a province, by its region: it chooses the native
// pictures and the natives' growth.
#include "world/WorldStandIns.h"
#include "world/MinorCountries.h"

int CGXNativeServer::GetNativeType(int province)
{
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(province))
        return 4;
    const CProvince& p = *CProvince::GetProvince(province);
    switch (p.region) {
    case 4:
        return 0;
    case 2:
    case 3:
        return 1;
    case 1:
        return 2;
    case 21:
    case 22:
        return p.religion == 5 ? 4 : 3;
    case 14:
        return 5;
    case 15:
        return 6;
    case 18:
        return 7;
    case 16:
    case 17:
    case 19:
    case 24:
        return 8;
    case 13:
        return 9;
    default:
        return 4;
    }
}
