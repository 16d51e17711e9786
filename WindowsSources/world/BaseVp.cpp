#include "world/BaseVp.h"

#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "session/Settings.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/TableRows.h"

namespace {

constexpr const char* kSourceKeys[BVP_SOURCES] = {"BVPECO", "BVPPEACE", "BVPBATTLE", "BVPDIP",
                                                  "BVPEST", "BVPDISC",  "BVPMISS"};
constexpr int kRebels = 339;

// The leadership measures of a country, in booking order.
constexpr int kMeasures = 7;
constexpr int kShips = 1, kMen = 2;
// The ships and the men count the units under development too, a walk of
// that list for each kind; the others read one number.
int32_t Measure(const CGXCountry& c, int i)
{
    switch (i) {
    case 0: return c.m_nManufactories;
    case kShips: return c.GetTotalWarships() + c.GetTotalGalleys() + c.GetTotalTransports();
    case kMen: return c.GetTotalInfantry() + c.GetTotalCavalry() + 100 * c.GetTotalArtillery();
    case 3: return c.m_pTechnology->land.GetCurrentLevel();
    case 4: return c.m_pTechnology->naval.GetCurrentLevel();
    case 5: return c.m_pTechnology->trade.GetCurrentLevel();
    default: return c.m_pTechnology->infra.GetCurrentLevel();
    }
}

}  // namespace

bool CGXBaseVP::IsOn() { return gpSettings && gpSettings->GetWord(CSettings::kWordBaseVp) != 0; }

void CGXBaseVP::Add(int source, float amount)
{
    if (!IsOn() || source < 0 || source >= BVP_SOURCES)
        return;
    values[source] += amount;
    if (country)
        country->AddVp(amount);
}

const char* CGXBaseVP::GetName(int source)
{
    return TextStrings.GetString(source >= 0 && source < BVP_SOURCES ? kSourceKeys[source] : "NONE");
}

void CGXBaseVP::AddMonthly()
{
    if (!IsOn() || !country)
        return;
    CGXCountry& k = *country;
    Add(BVP_ECO, static_cast<float>(k.GetStability()) * 0.013888f);
    for (auto it = k.m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        CProvince* p = CProvince::GetProvince(*it);
        if (p && p->controller && p->controller->GetCountryID() == kRebels)
            Add(BVP_ECO, -0.1f);
    }
    if (!k.AmIAtWar())
        Add(BVP_DIP, 0.09166667f);
    // A measure above 0 that no country beats counts. Every country
    // measures every other each month: the walk ends once each of ours is
    // beaten, and of another country only the measures we still lead in
    // are taken (the walks of the ships and the men are most of the cost).
    int32_t mine[kMeasures];
    bool leads[kMeasures];
    int leading = 0;
    for (int i = 0; i < kMeasures; ++i) {
        mine[i] = Measure(k, i);
        leads[i] = mine[i] > 0;
        leading += leads[i] ? 1 : 0;
    }
    const CGXCountry::OccupiedSlots& occupied = CGXCountry::Occupied();
    for (int n = 0; n < occupied.count && leading > 0; ++n) {
        const CGXCountry& other = *occupied.country[n];
        for (int i = 0; i < kMeasures; ++i)
            if (leads[i] && Measure(other, i) > mine[i]) {
                leads[i] = false;
                --leading;
            }
    }
    for (int i = 0; i < kMeasures; ++i)
        if (leads[i])
            Add(BVP_ECO, 0.041666f);
}

CLScript* CGXBaseVP::GetScript() const
{
    auto* list = new CLSList;
    for (float v : values)
        list->Append(new CLFloat(v));
    return list;
}

int CGXBaseVP::ParseFields(CGXParser& parser)
{
    return worldrecords::ReadNumberBlock(parser, values, BVP_SOURCES, "Too many values for basevp",
                                         "basevp: Unexpected field");
}
