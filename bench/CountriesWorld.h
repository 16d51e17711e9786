// The benchmarks' country world: the sample world's land shared among 60
// countries, set up once per program. Each program names its own temporary
// user folder.
#pragma once

#include "SampleSession.h"
#include "windows/Player.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Stability.h"

namespace benchworld {

constexpr int kCountries = 60;

// The sample world's land shared among 60 countries in bands of provinces;
// every third land province holds a city.
struct World : StartUp {
    explicit World(const char* folder) : StartUp(folder)
    {
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGXReligion::InitReligionDB();
        CGXStability::ReadDB();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        for (int c = 1; c <= kCountries; ++c) {
            CGXCountry::_pCountry[c] = new CGXCountry(c);
            CGXCountry::_pCountry[c]->m_fTreasury = 500.0f;
        }
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            if (!p.IsLand())
                continue;
            CGXCountry* c = CGXCountry::_pCountry[1 + (id / 7) % kCountries];
            p.SetOwner(c);
            p.InitController(c);
            if (id % 3 == 0) {
                auto* city = new CGXCity;
                city->SetPopulation(6000.0f + static_cast<float>(id));
                city->SetInProvince(id);
                c->m_cities.Append(city);
            }
        }
        for (int c = 1; c <= kCountries; ++c) {
            CGXCountry* country = CGXCountry::_pCountry[c];
            if (!country->m_ownedProvinces.IsEmpty())
                country->m_nCapital = *country->m_ownedProvinces.Begin();
        }
        CGXOwnerArea::InitAllOwnerAreas();
    }
    ~World()
    {
        CGXOwnerArea::CleanupAllOwnerAreas();
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        KillTimer();
    }
};

}  // namespace benchworld
