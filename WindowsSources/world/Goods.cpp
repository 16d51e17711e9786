/*
 * Loads the goods table and works out what each good costs from the state of the provinces. ReadDB
 * fills one slot per type and must have run before the slots hold anything to price. On the month
 * event Update runs UpdateCalculation and then GiveVP; on the game's start it runs only the first.
 * UpdateCalculation recounts supply and demand from nothing, sets the prices and has the countries
 * refresh their production counts, which LeadingProducer compares to pick the country GiveVP
 * rewards.
 */
#include "world/Goods.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "world/DrawStandIns.h"
#include "world/NameIndex.h"
#include "session/Event.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

// The position in this array is the goods type. The bare numbers in UpdateCalculation rely on the
// order, as in 3 for COT, 13 for SLAV and 15 for SUG, so a key can't be moved without changing
// them too.
const char* const kTypeKeys[CGoods::kTypes] = {
    "NOTHING", "CLO", "GOLD", "COT", "FISH", "FURS", "GRAI", "IVOR", "METAL", "MINERAL", "ORIENT",
    "NAVS", "SALT", "SLAV", "SPIC", "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE",
};

struct PictureIndex {
    const char* key;
    int index;
};
// Picture frames are numbered apart from the types: GOLD is type 2 but frame 4, COT type 3 but
// frame 2. WOOL, TEA and COFFEE share frame 22, and ARTS, INST, SPIR and WEAP have a frame without
// being a goods type.
const PictureIndex kPictures[] = {
    {"NOTHING", 0}, {"CLO", 1},      {"COT", 2},     {"ARTS", 3},  {"GOLD", 4},   {"FISH", 5},
    {"FURS", 6},    {"GRAI", 7},     {"INST", 8},    {"IVOR", 9},  {"METAL", 10}, {"MINERAL", 11},
    {"NAVS", 12},   {"ORIENT", 13},  {"SALT", 14},   {"SLAV", 15}, {"SPIC", 16},  {"SPIR", 17},
    {"SUG", 18},    {"TOB", 19},     {"WEAP", 20},   {"WINE", 21}, {"WOOL", 22},  {"TEA", 22},
    {"COFFEE", 22},
};

