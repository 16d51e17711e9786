#include "nations/Country.h"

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
#include "session/Global.h"
#include "session/PlayerStandIns.h"
#include "session/WorldStandIns.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/TradingPost.h"

CGXCountry* CGXCountry::_pCountry[CGXCountry::kSlots] = {};

namespace {

CGXID CountryIdOf(CGXCountryID id) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(id)); }

// Copies a text into a fixed member, cut to fit.
void CopyBounded(char* to, size_t size, const char* from)
{
    if (!from)
        from = "";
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
    m_pTechnology->SetCountry(this);
    m_baseVP.country = this;
    if (id >= 0 && id < kSlots)
        CopyBounded(m_szTag, sizeof m_szTag, CCountryDB::IDToTag(id));
}

CGXCountry::~CGXCountry()
{
    CGXCountryID id = GetCountryID();
    if (id >= 0 && id < kSlots && _pCountry[id] == this)
        _pCountry[id] = nullptr;
    if (gpPlayer == this)
        gpPlayer = nullptr;
    // Missions, monarch, leaders and units first: they may still look at the
    // country's parts.
    DeleteRulersAndUnits();
    delete m_pPolicy;
    m_pPolicy = nullptr;
    delete m_pCulture;
    m_pCulture = nullptr;
    delete m_pArchivedGameEvents;
    m_pArchivedGameEvents = nullptr;
    delete m_pMonarchTable;
    m_pMonarchTable = nullptr;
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
    for (CGXCountry*& c : _pCountry)
        c = nullptr;
}

CGXCountry* CGXCountry::ConstructCountry(CGXCountryID id)
{
    if (id < 0 || id >= kSlots)
        return nullptr;
    CGXCountry* c;
    if (CGXCountry* special = ConstructMinorCountry(id, gCountryControl[id])) {
        c = special;
    } else if (gCountryControl[id] == kControlLocalHuman) {
        CGXPlayer* p = new CGXPlayer(id);
        gpPlayer = p;
        c = p;
    } else {
        c = new CGXCountry(id);
    }
    _pCountry[id] = c;
    CopyBounded(c->m_szTag, sizeof c->m_szTag, CCountryDB::IDToTag(id));
    return c;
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
    if (const GXCultureType primary = m_pCulture->GetPrimary())
        return primary;
    const CProvince* capital = GetCapitalProvince();
    return capital ? capital->culture : 0;
}

bool CGXCountry::IsCultureAccepted(int culture) const
{
    const CProvince* capital = GetCapitalProvince();
    return (capital && capital->culture == culture) || m_AcceptedCultures.Contains(culture) ||
           m_pCulture->IsAccepted(culture);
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
    return 0;
}

// ---------------------------------------------------------------- the record

int CGXCountry::ParseFields(CGXParser& parser)
{
    int r;
    bool tableGiven = false;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int key = parser.GetLhs().type;
        if (IsRulerKey(key)) {
            if (ParseRulerOrMission(parser, key, tableGiven) == -1)
                return -1;
            continue;
        }
        if (key == TOK_CITY || key == TOK_TRADINGPOST || key == TOK_OWNEDPROVINCES || key == TOK_CONTROLLEDPROVINCES) {
            if (ParseSettlementField(parser, key) == -1)
                return -1;
            continue;
        }
        switch (key) {
        case TOK_TECHNOLOGY:
        case TOK_RELIGION:
        case TOK_LEDGER:
        case TOK_LOAN:
        case TOK_BASEVP:
        case TOK_ATTRITIONLOSSES:
        case TOK_COMBATLOSSES:
        case TOK_DISBANDLOSSES:
        case TOK_DIPLOMACY:
            break;
        default:
            parser.ParseError("Country : Unexpected field");
        }
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No Left curly");
        int block = 0;
        switch (key) {
        case TOK_TECHNOLOGY:
            block = m_pTechnology->ParseFields(parser);
            break;
        case TOK_RELIGION:
            block = m_religion.ParseFields(parser);
            break;
        case TOK_LEDGER:
            block = m_pLedger->ParseFields(parser);
            break;
        case TOK_LOAN: {
            // Owned by the record until it has read itself: a fatal error
            // inside it frees it (and unregisters its id).
            std::unique_ptr<CGXLoan> loan(new CGXLoan(GetID()));
            block = loan->ParseFields(parser);
            m_loans.Append(loan.release());
            break;
        }
        case TOK_BASEVP:
            block = m_baseVP.ParseFields(parser);
            break;
        case TOK_DIPLOMACY:
            block = m_pDiplomacy->ParseFields(parser);
            break;
        case TOK_ATTRITIONLOSSES:
            block = m_attritionLosses.ParseFields(parser);
            break;
        case TOK_COMBATLOSSES:
            block = m_combatLosses.ParseFields(parser);
            break;
        default:
            block = m_disbandLosses.ParseFields(parser);
            break;
        }
        if (block == -1)
            return -1;
    }
    if (r == 0 && !tableGiven)
        ReadDefaultMonarchTable(*this);
    return r;
}

CLScript* CGXCountry::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(GetTag())));
    list->Append(new CLSymbol(TOK_RELIGION, m_religion.GetScript()));
    list->Append(new CLSymbol(TOK_TECHNOLOGY, m_pTechnology->GetScript()));
    list->Append(new CLSymbol(TOK_LEDGER, m_pLedger->GetScript()));
    list->Append(new CLSymbol(TOK_BASEVP, m_baseVP.GetScript()));
    for (auto it = m_loans.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* loan = dynamic_cast<CGXLoan*>(*it))
            list->Append(new CLSymbol(TOK_LOAN, loan->GetScript()));
    list->Append(new CLSymbol(TOK_ATTRITIONLOSSES, m_attritionLosses.GetScript()));
    list->Append(new CLSymbol(TOK_COMBATLOSSES, m_combatLosses.GetScript()));
    list->Append(new CLSymbol(TOK_DISBANDLOSSES, m_disbandLosses.GetScript()));
    AppendSettlementScript(list);
    list->Append(new CLSymbol(TOK_DIPLOMACY, m_pDiplomacy->GetScript()));
    AppendRulersAndMissions(list);
    return list;
}

// ------------------------------------------------------------- game start

int CGXCountry::handleGameStarted(CGXGenericEvent* e)
{
    HandleRulerEvent(e);
    UpdateSubObjects(e);
    return 0;
}

// ------------------------------------------------------- province rules

int CGXCountry::ProvinceChangeControlStandIn(CGXProvEvent* e)
{
    const int province = e->GetData()->province;
    if (CGameMapProvince::Province && CProvince::IsMapProvince(province))
        CProvince::GetProvince(province)->SetController(this);
    return 0;
}

// ------------------------------------------------------------ country lists

namespace {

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
    for (CGXCountryID member : *this)
        if (const CGXCountry* c = CGXCountry::AtSlot(member); c && c->IsEnemy(id))
            return true;
    return false;
}
