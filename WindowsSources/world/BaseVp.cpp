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
void Measures(const CGXCountry& c, int32_t* m)
{
    m[0] = c.m_nManufactories;
    m[1] = c.GetTotalWarships() + c.GetTotalGalleys() + c.GetTotalTransports();
    m[2] = c.GetTotalInfantry() + c.GetTotalCavalry() + 100 * c.GetTotalArtillery();
    m[3] = c.m_pTechnology->land.GetCurrentLevel();
    m[4] = c.m_pTechnology->naval.GetCurrentLevel();
    m[5] = c.m_pTechnology->trade.GetCurrentLevel();
    m[6] = c.m_pTechnology->infra.GetCurrentLevel();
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
    // beaten.
    int32_t mine[kMeasures];
    Measures(k, mine);
    bool leads[kMeasures];
    int leading = 0;
    for (int i = 0; i < kMeasures; ++i) {
        leads[i] = mine[i] > 0;
        leading += leads[i] ? 1 : 0;
    }
    for (CGXCountry* other : CGXCountry::_pCountry) {
        if (leading == 0)
            break;
        if (!other)
            continue;
        int32_t theirs[kMeasures];
        Measures(*other, theirs);
        for (int i = 0; i < kMeasures; ++i)
            if (leads[i] && theirs[i] > mine[i]) {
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
