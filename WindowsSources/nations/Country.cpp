/*
 * Builds, registers and tears down the country objects, and answers the questions that need little
 * more than the slot's table entry, the database row and the capital. ConstructCountry chooses the
 * kind of object by the slot's control word, stores it in _pCountry, then names and initialises
 * it; the destructor undoes that and frees the owned parts. AtSlot, the session lookup and the
 * country-list sums all read that one table, so code here that changes an entry also raises
 * s_slotWrites. Most queries test the slot or province first and answer null, 0 or false when it
 * cannot be used. The rest are picture names in shared buffers, the clamped envoy stocks and a few
 * small event handlers.
 */
#include "nations/Country.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/Global.h"
#include "nations/Preferences.h"
#include "nations/LocalPlayer.h"
#include "nations/RevoltRiskMods.h"
#include "world/MinorCountries.h"
#include "world/Province.h"
#include "session/SessionHooks.h"
#include "world/Cheats.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/TradingPost.h"
#include "world/GameMap.h"

CGXCountry* CGXCountry::_pCountry[CGXCountry::kSlots] = {};

const CGXCountry::OccupiedSlots& CGXCountry::Occupied()
{
    // The copy of the table that the list was built from, next to the list. Both start zeroed,
    // which already agrees with an empty table: no slots, count 0.
    struct Kept {
        CGXCountry* table[kSlots] = {};
        OccupiedSlots list;
    };
    // One cache for each thread, so that a rebuild on one thread does not change a list another is
    // walking. The reference returned is to this same object, which a later call on the same
    // thread may rewrite in place.
    thread_local Kept kept;
    if (std::memcmp(kept.table, _pCountry, sizeof _pCountry) != 0) {
        std::memcpy(kept.table, _pCountry, sizeof _pCountry);
        kept.list.count = 0;
        // Entries past count keep values from earlier rebuilds, so a reader must stop at count.
        // With countries in slots 2 and 5 alone, slot begins 2, 5 and count is 2.
        for (int k = 0; k < kSlots; ++k)
            if (_pCountry[k]) {
                kept.list.slot[kept.list.count] = k;
                kept.list.country[kept.list.count] = _pCountry[k];
                ++kept.list.count;
            }
    }
    return kept.list;
}

namespace {

CGXID CountryIdOf(CGXCountryID id) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(id)); }

// Copies a text into a fixed member, cut to fit.
void CopyBounded(char* to, size_t size, const char* from)
{
    if (!from)
        from = "";
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // With a size of 4, "abcdef" becomes "abc". The size must be at least 1.
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

}  // namespace

// ---------------------------------------------------------------- the object

CGXCountry::CGXCountry(CGXCountryID id)
    : m_pTechnology(new CGXTechnologyBase),
      m_pLedger(new CLedger),
      m_pPolicy(new CGXDomesticPolicy),
      m_pDiplomacy(new CGXDiplomacy(this)),
      m_pDiplomacySprites(new CGXDiplomacySprites),
      m_pMonarchTable(new CGXMonarchTable),
      m_pArchivedGameEvents(new CList<ArchivedGameEvent>)
{
    // Registered at once, so that a country made by hand (tests, the record
    // reader) is reachable under {3, slot} like one the factory built.
    CGXStaticObject::Create(CountryIdOf(id));
    m_pLeaderTable = new CGXLeaderTable;
    m_pTechnology->SetCountry(this);
    m_pTechnology->stability.SetLevel(3);  // a new country starts at the top
    m_pAIPrefs = new CGXPreferences;
    m_baseVP.country = this;
    if (id >= 0 && id < kSlots)
        CopyBounded(m_szTag, sizeof m_szTag, CCountryDB::IDToTag(id));
}

