#include "ai/Ministers.h"

void CAIExpansionMinister::NotifyProvinceDiscovered(CGXCountry&, CProvince&) { ++m_nDiscoveriesHeard; }