// The caller owns the copy and must free it with delete[].
char* CopyOf(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

int CGoods::GetType(const char* key)
{
    // Built once, on the first call, and shared by all later ones.
    static const CNameIndex index(kTypeKeys, kTypes);
    return index.Find(key);
}

int CGoods::GetPictureIndex(const char* key)
{
    if (!key)
        return 0;
    for (const PictureIndex& p : kPictures)
        if (strcasecmp(p.key, key) == 0)
            return p.index;
    return 0;
}

CGoods::CGoods(const char* k, int base)
    : price(static_cast<float>(base)), type(GetType(k)), pictureIndex(GetPictureIndex(k)), basePrice(base)
{
    // The key has to be in place before the text keys are put together from it: "CLO" looks up
    // "CLODEMAND" and "CLODESC".
    CopyText(key, sizeof key, k ? k : "");
    char textKey[kKeySize + 16];
    std::snprintf(textKey, sizeof textKey, "%sDEMAND", key);
    demandText = TextStrings.GetString(textKey);
    std::snprintf(textKey, sizeof textKey, "%sDESC", key);
    // Copied, unlike demandText, which stays a borrowed pointer; the destructor therefore frees
    // the description alone.
    description = CopyOf(TextStrings.GetString(textKey));
    resourcePicture = new CSpriteWorld("GFX/Interface/PIW/buildings/resource.bmp");
    resourcePicture->SetLocalPalette(CPalette::FindPalette("resource.bmp"));
    // This strip has one frame per type, so the frame is the type and not pictureIndex.
    resourcePicture->SetTotalFrames(kTypes);
    resourcePicture->MakeStatic();
    resourcePicture->SetFrame(type);
}

CGoods::~CGoods()
{
    delete resourcePicture;
    delete[] description;
}

CGoodsList::~CGoodsList() { ShutDown(); }

// Clearing each slot lets this run again, from ReadDB or the destructor, without deleting a goods
// twice.
void CGoodsList::ShutDown()
{
    for (CGoods*& g : m_goods) {
        delete g;
        g = nullptr;
    }
}

// The old goods go first. The new ones gather in a local array and reach m_goods only once every
// type is present, so a bad table leaves the list empty rather than half filled.
void CGoodsList::ReadDB(const char* path)
{
    ShutDown();
    CExcelParse table(path);
    if (!table.IsOpen())
        _AssertRelease("Goods table %s not found", path);
    table.skip_rows(1);
    CGoods* read[CGoods::kTypes] = {};
    // Until the final copy the local array is the sole owner of the rows read, so it must be
    // emptied before an error is raised.
    auto drop = [&read] {
        for (CGoods*& g : read) {
            delete g;
            g = nullptr;
        }
    };
    int lastLine = 1;
    for (;;) {
        char key[CGoods::kKeySize];
        int fields[4] = {};
        if (!table.parse_string(key))
            break;  // the end of the file
        const int line = table.GetLine();
        lastLine = line;
        if (key[0] == '\0' && table.LastFieldEndedRow())
            continue;  // an empty line
        bool ok = !table.LastFieldEndedRow() && !table.LastFieldCut();
        // The first three numbers must not end the row and the fourth must. A row that stops after
        // the third number fails at i = 2, and one with a sixth field fails at i = 3.
        for (int i = 0; ok && i < 4; ++i) {
            if (!table.parse_int(&fields[i]))
                ok = false;
            else if ((i < 3) == table.LastFieldEndedRow())
                ok = false;
        }
        if (!ok) {
            drop();
            _AssertRelease("%s line %d: a goods row needs exactly five fields", table.GetPath(), line);
        }
        // A row without a key still had to have the right shape, but makes no goods.
        if (key[0] == '\0')
            continue;
        auto* g = new CGoods(key, fields[0]);
        // Just the value 1 sets a flag; any other number reads as 0.
        g->flagA = fields[1] == 1;
        g->flagB = fields[2] == 1;
        g->slavesNeeded = fields[3];
        // When a type comes twice the later row wins. An unknown key has type 0 and so competes
        // for the NOTHING slot.
        delete read[g->type];
        read[g->type] = g;
    }
    for (int t = 0; t < CGoods::kTypes; ++t) {
        if (!read[t]) {
            drop();
            _AssertRelease("%s line %d: goods type %s is missing", table.GetPath(), lastLine, kTypeKeys[t]);
        }
    }
    for (int t = 0; t < CGoods::kTypes; ++t)
        m_goods[t] = read[t];
}

// ------------------------------------------------------------ prices

namespace {

float Bounded(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int CGoodsList::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (event->GetType() == 22) {
        UpdateCalculation();
        GiveVP();
    } else if (event->GetType() == 80) {
        UpdateCalculation();
    }
    return 0;
}

// Resets the counters, walks the provinces once to count buildings and goods, turns the counts
// into a demand per group of goods, and prices each slot from supply and demand.
void CGoodsList::UpdateCalculation()
{
    for (CGoods* g : m_goods)
        if (g) {
            g->supplyFactor = 0.5f;
            g->citiesProducing = 0;
        }
    int barracks = 0, shipyards = 0, courthouses = 0, cityRights = 0, manufactories = 0;
    int weapons = 0, naval = 0, refineries = 0, goodsManufactories = 0, cloth = 0;
    float plantations = 0.0f;
    if (CGameMapProvince::Province) {
        for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
            const CProvince& p = *CProvince::GetProvince(id);
            CGoods* g = p.goods;
            // Supply starts at 0.5 and gains 0.01 per settled province, so 30 provinces give 0.8.
            // This stands before the city test because a settlement without a city supplies goods
            // too.
            if (p.GetSettlementPtr() && g)
                g->supplyFactor = Bounded(g->supplyFactor + 0.01f, 0.5f, 1.5f);
            if (!p.city)
                continue;
            barracks += p.HasBarrack();
            shipyards += p.HasShipyard();
            courthouses += p.HasCourthouse();
            cityRights += p.HasCityRights();
            const int f = p.city->facility;
            // Any facility counts here, and kinds 2 to 5 are counted again under their own
            // heading.
            manufactories += f != 0;
            weapons += f == 2;
            naval += f == 3;
            refineries += f == 4;
            goodsManufactories += f == 5;
            const int type = g ? g->type : 0;
            cloth += type == 1;
            // Cotton, sugar and tobacco provinces with a city drive the demand for slaves. One
            // whose owner has religion 0 to 4 weighs 1, any other or an unowned one 0.1.
            if (type == 3 || type == 15 || type == 16) {
                const int r = p.owner ? p.owner->GetReligion() : -1;
                plantations += r >= 0 && r <= 4 ? 1.0f : 0.1f;
            }
            if (g)
                ++g->citiesProducing;
        }
    }
    // With 20 manufactories, 10 barracks and 5 shipyards this is 0.35 + 0.25 = 0.60.
    const float staple = static_cast<float>(manufactories + barracks + shipyards) * 0.01f + 0.25f;
    const float luxury =
        static_cast<float>(manufactories + cityRights + courthouses + shipyards + barracks) * 0.01f + 0.75f;
    const float clothDemand = static_cast<float>(goodsManufactories + barracks) * 0.01f + 0.5f;
    const float cotton = static_cast<float>(goodsManufactories + cloth) * 0.01f + 0.5f;
    const float metal = static_cast<float>(weapons + barracks) * 0.01f + 0.5f;
    const float mineral = static_cast<float>(weapons + shipyards) * 0.01f + 0.5f;
    const float navalStores = static_cast<float>(shipyards + naval) * 0.01f + 0.5f;
    const float slaves = plantations * 0.1f;
    const float sugar = static_cast<float>(refineries) * 0.01f + 1.0f;
    for (int slot = 0; slot < CGoods::kTypes; ++slot) {
        CGoods* g = m_goods[slot];
        if (!g)
            continue;
        // Slot 0 has no formula and keeps the factor it had.
        float demand = g->demandFactor;
        float cap = 1.5f;
        switch (slot) {
        case 0: break;
        case 1: demand = clothDemand; break;
        case 2: demand = 1.0f; break;
        case 3: demand = cotton; break;
        case 4: case 6: case 12: case 17: case 18: demand = staple; cap = 1.0f; break;
        case 5: case 7: case 10: case 14: case 16: case 19: case 20: demand = luxury; cap = 2.0f; break;
        case 8: demand = metal; break;
        case 9: demand = mineral; break;
        case 11: demand = navalStores; break;
        case 13: demand = slaves; cap = 3.0f; break;
        case 15: demand = sugar; break;
        default: break;
        }
        // The floor matters for slaves, whose demand is 0 when no plantation exists; without it
        // their price would fall to 0.
        if (slot != 0)
            demand = Bounded(demand, 0.01f, 2.0f);
        if (demand > cap)
            demand = cap;
        g->demandFactor = demand;
        // More supply lowers the price: a base of 10 with supply 0.8 and demand 0.6 gives 10 * 1.2
        // * 0.6 = 7.2.
        g->price = static_cast<float>(g->basePrice) * (2.0f - g->supplyFactor) * demand;
    }
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            c->UpdateProductionCounts();
}

CGXCountry* CGoodsList::LeadingProducer(int slot)
{
    if (slot < 0 || slot >= CGoods::kTypes)
        return nullptr;
    CGXCountry* leader = nullptr;
    float best = 0.0f;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        const float production = c->m_anGoodsProduced[0][slot];
        // Strictly greater, starting from 0, so the earlier country keeps a tie and a goods nobody
        // produces has no leader.
        if (production > best) {
            leader = c;
            best = production;
        }
    }
    return leader;
}

// Leading in one goods for twelve month events adds up to about one point.
void CGoodsList::GiveVP()
{
    for (int slot = 0; slot < CGoods::kTypes; ++slot)
        if (CGXCountry* leader = LeadingProducer(slot))
            leader->m_baseVP.Add(0, 0.083333f);
}