CGXCountry::~CGXCountry()
{
    CGXCountryID id = GetCountryID();
    // The entry is cleared only while it still points here: a country whose slot has since been
    // given to another object must not wipe out its successor.
    if (id >= 0 && id < kSlots && _pCountry[id] == this) {
        _pCountry[id] = nullptr;
        ++s_slotWrites;
    }
    // The map's active country is read by the map's drawing and help texts:
    // a game torn down for a load must not leave it pointing here.
    if (CGameMap::_pActiveCountry == this)
        CGameMap::_pActiveCountry = nullptr;
    // The game list must not offer events to, or delete, a country gone.
    if (gpGameQ)
        gpGameQ->Remove(static_cast<CGXObj*>(this));
    // Missions, monarch, leaders and units first: they may still look at the
    // country's parts.
    DeleteRulersAndUnits();
    for (CRevoltRiskMods* mod : m_revoltRiskMods)
        delete mod;
    m_revoltRiskMods.RemoveAll();
    delete m_pPolicy;
    m_pPolicy = nullptr;
    delete m_pAIPrefs;
    m_pAIPrefs = nullptr;
    delete m_pCulture;
    m_pCulture = nullptr;
    delete m_pMissions;
    m_pMissions = nullptr;
    delete m_pArchivedGameEvents;
    m_pArchivedGameEvents = nullptr;
    delete m_pMonarchTable;
    m_pMonarchTable = nullptr;
    delete m_pLeaderTable;
    m_pLeaderTable = nullptr;
    delete m_pDiplomacy;
    m_pDiplomacy = nullptr;
    delete m_pTechnology;
    m_pTechnology = nullptr;
    delete m_pDiplomacySprites;
    m_pDiplomacySprites = nullptr;
    delete m_pLedger;
    m_pLedger = nullptr;
    delete m_pEnemies;
    m_pEnemies = nullptr;
    delete m_pAllies;
    m_pAllies = nullptr;
    m_loans.DestroyAll();
    // The list still holds the pointers while the cities are deleted, so nothing may read through
    // it until RemoveAll has run. The trading posts below follow the same pattern.
    for (auto it = m_cities.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_cities.RemoveAll();
    for (auto it = m_tradingPosts.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_tradingPosts.RemoveAll();
}

int CGXCountry::Create(const StaticID& id) { return CGXStaticObject::Create(id); }

int CGXCountry::Destroy() { return CGXStaticObject::Destroy(); }

void CGXCountry::InitCountryArray()
{
    // Empties the table only; the countries it pointed to are not deleted here.
    for (CGXCountry*& c : _pCountry)
        c = nullptr;
    ++s_slotWrites;
}

CGXCountry* CGXCountry::ConstructCountry(CGXCountryID id)
{
    if (id < 0 || id >= kSlots)
        return nullptr;
    CGXCountry* c;
    const int32_t control = gCountryControl[id];
    // The special countries are asked for first, and any object returned wins over the choices
    // below. A computer slot on a client, or a slot whose maker is not installed, falls through to
    // a plain country.
    if (CGXCountry* special = ConstructMinorCountry(id, control)) {
        c = special;
    } else if (control == kControlComputer && CGXGame::IsHost() && MakeComputerCountry) {
        c = MakeComputerCountry(id);
    } else if (control == kControlLocalHuman && LocalPlayer::hooks.makeCountry) {
        c = LocalPlayer::hooks.makeCountry(id, CGXGame::IsTutorial());
    } else {
        c = new CGXCountry(id);
    }
    // Stored before the steps below, so that code they call can already find the new country by
    // its slot.
    _pCountry[id] = c;
    ++s_slotWrites;
    CopyBounded(c->m_szTag, sizeof c->m_szTag, CCountryDB::IDToTag(id));
    c->SetName(CCountryDB::IDToName(id));
    // This goes through the virtual Create, so an override in a derived class takes part; the
    // constructor's own call reaches the base version alone.
    c->Create(CountryIdOf(id));
    c->m_pDiplomacySprites->Init(id);
    c->m_pDiplomacy->Init();
    if (gpGameQ)
        gpGameQ->Append(c);
    c->m_pMonarch = nullptr;
    const CCountryDB& row = DBCountries[id];
    for (int i = 0; i < CGXDomesticPolicy::kSliders; ++i)
        c->m_pPolicy->SetPolicy(i, row.policy[i]);
    // Any value is kept; the tables indexed by the group check its range.
    c->m_pTechnology->group = row.culture;
    // A new country counts as having made peace today.
    c->m_dateLastPeace = CGXGame::GetCurrentDate();
    c->SetAIPrefs();
    return c;
}

void CGXCountry::InstallLookup()
{
    SessionHooks::SetCountryLookup([](uint32_t number) -> CGXStaticObject* {
        // The number is unsigned, so one comparison covers both ends of the range: 339 is looked
        // up, while 340 or a negative id turned into a huge number gives null.
        return number < static_cast<uint32_t>(kSlots) ? _pCountry[number] : nullptr;
    });
    InstallExpansionQuestions();
}

// ------------------------------------------------------------ simple queries

const char* CGXCountry::GetTag() const { return CCountryDB::IDToTag(GetCountryID()); }
const char* CGXCountry::GetName() const { return CCountryDB::IDToName(GetCountryID()); }

int CGXCountry::IsHeiligesReich() const
{
    CGXCountryID id = GetCountryID();
    return (id >= 0 && id < kSlots && DBCountries[id].empire > 0) ? 1 : 0;
}

bool CGXCountry::IsOverseas() const
{
    constexpr GXContinent kEurope = 2;
    const CProvince* capital = GetCapitalProvince();
    // Without a usable capital the answer is false, the same as for a capital in Europe.
    return capital && capital->continent != kEurope;
}

CProvince* CGXCountry::GetCapitalProvince() const
{
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(m_nCapital))
        return nullptr;
    return CProvince::GetProvince(m_nCapital);
}

GXCultureType CGXCountry::GetPrimaryCulture() const
{
    // Culture 0 stands for none, both here and in the result when there is no capital to fall back
    // on.
    if (const GXCultureType primary = m_pCulture->GetPrimary())
        return primary;
    const CProvince* capital = GetCapitalProvince();
    return capital ? capital->culture : 0;
}

bool CGXCountry::IsCultureAccepted(int culture) const { return m_pCulture->IsAccepted(culture); }

bool CGXCountry::IsValidProvince(int id) { return id > 0 && id <= 2019; }

bool CGXCountry::IsDestinedForCollapse(CGXCountryID id) { return id == 54 || id == 136; }

bool CGXCountry::IsOwning(int province) const
{
    // The province's own owner pointer decides, not m_ownedProvinces. The map is tested before the
    // slot is used, so the question may be asked before any provinces exist.
    const CProvince* p = CGameMapProvince::Province && CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    return p && p->owner == this;
}

bool CGXCountry::IsControlling(int province) const
{
    // Control is separate from ownership: a province occupied in war can pass this test and fail
    // IsOwning.
    const CProvince* p = CGameMapProvince::Province && CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    return p && p->controller == this;
}

int CGXCountry::GetTerrainID() const
{
    const CGXCountryID id = GetCountryID();
    return id < 12 ? id : 12;
}

int CGXCountry::GetUnitNationality() const
{
    const CGXCountryID id = GetCountryID();
    return id >= 0 && id < kSlots ? DBCountries[id].unitNationality : 0;
}

int CGXCountry::GetShipNationality() const
{
    const CGXCountryID id = GetCountryID();
    return id >= 0 && id < kSlots ? DBCountries[id].shipNationality : 0;
}

void CGXCountry::GetCountryColor(CGXCountryID id, uint8_t* rgb)
{
    static constexpr uint8_t kColors[23][3] = {
        {0, 0, 0},       {64, 255, 64},   {192, 160, 0},   {96, 192, 255},  {212, 212, 212}, {255, 192, 128},
        {96, 96, 0},     {255, 255, 0},   {160, 160, 160}, {255, 255, 0},   {192, 192, 192}, {0, 140, 0},
        {0, 0, 255},     {255, 128, 128}, {255, 255, 255}, {128, 64, 32},   {255, 0, 0},     {128, 255, 96},
        {255, 192, 0},   {160, 128, 64},  {0, 0, 128},     {128, 0, 0},     {255, 160, 0},
    };
    // Stays -1 for a slot outside the table, which leads to the fallback colour below. The caller
    // provides room for three bytes.
    int index = -1;
    if (id >= 0 && id < kSlots)
        index = CGXCheats::_isFantasy ? DBCountries[id].fantasyColor : DBCountries[id].color;
    if (index >= 0 && index < 23) {
        rgb[0] = kColors[index][0];
        rgb[1] = kColors[index][1];
        rgb[2] = kColors[index][2];
    } else {
        rgb[0] = 255;
        rgb[1] = 192;
        rgb[2] = 96;
    }
}

namespace {

// "<prefix><tag><extension>.bmp" into the buffer; the extension is the
// country's when the slot has one.
const char* PictureName(char* buffer, size_t size, const char* prefix, CGXCountryID id)
{
    // The tag comes from the database, so an empty slot still gets a name, just without an
    // extension. Tag "XYZ" with extension "_b" gives "GFX/Map/Flags/flag_XYZ_b.bmp".
    const char* tag = id >= 0 && id < CGXCountry::kSlots ? CCountryDB::IDToTag(id) : "";
    const CGXCountry* c = CGXCountry::AtSlot(id);
    std::snprintf(buffer, size, "%s%s%s.bmp", prefix, tag ? tag : "", c ? c->m_szFlagNameExtension : "");
    return buffer;
}

// The longest prefix (34 characters), an extension of 255, ".bmp" and the terminator take 294
// bytes, which leaves 306 for the tag; snprintf cuts anything longer.
char gFlagName[600];
char gShieldName[600];

}  // namespace

const char* CGXCountry::GetFlagName(CGXCountryID id)
{
    return PictureName(gFlagName, sizeof gFlagName, "GFX/Map/Flags/flag_", id);
}

const char* CGXCountry::GetShieldName(CGXCountryID id)
{
    return PictureName(gShieldName, sizeof gShieldName, "GFX/Map/Shields/shield_", id);
}

const char* CGXCountry::GetSmallShieldName(CGXCountryID id)
{
    return PictureName(gShieldName, sizeof gShieldName, "GFX/Map/Shields/small/smallshield_", id);
}

// Changes the member alone: GetTag and the picture names go on reading the tag from the database.
void CGXCountry::SetTag(const char* tag) { CopyBounded(m_szTag, sizeof m_szTag, tag); }

void CGXCountry::SetFlagNameExtension(const char* extension)
{
    CopyBounded(m_szFlagNameExtension, sizeof m_szFlagNameExtension, extension);
}

void CGXCountry::ArchiveGameEvent(const CDate& date, const CGXID& id) { m_pArchivedGameEvents->Append({date, id}); }

int CGXCountry::MoveAllUnitsToFriendlyProvinces(CGXCountryList*) { return CGXGame::IsHost(); }

int CGXCountry::Init()
{
    if (GetCountryID() == 4)
        CopyBounded(m_szAIFile, sizeof m_szAIFile, "holland.ai");
    return 0;
}

CGXLosses* CGXCountry::LossesOf(int type)
{
    switch (type) {
    case GXLOSSES_ATTRITION:
        return &m_attritionLosses;
    case GXLOSSES_COMBAT:
        return &m_combatLosses;
    case GXLOSSES_DISBAND:
        return &m_disbandLosses;
    default:
        return nullptr;
    }
}

// ------------------------------------------------------------------- envoys

namespace {

void AddClamped(float& stock, float amount, float maximum)
{
    // The amount may be negative, to spend from the stock. With a maximum of 6, 5.5 plus 1 ends at
    // 6 and the excess is lost; 0.3 minus 1 ends at 0, not in debt.
    stock += amount;
    if (stock > maximum)
        stock = maximum;
    if (stock < 0.0f)
        stock = 0.0f;
}

}  // namespace

float CGXCountry::GetMaxMerchants() const { return 6.0f; }
float CGXCountry::GetMaxColonists() const { return 6.0f; }
float CGXCountry::GetMaxDiplomats() const { return 6.0f; }
float CGXCountry::GetMaxMissionaries() const { return 6.0f; }

void CGXCountry::AddMerchants(float amount) { AddClamped(m_fMerchants, amount, GetMaxMerchants()); }
void CGXCountry::AddColonists(float amount) { AddClamped(m_fColonists, amount, GetMaxColonists()); }
void CGXCountry::AddDiplomats(float amount) { AddClamped(m_fDiplomats, amount, GetMaxDiplomats()); }
void CGXCountry::AddMissionaries(float amount) { AddClamped(m_fMissionaries, amount, GetMaxMissionaries()); }

// ------------------------------------------------------------------ culture

int CGXCountry::handleAddCulture(CGXIntEvent* e)
{
    // The event counts as consumed whatever Add makes of the culture; handleRemoveCulture answers
    // the same way.
    m_pCulture->Add(e->GetData()->value);
    return 3;
}

int CGXCountry::handleRemoveCulture(CGXIntEvent* e)
{
    m_pCulture->Remove(e->GetData()->value);
    return 3;
}

// ------------------------------------------------------------- god mode

int CGXCountry::handleGodMode(bool on)
{
    m_bGodMode = on ? 1 : 0;
    // Answers 0 although the flag has changed, so the event is not reported as consumed.
    return 0;
}

// The record: nations/CountryRecord.cpp.

// ------------------------------------------------------------ country lists

namespace {

// The member pointer picks which power to add up, so the three totals share one walk. Ids without
// a country add nothing, an empty list gives 0, and an id listed twice counts twice.
float SumOf(const CGXCountryList& list, float CGXCountry::*power)
{
    float sum = 0.0f;
    for (CGXCountryID id : list)
        if (const CGXCountry* c = CGXCountry::AtSlot(id))
            sum += c->*power;
    return sum;
}

}  // namespace

float CGXCountryList::GetLandPower() const { return SumOf(*this, &CGXCountry::m_fLandPower); }
float CGXCountryList::GetNavalPower() const { return SumOf(*this, &CGXCountry::m_fNavalPower); }
float CGXCountryList::GetFinancialPower() const { return SumOf(*this, &CGXCountry::m_fFinancialPower); }

bool CGXCountryList::IsEnemy(CGXCountryID id) const
{
    // One hostile member is enough. A member is never its own enemy, so finding the id itself in
    // the list does not make the answer true; empty slots are passed over.
    for (CGXCountryID member : *this)
        if (const CGXCountry* c = CGXCountry::AtSlot(member); c && c->IsEnemy(id))
            return true;
    return false;
}
